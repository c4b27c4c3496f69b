// The text of an error at a window's last handler: a cause the user can act on is said
// as it stands, anything else as an unhandled error with its number.
#include "core/TestoErrore.h"
#include "db/DbError.h"
#include "runtime/RuntimeError.h"
#include <gtest/gtest.h>
#include <functional>
#include <stdexcept>

using namespace ravo;

// Each row of the table holds a lambda that throws and the exact text expected. The first four
// rows carry a cause the user can act on, two by the DbError's own cause and two by a
// RuntimeError, and come out unchanged. The others get the prefix with the number, and
// std::runtime_error, which has no number, shows 0.
TEST(TestoErrore, CauseDaAgireEErroriNonGestiti) {
    const QString pieno = db::FraseCausa(db::CausaErrore::DiscoPieno);
    const struct {
        const char* nome;
        std::function<void()> lancia;
        QString atteso;
    } casi[] = {
        {"disco pieno dal motore", [] { throw db::DbError(3146, "disk I/O error", {}, db::CausaErrore::DiscoPieno); },
         pieno + QStringLiteral(" (disk I/O error)")},
        {"connessione persa passata come errore semplice",
         [] { throw RuntimeError(3146, db::FraseCausa(db::CausaErrore::ConnessionePersa) + QStringLiteral(" (x)")); },
         db::FraseCausa(db::CausaErrore::ConnessionePersa) + QStringLiteral(" (x)")},
        {"file non scritto", [] { throw RuntimeError(err::PathFileAccessError, "Impossibile scrivere il file a.txt."); },
         QStringLiteral("Impossibile scrivere il file a.txt.")},
        {"archivio tenuto da un altro utente", [] { throw RuntimeError(err::PermissionDenied, "Archivio bloccato."); },
         QStringLiteral("Archivio bloccato.")},
        {"errore del motore senza causa", [] { throw db::DbError(1, "no such table: X"); },
         QStringLiteral("Errore non gestito. Codice: 1\r\nno such table: X")},
        {"errore del programma", [] { throw RuntimeError(err::TypeMismatch, "Tipo non corrispondente"); },
         QStringLiteral("Errore non gestito. Codice: 13\r\nTipo non corrispondente")},
        {"eccezione qualsiasi", [] { throw std::runtime_error("boom"); },
         QStringLiteral("Errore non gestito. Codice: 0\r\nboom")},
    };
    for (const auto& c : casi) {
        try {
            c.lancia();
            // Reached when the lambda returns without throwing; without it such a row would pass
            // with nothing compared.
            ADD_FAILURE() << c.nome;
        } catch (const std::exception& e) {
            // Compared as std::string so that a failure prints readable text, with the row's name
            // to tell which one failed.
            EXPECT_EQ(TestoErrore(e).toStdString(), c.atteso.toStdString()) << c.nome;
        }
    }
    // The second argument takes the place of the "\r\n" between number and message: with a space,
    // error 13 and "x" give one line.
    try {
        throw RuntimeError(err::TypeMismatch, "x");
    } catch (const std::exception& e) {
        EXPECT_EQ(TestoErrore(e, QStringLiteral(" ")), QStringLiteral("Errore non gestito. Codice: 13 x"));
    }
}
