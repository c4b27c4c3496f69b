/*
 * Answers a repeated read, same SQL and same parameters, from memory for the rest of the
 * transaction. Precarica queues a read on the connection, and Leggi collects its rows or runs the
 * query itself. While a Conservazione lives, PostgreSQL reads of at most one row outlast the
 * transaction, and their first use in a later one queues a check that the server still gives the
 * same. The VerificaRighe and VerificaRiga checks do the same for rows the caller holds. All kept
 * rows sit in one global list, an entry per connection, under g_mutex.
 */
#include "core/LettureTransazione.h"
#include "core/modComuniRavo.h"
#include "db/DbError.h"
#include "db/TransactionId.h"
#include "runtime/VbRuntime.h"
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <mutex>

namespace ravo::letture {

namespace {

// A read kept across the connection's transactions, checked where it is used again.
struct Conservata {
    // The statement and its parameters stay with the rows because the later check runs the read
    // again inside its own text.
    QString sql;
    std::vector<Variant> params;
    Righe righe;
};

struct Tenute {
    // Weak, so that an entry does not keep a closed connection alive; Di drops the expired ones.
    std::weak_ptr<db::Connection> cn;
    // The transaction that righe and annunciate belong to; conservate is not tied to it.
    quint64 transazione = 0;
    QHash<QByteArray, Righe> righe;
    QSet<QByteArray> annunciate; // kept on the connection, their rows still to come
    int conservazioni = 0;       // Conservazione alive over the connection
    QHash<QByteArray, Conservata> conservate;
};

// The queued callbacks lock it too and it is not recursive, so Leggi lets go of it before
// Sincronizza and Query.
std::mutex g_mutex;
std::vector<Tenute> g_tenute;

// Compares ownership, not addresses: an expired entry cannot match a new connection that happens
// to be made at the same address.
bool Stessa(const std::weak_ptr<db::Connection>& a, const db::ConnectionPtr& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

QByteArray Chiave(const QString& sql, const std::vector<Variant>& params) {
    QByteArray k = sql.toUtf8();
    for (const Variant& v : params) {
        // The zero byte keeps the parameters "ab", "c" apart from "a", "bc".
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
    // The erase and the insert move entries, so a reference from an earlier call is no longer good
    // after this one. Callers ask again each time they take the lock.
    g_tenute.erase(std::remove_if(g_tenute.begin(), g_tenute.end(), [](const Tenute& t) { return t.cn.expired(); }),
                   g_tenute.end());
    auto it = std::find_if(g_tenute.begin(), g_tenute.end(), [&](const Tenute& t) { return Stessa(t.cn, cn); });
    if (it == g_tenute.end()) it = g_tenute.insert(g_tenute.end(), Tenute{cn, transazione, {}, {}, 0, {}});
    // Rows read in an earlier transaction may have been changed by others since, so they go. The
    // reads under conservate stay, because each is checked before it counts again.
    if (it->transazione != transazione) {
        it->transazione = transazione;
        it->righe.clear();
        it->annunciate.clear();
    }
    return *it;
}

// What a kept read can hold and the server compare exactly with a bound value.
bool Confrontabile(const db::ResultSet& rs) {
    // No row is kept as well as one: that there was nothing is also a fact the server can confirm.
    if (rs.rows > 1 || rs.columns.empty()) return false;
    for (size_t c = 0; rs.rows == 1 && c < rs.columns.size(); ++c)
        if (!ValoreConfrontabile(rs.at(0, c))) return false;
    return true;
}

// Takes the kept read for this transaction (under g_mutex, t the connection's) and
// gives the server its check: the same read still gives the same row, or none.
Righe UsaConservata(const db::ConnectionPtr& cn, Tenute& t, const QByteArray& chiave, const Conservata& c) {
    // Entered among this transaction's rows at once, so a second read of the same key finds it
    // there and queues no second check.
    t.righe.insert(chiave, c.righe);
    const db::ResultSet& rs = *c.righe;
    QStringList nomi, uguali;
    // The values kept come first in the text, the read's own parameters after them.
    std::vector<Variant> params;
    for (size_t i = 0; i < rs.columns.size(); ++i) {
        // The columns are renamed c0, c1 and so on by position, so the read's own names may repeat
        // or be missing.
        nomi << QStringLiteral("c%1").arg(i);
        if (rs.rows == 1) {
            // A plain = would give null for two nulls and refuse an unchanged row.
            uguali << QStringLiteral("k.c%1 IS NOT DISTINCT FROM ?").arg(i);
            params.push_back(rs.at(0, i));
        }
    }
    params.insert(params.end(), c.params.begin(), c.params.end());
    // For one column the text is SELECT count(*) = 1 AND coalesce(bool_and(k.c0 IS NOT DISTINCT
    // FROM ?), false) FROM the read. With no row bool_and gives null, which coalesce turns into
    // false.
    const QString condizione =
        rs.rows == 1 ? QStringLiteral("SELECT count(*) = 1 AND coalesce(bool_and(%1), false) FROM (%2) AS k(%3)")
                           .arg(uguali.join(QStringLiteral(" AND ")), c.sql, nomi.join(QStringLiteral(", ")))
                     : QStringLiteral("SELECT count(*) = 0 FROM (%1) AS k(%2)").arg(c.sql, nomi.join(QStringLiteral(", ")));
    // The refusal drops the kept read before it throws, so that a new attempt reads the row afresh
    // instead of failing on the same old values. The connection is held weakly because the
    // callback is queued on that very connection.
    cn->AccodaVerifica(condizione, params, [debole = std::weak_ptr<db::Connection>(cn), chiave] {
        if (const db::ConnectionPtr k = debole.lock()) {
            std::lock_guard<std::mutex> lock(g_mutex);
            for (Tenute& e : g_tenute)
                if (Stessa(e.cn, k)) e.conservate.remove(chiave);
        }
        throw db::DbError(db::dberr::DuplicateKey,
                          QStringLiteral("Un dato letto per la registrazione è stato variato nel frattempo da un'altra "
                                         "postazione."),
                          kPrevisioneRifiutata);
    });
    return c.righe;
}

// Keeps the rows just read across the connection's transactions while a Conservazione
// lives over it; under g_mutex.
void Conserva(const db::ConnectionPtr& cn, Tenute& t, const QByteArray& chiave, const QString& sql,
              const std::vector<Variant>& params, const Righe& righe) {
    // When one of these fails the rows are still good for this transaction, just not beyond it.
    if (t.conservazioni > 0 && cn->kind() == db::Kind::PostgreSQL && Confrontabile(*righe))
        t.conservate.insert(chiave, Conservata{sql, params, righe});
}

} // namespace

Conservazione::Conservazione(db::ConnectionPtr cn) : m_cn(std::move(cn)) {
    // A null connection makes an object that does nothing; the destructor makes the same test.
    if (!m_cn) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    ++Di(m_cn, db::TransactionId(*m_cn)).conservazioni;
}

Conservazione::~Conservazione() {
    if (!m_cn) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    // They may be nested: with two alive, the end of the first leaves 1 and the kept reads stay,
    // the end of the second leaves 0 and drops them.
    for (Tenute& t : g_tenute)
        if (Stessa(t.cn, m_cn) && --t.conservazioni == 0) t.conservate.clear();
}

Righe Leggi(const db::ConnectionPtr& cn, const QString& sql, const std::vector<Variant>& params) {
    const quint64 transazione = db::TransactionId(*cn);
    // Outside a transaction nothing is kept: each call asks the server.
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
        // This transaction's own rows come before the older kept ones, which cost a check.
        if (const auto it = t.righe.constFind(chiave); it != t.righe.constEnd()) return *it;
        if (const auto it = t.conservate.constFind(chiave); it != t.conservate.constEnd())
            return UsaConservata(cn, t, chiave, *it);
        annunciata = t.annunciate.contains(chiave);
    }
    if (annunciata) {
        // Makes the queued read deliver: its callback files the rows under this key. If Dimentica
        // dropped the announcement meanwhile, the key is not found and the query below runs.
        cn->Sincronizza();
        std::lock_guard<std::mutex> lock(g_mutex);
        Tenute& t = Di(cn, transazione);
        if (const auto it = t.righe.constFind(chiave); it != t.righe.constEnd()) {
            Conserva(cn, t, chiave, sql, params, *it);
            return *it;
        }
    }
    auto rs = std::make_shared<db::ResultSet>();
    // Run without the mutex, so a slow query does not hold up reads on other connections.
    cn->Query(sql, params, *rs);
    std::lock_guard<std::mutex> lock(g_mutex);
    Tenute& t = Di(cn, transazione);
    t.righe.insert(chiave, rs);
    Conserva(cn, t, chiave, sql, params, rs);
    return rs;
}

void Precarica(const db::ConnectionPtr& cn, const QString& sql, const std::vector<Variant>& params) {
    // On the other kinds nothing is queued, and Leggi runs the query when the rows are wanted.
    if (cn->kind() != db::Kind::PostgreSQL) return;
    const quint64 transazione = db::TransactionId(*cn);
    if (transazione == 0) return;
    const QByteArray chiave = Chiave(sql, params);
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        Tenute& t = Di(cn, transazione);
        if (t.righe.contains(chiave) || t.annunciate.contains(chiave)) return;
        if (const auto it = t.conservate.constFind(chiave); it != t.conservate.constEnd()) {
            UsaConservata(cn, t, chiave, *it);
            return;
        }
        // Marked before the read is queued, because the callback takes the rows only if it finds
        // the mark.
        t.annunciate.insert(chiave);
    }
    const std::weak_ptr<db::Connection> debole = cn;
    // Rows that arrive after the transaction has changed, or after Dimentica, match no entry and
    // are dropped.
    cn->AccodaLettura(sql, params, [debole, transazione, chiave, sql, params](const db::ResultSet& rs) {
        const db::ConnectionPtr c = debole.lock();
        if (!c) return;
        std::lock_guard<std::mutex> lock(g_mutex);
        // Forgotten meanwhile (a write of those rows): not kept.
        for (Tenute& t : g_tenute)
            if (Stessa(t.cn, c) && t.transazione == transazione && t.annunciate.remove(chiave)) {
                const Righe righe = std::make_shared<db::ResultSet>(rs);
                t.righe.insert(chiave, righe);
                Conserva(c, t, chiave, sql, params, righe);
            }
    });
}

// Queues a check that the read still gives exactly these rows. False means nothing was queued and
// rifiutata will not run. No two of the rows may be equal, since the check counts them and
// compares each with the whole set.
bool VerificaRighe(const db::ConnectionPtr& cn, const QString& sql, const std::vector<Variant>& params,
                   const db::ResultSet& righe, const QString& motivo, std::function<void()> rifiutata) {
    if (cn->kind() != db::Kind::PostgreSQL || cn->TransactionLevel() == 0 || righe.columns.empty()) return false;
    for (size_t r = 0; r < righe.rows; ++r)
        for (size_t c = 0; c < righe.columns.size(); ++c)
            if (!ValoreConfrontabile(righe.at(r, c))) return false;
    QStringList nomi, alcuna;
    std::vector<Variant> valori;
    for (size_t c = 0; c < righe.columns.size(); ++c) nomi << QStringLiteral("c%1").arg(c);
    for (size_t r = 0; r < righe.rows; ++r) {
        QStringList uguali;
        for (size_t c = 0; c < righe.columns.size(); ++c) {
            uguali << QStringLiteral("k.c%1 IS NOT DISTINCT FROM ?").arg(c);
            valori.push_back(righe.at(r, c));
        }
        alcuna << QLatin1Char('(') + uguali.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    // Each row the server gives is one of these, and as many: the rows differ each from
    // the others, so they are these.
    const QString condizione =
        righe.rows == 0
            ? QStringLiteral("SELECT count(*) = 0 FROM (%1) AS k(%2)").arg(sql, nomi.join(QStringLiteral(", ")))
            : QStringLiteral("SELECT count(*) = ? AND coalesce(bool_and(%1), false) FROM (%2) AS k(%3)")
                  .arg(alcuna.join(QStringLiteral(" OR ")), sql, nomi.join(QStringLiteral(", ")));
    // The values follow the order of the marks in the text: the count, the rows, then the read's
    // own parameters. Two rows of 3 columns and 1 parameter make 1 + 6 + 1 = 8; with no rows only
    // the parameters are bound.
    if (righe.rows > 0) valori.insert(valori.begin(), Variant(qint64(righe.rows)));
    valori.insert(valori.end(), params.begin(), params.end());
    cn->AccodaVerifica(condizione, valori, [motivo, rifiutata = std::move(rifiutata)] {
        // Called before the throw, so the caller can drop what it built on the stale rows.
        if (rifiutata) rifiutata();
        throw db::DbError(db::dberr::DuplicateKey, motivo, kPrevisioneRifiutata);
    });
    return true;
}

// FOR SHARE holds the rows read until the transaction ends: others may read them but not change
// them. The clause goes at the very end, so sql must be a statement that accepts it there, not one
// with GROUP BY or an aggregate.
QString ConBloccoCondiviso(const db::ConnectionPtr& cn, const QString& sql) {
    return cn->kind() == db::Kind::PostgreSQL ? sql + QStringLiteral(" FOR SHARE") : sql;
}

// A value the server compares exactly with the same value bound: a date is bound to
// the second and a floating number in its shortest exact text, so a time with a fraction
// of a second and a number that is no number are not.
bool ValoreConfrontabile(const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Null:
    case Variant::Type::Integer:
    case Variant::Type::Long:
    case Variant::Type::Currency:
    case Variant::Type::String:
    case Variant::Type::Boolean: return true;
    case Variant::Type::Single: return std::isfinite(*v.get<float>());
    case Variant::Type::Double: return std::isfinite(*v.get<double>());
    // 10:00:00.000 passes, 10:00:00.250 does not.
    case Variant::Type::Date: return v.get<QDateTime>()->time().msec() == 0;
    // A type not listed is refused, so its read is not kept or its check not queued, rather than
    // compared wrongly.
    default: return false;
    }
}

// The table, the condition and the column names go into the text as they stand; only params and
// valori are bound. The check passes when at least one row meets the condition with all these
// values.
bool VerificaRiga(const db::ConnectionPtr& cn, const QString& tabella, const QString& dove,
                  const std::vector<Variant>& params, const QStringList& colonne, const std::vector<Variant>& valori,
                  const QString& motivo, std::function<void()> rifiutata) {
    if (cn->kind() != db::Kind::PostgreSQL || cn->TransactionLevel() == 0 || colonne.size() != qsizetype(valori.size()))
        return false;
    for (const Variant& v : valori)
        if (!ValoreConfrontabile(v)) return false;
    QStringList uguali;
    for (const QString& c : colonne) uguali << c + QStringLiteral(" IS NOT DISTINCT FROM ?");
    // The marks of dove come before those of the columns, so its parameters go first.
    std::vector<Variant> tutti = params;
    tutti.insert(tutti.end(), valori.begin(), valori.end());
    cn->AccodaVerifica(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE (%2) AND %3)")
                           .arg(tabella, dove, uguali.join(QStringLiteral(" AND "))),
                       tutti, [motivo, rifiutata = std::move(rifiutata)] {
                           if (rifiutata) rifiutata();
                           throw db::DbError(db::dberr::DuplicateKey, motivo, kPrevisioneRifiutata);
                       });
    return true;
}

Variant Valore(const Righe& righe, size_t colonna, const Variant& def, bool* trovata) {
    // False for a null pointer, no rows or a column out of range. A null field in a row that
    // exists still counts as found.
    const bool c = righe && righe->rows > 0 && colonna < righe->columns.size();
    if (trovata) *trovata = c;
    if (!c) return def;
    return modComuniRavo::GetValoreCampo(righe->at(0, colonna), righe->columns[colonna].adoType, def);
}

Variant Valore(const Righe& righe, const QString& colonna, const Variant& def, bool* trovata) {
    // The first column of that name, whatever its case, decides.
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
            // Without its mark, a read still on its way is dropped on arrival. The count of
            // Conservazione stays, so reads made from here on can be kept again.
            t.righe.clear();
            t.annunciate.clear();
            t.conservate.clear();
        }
}

} // namespace ravo::letture
