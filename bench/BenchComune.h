// What the workloads of ravo-bench that measure the services against the engines'
// C APIs share: timing, the synthetic company (3,000 sub-accounts, 10,000
// customers, 10,000 suppliers, its causals and VAT codes) kept between runs, and
// the raw side that sends statements straight to SQLite or libpq.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

namespace ravo::bench {

constexpr int kSottoconti = 3000, kClienti = 10000;

double Secondi(const std::function<void()>& f);
// A figure of this process's memory from /proc/self/status ("VmRSS:", "VmHWM:"), in MiB; -1 unread.
double MemoriaMiB(const char* chiave);
// Server kind: one line with the round trips the service's connection made for each
// registration (or other unit) of a run, from its count before the run. Nothing on the
// file kind.
void RiportaGiri(const db::ConnectionPtr& cn, const char* workload, quint64 prima, long quante,
                 const char* unita = "registration");
// The service and its raw side taken in turns, after one warm-up of each, `turni`
// times; each call answers the seconds it measured. The times are the medians of
// each side and the ratio the median of the ratios of the runs taken one beside
// the other, so that a load that changes during the run weighs on both sides alike
// and one slow run moves nothing.
struct Mediane {
    double servizio = 0, raw = 0, ratio = 0;
};
Mediane InTurni(int turni, const std::function<double()>& servizio, const std::function<double()>& raw);
[[noreturn]] void Fallisci(const QString& testo);
QString Codice(int n, int cifre);
// An SQL expression, for both engines, of the Italian VAT number whose first ten
// digits are the text expression dieciCifre, with its check digit: the telematic
// writers refuse a number whose check digit is wrong.
QString SqlPartitaIva(const QString& dieciCifre);
// The company's VAT number of the workloads, with its check digit.
inline constexpr const char* kPartitaIvaBench = "01234567897";
// The sub-account of index 0..kSottoconti-1: groups 01-10, accounts 01-10, sub-accounts 001-030.
QString Sottoconto(int k);

// The folder of the workloads' file companies: $RAVO_BENCH_DIR, default ~/.cache/ravo-bench.
QString CartellaBench();
// The bytes written to nome as a raw writer would: beside it, in 64 KB pieces,
// synced, then renamed over it.
void ScriviGrezzo(const QByteArray& bytes, const QString& nome);

using Valore = std::variant<std::monostate, qint64, double, QByteArray>;

class Grezzo {
public:
    virtual ~Grezzo() = default;
    virtual void Esegui(const char* sql) = 0;
    // Runs a statement; returns the rows it changed, and the first value of its first
    // row as text in *primo when asked (empty when none).
    virtual long Comando(const QString& sql, const std::vector<Valore>& v, QByteArray* primo = nullptr,
                         bool* trovato = nullptr) = 0;
    // Runs a query and reads every value of every row as text; the rows read. With
    // `riga`, each row's values are handed to it.
    using Riga = std::function<void(const std::vector<QByteArray>&)>;
    virtual long Scorri(const QString& sql, const std::vector<Valore>& v, const Riga& riga = {}) = 0;
};
using FabbricaGrezzo = std::function<std::unique_ptr<Grezzo>()>;

// The day a balance's period starts at after a compaction, as the services take it:
// every line still in the journal counts, from the earliest competence date
// ("YYYY-MM-DD"; the given day when the journal has none).
QByteArray InizioPeriodoSaldi(Grezzo& g, const QDate& altrimenti);

std::unique_ptr<Grezzo> GrezzoSqlite(const QString& file);
std::unique_ptr<Grezzo> GrezzoPg(const QByteArray& conninfo);

// The company of one workload on one kind, open, with the factory of its raw side.
struct Azienda {
    db::ConnectionPtr cn;
    std::function<std::unique_ptr<Grezzo>()> grezzo;
    const char* kind;
    bool sqlite;
};
// Opens the company `nome` (a file "<nome>.mdb" in $RAVO_BENCH_DIR, default
// ~/.cache/ravo-bench, or the PostgreSQL database "ravo_<nome>" when RAVO_TEST_PG holds
// libpq parameters). A company without the mark `marca` is built again: the
// synthetic company, then `prepara`, then the mark. False when the server kind is
// not configured.
// A run holds the company for itself (a second run on the same cache waits, saying
// so) and takes its mark away while it works: a run stopped half-way (a kill, a full
// disk, a failed check) leaves the company unmarked, so the next run builds it again
// instead of timing a half-changed one. RipristinaMarche, after a run that ended
// well, marks again the companies it used.
bool ApriAzienda(db::Kind kind, const QString& nome, const QString& marca,
                 const std::function<void(const db::ConnectionPtr&)>& prepara, Azienda& out);


// Compacted balances on every sub-account of the synthetic company (any there before
// go): opening k % 97, debit 1000 + k, credit 500 + k % 13 for the sub-account of index k.
void ProgressiviSottoconti(const db::ConnectionPtr& cn);

// The shared company's journal: no lines, no balances, no counters.
void SvuotaPrimaNota(const db::ConnectionPtr& cn);
// The journal in one statement: each registration has righe - 1 accounting lines
// (the first a debit, the others credits) and a VAT line; registration r is document
// r + 1 of the sales register "01", customer 1 + r % 10,000, dated over 2024 in order.
void RiempiPrimaNota(const db::ConnectionPtr& cn, int registrazioni, int righe);
// After a large fill: the server's checkpoint (where the user may) and the system's
// dirty pages written, so that the measured turns do not pay for the fill.
void RiempimentoSuDisco(const db::ConnectionPtr& cn);
// SQL of a synthetic journal filled in one INSERT ... SELECT over the series n(i, k)
// of the lines i = 0..righe-1 with k = (i * 7919) mod 3000: the sub-account of k,
// twenty lines a registration (its number and line number; more past 1,999,980 lines,
// so the five-digit numbers last), and a date rising with i from `inizio` over `giorni` days.
struct GiornaleSintetico {
    QString codice, numero, riga, serie;
    QString data(const QString& inizio, int giorni) const;
    bool pg;
    int righe;
};
GiornaleSintetico Sintetico(const db::ConnectionPtr& cn, int righe);
// The balances company's journal (lines over 2023 and 2024 on every sub-account,
// one in fifty an opening line), its sub-accounts' compacted progressives and the
// last compaction on kUltimoScaricoSaldi; company "bench_balances", mark
// "RavoBenchSaldi<righe>".
extern const QDate kUltimoScaricoSaldi;
void GiornaleSaldi(const db::ConnectionPtr& cn, int righe);
// A journal of righe lines over 2024 on every sub-account, one line in ten of a
// customer (1 + i % 10,000), one in fifty an opening line; `poi` statements run in the
// same transaction after the lines go in.
void GiornaleClienti(const db::ConnectionPtr& cn, int righe, const QStringList& poi = {});

// The fixed-asset company of the deprun and assetbook workloads: n assets in 20
// categories bought 2015-2024, depreciated yearly to 2023, some revalued and sold.
bool ApriAziendaCespiti(db::Kind kind, int n, Azienda& a);

// A status line that shows nothing, for the services a workload drives.
struct BarraMuta : modRavoServer::BarraStato {
    void MsgBar(const QString&, int) override {}
};

// Runs the measure on each kind asked ("" both, "sqlite", "postgresql") on the shared
// company ("bench", the posting workload's) with cnGlobale set.
// nomeAzienda: a company of the workload's own instead of the shared one.
void PerOgniKind(const QString& kind,
                 const std::function<void(const char* nome, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo,
                                          bool sqlite)>& misura,
                 const QString& nomeAzienda = QStringLiteral("bench"));

// The command line of a workload: "[sqlite|postgresql]", options "--name N" (whole
// numbers) and options "--name" alone.
struct Argomenti {
    QString kind;   // "" both kinds
    QHash<QString, int> numeri;
    QStringList soli;
    int numero(const QString& nome, int predefinito) const { return numeri.value(nome, predefinito); }
    bool vuole(db::Kind k) const;
};
// False, having printed "usage: ravo-bench <uso>", for anything else, an option of
// conNumero among it without a whole number after it.
bool LeggiArgomenti(const QStringList& argomenti, const char* uso, const QStringList& conNumero,
                    const QStringList& senzaNumero, Argomenti& out);
// The raw side of a file the services save whole: the bytes written 64 KB at a time
// to "<file>.tmp", synced to disk, then renamed over the file. Fallisci on any error.
void SalvaGrezzo(const QString& file, const QByteArray& bytes);
// Runs a workload's measures; the layer's errors are reported. The exit code.
int EseguiMisure(const std::function<void()>& misure);
void RipristinaMarche();
// The command line "<nome> [sqlite|postgresql] [<opzione> N] [--turns N]" of a
// workload of N rows (100,000 by default, 1,000 to 2,000,000), three turns by
// default: the measure run on each kind asked. The exit code.
int MisuraRighePerKind(const QStringList& argomenti, const char* nome, const QString& opzione,
                       const std::function<void(db::Kind, int righe, int turni)>& misura);

} // namespace ravo::bench
