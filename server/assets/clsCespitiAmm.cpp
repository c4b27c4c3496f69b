// Balances and dates of an asset by movement kind.
#include "assets/clsCespitiAmm.h"
#include "assets/TipiMovimentazione.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"

namespace ravo {

namespace {

// Rows of the asset joined to their header and causal (a row without either is out).
const QString kDa = QStringLiteral(
    " FROM [CespitiMovimentiRighe] r INNER JOIN [CespitiMovimentiTestate] t ON t.[NumeroMovimento] = "
    "r.[NumeroMovimento] INNER JOIN [Causali Cespiti] c ON c.[Codice] = t.[CausaleCespiti] WHERE r.[CodiceCespite] = ?");

// A row's amount in account currency: divided by the rate, rounded as money. At
// rate 1 (0 and Null count as 1) the stored amount already is that: the division
// and the rounding, costly on the file kind, are skipped.
QString Importo(const QString& colonna) {
    // The name replaces both %1 marks, so one expression reads the same column in either branch.
    // With amount 100 and rate 3 a row gives 33.3333. The sums are built over this expression, so
    // rounding is done row by row: two rows of 10 at rate 3 add up to 6.6666, not the 6.6667 that
    // 20 / 3 would give.
    return QStringLiteral("CASE WHEN coalesce(t.[Cambio], 0) IN (0, 1) THEN coalesce(r.[%1], 0) ELSE "
                          "round(CAST(coalesce(r.[%1], 0) / t.[Cambio] AS NUMERIC), 4) END")
        .arg(colonna);
}

// The date goes into the SQL as text, not as a parameter. An invalid time with a valid date makes
// QDateTime take midnight, so a bound built here is the very start of the day.
QString Letterale(const QDate& d) { return modComuniRavo::DataSQL(Variant(QDateTime(d, QTime()))); }

// Null, empty and unreadable values all come back as the caller's nessuna. The caller picks which
// no-date value it wants and must test for that same one.
QDate ComeData(const Variant& v, const QDate& nessuna) {
    if (v.isNull() || v.isEmpty()) return nessuna;
    // An aggregate of a date column comes back from the file kind as its stored
    // text "YYYY-MM-DD[ HH:MM:SS]": read directly, it costs far less than the
    // general date conversion, which the balance readers would pay on every group.
    if (v.isString()) {
        // The length test comes first because positions 4 and 7 are read next. Text of the right
        // shape that is no real day, such as 2023-02-30, is not accepted here and goes on to the
        // general conversion.
        const QString t = v.toString();
        if (t.size() >= 10 && t[4] == QLatin1Char('-') && t[7] == QLatin1Char('-')) {
            const QStringView w(t);
            const QDate d(w.mid(0, 4).toInt(), w.mid(5, 2).toInt(), w.mid(8, 2).toInt());
            if (d.isValid()) return d;
        }
    }
    if (!vb::IsDate(v)) return nessuna;
    return vb::DateValue(v).date();
}

// Starts with AND because it is appended right after kDa, which already carries the WHERE and the
// asset's parameter.
const QString kAmmortamento = QStringLiteral(" AND c.[TipoMovimentazione] IN (%1, %2)")
                                  .arg(cespiti::AmmortamOrdinarioRidotto)
                                  .arg(cespiti::AmmortamAnticipato);

} // namespace

// ---- One query for everything ----

SaldiCespite::Importi SaldiCespite::FinoAnno(int tipo, int anno) const {
    // The map is ordered by kind and then year, so the scan starts at the earliest year of the
    // kind and stops at another kind or a later year. With years 2020, 2021 and 2023 stored and
    // anno 2022, it adds 2020 and 2021.
    Importi s;
    for (auto it = perTipoAnno.lower_bound({tipo, INT_MIN}); it != perTipoAnno.end() && it->first.first == tipo &&
                                                             it->first.second <= anno;
         ++it) {
        s.fisc += it->second.fisc;
        s.fiscDed += it->second.fiscDed;
        s.civ += it->second.civ;
    }
    return s;
}

SaldiCespite::Importi SaldiCespite::Anno(int tipo, int anno) const {
    // Looked up with find, so asking for a year without movements gives zeros and adds no entry.
    // That matters because other code reads the presence of a key as "there are movements".
    const auto it = perTipoAnno.find({tipo, anno});
    return it == perTipoAnno.end() ? Importi{} : it->second;
}

int SaldiCespite::AnniAmmortamento(int annoDa, int anno) const {
    // A year holding both kinds counts once: ordinary in 2021 and 2022 plus accelerated in 2022
    // gives 2. When annoDa is after anno the loop does not run and the result is 0.
    int n = 0;
    for (int y = annoDa; y <= anno; ++y)
        if (perTipoAnno.count({cespiti::AmmortamOrdinarioRidotto, y}) || perTipoAnno.count({cespiti::AmmortamAnticipato, y}))
            ++n;
    return n;
}

namespace {

// The grouped columns of the balance readers: kind, competence year, the three
// amounts and the dates (columns 0 to 7).
QString ColonneSaldi() {
    // AggiungiGruppo reads these columns by position, so their order here and the offsets there
    // must change together. The three expressions are filled in by a single arg call, which keeps
    // text already inserted from being scanned for marks again.
    return QStringLiteral("c.[TipoMovimentazione] AS [Tipo], year(t.[DataCompetenza]) AS [Anno], "
                          "sum(%1) AS [Fisc], sum(%2) AS [FiscDed], sum(%3) AS [Civ], min(t.[DataDocumento]) AS "
                          "[MinDoc], min(t.[DataCompetenza]) AS [MinComp], max(t.[DataCompetenza]) AS [MaxComp]")
        .arg(Importo(QStringLiteral("ImportoMovimentoFisc")), Importo(QStringLiteral("ImportoMovimentoFiscDed")),
             Importo(QStringLiteral("ImportoMovimentoCiv")));
}

const QString kGruppiSaldi = QStringLiteral("c.[TipoMovimentazione], year(t.[DataCompetenza])");

// The starting point for AggiungiGruppo and also the result for an asset without rows. The sale
// date and the latest date start at the far value, the other dates at the early one.
SaldiCespite SaldiVuoti() {
    SaldiCespite s;
    s.dataAcquisto = s.dataInizioUtilizzo = s.minData = clsCespitiAmm::NessunaDataMinima();
    s.dataVendita = s.maxData = clsCespitiAmm::NessunaDataMassima();
    return s;
}

// Adds one group (columns 0 to 7 from base) to the asset's balances and dates.
void AggiungiGruppo(SaldiCespite& s, db::Recordset& rs, int base) {
    const QDate minima = clsCespitiAmm::NessunaDataMinima();
    const QDate massima = clsCespitiAmm::NessunaDataMassima();
    // Keeps the earliest real date. The early no-date value is never taken as a candidate, or it
    // would win each comparison. A sale date starts at 3000-12-31, so the plain "earlier than"
    // test replaces it with the first real date.
    auto minimo = [&](QDate& corrente, const QDate& d) {
        if (d != minima && (corrente == minima || d < corrente)) corrente = d;
    };
    const Variant vt = rs.Fields(base).Value();
    // A Null kind becomes -1, which matches none of the kinds tested below, yet the group still
    // counts for the earliest and latest dates.
    const int tipo = vt.isNull() ? -1 : vb::CLng(vt);
    const Variant va = rs.Fields(base + 1).Value();
    const QDate minDoc = ComeData(rs.Fields(base + 5).Value(), minima);
    const QDate minComp = ComeData(rs.Fields(base + 6).Value(), minima);
    const QDate maxComp = ComeData(rs.Fields(base + 7).Value(), massima);
    // A sale date may be Null in one group and present in another: the earliest real one holds.
    if (tipo == cespiti::Acquisto) {
        minimo(s.dataAcquisto, minDoc);
        minimo(s.dataInizioUtilizzo, minComp);
    }
    if (tipo == cespiti::VenditaDismissione || tipo == cespiti::DismissionePerScissione) minimo(s.dataVendita, minDoc);
    minimo(s.minData, minComp);
    if (maxComp != massima && (s.maxData == massima || maxComp > s.maxData)) s.maxData = maxComp;
    // This exit comes after the dates are taken, so a purchase without a competence date still
    // gives its document date while its amounts enter no year.
    if (va.isNull() || va.isEmpty()) return;   // no competence date: in no year
    // Assigned, not added: the grouping gives an asset one group per kind and year. A coarser or
    // finer GROUP BY would need this changed too.
    SaldiCespite::Importi& i = s.perTipoAnno[{tipo, vb::CLng(va)}];
    i.fisc = vb::CDbl(modComuniRavo::GetValoreCampo(rs.Fields(base + 2), Variant(0)));
    i.fiscDed = vb::CDbl(modComuniRavo::GetValoreCampo(rs.Fields(base + 3), Variant(0)));
    i.civ = vb::CDbl(modComuniRavo::GetValoreCampo(rs.Fields(base + 4), Variant(0)));
}

} // namespace

// Both the filling of the map and the look-ups in it must pass through this key. Searching with
// the code as typed would miss an asset stored in different case.
QString clsCespitiAmm::ChiaveSaldi(const QString& codiceCespite) { return codiceCespite.toLower(); }

SaldiCespite clsCespitiAmm::LeggiSaldiCespite(const QString& codiceCespite) {
    SaldiCespite s = SaldiVuoti();
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT ") + ColonneSaldi() + kDa + QStringLiteral(" GROUP BY ") + kGruppiSaldi, cn,
            db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(codiceCespite)});
    for (; !rs.Eof(); rs.MoveNext()) AggiungiGruppo(s, rs, 0);
    return s;
}

std::unordered_map<QString, SaldiCespite> clsCespitiAmm::LeggiSaldiCespiti(const QString& condizioneCespiti,
                                                                          const std::vector<Variant>& parametri) {
    std::unordered_map<QString, SaldiCespite> saldi;
    // The code comes first here, so the balance columns are shifted by one and AggiungiGruppo is
    // called with base 1 instead of 0.
    QString sql = QStringLiteral("SELECT r.[CodiceCespite] AS [Codice], ") + ColonneSaldi() +
                  QStringLiteral(" FROM [CespitiMovimentiRighe] r INNER JOIN [CespitiMovimentiTestate] t ON "
                                 "t.[NumeroMovimento] = r.[NumeroMovimento] INNER JOIN [Causali Cespiti] c ON "
                                 "c.[Codice] = t.[CausaleCespiti]");
    // The condition is spliced in as SQL text and must name the register by the alias s. Its
    // values go in parametri, in the order of its question marks.
    if (!condizioneCespiti.isEmpty())
        sql += QStringLiteral(" WHERE r.[CodiceCespite] IN (SELECT s.[CodiceCespite] FROM [Cespiti] s WHERE ") +
               condizioneCespiti + QLatin1Char(')');
    sql += QStringLiteral(" GROUP BY r.[CodiceCespite], ") + kGruppiSaldi;
    db::Recordset rs;
    rs.Open(sql, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, parametri);
    QString ultimo;
    SaldiCespite* corrente = nullptr;
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString codice = ChiaveSaldi(vb::AsText(modComuniRavo::GetValoreCampo(rs.Fields(0), Variant(QString()))));
        // The map is searched when the code changes, not on each row. The query sets no row order,
        // so try_emplace also finds an asset met earlier and goes on filling it. The pointer stays
        // good while the map grows, since unordered_map does not move its elements.
        if (!corrente || codice != ultimo) {
            auto [it, nuovo] = saldi.try_emplace(codice, SaldiVuoti());
            corrente = &it->second;
            ultimo = codice;
        }
        AggiungiGruppo(*corrente, rs, 1);
    }
    return saldi;
}

// ---- The single members ----

double clsCespitiAmm::Saldo(const QString& colonna, const QString& codice, qint16 tipo, qint16 anno, bool soloAnno) {
    // The upper bound is "before 1 January of the next year", so a movement on 31 December with a
    // time of day is still inside. For 2023 the range ends before 2024-01-01, and with soloAnno it
    // begins at 2023-01-01. The first parameter fills the mark in kDa, the second the kind.
    QString sql = QStringLiteral("SELECT sum(%1) AS [Importo]").arg(Importo(colonna)) + kDa +
                  QStringLiteral(" AND c.[TipoMovimentazione] = ? AND t.[DataCompetenza] < %1")
                      .arg(Letterale(QDate(anno + 1, 1, 1)));
    if (soloAnno) sql += QStringLiteral(" AND t.[DataCompetenza] >= %1").arg(Letterale(QDate(anno, 1, 1)));
    const Variant v = cn->Scalar(sql, {Variant(codice), Variant(static_cast<qint32>(tipo))});
    // A sum over no rows is Null in SQL and is given back as 0.
    return v.isNull() || v.isEmpty() ? 0.0 : vb::CDbl(v);
}

double clsCespitiAmm::GetSaldoMovimentazioneFinoAnnoFisc(const QString& c, qint16 k, qint16 y) {
    return Saldo(QStringLiteral("ImportoMovimentoFisc"), c, k, y, false);
}
double clsCespitiAmm::GetSaldoMovimentazioneFinoAnnoFiscDed(const QString& c, qint16 k, qint16 y) {
    return Saldo(QStringLiteral("ImportoMovimentoFiscDed"), c, k, y, false);
}
double clsCespitiAmm::GetSaldoMovimentazioneFinoAnnoCiv(const QString& c, qint16 k, qint16 y) {
    return Saldo(QStringLiteral("ImportoMovimentoCiv"), c, k, y, false);
}
double clsCespitiAmm::GetSaldoMovimentazioneAnnoFisc(const QString& c, qint16 k, qint16 y) {
    return Saldo(QStringLiteral("ImportoMovimentoFisc"), c, k, y, true);
}
double clsCespitiAmm::GetSaldoMovimentazioneAnnoFiscDed(const QString& c, qint16 k, qint16 y) {
    return Saldo(QStringLiteral("ImportoMovimentoFiscDed"), c, k, y, true);
}
double clsCespitiAmm::GetSaldoMovimentazioneAnnoCiv(const QString& c, qint16 k, qint16 y) {
    return Saldo(QStringLiteral("ImportoMovimentoCiv"), c, k, y, true);
}

QDate clsCespitiAmm::Data(const QString& aggregato, const QString& condizione, const QString& codice,
                          const QDate& nessuna) {
    // condizione is appended after the WHERE of kDa, so it must be empty or start with AND. It can
    // hold no question mark of its own, because the asset code is the one parameter passed.
    return ComeData(cn->Scalar(QStringLiteral("SELECT ") + aggregato + kDa + condizione, {Variant(codice)}), nessuna);
}

QDate clsCespitiAmm::GetDataAcquistoCespite(const QString& c) {
    return Data(QStringLiteral("min(t.[DataDocumento]) AS [MinDataDocumento]"),
                QStringLiteral(" AND c.[TipoMovimentazione] = %1").arg(cespiti::Acquisto), c, NessunaDataMinima());
}

QDate clsCespitiAmm::GetDataInizioUtilizzoCespite(const QString& c) {
    return Data(QStringLiteral("min(t.[DataCompetenza]) AS [MinDataCompetenza]"),
                QStringLiteral(" AND c.[TipoMovimentazione] = %1").arg(cespiti::Acquisto), c, NessunaDataMinima());
}

QDate clsCespitiAmm::GetDataVenditaDismissioneCespite(const QString& c) {
    // An asset never sold gets the far no-date value, so a test such as "sold before this year" is
    // false for it without a special case.
    return Data(QStringLiteral("min(t.[DataDocumento]) AS [MinDataDocumento]"),
                QStringLiteral(" AND c.[TipoMovimentazione] IN (%1, %2)")
                    .arg(cespiti::VenditaDismissione)
                    .arg(cespiti::DismissionePerScissione),
                c, NessunaDataMassima());
}

QDate clsCespitiAmm::GetMinDataMovimentiCespite(const QString& c) {
    return Data(QStringLiteral("min(t.[DataCompetenza]) AS [MinDataCompetenza]"), QString(), c, NessunaDataMinima());
}

QDate clsCespitiAmm::GetMaxDataMovimentiCespite(const QString& c) {
    return Data(QStringLiteral("max(t.[DataCompetenza]) AS [MaxDataCompetenza]"), QString(), c, NessunaDataMassima());
}

qint16 clsCespitiAmm::GetAnnoInizioUtilizzoCespite(const QString& c) {
    const QDate d = GetDataInizioUtilizzoCespite(c);
    // Year 0 stands for "no purchase movement", so callers need not know the no-date value.
    return d == NessunaDataMinima() ? 0 : static_cast<qint16>(d.year());
}

qint16 clsCespitiAmm::GetMinAnnoMovimentiCespite(const QString& c) {
    const QDate d = GetMinDataMovimentiCespite(c);
    return d == NessunaDataMinima() ? 0 : static_cast<qint16>(d.year());
}

qint16 clsCespitiAmm::GetMaxAnnoMovimentiCespite(const QString& c) {
    const QDate d = GetMaxDataMovimentiCespite(c);
    // Compared with the far value, not the early one, because that is what
    // GetMaxDataMovimentiCespite returns when there is nothing.
    return d == NessunaDataMassima() ? 0 : static_cast<qint16>(d.year());
}

qint32 clsCespitiAmm::GetNumeroRecordAmmortamentoCespitePeriodo(const Variant& daData, const Variant& aData,
                                                                const Variant& codiceCespite) {
    // Both bounds included: the upper one as "before the next day", whatever time a date carries.
    const QDate a = vb::IsDate(aData) ? vb::DateValue(aData).date().addDays(1) : QDate();
    // An upper bound of 31/12/2023 becomes "before 2024-01-01". When aData is not a date the bound
    // is written as NULL, the comparison is then never true and the count is 0.
    const QString sql = QStringLiteral("SELECT count(*) AS [NumRec]") + kDa + kAmmortamento +
                        QStringLiteral(" AND t.[DataCompetenza] >= %1 AND t.[DataCompetenza] < %2")
                            .arg(modComuniRavo::DataSQL(daData), a.isValid() ? Letterale(a) : QStringLiteral("NULL"));
    return modComuniRavo::ConvertiInLong(cn->Scalar(sql, {Variant(vb::AsText(codiceCespite))}));
}

qint16 clsCespitiAmm::GetAnniAmmortamentoCespiteAdAnno(const QString& c, qint16 annoAcquisto, qint16 anno) {
    if (anno < annoAcquisto) return 0;
    // Year 0 is what GetAnnoInizioUtilizzoCespite gives for an asset without a purchase, and QDate
    // has no year 0. Raising it to 1 keeps the lower bound a valid date.
    if (annoAcquisto < 1) annoAcquisto = 1;
    // DISTINCT makes a year with both ordinary and accelerated rows count once, as
    // SaldiCespite::AnniAmmortamento does on balances already read.
    const QString sql = QStringLiteral("SELECT count(DISTINCT year(t.[DataCompetenza]))") + kDa + kAmmortamento +
                        QStringLiteral(" AND t.[DataCompetenza] >= %1 AND t.[DataCompetenza] < %2")
                            .arg(Letterale(QDate(annoAcquisto, 1, 1)), Letterale(QDate(anno + 1, 1, 1)));
    return static_cast<qint16>(modComuniRavo::ConvertiInLong(cn->Scalar(sql, {Variant(c)})));
}

} // namespace ravo
