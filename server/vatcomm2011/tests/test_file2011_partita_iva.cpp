// The VAT numbers of the 2011-2012 file: the contributor's and a resident's of
// another length or check digit refuse the file, naming field and subject; a
// number is never padded or shortened into another taxpayer's.
#include "Spesometro2011Fixture.h"
#include "runtime/RuntimeError.h"
#include <QTemporaryDir>

using namespace ravo;
using namespace ravo::test;

namespace test_file2011_partita_iva {

class File2011PartitaIva : public Spesometro2011Db {
protected:
    QTemporaryDir dir;
    // The refusal's text, "" when the file was written.
    QString Scrivi(const char* partitaIva) {
        try {
            s.MakeFileTelematicoSpesometro(dir.filePath("art21.txt"), 1, "12345678901234567", "000042", "01234567897",
                                           partitaIva, 1, "Rossi", "Mario", "m", "31/02/1970", "Milano", "mi",
                                           "Ditta prova s.r.l.", "Milano", "mi", 2011, "", 2, 3, "rssmra70a01f205v",
                                           "12345", 1, "15/01/2012");
        } catch (const RuntimeError& e) {
            return e.Description();
        }
        return QString();
    }
};

TEST_P(File2011PartitaIva, PartitaIvaErrataRifiutata) {
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Partita Iva] = '01234567897', [Codice Fiscale] = '01234567897' "
                "WHERE [Codice Cliente] = 'C00001'");
    const struct Caso {
        const char* nome;
        const char* contribuente;
        const char* cliente;       // C00001's VAT number
        const char* ragione;       // C00001's name
        int tipologiaNV;           // 0 an invoice (record 2), 2 a credit note (record 4)
        const char* atteso;
    } casi[] = {
        {"contribuente di 10 cifre", "1234567890", "01234567897", "Alfa S.p.A.", 0,
         "Il campo Partita IVA del contribuente vale '1234567890' ma una partita IVA italiana è di 11 cifre."},
        {"contribuente, cifra di controllo", "01234567890", "01234567897", "Alfa S.p.A.", 0,
         "Il campo Partita IVA del contribuente vale '01234567890' ma la cifra di controllo della partita IVA è errata."},
        {"cliente di 10 cifre", "01234567897", "1234567890", "Alfa S.p.A.", 0,
         "Il campo Partita IVA del record 2 vale '1234567890' ma una partita IVA italiana è di 11 cifre (record 2, "
         "cliente Alfa S.p.A., documento 44/A)."},
        {"cliente di 15 cifre con gli zeri davanti", "01234567897", "000001234567897", "Alfa S.p.A.", 0,
         "Il campo Partita IVA del record 2 vale '000001234567897' ma una partita IVA italiana è di 11 cifre (record "
         "2, cliente Alfa S.p.A., documento 44/A)."},
        {"nota, cifra di controllo", "01234567897", "01234567890", "Alfa S.p.A.", 2,
         "Il campo Partita IVA del record 4 vale '01234567890' ma la cifra di controllo della partita IVA è errata "
         "(record 4, cliente Alfa S.p.A., documento 44/A)."},
        // The subject as a message line can show it.
        {"senza partita IVA, un TAB nel nome", "01234567897", "", "Alfa\tS.p.A.", 0,
         "Il campo Partita IVA del record 2 è vuoto (record 2, cliente Alfa[U+0009]S.p.A., documento 44/A)"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        cn->BeginTrans();
        cn->Execute("UPDATE [Anagrafica Clienti] SET [Partita Iva] = ?, [Ragione Sociale] = ? WHERE [Codice Cliente] = 'C00001'",
                    {Variant(c.cliente), Variant(c.ragione)});
        if (c.tipologiaNV == 0) Salva("", 2011, 0, "C", "C00001", 4000, 880, 1, 0, 44);
        else Salva("", 2011, 0, "C", "C00001", -100, -22, 0, 2, 44);
        const QString e = Scrivi(c.contribuente);
        cn->RollbackTrans();
        EXPECT_TRUE(e.startsWith(QString::fromUtf8(c.atteso))) << e.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("art21.txt")));
    }
    // Sound numbers: a file.
    Salva("", 2011, 0, "C", "C00001", 4000, 880, 1, 0, 44);
    EXPECT_EQ(Scrivi("01234567897"), "");
    EXPECT_TRUE(QFile::exists(dir.filePath("art21.txt")));
}

RAVO_BOTH_KINDS(File2011PartitaIva);

} // namespace test_file2011_partita_iva
