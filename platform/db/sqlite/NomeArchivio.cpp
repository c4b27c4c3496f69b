// What the gate learns of a database file by its name; see NomeArchivio.h.
#include "db/sqlite/NomeArchivio.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QStringList>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>

namespace ravo::db::nomearchivio {

namespace {

struct ProvaRete {
    QMutex mutex;
    std::function<bool(const QString&)> rete;
};
// Created at the first call and never deleted, so it is still valid for code that runs while the
// process's static objects are destroyed.
ProvaRete& provaRete() {
    static ProvaRete* p = new ProvaRete;
    return *p;
}

QString nativo(const QString& p) { return QDir::toNativeSeparators(p); }

// A field of the mount table, its blanks and backslashes written as octal escapes.
QString campoMontaggio(const QByteArray& campo) {
    QByteArray b;
    for (int i = 0; i < campo.size(); ++i) {
        // The bound asks for three more characters after the backslash. For `/mnt/My\040Disk` the
        // digits 040 give 32, a blank, and the name becomes `/mnt/My Disk`; a backslash without a
        // valid octal number after it is kept as it stands.
        if (campo[i] == '\\' && i + 3 < campo.size()) {
            bool ok = false;
            const int c = campo.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                b += char(c);
                i += 3;
                continue;
            }
        }
        b += campo[i];
    }
    // Decoded only once the bytes are whole, since one character of a name may be spread over
    // several escapes.
    return QFile::decodeName(b);
}

// The file a mount at `punto` shows, by another mount of the same file system whose
// root holds it ("" when none tells it).
QString origineDelMontaggio(const QString& punto) {
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    struct Riga {
        QByteArray dispositivo;
        QString radice, punto;
    };
    std::vector<Riga> righe;
    for (const QByteArray& r : f.readAll().split('\n')) {
        const QList<QByteArray> campi = r.split(' ');
        // The empty piece after the last newline falls out here, and fields 2 to 4 can then be
        // read: the device, the root inside the file system, the mount point.
        if (campi.size() < 5) continue;
        righe.push_back({campi[2], campoMontaggio(campi[3]), campoMontaggio(campi[4])});
    }
    // A pointer into `righe`, which must not grow from here on; the loop below also uses it to
    // tell this row from the others.
    const Riga* suo = nullptr;
    for (const Riga& r : righe)
        if (r.punto == punto) suo = &r; // the last mount over the name is the one seen
    if (!suo) return {};
    QString migliore;
    qsizetype radiceMigliore = -1;
    for (const Riga& r : righe) {
        if (&r == suo || r.dispositivo != suo->dispositivo) continue;
        // The root "/" becomes empty so that adding the slash below gives "/" and not "//", which
        // no root would start with.
        const QString radice = r.radice == QLatin1String("/") ? QString() : r.radice;
        // The added slash matches whole folder names: `/dati` does not hold `/dati2/a.db`. It also
        // leaves out another mount of the same file, whose root is equal and not above it.
        if (!suo->radice.startsWith(radice + QLatin1Char('/'))) continue;
        // The shortest root wins, the first one on a tie. For the root `/srv/az/a.db`, a mount of
        // `/` at `/mnt/d` gives `/mnt/d/srv/az/a.db` and is preferred to a mount of `/srv`.
        if (radiceMigliore >= 0 && radice.size() >= radiceMigliore) continue;
        radiceMigliore = radice.size();
        // A mount point "/" would leave two slashes at the start; cleanPath makes them one.
        migliore = QDir::cleanPath(r.punto + suo->radice.mid(radice.size()));
    }
    return migliore == punto ? QString() : migliore;
}

// The other names of the file in its own folder (a hard link beside it).
QStringList altriNomi(const QString& path) {
    struct stat suo {};
    if (::stat(QFile::encodeName(path).constData(), &suo) != 0) return {};
    const QFileInfo nome(path);
    QStringList altri;
    const QDir cartella = nome.absoluteDir();
    // Only this folder is searched, so the list can be empty even when the link count says another
    // name exists.
    for (const QString& n : cartella.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (n == nome.fileName()) continue;
        struct stat st {};
        const QString p = cartella.filePath(n);
        // lstat does not follow links: a symbolic link beside the file has its own inode and is
        // not listed. Device and inode are compared together, as inode numbers repeat across file
        // systems.
        if (::lstat(QFile::encodeName(p).constData(), &st) == 0 && st.st_dev == suo.st_dev && st.st_ino == suo.st_ino)
            altri << nativo(p);
    }
    return altri;
}

} // namespace

Sguardo Guarda(const QString& path) {
    Sguardo s;
    struct statx st {};
    const int rc = ::statx(AT_FDCWD, QFile::encodeName(path).constData(), 0,
                           STATX_TYPE | STATX_NLINK | STATX_MNT_ID, &st);
    // Any failure, not only a missing file, leaves `esiste` false, and Rifiuto then gives no
    // refusal.
    if (rc != 0) return s;
    s.esiste = true;
    s.regolare = S_ISREG(st.stx_mode);
    s.collegamenti = st.stx_nlink;
    // The mask says whether the system reports this attribute at all; without it a zero bit would
    // not mean "not a mount".
    if (st.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) {
        s.montato = s.regolare && (st.stx_attributes & STATX_ATTR_MOUNT_ROOT);
    } else if (s.regolare && (st.stx_mask & STATX_MNT_ID)) {
        // An older system: a file on another mount than its folder is mounted itself.
        struct statx cartella {};
        // statx followed the links, so the folder must be that of the file finally reached: the
        // folder of a symbolic link may be on another mount and would make a plain file look
        // mounted.
        const QByteArray c = QFile::encodeName(QFileInfo(QFileInfo(path).canonicalFilePath()).absolutePath());
        s.montato = ::statx(AT_FDCWD, c.constData(), 0, STATX_MNT_ID, &cartella) == 0 &&
                    (cartella.stx_mask & STATX_MNT_ID) && cartella.stx_mnt_id != st.stx_mnt_id;
    }
    // The mount table holds resolved paths, so the name is resolved before it is looked up there.
    if (s.montato) s.origine = origineDelMontaggio(QFileInfo(path).canonicalFilePath());
    return s;
}

// The mount is judged before the link count, so a file with both gets the mount's sentence.
QString Rifiuto(const QString& path, const Sguardo& s) {
    if (!s.esiste || !s.regolare) return {};
    if (s.montato) {
        const QString dove = s.origine.isEmpty() ? QString() : QStringLiteral(" del file '%1'").arg(nativo(s.origine));
        return QStringLiteral("Il file '%1' è un archivio montato con un altro nome (un montaggio%2): non si apre con "
                              "questo nome, perché ogni nome avrebbe un registro delle modifiche suo e le postazioni "
                              "non vedrebbero l'una le registrazioni dell'altra; indicare il file con il suo nome.")
            .arg(nativo(path), dove);
    }
    if (s.collegamenti > 1) {
        const QStringList altri = altriNomi(path);
        const QString quali =
            altri.isEmpty() ? QString() : QStringLiteral(": '%1'").arg(altri.join(QStringLiteral("', '")));
        // Both values go in with one call to arg, so a "%2" inside a file name is not taken for a
        // marker.
        return QStringLiteral("Il file '%1' è un archivio che ha anche un altro nome (un collegamento fisso%2): non si "
                              "apre con questo nome né con l'altro, perché ogni nome avrebbe un registro delle "
                              "modifiche suo e le postazioni non vedrebbero l'una le registrazioni dell'altra; "
                              "eliminare l'altro nome, o farne una copia, e riaprire l'azienda.")
            .arg(nativo(path), quali);
    }
    return {};
}

QString Rifiuto(const QString& path) { return Rifiuto(path, Guarda(path)); }

QString RifiutoDescrittore(const QString& path) {
    const QFileInfo nome(path);
    // Only the folder is resolved. Resolving the whole path would follow the descriptor to its
    // file and hide it: `/dev/fd/7` has the folder `/dev/fd`, which resolves to something like
    // `/proc/1234/fd` and matches.
    const QString cartella = QFileInfo(nome.absolutePath()).canonicalFilePath();
    static const QRegularExpression descrittori(QStringLiteral("^/proc/([0-9]+|self|thread-self)(/task/[0-9]+)?/fd$"));
    if (cartella.isEmpty() || !descrittori.match(cartella).hasMatch()) return {};
    const QString file = nome.canonicalFilePath();
    const QString dove = file.isEmpty() ? QString() : QStringLiteral(", che porta al file '%1'").arg(nativo(file));
    return QStringLiteral("Il percorso '%1' non è il nome di un archivio ma un descrittore di file aperto da un "
                          "programma%2: un'azienda si apre con il percorso del suo archivio, indicare quello.")
        .arg(nativo(path), dove);
}

bool SuFileSystemDiRete(const QString& path) {
    {
        ProvaRete& p = provaRete();
        QMutexLocker l(&p.mutex);
        if (p.rete) return p.rete(path);
    }
    struct statfs st {};
    // The folder is asked, so the file itself need not exist yet; a failed statfs counts as not on
    // a network.
    const QString cartella = QFileInfo(path).absolutePath();
    if (::statfs(QFile::encodeName(cartella).constData(), &st) != 0) return false;
    switch (static_cast<unsigned long>(st.f_type)) {
    case 0x6969UL:     // NFS
    case 0x517BUL:     // SMB
    case 0xFF534D42UL: // CIFS
    case 0xFE534D42UL: // SMB2
        return true;
    default: return false;
    }
}

QString FraseAltraPostazioneInRete(const QString& path) {
    return QStringLiteral("L'archivio %1 è aperto su un'altra postazione: un'azienda su file in una cartella di rete si "
                          "apre da una postazione alla volta. Chiudere l'azienda sull'altra postazione e riaprirla; per "
                          "lavorare su più postazioni insieme l'azienda va tenuta su un server di database.")
        .arg(nativo(path));
}

void ImpostaFileSystemDiRete(std::function<bool(const QString& path)> rete) {
    ProvaRete& p = provaRete();
    QMutexLocker l(&p.mutex);
    p.rete = std::move(rete);
}

} // namespace ravo::db::nomearchivio
