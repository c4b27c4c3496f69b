// The depreciation posting window and its two dialogs on a company of either kind:
// the year tool, the proposal grid, sorting, a row's sub-accounts changed, a row
// dropped, the checks before posting, the posting with its outcome message, and a
// failure half-way that leaves the journal as it was.
#include "assetprocessing/frmCespitiContabilizza.h"
#include "assetprocessing/frmCespitiContabilizzaParametri.h"
#include "assetprocessing/frmCespitiContabilizzaRiga.h"
#include "controls/FlexGrid.h"
#include "fields/FormEvents.h"
#include "fields/tests/RispostaDialogo.h"
#include "reference_tables/tests/ReferenceTest.h"
#include "QtPrinters.h"
#include <QComboBox>
#include <QHeaderView>

namespace ravo::test {
namespace {

using client::frmCespitiContabilizza;
using client::frmCespitiContabilizzaParametri;
using client::frmCespitiContabilizzaRiga;



// Drives the depreciation posting window against a small asset register that it rebuilds for each
// test. SetUp leaves two categories with one asset each, a test adds dated movements with
// movimento, opens the window and picks a year with anno, and then reads the proposal back through
// griglia and the posted journal through righe. Modal dialogs are answered by a callback armed
// before the command that opens them, since that command does not return until the dialog closes.
// The static account and cause lists are shared by the whole process, so they are saved and put
// back around each test.
class Contabilizza : public FinestraTest<frmCespitiContabilizza> {
public:
    void SetUp() override {
        FinestraTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Movements, journal and balances are emptied as well as the assets, because the tests
        // compare complete contents: the journal as one string, its record count, and a balance
        // check that expects no amounts at all.
        for (const char* t : {"Cespiti", "CespitiCategorie", "CespitiMovimentiTestate", "CespitiMovimentiRighe",
                              "Prima Nota", "Saldi Piano Dei Conti"})
            esegui(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        // The accounts are chosen so that a mix-up shows. Category A has four different ones, so
        // ordinary and accelerated rows cannot be confused. B uses A's accelerated pair as its
        // ordinary pair, and its accelerated fund is NULL, which is what the missing sub-account
        // test relies on.
        esegui(QStringLiteral(
            "INSERT INTO [CespitiCategorie] ([CodiceCategoria], [DescrizioneCategoria], [IndNatura], [SottCostoAmmOrd], "
            "[SottFondoAmmOrd], [SottCostoAmmAnt], [SottFondoAmmAnt]) VALUES "
            "('A', 'Impianti', 0, '3401001', '0301001', '3401002', '0301002'), "
            "('B', 'Marchi', 1, '3401002', '0301002', '3401001', NULL)"));
        esegui(QStringLiteral("INSERT INTO [Cespiti] ([CodiceCespite], [CodiceCategoria]) VALUES ('A1', 'A'), ('B1', 'B')"));
        // Tests replace these static functions with their own, so the current ones are kept here
        // for TearDown.
        listaCausali = frmCespitiContabilizzaParametri::Lista;
        listaConti = frmCespitiContabilizzaRiga::Lista;
    }
    // A modal window the test did not expect is closed after a while, so no test hangs on it.
    void ChiudiModaliInattese() {
        // The timer fires inside the event loop of the modal window itself, which is how it can
        // act while the test is blocked in the call that opened it. It is single shot: one window
        // is reported and closed, 3 seconds after the start.
        guardia = std::make_unique<QTimer>();
        guardia->setSingleShot(true);
        QObject::connect(guardia.get(), &QTimer::timeout, [] {
            if (QWidget* m = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "unexpected modal window " << m->objectName().toStdString();
                m->close();
            }
        });
        guardia->start(3000);
    }
    std::unique_ptr<QTimer> guardia;
    void TearDown() override {
        // Dropped first, so a guard still pending cannot fire during the rest of the teardown or
        // in the next test.
        guardia.reset();
        // When SetUp returned early the saved functions are empty, and the check keeps them from
        // overwriting the lists in place.
        if (listaCausali) frmCespitiContabilizzaParametri::Lista = listaCausali;
        if (listaConti) frmCespitiContabilizzaRiga::Lista = listaConti;
        FinestraTest::TearDown();
    }
    std::function<QString(const QString&)> listaCausali, listaConti;
    void movimento(const char* causale, const char* data, const char* cespite, double fisc) {
        // The next number is the highest plus one, and coalesce makes it 1 on the emptied table.
        // The header and its single row share that number, so a movement here concerns one asset.
        // The civil amount is fixed at 0, which means the amounts seen in the grid come from the
        // fiscal column.
        const qint32 n = vb::CLng(cn->Scalar(
            QStringLiteral("SELECT coalesce(max([NumeroMovimento]), 0) + 1 FROM [CespitiMovimentiTestate]")));
        esegui(QStringLiteral("INSERT INTO [CespitiMovimentiTestate] ([NumeroMovimento], [CausaleCespiti], [DataCompetenza]) "
                              "VALUES (?, ?, ?)"),
               {Variant(n), Variant(causale),
                Variant(QDateTime(QDate::fromString(QString::fromLatin1(data), QStringLiteral("dd/MM/yyyy")), QTime()))});
        esegui(QStringLiteral("INSERT INTO [CespitiMovimentiRighe] ([NumeroMovimento], [NumeroRiga], [CodiceCespite], "
                              "[ImportoMovimentoFisc], [ImportoMovimentoCiv]) VALUES (?, 1, ?, ?, 0)"),
               {Variant(n), Variant(cespite), Variant(fisc)});
    }
    void anno(const QString& a) {
        QComboBox* c = w->mnuAnno->comboBox();
        const int i = c->findText(a);
        // A failed ASSERT leaves this helper but not the calling test, which goes on with the year
        // it had.
        ASSERT_GE(i, 0);
        // Setting the index from code does not emit activated, which Qt reserves for a user's
        // choice, so the signal is emitted by hand for the window to react as it would to a click.
        c->setCurrentIndex(i);
        Q_EMIT c->activated(i);
        QApplication::processEvents();
    }
    // Category, kind, debit/credit and amount of each grid row.
    QString griglia() {
        QStringList l;
        // Row 0 holds the headings, so the data starts at 1 and a grid without proposals gives an
        // empty string. A row reads like "A 11 3401001/0301001 1.000,00".
        for (int r = 1; r < w->vsMovimenti->Rows(); ++r)
            l << w->vsMovimenti->TextMatrix(r, 2) + " " + w->vsMovimenti->TextMatrix(r, 4) + " " +
                     w->vsMovimenti->TextMatrix(r, 6) + "/" + w->vsMovimenti->TextMatrix(r, 7) + " " +
                     w->vsMovimenti->TextMatrix(r, 8);
        return l.join(QStringLiteral(" | "));
    }
    QString righe() {
        QStringList l;
        db::Recordset rs;
        // The two sides of a posted row share registration and row number, so the descending order
        // on DareAvere settles which comes first: D before A. Without it the text compared by the
        // tests could change from run to run.
        rs.Open(QStringLiteral("SELECT [NumeroRegistrazione], [NumRigaAVideo], [DareAvere], [ContoPrimaNota], "
                               "[CodiceCausale], [ImportoMovimento], [DataRegistrazione] FROM [Prima Nota] "
                               "ORDER BY [NumeroRegistrazione], [NumRigaAVideo], [DareAvere] DESC"),
                cn);
        for (; !rs.Eof(); rs.MoveNext())
            l << vb::AsText(rs.Fields(0).Value()) + " " + vb::AsText(rs.Fields(1).Value()) + " " +
                     vb::AsText(rs.Fields(2).Value()) + " " + vb::AsText(rs.Fields(3).Value()) + " " +
                     vb::AsText(rs.Fields(4).Value()) + " " + vb::Format(rs.Fields(5).Value(), QStringLiteral("0.00")) +
                     " " + vb::DateValue(rs.Fields(6).Value()).date().toString(QStringLiteral("dd/MM/yyyy"));
        return l.join(QStringLiteral(" | "));
    }
    // Runs Contabilizza confirming the parameters dialog as it opens.
    void contabilizzaConfermando() {
        // Armed before the call below, which opens the dialog and waits for it. The expected 63
        // and 64 are the causes the dialog proposes by itself, for ordinary and accelerated
        // depreciation in that order.
        rispondiDialogo<frmCespitiContabilizzaParametri>([](frmCespitiContabilizzaParametri* d) {
            EXPECT_EQ(Std(d->txtCodCausale[0]->text()), "63");
            EXPECT_EQ(Std(d->txtCodCausale[1]->text()), "64");
            EXPECT_FALSE(d->txtDesCausale[0]->text().isEmpty());
            CliccaStrumento(d, d->acbControlli, QStringLiteral("mnuElabora"));
            QApplication::processEvents();
        });
        w->Contabilizza();
    }
};

TEST_P(Contabilizza, YearToolHeadingsAndRowChecks) {
    movimento("11", "31/12/2024", "A1", 1000);
    movimento("11", "31/12/2024", "B1", 500);
    movimento("12", "31/12/2024", "A1", 80);
    // Opened on the year with depreciation to post, its proposal loaded.
    apri();
    EXPECT_EQ(Std(w->mnuAnno->Text()), "2024");
    EXPECT_EQ(Std(w->mnuAnno->List(0)), "2000");
    // The list runs from 2000 to the year after the current one, so the expected end follows the
    // clock instead of being a fixed text.
    EXPECT_EQ(Std(w->mnuAnno->List(w->mnuAnno->ListCount() - 1)), std::to_string(QDate::currentDate().year() + 1));
    // An ASSERT, because the heading checks below read columns up to 13 and mean nothing on a grid
    // of another shape.
    ASSERT_EQ(w->vsMovimenti->Cols(), 14);
    // Three proposals plus the heading row: the movements differ by category or by cause, so none
    // of them are merged.
    EXPECT_EQ(w->vsMovimenti->Rows(), 4);
    EXPECT_EQ(Std(w->vsMovimenti->TextMatrix(0, 7)), "cAvere");
    EXPECT_EQ(Std(w->vsMovimenti->TextMatrix(0, 13)), "DataReg");
    // The commands by their keys, each named in its tip; a row command without a row says so.
    for (const auto& [nome, tasto] : {std::pair{"mnuAggiorna", "Ctrl+A"}, std::pair{"mnuModifica", "Ctrl+M"},
                                      std::pair{"mnuElimina", "Ctrl+L"}, std::pair{"mnuContabilizza", "Ctrl+B"}}) {
        ActiveBarTool* t = w->acbControlli->Tool(QStringLiteral("tlbStandard"), QString::fromLatin1(nome));
        ASSERT_NE(t, nullptr) << nome;
        EXPECT_TRUE(t->ToolTipText().contains(QString::fromLatin1(tasto))) << nome << ": " << Std(t->ToolTipText());
    }
    // 2023 has no movements, which leaves the heading row alone and gives the row commands nothing
    // to work on.
    anno(QStringLiteral("2023"));
    EXPECT_EQ(w->vsMovimenti->Rows(), 1);
    for (const Qt::Key k : {Qt::Key_M, Qt::Key_L}) {
        ui.messages.clear();
        attiva();
        w->vsMovimenti->setFocus();
        // The key is sent to the widget that really has the focus once the grid has asked for it,
        // so the shortcut is tried from where a user would press it.
        QTest::keyClick(QApplication::focusWidget(), k, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_EQ(ui.messages.size(), 1u) << QKeySequence(k).toString().toStdString();
        EXPECT_EQ(Std(ui.messages[0].prompt), "Selezionare un rigo valido.");
        EXPECT_EQ(Std(ui.messages[0].title), "Contabilizza ammortamenti");
    }
    for (const char* t : {"mnuModifica", "mnuElimina"}) {
        ui.messages.clear();
        strumento(QString::fromLatin1(t));
        ASSERT_EQ(ui.messages.size(), 1u) << t;
        EXPECT_EQ(Std(ui.messages[0].prompt), "Selezionare un rigo valido.");
    }

    anno(QStringLiteral("2024"));
    // Cause 11 takes the category's ordinary accounts and 12 the accelerated ones: A gives
    // 3401001/0301001 for its 1000 and 3401002/0301002 for its 80. The rows come by category and
    // then by cause, not in the order of the movements, where B's came second.
    EXPECT_EQ(Std(griglia()),
              "A 11 3401001/0301001 1.000,00 | A 12 3401002/0301002 80,00 | B 11 3401002/0301002 500,00");
    // The two account columns, 6 and 7, carry the colour of what can be changed; the amount in
    // column 8 must not.
    EXPECT_EQ(w->vsMovimenti->CellBackColor(1, 6), FlexGrid::ColoreVB(frmCespitiContabilizza::ColoreModificabile));
    EXPECT_EQ(w->vsMovimenti->CellBackColor(3, 7), FlexGrid::ColoreVB(frmCespitiContabilizza::ColoreModificabile));
    EXPECT_NE(w->vsMovimenti->CellBackColor(1, 8), FlexGrid::ColoreVB(frmCespitiContabilizza::ColoreModificabile));

    // A heading click sorts by that column, amounts as numbers.
    Q_EMIT w->vsMovimenti->horizontalHeader()->sectionClicked(8);
    // Sorted as text the result would be the exact reverse, since "1.000,00" comes before "500,00"
    // and "500,00" before "80,00".
    EXPECT_EQ(Std(griglia()),
              "A 12 3401002/0301002 80,00 | B 11 3401002/0301002 500,00 | A 11 3401001/0301001 1.000,00");

    // Back to a year without depreciation: the headings alone.
    anno(QStringLiteral("2023"));
    EXPECT_EQ(w->vsMovimenti->Rows(), 1);
    EXPECT_EQ(Std(w->vsMovimenti->TextMatrix(0, 8)), "Importo");
}

// Without depreciation the year list opens on the current year, not on its first.
TEST_P(Contabilizza, SenzaAmmortamentiApreSullAnnoInCorso) {
    // Cause 01 is not depreciation, so this movement must neither make 2024 the proposed year nor
    // produce a row.
    movimento("01", "15/03/2024", "A1", 1000);
    apri();
    EXPECT_EQ(Std(w->mnuAnno->Text()), std::to_string(QDate::currentDate().year()));
    EXPECT_EQ(w->vsMovimenti->Rows(), 1);
}

TEST_P(Contabilizza, CorrectedSortedAndThinnedProposalIsPosted) {
    movimento("11", "31/12/2024", "A1", 1000);
    movimento("11", "31/12/2024", "B1", 500);
    movimento("12", "31/12/2024", "A1", 80);
    apri();
    anno(QStringLiteral("2024"));
    // From here on the row numbers refer to the sorted grid, and the posting below follows that
    // order too.
    Q_EMIT w->vsMovimenti->horizontalHeader()->sectionClicked(8);   // 80 (A 12), 500 (B 11), 1000 (A 11)

    // B's credit account changed in the row dialog.
    w->vsMovimenti->setRow(2);
    // Index 0 of the dialog's fields is the debit side and 1 the credit side. The row is B 11, so
    // the credit starts from the category's ordinary fund, 0301002.
    rispondiDialogo<frmCespitiContabilizzaRiga>([](frmCespitiContabilizzaRiga* d) {
        EXPECT_EQ(Std(d->txtRigo->text()), "2");
        EXPECT_EQ(Std(d->txtSottoconto[1]->text()), "0301002");
        EXPECT_EQ(Std(d->txtDesSottoconto[1]->text()), "F.DO AMM. COSTI DI SVILUPPO");
        DigitaTesto(d->txtSottoconto[1], QStringLiteral("0301001"));
        strumentoDialogo(d, QStringLiteral("mnuOk"));
    });
    strumento(QStringLiteral("mnuModifica"));
    // Both the account in column 7 and its description in column 10 have to follow the change, or
    // the grid would show the new code beside the old name.
    EXPECT_EQ(Std(w->vsMovimenti->TextMatrix(2, 7)), "0301001");
    EXPECT_EQ(Std(w->vsMovimenti->TextMatrix(2, 10)), "F.DO AMM. COSTI DI IMPIANTO E AMPLIAMENTO");

    // The accelerated row dropped (No first keeps it).
    w->vsMovimenti->setRow(1);
    // The reply is set before the command, because the question is asked and answered while the
    // command runs. Row 1 is the 80 of A 12, the smallest amount after the sort.
    ui.answer(vbNo);
    strumento(QStringLiteral("mnuElimina"));
    EXPECT_EQ(w->vsMovimenti->Rows(), 4);
    ui.answer(vbYes);
    ui.messages.clear();
    strumento(QStringLiteral("mnuElimina"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(Std(ui.messages[0].prompt), "Sei conferma l'eliminazione della riga selezionata?");
    EXPECT_EQ(w->vsMovimenti->Rows(), 3);

    ui.messages.clear();
    contabilizzaConfermando();
    ASSERT_EQ(ui.messages.size(), 1u);
    // One registration for two grid rows, because both fall on 31/12/2024. It holds rows 001 and
    // 002 with a debit and a credit line each, so four journal records, the count expected again
    // at the end. Both are ordinary depreciation and carry cause 63.
    EXPECT_EQ(Std(ui.messages[0].prompt),
              "Operazione terminata con successo, create n. 1 registrazioni in prima nota.");
    // In the grid's order, with the corrected account; no accelerated registration.
    EXPECT_EQ(Std(righe()), "00001 001 D 3401002 63 500,00 31/12/2024 | 00001 001 A 0301001 63 500,00 31/12/2024 | "
                          "00001 002 D 3401001 63 1000,00 31/12/2024 | 00001 002 A 0301001 63 1000,00 31/12/2024");
    EXPECT_EQ(w->vsMovimenti->Rows(), 3) << "the grid stays as it was";

    // A second posting writes again; with the parameters dialog left, nothing happens.
    ui.messages.clear();
    // Leaving by mnuEsci has to stop the posting without a message. The grid still holds its two
    // rows, so a posting that went on would raise the count from 4 to 8.
    rispondiDialogo<frmCespitiContabilizzaParametri>([](frmCespitiContabilizzaParametri* d) {
        CliccaStrumento(d, d->acbControlli, QStringLiteral("mnuEsci"));
        QApplication::processEvents();
    });
    w->Contabilizza();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota]"))), 4);
}

TEST_P(Contabilizza, MissingSubAccountRefusedBeforeTheDialog) {
    movimento("11", "31/12/2024", "A1", 1000);
    movimento("12", "31/12/2024", "B1", 70);   // B has no accelerated fund account
    apri();
    anno(QStringLiteral("2024"));
    ui.messages.clear();
    // The check must refuse before the parameters dialog opens. No answer is armed for that
    // dialog, so if it did open the test would wait for ever without this guard.
    ChiudiModaliInattese();
    w->Contabilizza();
    ASSERT_EQ(ui.messages.size(), 1u);
    // Row 2 is B 12. Its debit account is there, 3401001 from the category, and just the credit is
    // missing, so the message names 'Avere'.
    EXPECT_EQ(Std(ui.messages[0].prompt),
              "Per la riga n. 2 non è stato indicato il sottoconto da inserire in 'Avere', impossibile continuare.");
    // Both missing: the debit side is named.
    w->vsMovimenti->setRow(2);
    // The row dialog accepts an empty account: the refusal belongs to the posting, not to the
    // correction of a row.
    rispondiDialogo<frmCespitiContabilizzaRiga>([](frmCespitiContabilizzaRiga* d) {
        DigitaTesto(d->txtSottoconto[0], QString());
        strumentoDialogo(d, QStringLiteral("mnuOk"));
    });
    strumento(QStringLiteral("mnuModifica"));
    ui.messages.clear();
    w->Contabilizza();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(Std(ui.messages[0].prompt),
              "Per la riga n. 2 non è stato indicato il sottoconto da inserire in 'Dare', impossibile continuare.");
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota]"))), 0);
}

TEST_P(Contabilizza, AFailureOnTheSecondRegistrationLeavesTheJournalAsItWas) {
    // Same asset and cause but two dates, which gives two registrations. That is what lets the
    // first one be written before the second fails.
    movimento("11", "30/06/2024", "A1", 120);
    movimento("11", "31/12/2024", "A1", 1000);
    const Variant ultima = cn->Scalar(QStringLiteral("SELECT [UltimaRegistrazionePN] FROM [Progressivi Azienda Ravo]"));
    // Refuses the insert of registration 00002 and lets 00001 through, so the failure comes when
    // there is already something to undo. The value is a text with leading zeros, as the journal
    // stores it. The trigger stays until it is dropped before the retry below.
    RifiutaInserimento(cn, isPostgres(), QStringLiteral("Prima Nota"), QStringLiteral("NumeroRegistrazione"),
                       QStringLiteral("00002"));
    apri();
    anno(QStringLiteral("2024"));
    ui.messages.clear();
    rispondiDialogo<frmCespitiContabilizzaParametri>([](frmCespitiContabilizzaParametri* d) {
        CliccaStrumento(d, d->acbControlli, QStringLiteral("mnuElabora"));
        QApplication::processEvents();
    });
    // The error has to reach the caller; a posting that swallowed it would look like a success to
    // whoever started it.
    EXPECT_ANY_THROW(w->Contabilizza());
    EXPECT_TRUE(ui.messages.empty()) << "no outcome message for a failed posting";
    // Zero and not two: the lines of the first registration, which was accepted, must be undone
    // together with the second.
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota]"))), 0);
    // Balance records may exist as long as they hold no amount, so the query counts those with a
    // value other than zero and reads a null as zero.
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Saldi Piano Dei Conti] WHERE "
                                                 "coalesce([SaldoDarePeriodo], 0) <> 0 OR coalesce([SaldoAverePeriodo], 0) <> 0"))),
              0);
    // The last registration number is rolled back too. Otherwise the retry would leave a gap in
    // the journal's numbering.
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT [UltimaRegistrazionePN] FROM [Progressivi Azienda Ravo]"))),
              vb::CLng(ultima));
    // The connection is usable again: without the refusal the posting goes through.
    esegui(isPostgres() ? QStringLiteral("DROP TRIGGER rifiuta ON \"prima nota\"") : QStringLiteral("DROP TRIGGER rifiuta"));
    ui.messages.clear();
    // The retry posts the same grid and gets 00001 and 00002, which shows that the failed attempt
    // used up no number.
    contabilizzaConfermando();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(Std(ui.messages[0].prompt),
              "Operazione terminata con successo, create n. 2 registrazioni in prima nota.");
    EXPECT_EQ(Std(righe()), "00001 001 D 3401001 63 120,00 30/06/2024 | 00001 001 A 0301001 63 120,00 30/06/2024 | "
                          "00002 001 D 3401001 63 1000,00 31/12/2024 | 00002 001 A 0301001 63 1000,00 31/12/2024");
}

TEST_P(Contabilizza, DialogsChecksAndLists) {
    {
        frmCespitiContabilizzaParametri d;
        d.show();
        // The focus checks below need an active window, since focusWidget gives nothing for a
        // window that is shown but not active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        EXPECT_EQ(Std(d.txtCodCausale[1]->text()), "64");
        DigitaTesto(d.txtCodCausale[0], QStringLiteral("63x"));
        EXPECT_EQ(Std(d.txtCodCausale[0]->text()), "63") << "a third character cannot be typed";
        DigitaTesto(d.txtCodCausale[1], QString());
        ui.messages.clear();
        // The first cause is filled and the second empty, so the refusal must also move the focus
        // to the second and leave premutoOk false.
        CliccaStrumento(&d, d.acbControlli, QStringLiteral("mnuElabora"));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(Std(ui.messages[0].prompt), "Campo obbligatorio.");
        EXPECT_EQ(QApplication::focusWidget(), d.txtCodCausale[1]);
        EXPECT_FALSE(d.premutoOk);
        DigitaTesto(d.txtCodCausale[1], QStringLiteral("zq"));
        ui.messages.clear();
        // Tab sets off the check of the code. An unknown one keeps the focus in the field, and the
        // text has become upper case: "zq" is read back as "ZQ", which is also what the list
        // receives on F4.
        QTest::keyClick(d.txtCodCausale[1], Qt::Key_Tab);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(Std(ui.messages[0].prompt), "Codice inesistente.");
        EXPECT_EQ(Std(ui.messages[0].title), "Causale Contabile");
        EXPECT_EQ(QApplication::focusWidget(), d.txtCodCausale[1]);
        EXPECT_EQ(Std(d.txtCodCausale[1]->text()), "ZQ");
        // F4: the list's code replaces the text.
        frmCespitiContabilizzaParametri::Lista = [](const QString& t) { return t == "ZQ" ? QStringLiteral("64") : QString(); };
        QTest::keyClick(d.txtCodCausale[1], Qt::Key_F4);
        EXPECT_EQ(Std(d.txtCodCausale[1]->text()), "64");
        EXPECT_FALSE(d.txtDesCausale[1]->text().isEmpty());
        CliccaStrumento(&d, d.acbControlli, QStringLiteral("mnuElabora"));
        EXPECT_TRUE(d.premutoOk);
        // The chosen causes are read from these members once the dialog has been confirmed.
        EXPECT_EQ(Std(d.causaleAmmOrd + "/" + d.causaleAmmAnt), "63/64");
    }
    {
        frmCespitiContabilizzaRiga d;
        d.setRigo(3);
        d.txtSottoconto[0]->setText(QStringLiteral("3401001"));
        d.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        // Digits are taken as a code, so an incomplete one is refused as unknown and does not
        // start a search, unlike the letters further down.
        DigitaTesto(d.txtSottoconto[0], QStringLiteral("03010"));
        ui.messages.clear();
        QTest::keyClick(d.txtSottoconto[0], Qt::Key_Tab);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(Std(ui.messages[0].prompt), "Codice inesistente.");
        EXPECT_EQ(QApplication::focusWidget(), d.txtSottoconto[0]);
        DigitaTesto(d.txtSottoconto[0], QStringLiteral("030100199"));
        EXPECT_EQ(Std(d.txtSottoconto[0]->text()), "0301001") << "an eighth character cannot be typed";
        // Letters are a search: the chosen account comes back without dots.
        QString cercato;
        // The function holds a reference to cercato, so it must not be called once this block has
        // ended. TearDown puts the saved list back.
        frmCespitiContabilizzaRiga::Lista = [&cercato](const QString& t) {
            cercato = t;
            return QStringLiteral("03.01.002");
        };
        DigitaTesto(d.txtSottoconto[0], QStringLiteral("fondo"));
        ui.messages.clear();
        QTest::keyClick(d.txtSottoconto[0], Qt::Key_Tab);
        EXPECT_EQ(Std(cercato), "fondo");
        // The list answers "03.01.002" and the field keeps "0301002", the seven characters that
        // the accounts have in the database.
        EXPECT_EQ(Std(d.txtSottoconto[0]->text()), "0301002");
        EXPECT_EQ(Std(d.txtDesSottoconto[0]->text()), "F.DO AMM. COSTI DI SVILUPPO");
        EXPECT_TRUE(ui.messages.empty());
        strumentoDialogo(&d, QStringLiteral("mnuChiudi"));
        EXPECT_FALSE(d.premutoOk);
    }
    // Without the company's references the parameters dialog says so and stays empty.
    esegui(QStringLiteral("DELETE FROM [Riferimenti Contabili]"));
    ui.messages.clear();
    // The dialog is not shown here: the message comes from its construction, which is when the
    // proposed causes are read.
    frmCespitiContabilizzaParametri d;
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(Std(ui.messages[0].prompt), "Mancano i dati nell'archivio Riferimenti Azienda.");
    EXPECT_TRUE(d.txtCodCausale[0]->text().isEmpty());
}

// Tests written with TEST_P run only when the suite is instantiated, which this does for both
// kinds of company.
RAVO_BOTH_KINDS(Contabilizza);

} // namespace
} // namespace ravo::test
