// The field formatters of the communication's telematic file, the appender of
// non-positional fields and the amount test. The text, tax-code, province and
// whole-number rules are the annual lists' own (telematics/CampiTelematici.h).
#include "vatcomm/clsSpesometro2013.h"
#include "telematics/CampiTelematici.h"
#include "telematics/CaratteriFiscali.h"
#include "core/modComuniRavo.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <cmath>
#include <cstdio>
#include <cstring>

namespace ravo {

namespace mcs = modComuniRavo;
namespace ct = campi_telematici;

namespace {

// Width of the value cell. The padders, the blank filler and the continuation step of the appender
// all rest on it: a continuation is "+" and kValore - 1 characters, so changing the width moves
// every cut at once.
constexpr int kValore = 16;

// Runs before the value is turned into text or ignored, so a Null raises even where the result
// would not depend on it, as with estero in FormatPN.
void NonNull(const Variant& v) {
    if (v.isNull()) throw RuntimeError(err::InvalidUseOfNull, QStringLiteral("Uso non valido di Null"));
}
// Empty and blank text are refused before vb::IsNumeric is asked, because Visual Basic's rule
// counts Empty as a number; here both must take the caller's fallback of zeros or blanks.
bool Numerico(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return false;
    if (v.isString() && vb::Trim(v).isEmpty()) return false;
    return vb::IsNumeric(v);
}
bool Data(const Variant& v) { return !v.isNull() && !v.isEmpty() && vb::IsDate(v); }
// No trimming: a text of one blank is not empty here, so it takes the zeros of the date
// formatters, not their blanks.
bool TestoVuoto(const Variant& v) { return v.isString() && v.toString().isEmpty(); }
// Precondition: Data(v) is true, since the value is converted without another test. The mask is
// Qt's, where capital MM is the month: 5 March 2013 gives "05032013" with ddMMyyyy and "0503" with
// ddMM.
QString Giorno(const Variant& v, const char* formato) {
    const QDate d = vb::CDate(v).date();
    // The file's usual form without parsing the mask for every document.
    if (std::strcmp(formato, "ddMMyyyy") == 0 && d.year() >= 1 && d.year() <= 9999) {
        // Eight characters and the terminator. The year test above keeps %04d to four digits, so
        // the text fills the buffer exactly; other years go through the general mask.
        char t[9];
        std::snprintf(t, sizeof t, "%02d%02d%04d", d.day(), d.month(), d.year());
        return QString::fromLatin1(t, 8);
    }
    return d.toString(QString::fromLatin1(formato));
}
QString Destra(const QString& t) { return mcs::AllineaADestra(t, kValore); }
QString Blanks() { return QString(kValore, QLatin1Char(' ')); }
// The number of a value through a mask (halves away from zero).
QString Maschera(const Variant& v, const QString& maschera) {
    return vb::Format(Variant(mcs::ConvertiInDouble(v)), maschera);
}

// A date field of the non-positional kinds DN, D4, D6.
Variant DataNonPos(const Variant& stringa, bool stringaVuotaSeNull, const char* formato, const char* zeri) {
    // Blanks need both the flag and an empty string. Null, Empty and text that is no date give the
    // zeros even with the flag set.
    if (stringaVuotaSeNull && TestoVuoto(stringa)) return Variant(Blanks());
    return Variant(Destra(Data(stringa) ? Giorno(stringa, formato) : QString::fromLatin1(zeri)));
}

} // namespace

// ---- Positional ----

Variant clsSpesometro2013::FormatAN(const Variant& stringa, const Variant& Lunghezza) {
    return ct::Testo(stringa, Lunghezza);
}

Variant clsSpesometro2013::FormatCF(const Variant& stringa) { return ct::Testo(stringa, Variant(16)); }

Variant clsSpesometro2013::FormatPI(const Variant& stringa) {
    NonNull(stringa);
    // The mask works on the number the text holds: "123456789" becomes "00123456789" before it is
    // widened to 16. In Visual Basic's Format a text that is not a number passes through a numeric
    // mask unchanged, so a code with letters gains no zeros.
    return Variant(mcs::AllineaASinistra(vb::Format(Variant(vb::AsText(stringa).toUpper()), QStringLiteral("00000000000")),
                                         16));
}

Variant clsSpesometro2013::FormatDT(const Variant& stringa, bool stringaVuotaSeNull) {
    if (stringaVuotaSeNull && TestoVuoto(stringa)) return Variant(QString(8, QLatin1Char(' ')));
    return Variant(Data(stringa) ? Giorno(stringa, "ddMMyyyy") : QStringLiteral("00000000"));
}

Variant clsSpesometro2013::FormatDA(const Variant& stringa) {
    return Variant(Data(stringa) ? Giorno(stringa, "yyyy") : QStringLiteral("0000"));
}

Variant clsSpesometro2013::FormatNUProtocolli(const Variant& stringa, const Variant& Lunghezza) {
    const int l = ct::Larghezza(Lunghezza);
    if (!Numerico(stringa)) return Variant(QString(l, QLatin1Char('0')));
    // A protocol number's digits stay as they are, however many (no reading as a
    // double, which would change the seventeenth).
    const QString t = vb::Trim(stringa);
    bool cifre = !t.isEmpty();
    for (const QChar ch : t) cifre = cifre && ch.isDigit();
    // rightJustified pads but does not cut: "12" in a width of 5 gives "00012", while a number
    // with more digits than the width comes back whole and longer than the field. The caller's
    // width has to allow for that.
    if (cifre) return Variant(t.rightJustified(l, QLatin1Char('0')));
    // Reached by numeric values that are not digits alone, such as those with a sign or a decimal
    // separator; these are read as numbers and rounded by the mask.
    return Variant(vb::Format(stringa, QString(l, QLatin1Char('0'))));
}

Variant clsSpesometro2013::FormatNU(const Variant& stringa, const Variant& Lunghezza) {
    return ct::Intero(stringa, Lunghezza);
}

Variant clsSpesometro2013::FormatPN(const Variant& stringa, const Variant& Lunghezza, bool estero) {
    NonNull(stringa);
    // Two characters whatever Lunghezza says; a caller that writes positional records has to
    // account for the width itself.
    if (estero) return Variant(QStringLiteral("EE"));
    return ct::Testo(stringa, Lunghezza);
}

Variant clsSpesometro2013::FormatPR(const Variant& stringa, const Variant& Lunghezza) {
    return ct::Testo(stringa, Lunghezza);
}

Variant clsSpesometro2013::FormatCB(const Variant& stringa) {
    if (!Numerico(stringa)) return Variant(QStringLiteral("0"));
    // Digits without padding, unlike FormatNonPosCB, which aligns the same number in 16
    // characters.
    return Variant(QString::number(vb::CInt(stringa)));
}

// ---- Non-positional ----

Variant clsSpesometro2013::FormatNonPosAN(const Variant& stringa) { return ct::Testo(stringa, Variant(kValore)); }

Variant clsSpesometro2013::FormatNonPosCB(const Variant& stringa) {
    return Variant(Destra(Numerico(stringa) ? QString::number(vb::CInt(stringa)) : QStringLiteral("0")));
}

Variant clsSpesometro2013::FormatNonPosCB12(const Variant& stringa) {
    NonNull(stringa);
    const QString t = vb::AsText(stringa);
    QStringList altri;
    // The odd characters are gathered first so that one box names them all. A repeated character
    // is listed each time it occurs, and a blank counts as odd too.
    for (const QChar ch : t)
        if (ch != QLatin1Char('0') && ch != QLatin1Char('1')) altri << QStringLiteral("\"%1\"").arg(ch);
    if (!altri.isEmpty()) {
        // The hourglass is switched off before the box waits for an answer.
        ui().SetHourglass(false);
        Beep();
        MsgBox(QStringLiteral("Trovato valore diverso da 0 o 1 in un campo di tipo CB12: ") +
                   altri.join(QStringLiteral(", ")),
               vbOKOnly + vbExclamation, QStringLiteral("Metodo FormatNonPosCB12"));
    }
    // The warning does not stop the value: "102" is reported for its "2" and still comes back as
    // "000000000102". Empty text gives twelve zeros without a warning.
    return Variant(Destra(Numerico(stringa) ? vb::Format(stringa, QStringLiteral("000000000000"))
                                            : QStringLiteral("000000000000")));
}

Variant clsSpesometro2013::FormatNonPosCF(const Variant& stringa) { return FormatNonPosAN(stringa); }
Variant clsSpesometro2013::FormatNonPosCN(const Variant& stringa) { return FormatNonPosAN(stringa); }
Variant clsSpesometro2013::FormatNonPosPI(const Variant& stringa) { return FormatPI(stringa); }

Variant clsSpesometro2013::FormatNonPosDA(const Variant& data) {
    // The date test comes first, so a full date yields its year; a bare number such as 2013 that
    // is not taken for a date goes through the four-digit mask instead.
    if (Data(data)) return Variant(Destra(Giorno(data, "yyyy")));
    if (Numerico(data)) return Variant(Destra(vb::Format(data, QStringLiteral("0000"))));
    // An empty string here, not 16 blanks. The appender makes the same two tests before it calls,
    // so it does not get this result.
    return Variant(QString());
}

Variant clsSpesometro2013::FormatNonPosDT(const Variant& stringa) {
    // No date gives blanks, where FormatNonPosDN writes eight zeros for the same input.
    return Variant(Data(stringa) ? Destra(Giorno(stringa, "ddMMyyyy")) : Blanks());
}

Variant clsSpesometro2013::FormatNonPosDN(const Variant& stringa, bool stringaVuotaSeNull) {
    return DataNonPos(stringa, stringaVuotaSeNull, "ddMMyyyy", "00000000");
}
Variant clsSpesometro2013::FormatNonPosD4(const Variant& stringa, bool stringaVuotaSeNull) {
    return DataNonPos(stringa, stringaVuotaSeNull, "ddMM", "0000");
}
Variant clsSpesometro2013::FormatNonPosD6(const Variant& stringa, bool stringaVuotaSeNull) {
    return DataNonPos(stringa, stringaVuotaSeNull, "MMyyyy", "000000");
}

Variant clsSpesometro2013::FormatNonPosNP(const Variant& stringa) {
    const auto n = ct::NumeroIntero(stringa);
    // The sign is dropped: -120 is written as 120. FormatNonPosNU keeps it, and answers blanks
    // rather than an empty string when there is no number.
    return Variant(n ? Destra(QString::number(*n < 0 ? -*n : *n)) : QString());
}

Variant clsSpesometro2013::FormatNonPosNU(const Variant& stringa) {
    const auto n = ct::NumeroIntero(stringa);
    return Variant(n ? Destra(QString::number(*n)) : Blanks());
}

Variant clsSpesometro2013::FormatNonPosUIC(const Variant& stringa) {
    return Variant(Numerico(stringa) ? Destra(Maschera(stringa, QStringLiteral("000"))) : Blanks());
}

Variant clsSpesometro2013::FormatNonPosNx(const Variant& stringa) { return FormatNonPosNU(stringa); }

Variant clsSpesometro2013::FormatNonPosPC(const Variant& stringa) {
    // At most three decimals are kept, and FormatNonPosQU keeps five: 12.34567 becomes 12.346 here
    // and stays whole there.
    return Variant(Numerico(stringa) ? Destra(Maschera(stringa, QStringLiteral("#############0.###"))) : Blanks());
}

Variant clsSpesometro2013::FormatNonPosPN(const Variant& stringa, bool estero) {
    NonNull(stringa);
    // Not padded to 16, unlike the other branch; the cell of the appender would fill it with
    // blanks.
    if (estero) return Variant(QStringLiteral("EE"));
    return FormatNonPosAN(stringa);
}

Variant clsSpesometro2013::FormatNonPosPR(const Variant& stringa) { return FormatNonPosAN(stringa); }
Variant clsSpesometro2013::FormatNonPosPE(const Variant& stringa) { return FormatNonPosAN(stringa); }

Variant clsSpesometro2013::FormatNonPosQU(const Variant& stringa) {
    return Variant(Numerico(stringa) ? Destra(Maschera(stringa, QStringLiteral("#############0.#####"))) : Blanks());
}

// ---- Appender and amount test ----

void clsSpesometro2013::AccodaCampoNonPosizionale(QString& modulo, const QString& codice, Variant valore,
                                                  const QString& tipo, qint16& cifre) {
    // One call adds exactly 24 characters to modulo. The kinds below return before calling it when
    // they have nothing to write, so an absent value leaves no field at all, not a blank one.
    const auto campo = [&](const QString& testo) {
        // The code, then the value: each cut or blank-padded to its width (never
        // trimmed), appended in place.
        static const QString bianchi(kValore, QLatin1Char(' '));
        // The filler holds kValore blanks, so larghezza must not exceed that; the two widths used
        // are 8 and 16. A longer text is cut without notice.
        const auto cella = [&](const QString& t, int larghezza) {
            const qsizetype n = std::min<qsizetype>(t.size(), larghezza);
            modulo.append(t.constData(), n);
            if (n < larghezza) modulo.append(bianchi.constData(), larghezza - n);
        };
        cella(codice, 8);
        cella(testo, kValore);
    };
    // Null and Empty become an empty text, which the text kinds skip; the error that the
    // formatters raise for Null therefore does not arise from them.
    const auto testoPulito = [&]() -> QString {
        return valore.isNull() || valore.isEmpty() ? QString() : caratteri_fiscali::Maiuscolo(vb::Trim(valore));
    };
    const auto numeroNonZero = [&] { return Numerico(valore) && mcs::ConvertiInDouble(valore) != 0; };

    if (tipo == QLatin1String("AN")) {
        // A text of 40 characters takes three fields under the same code: characters 1-16, then
        // "+" with the next 15, then "+" with the last 9 and blanks.
        const QString t = testoPulito();
        if (t.isEmpty()) return;
        campo(vb::AsText(FormatNonPosAN(Variant(t.left(kValore)))));
        // Each continuation keeps a blank that begins its piece: the receiver joins
        // the pieces as they are ("VIA ROMA 1234567" + " SNC").
        for (int da = kValore; da < t.size(); da += kValore - 1)
            campo(QLatin1Char('+') + t.mid(da, kValore - 1));
        return;
    }
    // Only a ticked box is written, always as "1". Besides a Boolean, 1 and -1 count as ticked, as
    // number or text, because True is -1 in Visual Basic; any other value adds no field.
    if (tipo == QLatin1String("CB")) {
        bool vero = false;
        if (valore.type() == Variant::Type::Boolean) vero = valore.toBool();
        else if (valore.isString()) vero = vb::Trim(valore) == QLatin1String("1") || vb::Trim(valore) == QLatin1String("-1");
        else if (valore.isNumber()) vero = std::fabs(valore.toDouble()) == 1.0;
        if (vero) campo(vb::AsText(FormatNonPosCB(Variant(QStringLiteral("1")))));
        return;
    }
    // The one kind without a test for an empty value: a field is written even when it is all
    // zeros, and a Null raises before anything is appended.
    if (tipo == QLatin1String("CB12")) {
        campo(vb::AsText(FormatNonPosCB12(valore)));
        return;
    }
    // These codes take one cell and have no continuation, so a text past 16 characters loses its
    // end. PN is formatted as not foreign, whatever the value.
    if (tipo == QLatin1String("CF") || tipo == QLatin1String("CN") || tipo == QLatin1String("PI") ||
        tipo == QLatin1String("PR") || tipo == QLatin1String("PN")) {
        const QString t = testoPulito();
        if (t.isEmpty()) return;
        const Variant v(t);
        if (tipo == QLatin1String("PI")) campo(vb::AsText(FormatNonPosPI(v)));
        else if (tipo == QLatin1String("PN")) campo(vb::AsText(FormatNonPosPN(v, false)));
        else campo(vb::AsText(FormatNonPosAN(v)));
        return;
    }
    if (tipo == QLatin1String("DA")) {
        if (Data(valore) || Numerico(valore)) campo(vb::AsText(FormatNonPosDA(valore)));
        return;
    }
    if (tipo == QLatin1String("DT") || tipo == QLatin1String("DN") || tipo == QLatin1String("D4") ||
        tipo == QLatin1String("D6")) {
        // Anything that is not a date adds no field, so the zero forms of DN, D4 and D6 are not
        // written from here.
        if (!Data(valore)) return;
        if (tipo == QLatin1String("DT")) campo(vb::AsText(FormatNonPosDT(valore)));
        else if (tipo == QLatin1String("DN")) campo(vb::AsText(FormatNonPosDN(valore)));
        else if (tipo == QLatin1String("D4")) campo(vb::AsText(FormatNonPosD4(valore)));
        else campo(vb::AsText(FormatNonPosD6(valore)));
        return;
    }
    if (tipo == QLatin1String("NP") || tipo == QLatin1String("NU") || tipo == QLatin1String("UIC") ||
        tipo == QLatin1String("PC") || tipo == QLatin1String("QU")) {
        // The test reads the number before rounding: 0.4 is written, as 0.
        if (!numeroNonZero()) return;
        if (tipo == QLatin1String("NP")) campo(vb::AsText(FormatNonPosNP(valore)));
        else if (tipo == QLatin1String("NU")) campo(vb::AsText(FormatNonPosNU(valore)));
        else if (tipo == QLatin1String("UIC")) campo(vb::AsText(FormatNonPosUIC(valore)));
        else if (tipo == QLatin1String("PC")) campo(vb::AsText(FormatNonPosPC(valore)));
        else campo(vb::AsText(FormatNonPosQU(valore)));
        return;
    }
    // cifre is the number of zeros in the mask: 5 with cifre 2 is written as "05", right-aligned.
    // Zero, a value that is no number or cifre below 1 adds nothing. A tipo that matches none of
    // the kinds also falls through here and leaves modulo as it was.
    if (tipo == QLatin1String("Nx") || tipo == QLatin1String("NX")) {
        if (numeroNonZero() && cifre >= 1) campo(Destra(vb::Format(valore, QString(cifre, QLatin1Char('0')))));
        return;
    }
}

bool clsSpesometro2013::IsImportoOltre999999(Variant importo) {
    // The sign is removed first, so a credit of -1500000 counts as large too.
    const double d = std::fabs(mcs::ConvertiInDouble(importo));
    // Rounding comes before the comparison, which is strict: 999999.30 becomes 999999 and is not
    // over, 999999.70 becomes 1000000 and is.
    return mcs::ArrotondaAMultiplo(Variant(d), Variant(1), 2).toDouble() > 999999.0;
}

} // namespace ravo
