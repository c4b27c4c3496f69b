// The ledger inquiry window: its default dates, its fields' checks, a card loaded
// into the grid with its colours and balances, unfolding and folding a
// registration, the stop tool, the row actions (F3, the journal's F6), the print
// link and the CSV export.
#include "AzioniUtente.h"
#include "DbTest.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/FormRegistry.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFile.h"
#include "core/clsDB.h"
#include "core/modFWRavo.h"
#include "fields/modFormattazioneCampi.h"
#include "fields/tests/RispostaLista.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsPrimaNota.h"
#include "client/journal/frmPrimaNota.h"
#include "listings/frmStampaMastrini.h"
#include "client/maintenance/frmVisualizzaMastrini.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
namespace mrc = ravo::client::modRavoClient;
namespace mfc = ravo::client::modFormattazioneCampi;

namespace {

// One line of a registration to be posted by registra(): account, side ("D" or "A") and amount,
// then the screen row and the customer. Lines that leave out the last two fall on screen row 001
// with no customer, so a debit and a credit written as {"...", "D", 100} and {"...", "A", 100}
// share one row.
struct Linea {
    const char* conto;
    const char* lato;
    double importo;
    const char* rigaVideo = "001";
    const char* cliFor = "";
};

// The fixture fixes the date and the decimals, then leaves each test to post its registrations and
// open the window with apri(). A card is loaded either by carica(), which writes the fields and
// calls Elabora, or by typing and clicking, when the checks on the fields are what matters.
// Windows opened by other windows are not held by w, and TearDown looks for them by name.
class FinestraMastriniTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        mrc::objDB = std::make_shared<clsDB>();
        mrc::objDB->cn = cn;
        mrc::clientID = Variant(QStringLiteral("NODO1"));
        // The number of decimals is held in two modules, so both are set here and both put back in
        // TearDown. Expected texts such as "1.030,00" depend on it.
        mrc::Decimali_importi = 2;
        modFWRavo::Decimali_importi = 2;
        // A fixed today keeps the default "from" date the same whenever the tests run.
        FinestraMastrini::Oggi = [] { return QDate(2025, 3, 15); };
        cn->Execute(QStringLiteral("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], "
                                   "[OperativitaContabile]) VALUES ('T0', 'PROVA', '0')"));
        cn->Execute(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], "
                                   "[SottocontoApparten]) VALUES ('000012', 'Rossi Spa', '0601001')"));
        // This customer exists but belongs to 0601002, so under 0601001 it is refused for its
        // sub-account and not for being unknown.
        cn->Execute(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], "
                                   "[SottocontoApparten]) VALUES ('000013', 'Verdi Srl', '0601002')"));
    }
    void TearDown() override {
        w.reset();
        // The registry outlasts a test. A factory left in it would turn on the print tool that
        // PrintHandsTheSelectionToTheDialog first expects to find off.
        for (const char* f : {"frmPrimaNota", "frmVisualizzaMastrini", "frmStampaMastrini"})
            FormRegistry::Unregister(QLatin1String(f));
        // Deleting one window may take others with it.
        std::vector<QPointer<QWidget>> finestre;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName().startsWith(QLatin1String("frm"))) finestre.emplace_back(t);
        // A QPointer becomes null when its window dies and deleting null does nothing, so a window
        // already taken down by another is not deleted twice.
        for (const QPointer<QWidget>& t : finestre) delete t.data();
        FinestraMastrini::Oggi = [] { return QDate::currentDate(); };
        mrc::objDB.reset();
        mrc::clientID = Variant();
        mrc::Decimali_importi = 0;
        modFWRavo::Decimali_importi = 0;
        DbTest::TearDown();
    }
    // A registration of the given lines, dated on both dates.
    void registra(int numero, const QDate& data, const std::vector<Linea>& linee) {
        clsPrimaNota pn;
        pn.cn = cn;
        for (const Linea& l : linee) {
            RigaPrimaNota r;
            // Pads the number to five digits: 2 becomes 00002, the form in which the tests read it
            // back from the grid.
            r.NumeroRegistrazione = Variant(QStringLiteral("%1").arg(numero, 5, 10, QLatin1Char('0')));
            r.DataRegistrazione = Variant(data);
            r.DataCompetenza = Variant(data);
            r.TipoRigaIvaNormale = Variant(QString());
            r.NumRigaAVideo = Variant(QString::fromLatin1(l.rigaVideo));
            r.DareAvere = Variant(QString::fromLatin1(l.lato));
            r.ContoPrimaNota = Variant(QString::fromLatin1(l.conto));
            // The customer's type and code are set together, and only for lines that name one; on
            // the others both fields stay as the record starts.
            if (*l.cliFor) {
                r.IndClienteFornitore = Variant(QStringLiteral("C"));
                r.CodClienteFornitore = Variant(QString::fromLatin1(l.cliFor));
            }
            r.CodiceCausale = Variant(QStringLiteral("T0"));
            r.ImportoMovimento = Variant(Currency::fromDouble(l.importo));
            r.Stringa10indicatori = Variant(QStringLiteral("  0"));
            bool Cancel = false;
            ASSERT_TRUE(pn.SalvaRecord(r, mrc::clientID, 5, Cancel));
        }
    }
    // The new window is built before the assignment destroys the one held so far. A test that
    // needs the old one gone beforehand resets w itself.
    void apri() {
        w = std::make_unique<frmVisualizzaMastrini>();
        w->show();
        test::AttivaFinestra(w.get());
        QApplication::processEvents();
    }
    // The journal window's way in: fields written, then Elabora.
    void carica(const QString& conto, const QString& cliFor = {}) {
        // The sub-account comes first, because writing an ordinary one empties the customer field.
        w->txtSottoconto->setText(conto);
        w->txtCliFor->setText(cliFor);
        w->Elabora();
    }
    // Leaving the field with Tab is what runs its check. The pending events are then handled, so
    // that the test sees where the focus finally rests.
    void esci(QWidget* campo) {
        QTest::keyClick(campo, Qt::Key_Tab);
        QApplication::processEvents();
    }
    void elabora() { test::CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuElabora")); }
    // The prompts pile up over the whole test, so tests compare the count before and after a step
    // or look at the last one.
    QStringList messaggi() const {
        QStringList m;
        for (const auto& x : ui.messages) m << x.prompt;
        return m;
    }
    QString cella(int r, int c) const { return w->vsMovimenti->TextMatrix(r, c); }
    void doppioClic(int r) {
        FlexGrid* g = w->vsMovimenti;
        g->setRow(r);
        // The grid counts its heading as row 0 and the model does not, so grid row r is model row
        // r - 1.
        const QRect rc = g->visualRect(g->model()->index(r - 1, 1));
        // The press that a double click follows, then the double click itself.
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, rc.center());
        QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, rc.center());
        QApplication::processEvents();
    }
    // The top-level windows of that class now open.
    static std::vector<QWidget*> aperte(const char* nome) {
        std::vector<QWidget*> v;
        // Windows are recognised by object name, and hidden ones are left out. The pointers stay
        // owned by whoever opened the windows.
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->objectName() == QLatin1String(nome) && t->isVisible()) v.push_back(t);
        return v;
    }
    // The cash account goes below zero with the second registration.
    void fissaCassa() {
        // On the cash account the balance runs 100 D, then 100 - 150 = 50 A, then 1080 - 50 = 1030
        // D. Debits come to 1180 and credits to 150.
        registra(1, QDate(2024, 1, 10), {{"0802001", "D", 100}, {"1501001", "A", 100}});
        // Two screen rows in one registration: 001 holds the cash credit and its debit of 150, 002
        // a pair of 20 that does not touch cash.
        registra(2, QDate(2024, 1, 12), {{"1501001", "D", 150}, {"0802001", "A", 150}, {"1501002", "D", 20, "002"},
                                         {"1501001", "A", 20, "002"}});
        registra(3, QDate(2024, 1, 15), {{"0802001", "D", 1080}, {"1501001", "A", 1080}});
    }

    ScriptedUserInterface ui;
    std::unique_ptr<frmVisualizzaMastrini> w;
};

TEST_P(FinestraMastriniTest, DefaultFromDate) {
    struct Caso {
        int mese;   // -1: Null
        QDate scarico;
        const char* daData;
        const char* ultimoScarico;
    };
    // With today at 15/03/2025, a year closing in December starts on 01/01/2025, and one closing
    // in June on 01/07/2024, since July 2025 is still to come. Month 13 and Null count as
    // December. A last compaction on 31/12/2023 wins over the closing month and gives the day
    // after it.
    const Caso casi[] = {{12, {}, "01/01/2025", "__/__/____"},
                         {6, {}, "01/07/2024", "__/__/____"},
                         {13, {}, "01/01/2025", "__/__/____"},
                         {-1, {}, "01/01/2025", "__/__/____"},
                         {6, QDate(2023, 12, 31), "01/01/2024", "31/12/2023"}};
    // The case with a compaction date has to stay last: the checks after the loop use its window
    // and the date it leaves in the table.
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.daData);
        // Both values are written before apri(), and each case opens a new window, because the
        // defaults are those of a window just opened.
        cn->Execute(QStringLiteral("UPDATE [Tabella Azienda] SET [Mese chiusura fiscale] = ?"), {c.mese < 0 ? Variant::null() : Variant(qint32(c.mese))});
        cn->Execute(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [UltimoScaricoPN] = ?"),
                    {c.scarico.isValid() ? Variant(c.scarico) : Variant::null()});
        apri();
        EXPECT_EQ(w->txtDaData->Text(), QString::fromLatin1(c.daData));
        EXPECT_EQ(w->txtAData->Text(), QStringLiteral("__/__/____"));
        EXPECT_EQ(w->txtDataUltimoScarico->displayText(), QString::fromLatin1(c.ultimoScarico));
        // The customer field starts read-only and empty.
        EXPECT_FALSE(w->txtCliFor->isEnabled());
        EXPECT_FALSE(w->lblCliFor->isVisible());
    }
    // A "from" date on the day of the last compaction is refused.
    test::DigitaTesto(w->txtDaData->txtData(), QStringLiteral("31122023"));
    esci(w->txtDaData->txtData());
    EXPECT_EQ(messaggi().value(0), QStringLiteral("Valore non consentito."));
    EXPECT_TRUE(w->txtDaData->txtData()->hasFocus());
    test::DigitaTesto(w->txtDaData->txtData(), QStringLiteral("01012024"));
    esci(w->txtDaData->txtData());
    // The day after the compaction is the first one accepted, so the count stays at the single
    // message of the refused date.
    EXPECT_EQ(messaggi().size(), 1);
}

TEST_P(FinestraMastriniTest, WithoutReferencesTheWindowDoesNotOpen) {
    cn->Execute(QStringLiteral("DELETE FROM [Riferimenti Contabili]"));
    // Opened by hand, because apri() would go on to activate a window that is not expected to stay
    // visible.
    w = std::make_unique<frmVisualizzaMastrini>();
    w->show();
    QApplication::processEvents();
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Mancano i dati nell'archivio Riferimenti azienda.")});
    EXPECT_EQ(ui.messages.at(0).title, QStringLiteral("Visualizza mastrini"));
    EXPECT_FALSE(w->isVisible());
}

TEST_P(FinestraMastriniTest, FieldsAndMandatoryOrder) {
    apri();
    // Nothing typed: the sub-account first.
    elabora();
    // A single message, even though more than one field may be missing: the check stops at the
    // first one and puts the focus there.
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Campo obbligatorio.\nSottoconto")});
    EXPECT_TRUE(w->txtSottoconto->hasFocus());

    // A short code is refused where it is typed.
    test::DigitaTesto(w->txtSottoconto, QStringLiteral("0601"));
    esci(w->txtSottoconto);
    // One message more than before, raised by leaving the field and not by the tool.
    EXPECT_EQ(messaggi().size(), 2);
    EXPECT_TRUE(w->txtSottoconto->hasFocus());

    // A customer sub-account opens the customer field, which is then mandatory.
    test::DigitaTesto(w->txtSottoconto, QStringLiteral("0601001"));
    esci(w->txtSottoconto);
    EXPECT_FALSE(w->txtDesSottoconto->text().isEmpty());
    EXPECT_EQ(w->lblCliFor->text(), QStringLiteral("Cliente"));
    EXPECT_TRUE(w->lblCliFor->isVisible());
    EXPECT_TRUE(w->txtCliFor->isEnabled());
    // Counted here so that the next checks do not depend on how many messages the earlier steps
    // gave.
    const int prima = int(ui.messages.size());
    elabora();
    ASSERT_EQ(int(ui.messages.size()), prima + 1);
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Campo obbligatorio.\nCliente"));
    EXPECT_TRUE(w->txtCliFor->hasFocus());

    // A customer of another sub-account is refused; the right one gives its name.
    test::DigitaTesto(w->txtCliFor, QStringLiteral("13"));
    esci(w->txtCliFor);
    EXPECT_EQ(int(ui.messages.size()), prima + 2);
    EXPECT_TRUE(w->txtCliFor->hasFocus());
    test::DigitaTesto(w->txtCliFor, QStringLiteral("12"));
    esci(w->txtCliFor);
    // The short code is padded to six digits once it is accepted.
    EXPECT_EQ(w->txtCliFor->text(), QStringLiteral("000012"));
    EXPECT_EQ(w->txtRagSociale->text(), QStringLiteral("Rossi Spa"));

    // Then the "from" date.
    w->txtDaData->SetText(QStringLiteral("__/__/____"));
    elabora();
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Campo obbligatorio.\nDalla data"));
    EXPECT_TRUE(w->txtDaData->txtData()->hasFocus());

    // A "to" date before the "from" date.
    w->txtDaData->SetText(QStringLiteral("01/02/2024"));
    // 31/01/2024 is just one day before the "from" date set above.
    test::DigitaTesto(w->txtAData->txtData(), QStringLiteral("31012024"));
    esci(w->txtAData->txtData());
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Valore non consentito"));
    EXPECT_TRUE(w->txtAData->txtData()->hasFocus());
    // Blanked again, so that the refused date does not stay behind for the steps that follow.
    test::DigitaTesto(w->txtAData->txtData(), QStringLiteral("__/__/____"));

    // An ordinary sub-account closes and empties the customer field again.
    w->txtSottoconto->setText(QStringLiteral("0802001"));
    EXPECT_FALSE(w->txtCliFor->isEnabled());
    EXPECT_TRUE(w->txtCliFor->text().isEmpty());
    EXPECT_TRUE(w->txtRagSociale->text().isEmpty());
    EXPECT_FALSE(w->lblCliFor->isVisible());
    EXPECT_TRUE(w->lblCliFor->text().isEmpty());
}

TEST_P(FinestraMastriniTest, LettersInTheSubAccountOpenTheList) {
    apri();
    test::Lista lista;
    // The reply is prepared before Tab, because the list opens while the key is being handled.
    test::rispondiLista(&lista, test::Esc);
    test::DigitaTesto(w->txtSottoconto, QStringLiteral("cassa"));
    esci(w->txtSottoconto);
    EXPECT_FALSE(lista.titolo.isEmpty());
    EXPECT_TRUE(lista.sql.contains(QStringLiteral("cassa"), Qt::CaseInsensitive) || !lista.righe.empty());
    // Closing the list with Esc chooses nothing, and the letters typed are not kept as a code.
    EXPECT_TRUE(w->txtSottoconto->text().isEmpty());
}

TEST_P(FinestraMastriniTest, CashCardColoursBalancesAndUnfolding) {
    fissaCassa();
    apri();
    w->txtDaData->SetText(QStringLiteral("01/01/2024"));
    carica(QStringLiteral("0802001"));
    FlexGrid* g = w->vsMovimenti;
    ASSERT_EQ(g->Rows(), 5);   // heading, balance brought forward, three lines
    EXPECT_EQ(cella(1, 0), QStringLiteral("1"));
    EXPECT_EQ(cella(1, 5), QStringLiteral("Saldo ultimo scarico "));
    // These are Visual Basic colours, with blue in the high byte and red in the low one: 0xFF is
    // pure red and 0x80FFFF a light yellow.
    const QColor giallo = FlexGrid::ColoreVB(0x80FFFF), rosso = FlexGrid::ColoreVB(0xFF);
    EXPECT_EQ(g->CellBackColor(1, 1), giallo);
    EXPECT_EQ(g->CellBackColor(1, 19), giallo);
    // Below zero after the second line only.
    EXPECT_EQ(cella(3, 14), QStringLiteral("50,00 A"));
    EXPECT_EQ(g->CellBackColor(3, 1), rosso);
    EXPECT_NE(g->CellBackColor(2, 1), rosso);
    EXPECT_NE(g->CellBackColor(4, 1), rosso);
    EXPECT_EQ(cella(4, 14), QStringLiteral("1.030,00 D"));
    EXPECT_TRUE(g->ColHidden(18));
    EXPECT_TRUE(g->ColHidden(19));
    // Debits are 100 + 1080, the credit is 150, and the difference of 1.030,00 is on the debit
    // side.
    EXPECT_EQ(w->txtTotaleDare->text(), QStringLiteral("1.180,00"));
    EXPECT_EQ(w->txtTotaleAvere->text(), QStringLiteral("150,00"));
    EXPECT_EQ(w->txtSaldo->text(), QStringLiteral("1.030,00"));
    EXPECT_EQ(w->txtSaldoDA->text(), QStringLiteral("D"));
    EXPECT_EQ(w->txtSaldoAttuale->text(), QStringLiteral("1.030,00"));
    EXPECT_EQ(w->txtSaldoSelezioneDA->text(), QStringLiteral("D"));

    // The credit line of registration 2: the debit line of its own screen row and
    // the lines of the other screen row come under it, the line itself does not.
    doppioClic(3);
    ASSERT_EQ(g->Rows(), 8);
    QStringList conti;
    for (int r = 4; r <= 6; ++r) {
        // An empty first column sets the unfolded lines apart from the numbered lines of the card.
        EXPECT_TRUE(cella(r, 0).isEmpty());
        EXPECT_EQ(g->CellForeColor(r, 1), FlexGrid::ColoreVB(0xC00000));
        EXPECT_EQ(g->CellBackColor(r, 1), FlexGrid::ColoreVB(0xC0FFFF));
        conti << cella(r, 10) + QLatin1Char(' ') + cella(r, 11);
    }
    // Sorted so that the comparison does not depend on the order in which the three lines were
    // unfolded.
    conti.sort();
    EXPECT_EQ(conti, (QStringList{QStringLiteral("15.01.001 150,00 D"), QStringLiteral("15.01.001 20,00 A"),
                                  QStringLiteral("15.01.002 20,00 D")}));
    // The card's own next line has moved from row 4 to row 7, below the three inserted ones.
    EXPECT_EQ(cella(7, 1), QStringLiteral("00003"));
    // Folded by a second double click; the opening row does nothing.
    doppioClic(3);
    EXPECT_EQ(g->Rows(), 5);
    EXPECT_EQ(cella(4, 1), QStringLiteral("00003"));
    // Row 1 is the balance brought forward and has no registration to unfold.
    doppioClic(1);
    EXPECT_EQ(g->Rows(), 5);
    // The last row unfolds too.
    doppioClic(4);
    // Registration 3 has a single counterpart, so five rows become six.
    EXPECT_EQ(g->Rows(), 6);
    EXPECT_EQ(cella(5, 10), QStringLiteral("15.01.001"));
}

TEST_P(FinestraMastriniTest, StopToolThenEnter) {
    // One transaction around the hundred inserts spares a commit for each row.
    cn->BeginTrans();
    for (int i = 1; i <= 100; ++i)
        cn->Execute(QStringLiteral("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [DataRegistrazione], [DataCompetenza], "
                                   "[TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], [ContoPrimaNota], "
                                   "[CodiceCausale], [ImportoMovimento], [Stringa10indicatori]) "
                                   "VALUES (?, ?, ?, '', '001', 'D', '1501001', 'T0', 1, '  0')"),
                    {Variant(QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'))), Variant(QDate(2024, 2, 1)),
                     Variant(QDate(2024, 2, 1))});
    cn->CommitTrans();
    apri();
    w->txtDaData->SetText(QStringLiteral("01/01/2024"));
    // The click lands at the load's first pause.
    QTimer::singleShot(0, w.get(), [this] { w->Strumento(QStringLiteral("mnuInterrompi"))->action()->trigger(); });
    carica(QStringLiteral("1501001"));
    EXPECT_EQ(w->vsMovimenti->Rows(), 30);   // heading, opening row, 28 lines
    // The totals follow the lines actually loaded: 28 lines of 1 each.
    EXPECT_EQ(w->txtTotaleDare->text(), QStringLiteral("28,00"));
    // Enter starts it again, to its end.
    test::AttivaFinestra(w.get());
    w->txtSottoconto->setFocus();
    QTest::keyClick(w->txtSottoconto, Qt::Key_Return);
    // The second load starts afresh and does not add to the first 28 lines: a heading, the opening
    // row and 100 lines.
    EXPECT_EQ(w->vsMovimenti->Rows(), 102);
    EXPECT_EQ(w->txtTotaleDare->text(), QStringLiteral("100,00"));
}

TEST_P(FinestraMastriniTest, F3OpensTheRegistration) {
    // The factory returns a bare pointer. TearDown removes the window it makes, finding it by the
    // "frm" in its name.
    FormRegistry::Register(QStringLiteral("frmPrimaNota"), [] { return new frmPrimaNota; });
    fissaCassa();
    apri();
    w->txtDaData->SetText(QStringLiteral("01/01/2024"));
    carica(QStringLiteral("0802001"));
    FlexGrid* g = w->vsMovimenti;
    g->setFocus();
    // The opening row belongs to no registration, so F3 opens nothing and the hint stays in the
    // status bar.
    g->setRow(1);
    QTest::keyClick(g, Qt::Key_F3);
    EXPECT_TRUE(aperte("frmPrimaNota").empty());
    EXPECT_EQ(w->stbStato->Panel(QStringLiteral("pnlMessaggi"))->Text(),
              QStringLiteral("Premere F3 per aprire scrittura di prima nota"));
    test::AttivaFinestra(w.get());
    g->setFocus();
    // After the heading and the opening row, row 3 is the second registration, which is why 00002
    // is expected.
    g->setRow(3);
    QTest::keyClick(g, Qt::Key_F3);
    const auto pn = aperte("frmPrimaNota");
    ASSERT_EQ(pn.size(), 1u);
    auto* journal = static_cast<frmPrimaNota*>(pn.front());
    EXPECT_EQ(journal->txtNumeroReg->text(), QStringLiteral("00002"));
    EXPECT_FALSE(journal->txtNumeroReg->isEnabled());   // loaded for changing
    EXPECT_EQ(journal->txtCodCausale->text(), QStringLiteral("T0"));
}

TEST_P(FinestraMastriniTest, JournalF6DrivesTheWindow) {
    FormRegistry::Register(QStringLiteral("frmVisualizzaMastrini"), [] { return new frmVisualizzaMastrini; });
    // Dated to fall within the window's default "from" date, which this test never changes. Thirty
    // lines are also more than the grid shows at once, so it has to scroll.
    for (int i = 1; i <= 30; ++i)
        registra(i, QDate(2025, 1, 10), {{"0802001", "D", 10}, {"1501001", "A", 10}});
    auto pn = std::make_unique<frmPrimaNota>();
    pn->resize(900, 700);
    ASSERT_TRUE(MostraAttiva(pn.get()));
    mfc::ImpostaModoDati2(QStringLiteral("txtNumeroReg"), QStringLiteral("txtCodCausale"), QStringLiteral("txtDataReg"),
                          pn.get());
    pn->txtDare->setText(QStringLiteral("0802001"));
    pn->txtDare->setFocus();
    QTest::keyClick(pn->txtDare, Qt::Key_F6);
    const auto viste = aperte("frmVisualizzaMastrini");
    ASSERT_EQ(viste.size(), 1u);
    auto* vista = static_cast<frmVisualizzaMastrini*>(viste.front());
    EXPECT_EQ(vista->windowTitle(), pn->windowTitle() + QStringLiteral("->Visualizza mastrini"));
    EXPECT_FALSE(vista->property("FlagIsUnload").toBool());
    EXPECT_EQ(vista->txtDesSottoconto->text(), QStringLiteral("CASSA CONTANTI"));
    FlexGrid* g = vista->vsMovimenti;
    ASSERT_EQ(g->Rows(), 32);
    // The last row is in view.
    const QRect ultima = g->visualRect(g->model()->index(g->Rows() - 2, 1));
    EXPECT_TRUE(g->viewport()->rect().intersects(ultima));
    EXPECT_GT(g->TopRow(), 1);
    vista->close();
    // The property is read after close(), so the window object must still exist once it has been
    // closed.
    EXPECT_TRUE(vista->property("FlagIsUnload").toBool());
    pn.reset();
}

TEST_P(FinestraMastriniTest, PrintHandsTheSelectionToTheDialog) {
    registra(1, QDate(2025, 1, 10), {{"0601001", "D", 100, "001", "000012"}, {"1501001", "A", 100}});
    apri();
    // Not in the build: the tool is off.
    EXPECT_FALSE(w->Strumento(QStringLiteral("mnuStampa"))->Enabled());
    // The window is opened again after the registration, and the tool is then expected to be on.
    w.reset();
    FormRegistry::Register(QStringLiteral("frmStampaMastrini"), [] { return new frmStampaMastrini; });
    apri();
    ASSERT_TRUE(w->Strumento(QStringLiteral("mnuStampa"))->Enabled());
    w->txtSottoconto->setText(QStringLiteral("0601001"));
    w->txtCliFor->setText(QStringLiteral("000012"));
    // Setting the texts does not run the checks made on leaving a field, so the name is written
    // here as well. No card is loaded before printing.
    w->txtRagSociale->setText(QStringLiteral("Rossi Spa"));
    test::CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuStampa"));
    const auto dialoghi = aperte("frmStampaMastrini");
    ASSERT_EQ(dialoghi.size(), 1u);
    auto* d = static_cast<frmStampaMastrini*>(dialoghi.front());
    // The heading and one row, filled with the account, the customer type, the code and the name
    // taken from the window.
    ASSERT_EQ(d->grdElenco->Rows(), 2);
    EXPECT_EQ(d->grdElenco->TextMatrix(1, 0), QStringLiteral("0601001"));
    EXPECT_EQ(d->grdElenco->TextMatrix(1, 1), QStringLiteral("C"));
    EXPECT_EQ(d->grdElenco->TextMatrix(1, 2), QStringLiteral("000012"));
    EXPECT_EQ(d->grdElenco->TextMatrix(1, 3), QStringLiteral("Rossi Spa"));
}

TEST_P(FinestraMastriniTest, CsvExport) {
    fissaCassa();
    apri();
    w->txtDaData->SetText(QStringLiteral("01/01/2024"));
    carica(QStringLiteral("0802001"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("mastrino.csv"));
    // Cancelled: nothing written, nothing said.
    mrc::setSceltaFileSalvataggio([](QWidget*) { return QString(); });
    w->mnuExportCSV->trigger();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(ui.messages.empty());
    mrc::setSceltaFileSalvataggio([file](QWidget*) { return file; });
    w->mnuExportCSV->trigger();
    // Put back before the assertions, since an ASSERT that fails leaves the test at once and would
    // keep this function in place for later ones.
    mrc::setSceltaFileSalvataggio(nullptr);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The byte order mark is removed, otherwise the first heading would not begin with its
    // semicolon.
    QStringList righe = QString::fromUtf8(f.readAll()).remove(QChar(0xFEFF)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(righe.size(), 5);
    EXPECT_TRUE(righe[0].startsWith(QStringLiteral(";N. Reg.;Data Reg.;Data Com.;Cau.;Descrizione;")));
    // Nineteen separators make twenty fields, columns 0 to 19, so the hidden columns 18 and 19 are
    // exported too.
    EXPECT_EQ(righe[0].count(QLatin1Char(';')), 19);
    // File lines match grid rows: index 0 is the heading, index 1 the opening row, and index 3
    // registration 2 with its row number in front.
    EXPECT_TRUE(righe[3].startsWith(QStringLiteral("3;00002;12/01/24;")));
    ASSERT_EQ(messaggi().size(), 1);
    EXPECT_TRUE(messaggi()[0].contains(QStringLiteral("è stato creato con successo")));
}

// An empty date field takes the typed date from its first place wherever it is
// clicked: entering with a click in the middle or at the end, or clicking again
// in the field that already has the focus.
TEST_P(FinestraMastriniTest, DataVuotaCliccataEDigitata) {
    apri();
    QLineEdit* e = w->txtAData->txtData();
    const QPoint mezzo(e->width() / 2, e->height() / 2), fine(e->width() - 4, e->height() / 2);
    struct Caso {
        const char* come;
        QPoint dove;
        bool giaDentro;
    };
    for (const Caso& c : {Caso{"clic nel mezzo", mezzo, false}, Caso{"clic alla fine", fine, false},
                          Caso{"secondo clic nel mezzo", mezzo, true}}) {
        SCOPED_TRACE(c.come);
        w->txtAData->SetText(QStringLiteral("__/__/____"));
        // For the click inside a focused field, a first click near the left edge brings the focus
        // in. Otherwise the focus starts on the other date, so that the click under test is the
        // one that enters.
        if (c.giaDentro) QTest::mouseClick(e, Qt::LeftButton, {}, QPoint(3, e->height() / 2));
        else w->txtDaData->txtData()->setFocus();
        QApplication::processEvents();
        QTest::mouseClick(e, Qt::LeftButton, {}, c.dove);
        QApplication::processEvents();
        ASSERT_TRUE(e->hasFocus());
        // Only the eight digits are typed; the slashes are already in the field. A cursor left
        // where the click fell would put the first digit in the wrong place.
        QTest::keyClicks(e, QStringLiteral("31122025"));
        EXPECT_EQ(w->txtAData->Text(), QStringLiteral("31/12/2025"));
    }
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().join('|').toStdString();
}

// TEST_P bodies run only once they are instantiated, so without this line none of the tests above
// would be executed.
RAVO_BOTH_KINDS(FinestraMastriniTest);

} // namespace
