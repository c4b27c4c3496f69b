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

std::shared_ptr<CatalogTable> PgConnection::loadTable(const QString& name, unsigned oid) {
    using LT = LogicalType;
    ResultSet rel;
    if (oid) {
        rel = catalogQuery(
            QStringLiteral(
                "SELECT c.oid::int8, c.relname::text, c.relkind::text FROM pg_class c WHERE c.oid = ?::int8::oid"),
            {Variant(double(oid))}, {LT::BigInt, LT::Memo, LT::Memo});
    } else {
        QString quoted = sqltext::unquoteName(name).toLower();
        quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        rel = catalogQuery(QStringLiteral("SELECT c.oid::int8, c.relname::text, c.relkind::text FROM pg_class c WHERE "
                                          "c.oid = to_regclass(?::text)"),
                           {Variant(u'"' + quoted + u'"')}, {LT::BigInt, LT::Memo, LT::Memo});
    }
    if (rel.rows == 0) return nullptr;
    auto t = std::make_shared<CatalogTable>();
    t->pgOid = unsigned(rel.at(0, 0).toDouble());
    t->name = rel.at(0, 1).toString();
    t->isView = rel.at(0, 2).toString() != QLatin1String("r") && rel.at(0, 2).toString() != QLatin1String("p");
    const Variant relOid(double(t->pgOid));
    ResultSet cols = catalogQuery(
        QStringLiteral(
            "SELECT a.attnum::int4, a.attname::text, format_type(a.atttypid, a.atttypmod), a.attnotnull::int4, "
            "(a.attidentity <> '')::int4, col_description(a.attrelid, a.attnum), ty.typname::text "
            "FROM pg_attribute a JOIN pg_type ty ON ty.oid = a.atttypid "
            "WHERE a.attrelid = ?::int8::oid AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"),
        {relOid}, {LT::Long, LT::Memo, LT::Memo, LT::Long, LT::Long, LT::Memo, LT::Memo});
    ResultSet checks = catalogQuery(
        QStringLiteral(
            "SELECT pg_get_constraintdef(oid) FROM pg_constraint WHERE conrelid = ?::int8::oid AND contype = 'c'"),
        {relOid}, {LT::Memo});
    static const QRegularExpression lengthCheck(
        QStringLiteral(R"re(char(?:acter)?_length\(\(?"?([^")]+?)"?\)?(?:::text)?\)\s*<=\s*(\d+))re"));
    QHash<QString, int> lengths;
    for (size_t i = 0; i < checks.rows; ++i) {
        const auto m = lengthCheck.match(checks.at(i, 0).toString());
        if (m.hasMatch()) lengths.insert(m.captured(1).toCaseFolded(), m.captured(2).toInt());
    }
    for (size_t r = 0; r < cols.rows; ++r) {
        CatalogColumn c;
        c.attnum = cols.at(r, 0).toLong();
        c.name = cols.at(r, 1).toString();
        c.declaredType = cols.at(r, 2).toString();
        c.notNull = cols.at(r, 3).toLong() != 0;
        c.autoIncrement = cols.at(r, 4).toLong() != 0;
        const QString comment = cols.at(r, 5).isNull() ? QString() : cols.at(r, 5).toString();
        const QString typname = cols.at(r, 6).toString();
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
    ResultSet pk = catalogQuery(
        QStringLiteral("SELECT u.attnum::int4 FROM pg_index i, unnest(i.indkey) WITH ORDINALITY AS u(attnum, n) "
                       "WHERE i.indrelid = ?::int8::oid AND i.indisprimary ORDER BY u.n"),
        {relOid}, {LT::Long});
    for (size_t r = 0; r < pk.rows; ++r) {
        const int attnum = pk.at(r, 0).toLong();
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
