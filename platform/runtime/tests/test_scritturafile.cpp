#include "runtime/RuntimeError.h"
#include "runtime/ScritturaFile.h"
#include "support/FileImmutabile.h"
#include "support/FineDiscoPieno.h"
#include "support/LimiteDimensioneFile.h"
#include "support/QtPrinters.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <vector>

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

// What is renamed into place is made lasting with its folder: the folder is synced
// after the rename (the file is already the new one when it is), and only for a
// whole file that takes a name; a sync that fails is a failed write.
TEST(ScritturaFile, FolderSyncedAfterTheRename) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("invio.xml"));
    Metti(path, "vecchio");
    struct Chiamata {
        QString cartella;
        QByteArray contenuto;
    };
    std::vector<Chiamata> chiamate;
    int risposta = 0;
    ScritturaFile::ImpostaSincronizzaCartella([&](const QString& cartella) {
        chiamate.push_back({cartella, Leggi(path)});
        return risposta;
    });
    struct Ripristina {
        ~Ripristina() { ScritturaFile::ImpostaSincronizzaCartella({}); }
    } ripristina;

    QString m;
    ASSERT_TRUE(ScritturaFile::Scrivi(path, "nuovo", &m)) << m.toStdString();
    ASSERT_EQ(chiamate.size(), 1u);
    EXPECT_EQ(chiamate[0].cartella, QFileInfo(dir.path()).canonicalFilePath());
    EXPECT_EQ(chiamate[0].contenuto, "nuovo") << "synced after the rename, not before";

    // A work file takes no new name; a failed file takes none either.
    chiamate.clear();
    {
        ScritturaFile f(dir.filePath(QStringLiteral("lavoro.tmp")), ScritturaFile::Modo::Tronca);
        ASSERT_TRUE(f.apri());
        EXPECT_TRUE(f.scrivi("x"));
        EXPECT_TRUE(f.chiudi());
    }
    {
        ravo::test::FineDiscoPieno fine;
        ScritturaFile::ProvaDiscoPieno(2);
        EXPECT_FALSE(ScritturaFile::Scrivi(path, "troppo lungo"));
    }
    EXPECT_TRUE(chiamate.empty());

    // A folder the disk cannot sync: the file is not reported written, and the message
    // says what is so: the new file is under the name, the old one is gone.
    risposta = EIO;
    const QString dopo = QStringLiteral(", ma la cartella che lo contiene non è stata registrata sul disco (errore del "
                                        "disco durante la scrittura): dopo un'interruzione di corrente il file potrebbe "
                                        "mancare, ripetere l'operazione.");
    EXPECT_FALSE(ScritturaFile::Scrivi(path, "ultimo", &m));
    EXPECT_EQ(m, QStringLiteral("Il file %1 è al suo posto (il file precedente non c'è più)").arg(path) + dopo);
    EXPECT_EQ(Leggi(path), "ultimo");
    const QString nuovo = dir.filePath(QStringLiteral("nuovo.xml"));
    EXPECT_FALSE(ScritturaFile::Scrivi(nuovo, "primo", &m));
    EXPECT_EQ(m, QStringLiteral("Il file %1 è al suo posto").arg(nuovo) + dopo);
    // A write that fails before the rename still says nothing changed.
    {
        ravo::test::FineDiscoPieno fine;
        ScritturaFile::ProvaDiscoPieno(2);
        EXPECT_FALSE(ScritturaFile::Scrivi(path, "troppo lungo", &m));
    }
    EXPECT_EQ(m, QStringLiteral("Impossibile scrivere il file %1: disco pieno, liberare spazio e riprovare.").arg(path));
    EXPECT_EQ(Leggi(path), "ultimo");
    ScritturaFile::ImpostaSincronizzaCartella({});
    EXPECT_EQ(ScritturaFile::Sincronizza(dir.path()), 0) << "the system's own sync of a real folder";
}

// A whole file's data reach the disk before it takes its name: synced once, while the
// old file is still under the name; a sync that fails keeps the old file and names the
// cause. Work files are read back by this run only: not synced.
TEST(ScritturaFile, DataSyncedBeforeTheRename) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("invio.xml"));
    Metti(path, "vecchio");
    struct Chiamata {
        QString percorso;
        QByteArray sottoIlNome;
        bool descrittore;
    };
    std::vector<Chiamata> chiamate;
    int risposta = 0;
    ScritturaFile::ImpostaSincronizzaDati([&](const QString& p, int fd) {
        chiamate.push_back({p, Leggi(path), fd >= 0});
        return risposta;
    });
    struct Ripristina {
        ~Ripristina() { ScritturaFile::ImpostaSincronizzaDati({}); }
    } ripristina;
    QString m;
    ASSERT_TRUE(ScritturaFile::Scrivi(path, "nuovo", &m)) << m.toStdString();
    ASSERT_EQ(chiamate.size(), 1u);
    EXPECT_EQ(chiamate[0].percorso, path);
    EXPECT_EQ(chiamate[0].sottoIlNome, "vecchio") << "synced before the rename";
    EXPECT_TRUE(chiamate[0].descrittore);
    ASSERT_TRUE(ScritturaFile::Copia(path, dir.filePath(QStringLiteral("copia.xml")), &m)) << m.toStdString();
    EXPECT_EQ(chiamate.size(), 2u) << "a copy is a whole file too";
    {
        ScritturaFile f(dir.filePath(QStringLiteral("lavoro.tmp")), ScritturaFile::Modo::Tronca);
        ASSERT_TRUE(f.apri());
        EXPECT_TRUE(f.scrivi("x"));
        EXPECT_TRUE(f.chiudi());
    }
    EXPECT_EQ(chiamate.size(), 2u);
    risposta = EIO;
    EXPECT_FALSE(ScritturaFile::Scrivi(path, "mai", &m));
    EXPECT_EQ(m, QStringLiteral("Impossibile scrivere il file %1: errore del disco durante la scrittura.").arg(path));
    EXPECT_EQ(Leggi(path), "nuovo");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).join(u' ').toStdString(), "copia.xml invio.xml lavoro.tmp");
}

// The files the program keeps for itself are refused as outputs by the writer alone,
// in a program that links nothing else (no set-up of the services' own): the
// workstation's key by any path to it, the settings in the program folder.
TEST(ScritturaFile, TheProgramsOwnFilesRefusedWithNoSetUp) {
    QTemporaryDir dir;
    const QString chiave = dir.filePath(QStringLiteral("config/ravo/key"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(chiave).absolutePath()));
    Metti(chiave, "chiave della postazione");
    const QString link = dir.filePath(QStringLiteral("esportazione.csv"));
    ASSERT_TRUE(QFile::link(chiave, link));
    const QString home = dir.filePath(QStringLiteral("ravo"));
    ASSERT_TRUE(QDir().mkpath(home));
    const QByteArray vecchiaChiave = qgetenv("RAVO_KEY_FILE"), vecchiaHome = qgetenv("RAVO_HOME");
    qputenv("RAVO_KEY_FILE", QFile::encodeName(chiave));
    qputenv("RAVO_HOME", QFile::encodeName(home));
    struct Ripristina {
        QByteArray chiave, home;
        ~Ripristina() {
            chiave.isNull() ? qunsetenv("RAVO_KEY_FILE") : qputenv("RAVO_KEY_FILE", chiave);
            home.isNull() ? qunsetenv("RAVO_HOME") : qputenv("RAVO_HOME", home);
        }
    } ripristina{vecchiaChiave, vecchiaHome};
    const QString suChiave = QStringLiteral("è la chiave delle password di questa postazione, scegliere un altro file");
    const std::pair<QString, QString> casi[] = {
        {chiave, suChiave},
        {link, suChiave},
        {home + QStringLiteral("/Aziatti.ini"),
         QStringLiteral("è un file di impostazioni del programma (Aziatti.ini), scegliere un altro file")},
        {home + QStringLiteral("/kelmo.INI"),
         QStringLiteral("è un file di impostazioni del programma (Kelmo.ini), scegliere un altro file")},
        {dir.filePath(QStringLiteral("Aziatti.ini")), QString()},
    };
    for (const auto& [p, causa] : casi) {
        SCOPED_TRACE(p.toStdString());
        EXPECT_EQ(ScritturaFile::FileProtetto(p).toStdString(), causa.toStdString());
        EXPECT_EQ(ScritturaFile::Scrivi(p, "sovrascritto"), causa.isEmpty());
        EXPECT_EQ(ScritturaFile::FileProtetto(p, ScritturaFile::Destinazione::FileAzienda), QString()) << "its own writer";
    }
    EXPECT_EQ(Leggi(chiave), "chiave della postazione");
}

// A commit whose rename fails (the folder made immutable once the file is open): the
// old file stays and the cause is named.
TEST(ScritturaFile, FailedCommitKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString cartella = dir.filePath(QStringLiteral("uscita"));
    ASSERT_TRUE(QDir().mkpath(cartella));
    const QString path = cartella + QStringLiteral("/registro.pdf");
    Metti(path, "vecchio");
    ScritturaFile f(path);
    ASSERT_TRUE(f.apri());
    EXPECT_TRUE(f.scrivi(QByteArray(100000, 'n')));
    if (!ravo::test::Immutabile(cartella, true))
        GTEST_SKIP() << "this machine does not let a test make a folder immutable (FS_IOC_SETFLAGS)";
    const bool ok = f.chiudi();
    ravo::test::Immutabile(cartella, false);
    EXPECT_FALSE(ok);
    EXPECT_EQ(f.numeroErrore(), EPERM);
    EXPECT_EQ(f.messaggio(),
              QStringLiteral("Impossibile scrivere il file %1: %2.").arg(path, ScritturaFile::CausaErrore(EPERM)));
    EXPECT_EQ(Leggi(path), "vecchio");
}

// A work file is written from empty each time: a second, shorter run holds only itself.
TEST(ScritturaFile, WorkFileWrittenFromEmptyTwice) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Liqiva.txt"));
    for (const QByteArray& testo : {QByteArray(70000, 'a') + "fine lunga\r\n", QByteArray("corta\r\n")}) {
        ScritturaFile f(path, ScritturaFile::Modo::Tronca);
        ASSERT_TRUE(f.apri());
        EXPECT_TRUE(f.scrivi(testo));
        EXPECT_TRUE(f.chiudi());
        EXPECT_EQ(Leggi(path), testo);
    }
}

// A work file cut by a full disk is not left for a later step to read as whole: one
// written from empty goes, one appended to goes back to what it held.
TEST(ScritturaFile, FailedWorkFileLeavesNoCutFile) {
    QTemporaryDir dir;
    const QString tronca = dir.filePath(QStringLiteral("Liqiva.txt")),
                  accoda = dir.filePath(QStringLiteral("mastrini.txt"));
    Metti(tronca, "stampa di ieri\r\n");
    Metti(accoda, "scheda 1\r\n");
    ravo::test::FineDiscoPieno fine;
    for (const auto& [path, modo] :
         {std::pair{tronca, ScritturaFile::Modo::Tronca}, std::pair{accoda, ScritturaFile::Modo::Accoda}}) {
        // Each with room for some of its blocks: the failure comes after bytes reached the file.
        ScritturaFile::ProvaDiscoPieno(100000);
        ScritturaFile f(path, modo);
        ASSERT_TRUE(f.apri());
        bool ok = true;
        for (int i = 0; ok && i < 40; ++i) ok = f.scrivi(QByteArray(4096, 'r'));
        EXPECT_FALSE(ok && f.chiudi());
    }
    EXPECT_FALSE(QFileInfo::exists(tronca));
    EXPECT_EQ(Leggi(accoda), "scheda 1\r\n");
}

// Without a file system to fill: a file size limit makes the system refuse the write
// past it, as a full disk does. Lines written through Qt's own buffered text stream
// are caught at the last block, and the old file stays.
TEST(ScritturaFile, BufferedWritesCaughtWithoutAMountedDisk) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stampa.txt"));
    Metti(path, "vecchio");
    bool ok;
    QString messaggio;
    {
        ravo::test::LimiteDimensioneFile limite(8192);
        ScritturaFile f(path);
        ok = f.apri();
        {
            QTextStream out(&f);
            for (int i = 0; i < 400; ++i) out << QStringLiteral("riga %1 di una stampa di prova\r\n").arg(i, 4);
            out.flush();
        }
        ok = ok && f.chiudi();
        messaggio = f.messaggio();
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(messaggio,
              QStringLiteral("Impossibile scrivere il file %1: %2.").arg(path, ScritturaFile::CausaErrore(EFBIG)));
    EXPECT_EQ(Leggi(path), "vecchio");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("stampa.txt")});
}

// What the writer never writes over, by any path to it, with the old bytes kept and
// the reason named: a company's parameter file and key (the program's own writer
// for them passes), any database file and its log, index and log record, a file
// another program holds locked. An ordinary file passes.
TEST(ScritturaFile, CompanyFilesAndHeldFilesRefused) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("D_AZI"));
    QDir(dir.path()).mkpath(QStringLiteral("ARCHIVI"));
    const QString archivio = dir.filePath(QStringLiteral("ARCHIVI/ABCARCHI.MDB"));
    Metti(archivio, QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0'));
    const QString bloccato = dir.filePath(QStringLiteral("aperto.xlsx"));
    Metti(bloccato, "del foglio di calcolo");
    const QString collegamento = dir.filePath(QStringLiteral("collegamento.csv"));
    ASSERT_TRUE(QFile::link(archivio, collegamento));
    // Another program's lock, as the system shows it to this process: an open file
    // description of its own holds it.
    const int fd = ::open(QFile::encodeName(bloccato).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct flock l {};
    l.l_type = F_WRLCK;
    l.l_whence = SEEK_SET;
    ASSERT_EQ(::fcntl(fd, F_OFD_SETLK, &l), 0);
    // One held with flock, which the fcntl query does not see.
    const QString conFlock = dir.filePath(QStringLiteral("conflock.ods"));
    Metti(conFlock, "di un altro programma");
    const int fdFlock = ::open(QFile::encodeName(conFlock).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(fdFlock, 0);
    ASSERT_EQ(::flock(fdFlock, LOCK_SH), 0);
    // A company's lock file and clean-close note beside its database.
    const QString fileBlocco = dir.filePath(QStringLiteral("ARCHIVI/.ABCARCHI.MDB.lock"));
    const QString nota = dir.filePath(QStringLiteral("ARCHIVI/.ABCARCHI.MDB.chiusura"));
    Metti(fileBlocco, "");
    Metti(nota, "chiusa");
    const QString archivioNativo = QDir::toNativeSeparators(archivio);
    struct Caso {
        QString path;
        QString causa;
        bool delProgramma;
    } casi[] = {
        {dir.filePath(QStringLiteral("D_AZI/ABCPARAM.INI")),
         QStringLiteral("è il file dei parametri di un'azienda, scegliere un altro file"), false},
        {dir.filePath(QStringLiteral("D_AZI/abcchiave.key")),
         QStringLiteral("è la chiave delle password di un'azienda, scegliere un altro file"), false},
        {dir.filePath(QStringLiteral("D_AZI/ABCPARAM.INI")), QString(), true},
        {archivio, QStringLiteral("è un archivio di dati, scegliere un altro file"), false},
        {archivio + QStringLiteral("-wal"), QString(), true}, // the program's work copy of a log
        {collegamento, QStringLiteral("è un archivio di dati, scegliere un altro file"), false},
        {archivio + QStringLiteral("-wal"),
         QStringLiteral("è il registro o l'indice dell'archivio %1, scegliere un altro file").arg(archivioNativo),
         false},
        {archivio + QStringLiteral("-shm"),
         QStringLiteral("è il registro o l'indice dell'archivio %1, scegliere un altro file").arg(archivioNativo),
         false},
        {dir.filePath(QStringLiteral("ARCHIVI/.ABCARCHI.MDB.registro-log")),
         QStringLiteral("è il registro o l'indice dell'archivio %1, scegliere un altro file").arg(archivioNativo),
         false},
        {bloccato, QStringLiteral("è in uso da un altro programma, chiuderlo o scegliere un altro file"), false},
        {conFlock, QStringLiteral("è in uso da un altro programma, chiuderlo o scegliere un altro file"), false},
        {fileBlocco, QStringLiteral("è il file di blocco dell'archivio %1, scegliere un altro file").arg(archivioNativo),
         false},
        {nota, QStringLiteral("è la nota di chiusura dell'archivio %1, scegliere un altro file").arg(archivioNativo),
         false},
        {dir.filePath(QStringLiteral(".ALTRO.MDB.lock")), QString(), false}, // beside no database
        {dir.filePath(QStringLiteral("ABCPARAM.INI")), QString(), false},
        {dir.filePath(QStringLiteral("ARCHIVI/ABCARCHI.MDB.csv")), QString(), false},
    };
    for (const Caso& c : casi) {
        const QByteArray prima = Leggi(c.path);
        const auto uso =
            c.delProgramma ? ScritturaFile::Destinazione::FileAzienda : ScritturaFile::Destinazione::Uscita;
        EXPECT_EQ(ScritturaFile::FileProtetto(c.path, uso), c.causa) << c.path.toStdString();
        QString m;
        const bool ok = ScritturaFile::Scrivi(c.path, "sovrascritto", &m, uso);
        EXPECT_EQ(ok, c.causa.isEmpty()) << c.path.toStdString();
        if (!c.causa.isEmpty()) {
            EXPECT_EQ(
                m,
                QStringLiteral("Impossibile scrivere il file %1: %2.").arg(QDir::toNativeSeparators(c.path), c.causa));
            EXPECT_EQ(Leggi(c.path), prima) << c.path.toStdString();
        }
    }
    // Work files too: an archive is never truncated or appended to.
    for (const auto modo : {ScritturaFile::Modo::Tronca, ScritturaFile::Modo::Accoda}) {
        ScritturaFile f(archivio, modo);
        EXPECT_FALSE(f.apri());
    }
    EXPECT_TRUE(Leggi(archivio).startsWith("SQLite format 3"));
    ::close(fd);
    ::close(fdFlock);
    EXPECT_TRUE(ScritturaFile::Scrivi(bloccato, "libero")) << "once the other program lets it go";
    EXPECT_TRUE(ScritturaFile::Scrivi(conFlock, "libero"));

    // A database the data layer says this process holds is refused before any look at it.
    const QString aperto = dir.filePath(QStringLiteral("aperto.mdb"));
    static QString s_aperto;
    s_aperto = aperto;
    ScritturaFile::ImpostaArchivioAperto([](const QString& p, QString* archivio) {
        if (p == s_aperto) return ScritturaFile::Tenuto::Archivio;
        if (p != s_aperto + QStringLiteral(".ultimo")) return ScritturaFile::Tenuto::Nessuno;
        if (archivio) *archivio = s_aperto;
        return ScritturaFile::Tenuto::Compagno;
    });
    EXPECT_EQ(ScritturaFile::FileProtetto(aperto),
              QStringLiteral("è l'archivio di un'azienda aperto nel programma, scegliere un altro file"));
    EXPECT_EQ(ScritturaFile::FileProtetto(aperto + QStringLiteral("-wal")),
              QStringLiteral("è il registro o l'indice dell'archivio %1 aperto nel programma, scegliere un altro file")
                  .arg(QDir::toNativeSeparators(aperto)));
    // A companion the data layer knows by its identity, whatever its name.
    EXPECT_EQ(ScritturaFile::FileProtetto(aperto + QStringLiteral(".ultimo")),
              QStringLiteral("è il registro o l'indice dell'archivio %1 aperto nel programma, scegliere un altro file")
                  .arg(QDir::toNativeSeparators(aperto)));
    ScritturaFile::ImpostaArchivioAperto(nullptr);
    EXPECT_EQ(ScritturaFile::FileProtetto(aperto), QString());
}
