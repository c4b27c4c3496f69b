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
constexpr long LogIncerto = 3052;        // the log beside the file cannot be told its own or not (Italian, names both)
constexpr long FileTenuto = 3053;        // a file the process holds beside a database, or a second name of a database, given to be opened (Italian, names both)
constexpr long ReadOnly = 3051;          // the engine cannot write the file (text in Italian, names what stops it)
}

// What a bookkeeper can do something about, told from the engine's codes where the
// error is raised (SQLite's extended result codes, the server's connection state and
// SQLSTATE). Every window shows the cause's sentence, since the description of an
// error with a cause begins with it and keeps the engine's text after it.
enum class CausaErrore {
    Nessuna,
    DiscoPieno,
    SolaLettura,
    Danneggiato,
    NonApribile,
    ConnessionePersa,
    AttesaAnnullata,  // the user stopped a wait for the server that did not answer
    EsitoIncerto      // a COMMIT was sent and neither the server nor a new connection could say its outcome
};

// The one Italian sentence for a cause ("" for Nessuna).
QString FraseCausa(CausaErrore causa);

class DbError : public RuntimeError {
public:
    DbError(long number, const QString& description, const QString& sqlState = {},
            CausaErrore causa = CausaErrore::Nessuna)
        : RuntimeError(number, conCausa(causa, description), QStringLiteral("Ravo data access")), m_sqlState(sqlState),
          m_causa(causa), m_testoMotore(description) {}
    // PostgreSQL SQLSTATE or SQLite extended result code as text, for callers that must tell apart
    // e.g. a duplicate key ("23505" / "2067").
    const QString& SqlState() const { return m_sqlState; }
    CausaErrore Causa() const { return m_causa; }
    // The description without the cause's sentence.
    const QString& TestoMotore() const { return m_testoMotore; }

private:
    static QString conCausa(CausaErrore causa, const QString& testo) {
        if (causa == CausaErrore::Nessuna) return testo;
        return FraseCausa(causa) + QStringLiteral(" (") + testo + QLatin1Char(')');
    }
    QString m_sqlState;
    CausaErrore m_causa;
    QString m_testoMotore;
};

// The cause of any error: Nessuna for one that did not come from the data layer.
CausaErrore CausaDi(const std::exception& e);

} // namespace ravo::db
