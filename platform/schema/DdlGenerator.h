// DdlGenerator: the SQL that creates a Schema on each engine, and applySchema(),
// which runs it on an open connection in one transaction.
#pragma once
#include "db/Kind.h"
#include "schema/Schema.h"

namespace ravo::db {
class Connection;
}

namespace ravo::schema {

// A column's type and options as the engine declares it ("TEXT(50) COLLATE NOCASE NOT NULL").
QString columnDefinition(const Column& c, const Table& t, db::Kind kind);
// A text as an SQL literal, its apostrophes doubled.
QString textLiteral(const QString& s);
// A name quoted for the engine: "Prima Nota" on SQLite, "prima nota" on PostgreSQL.
QString quoteName(const QString& name, db::Kind kind);

struct Ddl {
    QStringList prelude;    // PostgreSQL: citext and year(), month(), day() (for printed scripts;
                            // applySchema has the layer install them)
    QStringList tables;     // CREATE TABLE, comments, counter triggers
    QStringList indexes;    // CREATE [UNIQUE] INDEX
    QStringList views;      // CREATE VIEW
    QStringList all() const { return prelude + tables + indexes + views; }
};

// The statements, in the order they must run (rows go between tables and indexes).
Ddl generateDdl(const Schema& schema, db::Kind kind);

// Creates every table, index and view of the schema, and with withRows its standard
// rows, in one transaction: on any failure nothing is left behind (the DbError is
// passed on). The database must not hold those tables yet.
void applySchema(db::Connection& cn, const Schema& schema, bool withRows);

// Inserts the standard rows of the schema (applySchema does it between tables and
// indexes). Counters given in the rows move the engine's sequence past them.
void insertStandardRows(db::Connection& cn, const Schema& schema);

// Makes the prototype file `target`: a new file-kind database holding the schema and
// its standard rows, with no log beside it, written under another name and renamed,
// so it is never half made. Raises the DbError, or std::runtime_error when the file
// cannot be put in place.
void makePrototype(const QString& target, const Schema& schema);

} // namespace ravo::schema
