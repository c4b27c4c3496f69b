// The journal row writer every automatic posting uses, the document VAT table and
// its summary, the posted flags of due dates and effect lists, and the look-ups of
// a document's due dates.
#include "core/LettureTransazione.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "db/DbError.h"
#include "duedates/clsElaboraFatture.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"
#include "setup/clsTabRiferimenti.h"
#include "db/ResultSet.h"
#include <QHash>
#include <algorithm>
#include <optional>
#include <array>
#include <cmath>

namespace ravo {

using namespace modComuniRavo;

namespace {

// Null and Empty both come out as an empty text, so callers can trim, compare or cut the result
// without testing for them first.
QString testo(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v); }

// The Null and Empty tests come first so that the conversions only see a real value. The last test
// drops a value that passes as a date but gives no valid calendar day.
bool EData(const Variant& v) { return !v.isNull() && !v.isEmpty() && vb::IsDate(v) && vb::DateValue(v).date().isValid(); }

// Drops the time of day and turns whatever is no date into Null, so a date column gets either a
// whole day or nothing.
Variant Data(const Variant& v) { return EData(v) ? Variant(vb::DateValue(v).date()) : Variant::null(); }

// "dd/mm/yyyy" of a date, Null otherwise.
Variant DataTesto(const Variant& v) { return EData(v) ? Variant(vb::DateValue(v).date().toString(QStringLiteral("dd/MM/yyyy"))) : Variant::null(); }

// Missing, blank and non-numeric values all read as 0. A caller that must tell a typed 0 from an
// empty value has to test the text itself, as Numerico does below.
double Numero(const Variant& v) {
    if (v.isNull() || v.isEmpty() || testo(v).trimmed().isEmpty() || !vb::IsNumeric(v)) return 0;
    return vb::CDbl(v);
}

// The key of a row by a whole-number column: bound as an integer, for on the server
// kind an integer column compared with a floating value is converted row by row and
// its index is not used (a scan of the due dates for every bill posted).
Variant NumeroChiave(const Variant& v) {
    // 12 or "12" is bound as the integer 12, while 12.5 or 3000000000 stays a double. The range
    // test guards the cast, which could not hold the larger number. A Null key becomes 0.
    const double n = Numero(v);
    if (n == std::trunc(n) && std::abs(n) <= 2147483647.0) return Variant(qint32(n));
    return Variant(n);
}

// The conditions naming the due dates of one document: an empty text matches an
// empty or Null column, an empty number 0 or Null, a value that is no date a Null date.
// Each also as a test of a row read before by its columns' names: as the engine compares
// in the plain case (a text by its exact characters); where it would judge otherwise
// the server's check of that row says so.
struct Condizioni {
    using Riga = std::function<const Variant&(const QString& colonna)>;
    // One condition per call, in call order. A condition adds to the bound values only when it
    // contains a "?", so the two lists stay aligned when empty arguments are left out of the
    // values.
    QStringList sql;
    std::vector<Variant> valori;
    // The tests hold copies of what they compare with, so they stay valid after the arguments of
    // the call that built them are gone.
    std::vector<std::function<bool(const Riga&)>> prove;
    // The value searched for is trimmed, the column is not: " A " looks for "A", and a stored text
    // with extra blanks is a different one for the test below.
    void Testo(const char* colonna, const Variant& v) {
        const QString c = QString::fromUtf8(colonna);
        const QString t = testo(v).trimmed();
        if (t.isEmpty()) sql << QStringLiteral("([%1] = '' OR [%1] IS NULL)").arg(c);
        else {
            sql << QStringLiteral("[%1] = ?").arg(c);
            valori.push_back(Variant(t));
        }
        prove.push_back([c, t](const Riga& r) {
            const Variant& x = r(c);
            return t.isEmpty() ? x.isNull() || testo(x).isEmpty() : !x.isNull() && testo(x) == t;
        });
    }
    // Emptiness is judged on the text, not on the number. A given 0 becomes "= 0" and does not
    // find a Null column, while an empty value finds both 0 and Null.
    void Numerico(const char* colonna, const Variant& v) {
        const QString c = QString::fromUtf8(colonna);
        const bool vuoto = testo(v).trimmed().isEmpty();
        if (vuoto) sql << QStringLiteral("([%1] = 0 OR [%1] IS NULL)").arg(c);
        else {
            sql << QStringLiteral("[%1] = ?").arg(c);
            valori.emplace_back(Numero(v));
        }
        // The number is worked out once, when the test is built, and is the same one bound in the
        // SQL, so both sides judge against one value.
        prove.push_back([c, vuoto, n = vuoto ? 0.0 : Numero(v)](const Riga& r) {
            const Variant& x = r(c);
            return vuoto ? x.isNull() || ConvertiInDouble(x) == 0 : !x.isNull() && ConvertiInDouble(x) == n;
        });
    }
    // The column is rounded to four decimals because Currency holds four: a stored 33.333333 is
    // found by 33.3333. The row test gets the same effect by converting the stored value to
    // Currency.
    void Importo(const char* colonna, const Variant& v) {
        const QString c = QString::fromUtf8(colonna);
        const bool vuoto = testo(v).trimmed().isEmpty();
        if (vuoto) sql << QStringLiteral("([%1] = 0 OR [%1] IS NULL)").arg(c);
        else {
            sql << QStringLiteral("round([%1], 4) = ?").arg(c);
            valori.emplace_back(ConvertiInCurrency(v));
        }
        prove.push_back([c, vuoto, importo = vuoto ? Currency() : ConvertiInCurrency(v)](const Riga& r) {
            const Variant& x = r(c);
            return vuoto ? x.isNull() || ConvertiInCurrency(x).isZero() : !x.isNull() && ConvertiInCurrency(x) == importo;
        });
    }
    // Within this struct the name hides the free function Data, which is why the conversion
    // through DateValue is written out here.
    void Data(const char* colonna, const Variant& v) {
        const QString c = QString::fromUtf8(colonna);
        const bool data = EData(v);
        if (!data) sql << QStringLiteral("[%1] IS NULL").arg(c);
        else {
            sql << QStringLiteral("[%1] = ?").arg(c);
            valori.push_back(Variant(vb::DateValue(v).date()));
        }
        // The SQL compares with a bare day, so a stored value at 08:30 of that day does not match
        // it. The midnight test keeps the row check in step.
        prove.push_back([c, data, giorno = data ? vb::DateValue(v).date() : QDate()](const Riga& r) {
            const Variant& x = r(c);
            if (!data) return x.isNull();
            if (!EData(x)) return false;
            const QDateTime d = vb::DateValue(x);
            return d.date() == giorno && d.time() == QTime(0, 0);
        });
    }
    // Needs at least one condition, since callers append the result straight after WHERE. Its "?"
    // marks follow the order of valori, and values for a preceding SET must therefore be put in
    // front of them.
    QString Where() const { return sql.join(QStringLiteral(" AND ")); }
    // The in-memory counterpart of Where: a row holds when it passes each test. It is meaningful
    // only if every condition added to the SQL also added its test.
    bool Vale(const Riga& r) const {
        return std::all_of(prove.begin(), prove.end(), [&](const auto& p) { return p(r); });
    }
};

// The five columns that identify a document among the due dates. The updates use them as they are;
// the advance look-ups add effect type, amount and notes to the same object.
Condizioni Documento(const Variant& tipo, const Variant& codice, const Variant& data, const Variant& serie,
                     const Variant& numero) {
    Condizioni c;
    c.Testo("Tipo", tipo);
    c.Testo("Codice Cliente", codice);
    c.Data("Data Documento", data);
    c.Testo("Serie", serie);
    c.Numerico("Numero Documento", numero);
    return c;
}

// Flags are bound as the small integers 1 and 0, not as booleans.
Variant Flag(bool b) { return Variant(qint16(b ? 1 : 0)); }

// Rounded to n decimals, halves away from zero, as the amount masks write it.
Currency ArrotondaCifre(const Currency& c, int decimali) {
    // Steps of the raw value, which counts ten-thousandths: for two decimals the step is 100, that
    // is 0.01.
    static constexpr qint64 unita[] = {10000, 1000, 100, 10, 1};
    // A negative count is treated as 0 decimals and one above 4 as 4, so the index stays inside
    // the table.
    const qint64 u = unita[std::clamp(decimali, 0, 4)];
    if (u == 1) return c;
    const bool meno = c.raw() < 0;
    // The magnitude is taken in unsigned arithmetic because the lowest qint64 has no positive
    // counterpart. Working on the magnitude also makes both signs round alike.
    quint64 q = meno ? quint64(0) - quint64(c.raw()) : quint64(c.raw());
    // 12.3450 to two decimals: raw 123450 leaves 50, q falls to 123400, and as 50 * 2 reaches 100
    // one step is added, giving 123500 or 12.35. Likewise -12.3450 gives -12.35.
    const quint64 resto = q % quint64(u);
    q -= resto;
    if (resto * 2 >= quint64(u)) q += quint64(u);
    return Currency::fromRaw(meno ? -qint64(q) : qint64(q));
}

// Rounded to the account currency's decimals.
Currency ArrotondaConto(const Currency& c) { return ConvertiInCurrency(Variant(FormattaImporto(Variant(c)))); }

} // namespace

// Amounts arrive in the document's currency. The row stores them twice: divided by the exchange
// rate and rounded for the account, and as given, rounded to the decimals of their own currency.
void clsElaboraFatture::ScriviRecordPrimaNota(clsPrimaNota& objPrimaNota, clsCausaliContabili& objCausaliContabili,
                                              RigaAutomaticaPrimaNota& d, const Variant& clientID, qint32 hWnd,
                                              bool NuovaRegistrazione) {
    const Variant dataRegistrazione = DataTesto(d.DataRegistrazioneTmp);
    const Variant dataCompetenza = DataTesto(d.DataCompetenzaTmp);
    // Registration 42 becomes "00042". The due dates are stamped with the same five-digit form,
    // and they are found again by that text, so both places must keep one format.
    const Variant numero(vb::Format(Variant(Numero(d.NumeroRegistrazioneTmp)), QStringLiteral("00000")));

    // Each amount is divided and rounded on its own, so a converted total need not equal the sum
    // of the converted taxable amounts and taxes. With a rate of 1 only the rounding remains.
    const Currency movimento = ArrotondaConto(DividiImporto(d.ImportoMovimentoTmp, d.CambioTmp));
    const Currency imponibile = ArrotondaConto(DividiImporto(d.imponibileTmp, d.CambioTmp));
    const Currency totale = ArrotondaConto(DividiImporto(d.TotaleDocumentoTmp, d.CambioTmp));

    // The third position is the causal's operativity, under which the line moves the
    // balances: SalvaRecord writes it from its own reading, made once per transaction,
    // so it is not read here for every line.
    (void)objCausaliContabili;
    // Ten blanks, keeping every position of the indicator text present for the later write into
    // the third one.
    const QString indicatori(10, QLatin1Char(' '));

    const db::ConnectionPtr& c = objPrimaNota.cn;
    RigaPrimaNota r;
    r.DataRegistrazione = dataRegistrazione;
    r.NumeroRegistrazione = numero;
    r.TipoRigaIvaNormale = Variant(testo(d.TipoRigaIvaNormaleTmp));
    r.NumRigaAVideo = Variant(vb::Format(Variant(Numero(d.NumRigaAVideoTmp)), QStringLiteral("000")));
    r.DareAvere = d.DareAvereTmp;
    r.ContoPrimaNota = d.SottocontoTmp;
    r.IndClienteFornitore = Variant(testo(d.IndClienteFornitoreTmp));
    r.CodClienteFornitore = Variant(testo(d.CodClienteFornitoreTmp));
    r.DataCompetenza = dataCompetenza;
    // The same number again, this time as handed in and not padded.
    r.NumeroRegistrazione2 = d.NumeroRegistrazioneTmp;
    r.TipoRegistroIva = d.TipoRegistroIvaTmp;
    r.NumRegistroIva = d.NumRegistroIvaTmp;
    r.DataRegistrazione2 = dataRegistrazione;
    r.NumeroDiProtocollo = Variant(d.NumeroDiProtocolloTmp);
    r.DataDocumento = Data(d.DataDocumentoTmp);
    r.SerieDocumento = Variant(testo(d.SerieDocumentoTmp));
    r.NumeroDocumento = Variant(d.NumeroDocumentoTmp);
    r.CodiceCausale = d.CodiceCausaleTmp;
    // Anything beyond 20 characters of the description is dropped here without notice.
    r.DescrizioneSupplem = Variant(testo(d.DescrizioneSupplementareTmp).left(20));
    r.ImportoMovimento = Variant(movimento);
    r.Imponibile = Variant(imponibile);
    r.CodiceIva = Variant(testo(d.CodiceIvaTmp));
    r.ContropIvaIndeduc = Variant(QString());
    r.IndicatoreCliFor = Variant(testo(d.IndicatoreCliFor_IvaTmp));
    r.CodiceCliFor = Variant(testo(d.CodiceCliFor_IvaTmp));
    r.TotaleDocumento = Variant(totale);
    r.RegIvaCorrMonteAcq = Variant(QString());
    r.RigaLibroGiornale = Variant(0);
    r.Stringa10indicatori = Variant(indicatori);
    r.Valuta = d.ValutaTmp;
    // The currency's decimals are read once for the three amounts in it.
    const int decimaliValuta = d.DecimaliValutaTmp >= 0 ? d.DecimaliValutaTmp
                                                        : modRavoServer::GetDecimaliValuta(Variant(testo(d.ValutaTmp)), c);
    // Starts from the amount as given, not from the converted one, so the rounding of the account
    // currency does not enter the figure in foreign currency.
    r.ImportoInValuta = Variant(ArrotondaCifre(d.ImportoMovimentoTmp, decimaliValuta));
    r.Cambio = Variant(d.CambioTmp);
    r.DataDelCambio = Data(d.DataCompetenzaTmp);
    r.TrasfQuirn = r.TrasfRavo = r.TrasfSabeln = r.TrasfDortel = Variant(QString());
    r.KeyDortel = Variant(0);
    r.KeyScadenze = Variant(d.KeyScadenzeTmp);
    // Without a VAT date of its own the line falls under the general accrual date.
    r.DataCompetenzaIVA = EData(d.DataCompetenzaIvaTmp) ? Data(d.DataCompetenzaIvaTmp) : Data(d.DataCompetenzaTmp);
    r.ImponibileValuta = Variant(ArrotondaCifre(d.imponibileTmp, decimaliValuta));
    r.TotaleDocumentoVal = Variant(ArrotondaCifre(d.TotaleDocumentoTmp, decimaliValuta));
    r.IndSpesometro = 0;
    r.NumeroDocumentoEsteso = d.numeroDocumentoEstesoTmp;
    bool cancel = false;
    objPrimaNota.SalvaRecord(r, clientID, hWnd, cancel, NuovaRegistrazione);
}

// Rows 1 to 5 hold one VAT code each: column 1 the code, 2 the expenses, 3 the gross taxable, 4
// the rate, 5 the tax, 6 the net after customer discounts, 7 the net after the payment discount
// too. Columns 1, 3 and 4 must be filled on entry.
bool clsElaboraFatture::CompletaTabellaIva(clsTabRiferimenti& objTabRiferimenti, clsCodiciIva& objCodiciIVA,
                                           TabellaIvaDocumento& t, double ScontoCliente1, double ScontoCliente2,
                                           double ScontoPagamento, const Currency& SpeseIncasso,
                                           const Currency& SpeseTrasporto, const Currency& SpeseAccessorie,
                                           const Currency& TotaleRighe, const Currency& Bolli,
                                           AvvisiDifferiti& avvisi, const Variant& codiceValuta) {
    const int decimali = DecimaliImporto(codiceValuta, cn);
    // The discounts come as single precision: read as the decimal they were typed as.
    const auto percento = [](double p) { return Currency::fromDouble(double(float(p))); };
    // 33.33 in single precision is about 33.330002 as a double; Currency keeps four decimals, so
    // 33.3300 is what gets applied.
    const Currency sconto1 = percento(ScontoCliente1), sconto2 = percento(ScontoCliente2),
                   scontoPagamento = percento(ScontoPagamento);
    const auto importo = [](double v) { return Currency::fromDouble(v); };
    // The cascade applied exactly and rounded once: 48.50 less 33.33 % is 32.33.
    std::array<Currency, 6> netto{};
    for (int i = 1; i <= 5; ++i) {
        auto& r = t[size_t(i)];
        // Discounts follow one another, they are not added: 100.00 less 10 % and 5 % is 85.50, and
        // less a payment discount of 2 % it is 83.79. The last step starts from the unrounded
        // amount, not from column 6.
        const ExactAmount dopoCliente = ExactAmount(importo(r[3])).lessPercent(sconto1).lessPercent(sconto2);
        r[6] = dopoCliente.round(decimali).toDouble();
        netto[size_t(i)] = dopoCliente.lessPercent(scontoPagamento).round(decimali);
        r[7] = netto[size_t(i)].toDouble();
    }
    // The look-up reads the table by column, then row.
    std::vector<std::vector<Variant>> perColonna(8, std::vector<Variant>(6, Variant(0.0)));
    for (size_t riga = 0; riga < 6; ++riga)
        for (size_t col = 0; col < 8; ++col) perColonna[col][riga] = Variant(t[riga][col]);
    // Has to run after the loop above, so that the copy handed over already carries the net
    // amounts in columns 6 and 7.
    const QString codiceBolli = objTabRiferimenti.GetCodiceIVAPrevalenteBolli(perColonna, objCodiciIVA);
    const QString codiceIncasso = testo(objTabRiferimenti.GetCodiceIvaSpeseIncasso()).trimmed();

    // Collection expenses join the shared ones only when no VAT code is set for them. Otherwise
    // they are kept apart and placed whole on a single row further down.
    Currency speseRipartite = SpeseTrasporto + SpeseAccessorie;
    Currency incassoProprie;
    if (codiceIncasso.isEmpty()) speseRipartite += SpeseIncasso;
    else incassoProprie = SpeseIncasso;

    auto aliquota = [&](const QString& codice) {
        return codice.isEmpty() ? 0.0 : ConvertiInDouble(objCodiciIVA.GetAliquotaIva(Variant(codice)));
    };
    const double aliquotaIncasso = aliquota(codiceIncasso);
    const double aliquotaBolli = aliquota(codiceBolli);
    bool incassoCollocate = false, bolliCollocati = false;
    std::array<Currency, 6> spese{};
    for (int i = 1; i <= 5; ++i) {
        auto& r = t[size_t(i)];
        // The share follows the net taxable over the undiscounted lines total.
        Currency& s = spese[size_t(i)];
        // With 10.00 to share, a lines total of 200.00 and a net of 90.00, the row gets 4.50. A
        // zero total gives no share, which avoids the division by zero.
        s = TotaleRighe.isZero() ? Currency()
                                 : ExactAmount(netto[size_t(i)]).timesRatio(speseRipartite.raw(), TotaleRighe.raw())
                                       .round(decimali);
        // Only the first row with the same rate takes the amount; the flag keeps further rows of
        // that rate from adding it again.
        if (aliquotaIncasso == r[4] && !incassoCollocate) {
            s += incassoProprie;
            incassoCollocate = true;
        }
        // Stamp duty is stricter than the collection expenses: rate and code must both agree,
        // because different codes can share one rate. Codes are compared as numbers, so leading
        // zeros make no difference.
        if (aliquotaBolli == r[4] && !bolliCollocati &&
            Numero(Variant(objCodiciIVA.GetCodiceIVAPuro(Variant(FormattaCodice3Bis(Variant(r[1])))))) ==
                Numero(Variant(codiceBolli))) {
            s += Bolli;
            bolliCollocati = true;
        }
        r[2] = s.toDouble();
    }
    // A row of its own for what found no code of the document.
    auto aggiungi = [&](const QString& codice, const Currency& importo) {
        // Code 0 marks a free row. The new row has no goods, so its net is set to zero and the
        // closing loop taxes the expense alone: 5.00 at 22 % gives 1.10.
        for (int i = 1; i <= 5; ++i) {
            auto& r = t[size_t(i)];
            if (r[1] != 0) continue;
            r[1] = Numero(Variant(codice));
            spese[size_t(i)] = importo;
            netto[size_t(i)] = Currency();
            r[2] = importo.toDouble();
            r[3] = 0;
            r[4] = aliquota(codice);
            r[5] = importo.percent(r[4], decimali).toDouble();
            return true;
        }
        // The message is queued in avvisi and not shown here; the caller learns of the failure
        // from the false result.
        avvisi.Aggiungi(QStringLiteral("Impossibile gestire piu' di 5 codici iva."),
                        QStringLiteral("Calcolo totali documento "));
        return false;
    };
    // Collection expenses come first and may take the last free row, leaving none for the stamp
    // duty. A false return happens before the closing loop, so the tax column is then not final.
    if (!incassoProprie.isZero() && !incassoCollocate && !aggiungi(codiceIncasso, incassoProprie)) return false;
    if (!Bolli.isZero() && !bolliCollocati && !aggiungi(codiceBolli, Bolli)) return false;
    // Tax is computed last because it needs the complete expenses of the row: 83.79 plus 4.50 is
    // 88.29, and 22 % of that rounds to 19.42.
    for (int i = 1; i <= 5; ++i) {
        auto& r = t[size_t(i)];
        r[5] = (netto[size_t(i)] + spese[size_t(i)]).percent(r[4], decimali).toDouble();
    }
    return true;
}

// Adds one document row to the summary kept in the object, merged by code. The code must not be 0,
// since 0 marks a free row. Returns false, changing nothing, when five other codes fill the table.
bool clsElaboraFatture::CompilaTabellaIvaRiepilogata(double codice, double aliquota, double ImponibileNettoSconti,
                                                     double imposta, double SpeseRipartite) {
    for (int i = 1; i <= 5; ++i) {
        auto& r = TabellaIvaRiepilogata[size_t(i)];
        // Rows are filled from the top without gaps, so reaching a free row proves the code is not
        // present yet. Values are assigned, not added, so leftovers in these columns do not count.
        if (r[1] == 0) {
            r[1] = codice;
            r[2] = SpeseRipartite;
            r[4] = aliquota;
            r[5] = imposta;
            r[7] = ImponibileNettoSconti;
            return true;
        }
        // Two calls for one code with nets of 100 and 50 leave 150 in column 7. The rate stays the
        // one stored by the first call.
        if (r[1] == codice) {
            r[2] += SpeseRipartite;
            r[5] += imposta;
            r[7] += ImponibileNettoSconti;
            return true;
        }
    }
    return false;
}

// True means that at least one due date has that number, whether or not its flag was different
// before.
bool clsElaboraFatture::Aggiorna_Campo_Effetto_Contabilizzato(const Variant& Numero_progressivo, bool Stato) {
    return cn->Execute(QStringLiteral("UPDATE [Scadenziario] SET [Contabilizzato] = ? WHERE [Numero Progressivo] = ?"),
                       {Flag(Stato), NumeroChiave(Numero_progressivo)}) > 0;
}

// Flag, number and date are written together on each call, also when the flag is taken off: a
// caller clearing it passes an empty number and date, and the date becomes Null.
bool clsElaboraFatture::Aggiorna_Campo_Distinta_Contabilizzata(const Variant& Numero_Distinta, bool Stato,
                                                               const Variant& numeroRegistrazione,
                                                               const Variant& DataRegistrazione) {
    return cn->Execute(QStringLiteral("UPDATE [Distinte] SET [Contabilizzata] = ?, [NumeroRegistrazione] = ?, "
                                      "[DataRegistrazione] = ? WHERE [Numero Distinta] = ?"),
                       {Flag(Stato), Variant(testo(numeroRegistrazione)), Data(DataRegistrazione),
                        NumeroChiave(Numero_Distinta)}) > 0;
}

namespace {

// Every due date of the document: the later readers find them all by registration.
std::pair<QString, std::vector<Variant>> DatiRegistrazioneInScadenza(const Variant& tipo, const Variant& Codice_Cliente,
                                                                     const Variant& DataDocumento, const Variant& Serie,
                                                                     const Variant& NumeroDocumento,
                                                                     const Variant& numeroRegistrazione,
                                                                     const Variant& DataRegistrazione) {
    const Condizioni c = Documento(tipo, Codice_Cliente, DataDocumento, Serie, NumeroDocumento);
    // The values of SET go first because the "?" marks are bound in the order they appear in the
    // statement; those of the WHERE follow.
    std::vector<Variant> valori{Variant(vb::Format(Variant(Numero(numeroRegistrazione)), QStringLiteral("00000"))),
                                Data(DataRegistrazione)};
    valori.insert(valori.end(), c.valori.begin(), c.valori.end());
    return {QStringLiteral("UPDATE [Scadenziario] SET [NumeroRegistrazione] = ?, [DataRegistrazione] = ? WHERE ") +
                c.Where(),
            std::move(valori)};
}

} // namespace

// Runs at once. False means that no due date matched the document, which a document without due
// dates also gives.
bool clsElaboraFatture::UpdateDatiRegistrazioneInScadenza(const Variant& tipo, const Variant& Codice_Cliente,
                                                          const Variant& DataDocumento, const Variant& Serie,
                                                          const Variant& NumeroDocumento,
                                                          const Variant& numeroRegistrazione,
                                                          const Variant& DataRegistrazione) {
    const auto [sql, valori] = DatiRegistrazioneInScadenza(tipo, Codice_Cliente, DataDocumento, Serie, NumeroDocumento,
                                                           numeroRegistrazione, DataRegistrazione);
    return cn->Execute(sql, valori) > 0;
}

// Queues the same statement on the connection instead of running it, and so cannot report whether
// any due date matched. Use the direct form when that answer matters.
void clsElaboraFatture::AccodaDatiRegistrazioneInScadenza(const Variant& tipo, const Variant& Codice_Cliente,
                                                          const Variant& DataDocumento, const Variant& Serie,
                                                          const Variant& NumeroDocumento,
                                                          const Variant& numeroRegistrazione,
                                                          const Variant& DataRegistrazione) {
    const auto [sql, valori] = DatiRegistrazioneInScadenza(tipo, Codice_Cliente, DataDocumento, Serie, NumeroDocumento,
                                                           numeroRegistrazione, DataRegistrazione);
    cn->Accoda(sql, valori);
}

// Returns the number of the advance's due date, or 0 when there is none.
qint32 clsElaboraFatture::GetNumeroScadenzaAcconto(const Variant& tipo, const Variant& Codice_Cliente,
                                                   const Variant& DataDocumento, const Variant& Serie,
                                                   const Variant& NumeroDocumento, const Variant& TipoEffetto,
                                                   const Variant& ImportoEffetto, const Variant& Note) {
    Condizioni c = Documento(tipo, Codice_Cliente, DataDocumento, Serie, NumeroDocumento);
    c.Testo("Tipo di Effetto", TipoEffetto);
    c.Importo("Importo Scadenza", ImportoEffetto);
    c.Testo("Note", Note);
    // Two advances can be equal in all these columns; ordering by number makes the choice the
    // lowest one and repeatable.
    const Variant v = cn->Scalar(QStringLiteral("SELECT [Numero Progressivo] FROM [Scadenziario] WHERE ") + c.Where() +
                                     QStringLiteral(" ORDER BY [Numero Progressivo] LIMIT 1"),
                                 c.valori);
    return v.isNull() || v.isEmpty() ? 0 : qint32(Numero(v));
}

// Answers the same question from rows already read. The result is the number, 0 for a checked
// absence, or -1 when nothing can be said and the caller has to use GetNumeroScadenzaAcconto. The
// first column of the rows must be the progressive number.
qint32 clsElaboraFatture::ScadenzaAccontoVerificata(const db::ResultSet& scadenze, const Variant& tipo,
                                                   const Variant& Codice_Cliente, const Variant& DataDocumento,
                                                   const Variant& Serie, const Variant& NumeroDocumento,
                                                   const Variant& TipoEffetto, const Variant& ImportoEffetto,
                                                   const Variant& Note, std::function<void()> rifiutata) {
    // The check needs PostgreSQL and an open transaction; without columns there is nothing to look
    // names up in. These cases give -1, not 0, so they are not taken for an absence.
    if (cn->kind() != db::Kind::PostgreSQL || cn->TransactionLevel() == 0 || scadenze.columns.empty()) return -1;
    Condizioni c = Documento(tipo, Codice_Cliente, DataDocumento, Serie, NumeroDocumento);
    c.Testo("Tipo di Effetto", TipoEffetto);
    c.Importo("Importo Scadenza", ImportoEffetto);
    c.Testo("Note", Note);
    QHash<QString, size_t> colonne;
    for (size_t i = 0; i < scadenze.columns.size(); ++i) colonne.insert(scadenze.columns[i].name.toLower(), i);
    // The row accessor returns a reference, so the Null for a missing column needs an object that
    // outlives the call. Such a column then satisfies only the conditions on empty values.
    static const Variant nulla = Variant::null();
    // The first by number, as the read orders them.
    std::optional<size_t> trovata;
    for (size_t r = 0; r < scadenze.rows; ++r) {
        const Condizioni::Riga riga = [&](const QString& colonna) -> const Variant& {
            const auto it = colonne.constFind(colonna.toLower());
            return it == colonne.constEnd() ? nulla : scadenze.at(r, *it);
        };
        // Numbers are compared as numbers, so 9 comes before 10, and the rows may arrive in any
        // order.
        if (c.Vale(riga) && (!trovata || Numero(scadenze.at(r, 0)) < Numero(scadenze.at(*trovata, 0)))) trovata = r;
    }
    // The expected answer has the shape of the query below: one column and one row, or no row when
    // nothing was found. An absence is therefore verified as well.
    db::ResultSet attesa;
    attesa.columns.assign(scadenze.columns.begin(), scadenze.columns.begin() + 1);
    if (trovata) {
        attesa.current().push_back(scadenze.at(*trovata, 0));
        attesa.endRow();
    }
    // The query must stay the same as in GetNumeroScadenzaAcconto, with its order and limit, or
    // the expected answer would be compared with a different question.
    if (!letture::VerificaRighe(cn, QStringLiteral("SELECT [Numero Progressivo] FROM [Scadenziario] WHERE ") + c.Where() +
                                        QStringLiteral(" ORDER BY [Numero Progressivo] LIMIT 1"),
                                c.valori, attesa,
                                QStringLiteral("Le scadenze del documento sono state variate nel frattempo."),
                                std::move(rifiutata)))
        return -1;
    return trovata ? qint32(Numero(scadenze.at(*trovata, 0))) : 0;
}

// ---- What the automatic entries share ----

RigaAutomaticaPrimaNota clsElaboraFatture::RigaSenzaIva(qint32 numero, const Variant& data, int n, const char* dareAvere,
                                                        const QString& conto, const Variant& causale,
                                                        const QString& descrizione, const Currency& importo) {
    // One date serves as registration, accrual and document date, and the VAT and customer or
    // supplier fields stay blank. Callers set only what differs from this.
    RigaAutomaticaPrimaNota r;
    r.NumeroRegistrazioneTmp = Variant(numero);
    r.DataRegistrazioneTmp = data;
    r.DataCompetenzaTmp = data;
    r.TipoRigaIvaNormaleTmp = Variant(QString());
    r.NumRigaAVideoTmp = Variant(n);
    r.DareAvereTmp = Variant(dareAvere);
    r.SottocontoTmp = Variant(conto);
    r.IndClienteFornitoreTmp = Variant(QString());
    r.CodClienteFornitoreTmp = Variant(QString());
    r.CodiceCausaleTmp = causale;
    r.DescrizioneSupplementareTmp = Variant(descrizione);
    r.ImportoMovimentoTmp = importo;
    r.TipoRegistroIvaTmp = Variant("0");
    r.NumRegistroIvaTmp = Variant("00");
    r.DataDocumentoTmp = data;
    r.SerieDocumentoTmp = Variant(QString());
    r.ValutaTmp = Variant(QString());
    // ScriviRecordPrimaNota divides by the rate, so 1 keeps the amount as it is.
    r.CambioTmp = 1;
    return r;
}

// Number and lines share one transaction. If another posting took the same number, everything is
// rolled back and tried again with a fresh one, so scrivi can run several times and must not keep
// effects outside the database. Returns 0 when scrivi declines.
qint32 clsElaboraFatture::NuovaRegistrazione(clsPrimaNota& objPrimaNota, AvvisiDifferiti& avvisi,
                                             const std::function<bool(qint32 numero)>& scrivi,
                                             const std::function<void()>& presa) {
    for (int tentativo = 0;; ++tentativo) {
        cn->BeginTrans();
        try {
            // The numbering is locked before presa runs, and the number is read after both.
            // Without presa no lock is taken here, and a clash is left to the duplicate key
            // handling.
            if (presa) {
                objPrimaNota.BloccaProgressiviPrimaNota();
                presa();
            }
            const qint32 numero = vb::CLng(objPrimaNota.GetNumeroNuovaRegistrazionePrimaNota());
            // A refusal is not an error: the work is undone, there is no retry, and the warnings
            // collected by scrivi remain for the caller.
            if (!scrivi(numero)) {
                cn->RollbackTrans();
                return 0;
            }
            cn->CommitTrans();
            return numero;
        } catch (const db::DbError& e) {
            cn->RollbackTrans();
            // Only a duplicate key is retried, also when it comes up at commit. Counting from 0,
            // the 21st failed attempt passes the error on.
            if (e.Number() != db::dberr::DuplicateKey || tentativo >= 20) throw;
            // The next attempt would collect the same warnings again. This also empties what was
            // in the list before the call, so earlier warnings must not be left in it.
            avvisi.clear();
        } catch (...) {
            // Errors of other kinds also close the transaction before they travel on, so the
            // caller gets the connection back without this level open.
            cn->RollbackTrans();
            throw;
        }
    }
}

} // namespace ravo
