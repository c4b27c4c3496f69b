// The file kind's statements: prepared once and cached by their text, bound from the
// callers' values (amounts exact), run to their end; a checkpoint asked by a statement
// run under its note; a user's text judged by the engine's authorizer.
#include "db/SqlText.h"
#include "db/Values.h"
#include "db/sqlite/ElencoAmmesso.h"
#include "db/sqlite/SqliteConnection_Interno.h"
#include <cctype>
#include <exception>

namespace ravo::db::lite {

long SqliteConnection::Execute(const QString& sql, const std::vector<Variant>& params) {
    requireOpen();
    // Under the guard the text is the user's: the engine's authorizer judges it.
    if (!m_guardia && sql.startsWith(QLatin1String("PRAGMA wal_checkpoint"), Qt::CaseInsensitive)) {
        // A checkpoint changes the file under its log: noted around it, and not run
        // without its note.
        long n = 0;
        std::exception_ptr errore;
        const bool eseguito = m_registro.Checkpoint(m_db, [&] {
            try {
                n = executeText(sql, params);
            } catch (...) {
                errore = std::current_exception();
                return false;
            }
            // Whether every frame of the log is now in the file, as the engine tells it.
            int log = -1, fatti = -1;
            return sqlite3_wal_checkpoint_v2(m_db, "main", SQLITE_CHECKPOINT_PASSIVE, &log, &fatti) == SQLITE_OK &&
                   log >= 0 && log == fatti;
        });
        if (errore) std::rethrow_exception(errore);
        if (!eseguito)
            raise(dberr::Generic, QStringLiteral("Impossibile annotare il registro delle modifiche accanto "
                                                 "all'archivio %1 (file %2): il registro non è stato riportato "
                                                 "nell'archivio.")
                                      .arg(m_path, registrolog::FileRegistro(m_path)));
        return n;
    }
    const long n = m_guardia ? testoUtente(sql, params) : executeText(sql, params);
    if (sqlite3_get_autocommit(m_db)) {
        const Propria propria(this);
        m_registro.DopoLaTransazione();
    }
    return n;
}

long SqliteConnection::testoUtente(const QString& sql, const std::vector<Variant>& params) {
    m_attesa.Inizia();
    try {
        const long n = executeText(sql, params);
        m_attesa.Fine();
        return n;
    } catch (...) {
        m_attesa.Fine();
        if (m_attesa.Annullata())
            raise(dberr::Generic,
                  QStringLiteral("I comandi sono stati interrotti su richiesta: nulla è stato eseguito."));
        throw;
    }
}

long SqliteConnection::executeText(const QString& sql, const std::vector<Variant>& params) {
    requireLive();
    // The same text as the last time (a recordset writing row after row): no hash, no
    // look at its first word.
    const bool again =
        !m_guardia && m_lastStmt && sql.constData() == m_lastText.constData() && sql.size() == m_lastText.size();
    if (!again && sqltext::isSchemaChange(sql)) {
        spoolStreams();
        // Column types of cached statements may change with the schema.
        m_catalog.clear();
        clearCache();
        if (m_level > 0) m_schemaChangedInTrans = true;
    } else if (sqlite3_stmt* st = again ? m_lastStmt : m_guardia ? nullptr : m_cache.value(sql)) {
        m_lastStmt = st;
        m_lastText = sql; // keeps the text's buffer, so no other text can have its address
        StmtGuard guard(this, st, false);
        yieldTo(st);
        if (bind(st, params, 0) != params.size())
            raise(dberr::Generic,
                  QStringLiteral("The statement takes fewer values than the %1 given.").arg(params.size()));
        return step(st);
    }
    const QByteArray text = sql.toUtf8();
    const char* p = text.constData();
    const char* end = p + text.size();
    size_t nextParam = 0;
    long changes = 0;
    bool several = false;
    try {
        while (p < end && !onlySpace(p, end)) {
            const char* tail = end;
            bool own = true;
            sqlite3_stmt* st = prepareNext(sql, text, p, &tail, &own);
            p = tail ? tail : end;
            if (!st) continue; // a comment or a lone ";"
            StmtGuard guard(this, st, own);
            yieldTo(st);
            if (!several && p < end && !onlySpace(p, end)) {
                // Several statements in one text run all or none, as on the server kind.
                if (m_level == 0) spoolStreams();
                simple("SAVEPOINT rv_text");
                several = true;
            }
            nextParam = bind(st, params, nextParam);
            changes = step(st);
        }
        if (nextParam != params.size())
            raise(dberr::Generic,
                  QStringLiteral("The statement takes %1 values, %2 were given.").arg(nextParam).arg(params.size()));
    } catch (...) {
        if (several && !sqlite3_get_autocommit(m_db)) {
            const Propria propria(this);
            sqlite3_exec(m_db, "ROLLBACK TO SAVEPOINT rv_text; RELEASE SAVEPOINT rv_text", nullptr, nullptr, nullptr);
        }
        throw;
    }
    if (several) simple("RELEASE SAVEPOINT rv_text");
    return changes;
}

int SqliteConnection::authorize(void* self, int action, const char* a1, const char* a2, const char* a3, const char*) {
    auto* cn = static_cast<SqliteConnection*>(self);
    if (cn->m_guardia && cn->m_propria == 0) {
        if (const QString rifiuto = elencoammesso::Giudica(action, a1, a2, a3); !rifiuto.isEmpty()) {
            cn->m_rifiuto = rifiuto;
            return SQLITE_DENY;
        }
    }
    Access* into = cn->m_collect;
    if (!into || !a1) return SQLITE_OK;
    const QString table = QString::fromUtf8(a1).toCaseFolded();
    switch (action) {
    case SQLITE_READ: into->reads.insert(table); break;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE: into->writes.insert(table); break;
    default: break;
    }
    return SQLITE_OK;
}

bool SqliteConnection::onlySpace(const char* p, const char* end) {
    for (; p < end; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)) && *p != ';') return false;
    return true;
}

void SqliteConnection::simple(const QByteArray& sql) {
    const Propria propria(this);
    char* err = nullptr;
    const int rc = sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) failed(rc);
}

long SqliteConnection::step(sqlite3_stmt* st) {
    // A write outside a transaction: refused on a replaced file, as a transaction is.
    if (m_level == 0 && !sqlite3_stmt_readonly(st) && fileMoved()) raiseMoved();
    const sqlite3_int64 before = sqlite3_total_changes64(m_db);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE) failed(rc);
    // A statement that changed no row (DDL, a SELECT) reports 0, not the count of an earlier one.
    return sqlite3_total_changes64(m_db) == before ? 0 : long(sqlite3_changes64(m_db));
}

sqlite3_stmt* SqliteConnection::prepareNext(const QString& sql, const QByteArray& text, const char* p,
                                            const char** tail, bool* own) {
    const char* end = text.constData() + text.size();
    // A statement prepared under the guard is judged there: none is taken from or kept in the cache.
    const bool whole = p == text.constData() && !m_guardia;
    if (whole) {
        if (sqlite3_stmt* st = m_cache.value(sql)) {
            *tail = end;
            *own = false;
            return st;
        }
    }
    sqlite3_stmt* st = nullptr;
    Access access;
    m_collect = &access;
    m_rifiuto.clear();
    const int rc = sqlite3_prepare_v3(m_db, p, int(end - p), whole ? SQLITE_PREPARE_PERSISTENT : 0, &st, tail);
    m_collect = nullptr;
    if (rc != SQLITE_OK) failed(rc);
    if (st) m_access.insert(st, std::move(access));
    *own = true;
    if (st && whole && (!*tail || onlySpace(*tail, end))) {
        if (m_cache.size() >= 256) clearCache();
        m_cache.insert(sql, st);
        *own = false;
    }
    return st;
}

void SqliteConnection::clearCache() {
    forgetLast();
    for (sqlite3_stmt* st : std::as_const(m_cache)) {
        forget(st);
        sqlite3_finalize(st);
    }
    m_cache.clear();
}

void SqliteConnection::resetAll() {
    for (sqlite3_stmt* st : std::as_const(m_cache)) sqlite3_reset(st);
}

size_t SqliteConnection::bind(sqlite3_stmt* st, const std::vector<Variant>& params, size_t from) {
    const int n = sqlite3_bind_parameter_count(st);
    for (int i = 1; i <= n; ++i) {
        if (from >= params.size())
            raise(dberr::Generic,
                  QStringLiteral("The statement takes more values than the %1 given.").arg(params.size()));
        const Variant& v = params[from++];
        int rc = SQLITE_OK;
        switch (v.type()) {
        case Variant::Type::Empty:
        case Variant::Type::Null: rc = sqlite3_bind_null(st, i); break;
        case Variant::Type::Boolean: rc = sqlite3_bind_int(st, i, *v.get<bool>() ? 1 : 0); break;
        case Variant::Type::Integer: rc = sqlite3_bind_int(st, i, *v.get<qint16>()); break;
        case Variant::Type::Long: rc = sqlite3_bind_int(st, i, *v.get<qint32>()); break;
        case Variant::Type::Single: rc = sqlite3_bind_double(st, i, double(*v.get<float>())); break;
        case Variant::Type::Double: rc = sqlite3_bind_double(st, i, *v.get<double>()); break;
        case Variant::Type::Currency: rc = bindCurrency(st, i, *v.get<Currency>()); break;
        case Variant::Type::Date: {
            const QByteArray t = dateToSql(*v.get<QDateTime>()).toLatin1();
            rc = sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        case Variant::Type::String: {
            const QByteArray t = v.get<QString>()->toUtf8();
            rc = sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK) failed(rc);
    }
    return from;
}

int SqliteConnection::bindCurrency(sqlite3_stmt* st, int i, Currency c) {
    if (c.raw() % Currency::Scale == 0) return sqlite3_bind_int64(st, i, c.raw() / Currency::Scale);
    constexpr qint64 exactLimit = (qint64(1) << 39) * Currency::Scale;
    if (c.raw() >= exactLimit || c.raw() <= -exactLimit)
        raise(err::Overflow, QStringLiteral("The amount %1 has more digits than the database file keeps exactly.")
                                 .arg(c.toDecimalText()));
    return sqlite3_bind_double(st, i, c.toDouble());
}

} // namespace ravo::db::lite
