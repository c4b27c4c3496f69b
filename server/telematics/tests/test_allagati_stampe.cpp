// The three text prints of the annual lists against golden files, column by column,
// with their pagination: the draft, the documents per subject and the subjects
// that share a VAT number or a tax code.
#include "AllegatiCliForFixture.h"
#include "core/modFWRavo.h"
#include "runtime/RuntimeError.h"
#include <QTemporaryDir>

using namespace ravo;

namespace {

// Splits on CR LF and drops one empty piece, the one that follows the final line end, so the
// list's size is the number of lines printed. An empty line at the foot of a page still counts,
// and the empty array LeggiFile could give for an empty file yields an empty list.
QStringList Linee(const QByteArray& b) {
    QStringList l = QString::fromUtf8(b).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

// Shared setting of the three prints: a temporary home folder, the amount decimals fixed at 2 and
// helpers that fill the tables. The tests read the print back by line index and column, so a
// heading with one more line or a field one column wider shifts the numbers in all of them.
class StampeAllegati : public test::AllegatiCliForTest {
protected:
    QTemporaryDir home;
    test::DatiFiscaliProva azienda;
    test::BarraRegistrata barra;
    // Holds the global amount decimals while a test runs; SetUp fills it and TearDown writes it
    // back, so the prints' setting does not leak into other tests of the same process.
    qint16 decimali = 2;

    void SetUp() override {
        AllegatiCliForTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be asked for here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(home.isValid());
        // The prints build their work files in the Temp folder under this home, where
        // NessunFileDiLavoro looks for them. It must be set before a print runs.
        qputenv("RAVO_HOME", home.path().toUtf8());
        decimali = modFWRavo::Decimali_importi;
        // The expected texts carry two decimals, such as "1.234,56"; another value in this global
        // would change the amounts in the prints.
        modFWRavo::Decimali_importi = 2;
    }
    void TearDown() override {
        modFWRavo::Decimali_importi = decimali;
        qunsetenv("RAVO_HOME");
        AllegatiCliForTest::TearDown();
    }
    // The printed file against its golden file (RAVO_WRITE_GOLDEN writes it).
    void ComeIlGolden(const QString& file, const QString& nome) {
        // The bytes are read before the golden file may be rewritten; when RAVO_WRITE_GOLDEN is
        // set, the comparison below checks the new golden file against what was just printed.
        const QByteArray scritto = test::LeggiFile(file);
        const QString golden = test::CartellaGoldenAllegati() + QLatin1Char('/') + nome;
        if (qEnvironmentVariableIsSet("RAVO_WRITE_GOLDEN")) {
            // The file object lives in this block so that it is flushed and closed before the
            // golden file is read again below. A failed open leaves the helper, not the calling
            // test.
            QFile g(golden);
            ASSERT_TRUE(g.open(QIODevice::WriteOnly));
            g.write(scritto);
        }
        EXPECT_EQ(QString::fromUtf8(scritto), QString::fromUtf8(test::LeggiFile(golden)));
    }
    // Only the finished print is left: the work files are gone.
    void NessunFileDiLavoro() {
        // A Temp folder that does not exist also lists as empty, so this holds whether or not the
        // print created one. The names found are added to the failure message.
        EXPECT_TRUE(QDir(home.filePath("Temp")).entryList(QDir::Files).isEmpty())
            << QDir(home.filePath("Temp")).entryList(QDir::Files).join(' ').toStdString();
    }
    // Codes, sex and province are given in small letters on purpose: the print has to show them in
    // capitals, as with "mi", looked for later as "MI". The birth date is a date, while the year
    // and the commitment date are text.
    static DatiFileTelematico Dichiarante() {
        DatiFileTelematico d;
        d.CodiceFiscaleContrib = Variant("rssmra80a01h501u");
        d.PartitaIVAContri = Variant("01234567890");
        d.Cognome = Variant("Rossi");
        d.Nome = Variant("Maria");
        d.Sesso = Variant("f");
        d.DataNascita = Variant(QDate(1980, 2, 1));
        d.ComuneNascita = Variant("Forlì");
        d.ProvinciaNascita = Variant("fc");
        d.Denominazione = Variant("Ditta Prova S.r.l.");
        d.ComuneSedeLegale = Variant("Milano");
        d.ProvinciaSedeLegale = Variant("mi");
        d.CodiceFiscaleSogg = Variant("");
        d.AnnoRiferimento = Variant("2010");
        d.ProgrInvioTelem = Variant(0);
        d.NumTotInviiTelem = Variant(0);
        d.CodFiscIntermediario = Variant("BNCLCU70B02F205V");
        d.NumIscrizioneCaf = Variant("123");
        d.ImpTrasmetViaTelemComun = Variant("Predisp. dal contrib.");
        d.DataImpegno = Variant("15/03/2011");
        d.DatiCliFor = Variant(0);
        return d;
    }
    // Seven rows for four subjects, two customers and two suppliers, numbered 1 to 7 through the
    // year. They cover a name too long for its column, a negative amount, a subject with neither
    // tax code nor VAT number, and a field code that has no description.
    void CoppieDellaBozza() {
        Coppia(2010, 1, "C", "000001", "Costruzioni Edili Fratelli Bianchi e Figli S.n.c.", "RSSMRA80A01H501U",
               "01234567890", "CL004001", 1234.56);
        Coppia(2010, 2, "C", "000001", "Costruzioni Edili Fratelli Bianchi e Figli S.n.c.", "RSSMRA80A01H501U",
               "01234567890", "CL004002", 272);
        Coppia(2010, 3, "C", "000001", "Costruzioni Edili Fratelli Bianchi e Figli S.n.c.", "RSSMRA80A01H501U",
               "01234567890", "CL005001", -101);
        Coppia(2010, 4, "C", "000002", "Beta", "", "", "CL006001", 50);
        Coppia(2010, 5, "F", "F00001", "Uno", "09876543210", "09876543210", "FR005001", 500);
        Coppia(2010, 6, "F", "F00002", "Due", "", "11111111111", "FR010001", 200);
        Coppia(2010, 7, "F", "F00002", "Due", "", "11111111111", "XX000001", 3);
    }
};

TEST_P(StampeAllegati, BozzaComeIlGolden) {
    CoppieDellaBozza();
    const QString file = home.filePath("AllegatiCliFor.txt");
    EXPECT_TRUE(a.MakeStampaBrogliaccioAllegati(azienda, Variant(110), Variant("Studio Contabile Verdi"),
                                                Variant("99999999999"), file, Variant(0), Variant("Persona fisica"),
                                                Dichiarante()));
    ComeIlGolden(file, "bozza.txt");
    NessunFileDiLavoro();
    // The golden file tells that something moved; the checks from here on tell which rule broke,
    // and they hold even when the golden file has just been rewritten.
    const QStringList l = Linee(test::LeggiFile(file));
    ASSERT_EQ(l.size(), 110);
    // Nine heading lines, the body, the barred rest and the two closing lines.
    EXPECT_EQ(l[2], QString(29, ' ') + "B R O G L I A C C I O  E L E N C H I  C L I E N T I / F O R N I T O R I");
    EXPECT_EQ(l[4].size(), 131);
    EXPECT_EQ(l[5].size(), 131);
    EXPECT_EQ(l[7], " ANNO DI RIFERIMENTO     : 2010");
    EXPECT_EQ(l[108], "************************  ELABORATO PRESSO : Studio Contabile Verdi P. IVA: 99999999999  ************************");
    EXPECT_EQ(l[107], QString(130, ' ') + '*');
    // The subject line: a name cut so that label and name fill 50 columns.
    const int soggetto = int(l.indexOf(QRegularExpression("^Prog\\.: 1 .*Cliente.*")));
    ASSERT_GT(soggetto, 0);
    // The columns add up as 13 for the number, 50 for label and name, 33 for the tax code and 33
    // for the VAT number. "Cliente   : " takes 12 of the 50, so 38 characters of the name remain
    // and it ends at "e F".
    EXPECT_EQ(l[soggetto], "Prog.: 1     Cliente   : Costruzioni Edili Fratelli Bianchi e FCod.Fisc. : RSSMRA80A01H501U     "
                           "P.IVA. : 01234567890             ");
    // Description 110, separator 3 and amount 18 make the 131 columns of the page. The subject's
    // line keeps the cents, unlike the total below.
    EXPECT_EQ(l[soggetto + 1], QString("Totale delle operazioni imponibili").leftJustified(110) + " : " +
                                   QString("1.234,56").rightJustified(18));
    // A total line: the whole number of the file, with the amount's decimals.
    EXPECT_TRUE(l.contains(QString("Totale delle operazioni imponibili").leftJustified(110) + " : " +
                           QString("1.235,00").rightJustified(18)));
    // A field whose total is zero keeps its line with 0,00 instead of being left out.
    EXPECT_TRUE(l.contains(QString("Totale delle operazioni imponibili con IVA non esposta in fattura").leftJustified(110) +
                           " : " + QString("0,00").rightJustified(18)));
    // An unknown field code prints an empty description.
    EXPECT_TRUE(l.contains(QString(110, ' ') + " : " + QString("3,00").rightJustified(18)));
}

TEST_P(StampeAllegati, BozzaDichiaranteESoggetti) {
    CoppieDellaBozza();
    const QString file = home.filePath("AllegatiCliFor.txt");
    struct Caso {
        int indice;
        int datiCliFor;
        int identita;  // identity lines between the VAT number and the empty line
    };
    // The block after the VAT number follows the index: six lines for 0, three for 1, none for 2.
    // The text "Persona non fisica" is the same in all three runs, so it does not decide the
    // block.
    for (const Caso c : {Caso{0, 0, 6}, Caso{1, 1, 3}, Caso{2, 0, 0}}) {
        DatiFileTelematico d = Dichiarante();
        d.DatiCliFor = Variant(c.datiCliFor);
        // A missing birth date must leave its label with nothing after it, not drop the line: the
        // count of six identity lines below would otherwise fail.
        if (c.indice == 0) d.DataNascita = Variant("");
        // The page length is text here and a number in the golden test; both have to be accepted.
        a.MakeStampaBrogliaccioAllegati(azienda, Variant("110"), Variant("Studio"), Variant("99999999999"), file,
                                        Variant(c.indice), Variant("Persona non fisica"), d);
        const QStringList l = Linee(test::LeggiFile(file));
        const int pi = int(l.indexOf(QRegularExpression("^Partita IVA {13}: .*")));
        ASSERT_GT(pi, 0);
        // With index 1, for example, the three identity lines stand at pi + 1 to pi + 3, the empty
        // line at pi + 4 and the next label at pi + 5.
        EXPECT_EQ(l[pi + c.identita + 1], "") << c.indice;
        EXPECT_EQ(l[pi + c.identita + 2].left(26), "Cod.Fisc.Sogg.div.Contr.: ") << c.indice;
        if (c.indice == 0) {
            EXPECT_TRUE(l.contains("Data di nascita         : "));
        }
        if (c.indice == 1) {
            EXPECT_TRUE(l.contains("Prov. sede legale       : MI"));
        }
        // Unlike indexOf, filter takes a match on part of the line, so the start of the subject
        // line is enough. Seven rows must give four such lines, one per subject.
        const QStringList soggetti = l.filter(QRegularExpression("^Prog\\.: "));
        ASSERT_EQ(soggetti.size(), 4);
        // Each list numbered from 1; the tax code only with DatiCliFor 0.
        EXPECT_EQ(soggetti[2].left(13), "Prog.: 1     ");
        EXPECT_EQ(soggetti[3].mid(63, 33),
                  (c.datiCliFor == 0 ? QString("Cod.Fisc. :") : QString("Cod.Fisc. :")).leftJustified(33));
        // Column 63 is where number and name end (13 + 50). With DatiCliFor 1 the label stays and
        // the code is blank, so the VAT number beside it keeps its column.
        EXPECT_EQ(soggetti[0].mid(63, 33).trimmed(),
                  c.datiCliFor == 0 ? QString("Cod.Fisc. : RSSMRA80A01H501U") : QString("Cod.Fisc. :"));
        EXPECT_EQ(soggetti[3].mid(96), QString("P.IVA. : 11111111111").leftJustified(33));
    }
    // A page too short for the heading: error 5 of the pagination, no file made.
    QFile::remove(file);
    // A try block rather than EXPECT_THROW, because the error's number is checked too. Of 11
    // lines, nine go to the heading and two to the closing lines, which leaves none for the body.
    try {
        a.MakeStampaBrogliaccioAllegati(azienda, Variant(11), Variant("Studio"), Variant("99999999999"), file, Variant(0),
                                        Variant("Persona fisica"), Dichiarante());
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), 5);
    }
    EXPECT_FALSE(QFile::exists(file));
    // The failed print has to clear its work files as well, not just the finished one.
    NessunFileDiLavoro();
}

TEST_P(StampeAllegati, ProgressiviComeIlGolden) {
    // Two customers; a long causal, a long document number, a code missing from the
    // VAT codes, a row without list kind.
    const auto riga = [&](const char* codice, const char* nome, const char* causale, const char* descrizione,
                          const char* data, int numero, const char* serie, const char* iva, double imp, double imposta,
                          const Variant& tipo) {
        cn->Execute("INSERT INTO [Allegati CliFor] ([Anno], [IndicatoreCliFor], [CodiceCliFor], [RagioneSociale], "
                    "[CodiceCausale], [DescrizioneCausale], [DataDocumento], [NumeroDocumento], [SerieDocumento], "
                    "[CodiceIVA], [Imponibile], [Imposta], [Tipo allegato clifor]) "
                    "VALUES (2010, 'C', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {Variant(codice), Variant(nome), Variant(causale), Variant(descrizione),
                     Variant(vb::CDate(Variant(data)).date()), Variant(numero), Variant(serie), Variant(iva),
                     Variant(Currency::fromDouble(imp)), Variant(Currency::fromDouble(imposta)), tipo});
    };
    riga("C00001", "Alfa S.p.A.", "ZFT", "Fattura di vendita con descrizione lunga", "10/02/2010", 12345678, "A", "X22",
         1000, 220, Variant(1));
    // The credit note is negative, so the customer's subtotal has to subtract it: 1000 - 100.50 =
    // 899.50 and 220 - 22.11 = 197.89.
    riga("C00001", "Alfa S.p.A.", "ZN1", "Nota credito", "05/03/2010", 7, "", "X22", -100.5, -22.11, Variant(1));
    riga("C00002", "Dell'Orto | Figli con un nome molto lungo da tagliare", "ZFT", "Fattura", "10/04/2010", 8, "B",
         "QQQ", 50, 0, Variant::null());
    riga("C00002", "Dell'Orto | Figli con un nome molto lungo da tagliare", "ZFT", "Fattura", "11/04/2010", 9, "B",
         "XNI", 1234567.89, 0, Variant(2));
    // Two rows the customers' print of 2010 must leave out: one on the other side, one of another
    // year. The second has the code of a customer in the print. The supplier's row serves the
    // suppliers' print further down.
    RigaEstratta(2010, "F", "F00001", 1, 5, 1.1);
    RigaEstratta(2011, "C", "C00001", 1, 5, 1.1);
    const QString file = home.filePath("ProgressiviAllegati.txt");
    a.MakeStampaControlloProgressivi(barra, azienda, Variant("Studio Contabile Verdi"), Variant("99999999999"), file,
                                     Variant("15/03/2011"), Variant("2010"), Variant("C"), Variant(110));
    ComeIlGolden(file, "progressivi_clienti.txt");
    NessunFileDiLavoro();
    // Read before the later prints, which use the same recorder.
    EXPECT_EQ(barra.testi, QStringList{"Pronto"});
    const QStringList l = Linee(test::LeggiFile(file));
    ASSERT_EQ(l.size(), 110);
    EXPECT_EQ(l[4].size(), 131);
    EXPECT_EQ(l[4].right(32), "Data: 15/03/11    Pag:     1 ===");
    EXPECT_EQ(l[6], " ANNO DI RIFERIMENTO   : 2010");
    EXPECT_EQ(l[109], "****************** STAMPA ELABORATA PRESSO : Studio Contabile Verdi P. IVA: 99999999999  ************************");
    // Column by column: a document line, a subtotal and a summary line.
    const int doc = int(l.indexOf(QRegularExpression("^ZFT Fattura di vendita.*")));
    ASSERT_GT(doc, 0);
    EXPECT_EQ(l[doc - 2], "Cliente   : C00001 Alfa S.p.A.                    ");
    // Causal code and description share 25 columns: "ZFT", a blank and the first 21 characters of
    // the description.
    EXPECT_EQ(l[doc].mid(0, 25), "ZFT Fattura di vendita co");
    // A number longer than six digits keeps its first six: 12345678 is shown as 123456, and the
    // series after it stays in its column.
    EXPECT_EQ(l[doc].mid(26, 6), "123456");
    EXPECT_EQ(l[doc].mid(33, 1), "A");
    EXPECT_EQ(l[doc].mid(35, 8), "10/02/10");
    EXPECT_EQ(l[doc].mid(45, 25), "X22 Imponibile 22%       ");
    // The two amounts touch: 71 + 18 = 89, where the tax begins, and 89 + 18 = 107, where the list
    // kind begins.
    EXPECT_EQ(l[doc].mid(71, 18), QString("1.000,00").rightJustified(18));
    EXPECT_EQ(l[doc].mid(89, 18), QString("220,00").rightJustified(18));
    EXPECT_EQ(l[doc].mid(107), "  1 Imponibile");
    // 64 blanks and 43 dashes end at column 107, the right edge of the tax. "Totali " is 7 long,
    // so the subtotals start at column 71, under the amounts they add up.
    EXPECT_EQ(l[doc + 2], QString(64, ' ') + QString(43, '-'));
    EXPECT_EQ(l[doc + 3], QString(64, ' ') + "Totali " + QString("899,50").rightJustified(18) +
                              QString("197,89").rightJustified(18));
    // Label and code take 19 of the 50 columns and leave 31 for the name. The apostrophe and the
    // bar inside it must come out as stored.
    EXPECT_TRUE(l.contains("Cliente   : C00002 Dell'Orto | Figli con un nome m"));
    // Picks document 8 of series B, the row with the unknown VAT code and no list kind; document 9
    // of the same customer does not match.
    const int senza = int(l.indexOf(QRegularExpression("^ZFT Fattura +8 B.*")));
    ASSERT_GT(senza, 0);
    // A code missing from the VAT codes is printed alone, without description. It must not drop
    // the row, whose 50,00 also appears in the summary below.
    EXPECT_EQ(l[senza].mid(45, 25), QString("QQQ").leftJustified(25));
    // A null list kind leaves four blanks, the width the kind's number takes in the other rows,
    // and no description.
    EXPECT_EQ(l[senza].mid(107), "    ");
    EXPECT_TRUE(l.contains(QString(45, ' ') + "RIEPILOGO TOTALI PER CODICE IVA"));
    EXPECT_TRUE(l.contains(QString(45, ' ') + QString("QQQ").leftJustified(25) + ' ' + QString("50,00").rightJustified(18) +
                           QString("0,00").rightJustified(18)));

    // Suppliers: their title and label; a print date that is no date is today's.
    a.MakeStampaControlloProgressivi(barra, azienda, Variant("Studio"), Variant("9"), file, Variant("mai"), Variant(2010),
                                     Variant("F"), Variant(110));
    // The print replaces the customers' file under the same name, so what is read here is the
    // suppliers' list alone.
    const QStringList f = Linee(test::LeggiFile(file));
    EXPECT_TRUE(f[4].startsWith("===  S T A M P A   D E T T A G L I O   D O C U M E N T I   A L L E G A T I   F O R N I T O R I     Data: " +
                                QDate::currentDate().toString("dd/MM/yy")));
    EXPECT_EQ(f[4].size(), 131);
    EXPECT_TRUE(f.contains(QString("Fornitore : F00001").leftJustified(50)));
    // A year without rows: the subtotal rule and a line of zeros, no summary.
    a.MakeStampaControlloProgressivi(barra, azienda, Variant("Studio"), Variant("9"), file, Variant("15/03/2011"),
                                     Variant(2009), Variant("C"), Variant(110));
    const QStringList v = Linee(test::LeggiFile(file));
    // Without rows the rule and the zero subtotal stand directly after the heading, with no
    // customer's name above them.
    EXPECT_EQ(v[10], QString(64, ' ') + QString(43, '-'));
    EXPECT_EQ(v[11], QString(64, ' ') + "Totali " + QString("0,00").rightJustified(18) + QString("0,00").rightJustified(18));
    // contains on a list compares whole lines; joined into one text, the word is found wherever it
    // stands in a line.
    EXPECT_FALSE(v.join('\n').contains("RIEPILOGO"));
    // A side other than "C" or "F" is refused.
    EXPECT_THROW(a.MakeStampaControlloProgressivi(barra, azienda, Variant("S"), Variant("9"), file, Variant(""),
                                                  Variant(2010), Variant("X"), Variant(110)),
                 RuntimeError);
}

TEST_P(StampeAllegati, DoppiComeIlGolden) {
    // Customers 1 and 2 share a VAT number; three customers without one; a supplier
    // with customer 1's VAT number (no group); customers 5 and 6 share a tax code.
    struct S {
        const char* ind;
        const char* codice;
        const char* nome;
        const char* cf;
        const char* pi;
    };
    // Customers 5 and 6 differ in their tax codes by letter case alone and must still form a
    // group. Customer 1's own tax code equals the supplier's, which must not make a group across
    // the two sides.
    const S soggetti[] = {
        {"C", "C00001", "Alfa S.p.A.", "01234567890", "01234567890"},
        {"C", "C00002", "Alfa Sud S.r.l. con un nome che non entra in cinquanta", "98765432109", "01234567890"},
        {"C", "C00003", "Privato Uno", "PRVNUO70A01H501H", ""},
        {"C", "C00004", "Privato Due", "PRVDUE70A01H501N", ""},
        {"C", "C00007", "Privato Tre", "PRVTRE70A01H501V", ""},
        {"C", "C00005", "Gamma", "GMMGMM70A01H501Z", "55555555555"},
        {"C", "C00006", "Gamma bis", "gmmgmm70a01h501z", "66666666666"},
        {"F", "F00001", "Fornitore Alfa", "01234567890", "01234567890"},
    };
    int p = 0;
    // Two rows for each subject: a VAT number such as 55555555555 stands in two rows but belongs
    // to one customer. The search must count subjects, not rows, or each number would look shared.
    for (const S& s : soggetti) {
        Coppia(2010, ++p, s.ind, s.codice, s.nome, s.cf, s.pi, "CL004001", 10);
        Coppia(2010, ++p, s.ind, s.codice, s.nome, s.cf, s.pi, "CL004002", 2);
    }
    // Has customer 1's VAT number and tax code in another year; it must not join the group of
    // 2010.
    Coppia(2011, 1, "C", "C00009", "Altro anno", "01234567890", "01234567890", "CL004001", 1);
    const QString file = home.filePath("RaggruppamentiAllegati.txt");
    a.MakeStampaControlloDoppi(barra, azienda, Variant("Studio Contabile Verdi"), Variant("99999999999"), file,
                               Variant(QDate(2011, 3, 15)), Variant("2010"), Variant("110"));
    ComeIlGolden(file, "doppi.txt");
    NessunFileDiLavoro();
    // The empty VAT number is a group like the others and comes first, so nothing follows the
    // label's blank.
    EXPECT_EQ(barra.testi.first(), "Controllo Partita IVA ");
    // The progress text shows the shared code in capitals, while the print below keeps each
    // customer's own spelling.
    EXPECT_TRUE(barra.testi.contains("Controllo Codice Fiscale GMMGMM70A01H501Z"));
    EXPECT_EQ(barra.testi.last(), "Pronto");
    const QStringList l = Linee(test::LeggiFile(file));
    ASSERT_EQ(l.size(), 110);
    EXPECT_EQ(l[4].size(), 131);
    EXPECT_EQ(l[4].right(32), "Data: 15/03/11    Pag:     1 ===");
    EXPECT_EQ(l[2], "DITTA : Ditta Prova S.r.l.                       Corso Italia 10 - 20122 Milano (MI)                   "
                    "         P.IVA : 01234567890");
    EXPECT_EQ(l[6], " ANNO DI RIFERIMENTO     : 2010");
    // The body starts after the eight heading lines.
    const QStringList corpo = l.mid(8, 14);
    EXPECT_EQ(corpo, (QStringList{
                         " RICERCA PARTITE IVA DOPPIE NEI DATI RELATIVI AGLI ALLEGATI CLIENTI/FORNITORI",
                         QString(131, '-'),
                         QString("C C00003 Privato Uno").leftJustified(50) + " Partita IVA    : ",
                         QString("C C00004 Privato Due").leftJustified(50) + " Partita IVA    : ",
                         QString("C C00007 Privato Tre").leftJustified(50) + " Partita IVA    : ",
                         QString(131, '-'),
                         "C C00001 Alfa S.p.A.                               Partita IVA    : 01234567890",
                         "C C00002 Alfa Sud S.r.l. con un nome che non entra Partita IVA    : 01234567890",
                         QString(131, '-'),
                         " RICERCA CODICI FISCALI DOPPI NEI DATI RELATIVI AGLI ALLEGATI CLIENTI/FORNITORI",
                         QString(131, '-'),
                         "C C00005 Gamma                                     Codice Fiscale : GMMGMM70A01H501Z",
                         "C C00006 Gamma bis                                 Codice Fiscale : gmmgmm70a01h501z",
                         QString(131, '-'),
                     }));
    // The rest of the page barred: a diagonal of "*" ending in column 131.
    for (int i = 22; i < 109; ++i) {
        EXPECT_EQ(l[i].trimmed(), "*") << i;
        EXPECT_EQ(l[i].size(), 131 - (108 - i)) << i;
    }
    EXPECT_EQ(l[108], QString(130, ' ') + '*');
    EXPECT_EQ(l[109], "****************** STAMPA ELABORATA PRESSO : Studio Contabile Verdi P. IVA: 99999999999  ************************");

    // More groups than a page holds: numbered pages of 12 lines, each with its heading.
    a.MakeStampaControlloDoppi(barra, azienda, Variant("Studio"), Variant("9"), file, Variant("x"), Variant(2010),
                               Variant(12));
    const QStringList pagine = Linee(test::LeggiFile(file));
    // An exact multiple of 12 means that the last page is filled up too. The heading takes eight
    // lines of each page, so the 14 body lines above cannot fit on one or two.
    ASSERT_EQ(pagine.size() % 12, 0);
    ASSERT_GE(pagine.size(), 36);
    // The page number stands on the heading's fifth line: index 4 on the first page, 12 + 4 on the
    // second and 24 + 4 on the third.
    EXPECT_EQ(pagine[12 + 4].right(18), "    Pag:     2 ===");
    EXPECT_EQ(pagine[24 + 4].right(18), "    Pag:     3 ===");
    EXPECT_TRUE(pagine[4].contains("Data: " + QDate::currentDate().toString("dd/MM/yy")));
    // A year without totals: only the heading, the barred body and the closing line.
    a.MakeStampaControlloDoppi(barra, azienda, Variant("Studio"), Variant("9"), file, Variant(""), Variant(2009),
                               Variant(110));
    const QStringList vuota = Linee(test::LeggiFile(file));
    ASSERT_EQ(vuota.size(), 110);
    EXPECT_EQ(vuota[8], QString(30, ' ') + '*');
    // Ten lines at least.
    EXPECT_THROW(a.MakeStampaControlloDoppi(barra, azienda, Variant("Studio"), Variant("9"), file, Variant(""),
                                            Variant(2010), Variant(9)),
                 RuntimeError);
}

// TEST_P cases run only once they are instantiated with parameters, so the fixture has to be named
// here for the tests above to take part.
RAVO_BOTH_KINDS(StampeAllegati);

} // namespace
