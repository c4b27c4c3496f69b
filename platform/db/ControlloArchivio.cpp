// The checks of a company's database file; see ControlloArchivio.h.
#include "db/ControlloArchivio.h"
#include "db/ChiusuraArchivio.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ResultSet.h"
#include "db/SqliteFile.h"
#include "db/Values.h"
#include "ui/UserInterface.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ravo::db {

sqlite3* sqliteHandle(Connection& cn);
void sqliteSegnaDanno(Connection& cn);

QString MessaggioSolaLettura(const QString& path, const QString& causa) {
    return QStringLiteral("L'archivio ") + path + QStringLiteral(" è in sola lettura: ") +
           (causa.isEmpty() ? QStringLiteral("il motore del database lo ha aperto in sola lettura") : causa) +
           QStringLiteral(". L'azienda non è stata aperta perché ogni salvataggio sarebbe rifiutato: rendere "
                          "scrivibili il file e la sua cartella (permessi, disco montato in scrittura) e riaprire "
                          "l'azienda.");
}

namespace {

QStringList Controllo(Connection& cn, const char* pragma) {
    ResultSet rs;
    try {
        cn.Query(QString::fromLatin1(pragma), {}, rs);
    } catch (const RuntimeError& e) {
        return {e.Description()};
    }
    QStringList righe;
    for (size_t r = 0; r < rs.rows && righe.size() < 5; ++r) righe << rs.at(r, 0).toString();
    if (righe == QStringList{QStringLiteral("ok")}) return {};
    if (righe.isEmpty()) righe << QStringLiteral("nessuna risposta");
    return righe;
}

// As the engine's own opening would be let: by the effective user.
bool Accessibile(const QString& file, int modo) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(file).constData(), modo, AT_EACCESS) == 0;
}

// Why `file` cannot be written, "" when it can (or is not there).
QString NonScrivibile(const QString& file, const QString& nome) {
    if (!QFileInfo::exists(file) || Accessibile(file, W_OK)) return {};
    if (errno == EROFS) return QStringLiteral("il file system che contiene ") + nome + QStringLiteral(" è in sola lettura");
    return nome + QStringLiteral(" non consente la scrittura");
}


// The file or folder (the file's own first) that stops the program reading the file.
QString CausaNonLeggibile(const QString& path) {
    const QString assoluto = QFileInfo(path).absoluteFilePath();
    struct stat st {};
    if (::stat(QFile::encodeName(assoluto).constData(), &st) == 0)
        return Accessibile(assoluto, R_OK) ? QString() : QStringLiteral("il file ") + assoluto + QStringLiteral(" non consente la lettura");
    if (errno != EACCES) return {};
    // A folder on the way that cannot be searched: the first from the root.
    const QStringList parti = QFileInfo(assoluto).absolutePath().split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString cartella;
    for (const QString& p : parti) {
        cartella += QLatin1Char('/') + p;
        if (!Accessibile(cartella, X_OK)) return QStringLiteral("la cartella ") + cartella + QStringLiteral(" non consente la lettura");
    }
    return {};
}

quint32 Be32(const QByteArray& b, int i) {
    const auto u = [&b](int k) { return quint32(static_cast<unsigned char>(b[k])); };
    return u(i) << 24 | u(i + 1) << 16 | u(i + 2) << 8 | u(i + 3);
}

// The first row of a statement of the open file, raw: a probe of a few pages that no
// statement of the program reuses (so none goes to the connection's cache).
QString PrimaRiga(sqlite3* db, const QByteArray& sql) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    const QString errore = rc == SQLITE_ROW || rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    return errore;
}

QByteArray Citato(const QString& nome) {
    QString n = nome;
    n.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return (QStringLiteral("\"") + n + QStringLiteral("\"")).toUtf8();
}

constexpr int kPassiAvanzamento = 20000;        // engine steps between two looks at the clock
constexpr qint64 kIntervalloAvanzamentoMs = 100;

int PaginaDi(Connection& cn) {
    const QByteArray h = SqliteFileBytes(cn, 0, 100);
    if (h.size() < 18) return 4096;
    const int p = (static_cast<unsigned char>(h[16]) << 8) | static_cast<unsigned char>(h[17]);
    return p == 1 ? 65536 : (p >= 512 ? p : 4096);
}

// Every page read, the file from start to end first (a sequential read costs a
// fraction of the check's scattered one on a cold disk), with its progress.
QStringList ControlloCompleto(Connection& cn, const QString& path, const QString& motivo) {
    const QString testo = QStringLiteral("Controllo completo dell'archivio ") + QFileInfo(path).fileName() +
                          (motivo.isEmpty() ? QString() : QStringLiteral(" (") + motivo + QLatin1Char(')'));
    const qint64 dimensione = SqliteFileSize(cn);
    constexpr qint64 kBlocco = 1 << 20;
    int mostrata = -1;
    for (qint64 letti = 0; letti < dimensione;) {
        const int percento = int(letti * 100 / dimensione);
        if (percento != mostrata) {
            ui().SetStatusText(testo + QStringLiteral(": lettura %1%").arg(percento));
            mostrata = percento;
            if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
        const qint64 n = SqliteFileBytes(cn, letti, kBlocco).size();
        if (n <= 0) break;
        letti += n;
    }
    ui().SetStatusText(testo + QStringLiteral(": verifica delle pagine"));
    // The check reads every page into the connection's cache, from cold: its misses
    // tell how far it went. The window is painted meanwhile (no input taken).
    struct Avanzamento {
        sqlite3* db;
        QString testo;
        qint64 pagine, inizio = 0;
        int mostrata = -1;
        QElapsedTimer ultimo;
    } a{sqliteHandle(cn), testo, std::max<qint64>(1, dimensione / std::max(1, PaginaDi(cn))), 0, -1, QElapsedTimer()};
    int alto = 0, letti = 0;
    sqlite3_db_status(a.db, SQLITE_DBSTATUS_CACHE_MISS, &letti, &alto, 0);
    a.inizio = letti;
    a.ultimo.start();
    sqlite3_progress_handler(
        a.db, kPassiAvanzamento,
        [](void* p) {
            auto& a = *static_cast<Avanzamento*>(p);
            if (a.mostrata >= 0 && a.ultimo.elapsed() < kIntervalloAvanzamentoMs) return 0;
            a.ultimo.restart();
            int letti = 0, alto = 0;
            sqlite3_db_status(a.db, SQLITE_DBSTATUS_CACHE_MISS, &letti, &alto, 0);
            const int percento = int(std::min<qint64>(99, (letti - a.inizio) * 100 / a.pagine));
            if (percento != a.mostrata) {
                a.mostrata = percento;
                ui().SetStatusText(a.testo + QStringLiteral(": verifica delle pagine %1%").arg(percento));
            }
            if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            return 0;
        },
        &a);
    const QStringList trovato = ControlloPagine(cn);
    sqlite3_progress_handler(a.db, 0, nullptr, nullptr);
    ui().SetStatusText(QString());
    return trovato;
}

} // namespace

QStringList ControlloPagine(Connection& cn) { return Controllo(cn, "PRAGMA quick_check"); }
QStringList ControlloIntegrita(Connection& cn) { return Controllo(cn, "PRAGMA integrity_check"); }

QString DifettoTestata(const QByteArray& h, qint64 dimensione) {
    if (h.size() < 100 || !h.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return QStringLiteral("testata");
    const auto byte = [&h](int i) { return unsigned(static_cast<unsigned char>(h[i])); };
    const unsigned pagina = (byte(16) << 8 | byte(17)) == 1 ? 65536u : (byte(16) << 8 | byte(17));
    if (pagina < 512 || (pagina & (pagina - 1)) || byte(18) < 1 || byte(18) > 2 || byte(19) < 1 || byte(19) > 2 ||
        byte(21) != 64 || byte(22) != 32 || byte(23) != 32)
        return QStringLiteral("testata");
    if (dimensione % pagina != 0) return QStringLiteral("il file non è fatto di pagine intere");
    return {};
}

QStringList ControlloRapido(Connection& cn) {
    sqlite3* db = sqliteHandle(cn);
    const qint64 dimensione = SqliteFileSize(cn);
    const QByteArray h = SqliteFileBytes(cn, 0, 100);
    if (h.isEmpty() && dimensione == 0) return {};   // a new file: nothing written yet
    if (const QString d = DifettoTestata(h, dimensione); !d.isEmpty()) return {d};
    const qint64 pagina = (Be32(h, 16) >> 16) == 1 ? 65536 : qint64(Be32(h, 16) >> 16);
    const qint64 suDisco = dimensione / pagina;
    try {
        const qint64 pagine = cn.Scalar(QStringLiteral("PRAGMA page_count")).toLong();
        // The log may hold the newest pages, not yet in the file.
        const QString log = QString::fromUtf8(sqlite3_db_filename(db, "main")) + QStringLiteral("-wal");
        const bool conLog = QFileInfo(log).size() > 32;
        const qint64 indicate = Be32(h, 92) == Be32(h, 24) ? qint64(Be32(h, 28)) : 0;
        if (!conLog && std::max(pagine, indicate) > suDisco)
            return {QStringLiteral("il file contiene %1 delle sue %2 pagine: è stato troncato").arg(suDisco).arg(std::max(pagine, indicate))};
        if (qint64(Be32(h, 32)) > pagine || qint64(Be32(h, 36)) >= std::max<qint64>(pagine, 1))
            return {QStringLiteral("l'elenco delle pagine libere indica pagine fuori dal file")};
        ResultSet rs;
        cn.Query(QStringLiteral("SELECT type, name, tbl_name, rootpage FROM sqlite_master WHERE type IN ('table', 'index')"), {}, rs);
        for (size_t r = 0; r < rs.rows; ++r) {
            const QString tipo = rs.at(r, 0).toString(), nome = rs.at(r, 1).toString();
            const qint64 radice = rs.at(r, 3).isNull() ? 0 : rs.at(r, 3).toLong();
            if (radice == 0) continue;   // a virtual table
            if (radice < 0 || radice > pagine)
                return {QStringLiteral("%1 %2 inizia alla pagina %3, fuori dal file").arg(tipo == QLatin1String("index") ? QStringLiteral("l'indice") : QStringLiteral("la tabella"), nome).arg(radice)};
            // A table through its own tree: the engine would answer from a covering index.
            const QByteArray sql = tipo == QLatin1String("index")
                                       ? "SELECT 1 FROM main." + Citato(rs.at(r, 2).toString()) + " INDEXED BY " + Citato(nome) + " LIMIT 1"
                                       : "SELECT 1 FROM main." + Citato(nome) + " NOT INDEXED LIMIT 1";
            // An index of an expression or a partial one cannot be named for a scan: its table was read.
            if (const QString e = PrimaRiga(db, sql); !e.isEmpty() && !e.startsWith(QLatin1String("no query solution")))
                return {nome + QStringLiteral(": ") + e};
        }
    } catch (const RuntimeError& e) {
        return {e.Description()};
    }
    return {};
}

QString CausaSolaLettura(const QString& path) {
    const QFileInfo f(path);
    const QString cartella = f.absolutePath();
    QString c = NonScrivibile(path, QStringLiteral("il file ") + path);
    if (c.isEmpty()) c = NonScrivibile(cartella, QStringLiteral("la cartella ") + cartella);
    // The engine writes its log and index beside the file.
    for (const char* s : {"-wal", "-shm"})
        if (c.isEmpty()) c = NonScrivibile(path + QLatin1String(s), QStringLiteral("il file ") + path + QLatin1String(s));
    return c;
}

QString ProblemaLettura(const QString& path) {
    const QString causa = CausaNonLeggibile(path);
    if (causa.isEmpty()) return {};
    return QStringLiteral("L'archivio ") + path + QStringLiteral(" non può essere letto: ") + causa +
           QStringLiteral(". L'azienda non è stata aperta: rendere leggibili il file e la sua cartella (permessi) e "
                          "riaprire l'azienda.");
}

QString DescrizioneDanno(const QString& path, const QStringList& trovato) {
    return QStringLiteral("L'archivio ") + path + QStringLiteral(" è danneggiato (il controllo ha trovato: ") +
           trovato.join(QStringLiteral("; ")) + QStringLiteral(")");
}

QString MessaggioDanneggiato(const QString& path, const QStringList& trovato) {
    return DescrizioneDanno(path, trovato) +
           QStringLiteral(". L'azienda non è stata aperta, per non registrare altri dati in un archivio danneggiato: "
                          "eseguire \"Recupera e compatta archivi\" da Manutenzione archivi, oppure ripristinare "
                          "l'ultima copia di sicurezza dell'archivio.");
}

void ControllaArchivioAperto(Connection& cn, const QString& path, TipoControllo tipo, const QString& motivo) {
    sqlite3* db = sqliteHandle(cn);
    if (sqlite3_db_readonly(db, "main") == 1) values::raise(dberr::ReadOnly, MessaggioSolaLettura(path, CausaSolaLettura(path)));
    // The log and its index may refuse what the file allows: the write lock tells. Not
    // waited for while another workstation writes: then the files themselves tell.
    sqlite3_busy_timeout(db, 0);
    const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE; COMMIT;", nullptr, nullptr, nullptr);
    const int primario = sqlite3_extended_errcode(db) & 0xff;
    if (rc != SQLITE_OK && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db, Connection::DefaultBusyTimeoutMs);
    if (rc != SQLITE_OK) {
        const bool occupato = primario == SQLITE_BUSY || primario == SQLITE_LOCKED;
        if (primario == SQLITE_READONLY || primario == SQLITE_CANTOPEN || primario == SQLITE_PERM ||
            (occupato && !CausaSolaLettura(path).isEmpty()))
            values::raise(dberr::ReadOnly, MessaggioSolaLettura(path, CausaSolaLettura(path)));
    }
    const QStringList trovato = tipo == TipoControllo::Completo ? ControlloCompleto(cn, path, motivo) : ControlloRapido(cn);
    if (!trovato.isEmpty()) {
        // Checked whole again next time, whatever the note says of the close.
        sqliteSegnaDanno(cn);
        values::raise(dberr::Damaged, MessaggioDanneggiato(path, trovato));
    }
}

QString ProblemaScrittura(const QString& path) {
    QString c = NonScrivibile(path, QStringLiteral("il file ") + path);
    if (c.isEmpty()) c = NonScrivibile(QFileInfo(path).absolutePath(), QStringLiteral("la cartella ") + QFileInfo(path).absolutePath());
    return c.isEmpty() ? QString() : MessaggioSolaLettura(path, c);
}

} // namespace ravo::db
