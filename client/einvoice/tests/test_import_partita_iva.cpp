// A new seller whose Italian VAT number fails the check: imported as the document
// gives it (it is the seller's), and the log says at once that it is not a valid
// Italian VAT number, with the reason, on both kinds.
#include "ImportFixture.h"
#include "runtime/VbRuntime.h"
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::test;

namespace import_partita_iva {
namespace {

class ImportPartitaIva : public ImportDb {};

TEST_P(ImportPartitaIva, NuovoFornitoreConPartitaIvaNonValida) {
    const struct {
        const char* piva;
        const char* motivo;   // "" for a sound number: no line
    } casi[] = {
        {"07654321090", "vale '07654321090' ma la cifra di controllo della partita IVA è errata"},
        {"0765432109", "vale '0765432109' ma una partita IVA italiana è di 11 cifre"},
        {"0765432109A", "vale '0765432109A' ma contiene il carattere «A» (U+0041), che non è una cifra: una partita IVA "
                        "italiana è di 11 cifre"},
        {"07654321095", ""},
        // A blank inside is no fault of the number, but told, by its code.
        {"0765432\u00a02085", ""},
        {"0765432\u00a03070", "vale '07654323070' ma la cifra di controllo della partita IVA è errata"},
    };
    int documento = 70;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.piva);
        FatturaDiProva f;
        const QString piva = QString::fromUtf8(c.piva);
        f.pivaCedente = piva;
        f.denominazioneCedente = QStringLiteral("Nuovo ") + f.pivaCedente;
        f.numero = QString::number(++documento);
        LogImportFE log;
        qint32 numero = 0;
        ASSERT_TRUE(Importa(f, log, numero)) << log.righe.join("\n").toStdString();
        const QString codice =
            vb::AsText(Leggi("SELECT [Codice Cliente] FROM [Anagrafica Fornitori] WHERE [Partita Iva] = ?", {Variant(piva)}));
        ASSERT_FALSE(codice.isEmpty());
        ASSERT_GE(log.righe.size(), 1);
        EXPECT_EQ(log.righe.value(0), "- Creato il nuovo fornitore con codice '" + codice +
                                          "' con i dati minimi, verificare e completare i dati anagrafici.");
        const QString avviso = "- Attenzione la partita IVA del nuovo fornitore con codice '" + codice + "' " +
                               QString::fromUtf8(c.motivo) +
                               QString::fromUtf8(": non è una partita IVA italiana valida, verificarla subito.");
        if (*c.motivo) EXPECT_EQ(log.righe.value(1).toStdString(), avviso.toStdString());
        else EXPECT_FALSE(log.righe.join("\n").contains("non è una partita IVA italiana valida"))
            << log.righe.join("\n").toStdString();
        const QString spazio = "- Attenzione la partita IVA del nuovo fornitore con codice '" + codice +
                               "' è memorizzata con il carattere spazio U+00A0, uno spazio che i file fiscali tolgono: "
                               "vi è scritta '07654322085'.";
        EXPECT_EQ(log.righe.contains(spazio), !*c.motivo && piva.contains(QChar(0xA0))) << log.righe.join("\n").toStdString();
    }
}

RAVO_BOTH_KINDS(ImportPartitaIva);

} // namespace
} // namespace import_partita_iva
