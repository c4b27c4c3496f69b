// Zip archives: round trip through libzip, options, events.
#include "AltroProgramma.h"
#include "ArchiviZipProva.h"
#include "CommonTestEnv.h"
#include "common/cZip.h"
#include "db/Connection.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScritturaFile.h"
#include <QFileInfo>
#include <QTemporaryDir>
#include <QProcess>
#include <algorithm>
#include <map>
#include <zip.h>

using namespace ravo;
using namespace ravo::client;

namespace {

class ZipTest : public ravo::test::CommonTest {};

// Every entry of an archive in its order, duplicates kept, read back with libzip
// (with a password when given).
QList<std::pair<QString, QByteArray>> voci(const QString& archivio, const char* password = nullptr)
{
    QList<std::pair<QString, QByteArray>> out;
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(archivio).constData(), ZIP_RDONLY, &err);
    if (!za)
        return out;
    if (password)
        zip_set_default_password(za, password);
    for (zip_int64_t i = 0, n = zip_get_num_entries(za, 0); i < n; ++i) {
        zip_stat_t st;
        zip_stat_index(za, zip_uint64_t(i), 0, &st);
        QByteArray dati(qsizetype(st.size), '\0');
        if (zip_file_t* zf = zip_fopen_index(za, zip_uint64_t(i), 0)) {
            zip_fread(zf, dati.data(), st.size);
            zip_fclose(zf);
        } else {
            dati = "<unreadable>";
        }
        out.push_back({QString::fromUtf8(st.name), dati});
    }
    zip_close(za);
    return out;
}

// Entry name -> content of an archive.
std::map<QString, QByteArray> contenuto(const QString& archivio, const char* password = nullptr)
{
    std::map<QString, QByteArray> out;
    for (const auto& [nome, dati] : voci(archivio, password))
        out[nome] = dati;
    return out;
}

// An archive of the given entries, names repeated as given (Python's zipfile allows it).
bool archivioPython(const QString& archivio, const QStringList& nomi)
{
    QStringList argomenti{QStringLiteral("-c"),
                          QStringLiteral("import sys, zipfile, warnings\nwarnings.simplefilter('ignore')\n"
                                         "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                         "    for i, n in enumerate(sys.argv[2:]): z.writestr(n, 'vecchio%d' % i)\n"),
                          archivio};
    argomenti += nomi;
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), argomenti);
    return p.waitForFinished(30000) && p.exitCode() == 0;
}

} // namespace

TEST_F(ZipTest, OneFileUnderItsBareNameRoundTrip)
{
    QByteArray binario(70000, '\0');
    for (int i = 0; i < binario.size(); ++i)
        binario[i] = char((i * 7) % 256);
    const QString f = scrivi(QStringLiteral("Temp/Documenti PDF/Fattura è 1.pdf"), binario);
    cZip z;
    z.setZipFile(f + QStringLiteral(".zip"));
    z.AddFileSpec(f);
    QStringList progressi;
    z.Progress = [&](qint32 n, const QString& m) { EXPECT_EQ(n, 1); progressi << m; };
    z.Zip();
    EXPECT_TRUE(z.Success());
    const auto c = contenuto(f + QStringLiteral(".zip"));
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(c.begin()->first, QStringLiteral("Fattura è 1.pdf"));
    EXPECT_EQ(c.begin()->second, binario);
    EXPECT_EQ(progressi, QStringList{QStringLiteral("adding: Fattura è 1.pdf")});
}

TEST_F(ZipTest, WildcardsBasePathFolderNamesAndRecursion)
{
    scrivi(QStringLiteral("base/a.txt"), "A");
    scrivi(QStringLiteral("base/b.txt"), "B");
    scrivi(QStringLiteral("base/c.pdf"), "C");
    scrivi(QStringLiteral("base/sub/d.txt"), "D");
    const QString cwd = QDir::currentPath();
    cZip z;
    z.setBasePath(home() + QStringLiteral("/base"));
    z.setZipFile(home() + QStringLiteral("/out.zip"));
    z.AddFileSpec(QStringLiteral("*.txt"));
    z.Zip();
    ASSERT_TRUE(z.Success());
    EXPECT_EQ(QDir::currentPath(), cwd);   // the run never moves the process's current folder
    auto c = contenuto(home() + QStringLiteral("/out.zip"));
    EXPECT_EQ(c.size(), 2u);
    EXPECT_EQ(c[QStringLiteral("a.txt")], QByteArray("A"));

    cZip r;
    r.setBasePath(home() + QStringLiteral("/base"));
    r.setZipFile(home() + QStringLiteral("/rec.zip"));
    r.setRecurseSubDirs(true);
    r.setStoreFolderNames(true);
    r.setStoreDirectories(true);
    EXPECT_EQ(r.RecurseFlag(), 2);
    r.AddFileSpec(QStringLiteral("*.txt"));
    r.Zip();
    ASSERT_TRUE(r.Success());
    c = contenuto(home() + QStringLiteral("/rec.zip"));
    EXPECT_EQ(c.size(), 4u);   // a.txt, b.txt, sub/, sub/d.txt
    EXPECT_TRUE(c.count(QStringLiteral("sub/")));
    EXPECT_EQ(c[QStringLiteral("sub/d.txt")], QByteArray("D"));
}

TEST_F(ZipTest, NothingToDoCancelAndFailuresLeaveTheArchiveAlone)
{
    const QString f = scrivi(QStringLiteral("x.txt"), "X");
    const QString arch = home() + QStringLiteral("/a.zip");
    cZip z;
    z.setZipFile(arch);
    z.AddFileSpec(home() + QStringLiteral("/*.none"));
    z.Zip();
    EXPECT_FALSE(z.Success());
    EXPECT_EQ(z.Risultato(), 12);
    EXPECT_FALSE(QFileInfo::exists(arch));

    z.ClearFileSpecs();
    EXPECT_EQ(z.FileSpecCount(), 0);
    z.AddFileSpec(f);
    z.Zip();
    ASSERT_TRUE(z.Success());
    const QByteArray prima = leggi(arch);

    // A cancel from the handler stops the run; the archive stays as it was.
    const QString g = scrivi(QStringLiteral("y.txt"), "Y");
    z.AddFileSpec(g);
    z.Cancel = [](const QString& m, bool& cancel) { cancel = m == QStringLiteral("y.txt"); };
    z.Zip();
    EXPECT_EQ(z.Risultato(), 9);
    EXPECT_EQ(leggi(arch), prima);

    // An existing archive keeps its entries; a new file is added.
    z.Cancel = nullptr;
    z.Zip();
    ASSERT_TRUE(z.Success());
    EXPECT_EQ(contenuto(arch).size(), 2u);

    z.setZipFile(home() + QStringLiteral("/manca/dentro/a.zip"));
    z.Zip();
    EXPECT_FALSE(z.Success());
}

TEST_F(ZipTest, DeleteFreshenAndTextConversion)
{
    const QString a = scrivi(QStringLiteral("a.txt"), "riga1\r\nriga2\r\n");
    const QString b = scrivi(QStringLiteral("b.bin"), QByteArray("x\r\n\0y", 5));
    const QString arch = home() + QStringLiteral("/a.zip");
    cZip z;
    z.setZipFile(arch);
    z.setConvertCRLFToLF(true);
    z.AddFileSpec(a);
    z.AddFileSpec(b);
    z.Zip();
    ASSERT_TRUE(z.Success());
    auto c = contenuto(arch);
    EXPECT_EQ(c[QStringLiteral("a.txt")], QByteArray("riga1\nriga2\n"));
    EXPECT_EQ(c[QStringLiteral("b.bin")], QByteArray("x\r\n\0y", 5));   // binary files are not touched

    // Freshen: only existing entries, and only with a newer file.
    const QString n = scrivi(QStringLiteral("nuovo.txt"), "N");
    cZip fr;
    fr.setZipFile(arch);
    fr.setFreshenFiles(true);
    EXPECT_FALSE(fr.UpdateOnlyIfNewer());
    fr.AddFileSpec(n);
    fr.Zip();
    EXPECT_EQ(contenuto(arch).count(QStringLiteral("nuovo.txt")), 0u);

    cZip del;
    del.setZipFile(arch);
    del.AddFileSpec(QStringLiteral("*.bin"));
    del.Delete();
    EXPECT_TRUE(del.Success());
    c = contenuto(arch);
    EXPECT_EQ(c.size(), 1u);
    EXPECT_EQ(c.count(QStringLiteral("a.txt")), 1u);
}

TEST_F(ZipTest, EncryptionAndCommentAskTheirHandlers)
{
    const QString a = scrivi(QStringLiteral("s.txt"), "segreto");
    const QString arch = home() + QStringLiteral("/enc.zip");
    cZip z;
    z.setZipFile(arch);
    z.setEncrypt(true);
    z.AddFileSpec(a);
    QList<bool> conferme;
    z.PasswordRequest = [&](QString& pw, qint32 max, bool confirm, bool&) {
        EXPECT_GT(max, 0);
        conferme << confirm;
        pw = QStringLiteral("pàss");
    };
    z.Zip();
    ASSERT_TRUE(z.Success());
    EXPECT_EQ(conferme, (QList<bool>{false, true}));
    EXPECT_EQ(contenuto(arch, "pàss")[QStringLiteral("s.txt")], QByteArray("segreto"));
    EXPECT_NE(contenuto(arch, "wrong")[QStringLiteral("s.txt")], QByteArray("segreto"));

    // Two different passwords, or none: the run stops and writes nothing.
    const QString arch2 = home() + QStringLiteral("/enc2.zip");
    z.setZipFile(arch2);
    int giro = 0;
    z.PasswordRequest = [&](QString& pw, qint32, bool, bool&) { pw = giro++ ? QStringLiteral("b") : QStringLiteral("a"); };
    z.Zip();
    EXPECT_EQ(z.Risultato(), 16);
    EXPECT_FALSE(QFileInfo::exists(arch2));
    z.PasswordRequest = [](QString&, qint32, bool, bool& cancel) { cancel = true; };
    z.Zip();
    EXPECT_EQ(z.Risultato(), 9);

    cZip c;
    c.setZipFile(home() + QStringLiteral("/comm.zip"));
    c.setAddComment(true);
    c.AddFileSpec(a);
    c.CommentRequest = [](QString& commento, bool&) { commento = QStringLiteral("Allegati fattura"); };
    c.Zip();
    ASSERT_TRUE(c.Success());
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(c.ZipFile()).constData(), ZIP_RDONLY, &err);
    ASSERT_NE(za, nullptr);
    EXPECT_STREQ(zip_get_archive_comment(za, nullptr, 0), "Allegati fattura");
    zip_close(za);
}

TEST_F(ZipTest, TheArchiveIsNeverAddedToItself)
{
    scrivi(QStringLiteral("cartella/a.txt"), "A");
    const QString arch = home() + QStringLiteral("/cartella/tutto.zip");
    for (int giro = 0; giro < 2; ++giro) {   // the second run finds the archive among the matches
        cZip z;
        z.setBasePath(home() + QStringLiteral("/cartella"));
        z.setZipFile(QStringLiteral("tutto.zip"));
        z.AddFileSpec(QStringLiteral("*"));
        z.Zip();
        ASSERT_TRUE(z.Success()) << giro;
        const auto c = contenuto(arch);
        ASSERT_EQ(c.size(), 1u) << giro;
        EXPECT_EQ(c.begin()->first, QStringLiteral("a.txt"));
    }
    // Named on its own, it is all there is to do.
    cZip solo;
    solo.setZipFile(arch);
    solo.AddFileSpec(arch);
    solo.Zip();
    EXPECT_EQ(solo.Risultato(), 12);
    EXPECT_EQ(contenuto(arch).size(), 1u);
}

TEST_F(ZipTest, OptionProperties)
{
    cZip z;
    EXPECT_FALSE(z.StoreDirectories());
    EXPECT_FALSE(z.StoreFolderNames());
    EXPECT_FALSE(z.RecurseSubDirs());
    EXPECT_EQ(z.MessageLevel(), 2);
    z.setMessageLevel(1);
    EXPECT_EQ(z.MessageLevel(), 1);
    z.setMessageLevel(5);   // changes nothing
    EXPECT_EQ(z.MessageLevel(), 1);
    z.setMessageLevel(0);
    EXPECT_EQ(z.MessageLevel(), 0);
    z.setStoreDirectories(true);
    z.setStoreFolderNames(true);
    EXPECT_TRUE(z.StoreDirectories());
    EXPECT_TRUE(z.StoreFolderNames());
    z.setAddComment(true);
    EXPECT_TRUE(z.AddComment());
    EXPECT_FALSE(z.Encrypt());
    z.setUpdateOnlyIfNewer(true);
    z.setFreshenFiles(true);
    EXPECT_TRUE(z.UpdateOnlyIfNewer());
    z.setAllowAppend(true);
    EXPECT_TRUE(z.AllowAppend());
    z.AddFileSpec(QStringLiteral("a"));
    z.AddFileSpec(QStringLiteral("b"));
    EXPECT_EQ(z.FileSpecCount(), 2);
    EXPECT_EQ(z.FileSpec(2), QStringLiteral("b"));
    EXPECT_THROW(z.FileSpec(3), RuntimeError);
    for (int i = 0; i < 1100; ++i)
        z.AddFileSpec(QStringLiteral("x"));
    EXPECT_THROW(z.Zip(), RuntimeError);
}

// An archive that fails the library's consistency check (a name held twice, one
// entry listed twice in the directory) is refused, adding or deleting, and left as it
// was; deleting every entry of a sound one leaves an archive that opens and holds nothing.
TEST_F(ZipTest, DamagedArchiveIsRefusedAndAnEmptyArchiveStays)
{
    const QString a = scrivi(QStringLiteral("a.txt"), "nuovo");
    const QString doppio = home() + QStringLiteral("/doppio.zip");
    ASSERT_TRUE(archivioPython(doppio, {"a.txt", "b.txt", "a.txt"}));
    // One entry listed twice: its directory record repeated, the counts raised.
    const QString ripetuta = home() + QStringLiteral("/ripetuta.zip");
    {
        ASSERT_TRUE(archivioPython(ripetuta, {"a.txt"}));
        QFile f(ripetuta);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray b = f.readAll();
        f.close();
        const qsizetype fine = b.lastIndexOf(QByteArray("PK\x05\x06", 4));
        ASSERT_GT(fine, 0);
        const auto u32 = [&](qsizetype p) {
            return quint32(quint8(b[p])) | quint32(quint8(b[p + 1])) << 8 | quint32(quint8(b[p + 2])) << 16 |
                   quint32(quint8(b[p + 3])) << 24;
        };
        const quint32 dimensione = u32(fine + 12), inizio = u32(fine + 16);
        const QByteArray directory = b.mid(inizio, dimensione);
        QByteArray coda = b.mid(fine);
        coda[8] = coda[10] = 2;
        const quint32 nuova = 2 * dimensione;
        for (int k = 0; k < 4; ++k)
            coda[12 + k] = char((nuova >> (8 * k)) & 0xFF);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b.left(inizio) + directory + directory + coda);
    }
    for (const QString& arch : {doppio, ripetuta}) {
        SCOPED_TRACE(arch.toStdString());
        int err = 0;
        ASSERT_EQ(zip_open(QFile::encodeName(arch).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err), nullptr);
        const QByteArray prima = [&] {
            QFile f(arch);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        cZip z;
        z.setZipFile(arch);
        z.AddFileSpec(a);
        z.Zip();
        EXPECT_FALSE(z.Success());
        EXPECT_EQ(z.Risultato(), 3);
        cZip del;
        del.setZipFile(arch);
        del.AddFileSpec(QStringLiteral("*.txt"));
        del.Delete();
        EXPECT_EQ(del.Risultato(), 3);
        QFile f(arch);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), prima);
    }

    const QString arch = home() + QStringLiteral("/vuoto.zip");
    ASSERT_TRUE(archivioPython(arch, {"a.txt", "b.txt"}));
    cZip del;
    del.setZipFile(arch);
    del.AddFileSpec(QStringLiteral("*.txt"));
    del.Delete();
    EXPECT_TRUE(del.Success());
    ASSERT_TRUE(QFileInfo(arch).isFile());
    int err = 0;
    zip_t* za = zip_open(QFile::encodeName(arch).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    ASSERT_NE(za, nullptr) << err;
    EXPECT_EQ(zip_get_num_entries(za, 0), 0);
    zip_close(za);
    // The empty archive takes new files again.
    cZip z;
    z.setZipFile(arch);
    z.AddFileSpec(a);
    z.Zip();
    EXPECT_TRUE(z.Success());
    EXPECT_EQ(voci(arch), (QList<std::pair<QString, QByteArray>>{{"a.txt", "nuovo"}}));
}

// A file added to an archive of each shape: one that opens keeps its entries and takes
// the new one; a damaged one, or a folder in the archive's place, fails the run and
// stays as it was. libzip works on memory the archive's source owns: no entry count
// makes it free or share what it was not given.
TEST_F(ZipTest, AFileAddedToAnArchiveOfEachShape)
{
    QByteArray pdf(30000, '\0');
    for (int i = 0; i < pdf.size(); ++i)
        pdf[i] = char((i * 31) % 251);
    const QString file = scrivi(QStringLiteral("Documenti PDF/fattura.pdf"), pdf);
    for (const test::CasoArchivio& c : test::kFormeArchivio) {
        SCOPED_TRACE(c.nome);
        const QString arch = home() + QLatin1Char('/') + QString::fromLatin1(c.nome).replace(u' ', u'_') + QStringLiteral(".zip");
        ASSERT_TRUE(test::ScriviArchivioUtente(arch, c.forma));
        const auto prima = voci(arch);
        const QStringList stato = test::StatoPercorso(arch);
        cZip z;
        z.setZipFile(arch);
        z.AddFileSpec(file);
        z.Zip();
        const bool rifiutato = c.forma == test::FormaArchivio::Danneggiato || c.forma == test::FormaArchivio::Cartella;
        if (rifiutato || c.forma != test::FormaArchivio::SolaLettura) {
            EXPECT_EQ(z.Success(), !rifiutato) << z.Risultato();
        }
        if (z.Success()) {
            auto attese = prima;
            attese.push_back({QStringLiteral("fattura.pdf"), pdf});
            EXPECT_EQ(voci(arch), attese);
            int err = 0;
            zip_t* za = zip_open(QFile::encodeName(arch).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
            EXPECT_NE(za, nullptr) << "the archive passes the library's checks: " << err;
            if (za)
                zip_discard(za);
        } else {
            EXPECT_EQ(test::StatoPercorso(arch), stato);
        }
        // Added again: the entry of that name replaced, nothing else changed.
        if (z.Success()) {
            const auto dopo = voci(arch);
            z.Zip();
            EXPECT_TRUE(z.Success());
            EXPECT_EQ(voci(arch), dopo);
        }
    }
}

// The archive is written whole by the one writer: on a full disk the run fails and
// the older archive stays as it was, nothing else left in its folder.
TEST_F(ZipTest, AFullDiskLeavesTheOldArchive)
{
    const QString f = scrivi(QStringLiteral("Posta/fattura.pdf"), QByteArray(50000, 'p'));
    const QString arch = home() + QStringLiteral("/Posta/fattura.zip");
    const QString vecchio = scrivi(QStringLiteral("vecchio.txt"), "V");
    cZip prima;
    prima.setZipFile(arch);
    prima.AddFileSpec(vecchio);
    prima.Zip();
    ASSERT_TRUE(prima.Success());
    const QByteArray vecchioArchivio = leggi(arch);

    cZip z;
    z.setZipFile(arch);
    z.AddFileSpec(f);
    ScritturaFile::ProvaDiscoPieno(0, home() + QStringLiteral("/Posta"));
    z.Zip();
    ScritturaFile::ProvaDiscoPieno(-1);
    EXPECT_FALSE(z.Success());
    EXPECT_EQ(leggi(arch), vecchioArchivio);
    EXPECT_EQ(QDir(home() + QStringLiteral("/Posta")).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("fattura.pdf"), QStringLiteral("fattura.zip")}));
}

// The open company's database named as the archive: read through the engine (no zip
// in it: refused as damaged, left as it is), so the process keeps its lock and other
// programs still see what the company writes.
TEST_F(ZipTest, TheOpenCompanysDatabaseAsTheArchiveKeepsItsLock)
{
    QTemporaryDir dir;
    const QString azienda = dir.filePath(QStringLiteral("AZIENDA.zip"));
    const db::ConnectionPtr cn = db::Connection::CreateFile(azienda);
    const QString f = scrivi(QStringLiteral("a.txt"), "A");
    cZip z;
    z.setZipFile(azienda);
    z.AddFileSpec(f);
    EXPECT_EQ(ravo::test::ScrittureVisteDaAltri(cn, azienda, [&] { z.Zip(); }), "");
    EXPECT_FALSE(z.Success());
    EXPECT_TRUE(ravo::test::LockDelProcesso(azienda));
    cn->Close();
}

// A file named with pattern characters is zipped alone: its neighbours that the
// name would match as a pattern stay out of the archive (the mail's compression
// zips the PDF the user named, whatever its name).
TEST_F(ZipTest, AFileNamedLikeAPatternIsOnlyItself)
{
    for (const QString& nome : {QStringLiteral("Fattura*.pdf"), QStringLiteral("Fattura?.pdf")}) {
        SCOPED_TRACE(nome.toStdString());
        const QString cartella = QStringLiteral("jolly-%1").arg(qHash(nome));
        const QString f = scrivi(cartella + QLatin1Char('/') + nome, "proprio");
        scrivi(cartella + QStringLiteral("/Fattura1.pdf"), "altro");
        scrivi(cartella + QStringLiteral("/FatturaX.pdf"), "altro");
        cZip z;
        z.setZipFile(home() + QLatin1Char('/') + cartella + QStringLiteral(".zip"));
        z.setStoreFolderNames(false);
        z.AddFileSpec(f);
        z.Zip();
        ASSERT_TRUE(z.Success());
        const auto c = contenuto(home() + QLatin1Char('/') + cartella + QStringLiteral(".zip"));
        ASSERT_EQ(c.size(), 1u);
        EXPECT_EQ(c.begin()->first, nome);
        EXPECT_EQ(c.begin()->second, QByteArray("proprio"));
    }
}
