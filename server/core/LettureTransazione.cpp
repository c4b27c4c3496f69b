#include "core/LettureTransazione.h"
#include "core/modComuniRavo.h"
#include "db/TransactionId.h"
#include "runtime/VbRuntime.h"
#include <QHash>
#include <QSet>
#include <algorithm>
#include <mutex>

namespace ravo::letture {

namespace {

struct Tenute {
    std::weak_ptr<db::Connection> cn;
    quint64 transazione = 0;
    QHash<QByteArray, Righe> righe;
    QSet<QByteArray> annunciate; // kept on the connection, their rows still to come
};

std::mutex g_mutex;
std::vector<Tenute> g_tenute;

bool Stessa(const std::weak_ptr<db::Connection>& a, const db::ConnectionPtr& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

QByteArray Chiave(const QString& sql, const std::vector<Variant>& params) {
    QByteArray k = sql.toUtf8();
    for (const Variant& v : params) {
        k += '\0';
        if (v.isNull())
            k += "\x02N";
        else if (v.isEmpty())
            k += "\x02E";
        else
            k += vb::AsText(v).toUtf8();
    }
    return k;
}

// Those of the connection's open transaction, made or renewed; under g_mutex.
Tenute& Di(const db::ConnectionPtr& cn, quint64 transazione) {
    g_tenute.erase(std::remove_if(g_tenute.begin(), g_tenute.end(), [](const Tenute& t) { return t.cn.expired(); }),
                   g_tenute.end());
    auto it = std::find_if(g_tenute.begin(), g_tenute.end(), [&](const Tenute& t) { return Stessa(t.cn, cn); });
    if (it == g_tenute.end()) it = g_tenute.insert(g_tenute.end(), Tenute{cn, transazione, {}, {}});
    if (it->transazione != transazione) {
        it->transazione = transazione;
        it->righe.clear();
        it->annunciate.clear();
    }
    return *it;
}

} // namespace

Righe Leggi(const db::ConnectionPtr& cn, const QString& sql, const std::vector<Variant>& params) {
    const quint64 transazione = db::TransactionId(*cn);
    if (transazione == 0) {
        auto rs = std::make_shared<db::ResultSet>();
        cn->Query(sql, params, *rs);
        return rs;
    }
    const QByteArray chiave = Chiave(sql, params);
    bool annunciata = false;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        Tenute& t = Di(cn, transazione);
        if (const auto it = t.righe.constFind(chiave); it != t.righe.constEnd()) return *it;
        annunciata = t.annunciate.contains(chiave);
    }
    if (annunciata) {
        cn->Sincronizza();
        std::lock_guard<std::mutex> lock(g_mutex);
        Tenute& t = Di(cn, transazione);
        if (const auto it = t.righe.constFind(chiave); it != t.righe.constEnd()) return *it;
    }
    auto rs = std::make_shared<db::ResultSet>();
    cn->Query(sql, params, *rs);
    std::lock_guard<std::mutex> lock(g_mutex);
    Di(cn, transazione).righe.insert(chiave, rs);
    return rs;
}

void Precarica(const db::ConnectionPtr& cn, const QString& sql, const std::vector<Variant>& params) {
    if (cn->kind() != db::Kind::PostgreSQL) return;
    const quint64 transazione = db::TransactionId(*cn);
    if (transazione == 0) return;
    const QByteArray chiave = Chiave(sql, params);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        Tenute& t = Di(cn, transazione);
        if (t.righe.contains(chiave) || t.annunciate.contains(chiave)) return;
        t.annunciate.insert(chiave);
    }
    const std::weak_ptr<db::Connection> debole = cn;
    cn->AccodaLettura(sql, params, [debole, transazione, chiave](const db::ResultSet& rs) {
        const db::ConnectionPtr c = debole.lock();
        if (!c) return;
        std::lock_guard<std::mutex> lock(g_mutex);
        // Forgotten meanwhile (a write of those rows): not kept.
        for (Tenute& t : g_tenute)
            if (Stessa(t.cn, c) && t.transazione == transazione && t.annunciate.remove(chiave))
                t.righe.insert(chiave, std::make_shared<db::ResultSet>(rs));
    });
}

Variant Valore(const Righe& righe, size_t colonna, const Variant& def, bool* trovata) {
    const bool c = righe && righe->rows > 0 && colonna < righe->columns.size();
    if (trovata) *trovata = c;
    if (!c) return def;
    return modComuniRavo::GetValoreCampo(righe->at(0, colonna), righe->columns[colonna].adoType, def);
}

Variant Valore(const Righe& righe, const QString& colonna, const Variant& def, bool* trovata) {
    if (righe)
        for (size_t i = 0; i < righe->columns.size(); ++i)
            if (righe->columns[i].name.compare(colonna, Qt::CaseInsensitive) == 0)
                return Valore(righe, i, def, trovata);
    if (trovata) *trovata = false;
    return def;
}

void Dimentica(const db::ConnectionPtr& cn) {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (Tenute& t : g_tenute)
        if (Stessa(t.cn, cn)) {
            t.righe.clear();
            t.annunciate.clear();
        }
}

} // namespace ravo::letture
