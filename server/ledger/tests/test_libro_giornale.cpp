// The general journal book of a month: the text, column by column against the
// expected book, trial and final prints, the marks by key, the progressives, the
// sheet counter, and everything inside the caller's transaction.
#include "DbTest.h"
#include "RifiutaScrittura.h"
#include "core/modFWRavo.h"
#include "core/modRavoServer.h"
#include "journal/clsPrimaNota.h"
#include "ledger/clsLibroGiornale.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsNumerazioneFogli.h"
#include "setup/clsProgAzienda.h"
#include "ui/ScriptedUserInterface.h"
#include "BarraTesti.h"
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

// A fixture with one small journal: nine lines of March 2026 on three days and one line of April.
// Tests add or alter lines, print through stampa, then look at the returned text, at esito and
// libro.Avvisi, and at the marks and counters left in the database.
class LibroGiornale : public test::DbTest {
protected:
    // The base SetUp comes first because the rest needs its connection. When it skips or fails,
    // nothing below it runs.
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(home.isValid());
        // The program's home points at a temporary folder, so a test leaves nothing in a real one.
        qputenv("RAVO_HOME", home.path().toUtf8());
        modRavoServer::cnGlobale = cn;
        // The number of decimals is a global setting. The old value is kept in the fixture for
        // TearDown, and 2 is set because the expected amounts are written like 122,00.
        decimali = modFWRavo::Decimali_importi;
        modFWRavo::Decimali_importi = 2;
        // The book and its four helper objects share the test's connection. That is what lets one
        // BeginTrans in a test cover marks, progressives and sheet numbers together.
        for (auto* o : std::initializer_list<db::ConnectionPtr*>{&libro.cn, &azienda.cn, &progressivi.cn, &primaNota.cn, &fogli.cn})
            *o = cn;
        // An account code in a journal line is group, account and sub-account joined: '97', '01',
        // '001' is 9701001.
        cn->Execute("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) VALUES "
                    "('97', '01', '001', 'Clienti prova'), ('97', '02', '001', 'Ricavi di vendita prova'), "
                    "('97', '03', '001', 'Iva su vendite prova'), ('97', '04', '001', 'Banca prova conto corrente')");
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale]) VALUES "
                    "('X1', 'Fattura vendita'), ('X2', 'Incasso fattura')");
        // This description prints in the column of the supplementary text on lines with code Z22
        // and no text of their own.
        cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Descrizione Iva]) VALUES ('Z22', 'Iva 22 per cento')");
        // The name is longer than the 31 characters of the account column on purpose: it must be
        // cut after "commercio al".
        cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale]) VALUES "
                    "('000007', 'Rossi Mario S.r.l. commercio all''ingrosso')");
        cn->Execute("UPDATE [Tabella Azienda] SET [Ragione Sociale] = 'Ditta Prova S.p.A.'");
        // Three days of March: a sales invoice with its VAT line, a collection with
        // document 0 and no series, two registrations on one day (one line of
        // neither side).
        riga("00001", "", "001", "D", "2026-03-02", "9701001", "C", "000007", 15, "A", 3, "X1", "", "", "122");
        riga("00001", "", "002", "A", "2026-03-02", "9702001", "", "", 15, "A", 3, "X1", "merce", "", "100");
        riga("00001", "", "003", "A", "2026-03-02", "9703001", "", "", 15, "A", 3, "X1", "", "Z22", "22");
        // Same registration and same line number as the invoice's first line, told apart by type
        // "I" alone, so a key without the type would confuse the two. It also brings the day's
        // credit to 100 + 22 + 22 = 144 against a debit of 122.
        riga("00001", "I", "001", "A", "2026-03-02", "9703001", "", "", 15, "A", 3, "X1", "", "Z22", "22");
        // Number 0 and an empty series must leave the document and protocol columns blank, not
        // print a zero.
        riga("00002", "", "001", "D", "2026-03-05", "9704001", "", "", 0, "", 0, "X2", "bonifico", "", "50");
        riga("00002", "", "002", "A", "2026-03-05", "9701001", "C", "000007", 0, "", 0, "X2", "", "", "50");
        // The amount is text with a decimal comma, converted by CCur in riga; it prints as 10,50.
        riga("00003", "", "001", "D", "2026-03-09", "9704001", "", "", 0, "", 0, "X2", "", "", "10,5");
        riga("00003", "", "002", "A", "2026-03-09", "9702001", "", "", 0, "", 0, "X2", "", "", "10,5");
        // Side "X" is neither debit nor credit: the line is printed and numbered, but its 7,00
        // enters no total. The day closes at 10,50 on both sides.
        riga("00004", "", "001", "X", "2026-03-09", "9702001", "", "", 0, "", 0, "X2", "storno", "", "7");
        // Outside the printed month. A selection that ran past 31 March would show up as a tenth
        // row and a tenth mark.
        riga("00005", "", "001", "D", "2026-04-01", "9704001", "", "", 0, "", 0, "X2", "", "", "1");
    }
    // The global connection is released before the base class closes down, so that it does not
    // outlive the test's database.
    void TearDown() override {
        modFWRavo::Decimali_importi = decimali;
        modRavoServer::cnGlobale.reset();
        qunsetenv("RAVO_HOME");
        DbTest::TearDown();
    }

    // Adds one journal line. Dates are ISO text and amounts use a decimal comma; empty arguments
    // are stored as empty strings, not as null. The flag string is not among the columns, so a new
    // line gets the table's default, two blanks and a "0" first, which counts as not printed.
    void riga(const char* numero, const char* tipo, const char* n, const char* da, const char* data, const char* conto,
              const char* ind, const char* cod, int documento, const char* serie, int protocollo, const char* causale,
              const char* supplem, const char* iva, const char* importo) {
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[DataRegistrazione], [ContoPrimaNota], [IndClienteFornitore], [CodClienteFornitore], [NumeroDocumento], "
                    "[SerieDocumento], [NumeroDiProtocollo], [CodiceCausale], [DescrizioneSupplem], [CodiceIva], "
                    "[ImportoMovimento]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {Variant(QString::fromUtf8(numero)), Variant(QString::fromUtf8(tipo)), Variant(QString::fromUtf8(n)),
                     Variant(QString::fromUtf8(da)), Variant(QDate::fromString(QString::fromUtf8(data), Qt::ISODate)),
                     Variant(QString::fromUtf8(conto)), Variant(QString::fromUtf8(ind)), Variant(QString::fromUtf8(cod)),
                     Variant(documento), Variant(QString::fromUtf8(serie)), Variant(protocollo),
                     Variant(QString::fromUtf8(causale)), Variant(QString::fromUtf8(supplem)), Variant(QString::fromUtf8(iva)),
                     Variant(vb::CCur(Variant(QString::fromUtf8(importo))))});
    }

    // Runs the print of March 2026 into a file and returns its lines.
    QStringList stampa(const char* tipo, bool codici = false, bool numerazione = false, int righePagina = 40) {
        // The old file is removed first, so that a run that writes nothing gives an empty list and
        // not the text of the run before.
        const QString file = home.filePath(QStringLiteral("Giornale.txt"));
        QFile::remove(file);
        // The outcome is kept in esito, because the return value is taken by the lines. Both are
        // needed: a month without data gives no lines and yet succeeds.
        esito = libro.StampaLibroGiornale(barra, azienda, progressivi, primaNota, fogli, QStringLiteral("Studio Bianchi"),
                                          QStringLiteral("01234567890"), file, 3, 2026, codici, QString::fromLatin1(tipo),
                                          righePagina, numerazione, QStringLiteral("_"), Variant(QStringLiteral("PC1")), 7);
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) return {};
        // The file ends with a line break, so the split leaves one empty string at the end. It is
        // dropped to keep the count a multiple of the page length.
        QStringList r = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        if (!r.isEmpty() && r.last().isEmpty()) r.removeLast();
        return r;
    }
    // The text lines of the pages (headings and footers left out).
    static QStringList corpo(const QStringList& pagine, int righePagina) {
        // On each page the first nine lines are heading and the last two footer. With 40 lines,
        // positions 9 to 37 are text; with 12, position 9 alone. The length must be the one given
        // to stampa, or the positions drift from page to page.
        QStringList c;
        for (int i = 0; i < pagine.size(); ++i) {
            const int p = i % righePagina;
            // Lines starting with an asterisk are left out too, as they fill the page and are not
            // text of the book.
            if (p >= 9 && p < righePagina - 2 && !pagine[i].trimmed().startsWith(QLatin1Char('*'))) c << pagine[i];
        }
        while (!c.isEmpty() && c.last().trimmed().isEmpty()) c.removeLast();
        // Blank lines at the end are gone by now, while those between text lines stay, so the
        // indexes used by the tests match the printed order.
        return c;
    }
    QString progressivo(const char* colonna) {
        // The column name is put into the statement because an identifier cannot be a bound
        // parameter. Callers pass fixed names.
        return vb::AsText(cn->Scalar(QStringLiteral("SELECT [%1] FROM [Progressivi Azienda Ravo]").arg(QLatin1String(colonna))));
    }
    long marcate() {
        // The second character of the flag string is the journal's mark. The count covers the
        // whole table, not just March.
        return vb::CLng(cn->Scalar("SELECT count(*) FROM [Prima Nota] WHERE substr([Stringa10indicatori], 2, 1) = 'G'"));
    }

    QTemporaryDir home;
    // Receives messages when Avvisi.Mostra is called; the print itself just collects its notices
    // in libro.Avvisi.
    ScriptedUserInterface ui;
    // Takes the progress texts of the print. A test can hang a function on azione to act in the
    // middle of a run.
    test::BarraTesti barra;
    clsLibroGiornale libro;
    clsAnagraficaAzienda azienda;
    clsProgAzienda progressivi;
    clsPrimaNota primaNota;
    clsNumerazioneFogli fogli;
    // Result of the latest stampa call, overwritten by the next one.
    bool esito = false;
    qint16 decimali = 0;
};

// The expected text of the month, column by column.
const char* const kMarzo[] = {
    "         Movimenti del  02/03/2026                          "
    "         --------------------------------------------------------------",
    "000001 02/03/26     15/A           3 Rossi Mario S.r.l. comm"
    "ercio al Fattura vendita                                    122,00",
    "000002 02/03/26     15/A           3 Ricavi di vendita prova"
    "         Fattura vendita      merce                              100,00",
    "000003 02/03/26     15/A           3 Iva su vendite prova   "
    "         Fattura vendita      Iva 22 per cento                    22,00",
    "000004 02/03/26     15/A           3 Iva su vendite prova   "
    "         Fattura vendita      Iva 22 per cento                    22,00",
    "                                     Totale DARE  del giorno"
    "  02/03/2026                                                122,00",
    "                                     Totale AVERE del giorno"
    "  02/03/2026                                                     144,00",
    "         Movimenti del  05/03/2026                          "
    "         --------------------------------------------------------------",
    "000005 05/03/26                      Banca prova conto corre"
    "nte      Incasso fattura      bonifico                       50,00",
    "000006 05/03/26                      Rossi Mario S.r.l. comm"
    "ercio al Incasso fattura                                          50,00",
    "                                     Totale DARE  del giorno"
    "  05/03/2026                                                 50,00",
    "                                     Totale AVERE del giorno"
    "  05/03/2026                                                      50,00",
    "         Movimenti del  09/03/2026                          "
    "         --------------------------------------------------------------",
    "000007 09/03/26                      Banca prova conto corre"
    "nte      Incasso fattura                                     10,50",
    "000008 09/03/26                      Ricavi di vendita prova"
    "         Incasso fattura                                          10,50",
    "                                                            "
    "         --------------------------------------------------------------",
    "000009 09/03/26                      Ricavi di vendita prova"
    "         Incasso fattura      storno                               7,00",
    "                                     Totale DARE  del giorno"
    "  09/03/2026                                                 10,50",
    "                                     Totale AVERE del giorno"
    "  09/03/2026                                                      10,50",
    "                                     TOTALE DARE  PROGRESSIV"
    "O                                                          182,50",
    "                                     TOTALE AVERE PROGRESSIV"
    "O                                                                204,50",
};

// Uses the trial print, type "P", so the same data can be printed again with codes further down.
TEST_P(LibroGiornale, MonthTextColumnByColumn) {
    const QStringList pagine = stampa("P");
    ASSERT_TRUE(esito);
    ASSERT_FALSE(pagine.isEmpty());
    const QStringList c = corpo(pagine, 40);
    // 21 lines are expected: three day headings, nine rows, one separator between the two
    // registrations of 9 March, six day totals and two progressives. The count is asserted first
    // because the loop indexes kMarzo by it.
    ASSERT_EQ(c.size(), int(std::size(kMarzo))) << c.join('\n').toStdString();
    for (int i = 0; i < c.size(); ++i)
        EXPECT_EQ(c[i].toStdString(), std::string(kMarzo[i])) << "line " << i;

    // Columns the layout fixes: a debit ends in 126, a credit in 131; the account text in 38-68.
    EXPECT_EQ(c[1].size(), 126);
    // Credits end five columns after debits, so the line length alone tells which side an amount
    // was printed on.
    EXPECT_EQ(c[2].size(), 131);
    EXPECT_EQ(c[1].mid(37, 31), QStringLiteral("Rossi Mario S.r.l. commercio al"));
    // Every page has the heading, the text lines and the footer: 40 lines each.
    EXPECT_EQ(pagine.size() % 40, 0);
    EXPECT_EQ(pagine[2], QString(45, QLatin1Char(' ')) + QStringLiteral("G I O R N A L E     G E N E R A L E"));
    EXPECT_TRUE(pagine[4].startsWith(QStringLiteral(" Azienda: Ditta Prova S.p.A.")));
    EXPECT_EQ(pagine[38], QStringLiteral("************************  ELABORATO PRESSO : Studio Bianchi P. IVA: 01234567890  ************************"));
    EXPECT_TRUE(pagine[0].trimmed().isEmpty()); // no sheet numbers
    // A trial print changes nothing.
    EXPECT_EQ(marcate(), 0);
    EXPECT_TRUE(libro.Avvisi.Vuoto());

    // With the codes: the sub-account, and "/" and the customer's code before the name.
    const QStringList conCodici = corpo(stampa("P", true), 40);
    // Codes use up part of the same 31 characters: "9701001/000007 " takes 15 and leaves 16 for
    // the name. The column does not grow.
    EXPECT_EQ(conCodici[1].mid(37, 31), QStringLiteral("9701001/000007 Rossi Mario S.r."));
    EXPECT_EQ(conCodici[2].mid(37, 31), QStringLiteral("9702001 Ricavi di vendita prova"));
}

TEST_P(LibroGiornale, FinalPrintMarksWhatItPrintedAndRunsOn) {
    // The trial runs before the final print, so equal texts also show that the trial used up no
    // row numbers and added nothing to the progressives.
    const QStringList prova = stampa("P");
    const QStringList bollato = stampa("B");
    EXPECT_EQ(bollato, prova); // same text and row numbers
    EXPECT_EQ(marcate(), 9);    // the April line is not the month's
    EXPECT_EQ(progressivo("NumRigaLibroGiornale"), QStringLiteral("9"));
    // Debits of the three days: 122 + 50 + 10,50 = 182,50.
    EXPECT_EQ(vb::CCur(cn->Scalar("SELECT [ProgDareLibroGiornale] FROM [Progressivi Azienda Ravo]")), vb::CCur(Variant(182.5)));
    // Credits: 144 + 50 + 10,50 = 204,50. The 7,00 of the line with neither side is in neither
    // sum.
    EXPECT_EQ(vb::CCur(cn->Scalar("SELECT [ProgAvereLibroGiornale] FROM [Progressivi Azienda Ravo]")), vb::CCur(Variant(204.5)));
    // The stored date is the last day of the month, not 9 March, the day of the last movement.
    EXPECT_EQ(vb::Format(cn->Scalar("SELECT [UltimaStampaGiornale] FROM [Progressivi Azienda Ravo]"), "dd/mm/yyyy"),
              QStringLiteral("31/03/2026"));

    // A second final print finds no days.
    EXPECT_TRUE(stampa("B").isEmpty());
    // Nothing to print is a success with a notice, unlike a refused page length or a failed mark,
    // which return false.
    EXPECT_TRUE(esito);
    ASSERT_EQ(libro.Avvisi.Elenco().size(), 1u);
    EXPECT_EQ(libro.Avvisi.Elenco()[0].testo, QStringLiteral("Nessun dato da stampare."));
    EXPECT_EQ(libro.Avvisi.Elenco()[0].titolo, QStringLiteral("STAMPA"));
    libro.Avvisi.Mostra();
    EXPECT_EQ(ui.messages.size(), 1u);

    // A late line of the printed month prints alone next time; the progressives grow by it only.
    riga("00006", "", "001", "D", "2026-03-05", "9704001", "", "", 0, "", 0, "X2", "tardiva", "", "3");
    // Six lines: the day heading, the row, two day totals and two progressives. Index 1 is
    // therefore the row and index 4 the debit progressive, 182,50 + 3 = 185,50.
    const QStringList tardiva = corpo(stampa("B"), 40);
    ASSERT_EQ(tardiva.size(), 6) << tardiva.join('\n').toStdString();
    EXPECT_TRUE(tardiva[1].startsWith(QStringLiteral("000010 05/03/26")));
    EXPECT_TRUE(tardiva[4].endsWith(QStringLiteral("185,50")));
    EXPECT_EQ(progressivo("NumRigaLibroGiornale"), QStringLiteral("10"));
    EXPECT_EQ(vb::CCur(cn->Scalar("SELECT [ProgDareLibroGiornale] FROM [Progressivi Azienda Ravo]")), vb::CCur(Variant(185.5)));
    // The late line is a debit, so the credit progressive must stay where it was.
    EXPECT_EQ(vb::CCur(cn->Scalar("SELECT [ProgAvereLibroGiornale] FROM [Progressivi Azienda Ravo]")), vb::CCur(Variant(204.5)));
}

TEST_P(LibroGiornale, ALineAddedDuringThePrintStaysUnprinted) {
    // While the second day is written, a line is added to the first, already written.
    barra.azione = [this](const QString& t) {
        if (t.contains(QStringLiteral("05/03/2026")))
            riga("00009", "", "001", "D", "2026-03-02", "9704001", "", "", 0, "", 0, "X2", "nel mentre", "", "4");
    };
    stampa("B");
    // Cleared before the next print, which would otherwise insert the line again.
    barra.azione = nullptr;
    // Marks go to the lines by key. An update over the month's dates would give 10 here and lose
    // the new line from every later book.
    EXPECT_EQ(marcate(), 9);
    EXPECT_EQ(cn->Scalar("SELECT [Stringa10indicatori] FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00009'").toString(),
              QStringLiteral("  0       "));
    // The marks keep the rest of the flag string.
    EXPECT_EQ(cn->Scalar("SELECT [Stringa10indicatori] FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00001' "
                         "AND [NumRigaAVideo] = '001' AND [TipoRigaIvaNormale] = ''").toString(),
              QStringLiteral(" G0       "));
    // The other nine lines are marked by now, so this trial holds the new line alone, right after
    // its day heading.
    const QStringList dopo = corpo(stampa("P"), 40);
    ASSERT_FALSE(dopo.isEmpty());
    EXPECT_TRUE(dopo[1].contains(QStringLiteral("nel mentre")));
}

TEST_P(LibroGiornale, RollbackLeavesEverythingAsItWas) {
    // The test plays the caller, who owns the transaction. Numbering is switched on so that a
    // sheet counter is written too and has to be undone.
    cn->BeginTrans();
    stampa("B", false, true);
    // Read on the same connection, so the marks are visible before the rollback; this proves there
    // was something to undo.
    EXPECT_EQ(marcate(), 9);
    cn->RollbackTrans();
    EXPECT_EQ(marcate(), 0);
    EXPECT_EQ(progressivo("NumRigaLibroGiornale"), QStringLiteral("0"));
    // The counter row for the year is created by the print, so after the rollback it must be
    // missing, not set to zero.
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Numerazione Fogli] WHERE [TipoStampa] = 'G'")), 0);
}

// Lines already printed on the VAT registers keep their "R" when the book marks
// them; a line carrying "G" already is not printed again.
TEST_P(LibroGiornale, MarksKeepTheOtherFlags) {
    // "R" in the first place and a blank in the second: the four lines are still to be printed in
    // the journal. The "1" in the third place is there to see whether it survives.
    cn->Execute("UPDATE [Prima Nota] SET [Stringa10indicatori] = 'R 1       ' WHERE [NumeroRegistrazione] = '00001'");
    // One of the nine lines is marked beforehand, so eight are left to print.
    cn->Execute("UPDATE [Prima Nota] SET [Stringa10indicatori] = 'RG0       ' WHERE [NumeroRegistrazione] = '00003' "
                "AND [NumRigaAVideo] = '002'");
    const QStringList righe = corpo(stampa("B"), 40);
    ASSERT_TRUE(esito);
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00001' "
                                  "AND [Stringa10indicatori] = 'RG1       '")),
              4);
    // Eight new marks and the one set above.
    EXPECT_EQ(marcate(), 9);
    EXPECT_EQ(progressivo("NumRigaLibroGiornale"), QStringLiteral("8")) << "the line marked before is not counted";
    EXPECT_FALSE(righe.join('\n').contains(QStringLiteral("000009"))) << righe.join('\n').toStdString();
}

// Marks that cannot be written fail the final print, for the caller to roll back
// the progressives stored with them: a next final print would add those lines again.
TEST_P(LibroGiornale, MarksRefusedFailThePrint) {
    // Makes the database refuse updates of registration 00003, so the marking fails after it may
    // already have reached the two registrations before it.
    test::RifiutaScrittura(cn, isPostgres(), QStringLiteral("Prima Nota"), QStringLiteral("NumeroRegistrazione"),
                           QStringLiteral("00003"), QStringLiteral("UPDATE"));
    cn->BeginTrans();
    stampa("B");
    EXPECT_FALSE(esito);
    ASSERT_EQ(libro.Avvisi.Elenco().size(), 1u);
    EXPECT_EQ(libro.Avvisi.Elenco()[0].testo,
              QStringLiteral("Problema in fase di variazione indicatori stampato su libro giornale."));
    // Read before the rollback, so the print itself must leave no partial marks. On PostgreSQL it
    // also shows the transaction is still usable after the refused update, since otherwise this
    // query would fail.
    EXPECT_EQ(marcate(), 0) << "no line of the month is left marked";
    cn->RollbackTrans();
    // The progressives, unlike the marks, are checked after the rollback: undoing them is left to
    // the caller.
    EXPECT_EQ(progressivo("NumRigaLibroGiornale"), QStringLiteral("0"));
}

// Two numbered final prints of one year: the second numbers its pages on from the
// first and stores the number after its own last page.
TEST_P(LibroGiornale, TwoNumberedFinalPrintsOfOneYear) {
    // Twelve lines a page give one text line each, so even this small month fills many sheets.
    const QStringList prima = stampa("B", false, true, 12);
    ASSERT_TRUE(esito);
    const int pagine1 = prima.size() / 12;
    // With a single page, a counter that grew by one per print instead of one per page would pass
    // unnoticed.
    ASSERT_GT(pagine1, 1);
    riga("00006", "", "001", "D", "2026-03-20", "9704001", "", "", 0, "", 0, "X2", "tardiva", "", "3");
    const QStringList seconda = stampa("B", false, true, 12);
    ASSERT_TRUE(esito);
    const int pagine2 = seconda.size() / 12;
    ASSERT_GT(pagine2, 0);
    // The sheet number closes the second line of each page. After 21 pages, the second print
    // starts at 2026/22.
    EXPECT_EQ(seconda[1].right(11).trimmed(), QStringLiteral("2026/%1").arg(pagine1 + 1));
    EXPECT_EQ(seconda[(pagine2 - 1) * 12 + 1].right(11).trimmed(), QStringLiteral("2026/%1").arg(pagine1 + pagine2));
    // The counter holds the next free number: 21 pages, then 6, leave 28.
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT [Numero] FROM [Numerazione Fogli] WHERE [TipoStampa] = 'G' AND [Anno] = '2026'")),
              pagine1 + pagine2 + 1);
    // The second print updates the year's row instead of adding another.
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Numerazione Fogli] WHERE [TipoStampa] = 'G'")), 1);
}

TEST_P(LibroGiornale, SheetNumbersAndPageLength) {
    // 12 lines a page: one text line each, so one page per line of the book.
    const QStringList pagine = stampa("B", false, true, 12);
    ASSERT_TRUE(esito);
    const int numeroPagine = pagine.size() / 12;
    EXPECT_EQ(pagine.size() % 12, 0);
    EXPECT_EQ(numeroPagine, int(std::size(kMarzo)));
    EXPECT_TRUE(pagine[0].contains(QStringLiteral("LIBRO GIORNALE"))) << pagine[0].toStdString();
    EXPECT_EQ(pagine[1].right(11).trimmed(), QStringLiteral("2026/1"));
    EXPECT_EQ(pagine[12 + 1].right(11).trimmed(), QStringLiteral("2026/2"));
    // Next free number again: 21 pages store 22.
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT [Numero] FROM [Numerazione Fogli] WHERE [TipoStampa] = 'G' AND [Anno] = '2026'")),
              numeroPagine + 1);

    // Nine heading lines and two footer lines take up all 11, leaving no room for text. The result
    // false sets this apart from a month already printed, which returns true.
    EXPECT_FALSE(libro.StampaLibroGiornale(barra, azienda, progressivi, primaNota, fogli, QString(), QString(),
                                           home.filePath(QStringLiteral("x.txt")), 3, 2026, false, QStringLiteral("B"), 11,
                                           false, QStringLiteral("_"), Variant(), 0));
    // The refusal comes before the output file is created.
    EXPECT_FALSE(QFile::exists(home.filePath(QStringLiteral("x.txt"))));
}

// The account text of a line without customer or supplier is the description of its
// sub-account only: a group or account row of the chart sharing the code's first
// characters never stands in for it, and a code without a sub-account row prints blank.
TEST_P(LibroGiornale, DescriptionOfTheSubAccountOnly) {
    // Three levels under the same first characters: group 97, account 9705 and sub-account
    // 9705002. Just the last may supply a text.
    cn->Execute("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) VALUES "
                "('97', '', '', 'Gruppo prova'), ('97', '05', '', 'Conto prova'), ('97', '05', '002', 'Cassa prova')");
    // Leaves the two lines of 5 March as a control: one with a sub-account's description, one with
    // a customer's name.
    cn->Execute("DELETE FROM [Prima Nota] WHERE [NumeroRegistrazione] <> '00002'");
    // The four lines try a full code, a code that stops at the account, one that stops at the
    // group, and a full code with no row in the chart. Only the first has a text to print.
    riga("00001", "", "001", "D", "2026-03-02", "9705002", "", "", 0, "", 0, "X2", "", "", "1");
    riga("00001", "", "002", "A", "2026-03-02", "9705", "", "", 0, "", 0, "X2", "", "", "1");
    riga("00003", "", "001", "D", "2026-03-02", "97", "", "", 0, "", 0, "X2", "", "", "2");
    riga("00003", "", "002", "A", "2026-03-02", "9705003", "", "", 0, "", 0, "X2", "", "", "2");
    // Order of the lines: 0 is the day heading, 1 and 2 the first registration, 3 the separator, 4
    // and 5 the second, 6 and 7 the totals, 8 the next heading, 9 and 10 the lines of 5 March. The
    // table below uses these indexes.
    const QStringList c = corpo(stampa("P"), 40);
    ASSERT_GE(c.size(), 11) << c.join('\n').toStdString();
    const struct {
        int riga;
        const char* conto;
    } attesi[] = {{1, "Cassa prova"}, {2, ""}, {4, ""}, {5, ""}, {9, "Banca prova conto corrente"},
                  {10, "Rossi Mario S.r.l. commercio al"}};
    // The column is trimmed before comparing, so an empty expected text means 31 blanks.
    for (const auto& a : attesi)
        EXPECT_EQ(c[a.riga].mid(37, 31).trimmed().toStdString(), std::string(a.conto)) << c[a.riga].toStdString();
}

// Runs each test above on both kinds of database.
RAVO_BOTH_KINDS(LibroGiornale);

} // namespace
