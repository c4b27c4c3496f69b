// The registry of the database files this process holds; see ArchiviAperti.h.
#include "db/sqlite/ArchiviAperti.h"
#include "db/sqlite/FileCompagni.h"
#include "db/sqlite/PortaArchivi.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <sys/stat.h>
#include <vector>

namespace ravo::db::archiviaperti {

namespace {

struct Registro {
    QMutex mutex;
    std::vector<Identita> aperti; // one entry per connection
};

// Made once and never destroyed: a connection closed by a static's destructor at the
// program's exit still finds it.
Registro& registro() {
    static Registro* r = new Registro;
    return *r;
}

bool leggi(const QString& path, quint64& dispositivo, quint64& inode) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return false;
    dispositivo = quint64(st.st_dev);
    inode = quint64(st.st_ino);
    return true;
}

QString assoluto(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

Tenuto trovaScrittura(const QString& path, QString* archivio) { return Trova(path, archivio); }

} // namespace

Identita Registra(const QString& path) {
    Identita id;
    id.percorso = assoluto(path);
    id.reale = QFileInfo(id.percorso).canonicalFilePath();
    if (id.reale.isEmpty()) id.reale = id.percorso;
    leggi(path, id.dispositivo, id.inode);
    {
        Registro& r = registro();
        QMutexLocker l(&r.mutex);
        r.aperti.push_back(id);
    }
    // The writer asks here from now on: before the first database, none is held.
    ScritturaFile::ImpostaArchivioAperto(&trovaScrittura);
    ScritturaFile::ImpostaLettura({&porta::ApriLettura, &porta::ChiudiLettura});
    return id;
}

void Rilascia(const Identita& id) {
    Registro& r = registro();
    QMutexLocker l(&r.mutex);
    for (auto it = r.aperti.begin(); it != r.aperti.end(); ++it)
        if (it->dispositivo == id.dispositivo && it->inode == id.inode && it->percorso == id.percorso) {
            r.aperti.erase(it);
            return;
        }
}

namespace {

// By identity when the file exists, by name (`a`, absolute) for one no longer on the disk.
Tenuto trova(bool esiste, quint64 dispositivo, quint64 inode, const QString& a, QString* archivio) {
    std::vector<Identita> aperti;
    {
        Registro& r = registro();
        QMutexLocker l(&r.mutex);
        aperti = r.aperti;
    }
    for (const Identita& id : aperti) {
        if ((esiste && id.inode != 0 && id.dispositivo == dispositivo && id.inode == inode) ||
            (!a.isEmpty() && id.percorso == a)) {
            if (archivio) *archivio = id.percorso;
            return Tenuto::Archivio;
        }
    }
    // The companions come and go with the connection's work (a log made, an index
    // rebuilt): each is looked at now, by name and by identity.
    for (const Identita& id : aperti) {
        QStringList compagni = FileCompagni(id.reale);
        if (id.reale != id.percorso) compagni += FileCompagni(id.percorso);
        for (const QString& c : compagni) {
            quint64 d = 0, i = 0;
            if ((!a.isEmpty() && c == a) || (esiste && leggi(c, d, i) && d == dispositivo && i == inode)) {
                if (archivio) *archivio = id.percorso;
                return Tenuto::Compagno;
            }
        }
    }
    return Tenuto::Nessuno;
}

} // namespace

Tenuto Trova(const QString& path, QString* archivio) {
    quint64 dispositivo = 0, inode = 0;
    const bool esiste = leggi(path, dispositivo, inode);
    return trova(esiste, dispositivo, inode, assoluto(path), archivio);
}

Tenuto TrovaDescrittore(int fd, QString* archivio) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return Tenuto::Nessuno;
    return trova(true, quint64(st.st_dev), quint64(st.st_ino), QString(), archivio);
}

bool Aperto(const QString& path) { return Trova(path) == Tenuto::Archivio; }

bool CompagniComuni(const QString& path) {
    quint64 dispositivo = 0, inode = 0;
    if (!leggi(path, dispositivo, inode)) return true;
    const QFileInfo nome(QFileInfo(path).canonicalFilePath());
    quint64 cartellaD = 0, cartellaI = 0;
    const bool cartella = !nome.fileName().isEmpty() && leggi(nome.absolutePath(), cartellaD, cartellaI);
    std::vector<Identita> aperti;
    {
        Registro& r = registro();
        QMutexLocker l(&r.mutex);
        aperti = r.aperti;
    }
    bool tenuto = false;
    for (const Identita& id : aperti) {
        if (id.inode == 0 || id.dispositivo != dispositivo || id.inode != inode) continue;
        tenuto = true;
        const QFileInfo suo(id.reale);
        quint64 d = 0, i = 0;
        if (cartella && suo.fileName() == nome.fileName() && leggi(suo.absolutePath(), d, i) && d == cartellaD &&
            i == cartellaI)
            return true;
    }
    return !tenuto;
}

} // namespace ravo::db::archiviaperti
