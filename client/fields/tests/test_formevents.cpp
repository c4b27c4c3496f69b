// The validation of a window's controls: a refused value keeps the focus and the
// key, click or command that tried to move it does not happen.
#include "AzioniUtente.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "runtime/RuntimeError.h"
#include "ui/ScriptedUserInterface.h"
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace ravo;
using namespace ravo::client;
using ravo::test::Attivata;
using ravo::test::MostraAttiva;
namespace mfc = ravo::client::modFormattazioneCampi;

namespace {

class FinestraEventiProva : public QWidget {
    Q_OBJECT
public:
    FinestraEventiProva() {
        setObjectName(QStringLiteral("frmProva"));
        auto* l = new QVBoxLayout(this);
        barra = new QToolBar(this);
        barra->setObjectName(QStringLiteral("tlbStandard"));
        salva = new QAction(QStringLiteral("Salva"), barra);
        salva->setObjectName(QStringLiteral("mnuSalva"));
        salva->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
        salva->setShortcutContext(Qt::WindowShortcut);
        barra->addAction(salva);
        esci = new QAction(QStringLiteral("Esci"), barra);
        esci->setObjectName(QStringLiteral("mnuEsci"));
        barra->addAction(esci);
        menu = new QMenu(QStringLiteral("File"), this);
        voce = menu->addAction(QStringLiteral("Stampa"));
        voce->setObjectName(QStringLiteral("mnuStampa"));
        l->addWidget(barra);
        txtA = campo(QStringLiteral("txtA"), l);
        txtB = campo(QStringLiteral("txtB"), l);
        txtData = campo(QStringLiteral("txtData"), l);
        txtData->setInputMask(QStringLiteral("99/99/9999;_"));
        cmdOk = new QPushButton(QStringLiteral("&OK"), this);
        cmdOk->setObjectName(QStringLiteral("cmdOk"));
        l->addWidget(cmdOk);
        cmdAnnulla = new QPushButton(QStringLiteral("Annulla"), this);
        cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
        l->addWidget(cmdAnnulla);
        tabSchede = new QTabWidget(this);
        tabSchede->setObjectName(QStringLiteral("tabSchede"));
        tabSchede->addTab(new QWidget, QStringLiteral("Uno"));
        tabSchede->addTab(new QWidget, QStringLiteral("Due"));
        l->addWidget(tabSchede);
        connect(cmdOk, &QPushButton::clicked, this, [this] { ++clickOk; });
        connect(cmdAnnulla, &QPushButton::clicked, this, [this] { ++clickAnnulla; });
        connect(salva, &QAction::triggered, this, [this] { ++comandiSalva; });
        connect(esci, &QAction::triggered, this, [this] { ++comandiEsci; });
        connect(voce, &QAction::triggered, this, [this] { ++comandiStampa; });

        fe = FormEvents::install(this);
        fe->onValidate(txtA, [this](bool& Cancel) {
            log << QStringLiteral("Validate A");
            Cancel = txtA->text() == QLatin1String("bad");
            if (Cancel) ravo::MsgBox(QStringLiteral("Valore errato."), vbExclamation, QStringLiteral("Attenzione"));
        });
        fe->onLostFocus(txtA, [this] { log << QStringLiteral("LostFocus A"); });
        fe->onGotFocus(txtA, [this] { log << QStringLiteral("GotFocus A"); });
        fe->onGotFocus(txtB, [this] { log << QStringLiteral("GotFocus B"); });
        fe->onValidate(txtData, [this](bool& Cancel) { mfc::ValidateData(txtData, Cancel); });
        fe->onFormKeyPress([this](int& k) { mfc::KeyPressFormOk(this, k); });
    }

    Q_INVOKABLE void Ok() { ++comandiOk; }

    QLineEdit* campo(const QString& nome, QVBoxLayout* l) {
        auto* e = new QLineEdit(this);
        e->setObjectName(nome);
        l->addWidget(e);
        return e;
    }

    FormEvents* fe;
    QToolBar* barra;
    QAction *salva, *esci, *voce;
    QMenu* menu;
    QLineEdit *txtA, *txtB, *txtData;
    QPushButton *cmdOk, *cmdAnnulla;
    QTabWidget* tabSchede;
    QStringList log;
    int clickOk = 0, clickAnnulla = 0, comandiSalva = 0, comandiEsci = 0, comandiStampa = 0, comandiOk = 0;
};

class Validazione : public ::testing::Test {
public:
    void SetUp() override {
        f = std::make_unique<FinestraEventiProva>();
        f->show();
        f->activateWindow();   // no window manager on a bare X server does it
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        f->txtA->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), f->txtA);
        f->log.clear();
    }
    void conValore(const QString& v) { f->txtA->setText(v); }
    QWidget* focus() const { return QApplication::focusWidget(); }
    QPoint centro(QWidget* w) const { return w->mapTo(f.get(), w->rect().center()); }

    ScriptedUserInterface ui;
    std::unique_ptr<FinestraEventiProva> f;
};

// Every way of leaving the field: a refused value stays, an accepted one moves on.
TEST_F(Validazione, OgniModoDiUscireRispettaIlRifiuto) {
    struct Caso {
        const char* nome;
        std::function<void(Validazione&)> azione;
        std::function<int(FinestraEventiProva&)> effetto;   // the click or command counter
        QWidget* FinestraEventiProva::*dopo;                // where the focus goes when accepted
    };
    const std::vector<Caso> casi = {
        {"Tab", [](Validazione& t) { QTest::keyClick(t.f->txtA, Qt::Key_Tab); }, nullptr, nullptr},
        {"click su un campo", [](Validazione& t) { QTest::mouseClick(t.f->txtB, Qt::LeftButton); }, nullptr, nullptr},
        {"click su un pulsante", [](Validazione& t) { QTest::mouseClick(t.f->cmdOk, Qt::LeftButton); },
         [](FinestraEventiProva& w) { return w.clickOk; }, nullptr},
        {"click dalla finestra",
         [](Validazione& t) { QTest::mouseClick(t.f->windowHandle(), Qt::LeftButton, {}, t.centro(t.f->cmdOk)); },
         [](FinestraEventiProva& w) { return w.clickOk; }, nullptr},
        {"strumento della barra",
         [](Validazione& t) { QTest::mouseClick(t.f->barra->widgetForAction(t.f->salva), Qt::LeftButton); },
         [](FinestraEventiProva& w) { return w.comandiSalva; }, nullptr},
        {"scorciatoia", [](Validazione& t) { QTest::keyClick(t.f->txtA, Qt::Key_S, Qt::ControlModifier); },
         [](FinestraEventiProva& w) { return w.comandiSalva; }, nullptr},
        {"mnemonico del pulsante", [](Validazione& t) { QTest::keyClick(t.f->txtA, Qt::Key_O, Qt::AltModifier); },
         [](FinestraEventiProva& w) { return w.clickOk; }, nullptr},
        {"fuoco da codice", [](Validazione& t) { t.f->txtB->setFocus(); }, nullptr, nullptr},
        {"click su una scheda",
         [](Validazione& t) {
             QTabBar* bar = t.f->tabSchede->tabBar();
             QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
         },
         [](FinestraEventiProva& w) { return w.tabSchede->currentIndex(); }, nullptr},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        SetUp();
        conValore(QStringLiteral("bad"));
        const int primaEffetto = c.effetto ? c.effetto(*f) : 0;
        ui.messages.clear();
        c.azione(*this);
        QTest::qWait(150);   // a mnemonic clicks after a short animation
        EXPECT_EQ(focus(), f->txtA);
        EXPECT_EQ(f->log, QStringList{QStringLiteral("Validate A")});
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Valore errato."));
        if (c.effetto) {
            EXPECT_EQ(c.effetto(*f), primaEffetto) << "the refused command ran";
        }
        // A valid value lets the same action through, validated once.
        f->log.clear();
        conValore(QStringLiteral("ok"));
        c.azione(*this);
        QTest::qWait(150);
        EXPECT_EQ(f->log.count(QStringLiteral("Validate A")), 1);
        if (c.effetto) {
            EXPECT_EQ(c.effetto(*f), primaEffetto + 1);
        } else {
            EXPECT_NE(focus(), f->txtA);
        }
    }
}

TEST_F(Validazione, OrdineDegliEventi) {
    conValore(QStringLiteral("ok"));
    QTest::keyClick(f->txtA, Qt::Key_Tab);
    EXPECT_EQ(focus(), f->txtB);
    EXPECT_EQ(f->log, (QStringList{QStringLiteral("Validate A"), QStringLiteral("LostFocus A"), QStringLiteral("GotFocus B")}));
    // Back with Shift+Tab: A gets its GotFocus; B has no Validate.
    f->log.clear();
    QTest::keyClick(f->txtB, Qt::Key_Backtab);
    EXPECT_EQ(focus(), f->txtA);
    EXPECT_EQ(f->log, QStringList{QStringLiteral("GotFocus A")});
}

TEST_F(Validazione, ControlliCheNonValidano) {
    conValore(QStringLiteral("bad"));
    QTest::mouseClick(f->cmdAnnulla, Qt::LeftButton);
    EXPECT_EQ(f->clickAnnulla, 1);
    QTest::mouseClick(f->barra->widgetForAction(f->esci), Qt::LeftButton);
    EXPECT_EQ(f->comandiEsci, 1);
    EXPECT_FALSE(f->log.contains(QStringLiteral("Validate A")));
    // A control marked so by the window.
    FormEvents::setCausesValidation(f->cmdOk, false);
    QTest::mouseClick(f->cmdOk, Qt::LeftButton);
    EXPECT_EQ(f->clickOk, 1);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(Validazione, VoceDiMenuDellaFinestra) {
    conValore(QStringLiteral("bad"));
    f->menu->popup(f->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f->menu));
    const QPoint p = f->menu->actionGeometry(f->voce).center();
    QTest::mouseClick(f->menu, Qt::LeftButton, {}, p);
    QApplication::processEvents();
    EXPECT_EQ(f->comandiStampa, 0);
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(focus(), f->txtA);
}

// Enter runs the validation step first: a refused date keeps the focus and Ok does not run.
TEST_F(Validazione, InvioConDataErrataNonEsegueOk) {
    f->txtData->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(f->txtData, QStringLiteral("31022024"));
    EXPECT_EQ(f->txtData->displayText(), QStringLiteral("31/02/2024"));
    QTest::keyClick(f->txtData, Qt::Key_Return);
    EXPECT_EQ(f->comandiOk, 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Data errata."));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Ravo 7"));
    EXPECT_EQ(focus(), f->txtData);
    EXPECT_EQ(f->txtData->selectedText(), f->txtData->text());   // ImpostaFocus selected it
    // Tab refuses it too.
    QTest::keyClick(f->txtData, Qt::Key_Tab);
    EXPECT_EQ(focus(), f->txtData);
    // A right date: Enter runs Ok.
    f->txtData->clear();
    QTest::keyClicks(f->txtData, QStringLiteral("28022024"));
    QTest::keyClick(f->txtData, Qt::Key_Return);
    EXPECT_EQ(f->comandiOk, 1);
}

class DialogoProva : public QDialog {
    Q_OBJECT
public:
    Q_INVOKABLE void Ok() { ++comandiOk; }
    int comandiOk = 0;
};

// In a dialog, an Enter that the refused validation left to the field does not press
// the dialog's default button either.
TEST(ValidazioneDialogo, InvioRifiutatoNonPremeIlPulsantePredefinito) {
    ScriptedUserInterface ui;
    DialogoProva d;
    auto* l = new QVBoxLayout(&d);
    auto* txtData = new QLineEdit(&d);
    txtData->setObjectName(QStringLiteral("txtData"));
    txtData->setInputMask(QStringLiteral("99/99/9999;_"));
    l->addWidget(txtData);
    auto* cmdOk = new QPushButton(QStringLiteral("&OK"), &d);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    l->addWidget(cmdOk);
    int click = 0;
    QObject::connect(cmdOk, &QPushButton::clicked, [&] { ++click; });
    FormEvents* fe = FormEvents::install(&d);
    fe->onValidate(txtData, [txtData](bool& Cancel) { mfc::ValidateData(txtData, Cancel); });
    fe->onFormKeyPress([&d](int& k) { mfc::KeyPressFormOk(&d, k); });
    d.show();
    d.activateWindow();   // no window manager on a bare X server does it
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    txtData->setFocus();
    QTest::keyClicks(txtData, QStringLiteral("31022024"));
    QTest::keyClick(txtData, Qt::Key_Return);
    EXPECT_EQ(d.comandiOk, 0);
    EXPECT_EQ(click, 0);
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Data errata."));
    EXPECT_EQ(QApplication::focusWidget(), txtData);
    txtData->clear();
    QTest::keyClicks(txtData, QStringLiteral("28022024"));
    QTest::keyClick(txtData, Qt::Key_Return);
    EXPECT_EQ(d.comandiOk, 1);
    EXPECT_EQ(click, 0) << "the window's command ran, the key was consumed";
}

// Keys typed in a modal box that a dialog opened (a file dialog, a message box)
// belong to that box: the dialog's own Enter and Esc never see them, so Enter
// does not run the dialog's command again and Esc does not close it underneath.
TEST(ValidazioneDialogo, TastiDiUnaFinestraModaleSopra) {
    ScriptedUserInterface ui;
    DialogoProva d;
    auto* l = new QVBoxLayout(&d);
    auto* txt = new QLineEdit(&d);
    txt->setObjectName(QStringLiteral("txtNome"));
    l->addWidget(txt);
    FormEvents* fe = FormEvents::install(&d);
    fe->onFormKeyPress([&d](int& k) { mfc::KeyPressFormOk(&d, k); });
    d.show();
    d.activateWindow();   // no window manager on a bare X server does it
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    txt->setFocus();
    struct Caso { Qt::Key tasto; int esito; };
    for (const Caso c : {Caso{Qt::Key_Return, QDialog::Accepted}, Caso{Qt::Key_Escape, QDialog::Rejected}}) {
        // Parented to a control of the dialog, as the file dialogs and message boxes are.
        QDialog box(txt);
        auto* lb = new QVBoxLayout(&box);
        auto* campo = new QLineEdit(&box);
        lb->addWidget(campo);
        auto* ok = new QPushButton(QStringLiteral("Salva"), &box);
        ok->setDefault(true);
        lb->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);
        QTimer::singleShot(0, &box, [&] {
            box.activateWindow();   // no window manager on a bare X server does it
            EXPECT_TRUE(QTest::qWaitForWindowActive(&box));
            campo->setFocus();
            QTest::keyClick(campo, c.tasto);
        });
        // A key taken by the dialog below would leave the box open: close it rather than hang.
        QTimer::singleShot(5000, &box, [&] { box.done(99); });
        EXPECT_EQ(box.exec(), c.esito) << c.tasto;
        EXPECT_EQ(d.comandiOk, 0) << c.tasto;
        EXPECT_TRUE(d.isVisible()) << c.tasto;
    }
    // The dialog's own keys still work.
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    txt->setFocus();
    QTest::keyClick(txt, Qt::Key_Return);
    EXPECT_EQ(d.comandiOk, 1);
}

TEST_F(Validazione, EscChiudeAncheConValoreRifiutato) {
    conValore(QStringLiteral("bad"));
    QTest::keyClick(f->txtA, Qt::Key_Escape);
    EXPECT_FALSE(f->isVisible());
    EXPECT_TRUE(ui.messages.empty());
}

// Validation runs from the Enter step only while the focus is in a validated control.
TEST_F(Validazione, InvioSenzaComandoLasciaIlTasto) {
    auto w = std::make_unique<QWidget>();
    auto* l = new QVBoxLayout(w.get());
    auto* e = new QLineEdit(w.get());
    e->setObjectName(QStringLiteral("txtX"));
    l->addWidget(e);
    int tasto = -1;
    FormEvents* fe = FormEvents::install(w.get());
    fe->onFormKeyPress([&](int& k) { mfc::KeyPressFormElabora(w.get(), k); tasto = k; });
    w->show();
    w->activateWindow();   // no window manager on a bare X server does it
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    e->setFocus();
    QTest::keyClick(e, Qt::Key_Return);
    EXPECT_EQ(tasto, 13);   // no Elabora: the key goes on to the field
}


// A handler that fails is reported and counts as a refusal; nothing unwinds through the event loop.
TEST_F(Validazione, GestoreCheFallisce) {
    f->fe->onValidate(f->txtB, [](bool&) { throw RuntimeError(3146, QStringLiteral("colonna sconosciuta")); });
    f->fe->onKeyDown(f->txtB, [](int& k, int) {
        if (k == vbkey::vbKeyF4) throw RuntimeError(5, QStringLiteral("F4 fallito"));
    });
    conValore(QStringLiteral("ok"));
    QTest::keyClick(f->txtA, Qt::Key_Tab);
    ASSERT_EQ(focus(), f->txtB);
    QTest::keyClick(f->txtB, Qt::Key_F4);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Codice errore: 5\rF4 fallito"));
    QTest::keyClick(f->txtB, Qt::Key_Tab);
    EXPECT_EQ(focus(), f->txtB);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[1].prompt.endsWith(QLatin1String("colonna sconosciuta")));
}

// A composite control's engine runs between the window's key preview and the
// control's handlers; the control sees 0 for what the engine consumed.
TEST(MotoreDiControllo, OrdineDeiTastiEZeroPerIlTastoConsumato) {
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* box = new QWidget(&w);
    box->setObjectName(QStringLiteral("txtImporto"));
    auto* inner = new QLineEdit(box);
    box->setFocusProxy(inner);
    l->addWidget(box);
    QStringList log;
    // The engine takes digits itself, lets letters through and turns Delete into nothing.
    FormEvents::setKeyEngine(box, {[&](int& code, int) {
                                       log << QStringLiteral("motore KeyDown %1").arg(code);
                                       if (code == vbkey::vbKeyDelete) code = 0;
                                   },
                                   [&](int& k) {
                                       log << QStringLiteral("motore KeyPress %1").arg(k);
                                       if (k >= '0' && k <= '9') {
                                           inner->insert(QString(QChar(k)) + QChar(k));
                                           k = 0;
                                       }
                                   }});
    FormEvents* fe = FormEvents::install(&w);
    fe->onFormKeyDown([&](int& code, int) { log << QStringLiteral("finestra KeyDown %1").arg(code); });
    fe->onFormKeyPress([&](int& k) {
        log << QStringLiteral("finestra KeyPress %1").arg(k);
        if (k == 'x') k = 0;   // the preview's own refusal: nothing else runs
    });
    fe->onKeyDown(box, [&](int& code, int) { log << QStringLiteral("controllo KeyDown %1").arg(code); });
    fe->onKeyPress(box, [&](int& k) { log << QStringLiteral("controllo KeyPress %1").arg(k); });
    w.show();
    w.activateWindow();   // no window manager on a bare X server does it
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    inner->setFocus();
    struct Caso {
        Qt::Key key;
        QStringList atteso;
        QString testo;
    };
    const std::vector<Caso> casi = {
        {Qt::Key_5,
         {"finestra KeyDown 53", "motore KeyDown 53", "controllo KeyDown 53", "finestra KeyPress 53",
          "motore KeyPress 53", "controllo KeyPress 0"},
         "55"},
        {Qt::Key_A,
         {"finestra KeyDown 65", "motore KeyDown 65", "controllo KeyDown 65", "finestra KeyPress 97",
          "motore KeyPress 97", "controllo KeyPress 97"},
         "55a"},
        {Qt::Key_X, {"finestra KeyDown 88", "motore KeyDown 88", "controllo KeyDown 88", "finestra KeyPress 120"}, "55a"},
        {Qt::Key_Delete, {"finestra KeyDown 46", "motore KeyDown 46", "controllo KeyDown 0"}, "55a"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        log.clear();
        if (c.key == Qt::Key_Delete) inner->setCursorPosition(0);
        QTest::keyClick(inner, c.key);
        EXPECT_EQ(log, c.atteso);
        EXPECT_EQ(inner->text(), c.testo);
    }
}

// Without an event model in the window the engine still runs alone.
TEST(MotoreDiControllo, FinestraSenzaModelloDiEventi) {
    QWidget w;
    auto* inner = new QLineEdit(&w);
    FormEvents::setKeyEngine(&w, {nullptr, [](int& k) {
                                      if (k == '7') k = '8';
                                      else if (k != 8) k = 0;
                                  }});
    w.show();
    w.activateWindow();   // no window manager on a bare X server does it
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    inner->setFocus();
    QTest::keyClicks(inner, QStringLiteral("7a7"));
    EXPECT_EQ(inner->text(), QStringLiteral("88"));
}

// A label raises Click when pressed and released on it, only when enabled.
TEST(Click, EtichettaCliccabile) {
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* lbl = new QLabel(QStringLiteral("Vai al conto"), &w);
    lbl->setObjectName(QStringLiteral("lblConto"));
    auto* altra = new QLabel(QStringLiteral("Altro"), &w);
    l->addWidget(lbl);
    l->addWidget(altra);
    int click = 0;
    FormEvents::install(&w)->onClick(lbl, [&] { ++click; });
    w.show();
    w.activateWindow();   // no window manager on a bare X server does it
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::mouseClick(lbl, Qt::LeftButton);
    EXPECT_EQ(click, 1);
    QTest::mouseClick(lbl, Qt::RightButton);
    QTest::mouseClick(altra, Qt::LeftButton);
    EXPECT_EQ(click, 1);
    // Pressed on the label, released elsewhere: no click.
    QTest::mousePress(lbl, Qt::LeftButton);
    QTest::mouseRelease(lbl, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(click, 1);
    lbl->setEnabled(false);
    QTest::mouseClick(lbl, Qt::LeftButton);
    EXPECT_EQ(click, 1);
}

// The focus the code gives while a modal box is up (the window is not active) is
// where the keyboard is once the box closes and the activation comes back, also in
// a child window of a work area, which would give its child back the field it had
// when the box opened, and also when the old field is handed back to the window
// before its activation (as a closing box or the work area may do, at a time of the
// desktop's choosing: here always, before the activation). The field's GotFocus runs
// once, when the code gives it; the old field's never.
TEST(FuocoDaCodice, DatoAFinestraNonAttivaValeAlRitornoDellAttivazione) {
    ScriptedUserInterface ui;
    for (const auto& [figlia, restituito] : {std::pair{false, false}, std::pair{true, false}, std::pair{false, true},
                                             std::pair{true, true}}) {
        SCOPED_TRACE(std::string(figlia ? "child window" : "top-level window") +
                     (restituito ? ", the old field handed back" : ""));
        QWidget cornice;
        auto* f = new FinestraEventiProva;
        std::unique_ptr<FinestraEventiProva> sola;
        QWidget* attiva = f;
        if (figlia) {
            auto* l = new QVBoxLayout(&cornice);
            auto* area = new QMdiArea(&cornice);
            l->addWidget(area);
            area->addSubWindow(f)->show();
            cornice.resize(700, 500);
            cornice.show();
            attiva = &cornice;
        } else {
            sola.reset(f);
            f->show();
        }
        // A desktop without a window manager activates no window by itself.
        attiva->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(attiva));
        f->txtA->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), f->txtA);
        f->log.clear();

        QDialog box(attiva);
        auto* campoBox = new QLineEdit(&box);
        (void)campoBox;
        bool dato = false;
        QElapsedTimer tempo;
        tempo.start();
        QTimer passo;
        passo.setInterval(10);
        QObject::connect(&passo, &QTimer::timeout, [&] {
            if (!dato && box.isActiveWindow()) {
                dato = true;
                EXPECT_FALSE(f->isActiveWindow());
                EXPECT_TRUE(f->fe->FocusDaCodice(f->txtB));
                box.accept();
            } else if (tempo.elapsed() > 5000) {
                ADD_FAILURE() << "the box never became active";
                box.reject();
            }
        });
        passo.start();
        box.exec();
        passo.stop();
        ASSERT_TRUE(dato);
        if (restituito) {
            f->txtA->setFocus(Qt::OtherFocusReason);
            ASSERT_EQ(f->focusWidget(), f->txtA);
        }
        // The activation comes back when the window system gives it, here late.
        QTest::qWait(50);
        attiva->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(attiva));
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), f->txtB)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        EXPECT_EQ(f->log.count(QStringLiteral("GotFocus B")), 1) << f->log.join(u',').toStdString();
        EXPECT_EQ(f->log.count(QStringLiteral("GotFocus A")), 0) << f->log.join(u',').toStdString();
    }
}

// A field the code cannot give the focus to (disabled, or in a disabled frame, as a
// window's references are) leaves the focus where it is, in the active window as the
// focus events do and in one a box has just left: the field being left is not
// validated, and neither loses nor gains a focus it never changed.
TEST(FuocoDaCodice, UnCampoCheNonPuoAverloLasciaIlFuocoDovEra) {
    ScriptedUserInterface ui;
    for (const bool attiva : {true, false}) {
        for (const bool nellaCornice : {false, true}) {
            SCOPED_TRACE(std::string(attiva ? "active window" : "window not active") +
                         (nellaCornice ? ", field in a disabled frame" : ", disabled field"));
            FinestraEventiProva f;
            auto* cornice = new QGroupBox(&f);
            auto* nascosto = new QLineEdit(cornice);
            nascosto->setObjectName(QStringLiteral("txtC"));
            f.layout()->addWidget(cornice);
            f.fe->onGotFocus(nascosto, [&f] { f.log << QStringLiteral("GotFocus C"); });
            ASSERT_TRUE(MostraAttiva(&f));
            f.txtA->setFocus();
            QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), f.txtA);
            QWidget* campo = f.txtB;
            if (nellaCornice) {
                cornice->setEnabled(false);
                nascosto->setEnabled(true);
                campo = nascosto;
            } else {
                f.txtB->setEnabled(false);
            }
            ASSERT_FALSE(campo->isEnabled());
            QWidget altra;
            if (!attiva) {
                altra.resize(200, 100);
                ASSERT_TRUE(MostraAttiva(&altra));
                ASSERT_FALSE(f.isActiveWindow());
            }
            f.log.clear();
            EXPECT_FALSE(f.fe->FocusDaCodice(campo));
            EXPECT_TRUE(f.log.isEmpty()) << f.log.join(u',').toStdString();
            altra.hide();
            ASSERT_TRUE(Attivata(&f));
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), f.txtA);
            EXPECT_TRUE(f.log.isEmpty()) << f.log.join(u',').toStdString();
        }
    }
}

} // namespace

#include "test_formevents.moc"
