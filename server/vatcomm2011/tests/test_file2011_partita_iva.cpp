// The VAT numbers of the 2011-2012 file: the contributor's and a resident's of
// another length or check digit refuse the file, naming field and subject; a
// number is never padded or shortened into another taxpayer's.
#include "Spesometro2011Fixture.h"
#include "runtime/RuntimeError.h"
#include "telematics/CaratteriFiscali.h"
#include "ui/ScriptedUserInterface.h"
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


// The tax code of record 1 by the rule every file shares: a person's code by its
// shape and check character (a namesake's letters for digits), a code of digits only
// by the numeric rule; a wrong one refuses the file naming field and subject, a
// blank is cleaned, a TAB named.
TEST_P(File2011PartitaIva, CodiceFiscaleDelRecord1) {
    Salva("", 2011, 1, "C", "C00005", 4000, 880, 1, 0, 46);
    const struct Caso {
        const char16_t* codice;
        const char* motivo;   // "" when written
    } casi[] = {
        {u"RSSNNA70A41Z133Y", ""},
        {u"RSSNNA70A41Z13PU", ""},
        {u"\u00A0RSSNNA70A41Z133Y", ""},
        {u"RSSNNA70A41Z133X", "il carattere di controllo (l'ultimo) del codice fiscale è errato"},
        {u"RSSNNA70A41ZA33Y", "il carattere 13 di un codice fiscale di persona fisica deve essere una cifra (o, nel "
                              "codice di un omonimo, una delle lettere LMNPQRSTUV)"},
        {u"RSSMRA80A01H", "un codice fiscale è di 11 cifre o di 16 caratteri"},
        {u"0123456789A", "un codice fiscale è di 11 cifre o di 16 caratteri"},
        {u"012345678901234", "un codice fiscale è di 11 cifre o di 16 caratteri"},
        {u"RSSNNA70A41Z133Y\t", "contiene il carattere TAB (U+0009), che un codice fiscale non può contenere"},
    };
    for (const Caso& c : casi) {
        const QString codice = QString::fromUtf16(c.codice);
        SCOPED_TRACE(codice.toStdString());
        cn->Execute("UPDATE [Anagrafica Clienti] SET [Codice Fiscale] = ? WHERE [Codice Cliente] = 'C00005'",
                    {Variant(codice)});
        QFile::remove(dir.filePath("art21.txt"));
        const QString e = Scrivi("01234567897");
        if (!*c.motivo) {
            EXPECT_EQ(e, "");
            EXPECT_TRUE(QFile::exists(dir.filePath("art21.txt")));
            continue;
        }
        EXPECT_TRUE(e.startsWith("Il campo Codice fiscale del record 1 vale '" +
                                 caratteri_fiscali::Leggibile(codice) + "' ma " + QString::fromUtf8(c.motivo) +
                                 " (record 1, cliente "))
            << e.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("art21.txt")));
    }
}

RAVO_BOTH_KINDS(File2011PartitaIva);

} // namespace test_file2011_partita_iva
