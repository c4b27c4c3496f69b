// A fixed-width file on a full disk: never cut, never in place of the old one; over
// a company's own file: refused.
#include "AltroProgramma.h"
#include "RifiutiUscita.h"
#include "db/Connection.h"
#include "runtime/ScritturaFile.h"
#include "telematics/FileTracciato.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ravo;

namespace test_tracciato_disco {

// A file that can't be opened gives a marker text, so a missing file never compares equal to an
// empty one or to the old content.
QByteArray Contenuto(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<assente>");
}

// 38 records of 250 bytes with their CR LF (9,500 bytes), streamed (Apri) or kept
// in memory until Salva.
bool Scrivi(const QString& path, bool aFlusso, QString& errore) {
    // The length leaves out the line ending: fields of 1 + 247 = 248 characters, plus CR LF, make
    // the 250 bytes that the limits in the disk-full cases are computed from.
    FileTracciato f(248);
    // The comma expression copies the error text out before returning false, because f and its
    // message end with this function.
    if (aFlusso && !f.Apri(path)) return (errore = f.Errore()), false;
    for (int i = 0; i < 38; ++i)
        if (!f.AggiungiRecord({{"tipo", QStringLiteral("A"), 1}, {"dati", QString::number(i).repeated(40), 247}}))
            return (errore = f.Errore()), false;
    if (!f.Salva(path)) return (errore = f.Errore()), false;
    return true;
}

} // namespace test_tracciato_disco

TEST(TracciatoDisco, DiscoPienoLasciaIlVecchioFile) {
    using namespace test_tracciato_disco;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LISTE.TXT"));
    struct Caso {
        bool aFlusso;
        qint64 liberi;
        bool riesce;
    };
    // 4096 bytes would hold 16 whole records (4,000 bytes) and 96 bytes of the next, so it catches
    // a file cut midway. 9499 is one byte short of the 38 * 250 = 9500 needed, 9500 fits exactly,
    // and -1 sets no limit.
    const Caso casi[] = {{false, 0, false}, {false, 4096, false}, {true, 0, false}, {true, 4096, false},
                         {true, 9499, false}, {false, 9500, true}, {true, -1, true}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::to_string(c.liberi) + (c.aFlusso ? " a flusso" : ""));
        {
            // Rewritten in each round because a successful case replaces it; the inner block
            // closes the file, so its text is on disk before the writer starts.
            QFile vecchio(path);
            ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly | QIODevice::Truncate));
            vecchio.write("file di ieri\r\n");
        }
        QString errore;
        ScritturaFile::ProvaDiscoPieno(c.liberi);
        const bool fatto = Scrivi(path, c.aFlusso, errore);
        // The limit is set on the class, not on one writer, so it is lifted before the checks and
        // before the next round writes its old file.
        ScritturaFile::ProvaDiscoPieno(-1);
        EXPECT_EQ(fatto, c.riesce) << errore.toStdString();
        if (c.riesce) {
            EXPECT_EQ(Contenuto(path).size(), 38 * 250);
        } else {
            EXPECT_EQ(Contenuto(path), QByteArray("file di ieri\r\n"));
            EXPECT_EQ(errore,
                      QStringLiteral("Impossibile scrivere il file %1: disco pieno, liberare spazio e riprovare.").arg(path));
        }
    }
}

// The telematic file's save dialog given the open company's database, its log or
// its parameter file: refused, named, left as it was, streamed or not; the program
// keeps its lock on the database.
TEST(TracciatoDisco, FileDellAziendaRifiutato) {
    using namespace test_tracciato_disco;
    QTemporaryDir dir;
    // QFile creates a file but not its folder, so D_AZI has to exist before the parameter file is
    // written.
    QDir(dir.path()).mkpath(QStringLiteral("D_AZI"));
    const QString archivio = dir.filePath(QStringLiteral("DEMARCHI.MDB"));
    const db::ConnectionPtr cn = db::Connection::CreateFile(archivio);
    const QString parametri = dir.filePath(QStringLiteral("D_AZI/DEMPARAM.INI"));
    {
        QFile f(parametri);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Azienda]");
    }
    // The refused writes run inside the callback while cn is still open; the helper's result has
    // to be an empty text.
    EXPECT_EQ(test::ScrittureVisteDaAltri(cn, archivio,
                                          [&] {
                                              for (const auto& c : test::rifiuto::FileDellAzienda(archivio, parametri))
                                                  for (const bool aFlusso : {false, true}) {
                                                      QString errore;
                                                      // Without streaming Apri is never called, so the
                                                      // refusal has to come from the later steps, with the
                                                      // same message as when streaming.
                                                      EXPECT_FALSE(Scrivi(c.file, aFlusso, errore));
                                                      EXPECT_EQ(errore, QStringLiteral("Impossibile scrivere il file %1: %2.")
                                                                            .arg(c.file, c.causa));
                                                  }
                                          }),
              "");
    EXPECT_TRUE(test::LockDelProcesso(archivio));
    EXPECT_EQ(Contenuto(parametri), QByteArray("[Azienda]"));
}
