// Status bar panels and the MsgBar writer, option groups that may be empty, and
// the toolbar's two-state, text-box and combo tools, its marked letters and the
// status line after a tool's command.
#include "controls/ActiveBar.h"
#include "controls/OptionGroup.h"
#include "controls/StatusBar.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

TEST(StatusBar, PanelsByIndexAndKeyAndTheMessageRule) {
    StatusBar sb;
    sb.AddPanel(QStringLiteral("pnlMessaggi"));
    sb.AddPanel({}, {});
    sb.AddPanel({}, {});
    StatusBarPanel* variazione = sb.AddPanel(QStringLiteral("pnlVariazione"));
    EXPECT_EQ(sb.PanelCount(), 4);
    EXPECT_EQ(sb.Panel(QStringLiteral("pnlMessaggi")), sb.Panel(1));
    EXPECT_EQ(sb.Panel(4), variazione);
    EXPECT_EQ(sb.Panel(0), nullptr);
    EXPECT_EQ(sb.Panel(5), nullptr);
    EXPECT_EQ(sb.Panel(QStringLiteral("nessuno")), nullptr);

    const struct { const char* testo; int flag; const char* atteso; } casi[] = {
        {"", 0, "Pronto"},
        {"", -1, "Pronto"},
        {"Attendere caricamento conti ...", 1, "Attendere caricamento conti ..."},
        {"Salvataggio", -1, "Salvataggio, attendere..."},
        {"Salvataggio", 0, "Salvataggio"},
    };
    for (const auto& c : casi) {
        sb.MsgBar(QString::fromUtf8(c.testo), c.flag);
        EXPECT_EQ(sb.Panel(1)->Text(), QString::fromUtf8(c.atteso)) << c.testo << " " << c.flag;
    }
    EXPECT_TRUE(sb.Panel(2)->Text().isEmpty()) << "MsgBar writes the messages panel only";

    // Pictures of the program's own resources come and go with their text.
    const QPixmap lucchetto = StatusBar::Risorsa(QStringLiteral("LUCCHETTO2"));
    const QPixmap bandiera = StatusBar::Risorsa(QStringLiteral("FLAG"));
    ASSERT_FALSE(lucchetto.isNull());
    ASSERT_FALSE(bandiera.isNull());
    EXPECT_EQ(lucchetto.size(), QSize(12, 12));
    EXPECT_NE(lucchetto.toImage(), bandiera.toImage());
    EXPECT_TRUE(StatusBar::Risorsa(QStringLiteral("NESSUNA")).isNull());
    sb.Panel(2)->setPicture(lucchetto);
    sb.Panel(2)->setText(QStringLiteral("Iva"));
    EXPECT_EQ(sb.Panel(2)->Picture().toImage(), lucchetto.toImage());
    sb.Panel(2)->setPicture(QPixmap());
    sb.Panel(2)->setText(QString());
    EXPECT_TRUE(sb.Panel(2)->Picture().isNull());
}

// A hint wider than the window ends in "…" with the whole text as the panel's tip; the
// status bar never asks for more room than the window has.
TEST(StatusBar, TextWiderThanTheWindowIsShortenedWithItsTip) {
    QMainWindow w;
    auto* sb = new StatusBar(&w);
    w.setStatusBar(sb);
    StatusBarPanel* p = sb->AddPanel(QStringLiteral("pnlMessaggi"));
    w.resize(300, 120);
    w.show();
    const QString lungo = QStringLiteral("Indicare di costituzione: necessario nel calcolo del plafond delle spese deducibili per "
                                         "determinare se trattasi del primo anno o quelli successivi alla costituzione dell'azienda.");
    p->setText(lungo);
    QApplication::processEvents();
    EXPECT_EQ(p->Text(), lungo);
    QLabel* testo = nullptr;
    for (QLabel* l : p->findChildren<QLabel*>()) if (l->text() == lungo) testo = l;
    ASSERT_NE(testo, nullptr);
    EXPECT_EQ(testo->toolTip(), lungo);
    EXPECT_LE(sb->minimumSizeHint().width(), 300);
    EXPECT_LE(testo->width(), 300);
    p->setText(QStringLiteral("Pronto"));
    EXPECT_TRUE(testo->toolTip().isEmpty());
}

TEST(OptionGroup, AtMostOneSelectedAndPossiblyNone) {
    QWidget frame;
    OptionGroup g;
    const char* codici[] = {"0", "1", "2", ":"};
    std::vector<QRadioButton*> b;
    for (const char* c : codici) {
        b.push_back(new QRadioButton(QString::fromLatin1(c), &frame));
        g.Add(b.back(), QString::fromLatin1(c));
    }
    int cambi = 0;
    QObject::connect(&g, &OptionGroup::Changed, [&] { ++cambi; });
    EXPECT_EQ(g.Selected(), nullptr);
    EXPECT_EQ(g.Value(), QString());

    // Each step: the value set (or a button clicked), what it returns, the button selected after.
    struct Passo { const char* valore; int clic; bool accettato; int selezionato; };
    const Passo passi[] = {
        {"1", -1, true, 1},
        {nullptr, 3, true, 3},     // a click selects one and deselects the other
        {"9", -1, false, 3},       // a code outside the group leaves the selection
        {"", -1, true, -1},        // an empty code clears it
        {"", -1, true, -1},        // clearing an empty group changes nothing
        {nullptr, 0, true, 0},
        {nullptr, 0, true, 0},     // clicking the selected one keeps it selected
        {"2", -1, true, 2},
    };
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    for (const Passo& p : passi) {
        bool ok = true;
        if (p.valore) ok = g.setValue(QString::fromLatin1(p.valore));
        else QTest::mouseClick(b[size_t(p.clic)], Qt::LeftButton, {}, QPoint(5, b[size_t(p.clic)]->height() / 2));
        EXPECT_EQ(ok, p.accettato);
        int accesi = 0;
        for (QRadioButton* r : b) accesi += r->isChecked() ? 1 : 0;
        EXPECT_EQ(accesi, p.selezionato < 0 ? 0 : 1);
        EXPECT_EQ(g.Selected(), p.selezionato < 0 ? nullptr : b[size_t(p.selezionato)]);
        EXPECT_EQ(g.Value(), p.selezionato < 0 ? QString() : QString::fromLatin1(codici[p.selezionato]));
    }
    EXPECT_EQ(cambi, 5);
    g.Clear();
    EXPECT_EQ(g.Selected(), nullptr);
}

struct Barra {
    QMainWindow w;
    ActiveBar* bar = new ActiveBar(&w);
    ActiveBarBand* band = bar->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    ActiveBarTool* espandi = band->addTool(QStringLiteral("mnuEsplodiTutto"), QStringLiteral("Es&pandi"));
    ActiveBarTool* pagina = band->addTextBox(QStringLiteral("txtPagina"), QStringLiteral("Pagina"),
                                             QStringLiteral("Imposta la pagina corrente"));
    ActiveBarTool* zoom = band->addComboBox(QStringLiteral("cmbZoom"), QStringLiteral("Zoom"), QStringLiteral("Imposta lo zoom"));
    Barra() {
        bar->attach(&w);
        w.show();
    }
};

TEST(ActiveBar, TwoStateToolKeepsItsStateUntilTheWindowSetsIt) {
    Barra b;
    b.espandi->setTwoState(true);
    std::vector<bool> statiVisti;
    QObject::connect(b.bar, &ActiveBar::ToolClick, [&](ActiveBarTool* t) {
        statiVisti.push_back(t->Checked());
        t->setChecked(!t->Checked());   // what the window does after its load
    });
    EXPECT_FALSE(b.espandi->Checked());
    b.espandi->action()->trigger();
    b.espandi->action()->trigger();
    b.espandi->action()->trigger();
    EXPECT_EQ(statiVisti, (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(b.espandi->Checked());
    b.espandi->setChecked(false);
    EXPECT_FALSE(b.espandi->Checked());
}

TEST(ActiveBar, TextAndComboToolsNotifyTextsAndKeys) {
    Barra b;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b.w));
    for (const char* z : {"500", "200", "100", "Pagina intera"}) b.zoom->AddItem(QString::fromUtf8(z));
    EXPECT_EQ(b.zoom->ListCount(), 4);
    EXPECT_EQ(b.zoom->List(3), QStringLiteral("Pagina intera"));
    EXPECT_EQ(b.pagina->Kind(), ToolKind::TextBox);
    EXPECT_GT(b.band->Height(), 0);

    QStringList inseriti;
    QObject::connect(b.bar, &ActiveBar::TextEntered, [&](ActiveBarTool* t) { inseriti << t->Name() + '=' + t->Text(); });
    // Only digits and Backspace pass the page box; another key is dropped.
    QObject::connect(b.bar, &ActiveBar::KeyTyped, [&](ActiveBarTool* t, int& k) {
        if (t == b.pagina && !(k == 8 || (k >= '0' && k <= '9'))) k = 0;
    });
    b.pagina->setText(QString());
    QTest::keyClicks(b.pagina->lineEdit(), QStringLiteral("1a2"));
    EXPECT_EQ(b.pagina->Text(), QStringLiteral("12"));
    QTest::keyClick(b.pagina->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(b.pagina->lineEdit(), Qt::Key_Return);
    b.zoom->setText(QString());
    QTest::keyClicks(b.zoom->comboBox(), QStringLiteral("75,5"));
    QTest::keyClick(b.zoom->comboBox(), Qt::Key_Return);
    b.zoom->setText(QString());
    QTest::keyClicks(b.zoom->comboBox(), QStringLiteral("500"));
    QTest::keyClick(b.zoom->comboBox(), Qt::Key_Enter);   // a typed item of the list counts once
    b.zoom->comboBox()->setCurrentIndex(1);
    Q_EMIT b.zoom->comboBox()->activated(1);   // an item picked from the list
    EXPECT_EQ(inseriti, (QStringList{"txtPagina=1", "cmbZoom=75,5", "cmbZoom=500", "cmbZoom=200"}));
    b.pagina->setText(QStringLiteral("3"));
    EXPECT_EQ(b.pagina->lineEdit()->text(), QStringLiteral("3"));
}

TEST(ActiveBar, DisabledToolsShowADisabledPicture) {
    Barra b;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&b.w));
    QPixmap rosso(16, 16);
    rosso.fill(Qt::red);
    // A plain picture and the style's pictures that the main window's tools use.
    const QIcon figure[] = {QIcon(rosso), b.w.style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                            b.w.style()->standardIcon(QStyle::SP_MessageBoxInformation),
                            b.w.style()->standardIcon(QStyle::SP_FileDialogListView)};
    QToolBar* tb = b.band->toolBar();
    for (const QIcon& f : figure) {
        b.espandi->setPicture(f);
        b.espandi->setEnabled(false);
        QApplication::processEvents();
        const QImage spento = b.espandi->Picture().pixmap(tb->iconSize(), QIcon::Disabled).toImage();
        int visibili = 0;
        for (int y = 0; y < spento.height(); ++y)
            for (int x = 0; x < spento.width(); ++x) {
                const QColor c = spento.pixelColor(x, y);
                if (c.alpha() < 40) continue;
                ++visibili;
                EXPECT_LE(std::abs(c.red() - c.blue()) + std::abs(c.green() - c.blue()), 2) << "grey, not coloured";
                EXPECT_GE(qGray(c.rgb()), 150) << "light: no dark strokes of the enabled look";
            }
        EXPECT_GT(visibili, 0);
        b.espandi->setEnabled(true);
    }
    EXPECT_EQ(b.espandi->Picture().pixmap(16, 16, QIcon::Normal).toImage().pixelColor(8, 8),
              b.w.style()->standardIcon(QStyle::SP_FileDialogListView).pixmap(16, 16).toImage().pixelColor(8, 8));
}

QToolButton* pulsanteDi(ActiveBarTool* t) {
    return qobject_cast<QToolButton*>(t->band()->toolBar()->widgetForAction(t->action()));
}

// A button underlines its caption's letter exactly while Alt and that letter runs the
// tool: a letter with a Control key, or with none, is not drawn; the mark gives the
// button no key of its own, so the tool's Alt key runs it once and an Alt key of a
// letter drawn nowhere does nothing.
TEST(ActiveBar, MarkedLetterShownOnlyForItsAltKey) {
    Barra b;
    ActiveBarTool* emetti = b.band->addTool(QStringLiteral("mnuEmettiFlusso"), QStringLiteral("Emet&ti"));
    ActiveBarTool* salva = b.band->addTool(QStringLiteral("mnuSalva"), QStringLiteral("&Salva"));
    ActiveBarTool* annulla = b.band->addTool(QStringLiteral("mnuAnnullaEmissione"), QStringLiteral("Annulla"));
    emetti->setShortCuts({QKeySequence(QStringLiteral("Alt+T"))});
    salva->setShortCuts({QKeySequence(QStringLiteral("Ctrl+S"))});
    b.w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&b.w));
    QStringList eseguiti;
    QObject::connect(b.bar, &ActiveBar::ToolClick, [&](ActiveBarTool* t) { eseguiti << t->Name(); });

    const struct {
        ActiveBarTool* tool;
        bool lettera;
        const char* testo;
    } casi[] = {
        {emetti, true, "Emet&ti"}, {salva, false, "Salva"}, {b.espandi, false, "Espandi"}, {annulla, false, "Annulla"}};
    for (const auto& c : casi) {
        QToolButton* p = pulsanteDi(c.tool);
        ASSERT_NE(p, nullptr) << c.testo;
        EXPECT_EQ(c.tool->LetteraMostrata(), c.lettera) << c.testo;
        EXPECT_EQ(p->text(), QString::fromUtf8(c.testo));
        EXPECT_TRUE(p->shortcut().isEmpty()) << c.testo << " takes no key of its own";
    }
    QTest::keyClick(&b.w, Qt::Key_T, Qt::AltModifier);
    QTest::keyClick(&b.w, Qt::Key_S, Qt::AltModifier);
    QTest::keyClick(&b.w, Qt::Key_P, Qt::AltModifier);
    QTest::keyClick(&b.w, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(eseguiti, (QStringList{"mnuEmettiFlusso", "mnuSalva"}));

    // The letter is really drawn: the button differs from one with the bare caption.
    QApplication::processEvents();
    const QImage conLettera = pulsanteDi(emetti)->grab().toImage();
    emetti->setShortCuts({});
    QApplication::processEvents();
    EXPECT_FALSE(emetti->LetteraMostrata());
    EXPECT_EQ(pulsanteDi(emetti)->text(), QStringLiteral("Emetti"));
    const QImage senza = pulsanteDi(emetti)->grab().toImage();
    EXPECT_EQ(conLettera.size(), senza.size());
    EXPECT_NE(conLettera, senza);

    // A new caption and keys given later follow the same rule, and the disabled and
    // enabled states keep it.
    emetti->setShortCuts({QKeySequence(QStringLiteral("Alt+M"))});
    emetti->setCaption(QStringLiteral("E&mettere"));
    emetti->setEnabled(false);
    emetti->setEnabled(true);
    EXPECT_TRUE(emetti->LetteraMostrata());
    EXPECT_EQ(pulsanteDi(emetti)->text(), QStringLiteral("E&mettere"));
    EXPECT_TRUE(pulsanteDi(emetti)->shortcut().isEmpty());
    eseguiti.clear();
    QTest::keyClick(&b.w, Qt::Key_M, Qt::AltModifier);
    QTest::keyClick(&b.w, Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(eseguiti, QStringList{"mnuEmettiFlusso"});
}

// The description a tool shows on the status line while the pointer is on it goes
// once its command has run from the keyboard: the pointer still on the button must
// not leave the line telling a command already done.
TEST(ActiveBar, StatusLineDropsTheToolsDescriptionAfterItsCommand) {
    Barra b;
    b.espandi->setDescription(QStringLiteral("Espande tutti i rami"));
    b.espandi->setShortCuts({QKeySequence(QStringLiteral("Ctrl+P"))});
    b.w.statusBar(); // made before the pointer comes: a window without one drops the tips
    b.w.resize(400, 200);
    b.w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&b.w));
    int eseguiti = 0;
    QObject::connect(b.bar, &ActiveBar::ToolClick, [&](ActiveBarTool*) { ++eseguiti; });
    QToolButton* p = pulsanteDi(b.espandi);
    ASSERT_NE(p, nullptr);
    QTest::mouseMove(p);
    QApplication::processEvents();
    ASSERT_EQ(b.w.statusBar()->currentMessage(), QStringLiteral("Espande tutti i rami"));
    QTest::keyClick(&b.w, Qt::Key_P, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(eseguiti, 1);
    EXPECT_EQ(b.w.statusBar()->currentMessage(), QString());
}

} // namespace
