/*
 * Builds a date field from a masked line edit, a button and a month calendar that drops down. Keys
 * reach a callback registered in the constructor, which raises Change ahead of the edit and opens
 * the calendar on F4. The calendar reports back through another callback once it is hidden, and
 * that callback writes the chosen date and returns the focus. Separately, one filter on the whole
 * application records which keys are held, and KeyPressed answers from that record.
 */
#include "TextBoxDate.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/FormEvents.h"
#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QPainter>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace ravo::client {

namespace {

const QString kVuota = QStringLiteral("__/__/____");

// Keys held down, as the program saw them go down and up.
class TastiPremuti : public QObject {
public:
    // Made on the first call and then shared by all boxes. It hangs itself on qApp, so the
    // application object must exist by then.
    static TastiPremuti& istanza() {
        static auto* t = [] {
            auto* x = new TastiPremuti;
            x->setParent(qApp);
            qApp->installEventFilter(x);
            return x;
        }();
        return *t;
    }
    bool premuto(int code) const { return m_giu.contains(code); }

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease) {
            // A key seen again on its way up to the window changes nothing.
            auto* k = static_cast<QKeyEvent*>(e);
            // A key without a code gives 0 and is not recorded.
            const int code = KeyCodeOf(k);
            if (code && e->type() == QEvent::KeyPress) m_giu.insert(code);
            else if (code && !k->isAutoRepeat()) m_giu.remove(code);
        } else if (e->type() == QEvent::ApplicationDeactivate) {
            // Keys released while another application is active are not seen here and would
            // otherwise stay recorded as held.
            m_giu.clear();
        }
        return QObject::eventFilter(o, e);
    }

private:
    QSet<int> m_giu;
};

// Needs a complete, real date: "_5/__/2024" and "31/02/2024" both fail. On failure d receives an
// invalid date, so the caller must replace it.
bool dataValida(const QString& t, QDate* d = nullptr) {
    const QDate x = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
    if (d) *d = x;
    return x.isValid();
}

// Checks the shape only, not the calendar: "99/99/9999" and "_5/__/2024" pass, "5/1/2024" fails on
// its length. The test against 128 shuts out digits of other scripts, which isDigit accepts.
bool adattoAlloSchema(const QString& t) {
    if (t.size() != 10) return false;
    for (int i = 0; i < 10; ++i) {
        const QChar c = t.at(i);
        if (i == 2 || i == 5) {
            if (c != QLatin1Char('/')) return false;
        } else if (!(c.isDigit() && c.unicode() < 128) && c != QLatin1Char('_')) {
            return false;
        }
    }
    return true;
}

// The calendar picture: a small page with a red band and a grid of days.
QIcon iconaCalendario() {
    QPixmap p(14, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setPen(QColor(90, 90, 90));
    g.setBrush(Qt::white);
    g.drawRect(0, 2, 13, 13);
    g.fillRect(1, 3, 12, 3, QColor(200, 40, 40));
    g.setPen(QColor(120, 120, 120));
    // Draws two rows of four dots: y takes 8 and 11, x takes 2, 5, 8 and 11.
    for (int y = 8; y <= 13; y += 3)
        for (int x = 2; x <= 11; x += 3) g.drawPoint(x, y);
    g.end();
    return QIcon(p);
}

} // namespace

// The drop-down month calendar. It tells an Escape close from any other dismissal.
class CalendarioTendina : public QWidget {
public:
    // Picking a day only closes the pop-up. The date is read in hideEvent, so a pick and a click
    // outside take the same path, and Escape alone is told apart.
    CalendarioTendina(TextBoxDate* box, std::function<void(bool, QDate)> esito)
        : QWidget(box, Qt::Popup), chiuso(std::move(esito)) {
        auto* l = new QVBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        cal = new QCalendarWidget(this);
        cal->setObjectName(QStringLiteral("dpCalendar"));
        cal->setGridVisible(true);
        cal->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
        cal->setFirstDayOfWeek(Qt::Monday);
        l->addWidget(cal);
        connect(cal, &QCalendarWidget::clicked, this, [this] { close(); });
        connect(cal, &QCalendarWidget::activated, this, [this] { close(); });
        // The key goes to whichever inner widget of the calendar has the focus, so each one is
        // watched for Escape.
        for (QWidget* w : cal->findChildren<QWidget*>()) w->installEventFilter(this);
        cal->installEventFilter(this);
    }
    void apri(const QDate& d, const QPoint& dove) {
        // The same pop-up serves every opening; a flag left from an earlier Escape would discard
        // the next choice.
        m_esc = false;
        cal->setSelectedDate(d);
        adjustSize();
        move(dove);
        show();
        cal->setFocus(Qt::PopupFocusReason);
    }
    QCalendarWidget* cal;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            m_esc = true;
            close();
            return true;
        }
        return QWidget::eventFilter(o, e);
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape) {
            m_esc = true;
            close();
            return;
        }
        QWidget::keyPressEvent(e);
    }
    void hideEvent(QHideEvent* e) override {
        QWidget::hideEvent(e);
        // After the pop-up has fully gone, so that the focus can go back to the box.
        const bool esc = m_esc;
        // Flag and date are copied now, so reopening before the timer fires cannot alter this
        // result. The timer belongs to the pop-up and dies with it, and chiuso is tested only when
        // it fires because the box's destructor may have cleared it.
        const QDate d = cal->selectedDate();
        QTimer::singleShot(0, this, [this, esc, d] {
            if (chiuso) chiuso(esc, d);
        });
    }

public:
    std::function<void(bool, QDate)> chiuso;

private:
    bool m_esc = false;
};

TextBoxDate::TextBoxDate(QWidget* parent) : CampoComposto(parent) {
    setProperty("ravoKind", QStringLiteral("TextBoxDate"));
    // Starts the key record with the first box; started only by KeyPressed, it would miss a key
    // already down.
    TastiPremuti::istanza();
    m_pulsante = new QToolButton(this);
    m_pulsante->setObjectName(QStringLiteral("cmdCalendar"));
    m_pulsante->setIcon(iconaCalendario());
    m_pulsante->setFocusPolicy(Qt::NoFocus);
    auto* txt = new CampoTesto(this);
    txt->setObjectName(QStringLiteral("txtData"));
    // Optional digits: a place-holder may stand anywhere, as in "_5/__/2024".
    txt->setInputMask(QStringLiteral("00/00/0000;_"));
    txt->entrato = [txt] { modRavoClient::EvidenziaCampo(txt); };
    txt->uscito = [txt] { modRavoClient::RipristinaCampo(txt); };
    impostaLineEdit(txt);
    // The settings every placed box stores.
    QFont f = txt->font();
    f.setPointSize(9);
    f.setBold(true);
    txt->setFont(f);
    SetFontName(QStringLiteral("Calibri"));
    SetBackColor(0xFFFFFF);
    resize(modRavoClient::TwipInPixel(1335), txt->sizeHint().height());
    connect(m_pulsante, &QToolButton::clicked, this, [this] { ApriCalendario(); });

    // Change follows the key, not its effect: Backspace in an empty box raises it too. Modifiers
    // must match exactly, so Ctrl+Shift+V does not count as a paste. The code is left unaltered,
    // which lets the key travel on.
    FormEvents::setKeyEngine(this, {[this](int& code, int shift) {
                                        // Change before the key alters the text.
                                        const bool cambia = (code >= 48 && code <= 57) || code == vbkey::vbKeyBack ||
                                                            code == vbkey::vbKeyDelete ||
                                                            (code == vbkey::vbKeyInsert && shift == vbkey::vbShiftMask) ||
                                                            ((code == 'V' || code == 'X') && shift == vbkey::vbCtrlMask);
                                        if (cambia) Q_EMIT Change();
                                        if (code == vbkey::vbKeyF4 && shift == 0 && m_tastieraApre) ApriCalendario();
                                    },
                                    nullptr});
    // A widget not yet shown gets its resize event later, so the parts are placed here at once.
    disponi();
}

TextBoxDate::~TextBoxDate() {
    // A calendar still open closes with the box: nothing to write back then.
    if (m_tendina) m_tendina->chiuso = nullptr;
}

// With a mask, text() drops the blanks and an empty box would read "//"; displayText() keeps the
// place-holders.
QString TextBoxDate::Text() const { return txtData()->displayText(); }

void TextBoxDate::SetText(const QString& t) {
    if (!adattoAlloSchema(t)) ValoreNonValido();
    txtData()->setText(t);
    // Raised by hand because testoCambiato is empty here, and raised even when the new text equals
    // the old.
    Q_EMIT Change();
}

void TextBoxDate::SetButtonWidth(double twips) {
    if (twips < 0) ValoreNonValido();
    m_buttonWidth = twips;
    disponi();
}

void TextBoxDate::disponi() {
    // The button never exceeds the box, which keeps the edit's width from going negative: a
    // 25-pixel button in a 20-pixel box becomes 20 and leaves the edit 0.
    const int larghezza = std::min(modRavoClient::TwipInPixel(int(std::lround(m_buttonWidth))), width());
    m_pulsante->setGeometry(width() - larghezza, 0, larghezza, height());
    txtData()->setGeometry(0, 0, width() - larghezza, height());
}

void TextBoxDate::resizeEvent(QResizeEvent* e) {
    CampoComposto::resizeEvent(e);
    disponi();
    // Comes after the layout, so a handler finds the parts already in place.
    Q_EMIT Resize();
}

bool TextBoxDate::KeyPressed(const QVariant& vKey1, const QVariant& vKey2) {
    // A text gives the code of its first character, a number is the code itself: "5" means 53,
    // while 5 means key code 5. Letters are not converted to upper case.
    auto codice = [](const QVariant& v, int& out) {
        if (v.typeId() == QMetaType::QString) {
            const QString s = v.toString();
            if (s.isEmpty()) return false;
            out = s.at(0).unicode();
            return true;
        }
        bool ok = false;
        out = v.toInt(&ok);
        return ok;
    };
    int k1 = 0, k2 = 0;
    if (!codice(vKey1, k1)) return false;
    const TastiPremuti& t = TastiPremuti::istanza();
    if (!t.premuto(k1)) return false;
    // An invalid QVariant means no second key was asked for. One that is given but yields no code,
    // such as an empty text, makes the answer False even while the first key is held.
    if (!vKey2.isValid()) return true;
    if (!codice(vKey2, k2)) return false;
    return t.premuto(k2);
}

void TextBoxDate::ApriCalendario() {
    if (!isEnabled()) return;
    // Created at the first opening as a child of the box and kept for later ones; until then
    // calendario() returns nullptr.
    if (!m_tendina)
        m_tendina = new CalendarioTendina(this, [this](bool esc, QDate d) { chiusoCalendario(esc, d); });
    QDate d;
    if (!dataValida(Text(), &d)) d = QDate::currentDate();
    m_tendina->apri(d, mapToGlobal(QPoint(0, height())));
}

bool TextBoxDate::calendarioAperto() const { return m_tendina && m_tendina->isVisible(); }

QCalendarWidget* TextBoxDate::calendario() const { return m_tendina ? m_tendina->cal : nullptr; }

void TextBoxDate::chiusoCalendario(bool conEsc, QDate data) {
    // Any close but Escape writes the selected day, even if nothing was picked: an empty box
    // opened and dismissed by a click outside receives today's date. SetText also raises Change.
    if (!conEsc) SetText(data.toString(QStringLiteral("dd/MM/yyyy")));
    // Some platforms leave the window inactive behind a closed pop-up.
    if (QApplication::activeWindow() != window()) window()->activateWindow();
    txtData()->setFocus(Qt::OtherFocusReason);
    modRavoClient::EvidenziaCampo(txtData());
}

} // namespace ravo::client
