// Company files and the encrypted database password.
#include "FileImmutabile.h"
#include "FileProva.h"
#include "core/SecretStore.h"
#include "core/modComuniRavo.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScritturaFile.h"
#include "ui/ScriptedUserInterface.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace ravo;
using ravo::test::LeggiFileProva;
using ravo::test::ScriviFileProva;
namespace mcs = ravo::modComuniRavo;

namespace {

// Receives what mcs::ParametriAziendaAttiva hands back through its arguments, with its return
// value in esito. In these tests -1 means the company was read, 0 means a message was shown
// instead, and 1 means no company is active.
struct Letti {
    QString codice, comuni, archivio, azienda, tipo, user, password, server, database;
    Variant nodo;
    qint16 esito = 0;
};

// Starts from an empty Letti on each call, so what a field holds afterwards was put there by this
// one read. A test about values left over from an earlier read has to call
// mcs::ParametriAziendaAttiva itself on a filled Letti.
Letti leggiAzienda()
{
    Letti l;
    // Eight of the nine fields are QString, so two arguments swapped here would still compile.
    // Note that archivio, the full path of the database file, comes before azienda, the folder it
    // is built from.
    l.esito = mcs::ParametriAziendaAttiva(l.codice, l.comuni, l.archivio, l.azienda, l.nodo, l.tipo, l.user,
                                          l.password, l.server, l.database);
    return l;
}

// A program folder and a key file of its own for each test, a scripted interface.
class AziendaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // QTemporaryDir gives an empty path when it could not be created, and the two variables
        // below would then point at the root of the disk instead of a private folder.
        ASSERT_TRUE(m_chiave.isValid() && m_home.isValid());
        // Only the temporary folder exists at this point, not config/ravo below it. The variables
        // belong to the whole process and are not put back, so each test relies on this method to
        // set them again.
        qputenv("RAVO_KEY_FILE", QFile::encodeName(m_chiave.path() + QStringLiteral("/config/ravo/key")));
        qputenv("RAVO_HOME", QFile::encodeName(m_home.path()));
        // The functions under test take no interface as an argument, yet their messages are
        // collected in this object, so it has to exist before the first call.
        ui = std::make_unique<ScriptedUserInterface>();
    }
    QString home() const { return m_home.path(); }
    // Takes a path relative to the program folder and returns the path written, which a test can
    // pass on.
    QString scrivi(const QString& relativo, const QByteArray& bytes) const
    {
        return ScriviFileProva(home(), relativo, bytes);
    }
    static QByteArray leggi(const QString& path) { return LeggiFileProva(path); }
    // The key lives outside the program folder. Both folders are deleted with their contents when
    // the test's fixture is destroyed, so a test must leave them deletable.
    QTemporaryDir m_chiave, m_home;
    std::unique_ptr<ScriptedUserInterface> ui;
};

} // namespace

// Drives Cifra and Decifra over short, accented, long and punctuated secrets, then damages the
// stored form in several ways. The checks on the key file come last because it is the calls to
// Cifra that bring the file into being.
TEST_F(AziendaTest, SecretStoreRoundTripAndKeyFileMode)
{
    const QString segreti[] = {QStringLiteral("x"), QStringLiteral("pàsswörd €"), QString(300, QLatin1Char('k')),
                               QStringLiteral("a'b\"c;d=e")};
    for (const QString& s : segreti) {
        const QString cifrato = SecretStore::Cifra(s, QStringLiteral("scopo"));
        EXPECT_TRUE(cifrato.startsWith(QStringLiteral("RAVO1:")));
        // A one-letter secret such as "x" can turn up by chance in Base64 text, so only longer
        // secrets are searched for.
        if (s.size() > 4) {
            EXPECT_FALSE(cifrato.contains(s));
        }
        // No sample equals "?", so a failed decryption shows up as a mismatch rather than passing
        // for a value.
        EXPECT_EQ(SecretStore::Decifra(cifrato, QStringLiteral("scopo")).value_or(QStringLiteral("?")), s);
        // Another purpose, or one changed character, gives nothing back.
        EXPECT_FALSE(SecretStore::Decifra(cifrato, QStringLiteral("altro")).has_value());
        // Every byte counts: the nonce, the ciphertext and the tag.
        QByteArray grezzo = QByteArray::fromBase64(cifrato.mid(6).toLatin1());
        // Flips the lowest bit of one byte per round, always on a fresh copy, so each position is
        // tested alone. The raw bytes were taken with mid(6) because "RAVO1:" is six characters
        // long.
        for (qsizetype i = 0; i < grezzo.size(); ++i) {
            QByteArray b = grezzo;
            b[i] = char(b[i] ^ 0x01);
            EXPECT_FALSE(SecretStore::Decifra(QStringLiteral("RAVO1:") + QString::fromLatin1(b.toBase64()),
                                              QStringLiteral("scopo")).has_value());
        }
        // A stored form that lost its last byte must be refused as well, not just one whose bytes
        // changed.
        const QString alterato = QStringLiteral("RAVO1:") + QString::fromLatin1(grezzo.left(grezzo.size() - 1).toBase64());
        EXPECT_FALSE(SecretStore::Decifra(alterato, QStringLiteral("scopo")).has_value());
    }
    // The same secret twice gives two different stored forms (a fresh nonce).
    EXPECT_NE(SecretStore::Cifra(QStringLiteral("x"), QStringLiteral("s")),
              SecretStore::Cifra(QStringLiteral("x"), QStringLiteral("s")));
    // An empty secret stays empty and gets no "RAVO1:" prefix, unlike the samples above.
    EXPECT_EQ(SecretStore::Cifra(QString(), QStringLiteral("s")), QString());
    // Text without the "RAVO1:" prefix yields no value.
    EXPECT_FALSE(SecretStore::Decifra(QStringLiteral("06ABCDEF"), QStringLiteral("s")).has_value());

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(SecretStore::PercorsoChiave()).constData(), &st), 0);
    // st_mode also carries the file type, so the mask keeps the permission bits only: 0100600 &
    // 0777 is 0600, read and write for the owner and nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
}

// The program folder is still empty here. Having no active company is a normal state with its own
// result, 1, kept apart from the failures that return 0 and show a message.
TEST_F(AziendaTest, NoActiveCompanyFileGivesOneWithoutMessage)
{
    const Letti l = leggiAzienda();
    EXPECT_EQ(l.esito, 1);
    EXPECT_TRUE(ui->messages.empty());
}

// Saves a company with blanks around nearly every value, makes it active and reads it back, which
// shows the treatment of each field: most are trimmed, the node is also put in capitals, and the
// password returns exactly as given.
TEST_F(AziendaTest, ParameterFileRoundTripKeepsPathCaseAndHidesPassword)
{
    // The final blank matters: a password trimmed on its way out or back would no longer match.
    const QString password = QStringLiteral("Séc'ret;=\"pw ");
    ASSERT_TRUE(mcs::SalvaParametriAzienda(Variant("ABC"), Variant(" /srv/Comuni "),
                                           Variant("/home/Anna/Contabilità/Archivi "), Variant(" nodo1 "),
                                           Variant("1"), Variant(" sa "), Variant(password), Variant(" db.local "),
                                           Variant(" Ravo_ABC ")));
    mcs::StoreAziendaAttiva(Variant(" abc "));   // read back trimmed, in capitals
    const QString file = home() + QStringLiteral("/D_AZI/ABCPARAM.INI");
    const QByteArray raw = leggi(file);
    EXPECT_FALSE(raw.contains(password.toUtf8()));
    // The file is eight pairs of a header line and a value line, 8 x 2 = 16 line ends. An empty
    // value still takes its line, since reading goes by position.
    EXPECT_EQ(raw.count("\r\n"), 16);

    const Letti l = leggiAzienda();
    ASSERT_EQ(l.esito, -1);
    EXPECT_EQ(l.codice, QStringLiteral("ABC"));
    EXPECT_EQ(l.comuni, QStringLiteral("/srv/Comuni"));
    EXPECT_EQ(l.azienda, QStringLiteral("/home/Anna/Contabilità/Archivi"));
    // Built from the company folder, the code and "ARCHI.MDB": the trimmed folder plus
    // "/ABCARCHI.MDB" here.
    EXPECT_EQ(l.archivio, QStringLiteral("/home/Anna/Contabilità/Archivi/ABCARCHI.MDB"));
    EXPECT_EQ(l.nodo.toString(), QStringLiteral("NODO1"));
    EXPECT_EQ(l.tipo, QStringLiteral("1"));
    EXPECT_EQ(l.user, QStringLiteral("sa"));
    EXPECT_EQ(l.password, password);
    EXPECT_EQ(l.server, QStringLiteral("db.local"));
    EXPECT_EQ(l.database, QStringLiteral("Ravo_ABC"));
    EXPECT_TRUE(ui->messages.empty());

    // An empty password is an empty line and reads back empty.
    ASSERT_TRUE(mcs::SalvaParametriAzienda(Variant("ABC"), Variant(""), Variant("/a"), Variant("n"), Variant("0"),
                                           Variant(""), Variant(""), Variant(""), Variant("")));
    EXPECT_TRUE(leggi(file).contains("[Password database]\r\n\r\n"));
    EXPECT_EQ(leggiAzienda().password, QString());
}

TEST_F(AziendaTest, FileWrittenOnWindowsIsReadByPositionWhateverItsHeadersAndCase)
{
    // Header lines of another text and case, CR LF, Windows-1252 text, "\" paths,
    // a file name in small letters: only positions count.
    scrivi(QStringLiteral("AZIATTI.INI"), "[azienda attiva]\r\n   xyz  \r\n");
    // The pairs run in the fixed order common folder, company folder, node, type, user, password,
    // server, database. The byte \xe0 is "à" in Windows-1252; a hex escape swallows the hex digits
    // that follow it, and here the backslash of \r ends it.
    scrivi(QStringLiteral("D_AZI/xyzparam.ini"),
           "[x]\r\nC:\\Comuni\r\n[y]\r\nd:\\contab\\archivi \r\n[z]\r\nPc-Ufficio\r\n[t]\r\n0\r\n[u]\r\nAdmin\r\n"
           "[p]\r\n\r\n[s]\r\n\r\n[d]\r\nCitt\xe0\r\n");
    const Letti l = leggiAzienda();
    ASSERT_EQ(l.esito, -1);
    EXPECT_EQ(l.codice, QStringLiteral("XYZ"));
    // The derived path is trimmed and gets forward slashes, while azienda below keeps the text of
    // the file: "d:\contab\archivi " becomes "d:/contab/archivi/XYZARCHI.MDB".
    EXPECT_EQ(l.archivio, QStringLiteral("d:/contab/archivi/XYZARCHI.MDB"));
    EXPECT_EQ(l.azienda, QStringLiteral("d:\\contab\\archivi "));   // as read
    EXPECT_EQ(l.nodo.toString(), QStringLiteral("PC-UFFICIO"));
    EXPECT_EQ(l.tipo, QStringLiteral("0"));
    EXPECT_EQ(l.database, QStringLiteral("Città"));
}

// Walks through two failures in the order the reader meets them: first the folder D_AZI, then the
// parameter file inside it. Each gives 0 and exactly one message.
TEST_F(AziendaTest, MissingFolderOrFileGivesItsMessageAndZero)
{
    scrivi(QStringLiteral("Aziatti.ini"), "[Azienda Attiva]\r\n");
    // No folder D_AZI (a file of that name stops the sample company from making it).
    scrivi(QStringLiteral("D_AZI"), "not a folder");
    Letti l = leggiAzienda();
    EXPECT_EQ(l.esito, 0);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].prompt, QStringLiteral("Directory %1/D_AZI assente.").arg(home()));
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Funzione ParametriAziendaAttiva"));

    // Only the header line: the code is empty and the file without a code is missing.
    ui->messages.clear();
    // The plain file must go first, because mkpath cannot create a folder where a file of the same
    // name stands.
    QFile::remove(home() + QStringLiteral("/D_AZI"));
    QDir().mkpath(home() + QStringLiteral("/D_AZI"));
    l = leggiAzienda();
    EXPECT_EQ(l.esito, 0);
    ASSERT_EQ(ui->messages.size(), 1u);
    // With an empty code, the name made of code and "PARAM.INI" shrinks to "PARAM.INI".
    EXPECT_EQ(ui->messages[0].prompt, QStringLiteral("File %1/D_AZI/PARAM.INI non trovato.").arg(home()));
    EXPECT_EQ(ui->messages[0].style, int(vbCritical));
}

// Reads a complete company and then one whose file stops after two pairs, into the same variables.
// The short file still counts as read, and the fields it does not reach must come back empty.
TEST_F(AziendaTest, ShortFileLeavesNothingOfAnEarlierCompany)
{
    ASSERT_TRUE(mcs::SalvaParametriAzienda(Variant("AAA"), Variant("/c"), Variant("/a"), Variant("n"), Variant("1"),
                                           Variant("u"), Variant("pw"), Variant("srv"), Variant("db")));
    mcs::StoreAziendaAttiva(Variant("AAA"));
    Letti l = leggiAzienda();
    ASSERT_EQ(l.esito, -1);
    // Makes sure there is an old value to clear; otherwise the empty checks at the end would prove
    // nothing.
    ASSERT_EQ(l.server, QStringLiteral("srv"));
    scrivi(QStringLiteral("D_AZI/BBBPARAM.INI"), "[Archivi comuni]\r\n/c2\r\n[Archivi azienda]\r\n/b\r\n");
    mcs::StoreAziendaAttiva(Variant("BBB"));
    // Reuses the filled l on purpose: leggiAzienda() would start from empty fields and hide a
    // value left behind.
    l.esito = mcs::ParametriAziendaAttiva(l.codice, l.comuni, l.archivio, l.azienda, l.nodo, l.tipo, l.user,
                                          l.password, l.server, l.database);
    EXPECT_EQ(l.esito, -1);
    EXPECT_EQ(l.comuni, QStringLiteral("/c2"));
    EXPECT_EQ(l.tipo, QString());
    EXPECT_EQ(l.password, QString());
    EXPECT_EQ(l.server, QString());
    EXPECT_EQ(l.database, QString());
}

// The file is read by position, so a line break inside a value would push every later value down a
// line. SalvaParametriAzienda refuses it by throwing, StoreAziendaAttiva by showing a message and
// returning.
TEST_F(AziendaTest, ValueWithLineBreakIsRefusedAndNothingWritten)
{
    EXPECT_THROW(mcs::SalvaParametriAzienda(Variant("ZZZ"), Variant("/c"), Variant("/a\n[Tipo database]"),
                                            Variant("n"), Variant("0"), Variant("u"), Variant(""), Variant(""),
                                            Variant("")),
                 RuntimeError);
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/D_AZI/ZZZPARAM.INI")));
    mcs::StoreAziendaAttiva(Variant("A\r\nB"));
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/Aziatti.ini")));
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Funzione StoreAziendaAttiva"));
}

// On a full disk the parameter file and the active company's file keep their old
// contents (the company is still read whole) and the failure names its cause.
TEST_F(AziendaTest, FullDiskKeepsTheOldParameterFiles)
{
    ASSERT_TRUE(mcs::SalvaParametriAzienda(Variant("AAA"), Variant("/c"), Variant("/a"), Variant("n"), Variant("1"),
                                           Variant("u"), Variant("pw"), Variant("srv"), Variant("db")));
    mcs::StoreAziendaAttiva(Variant("AAA"));
    const QByteArray parametri = LeggiFileProva(home() + QStringLiteral("/D_AZI/AAAPARAM.INI"));
    const QByteArray attiva = LeggiFileProva(home() + QStringLiteral("/Aziatti.ini"));
    // With 0 bytes free nothing can be written; with 20 a write can begin but not finish. The
    // active company's file, laid out as in the tests that write it by hand, needs 18 bytes for
    // its header line and 5 for "BBB" with its line end, 23 in all.
    for (const qint64 liberi : {qint64(0), qint64(20)}) {
        SCOPED_TRACE(liberi);
        ui->messages.clear();
        ScritturaFile::ProvaDiscoPieno(liberi);
        QString errore;
        // The exception is caught by hand because its text is compared below and because control
        // must reach the call that lifts the limit. If nothing is thrown, errore stays empty and
        // the comparison fails.
        try {
            mcs::SalvaParametriAzienda(Variant("AAA"), Variant("/c2"), Variant("/altrove"), Variant("n"), Variant("1"),
                                       Variant("u"), Variant("pw"), Variant("srv"), Variant("db"));
        } catch (const RuntimeError& e) {
            errore = e.Description();
        }
        mcs::StoreAziendaAttiva(Variant("BBB"));
        // -1 ends the simulated full disk. It has to come before the checks and the next round, as
        // the setting is not tied to this test's objects.
        ScritturaFile::ProvaDiscoPieno(-1);
        EXPECT_EQ(errore, QStringLiteral("Impossibile scrivere il file %1/D_AZI/AAAPARAM.INI: disco pieno, liberare "
                                         "spazio e riprovare.")
                              .arg(home()));
        EXPECT_EQ(LeggiFileProva(home() + QStringLiteral("/D_AZI/AAAPARAM.INI")), parametri);
        EXPECT_EQ(LeggiFileProva(home() + QStringLiteral("/Aziatti.ini")), attiva);
        // The one message comes from StoreAziendaAttiva, since the failed SalvaParametriAzienda
        // reports through its exception.
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_TRUE(ui->messages[0].prompt.endsWith(QStringLiteral("disco pieno, liberare spazio e riprovare.")))
            << ui->messages[0].prompt.toStdString();
        Letti l = leggiAzienda();
        EXPECT_EQ(l.esito, -1);
        // The old folder, not "/altrove", shows that the earlier file is still the one in use.
        EXPECT_EQ(l.azienda, QStringLiteral("/a"));
    }
}

// A server company's registration whose password key cannot be made (a folder the
// system will not write, as a full disk) says so in Italian, first, naming the key
// file; no parameter file is written.
TEST_F(AziendaTest, KeyThatCannotBeWrittenNamesTheCause)
{
    const QString cartella = m_chiave.path() + QStringLiteral("/sola");
    ASSERT_TRUE(QDir().mkpath(cartella));
    // The immutable flag stops new files in the folder even for root, whom ordinary permissions
    // would not hold back. Where the flag cannot be set the test is skipped, before it has changed
    // the key's path.
    if (!test::Immutabile(cartella, true)) GTEST_SKIP() << "the immutable flag cannot be set here";
    qputenv("RAVO_KEY_FILE", QFile::encodeName(cartella + QStringLiteral("/key")));
    QString errore;
    try {
        // The password must not be empty: it is encrypting "pw" that calls for a key.
        mcs::SalvaParametriAzienda(Variant("SRV"), Variant("/c"), Variant("/a"), Variant("n"), Variant("1"), Variant("u"),
                                   Variant("pw"), Variant("srv"), Variant("db"));
    } catch (const RuntimeError& e) {
        errore = e.Description();
    }
    // Cleared before the checks, and reached after an exception too, because the temporary folder
    // cannot be deleted while the flag is set.
    test::Immutabile(cartella, false);
    EXPECT_EQ(errore, QStringLiteral("Impossibile scrivere il file %1/key: accesso negato, il file o la cartella è di "
                                     "sola lettura o mancano i permessi.")
                          .arg(cartella));
    EXPECT_FALSE(QFile::exists(home() + QStringLiteral("/D_AZI/SRVPARAM.INI")));
}

TEST_F(AziendaTest, CodeWithAFolderSeparatorNeverLeavesItsFolder)
{
    // One code climbs out of D_AZI with a slash, one does so with a backslash, and one would go
    // down into a subfolder.
    for (const char* codice : {"../X", "..\\X", "a/b"}) {
        EXPECT_THROW(mcs::SalvaParametriAzienda(Variant(codice), Variant("/c"), Variant("/a"), Variant("n"),
                                                Variant("0"), Variant("u"), Variant(""), Variant(""), Variant("")),
                     RuntimeError)
            << codice;
        mcs::StoreAziendaAttiva(Variant(codice));
    }
    // D_AZI/../XPARAM.INI is this file in the program folder, where the code "../X" would have
    // landed.
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/XPARAM.INI")));
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/Aziatti.ini")));
    EXPECT_EQ(ui->messages.size(), 3u);   // one per refused active company

    // An active-company file edited by hand: a parameter file outside "D_AZI" is not read.
    ui->messages.clear();
    scrivi(QStringLiteral("Aziatti.ini"), "[Azienda Attiva]\r\n../X\r\n");
    // Puts a file in D_AZI so that the folder exists and the read gets past the missing-folder
    // message.
    scrivi(QStringLiteral("D_AZI/x.txt"), "");
    // This file really exists and has well-formed pairs, so the "non trovato" below comes from
    // refusing the path, not from the file being absent.
    scrivi(QStringLiteral("XPARAM.INI"), "[a]\r\n/c\r\n[b]\r\n/x\r\n[c]\r\nN\r\n[d]\r\n0\r\n");
    const Letti l = leggiAzienda();
    EXPECT_EQ(l.esito, 0);
    EXPECT_EQ(l.comuni, QString());
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].prompt, QStringLiteral("File %1/D_AZI/../XPARAM.INI non trovato.").arg(home()));
}

TEST_F(AziendaTest, StoredFormOfAnotherKeyReadsAsNoPassword)
{
    scrivi(QStringLiteral("Aziatti.ini"), "[Azienda Attiva]\r\nOLD\r\n");
    // The sixth value lacks the "RAVO1:" prefix, so it cannot be decrypted. That empties the
    // password but does not fail the read: the result is still -1.
    scrivi(QStringLiteral("D_AZI/OLDPARAM.INI"), "[a]\r\n\r\n[b]\r\n/x\r\n[c]\r\nN\r\n[d]\r\n0\r\n[e]\r\nAdmin\r\n"
                                                 "[f]\r\n06274C5D\r\n[g]\r\n\r\n[h]\r\n\r\n");
    const Letti l = leggiAzienda();
    EXPECT_EQ(l.esito, -1);
    EXPECT_EQ(l.password, QString());
}

// InstallaAziendaDemo copies the sample files from the program folder to ARCHIVI and writes the
// parameters of company DIM, but leaves the choice of active company alone.
TEST_F(AziendaTest, SampleCompanyIsInstalledOnceWithoutChangingTheActiveCompany)
{
    scrivi(QStringLiteral("VIZEDUVU.MDB"), "sqlite");
    scrivi(QStringLiteral("DIMLOGO.IMG"), "img");
    mcs::InstallaAziendaDemo();
    EXPECT_EQ(leggi(home() + QStringLiteral("/ARCHIVI/VIZEDUVU.MDB")), QByteArray("sqlite"));
    EXPECT_EQ(leggi(home() + QStringLiteral("/ARCHIVI/DIMLOGO.IMG")), QByteArray("img"));
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/Aziatti.ini")));
    const QByteArray param = leggi(home() + QStringLiteral("/D_AZI/DIMPARAM.INI"));
    EXPECT_TRUE(param.contains((home() + QStringLiteral("/ARCHIVI\r\n")).toUtf8()));
    EXPECT_TRUE(param.contains("[Tipo database]\r\n0\r\n[User database]\r\nAdmin\r\n"));

    // Installed: a later call changes nothing.
    QFile::remove(home() + QStringLiteral("/D_AZI/DIMPARAM.INI"));
    mcs::InstallaAziendaDemo();
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/D_AZI/DIMPARAM.INI")));
}

// The sample database copied on a full disk: no cut file is left as the sample
// company's database and the company is not registered; the next start, with room,
// installs it whole.
TEST_F(AziendaTest, SampleCompanyOnAFullDiskIsNotRegistered)
{
    // 15 bytes of text plus 200000 make 200015, far more than the 1000 bytes of room given below,
    // so the copy breaks off part way.
    const QByteArray database = QByteArray("SQLite format 3") + QByteArray(200000, 'x');
    scrivi(QStringLiteral("VIZEDUVU.MDB"), database);
    const QString archivi = home() + QStringLiteral("/ARCHIVI");
    QDir().mkpath(archivi);
    // The limit is given for ARCHIVI alone. The parameter file goes to D_AZI, so its absence shows
    // that registration was held back, not that it ran out of space too.
    ScritturaFile::ProvaDiscoPieno(1000, archivi);
    mcs::InstallaAziendaDemo();
    ScritturaFile::ProvaDiscoPieno(-1);
    EXPECT_FALSE(QFileInfo::exists(archivi + QStringLiteral("/VIZEDUVU.MDB")));
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/D_AZI/DIMPARAM.INI")));

    // Works only because the failed copy left no file behind: a partial database in ARCHIVI could
    // pass for an installed one.
    mcs::InstallaAziendaDemo();
    EXPECT_EQ(leggi(archivi + QStringLiteral("/VIZEDUVU.MDB")), database);
    EXPECT_TRUE(QFileInfo::exists(home() + QStringLiteral("/D_AZI/DIMPARAM.INI")));
}

// Without a sample database the DIM parameters are removed if they point at ARCHIVI and kept if
// they point elsewhere. The two cases differ only in that folder, so the code DIM by itself is not
// enough for removal.
TEST_F(AziendaTest, WithoutTheSampleDatabaseNoSampleCompanyIsLaidOut)
{
    const QString file = home() + QStringLiteral("/D_AZI/DIMPARAM.INI");
    mcs::InstallaAziendaDemo();
    EXPECT_FALSE(QFileInfo::exists(file)) << "a company whose database does not exist";
    // One laid out so by an earlier start goes; one the user pointed elsewhere stays.
    ASSERT_TRUE(mcs::SalvaParametriAzienda(Variant("DIM"), Variant(QString()), Variant(home() + QStringLiteral("/ARCHIVI")),
                                           Variant("N"), Variant("0"), Variant("Admin"), Variant(""), Variant(""),
                                           Variant("")));
    mcs::InstallaAziendaDemo();
    EXPECT_FALSE(QFileInfo::exists(file));
    ASSERT_TRUE(mcs::SalvaParametriAzienda(Variant("DIM"), Variant(""), Variant("/altrove"), Variant("N"),
                                           Variant("0"), Variant("Admin"), Variant(""), Variant(""), Variant("")));
    mcs::InstallaAziendaDemo();
    EXPECT_TRUE(QFileInfo::exists(file));
}

TEST_F(AziendaTest, SampleCompanyNeverOverwritesParametersTheUserChanged)
{
    // The parameter file is written once, then left alone.
    scrivi(QStringLiteral("VIZEDUVU.MDB"), "sqlite");
    mcs::InstallaAziendaDemo();
    const QString file = home() + QStringLiteral("/D_AZI/DIMPARAM.INI");
    ASSERT_TRUE(QFileInfo::exists(file));
    ASSERT_TRUE(mcs::SalvaParametriAzienda(Variant("DIM"), Variant(""), Variant("/altrove"), Variant("N"),
                                           Variant("0"), Variant("Admin"), Variant(""), Variant(""), Variant("")));
    // Installing does not make DIM active, so the test has to do it before it can read the company
    // back.
    mcs::StoreAziendaAttiva(Variant("DIM"));
    const Letti l = leggiAzienda();   // installs again first
    EXPECT_EQ(l.azienda, QStringLiteral("/altrove"));
}

// The files the program keeps for itself, chosen as an export's output: refused by
// name, through a hard link and in another case of the name, the file left as it was;
// their own writers still write them. An export over the workstation's key would lose
// every company's password.
TEST_F(AziendaTest, FilesTheProgramKeepsRefusedAsOutputs)
{
    // Encrypting something first creates the key file that the links below need, and leaves a
    // stored form with which to prove at the end that the key is unchanged.
    const QString cifrato = SecretStore::Cifra(QStringLiteral("segreta"), QStringLiteral("scopo"));
    const QString chiave = SecretStore::PercorsoChiave();
    ASSERT_TRUE(QFileInfo::exists(chiave));
    mcs::StoreAziendaAttiva(Variant(QStringLiteral("ABC")));
    const QString attiva = home() + QStringLiteral("/Aziatti.ini");
    ASSERT_TRUE(QFileInfo::exists(attiva));
    const QString convers = scrivi(QStringLiteral("convers.ini"), "[ABC]\r\n");
    const QString kelmo = scrivi(QStringLiteral("Kelmo.ini"), "MARGINE SUPERIORE=1\r\n");
    const QString altrove = m_chiave.path() + QStringLiteral("/esportazione.csv");
    const QString simbolico = m_chiave.path() + QStringLiteral("/griglia.csv");
    // A hard link works only within one file system, so it is made in the same temporary folder as
    // the key.
    ASSERT_EQ(::link(QFile::encodeName(chiave).constData(), QFile::encodeName(altrove).constData()), 0);
    ASSERT_TRUE(QFile::link(chiave, simbolico));
    const QString laChiave = QStringLiteral("è la chiave delle password di questa postazione, scegliere un altro file");
    const auto impostazioni = [](const char* nome) {
        return QStringLiteral("è un file di impostazioni del programma (%1), scegliere un altro file")
            .arg(QLatin1String(nome));
    };
    // An empty causa marks a path that may be written; otherwise it is the reason expected from
    // FileProtetto and inside the message of Scrivi.
    struct Caso {
        QString path, causa;
    } casi[] = {
        {chiave, laChiave},
        {altrove, laChiave},
        {simbolico, laChiave},
        {attiva, impostazioni("Aziatti.ini")},
        {home() + QStringLiteral("/AZIATTI.INI"), impostazioni("Aziatti.ini")},
        {convers, impostazioni("convers.ini")},
        {kelmo, impostazioni("Kelmo.ini")},
        {home() + QStringLiteral("/Temp/../Kelmo.ini"), impostazioni("Kelmo.ini")},
        {home() + QStringLiteral("/Temp/Kelmo.ini"), QString()},
    };
    // Temp must exist for "Temp/../Kelmo.ini" to resolve to the protected file, and for the last
    // case to be writable. That case shows that the name Kelmo.ini is protected in the program
    // folder, not everywhere.
    QDir(home()).mkpath(QStringLiteral("Temp"));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.path.toStdString());
        // A path with no file counts as empty before and after, so for "AZIATTI.INI" on a
        // case-sensitive disk the later check finds that nothing was written there.
        const QByteArray prima = QFileInfo::exists(c.path) ? leggi(c.path) : QByteArray();
        EXPECT_EQ(ScritturaFile::FileProtetto(c.path), c.causa);
        QString m;
        EXPECT_EQ(ScritturaFile::Scrivi(c.path, "Codice;Nome\r\n", &m), c.causa.isEmpty());
        if (!c.causa.isEmpty()) {
            EXPECT_EQ(m, QStringLiteral("Impossibile scrivere il file %1: %2.").arg(QDir::toNativeSeparators(c.path), c.causa));
            EXPECT_EQ(QFileInfo::exists(c.path) ? leggi(c.path) : QByteArray(), prima);
        }
    }
    // Decrypting with the key as it now stands proves that neither the direct path nor the two
    // links let the export text through.
    EXPECT_EQ(SecretStore::Decifra(cifrato, QStringLiteral("scopo")).value_or(QString()), QStringLiteral("segreta"));
    // Their own writers.
    EXPECT_EQ(ScritturaFile::FileProtetto(kelmo, ScritturaFile::Destinazione::FileAzienda), QString());
    mcs::StoreAziendaAttiva(Variant(QStringLiteral("XYZ")));
    EXPECT_TRUE(leggi(attiva).contains("XYZ"));
}
