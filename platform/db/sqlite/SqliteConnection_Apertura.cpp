// The file kind's opening: what is refused before the engine opens a file (a file the
// process holds, a second name, no database header, a log that is not the file's own),
// the engine opened through the gate, the set-up of each connection (first what only
// reads, then, the password proved, what may write: the log, its record and the close
// note), and the entry points that open, create and reopen a file.
#include "db/IstruzioniUtente.h"
#include "db/sqlite/AperturaArchivio.h"
#include "db/sqlite/AttesaBlocco.h"
#include "db/sqlite/CausaSqlite.h"
#include "db/sqlite/ControlloArchivio.h"
#include "db/sqlite/CopieInDisparte.h"
#include "db/sqlite/FileCompagni.h"
#include "db/sqlite/FilePassword.h"
#include "db/sqlite/FunzioniSql.h"
#include "db/sqlite/NomeArchivio.h"
#include "db/sqlite/PortaArchivi.h"
#include "db/sqlite/RecuperoPagine.h"
#include "db/sqlite/SqliteConnection_Interno.h"
#include "db/sqlite/SqliteFile.h"
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ravo::db {

// Reads the stored hash of an open file; false when it has no password.
bool readFilePasswordHash(sqlite3* db, detail::PasswordHash& out);

} // namespace ravo::db

namespace ravo::db::lite {

void SqliteConnection::setUpFirst() {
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

void SqliteConnection::setUp() {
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
    simple("PRAGMA cache_size=-32768"); // 32 MB: a year of journal lines is read again and again
    // The work tables of the prints (a year of lines) and the sorts of the listings
    // stay in memory instead of a temporary file that waits on the disk.
    simple("PRAGMA temp_store=MEMORY");
}

bool SqliteConnection::isWal() {
    ResultSet rs;
    Query(QStringLiteral("PRAGMA journal_mode"), {}, rs);
    return rs.rows == 1 && rs.at(0, 0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
}

void SqliteConnection::checkBeforeWal() {
    const auto damaged = [this](const QString& why) {
        raise(NotADatabase, DescrizioneDanno(m_path, {why}) + QLatin1Char('.'));
    };
    // Through the engine's own descriptor: another connection of this process may
    // hold a lock on the file, which closing a descriptor of our own would drop.
    const qint64 size = SqliteFileSize(*this);
    const QByteArray h = SqliteFileBytes(*this, 0, 100);
    if (h.isEmpty() && size == 0) return; // a new file: nothing written yet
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

void SqliteConnection::dareId() {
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
        if (!letta->paginaLetta) return; // cannot be read: the opening says why
        h = letta->primaPagina.left(100);
    } else {
        try {
            h = SqliteFileBytes(path, 0, 100);
        } catch (const RuntimeError&) {
            return; // cannot be read: the opening says why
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

} // namespace

// `letta`: the file as the opening's pass read it, so nothing is read again.
std::shared_ptr<SqliteConnection> openSqlite(const QString& path, int flags, const QString* password, bool senzaLog,
                                             bool recupero, const LetturaArchivio* letta, bool creazione) {
    // Nothing beside the file is looked at for a file the process holds beside a database.
    if (const QString rifiuto = porta::Rifiuto(path); !rifiuto.isEmpty()) raise(dberr::FileTenuto, rifiuto);
    // Nor beside a second name of a file the engine would keep a log of.
    if (!senzaLog)
        if (const QString rifiuto = porta::RifiutoNome(path); !rifiuto.isEmpty()) raise(dberr::FileTenuto, rifiuto);
    testataPrimaDiAprire(path, recupero, letta, creazione);
    if (!senzaLog) {
        // The engine would apply whatever valid log lies beside the file.
        if (letta)
            registrolog::Verifica(path, letta->log);
        else
            registrolog::Verifica(path);
        indiceScrivibile(path);
    }
    sqlite3* db = nullptr;
    const QByteArray nome = senzaLog ? UriSenzaLog(path) : QFile::encodeName(path);
    // Without a log the file itself is read only; a connection for writing writes the files it attaches.
    const int rc = porta::ApriMotore(
        path, nome,
        (senzaLog ? (flags & SQLITE_OPEN_READWRITE ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_URI : flags) |
            SQLITE_OPEN_NOMUTEX,
        &db);
    if (rc != SQLITE_OK) {
        const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        if ((rc & 0xff) == SQLITE_CANTOPEN && !QFileInfo::exists(path))
            raise(dberr::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
        raise(dberr::Generic, QStringLiteral("Cannot open the database file '%1' (%2).").arg(path, msg),
              QString::number(rc), CausaSqlite(nullptr, rc));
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

} // namespace ravo::db::lite

namespace ravo::db {

using namespace values;
using lite::openSqlite;
using lite::SqliteConnection;
using lite::testataPrimaDiAprire;

ConnectionPtr Connection::OpenFile(const QString& path, const QString& password) {
    if (!QFileInfo::exists(path)) raise(dberr::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    return openSqlite(path, SQLITE_OPEN_READWRITE, &password);
}

void TestataPrimaDiAprire(const LetturaArchivio& letta) {
    testataPrimaDiAprire(letta.path, false, &letta);
}

ConnectionPtr ApriDopoLettura(const LetturaArchivio& letta, const QString& password) {
    if (letta.impronta.size < 0)
        raise(dberr::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(letta.path));
    return openSqlite(letta.path, SQLITE_OPEN_READWRITE, &password, false, false, &letta);
}

ConnectionPtr ApriPerRecupero(const QString& path, const QString& password) {
    if (!QFileInfo::exists(path)) raise(dberr::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    return openSqlite(path, SQLITE_OPEN_READWRITE, &password, false, true);
}

ConnectionPtr ApriInDisparte(const QString& path, const QString& password) {
    if (!QFileInfo::exists(path)) raise(dberr::FileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    // There the held file is the one process's, through a file system of its own.
    if (nomearchivio::SuFileSystemDiRete(path))
        raise(dberr::Generic, QStringLiteral("Il file '%1' è su un disco di rete: non si legge accanto alla postazione che "
                                             "lo tiene.")
                                  .arg(path));
    return openSqlite(path, SQLITE_OPEN_READWRITE, &password, true);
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
        raise(dberr::Generic, QStringLiteral("Cannot create the database file '%1' (%2).")
                                  .arg(path, QString::fromLocal8Bit(strerror(errno))));
    }
    ::close(fd);
    try {
        return openSqlite(path, SQLITE_OPEN_READWRITE, nullptr, false, false, nullptr, true);
    } catch (...) {
        ::unlink(native.constData());
        throw;
    }
}

// The program's connection proved the password: the session opens the same file by the
// same name, through the gate, without asking it again.
ConnectionPtr engine::SqliteSessioneUtente(Connection& cn) {
    auto& c = static_cast<SqliteConnection&>(cn);
    return c.SenzaLogAttivo() ? openSqlite(c.Percorso(), SQLITE_OPEN_READONLY, nullptr, true)
                              : openSqlite(c.Percorso(), SQLITE_OPEN_READWRITE, nullptr);
}

} // namespace ravo::db
