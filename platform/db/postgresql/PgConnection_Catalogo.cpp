// The server kind: the catalogue's tables and columns read from pg_class and
// pg_attribute.
#include "db/sqlite/FilePassword.h"
#include "db/postgresql/PgConnection_Interno.h"
#include <QRegularExpression>

namespace ravo::db::pg {

ResultSet PgConnection::catalogQuery(const QString& sql, const std::vector<Variant>& params,
                                     std::vector<LogicalType> types) {
    ResultSet rs;
    Query(sql, params, rs, &types);
    return rs;
}

// A table's relation, columns, check constraints and primary key in one statement: a
// table met for the first time by a connection costs one round trip, not four.
std::shared_ptr<CatalogTable> PgConnection::loadTable(const QString& name, unsigned oid) {
    using LT = LogicalType;
    Variant chiave;
    QString dove;
    if (oid) {
        chiave = Variant(double(oid));
        dove = QStringLiteral("?::int8::oid");
    } else {
        QString quoted = sqltext::unquoteName(name).toLower();
        quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        chiave = Variant(u'"' + quoted + u'"');
        dove = QStringLiteral("to_regclass(?::text)");
    }
    // By part (0 the relation, 1 a column, 2 a check, 3 a key column) and its order.
    const ResultSet parti = catalogQuery(
        QStringLiteral(
            "WITH r AS (SELECT c.oid, c.relname::text AS relname, c.relkind::text AS relkind FROM pg_class c "
            "WHERE c.oid = %1) "
            "SELECT 0::int4, 0::int8, r.oid::int8, r.relname, r.relkind, NULL::text, NULL::text, 0::int4, 0::int4 "
            "FROM r "
            "UNION ALL SELECT 1, a.attnum::int8, a.attnum::int8, a.attname::text, format_type(a.atttypid, a.atttypmod), "
            "col_description(a.attrelid, a.attnum), ty.typname::text, a.attnotnull::int4, (a.attidentity <> '')::int4 "
            "FROM r JOIN pg_attribute a ON a.attrelid = r.oid JOIN pg_type ty ON ty.oid = a.atttypid "
            "WHERE a.attnum > 0 AND NOT a.attisdropped "
            "UNION ALL SELECT 2, 0, 0, pg_get_constraintdef(k.oid), NULL, NULL, NULL, 0, 0 "
            "FROM r JOIN pg_constraint k ON k.conrelid = r.oid AND k.contype = 'c' "
            "UNION ALL SELECT 3, u.n, u.attnum::int8, NULL, NULL, NULL, NULL, 0, 0 "
            "FROM r JOIN pg_index i ON i.indrelid = r.oid AND i.indisprimary, "
            "unnest(i.indkey) WITH ORDINALITY AS u(attnum, n) "
            "ORDER BY 1, 2")
            .arg(dove),
        {chiave}, {LT::Long, LT::BigInt, LT::BigInt, LT::Memo, LT::Memo, LT::Memo, LT::Memo, LT::Long, LT::Long});
    if (parti.rows == 0 || parti.at(0, 0).toLong() != 0) return nullptr;
    auto t = std::make_shared<CatalogTable>();
    t->pgOid = unsigned(parti.at(0, 2).toDouble());
    t->name = parti.at(0, 3).toString();
    t->isView = parti.at(0, 4).toString() != QLatin1String("r") && parti.at(0, 4).toString() != QLatin1String("p");
    static const QRegularExpression lengthCheck(
        QStringLiteral(R"re(char(?:acter)?_length\(\(?"?([^")]+?)"?\)?(?:::text)?\)\s*<=\s*(\d+))re"));
    QHash<QString, int> lengths;
    for (size_t i = 0; i < parti.rows; ++i) {
        if (parti.at(i, 0).toLong() != 2) continue;
        const auto m = lengthCheck.match(parti.at(i, 3).toString());
        if (m.hasMatch()) lengths.insert(m.captured(1).toCaseFolded(), m.captured(2).toInt());
    }
    for (size_t r = 0; r < parti.rows; ++r) {
        if (parti.at(r, 0).toLong() != 1) continue;
        CatalogColumn c;
        c.attnum = int(parti.at(r, 2).toDouble());
        c.name = parti.at(r, 3).toString();
        c.declaredType = parti.at(r, 4).toString();
        c.notNull = parti.at(r, 7).toLong() != 0;
        c.autoIncrement = parti.at(r, 8).toLong() != 0;
        const QString comment = parti.at(r, 5).isNull() ? QString() : parti.at(r, 5).toString();
        const QString typname = parti.at(r, 6).toString();
        int size = 0;
        LT type = comment.isEmpty() ? LT::Unknown : Catalog::parseDeclaredType(comment, &size, true);
        if (type == LT::Unknown) {
            if (c.declaredType == QLatin1String("real"))
                type = LT::Single;
            else
                type = Catalog::parseDeclaredType(c.declaredType, &size);
            if (type == LT::Unknown)
                type = Catalog::parseDeclaredType(typname, &size, true); // a domain named yesno, byte ...
            if ((type == LT::Memo || type == LT::Text) && lengths.contains(c.name.toCaseFolded())) {
                type = LT::Text;
                size = lengths.value(c.name.toCaseFolded());
            }
            if (c.autoIncrement && (type == LT::Long || type == LT::Unknown)) type = LT::Counter;
        }
        c.type = type;
        c.size = size;
        c.adoType = Catalog::adoTypeOf(type);
        t->byFoldedName.insert(c.name.toCaseFolded(), int(t->columns.size()));
        t->columns.push_back(std::move(c));
    }
    for (size_t r = 0; r < parti.rows; ++r) {
        if (parti.at(r, 0).toLong() != 3) continue;
        const int attnum = int(parti.at(r, 2).toDouble());
        for (size_t i = 0; i < t->columns.size(); ++i)
            if (t->columns[i].attnum == attnum) t->primaryKey.push_back(int(i));
    }
    return t;
}

QStringList PgConnection::listTables() {
    ResultSet rs = catalogQuery(
        QStringLiteral(
            "SELECT c.relname::text FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE c.relkind IN ('r','p') AND n.nspname = current_schema() AND c.relname <> ? AND c.relname <> ? "
            "ORDER BY 1"),
        {Variant(QString::fromLatin1(kFilePasswordTable)), Variant(QString::fromLatin1(kTabellaGettoni))},
        {LogicalType::Memo});
    QStringList names;
    for (size_t r = 0; r < rs.rows; ++r) names << rs.at(r, 0).toString();
    return names;
}

} // namespace ravo::db::pg
