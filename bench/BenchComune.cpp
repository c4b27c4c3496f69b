// The shared parts of the ravo-bench workloads (see BenchComune.h).
#include "BenchComune.h"
#include "DbTest.h"
#include "core/modRavoServer.h"
#include "db/sqlite/RegistroLog.h"
#include "db/SqlText.h"
#include "runtime/Currency.h"
#include "runtime/RuntimeError.h"
#include "runtime/Variant.h"
#include "schema/DdlGenerator.h"
#include "schema/ProjectSchema.h"
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <libpq-fe.h>
#include <sys/file.h>
#include <sqlite3.h>
#include <unistd.h>

namespace ravo::bench {

// Company files and lock files share this one folder, so runs given the same RAVO_BENCH_DIR reuse
// each other's companies and wait on each other's locks. Creating it on each call is harmless,
// since mkpath accepts a folder that already exists.
QString CartellaBench() {
    QString dir = qEnvironmentVariable("RAVO_BENCH_DIR");
    if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/ravo-bench");
    QDir().mkpath(dir);
    return dir;
}



// Elapsed time, not processor time: waits for the disk or the server count too. The steady clock
// is used because a correction of the system clock during the call must not change the result.
double Secondi(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The caller reads GiriServer before the measured work and passes it as prima. With prima 100, a
// counter now at 400 and quante 100, it prints 3.00. A quante of zero or less returns early,
// before it could become the divisor.
void RiportaGiri(const db::ConnectionPtr& cn, const char* workload, quint64 prima, long quante, const char* unita) {
    if (cn->kind() != db::Kind::PostgreSQL || quante <= 0) return;
    const quint64 giri = cn->GiriServer() - prima;
    std::printf("%-10s %-12s round trips %.2f a %s (%llu for %ld)\n", "postgresql", workload, double(giri) / double(quante),
                unita, static_cast<unsigned long long>(giri), quante);
    std::fflush(stdout);
}

namespace {
// Takes its vector by value, so sorting leaves the caller's order alone. {3, 1, 2} gives 2 and {1,
// 2, 3, 4} gives 2.5. The vector must not be empty, because the even branch would index before its
// start.
double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
} // namespace

// One uncounted call of each side comes first, so first-use costs such as opening and preparing
// stay out of the figures. The sides then alternate, so a slow spell of the machine tends to touch
// both.
Mediane InTurni(int turni, const std::function<double()>& servizio, const std::function<double()>& raw) {
    raw();
    servizio();
    std::vector<double> s, r, q;
    // At least one turn is run even when turni is zero or negative, which keeps Mediana from
    // receiving an empty vector.
    for (int i = 0; i < std::max(turni, 1); ++i) {
        r.push_back(raw());
        s.push_back(servizio());
        // A run stopped in the middle of its turns, as a kill would stop it (the cache
        // check's test).
        if (qEnvironmentVariableIsSet("RAVO_BENCH_FERMA_AI_TURNI")) std::_Exit(9);
        q.push_back(s.back() / r.back());
    }
    // The third figure is the median of the ratios of each turn, not the ratio of the two medians.
    // Services of 2, 9, 4 against raw times of 1, 3, 4 give ratios 2, 3, 1 and so 2, while the
    // medians 4 and 3 would give 1.33.
    return {Mediana(s), Mediana(r), Mediana(q)};
}

// Ends the process with exit, so nothing is thrown for EseguiMisure to catch and the callers'
// local objects are not destroyed. Code after a call may therefore rely on the checked condition.
void Fallisci(const QString& testo) {
    std::fprintf(stderr, "ravo-bench: %s\n", testo.toUtf8().constData());
    std::exit(1);
}

// ---- The synthetic company ----

QString Codice(int n, int cifre) { return QStringLiteral("%1").arg(n, cifre, 10, QLatin1Char('0')); }

// Builds an SQL expression, not a value. dieciCifre is itself SQL text giving ten digits and is
// repeated many times in the result, so it must yield the same digits at each evaluation. For
// 1234567890 the odd places add to 25 and the even ones to 22; 47 needs 3, giving 12345678903.
QString SqlPartitaIva(const QString& dieciCifre) {
    // Odd places count as they are, even ones doubled less 9 when over 9; the check
    // digit brings the sum to a multiple of ten.
    QStringList termini;
    for (int i = 1; i <= 10; ++i) {
        const QString d = QStringLiteral("CAST(substr(%1, %2, 1) AS INTEGER)").arg(dieciCifre, QString::number(i));
        // A digit above 4 is one whose double passes 9: 7 becomes 14 - 9 = 5, while 4 stays 8.
        termini << (i % 2 ? d : QStringLiteral("(2 * %1 - CASE WHEN %1 > 4 THEN 9 ELSE 0 END)").arg(d));
    }
    // The outer remainder matters when the sum is already a multiple of ten: 10 - 0 would append
    // the two characters 10, and the second % 10 makes it 0.
    return QStringLiteral("(%1 || CAST((10 - (%2) % 10) % 10 AS TEXT))").arg(dieciCifre, termini.join(QStringLiteral(" + ")));
}

// Groups 01-10, accounts 01-10 in each, sub-accounts 001-030 in each account.
namespace {

// The schema must exist before the rows. The roughly 23,000 inserts share one transaction, because
// a commit for each row would make the build far slower. The mark is not written here but by
// Costruisci, after this returns.
void CreaAzienda(const db::ConnectionPtr& cn) {
    schema::applySchema(*cn, schema::projectSchema(), true);
    cn->BeginTrans();
    cn->Execute(QStringLiteral("DELETE FROM [Piano Dei Conti]"));
    const QString ins = QStringLiteral("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione], [IndDiBilancio]) VALUES (?, ?, ?, ?, ?)");
    for (int g = 1; g <= 10; ++g) {
        cn->Execute(ins, {Variant(Codice(g, 2)), Variant(QString()), Variant(QString()), Variant(QStringLiteral("Gruppo %1").arg(g)), Variant(g < 6 ? "0" : "1")});
        for (int c = 1; c <= 10; ++c) {
            cn->Execute(ins, {Variant(Codice(g, 2)), Variant(Codice(c, 2)), Variant(QString()), Variant(QStringLiteral("Conto %1.%2").arg(g).arg(c)), Variant("")});
            // 3000 / 100 gives 30 sub-accounts in each of the 100 accounts. Sottoconto and the SQL
            // in Sintetico have the 30 and the 300 written in, so changing kSottoconti alone would
            // make journal lines point at accounts that do not exist.
            for (int s = 1; s <= kSottoconti / 100; ++s)
                cn->Execute(ins, {Variant(Codice(g, 2)), Variant(Codice(c, 2)), Variant(Codice(s, 3)),
                                  Variant(QStringLiteral("Sottoconto %1.%2.%3").arg(g).arg(c).arg(s)), Variant("")});
        }
    }
    // Customers and suppliers get the same codes, 000001 to 010000, and both tables name their key
    // column Codice Cliente. The journal fills compute customer codes as 1 + i % 10000 and rely on
    // this unbroken range.
    for (const char* t : {"Anagrafica Clienti", "Anagrafica Fornitori"}) {
        cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
        for (int i = 1; i <= kClienti; ++i)
            cn->Execute(QStringLiteral("INSERT INTO [%1] ([Codice Cliente], [Ragione Sociale]) VALUES (?, ?)").arg(QLatin1String(t)),
                        {Variant(Codice(i, 6)), Variant(QStringLiteral("Ditta %1").arg(i))});
    }
    cn->Execute(QStringLiteral("DELETE FROM [Causali Contabili]"));
    cn->Execute(QStringLiteral("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [TipoRegistroIva], "
                               "[OperativitaContabile]) VALUES ('FV', 'Fattura di vendita', '1', '0'), "
                               "('FA', 'Fattura di acquisto', '2', '0'), ('AP', 'Apertura conti', '0', '1')"));
    cn->Execute(QStringLiteral("DELETE FROM [Codici Iva]"));
    cn->Execute(QStringLiteral("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva]) VALUES "
                               "('22', 22, 'Aliquota 22%'), ('10', 10, 'Aliquota 10%'), ('04', 4, 'Aliquota 4%')"));
    cn->CommitTrans();
}

// The table is looked for first because in a new, empty database the query on it would fail
// instead of finding nothing. Costruisci writes the mark last, so finding it means the build
// reached its end.
bool AziendaPronta(const db::ConnectionPtr& cn, const QString& marca) {
    if (!modRavoServer::EsisteTabella(cn, QStringLiteral("Riferimenti Standard"))) return false;
    return !cn->Scalar(QStringLiteral("SELECT 1 FROM [Riferimenti Standard] WHERE [Nome riferimento] = ?"), {Variant(marca)}).isNull();
}

// SQLite numbers parameters from 1, hence i + 1. A cached statement keeps its earlier bindings
// after a reset, so v must supply a value for each parameter or an old one would be used again.
void Lega(sqlite3_stmt* st, const std::vector<Valore>& v) {
    for (int i = 0; i < int(v.size()); ++i) {
        const Valore& x = v[size_t(i)];
        if (std::holds_alternative<qint64>(x)) sqlite3_bind_int64(st, i + 1, std::get<qint64>(x));
        else if (std::holds_alternative<double>(x)) sqlite3_bind_double(st, i + 1, std::get<double>(x));
        else if (std::holds_alternative<QByteArray>(x)) {
            const QByteArray& t = std::get<QByteArray>(x);
            // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's values may go
            // before the statement runs. An empty QByteArray still has a valid pointer and is
            // bound as empty text, not as Null.
            sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        } else sqlite3_bind_null(st, i + 1);
    }
}

// The values as libpq takes them: texts, a null pointer for Null.
struct ValoriPg {
    // Owns the characters that valori points into, so the object must live until the libpq call
    // that uses it has returned. Both vectors get their full size at construction, so no later
    // growth moves the texts.
    std::vector<QByteArray> testi;
    std::vector<const char*> valori;
    explicit ValoriPg(const std::vector<Valore>& v) : testi(v.size()), valori(v.size(), nullptr) {
        for (size_t i = 0; i < v.size(); ++i) {
            // Seventeen significant digits are enough for a double to come back from text
            // unchanged. The Null case skips the assignment of the pointer and leaves it null,
            // which libpq reads as SQL Null; an empty text keeps a real pointer and stays an empty
            // text.
            if (std::holds_alternative<qint64>(v[i])) testi[i] = QByteArray::number(std::get<qint64>(v[i]));
            else if (std::holds_alternative<double>(v[i])) testi[i] = QByteArray::number(std::get<double>(v[i]), 'g', 17);
            else if (std::holds_alternative<QByteArray>(v[i])) testi[i] = std::get<QByteArray>(v[i]);
            else continue;
            valori[i] = testi[i].constData();
        }
    }
};

// The bare side on SQLite: it owns one connection and the statements Comando has prepared on it.
// An engine error ends the process through Fallisci, so a returned result means the statement
// worked.
class Sqlite : public Grezzo {
public:
    explicit Sqlite(const QString& file) {
        if (sqlite3_open(file.toUtf8().constData(), &m_db) != SQLITE_OK) Fallisci(QStringLiteral("sqlite open"));
        // WAL mode is stored in the file, while the other three settings last only for this
        // connection. FULL syncs the log at each commit, the timeout is in milliseconds, and a
        // negative cache size counts KiB, so this is 32 MiB.
        Esegui("PRAGMA journal_mode=WAL");
        Esegui("PRAGMA synchronous=FULL");
        Esegui("PRAGMA busy_timeout=5000");
        Esegui("PRAGMA cache_size=-32768");
    }
    // Statements are finalized before the close, because sqlite3_close refuses to close a
    // connection that still has prepared statements.
    ~Sqlite() override {
        for (sqlite3_stmt* s : std::as_const(m_cache)) sqlite3_finalize(s);
        sqlite3_close(m_db);
    }
    void Esegui(const char* sql) override {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fallisci(QString::fromUtf8(sqlite3_errmsg(m_db)));
        // A run killed while its bare side writes the cached company (the cache check's
        // test): after a commit and the checkpoint a longer run's bare side makes when
        // its log passes the engine's threshold, so the file no longer is as the log's
        // note last found it.
        if (qEnvironmentVariableIsSet("RAVO_BENCH_FERMA_NEL_GREZZO") && std::strncmp(sql, "COMMIT", 6) == 0) {
            sqlite3_exec(m_db, "PRAGMA wal_checkpoint", nullptr, nullptr, nullptr);
            std::_Exit(9);
        }
    }
    // Prepares a statement once for each SQL text and keeps it, so repeated calls pay only for
    // binding and running. It takes a single step: an insert, update or delete without returned
    // rows is complete after it, and a query gives its first row only.
    long Comando(const QString& sql, const std::vector<Valore>& v, QByteArray* primo, bool* trovato) override {
        sqlite3_stmt* st = m_cache.value(sql);
        if (!st) {
            if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
                Fallisci(QString::fromUtf8(sqlite3_errmsg(m_db)));
            m_cache.insert(sql, st);
        }
        Lega(st, v);
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fallisci(QString::fromUtf8(sqlite3_errmsg(m_db)));
        // trovato separates two cases that both leave primo empty: no row at all, and a first row
        // whose first column is Null.
        if (trovato) *trovato = rc == SQLITE_ROW;
        if (primo) {
            primo->clear();
            if (rc == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
                *primo = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0));
        }
        // The reset comes after the value has been copied out, because it invalidates the text
        // pointer. Without it a query stopped at its first row would stay active and hold its read
        // lock, and the next binding would be refused.
        sqlite3_reset(st);
        return sqlite3_changes(m_db);
    }

    // Prepares the query afresh on each call, unlike Comando, so preparation is part of what a
    // caller times. The optional riga gets each row's values; the vector is reused, so a callback
    // that wants to keep a row must copy it.
    long Scorri(const QString& sql, const std::vector<Valore>& v, const Riga& riga = {}) override {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
            Fallisci(QString::fromUtf8(sqlite3_errmsg(m_db)));
        Lega(st, v);
        long righe = 0;
        size_t byte = 0;
        int rc;
        std::vector<QByteArray> valori;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const int n = sqlite3_column_count(st);
            if (riga) valori.resize(size_t(n));
            for (int c = 0; c < n; ++c) {
                // The text is asked for before its length: the call may convert a number to text,
                // and the length must be that of the converted form. A Null column has length 0.
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                const int b = sqlite3_column_bytes(st, c);
                byte += size_t(b);
                if (riga) valori[size_t(c)] = QByteArray(t, b);
            }
            if (riga) riga(valori);
            ++righe;
        }
        if (rc != SQLITE_DONE) Fallisci(QString::fromUtf8(sqlite3_errmsg(m_db)));
        sqlite3_finalize(st);
        // The byte total enters the result, so the values read count for something. As a
        // consequence, a query whose rows hold nothing but Nulls or empty texts returns 0, just
        // like one with no rows.
        return byte > 0 ? righe : 0;
    }

private:
    sqlite3* m_db = nullptr;
    QHash<QString, sqlite3_stmt*> m_cache;
};

// The bare side on PostgreSQL, with the same contract as Sqlite: one connection of its own,
// statements kept by Comando, and errors that end the process.
class Pg : public Grezzo {
public:
    explicit Pg(const QByteArray& conninfo) {
        m_cn = PQconnectdb(conninfo.constData());
        if (PQstatus(m_cn) != CONNECTION_OK) Fallisci(QStringLiteral("pg: cannot connect"));
        // The limit is in milliseconds and matches the busy timeout of the SQLite side, so a
        // blocked statement fails after five seconds instead of hanging the run.
        Esegui("SET lock_timeout = 5000");
    }
    ~Pg() override { PQfinish(m_cn); }
    void Esegui(const char* sql) override {
        PGresult* r = PQexec(m_cn, sql);
        Controlla(r);
        PQclear(r);
    }
    // The key of m_preparate is the SQL as written by the caller, before toPostgres translates it.
    // Names run g1, g2 and so on from the map's size, and stay unique because entries are never
    // removed. No parameter types are given, so the server infers them.
    long Comando(const QString& sql, const std::vector<Valore>& v, QByteArray* primo, bool* trovato) override {
        QByteArray nome = m_preparate.value(sql);
        if (nome.isEmpty()) {
            nome = "g" + QByteArray::number(m_preparate.size() + 1);
            PGresult* r = PQprepare(m_cn, nome.constData(), db::sqltext::toPostgres(sql).toUtf8().constData(), int(v.size()), nullptr);
            Controlla(r);
            PQclear(r);
            m_preparate.insert(sql, nome);
        }
        const ValoriPg p(v);
        PGresult* r = PQexecPrepared(m_cn, nome.constData(), int(v.size()), p.valori.data(), nullptr, nullptr, 0);
        Controlla(r);
        if (trovato) *trovato = PQntuples(r) > 0;
        if (primo) *primo = PQntuples(r) > 0 && !PQgetisnull(r, 0, 0) ? QByteArray(PQgetvalue(r, 0, 0)) : QByteArray();
        // libpq gives the count as text, and as empty text for commands that have none, which atol
        // reads as 0. For a SELECT it is the number of rows returned.
        const long n = atol(PQcmdTuples(r));
        PQclear(r);
        return n;
    }

    // PQexecParams returns when the whole result is in memory, so riga sees its first row only
    // after the last has arrived; the SQLite side hands rows over as it steps.
    long Scorri(const QString& sql, const std::vector<Valore>& v, const Riga& riga = {}) override {
        ValoriPg p(v);
        PGresult* r = PQexecParams(m_cn, db::sqltext::toPostgres(sql).toUtf8().constData(), int(v.size()), nullptr,
                                   p.valori.data(), nullptr, nullptr, 0);
        Controlla(r);
        const int righe = PQntuples(r), colonne = PQnfields(r);
        size_t byte = 0;
        std::vector<QByteArray> valori(riga ? size_t(colonne) : 0);
        for (int i = 0; i < righe; ++i) {
            for (int c = 0; c < colonne; ++c) {
                // Looking at the first character touches the value itself and not only its stored
                // length: abc adds 4. For a Null libpq returns an empty string rather than a null
                // pointer, so the index is valid.
                byte += size_t(PQgetlength(r, i, c)) + (PQgetvalue(r, i, c)[0] != 0);
                if (riga) valori[size_t(c)] = QByteArray(PQgetvalue(r, i, c), PQgetlength(r, i, c));
            }
            if (riga) riga(valori);
        }
        PQclear(r);
        return byte > 0 ? righe : 0;
    }

private:
    // Accepts a finished command and a finished query, nothing else. A null result, which libpq
    // gives when it runs out of memory, has the status of a fatal error and also ends here.
    void Controlla(PGresult* r) {
        const auto s = PQresultStatus(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) Fallisci(QString::fromUtf8(PQerrorMessage(m_cn)));
    }
    PGconn* m_cn = nullptr;
    QHash<QString, QByteArray> m_preparate;
};
} // namespace

// Returns the date as yyyy-MM-dd on both engines: left(10) drops a time of day, so 2024-01-01
// 00:00:00 becomes 2024-01-01. Nulls are filtered out because SQLite sorts them first and would
// return one of them. An empty journal gives altrimenti.
QByteArray InizioPeriodoSaldi(Grezzo& g, const QDate& altrimenti) {
    QByteArray minima;
    g.Comando(QStringLiteral("SELECT [DataCompetenza] FROM [Prima Nota] WHERE [DataCompetenza] IS NOT NULL "
                             "ORDER BY [DataCompetenza] LIMIT 1"),
              {}, &minima);
    return minima.isEmpty() ? altrimenti.toString(Qt::ISODate).toLatin1() : minima.left(10);
}

// Maps k from 0 to 2999 onto the accounts CreaAzienda inserts: 0 gives 0101001, 345 gives 0202016
// and 2999 gives 1010030. Sintetico repeats the formula in SQL, so the two must change together.
QString Sottoconto(int k) { return Codice(1 + k / 300, 2) + Codice(1 + (k / 30) % 10, 2) + Codice(1 + k % 30, 3); }

std::unique_ptr<Grezzo> GrezzoSqlite(const QString& file) { return std::make_unique<Sqlite>(file); }
std::unique_ptr<Grezzo> GrezzoPg(const QByteArray& conninfo) { return std::make_unique<Pg>(conninfo); }

namespace {

// The companies this run uses, to be marked again when it ends well.
struct InUso {
    db::Kind kind;
    // For SQLite the company is found again through file and server stays at its defaults; for
    // PostgreSQL file is empty and server names the database.
    QString nome, marca, file;
    db::ServerParams server;
};
std::vector<InUso>& Usate() {
    static std::vector<InUso> v;
    return v;
}

// The company's lock for this run: another run on the same cache waits here. The
// descriptor stays open (and the lock held) until the process ends.
void Riserva(const QString& chiave) {
    // A lock already held must not be asked for again: flock ties it to the open descriptor, so a
    // second open of the same file in this process would wait on the first one for ever.
    static QHash<QString, int> tenute;
    if (tenute.contains(chiave)) return;
    const QString file = CartellaBench() + QLatin1Char('/') + chiave + QStringLiteral(".lock");
    // O_CLOEXEC keeps a program started by this process from inheriting the descriptor, which
    // would hold the lock after the run has ended.
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) Fallisci(QStringLiteral("cannot open %1: %2").arg(file, QString::fromLocal8Bit(std::strerror(errno))));
    // The first try does not block, so the notice can be printed before the wait; only the second
    // call waits. Any error other than a lock held elsewhere is fatal.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) Fallisci(QStringLiteral("cannot lock %1").arg(file));
        std::printf("%s: another ravo-bench run is using this cached company; waiting for it to end\n",
                    chiave.toUtf8().constData());
        std::fflush(stdout);
        if (::flock(fd, LOCK_EX) != 0) Fallisci(QStringLiteral("cannot lock %1").arg(file));
    }
    tenute.insert(chiave, fd);
}

const QString kMarca = QStringLiteral("DELETE FROM [Riferimenti Standard] WHERE [Nome riferimento] = ?");

// The mark taken away for the time of the run (see ApriAzienda). A company opened
// again by this run with the same mark is the run's own and ready as it is.
bool GiaInUso(db::Kind kind, const QString& nome, const QString& marca) {
    for (const InUso& u : Usate())
        if (u.kind == kind && u.nome == nome && u.marca == marca) return true;
    return false;
}
// Removing the mark makes a killed run harmless: AziendaPronta fails at the next run and the
// company is built again, whatever the measures had left in it. RipristinaMarche puts the mark
// back from the entry stored here.
void PrendiInUso(const db::ConnectionPtr& cn, InUso uso) {
    cn->Execute(kMarca, {Variant(uso.marca)});
    auto& v = Usate();
    // A company has one entry. Opened under another mark it has been rebuilt for that mark, so the
    // old entry goes, or the end of the run would also restore a mark its contents no longer
    // match.
    v.erase(std::remove_if(v.begin(), v.end(), [&](const InUso& u) { return u.kind == uso.kind && u.nome == uso.nome; }),
            v.end());
    v.push_back(std::move(uso));
}

// The cached file with everything a connection or a stopped run leaves beside it.
void RimuoviCache(const QString& file) {
    // The side files go with the database, because a log left from the old file must not be met by
    // the new one created under the same name.
    for (const QString& f : {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm"),
                             db::registrolog::FileRegistro(file)})
        if (QFile::exists(f) && !QFile::remove(f)) Fallisci(QStringLiteral("cannot remove %1").arg(f));
}

// The cached company open, or none when it must be built again: a file the engine
// refuses, above all for a log beside it that is not provably its own (a run killed
// while its bare side wrote it). Nothing is timed on a company the bench cannot trust.
db::ConnectionPtr ApriCache(const QString& file) {
    // An engine error becomes an empty pointer, which ApriAzienda treats like a missing file: it
    // removes what is there and builds again.
    try {
        return db::Connection::OpenFile(file);
    } catch (const RuntimeError& e) {
        std::printf("SQLite: the cached company %s cannot be used (error %ld: %s); it is built again\n",
                    file.toUtf8().constData(), e.Number(), e.Description().toUtf8().constData());
        std::fflush(stdout);
        return {};
    }
}

// The order is the guarantee: the mark goes in after the rows and after prepara, so a build that
// stops halfway leaves no mark and is not taken for a ready company. prepara may be empty.
void Costruisci(const db::ConnectionPtr& cn, const QString& marca, const std::function<void(const db::ConnectionPtr&)>& prepara) {
    CreaAzienda(cn);
    if (prepara) prepara(cn);
    cn->Execute(QStringLiteral("INSERT INTO [Riferimenti Standard] ([Nome riferimento], [Valore riferimento]) VALUES (?, '1')"),
                {Variant(marca)});
}
} // namespace

// Both kinds follow one order: take the lock, see whether this run already uses the company, open
// it, rebuild it when the mark is absent, then take the mark away. False is returned only when the
// server is not configured; other failures throw or end the process.
bool ApriAzienda(db::Kind kind, const QString& nome, const QString& marca,
                 const std::function<void(const db::ConnectionPtr&)>& prepara, Azienda& out) {
    if (kind == db::Kind::SQLite) {
        const QString file = CartellaBench() + QStringLiteral("/") + nome + QStringLiteral(".mdb");
        // The lock comes before the first look at the file, since another run could be deleting or
        // rebuilding it at that moment.
        Riserva(nome);
        const bool nostra = GiaInUso(kind, nome, marca);
        db::ConnectionPtr cn;
        if (QFile::exists(file)) cn = ApriCache(file);
        if (cn && !nostra && !AziendaPronta(cn, marca)) {
            // The connection is closed before RimuoviCache deletes the file and its log from under
            // it.
            cn->Close();
            cn.reset();
        }
        if (!cn) RimuoviCache(file);
        if (!cn) {
            std::printf("SQLite: building the synthetic company in %s\n", file.toUtf8().constData());
            std::fflush(stdout);
            cn = db::Connection::CreateFile(file);
            Costruisci(cn, marca, prepara);
        }
        if (!nostra) PrendiInUso(cn, {kind, nome, marca, file, {}});
        // The factory keeps its own copy of the path and opens a new bare connection each time it
        // is called, separate from cn.
        out = {cn, [file] { return GrezzoSqlite(file); }, "SQLite", true};
        return true;
    }
    db::ServerParams p;
    if (!test::testServerParams(&p)) {
        std::printf("PostgreSQL: RAVO_TEST_PG not set, skipped\n");
        return false;
    }
    // The name is written into CREATE DATABASE without quotes, and the server folds such names to
    // lower case, while the lookup in pg_database compares exactly. nome must therefore be a plain
    // lower-case identifier.
    const QString database = QStringLiteral("ravo_") + nome;
    const bool nostra = GiaInUso(kind, nome, marca);
    {
        // The server's cache is its database, whoever runs against it: the lock is
        // the server's, held by a connection kept open until the process ends.
        static std::vector<db::ConnectionPtr> serrature;
        auto admin = db::Connection::OpenServer(p);
        if (!nostra) {
            const QString prova = QStringLiteral("SELECT CASE WHEN pg_try_advisory_lock(hashtext(?)) THEN 1 ELSE 0 END");
            if (admin->Scalar(prova, {Variant(database)}).toDouble() != 1) {
                std::printf("%s: another ravo-bench run is using this cached company; waiting for it to end\n",
                            database.toUtf8().constData());
                std::fflush(stdout);
                // As long as the other run lasts: asked again and again, no statement
                // waits, so the connection's lock timeout never ends the wait.
                while (admin->Scalar(prova, {Variant(database)}).toDouble() != 1) ::usleep(200 * 1000);
            }
            // An advisory lock belongs to its session. Keeping the pointer in the static vector
            // keeps the session open; otherwise admin would go at the end of this block and the
            // lock with it.
            serrature.push_back(admin);
        }
        // PostgreSQL has no create-if-absent form for databases, hence the lookup. template0 is
        // named because it accepts an encoding different from the one of the server's default
        // template.
        if (admin->Scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {Variant(database)}).isNull())
            admin->Execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(database));
    }
    p.database = database;
    db::ConnectionPtr cn = db::Connection::OpenServer(p);
    if (!nostra && !AziendaPronta(cn, marca)) {
        std::printf("PostgreSQL: building the synthetic company in database %s\n", database.toUtf8().constData());
        std::fflush(stdout);
        // Dropping the whole schema also clears tables left by a build that stopped halfway.
        // AziendaPronta has just looked a table up through this same connection, so the catalog is
        // invalidated before the schema is created anew.
        cn->Execute(QStringLiteral("DROP SCHEMA public CASCADE; CREATE SCHEMA public"));
        cn->InvalidateCatalog();
        Costruisci(cn, marca, prepara);
    }
    if (!nostra) PrendiInUso(cn, {kind, nome, marca, QString(), p});
    const QByteArray conninfo = QStringLiteral("host=%1 port=%2 user=%3 password=%4 dbname=%5")
                                    .arg(p.host).arg(p.port).arg(p.user, p.password, database).toUtf8();
    out = {cn, [conninfo] { return GrezzoPg(conninfo); }, "PostgreSQL", false};
    return true;
}

// The amounts depend on k alone, so each fill gives the same balances. For k = 345 the code
// 0202016 splits into 02, 02 and 016, with opening 54, debit 1345 and credit 507. It opens no
// transaction itself; GiornaleSaldi calls it inside its own.
void ProgressiviSottoconti(const db::ConnectionPtr& cn) {
    cn->Execute(QStringLiteral("DELETE FROM [Saldi Piano Dei Conti]"));
    for (int k = 0; k < kSottoconti; ++k) {
        const QString c = Sottoconto(k);
        cn->Execute(QStringLiteral("INSERT INTO [Saldi Piano Dei Conti] ([CodiceGruppo], [CodiceConto], [CodiceSottoconto], "
                                   "[SaldoInizialeProgr], [DareProgressivo], [AvereProgressivo]) VALUES (?, ?, ?, ?, ?, ?)"),
                    {Variant(c.mid(0, 2)), Variant(c.mid(2, 2)), Variant(c.mid(4)), Variant(Currency(k % 97)),
                     Variant(Currency(1000 + k)), Variant(Currency(500 + k % 13))});
    }
}

// Must be called with no transaction open, because PostgreSQL refuses VACUUM inside one.
void SvuotaPrimaNota(const db::ConnectionPtr& cn) {
    cn->Execute(QStringLiteral("DELETE FROM [Prima Nota]"));
    cn->Execute(QStringLiteral("DELETE FROM [Saldi Piano Dei Conti]"));
    cn->Execute(QStringLiteral("DELETE FROM [Progressivi Numerazione Ravo]"));
    cn->Execute(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [UltimaRegistrazionePN] = 0"));
    // The condition leaves alone the rows that are already Null. Without it PostgreSQL would write
    // a new version of each of the 10,000 customers at each call.
    for (const char* t : {"Anagrafica Clienti", "Anagrafica Fornitori"})
        cn->Execute(QStringLiteral("UPDATE [%1] SET [SaldoInizPeriodo] = NULL, [SaldoDarePeriodo] = NULL, [SaldoAverePeriodo] = NULL "
                                   "WHERE [SaldoInizPeriodo] IS NOT NULL OR [SaldoDarePeriodo] IS NOT NULL OR [SaldoAverePeriodo] IS NOT NULL")
                        .arg(QLatin1String(t)));
    // The server keeps the deleted rows until a vacuum: both sides start from clean
    // tables and fresh statistics, not one of them behind a whole run's dead lines.
    if (cn->kind() == db::Kind::PostgreSQL)
        for (const char* t : {"Prima Nota", "Saldi Piano Dei Conti", "Anagrafica Clienti", "Progressivi Numerazione Ravo",
                              "Progressivi Azienda Ravo"})
            cn->Execute(QStringLiteral("VACUUM ANALYZE [%1]").arg(QLatin1String(t)));
}

// Writes registrazioni times righe rows: 1000 by 5 gives 5000. In each registration j = 0 is the
// debit, j = 1 to 3 are credits and j = 4 is the VAT line, numbered 001 again. The fixed widths
// allow at most 99,999 registrations and 10 lines each.
void RiempiPrimaNota(const db::ConnectionPtr& cn, int kRegistrazioni, int righe) {
    SvuotaPrimaNota(cn);
    const bool pg = cn->kind() == db::Kind::PostgreSQL;
    const QString numero = pg ? QStringLiteral("lpad((i + 1)::text, 5, '0')") : QStringLiteral("printf('%05d', i + 1)");
    const QString cliente = pg ? QStringLiteral("lpad((1 + i % %1)::text, 6, '0')").arg(kClienti)
                               : QStringLiteral("printf('%06d', 1 + i % %1)").arg(kClienti);
    // The integer division spreads the registrations evenly without passing the year: with 1000 of
    // them, i = 999 gives 359 days, 25 December 2024. Dates never go back as i grows.
    const QString data = pg ? QStringLiteral("(date '2024-01-01' + (i * 360 / %1))::timestamp").arg(kRegistrazioni)
                            : QStringLiteral("date('2024-01-01', '+' || (i * 360 / %1) || ' days')").arg(kRegistrazioni);
    // numero, cliente and data are inserted together by the last arg call. Their printf formats
    // contain sequences such as %05, which a further arg call would take for one of its own
    // markers; text inserted by the same call is not scanned again.
    cn->Execute(QStringLiteral(
                    "INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[ContoPrimaNota], [IndicatoreCliFor], [CodiceCliFor], [DataRegistrazione], [DataCompetenza], "
                    "[DataCompetenzaIVA], [DataDocumento], [TipoRegistroIva], [NumRegistroIva], [SerieDocumento], "
                    "[NumeroDocumento], [CodiceCausale], [ImportoMovimento], [Stringa10indicatori], [NumeroDocumentoEsteso]) "
                    "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1), "
                    "l(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM l WHERE j < %2) "
                    "SELECT %3, CASE WHEN j = %2 THEN 'I' ELSE '' END, CASE WHEN j = %2 THEN '001' ELSE '00' || (j + 1) END, "
                    "CASE WHEN j = 0 THEN 'D' ELSE 'A' END, CASE WHEN j = 0 THEN '0101001' ELSE '0201001' END, "
                    "CASE WHEN j = %2 THEN 'C' ELSE '' END, CASE WHEN j = %2 THEN %4 ELSE '' END, %5, %5, %5, %5, '1', '01', '', "
                    "i + 1, 'FV', 100, '  0       ', '' FROM n, l")
                    .arg(kRegistrazioni - 1)
                    .arg(righe - 1)
                    .arg(numero, cliente, data));
    if (pg) cn->Execute(QStringLiteral("VACUUM ANALYZE [Prima Nota]"));
    RiempimentoSuDisco(cn);
}

void RiempimentoSuDisco(const db::ConnectionPtr& cn) {
    // The fill's pages written out before the turns start: a server checkpoint or the
    // system's writeback falling in the middle of the larger size's turns would be
    // counted as the inquiry's growth. A user who may not checkpoint skips that part.
    if (cn->kind() == db::Kind::PostgreSQL) {
        // A refused CHECKPOINT is ignored and the sync below still runs. The sync covers this
        // machine's disks only, so for a server elsewhere just the checkpoint counts.
        try {
            cn->Execute(QStringLiteral("CHECKPOINT"));
        } catch (const RuntimeError&) {
        }
    }
    ::sync();
}

// A kind that is not asked for or not configured is passed over without an error. A text naming
// neither kind matches nothing, so no measure runs.
void PerOgniKind(const QString& kind,
                 const std::function<void(const char* nome, const db::ConnectionPtr& cn, const FabbricaGrezzo& grezzo,
                                          bool sqlite)>& misura,
                 const QString& nomeAzienda) {
    Argomenti a;
    a.kind = kind;
    for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL}) {
        if (!a.vuole(k)) continue;
        Azienda az;
        if (!ApriAzienda(k, nomeAzienda, QStringLiteral("RavoBench"), nullptr, az)) continue;
        modRavoServer::cnGlobale = az.cn;
        misura(az.kind, az.cn, az.grezzo, az.sqlite);
        modRavoServer::cnGlobale.reset();
    }
}

// Falls at the middle of the GiornaleSaldi journal: 730 days from 1 January 2023 put the first
// half of the lines on or before this date and the second half after it.
const QDate kUltimoScaricoSaldi(2023, 12, 31);

// Lines i = 0..n-1: date from 01/01/2023 rising with i over two years, sub-account
// (i * 7919) mod 3000, debit and credit in turn, one line in fifty of an opening causal.
void GiornaleSaldi(const db::ConnectionPtr& cn, int righe) {
    const GiornaleSintetico g = Sintetico(cn, righe);
    const QString codice = g.codice, numero = g.numero, riga = g.riga, serie = g.serie;
    const bool pg = g.pg;
    const QString data = g.data(QStringLiteral("2023-01-01"), 730);
    // One transaction covers journal, balances and the row with the last posting date, so they
    // change together. The VACUUM has to wait until after the commit.
    cn->BeginTrans();
    cn->Execute(QStringLiteral("DELETE FROM [Prima Nota]"));
    // Amounts run from 1.00 to 1000.99. Line i = 50 is a debit of (1850 + 100) / 100.0 = 19.50
    // with causal AP; the divisor is written 100.0 because whole numbers would lose the cents.
    cn->Execute(QStringLiteral(
        "INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], [ContoPrimaNota], "
        "[IndClienteFornitore], [CodClienteFornitore], [DataCompetenza], [DataRegistrazione], [CodiceCausale], [ImportoMovimento], "
        "[Stringa10indicatori]) SELECT %1, '', %2, CASE WHEN i % 2 = 0 THEN 'D' ELSE 'A' END, %3, '', '', %4, %4, "
        "CASE WHEN i % 50 = 0 THEN 'AP' ELSE 'FV' END, ((i * 37) % 100000 + 100) / 100.0, "
        "CASE WHEN i % 50 = 0 THEN '  1       ' ELSE '  0       ' END FROM %5")
                    .arg(numero, riga, codice, data, serie));
    ProgressiviSottoconti(cn);
    cn->Execute(QStringLiteral("DELETE FROM [Progressivi Azienda Ravo]"));
    cn->Execute(QStringLiteral("INSERT INTO [Progressivi Azienda Ravo] ([UltimoScaricoPN]) VALUES (?)"), {Variant(kUltimoScaricoSaldi)});
    cn->CommitTrans();
    if (pg) cn->Execute(QStringLiteral("VACUUM ANALYZE [Prima Nota]"));
}

void GiornaleClienti(const db::ConnectionPtr& cn, int righe, const QStringList& poi) {
    const GiornaleSintetico g = Sintetico(cn, righe);
    const QString data = g.data(QStringLiteral("2024-01-01"), 366);
    // Used only where i is a multiple of 10, so the codes are 000001, 000011, 000021 up to 009991:
    // at most 1000 of the 10,000 customers have lines. Such an i is even, so these lines are all
    // debits.
    const QString cliente = g.pg ? QStringLiteral("lpad((1 + i % 10000)::text, 6, '0')")
                                 : QStringLiteral("printf('%06d', 1 + i % 10000)");
    cn->BeginTrans();
    cn->Execute(QStringLiteral("DELETE FROM [Prima Nota]"));
    cn->Execute(QStringLiteral(
        "INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], [ContoPrimaNota], "
        "[IndClienteFornitore], [CodClienteFornitore], [DataCompetenza], [DataRegistrazione], [CodiceCausale], [ImportoMovimento], "
        "[Stringa10indicatori]) SELECT %1, '', %2, CASE WHEN i % 2 = 0 THEN 'D' ELSE 'A' END, %3, "
        "CASE WHEN i % 10 = 0 THEN 'C' ELSE '' END, CASE WHEN i % 10 = 0 THEN %6 ELSE '' END, %4, %4, "
        "CASE WHEN i % 50 = 0 THEN 'AP' ELSE 'FV' END, ((i * 37) % 100000 + 100) / 100.0, "
        "CASE WHEN i % 50 = 0 THEN 'RG1       ' ELSE 'RG0       ' END FROM %5")
                    .arg(g.numero, g.riga, g.codice, data, g.serie, cliente));
    // The caller's statements run inside the transaction of the fill, so they see the new lines
    // and are committed or lost with them.
    for (const QString& s : poi) cn->Execute(s);
    cn->CommitTrans();
    if (g.pg) cn->Execute(QStringLiteral("VACUUM ANALYZE [Prima Nota]"));
}

// Returns pieces of SQL in the engine's own dialect. The other expressions refer to the columns i
// and k, which exist only when serie is the FROM source, so a statement must combine pieces of one
// result. righe must be positive.
GiornaleSintetico Sintetico(const db::ConnectionPtr& cn, int righe) {
    GiornaleSintetico g;
    g.pg = cn->kind() == db::Kind::PostgreSQL;
    g.righe = righe;
    g.codice = g.pg ? QStringLiteral("lpad((1 + k / 300)::text, 2, '0') || lpad((1 + (k / 30) % 10)::text, 2, '0') || "
                                     "lpad((1 + k % 30)::text, 3, '0')")
                    : QStringLiteral("printf('%02d%02d%03d', 1 + k / 300, 1 + (k / 30) % 10, 1 + k % 30)");
    // Twenty lines a registration, more when five digits would not number them all.
    const int perRegistrazione = std::max(20, (righe + 99998) / 99999);
    // With 2,000,000 lines each registration gets 21, and the last is number 95238, still five
    // digits. Up to about that size the usual 20 apply; line numbers inside a registration start
    // at 000.
    const QString n = QString::number(perRegistrazione);
    g.numero = g.pg ? QStringLiteral("lpad((i / ") + n + QStringLiteral(")::text, 5, '0')")
                    : QStringLiteral("printf('%05d', i / ") + n + QLatin1Char(')');
    g.riga = g.pg ? QStringLiteral("lpad((i % ") + n + QStringLiteral(")::text, 3, '0')")
                  : QStringLiteral("printf('%03d', i % ") + n + QLatin1Char(')');
    // 7919 shares no factor with 3000, so 3000 lines in a row touch each sub-account once, in
    // scattered order: i = 1 gives k = 1919, account 0704030. The bigint cast is needed because
    // the product passes a 32-bit integer from i = 271,182.
    g.serie = g.pg ? QStringLiteral("(SELECT i::bigint AS i, (i::bigint * 7919) % 3000 AS k FROM generate_series(0, %1) AS i) AS n")
                         .arg(righe - 1)
                   : QStringLiteral("(WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < %1) "
                                    "SELECT i, (i * 7919) % 3000 AS k FROM s) AS n")
                         .arg(righe - 1);
    return g;
}

// Gives an SQL expression over i, using the line count Sintetico stored. The last line stays
// giorni - 1 days after the start at most. With 730 days and 100,000 lines, i = 50,000 falls 365
// days after it.
QString GiornaleSintetico::data(const QString& inizio, int giorni) const {
    return pg ? QStringLiteral("date '%1' + (i * %2 / %3)::int").arg(inizio).arg(giorni).arg(righe)
              : QStringLiteral("date('%1', '+' || (i * %2 / %3) || ' days')").arg(inizio).arg(giorni).arg(righe);
}

bool Argomenti::vuole(db::Kind k) const {
    return kind.isEmpty() || kind == (k == db::Kind::SQLite ? QLatin1String("sqlite") : QLatin1String("postgresql"));
}

// Arguments are lowered before they are compared, so the option names passed in must be lower
// case. On a refusal the usage text has been printed and out may already hold the arguments read
// so far.
bool LeggiArgomenti(const QStringList& argomenti, const char* uso, const QStringList& conNumero,
                    const QStringList& senzaNumero, Argomenti& out) {
    const auto rifiuta = [uso] {
        std::fprintf(stderr, "usage: ravo-bench %s\n", uso);
        return false;
    };
    for (int i = 0; i < argomenti.size(); ++i) {
        const QString a = argomenti[i].toLower();
        if (conNumero.contains(a)) {
            // A size or a count is a whole number: "--lines 1e5" or a missing value is no size.
            bool intero = false;
            const int n = i + 1 < argomenti.size() ? argomenti[i + 1].toInt(&intero) : 0;
            if (!intero) return rifiuta();
            out.numeri.insert(a, n);
            // Steps over the number just read, which would otherwise be examined as an argument
            // and refused.
            ++i;
        } else if (senzaNumero.contains(a)) {
            out.soli << a;
        } else if (a == QLatin1String("sqlite") || a == QLatin1String("postgresql")) {
            out.kind = a;
        } else {
            return rifiuta();
        }
    }
    return true;
}

// Writes beside the target and renames at the end, so a reader finds either the old file or the
// complete new one. Empty bytes skip the loop and give an empty file.
void SalvaGrezzo(const QString& file, const QByteArray& bytes) {
    QFile f(file + QStringLiteral(".tmp"));
    // Unbuffered, so each write reaches the system at once. Bytes still in a Qt buffer would not
    // be covered by the fdatasync below.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) Fallisci(QStringLiteral("raw open"));
    for (qsizetype at = 0; at < bytes.size(); at += 1 << 16) {
        // Pieces of 64 KiB with a shorter last one: 150,000 bytes go out as 65,536, 65,536 and
        // 18,928.
        const qsizetype n = std::min<qsizetype>(1 << 16, bytes.size() - at);
        if (f.write(bytes.constData() + at, n) != n) Fallisci(QStringLiteral("raw write"));
    }
    // On disk before the rename, as every file the program reports written: the
    // services pay the sync, so the bare side does too.
    if (::fdatasync(f.handle()) != 0) Fallisci(QStringLiteral("raw sync"));
    f.close();
    // The system's rename replaces an existing target in one step, whereas QFile::rename refuses
    // when the target exists, as it does from the second write on.
    if (::rename(QFile::encodeName(file + QStringLiteral(".tmp")).constData(), QFile::encodeName(file).constData()) != 0)
        Fallisci(QStringLiteral("raw rename"));
}

// The exit status is 2 for wrong arguments, 1 for a RuntimeError in the measures and 0 otherwise.
int MisuraRighePerKind(const QStringList& argomenti, const char* nome, const QString& opzione,
                       const std::function<void(db::Kind, int, int)>& misura) {
    Argomenti a;
    const QByteArray uso = QStringLiteral("%1 [sqlite|postgresql] [%2 N] [--turns N]")
                               .arg(QString::fromLatin1(nome), opzione)
                               .toLatin1();
    if (!LeggiArgomenti(argomenti, uso.constData(), {opzione, QStringLiteral("--turns")}, {}, a)) return 2;
    // Sizes out of range are brought to the nearest limit without a message: 500 lines become
    // 1000. The upper limit also keeps the registration numbers of Sintetico within five digits.
    const int righe = std::clamp(a.numero(opzione, 100000), 1000, 2000000);
    const int turni = std::clamp(a.numero(QStringLiteral("--turns"), 3), 1, 20);
    return EseguiMisure([&] {
        for (const db::Kind k : {db::Kind::SQLite, db::Kind::PostgreSQL})
            if (a.vuole(k)) misura(k, righe, turni);
    });
}

// Only RuntimeError becomes a status here. After one, the measures that were still to come are not
// run.
int EseguiMisure(const std::function<void()>& misure) {
    try {
        misure();
    } catch (const RuntimeError& e) {
        std::fprintf(stderr, "error %ld: %s\n", e.Number(), e.Description().toUtf8().constData());
        return 1;
    }
    return 0;
}

// To be called once the measures have succeeded and left the companies fit for reuse, since the
// mark tells the next run to skip the build. Fresh connections are opened from the stored file or
// server parameters.
void RipristinaMarche() {
    for (const InUso& u : Usate()) {
        const db::ConnectionPtr cn =
            u.kind == db::Kind::SQLite ? db::Connection::OpenFile(u.file) : db::Connection::OpenServer(u.server);
        // The delete comes first so that exactly one row with this mark remains, even if one was
        // already there.
        cn->Execute(kMarca, {Variant(u.marca)});
        cn->Execute(QStringLiteral("INSERT INTO [Riferimenti Standard] ([Nome riferimento], [Valore riferimento]) VALUES (?, '1')"),
                    {Variant(u.marca)});
        cn->Close();
    }
    // With the list empty, a company opened later in this process is checked for its mark again
    // like any other.
    Usate().clear();
}

void ScriviGrezzo(const QByteArray& bytes, const QString& nome) { SalvaGrezzo(nome, bytes); }

// Reads Linux's own process status. chiave must include the colon, as in VmHWM: with a line of
// 204800 kB giving 200. The result is -1 when the file cannot be opened or no line starts with the
// key.
double MemoriaMiB(const char* chiave) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray k(chiave);
    for (const QByteArray& riga : f.readAll().split('\n'))
        if (riga.startsWith(k)) return riga.mid(k.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

} // namespace ravo::bench
