// A copy of a company (a new company from a model, a duplicate, the safety copy)
// reads its source through the connection the data layer opened on it: nothing is
// left beside the source, and a file the program holds beside an open company (its
// index, its log) given as the source is refused in Italian with the lock kept.
#include "AltroProgramma.h"
#include "db/Connection.h"
#include "modMurvex.h"
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ravo;

namespace copia_sorgente {

db::ConnectionPtr Archivio(const QString& file) {
    db::ConnectionPtr cn = db::Connection::CreateFile(file);
    cn->Execute(QStringLiteral("CREATE TABLE t (x INTEGER)"));
    cn->Execute(QStringLiteral("INSERT INTO t VALUES (1)"));
    return cn;
}

TEST(CopiaSorgente, NothingLeftBesideTheSource) {
    QTemporaryDir dir;
    const QString sorgente = dir.filePath(QStringLiteral("A.MDB"));
    Archivio(sorgente)->Close();
    ASSERT_EQ(QDir(dir.path()).entryList({QStringLiteral("A.MDB-*")}, QDir::Files), QStringList{});
    // A new copy and one that replaces the last (which checks the source's pages first).
    for (const bool sostituisci : {false, true}) {
        SCOPED_TRACE(sostituisci);
        ASSERT_TRUE(murvex::CopiaArchivio(sorgente, QString(), dir.filePath(QStringLiteral("COPIA.MDB")), sostituisci));
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("A.MDB-*")}, QDir::Files).join(u' ').toStdString(), "");
    }
    db::ConnectionPtr copia = db::Connection::OpenFile(dir.filePath(QStringLiteral("COPIA.MDB")));
    EXPECT_EQ(copia->Scalar(QStringLiteral("SELECT count(*) FROM t")).toLong(), 1);
    copia->Close();
}

TEST(CopiaSorgente, HeldFileAsTheSourceRefused) {
    QTemporaryDir dir;
    const QString azienda = dir.filePath(QStringLiteral("A.MDB"));
    db::ConnectionPtr cn = Archivio(azienda);
    const QString nuovo = dir.filePath(QStringLiteral("NUOVO.MDB"));
    EXPECT_EQ(ravo::test::ScrittureVisteDaAltri(
                  cn, azienda,
                  [&] {
                      for (const QString& s : {azienda + QStringLiteral("-shm"), azienda + QStringLiteral("-wal")}) {
                          QString errore;
                          EXPECT_FALSE(murvex::CopiaArchivio(s, QString(), nuovo, false, &errore));
                          EXPECT_EQ(errore.toStdString(),
                                    QStringLiteral("Il file '%1' è il registro o l'indice dell'archivio '%2' aperto nel "
                                                   "programma: non si legge, scegliere un altro file.")
                                        .arg(s, azienda)
                                        .toStdString());
                          EXPECT_FALSE(QFileInfo::exists(nuovo));
                      }
                  }),
              "");
    EXPECT_TRUE(ravo::test::LockDelProcesso(azienda + QStringLiteral("-shm")));
    // The open company itself is copied, through the engine.
    EXPECT_TRUE(murvex::CopiaArchivio(azienda, QString(), nuovo));
    cn->Close();
}

} // namespace copia_sorgente
