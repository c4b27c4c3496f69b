// "Kelmo.ini": margins and options read at creation, written back in one
// rewrite at release with the file's own lines kept.
#include "KelmoTestEnv.h"
#include "runtime/ScritturaFile.h"
#include <QFileInfo>

namespace ravo::test {
namespace {

using client::clsKelmo;

using KelmoImpostazioni = KelmoTest;

// The object lives in an inner scope because its destructor writes the ini file: the getters and
// the "not yet written" check belong before the closing brace, the file comparison after it. The
// margin default is 0,30 in the file and 170.1 in memory, since a stored centimetre counts as 567
// twips (0.30 * 567 = 170.1).
TEST_F(KelmoImpostazioni, FileAssenteDefaultETrediciChiaviInOrdine)
{
    {
        clsKelmo k;
        EXPECT_EQ(k.MarginTop(), 170.1);
        EXPECT_EQ(k.MarginBottom(), 170.1);
        EXPECT_EQ(k.MarginLeft(), 170.1);
        EXPECT_EQ(k.MarginRight(), 170.1);
        EXPECT_FALSE(k.EmailDiretto());
        EXPECT_FALSE(k.Comprimi());
        EXPECT_FALSE(k.ApriDocumento());
        EXPECT_EQ(k.ClientPosta(), 0);
        EXPECT_EQ(k.PrioritaPEC(), 0);
        EXPECT_EQ(k.Copies(), 1);
        EXPECT_EQ(k.ScaleMode(), 6);
        EXPECT_EQ(k.PrintDestination(), 0);
        EXPECT_TRUE(k.EmailOggetto().isEmpty());
        EXPECT_FALSE(k.inviaTramitePEC());
        EXPECT_EQ(k.Pages(), 1) << "creation begins a document";
        EXPECT_FALSE(QFileInfo::exists(kelmoIni())) << "nothing written before the release";
    }
    // The comparison is byte for byte, so it also fixes the CRLF line ends, the decimal comma, the
    // two decimals, and "destro" before "sinistro". Copies, scale mode, destination, page count
    // and the mail subject are not stored.
    EXPECT_EQ(leggi(kelmoIni()),
              QByteArray("Margine superiore=0,30\r\n"
                         "Margine inferiore=0,30\r\n"
                         "Margine destro=0,30\r\n"
                         "Margine sinistro=0,30\r\n"
                         "Email senza conferma=0\r\n"
                         "Comprimi allegati=0\r\n"
                         "Client di posta=0\r\n"
                         "Priorita messaggi=0\r\n"
                         "Richiedi conferma lettura=0\r\n"
                         "PEC Client di posta=0\r\n"
                         "PEC Priorita messaggi=0\r\n"
                         "PEC Richiedi conferma lettura=0\r\n"
                         "Apri documento=0\r\n"));
}

TEST_F(KelmoImpostazioni, MarginiLetti)
{
    // A margin counts when it is above 0 and at most 8; anything else falls back to the default
    // and is not clamped, so "8,01" gives 170.1 and not 4536. Accepted values are multiplied by
    // 567: "2,5" becomes 1417.5 and "0,01" becomes 5.67.
    struct Caso { const char* valore; double atteso; };
    const Caso casi[] = {
        {"8", 4536}, {"8,01", 170.1}, {"0", 170.1}, {"-1", 170.1}, {"abc", 170.1}, {"", 170.1},
        {"1", 567}, {"2,5", 1417.5}, {"0,01", 5.67},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.valore);
        // Written anew on each pass, and before the object exists: settings are read at creation,
        // and the previous pass's object rewrote the file when it was released.
        scriviIni(QByteArray("Margine destro=") + c.valore + "\r\nMargine sinistro=2\r\n");
        clsKelmo k;
        EXPECT_NEAR(k.MarginRight(), c.atteso, 1e-9);
        EXPECT_NEAR(k.MarginLeft(), 1134, 1e-9) << "each margin from its own key";
        EXPECT_EQ(k.MarginTop(), 170.1);
    }
}

TEST_F(KelmoImpostazioni, OpzioniLette)
{
    // Options are compared as numbers, not as text: "-1" and "-1,0" both switch one on, while "1"
    // and "vero" leave it off. Ordinary and PEC keys carry different numbers, so a getter that
    // read the other set would show.
    scriviIni("Email senza conferma=1\r\n"
              "Comprimi allegati=-1\r\n"
              "Apri documento=vero\r\n"
              "Richiedi conferma lettura=-1,0\r\n"
              "Client di posta=2\r\n"
              "PEC Client di posta=1\r\n"
              "Priorita messaggi=2,5\r\n"
              "PEC Priorita messaggi=5\r\n");
    clsKelmo k;
    EXPECT_FALSE(k.EmailDiretto()) << "only -1 is True";
    EXPECT_TRUE(k.Comprimi());
    EXPECT_FALSE(k.ApriDocumento());
    EXPECT_TRUE(k.ConfermaLettura());
    EXPECT_EQ(k.ClientPosta(), 2);
    EXPECT_EQ(k.ClientPostaPEC(), 1);
    EXPECT_EQ(k.Priorita(), 2) << "halves round to even";
    EXPECT_EQ(k.PrioritaPEC(), 5);
}

TEST_F(KelmoImpostazioni, RiscritturaConservaLeRigheDelFile)
{
    // Each line tests one matching rule: a remark, a key given twice, a key in mixed case, a key
    // with a blank before "=", and a key the program does not know.
    scriviIni("; impostazioni di stampa\r\n"
              "Priorita messaggi=1\r\n"
              "margine SUPERIORE=2\r\n"
              "Margine inferiore =3\r\n"
              "altra chiave=valore\r\n"
              "Priorita messaggi=5\r\n");
    {
        clsKelmo k;
        EXPECT_EQ(k.Priorita(), 5) << "the last line of a key counts";
        EXPECT_NEAR(k.MarginTop(), 1134, 1e-9) << "the key in other letter case is read";
        EXPECT_EQ(k.MarginBottom(), 170.1) << "a blank before \"=\" is another key";
        k.setPriorita(3);
        k.setMarginTop(567);
        k.setApriDocumento(true);
    }
    // Trace: both "Priorita messaggi" lines take the new 3, and "margine SUPERIORE" keeps its
    // spelling while its value becomes 567 / 567 = "1,00". "Margine inferiore =3" is foreign, so
    // it stays and the real key is added. Two of the thirteen keys were found, so eleven lines are
    // appended, in the usual order.
    EXPECT_EQ(leggi(kelmoIni()),
              QByteArray("; impostazioni di stampa\r\n"
                         "Priorita messaggi=3\r\n"
                         "margine SUPERIORE=1,00\r\n"
                         "Margine inferiore =3\r\n"
                         "altra chiave=valore\r\n"
                         "Priorita messaggi=3\r\n"
                         "Margine inferiore=0,30\r\n"
                         "Margine destro=0,30\r\n"
                         "Margine sinistro=0,30\r\n"
                         "Email senza conferma=0\r\n"
                         "Comprimi allegati=0\r\n"
                         "Client di posta=0\r\n"
                         "Richiedi conferma lettura=0\r\n"
                         "PEC Client di posta=0\r\n"
                         "PEC Priorita messaggi=0\r\n"
                         "PEC Richiedi conferma lettura=0\r\n"
                         "Apri documento=-1\r\n"));
    // The next print object starts from what the last one left.
    clsKelmo k;
    EXPECT_NEAR(k.MarginTop(), 567, 1e-9);
    EXPECT_TRUE(k.ApriDocumento());
    EXPECT_EQ(k.Priorita(), 3);
}

// On a full disk the release keeps the old file whole (never an empty or cut one).
TEST_F(KelmoImpostazioni, DiscoPienoTieneIlVecchioFile)
{
    const QByteArray vecchio = "Margine sinistro=2\r\nApri documento=-1\r\n";
    // The old text is 39 bytes long, so 40 free bytes would hold it but not the thirteen-key
    // rewrite: that case covers a write cut in the middle, 0 one that never starts.
    for (const qint64 liberi : {qint64(0), qint64(40)}) {
        SCOPED_TRACE(liberi);
        scriviIni(vecchio);
        ScritturaFile::ProvaDiscoPieno(liberi);
        {
            clsKelmo k;
            k.setApriDocumento(false);
        }
        // A negative number lifts the limit. It is a static setting that outlives the object, so
        // it is removed before the next pass prepares its file.
        ScritturaFile::ProvaDiscoPieno(-1);
        EXPECT_EQ(leggi(kelmoIni()), vecchio);
    }
}

TEST_F(KelmoImpostazioni, FileInAltraLetteraENonScrivibile)
{
    // A file that came from Windows as "kelmo.ini" is the same file.
    scrivi(home() + QStringLiteral("/kelmo.ini"), "Margine sinistro=1\r\n");
    {
        clsKelmo k;
        EXPECT_NEAR(k.MarginLeft(), 567, 1e-9);
    }
    // The rewrite goes to the file that was found, so no second one appears in the usual spelling.
    // This check needs a file system that tells letter case apart.
    EXPECT_FALSE(QFileInfo::exists(kelmoIni()));
    EXPECT_TRUE(leggi(home() + QStringLiteral("/kelmo.ini")).startsWith("Margine sinistro=1,00\r\n"));

    // A program folder that cannot be written: the release goes on silently.
    qputenv("RAVO_HOME", QFile::encodeName(home() + QStringLiteral("/non esiste")));
    {
        clsKelmo k;
    }
    EXPECT_TRUE(ui->messages.empty());
}

} // namespace
} // namespace ravo::test
