// The file kind's catalogue: a table or view described from the engine's schema
// (its columns' declared types, its key, whether the engine counts its key).
#include "db/SqlText.h"
#include "db/sqlite/FilePassword.h"
#include "db/sqlite/SqliteConnection_Interno.h"
#include <algorithm>

namespace ravo::db::lite {

void SqliteConnection::InvalidateCatalog() {
    m_catalog.clear();
    m_described.clear();
}

// Returns null when neither the main nor the temporary schema has the name. The name kept is the
// schema's own spelling, not the caller's, since the match ignores case.
std::shared_ptr<CatalogTable> SqliteConnection::loadTable(const QString& name) {
    requireOpen();
    ResultSet rs;
    const QString unq = sqltext::unquoteName(name);
    Query(QStringLiteral(
              "SELECT type, name FROM sqlite_master WHERE name = ? COLLATE NOCASE AND type IN ('table','view') "
              "UNION ALL SELECT type, name FROM sqlite_temp_master WHERE name = ? COLLATE NOCASE AND type IN "
              "('table','view')"),
          {Variant(unq), Variant(unq)}, rs);
    if (rs.rows == 0) return nullptr;
    auto t = std::make_shared<CatalogTable>();
    t->isView = rs.at(0, 0).toString() == QLatin1String("view");
    t->name = rs.at(0, 1).toString();
    ResultSet cols;
    QString quoted = t->name;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    Query(QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted), {}, cols);
    std::vector<std::pair<int, int>> pk;
    bool rowidKey = false;
    for (size_t r = 0; r < cols.rows; ++r) {
        CatalogColumn c;
        c.name = cols.at(r, 1).toString();
        c.declaredType = cols.at(r, 2).isNull() ? QString() : cols.at(r, 2).toString();
        c.type = Catalog::parseDeclaredType(c.declaredType, &c.size);
        c.notNull = cols.at(r, 3).toLong() != 0;
        const int pkOrder = cols.at(r, 5).toLong();
        if (pkOrder > 0) pk.emplace_back(pkOrder, int(t->columns.size()));
        // Only the exact type INTEGER can make the key the row id; INT does not.
        if (pkOrder > 0 && c.declaredType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) rowidKey = true;
        c.adoType = Catalog::adoTypeOf(c.type);
        // The size before push_back is the index this column will have.
        t->byFoldedName.insert(c.name.toCaseFolded(), int(t->columns.size()));
        t->columns.push_back(std::move(c));
    }
    std::sort(pk.begin(), pk.end());
    for (auto& p : pk) t->primaryKey.push_back(p.second);
    // An INTEGER column within a key of several columns is not the row id, so the engine does not
    // assign it.
    if (rowidKey && pk.size() == 1) {
        // INTEGER PRIMARY KEY: the engine assigns it; with AUTOINCREMENT it is a counter.
        ResultSet seq;
        Query(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ? AND type = 'table'"), {Variant(t->name)},
              seq);
        CatalogColumn& k = t->columns[size_t(pk[0].second)];
        k.autoIncrement = true;
        // table_info does not report AUTOINCREMENT, so it is looked for in the table's CREATE
        // text. With no row found the column keeps its parsed type.
        if (seq.rows && seq.at(0, 0).toString().contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive))
            k.type = LogicalType::Counter;
    }
    return t;
}

// In LIKE a bare underscore matches any character; escaped, it hides sqlite_sequence but not a
// table named sqlitex. Views and the password's table are left out too.
QStringList SqliteConnection::listTables() {
    ResultSet rs;
    Query(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                       "AND name <> ? ORDER BY name"),
        {Variant(QString::fromLatin1(kFilePasswordTable))}, rs);
    QStringList names;
    for (size_t r = 0; r < rs.rows; ++r) names << rs.at(r, 0).toString();
    return names;
}

} // namespace ravo::db::lite
