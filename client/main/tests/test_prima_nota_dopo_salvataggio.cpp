// The journal entry in the program, with the real windows it opens after a save:
// a sales invoice under the standard causal 01 opens the due-date window with its
// total and VAT; a purchase of an asset under causal 65 then opens the movement
// window with the standard purchase causal. Each window is looked at and closed;
// the movement of the purchase is also keyed to its save without the mouse.
#include "assetprocessing/frmCespitiMovimenti.h"
#include "assetprocessing/frmCespitiMovimentiRiga.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "client/duedates/frmScadenze.h"
#include "inputs/CambioBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "client/journal/frmPrimaNota.h"
#include "main/frmMain.h"
#include "reference_tables/tests/ReferenceTest.h"
#include "runtime/VbRuntime.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;

namespace {

// Fixture that saves a journal entry in a real main window and lets a repeating timer play the
// user. The save opens its follow-up windows before control returns to the test, so the timer has
// to be running before the save is triggered; what it sees is kept in variables and checked
// afterwards.
class PrimaNotaDopoSalvataggio : public test::AziendaTest {
public:
    void SetUp() override {
        AziendaTest::SetUp();
        // The base set-up can skip or fail the test, and that only ends the base method; without
        // this check the statements below would still run.
        if (IsSkipped() || HasFatalFailure()) return;
        // The number of decimals is a global setting. It is kept here and put back in TearDown,
        // because the amounts expected below, such as "122,00", are written with two decimals.
        m_decimali = mrc::Decimali_importi;
        mrc::Decimali_importi = 2;
        // Emptied so that numbering starts afresh: the tests expect the registration saved first
        // to be 00001.
        for (const char* t : {"Prima Nota", "Scadenziario", "CespitiMovimentiTestate"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        // Customer and supplier carry the same codes and subaccounts that the movement rows use:
        // 000012 with 0601001 for the sale, 000005 with 1401001 for the purchase.
        cn->Execute(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], "
                                   "[SottocontoApparten]) VALUES ('000012', 'Rossi Spa', '0601001')"));
        cn->Execute(QStringLiteral("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], "
                                   "[SottocontoApparten]) VALUES ('000005', 'Bianchi Srl', '1401001')"));
    }
    void TearDown() override {
        mrc::Decimali_importi = m_decimali;
        AziendaTest::TearDown();
    }
    // What was read from one window, copied as text so that it can still be compared after the
    // window is closed.
    struct Vista {
        QString classe, titolo;
        std::map<QString, QString> campi;
        // Whether the journal was locked while this window was open; it is read before the close,
        // since afterwards the journal is expected to be enabled again.
        bool giornaleDisabilitato = false;
    };
    // Every due-date or movement window that opens is recorded and closed.
    void osserva(frmMain& m, frmPrimaNota* pn, const QString& png) {
        // The callback holds a reference to the main window and a plain pointer to the journal,
        // both of which belong to the test body, while the timer belongs to the fixture. The test
        // therefore has to reset the timer before its main window goes out of scope.
        timer = std::make_unique<QTimer>();
        timer->setInterval(10);
        QObject::connect(timer.get(), &QTimer::timeout, [this, &m, pn, png] {
            for (QMdiSubWindow* s : m.mdiArea()->subWindowList()) {
                QWidget* f = s->widget();
                // A closed subwindow can stay in the list for a while, hidden; skipping it keeps
                // the same window from being recorded twice.
                if (!s->isVisible() || !f) continue;
                Vista v;
                if (auto* sc = qobject_cast<frmScadenze*>(f)) {
                    v.classe = QStringLiteral("frmScadenze");
                    v.campi = {{"txtCliFor", sc->txtCliFor->text()},
                               {"txtTotaleDoc", sc->txtTotaleDoc->Text()},
                               {"txtTotaleDocValuta", sc->txtTotaleDocValuta->Text()},
                               {"txtIvaDoc", sc->txtIvaDoc->Text()},
                               {"txtNumReg", sc->txtNumReg->text()}};
                    // The changed flag is cleared before the close, so that the window leaves with
                    // its proposed values counted as unmodified.
                    sc->Modificato = false;
                } else if (auto* mc = qobject_cast<frmCespitiMovimenti*>(f)) {
                    v.classe = QStringLiteral("frmCespitiMovimenti");
                    v.campi = {{"txtCodCausale", mc->txtCodCausale->text()},
                               {"txtDesCausale", mc->txtDesCausale->text()},
                               {"txtCliFor", mc->txtCliFor->text()},
                               {"txtRagioneSociale", mc->txtRagioneSociale->text()},
                               {"txtImponibileDoc", mc->txtImponibileDoc->Text()}};
                    mc->DatiModificati = false;
                } else {
                    // The journal is itself one of these subwindows and ends here, so it stays
                    // open.
                    continue;
                }
                v.titolo = f->windowTitle();
                v.giornaleDisabilitato = !pn->isEnabled();
                viste.push_back(v);
                // The picture is numbered after the push, so the first window of a test gets 1, as
                // in primanota-cespiti-1.png. It goes to the temporary folder and a failed save is
                // not reported.
                m.grab().save(QDir::temp().filePath(png + QString::number(viste.size()) + QStringLiteral(".png")));
                // One window is handled per tick: closing changes the set of windows being walked,
                // and the next one is found by a later tick.
                s->close();
                return;
            }
        });
        timer->start();
    }
    // The main window shown and active, as the program starts it.
    static void mostra(frmMain& m) {
        m.resize(1280, 900);
        m.show();
        // A failed ASSERT leaves only this helper, so each caller checks HasFatalFailure before
        // going on.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    }
    frmPrimaNota* apriPrimaNota(frmMain& m) {
        m.Esegui_Comando_Form(QStringLiteral("mnuPrimaNota"));
        QApplication::processEvents();
        // The list is in creation order by default, so the form just opened is the last one. The
        // cast gives null if it is another form, which the callers assert against.
        auto* pn = qobject_cast<frmPrimaNota*>(m.mdiArea()->subWindowList().last()->widget());
        return pn;
    }
    // Fills the header of an entry in the order a user would. Number, date and causal come first,
    // then the registration is opened, and the document fields are filled only once that has
    // succeeded.
    void testata(frmPrimaNota* pn, const QString& causale) {
        pn->txtNumeroReg->setFocus();
        pn->txtDataReg->SetText(QStringLiteral("20/03/2026"));
        pn->txtCodCausale->setText(causale);
        // Moving the focus on makes the fields before it lose theirs, and the events are processed
        // so that whatever hangs on leaving a field has run before the registration is opened.
        pn->txtDataDoc->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(pn->NuovaRegistrazione()) << ui.messages.size();
        pn->txtDataDoc->SetText(QStringLiteral("20/03/2026"));
        pn->txtCompetenzaIva->SetText(QStringLiteral("20/03/2026"));
        pn->txtNumeroDoc->setText(QStringLiteral("1"));
        pn->txtRegistroIva->setText(QStringLiteral("01"));
    }
    // Adds one movement straight to the grid. The arguments are not in column order: the type
    // comes fourth but goes to column 7, the causal fifth but goes to column 4. A row has either a
    // debit or a credit account, the other being an empty string.
    static void riga(frmPrimaNota* pn, const char* dare, const char* avere, const char* cliFor, const char* tipo,
                     const char* causale, const char* importo) {
        QStringList c(16);
        c[0] = QString::fromLatin1(dare);
        c[1] = QString::fromLatin1(avere);
        c[3] = QString::fromLatin1(cliFor);
        c[4] = QString::fromLatin1(causale);
        c[5] = QString::fromLatin1(importo);
        c[7] = QString::fromLatin1(tipo);
        pn->vsMovimenti->InsertRow(c);
    }
    // Adds one VAT row at a fixed 22. Nothing is calculated here, so the caller passes a tax that
    // fits the taxable amount: 100,00 with 22,00, or 1.000,00 with 220,00.
    static void iva(frmPrimaNota* pn, const char* imponibile, const char* imposta) {
        QStringList c(16);
        c[0] = QStringLiteral("022");
        c[1] = QStringLiteral("22");
        c[2] = QString::fromLatin1(imponibile);
        c[3] = QString::fromLatin1(imposta);
        c[4] = QStringLiteral("0");
        pn->vsIVA->InsertRow(c);
    }
    // The prompts the program raised, joined into the failure text so that a save that was refused
    // shows its reason.
    QStringList messaggi() const {
        QStringList l;
        for (const auto& x : ui.messages) l << x.prompt;
        return l;
    }
    // In order of opening, which the purchase test relies on.
    std::vector<Vista> viste;
    std::unique_ptr<QTimer> timer;
    qint16 m_decimali = 0;
};

TEST_P(PrimaNotaDopoSalvataggio, FatturaDiVenditaApreLeScadenze) {
    frmMain m;
    mostra(m);
    if (HasFatalFailure()) return;
    frmPrimaNota* pn = apriPrimaNota(m);
    ASSERT_NE(pn, nullptr);
    testata(pn, QStringLiteral("01"));
    // The entry balances through the VAT grid: 122,00 debited to the customer against 100,00 of
    // revenue plus 22,00 of tax.
    riga(pn, "0601001", "", "000012", "C", "01", "122,00");
    riga(pn, "", "2001001", "", "", "01", "100,00");
    iva(pn, "100,00", "22,00");
    // The rows were put into the grids by code and not typed, so the totals are recalculated and
    // the changed flag is set by hand before the save.
    pn->Aggiorna_Totali();
    pn->bool_DatiModificati = true;
    // Has to come before the click below, during which the window appears.
    osserva(m, pn, QStringLiteral("primanota-scadenze-"));
    // The command for a new entry is what saves the current one.
    pn->acbControlli_ToolClick(pn->Strumento(QStringLiteral("mnuNuovo")));
    QApplication::processEvents();
    // Fatal on purpose, since the lines below index the first element.
    ASSERT_EQ(viste.size(), 1u) << messaggi().join('\n').toStdString();
    EXPECT_EQ(viste[0].classe, "frmScadenze");
    EXPECT_EQ(viste[0].titolo, "Prima nota -> Generazione scadenze");
    const std::map<QString, QString> attesi{{"txtCliFor", "000012"},
                                            {"txtTotaleDoc", "122,00"},
                                            {"txtTotaleDocValuta", "122,00"},
                                            {"txtIvaDoc", "22,00"},
                                            {"txtNumReg", "00001"}};
    EXPECT_EQ(viste[0].campi, attesi);
    EXPECT_TRUE(viste[0].giornaleDisabilitato);
    EXPECT_TRUE(pn->isEnabled());
    // Stopped before the clean-up, which processes events and would otherwise let the callback run
    // on windows being closed.
    timer.reset();
    for (QMdiSubWindow* s : m.mdiArea()->subWindowList()) s->close();
    QApplication::processEvents();
}

TEST_P(PrimaNotaDopoSalvataggio, AcquistoCespiteApreIlMovimento) {
    frmMain m;
    mostra(m);
    if (HasFatalFailure()) return;
    frmPrimaNota* pn = apriPrimaNota(m);
    ASSERT_NE(pn, nullptr);
    testata(pn, QStringLiteral("65"));
    pn->txtProtocollo->setText(QStringLiteral("1"));
    riga(pn, "0202002", "", "", "", "65", "1.000,00");
    // The supplier is credited with the whole 1.220,00, that is the asset at 1.000,00 plus 220,00
    // of tax.
    riga(pn, "", "1401001", "000005", "F", "65", "1.220,00");
    iva(pn, "1.000,00", "220,00");
    pn->Aggiorna_Totali();
    pn->bool_DatiModificati = true;
    osserva(m, pn, QStringLiteral("primanota-cespiti-"));
    pn->acbControlli_ToolClick(pn->Strumento(QStringLiteral("mnuNuovo")));
    QApplication::processEvents();
    ASSERT_EQ(viste.size(), 2u) << messaggi().join('\n').toStdString();
    EXPECT_EQ(viste[0].titolo, "Prima nota -> Generazione scadenze") << "the due dates first";
    // The same field that is positive for a sale carries a minus sign for a purchase.
    EXPECT_EQ(viste[0].campi.at("txtTotaleDocValuta"), "-1.220,00");
    EXPECT_EQ(viste[1].classe, "frmCespitiMovimenti");
    EXPECT_EQ(viste[1].titolo, "Prima nota -> Generazione movimenti cespiti");
    EXPECT_EQ(viste[1].campi.at("txtCodCausale"), "01") << "the standard purchase causal";
    EXPECT_EQ(viste[1].campi.at("txtDesCausale"), "ACQUISTO");
    EXPECT_EQ(viste[1].campi.at("txtCliFor"), "000005");
    EXPECT_EQ(viste[1].campi.at("txtRagioneSociale"), "Bianchi Srl");
    // The movement takes the taxable amount, 1.000,00, and not the document total of 1.220,00.
    EXPECT_EQ(viste[1].campi.at("txtImponibileDoc"), "1.000,00");
    EXPECT_TRUE(viste[1].giornaleDisabilitato);
    EXPECT_TRUE(pn->isEnabled());
    timer.reset();
    for (QMdiSubWindow* s : m.mdiArea()->subWindowList()) s->close();
    QApplication::processEvents();
}

// The asset bought by the purchase, from "Prima nota -> Generazione movimenti
// cespiti" to the saved movement by the keyboard alone, as a user finishes it: the
// rows page by its letter, the add command by Tab and Space, the row typed and
// stored by Ctrl+O, the movement saved by the key its tip names; the journal gets
// the front and the keyboard back, and the movement carries the registration.
TEST_P(PrimaNotaDopoSalvataggio, AcquistoCespiteFinoAlMovimentoDaTastiera) {
    // SetUp clears only the movement headers. Rows and assets go too, because the final query
    // expects exactly one row and asset A is inserted anew.
    for (const char* t : {"CespitiMovimentiRighe", "Cespiti"})
        cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
    cn->Execute(QStringLiteral("INSERT INTO [Cespiti] ([CodiceCespite], [DescrizioneCespite], [PercDeducFisc], "
                               "[LimiteAmmortizzFisc]) VALUES ('A', 'Tornio', 0, 0)"));
    frmMain m;
    mostra(m);
    if (HasFatalFailure()) return;
    frmPrimaNota* pn = apriPrimaNota(m);
    ASSERT_NE(pn, nullptr);
    // Taken while the journal is the active window; it later tells which window to spare on a
    // timeout and which one must be in front at the end.
    QMdiSubWindow* subGiornale = m.mdiArea()->activeSubWindow();
    testata(pn, QStringLiteral("65"));
    pn->txtProtocollo->setText(QStringLiteral("1"));
    riga(pn, "0202002", "", "", "", "65", "1.000,00");
    riga(pn, "", "1401001", "000005", "F", "65", "1.220,00");
    iva(pn, "1.000,00", "220,00");
    pn->Aggiorna_Totali();
    pn->bool_DatiModificati = true;

    // Sends a key to whatever holds the focus instead of to a named widget, so a focus in the
    // wrong place makes the test fail. Events are processed after each key so that the next one
    // finds the focus already moved.
    const auto tasto = [](Qt::Key k, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QWidget* fw = QApplication::focusWidget();
        if (!fw) {
            ADD_FAILURE() << "no focus for the key";
            return;
        }
        QTest::keyClick(fw, k, mod);
        QApplication::processEvents();
    };
    // The row dialog, typed while the movement window waits for it.
    QElapsedTimer tempoRiga;
    QTimer riga;
    riga.setInterval(10);
    // Turns null by itself when the window is destroyed, which is how the test learns that saving
    // has closed it.
    QPointer<frmCespitiMovimenti> movimento;
    bool rigaVista = false;
    QObject::connect(&riga, &QTimer::timeout, [&] {
        frmCespitiMovimentiRiga* d = movimento ? movimento->rigaAperta() : nullptr;
        // Keys typed too early would land elsewhere, so each tick waits until the dialog is
        // visible, active and focused on its code field. After five seconds it gives up and closes
        // the dialog, so that the window waiting for it can go on.
        if (!d || !d->isVisible() || !d->isActiveWindow() || !d->txtCodiceCespite->hasFocus()) {
            if (tempoRiga.elapsed() > 5000) {
                riga.stop();
                ADD_FAILURE() << "the row dialog did not show with the focus on its code";
                if (d) d->close();
            }
            return;
        }
        // Stopped before typing, so that the dialog is filled in once only.
        riga.stop();
        rigaVista = true;
        // Only the code field is addressed by name; after each Tab the text goes to the field that
        // received the focus, so the dialog's tab order is exercised as well. The keys are A, Tab,
        // 1000, Tab, 1000, Ctrl+O.
        QTest::keyClicks(d->txtCodiceCespite, QStringLiteral("A"));
        QTest::keyClick(d->txtCodiceCespite, Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1000"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1000"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_O, Qt::ControlModifier);
    });

    // The due dates are left as proposed; the movement window is driven by keys.
    QElapsedTimer tempo;
    tempo.start();
    QTimer finestre;
    finestre.setInterval(10);
    QString titolo, tip;
    bool focoIniziale = false, giornaleAttende = false, righeSalvate = false;
    QObject::connect(&finestre, &QTimer::timeout, [&] {
        // The limit covers the whole wait, due dates included. Closing everything but the journal
        // lets the pending save return, so the test ends with a failure instead of hanging.
        if (tempo.elapsed() > 20000) {
            finestre.stop();
            ADD_FAILURE() << "the movement window was not reached";
            for (QMdiSubWindow* s : m.mdiArea()->subWindowList())
                if (s != subGiornale) s->close();
            return;
        }
        for (QMdiSubWindow* s : m.mdiArea()->subWindowList()) {
            // The due dates come first in the save, so they are cleared away, one per tick, before
            // the movement window is looked for.
            if (auto* sc = qobject_cast<frmScadenze*>(s->widget()); sc && s->isVisible()) {
                sc->Modificato = false;
                s->close();
                return;
            }
        }
        QMdiSubWindow* attiva = m.mdiArea()->activeSubWindow();
        auto* f = attiva ? qobject_cast<frmCespitiMovimenti*>(attiva->widget()) : nullptr;
        QWidget* fw = QApplication::focusWidget();
        // Being open is not enough: the movement window must be active and hold the focus, or the
        // first key would go to another window.
        if (!f || !f->isVisible() || !fw || !f->isAncestorOf(fw)) return;
        // The keys below process events themselves, so a timer still running could start this same
        // sequence again in the middle of it.
        finestre.stop();
        movimento = f;
        titolo = f->windowTitle();
        // These states are read before the first key, because Alt+G moves the focus away from the
        // opening field.
        giornaleAttende = !pn->isEnabled();
        // The focus may sit on the date box or on a widget inside it, so both cases count.
        focoIniziale = f->txtDataMovimento->isAncestorOf(fw) || fw == f->txtDataMovimento;
        // The rows page by its letter, its add command by Tab, opened by Space.
        tasto(Qt::Key_G, Qt::AltModifier);
        // At most five Tabs, so that a broken tab order ends in a failure and not in an endless
        // loop.
        for (int i = 0; i < 5 && QApplication::focusWidget() != f->cmdIns; ++i) tasto(Qt::Key_Tab);
        if (QApplication::focusWidget() != f->cmdIns) {
            ADD_FAILURE() << "Tab did not reach the add command";
            f->DatiModificati = false;
            attiva->close();
            return;
        }
        // Started before Space, since that key does not return until the row dialog has closed;
        // from then on it is the row timer that types.
        tempoRiga.start();
        riga.start();
        tasto(Qt::Key_Space);
        riga.stop();
        // Two grid rows are the heading and the single stored row, whose first column holds the
        // asset code.
        righeSalvate = f->vsRighe->Rows() == 2 && f->vsRighe->TextMatrix(1, 0).trimmed() == QStringLiteral("A");
        ActiveBarTool* salva = f->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuSalvaRitorna"));
        // A missing tool leaves the tip empty, and the check for Ctrl+S at the end then fails
        // without a null access here.
        tip = salva ? salva->ToolTipText() : QString();
        tasto(Qt::Key_S, Qt::ControlModifier);
        // Waits up to three seconds for the window to be destroyed. Once that has happened f
        // points to nothing valid, so from here on only the guarded pointer is used.
        if (movimento && !QTest::qWaitFor([&] { return !movimento; }, 3000)) {
            ADD_FAILURE() << "the movement window stays open after Ctrl+S";
            movimento->DatiModificati = false;
            movimento->close();
        }
    });
    finestre.start();
    // The journal's save by its key.
    // The focus where the entry left it: a field of the journal the user can be in.
    QWidget* campo = nullptr;
    // The first enabled, visible field that Tab can reach; later matches leave it unchanged.
    for (QWidget* w : pn->findChildren<QWidget*>())
        if (!campo && w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus)) campo = w;
    ASSERT_NE(campo, nullptr);
    campo->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(QApplication::focusWidget() && pn->isAncestorOf(QApplication::focusWidget()));
    // The due dates, the movement and its row dialog are all handled by the two timers before this
    // call returns, so the variables they fill can be checked right after it.
    tasto(Qt::Key_N, Qt::ControlModifier);
    finestre.stop();
    riga.stop();

    EXPECT_EQ(titolo, QStringLiteral("Prima nota -> Generazione movimenti cespiti"));
    EXPECT_TRUE(giornaleAttende);
    EXPECT_TRUE(focoIniziale) << "the movement window opens on its date";
    EXPECT_TRUE(rigaVista);
    EXPECT_TRUE(righeSalvate) << "the row stored from the dialog";
    EXPECT_TRUE(tip.contains(QStringLiteral("Ctrl+S"))) << tip.toStdString();
    EXPECT_FALSE(movimento);
    // Joining header and row proves that both were stored and belong together: registration 00001,
    // causal 01, asset A, amount 1000. A count of 0 means that one of them is missing or
    // different, 2 that the row was stored twice.
    EXPECT_EQ(
        vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [CespitiMovimentiTestate] T JOIN "
                                           "[CespitiMovimentiRighe] R ON R.[NumeroMovimento] = T.[NumeroMovimento] "
                                           "WHERE T.[NumeroRegistrazione] = '00001' AND T.[CausaleCespiti] = '01' "
                                           "AND R.[CodiceCespite] = 'A' AND R.[ImportoMovimentoFisc] = 1000"))),
        1)
        << messaggi().join('\n').toStdString();
    // The journal answers the keyboard again, in front.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return pn->isEnabled() && m.mdiArea()->activeSubWindow() == subGiornale; }, 3000));
    QWidget* fuoco = QApplication::focusWidget();
    EXPECT_TRUE(fuoco && pn->isAncestorOf(fuoco)) << (fuoco ? fuoco->objectName().toStdString() : std::string("none"));
    for (QMdiSubWindow* s : m.mdiArea()->subWindowList()) s->close();
    QApplication::processEvents();
}

// The due-date window the journal hands over to, closed by its own Chiudi: the
// journal is back in front and no empty frame stays behind (one per invoice).
TEST_P(PrimaNotaDopoSalvataggio, LeScadenzeChiuseNonLascianoCornici) {
    frmMain m;
    mostra(m);
    if (HasFatalFailure()) return;
    frmPrimaNota* pn = apriPrimaNota(m);
    ASSERT_NE(pn, nullptr);
    // Counts the visible frames after pending deletions have been carried out. Processing events
    // alone may leave deferred deletes waiting, so they are sent explicitly, in three rounds
    // because one deletion can post further events.
    const auto cornici = [&m] {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        int n = 0;
        for (QMdiSubWindow* s : m.mdiArea()->subWindowList()) n += s->isVisible() ? 1 : 0;
        return n;
    };
    // Two invoices in the same journal window, so that a frame left by the first would also upset
    // the count of the second: 3 while its due dates are open, instead of 2.
    for (const char* documento : {"1", "2"}) {
        SCOPED_TRACE(documento);
        testata(pn, QStringLiteral("01"));
        // Replaces the number 1 that the header helper puts in, giving each invoice its own.
        pn->txtNumeroDoc->setText(QString::fromLatin1(documento));
        riga(pn, "0601001", "", "000012", "C", "01", "122,00");
        riga(pn, "", "2001001", "", "", "01", "100,00");
        iva(pn, "100,00", "22,00");
        pn->Aggiorna_Totali();
        pn->bool_DatiModificati = true;
        // These counters live for one pass and the callback refers to them, so the timer is reset
        // before the pass ends.
        int aperte = 0, durante = 0;
        timer = std::make_unique<QTimer>();
        timer->setInterval(10);
        QObject::connect(timer.get(), &QTimer::timeout, [&] {
            for (QMdiSubWindow* s : m.mdiArea()->subWindowList()) {
                auto* sc = s->isVisible() ? qobject_cast<frmScadenze*>(s->widget()) : nullptr;
                if (!sc) continue;
                ++aperte;
                durante = cornici();
                sc->Modificato = false;
                // Closed through its own command and not by closing the frame, as the other tests
                // do, because here the form goes first and its frame has to follow.
                sc->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuChiudi"))->action()->trigger();
                return;
            }
        });
        timer->start();
        pn->acbControlli_ToolClick(pn->Strumento(QStringLiteral("mnuNuovo")));
        timer.reset();
        // Exactly one due-date window per save; a second would mean that it was opened again or
        // not closed by its command.
        EXPECT_EQ(aperte, 1) << messaggi().join('\n').toStdString();
        EXPECT_EQ(durante, 2) << "the journal and its due dates";
        EXPECT_EQ(cornici(), 1) << "the journal alone";
        EXPECT_TRUE(pn->isEnabled());
    }
    for (QMdiSubWindow* s : m.mdiArea()->subWindowList()) s->close();
    QApplication::processEvents();
}

// Parameterized tests run only once they are instantiated, which happens here for all the cases
// above.
RAVO_BOTH_KINDS(PrimaNotaDopoSalvataggio);

} // namespace
