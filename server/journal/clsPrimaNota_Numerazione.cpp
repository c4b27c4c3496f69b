// clsPrimaNota: the numbering of registrations and the counters of the document
// and protocol series a registration moves.
#include "clsCausaliContabili.h"
#include "clsPianoConti.h"
#include "clsPrimaNota.h"
#include "clsPrimaNota_Interno.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "db/ResultSet.h"
#include "db/TransactionId.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "setup/SetupUtil.h"
#include "ui/UserInterface.h"
#include <QHash>
#include <QSet>
#include <mutex>
#include <optional>

namespace ravo {

namespace mcs = modComuniRavo;
using namespace primanota;

namespace {
// The highest registration number stored: a new one is the next, proposed, and taken
// only under the counters' lock (or checked by the server under it when foreseen).
const QString kSqlUltimaRegistrazione = QStringLiteral("SELECT MAX([NumeroRegistrazione]) FROM [Prima Nota]");

// ---- Series counters ----

Condizione DellaSerie(const Variant& tipo, const Variant& registro, const Variant& serie) {
    Condizione k;
    setup::CondizioneTesto(k.where, k.params, QStringLiteral("[TipoRegistro]"), Variant(TestoDi(tipo)));
    setup::CondizioneTesto(k.where, k.params, QStringLiteral("[IndOrdiniImpegni]"), Variant(QString()));
    setup::CondizioneTesto(k.where, k.params, QStringLiteral("[NumeroRegistro]"), Variant(TestoDi(registro)));
    setup::CondizioneTesto(k.where, k.params, QStringLiteral("[Deposito]"), Variant(QStringLiteral("000")));
    setup::CondizioneTesto(k.where, k.params, QStringLiteral("[SerieDocumento]"), Variant(TestoDi(serie)));
    return k;
}

struct StatoSerie {
    bool esiste = false;
    qint32 numero = 0;
    Variant data;
};

StatoSerie LeggiSerie(const db::ConnectionPtr& cn, const Condizione& k) {
    StatoSerie s;
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [NumeroUltimoDoc], [DataUltimoDoc] FROM [Progressivi Numerazione Ravo] WHERE") +
                k.where,
            cn, db::LockType::ReadOnly, k.params);
    if (rs.Eof()) return s;
    s.esiste = true;
    s.numero = mcs::ConvertiInLong(mcs::GetValoreCampo(rs.Fields(0), Variant(0)));
    s.data = rs.Fields(1).Value();
    return s;
}

// A number not smaller than the series' last whose date is earlier than the last one's.
bool DataInferiore(const StatoSerie& s, qint32 numero, const Variant& data) {
    if (!s.esiste || numero < s.numero) return false;
    const Variant d = DataDi(data), ultima = DataDi(s.data);
    return !d.isNull() && !ultima.isNull() && d.toDate().date() < ultima.toDate().date();
}

// The number a connection's next registration foresees, and the transaction that
// numbered the last one (its number already handed out there).
struct NumeroDaPrevedere {
    qint64 numero = 0;
    quint64 transazione = 0;
    qint64 preso = 0;   // the number handed out there
};
struct Previsione {
    std::weak_ptr<db::Connection> cn;
    NumeroDaPrevedere n;
};
std::mutex g_previsioni;
QHash<const db::Connection*, Previsione>& Previsioni() {
    static QHash<const db::Connection*, Previsione> p;
    return p;
}

NumeroDaPrevedere NumeroPrevistoDi(const db::ConnectionPtr& cn) {
    std::lock_guard<std::mutex> l(g_previsioni);
    const auto it = Previsioni().constFind(cn.get());
    if (it == Previsioni().constEnd() || it->cn.lock() != cn) return {};
    return it->n;
}

void RicordaNumeroPrevisto(const db::ConnectionPtr& cn, qint64 numero, quint64 transazione) {
    const qint64 preso = numero - 1;
    std::lock_guard<std::mutex> l(g_previsioni);
    auto& p = Previsioni();
    // Connections gone leave their entries: dropped as they are met.
    for (auto it = p.begin(); it != p.end();) it = it->cn.expired() ? p.erase(it) : std::next(it);
    p.insert(cn.get(), Previsione{cn, {numero, transazione, preso}});
}

void DimenticaNumeroPrevisto(const db::ConnectionPtr& cn) {
    std::lock_guard<std::mutex> l(g_previsioni);
    Previsioni().remove(cn.get());
}

// The highest number asked with the counters' lock in a transaction's flight
// (AnnunciaNumero), its answer when it came.
struct Annuncio {
    std::weak_ptr<db::Connection> cn;
    quint64 transazione = 0;
    std::shared_ptr<std::optional<Currency>> massimo;
};
QHash<const db::Connection*, Annuncio>& Annunci() {
    static QHash<const db::Connection*, Annuncio> a;
    return a;
}

// The announced highest number of this transaction, taken once; null when none.
std::shared_ptr<std::optional<Currency>> PrendiAnnuncio(const db::ConnectionPtr& cn, quint64 transazione) {
    std::lock_guard<std::mutex> l(g_previsioni);
    const auto it = Annunci().find(cn.get());
    if (it == Annunci().end()) return {};
    std::shared_ptr<std::optional<Currency>> massimo =
        it->cn.lock() == cn && it->transazione == transazione ? it->massimo : nullptr;
    Annunci().erase(it);
    return massimo;
}

} // namespace

bool primanota::AvanzaSerieAccodata(const db::ConnectionPtr& cn, const Contatore& c, bool ConfermaDataInferiore) {
    if (cn->kind() != db::Kind::PostgreSQL || cn->TransactionLevel() == 0) return false;
    const Condizione k = DellaSerie(c.tipo, c.registro, c.serie);
    const qint32 numero = mcs::ConvertiInLong(c.numero);
    const Variant data = DataDi(c.data);
    // One statement, one snapshot: the row moved when found and not past it, made when
    // missing (a row of old data with Null parts is found as the read finds it). A
    // concurrent save moving it waits for the row and is checked again on its new value.
    QString sql = QStringLiteral("WITH [Mossa] AS (UPDATE [Progressivi Numerazione Ravo] SET [NumeroUltimoDoc] = ?, "
                                 "[DataUltimoDoc] = ? WHERE") +
                  k.where + QStringLiteral(" AND coalesce([NumeroUltimoDoc], 0) <= ?");
    std::vector<Variant> p{Variant(numero), data};
    p.insert(p.end(), k.params.begin(), k.params.end());
    p.emplace_back(numero);
    if (!ConfermaDataInferiore) {
        // An earlier date than the series' last is left for the user's answer.
        sql += QStringLiteral(" AND NOT coalesce(CAST(? AS DATE) < CAST([DataUltimoDoc] AS DATE), FALSE)");
        p.push_back(data);
    }
    sql += QStringLiteral(" RETURNING 1) INSERT INTO [Progressivi Numerazione Ravo] ([TipoRegistro], [IndOrdiniImpegni], "
                          "[NumeroRegistro], [Deposito], [SerieDocumento], [NumeroUltimoDoc], [DataUltimoDoc], "
                          "[NumeroUltimoDocBollato]) SELECT ?, '', ?, '000', ?, ?, ?, 0 WHERE NOT EXISTS (SELECT 1 FROM "
                          "[Progressivi Numerazione Ravo] WHERE") +
           k.where + QLatin1Char(')');
    p.insert(p.end(), {Variant(vb::Trim(Variant(TestoDi(c.tipo)))), Variant(TestoDi(c.registro)), Variant(TestoDi(c.serie)),
                       Variant(numero), data});
    p.insert(p.end(), k.params.begin(), k.params.end());
    cn->Accoda(sql, p);
    return true;
}

// ---- Numbering ----

bool clsPrimaNota::RecordSuccessivo(Variant& numeroRegistrazione) {
    return PassoRegistrazione(cn, numeroRegistrazione, true);
}

bool clsPrimaNota::RecordPrecedente(Variant& numeroRegistrazione) {
    return PassoRegistrazione(cn, numeroRegistrazione, false);
}

Variant clsPrimaNota::GetMaxRegistrazionePrimaNota() {
    const Currency n =
        mcs::ConvertiInCurrency(cn->Scalar(kSqlUltimaRegistrazione));
    return Variant(vb::Format(Variant(n), QStringLiteral("00000")));
}

void clsPrimaNota::RileggiNumero() {
    if (cn) DimenticaNumeroPrevisto(cn);
}

void clsPrimaNota::AccodaNumeroPrevisto() {
    const quint64 transazione = cn ? db::TransactionId(*cn) : 0;
    if (!cn || cn->kind() != db::Kind::PostgreSQL || transazione == 0) return;
    cn->AccodaLettura(kSqlUltimaRegistrazione, {},
                      [c = std::weak_ptr<db::Connection>(cn), transazione](const db::ResultSet& righe) {
                          const auto cn = c.lock();
                          if (!cn || righe.rows != 1) return;
                          const Currency n = mcs::ConvertiInCurrency(righe.at(0, 0));
                          RicordaNumeroPrevisto(cn, qint64(n.toDouble()) + 1, transazione);
                      });
}

void clsPrimaNota::NumeroNonPreso() {
    if (!cn) return;
    std::lock_guard<std::mutex> l(g_previsioni);
    const auto it = Previsioni().find(cn.get());
    if (it == Previsioni().end() || it->cn.lock() != cn || it->n.preso < 1) return;
    it->n = {it->n.preso, 0, 0};
}

void clsPrimaNota::NumeriPresiInFila(qint32 quanti) {
    if (!cn || quanti < 2) return;
    const quint64 transazione = db::TransactionId(*cn);
    std::lock_guard<std::mutex> l(g_previsioni);
    const auto it = Previsioni().find(cn.get());
    if (transazione == 0 || it == Previsioni().end() || it->cn.lock() != cn || it->n.numero < 1 ||
        it->n.transazione != transazione)
        return;
    it->n.numero += quanti - 1;
}

Variant clsPrimaNota::GetNumeroNuovaRegistrazionePrimaNota() {
    // Holds the company counters' row to the end of the save: a second workstation
    // asking meanwhile waits and then sees this registration.
    if (cn->TransactionLevel() > 0) BloccaProgressiviPrimaNota();
    const quint64 transazione = db::TransactionId(*cn);
    const bool server = cn->kind() == db::Kind::PostgreSQL && transazione != 0;
    if (server && NumeroPrevisto) {
        const NumeroDaPrevedere p = NumeroPrevistoDi(cn);
        if (p.numero > 1 && p.transazione != transazione) {
            // Checked under the lock, after it in the same flight: the highest stored is
            // the one before. Wrong, the save fails and is made again with the number read.
            cn->AccodaVerifica(QStringLiteral("SELECT coalesce(MAX([NumeroRegistrazione]), '00000') = ? FROM [Prima Nota]"),
                               {Variant(vb::Format(Variant(p.numero - 1), QStringLiteral("00000")))},
                               [c = std::weak_ptr<db::Connection>(cn)] {
                                   if (const auto cn = c.lock()) DimenticaNumeroPrevisto(cn);
                                   throw db::DbError(db::dberr::DuplicateKey,
                                                     QStringLiteral("Il numero di registrazione previsto è stato preso "
                                                                    "nel frattempo da un'altra registrazione."),
                                                     kPrevisioneRifiutata);
                               });
            RicordaNumeroPrevisto(cn, p.numero + 1, transazione);
            return Variant(Currency(p.numero));
        }
    }
    // Read already with the flight that took the lock (AnnunciaNumero), else now.
    std::optional<Currency> massimo;
    if (server)
        if (const auto annunciato = PrendiAnnuncio(cn, transazione)) {
            if (!annunciato->has_value()) cn->Sincronizza();
            massimo = *annunciato;
        }
    const Currency n = massimo ? *massimo
                               : mcs::ConvertiInCurrency(
                                     cn->Scalar(kSqlUltimaRegistrazione));
    if (server) RicordaNumeroPrevisto(cn, qint64(n.toDouble()) + 2, transazione);
    return Variant(n + Currency(1));
}

void clsPrimaNota::AnnunciaNumero() {
    const quint64 transazione = db::TransactionId(*cn);
    if (!NumeroPrevisto || cn->kind() != db::Kind::PostgreSQL || transazione == 0) return;
    const NumeroDaPrevedere p = NumeroPrevistoDi(cn);
    // Foreseen, or a number taken in this transaction already: nothing to announce.
    if (p.transazione == transazione || p.numero > 1) return;
    BloccaProgressiviPrimaNota();
    auto massimo = std::make_shared<std::optional<Currency>>();
    {
        std::lock_guard<std::mutex> l(g_previsioni);
        auto& a = Annunci();
        for (auto it = a.begin(); it != a.end();) it = it->cn.expired() ? a.erase(it) : std::next(it);
        a.insert(cn.get(), Annuncio{cn, transazione, massimo});
    }
    cn->AccodaLettura(kSqlUltimaRegistrazione, {},
                      [massimo](const db::ResultSet& rs) {
                          *massimo = mcs::ConvertiInCurrency(rs.rows > 0 && !rs.columns.empty() ? rs.at(0, 0)
                                                                                                 : Variant::null());
                      });
}

bool clsPrimaNota::ExistRegistrazione(const Variant& numeroRegistrazione) {
    return !cn->Scalar(QStringLiteral("SELECT 1 FROM [Prima Nota] WHERE [NumeroRegistrazione] = ? LIMIT 1"),
                       {Variant(NumeroChiave(numeroRegistrazione))})
                .isNull();
}

bool clsPrimaNota::AggiornaNumeroUltimaRegistrazione(const Variant& UltimaRegistrazionePN, const Variant& clientID,
                                                     qint32 hWnd) {
    const std::vector<Variant> v{Variant(mcs::ConvertiInLong(Variant(TestoDi(UltimaRegistrazionePN)))),
                                 Variant(TestoDi(clientID)), Variant(hWnd)};
    // Under the counters' hold of this transaction the row is there and no one else's:
    // the write needs no answer (server kind: sent with the next statement or the COMMIT).
    const quint64 transazione = db::TransactionId(*cn);
    if (cn->kind() == db::Kind::PostgreSQL && transazione != 0 && transazione == m_transazioneBlocco) {
        cn->Accoda(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [UltimaRegistrazionePN] = ?, [clientName] = ?, [hWnd] = ?"),
                   v);
        return true;
    }
    if (cn->Execute(
            QStringLiteral(
                "UPDATE [Progressivi Azienda Ravo] SET [UltimaRegistrazionePN] = ?, [clientName] = ?, [hWnd] = ?"),
            v) == 0)
        cn->Execute(QStringLiteral("INSERT INTO [Progressivi Azienda Ravo] ([UltimaRegistrazionePN], [clientName], "
                                   "[hWnd]) VALUES (?, ?, ?)"),
                    v);
    return true;
}

bool clsPrimaNota::AggiornaNumeroUltimoDocumento(const Variant& TipoRegistro, const Variant& NumeroRegistro,
                                                 const Variant& SerieDocumento, const Variant& NumeroUltimoDoc,
                                                 const Variant& DataUltimoDoc, bool ConfermaDataInferiore) {
    const Condizione k = DellaSerie(TipoRegistro, NumeroRegistro, SerieDocumento);
    const qint32 numero = mcs::ConvertiInLong(NumeroUltimoDoc);
    const Variant data = DataDi(DataUltimoDoc);
    // Only ever forward, also against a save that moved it since any read.
    const auto avanza = [&] {
        std::vector<Variant> p{Variant(numero), data};
        p.insert(p.end(), k.params.begin(), k.params.end());
        p.emplace_back(numero);
        return cn->Execute(QStringLiteral("UPDATE [Progressivi Numerazione Ravo] SET [NumeroUltimoDoc] = ?, "
                                          "[DataUltimoDoc] = ? WHERE") +
                               k.where + QStringLiteral(" AND coalesce([NumeroUltimoDoc], 0) <= ?"),
                           p) > 0;
    };
    // An earlier date confirmed: the series moves without being read first; it is
    // read only when nothing moved (a higher number stored, or no series yet).
    if (ConfermaDataInferiore && avanza()) return true;
    for (int tentativo = 0;; ++tentativo) {
        const StatoSerie s = LeggiSerie(cn, k);
        if (s.esiste) {
            if (numero < s.numero) return false;
            if (DataInferiore(s, numero, data) && !ConfermaDataInferiore) return false;
            return avanza();
        }
        try {
            modRavoServer::EseguiProtetto(cn, [&] {
                cn->Execute(
                    QStringLiteral("INSERT INTO [Progressivi Numerazione Ravo] ([TipoRegistro], [IndOrdiniImpegni], "
                                   "[NumeroRegistro], [Deposito], [SerieDocumento], [NumeroUltimoDoc], "
                                   "[DataUltimoDoc], [NumeroUltimoDocBollato]) VALUES (?, '', ?, '000', ?, ?, ?, 0)"),
                    {Variant(vb::Trim(Variant(TestoDi(TipoRegistro)))), Variant(TestoDi(NumeroRegistro)),
                     Variant(TestoDi(SerieDocumento)), Variant(numero), data});
            });
            return true;
        } catch (const RuntimeError& e) {
            if (!IsChiaveDuplicata(e) || tentativo > 0) throw;
        }
    }
}

bool clsPrimaNota::AccodaDomandaDataInferiore(const Variant& DataRegistrazione, const Variant& TipoRegistroIva,
                                              const Variant& NumRegistroIva, const Variant& SerieDocumento,
                                              const Variant& NumeroDocumento, const Variant& DataDocumento,
                                              const Variant& NumeroDiProtocollo, std::function<void()> seDaChiedere) {
    if (cn->kind() != db::Kind::PostgreSQL || cn->TransactionLevel() == 0) return false;
    const Contatore c = ContatoreRegistrazione(DataRegistrazione, TipoRegistroIva, NumRegistroIva, SerieDocumento,
                                               NumeroDocumento, DataDocumento, NumeroDiProtocollo);
    if (!c.muove) return true;
    // What DataInferiore tells of the series' row: not past this number, with a later date.
    const Condizione k = DellaSerie(c.tipo, c.registro, c.serie);
    std::vector<Variant> p = k.params;
    p.insert(p.end(), {Variant(mcs::ConvertiInLong(c.numero)), DataDi(c.data)});
    cn->AccodaVerifica(QStringLiteral("SELECT NOT EXISTS (SELECT 1 FROM [Progressivi Numerazione Ravo] WHERE") + k.where +
                           QStringLiteral(" AND coalesce([NumeroUltimoDoc], 0) <= ? AND "
                                          "CAST(? AS DATE) < CAST([DataUltimoDoc] AS DATE))"),
                       p, std::move(seDaChiedere));
    return true;
}

bool clsPrimaNota::DomandaDataInferiore(const Variant& DataRegistrazione, const Variant& TipoRegistroIva,
                                        const Variant& NumRegistroIva, const Variant& SerieDocumento,
                                        const Variant& NumeroDocumento, const Variant& DataDocumento,
                                        const Variant& NumeroDiProtocollo) {
    const Contatore c = ContatoreRegistrazione(DataRegistrazione, TipoRegistroIva, NumRegistroIva, SerieDocumento,
                                               NumeroDocumento, DataDocumento, NumeroDiProtocollo);
    if (!c.muove) return true;
    const qint32 numero = mcs::ConvertiInLong(c.numero);
    if (!DataInferiore(LeggiSerie(cn, DellaSerie(c.tipo, c.registro, c.serie)), numero, c.data)) return true;
    const QString serie = TestoDi(c.serie);
    const QString testo =
        TestoDi(c.tipo) == QLatin1String("2")
            ? QStringLiteral("La registrazione di acquisto che si sta memorizzando ha una data regitrazione inferiore "
                             "alla data di ultimo numero di protocollo ma numero di protocollo superiore.") +
                  QChar(13) + QStringLiteral("Proseguo ugualmente con l'aggiornamento del protocollo?")
            : QStringLiteral("Il numero del documento '") + QString::number(numero) +
                  QStringLiteral("' che si sta registrando per la serie '") + serie +
                  QStringLiteral("' ha una data documento inferiore alla data dell'ultimo documento registrato.") +
                  QChar(13) +
                  QStringLiteral(
                      "Proseguo ugualmente con l'aggiornamento del numero dell'ultimo documento per la serie '") +
                  serie + QStringLiteral("'?");
    mcs::MousePointerDefault();
    Beep();
    return MsgBox(testo, vbYesNo + vbQuestion,
                  TitoloFinestra.isEmpty() ? QStringLiteral("Prima nota") : TitoloFinestra) == vbYes;
}

} // namespace ravo
