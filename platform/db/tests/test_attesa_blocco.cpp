// The wait for another workstation's write lock on the file kind: a workstation that
// takes the lock again a moment after each commit (a posting run, one transaction a
// document) leaves it free for a fraction of the time only, and a save of another
// workstation must get in within its wait, not lose every try to it and fail as
// "locked".
#include "SecondaPostazione.h"
#include "db/Connection.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::db;
using ravo::test::SecondaPostazione;

namespace attesa_blocco {

bool Segno(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

// Transactions of a few milliseconds each, under the write lock, with a short pause
// between them, from when `argomenti[0]`/partita is made until `argomenti[0]`/basta
// appears (a minute at most): their number is the outcome.
RAVO_SECONDA_POSTAZIONE(TransazioniUnaDopoLAltra) {
    const QString cartella = argomenti.value(0);
    Segno(cartella + QStringLiteral("/partita"));
    const QDeadlineTimer limite(60000);
    int n = 0;
    while (!QFileInfo::exists(cartella + QStringLiteral("/basta")) && !limite.hasExpired()) {
        cn->BeginTrans();
        cn->Execute(QStringLiteral("INSERT INTO t (b) VALUES (?)"), {Variant(QStringLiteral("corsa %1").arg(n++))});
        QThread::usleep(10000);
        cn->CommitTrans();
        QThread::usleep(200);
    }
    return QString::number(n);
}

TEST(AttesaBlocco, UnSalvataggioEntraTraLeTransazioniDiUnAltraPostazione) {
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("corsa.db"));
    {
        const ConnectionPtr cn = Connection::CreateFile(f);
        cn->Execute(QStringLiteral("CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT)"));
        cn->Close();
    }
    const QString segni = dir.filePath(QStringLiteral("segni"));
    ASSERT_TRUE(QDir().mkpath(segni));
    SecondaPostazione corsa(f, "TransazioniUnaDopoLAltra", {segni});
    const QDeadlineTimer partenza(30000);
    while (!QFileInfo::exists(segni + QStringLiteral("/partita")) && !partenza.hasExpired()) QThread::msleep(10);
    ASSERT_TRUE(QFileInfo::exists(segni + QStringLiteral("/partita"))) << corsa.Esito().toStdString();
    const ConnectionPtr cn = Connection::OpenFile(f);
    QString errore;
    int salvate = 0;
    qint64 attesaMassima = 0;
    for (; salvate < 30; ++salvate) {
        QElapsedTimer t;
        t.start();
        try {
            cn->Execute(QStringLiteral("INSERT INTO t (b) VALUES (?)"), {Variant(QStringLiteral("salvata %1").arg(salvate))});
        } catch (const DbError& e) {
            errore = e.Description();
            break;
        }
        attesaMassima = std::max(attesaMassima, t.elapsed());
        QThread::msleep(20);
    }
    ASSERT_TRUE(Segno(segni + QStringLiteral("/basta")));
    bool ok = false;
    const long transazioni = corsa.Esito().toLong(&ok);
    ASSERT_TRUE(ok) << corsa.Esito().toStdString();
    EXPECT_EQ(errore.toStdString(), "") << "after " << salvate << " saves, the run's " << transazioni
                                        << " transactions meanwhile";
    EXPECT_EQ(salvate, 30) << "the longest wait " << attesaMassima << " ms";
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM t WHERE b LIKE 'salvata %'")).toLong(), salvate);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM t WHERE b LIKE 'corsa %'")).toLong(), transazioni);
    cn->Close();
}

} // namespace attesa_blocco
