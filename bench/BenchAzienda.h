// What the database workloads of ravo-bench share: the synthetic company (built
// once and kept between runs: a SQLite file in $RAVO_BENCH_DIR, default
// ~/.cache/ravo-bench, and, when RAVO_TEST_PG holds libpq parameters, the
// PostgreSQL database "ravo_bench" or the one $RAVO_BENCH_PGDB names), and the raw side that sends statements
// straight to each engine's C API.
#pragma once
#include "db/Connection.h"
#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct pg_conn;

namespace ravo::bench {

constexpr int kSottoconti = 3000, kClienti = 10000;

double Secondi(const std::function<void()>& f);
[[noreturn]] void Fallisci(const QString& testo);
QString Codice(int n, int cifre);
// No lines, no balances, no counters.
void SvuotaPrimaNota(const db::ConnectionPtr& cn);

// The journal in one statement: each registration has righe - 1 accounting lines
// (the first a debit of its customer's account, the others credits) and a VAT line;
// registration r is document r + 1 of the sales register "01", customer
// 1 + r % 10,000, dated over 2024 in order.
void RiempiPrimaNota(const db::ConnectionPtr& cn, int registrazioni, int righe);

using Valore = std::variant<std::monostate, qint64, double, QByteArray>;

class Grezzo {
public:
    virtual ~Grezzo() = default;
    virtual void Esegui(const char* sql) = 0;
    // Runs a statement; returns the rows it changed, and the first value of its first
    // row as text in *primo when asked (empty when none).
    virtual long Comando(const QString& sql, const std::vector<Valore>& v, QByteArray* primo = nullptr,
                         bool* trovato = nullptr) = 0;
    // Runs a query and reads every value of every row as text; the rows read.
    virtual long Scorri(const QString& sql, const std::vector<Valore>& v) = 0;
};
using FabbricaGrezzo = std::function<std::unique_ptr<Grezzo>()>;

// Runs the measure on each kind asked ("" both, "sqlite", "postgresql") with the
// company ready and cnGlobale set.
void PerOgniKind(const QString& kind,
                 const std::function<void(const char* nome, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo,
                                          bool sqlite)>& misura);

} // namespace ravo::bench
