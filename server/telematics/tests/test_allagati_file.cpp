// The telematic file of the annual lists: byte for byte against golden files, the
// cut of a list into records of 70 fields, an empty year, the field formatters, and
// the refusals that leave an older file as it was.
#include "AllegatiCliForFixture.h"
#include "runtime/RuntimeError.h"
#include "telematics/FileTelematico.h"
#include <QTemporaryDir>
#include <functional>
#include <limits>
#include <unistd.h>

using namespace ravo;

namespace {

// Only '\n' is split on, so each record keeps its CR as the last character: that is why the tests
// expect 1799 characters for a record of 1798. The empty piece after the final newline is dropped.
// Latin-1 gives one character per byte, so an offset in the string is also the offset in the file,
// even after an accented letter.
QStringList RigheFile(const QByteArray& b) {
    QStringList out;
    for (const QByteArray& r : b.split('\n'))
        if (!r.isEmpty()) out << QString::fromLatin1(r);
    return out;
}

// Ties the lists' fixture to a temporary folder. A test fills the table with Coppia or SeiClienti,
// takes a taxpayer from PersonaFisica or Societa, changes what it needs, then calls Scrivi where a
// file must come out, or a.MakeFileTelematico directly where a refusal is expected.
class FileAllegati : public test::AllegatiCliForTest {
protected:
    // Belongs to one test instance and is deleted with it, so tests can share a file name without
    // seeing each other's output.
    QTemporaryDir dir;

    // A natural person whose values are awkward on purpose: lower case letters, an accented town,
    // a surname of 28 characters for a field of 26, a name of 26 for a field of 25. A test that
    // changes one member can therefore expect any other outcome to come from that member. The
    // length of the two names is tied to the golden file and to the expected warnings.
    static DatiFileTelematico PersonaFisica() {
        DatiFileTelematico d;
        d.CodiceFiscaleContrib = Variant("rssmra80a01h501u");
        d.PartitaIVAContri = Variant("01234567897");
        d.Cognome = Variant("Dell'Acqua Bianchi Verdi Ner");
        d.Nome = Variant("Maria Antonietta Giuseppin");
        d.Sesso = Variant("f");
        d.DataNascita = Variant("01/02/1980");
        d.ComuneNascita = Variant("Forlì");
        d.ProvinciaNascita = Variant("fc");
        d.Denominazione = Variant("");
        d.ComuneSedeLegale = Variant("");
        d.ProvinciaSedeLegale = Variant("");
        d.CodiceFiscaleSogg = Variant("");
        d.AnnoRiferimento = Variant("2010");
        d.ProgrInvioTelem = Variant(0);
        d.NumTotInviiTelem = Variant(0);
        // The blanks on both sides are part of the case: the code between them has the 16
        // characters of a tax code, and the file is still expected to be written.
        d.CodFiscIntermediario = Variant(" BNCLCU70B02F205V ");
        d.NumIscrizioneCaf = Variant("123");
        d.ImpTrasmetViaTelemComun = Variant(1);
        d.DataImpegno = Variant("15/03/2011");
        d.DatiCliFor = Variant(0);
        return d;
    }
    // Five customers of ten fields and one of `ultimo` fields, one supplier.
    void SeiClienti(int ultimo) {
        // The order matters: the last customer takes the first `ultimo` codes, so with 9 its last
        // field is CL010001 and with 8 it is CL009001, which are the values the tests look for at
        // the record's edge.
        const char* dieci[] = {"CL004001", "CL004002", "CL005001", "CL006001", "CL007001",
                               "CL008001", "CL008002", "CL009001", "CL010001", "CL011001"};
        int p = 0;
        // With the Societa data each customer takes two fields ahead of its amounts, so the list
        // has 6 * 2 + 5 * 10 + ultimo fields: 71 when ultimo is 9, 70 when it is 8. Changing the
        // number of customers or of codes moves the cut between records that the tests rely on.
        for (int k = 0; k < 6; ++k) {
            const QByteArray codice = QStringLiteral("C%1").arg(k + 1, 5, 10, QLatin1Char('0')).toLatin1();
            // "00000000018" ...: the ten digits and their check digit.
            const int doppio = 2 * (k + 1);
            // Only the tenth digit is not zero, and the check digit rule doubles the digits in
            // even places, taking 9 off a result of two digits. Customer 1 gives 2, so (100 - 2) %
            // 10 = 8; customer 6 gives 12, then 3, so the check digit is 7 and the number
            // 00000000067. The shortcut holds only while k + 1 is a single digit.
            const QByteArray pi = (QStringLiteral("%1").arg(k + 1, 10, 10, QLatin1Char('0')) +
                                   QChar(u'0' + (100 - (doppio >= 10 ? doppio - 9 : doppio)) % 10))
                                      .toLatin1();
            // The amounts differ, 1 to 50 for the first five customers and from 100 for the last,
            // so a field that is lost or out of place shows up by its value.
            for (int i = 0; i < (k < 5 ? 10 : ultimo); ++i)
                Coppia(2010, ++p, "C", codice.constData(), "Cliente", "", pi.constData(), dieci[i],
                       k < 5 ? 10 * k + i + 1 : 100 + i);
        }
        Coppia(2010, ++p, "F", "F00001", "Fornitore", "", "22222222220", "FR004001", 1);
    }
    // The default name is the same at each call, so a second call in one test replaces the first
    // file and the text must be read before that. The check is an EXPECT because the ASSERT macros
    // can't be used in a function that returns a value.
    QString Scrivi(const DatiFileTelematico& d, const QString& nome = QStringLiteral("ECF10001.txt")) {
        const QString file = dir.filePath(nome);
        EXPECT_TRUE(a.MakeFileTelematico(file, d).isEmpty());
        return file;
    }
};

TEST_P(FileAllegati, PersonaFisicaComeIlGolden) {
    // The numbers in the second column have gaps, and supplier F00001 has its FR005001 row ahead
    // of FR004001, so the rows are not a tidy sequence already in the file's order.
    Coppia(2010, 1, "C", "000001", "Alfa", "RSSMRA80A01H501U", "01234567897", "CL004001", 1235);
    Coppia(2010, 2, "C", "000001", "Alfa", "RSSMRA80A01H501U", "01234567897", "CL004002", 272);
    Coppia(2010, 3, "C", "000001", "Alfa", "RSSMRA80A01H501U", "01234567897", "CL005001", -101);
    Coppia(2010, 5, "C", "000002", "Senza codice fiscale", "", "55555555550", "CL006001", 50);
    Coppia(2010, 7, "F", "F00001", "Uno", "09876543217", "09876543217", "FR005001", 500);
    Coppia(2010, 8, "F", "F00001", "Uno", "09876543217", "09876543217", "FR004001", 100);
    Coppia(2010, 9, "F", "F00001", "Uno", "09876543217", "09876543217", "FR004002", 22);
    Coppia(2010, 12, "F", "F00001", "Uno", "09876543217", "09876543217", "FR010001", 200);
    Coppia(2010, 13, "F", "F00002", "Due", "bnclcu70b02f205v", "11111111115", "FR007001", 7);
    // This supplier also has a row for 2010 with the same field code: the year has to be filtered
    // row by row, since leaving out whole subjects would not be enough.
    Coppia(2011, 1, "F", "F00002", "Altro anno", "", "11111111115", "FR007001", 9);
    const QString file = Scrivi(PersonaFisica());
    const QByteArray scritto = test::LeggiFile(file);
    EXPECT_EQ(scritto, test::LeggiFile(test::CartellaGoldenAllegati() + "/ecf_persona_fisica.txt"));
    // The surname and the name longer than their fields: cut as the record says, and told.
    EXPECT_EQ(a.Avvisi, (QStringList{QString::fromUtf8("Contribuente: il campo 'Cognome' ha 28 caratteri: nel file ne "
                                                       "sono scritti 26, la parte esclusa è 'ER'."),
                                     QString::fromUtf8("Contribuente: il campo 'Nome' ha 26 caratteri: nel file ne sono "
                                                       "scritti 25, la parte esclusa è 'N'.")}));

    // The layout's invariants, whatever the golden says.
    const QStringList r = RigheFile(scritto);
    // One head, one customer record, one supplier record, the totals and the tail. It must be an
    // ASSERT, because the lines below index up to r[4].
    ASSERT_EQ(r.size(), 5);
    for (const QString& l : r) EXPECT_EQ(l.size(), 1799) << "1,798 characters and CR";
    EXPECT_EQ(scritto.count("\r\n"), 5);
    // The tail repeats the head except for the first character, which is the record type.
    EXPECT_EQ(r[4].mid(1), r[0].mid(1));
    EXPECT_EQ(r[4][0], '9');
    EXPECT_EQ(QString(r[0]).mid(265, 4), "2010");
    // The register number "123" is filled with zeros on the left up to five digits.
    EXPECT_EQ(QString(r[0]).mid(293, 5), "00123");
    // The town is upper-cased before it is encoded: "ì" becomes "Ì", which is the single byte
    // 0xCC, so the fields after it don't move.
    EXPECT_EQ(QString(r[0]).mid(95, 5), QString::fromLatin1("FORL\xCC"));
    // A negative amount: the sign right before the digits.
    EXPECT_EQ(r[1].mid(1 + 24 * 5, 24), "CL005001            -101");
    // An empty tax code still has its field: the code and 16 blanks (an empty VAT
    // number is refused, see below).
    EXPECT_EQ(r[1].mid(1 + 24 * 7, 24), "CL002001" + QString(16, ' '));
    // A list record is one type character, 70 fields of 24 (a code of 8 and a value of 16), 116
    // blanks and the closing "A": 1 + 1680 + 116 + 1 = 1798. The first customer fills fields 0 to
    // 5, so the second starts at 6 and its VAT number is field 8. Codes sit on the left of their
    // 16 characters, amounts on the right.
    EXPECT_EQ(r[1].mid(1 + 24 * 8, 24), "CL003001" + QString("55555555550").leftJustified(16));
}

// A counterpart in an EU country with a resident's kind reaches the lists, whose
// VAT field takes an Italian number: refused, saying what to change; a number with
// a no-break space is written as its digits; the company's name cut is told.
TEST_P(FileAllegati, NumeriEsteriSpaziENomiTagliati) {
    // The message must name the country as FR, which is the ISO code of this row and not the 'XF'
    // key the customer points to.
    cn->Execute("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Codice ISO], [Area Nazione]) "
                "VALUES ('XF', 'Francia di prova', 'FR', 1)");
    cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], [Codice Nazione], "
                "[Tipo soggetto allegati]) VALUES ('C00050', 'Dupont SA', 'FR12345678901', 'XF', 0)");
    Coppia(2010, 1, "C", "C00050", "Dupont SA", "", "FR12345678901", "CL004001", 100);
    const QString file = dir.filePath("ECF10001.txt");
    try {
        a.MakeFileTelematico(file, Societa());
        // Reached only when nothing was thrown; without it a refusal that no longer happens would
        // pass unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Description().toStdString(),
                  "Il campo CL003001 (partita IVA) del cliente C00050 Dupont SA vale 'FR12345678901': il soggetto è del "
                  "paese FR con una partita IVA estera, che il campo, riservato a una partita IVA italiana, non può "
                  "contenere: nell'anagrafica il suo 'Tipo soggetto allegati' deve essere quello di un non residente.");
    }
    // Here no older file existed, so a refusal must not leave even an empty one under the final
    // name.
    EXPECT_FALSE(QFile::exists(file));
    // The refused row has to go first, or the second half would be refused for the same reason.
    cn->Execute("DELETE FROM [Allegati CliFor Totali]");
    Coppia(2010, 1, "C", "000001", "Alfa", "", "0123\u00A04567897", "CL004001", 100);
    DatiFileTelematico d = Societa();
    // Both a plain blank and a no-break space inside the digits; the tax code below starts with a
    // narrow no-break space. All of them must vanish, leaving the 11 digits.
    d.PartitaIVAContri = Variant(QString::fromUtf16(u"012 3456\u00A07897"));
    d.CodiceFiscaleContrib = Variant(QString::fromUtf16(u"\u202F01234567897"));
    // 70 letters and " Srl" make 74 characters for a field of 70, so the part cut off is exactly "
    // SRL", upper-cased like the rest.
    const QString nome = QString(70, QLatin1Char('D')) + QStringLiteral(" Srl");
    d.Denominazione = Variant(nome);
    const QByteArray scritto = test::LeggiFile(Scrivi(d));
    // 0xA0 is the no-break space in Windows-1252, so this looks for one that slipped through
    // anywhere in the file.
    EXPECT_FALSE(scritto.contains('\xA0'));
    const QStringList r = RigheFile(scritto);
    // The tax code field is 16 wide, so its 11 digits are followed by 5 blanks, and the VAT number
    // of 11 comes right after: 27 characters in all.
    EXPECT_EQ(r.value(0).mid(8, 27), "01234567897     01234567897");
    EXPECT_EQ(r.value(1).mid(1 + 24 * 1, 24), "CL003001" + QString("01234567897").leftJustified(16));
    EXPECT_EQ(a.Avvisi, QStringList{QString::fromUtf8("Contribuente: il campo 'Denominazione' ha 74 caratteri: nel file ne "
                                                      "sono scritti 70, la parte esclusa è ' SRL'.")});
}

// Two customers holding one VAT number (one stored with a blank at its end), and
// two suppliers on another: each a record of its own, as the lists keep them, and
// each second subject told with the first; a single subject tells nothing.
TEST_P(FileAllegati, PartitaIvaDiDueSoggettiSegnalata) {
    Coppia(2010, 1, "C", "000001", "Alfa", "", "01234567897", "CL004001", 100);
    // The blank at the end makes the stored texts differ, so the pair is found only if the numbers
    // are compared after they have been tidied.
    Coppia(2010, 2, "C", "000002", "Alfa filiale", "", "01234567897 ", "CL004001", 200);
    // The control case: a number held by one customer must add no message, and the expected list
    // below has room for none.
    Coppia(2010, 3, "C", "000003", "Beta", "", "09876543217", "CL004001", 300);
    Coppia(2010, 4, "F", "F00001", "Gamma", "", "22222222220", "FR004001", 400);
    Coppia(2010, 5, "F", "F00002", "Gamma bis", "", "22222222220", "FR004001", 500);
    const QByteArray scritto = test::LeggiFile(Scrivi(Societa()));
    EXPECT_EQ(QString::fromLatin1(scritto).count("CL003001" + QString("01234567897").leftJustified(16)), 2);
    EXPECT_EQ(a.Doppi, (QStringList{QString::fromUtf8("Il cliente 000002 Alfa filiale ha la partita IVA 01234567897 anche "
                                                      "del cliente 000001 Alfa: nel file sono due righi CL distinti."),
                                    QString::fromUtf8("Il fornitore F00002 Gamma bis ha la partita IVA 22222222220 anche "
                                                      "del fornitore F00001 Gamma: nel file sono due righi FR distinti.")}));
    // Removes the second subject of each pair and writes again with the same object: the list must
    // come out empty, so messages of an earlier run must not be carried over.
    cn->Execute("DELETE FROM [Allegati CliFor Totali] WHERE [CodiceCliFor] IN ('000002', 'F00002')");
    Scrivi(Societa());
    EXPECT_EQ(a.Doppi, QStringList());
}

TEST_P(FileAllegati, UnaListaDi71Campi) {
    SeiClienti(9);
    const QString file = Scrivi(Societa());
    const QByteArray scritto = test::LeggiFile(file);
    EXPECT_EQ(scritto, test::LeggiFile(test::CartellaGoldenAllegati() + "/ecf_71_campi.txt"));
    const QStringList r = RigheFile(scritto);
    // The head, two customer records, one supplier record, the totals and the tail.
    ASSERT_EQ(r.size(), 6);
    // The 71st field alone in the second customer record; the supplier list numbered from 1.
    EXPECT_EQ(r[2].left(1 + 24), "1CL010001             108");
    // From the end of the first field to just before the closing "A": the 69 unused fields and the
    // 116 blanks, 1772 characters.
    EXPECT_EQ(r[2].mid(25, 24 * 69 + 116), QString(24 * 69 + 116, ' '));
    // A new list starts a new record even though the last customer record is almost empty.
    EXPECT_EQ(r[3].left(1 + 24), "2FR001001               1");
    // Two counts of eight digits, six customers and one supplier. They count subjects, not
    // records: the customers' list takes two records here and the count is still 6.
    EXPECT_EQ(r[4].mid(1, 16), "0000000600000001");

    // Exactly 70 fields: one record, no empty one after it.
    cn->Execute("DELETE FROM [Allegati CliFor Totali]");
    SeiClienti(8);
    const QStringList s = RigheFile(test::LeggiFile(Scrivi(Societa())));
    // One record fewer than with 71 fields: a writer that opened a new record as soon as the 70th
    // field was filled would give six here.
    ASSERT_EQ(s.size(), 5);
    EXPECT_EQ(s[1][0], '1');
    // The last of the 70 places, index 69, holds the eighth code of the sixth customer: 12 + 50 +
    // 8 = 70.
    EXPECT_EQ(s[1].mid(1 + 24 * 69, 8), "CL009001");
    EXPECT_EQ(s[2][0], '2');
}

TEST_P(FileAllegati, AnnoVuoto) {
    // A row of another year, so the table is not empty and the file is bare only because of the
    // year asked for.
    Coppia(2011, 1, "C", "000001", "Altro anno", "", "01234567897", "CL004001", 5);
    // Two ways to find nothing: a year without rows, and no year at all, which is written as
    // "0000" and not refused.
    for (const Variant& anno : {Variant(2010), Variant("")}) {
        DatiFileTelematico d = Societa();
        d.AnnoRiferimento = anno;
        const QStringList r = RigheFile(test::LeggiFile(Scrivi(d)));
        ASSERT_EQ(r.size(), 3);
        EXPECT_EQ(r[0].mid(265, 4), anno.isEmpty() || vb::AsText(anno).isEmpty() ? "0000" : "2010");
        // The totals record is still written. Its type and two counts at zero take 17 characters,
        // the 22 amounts of 20, blank but for a final 0, take 440, and the 1340 blanks and the "A"
        // bring it to 1798.
        QString totali = "3" + QString(16, '0');
        for (int i = 0; i < 22; ++i) totali += QString(19, ' ') + '0';
        EXPECT_EQ(r[1], totali + QString(1340, ' ') + "A\r");
        EXPECT_EQ(r[2].mid(1), r[0].mid(1));
    }
}

// Refused values name their field and subject, and leave the older file whole.
TEST_P(FileAllegati, RifiutiLascianoIlFileDiPrima) {
    Coppia(2010, 1, "C", "000001", "Alfa", "RSSMRA80A01H501U", "01234567897", "CL004001", 1235);
    const QString file = Scrivi(PersonaFisica());
    const QByteArray prima = test::LeggiFile(file);
    // A head, one customer record, the totals and the tail, 1798 characters plus CR and LF each.
    // With no supplier there is no supplier record.
    ASSERT_EQ(prima.size(), 4 * 1800);

    // A case spoils either the taxpayer, through `cambia`, or a second customer's row, through
    // `coppia` and `partitaIVA`; in the latter `cambia` does nothing. One fault at a time, so the
    // message can be tied to it.
    struct Caso {
        const char* nome;
        std::function<void(DatiFileTelematico&)> cambia;
        const char* coppia;  // a customer's tax code written into its pair, or nullptr
        QStringList parole;  // what the message must name
        // The default is a number with a right check digit, so the cases about the customer's tax
        // code can't be refused for the VAT number instead.
        const char* partitaIVA = "11111111115";  // the pair's VAT number
    };
    // The wrong check digits are all variants of 01234567897. The digits in odd places add up to
    // 20, those in even places, doubled and less 9 when above 9, to 23; 43 needs 7 to reach 50, so
    // a final 0 or 8 is wrong. Some cases hold the whole sentence, others only the words that
    // matter, and `parole` is searched for piece by piece. A control character in a value is
    // expected in the message as a code, such as [U+0009].
    const Caso casi[] = {
        {"CAF di sei cifre", [](DatiFileTelematico& d) { d.NumIscrizioneCaf = Variant(123456); }, nullptr,
         {"123456", "C.A.F."}},
        {"anno di cinque cifre", [](DatiFileTelematico& d) { d.AnnoRiferimento = Variant(20100); }, nullptr, {"20100"}},
        {"cognome fuori Windows-1252", [](DatiFileTelematico& d) { d.Cognome = Variant(QStringLiteral("Łukasz")); },
         nullptr, {"Cognome", "contribuente"}},
        {"partita IVA troppo lunga", [](DatiFileTelematico& d) { d.PartitaIVAContri = Variant("IT01234567897"); },
         nullptr, {"IT01234567897", "Partita IVA"}},
        {"codice fiscale del cliente", [](DatiFileTelematico&) {}, "RSSŁRA80A01H501U", {"CL002001", "cliente 000002"}},
        // A control character would split or shift a record of the file.
        {"a capo nel cognome", [](DatiFileTelematico& d) { d.Cognome = Variant(QStringLiteral("ABC\r\nSPA")); }, nullptr,
         {"Cognome", "contribuente", "carattere CR (U+000D)"}},
        {"tabulazione nel comune di nascita",
         [](DatiFileTelematico& d) { d.ComuneNascita = Variant(QStringLiteral("For\tlì")); }, nullptr,
         {"carattere TAB (U+0009)", "contribuente"}},
        {"tabulazione nel codice fiscale del cliente", [](DatiFileTelematico&) {}, "RSSMRA\t0A01H501U",
         {"CL002001", "cliente 000002 Beta", "carattere TAB (U+0009)"}},
        // The name and the seat the file carries: every character that would split
        // a record or that Windows-1252 lacks, shown by its code.
        {"a capo nella denominazione", [](DatiFileTelematico& d) { d.Denominazione = Variant(QStringLiteral("Alfa\nSpA")); },
         nullptr, {"Denominazione", "contribuente", "LF (U+000A)"}},
        {"tabulazione nella denominazione",
         [](DatiFileTelematico& d) { d.Denominazione = Variant(QStringLiteral("Alfa\tSpA")); }, nullptr,
         {"Denominazione", "contribuente", "TAB (U+0009)"}},
        {"L barrata nella denominazione",
         [](DatiFileTelematico& d) { d.Denominazione = Variant(QStringLiteral("\u0141odz SpA")); }, nullptr,
         {"Denominazione", "contribuente", "(U+0141)"}},
        {"separatore nella denominazione",
         [](DatiFileTelematico& d) { d.Denominazione = Variant(QStringLiteral("Alfa\u2028SpA")); }, nullptr,
         {"Denominazione", "contribuente", "separatore di riga (U+2028)"}},
        {"ritorno nel comune della sede",
         [](DatiFileTelematico& d) { d.ComuneSedeLegale = Variant(QStringLiteral("Mi\rlano")); }, nullptr,
         {"Comune della sede legale", "contribuente", "CR (U+000D)"}},
        {"separatore nel comune della sede",
         [](DatiFileTelematico& d) { d.ComuneSedeLegale = Variant(QStringLiteral("Mi\u2028lano")); }, nullptr,
         {"Comune della sede legale", "contribuente", "separatore di riga (U+2028)"}},
        // A VAT number of another length or check digit names another taxpayer; so does
        // a company's tax code of 11 digits.
        {"partita IVA del contribuente di 10 cifre", [](DatiFileTelematico& d) { d.PartitaIVAContri = Variant("0123456789"); },
         nullptr, {"Il campo Partita IVA del contribuente vale '0123456789' ma una partita IVA italiana è di 11 cifre."}},
        {"intermediario con la cifra di controllo errata",
         [](DatiFileTelematico& d) { d.CodFiscIntermediario = Variant("01234567898"); }, nullptr,
         {"Il campo Codice fiscale dell'intermediario vale '01234567898' ma la cifra di controllo del codice fiscale "
          "numerico è errata."}},
        // Every numeric code by one rule: 11 digits with their check digit, whose code named.
        {"intermediario di 10 cifre", [](DatiFileTelematico& d) { d.CodFiscIntermediario = Variant("0123456789"); },
         nullptr,
         {"Il campo Codice fiscale dell'intermediario vale '0123456789' ma un codice fiscale è di 11 cifre o di 16 caratteri."}},
        {"intermediario di 12 cifre", [](DatiFileTelematico& d) { d.CodFiscIntermediario = Variant("012345678970"); },
         nullptr,
         {"Il campo Codice fiscale dell'intermediario vale '012345678970' ma un codice fiscale è di 11 cifre o di 16 caratteri."}},
        {"codice fiscale del contribuente con la cifra di controllo errata",
         [](DatiFileTelematico& d) { d.CodiceFiscaleContrib = Variant("01234567890"); }, nullptr,
         {"Il campo Codice fiscale del contribuente vale '01234567890' ma la cifra di controllo del codice fiscale "
          "numerico è errata."}},
        {"codice fiscale del soggetto obbligato di 10 cifre",
         [](DatiFileTelematico& d) { d.CodiceFiscaleSogg = Variant("0123456789"); }, nullptr,
         {"Il campo Codice fiscale del soggetto obbligato vale '0123456789' ma un codice fiscale è di 11 cifre o di 16 "
          "caratteri."}},
        {"cliente con partita IVA di 10 cifre", [](DatiFileTelematico&) {}, "RSSMRA80A01H501U",
         {"Il campo CL003001 (partita IVA) del cliente 000002 Beta vale '0123456789' ma una partita IVA italiana è di 11 "
          "cifre."},
         "0123456789"},
        {"cliente con la cifra di controllo errata", [](DatiFileTelematico&) {}, "RSSMRA80A01H501U",
         {"Il campo CL003001 (partita IVA) del cliente 000002 Beta vale '01234567890' ma la cifra di controllo della "
          "partita IVA è errata."},
         "01234567890"},
        // A subject's tax code by the rule of every file: shape, check character, length.
        {"cliente con il carattere di controllo errato", [](DatiFileTelematico&) {}, "RSSMRA80A01H501X",
         {"Il campo CL002001 (codice fiscale) del cliente 000002 Beta vale 'RSSMRA80A01H501X' ma il carattere di "
          "controllo (l'ultimo) del codice fiscale è errato."}},
        {"cliente con un codice di 12 caratteri", [](DatiFileTelematico&) {}, "RSSMRA80A01H",
         {"Il campo CL002001 (codice fiscale) del cliente 000002 Beta vale 'RSSMRA80A01H' ma un codice fiscale è di 11 "
          "cifre o di 16 caratteri."}},
        {"cliente con una lettera al posto di una cifra", [](DatiFileTelematico&) {}, "RSSMRA8OA01H501U",
         {"CL002001", "il carattere 8 di un codice fiscale di persona fisica deve essere una cifra"}},
        {"cliente con un codice di 11 caratteri e una lettera", [](DatiFileTelematico&) {}, "0123456789A",
         {"CL002001", "un codice fiscale è di 11 cifre o di 16 caratteri"}},
        {"intermediario omonimo con il carattere di controllo errato",
         [](DatiFileTelematico& d) { d.CodFiscIntermediario = Variant("BNCLCU70B02F2L5V"); }, nullptr,
         {"Il campo Codice fiscale dell'intermediario vale 'BNCLCU70B02F2L5V' ma il carattere di controllo (l'ultimo) "
          "del codice fiscale è errato."}},
        // A TAB is no blank: named, not told as a number too long for its field.
        {"cliente con un TAB nella partita IVA", [](DatiFileTelematico&) {}, "RSSMRA80A01H501U",
         {"Il campo CL003001 (partita IVA) del cliente 000002 Beta vale '01234567897[U+0009]' ma contiene il carattere "
          "TAB (U+0009), che non è una cifra: una partita IVA italiana è di 11 cifre."},
         "01234567897\t"},
        {"cliente con una lettera nella partita IVA", [](DatiFileTelematico&) {}, "RSSMRA80A01H501U",
         {"vale '0123456789A' ma contiene il carattere «A» (U+0041), che non è una cifra"}, "0123456789A"},
        // A subject of the lists without its VAT number would be sent with blanks.
        {"cliente senza partita IVA", [](DatiFileTelematico&) {}, "RSSMRA80A01H501U",
         {"CL003001", "cliente 000002 Beta", "partita IVA"}, ""},
        {"cliente con partita IVA di soli spazi", [](DatiFileTelematico&) {}, "RSSMRA80A01H501U",
         {"CL003001", "cliente 000002 Beta"}, "   "},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Built anew at each turn, so one case's change doesn't reach the next.
        DatiFileTelematico d = PersonaFisica();
        c.cambia(d);
        if (c.coppia) Coppia(2010, 2, "C", "000002", "Beta", c.coppia, c.partitaIVA, "CL004001", 1);
        try {
            a.MakeFileTelematico(file, d);
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            for (const QString& p : c.parole) EXPECT_TRUE(e.Description().contains(p)) << e.Description().toStdString();
        }
        // Compared after each case, not once at the end, so the trace names the case that damaged
        // the file.
        EXPECT_EQ(test::LeggiFile(file), prima);
        // Takes away the second customer, if the case added one; left in place, its bad row would
        // make the following cases fail for the wrong reason.
        cn->Execute("DELETE FROM [Allegati CliFor Totali] WHERE [Progressivo] = 2");
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"ECF10001.txt"}) << "no temporary file left";

    // A folder that is missing, or that cannot be written: the error's text, no file.
    try {
        a.MakeFileTelematico(dir.filePath("manca/ECF.txt"), PersonaFisica());
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_TRUE(e.Description().contains("manca/ECF.txt")) << e.Description().toStdString();
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("manca/ECF.txt")));
    // The superuser can write in a folder whatever its permissions, so for that user this part
    // would prove nothing and is left out.
    if (::geteuid() != 0) {
        QDir(dir.path()).mkdir("sola");
        // Read and enter but not write: the folder can be opened, yet no file can be created in
        // it, neither the final one nor a temporary one.
        QFile::setPermissions(dir.filePath("sola"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_THROW(a.MakeFileTelematico(dir.filePath("sola/ECF.txt"), PersonaFisica()), RuntimeError);
        EXPECT_FALSE(QFile::exists(dir.filePath("sola/ECF.txt")));
    }
}

// A namesake's code (letters for digits) is a right code; a name of the field's width
// ending in "ß" is written "SS" and the cut told.
TEST_P(FileAllegati, OmonimoETaglioDelTestoScritto) {
    // A namesake's code puts letters in place of digits, L for 0, M for 1, R for 5, U for 8, and
    // has its own check character. Here only the last digit of H501 became M, and the final U
    // became M too.
    Coppia(2010, 1, "C", "000001", "Alfa", "RSSMRA80A01H50MM", "01234567897", "CL004001", 1235);
    DatiFileTelematico d = PersonaFisica();
    // All seven digits are replaced: 80 is UL, 01 is LM and 501 is RLM. Letters in those places
    // must not be taken for a wrong shape.
    d.CodiceFiscaleContrib = Variant("RSSMRAULALMHRLMD");
    // 25 letters and "ß" are 26 characters, the width of the field, but in capitals they become
    // 27. The length has to be measured after the change to capitals, otherwise the last S would
    // be lost without a warning.
    d.Cognome = Variant(QString(25, QLatin1Char('b')) + QChar(0xDF));
    const QByteArray scritto = test::LeggiFile(Scrivi(d));
    const QStringList r = RigheFile(scritto);
    EXPECT_EQ(r.value(0).mid(8, 16), "RSSMRAULALMHRLMD");
    // The code fills its 16 characters, so it follows the field's name with no blank between.
    EXPECT_TRUE(r.value(1).contains("CL002001RSSMRA80A01H50MM")) << r.value(1).left(120).toStdString();
    EXPECT_TRUE(r.value(0).contains(QString(25, QLatin1Char('B')) + QLatin1Char('S')));
    EXPECT_TRUE(a.Avvisi.contains(QString::fromUtf8("Contribuente: il campo 'Cognome' ha 27 caratteri: nel file ne sono "
                                                    "scritti 26, la parte esclusa è 'S'.")))
        << a.Avvisi.join('\n').toStdString();
}

TEST_P(FileAllegati, Formattatori) {
    struct Caso {
        const char* formato;
        Variant valore;
        // Used only by the formats that take a length; for CF, PI, ID and DT it just records the
        // width of the expected text.
        int lunghezza;
        const char* atteso;
    };
    // NU fills with zeros, and the sign is added outside the width: -2.5 in 4 gives "-0003". A
    // number too long for its width is not cut, so 123456 in 5 stays whole. Halves go away from
    // zero, 2.5 to 3 and not to the even 2. Text is read the Italian way, "1.234,49" as 1234, and
    // text that isn't a number, such as "12 3" or full-width digits, gives zeros. NP fills with
    // blanks, counts the sign in the width and does cut. DT gives day, month and year, zeros for a
    // date that doesn't exist, and ignores the time.
    const Caso casi[] = {
        {"AN", Variant("  àbc d "), 6, "ÀBC D "}, {"AN", Variant("abcdefgh"), 3, "ABC"}, {"AN", Variant(""), 3, "   "},
        {"AN", Variant(12.5), 5, "12,5 "}, {"CF", Variant("rssmra80a01h501u"), 16, "RSSMRA80A01H501U"},
        {"PI", Variant("123"), 11, "123        "}, {"ID", Variant("cl004001x"), 8, "CL004001"},
        {"PR", Variant("mi"), 2, "MI"},
        {"NU", Variant(2.5), 4, "0003"}, {"NU", Variant(-2.5), 4, "-0003"}, {"NU", Variant("1.234,49"), 6, "001234"},
        {"NU", Variant("abc"), 5, "00000"}, {"NU", Variant(""), 3, "000"}, {"NU", Variant::null(), 2, "00"},
        {"NU", Variant(123456), 5, "123456"}, {"NU", Variant(" 42 "), 4, "0042"},
        {"NU", Variant(qint16(7)), 3, "007"}, {"NU", Variant(qint16(-7)), 3, "-007"}, {"NU", Variant(qint32(-42)), 5, "-00042"},
        {"NU", Variant(std::numeric_limits<qint32>::min()), 3, "-2147483648"}, {"NU", Variant(qint32(0)), 2, "00"},
        {"NU", Variant("007"), 4, "0007"}, {"NU", Variant("0"), 3, "000"}, {"NU", Variant("123456789012345"), 11, "123456789012345"},
        {"NU", Variant("1234567890123456"), 4, "1234567890123456"}, {"NU", Variant("-12"), 4, "-0012"},
        {"NU", Variant("12 3"), 4, "0000"}, {"NU", Variant("１２"), 3, "000"}, {"NU", Variant(true), 2, "-01"},
        {"NP", Variant(-1234.5), 8, "   -1235"}, {"NP", Variant("x"), 3, "  0"}, {"NP", Variant(123456), 3, "123"},
        {"NN", Variant(Currency::fromDouble(0.5)), 4, "   1"},
        {"DT", Variant("05/03/2010"), 8, "05032010"}, {"DT", Variant(QDate(2011, 12, 31)), 8, "31122011"}, {"DT", Variant(QDate(2013, 2, 9)), 8, "09022013"},
        {"DT", Variant("32/13/2010"), 8, "00000000"}, {"DT", Variant(""), 8, "00000000"},
        {"DT", Variant(QDateTime(QDate(2011, 12, 31), QTime(23, 59, 59))), 8, "31122011"},
        {"DT", Variant(QDate(2012, 2, 29)), 8, "29022012"}, {"DT", Variant(QDate(987, 1, 2)), 8, "02010987"},
        {"DT", Variant("29/02/2011"), 8, "00000000"}, {"DT", Variant::null(), 8, "00000000"},
    };
    for (const Caso& c : casi) {
        const QString f = QString::fromLatin1(c.formato);
        const Variant l(c.lunghezza);
        // The last branch takes whatever code is left, so a new format added to the table without
        // its own branch here would be tested as a date.
        const Variant r = f == "AN"   ? a.FormatAN(c.valore, l)
                          : f == "CF" ? a.FormatCF(c.valore)
                          : f == "PI" ? a.FormatPI(c.valore)
                          : f == "ID" ? a.FormatIDCampo(c.valore)
                          : f == "PR" ? a.FormatPR(c.valore, l)
                          : f == "NU" ? a.FormatNU(c.valore, l)
                          : f == "NP" ? a.FormatNPNonPosizionale(c.valore, l)
                          : f == "NN" ? a.FormatNUNonPosizionale(c.valore, l)
                                      : a.FormatDT(c.valore);
        EXPECT_EQ(vb::AsText(r), QString::fromUtf8(c.atteso)) << c.formato << " " << vb::AsText(c.valore).toStdString();
    }
    // These three refuse Null, while NU and DT turn it into zeros, as the table above shows.
    for (const auto& f : {std::function<void()>([&] { a.FormatAN(Variant::null(), Variant(3)); }),
                          std::function<void()>([&] { a.FormatCF(Variant::null()); }),
                          std::function<void()>([&] { a.FormatPI(Variant::null()); })}) {
        try {
            f();
            ADD_FAILURE() << "Null accepted";
        } catch (const RuntimeError& e) {
            // 94 is Visual Basic's "Invalid use of Null".
            EXPECT_EQ(e.Number(), 94);
        }
    }
}

RAVO_BOTH_KINDS(FileAllegati);

// An older file the writer's tests expect to find untouched after a refusal.
bool FileVecchio(const QString& file) {
    // Opened without text mode, so CR and LF are stored as they are; the 9 bytes are the seven
    // letters and the line end. False if the file can't be opened or is written only in part.
    QFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write("vecchio\r\n") == 9;
}

// The writer alone: a refusal at the 50th record leaves the older file as it was.
TEST(FileTelematico, GuastoAlRecord50) {
    QTemporaryDir dir;
    const QString file = dir.filePath("ECF.txt");
    ASSERT_TRUE(FileVecchio(file));
    // The refusal comes first, while the old file is still there to be kept; the good run then
    // replaces it. In the opposite order there would be nothing old to compare with.
    for (const bool guasto : {true, false}) {
        // The length excludes CR and LF, and the fields below add up to it: 1 + 8 + 1. The writer
        // lives for one turn only, so the refused one is destroyed without Chiudi.
        FileTelematico t(10);
        ASSERT_TRUE(t.Apri(file));
        for (int i = 1; i <= 60; ++i) {
            // "ł" has no place in Windows-1252, so this record can't be encoded.
            const QString nome = guasto && i == 50 ? QStringLiteral("Ałfa") : QStringLiteral("Alfa");
            const bool ok = t.Scrivi({{"Tipo", "1", 1}, {"Nome", nome, 8}, {"Fine", "A", 1}}, "cliente " + QString::number(i));
            if (guasto && i == 50) {
                EXPECT_FALSE(ok);
                EXPECT_TRUE(t.Errore().contains("Nome")) << t.Errore().toStdString();
                EXPECT_TRUE(t.Errore().contains("record 50")) << t.Errore().toStdString();
                EXPECT_TRUE(t.Errore().contains("cliente 50")) << t.Errore().toStdString();
                break;
            }
            ASSERT_TRUE(ok) << i;
        }
        if (guasto) {
            // Read while the writer is still open and 49 records have been accepted: none of them
            // may show under the final name before Chiudi.
            EXPECT_EQ(test::LeggiFile(file), "vecchio\r\n");
            continue;
        }
        // A record of the wrong length, or a value that must fit and does not.
        EXPECT_FALSE(t.Scrivi({{"Tipo", "1", 1}, {"Nome", "x", 8}}));
        // Nine digits for a field of 8. The fourth value, true, marks a field that must not be
        // cut: a shortened number would be a different number.
        EXPECT_FALSE(t.Scrivi({{"Tipo", "1", 1}, {"Numero", "123456789", 8, true}, {"Fine", "A", 1}}));
        EXPECT_TRUE(t.Errore().contains("123456789"));
        // The two refusals just above don't spoil the file: it can still be closed, and it holds
        // only the 60 good records, 12 bytes each with CR and LF.
        ASSERT_TRUE(t.Chiudi());
        const QByteArray b = test::LeggiFile(file);
        EXPECT_EQ(b.size(), 60 * 12);
        EXPECT_EQ(b.left(12), QByteArray("1Alfa    A\r\n"));
    }
    // Looked at when both writers are gone, so a temporary file left by either would be listed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"ECF.txt"});
}

// Records of the tax files' length over several of the writer's blocks: each one
// whole where a block ends, and a refusal after some blocks reached the disk still
// leaves the older file as it was and no temporary file.
TEST(FileTelematico, MoltiBlocchi) {
    QTemporaryDir dir;
    const QString file = dir.filePath("ART21.txt");
    ASSERT_TRUE(FileVecchio(file));
    // With CR and LF a record takes 1800 bytes: the whole file is 2,700,000 bytes, and the refusal
    // comes after 2,158,200 have been accepted.
    constexpr int kRecord = 1798, kRighe = 1500, kGuasto = 1200;
    // Seven digits with zeros in front, so each record carries its own position and one that is
    // lost, doubled or swapped is recognised below.
    const auto numero = [](int i) { return QString::number(i).rightJustified(7, QLatin1Char('0')); };
    for (const bool guasto : {true, false}) {
        FileTelematico t(kRecord);
        ASSERT_TRUE(t.Apri(file));
        bool ok = true;
        for (int i = 1; i <= kRighe && ok; ++i) {
            const QString nome = guasto && i == kGuasto ? QStringLiteral("Ałfa") : QStringLiteral("Alfa");
            // The 19 taken off the filler are the other fields, 1 + 7 + 10 + 1, which leaves 1779
            // blanks. If a field changes width, this number and the offsets in the final loop must
            // change with it.
            ok = t.Scrivi({{"Tipo", "2", 1}, {"Numero", numero(i), 7, true}, {"Nome", nome, 10},
                           {"Filler", QString(), kRecord - 19}, {"Fine", "A", 1}});
            if (guasto && i == kGuasto) {
                EXPECT_FALSE(ok);
                EXPECT_TRUE(t.Errore().contains("record 1200")) << t.Errore().toStdString();
            } else {
                ASSERT_TRUE(ok) << i;
            }
        }
        if (guasto) {
            // The refused record isn't counted: 1199.
            EXPECT_EQ(t.Records(), kGuasto - 1);
            EXPECT_EQ(test::LeggiFile(file), "vecchio\r\n");
            continue;
        }
        ASSERT_TRUE(t.Chiudi());
    }
    const QByteArray b = test::LeggiFile(file);
    ASSERT_EQ(b.size(), qsizetype(kRighe) * (kRecord + 2));
    for (int i = 1; i <= kRighe; ++i) {
        // Records are cut out by position and not by line end, so one missing or extra byte at the
        // edge of a block would shift all those after it and fail at the first damaged record.
        const QByteArray r = b.mid(qsizetype(i - 1) * (kRecord + 2), kRecord + 2);
        ASSERT_EQ(r.left(18), "2" + numero(i).toLatin1() + "Alfa      ") << i;
        ASSERT_EQ(r.right(3), QByteArray("A\r\n")) << i;
        // The whole filler is compared, because a block's edge can fall inside it, where the
        // checks on the two ends of the record would see nothing.
        ASSERT_EQ(r.mid(18, kRecord - 19), QByteArray(kRecord - 19, ' ')) << i;
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"ART21.txt"});
}

} // namespace
