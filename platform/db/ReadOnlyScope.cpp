// ReadOnlyScope: see the header.
#include "db/ReadOnlyScope.h"
#include "db/IstruzioniUtente.h"
#include <utility>

namespace ravo::db {

namespace {

void readOnly(Connection& cn, bool on)
{
    if (cn.kind() == Kind::PostgreSQL)
        engine::PgSetReadOnly(cn, on);
    else
        engine::SqliteSetReadOnly(cn, on);
}

void timeLimit(Connection& cn, int ms)
{
    if (cn.kind() == Kind::PostgreSQL)
        engine::PgSetStatementTimeLimit(cn, ms);
    else
        engine::SqliteSetStatementTimeLimit(cn, ms);
}

} // namespace

ReadOnlyScope::ReadOnlyScope(ConnectionPtr cn, int timeLimitMs) : m_cn(std::move(cn))
{
    // Under the guard already, an outer scope holds the read-only mode (and the guard
    // refuses the pragma that asks it).
    if (m_cn->kind() == Kind::SQLite)
        m_inner = GuardiaAttiva(*m_cn) || m_cn->Scalar(QStringLiteral("PRAGMA query_only")).toLong() != 0;
    m_cn->BeginTrans();
    m_level = m_cn->TransactionLevel();
    try {
        // On the server the source reads with no more rights than the company's tables need.
        LimitaFonteEsterna(*m_cn);
    } catch (...) {
        const int level = std::exchange(m_level, 0);
        if (m_cn->IsOpen() && m_cn->TransactionLevel() == level) m_cn->RollbackTrans();
        throw;
    }
    m_guardia = ImpostaGuardia(*m_cn, true);
    try {
        // Inside another scope of the file kind, the outer one's settings and limit hold.
        // The server kind goes read-only at any point of a transaction, savepoints
        // included; the rollback gives the transaction back its mode.
        if (!m_inner) {
            readOnly(*m_cn, true);
            timeLimit(*m_cn, timeLimitMs);
        }
    } catch (...) {
        End();
        throw;
    }
}

ReadOnlyScope::~ReadOnlyScope() { End(); }

void ReadOnlyScope::End() noexcept
{
    if (m_level == 0 || !m_cn)
        return;
    const int level = m_level;
    m_level = 0;
    try {
        if (m_cn->IsOpen() && m_cn->TransactionLevel() == level)
            m_cn->RollbackTrans();
    } catch (...) {
    }
    // A session-level advisory lock outlives the rollback and would hold back the
    // program's own locks on other workstations. The program takes only
    // transaction-level ones, which this leaves alone.
    if (m_cn->IsOpen() && m_cn->kind() == Kind::PostgreSQL) {
        try {
            m_cn->Scalar(QStringLiteral("SELECT pg_advisory_unlock_all()"));
        } catch (...) {
        }
    }
    // The file kind keeps these on the connection, not in the transaction.
    if (!m_inner && m_cn->IsOpen() && m_cn->kind() == Kind::SQLite) {
        try {
            timeLimit(*m_cn, 0);
            readOnly(*m_cn, false);
        } catch (...) {
        }
    }
    if (m_cn->IsOpen()) ImpostaGuardia(*m_cn, m_guardia);
}

} // namespace ravo::db
