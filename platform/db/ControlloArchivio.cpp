// The checks of a company's database file; see ControlloArchivio.h.
#include "db/ControlloArchivio.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/ResultSet.h"
#include "db/Values.h"
#include <QFileInfo>
#include <cerrno>
#include <sqlite3.h>
#include <unistd.h>

namespace ravo::db {

sqlite3* sqliteHandle(Connection& cn);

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

// Why `file` cannot be written, "" when it can (or is not there).
QString NonScrivibile(const QString& file, const QString& nome) {
    if (!QFileInfo::exists(file) || ::access(QFile::encodeName(file).constData(), W_OK) == 0) return {};
    if (errno == EROFS) return QStringLiteral("il file system che contiene ") + nome + QStringLiteral(" è in sola lettura");
    return nome + QStringLiteral(" non consente la scrittura");
}

QString MessaggioSolaLettura(const QString& path, QString causa) {
    if (causa.isEmpty()) causa = QStringLiteral("il motore del database lo ha aperto in sola lettura");
    return QStringLiteral("L'archivio ") + path + QStringLiteral(" è in sola lettura: ") + causa +
           QStringLiteral(". L'azienda non è stata aperta perché ogni salvataggio sarebbe rifiutato: rendere "
                          "scrivibili il file e la sua cartella (permessi, disco montato in scrittura) e riaprire "
                          "l'azienda.");
}

} // namespace

QStringList ControlloPagine(Connection& cn) { return Controllo(cn, "PRAGMA quick_check"); }
QStringList ControlloIntegrita(Connection& cn) { return Controllo(cn, "PRAGMA integrity_check"); }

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

void ControllaArchivioAperto(Connection& cn, const QString& path) {
    sqlite3* db = sqliteHandle(cn);
    if (sqlite3_db_readonly(db, "main") == 1) values::raise(dberr::ReadOnly, MessaggioSolaLettura(path, CausaSolaLettura(path)));
    // The log and its index may refuse what the file allows: the write lock tells.
    const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE; COMMIT;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const int primario = sqlite3_extended_errcode(db) & 0xff;
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (primario == SQLITE_READONLY || primario == SQLITE_CANTOPEN || primario == SQLITE_PERM)
            values::raise(dberr::ReadOnly, MessaggioSolaLettura(path, CausaSolaLettura(path)));
    }
    const QStringList trovato = ControlloPagine(cn);
    if (!trovato.isEmpty()) values::raise(dberr::Damaged, MessaggioDanneggiato(path, trovato));
}

QString ProblemaArchivio(const QString& path, const QString& password) {
    ConnectionPtr cn;
    try {
        // A password of blanks only is none, as the company's opening takes it.
        cn = Connection::OpenFile(path, password.trimmed().isEmpty() ? QString() : password);
        ControllaArchivioAperto(*cn, path);
        cn->Close();
        return {};
    } catch (const RuntimeError& e) {
        if (cn) cn->Close();
        switch (e.Number()) {
        case dberr::ReadOnly:
        case dberr::Damaged:
        case dberr::ForeignLog: return e.Description();
        case values::NotADatabase: return MessaggioDanneggiato(path, {e.Description()});
        case dberr::WrongPassword:
        case dberr::FileLocked:
        case dberr::FileNotFound: return {};
        default: break;
        }
        // Not opened at all: a folder or file that refuses the writing is the likely cause.
        const QString causa = CausaSolaLettura(path);
        return causa.isEmpty() ? QString() : MessaggioSolaLettura(path, causa);
    }
}

} // namespace ravo::db
