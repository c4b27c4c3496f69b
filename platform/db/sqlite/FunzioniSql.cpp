// The file kind's own SQL functions; see FunzioniSql.h.
#include "db/sqlite/FunzioniSql.h"
#include "db/Values.h"
#include "runtime/Currency.h"
#include "runtime/RuntimeError.h"
#include <QDateTime>
#include <cmath>
#include <sqlite3.h>

namespace ravo::db {

using namespace values;

namespace {

// ---- SQL functions -------------------------------------------------------

// Kahan-Babuska-Neumaier summation, with integers kept exact while all inputs are integers.
struct SumState {
    // The engine hands this state over as zeroed memory and runs no constructor, so each field
    // must start as zero bits. The real sum is s + c, where c gathers what rounding took from s.
    double s = 0, c = 0;
    qint64 i = 0;
    qint64 count = 0;
    // Set by the first value that is no integer and kept even after that row leaves the window; i
    // is no longer updated then.
    bool approx = false;
    bool overflow = false;
    void addReal(double x) {
        const double t = s + x;
        // The larger operand comes first, so the digits the smaller one lost are recovered. With s
        // = 1e16 and x = 1, t stays 1e16 and c gains 1; adding -1e16 then leaves s = 0, and s + c
        // gives 1.
        if (std::fabs(s) >= std::fabs(x)) c += (s - t) + x;
        else c += (x - t) + s;
        s = t;
    }
};

void sumStep(sqlite3_context* ctx, int, sqlite3_value** argv, int sign) {
    auto* st = static_cast<SumState*>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
    if (!st) { sqlite3_result_error_nomem(ctx); return; }
    // Text that reads as a number counts as that number; other text goes to the last branch as
    // 0.0.
    const int t = sqlite3_value_numeric_type(argv[0]);
    if (t == SQLITE_NULL) return;
    st->count += sign;
    if (t == SQLITE_INTEGER) {
        const qint64 v = sqlite3_value_int64(argv[0]);
        if (!st->approx && !st->overflow) {
            qint64 r;
            if (sign > 0 ? __builtin_add_overflow(st->i, v, &r) : __builtin_sub_overflow(st->i, v, &r)) st->overflow = true;
            else st->i = r;
        }
        // Integers feed the real sum too: total() reads nothing else, and sum() turns to it once a
        // real arrives.
        st->addReal(sign * double(v));
    } else {
        st->approx = true;
        st->addReal(sign * sqlite3_value_double(argv[0]));
    }
}
void sumStepF(sqlite3_context* ctx, int argc, sqlite3_value** argv) { sumStep(ctx, argc, argv, 1); }
void sumInverse(sqlite3_context* ctx, int argc, sqlite3_value** argv) { sumStep(ctx, argc, argv, -1); }

void sumResult(sqlite3_context* ctx, bool isTotal) {
    // Size 0 allocates nothing: when no row was stepped the state is null, giving NULL for sum()
    // and 0.0 for total().
    auto* st = static_cast<SumState*>(sqlite3_aggregate_context(ctx, 0));
    if (isTotal) {
        sqlite3_result_double(ctx, st ? st->s + st->c : 0.0);
        return;
    }
    // The count also falls back to 0 when the window slides past its last non-null value.
    if (!st || st->count <= 0) { sqlite3_result_null(ctx); return; }
    if (!st->approx) {
        if (st->overflow) sqlite3_result_error(ctx, "integer overflow", -1);
        else sqlite3_result_int64(ctx, st->i);
        return;
    }
    sqlite3_result_double(ctx, st->s + st->c);
}
void sumValue(sqlite3_context* ctx) { sumResult(ctx, false); }
void totalValue(sqlite3_context* ctx) { sumResult(ctx, true); }

// percentuale_importo(amount, percent, decimals): the amount times percent / 100,
// exact and rounded once half away from zero (the server kind's round() of numeric
// does the same); Null when an argument is Null.
void percentualeImportoF(sqlite3_context* ctx, int, sqlite3_value** argv) {
    for (int i = 0; i < 3; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    // A C++ exception must not unwind through the engine's C frames, so a RuntimeError becomes the
    // statement's error.
    try {
        const Currency importo = Currency::fromDouble(sqlite3_value_double(argv[0]));
        const Currency r = importo.percent(sqlite3_value_double(argv[1]), sqlite3_value_int(argv[2]));
        sqlite3_result_double(ctx, r.toDouble());
    } catch (const RuntimeError& e) {
        const QByteArray m = e.Description().toUtf8();
        sqlite3_result_error(ctx, m.constData(), int(m.size()));
    }
}

// year(), month(), day() of a stored date text; Null for Null or a text that is no date.
void datePart(sqlite3_context* ctx, sqlite3_value* v, int part) {
    if (sqlite3_value_type(v) != SQLITE_TEXT) { sqlite3_result_null(ctx); return; }
    // The text is fetched before its length: the fetch may convert it to UTF-8, and the length
    // must be of that form.
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    const int n = sqlite3_value_bytes(v);
    QDateTime d;
    if (!parseSqlDate(p, n, d)) { sqlite3_result_null(ctx); return; }
    const QDate dd = d.date();
    sqlite3_result_int(ctx, part == 0 ? dd.year() : part == 1 ? dd.month() : dd.day());
}
void yearF(sqlite3_context* ctx, int, sqlite3_value** argv) { datePart(ctx, argv[0], 0); }
void monthF(sqlite3_context* ctx, int, sqlite3_value** argv) { datePart(ctx, argv[0], 1); }
void dayF(sqlite3_context* ctx, int, sqlite3_value** argv) { datePart(ctx, argv[0], 2); }

} // namespace

void RegistraFunzioniSql(sqlite3* db) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    // Replaces the built-in on this connection. One function serves as final and running value,
    // since the state owns nothing to free. Over a two-row frame, 5, 7, 1 gives 5, 12, then 12 + 1
    // - 5 = 8 through sumInverse.
    sqlite3_create_window_function(db, "sum", 1, flags, nullptr, sumStepF, sumValue, sumValue, sumInverse, nullptr);
    sqlite3_create_window_function(db, "total", 1, flags, nullptr, sumStepF, totalValue, totalValue, sumInverse, nullptr);
    sqlite3_create_function(db, "year", 1, flags, nullptr, yearF, nullptr, nullptr);
    sqlite3_create_function(db, "month", 1, flags, nullptr, monthF, nullptr, nullptr);
    sqlite3_create_function(db, "day", 1, flags, nullptr, dayF, nullptr, nullptr);
    sqlite3_create_function(db, "percentuale_importo", 3, flags, nullptr, percentualeImportoF, nullptr, nullptr);
}

} // namespace ravo::db
