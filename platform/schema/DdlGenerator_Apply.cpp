// The generated statements run on a connection, apart from their writing: only this
// needs the connection's class.
#include "schema/DdlGenerator.h"
#include "db/Connection.h"
#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace ravo::schema {

using db::Kind;

void insertStandardRows(db::Connection& cn, const Schema& schema) {
    const Kind kind = cn.kind();
    for (const RowSet& rs : schema.rows) {
        if (rs.values.empty()) continue;
        const Table* t = schema.table(rs.table);
        QStringList cols;
        for (const QString& c : rs.columns) cols << quoteName(t->column(c)->name, kind);
        const QString head = QStringLiteral("INSERT INTO %1 (%2) VALUES ").arg(quoteName(t->name, kind), cols.join(QStringLiteral(", ")));
        QString one = QStringLiteral("(?");
        for (int i = 1; i < cols.size(); ++i) one += QStringLiteral(", ?");
        one += u')';
        // Many rows a statement, within both engines' limit on parameters.
        const size_t perBatch = std::max<size_t>(1, std::min<size_t>(500, 30000 / size_t(cols.size())));
        for (size_t start = 0; start < rs.values.size(); start += perBatch) {
            const size_t end = std::min(rs.values.size(), start + perBatch);
            QString sql = head;
            std::vector<Variant> params;
            params.reserve((end - start) * size_t(cols.size()));
            for (size_t r = start; r < end; ++r) {
                if (r > start) sql += QStringLiteral(", ");
                sql += one;
                params.insert(params.end(), rs.values[r].begin(), rs.values[r].end());
            }
            cn.Execute(sql, params);
        }
        const Column* counter = t->counter();
        if (kind == Kind::PostgreSQL && counter && rs.columns.contains(counter->name, Qt::CaseInsensitive)) {
            // Identity columns do not see explicit values: move the sequence past them.
            cn.Scalar(QStringLiteral("SELECT setval(pg_get_serial_sequence(%1, %2), (SELECT max(%3) FROM %4))")
                          .arg(textLiteral(quoteName(t->name, kind)), textLiteral(pgName(counter->name)), quoteName(counter->name, kind),
                               quoteName(t->name, kind)));
        }
    }
}

namespace {

// Runs statements in order. The server takes many in one text, which saves a
// round trip per statement (a schema has thousands of column comments).
void runAll(db::Connection& cn, const QStringList& statements) {
    if (cn.kind() != Kind::PostgreSQL) {
        for (const QString& q : statements) cn.Execute(q);
        return;
    }
    constexpr qsizetype kPerText = 200;
    for (qsizetype i = 0; i < statements.size(); i += kPerText)
        cn.Execute(statements.mid(i, kPerText).join(QStringLiteral("\n;\n")));   // a final "--" comment keeps its ";"
}

} // namespace

void applySchema(db::Connection& cn, const Schema& schema, bool withRows) {
    const Ddl ddl = generateDdl(schema, cn.kind());
    cn.BeginTrans();
    try {
        cn.InstallServerFunctions();   // PostgreSQL: citext and year(), month(), day()
        runAll(cn, ddl.tables);
        if (withRows) insertStandardRows(cn, schema);
        // Indexes after the rows: each is built once.
        runAll(cn, ddl.indexes);
        runAll(cn, ddl.views);
        // SQLite takes a view of missing tables or columns without a word; reading it
        // once finds the fault now rather than in the user's hands.
        if (cn.kind() == Kind::SQLite)
            for (const View& v : schema.views) cn.Scalar(QStringLiteral("SELECT 1 FROM %1 LIMIT 0").arg(quoteName(v.name, Kind::SQLite)));
        cn.CommitTrans();
    } catch (...) {
        try {
            cn.RollbackTrans();
        } catch (...) {
        }
        cn.InvalidateCatalog();
        throw;
    }
    cn.InvalidateCatalog();
}

void makePrototype(const QString& target, const Schema& schema) {
    const QString tmp = target + QStringLiteral(".tmp.") + QString::number(QCoreApplication::applicationPid());
    const auto removeTmp = [&tmp] {
        for (const QString& f : {tmp, tmp + QStringLiteral("-wal"), tmp + QStringLiteral("-shm"), tmp + QStringLiteral("-journal")})
            QFile::remove(f);
    };
    removeTmp();
    try {
        db::ConnectionPtr cn = db::Connection::CreateFile(tmp);
        applySchema(*cn, schema, true);
        // One self-contained file to copy: no write-ahead log beside it.
        cn->Execute(QStringLiteral("PRAGMA journal_mode=DELETE"));
        cn->Close();
    } catch (...) {
        removeTmp();
        throw;
    }
    if (QFile::exists(tmp + QStringLiteral("-wal")))
        throw std::runtime_error("the prototype's write-ahead log was left beside it");
    // A stale log beside the target would be replayed into the new file.
    QFile::remove(target + QStringLiteral("-wal"));
    QFile::remove(target + QStringLiteral("-shm"));
    if (std::rename(QFile::encodeName(tmp).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(tmp);
        throw std::runtime_error(("cannot replace " + target).toStdString());
    }
}

} // namespace ravo::schema
