// Value mappers of the text exchange format (stored value <-> field text) and the
// small formatters the services share.
#include "core/modComuniRavo.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace ravo::modComuniRavo {

using namespace ravo::vb;

namespace {

// Mapper inputs compare exactly; Null and Empty read as "".
QString testo(const Variant& v) { return AsText(v); }

// Rows are tried in order and the first exact match wins. An empty input matches only a row keyed
// "", and without one it gets altro like any other unknown value. Nothing is trimmed here, so
// callers that want blanks ignored trim first.
QString mappa(const QString& in, std::initializer_list<std::pair<const char*, const char*>> rows,
              const QString& altro) {
    for (const auto& r : rows)
        if (in == QLatin1String(r.first)) return QString::fromUtf8(r.second);
    return altro;
}

// Numbers for the exchange files: the runtime's format, then "," to ".".
QString numeroExport(const Variant& v, const QString& mask) {
    // A missing number leaves the field empty instead of being written as a zero.
    if (v.isNull() || v.isEmpty()) return QString();
    return SostituisciVirgolaConPunto(Variant(Format(v, mask)));
}

// pos counts from 1. The length is tested before the character is read, so a text too short to
// reach pos gives "0" instead of an out-of-range access.
QString indicatore(const Variant& v, int pos, QChar atteso) {
    const QString s = testo(v);
    return s.size() >= pos && s.at(pos - 1) == atteso ? QStringLiteral("1") : QStringLiteral("0");
}

// Zero means "no number" and gives an empty field; otherwise the converted whole number is padded
// by the mask, so 7 with "000" gives "007".
QString numeroImport(const Variant& v, const char* mask) {
    const qint32 n = ConvertiInLong(v);
    if (n == 0) return QString();
    return Format(Variant(n), QString::fromLatin1(mask));
}

// The conversion to a whole number serves only the zero test; the mask is applied to the value as
// received, unlike in numeroImport.
QString codiceImport(const Variant& v, const char* mask) {
    if (ConvertiInLong(v) == 0) return QString();
    return Format(v, QString::fromLatin1(mask));
}

} // namespace

// ---- Export ----

Variant LivelloConto(const Variant& v) {
    // The level follows from the code's length alone: "12" is level 1, "1201" level 2, a
    // seven-character code level 3. Other lengths, empty included, give 0.
    switch (Trim(Variant(testo(v))).size()) {
    case 2: return Variant(1);
    case 4: return Variant(2);
    case 7: return Variant(3);
    default: return Variant(0);
    }
}

// Short codes are filled with zeros on the right up to seven digits: "12" becomes "1200000" and
// "1201" becomes "1201000". Other lengths come back unchanged, with the Variant's own type.
Variant CodiceContoExport(const Variant& v) {
    const qsizetype len = Trim(Variant(testo(v))).size();
    if (len == 2) return Variant(Format(v, QStringLiteral("00")) + QStringLiteral("00000"));
    if (len == 4) return Variant(Format(v, QStringLiteral("0000")) + QStringLiteral("000"));
    return v;
}

QString ImportoExport(const Variant& v, const Variant& allinea) {
    QString s = numeroExport(v, QStringLiteral("############0.00##"));
    // Null and Empty are ruled out before the comparison, so an omitted flag leaves the amount
    // unaligned.
    if (!allinea.isEmpty() && !allinea.isNull() && allinea == Variant(true)) s = AllineaADestra(static_cast<const QString&>(s), 18);
    return s;
}

Variant SottocontoInBilancioExport(const Variant& v) {
    const QString s = testo(v);
    if (s == QLatin1String("0")) return Variant(1);
    if (s == QLatin1String("1")) return Variant(3);
    if (s == QLatin1String("2")) return Variant(5);
    return Variant(0);
}

QString PercentualeExport(const Variant& v) { return numeroExport(v, QStringLiteral("###0.0000")); }
QString CambioExport(const Variant& v) { return numeroExport(v, QStringLiteral("##########0.000000")); }

QString DataExport(const Variant& v) {
    // DataImport reads this same eight-character layout back; a value that is not a date leaves
    // the field empty.
    if (v.isNull() || v.isEmpty() || !IsDate(v)) return QString();
    return Format(v, QStringLiteral("yyyymmdd"));
}

QString DareAvereExport(const Variant& v) { return mappa(testo(v), {{"D", "0"}, {"A", "1"}}, QStringLiteral(" ")); }
QString IndClienteFornitoreExport(const Variant& v) {
    return mappa(testo(v), {{"C", "1"}, {"F", "2"}}, QStringLiteral("0"));
}
QString TipoCausaleExport(const Variant& v) {
    // Codes move up by one so that "0" is free to stand for an empty one; "9" then needs "A" to
    // stay one character wide. Trimming makes an all-blank code count as empty.
    return mappa(Trim(Variant(testo(v))),
                 {{"", "0"}, {"0", "1"}, {"1", "2"}, {"2", "3"}, {"3", "4"}, {"4", "5"}, {"5", "6"}, {"6", "7"},
                  {"7", "8"}, {"8", "9"}, {"9", "A"}},
                 QStringLiteral(" "));
}
// The three flags are read from one text by position, R at 1, G at 2 and S at 4: "RG S" gives "1"
// for all three, while "R" gives "1" only for the first.
QString IndicatoreRExport(const Variant& v) { return indicatore(v, 1, QLatin1Char('R')); }
QString IndicatoreGExport(const Variant& v) { return indicatore(v, 2, QLatin1Char('G')); }
QString IndicatoreSExport(const Variant& v) { return indicatore(v, 4, QLatin1Char('S')); }
QString TipoRigaIvaExport(const Variant& v) { return mappa(testo(v), {{"I", "1"}}, QStringLiteral("0")); }

Variant NumeroExport(const Variant& v) {
    const qint32 n = ConvertiInLong(v);
    return n != 0 ? Variant(n) : Variant(QString());
}
Variant NumeroExportBis(const Variant& v) { return NumeroExport(v); }
Variant NumeroExportTer(const Variant& v) { return NumeroExport(v); }

// Only "F" is singled out: an empty or unknown value goes out as "1" and SessoImport reads it back
// as "M".
QString SessoExport(const Variant& v) { return testo(v) == QLatin1String("F") ? QStringLiteral("0") : QStringLiteral("1"); }

QString ObsoletoExport(const Variant& v) {
    // The exchange field carries "1" for a row that is NOT obsolete.
    if (v.isNull() || v.isEmpty()) return QStringLiteral("0");
    bool isZero = false;
    if (const bool* b = v.get<bool>()) isZero = !*b;
    else if (v.isNumber()) isZero = v.toDouble() == 0;
    else if (v.isString() && IsNumeric(v)) isZero = v.toDouble() == 0;
    // False, 0 and a numeric text worth 0 all give "1". Text that is not numeric gives "0", as a
    // missing value does.
    return isZero ? QStringLiteral("1") : QStringLiteral("0");
}

// ---- Import ----

Variant DataImport(const Variant& v) {
    const QString s = testo(v);
    if (s.size() != 8) return Variant::null();
    for (QChar ch : s)
        if (!ch.isDigit()) return Variant::null();
    // Eight zeros are a blank date in the field, not a day to convert.
    if (ConvertiInCurrency(v).isZero()) return Variant::null();
    // "20240305" becomes "05/03/2024". The pieces are only digits so far; IsDate then decides
    // whether they form a real day, and the result stays text.
    const QString data = s.mid(6, 2) + QLatin1Char('/') + s.mid(4, 2) + QLatin1Char('/') + s.mid(0, 4);
    if (!IsDate(Variant(data))) return Variant::null();
    return Variant(data);
}

// There is no zero test here: 0 gives "00000", where CodiceImport5Cifre gives an empty text.
QString FormattaCodice5Import(const Variant& v) { return Format(v, QStringLiteral("00000")); }
QString DareAvereImport(const Variant& v) { return mappa(testo(v), {{"0", "D"}, {"1", "A"}}, QStringLiteral(" ")); }
QString IndClienteFornitoreImport(const Variant& v) { return mappa(testo(v), {{"1", "C"}, {"2", "F"}}, QString()); }
QString TipoCausaleImport(const Variant& v) {
    return mappa(Trim(Variant(testo(v))),
                 {{"0", ""}, {"1", "0"}, {"2", "1"}, {"3", "2"}, {"4", "3"}, {"5", "4"}, {"6", "5"}, {"7", "6"},
                  {"8", "7"}, {"9", "8"}, {"A", "9"}},
                 QStringLiteral(" "));
}
QString IndicatoreRImport(const Variant& v) { return mappa(testo(v), {{"1", "R"}}, QStringLiteral(" ")); }
QString IndicatoreGImport(const Variant& v) { return mappa(testo(v), {{"1", "G"}}, QStringLiteral(" ")); }
QString IndicatoreSImport(const Variant& v) { return mappa(testo(v), {{"1", "S"}}, QStringLiteral(" ")); }
QString TipoRigaIvaImport(const Variant& v) { return mappa(testo(v), {{"1", "I"}}, QString()); }
QString NumeroImport3Cifre(const Variant& v) { return numeroImport(v, "000"); }
QString NumeroImport6Cifre(const Variant& v) { return numeroImport(v, "000000"); }
QString NumeroImport2Cifre(const Variant& v) { return numeroImport(v, "00"); }
QString CodiceImport5Cifre(const Variant& v) { return codiceImport(v, "00000"); }
QString CodiceImport2Cifre(const Variant& v) { return codiceImport(v, "00"); }
QString SessoImport(const Variant& v) { return testo(v) == QLatin1String("0") ? QStringLiteral("F") : QStringLiteral("M"); }
QString ObsoletoImport(const Variant& v) { return testo(v) == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"); }
// Turns the file's 1-based choice into a 0-based index; an unknown or empty value falls back to 0,
// the same as "1".
qint32 IndiceOpzioneImport(const Variant& v) {
    const QString s = testo(v);
    if (s == QLatin1String("1")) return 0;
    if (s == QLatin1String("2")) return 1;
    if (s == QLatin1String("3")) return 2;
    return 0;
}

// ---- Small formatters ----

QDateTime CorreggiSecolo(const QDateTime& d) {
    if (!d.isValid() || d.date().year() <= 2080) return d;
    // 1200 months are one century: 2095 becomes 1995, while 2080 is left alone. DateValue drops
    // the time of day, but only from dates that are moved.
    return DateAdd(QStringLiteral("m"), -1200, Variant(DateValue(Variant(d))));
}

Variant FormattaDataBreve(const Variant& v) {
    if (v.isNull() || v.isEmpty() || !IsDate(v)) return v;
    return Variant(Format(v, QStringLiteral("dd/mm/yy")));
}

QString NomeMese(const Variant& mese) {
    static const char* const nomi[] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                                       "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};
    if (mese.isNull() || mese.isEmpty() || !IsNumeric(mese)) return QString();
    const double m = mese.toDouble();
    // Must precede the cast below: a fraction or a number outside 1 to 12 would otherwise pick the
    // wrong name or read past the table.
    if (m != std::floor(m) || m < 1 || m > 12) return QString();
    return QString::fromLatin1(nomi[int(m) - 1]);
}

bool AnnoBisestile(const Variant& anno) {
    if (anno.isNull() || anno.isEmpty()) return false;
    // The leap-year rule is left to IsDate: the year qualifies if its 29 February is accepted as a
    // date.
    return IsDate(Variant(QStringLiteral("29/02/") + testo(anno)));
}

// With 12 and step 5 the quotient is 2.4: modo 0 gives 10, modo 1 gives 15, modo 2 gives 10. Floor
// works on the quotient, so modo 0 takes -12 to -15, and a negative step reverses the direction:
// 12 with -5 gives 15.
Variant ArrotondaAMultiplo(const Variant& valore, const Variant& passo, int modo) {
    double q = 0;
    try {
        const double p = passo.toDouble();
        if (p == 0) return valore;
        q = valore.toDouble() / p;
        // An exact multiple must leave here, or modo 1 would push it up a whole step. The original
        // Variant is returned, not a recomputed double.
        if (!std::isfinite(q) || q == std::floor(q)) return valore;
        switch (modo) {
        case 0: q = std::floor(q); break;
        case 1: q = std::floor(q) + 1; break;
        case 2: q = std::round(q); break; // halves away from zero
        default: break;
        }
        return Variant(q * p);
    } catch (const RuntimeError&) {
        // A value or step that cannot be read as a number leaves the value as it was.
        return valore;
    }
}

QString FormattaSerieDocumento(const Variant& serie) {
    const QString s = testo(serie);
    // A blank series gets no slash, so nothing dangles after the document number.
    if (Trim(Variant(s)).isEmpty()) return s;
    return QLatin1Char('/') + s;
}

QString EliminaCaratteriNulli(const QString& text) {
    QString s = text;
    s.remove(QChar(0));
    return s;
}

QString SostituisciCarattere(const QString& text, const QString& carattere, const QString& sostituto) {
    if (carattere.isEmpty()) return text;
    // Only the first character of carattere is searched for. The replacement may have any length,
    // and since the output is not scanned again it may contain that same character.
    const QChar c = carattere.at(0);
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        if (ch == c) out += sostituto;
        else out += ch;
    }
    return out;
}

QString EliminaUnderscore(const QString& text) { return SostituisciCarattere(text, QStringLiteral("_"), QString()); }

QString TogliBarraFinale(const QString& text) {
    // One separator at most is removed: "a//" becomes "a/", and "/" alone becomes empty.
    if (text.endsWith(QLatin1Char('/')) || text.endsWith(QLatin1Char('\\'))) return text.left(text.size() - 1);
    return text;
}

// The caller's variable is rewritten with the trimmed path, without its final separator.
void CreaCartella(QString& path) {
    // Paths are case-sensitive here: unlike the old system's, the path keeps its case.
    path = TogliBarraFinale(Trim(Variant(path)));
    // An empty path, which is also what "/" has become by now, is not an error and creates
    // nothing.
    if (path.isEmpty()) return;
    // mkpath creates missing parents too and succeeds if the folder already exists, so repeated
    // calls are harmless.
    if (!QDir().mkpath(path))
        throw RuntimeError(err::PathFileAccessError, QStringLiteral("Impossibile creare la cartella ") + path);
}

// Paths of one or two characters give false without a look at the disk.
bool EsisteCartella(const QString& path) { return path.size() > 2 && QFileInfo::exists(path); }

// Does nothing: both arguments are ignored, and callers get neither an effect nor an error.
void AttivaApplicazione(const Variant&, bool) {}

} // namespace ravo::modComuniRavo
