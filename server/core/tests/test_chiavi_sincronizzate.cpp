// A key file's name lasts before anything is protected with it: the folder is synced
// after the link, and a sync that fails fails the key before a company records its
// identifier (after a power cut the record would outlive the key's name, and every
// password kept with it would be unreadable).
#include "DbTest.h"
#include "core/Segreti.h"
#include "core/SegretiAzienda.h"
#include "core/clsRiferimentiStandard.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScritturaFile.h"
#include "runtime/VbRuntime.h"
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <cerrno>

using namespace ravo;

namespace {

// The writer's folder sync replaced for one test: each call recorded with whether the
// key was already under its name, the answer given.
struct SyncFinto {
    explicit SyncFinto(const QString& chiave, int risposta = 0) {
        ScritturaFile::ImpostaSincronizzaCartella([this, chiave, risposta](const QString& cartella) {
            chiamate << cartella + (QFileInfo::exists(chiave) ? QStringLiteral(" con la chiave") : QString());
            return risposta;
        });
    }
    ~SyncFinto() { ScritturaFile::ImpostaSincronizzaCartella(nullptr); }
    QStringList chiamate;
};

TEST(ChiaviSincronizzate, TheKeysFolderSyncedAfterTheLinkAndAFailureRaised) {
    QTemporaryDir dir;
    const QString chiave = dir.filePath(QStringLiteral("ravo/key"));
    const QString cartella = QFileInfo(chiave).absolutePath();
    {
        SyncFinto sync(chiave, EIO);
        try {
            Segreti::CreaChiave(chiave);
            ADD_FAILURE() << "a failed folder sync gives no key";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Description(), QStringLiteral("Impossibile scrivere il file %1: errore del disco durante la "
                                                      "scrittura.")
                                           .arg(QDir::toNativeSeparators(chiave)));
        }
        EXPECT_EQ(sync.chiamate, QStringList{cartella + QStringLiteral(" con la chiave")});
    }
    QFile::remove(chiave);
    SyncFinto sync(chiave);
    const QByteArray fatta = Segreti::CreaChiave(chiave);
    EXPECT_EQ(fatta.size(), Segreti::LunghezzaChiave);
    EXPECT_EQ(sync.chiamate, QStringList{cartella + QStringLiteral(" con la chiave")});
    // A second program finding the key made meanwhile syncs it too before using it.
    EXPECT_EQ(Segreti::CreaChiave(chiave), fatta);
    EXPECT_EQ(sync.chiamate.size(), 2);
}

class ChiaveAziendaSincronizzata : public test::DbTest {
protected:
    void TearDown() override {
        SegretiAzienda::ImpostaFileChiave(QString());
        DbTest::TearDown();
    }
    QString registrata() {
        clsRiferimentiStandard rif;
        rif.cn = cn;
        return vb::AsText(rif.GetRiferimentoStandard(Variant(QStringLiteral("Chiave protezione password"))));
    }
};

TEST_P(ChiaveAziendaSincronizzata, AFailedSyncStoresNoIdentifier) {
    QTemporaryDir dir;
    const QString chiave = dir.filePath(QStringLiteral("D_AZI/PRVCHIAVE.KEY"));
    SegretiAzienda::ImpostaFileChiave(chiave);
    const QString scopo = QStringLiteral("Password Web");
    {
        SyncFinto sync(chiave, EIO);
        EXPECT_THROW(SegretiAzienda::DaSalvare(cn, Variant(QStringLiteral("segreta")), Variant(), scopo), RuntimeError);
        EXPECT_FALSE(sync.chiamate.isEmpty());
        EXPECT_EQ(registrata(), QString()) << "the identifier of a key whose name may not last";
        // Again with the key left by the failed creation: still synced first.
        EXPECT_THROW(SegretiAzienda::DaSalvare(cn, Variant(QStringLiteral("segreta")), Variant(), scopo), RuntimeError);
        EXPECT_EQ(registrata(), QString());
    }
    SyncFinto sync(chiave);
    const Variant salvata = SegretiAzienda::DaSalvare(cn, Variant(QStringLiteral("segreta")), Variant(), scopo);
    EXPECT_EQ(sync.chiamate, QStringList{QFileInfo(chiave).absolutePath() + QStringLiteral(" con la chiave")});
    EXPECT_FALSE(registrata().isEmpty());
    const SegretiAzienda::Lettura letta = SegretiAzienda::Leggi(salvata, scopo);
    EXPECT_EQ(letta.stato, SegretiAzienda::Stato::Disponibile);
    EXPECT_EQ(letta.testo, QStringLiteral("segreta"));
}

RAVO_BOTH_KINDS(ChiaveAziendaSincronizzata);

} // namespace
