// A connection closed after main has returned, by a static's destructor: the
// registry of the files the process holds is still there for it to leave, so the
// process ends normally and the file is no longer held. Run in a child process,
// whose exit status is what the test reads; freed memory is filled there, so that a
// registry destroyed before the connection makes the child fail, not pass by chance.
#include "SecondaPostazione.h"
#include "db/sqlite/ArchiviAperti.h"
#include "db/Connection.h"
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <cstdio>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::db;

namespace archivi_aperti_uscita {

const char kChiusa[] = "chiusa dopo main: ";

// Made before the child opens its connection, so destroyed after anything the
// opening made for the first time.
struct ConnessioneStatica {
    ConnectionPtr cn;
    QString file;
    ~ConnessioneStatica() {
        if (!cn) return;
        cn->Close();
        cn.reset();
        const bool tenuto = archiviaperti::Aperto(file);
        std::fprintf(stdout, "\n%s%s\n", kChiusa, tenuto ? "ancora tenuto" : "lasciato");
        std::fflush(stdout);
    }
};

ConnessioneStatica& Statica() {
    static ConnessioneStatica s;
    return s;
}

RAVO_SECONDA_POSTAZIONE(ConnessioneChiusaDopoMain) {
    ConnessioneStatica& s = Statica();
    s.file = argomenti.value(0);
    s.cn = Connection::OpenFile(s.file);
    s.cn->Execute(QStringLiteral("INSERT INTO t (x) VALUES (1)"));
    return archiviaperti::Aperto(s.file) ? QStringLiteral("aperta") : QStringLiteral("non registrata");
}

TEST(DbArchiviApertiUscita, ConnessioneChiusaDaUnoStaticoDopoMain) {
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("DEMARCHI.MDB"));
    {
        ConnectionPtr cn = Connection::CreateFile(f);
        cn->Execute(QStringLiteral("CREATE TABLE t (x INTEGER)"));
        cn->Close();
    }
    QProcess figlio;
    figlio.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("MALLOC_PERTURB_"), QStringLiteral("165"));
    figlio.setProcessEnvironment(env);
    figlio.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--ravo-postazione=ConnessioneChiusaDopoMain"), f});
    ASSERT_TRUE(figlio.waitForStarted(10000));
    if (!figlio.waitForFinished(30000)) {
        figlio.kill();
        figlio.waitForFinished(5000);
        FAIL() << "the child did not end";
    }
    const QString uscita = QString::fromUtf8(figlio.readAll());
    EXPECT_EQ(figlio.exitStatus(), QProcess::NormalExit) << uscita.toStdString();
    EXPECT_EQ(figlio.exitCode(), 0) << uscita.toStdString();
    EXPECT_TRUE(uscita.contains(QStringLiteral("ESITO:aperta"))) << uscita.toStdString();
    EXPECT_TRUE(uscita.contains(QLatin1String(kChiusa) + QStringLiteral("lasciato"))) << uscita.toStdString();
    // What the child wrote is in the file: its connection ended as a connection does.
    ConnectionPtr cn = Connection::OpenFile(f);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM t")).toLong(), 1);
    cn->Close();
}

} // namespace archivi_aperti_uscita
