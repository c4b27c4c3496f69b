// Every value a stored number can hold, through both writers: a private person's tax
// code (FE), a supplier's VAT number (FR), the company's VAT number and tax code. A number cleaned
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
    // The company's numbers as the window passes them.
    QString partitaIvaAzienda = QStringLiteral("01234567897"), codiceFiscaleAzienda = QStringLiteral("01234567897");
    bool aggregati = false;   // quadri FA and SA instead of FE and FR
    Esito Esegui(const QString& codiceFiscale, const QString& partitaIva, bool anteriore) {
        cn->Execute("UPDATE [Anagrafica Clienti] SET [Codice Fiscale] = ? WHERE [Codice Cliente] = 'C00005'",
                    {Variant(codiceFiscale)});
        cn->Execute("UPDATE [Anagrafica Fornitori] SET [Partita Iva] = ? WHERE [Codice Cliente] = 'F00001'",
                    {Variant(partitaIva)});
        ParametriFileSpesometro p = Parametri(dir.path());
        p.partitaIVASRC = Variant(partitaIvaAzienda);
        p.codiceFiscaleSoggettoObbligato = Variant(codiceFiscaleAzienda);
        p.quadroFE = p.quadroFR = Variant(aggregati ? 0 : 1);
        p.quadroFA = p.quadroSA = Variant(aggregati ? 1 : 0);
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
        partitaIvaAzienda = codiceFiscaleAzienda = QStringLiteral("01234567897");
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
        // Whose number the row is: the private person's tax code, the supplier's VAT
        // number, the company's VAT number and tax code.
        struct Lato {
            const char* nome;
            QString pulito;
            const char* chi;   // as the refusal names the subject
        };
        const Lato lati[] = {{"codice fiscale del cliente", cf, "cliente C00005"},
                             {"partita IVA del fornitore", pi, "fornitore F00001"},
                             {"partita IVA dell'azienda", QStringLiteral("01234567897"), "contribuente"},
                             {"codice fiscale dell'azienda", QStringLiteral("01234567897"), "contribuente"}};
        for (size_t l = 0; l < std::size(lati); ++l) {
            SCOPED_TRACE(lati[l].nome);
            const auto esegui = [&](const QString& valore) {
                partitaIvaAzienda = l == 2 ? valore : QStringLiteral("01234567897");
                codiceFiscaleAzienda = l == 3 ? valore : QStringLiteral("01234567897");
                return Esegui(l == 0 ? valore : cf, l == 1 ? valore : pi, anteriore);
            };
            const Esito senza = esegui(QString());
            for (const NumeroMemorizzato& n : NumeriMemorizzati()) {
                SCOPED_TRACE(n.caso);
                const Esito e = esegui(n.memorizzato(lati[l].pulito));
                Giudica(n, lati[l].pulito, e, pulito, senza, [&](const QString& carattere) {
                    EXPECT_TRUE(e.errore.contains(carattere)) << e.errore.toStdString();
                    EXPECT_TRUE(e.errore.contains(lati[l].chi)) << e.errore.toStdString();
                    EXPECT_TRUE(e.file.isEmpty());
                });
            }
        }
    }
}

// The same through the aggregated quadri: a number cleaned sums into the clean
// number's slot (its count and amounts there), one of blanks is no number, one the
// files refuse refuses the file naming its character: never a slot written without
// its amounts.
TEST_P(FileNumeriMemorizzati, OgniValoreUnGiudizioNeiQuadriAggregati) {
    ASSERT_TRUE(dir.isValid());
    aggregati = true;
    Documento("C", "C00005", 1, "10/01/2013", 100, 22);
    Documento("F", "F00001", 2, "11/01/2013", 200, 44, false, 1);
    const QString cf = QStringLiteral("RSSNNA70A41Z133Y"), pi = QStringLiteral("33333333335");
    for (const bool anteriore : {false, true}) {
        SCOPED_TRACE(anteriore ? "anteriore" : "corrente");
        const Esito pulito = Esegui(cf, pi, anteriore);
        ASSERT_EQ(pulito.errore, "(nessun errore)");
        EXPECT_TRUE(pulito.file.contains("RSSNNA70A41Z133Y")) << "the person's slot";
        EXPECT_TRUE(pulito.file.contains("33333333335")) << "the supplier's slot";
        const struct {
            const char* nome;
            QString pulito;
            const char* chi;
        } lati[] = {{"codice fiscale del cliente", cf, "cliente C00005"}, {"partita IVA del fornitore", pi, "fornitore F00001"}};
        for (size_t l = 0; l < std::size(lati); ++l) {
            SCOPED_TRACE(lati[l].nome);
            const auto esegui = [&](const QString& valore) { return Esegui(l == 0 ? valore : cf, l == 1 ? valore : pi, anteriore); };
            const Esito senza = esegui(QString());
            ASSERT_EQ(senza.errore, "(nessun errore)");
            for (const NumeroMemorizzato& n : NumeriMemorizzati()) {
                SCOPED_TRACE(n.caso);
                const Esito e = esegui(n.memorizzato(lati[l].pulito));
                Giudica(n, lati[l].pulito, e, pulito, senza, [&](const QString& carattere) {
                    EXPECT_TRUE(e.errore.contains(carattere)) << e.errore.toStdString();
                    EXPECT_TRUE(e.errore.contains(lati[l].chi)) << e.errore.toStdString();
                    EXPECT_TRUE(e.file.isEmpty());
                });
            }
        }
    }
}

RAVO_BOTH_KINDS(FileNumeriMemorizzati);

} // namespace test_file_numeri_memorizzati
