// Where EndDoc sends a drawn document: nowhere, the printer, a stored print, a PDF,
// an e-mail; and the stored-print and PDF file members.
#include "runtime/CartellaDiLavoro.h"
#include "AltroProgramma.h"
#include "FileProva.h"
#include "KelmoTestEnv.h"
#include "PdfLetto.h"
#include "RifiutiUscita.h"
#include "db/Connection.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScritturaFile.h"
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace ravo::test {
namespace {

using client::clsKelmo;

// A ledger-like page: heading in bold, column rules, a shaded totals box, then
// movement lines in the fixed-width font.
void paginaMastrino(clsKelmo& k, int pagina)
{
    // Sets all the drawing state it relies on, because the page before ended in another font and
    // at another position. The heading must stay the first thing drawn: the page-range test tells
    // pages apart by the first operation of a page.
    k.setScaleMode(6);
    k.setOffsetX(7);
    k.setOffsetY(5);
    k.setCurrentX(0);
    k.setCurrentY(0);
    k.setFontName(QStringLiteral("Arial"));
    k.setFontSize(12);
    k.setFontBold(true);
    k.DrawText(QStringLiteral("MASTRINO 01.01.001 CASSA - pagina %1").arg(pagina));
    k.setFontBold(false);
    k.DrawLine(0, 8, 190, 8);
    // The filled box comes before the column titles, which start at 10, inside its 8 to 16 band;
    // drawn later it would cover them.
    k.DrawLine(0, 8, 190, 16, 0xE0E0E0, QStringLiteral("BF"));
    k.setCurrentY(10);
    k.setFontName(QStringLiteral("Courier New"));
    k.setFontSize(7);
    k.DrawText(QStringLiteral("Data       Reg.  Descrizione                          Dare          Avere"));
    k.setCurrentY(18);
    // The remainder keeps the day between 1 and 28: row 0 is dated 01 with invoice 100 and amount
    // 13,00; row 79 is dated 24 (79 % 28 + 1) with invoice 179 and amount 1040,00. Number and
    // amount are padded to a fixed width, so the columns line up in the fixed-width font.
    for (int r = 0; r < 80; ++r)
        k.DrawText(QStringLiteral("%1/01/2026 %2 Incasso fattura n. %3            %4,00").arg(r % 28 + 1, 2, 10,
                                                                                          QLatin1Char('0'))
                       .arg(r + 1, 5)
                       .arg(r + 100)
                       .arg((r + 1) * 13, 12));
    k.DrawTextBox(QStringLiteral("Totale dare 1.234.567,89"), 120, 270, 70, 8, true);
}

void treePagineMastrino(clsKelmo& k)
{
    // StartDoc already provides page one, so NewPage is called just for pages 2 and 3. Many checks
    // below rest on this total of three pages. EndDoc is left to the caller, who first chooses the
    // destination.
    k.StartDoc();
    paginaMastrino(k, 1);
    for (int p = 2; p <= 3; ++p) {
        k.NewPage();
        paginaMastrino(k, p);
    }
}

using KelmoUscite = KelmoTest;

TEST_F(KelmoUscite, NessunaDestinazioneScartaIlDocumento)
{
    // Code 0 throws the drawn pages away, so Pages() falls to 0. The codes 9 and -1 have no output
    // either, but the three pages remain in the object.
    for (qint32 codice : {0, 9, -1}) {
        clsKelmo k;
        treePagineMastrino(k);
        k.setPrintDestination(codice);
        k.EndDoc();
        EXPECT_EQ(k.Pages(), codice == 0 ? 0 : 3) << codice << ": other codes leave the document ended";
        EXPECT_TRUE(ui->messages.empty());
        EXPECT_TRUE(stampe.isEmpty());
    }
}

TEST_F(KelmoUscite, StampanteUnaRichiestaPerCopia)
{
    for (qint16 copie : {qint16(3), qint16(1), qint16(0), qint16(-2)}) {
        // The list belongs to the fixture and would otherwise still hold the requests of the
        // previous copy count.
        stampe.clear();
        clsKelmo k;
        treePagineMastrino(k);
        k.setPrintDestination(2);
        k.setCopies(copie);
        k.EndDoc();
        // Each request adds its page count to the list: 3 copies give {3, 3, 3}. A count of 0 or
        // -2 prints nothing and raises no message, hence the lower bound of 0.
        EXPECT_EQ(stampe.size(), std::max<int>(0, copie)) << copie;
        for (int n : stampe)
            EXPECT_EQ(n, 3) << "the whole document each time";
    }
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(KelmoUscite, FileMemorizzatoERilettoEConvertitoInPdf)
{
    const QString ant = home() + QStringLiteral("/Stampe/mastrino.ant");
    // The folder has to be there first: saving a stored print into a missing folder is an error,
    // as the page-range test shows.
    QDir().mkpath(home() + QStringLiteral("/Stampe"));
    clsKelmo k;
    treePagineMastrino(k);
    k.setPrintDestination(3);
    k.setFileName(ant);
    k.EndDoc();
    ASSERT_TRUE(QFileInfo::exists(ant));
    EXPECT_TRUE(aperti.isEmpty()) << "a stored print is not opened";

    // A second object loads the file so that it can be compared with the first, which still holds
    // its drawn pages after EndDoc.
    clsKelmo l;
    ASSERT_TRUE(l.LoadDoc(ant));
    EXPECT_EQ(l.Pages(), 3);
    EXPECT_EQ(l.Documento().TextRunCount(), k.Documento().TextRunCount());
    for (qint32 p = 0; p < 3; ++p) {
        const auto& a = k.Documento().page(p);
        const auto& b = l.Documento().page(p);
        // Stops before the loop when the counts differ, because the loop indexes both lists with
        // the same number.
        ASSERT_EQ(a.ops.size(), b.ops.size());
        for (size_t i = 0; i < a.ops.size(); ++i)
            EXPECT_EQ(a.testo(a.ops[i]), b.testo(b.ops[i]));
    }

    const QString pdf = home() + QStringLiteral("/da_file.pdf");
    // Converts straight from file to file. Reading the PDF back proves that the pages went
    // through, not merely that a file was created.
    k.ConvertFileToPDF(ant, pdf);
    const auto letto = LeggiPdf(pdf);
    ASSERT_TRUE(letto.valido);
    EXPECT_EQ(letto.pagine.size(), 3u);
}

TEST_F(KelmoUscite, FileNonNostroNonProduceNulla)
{
    // The content starts with a PDF mark, so the file exists and can be read but is not a stored
    // print. Conversion and loading must both refuse it by its content, whatever its ".ant" name
    // says.
    const QString finto = home() + QStringLiteral("/finto.ant");
    scrivi(finto, "%PDF-1.4 not a stored print\n");
    clsKelmo k;
    const QString pdf = home() + QStringLiteral("/finto.pdf");
    k.ConvertFileToPDF(finto, pdf);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].prompt.startsWith(QStringLiteral("Impossibile aprire la stampa memorizzata")));
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Gestione stampe"));

    // A failed load leaves the object with no pages at all, not with the single page a new object
    // starts with. The message list was not cleared, so this refusal brings it from one entry to
    // two.
    EXPECT_FALSE(k.LoadDoc(finto));
    EXPECT_EQ(k.Pages(), 0);
    EXPECT_EQ(ui->messages.size(), 2u);
}

TEST_F(KelmoUscite, SaveDocIntervalli)
{
    clsKelmo k;
    treePagineMastrino(k);
    // Both bounds are page numbers from 1 and inclusive: {2, none} saves pages 2 and 3, {2, 2}
    // page 2 alone, {1, 2} the first two. The last two fields are the expected page count and the
    // number in the first saved heading.
    struct Caso { std::optional<qint32> da, a; qint32 pagine; int primaPagina; };
    const Caso casi[] = {
        {std::nullopt, std::nullopt, 3, 1},
        {2, std::nullopt, 2, 2},
        {2, 2, 1, 2},
        {1, 2, 2, 1},
        {std::nullopt, 2, 3, 1},   // an end without a start saves the whole document
    };
    const QString file = home() + QStringLiteral("/parte.ant");
    for (const Caso& c : casi) {
        // Every pass saves over the same file from the same object, so saving a part must leave
        // the object's own three pages as they were.
        k.SaveDoc(file, c.da, c.a);
        clsKelmo l;
        ASSERT_TRUE(l.LoadDoc(file));
        EXPECT_EQ(l.Pages(), c.pagine);
        const auto& p = l.Documento().page(0);
        // The heading is the first operation of a page and carries the page number, so it shows
        // where the saved range really began; a page count alone could not tell {2, 2} from {1,
        // 1}.
        EXPECT_EQ(p.testo(p.ops[0]).toString(),
                  QStringLiteral("MASTRINO 01.01.001 CASSA - pagina %1").arg(c.primaPagina));
    }
    // A direct SaveDoc reports a missing folder by throwing, so callers have to be ready for
    // RuntimeError instead of a message box.
    EXPECT_THROW(k.SaveDoc(home() + QStringLiteral("/manca/x.ant")), RuntimeError);
}

TEST_F(KelmoUscite, PdfDiUnaPaginaMastrinoA4)
{
    clsKelmo k;
    k.StartDoc();
    paginaMastrino(k, 1);
    k.setPrintDestination(4);
    QDir().mkpath(home() + QStringLiteral("/Documenti PDF"));
    k.SetFileNamePDFAuto();
    // The anchors in the pattern make "contains" test the whole name: "DOC_", exactly eighteen
    // digits, then ".PDF" in capitals. The file does not have to exist yet, since the name is set
    // before EndDoc writes it.
    EXPECT_TRUE(QFileInfo(k.FileNamePDF()).fileName().contains(QRegularExpression(QStringLiteral("^DOC_\\d{18}\\.PDF$"))))
        << k.FileNamePDF().toStdString();
    EXPECT_EQ(QFileInfo(k.FileNamePDF()).absolutePath(), home() + QStringLiteral("/Documenti PDF"));
    k.EndDoc();
    const auto pdf = LeggiPdf(k.FileNamePDF());
    ASSERT_TRUE(pdf.valido);
    ASSERT_EQ(pdf.pagine.size(), 1u);
    // A4 is 210 by 297 mm; at 72 points to the 25.4 mm inch that makes 595.3 by 841.9 points. One
    // point of tolerance absorbs rounding in the writer.
    EXPECT_NEAR(pdf.pagine[0].width(), 595.3, 1.0);
    EXPECT_NEAR(pdf.pagine[0].height(), 841.9, 1.0);
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_TRUE(aperti.isEmpty()) << "\"Apri documento\" is off";
}

TEST_F(KelmoUscite, PdfSostituisceIlVecchioEApreIlDocumento)
{
    const QString file = home() + QStringLiteral("/tre.pdf");
    // The old content is not a PDF, so a valid file with three pages afterwards can only be a full
    // replacement.
    scrivi(file, "vecchio contenuto");
    clsKelmo k;
    treePagineMastrino(k);
    k.setPrintDestination(4);
    k.setFileNamePDF(file);
    k.setApriDocumento(true);
    k.EndDoc();
    const auto pdf = LeggiPdf(file);
    ASSERT_TRUE(pdf.valido);
    EXPECT_EQ(pdf.pagine.size(), 3u);
    ASSERT_EQ(aperti.size(), 1);
    EXPECT_TRUE(aperti[0].endsWith(QStringLiteral("/tre.pdf")));
    EXPECT_TRUE(ui->messages.empty());
    EXPECT_FALSE(QFileInfo::exists(home() + QStringLiteral("/Temp/tre.pdf"))) << "no work copy left behind";

    // No program takes the file: a beep and the message of the PDF row.
    apreConSuccesso = false;
    // The same object is ended a second time: its pages are still there, so the PDF is produced
    // again and just the opening step fails. The message list was empty until now, which is why
    // exactly one entry is expected.
    k.EndDoc();
    ASSERT_EQ(ui->messages.size(), 1u);
    EXPECT_TRUE(ui->messages[0].prompt.startsWith(
        QStringLiteral("Installare sul PC un visualizzatore di file PDF come Adobe Acrobat.\rIl file si trova in:\r")))
        << ui->messages[0].prompt.toStdString();
    EXPECT_TRUE(ui->messages[0].prompt.endsWith(QStringLiteral("/tre.pdf")));
    EXPECT_EQ(ui->messages[0].style, vbExclamation);
    EXPECT_EQ(ui->beeps, 1);
}

TEST_F(KelmoUscite, PdfNonScrivibileNonLasciaFileEDaIlMessaggio)
{
    clsKelmo k;
    treePagineMastrino(k);
    k.setPrintDestination(4);
    // Opening is switched on so that the empty list of opened files means something: a PDF that
    // could not be written must not be handed to a viewer.
    k.setApriDocumento(true);
    k.setFileNamePDF(home() + QStringLiteral("/cartella mancante/x.pdf"));
    k.EndDoc();
    EXPECT_FALSE(QFileInfo::exists(k.FileNamePDF()));
    ASSERT_EQ(ui->messages.size(), 1u);
    // The writer's cause is the message, not a guess before it.
    EXPECT_EQ(ui->messages[0].prompt,
              QStringLiteral("Impossibile scrivere il file %1: la cartella non esiste.").arg(k.FileNamePDF()));
    EXPECT_EQ(ui->messages[0].title, QStringLiteral("Gestione stampe"));
    EXPECT_EQ(ui->beeps, 0) << "the error handler does not beep";
    EXPECT_TRUE(aperti.isEmpty());
    // The wait cursor has to be taken back on the error path too, or the program would look busy
    // after the message.
    EXPECT_FALSE(ui->hourglass);
}

// A stored print, a PDF or an e-mailed PDF on a full disk (nothing or a cut file
// written): the old file stays whole, no mail leaves, the print object says the
// file was not written and the message names the cause; with room it is written.
TEST_F(KelmoUscite, DiscoPienoTieneIlVecchioFileENonInvia)
{
    int inviati = 0;
    // Takes the place of the mail window and counts the messages that would leave. It is needed
    // for destination 5, the only one here that sends.
    clsKelmo::RegistraInvioMessaggio([&](const clsKelmo::MessaggioEmail&) { ++inviati; });
    QDir().mkpath(home() + QStringLiteral("/Documenti PDF"));
    struct Caso {
        int destinazione;
        qint64 liberi;
    };
    // Five destinations, each with three amounts of room: 0 for nothing written, 2000 for a file
    // cut in the middle, and -1 for no limit. The unlimited cases prove that the same setup does
    // write when it can.
    for (const Caso c :
         {Caso{3, 0}, Caso{3, 2000}, Caso{4, 0}, Caso{4, 2000}, Caso{5, 0}, Caso{5, 2000}, Caso{6, 0}, Caso{6, 2000},
          Caso{7, 0}, Caso{7, 2000}, Caso{3, -1}, Caso{4, -1}, Caso{5, -1}, Caso{6, -1}, Caso{7, -1}}) {
        SCOPED_TRACE(std::to_string(c.destinazione) + " " + std::to_string(c.liberi));
        clsKelmo k;
        treePagineMastrino(k);
        k.setPrintDestination(c.destinazione);
        k.setFileName(home() + (c.destinazione == 6   ? QStringLiteral("/stampa.htm")
                                : c.destinazione == 7 ? QStringLiteral("/stampa.rtf")
                                                      : QStringLiteral("/stampa.ant")));
        // The mailed PDF uses an automatic name in "Documenti PDF", which is why that folder is
        // created above; the other cases use plain names in the home folder.
        if (c.destinazione == 5)
            k.SetFileNamePDFAuto();
        else
            k.setFileNamePDF(home() + QStringLiteral("/stampa.pdf"));
        // Destinations 4 and 5 write to the PDF name, while 3, 6 and 7 write to the general file
        // name. The old content has to sit in the file that is really the target, or its survival
        // would prove nothing.
        const QString file = c.destinazione == 4 || c.destinazione == 5 ? k.FileNamePDF() : k.fileName();
        scrivi(file, "vecchio contenuto");
        ui->messages.clear();
        inviati = 0;
        // Set after the old file is in place and just before the output, so that the limit falls
        // on what EndDoc writes.
        ScritturaFile::ProvaDiscoPieno(c.liberi, home());
        try {
            k.EndDoc();
        } catch (const RuntimeError& e) {
            // Some failures leave EndDoc as an exception instead of a message box. Its description
            // is put into the same list, so the checks below can treat both kinds alike and still
            // count exactly one report.
            ui->messages.push_back({});
            ui->messages.back().prompt = e.Description();
        }
        // Lifted before any check, because a failing ASSERT leaves the test at once and would
        // carry the limit into the tests that follow.
        ScritturaFile::ProvaDiscoPieno(-1);
        const bool scritto = c.liberi < 0;
        EXPECT_EQ(k.FileScritto(), scritto);
        EXPECT_EQ(k.UscitaProdotta(), scritto) << "the writer's own result, not the old file's presence";
        // One mail leaves in a single case, destination 5 with room. On a full disk the old PDF is
        // still there under the attachment's name, so the presence of a file must not be taken as
        // leave to send.
        EXPECT_EQ(inviati, scritto && c.destinazione == 5 ? 1 : 0);
        if (scritto) {
            EXPECT_NE(test::LeggiFileProva(file), QByteArray("vecchio contenuto"));
            continue;
        }
        EXPECT_EQ(test::LeggiFileProva(file), QByteArray("vecchio contenuto"));
        ASSERT_EQ(ui->messages.size(), 1u);
        const QString causa =
            QStringLiteral("Impossibile scrivere il file %1: disco pieno, liberare spazio e riprovare.").arg(file);
        // The cause first (a stored print's error carries it after its number).
        EXPECT_TRUE(c.destinazione == 3 ? ui->messages[0].prompt.endsWith(causa)
                                        : ui->messages[0].prompt.startsWith(causa))
            << ui->messages[0].prompt.toStdString();
    }
}

// The destination dialog's file is the open company's database, its log, or its
// parameter file: every file destination refuses it, names it, leaves it as it was,
// and the program keeps its lock on the database.
TEST_F(KelmoUscite, FileDellAziendaRifiutatoDaOgniDestinazione) {
    QDir().mkpath(home() + QStringLiteral("/D_AZI"));
    const QString archivio = home() + QStringLiteral("/DEMARCHI.MDB");
    // The open connection must outlive all the attempts: the test is about files in use, and the
    // lock checked at the end belongs to it.
    const db::ConnectionPtr cn = db::Connection::CreateFile(archivio);
    const QString parametri = home() + QStringLiteral("/D_AZI/DEMPARAM.INI");
    scrivi(parametri, "[Azienda]");
    const auto casi = test::rifiuto::FileDellAzienda(archivio, parametri);
    EXPECT_EQ(test::ScrittureVisteDaAltri(
                  cn, archivio,
                  [&] {
                      // Each of the company's files meets four destinations. An ASSERT that fails
                      // inside this lambda leaves the lambda alone, so the remaining pairs are
                      // skipped but the checks after it still run.
                      for (const auto& c : casi)
                          for (const int destinazione : {3, 4, 6, 7}) {
                              SCOPED_TRACE(c.file.toStdString() + " " + std::to_string(destinazione));
                              clsKelmo k;
                              treePagineMastrino(k);
                              k.setPrintDestination(destinazione);
                              // Both names point to the same file, so the refusal is tested
                              // whichever of the two the destination writes to.
                              k.setFileName(c.file);
                              k.setFileNamePDF(c.file);
                              ui->messages.clear();
                              try {
                                  k.EndDoc();
                              } catch (const RuntimeError& e) {
                                  ui->messages.push_back({});
                                  ui->messages.back().prompt = e.Description();
                              }
                              EXPECT_FALSE(k.UscitaProdotta());
                              ASSERT_EQ(ui->messages.size(), 1u);
                              // "contains" and not equality, because the reports differ around the
                              // cause: a stored print's error has its number in front, and an
                              // export may add a line of its own.
                              EXPECT_TRUE(ui->messages[0].prompt.contains(
                                  QStringLiteral("Impossibile scrivere il file %1: %2.").arg(c.file, c.causa)))
                                  << ui->messages[0].prompt.toStdString();
                          }
                  }),
              "");
    // A refusal that came only after opening and closing the database could already have cost the
    // lock: with POSIX record locks, a process loses its locks on a file when it closes any
    // descriptor of it.
    EXPECT_TRUE(test::LockDelProcesso(archivio));
    EXPECT_EQ(test::LeggiFileProva(parametri), QByteArray("[Azienda]"));
}

TEST_F(KelmoUscite, EmailConPdfCompressoEDefault)
{
    std::vector<clsKelmo::MessaggioEmail> inviati;
    QStringList esistevano;
    // Existence is noted inside the callback because a zipped attachment is already gone when
    // EndDoc returns. The message itself is copied for the checks that follow.
    clsKelmo::RegistraInvioMessaggio([&](const clsKelmo::MessaggioEmail& m) {
        inviati.push_back(m);
        for (const QString& a : m.allegati)
            if (QFileInfo::exists(a))
                esistevano << a;
    });
    // attesoDiretto is the expected result: a mail goes out directly only when the option is on
    // and a recipient is given. The second case asks for direct sending with no recipient and must
    // come out false.
    struct Caso { bool diretto; QString destinatario; bool comprimi; bool pec; bool attesoDiretto; };
    const Caso casi[] = {
        {true, QStringLiteral("a@b.it"), true, false, true},
        {true, QString(), false, true, false},
        {false, QStringLiteral("a@b.it"), false, false, false},
    };
    QDir().mkpath(home() + QStringLiteral("/Documenti PDF"));
    for (const Caso& c : casi) {
        inviati.clear();
        esistevano.clear();
        clsKelmo k;
        treePagineMastrino(k);
        k.setPrintDestination(5);
        k.SetFileNamePDFAuto();
        // Each option is set explicitly on every pass: the object writes several of them to the
        // ini file when released, so the next one would start from the values of the case before.
        k.setEmailDiretto(c.diretto);
        k.setEmailDestinatario(c.destinatario);
        k.setComprimi(c.comprimi);
        k.setinviaTramitePEC(c.pec);
        // The ordinary and PEC settings differ on purpose (client 1 and 2, priority 3 and 5), and
        // the read receipt is requested for PEC alone. A message that mixed the two sets would
        // fail one of the comparisons below.
        k.setClientPosta(1);
        k.setPriorita(3);
        k.setClientPostaPEC(2);
        k.setPrioritaPEC(5);
        k.setConfermaLetturaPEC(true);
        k.EndDoc();
        ASSERT_EQ(inviati.size(), 1u);
        const auto& m = inviati[0];
        EXPECT_EQ(m.inviaDirettamente, c.attesoDiretto);
        EXPECT_EQ(m.oggetto, QStringLiteral("Invio File"));
        EXPECT_EQ(m.messaggio, QStringLiteral("Email automatico con in allegato un file."));
        EXPECT_EQ(k.EmailOggetto(), QStringLiteral("Invio File")) << "the defaults stay in the properties";
        EXPECT_EQ(m.clientPosta, c.pec ? 2 : 1);
        EXPECT_EQ(m.priorita, c.pec ? 5 : 3);
        EXPECT_EQ(m.confermaLettura, c.pec);
        EXPECT_EQ(m.tramitePEC, c.pec);
        ASSERT_EQ(m.allegati.size(), 1);
        // The archive is named as the PDF, in a work folder of the program's own under Temp.
        const QString atteso = c.comprimi ? QFileInfo(k.FileNamePDF()).completeBaseName() + QStringLiteral(".zip")
                                          : k.FileNamePDF();
        // The work folder's name is not known beforehand, so an archive is compared by file name
        // only and its place is checked separately. An uncompressed PDF is compared with its full
        // path.
        EXPECT_EQ(c.comprimi ? QFileInfo(m.allegati[0]).fileName() : m.allegati[0], atteso);
        if (c.comprimi) {
            EXPECT_TRUE(m.allegati[0].startsWith(home() + QStringLiteral("/Temp/"))) << m.allegati[0].toStdString();
        }
        EXPECT_EQ(esistevano, m.allegati) << "the attachment exists while the message is made";
        EXPECT_EQ(QFileInfo::exists(m.allegati[0]), !c.comprimi) << "the archive is deleted afterwards";
        EXPECT_EQ(LeggiPdf(k.FileNamePDF()).pagine.size(), 3u) << "the PDF stays";
    }
    EXPECT_TRUE(ui->messages.empty());
}

// The work folder a mail killed while it zipped left under Temp (empty, or with a cut
// archive) goes with the next mail that zips; the folder another mail holds now stays.
TEST_F(KelmoUscite, CartellaDiUnaPostaUccisaTolta)
{
    std::vector<clsKelmo::MessaggioEmail> inviati;
    clsKelmo::RegistraInvioMessaggio([&](const clsKelmo::MessaggioEmail& m) { inviati.push_back(m); });
    const QString temp = home() + QStringLiteral("/Temp");
    QDir().mkpath(temp);
    // Stands for a mail still in progress: it holds its work folder for as long as this object
    // lives, so it has to stay in scope until the last check.
    const CartellaDiLavoro inCorso(temp, QStringLiteral("posta_"));
    ASSERT_TRUE(inCorso.valida());
    // Two folders with the same prefix that no object holds. That, and not the name, is what must
    // set them apart from the live one.
    const QStringList uccise{temp + QStringLiteral("/posta_Ab12Cd"), temp + QStringLiteral("/posta_zz9XY0")};
    for (const QString& u : uccise) ASSERT_TRUE(QDir().mkpath(u));
    {
        // The inner block closes the file before EndDoc runs. The four bytes are the signature
        // that opens a zip entry, so the file looks like an archive cut off right after its start.
        QFile tagliato(uccise[1] + QStringLiteral("/Mastrino.zip"));
        ASSERT_TRUE(tagliato.open(QIODevice::WriteOnly) && tagliato.write("PK\x03\x04") == 4);
    }
    QDir().mkpath(home() + QStringLiteral("/Documenti PDF"));
    clsKelmo k;
    treePagineMastrino(k);
    k.setPrintDestination(5);
    k.SetFileNamePDFAuto();
    k.setEmailDiretto(true);
    k.setEmailDestinatario(QStringLiteral("a@b.it"));
    // Compression is what makes this mail create a work folder of its own, and the clearing of
    // abandoned ones goes with that step.
    k.setComprimi(true);
    k.EndDoc();
    ASSERT_EQ(inviati.size(), 1u);
    for (const QString& u : uccise) EXPECT_FALSE(QFileInfo::exists(u)) << u.toStdString();
    EXPECT_TRUE(QFileInfo::exists(inCorso.path())) << "another mail's folder stays";
    // Just the held folder may be left: the two abandoned ones are gone, and so is the one this
    // mail made for its own archive.
    EXPECT_EQ(QDir(temp).entryList({QStringLiteral("posta_*")}, QDir::Dirs), QStringList{QFileInfo(inCorso.path()).fileName()});
    EXPECT_TRUE(ui->messages.empty());
}

TEST_F(KelmoUscite, EsportazioniSenzaFileDannoIlMessaggioDelFormato)
{
    struct Caso { qint32 codice; const char* messaggio; };
    // Each format ends with its own sentence. The file name set below lies in a missing folder and
    // is the same for the three codes, so the sentence must come from the code and not from the
    // extension.
    const Caso casi[] = {
        {6, "Conversione nel formato HTML non effettuata."},
        {7, "Conversione nel formato RTF non effettuata."},
        {8, "Conversione nel formato XLSX (Excel) non effettuata."},
    };
    for (const Caso& c : casi) {
        ui->messages.clear();
        clsKelmo k;
        treePagineMastrino(k);
        k.setPrintDestination(c.codice);
        k.setFileName(home() + QStringLiteral("/mancante/nessuno.htm"));   // no folder: nothing can be written
        k.EndDoc();
        ASSERT_EQ(ui->messages.size(), 1u);
        // The writer's cause first; a drawn document has no Excel writer.
        const QString causa = c.codice == 8 ? QString()
                                            : QStringLiteral("Impossibile scrivere il file %1/mancante/nessuno.htm: la "
                                                             "cartella non esiste.\r")
                                                  .arg(home());
        // Where a writer exists its cause comes first and ends with a carriage return, then the
        // format's sentence follows; for code 8 the sentence stands alone.
        EXPECT_EQ(ui->messages[0].prompt, causa + QString::fromUtf8(c.messaggio));
        EXPECT_FALSE(k.UscitaProdotta());
    }
    // The export window of a format writes the file: then it is opened.
    clsKelmo::RegistraGestoreDestinazione(6, [](clsKelmo& k, QWidget*) {
        // The handler gets the print object and writes to its fileName() itself. EndDoc then finds
        // the file, so the failure sentence stays away and the opening step runs.
        QFile f(k.fileName());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
    });
    ui->messages.clear();
    clsKelmo k;
    treePagineMastrino(k);
    k.setPrintDestination(6);
    k.setApriDocumento(true);
    k.setFileName(home() + QStringLiteral("/export.htm"));
    k.EndDoc();
    EXPECT_TRUE(ui->messages.empty());
    ASSERT_EQ(aperti.size(), 1);
    EXPECT_TRUE(aperti[0].endsWith(QStringLiteral("/export.htm")));
}

} // namespace
} // namespace ravo::test
