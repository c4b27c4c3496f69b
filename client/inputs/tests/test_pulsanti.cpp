// The map and phone buttons of the registry windows, the dialler's settings window
// and its tones. The desktop's handler and the sound are recorders here.
#include "common/modComuniRavo.h"
#include "inputs/CommandMappe.h"
#include "inputs/CommandPhone.h"
#include "inputs/ToniTelefonici.h"
#include "inputs/frmParametriPhone.h"
#include "ui/ScriptedUserInterface.h"
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
namespace mcr = ravo::client::modComuniRavo;

namespace {

// Tests the map and phone commands end to end by triggering their menu actions and comparing what
// reaches the outside. A fresh fixture for each test points the program at a temporary home and
// replaces the address opener, the tone player and the wait with recorders. Opened addresses
// collect in one list, tones and pauses in another, so a test clears the list before a trigger and
// then reads it. The dialler's prefix travels through Phone.ini in that home, while the map
// service address sits in the user's settings. The tone files are tested apart, without the
// fixture, from their samples.
class Pulsanti : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("RAVO_HOME", home.path().toUtf8());
        mcr::RegistraApriUrl([this](const QString& u) {
            aperti << u;
            return true;
        });
        // Just the file name is kept, so the expected lists don't depend on the temporary
        // directory. Pauses go into the same list as tones, which lets a test check their order
        // without really waiting.
        CommandPhone::SuonaTono = [this](const QString& f) { suonato << QFileInfo(f).fileName(); };
        CommandPhone::Attendi = [this](int ms) { suonato << QStringLiteral("pausa %1").arg(ms); };
        // These settings are stored for the user, outside the temporary home, so a service address
        // left there would change the base address the map tests expect.
        QSettings(QStringLiteral("Ravo"), QStringLiteral("Ravo")).remove(QStringLiteral("Parametri Mappe"));
    }
    void TearDown() override {
        // The handler captures this fixture, so it has to go before the fixture is destroyed.
        mcr::RegistraApriUrl(nullptr);
        qunsetenv("RAVO_HOME");
    }
    // Replaces the whole file. The QFile closes on return, which flushes the text before the
    // dialler reads it.
    void scriviPhoneIni(const QByteArray& contenuto) {
        QFile f(home.filePath(QStringLiteral("Phone.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenuto);
    }

    QTemporaryDir home;
    ScriptedUserInterface ui;
    QStringList aperti, suonato;
    QWidget finestra;
};

TEST_F(Pulsanti, MapAddresses) {
    QLineEdit ind, cap, loc, prov, naz;
    CommandMappe m(&finestra);
    m.SetControlliDestinazioneFrom(&ind, &cap, &loc, &prov, &naz);
    const QString base = QStringLiteral("https://www.google.com/maps?hl=it&f=q");
    struct Caso {
        const char *indirizzo, *cap, *localita, *provincia, *nazione, *atteso;
    };
    // Each non-blank part is followed by a comma and blank ones are skipped. In the second case
    // the outer spaces go, the double space becomes one "+", and the province of two blanks leaves
    // no empty slot between Milano and Italia. A comma typed inside a part is dropped: "Via Roma,
    // 1" gives "Via+Roma+1".
    const Caso casi[] = {
        {"Via Roma, 1", "", "Milano", "MI", "", "&q=Via+Roma+1,Milano,MI,"},
        {"  Corso  Italia 5 ", "20100", "Milano", "  ", "Italia", "&q=Corso+Italia+5,20100,Milano,Italia,"},
        // "&", "#" and "?" stay inside the value: no parameter of their own.
        {"Via A&B #3?x=1", "", "Bari", "BA", "", "&q=Via+A%26B+%233%3Fx%3D1,Bari,BA,"},
        {"Piazza Università", "", "", "", "", "&q=Piazza+Universit%C3%A0,"},
        {"", "", "", "", "", "&q="},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.indirizzo);
        ind.setText(QString::fromUtf8(c.indirizzo));
        cap.setText(QString::fromUtf8(c.cap));
        loc.setText(QString::fromUtf8(c.localita));
        prov.setText(QString::fromUtf8(c.provincia));
        naz.setText(QString::fromUtf8(c.nazione));
        aperti.clear();
        m.mnuMappa->trigger();
        // Stops here unless exactly one address was opened, since the next line indexes the list.
        ASSERT_EQ(aperti.size(), 1);
        EXPECT_EQ(aperti[0], base + QString::fromUtf8(c.atteso));
    }

    // Routes: both ends, one of them, none.
    ind.setText(QStringLiteral("Via Verdi 2"));
    loc.setText(QStringLiteral("Torino"));
    cap.clear();
    prov.clear();
    naz.clear();
    // The start is given already encoded and goes into the address unchanged, while the
    // destination is built from the bound fields. With a single end known, the route becomes a
    // plain "q" search for it.
    m.setIndirizzoFrom(QStringLiteral("Via+Sede+1,Milano,MI,"));
    EXPECT_EQ(m.GetStringGoogleMapPercorso(), base + QStringLiteral("&saddr=Via+Sede+1,Milano,MI,&daddr=Via+Verdi+2,Torino,"));
    m.setIndirizzoFrom(QString());
    EXPECT_EQ(m.GetStringGoogleMapPercorso(), base + QStringLiteral("&q=Via+Verdi+2,Torino,"));
    m.setIndirizzoFrom(QStringLiteral("Via+Sede+1,Milano,MI,"));
    ind.clear();
    loc.clear();
    EXPECT_EQ(m.GetStringGoogleMapPercorso(), base + QStringLiteral("&q=Via+Sede+1,Milano,MI,"));
    m.setIndirizzoFrom(QString());
    aperti.clear();
    // With neither end the route opens nothing, unlike the map action, which opened a bare "&q="
    // for empty fields above.
    m.mnuPercorso->trigger();
    EXPECT_TRUE(aperti.isEmpty());

    // The service's address is a setting; one that is no web address is not used.
    QSettings s(QStringLiteral("Ravo"), QStringLiteral("Ravo"));
    s.setValue(QStringLiteral("Parametri Mappe/IndirizzoServizio"), QStringLiteral("https://mappe.example.org"));
    // The missing final slash is added, so that "maps?..." can be appended directly.
    EXPECT_EQ(CommandMappe::IndirizzoServizio(), QStringLiteral("https://mappe.example.org/"));
    s.setValue(QStringLiteral("Parametri Mappe/IndirizzoServizio"), QStringLiteral("file:///etc/"));
    EXPECT_EQ(CommandMappe::IndirizzoServizio(), QStringLiteral("https://www.google.com/"));
    s.remove(QStringLiteral("Parametri Mappe"));

    // Never bound: nothing happens.
    CommandMappe libero(&finestra);
    // A start is set on purpose: one known end is enough for a bound command, but not for one
    // without fields.
    libero.setIndirizzoFrom(QStringLiteral("Via+Sede+1,"));
    aperti.clear();
    libero.mnuMappa->trigger();
    libero.mnuPercorso->trigger();
    EXPECT_TRUE(aperti.isEmpty());
}

TEST_F(Pulsanti, SkypeCallAddress) {
    QLineEdit numero(&finestra);
    CommandPhone p(&finestra);
    p.setTextboxTelefono(&numero);
    struct Caso {
        const char* numero;
        const char* atteso;
    };
    // Here a space becomes "%20", not "+" as in map addresses, because a leading "+" belongs to
    // the number and must stay readable as such.
    const Caso casi[] = {
        {"+39 02 1234", "skype:+39%2002%201234?call"},
        {"   ", "skype:%20%20%20?call"}, // blanks only is not empty
        {"02&x=1", "skype:02%26x%3D1?call"},
    };
    for (const Caso& c : casi) {
        numero.setText(QString::fromUtf8(c.numero));
        aperti.clear();
        p.mnuSkype->trigger();
        ASSERT_EQ(aperti.size(), 1) << c.numero;
        EXPECT_EQ(aperti[0], QString::fromUtf8(c.atteso));
    }
    EXPECT_TRUE(ui.messages.empty());

    numero.clear();
    aperti.clear();
    p.mnuSkype->trigger();
    EXPECT_TRUE(aperti.isEmpty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Indicare il numero di telefono da chiamare con Skype."));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Metodo mnuSkype"));
}

TEST_F(Pulsanti, Dialler) {
    QLineEdit numero(&finestra);
    CommandPhone p(&finestra);
    p.setTextboxTelefono(&numero);
    struct Caso {
        QByteArray ini;
        const char* numero;
        QStringList atteso;
    };
    const QString pausa = QStringLiteral("pausa 1000");
    // The prefix is trimmed and dialled first, and its comma becomes a one-second pause: " 0, "
    // gives tone 0, then the wait, then the number. Characters of the number that are not digits
    // are skipped, so "+39 06/55-a1" plays 3, 9, 0, 6, 5, 5, 1. A number of blanks counts as
    // filled in and still dials the prefix.
    const Caso casi[] = {
        {"[ParametriGenerali]\r\nPrefissoCentralino= 0, \r\n", "02 1234",
         {"0.wav", pausa, "0.wav", "2.wav", "1.wav", "2.wav", "3.wav", "4.wav"}},
        {"", "+39 06/55-a1", {"3.wav", "9.wav", "0.wav", "6.wav", "5.wav", "5.wav", "1.wav"}},
        {"[ParametriGenerali]\r\nPrefissoCentralino=9\r\n", "   ", {"9.wav"}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.numero);
        // Without this the second case, which has no ini text, would inherit the first one's
        // prefix and pause.
        QFile::remove(home.filePath(QStringLiteral("Phone.ini")));
        if (!c.ini.isEmpty()) scriviPhoneIni(c.ini);
        numero.setText(QString::fromUtf8(c.numero));
        suonato.clear();
        p.mnuCombinatore->trigger();
        EXPECT_EQ(suonato, c.atteso);
    }
    numero.clear();
    suonato.clear();
    p.mnuCombinatore->trigger();
    EXPECT_TRUE(suonato.isEmpty());
    // One message in total also shows that none of the cases above raised one.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Metodo mnuCombinatore"));

    // Never bound: nothing at all.
    CommandPhone libero(&finestra);
    ui.messages.clear();
    libero.mnuSkype->trigger();
    libero.mnuCombinatore->trigger();
    EXPECT_TRUE(ui.messages.empty());
}

// Opens the window three times in turn: cancelled, confirmed, then reopened to see the stored
// value. The order matters, as the first part relies on Phone.ini not existing yet.
TEST_F(Pulsanti, SettingsWindow) {
    const QString ini = home.filePath(QStringLiteral("Phone.ini"));
    {
        frmParametriPhone f;
        auto* txt = f.findChild<QLineEdit*>(QStringLiteral("txtPrefissoCentralino"));
        ASSERT_NE(txt, nullptr);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Parametri"));
        EXPECT_TRUE(txt->text().isEmpty());
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        txt->setFocus();
        QTest::keyClicks(txt, QStringLiteral("123"));
        QTest::keyClick(txt, Qt::Key_Escape); // closes without storing
        EXPECT_FALSE(f.isVisible());
        EXPECT_FALSE(QFile::exists(ini));
    }
    {
        frmParametriPhone f;
        auto* txt = f.findChild<QLineEdit*>(QStringLiteral("txtPrefissoCentralino"));
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        txt->setText(QStringLiteral("  0, "));
        QTest::keyClick(txt, Qt::Key_Return); // Ok: stored trimmed
        EXPECT_EQ(f.result(), int(QDialog::Accepted));
    }
    ASSERT_TRUE(QFile::exists(ini));
    // Both readers must agree on the stored text: the dialler here and a newly built window below.
    // "  0, " comes back as "0,".
    EXPECT_EQ(CommandPhone::PrefissoCentralino(), QStringLiteral("0,"));
    frmParametriPhone f;
    EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("txtPrefissoCentralino"))->text(), QStringLiteral("0,"));
}

TEST(ToniTelefonici, TenDualToneFiles) {
    QTemporaryDir dir;
    InstallaToniTelefonici(dir.path());
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.wav")}, QDir::Files).size(), 10);
    EXPECT_TRUE(TonoTelefonicoWav(QLatin1Char('x')).isEmpty());

    // Each digit holds the two frequencies of its key and none of the others
    // (Goertzel's power at each keypad frequency over the tone).
    auto potenza = [](const QByteArray& w, double f) {
        // Samples are 16-bit and start after the 44-byte header.
        const auto* x = reinterpret_cast<const qint16*>(w.constData() + 44);
        const int n = 8000 / 4; // 250 ms of tone
        // Goertzel's filter needs this one coefficient per frequency. Over 2000 samples at 8000 Hz
        // it resolves about 4 Hz, far finer than the 73 Hz between the closest keypad frequencies,
        // 697 and 770.
        const double c = 2 * std::cos(2 * M_PI * f / 8000);
        double s1 = 0, s2 = 0;
        for (int i = 0; i < n; ++i) {
            const double s0 = x[i] + c * s1 - s2;
            s2 = s1;
            s1 = s0;
        }
        // Squared magnitude from the last two states; the phase is not needed, so the tone may
        // start at any point of its wave.
        return s1 * s1 + s2 * s2 - c * s1 * s2;
    };
    const int frequenze[] = {697, 770, 852, 941, 1209, 1336, 1477};
    // Each pair is the key's row frequency, then its column frequency: 5 lies in the 770 row and
    // the 1336 column.
    const std::pair<char, std::pair<int, int>> tasti[] = {{'5', {770, 1336}}, {'0', {941, 1336}}, {'9', {852, 1477}}};
    for (const auto& [cifra, coppia] : tasti) {
        SCOPED_TRACE(cifra);
        const QByteArray wav = TonoTelefonicoWav(QLatin1Char(cifra));
        ASSERT_GT(wav.size(), 44);
        EXPECT_EQ(wav.left(4), QByteArray("RIFF"));
        EXPECT_EQ(wav.mid(8, 8), QByteArray("WAVEfmt "));
        EXPECT_EQ(qFromLittleEndian<quint32>(wav.constData() + 24), 8000u);
        // Taking the weaker of the two means a file with one of its tones missing fails as well.
        const double forte = std::min(potenza(wav, coppia.first), potenza(wav, coppia.second));
        for (int f : frequenze) {
            if (f != coppia.first && f != coppia.second) {
                // A factor of 100 in power is 20 dB, which leaves room for rounding and leakage.
                EXPECT_LT(potenza(wav, f) * 100, forte) << f;
            }
        }
    }
    // The tone differs from digit to digit.
    EXPECT_NE(TonoTelefonicoWav(QLatin1Char('1')), TonoTelefonicoWav(QLatin1Char('2')));
}

} // namespace
