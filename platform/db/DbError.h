// Errors of the data-access layer: the number the callers test and the engine's text.
#pragma once
#include "runtime/RuntimeError.h"

namespace ravo::db {

// Numbers that callers test (others carry the engine's own code).
namespace dberr {
constexpr long FileLocked = 70;          // database locked by another user or instance
constexpr long WrongPassword = 3031;     // wrong database password
constexpr long FileNotFound = 3024;      // database file not found
constexpr long ServerUnreachable = -2147467259; // E_FAIL (0x80004005) as the language shows it: server connection failure
constexpr long DuplicateKey = 3022;      // a duplicate value in a primary key or unique index
constexpr long Generic = 3146;           // any other engine failure (text kept)
constexpr long RowNotLocated = -2147217864; // 0x80040E38: the row to update was changed or deleted meanwhile
constexpr long Damaged = 3049;           // the file fails the engine's check (text in Italian, names the file)
constexpr long ForeignLog = 3050;        // the log beside the file is not its own (text in Italian, names both)
constexpr long ReadOnly = 3051;          // the engine cannot write the file (text in Italian, names what stops it)
}

class DbError : public RuntimeError {
public:
    DbError(long number, const QString& description, const QString& sqlState = {})
        : RuntimeError(number, description, QStringLiteral("Ravo data access")), m_sqlState(sqlState) {}
    // PostgreSQL SQLSTATE or SQLite extended result code as text, for callers that must tell apart
    // e.g. a duplicate key ("23505" / "2067").
    const QString& SqlState() const { return m_sqlState; }

private:
    QString m_sqlState;
};

} // namespace ravo::db
