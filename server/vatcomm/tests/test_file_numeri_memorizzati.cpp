// Every value a stored number can hold, through the analytic quadri of both writers:
// a private person's tax code (FE) and a supplier's VAT number (FR). A number cleaned
// gives the file and the warnings of the clean number; a value of blanks gives those of
// the empty one (the person with neither number told, the supplier without one told);
// a character no number holds refuses the file, naming it as stored.
#include "FileSpesometroFixture.h"
#include "NumeriMemorizzati.h"

using namespace ravo;
using namespace ravo::test;

namespace test_file_numeri_memorizzati {

class FileNumeriMemorizzati : public SpesometroFileDb {
protected:
    // What a run gives: the refusal, the file, the warnings below their dated heading
    // and every box shown.
    struct Esito {
        QString errore;
        QByteArray file;
        QStringList segnalazioni, messaggi;
        bool operator==(const Esito&) const = default;
    };
    Esito Esegui(const QString& codiceFiscale, const QString& partitaIva, bool anteriore) {
        cn->Execute("UPDATE [Anagrafica Clienti] SET [Codice Fiscale] = ? WHERE [Codice Cliente] = 'C00005'",
                    {Variant(codiceFiscale)});
        cn->Execute("UPDATE [Anagrafica Fornitori] SET [Partita Iva] = ? WHERE [Codice Cliente] = 'F00001'",
                    {Variant(partitaIva)});
        ParametriFileSpesometro p = Parametri(dir.path());
        p.quadroFE = Variant(1);
        p.quadroFR = Variant(1);
        QFile::remove(p.nomeFile);
        QFile::remove(p.nomeFileSegnalazioni);
        interfaccia.messages.clear();
        Esito e;
        e.errore = Errore(p, anteriore);
        QFile f(p.nomeFile);
        if (f.open(QIODevice::ReadOnly)) e.file = f.readAll();
        e.segnalazioni = LeggiRighe(p.nomeFileSegnalazioni).mid(4);
        for (size_t i = 0; i < interfaccia.messages.size(); ++i) e.messaggi << interfaccia.message(i).prompt;
        return e;
    }
};

TEST_P(FileNumeriMemorizzati, OgniValoreUnGiudizioInEntrambiIFile) {
    ASSERT_TRUE(dir.isValid());
    Documento("C", "C00005", 1, "10/01/2013", 100, 22);
    Documento("F", "F00001", 2, "11/01/2013", 200, 44, false, 1);
    const QString cf = QStringLiteral("RSSNNA70A41Z133Y"), pi = QStringLiteral("33333333335");
    for (const bool anteriore : {false, true}) {
        SCOPED_TRACE(anteriore ? "anteriore" : "corrente");
        const Esito pulito = Esegui(cf, pi, anteriore), vuoto = Esegui(QString(), QString(), anteriore);
        ASSERT_EQ(pulito.errore, "(nessun errore)");
        ASSERT_EQ(vuoto.errore, "(nessun errore)");
        EXPECT_TRUE(pulito.file.contains("FE001002RSSNNA70A41Z133Y"));
        EXPECT_TRUE(pulito.file.contains("FR00100133333333335     "));
        EXPECT_FALSE(vuoto.file.contains("RSSNNA70A41Z133Y"));
        // The person without either number is told in a box, in both writers.
        EXPECT_TRUE(vuoto.messaggi.contains("Rilevato soggetto con fattura senza partita IVA e senza codice fiscale "
                                            "per creazione record tipo FE (Fatture emesse). Documenti: 1"))
            << vuoto.messaggi.join('|').toStdString();
        if (!anteriore) {
            EXPECT_TRUE(vuoto.segnalazioni.join('|').contains("assenza della partita IVA, del codice fiscale"));
            EXPECT_TRUE(vuoto.segnalazioni.join('|').contains("Quadro FR: Per il soggetto F F00001"));
        }
        const Esito senzaCodice = Esegui(QString(), pi, anteriore), senzaPartitaIva = Esegui(cf, QString(), anteriore);
        for (const NumeroMemorizzato& n : NumeriMemorizzati()) {
            SCOPED_TRACE(n.caso);
            for (const bool personaFisica : {true, false}) {
                SCOPED_TRACE(personaFisica ? "codice fiscale del cliente" : "partita IVA del fornitore");
                const Esito e = personaFisica ? Esegui(n.memorizzato(cf), pi, anteriore)
                                              : Esegui(cf, n.memorizzato(pi), anteriore);
                Giudica(n, e, pulito, personaFisica ? senzaCodice : senzaPartitaIva, [&](const QString& carattere) {
                    EXPECT_TRUE(e.errore.contains(carattere)) << e.errore.toStdString();
                    EXPECT_TRUE(e.errore.contains(personaFisica ? "cliente C00005" : "fornitore F00001"))
                        << e.errore.toStdString();
                    EXPECT_TRUE(e.file.isEmpty());
                });
            }
        }
    }
}

RAVO_BOTH_KINDS(FileNumeriMemorizzati);

} // namespace test_file_numeri_memorizzati
