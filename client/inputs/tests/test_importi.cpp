// The amount boxes: the keystroke engine on a plain line edit (one table of
// cases), the read-back on leaving, and the boxes inside a window with its events.
#include "common/modRavoClient.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/CambioBox.h"
#include "inputs/MotoreImporti.h"
#include "inputs/PrezzoBox.h"
#include "inputs/ValutaBox.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
namespace mi = ravo::client::MotoreImporti;
namespace mfc = ravo::client::modFormattazioneCampi;

namespace {

// Checks how amounts are typed, deleted, grouped and read back. Tables of cases first call the
// engine's routines directly on a bare line edit, passing the key by reference: 0 afterwards means
// that the engine dealt with it, another value is left for the line edit to insert. The same rules
// are then checked on the three amount boxes in a window, where real key events pass through the
// engine before the window's handlers see them. The number of decimals selects the mode: 0 groups
// whole numbers, more keeps a fixed decimal part.
constexpr int BS = 8, DEL = -46;   // DEL: the Delete key as KeyDown delivers it

// One keystroke: the state before it, the key, and the state expected after it. The row holds
// everything needed, so rows can be added or moved without affecting others.
struct CasoTasto {
    const char* testo;
    // A sel of 0 means a bare caret, otherwise the selection starts at caret. n is the number of
    // decimals and max the typing limit, with 0 for no limit.
    int caret, sel, n, max;
    int tasto;
    const char* atteso;
    int caretAtteso;
    int kDopo;       // what is left of the key for the line edit
    bool bip;
};

// In decimal mode the engine rewrites the text itself and swallows the key, so nearly every row
// expects 0 left over; the exception is an accepted minus, which the line edit has to insert.
TEST(MotoreImporti, TastiInModalitaDecimale) {
    // The caret follows the digits, not the position: typing 1 at caret 3 of 534,00 gives 5.341,00
    // with caret 5, one step for the digit and one for the new dot. Deleting the selection "4,5"
    // from 1.234,56 keeps the comma, and the lost decimal becomes 0 while the 6 keeps its place:
    // 123,06. With the caret just before the comma, Delete acts on the first decimal: 12,34
    // becomes 12,40.
    const std::vector<CasoTasto> casi = {
        // typing 5, 3, 4, 1 into an empty box
        {"", 0, 0, 2, 15, '5', "5,00", 1, 0, false},
        {"5,00", 1, 0, 2, 15, '3', "53,00", 2, 0, false},
        {"53,00", 2, 0, 2, 15, '4', "534,00", 3, 0, false},
        {"534,00", 3, 0, 2, 15, '1', "5.341,00", 5, 0, false},
        // comma jump, "." as ",", then the decimals fill from the left and stop at n
        {"12,00", 0, 0, 2, 15, ',', "12,00", 3, 0, false},
        {"12,00", 0, 0, 2, 15, '.', "12,00", 3, 0, false},
        {"12,00", 3, 0, 2, 15, '5', "12,50", 4, 0, false},
        {"12,50", 4, 0, 2, 15, '2', "12,52", 5, 0, false},
        {"12,52", 5, 0, 2, 15, '7', "12,52", 5, 0, true},
        {"", 0, 0, 2, 15, ',', ",00", 1, 0, false},
        {"-", 1, 0, 2, 15, ',', "-,00", 2, 0, false},
        // Backspace
        {"1.234,00", 5, 0, 2, 15, BS, "123,00", 3, 0, false},
        {",00", 1, 0, 2, 15, BS, ",00", 0, 0, false},
        {"1.234,56", 0, 8, 2, 15, BS, ",00", 0, 0, false},
        {"12,50", 3, 0, 2, 15, BS, "1,50", 1, 0, false},
        // Delete keeps the comma and the width of the decimals
        {"1.234,56", 0, 8, 2, 15, DEL, ",00", 0, 0, false},
        {"1.234,56", 4, 3, 2, 15, DEL, "123,06", 3, 0, false},
        {"12,34", 2, 0, 2, 15, DEL, "12,40", 3, 0, false},
        {"1.234,00", 0, 0, 2, 15, DEL, "234,00", 0, 0, false},
        // a digit over a whole selection, over a selected comma, replacing a digit
        {"1.234,56", 0, 8, 2, 15, '7', "7,00", 1, 0, false},
        {"12,34", 1, 3, 2, 15, '9', "12,34", 1, 0, true},
        {"12,50", 0, 1, 2, 15, '0', "2,50", 0, 0, false},
        // the minus: only at the start of a text without one, left to the line edit
        {"", 0, 0, 2, 15, '-', "", 0, '-', false},
        {"-", 1, 0, 2, 15, '5', "-5,00", 2, 0, false},
        {"5,00", 1, 0, 2, 15, '-', "5,00", 1, 0, true},
        {"-5,00", 0, 0, 2, 15, '-', "-5,00", 0, 0, true},
        // full-field guard: MaxLength - 1 for n = 2, MaxLength for n = 3, none for 0
        {"123.456.789,00", 5, 0, 2, 15, '1', "123.456.789,00", 5, 0, true},
        {"123.456.789,00", 5, 0, 2, 15, ',', "123.456.789,00", 12, 0, false},
        {"123.456.789,00", 12, 0, 2, 15, '1', "123.456.789,10", 13, 0, false},
        {"12.345.678,00", 2, 0, 2, 15, '9', "129.345.678,00", 3, 0, false},
        {"12.345.678,000", 2, 0, 3, 15, '9', "129.345.678,000", 3, 0, false},
        {"123.456.789,000", 5, 0, 3, 15, '1', "123.456.789,000", 5, 0, true},
        {"123.456.789,00", 5, 0, 2, 0, '1', "1.234.156.789,00", 7, 0, false},
        // everything else is refused, paste and Enter included
        {"12,00", 2, 0, 2, 15, 'a', "12,00", 2, 0, true},
        {"12,00", 2, 0, 2, 15, ' ', "12,00", 2, 0, true},
        {"12,00", 2, 0, 2, 15, 13, "12,00", 2, 0, true},
        {"12,00", 2, 0, 2, 15, 22, "12,00", 2, 0, true},
        // a step that fails (the caret would go before the start) refuses the key
        {"001,00", 1, 0, 2, 15, BS, "1,00", 1, 0, true},
    };
    // One line edit serves the whole table, so text, limit and caret are set again for every row.
    QLineEdit c;
    for (const CasoTasto& k : casi) {
        SCOPED_TRACE(std::string(k.testo) + " caret " + std::to_string(k.caret) + " key " + std::to_string(k.tasto));
        // A new interface per row starts the beep count at zero.
        ScriptedUserInterface ui;
        c.setText(QString::fromUtf8(k.testo));
        // This is a dynamic property read by the engine, not Qt's own maxLength. With 15 and two
        // decimals a further whole digit is refused at 14 characters, as in 123.456.789,00; the
        // decimals can still be overwritten, since that adds no length.
        c.setProperty("MaxLength", k.max);
        // Either one or the other: setting the cursor position would drop a selection.
        if (k.sel) c.setSelection(k.caret, k.sel);
        else c.setCursorPosition(k.caret);
        int tasto = k.tasto;
        // Delete arrives through KeyDown with code 46, which as a character is the full stop. The
        // table therefore marks it with a negative number, to keep it apart from the typed "." of
        // other rows.
        if (tasto == DEL) {
            int code = 46;
            mi::KeyDown_Reali(&c, code, k.n);
            // The code must come back as 0, or the line edit would delete once more after the
            // engine.
            EXPECT_EQ(code, 0);
            tasto = 0;
        } else {
            mi::KeyPress_Reali(&c, tasto, k.n);
        }
        EXPECT_EQ(c.text(), QString::fromUtf8(k.atteso));
        EXPECT_EQ(mi::SelStart(&c), k.caretAtteso);
        EXPECT_EQ(tasto, k.kDopo);
        EXPECT_EQ(ui.beeps, k.bip ? 1 : 0);
    }
}

// In whole-number mode the work is split in two: KeyPress_Valuta just lets a key through or
// refuses it, and Change_Valuta puts the dots back once the text has changed.
TEST(MotoreImporti, TastiInModalitaIntera) {
    struct Caso { const char* testo; int caret; int tasto; int kDopo; bool bip; };
    // Digits, Backspace and a leading minus keep their code for the line edit. A second minus, a
    // minus inside the number, both decimal separators, letters and Enter come back as 0 with a
    // beep.
    const std::vector<Caso> casi = {
        {"12", 2, '3', '3', false}, {"12", 2, BS, BS, false}, {"", 0, '-', '-', false},
        {"-12", 0, '-', 0, true},   {"12", 1, '-', 0, true},  {"12", 2, ',', 0, true},
        {"12", 2, '.', 0, true},    {"12", 2, 'a', 0, true},  {"12", 2, 13, 0, true},
    };
    QLineEdit c;
    for (const Caso& k : casi) {
        SCOPED_TRACE(std::string(k.testo) + " key " + std::to_string(k.tasto));
        ScriptedUserInterface ui;
        c.setText(QString::fromUtf8(k.testo));
        c.setCursorPosition(k.caret);
        int tasto = k.tasto;
        mi::KeyPress_Valuta(&c, tasto);
        EXPECT_EQ(tasto, k.kDopo);
        EXPECT_EQ(ui.beeps, k.bip ? 1 : 0);
        // Even an accepted key leaves the text alone here, because no key event reaches the line
        // edit in a direct call.
        EXPECT_EQ(c.text(), QString::fromUtf8(k.testo));
    }
    // Re-grouping after a change, with the caret following the digits.
    struct Gruppo { const char* prima; int caret; const char* dopo; int caretDopo; };
    // The caret keeps the number of digits to its left: in 12.3456 with the caret at 7 there are
    // six, and in 123.456 six digits again end at 7. In .123 there are none before the caret, so
    // it goes to 0. A lone minus is left as it is, being the start of a number.
    for (const Gruppo& g : std::vector<Gruppo>{{"1234", 4, "1.234", 5},
                                               {"1.23", 4, "123", 3},
                                               {".123", 1, "123", 0},
                                               {"12.3456", 7, "123.456", 7},
                                               {"-", 1, "-", 1}}) {
        SCOPED_TRACE(g.prima);
        // With the signals blocked the re-grouping can come from the explicit call below and from
        // nowhere else.
        QSignalBlocker blocco(&c);
        c.setText(QString::fromUtf8(g.prima));
        c.setCursorPosition(g.caret);
        mi::Change_Valuta(&c);
        EXPECT_EQ(c.text(), QString::fromUtf8(g.dopo));
        EXPECT_EQ(mi::SelStart(&c), g.caretDopo);
    }
}

// Leaving the field reads the text as a number and writes it back in display form; the conversions
// at the end are checked without a field.
TEST(MotoreImporti, UscitaDalCampoEConversioni) {
    struct Caso { const char* testo; int n; bool conDouble; const char* atteso; bool bip; };
    // Reading stops at the first character that cannot belong to a number, so 12abc is 12 and abc
    // is 0. A dot is a thousands separator in -1.234,5 but the decimal point in 1.5x. As a
    // Currency 0,00052 is cut to four decimals, 0,0005, and five decimals show it as 0,00050. The
    // twenty nines fit a Double, whose nearest value prints as a 1 with twenty zeros.
    const std::vector<Caso> casi = {
        {",00", 2, false, "0,00", false},          {"", 2, false, "0,00", false},
        {"   ", 2, false, "0,00", false},          {"abc", 2, false, "0,00", false},
        {"1234,5", 2, false, "1.234,50", false},   {"12abc", 2, false, "12,00", false},
        {"-1.234,5", 2, false, "-1.234,50", false}, {"1.5x", 2, false, "1,50", false},
        // a Currency keeps four decimals, a Double all of them
        {"0,00052", 5, false, "0,00050", false},   {"0,00052", 5, true, "0,00052", false},
        {"1.936,27", 5, true, "1.936,27000", false},
        // beyond the Currency range: 0 with a beep, never an overflow error
        {"99999999999999999999", 2, false, "0,00", true},
        {"99999999999999999999", 2, true, "100.000.000.000.000.000.000,00", false},
    };
    QLineEdit c;
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.testo);
        ScriptedUserInterface ui;
        c.setText(QString::fromUtf8(k.testo));
        // The focus colour is set by hand so that the check below proves that leaving the field
        // puts the normal one back.
        mfc::ImpostaBackColor(&c, mfc::ColoreFocus);
        mi::LostFocus_Reali(&c, k.n, k.conDouble);
        EXPECT_EQ(c.text(), QString::fromUtf8(k.atteso));
        EXPECT_EQ(mfc::BackColor(&c), mfc::ColoreEditabile);
        EXPECT_EQ(ui.beeps, k.bip ? 1 : 0);
    }
    // The whole-number version does not read the text back: a blank becomes 0, and anything else
    // stays as it is, abc included.
    for (const char* t : {"", "  ", "1.234", "abc"}) {
        SCOPED_TRACE(t);
        c.setText(QString::fromUtf8(t));
        mi::LostFocus_Valuta(&c);
        const QString atteso = QString::fromUtf8(t).trimmed().isEmpty() ? QStringLiteral("0") : QString::fromUtf8(t);
        EXPECT_EQ(c.text(), atteso);
    }
    struct Conv { Variant v; double atteso; };
    // Both conversions give 0 for a null or a text without a number and never throw on these
    // values; partial numbers follow the same reading as the field.
    for (const Conv& k : std::vector<Conv>{{Variant::null(), 0}, {Variant(""), 0}, {Variant("abc"), 0},
                                           {Variant("12abc"), 12}, {Variant("-1.234,5"), -1234.5},
                                           {Variant("1.5x"), 1.5}, {Variant("1.234,50"), 1234.5}}) {
        SCOPED_TRACE(vb::AsText(k.v).toStdString());
        EXPECT_EQ(mi::MyCcur(k.v), Currency::fromDouble(k.atteso));
        EXPECT_DOUBLE_EQ(mi::MyCdbl(k.v), k.atteso);
    }
}

// ---- The boxes in a window ----

class Finestra : public QWidget {
public:
    // Builds a window with the three kinds of amount box and a plain field to move the focus to.
    // The recording handlers are attached to txtImporto alone, so the lists and the counter say
    // nothing about the other boxes.
    Finestra() {
        setObjectName(QStringLiteral("frmProva"));
        auto* l = new QVBoxLayout(this);
        txtImporto = new ValutaBox(this);
        txtImporto->setObjectName(QStringLiteral("txtImporto"));
        txtCambio = new CambioBox(this);
        txtCambio->setObjectName(QStringLiteral("txtCambio"));
        txtPrezzo = new PrezzoBox(this);
        txtPrezzo->setObjectName(QStringLiteral("txtPrezzo"));
        txtAltro = new QLineEdit(this);
        txtAltro->setObjectName(QStringLiteral("txtAltro"));
        for (QWidget* w : {static_cast<QWidget*>(txtImporto), static_cast<QWidget*>(txtCambio),
                           static_cast<QWidget*>(txtPrezzo), static_cast<QWidget*>(txtAltro)})
            l->addWidget(w);
        fe = FormEvents::install(this);
        // The window's handler runs after the engine and gets the code the engine left, so a digit
        // already inserted is recorded as 0.
        fe->onKeyPress(txtImporto, [this](int& k) { tasti << k; });
        fe->onKeyDown(txtImporto, [this](int& k, int) { giu << k; });
        fe->onLostFocus(txtImporto, [this] { inUscita = txtImporto->Text(); });
        connect(txtImporto, &ValutaBox::Change, this, [this] { ++change; });
    }
    ValutaBox* txtImporto;
    CambioBox* txtCambio;
    PrezzoBox* txtPrezzo;
    QLineEdit* txtAltro;
    FormEvents* fe;
    // Codes as the window received them, tasti from KeyPress and giu from KeyDown.
    QList<int> tasti, giu;
    QString inUscita;   // the text the window's LostFocus saw
    // Counts assignments from code as well as keystrokes; a test sets it back to 0 before the part
    // it measures.
    int change = 0;
};

// Gives each test a new window, shown and active, because focus changes and key events need an
// active window. The interface is declared first and so outlives the window.
class Caselle : public ::testing::Test {
protected:
    void SetUp() override {
        f = std::make_unique<Finestra>();
        f->show();
        f->activateWindow();   // no window manager on a bare X server does it
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    }
    // Moves the focus as Tab would and lets pending events run, so that the work done on entering
    // and leaving has finished on return. Calling it with txtAltro is how the tests leave an
    // amount box.
    void entra(QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    ScriptedUserInterface ui;
    std::unique_ptr<Finestra> f;
};

// Types an amount through real events and confirms it with Tab, in a box with two decimals and
// then in one with five.
TEST_F(Caselle, ImportoDigitatoEConfermatoConTab) {
    f->txtImporto->SetDecimali(2);
    entra(f->txtImporto);
    // Keys are sent to the line edit inside the box, the widget that holds the focus.
    QTest::keyClicks(f->txtImporto->txtValuta(), QStringLiteral("5341"));
    EXPECT_EQ(f->txtImporto->Text(), QStringLiteral("5.341,00"));
    EXPECT_EQ(f->txtImporto->SelStart(), 5);
    // The window's handler sees 0 for every digit the engine inserted.
    EXPECT_EQ(f->tasti, (QList<int>{0, 0, 0, 0}));
    EXPECT_EQ(f->txtImporto->BackColor(), mfc::ColoreFocus);
    QTest::keyClick(f->txtImporto->txtValuta(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), f->txtImporto->txtValuta());
    // The display form was already complete while typing, so leaving the box has nothing to alter.
    EXPECT_EQ(f->txtImporto->Text(), QStringLiteral("5.341,00"));
    EXPECT_EQ(f->txtImporto->BackColor(), mfc::ColoreEditabile);

    f->txtCambio->SetDecimali(5);
    entra(f->txtCambio);
    // The four digits give 1.936,00000, the comma jumps behind the separator, and 2 and 7
    // overwrite the first two zeros: 1.936,27000.
    QTest::keyClicks(f->txtCambio->txtValuta(), QStringLiteral("1936,27"));
    QTest::keyClick(f->txtCambio->txtValuta(), Qt::Key_Tab);
    EXPECT_EQ(f->txtCambio->Text(), QStringLiteral("1.936,27000"));
}

TEST_F(Caselle, TastoCanc) {
    f->txtImporto->SetDecimali(2);
    f->txtImporto->SetText(QStringLiteral("12,34"));
    entra(f->txtImporto);
    // Caret 2 lies just before the comma. Delete skips it, removes the 3 and fills up with a zero
    // on the right.
    f->txtImporto->SetSelStart(2);
    QTest::keyClick(f->txtImporto->txtValuta(), Qt::Key_Delete);
    EXPECT_EQ(f->txtImporto->Text(), QStringLiteral("12,40"));
    EXPECT_EQ(f->giu.last(), 0);   // the window sees KeyCode 0
}

// Follows whole-number mode from the first digit to leaving the field, then changes the mode on
// the same box.
TEST_F(Caselle, ModalitaIntera) {
    f->txtImporto->SetDecimali(0);
    entra(f->txtImporto);
    // Set-up and focus may have raised Change already; the counts below start from here.
    f->change = 0;
    QStringList visti;
    QTest::keyClick(f->txtImporto->txtValuta(), Qt::Key_1);
    visti << f->txtImporto->Text();
    QTest::keyClick(f->txtImporto->txtValuta(), Qt::Key_2);
    visti << f->txtImporto->Text();
    QTest::keyClick(f->txtImporto->txtValuta(), Qt::Key_3);
    visti << f->txtImporto->Text();
    EXPECT_EQ(f->change, 3);
    QTest::keyClick(f->txtImporto->txtValuta(), Qt::Key_4);
    visti << f->txtImporto->Text();
    // The dot appears with the fourth digit: the line edit inserts it as 1234 and the re-grouping
    // follows at once.
    EXPECT_EQ(visti, (QStringList{"1", "12", "123", "1.234"}));
    EXPECT_EQ(f->txtImporto->SelStart(), 5);
    // Three digits raise one Change each. The fourth raises two, one for 1234 and one for 1.234,
    // which makes 5.
    EXPECT_EQ(f->change, 5) << "the re-grouping raises its own Change";
    // Digits reach the window as typed; "," and "." are refused.
    EXPECT_EQ(f->tasti, (QList<int>{'1', '2', '3', '4'}));
    QTest::keyClick(f->txtImporto->txtValuta(), Qt::Key_Comma);
    QTest::keyClick(f->txtImporto->txtValuta(), Qt::Key_Period);
    // One beep for each refused separator; nothing else in this test has beeped before.
    EXPECT_EQ(ui.beeps, 2);
    EXPECT_EQ(f->txtImporto->Text(), QStringLiteral("1.234"));
    // Leaving an empty box gives "0".
    f->txtImporto->SetText(QString());
    QTest::keyClick(f->txtImporto->txtValuta(), Qt::Key_Tab);
    EXPECT_EQ(f->txtImporto->Text(), QStringLiteral("0"));
    // A text the window writes is re-grouped at once in integer mode, kept as
    // written in decimal mode until the field is left.
    f->txtImporto->SetText(QStringLiteral("1234"));
    EXPECT_EQ(f->txtImporto->Text(), QStringLiteral("1.234"));
    // The mode can change while the box holds a text. From here on an assigned text is not touched
    // until the box is left, so even 12abc can stand for a while.
    f->txtImporto->SetDecimali(2);
    f->txtImporto->SetText(QStringLiteral("12abc"));
    EXPECT_EQ(f->txtImporto->Text(), QStringLiteral("12abc"));
    entra(f->txtImporto);
    QTest::keyClick(f->txtImporto->txtValuta(), Qt::Key_Tab);
    EXPECT_EQ(f->txtImporto->Text(), QStringLiteral("12,00"));
    EXPECT_EQ(f->inUscita, QStringLiteral("12,00")) << "the window's LostFocus runs after the engine";
}

// The exchange-rate box reads its text as a Double, so the fifth decimal survives a visit; the
// currency box would turn the same text into 0,00050.
TEST_F(Caselle, CambioCinqueDecimaliEInteri) {
    f->txtCambio->SetDecimali(5);
    f->txtCambio->SetText(QStringLiteral("0,00052"));
    entra(f->txtCambio);
    entra(f->txtAltro);
    EXPECT_EQ(f->txtCambio->Text(), QStringLiteral("0,00052"));
    f->txtCambio->SetDecimali(0);
    f->txtCambio->SetText(QStringLiteral("12"));
    entra(f->txtCambio);
    // Puts the caret at the end of 12, where a digit would be accepted, so the refusal is due to
    // the separators themselves.
    f->txtCambio->SetSelStart(2);
    QTest::keyClick(f->txtCambio->txtValuta(), Qt::Key_Comma);
    QTest::keyClick(f->txtCambio->txtValuta(), Qt::Key_Period);
    EXPECT_EQ(f->txtCambio->Text(), QStringLiteral("12"));
    EXPECT_EQ(ui.beeps, 2);
}

// The display form written as the focus leaves is no change of the amount: a window
// counting Change for its dirty flag sees none when the user only passed through the
// box, and sees one for a keystroke or for an amount the mask rounds.
TEST_F(Caselle, UscitaSenzaTastiNonCambia) {
    // One text written by the window, with what the box shows and reports after the focus has come
    // and gone.
    struct Caso {
        CampoImporto* box;
        int n;
        const char* testo;     // written by the window before the box is entered
        const char* mostrato;  // as the box shows it once left
        bool cambia;           // leaving with no key raises Change
        bool bip;
    };
    // Change depends on the amount, not on the text: 1234,5 and 1.234,50 are the same number,
    // while 1,235 shown with two decimals becomes 1,24, a different one. The five-decimal currency
    // row raises none, because 0,00052 already counted as 0,0005 when it was read as a Currency.
    const std::vector<Caso> casi = {
        {f->txtImporto, 2, "", "0,00", false, false},
        {f->txtImporto, 2, "0", "0,00", false, false},
        {f->txtImporto, 2, "0,00", "0,00", false, false},
        {f->txtImporto, 2, "1.234,5", "1.234,50", false, false},
        {f->txtImporto, 2, "1234,5", "1.234,50", false, false},
        {f->txtImporto, 2, "-1.234,5", "-1.234,50", false, false},
        {f->txtImporto, 2, "-0,5", "-0,50", false, false},
        {f->txtImporto, 3, "1.234,5", "1.234,500", false, false},
        {f->txtImporto, 0, "", "0", false, false},
        {f->txtImporto, 0, "0", "0", false, false},
        {f->txtImporto, 0, "1.234", "1.234", false, false},
        {f->txtImporto, 0, "-1.234", "-1.234", false, false},
        {f->txtCambio, 5, "", "0,00000", false, false},
        {f->txtCambio, 5, "0,00", "0,00000", false, false},
        {f->txtCambio, 5, "1.936,27", "1.936,27000", false, false},
        {f->txtCambio, 5, "0,00052", "0,00052", false, false},
        {f->txtCambio, 6, "-1,5", "-1,500000", false, false},
        {f->txtPrezzo, 3, "", "0,000", false, false},
        {f->txtPrezzo, 3, "1.234,5", "1.234,500", false, false},
        {f->txtPrezzo, 3, "-12,25", "-12,250", false, false},
        // A Currency keeps four decimals: read so, it was that amount before too.
        {f->txtImporto, 5, "0,00052", "0,00050", false, false},
        // The mask rounds what the window wrote: the amount shown is another one.
        {f->txtImporto, 2, "1,235", "1,24", true, false},
        {f->txtPrezzo, 2, "1,2345", "1,23", true, false},
        // Beyond the Currency range it becomes 0 with a beep.
        {f->txtImporto, 2, "99999999999999999999", "0,00", true, true},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.box->objectName().toStdString() + " " + std::to_string(k.n) + " '" + k.testo + "'");
        int change = 0;
        // The connection is kept so that it can be cut at the end of the row: the lambda refers to
        // this row's counter, and the same box comes back in later rows.
        const QMetaObject::Connection c = QObject::connect(k.box, &CampoComposto::Change, [&] { ++change; });
        // Set before the text, since the mode decides whether SetText re-groups at once.
        k.box->SetDecimali(k.n);
        for (bool conTasto : {false, true}) {
            SCOPED_TRACE(conTasto ? "with a key" : "with no key");
            // The interface belongs to the fixture and is shared by the rows, so its counter is
            // reset by hand.
            ui.beeps = 0;
            k.box->SetText(QString::fromUtf8(k.testo));
            // Writing the text may raise Change itself; what matters starts with entering the box.
            change = 0;
            entra(k.box);
            ASSERT_EQ(QApplication::focusWidget(), k.box->txtValuta());
            EXPECT_EQ(change, 0) << "entering is no change";
            if (conTasto) {
                QTest::keyClick(k.box->txtValuta(), Qt::Key_7);
                // Entering by Tab selects the whole text, so the 7 replaces it whatever the row
                // wrote: 7,00 with two decimals, a plain 7 with none.
                EXPECT_EQ(k.box->Text(), k.n ? QStringLiteral("7,") + QString(k.n, QLatin1Char('0')) : QStringLiteral("7"));
                // At least one, because the number of signals for a keystroke is not the point
                // here.
                EXPECT_GE(change, 1) << "the key typed is a change";
                change = 0;
            }
            entra(f->txtAltro);
            ASSERT_EQ(QApplication::focusWidget(), f->txtAltro);
            if (conTasto) {
                EXPECT_EQ(change, 0) << "what was typed is shown as it was read";
            } else {
                EXPECT_EQ(k.box->Text(), QString::fromUtf8(k.mostrato));
                // Exactly one when the amount was altered, so that a window does not react twice
                // to one exit.
                EXPECT_EQ(change, k.cambia ? 1 : 0);
                EXPECT_EQ(ui.beeps, k.bip ? 1 : 0);
            }
        }
        // Without this the next Change of the same box would write to a counter that no longer
        // exists.
        QObject::disconnect(c);
    }
}

// Paste by any road is refused; the typing limit holds for what the line edit inserts.
TEST_F(Caselle, IncollaELimiteDiDigitazione) {
    // The clipboard holds digits on purpose: typed one by one they would be accepted, so an empty
    // box afterwards shows that the paste itself was refused.
    QApplication::clipboard()->setText(QStringLiteral("999"));
    for (int decimali : {2, 0}) {
        SCOPED_TRACE(decimali);
        f->txtImporto->SetDecimali(decimali);
        f->txtImporto->SetText(QString());
        entra(f->txtImporto);
        QTest::keyClick(f->txtImporto->txtValuta(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(f->txtImporto->txtValuta(), Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(f->txtImporto->Text(), QString());
        // Dropping a text and the context menu's Paste would get round the key check, so both are
        // closed in either mode.
        EXPECT_FALSE(f->txtImporto->txtValuta()->acceptDrops());
        EXPECT_EQ(f->txtImporto->txtValuta()->contextMenuPolicy(), Qt::NoContextMenu);
    }
    f->txtImporto->SetDecimali(0);
    f->txtImporto->SetMaxLength(4);
    f->txtImporto->SetText(QString());
    // The fourth digit still fits the limit of 4 and turns the text into 1.234. That is five
    // characters long, so the 5 is not inserted.
    QTest::keyClicks(f->txtImporto->txtValuta(), QStringLiteral("12345"));
    EXPECT_EQ(f->txtImporto->Text(), QStringLiteral("1.234")) << "the limit counts what is typed, before the re-grouping";
    // A longer amount the window writes stays whole.
    f->txtImporto->SetText(QStringLiteral("1.234.567"));
    // The limit applies to typing alone; cutting an assigned text would change the amount.
    EXPECT_EQ(f->txtImporto->Text(), QStringLiteral("1.234.567"));
}

// The form routines must tell the three boxes apart by kind and give each its own number of
// decimals.
TEST_F(Caselle, ImpostazioniDellaFinestra) {
    modRavoClient::Decimali_Cambi = 6;
    modRavoClient::Decimali_prezzi_valuta_conto = 3;
    // The 2 passed here goes to the currency box; the other two take their decimals from the
    // module values set above.
    mfc::InizializzaControlliForm(f.get(), 315, Variant(2));
    EXPECT_EQ(f->txtImporto->Decimali(), 2);
    EXPECT_EQ(f->txtCambio->Decimali(), 6);
    EXPECT_EQ(f->txtPrezzo->Decimali(), 3);
    mfc::ImpostaDecimaliValutaBox(f.get(), 4);
    mfc::ImpostaDecimaliPrezzoBox(f.get(), 1);
    EXPECT_EQ(f->txtImporto->Decimali(), 4);
    // The two calls name one kind each, so the exchange-rate box must keep its 6.
    EXPECT_EQ(f->txtCambio->Decimali(), 6);
    EXPECT_EQ(f->txtPrezzo->Decimali(), 1);
    for (CampoImporto* b : {static_cast<CampoImporto*>(f->txtImporto), static_cast<CampoImporto*>(f->txtCambio),
                            static_cast<CampoImporto*>(f->txtPrezzo)}) {
        SCOPED_TRACE(b->objectName().toStdString());
        // Disabling has to reach the line edit inside the box and its colour; enabling brings back
        // both.
        mfc::DisabilitaControllo(b);
        EXPECT_FALSE(b->txtValuta()->isEnabled());
        EXPECT_EQ(b->BackColor(), mfc::ColoreSolaLettura);
        mfc::AbilitaControllo(b);
        EXPECT_TRUE(b->Enabled());
        EXPECT_EQ(b->BackColor(), mfc::ColoreEditabile);
    }
    // The decimals set at the top are module values that outlive the window, so the test ends with
    // this call to keep them from reaching later tests.
    modRavoClient::AzzeraValoriAzienda();
}

// Looks at a box outside the window, with no name and no handlers, as its constructor leaves it.
TEST_F(Caselle, ValoriIniziali) {
    ValutaBox b;
    EXPECT_EQ(b.Text(), QString());
    EXPECT_EQ(b.Alignment(), 1);
    EXPECT_EQ(b.FontSize(), 9);
    EXPECT_TRUE(b.FontBold());
    EXPECT_EQ(b.MaxLength(), 15);
    EXPECT_EQ(b.txtValuta()->maxLength(), 32767) << "the line edit's own maximum is never used";
    EXPECT_EQ(b.property("ravoKind").toString(), QStringLiteral("ValutaBox"));
    EXPECT_EQ(b.BorderStyle(), 1);
    // Values outside the range of the property raise an error instead of being stored or adjusted.
    EXPECT_THROW(b.SetAlignment(3), RuntimeError);
    EXPECT_THROW(b.SetMousePointer(50), RuntimeError);
    b.show();
    int resize = 0;
    // Connected after show, so the count covers the explicit resize alone.
    QObject::connect(&b, &ValutaBox::Resize, [&] { ++resize; });
    b.resize(200, 30);
    EXPECT_EQ(b.txtValuta()->geometry(), QRect(0, 0, 200, 30));
    EXPECT_EQ(resize, 1);
    // Text through the property system, as the field routines reach it.
    b.SetDecimali(2);
    b.setProperty("Text", QStringLiteral("1,00"));
    EXPECT_EQ(mfc::Testo(&b), QStringLiteral("1,00"));
    // The own state is kept apart from the text.
    EXPECT_TRUE(b.setProperty("Cambio", QVariant::fromValue(Currency::fromRaw(19362700))));
    EXPECT_EQ(b.Cambio(), Currency::fromRaw(19362700));
    // The code is text, so its leading zero is kept, and storing it leaves the amount shown as it
    // was.
    b.SetValuta(QStringLiteral("06"));
    EXPECT_EQ(b.Text(), QStringLiteral("1,00"));
    EXPECT_EQ(b.property("Valuta").toString(), QStringLiteral("06"));
}

} // namespace
