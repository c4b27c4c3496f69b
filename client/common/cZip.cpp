// Zip archives through libzip; see cZip.h.
#include "common/cZip.h"
#include "db/sqlite/SqliteFile.h"
#include "runtime/RuntimeError.h"
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include "runtime/ScritturaFile.h"
#include <QSet>
#include <zip.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace ravo::client {

namespace {

constexpr qint32 kOk = 0, kFormat = 3, kAbort = 9, kRead = 11, kNone = 12, kWrite = 14, kCreate = 15, kParms = 16;
constexpr int kMaxSpecs = 1022;

bool jolly(const QString& s)
{
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

bool testo(const QByteArray& dati)
{
    return !dati.left(8192).contains('\0');
}

// An archive without entries: the end-of-central-directory record alone (libzip
// removes the file of an archive left empty), with the archive's comment.
bool scriviArchivioVuoto(const QString& percorso, const QByteArray& commento)
{
    QByteArray b("PK\x05\x06", 4);
    b.append(16, '\0');   // disk numbers, entry counts, directory size and offset: all zero
    const quint16 n = quint16(std::min<qsizetype>(commento.size(), 0xFFFF));
    b.append(char(n & 0xFF)).append(char(n >> 8)).append(commento.left(n));
    ScritturaFile f(percorso);
    return f.open(QIODevice::WriteOnly) && f.write(b) == b.size() && f.chiudi();
}

QByteArray converti(QByteArray dati, bool crlfToLf, bool lfToCrlf)
{
    if (crlfToLf)
        dati.replace("\r\n", "\n");
    if (lfToCrlf) {
        dati.replace("\r\n", "\n");
        dati.replace("\n", "\r\n");
    }
    return dati;
}


// The archive in memory, read and written by libzip through this source of ours: the
// bytes are the source's own (never a buffer of the caller's that libzip would free
// or share), and a change is always written as a whole new archive, committed into
// `dati` only when libzip finished it; until then `dati` is the archive as it was.
struct ArchivioInMemoria {
    QByteArray dati;
    QByteArray nuovo;
    qint64 lettura = 0, scrittura = 0;
    zip_error_t errore{};

    ArchivioInMemoria() { zip_error_init(&errore); }
    ~ArchivioInMemoria() { zip_error_fini(&errore); }
    ArchivioInMemoria(const ArchivioInMemoria&) = delete;
    ArchivioInMemoria& operator=(const ArchivioInMemoria&) = delete;

    static zip_int64_t comando(void* stato, void* dati, zip_uint64_t n, zip_source_cmd_t cmd)
    {
        return static_cast<ArchivioInMemoria*>(stato)->esegui(dati, n, cmd);
    }

    // A seek of the reading or the writing position, as libzip asks it.
    zip_int64_t sposta(qint64& posizione, qint64 fine, void* d, zip_uint64_t n)
    {
        const zip_int64_t p = zip_source_seek_compute_offset(zip_uint64_t(posizione), zip_uint64_t(fine), d, n, &errore);
        if (p < 0)
            return -1;
        posizione = p;
        return 0;
    }

    zip_int64_t esegui(void* d, zip_uint64_t n, zip_source_cmd_t cmd)
    {
        switch (cmd) {
        case ZIP_SOURCE_OPEN:
            lettura = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            const qint64 k = std::clamp<qint64>(dati.size() - lettura, 0, qint64(std::min<zip_uint64_t>(n, 1u << 30)));
            if (k > 0)
                std::memcpy(d, dati.constData() + lettura, size_t(k));
            lettura += k;
            return k;
        }
        case ZIP_SOURCE_CLOSE:
            return 0;
        case ZIP_SOURCE_STAT: {
            zip_stat_t* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, d, n, &errore);
            if (!st)
                return -1;
            zip_stat_init(st);
            st->size = zip_uint64_t(dati.size());
            st->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&errore, d, n);
        case ZIP_SOURCE_FREE:
            return 0;   // the state is the caller's, on its stack
        case ZIP_SOURCE_SEEK:
            return sposta(lettura, dati.size(), d, n);
        case ZIP_SOURCE_TELL:
            return lettura;
        case ZIP_SOURCE_BEGIN_WRITE:
            nuovo.clear();
            scrittura = 0;
            return 0;
        case ZIP_SOURCE_WRITE: {
            if (n > zip_uint64_t(1) << 30 || scrittura + qint64(n) > (qint64(1) << 31) - 1) {
                zip_error_set(&errore, ZIP_ER_MEMORY, 0);
                return -1;
            }
            if (nuovo.size() < scrittura + qint64(n))
                nuovo.resize(qsizetype(scrittura + qint64(n)));
            std::memcpy(nuovo.data() + scrittura, d, size_t(n));
            scrittura += qint64(n);
            return zip_int64_t(n);
        }
        case ZIP_SOURCE_SEEK_WRITE:
            return sposta(scrittura, nuovo.size(), d, n);
        case ZIP_SOURCE_TELL_WRITE:
            return scrittura;
        case ZIP_SOURCE_COMMIT_WRITE:
            dati = std::move(nuovo);
            nuovo = QByteArray();
            return 0;
        case ZIP_SOURCE_ROLLBACK_WRITE:
            nuovo = QByteArray();
            return 0;
        case ZIP_SOURCE_REMOVE:   // every entry gone: the caller writes the empty archive
            dati = QByteArray();
            return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(
                ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_COMMIT_WRITE,
                ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE,
                ZIP_SOURCE_SUPPORTS, -1);
        default:
            zip_error_set(&errore, ZIP_ER_OPNOTSUPP, 0);
            return -1;
        }
    }
};
} // namespace

void cZip::setMessageLevel(qint32 v)
{
    switch (v) {
    case 0: m_verbose = 1; m_quiet = 0; break;
    case 1: m_verbose = 0; m_quiet = 1; break;
    case 2: m_verbose = 0; m_quiet = 0; break;
    default: break;
    }
}

QString cZip::FileSpec(qint32 posizione) const
{
    if (posizione < 1 || posizione > m_specs.size())
        throw RuntimeError(9, QStringLiteral("Indice non compreso nell'intervallo"), QStringLiteral("cZip"));
    return m_specs.at(posizione - 1);
}

QString cZip::assoluto(const QString& spec) const
{
    if (QDir::isAbsolutePath(spec) || m_basePath.trimmed().isEmpty())
        return QDir::cleanPath(QDir::current().absoluteFilePath(spec));
    return QDir::cleanPath(QDir(m_basePath.trimmed()).absoluteFilePath(spec));
}

// The archive being written is never one of its own entries, whatever the
// patterns match.
QList<cZip::Voce> cZip::fileCorrispondenti(const QString& archivio) const
{
    const QString archivioReale = QFileInfo(archivio).canonicalFilePath();
    const QString base = m_basePath.trimmed().isEmpty() ? QDir::currentPath() : QDir(m_basePath.trimmed()).absolutePath();
    QDir::Filters filtri = QDir::Files | QDir::NoDotAndDotDot;
    if (m_system)
        filtri |= QDir::Hidden | QDir::System;
    QList<Voce> voci;
    QSet<QString> visti;
    auto nomeVoce = [&](const QString& path) {
        if (m_junkDirs)
            return QFileInfo(path).fileName();
        QString rel = QDir(base).relativeFilePath(path);
        if (rel.startsWith(QLatin1String("../")))
            rel = QFileInfo(path).absoluteFilePath().mid(1);   // outside the base: the path without its root
        return rel;
    };
    auto aggiungi = [&](const QString& path) {
        if (!archivioReale.isEmpty() && QFileInfo(path).canonicalFilePath() == archivioReale)
            return;
        const QString nome = nomeVoce(path);
        if (visti.contains(nome))
            return;
        visti.insert(nome);
        if (!m_junkDirs && !m_noDirEntries) {
            // Folder entries for every folder of the name, before the file.
            const QStringList parti = nome.split(QLatin1Char('/'));
            QString cartella;
            for (int i = 0; i + 1 < parti.size(); ++i) {
                cartella += parti.at(i) + QLatin1Char('/');
                if (!visti.contains(cartella)) {
                    visti.insert(cartella);
                    voci << Voce{QString(), cartella};
                }
            }
        }
        voci << Voce{path, nome};
    };
    for (const QString& spec : m_specs) {
        const QString abs = assoluto(spec);
        const QFileInfo fi(abs);
        const QString modello = fi.fileName();
        const QString cartella = fi.absolutePath();
        // A file that exists under the very name is that file, whatever characters
        // its name holds: a PDF named "a*b.pdf" is not a pattern for its neighbours.
        if (fi.isFile()) {
            aggiungi(abs);
            continue;
        }
        if (!jolly(modello)) {
            if (fi.isDir() && m_recurse) {
                QDirIterator it(abs, filtri, QDirIterator::Subdirectories);
                QStringList trovati;
                while (it.hasNext())
                    trovati << it.next();
                trovati.sort();
                for (const QString& t : trovati)
                    aggiungi(t);
            }
            continue;
        }
        QStringList trovati;
        if (m_recurse) {
            QDirIterator it(cartella, {modello}, filtri, QDirIterator::Subdirectories);
            while (it.hasNext())
                trovati << it.next();
        } else {
            for (const QString& n : QDir(cartella).entryList({modello}, filtri))
                trovati << cartella + QLatin1Char('/') + n;
        }
        trovati.sort();
        for (const QString& t : trovati)
            aggiungi(t);
    }
    return voci;
}

void cZip::messaggio(const QString& m)
{
    if (!m_quiet && Progress)
        Progress(1, m);
}

void cZip::Zip()
{
    m_result = 0;
    m_result = esegui(false);
}

void cZip::Delete()
{
    m_delete = 1;
    try {
        m_result = esegui(true);
    } catch (...) {
        m_delete = 0;
        throw;
    }
    m_delete = 0;
}

qint32 cZip::esegui(bool cancella)
{
    if (m_specs.size() > kMaxSpecs)
        throw RuntimeError(9, QStringLiteral("Troppe specifiche di file: al massimo %1.").arg(kMaxSpecs),
                           QStringLiteral("cZip"));
    if (m_zipFile.trimmed().isEmpty())
        return kCreate;
    const QString archivio = assoluto(m_zipFile.trimmed());
    const bool esiste = QFileInfo(archivio).isFile();

    QList<Voce> voci;
    if (!cancella) {
        voci = fileCorrispondenti(archivio);
        if (voci.isEmpty() && !m_comment)
            return kNone;
    } else if (!esiste) {
        return kNone;
    }

    // An archive that fails the library's stricter checks (an entry listed twice, a
    // name held twice, a directory that disagrees with the entries) is refused as it
    // is: written to, it would stay damaged.
    //
    // The archive is read through the one reader and written whole by the one writer,
    // in memory between: libzip's own opening of the path would close a descriptor of
    // a file the program may hold (a company's archive named as the target), and its
    // commit of a new file is not checked as the writer checks it.
    QByteArray letto;
    if (esiste && !db::LeggiFile(archivio, letto))
        return kRead;
    ArchivioInMemoria memoria;
    memoria.dati = letto;
    zip_error_t ze;
    zip_error_init(&ze);
    zip_source_t* sorgente = zip_source_function_create(&ArchivioInMemoria::comando, &memoria, &ze);
    zip_t* za = sorgente ? zip_open_from_source(sorgente, ZIP_CREATE | ZIP_CHECKCONS, &ze) : nullptr;
    if (!za) {
        const int errore = zip_error_code_zip(&ze);
        zip_error_fini(&ze);
        if (sorgente)
            zip_source_free(sorgente);
        return errore == ZIP_ER_INCONS || errore == ZIP_ER_EXISTS ? kFormat : kCreate;
    }
    zip_error_fini(&ze);
    // From here the archive owns the source: zip_close or zip_discard frees it.
    auto abbandona = [za](qint32 codice) {
        zip_discard(za);
        return codice;
    };
    // The archive as libzip closed it into memory, written in place of the old one.
    const auto chiudi = [&]() -> qint32 {
        zip_int32_t lunghezza = 0;
        const char* c = zip_get_archive_comment(za, &lunghezza, ZIP_FL_ENC_RAW);
        const QByteArray commento = c ? QByteArray(c, lunghezza) : QByteArray();
        if (zip_close(za) != 0)
            return abbandona(kWrite);
        const QByteArray& dati = memoria.dati;
        // Left without entries (a comment alone): libzip writes nothing, the archive stays empty.
        if (dati.isEmpty())
            return scriviArchivioVuoto(archivio, commento) ? kOk : kWrite;
        if (esiste && dati == letto)
            return kOk;   // nothing changed: the archive stays as it is
        return ScritturaFile::Scrivi(archivio, dati) ? kOk : kWrite;
    };

    if (cancella) {
        QList<QRegularExpression> modelli;
        for (const QString& s : m_specs)
            modelli << QRegularExpression(QRegularExpression::wildcardToRegularExpression(
                s, QRegularExpression::DefaultWildcardConversion));
        const zip_int64_t n = zip_get_num_entries(za, 0);
        int tolte = 0;
        for (zip_int64_t i = 0; i < n; ++i) {
            const char* nome = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
            if (!nome)
                continue;
            const QString q = QString::fromUtf8(nome);
            for (const QRegularExpression& re : modelli) {
                if (re.match(q).hasMatch() || re.match(QFileInfo(q).fileName()).hasMatch()) {
                    bool stop = false;
                    if (Cancel)
                        Cancel(q, stop);
                    if (stop)
                        return abbandona(kAbort);
                    messaggio(QStringLiteral("deleting: ") + q);
                    zip_delete(za, zip_uint64_t(i));
                    ++tolte;
                    break;
                }
            }
        }
        if (tolte == 0)
            return abbandona(kNone);
        if (tolte == n) {
            // Every entry deleted: the archive stays, empty.
            zip_int32_t lunghezza = 0;
            const char* c = zip_get_archive_comment(za, &lunghezza, ZIP_FL_ENC_RAW);
            const QByteArray commento = c ? QByteArray(c, lunghezza) : QByteArray();
            zip_discard(za);
            return scriviArchivioVuoto(archivio, commento) ? kOk : kWrite;
        }
        return chiudi();
    }

    QString password;
    if (m_encrypt) {
        for (int giro = 0; giro < 2; ++giro) {
            QString p;
            bool stop = false;
            if (PasswordRequest)
                PasswordRequest(p, 256, giro == 1, stop);
            else
                stop = true;
            if (stop || p.trimmed().isEmpty())
                return abbandona(kAbort);
            p = p.left(255);
            if (giro == 0)
                password = p;
            else if (p != password)
                return abbandona(kParms);
        }
    }
    if (m_comment) {
        QString commento;
        bool stop = false;
        if (CommentRequest)
            CommentRequest(commento, stop);
        else
            stop = true;
        if (stop || commento.trimmed().isEmpty())
            return abbandona(kAbort);
        const QByteArray c = commento.toUtf8().left(255);
        zip_set_archive_comment(za, c.constData(), zip_uint16_t(c.size()));
    }
    const QByteArray pw = password.toUtf8();

    for (const Voce& v : voci) {
        const QByteArray nome = v.nome.toUtf8();
        if (v.file.isEmpty()) {
            if (zip_name_locate(za, nome.constData(), 0) < 0)
                zip_dir_add(za, nome.constData(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        const QFileInfo fi(v.file);
        const zip_int64_t esistente = zip_name_locate(za, nome.constData(), 0);
        if (m_freshen || m_update) {
            if (esistente < 0 && m_freshen)
                continue;   // freshen replaces existing entries only
            if (esistente >= 0) {
                zip_stat_t st;
                zip_stat_init(&st);
                if (zip_stat_index(za, zip_uint64_t(esistente), 0, &st) == 0 && (st.valid & ZIP_STAT_MTIME)
                    && fi.lastModified().toSecsSinceEpoch() <= qint64(st.mtime))
                    continue;   // the entry is as new as the file
            }
        }
        bool stop = false;
        if (Cancel)
            Cancel(v.nome, stop);
        if (stop)
            return abbandona(kAbort);
        // The one reader: an attachment may be a file the program holds.
        QByteArray dati;
        if (!db::LeggiFile(v.file, dati))
            return abbandona(kRead);
        if ((m_crlfToLf || m_lfToCrlf) && testo(dati))
            dati = converti(dati, m_crlfToLf, m_lfToCrlf);
        void* copia = std::malloc(size_t(dati.size()) + 1);
        if (!copia)
            return abbandona(kRead);
        std::memcpy(copia, dati.constData(), size_t(dati.size()));
        zip_source_t* src = zip_source_buffer(za, copia, zip_uint64_t(dati.size()), 1);
        if (!src) {
            std::free(copia);
            return abbandona(kRead);
        }
        const zip_int64_t idx = zip_file_add(za, nome.constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
        if (idx < 0) {
            zip_source_free(src);
            return abbandona(kWrite);
        }
        zip_file_set_mtime(za, zip_uint64_t(idx), time_t(fi.lastModified().toSecsSinceEpoch()), 0);
        if (m_encrypt && zip_file_set_encryption(za, zip_uint64_t(idx), ZIP_EM_AES_256, pw.constData()) != 0)
            return abbandona(kWrite);
        messaggio((esistente >= 0 ? QStringLiteral("updating: ") : QStringLiteral("adding: ")) + v.nome);
    }
    return chiudi();
}

} // namespace ravo::client
