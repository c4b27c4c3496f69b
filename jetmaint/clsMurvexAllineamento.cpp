// The alignment run: a company database brought to the structure of the prototype.
// All the work is done on a working copy beside the company file, taken under an
// exclusive lock; the copy compacted into a second working file, which replaces the
// company file in one rename at the end, so a failure or a stop at any step leaves the
// company file as it was. Its progress is a percentage of the pages the run moves.
#include "clsMurvex.h"
#include "AvanzamentoAllineamento.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/sqlite/FilePassword.h"
#include "db/sqlite/PortaArchivi.h"
#include "db/sqlite/RegistroLog.h"
#include "db/Recordset.h"
#include "db/sqlite/SqliteFile.h"
#include "modMurvex.h"
#include "runtime/ScritturaFile.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <sqlite3.h>
#include <fcntl.h>
#include <unistd.h>

namespace ravo {

namespace db {
sqlite3* sqliteHandle(Connection& cn); // the engine's handle of a file-kind connection
}

std::function<void(const QString&)> clsMurvex::ApriReport;
std::function<void(const char*)> clsMurvex::PassoAllineamento;

ReportAllineamento::ReportAllineamento(const QString& path) : m_file(std::make_unique<ScritturaFile>(path)) {
    m_file->apri();
}

ReportAllineamento::~ReportAllineamento() = default;

bool ReportAllineamento::isOpen() const { return m_file->isOpen(); }

void ReportAllineamento::Riga(const QString& riga) {
    if (m_file->isOpen()) m_file->scrivi((riga + QStringLiteral("\r\n")).toUtf8());
}

bool ReportAllineamento::Chiudi() { return m_file->chiudi(); }

void ReportAllineamento::Annulla() { m_file->annulla(); }

QString ReportAllineamento::messaggio() const { return m_file->messaggio(); }

namespace murvex {

// The full path of the database file, as its name is reported.
QString PercorsoDatabase(db::Connection& cn) {
    db::Recordset rs;
    rs.Open(QStringLiteral("PRAGMA database_list"), cn.shared_from_this());
    QString file;
    for (; !rs.Eof(); rs.MoveNext())
        if (rs.Fields(1).Value().toString() == QLatin1String("main")) file = rs.Fields(2).Value().toString();
    rs.Close();
    return file;
}

std::vector<Oggetto> Oggetti(db::Connection& cn, const QString& tipo, const QString& tabella) {
    std::vector<Oggetto> out;
    QString sql =
        QStringLiteral("SELECT type, name, sql, tbl_name FROM sqlite_master WHERE type = ? AND sql IS NOT NULL");
    std::vector<Variant> p{Variant(tipo)};
    if (!tabella.isNull()) {
        sql += QStringLiteral(" AND tbl_name = ? COLLATE NOCASE");
        p.emplace_back(tabella);
    }
    sql += QStringLiteral(" ORDER BY rowid");
    db::Recordset rs;
    rs.Open(sql, cn.shared_from_this(), db::LockType::ReadOnly, p);
    for (; !rs.Eof(); rs.MoveNext())
        out.push_back({rs.Fields(0).Value().toString(), rs.Fields(1).Value().toString(), rs.Fields(2).Value().toString(),
                       rs.Fields(3).Value().toString()});
    rs.Close();
    return out;
}

QString NomeMemorizzato(db::Connection& cn, const char* tipo, const QString& nome) {
    const Variant v = cn.Scalar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE"),
                                {Variant(QString::fromLatin1(tipo)), Variant(nome)});
    return v.isNull() ? QString() : v.toString();
}

QString NomeSql(const QString& nome) {
    QString n = nome;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

} // namespace murvex

using namespace murvex;

namespace {

const QString kRigaRighello = QStringLiteral(" ") + QString(59, QLatin1Char('-'));

constexpr long kFormatoNonRiconosciuto = 3343;
constexpr long kErroreAccessoFile = 75;

[[noreturn]] void errore(long numero, const QString& testo) { throw RuntimeError(numero, testo); }
// Named with the system's cause when there is one (a full disk, a read-only folder).
[[noreturn]] void erroreFile(const QString& path, int numeroErrore = 0) {
    if (numeroErrore != 0)
        errore(kErroreAccessoFile, QStringLiteral("Impossibile scrivere il file %1: %2.")
                                       .arg(QDir::toNativeSeparators(path), ScritturaFile::CausaErrore(numeroErrore)));
    errore(kErroreAccessoFile, QStringLiteral("Errore di accesso al percorso o al file ") + path);
}

// Tables of the engine and of the data-access layer are never carried over.
bool tabellaDiServizio(const QString& nome) {
    const QString u = nome.toUpper();
    return u.startsWith(QStringLiteral("SQLITE_")) || u.startsWith(QStringLiteral("MSYS")) ||
           nome.compare(QLatin1String(db::kFilePasswordTable), Qt::CaseInsensitive) == 0;
}

void passo(const char* nome) {
    if (clsMurvex::PassoAllineamento) clsMurvex::PassoAllineamento(nome);
}

// The pages a file's trees use (the free ones are not copied).
qint64 PagineUsate(db::Connection& cn) {
    return std::max<qint64>(1, vb::CLng(cn.Scalar(QStringLiteral("PRAGMA page_count"))) -
                                   vb::CLng(cn.Scalar(QStringLiteral("PRAGMA freelist_count"))));
}

// The work of a table's alignment in pages: its own and its indexes', estimated from
// their roots, each by the passes the prototype's changes make over them.
qint64 pesoTabella(db::Connection& cn, const QString& nome, const murvex::Passaggi& passaggi, int dimensione) {
    if (passaggi.tabella <= 0 && passaggi.indici <= 0) return 1;
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT type, rootpage FROM sqlite_master WHERE tbl_name = ? COLLATE NOCASE AND rootpage > 0"),
            cn.shared_from_this(), db::LockType::ReadOnly, {Variant(nome)});
    double pagine = 0;
    for (; !rs.Eof(); rs.MoveNext())
        pagine += (rs.Fields(0).Value().toString() == QLatin1String("index") ? passaggi.indici : passaggi.tabella) *
                  double(PagineStimate(cn, quint32(vb::CLng(rs.Fields(1).Value())), dimensione));
    rs.Close();
    return 1 + qint64(pagine);
}

// A full disk is said as the engine's error with its cause (the engine keeps no system
// error for it).
[[noreturn]] void erroreMotore(sqlite3* db, int rc, const QString& path) {
    if ((rc & 0xff) == SQLITE_FULL) erroreFile(path, ENOSPC);
    const int sistema = db ? sqlite3_system_errno(db) : 0;
    if (sistema != 0) erroreFile(path, sistema);
    errore(kErroreAccessoFile, QStringLiteral("Errore di accesso al percorso o al file ") + path + QStringLiteral(": ") +
                                   QString::fromUtf8(sqlite3_errstr(rc)));
}

// A handle of the engine closed after its work: the work's error (rc) said with the
// handle's own cause, then the close's.
void chiudiMotore(sqlite3* db, int rc, const QString& path) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        struct Chiudi {
            sqlite3* db;
            ~Chiudi() { sqlite3_close(db); }
        } chiudi{db};
        erroreMotore(db, rc, path);
    }
    rc = sqlite3_close(db);
    if (rc != SQLITE_OK) erroreMotore(nullptr, rc, path);
}

// The company's pages into the new working file `copia` by the engine's online backup, a
// few at a time with the run's progress: whole pages, so the copy keeps the company's log
// mode and opens as the company does. The new file needs no journal while it is written,
// nor a sync: it is a working file, which a stop leaves for the next run to remove.
void copiaConAvanzamento(db::Connection& azienda, const QString& copia, murvex::AvanzamentoAllineamento& avanzamento) {
    sqlite3* dst = nullptr;
    int rc = db::porta::ApriMotore(copia, QFile::encodeName(copia), SQLITE_OPEN_READWRITE, &dst);
    if (rc == SQLITE_OK) rc = sqlite3_exec(dst, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF; PRAGMA cache_size = -8192;",
                                           nullptr, nullptr, nullptr);
    sqlite3_backup* b = rc == SQLITE_OK ? sqlite3_backup_init(dst, "main", db::sqliteHandle(azienda), "main") : nullptr;
    if (b) {
        int copiate = 0;
        do {
            rc = sqlite3_backup_step(b, 256);
            const int ora = sqlite3_backup_pagecount(b) - sqlite3_backup_remaining(b);
            avanzamento.Conta(ora - copiate);
            copiate = ora;
        } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
        const int fine = sqlite3_backup_finish(b);
        if (rc == SQLITE_DONE) rc = fine;
    } else if (rc == SQLITE_OK) {
        rc = sqlite3_errcode(dst);
    }
    chiudiMotore(dst, rc, copia);
}

// The file's data on disk, a piece at a time with the run's progress (a large file
// just written can take seconds), then synced whole.
void sincronizzaConAvanzamento(const QString& path, murvex::AvanzamentoAllineamento& avanzamento, int dimensionePagina) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) erroreFile(path, errno);
    const qint64 dimensione = QFileInfo(path).size();
    constexpr qint64 kPezzo = 8 << 20;
    for (qint64 da = 0; da < dimensione; da += kPezzo) {
        // Where the system cannot, the whole sync below does it all.
        if (::sync_file_range(fd, da, kPezzo, SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER) != 0)
            break;
        avanzamento.Conta(std::min(kPezzo, dimensione - da) / dimensionePagina);
    }
    const int r = ::fsync(fd);
    const int numero = errno;
    ::close(fd);
    if (r != 0) erroreFile(path, numero);
}

// Writes the file's data to the disk before it takes another file's place.
void sincronizza(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) erroreFile(path, errno);
    const int r = ::fsync(fd);
    const int numero = errno;
    ::close(fd);
    if (r != 0) erroreFile(path, numero);
}

// The folder after a rename into it: a failure fails the step, before anything is
// recorded on the strength of the new file.
void sincronizzaCartella(const QString& cartella, const QString& file) {
    const int e = ScritturaFile::Sincronizza(cartella);
    if (e != 0 && e != EINVAL && e != EROFS) erroreFile(file, e);
}

// A working file of the run, owner-only like the company file it becomes, beside it so
// the rename never crosses a file system ("<name>-xxxxxxxx.BAK").
QString nuovoFileDiLavoro(const QString& base) {
    const QString f = base + QStringLiteral("-%1.BAK").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    QFile file(f);
    if (!file.open(QIODevice::NewOnly | QIODevice::WriteOnly)) erroreFile(f, errno);
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return f;
}

// Working files of earlier runs that stopped half-way ("<name>-xxxxxxxx.BAK"), with
// what the engine and the data layer kept beside them.
void rimuoviCopieResidue(const QString& base) {
    const QFileInfo fi(base);
    const QDir dir(fi.absolutePath());
    const QStringList residui = dir.entryList({fi.fileName() + QStringLiteral("-????????.BAK")}, QDir::Files | QDir::System);
    for (const QString& f : residui) RimuoviArchivioEAccessori(dir.filePath(f));
    // A log or index whose file went first.
    for (const QString& f : dir.entryList({fi.fileName() + QStringLiteral("-????????.BAK-*")}, QDir::Files | QDir::System))
        QFile::remove(dir.filePath(f));
}

QString messaggioErrore(const RuntimeError& e) {
    switch (e.Number()) {
    case kErroreAccessoFile:
        return e.Description();
    case db::dberr::FileLocked:
        return QStringLiteral("Archivi bloccati da un'altro utente o istanza, l'operazione di riallineamento degli "
                              "archivi potrà essere eseguita in seguito.");
    case db::dberr::WrongPassword:
        return QStringLiteral("Password del database non valida.");
    case kFormatoNonRiconosciuto:
        return QStringLiteral("Formato di database non riconosciuto.\r\nSi consiglia di eseguire una verifica "
                              "dell'integrità del database da 'Servizi', 'Manutenzione archivi', 'Recupera e compatta "
                              "archivi' e di lanciare in seguito la 'Conversione degli archivi all'ultima versione'.");
    default:
        // A cause the user can act on (a full disk) is said first, in its own sentence.
        if (db::CausaDi(e) != db::CausaErrore::Nessuna) return e.Description();
        return QStringLiteral("Errore non gestito durante il tentativo di conversione degli archivi.\r\nCodice di erorre: ") +
               QString::number(e.Number()) + QStringLiteral(" - ") + e.Description();
    }
}

} // namespace

bool clsMurvex::EsisteTabella(db::Connection& cn, const QString& NomeTabella) {
    return !NomeMemorizzato(cn, "table", NomeTabella).isEmpty();
}

bool clsMurvex::ExistQuery(db::Connection& cn, const QString& NomeQuery) {
    return !NomeMemorizzato(cn, "view", NomeQuery).isEmpty();
}

void clsMurvex::EliminaQuery(db::Connection& cn, const QString& NomeQuery) {
    if (!ExistQuery(cn, NomeQuery)) return;
    cn.Execute(QStringLiteral("DROP VIEW ") + NomeSql(NomeQuery));
    cn.InvalidateCatalog();
}

void clsMurvex::EliminaTabella(db::Connection& cn, const QString& NomeTabella) {
    if (!EsisteTabella(cn, NomeTabella)) return;
    cn.Execute(QStringLiteral("DROP TABLE ") + NomeSql(NomeTabella));
    cn.InvalidateCatalog();
}

bool clsMurvex::CopiaTabella(db::Connection& DBOrigine, const QString& NomeOrigine, db::Connection& DBCopia,
                             const QString& NomeCopia, ReportAllineamento* NumeroFileReport) {
    const QString nome = NomeMemorizzato(DBOrigine, "table", NomeOrigine);
    // The prototype's statements name the table: the copy takes the same name.
    if (nome.isEmpty() || nome.compare(NomeCopia, Qt::CaseInsensitive) != 0)
        errore(5, QStringLiteral("Invalid procedure call or argument: table ") + NomeOrigine);
    if (NumeroFileReport)
        NumeroFileReport->Riga(QStringLiteral("Tabella ") + NomeOrigine + QStringLiteral(" mancante - creata la tabella ") +
                               NomeCopia + QStringLiteral(" in ") + PercorsoDatabase(DBCopia));
    // Columns with keys and defaults, then its indexes and the counter triggers: the
    // prototype's own statements, so the copy's table is the very same.
    for (const char* tipo : {"table", "index", "trigger"})
        for (const Oggetto& o : Oggetti(DBOrigine, QString::fromLatin1(tipo), nome)) DBCopia.Execute(o.sql);
    DBCopia.InvalidateCatalog();
    return true;
}

bool clsMurvex::CopiaQuery(db::Connection& DBOrigine, const QString& NomeOrigine, db::Connection& DBCopia,
                           const QString& NomeCopia, ReportAllineamento* NumeroFileReport) {
    const QString nome = NomeMemorizzato(DBOrigine, "view", NomeOrigine);
    if (nome.isEmpty() || nome.compare(NomeCopia, Qt::CaseInsensitive) != 0)
        errore(5, QStringLiteral("Invalid procedure call or argument: query ") + NomeOrigine);
    QString sql;
    for (const Oggetto& o : Oggetti(DBOrigine, QStringLiteral("view")))
        if (o.nome == nome) sql = o.sql;
    const QString nomeCopia = PercorsoDatabase(DBCopia);
    if (ExistQuery(DBCopia, NomeCopia)) {
        if (NumeroFileReport)
            NumeroFileReport->Riga(QStringLiteral("Query ") + NomeCopia + QStringLiteral(" riallineata in ") + nomeCopia);
        EliminaQuery(DBCopia, NomeCopia);
    } else if (NumeroFileReport) {
        NumeroFileReport->Riga(QStringLiteral("Query ") + NomeOrigine + QStringLiteral(" mancante - creata la query ") +
                               NomeCopia + QStringLiteral(" in ") + nomeCopia);
    }
    DBCopia.Execute(sql);
    DBCopia.InvalidateCatalog();
    return true;
}

QString clsMurvex::GetDBVersion(const QString& DbaseName, const QString& DbasePwd) {
    try {
        db::ConnectionPtr cn = db::Connection::OpenFile(DbaseName.trimmed(), DbasePwd);
        // The header keeps the number of the engine version that last wrote the file;
        // read through the connection, which may not be the program's only one on it.
        const QByteArray h = db::SqliteFileBytes(*cn, 0, 100);
        cn->Close();
        if (h.size() < 100) errore(kFormatoNonRiconosciuto, DbaseName);
        const quint32 n = (quint32(quint8(h[96])) << 24) | (quint32(quint8(h[97])) << 16) |
                          (quint32(quint8(h[98])) << 8) | quint32(quint8(h[99]));
        return QStringLiteral("%1.%2.%3").arg(n / 1000000).arg(n / 1000 % 1000).arg(n % 1000);
    } catch (const RuntimeError&) {
        Beep();
        return {};
    }
}

namespace murvex {

void InModoLog(const QString& file) {
    sqlite3* db = nullptr;
    int rc = db::porta::ApriMotore(file, QFile::encodeName(file), SQLITE_OPEN_READWRITE, &db);
    // No sync of its own: the caller syncs the whole file before it takes a company's place.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    // The file's own id given now, while it is no company's: its first opening as the
    // company then writes nothing, and a process killed there leaves no log beside it
    // that its record cannot prove.
    sqlite3_stmt* st = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &st, nullptr);
    const bool senzaId = rc == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int64(st, 0) == 0;
    sqlite3_finalize(st);
    if (senzaId) {
        const QByteArray sql = "PRAGMA application_id = " + QByteArray::number(qint32(db::registrolog::NuovoId()));
        rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    // The last connection's close writes the log back and removes it.
    chiudiMotore(db, rc, file);
}

void SostituisciArchivio(db::Connection& blocco, const QString& nuovo, const QString& azienda) {
    for (const char* suffisso : {"-wal", "-shm", "-journal"}) {
        const QString f = nuovo + QLatin1String(suffisso);
        if (QFileInfo(f).size() > 0) erroreFile(f);
        QFile::remove(f);
    }
    sincronizza(nuovo);
    passo("sostituzione");
    // Still under the lock, the company's log goes into the old file and the
    // connection keeps no log file of its own: nobody can write the company
    // between the checks and the rename, and closing the lock afterwards
    // touches no file of the new one.
    blocco.Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    if (vb::AsText(blocco.Scalar(QStringLiteral("PRAGMA journal_mode = MEMORY"))).compare(QLatin1String("memory"),
                                                                                     Qt::CaseInsensitive) != 0)
        errore(db::dberr::FileLocked, QStringLiteral("The company database is in use."));
    if (QFileInfo(azienda + QStringLiteral("-wal")).size() > 0)
        errore(db::dberr::FileLocked, QStringLiteral("The company database is in use."));
    QFile::remove(azienda + QStringLiteral("-wal"));
    QFile::remove(azienda + QStringLiteral("-shm"));
    passo("rinomina");
    if (std::rename(QFile::encodeName(nuovo).constData(), QFile::encodeName(azienda).constData()) != 0)
        erroreFile(azienda);
    sincronizzaCartella(QFileInfo(azienda).absolutePath(), azienda);
}

EsitoCompattazione CompattaArchivio(const QString& archivio, const QString& password, qint64& dimensionePrima,
                                    qint64& dimensioneDopo, const std::function<void(const QString&, int)>& barra) {
    const QString azienda = QFileInfo(archivio.trimmed()).absoluteFilePath();
    dimensionePrima = QFileInfo(azienda).size();
    dimensioneDopo = dimensionePrima;
    db::ConnectionPtr blocco;
    QString nuovo;
    try {
        blocco = db::Connection::OpenFile(azienda, password);
    } catch (const RuntimeError&) {
        return EsitoCompattazione::Fallito;
    }
    try {
        blocco->SetBusyTimeout(1000);
        blocco->Execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        blocco->Execute(QStringLiteral("BEGIN EXCLUSIVE"));
        blocco->Execute(QStringLiteral("COMMIT"));
    } catch (const RuntimeError&) {
        blocco->Close();
        return EsitoCompattazione::InUso;
    }
    AvanzamentoAllineamento avanzamento(barra);
    try {
        blocco->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        dimensionePrima = QFileInfo(azienda).size();
        // Weighed in pages: the compaction reads every row and writes it into the new
        // file (counted by the engine on this connection), the new file goes to the disk.
        const qint64 usate = PagineUsate(*blocco);
        const int dimensionePagina = int(vb::CLng(blocco->Scalar(QStringLiteral("PRAGMA page_size"))));
        avanzamento.Pianifica(2 * usate + usate / 2 + 1);
        avanzamento.Parte(2 * usate, db::sqliteHandle(*blocco), 2 * usate);
        avanzamento.Testo(QStringLiteral("Compattamento dell'archivio"));
        // Beside the database: the rename never crosses a file system.
        nuovo = TogliEstensione(azienda) + QStringLiteral("-%1.CMP").arg(QRandomGenerator::system()->generate(), 8, 16,
                                                                         QLatin1Char('0'));
        {
            QFile f(nuovo);
            if (!f.open(QIODevice::NewOnly | QIODevice::WriteOnly)) erroreFile(nuovo);
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
        passo("compattazione");
        blocco->Execute(QStringLiteral("VACUUM INTO ?"), {Variant(nuovo)});
        // Whole on disk with the progress before the replacement syncs it once more.
        avanzamento.Parte(usate / 2, nullptr, usate);
        sincronizzaConAvanzamento(nuovo, avanzamento, dimensionePagina);
        avanzamento.Parte(1);
        SostituisciArchivio(*blocco, nuovo, azienda);
        avanzamento.Fine(QString());
        blocco->Close();
        dimensioneDopo = QFileInfo(azienda).size();
        return EsitoCompattazione::Riuscito;
    } catch (const RuntimeError&) {
        avanzamento.Fine(QString());
        if (blocco->IsOpen()) blocco->Close();
        if (!nuovo.isEmpty()) QFile::remove(nuovo);
        return EsitoCompattazione::Fallito;
    }
}

} // namespace murvex

bool clsMurvex::ExistTableVersioneArchivi(const QString& DBConvertito, const QString& PasswordDB) {
    db::ConnectionPtr cn = db::Connection::OpenFile(DBConvertito.trimmed(), PasswordDB);
    const bool esiste = EsisteTabella(*cn, QStringLiteral("Versione Archivi"));
    cn->Close();
    return esiste;
}

bool clsMurvex::EseguiAllineamentoArchivi(const MsgBarFn& objForm, const QString& DBPrototipo,
                                          const QString& DBConvertito, const QString& PwdDBConvertito) {
    // A file that cannot even be probed is reported once, by the run below.
    bool protetto = false;
    try {
        protetto = db::FileHasPassword(DBConvertito.trimmed());
    } catch (const RuntimeError&) {
    }
    if (protetto && !VerificaPasswordDB(DBConvertito, PwdDBConvertito)) {
        Beep();
        MsgBox(QStringLiteral("Password db ") + DBConvertito + QStringLiteral(" errata."), vbExclamation,
               QStringLiteral("Funzione EseguiAllineamentoArchivi"));
        return false;
    }

    const QString azienda = QFileInfo(DBConvertito.trimmed()).absoluteFilePath();
    // One alignment of the file at a time, whichever workstation runs it: taken
    // before anything of the file is looked at or copied, let go before the last question.
    std::optional<murvex::BloccoAzienda> bloccoAzienda(std::in_place, azienda);
    AllineamentoBloccato = false;
    MessaggioAllineamento.clear();
    if (!bloccoAzienda->Preso()) {
        AllineamentoBloccato = true;
        Beep();
        MsgBox(QStringLiteral("Archivi bloccati da un'altro utente o istanza, l'operazione di riallineamento degli "
                              "archivi potrà essere eseguita in seguito."),
               vbExclamation, murvex::NomeProgramma());
        return false;
    }
    const QString base = murvex::TogliEstensione(azienda);
    // The prototype as it is before the run opens it.
    const QString impronta = murvex::ImprontaPrototipo(DBPrototipo);
    const QString fileReport = murvex::CartellaProgramma() + QStringLiteral("/CONVTOLM.TXT");
    QString copia, finale;
    std::unique_ptr<ReportAllineamento> report;
    db::ConnectionPtr blocco, prototipo, lavoro;
    auto chiudi = [](db::ConnectionPtr& cn) {
        if (cn && cn->IsOpen()) cn->Close();
        cn.reset();
    };

    ui().SetHourglass(true);
    murvex::AvanzamentoAllineamento avanzamento(objForm);
    try {
        avanzamento.Testo(QStringLiteral("Esecuzione copia di sicurezza"));
        rimuoviCopieResidue(base);
        // No other program may hold the company file during the run: taken here,
        // the lock stands until the copy has replaced the file.
        blocco = db::Connection::OpenFile(azienda, PwdDBConvertito);
        blocco->SetBusyTimeout(1000);
        blocco->Execute(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        blocco->Execute(QStringLiteral("BEGIN EXCLUSIVE"));
        blocco->Execute(QStringLiteral("COMMIT"));
        blocco->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
        blocco->Execute(QStringLiteral("PRAGMA temp_store = FILE"));
        blocco->Execute(QStringLiteral("PRAGMA main.cache_size = -8192"));
        // Read only, nothing written beside it: the program folder may be full, and the
        // prototype is no company to keep a log of.
        prototipo = db::Connection::OpenFileWithoutLog(DBPrototipo.trimmed());

        // The run weighed before it starts, in pages: the copy takes the company's whole,
        // each table the prototype changes is passed over with its indexes, the final
        // compaction reads and writes every row again, the new file goes to the disk.
        const qint64 usate = PagineUsate(*blocco);
        const int dimensionePagina = int(vb::CLng(blocco->Scalar(QStringLiteral("PRAGMA page_size"))));
        std::vector<qint64> pesiTabelle;
        qint64 totale = usate + 2 * usate + 1 + usate / 2 + 1;
        for (const Oggetto& t : Oggetti(*prototipo, QStringLiteral("table"))) {
            qint64 peso = 1;
            try {
                if (!tabellaDiServizio(t.nome) && EsisteTabella(*blocco, t.nome))
                    peso = pesoTabella(*blocco, t.nome, murvex::PassaggiAllineamento(*prototipo, *blocco, t.nome), dimensionePagina);
            } catch (const RuntimeError&) {
                // A table whose structure cannot be read is reported by its own step.
            }
            pesiTabelle.push_back(peso);
            totale += peso;
        }
        avanzamento.Pianifica(totale);

        copia = nuovoFileDiLavoro(base);
        avanzamento.Parte(usate, nullptr, vb::CLng(blocco->Scalar(QStringLiteral("PRAGMA page_count"))));
        copiaConAvanzamento(*blocco, copia, avanzamento);
        passo("copia");

        report = std::make_unique<ReportAllineamento>(fileReport);
        if (!report->isOpen()) errore(kErroreAccessoFile, report->messaggio());
        report->Riga(kRigaRighello);
        report->Riga(QStringLiteral(" ALLINEAMENTO ARCHIVI *.MDB     -  Data: ") +
                     QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy  HH:mm")));
        report->Riga(kRigaRighello);
        report->Riga(QStringLiteral(" Database prototipo    : ") + DBPrototipo);
        report->Riga(QStringLiteral(" Database da allineare : ") + DBConvertito);
        report->Riga(QStringLiteral(" E' stata creata una copia del database denominata ") + copia);
        report->Riga(QStringLiteral(" OPERAZIONI DI ALLINEAMENTO ESEGUITE SULLA COPIA DEL DATABASE "));
        report->Riga(kRigaRighello);

        ui().SetHourglass(true);
        lavoro = db::Connection::OpenFile(copia, PwdDBConvertito);
        // The work on disk, as the recovery's: a table made anew and its indexes' sorts
        // in temporary files, the engine's cache of a fixed size, so what the alignment
        // holds in memory does not grow with the company.
        lavoro->Execute(QStringLiteral("PRAGMA temp_store = FILE"));
        lavoro->Execute(QStringLiteral("PRAGMA main.cache_size = -8192"));
        lavoro->Execute(QStringLiteral("PRAGMA main.synchronous = OFF"));
        // A journal of the pages changed, not a log: a table made anew is written once,
        // into the file, not into a log and then again by a checkpoint in which nothing
        // can be shown; a rollback still undoes a change the data refuses.
        if (vb::AsText(lavoro->Scalar(QStringLiteral("PRAGMA main.journal_mode = TRUNCATE")))
                .compare(QLatin1String("truncate"), Qt::CaseInsensitive) != 0)
            errore(db::dberr::FileLocked, QStringLiteral("The working copy is in use."));
        // Nothing of the copy's free pages reaches the compacted file: a table dropped
        // for its new form is let go, not written over page by page.
        lavoro->Execute(QStringLiteral("PRAGMA secure_delete = OFF"));
        sqlite3* const motoreLavoro = db::sqliteHandle(*lavoro);

        avanzamento.Parte(0);
        avanzamento.Testo(QStringLiteral("Analisi TABLEDEFS"));
        size_t n = 0;
        for (const Oggetto& t : Oggetti(*prototipo, QStringLiteral("table"))) {
            const qint64 peso = n < pesiTabelle.size() ? pesiTabelle[n] : 1;
            ++n;
            avanzamento.Parte(peso, motoreLavoro, peso);
            avanzamento.Testo(QStringLiteral(" Analisi struttura tabella: ") + t.nome);
            if (tabellaDiServizio(t.nome)) continue;
            if (EsisteTabella(*lavoro, t.nome)) {
                if (!AllineaTabelle(*prototipo, t.nome, *lavoro, t.nome, report.get()))
                    report->Riga(QStringLiteral("Errore durante l'allineamento delle tabelle."));
            } else {
                CopiaTabella(*prototipo, t.nome, *lavoro, t.nome, report.get());
            }
        }
        avanzamento.Parte(1);
        avanzamento.Testo(QStringLiteral("Analisi delle QUERYDEFS"));
        for (const Oggetto& v : Oggetti(*prototipo, QStringLiteral("view")))
            if (!v.nome.toUpper().startsWith(QStringLiteral("~TMP"))) CopiaQuery(*prototipo, v.nome, *lavoro, v.nome, report.get());
        chiudi(prototipo);

        // Compacted into a new file, which is the one that takes the company's place:
        // no transient database copied back through the log, and the engine's progress
        // is seen through the whole compaction.
        const qint64 usateDopo = PagineUsate(*lavoro);
        avanzamento.Parte(2 * usate, motoreLavoro, 2 * usateDopo);
        avanzamento.Testo(QStringLiteral("Compattamento finale degli archivi."));
        finale = nuovoFileDiLavoro(base);
        lavoro->Execute(QStringLiteral("VACUUM INTO ?"), {Variant(finale)});
        // Whole on disk before it takes the company's place.
        avanzamento.Parte(usate / 2, nullptr, usateDopo);
        chiudi(lavoro);
        murvex::InModoLog(finale);
        sincronizzaConAvanzamento(finale, avanzamento, dimensionePagina);
        avanzamento.Parte(1);
        RimuoviArchivioEAccessori(copia);
        report->Riga(QStringLiteral("Eseguita una compattazione al database ") + copia);
        report->Riga(QString());
        report->Riga(QStringLiteral("Sostituiti gli archivi originali azienda con gli archivi    "));
        report->Riga(QStringLiteral("copia convertiti."));
        report->Riga(kRigaRighello);
        report->Riga(QStringLiteral(" Si consiglia di analizzare gli eventuali campi aggiunti per"));
        report->Riga(QStringLiteral(" verificare se sono dei campi obbligatori, se  si compilarli"));
        report->Riga(QStringLiteral(" immediatamente."));
        // The report is offered to the user as the run's account: a cut one fails the run.
        if (!report->Chiudi()) errore(kErroreAccessoFile, report->messaggio());

        avanzamento.Testo(QStringLiteral("Passaggio all'utilizzo della copia convertita come archivio."));
        murvex::SostituisciArchivio(*blocco, finale, azienda);
        passo("sostituita");
        chiudi(blocco);
        avanzamento.Fine(QStringLiteral(" Operazione di riallineamento archivi completata."));
        ui().SetHourglass(false);
    } catch (const RuntimeError& e) {
        avanzamento.Stacca();
        chiudi(prototipo);
        chiudi(lavoro);
        chiudi(blocco);
        if (report) report->Annulla();
        if (e.Number() == db::dberr::FileLocked) AllineamentoBloccato = true;
        // The working files go with what the engine and the data layer kept beside them.
        for (const QString& f : {copia, finale})
            if (!f.isEmpty()) RimuoviArchivioEAccessori(f);
        ui().SetHourglass(false);
        MessaggioAllineamento = messaggioErrore(e);
        if (!TaciErroreAllineamento) {
            Beep();
            MsgBox(MessaggioAllineamento, vbExclamation, murvex::NomeProgramma());
        }
        return false;
    }

    // Every workstation sees the file aligned to this prototype.
    murvex::RegistraAllineamento(azienda, impronta);
    bloccoAzienda.reset();
    if (!murvex::AziendaDimostrativa(azienda) &&
        MsgBox(QStringLiteral("Operazione di riallineamento degli archivi completata, si desidera visualizzare il "
                              "report delle operazioni eseguite?"),
               vbYesNo + vbQuestion, murvex::NomeProgramma()) == vbYes &&
        ApriReport) {
        try {
            ApriReport(fileReport);
        } catch (...) {
            // The report is only offered: the alignment is done.
        }
    }
    return true;
}

} // namespace ravo
