// The registry of the database files this process holds; see ArchiviAperti.h.
#include "db/ArchiviAperti.h"
#include "runtime/ScritturaFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <sys/stat.h>
#include <vector>

namespace ravo::db::archiviaperti {

namespace {

// Guards g_aperti alone; the disk is asked before taking it, so a slow stat does not hold up other
// threads.
QMutex g_mutex;
std::vector<Identita> g_aperti; // one entry per connection

// stat follows links, so a link gives the identity of its target. On failure the outputs are left
// untouched, and the callers start them at 0.
bool leggi(const QString& path, quint64& dispositivo, quint64& inode) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    dispositivo = quint64(st.st_dev);
    inode = quint64(st.st_ino);
    return true;
}

QString assoluto(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

Identita Registra(const QString& path) {
    Identita id;
    id.percorso = assoluto(path);
    leggi(path, id.dispositivo, id.inode);
    {
        QMutexLocker l(&g_mutex);
        g_aperti.push_back(id);
    }
    // The writer asks here from now on: before the first database, none is held.
    ScritturaFile::ImpostaArchivioAperto(&Aperto);
    return id;
}

// Takes out one entry only: a file opened by two connections stays held until both have released
// it.
void Rilascia(const Identita& id) {
    QMutexLocker l(&g_mutex);
    for (auto it = g_aperti.begin(); it != g_aperti.end(); ++it)
        if (it->dispositivo == id.dispositivo && it->inode == id.inode && it->percorso == id.percorso) {
            g_aperti.erase(it);
            return;
        }
}

bool Aperto(const QString& path) {
    quint64 dispositivo = 0, inode = 0;
    const bool esiste = leggi(path, dispositivo, inode);
    const QString a = assoluto(path);
    QMutexLocker l(&g_mutex);
    for (const Identita& id : g_aperti) {
        // An inode of 0 marks an entry whose file could not be read when registered; only its path
        // can match.
        if (esiste && id.inode != 0 && id.dispositivo == dispositivo && id.inode == inode) return true;
        if (id.percorso == a) return true;
    }
    return false;
}

} // namespace ravo::db::archiviaperti
