// dbbench: the same three workloads through the data-access layer and straight
// through each engine's C API, in one run, and the ratio layer/raw of each.
//   1. 100,000 single-row inserts in one transaction (best of two runs)
//   2. a scan of 1,000,000 rows reading every field, through a static recordset and
//      through a streaming (forward-only, read-only) one, whose peak memory is shown,
//      and the resident size a closed static result leaves once the memory is given back
//   3. 10,000 updates through an updatable recordset (raw: the same SELECT reading
//      every field, then a prepared UPDATE per row by its key)
// The raw side reads each value with the engine's own call for its type and turns
// text into QString, the least a Qt program does with it. SQLite always; PostgreSQL
// when RAVO_TEST_PG holds libpq parameters (a database is created and dropped).
// "dbbench sqlite" or "dbbench postgresql" runs one kind only.
// "dbbench opening [--mb N,N,...] [--dir D] [--cold] [--rounds N]": the check of a company
// file at its opening, by file size (default 170 and 1,000 MB, made once in D, default the
// temporary folder): after a clean close, after a crash (a session killed after a
// write) beside the engine's quick check alone, as every opening ran it before, in turns
// (N rounds, default 5: medians, the median ratio and its range), with the time of each
// phase of the check; warm (the file read once before) and, with --cold as root, with the
// system's caches dropped before each run. "--file F" (repeatable): the check of an existing
// file (a company of many tables and indexes) after a clean close, and read whole beside the
// engine's quick check alone, in turns (N rounds, at least 3), with the processor time ratio.
// Each size is measured twice: on a file of one table and one index, and on a company of the
// program's own definitions (its 75 tables and 116 indexes, the journal, the due dates and
// the ledger history filled to the size), each with its ratio. "--only whole" (or "quick")
// with "--file F": that side alone, N rounds, read whole as after a crash or the engine's
// quick check, for a profile of each.
// "dbbench recovery [--mb N] [--dir D]": the page recovery of a journal-like file of
// about N MB (default 300) with one leaf zeroed, in a process of its own: its time and
// its peak resident size.
// "dbbench reader [--saves N,N,...] [--dir D]": saves (a registration of three lines
// and a counter, one commit each; default 300 and 3,000) beside a session holding one
// read open the whole time, as a long print on another workstation does, and alone;
// through the layer and through the bare engine (its own checkpoint, no record, no
// stamp). Printed: the times, the ratio beside the reader to alone, the ratio to the
// engine, the log's size at the end and the generations stamped. "--only engine-alone"
// (engine-reader, layer-alone, layer-reader): that side once, for a trace or a profile.
// "dbbench close [--rounds N] [--dir D]": the close of a session that saved (20 saves,
// then the close that writes the log into the file and removes it), through the layer
// and through the bare engine, median of N rounds (default 200).
#include "db/sqlite/ChiusuraArchivio.h"
#include "db/Connection.h"
#include "db/sqlite/ControlloArchivio.h"
#include "db/MemoriaRisultati.h"
#include "db/Recordset.h"
#include "db/sqlite/RecuperoPagine.h"
#include "db/sqlite/SqliteFile.h"
#include "db/ResultSet.h"
#include "db/sqlite/RegistroLog.h"
#include "schema/DdlGenerator.h"
#include "schema/ProjectSchema.h"
#include "ui/UserInterface.h"
#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <functional>
#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace ravo;
using namespace ravo::db;

namespace {

constexpr int kInserts = 100000;
constexpr int kScanRows = 1000000;
constexpr int kUpdates = 10000;
constexpr int kInsertsSoli = 2000;   // each outside any transaction

double seconds(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The processor time of this process (user and system): on a busy machine it moves less
// than the time on the clock.
double processore() {
    struct rusage u {};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Best of two runs: the first may pay for cold caches.
double best(const std::function<void()>& prepare, const std::function<void()>& run) {
    double b = 1e9;
    for (int i = 0; i < 2; ++i) {
        prepare();
        b = std::min(b, seconds(run));
    }
    return b;
}

// Resident memory of the process (VmRSS) and its peak (VmHWM) in MB; writing "5" to
// clear_refs starts the peak again from the current size.
double memoryMb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(int(strlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}
void resetPeakMemory() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// Layer and raw taken in turns after one warm-up run of each, seven times: the times
// shown are the medians of each side and the ratio the median of the seven ratios of
// runs taken one beside the other, so that a machine whose load changes during the run
// weighs on both sides alike and one slow run moves nothing.
struct Misura {
    double layer = 0, raw = 0, ratio = 0;
};
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
Misura medianInTurns(const std::function<void()>& layer, const std::function<void()>& raw) {
    raw();
    layer();
    std::vector<double> l, r, q;
    for (int i = 0; i < 7; ++i) {
        r.push_back(seconds(raw));
        l.push_back(seconds(layer));
        q.push_back(l.back() / r.back());
    }
    return {median(l), median(r), median(q)};
}

void report(const char* kind, const char* what, double layer, double raw, double ratio) {
    std::printf("%-10s %-34s layer %8.3f s   raw %8.3f s   ratio %5.2f\n", kind, what, layer, raw, ratio);
    std::fflush(stdout);
}
void report(const char* kind, const char* what, double layer, double raw) { report(kind, what, layer, raw, layer / raw); }
void report(const char* kind, const char* what, const Misura& m) { report(kind, what, m.layer, m.raw, m.ratio); }

const char* kTableDdlSqlite =
    "CREATE TABLE [Righe] ([Id] INTEGER PRIMARY KEY, [Conto] TEXT(10) COLLATE NOCASE, [Descrizione] TEXT(60) COLLATE NOCASE, "
    "[Importo] CURRENCY, [Data] DATETIME, [Dare] YESNO)";
const char* kTableDdlPg =
    "CREATE TABLE [Righe] ([Id] integer PRIMARY KEY, [Conto] citext, [Descrizione] citext, [Importo] numeric(19,4), "
    "[Data] timestamp, [Dare] smallint); COMMENT ON COLUMN [Righe].[Dare] IS 'YESNO'";

std::vector<Variant> rowValues(int i) {
    return {Variant(i), Variant(QStringLiteral("%1").arg(i % 997, 6, 10, QLatin1Char('0'))),
            Variant(QStringLiteral("Fattura n. %1 del cliente").arg(i)), Variant(Currency::fromRaw(qint64(i % 100000) * 100 + 1)),
            Variant(QDate(2024, 1, 1).addDays(i % 366)), Variant(i % 2 == 0)};
}

// ---- SQLite raw --------------------------------------------------------------

void check(sqlite3* db, int rc) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
}

void sqliteRawInsert(sqlite3* db) {
    check(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    sqlite3_stmt* st = nullptr;
    check(db, sqlite3_prepare_v2(db, "INSERT INTO Righe VALUES (?,?,?,?,?,?)", -1, &st, nullptr));
    for (int i = 1; i <= kInserts; ++i) {
        const QByteArray conto = QStringLiteral("%1").arg(i % 997, 6, 10, QLatin1Char('0')).toUtf8();
        const QByteArray descr = QStringLiteral("Fattura n. %1 del cliente").arg(i).toUtf8();
        const QByteArray data = QDate(2024, 1, 1).addDays(i % 366).toString(Qt::ISODate).toLatin1();
        sqlite3_bind_int(st, 1, i);
        sqlite3_bind_text(st, 2, conto.constData(), int(conto.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, descr.constData(), int(descr.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 4, double(qint64(i % 100000) * 100 + 1) / 10000.0);
        sqlite3_bind_text(st, 5, data.constData(), int(data.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 6, i % 2 == 0);
        check(db, sqlite3_step(st));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
}

long long sqliteRawScan(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    check(db, sqlite3_prepare_v2(db, "SELECT * FROM Righe", -1, &st, nullptr));
    long long touch = 0;
    const int n = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Each cell looked up once, as the layer does: the cheapest raw read.
        for (int c = 0; c < n; ++c) {
            sqlite3_value* v = sqlite3_column_value(st, c);
            switch (sqlite3_value_type(v)) {
            case SQLITE_INTEGER: touch += sqlite3_value_int64(v); break;
            case SQLITE_FLOAT: touch += (long long)sqlite3_value_double(v); break;
            case SQLITE_TEXT: {
                const char* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
                const QString s = QString::fromUtf8(text, sqlite3_value_bytes(v));
                touch += s.size();
                break;
            }
            default: break;
            }
        }
    }
    sqlite3_finalize(st);
    return touch;
}

void sqliteRawUpdate(sqlite3* db) {
    check(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
    sqlite3_stmt* sel = nullptr;
    check(db, sqlite3_prepare_v2(db, "SELECT * FROM Righe WHERE Id <= ?", -1, &sel, nullptr));
    sqlite3_bind_int(sel, 1, kUpdates);
    std::vector<int> ids;
    long long touch = 0;
    while (sqlite3_step(sel) == SQLITE_ROW) {
        // The rows are read as the recordset reads them, every field.
        ids.push_back(sqlite3_column_int(sel, 0));
        for (int c = 1; c < sqlite3_column_count(sel); ++c) {
            if (sqlite3_column_type(sel, c) == SQLITE_TEXT)
                touch += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(sel, c)), sqlite3_column_bytes(sel, c)).size();
            else
                touch += sqlite3_column_int64(sel, c);
        }
    }
    sqlite3_finalize(sel);
    if (touch == 0) std::printf("(nothing read)\n");
    sqlite3_stmt* st = nullptr;
    check(db, sqlite3_prepare_v2(db, "UPDATE Righe SET Importo = ? WHERE Id = ?", -1, &st, nullptr));
    for (int id : ids) {
        sqlite3_bind_double(st, 1, id * 1.25);
        sqlite3_bind_int(st, 2, id);
        check(db, sqlite3_step(st));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
}

// ---- PostgreSQL raw ------------------------------------------------------------

void pgCheck(PGconn* c, PGresult* r) {
    const auto s = PQresultStatus(r);
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "pg: %s\n", PQerrorMessage(c));
        std::exit(1);
    }
    PQclear(r);
}

void pgRawInsert(PGconn* c) {
    pgCheck(c, PQexec(c, "BEGIN"));
    pgCheck(c, PQprepare(c, "ins", "INSERT INTO righe VALUES ($1,$2,$3,$4,$5,$6)", 0, nullptr));
    for (int i = 1; i <= kInserts; ++i) {
        const QByteArray id = QByteArray::number(i);
        const QByteArray conto = QStringLiteral("%1").arg(i % 997, 6, 10, QLatin1Char('0')).toUtf8();
        const QByteArray descr = QStringLiteral("Fattura n. %1 del cliente").arg(i).toUtf8();
        const QByteArray imp = Currency::fromRaw(qint64(i % 100000) * 100 + 1).toDecimalText().toLatin1();
        const QByteArray data = QDate(2024, 1, 1).addDays(i % 366).toString(Qt::ISODate).toLatin1();
        const QByteArray dare = i % 2 == 0 ? "1" : "0";
        const char* v[] = {id.constData(), conto.constData(), descr.constData(), imp.constData(), data.constData(), dare.constData()};
        pgCheck(c, PQexecPrepared(c, "ins", 6, v, nullptr, nullptr, 0));
    }
    pgCheck(c, PQexec(c, "DEALLOCATE ins"));
    pgCheck(c, PQexec(c, "COMMIT"));
}

// Writes outside a transaction: each commits on its own (the layer runs each in a
// transaction of its own, whose number it asks before the COMMIT).
void pgRawInsertSoli(PGconn* c) {
    pgCheck(c, PQprepare(c, "ins1", "INSERT INTO righe VALUES ($1,$2,$3,$4,$5,$6)", 0, nullptr));
    for (int i = 1; i <= kInsertsSoli; ++i) {
        const QByteArray id = QByteArray::number(i);
        const char* v[] = {id.constData(), "000001", "Fattura", "1.0000", "2024-01-01", "0"};
        pgCheck(c, PQexecPrepared(c, "ins1", 6, v, nullptr, nullptr, 0));
    }
    pgCheck(c, PQexec(c, "DEALLOCATE ins1"));
}
void layerInsertSoli(const ConnectionPtr& cn) {
    const QString sql = QStringLiteral("INSERT INTO [Righe] VALUES (?, '000001', 'Fattura', 1, '2024-01-01', 0)");
    for (int i = 1; i <= kInsertsSoli; ++i) cn->Execute(sql, {Variant(qint32(i))});
}

long long pgRawScan(PGconn* c) {
    PGresult* r = PQexec(c, "SELECT * FROM righe");
    long long touch = 0;
    const int rows = PQntuples(r), cols = PQnfields(r);
    std::vector<Oid> types(static_cast<size_t>(cols), Oid(0));
    for (int k = 0; k < cols; ++k) types[size_t(k)] = PQftype(r, k);
    for (int i = 0; i < rows; ++i) {
        for (int k = 0; k < cols; ++k) {
            if (PQgetisnull(r, i, k)) continue;
            const char* p = PQgetvalue(r, i, k);
            const int n = PQgetlength(r, i, k);
            const Oid t = types[size_t(k)];
            if (t == 23 || t == 21) {
                long long v = 0;
                std::from_chars(p, p + n, v);
                touch += v;
            } else if (t == 1700) {
                double d = 0;
                std::from_chars(p, p + n, d);
                touch += (long long)d;
            } else {
                touch += QString::fromUtf8(p, n).size();
            }
        }
    }
    PQclear(r);
    return touch;
}

void pgRawUpdate(PGconn* c) {
    pgCheck(c, PQexec(c, "BEGIN"));
    const QByteArray lim = QByteArray::number(kUpdates);
    const char* sv[] = {lim.constData()};
    PGresult* sel = PQexecParams(c, "SELECT * FROM righe WHERE id <= $1", 1, nullptr, sv, nullptr, nullptr, 0);
    std::vector<int> ids;
    long long touch = 0;
    for (int i = 0; i < PQntuples(sel); ++i) {
        ids.push_back(std::atoi(PQgetvalue(sel, i, 0)));
        for (int c = 1; c < PQnfields(sel); ++c) touch += QString::fromUtf8(PQgetvalue(sel, i, c), PQgetlength(sel, i, c)).size();
    }
    PQclear(sel);
    if (touch == 0) std::printf("(nothing read)\n");
    pgCheck(c, PQprepare(c, "upd", "UPDATE righe SET importo = $1 WHERE id = $2", 0, nullptr));
    for (int id : ids) {
        const QByteArray imp = QByteArray::number(id * 1.25, 'f', 2), key = QByteArray::number(id);
        const char* v[] = {imp.constData(), key.constData()};
        pgCheck(c, PQexecPrepared(c, "upd", 2, v, nullptr, nullptr, 0));
    }
    pgCheck(c, PQexec(c, "DEALLOCATE upd"));
    pgCheck(c, PQexec(c, "COMMIT"));
}

// ---- through the layer ----------------------------------------------------------

void layerInsert(const ConnectionPtr& cn) {
    cn->BeginTrans();
    const QString sql = QStringLiteral("INSERT INTO [Righe] VALUES (?, ?, ?, ?, ?, ?)");
    for (int i = 1; i <= kInserts; ++i) cn->Execute(sql, rowValues(i));
    cn->CommitTrans();
}

// Every field of every row, as the raw loops read them.
long long readAll(Recordset& rs) {
    long long touch = 0;
    const int n = rs.FieldCount();
    for (; !rs.Eof(); rs.MoveNext()) {
        for (int c = 0; c < n; ++c) {
            const Variant& v = rs.Fields(c).Value();
            if (const auto* i = v.get<qint32>()) touch += *i;
            else if (const auto* s = v.get<QString>()) touch += s->size();
            else if (const auto* m = v.get<Currency>()) touch += m->raw() / Currency::Scale;
        }
    }
    return touch;
}

long long layerScan(const ConnectionPtr& cn) {
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Righe]"), cn);
    return readAll(rs);
}

long long layerStream(const ConnectionPtr& cn) {
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Righe]"), cn, CursorType::ForwardOnly);
    return readAll(rs);
}

// The streaming scan against the raw step loop, with the peak memory of the process
// while the streaming scan ran alone (before the raw loop and the static scan).
void reportStream(const char* kind, const ConnectionPtr& cn, const std::function<void()>& raw, long long& touch) {
    resetPeakMemory();
    const double before = memoryMb("VmRSS:");
    touch = layerStream(cn);
    const double peak = memoryMb("VmHWM:");
    report(kind, "streaming scan of 1,000,000 rows", medianInTurns([&] { touch = layerStream(cn); }, raw));
    std::printf("%-10s %-34s peak %6.1f MB, %5.1f MB above the %6.1f MB at its start\n", kind, "streaming scan memory", peak,
                peak - before, before);
    std::fflush(stdout);
}

// The resident size before a static scan of the 1,000,000 rows, while its result is
// held, and once it is closed and the program has given the memory back (as a closed
// inquiry window does).
void reportScanMemory(const char* kind, const ConnectionPtr& cn) {
    RestituisciMemoriaRisultati();
    const double before = memoryMb("VmRSS:");
    double held = 0;
    {
        Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [Righe]"), cn);
        readAll(rs);
        held = memoryMb("VmRSS:");
    }
    const double closed = memoryMb("VmRSS:");
    RestituisciMemoriaRisultati();
    const double back = memoryMb("VmRSS:");
    std::printf("%-10s %-34s %6.1f MB before, %6.1f MB held, %6.1f MB closed, %6.1f MB given back (%+.1f MB)\n", kind,
                "static scan memory", before, held, closed, back, back - before);
    std::fflush(stdout);
}

void layerUpdate(const ConnectionPtr& cn) {
    cn->BeginTrans();
    Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Righe] WHERE [Id] <= ?"), cn, LockType::Optimistic, {Variant(kUpdates)});
    for (; !rs.Eof(); rs.MoveNext()) {
        rs.Fields(QStringLiteral("Importo")) = Variant(rs.Fields(0).Value().toLong() * 1.25);
        rs.Update();
    }
    rs.Close();
    cn->CommitTrans();
}

void fillScanRows(const ConnectionPtr& cn) {
    cn->Execute(QStringLiteral("DELETE FROM [Righe]"));
    if (cn->kind() == Kind::SQLite)
        cn->Execute(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO [Righe] SELECT i, printf('%06d', i % 997), 'Fattura n. ' || i || ' del cliente', (i % 100000) / 100.0 + 0.0001, "
            "date('2024-01-01', '+' || (i % 366) || ' days'), i % 2 = 0 FROM n").arg(kScanRows));
    else
        cn->Execute(QStringLiteral(
            "INSERT INTO [Righe] SELECT i, lpad((i % 997)::text, 6, '0'), 'Fattura n. ' || i || ' del cliente', (i % 100000) / 100.0 + 0.0001, "
            "date '2024-01-01' + (i % 366), (i % 2 = 0)::int FROM generate_series(1, %1) i; ANALYZE [Righe]").arg(kScanRows));
}

void runSqlite() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.mdb"));
    auto cn = Connection::CreateFile(path);
    cn->Execute(QString::fromLatin1(kTableDdlSqlite));
    sqlite3* raw = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The same settings as the layer's connection, so that the ratio measures the layer itself.
    sqlite3_exec(raw, "PRAGMA synchronous=FULL; PRAGMA cache_size=-32768", nullptr, nullptr, nullptr);
    auto clear = [&] { cn->Execute(QStringLiteral("DELETE FROM [Righe]")); };
    const double li = best(clear, [&] { layerInsert(cn); });
    const double ri = best(clear, [&] { sqliteRawInsert(raw); });
    report("SQLite", "100,000 inserts, one transaction", li, ri);
    fillScanRows(cn);
    long long t1 = 0, t2 = 0, t3 = 0;
    reportStream("SQLite", cn, [&] { t2 = sqliteRawScan(raw); }, t3);
    if (qEnvironmentVariableIsSet("DBBENCH_SCAN_ONLY")) {   // for a profiler: the streaming scan alone (the static one on the server kind)
        for (int i = 0; i < 20; ++i) t1 += layerStream(cn);
        return;
    }
    report("SQLite", "scan of 1,000,000 rows", medianInTurns([&] { t1 = layerScan(cn); }, [&] { t2 = sqliteRawScan(raw); }));
    reportScanMemory("SQLite", cn);
    report("SQLite", "10,000 recordset updates", medianInTurns([&] { layerUpdate(cn); }, [&] { sqliteRawUpdate(raw); }));
    if (t1 == 0 || t2 == 0 || t3 != t1) std::printf("(nothing read, or the two scans differ)\n");
    sqlite3_close_v2(raw);
}

void runPostgres() {
    const QString env = qEnvironmentVariable("RAVO_TEST_PG");
    if (env.isEmpty()) {
        std::printf("PostgreSQL: RAVO_TEST_PG not set, skipped\n");
        return;
    }
    ServerParams p;
    for (const QString& part : env.split(u' ', Qt::SkipEmptyParts)) {
        const QString k = part.section(u'=', 0, 0), v = part.section(u'=', 1);
        if (k == QLatin1String("host")) p.host = v;
        else if (k == QLatin1String("port")) p.port = v.toInt();
        else if (k == QLatin1String("user")) p.user = v;
        else if (k == QLatin1String("password")) p.password = v;
        else if (k == QLatin1String("dbname")) p.database = v;
    }
    const QString dbname = QStringLiteral("ravo_bench_%1").arg(QRandomGenerator::global()->generate() % 1000000);
    auto admin = Connection::OpenServer(p);
    admin->Execute(QStringLiteral("CREATE DATABASE %1").arg(dbname));
    p.database = dbname;
    {
        auto cn = Connection::OpenServer(p);
        cn->InstallServerFunctions();
        cn->Execute(QString::fromLatin1(kTableDdlPg));
        const QByteArray conninfo = QStringLiteral("host=%1 port=%2 user=%3 password=%4 dbname=%5")
                                        .arg(p.host).arg(p.port).arg(p.user, p.password, dbname).toUtf8();
        PGconn* raw = PQconnectdb(conninfo.constData());
        if (PQstatus(raw) != CONNECTION_OK) {
            std::fprintf(stderr, "pg: cannot connect\n");
            std::exit(1);
        }
        auto clear = [&] { cn->Execute(QStringLiteral("TRUNCATE [Righe]")); };
        const double li = best(clear, [&] { layerInsert(cn); });
        const double ri = best(clear, [&] { pgRawInsert(raw); });
        report("PostgreSQL", "100,000 inserts, one transaction", li, ri);
        report("PostgreSQL", "2,000 inserts, each on its own", best(clear, [&] { layerInsertSoli(cn); }),
               best(clear, [&] { pgRawInsertSoli(raw); }));
        fillScanRows(cn);
        long long t1 = 0, t2 = 0, t3 = 0;
        reportStream("PostgreSQL", cn, [&] { t2 = pgRawScan(raw); }, t3);
        if (qEnvironmentVariableIsSet("DBBENCH_SCAN_ONLY")) {   // for a profiler: the static scan alone
            for (int i = 0; i < 20; ++i) t1 += layerScan(cn);
        } else {
            report("PostgreSQL", "scan of 1,000,000 rows", medianInTurns([&] { t1 = layerScan(cn); }, [&] { t2 = pgRawScan(raw); }));
            reportScanMemory("PostgreSQL", cn);
            report("PostgreSQL", "10,000 recordset updates", medianInTurns([&] { layerUpdate(cn); }, [&] { pgRawUpdate(raw); }));
            if (t1 == 0 || t2 == 0 || t3 != t1) std::printf("(nothing read, or the two scans differ)\n");
        }
        PQfinish(raw);
    }
    admin->Execute(QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(dbname));
}

// ---- the opening's check ---------------------------------------------------

// A file of about `mb` MB: rows of journal-like width, one transaction.
QString openingFile(const QString& dir, int mb) {
    const QString path = dir + QStringLiteral("/dbbench-opening-%1mb.db").arg(mb);
    if (QFileInfo(path).size() >= qint64(mb) * 1000 * 1000 * 9 / 10 && !QFileInfo::exists(path + QStringLiteral("-wal"))) return path;
    for (const char* s : {"", "-wal", "-shm"}) QFile::remove(path + QLatin1String(s));
    QFile::remove(chiusura::FileNota(path));
    auto cn = Connection::CreateFile(path);
    cn->Execute(QStringLiteral("CREATE TABLE [Righe] ([Id] INTEGER PRIMARY KEY, [Conto] TEXT, [Data] TEXT, [Importo] NUMERIC, [Testo] TEXT)"));
    cn->Execute(QStringLiteral("CREATE INDEX [RigheConto] ON [Righe] ([Conto], [Data])"));
    const qint64 righe = qint64(mb) * 1000 * 1000 / 270;
    cn->BeginTrans();
    cn->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                               "INSERT INTO [Righe] ([Conto], [Data], [Importo], [Testo]) SELECT printf('%07d', i % 5000), "
                               "date('2024-01-01', '+' || (i % 366) || ' days'), (i % 100000) / 100.0, "
                               "printf('%.200c', 'x') FROM n"),
                {Variant(double(righe))});
    cn->CommitTrans();
    cn->Close();
    return path;
}

// A company of the program's own definitions of about `mb` MB: the prototype's tables and
// indexes, the journal, the due dates and the ledger history filled with rows whose values
// repeat as codes and dates do, the journal's by registration of four lines as a real one's:
// its date, number, documents and causal the same on each line, the account and amounts
// their own (a row a unique index refuses is left out).
QString programOpeningFile(const QString& dir, int mb) {
    const QString path = dir + QStringLiteral("/dbbench-opening-journal-%1mb.db").arg(mb);
    if (QFileInfo(path).size() >= qint64(mb) * 1000 * 1000 * 9 / 10 && !QFileInfo::exists(path + QStringLiteral("-wal"))) return path;
    for (const char* s : {"", "-wal", "-shm"}) QFile::remove(path + QLatin1String(s));
    QFile::remove(chiusura::FileNota(path));
    schema::makePrototype(path, schema::projectSchema());
    auto cn = Connection::OpenFile(path);
    // Each table's statement of a batch of rows, every column's value drawn from the row's number.
    struct Riempi {
        QString tabella;
        int perGiro;
        QString sql;
        QStringList diRiga;   // the columns of a line of its own; the others the registration's (empty: every column)
    };
    std::vector<Riempi> tabelle{{QStringLiteral("Prima Nota"), 20000, {},
                                 {QStringLiteral("NumRigaAVideo"), QStringLiteral("DareAvere"), QStringLiteral("ContoPrimaNota"),
                                  QStringLiteral("IndClienteFornitore"), QStringLiteral("CodClienteFornitore"),
                                  QStringLiteral("DescrizioneSupplem"), QStringLiteral("ImportoMovimento"),
                                  QStringLiteral("Imponibile"), QStringLiteral("CodiceIva"), QStringLiteral("RigaLibroGiornale"),
                                  QStringLiteral("KeyScadenze")}},
                                {QStringLiteral("Scadenziario"), 4000, {}, {}},
                                {QStringLiteral("Storico Contabile"), 3000, {}, {}}};
    for (Riempi& r : tabelle) {
        ResultSet rs;
        cn->Query(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?)"), {Variant(r.tabella)}, rs);
        QStringList nomi, valori;
        for (size_t c = 0; c < rs.rows; ++c) {
            const QString tipo = rs.at(c, 1).toString().toUpper();
            if (tipo == QLatin1String("INTEGER") && rs.at(c, 2).toLong() > 0) continue;   // the row id
            const int primo = int(c) * 7 + 13;   // each column its own spread
            const QString nome = rs.at(c, 0).toString();
            const QString i = r.diRiga.isEmpty() || r.diRiga.contains(nome) ? QStringLiteral("i") : QStringLiteral("(CAST(i AS INTEGER) / 4)");
            QString v;
            if (tipo.startsWith(QLatin1String("TEXT"))) {
                const int larghezza = std::clamp(tipo.mid(5).chopped(tipo.size() > 5 ? 1 : 0).toInt(), 1, 9);
                const int ampiezza = tipo == QLatin1String("TEXT") ? 40 : larghezza;
                v = QStringLiteral("substr(printf('%09d', (%1 * %2) % 1000003), %3, %4)").arg(i).arg(primo).arg(10 - std::min(ampiezza, 9)).arg(ampiezza);
            } else if (tipo.contains(QLatin1String("DATE"))) {
                v = QStringLiteral("date('2024-01-01', '+' || ((%1 * %2) % 366) || ' days')").arg(i).arg(primo);
            } else if (tipo == QLatin1String("INTEGER") || tipo.contains(QLatin1String("BOOL")) || tipo.contains(QLatin1String("INT"))) {
                v = QStringLiteral("(%1 * %2) % 1000").arg(i).arg(primo);
            } else {
                v = QStringLiteral("((%1 * %2) % 1000003) / 100.0").arg(i).arg(primo);
            }
            nomi << QLatin1Char('[') + nome + QLatin1Char(']');
            valori << v;
        }
        r.sql = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT ? UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                               "INSERT OR IGNORE INTO [%1] (%2) SELECT %3 FROM n")
                    .arg(r.tabella, nomi.join(QStringLiteral(", ")), valori.join(QStringLiteral(", ")));
    }
    for (qint64 giro = 0; SqliteFileSize(*cn) < qint64(mb) * 1000 * 1000; ++giro) {
        cn->BeginTrans();
        for (const Riempi& r : tabelle)
            cn->Execute(r.sql, {Variant(double(giro * r.perGiro + 1)), Variant(double((giro + 1) * r.perGiro))});
        cn->CommitTrans();
        cn->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    }
    cn->Close();
    return path;
}

bool dropCaches() {
    ::sync();
    QFile f(QStringLiteral("/proc/sys/vm/drop_caches"));
    return f.open(QIODevice::WriteOnly) && f.write("3\n") == 2;
}

// A session that writes a row and dies without closing the file: this program
// again, in a process of its own (an engine's state is never carried across fork).
void crash(const QString& path) {
    if (QProcess::execute(QCoreApplication::applicationFilePath(), {QStringLiteral("opening-session"), path}) != 0 ||
        !QFileInfo::exists(path + QStringLiteral("-wal")))
        std::printf("(the session to kill did not write)\n");
}

[[noreturn]] void crashedSession(const QString& path) {
    auto cn = Connection::OpenFile(path);
    if (cn->Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Righe'")).toLong() > 0)
        cn->Execute(QStringLiteral("INSERT INTO [Righe] ([Conto]) VALUES ('crash')"));
    else
        cn->Execute(QStringLiteral("UPDATE [Prima Nota] SET rowid = rowid WHERE rowid = (SELECT max(rowid) FROM [Prima Nota])"));
    ::_exit(0);
}

// The phases of the opening's check as its status texts name them ("...: lettura 12%"),
// each with the time from its first text to the next phase's (or the end's).
class FasiControllo : public UserInterface {
public:
    FasiControllo() { setUserInterface(this); }
    ~FasiControllo() override { setUserInterface(nullptr); }
    FasiControllo(const FasiControllo&) = delete;
    FasiControllo& operator=(const FasiControllo&) = delete;
    MsgBoxResult MsgBox(const QString&, int style, const QString&) override { return DefaultButtonOf(style); }
    void Beep() override {}
    void SetHourglass(bool) override {}
    std::optional<QString> InputBox(const QString&, const QString&, const QString& d) override { return d; }
    PasswordPromptAnswer PasswordPrompt(const QString&, const QString&, const QString&) override { return {}; }
    void SetStatusText(const QString& text) override {
        const auto ora = std::chrono::steady_clock::now();
        if (!m_attiva) return;
        // "Controllo completo dell'archivio X (motivo): verifica delle pagine 12%" -> "verifica delle pagine"
        QString fase = text.mid(text.lastIndexOf(QStringLiteral(": ")) + 2);
        while (!fase.isEmpty() && (fase.back().isDigit() || fase.back() == u'%' || fase.back() == u' ')) fase.chop(1);
        if (text.isEmpty()) fase.clear();
        if (!m_fasi.empty() && m_fasi.back().first == fase) return;
        chiudi(ora);
        m_fasi.emplace_back(fase, 0.0);
        m_da = ora;
    }
    // Starts a run: what it said before is forgotten.
    void inizia() {
        m_fasi.clear();
        m_attiva = true;
        m_da = std::chrono::steady_clock::now();
        m_fasi.emplace_back(QStringLiteral("prima del controllo"), 0.0);
    }
    // The phases of the last run, each with its time.
    std::vector<std::pair<QString, double>> fine() {
        chiudi(std::chrono::steady_clock::now());
        m_attiva = false;
        std::vector<std::pair<QString, double>> fasi;
        for (const auto& f : m_fasi)
            if (!f.first.isEmpty()) fasi.push_back(f);
        return fasi;
    }

private:
    void chiudi(std::chrono::steady_clock::time_point ora) {
        if (!m_fasi.empty()) m_fasi.back().second += std::chrono::duration<double>(ora - m_da).count();
    }
    std::vector<std::pair<QString, double>> m_fasi;
    std::chrono::steady_clock::time_point m_da;
    bool m_attiva = false;
};

void runOpening(const QStringList& args) {
    QList<int> sizes{170, 1000};
    QString dir = QDir::tempPath();
    bool cold = false;
    int rounds = 5;
    QStringList files;
    QString only;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--only") && i + 1 < args.size()) {
            only = args[++i];
        } else if (args[i] == QLatin1String("--mb") && i + 1 < args.size()) {
            sizes.clear();
            for (const QString& n : args[++i].split(u',')) sizes << n.toInt();
        } else if (args[i] == QLatin1String("--dir") && i + 1 < args.size()) {
            dir = args[++i];
        } else if (args[i] == QLatin1String("--cold")) {
            cold = true;
        } else if (args[i] == QLatin1String("--rounds") && i + 1 < args.size()) {
            rounds = std::max(1, args[++i].toInt());
        } else if (args[i] == QLatin1String("--file") && i + 1 < args.size()) {
            files << args[++i];
        }
    }
    if (cold && !dropCaches()) {
        std::printf("--cold needs the administrator (the system's caches are dropped before each run): warm only\n");
        cold = false;
    }
    const auto check = [](const QString& path) {
        const QString problema = ProblemaArchivio(path, QString());
        if (!problema.isEmpty()) std::printf("(refused: %s)\n", problema.toUtf8().constData());
    };
    const auto bare = [](const QString& path) {
        auto cn = Connection::OpenFile(path);
        if (!ControlloPagine(*cn).isEmpty()) std::printf("(the quick check found damage)\n");
        cn->Close();
    };
    if (!only.isEmpty()) {
        if (files.isEmpty() || (only != QLatin1String("whole") && only != QLatin1String("quick"))) {
            std::printf("--only whole or --only quick, with --file F\n");
            return;
        }
        for (const QString& path : std::as_const(files)) {
            const double c0 = processore();
            const double s = seconds([&] {
                for (int r = 0; r < rounds; ++r) {
                    if (only == QLatin1String("quick")) {
                        bare(path);
                    } else if (const QString p = ProblemaArchivio(path, QString(), QStringLiteral("dbbench")); !p.isEmpty()) {
                        std::printf("(refused: %s)\n", p.toUtf8().constData());
                    }
                }
            });
            std::printf("%-10s opening %s, %s, %d rounds: %.4f s each, processor %.4f s\n", "SQLite", path.toUtf8().constData(),
                        only == QLatin1String("quick") ? "quick_check alone" : "read whole", rounds, s / rounds,
                        (processore() - c0) / rounds);
        }
        return;
    }
    for (const QString& path : std::as_const(files)) {
        // A file of the user's (a company of many tables and indexes): after a clean close only.
        check(path);
        check(path);
        constexpr int kVolte = 20;
        const double s = seconds([&] {
            for (int i = 0; i < kVolte; ++i) check(path);
        });
        std::printf("%-10s opening %s (%.1f MB) clean close: warm %.4f s\n", "SQLite", path.toUtf8().constData(),
                    double(QFileInfo(path).size()) / 1e6, s / kVolte);
        // Read whole, as after a crash, beside the engine's quick check alone.
        FasiControllo fasi;
        std::vector<double> intero, rapido, rapporti;
        QString ultime;
        for (int r = 0; r < std::max(4, rounds + 1); ++r) {
            fasi.inizia();
            QString problema;
            double c0 = processore();
            intero.push_back(seconds([&] { problema = ProblemaArchivio(path, QString(), QStringLiteral("dbbench")); }));
            const double cpuIntero = processore() - c0;
            QStringList testo;
            for (const auto& [nome, t] : fasi.fine()) testo << QStringLiteral("%1 %2 s").arg(nome).arg(t, 0, 'f', 3);
            ultime = testo.join(QStringLiteral(", "));
            if (!problema.isEmpty()) std::printf("(refused: %s)\n", problema.toUtf8().constData());
            c0 = processore();
            rapido.push_back(seconds([&] { bare(path); }));
            if (r > 0) rapporti.push_back(cpuIntero / std::max(1e-6, processore() - c0));
        }
        intero.erase(intero.begin());   // the first warms the caches
        rapido.erase(rapido.begin());
        std::printf("%-10s   read whole: warm %.4f s, quick_check alone %.4f s, processor time ratio %.2f; the check's phases: %s\n",
                    "", median(intero), median(rapido), median(rapporti), ultime.toUtf8().constData());
    }
    if (!files.isEmpty() && !args.contains(QStringLiteral("--mb"))) return;
    for (const int mb : sizes)
      for (const bool programma : {false, true}) {
        const QString path = programma ? programOpeningFile(dir, mb) : openingFile(dir, mb);
        check(path);   // the note of its close, checked whole once
        const double mbOnDisk = double(QFileInfo(path).size()) / 1e6;
        struct Figure {
            double warm = 0, cold = -1;
        };
        const auto measure = [&](const std::function<void()>& before, const std::function<void()>& run) {
            Figure f;
            before();
            run();   // warms the caches (and leaves the file as the next run expects it)
            before();
            f.warm = seconds(run);
            if (cold) {
                before();
                dropCaches();
                f.cold = seconds(run);
            }
            return f;
        };
        const Figure clean = measure([] {}, [&] { check(path); });
        // After a crash and the quick check alone taken in turns, the medians of each and
        // of their ratios, with each phase of the check's median.
        struct Giro {
            double crash = 0, quick = 0, cpuCrash = 0, cpuQuick = 0;
            std::vector<std::pair<QString, double>> fasi;
        };
        const auto cpu = processore;
        FasiControllo fasi;
        const auto giro = [&](bool freddo) {
            Giro g;
            crash(path);
            if (freddo) dropCaches();
            fasi.inizia();
            double c0 = cpu();
            g.crash = seconds([&] { check(path); });
            g.cpuCrash = cpu() - c0;
            g.fasi = fasi.fine();
            if (freddo) dropCaches();
            c0 = cpu();
            g.quick = seconds([&] { bare(path); });
            g.cpuQuick = cpu() - c0;
            return g;
        };
        const auto riporta = [&](const char* come, const std::vector<Giro>& giri) {
            std::vector<double> c, q, r, rc;
            std::vector<std::pair<QString, std::vector<double>>> perFase;
            for (const Giro& g : giri) {
                c.push_back(g.crash);
                q.push_back(g.quick);
                r.push_back(g.crash / g.quick);
                rc.push_back(g.cpuCrash / std::max(1e-6, g.cpuQuick));
                for (const auto& [nome, t] : g.fasi) {
                    auto it = std::find_if(perFase.begin(), perFase.end(), [&](const auto& f) { return f.first == nome; });
                    if (it == perFase.end()) it = perFase.insert(perFase.end(), {nome, {}});
                    it->second.push_back(t);
                }
            }
            QStringList testo;
            for (const auto& [nome, tempi] : perFase) testo << QStringLiteral("%1 %2 s").arg(nome).arg(median(tempi), 0, 'f', 3);
            std::printf("%-10s   %s, after a crash %.3f s, quick_check alone %.3f s, ratio %.2f (%.2f-%.2f, %zu rounds), "
                        "processor time ratio %.2f\n",
                        "", come, median(c), median(q), median(r), *std::min_element(r.begin(), r.end()),
                        *std::max_element(r.begin(), r.end()), giri.size(), median(rc));
            std::printf("%-10s     the check's phases: %s\n", "", testo.join(QStringLiteral(", ")).toUtf8().constData());
        };
        std::printf("%-10s opening %7.0f MB %s  clean close: %s\n", "SQLite", mbOnDisk,
                    programma ? "(the program's own tables and indexes)" : "(one table, one index)",
                    (cold ? QStringLiteral("warm %1 s, cold %2 s").arg(clean.warm, 0, 'f', 3).arg(clean.cold, 0, 'f', 3)
                          : QStringLiteral("warm %1 s").arg(clean.warm, 0, 'f', 3))
                        .toUtf8()
                        .constData());
        giro(false);   // warms the caches
        std::vector<Giro> caldi, freddi;
        for (int r = 0; r < rounds; ++r) caldi.push_back(giro(false));
        riporta("warm", caldi);
        if (cold) {
            for (int r = 0; r < std::max(1, rounds / 2); ++r) freddi.push_back(giro(true));
            riporta("cold", freddi);
        }
        std::fflush(stdout);
    }
}

// ---- the page recovery -------------------------------------------------------

[[noreturn]] void recoveryRun(const QString& path) {
    const QString nuovo = path + QStringLiteral(".nuovo");
    QFile::remove(nuovo);
    {
        QFile vuoto(nuovo);
        if (!vuoto.open(QIODevice::NewOnly | QIODevice::WriteOnly)) ::_exit(1);
    }
    const double s = seconds([&] {
        auto cn = ApriPerRecupero(path, QString());
        const qint64 dimensione = SqliteFileSize(*cn);
        cn->Execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        cn->Execute(QStringLiteral("BEGIN EXCLUSIVE"));
        cn->Execute(QStringLiteral("COMMIT"));
        cn->Execute(QStringLiteral("ATTACH DATABASE ? AS nuovo"), {Variant(nuovo)});
        cn->Execute(QStringLiteral("PRAGMA nuovo.journal_mode = OFF"));
        cn->Execute(QStringLiteral("PRAGMA nuovo.synchronous = OFF"));
        cn->Execute(QStringLiteral("CREATE TABLE nuovo.[Righe] ([Id] INTEGER PRIMARY KEY, [Numero] TEXT, [Conto] TEXT, "
                                   "[Data] TEXT, [Importo] NUMERIC, [Chiave] INTEGER, [Testo] TEXT)"));
        const auto esito = RecuperaTabelle(*cn, {QStringLiteral("Righe")}, QStringLiteral("nuovo"), dimensione);
        std::printf("(recovered %lld rows, %lld lost, %lld set aside)\n", esito.front().recuperate, esito.front().perdute,
                    esito.front().messeDaParte);
        cn->Execute(QStringLiteral("DETACH DATABASE nuovo"));
        cn->Close();
    });
    QFile status(QStringLiteral("/proc/self/status"));
    QByteArray picco;
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& riga : status.readAll().split('\n'))
            if (riga.startsWith("VmHWM:")) picco = riga.mid(6).trimmed();
    std::printf("SQLite     recovery %.0f MB: %.1f s, peak resident %s\n", double(QFileInfo(path).size()) / 1e6, s,
                picco.constData());
    QFile::remove(nuovo);
    std::fflush(stdout);
    ::_exit(0);
}

void runRecovery(const QStringList& args) {
    int mb = 300;
    QString dir = QDir::tempPath();
    for (int i = 0; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--mb")) mb = args[++i].toInt();
        else if (args[i] == QLatin1String("--dir")) dir = args[++i];
    }
    const QString modello = dir + QStringLiteral("/dbbench-recovery-%1mb.db").arg(mb);
    if (QFileInfo(modello).size() < qint64(mb) * 1000 * 1000 * 9 / 10) {
        for (const char* s : {"", "-wal", "-shm"}) QFile::remove(modello + QLatin1String(s));
        auto cn = Connection::CreateFile(modello);
        cn->Execute(QStringLiteral("CREATE TABLE [Righe] ([Id] INTEGER PRIMARY KEY, [Numero] TEXT, [Conto] TEXT, [Data] TEXT, "
                                   "[Importo] NUMERIC, [Chiave] INTEGER, [Testo] TEXT)"));
        cn->Execute(QStringLiteral("CREATE UNIQUE INDEX [RigheNumero] ON [Righe] ([Numero])"));
        cn->Execute(QStringLiteral("CREATE INDEX [RigheConto] ON [Righe] ([Conto], [Data])"));
        cn->Execute(QStringLiteral("CREATE INDEX [RigheChiave] ON [Righe] ([Chiave])"));
        const qint64 righe = qint64(mb) * 1000 * 1000 / 330;
        cn->BeginTrans();
        cn->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                   "INSERT INTO [Righe] ([Numero], [Conto], [Data], [Importo], [Chiave], [Testo]) SELECT "
                                   "printf('%09d', i), printf('%07d', i % 5000), date('2024-01-01', '+' || (i % 366) || ' days'), "
                                   "(i % 100000) / 100.0, 0, printf('%.200c', 'x') FROM n"),
                    {Variant(double(righe))});
        cn->CommitTrans();
        cn->Close();
    }
    const QString path = dir + QStringLiteral("/dbbench-recovery-work.db");
    for (const char* s : {"", "-wal", "-shm"}) QFile::remove(path + QLatin1String(s));
    QFile::remove(chiusura::FileNota(path));
    if (!QFile::copy(modello, path)) {
        std::printf("(the work file could not be made)\n");
        return;
    }
    qint64 foglia = 0, pagina = 4096;
    {
        auto cn = Connection::OpenFileWithoutLog(path);
        ResultSet rs;
        cn->Query(QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'Righe' AND pagetype = 'leaf' ORDER BY pageno"), {}, rs);
        foglia = rs.rows ? rs.at(rs.rows / 2, 0).toLong() : 0;
        pagina = cn->Scalar(QStringLiteral("PRAGMA page_size")).toLong();
        cn->Close();
    }
    QFile f(path);
    if (foglia == 0 || !f.open(QIODevice::ReadWrite) || !f.seek((foglia - 1) * pagina) ||
        f.write(QByteArray(int(pagina), '\0')) != pagina) {
        std::printf("(the leaf could not be zeroed)\n");
        return;
    }
    f.close();
    if (QProcess::execute(QCoreApplication::applicationFilePath(), {QStringLiteral("recovery-run"), path}) != 0)
        std::printf("(the recovery failed)\n");
    for (const char* s : {"", "-wal", "-shm"}) QFile::remove(path + QLatin1String(s));
    QFile::remove(chiusura::FileNota(path));
}

// ---- saves beside a long reader ----------------------------------------------

const char* kReaderDdl =
    "CREATE TABLE [Righe] ([Id] INTEGER PRIMARY KEY, [Conto] TEXT, [Data] TEXT, [Importo] NUMERIC, [Testo] TEXT);"
    "CREATE INDEX [RigheConto] ON [Righe] ([Conto], [Data]);"
    "CREATE TABLE [Contatori] ([Nome] TEXT PRIMARY KEY, [Valore] INTEGER);"
    "INSERT INTO [Contatori] VALUES ('righe', 0)";

QString readerFile(const QString& dir, const QString& name) {
    const QString path = dir + QLatin1Char('/') + name;
    for (const char* s : {"", "-wal", "-shm"}) QFile::remove(path + QLatin1String(s));
    QFile::remove(chiusura::FileNota(path));
    QFile::remove(registrolog::FileRegistro(path));
    sqlite3* db = nullptr;
    check(db, sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr));
    check(db, sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr));
    check(db, sqlite3_exec(db, kReaderDdl, nullptr, nullptr, nullptr));
    check(db, sqlite3_exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                               "INSERT INTO [Righe] ([Conto], [Data], [Importo], [Testo]) SELECT printf('%07d', i % 5000), "
                               "date('2024-01-01', '+' || (i % 366) || ' days'), (i % 100000) / 100.0, "
                               "printf('%.120c', 'x') FROM n",
                           nullptr, nullptr, nullptr));
    sqlite3_close(db);
    return path;
}

struct Salvataggi {
    double secondi = 0;
    qint64 log = 0;          // the log's bytes at the end
    qint64 generazioni = 0;  // stamped during the saves
};

// One save: three lines and the counter, in one transaction.
void salvaLayer(Connection& cn, int i) {
    cn.BeginTrans();
    for (int r = 0; r < 3; ++r)
        cn.Execute(QStringLiteral("INSERT INTO [Righe] ([Conto], [Data], [Importo], [Testo]) VALUES (?, ?, ?, ?)"),
                   {Variant(QStringLiteral("%1").arg((i * 7 + r) % 5000, 7, 10, QLatin1Char('0'))),
                    Variant(QStringLiteral("2024-%1-10").arg(1 + i % 12, 2, 10, QLatin1Char('0'))), Variant(double(i % 1000) / 10),
                    Variant(QStringLiteral("registrazione %1 riga %2").arg(i).arg(r))});
    cn.Execute(QStringLiteral("UPDATE [Contatori] SET [Valore] = [Valore] + 3 WHERE [Nome] = 'righe'"));
    cn.CommitTrans();
}

// The same saves straight through the engine: its own checkpoint, no record, no stamp.
struct SalvaRaw {
    sqlite3* db = nullptr;
    sqlite3_stmt *ins = nullptr, *upd = nullptr;
    explicit SalvaRaw(const QString& path) {
        check(db, sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr));
        check(db, sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr));
        check(db, sqlite3_prepare_v2(db, "INSERT INTO [Righe] ([Conto], [Data], [Importo], [Testo]) VALUES (?, ?, ?, ?)", -1,
                                     &ins, nullptr));
        check(db, sqlite3_prepare_v2(db, "UPDATE [Contatori] SET [Valore] = [Valore] + 3 WHERE [Nome] = 'righe'", -1, &upd,
                                     nullptr));
    }
    ~SalvaRaw() { chiudi(); }
    void salva(int i);
    void chiudi() {
        if (!db) return;
        sqlite3_finalize(ins);
        sqlite3_finalize(upd);
        sqlite3_close(db);
        db = nullptr;
    }
};

void SalvaRaw::salva(int i) {
    check(db, sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr));
    for (int r = 0; r < 3; ++r) {
        const QByteArray conto = QStringLiteral("%1").arg((i * 7 + r) % 5000, 7, 10, QLatin1Char('0')).toUtf8();
        const QByteArray data = QStringLiteral("2024-%1-10").arg(1 + i % 12, 2, 10, QLatin1Char('0')).toUtf8();
        const QByteArray testo = QStringLiteral("registrazione %1 riga %2").arg(i).arg(r).toUtf8();
        sqlite3_bind_text(ins, 1, conto.constData(), int(conto.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 2, data.constData(), int(data.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(ins, 3, double(i % 1000) / 10);
        sqlite3_bind_text(ins, 4, testo.constData(), int(testo.size()), SQLITE_TRANSIENT);
        check(db, sqlite3_step(ins));
        sqlite3_reset(ins);
    }
    check(db, sqlite3_step(upd));
    sqlite3_reset(upd);
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr));
}

qint64 generazione(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    qint64 g = 0;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        g = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return g;
}

// `warm` saves first (the log past the engine's threshold), then `n` timed. With a
// reader, its read begins before the first save and stays open to the end.
Salvataggi salvataggi(const QString& path, bool layer, bool lettore, int warm, int n) {
    Salvataggi esito;
    sqlite3* lett = nullptr;
    if (lettore) {
        check(lett, sqlite3_open_v2(QFile::encodeName(path).constData(), &lett, SQLITE_OPEN_READONLY, nullptr));
        check(lett, sqlite3_exec(lett, "BEGIN", nullptr, nullptr, nullptr));
        sqlite3_stmt* st = nullptr;
        check(lett, sqlite3_prepare_v2(lett, "SELECT count(*) FROM [Righe]", -1, &st, nullptr));
        check(lett, sqlite3_step(st));
        sqlite3_finalize(st);
    }
    const QString log = path + QStringLiteral("-wal");
    if (layer) {
        auto cn = Connection::OpenFile(path);
        for (int i = 0; i < warm; ++i) salvaLayer(*cn, i);
        const qint64 g0 = cn->Scalar(QStringLiteral("PRAGMA user_version")).toLong();
        esito.secondi = seconds([&] {
            for (int i = 0; i < n; ++i) salvaLayer(*cn, warm + i);
        });
        esito.generazioni = cn->Scalar(QStringLiteral("PRAGMA user_version")).toLong() - g0;
        esito.log = QFileInfo(log).size();
        if (lett) sqlite3_close(lett);
        lett = nullptr;
        cn->Close();
    } else {
        SalvaRaw raw(path);
        for (int i = 0; i < warm; ++i) raw.salva(i);
        const qint64 g0 = generazione(raw.db);
        esito.secondi = seconds([&] {
            for (int i = 0; i < n; ++i) raw.salva(warm + i);
        });
        esito.generazioni = generazione(raw.db) - g0;
        esito.log = QFileInfo(log).size();
        if (lett) sqlite3_close(lett);
        lett = nullptr;
        raw.chiudi();
    }
    return esito;
}

void runReader(const QStringList& args) {
    QList<int> counts{300, 3000};
    QString dir = QDir::tempPath();
    QString solo;   // one side only, once: for strace or perf
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--saves") && i + 1 < args.size()) {
            counts.clear();
            for (const QString& n : args[++i].split(u',')) counts << n.toInt();
        } else if (args[i] == QLatin1String("--dir") && i + 1 < args.size()) {
            dir = args[++i];
        } else if (args[i] == QLatin1String("--only") && i + 1 < args.size()) {
            solo = args[++i];
        }
    }
    // About 1,100 frames of saves first: every timed save is past the engine's threshold.
    constexpr int kWarm = 400;
    for (const int n : counts) {
        Salvataggi m[2][2];   // [layer][reader]
        for (int giro = 0; giro < (solo.isEmpty() ? 3 : 1); ++giro)
            for (const bool layer : {false, true})
                for (const bool lettore : {false, true}) {
                    const QString nome = QLatin1String(layer ? "layer-" : "engine-") + QLatin1String(lettore ? "reader" : "alone");
                    if (!solo.isEmpty() && solo != nome) continue;
                    const QString path = readerFile(dir, QStringLiteral("dbbench-reader.db"));
                    const Salvataggi s = salvataggi(path, layer, lettore, kWarm, n);
                    Salvataggi& best = m[layer][lettore];
                    if (giro == 0 || s.secondi < best.secondi) best = s;
                }
        for (const bool layer : {false, true})
            for (const bool lettore : {false, true}) {
                const Salvataggi& s = m[layer][lettore];
                if (!solo.isEmpty() && s.secondi == 0) continue;
                std::printf("%-10s %5d saves %-6s %-18s %7.3f s  log %10lld bytes  generations %lld\n", "SQLite", n,
                            layer ? "layer" : "engine", lettore ? "beside a reader" : "alone", s.secondi,
                            static_cast<long long>(s.log), static_cast<long long>(s.generazioni));
            }
        if (solo.isEmpty())
            std::printf("%-10s %5d saves  beside a reader / alone: layer %.2f, engine %.2f; layer / engine: alone %.2f, "
                    "beside a reader %.2f; log beside a reader layer / engine %.2f\n",
                    "SQLite", n, m[1][1].secondi / m[1][0].secondi, m[0][1].secondi / m[0][0].secondi,
                    m[1][0].secondi / m[0][0].secondi, m[1][1].secondi / m[0][1].secondi,
                    double(m[1][1].log) / double(std::max<qint64>(m[0][1].log, 1)));
        std::fflush(stdout);
    }
    for (const char* s : {"", "-wal", "-shm"}) QFile::remove(dir + QStringLiteral("/dbbench-reader.db") + QLatin1String(s));
    QFile::remove(chiusura::FileNota(dir + QStringLiteral("/dbbench-reader.db")));
}

void runClose(const QStringList& args) {
    int rounds = 200;
    QString dir = QDir::tempPath();
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--rounds") && i + 1 < args.size()) rounds = args[++i].toInt();
        else if (args[i] == QLatin1String("--dir") && i + 1 < args.size()) dir = args[++i];
    }
    const QString path = readerFile(dir, QStringLiteral("dbbench-close.db"));
    std::vector<double> layer, raw;
    for (int r = 0; r < rounds; ++r) {
        {
            auto cn = Connection::OpenFile(path);
            for (int i = 0; i < 20; ++i) salvaLayer(*cn, r * 20 + i);
            layer.push_back(seconds([&] { cn->Close(); }));
        }
        SalvaRaw bare(path);
        for (int i = 0; i < 20; ++i) bare.salva(r * 20 + i);
        raw.push_back(seconds([&] { bare.chiudi(); }));
    }
    const double l = median(layer), w = median(raw);
    std::printf("%-10s close after 20 saves (median of %d)   layer %8.2f ms   raw %8.2f ms   ratio %5.2f\n", "SQLite", rounds,
                l * 1000, w * 1000, l / w);
    for (const char* s : {"", "-wal", "-shm"}) QFile::remove(path + QLatin1String(s));
    QFile::remove(chiusura::FileNota(path));
    QFile::remove(registrolog::FileRegistro(path));
}

} // namespace

int main(int argc, char** argv) {
    // The program's own heap setting (its start does the same).
    TrattieniMemoriaRisultati();
    QCoreApplication app(argc, argv);
    try {
        const QString only = argc > 1 ? QString::fromLocal8Bit(argv[1]).toLower() : QString();
        if (only == QLatin1String("opening-session") && argc > 2) crashedSession(QString::fromLocal8Bit(argv[2]));
        if (only == QLatin1String("recovery-run") && argc > 2) recoveryRun(QString::fromLocal8Bit(argv[2]));
        if (only == QLatin1String("recovery")) {
            QStringList args;
            for (int i = 2; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
            runRecovery(args);
            return 0;
        }
        if (only == QLatin1String("close")) {
            QStringList args;
            for (int i = 2; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
            runClose(args);
            return 0;
        }
        if (only == QLatin1String("reader")) {
            QStringList args;
            for (int i = 2; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
            runReader(args);
            return 0;
        }
        if (only == QLatin1String("opening")) {
            QStringList args;
            for (int i = 2; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
            runOpening(args);
            return 0;
        }
        if (only.isEmpty() || only == QLatin1String("sqlite")) runSqlite();
        if (only.isEmpty() || only == QLatin1String("postgresql")) runPostgres();
    } catch (const RuntimeError& e) {
        std::fprintf(stderr, "error %ld: %s\n", e.Number(), e.Description().toUtf8().constData());
        return 1;
    }
    return 0;
}
