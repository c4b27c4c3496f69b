// The CBI flow of a transfer list, column by column against the record layouts:
// one transfer gives nine 120-byte records in Windows-1252 with CR LF; names with
// "€" and "à" keep one byte each; refusals (a positive amount, a character outside
// Windows-1252, a bank without SIA) leave no file; the number and date forms.
#include "DbTest.h"
#include "NumeriMemorizzati.h"
#include "QtPrinters.h"
#include "duedates/clsDistinteBonifici.h"
#include "duedates/clsFlussoBonifici.h"
#include "runtime/VbRuntime.h"
#include "telematics/FileTracciato.h"
#include "SchemaXml.h"
#include "ValoriProva.h"
#include <QXmlStreamReader>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::test;

namespace {

// A record from its fields, each left-aligned in its width: the layout as the
// bank documents it, position by position.
QByteArray R(std::initializer_list<std::pair<QString, int>> campi) {
    // A text longer than its width is cut and a shorter one padded with blanks, so every field
    // takes exactly w places and a record is 120 long as long as its widths add up to 120. For
    // record 17 that is 10 + 2 + 2 + 1 + 5 + 5 + 12 + 83 = 120.
    QString r;
    for (const auto& [t, w] : campi) r += t.left(w).leftJustified(w, u' ');
    QByteArray b;
    // The text is turned into bytes one character at a time, so one QChar gives one byte and
    // positions counted in characters hold in the bytes too. A character the code page lacks fails
    // the test here, in the expected value, instead of showing up as a puzzling difference later.
    for (QChar c : r) {
        char x = 0;
        EXPECT_TRUE(FileTracciato::Byte1252(c, x));
        b.append(x);
    }
    return b;
}

// Fixture of the fixed-width flow: SetUp stores one company, its bank B1/A1, the customer bank X1
// with branch Y1, the supplier 000200 and the head of list 4. The list starts without rows. A test
// adds them with scadenza(), has flusso write the file and reads it back with righe().
class FlussoCbi : public DbTest {
protected:
    // Both objects work on the test's connection, set in SetUp: distinte stores the list and its
    // rows, flusso reads them. Sharing cn also lets flusso see rows of a transaction that is still
    // open, which the tests that roll back each case depend on.
    clsFlussoBonifici flusso;
    clsDistinteBonifici distinte;
    // Google Test builds a new fixture for every test, so every test has its own folder, deleted
    // with the object. Nothing else is put in it, which lets the tests read an empty listing as
    // "no file and no temporary file left".
    QTemporaryDir dir;
    QString file;

    void SetUp() override {
        DbTest::SetUp();
        // A skip or a fatal failure inside the base SetUp returns from that function alone and
        // does not stop this one. Without this check the statements below would run on a
        // connection that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        flusso.cn = distinte.cn = cn;
        file = dir.filePath(QStringLiteral("flusso.txt"));
        // The company's row is replaced, not added to: the tests change it later with UPDATE
        // statements that have no WHERE, and the flow is expected to carry these values.
        cn->Execute("DELETE FROM [Tabella Azienda]");
        // The VAT number is left empty, so record 20 carries the tax code. A test that stores a
        // VAT number sees that number in the same 16 places instead.
        cn->Execute("INSERT INTO [Tabella Azienda] ([Ragione Sociale], [Indirizzo], [Citta], [Partita Iva], [Codice Fiscale]) "
                    "VALUES (?, 'Via Roma 1', 'Milano', '', 'RSSMRA80A01F205X')",
                    {Variant(QStringLiteral("Società € Rossi"))});
        // ABI and CAB are stored with four digits, '3069' and '1234'. The records must show them
        // filled with zeros to five, 03069 and 01234.
        cn->Execute("INSERT INTO [Banche Azienda] ([Codice Banca], [Codice Agenzia], [Descrizione], [Codice ABI], "
                    "[Codice CAB], [Codice SIA], [Conto ordinante]) VALUES ('B1', 'A1', 'Banca Uno', '3069', '1234', "
                    "'A1B2C', '000012345678')");
        // The bank's two halves are in two rows: the row without a branch holds the ABI 05034, the
        // branch row Y1 the CAB 11101. Record 10 has to take one code from each, and record 40
        // joins the two descriptions into "Banca Due Filiale Centro".
        cn->Execute("INSERT INTO [Banche Clienti] ([Codice Banca], [Codice Agenzia], [Descrizione], [Codice ABI], [Codice CAB]) "
                    "VALUES ('X1', '', 'Banca Due', '05034', ''), ('X1', 'Y1', 'Filiale Centro', '', '11101')");
        // The lengths matter. The two name lines have 49 and 54 characters, 104 once joined by a
        // blank, against the 90 places of record 30. The town has 28, against the 22 that are left
        // of 25 places after a blank and the two letters of the province.
        cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [Ragione Sociale 2], "
                    "[Codice Fiscale], [Indirizzo], [Cap], [Località], [Provincia]) VALUES ('000200', ?, ?, "
                    "'01234567897', 'Corso Italia 10', '20100', 'Località molto lunga di nome', 'MI')",
                    {Variant(QStringLiteral("Fornitura Àlfa di Bianchi Giovanni e figli s.n.c.")),
                     Variant(QStringLiteral("Sede amministrativa e magazzino centrale via dei Mille"))});
        bool Cancel = false;
        // The head of list 4, paid from bank B1/A1 on 20 March 2024, the date record 10 shows
        // twice as 200324. The -5000 given here does not reach the file: the total in the EF
        // record is the sum of the rows.
        distinte.SalvaRecord(Variant(4), Variant(D("2024-03-15")), Variant(D("2024-03-20")), Variant("B1"), Variant("A1"),
                             Variant(C("-5000")), Variant(D("2024-03-31")), Variant(), false, false, Variant(), Variant(),
                             Variant(), Variant("PC1"), 1, Cancel, true);
    }
    // Stores due date n of supplier 000200 and puts it in list 4 as row riga. A payment is a
    // negative amount. The amount comes as text so that C() can take it as an exact decimal: the
    // half cent of "-1500.505" would otherwise depend on a binary fraction. The number n must be
    // free, so tests that call this in a loop delete the due dates or roll back first.
    void scadenza(int n, const char* importo, int riga) {
        // The account '12 3456' has a blank that record 10 must drop, giving 000000123456. The
        // IBAN is stored in two columns, country with check digits and the rest. Its ABI 05428 is
        // not the 05034 of bank X1, so a test can tell whether a code came from the IBAN or from
        // the bank tables.
        cn->Execute("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Tipo di Effetto], [Codice Cliente], "
                    "[Importo Scadenza], [Importo Pagato], [Numero Documento], [Serie], [Data Documento], "
                    "[Codice Banca], [Codice Agenzia], [Conto corrente], [IBAN], [BBAN], [Flag Unificata], "
                    "[Data Scadenza]) "
                    "VALUES (?, 'FO', 'BO', '000200', ?, 0, 123, 'A', '2024-03-15', 'X1', 'Y1', '12 3456', 'IT60', "
                    "'X0542811101000000123456', 0, '2024-04-30')",
                    {Variant(n), Variant(C(importo))});
        distinte.SalvaRecordRighe(Variant(4), Variant(riga), Variant(n), Variant("BO"), Variant("PC1"), 1);
    }
    // Returns the records of the written file without their line ends, checking the line ends on
    // the way. It can be called after a refusal as well.
    QList<QByteArray> righe() {
        QFile f(file);
        // A file that is not there gives an empty list and no failure, so a refused flow can be
        // compared with a written one by the same code.
        if (!f.open(QIODevice::ReadOnly)) return {};
        QByteArray t = f.readAll();
        // Every record ends with CR LF, the last one too.
        EXPECT_TRUE(t.endsWith("\r\n"));
        // As many CR LF pairs as LF bytes means that no LF stands alone, not even in the middle of
        // a record.
        EXPECT_EQ(t.count("\r\n"), t.count('\n'));
        // The last CR LF goes before the split; otherwise the split would add an empty record at
        // the end and every count would be one too high. The last record thus has no CR left,
        // which is why the loop below tests for it.
        t.chop(2);
        QList<QByteArray> r = t.split('\n');
        for (QByteArray& l : r)
            if (l.endsWith('\r')) l.chop(1);
        return r;
    }
};

// The whole file is compared, so a change in any column shows here first. One transfer gives the
// head PC, the seven records 10, 17, 20, 30, 40, 50 and 70, and the tail EF.
TEST_P(FlussoCbi, UnBonificoRecordPerRecord) {
    scadenza(77, "-1500.505", 1);   // 1,500.505 → 150,051 cents
    // The third argument is the date of creation, written as 150324 in both head and tail. The
    // fourth is the name of the support, which fills 20 places after it.
    ASSERT_TRUE(flusso.MakeFlussoBonifici(Variant("4"), file, QStringLiteral("15/03/2024"), QStringLiteral("DIST.BONIFICI")))
        << flusso.Errore.toStdString();
    QList<QByteArray> r = righe();
    // Fatal on purpose of what follows: the comparisons index r up to 8, and reading past the end
    // of a QList is not allowed.
    ASSERT_EQ(r.size(), 9);
    for (const QByteArray& l : r) EXPECT_EQ(l.size(), 120) << l.constData();
    // The number of the transfer, in seven digits, follows the three-character record code in all
    // seven records of that transfer. It makes a common start of ten places, so the fields proper
    // begin at offset 10.
    const QString n7 = QStringLiteral("0000001");
    // Record 10 takes ABI and CAB from the bank tables (05034, 11101) while record 17 takes them
    // from the IBAN (05428, 11101). In the tail the 0000009 counts all records, head and tail
    // included, while the 0000001 before the totals counts the transfers. The 77 in record 70 is
    // the number of the due date.
    const QList<QByteArray> attese{
        R({{" PC", 3}, {"A1B2C", 5}, {"03069", 5}, {"150324", 6}, {"DIST.BONIFICI", 20}, {"", 67}, {"00000", 5},
           {"", 2}, {"E", 1}, {"", 6}}),
        R({{" 10" + n7, 10}, {"", 6}, {"200324", 6}, {"200324", 6}, {"48000", 5}, {"0000000150051", 13}, {"+", 1},
           {"03069", 5}, {"01234", 5}, {"000012345678", 12}, {"05034", 5}, {"11101", 5}, {"000000123456", 12},
           {"", 5}, {"3", 1}, {"01234567897", 16}, {"1", 1}, {"", 5}, {"E", 1}}),
        R({{" 17" + n7, 10}, {"IT", 2}, {"60", 2}, {"X", 1}, {"05428", 5}, {"11101", 5}, {"000000123456", 12}, {"", 83}}),
        R({{" 20" + n7, 10}, {QStringLiteral("Società € Rossi"), 30}, {"Via Roma 1", 30}, {"Milano", 30},
           {"RSSMRA80A01F205X", 16}, {"", 4}}),
        R({{" 30" + n7, 10}, {QStringLiteral("Fornitura Àlfa di Bianchi Giov"), 30}, {"anni e figli s.n.c. Sede ammin", 30},
           {"istrativa e magazzino centrale", 30}, {"01234567897", 16}, {"", 4}}),
        R({{" 40" + n7, 10}, {"Corso Italia 10", 30}, {"20100", 5}, {QStringLiteral("Località molto lunga d MI"), 25},
           {"Banca Due Filiale Centro", 50}}),
        R({{" 50" + n7, 10}, {"FATT. N. 123A", 24}, {"150324", 6}, {"", 80}}),
        R({{" 70" + n7, 10}, {"", 22}, {"00000", 5}, {"", 32}, {"1", 1}, {"77", 30}, {"", 10}, {"X", 1}, {"", 9}}),
        R({{" EF", 3}, {"A1B2C", 5}, {"03069", 5}, {"150324", 6}, {"DIST.BONIFICI", 20}, {"", 6}, {"0000001", 7},
           {"000000000000000", 15}, {"000000000150051", 15}, {"0000009", 7}, {"", 24}, {"E", 1}, {"", 6}}),
    };
    // The index shown on failure starts at 0, while the flow's own messages count records from 1:
    // attese[4], the supplier's name, is "record 5" in an error text.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(r[i], attese[i]) << "record " << i;
    // "€" and "à" take one byte each.
    EXPECT_TRUE(r[3].contains("Societ\xE0 \x80 Rossi"));
    // The joined name and the town longer than their room: cut as the records say, and told.
    const QString chi = QStringLiteral("fornitore 000200 Fornitura Àlfa di Bianchi Giovanni e figli s.n.c., riga 1 della "
                                       "distinta: ");
    // Of the 104 characters of the joined name 90 are written, so 14 are left out, the blank
    // before "via" among them. The town loses 28 - 22 = 6. Comparing the whole list also shows
    // that the fields that fit gave no warning, and that warnings come in the order of the
    // records.
    EXPECT_EQ(flusso.Avvisi,
              (QStringList{chi + QStringLiteral("il campo 'ragione sociale fornitore' ha 104 caratteri: nel file ne sono "
                                                "scritti 90, la parte esclusa è ' via dei Mille'"),
                           chi + QStringLiteral("il campo 'localita fornitore' ha 28 caratteri: nel file ne sono scritti "
                                                "22, la parte esclusa è 'i nome'")}));
}

// The company's name, address and town cut to the room of record 20; a VAT number
// pasted with a no-break space written as its digits.
TEST_P(FlussoCbi, TagliDellAziendaENumeriSenzaSpazi) {
    // One plain transfer is enough here: the company's data are in record 20, which is written for
    // every transfer.
    scadenza(77, "-100", 1);
    // The name has 38 characters for 30 places, the address 31 and the town 33 for 25 places, so
    // the cut parts have 8, 6 and 8 characters. The VAT number holds an ordinary blank and a
    // no-break space; without them it is 01234567897, whose check digit is right.
    cn->Execute("UPDATE [Tabella Azienda] SET [Ragione Sociale] = ?, [Indirizzo] = ?, [Citta] = ?, [Partita Iva] = ?",
                {Variant(QStringLiteral("Rossi Bianchi Verdi e Associati S.r.l.")),
                 Variant(QStringLiteral("Via della Repubblica Romana 120")), Variant(QStringLiteral("San Lazzaro di Savena e Castenaso")),
                 Variant(QString::fromUtf16(u"0123\u00A045678 97"))});
    ASSERT_TRUE(flusso.MakeFlussoBonifici(Variant("4"), file, QStringLiteral("15/03/2024"), QStringLiteral("X")))
        << flusso.Errore.toStdString();
    const QList<QByteArray> r = righe();
    ASSERT_EQ(r.size(), 9);
    // Offset 100 is 10 for the start of the record plus three fields of 30. The stored VAT number
    // has taken the place of the tax code and is padded with blanks to 16.
    EXPECT_EQ(r[3].mid(100, 16), QByteArray("01234567897     "));
    // Just the first three warnings are compared, since the supplier of the fixture, with its long
    // name and town, adds its own after those of the company.
    EXPECT_EQ(flusso.Avvisi.mid(0, 3),
              (QStringList{QStringLiteral("azienda: il campo 'ragione sociale azienda' ha 38 caratteri: nel file ne sono "
                                          "scritti 30, la parte esclusa è 'i S.r.l.'"),
                           QStringLiteral("azienda: il campo 'indirizzo azienda' ha 31 caratteri: nel file ne sono scritti "
                                          "25, la parte esclusa è 'na 120'"),
                           QStringLiteral("azienda: il campo 'citta azienda' ha 33 caratteri: nel file ne sono scritti 25, "
                                          "la parte esclusa è 'astenaso'")}));
}

// The payment reference of record 50 cut to its 24 places is told as every other cut;
// a namesake's tax code of the company (letters for digits) is a right one.
TEST_P(FlussoCbi, RiferimentoTagliatoConAvviso) {
    // The flow is made twice with the same object and the same path, first with a reference that
    // just fits its field and then with one four characters longer.
    scadenza(77, "-100", 1);
    // "FATT. N. " has 9 characters, the number 7 and the series 8: 24 in all, exactly the room of
    // the field.
    cn->Execute("UPDATE [Scadenziario] SET [Numero Documento] = 1234567, [Serie] = '2017/VEN' WHERE [Numero Progressivo] = 77");
    // The code is RSSMRA80A01H501 with its last digit 1 replaced by the letter M, as is done for
    // two people with equal codes. The final M is the check character for that spelling: the
    // values of the first 15 characters add up to 116, and 116 mod 26 = 12, the letter M. A check
    // that wanted digits in those places would refuse it.
    cn->Execute("UPDATE [Tabella Azienda] SET [Codice Fiscale] = 'RSSMRA80A01H50MM'");
    ASSERT_TRUE(flusso.MakeFlussoBonifici(Variant("4"), file, QStringLiteral("15/03/2024"), QStringLiteral("X")))
        << flusso.Errore.toStdString();
    const QList<QByteArray> r = righe();
    ASSERT_EQ(r.size(), 9);
    EXPECT_EQ(r[3].mid(100, 16), QByteArray("RSSMRA80A01H50MM"));
    EXPECT_EQ(r[6].mid(10, 24), QByteArray("FATT. N. 12345672017/VEN"));
    // A reference of exactly 24 places is whole: nothing told.
    for (const QString& a : flusso.Avvisi) {
        EXPECT_FALSE(a.contains(QStringLiteral("'riferimento'"))) << a.toStdString();
    }
    // The series now has 12 characters, so the reference has 9 + 7 + 12 = 28 and loses its last
    // four, 'DITE'. The 24 characters written are the same as before, so the warning alone tells
    // the two files apart.
    cn->Execute("UPDATE [Scadenziario] SET [Serie] = '2017/VENDITE' WHERE [Numero Progressivo] = 77");
    ASSERT_TRUE(flusso.MakeFlussoBonifici(Variant("4"), file, QStringLiteral("15/03/2024"), QStringLiteral("X")))
        << flusso.Errore.toStdString();
    // value(6) gives an empty array when there are too few records, so a short file fails the
    // comparison instead of stopping the run with an index out of range.
    EXPECT_EQ(righe().value(6).mid(10, 24), QByteArray("FATT. N. 12345672017/VEN"));
    EXPECT_TRUE(flusso.Avvisi.contains(QStringLiteral("fornitore 000200 Fornitura Àlfa di Bianchi Giovanni e figli "
                                                      "s.n.c., riga 1 della distinta: il campo 'riferimento' ha 28 "
                                                      "caratteri: nel file ne sono scritti 24, la parte esclusa è 'DITE'")))
        << flusso.Avvisi.join('\n').toStdString();
}

// The beneficiary's ABI, CAB and account (record 10) and IBAN (record 17) as the
// list's row showed them: the bank tables', else an Italian IBAN's of the same bank;
// the due date's IBAN, else the supplier's; the due date's account, else the one the
// Italian IBAN it is paid to holds, so the two records name one account.
TEST_P(FlussoCbi, BeneficiarioComeNellaRigaDellaLista) {
    // The same due date is written again and again with other sources for the bank codes, the IBAN
    // and the account. The cases fix which source wins when several are filled and what is written
    // when none is.
    struct Caso {
        const char* nome;
        const char *agenzia, *iban, *bban, *ibanFornitore, *bbanFornitore, *conto;
        // What the file must show: the ten digits of ABI and CAB in record 10, the 27 characters
        // of the IBAN in record 17 and the twelve digits of the account in record 10.
        const char *abiCab, *iban17, *conto10;
    };
    // Branch Y9 is not in the bank tables, so it has no CAB. With IT26E 05034 03280 the IBAN's ABI
    // equals the bank's and its CAB 03280 is taken; with IT60X 05428 11101 the bank is another and
    // the CAB stays 00000. An empty account is read from the last twelve digits of the IBAN used:
    // IT24D...000000654321 gives 000000654321. With no Italian IBAN to read it from, the account
    // is twelve zeros.
    const Caso casi[] = {
        {"tabelle complete", "Y1", "IT60", "X0542811101000000123456", "", "", "12 3456", "0503411101",
         "IT60X0542811101000000123456", "000000123456"},
        {"filiale senza CAB, IBAN della stessa banca", "Y9", "IT26", "E0503403280000000123456", "", "", "12 3456",
         "0503403280", "IT26E0503403280000000123456", "000000123456"},
        {"filiale senza CAB, IBAN di un'altra banca", "Y9", "IT60", "X0542811101000000123456", "", "", "12 3456",
         "0503400000", "IT60X0542811101000000123456", "000000123456"},
        {"scadenza senza IBAN: quello del fornitore", "Y9", "", "", "IT93", "M0503403280000400162854", "12 3456",
         "0503403280", "IT93M0503403280000400162854", "000000123456"},
        {"scadenza con il suo IBAN, fornitore con un altro", "Y1", "IT60", "X0542811101000000123456", "IT93",
         "M0503403280000400162854", "12 3456", "0503411101", "IT60X0542811101000000123456", "000000123456"},
        {"scadenza senza conto: quello del suo IBAN", "Y1", "IT24", "D0542811101000000654321", "IT93",
         "M0503403280000400162854", "", "0503411101", "IT24D0542811101000000654321", "000000654321"},
        // San Marino's IBAN has the Italian shape: its account is no Italian one.
        {"scadenza senza conto, IBAN di San Marino", "Y9", "SM86", "U0322509800000000270100", "", "", "", "0503400000",
         "SM86U0322509800000000270100", "000000000000"},
        {"scadenza senza conto né IBAN: quello dell'IBAN del fornitore", "Y9", "", "", "IT93", "M0503403280000400162854",
         "", "0503403280", "IT93M0503403280000400162854", "000400162854"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The due date is stored again under number 77 and row 1 in every case, so both tables are
        // emptied first. A row left over would also add a second transfer to the list, whose head
        // stays as it is.
        cn->Execute("DELETE FROM [Scadenziario]");
        cn->Execute("DELETE FROM [Distinte Bonifici Righe]");
        cn->Execute("UPDATE [Anagrafica Fornitori] SET [IBAN] = ?, [BBAN] = ? WHERE [Codice Cliente] = '000200'",
                    {Variant(QString::fromLatin1(c.ibanFornitore)), Variant(QString::fromLatin1(c.bbanFornitore))});
        scadenza(77, "-100", 1);
        // Replaces the bank data scadenza() has just stored. Empty texts are stored as such, which
        // is how a case says "the due date has none".
        cn->Execute("UPDATE [Scadenziario] SET [Codice Agenzia] = ?, [IBAN] = ?, [BBAN] = ?, [Conto corrente] = ? "
                    "WHERE [Numero Progressivo] = 77",
                    {Variant(QString::fromLatin1(c.agenzia)), Variant(QString::fromLatin1(c.iban)),
                     Variant(QString::fromLatin1(c.bban)), Variant(QString::fromUtf8(c.conto))});
        ASSERT_TRUE(flusso.MakeFlussoBonifici(Variant("4"), file, QStringLiteral("15/03/2024"), QStringLiteral("DIST")))
            << flusso.Errore.toStdString();
        const QList<QByteArray> r = righe();
        ASSERT_GE(r.size(), 3);
        // Offsets in record 10: the fields before the beneficiary's ABI take 69 places, ABI and
        // CAB ten more, so the account starts at 79. In record 17 the IBAN starts right after the
        // ten common places.
        EXPECT_EQ(r[1].mid(69, 10), QByteArray(c.abiCab));
        EXPECT_EQ(r[1].mid(79, 12), QByteArray(c.conto10));
        EXPECT_EQ(r[2].mid(10, 27), QByteArray(c.iban17));
    }
}

// A list without rows still gives a CBI file with head and tail; the SEPA flow refuses such a
// list. The format functions are checked here as well, on the values at their limits.
TEST_P(FlussoCbi, ListaVuotaEDate) {
    // An input mask left blank counts as no date and is written as 000000, without an error.
    ASSERT_TRUE(flusso.MakeFlussoBonifici(Variant(4), file, QStringLiteral("__/__/____"), QStringLiteral("DIST.BONIFICI")));
    const QList<QByteArray> r = righe();
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].mid(13, 6), "000000");
    // No transfers, a total of zero, yet two records: the last count includes the head and the
    // tail themselves.
    EXPECT_EQ(r[1].mid(45, 7), "0000000");
    EXPECT_EQ(r[1].mid(67, 15), "000000000000000");
    EXPECT_EQ(r[1].mid(82, 7), "0000002");
    // A text that is no number gives zeros, not an error.
    EXPECT_EQ(clsFlussoBonifici::FormatN(Variant("abc"), 5), "00000");
    // A number too long for its field keeps its first digits and loses the last: 123456 in five
    // places is 12345, no longer the same number. A caller has to see to it that the value fits.
    EXPECT_EQ(clsFlussoBonifici::FormatN(Variant(123456), 5), "12345");
    // Besides padding with blanks on the right, the function turns the text into capitals.
    EXPECT_EQ(clsFlussoBonifici::FormatAN(Variant(QStringLiteral("ab")), 4), "AB  ");
    EXPECT_EQ(clsFlussoBonifici::FormatDataCBI(Variant(D("2024-03-15"))), "150324");
    // Half a cent is rounded away from zero and the sign is kept: -0.005 is -0.5 cents and gives
    // -1, while -0.0049 is -0.49 cents and gives 0. By the same rule 1,500.505 becomes 150,051
    // cents; rounding to the even digit would give 150,050.
    EXPECT_EQ(clsFlussoBonifici::Centesimi(Variant(C("-0.005"))), -1);
    EXPECT_EQ(clsFlussoBonifici::Centesimi(Variant(C("-0.0049"))), 0);
}

// An IBAN whose check digits or CIN fail, the due date's or its supplier's, refuses the
// file naming the due date, the supplier and the IBAN: it would decide the account the
// file names. Blanks and small letters are no fault.
TEST_P(FlussoCbi, IbanErratoRifiutato) {
    struct Caso {
        const char *nome, *iban, *bban, *ibanFornitore, *bbanFornitore;
        const char* motivo;   // "" when the file is written
    };
    // In the second case the check digits 64 agree with the wrong letter Y, so nothing but the
    // test of the CIN can find the mistake; the right form is IT60X. In the last case the
    // supplier's IBAN is a wrong one, yet the file is written: the due date has its own IBAN, and
    // the supplier's is then not used and not judged.
    const Caso casi[] = {
        {"cifre di controllo errate", "IT60", "X0542811101000000654321", "", "", "le cifre di controllo dell'IBAN sono errate"},
        {"CIN errato", "IT64", "Y0542811101000000123456", "", "", "il CIN dell'IBAN è errato"},
        {"del fornitore, cifre di controllo errate", "", "", "IT02", "L0300203280000400162854",
         "le cifre di controllo dell'IBAN sono errate"},
        {"italiano di 26 caratteri", "IT60", "X054281110100000012345", "", "", "le cifre di controllo dell'IBAN sono errate"},
        {"giusto", "IT60", "X0542811101000000123456", "IT02", "L0300203280000400162854", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        cn->Execute("DELETE FROM [Scadenziario]");
        cn->Execute("DELETE FROM [Distinte Bonifici Righe]");
        cn->Execute("UPDATE [Anagrafica Fornitori] SET [IBAN] = ?, [BBAN] = ? WHERE [Codice Cliente] = '000200'",
                    {Variant(QString::fromLatin1(c.ibanFornitore)), Variant(QString::fromLatin1(c.bbanFornitore))});
        scadenza(77, "-100", 1);
        cn->Execute("UPDATE [Scadenziario] SET [IBAN] = ?, [BBAN] = ? WHERE [Numero Progressivo] = 77",
                    {Variant(QString::fromLatin1(c.iban)), Variant(QString::fromLatin1(c.bban))});
        // Every case starts with nothing at the path, so what is found there afterwards comes from
        // this call.
        QFile::remove(file);
        const bool scritto = flusso.MakeFlussoBonifici(Variant("4"), file, QStringLiteral("15/03/2024"), QStringLiteral("X"));
        if (!*c.motivo) {
            EXPECT_TRUE(scritto) << flusso.Errore.toStdString();
            continue;
        }
        EXPECT_FALSE(scritto);
        EXPECT_FALSE(QFile::exists(file));
        // Joining all four parts gives the IBAN at fault because each refused case fills one pair,
        // the due date's or the supplier's, and leaves the other empty. The case that fills both
        // has already left the loop body.
        const QString iban = QString::fromLatin1(c.iban) + c.bban + c.ibanFornitore + c.bbanFornitore;
        EXPECT_EQ(flusso.Errore, QStringLiteral("L'IBAN '%1' della scadenza n. 77 del 30/04/2024 (fornitore 000200 "
                                                "Fornitura Àlfa di Bianchi Giovanni e figli s.n.c., riga 1 della "
                                                "distinta) non è valido: %2. Correggerlo: impossibile generare il flusso.")
                                     .arg(iban, QString::fromUtf8(c.motivo)));
    }
}

// What refuses the file leaves nothing at the path.
TEST_P(FlussoCbi, Rifiuti) {
    // One case is one fault put into otherwise good data. The text in errore is a part of the
    // message, not all of it; where a message must name the subject or end in a given way, the
    // case gives it in full.
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        const char* errore;
        // Cases that leave this out use a plain name for the support. The one that tests the name
        // itself gives its own.
        QString supporto = QStringLiteral("X");
    };
    const Caso casi[] = {
        {"importo positivo",
         [this] {
             // The first row is good, so the message has to find and name the second; a check that
             // stopped at the list as a whole would not.
             scadenza(1, "-100", 1);
             scadenza(2, "20", 2);
         },
         "La riga 2 della distinta ha un importo non negativo"},
        {"carattere fuori dalla codifica",
         [this] {
             // The supplier's name is in the fifth record counting from 1: PC, 10, 17, 20, then
             // 30. The address, in record 40, is accordingly reported as record 6.
             scadenza(1, "-100", 1);
             cn->Execute("UPDATE [Anagrafica Fornitori] SET [Ragione Sociale] = ?", {Variant(QStringLiteral("Łukasz"))});
         },
         "del campo ragione sociale fornitore del record 5"},
        {"banca senza SIA", [this] { cn->Execute("UPDATE [Banche Azienda] SET [Codice SIA] = ''"); }, "Manca il Codice SIA"},
        // A control character would split or shift the bank's record.
        {"a capo nel nome del fornitore",
         [this] {
             // The name holds both CR and LF. The message names the first refused character, CR,
             // but shows the whole name with the two characters spelled out as codes, so that it
             // stays on one line.
             scadenza(1, "-100", 1);
             cn->Execute("UPDATE [Anagrafica Fornitori] SET [Ragione Sociale] = ?", {Variant(QStringLiteral("ABC\r\nSPA"))});
         },
         "Il carattere CR (U+000D) del campo ragione sociale fornitore del record 5 non è ammesso nel file (fornitore "
         "000200 ABC[U+000D][U+000A]SPA, riga 1 della distinta)."},
        // The name in the message shown as a line can show it; an invisible character by its code.
        {"tabulazione nel nome del fornitore",
         [this] {
             scadenza(1, "-100", 1);
             cn->Execute("UPDATE [Anagrafica Fornitori] SET [Ragione Sociale] = ?", {Variant(QStringLiteral("Rossi\tSpA"))});
         },
         "Il carattere TAB (U+0009) del campo ragione sociale fornitore del record 5 non è ammesso nel file (fornitore "
         "000200 Rossi[U+0009]SpA, riga 1 della distinta)."},
        {"separatore di riga nel nome del fornitore",
         [this] {
             scadenza(1, "-100", 1);
             cn->Execute("UPDATE [Anagrafica Fornitori] SET [Ragione Sociale] = ?", {Variant(QStringLiteral("Rossi\u2028SpA"))});
         },
         "Il carattere separatore di riga (U+2028) del campo ragione sociale fornitore del record 5 non è ammesso nel file (fornitore 000200 "
         "Rossi[U+2028]SpA, riga 1 della distinta)."},
        {"separatore di paragrafo nella seconda riga del nome",
         [this] {
             // The two name lines are joined in the file but judged as two fields: the message
             // names 'ragione sociale 2' as the one at fault, and the supplier is shown by the
             // first line alone.
             scadenza(1, "-100", 1);
             cn->Execute("UPDATE [Anagrafica Fornitori] SET [Ragione Sociale] = 'Rossi SpA', [Ragione Sociale 2] = ?",
                         {Variant(QStringLiteral("Sede\u2029Nord"))});
         },
         "Il carattere separatore di paragrafo (U+2029) del campo ragione sociale 2 fornitore del record 5 non è ammesso nel file (fornitore "
         "000200 Rossi SpA, riga 1 della distinta)."},
        {"partita IVA dell'azienda di 10 cifre",
         [this] {
             scadenza(1, "-100", 1);
             cn->Execute("UPDATE [Tabella Azienda] SET [Partita Iva] = '0123456789'");
         },
         "Il campo partita IVA dell'azienda vale '0123456789' ma una partita IVA italiana è di 11 cifre: impossibile "
         "generare il flusso."},
        {"partita IVA dell'azienda con la cifra di controllo errata",
         [this] {
             scadenza(1, "-100", 1);
             // For 0123456789 the digits in odd places add up to 20 and the doubled ones in even
             // places to 23, in all 43, so the check digit is 7. The number ending in 0 has the
             // right length and fails on that digit alone.
             cn->Execute("UPDATE [Tabella Azienda] SET [Partita Iva] = '01234567890'");
         },
         "Il campo partita IVA dell'azienda vale '01234567890' ma la cifra di controllo della partita IVA è errata: "
         "impossibile generare il flusso."},
        {"tabulazione nel nome del supporto", [this] { scadenza(1, "-100", 1); },
         "Il carattere TAB (U+0009) del campo nome supporto del record 1 non è ammesso nel file (distinta 4).",
         QStringLiteral("DIST\tBONIFICI")},
        {"a capo nella ragione sociale dell'azienda",
         [this] {
             scadenza(1, "-100", 1);
             cn->Execute("UPDATE [Tabella Azienda] SET [Ragione Sociale] = ?", {Variant(QStringLiteral("Rossi\nSpA"))});
         },
         "Il carattere LF (U+000A) del campo ragione sociale azienda del record 4 non è ammesso nel file (azienda)."},
        // A tax code cut to its field would be another person's.
        {"codice fiscale del fornitore di 17 caratteri",
         [this] {
             scadenza(1, "-100", 1);
             cn->Execute("UPDATE [Anagrafica Fornitori] SET [Codice Fiscale] = 'RSSMRA80A01F205XY'");
         },
         "Il codice fiscale \"RSSMRA80A01F205XY\" supera le 16 posizioni del campo (fornitore 000200 Fornitura Àlfa di "
         "Bianchi Giovanni e figli s.n.c., riga 1 della distinta): impossibile generare il flusso."},
        // Every tax code by the rule of every file: the company's numeric one (it has no
        // VAT number), a person's by its shape and check character.
        {"codice fiscale numerico dell'azienda di 10 cifre",
         [this] {
             // The company's VAT number is empty in the fixture, so its tax code is the one
             // written and the one judged. With ten digits it has neither of the two lengths
             // allowed.
             scadenza(1, "-100", 1);
             cn->Execute("UPDATE [Tabella Azienda] SET [Codice Fiscale] = '1234567890'");
         },
         "Il campo codice fiscale dell'azienda vale '1234567890' ma un codice fiscale è di 11 cifre o di 16 caratteri: "
         "impossibile generare il flusso."},
        {"codice fiscale numerico dell'azienda con la cifra di controllo errata",
         [this] {
             scadenza(1, "-100", 1);
             cn->Execute("UPDATE [Tabella Azienda] SET [Codice Fiscale] = '01234567898'");
         },
         "Il campo codice fiscale dell'azienda vale '01234567898' ma la cifra di controllo del codice fiscale numerico è "
         "errata: impossibile generare il flusso."},
        {"codice fiscale del fornitore con il carattere di controllo errato",
         [this] {
             // For RSSMRA80A01H501 the values of the characters add up to 98, and 98 mod 26 = 20,
             // the letter U. The code ending in X has the right shape and length and fails on its
             // last letter.
             scadenza(1, "-100", 1);
             cn->Execute("UPDATE [Anagrafica Fornitori] SET [Codice Fiscale] = 'RSSMRA80A01H501X'");
         },
         "Il campo codice fiscale fornitore vale 'RSSMRA80A01H501X' ma il carattere di controllo (l'ultimo) del codice "
         "fiscale è errato (fornitore 000200 Fornitura Àlfa di Bianchi Giovanni e figli s.n.c., riga 1 della distinta): "
         "impossibile generare il flusso."},
        {"TAB nel codice fiscale del fornitore",
         [this] {
             scadenza(1, "-100", 1);
             cn->Execute("UPDATE [Anagrafica Fornitori] SET [Codice Fiscale] = ?",
                         {Variant(QStringLiteral("01234567897\t"))});
         },
         "Il campo codice fiscale fornitore vale '01234567897[U+0009]' ma contiene il carattere TAB (U+0009), che un "
         "codice fiscale non può contenere"},
        // A TAB after a code of 16 characters is named, not taken for a code too long.
        {"TAB dopo un codice fiscale del fornitore di 16 caratteri",
         [this] {
             scadenza(1, "-100", 1);
             cn->Execute("UPDATE [Anagrafica Fornitori] SET [Codice Fiscale] = ?",
                         {Variant(QStringLiteral("RSSMRA80A01F205X\t"))});
         },
         "Il campo codice fiscale fornitore vale 'RSSMRA80A01F205X[U+0009]' ma contiene il carattere TAB (U+0009), che "
         "un codice fiscale non può contenere (fornitore 000200 Fornitura Àlfa di Bianchi Giovanni e figli s.n.c., riga "
         "1 della distinta): impossibile generare il flusso."},
        {"TAB dopo il codice fiscale di 16 caratteri dell'azienda senza partita IVA",
         [this] {
             scadenza(1, "-100", 1);
             cn->Execute("UPDATE [Tabella Azienda] SET [Partita Iva] = '', [Codice Fiscale] = ?",
                         {Variant(QStringLiteral("RSSMRA80A01F205X\t"))});
         },
         "Il campo codice fiscale dell'azienda vale 'RSSMRA80A01F205X[U+0009]' ma contiene il carattere TAB (U+0009), "
         "che un codice fiscale non può contenere: impossibile generare il flusso."},
        {"TAB dopo la partita IVA dell'azienda",
         [this] {
             scadenza(1, "-100", 1);
             cn->Execute("UPDATE [Tabella Azienda] SET [Partita Iva] = ?", {Variant(QStringLiteral("01234567897\t"))});
         },
         "Il campo partita IVA dell'azienda vale '01234567897[U+0009]' ma contiene il carattere TAB (U+0009), che non è "
         "una cifra: una partita IVA italiana è di 11 cifre: impossibile generare il flusso."},
        {"trattino morbido nel nome del fornitore",
         [this] {
             // The soft hyphen has a byte in Windows-1252, so the conversion alone would let it
             // through. It is refused because it cannot be seen.
             scadenza(1, "-100", 1);
             cn->Execute("UPDATE [Anagrafica Fornitori] SET [Ragione Sociale] = ?", {Variant(QStringLiteral("Rossi\u00ADSpA"))});
         },
         "Il carattere invisibile U+00AD del campo ragione sociale fornitore del record 5 non è ammesso nel file"},
        // A TAB or a line break at a text's end is judged as every writer judges it: named,
        // never trimmed away in silence.
        {"tabulazione in fondo al nome del fornitore",
         [this] {
             scadenza(1, "-100", 1);
             cn->Execute("UPDATE [Anagrafica Fornitori] SET [Ragione Sociale] = ?", {Variant(QStringLiteral("Rossi SpA\t"))});
         },
         "Il carattere TAB (U+0009) del campo ragione sociale fornitore del record 5 non è ammesso nel file (fornitore "
         "000200 Rossi SpA[U+0009], riga 1 della distinta)."},
        {"a capo in fondo alla ragione sociale dell'azienda",
         [this] {
             scadenza(1, "-100", 1);
             cn->Execute("UPDATE [Tabella Azienda] SET [Ragione Sociale] = ?", {Variant(QStringLiteral("Rossi SpA\n"))});
         },
         "Il carattere LF (U+000A) del campo ragione sociale azienda del record 4 non è ammesso nel file (azienda)."},
        {"tabulazione in fondo all'indirizzo dell'azienda",
         [this] {
             scadenza(1, "-100", 1);
             cn->Execute("UPDATE [Tabella Azienda] SET [Indirizzo] = ?", {Variant(QStringLiteral("Via Roma 1\t"))});
         },
         "Il carattere TAB (U+0009) del campo indirizzo azienda del record 4 non è ammesso nel file (azienda)."},
        {"carattere DEL nell'indirizzo del fornitore", [this] {
             // DEL is below U+0080 and would fit in one byte, but it is a control character and is
             // refused like CR and TAB.
             scadenza(1, "-100", 1);
             cn->Execute("UPDATE [Anagrafica Fornitori] SET [Indirizzo] = ?", {Variant(QStringLiteral("Via\x7f Roma"))});
         },
         "Il carattere di controllo U+007F del campo indirizzo fornitore del record 6"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The case's rows and changes are undone at the end of the loop body, so the next one
        // finds list 4 without rows and can store due date 1 again.
        cn->BeginTrans();
        c.prepara();
        EXPECT_FALSE(flusso.MakeFlussoBonifici(Variant(4), file, QStringLiteral("15/03/2024"), c.supporto));
        EXPECT_TRUE(flusso.Errore.contains(QString::fromUtf8(c.errore))) << flusso.Errore.toStdString();
        EXPECT_FALSE(QFile::exists(file));
        // Hidden files are listed too, so a temporary file left beside the target fails the test
        // even if its name begins with a dot.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        cn->RollbackTrans();
    }
}

// Every value a stored number can hold, as the supplier's and the company's tax code:
// a number cleaned gives the flow of the clean number, a value of blanks what the empty
// one gives, a character no number holds refuses the flow naming it as stored.
TEST_P(FlussoCbi, OgniNumeroMemorizzatoUnGiudizio) {
    // All that a run leaves to be seen: the result, the message and the records. The defaulted
    // comparison covers the three together, so two runs are equal when not one byte of the file
    // and not one letter of the message differs.
    struct Esito {
        bool scritto = false;
        QString errore;
        QList<QByteArray> righe;
        bool operator==(const Esito&) const = default;
    };
    // Runs the flow once with valore as the tax code of the given table and undoes all changes in
    // the database. The old file is removed first: after a refusal righe() would otherwise return
    // the records of the run before.
    const auto genera = [&](const char* tabella, const QString& valore) {
        cn->BeginTrans();
        scadenza(1, "-100", 1);
        // The name of the table is put into the text because a parameter can stand for a value but
        // not for a table; the value itself is bound, so that control characters and quotes reach
        // the column unchanged.
        cn->Execute(QStringLiteral("UPDATE [%1] SET [Codice Fiscale] = ?").arg(QLatin1String(tabella)), {Variant(valore)});
        QFile::remove(file);
        Esito e;
        e.scritto = flusso.MakeFlussoBonifici(Variant(4), file, QStringLiteral("15/03/2024"), QStringLiteral("X"));
        e.errore = flusso.Errore;
        e.righe = righe();
        cn->RollbackTrans();
        return e;
    };
    // Two kinds of number go through the same cases: the supplier's with eleven digits and the
    // company's with sixteen letters and digits.
    for (const auto& [tabella, pulito] : {std::pair{"Anagrafica Fornitori", "01234567897"},
                                         std::pair{"Tabella Azienda", "RSSMRA80A01F205X"}}) {
        SCOPED_TRACE(tabella);
        // The two runs the others are measured against: the number as it should be and no number
        // at all.
        const Esito chiaro = genera(tabella, QString::fromLatin1(pulito)), vuoto = genera(tabella, QString());
        // If the clean number itself were refused, equal outcomes would mean two equal refusals,
        // and the cases below would prove nothing.
        ASSERT_TRUE(chiaro.scritto) << chiaro.errore.toStdString();
        for (const test::NumeroMemorizzato& n : test::NumeriMemorizzati()) {
            SCOPED_TRACE(n.caso);
            const Esito e = genera(tabella, n.memorizzato(QString::fromLatin1(pulito)));
            // The function passed in is for the values that must be refused: no file, and the
            // message names the character that no number may hold.
            test::Giudica(n, QString::fromLatin1(pulito), e, chiaro, vuoto, [&](const QString& carattere) {
                EXPECT_FALSE(e.scritto);
                EXPECT_TRUE(e.errore.contains(carattere)) << e.errore.toStdString();
                EXPECT_TRUE(e.righe.isEmpty());
            });
        }
    }
}

// A list long enough to be sent to the file in several blocks: a refused character
// in a late row still leaves nothing in the folder, not even the temporary file.
TEST_P(FlussoCbi, ListaLungaRifiutataNonLasciaNulla) {
    cn->BeginTrans();
    // All rows are stored in one transaction, so the 120 due dates and 120 list rows need one
    // commit.
    for (int n = 1; n <= 120; ++n) scadenza(n, "-10", n);
    cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [Codice Fiscale]) "
                "VALUES ('000300', ?, '01234567897')",
                {Variant(QStringLiteral("Łukasz"))});
    cn->Execute("UPDATE [Scadenziario] SET [Codice Cliente] = '000300' WHERE [Numero Progressivo] = 118");
    cn->CommitTrans();
    EXPECT_FALSE(flusso.MakeFlussoBonifici(Variant(4), file, QStringLiteral("15/03/2024"), QStringLiteral("X")));
    // The head is one record, the 117 transfers before the faulty one take 117 × 7 = 819, and the
    // supplier's name is the fourth record of its transfer: 1 + 819 + 4 = 824.
    EXPECT_TRUE(flusso.Errore.contains(QStringLiteral("del record %1").arg(1 + 117 * 7 + 4))) << flusso.Errore.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    // The same list without it: one file, every record in place.
    cn->Execute("UPDATE [Scadenziario] SET [Codice Cliente] = '000200' WHERE [Numero Progressivo] = 118");
    ASSERT_TRUE(flusso.MakeFlussoBonifici(Variant(4), file, QStringLiteral("15/03/2024"), QStringLiteral("X")))
        << flusso.Errore.toStdString();
    const QList<QByteArray> r = righe();
    // Seven records for each of the 120 transfers plus head and tail make 842, the number the tail
    // must repeat in its seven digits.
    ASSERT_EQ(r.size(), 7 * 120 + 2);
    for (const QByteArray& l : r) ASSERT_EQ(l.size(), 120);
    EXPECT_EQ(r.last().mid(82, 7), "0000842");
    // 120 transfers of 10.00 each are 1,200.00, that is 120,000 cents.
    EXPECT_EQ(r.last().mid(67, 15), "000000000120000");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"flusso.txt"});
}

// ---- SEPA ----

class FlussoSepa : public FlussoCbi {
protected:
    // A fixed moment is passed to the flow instead of the clock, since the identifiers and the
    // creation time in the document are made from it and could not be compared otherwise.
    const QDateTime adesso{QDate(2024, 3, 5), QTime(9, 7, 3)};
    QStringList errori;

    void SetUp() override {
        FlussoCbi::SetUp();
        // The skip check is repeated because the return in FlussoCbi::SetUp leaves that function
        // alone and control comes back here.
        if (IsSkipped() || HasFatalFailure()) return;
        file = dir.filePath(QStringLiteral("flusso.xml"));
        // Here the company has a VAT number from the start, unlike in the CBI tests, so the
        // document identifies it by that number unless a test marks it as a natural person.
        cn->Execute("UPDATE [Tabella Azienda] SET [Partita Iva] = '01234567897', [Cap] = '20121'");
        cn->Execute("UPDATE [Banche Azienda] SET [CodiceCUC] = '1234567X', [IBAN] = 'IT60', "
                    "[BBAN] = 'X0542811101000000123456', [Codice BIC] = 'BCITITMM'");
        // The table's own codes differ from the ISO ones, so the country has to be looked up here
        // and not read from the key. A supplier with 'ZF' counts as foreign and needs a BIC.
        cn->Execute("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Codice ISO]) "
                    "VALUES ('ZI', 'Italia di prova', 'IT'), ('ZF', 'Francia di prova', 'FR')");
        cn->Execute("UPDATE [Tabella Azienda] SET [Codice Nazione] = 'ZI'");
    }
    // A row of the list: number, amount, series, currency, supplier's country.
    void riga(int n, const char* importo, int progressivo, const char* serie = "", const char* valuta = "") {
        // No IBAN, account or due date is stored, so the supplier's IBAN is the one used, and
        // messages name the due date by its number without a date. The row's progressive number is
        // chosen apart from n and ends up in the identifiers of the transfer.
        cn->Execute("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Tipo di Effetto], [Codice Cliente], "
                    "[Importo Scadenza], [Importo Pagato], [Numero Documento], [Serie], [Data Documento], [Codice valuta], "
                    "[Codice Banca], [Codice Agenzia], [Flag Unificata]) VALUES (?, 'FO', 'BO', '000200', ?, 0, 12, ?, "
                    "'2024-03-15', ?, 'X1', 'Y1', 0)",
                    {Variant(n), Variant(C(importo)), Variant(serie), Variant(valuta)});
        distinte.SalvaRecordRighe(Variant(4), Variant(progressivo), Variant(n), Variant("BO"), Variant("PC1"), 1);
    }
    bool sepa(const char* esecuzione = "20/03/2024") {
        // The member errori receives the numbered lines of this call. Tests read it right after
        // the call, together with the file.
        return flusso.MakeFlussoBonificiSEPA(Variant(4), file, QString::fromLatin1(esecuzione), adesso, errori);
    }
    // The file as written.
    QByteArray documento() {
        QFile f(file);
        // With no file the result is an empty array, from which testi() gets an empty list.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString schema() {
        // An empty text means that the document conforms to the official schema; otherwise the
        // text describes the errors.
        return ErroriSchemaXml(documento(),
                               QStringLiteral(RAVO_FORMATS_DIR "/cbi/CBIPaymentRequest.00.04.01.xsd"));
    }
    QStringList testi(const char* elemento) {
        // Gives the text of every element with this local name, in document order, whatever its
        // namespace prefix. The text of child elements is joined to it, and since the reader then
        // stands at the end of the element, an element of the same name nested inside is not
        // listed again.
        QXmlStreamReader x(documento());
        QStringList r;
        while (!x.atEnd())
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String(elemento))
                r << x.readElementText(QXmlStreamReader::IncludeChildElements);
        return r;
    }
};

TEST_P(FlussoSepa, DocumentoValido) {
    cn->Execute("UPDATE [Anagrafica Fornitori] SET [IBAN] = 'IT68', [BBAN] = 'D0300203280000400162854', "
                "[Codice Nazione] = 'ZI'");
    cn->Execute("INSERT INTO [PA Contratti] ([Codice], [CUP], [CIG]) VALUES ('K1', 'J11B0000', 'Z1234')");
    // The rows have the numbers 3 and 5 in the list, not 1 and 2, so the identifiers show whether
    // they follow the stored number or a plain count.
    riga(10, "-1234.50", 3, "A");
    riga(11, "-10", 5);
    cn->Execute("UPDATE [Scadenziario] SET [PA codice contratto 1] = 'K1' WHERE [Numero Progressivo] = 11");
    ASSERT_TRUE(sepa()) << errori.join('\n').toStdString();
    EXPECT_TRUE(errori.isEmpty());
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(schema(), QString());
    // The check is not idle: the earlier version's plain date fails it.
    QByteArray vecchio = documento();
    // If the text to replace were not in the document, nothing would change and the next check
    // would fail. So this also proves that the date is written inside its Dt element.
    vecchio.replace("<ReqdExctnDt><Dt>2024-03-20</Dt></ReqdExctnDt>", "<ReqdExctnDt>2024-03-20</ReqdExctnDt>");
    EXPECT_NE(ErroriSchemaXml(vecchio, QStringLiteral(RAVO_FORMATS_DIR "/cbi/CBIPaymentRequest.00.04.01.xsd")), QString());
    // The identifier is day, month and year 05032024, the time 090703 and the number of the list,
    // 4.
    EXPECT_EQ(testi("MsgId"), QStringList{"050320240907034"});
    EXPECT_EQ(testi("PmtInfId"), QStringList{"050320240907034"});
    EXPECT_EQ(testi("CreDtTm"), QStringList{"2024-03-05T09:07:03"});
    EXPECT_EQ(testi("NbOfTxs"), QStringList{"2"});
    EXPECT_EQ(testi("CtrlSum"), QStringList{"1244.50"});
    EXPECT_EQ(testi("InstdAmt"), (QStringList{"1234.50", "10.00"}));
    EXPECT_EQ(testi("InstrId"), (QStringList{"3", "5"}));
    // The message's identifier, a hyphen and the row's number in five digits. InstrId has the same
    // number without zeros.
    EXPECT_EQ(testi("EndToEndId"), (QStringList{"050320240907034-00003", "050320240907034-00005"}));
    EXPECT_EQ(testi("Dt"), QStringList{"2024-03-20"});
    // The series follows the number after a slash, and without a series the slash is left out too.
    // The codes CUP and CIG come from the contract named in the due date and are added to that
    // row's text alone.
    EXPECT_EQ(testi("Ustrd"),
              (QStringList{"Fattura n. 12/A del 15/03/2024", "Fattura n. 12 del 15/03/2024 - CUP: J11B0000 - CIG: Z1234"}));
    // First the account to be charged, then one beneficiary for each transfer. Both rows have the
    // same supplier, so its IBAN comes twice.
    EXPECT_EQ(testi("IBAN"), (QStringList{"IT60X0542811101000000123456", "IT68D0300203280000400162854",
                                          "IT68D0300203280000400162854"}));
    // An Italian supplier's bank without BIC: no creditor agent.
    EXPECT_TRUE(testi("CdtrAgt").isEmpty());
}

// Names and addresses go into the file as they are, without the blanks of a fixed
// width: neither the company's, padded to their width, nor a supplier's cut where a
// blank falls at the end of the room its element has.
TEST_P(FlussoSepa, NomiEIndirizziSenzaBlanchi) {
    const QString lungo =
        QStringLiteral("Cooperativa Agricola dei Produttori Ortofrutticoli della Bassa Padana e Colline Riunite");
    ASSERT_EQ(lungo[69], u' ');   // the supplier's name is cut at 70 just after a blank
    // The address has blanks at both ends, which must not reach the file. The postal code has four
    // digits and is expected as stored: this flow neither fills nor refuses it.
    cn->Execute("UPDATE [Tabella Azienda] SET [Ragione Sociale] = 'Rossi Ufficio S.r.l.', [Indirizzo] = ' Via Roma 1 ', "
                "[Citta] = 'Milano', [Cap] = '2012'");
    cn->Execute("UPDATE [Anagrafica Fornitori] SET [Ragione Sociale] = ?, [Indirizzo] = 'Corso Italia 10  ', "
                "[Cap] = '20100 ', [IBAN] = 'IT68', [BBAN] = 'D0300203280000400162854', [Codice Nazione] = 'ZI'",
                {Variant(lungo)});
    riga(10, "-100", 1);
    ASSERT_TRUE(sepa()) << errori.join('\n').toStdString();
    EXPECT_EQ(schema(), QString());
    // The supplier's name is cut to 70 characters, the last of which is a blank, and that blank is
    // dropped, so 69 are written. The warning further down still speaks of 70, the room of the
    // element, and gives the 87 - 70 = 17 characters beyond it as the part left out.
    const struct {
        const char* elemento;
        QStringList attesi;   // the company as initiator and as debtor, then the supplier
    } casi[] = {
        {"Nm", {"Rossi Ufficio S.r.l.", "Rossi Ufficio S.r.l.", lungo.left(69)}},
        {"StrtNm", {"Via Roma 1", "Corso Italia 10"}},
        {"PstCd", {"2012", "20100"}},
        {"TwnNm", {"Milano", "Località molto lunga di nome"}},
    };
    for (const auto& c : casi) EXPECT_EQ(testi(c.elemento), c.attesi) << c.elemento;
    // A blank next to a tag is the trace of a padded or badly cut text, so this covers the
    // elements the table above does not list.
    for (const QByteArray& blanchi : {QByteArray(" <"), QByteArray("> ")})
        EXPECT_FALSE(documento().contains(blanchi)) << blanchi.constData();
    // The name longer than its element: cut as the file's rule says, and told.
    EXPECT_EQ(flusso.Avvisi, QStringList{"fornitore 000200 " + lungo +
                                         QStringLiteral(": il campo 'ragione sociale fornitore' ha 87 caratteri: nel file "
                                                        "ne sono scritti 70, la parte esclusa è 'e Colline Riunite'")});
}

// The company's VAT number pasted with blanks (a no-break space among them): checked
// and written as its digits, the document valid.
TEST_P(FlussoSepa, PartitaIvaSenzaSpazi) {
    cn->Execute("UPDATE [Tabella Azienda] SET [Partita Iva] = ?", {Variant(QString::fromUtf16(u"012 345\u00A067897"))});
    cn->Execute("UPDATE [Anagrafica Fornitori] SET [IBAN] = 'IT68', [BBAN] = 'D0300203280000400162854', "
                "[Codice Nazione] = 'ZI'");
    riga(10, "-100", 1);
    ASSERT_TRUE(sepa()) << errori.join('\n').toStdString();
    EXPECT_EQ(schema(), QString());
    // The bytes C2 A0 are the no-break space in UTF-8, the encoding of the document.
    EXPECT_FALSE(documento().contains("\xC2\xA0"));
    // The text of the outer Id element is the joined text of its children: the number, then the
    // issuer ADE.
    EXPECT_TRUE(testi("Id").contains("01234567897ADE")) << testi("Id").join('|').toStdString();
}

// Every value a stored number can hold, as the company's VAT number: judged as by the
// CBI flow and every tax file.
TEST_P(FlussoSepa, OgniNumeroMemorizzatoUnGiudizio) {
    cn->Execute("UPDATE [Anagrafica Fornitori] SET [IBAN] = 'IT68', [BBAN] = 'D0300203280000400162854', "
                "[Codice Nazione] = 'ZI'");
    struct Esito {
        bool scritto = false;
        QStringList errori;
        QByteArray documento;
        bool operator==(const Esito&) const = default;
    };
    // One run with valore as the VAT number, its database changes undone afterwards. Both the file
    // and the list of errors are cleared first, so the outcome holds nothing of the run before.
    const auto genera = [&](const QString& valore) {
        cn->BeginTrans();
        riga(10, "-100", 1);
        cn->Execute("UPDATE [Tabella Azienda] SET [Partita Iva] = ?", {Variant(valore)});
        QFile::remove(file);
        errori.clear();
        Esito e;
        e.scritto = sepa();
        e.errori = errori;
        e.documento = documento();
        cn->RollbackTrans();
        return e;
    };
    const QString pulito = QStringLiteral("01234567897");
    const Esito chiaro = genera(pulito), vuoto = genera(QString());
    ASSERT_TRUE(chiaro.scritto) << chiaro.errori.join('\n').toStdString();
    // The schema is checked here for the clean number; a document that is judged equal to this one
    // needs no check of its own.
    EXPECT_EQ(ErroriSchemaXml(chiaro.documento, QStringLiteral(RAVO_FORMATS_DIR "/cbi/CBIPaymentRequest.00.04.01.xsd")), "");
    for (const test::NumeroMemorizzato& n : test::NumeriMemorizzati()) {
        SCOPED_TRACE(n.caso);
        const Esito e = genera(n.memorizzato(pulito));
        test::Giudica(n, pulito, e, chiaro, vuoto, [&](const QString& carattere) {
            EXPECT_FALSE(e.scritto);
            EXPECT_TRUE(e.errori.join('\n').contains(carattere)) << e.errori.join('\n').toStdString();
            EXPECT_TRUE(e.documento.isEmpty());
        });
    }
}

// Unlike the CBI flow, which gives one message, this one collects its faults and numbers them, so
// a case can expect several lines. Their number and order are checked as well.
TEST_P(FlussoSepa, ErroriNessunFile) {
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        const char* esecuzione;
        QStringList attese;   // the start of each line
    };
    const Caso casi[] = {
        {"importo positivo e valuta",
         [this] {
             // The supplier is given a good IBAN and country so that the two lines expected are
             // those of the row itself: its positive amount and its currency.
             cn->Execute("UPDATE [Anagrafica Fornitori] SET [IBAN] = 'IT68', [BBAN] = 'D0300203280000400162854', "
                         "[Codice Nazione] = 'ZI'");
             riga(10, "20", 1, "", "USD");
         },
         "20/03/2024",
         {"1) Campo errato: ImportoScadenza zero o negativo", "2) Campo errato: Codice Valuta"}},
        {"fornitore estero senza BIC e senza IBAN",
         [this] {
             // Three faults at once: a foreign supplier whose bank has no BIC, no IBAN in the
             // registry, and a blank date of execution. The date belongs to the whole list and is
             // reported before the row's faults.
             cn->Execute("UPDATE [Anagrafica Fornitori] SET [Codice Nazione] = 'ZF'");
             riga(10, "-100", 1);
         },
         "__/__/____",
         {"1) Campo obbligatorio non valorizzato: Data Esecuzione Bonifico",
          "2) Campo obbligatorio non valorizzato: Codice BIC obbligatorio per i bonifici esteri (verificare di aver "
          "inserito il codice BIC Agenzia per la banca X1/Y1",
          "3) Campo obbligatorio non valorizzato: IBAN beneficiario"}},
        {"azienda senza nome e senza CUC",
         [this] {
             // The one empty name gives two lines, as sender and as ordering company, with the
             // bank's CUC reported between them.
             cn->Execute("UPDATE [Tabella Azienda] SET [Ragione Sociale] = ''");
             cn->Execute("UPDATE [Banche Azienda] SET [CodiceCUC] = NULL");
             cn->Execute("UPDATE [Anagrafica Fornitori] SET [IBAN] = 'IT68', [BBAN] = 'D0300203280000400162854', "
                         "[Codice Nazione] = 'ZI'");
             riga(10, "-100", 1);
         },
         "20/03/2024",
         {"1) Campo obbligatorio non valorizzato: NomeMittente", "2) Campo obbligatorio non valorizzato: Codice Univoco",
          "3) Campo obbligatorio non valorizzato: NomeAziendaOrdinante"}},
        // The company's VAT number goes to the tax authority through the bank: the whole
        // number is checked, not the 11 characters the field keeps.
        {"partita IVA dell'azienda di 12 cifre",
         [this] {
             // The first eleven digits, 01234567897, are a right number. Had the value been cut
             // before the check, it would have passed.
             cn->Execute("UPDATE [Tabella Azienda] SET [Partita Iva] = '012345678970'");
             cn->Execute("UPDATE [Anagrafica Fornitori] SET [IBAN] = 'IT68', [BBAN] = 'D0300203280000400162854', "
                         "[Codice Nazione] = 'ZI'");
             riga(10, "-100", 1);
         },
         "20/03/2024",
         {"1) Campo errato: il campo partita IVA dell'azienda vale '012345678970' ma una partita IVA italiana è di 11 "
          "cifre"}},
        // A mistyped IBAN would pay another account: named with its supplier and due date.
        {"IBAN del fornitore con le cifre di controllo errate",
         [this] {
             cn->Execute("UPDATE [Anagrafica Fornitori] SET [IBAN] = 'IT02', [BBAN] = 'L0300203280000400162854', "
                         "[Codice Nazione] = 'ZI'");
             riga(10, "-100", 1);
             // riga() stores no due date. With one, the message adds it after the number,
             // "scadenza n. 10 del 30/04/2024"; the next case shows the form without it.
             cn->Execute("UPDATE [Scadenziario] SET [Data Scadenza] = '2024-04-30' WHERE [Numero Progressivo] = 10");
         },
         "20/03/2024",
         {"1) Campo errato: l'IBAN 'IT02L0300203280000400162854' del fornitore 000200 Fornitura Àlfa di Bianchi "
          "Giovanni e figli s.n.c. (scadenza n. 10 del 30/04/2024) non è valido: le cifre di controllo dell'IBAN sono "
          "errate"}},
        {"IBAN del fornitore con il CIN errato",
         [this] {
             // The check digits 64 fit the wrong letter Y, so the IBAN passes that test and is
             // refused on its CIN.
             cn->Execute("UPDATE [Anagrafica Fornitori] SET [IBAN] = 'IT64', [BBAN] = 'Y0542811101000000123456', "
                         "[Codice Nazione] = 'ZI'");
             riga(10, "-100", 1);
         },
         "20/03/2024",
         {"1) Campo errato: l'IBAN 'IT64Y0542811101000000123456' del fornitore 000200 Fornitura Àlfa di Bianchi "
          "Giovanni e figli s.n.c. (scadenza n. 10) non è valido: il CIN dell'IBAN è errato"}},
        // Checked before the field cuts it, as every other field: the part cut is no less
        // a fault of the registry.
        {"CAP dell'azienda con un TAB in fondo",
         [this] {
             cn->Execute("UPDATE [Tabella Azienda] SET [Cap] = ?", {Variant(QStringLiteral("20100\t"))});
             cn->Execute("UPDATE [Anagrafica Fornitori] SET [IBAN] = 'IT68', [BBAN] = 'D0300203280000400162854', "
                         "[Codice Nazione] = 'ZI'");
             riga(10, "-100", 1);
         },
         "20/03/2024",
         {"1) Campo errato: il campo 'CAP azienda' dell'azienda "}},
        // Told once, by the number's own check.
        {"TAB in testa alla partita IVA dell'azienda",
         [this] {
             cn->Execute("UPDATE [Tabella Azienda] SET [Partita Iva] = ?", {Variant(QStringLiteral("\t01234567897"))});
             cn->Execute("UPDATE [Anagrafica Fornitori] SET [IBAN] = 'IT68', [BBAN] = 'D0300203280000400162854', "
                         "[Codice Nazione] = 'ZI'");
             riga(10, "-100", 1);
         },
         "20/03/2024",
         {"1) Campo errato: il campo partita IVA dell'azienda vale '[U+0009]01234567897' ma contiene il carattere TAB "
          "(U+0009)"}},
        // Past every check of ours, refused by the official schema: an IBAN typed with blanks.
        {"IBAN con spazi",
         [this] {
             // Without its blanks this is the right IBAN of the other cases, and the flow's own
             // check accepts it. The schema allows no blanks in the element, so the fault is found
             // on the finished document.
             cn->Execute("UPDATE [Anagrafica Fornitori] SET [IBAN] = 'IT68', [BBAN] = 'D030 0203 2800 0040 0162 854', "
                         "[Codice Nazione] = 'ZI'");
             riga(10, "-100", 1);
         },
         "20/03/2024",
         {"1) Documento non conforme allo schema CBIPaymentRequest.00.04.01: riga "}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        cn->BeginTrans();
        c.prepara();
        EXPECT_FALSE(sepa(c.esecuzione));
        EXPECT_FALSE(QFile::exists(file));
        // The list is not cleared between cases, so the exact count also shows that a call starts
        // from an empty one. The check is fatal because the loop below indexes both lists by the
        // same i.
        ASSERT_EQ(errori.size(), c.attese.size()) << errori.join('\n').toStdString();
        for (int i = 0; i < errori.size(); ++i) EXPECT_TRUE(errori[i].startsWith(c.attese[i])) << errori[i].toStdString();
        cn->RollbackTrans();
    }
    // The report: its three heading lines, then the lines as numbered.
    const QString r = clsFlussoBonifici::ReportErroriSEPA({"1) a", "2) b"}, adesso);
    const QStringList l = r.split(QStringLiteral("\r\n"));
    // Three heading lines and two errors make five; the split gives one piece more.
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(l[0], QString(129, u'-'));
    EXPECT_EQ(l[1], "05/03/24 09:07:03 - ERRORI RISCONTRATI IN FASE DI GENERAZIONE DELLA DISTINTA BONIFICI SEPA");
    EXPECT_EQ(l[3], "1) a");
    // A list without rows: no file.
    errori.clear();
    EXPECT_FALSE(sepa());
    EXPECT_FALSE(QFile::exists(file));
}

// A control character or one Windows-1252 lacks, in the supplier's name or address or
// in the company's data, refuses the file before the schema check, naming the field
// and the subject (the supplier by code and name, shown with the character's code):
// told once for the two rows that repeat it, and no file kept.
TEST_P(FlussoSepa, CaratteriRifiutati) {
    struct Caso {
        const char* nome;
        const char* colonna;   // of the supplier; "" the company's address
        QString valore;
        QString atteso;
    };
    // The name the fixture stores. The address cases leave it as it is and expect it whole, while
    // the name cases replace it and expect the new one with the refused character shown as a code.
    const QString nome = QStringLiteral("Fornitura Àlfa di Bianchi Giovanni e figli s.n.c.");
    const QString suNome = QStringLiteral("1) Campo errato: il campo 'ragione sociale fornitore' del fornitore 000200 ");
    const QString suVia = QStringLiteral("1) Campo errato: il campo 'indirizzo fornitore' del fornitore 000200 ") + nome;
    const QString fine = QStringLiteral(", che il file non ammette");
    const Caso casi[] = {
        {"CR nel nome", "Ragione Sociale", QStringLiteral("Rossi\rSpA"),
         suNome + QStringLiteral("Rossi[U+000D]SpA contiene il carattere CR (U+000D)") + fine},
        {"LF nel nome", "Ragione Sociale", QStringLiteral("Rossi\nSpA"),
         suNome + QStringLiteral("Rossi[U+000A]SpA contiene il carattere LF (U+000A)") + fine},
        {"TAB nel nome", "Ragione Sociale", QStringLiteral("Rossi\tSpA"),
         suNome + QStringLiteral("Rossi[U+0009]SpA contiene il carattere TAB (U+0009)") + fine},
        {"Ł nel nome", "Ragione Sociale", QStringLiteral("Łukasz Sp. z o.o."),
         suNome + QStringLiteral("Łukasz Sp. z o.o. contiene il carattere «Ł» (U+0141)") + fine},
        {"U+2028 nel nome", "Ragione Sociale", QStringLiteral("Rossi\u2028SpA"),
         suNome + QStringLiteral("Rossi[U+2028]SpA contiene il carattere separatore di riga (U+2028)") + fine},
        {"CR nell'indirizzo", "Indirizzo", QStringLiteral("Via\rRoma 1"), suVia + QStringLiteral(" contiene il carattere CR (U+000D)") + fine},
        {"LF nell'indirizzo", "Indirizzo", QStringLiteral("Via\nRoma 1"), suVia + QStringLiteral(" contiene il carattere LF (U+000A)") + fine},
        {"TAB nell'indirizzo", "Indirizzo", QStringLiteral("Via\tRoma 1"), suVia + QStringLiteral(" contiene il carattere TAB (U+0009)") + fine},
        {"Ł nell'indirizzo", "Indirizzo", QStringLiteral("ul. Łódzka 5"), suVia + QStringLiteral(" contiene il carattere «Ł» (U+0141)") + fine},
        {"U+2028 nell'indirizzo", "Indirizzo", QStringLiteral("Via\u2028Roma 1"),
         suVia + QStringLiteral(" contiene il carattere separatore di riga (U+2028)") + fine},
        // The soft hyphen is in the code page, yet seen as nothing.
        {"trattino morbido nel nome", "Ragione Sociale", QStringLiteral("Rossi\u00ADSpA"),
         suNome + QStringLiteral("Rossi[U+00AD]SpA contiene il carattere invisibile U+00AD") + fine},
        // At a text's end too: named, never trimmed away in silence.
        {"TAB in fondo al nome", "Ragione Sociale", QStringLiteral("Rossi SpA\t"),
         suNome + QStringLiteral("Rossi SpA[U+0009] contiene il carattere TAB (U+0009)") + fine},
        {"LF in fondo all'indirizzo", "Indirizzo", QStringLiteral("Via Roma 1\n"),
         suVia + QStringLiteral(" contiene il carattere LF (U+000A)") + fine},
        {"LF in fondo all'indirizzo dell'azienda", "", QStringLiteral("Via Roma 1\n"),
         QStringLiteral("1) Campo errato: il campo 'indirizzo azienda' dell'azienda Società € Rossi contiene il carattere "
                        "LF (U+000A)") + fine},
        {"TAB nell'indirizzo dell'azienda", "", QStringLiteral("Via\tRoma 1"),
         QStringLiteral("1) Campo errato: il campo 'indirizzo azienda' dell'azienda Società € Rossi contiene il carattere "
                        "TAB (U+0009)") + fine},
    };
    // Stored before the loop and outside its transactions, so it holds for every case and for the
    // good list at the end.
    cn->Execute("UPDATE [Anagrafica Fornitori] SET [IBAN] = 'IT68', [BBAN] = 'D0300203280000400162854', "
                "[Codice Nazione] = 'ZI'");
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        cn->BeginTrans();
        riga(10, "-100", 1);
        // A second row for the same supplier brings the same fault again. The exact comparison
        // with a list of one line shows that it is told once.
        riga(11, "-50", 2);
        if (*c.colonna)
            cn->Execute(QStringLiteral("UPDATE [Anagrafica Fornitori] SET [%1] = ?").arg(QLatin1String(c.colonna)),
                        {Variant(c.valore)});
        else
            cn->Execute("UPDATE [Tabella Azienda] SET [Indirizzo] = ?", {Variant(c.valore)});
        EXPECT_FALSE(sepa());
        EXPECT_EQ(errori, QStringList{c.atteso});
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        cn->RollbackTrans();
    }
    // The same list with plain names is written.
    cn->BeginTrans();
    riga(10, "-100", 1);
    ASSERT_TRUE(sepa()) << errori.join('\n').toStdString();
    // Undoing the rows does not touch the file, which is no part of the transaction and can still
    // be read on the next line.
    cn->RollbackTrans();
    EXPECT_EQ(testi("Nm").count(nome), 1);
}

// A company that is a natural person is named by its tax code, checked by the rule of
// every file: its check character, its length; a namesake's code is a right one.
TEST_P(FlussoSepa, CodiceFiscaleDellaPersonaFisica) {
    cn->Execute("UPDATE [Anagrafica Fornitori] SET [IBAN] = 'IT68', [BBAN] = 'D0300203280000400162854', "
                "[Codice Nazione] = 'ZI'");
    // With this mark the company is identified by its tax code, although the VAT number stored in
    // SetUp is still there.
    cn->Execute("UPDATE [Tabella Azienda Ravo] SET [IndPersonaFisica] = 1");
    const struct {
        const char* codice;
        const char* errore;   // "" when written
    } casi[] = {
        {"RSSMRA80A01H50MM", ""},
        {"RSSMRA80A01H501X", "1) Campo errato: il campo codice fiscale dell'azienda vale 'RSSMRA80A01H501X' ma il "
                             "carattere di controllo (l'ultimo) del codice fiscale è errato"},
        {"RSSMRA80A01H", "1) Campo errato: il campo codice fiscale dell'azienda vale 'RSSMRA80A01H' ma un codice "
                         "fiscale è di 11 cifre o di 16 caratteri"},
        // A TAB after the 16 characters is named, not taken for a code too long.
        {"RSSMRA80A01H50MM\t", "1) Campo errato: il campo codice fiscale dell'azienda vale 'RSSMRA80A01H50MM[U+0009]' "
                               "ma contiene il carattere TAB (U+0009), che un codice fiscale non può contenere"},
        {"RSSMRA80A01H50MM\n", "1) Campo errato: il campo codice fiscale dell'azienda vale 'RSSMRA80A01H50MM[U+000A]' "
                               "ma contiene il carattere LF (U+000A), che un codice fiscale non può contenere"},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.codice);
        cn->BeginTrans();
        riga(10, "-100", 1);
        cn->Execute("UPDATE [Tabella Azienda] SET [Codice Fiscale] = ?", {Variant(c.codice)});
        const bool scritto = sepa();
        // The rollback comes before the checks: the fatal one below leaves the function at once
        // and would otherwise leave the transaction open.
        cn->RollbackTrans();
        if (*c.errore) {
            EXPECT_FALSE(scritto);
            EXPECT_EQ(errori, QStringList{QString::fromUtf8(c.errore)});
        } else {
            ASSERT_TRUE(scritto) << errori.join('\n').toStdString();
            EXPECT_EQ(schema(), "");
            // The next case then starts with nothing at the path.
            QFile::remove(file);
        }
    }
}

// Markup characters in a name are escaped; a list long enough to be checked and
// written in several blocks is whole and valid, and an error of the schema in a late
// transfer still keeps no file.
TEST_P(FlussoSepa, ListaLungaEMarcatori) {
    // A plain ASCII name and one with accents take different paths to the bytes.
    const QString nome = QStringLiteral("Rossi & Figli \"Alfa\""), via = QStringLiteral("Via <Società> & C. 1");
    cn->Execute("UPDATE [Anagrafica Fornitori] SET [Ragione Sociale] = ?, [Indirizzo] = ?, [IBAN] = 'IT68', "
                "[BBAN] = 'D0300203280000400162854', [Codice Nazione] = 'ZI'",
                {Variant(nome), Variant(via)});
    // The IBAN has blanks, which the flow's own check accepts and the schema refuses. The supplier
    // is not used in the first part of the test; one late row is moved to it further down.
    cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [IBAN], [BBAN], [Codice Nazione]) "
                "VALUES ('000300', 'Verdi', 'IT68', 'D030 0203 2800 0040 0162 854', 'ZI')");
    cn->BeginTrans();
    for (int n = 1; n <= 150; ++n) riga(n, "-10.10", n);
    cn->CommitTrans();
    ASSERT_TRUE(sepa()) << errori.join('\n').toStdString();
    // Makes sure that the document is a long one, above 65,536 bytes. If the transfers ever became
    // shorter, the number of rows would have to grow for the test to keep its sense.
    EXPECT_GT(documento().size(), 64 * 1024);
    EXPECT_EQ(schema(), QString());
    EXPECT_EQ(testi("NbOfTxs"), QStringList{"150"});
    // 150 × 10.10 = 1,515.00: many small amounts must add up with no trace of rounding.
    EXPECT_EQ(testi("CtrlSum"), QStringList{"1515.00"});
    EXPECT_EQ(testi("EndToEndId").size(), 150);
    EXPECT_EQ(testi("EndToEndId").last(), "050320240907034-00150");
    const QStringList nomi = testi("Nm");
    // The reader turns the escaped characters back, so the names compare equal to the stored text.
    // If escaping were left out, the document would not be readable at all. The company's own
    // names are in the same list, hence the count of one name and not the size.
    EXPECT_EQ(nomi.count(nome), 150) << (nomi.isEmpty() ? std::string() : nomi.last().toStdString());
    EXPECT_EQ(testi("StrtNm").count(via), 150);

    cn->Execute("UPDATE [Scadenziario] SET [Codice Cliente] = '000300' WHERE [Numero Progressivo] = 149");
    // The good file of the first part goes first, so that the empty folder at the end speaks of
    // the refused run.
    QFile::remove(file);
    EXPECT_FALSE(sepa());
    ASSERT_EQ(errori.size(), 1);
    EXPECT_TRUE(errori[0].startsWith("1) Documento non conforme allo schema")) << errori[0].toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST_P(FlussoSepa, Formati) {
    // The decimal mark is a point whatever the local settings, with no mark for thousands. A text
    // that is no number gives zero with the decimals asked for, and with no decimals the point is
    // left out: 1234567.4 gives 1234567.
    EXPECT_EQ(clsFlussoBonifici::FormatNumeriSEPA(Variant(1234.5), 2), "1234.50");
    EXPECT_EQ(clsFlussoBonifici::FormatNumeriSEPA(Variant(QStringLiteral("x")), 2), "0.00");
    EXPECT_EQ(clsFlussoBonifici::FormatNumeriSEPA(Variant(1234567.4), 0), "1234567");
    // A blank mask gives an empty text here, where the CBI flow writes six zeros.
    EXPECT_EQ(clsFlussoBonifici::FormatDataSEPA(Variant(QStringLiteral("__/__/____"))), "");
    // A time typed with points is written with colons, and a blank time mask counts as midnight.
    EXPECT_EQ(clsFlussoBonifici::FormatDataOraSEPA(Variant(QStringLiteral("05/03/2024")), QStringLiteral("09.07.03")),
              "2024-03-05T09:07:03");
    EXPECT_EQ(clsFlussoBonifici::FormatDataOraSEPA(Variant(QStringLiteral("05/03/2024")), QStringLiteral("__:__")),
              "2024-03-05T00:00:00");
}

// Google Test runs a TEST_P for the suites that are instantiated, and by the suite's own name:
// FlussoSepa needs its line although it derives from FlussoCbi, and does not run the tests of its
// base again. A new fixture with its own TEST_P tests needs a line here too.
RAVO_BOTH_KINDS(FlussoCbi);
RAVO_BOTH_KINDS(FlussoSepa);

} // namespace
