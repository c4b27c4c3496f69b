// The date box: the Change rule and the key order, F4 and the calendar, the
// layout of its parts, the date check of the windows on the real box.
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/TextBoxDate.h"
#include "runtime/RuntimeError.h"
#include "ui/ScriptedUserInterface.h"
#include <QApplication>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <algorithm>

using namespace ravo;
using namespace ravo::client;
namespace mfc = ravo::client::modFormattazioneCampi;

namespace {

// Drives the date box with real key and mouse events in a small window and checks its text, its
// calendar and the order in which it reports to the window. The window writes Change and KeyDown
// into one log, each with the text of that moment, so the sequence of entries is what the tests
// compare. The fixture shows and activates the window, focuses the inner line edit and empties the
// log before a test starts. Assigning a text raises Change too, so a test that counts entries
// clears the log after its own set-up. Layout and the key watch are checked on a box without that
// window.
class FinestraData : public QWidget {
public:
    FinestraData() {
        setObjectName(QStringLiteral("frmProva"));
        auto* l = new QVBoxLayout(this);
        txtData = new TextBoxDate(this);
        txtData->setObjectName(QStringLiteral("txtDataRegistrazione"));
        txtAltro = new QLineEdit(this);
        txtAltro->setObjectName(QStringLiteral("txtAltro"));
        l->addWidget(txtData);
        l->addWidget(txtAltro);
        fe = FormEvents::install(this);
        // The text is read while the handler runs: an entry that still ends with the old text
        // proves that the key had not yet altered the box.
        fe->onKeyDown(txtData, [this](int& k, int) { log << QStringLiteral("KeyDown %1 %2").arg(k).arg(txtData->Text()); });
        connect(txtData, &TextBoxDate::Change, this, [this] { log << QStringLiteral("Change ") + txtData->Text(); });
    }
    TextBoxDate* txtData;
    QLineEdit* txtAltro;
    FormEvents* fe;
    QStringList log;
};

// The scripted interface is declared before the window, so it is built first and destroyed last,
// and is there for as long as the window lives.
class BoxData : public ::testing::Test {
protected:
    void SetUp() override {
        f = std::make_unique<FinestraData>();
        f->show();
        f->activateWindow();   // no window manager on a bare X server does it
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
        f->txtData->txtData()->setFocus();
        f->log.clear();
    }
    QLineEdit* edit() const { return f->txtData->txtData(); }
    // Closes the open calendar with Escape and checks that the window is active again, since the
    // keys sent next depend on it. A failed ASSERT in here ends this helper alone; the calling
    // test goes on.
    void chiudiConEsc() {
        QTest::qWait(20);   // the platform activates the pop-up after it shows
        QTest::keyClick(f->txtData->calendario(), Qt::Key_Escape);
        QTest::qWait(20);
        ASSERT_EQ(QApplication::activeWindow(), f.get());
    }
    ScriptedUserInterface ui;
    std::unique_ptr<FinestraData> f;
};

// Sends one key per case to an empty mask and reads from the log whether Change was raised and in
// which position.
TEST_F(BoxData, RegolaDelChange) {
    const QString vuota = QStringLiteral("__/__/____");
    struct Caso {
        const char* nome;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        bool change;
    };
    // The rule looks at the key with its modifiers, not at the result: Backspace at position 0 of
    // an empty mask has nothing to remove and still raises Change. Shift+Ins counts as a paste,
    // while adding Ctrl to it, or pressing Ins alone, raises nothing.
    const std::vector<Caso> casi = {
        {"cifra", Qt::Key_5, Qt::NoModifier, true},
        {"cifra del tastierino", Qt::Key_5, Qt::KeypadModifier, true},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, true},
        {"Canc", Qt::Key_Delete, Qt::NoModifier, true},
        {"Maiusc+Ins", Qt::Key_Insert, Qt::ShiftModifier, true},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, true},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, true},
        {"Ctrl+Maiusc+Ins", Qt::Key_Insert, Qt::ShiftModifier | Qt::ControlModifier, false},
        {"Ins", Qt::Key_Insert, Qt::NoModifier, false},
        {"lettera", Qt::Key_A, Qt::NoModifier, false},
        {"freccia", Qt::Key_Left, Qt::NoModifier, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        f->txtData->SetText(vuota);
        edit()->setCursorPosition(0);
        // SetText may itself log a Change, so the log is emptied after the text is in place and
        // before the key goes out.
        f->log.clear();
        QTest::keyClick(edit(), c.key, c.mods);
        // The modifier keys go down first: not part of the rule.
        for (const char* m : {"KeyDown 16 ", "KeyDown 17 ", "KeyDown 18 "})
            f->log.erase(std::remove_if(f->log.begin(), f->log.end(),
                                        [m](const QString& x) { return x.startsWith(QLatin1String(m)); }),
                         f->log.end());
        ASSERT_FALSE(f->log.isEmpty());
        if (c.change) {
            // Fatal on purpose: the checks below read entries 0 and 1.
            ASSERT_GE(f->log.size(), 2);
            // Raised first, before the key altered the text; then the window's KeyDown.
            EXPECT_EQ(f->log[0], QStringLiteral("Change ") + vuota);
            EXPECT_TRUE(f->log[1].startsWith(QStringLiteral("KeyDown ")));
            EXPECT_TRUE(f->log[1].endsWith(vuota));
        } else {
            // The KeyDown entry is still expected here; the joined log must merely hold no Change.
            EXPECT_FALSE(f->log.join(QLatin1Char('|')).contains(QStringLiteral("Change")));
        }
    }
    // Typed from position 0, the eight digits step over the fixed slashes: 05, 03 and 2024 land in
    // their own groups.
    f->txtData->SetText(vuota);
    edit()->setCursorPosition(0);
    QTest::keyClicks(edit(), QStringLiteral("05032024"));
    EXPECT_EQ(f->txtData->Text(), QStringLiteral("05/03/2024"));
}

TEST_F(BoxData, F4ApreIlCalendario) {
    struct Caso {
        Qt::KeyboardModifiers mods;
        bool tastiera;
        bool apre;
    };
    // Of these combinations just the plain F4 with keyboard opening switched on shows the
    // calendar; a modifier or the switched-off property stops it.
    for (const Caso& c : std::vector<Caso>{{Qt::NoModifier, true, true},
                                           {Qt::ShiftModifier, true, false},
                                           {Qt::ControlModifier, true, false},
                                           {Qt::AltModifier, true, false},
                                           {Qt::NoModifier, false, false}}) {
        SCOPED_TRACE(std::to_string(int(c.mods)) + (c.tastiera ? " tastiera" : " senza tastiera"));
        f->txtData->SetKeyboardOpenCalendar(c.tastiera);
        edit()->setFocus();
        int visto = 0;
        bool apertoPrima = false;
        f->fe->onKeyDown(f->txtData, [&](int& k, int) {
            if (k != vbkey::vbKeyF4) return;
            ++visto;
            // Taken inside the window's handler, so it tells whether the box had already opened
            // the calendar when the window got the key.
            apertoPrima = f->txtData->calendarioAperto();
        });
        QTest::keyClick(edit(), Qt::Key_F4, c.mods);
        EXPECT_EQ(f->txtData->calendarioAperto(), c.apre);
        // The window sees F4 in every case, after the box has acted on it.
        EXPECT_EQ(visto, 1);
        EXPECT_EQ(apertoPrima, c.apre);
        // An open pop-up would take the keys of the next case, so it is closed before the loop
        // goes round.
        if (c.apre) chiudiConEsc();
    }
}

// Follows three ways out of the calendar: Escape drops the date, a click elsewhere takes the one
// shown, Return takes the one picked.
TEST_F(BoxData, CalendarioSuUnaScatolaVuota) {
    const QString vuota = QStringLiteral("__/__/____");
    f->txtData->ApriCalendario();
    ASSERT_TRUE(f->txtData->calendarioAperto());
    EXPECT_EQ(f->txtData->calendario()->selectedDate(), QDate::currentDate());
    chiudiConEsc();
    EXPECT_FALSE(f->txtData->calendarioAperto());
    EXPECT_EQ(f->txtData->Text(), vuota);
    // Escape must leave no trace: no Change, the mask still empty and the focus back in the line
    // edit.
    EXPECT_TRUE(f->log.isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), edit());
    // Dismissed by a click elsewhere: the date shown is taken.
    f->txtData->ApriCalendario();
    ASSERT_TRUE(f->txtData->calendarioAperto());
    QTest::qWait(20);
    QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {}, f->txtAltro->mapTo(f.get(), QPoint(5, 5)));
    QTest::qWait(20);
    // The simulated click may not dismiss the pop-up on some platforms. Closing the calendar's
    // parent widget then stands in for it, and the same result is expected on both paths.
    if (f->txtData->calendarioAperto()) {
        f->txtData->calendario()->parentWidget()->close();
        QTest::qWait(20);
    }
    const QString oggi = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(f->txtData->Text(), oggi);
    // One Change, and it already carries the new date. This is the reverse of the keyboard rule,
    // where Change comes before the text is altered.
    EXPECT_EQ(f->log, QStringList{QStringLiteral("Change ") + oggi});
    EXPECT_EQ(mfc::BackColor(edit()), mfc::ColoreFocus);
    // A date picked in the calendar.
    f->txtData->ApriCalendario();
    f->txtData->calendario()->setSelectedDate(QDate(2024, 3, 5));
    QTest::qWait(20);
    // The key goes to the item view inside the calendar, the child that handles its keyboard
    // input.
    QTest::keyClick(f->txtData->calendario()->findChild<QAbstractItemView*>(), Qt::Key_Return);
    QTest::qWait(20);
    EXPECT_FALSE(f->txtData->calendarioAperto());
    EXPECT_EQ(f->txtData->Text(), QStringLiteral("05/03/2024"));
}

TEST_F(BoxData, CalendarioApertoSullaDataDelTesto) {
    struct Caso { const char* testo; QDate data; };
    // The calendar starts on the date in the text when that is a real one. 31/02/2024 is complete
    // but does not exist and 12/03/____ has no year, so both fall back to today.
    for (const Caso& c : std::vector<Caso>{{"05/03/2024", QDate(2024, 3, 5)},
                                           {"31/02/2024", QDate::currentDate()},
                                           {"12/03/____", QDate::currentDate()},
                                           {"__/__/____", QDate::currentDate()}}) {
        SCOPED_TRACE(c.testo);
        f->txtData->SetText(QString::fromUtf8(c.testo));
        f->txtData->ApriCalendario();
        EXPECT_EQ(f->txtData->calendario()->selectedDate(), c.data);
        chiudiConEsc();
        EXPECT_EQ(f->txtData->Text(), QString::fromUtf8(c.testo)) << "the text is not touched";
    }
}

// A text that does not fit the mask raises error 380, keeps the previous date and raises no
// Change. Ten characters are not enough: 2024-03-05 has its separators in the wrong places, and
// ab/cd/efgh has letters where digits belong.
TEST_F(BoxData, TestoAssegnato) {
    f->txtData->SetText(QStringLiteral("05/03/2024"));
    EXPECT_EQ(f->log, QStringList{QStringLiteral("Change 05/03/2024")});
    f->log.clear();
    for (const char* t : {"2024-03-05", "", "5/3/2024", "05/03/2024 ", "ab/cd/efgh"}) {
        SCOPED_TRACE(t);
        try {
            f->txtData->SetText(QString::fromUtf8(t));
            // Reached when SetText did not throw. The failure is not fatal, so the remaining texts
            // are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), 380);
        }
        EXPECT_EQ(f->txtData->Text(), QStringLiteral("05/03/2024"));
    }
    EXPECT_TRUE(f->log.isEmpty());
    f->txtData->SetText(QStringLiteral("__/__/____"));
    EXPECT_EQ(f->txtData->Text(), QStringLiteral("__/__/____"));
}

TEST_F(BoxData, ValidateDataSullaScatolaVera) {
    // Starts as true so that the first check proves that ValidateData writes the flag even for a
    // valid date.
    bool cancel = true;
    // A two-digit year followed by place-holders fits the mask; the validation completes it, 24__
    // becoming 2024.
    f->txtData->SetText(QStringLiteral("05/03/24__"));
    mfc::ValidateData(f->txtData, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(f->txtData->Text(), QStringLiteral("05/03/2024"));
    f->txtData->SetText(QStringLiteral("__/__/____"));
    mfc::ValidateData(f->txtData, cancel);
    EXPECT_FALSE(cancel);
    // An impossible date sets cancel and shows one message, but the text stays as typed so that
    // the user can correct it.
    f->txtData->SetText(QStringLiteral("31/02/2024"));
    mfc::ValidateData(f->txtData, cancel);
    EXPECT_TRUE(cancel);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Data errata."));
    EXPECT_EQ(f->txtData->Text(), QStringLiteral("31/02/2024"));
}

TEST_F(BoxData, ColoriDelFuoco) {
    f->txtData->SetText(QStringLiteral("_5/__/2024"));
    f->txtAltro->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(mfc::BackColor(edit()), mfc::ColoreEditabile);
    f->txtData->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(mfc::BackColor(edit()), mfc::ColoreFocus);
    // Ten characters are the whole mask, so gaining the focus selects everything, place-holders
    // included.
    EXPECT_EQ(edit()->selectedText().size(), 10);
    f->txtAltro->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(mfc::BackColor(edit()), mfc::ColoreEditabile);
    EXPECT_EQ(f->txtData->Text(), QStringLiteral("_5/__/2024")) << "the place-holders survive the trimming";
    f->txtData->SetEnabled(false);
    f->txtData->setFocus();
    EXPECT_NE(QApplication::focusWidget(), edit());
}

TEST(TextBoxDateParti, LarghezzaDelPulsante) {
    TextBoxDate b;
    b.show();
    b.resize(100, 21);   // 1500 twips
    // At 15 twips to the pixel 600 twips are 40 pixels, which leaves 60 of the 100 to the line
    // edit.
    b.SetButtonWidth(600);
    EXPECT_EQ(b.txtData()->geometry(), QRect(0, 0, 60, 21));
    EXPECT_EQ(b.cmdCalendar()->geometry(), QRect(60, 0, 40, 21));
    EXPECT_EQ(b.Text(), QStringLiteral("__/__/____"));
    EXPECT_TRUE(b.KeyboardOpenCalendar());
    EXPECT_EQ(b.property("ravoKind").toString(), QStringLiteral("TextBoxDate"));
    b.SetEnabled(false);
    EXPECT_FALSE(b.txtData()->isEnabled());
    EXPECT_FALSE(b.cmdCalendar()->isEnabled());
    // A disabled box ignores the request even when it comes from code and not from the button.
    b.ApriCalendario();
    EXPECT_FALSE(b.calendarioAperto());
}

// KeyPressed takes key codes or one-letter texts and is true when the keys passed are down
// together: Escape with A holds, Escape with B does not. The keys go to an unrelated line edit, so
// the watch is not tied to the box.
TEST(TextBoxDateParti, TastiPremuti) {
    QLineEdit e;
    TextBoxDate b;   // starts the key watch
    e.show();
    e.activateWindow();   // no window manager on a bare X server does it
    ASSERT_TRUE(QTest::qWaitForWindowActive(&e));
    EXPECT_FALSE(TextBoxDate::KeyPressed(QVariant(int(vbkey::vbKeyEscape))));
    QTest::keyPress(&e, Qt::Key_Escape);
    QTest::keyPress(&e, Qt::Key_A);
    EXPECT_TRUE(TextBoxDate::KeyPressed(QVariant(int(vbkey::vbKeyEscape))));
    EXPECT_TRUE(TextBoxDate::KeyPressed(QVariant(int(vbkey::vbKeyEscape)), QVariant(QStringLiteral("A"))));
    EXPECT_FALSE(TextBoxDate::KeyPressed(QVariant(int(vbkey::vbKeyEscape)), QVariant(QStringLiteral("B"))));
    EXPECT_FALSE(TextBoxDate::KeyPressed(QVariant(QString())));
    QTest::keyRelease(&e, Qt::Key_Escape);
    QTest::keyRelease(&e, Qt::Key_A);
    EXPECT_FALSE(TextBoxDate::KeyPressed(QVariant(int(vbkey::vbKeyEscape))));
}

} // namespace

// A prefilled date entered with Tab or Shift+Tab is replaced by the date typed:
// digits only, or with its slashes, a whole or a partial date.
TEST_F(BoxData, DataDigitataDopoTabSostituisceQuellaProposta) {
    struct Caso {
        Qt::Key tasto;
        const char* digitato;
        const char* atteso;
    };
    // Typed slashes and typed digits alone must end in the same text, so the slash key may neither
    // shift nor overwrite a digit.
    const Caso casi[] = {
        {Qt::Key_Tab, "15032026", "15/03/2026"},
        {Qt::Key_Tab, "15/03/2026", "15/03/2026"},
        {Qt::Key_Backtab, "01122025", "01/12/2025"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato);
        f->txtData->SetText(QStringLiteral("20/05/2024"));
        // From the field before (Tab) or after (Shift+Tab) the date.
        f->txtAltro->setFocus();
        QApplication::processEvents();
        // The window's fields form a ring: Tab from the last one wraps round to the date, and
        // Shift+Tab steps back to it.
        if (c.tasto == Qt::Key_Backtab) QTest::keyClick(f->txtAltro, Qt::Key_Tab, Qt::ShiftModifier);
        else QTest::keyClick(f->txtAltro, Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), edit());
        QTest::keyClicks(edit(), QString::fromLatin1(c.digitato));
        EXPECT_EQ(f->txtData->Text(), QString::fromLatin1(c.atteso));
    }
}
