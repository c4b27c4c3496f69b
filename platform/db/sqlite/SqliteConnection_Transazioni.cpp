// The file kind's transactions: BEGIN IMMEDIATE (the write lock first, on the file
// this connection opened), savepoints for the levels inside, the COMMIT that fails
// leaving the connection usable, the rollbacks that end quietly after the engine's own.
#include "db/DopoIlCommit.h"
#include "db/TransactionId.h"
#include "db/sqlite/SqliteConnection_Interno.h"

namespace ravo::db::lite {

void SqliteConnection::BeginTrans() {
    requireOpen();
    requireLive();
    m_commitFallito = false;
    // A read still open would hold an older snapshot that the first write cannot upgrade.
    if (m_level == 0) spoolStreams();
    if (m_level == 0) {
        simple("BEGIN IMMEDIATE");
        // The write lock is on the file this connection opened: when another
        // workstation replaced it meanwhile (alignment, compaction, restore), what
        // is written here would go into a file nobody opens any more.
        if (fileMoved()) {
            const Propria propria(this);
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            raiseMoved();
        }
        BeganTransaction(*this);
    } else {
        simple(QByteArray("SAVEPOINT rv_") + QByteArray::number(m_level + 1));
    }
    ++m_level;
    LivelloIniziato(*this, m_level);
}

void SqliteConnection::CommitTrans() {
    requireOpen();
    if (m_level == 0)
        raise(3034,
              QStringLiteral("You tried to commit or rollback a transaction without first beginning a transaction."));
    if (m_finita) {
        // Never reported as done: the engine rolled it back.
        if (m_level == 1) {
            m_level = 0;
            m_finita = false;
            m_commitFallito = true;
        }
        raiseFinita();
    }
    if (m_level == 1) {
        try {
            simple("COMMIT");
        } catch (...) {
            // A commit that fails must not leave the transaction open; ended, it
            // leaves the connection usable once the cause is gone (the engine's own
            // rollback of it is over with this transaction).
            if (!sqlite3_get_autocommit(m_db)) {
                const Propria propria(this);
                sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            }
            m_level = 0;
            m_finita = false;
            m_commitFallito = true;
            resetAll();
            schemaRolledBack();
            throw;
        }
        const Propria propria(this);
        m_registro.DopoLaTransazione();
    } else {
        simple(QByteArray("RELEASE SAVEPOINT rv_") + QByteArray::number(m_level));
    }
    --m_level;
    if (m_level == 0) m_schemaChangedInTrans = false;
    LivelloConfermato(*this, m_level + 1);
}

void SqliteConnection::RollbackTrans() {
    requireOpen();
    if (m_level == 0) return RollbackSenzaTransazione();
    LivelloAnnullato(*this, m_level);
    spoolStreams(); // their rows as read before the rollback
    if (m_finita) {
        // The engine ended the transaction itself: the rollback ends quietly, and the
        // first error stays the one shown.
        if (--m_level == 0) {
            m_finita = false;
            resetAll();
        }
        return;
    }
    if (m_level == 1) {
        resetAll();
        if (!sqlite3_get_autocommit(m_db)) simple("ROLLBACK");
    } else if (!sqlite3_get_autocommit(m_db)) { // else ended by the engine: nothing to undo
        const QByteArray name = QByteArray("rv_") + QByteArray::number(m_level);
        simple("ROLLBACK TO SAVEPOINT " + name);
        simple("RELEASE SAVEPOINT " + name);
    }
    --m_level;
    schemaRolledBack();
}

void SqliteConnection::schemaRolledBack() {
    if (!m_schemaChangedInTrans) return;
    m_catalog.clear();
    clearCache();
    if (m_level == 0) m_schemaChangedInTrans = false;
}

} // namespace ravo::db::lite
