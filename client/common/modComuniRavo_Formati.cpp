// Conversions, display formats, SQL literals and code formats of the program.
// The rules shared with the server are the server's routines; what differs here
// is where the decimals come from (the program's run-time parameters).
#include <algorithm>
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "core/modComuniRavo.h"
#include "runtime/VbRuntime.h"

namespace ravo::client::modComuniRavo {

namespace mcs = ravo::modComuniRavo;
using namespace ravo::vb;

namespace {

// A zero or negative count gives an empty text, so callers need no check of their own.
QString zeri(int n) { return n > 0 ? QString(n, QLatin1Char('0')) : QString(); }

// Two decimals give "###,###,###,###,##0.00". With none the decimal point is left out as well,
// because a mask ending in a point would leave a trailing separator in the output.
QString mascheraNumero(int decimali)
{
    return decimali > 0 ? QStringLiteral("###,###,###,###,##0.") + zeri(decimali)
                        : QStringLiteral("###,###,###,###,##0");
}

// Tells an argument left unset from one that was given. Null is not Empty, so it counts as given,
// and callers that treat Null differently must test for it themselves.
bool dato(const Variant& v) { return !v.isEmpty(); }

// The zero-padded family: a value whose number is not 0 written with the mask,
// anything else the empty text.
QString codiceConZeri(const Variant& v, const QString& maschera)
{
    if (mcs::ConvertiInCurrency(v).isZero())
        return QString();
    // The mask is applied to the original value, not to the converted number. With "000000", 42
    // becomes "000042"; the mask sets a minimum width, so a longer number keeps all its digits.
    return Format(v, maschera);
}

} // namespace

// ---- Conversions ----

Currency ConvertiInCurrency(const Variant& v) { return mcs::ConvertiInCurrency(v); }
double ConvertiInDouble(const Variant& v) { return mcs::ConvertiInDouble(v); }
float ConvertiInSingle(const Variant& v) { return mcs::ConvertiInSingle(v); }
float ConvertiInSingleBis(const Variant& v) { return mcs::ConvertiInSingleBis(v); }
qint32 ConvertiInLong(const Variant& v) { return mcs::ConvertiInLong(v); }
// The names cross over here: this one uses the server's ConvertiInStringaBis, while
// NumeroInStringa below uses the server's ConvertiInStringa. Matching them by name would swap the
// two conversions.
QString ConvertiInStringa(const Variant& v) { return mcs::ConvertiInStringaBis(v); }
QString NumeroInStringa(const Variant& v) { return mcs::ConvertiInStringa(v); }

bool CheckInBoolean(const Variant& valore)
{
    // Only a numeric 1 counts as checked; any other number, such as 2 for a greyed check box,
    // gives false.
    return valore.isNumber() && valore.toDouble() == 1;
}

qint16 BooleanInCheck(bool b) { return b ? 1 : 0; }

// ---- Field reads ----

Variant GetValoreCampo(const db::Field& field, const Variant& def, const Variant& override)
{
    return mcs::GetValoreCampo(field, def, override);
}

Variant GetValoreCampoGrezzo(const db::Field& field, const Variant& def, const Variant& override)
{
    return mcs::GetValoreCampoGrezzo(field, def, override);
}

// Without a decimals argument a currency field takes the program's amount decimals.
Variant GetValoreCampoFormattato(const Variant& value, int adoType, const QString& def, const Variant& override,
                                 const Variant& decimali)
{
    // A Null decimali counts as given and is passed on unchanged; only an unset one is replaced.
    const Variant n = dato(decimali) ? decimali : Variant(modRavoClient::Decimali_importi);
    return mcs::GetValoreCampoFormattato(value, adoType, def, override, n);
}

Variant GetValoreCampoFormattato(const db::Field& field, const QString& def, const Variant& override,
                                 const Variant& decimali)
{
    return GetValoreCampoFormattato(field.Value(), field.Type(), def, override, decimali);
}

// ---- Amounts and numbers ----

QString FormattaImporto(const Variant& v, const Variant& codiceValuta, const Variant& prezzo)
{
    // prezzo has four states: unset, true, false and Null. Null is excluded before the
    // comparisons, so it sets neither flag; unless a non-blank currency code decides the decimals,
    // n then stays 0 and the amount is written without decimals.
    const bool flagDato = dato(prezzo);
    const bool flagVero = flagDato && !prezzo.isNull() && prezzo == Variant(true);
    const bool flagFalso = flagDato && !prezzo.isNull() && prezzo == Variant(false);
    int n = 0;
    // No currency given: the program's own decimals apply, those for amounts when prezzo is unset
    // or false, those for prices when it is true.
    if (!dato(codiceValuta)) {
        if (!flagDato || flagFalso)
            n = modRavoClient::Decimali_importi;
        else if (flagVero)
            n = modRavoClient::Decimali_prezzi_valuta_conto;
    } else if (!codiceValuta.isNull() && !Trim(AsText(codiceValuta)).isEmpty()) {
        // A non-blank currency code decides alone; prezzo has no effect on this branch.
        n = mcs::ConvertiInLong(modRavoClient::GetDecimaliValuta(codiceValuta));
    } else {
        // The code was given but is Null or blank. It still goes to GetDecimaliValuta, unless
        // prezzo is true, when the price decimals are used.
        if (!flagDato || flagFalso)
            n = mcs::ConvertiInLong(modRavoClient::GetDecimaliValuta(codiceValuta));
        else if (flagVero)
            n = modRavoClient::Decimali_prezzi_valuta_conto;
    }
    return Format(v, mascheraNumero(n));
}

Currency ArrotondaImporto(const Variant& v, const Variant& codiceValuta)
{
    // Rounds by formatting and reading the text back, so the result equals the amount
    // FormattaImporto displays for the same currency. With two decimals 10.126 becomes 10.13. This
    // relies on ConvertiInCurrency reading the separators that Format writes.
    return mcs::ConvertiInCurrency(Variant(FormattaImporto(v, codiceValuta)));
}

namespace {
int DecimaliImporto(const Variant& codiceValuta)
{
    // Any code that is given, even Null or blank, is looked up; only an unset one takes the
    // program's amount decimals.
    const int n = dato(codiceValuta) ? int(mcs::ConvertiInLong(modRavoClient::GetDecimaliValuta(codiceValuta)))
                                     : int(modRavoClient::Decimali_importi);
    // Kept within 0 to 4, as a VB Currency holds four decimals: a setting of 6 counts as 4, and -1
    // as 0. FormattaImporto does not apply this limit to its mask.
    return std::clamp(n, 0, 4);
}
} // namespace

Currency PercentualeImporto(const Currency& importo, double percentuale, const Variant& codiceValuta)
{
    // The number of decimals goes into the calculation itself, so the amount does not pass through
    // text as it does in ArrotondaImporto.
    return importo.percent(percentuale, DecimaliImporto(codiceValuta));
}

Currency ProdottoImporto(const Currency& importo, double fattore, const Variant& codiceValuta)
{
    return importo.timesRate(fattore, DecimaliImporto(codiceValuta));
}

QString FormattaCambio(const Variant& v)
{
    return Format(v, mascheraNumero(modRavoClient::Decimali_Cambi));
}

QString FormattaNumero(const Variant& v, const Variant& decimali) { return mcs::FormattaNumero(v, decimali); }
// Same routine as FormattaNumero, so both names give the same result.
QString FormattaNumeroBis(const Variant& v, const Variant& decimali) { return mcs::FormattaNumero(v, decimali); }
double ArrotondaDecimali(double v, qint16 decimali) { return mcs::ArrotondaDecimali(v, decimali); }

Currency DividiImporto(const Currency& importo, double cambio)
{
    return mcs::DividiImporto(importo, cambio);
}

QString SostituisciVirgolaConPunto(const Variant& v) { return mcs::SostituisciVirgolaConPunto(v); }
QString AllineaADestra(const Variant& v, int larghezza) { return mcs::AllineaADestra(AsText(v), larghezza); }
QString AllineaASinistra(const Variant& v, int larghezza) { return mcs::AllineaASinistra(AsText(v), larghezza); }

// ---- Dates ----

Variant FormattaData(const Variant& v) { return mcs::FormattaData(v); }

// Returns either a date or the blank mask, never an empty text, so the result can go straight into
// a masked input field.
QString DataPerMaschera(const Variant& v)
{
    static const QString vuota = QStringLiteral("__/__/____");
    if (v.isNull() || v.isEmpty() || (v.isString() && v.get<QString>()->isEmpty()))
        return vuota;
    // In VB a date of number 0 is 30/12/1899. Without this test an unset numeric date would appear
    // as that day.
    if (v.isNumber() && v.toDouble() == 0)
        return vuota;
    // In this mask "mm" is the month. The result is checked again because a value that is no date
    // can still come out of Format as some text.
    const QString s = Format(v, QStringLiteral("dd/mm/yyyy"));
    return IsDate(Variant(s)) ? s : vuota;
}

QString DataOVuoto(const Variant& v) { return mcs::DataOVuoto(v); }

Variant DataODefault(const Variant& v, const Variant& def)
{
    // IsDate is asked before DateValue, which raises an error on a value that is no date.
    // DateValue also drops any time of day. def is returned as it is, without formatting.
    return (!v.isNull() && IsDate(v)) ? Variant(Format(Variant(DateValue(v)), QStringLiteral("dd/mm/yyyy"))) : def;
}

QString DataAAAAMMGGInMaschera(const Variant& v) { return mcs::DataAAAAMMGGInMaschera(v); }

// Completes a partly typed date in place. The outcome is in t; the return value is false whether
// or not t was changed.
bool CompletaData(QString& t)
{
    if (IsDate(Variant(t)))
        return false;
    // Works by position, with two-digit day and month: "05/03/24__" has a date in its first eight
    // characters and becomes "05/03/2024". The century is always 20, so 99 gives 2099. The
    // underscore test keeps a half-typed year such as "2_" out of this branch. Otherwise the
    // current year is tried after the first six characters, so "05/03/____" takes this year; if
    // that is no date either, t stays as typed.
    if (t.size() >= 8 && IsDate(Variant(t.left(8))) && !t.left(8).contains(QLatin1Char('_')))
        t = t.left(6) + QStringLiteral("20") + t.mid(6, 2);
    else if (const QString c = t.left(6) + QString::number(QDate::currentDate().year()); IsDate(Variant(c)))
        t = c;
    return false;
}

QString NomeMese(const Variant& mese) { return mcs::NomeMese(mese); }

QString SostituisciCarattere(const QString& testo, const QString& carattere, const QString& sostituto)
{
    return mcs::SostituisciCarattere(testo, carattere, sostituto);
}

void MousePointerClessidra() { mcs::MousePointerClessidra(); }
void MousePointerDefault() { mcs::MousePointerDefault(); }

// ---- SQL literals and conditions ----

QString DataSQL(const Variant& v) { return mcs::DataSQL(v); }
QString ImportoSQL(const Variant& v) { return mcs::ImportoSQL(v); }
QString RaddoppiaApici(const Variant& testo) { return mcs::RaddoppiaApici(testo); }
QString CondizioneSQLTesto(const Variant& valore, const QString& colonna)
{
    return mcs::CondizioneSQLTesto(valore, colonna);
}

// The value enters as ImportoSQL writes it: a text that is no number is 0. An
// unset value counts as the empty text, and Null (no number at all) too, as in the
// text condition: both also match the rows where the column is Null.
QString CondizioneSQLNumerica(const Variant& valore, const QString& colonna)
{
    // For a column Sconto an unset value gives " ((Sconto)=0 Or (Sconto) Is Null)", while a
    // numeric 0 takes the line below and does not match Null rows. The leading blank lets the
    // condition follow other SQL text directly, and the parentheses let colonna be an expression.
    if (valore.isEmpty() || valore.isNull() || (valore.isString() && valore.get<QString>()->isEmpty()))
        return QStringLiteral(" ((") + colonna + QStringLiteral(")=0 Or (") + colonna + QStringLiteral(") Is Null)");
    return QStringLiteral(" ((") + colonna + QStringLiteral(")=") + ImportoSQL(valore) + QStringLiteral(")");
}

QString CondizioneSQLData(const Variant& valore, const QString& colonna)
{
    return mcs::CondizioneSQLData(valore, colonna);
}

// ---- Code formats ----

QString FormattaCodiceAnagrafico(const Variant& v) { return codiceConZeri(v, QStringLiteral("000000")); }
QString FormattaCodiceIva(const Variant& v) { return mcs::FormattaCodice3(v); }
QString FormattaCodiceAbiCab(const Variant& v) { return mcs::FormattaCodice5(v); }
QString FormattaNumeroRegistrazione(const Variant& v) { return mcs::FormattaCodice5(v); }
QString FormattaCodicePagamento(const Variant& v) { return mcs::FormattaCodice3(v); }
// The two-digit codes turn 7 into "07" and 0 into the empty text.
QString FormattaCodiceSpedizione(const Variant& v) { return codiceConZeri(v, QStringLiteral("00")); }
QString FormattaNumeroListino(const Variant& v) { return codiceConZeri(v, QStringLiteral("00")); }
QString FormattaCodiceValuta(const Variant& v) { return codiceConZeri(v, QStringLiteral("00")); }
QString FormattaTreCifre(const Variant& v) { return mcs::FormattaTreCifre(v); }
// Category and country codes keep surrounding blanks, unlike the two asset codes below, which are
// trimmed before the change to upper case.
QString FormattaCodiceCategoria(const Variant& v) { return AsText(v).toUpper(); }
QString FormattaCodiceNazione(const Variant& v) { return AsText(v).toUpper(); }
QString FormattaCodiceCespite(const Variant& v) { return Trim(AsText(v)).toUpper(); }
QString FormattaCodiceCausaleCespite(const Variant& v) { return Trim(AsText(v)).toUpper(); }

// Groups the characters as 2.2.3: "123" becomes "12.3" and "1234567" becomes "12.34.567".
// Characters after the seventh are dropped. The input must have no points yet, since they would be
// counted as characters; RimuoviPunti takes them out first.
QString FormattaCodiceSottoconto(const Variant& v)
{
    const QString s = AsText(v);
    const int l = int(s.size());
    if (l == 0)
        return QString();
    if (l <= 2)
        return s;
    if (l <= 4)
        return s.left(2) + QLatin1Char('.') + s.mid(2, 2);
    return s.left(2) + QLatin1Char('.') + s.mid(2, 2) + QLatin1Char('.') + s.mid(4, 3);
}

QString RimuoviPunti(const QString& testo) { return SostituisciCarattere(testo, QStringLiteral("."), QString()); }

bool CodiceSottocontoIncompleto(const Variant& v)
{
    // A full code has seven characters without points. An empty code is not reported as
    // incomplete. Points count too, so "12.34.5" would pass as complete: the code has to be given
    // without them.
    const qsizetype l = AsText(v).size();
    return l >= 1 && l <= 6;
}

QString FormattaSerie(const Variant& serie)
{
    const QString s = AsText(serie);
    // "A" becomes "/A". A series that is empty or only blanks is returned unchanged, so no lone
    // slash is printed.
    return Trim(Variant(s)).isEmpty() ? s : QStringLiteral("/") + s;
}

QString FormattaContoCorrente(const Variant& numero)
{
    QString s = AsText(numero);
    // Inner blanks must go before the alignment; otherwise the last replacement would turn them
    // into zeros in the middle of the number. "12 345" becomes "12345", is padded on the left to
    // twelve places and ends as "000000012345".
    s.remove(QLatin1Char(' '));
    s = mcs::AllineaADestra(s, 12);
    s.replace(QLatin1Char(' '), QLatin1Char('0'));
    return s;
}

} // namespace ravo::client::modComuniRavo
