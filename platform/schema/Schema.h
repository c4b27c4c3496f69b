// Schema: the company database as the *.schema files define it (tables with
// logical column types, keys, indexes, views, standard rows), independent of the
// engine. SchemaParser fills it; DdlGenerator turns it into each engine's SQL.
#pragma once
#include "runtime/Variant.h"
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>
#include <vector>

namespace ravo::schema {

enum class LogicalType { Text, Memo, Byte, Integer, Long, Counter, Single, Double, Currency, Date, YesNo };

// Where a definition was read, for messages.
struct SourcePos {
    QString file;
    int line = 0;
    QString toString() const { return file + QLatin1Char(':') + QString::number(line); }
};

// A definition or a standard row that cannot be used, with the place it was read.
class SchemaError : public std::runtime_error {
public:
    SchemaError(const SourcePos& pos, const QString& message)
        : std::runtime_error((pos.toString() + QStringLiteral(": ") + message).toStdString()),
          m_pos(pos), m_message(message) {}
    const SourcePos& pos() const { return m_pos; }
    const QString& message() const { return m_message; }
    QString text() const { return QString::fromStdString(what()); }

private:
    SourcePos m_pos;
    QString m_message;
};

// A literal as written in a file (DEFAULT or ROWS), before it meets its column.
struct Literal {
    enum class Kind { Null, Number, Text, Boolean };
    Kind kind = Kind::Null;
    QString text;          // digits as written, or the text without quotes
    bool boolean = false;
};

struct Column {
    QString name;
    LogicalType type = LogicalType::Text;
    int size = 0;                        // TEXT(n): n; else 0
    bool notNull = false;
    std::optional<Literal> defaultValue;
    SourcePos pos;

    QString typeName() const;            // as written in the files: "TEXT(50)", "YESNO", ...
};

struct IndexColumn {
    QString name;
    bool descending = false;
};

struct Index {
    QString name;
    bool unique = false;
    std::vector<IndexColumn> columns;
    SourcePos pos;
};

struct Table {
    QString name;
    std::vector<Column> columns;
    QStringList primaryKey;
    std::vector<Index> indexes;
    SourcePos pos;

    const Column* column(const QString& name) const;   // ignores case
    int columnIndex(const QString& name) const;        // -1 when missing
    // The COUNTER that is the whole primary key (an auto-assigned row id), if any.
    const Column* keyCounter() const;
    const Column* counter() const;
};

struct View {
    QString name;
    QString sqlite;        // statement without the final ';'
    QString postgresql;
    SourcePos pos;
};

// Standard rows of one table: values already checked and typed for their columns.
struct RowSet {
    QString table;
    QStringList columns;
    std::vector<std::vector<Literal>> literals;   // as read
    std::vector<std::vector<Variant>> values;     // typed by resolve()
    std::vector<SourcePos> rowPos;
    SourcePos pos;
};

class Schema {
public:
    std::vector<Table> tables;
    std::vector<View> views;
    std::vector<RowSet> rows;
    QStringList files;          // the files read, in order

    const Table* table(const QString& name) const;   // ignores case
    const View* view(const QString& name) const;

    // Appends the definitions of another file (names are checked by resolve()).
    void append(Schema&& other);
    // Checks names, keys, indexes and standard rows across every file read, and
    // types the standard rows. Raises SchemaError at the first fault.
    void resolve();

    long rowCount() const;
};

// The value a literal takes in a column of the given type (what a DEFAULT or a
// standard row stores). Raises SchemaError at pos when it does not fit.
Variant literalValue(const Literal& lit, const Column& col, const SourcePos& pos);

// The database name of an index: index names are per table in the files, but one
// namespace per database in both engines. Fits PostgreSQL's 63 bytes.
QString indexSqlName(const QString& table, const QString& index);

// Name folding shared with the data-access layer: PostgreSQL names are the
// bracketed names in lower case.
inline QString pgName(const QString& name) { return name.toLower(); }

} // namespace ravo::schema
