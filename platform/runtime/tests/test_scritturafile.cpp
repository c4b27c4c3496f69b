#include "runtime/RuntimeError.h"
#include "runtime/ScritturaFile.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cerrno>
#include "support/QtPrinters.h"

using ravo::ScritturaFile;

namespace test_scritturafile {

QByteArray Leggi(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<assente>");
}

void Metti(const QString& path, const QByteArray& dati) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(dati), dati.size());
}

// The test switch is process-wide: every test leaves it off.
struct DiscoPieno {
    explicit DiscoPieno(qint64 liberi) { ScritturaFile::ProvaDiscoPieno(liberi); }
    ~DiscoPieno() { ScritturaFile::ProvaDiscoPieno(-1); }
};

} // namespace test_scritturafile

using namespace test_scritturafile;

// A file written in blocks on a disk with `liberi` bytes free: written whole, or
// the old file untouched, no temporary left, the cause named.
TEST(ScritturaFile, FullDiskKeepsTheOldFileAndNamesTheCause) {
    const QByteArray vecchio = "vecchio contenuto\r\n";
    const QByteArray blocco(4096, 'x');
    struct Caso { qint64 liberi; int blocchi; bool riesce; } casi[] = {
        {0, 1, false}, {100, 1, false}, {4095, 1, false}, {4096, 1, true},
        {3 * 4096 - 1, 3, false}, {3 * 4096, 3, true}, {1 << 20, 3, true}, {-1, 3, true}};
    for (const Caso& c : casi) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("PARAM.INI"));
        Metti(path, vecchio);
        QString messaggio;
        bool ok;
        {
            DiscoPieno disco(c.liberi);
            ScritturaFile f(path);
            ok = f.apri();
            for (int i = 0; ok && i < c.blocchi; ++i) ok = f.scrivi(blocco);
            ok = ok && f.chiudi();
            messaggio = f.messaggio();
            EXPECT_EQ(f.fallita(), !ok);
            if (!ok) {
                EXPECT_EQ(f.numeroErrore(), ENOSPC) << c.liberi;
            }
        }
        EXPECT_EQ(ok, c.riesce) << c.liberi;
        EXPECT_EQ(Leggi(path), c.riesce ? blocco.repeated(c.blocchi) : vecchio) << c.liberi;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("PARAM.INI")}) << c.liberi;
        if (!c.riesce) {
            EXPECT_EQ(messaggio, QStringLiteral("Impossibile scrivere il file %1: disco pieno, liberare spazio e riprovare.")
                                     .arg(path));
        }
    }
}

// The free bytes are shared by the files written after the switch, as on one disk;
// the one-call forms and the copy keep the old file too.
// A copy keeps the source's permissions whether it makes the file or replaces one:
// a key readable by its owner alone is never readable by others, even for a moment.
TEST(ScritturaFile, CopyKeepsTheSourcePermissions) {
    QTemporaryDir dir;
    const QString chiave = dir.filePath(QStringLiteral("key")), nuova = dir.filePath(QStringLiteral("nuova")),
                  vecchia = dir.filePath(QStringLiteral("vecchia"));
    Metti(chiave, "segreto");
    Metti(vecchia, "vecchio");
    const QFileDevice::Permissions soloProprietario = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(chiave, soloProprietario));
    ASSERT_TRUE(QFile::setPermissions(vecchia, soloProprietario | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    for (const QString& destinazione : {nuova, vecchia}) {
        QString m;
        ASSERT_TRUE(ScritturaFile::Copia(chiave, destinazione, &m)) << m.toStdString();
        EXPECT_EQ(Leggi(destinazione), "segreto");
        EXPECT_EQ(QFile::permissions(destinazione), QFile::permissions(chiave)) << destinazione.toStdString();
        EXPECT_FALSE(QFile::permissions(destinazione) & (QFileDevice::ReadGroup | QFileDevice::ReadOther))
            << destinazione.toStdString();
    }
}

TEST(ScritturaFile, OneCallWritesAndCopiesShareTheFreeRoom) {
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.txt")), b = dir.filePath(QStringLiteral("b.txt")),
                  c = dir.filePath(QStringLiteral("c.txt"));
    Metti(b, "B");
    Metti(c, "C");
    DiscoPieno disco(10);
    QString m;
    EXPECT_TRUE(ScritturaFile::Scrivi(a, "123456", &m)) << m.toStdString();
    EXPECT_FALSE(ScritturaFile::Scrivi(b, "123456", &m));
    EXPECT_TRUE(m.contains(QStringLiteral("disco pieno"))) << m.toStdString();
    EXPECT_EQ(Leggi(b), "B");
    EXPECT_FALSE(ScritturaFile::Copia(a, c, &m));
    EXPECT_EQ(Leggi(c), "C");
    try {
        ScritturaFile::ScriviOSolleva(c, "xxxxx");
        ADD_FAILURE() << "no error";
    } catch (const ravo::RuntimeError& e) {
        EXPECT_EQ(e.Number(), ravo::err::PathFileAccessError);
        EXPECT_TRUE(e.Description().contains(QStringLiteral("disco pieno"))) << e.Description().toStdString();
    }
    ScritturaFile::ProvaDiscoPieno(-1);
    EXPECT_TRUE(ScritturaFile::Copia(a, c, &m)) << m.toStdString();
    EXPECT_EQ(Leggi(c), "123456");

    // A full disk under one folder only (the output folder's, Temp's).
    QDir(dir.path()).mkdir(QStringLiteral("uscita"));
    ScritturaFile::ProvaDiscoPieno(0, dir.filePath(QStringLiteral("uscita")));
    EXPECT_TRUE(ScritturaFile::Scrivi(dir.filePath(QStringLiteral("uscitabis.txt")), "fuori")) << "a sibling folder is another disk";
    EXPECT_FALSE(ScritturaFile::Scrivi(dir.filePath(QStringLiteral("uscita/x.pdf")), "dentro"));
}

// A writer that only knows a device (a PDF writer, a text stream) and ends with
// close() leaves the old file; a work file appended to reports a full disk too.
TEST(ScritturaFile, DeviceCloseCancelsAndWorkFilesFail) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stampa.pdf"));
    Metti(path, "PDF vecchio");
    {
        ScritturaFile f(path);
        ASSERT_TRUE(f.apri());
        QIODevice& d = f;
        EXPECT_EQ(d.write("%PDF-1.4"), 8);
        d.close();
        EXPECT_FALSE(f.chiudi());
    }
    EXPECT_EQ(Leggi(path), "PDF vecchio");
    {
        ScritturaFile f(path);
        ASSERT_TRUE(f.apri());
        f.scrivi("mai chiuso");
    }
    EXPECT_EQ(Leggi(path), "PDF vecchio");

    const QString lavoro = dir.filePath(QStringLiteral("lavoro.tmp"));
    Metti(lavoro, "riga 1\r\n");
    {
        ScritturaFile f(lavoro, ScritturaFile::Modo::Accoda);
        ASSERT_TRUE(f.apri());
        EXPECT_TRUE(f.scrivi("riga 2\r\n"));
        EXPECT_TRUE(f.chiudi());
    }
    EXPECT_EQ(Leggi(lavoro), "riga 1\r\nriga 2\r\n");
    DiscoPieno disco(3);
    ScritturaFile f(lavoro, ScritturaFile::Modo::Tronca);
    ASSERT_TRUE(f.apri());
    EXPECT_TRUE(f.scrivi("riga 3\r\n"));   // waits in the block
    EXPECT_FALSE(f.scarica());
    EXPECT_FALSE(f.scrivi("4"));   // once failed, nothing more is taken
    EXPECT_FALSE(f.chiudi());
    EXPECT_EQ(f.numeroErrore(), ENOSPC);
}

// The causes a user can act on, from the system's error or from the folder itself.
TEST(ScritturaFile, CausesAreNamedInItalian) {
    struct { int e; const char* causa; } casi[] = {
        {ENOSPC, "disco pieno, liberare spazio e riprovare"},
        {EDQUOT, "disco pieno, liberare spazio e riprovare"},
        {EROFS, "il disco è di sola lettura"},
        {EACCES, "accesso negato, il file o la cartella è di sola lettura o mancano i permessi"},
        {ENOENT, "la cartella non esiste"},
        {EIO, "errore del disco durante la scrittura"}};
    for (const auto& c : casi) EXPECT_EQ(ScritturaFile::CausaErrore(c.e), QString::fromUtf8(c.causa)) << c.e;
    EXPECT_TRUE(ScritturaFile::CausaErrore(EXDEV).startsWith(QStringLiteral("errore di sistema 18 ")));

    QTemporaryDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("cartella"));
    struct { QString path; int e; } file[] = {
        {dir.filePath(QStringLiteral("manca/file.txt")), ENOENT},
        {dir.filePath(QStringLiteral("cartella")), EISDIR}};
    for (const auto& c : file) {
        ScritturaFile f(c.path);
        EXPECT_FALSE(f.apri()) << c.path.toStdString();
        EXPECT_EQ(f.numeroErrore(), c.e) << c.path.toStdString();
        EXPECT_EQ(f.messaggio(), QStringLiteral("Impossibile scrivere il file %1: %2.").arg(c.path, ScritturaFile::CausaErrore(c.e)));
    }
}

// A real full file system, and the same one read-only. It needs a tmpfs mount
// (root, or a machine that allows it).
TEST(ScritturaFile, RealFullAndReadOnlyFileSystem) {
    QTemporaryDir dir;
    const QString punto = dir.filePath(QStringLiteral("disco"));
    QDir().mkpath(punto);
    if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                   QStringLiteral("size=64k"), QStringLiteral("tmpfs"), punto}) != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root or mount rights): the real full disk is not tried";
    struct Smonta {
        QString p;
        ~Smonta() { QProcess::execute(QStringLiteral("umount"), {p}); }
    } smonta{punto};

    const QString path = punto + QStringLiteral("/tracciato.txt");
    const QByteArray vecchio(1000, 'v');
    Metti(path, vecchio);
    // Fill the disk but for two pages (8 KB).
    {
        QFile riempi(punto + QStringLiteral("/riempi"));
        ASSERT_TRUE(riempi.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray k(4096, 'r');
        while (riempi.write(k) == k.size()) {}
    }
    QFile::resize(punto + QStringLiteral("/riempi"), QFileInfo(punto + QStringLiteral("/riempi")).size() - 8192);
    // 9,500 bytes in records of 250, as a telematic file is written.
    const QByteArray record = QByteArray(248, 'A') + "\r\n";
    ScritturaFile f(path);
    bool ok = f.apri();
    for (int i = 0; ok && i < 38; ++i) ok = f.scrivi(record);
    ok = ok && f.chiudi();
    EXPECT_FALSE(ok);
    EXPECT_EQ(f.numeroErrore(), ENOSPC);
    EXPECT_TRUE(f.messaggio().contains(QStringLiteral("disco pieno"))) << f.messaggio().toStdString();
    EXPECT_EQ(Leggi(path), vecchio);
    EXPECT_EQ(QDir(punto).entryList(QDir::Files).size(), 2);

    // A small file fits; then read-only.
    QString m;
    EXPECT_TRUE(ScritturaFile::Scrivi(path, "piccolo", &m)) << m.toStdString();
    EXPECT_EQ(Leggi(path), "piccolo");
    ASSERT_EQ(QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), punto}), 0);
    EXPECT_FALSE(ScritturaFile::Scrivi(path, "nuovo", &m));
    EXPECT_EQ(m, QStringLiteral("Impossibile scrivere il file %1: il disco è di sola lettura.").arg(path));
    EXPECT_EQ(Leggi(path), "piccolo");
}
