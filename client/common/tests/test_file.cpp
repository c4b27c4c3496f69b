// Paths, folders, files with their messages, key=value files, INI files and the
// settings that stood in the registry.
#include "CommonTestEnv.h"
#include "common/clsIni.h"
#include "common/modComuniRavo.h"
#include "common/modRegistro.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScritturaFile.h"
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

using namespace ravo;
using namespace ravo::client;
namespace mcr = ravo::client::modComuniRavo;

namespace {
class FileTest : public ravo::test::CommonTest {};
using ravo::test::V;
}

TEST_F(FileTest, PathParts)
{
    // Each row holds a path, then the expected name, folder with its final slash, extension
    // without the dot, and path without extension. The last column serves both TogliEstensione and
    // TogliEstensione2, so the two must agree on these rows. In "/a/.xml" the leading dot counts
    // as the start of an extension, which leaves "/a/".
    const struct { const char* p; const char* nome; const char* percorso; const char* est; const char* senza; } casi[] = {
        {"/a/b/f.xml", "f.xml", "/a/b/", "xml", "/a/b/f"},
        {"F.XML", "F.XML", "", "XML", "F"},
        {"/A.B/FILE", "FILE", "/A.B/", "", "/A.B/FILE"},   // a "." in a folder is no extension
        {"/a/f.tar.gz", "f.tar.gz", "/a/", "gz", "/a/f.tar"},
        {"/a/.xml", ".xml", "/a/", "xml", "/a/"},
        {"", "", "", "", ""},
    };
    for (const auto& c : casi) {
        const Variant p = V(QString::fromUtf8(c.p));
        EXPECT_EQ(mcr::NomeFile(p), QString::fromUtf8(c.nome)) << c.p;
        EXPECT_EQ(mcr::PercorsoFile(p), QString::fromUtf8(c.percorso)) << c.p;
        EXPECT_EQ(mcr::EstensioneFile(p), QString::fromUtf8(c.est)) << c.p;
        EXPECT_EQ(mcr::TogliEstensione(p), QString::fromUtf8(c.senza)) << c.p;
        EXPECT_EQ(mcr::TogliEstensione2(p), QString::fromUtf8(c.senza)) << c.p;
    }
    // A name made of the dot alone leaves nothing.
    EXPECT_EQ(mcr::TogliEstensione2(V(QStringLiteral("."))), QString());
    EXPECT_EQ(mcr::TogliBarraFinale(QStringLiteral("/a/b/")), QStringLiteral("/a/b"));
    EXPECT_EQ(mcr::TogliBarraFinale(QString()), QString());
}

TEST_F(FileTest, FoldersKeepTheirCase)
{
    // CreaCartella changes its argument: the blanks around the path and the final slash are gone
    // afterwards, so the caller goes on with the cleaned path. It has to be a variable for that
    // reason. The missing folder "Dati" in between is created as well.
    QString p = QStringLiteral("  ") + home() + QStringLiteral("/Dati/Az01/  ");
    mcr::CreaCartella(p);
    EXPECT_EQ(p, home() + QStringLiteral("/Dati/Az01"));
    EXPECT_TRUE(QFileInfo(p).isDir());
    EXPECT_TRUE(mcr::EsisteCartella(V(p)));
    EXPECT_FALSE(mcr::EsisteCartella(V(home() + QStringLiteral("/Manca/Az01"))));
    EXPECT_FALSE(mcr::EsisteCartella(V(QStringLiteral("/a"))));   // two characters or fewer
    const QString f = scrivi(QStringLiteral("Dati/x.txt"), "x");
    EXPECT_TRUE(mcr::EsisteCartella(V(f)));   // a file answers True too
    // EsisteFileDir takes a pattern and answers for files matching it, unlike EsisteCartella,
    // which looks at one path.
    EXPECT_TRUE(mcr::EsisteFileDir(V(home() + QStringLiteral("/Dati/*.txt"))));
    EXPECT_FALSE(mcr::EsisteFileDir(V(home() + QStringLiteral("/Dati/*.pdf"))));
    EXPECT_FALSE(mcr::EsisteFileDir(V(home() + QStringLiteral("/Dati"))));   // folders are not files
    EXPECT_TRUE(mcr::EsisteFile(f));
    EXPECT_FALSE(mcr::EsisteFile(home()));
    EXPECT_FALSE(mcr::EsisteFile(QString()));
    // A file in the way of a folder: the error reaches the caller.
    QString bloccata = f + QStringLiteral("/sotto");
    // The path runs through x.txt, which is a file, so no folder can be made below it.
    EXPECT_THROW(mcr::CreaCartella(bloccata), RuntimeError);
}

TEST_F(FileTest, CopyAndDeleteWithTheirMessages)
{
    const QString a = scrivi(QStringLiteral("a.txt"), "AAA");
    const QString b = scrivi(QStringLiteral("b.txt"), "BBB");
    // With the source missing, the copy stops after its message, and the destination keeps its old
    // bytes.
    mcr::CopiaFile(home() + QStringLiteral("/manca.txt"), b);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].prompt, QStringLiteral("Attenzione il file di origine %1/manca.txt non è accessibile, "
                                                     "impossibile proseguire con la copia").arg(home()));
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Metodo CopiaFile"));
    EXPECT_EQ(leggi(b), QByteArray("BBB"));

    ui->messages.clear();
    // Here the message is a notice, not a refusal: the destination exists, the user is told, and
    // the copy still goes ahead.
    mcr::CopiaFile(a, b);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].prompt, QStringLiteral("Attenzione il file di destinazione %1 è già esistente, il file "
                                                     "di destinazione verrà sovrascritto").arg(b));
    EXPECT_EQ(leggi(b), QByteArray("AAA"));

    ui->messages.clear();
    mcr::CancellaFile(a);
    EXPECT_FALSE(QFileInfo::exists(a));
    // The second call finds the file gone and reports it, where CancellaFileSeEsiste further down
    // stays silent.
    mcr::CancellaFile(a);
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Metodo CancellaFile"));
    // The messages were cleared along the way but the beeps were not, so 3 is the count over the
    // whole test.
    EXPECT_EQ(ui->beeps, 3);

    mcr::CancellaFileSeEsiste(a);   // missing: nothing, no error
    mcr::CancellaFileSeEsiste(b);
    EXPECT_FALSE(QFileInfo::exists(b));
}

// The program's prototype copied over its older copy: on a full disk the old copy
// stays as it was (a cut one would be the model every company is aligned to); with
// room the new one takes its place, owner-only, with the prototype's date.
TEST_F(FileTest, PrototypeCopiedWholeOrNotAtAll)
{
    // At 300015 bytes the content is far larger than the 4096 allowed below, so the simulated full
    // disk stops the copy part of the way through.
    const QByteArray nuovo = QByteArray("SQLite format 3") + QByteArray(300000, 'n');
    const QString prototipo = scrivi(QStringLiteral("risorse/Ravo.mdb"), nuovo);
    const QString copia = scrivi(QStringLiteral("Ravo.mdb"), "versione vecchia");
    // Three days back, so that a date kept from the prototype cannot be mistaken for the moment of
    // the copy.
    const QDateTime data = QDateTime::currentDateTime().addDays(-3);
    mcr::ImpostaDataFile(prototipo, data);
    ScritturaFile::ProvaDiscoPieno(4096, home());
    EXPECT_FALSE(mcr::CopiaPrototipo(prototipo, copia));
    // Ends the simulation, which would otherwise make the second copy fail too and reach into
    // later tests.
    ScritturaFile::ProvaDiscoPieno(-1);
    EXPECT_EQ(leggi(copia), QByteArray("versione vecchia"));

    ASSERT_TRUE(mcr::CopiaPrototipo(prototipo, copia));
    EXPECT_EQ(leggi(copia), nuovo);
    // Compared in whole seconds, since the fraction may be lost when a file date is set and read
    // back.
    EXPECT_EQ(QFileInfo(copia).lastModified().toSecsSinceEpoch(), data.toSecsSinceEpoch());
    // Qt also reports what the current user may do, in flags of their own. The mask keeps the
    // owner, group and other bits, so the comparison rests on the mode of the file.
    const QFileDevice::Permissions tutti = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                           QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(QFileInfo(copia).permissions() & tutti, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Hidden files are listed too: neither the failed copy nor the good one may leave a temporary
    // file beside the target. The prototype does not appear because it lies in the folder
    // "risorse".
    EXPECT_EQ(QDir(home()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Ravo.mdb")});
}

TEST_F(FileTest, UniqueNames)
{
    const QString n = mcr::GeneraNomeFileUnivoco(QStringLiteral("DOC_"), QStringLiteral(".PDF"));
    // The prefix takes places 0 to 3, so the 18 digits stand at 4 to 21. The checks below take the
    // first six as the date and the last three, from place 19, as a number from 1 to 999 padded
    // with zeros.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^DOC_\\d{18}\\.PDF$")).match(n).hasMatch()) << n.toStdString();
    // The date in the name is in UTC, so near midnight it can differ from the local day.
    const QString attesa = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyMMdd"));
    EXPECT_EQ(n.mid(4, 6), attesa);
    const int caso = n.mid(19, 3).toInt();
    EXPECT_GE(caso, 1);
    EXPECT_LE(caso, 999);
}

TEST_F(FileTest, KeyValueFiles)
{
    const QString f = home() + QStringLiteral("/Kelmo.ini");
    // Missing file: created with one line.
    EXPECT_TRUE(mcr::SetKeyIni(V(f), V(QStringLiteral("Margine superiore")), V(QStringLiteral("1,50"))));
    EXPECT_EQ(leggi(f), QByteArray("Margine superiore=1,50\r\n"));
    // Other lines, blank ones included, come back unchanged; a key twice is rewritten twice,
    // each line keeping its own line end; the key keeps the file's spelling.
    scrivi(QStringLiteral("Kelmo.ini"), "# note\r\n\r\nMARGINE SUPERIORE=1\r\nApri documento = S\r\n"
                                        "margine superiore=2\nClient di posta=Città\r\n");
    // The key may be passed with or without its final "="; the first call above left it out. Both
    // lines of the key take the 3, although they differ in case and in line end.
    EXPECT_TRUE(mcr::SetKeyIni(V(f), V(QStringLiteral("Margine superiore=")), V(QStringLiteral("3"))));
    EXPECT_EQ(leggi(f), QByteArray("# note\r\n\r\nMARGINE SUPERIORE=3\r\nApri documento = S\r\nmargine superiore=3\n"
                                   "Client di posta=Città\r\n"));
    // Reading ignores case as well: the file spells the key in capitals and in small letters, not
    // as asked here.
    EXPECT_EQ(mcr::GetKeyIni(V(f), QStringLiteral("Margine superiore")).toString(), QStringLiteral("3"));
    EXPECT_EQ(mcr::GetKeyIni(V(f), QStringLiteral("Client di posta")).toString(), QStringLiteral("Città"));
    // A blank before "=" does not match the key.
    EXPECT_EQ(mcr::GetKeyIni(V(f), QStringLiteral("Apri documento")).toString(), QString());
    // A new key goes at the end.
    EXPECT_TRUE(mcr::SetKeyIni(V(f), V(QStringLiteral("Priorita messaggi")), V(QStringLiteral("1"))));
    // The new line gets a CR LF end, like the line of the file created above.
    EXPECT_TRUE(leggi(f).endsWith("Priorita messaggi=1\r\n"));
    // A value with a line break would add a line: refused, file unchanged.
    const QByteArray prima = leggi(f);
    // Written as it stands, this value would bring a second setting, Y=b, into the file.
    EXPECT_FALSE(mcr::SetKeyIni(V(f), V(QStringLiteral("X")), V(QStringLiteral("a\r\nY=b"))));
    EXPECT_EQ(leggi(f), prima);
    // Without a file name or without a key there is nothing to write to, and the answer is False.
    EXPECT_FALSE(mcr::SetKeyIni(V(QString()), V(QStringLiteral("X")), V(QStringLiteral("1"))));
    EXPECT_FALSE(mcr::SetKeyIni(V(f), V(QString()), V(QStringLiteral("1"))));
    // The last of two lines wins.
    scrivi(QStringLiteral("k.ini"), "A=1\r\nA=2\r\n");
    EXPECT_EQ(mcr::GetKeyIni(V(home() + QStringLiteral("/k.ini")), QStringLiteral("A")).toString(), QStringLiteral("2"));
    EXPECT_TRUE(ui->messages.empty());
    // Missing file: a message, unless asked to keep quiet.
    EXPECT_EQ(mcr::GetKeyIni(V(home() + QStringLiteral("/no.ini")), QStringLiteral("A"), true).toString(), QString());
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_EQ(mcr::GetKeyIni(V(home() + QStringLiteral("/no.ini")), QStringLiteral("A")).toString(), QString());
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_EQ(ui->messages[0].prompt, QStringLiteral("File %1/no.ini non trovato.").arg(home()));
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Funzione GetKeyIni"));
}

TEST_F(FileTest, EInvoiceEncodingDeclaration)
{
    // The declaration says UTF-16, yet the file is single-byte text. The lone byte E8 is not valid
    // UTF-8, so it would not survive a decode and encode of the whole file.
    const QString f = scrivi(QStringLiteral("f.xml"), "<?xml version=\"1.0\" ENCODING=\"UTF-16\"?>\r\n<a>\xe8</a>\r\n");
    // The declaration is matched without regard to case, as is the search for "encoding" below.
    EXPECT_TRUE(mcr::FileCodificaUtf16(f));
    EXPECT_TRUE(mcr::FileContieneTesto(f, QStringLiteral("encoding")));
    // The declaration alone is rewritten, attribute name included: ENCODING="UTF-16" becomes
    // encoding="utf-8".
    EXPECT_TRUE(mcr::ConvertiCodificaUtf8(f));
    EXPECT_EQ(leggi(f), QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<a>\xe8</a>\r\n"));   // other bytes kept
    EXPECT_FALSE(mcr::FileCodificaUtf16(f));
    EXPECT_FALSE(mcr::ConvertiCodificaUtf8(home() + QStringLiteral("/manca.xml")));
    // A file really in UTF-16 does not match.
    const QString u = scrivi(QStringLiteral("u.xml"), QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?>")
                                                          .toUtf8().constData());
    // Opening for writing empties the file made above, so the UTF-16 bytes replace the plain text.
    QFile uf(u);
    ASSERT_TRUE(uf.open(QIODevice::WriteOnly));
    const QString testo = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-16\"?>");
    // QString counts 16-bit units, so the length in bytes is twice its size. In this form a zero
    // byte stands beside each letter, and a search for the plain bytes of the declaration finds
    // nothing.
    uf.write(reinterpret_cast<const char*>(testo.utf16()), testo.size() * 2);
    // Closed before the check, so that the buffered bytes are in the file when it is read.
    uf.close();
    EXPECT_FALSE(mcr::FileCodificaUtf16(u));
}

TEST_F(FileTest, SmallTextHelpers)
{
    // An empty text holds no character that is not a digit, so it passes; a caller that needs a
    // number must test for empty text itself.
    EXPECT_TRUE(mcr::SoloCifre(QString()));
    EXPECT_TRUE(mcr::SoloCifre(QStringLiteral("0123")));
    EXPECT_FALSE(mcr::SoloCifre(QStringLiteral("12a")));
    EXPECT_EQ(mcr::EstraiCifre(QStringLiteral("A1B2C3")), QStringLiteral("123"));
    // The characters are dropped without a substitute, so the blanks on both sides of the euro
    // sign end up next to each other.
    EXPECT_EQ(mcr::TogliCaratteriNonAscii(QStringLiteral("Città € ok")), QStringLiteral("Citt  ok"));
    EXPECT_FALSE(mcr::GetNomeComputer().isEmpty());
    // The search respects case: the capital letter stays in the second example, where "aAa"
    // becomes "xyAxy".
    EXPECT_EQ(mcr::SostituisciCarattere(QStringLiteral("a.b.C"), QStringLiteral("."), QString()), QStringLiteral("abC"));
    EXPECT_EQ(mcr::SostituisciCarattere(QStringLiteral("aAa"), QStringLiteral("a"), QStringLiteral("xy")),
              QStringLiteral("xyAxy"));
}

TEST_F(FileTest, IniFilesFollowThePrivateProfileRules)
{
    // The key stands in three places: 9 in another section, 0 in the wanted one, and "dup" in a
    // second section of the same name. The wanted header has blanks inside its brackets, and its
    // key is indented with blanks around the "=".
    const QString f = scrivi(QStringLiteral("Phone.ini"),
                             "; comment\r\n[Altro]\r\nPrefissoCentralino=9\r\n\r\n[ ParametriGenerali ]\r\n"
                             "  prefissocentralino  =  0 \r\nCitato=\"  a b  \"\r\nTab=uno\tdue\r\nVuota=\r\n"
                             "riga senza uguale\r\n\r\n[ParametriGenerali]\r\nPrefissoCentralino=dup\r\n");
    clsIni ini;
    ini.setFileName(QStringLiteral("  ") + f + QStringLiteral(" "));
    ini.setApplicationKey(QStringLiteral("  parametrigenerali "));
    EXPECT_EQ(ini.fileName(), f);
    EXPECT_EQ(ini.ApplicationKey(), QStringLiteral("parametrigenerali"));
    // 0 shows that the first section of that name is used, that case and blanks do not count in
    // section and key, and that the value is trimmed.
    EXPECT_EQ(ini.GetValue(QStringLiteral("PrefissoCentralino"), QString()), QStringLiteral("0"));
    // The quotes come off and the blanks inside them go too.
    EXPECT_EQ(ini.GetValue(QStringLiteral("Citato"), QString()), QStringLiteral("a b"));
    // A tab inside a value is removed and not turned into a blank: "uno", tab, "due" reads as
    // "unodue".
    EXPECT_EQ(ini.GetValue(QStringLiteral("Tab"), QString()), QStringLiteral("unodue"));
    // The default is trimmed like a value read from the file.
    EXPECT_EQ(ini.GetValue(QStringLiteral("Manca"), QStringLiteral("def  ")), QStringLiteral("def"));
    // This reader accepts an empty result, whether the key is there without a value or missing
    // with an empty default. GetValue treats the second case as an error, checked next.
    EXPECT_EQ(ini.GetValueAllowStringEmpty(QStringLiteral("Vuota"), QString()), QString());
    EXPECT_EQ(ini.GetValueAllowStringEmpty(QStringLiteral("Manca"), QString()), QString());
    try {
        ini.GetValue(QStringLiteral("Manca"), QString());
        // Reached only when nothing was raised; without it the test would pass silently in that
        // case.
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), 1025);
        EXPECT_EQ(e.Source(), QStringLiteral("Ini Manager Class"));
        EXPECT_EQ(e.Description(), QStringLiteral("Errore nella lettura della chiave Manca"));
    }
    // Over-long values come back cut at 999 characters.
    ASSERT_TRUE(ini.SetValue(QStringLiteral("Lunga"), QString(1500, QLatin1Char('x'))));
    // The cut belongs to reading: the file keeps all 1500 characters, as the comparison of its
    // bytes below shows.
    EXPECT_EQ(ini.GetValue(QStringLiteral("Lunga"), QString()).size(), 999);

    // Writing keeps every other line and the key's spelling; a new key goes after the
    // section's last line, a new section at the end.
    ASSERT_TRUE(ini.SetValue(QStringLiteral("PREFISSOCENTRALINO"), QStringLiteral("0039")));
    ASSERT_TRUE(ini.SetValue(QStringLiteral("Nuova"), QStringLiteral("ü")));
    clsIni altro;
    altro.setFileName(f);
    altro.setApplicationKey(QStringLiteral("Terza"));
    ASSERT_TRUE(altro.SetValue(QStringLiteral("K"), QStringLiteral("v")));
    // The whole file after the three writes. The changed line keeps the spelling
    // "prefissocentralino" but loses its indentation and the blanks around "=". Lunga and Nuova
    // come after "riga senza uguale" and before the blank line that closes the section. The second
    // [ParametriGenerali] is untouched, and [Terza] follows at the end.
    const QByteArray atteso = QStringLiteral(
        "; comment\r\n[Altro]\r\nPrefissoCentralino=9\r\n\r\n[ ParametriGenerali ]\r\nprefissocentralino=0039\r\n"
        "Citato=\"  a b  \"\r\nTab=uno\tdue\r\nVuota=\r\nriga senza uguale\r\nLunga=%1\r\nNuova=ü\r\n\r\n"
        "[ParametriGenerali]\r\nPrefissoCentralino=dup\r\n[Terza]\r\nK=v\r\n").arg(QString(1500, QLatin1Char('x'))).toUtf8();
    EXPECT_EQ(leggi(f), atteso);

    // What cannot be one line of the file is refused and nothing is written.
    EXPECT_FALSE(ini.SetValue(QStringLiteral("X"), QStringLiteral("a\nb")));
    // An "=" in the key would move the border between key and value: "X=Y" with value 1 would read
    // back as X with value "Y=1".
    EXPECT_FALSE(ini.SetValue(QStringLiteral("X=Y"), QStringLiteral("1")));
    EXPECT_FALSE(ini.SetValue(QString(), QStringLiteral("1")));
    EXPECT_EQ(leggi(f), atteso);

    // A missing file reads the default and is created by the first write.
    clsIni nuovo;
    nuovo.setFileName(home() + QStringLiteral("/nuovo.ini"));
    nuovo.setApplicationKey(QStringLiteral("S"));
    EXPECT_EQ(nuovo.GetValue(QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
    ASSERT_TRUE(nuovo.SetValue(QStringLiteral("K"), QStringLiteral("v")));
    // The first write creates the section header along with the key, with CR LF line ends.
    EXPECT_EQ(leggi(nuovo.fileName()), QByteArray("[S]\r\nK=v\r\n"));
    EXPECT_EQ(nuovo.GetValue(QStringLiteral("k"), QString()), QStringLiteral("v"));
}

TEST_F(FileTest, IniDuplicateKeysAndCommentedKeys)
{
    const QString f = scrivi(QStringLiteral("dup.ini"),
                             "[S]\r\n;Chiave=commento\r\nChiave=prima\r\nCHIAVE=seconda\r\n[T]\r\nChiave=t\r\n");
    clsIni ini;
    ini.setFileName(f);
    ini.setApplicationKey(QStringLiteral("s"));
    // A commented line is no key; of two lines of one key the first wins, for reading and writing.
    EXPECT_EQ(ini.GetValue(QStringLiteral("chiave"), QString()), QStringLiteral("prima"));
    ASSERT_TRUE(ini.SetValue(QStringLiteral("Chiave"), QStringLiteral("nuova")));
    // The line CHIAVE=seconda stays as it was. This differs from SetKeyIni, which rewrites both
    // lines of a repeated key.
    EXPECT_EQ(leggi(f), QByteArray("[S]\r\n;Chiave=commento\r\nChiave=nuova\r\nCHIAVE=seconda\r\n[T]\r\nChiave=t\r\n"));
    EXPECT_EQ(ini.GetValue(QStringLiteral("Chiave"), QString()), QStringLiteral("nuova"));
    // A key only in a commented line is missing: the default, and a new line in the section.
    ini.setApplicationKey(QStringLiteral("T"));
    // The key is looked up in [T], where no line has that name, so the default comes back.
    EXPECT_EQ(ini.GetValueAllowStringEmpty(QStringLiteral("Altra"), QStringLiteral("def")), QStringLiteral("def"));
}

TEST_F(FileTest, IniFileWithLinuxLineEndsKeepsThem)
{
    const QString f = scrivi(QStringLiteral("lf.ini"), "[S]\nA=1\n");
    clsIni ini;
    ini.setFileName(f);
    ini.setApplicationKey(QStringLiteral("S"));
    ASSERT_TRUE(ini.SetValue(QStringLiteral("B"), QStringLiteral("2")));
    // The new line takes the line end the file already uses; CR LF here would leave the file with
    // two kinds.
    EXPECT_EQ(leggi(f), QByteArray("[S]\nA=1\nB=2\n"));
}

// A line edited on Windows may hold Windows-1252 bytes: each line is read in its
// own encoding, and a write changes the bytes of the key's line only.
TEST_F(FileTest, EditsKeepTheBytesOfEveryOtherLine)
{
    // The contents before and after are bytes, not text, because some rows hold bytes that are not
    // valid UTF-8. The first field names the row when a check fails. In the last row the literal
    // is split after the byte-order mark: the A that follows is also a hexadecimal digit and would
    // be read as part of the escape.
    const struct {
        const char* cosa;
        bool ini;   // an INI section [S], else a key=value file
        QByteArray prima;
        const char* chiave;
        const char* valore;
        QByteArray dopo;
    } casi[] = {
        {"stray byte elsewhere", true, "[S]\r\nCitta=Forl\xEC\r\nProvincia=Forlì-Cesena\r\nK=1\r\n", "K", "2",
         "[S]\r\nCitta=Forl\xEC\r\nProvincia=Forlì-Cesena\r\nK=2\r\n"},
        {"stray byte in the line written", true, "[S]\r\nCitta=Forl\xEC\r\nProvincia=Forlì-Cesena\r\n", "Citta", "Forlì (FC)",
         "[S]\r\nCitta=Forlì (FC)\r\nProvincia=Forlì-Cesena\r\n"},
        {"byte-order mark", true, "\xEF\xBB\xBF[S]\r\nA=1\r\n", "A", "2", "\xEF\xBB\xBF[S]\r\nA=2\r\n"},
        {"CR alone", true, "[S]\rA=1\rB=2\r[T]\rC=3\r", "D", "4", "[S]\rA=1\rB=2\rD=4\r[T]\rC=3\r"},
        {"mixed line ends", true, "[S]\nA=1\r\nB=2\r", "A", "9", "[S]\nA=9\r\nB=2\r"},
        {"last line without an end", true, "[S]\r\nA=1", "B", "2", "[S]\r\nA=1\r\nB=2\r\n"},
        {"new section after a stray byte", true, "[T]\r\nX=\xE8\r\n", "A", "1", "[T]\r\nX=\xE8\r\n[S]\r\nA=1\r\n"},
        {"key file, stray byte", false, "Client di posta=Citt\xE0\r\nMargine=1\r\n", "Margine=", "2",
         "Client di posta=Citt\xE0\r\nMargine=2\r\n"},
        {"key file, CR alone", false, "A=1\rB=2\r", "C=", "3", "A=1\rB=2\rC=3\r"},
        {"key file, byte-order mark", false, "\xEF\xBB\xBF" "A=1\n", "A=", "2", "\xEF\xBB\xBF" "A=2\n"},
    };
    for (const auto& c : casi) {
        // The same file name serves all rows; each round starts by writing it anew.
        const QString f = scrivi(QStringLiteral("righe.ini"), c.prima);
        const QString chiave = QString::fromUtf8(c.chiave), valore = QString::fromUtf8(c.valore);
        if (c.ini) {
            clsIni ini;
            ini.setFileName(f);
            ini.setApplicationKey(QStringLiteral("S"));
            EXPECT_TRUE(ini.SetValue(chiave, valore)) << c.cosa;
            // Reading the value back shows that reader and writer agree on the encoding of the
            // line. The byte comparison at the end of the loop is the stricter check, since it
            // covers the other lines too. For example, in the row "last line without an end", A=1
            // must first get a line end before B=2 can follow it.
            EXPECT_EQ(ini.GetValue(chiave, QString()), valore) << c.cosa;
        } else {
            EXPECT_TRUE(mcr::SetKeyIni(V(f), V(chiave), V(valore))) << c.cosa;
            EXPECT_EQ(mcr::GetKeyIni(V(f), chiave).toString(), valore) << c.cosa;
        }
        EXPECT_EQ(leggi(f), c.dopo) << c.cosa;
    }

    // Reading: each line in its own encoding, whatever ends the lines.
    const QString f = scrivi(QStringLiteral("letto.ini"),
                             "\xEF\xBB\xBF[S]\rCitta=Forl\xEC\rProvincia=Forlì-Cesena\r\nSede=Città\nVuota=\r");
    // The file mixes CR, CR LF and LF, and writes the same letter in two ways: the byte EC in
    // Citta, which is ì in Windows-1252, and UTF-8 in Provincia. One encoding chosen for the whole
    // file would spoil one of the two.
    const struct { const char* chiave; const char* valore; } letti[] = {
        {"Citta", "Forlì"}, {"Provincia", "Forlì-Cesena"}, {"Sede", "Città"}, {"Vuota", ""}};
    clsIni ini;
    ini.setFileName(f);
    ini.setApplicationKey(QStringLiteral("S"));
    // The default "assente" tells a missing key from an empty one: Vuota must give an empty text,
    // not the default.
    for (const auto& l : letti)
        EXPECT_EQ(ini.GetValueAllowStringEmpty(QString::fromUtf8(l.chiave), QStringLiteral("assente")),
                  QString::fromUtf8(l.valore)) << l.chiave;
    // The key=value reader takes the same file: the byte-order mark and the section header do not
    // disturb it, and it decodes line by line as well.
    EXPECT_EQ(mcr::GetKeyIni(V(f), QStringLiteral("Citta")).toString(), QStringLiteral("Forlì"));
    EXPECT_EQ(mcr::GetKeyIni(V(f), QStringLiteral("Sede")).toString(), QStringLiteral("Città"));
}

TEST_F(FileTest, RegistryValuesFromTheSettings)
{
    {
        // The object lives in its own block, so its destructor writes the settings out before the
        // functions under test open theirs.
        QSettings s(QStringLiteral("Ravo"), QStringLiteral("Ravo"));
        s.setValue(QStringLiteral("SOFTWARE/Clients/Mail/Default"), QStringLiteral("Thunderbird"));
        s.setValue(QStringLiteral("SOFTWARE/Prova/Numero"), 42);
        s.setValue(QStringLiteral("SOFTWARE/Prova/Lista"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
    }
    // The path has backslashes while the setting was stored with slashes, and the empty value name
    // leads to the entry "Default".
    EXPECT_EQ(modRegistro::LeggiValoreHKLM(QStringLiteral("SOFTWARE\\Clients\\Mail"), QString()),
              QStringLiteral("Thunderbird"));
    EXPECT_EQ(modRegistro::LeggiValoreHKLM(QStringLiteral("SOFTWARE\\Prova"), QStringLiteral("Numero")),
              QStringLiteral("42"));
    EXPECT_EQ(modRegistro::LeggiValoreHKLM(QStringLiteral("SOFTWARE\\Manca"), QString()), QString());
    // LeggiValoreHKLM answers a list and a missing key alike, with an empty text; the return codes
    // of LeggiValoreChiave below tell the two apart.
    EXPECT_EQ(modRegistro::LeggiValoreHKLM(QStringLiteral("SOFTWARE\\Prova"), QStringLiteral("Lista")), QString());
    QSettings s(QStringLiteral("Ravo"), QStringLiteral("Ravo"));
    // LeggiValoreChiave opens no group itself, so the caller has to set it first.
    s.beginGroup(QStringLiteral("SOFTWARE/Prova"));
    // Starts with a known text, so that the checks after both failures can show that it was left
    // alone.
    Variant v(QStringLiteral("prima"));
    EXPECT_EQ(modRegistro::LeggiValoreChiave(s, QStringLiteral("Lista"), v), -1);
    EXPECT_EQ(v.toString(), QStringLiteral("prima"));
    EXPECT_EQ(modRegistro::LeggiValoreChiave(s, QStringLiteral("Manca"), v), modRegistro::ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(v.toString(), QStringLiteral("prima"));
}
