// modFormattazioneCampi: key filters and text tests, Enter and Esc of a window,
// the date check and the two-decimal percentage editor.
#include "modFormattazioneCampi.h"
#include "modFormattazioneCampi_Interno.h"
#include "FormEvents.h"
#include "LunghezzaMassima.h"
#include "common/modComuniRavo.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QPointer>
#include <algorithm>
#include <exception>

namespace ravo::client::modFormattazioneCampi {

using interno::trimBlank;
using interno::impostaSeDiverso;

namespace mcr = ravo::client::modComuniRavo;

// ======== Key filters and text tests ========

void KeyPressSoloCifre(QWidget*, int& KeyAscii) {
    // Code 8 is Backspace and must pass, or the field could not be corrected. Setting KeyAscii to
    // 0 is how these filters drop a key.
    if (KeyAscii == 8) return;
    if (KeyAscii < 48 || KeyAscii > 57) { ravo::Beep(); KeyAscii = 0; }
}

void KeyPressSoloLettere(QWidget*, int& KeyAscii) {
    if (KeyAscii == 8) return;
    // The accepted ranges are 65 to 90 (A to Z) and 97 to 122 (a to z); the gap from 91 to 96
    // holds punctuation, and accented letters lie above 122, so they are refused.
    if (KeyAscii < 65 || (KeyAscii >= 91 && KeyAscii <= 96) || KeyAscii > 122) { ravo::Beep(); KeyAscii = 0; }
}

void KeyPressAlfanumerico(QWidget*, int& KeyAscii) {
    if (KeyAscii == 8) return;
    if ((KeyAscii >= 65 && KeyAscii <= 90) || (KeyAscii >= 97 && KeyAscii <= 122)) return;
    if (KeyAscii < 48 || KeyAscii > 57) { ravo::Beep(); KeyAscii = 0; }
}

// Empty text gives false, since no character breaks the rule; callers that need a value must test
// for that separately.
bool ContieneNonCifre(const QString& testo) {
    for (QChar ch : testo)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return true;
    return false;
}

// Looks at the characters only, not at their arrangement: "1,,2" gives false here although it is
// no number.
bool ContieneNonNumerici(const QString& testo) {
    for (QChar ch : testo)
        if ((ch < QLatin1Char('0') || ch > QLatin1Char('9')) && ch != QLatin1Char(',') && ch != QLatin1Char('.'))
            return true;
    return false;
}

bool CampoValorizzato(const Variant& valore) {
    // Null is settled before the value is trimmed; a value of spaces alone also counts as not
    // filled in.
    if (valore.isNull()) return false;
    return !vb::Trim(valore).isEmpty();
}

// ======== Enter and Esc ========

void ScaricaForm(QWidget* form) {
    if (!form) return;
    // A form inside an MDI area is the inner widget of a QMdiSubWindow, so the close request goes
    // to that frame.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) sub->close();
    else form->close();
}

namespace {

// Finds only methods known to Qt's meta-object, such as slots and Q_INVOKABLE ones; a plain member
// function counts as absent.
bool haComando(QObject* form, const char* firma) {
    return form->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(firma).constData()) >= 0;
}

// Runs the window's command by name; false when it has none or it failed.
bool eseguiComando(QWidget* form, const QString& comando) {
    const QByteArray nome = comando.toLatin1();
    if (!haComando(form, (nome + "()").constData())) return false;
    try {
        // The direct connection runs the command before this returns, so its exceptions land in
        // the catch below. The result says that the call was made, not what the command achieved.
        return QMetaObject::invokeMethod(form, nome.constData(), Qt::DirectConnection);
    } catch (const std::exception&) {
        return false;
    }
}

void tastiForm(QWidget* form, int& KeyAscii, bool condizioneInvio, const QString& comando) {
    if (!form) return;
    if (KeyAscii == 13 && condizioneInvio) {
        // The field being edited is validated before the command, since Enter does not move the
        // focus out of it. A refusal stops here and leaves KeyAscii at 13.
        if (FormEvents* fe = FormEvents::of(form); fe && !fe->ValidateActiveControl()) return;
        // The command may close and destroy the window, so the form is tracked through a QPointer
        // and not used again once it is gone.
        QPointer<QWidget> guard(form);
        if (!eseguiComando(form, comando)) return;
        // The key is consumed only after the command ran; when it is missing or threw, Enter stays
        // with the caller.
        KeyAscii = 0;
        if (!guard) return;
    }
    if (KeyAscii == 27) {
        ScaricaForm(form);
        KeyAscii = 0;
    }
}

} // namespace

void KeyPressFormNuovo(QWidget* form, QWidget* campoChiave, int& KeyAscii, bool EnterOk) {
    // With EnterOk the key field plays no part. Otherwise Enter runs "Nuovo" only while the key
    // field is disabled, as modoDati leaves it; with the key still enabled Enter passes through,
    // and Esc closes the window in either case.
    if (EnterOk) tastiForm(form, KeyAscii, true, QStringLiteral("Ok"));
    else tastiForm(form, KeyAscii, campoChiave && !campoChiave->isEnabled(), QStringLiteral("Nuovo"));
}
// These variants run their command on Enter unconditionally; the window must expose an invokable
// method of that name without arguments.
void KeyPressFormElabora(QWidget* form, int& k) { tastiForm(form, k, true, QStringLiteral("Elabora")); }
void KeyPressFormRitorno(QWidget* form, int& k) { tastiForm(form, k, true, QStringLiteral("Ritorno")); }
void KeyPressFormSalva(QWidget* form, int& k) { tastiForm(form, k, true, QStringLiteral("Salva")); }
void KeyPressFormStampa(QWidget* form, int& k) { tastiForm(form, k, true, QStringLiteral("Stampa")); }
void KeyPressFormOk(QWidget* form, int& k) { tastiForm(form, k, true, QStringLiteral("Ok")); }
void KeyPressFormModifica(QWidget* form, int& k) { tastiForm(form, k, true, QStringLiteral("Modifica")); }

void KeyPress_Form(QWidget* formAttiva, QWidget* CampoChiave, int& KeyAscii, bool FormOkCancel) {
    QString comando;
    // Here the command travels as text to the window's single Esegui_Comando_Form method, so the
    // spelling "OK" matters and differs from the "Ok" method used above.
    if (FormOkCancel) comando = QStringLiteral("OK");
    else if (CampoChiave && !CampoChiave->isEnabled()) comando = QStringLiteral("Nuovo");
    if (!comando.isEmpty() && KeyAscii == 13) {
        QPointer<QWidget> guard(formAttiva);
        QMetaObject::invokeMethod(formAttiva, "Esegui_Comando_Form", Qt::DirectConnection, Q_ARG(QString, comando));
        // Enter is consumed whatever the call returned, and before the guard test, so this holds
        // even if the window was destroyed.
        KeyAscii = 0;
        if (!guard) return;
    }
    if (KeyAscii == 27) {
        ScaricaForm(formAttiva);
        KeyAscii = 0;
    }
}

// ======== Date check ========

void ValidateData(QWidget* box, bool& Cancel) {
    Cancel = false;
    const QString vuota = QStringLiteral("__/__/____");
    QString t = Testo(box);
    // The untouched mask means no date was entered, which is accepted.
    if (t == vuota) return;
    mcr::CompletaData(t);
    impostaSeDiverso(box, t);
    // The text is read back from the box, so the check applies to what the control really holds;
    // an underscore left in it marks an unfilled position.
    const QString letto = Testo(box);
    if (!letto.contains(QLatin1Char('_')) && vb::IsDate(Variant(letto))) return;
    Cancel = true;
    ravo::Beep();
    ravo::MsgBox(QStringLiteral("Data errata."), vbOKOnly + vbExclamation, QStringLiteral("Ravo 7"));
    ImpostaFocus(box);
}

// ======== Percentage editor ========

namespace {

// The text read as a number with "," decimal and "." thousands, in hundredths
// rounded half away from zero; false when it does not read as a number.
bool leggiCentesimi(const QString& testo, qint64& centesimi) {
    QString t = testo.trimmed();
    bool negativo = false;
    if (t.startsWith(QLatin1Char('-'))) { negativo = true; t = t.mid(1); }
    // A leading thousands separator is no number: the editor drops it itself, with
    // the digit deleted in front of it.
    if (t.startsWith(QLatin1Char('.'))) return false;
    // Thousands points are dropped wherever they stand, so "1.23,56", left by deleting a digit,
    // still reads as 123,56.
    t.remove(QLatin1Char('.'));
    if (t.count(QLatin1Char(',')) > 1) return false;
    const QString intero = t.section(QLatin1Char(','), 0, 0);
    const QString decimali = t.contains(QLatin1Char(',')) ? t.section(QLatin1Char(','), 1) : QString();
    // "", "-" and "," hold no digit and are refused, while ",5" reads as 50 hundredths.
    if (intero.isEmpty() && decimali.isEmpty()) return false;
    for (QChar c : intero + decimali)
        if (!c.isDigit() || c.unicode() > 127) return false;
    // Fifteen digits times 100 stay well inside a qint64, so the multiplication below cannot
    // overflow.
    if (intero.size() > 15) return false;
    qint64 v = intero.isEmpty() ? 0 : intero.toLongLong();
    v *= 100;
    // Padding guarantees three digits: two are kept and the third rounds. "1.234,565" gives 123400
    // + 56, then 1 more for the 5, so 123457.
    const QString d = (decimali + QStringLiteral("000")).left(3);
    v += d.left(2).toInt();
    if (d.at(2) >= QLatin1Char('5')) v += 1;
    // The sign goes on after rounding, which makes it symmetric: "-1,005" becomes -101. A negative
    // zero loses its sign.
    centesimi = negativo ? -v : v;
    return true;
}

// The four patterns: "###,###,###.00" (0), "###,###,##0.00" (1), "0.00" (2), "#0.00" (3).
QString formatta(const QString& testo, int schema) {
    qint64 c = 0;
    // Text that is no number comes back unchanged, so callers can format half-typed input without
    // losing it.
    if (!leggiCentesimi(testo, c)) return testo;
    const bool neg = c < 0;
    const qint64 a = neg ? -c : c;
    // A zero integer part is left empty; pattern 0 then shows ",50" where the others show "0,50".
    QString intero = a / 100 == 0 ? QString() : QString::number(a / 100);
    if (schema == 0 || schema == 1) {
        // Works from the right so earlier insertions do not shift later ones: "1234567" becomes
        // "1234.567", then "1.234.567".
        for (int i = int(intero.size()) - 3; i > 0; i -= 3) intero.insert(i, QLatin1Char('.'));
    }
    if (intero.isEmpty() && schema != 0) intero = QStringLiteral("0");
    const QString dec = QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
    return (neg ? QStringLiteral("-") : QString()) + intero + QLatin1Char(',') + dec;
}

// A working copy of the field, with positions counted from 0; tastoDecimale changes this and
// KeyPressDecimale writes it back to the control.
struct Campo {
    QString text;
    int selStart = 0;
    int selLength = 0;
    int maxLength = 0;   // 0: no maximum
};

struct Errore {};

void richiedi(bool ok) {
    if (!ok) throw Errore{};
}

// The editor on the field's state; returns the key code left for the field.
int tastoDecimale(Campo& f, int k, bool& bip) {
    // The point key acts as the decimal comma. This is why Delete, whose key code is also 46,
    // arrives as 257.
    if (k == 46) k = 44;
    const int len = int(f.text.size());
    // A field without a maximum length is never full: counting 0 as reached, as
    // the old editor did, would refuse every digit typed in its integer part.
    const bool pieno = f.maxLength > 0 && len >= f.maxLength;
    // A full field still takes digits from the last two places on, because formatting cuts back to
    // two decimals and the length does not grow.
    if (k != 44 && k != 8 && k != 257 && f.selLength == 0 && f.selStart < len - 2 && pieno) {
        bip = true;
        return 0;
    }
    try {
        if (k == 8) {
            if (f.selStart == 0) {
                // With everything selected, Backspace resets the field to ",00"; with the caret at
                // the start and less selected there is nothing to delete.
                if (f.selLength == len) { f.text = formatta(QStringLiteral("0"), 0); f.selLength = 0; }
                return 0;
            }
            int p = f.selStart;
            const int n = len;
            const QChar c = f.text.at(p - 1);
            if (c == QLatin1Char(',')) {
                // The comma is never deleted; the digit before it goes instead. "12,34" with the
                // caret after the comma becomes "1,34" with the caret after the 1.
                if (p > 1) { f.text.remove(p - 2, 1); p -= 1; }
            } else {
                f.text.remove(p - 1, 1);
            }
            f.text = formatta(f.text, 0);
            const int m = int(f.text.size());
            // The caret follows the formatting. Deleting the 4 of "1.234,56" gives "123,56", two
            // characters shorter because the point went too, so the caret moves from 5 to 3.
            int caret = m > n ? p + 1 : (m == n - 2 ? p - 2 : p - 1);
            // Backspace after the first 1 of "101,00" leaves "01,00", formatted as "1,00"; two
            // characters are lost and the caret would be -1, so the catch below takes over.
            richiedi(caret >= 0);
            // Deleting the 1 of "-1.234,50" leaves "-.234,50", which formatta returns as it is;
            // the stray point is removed here.
            if (f.text.startsWith(QLatin1String("-."))) { f.text = QStringLiteral("-") + f.text.mid(2); caret = 1; }
            else if (f.text.startsWith(QLatin1Char('.'))) f.text = f.text.mid(1);
            f.selStart = std::min(caret, int(f.text.size()));
            f.selLength = 0;
            return 0;
        }
        if (k == 44) {
            const int virgola = int(f.text.indexOf(QLatin1Char(',')));
            // An existing comma is only stepped over, so a second one cannot be typed.
            if (virgola >= 0) {
                f.selStart = virgola + 1;
            } else {
                f.text = formatta(f.text + QStringLiteral(",00"), 0);
                f.selStart = std::max(0, int(f.text.indexOf(QLatin1Char(','))));
            }
            f.selLength = 0;
            return 0;
        }
        if (k == 257) {
            int p = f.selStart;
            bool virgolaSelezionata = false;
            int dopoVirgola = 0, punti = 0;
            // Counts the decimals selected after a selected comma, to be refilled with zeros, and
            // the points outside the selection, to correct the caret later.
            for (int i = 0; i < len; ++i) {
                const bool dentro = i >= p && i < p + f.selLength;
                if (dentro) {
                    if (f.text.at(i) == QLatin1Char(',')) virgolaSelezionata = true;
                    else if (virgolaSelezionata) ++dopoVirgola;
                } else if (f.text.at(i) == QLatin1Char('.')) {
                    ++punti;
                }
            }
            if (f.selLength == 0) {
                // Delete in front of the comma keeps it and removes the first decimal: "12,34"
                // becomes "12,40" with the caret after the comma.
                if (p < len && f.text.at(p) == QLatin1Char(',')) {
                    if (p + 1 < len) f.text.remove(p + 1, 1);
                    p += 1;
                } else if (p < len) {
                    f.text.remove(p, 1);
                }
            } else {
                // A selected comma is put back with a zero for each selected decimal: removing
                // ",3" from "12,34" gives "12,04".
                f.text.replace(p, f.selLength,
                               virgolaSelezionata ? QStringLiteral(",") + QString(dopoVirgola, QLatin1Char('0')) : QString());
            }
            p = std::min(p, int(f.text.size()));
            if (f.text.startsWith(QLatin1String("-."))) { f.text = QStringLiteral("-") + f.text.mid(2); p += 1; }
            else if (f.text.startsWith(QLatin1Char('.'))) f.text = f.text.mid(1);
            else if (f.text == QLatin1String(",")) f.text = QStringLiteral(",00");
            p = std::min(p, int(f.text.size()));
            f.text = formatta(f.text, 0);
            // What remains is the number of points the formatting dropped, and the caret moves
            // left by as many: in "1.234,56", deleting the 4 gives "123,56" and moves it from 4 to
            // 3. The clamp covers a caret already at the start.
            punti -= int(f.text.count(QLatin1Char('.')));
            f.selStart = std::clamp(p - punti, 0, int(f.text.size()));
            f.selLength = 0;
            return 0;
        }
        if (k >= 48 && k <= 57) {
            const QString cifra = QString(QChar(char16_t(k)));
            if (len == 0 || f.selLength == len) {
                // The first digit starts a new number: 7 gives "7,00" with the caret before the
                // comma, ready for more integer digits.
                f.text = formatta(cifra, 2);
                f.selStart = 1;
                f.selLength = 0;
                return 0;
            }
            // A digit may not replace a selection that contains the comma, unless the whole text
            // is selected, a case handled above.
            if (f.text.mid(f.selStart, f.selLength).contains(QLatin1Char(','))) {
                bip = true;
                return 0;
            }
            const int p = f.selStart;
            const QString nuovo = f.text.left(p) + cifra + f.text.mid(p + f.selLength);
            // Among the decimals the new digit pushes the rest right and the third one rounds: 9
            // typed after the comma of "12,34" makes "12,934", shown as "12,93".
            f.text = formatta(nuovo, 1);
            int caret = p + 1;
            const int m = int(f.text.size());
            // Before the decimals the caret follows the length the formatting gained
            // (a thousands separator) or lost (a separator or a leading zero: "0,50"
            // with 5 typed after the 0 gives "5,50" with the caret after the 5). The
            // ",00" it appends to a text without a comma ("-" and a digit) is not
            // counted: typing -12 gives -12,00, not -1,20.
            const int n = int(nuovo.size()) + (nuovo.contains(QLatin1Char(',')) ? 0 : 3);
            // Typing 4 before the comma of "123,00" makes "1234,00", 7 characters, formatted as
            // "1.234,00", 8 characters, so the caret goes from 4 to 5 and stays behind the 4.
            if (caret <= m - 2) {
                if (m > n) caret += 1;
                else if (m < n) caret -= 1;
            }
            f.selStart = std::clamp(caret, 0, m);
            f.selLength = 0;
            return 0;
        }
        if (k == 45) {
            if (f.text.startsWith(QLatin1Char('-')) || f.selStart != 0) { bip = true; return 0; }
            // The minus is handed back for the field to insert itself, and only at the very start
            // of a text that has none.
            return 45;
        }
        bip = true;
        return 0;
    } catch (const Errore&) {
        // A new text puts the caret at its start, where the field then applies the key.
        f.selStart = 0;
        f.selLength = 0;
        bip = true;
        return k;
    }
}

} // namespace

void KeyDownDecimale(QWidget* c, int& KeyCode) {
    if (KeyCode != 46) return;
    // Consuming the key code keeps the field from deleting on its own after the editor has done
    // so.
    KeyCode = 0;
    int k = 257;
    KeyPressDecimale(c, k);
}

void KeyPressDecimale(QWidget* c, int& KeyAscii) {
    Campo f;
    f.text = Testo(c);
    f.selStart = SelStart(c);
    f.selLength = SelLength(c);
    f.maxLength = MaxLength(c);
    const QString prima = f.text;
    bool bip = false;
    const int resto = tastoDecimale(f, KeyAscii, bip);
    if (bip) ravo::Beep();
    if (f.text != prima) {
        // The text is written before the selection, because setting a line edit's text moves its
        // caret.
        ImpostaTesto(c, f.text);
        // The routine writes the text itself: tell the window the user edited it, as
        // the key would have, so its changed-record flag follows.
        if (auto* le = qobject_cast<QLineEdit*>(c)) Q_EMIT le->textEdited(le->text());
    }
    // When the key is handed back and the text is unchanged, as for a minus, the field's own
    // selection stays for the key to act on.
    if (resto == 0 || f.text != prima) {
        ImpostaSelStart(c, f.selStart);
        ImpostaSelLength(c, f.selLength);
    }
    // 257 is an internal code and no character, so it never reaches the field.
    KeyAscii = resto == 257 ? 0 : resto;
}

namespace {

bool percentualeValida(QWidget* c) {
    // The field is rewritten in its formatted form before the range test, so a refused value also
    // stays formatted; blank text becomes "0,00".
    QString t = formatta(Testo(c), 3);
    if (trimBlank(t).isEmpty()) t = QStringLiteral("0,00");
    impostaSeDiverso(c, t);
    const Currency v = mcr::ConvertiInCurrency(Variant(t));
    const Currency cento(100);
    // Both limits are excluded and the rounded value is tested: 99,99 passes, while "99,995"
    // becomes "100,00" and is refused.
    if (v >= cento || v <= -cento) {
        ravo::Beep();
        ravo::MsgBox(QStringLiteral("Valore errato."), vbOKOnly + vbExclamation, QStringLiteral("Attenzione"));
        return false;
    }
    return true;
}

} // namespace

void LostFocusPercentuale(QWidget* c) {
    ImpostaBackColor(c, ColoreEditabile);
    // The focus is set directly, not through ImpostaFocus, so SospendiImpostaFocus does not hold
    // it back.
    if (!percentualeValida(c)) c->setFocus(Qt::OtherFocusReason);
}

void ValidatePercentuale(QWidget* c, bool& Cancel) {
    // Cancel is written in both cases, and the check also reformats the field's text, even when
    // the value is accepted.
    Cancel = !percentualeValida(c);
}

} // namespace ravo::client::modFormattazioneCampi
