// A company file is one thing whatever name reaches it: a second workstation that gives
// it by a name whose log and index lie where the first's do (a symbolic link to the file
// or to its folder, "..", the folder by a bind mount) shares the first's log, each seeing
// the other's commits; by a name that would get a log of its own (a hard link, in the
// folder or another; a bind mount of the file itself) it is refused in Italian, and a file
// with a hard link is refused under every name, whoever holds it, leaving nothing beside
// either name. On a network file system the company is one workstation's at a time.
#include "FileProva.h"
#include "MontaggioProva.h"
#include "SecondaPostazione.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/sqlite/AperturaArchivio.h"
#include "db/sqlite/ControlloArchivio.h"
#include "db/sqlite/FileCompagni.h"
#include "db/sqlite/NomeArchivio.h"
#include "db/sqlite/RegistroLog.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ravo;
using namespace ravo::db;
using ravo::test::MontaggioProva;
using ravo::test::SecondaPostazione;

namespace nomi_archivio {

// The program's opening of the company at `argomenti[0]`, rows "<argomenti[1]> n" saved
// one commit each (`argomenti[2]` of them), the count of the rows of `argomenti[3]` read
// after them, the company closed: "aperta <count>", or why not. `argomenti[4]` "rete": on
// a network file system; `argomenti[5]` "diretta": the connection opened without the
// opening's check.
RAVO_SECONDA_POSTAZIONE(ApreConUnNome) {
    const QString f = argomenti.value(0);
    if (argomenti.value(4) == QLatin1String("rete"))
        nomearchivio::ImpostaFileSystemDiRete([](const QString&) { return true; });
    if (argomenti.value(5) != QLatin1String("diretta"))
        if (const QString problema = ProblemaArchivio(f, QString()); !problema.isEmpty())
            return QStringLiteral("rifiutata: ") + problema;
    ConnectionPtr c;
    try {
        c = Connection::OpenFile(f);
    } catch (const DbError& e) {
        return QStringLiteral("non aperta %1 %2").arg(e.Number()).arg(e.Description());
    }
    for (int i = 0; i < argomenti.value(2).toInt(); ++i)
        c->Execute(QStringLiteral("INSERT INTO t (b) VALUES (?)"), {Variant(argomenti.value(1) + QString::number(i))});
    const long altre =
        c->Scalar(QStringLiteral("SELECT count(*) FROM t WHERE b LIKE ? || '%'"), {Variant(argomenti.value(3))}).toLong();
    c->Close();
    return QStringLiteral("aperta %1").arg(altre);
}

// On a network file system: the company at `argomenti[0]` opened, five rows saved one
// commit each, then a death without closing.
RAVO_SECONDA_POSTAZIONE(InReteSalvaEMuore) {
    nomearchivio::ImpostaFileSystemDiRete([](const QString&) { return true; });
    if (const QString problema = ProblemaArchivio(argomenti.value(0), QString()); !problema.isEmpty())
        return QStringLiteral("rifiutata: ") + problema;
    const ConnectionPtr c = Connection::OpenFile(argomenti.value(0));
    for (int i = 0; i < 5; ++i) c->Execute(QStringLiteral("INSERT INTO t (b) VALUES ('morta')"));
    ::_exit(0);
}

QString NuovaAzienda(const QString& f) {
    const ConnectionPtr cn = Connection::CreateFile(f);
    cn->Execute(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT)"));
    cn->Close();
    EXPECT_EQ(ProblemaArchivio(f, QString()), QString());
    return f;
}

QStringList Cartella(const QString& path) {
    return QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden | QDir::System);
}

QString Fisso(const QString& da, const QString& a) {
    QDir().mkpath(QFileInfo(a).absolutePath());
    EXPECT_EQ(::link(QFile::encodeName(da).constData(), QFile::encodeName(a).constData()), 0) << a.toStdString();
    return a;
}

bool Rifiutata(const QString& esito, const QString& nome, const char* come) {
    return esito.startsWith(QStringLiteral("rifiutata: Il file '%1' è un archivio").arg(nome)) &&
           esito.contains(QLatin1String(come)) && esito.contains(QLatin1String("non si apre con questo nome"));
}

// Every name a second workstation can reach the company by, while the first (this
// process) holds it and commits: a name whose log is the first's opens and shares it (its
// commits seen by the first at once, the first's by it); any other is refused by the
// opening and by the connection, nothing made beside it, and the first's rows all there.
TEST(NomiArchivio, OgniNomeCondivideIlLogOERifiutato) {
    QTemporaryDir dir;
    const QString cartella = dir.filePath(QStringLiteral("ARCHIVI"));
    ASSERT_TRUE(QDir().mkpath(cartella + QStringLiteral("/sotto")));
    const QString f = NuovaAzienda(cartella + QStringLiteral("/AZ.mdb"));
    ASSERT_TRUE(QFile::link(f, dir.filePath(QStringLiteral("simbolico.mdb"))));
    ASSERT_TRUE(QFile::link(cartella, dir.filePath(QStringLiteral("cartella-simbolica"))));
    MontaggioProva file(f, dir.filePath(QStringLiteral("AZmontato.mdb")), true);
    MontaggioProva montata(cartella, dir.filePath(QStringLiteral("montata")), false);
    struct Caso {
        QString nome;
        const char* rifiuto; // nullptr: shares the log
    };
    std::vector<Caso> casi{{f, nullptr},
                           {dir.filePath(QStringLiteral("simbolico.mdb")), nullptr},
                           {dir.filePath(QStringLiteral("cartella-simbolica/AZ.mdb")), nullptr},
                           {cartella + QStringLiteral("/sotto/../AZ.mdb"), nullptr}};
    if (!montata.dove.isEmpty()) casi.push_back({montata.dove + QStringLiteral("/AZ.mdb"), nullptr});
    if (!file.dove.isEmpty()) casi.push_back({file.dove, "montaggio"});
    else ADD_FAILURE() << "this machine mounts no file: the bind mount of the file is not tried";
    const ConnectionPtr cn = Connection::OpenFile(f);
    long mie = 0;
    int n = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome.toStdString());
        cn->Execute(QStringLiteral("INSERT INTO t (b) VALUES ('prima')"));
        ++mie;
        const QStringList prima = Cartella(c.nome);
        const QString chi = QStringLiteral("b%1-").arg(n++);
        SecondaPostazione b(QString(), "ApreConUnNome", {c.nome, chi, QStringLiteral("5"), QStringLiteral("prima")});
        const QString esito = b.Esito();
        if (!c.rifiuto) {
            EXPECT_EQ(esito, QStringLiteral("aperta %1").arg(mie)) << "the first's commits seen";
            EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM t WHERE b LIKE ? || '%'"), {Variant(chi)}).toLong(), 5)
                << "its commits seen by the first at once";
            continue;
        }
        EXPECT_TRUE(Rifiutata(esito, c.nome, c.rifiuto)) << esito.toStdString();
        EXPECT_TRUE(esito.contains(QStringLiteral("del file '%1'").arg(f))) << "names the file shown";
        EXPECT_EQ(Cartella(c.nome), prima) << "nothing made beside the name";
        for (const QString& accanto : FileCompagni(c.nome)) EXPECT_FALSE(QFileInfo::exists(accanto)) << accanto.toStdString();
        // The connection refuses it too, for a caller that skipped the opening's check.
        SecondaPostazione d(QString(), "ApreConUnNome",
                            {c.nome, QStringLiteral("no"), QStringLiteral("1"), QString(), QString(), QStringLiteral("diretta")});
        EXPECT_EQ(d.Esito(), QStringLiteral("non aperta %1 ").arg(dberr::FileTenuto) + esito.mid(11));
    }
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM t WHERE b = 'prima'")).toLong(), mie);
    cn->Close();
}

// A hard link (beside the file or in another folder) made while a workstation holds the
// company: a second workstation is refused by either name, the first keeps working on
// the connection it has; once it closed, neither name opens (each would keep a log of its
// own, whoever opened first) and the sentence names the other name found beside the file;
// with the link gone the company opens again, every row there.
TEST(NomiArchivio, CollegamentoFissoRifiutatoConOgniNome) {
    QTemporaryDir dir;
    for (const bool altrove : {false, true}) {
        SCOPED_TRACE(altrove ? "in another folder" : "beside the file");
        const QString cartella = dir.filePath(altrove ? QStringLiteral("uno") : QStringLiteral("due"));
        ASSERT_TRUE(QDir().mkpath(cartella));
        const QString f = NuovaAzienda(cartella + QStringLiteral("/AZ.mdb"));
        const ConnectionPtr cn = Connection::OpenFile(f);
        cn->Execute(QStringLiteral("INSERT INTO t (b) VALUES ('prima')"));
        const QString link = Fisso(f, altrove ? cartella + QStringLiteral("-altra/AZ.mdb")
                                              : cartella + QStringLiteral("/AZhard.mdb"));
        for (const QString& nome : {link, f}) {
            SCOPED_TRACE(nome.toStdString());
            const QStringList prima = Cartella(nome);
            SecondaPostazione b(QString(), "ApreConUnNome", {nome, QStringLiteral("b"), QStringLiteral("3"), QString()});
            const QString esito = b.Esito();
            EXPECT_TRUE(Rifiutata(esito, nome, "collegamento fisso")) << esito.toStdString();
            EXPECT_EQ(Cartella(nome), prima);
        }
        cn->Execute(QStringLiteral("INSERT INTO t (b) VALUES ('dopo')"));
        cn->Close();
        const QString sentenza = ProblemaArchivio(f, QString());
        EXPECT_TRUE(sentenza.startsWith(QStringLiteral("Il file '%1' è un archivio che ha anche un altro nome").arg(f)))
            << sentenza.toStdString();
        EXPECT_EQ(sentenza.contains(link), !altrove) << "the name beside it is named";
        try {
            Connection::OpenFile(link);
            ADD_FAILURE() << "opened by the link";
        } catch (const DbError& e) {
            EXPECT_EQ(e.Number(), dberr::FileTenuto);
            EXPECT_TRUE(e.Description().contains(QLatin1String("collegamento fisso"))) << e.Description().toStdString();
        }
        for (const QString& accanto : FileCompagni(link)) EXPECT_FALSE(QFileInfo::exists(accanto)) << accanto.toStdString();
        ASSERT_TRUE(QFile::remove(link));
        EXPECT_EQ(ProblemaArchivio(f, QString()), QString());
        const ConnectionPtr ancora = Connection::OpenFile(f);
        EXPECT_EQ(ancora->Scalar(QStringLiteral("SELECT count(*) FROM t")).toLong(), 2);
        ancora->Close();
    }
}

// A copy opened without its log (a kept copy of a recovery, a second name of a .BAK) is
// read whatever names it has: only a name the engine would keep a log beside is judged.
TEST(NomiArchivio, CopiaConDueNomiSiLegge) {
    QTemporaryDir dir;
    const QString f = NuovaAzienda(dir.filePath(QStringLiteral("AZ.BAK")));
    Fisso(f, dir.filePath(QStringLiteral("AZ-PRIMA-DEL-RECUPERO.BAK")));
    const ConnectionPtr cn = Connection::OpenFileWithoutLog(f);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM t")).toLong(), 0);
    cn->Close();
}

// On a network file system (the kind told by the program's own hook): the company is
// one process's at a time, its log index in that process's memory (no index file beside
// it), shared by the process's connections; a second workstation is refused in Italian, by the opening
// at once and by the connection within its wait, and opens once the first closed; the
// first's rows are all there and the close leaves no log. A workstation killed while it
// held the company leaves a log the next opening takes as its own.
TEST(NomiArchivio, InReteUnaPostazioneAllaVolta) {
    QTemporaryDir dir;
    const QString f = NuovaAzienda(dir.filePath(QStringLiteral("AZ.mdb")));
    nomearchivio::ImpostaFileSystemDiRete([](const QString&) { return true; });
    struct Ripristino {
        ~Ripristino() { nomearchivio::ImpostaFileSystemDiRete({}); }
    } ripristino;
    EXPECT_EQ(ProblemaArchivio(f, QString()), QString());
    ConnectionPtr cn = Connection::OpenFile(f);
    for (int i = 0; i < 20; ++i) cn->Execute(QStringLiteral("INSERT INTO t (b) VALUES ('prima')"));
    EXPECT_FALSE(QFileInfo::exists(f + QStringLiteral("-shm"))) << "no shared index beside the file";
    // Another connection of this workstation (a copy, a session of its own) shares the file.
    {
        const ConnectionPtr altra = Connection::OpenFile(f);
        EXPECT_EQ(altra->Scalar(QStringLiteral("SELECT count(*) FROM t")).toLong(), 20);
        altra->Execute(QStringLiteral("INSERT INTO t (b) VALUES ('altra')"));
        altra->Close();
    }
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM t")).toLong(), 21);
    EXPECT_FALSE(QFileInfo::exists(f + QStringLiteral("-shm")));
    const QString frase = nomearchivio::FraseAltraPostazioneInRete(f);
    EXPECT_TRUE(frase.contains(QLatin1String("aperto su un'altra postazione")));
    {
        QElapsedTimer t;
        t.start();
        SecondaPostazione b(QString(), "ApreConUnNome",
                            {f, QStringLiteral("b"), QStringLiteral("1"), QString(), QStringLiteral("rete")});
        EXPECT_EQ(b.Esito(), QStringLiteral("rifiutata: ") + frase);
        EXPECT_LT(t.elapsed(), 4000) << "told at once, no wait for the lock";
    }
    {
        // A connection that skipped the opening's check waits for the lock, then is told.
        SecondaPostazione d(QString(), "ApreConUnNome",
                            {f, QStringLiteral("d"), QStringLiteral("1"), QString(), QStringLiteral("rete"),
                             QStringLiteral("diretta")});
        EXPECT_EQ(d.Esito(), QStringLiteral("non aperta %1 ").arg(dberr::FileLocked) + frase);
    }
    cn->Close();
    EXPECT_FALSE(QFileInfo::exists(f + QStringLiteral("-wal")));
    {
        SecondaPostazione b(QString(), "ApreConUnNome",
                            {f, QStringLiteral("b"), QStringLiteral("3"), QStringLiteral("prima"), QStringLiteral("rete")});
        EXPECT_EQ(b.Esito(), QStringLiteral("aperta 20"));
    }
    EXPECT_EQ(ProblemaArchivio(f, QString()), QString());
    cn = Connection::OpenFile(f);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM t")).toLong(), 24);
    cn->Close();
    {
        SecondaPostazione m(QString(), "InReteSalvaEMuore", {f});
        ASSERT_TRUE(m.Esito().startsWith(QStringLiteral("errore: uscita senza esito"))) << m.Esito().toStdString();
    }
    EXPECT_TRUE(QFileInfo(f + QStringLiteral("-wal")).size() > 0) << "the killed workstation's log";
    EXPECT_EQ(ProblemaArchivio(f, QString()), QString());
    cn = Connection::OpenFile(f);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM t WHERE b = 'morta'")).toLong(), 5);
    cn->Close();
}

// A descriptor's path given as the company's (/proc/self/fd/N, /dev/fd/N) is refused by
// the opening saying what it is and which file it leads to, nothing made beside the file.
TEST(NomiArchivio, DescrittoreNonENomeDellArchivio) {
    QTemporaryDir dir;
    const QString f = NuovaAzienda(dir.filePath(QStringLiteral("AZ.mdb")));
    const QStringList prima = Cartella(f);
    // No connection of this process holds the file: this descriptor's close drops nothing.
    const int fd = ::open(QFile::encodeName(f).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    for (const QString& nome : {QStringLiteral("/proc/self/fd/%1").arg(fd), QStringLiteral("/dev/fd/%1").arg(fd),
                                QStringLiteral("/proc/%1/fd/%2").arg(::getpid()).arg(fd)}) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_EQ(ProblemaArchivio(nome, QString()),
                  QStringLiteral("Il percorso '%1' non è il nome di un archivio ma un descrittore di file aperto da un "
                                 "programma, che porta al file '%2': un'azienda si apre con il percorso del suo "
                                 "archivio, indicare quello.")
                      .arg(nome, f));
    }
    ::close(fd);
    EXPECT_EQ(Cartella(f), prima);
    EXPECT_EQ(ProblemaArchivio(f, QString()), QString());
}

} // namespace nomi_archivio
