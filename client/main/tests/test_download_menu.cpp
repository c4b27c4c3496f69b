// The update download from the main window's command: disabled while no update
// service is configured; with one, the command downloads, verifies and hands over
// the package and ends the program, whatever kind of company is open.
#include "ServerHttpProva.h"
#include "accounts/tests/ModaleTest.h"
#include "client/administration/FirmaAggiornamenti.h"
#include "client/administration/frmDownloadAggiornamenti.h"
#include "common/modComuniRavo.h"
#include "controls/ActiveBar.h"
#include "main/frmMain.h"
#include "main/modRavoClientAzienda.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <openssl/evp.h>

using namespace ravo;
namespace mcr = ravo::client::modComuniRavo;
namespace mrc = ravo::client::modRavoClient;

namespace {

// Tests the update command end to end against a local HTTP server, with a signing key made on the
// spot. The fixture redirects the settings and the program's home to temporary folders, and
// replaces the two outward effects, opening a URL and ending the program, with recorders. The
// tests write the service address before building the main window, then look at the tool's state
// or run the command. TearDown undoes the address, the key and the recorders, which are
// process-wide and would otherwise reach later tests.
class DownloadDalMenu : public test::AziendaTest {
protected:
    QTemporaryDir home;
    test::ServerHttpProva server;
    QStringList consegnati;
    bool terminato = false;

    void SetUp() override {
        test::AziendaTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be tested here too.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(home.isValid());
        // Static because setPath holds for the whole process and is not undone in TearDown: the
        // folder must outlive the single test.
        static QTemporaryDir impostazioni;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, impostazioni.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, impostazioni.path());
        qputenv("RAVO_HOME", home.path().toUtf8());
        // The recorder captures this fixture, so TearDown must unregister it before the object
        // goes away.
        mcr::RegistraApriUrl([this](const QString& url) {
            consegnati << url;
            return true;
        });
        mrc::setTerminaProgramma([this] { terminato = true; });
    }
    void TearDown() override {
        indirizzo(QString());
        client::FirmaAggiornamenti::ImpostaChiavePubblica({});
        mcr::RegistraApriUrl({});
        mrc::setTerminaProgramma(nullptr);
        // The terminated flag is separate from the callback and would still be set when the next
        // test starts.
        mrc::AzzeraProgrammaTerminato();
        test::AziendaTest::TearDown();
    }
    static void indirizzo(const QString& valore) {
        QSettings s(QStringLiteral("Ravo"), QStringLiteral("Ravo"));
        // A null QString removes the key altogether, which is how the tests express that no
        // address is configured.
        if (valore.isNull()) s.remove(QStringLiteral("Aggiornamenti/Indirizzo"));
        else s.setValue(QStringLiteral("Aggiornamenti/Indirizzo"), valore);
    }
    static ActiveBarTool* strumento(frmMain& m) {
        return m.acbControlli()->Tool(QStringLiteral("popServizi"), QStringLiteral("mnuDownloadAggiornamenti"));
    }
};

TEST_P(DownloadDalMenu, WithoutAnAddressTheCommandIsDisabled) {
    // Two addresses that must leave the tool disabled: none at all, and a plain http one on a
    // named host.
    for (const QString& valore : {QString(), QStringLiteral("http://agg.ravo.example")}) {
        SCOPED_TRACE(valore.toStdString());
        indirizzo(valore);
        frmMain m;
        ASSERT_NE(strumento(m), nullptr);
        EXPECT_FALSE(strumento(m)->Enabled());
        EXPECT_FALSE(frmMain::ComandoDisponibile(QStringLiteral("mnuDownloadAggiornamenti")));
        // The dispatcher opens nothing either.
        m.Esegui_Comando_Form(QStringLiteral("mnuDownloadAggiornamenti"));
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(ui.messages.empty());
    }
    // Same test with the server's own address: a new main window is built after the setting
    // changes, and its tool is enabled.
    indirizzo(server.base());
    frmMain m;
    EXPECT_TRUE(strumento(m)->Enabled());
}

TEST_P(DownloadDalMenu, TheCommandDownloadsVerifiesAndHandsOverThePackage) {
    EVP_PKEY* k = nullptr;
    EVP_PKEY_CTX* kc = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    EVP_PKEY_keygen_init(kc);
    EVP_PKEY_keygen(kc, &k);
    EVP_PKEY_CTX_free(kc);
    // Ed25519 sizes: a raw public key takes 32 bytes and a signature 64. The same n carries each
    // buffer's capacity in and the written length out, hence its reset to 64 before signing.
    QByteArray pubblica(32, '\0'), firma(64, '\0');
    size_t n = 32;
    EVP_PKEY_get_raw_public_key(k, reinterpret_cast<unsigned char*>(pubblica.data()), &n);
    // An ar archive signature, as Debian packages begin with, and 2048 filler bytes: 2056 in all,
    // enough to compare the downloaded file byte for byte.
    const QByteArray pacchetto = QByteArray("!<arch>\n") + QByteArray(2048, 'r');
    EVP_MD_CTX* sc = EVP_MD_CTX_new();
    n = 64;
    // Ed25519 takes no separate digest, so the digest argument is null and the message is signed
    // in one call.
    EVP_DigestSignInit(sc, nullptr, nullptr, nullptr, k);
    EVP_DigestSign(sc, reinterpret_cast<unsigned char*>(firma.data()), &n,
                   reinterpret_cast<const unsigned char*>(pacchetto.constData()), size_t(pacchetto.size()));
    EVP_MD_CTX_free(sc);
    EVP_PKEY_free(k);
    // The verifier now expects this key, so the signature served below matches the package.
    client::FirmaAggiornamenti::ImpostaChiavePubblica(pubblica);
    server.imposta("/aggiornamenti/setupravo7agg.deb", test::ServerHttpProva::ok(pacchetto));
    // The signature is served beside the package, under the same name with .sig added.
    server.imposta("/aggiornamenti/setupravo7agg.deb.sig", test::ServerHttpProva::ok(firma));
    indirizzo(server.base());

    frmMain m;
    m.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m));
    ASSERT_TRUE(strumento(m)->Enabled());
    bool aperta = false;
    // Set up before the command runs, because the command blocks in the modal window until
    // something answers it.
    test::rispondiModale<client::frmDownloadAggiornamenti>([&](client::frmDownloadAggiornamenti* f) {
        aperta = true;
        f->cmdScaricaAggiornamento->click();
    });
    m.Esegui_Comando_Form(QStringLiteral("mnuDownloadAggiornamenti"));
    QApplication::processEvents();
    EXPECT_TRUE(aperta);
    const QString finale = home.filePath(QStringLiteral("update/setupravo7agg.deb"));
    QFile f(finale);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), pacchetto);
    ASSERT_EQ(consegnati.size(), 1);
    // The package is handed over as a file URL, so it is turned back into a path before comparing.
    EXPECT_EQ(QUrl(consegnati[0]).toLocalFile(), QFileInfo(finale).absoluteFilePath());
    EXPECT_TRUE(terminato);
    EXPECT_TRUE(mrc::ProgrammaTerminato());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Gli aggiornamenti sono stati scaricato con successo")));
}

RAVO_BOTH_KINDS(DownloadDalMenu);

} // namespace
