// The embedded file kind over the SQLite C API: set-up of each connection, the
// exact sum() and total(), the date helpers, cached statements, typed reading and
// the mapping of engine failures to the callers' numbers.
#include "db/sqlite/AperturaArchivio.h"
#include "db/sqlite/ArchiviAperti.h"
#include "db/sqlite/AttesaBlocco.h"
#include "db/sqlite/AttesaTesto.h"
#include "db/Catalog.h"
#include "db/sqlite/CausaSqlite.h"
#include "db/sqlite/ChiusuraArchivio.h"
#include "db/Connection_Interno.h"
#include "db/sqlite/ControlloArchivio.h"
#include "db/sqlite/CrescitaLog.h"
#include "db/sqlite/ElencoAmmesso.h"
#include "db/sqlite/FunzioniSql.h"
#include "db/sqlite/FilePassword.h"
#include "db/IstruzioniUtente.h"
#include "db/sqlite/PortaArchivi.h"
#include "db/ReadOnlyScope.h"
#include "db/sqlite/RecuperoPagine.h"
#include "db/sqlite/RegistroLog.h"
#include "db/sqlite/FileCompagni.h"
#include "db/sqlite/NomeArchivio.h"
#include "db/ResultSet.h"
#include "db/SqlText.h"
#include "db/sqlite/SqliteFile.h"
#include "db/TestiRisultato.h"
#include "db/DopoIlCommit.h"
#include "db/TransactionId.h"
#include "db/Values.h"
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QHash>
#include <QSet>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ravo::db {

using namespace values;

namespace {

// ---- errors ----------------------------------------------------------------

// Where a full disk may be: the database's folder, and the folder of the engine's
// temporary files (sorts, large statements), as the engine picks it.
QString cartelleDiscoPieno(sqlite3* db) {
    QStringList cartelle;
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    if (file && *file)
        cartelle << QStringLiteral("cartella dell'archivio ") + QFileInfo(QString::fromUtf8(file)).absolutePath();
    QString temporanei;
    for (const QString& c : {qEnvironmentVariable("SQLITE_TMPDIR"), qEnvironmentVariable("TMPDIR"),
                             QStringLiteral("/var/tmp"), QStringLiteral("/usr/tmp"), QStringLiteral("/tmp")})
        if (!c.isEmpty() && ::access(QFile::encodeName(c).constData(), W_OK | X_OK) == 0) {
            temporanei = c;
            break;
        }
    if (!temporanei.isEmpty()) cartelle << QStringLiteral("cartella dei file temporanei ") + temporanei;
    return cartelle.join(QStringLiteral(", "));
}

// What a full disk's message says after its sentence: the folders, and the engine's
// text only where it is more than the engine's own words for the code (which say in
// English what the sentence says).
QString dettaglioDiscoPieno(sqlite3* db, const QString& motore, int ext) {
    const bool paroleDelMotore = motore == QString::fromUtf8(sqlite3_errstr(ext)) ||
                                 motore == QString::fromUtf8(sqlite3_errstr(ext & 0xff));
    QStringList parti;
    if (!motore.isEmpty() && !paroleDelMotore) parti << motore;
    if (const QString cartelle = cartelleDiscoPieno(db); !cartelle.isEmpty()) parti << cartelle;
    // A file past the size the system lets a file of this program have (`ulimit -f`, or
    // the file system's own largest file): the room to make is under that limit.
    if (crescitalog::OltreIlLimite() || (db && sqlite3_system_errno(db) == EFBIG)) {
        rlimit limite {};
        if (::getrlimit(RLIMIT_FSIZE, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY)
            parti << QStringLiteral("un file non può superare %1 byte, il limite della dimensione dei file dato al "
                                    "programma")
                         .arg(qulonglong(limite.rlim_cur));
        else
            parti << QStringLiteral("il file ha raggiunto la dimensione più grande che il disco consente per un file");
    }
    return parti.isEmpty() ? motore : parti.join(QStringLiteral("; "));
}

[[noreturn]] void raiseSqlite(sqlite3* db, int rc, const QString& context = {}) {
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const int primary = ext & 0xff;
    QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (!context.isEmpty()) msg = context + QStringLiteral(": ") + msg;
    const QString state = QString::number(ext);
    switch (primary) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        raise(dberr::FileLocked,
              QStringLiteral("The database is locked by another user or program; try again later (%1).").arg(msg), state);
    case SQLITE_NOTADB:
        raise(NotADatabase, QStringLiteral("Unrecognized database format (%1).").arg(msg), state, CausaErrore::Danneggiato);
    case SQLITE_CONSTRAINT:
        if (ext == SQLITE_CONSTRAINT_PRIMARYKEY || ext == SQLITE_CONSTRAINT_UNIQUE)
            raise(dberr::DuplicateKey, msg, state);
        raise(dberr::Generic, msg, state);
    default: {
        const CausaErrore causa = CausaSqlite(db, ext);
        if (causa == CausaErrore::DiscoPieno) msg = dettaglioDiscoPieno(db, msg, ext);
        raise(dberr::Generic, msg, state, causa);
    }
    }
}

} // namespace

CausaErrore CausaSqlite(sqlite3* db, int extendedCode) {
    const int os = db ? sqlite3_system_errno(db) : 0;
    switch (extendedCode & 0xff) {
    case SQLITE_FULL: return CausaErrore::DiscoPieno;
    case SQLITE_READONLY:
        // The plain code with a file opened for writing is the connection's query-only mode.
        if (extendedCode != SQLITE_READONLY || !db || sqlite3_db_readonly(db, "main") == 1) return CausaErrore::SolaLettura;
        return CausaErrore::Nessuna;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return CausaErrore::Danneggiato;
    case SQLITE_CANTOPEN: return CausaErrore::NonApribile;
    case SQLITE_IOERR:
        // A full disk met while syncing or growing the shared memory is an I/O error, and so
        // is a write past the file-size limit.
        if (os == ENOSPC || os == EDQUOT || os == EFBIG) return CausaErrore::DiscoPieno;
        if (os == EROFS || os == EACCES || os == EPERM) return CausaErrore::SolaLettura;
        return CausaErrore::Nessuna;
    default: return CausaErrore::Nessuna;
    }
}

namespace {

// ---- the connection ----------------------------------------------------------

class SqliteConnection final : public ConnessioneMotore {
public:
    SqliteConnection(sqlite3* db, QString path)
        : m_db(db), m_path(std::move(path)),
          m_catalog([this](const QString& name, unsigned) { return loadTable(name); }, [this] { return listTables(); }),
          m_aperto(archiviaperti::Registra(m_path)) {}
    ~SqliteConnection() override {
        closeDb();
        ForgetTransactions(*this);
        DimenticaLivelli(*this);
    }

    Kind kind() const override { return Kind::SQLite; }

    long Execute(const QString& sql, const std::vector<Variant>& params) override {
        requireOpen();
        // Under the guard the text is the user's: the engine's authorizer judges it.
        if (!m_guardia && sql.startsWith(QLatin1String("PRAGMA wal_checkpoint"), Qt::CaseInsensitive)) {
            // A checkpoint changes the file under its log: noted around it, and not run
            // without its note.
            long n = 0;
            std::exception_ptr errore;
            const bool eseguito = m_registro.Checkpoint(m_db, [&] {
                try {
                    n = executeText(sql, params);
                } catch (...) {
                    errore = std::current_exception();
                    return false;
                }
                // Whether every frame of the log is now in the file, as the engine tells it.
                int log = -1, fatti = -1;
                return sqlite3_wal_checkpoint_v2(m_db, "main", SQLITE_CHECKPOINT_PASSIVE, &log, &fatti) == SQLITE_OK &&
                       log >= 0 && log == fatti;
            });
            if (errore) std::rethrow_exception(errore);
            if (!eseguito)
                raise(dberr::Generic, QStringLiteral("Impossibile annotare il registro delle modifiche accanto "
                                                     "all'archivio %1 (file %2): il registro non è stato riportato "
                                                     "nell'archivio.")
                                          .arg(m_path, registrolog::FileRegistro(m_path)));
            return n;
        }
        const long n = m_guardia ? testoUtente(sql, params) : executeText(sql, params);
        if (sqlite3_get_autocommit(m_db)) {
            const Propria propria(this);
            m_registro.DopoLaTransazione();
        }
        return n;
    }

    // A user's text: a wait past a few seconds is told and may be cancelled.
    long testoUtente(const QString& sql, const std::vector<Variant>& params) {
        m_attesa.Inizia();
        try {
            const long n = executeText(sql, params);
            m_attesa.Fine();
            return n;
        } catch (...) {
            m_attesa.Fine();
            if (m_attesa.Annullata())
                raise(dberr::Generic, QStringLiteral("I comandi sono stati interrotti su richiesta: nulla è stato eseguito."));
            throw;
        }
    }

    long executeText(const QString& sql, const std::vector<Variant>& params) {
        requireLive();
        // The same text as the last time (a recordset writing row after row): no hash, no
        // look at its first word.
        const bool again = !m_guardia && m_lastStmt && sql.constData() == m_lastText.constData() &&
                           sql.size() == m_lastText.size();
        if (!again && sqltext::isSchemaChange(sql)) {
            spoolStreams();
            // Column types of cached statements may change with the schema.
            m_catalog.clear();
            clearCache();
            if (m_level > 0) m_schemaChangedInTrans = true;
        } else if (sqlite3_stmt* st = again ? m_lastStmt : m_guardia ? nullptr : m_cache.value(sql)) {
            m_lastStmt = st;
            m_lastText = sql;   // keeps the text's buffer, so no other text can have its address
            StmtGuard guard(this, st, false);
            yieldTo(st);
            if (bind(st, params, 0) != params.size())
                raise(dberr::Generic, QStringLiteral("The statement takes fewer values than the %1 given.").arg(params.size()));
            return step(st);
        }
        const QByteArray text = sql.toUtf8();
        const char* p = text.constData();
        const char* end = p + text.size();
        size_t nextParam = 0;
        long changes = 0;
        bool several = false;
        try {
            while (p < end && !onlySpace(p, end)) {
                const char* tail = end;
                bool own = true;
                sqlite3_stmt* st = prepareNext(sql, text, p, &tail, &own);
                p = tail ? tail : end;
                if (!st) continue;   // a comment or a lone ";"
                StmtGuard guard(this, st, own);
                yieldTo(st);
                if (!several && p < end && !onlySpace(p, end)) {
                    // Several statements in one text run all or none, as on the server kind.
                    if (m_level == 0) spoolStreams();
                    simple("SAVEPOINT rv_text");
                    several = true;
                }
                nextParam = bind(st, params, nextParam);
                changes = step(st);
            }
            if (nextParam != params.size())
                raise(dberr::Generic, QStringLiteral("The statement takes %1 values, %2 were given.").arg(nextParam).arg(params.size()));
        } catch (...) {
            if (several && !sqlite3_get_autocommit(m_db)) {
                const Propria propria(this);
                sqlite3_exec(m_db, "ROLLBACK TO SAVEPOINT rv_text; RELEASE SAVEPOINT rv_text", nullptr, nullptr, nullptr);
            }
            throw;
        }
        if (several) simple("RELEASE SAVEPOINT rv_text");
        return changes;
    }

    void Query(const QString& sql, const std::vector<Variant>& params, ResultSet& out,
               const std::vector<LogicalType>* types = nullptr) override {
        requireOpen();
        requireLive();
        StmtGuard guard(this);
        int rc = start(sql, params, out, types, guard);
        RowReader reader(out.columns.size());
        rc = reader.read(guard.st, rc, out, std::numeric_limits<size_t>::max());
        if (rc != SQLITE_DONE) failed(rc);
    }

    std::unique_ptr<RowStream> Stream(const QString& sql, const std::vector<Variant>& params, ResultSet& out) override {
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

    void BeginTrans() override {
        requireOpen();
        requireLive();
        m_commitFallito = false;
        // A read still open would hold an older snapshot that the first write cannot upgrade.
        if (m_level == 0) spoolStreams();
        if (m_level == 0) {
            simple("BEGIN IMMEDIATE");
            // The write lock is on the file this connection opened: when another
            // workstation replaced it meanwhile (alignment, compaction, restore), what
            // is written here would go into a file nobody opens any more.
            if (fileMoved()) {
                const Propria propria(this);
                sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
                raiseMoved();
            }
            BeganTransaction(*this);
        } else {
            simple(QByteArray("SAVEPOINT rv_") + QByteArray::number(m_level + 1));
        }
        ++m_level;
        LivelloIniziato(*this, m_level);
    }
    void CommitTrans() override {
        requireOpen();
        if (m_level == 0) raise(3034, QStringLiteral("You tried to commit or rollback a transaction without first beginning a transaction."));
        if (m_finita) {
            // Never reported as done: the engine rolled it back.
            if (m_level == 1) {
                m_level = 0;
                m_finita = false;
                m_commitFallito = true;
            }
            raiseFinita();
        }
        if (m_level == 1) {
            try {
                simple("COMMIT");
            } catch (...) {
                // A commit that fails must not leave the transaction open; ended, it
                // leaves the connection usable once the cause is gone (the engine's own
                // rollback of it is over with this transaction).
                if (!sqlite3_get_autocommit(m_db)) {
                    const Propria propria(this);
                    sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
                }
                m_level = 0;
                m_finita = false;
                m_commitFallito = true;
                resetAll();
                schemaRolledBack();
                throw;
            }
            const Propria propria(this);
            m_registro.DopoLaTransazione();
        } else {
            simple(QByteArray("RELEASE SAVEPOINT rv_") + QByteArray::number(m_level));
        }
        --m_level;
        if (m_level == 0) m_schemaChangedInTrans = false;
        LivelloConfermato(*this, m_level + 1);
    }
    void RollbackTrans() override {
        requireOpen();
        if (m_level == 0) {
            // The handler's rollback after a commit that failed (and rolled back) ends
            // quietly: the commit's error is the one it shows.
            if (m_commitFallito) {
                m_commitFallito = false;
                return;
            }
            raise(3034, QStringLiteral("You tried to commit or rollback a transaction without first beginning a transaction."));
        }
        LivelloAnnullato(*this, m_level);
        spoolStreams();   // their rows as read before the rollback
        if (m_finita) {
            // The engine ended the transaction itself: the rollback ends quietly, and the
            // first error stays the one shown.
            if (--m_level == 0) {
                m_finita = false;
                resetAll();
            }
            return;
        }
        if (m_level == 1) {
            resetAll();
            if (!sqlite3_get_autocommit(m_db)) simple("ROLLBACK");
        } else if (!sqlite3_get_autocommit(m_db)) {   // else ended by the engine: nothing to undo
            const QByteArray name = QByteArray("rv_") + QByteArray::number(m_level);
            simple("ROLLBACK TO SAVEPOINT " + name);
            simple("RELEASE SAVEPOINT " + name);
        }
        --m_level;
        schemaRolledBack();
    }
    int TransactionLevel() const override { return m_level; }

    void Close() override {
        if (m_db) spoolStreams();
        closeDb();
    }
    // A file refused at its opening or by its check: closed leaving the file and its
    // log as they are (the engine's close would write the log into the file).
    // A log without frames has nothing to write: the close goes as any other, and
    // removes what the opening made beside the file.
    void ChiudiSenzaRiportare() {
        m_senzaRiporto = m_db && registrolog::LogConFrame(m_path);
        closeDb();
    }
    bool IsOpen() const override { return m_db != nullptr; }
    QString Translate(const QString& sql) const override { return sql; }
    const Catalog& catalog() override { return m_catalog; }
    void InvalidateCatalog() override {
        m_catalog.clear();
        m_described.clear();
    }
    void SetBusyTimeout(int ms) override {
        if (m_db) attesablocco::Imposta(m_db, ms);
    }
    void SetReadOnly(bool on) {
        requireOpen();
        simple(on ? "PRAGMA query_only = 1" : "PRAGMA query_only = 0");
    }
    void SetStatementTimeLimit(int ms) {
        requireOpen();
        if (ms <= 0) {
            sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
            return;
        }
        m_deadline.setRemainingTime(ms);
        sqlite3_progress_handler(m_db, kProgressSteps, pastDeadline, this);
    }

    bool Guardia(bool on) {
        m_rifiuto.clear();
        return std::exchange(m_guardia, on);
    }

    // Connection set-up shared by OpenFile and CreateFile: first what only reads the file.
    void setUpFirst() {
        sqlite3_extended_result_codes(m_db, 1);
        // The two-argument tokenizer takes the address of its functions from a statement:
        // off on every connection. The defensive mode keeps ordinary statements from
        // writing the schema or the pages directly; a recovery writes the schema itself.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_DEFENSIVE, m_recupero ? 0 : 1, nullptr);
        // A file cut short opens too, its missing pages read as damaged ones.
        if (m_recupero) sqlite3_db_config(m_db, SQLITE_DBCONFIG_WRITABLE_SCHEMA, 1, nullptr);
        attesablocco::Imposta(m_db, DefaultBusyTimeoutMs);
        // Reading the schema is the first touch of the file: a file that is no database fails here.
        try {
            simple("SELECT count(*) FROM sqlite_master");
        } catch (const DbError& e) {
            // On a network file system the file is one workstation's at a time.
            if (e.Number() == dberr::FileLocked && nomearchivio::SuFileSystemDiRete(m_path))
                raise(dberr::FileLocked, nomearchivio::FraseAltraPostazioneInRete(m_path));
            throw;
        }
    }
    // Then, once the password is known to be right, what may write.
    void setUp() {
        // Set once: setting an authorizer expires every prepared statement.
        sqlite3_set_authorizer(m_db, authorize, this);
        RegistraFunzioniSql(m_db);
        // A file the engine cannot write is left as it is: the opening of a company
        // names what stops the writing.
        const bool wal = m_senzaLog || isWal();
        // Switching to WAL writes the header: a damaged file must fail before that,
        // left as it was (a header the engine does not know makes it read-only too).
        // A file opened for its recovery is damaged already and is read as it is: one
        // of the other journal mode keeps it (its bytes as they were are kept by the
        // recovery), with no log, record or note made beside it.
        if (!wal && !m_recupero) checkBeforeWal();
        if (!m_senzaLog && sqlite3_db_readonly(m_db, "main") != 1 && (wal || !m_recupero)) {
            if (!wal) simple("PRAGMA journal_mode=WAL");
            m_registro.Aperta(m_path);
            m_chiusura.Aperta(m_path, m_prima ? &*m_prima : nullptr);
            // Replaces the engine's automatic checkpoint, which the record must see.
            sqlite3_wal_hook(m_db, walHook, this);
            sqlite3_commit_hook(m_db, commitHook, this);
            sqlite3_rollback_hook(m_db, rollbackHook, this);
            dareId();
        }
        simple("PRAGMA synchronous=FULL");
        // A deleted row is overwritten, on its page and on a page left free: a recovery never brings it back.
        simple("PRAGMA secure_delete=ON");
        simple("PRAGMA foreign_keys=OFF");
        simple("PRAGMA case_sensitive_like=OFF");
        simple("PRAGMA cache_size=-32768");   // 32 MB: a year of journal lines is read again and again
        // The work tables of the prints (a year of lines) and the sorts of the listings
        // stay in memory instead of a temporary file that waits on the disk.
        simple("PRAGMA temp_store=MEMORY");
    }

    sqlite3* handle() const { return m_db; }
    // A file opened as it is on disk, without its log (a copy): read only, nothing set that writes.
    void SenzaLog() { m_senzaLog = true; }
    bool SenzaLogAttivo() const { return m_senzaLog; }
    const QString& Percorso() const { return m_path; }
    // A file opened for its recovery page by page (see RecuperoPagine.h).
    void PerRecupero() { m_recupero = true; }
    // Opened by the opening's pass, which read the file before: the note's session tells
    // why the whole file must be checked.
    void LettoPrima(const chiusura::PrimaDiAprire& prima) { m_prima = prima; }
    const QString& MotivoControllo() const { return m_chiusura.Motivo(); }
    void ControlloPassato() { m_chiusura.ControlloPassato(); }
    void SegnaDanno() { m_chiusura.Danno(); }

private:
    static constexpr int kShortText = 24;
    static constexpr size_t kSeenSlots = 512;
    static constexpr size_t kMaxSeenSlots = 16384;
    static constexpr size_t kSeenProbes = 4;
    static_assert(kShortText == 24, "the short-text table compares three words");

    bool isWal() {
        ResultSet rs;
        Query(QStringLiteral("PRAGMA journal_mode"), {}, rs);
        return rs.rows == 1 && rs.at(0, 0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
    }

    // The header as the engine writes it and the engine's quick check of every page.
    void checkBeforeWal() {
        const auto damaged = [this](const QString& why) {
            raise(NotADatabase, DescrizioneDanno(m_path, {why}) + QLatin1Char('.'));
        };
        // Through the engine's own descriptor: another connection of this process may
        // hold a lock on the file, which closing a descriptor of our own would drop.
        const qint64 size = SqliteFileSize(*this);
        const QByteArray h = SqliteFileBytes(*this, 0, 100);
        if (h.isEmpty() && size == 0) return;   // a new file: nothing written yet
        if (const QString d = DifettoTestata(h, size); !d.isEmpty()) damaged(d);
        ResultSet rs;
        try {
            Query(QStringLiteral("PRAGMA quick_check"), {}, rs);
        } catch (const DbError& e) {
            damaged(e.Description());
        }
        if (rs.rows != 1 || rs.at(0, 0).toString() != QLatin1String("ok"))
            damaged(rs.rows ? rs.at(0, 0).toString() : QStringLiteral("il controllo delle pagine non ha dato esito"));
    }

    struct StmtGuard {
        SqliteConnection* cn = nullptr;
        sqlite3_stmt* st = nullptr;
        bool finalize = false;
        explicit StmtGuard(SqliteConnection* c) : cn(c) {}
        StmtGuard(SqliteConnection* c, sqlite3_stmt* s, bool f) : cn(c), st(s), finalize(f) {}
        StmtGuard(const StmtGuard&) = delete;
        StmtGuard& operator=(const StmtGuard&) = delete;
        ~StmtGuard() {
            if (!st) return;
            if (finalize) {
                cn->forget(st);
                sqlite3_finalize(st);
            } else {
                sqlite3_reset(st);
                sqlite3_clear_bindings(st);
            }
        }
    };

    // Prepares (or takes from the cache), binds, takes the first step and describes the
    // columns into out; the statement is left in guard, the first step's result returned.
    int start(const QString& sql, const std::vector<Variant>& params, ResultSet& out, const std::vector<LogicalType>* types,
              StmtGuard& guard) {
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
            raise(dberr::Generic, QStringLiteral("The statement takes %1 values, %2 were given.").arg(used).arg(params.size()));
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
                if (const char* decl = sqlite3_column_decltype(st, i)) c.type = Catalog::parseDeclaredType(QString::fromUtf8(decl), &c.size);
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

    // Turns the rows of a statement into cells of the columns' types.
    class RowReader {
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
            quint64 text[kShortText / 8] = {};   // the bytes, zero-padded
            int size = -1;
            Variant value;
        };
        struct SeenTable {
            std::vector<Seen> slots;
            size_t lookups = 0, misses = 0;   // since the table was made
            bool primoVisto = false;           // the column's first text went by without a table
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
            if (++table.misses > 2 * table.slots.size() && 16 * table.misses > table.lookups && table.slots.size() < kMaxSeenSlots) {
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
            const auto load8 = [](const char* q) { quint64 x; std::memcpy(&x, q, 8); return x; };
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

    // The rest of a forward-only read, a batch at a time.
    class SqliteStream final : public RowStream {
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

    void streamEnded(SqliteStream* stream, sqlite3_stmt* st, const QString& sql) {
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

    // Before st runs: the streams whose tables it writes read their remaining rows first
    // (a row changed under a scan could be read twice or missed). Outside a transaction
    // all of them: a write cannot start from the older snapshot an open read holds once
    // another connection has written (SQLITE_BUSY_SNAPSHOT).
    void yieldTo(sqlite3_stmt* st) {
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
                    if (read->reads.contains(t)) { clash = true; break; }
            }
            if (clash) stream->spool();
        }
    }
    void spoolStreams() {
        while (!m_streams.empty()) m_streams.back()->spool();
    }

    // What a statement reads and writes, as the engine reports it while preparing it
    // (views and triggers included).
    struct Access {
        QSet<QString> reads, writes;
    };
    // Asked every kProgressSteps virtual-machine steps: non-zero interrupts the statement.
    static int pastDeadline(void* self) {
        auto* cn = static_cast<SqliteConnection*>(self);
        if (cn->m_deadline.hasExpired()) return 1;
        return cn->m_guardia && cn->m_propria == 0 && cn->m_attesa.Interrompere() ? 1 : 0;
    }

    static int authorize(void* self, int action, const char* a1, const char* a2, const char* a3, const char*) {
        auto* cn = static_cast<SqliteConnection*>(self);
        if (cn->m_guardia && cn->m_propria == 0) {
            if (const QString rifiuto = elencoammesso::Giudica(action, a1, a2, a3); !rifiuto.isEmpty()) {
                cn->m_rifiuto = rifiuto;
                return SQLITE_DENY;
            }
        }
        Access* into = cn->m_collect;
        if (!into || !a1) return SQLITE_OK;
        const QString table = QString::fromUtf8(a1).toCaseFolded();
        switch (action) {
        case SQLITE_READ: into->reads.insert(table); break;
        case SQLITE_INSERT:
        case SQLITE_UPDATE:
        case SQLITE_DELETE: into->writes.insert(table); break;
        default: break;
        }
        return SQLITE_OK;
    }
    // The program's own statements (its savepoints, the log's record in the engine's
    // hooks) run while the guard is on: not judged.
    struct Propria {
        SqliteConnection* cn;
        explicit Propria(SqliteConnection* c) : cn(c) { ++cn->m_propria; }
        ~Propria() { --cn->m_propria; }
        Propria(const Propria&) = delete;
        Propria& operator=(const Propria&) = delete;
    };
    void forgetLast() {
        m_lastStmt = nullptr;
        m_lastText.clear();
    }
    void forget(sqlite3_stmt* st) {
        m_access.remove(st);
        m_described.remove(st);
    }

    static bool onlySpace(const char* p, const char* end) {
        for (; p < end; ++p)
            if (!std::isspace(static_cast<unsigned char>(*p)) && *p != ';') return false;
        return true;
    }

    void requireOpen() const {
        if (!m_db) raise(3704, QStringLiteral("Operation is not allowed when the object is closed."));
    }

    [[noreturn]] void failed(int rc) {
        if (!m_rifiuto.isEmpty()) {
            // Refused by the guard while prepared or run: nothing of it acted.
            const QString rifiuto = std::exchange(m_rifiuto, QString());
            raise(dberr::IstruzioneNonAmmessa, rifiuto);
        }
        // A damaged page met: the next opening reads the whole file again.
        if (CausaSqlite(m_db, sqlite3_extended_errcode(m_db)) == CausaErrore::Danneggiato) m_chiusura.Danno();
        // The engine may have rolled the whole transaction back (a full disk, a lock on
        // commit). The caller's levels stay until its rollbacks, which end quietly;
        // meanwhile nothing runs, since it would run outside any transaction.
        if (m_level > 0 && sqlite3_get_autocommit(m_db) && !m_finita) {
            m_finita = true;
            m_causaFine = CausaSqlite(m_db, sqlite3_extended_errcode(m_db));
            schemaRolledBack();
        }
        raiseSqlite(m_db, rc);
    }
    void requireLive() {
        if (m_finita) raiseFinita();
    }
    [[noreturn]] void raiseFinita() {
        // The cause's sentence says it: nothing was saved, the operation is to be repeated.
        if (m_causaFine == CausaErrore::DiscoPieno)
            raise(dberr::Generic, dettaglioDiscoPieno(m_db, QString(), SQLITE_FULL), {}, m_causaFine);
        raise(dberr::Generic, QStringLiteral("The transaction was rolled back by the engine after an error."), {},
              m_causaFine);
    }

    void simple(const QByteArray& sql) {
        const Propria propria(this);
        char* err = nullptr;
        const int rc = sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, &err);
        sqlite3_free(err);
        if (rc != SQLITE_OK) failed(rc);
    }

    // Runs a bound statement to its end; the rows it changed.
    // True when the file this connection has open is no longer the one at its path.
    bool fileMoved() {
        int moved = 0;
        return sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
    }
    [[noreturn]] void raiseMoved() {
        raise(dberr::FileLocked, QStringLiteral("L'archivio %1 è stato sostituito da un'altra postazione (allineamento, "
                                                "compattazione o ripristino): chiudere e riaprire l'azienda.")
                                     .arg(QFileInfo(m_path).fileName()));
    }

    long step(sqlite3_stmt* st) {
        // A write outside a transaction: refused on a replaced file, as a transaction is.
        if (m_level == 0 && !sqlite3_stmt_readonly(st) && fileMoved()) raiseMoved();
        const sqlite3_int64 before = sqlite3_total_changes64(m_db);
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
        if (rc != SQLITE_DONE) failed(rc);
        // A statement that changed no row (DDL, a SELECT) reports 0, not the count of an earlier one.
        return sqlite3_total_changes64(m_db) == before ? 0 : long(sqlite3_changes64(m_db));
    }

    // Prepares the first statement at p (in text, the UTF-8 of sql). When p starts the
    // text and the text is that one statement, it goes to the cache and *own is false.
    sqlite3_stmt* prepareNext(const QString& sql, const QByteArray& text, const char* p, const char** tail, bool* own) {
        const char* end = text.constData() + text.size();
        // A statement prepared under the guard is judged there: none is taken from or kept in the cache.
        const bool whole = p == text.constData() && !m_guardia;
        if (whole) {
            if (sqlite3_stmt* st = m_cache.value(sql)) {
                *tail = end;
                *own = false;
                return st;
            }
        }
        sqlite3_stmt* st = nullptr;
        Access access;
        m_collect = &access;
        m_rifiuto.clear();
        const int rc = sqlite3_prepare_v3(m_db, p, int(end - p), whole ? SQLITE_PREPARE_PERSISTENT : 0, &st, tail);
        m_collect = nullptr;
        if (rc != SQLITE_OK) failed(rc);
        if (st) m_access.insert(st, std::move(access));
        *own = true;
        if (st && whole && (!*tail || onlySpace(*tail, end))) {
            if (m_cache.size() >= 256) clearCache();
            m_cache.insert(sql, st);
            *own = false;
        }
        return st;
    }

    // After a rollback: what the catalogue and the cached statements learnt of tables
    // created, changed or dropped inside the transaction is no longer true.
    void schemaRolledBack() {
        if (!m_schemaChangedInTrans) return;
        m_catalog.clear();
        clearCache();
        if (m_level == 0) m_schemaChangedInTrans = false;
    }

    static bool sameColumns(const std::vector<ResultColumn>& a, const std::vector<ResultColumn>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].name != b[i].name || a[i].type != b[i].type || a[i].size != b[i].size || a[i].originTable != b[i].originTable
                || a[i].originColumn != b[i].originColumn)
                return false;
        return true;
    }

    void clearCache() {
        forgetLast();
        for (sqlite3_stmt* st : std::as_const(m_cache)) {
            forget(st);
            sqlite3_finalize(st);
        }
        m_cache.clear();
    }
    void resetAll() {
        for (sqlite3_stmt* st : std::as_const(m_cache)) sqlite3_reset(st);
    }

    size_t bind(sqlite3_stmt* st, const std::vector<Variant>& params, size_t from) {
        const int n = sqlite3_bind_parameter_count(st);
        for (int i = 1; i <= n; ++i) {
            if (from >= params.size())
                raise(dberr::Generic, QStringLiteral("The statement takes more values than the %1 given.").arg(params.size()));
            const Variant& v = params[from++];
            int rc = SQLITE_OK;
            switch (v.type()) {
            case Variant::Type::Empty:
            case Variant::Type::Null: rc = sqlite3_bind_null(st, i); break;
            case Variant::Type::Boolean: rc = sqlite3_bind_int(st, i, *v.get<bool>() ? 1 : 0); break;
            case Variant::Type::Integer: rc = sqlite3_bind_int(st, i, *v.get<qint16>()); break;
            case Variant::Type::Long: rc = sqlite3_bind_int(st, i, *v.get<qint32>()); break;
            case Variant::Type::Single: rc = sqlite3_bind_double(st, i, double(*v.get<float>())); break;
            case Variant::Type::Double: rc = sqlite3_bind_double(st, i, *v.get<double>()); break;
            case Variant::Type::Currency: rc = bindCurrency(st, i, *v.get<Currency>()); break;
            case Variant::Type::Date: {
                const QByteArray t = dateToSql(*v.get<QDateTime>()).toLatin1();
                rc = sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            case Variant::Type::String: {
                const QByteArray t = v.get<QString>()->toUtf8();
                rc = sqlite3_bind_text(st, i, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            }
            if (rc != SQLITE_OK) failed(rc);
        }
        return from;
    }

    // Whole amounts are stored as integers (exact over the full range); others as the
    // nearest double, which keeps four decimals exactly below 2^39 (5.4e11). Larger
    // amounts with decimals cannot be kept exactly in a NUMERIC column: refuse them
    // rather than store a different amount.
    int bindCurrency(sqlite3_stmt* st, int i, Currency c) {
        if (c.raw() % Currency::Scale == 0) return sqlite3_bind_int64(st, i, c.raw() / Currency::Scale);
        constexpr qint64 exactLimit = (qint64(1) << 39) * Currency::Scale;
        if (c.raw() >= exactLimit || c.raw() <= -exactLimit)
            raise(err::Overflow, QStringLiteral("The amount %1 has more digits than the database file keeps exactly.").arg(c.toDecimalText()));
        return sqlite3_bind_double(st, i, c.toDouble());
    }

    // A word at a time: this runs for every short text cell of a query.
    static size_t hashText(const quint64* w, size_t n) {
        quint64 h = (w[0] * 0x9E3779B97F4A7C15ull) ^ (w[1] * 0xC2B2AE3D27D4EB4Full) ^ (w[2] * 0x165667B19E3779F9ull) ^ n;
        h ^= h >> 29;
        h *= 0xBF58476D1CE4E5B9ull;
        return size_t(h ^ (h >> 32));
    }

    // An integer cell built in place for the common types (fromInteger for the rest).
    static void appendInteger(std::vector<Variant>& cells, qint64 i, LogicalType type) {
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

    static Variant fromReal(sqlite3_value* v, LogicalType type) {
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
    static void appendReal(std::vector<Variant>& cells, sqlite3_value* v, LogicalType type) {
        switch (type) {
        case LogicalType::Currency: cells.emplace_back(currencyFromStoredDouble(sqlite3_value_double(v))); return;
        case LogicalType::Text:
        case LogicalType::Memo:
        case LogicalType::Single:
        case LogicalType::YesNo: cells.push_back(fromReal(v, type)); return;
        default: cells.emplace_back(sqlite3_value_double(v)); return;
        }
    }
    static void appendText(std::vector<Variant>& cells, const char* p, int n, LogicalType type, TestiRisultato& testi) {
        if (type == LogicalType::Date) {
            QDateTime d;
            if (parseSqlDate(p, n, d)) { cells.emplace_back(d); return; }
        } else if (type == LogicalType::Currency) {
            qint64 raw;
            if (parseDecimal(p, n, raw)) { cells.emplace_back(Currency::fromRaw(raw)); return; }
        }
        cells.emplace_back(testi.testo(p, n));
    }

    std::shared_ptr<CatalogTable> loadTable(const QString& name) {
        requireOpen();
        ResultSet rs;
        const QString unq = sqltext::unquoteName(name);
        Query(QStringLiteral("SELECT type, name FROM sqlite_master WHERE name = ? COLLATE NOCASE AND type IN ('table','view') "
                             "UNION ALL SELECT type, name FROM sqlite_temp_master WHERE name = ? COLLATE NOCASE AND type IN ('table','view')"),
              {Variant(unq), Variant(unq)}, rs);
        if (rs.rows == 0) return nullptr;
        auto t = std::make_shared<CatalogTable>();
        t->isView = rs.at(0, 0).toString() == QLatin1String("view");
        t->name = rs.at(0, 1).toString();
        ResultSet cols;
        QString quoted = t->name;
        quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        Query(QStringLiteral("PRAGMA table_info(\"%1\")").arg(quoted), {}, cols);
        std::vector<std::pair<int, int>> pk;
        bool rowidKey = false;
        for (size_t r = 0; r < cols.rows; ++r) {
            CatalogColumn c;
            c.name = cols.at(r, 1).toString();
            c.declaredType = cols.at(r, 2).isNull() ? QString() : cols.at(r, 2).toString();
            c.type = Catalog::parseDeclaredType(c.declaredType, &c.size);
            c.notNull = cols.at(r, 3).toLong() != 0;
            const int pkOrder = cols.at(r, 5).toLong();
            if (pkOrder > 0) pk.emplace_back(pkOrder, int(t->columns.size()));
            if (pkOrder > 0 && c.declaredType.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) rowidKey = true;
            c.adoType = Catalog::adoTypeOf(c.type);
            t->byFoldedName.insert(c.name.toCaseFolded(), int(t->columns.size()));
            t->columns.push_back(std::move(c));
        }
        std::sort(pk.begin(), pk.end());
        for (auto& p : pk) t->primaryKey.push_back(p.second);
        if (rowidKey && pk.size() == 1) {
            // INTEGER PRIMARY KEY: the engine assigns it; with AUTOINCREMENT it is a counter.
            ResultSet seq;
            Query(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ? AND type = 'table'"), {Variant(t->name)}, seq);
            CatalogColumn& k = t->columns[size_t(pk[0].second)];
            k.autoIncrement = true;
            if (seq.rows && seq.at(0, 0).toString().contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive))
                k.type = LogicalType::Counter;
        }
        return t;
    }

    QStringList listTables() {
        ResultSet rs;
        Query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
                             "AND name <> ? ORDER BY name"),
              {Variant(QString::fromLatin1(kFilePasswordTable))}, rs);
        QStringList names;
        for (size_t r = 0; r < rs.rows; ++r) names << rs.at(r, 0).toString();
        return names;
    }

    void closeDb() {
        if (!m_db) return;
        clearCache();
        // No checkpoint without the stamp that tells the file changed by it, nor on a file refused.
        const bool riporta = !m_senzaRiporto && m_registro.PrimaDiChiudere(m_db);
        if (!riporta) sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_close_v2(m_db);
        m_registro.DopoChiusura();
        m_chiusura.Chiusa();
        archiviaperti::Rilascia(m_aperto);
        m_db = nullptr;
        m_level = 0;
        m_finita = false;
        m_senzaRiporto = false;
    }

    static int walHook(void* self, sqlite3* db, const char* schema, int frames) {
        const Propria propria(static_cast<SqliteConnection*>(self));
        static_cast<SqliteConnection*>(self)->m_registro.DopoCommit(db, schema, frames);
        return SQLITE_OK;
    }
    static int commitHook(void* self) {
        const Propria propria(static_cast<SqliteConnection*>(self));
        static_cast<SqliteConnection*>(self)->m_registro.PrimaDelCommit();
        return 0;
    }
    static void rollbackHook(void* self) {
        const Propria propria(static_cast<SqliteConnection*>(self));
        static_cast<SqliteConnection*>(self)->m_registro.DopoRollback();
    }

    // The file's own id, which its log's record names: given at its first opening for
    // writing. Not waited for while another workstation writes (the next opening gives it).
    void dareId() {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, "PRAGMA application_id", -1, &st, nullptr) != SQLITE_OK) return;
        const bool manca = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int64(st, 0) == 0;
        sqlite3_finalize(st);
        if (!manca) return;
        attesablocco::Imposta(m_db, 0);
        const QByteArray sql = "PRAGMA application_id = " + QByteArray::number(qint32(registrolog::NuovoId()));
        (void)sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr);
        attesablocco::Imposta(m_db, DefaultBusyTimeoutMs);
    }

    sqlite3* m_db;
    QString m_path;
    int m_level = 0;
    bool m_finita = false;   // the engine rolled the open transaction back
    bool m_commitFallito = false;   // the last commit failed: the rollback after it has nothing left
    CausaErrore m_causaFine = CausaErrore::Nessuna;
    Catalog m_catalog;
    QHash<QString, sqlite3_stmt*> m_cache;   // by the statement's text
    struct Described {
        std::vector<ResultColumn> columns;
        int prepared = -1;   // the statement's count of automatic re-preparations when described
    };
    QHash<sqlite3_stmt*, Described> m_described;
    std::vector<SqliteStream*> m_streams;       // open forward-only reads, newest last
    QHash<sqlite3_stmt*, Access> m_access;      // of the statements prepared here
    Access* m_collect = nullptr;
    bool m_guardia = false;   // the statements are a user's (IstruzioniUtente.h)
    int m_propria = 0;        // the program's own statement runs meanwhile
    QString m_rifiuto;        // what the guard refused in the statement being prepared or run
    static constexpr int kProgressSteps = 10000;
    QDeadlineTimer m_deadline;
    AttesaTesto m_attesa;   // of a user's text
    sqlite3_stmt* m_lastStmt = nullptr;         // the cached statement Execute ran last, and its text
    QString m_lastText;                // where the authorizer notes the statement being prepared
    bool m_schemaChangedInTrans = false;
    bool m_senzaLog = false;
    bool m_senzaRiporto = false;   // closed without writing the log into the file
    bool m_recupero = false;
    registrolog::Sessione m_registro;
    chiusura::Sessione m_chiusura;
    std::optional<chiusura::PrimaDiAprire> m_prima;
    archiviaperti::Identita m_aperto; // in the registry of the files this process holds
};

} // namespace

// Reads the stored hash of an open file; false when it has no password.
bool readFilePasswordHash(sqlite3* db, detail::PasswordHash& out);

namespace {

// An index left beside the file while the file was read-only keeps that mode: once
// the file is writable again the engine would still open it, and the file with it,
// read-only. It takes the file's permissions (it is rebuilt from the log anyway).
// So does an empty log left by an opening of the read-only file.
void indiceScrivibile(const QString& dato) {
    const QString path = PercorsoReale(dato);
    struct stat db {};
    if (::stat(QFile::encodeName(path).constData(), &db) != 0 || !(db.st_mode & S_IWUSR)) return;
    for (const char* accanto : {"-shm", "-wal"}) {
        struct stat st {};
        const QByteArray s = QFile::encodeName(path + QLatin1String(accanto));
        if (::stat(s.constData(), &st) != 0 || (st.st_mode & S_IWUSR)) continue;
        if (accanto[1] == 'w' && st.st_size != 0) continue;
        ::chmod(s.constData(), db.st_mode & 0666);
    }
}

// A file with no database header, or shorter than its first page: the engine would
// take a file shorter than a page (an empty one too) for a new database and write one
// into it. Refused before the engine opens it (read through the engine, read-only);
// only a creation opens an empty file.
void testataPrimaDiAprire(const QString& path, bool recupero, const LetturaArchivio* letta, bool creazione = false) {
    qint64 size = letta ? letta->impronta.size : QFileInfo(path).size();
    if (size < 0 || (size == 0 && creazione)) return;
    QByteArray h;
    if (letta) {
        if (!letta->paginaLetta) return;   // cannot be read: the opening says why
        h = letta->primaPagina.left(100);
    } else {
        try {
            h = SqliteFileBytes(path, 0, 100);
        } catch (const RuntimeError&) {
            return;   // cannot be read: the opening says why
        }
    }
    // A recovery reads the whole pages of a file cut inside one.
    if (recupero && h.size() >= 18) {
        const int n = (uchar(h[16]) << 8) | uchar(h[17]);
        const qint64 pagina = n == 1 ? 65536 : n;
        if (pagina >= 512 && size >= pagina) size -= size % pagina;
    }
    if (const QString d = DifettoTestata(h, size); !d.isEmpty())
        raise(NotADatabase, DescrizioneDanno(path, {d}) + QLatin1Char('.'));
}

// `letta`: the file as the opening's pass read it, so nothing is read again.
std::shared_ptr<SqliteConnection> openSqlite(const QString& path, int flags, const QString* password,
                                             bool senzaLog = false, bool recupero = false,
                                             const LetturaArchivio* letta = nullptr, bool creazione = false) {
    // Nothing beside the file is looked at for a file the process holds beside a database.
    if (const QString rifiuto = porta::Rifiuto(path); !rifiuto.isEmpty()) raise(dberr::FileTenuto, rifiuto);
    // Nor beside a second name of a file the engine would keep a log of.
    if (!senzaLog)
        if (const QString rifiuto = porta::RifiutoNome(path); !rifiuto.isEmpty()) raise(dberr::FileTenuto, rifiuto);
    testataPrimaDiAprire(path, recupero, letta, creazione);
    if (!senzaLog) {
        // The engine would apply whatever valid log lies beside the file.
        if (letta) registrolog::Verifica(path, letta->log);
        else registrolog::Verifica(path);
        indiceScrivibile(path);
    }
    sqlite3* db = nullptr;
    const QByteArray nome =
        senzaLog ? UriSenzaLog(path) : QFile::encodeName(path);
    const int rc = porta::ApriMotore(path, nome,
                                     (senzaLog ? SQLITE_OPEN_READONLY | SQLITE_OPEN_URI : flags) | SQLITE_OPEN_NOMUTEX, &db);
    if (rc != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        if ((rc & 0xff) == SQLITE_CANTOPEN && !QFileInfo::exists(path))
            raise(dberr::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
        raise(dberr::Generic, QStringLiteral("Cannot open the database file '%1' (%2).").arg(path, msg), QString::number(rc),
              CausaSqlite(nullptr, rc));
    }
    auto cn = std::make_shared<SqliteConnection>(db, path);
    if (letta) cn->LettoPrima({letta->impronta, letta->dimensioneLog});
    if (senzaLog) cn->SenzaLog();
    if (recupero) cn->PerRecupero();
    // An opening that fails leaves the file and its log as they were.
    try {
        cn->setUpFirst();
        detail::PasswordHash stored;
        if (password && readFilePasswordHash(cn->handle(), stored) && !detail::verifyPassword(*password, stored))
            raise(dberr::WrongPassword, QStringLiteral("Not a valid password."));
        cn->setUp();
    } catch (...) {
        cn->ChiudiSenzaRiportare();
        throw;
    }
    return cn;
}

} // namespace

ConnectionPtr Connection::OpenFile(const QString& path, const QString& password) {
    if (!QFileInfo::exists(path)) raise(dberr::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    return openSqlite(path, SQLITE_OPEN_READWRITE, &password);
}

void TestataPrimaDiAprire(const LetturaArchivio& letta) { testataPrimaDiAprire(letta.path, false, &letta); }

ConnectionPtr ApriDopoLettura(const LetturaArchivio& letta, const QString& password) {
    if (letta.impronta.size < 0)
        raise(dberr::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(letta.path));
    return openSqlite(letta.path, SQLITE_OPEN_READWRITE, &password, false, false, &letta);
}

ConnectionPtr ApriPerRecupero(const QString& path, const QString& password) {
    if (!QFileInfo::exists(path)) raise(dberr::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    return openSqlite(path, SQLITE_OPEN_READWRITE, &password, false, true);
}

ConnectionPtr Connection::OpenFileWithoutLog(const QString& path, const QString& password) {
    if (!QFileInfo::exists(path)) raise(dberr::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    return openSqlite(path, SQLITE_OPEN_READONLY, &password, true);
}

ConnectionPtr Connection::CreateFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) raise(AlreadyExists, QStringLiteral("Database '%1' already exists.").arg(path));
        raise(dberr::Generic, QStringLiteral("Cannot create the database file '%1' (%2).").arg(path, QString::fromLocal8Bit(strerror(errno))));
    }
    ::close(fd);
    try {
        return openSqlite(path, SQLITE_OPEN_READWRITE, nullptr, false, false, nullptr, true);
    } catch (...) {
        ::unlink(native.constData());
        throw;
    }
}

sqlite3* sqliteHandle(Connection& cn) { return static_cast<SqliteConnection&>(cn).handle(); }
void sqliteChiudiSenzaRiportare(Connection& cn) { static_cast<SqliteConnection&>(cn).ChiudiSenzaRiportare(); }
QString sqliteMotivoControllo(Connection& cn) { return static_cast<SqliteConnection&>(cn).MotivoControllo(); }
void sqliteControlloPassato(Connection& cn) { static_cast<SqliteConnection&>(cn).ControlloPassato(); }
void sqliteSegnaDanno(Connection& cn) { static_cast<SqliteConnection&>(cn).SegnaDanno(); }

void engine::SqliteSetReadOnly(Connection& cn, bool on) { static_cast<SqliteConnection&>(cn).SetReadOnly(on); }
void engine::SqliteSetStatementTimeLimit(Connection& cn, int ms) { static_cast<SqliteConnection&>(cn).SetStatementTimeLimit(ms); }
bool engine::SqliteGuardia(Connection& cn, bool on) { return static_cast<SqliteConnection&>(cn).Guardia(on); }

// The program's connection proved the password: the session opens the same file by the
// same name, through the gate, without asking it again.
ConnectionPtr engine::SqliteSessioneUtente(Connection& cn) {
    auto& c = static_cast<SqliteConnection&>(cn);
    return c.SenzaLogAttivo() ? openSqlite(c.Percorso(), SQLITE_OPEN_READONLY, nullptr, true)
                              : openSqlite(c.Percorso(), SQLITE_OPEN_READWRITE, nullptr);
}

} // namespace ravo::db
