// SqlText: the few things the layer needs to know about a statement's text,
// found by one scanner that knows string literals, quoted names and comments.
#pragma once
#include <QString>
#include <QStringList>

namespace ravo::db::sqltext {

// For PostgreSQL: [Name] becomes "name" (lower case, quoted) and each "?" becomes
// $1..$n, never inside literals, quoted names or comments. Returns the number of
// placeholders through *count when given.
QString toPostgres(const QString& sql, int* count = nullptr);

// Counts the "?" placeholders outside literals and comments.
int countPlaceholders(const QString& sql);

// The column a "?" placeholder (0-based) gives its value to, when the text says it:
// "[Column] = ?" (or another comparison), or the column at its place in the list of
// "INSERT INTO t (...) VALUES (...)"; "" otherwise.
QString columnOfPlaceholder(const QString& sql, int index);

// A name written bracketed or plain, for a message or a catalogue lookup: "[Prima Nota]" -> "Prima Nota".
QString unquoteName(const QString& name);

// What an updatable recordset needs of "SELECT ... FROM <table> [alias] [WHERE ...]":
// the table's name and where to insert extra select items. ok is false for joins,
// several tables, sub-queries in FROM, DISTINCT, GROUP BY, UNION and non-SELECTs.
struct SingleTable {
    bool ok = false;
    QString table;          // unquoted name
    int selectListStart = 0; // offset just after SELECT
};
SingleTable singleTable(const QString& sql);

// True when the statement changes the schema (CREATE/ALTER/DROP/COMMENT ...), so cached
// plans and the catalogue must be forgotten.
bool isSchemaChange(const QString& sql);

// True when a statement of the text adds, changes or deletes rows: INSERT, UPDATE,
// DELETE or MERGE, also inside a WITH and among several statements. False for a
// text that begins or ends a transaction of its own.
bool writesRows(const QString& sql);

// The server kind's commands that begin or end a transaction (BEGIN, START, COMMIT, END,
// ROLLBACK, ABORT, SAVEPOINT, RELEASE, PREPARE TRANSACTION) or set, reset or discard the
// session's state (SET, RESET, DISCARD, PREPARE, DEALLOCATE, LOAD): the first such word
// that begins a statement of the text (the text's start, or after any ";" outside
// literals, quoted names and comments, and outside a function's BEGIN ATOMIC ... END),
// upper case, "" when none; or a setting stored for every later session (ALTER ROLE,
// USER or DATABASE with SET or RESET, ALTER SYSTEM). *transazione tells which of the
// two kinds it is.
QString comandoDiSessione(const QString& sql, bool* transazione = nullptr);

} // namespace ravo::db::sqltext
