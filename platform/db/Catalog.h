// Catalog: the declared types of tables and columns as the engine reports them,
// mapped to the logical types of the table definitions and to ADO type codes.
//
// Declared type names understood (case ignored, SQLite declared type or
// PostgreSQL format_type / domain name / column comment):
//   TEXT(n) VARCHAR(n) CHAR(n) NVARCHAR(n) "character varying(n)"  -> Text, length n (adVarWChar)
//   TEXT MEMO LONGTEXT CITEXT                                       -> Memo (adLongVarWChar)
//   BYTE TINYINT                                                    -> Byte (adUnsignedTinyInt)
//   SMALLINT SHORT INT2                                             -> Integer, 16-bit (adSmallInt)
//   INTEGER INT LONG INT4                                           -> Long (adInteger)
//   COUNTER AUTOINCREMENT, or an identity / INTEGER PRIMARY KEY AUTOINCREMENT column -> Counter (adInteger)
//   BIGINT INT8                                                     -> BigInt (adBigInt)
//   SINGLE FLOAT FLOAT4 real(PostgreSQL)                            -> Single (adSingle)
//   DOUBLE "DOUBLE PRECISION" FLOAT8 REAL(SQLite)                   -> Double (adDouble)
//   CURRENCY MONEY NUMERIC DECIMAL (any precision)                  -> Currency (adCurrency)
//   DATE DATETIME TIMESTAMP "timestamp without time zone"           -> Date (adDate)
//   YESNO BOOLEAN BOOL BIT LOGICAL                                  -> YesNo (adBoolean)
// On SQLite the declared name is the logical one (CURRENCY, DATETIME, YESNO, SMALLINT,
// TINYINT, FLOAT, DOUBLE, TEXT(n)); the engine's affinity rules still store numbers as
// numbers. On PostgreSQL, where several logical types share one engine type
// (smallint for Integer, Byte and YesNo; citext for Text(n) and Memo), a column comment
// that starts with the logical type ("YESNO", "TEXT(50)", "BYTE") decides; without one a
// CHECK (char_length(col) <= n) gives the text length.
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace ravo::db {

enum class LogicalType { Unknown, Text, Memo, Byte, Integer, Long, Counter, BigInt, Single, Double, Currency, Date, YesNo };

struct CatalogColumn {
    QString name;            // as the engine stores it (lower case on PostgreSQL)
    QString declaredType;    // the engine's text for it
    LogicalType type = LogicalType::Unknown;
    int adoType = 0;
    int size = 0;            // declared text length, 0 when none
    bool notNull = false;
    bool autoIncrement = false;
    int attnum = 0;          // PostgreSQL column number
};

struct CatalogTable {
    QString name;
    unsigned pgOid = 0;
    // PostgreSQL: the table's bare name reaches it on the session's search path, as the
    // server resolved the name when it described the table. One described by its oid that
    // its name does not reach (another schema's, a company table a work table hides)
    // gives that name nothing.
    bool nameReaches = true;
    bool isView = false;
    std::vector<CatalogColumn> columns;
    std::vector<int> primaryKey;     // indexes into columns, in key order
    QHash<QString, int> byFoldedName;
    // Case-insensitive lookup, nullptr when absent.
    const CatalogColumn* column(const QString& name) const;
    const CatalogColumn* columnByAttnum(int attnum) const;
};

class Catalog {
public:
    using Loader = std::function<std::shared_ptr<CatalogTable>(const QString& name, unsigned oid)>;
    using Lister = std::function<QStringList()>;
    // Every table a name can reach, described at once: the first table met after an
    // opening or a clear() costs what one costs; a name it does not hold asks the loader.
    using WholeLoader = std::function<std::vector<std::shared_ptr<CatalogTable>>()>;
    // A count that moves whenever the connection sends a statement: a name found absent
    // is taken as absent while it stands still, and asked again once it moves (another
    // workstation may have made the table meanwhile). Without one an absence is never kept.
    using Epoch = std::function<quint64()>;
    Catalog(Loader loader, Lister lister, WholeLoader whole = {}, Epoch epoch = {});
    ~Catalog();
    Catalog(const Catalog&) = delete;
    Catalog& operator=(const Catalog&) = delete;

    // The table or view of that name (case ignored), nullptr when there is none.
    const CatalogTable* table(const QString& name) const;
    // PostgreSQL: by the relation's oid, as result columns report it.
    const CatalogTable* tableByOid(unsigned oid) const;
    // The table of that oid described anew: a result shows a column its description
    // lacks (another workstation added it since). What it held before stays valid for
    // whoever still points at it, until clear().
    const CatalogTable* describeAgain(unsigned oid) const;
    // Names of the tables of the database (not views, not the layer's own tables).
    QStringList tableNames() const;
    // What a name reaches changed (a work table made under it): the name, in any case and
    // with or without brackets, is asked again at its next use; the table it reached is
    // still known by its oid. The rest is kept. A description handed out stays valid
    // until clear(), also when its table is described again later; only a dropped table's
    // goes before (below).
    void forget(const QString& name);
    // The table the name reached was dropped: its descriptions go at once, by its name
    // and by its oid.
    void forgetDropped(const QString& name);
    void clear();

    // Maps a declared type to a logical type; *size receives a text length.
    // With definitionKeywords the words mean what the table definitions mean by them
    // (INTEGER is 16-bit, REAL is single): for PostgreSQL column comments.
    static LogicalType parseDeclaredType(const QString& declared, int* size = nullptr, bool definitionKeywords = false);
    static int adoTypeOf(LogicalType t);
    // The logical type's keyword as the table definitions write it ("CURRENCY", "TEXT").
    static QString logicalName(LogicalType t);

private:
    // What the catalogue holds (Catalog.cpp), out of this header: a change of how it is
    // kept rebuilds the data layer, not the program.
    struct Tenuto;
    std::unique_ptr<Tenuto> d;
};

} // namespace ravo::db
