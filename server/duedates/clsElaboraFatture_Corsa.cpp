// The invoice-posting run's reads, a piece of invoices at a time (clsElaboraFatture_Corsa.h).
#include "duedates/clsElaboraFatture_Corsa.h"
#include "core/modComuniRavo.h"
#include "db/TransactionId.h"
#include "runtime/VbRuntime.h"
#include <QStringList>
#include <algorithm>
#include <functional>

namespace ravo::elaborazionefatture {

using namespace modComuniRavo;

namespace {

QString testo(const Variant& v) {
    return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v);
}

const char* const kColonne[] = {"Tipo cli/for",
                                "Codice Cliente",
                                "Codice valuta",
                                "Cambio",
                                "Tipo documento",
                                "Ragione Sociale",
                                "Totale Documento",
                                "Numero",
                                "Serie",
                                "Data",
                                "DataCompetenzaIVA",
                                "Sconto (cliente)%",
                                "Sconto2 (cliente)%",
                                "Sconto Pagamento %",
                                "Causale Contabile",
                                "Bolli",
                                "Spese di incasso",
                                "Spese di trasporto",
                                "Spese accessorie",
                                "Spese varie",
                                "PA Totale Split Payment",
                                "TabellaIVA",
                                "Totale Righe",
                                "Acconto",
                                "Ritenuta1",
                                "Ritenuta2",
                                "Abbuono"};
constexpr size_t kColonnaNumero = 7;
// The company table's VAT codes a document reads, after the first piece's columns.
const char* const kCodiciAzienda[] = {"Codice Iva Spese Incasso", "Codice Iva Art 15"};
constexpr size_t kColonnaCodiciAzienda = 29;

// The invoices the run posts, the table named `a`.
QString Selezione(const char* a) {
    return QStringLiteral(
               "%1.[Data] >= ? AND %1.[Data] < ? AND coalesce(%1.[Elaborata], 0) = 0 AND %1.[Stampata] = '1' "
               "AND coalesce(%1.[Tipo fattura], 0) NOT IN (8, 9, 10, 11)")
        .arg(QLatin1String(a));
}

Fattura Leggi(const db::ResultSet& rs, size_t riga) {
    auto v = [&](size_t i) -> const Variant& { return rs.at(riga, i); };
    auto t = [&](size_t i) { return testo(v(i)).trimmed(); };
    auto c = [&](size_t i) { return ConvertiInCurrency(v(i)); };
    Fattura f;
    f.tipoCliFor = t(0);
    f.codiceCliente = t(1);
    f.valuta = t(2);
    f.cambio = v(3).isNull() ? 1.0 : ConvertiInDouble(v(3));
    f.tipoDocumento = t(4);
    f.ragioneSociale = t(5);
    f.totale = c(6);
    f.numero = v(7).isNull() ? 0 : ConvertiInLong(v(7));
    f.serie = t(8);
    f.data = v(9);
    f.dataCompetenzaIva = v(10);
    f.sconto1 = ConvertiInSingleBis(v(11));
    f.sconto2 = ConvertiInSingleBis(v(12));
    f.scontoPagamento = ConvertiInSingleBis(v(13));
    f.causale = t(14);
    f.bolli = c(15);
    f.incasso = c(16);
    f.trasporto = c(17);
    f.accessorie = c(18);
    f.varie = c(19);
    f.split = c(20);
    f.tabellaIva = testo(GetValoreCampoFormattato(v(21), rs.columns[21].adoType, QString())).trimmed();
    f.totaleRighe = c(22);
    f.acconto = c(23);
    f.ritenuta1 = c(24);
    f.ritenuta2 = c(25);
    f.abbuono = c(26);
    f.clienteTrovato = !v(27).isNull();
    f.sottocontoCliente = v(28);
    f.testata.reserve(std::size(kColonne));
    for (size_t i = 0; i < std::size(kColonne); ++i) f.testata.push_back(v(i));
    return f;
}

} // namespace

const QString kFatturaDaContabilizzare =
    QStringLiteral("[Stampata] = '1' AND coalesce([Tipo fattura], 0) NOT IN (8, 9, 10, 11)");

QStringList ColonneTestata() {
    QStringList out;
    for (const char* c : kColonne) out << QStringLiteral("[%1]").arg(QString::fromUtf8(c));
    return out;
}

QString SqlFattura(const QString& dove, bool bloccate) {
    QStringList colonne;
    for (const char* c : kColonne) colonne << QStringLiteral("f.[%1]").arg(QString::fromUtf8(c));
    colonne << QStringLiteral("c.[Codice Cliente]") << QStringLiteral("c.[SottocontoApparten]")
            << QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(kFatturaDaContabilizzare);
    return QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM (SELECT * FROM [Fatture] WHERE ") + dove +
           (bloccate ? QStringLiteral(" FOR UPDATE") : QString()) + QStringLiteral(") f LEFT JOIN [Anagrafica Clienti] c ON c.[Codice Cliente] = f.[Codice Cliente] ORDER BY ") +
           QString::number(std::size(kColonne) + 3) +
           QStringLiteral(" DESC, f.[Numero], f.[Serie] NULLS FIRST, f.[Data] LIMIT 1");
}

std::optional<Fattura> LeggiFattura(const db::ResultSet& rs) {
    if (rs.rows == 0) return std::nullopt;
    Fattura f = Leggi(rs, 0);
    f.daContabilizzare = ConvertiInLong(rs.at(0, std::size(kColonne) + 2)) != 0;
    return f;
}

const QString kSqlRicaviDocumento = QStringLiteral(
    "SELECT coalesce(m.[Contropartita], ''), coalesce(m.[Scorporo iva], 0), c.[Aliquota], round(sum(m.[Importo]), 4) "
    "FROM [Movimenti Magazzino] m LEFT JOIN [Codici Iva] c ON c.[Codice IVA] = m.[Codice Iva] WHERE m.[Numero] = ? "
    "AND rtrim(coalesce(m.[Serie], '')) = ? AND m.[Tipo documento] = 'F' GROUP BY coalesce(m.[Contropartita], ''), "
    "coalesce(m.[Scorporo iva], 0), c.[Aliquota] ORDER BY 1");

void RicaviPezzo::Indicizza() {
    documenti.clear();
    for (size_t r = 0; r < tutte.rows; ++r) {
        const ChiaveDocumento k(ConvertiInLong(tutte.at(r, 0)), testo(tutte.at(r, 1)));
        const auto it = documenti.find(k);
        if (it == documenti.end())
            documenti.insert(k, {r, 1});
        else
            ++it->second;
    }
}

db::ResultSet RicaviPezzo::Di(const ChiaveDocumento& k) const {
    db::ResultSet out;
    if (tutte.columns.size() > 2) out.columns.assign(tutte.columns.begin() + 2, tutte.columns.end());
    const auto it = documenti.constFind(k);
    for (size_t r = it == documenti.constEnd() ? 0 : it->first, fine = it == documenti.constEnd() ? 0 : r + it->second;
         r < fine; ++r) {
        std::vector<Variant>& celle = out.current();
        for (size_t c = 2; c < tutte.columns.size(); ++c) celle.push_back(tutte.at(r, c));
        out.endRow();
    }
    return out;
}

// A piece: the selected invoices whose number is above `dopo` (any, for the first) up to
// `fino`. Its end is given (read before, with the run's other pieces' ends), open (the
// invoices after the last given end), or worked out by the server in the piece's own read:
// the highest of the next perPezzo numbered invoices. The first piece also holds the
// invoices without a number, where the engine orders them.
enum class FinePezzo { Calcolata, Data, Aperta };

struct CorsaFatture::Pezzo {
    FinePezzo tipoFine = FinePezzo::Calcolata;
    std::optional<qint32> dopo, fino;   // fino: once known
    bool primo = false;
    bool senzaNumero = false;   // the invoices without a number only, no range
    bool ultimo = false;        // no numbered invoice after it
    std::shared_ptr<const db::ResultSet> righe;
    size_t da = 0, a = 0;       // the rows of righe it gives
    std::optional<RicaviPezzo> ricavi;
    std::optional<db::ResultSet> scadenze;
    quint64 scadenzeChiesteIn = 0;   // the transaction whose flight asks its due dates
};

struct CorsaFatture::Stato {
    std::shared_ptr<Pezzo> corrente, seguente;
    // Without a number after the numbered ones (the server kind orders them last): they
    // come at the run's end, as in one read.
    std::shared_ptr<Pezzo> inCoda;
    size_t prossima = 0;
    bool iniziata = false;
    // The run met a settlement: each piece's due dates are read with it.
    bool scadenze = false;
    // Server kind: the ends of the pieces after `confiniDopo`, every perPezzo-th invoice's
    // number, read once in a document's flight (a few numbers for the whole run), so that
    // a piece's reads name its range instead of each working it out again.
    std::shared_ptr<std::optional<std::vector<qint32>>> confini;
    quint64 confiniChiestiIn = 0;   // the transaction whose flight asked them last
};

CorsaFatture::CorsaFatture(db::ConnectionPtr cn, std::vector<Variant> periodo, int perPezzo)
    : m_cn(std::move(cn)), m_periodo(std::move(periodo)), m_perPezzo(std::max(perPezzo, 1)),
      m_stato(std::make_unique<Stato>()) {}

CorsaFatture::~CorsaFatture() = default;

namespace {

// The condition of a piece's numbers on the invoices named `a`, its values appended.
QString Intervallo(const char* a, const std::optional<qint32>& dopo, FinePezzo fine,
                   const std::optional<qint32>& fino, const std::vector<Variant>& periodo, int perPezzo,
                   std::vector<Variant>& valori) {
    const QString numero = QStringLiteral("%1.[Numero]").arg(QLatin1String(a));
    QString sql;
    if (dopo) {
        sql = numero + QStringLiteral(" > ?");
        valori.emplace_back(*dopo);
    }
    if (fine == FinePezzo::Aperta) return sql.isEmpty() ? numero + QStringLiteral(" IS NOT NULL") : sql;
    if (!sql.isEmpty()) sql += QStringLiteral(" AND ");
    if (fine == FinePezzo::Data) {
        valori.emplace_back(*fino);
        return sql + numero + QStringLiteral(" <= ?");
    }
    // The highest of the next perPezzo numbered invoices, in the read's own snapshot.
    valori.insert(valori.end(), periodo.begin(), periodo.end());
    QString limite = QStringLiteral("(SELECT max(u.[Numero]) FROM (SELECT g.[Numero] FROM [Fatture] g WHERE ") +
                     Selezione("g") + QStringLiteral(" AND g.[Numero] IS NOT NULL");
    if (dopo) {
        limite += QStringLiteral(" AND g.[Numero] > ?");
        valori.emplace_back(*dopo);
    }
    limite += QStringLiteral(" ORDER BY g.[Numero] LIMIT ?) u)");
    valori.emplace_back(qint32(perPezzo));
    return sql + numero + QStringLiteral(" <= ") + limite;
}

// The piece's selection: its invoices in the run's order, the customer's account with each.
QString SqlSelezione(const QString& intervallo, bool primo) {
    QStringList colonne;
    for (const char* c : kColonne) colonne << QStringLiteral("f.[%1]").arg(QString::fromUtf8(c));
    colonne << QStringLiteral("c.[Codice Cliente]") << QStringLiteral("c.[SottocontoApparten]");
    if (primo)
        for (const char* c : kCodiciAzienda)
            colonne << QStringLiteral("(SELECT t.[%1] FROM [Tabella Azienda] t LIMIT 1)").arg(QLatin1String(c));
    return QStringLiteral("SELECT ") + colonne.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM [Fatture] f LEFT JOIN [Anagrafica Clienti] c ON c.[Codice Cliente] = f.[Codice Cliente] "
                          "WHERE ") +
           Selezione("f") +
           (primo ? QStringLiteral(" AND (f.[Numero] IS NULL OR ") + intervallo + QLatin1Char(')')
                  : QStringLiteral(" AND ") + intervallo) +
           QStringLiteral(" ORDER BY f.[Numero], f.[Serie] NULLS FIRST, f.[Data]");
}

// The revenues of the piece's documents: by number and series, then as a document's own.
QString SqlRicavi(const QString& intervallo) {
    return QStringLiteral("SELECT m.[Numero], rtrim(coalesce(m.[Serie], '')), coalesce(m.[Contropartita], ''), "
                          "coalesce(m.[Scorporo iva], 0), c.[Aliquota], round(sum(m.[Importo]), 4) "
                          "FROM [Movimenti Magazzino] m LEFT JOIN [Codici Iva] c ON c.[Codice IVA] = m.[Codice Iva] "
                          "WHERE m.[Tipo documento] = 'F' AND m.[Numero] IN (SELECT f.[Numero] FROM [Fatture] f WHERE ") +
           Selezione("f") + QStringLiteral(" AND ") + intervallo +
           QStringLiteral(") GROUP BY m.[Numero], rtrim(coalesce(m.[Serie], '')), coalesce(m.[Contropartita], ''), "
                          "coalesce(m.[Scorporo iva], 0), c.[Aliquota] ORDER BY 1, 2, 3");
}

// The due dates of the documents of the period in the piece's range, as a settlement
// looks one up (clsElaboraFatture::ScadenzaAccontoVerificata), by number.
QString SqlScadenze(const QString& intervallo) {
    return QStringLiteral("SELECT [Numero Progressivo], [Tipo], [Codice Cliente], [Data Documento], [Serie], "
                          "[Numero Documento], [Tipo di Effetto], round([Importo Scadenza], 4) AS [Importo Scadenza], "
                          "[Note] FROM [Scadenziario] WHERE [Numero Documento] IN (SELECT f.[Numero] FROM [Fatture] f "
                          "WHERE f.[Data] >= ? AND f.[Data] < ? AND ") +
           intervallo + QStringLiteral(") ORDER BY 1");
}

} // namespace

// The rows of a piece's selection as they came: its range's end when the read worked it
// out and whether it is the last, the invoices without a number set aside when the engine
// orders them after the numbered ones.
void CorsaFatture::Riempi(Pezzo& p, const std::shared_ptr<const db::ResultSet>& righe, int perPezzo,
                          std::shared_ptr<Pezzo>* inCoda) {
    size_t conNumero = 0, primaSenza = righe->rows;
    std::optional<qint32> massimo;
    for (size_t r = 0; r < righe->rows; ++r) {
        const Variant& n = righe->at(r, kColonnaNumero);
        if (n.isNull()) {
            if (conNumero > 0 && primaSenza == righe->rows) primaSenza = r;
            continue;
        }
        ++conNumero;
        const qint32 v = ConvertiInLong(n);
        if (!massimo || v > *massimo) massimo = v;
    }
    p.righe = righe;
    p.da = 0;
    p.a = righe->rows;
    switch (p.tipoFine) {
    case FinePezzo::Calcolata:
        p.fino = massimo;
        p.ultimo = conNumero < size_t(perPezzo);
        break;
    case FinePezzo::Data: p.ultimo = false; break;
    case FinePezzo::Aperta:
        p.fino = massimo;
        p.ultimo = true;
        break;
    }
    if (p.primo && inCoda && primaSenza < righe->rows) {
        p.a = primaSenza;
        auto coda = std::make_shared<Pezzo>();
        coda->senzaNumero = true;
        coda->ultimo = true;
        coda->righe = righe;
        coda->da = primaSenza;
        coda->a = righe->rows;
        *inCoda = coda;
    }
}

// The piece after `dopo`: its end as the ends read for the run give it, else worked out.
std::shared_ptr<CorsaFatture::Pezzo> CorsaFatture::NuovoPezzo(std::optional<qint32> dopo) const {
    auto p = std::make_shared<Pezzo>();
    p->primo = !dopo;
    p->dopo = dopo;
    const auto& confini = m_stato->confini;
    if (dopo && confini && confini->has_value()) {
        const std::vector<qint32>& c = **confini;
        const auto it = std::upper_bound(c.begin(), c.end(), *dopo);
        if (it == c.end()) {
            p->tipoFine = FinePezzo::Aperta;
        } else {
            p->tipoFine = FinePezzo::Data;
            p->fino = *it;
        }
    }
    return p;
}

QString CorsaFatture::IntervalloDi(const Pezzo& p, std::vector<Variant>& valori) const {
    // An end the piece's selection worked out is known once its rows came.
    const FinePezzo fine = p.tipoFine == FinePezzo::Calcolata && p.righe && p.fino ? FinePezzo::Data : p.tipoFine;
    return Intervallo("f", p.dopo, fine, p.fino, m_periodo, m_perPezzo, valori);
}

std::shared_ptr<CorsaFatture::Pezzo> CorsaFatture::LeggiPezzo(std::optional<qint32> dopo) {
    std::shared_ptr<Pezzo> p = NuovoPezzo(dopo);
    std::vector<Variant> valori = m_periodo;
    const QString intervallo = IntervalloDi(*p, valori);
    auto rs = std::make_shared<db::ResultSet>();
    m_cn->Query(SqlSelezione(intervallo, p->primo), valori, *rs);
    Riempi(*p, rs, m_perPezzo, &m_stato->inCoda);
    return p;
}

void CorsaFatture::AccodaPezzo(const std::shared_ptr<Pezzo>& p, bool selezione, bool ricavi, bool scadenze) {
    const std::weak_ptr<Pezzo> debole = p;
    const int perPezzo = m_perPezzo;
    if (selezione) {
        std::vector<Variant> valori = m_periodo;
        const QString intervallo = IntervalloDi(*p, valori);
        m_cn->AccodaLettura(SqlSelezione(intervallo, false), valori, [debole, perPezzo](const db::ResultSet& rs) {
            const std::shared_ptr<Pezzo> p = debole.lock();
            if (!p || p->righe) return;
            Riempi(*p, std::make_shared<const db::ResultSet>(rs), perPezzo, nullptr);
        });
    }
    if (ricavi) {
        std::vector<Variant> valori = m_periodo;
        const QString intervallo = IntervalloDi(*p, valori);
        m_cn->AccodaLettura(SqlRicavi(intervallo), valori, [debole](const db::ResultSet& rs) {
            const std::shared_ptr<Pezzo> p = debole.lock();
            if (!p || p->ricavi) return;
            p->ricavi.emplace();
            p->ricavi->tutte = rs;
            p->ricavi->Indicizza();
        });
    }
    if (scadenze) {
        p->scadenzeChiesteIn = db::TransactionId(*m_cn);
        std::vector<Variant> valori = m_periodo;
        const QString intervallo = IntervalloDi(*p, valori);
        m_cn->AccodaLettura(SqlScadenze(intervallo), valori, [debole](const db::ResultSet& rs) {
            const std::shared_ptr<Pezzo> p = debole.lock();
            if (p && !p->scadenze) p->scadenze = rs;
        });
    }
}

void CorsaFatture::AccodaConfini(qint32 dopo) {
    auto confini = std::make_shared<std::optional<std::vector<qint32>>>();
    m_stato->confini = confini;
    m_stato->confiniChiestiIn = db::TransactionId(*m_cn);
    std::vector<Variant> valori = m_periodo;
    valori.emplace_back(dopo);
    valori.emplace_back(qint32(m_perPezzo));
    m_cn->AccodaLettura(QStringLiteral("SELECT x.n FROM (SELECT g.[Numero] AS n, row_number() OVER (ORDER BY g.[Numero]) "
                                       "AS r FROM [Fatture] g WHERE ") +
                            Selezione("g") + QStringLiteral(" AND g.[Numero] > ?) x WHERE x.r % ? = 0 ORDER BY 1"),
                        valori, [confini](const db::ResultSet& rs) {
                            std::vector<qint32> c;
                            c.reserve(rs.rows);
                            for (size_t r = 0; r < rs.rows; ++r) {
                                const qint32 n = ConvertiInLong(rs.at(r, 0));
                                if (c.empty() || n > c.back()) c.push_back(n);
                            }
                            *confini = std::move(c);
                        });
}

bool CorsaFatture::Prossima(Fattura& f) {
    Stato& s = *m_stato;
    if (!s.iniziata) {
        s.iniziata = true;
        s.corrente = LeggiPezzo(std::nullopt);
        s.prossima = s.corrente->da;
    }
    for (;;) {
        const std::shared_ptr<Pezzo> c = s.corrente;
        if (!c) return false;
        if (s.prossima < c->a) {
            f = Leggi(*c->righe, s.prossima++);
            return true;
        }
        if (!c->ultimo && c->fino) {
            // The next piece as a document's flight brought it, else read now.
            std::shared_ptr<Pezzo> n = s.seguente;
            s.seguente.reset();
            if (!n || !n->righe) n = LeggiPezzo(*c->fino);
            s.corrente = n;
        } else {
            s.corrente = s.inCoda;
            s.inCoda.reset();
        }
        if (s.corrente) s.prossima = s.corrente->da;
    }
}

void CorsaFatture::AccodaLetture(bool scadenze) {
    if (m_cn->kind() != db::Kind::PostgreSQL || m_cn->TransactionLevel() == 0) return;
    Stato& s = *m_stato;
    s.scadenze = s.scadenze || scadenze;
    const std::shared_ptr<Pezzo> c = s.corrente;
    if (!c || c->senzaNumero || !c->fino) return;
    // What a piece read lacks (its selection came alone, or before the run met a settlement).
    const auto mancanti = [&](const std::shared_ptr<Pezzo>& p) {
        if (p->tipoFine == FinePezzo::Calcolata && !p->fino) return;   // read, and empty
        const bool senzaRicavi = !p->ricavi, senzaScadenze = s.scadenze && !p->scadenze;
        if (senzaRicavi || senzaScadenze) AccodaPezzo(p, false, senzaRicavi, senzaScadenze);
    };
    mancanti(c);
    if (c->ultimo) return;
    // The ends of the pieces after this one, once (again when a failed flight lost them).
    if ((!s.confini || !s.confini->has_value()) && s.confiniChiestiIn != db::TransactionId(*m_cn))
        AccodaConfini(*c->fino);
    if (s.seguente && s.seguente->righe) {
        mancanti(s.seguente);
        return;
    }
    // The next piece from the middle of this one on: a flight that fails leaves it to
    // the documents after.
    if (2 * (s.prossima - c->da) < c->a - c->da) return;
    if (!s.seguente) s.seguente = NuovoPezzo(*c->fino);
    AccodaPezzo(s.seguente, true, true, s.scadenze);
}

const RicaviPezzo* CorsaFatture::Ricavi() const {
    const std::shared_ptr<Pezzo>& c = m_stato->corrente;
    return c && c->ricavi ? &*c->ricavi : nullptr;
}

QStringList CorsaFatture::CodiciIvaAzienda() const {
    QStringList out;
    const std::shared_ptr<Pezzo>& c = m_stato->corrente;
    if (!c || !c->primo || !c->righe || c->righe->rows == 0 ||
        c->righe->columns.size() < kColonnaCodiciAzienda + std::size(kCodiciAzienda))
        return out;
    for (size_t i = 0; i < std::size(kCodiciAzienda); ++i) {
        const QString codice = testo(c->righe->at(0, kColonnaCodiciAzienda + i)).trimmed();
        if (!codice.isEmpty() && !out.contains(codice)) out << codice;
    }
    return out;
}

const db::ResultSet* CorsaFatture::Scadenze() {
    Stato& s = *m_stato;
    const std::shared_ptr<Pezzo> c = s.corrente;
    if (!c || c->senzaNumero || !c->fino) return nullptr;
    s.scadenze = true;
    // Asked in this flight: its answer comes with what the flight sends so far.
    if (!c->scadenze && c->scadenzeChiesteIn != 0 && c->scadenzeChiesteIn == db::TransactionId(*m_cn))
        m_cn->Sincronizza();
    if (!c->scadenze) {
        std::vector<Variant> valori = m_periodo;
        const QString intervallo = IntervalloDi(*c, valori);
        db::ResultSet rs;
        m_cn->Query(SqlScadenze(intervallo), valori, rs);
        c->scadenze = std::move(rs);
    }
    return &*c->scadenze;
}

} // namespace ravo::elaborazionefatture
