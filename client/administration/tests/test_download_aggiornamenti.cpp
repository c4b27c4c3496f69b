// The program-update download: only a package whose detached signature verifies
// under the maker's key ever bears its final name and is handed to the installer;
// every failure leaves no package, hands nothing over and keeps the window open.
// The tests make their own key pair and install its public half in place of the
// built-in one.
#include "ServerHttpProva.h"
#include "client/administration/FirmaAggiornamenti.h"
#include "client/administration/frmDownloadAggiornamenti.h"
#include "client/administration/frmDownloadAttesa.h"
#include "client/administration/frmGestioneAziende.h"
#include "common/modComuniRavo.h"
#include "ui/ScriptedUserInterface.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <openssl/evp.h>

using namespace ravo;
using namespace ravo::client;
namespace mcr = ravo::client::modComuniRavo;

namespace {

// An Ed25519 key pair made for the test.
class Chiavi {
public:
    // EVP_PKEY_keygen allocates the key and stores it in m_k, which the destructor later frees.
    // The context serves only the generation and can go at once, because the key does not depend
    // on it.
    Chiavi() {
        EVP_PKEY_CTX* c = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
        EVP_PKEY_keygen_init(c);
        EVP_PKEY_keygen(c, &m_k);
        EVP_PKEY_CTX_free(c);
    }
    ~Chiavi() { EVP_PKEY_free(m_k); }
    // Gives the raw 32-byte form of the public key, the form ImpostaChiavePubblica takes in this
    // fixture. n carries the buffer size in and the written length out, so it must start at 32.
    QByteArray pubblica() const {
        QByteArray p(32, '\0');
        size_t n = 32;
        EVP_PKEY_get_raw_public_key(m_k, reinterpret_cast<unsigned char*>(p.data()), &n);
        return p;
    }
    // Signs in one call, since Ed25519 has no streaming mode: the whole message goes to
    // EVP_DigestSign. The digest argument of the init call stays null because the algorithm fixes
    // its own hash. The result is a detached signature of exactly 64 bytes, the content served as
    // the .sig file.
    QByteArray firma(const QByteArray& dati) const {
        QByteArray f(64, '\0');
        size_t n = 64;
        EVP_MD_CTX* c = EVP_MD_CTX_new();
        EVP_DigestSignInit(c, nullptr, nullptr, nullptr, m_k);
        EVP_DigestSign(c, reinterpret_cast<unsigned char*>(f.data()), &n,
                       reinterpret_cast<const unsigned char*>(dati.constData()), size_t(dati.size()));
        EVP_MD_CTX_free(c);
        return f;
    }

private:
    // Owned by this object. It must start as null, because EVP_PKEY_keygen creates a new key only
    // when the pointer it gets is null.
    EVP_PKEY* m_k = nullptr;
};

// The first bytes are those of a Debian archive, the rest is filler: 8 + 16 + 3000 = 3024 bytes.
// The truncation and size-limit cases derive their numbers from this size.
const QByteArray kPacchetto = QByteArray("!<arch>\ndebian-binary   ") + QByteArray(3000, 'p');

class DownloadAggiornamenti : public ::testing::Test {
protected:
    // Becomes RAVO_HOME, so the update folder lies below it and disappears with the fixture.
    QTemporaryDir home;
    ScriptedUserInterface ui;
    Chiavi chiavi;
    test::ServerHttpProva server;
    // The URLs passed to the open-URL hook, in order. It is filled only by the hooks the tests
    // register, and nothing empties it within a test.
    QStringList consegnati;
    int terminazioni = 0;

    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(server.inAscolto());
        qputenv("RAVO_HOME", home.path().toUtf8());
        // Settings of this program's own, never the user's.
        static QTemporaryDir impostazioni;
        // Must come before the first QSettings object, which indirizzo creates below; otherwise
        // the address would be written to the real user's settings. The directory is static, so
        // the path stays valid for all the tests of the process.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, impostazioni.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, impostazioni.path());
        indirizzo(server.base());
        FirmaAggiornamenti::ImpostaChiavePubblica(chiavi.pubblica());
        // Returning true tells the caller that some program took the package, which lets the
        // window go on to end the program. The lambda keeps a pointer to this fixture, so TearDown
        // has to remove it before the fixture is destroyed.
        mcr::RegistraApriUrl([this](const QString& url) {
            consegnati << url;
            return true;
        });
        // Clears every hook first, so that none set elsewhere survives, then replaces the
        // program's end with a counter; the test process has to keep running.
        frmGestioneAziende::aperture = {};
        frmGestioneAziende::aperture.TerminaProgramma = [this] { ++terminazioni; };
        frmDownloadAttesa::TimeoutTrasferimento = 60;
        frmDownloadAttesa::DimensioneMassima = qint64(512) * 1024 * 1024;
    }
    // Two of these hooks hold a pointer to the fixture, so they must not outlive it. The limits
    // are restored here as well, because a failed ASSERT leaves a test before its own restoring
    // lines run.
    void TearDown() override {
        indirizzo(QString());
        FirmaAggiornamenti::ImpostaChiavePubblica({});
        mcr::RegistraApriUrl({});
        frmGestioneAziende::aperture = {};
        frmDownloadAttesa::TimeoutTrasferimento = 60;
        frmDownloadAttesa::DimensioneMassima = qint64(512) * 1024 * 1024;
    }
    // A null string removes the key, while an empty or blank one is stored as a value. The address
    // test relies on this to tell a missing setting from a blank one.
    static void indirizzo(const QString& valore) {
        QSettings s(QStringLiteral("Ravo"), QStringLiteral("Ravo"));
        if (valore.isNull()) s.remove(QStringLiteral("Aggiornamenti/Indirizzo"));
        else s.setValue(QStringLiteral("Aggiornamenti/Indirizzo"), valore);
    }
    // Serves both files at the paths the window asks for. The signature is passed separately and
    // need not match the package, which is how the failure cases are built.
    void servi(const QByteArray& pacchetto, const QByteArray& firma) {
        server.imposta("/aggiornamenti/setupravo7agg.deb", test::ServerHttpProva::ok(pacchetto));
        server.imposta("/aggiornamenti/setupravo7agg.deb.sig", test::ServerHttpProva::ok(firma));
    }
    QString cartella() const { return home.filePath(QStringLiteral("update")); }
    QString finale() const { return cartella() + QStringLiteral("/setupravo7agg.deb"); }
    // Lists hidden files too, so a temporary file with a leading dot would be noticed. A folder
    // that does not exist gives an empty list, just like an empty folder.
    QStringList contenuto() const { return QDir(cartella()).entryList(QDir::Files | QDir::Hidden); }
    // The marker text keeps a file that cannot be opened apart from an empty one, so a comparison
    // with the expected bytes fails visibly.
    static QByteArray leggi(const QString& f) {
        QFile file(f);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    static QStringList testi(const ScriptedUserInterface& u) {
        QStringList t;
        for (const auto& m : u.messages) t << m.prompt;
        return t;
    }
};

TEST_F(DownloadAggiornamenti, AVerifiedPackageIsKeptHandedOverAndTheProgramEnds) {
    servi(kPacchetto, chiavi.firma(kPacchetto));
    frmDownloadAggiornamenti w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Download aggiornamenti"));
    EXPECT_EQ(w.lblNomeFileSetup->text(), QStringLiteral("setupravo7agg.deb"));
    EXPECT_EQ(w.cmdScaricaAggiornamento->text(), QStringLiteral("Vai ..."));
    // click() returns only when the whole download is over, because the waiting window runs
    // modally inside it. The checks can therefore follow directly, without waiting for signals.
    w.cmdScaricaAggiornamento->click();
    EXPECT_EQ(leggi(finale()), kPacchetto);
    EXPECT_EQ(contenuto(), QStringList{QStringLiteral("setupravo7agg.deb")}) << "temporary files left";
    // The list also fixes the order: the package is requested first, then its signature, each
    // once.
    EXPECT_EQ(server.richieste,
              (QList<QByteArray>{"/aggiornamenti/setupravo7agg.deb", "/aggiornamenti/setupravo7agg.deb.sig"}));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt,
              QStringLiteral("Gli aggiornamenti sono stati scaricato con successo, il programma verrà chiuso "
                             "automticamente e sarà avviata l'installazione degli aggiornamenti."));
    EXPECT_EQ(ui.messages[0].style, vbExclamation);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Download aggiornamenti"));
    ASSERT_EQ(consegnati.size(), 1);
    // The handover is a file URL, so it is converted back to a path before the comparison.
    EXPECT_EQ(QUrl(consegnati[0]).toLocalFile(), QFileInfo(finale()).absoluteFilePath());
    EXPECT_EQ(terminazioni, 1);
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(ui.hourglass);
}

// Every way the package or its signature can be wrong or missing: the failure
// message, nothing under the final name, nothing handed over, the window open.
TEST_F(DownloadAggiornamenti, AFailedDownloadOrCheckLeavesNoPackageAndTheWindowOpen) {
    const Chiavi altre;
    const QByteArray troncato = kPacchetto.left(kPacchetto.size() / 2);
    const QByteArray via = server.base().toUtf8() + "/altrove/setupravo7agg.deb";
    // Each case sets up the server or the limits so that one thing is wrong; the loop below then
    // expects the same outcome from all of them.
    const struct {
        const char* caso;
        std::function<void()> prepara;
    } casi[] = {
        {"a damaged signature",
         [&] {
             // Flips one bit of byte 10. The length stays 64, so only the cryptographic check can
             // reject it.
             QByteArray f = chiavi.firma(kPacchetto);
             f[10] = char(f[10] ^ 0x01);
             servi(kPacchetto, f);
         }},
        {"a signature of another file", [&] { servi(kPacchetto, chiavi.firma(kPacchetto + "x")); }},
        {"a signature by another key", [&] { servi(kPacchetto, altre.firma(kPacchetto)); }},
        {"a signature that is no signature", [&] { servi(kPacchetto, chiavi.firma(kPacchetto).left(63)); }},
        {"a body cut short",
         [&] {
             servi(kPacchetto, chiavi.firma(kPacchetto));
             // Announces 3024 bytes, sends 1512 and closes. The signature served is right for the
             // whole package, so the failure comes from the short body alone.
             server.imposta("/aggiornamenti/setupravo7agg.deb",
                            "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(kPacchetto.size()) +
                                "\r\nConnection: close\r\n\r\n" + troncato);
         }},
        {"a truncated file signed whole", [&] { servi(troncato, chiavi.firma(kPacchetto)); }},
        {"no signature on the server",
         [&] { server.imposta("/aggiornamenti/setupravo7agg.deb", test::ServerHttpProva::ok(kPacchetto)); }},
        {"no package on the server",
         [&] { server.imposta("/aggiornamenti/setupravo7agg.deb.sig", test::ServerHttpProva::ok(chiavi.firma(kPacchetto))); }},
        {"a server that stalls",
         [&] {
             // Lowered from 60 so the case ends soon. The response announces 5000 bytes but
             // carries only 100, so the transfer can never complete.
             frmDownloadAttesa::TimeoutTrasferimento = 1;
             servi(kPacchetto, chiavi.firma(kPacchetto));
             server.imposta("/aggiornamenti/setupravo7agg.deb",
                            "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + kPacchetto.left(100), true);
         }},
        {"a package over the size limit",
         [&] {
             // One byte below the package size, 3023 against 3024, which tests the exact edge of
             // the limit. The signature is valid, so nothing else can cause the failure.
             frmDownloadAttesa::DimensioneMassima = kPacchetto.size() - 1;
             servi(kPacchetto, chiavi.firma(kPacchetto));
         }},
        {"a redirect to plain http",
         [&] {
             servi(kPacchetto, chiavi.firma(kPacchetto));
             // The redirect target serves the genuine package and the signature matches it.
             // Following the redirect would thus succeed, and the expected failure shows that it
             // is refused.
             server.imposta("/aggiornamenti/setupravo7agg.deb", test::ServerHttpProva::rinvio(via));
             server.imposta("/altrove/setupravo7agg.deb", test::ServerHttpProva::ok(kPacchetto));
         }},
    };
    // One window serves all the cases, so the test also covers that a failure leaves it ready for
    // another attempt.
    frmDownloadAggiornamenti w;
    w.show();
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        // Must come before prepara: the cases that serve only one of the two files need the other
        // one, left by an earlier case, to be gone.
        server.azzera();
        c.prepara();
        ui.messages.clear();
        w.cmdScaricaAggiornamento->click();
        // Has to be an ASSERT, because the next lines index the first message.
        ASSERT_EQ(ui.messages.size(), 1u) << testi(ui).join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Download degli aggiornamenti non riuscito."));
        EXPECT_EQ(ui.messages[0].style, vbExclamation);
        EXPECT_EQ(ui.messages[0].title, QStringLiteral("Download aggiornamenti"));
        EXPECT_TRUE(contenuto().isEmpty()) << contenuto().join(QLatin1Char(' ')).toStdString();
        // The handovers and program ends add up over the loop, so a single wrong one fails this
        // case and every later one.
        EXPECT_TRUE(consegnati.isEmpty());
        EXPECT_EQ(terminazioni, 0);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.cmdScaricaAggiornamento->isEnabled());
        // Undoes what the stalling and oversize cases changed, so that the next case fails for its
        // own reason only.
        frmDownloadAttesa::TimeoutTrasferimento = 60;
        frmDownloadAttesa::DimensioneMassima = qint64(512) * 1024 * 1024;
    }
    // The redirect case is the last in the table and no azzera follows it, so its requests are
    // still recorded here. A case added after it would make this check meaningless.
    EXPECT_FALSE(server.richieste.contains("/altrove/setupravo7agg.deb"));
    // Another try after the failures goes through.
    servi(kPacchetto, chiavi.firma(kPacchetto));
    ui.messages.clear();
    w.cmdScaricaAggiornamento->click();
    EXPECT_EQ(leggi(finale()), kPacchetto);
    EXPECT_EQ(terminazioni, 1);
}

// An older package (and any leftover of an attempt) goes before the new download,
// so a failed attempt never leaves a file a later step could install.
TEST_F(DownloadAggiornamenti, AnOlderPackageIsDeletedBeforeTheDownload) {
    QDir().mkpath(cartella());
    // The final name and the two temporary names a download works with. Nothing is served in this
    // test, so the files can vanish only by being deleted, not by being replaced.
    for (const char* nome : {"setupravo7agg.deb", "setupravo7agg.deb.part", "setupravo7agg.deb.sig.part"}) {
        QFile f(cartella() + QLatin1Char('/') + QString::fromLatin1(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    frmDownloadAggiornamenti w;
    w.show();
    w.cmdScaricaAggiornamento->click();
    // A single request: once the package has failed, its signature is no longer asked for.
    ASSERT_EQ(server.richieste.size(), 1);
    EXPECT_TRUE(contenuto().isEmpty()) << contenuto().join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(consegnati.isEmpty());
    EXPECT_EQ(testi(ui), QStringList{QStringLiteral("Download degli aggiornamenti non riuscito.")});
}

TEST_F(DownloadAggiornamenti, CancelClosesTheWindowWithoutTouchingTheUpdateFolder) {
    QDir().mkpath(cartella());
    QFile vecchio(finale());
    ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly));
    vecchio.write("old");
    // Closing flushes the text to disk, so the later comparison reads the full content.
    vecchio.close();
    frmDownloadAggiornamenti w;
    w.show();
    w.cmdAnnulla->click();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
    EXPECT_EQ(leggi(finale()), QByteArray("old"));
    EXPECT_EQ(contenuto(), QStringList{QStringLiteral("setupravo7agg.deb")});
    EXPECT_TRUE(server.richieste.isEmpty());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(terminazioni, 0);
    // Without a folder, opening and cancelling makes none.
    ASSERT_TRUE(QDir(cartella()).removeRecursively());
    // The first window was opened while the folder existed; a second one is needed to see that
    // opening alone does not create it.
    frmDownloadAggiornamenti w2;
    w2.show();
    w2.cmdAnnulla->click();
    EXPECT_FALSE(QFileInfo::exists(cartella()));
}

// A verified package that no program takes: said, and the program stays.
TEST_F(DownloadAggiornamenti, AHandoverNobodyTakesKeepsTheProgramRunning) {
    servi(kPacchetto, chiavi.firma(kPacchetto));
    // Replaces the fixture's hook: the URL is still recorded, but false reports that no program
    // accepted it.
    mcr::RegistraApriUrl([this](const QString& url) {
        consegnati << url;
        return false;
    });
    frmDownloadAggiornamenti w;
    w.show();
    w.cmdScaricaAggiornamento->click();
    EXPECT_EQ(consegnati.size(), 1);
    // The notice shown after a successful download comes first, the one about the missing program
    // second, hence index 1 below.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[1].prompt.startsWith(QStringLiteral("Nessun programma ha aperto il pacchetto")));
    EXPECT_TRUE(ui.messages[1].prompt.contains(QStringLiteral("setupravo7agg.deb")));
    EXPECT_EQ(terminazioni, 0);
    EXPECT_TRUE(w.isVisible());
    // The verified package stays in place, unlike after a failed download.
    EXPECT_EQ(leggi(finale()), kPacchetto);
}

// The update address: scheme and host from the settings, path "/aggiornamenti";
// https, or plain http only to this computer. Anything else counts as no address,
// and the download then asks nobody.
TEST_F(DownloadAggiornamenti, TheUpdateAddressIsHttpsOrLoopbackOnly) {
    const struct {
        QString valore;
        QString atteso;
    } casi[] = {
        {QString(), QString()},
        {QStringLiteral("  "), QString()},
        {QStringLiteral("https://agg.ravo.example"), QStringLiteral("https://agg.ravo.example/aggiornamenti")},
        {QStringLiteral("HTTPS://agg.ravo.example:8443/"), QStringLiteral("https://agg.ravo.example:8443/aggiornamenti")},
        {QStringLiteral("http://127.0.0.1:8080"), QStringLiteral("http://127.0.0.1:8080/aggiornamenti")},
        {QStringLiteral("http://localhost"), QStringLiteral("http://localhost/aggiornamenti")},
        {QStringLiteral("http://[::1]:81"), QStringLiteral("http://[::1]:81/aggiornamenti")},
        {QStringLiteral("http://agg.ravo.example"), QString()},
        {QStringLiteral("http://127.0.0.1.agg.example"), QString()},
        {QStringLiteral("http://10.0.0.1"), QString()},
        {QStringLiteral("ftp://agg.ravo.example"), QString()},
        {QStringLiteral("file:///tmp"), QString()},
        {QStringLiteral("agg.ravo.example"), QString()},
        {QStringLiteral("https://agg.ravo.example/altro"), QString()},
        {QStringLiteral("https://utente:pw@agg.ravo.example"), QString()},
        {QStringLiteral("https://agg.ravo.example/?x=1"), QString()},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.valore.toStdString());
        // The setting is rewritten for each case, and IndirizzoAggiornamenti has to read it afresh
        // on each call.
        indirizzo(c.valore);
        EXPECT_EQ(frmDownloadAggiornamenti::IndirizzoAggiornamenti(), c.atteso);
    }
    indirizzo(QStringLiteral("http://agg.ravo.example"));
    frmDownloadAggiornamenti w;
    w.show();
    w.cmdScaricaAggiornamento->click();
    EXPECT_EQ(testi(ui), QStringList{QStringLiteral("Download degli aggiornamenti non riuscito.")});
    EXPECT_TRUE(server.richieste.isEmpty());
    // Not even the folder is made, so the address is judged before anything on disk is touched.
    EXPECT_FALSE(QFileInfo::exists(cartella()));
}

// The waiting window starts the download on its tenth tick and keeps its picture
// moving through the frames 0, 1, 2 while the transfer waits; it closes itself.
TEST_F(DownloadAggiornamenti, TheWaitingWindowAnimatesWhileItDownloads) {
    // The response below never completes, so this timeout is what ends the transfer and lets
    // click() return.
    frmDownloadAttesa::TimeoutTrasferimento = 1;
    server.imposta("/aggiornamenti/setupravo7agg.deb",
                   "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\n\r\n" + kPacchetto.left(10), true);
    // -1 stands for no request yet. Only the first request sets it, so it holds the tick at which
    // the download began.
    int tickAllaRichiesta = -1;
    server.allaRichiesta = [&](const QByteArray&) {
        if (auto* a = qobject_cast<frmDownloadAttesa*>(QApplication::activeModalWidget()))
            if (tickAllaRichiesta < 0) tickAllaRichiesta = a->Tick();
    };
    int ultimoTick = 0, fuoriSequenza = 0;
    QString testo, titolo;
    // This timer fires while click() is still running, because the modal waiting window keeps
    // events flowing. It is the only way to look at that window, which is gone when click()
    // returns.
    QTimer spia;
    spia.setInterval(20);
    QObject::connect(&spia, &QTimer::timeout, [&] {
        auto* a = qobject_cast<frmDownloadAttesa*>(QApplication::activeModalWidget());
        // Before the first tick there is no frame to compare: (0 - 1) % 3 is -1 in C++ and would
        // index outside the frames.
        if (!a || a->Tick() == 0) return;
        testo = a->lblAttesa->text();
        titolo = a->windowTitle();
        ultimoTick = a->Tick();
        // Tick 1 shows frame 0, tick 2 frame 1, tick 3 frame 2 and tick 4 frame 0 again. Copies of
        // a pixmap share their cacheKey, so equal keys mean the same picture.
        if (a->Image1->pixmap().cacheKey() != a->Fotogramma[(a->Tick() - 1) % 3]->pixmap().cacheKey()) ++fuoriSequenza;
        a->reject(); // the user cannot close it while it works
    });
    spia.start();
    frmDownloadAggiornamenti w;
    w.show();
    w.cmdScaricaAggiornamento->click();
    spia.stop();
    EXPECT_EQ(testo, QStringLiteral("Download aggiornamenti in corso ..."));
    // The download starts on tick 10; up to two more ticks are allowed for the request to reach
    // the server.
    EXPECT_GE(tickAllaRichiesta, 10);
    EXPECT_LE(tickAllaRichiesta, 12);
    // Requires at least five further ticks after the request. It also shows that the reject()
    // calls did not close the window, since the spy went on seeing it.
    EXPECT_GE(ultimoTick, tickAllaRichiesta + 5) << "the picture stood still during the download";
    EXPECT_EQ(fuoriSequenza, 0);
    EXPECT_FALSE(QApplication::activeModalWidget() && QApplication::activeModalWidget()->objectName() ==
                                                           QLatin1String("frmDownloadAttesa"));
    EXPECT_EQ(testi(ui), QStringList{QStringLiteral("Download degli aggiornamenti non riuscito.")});
}

// The built-in key is the maker's: a message the maker signed verifies under it,
// and the same message changed by one byte does not.
TEST_F(DownloadAggiornamenti, TheBuiltInKeyVerifiesTheMakersSignature) {
    // An empty array brings back the built-in key in place of the test key that SetUp installed.
    FirmaAggiornamenti::ImpostaChiavePubblica({});
    // The hex text decodes to the 64 raw bytes of a signature over the first message of the table,
    // including its final line break. The third case lacks just that line break and must fail.
    const QByteArray firma = QByteArray::fromHex(
        "122cbee478a83ae50ac316f9b8ea0b26fa70c1915843768e406a33b56a7b2d68"
        "e70d63fb867269cb18becf7fddf9a2df3e1d46a27c75d3a972f9caf36071f505");
    const struct {
        QByteArray contenuto;
        bool valida;
    } casi[] = {
        {"Ravo 7 - pacchetto di prova della chiave\n", true},
        {"Ravo 7 - pacchetto di prova della chiavE\n", false},
        {"Ravo 7 - pacchetto di prova della chiave", false},
        {"", false},
    };
    const QString file = home.filePath(QStringLiteral("messaggio"));
    for (const auto& c : casi) {
        SCOPED_TRACE(c.contenuto.toStdString());
        QFile f(file);
        // The path is reused for every case, so the old content has to be cut off; otherwise a
        // shorter message would keep the tail of a longer one.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.contenuto);
        // VerificaFile opens the file by name, so the buffered bytes must be on disk before it
        // runs.
        f.close();
        EXPECT_EQ(FirmaAggiornamenti::VerificaFile(file, firma), c.valida);
    }
    // A file that does not exist counts as not verified.
    EXPECT_FALSE(FirmaAggiornamenti::VerificaFile(home.filePath(QStringLiteral("manca")), firma));
    // A key made by a test is not the maker's.
    FirmaAggiornamenti::ImpostaChiavePubblica(chiavi.pubblica());
    // The last case left the file empty, so the valid message is written again. Only then does the
    // false result below come from the other key and not from the content.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("Ravo 7 - pacchetto di prova della chiave\n");
    f.close();
    EXPECT_FALSE(FirmaAggiornamenti::VerificaFile(file, firma));
}

} // namespace
