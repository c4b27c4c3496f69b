// Conversions, field reads, amount and date formats, alignment and SQL literals.
#include "core/modComuniRavo.h"
#include "core/modFWRavo.h"
#include "core/modRavoServer.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <algorithm>
#include <cmath>

namespace ravo::modComuniRavo {

using namespace ravo::vb;

namespace {

// The field reads trim only values whose column type is listed here; a string in a column of
// another type comes back unchanged.
bool isTextType(int t) {
    return t == db::adChar || t == db::adWChar || t == db::adVarChar || t == db::adLongVarChar ||
           t == db::adVarWChar || t == db::adLongVarWChar;
}

// An optional argument counts as given when its trimmed text is not empty.
bool overrideGiven(const Variant& o) {
    // A given override is handed back by the field reads exactly as it came: only this test trims
    // it, so " x " counts as given and keeps its blanks.
    if (o.isEmpty() || o.isNull()) return false;
    return !Trim(AsText(o)).isEmpty();
}

// Only a zero-length string matches. A string made of blanks is not caught here and goes on to the
// normal conversion in the callers.
bool isBlankText(const Variant& v) { return v.isString() && v.get<QString>()->isEmpty(); }

// The fall-back read of a value the runtime would not convert: the leading number
// of its text with "." as decimal point.
double fallbackNumber(const Variant& v) { return Val(Variant(AsText(v))); }

// A count of zero or less gives no zeros, which is also when the masks below drop their decimal
// point.
QString zeros(int n) { return n > 0 ? QString(n, QLatin1Char('0')) : QString(); }

// The number masks of the amounts: the long one without a currency code, the
// shorter one with it; the output is the same, kept to read as the callers do.
QString maskImportoConto(int decimali) {
    // Inside a mask "," stands for grouping and "." for the decimal point, whatever the settings;
    // the formatted text then carries the Italian "." and ",".
    return decimali > 0 ? QStringLiteral("###,###,###,###,##0.") + zeros(decimali)
                        : QStringLiteral("###,###,###,###,##0");
}
QString maskImportoValuta(int decimali) {
    return decimali > 0 ? QStringLiteral("###,###,###,##0.") + zeros(decimali)
                        : QStringLiteral("###,###,###,##0");
}

// A Currency written as the two amount masks write it (thousands grouped, n decimals,
// halves away from zero, no sign on what rounds to zero), without going through the
// mask: every grid and listing writes its amounts here.
QString testoCurrency(const Currency& c, int decimali) {
    static constexpr quint64 potenze[] = {1, 10, 100, 1000, 10000};
    // The raw value counts ten-thousandths, so at most four decimals are real. Example with 2
    // decimals: 1234.5650 is raw 12345650, unita is 100, q becomes 123456 with resto 50, which
    // rounds up to 123457 and is written "1.234,57".
    const int tenuti = std::min(decimali, 4);
    const quint64 unita = potenze[4 - tenuti];
    bool meno = c.raw() < 0;
    // The sign is removed in unsigned arithmetic because negating the lowest 64-bit value as a
    // signed number would overflow.
    quint64 q = meno ? quint64(0) - quint64(c.raw()) : quint64(c.raw());
    const quint64 resto = q % unita;
    q /= unita;
    if (resto * 2 >= unita && unita > 1) ++q;
    // This must follow the rounding: -0.004 with 2 decimals has become 0 by now and is written
    // "0,00", not "-0,00".
    if (q == 0) meno = false;
    const quint64 intera = q / potenze[tenuti], frazione = q % potenze[tenuti];
    char cifre[24];
    int n = 0;
    quint64 k = intera;
    // The digits are stored last first, and the do loop runs at least once so that a whole part of
    // 0 still gives "0". An unsigned 64-bit number has at most 20 digits, so 24 places are enough.
    do { cifre[n++] = char('0' + k % 10); k /= 10; } while (k);
    QString out;
    out.reserve(n + n / 3 + decimali + 2);
    if (meno) out += u'-';
    // Here i is also the number of digits still to be written, so a point follows each digit that
    // leaves a multiple of three: in 1234 it comes after the "1".
    for (int i = n - 1; i >= 0; --i) {
        out += QLatin1Char(cifre[i]);
        if (i > 0 && i % 3 == 0) out += u'.';
    }
    if (decimali > 0) {
        out += u',';
        for (int i = tenuti - 1; i >= 0; --i) out += QLatin1Char(char('0' + (frazione / potenze[i]) % 10));
        // Decimals asked for beyond the four that a Currency holds are filled with zeros.
        for (int i = tenuti; i < decimali; ++i) out += u'0';
    }
    return out;
}

QString testoImporto(const Variant& v, int decimali, QString (*maschera)(int)) {
    // Negative counts are raised to 0 because testoCurrency uses the count as an index into its
    // table of powers. Values that are not a Currency go through the mask instead.
    if (const Currency* c = v.get<Currency>()) return testoCurrency(*c, std::max(decimali, 0));
    return Format(v, maschera(decimali));
}

// One flag for the whole process, not a counter: after two calls of MousePointerClessidra a single
// MousePointerDefault clears it.
bool g_clessidra = false;

} // namespace

// ---- Null-safe conversions ----

Currency ConvertiInCurrency(const Variant& v) {
    if (v.isNull() || v.isEmpty() || isBlankText(v)) return Currency();
    if (const Currency* c = v.get<Currency>()) return *c;
    try {
        return v.toCurrency();
    } catch (const RuntimeError&) {
        // Every RuntimeError leads to this second reading, overflow included; ConvertiInLong
        // differs on that point.
        return Currency::fromDouble(fallbackNumber(v));
    }
}

double ConvertiInDouble(const Variant& v) {
    if (v.isNull() || v.isEmpty() || isBlankText(v)) return 0;
    try {
        return v.toDouble();
    } catch (const RuntimeError&) {
        return fallbackNumber(v);
    }
}

float ConvertiInSingle(const Variant& v) {
    if (v.isNull() || v.isEmpty() || isBlankText(v)) return 0;
    try {
        return v.toSingle();
    } catch (const RuntimeError&) {
        // This conversion runs in the handler, outside the try block, so an error it raises
        // reaches the caller.
        return Variant(fallbackNumber(v)).toSingle();
    }
}

float ConvertiInSingleBis(const Variant& v) { return ConvertiInSingle(v); }

qint32 ConvertiInLong(const Variant& v) {
    if (v.isNull() || v.isEmpty() || isBlankText(v)) return 0;
    try {
        return v.toLong();
    } catch (const RuntimeError& e) {
        if (e.Number() == err::Overflow) throw;
        return CLng(Variant(fallbackNumber(v)));
    }
}

QString ConvertiInStringa(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return QString();
    // A Currency is written from its own decimal form. Other values go through Str, which puts a
    // blank in front of positive numbers, hence the Trim.
    if (const Currency* c = v.get<Currency>()) return c->toDecimalText();
    return Trim(Str(v));
}

QString ConvertiInStringaBis(const Variant& v) { return Trim(AsText(v)); }

// ---- Field reads ----

Variant GetValoreCampo(const Variant& value, int adoType, const Variant& def, const Variant& override) {
    // The override is tested before the Null check, so it wins over both the stored value and the
    // default.
    if (overrideGiven(override)) return override;
    if (value.isNull()) return def;
    if (isTextType(adoType) && value.isString()) return Variant(Trim(value));
    return value;
}

Variant GetValoreCampo(const db::Field& field, const Variant& def, const Variant& override) {
    return GetValoreCampo(field.Value(), field.Type(), def, override);
}

// The column type is not used, since nothing here depends on it; the parameter keeps the argument
// list equal to that of GetValoreCampo.
Variant GetValoreCampoGrezzo(const Variant& value, int, const Variant& def, const Variant& override) {
    if (overrideGiven(override)) return override;
    if (value.isNull()) return def;
    return value;
}

Variant GetValoreCampoGrezzo(const db::Field& field, const Variant& def, const Variant& override) {
    return GetValoreCampoGrezzo(field.Value(), field.Type(), def, override);
}

Variant GetValoreCampoFormattato(const Variant& value, int adoType, const QString& def, const Variant& override,
                                 const Variant& decimals) {
    if (overrideGiven(override)) return override;
    const bool isNull = value.isNull();
    auto currencyMask = [&]() {
        // Left-out or Null decimals mean the account currency's amount decimals. The lambda is
        // called in the currency case alone, so the argument has no effect on other types.
        int n = decimals.isEmpty() || decimals.isNull() ? int(modFWRavo::Decimali_importi) : ConvertiInLong(decimals);
        return maskImportoValuta(n);
    };
    switch (adoType) {
    case db::adDate:
    case db::adDBDate:
    case db::adDBTimeStamp:
        if (isNull) return Variant(def);
        return Variant(Format(value, QStringLiteral("dd/mm/yyyy")));
    case db::adInteger:
        // A Null field shows its default as a number in the same mask, so an empty default appears
        // as "0" here and as "0,00" for a Single.
        return Variant(Format(isNull ? Variant(ConvertiInDouble(Variant(def))) : value,
                              QStringLiteral("##,###,###,###,##0")));
    case db::adCurrency:
        return Variant(Format(isNull ? Variant(ConvertiInDouble(Variant(def))) : value, currencyMask()));
    case db::adSingle:
        return Variant(Format(isNull ? Variant(ConvertiInDouble(Variant(def))) : value,
                              QStringLiteral("##,###,###,##0.00")));
    case db::adDouble:
        // For a Double the default text itself goes to Format, without first being turned into a
        // number as in the cases above.
        return Variant(Format(isNull ? Variant(def) : value, QStringLiteral("##,###,###,##0.000")));
    default:
        // Column types without a case of their own get no mask: the value comes back as stored,
        // with text trimmed.
        if (isNull) return Variant(def);
        if (isTextType(adoType)) return Variant(Trim(value));
        return value;
    }
}

Variant GetValoreCampoFormattato(const db::Field& field, const QString& def, const Variant& override,
                                 const Variant& decimals) {
    return GetValoreCampoFormattato(field.Value(), field.Type(), def, override, decimals);
}

// ---- Alignment ----

QString AllineaADestra(const QString& text, int width) {
    const QString t = Trim(Variant(text));
    // Text that is too long keeps its first characters, even when aligning right. A negative width
    // also ends here and gives "", so the padding length below cannot be negative.
    if (t.size() > width) return t.left(std::max(width, 0));
    return QString(width - t.size(), QLatin1Char(' ')) + t;
}
QString AllineaADestra(QString& text, int width) {
    text = Trim(Variant(text));
    // The cast selects the const overload; without it this function would call itself without end.
    return AllineaADestra(static_cast<const QString&>(text), width);
}

QString AllineaASinistra(const QString& text, int width) {
    const QString t = Trim(Variant(text));
    if (t.size() > width) return t.left(std::max(width, 0));
    return t + QString(width - t.size(), QLatin1Char(' '));
}
QString AllineaASinistra(QString& text, int width) {
    text = Trim(Variant(text));
    return AllineaASinistra(static_cast<const QString&>(text), width);
}

QString CentraTesto(const QString& text, int width) {
    const QString t = Trim(Variant(text));
    if (t.size() > width) return t.left(std::max(width, 0));
    const qsizetype gap = width - t.size();
    // When the gap is odd the extra blank goes to the right: "abc" in 8 columns gets 2 blanks
    // before and 3 after.
    const qsizetype before = gap / 2;
    return QString(before, QLatin1Char(' ')) + t + QString(gap - before, QLatin1Char(' '));
}
QString CentraTesto(QString& text, int width) {
    text = Trim(Variant(text));
    return CentraTesto(static_cast<const QString&>(text), width);
}

QString SostituisciVirgolaConPunto(const Variant& v) {
    QString s = Trim(Variant(AsText(v)));
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s;
}

// ---- Amounts ----

QString FormattaImporto(const Variant& v, const Variant& codiceValuta, const Variant& prezzo,
                        const db::ConnectionPtr& cn) {
    // Only Empty means that no code was given. A Null or blank code counts as given and takes the
    // second branch, where the decimals come from GetDecimaliValuta unless prezzo says otherwise.
    const bool hasCode = !codiceValuta.isEmpty();
    const bool hasFlag = !prezzo.isEmpty();
    const bool flagTrue = hasFlag && !prezzo.isNull() && prezzo == Variant(true);
    const bool flagFalse = hasFlag && !prezzo.isNull() && prezzo == Variant(false);
    int n = 0;
    if (!hasCode) {
        if (!hasFlag || flagFalse) n = modFWRavo::Decimali_importi;
        else if (flagTrue) n = modFWRavo::Decimali_prezzi_valuta_conto;
        else n = 0;
        return testoImporto(v, n, maskImportoConto);
    }
    const bool blankCode = codiceValuta.isNull() || Trim(AsText(codiceValuta)).isEmpty();
    if (blankCode) {
        if (!hasFlag || flagFalse) n = modRavoServer::GetDecimaliValuta(codiceValuta, cn);
        else if (flagTrue) n = modFWRavo::Decimali_prezzi_valuta_conto;
        else n = 0;
    } else {
        // With a real currency code the price flag plays no part.
        n = modRavoServer::GetDecimaliValuta(codiceValuta, cn);
    }
    return testoImporto(v, n, maskImportoValuta);
}

Currency ArrotondaImporto(const Variant& v, const Variant& codiceValuta) {
    // The rounding is done by the text: the amount is formatted to the currency's decimals and
    // read back. It therefore relies on the format and the conversion using the same separators.
    return ConvertiInCurrency(Variant(FormattaImporto(v, codiceValuta)));
}

int DecimaliImporto(const Variant& codiceValuta, const db::ConnectionPtr& cn) {
    const int n = codiceValuta.isEmpty() ? int(modFWRavo::Decimali_importi)
                                         : int(modRavoServer::GetDecimaliValuta(codiceValuta, cn));
    // The limits are those of Currency, which stores four decimals.
    return std::clamp(n, 0, 4);
}

Currency PercentualeImporto(const Currency& importo, double percentuale, const Variant& codiceValuta,
                            const db::ConnectionPtr& cn) {
    return importo.percent(percentuale, DecimaliImporto(codiceValuta, cn));
}

Currency ProdottoImporto(const Currency& importo, double fattore, const Variant& codiceValuta,
                         const db::ConnectionPtr& cn) {
    return importo.timesRate(fattore, DecimaliImporto(codiceValuta, cn));
}

QString SqlPercentualeImporto(const db::ConnectionPtr& cn, const QString& importo, const QString& percentuale,
                              int decimali) {
    // The casts are needed because PostgreSQL has the two-argument round for numeric only, not for
    // double precision. Both operands are inserted as SQL text, so they must be column names or
    // expressions, not user input.
    if (cn->kind() == db::Kind::PostgreSQL)
        return QStringLiteral("round(CAST(%1 AS numeric) * CAST(%2 AS numeric) / 100, %3)")
            .arg(importo, percentuale)
            .arg(decimali);
    return QStringLiteral("percentuale_importo(%1, %2, %3)").arg(importo, percentuale).arg(decimali);
}

double ArrotondaDecimali(double v, int decimali) {
    // Rounds by way of the formatted text as well; decimali of 0 or less rounds to a whole number.
    return ConvertiInDouble(Variant(Format(Variant(v), maskImportoConto(decimali))));
}

QString FormattaNumero(const Variant& v, const Variant& decimali) {
    // Left-out decimals mean 2, whereas a Null is converted and gives 0.
    const int n = decimali.isEmpty() ? 2 : ConvertiInLong(decimali);
    return Format(v, maskImportoConto(n));
}

Currency DividiImporto(const Currency& importo, double& cambio) {
    if (cambio == 0) cambio = 1;
    return Currency::fromDouble(importo.toDouble() / cambio);
}

bool EsisteFile(const QString& path) {
    if (path.isEmpty()) return false;
    // Never opened to find out: closing a descriptor of a company file would drop
    // the lock that this process's connection holds on it.
    const QFileInfo fi(path);
    // A folder of that name, or a file this process may not read, answers false.
    return fi.isFile() && fi.isReadable();
}

QString GetNomeComputer() { return QSysInfo::machineHostName().left(255); }

// ---- Dates ----

QString DataAAAAMMGGInMaschera(const Variant& v) {
    static const QString maschera = QStringLiteral("__/__/____");
    // This catches Null, "" and 0 alike, as well as text without a leading number.
    if (ConvertiInCurrency(v).isZero()) return maschera;
    const QString s = AsText(v);
    // The parts are cut by position, so 20240315 gives "15", "03" and "2024", joined as
    // "15/03/2024". Digits that form no date, such as 20241345, are caught by the IsDate check.
    const QString data = Mid(Variant(s), 7, 2) + QLatin1Char('/') + Mid(Variant(s), 5, 2) + QLatin1Char('/') +
                         Mid(Variant(s), 1, 4);
    if (!IsDate(Variant(data))) return maschera;
    return data;
}

Variant FormattaData(const Variant& v) {
    if (v.isNull() || v.isEmpty() || !IsDate(v)) return Variant::null();
    // DateValue drops any time of day before the formatting.
    return Variant(Format(Variant(DateValue(v)), QStringLiteral("dd/mm/yyyy")));
}

QString DataOVuoto(const Variant& v) {
    return (!v.isNull() && IsDate(v)) ? Format(Variant(DateValue(v)), QStringLiteral("dd/mm/yyyy")) : QString();
}

QString DataSQL(const Variant& v) {
    // The word is returned without apostrophes, so it is the SQL null and not a text. Callers can
    // place the result straight into a list of values.
    if (v.isNull() || v.isEmpty() || !IsDate(v)) return QStringLiteral("NULL");
    const QDate d = DateValue(v).date();
    return QLatin1Char('\'') + d.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

// ---- Codes ----

QString FormattaCodice3(const Variant& v) {
    // The zero test uses the tolerant conversion, so text without a leading number also gives "".
    // FormattaTreCifre has no such test and writes 0 as "000".
    if (ConvertiInCurrency(v).isZero()) return QString();
    return Format(v, QStringLiteral("000"));
}
QString FormattaCodice5(const Variant& v) {
    if (ConvertiInCurrency(v).isZero()) return QString();
    return Format(v, QStringLiteral("00000"));
}
QString FormattaCodice3Bis(const Variant& v) { return FormattaCodice3(v); }
QString FormattaTreCifre(const Variant& v) { return Format(v, QStringLiteral("000")); }

// ---- SQL conditions ----

namespace {
// A number for a statement: never the typed text itself, always a number written
// with a point. Text that holds no number is refused.
QString numeroSQL(const Variant& v) {
    if (const bool* b = v.get<bool>()) return *b ? QStringLiteral("1") : QStringLiteral("0");
    if (const Currency* c = v.get<Currency>()) return c->toDecimalText();
    if (v.isNumber()) return Trim(Str(v));
    if (v.isString() && IsNumeric(v)) {
        const double d = v.toDouble();
        // Whole numbers below this limit are held exactly by a double, and writing them as
        // integers avoids an exponent. With Italian separators "1.234,50" is read as 1234.5 and
        // written "1234.5".
        if (d == std::floor(d) && std::fabs(d) < 9e15) return QString::number(qint64(d));
        return Trim(Str(Variant(d)));
    }
    // Refusing here keeps unconverted text out of the statement, where it would stand without
    // apostrophes.
    throw RuntimeError(err::TypeMismatch, QStringLiteral("Tipo non corrispondente: valore numerico atteso"));
}
} // namespace

QString CondizioneSQLTesto(const Variant& valore, const QString& colonna) {
    // A missing value finds rows holding either '' or NULL. Otherwise the text is compared as a
    // literal: "L'Aquila" on column Citta gives " ((Citta)='L''Aquila')".
    if (valore.isNull() || valore.isEmpty() || isBlankText(valore))
        return QStringLiteral(" ((") + colonna + QStringLiteral(")='' Or (") + colonna + QStringLiteral(") Is Null)");
    return QStringLiteral(" ((") + colonna + QStringLiteral(")=") + TestoSQL(valore) + QLatin1Char(')');
}

QString CondizioneSQLNumerica(const Variant& valore, const QString& colonna) {
    // A missing value finds both 0 and NULL, but an actual 0 goes to the plain comparison below
    // and does not find the NULL rows.
    if (valore.isNull() || valore.isEmpty() || isBlankText(valore))
        return QStringLiteral(" ((") + colonna + QStringLiteral(")=0 Or (") + colonna + QStringLiteral(") Is Null)");
    return QStringLiteral(" ((") + colonna + QStringLiteral(")=") + numeroSQL(valore) + QLatin1Char(')');
}

QString CondizioneSQLDecimale(const Variant& valore, const QString& colonna) {
    // The number is already written with a point.
    return CondizioneSQLNumerica(valore, colonna);
}

QString CondizioneSQLData(const Variant& valore, const QString& colonna) {
    // Null needs a form of its own because an SQL comparison with NULL is never true.
    if (valore.isNull()) return QStringLiteral(" ((") + colonna + QStringLiteral(") Is Null)");
    return QStringLiteral(" ((") + colonna + QStringLiteral(")=") + DataSQL(valore) + QLatin1Char(')');
}

QString CondizioneSQLTestoNonVuoto(const Variant& valore, const QString& colonna) {
    // An empty value matches no row, since the column would have to be '' and differ from '' at
    // once.
    return QStringLiteral(" (") + colonna + QLatin1Char('=') + TestoSQL(valore) + QStringLiteral(" AND ") + colonna +
           QStringLiteral(" <> '' AND (") + colonna + QStringLiteral(") Is Not Null)");
}

// ---- Literals ----

QString ImportoSQL(const Variant& v) { return ConvertiInCurrency(v).toDecimalText(); }

QString RaddoppiaApici(const Variant& text) {
    QString s = AsText(text);
    // Works on a copy and does not notice apostrophes already doubled: a second pass doubles them
    // again.
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return s;
}

// The doubling happens here, so the text must be passed as it is, not already treated with
// RaddoppiaApici.
QString TestoSQL(const Variant& text) { return QLatin1Char('\'') + RaddoppiaApici(text) + QLatin1Char('\''); }

// ---- Mouse pointer ----

void MousePointerClessidra() {
    g_clessidra = true;
    ui().SetHourglass(true);
}
void MousePointerDefault() {
    g_clessidra = false;
    ui().SetHourglass(false);
}
bool MousePointerIsClessidra() { return g_clessidra; }
void MousePointerRipristina(bool clessidra) {
    // Meant for a value read earlier from MousePointerIsClessidra, so that a routine can put back
    // the pointer it found.
    if (clessidra) MousePointerClessidra();
    else MousePointerDefault();
}

bool VerificaPartitaIva(const QString& partitaIva) {
    const QString p = partitaIva.trimmed();
    if (p.isEmpty()) return true;
    if (p.size() != 11) return false;
    // Only the characters 0 to 9 are accepted, because the sums below get each digit's value by
    // subtracting '0'.
    for (const QChar c : p)
        if (c < u'0' || c > u'9') return false;
    int somma = 0;
    for (int i = 0; i < 10; i += 2) {
        somma += p.at(i).unicode() - '0';
        // Digits in even places are doubled, and 9 is taken off results of 10 or more. For
        // 12345678903 the five pairs add 5, 11, 8, 14 and 9, which makes 47, and (100 - 47) % 10
        // is 3, the last digit.
        const int doppio = 2 * (p.at(i + 1).unicode() - '0');
        somma += doppio >= 10 ? doppio - 9 : doppio;
    }
    // Ten digits add at most 9 each, so somma never exceeds 90 and the difference stays positive.
    return p.at(10).unicode() - '0' == (100 - somma) % 10;
}

} // namespace ravo::modComuniRavo
