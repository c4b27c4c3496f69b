// Whole-file and work-file writes that never take a failure for success; see ScritturaFile.h.
#include "runtime/ScritturaFile.h"
#include "runtime/ScritturaFile_Avanzamento.h"
#include "runtime/RuntimeError.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QStorageInfo>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace ravo {

namespace {

constexpr qint64 kSpento = -1;
constexpr qint64 kDaLeggere = -2;
std::atomic<qint64> g_liberi{kDaLeggere};
QMutex g_mutexCartella;
QString g_cartella;   // the full disk's folder, empty for every file

qint64 liberiProva() {
    qint64 v = g_liberi.load();
    if (v == kDaLeggere) {
        // "n" or "n:folder"
        const QString testo = qEnvironmentVariable("RAVO_PROVA_DISCO_PIENO");
        const qsizetype dp = testo.indexOf(QLatin1Char(':'));
        bool ok = false;
        const qint64 letto = (dp < 0 ? testo : testo.left(dp)).toLongLong(&ok);
        {
            QMutexLocker l(&g_mutexCartella);
            if (dp >= 0) g_cartella = QDir::cleanPath(testo.mid(dp + 1));
        }
        qint64 atteso = kDaLeggere;
        g_liberi.compare_exchange_strong(atteso, ok && letto >= 0 ? letto : kSpento);
        v = g_liberi.load();
    }
    return v;
}

bool sulDiscoPieno(const QString& percorso) {
    QMutexLocker l(&g_mutexCartella);
    if (g_cartella.isEmpty()) return true;
    const QString p = QDir::cleanPath(QFileInfo(percorso).absoluteFilePath());
    return p == g_cartella || p.startsWith(g_cartella + QLatin1Char('/'));
}

// Takes up to n of the bytes the test switch leaves free: how many fit.
qint64 prendiLiberi(qint64 n, const QString& percorso) {
    qint64 v = liberiProva();
    if (v >= 0 && !sulDiscoPieno(percorso)) return n;
    while (v >= 0) {
        const qint64 presi = std::min(v, n);
        if (g_liberi.compare_exchange_weak(v, v - presi)) return presi;
    }
    return n;
}

std::atomic<ScritturaFile::ArchivioAperto> g_archivioAperto{nullptr};
QMutex g_mutexSincronizza;
ScritturaFile::SincronizzaCartella g_sincronizza;
ScritturaFile::SincronizzaDati g_sincronizzaDati;
std::atomic<int (*)(const QString&, QString*, int*)> g_apriLettura{nullptr};
std::atomic<void (*)(int)> g_chiudiLettura{nullptr};

// A descriptor to read the file at a path, through the data layer's gate once it holds
// a database (before, none is held); -1 with the cause or the error number.
int apriLettura(const QString& percorso, QString* causa, int* numeroErrore) {
    if (const auto f = g_apriLettura.load()) return f(percorso, causa, numeroErrore);
    const int fd = ::open(QFile::encodeName(percorso).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0 && numeroErrore) *numeroErrore = errno;
    return fd;
}

void chiudiLettura(int fd) {
    if (fd < 0) return;
    if (const auto f = g_chiudiLettura.load()) f(fd);
    else ::close(fd);
}

ScritturaFile::Tenuto tenuto(const QString& percorso, QString* archivio = nullptr) {
    const ScritturaFile::ArchivioAperto f = g_archivioAperto.load();
    return f ? f(percorso, archivio) : ScritturaFile::Tenuto::Nessuno;
}

enum class Esame { Libero, Archivio, Bloccato };

// A file that is no database of this process, opened for a look: a database of the
// engine (by its first bytes), or held locked by another program, with fcntl (which
// F_OFD_GETLK sees) or with flock (which it does not: a lock of our own tells).
Esame esamina(const QString& percorso) {
    QString rifiuto;
    const int fd = apriLettura(percorso, &rifiuto, nullptr);
    if (fd < 0) return rifiuto.isEmpty() ? Esame::Libero : Esame::Archivio;
    Esame e = Esame::Libero;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        char testata[16];
        struct flock l {};
        l.l_type = F_WRLCK;
        l.l_whence = SEEK_SET;
        if (::pread(fd, testata, sizeof testata, 0) == qint64(sizeof testata) &&
            std::memcmp(testata, "SQLite format 3", sizeof testata) == 0)
            e = Esame::Archivio;
        else if (::fcntl(fd, F_OFD_GETLK, &l) == 0 && l.l_type != F_UNLCK)
            e = Esame::Bloccato;
        else if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            e = errno == EWOULDBLOCK ? Esame::Bloccato : Esame::Libero;
        else
            ::flock(fd, LOCK_UN);
    }
    ::close(fd);
    return e;
}

// ".<name><suffix>" beside a file: the name of that file, else empty.
QString accantoA(const QString& nome, QLatin1String suffisso) {
    if (nome.size() > suffisso.size() + 1 && nome.startsWith(QLatin1Char('.')) && nome.endsWith(suffisso))
        return nome.mid(1, nome.size() - 1 - suffisso.size());
    return {};
}

int sincronizzaDiSistema(const QString& cartella) {
    const int fd = ::open(QFile::encodeName(cartella).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0; // a folder that cannot be read cannot be synced either
    const int r = ::fsync(fd);
    const int e = errno;
    ::close(fd);
    return r == 0 ? 0 : e;
}

} // namespace

ScritturaFile::ScritturaFile(const QString& percorso, Modo modo, Destinazione destinazione)
    : m_percorso(percorso), m_modo(modo), m_destinazione(destinazione) {}

void ScritturaFile::ImpostaArchivioAperto(ArchivioAperto controllo) {
    g_archivioAperto.store(controllo);
}

void ScritturaFile::ImpostaLettura(Lettura lettura) {
    g_apriLettura.store(lettura.apri);
    g_chiudiLettura.store(lettura.chiudi);
}

void ScritturaFile::ImpostaSincronizzaDati(SincronizzaDati sincronizza) {
    QMutexLocker l(&g_mutexSincronizza);
    g_sincronizzaDati = std::move(sincronizza);
}

int ScritturaFile::Sincronizza(const QString& cartella) {
    SincronizzaCartella f;
    {
        QMutexLocker l(&g_mutexSincronizza);
        f = g_sincronizza;
    }
    return f ? f(cartella) : sincronizzaDiSistema(cartella);
}

void ScritturaFile::ImpostaSincronizzaCartella(SincronizzaCartella sincronizza) {
    QMutexLocker l(&g_mutexSincronizza);
    g_sincronizza = std::move(sincronizza);
}

QString ScritturaFile::FileProtetto(const QString& percorso, Destinazione destinazione) {
    const QFileInfo fi(percorso);
    // The file any link leads to is the one written.
    const bool esiste = fi.exists();
    const QString p = esiste ? fi.canonicalFilePath() : QDir::cleanPath(fi.absoluteFilePath());
    const QFileInfo vero(p);
    const QString nome = vero.fileName();
    const QString cartella = vero.absolutePath() + QLatin1Char('/');
    // The database a log, an index or a log record belongs to.
    QString base;
    for (const QLatin1String s : {QLatin1String("-wal"), QLatin1String("-shm"), QLatin1String("-journal")})
        if (nome.size() > s.size() && nome.endsWith(s)) base = p.chopped(s.size());
    if (const QString b = accantoA(nome, QLatin1String(".registro-log")); !b.isEmpty()) base = cartella + b;
    // The program's own databases and their companions first, by identity (a hard link
    // under another name is the same file): no descriptor of them is opened.
    QString archivio;
    switch (tenuto(p, &archivio)) {
    case Tenuto::Archivio: return QStringLiteral("è l'archivio di un'azienda aperto nel programma, scegliere un altro file");
    case Tenuto::Compagno:
        return QStringLiteral("è il registro o l'indice dell'archivio %1 aperto nel programma, scegliere un altro file")
            .arg(QDir::toNativeSeparators(archivio));
    case Tenuto::Nessuno: break;
    }
    if (!base.isEmpty() && tenuto(base) == Tenuto::Archivio)
        return QStringLiteral("è il registro o l'indice dell'archivio %1 aperto nel programma, scegliere un altro file")
            .arg(QDir::toNativeSeparators(base));
    if (destinazione == Destinazione::Uscita) {
        if (QFileInfo(vero.absolutePath()).fileName().compare(QLatin1String("D_AZI"), Qt::CaseInsensitive) == 0) {
            if (nome.endsWith(QLatin1String("PARAM.INI"), Qt::CaseInsensitive))
                return QStringLiteral("è il file dei parametri di un'azienda, scegliere un altro file");
            if (nome.endsWith(QLatin1String("CHIAVE.KEY"), Qt::CaseInsensitive))
                return QStringLiteral("è la chiave delle password di un'azienda, scegliere un altro file");
        }
        // A company's lock file and its clean-close note, beside its database.
        if (const QString b = accantoA(nome, QLatin1String(".lock")); !b.isEmpty() && QFileInfo::exists(cartella + b))
            return QStringLiteral("è il file di blocco dell'archivio %1, scegliere un altro file")
                .arg(QDir::toNativeSeparators(cartella + b));
        if (const QString b = accantoA(nome, QLatin1String(".chiusura")); !b.isEmpty() && QFileInfo::exists(cartella + b))
            return QStringLiteral("è la nota di chiusura dell'archivio %1, scegliere un altro file")
                .arg(QDir::toNativeSeparators(cartella + b));
        if (const QString causa = fileDelProgramma(p); !causa.isEmpty()) return causa;
    }
    switch (esiste ? esamina(p) : Esame::Libero) {
    case Esame::Archivio:
        if (destinazione == Destinazione::Uscita) return QStringLiteral("è un archivio di dati, scegliere un altro file");
        break;
    case Esame::Bloccato: return QStringLiteral("è in uso da un altro programma, chiuderlo o scegliere un altro file");
    case Esame::Libero: break;
    }
    if (destinazione == Destinazione::Uscita && !base.isEmpty() && QFileInfo::exists(base) && esamina(base) == Esame::Archivio)
        return QStringLiteral("è il registro o l'indice dell'archivio %1, scegliere un altro file")
            .arg(QDir::toNativeSeparators(base));
    return {};
}

ScritturaFile::~ScritturaFile() {
    if (!m_fatto) annulla();
}

int ScritturaFile::handle() const { return m_file ? m_file->handle() : -1; }

void ScritturaFile::ProvaDiscoPieno(qint64 byteLiberi, const QString& cartella) {
    {
        QMutexLocker l(&g_mutexCartella);
        g_cartella = cartella.isEmpty() ? QString() : QDir::cleanPath(QFileInfo(cartella).absoluteFilePath());
    }
    g_liberi.store(byteLiberi < 0 ? kSpento : byteLiberi);
}

bool ScritturaFile::open(OpenMode modo) {
    if (isOpen() || m_file) return false;
    m_errno = 0;
    m_causa.clear();
    m_fatto = false;
    m_alPosto = false;
    m_precedente = m_modo == Modo::Sostituisci && QFileInfo(m_percorso).isFile();
    if (const QString rifiuto = FileProtetto(m_percorso, m_destinazione); !rifiuto.isEmpty()) {
        fallisci(0, rifiuto);
        return false;
    }
    if (m_modo == Modo::Sostituisci) {
        auto f = std::make_unique<QSaveFile>(m_percorso);
        // Unbuffered: each write reaches the file at once, and its failure is seen there.
        errno = 0;
        const bool ok = f->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
        const int e = errno;
        if (!ok) {
            fallisci(e ? e : errnoApertura(), e ? QString() : f->errorString());
            return false;
        }
        m_file = std::move(f);
    } else {
        auto f = std::make_unique<QFile>(m_percorso);
        errno = 0;
        const bool ok = f->open(QIODevice::WriteOnly | QIODevice::Unbuffered |
                                (m_modo == Modo::Accoda ? QIODevice::Append : QIODevice::Truncate));
        const int e = errno;
        if (!ok) {
            fallisci(e ? e : errnoApertura(), e ? QString() : f->errorString());
            return false;
        }
        m_inizio = m_modo == Modo::Accoda ? f->size() : -1;
        m_file = std::move(f);
    }
    return QIODevice::open((modo & ~QIODevice::ReadOnly) | QIODevice::WriteOnly | QIODevice::Unbuffered);
}

// Small writes gather in a block of our own, written and checked when full and at
// the commit: a line at a time costs no system call each.
qint64 ScritturaFile::writeData(const char* dati, qint64 n) {
    if (!m_file || fallita()) return -1;
    if (m_blocco.isEmpty() && n >= kBlocco) return scriviSulFile(dati, n) ? n : -1;
    m_blocco.append(dati, qsizetype(n));
    if (m_blocco.size() >= kBlocco && !svuota()) return -1;
    return n;
}

bool ScritturaFile::svuota() {
    if (m_blocco.isEmpty()) return !fallita();
    const bool ok = scriviSulFile(m_blocco.constData(), m_blocco.size());
    m_blocco.resize(0);
    return ok;
}

bool ScritturaFile::scriviSulFile(const char* dati, qint64 n) {
    if (!m_file || fallita()) return false;
    const qint64 possibili = prendiLiberi(n, m_percorso);
    qint64 scritti = 0;
    while (scritti < possibili) {
        errno = 0;
        const qint64 r = m_file->write(dati + scritti, possibili - scritti);
        const int e = errno;
        if (r <= 0) {
            // No error number: the disk's room tells whether it is full.
            const QStorageInfo disco(QFileInfo(m_percorso).absolutePath());
            fallisci(e ? e : (disco.isValid() && disco.bytesAvailable() < n - scritti ? ENOSPC : EIO),
                     e ? QString() : m_file->errorString());
            return false;
        }
        scritti += r;
    }
    if (possibili < n) {
        fallisci(ENOSPC);
        return false;
    }
    return true;
}

bool ScritturaFile::scrivi(const QByteArray& dati) {
    if (dati.isEmpty()) return isOpen() && !fallita();
    return write(dati) == dati.size() && !fallita();
}

bool ScritturaFile::scarica() { return isOpen() && svuota(); }

bool ScritturaFile::chiudi() {
    svuota();
    if (!m_file || !isOpen() || fallita() || m_file->error() != QFileDevice::NoError) {
        if (!m_file && !fallita()) fallisci(EBADF);
        if (m_file && !fallita()) fallisci(EIO, m_file->errorString());
        annulla();
        return false;
    }
    // The data on the disk before the name moves to them (a late failure of a network
    // or quota file system shows here).
    // Work files are read back by this run only: they need no sync.
    if (m_modo == Modo::Sostituisci) {
        SincronizzaDati f;
        {
            QMutexLocker l(&g_mutexSincronizza);
            f = g_sincronizzaDati;
        }
        errno = 0;
        const int fd = m_file->handle();
        const int e = f ? f(m_percorso, fd) : (::fdatasync(fd) == 0 ? 0 : errno);
        if (e != 0 && e != EINVAL && e != EROFS) {
            fallisci(e);
            annulla();
            return false;
        }
    }
    if (auto* sf = dynamic_cast<QSaveFile*>(m_file.get())) {
        errno = 0;
        const bool ok = sf->commit();
        const int e = errno;
        if (!ok) {
            fallisci(e ? e : EIO, e ? QString() : sf->errorString());
            QIODevice::close();
            return false;
        }
    } else {
        m_file->close();
        if (m_file->error() != QFileDevice::NoError) {
            fallisci(EIO, m_file->errorString());
            QIODevice::close();
            return false;
        }
    }
    m_file.reset();
    m_fatto = true;
    QIODevice::close();
    // The new name lasts only once the folder's entry is on the disk: what the caller
    // stores on the strength of the file must not outlive it after a power cut.
    if (m_modo == Modo::Sostituisci) {
        const QFileInfo scritto(m_percorso);
        const QString cartella =
            QFileInfo(scritto.canonicalFilePath().isEmpty() ? scritto.absoluteFilePath() : scritto.canonicalFilePath())
                .absolutePath();
        const int e = Sincronizza(cartella);
        if (e != 0 && e != EINVAL && e != EROFS) {
            m_alPosto = true;
            fallisci(e);
            return false;
        }
    }
    return true;
}

void ScritturaFile::annulla() {
    m_blocco.clear();
    if (m_file) {
        if (auto* sf = dynamic_cast<QSaveFile*>(m_file.get()))
            sf->cancelWriting();   // the temporary is removed with it: the old file stays
        else
            m_file->close();
        m_file.reset();
    }
    if (isOpen()) QIODevice::close();
}

void ScritturaFile::fallisci(int numeroErrore, const QString& causa) {
    if (fallita()) return;   // the first failure is the cause
    m_errno = numeroErrore;
    if (numeroErrore == 0) m_causa = causa.isEmpty() ? QStringLiteral("errore sconosciuto") : causa;
    setErrorString(messaggio());
    // The cut temporary goes at once: its room is given back to the disk, and nothing
    // written after can make it whole. A cut work file goes too (one appended to goes
    // back to its size at the opening): no later step reads half of it as whole.
    if (m_file) {
        if (auto* sf = dynamic_cast<QSaveFile*>(m_file.get())) {
            sf->cancelWriting();
        } else {
            m_file->close();
            if (m_modo == Modo::Tronca)
                QFile::remove(m_percorso);
            else if (m_inizio >= 0)
                ::truncate(QFile::encodeName(m_percorso).constData(), m_inizio);
        }
        m_file.reset();
    }
}

// An opening that left no error number: what the folder or the file says.
int ScritturaFile::errnoApertura() const {
    const QFileInfo fi(m_percorso);
    const QFileInfo cartella(fi.absolutePath());
    if (!cartella.exists()) return ENOENT;
    if (!cartella.isDir()) return ENOTDIR;
    if (fi.isDir()) return EISDIR;
    const QStorageInfo disco(cartella.absoluteFilePath());
    if (disco.isValid() && disco.isReadOnly()) return EROFS;
    if ((fi.exists() && !fi.isWritable()) || !cartella.isWritable()) return EACCES;
    return 0;
}

QString ScritturaFile::CausaErrore(int e) {
    switch (e) {
    case 0: return QString();
    case ENOSPC:
    case EDQUOT: return QStringLiteral("disco pieno, liberare spazio e riprovare");
    case EROFS: return QStringLiteral("il disco è di sola lettura");
    case EACCES:
    case EPERM: return QStringLiteral("accesso negato, il file o la cartella è di sola lettura o mancano i permessi");
    case ENOENT:
    case ENOTDIR: return QStringLiteral("la cartella non esiste");
    case EISDIR: return QStringLiteral("al suo posto c'è una cartella");
    case ENAMETOOLONG: return QStringLiteral("il nome del file è troppo lungo");
    case EIO: return QStringLiteral("errore del disco durante la scrittura");
    case EFBIG: return QStringLiteral("il file supera la dimensione che il sistema consente");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("il file è in uso");
    case EMFILE:
    case ENFILE: return QStringLiteral("troppi file aperti");
    default:
        return QStringLiteral("errore di sistema %1 (%2)").arg(e).arg(QString::fromLocal8Bit(std::strerror(e)));
    }
}

QString ScritturaFile::causa() const { return m_errno ? CausaErrore(m_errno) : m_causa; }

QString ScritturaFile::messaggio() const {
    if (m_alPosto)
        return QStringLiteral("Il file %1 è al suo posto%2, ma la cartella che lo contiene non è stata registrata sul "
                              "disco (%3): dopo un'interruzione di corrente il file potrebbe mancare, ripetere "
                              "l'operazione.")
            .arg(QDir::toNativeSeparators(m_percorso),
                 m_precedente ? QStringLiteral(" (il file precedente non c'è più)") : QString(), causa());
    return QStringLiteral("Impossibile scrivere il file %1: %2.").arg(QDir::toNativeSeparators(m_percorso), causa());
}

void ScritturaFile::solleva() const { throw RuntimeError(err::PathFileAccessError, messaggio()); }

bool ScritturaFile::Scrivi(const QString& percorso, const QByteArray& dati, QString* messaggio,
                           Destinazione destinazione) {
    ScritturaFile f(percorso, Modo::Sostituisci, destinazione);
    if (f.apri() && f.scrivi(dati) && f.chiudi()) return true;
    if (messaggio) *messaggio = f.messaggio();
    return false;
}

void ScritturaFile::ScriviOSolleva(const QString& percorso, const QByteArray& dati, Destinazione destinazione) {
    QString m;
    if (!Scrivi(percorso, dati, &m, destinazione)) throw RuntimeError(err::PathFileAccessError, m);
}

bool ScritturaFile::Copia(const QString& sorgente, const QString& destinazione, QString* messaggio, Destinazione uso) {
    ScritturaFile out(destinazione, Modo::Sostituisci, uso);
    if (!CopiaSenzaChiudere(sorgente, out, messaggio)) return false;
    if (out.chiudi()) return true;
    if (messaggio) *messaggio = out.messaggio();
    return false;
}

namespace {
thread_local AvanzamentoCopia* g_avanzamentoCopia = nullptr;
}

AvanzamentoCopia::AvanzamentoCopia(Copiati copiati)
    : m_copiati(std::move(copiati)), m_prima(std::exchange(g_avanzamentoCopia, this)) {}

AvanzamentoCopia::~AvanzamentoCopia() { g_avanzamentoCopia = m_prima; }

void AvanzamentoCopia::Racconta(qint64 copiati, qint64 dimensione) {
    if (g_avanzamentoCopia && g_avanzamentoCopia->m_copiati) g_avanzamentoCopia->m_copiati(copiati, dimensione);
}

bool ScritturaFile::CopiaSenzaChiudere(const QString& sorgente, ScritturaFile& out, QString* messaggio) {
    const auto illeggibile = [&](const QString& causa) {
        out.annulla();
        if (messaggio)
            *messaggio = QStringLiteral("Impossibile leggere il file %1: %2.").arg(QDir::toNativeSeparators(sorgente), causa);
        return false;
    };
    // Through the data layer's gate: the source may be a file the program holds.
    QString rifiuto;
    int errore = 0;
    const int fd = apriLettura(sorgente, &rifiuto, &errore);
    if (fd < 0) {
        if (!rifiuto.isEmpty()) {
            if (messaggio) *messaggio = rifiuto;
            return false;
        }
        return illeggibile(errore == ENOENT ? QStringLiteral("il file non esiste")
                           : errore == EINVAL ? QStringLiteral("non è un file ordinario")
                                              : CausaErrore(errore));
    }
    struct Chiusura {
        int fd;
        ~Chiusura() { chiudiLettura(fd); }
    } chiusura{fd};
    struct stat st {};
    ::fstat(fd, &st);
    bool ok = out.apri();
    // The copy keeps the source's permissions, as a plain file copy does: a key
    // readable by its owner alone stays so.
    if (ok && ::fchmod(out.handle(), st.st_mode & 07777) != 0) out.fallisci(errno);
    ok = ok && !out.fallita();
    QByteArray b(1 << 20, Qt::Uninitialized);
    for (qint64 posizione = 0; ok;) {
        const ssize_t n = ::pread(fd, b.data(), size_t(b.size()), posizione);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return illeggibile(CausaErrore(errno));
        if (n == 0) break;
        posizione += n;
        ok = out.scrivi(QByteArray(b.constData(), qsizetype(n)));
        if (ok) AvanzamentoCopia::Racconta(posizione, std::max<qint64>(posizione, qint64(st.st_size)));
    }
    if (ok && out.scarica()) return true;
    if (messaggio) *messaggio = out.messaggio();
    out.annulla();
    return false;
}

} // namespace ravo
