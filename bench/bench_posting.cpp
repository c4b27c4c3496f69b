// ravo-bench posting [sqlite|postgresql] [--count N]: new registrations of a
// four-line sales invoice (customer, revenue, VAT, and the VAT row), each saved
// through clsPrimaNota with its numbering, balances and counters in a transaction
// of its own (default 99,999: the most the five-digit registration numbers hold),
// against the same statements sent straight to each engine's C API in the same
// transactions. One line per database kind ending in "ratio X.XX" (services/raw),
// with the lines per second of both.
//
// The synthetic company (3,000 sub-accounts, 10,000 customers, 10,000 suppliers,
// its own causals and VAT codes) is built once and kept between runs: a SQLite
// file in $RAVO_BENCH_DIR (default ~/.cache/ravo-bench) and, when RAVO_TEST_PG
// holds libpq parameters, the PostgreSQL database "ravo_bench". Each run starts
// from an empty journal.
#include "Workloads.h"
#include "DbTest.h"
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/SqlText.h"
#include "journal/clsPrimaNota.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "schema/DdlGenerator.h"
#include "schema/ProjectSchema.h"
#include <QDir>
#include <QHash>
#include <QStandardPaths>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <variant>

using namespace ravo;

namespace {

constexpr int kSottoconti = 3000, kClienti = 10000;

double Secondi(const std::function<void()>& f) {
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

[[noreturn]] void Fallisci(const QString& testo) {
    std::fprintf(stderr, "ravo-bench: %s\n", testo.toUtf8().constData());
    std::exit(1);
}

// ---- The synthetic company ----

QString Codice(int n, int cifre) { return QStringLiteral("%1").arg(n, cifre, 10, QLatin1Char('0')); }

// Groups 01-10, accounts 01-10 in each, sub-accounts 001-030 in each account.
void CreaAzienda(const db::ConnectionPtr& cn) {
    schema::applySchema(*cn, schema::projectSchema(), true);
    cn->BeginTrans();
    cn->Execute(QStringLiteral("DELETE FROM [Piano Dei Conti]"));
    const QString ins = QStringLiteral("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione], [IndDiBilancio]) VALUES (?, ?, ?, ?, ?)");
    for (int g = 1; g <= 10; ++g) {
        cn->Execute(ins, {Variant(Codice(g, 2)), Variant(QString()), Variant(QString()), Variant(QStringLiteral("Gruppo %1").arg(g)), Variant(g < 6 ? "0" : "1")});
        for (int c = 1; c <= 10; ++c) {
            cn->Execute(ins, {Variant(Codice(g, 2)), Variant(Codice(c, 2)), Variant(QString()), Variant(QStringLiteral("Conto %1.%2").arg(g).arg(c)), Variant("")});
            for (int s = 1; s <= kSottoconti / 100; ++s)
                cn->Execute(ins, {Variant(Codice(g, 2)), Variant(Codice(c, 2)), Variant(Codice(s, 3)),
                                  Variant(QStringLiteral("Sottoconto %1.%2.%3").arg(g).arg(c).arg(s)), Variant("")});
        }
    }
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
    cn->Execute(QStringLiteral("INSERT INTO [Riferimenti Standard] ([Nome riferimento], [Valore riferimento]) VALUES ('RavoBench', '1')"));
    cn->CommitTrans();
}

bool AziendaPronta(const db::ConnectionPtr& cn) {
    if (!modRavoServer::EsisteTabella(cn, QStringLiteral("Riferimenti Standard"))) return false;
    return !cn->Scalar(QStringLiteral("SELECT 1 FROM [Riferimenti Standard] WHERE [Nome riferimento] = 'RavoBench'")).isNull();
}

void SvuotaPrimaNota(const db::ConnectionPtr& cn) {
    cn->Execute(QStringLiteral("DELETE FROM [Prima Nota]"));
    cn->Execute(QStringLiteral("DELETE FROM [Saldi Piano Dei Conti]"));
    cn->Execute(QStringLiteral("DELETE FROM [Progressivi Numerazione Ravo]"));
    cn->Execute(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [UltimaRegistrazionePN] = 0"));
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

// ---- The invoice of registration i ----

struct Linea {
    const char* tipo;
    const char* riga;
    const char* dareAvere;
    QString conto;
    Currency importo;
    bool cliente;
};

std::vector<Linea> Fattura(int i) {
    const Currency imponibile = Currency::fromRaw(qint64(100 + i % 900) * 10000 + (i % 100) * 100);
    const Currency iva = imponibile * Currency::fromRaw(2200);   // 22%
    const QString ricavo = QStringLiteral("08") + Codice(1 + i % 10, 2) + Codice(1 + (i / 10) % 30, 3);
    return {{"", "001", "D", QStringLiteral("0101001"), imponibile + iva, true},
            {"", "002", "A", ricavo, imponibile, false},
            {"", "003", "A", QStringLiteral("0201001"), iva, false},
            {"I", "001", "A", QStringLiteral("0201001"), iva, false}};
}

QString Cliente(int i) { return Codice(1 + i % kClienti, 6); }

// ---- Through the services ----

void PostingServizi(const db::ConnectionPtr& cn, int quante) {
    clsPrimaNota pn;
    pn.cn = cn;
    bool cancel = false;
    for (int i = 0; i < quante; ++i) {
        cn->BeginTrans();
        const QString numero = vb::Format(pn.GetNumeroNuovaRegistrazionePrimaNota(), QStringLiteral("00000"));
        const Variant data(QDate(2024, 1, 1).addDays(i % 360));
        const auto fattura = Fattura(i);
        for (const Linea& l : fattura) {
            RigaPrimaNota r;
            r.DataRegistrazione = data;
            r.NumeroRegistrazione = Variant(numero);
            r.TipoRigaIvaNormale = Variant(l.tipo);
            r.NumRigaAVideo = Variant(l.riga);
            r.DareAvere = Variant(l.dareAvere);
            r.ContoPrimaNota = Variant(l.conto);
            r.IndClienteFornitore = Variant(l.cliente ? "C" : "");
            r.CodClienteFornitore = Variant(l.cliente ? Cliente(i) : QString());
            r.DataCompetenza = data;
            r.TipoRegistroIva = Variant("1");
            r.NumRegistroIva = Variant("01");
            r.NumeroDiProtocollo = Variant(0);
            r.DataDocumento = data;
            r.SerieDocumento = Variant("");
            r.NumeroDocumento = Variant(i + 1);
            r.CodiceCausale = Variant("FV");
            r.DescrizioneSupplem = Variant(QStringLiteral("Fattura %1").arg(i + 1));
            r.ImportoMovimento = Variant(l.importo);
            if (*l.tipo) {
                r.Imponibile = Variant(fattura[1].importo);
                r.CodiceIva = Variant("22");
                r.IndicatoreCliFor = Variant("C");
                r.CodiceCliFor = Variant(Cliente(i));
                r.TotaleDocumento = Variant(fattura[0].importo);
            }
            r.Stringa10indicatori = Variant("  0       ");
            r.Valuta = Variant("06");
            r.ImportoInValuta = Variant(l.importo);
            r.Cambio = Variant(1.0);
            r.DataCompetenzaIVA = data;
            pn.SalvaRecord(r, Variant("BENCH"), 1, cancel, true);
        }
        pn.AggiornaProgressiviPrimaNota(Variant(numero), data, Variant("1"), Variant("01"), Variant(""), Variant(i + 1), data,
                                        Variant(0), Variant("BENCH"), 1);
        cn->CommitTrans();
    }
}

// ---- Straight through the C APIs ----

using Valore = std::variant<std::monostate, qint64, double, QByteArray>;

class Grezzo {
public:
    virtual ~Grezzo() = default;
    virtual void Esegui(const char* sql) = 0;
    // Runs a statement; returns the rows it changed, and the first value of its first
    // row as text in *primo when asked (empty when none).
    virtual long Comando(const QString& sql, const std::vector<Valore>& v, QByteArray* primo = nullptr,
                         bool* trovato = nullptr) = 0;
};

class GrezzoSqlite : public Grezzo {
public:
    explicit GrezzoSqlite(const QString& file) {
        if (sqlite3_open(file.toUtf8().constData(), &m_db) != SQLITE_OK) Fallisci(QStringLiteral("sqlite open"));
        Esegui("PRAGMA journal_mode=WAL");
        Esegui("PRAGMA synchronous=FULL");
        Esegui("PRAGMA busy_timeout=5000");
        Esegui("PRAGMA cache_size=-32768");
    }
    ~GrezzoSqlite() override {
        for (sqlite3_stmt* s : std::as_const(m_cache)) sqlite3_finalize(s);
        sqlite3_close(m_db);
    }
    void Esegui(const char* sql) override {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fallisci(QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    long Comando(const QString& sql, const std::vector<Valore>& v, QByteArray* primo, bool* trovato) override {
        sqlite3_stmt* st = m_cache.value(sql);
        if (!st) {
            if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
                Fallisci(QString::fromUtf8(sqlite3_errmsg(m_db)));
            m_cache.insert(sql, st);
        }
        for (int i = 0; i < int(v.size()); ++i) {
            const Valore& x = v[size_t(i)];
            if (std::holds_alternative<qint64>(x)) sqlite3_bind_int64(st, i + 1, std::get<qint64>(x));
            else if (std::holds_alternative<double>(x)) sqlite3_bind_double(st, i + 1, std::get<double>(x));
            else if (std::holds_alternative<QByteArray>(x)) {
                const QByteArray& t = std::get<QByteArray>(x);
                sqlite3_bind_text(st, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            } else sqlite3_bind_null(st, i + 1);
        }
        const int rc = sqlite3_step(st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) Fallisci(QString::fromUtf8(sqlite3_errmsg(m_db)));
        if (trovato) *trovato = rc == SQLITE_ROW;
        if (primo) {
            primo->clear();
            if (rc == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
                *primo = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), sqlite3_column_bytes(st, 0));
        }
        sqlite3_reset(st);
        return sqlite3_changes(m_db);
    }

private:
    sqlite3* m_db = nullptr;
    QHash<QString, sqlite3_stmt*> m_cache;
};

class GrezzoPg : public Grezzo {
public:
    explicit GrezzoPg(const QByteArray& conninfo) {
        m_cn = PQconnectdb(conninfo.constData());
        if (PQstatus(m_cn) != CONNECTION_OK) Fallisci(QStringLiteral("pg: cannot connect"));
        Esegui("SET lock_timeout = 5000");
    }
    ~GrezzoPg() override { PQfinish(m_cn); }
    void Esegui(const char* sql) override {
        PGresult* r = PQexec(m_cn, sql);
        Controlla(r);
        PQclear(r);
    }
    long Comando(const QString& sql, const std::vector<Valore>& v, QByteArray* primo, bool* trovato) override {
        QByteArray nome = m_preparate.value(sql);
        if (nome.isEmpty()) {
            nome = "g" + QByteArray::number(m_preparate.size() + 1);
            PGresult* r = PQprepare(m_cn, nome.constData(), db::sqltext::toPostgres(sql).toUtf8().constData(), int(v.size()), nullptr);
            Controlla(r);
            PQclear(r);
            m_preparate.insert(sql, nome);
        }
        std::vector<QByteArray> testi(v.size());
        std::vector<const char*> valori(v.size(), nullptr);
        for (size_t i = 0; i < v.size(); ++i) {
            if (std::holds_alternative<qint64>(v[i])) testi[i] = QByteArray::number(std::get<qint64>(v[i]));
            else if (std::holds_alternative<double>(v[i])) testi[i] = QByteArray::number(std::get<double>(v[i]), 'g', 17);
            else if (std::holds_alternative<QByteArray>(v[i])) testi[i] = std::get<QByteArray>(v[i]);
            else continue;
            valori[i] = testi[i].constData();
        }
        PGresult* r = PQexecPrepared(m_cn, nome.constData(), int(v.size()), valori.data(), nullptr, nullptr, 0);
        Controlla(r);
        if (trovato) *trovato = PQntuples(r) > 0;
        if (primo) *primo = PQntuples(r) > 0 && !PQgetisnull(r, 0, 0) ? QByteArray(PQgetvalue(r, 0, 0)) : QByteArray();
        const long n = atol(PQcmdTuples(r));
        PQclear(r);
        return n;
    }

private:
    void Controlla(PGresult* r) {
        const auto s = PQresultStatus(r);
        if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) Fallisci(QString::fromUtf8(PQerrorMessage(m_cn)));
    }
    PGconn* m_cn = nullptr;
    QHash<QString, QByteArray> m_preparate;
};

// The statements the services send for one registration, in the same order.
void PostingGrezzo(Grezzo& g, bool sqlite, int quante) {
    const QString kInserimento = QStringLiteral(
        "INSERT INTO [Prima Nota] ([NumeroRegistrazione], [DescrizioneSupplem], [Stringa10indicatori], [IndSpesometro], "
        "[NoteRegistrazione], [NumeroDocumentoEsteso], [clientName], [hWnd], [DataRegistrazione], [TipoRigaIvaNormale], "
        "[NumRigaAVideo], [DareAvere], [ContoPrimaNota], [IndClienteFornitore], [CodClienteFornitore], [DataCompetenza], "
        "[TipoRegistroIva], [NumRegistroIva], [NumeroDiProtocollo], [DataDocumento], [SerieDocumento], [NumeroDocumento], "
        "[CodiceCausale], [ImportoMovimento], [Imponibile], [CodiceIva], [ContropIvaIndeduc], [IndicatoreCliFor], "
        "[CodiceCliFor], [TotaleDocumento], [RegIvaCorrMonteAcq], [RigaLibroGiornale], [Valuta], [ImportoInValuta], [Cambio], "
        "[DataDelCambio], [TrasfQuirn], [TrasfRavo], [TrasfSabeln], [TrasfDortel], [KeyDortel], [KeyScadenze], "
        "[DataCompetenzaIVA], [ImponibileValuta], [TotaleDocumentoVal]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString kEsiste = QStringLiteral(
        "SELECT 1 FROM [Piano Dei Conti] WHERE (([Gruppo])=?) AND (([Conto])=?) AND (([Sottoconto])=?) LIMIT 1");
    auto saldo = [](const char* col) {
        return QStringLiteral("UPDATE [Saldi Piano Dei Conti] SET [%1] = round(coalesce([%1], 0) + ?, 4) WHERE "
                              "(([CodiceGruppo])=?) AND (([CodiceConto])=?) AND (([CodiceSottoconto])=?)").arg(QLatin1String(col));
    };
    const QString kSaldoDare = saldo("SaldoDarePeriodo"), kSaldoAvere = saldo("SaldoAverePeriodo");
    auto nuovoSaldo = [](const char* col) {
        return QStringLiteral("INSERT INTO [Saldi Piano Dei Conti] ([CodiceGruppo], [CodiceConto], [CodiceSottoconto], [%1]) "
                              "VALUES (?, ?, ?, ?)").arg(QLatin1String(col));
    };
    const QString kNuovoDare = nuovoSaldo("SaldoDarePeriodo"), kNuovoAvere = nuovoSaldo("SaldoAverePeriodo");
    const QString kCliente = QStringLiteral(
        "UPDATE [Anagrafica Clienti] SET [SaldoDarePeriodo] = round(coalesce([SaldoDarePeriodo], 0) + ?, 4) WHERE [Codice Cliente] = ?");
    const QString kSerie = QStringLiteral(
        "SELECT [NumeroUltimoDoc], [DataUltimoDoc] FROM [Progressivi Numerazione Ravo] WHERE (([TipoRegistro])=?) AND "
        "(([IndOrdiniImpegni])='' OR ([IndOrdiniImpegni]) IS NULL) AND (([NumeroRegistro])=?) AND (([Deposito])=?) AND "
        "(([SerieDocumento])='' OR ([SerieDocumento]) IS NULL)");
    const QString kAvanzaSerie = QStringLiteral(
        "UPDATE [Progressivi Numerazione Ravo] SET [NumeroUltimoDoc] = ?, [DataUltimoDoc] = ? WHERE (([TipoRegistro])=?) AND "
        "(([IndOrdiniImpegni])='' OR ([IndOrdiniImpegni]) IS NULL) AND (([NumeroRegistro])=?) AND (([Deposito])=?) AND "
        "(([SerieDocumento])='' OR ([SerieDocumento]) IS NULL) AND coalesce([NumeroUltimoDoc], 0) <= ?");
    const QString kNuovaSerie = QStringLiteral(
        "INSERT INTO [Progressivi Numerazione Ravo] ([TipoRegistro], [IndOrdiniImpegni], [NumeroRegistro], [Deposito], "
        "[SerieDocumento], [NumeroUltimoDoc], [DataUltimoDoc], [NumeroUltimoDocBollato]) VALUES (?, '', ?, '000', ?, ?, ?, 0)");
    const QString kUltima = QStringLiteral(
        "UPDATE [Progressivi Azienda Ravo] SET [UltimaRegistrazionePN] = ?, [clientName] = ?, [hWnd] = ?");
    const QString kBlocca = QStringLiteral(
        "UPDATE [Progressivi Azienda Ravo] SET [UltimaRegistrazionePN] = [UltimaRegistrazionePN]");
    const QString kMassimo = QStringLiteral("SELECT MAX([NumeroRegistrazione]) FROM [Prima Nota]");
    auto importo = [](Currency c) { return Valore(QByteArray(c.toDecimalText().toLatin1())); };
    auto testo = [](const QString& s) { return Valore(s.toUtf8()); };

    for (int i = 0; i < quante; ++i) {
        g.Esegui(sqlite ? "BEGIN IMMEDIATE" : "BEGIN");
        g.Comando(kBlocca, {});
        QByteArray massimo;
        g.Comando(kMassimo, {}, &massimo);
        const QByteArray numero = Codice(massimo.toInt() + 1, 5).toLatin1();
        const QByteArray data = QDate(2024, 1, 1).addDays(i % 360).toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
        const auto fattura = Fattura(i);
        for (const Linea& l : fattura) {
            const bool iva = *l.tipo;
            g.Comando(kInserimento,
                      {Valore(numero), testo(QStringLiteral("Fattura %1").arg(i + 1)), Valore(QByteArray("  0       ")),
                       Valore(qint64(0)), Valore(QByteArray()), Valore(QByteArray()), Valore(QByteArray("BENCH")),
                       Valore(qint64(1)), Valore(data), Valore(QByteArray(l.tipo)), Valore(QByteArray(l.riga)),
                       Valore(QByteArray(l.dareAvere)), testo(l.conto), Valore(QByteArray(l.cliente ? "C" : "")),
                       testo(l.cliente ? Cliente(i) : QString()), Valore(data), Valore(QByteArray("1")),
                       Valore(QByteArray("01")), Valore(qint64(0)), Valore(data), Valore(QByteArray()),
                       Valore(qint64(i + 1)), Valore(QByteArray("FV")), importo(l.importo),
                       iva ? importo(fattura[1].importo) : Valore(), Valore(QByteArray(iva ? "22" : "")),
                       Valore(QByteArray()), Valore(QByteArray(iva ? "C" : "")), testo(iva ? Cliente(i) : QString()),
                       iva ? importo(fattura[0].importo) : Valore(), Valore(QByteArray()), Valore(), Valore(QByteArray("06")),
                       importo(l.importo), Valore(1.0), Valore(), Valore(QByteArray()), Valore(QByteArray()),
                       Valore(QByteArray()), Valore(QByteArray()), Valore(), Valore(), Valore(data), Valore(), Valore()});
            const Valore gr = testo(l.conto.mid(0, 2)), co = testo(l.conto.mid(2, 2)), so = testo(l.conto.mid(4, 3));
            g.Comando(kEsiste, {gr, co, so});
            const bool dare = *l.dareAvere == 'D';
            if (g.Comando(dare ? kSaldoDare : kSaldoAvere, {importo(l.importo), gr, co, so}) == 0)
                g.Comando(dare ? kNuovoDare : kNuovoAvere, {gr, co, so, importo(l.importo)});
            if (l.cliente) g.Comando(kCliente, {importo(l.importo), testo(Cliente(i))});
        }
        const std::vector<Valore> serie{Valore(QByteArray("1")), Valore(QByteArray("01")), Valore(QByteArray("000"))};
        bool trovata = false;
        g.Comando(kSerie, serie, nullptr, &trovata);
        if (trovata)
            g.Comando(kAvanzaSerie, {Valore(qint64(i + 1)), Valore(data), serie[0], serie[1], serie[2], Valore(qint64(i + 1))});
        else
            g.Comando(kNuovaSerie, {Valore(QByteArray("1")), Valore(QByteArray("01")), Valore(QByteArray()), Valore(qint64(i + 1)), Valore(data)});
        g.Comando(kUltima, {Valore(qint64(massimo.toInt() + 1)), Valore(QByteArray("BENCH")), Valore(qint64(1))});
        g.Esegui("COMMIT");
    }
}

void Riporta(const char* kind, const char* workload, int quante, double servizi, double grezzo, long righe) {
    std::printf("%-10s %-8s %7d registrations %8ld lines  services %8.2f s (%8.0f lines/s)  raw %8.2f s (%8.0f lines/s)  ratio %.2f\n",
                kind, workload, quante, righe, servizi, righe / servizi, grezzo, righe / grezzo, servizi / grezzo);
    std::fflush(stdout);
}

void MisuraPosting(const char* kind, const db::ConnectionPtr& cn, const std::function<std::unique_ptr<Grezzo>()>& grezzo,
             bool sqlite, int quante) {
    SvuotaPrimaNota(cn);
    const double servizi = Secondi([&] { PostingServizi(cn, quante); });
    const long righe = long(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Prima Nota]")).toDouble());
    if (righe != 4L * quante) Fallisci(QStringLiteral("the services stored %1 lines").arg(righe));
    SvuotaPrimaNota(cn);
    double raw = 0;
    {
        auto g = grezzo();
        raw = Secondi([&] { PostingGrezzo(*g, sqlite, quante); });
    }
    const long righeGrezze = long(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Prima Nota]")).toDouble());
    if (righeGrezze != righe) Fallisci(QStringLiteral("the raw side stored %1 lines").arg(righeGrezze));
    Riporta(kind, "posting", quante, servizi, raw, righe);
}

QString CartellaBench() {
    QString dir = qEnvironmentVariable("RAVO_BENCH_DIR");
    if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + QStringLiteral("/ravo-bench");
    QDir().mkpath(dir);
    return dir;
}

void EseguiSqlite(int quante) {
    const QString file = CartellaBench() + QStringLiteral("/bench.mdb");
    db::ConnectionPtr cn;
    if (QFile::exists(file)) {
        cn = db::Connection::OpenFile(file);
        if (!AziendaPronta(cn)) {
            cn->Close();
            cn.reset();
            QFile::remove(file);
        }
    }
    if (!cn) {
        std::printf("SQLite: building the synthetic company in %s\n", file.toUtf8().constData());
        cn = db::Connection::CreateFile(file);
        CreaAzienda(cn);
    }
    modRavoServer::cnGlobale = cn;
    MisuraPosting("SQLite", cn, [&] { return std::make_unique<GrezzoSqlite>(file); }, true, quante);
    modRavoServer::cnGlobale.reset();
}

void EseguiPostgres(int quante) {
    db::ServerParams p;
    if (!test::testServerParams(&p)) {
        std::printf("PostgreSQL: RAVO_TEST_PG not set, skipped\n");
        return;
    }
    const QString nome = QStringLiteral("ravo_bench");
    {
        auto admin = db::Connection::OpenServer(p);
        if (admin->Scalar(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"), {Variant(nome)}).isNull())
            admin->Execute(QStringLiteral("CREATE DATABASE ravo_bench TEMPLATE template0 ENCODING 'UTF8'"));
    }
    p.database = nome;
    db::ConnectionPtr cn = db::Connection::OpenServer(p);
    if (!AziendaPronta(cn)) {
        std::printf("PostgreSQL: building the synthetic company in database %s\n", nome.toUtf8().constData());
        cn->Execute(QStringLiteral("DROP SCHEMA public CASCADE; CREATE SCHEMA public"));
        cn->InvalidateCatalog();
        CreaAzienda(cn);
    }
    modRavoServer::cnGlobale = cn;
    const QByteArray conninfo = QStringLiteral("host=%1 port=%2 user=%3 password=%4 dbname=%5")
                                    .arg(p.host).arg(p.port).arg(p.user, p.password, nome).toUtf8();
    MisuraPosting("PostgreSQL", cn, [&] { return std::make_unique<GrezzoPg>(conninfo); }, false, quante);
    modRavoServer::cnGlobale.reset();
}

} // namespace

int ravo::bench::Posting(const QStringList& argomenti) {
    QString kind;
    int quante = 99999;
    for (int i = 0; i < argomenti.size(); ++i) {
        const QString a = argomenti[i].toLower();
        if (a == QLatin1String("--count") && i + 1 < argomenti.size()) quante = argomenti[++i].toInt();
        else if (a == QLatin1String("sqlite") || a == QLatin1String("postgresql")) kind = a;
        else {
            std::fprintf(stderr, "usage: ravo-bench posting [sqlite|postgresql] [--count N]\n");
            return 2;
        }
    }
    quante = std::clamp(quante, 1, 99999);
    try {
        if (kind.isEmpty() || kind == QLatin1String("sqlite")) EseguiSqlite(quante);
        if (kind.isEmpty() || kind == QLatin1String("postgresql")) EseguiPostgres(quante);
    } catch (const RuntimeError& e) {
        std::fprintf(stderr, "error %ld: %s\n", e.Number(), e.Description().toUtf8().constData());
        return 1;
    }
    return 0;
}
