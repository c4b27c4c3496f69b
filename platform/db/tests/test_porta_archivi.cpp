// The files the engine keeps beside a company this process holds (its log, index,
// record, note), given where a database is opened (a model company, a client archive,
// a copy's source, a password probe) or where a file's bytes are read (a copy's
// source, a report's picture), by every path to them: refused in Italian, naming
// both files, before any descriptor of them is opened, while another program writes
// the company; the process keeps its locks and the other program's writes stay seen.
#include "AltroProgramma.h"
#include "DbTestFixture.h"
#include "db/sqlite/ArchiviAperti.h"
#include "db/sqlite/FileCompagni.h"
#include "db/sqlite/FilePassword.h"
#include "db/sqlite/PortaArchivi.h"
#include "db/sqlite/SqliteFile.h"
#include "runtime/ScritturaFile.h"
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ravo;
using namespace ravo::db;

namespace porta_archivi {

// The locks this process holds on the file, as one text.
QString LocksTenuti(const QString& file) { return ravo::test::LocksDelProcesso(file).join(QLatin1Char('|')); }

// The descriptor of this process that leads to `file`, as /proc/self/fd/N (read by
// its link, no descriptor opened); empty when none does.
QString DescrittoreDi(const QString& file) {
    const QString vero = QFileInfo(file).canonicalFilePath();
    QDirIterator it(QStringLiteral("/proc/self/fd"), QDir::System | QDir::Files | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString p = it.next();
        if (QFileInfo(p).symLinkTarget() == vero) return p;
    }
    return {};
}

// A folder bound over another for the test's life; empty when this machine does not let the test mount one.
struct Montaggio {
    QString cartella, punto;
    Montaggio(const QString& da, const QString& a) : punto(a) {
        QDir().mkpath(a);
        if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), da, a}) == 0) cartella = a;
    }
    // The mount point lies beside the test's own folder, so it is removed here.
    ~Montaggio() {
        if (!cartella.isEmpty()) QProcess::execute(QStringLiteral("umount"), {cartella});
        QDir().rmdir(punto);
    }
};

// Another program writing the company while the test works: 300 rows, one statement each.
struct ScrittoreEsterno {
    QProcess p;
    explicit ScrittoreEsterno(const QString& file) {
        QByteArray script = ".timeout 10000\nCREATE TABLE IF NOT EXISTS [Altro] (n INTEGER);\n";
        for (int i = 0; i < 300; ++i) script += "INSERT INTO [Altro] VALUES (" + QByteArray::number(i) + ");\n";
        p.start(QStandardPaths::findExecutable(QStringLiteral("sqlite3")), {QStringLiteral("-batch"), file});
        p.write(script);
        p.closeWriteChannel();
    }
    bool finito() {
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished(5000);
            return false;
        }
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
};

TEST(DbPortaArchivi, HeldFilesRefusedByEveryOpeningAndEveryPathForm) {
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("DEMARCHI.MDB"));
    ConnectionPtr cn = Connection::CreateFile(f);
    cn->Execute(QStringLiteral("CREATE TABLE t (x INTEGER)"));
    cn->Execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    const QString shm = f + QStringLiteral("-shm");
    ASSERT_TRUE(QFileInfo::exists(shm));
    ASSERT_TRUE(QFileInfo::exists(f + QStringLiteral("-wal")));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("sotto"))));
    Montaggio montaggio(dir.path(), dir.path() + QStringLiteral("-montata"));
    if (montaggio.cartella.isEmpty()) std::cerr << "no bind mount on this machine: that path form is not tried\n";

    // Each companion that exists now, by each path to it.
    struct Caso {
        QString compagno, percorso;
    };
    std::vector<Caso> casi;
    int n = 0;
    for (const QString& c : FileCompagni(f)) {
        if (!QFileInfo::exists(c)) continue;
        const QString nome = QFileInfo(c).fileName();
        const QString link = dir.filePath(QStringLiteral("modello%1.mdb").arg(++n));
        EXPECT_TRUE(QFile::link(c, link));
        casi.push_back({c, c});
        casi.push_back({c, link});
        casi.push_back({c, dir.path() + QStringLiteral("/sotto/../") + nome});
        if (const QString fd = DescrittoreDi(c); !fd.isEmpty()) casi.push_back({c, fd});
        if (!montaggio.cartella.isEmpty()) casi.push_back({c, montaggio.cartella + QLatin1Char('/') + nome});
    }
    ASSERT_GE(casi.size(), 8u);
    EXPECT_FALSE(DescrittoreDi(shm).isEmpty()) << "the engine's descriptor of the index is one of the path forms";

    const QString locksShm = LocksTenuti(shm), locksDb = LocksTenuti(f);
    ASSERT_FALSE(locksShm.isEmpty());
    const QString copia = dir.filePath(QStringLiteral("copia.mdb"));
    ScrittoreEsterno altro(f);
    EXPECT_EQ(ravo::test::ScrittureVisteDaAltri(
                  cn, f,
                  [&] {
                      for (const Caso& k : casi) {
                          SCOPED_TRACE(k.percorso.toStdString());
                          const QString atteso = QStringLiteral("Il file '%1' è il registro o l'indice dell'archivio "
                                                                "'%2' aperto nel programma: non si legge, scegliere un "
                                                                "altro file.")
                                                     .arg(k.percorso, f);
                          EXPECT_EQ(porta::Rifiuto(k.percorso).toStdString(), atteso.toStdString());
                          // As a company, a model or a client archive, and as a copy file.
                          for (const auto& apri :
                               {std::function<void()>([&] { Connection::OpenFile(k.percorso)->Close(); }),
                                std::function<void()>([&] { Connection::OpenFileWithoutLog(k.percorso)->Close(); }),
                                std::function<void()>([&] { FileHasPassword(k.percorso); })}) {
                              try {
                                  apri();
                                  ADD_FAILURE() << "opened";
                              } catch (const DbError& e) {
                                  EXPECT_EQ(e.Number(), dberr::FileTenuto);
                                  EXPECT_EQ(e.Description().toStdString(), atteso.toStdString());
                              }
                          }
                          // As a copy's source and as a picture's bytes.
                          QString m;
                          EXPECT_FALSE(ScritturaFile::Copia(k.percorso, copia, &m));
                          EXPECT_EQ(m.toStdString(), atteso.toStdString());
                          EXPECT_FALSE(QFileInfo::exists(copia));
                          QByteArray dati;
                          QString errore;
                          EXPECT_FALSE(LeggiFile(k.percorso, dati, &errore));
                          EXPECT_EQ(errore.toStdString(), atteso.toStdString());
                          EXPECT_EQ(LocksTenuti(shm).toStdString(), locksShm.toStdString());
                      }
                  }),
              "");
    EXPECT_TRUE(altro.finito()) << altro.p.readAllStandardError().toStdString();
    EXPECT_EQ(LocksTenuti(shm), locksShm);
    EXPECT_TRUE(LocksTenuti(f).contains(QLatin1String(" 1073741826 1073742335"))) << LocksTenuti(f).toStdString()
                                                                                    << " before: " << locksDb.toStdString();
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Altro]")).toLong(), 300) << "the other program's rows";
    // The company itself still opens, through the engine that shares the descriptor.
    ConnectionPtr seconda = Connection::OpenFile(f);
    EXPECT_EQ(seconda->Scalar(QStringLiteral("SELECT count(*) FROM t")).toLong(), 1);
    seconda->Close();
    cn->Close();
    cn.reset();
    // Once the company is closed its files are plain files again.
    EXPECT_EQ(porta::Rifiuto(shm), QString());
}

// The held company itself given by another path: where the engine would keep the log
// and index the held connections keep (a symbolic link, "..", its descriptor, the same
// folder by a bind mount) it opens, sharing the descriptor; by a hard link of another
// name, or of the same name in another folder, the engine would make a log of its own
// beside the link: refused in Italian by every opening, before the engine is asked,
// leaving nothing beside the link, the locks kept and another program's writes seen.
TEST(DbPortaArchivi, HeldCompanyByAnotherNameOpensOnlyWhereItsLogIs) {
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("DEMARCHI.MDB"));
    ConnectionPtr cn = Connection::CreateFile(f);
    cn->Execute(QStringLiteral("CREATE TABLE t (x INTEGER)"));
    cn->Execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    const QString shm = f + QStringLiteral("-shm");
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("sotto"))));
    const auto fisso = [&](const QString& nome) {
        const QString l = dir.filePath(nome);
        EXPECT_EQ(::link(QFile::encodeName(f).constData(), QFile::encodeName(l).constData()), 0) << nome.toStdString();
        return l;
    };
    const QString simbolico = dir.filePath(QStringLiteral("azienda.mdb"));
    ASSERT_TRUE(QFile::link(f, simbolico));
    Montaggio montaggio(dir.path(), dir.path() + QStringLiteral("-montata"));
    struct Caso {
        QString percorso;
        bool apre;
    };
    std::vector<Caso> casi{{f, true},
                           {simbolico, true},
                           {dir.path() + QStringLiteral("/sotto/../DEMARCHI.MDB"), true},
                           {fisso(QStringLiteral("MODELLO.MDB")), false},
                           {fisso(QStringLiteral("sotto/DEMARCHI.MDB")), false}};
    if (const QString fd = DescrittoreDi(f); !fd.isEmpty()) casi.push_back({fd, true});
    if (!montaggio.cartella.isEmpty()) casi.push_back({montaggio.cartella + QStringLiteral("/DEMARCHI.MDB"), true});
    const QString locksShm = LocksTenuti(shm);
    ASSERT_FALSE(locksShm.isEmpty());
    const auto cartellaDi = [](const QString& p) {
        return QDir(QFileInfo(p).absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    };
    EXPECT_EQ(ravo::test::ScrittureVisteDaAltri(
                  cn, f,
                  [&] {
                      for (const Caso& k : casi) {
                          SCOPED_TRACE(k.percorso.toStdString());
                          const QStringList prima = cartellaDi(k.percorso);
                          const QString atteso =
                              k.apre ? QString()
                                     : QStringLiteral("Il file '%1' è l'archivio '%2' aperto nel programma, con un altro "
                                                      "nome (un collegamento fisso): non si apre con questo nome, "
                                                      "indicare '%2'.")
                                           .arg(k.percorso, f);
                          EXPECT_EQ(porta::Rifiuto(k.percorso).toStdString(), atteso.toStdString());
                          for (const auto& apri :
                               {std::function<void()>([&] {
                                    ConnectionPtr altra = Connection::OpenFile(k.percorso);
                                    EXPECT_EQ(altra->Scalar(QStringLiteral("SELECT count(*) FROM t")).toLong(), 1);
                                    altra->Close();
                                }),
                                std::function<void()>([&] { FileHasPassword(k.percorso); })}) {
                              try {
                                  apri();
                                  EXPECT_TRUE(k.apre) << "opened";
                              } catch (const DbError& e) {
                                  EXPECT_FALSE(k.apre) << e.Description().toStdString();
                                  EXPECT_EQ(e.Number(), dberr::FileTenuto);
                                  EXPECT_EQ(e.Description().toStdString(), atteso.toStdString());
                              }
                          }
                          if (!k.apre) {
                              for (const QString& c : FileCompagni(k.percorso))
                                  EXPECT_FALSE(QFileInfo::exists(c)) << c.toStdString();
                              EXPECT_EQ(cartellaDi(k.percorso), prima);
                          }
                          EXPECT_EQ(LocksTenuti(shm).toStdString(), locksShm.toStdString());
                      }
                  }),
              "");
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM t")).toLong(), 1);
    cn->Close();
}

// A descriptor the gate gave that leads to a held file by the time it is closed (the
// path made a link to the index between the look and the opening) is kept open,
// never closed: the process keeps its lock. A descriptor of another file is closed.
TEST(DbPortaArchivi, DescriptorOfAHeldFileKeptOpenNotClosed) {
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("DEMARCHI.MDB"));
    ConnectionPtr cn = Connection::CreateFile(f);
    cn->Execute(QStringLiteral("CREATE TABLE t (x INTEGER)"));
    const QString shm = f + QStringLiteral("-shm");
    const QString locksShm = LocksTenuti(shm);
    ASSERT_FALSE(locksShm.isEmpty());
    EXPECT_EQ(ravo::test::ScrittureVisteDaAltri(cn, f,
                                                [&] {
                                                    const int fd = ::open(QFile::encodeName(shm).constData(), O_RDONLY);
                                                    ASSERT_GE(fd, 0);
                                                    EXPECT_EQ(archiviaperti::TrovaDescrittore(fd),
                                                              archiviaperti::Tenuto::Compagno);
                                                    porta::ChiudiLettura(fd);
                                                    EXPECT_NE(::fcntl(fd, F_GETFD), -1) << "kept open";
                                                    EXPECT_EQ(LocksTenuti(shm).toStdString(), locksShm.toStdString());
                                                }),
              "");
    const QString altro = dir.filePath(QStringLiteral("nota.txt"));
    ASSERT_TRUE(ScritturaFile::Scrivi(altro, "testo"));
    QString causa;
    const int fd = porta::ApriLettura(altro, &causa);
    ASSERT_GE(fd, 0) << causa.toStdString();
    EXPECT_EQ(archiviaperti::TrovaDescrittore(fd), archiviaperti::Tenuto::Nessuno);
    porta::ChiudiLettura(fd);
    EXPECT_EQ(::fcntl(fd, F_GETFD), -1) << "closed";
    cn->Close();
}

} // namespace porta_archivi
