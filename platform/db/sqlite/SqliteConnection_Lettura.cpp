// The file kind's reading: a statement's result turned into cells of the columns'
// types, its columns described once for a cached statement, short texts shared down a
// column, and the forward-only read a batch at a time that yields to a write on its
// tables. What runs for every cell stays in this file, so the compiler inlines it.
#include "db/SqlText.h"
#include "db/TestiRisultato.h"
#include "db/Values.h"
#include "db/sqlite/SqliteConnection_Interno.h"
#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

namespace ravo::db::lite {

namespace {

constexpr int kShortText = 24;
constexpr size_t kSeenSlots = 512;
constexpr size_t kMaxSeenSlots = 16384;
constexpr size_t kSeenProbes = 4;
static_assert(kShortText == 24, "the short-text table compares three words");

bool sameColumns(const std::vector<ResultColumn>& a, const std::vector<ResultColumn>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].type != b[i].type || a[i].size != b[i].size ||
            a[i].originTable != b[i].originTable || a[i].originColumn != b[i].originColumn)
            return false;
    return true;
}

// A word at a time: this runs for every short text cell of a query.
size_t hashText(const quint64* w, size_t n) {
    quint64 h = (w[0] * 0x9E3779B97F4A7C15ull) ^ (w[1] * 0xC2B2AE3D27D4EB4Full) ^ (w[2] * 0x165667B19E3779F9ull) ^ n;
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    return size_t(h ^ (h >> 32));
}

// An integer cell built in place for the common types (fromInteger for the rest).
void appendInteger(std::vector<Variant>& cells, qint64 i, LogicalType type) {
    switch (type) {
    case LogicalType::YesNo: cells.emplace_back(i != 0); return;
    case LogicalType::Long:
    case LogicalType::Counter:
    case LogicalType::BigInt:
    case LogicalType::Unknown:
        if (i >= std::numeric_limits<qint32>::min() && i <= std::numeric_limits<qint32>::max()) {
            cells.emplace_back(int(i));
            return;
        }
        break;
    default: break;
    }
    cells.push_back(fromInteger(i, type));
}

Variant fromReal(sqlite3_value* v, LogicalType type) {
    const double d = sqlite3_value_double(v);
    switch (type) {
    case LogicalType::Currency: return Variant(currencyFromStoredDouble(d));
    case LogicalType::Single: return Variant(float(d));
    case LogicalType::YesNo: return Variant(d != 0);
    case LogicalType::Text:
    case LogicalType::Memo: return Variant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v))));
    default: return Variant(d);
    }
}

// The cell built in place (no temporary Variant moved into the row).
void appendReal(std::vector<Variant>& cells, sqlite3_value* v, LogicalType type) {
    switch (type) {
    case LogicalType::Currency: cells.emplace_back(currencyFromStoredDouble(sqlite3_value_double(v))); return;
    case LogicalType::Text:
    case LogicalType::Memo:
    case LogicalType::Single:
    case LogicalType::YesNo: cells.push_back(fromReal(v, type)); return;
    default: cells.emplace_back(sqlite3_value_double(v)); return;
    }
}

void appendText(std::vector<Variant>& cells, const char* p, int n, LogicalType type, TestiRisultato& testi) {
    if (type == LogicalType::Date) {
        QDateTime d;
        if (parseSqlDate(p, n, d)) {
            cells.emplace_back(d);
            return;
        }
    } else if (type == LogicalType::Currency) {
        qint64 raw;
        if (parseDecimal(p, n, raw)) {
            cells.emplace_back(Currency::fromRaw(raw));
            return;
        }
    }
    cells.emplace_back(testi.testo(p, n));
}

} // namespace

// Turns the rows of a statement into cells of the columns' types.
class SqliteConnection::RowReader {
public:
    explicit RowReader(size_t ncol) : m_seen(ncol) {}

    // Reads rows while rc says one is ready, at most limit; returns the result of the
    // last step (SQLITE_ROW: a row is ready for the next call).
    int read(sqlite3_stmt* st, int rc, ResultSet& out, size_t limit) {
        const size_t ncol = out.columns.size();
        if (m_types.size() != ncol) {
            m_types.clear();
            for (const ResultColumn& c : out.columns) m_types.push_back(c.type);
        }
        m_row.resize(ncol);
        static const Variant null = Variant::null();
        for (size_t n = 0; rc == SQLITE_ROW && n < limit; ++n, rc = sqlite3_step(st)) {
            // First every cell of the row is looked at, and the slots its short texts may
            // be kept in are asked of memory, so that waiting for them overlaps the work on
            // the other cells. One look-up of a cell, then the value calls on it: the
            // connection is used by one thread at a time (opened without the engine's mutex).
            for (size_t i = 0; i < ncol; ++i) {
                Cell& c = m_row[i];
                c.v = sqlite3_column_value(st, int(i));
                c.kind = sqlite3_value_type(c.v);
                if (c.kind == SQLITE_TEXT || c.kind == SQLITE_BLOB) {
                    c.p = reinterpret_cast<const char*>(sqlite3_value_text(c.v));
                    c.n = size_t(sqlite3_value_bytes(c.v));
                    const SeenTable& table = m_seen[i];
                    if (c.n <= size_t(kShortText) && !table.slots.empty()) {
                        loadShort(c.p, c.n, c.w);
                        c.home = hashText(c.w, c.n) & (table.slots.size() - 1);
                        __builtin_prefetch(&table.slots[c.home]);
                    }
                }
            }
            std::vector<Variant>& cells = out.current();
            for (size_t i = 0; i < ncol; ++i) {
                const LogicalType type = m_types[i];
                Cell& c = m_row[i];
                switch (c.kind) {
                case SQLITE_NULL: cells.push_back(null); break;
                case SQLITE_INTEGER: appendInteger(cells, sqlite3_value_int64(c.v), type); break;
                case SQLITE_FLOAT: appendReal(cells, c.v, type); break;
                default: appendShared(cells, i, c, type);
                }
            }
            out.endRow();
        }
        return rc;
    }

private:
    // Short texts repeat down a journal (dates, account codes, causals): one seen
    // lately shares its value instead of being built again. A table per column,
    // indexed by a hash of the text; it starts small and grows while it keeps missing
    // (a chart of a thousand accounts overwrites a small table before a code recurs).
    // A slot fills one cache line: a look-up that finds its text reads one line.
    struct alignas(64) Seen {
        quint64 text[kShortText / 8] = {}; // the bytes, zero-padded
        int size = -1;
        Variant value;
    };
    struct SeenTable {
        std::vector<Seen> slots;
        size_t lookups = 0, misses = 0; // since the table was made
        bool primoVisto = false;        // the column's first text went by without a table
    };

    // A cell of the row being read; for a short text whose column has a table, also
    // its words and home slot.
    struct Cell {
        sqlite3_value* v = nullptr;
        int kind = SQLITE_NULL;
        const char* p = nullptr;
        size_t n = 0;
        size_t home = 0;
        quint64 w[kShortText / 8] = {};
    };

    void appendShared(std::vector<Variant>& cells, size_t col, Cell& c, LogicalType type) {
        const char* p = c.p;
        const size_t n = c.n;
        if (n > size_t(kShortText)) {
            appendText(cells, p, int(n), type, m_testi);
            return;
        }
        SeenTable& table = m_seen[col];
        if (table.slots.empty()) {
            // A result of one row (a record read for editing, a RETURNING) has nothing
            // to share: the table is made at the column's second text only.
            if (!table.primoVisto) {
                table.primoVisto = true;
                appendText(cells, p, int(n), type, m_testi);
                return;
            }
            table.slots.resize(kSeenSlots);
            loadShort(p, n, c.w);
            c.home = hashText(c.w, n) & (table.slots.size() - 1);
        }
        const quint64* w = c.w;
        ++table.lookups;
        // Open addressing over a few neighbouring slots: a direct-mapped table would
        // need sixteen times the slots of the texts it keeps to miss as seldom, and
        // would no longer fit the processor's cache.
        const size_t mask = table.slots.size() - 1;
        const size_t home = c.home;
        Seen* target = nullptr;
        for (size_t k = 0; k < kSeenProbes; ++k) {
            Seen& e = table.slots[(home + k) & mask];
            if (e.size == int(n) && e.text[0] == w[0] && e.text[1] == w[1] && e.text[2] == w[2]) {
                cells.push_back(e.value);
                return;
            }
            if (e.size < 0) {
                target = &e;
                break;
            }
        }
        appendText(cells, p, int(n), type, m_testi);
        if (++table.misses > 2 * table.slots.size() && 16 * table.misses > table.lookups &&
            table.slots.size() < kMaxSeenSlots) {
            // Missing more than one time in sixteen: start again with a larger table.
            table.slots.assign(table.slots.size() * 2, Seen());
            table.lookups = table.misses = 0;
            return;
        }
        // No free slot near: the text takes its own slot from the one held there.
        Seen& e = target ? *target : table.slots[home];
        std::memcpy(e.text, w, sizeof e.text);
        e.size = int(n);
        e.value = cells.back();
    }

    // The text's bytes in three words, zero-padded, read with whole loads that may
    // overlap rather than copied byte by byte into the words (a copy of odd length
    // followed by word reads stalls the processor).
    static void loadShort(const char* p, size_t n, quint64 w[3]) {
        const auto load8 = [](const char* q) {
            quint64 x;
            std::memcpy(&x, q, 8);
            return x;
        };
        w[0] = w[1] = w[2] = 0;
        if (n >= 8) {
            w[0] = load8(p);
            if (n >= 16) {
                w[1] = load8(p + 8);
                if (n > 16) w[2] = load8(p + n - 8) >> ((24 - n) * 8);
            } else if (n > 8) {
                w[1] = load8(p + n - 8) >> ((16 - n) * 8);
            }
        } else if (n >= 4) {
            quint32 lo, hi;
            std::memcpy(&lo, p, 4);
            std::memcpy(&hi, p + n - 4, 4);
            w[0] = quint64(lo) | (quint64(hi) << ((n - 4) * 8));
        } else {
            for (size_t i = 0; i < n; ++i) w[0] |= quint64(static_cast<unsigned char>(p[i])) << (i * 8);
        }
    }

    std::vector<LogicalType> m_types;
    std::vector<SeenTable> m_seen;
    TestiRisultato m_testi;
    std::vector<Cell> m_row;
};

class SqliteConnection::SqliteStream final : public RowStream {
public:
    SqliteStream(SqliteConnection& cn, sqlite3_stmt* st, QString sql, int rc, ResultSet& out)
        : m_cn(&cn), m_st(st), m_sql(std::move(sql)), m_rc(rc), m_out(out), m_reader(out.columns.size()) {
        cn.m_streams.push_back(this);
    }
    ~SqliteStream() override { finish(); }

    bool next() override {
        m_out.clearRows();
        if (!m_st) return false;
        fill(m_out.batchRows());
        return m_out.rows > 0;
    }
    // Every remaining row after those held.
    void spool() {
        if (m_st) fill(std::numeric_limits<size_t>::max());
    }
    void fill(size_t limit) {
        try {
            m_rc = m_reader.read(m_st, m_rc, m_out, limit);
        } catch (...) {
            finish();
            throw;
        }
        if (m_rc == SQLITE_ROW) return;
        const int rc = m_rc;
        finish();
        if (rc != SQLITE_DONE) m_cn->failed(rc);
    }
    sqlite3_stmt* statement() const { return m_st; }

private:
    void finish() {
        if (!m_st) return;
        m_cn->streamEnded(this, m_st, m_sql);
        m_st = nullptr;
    }

    SqliteConnection* m_cn;
    sqlite3_stmt* m_st;
    QString m_sql;
    int m_rc;
    ResultSet& m_out;
    RowReader m_reader;
};

void SqliteConnection::Query(const QString& sql, const std::vector<Variant>& params, ResultSet& out,
                             const std::vector<LogicalType>* types) {
    requireOpen();
    requireLive();
    StmtGuard guard(this);
    int rc = start(sql, params, out, types, guard);
    RowReader reader(out.columns.size());
    rc = reader.read(guard.st, rc, out, std::numeric_limits<size_t>::max());
    if (rc != SQLITE_DONE) failed(rc);
}

std::unique_ptr<RowStream> SqliteConnection::Stream(const QString& sql, const std::vector<Variant>& params,
                                                    ResultSet& out) {
    requireOpen();
    requireLive();
    StmtGuard guard(this);
    const int rc = start(sql, params, out, nullptr, guard);
    // The stream owns its statement until it ends: no other use of the same text may
    // reset it meanwhile.
    if (!guard.finalize) {
        m_cache.remove(sql);
        if (guard.st == m_lastStmt) forgetLast();
    }
    auto stream = std::make_unique<SqliteStream>(*this, guard.st, sql, rc, out);
    guard.st = nullptr;
    stream->fill(out.batchRows());
    return stream;
}

int SqliteConnection::start(const QString& sql, const std::vector<Variant>& params, ResultSet& out,
                            const std::vector<LogicalType>* types, StmtGuard& guard) {
    bool own = false;
    sqlite3_stmt* st = m_guardia ? nullptr : m_cache.value(sql);
    if (!st) {
        const QByteArray text = sql.toUtf8();
        const char* tail = nullptr;
        own = true;
        st = prepareNext(sql, text, text.constData(), &tail, &own);
    }
    if (!st) raise(dberr::Generic, QStringLiteral("Empty statement."));
    guard.st = st;
    guard.finalize = own;
    yieldTo(st);
    const size_t used = bind(st, params, 0);
    if (used != params.size())
        raise(dberr::Generic,
              QStringLiteral("The statement takes %1 values, %2 were given.").arg(used).arg(params.size()));
    // The first step comes before the columns are described: a cached statement that
    // another connection's schema change made stale is prepared again by it.
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) failed(rc);
    const int ncol = sqlite3_column_count(st);
    out.clear();
    // Describing the columns costs more than a short statement: cached ones keep it
    // until the engine prepares them again.
    Described* described = own ? nullptr : &m_described[st];
    const int prepared = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
    if (described && described->prepared == prepared && described->columns.size() == size_t(ncol)) {
        out.columns = described->columns;
    } else {
        out.columns.resize(size_t(ncol));
        for (int i = 0; i < ncol; ++i) {
            ResultColumn& c = out.columns[size_t(i)];
            c.name = QString::fromUtf8(sqlite3_column_name(st, i));
            if (const char* decl = sqlite3_column_decltype(st, i))
                c.type = Catalog::parseDeclaredType(QString::fromUtf8(decl), &c.size);
            c.adoType = Catalog::adoTypeOf(c.type);
            if (const char* t = sqlite3_column_table_name(st, i)) c.originTable = QString::fromUtf8(t);
            if (const char* o = sqlite3_column_origin_name(st, i)) c.originColumn = QString::fromUtf8(o);
        }
        if (described) {
            // Prepared again with other columns: the tables changed under this connection.
            if (described->prepared >= 0 && !sameColumns(described->columns, out.columns)) m_catalog.clear();
            described->columns = out.columns;
            described->prepared = prepared;
        }
    }
    if (types) {
        for (size_t i = 0; i < out.columns.size() && i < types->size(); ++i) {
            out.columns[i].type = (*types)[i];
            out.columns[i].adoType = Catalog::adoTypeOf((*types)[i]);
        }
    }
    return rc;
}

void SqliteConnection::streamEnded(SqliteStream* stream, sqlite3_stmt* st, const QString& sql) {
    m_streams.erase(std::remove(m_streams.begin(), m_streams.end(), stream), m_streams.end());
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    if (!m_cache.contains(sql) && m_cache.size() < 256) {
        m_cache.insert(sql, st);
    } else {
        forget(st);
        sqlite3_finalize(st);
    }
}

void SqliteConnection::yieldTo(sqlite3_stmt* st) {
    if (m_streams.empty() || sqlite3_stmt_readonly(st)) return;
    if (m_level == 0) {
        spoolStreams();
        return;
    }
    const auto written = m_access.constFind(st);
    for (size_t i = m_streams.size(); i-- > 0;) {
        if (i >= m_streams.size()) continue;
        SqliteStream* stream = m_streams[i];
        const auto read = m_access.constFind(stream->statement());
        bool clash = written == m_access.constEnd() || read == m_access.constEnd();
        if (!clash) {
            for (const QString& t : written->writes)
                if (read->reads.contains(t)) {
                    clash = true;
                    break;
                }
        }
        if (clash) stream->spool();
    }
}

void SqliteConnection::spoolStreams() {
    while (!m_streams.empty()) m_streams.back()->spool();
}

} // namespace ravo::db::lite
