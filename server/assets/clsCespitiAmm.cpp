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

// A row's amount in account currency: divided by the rate, rounded as money.
QString Importo(const QString& colonna) {
    return QStringLiteral("round(CAST(coalesce(r.[%1], 0) / (CASE WHEN coalesce(t.[Cambio], 0) = 0 THEN 1 ELSE t.[Cambio] END) AS NUMERIC), 4)")
        .arg(colonna);
}

QString Letterale(const QDate& d) { return modComuniRavo::DataSQL(Variant(QDateTime(d, QTime()))); }

QDate ComeData(const Variant& v, const QDate& nessuna) {
    if (v.isNull() || v.isEmpty() || !vb::IsDate(v)) return nessuna;
    return vb::DateValue(v).date();
}

const QString kAmmortamento = QStringLiteral(" AND c.[TipoMovimentazione] IN (%1, %2)")
                                  .arg(cespiti::AmmortamOrdinarioRidotto)
                                  .arg(cespiti::AmmortamAnticipato);

} // namespace

// ---- One query for everything ----

SaldiCespite::Importi SaldiCespite::FinoAnno(int tipo, int anno) const {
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
    const auto it = perTipoAnno.find({tipo, anno});
    return it == perTipoAnno.end() ? Importi{} : it->second;
}

int SaldiCespite::AnniAmmortamento(int annoDa, int anno) const {
    int n = 0;
    for (int y = annoDa; y <= anno; ++y)
        if (perTipoAnno.count({cespiti::AmmortamOrdinarioRidotto, y}) || perTipoAnno.count({cespiti::AmmortamAnticipato, y}))
            ++n;
    return n;
}

SaldiCespite clsCespitiAmm::LeggiSaldiCespite(const QString& codiceCespite) {
    SaldiCespite s;
    s.dataAcquisto = s.dataInizioUtilizzo = s.minData = NessunaDataMinima();
    s.dataVendita = s.maxData = NessunaDataMassima();
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT c.[TipoMovimentazione] AS [Tipo], year(t.[DataCompetenza]) AS [Anno], "
                           "sum(%1) AS [Fisc], sum(%2) AS [FiscDed], sum(%3) AS [Civ], min(t.[DataDocumento]) AS "
                           "[MinDoc], min(t.[DataCompetenza]) AS [MinComp], max(t.[DataCompetenza]) AS [MaxComp]")
                    .arg(Importo(QStringLiteral("ImportoMovimentoFisc")),
                         Importo(QStringLiteral("ImportoMovimentoFiscDed")),
                         Importo(QStringLiteral("ImportoMovimentoCiv"))) +
                kDa + QStringLiteral(" GROUP BY c.[TipoMovimentazione], year(t.[DataCompetenza])"),
            cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(codiceCespite)});
    const QDate minima = NessunaDataMinima();
    const QDate massima = NessunaDataMassima();
    auto minimo = [](QDate& corrente, const QDate& d, const QDate& nessuna) {
        if (d != nessuna && (corrente == nessuna || d < corrente)) corrente = d;
    };
    for (; !rs.Eof(); rs.MoveNext()) {
        const Variant vt = rs.Fields(0).Value();
        const int tipo = vt.isNull() ? -1 : vb::CLng(vt);
        const Variant va = rs.Fields(1).Value();
        const QDate minDoc = ComeData(rs.Fields(5).Value(), minima);
        const QDate minComp = ComeData(rs.Fields(6).Value(), minima);
        const QDate maxComp = ComeData(rs.Fields(7).Value(), massima);
        if (tipo == cespiti::Acquisto) {
            minimo(s.dataAcquisto, minDoc, minima);
            minimo(s.dataInizioUtilizzo, minComp, minima);
        }
        if (tipo == cespiti::VenditaDismissione || tipo == cespiti::DismissionePerScissione)
            minimo(s.dataVendita, minDoc, minima);
        minimo(s.minData, minComp, minima);
        if (maxComp != massima && (s.maxData == massima || maxComp > s.maxData)) s.maxData = maxComp;
        if (va.isNull() || va.isEmpty()) continue;   // no competence date: in no year
        SaldiCespite::Importi& i = s.perTipoAnno[{tipo, vb::CLng(va)}];
        i.fisc = vb::CDbl(modComuniRavo::GetValoreCampo(rs.Fields(2), Variant(0)));
        i.fiscDed = vb::CDbl(modComuniRavo::GetValoreCampo(rs.Fields(3), Variant(0)));
        i.civ = vb::CDbl(modComuniRavo::GetValoreCampo(rs.Fields(4), Variant(0)));
    }
    // A sale date found in the minimum of a kind-2 group may be Null there while
    // another group has it: minimo keeps the earliest real one.
    return s;
}

// ---- The single members ----

double clsCespitiAmm::Saldo(const QString& colonna, const QString& codice, qint16 tipo, qint16 anno, bool soloAnno) {
    QString sql = QStringLiteral("SELECT sum(%1) AS [Importo]").arg(Importo(colonna)) + kDa +
                  QStringLiteral(" AND c.[TipoMovimentazione] = ? AND t.[DataCompetenza] < %1")
                      .arg(Letterale(QDate(anno + 1, 1, 1)));
    if (soloAnno) sql += QStringLiteral(" AND t.[DataCompetenza] >= %1").arg(Letterale(QDate(anno, 1, 1)));
    const Variant v = cn->Scalar(sql, {Variant(codice), Variant(static_cast<qint32>(tipo))});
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
    return d == NessunaDataMinima() ? 0 : static_cast<qint16>(d.year());
}

qint16 clsCespitiAmm::GetMinAnnoMovimentiCespite(const QString& c) {
    const QDate d = GetMinDataMovimentiCespite(c);
    return d == NessunaDataMinima() ? 0 : static_cast<qint16>(d.year());
}

qint16 clsCespitiAmm::GetMaxAnnoMovimentiCespite(const QString& c) {
    const QDate d = GetMaxDataMovimentiCespite(c);
    return d == NessunaDataMassima() ? 0 : static_cast<qint16>(d.year());
}

qint32 clsCespitiAmm::GetNumeroRecordAmmortamentoCespitePeriodo(const Variant& daData, const Variant& aData,
                                                                const Variant& codiceCespite) {
    // Both bounds included: the upper one as "before the next day", whatever time a date carries.
    const QDate a = vb::IsDate(aData) ? vb::DateValue(aData).date().addDays(1) : QDate();
    const QString sql = QStringLiteral("SELECT count(*) AS [NumRec]") + kDa + kAmmortamento +
                        QStringLiteral(" AND t.[DataCompetenza] >= %1 AND t.[DataCompetenza] < %2")
                            .arg(modComuniRavo::DataSQL(daData), a.isValid() ? Letterale(a) : QStringLiteral("NULL"));
    return modComuniRavo::ConvertiInLong(cn->Scalar(sql, {Variant(vb::AsText(codiceCespite))}));
}

qint16 clsCespitiAmm::GetAnniAmmortamentoCespiteAdAnno(const QString& c, qint16 annoAcquisto, qint16 anno) {
    if (anno < annoAcquisto) return 0;
    if (annoAcquisto < 1) annoAcquisto = 1;
    const QString sql = QStringLiteral("SELECT count(DISTINCT year(t.[DataCompetenza]))") + kDa + kAmmortamento +
                        QStringLiteral(" AND t.[DataCompetenza] >= %1 AND t.[DataCompetenza] < %2")
                            .arg(Letterale(QDate(annoAcquisto, 1, 1)), Letterale(QDate(anno + 1, 1, 1)));
    return static_cast<qint16>(modComuniRavo::ConvertiInLong(cn->Scalar(sql, {Variant(c)})));
}

} // namespace ravo
