// The server kind: the columns and rows of a result, typed as the catalogue says,
// and the forward-only read in single-row mode.
#include "db/postgresql/PgConnection_Interno.h"
#include <QRegularExpression>
#include <charconv>
#include <cstring>
#include <limits>

namespace ravo::db::pg {

namespace {

Variant readText(const char* p, int n, LogicalType type, Oid oid) {
    switch (type) {
    case LogicalType::Text:
    case LogicalType::Memo: return Variant(TestoDelMotore(p, n));
    case LogicalType::YesNo:
        if (oid == kBool) return Variant(p[0] == 't');
        [[fallthrough]];
    case LogicalType::Byte:
    case LogicalType::Integer:
    case LogicalType::Long:
    case LogicalType::Counter:
    case LogicalType::BigInt: {
        qint64 i = 0;
        if (std::from_chars(p, p + n, i).ec == std::errc()) return fromInteger(i, type);
        break;
    }
    case LogicalType::Single: {
        float f = 0;
        if (std::from_chars(p, p + n, f).ec == std::errc()) return Variant(f);
        break;
    }
    case LogicalType::Double: {
        double d = 0;
        if (std::from_chars(p, p + n, d).ec == std::errc()) return Variant(d);
        break;
    }
    case LogicalType::Currency: {
        qint64 raw;
        if (parseDecimal(p, n, raw)) return Variant(Currency::fromRaw(raw));
        return Variant(Currency::fromDecimalText(QString::fromLatin1(p, n)));
    }
    case LogicalType::Date: {
        QDateTime d;
        if (parseSqlDate(p, n, d)) return Variant(d);
        break;
    }
    case LogicalType::Unknown: break;
    }
    return Variant(TestoDelMotore(p, n));
}

LogicalType typeOfOid(Oid oid) {
    switch (oid) {
    case kBool: return LogicalType::YesNo;
    case kInt2: return LogicalType::Integer;
    case kInt4: return LogicalType::Long;
    case kInt8: return LogicalType::Long; // count(*), sums of integers: Long as on the file kind
    case kFloat4: return LogicalType::Single;
    case kFloat8:
    case kNumeric: return LogicalType::Double; // computed amounts read as on the file kind
    case kDate:
    case kTimestamp:
    case kTimestampTz: return LogicalType::Date;
    default: return LogicalType::Unknown;
    }
}

} // namespace

// Columns of a result (or of a described statement) into out.
void PgConnection::describe(PGresult* r, ResultSet& out, const std::vector<LogicalType>* types,
                            std::vector<Oid>& oids) {
    const int ncol = PQnfields(r);
    out.clear();
    out.columns.resize(size_t(ncol));
    oids.assign(size_t(ncol), Oid(0));
    for (int c = 0; c < ncol; ++c) {
        ResultColumn& col = out.columns[size_t(c)];
        col.name = QString::fromUtf8(PQfname(r, c));
        oids[size_t(c)] = PQftype(r, c);
        const Oid table = PQftable(r, c);
        if (table != InvalidOid && table >= kFirstNormalObjectId && !types) {
            if (const CatalogTable* t = m_catalog.tableByOid(table)) {
                const int attnum = PQftablecol(r, c);
                const CatalogColumn* cc = t->columnByAttnum(attnum);
                // A column added since the table was described, by another workstation:
                // the table is described again.
                if (!cc && attnum > 0 && (t = m_catalog.describeAgain(table))) cc = t->columnByAttnum(attnum);
                if (cc) {
                    col.type = cc->type;
                    col.size = cc->size;
                    col.originTable = t->name;
                    col.originColumn = cc->name;
                }
            }
        }
        if (col.type == LogicalType::Unknown) col.type = typeOfOid(oids[size_t(c)]);
        if (types && size_t(c) < types->size()) col.type = (*types)[size_t(c)];
        col.adoType = Catalog::adoTypeOf(col.type);
    }
}

bool PgConnection::ripetibile(LogicalType type) {
    return type == LogicalType::Text || type == LogicalType::Memo || type == LogicalType::Unknown ||
           type == LogicalType::Date;
}

// A cell built in its place: the common types straight from their text, every
// other case (and any text these paths do not take) as readText reads it.
void PgConnection::appendCell(std::vector<Variant>& cells, const char* p, int n, LogicalType type, Oid oid,
                              TestiRisultato& testi) {
    switch (type) {
    case LogicalType::Text:
    case LogicalType::Memo: cells.emplace_back(testi.testo(p, n)); return;
    case LogicalType::Long:
    case LogicalType::Counter: {
        qint32 i = 0;
        const auto res = std::from_chars(p, p + n, i);
        if (res.ec == std::errc() && res.ptr == p + n) {
            cells.emplace_back(int(i));
            return;
        }
        break;
    }
    case LogicalType::Currency: {
        qint64 raw;
        if (parseDecimal(p, n, raw)) {
            cells.emplace_back(Currency::fromRaw(raw));
            return;
        }
        break;
    }
    case LogicalType::Date: {
        QDateTime d;
        if (parseSqlDate(p, n, d)) {
            cells.emplace_back(d);
            return;
        }
        break;
    }
    default: break;
    }
    cells.push_back(readText(p, n, type, oid));
}

void PgConnection::appendRows(PGresult* r, ResultSet& out, const std::vector<Oid>& oids, Lettura& lettura) {
    std::vector<UltimoValore>& ultimi = lettura.ultimi;
    const int ncol = int(out.columns.size());
    const int nrow = PQntuples(r);
    if (ultimi.size() != size_t(ncol)) {
        ultimi.assign(size_t(ncol), UltimoValore());
        lettura.tipi.clear();
        for (const ResultColumn& c : out.columns) lettura.tipi.push_back(c.type);
    }
    const LogicalType* types = lettura.tipi.data();
    static const Variant null = Variant::null();
    for (int row = 0; row < nrow; ++row) {
        std::vector<Variant>& cells = out.current();
        for (int c = 0; c < ncol; ++c) {
            // A Null has no text: its length is 0, so only an empty value asks.
            const int n = PQgetlength(r, row, c);
            if (n == 0 && PQgetisnull(r, row, c)) {
                cells.push_back(null);
                continue;
            }
            const char* p = PQgetvalue(r, row, c);
            const LogicalType type = types[c];
            if (n <= UltimoValore::kMax && ripetibile(type)) {
                UltimoValore& u = ultimi[size_t(c)];
                if (u.n == n && std::memcmp(u.byte, p, size_t(n)) == 0) {
                    cells.push_back(*u.valore);
                    continue;
                }
                appendCell(cells, p, n, type, oids[size_t(c)], lettura.testi);
                std::memcpy(u.byte, p, size_t(n));
                u.n = n;
                u.valore = &cells.back();
                continue;
            }
            appendCell(cells, p, n, type, oids[size_t(c)], lettura.testi);
        }
        out.endRow();
    }
}

// Whether a selection's plan depends on its values: it compares values by range or
// pattern (BETWEEN ?, <, <=, >, >= ?, LIKE ?), with or without an equality. An
// equality does not fix the plan: one account (the VAT account) can hold most of the
// journal, and the server's plan for any account, reckoned for an average share,
// sorts all its lines before sending the first. Planned afresh, the lines of 5,000
// ledger cards take no measurably longer.
bool PgConnection::perValori(const QByteArray& text) {
    static const QRegularExpression intervallo(
        QStringLiteral("(\\bbetween\\s+\\$\\d|[<>]=?\\s*\\$\\d|\\blike\\s+\\$\\d)"),
        QRegularExpression::CaseInsensitiveOption);
    return intervallo.match(QString::fromUtf8(text)).hasMatch();
}

std::unique_ptr<RowStream> PgConnection::startStream(const QString& sql, const std::vector<Variant>& params,
                                                     ResultSet& out) {
    const QByteArray text = serverText(sql, params);
    const Params p = encode(params, sql);
    notaInvio(text, false);
    // Inside a transaction the read runs in a savepoint: a recordset closed early
    // cancels it, and a cancelled statement would fail the whole transaction.
    const bool savepoint = m_level > 0;
    // A streamed read over a range of values (a report's period, a span of codes,
    // a pattern) is a large selection: it is planned for its own values every time,
    // never with the plan for any values that the server adopts for a prepared
    // statement after five runs (a year's range and a day's want different plans).
    // It is parsed as the unnamed statement, which the server plans at each run;
    // the parse costs little beside the selection. Reads by key and writes keep
    // their prepared plans.
    const bool perLiValori = perValori(text);
    const Prepared s = perLiValori ? Prepared{{}, {}, true} : preparedFor(text, p);
    const int n = int(params.size());
    std::vector<Oid> oids;
    // The columns are described before the rows come (reading the catalogue needs
    // the connection): what waits, the savepoint, the preparation and the
    // description in one round trip.
    if (savepoint) m_pending.push_back("SAVEPOINT rv_stmt");
    const bool kept = s.prepare && !perLiValori;
    if (kept) m_prepared.insert(s.key, Kept{s.name, 0});
    bool prepared = false;
    std::vector<ResultPtr> d;
    try {
        d = piped(
            [&] {
                int asked = 0;
                if (s.prepare) {
                    if (!PQsendPrepare(m_conn, s.name.constData(), text.constData(), n, p.types.data())) return -1;
                    ++asked;
                }
                if (!PQsendDescribePrepared(m_conn, s.name.constData())) return -1;
                return asked + 1;
            },
            savepoint, s.prepare ? 0 : -1, &prepared);
    } catch (...) {
        if (kept && !prepared) m_prepared.remove(s.key);
        throw;
    }
    try {
        describe(d.back().get(), out, nullptr, oids);
        // The unnamed statement is parsed again with the values: a catalogue read of
        // the description may have replaced it.
        ++m_giri;
        const bool inviata =
            perLiValori
                ? PQsendQueryParams(m_conn, text.constData(), n, p.types.data(), p.values.data(), nullptr, nullptr, 0)
                : PQsendQueryPrepared(m_conn, s.name.constData(), n, p.values.data(), nullptr, nullptr, 0);
        if (!inviata) failWith(nullptr);
        PQsetSingleRowMode(m_conn);
    } catch (...) {
        if (savepoint && PQstatus(m_conn) != CONNECTION_BAD)
            simpleNoThrow("ROLLBACK TO SAVEPOINT rv_stmt; RELEASE SAVEPOINT rv_stmt");
        throw;
    }
    auto stream = std::make_unique<PgStream>(*this, out, std::move(oids), savepoint);
    stream->next();
    return stream;
}

// Reads up to limit rows of the stream into its result; at the end the stream is done
// and the connection free again.
void PgConnection::readStream(PgStream& s, size_t limit) {
    size_t n = 0;
    while (n < limit) {
        ResultPtr r(getResult());
        if (!r.get()) {
            endStream(s, nullptr);
            return;
        }
        switch (PQresultStatus(r.get())) {
        case PGRES_SINGLE_TUPLE:
        case PGRES_TUPLES_OK:
            appendRows(r.get(), s.m_out, s.m_oids, s.m_lettura);
            n += size_t(PQntuples(r.get()));
            break;
        default:
            // The rest of the results, then the error.
            while (PGresult* more = getResult()) PQclear(more);
            endStream(s, &r);
            return;
        }
    }
}

void PgConnection::endStream(PgStream& s, ResultPtr* error) {
    const bool savepoint = s.m_savepoint;
    s.abandon();
    if (error) {
        if (savepoint && PQstatus(m_conn) != CONNECTION_BAD)
            simpleNoThrow("ROLLBACK TO SAVEPOINT rv_stmt; RELEASE SAVEPOINT rv_stmt");
        failWith(error->get());
    }
    // Sent with the next statement.
    if (savepoint) m_pending.push_back("RELEASE SAVEPOINT rv_stmt");
}

// A recordset closed before its last row. The end of a short result, already come,
// is read and dropped; a long one is cancelled, which costs a connection to the
// server. What has come is read once: asking the socket again at each row would take
// in all the server sends meanwhile, and libpq's buffer grows to hold it (a gigabyte
// of a long result on a slow machine), every row of it then read one by one.
void PgConnection::cancelStream(PgStream* s) noexcept {
    const bool savepoint = s->m_savepoint;
    s->abandon();
    if (!m_conn) return;
    bool whole = false;
    if (PQconsumeInput(m_conn))
        for (int rows = 0; rows < 1000 && !PQisBusy(m_conn); ++rows) {
            PGresult* r = PQgetResult(m_conn);
            if (!r) {
                whole = true;
                break;
            }
            PQclear(r);
        }
    if (!whole) {
        // The rest comes through the wait: a server that does not answer the cancel
        // shows the notice, as any other wait.
        m_annullo = annullaSenzaAttendere(m_conn);
        while (PGresult* more = getResult()) PQclear(more);
    }
    if (savepoint && PQstatus(m_conn) != CONNECTION_BAD)
        simpleNoThrow("ROLLBACK TO SAVEPOINT rv_stmt; RELEASE SAVEPOINT rv_stmt");
}

void PgConnection::spoolStreams() {
    while (!m_streams.empty()) m_streams.back()->spool();
}

} // namespace ravo::db::pg
