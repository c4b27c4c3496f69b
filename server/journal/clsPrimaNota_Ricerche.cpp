// clsPrimaNota: the look-ups of a registration's lines, dates, documents and VAT data.
#include "clsCausaliContabili.h"
#include "clsPianoConti.h"
#include "clsPrimaNota.h"
#include "clsPrimaNota_Interno.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "db/TransactionId.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "setup/SetupUtil.h"
#include "ui/UserInterface.h"
#include <QHash>
#include <QSet>
#include <mutex>

namespace ravo {

namespace mcs = modComuniRavo;
using namespace primanota;

// ---- Look-ups ----

namespace {

// A numeric condition: an empty value matches 0 or Null; any other the number.
void CondizioneNumero(Condizione& k, const QString& colonna, const Variant& valore) {
    if (Vuoto(valore)) {
        // The parentheses keep the OR apart from the conditions joined before and after it. No
        // value is added to the parameters, since this text has no placeholder; text and
        // parameters must grow together.
        k.where += QStringLiteral(" AND (%1 = 0 OR %1 IS NULL)").arg(colonna);
        return;
    }
    // A value that is neither empty nor numeric stops the look-up with an error, where
    // CondizioneGiorno turns an unreadable value into a condition no row meets. Callers must
    // expect the exception.
    if (!valore.isNumber() && !vb::IsNumeric(valore))
        throw RuntimeError(err::TypeMismatch, QStringLiteral("Type mismatch"));
    k.where += QStringLiteral(" AND %1 = ?").arg(colonna);
    k.params.emplace_back(valore.toLong());
}

// A date condition: Null matches a missing date; a date that day; anything else nothing.
void CondizioneGiorno(Condizione& k, const QString& colonna, const Variant& valore) {
    if (valore.isNull()) {
        k.where += QStringLiteral(" AND %1 IS NULL").arg(colonna);
    } else if (valore.isDate() || (!Vuoto(valore) && vb::IsDate(valore))) {
        // DateValue drops the time of day, so both bounds fall at midnight.
        const QDate d = vb::DateValue(valore).date();
        // Half-open range: 15/03/2024 gives from 15/03 up to but not including 16/03, so a stored
        // value carrying a time on the 15th still matches. A plain equality would miss it.
        k.where += QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(colonna);
        k.params.emplace_back(d);
        k.params.emplace_back(d.addDays(1));
    } else {
        // Keeps the statement valid while no row can meet it, so a document look-up with an
        // unreadable date answers that nothing was found rather than ignoring the date.
        k.where += QStringLiteral(" AND 1 = 0");
    }
}

// A text condition (trimmed value), always joined with AND to what comes before.
void CondizioneT(Condizione& k, const QString& colonna, const Variant& valore) {
    // The condition is built in a fresh string because the helper is made to start a WHERE clause
    // by itself, as DellaSerie uses it; the leading AND is added here. The values go straight into
    // k.params, so they keep the order of the placeholders.
    QString w;
    setup::CondizioneTesto(w, k.params, colonna, Variant(Tr(valore)));
    k.where += QStringLiteral(" AND") + w;
}

// Null, empty and non-date values give an empty text, so callers need no Null check. The format is
// fixed: 5 March 2024 gives 05/03/2024, without any time.
QString TestoData(const Variant& v) {
    if (v.isNull() || v.isEmpty() || !vb::IsDate(v)) return QString();
    return vb::DateValue(v).date().toString(QStringLiteral("dd/MM/yyyy"));
}

// Reads a column as text, with an empty text as the default handed to GetValoreCampo. The
// recordset must stand on a row, so callers test Eof first.
QString TestoCampo(db::Recordset& rs, const QString& nome) {
    return vb::AsText(mcs::GetValoreCampo(rs.Fields(nome), Variant(QString())));
}

// Reads one date from a VAT line that meets the given conditions within a year. The conditions
// must begin with AND, because they are appended to an open WHERE clause. They are taken by value,
// so adding the year leaves the caller's copy alone. No matching line gives an empty text.
QString PrimaDataAnno(const db::ConnectionPtr& cn, const QString& colonnaLetta, const Variant& anno, Condizione k) {
    const qint32 a = mcs::ConvertiInLong(anno);
    // The year is tested on the accrual date whichever column is being read: for 2024 the bounds
    // are 01/01/2024 and 31/12/2024. A document dated December 2023 but accrued in January 2024 is
    // therefore found under 2024.
    CondizioneIntervallo(k, QStringLiteral("[DataCompetenza]"), QDate(a, 1, 1), QDate(a, 12, 31));
    return TestoData(cn->Scalar(QStringLiteral("SELECT ") + colonnaLetta +
                                    QStringLiteral(" FROM [Prima Nota] WHERE [TipoRigaIvaNormale] = 'I'") + k.where +
                                    QStringLiteral(" LIMIT 1"),
                                k.params));
}

} // namespace

qint32 clsPrimaNota::GetMaxRigheVideo(const Variant& numeroRegistrazione, const Variant& TipoRigaIvaNormale) {
    // Any value other than I, an empty one included, selects the ordinary accounting lines.
    const bool iva = Tr(TipoRigaIvaNormale) == QLatin1String("I");
    // The two kinds of line have separate highest row numbers. The coalesce keeps lines whose kind
    // is Null among the ordinary ones; a bare comparison with Null would be neither true nor false
    // and would drop them.
    return mcs::ConvertiInLong(cn->Scalar(
        QStringLiteral("SELECT MAX([NumRigaAVideo]) FROM [Prima Nota] WHERE [NumeroRegistrazione] = ? AND ") +
            (iva ? QStringLiteral("[TipoRigaIvaNormale] = 'I'")
                 : QStringLiteral("coalesce([TipoRigaIvaNormale], '') <> 'I'")),
        {Variant(NumeroChiave(numeroRegistrazione))}));
}

// Counts the lines that are not VAT lines, a Null kind included. Its condition is the exact
// complement of the one in GetNumeroRecordIva, so the two counts add up to all lines of the
// registration; change them together.
qint32 clsPrimaNota::GetNumeroRecordContabili(const Variant& numeroRegistrazione) {
    return mcs::ConvertiInLong(
        cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Prima Nota] WHERE [NumeroRegistrazione] = ? "
                                  "AND coalesce([TipoRigaIvaNormale], '') <> 'I'"),
                   {Variant(NumeroChiave(numeroRegistrazione))}));
}

qint32 clsPrimaNota::GetNumeroRecordIva(const Variant& numeroRegistrazione) {
    return mcs::ConvertiInLong(
        cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Prima Nota] WHERE [NumeroRegistrazione] = ? "
                                  "AND [TipoRigaIvaNormale] = 'I'"),
                   {Variant(NumeroChiave(numeroRegistrazione))}));
}

// Takes the causal from a single line of the registration, of either kind, so it relies on the
// lines sharing the same causal.
QString clsPrimaNota::GetCausaleContabileRegistrazione(const QString& numeroRegistrazione) {
    return Tr(
        cn->Scalar(QStringLiteral("SELECT [CodiceCausale] FROM [Prima Nota] WHERE [NumeroRegistrazione] = ? LIMIT 1"),
                   {Variant(NumeroChiave(Variant(numeroRegistrazione)))}));
}

// A registration that is not stored gives an empty text, through the Null that TestoData accepts.
QString clsPrimaNota::GetDataRegistrazione(const QString& numeroRegistrazione) {
    return TestoData(cn->Scalar(
        QStringLiteral("SELECT [DataRegistrazione] FROM [Prima Nota] WHERE [NumeroRegistrazione] = ? LIMIT 1"),
        {Variant(NumeroChiave(Variant(numeroRegistrazione)))}));
}

// Works on the connection passed in, not on the one the object holds.
QDate clsPrimaNota::GetDataMinimaRegistrazionePrimaNota(const db::ConnectionPtr& cn) {
    const Variant v = cn->Scalar(QStringLiteral("SELECT MIN([DataRegistrazione]) FROM [Prima Nota]"));
    // MIN over an empty table yields Null; the fallback of 1 January 1900 lets callers compare
    // with a valid date in every case.
    return v.isNull() || !vb::IsDate(v) ? QDate(1900, 1, 1) : vb::DateValue(v).date();
}

// The period code decides how far the date moves: empty or 0 gives the end of the following month,
// 1 the end of the following quarter, and any other code leaves the date as it is.
QDate clsPrimaNota::GetDataCompetenzaIVAPropostaAutotrasportatori(const QString& strDataDocumento,
                                                                  const QString& PeriodicitaLiquidazione) {
    const Variant testo(strDataDocumento);
    // A missing or unreadable document date is replaced by today's, so a proposal is still made.
    const QDate d = vb::IsDate(testo) ? vb::DateValue(testo).date() : vb::Date().date();
    const QString p = PeriodicitaLiquidazione.trimmed();
    // Starting from the first of the month avoids trouble with month lengths: 31/01/2024 becomes
    // 01/01, two months on is 01/03, and one day back is 29/02/2024, leap year included.
    if (p.isEmpty() || p == QLatin1String("0")) return QDate(d.year(), d.month(), 1).addMonths(2).addDays(-1);
    if (p == QLatin1String("1")) {
        // The last month of the next quarter.
        const int fine = ((d.month() - 1) / 3 + 2) * 3;
        // The month number may pass 12, so months are counted from 1 January instead of building
        // the date directly. May gives (1 + 2) * 3 = 9, hence 1 September; November gives (3 + 2)
        // * 3 = 15, hence 1 March of the next year.
        const QDate primo = QDate(d.year(), 1, 1).addMonths(fine - 1);
        // The last day of that month: 30 September and 31 March in the two cases above.
        return primo.addMonths(1).addDays(-1);
    }
    return d;
}

// Counts lines, not distinct due dates: two lines carrying the same key count as two.
qint32 clsPrimaNota::GetNumeroScadenzeCollegate(const Variant& numeroRegistrazione) {
    // A key of 0 is the column's default, not a due date.
    return mcs::ConvertiInLong(
        cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Prima Nota] WHERE [NumeroRegistrazione] = ? "
                                  "AND [KeyScadenze] IS NOT NULL AND [KeyScadenze] <> 0"),
                   {Variant(NumeroChiave(numeroRegistrazione))}));
}

QString clsPrimaNota::GetDataDocumento(const Variant& AnnoCompetenza, const Variant& NumeroDocumento,
                                       const Variant& SerieDocumento, const Variant& TipoRegistroIva,
                                       const Variant& NumRegistroIva) {
    // The register type is compared with the one stored on the line itself, whereas SqlDocumento
    // takes it from the line's causal.
    Condizione k;
    CondizioneNumero(k, QStringLiteral("[NumeroDocumento]"), NumeroDocumento);
    CondizioneT(k, QStringLiteral("[SerieDocumento]"), SerieDocumento);
    CondizioneT(k, QStringLiteral("[TipoRegistroIva]"), TipoRegistroIva);
    CondizioneT(k, QStringLiteral("[NumRegistroIva]"), NumRegistroIva);
    return PrimaDataAnno(cn, QStringLiteral("[DataDocumento]"), AnnoCompetenza, k);
}

QString clsPrimaNota::GetDataCompetenzaProtocollo(const Variant& AnnoCompetenza, const Variant& NumeroDiProtocollo,
                                                  const Variant& TipoRegistroIva, const Variant& NumRegistroIva) {
    Condizione k;
    // An empty protocol number looks for lines without one, stored as 0 or Null; it does not widen
    // the search to every protocol.
    CondizioneNumero(k, QStringLiteral("[NumeroDiProtocollo]"), NumeroDiProtocollo);
    CondizioneT(k, QStringLiteral("[TipoRegistroIva]"), TipoRegistroIva);
    CondizioneT(k, QStringLiteral("[NumRegistroIva]"), NumRegistroIva);
    return PrimaDataAnno(cn, QStringLiteral("[DataCompetenza]"), AnnoCompetenza, k);
}

namespace {

// The read of the first VAT line of another registration that holds the same document;
// the register type and document kind are those of the stored line's causal.
Condizione SqlDocumento(const Variant& numeroRegistrazione, Condizione k, const Variant& DataDocumento,
                        const Variant& indicatoreCliFor, const Variant& codiceCliFor, const Variant& TipoCausale,
                        const Variant& TipoRegistroIva, const Variant& NumRegistroIva, const Condizione& ordine = {}) {
    // Leaves out the registration being worked on, which would otherwise find its own document
    // when saved again. The column names carry their table from here on, because the joined tables
    // share names such as CodiceCausale and TipoRegistroIva.
    k.where += QStringLiteral(" AND [Prima Nota].[NumeroRegistrazione] <> ?");
    k.params.emplace_back(NumeroChiave(numeroRegistrazione));
    CondizioneGiorno(k, QStringLiteral("[Prima Nota].[DataDocumento]"), DataDocumento);
    CondizioneT(k, QStringLiteral("[Prima Nota].[IndicatoreCliFor]"), indicatoreCliFor);
    CondizioneT(k, QStringLiteral("[Prima Nota].[CodiceCliFor]"), codiceCliFor);
    CondizioneT(k, QStringLiteral("[Causali Contabili].[TipoCausale]"), TipoCausale);
    CondizioneT(k, QStringLiteral("[Causali Contabili].[TipoRegistroIva]"), TipoRegistroIva);
    CondizioneT(k, QStringLiteral("[Prima Nota].[NumRegistroIva]"), NumRegistroIva);
    // The values of the ordering go in last because its placeholders come last in the statement.
    // They are bound by position, so a condition added above must push its values at the same
    // point as its text.
    k.params.insert(k.params.end(), ordine.params.begin(), ordine.params.end());
    // From here k.where holds the whole statement instead of a list of conditions, so the result
    // can be run or nested but no longer extended with AND.
    k.where = QStringLiteral("SELECT [Prima Nota].[NumeroRegistrazione] FROM [Prima Nota] LEFT JOIN [Causali Contabili] "
                             "ON [Causali Contabili].[CodiceCausale] = [Prima Nota].[CodiceCausale] "
                             "WHERE [Prima Nota].[TipoRigaIvaNormale] = 'I'") +
              k.where + ordine.where + QStringLiteral(" LIMIT 1");
    return k;
}

// The read of ExistsRegistrazioneDocumento.
Condizione SqlRegistrazioneDocumento(const Variant& numeroRegistrazione, const Variant& DataDocumento,
                                     const Variant& NumeroDocumento, const Variant& SerieDocumento,
                                     const Variant& indicatoreCliFor, const Variant& codiceCliFor,
                                     const Variant& TipoCausale, const Variant& TipoRegistroIva,
                                     const Variant& NumRegistroIva, const QString& numeroDocumentoEsteso) {
    Condizione k;
    CondizioneNumero(k, QStringLiteral("[Prima Nota].[NumeroDocumento]"), NumeroDocumento);
    CondizioneT(k, QStringLiteral("[Prima Nota].[SerieDocumento]"), SerieDocumento);
    // The complete number counts just for suppliers, marked F, and when it is given; otherwise the
    // number and series alone decide.
    if (numeroDocumentoEsteso.trimmed().isEmpty() || Tr(indicatoreCliFor) != QLatin1String("F"))
        return SqlDocumento(numeroRegistrazione, k, DataDocumento, indicatoreCliFor, codiceCliFor, TipoCausale,
                            TipoRegistroIva, NumRegistroIva);
    // A supplier's document also by its complete number, in the same look-up: a
    // registration with the number and series comes first, as when asked apart.
    const auto senzaAnd = [](const QString& w) { return w.mid(w.indexOf(QLatin1String("AND")) + 3).trimmed(); };
    // Built apart from k, so that its text and values can be placed as the second alternative.
    Condizione esteso;
    CondizioneT(esteso, QStringLiteral("[Prima Nota].[NumeroDocumentoEsteso]"), Variant(numeroDocumentoEsteso));
    // Cuts just the leading AND, so the text can stand inside parentheses: "AND A = ? AND B = ?"
    // becomes "A = ? AND B = ?", with the inner AND kept.
    const QString perNumero = senzaAnd(k.where);
    Condizione entrambi;
    // The outer parentheses matter: without them the OR would let a match by number escape the
    // later conditions on date, party and register. Both texts are passed in one arg call, so a
    // percent sign in the first is not taken for a place to fill.
    entrambi.where = QStringLiteral(" AND ((%1) OR (%2))").arg(perNumero, senzaAnd(esteso.where));
    entrambi.params = k.params;
    entrambi.params.insert(entrambi.params.end(), esteso.params.begin(), esteso.params.end());
    Condizione ordine;
    // A match by number and series sorts as 0, a match by complete number alone as 1, and the
    // LIMIT 1 that follows keeps the lowest.
    ordine.where = QStringLiteral(" ORDER BY CASE WHEN %1 THEN 0 ELSE 1 END").arg(perNumero);
    // The number and series condition appears twice in the statement, in the filter and in the
    // ordering, so its values must be bound twice.
    ordine.params = k.params;
    return SqlDocumento(numeroRegistrazione, entrambi, DataDocumento, indicatoreCliFor, codiceCliFor, TipoCausale,
                        TipoRegistroIva, NumRegistroIva, ordine);
}

bool CercaDocumento(const db::ConnectionPtr& cn, Variant& numeroRegistrazione, const Condizione& lettura) {
    const Variant n = cn->Scalar(lettura.where, lettura.params);
    // With no match the caller's number is left untouched, so it may be used afterwards as it was.
    if (n.isNull()) return false;
    numeroRegistrazione = Variant(Tr(n));
    return true;
}

} // namespace

// The number works both ways: on entry it is the registration to leave out, on a true result it
// has become the one that holds the document. Keep a copy if the original is still needed.
bool clsPrimaNota::ExistsRegistrazioneDocumento(Variant& numeroRegistrazione, const Variant& DataDocumento,
                                                const Variant& NumeroDocumento, const Variant& SerieDocumento,
                                                const Variant& indicatoreCliFor, const Variant& codiceCliFor,
                                                const Variant& TipoCausale, const Variant& TipoRegistroIva,
                                                const Variant& NumRegistroIva, const QString& numeroDocumentoEsteso) {
    // The statement and its values are complete before CercaDocumento runs, so overwriting the
    // number there cannot change the search.
    return CercaDocumento(cn, numeroRegistrazione,
                          SqlRegistrazioneDocumento(numeroRegistrazione, DataDocumento, NumeroDocumento, SerieDocumento,
                                                    indicatoreCliFor, codiceCliFor, TipoCausale, TipoRegistroIva,
                                                    NumRegistroIva, numeroDocumentoEsteso));
}

// Queues the same search as ExistsRegistrazioneDocumento as a check made by the server. True says
// that the check was queued, not that the document is free: a refusal arrives later through
// seRegistrato.
bool clsPrimaNota::AccodaVerificaDocumento(const Variant& numeroRegistrazione, const Variant& DataDocumento,
                                           const Variant& NumeroDocumento, const Variant& SerieDocumento,
                                           const Variant& indicatoreCliFor, const Variant& codiceCliFor,
                                           const Variant& TipoCausale, const Variant& TipoRegistroIva,
                                           const Variant& NumRegistroIva, const QString& numeroDocumentoEsteso,
                                           const QString& accettata, std::function<void()> seRegistrato) {
    // False means that nothing was queued and seRegistrato will not be called, so the caller has
    // to ask in another way.
    if (cn->kind() != db::Kind::PostgreSQL || cn->TransactionLevel() == 0) return false;
    Condizione k = SqlRegistrazioneDocumento(numeroRegistrazione, DataDocumento, NumeroDocumento, SerieDocumento,
                                             indicatoreCliFor, codiceCliFor, TipoCausale, TipoRegistroIva, NumRegistroIva,
                                             numeroDocumentoEsteso);
    // The registration the look-up would find first: none, or the one the caller accepted.
    k.params.emplace_back(accettata);
    // With no registration found the subquery is Null, the comparison is Null and coalesce makes
    // it TRUE, so the check passes. If 00012 is found, it passes when the accepted number is 00012
    // and fails when it is 00015. The accepted number is bound last, as its placeholder follows
    // the subquery.
    cn->AccodaVerifica(QStringLiteral("SELECT coalesce(trim((%1)) = ?, TRUE)").arg(k.where), k.params,
                       std::move(seRegistrato));
    return true;
}

bool clsPrimaNota::ExistsRegistrazioneDocumentoEsteso(Variant& numeroRegistrazione, const Variant& DataDocumento,
                                                      const Variant& numeroDocumentoEsteso,
                                                      const Variant& indicatoreCliFor, const Variant& codiceCliFor,
                                                      const Variant& TipoCausale, const Variant& TipoRegistroIva,
                                                      const Variant& NumRegistroIva) {
    // Searches by the complete number alone, without the series or the short number, and for
    // whatever party indicator is passed.
    Condizione k;
    CondizioneT(k, QStringLiteral("[Prima Nota].[NumeroDocumentoEsteso]"), numeroDocumentoEsteso);
    return CercaDocumento(cn, numeroRegistrazione,
                          SqlDocumento(numeroRegistrazione, k, DataDocumento, indicatoreCliFor, codiceCliFor, TipoCausale,
                                       TipoRegistroIva, NumRegistroIva));
}

bool clsPrimaNota::GetDatiIVARegistrazione(const QString& numeroRegistrazione, QString& indicatoreCliFor,
                                           QString& codiceCliFor, QString& DataRegistrazione,
                                           QString& DataCompetenzaIVA, QString& codiceCausale, QString& NumRegistroIva,
                                           qint32& NumeroDiProtocollo, QString& DataDocumento, QString& SerieDocumento,
                                           qint32& NumeroDocumento, QString& Valuta, double& Cambio) {
    // The results are reset before the read, so a false return leaves neutral values and nothing
    // from an earlier call.
    indicatoreCliFor = codiceCliFor = DataRegistrazione = DataCompetenzaIVA = codiceCausale = NumRegistroIva =
        DataDocumento = SerieDocumento = Valuta = QString();
    NumeroDiProtocollo = NumeroDocumento = 0;
    Cambio = 1;
    db::Recordset rs;
    // The data come from one VAT line, so a registration with accounting lines only returns false
    // even though it exists.
    rs.Open(
        QStringLiteral("SELECT [IndicatoreCliFor], [CodiceCliFor], [DataRegistrazione], [DataCompetenzaIVA], "
                       "[CodiceCausale], [NumRegistroIva], [NumeroDiProtocollo], [DataDocumento], [SerieDocumento], "
                       "[NumeroDocumento], [Valuta], [Cambio] FROM [Prima Nota] WHERE [NumeroRegistrazione] = ? "
                       "AND [TipoRigaIvaNormale] = 'I' LIMIT 1"),
        cn, db::LockType::ReadOnly, {Variant(NumeroChiave(Variant(numeroRegistrazione)))});
    if (rs.Eof()) return false;
    indicatoreCliFor = TestoCampo(rs, QStringLiteral("IndicatoreCliFor"));
    codiceCliFor = TestoCampo(rs, QStringLiteral("CodiceCliFor"));
    DataRegistrazione = TestoData(rs[QStringLiteral("DataRegistrazione")]);
    DataCompetenzaIVA = TestoData(rs[QStringLiteral("DataCompetenzaIVA")]);
    codiceCausale = TestoCampo(rs, QStringLiteral("CodiceCausale"));
    NumRegistroIva = TestoCampo(rs, QStringLiteral("NumRegistroIva"));
    NumeroDiProtocollo = mcs::ConvertiInLong(rs[QStringLiteral("NumeroDiProtocollo")]);
    DataDocumento = TestoData(rs[QStringLiteral("DataDocumento")]);
    SerieDocumento = TestoCampo(rs, QStringLiteral("SerieDocumento"));
    NumeroDocumento = mcs::ConvertiInLong(rs[QStringLiteral("NumeroDocumento")]);
    Valuta = TestoCampo(rs, QStringLiteral("Valuta"));
    const Variant& c = rs[QStringLiteral("Cambio")];
    // A line without an exchange rate gets 1, the same value set above for a registration with no
    // VAT line.
    Cambio = c.isNull() ? 1.0 : mcs::ConvertiInDouble(c);
    return true;
}

bool clsPrimaNota::GetEstremiDocumento(const QString& numeroRegistrazione, QString& indicatoreCliFor,
                                       QString& codiceCliFor, QString& DataDocumento, QString& SerieDocumento,
                                       qint32& NumeroDocumento) {
    // Reset first, as in GetDatiIVARegistrazione: the caller gets empty texts and 0 when there is
    // no VAT line.
    indicatoreCliFor = codiceCliFor = DataDocumento = SerieDocumento = QString();
    NumeroDocumento = 0;
    db::Recordset rs;
    rs.Open(QStringLiteral(
                "SELECT [IndicatoreCliFor], [CodiceCliFor], [DataDocumento], [SerieDocumento], [NumeroDocumento] "
                "FROM [Prima Nota] WHERE [NumeroRegistrazione] = ? AND [TipoRigaIvaNormale] = 'I' LIMIT 1"),
            cn, db::LockType::ReadOnly, {Variant(NumeroChiave(Variant(numeroRegistrazione)))});
    if (rs.Eof()) return false;
    indicatoreCliFor = TestoCampo(rs, QStringLiteral("IndicatoreCliFor"));
    codiceCliFor = TestoCampo(rs, QStringLiteral("CodiceCliFor"));
    DataDocumento = TestoData(rs[QStringLiteral("DataDocumento")]);
    SerieDocumento = TestoCampo(rs, QStringLiteral("SerieDocumento"));
    NumeroDocumento = mcs::ConvertiInLong(rs[QStringLiteral("NumeroDocumento")]);
    return true;
}

} // namespace ravo
