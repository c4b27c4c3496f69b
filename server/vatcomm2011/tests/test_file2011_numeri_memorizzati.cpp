// Every value a stored number can hold, through the 2011-2012 file: a private person's
// tax code (record 1), a resident's VAT number (record 2) and the contributor's. A
// number cleaned gives the file of the clean number, a value of blanks what the empty
// one gives, a character no number holds refuses the file naming it as stored.
#include "NumeriMemorizzati.h"
#include "Spesometro2011Fixture.h"
#include "runtime/RuntimeError.h"
#include <QTemporaryDir>

using namespace ravo;
using namespace ravo::test;

namespace test_file2011_numeri_memorizzati {

class File2011NumeriMemorizzati : public Spesometro2011Db {
protected:
    QTemporaryDir dir;
    // The refusal and the file of one run.
    std::pair<QString, QByteArray> Scrivi(const QString& codiceFiscale, const QString& partitaIva,
                                          const QString& contribuente = QStringLiteral("01234567897")) {
        cn->Execute("UPDATE [Anagrafica Clienti] SET [Codice Fiscale] = ? WHERE [Codice Cliente] = 'C00005'",
                    {Variant(codiceFiscale)});
        cn->Execute("UPDATE [Anagrafica Clienti] SET [Partita Iva] = ? WHERE [Codice Cliente] = 'C00001'",
                    {Variant(partitaIva)});
        const QString nome = dir.filePath("art21.txt");
        QFile::remove(nome);
        QString errore;
        try {
            s.MakeFileTelematicoSpesometro(nome, 1, "12345678901234567", "000042", "01234567897", contribuente, 1,
                                           "Rossi", "Mario", "m", "31/02/1970", "Milano", "mi", "Ditta prova s.r.l.",
                                           "Milano", "mi", 2011, "", 2, 3, "rssmra70a01f205v", "12345", 1, "15/01/2012");
        } catch (const RuntimeError& e) {
            errore = e.Description();
        }
        QFile f(nome);
        return {errore, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray()};
    }
};

TEST_P(File2011NumeriMemorizzati, OgniValoreUnGiudizio) {
    Salva("", 2011, 1, "C", "C00005", 4000, 880, 1, 0, 46);
    Salva("", 2011, 0, "C", "C00001", 4000, 880, 1, 0, 44);
    const QString cf = QStringLiteral("RSSNNA70A41Z133Y"), pi = QStringLiteral("01234567897");
    const auto pulito = Scrivi(cf, pi);
    ASSERT_EQ(pulito.first, "");
    ASSERT_TRUE(pulito.second.contains("RSSNNA70A41Z133Y"));
    // Whose number the row is: record 1's tax code, record 2's VAT number, the contributor's.
    const struct Lato {
        const char* nome;
        QString pulito;
        const char* chi;   // as the refusal names the subject
    } lati[] = {{"record 1, codice fiscale", cf, "(record 1, cliente"},
                {"record 2, partita IVA", pi, "(record 2, cliente"},
                {"contribuente", QStringLiteral("01234567897"), "Partita IVA del contribuente"}};
    for (size_t l = 0; l < std::size(lati); ++l) {
        SCOPED_TRACE(lati[l].nome);
        const auto scrivi = [&](const QString& v) {
            return Scrivi(l == 0 ? v : cf, l == 1 ? v : pi, l == 2 ? v : QStringLiteral("01234567897"));
        };
        const auto senza = scrivi(QString());
        for (const NumeroMemorizzato& n : NumeriMemorizzati()) {
            SCOPED_TRACE(n.caso);
            const auto e = scrivi(n.memorizzato(lati[l].pulito));
            Giudica(n, lati[l].pulito, e, pulito, senza, [&](const QString& carattere) {
                EXPECT_TRUE(e.first.contains(carattere)) << e.first.toStdString();
                EXPECT_TRUE(e.first.contains(lati[l].chi)) << e.first.toStdString();
                EXPECT_TRUE(e.second.isEmpty());
            });
        }
    }
}

// A tax code of 17 characters is named once by the field's own check, as any code
// that names nobody, with its record and subject: never the record's length check
// with two record numbers.
TEST_P(File2011NumeriMemorizzati, CodiceDi17CaratteriDettoDalCampo) {
    Salva("", 2011, 1, "C", "C00005", 4000, 880, 1, 0, 46);
    const auto e = Scrivi(QStringLiteral("RSSNNA70A41Z133YX"), QStringLiteral("01234567897"));
    EXPECT_TRUE(e.first.startsWith("Il campo Codice fiscale del record 1 vale 'RSSNNA70A41Z133YX' ma un codice fiscale "
                                   "è di 11 cifre o di 16 caratteri (record 1, cliente "))
        << e.first.toStdString();
    EXPECT_TRUE(e.second.isEmpty());
}

RAVO_BOTH_KINDS(File2011NumeriMemorizzati);

} // namespace test_file2011_numeri_memorizzati
