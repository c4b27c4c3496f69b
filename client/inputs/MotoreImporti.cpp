// The amount boxes' keystroke engine. Every step works on the line edit's own
// text, caret and selection, as the language's text box would, so that the
// caret rules stay those of a box that re-formats while the user types.
#include "MotoreImporti.h"
#include "fields/LunghezzaMassima.h"
#include "ControlloUtente.h"
#include "fields/modFormattazioneCampi.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QLineEdit>
#include <cmath>
#include <optional>

namespace ravo::client::MotoreImporti {

namespace mfc = ravo::client::modFormattazioneCampi;

namespace {

QString zeri(int n) { return QString(std::max(n, 0), QLatin1Char('0')); }

QString formatta(const QString& t, const QString& maschera) { return vb::Format(Variant(t), maschera); }

// Left(T, k) and Mid(T, k) of the language: k counts from 1, out of range gives "".
QString sinistra(const QString& t, int k) { return k <= 0 ? QString() : t.left(k); }
// A start past the end gives "", so cutting at the last character needs no check.
QString da(const QString& t, int k) { return k < 1 ? t : t.mid(k - 1); }
// Character k (from 1), or none.
QChar carattere(const QString& t, int k) { return k >= 1 && k <= t.size() ? t.at(k - 1) : QChar(); }

// A zeroed key tells the caller there is nothing left to insert. Keys the engine has carried out
// itself are zeroed too, but without the beep.
void rifiuta(int& k) {
    ravo::Beep();
    k = 0;
}

void evidenzia(QLineEdit* c) {
    mfc::ImpostaBackColor(c, mfc::ColoreFocus);
    if (!vb::Trim(Variant(c->text())).isEmpty()) {
        // The start goes first, because ImpostaSelLength extends from wherever the selection or
        // caret begins.
        ImpostaSelStart(c, 0);
        ImpostaSelLength(c, int(c->text().size()));
    }
}

// The readings of MyCcur and MyCdbl without their beep: nothing for a text beyond
// the type's range, which they read as 0 with a beep.
std::optional<Currency> leggiValuta(const Variant& Numero) {
    if (Numero.isNull() || Numero.isEmpty()) return Currency();
    if (Numero.isString() && Numero.toString().isEmpty()) return Currency();
    try {
        return vb::CCur(Numero);
    } catch (const RuntimeError&) {
    }
    // Second attempt, for text the strict conversion refuses. Only if this value does not fit
    // either does the caller get nothing.
    const double v = vb::Val(Numero);
    try {
        if (std::isfinite(v)) return Currency::fromDouble(v);
    } catch (const RuntimeError&) {
    }
    return std::nullopt;
}

std::optional<double> leggiReale(const Variant& Numero) {
    if (Numero.isNull() || Numero.isEmpty()) return 0.0;
    if (Numero.isString() && Numero.toString().isEmpty()) return 0.0;
    double v = 0;
    try {
        v = vb::CDbl(Numero);
    } catch (const RuntimeError&) {
        v = vb::Val(Numero);
    }
    if (std::isfinite(v)) return v;
    return std::nullopt;
}

// Handles one key for a field with n decimals. Apart from the minus, an accepted key is carried
// out here by rewriting text and caret, then zeroed so that the line edit does not apply it again.
// The branches test k in turn and each returns, so what reaches the end is refused.
void tastoReali(QLineEdit* c, int& k, int n) {
    // The point acts as the decimal comma. Thousands points come only from the masks.
    if (k == 46) k = 44;
    QString t = c->text();
    const int len = int(t.size());
    const int car = SelStart(c);
    const int sel = SelLength(c);

    // Full-field guard. No limit (0) means the field is never full.
    const int max = MaxLength(c);
    if (max > 0) {
        const int limite = n % 3 == 2 ? max - 1 : max;
        // Only the part before the comma is blocked. With "1.234,56", n = 2 and a maximum of 9,
        // the limit is 8 and carets 0 to 5 are refused; from 6 on, a digit goes into the decimals,
        // which the mask cuts back to n.
        if (len >= limite && sel == 0 && car < len - n && k != 8 && k != KeyCanc && k != 44) {
            rifiuta(k);
            return;
        }
    }

    if (k == 8) {
        if (car == 0) {
            if (sel == len) ImpostaTesto(c, formatta(QStringLiteral("0,") + zeri(n), MascheraModifica(n)));
        } else {
            int c0 = car;
            const int l0 = len;
            // Backspace just after the comma keeps the comma and removes the digit before it:
            // "12,34" with caret 3 becomes "1,34" with the caret at 1.
            if (carattere(t, car) == QLatin1Char(',')) {
                if (c0 > 1) {
                    t = sinistra(t, car - 2) + QLatin1Char(',') + da(t, car + 1);
                    c0 -= 1;
                }
            } else {
                t = sinistra(t, car - 1) + da(t, car + 1);
            }
            ImpostaTesto(c, formatta(t, MascheraModifica(n)));
            ImpostaSelStart(c, c0);
            // The change in length tells how far the caret moves. "1.234,56" with caret 5 becomes
            // "123,56": a digit and a separator went, so it steps back 2, to 3. "1,23" with caret
            // 4 becomes "1,20": the mask refilled the decimal, the length is equal, and the caret
            // steps back 1.
            const int l1 = int(c->text().size());
            const int ora = SelStart(c);
            if (l1 > l0) ImpostaSelStart(c, ora + 1);
            else if (l1 == l0 - 2) ImpostaSelStart(c, ora - 2);
            else if (l1 < l0) ImpostaSelStart(c, ora - 1);
            else ImpostaSelStart(c, c0 - 1);
            t = c->text();
            if (t.startsWith(QLatin1String("-."))) {
                ImpostaTesto(c, QLatin1Char('-') + da(t, 3));
                ImpostaSelStart(c, 1);
            } else if (t.startsWith(QLatin1Char('.'))) {
                const int p = SelStart(c);
                ImpostaTesto(c, t.mid(1));
                ImpostaSelStart(c, std::max(p - 1, 0));
            }
        }
        k = 0;
        return;
    }

    if (k == 44) {
        const int virgola = int(t.indexOf(QLatin1Char(',')));
        if (virgola >= 0) {
            // A second comma is not inserted; the key just jumps to the decimals, so "12,34" puts
            // the caret at 3.
            ImpostaSelStart(c, virgola + 1);
        } else {
            ImpostaTesto(c, t + QLatin1Char(',') + zeri(n));
            QString nuovo = formatta(c->text(), MascheraModifica(n));
            // A zero loses its sign in the mask: "-" then "," must still read "-,00".
            if (t.startsWith(QLatin1Char('-')) && !nuovo.startsWith(QLatin1Char('-'))) nuovo.prepend(QLatin1Char('-'));
            ImpostaTesto(c, nuovo);
            // The caret stays right after the comma of the re-formatted text.
            ImpostaSelStart(c, int(c->text().indexOf(QLatin1Char(','))) + 1);
        }
        k = 0;
        return;
    }

    if (k == KeyCanc) {
        int c0 = car;
        bool virgola = false;
        int dopo = 0;   // selected characters after a selected comma
        int punti = 0;  // unselected thousands separators
        // One pass records whether the selection holds the comma, how many selected characters
        // follow it, and how many separators survive, for the caret correction at the end.
        for (int i = 1; i <= len; ++i) {
            const QChar ch = t.at(i - 1);
            if (i >= car + 1 && i <= car + sel) {
                if (ch == QLatin1Char(',')) {
                    virgola = true;
                    dopo = car + sel - i;
                }
            } else if (ch == QLatin1Char('.')) {
                ++punti;
            }
        }
        if (sel == 0) {
            // Delete in front of the comma skips over it and removes the first decimal: "12,34"
            // with caret 2 becomes "12,4", which the mask completes to "12,40", with the caret at
            // 3.
            if (carattere(t, car + 1) == QLatin1Char(',')) {
                t = sinistra(t, car) + QLatin1Char(',') + da(t, car + 3);
                c0 += 1;
            } else {
                t = sinistra(t, car) + da(t, car + 2);
            }
        } else {
            // A selected comma is put back and the selected decimals become zeros, so the others
            // keep their place: in "123,45" deleting "3,4" gives "12,05".
            t = sinistra(t, car) + (virgola ? QStringLiteral(",") : QString()) + zeri(dopo) + da(t, car + sel + 1);
        }
        ImpostaTesto(c, t);
        ImpostaSelStart(c, c0);
        // Read back because ImpostaSelStart limits the position to the shortened text.
        c0 = SelStart(c);
        if (t.startsWith(QLatin1String("-."))) {
            t = QLatin1Char('-') + da(t, 3);
            c0 += 1;
        }
        if (t.startsWith(QLatin1Char('.'))) t = t.mid(1);
        if (t == QLatin1String(",")) t += zeri(n);
        ImpostaTesto(c, t);
        ImpostaSelStart(c, c0);
        ImpostaTesto(c, formatta(t, MascheraModifica(n)));
        // Separators lost in formatting pull the caret back. Deleting the 2 of "1.234,56" at caret
        // 2 gives "134,56": one separator fewer, so the caret goes to 1.
        punti -= int(c->text().count(QLatin1Char('.')));
        ImpostaSelStart(c, std::max(c0 - punti, 0));
        k = 0;
        return;
    }

    if (k >= 48 && k <= 57) {
        const QChar cifra{char16_t(k)};
        // An empty or fully selected field starts afresh: 5 gives "5,00" for two decimals, with
        // the caret before the comma so that typing continues the whole part.
        if (len == 0 || len == sel) {
            ImpostaTesto(c, formatta(QString(cifra), MascheraPrimaCifra(n)));
            ImpostaSelStart(c, 1);
            k = 0;
            return;
        }
        // Replacing a selection that spans the comma would join whole part and decimals into a
        // much larger number.
        for (int i = car + 1; i <= car + sel; ++i)
            if (carattere(t, i) == QLatin1Char(',')) {
                rifiuta(k);
                return;
            }
        if (car - n >= 1 && carattere(t, car - n) == QLatin1Char(',')) {
            rifiuta(k);   // after the last decimal
            return;
        }
        const int c0 = car;
        // After a lone minus the mask adds comma and decimals at once: 5 gives "-5,00" with the
        // caret at 2. The length correction below would read that growth as a separator and push
        // the caret past the comma.
        const bool soloMeno = t == QLatin1String("-");
        t = sinistra(t, car) + cifra + da(t, car + sel + 1);
        const int l1 = int(t.size());
        ImpostaTesto(c, formatta(t, MascheraVisualizza(n)));
        ImpostaSelStart(c, c0 + 1);
        if (!soloMeno) {
            const int l2 = int(c->text().size());
            const int ora = SelStart(c);
            // Typing 4 at caret 3 of "123,45" gives "1.234,45": one character longer than the
            // unformatted text, so the caret goes from 4 to 5. Among the decimals a shorter text
            // only means a digit was cut off, so the caret stays.
            if (ora < l2 - n) {
                if (l2 > l1) ImpostaSelStart(c, ora + 1);
                else if (l2 < l1) ImpostaSelStart(c, ora - 1);
            }
        }
        k = 0;
        return;
    }

    if (k == 45) {
        // A minus is accepted once, at the very start, and its code is left in k.
        if (t.startsWith(QLatin1Char('-')) || car != 0) rifiuta(k);
        return;   // the line edit puts the minus at the start
    }

    rifiuta(k);
}

} // namespace

// Masks use the point for decimals and the comma for groups, while the resulting text has them the
// other way round. With # alone a zero whole part disappears, so deleting can leave ",34"; the
// display mask's final 0 makes that "0,34".
QString MascheraModifica(int n) { return QStringLiteral("###,###,###,###,###.") + zeri(n); }
QString MascheraVisualizza(int n) { return QStringLiteral("###,###,###,###,##0.") + zeri(n); }
QString MascheraPrimaCifra(int n) { return QStringLiteral("0.") + zeri(n); }
QString MascheraIntera() { return QStringLiteral("##,###,###,##0"); }

// With a selection the cursor may stand at either end, depending on the direction it was made in,
// so the left edge is taken instead.
int SelStart(const QLineEdit* c) { return c->hasSelectedText() ? c->selectionStart() : c->cursorPosition(); }

int SelLength(const QLineEdit* c) { return int(c->selectedText().size()); }

void ImpostaSelStart(QLineEdit* c, int v) {
    if (v < 0) ValoreNonValido();
    // Moving the cursor also drops the selection. Positions past the end stop at the end.
    c->setCursorPosition(std::min(v, int(c->text().size())));
}

void ImpostaSelLength(QLineEdit* c, int v) {
    if (v < 0) ValoreNonValido();
    const int inizio = SelStart(c);
    const int n = std::min(v, int(c->text().size()) - inizio);
    if (n > 0) c->setSelection(inizio, n);
    else c->setCursorPosition(inizio);
}

int MaxLength(const QLineEdit* c) { return client::MaxLength(c); }

// setText sends the cursor to the end, so the old position is restored, or the new end if the text
// got shorter. Equal text returns early and keeps the selection as well.
void ImpostaTesto(QLineEdit* c, const QString& t) {
    if (c->text() == t) return;
    const int p = SelStart(c);
    c->setText(t);
    c->setCursorPosition(std::min(p, int(t.size())));
}

void GotFocus_Reali(QLineEdit* Controllo) { evidenzia(Controllo); }

// As a key code 46 is Delete, but as a character it is the point, which tastoReali turns into a
// comma. KeyCanc keeps the two apart on the shared path.
void KeyDown_Reali(QLineEdit* Controllo, int& KeyCode, int Decimali) {
    if (KeyCode != 46) return;
    KeyCode = 0;   // the line edit must not delete by itself
    int k = KeyCanc;
    KeyPress_Reali(Controllo, k, Decimali);
}

void KeyPress_Reali(QLineEdit* Controllo, int& KeyAscii, int Decimali) {
    try {
        tastoReali(Controllo, KeyAscii, Decimali);
    } catch (const RuntimeError&) {
        // Refused, never let through: no stray character may land in an amount.
        rifiuta(KeyAscii);
    }
}

void LostFocus_Reali(QLineEdit* Controllo, int Decimali, bool conDouble) {
    // A blank field reads as 0 and a value out of range becomes 0 with a beep, so leaving the
    // field shows "0,00" for two decimals in both cases.
    const Variant valore = conDouble ? Variant(MyCdbl(Variant(Controllo->text())))
                                     : Variant(MyCcur(Variant(Controllo->text())));
    ImpostaTesto(Controllo, vb::Format(valore, MascheraVisualizza(Decimali)));
    mfc::ImpostaBackColor(Controllo, mfc::ColoreEditabile);
    if (vb::Trim(Variant(Controllo->text())).isEmpty()) ImpostaTesto(Controllo, QStringLiteral("0,") + zeri(Decimali));
}

Currency MyCcur(const Variant& Numero) {
    if (const std::optional<Currency> v = leggiValuta(Numero)) return *v;
    ravo::Beep();
    return Currency();
}

double MyCdbl(const Variant& Numero) {
    if (const std::optional<double> v = leggiReale(Numero)) return *v;
    ravo::Beep();
    return 0;
}

// Compares amounts rather than spelling, and without beeping: "5" equals "5,00", and blank equals
// "0,00". A text out of range matches only an identical text.
bool StessoValore(const QString& prima, const QString& dopo, bool conDouble) {
    if (prima == dopo) return true;
    if (conDouble) {
        const std::optional<double> a = leggiReale(Variant(prima)), b = leggiReale(Variant(dopo));
        return a && b && *a == *b;
    }
    const std::optional<Currency> a = leggiValuta(Variant(prima)), b = leggiValuta(Variant(dopo));
    return a && b && *a == *b;
}

void Change_Valuta(QLineEdit* Controllo) {
    QString t = Controllo->text();
    if (t.startsWith(QLatin1Char('.'))) t = t.mid(1);
    const int c0 = SelStart(Controllo);
    const int l0 = int(Controllo->text().size());
    const QString nuovo = formatta(t, MascheraIntera());
    // Text already in its final form stops here, which also ends the round if setting the text
    // triggers this routine again.
    if (nuovo == Controllo->text()) return;
    ImpostaTesto(Controllo, nuovo);
    const int l1 = int(nuovo.size());
    // The caret follows the change in length by one place: "1234" with caret 4 becomes "1.234"
    // with caret 5.
    const int car = l1 > l0 ? c0 + 1 : (l1 < l0 ? c0 - 1 : c0);
    ImpostaSelStart(Controllo, std::max(car, 0));
}

void GotFocus_Valuta(QLineEdit* Controllo) { evidenzia(Controllo); }

// Accepted keys are left to the line edit, and Change_Valuta regroups the result. Comma and point
// are refused because these amounts are whole numbers.
void KeyPress_Valuta(QLineEdit* Controllo, int& KeyAscii) {
    if (KeyAscii == 8 || (KeyAscii >= 48 && KeyAscii <= 57)) return;
    if (KeyAscii == 45 && !Controllo->text().startsWith(QLatin1Char('-')) && SelStart(Controllo) == 0) return;
    rifiuta(KeyAscii);
}

void LostFocus_Valuta(QLineEdit* Controllo) {
    mfc::ImpostaBackColor(Controllo, mfc::ColoreEditabile);
    if (vb::Trim(Variant(Controllo->text())).isEmpty()) ImpostaTesto(Controllo, QStringLiteral("0"));
}

} // namespace ravo::client::MotoreImporti
