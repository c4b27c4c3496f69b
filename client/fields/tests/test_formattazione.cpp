// Field states and colours, record modes, key filters, the percentage editor,
// the date check and scrolling, driven by real keys where the user types.
#include "fields/LunghezzaMassima.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "controls/modRavoClientFinestre.h"
#include "common/modComuniRavo.h"
#include "ui/ScriptedUserInterface.h"
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
namespace mfc = ravo::client::modFormattazioneCampi;

namespace {

// Exercises the form helpers on small windows built by hand: field states and colours, record
// modes, key filters, percentage and date entry, scrolling, label sizes, and Enter and Esc. Fields
// get object names because several helpers address them by name. A test either calls a helper
// directly or wires it through FormEvents and sends keys, then reads the text, focus, colours, and
// the messages and beeps that ScriptedUserInterface collects. Some helpers share global state,
// such as the remembered field, the focus switch and the form font, so a test that changes it has
// to put it back or use it up.
QLineEdit* nuovoCampo(QWidget* parent, const QString& nome) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(nome);
    // The field joins a layout only if the parent already has one, so callers that want it laid
    // out create the layout first; otherwise it is just a child widget.
    if (parent->layout()) parent->layout()->addWidget(e);
    return e;
}

// A record window's key area and data fields.
struct FinestraRecord {
    // Held by value and owner of all the widgets below, which are deleted with it; the raw
    // pointers must not outlive the struct.
    QWidget w;
    QLabel* lblCod;
    QLineEdit *txtCodice, *txtDescrizione, *txtNote, *txtCalcolato;
    QPushButton *cmdPre, *cmdSuc, *cmdCerca;
    QCheckBox* chkObsoleto;
    QGroupBox* fraDati;
    FinestraRecord() {
        w.setObjectName(QStringLiteral("frmRecord"));
        auto* l = new QVBoxLayout(&w);
        lblCod = new QLabel(QStringLiteral("Codice"), &w);
        lblCod->setObjectName(QStringLiteral("lblCod"));
        l->addWidget(lblCod);
        txtCodice = nuovoCampo(&w, QStringLiteral("txtCodice"));
        txtDescrizione = nuovoCampo(&w, QStringLiteral("txtDescrizione"));
        cmdPre = new QPushButton(&w); cmdPre->setObjectName(QStringLiteral("cmdPre")); l->addWidget(cmdPre);
        cmdSuc = new QPushButton(&w); cmdSuc->setObjectName(QStringLiteral("cmdSuc")); l->addWidget(cmdSuc);
        cmdCerca = new QPushButton(&w); cmdCerca->setObjectName(QStringLiteral("cmdCerca")); l->addWidget(cmdCerca);
        fraDati = new QGroupBox(&w);
        fraDati->setObjectName(QStringLiteral("fraDati"));
        // Must exist before the two nuovoCampo calls on the frame, which find it through
        // parent->layout().
        auto* fl = new QVBoxLayout(fraDati);
        l->addWidget(fraDati);
        txtNote = nuovoCampo(fraDati, QStringLiteral("txtNote"));
        txtCalcolato = nuovoCampo(fraDati, QStringLiteral("txtCalcolato"));
        txtCalcolato->setEnabled(false);    // read-only by design
        chkObsoleto = new QCheckBox(fraDati);
        chkObsoleto->setObjectName(QStringLiteral("chkObsoleto"));
        fl->addWidget(chkObsoleto);
    }
};

TEST(StatiCampi, ModoChiaveEModoDatiRipristinanoIlProgetto) {
    FinestraRecord f;
    // Has to come before the modes: it records each field's design state as a mark, "True" for the
    // enabled txtNote and "False" for txtCalcolato, and data mode brings the fields back to that
    // state.
    mfc::InizializzaControlliForm(&f.w);
    EXPECT_EQ(mfc::MarcaControllo(f.txtNote), QStringLiteral("True"));
    EXPECT_EQ(mfc::MarcaControllo(f.txtCalcolato), QStringLiteral("False"));

    // Key mode empties the form's Tag and leaves the key, the description and the arrow button
    // usable, while the data fields are disabled and tinted read-only.
    mfc::ImpostaModoChiave(QStringLiteral("txtCodice"), QStringLiteral("txtDescrizione"), &f.w);
    EXPECT_EQ(mfc::TagForm(&f.w), QString());
    EXPECT_TRUE(f.txtCodice->isEnabled());
    EXPECT_EQ(mfc::BackColor(f.txtCodice), mfc::ColoreEditabile);
    EXPECT_TRUE(f.txtDescrizione->isEnabled());
    EXPECT_TRUE(f.cmdPre->isEnabled());
    EXPECT_FALSE(f.cmdCerca->isEnabled()) << "the one-key mode keeps no search button";
    EXPECT_FALSE(f.txtNote->isEnabled());
    EXPECT_EQ(mfc::BackColor(f.txtNote), mfc::ColoreSolaLettura);
    EXPECT_FALSE(f.chkObsoleto->isEnabled());
    EXPECT_TRUE(f.fraDati->isEnabled()) << "frames are never touched";

    f.txtDescrizione->setText(QStringLiteral("descrizione"));
    // The switch reverses the roles: the key field and its label are disabled and the data fields
    // come back. The description typed beforehand must survive it.
    mfc::ImpostaModoDati(QStringLiteral("txtCodice"), QStringLiteral("txtDescrizione"), &f.w);
    EXPECT_EQ(mfc::TagForm(&f.w), QStringLiteral("DATI"));
    EXPECT_FALSE(f.txtCodice->isEnabled());
    EXPECT_EQ(mfc::BackColor(f.txtCodice), mfc::ColoreSolaLettura);
    EXPECT_FALSE(f.lblCod->isEnabled());
    EXPECT_TRUE(f.txtNote->isEnabled());
    EXPECT_EQ(mfc::BackColor(f.txtNote), mfc::ColoreEditabile);
    EXPECT_FALSE(f.txtCalcolato->isEnabled()) << "its design state comes back";
    EXPECT_TRUE(f.chkObsoleto->isEnabled());
    EXPECT_TRUE(f.cmdCerca->isEnabled());
    EXPECT_EQ(f.txtDescrizione->text(), QStringLiteral("descrizione"));

    // The second key name may be empty. Coming straight from data mode, the search button must
    // stay enabled, where the one-key mode above disabled it.
    mfc::ImpostaModoChiave2(QStringLiteral("txtCodice"), QString(), QStringLiteral("txtDescrizione"), &f.w);
    EXPECT_TRUE(f.cmdCerca->isEnabled()) << "the two-key mode keeps the search button";
}

TEST(StatiCampi, ModoDatiSenzaMarcheToccaSoloLaChiave) {
    FinestraRecord f;
    // This set-up leaves no design marks, unlike InizializzaControlliForm, so data mode has
    // nothing to restore.
    mfc::ImpostaControlliForm(&f.w, 315);
    // Disabled by hand after the set-up: a data mode that enabled fields without a mark would turn
    // it on again and fail the check below.
    f.txtNote->setEnabled(false);
    mfc::ImpostaModoDati(QStringLiteral("txtCodice"), QString(), &f.w);
    EXPECT_FALSE(f.txtCodice->isEnabled());
    EXPECT_FALSE(f.lblCod->isEnabled());
    EXPECT_FALSE(f.txtNote->isEnabled());
    EXPECT_TRUE(f.txtDescrizione->isEnabled());
}

TEST(StatiCampi, AbilitaEDisabilitaPerTipo) {
    QWidget w;
    auto* txt = nuovoCampo(&w, QStringLiteral("txt"));
    auto* msk = nuovoCampo(&w, QStringLiteral("msk"));
    // The input mask is what sets this box apart from the plain one; both are ordinary QLineEdits.
    msk->setInputMask(QStringLiteral("99/99/9999;_"));
    msk->setText(QStringLiteral("05/03/2024"));
    txt->setText(QStringLiteral("testo"));
    // The second argument asks for the content to be cleared as well. It takes effect on the plain
    // box only.
    mfc::DisabilitaControllo(txt, true);
    mfc::DisabilitaControllo(msk, true);
    EXPECT_EQ(txt->text(), QString()) << "a text box is emptied";
    EXPECT_EQ(msk->displayText(), QStringLiteral("05/03/2024")) << "a masked box keeps its text";
    EXPECT_EQ(mfc::BackColor(msk), mfc::ColoreSolaLettura);

    // A stack widget with a parent has to be declared after that parent: it is then destroyed
    // first and detaches itself, instead of being deleted by the parent.
    QGroupBox gb(&w);
    gb.setEnabled(false);
    // A frame is skipped, so it stays disabled even when asked for directly.
    mfc::AbilitaControllo(&gb);
    EXPECT_FALSE(gb.isEnabled());
    QPushButton b(&w);
    b.setEnabled(false);
    // A button changes its enabled state but keeps its own colour, so the colour is compared with
    // the one read before the call.
    const quint32 prima = mfc::BackColor(&b);
    mfc::AbilitaControllo(&b);
    EXPECT_TRUE(b.isEnabled());
    EXPECT_EQ(mfc::BackColor(&b), prima);
}

TEST(StatiCampi, CampoMemorizzatoEValoreInvariato) {
    QWidget w;
    auto* a = nuovoCampo(&w, QStringLiteral("txtA"));
    auto* b = nuovoCampo(&w, QStringLiteral("txtB"));
    a->setText(QStringLiteral("  ABC  "));
    // Trims the text, selects all of it, colours the field and remembers field and value for the
    // next ValoreInvariato.
    mfc::GotFocusMemorizzaValore(a);
    EXPECT_EQ(a->text(), QStringLiteral("ABC"));
    EXPECT_EQ(a->selectedText(), QStringLiteral("ABC"));
    EXPECT_EQ(mfc::BackColor(a), mfc::ColoreFocus);
    // The comparison uses up the remembered value and gives the field its editable colour back, so
    // one GotFocus serves one call.
    EXPECT_TRUE(mfc::ValoreInvariato(a));
    EXPECT_EQ(mfc::BackColor(a), mfc::ColoreEditabile);
    EXPECT_FALSE(mfc::ValoreInvariato(a)) << "a second call without GotFocus";

    mfc::GotFocusMemorizzaValore(a);
    b->setText(QStringLiteral("ABC"));
    // The memory belongs to a field as well as a text: b holds the same "ABC" that was remembered
    // for a, and still counts as changed.
    EXPECT_FALSE(mfc::ValoreInvariato(b)) << "another field with the same text";

    // A linked window returned the same code: it counts as changed, once.
    ValoreLinkRestituito = true;
    // Clears the flag while remembering the value, so the next comparison reports a change
    // although the text is the same. The GotFocus after that finds the flag down and compares
    // normally.
    mfc::GotFocusMemorizzaValore(a);
    EXPECT_FALSE(ValoreLinkRestituito);
    EXPECT_FALSE(mfc::ValoreInvariato(a));
    mfc::GotFocusMemorizzaValore(a);
    EXPECT_TRUE(mfc::ValoreInvariato(a));
}

TEST(StatiCampi, ImpostaFocus) {
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* a = nuovoCampo(&w, QStringLiteral("txtA"));
    auto* combo = new QComboBox(&w);
    combo->setObjectName(QStringLiteral("cboX"));
    l->addWidget(combo);
    w.show();
    w.activateWindow();   // no window manager on a bare X server does it
    // QApplication::focusWidget() is null while no window of the program is active, so the focus
    // checks below depend on this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    a->setText(QStringLiteral("123"));
    a->setEnabled(false);
    combo->setEnabled(false);
    // With the switch on, ImpostaFocus does nothing at all: the field is not even enabled. The
    // switch is global and has to be turned off again before the calls that follow.
    mfc::SospendiImpostaFocus = true;
    mfc::ImpostaFocus(a);
    EXPECT_FALSE(a->isEnabled());
    mfc::SospendiImpostaFocus = false;
    // A list a message names takes the focus as a text box does.
    mfc::ImpostaFocus(combo);
    EXPECT_TRUE(combo->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), combo);
    // A disabled field is enabled before it takes the focus, since Qt gives none to a disabled
    // widget; a text box also gets its whole text selected.
    mfc::ImpostaFocus(a);
    EXPECT_TRUE(a->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), a);
    EXPECT_EQ(a->selectedText(), QStringLiteral("123"));
}

// A field or a list on a page that is not the current one: its page comes to the
// front and the focus goes into it.
TEST(StatiCampi, ImpostaFocusSuUnaPaginaNonCorrente) {
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* schede = new QTabWidget(&w);
    l->addWidget(schede);
    // The pages start without a parent; addTab hands them to the tab widget, which then deletes
    // them.
    auto* prima = new QWidget;
    new QVBoxLayout(prima);
    auto* a = nuovoCampo(prima, QStringLiteral("txtA"));
    auto* seconda = new QWidget;
    new QVBoxLayout(seconda);
    auto* b = nuovoCampo(seconda, QStringLiteral("txtB"));
    auto* terza = new QWidget;
    auto* lt = new QVBoxLayout(terza);
    auto* combo = new QComboBox(terza);
    combo->setObjectName(QStringLiteral("cboTipo"));
    lt->addWidget(combo);
    schede->addTab(prima, QStringLiteral("Uno"));
    schede->addTab(seconda, QStringLiteral("Due"));
    schede->addTab(terza, QStringLiteral("Tre"));
    w.show();
    w.activateWindow();   // no window manager on a bare X server does it
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Start on the first page, so that b, combo and a in turn make the loop change page each time,
    // the last one going back to the first page.
    a->setFocus();
    for (QWidget* c : std::initializer_list<QWidget*>{b, combo, a}) {
        SCOPED_TRACE(c->objectName().toStdString());
        mfc::ImpostaFocus(c);
        // Each field is a direct child of its page, so its parent is the page that must now be
        // current.
        EXPECT_EQ(schede->currentWidget(), c->parentWidget());
        EXPECT_TRUE(c->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), c);
    }
}

TEST(StatiCampi, SetUpAllaLoad) {
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* e = nuovoCampo(&w, QStringLiteral("txtE"));
    auto* multi = new QPlainTextEdit(&w);
    multi->setObjectName(QStringLiteral("txtMulti"));
    // A multi-line box must keep its drawn height while the single-line field gets the common one.
    multi->setFixedHeight(80);
    l->addWidget(multi);
    auto* link = new QLabel(QStringLiteral("link"), &w);
    link->setObjectName(QStringLiteral("lblLink"));
    QPalette p = link->palette();
    // The label is recognised as a link by this colour. The hexadecimal form has blue first: BA is
    // blue, 57 green and 15 red, the reverse of the QColor arguments.
    p.setColor(QPalette::WindowText, QColor(0x15, 0x57, 0xBA));   // &HBA5715
    link->setPalette(p);
    auto* altro = new QLabel(QStringLiteral("altro"), &w);
    altro->setObjectName(QStringLiteral("lblAltro"));
    QFont f = altro->font();
    // Underlined but not in the link colour: the underline alone must not make it a link, so its
    // red has to stay.
    f.setUnderline(true);
    altro->setFont(f);
    QPalette pa = altro->palette();
    pa.setColor(QPalette::WindowText, Qt::red);
    altro->setPalette(pa);
    mfc::ImpostaControlliForm(&w, 315, Variant(), true);
    // 315 twips are 21 pixels at the 15 twips a pixel that the scrolling test also counts on (600
    // for 40).
    EXPECT_EQ(e->height(), ravo::client::modRavoClient::TwipInPixel(315));
    EXPECT_EQ(multi->height(), 80);
    EXPECT_TRUE(link->font().underline());
    // A link ends up underlined and dark blue, whatever shade marked it as one.
    EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
    EXPECT_EQ(altro->palette().color(QPalette::WindowText), QColor(Qt::red));
}

// The colours are what the field shows, not only what it stores: white editable,
// &HFBE7DB read-only, yellow with the focus.
TEST(StatiCampi, IColoriSiVedono) {
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* txt = nuovoCampo(&w, QStringLiteral("txtE"));
    auto* msk = nuovoCampo(&w, QStringLiteral("mskData"));
    msk->setInputMask(QStringLiteral("99/99/9999;_"));
    auto* cboEdit = new QComboBox(&w);
    cboEdit->setObjectName(QStringLiteral("cboEdit"));
    cboEdit->setEditable(true);
    l->addWidget(cboEdit);
    auto* cbo = new QComboBox(&w);
    cbo->setObjectName(QStringLiteral("cboLista"));
    cbo->addItem(QStringLiteral("x"));
    l->addWidget(cbo);
    auto* lst = new QListWidget(&w);
    lst->setObjectName(QStringLiteral("lstElenco"));
    l->addWidget(lst);
    w.show();
    // Exposure is enough here: the test reads pixels and needs no keyboard focus.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Samples what is painted instead of the stored colour. A third of the way across and halfway
    // down lies clear of the border and of a combo box's arrow at the right.
    const auto colore = [](QWidget* x) {
        const QImage img = x->grab().toImage();
        return img.pixelColor(img.width() / 3, img.height() / 2);
    };
    // The read-only tint &HFBE7DB reads blue, green, red: FB is 251, E7 is 231 and DB is 219,
    // hence QColor(219, 231, 251).
    const QColor bianco(255, 255, 255), azzurro(219, 231, 251), giallo(255, 255, 0);
    for (QWidget* x : std::initializer_list<QWidget*>{txt, msk, cboEdit, lst}) {
        SCOPED_TRACE(x->objectName().toStdString());
        mfc::DisabilitaControllo(x);
        EXPECT_EQ(colore(x), azzurro);
        mfc::AbilitaControllo(x);
        EXPECT_EQ(colore(x), bianco);
    }
    for (QWidget* x : std::initializer_list<QWidget*>{txt, msk}) {
        mfc::EvidenziaControllo(x);
        EXPECT_EQ(colore(x), giallo);
    }
    // A combo box without an edit field shows the read-only tint on its face too.
    mfc::DisabilitaControllo(cbo);
    const QColor faccia = colore(cbo);
    // The style paints this face, so the exact tint cannot be expected. The full tint has blue 32
    // above red (251 - 219); more than 8 proves that it shows, and a neutral face stays within 2.
    EXPECT_GT(faccia.blue() - faccia.red(), 8) << faccia.name().toStdString();
    mfc::AbilitaControllo(cbo);
    EXPECT_LE(std::abs(colore(cbo).blue() - colore(cbo).red()), 2);
}

// ---- Keys typed into fields ----

struct CampoConTasti {
    QWidget w;
    // Owned by w; set in the constructor before a handler can use it.
    QLineEdit* e;
    FormEvents* fe;
    bool ok = false;
    explicit CampoConTasti(std::function<void(QLineEdit*, int&)> keyPress,
                           std::function<void(QLineEdit*, int&)> keyDown = nullptr) {
        auto* l = new QVBoxLayout(&w);
        e = nuovoCampo(&w, QStringLiteral("txtCampo"));
        nuovoCampo(&w, QStringLiteral("txtAltro"));
        (void)l;
        fe = FormEvents::install(&w);
        // The handlers keep this and read e when a key arrives, so the struct has to stay where it
        // was built; its QWidget member already rules out copying or moving it.
        fe->onKeyPress(e, [this, keyPress](int& k) { keyPress(e, k); });
        // Key-down is wired only when a routine is given. Its second argument, the modifier state,
        // is not passed on.
        if (keyDown) fe->onKeyDown(e, [this, keyDown](int& k, int) { keyDown(e, k); });
        w.show();
        w.activateWindow();   // no window manager on a bare X server does it
        ok = QTest::qWaitForWindowActive(&w);
        e->setFocus();
    }
};

TEST(FiltriTasti, TabellaDeiFiltri) {
    struct Caso {
        const char* filtro;
        void (*fn)(QWidget*, int&);
        QString digitato;
        QString atteso;
        // One beep for each character the filter refuses.
        int beep;
    };
    // Expected beeps are the characters typed less those kept. "5a 3" keeps 5 and 3 and refuses
    // the letter and the space, so 2. The edge rows use the neighbours of each range: "/" and ":"
    // around the digits, "@" and "[" around the capitals, "`" and "{" around the small letters. In
    // the last row those six and the accented letter make 7.
    const std::vector<Caso> casi = {
        {"cifre", mfc::KeyPressSoloCifre, QStringLiteral("5a 3"), QStringLiteral("53"), 2},
        {"cifre", mfc::KeyPressSoloCifre, QStringLiteral("12,5-"), QStringLiteral("125"), 2},
        {"lettere", mfc::KeyPressSoloLettere, QStringLiteral("Ab1_c"), QStringLiteral("Abc"), 2},
        {"lettere", mfc::KeyPressSoloLettere, QStringLiteral("`Z[{"), QStringLiteral("Z"), 3},
        {"alfanumerico", mfc::KeyPressAlfanumerico, QStringLiteral("a1 B-2"), QStringLiteral("a1B2"), 2},
        // The edges of each range, and an accented letter.
        {"cifre", mfc::KeyPressSoloCifre, QStringLiteral("/0:9à"), QStringLiteral("09"), 3},
        {"lettere", mfc::KeyPressSoloLettere, QStringLiteral("@AZ[`az{èé"), QStringLiteral("AZaz"), 6},
        {"alfanumerico", mfc::KeyPressAlfanumerico, QStringLiteral("/09:@AZ[`az{ù"), QStringLiteral("09AZaz"), 7},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.filtro) + " " + c.digitato.toStdString());
        ScriptedUserInterface ui;
        // A fresh window and a fresh ui for each row, so neither text nor beeps carry over.
        CampoConTasti t([fn = c.fn](QLineEdit* e, int& k) { fn(e, k); });
        for (QChar ch : c.digitato) {
            // QTest turns a char into a key for ASCII only. Other letters are sent as a press that
            // carries just its text, which is what the filter must judge.
            if (ch.unicode() < 128) {
                QTest::keyClick(t.e, char(ch.unicode()));
            } else {   // a key of an Italian keyboard
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(t.e, &press);
            }
        }
        EXPECT_EQ(t.e->text(), c.atteso);
        EXPECT_EQ(ui.beeps, c.beep);
    }
}

TEST(FiltriTasti, BackspaceEIncollaInUnCampoDiCifre) {
    ScriptedUserInterface ui;
    CampoConTasti t([](QLineEdit* e, int& k) { mfc::KeyPressSoloCifre(e, k); });
    QTest::keyClicks(t.e, QStringLiteral("123"));
    // Backspace arrives as a key press too; the filter has to let it through without a beep.
    QTest::keyClick(t.e, Qt::Key_Backspace);
    EXPECT_EQ(t.e->text(), QStringLiteral("12"));
    // Text that contains one non-digit is refused whole, not stripped: the field stays "12" and
    // does not become "1299". Ctrl+V and Shift+Insert are two ways to the same paste and beep once
    // each.
    QApplication::clipboard()->setText(QStringLiteral("9x9"));
    QTest::keyClick(t.e, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(t.e, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(t.e->text(), QStringLiteral("12"));
    EXPECT_EQ(ui.beeps, 2);
    // Dropping text with the mouse would put characters in without a key press, so the field must
    // not accept drops.
    EXPECT_FALSE(t.e->acceptDrops());
    // No context menu that could paste around the filter.
    QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(2, 2), t.e->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(t.e, &ev);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // Runs only if the check above failed, which does not end the test: an open menu would
    // otherwise catch the input of the tests that follow.
    if (QWidget* p = QApplication::activePopupWidget()) p->close();
}

TEST(FiltriTasti, TestDiTesto) {
    EXPECT_FALSE(mfc::ContieneNonCifre(QStringLiteral("0123")));
    EXPECT_TRUE(mfc::ContieneNonCifre(QStringLiteral("01A3")));
    // A space is not a digit, even in front; the text is not trimmed first.
    EXPECT_TRUE(mfc::ContieneNonCifre(QStringLiteral(" 12")));
    // An empty text has no offending character, so it passes. Whether a field must be filled in is
    // a separate question, which CampoValorizzato answers.
    EXPECT_FALSE(mfc::ContieneNonCifre(QString()));
    EXPECT_FALSE(mfc::ContieneNonNumerici(QStringLiteral("1.234,50")));
    // Separators count as numeric, a minus sign does not.
    EXPECT_TRUE(mfc::ContieneNonNumerici(QStringLiteral("-5")));
    // Blanks alone count as empty, the same as null.
    EXPECT_FALSE(mfc::CampoValorizzato(Variant(QStringLiteral("   "))));
    EXPECT_FALSE(mfc::CampoValorizzato(Variant::null()));
    EXPECT_TRUE(mfc::CampoValorizzato(Variant(QStringLiteral(" x "))));
}

// ---- The two-decimal percentage editor ----

struct StatoPerc {
    QString testo;
    int caret;
    // Length of the selection that starts at caret; 0 when there is none.
    int selezione;
};

TEST(Percentuale, CasiDelCampo) {
    struct Caso {
        const char* nome;
        StatoPerc prima;
        std::vector<std::pair<Qt::Key, QChar>> tasti;   // Qt key, typed character
        // 0 when the row sets no maximum length.
        int maxLen;
        StatoPerc dopo;
        int beep;
    };
    // For digits, punctuation and capitals the Qt key code equals the ASCII code, so the
    // upper-case character serves as the key: 'a' gives Key_A.
    const auto k = [](char c) { return std::make_pair(Qt::Key(QChar(QLatin1Char(c)).toUpper().unicode()), QChar(QLatin1Char(c))); };
    // The null character marks a key that types no text; the loop below uses it to choose how to
    // send the key.
    const auto bs = std::make_pair(Qt::Key_Backspace, QChar());
    const auto del = std::make_pair(Qt::Key_Delete, QChar());
    // The text is reformatted after each key and the caret moves by the change in length. In
    // "999,00" a 9 typed at 3 gives "9999,00" with the caret at 4; the separator adds one
    // character, so it ends at 5. In "0,50" a 5 typed at 1 gives "05,50" with the caret at 2; the
    // zero goes and it ends at 1. A third decimal rounds: 12,579 becomes "12,58". Backspace after
    // the comma steps over it and removes the last whole digit.
    const std::vector<Caso> casi = {
        {"1", {QString(), 0, 0}, {k('1')}, 0, {QStringLiteral("1,00"), 1, 0}, 0},
        {"12", {QString(), 0, 0}, {k('1'), k('2')}, 0, {QStringLiteral("12,00"), 2, 0}, 0},
        {"12, salta ai decimali", {QString(), 0, 0}, {k('1'), k('2'), k(',')}, 0, {QStringLiteral("12,00"), 3, 0}, 0},
        {"12,5", {QString(), 0, 0}, {k('1'), k('2'), k(','), k('5')}, 0, {QStringLiteral("12,50"), 4, 0}, 0},
        {"il punto vale virgola", {QString(), 0, 0}, {k('1'), k('.'), k('5')}, 0, {QStringLiteral("1,50"), 3, 0}, 0},
        {"terzo decimale arrotondato", {QStringLiteral("12,57"), 5, 0}, {k('9')}, 0, {QStringLiteral("12,58"), 5, 0}, 0},
        {"migliaia", {QStringLiteral("999,00"), 3, 0}, {k('9')}, 0, {QStringLiteral("9.999,00"), 5, 0}, 0},
        {"backspace dopo la virgola", {QStringLiteral("12,50"), 3, 0}, {bs}, 0, {QStringLiteral("1,50"), 1, 0}, 0},
        {"canc prima della virgola", {QStringLiteral("12,50"), 2, 0}, {del}, 0, {QStringLiteral("12,00"), 3, 0}, 0},
        {"canc tutto", {QStringLiteral("12,50"), 0, 5}, {del}, 0, {QStringLiteral(",00"), 0, 0}, 0},
        {"backspace tutto", {QStringLiteral("12,50"), 0, 5}, {bs}, 0, {QStringLiteral(",00"), 0, 0}, 0},
        {"cifra su tutto", {QStringLiteral("12,50"), 0, 5}, {k('7')}, 0, {QStringLiteral("7,00"), 1, 0}, 0},
        {"cifra sulla virgola", {QStringLiteral("12,50"), 1, 3}, {k('7')}, 0, {QStringLiteral("12,50"), 1, 3}, 1},
        {"canc del separatore", {QStringLiteral("1.234,00"), 0, 0}, {del}, 0, {QStringLiteral("234,00"), 0, 0}, 0},
        {"meno", {QStringLiteral("12,50"), 0, 0}, {k('-')}, 0, {QStringLiteral("-12,50"), 1, 0}, 0},
        {"secondo meno", {QStringLiteral("-12,50"), 0, 0}, {k('-')}, 0, {QStringLiteral("-12,50"), 0, 0}, 1},
        {"lettera", {QStringLiteral("12,50"), 2, 0}, {k('a')}, 0, {QStringLiteral("12,50"), 2, 0}, 1},
        {"campo pieno, parte intera", {QStringLiteral("12,50"), 1, 0}, {k('3')}, 5, {QStringLiteral("12,50"), 1, 0}, 1},
        {"campo pieno, decimali", {QStringLiteral("12,50"), 4, 0}, {k('3')}, 5, {QStringLiteral("12,53"), 5, 0}, 0},
        // The digit in front of the first thousands separator: the separator goes with it.
        {"backspace della prima cifra", {QStringLiteral("1.234,00"), 1, 0}, {bs}, 0, {QStringLiteral("234,00"), 0, 0}, 0},
        {"backspace della prima cifra, negativo", {QStringLiteral("-1.234,00"), 2, 0}, {bs}, 0, {QStringLiteral("-234,00"), 1, 0}, 0},
        {"canc della prima cifra, negativo", {QStringLiteral("-1.234,00"), 1, 0}, {del}, 0, {QStringLiteral("-234,00"), 1, 0}, 0},
        {"backspace con migliaia", {QStringLiteral("1.234,00"), 5, 0}, {bs}, 0, {QStringLiteral("123,00"), 3, 0}, 0},
        {"backspace a inizio campo", {QStringLiteral("12,50"), 0, 0}, {bs}, 0, {QStringLiteral("12,50"), 0, 0}, 0},
        {"virgola in campo vuoto", {QString(), 0, 0}, {k(',')}, 0, {QStringLiteral(",00"), 0, 0}, 0},
        {"meno e cifra", {QString(), 0, 0}, {k('-'), k('5')}, 0, {QStringLiteral("-5,00"), 2, 0}, 0},
        // The caret follows the formatted length: a leading zero that vanishes takes
        // it back one place; the ",00" added after "-" and a digit does not move it.
        {"zero iniziale sparito", {QStringLiteral("12,50"), 0, 1}, {k('0')}, 0, {QStringLiteral("2,50"), 0, 0}, 0},
        {"zero davanti", {QStringLiteral("0,50"), 1, 0}, {k('5')}, 0, {QStringLiteral("5,50"), 1, 0}, 0},
        {"meno e due cifre", {QString(), 0, 0}, {k('-'), k('1'), k('2')}, 0, {QStringLiteral("-12,00"), 3, 0}, 0},
        {"separatore che compare in mezzo", {QStringLiteral("123,00"), 1, 0}, {k('4')}, 0, {QStringLiteral("1.423,00"), 3, 0}, 0},
        // No maximum length: never full (counted as reached, every digit would beep).
        {"senza lunghezza massima", {QStringLiteral("12.345.678,50"), 2, 0}, {k('3')}, 0, {QStringLiteral("123.345.678,50"), 3, 0}, 0},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ScriptedUserInterface ui;
        CampoConTasti t([](QLineEdit* e, int& key) { mfc::KeyPressDecimale(e, key); },
                        [](QLineEdit* e, int& key) { mfc::KeyDownDecimale(e, key); });
        // With a maximum of 5, "12,50" is full: a digit in the whole part beeps, while one among
        // the decimals is still taken, giving "12,53".
        if (c.maxLen) ImpostaMaxLengthRoutine(t.e, c.maxLen);
        t.e->setText(c.prima.testo);
        // Qt leaves the cursor at the end of a selection, but the table counts from its start, as
        // SelStart does.
        if (c.prima.selezione) t.e->setSelection(c.prima.caret, c.prima.selezione);
        else t.e->setCursorPosition(c.prima.caret);
        // A window marks its record changed on textEdited: every key that changed the
        // text must say so, one that left it alone must not.
        QStringList modificato;
        // Connected after the starting text is set, so the list holds what the keys caused and
        // nothing else.
        QObject::connect(t.e, &QLineEdit::textEdited, t.e, [&](const QString& x) { modificato << x; });
        for (const auto& [key, ch] : c.tasti) {
            if (ch.isNull()) QTest::keyClick(t.e, key);
            else QTest::keyClick(t.e, ch.toLatin1());
        }
        EXPECT_EQ(t.e->text(), c.dopo.testo);
        // Start and end texts are compared, so a row whose keys change the text and then bring it
        // back would not fit this check.
        EXPECT_EQ(!modificato.isEmpty(), c.dopo.testo != c.prima.testo) << modificato.join("|").toStdString();
        if (!modificato.isEmpty()) {
            // The last signal must carry the finished text, formatted, not the raw text in
            // between.
            EXPECT_EQ(modificato.last(), c.dopo.testo);
        }
        // Refused keys must leave caret and selection alone as well: the row that types over
        // "2,5", a selection across the comma, ends with the same three characters selected.
        EXPECT_EQ(mfc::SelStart(t.e), c.dopo.caret);
        EXPECT_EQ(mfc::SelLength(t.e), c.dopo.selezione);
        EXPECT_EQ(ui.beeps, c.beep);
    }
}

TEST(Percentuale, UscitaDalCampo) {
    struct Caso {
        QString testo, dopo;
        bool rifiutato;
    };
    // The value must lie strictly between -100 and 100: 99,99 passes and 100,00 is refused, with
    // either sign. The text is rewritten with two decimals and no thousands separators even when
    // refused, so "1.234,00" stays in the field as "1234,00". An empty field becomes "0,00".
    const std::vector<Caso> casi = {
        {QStringLiteral("99,99"), QStringLiteral("99,99"), false},
        {QStringLiteral("100,00"), QStringLiteral("100,00"), true},
        {QStringLiteral("-100,00"), QStringLiteral("-100,00"), true},
        {QStringLiteral("-99,99"), QStringLiteral("-99,99"), false},
        {QString(), QStringLiteral("0,00"), false},
        {QStringLiteral("1.234,00"), QStringLiteral("1234,00"), true},
        {QStringLiteral(",5"), QStringLiteral("0,50"), false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo.toStdString());
        ScriptedUserInterface ui;
        QLineEdit e;
        e.setText(c.testo);
        bool cancel = false;
        // Called directly on a field with no window, so only the cancel flag, the text and the
        // message are tested, not the focus.
        mfc::ValidatePercentuale(&e, cancel);
        EXPECT_EQ(cancel, c.rifiutato);
        EXPECT_EQ(e.text(), c.dopo);
        ASSERT_EQ(ui.messages.size(), c.rifiutato ? 1u : 0u);
        if (c.rifiutato) {
            EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Valore errato."));
            EXPECT_EQ(ui.messages[0].title, QStringLiteral("Attenzione"));
            // The message comes with exactly one beep.
            EXPECT_EQ(ui.beeps, 1);
        }
    }
}

// Leaving a percentage field: LostFocus alone puts the focus back; with Validate wired
// too the message shows once and LostFocus does not run.
TEST(Percentuale, UscitaConTab) {
    // Both wirings must look the same to the user; they differ in whether LostFocus gets to run.
    for (const bool conValidate : {false, true}) {
        SCOPED_TRACE(conValidate ? "Validate e LostFocus" : "solo LostFocus");
        ScriptedUserInterface ui;
        QWidget w;
        auto* l = new QVBoxLayout(&w);
        (void)l;
        auto* perc = nuovoCampo(&w, QStringLiteral("txtPercentuale"));
        auto* altro = nuovoCampo(&w, QStringLiteral("txtAltro"));
        FormEvents* fe = FormEvents::install(&w);
        int lostFocus = 0;
        fe->onGotFocus(perc, [perc] { mfc::EvidenziaCampo(perc); });
        fe->onKeyDown(perc, [perc](int& k, int) { mfc::KeyDownDecimale(perc, k); });
        fe->onKeyPress(perc, [perc](int& k) { mfc::KeyPressDecimale(perc, k); });
        fe->onLostFocus(perc, [perc, &lostFocus] { ++lostFocus; mfc::LostFocusPercentuale(perc); });
        if (conValidate) fe->onValidate(perc, [perc](bool& Cancel) { mfc::ValidatePercentuale(perc, Cancel); });
        w.show();
        w.activateWindow();   // no window manager on a bare X server does it
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        perc->setFocus();
        QTest::keyClicks(perc, QStringLiteral("100"));
        // The field is formatted as it is typed, going through "1,00" and "10,00"; three digits
        // are accepted here, as the range is checked only on leaving.
        EXPECT_EQ(perc->text(), QStringLiteral("100,00"));
        QTest::keyClick(perc, Qt::Key_Tab);
        // Runs what is still queued before the focus is read, so a late focus change cannot be
        // missed.
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), perc);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Valore errato."));
        EXPECT_EQ(ui.messages[0].style, vbOKOnly + vbExclamation);
        // A refused Validate keeps the focus in the field, so LostFocus does not run. Without
        // Validate the focus leaves first, and LostFocus itself shows the message and brings it
        // back.
        EXPECT_EQ(lostFocus, conValidate ? 0 : 1);
        // A value inside the range leaves the field formatted without separators, white.
        perc->selectAll();
        // Typed over the selection: 9 gives "9,00", 9 gives "99,00", the comma moves the caret
        // past the one already there, and 9 gives "99,90".
        QTest::keyClicks(perc, QStringLiteral("99,9"));
        QTest::keyClick(perc, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), altro);
        EXPECT_EQ(perc->text(), QStringLiteral("99,90"));
        EXPECT_EQ(mfc::BackColor(perc), mfc::ColoreEditabile);
        // Still the one message from the refused value: the accepted one adds none, even where
        // both handlers are wired.
        EXPECT_EQ(ui.messages.size(), 1u);
    }
}

// ---- Date check ----

TEST(Date, ValidateData) {
    struct Caso {
        QString digitato;
        bool rifiutato;
        QString dopo;
    };
    // Missing parts are filled in only if the result is a real date. "050324" shows as 05/03/24__
    // and becomes 05/03/2024, and "3112" takes the current year. "290223" would be 29 February
    // 2023, which does not exist, so it is refused and left as typed. An empty box is accepted and
    // stays empty.
    const std::vector<Caso> casi = {
        {QStringLiteral("050324"), false, QStringLiteral("05/03/2024")},
        {QStringLiteral("31022024"), true, QStringLiteral("31/02/2024")},
        {QString(), false, QStringLiteral("__/__/____")},
        {QStringLiteral("29022024"), false, QStringLiteral("29/02/2024")},
        {QStringLiteral("3112"), false, QStringLiteral("31/12/") + QString::number(QDate::currentDate().year())},
        {QStringLiteral("99"), true, QStringLiteral("99/__/____")},
        {QStringLiteral("050399"), false, QStringLiteral("05/03/2099")},   // every two-digit year in 2000-2099
        {QStringLiteral("290223"), true, QStringLiteral("29/02/23__")},
        {QStringLiteral("3102"), true, QStringLiteral("31/02/____")},
        {QStringLiteral("00000000"), true, QStringLiteral("00/00/0000")},
        {QStringLiteral("13122024"), false, QStringLiteral("13/12/2024")},
        {QStringLiteral("12132024"), true, QStringLiteral("12/13/2024")},   // day first, never swapped
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato.toStdString());
        ScriptedUserInterface ui;
        QLineEdit box;
        box.setInputMask(QStringLiteral("99/99/9999;_"));
        // Typing has to begin at the first slot; the mask steps over the slashes, so the rows
        // contain digits only.
        box.setCursorPosition(0);
        QTest::keyClicks(&box, c.digitato);
        bool cancel = false;
        mfc::ValidateData(&box, cancel);
        EXPECT_EQ(cancel, c.rifiutato);
        // displayText() includes the blanks of the mask, which text() leaves out, so a half-filled
        // date can be compared exactly.
        EXPECT_EQ(box.displayText(), c.dopo);
        ASSERT_EQ(ui.messages.size(), c.rifiutato ? 1u : 0u);
        EXPECT_EQ(ui.beeps, c.rifiutato ? 1 : 0);
        if (c.rifiutato) {
            EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Data errata."));
            EXPECT_EQ(ui.messages[0].title, QStringLiteral("Ravo 7"));
            EXPECT_EQ(ui.messages[0].style, vbOKOnly + vbExclamation);
        }
    }
}

// ---- Scrolling ----

TEST(Scorrimento, IlCampoAttivoTornaInVista) {
    QWidget w;
    w.resize(300, 200);
    auto* l = new QVBoxLayout(&w);
    auto* sfondo = new QScrollArea(&w);
    sfondo->setObjectName(QStringLiteral("vsSfondo"));
    l->addWidget(sfondo);
    auto* contenuto = new QWidget;
    // Much taller than the 200-pixel window, so the lower fields start out of view.
    contenuto->setFixedSize(260, 1200);
    auto* gruppo = new QGroupBox(contenuto);
    gruppo->setObjectName(QStringLiteral("fraGruppo"));
    gruppo->setGeometry(0, 0, 250, 1200);
    auto* alto = new QLineEdit(gruppo);
    alto->setObjectName(QStringLiteral("txtAlto"));
    alto->setGeometry(10, 20, 100, 20);
    auto* basso = new QLineEdit(gruppo);
    basso->setObjectName(QStringLiteral("txtBasso"));
    basso->setGeometry(10, 900, 100, 20);
    auto* salva = new QPushButton(gruppo);
    salva->setObjectName(QStringLiteral("cmdSalva"));
    salva->setGeometry(10, 1100, 100, 20);
    sfondo->setWidget(contenuto);
    w.show();
    w.activateWindow();   // no window manager on a bare X server does it
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    // The viewport's height depends on margins and frame, so it is measured after the window is
    // shown.
    const int H = sfondo->viewport()->height();
    basso->setFocus();
    // Start from the top, with the field at 900 below the visible part.
    sfondo->verticalScrollBar()->setValue(0);
    mfc::ScorriAControlloAttivo();
    // The field's top stands 600 twips (40 px) above the bottom edge.
    EXPECT_EQ(basso->mapTo(sfondo->viewport(), QPoint(0, 0)).y(), H - 40);

    alto->setFocus();
    mfc::ScorriAControlloAttivo();
    // 100 twips are 6.67 pixels, rounded to 7. The field lies at 20 in the content, so the bar
    // stands at 13.
    EXPECT_EQ(alto->mapTo(sfondo->viewport(), QPoint(0, 0)).y(), 7) << "100 twips below the top edge";
    // At 400 the field at 20 is hidden above the visible part. The form variant brings it to the
    // edge itself, without the 7-pixel margin.
    sfondo->verticalScrollBar()->setValue(400);
    mfc::ScorriAControlloForm(&w);
    EXPECT_EQ(alto->mapTo(sfondo->viewport(), QPoint(0, 0)).y(), 0) << "at the top edge";

    const int prima = sfondo->verticalScrollBar()->value();
    salva->setFocus();
    mfc::ScorriAControlloAttivo();
    // The button lies at 1100, far out of view, so any scrolling towards it would change the
    // value.
    EXPECT_EQ(sfondo->verticalScrollBar()->value(), prima) << "cmdSalva never scrolls";
}


// A composite control of the amount kind, known by its class name and served through its properties.
class ValutaBox : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Text READ text WRITE setText)
    Q_PROPERTY(int Decimali READ decimali WRITE setDecimali)
public:
    using QWidget::QWidget;
    // The helpers cannot know this class; they reach the value through the Text property, as they
    // reach Decimali.
    QString text() const { return m_text; }
    void setText(const QString& t) { m_text = t; }
    int decimali() const { return m_decimali; }
    void setDecimali(int d) { m_decimali = d; }

private:
    QString m_text;
    // Starts at a value the test does not set, so that 2 and then 4 show that a helper wrote it.
    int m_decimali = -1;
};

TEST(StatiCampi, ControlliCompostiPerProprieta) {
    QWidget w;
    auto* v = new ValutaBox(&w);
    v->setObjectName(QStringLiteral("txtImporto"));
    EXPECT_EQ(mfc::TipoControllo(v), mfc::Tipo::ValutaBox);
    // The third argument is the number of decimals for amount controls; the second is the common
    // field height in twips.
    mfc::InizializzaControlliForm(&w, 315, Variant(2));
    EXPECT_EQ(v->decimali(), 2);
    EXPECT_EQ(v->height(), ravo::client::modRavoClient::TwipInPixel(315));
    mfc::ImpostaDecimaliValutaBox(&w, 4);
    EXPECT_EQ(v->decimali(), 4);
    v->setText(QStringLiteral("  12  "));
    // Trimming works through the Text property as well, not just on a QLineEdit.
    mfc::GotFocusMemorizzaValore(v);
    EXPECT_EQ(v->text(), QStringLiteral("12"));
    mfc::DisabilitaControllo(v, true);
    EXPECT_FALSE(v->isEnabled());
    EXPECT_EQ(v->text(), QStringLiteral("12")) << "only a plain text box is emptied";
    EXPECT_EQ(mfc::BackColor(v), mfc::ColoreSolaLettura);
}

// A transparent label fits its caption at load without losing the place drawn for
// it: a short caption (or one set later) keeps the width, a long one widens the
// label, a wrapping one keeps its width and grows to hold its lines; an opaque
// label keeps its size. Both set-up paths (the second with the form font) agree.
TEST(StatiCampi, EtichetteAllaLoroDidascalia) {
    namespace mcr = ravo::client::modComuniRavo;
    const QString lungo = QStringLiteral("Questa procedura va utilizzata al termine di un esercizio IVA prima di "
                                         "eseguire le stampe IVA dell'esercizio successivo.");
    struct Caso {
        const char* nome;
        QString testo;
        bool aCapo, opaca;
        QSize disegno;
    };
    const std::vector<Caso> casi = {
        {"corta", QStringLiteral("Anno"), false, false, QSize(200, 20)},
        {"vuota", QString(), false, false, QSize(120, 20)},
        {"lunga", QStringLiteral("Registro su cui stampare le liquidazioni periodiche"), false, false, QSize(40, 12)},
        {"a capo", lungo, true, false, QSize(150, 16)},
        {"a capo larga", lungo, true, false, QSize(900, 40)},
        {"opaca", lungo, false, true, QSize(40, 12)},
    };
    // The form font is global and the second pass replaces it, so the values found here are put
    // back at the end.
    const QString nomePrima = mcr::FontNameMaschere;
    const qint16 dimensionePrima = mcr::FontSizeMaschere;
    // Pass 0 goes through InizializzaControlliForm, pass 1 through ImpostaControlliForm with a
    // form font set; both must meet the same expectations.
    for (int via = 0; via < 2; ++via) {
        if (via == 1) {
            // The application's own font family, so the pass does not depend on a particular font
            // being installed.
            mcr::FontNameMaschere = QApplication::font().family();
            mcr::FontSizeMaschere = 9;
        }
        for (const Caso& c : casi) {
            QWidget w;
            auto* l = new QLabel(c.testo, &w);
            l->setObjectName(QStringLiteral("lblProva"));
            l->setWordWrap(c.aCapo);
            // Filling its background is what makes a label opaque, and so exempt from resizing.
            l->setAutoFillBackground(c.opaca);
            l->setGeometry(QRect(QPoint(10, 10), c.disegno));
            if (via == 0) mfc::InizializzaControlliForm(&w);
            else mfc::ImpostaControlliForm(&w, 315);
            const std::string dove = std::string(c.nome) + (via == 0 ? " (a inizio)" : " (con il font)");
            // Labels grow to the right and downwards; the corner where they were drawn stays put.
            EXPECT_EQ(l->pos(), QPoint(10, 10)) << dove;
            if (c.opaca) {
                EXPECT_EQ(l->size(), c.disegno) << dove;
                continue;
            }
            EXPECT_TRUE(l->property("AutoSize").toBool()) << dove;
            if (c.aCapo) {
                EXPECT_EQ(l->width(), c.disegno.width()) << dove;
                // The drawn height is a minimum: at 900 wide the long text may fit within the 40
                // drawn, while at 150 it needs more lines than 16 pixels can hold.
                EXPECT_EQ(l->height(), std::max(c.disegno.height(), l->heightForWidth(c.disegno.width()))) << dove;
                // Measured again with the font alone, so that the check does not rest only on the
                // label's own heightForWidth.
                EXPECT_GE(l->height(), QFontMetrics(l->font())
                                           .boundingRect(QRect(0, 0, l->width(), 100000), Qt::TextWordWrap, c.testo)
                                           .height())
                    << dove;
            } else {
                const int serve = QFontMetrics(l->font()).horizontalAdvance(c.testo);
                // The drawn width is a minimum too: "Anno" keeps its 200 pixels, while the long
                // caption outgrows its 40. The empty caption keeps its 120, leaving room for a
                // text set later.
                EXPECT_EQ(l->width(), std::max(c.disegno.width(), l->sizeHint().width())) << dove;
                EXPECT_GE(l->width(), serve) << dove;
                EXPECT_GE(l->height(), c.disegno.height()) << dove;
            }
        }
    }
    // The checks above are EXPECTs, which do not leave the test when they fail, so these lines are
    // still reached.
    mcr::FontNameMaschere = nomePrima;
    mcr::FontSizeMaschere = dimensionePrima;
}

// Counts the calls to Nuovo, which has to stay invokable: the key routine works on a plain window
// and finds the command by its name.
class FinestraComandi : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE void Nuovo() { ++nuovo; }
    int nuovo = 0;
};

TEST(TastiFinestra, InvioInModoChiaveEInModoDati) {
    FinestraComandi w;
    auto* l = new QVBoxLayout(&w);
    auto* chiave = nuovoCampo(&w, QStringLiteral("txtCodice"));
    auto* des = nuovoCampo(&w, QStringLiteral("txtDescrizione"));
    (void)l;
    FormEvents* fe = FormEvents::install(&w);
    // A value that no key leaves behind, so a handler that did not run cannot pass the checks.
    int rimasto = -1;
    // The routine gets the key by reference: 13 left in k means that Enter goes on to the field, 0
    // that the window used it.
    fe->onFormKeyPress([&](int& k) { mfc::KeyPressFormNuovo(&w, chiave, k); rimasto = k; });
    w.show();
    w.activateWindow();   // no window manager on a bare X server does it
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    chiave->setFocus();
    QTest::keyClick(chiave, Qt::Key_Return);
    EXPECT_EQ(w.nuovo, 0) << "key-entry mode leaves Enter to the field";
    EXPECT_EQ(rimasto, 13);
    // The focus moves away first, because disabling the field that holds it would make Qt move it
    // on its own.
    des->setFocus();
    // The routine tells the two modes apart by whether the key field is enabled.
    chiave->setEnabled(false);   // data-entry mode
    QTest::keyClick(des, Qt::Key_Return);
    EXPECT_EQ(w.nuovo, 1);
    EXPECT_EQ(rimasto, 0);
}

// A window offering the commands that Enter runs, by name.
class FinestraTasti : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE void Ok() { eseguiti << QStringLiteral("Ok"); }
    Q_INVOKABLE void Nuovo() { eseguiti << QStringLiteral("Nuovo"); }
    Q_INVOKABLE void Esegui_Comando_Form(const QString& comando) { eseguiti << QStringLiteral("Esegui_Comando_Form ") + comando; }
    // Commands in the order they ran, with the argument where there is one, so a wrong or doubled
    // call shows up too.
    QStringList eseguiti;
};

// Enter through KeyPress_Form runs Esegui_Comando_Form with "OK" or, in data-entry
// mode, "Nuovo", with no validation step; KeyPressFormNuovo with EnterOk runs Ok in
// either mode after the validation step. Esc closes the window from any field.
TEST(TastiFinestra, InvioConEseguiComandoFormEConOk) {
    enum Routine { Form, FormNuovo };
    const struct {
        const char* cosa;
        Routine routine;
        bool opzione;            // FormOkCancel / EnterOk
        bool chiaveAbilitata;    // key-entry mode
        bool campoRifiuta;       // the current field's Validate sets Cancel
        // The character code as the handler receives it: 13 for Enter, 27 for Esc.
        int tasto;
        const char* eseguito;    // "" none
        // The code after the call; 0 when the routine used the key up. A refused field leaves 13
        // although no command ran.
        int rimasto;
        bool chiusa;
    } casi[] = {
        {"OK in key-entry mode", Form, true, true, false, 13, "Esegui_Comando_Form OK", 0, false},
        {"OK in data-entry mode", Form, true, false, false, 13, "Esegui_Comando_Form OK", 0, false},
        {"key-entry mode leaves Enter", Form, false, true, false, 13, "", 13, false},
        {"Nuovo in data-entry mode", Form, false, false, false, 13, "Esegui_Comando_Form Nuovo", 0, false},
        {"no validation step", Form, false, false, true, 13, "Esegui_Comando_Form Nuovo", 0, false},
        {"Esc", Form, true, true, false, 27, "", 0, true},
        {"other key", Form, true, false, false, 'a', "", 'a', false},
        {"EnterOk in key-entry mode", FormNuovo, true, true, false, 13, "Ok", 0, false},
        {"EnterOk in data-entry mode", FormNuovo, true, false, false, 13, "Ok", 0, false},
        {"EnterOk, field refused", FormNuovo, true, true, true, 13, "", 13, false},
        {"without EnterOk, key-entry mode", FormNuovo, false, true, false, 13, "", 13, false},
        {"without EnterOk, data-entry mode", FormNuovo, false, false, false, 13, "Nuovo", 0, false},
        {"without EnterOk, field refused", FormNuovo, false, false, true, 13, "", 13, false},
        {"Esc from a refused field", FormNuovo, true, true, true, 27, "", 0, true},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.cosa);
        ScriptedUserInterface ui;
        // Built on the heap because the Esc rows make the window delete itself on closing.
        auto* w = new FinestraTasti;
        w->setAttribute(Qt::WA_DeleteOnClose);
        QPointer<FinestraTasti> aperta(w);
        new QVBoxLayout(w);
        auto* chiave = nuovoCampo(w, QStringLiteral("txtCodice"));
        auto* campo = nuovoCampo(w, QStringLiteral("txtDescrizione"));
        chiave->setEnabled(c.chiaveAbilitata);
        FormEvents* fe = FormEvents::install(w);
        int validazioni = 0;
        // Counts the validations apart from their result, so the table also shows whether the step
        // was taken at all.
        fe->onValidate(campo, [&](bool& Cancel) { ++validazioni; Cancel = c.campoRifiuta; });
        w->show();
        w->activateWindow();   // no window manager on a bare X server does it
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        campo->setFocus();
        // Lets the focus settle in the validated field, which is the one the routine must ask.
        QApplication::processEvents();
        int k = c.tasto;
        // Called directly, without a key event, so k shows exactly what the routine did with it.
        if (c.routine == Form) mfc::KeyPress_Form(w, chiave, k, c.opzione);
        else mfc::KeyPressFormNuovo(w, chiave, k, c.opzione);
        // Closing only schedules the deletion; it must be carried out before the pointer is
        // tested.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(k, c.rimasto);
        EXPECT_EQ(aperta.isNull(), c.chiusa);
        EXPECT_TRUE(ui.messages.empty());
        // The validation step: only KeyPressFormNuovo, only when Enter runs a command.
        const bool passo = c.routine == FormNuovo && c.tasto == 13 && (c.opzione || !c.chiaveAbilitata);
        // Esc and other keys skip the step, so Esc closes the window even from a field that would
        // refuse. With Enter, EnterOk validates in both modes and the plain form only in
        // data-entry mode.
        EXPECT_EQ(validazioni, passo ? 1 : 0);
        // After Esc the window is gone and there is no list left to read; otherwise it is
        // compared, then deleted here because nothing closed it.
        if (aperta) {
            EXPECT_EQ(aperta->eseguiti, *c.eseguito ? QStringList{QString::fromUtf8(c.eseguito)} : QStringList());
            delete aperta.data();
        }
    }
}

TEST(Scorrimento, SfondoSchedeECentratura) {
    QWidget w;
    w.resize(400, 300);
    auto* sfondo = new QScrollArea(&w);
    sfondo->setObjectName(QStringLiteral("vsSfondo"));
    mfc::RidimensionaSfondo(&w, false);
    EXPECT_EQ(sfondo->geometry(), QRect(0, 0, 400, 300));
    w.resize(400, 0);
    // A window with no height gives a background of height 0, not a negative one.
    mfc::RidimensionaSfondo(&w, false);
    EXPECT_EQ(sfondo->height(), 0);

    auto* tab = new QTabWidget(&w);
    tab->setObjectName(QStringLiteral("tabSchede"));
    tab->addTab(new QWidget, QStringLiteral("Uno"));
    tab->addTab(new QWidget, QStringLiteral("Due"));
    auto* salva = new QPushButton(&w);
    salva->setObjectName(QStringLiteral("cmdSalva"));
    auto* campo = nuovoCampo(&w, QStringLiteral("txtCampo"));
    w.resize(400, 300);
    w.show();
    w.activateWindow();   // no window manager on a bare X server does it
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    salva->setFocus();
    // Pages are counted from 1, so 2 means the tab at index 1.
    mfc::ImpostaSchedaAttiva(2);
    EXPECT_EQ(tab->currentIndex(), 0) << "cmdSalva never changes the tab";
    campo->setFocus();
    mfc::ImpostaSchedaAttiva(2);
    EXPECT_EQ(tab->currentIndex(), 1);

    // A window larger than the screen gets a negative position.
    const QRect schermo = w.screen()->geometry();
    // Centring a window 200 pixels wider than the screen puts its left edge near -100, half of the
    // excess; the position must not be held at 0.
    w.resize(schermo.width() + 200, 100);
    mfc::CentraForm(&w);
    EXPECT_LT(w.frameGeometry().left(), 0);
}

} // namespace

#include "test_formattazione.moc"

// A prefilled code as long as its field: a click puts the caret in it without a
// selection, and what is typed then replaces the code instead of being refused;
// once edited, the field behaves as any full field.
TEST(LunghezzaMassima, CodicePrecompilatoSostituitoDallaDigitazione) {
    struct Caso {
        const char* nome;
        bool conTab;       // else a click in the middle of the field
        const char* tasti; // typed one by one; '<' is Backspace
        const char* dopo;
    };
    // The code "0101001" fills all 7 places. In the first two rows the first digit replaces it
    // whole and the rest follow. With the caret at 5, Backspace leaves "010101" with the caret at
    // 4, and since the field now counts as edited, 9 is inserted there: "0101901". In the last row
    // the eighth digit finds the field full again and is refused.
    const Caso casi[] = {
        {"click e codice nuovo", false, "0201001", "0201001"},
        {"tab e codice nuovo", true, "0201001", "0201001"},
        {"click, cancellato un carattere, poi digitato", false, "<9", "0101901"},
        {"click, codice nuovo troppo lungo", false, "02010019", "0201001"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ScriptedUserInterface ui;
        QWidget w;
        new QVBoxLayout(&w);
        QLineEdit* prima = nuovoCampo(&w, QStringLiteral("txtPrima"));
        QLineEdit* conto = nuovoCampo(&w, QStringLiteral("txtSottoconto"));
        // Set before the code is filled in; the code is exactly this long, so an ordinary full
        // field would refuse the first digit.
        ImpostaMaxLength(conto, 7);
        conto->setText(QStringLiteral("0101001"));
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        QApplication::setActiveWindow(&w);
        // The focus starts in the other field, so that the code field is really entered by Tab or
        // by the click.
        prima->setFocus();
        if (c.conTab) {
            QTest::keyClick(prima, Qt::Key_Tab);
        } else {
            QTest::mouseClick(conto, Qt::LeftButton, {}, conto->rect().center());
            // Comes after the click, which gives the focus; the Backspace row depends on this
            // exact place.
            conto->setCursorPosition(5);   // where the click lands does not depend on the font
        }
        ASSERT_EQ(QApplication::focusWidget(), conto);
        for (const char* t = c.tasti; *t; ++t) {
            if (*t == '<') QTest::keyClick(conto, Qt::Key_Backspace);
            else QTest::keyClick(conto, *t);
        }
        EXPECT_EQ(conto->text().toStdString(), std::string(c.dopo));
    }
}
