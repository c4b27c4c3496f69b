// A company file among several workstations: the lock file beside it excludes a
// second process, a copy never replaces a file that exists and leaves no killed
// copy's remains behind, and a file aligned by one workstation is not aligned again
// by the next one that opens it (the one that did keeps its writes).
#include "db/Connection.h"
#include "clsMurvex.h"
#include "modMurvex.h"
#include "SecondaPostazione.h"
#include "runtime/ScritturaFile.h"
#include "ui/ScriptedUserInterface.h"
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ravo;
using ravo::test::SecondaPostazione;

namespace {

// A company file: a table of rows and the municipalities an opening checks.
void NuovoArchivio(const QString& path, const char* colonne) {
    db::ConnectionPtr cn = db::Connection::CreateFile(path);
    cn->Execute(QStringLiteral("CREATE TABLE \"Righe\" (%1)").arg(QLatin1String(colonne)));
    cn->Execute(QStringLiteral("CREATE TABLE \"Localita\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Codice\" TEXT, "
                               "\"Localita\" TEXT, \"Provincia\" TEXT, \"CAP\" TEXT, \"ISTAT\" TEXT)"));
    cn->Close();
}

qint64 Inode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? qint64(st.st_ino) : -1;
}

// Takes the company's lock with a short wait: "preso" or "occupato".
RAVO_SECONDA_POSTAZIONE(PrendiBlocco) {
    const murvex::BloccoAzienda b(argomenti.value(0), 300);
    return b.Preso() ? QStringLiteral("preso") : QStringLiteral("occupato");
}

// A workstation of its own program folder opening the company: the version check,
// then a row written. The messages it showed come back to the test.
RAVO_SECONDA_POSTAZIONE(ApreAzienda) {
    clsMurvex m;
    const qint16 esito = m.VerificaVersioneArchivi(nullptr, argomenti.value(0), argomenti.value(1), QString());
    db::ConnectionPtr c = db::Connection::OpenFile(argomenti.value(1));
    c->Execute(QStringLiteral("INSERT INTO \"Righe\" (\"Testo\") VALUES ('seconda')"));
    c->Close();
    return QString::number(esito);
}

// A new company's file made by a copy: "fatto" or "rifiutato".
RAVO_SECONDA_POSTAZIONE(CreaArchivio) {
    return murvex::CopiaArchivio(argomenti.value(0), QString(), argomenti.value(1)) ? QStringLiteral("fatto")
                                                                                    : QStringLiteral("rifiutato");
}

// Four workstations making one company's file at once: one file, made once, whole.
TEST(AziendeConcorrenti, QuattroCreazioniUnArchivio) {
    QTemporaryDir dir;
    const QString sorgente = dir.filePath(QStringLiteral("Ravo.mdb")), target = dir.filePath(QStringLiteral("XYZARCHI.MDB"));
    NuovoArchivio(sorgente, "\"Testo\" TEXT");
    {
        db::ConnectionPtr cn = db::Connection::OpenFile(sorgente);
        for (int i = 0; i < 2000; ++i) cn->Execute(QStringLiteral("INSERT INTO \"Righe\" VALUES (?)"), {Variant(QString(200, u'x'))});
        cn->Close();
    }
    std::vector<std::unique_ptr<SecondaPostazione>> stazioni;
    for (int i = 0; i < 4; ++i)
        stazioni.push_back(std::make_unique<SecondaPostazione>(QString(), "CreaArchivio", QStringList{sorgente, target}));
    int fatti = 0;
    for (auto& s : stazioni) {
        const QString e = s->Esito();
        EXPECT_TRUE(e == "fatto" || e == "rifiutato") << e.toStdString();
        fatti += e == "fatto";
    }
    EXPECT_EQ(fatti, 1);
    db::ConnectionPtr cn = db::Connection::OpenFile(target);
    EXPECT_EQ(cn->Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM \"Righe\"")).toLong(), 2000);
    cn->Close();
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral(".XYZ*")}, QDir::Files | QDir::Hidden), QStringList{});
}

TEST(AziendeConcorrenti, IlBloccoEscludeUnAltroProcesso) {
    QTemporaryDir dir;
    const QString azienda = dir.filePath(QStringLiteral("XYZ.MDB"));
    {
        const murvex::BloccoAzienda a(azienda);
        ASSERT_TRUE(a.Preso());
        const murvex::BloccoAzienda annidato(azienda, 0);
        EXPECT_TRUE(annidato.Preso()) << "a nested step of the same process shares it";
        SecondaPostazione b(QString(), "PrendiBlocco", {azienda});
        EXPECT_EQ(b.Esito(), "occupato");
    }
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral(".XYZ.MDB.lock")))) << "removed as it is let go";
    SecondaPostazione b(QString(), "PrendiBlocco", {azienda});
    EXPECT_EQ(b.Esito(), "preso");
}

// A step inside the work (the alignment inside a creation) lets go of its share
// only: the rest of the work stays locked until the outer holder lets go.
TEST(AziendeConcorrenti, IlPassoAnnidatoLasciaIlBloccoAlPrimo) {
    QTemporaryDir dir;
    const QString azienda = dir.filePath(QStringLiteral("XYZ.MDB"));
    const QString file = dir.filePath(QStringLiteral(".XYZ.MDB.lock"));
    {
        const murvex::BloccoAzienda creazione(azienda);
        ASSERT_TRUE(creazione.Preso());
        {
            const murvex::BloccoAzienda allineamento(QDir(dir.path()).filePath(QStringLiteral("./XYZ.MDB")), 0);
            ASSERT_TRUE(allineamento.Preso());
        }
        EXPECT_TRUE(QFileInfo::exists(file));
        SecondaPostazione b(QString(), "PrendiBlocco", {azienda});
        EXPECT_EQ(b.Esito(), "occupato") << "the nested step's release let go of the creation's lock";
    }
    SecondaPostazione b(QString(), "PrendiBlocco", {azienda});
    EXPECT_EQ(b.Esito(), "preso");
}

// How many descriptors of this process are open on the file under the name now.
int DescrittoriSu(const QString& file) {
    const QString voluto = QFileInfo(file).absoluteFilePath();
    int n = 0;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files))
        n += fd.symLinkTarget() == voluto;
    return n;
}

// A waiter that opened the lock file before its holder removed it and let go locks a
// file no longer under the name: it must not count itself the holder while a third
// workstation holds the new file, and takes that one once it is let go.
TEST(AziendeConcorrenti, IlBloccoDiUnFileRimossoNonConta) {
    QTemporaryDir dir;
    const QString azienda = dir.filePath(QStringLiteral("XYZ.MDB"));
    const QByteArray nome = QFile::encodeName(dir.filePath(QStringLiteral(".XYZ.MDB.lock")));
    const int primo = ::open(nome.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(primo, 0);
    ASSERT_EQ(::flock(primo, LOCK_EX), 0);

    std::atomic<int> esito{-1};
    std::atomic<bool> lascia{false};
    std::thread attesa([&] {
        const murvex::BloccoAzienda b(azienda, 20000);
        esito = b.Preso() ? 1 : 0;
        while (!lascia) QThread::msleep(5);
    });
    // The waiter has the first file open.
    for (int i = 0; i < 1000 && DescrittoriSu(QFile::decodeName(nome)) < 2; ++i) QThread::msleep(5);
    EXPECT_EQ(DescrittoriSu(QFile::decodeName(nome)), 2);
    // The holder removes it and lets go, and a third workstation locks a new one.
    ASSERT_EQ(::unlink(nome.constData()), 0);
    const int terzo = ::open(nome.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(terzo, 0);
    ASSERT_EQ(::flock(terzo, LOCK_EX), 0);
    ::close(primo);
    QThread::msleep(300);
    EXPECT_EQ(esito.load(), -1) << "the waiter took the removed file's lock while another holds the file";

    ASSERT_EQ(::unlink(nome.constData()), 0);
    ::close(terzo);
    for (int i = 0; i < 2000 && esito == -1; ++i) QThread::msleep(5);
    EXPECT_EQ(esito.load(), 1);
    // It holds the file under the name now.
    const int prova = ::open(nome.constData(), O_RDWR | O_CLOEXEC);
    EXPECT_GE(prova, 0) << "no lock file under the name while held";
    if (prova >= 0) {
        EXPECT_EQ(::flock(prova, LOCK_EX | LOCK_NB), -1);
        ::close(prova);
    }
    lascia = true;
    attesa.join();
}

TEST(AziendeConcorrenti, LaCopiaNonSostituisceEPulisce) {
    QTemporaryDir dir;
    const QString sorgente = dir.filePath(QStringLiteral("A.MDB")), target = dir.filePath(QStringLiteral("B.MDB"));
    NuovoArchivio(sorgente, "\"Testo\" TEXT");
    NuovoArchivio(target, "\"Altro\" TEXT");
    const qint64 prima = Inode(target);
    // A killed copy's remains, and one a running copy still holds.
    const QString residuo = dir.filePath(QStringLiteral(".B.MDB.1111.tmp")), inCorso = dir.filePath(QStringLiteral(".B.MDB.2222.tmp"));
    const QString recente = dir.filePath(QStringLiteral(".B.MDB.3333.tmp"));   // just made by a copy
    for (const QString& f : {residuo, inCorso, recente}) {
        QFile x(f);
        ASSERT_TRUE(x.open(QIODevice::WriteOnly));
        x.write(QByteArray(4096, 'x'));
        x.close();
        // Two minutes old, but for the one just made.
        ASSERT_TRUE(x.open(QIODevice::ReadWrite));
        if (f != recente) { EXPECT_TRUE(x.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime)); }
    }
    const int tenuto = ::open(QFile::encodeName(inCorso).constData(), O_RDWR);
    ASSERT_GE(tenuto, 0);
    ASSERT_EQ(::flock(tenuto, LOCK_EX), 0);

    EXPECT_FALSE(murvex::CopiaArchivio(sorgente, QString(), target)) << "the target exists";
    EXPECT_EQ(Inode(target), prima);
    db::ConnectionPtr cn = db::Connection::OpenFile(target);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE sql LIKE '%Altro%'")).toLong(), 1);
    cn->Close();
    EXPECT_FALSE(QFileInfo::exists(residuo));
    EXPECT_TRUE(QFileInfo::exists(inCorso));
    EXPECT_TRUE(QFileInfo::exists(recente));
    ::close(tenuto);

    const QString nuovo = dir.filePath(QStringLiteral("C.MDB"));
    ASSERT_TRUE(murvex::CopiaArchivio(sorgente, QString(), nuovo));
    cn = db::Connection::OpenFile(nuovo);
    EXPECT_EQ(cn->Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
    cn->Close();
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral(".C.MDB*")}, QDir::Files | QDir::Hidden), QStringList{});

    EXPECT_TRUE(murvex::RinominaSenzaSostituire(inCorso, dir.filePath(QStringLiteral("D.tmp"))));
    EXPECT_FALSE(murvex::RinominaSenzaSostituire(dir.filePath(QStringLiteral("D.tmp")), nuovo));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("D.tmp"))));
}

// The folder of a copy, a hidden company or a restored one that cannot be synced
// fails the step before anything is stored on it: the new copy goes, the company
// keeps its name, and the cause is named.
TEST(AziendeConcorrenti, UnaCartellaNonSincronizzataFallisceIlPasso) {
    QTemporaryDir dir;
    const QString sorgente = dir.filePath(QStringLiteral("A.MDB")), nuovo = dir.filePath(QStringLiteral("C.MDB"));
    NuovoArchivio(sorgente, "\"Testo\" TEXT");
    const QString copia = dir.filePath(QStringLiteral("COPIA.MDB"));
    ASSERT_TRUE(murvex::CopiaArchivio(sorgente, QString(), copia));
    int chiamate = 0;
    ScritturaFile::ImpostaSincronizzaCartella([&](const QString&) {
        ++chiamate;
        return EIO;
    });
    QString errore;
    EXPECT_FALSE(murvex::CopiaArchivio(sorgente, QString(), nuovo, false, &errore));
    EXPECT_EQ(errore, QStringLiteral("Impossibile copiare l'archivio nella cartella %1: errore del disco durante la "
                                     "scrittura.")
                          .arg(QDir::toNativeSeparators(dir.path())));
    EXPECT_FALSE(QFileInfo::exists(nuovo));
    const QString nascosto = dir.filePath(QStringLiteral(".A.MDB.eliminazione"));
    EXPECT_FALSE(murvex::NascondiArchivio(sorgente, QString(), nascosto));
    EXPECT_FALSE(QFileInfo::exists(nascosto));
    EXPECT_TRUE(QFileInfo::exists(sorgente));
    EXPECT_EQ(murvex::RipristinaArchivio(copia, QString(), sorgente), murvex::EsitoRipristino::Fallito);
    ScritturaFile::ImpostaSincronizzaCartella(nullptr);
    EXPECT_EQ(chiamate, 3);
    // No work file of the three is left beside the companies.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden), QStringList{});
    db::ConnectionPtr cn = db::Connection::OpenFile(sorgente);
    EXPECT_EQ(cn->Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
    cn->Close();
}

// The first workstation aligns the file to the newer prototype and keeps it open
// with a write of its own; the second, with its own program folder, finds the file
// aligned to that prototype: no question, no copy put in its place.
TEST(AziendeConcorrenti, UnAllineamentoPerVersioneDelPrototipo) {
    QTemporaryDir prima, seconda, archivi;
    const QString azienda = archivi.filePath(QStringLiteral("XYZ.MDB"));
    const QString prototipo = prima.filePath(QStringLiteral("Ravo.mdb"));
    NuovoArchivio(azienda, "\"Testo\" TEXT");
    NuovoArchivio(prototipo, "\"Testo\" TEXT, \"Nuova\" TEXT");
    // The second workstation's prototype: the same content under another date.
    const QString prototipo2 = seconda.filePath(QStringLiteral("Ravo.mdb"));
    ASSERT_TRUE(QFile::copy(prototipo, prototipo2));

    ScriptedUserInterface ui;
    qputenv("RAVO_HOME", prima.path().toUtf8());
    clsMurvex m;
    ui.answer(vbYes);   // align
    ui.answer(vbNo);    // no report
    EXPECT_EQ(m.VerificaVersioneArchivi(nullptr, prototipo, azienda, QString()), -1);
    qunsetenv("RAVO_HOME");
    QStringList domande;
    for (const auto& x : ui.messages) domande << x.prompt;
    ASSERT_GE(domande.size(), 2) << domande.join('|').toStdString();
    EXPECT_TRUE(domande[0].startsWith("Gli archivi dell'azienda non solo allineati")) << domande[0].toStdString();
    const qint64 allineato = Inode(azienda);
    db::ConnectionPtr cn = db::Connection::OpenFile(azienda);
    cn->Execute(QStringLiteral("INSERT INTO \"Righe\" (\"Testo\", \"Nuova\") VALUES ('prima', 'x')"));

    SecondaPostazione b(QString(), "ApreAzienda", {prototipo2, azienda}, {vbYes, vbNo},
                        {QStringLiteral("RAVO_HOME=") + seconda.path()});
    EXPECT_EQ(b.Esito(), "-1");
    EXPECT_EQ(b.Messaggi(), QStringList{}) << "no question, no alignment";
    EXPECT_EQ(Inode(azienda), allineato);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT group_concat(\"Testo\", ',') FROM (SELECT \"Testo\" FROM \"Righe\" "
                                        "ORDER BY 1)")).toString(),
              "prima,seconda");
    EXPECT_EQ(cn->Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), "ok");
    cn->Close();
}

} // namespace
