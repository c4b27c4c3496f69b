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

namespace {

using LT = LogicalType;

// One table's rows of the description (part 0 the relation, then its columns, checks
// and key columns), rows [from, to) of the answer.
std::shared_ptr<CatalogTable> tableFrom(const ResultSet& parti, size_t from, size_t to) {
    if (from >= to || parti.at(from, 1).toLong() != 0) return nullptr;
    auto t = std::make_shared<CatalogTable>();
    t->pgOid = unsigned(parti.at(from, 0).toDouble());
    t->name = parti.at(from, 4).toString();
    const QString kind = parti.at(from, 5).toString();
    t->isView = kind != QLatin1String("r") && kind != QLatin1String("p");
    t->nameReaches = parti.at(from, 8).toLong() != 0;
    static const QRegularExpression lengthCheck(
        QStringLiteral(R"re(char(?:acter)?_length\(\(?"?([^")]+?)"?\)?(?:::text)?\)\s*<=\s*(\d+))re"));
    QHash<QString, int> lengths;
    for (size_t i = from; i < to; ++i) {
        if (parti.at(i, 1).toLong() != 2) continue;
        const auto m = lengthCheck.match(parti.at(i, 4).toString());
        if (m.hasMatch()) lengths.insert(m.captured(1).toCaseFolded(), m.captured(2).toInt());
    }
    for (size_t r = from; r < to; ++r) {
        if (parti.at(r, 1).toLong() != 1) continue;
        CatalogColumn c;
        c.attnum = int(parti.at(r, 3).toDouble());
        c.name = parti.at(r, 4).toString();
        c.declaredType = parti.at(r, 5).toString();
        c.notNull = parti.at(r, 8).toLong() != 0;
        c.autoIncrement = parti.at(r, 9).toLong() != 0;
        const QString comment = parti.at(r, 6).isNull() ? QString() : parti.at(r, 6).toString();
        const QString typname = parti.at(r, 7).toString();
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
    for (size_t r = from; r < to; ++r) {
        if (parti.at(r, 1).toLong() != 3) continue;
        const int attnum = int(parti.at(r, 3).toDouble());
        for (size_t i = 0; i < t->columns.size(); ++i)
            if (t->columns[i].attnum == attnum) t->primaryKey.push_back(int(i));
    }
    return t;
}

} // namespace

// The relations `relations` selects (a WITH's body giving oid, relname, relkind and
// raggiunta, whether the bare name reaches the relation on the search path), each
// with its columns, check constraints and primary key, in one statement.
std::vector<std::shared_ptr<CatalogTable>> PgConnection::describeTables(const QString& relations,
                                                                       const std::vector<Variant>& params) {
    // By relation, part (0 the relation, 1 a column, 2 a check, 3 a key column) and order.
    const ResultSet parti = catalogQuery(
        QStringLiteral(
            "WITH r AS (%1) "
            "SELECT r.oid::int8, 0::int4, 0::int8, 0::int8, r.relname, r.relkind, NULL::text, NULL::text, "
            "r.raggiunta::int4, 0::int4 FROM r "
            "UNION ALL SELECT r.oid::int8, 1, a.attnum::int8, a.attnum::int8, a.attname::text, "
            "format_type(a.atttypid, a.atttypmod), d.description, ty.typname::text, "
            "a.attnotnull::int4, (a.attidentity <> '')::int4 "
            "FROM r JOIN pg_attribute a ON a.attrelid = r.oid JOIN pg_type ty ON ty.oid = a.atttypid "
            "LEFT JOIN pg_description d ON d.objoid = a.attrelid AND d.classoid = 'pg_class'::regclass "
            "AND d.objsubid = a.attnum "
            "WHERE a.attnum > 0 AND NOT a.attisdropped "
            "UNION ALL SELECT r.oid::int8, 2, 0, 0, pg_get_constraintdef(k.oid), NULL, NULL, NULL, 0, 0 "
            "FROM r JOIN pg_constraint k ON k.conrelid = r.oid AND k.contype = 'c' "
            "UNION ALL SELECT r.oid::int8, 3, u.n, u.attnum::int8, NULL, NULL, NULL, NULL, 0, 0 "
            "FROM r JOIN pg_index i ON i.indrelid = r.oid AND i.indisprimary, "
            "unnest(i.indkey) WITH ORDINALITY AS u(attnum, n) "
            "ORDER BY 1, 2, 3")
            .arg(relations),
        params,
        {LT::BigInt, LT::Long, LT::BigInt, LT::BigInt, LT::Memo, LT::Memo, LT::Memo, LT::Memo, LT::Long, LT::Long});
    std::vector<std::shared_ptr<CatalogTable>> tables;
    for (size_t from = 0; from < parti.rows;) {
        size_t to = from + 1;
        while (to < parti.rows && parti.at(to, 0).toDouble() == parti.at(from, 0).toDouble()) ++to;
        if (auto t = tableFrom(parti, from, to)) tables.push_back(std::move(t));
        from = to;
    }
    return tables;
}

// A table met for the first time by a connection, when the whole set did not hold it
// (a name of no table, or one made since): one round trip.
std::shared_ptr<CatalogTable> PgConnection::loadTable(const QString& name, unsigned oid) {
    Variant chiave;
    QString dove;
    // By its name the relation is the one the name reaches; by its oid the server says
    // whether its name, unqualified, reaches it (not another schema's, nor a company
    // table a work table hides).
    QString raggiunta = QStringLiteral("true");
    if (oid) {
        chiave = Variant(double(oid));
        dove = QStringLiteral("?::int8::oid");
        raggiunta = QStringLiteral("c.relname = lower(c.relname) AND to_regclass(quote_ident(c.relname)) = c.oid");
    } else {
        QString quoted = sqltext::unquoteName(name).toLower();
        quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        chiave = Variant(u'"' + quoted + u'"');
        dove = QStringLiteral("to_regclass(?::text)");
    }
    auto tables = describeTables(
        QStringLiteral("SELECT c.oid, c.relname::text AS relname, c.relkind::text AS relkind, %1 AS raggiunta "
                       "FROM pg_class c WHERE c.oid = %2")
            .arg(raggiunta, dove),
        {chiave});
    return tables.empty() ? nullptr : std::move(tables.front());
}

// Every table and view a name reaches as to_regclass would find it, in the order the
// server searches the path (the session's work tables first unless the path places
// them): the first of a name wins. A name of the system's own, or one not in lower
// case, is left to loadTable. One round trip for the company's whole schema (77
// tables, about 1,900 rows, 20-30 ms on the server), where a run meets a dozen tables
// at one round trip each.
std::vector<std::shared_ptr<CatalogTable>> PgConnection::loadTables() {
    return describeTables(
        QStringLiteral(
            "SELECT DISTINCT ON (c.relname) c.oid, c.relname::text AS relname, c.relkind::text AS relkind, "
            "true AS raggiunta "
            "FROM pg_class c JOIN (SELECT n.oid, array_position(current_schemas(true), n.nspname) AS pos "
            "FROM pg_namespace n) s ON s.oid = c.relnamespace AND s.pos IS NOT NULL "
            "WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND left(c.relname, 3) <> 'pg_' "
            "AND c.relname = lower(c.relname) "
            "ORDER BY c.relname, s.pos"),
        {});
}

// A statement that may give the session another search path: SET (LOCAL) or RESET of
// it, set_config, RESET ALL, DISCARD. Told by its text: the server does not report
// the path as it changes, and asking it would cost a round trip a statement.
bool PgConnection::toccaPercorso(const QString& sql) {
    if (sql.contains(QLatin1String("search_path"), Qt::CaseInsensitive)) return true;
    qsizetype i = 0;
    while (i < sql.size() && sql[i].isSpace()) ++i;
    const QStringView primo = QStringView(sql).mid(i, 7);
    return primo.startsWith(QLatin1String("RESET"), Qt::CaseInsensitive) ||
           primo.startsWith(QLatin1String("DISCARD"), Qt::CaseInsensitive);
}

// Another path finds other tables by the same names: what the catalogue holds is
// forgotten now, and again when the transaction ends (its rollback gives the old path
// back, its COMMIT ends what SET LOCAL or a local set_config set).
void PgConnection::notaPercorso(const QString& sql) {
    if (!toccaPercorso(sql)) return;
    m_catalog.clear();
    if (m_level > 0) m_schemaChangedInTrans = m_percorsoInTrans = true;
}

// True when the schema change `sql` makes touches only this session's work tables, so
// that the catalogue forgets no more than the names in `nomi`: a work table
// made (its name now reaches it, and no longer the company's table it hides), one of
// the session's dropped (its name reaches what it hid), an index made on one (no
// description changes). Anything else, or a text of several statements, forgets all.
bool PgConnection::soloTabelleDiLavoro(const QString& sql, const std::vector<Variant>& params, QStringList& nomi,
                                       bool& eliminate) {
    nomi.clear();
    eliminate = false;
    if (!singleStatement(serverText(sql, params))) return false;
    const ComandoTabelle c = comandoTabelle(sql);
    if (c.tipo == ComandoTabelle::Crea || c.tipo == ComandoTabelle::CreaSeManca) {
        // Dropped by its COMMIT, unseen here.
        static const QRegularExpression allaFine(QStringLiteral(R"re(\bon\s+commit\s+drop\b)re"),
                                                 QRegularExpression::CaseInsensitiveOption);
        if (c.tabelle.isEmpty() || allaFine.match(sql).hasMatch()) return false;
        nomi = c.tabelle;
        return true;
    }
    if (c.tipo == ComandoTabelle::Elimina) {
        // CASCADE takes what depends on them too.
        if (c.tabelle.isEmpty() || sql.contains(QLatin1String("cascade"), Qt::CaseInsensitive)) return false;
        for (const QString& n : c.tabelle)
            if (!m_temporanee.contains(n)) return false;
        nomi = c.tabelle;
        eliminate = true;
        return true;
    }
    static const QRegularExpression indice(
        QStringLiteral(
            R"re(^\s*create\s+(?:unique\s+)?index\s+(?:if\s+not\s+exists\s+)?(?:(?:\[[^\]]*\]|"(?:[^"]|"")*"|[A-Za-z_][A-Za-z0-9_$]*)\s+)?on\s+(?:only\s+)?(?:pg_temp\s*\.\s*)?(\[[^\]]+\]|"(?:[^"]|"")+"|[A-Za-z_][A-Za-z0-9_$]*)\s*\()re"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = indice.match(sql);
    if (!m.hasMatch()) return false;
    const QStringList tabella = nomiIn(m.captured(1));
    return tabella.size() == 1 && m_temporanee.contains(tabella.front());
}

// The names whose reach a change of the session's work tables moved: asked again by
// the catalogue at their next use (a dropped table's description gone with it), and the
// statements prepared on a text naming one prepared again (the server keeps a plan on
// the table the name reached when it was made; released ahead of the next statement
// sent, as any statement prepared again).
void PgConnection::dimenticaTabelle(const QStringList& nomi, bool eliminate) {
    for (const QString& n : nomi) {
        if (eliminate)
            m_catalog.forgetDropped(n);
        else
            m_catalog.forget(n);
        const QByteArray nome = n.toUtf8();
        for (auto it = m_prepared.begin(); it != m_prepared.end();) {
            if (it.key().toLower().contains(nome)) {
                m_retired.push_back(it->name);
                it = m_prepared.erase(it);
            } else {
                ++it;
            }
        }
    }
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
