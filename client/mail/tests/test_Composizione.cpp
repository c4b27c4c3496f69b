// The mail object without a network: properties, validation, persisted settings,
// the encoders and the composed message (golden bytes and Python's reading).
#include "AltroProgramma.h"
#include "MailTestEnv.h"
#include "db/Connection.h"
#include "db/sqlite/SqliteFile.h"
#include <QJsonArray>
#include <QSettings>

using namespace ravo::client;
using namespace ravo::test::mail;

namespace {

// Gives each test its own temporary folder and points the mailer's settings file into it, so that
// no test reads or changes the settings of the user or of another test.
class MailerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal check, since every path used later is built on this folder.
        ASSERT_TRUE(dir.isValid());
        clsInternalMailer::RegistraFileImpostazioni(dir.filePath(QStringLiteral("corvalte.ini")));
    }
    // Without this the registered path would outlive the test and name a folder already removed.
    void TearDown() override { clsInternalMailer::RegistraFileImpostazioni(QString()); }
    QString file(const QString& nome, const QByteArray& d) { return scriviFile(dir.path(), nome, d); }
    QTemporaryDir dir;
};

TEST_F(MailerTest, DefaultsAndRangesOfTheProperties)
{
    // The settings file does not exist yet, so these are the built-in values and not stored ones.
    clsInternalMailer m;
    EXPECT_EQ(m.SMTPPort(), 25);
    EXPECT_EQ(m.SMTPHostValidation(), 3);
    EXPECT_EQ(m.EmailAddressValidation(), 1);
    EXPECT_EQ(m.ConnectTimeout(), 40);
    EXPECT_EQ(m.MessageTimeout(), 60);
    EXPECT_EQ(m.ConnectRetry(), 4);
    EXPECT_EQ(m.MaxRecipients(), 100);
    EXPECT_EQ(m.Delimiter(), QStringLiteral(";"));
    EXPECT_EQ(m.Priority(), 3);
    EXPECT_FALSE(m.PersistentSettings());
    EXPECT_TRUE(m.PendingErrors().isEmpty());

    // Ranges: a refused value leaves the previous one.
    m.setConnectRetry(20);
    // 20 is the upper end of the range; 0 and 21 lie just outside it and must leave 20 in place.
    m.setConnectRetry(0);
    m.setConnectRetry(21);
    EXPECT_EQ(m.ConnectRetry(), 20);
    m.setConnectTimeout(120);
    m.setConnectTimeout(121);
    EXPECT_EQ(m.ConnectTimeout(), 120);
    // A negative number is taken by its size: -30 is stored as 30, and -5 recipients below as 5.
    m.setMessageTimeout(-30);
    EXPECT_EQ(m.MessageTimeout(), 30);
    m.setMaxRecipients(-5);
    EXPECT_EQ(m.MaxRecipients(), 5);
    // Zero is a value of its own here and is accepted.
    m.setMaxRecipients(0);
    EXPECT_EQ(m.MaxRecipients(), 0);
    // Only the first character of the text becomes the delimiter.
    m.setDelimiter(QStringLiteral(",;"));
    EXPECT_EQ(m.Delimiter(), QStringLiteral(","));
    // The list is split at the comma, and the space around an entry is gone when it is read back.
    m.setRecipient(QStringLiteral("a@b.it, c@d.it"));
    EXPECT_EQ(m.Recipient(), QStringLiteral("a@b.it,c@d.it"));
    // With no delimiter the text cannot be split. Address validation is turned off first, because
    // the two addresses together are set as a single entry.
    m.setDelimiter(QString());
    m.setEmailAddressValidation(0);
    m.setRecipient(QStringLiteral("a@b.it;c@d.it"));
    EXPECT_EQ(m.Recipient(), QStringLiteral("a@b.it;c@d.it"));   // one entry
    m.setDelimiter(QStringLiteral(";"));
    EXPECT_EQ(m.Recipient(), QStringLiteral("a@b.it;c@d.it"));

    m.setContentBase(QStringLiteral("server\\cartella\\pagine"));
    EXPECT_EQ(m.ContentBase(), QStringLiteral("http://server/cartella/pagine/"));
    m.setContentBase(QStringLiteral("x http://a/b"));
    EXPECT_EQ(m.ContentBase(), QStringLiteral("x http://a/b/"));

    // The second argument is the answer for a name without an extension or with an unknown one; a
    // known extension takes precedence over it.
    EXPECT_EQ(m.GetContentType(QStringLiteral("fattura.pdf"), QStringLiteral("x/y")), QStringLiteral("application/pdf"));
    EXPECT_EQ(m.GetContentType(QStringLiteral("LEGGIMI"), QStringLiteral("x/y")), QStringLiteral("x/y"));
    EXPECT_EQ(m.GetContentType(QStringLiteral("dati.zzqqxx"), QStringLiteral("x/y")), QStringLiteral("x/y"));
}

// Each refused value leaves its text pending once; a valid value removes it.
TEST_F(MailerTest, PendingErrorTextsComeAndGo)
{
    // One rejected and one accepted assignment for the same property, with the message that must
    // appear after the first and be gone after the second.
    struct Caso {
        std::function<void(clsInternalMailer&)> rifiuta, accetta;
        const char* testo;
    };
    // A real file, so that in the attachment case only the second path is at fault.
    const QString esistente = file(QStringLiteral("a.txt"), "x");
    // The host cases select validation mode 1 first, in which a name without a dot or with a
    // one-letter ending is refused. The port cases take both ends: 65536 against 65535, and 0
    // against 1.
    const std::vector<Caso> casi = {
        {[](auto& m) { m.setRecipient(QStringLiteral("a@b.it;x@@y.it")); },
         [](auto& m) { m.setRecipient(QStringLiteral("a@b.it")); }, "Missing or Invalid Recipient E-mail Address"},
        {[](auto& m) { m.setCcRecipient(QStringLiteral("nobody")); },
         [](auto& m) { m.setCcRecipient(QString()); }, "Invalid Cc: Recipient E-mail Address"},
        {[](auto& m) { m.setBccRecipient(QStringLiteral("a@b.q")); },
         [](auto& m) { m.setBccRecipient(QStringLiteral("a@b.studio")); }, "Invalid Bcc: Recipient E-mail Address"},
        {[](auto& m) { m.setFrom(QStringLiteral("@x.it")); },
         [](auto& m) { m.setFrom(QStringLiteral(" m@x.it ")); }, "Missing or Invalid Sender E-mail Address"},
        {[](auto& m) { m.setSMTPPort(65536); }, [](auto& m) { m.setSMTPPort(65535); }, "Invalid Remote Port"},
        {[](auto& m) { m.setSMTPPort(0); }, [](auto& m) { m.setSMTPPort(1); }, "Invalid Remote Port"},
        {[](auto& m) { m.setSMTPHostValidation(1); m.setSMTPHost(QStringLiteral("senzapunto")); },
         [](auto& m) { m.setSMTPHost(QString()); }, "Invalid or Missing SMTP Host Name"},
        {[](auto& m) { m.setSMTPHostValidation(1); m.setPOP3Host(QStringLiteral("pop.x.q")); },
         [](auto& m) { m.setPOP3Host(QStringLiteral("pop.x.it")); }, "Invalid or Missing POP3 Host Name"},
        {[&](auto& m) { m.setAttachmentList({esistente, dir.filePath(QStringLiteral("manca.pdf"))}); },
         [&](auto& m) { m.setAttachmentList({esistente}); }, "The file you tried to attach does not exist"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        // A new object for each case, so the list can hold only the text of that case.
        clsInternalMailer m;
        c.rifiuta(m);
        // The second refusal is deliberate: the comparison with a one-element list fails if the
        // same text is added twice.
        c.rifiuta(m);
        EXPECT_EQ(m.PendingErrors(), QStringList{QString::fromLatin1(c.testo)});
        c.accetta(m);
        EXPECT_TRUE(m.PendingErrors().isEmpty()) << m.PendingErrors().join(QLatin1Char('|')).toStdString();
    }
    clsInternalMailer m;
    // The refused 70000 leaves 2525 in force, but its error stays pending on this object and is
    // expected again further down.
    m.setSMTPPort(2525);
    m.setSMTPPort(70000);
    EXPECT_EQ(m.SMTPPort(), 2525);
    m.setSMTPHostValidation(1);
    m.setSMTPHost(QStringLiteral("smtp.example.it"));
    // A refused host also leaves the earlier one in place.
    m.setSMTPHost(QStringLiteral("rifiutato"));
    EXPECT_EQ(m.SMTPHost(), QStringLiteral("smtp.example.it"));
    // A name that does not resolve is refused in mode 3 (the name is made up on a reserved domain).
    m.setSMTPHostValidation(3);
    // An address in numbers passes in mode 3 and clears the error left by the refused host.
    m.setSMTPHost(QStringLiteral("127.0.0.1"));
    EXPECT_EQ(m.SMTPHost(), QStringLiteral("127.0.0.1"));
    // Changing the mode validates the host again; the POP3 host is not.
    m.setSMTPHostValidation(0);
    // Both names lack a dot and are accepted only because mode 0 is active.
    m.setPOP3Host(QStringLiteral("senzapunto"));
    m.setSMTPHost(QStringLiteral("altrosenzapunto"));
    // Going back to mode 1 must report the SMTP host alone. The POP3 host keeps its value and adds
    // no error of its own.
    m.setSMTPHostValidation(1);
    // The comparison covers the order too: the port error is older than the host error.
    EXPECT_EQ(m.PendingErrors(), QStringList{QStringLiteral("Invalid Remote Port")} << QStringLiteral("Invalid or Missing SMTP Host Name"));
    EXPECT_EQ(m.POP3Host(), QStringLiteral("senzapunto"));
    // The first file stays counted when the second is missing.
    m.setAttachmentList({file(QStringLiteral("b.bin"), QByteArray(10, 'x')), QString()});
    // The object still carries the port and host errors, so the test looks for this text instead
    // of comparing the whole list. An empty path counts as a missing file.
    EXPECT_TRUE(m.PendingErrors().contains(QStringLiteral("The file you tried to attach does not exist")));
    // A path holding the delimiter stays one attachment.
    const QString conPuntoVirgola = file(QStringLiteral("a;b.txt"), "y");
    // The semicolon is the delimiter for recipients, yet the list must come back with this path
    // unsplit; the valid list also removes the pending error.
    m.setAttachmentList({conPuntoVirgola});
    EXPECT_EQ(m.AttachmentList(), QStringList{conPuntoVirgola});
    EXPECT_FALSE(m.PendingErrors().contains(QStringLiteral("The file you tried to attach does not exist")));
}

TEST_F(MailerTest, AddressesAreCheckedBySyntax)
{
    const struct {
        const char* indirizzo;
        bool valido;
    } casi[] = {
        {"mario.rossi@example.it", true}, {"a@b.studio", true},     {"a@xn--80ak6aa92e.com", true},
        {"a@posta.xn--p1ai", true},       {"a@10.0.0.1", true},     {"a@b.q", false},
        {"a@b.", false},                  {"a@b", false},           {"@x.it", false},
        {"a@@b.it", false},               {"", false},              {"a@240.0.0.1", false},
        {"a b@x.it", false},              {"a>@x.it", false},       {"a@-x.it", false},
        {"a@x..it", false},               {"a@b.i7", false},        {"a@" "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.it", false},
    };
    clsInternalMailer m;
    for (const auto& c : casi)
        EXPECT_EQ(m.IsValidEmailAddress(QString::fromLatin1(c.indirizzo)), c.valido) << c.indirizzo;
}

TEST_F(MailerTest, PersistedSettingsLiveInTheSettingsFileWithoutThePassword)
{
    {
        // The inner scope destroys this object before the file is examined and a second object
        // reads it.
        clsInternalMailer m;
        // The value is valid, so the missing file shows that nothing is written before persistence
        // is switched on.
        m.setConnectRetry(7);   // not persistent yet: nothing written
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("corvalte.ini"))));
        m.setPersistentSettings(true);
        m.setSMTPHostValidation(0);
        m.setSMTPHost(QStringLiteral("smtp.example.it"));
        m.setSMTPPort(587);
        m.setFrom(QStringLiteral(" io@example.it "));
        m.setusername(QStringLiteral("utente"));
        m.setpassword(QStringLiteral("Segreta!42"));
        m.setUseAuthentication(true);
        // 121 exceeds the limit of 120. The key must therefore be absent from the file, and the
        // second object must report the default of 40.
        m.setConnectTimeout(121);   // refused: not saved
        m.setMessageTimeout(90);
    }
    QFile ini(dir.filePath(QStringLiteral("corvalte.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray testo = ini.readAll();
    // The raw bytes are searched, so the password would be found under whatever key it had been
    // written.
    EXPECT_FALSE(testo.contains("Segreta")) << testo.toStdString();
    EXPECT_FALSE(testo.contains("ConnectTimeout"));
    {
        // Edits the file as a user could. The scope matters: QSettings writes its pending changes
        // when destroyed, before the next mailer is created.
        QSettings s(dir.filePath(QStringLiteral("corvalte.ini")), QSettings::IniFormat);
        s.setValue(QStringLiteral("Settings/MaxRecipients"), QStringLiteral("0"));
        s.setValue(QStringLiteral("Settings/ConnectRetry"), QStringLiteral("50"));
    }
    // Nothing is set on this object; finding the file is enough to make it persistent and to load
    // the values.
    clsInternalMailer m;
    EXPECT_TRUE(m.PersistentSettings());
    EXPECT_EQ(m.SMTPHost(), QStringLiteral("smtp.example.it"));
    EXPECT_EQ(m.SMTPPort(), 587);
    // The spaces around the address were removed before it was saved.
    EXPECT_EQ(m.From(), QStringLiteral("io@example.it"));
    EXPECT_EQ(m.username(), QStringLiteral("utente"));
    // The password must be entered again, although the use of authentication is remembered.
    EXPECT_TRUE(m.password().isEmpty());
    EXPECT_TRUE(m.UseAuthentication());
    EXPECT_EQ(m.MessageTimeout(), 90);
    EXPECT_EQ(m.ConnectTimeout(), 40);
    // A stored 0 reads back as the default 100, unlike the setter, which accepts 0.
    EXPECT_EQ(m.MaxRecipients(), 100);
    // The range of the setter, at most 20, is not applied to a value read from the file.
    EXPECT_EQ(m.ConnectRetry(), 50);
    EXPECT_EQ(m.SMTPHostValidation(), 0);
}

TEST(MailerCodifiche, Base64UuencodeAndDecodingVectors)
{
    // The lengths 0 to 6 go through both kinds of padding twice. Even empty input gives a line
    // end.
    const struct {
        const char* in;
        const char* b64;
    } b64[] = {{"", "\r\n"},         {"f", "Zg==\r\n"},         {"fo", "Zm8=\r\n"},        {"foo", "Zm9v\r\n"},
               {"foob", "Zm9vYg==\r\n"}, {"fooba", "Zm9vYmE=\r\n"}, {"foobar", "Zm9vYmFy\r\n"}};
    for (const auto& c : b64)
        EXPECT_EQ(clsInternalMailer::Base64EncodeBytes(QByteArray(c.in)), QByteArray(c.b64)) << c.in;
    // 57 bytes make one full line of 76 characters; 58 bytes a second line "xx==".
    const QByteArray r57 = clsInternalMailer::Base64EncodeBytes(QByteArray(57, 'x'));
    // 57 bytes are 19 groups of three, thus 76 characters, plus CR and LF: 78. No padding is
    // needed.
    EXPECT_EQ(r57.size(), 78);
    EXPECT_FALSE(r57.contains('='));
    const QByteArray r58 = clsInternalMailer::Base64EncodeBytes(QByteArray(58, 'x'));
    EXPECT_TRUE(r58.endsWith("\r\neA==\r\n"));
    // Chunks of 11,400 bytes join into one stream.
    const QByteArray grande(11400 * 2 + 5, 'q');
    EXPECT_EQ(clsInternalMailer::Base64EncodeBytes(grande.left(11400)) + clsInternalMailer::Base64EncodeBytes(grande.mid(11400)),
              clsInternalMailer::Base64EncodeBytes(grande));
    // Every byte value, at the sizes where a line or the last group ends: the lines
    // joined decode to the input, each line holds 76 characters but the last.
    QByteArray tutti;
    // 167 is odd, so each run of 256 steps produces every byte value once; k / 256 shifts the
    // second and third run by one and two, which varies the groups.
    for (int k = 0; k < 3 * 256; ++k)
        tutti += char((k * 167 + k / 256) & 0xFF);
    for (const qsizetype n : {qsizetype(1), qsizetype(2), qsizetype(56), qsizetype(57), qsizetype(58), qsizetype(59),
                              qsizetype(105), qsizetype(106), qsizetype(113), qsizetype(114), qsizetype(115),
                              qsizetype(162), qsizetype(171), qsizetype(172), qsizetype(767), qsizetype(768)}) {
        const QByteArray in = tutti.left(n);
        const QList<QByteArray> righe = clsInternalMailer::Base64EncodeBytes(in).split('\n');
        // Splitting at LF leaves an empty piece after the last line. For n = 58: (58 + 56) / 57 +
        // 1 = 3, that is two lines and the empty piece.
        ASSERT_EQ(righe.size(), (n + 56) / 57 + 1) << n;
        EXPECT_TRUE(righe.last().isEmpty()) << n;
        QByteArray unite;
        for (qsizetype r = 0; r + 1 < righe.size(); ++r) {
            ASSERT_TRUE(righe[r].endsWith('\r')) << n << " line " << r;
            // The pieces still end in CR, hence 77 for a full line. The last one follows from its
            // remaining bytes: n = 58 leaves one byte, (1 + 2) / 3 * 4 + 1 = 5, the size of "eA=="
            // and CR.
            EXPECT_EQ(righe[r].size(), r + 2 < righe.size() ? 77 : ((n - r * 57) + 2) / 3 * 4 + 1) << n << " line " << r;
            unite += righe[r].chopped(1);
        }
        // Decoding stops at an illegal character; by default Qt would skip it and hide a stray
        // one.
        EXPECT_EQ(QByteArray::fromBase64(unite, QByteArray::AbortOnBase64DecodingErrors), in) << n;
        EXPECT_EQ(unite, in.toBase64()) << n;
    }
    // Empty text gives empty text here, whereas the byte encoder above answers a bare line end.
    EXPECT_EQ(clsInternalMailer::Base64EncodeString(QString()), QString());
    EXPECT_EQ(clsInternalMailer::Base64EncodeString(QStringLiteral("Username:")), QStringLiteral("VXNlcm5hbWU6\r\n"));

    const struct {
        // A byte array and not a C string, because the last row contains zero bytes, which would
        // cut the input short.
        QByteArray in;
        // The first character is the byte count plus 32: 3 gives "#", 14 gives ".". Zero bits are
        // written as a backquote instead of a space, so a line never ends in blanks that could be
        // lost.
        const char* uu;
    } uu[] = {{"Cat", "#0V%T"},
              {"A", "!00``"},
              {"AB", "\"04(`"},
              {QByteArray(), "`"},
              {QByteArray::fromHex("000102030405060708090a0b0c0d"), ".``$\"`P0%!@<(\"0H+#`T`"}};
    for (const auto& c : uu)
        EXPECT_EQ(clsInternalMailer::UUEncodeLine(c.in), QString::fromLatin1(c.uu)) << c.in.toHex().toStdString();
    // The count must fit in six bits, which ends at 63; a longer line gives an empty result.
    EXPECT_EQ(clsInternalMailer::UUEncodeLine(QByteArray(64, 'x')), QString());

    clsInternalMailer m;
    // The decoder is strict: a line break or a space inside the text makes the whole result empty.
    const struct {
        const char* in;
        const char* out;
    } dec[] = {{"VXNlcm5hbWU6", "Username:"}, {"UGFzc3dvcmQ6", "Password:"}, {"Zm9vYg==", "foob"},
               {"Zm9vYmE=", "fooba"},         {"Zm9vYmFy", "foobar"},       {"Zm9v\r\nYmFy", ""},
               {"Zm9v YmFy", ""},             {"", ""}};
    for (const auto& c : dec)
        EXPECT_EQ(m.DecodeBase64String(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
}

TEST(MailerCodifiche, BodyLinesBecomeCrLfDotStuffedAndFolded)
{
    // Folding allows 998 characters a line, so 2000 without a space split into 998, 998 and 4.
    const QString lunga(2000, QLatin1Char('x'));
    // 1011 characters with a space at place 991: the line breaks after that space, which stays at
    // its end, and not at 998.
    const QString conSpazi = QString(990, QLatin1Char('a')) + QStringLiteral(" ") + QString(20, QLatin1Char('b'));
    // LF, CR and CRLF all end as CRLF, and no line end is added to a last line without one. In the
    // last row folding itself moves a dot to the start of a line; it must be doubled there, so
    // dots are treated after folding.
    const struct {
        QString in;
        QString out;
    } casi[] = {
        {QString(), QString()},
        {QStringLiteral("uno\ndue\n.\ntre"), QStringLiteral("uno\r\ndue\r\n..\r\ntre")},
        {QStringLiteral("uno\rdue"), QStringLiteral("uno\r\ndue")},
        {QStringLiteral("uno\r\n.due\n"), QStringLiteral("uno\r\n..due\r\n")},
        {lunga, QString(998, QLatin1Char('x')) + QStringLiteral("\r\n") + QString(998, QLatin1Char('x')) +
                    QStringLiteral("\r\n") + QString(4, QLatin1Char('x'))},
        {conSpazi, QString(990, QLatin1Char('a')) + QStringLiteral(" \r\n") + QString(20, QLatin1Char('b'))},
        {QString(998, QLatin1Char('y')) + QStringLiteral(".z"),
         QString(998, QLatin1Char('y')) + QStringLiteral("\r\n..z")},
    };
    for (const auto& c : casi)
        EXPECT_EQ(clsInternalMailer::PrepareMessageText(c.in), c.out) << c.in.left(30).toStdString();
}

TEST(MailerCodifiche, HeaderTextsAreQuotedOrEncodedWords)
{
    // The flag asks for quotes: plain text without it stays as it is, and with it quotes and
    // backslashes inside are escaped.
    EXPECT_EQ(clsInternalMailer::EncodeHeaderText(QStringLiteral("Fattura 12"), false), QStringLiteral("Fattura 12"));
    EXPECT_EQ(clsInternalMailer::EncodeHeaderText(QStringLiteral("Rossi \"Il Grande\" \\ C"), true),
              QStringLiteral("\"Rossi \\\"Il Grande\\\" \\\\ C\""));
    // Holds characters of two, three and four bytes in UTF-8, so that a cut between bytes would
    // show in the pieces.
    const QString accentato = QString::fromUtf8("Società Bianchi & figli – più di €1.000 già pagati 𝄞 fine");
    const QString e = clsInternalMailer::EncodeHeaderText(accentato, true);
    // Encoded words are not put in quotes even when quoting is asked for, since a quoted one would
    // not be decoded.
    EXPECT_FALSE(e.startsWith(QLatin1Char('"')));
    QByteArray decodificato;
    // The words are folded onto separate lines, each beginning with a tab.
    for (const QString& parola : e.split(QStringLiteral("\r\n\t"))) {
        EXPECT_LE(parola.size(), 75);
        ASSERT_TRUE(parola.startsWith(QStringLiteral("=?UTF-8?B?")) && parola.endsWith(QStringLiteral("?=")));
        // Takes off the 10 characters of "=?UTF-8?B?" in front and the 2 of "?=" behind, 12 in
        // all.
        const QByteArray pezzo = QByteArray::fromBase64(parola.mid(10, parola.size() - 12).toLatin1());
        EXPECT_LE(pezzo.size(), 42);
        // Each word must decode alone. A sequence split between two words would turn into the
        // replacement character in this check.
        EXPECT_FALSE(QString::fromUtf8(pezzo).contains(QChar::ReplacementCharacter));   // no cut character
        decodificato += pezzo;
    }
    EXPECT_EQ(QString::fromUtf8(decodificato), accentato);
}

// The whole message of a known case, byte by byte.
TEST_F(MailerTest, ComposedMessageMatchesGoldenBytes)
{
    // The fixed clock and fixed random characters of this class make Message-ID, Date and boundary
    // the same on each run, which a comparison of bytes needs.
    MailerFisso m;
    m.setSMTPHostValidation(0);
    m.setSMTPHost(QStringLiteral("mail.example.it"));
    m.setFrom(QStringLiteral("mario@example.it"));
    m.setFromDisplayName(QStringLiteral("Mario Rossi"));
    m.setRecipient(QStringLiteral("luca@example.it;anna@example.it"));
    // The names match the recipients by position. The first is empty, so the header shows the
    // address in its place.
    m.setRecipientDisplayName(QStringLiteral(";Anna"));
    // The line break is dropped and the rest joined, so the text after it stays inside Subject and
    // cannot become a header of its own.
    m.setSubject(QStringLiteral("Prova\r\nBcc: spia@example.it"));
    m.setMessage(QStringLiteral("Riga uno\n.punto"));
    m.setPriority(1);
    m.setReceipt(true);
    // 58 bytes need one full base64 line and a short one.
    m.setAttachmentList({file(QStringLiteral("b58.txt"), QByteArray(58, 'x'))});
    // Message-ID carries the time in UTC, 08:05:03 for 09:05:03 +0100. Each separator line is the
    // boundary with "--" in front, and the last one has "--" behind as well. The body line
    // ".punto" appears with its dot doubled.
    const QByteArray atteso =
        "Message-ID: <20261206080503000.AAAAAAAAAAAAAAAAAAAA@mail.example.it>\r\n"
        "From: \"Mario Rossi\" <mario@example.it>\r\n"
        "To: \"luca@example.it\" <luca@example.it>,\r\n"
        "\t\"Anna\" <anna@example.it>\r\n"
        "Subject: ProvaBcc: spia@example.it\r\n"
        "Date: Sun, 6 Dec 2026 09:05:03 +0100\r\n"
        "MIME-Version: 1.0\r\n"
        "X-Priority: 1\r\n"
        "X-MSMail-Priority: High\r\n"
        "Disposition-Notification-To: \"Mario Rossi\" <mario@example.it>\r\n"
        "Content-Type: multipart/mixed;\r\n"
        "\tboundary=\"----_=_NextPart_000_0000B51A.02418E46.AAAAAAAAAAAAAAAA\"\r\n"
        "\r\n"
        "This is a multi-part message in MIME format.\r\n"
        "\r\n"
        "------_=_NextPart_000_0000B51A.02418E46.AAAAAAAAAAAAAAAA\r\n"
        "Content-Type: text/plain;\r\n"
        "\tcharset=\"utf-8\"\r\n"
        "Content-Transfer-Encoding: 7bit\r\n"
        "\r\n"
        "Riga uno\r\n"
        "..punto\r\n"
        "\r\n"
        "------_=_NextPart_000_0000B51A.02418E46.AAAAAAAAAAAAAAAA\r\n"
        "Content-Type: text/plain;\r\n"
        "\tname=\"b58.txt\"\r\n"
        "Content-Transfer-Encoding: base64\r\n"
        "Content-Disposition: attachment;\r\n"
        "\tfilename=\"b58.txt\"\r\n"
        "\r\n"
        "eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4eHh4\r\n"
        "eA==\r\n"
        "\r\n"
        "------_=_NextPart_000_0000B51A.02418E46.AAAAAAAAAAAAAAAA--\r\n";
    EXPECT_EQ(m.ComponiMessaggio(), atteso);

    // Single part, priority 3, no receipt: the text headers are the top ones.
    MailerFisso s;
    // No recipient is set, only a copy address; the To line is still written, empty.
    s.setSMTPHostValidation(0);
    s.setSMTPHost(QStringLiteral("mail.example.it"));
    s.setFrom(QStringLiteral("mario@example.it"));
    s.setCcRecipient(QStringLiteral("cc@example.it"));
    // The line break after the address must not reach the header, where it would end the header
    // block early.
    s.setReplyToAddress(QStringLiteral("r@example.it\r\n"));
    s.setSubject(QStringLiteral("Solo testo"));
    s.setMessage(QStringLiteral("Ciao"));
    // Priority 3 is the normal one and produces neither of the two priority lines.
    s.setPriority(3);
    const QByteArray singolo =
        "Message-ID: <20261206080503000.AAAAAAAAAAAAAAAAAAAA@mail.example.it>\r\n"
        "From: \"mario@example.it\" <mario@example.it>\r\n"
        "To: \r\n"
        "Cc: \"cc@example.it\" <cc@example.it>\r\n"
        "Subject: Solo testo\r\n"
        "Reply-to: <r@example.it>\r\n"
        "Date: Sun, 6 Dec 2026 09:05:03 +0100\r\n"
        "MIME-Version: 1.0\r\n"
        "Content-Type: text/plain;\r\n"
        "\tcharset=\"utf-8\"\r\n"
        "Content-Transfer-Encoding: 7bit\r\n"
        "\r\n"
        "Ciao\r\n";
    EXPECT_EQ(s.ComponiMessaggio(), singolo);
}

// Each case composed, then read back by Python's email package: what went in comes out.
TEST_F(MailerTest, ComposedMessagesReadBackByAnIndependentParser)
{
    // The contents include a zero byte, an 8-bit byte, line ends and leading dots, which any
    // treatment of an attachment as text would change.
    const QByteArray vuoto, d57(57, 'a'), d58 = QByteArray(58, '\x7f'), binario = QByteArray::fromHex("00ff2e0d0a2e2e0a");
    const QString pVuoto = file(QStringLiteral("vuoto.bin"), vuoto);
    const QString p57 = file(QStringLiteral("a57.txt"), d57);
    const QString p58 = file(QStringLiteral("b58.dat"), d58);
    // Quotes and accents in the file name exercise the encoding of the name in the part headers.
    const QString accentato = QString::fromUtf8("Fattura \"città\" è.pdf");
    const QString pAcc = file(accentato, binario);
    // Joins the hard cases of a body: accents, a line holding a single dot, a line longer than 998
    // characters, mixed line ends and a final line that begins with a dot.
    const QString corpo = QString::fromUtf8("Gentile cliente,\n.\nil totale è € 1.234,56 – grazie.\n") + QString(1200, QLatin1Char('z')) +
                          QStringLiteral("\r\n.fine");

    MailerFisso m;
    m.setSMTPHostValidation(0);
    m.setSMTPHost(QStringLiteral("mail.example.it"));
    m.setFrom(QStringLiteral("amministrazione@example.it"));
    m.setFromDisplayName(QString::fromUtf8("Società Bianchi S.r.l."));
    m.setRecipient(QStringLiteral("luca@example.it;anna@example.studio"));
    m.setRecipientDisplayName(QString::fromUtf8("Luca Verdi;Anna Niccolò"));
    m.setCcRecipient(QStringLiteral("cc@example.it"));
    m.setSubject(QString::fromUtf8("Fattura n. 12 – €\r\nBcc: spia@example.it"));
    m.setMessage(corpo);
    m.setPriority(5);
    m.setAttachmentList({pVuoto, p57, p58, pAcc});
    // The reader undoes the dot-stuffing first, so the comparison is with what a recipient gets.
    const QJsonObject r = leggiConPython(m.ComponiMessaggio(), dir.path());
    EXPECT_TRUE(r[QStringLiteral("defects")].toArray().isEmpty()) << QJsonDocument(r).toJson().toStdString();
    EXPECT_EQ(r[QStringLiteral("Subject")].toString(), QString::fromUtf8("Fattura n. 12 – €Bcc: spia@example.it"));
    // The subject contains "Bcc:" after a line break; it must not turn up among the headers.
    EXPECT_FALSE(r[QStringLiteral("headers")].toArray().contains(QStringLiteral("Bcc")));
    // Turns the [name, address] pairs into "name|address" texts, so that a list can be compared at
    // once.
    auto coppie = [](const QJsonValue& v) {
        QStringList l;
        for (const QJsonValue& c : v.toArray())
            l << c.toArray().at(0).toString() + QLatin1Char('|') + c.toArray().at(1).toString();
        return l;
    };
    EXPECT_EQ(coppie(r[QStringLiteral("From@")]), QStringList{QString::fromUtf8("Società Bianchi S.r.l.|amministrazione@example.it")});
    EXPECT_EQ(coppie(r[QStringLiteral("To@")]),
              (QStringList{QStringLiteral("Luca Verdi|luca@example.it"), QString::fromUtf8("Anna Niccolò|anna@example.studio")}));
    // Without a display name the address serves as the name too.
    EXPECT_EQ(coppie(r[QStringLiteral("Cc@")]), QStringList{QStringLiteral("cc@example.it|cc@example.it")});
    EXPECT_EQ(r[QStringLiteral("X-Priority")].toString(), QStringLiteral("5"));
    EXPECT_EQ(r[QStringLiteral("X-MSMail-Priority")].toString(), QStringLiteral("Low"));
    EXPECT_EQ(r[QStringLiteral("type")].toString(), QStringLiteral("multipart/mixed"));
    const QJsonArray parti = r[QStringLiteral("parts")].toArray();
    // The text part and four attachments; the check is fatal because the parts are indexed below.
    ASSERT_EQ(parti.size(), 5);
    const QJsonObject testo = parti[0].toObject();
    EXPECT_EQ(testo[QStringLiteral("type")].toString(), QStringLiteral("text/plain"));
    EXPECT_EQ(testo[QStringLiteral("charset")].toString(), QStringLiteral("utf-8"));
    // This body has accents and an overlong line; the plain ASCII body of the golden message went
    // as 7bit.
    EXPECT_EQ(testo[QStringLiteral("cte")].toString(), QStringLiteral("quoted-printable"));
    QString attesoCorpo = corpo;
    // All line ends become LF first; replacing LF directly would turn an existing CRLF into CR CR
    // LF.
    attesoCorpo.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    EXPECT_EQ(QString::fromUtf8(dati(testo[QStringLiteral("data")])), attesoCorpo + QStringLiteral("\r\n"));
    const struct {
        QString nome;
        QByteArray contenuto;
    } allegati[] = {{QStringLiteral("vuoto.bin"), vuoto}, {QStringLiteral("a57.txt"), d57},
                    {QStringLiteral("b58.dat"), d58}, {accentato, binario}};
    // Part 0 is the text, so attachment i is part i + 1. The order given must be kept.
    for (int i = 0; i < 4; ++i) {
        const QJsonObject a = parti[i + 1].toObject();
        EXPECT_EQ(a[QStringLiteral("filename")].toString(), allegati[i].nome);
        EXPECT_EQ(dati(a[QStringLiteral("data")]), allegati[i].contenuto) << allegati[i].nome.toStdString();
    }
    EXPECT_EQ(parti[2].toObject()[QStringLiteral("type")].toString(), QStringLiteral("text/plain"));
    EXPECT_EQ(parti[4].toObject()[QStringLiteral("type")].toString(), QStringLiteral("application/pdf"));

    // HTML with a picture of the attachments: cid reference, multipart/related.
    const QString logo = file(QStringLiteral("logo.png"), QByteArray::fromHex("89504e470d0a1a0a"));
    const QString allegato = file(QStringLiteral("listino.csv"), "a;b\n");
    MailerFisso h;
    h.setSMTPHostValidation(0);
    h.setFrom(QStringLiteral("a@example.it"));
    h.setRecipient(QStringLiteral("b@example.it"));
    h.setAsHTML(true);
    h.setReceipt(true);
    // The picture is named by its full path as an image source, while the other file only occurs
    // in the visible text; only the first may become a reference.
    h.setMessage(QStringLiteral("<p>Vedi listino.csv</p><img src=\"") + logo + QStringLiteral("\">"));
    h.setAttachmentList({logo, allegato});
    const QJsonObject rh = leggiConPython(h.ComponiMessaggio(), dir.path());
    EXPECT_EQ(rh[QStringLiteral("type")].toString(), QStringLiteral("multipart/related"));
    EXPECT_EQ(rh[QStringLiteral("Disposition-Notification-To")].toString(), QStringLiteral("\"a@example.it\" <a@example.it>"));
    const QJsonArray ph = rh[QStringLiteral("parts")].toArray();
    ASSERT_EQ(ph.size(), 3);
    // The path in the source becomes "cid:logo.png", matching the Content-ID of that part, and the
    // words "listino.csv" stay untouched.
    EXPECT_EQ(QString::fromUtf8(dati(ph[0].toObject()[QStringLiteral("data")])),
              QStringLiteral("<p>Vedi listino.csv</p><img src=\"cid:logo.png\">\r\n"));
    EXPECT_EQ(ph[0].toObject()[QStringLiteral("type")].toString(), QStringLiteral("text/html"));
    EXPECT_EQ(ph[1].toObject()[QStringLiteral("cid")].toString(), QStringLiteral("<logo.png>"));
    // A null value: the part was read and has no Content-ID. A missing key would be undefined and
    // not compare equal.
    EXPECT_EQ(ph[2].toObject()[QStringLiteral("cid")], QJsonValue());

    // The plain form: uuencoded blocks after the body, no MIME lines; a last line of
    // 14 bytes begins with "." and is doubled on the wire.
    const QByteArray d59 = QByteArray(45, 'u') + QByteArray::fromHex("000102030405060708090a0b0c0d");
    MailerFisso u;
    u.setSMTPHostValidation(0);
    u.setEncodeType(1);
    // Receipt and priority are requested on purpose, to show below that the plain form leaves
    // their headers out.
    u.setReceipt(true);
    u.setPriority(1);
    u.setFrom(QStringLiteral("a@example.it"));
    u.setRecipient(QStringLiteral("b@example.it"));
    u.setMessage(QStringLiteral("Allegati"));
    u.setAttachmentList({file(QStringLiteral("u59.bin"), d59), pVuoto});
    const QByteArray grezzo = u.ComponiMessaggio();
    EXPECT_TRUE(grezzo.contains("\r\n..``$\"`P0%!@<(\"0H+#`T`\r\nend\r\n")) << grezzo.toStdString();
    // An empty file still gets its block, with nothing between begin and end.
    EXPECT_TRUE(grezzo.contains("begin 600 vuoto.bin\r\nend\r\n"));
    const QJsonObject ru = leggiConPython(grezzo, dir.path());
    for (const char* h : {"MIME-Version", "X-Priority", "Disposition-Notification-To"})
        EXPECT_EQ(ru[QLatin1String(h)], QJsonValue()) << h;
    const QJsonArray blocchi = ru[QStringLiteral("uu")].toArray();
    ASSERT_EQ(blocchi.size(), 2);
    // The block decodes to the input, so the extra dot was only on the wire.
    EXPECT_EQ(dati(blocchi[0].toObject()[QStringLiteral("data")]), d59);
    EXPECT_EQ(dati(blocchi[1].toObject()[QStringLiteral("data")]), QByteArray());
}

// The database of a company the program holds, attached in both encodings: it is read
// through the engine, so the process keeps its lock (a file of the mailer's own, closed,
// would drop it) and another program still sees what the connection writes.
TEST_F(MailerTest, TheOpenCompanyDatabaseAttachedKeepsItsLock)
{
    const QString archivio = dir.filePath(QStringLiteral("DEMARCHI.MDB"));
    const ravo::db::ConnectionPtr cn = ravo::db::Connection::CreateFile(archivio);
    cn->Execute(QStringLiteral("CREATE TABLE [Note] ([Testo] MEMO)"));
    // Larger than a chunk of either encoding, so that it is read in several pieces.
    for (int i = 0; i < 40; ++i) cn->Execute(QStringLiteral("INSERT INTO [Note] VALUES (?)"), {ravo::Variant(QString(4000, QChar(u'a' + i % 26)))});
    cn->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));   // the rows into the file itself
    QByteArray base64, uu;
    // Composes the same attachment twice with one object, first in base64 and then uuencoded, so
    // both reading loops pass over the open database.
    const auto componi = [&] {
        MailerFisso m;
        m.setSMTPHostValidation(0);
        m.setFrom(QStringLiteral("a@example.it"));
        m.setRecipient(QStringLiteral("b@example.it"));
        m.setMessage(QStringLiteral("Archivio"));
        m.setAttachmentList({archivio});
        base64 = m.ComponiMessaggio();
        m.setEncodeType(1);
        uu = m.ComponiMessaggio();
    };
    // The composing runs inside this helper, which gets the open connection and the path; an empty
    // answer is the expected result.
    EXPECT_EQ(ravo::test::ScrittureVisteDaAltri(cn, archivio, componi), "");
    EXPECT_TRUE(ravo::test::LockDelProcesso(archivio));
    // The attachment as the file was when it was read (the last write came after).
    const QJsonArray parti = leggiConPython(base64, dir.path())[QStringLiteral("parts")].toArray();
    ASSERT_EQ(parti.size(), 2);
    const QByteArray allegato = dati(parti[1].toObject()[QStringLiteral("data")]);
    // 40 rows of 4000 characters are 160,000, so a smaller size would mean that rows are missing.
    EXPECT_GT(allegato.size(), 150000);
    // The file signature is 16 bytes with its closing zero; the Qt literal keeps that zero in the
    // comparison.
    EXPECT_TRUE(allegato.startsWith(QByteArrayLiteral("SQLite format 3\0")));
    const QJsonArray blocchi = leggiConPython(uu, dir.path())[QStringLiteral("uu")].toArray();
    ASSERT_EQ(blocchi.size(), 1);
    // Both encodings must carry identical bytes, so neither loses or repeats data where two chunks
    // meet.
    EXPECT_EQ(dati(blocchi[0].toObject()[QStringLiteral("data")]), allegato);
    cn->Close();
}

} // namespace
