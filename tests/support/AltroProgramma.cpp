#include "AltroProgramma.h"
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <sys/stat.h>
#include <unistd.h>

namespace ravo::test {

QString AltroProgramma(const QString& file, const QString& sql) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (tool.isEmpty()) return QStringLiteral("errore: sqlite3 non trovato (scripts/setup lo installa)");
    QProcess p;
    p.start(tool, {QStringLiteral("-batch"), file, sql});
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("errore: sqlite3 non termina");
    }
    const QString out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QStringLiteral("errore: ") + QString::fromUtf8(p.readAllStandardError()).trimmed();
    return out;
}

std::string ScrittureVisteDaAltri(const db::ConnectionPtr& cn, const QString& file, const std::function<void()>& luogo) {
    cn->Execute(QStringLiteral("CREATE TABLE IF NOT EXISTS [Prova Altri] ([n] INTEGER)"));
    cn->Execute(QStringLiteral("DELETE FROM [Prova Altri]"));
    cn->Execute(QStringLiteral("INSERT INTO [Prova Altri] ([n]) VALUES (1)"));
    luogo();
    const QString prima = AltroProgramma(file, QStringLiteral("SELECT count(*) FROM [Prova Altri]"));
    if (prima != QLatin1String("1")) return "prima della seconda scrittura un altro programma vede: " + prima.toStdString();
    cn->Execute(QStringLiteral("INSERT INTO [Prova Altri] ([n]) VALUES (2)"));
    const QString dopo = AltroProgramma(file, QStringLiteral("SELECT count(*) FROM [Prova Altri]"));
    if (dopo != QLatin1String("2"))
        return "delle due scritture un altro programma vede: " + dopo.toStdString() +
               (LockDelProcesso(file) ? "" : " (il processo non ha più il lock del file)");
    return {};
}

bool LockDelProcesso(const QString& file) {
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0) return false;
    QFile f(QStringLiteral("/proc/locks"));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray pid = QByteArray::number(qint64(::getpid()));
    const QByteArray inode = ':' + QByteArray::number(quint64(st.st_ino));
    // "1: POSIX  ADVISORY  READ 1234 08:02:5678 128 128": pid, then device and inode.
    for (const QByteArray& riga : f.readAll().split('\n')) {
        const QList<QByteArray> c = riga.simplified().split(' ');
        for (int i = 0; i + 1 < c.size(); ++i)
            if (c[i] == pid && c[i + 1].endsWith(inode) && (c[1] == "POSIX" || c[1] == "OFDLCK")) return true;
    }
    return false;
}

namespace {

// One reading of /proc/locks for this process and the file's inode.
QStringList LetturaLocks(const QByteArray& pid, const QByteArray& inode) {
    QFile f(QStringLiteral("/proc/locks"));
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("/proc/locks non si legge")};
    QStringList out;
    for (const QByteArray& riga : f.readAll().split('\n')) {
        const QByteArray r = riga.simplified();
        const QList<QByteArray> c = r.split(' ');
        for (int i = 0; i + 1 < c.size(); ++i)
            if (c[i] == pid && c[i + 1].endsWith(inode)) out << QString::fromLatin1(r.mid(r.indexOf(' ') + 1));
    }
    out.sort();
    // The kernel merges one process's locks on a range, so a line twice is the walk of the
    // list meeting another program's lock calls, not a lock held twice.
    out.removeDuplicates();
    return out;
}

} // namespace

QStringList LocksDelProcesso(const QString& file) {
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0) return {QStringLiteral("il file non esiste")};
    const QByteArray pid = QByteArray::number(qint64(::getpid()));
    const QByteArray inode = ':' + QByteArray::number(quint64(st.st_ino));
    // The list is read in pieces while other programs lock and unlock: a reading can miss or
    // repeat a line. Two readings that agree are this process's locks.
    QStringList prima = LetturaLocks(pid, inode);
    for (int i = 0; i < 50; ++i) {
        QStringList ora = LetturaLocks(pid, inode);
        if (ora == prima) return ora;
        prima = std::move(ora);
    }
    return prima;
}

} // namespace ravo::test
