// The file kind: engine failures mapped to the callers' numbers, and the causes a
// user can act on (a full disk named with the folders where room is to be made).
#include "db/IstruzioniUtente.h"
#include "db/sqlite/CausaSqlite.h"
#include "db/sqlite/CrescitaLog.h"
#include "db/sqlite/SqliteConnection_Interno.h"
#include <QFileInfo>
#include <cerrno>
#include <sys/resource.h>
#include <utility>

namespace ravo::db {

CausaErrore CausaSqlite(sqlite3* db, int extendedCode) {
    const int os = db ? sqlite3_system_errno(db) : 0;
    switch (extendedCode & 0xff) {
    case SQLITE_FULL: return CausaErrore::DiscoPieno;
    case SQLITE_READONLY:
        // The plain code with a file opened for writing is the connection's query-only mode.
        if (extendedCode != SQLITE_READONLY || !db || sqlite3_db_readonly(db, "main") == 1)
            return CausaErrore::SolaLettura;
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

QString CartellaTemporaneaDelMotore() {
    for (const QString& c : {qEnvironmentVariable("SQLITE_TMPDIR"), qEnvironmentVariable("TMPDIR"),
                             QStringLiteral("/var/tmp"), QStringLiteral("/usr/tmp"), QStringLiteral("/tmp")})
        if (!c.isEmpty()) {
            const QFileInfo cartella(c);
            if (cartella.isDir() && cartella.isWritable() && cartella.isExecutable()) return c;
        }
    return QString();
}

} // namespace ravo::db

namespace ravo::db::lite {

namespace {

// Where a full disk may be: the database's folder, and the folder of the engine's
// temporary files (sorts, large statements), as the engine picks it.
QString cartelleDiscoPieno(sqlite3* db) {
    QStringList cartelle;
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    if (file && *file)
        cartelle << QStringLiteral("cartella dell'archivio ") + QFileInfo(QString::fromUtf8(file)).absolutePath();
    const QString temporanei = CartellaTemporaneaDelMotore();
    if (!temporanei.isEmpty()) cartelle << QStringLiteral("cartella dei file temporanei ") + temporanei;
    return cartelle.join(QStringLiteral(", "));
}

} // namespace

// What a full disk's message says after its sentence: the folders, and the engine's
// text only where it is more than the engine's own words for the code (which say in
// English what the sentence says).
QString dettaglioDiscoPieno(sqlite3* db, const QString& motore, int ext) {
    const bool paroleDelMotore =
        motore == QString::fromUtf8(sqlite3_errstr(ext)) || motore == QString::fromUtf8(sqlite3_errstr(ext & 0xff));
    QStringList parti;
    if (!motore.isEmpty() && !paroleDelMotore) parti << motore;
    if (const QString cartelle = cartelleDiscoPieno(db); !cartelle.isEmpty()) parti << cartelle;
    // A file past the size the system lets a file of this program have (`ulimit -f`, or
    // the file system's own largest file): the room to make is under that limit.
    if (crescitalog::OltreIlLimite() || (db && sqlite3_system_errno(db) == EFBIG)) {
        rlimit limite{};
        if (::getrlimit(RLIMIT_FSIZE, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY)
            parti << QStringLiteral("un file non può superare %1 byte, il limite della dimensione dei file dato al "
                                    "programma")
                         .arg(qulonglong(limite.rlim_cur));
        else
            parti << QStringLiteral("il file ha raggiunto la dimensione più grande che il disco consente per un file");
    }
    return parti.isEmpty() ? motore : parti.join(QStringLiteral("; "));
}

namespace {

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
              QStringLiteral("The database is locked by another user or program; try again later (%1).").arg(msg),
              state);
    case SQLITE_NOTADB:
        raise(NotADatabase, QStringLiteral("Unrecognized database format (%1).").arg(msg), state,
              CausaErrore::Danneggiato);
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

void SqliteConnection::failed(int rc) {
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

void SqliteConnection::raiseFinita() {
    // The cause's sentence says it: nothing was saved, the operation is to be repeated.
    if (m_causaFine == CausaErrore::DiscoPieno)
        raise(dberr::Generic, dettaglioDiscoPieno(m_db, QString(), SQLITE_FULL), {}, m_causaFine);
    raise(dberr::Generic, QStringLiteral("The transaction was rolled back by the engine after an error."), {},
          m_causaFine);
}

bool SqliteConnection::fileMoved() {
    int moved = 0;
    return sqlite3_file_control(m_db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved != 0;
}

void SqliteConnection::raiseMoved() {
    raise(dberr::FileLocked, QStringLiteral("L'archivio %1 è stato sostituito da un'altra postazione (allineamento, "
                                            "compattazione o ripristino): chiudere e riaprire l'azienda.")
                                 .arg(QFileInfo(m_path).fileName()));
}

} // namespace ravo::db::lite
