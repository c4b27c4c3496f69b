// A period sent as two numbered files, written again over the older two: the new files
// are placed all together or not at all. A folder in the second file's place, an older
// second file that cannot be replaced, a work file or the report whose folder sync
// fails, or a folder sync that fails after both renames:
// nothing stored (the numbers go back), both older files under their names with their
// bytes, nothing left beside them, and the message names the file and the older files
// kept.
#include "FileDatiFattureFixture.h"
#include "FileImmutabile.h"
#include "runtime/ScritturaFile.h"
#include <QDir>
#include <QFileInfo>
#include <cerrno>

using namespace ravo;
using namespace ravo::test;

namespace {

class FileDatiFatturePosa : public FileDatiFattureDb {
protected:
    void SetUp() override {
        FileDatiFattureDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        PartiteIvaValide();
        cn->BeginTrans();
        for (int i = 1; i <= FileDatiFatture::kMassimoControparti + 1; ++i) {
            const QString codice = QStringLiteral("M%1").arg(i, 5, 10, QLatin1Char('0'));
            cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                        "[Codice Nazione], [Indirizzo], [Cap], [Località], [Provincia]) "
                        "VALUES (?, ?, ?, 'IT', 'Via Po 1', '10100', 'Torino', 'TO')",
                        {Variant(codice), Variant("Cliente " + codice), Variant(PartitaIvaDi(i))});
            const QByteArray numero = QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')).toLatin1();
            const QByteArray c = codice.toLatin1();
            Giornale({numero.constData(), "001", "C", c.constData(), "15/01/2018", "15/01/2018", "1", "QFT", "Q22",
                      100, 22, "01", i});
        }
        cn->CommitTrans();
        ASSERT_EQ(Estrai(Variant(2018), Variant(0)), FileDatiFatture::kMassimoControparti + 1);
    }
    void TearDown() override {
        ScritturaFile::ImpostaSincronizzaCartella(nullptr);
        FileDatiFattureDb::TearDown();
    }
    QString primo() const { return dir->filePath(QStringLiteral("IT01234567897_DF_00042.xml")); }
    QString secondo() const { return dir->filePath(QStringLiteral("IT01234567897_DF_00043.xml")); }
    // The run again on the numbers 42 and 43.
    bool Rigenera(QString& errore) {
        Progressivo("41");
        qint32 log = 0;
        QStringList scritti;
        const bool fatto = w.MakeFileDatiFatture(Richiesta(0), log, scritti, errore);
        if (!fatto) {
            EXPECT_TRUE(scritti.isEmpty());
        }
        return fatto;
    }
    QStringList Cartella() const {
        QStringList l = QDir(dir->path()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
        l.removeAll(QStringLiteral("SegnalazioniGenerazioneFileTelematico.txt"));
        return l;
    }
};

TEST_P(FileDatiFatturePosa, NoFilePlacedUnlessAllAre) {
    QString errore;
    ASSERT_TRUE(Rigenera(errore)) << errore.toStdString();
    EXPECT_EQ(w.ProgressivoMemorizzato(), 43);
    // The older files the next runs must leave as they are, told apart from the new ones.
    const QByteArray vecchio1 = Leggi(primo()) + "<!-- vecchio -->", vecchio2 = Leggi(secondo()) + "<!-- vecchio -->";
    const auto rimettiVecchi = [&] {
        ASSERT_TRUE(ScritturaFile::Scrivi(primo(), vecchio1));
        ASSERT_TRUE(ScritturaFile::Scrivi(secondo(), vecchio2));
    };
    rimettiVecchi();
    const QStringList prima = Cartella();
    const QString p1 = QDir::toNativeSeparators(primo()), p2 = QDir::toNativeSeparators(secondo());

    // The folder sync after both renames fails: both older files come back.
    {
        // The work files' own syncs pass; the first one once both are under their names fails.
        int fallite = 0;
        ScritturaFile::ImpostaSincronizzaCartella([&](const QString&) {
            const bool posti = Leggi(primo()) != vecchio1 && Leggi(secondo()) != vecchio2;
            return posti && fallite++ == 0 ? EIO : 0;
        });
        EXPECT_FALSE(Rigenera(errore));
        ScritturaFile::ImpostaSincronizzaCartella(nullptr);
        EXPECT_EQ(fallite, 1);
        EXPECT_EQ(errore, QStringLiteral("Impossibile scrivere il file %1: errore del disco durante la scrittura. "
                                         "Nessun file è stato sostituito: i file precedenti %1, %2 restano come prima.")
                              .arg(p1, p2));
        EXPECT_EQ(w.ProgressivoMemorizzato(), 41);
        EXPECT_EQ(Leggi(primo()), vecchio1);
        EXPECT_EQ(Leggi(secondo()), vecchio2);
        EXPECT_EQ(Cartella(), prima);
    }

    // The sync of the second work file's folder fails once it has its name: that work
    // file goes with the first, nothing placed.
    {
        const QString lavoro2 = dir->filePath(QStringLiteral(".IT01234567897_DF_00043.xml.nuovo"));
        int fallite = 0;
        ScritturaFile::ImpostaSincronizzaCartella([&](const QString&) {
            return QFileInfo::exists(lavoro2) && fallite++ == 0 ? EIO : 0;
        });
        EXPECT_FALSE(Rigenera(errore));
        ScritturaFile::ImpostaSincronizzaCartella(nullptr);
        EXPECT_EQ(fallite, 1);
        EXPECT_EQ(errore, QStringLiteral("Impossibile scrivere il file %1: errore del disco durante la scrittura.").arg(p2));
        EXPECT_EQ(w.ProgressivoMemorizzato(), 41);
        EXPECT_EQ(Leggi(primo()), vecchio1);
        EXPECT_EQ(Leggi(secondo()), vecchio2);
        EXPECT_EQ(Cartella(), prima);
    }

    // The report's folder sync fails once it has its name: no file placed, nothing
    // stored, the cause named; never reported done without its report.
    {
        const QString report = dir->filePath(QStringLiteral("SegnalazioniGenerazioneFileTelematico.txt"));
        ASSERT_TRUE(QFile::remove(report));
        int fallite = 0;
        ScritturaFile::ImpostaSincronizzaCartella([&](const QString&) {
            return QFileInfo::exists(report) && fallite++ == 0 ? EIO : 0;
        });
        EXPECT_FALSE(Rigenera(errore));
        ScritturaFile::ImpostaSincronizzaCartella(nullptr);
        EXPECT_EQ(fallite, 1);
        EXPECT_EQ(errore, QStringLiteral("Il file %1 è al suo posto, ma la cartella che lo contiene non è stata "
                                         "registrata sul disco (errore del disco durante la scrittura): dopo "
                                         "un'interruzione di corrente il file potrebbe mancare, ripetere l'operazione.")
                              .arg(QDir::toNativeSeparators(report)));
        EXPECT_EQ(w.ProgressivoMemorizzato(), 41);
        EXPECT_EQ(Leggi(primo()), vecchio1);
        EXPECT_EQ(Leggi(secondo()), vecchio2);
        EXPECT_EQ(Cartella(), prima);
    }

    // An older second file that cannot be replaced (immutable, where the machine allows it).
    if (Immutabile(secondo(), true)) {
        const bool fatto = Rigenera(errore);
        Immutabile(secondo(), false);
        EXPECT_FALSE(fatto);
        EXPECT_TRUE(errore.startsWith(QStringLiteral("Impossibile scrivere il file %1: accesso negato").arg(p2)))
            << errore.toStdString();
        EXPECT_TRUE(errore.endsWith(QStringLiteral("Nessun file è stato sostituito: i file precedenti %1, %2 restano come "
                                                   "prima.")
                                        .arg(p1, p2)))
            << errore.toStdString();
        EXPECT_EQ(w.ProgressivoMemorizzato(), 41);
        EXPECT_EQ(Leggi(primo()), vecchio1);
        EXPECT_EQ(Leggi(secondo()), vecchio2);
        EXPECT_EQ(Cartella(), prima);
    }

    // A folder in the second file's place: never moved, the first file's older one kept.
    ASSERT_TRUE(QFile::remove(secondo()));
    ASSERT_TRUE(QDir(dir->path()).mkdir(QFileInfo(secondo()).fileName()));
    const QStringList conCartella = Cartella();
    EXPECT_FALSE(Rigenera(errore));
    EXPECT_EQ(errore, QStringLiteral("Impossibile scrivere il file %1: al suo posto c'è una cartella. Nessun file è "
                                     "stato sostituito: il file precedente %2 resta come prima.")
                          .arg(p2, p1));
    EXPECT_EQ(w.ProgressivoMemorizzato(), 41);
    EXPECT_EQ(Leggi(primo()), vecchio1);
    EXPECT_TRUE(QFileInfo(secondo()).isDir());
    EXPECT_EQ(Cartella(), conCartella);

    // With the place free again, both new files go in and the number is stored.
    ASSERT_TRUE(QDir(dir->path()).rmdir(QFileInfo(secondo()).fileName()));
    rimettiVecchi();
    ASSERT_TRUE(Rigenera(errore)) << errore.toStdString();
    EXPECT_EQ(w.ProgressivoMemorizzato(), 43);
    EXPECT_NE(Leggi(primo()), vecchio1);
    EXPECT_NE(Leggi(secondo()), vecchio2);
    EXPECT_EQ(Cartella(), prima);
}

RAVO_BOTH_KINDS(FileDatiFatturePosa);

} // namespace
