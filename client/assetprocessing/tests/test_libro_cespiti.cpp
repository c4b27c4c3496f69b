// The fixed-assets book print window: the proposals of the year, the refusals, the
// final print (cancelled, produced, trial) and its last-print date, the book's
// page numbering from its stored first number, and what the print statement gives
// for deductible shares, coefficients, sold assets and the company heading line.
#include "assetprocessing/frmCespitiRegistro.h"
#include "assets/clsCespitiAmm.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "inputs/TextBoxDate.h"
#include "print/clsKelmo.h"
#include "print/frmKelmoDestinazioneStampa.h"
#include "print/tests/DestinazioneTestEnv.h"
#include "runtime/ScritturaFile.h"
#include "print/tests/ReportTestEnv.h"
#include "StampaCespitiTest.h"
#include "runtime/VbRuntime.h"
#include "setup/clsProgAzienda.h"
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

// Prints the fixed-assets book from a register built for each test and checks both the pages and
// the last-print date that a print leaves behind. Assets and movements go in through Cespite and
// Mov, stampa clicks the command and answers the destination dialog, and the base class keeps the
// texts of the previewed pages in pagine. The stored date ties the prints together: the window
// derives the proposed year from it and a final print moves it, so tests set it with
// UltimaStampa(date) and read it back with the overload that takes nothing.
class LibroCespiti : public StampaCespitiTest<frmCespitiRegistro> {
public:
    LibroCespiti() : StampaCespitiTest({"Stampa libro cespiti.xml"}) {}

    void SetUp() override {
        StampaCespitiTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* t : {"Cespiti", "CespitiCategorie", "CespitiMovimentiTestate", "CespitiMovimentiRighe",
                              "Causali Cespiti", "Numerazione Fogli"})
            esegui(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        // One cause for each movement type from 0 to 14, with the type in its name: a movement
        // with K11 is of type 11. The tests can then name the type without depending on the
        // company's own causes.
        for (int k = 0; k <= 14; ++k)
            esegui(QStringLiteral("INSERT INTO [Causali Cespiti] ([Codice], [TipoMovimentazione]) VALUES (?, ?)"),
                   {Variant(QStringLiteral("K%1").arg(k)), Variant(k)});
        esegui(QStringLiteral("INSERT INTO [CespitiCategorie] ([CodiceCategoria], [DescrizioneCategoria], [IndNatura], "
                              "[PercAmmOrdFisc]) VALUES ('MAT', 'Macchinari', 0, 10)"));
        // The connection exists only after the base SetUp, so it cannot be given to m_prog when
        // the fixture is constructed.
        m_prog.cn = cn;
    }
    // The default share of 0 stands for no deductible share set, which the print statement turns
    // into 100.
    void Cespite(const QString& codice, double percDeduc = 0, double percOrd = 10) {
        esegui(QStringLiteral("INSERT INTO [Cespiti] ([CodiceCespite], [DescrizioneCespite], [CodiceCategoria], "
                              "[PercDeducFisc], [PercAmmOrdFisc]) VALUES (?, ?, 'MAT', ?, ?)"),
               {Variant(codice), Variant(QStringLiteral("Bene ") + codice), Variant(percDeduc), Variant(percOrd)});
    }
    void Mov(const QString& cespite, const char* causale, const QDate& data, double importo) {
        // The test framework builds a new fixture for each test, so the numbers start from 1 on
        // the emptied tables. The one amount goes into the fiscal, deductible and civil columns
        // alike, and the exchange rate is 1, so the figures expected in the print can be worked
        // out straight from the amounts given.
        ++m_numero;
        esegui(QStringLiteral("INSERT INTO [CespitiMovimentiTestate] ([NumeroMovimento], [CausaleCespiti], "
                              "[DataCompetenza], [DataDocumento], [Cambio]) VALUES (?, ?, ?, ?, 1)"),
               {Variant(m_numero), Variant(causale), Variant(QDateTime(data, QTime())), Variant(QDateTime(data, QTime()))});
        esegui(QStringLiteral("INSERT INTO [CespitiMovimentiRighe] ([NumeroMovimento], [NumeroRiga], [CodiceCespite], "
                              "[ImportoMovimentoFisc], [ImportoMovimentoFiscDed], [ImportoMovimentoCiv]) "
                              "VALUES (?, 1, ?, ?, ?, ?)"),
               {Variant(m_numero), Variant(cespite), Variant(importo), Variant(importo), Variant(importo)});
    }
    // Writes the date directly in the company's counters. An open window goes on showing its old
    // proposal until Refresh_Progressivi or a final print.
    void UltimaStampa(const QDate& d) {
        m_prog.AggiornaDataUltimoLibroCespiti(QDateTime(d, QTime()), Variant(QStringLiteral("NODO1")), 1);
    }
    QString UltimaStampa() { return modComuniRavo::DataPerMaschera(m_prog.GetDataUltimoLibroCespiti()); }
    // Clicks Stampa with the destination dialog answered (1 preview, -1 cancel).
    size_t stampa(int destinazione) {
        // Must be in place before the click, because the dialog opens and is answered while the
        // click is being handled. A negative destination returns without touching the dialog,
        // which counts as cancelling it. The result is how many times the dialog was shown, so 1
        // also proves that the print got past the window's own checks.
        CopioneDestinazione copione({[destinazione](frmKelmoDestinazioneStampa& f) {
            if (destinazione < 0) return;
            f.findChild<QRadioButton*>(QStringLiteral("optTipoStampa(%1)").arg(destinazione))->click();
            f.findChild<ActiveBar*>(QStringLiteral("acbControlli"))
                ->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuOk"))
                ->action()
                ->trigger();
        }});
        strumento(QStringLiteral("mnuStampa"));
        return copione.mostrati();
    }
    bool ha(const std::vector<QString>& pagina, const QString& s) {
        // Compares whole texts and not parts of them, so looking for "1" does not match a date or
        // "31".
        return std::find(pagina.begin(), pagina.end(), s) != pagina.end();
    }

    clsProgAzienda m_prog;
    int m_numero = 0;
};

TEST_P(LibroCespiti, ProposalsAndRefusals) {
    apri();
    // No book has been printed yet, so there is no year to propose and the dates show their empty
    // mask.
    EXPECT_EQ(w->txtAnno->text(), QString());
    EXPECT_EQ(w->txtDataStampa->Text(), "__/__/____");
    EXPECT_EQ(w->txtDataUltimaStampa->Text(), "__/__/____");
    EXPECT_TRUE(w->optTipoStampa[0]->isChecked());
    // The year is checked before the date: with both missing the message is about the year, and
    // the one for the date comes once the year is filled.
    strumento(QStringLiteral("mnuStampa"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Campo obbligatorio.");
    EXPECT_EQ(ui.messages[0].title, "Stampa libro cespiti");
    w->cmdNumerazioneFogli->click();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].prompt, "Indicare l'anno di stampa.");
    EXPECT_EQ(ui.messages[1].title, "Campo obbligatorio");
    w->txtAnno->setText(QStringLiteral("2023"));
    w->txtDataStampa->SetText(QStringLiteral("__/__/____"));
    strumento(QStringLiteral("mnuStampa"));
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[2].prompt, "Indicare la data di stampa");
    EXPECT_TRUE(pagine.empty());

    UltimaStampa(QDate(2022, 12, 31));
    w->Refresh_Progressivi();
    // The year after the last print is proposed, with its last day as the print date: 31/12/2022
    // gives 2023 and 31/12/2023.
    EXPECT_EQ(w->txtAnno->text(), "2023");
    EXPECT_EQ(w->txtDataStampa->Text(), "31/12/2023");
    EXPECT_EQ(w->txtDataUltimaStampa->Text(), "31/12/2022");
}

TEST_P(LibroCespiti, FinalPrintRecordsTheDateOnlyOnceProduced) {
    Cespite(QStringLiteral("A"));
    Mov(QStringLiteral("A"), "K1", QDate(2021, 3, 1), 1000);
    Mov(QStringLiteral("A"), "K11", QDate(2023, 12, 31), 100);
    UltimaStampa(QDate(2022, 12, 31));
    apri();
    ASSERT_EQ(w->txtAnno->text(), "2023");

    // Option 1 is the final print and option 0 the trial. Just the final one may move the stored
    // date.
    w->optTipoStampa[1]->setChecked(true);
    EXPECT_EQ(stampa(-1), 1u);
    EXPECT_TRUE(pagine.empty()) << "cancelled: nothing printed";
    EXPECT_EQ(UltimaStampa(), "31/12/2022") << "and the year is not marked printed";
    EXPECT_EQ(w->txtAnno->text(), "2023");

    EXPECT_EQ(stampa(1), 1u);
    ASSERT_FALSE(pagine.empty());
    EXPECT_TRUE(ha(pagine[0], QStringLiteral("LIBRO CESPITI")));
    EXPECT_TRUE(ha(pagine[0], QStringLiteral("ESERCIZIO: 2023")));
    EXPECT_TRUE(ha(pagine[0], QStringLiteral("Bene A")));
    // Recorded once the print has been produced, after which the window moves on by itself to the
    // following year, 2024.
    EXPECT_EQ(UltimaStampa(), "31/12/2023");
    EXPECT_EQ(w->txtAnno->text(), "2024");
    EXPECT_EQ(w->txtDataStampa->Text(), "31/12/2024");
    EXPECT_EQ(w->txtDataUltimaStampa->Text(), "31/12/2023");

    // A final print to PDF: the file written, the year marked printed.
    w->txtAnno->setText(QStringLiteral("2023"));
    w->txtDataStampa->SetText(QStringLiteral("31/12/2023"));
    UltimaStampa(QDate(2022, 12, 31));
    EXPECT_EQ(stampa(4), 1u);
    // The home folder belongs to this test, so the one PDF found there can come only from the
    // print just made.
    EXPECT_EQ(QDir(home.path() + QStringLiteral("/Documenti PDF")).entryList({QStringLiteral("*.PDF"), QStringLiteral("*.pdf")}).size(), 1);
    EXPECT_EQ(UltimaStampa(), "31/12/2023");
    EXPECT_EQ(w->txtAnno->text(), "2024");

    // A trial print of a year typed by hand stores nothing.
    pagine.clear();
    w->optTipoStampa[0]->setChecked(true);
    w->txtAnno->setText(QStringLiteral("2021"));
    EXPECT_EQ(stampa(1), 1u);
    EXPECT_FALSE(pagine.empty());
    EXPECT_EQ(UltimaStampa(), "31/12/2023");
    // The same year printed final goes back, as asked.
    w->optTipoStampa[1]->setChecked(true);
    // The stored date follows the year printed even backwards: from 31/12/2023 it becomes
    // 31/12/2021, and 2022 is proposed next.
    EXPECT_EQ(stampa(1), 1u);
    EXPECT_EQ(UltimaStampa(), "31/12/2021");
    EXPECT_EQ(w->txtAnno->text(), "2022");
}

// A final print whose file is not written whole (a full disk: nothing or a cut file),
// to "PDF" (option 3), "Email PDF" (4), HTML, RTF or Excel (5 to 7), leaves the year
// to print again, the older file as it was, and names the cause first; an export
// written whole marks the year printed and replaces the older file.
TEST_P(LibroCespiti, FinalPrintOnAFullDiskMarksNothing) {
    Cespite(QStringLiteral("A"));
    Mov(QStringLiteral("A"), "K1", QDate(2021, 3, 1), 1000);
    const QString cartella = home.path() + QStringLiteral("/Documenti PDF");
    // The folder has to exist already, since the older file is put there before the first print.
    QDir().mkpath(cartella);
    QString file;
    // Stands in for the file chooser and returns the current value of file, which changes at each
    // round. It refers to a local variable, so it is removed at the end of the test.
    frmKelmoDestinazioneStampa::RegistraSceltaFile(
        [&](QWidget*, const QString&, const QStringList&, const QString&) { return file; });
    apri();
    // The destination option and the bytes that can still be written before the disk counts as
    // full: 0 for nothing, 3000 for a file cut half-way, -1 for no limit.
    struct Caso {
        int opzione;
        qint64 liberi;
    };
    // Indexed by the option less 3: options 3 and 4 share the PDF name, 5 is HTML, 6 RTF and 7
    // Excel.
    const QStringList nomi = {QStringLiteral("Cespiti.pdf"), QStringLiteral("Cespiti.pdf"),
                              QStringLiteral("Cespiti.html"), QStringLiteral("Cespiti.rtf"),
                              QStringLiteral("Cespiti.xlsx")};
    for (const Caso c : {Caso{3, 0}, Caso{3, 3000}, Caso{4, 0}, Caso{4, 3000}, Caso{7, 0}, Caso{7, 3000}, Caso{5, 0},
                         Caso{6, 0}, Caso{7, -1}, Caso{5, -1}, Caso{6, -1}}) {
        SCOPED_TRACE(std::to_string(c.opzione) + " " + std::to_string(c.liberi));
        file = cartella + QLatin1Char('/') + nomi[c.opzione - 3];
        // A successful round moves the stored date and the proposed year, so each round goes back
        // to 2022 as the last printed and 2023 as the year to print.
        UltimaStampa(QDate(2022, 12, 31));
        w->Refresh_Progressivi();
        w->txtAnno->setText(QStringLiteral("2023"));
        w->txtDataStampa->SetText(QStringLiteral("31/12/2023"));
        w->optTipoStampa[1]->setChecked(true);
        ui.messages.clear();
        {
            // The inner block closes the file, and so gets its text onto the disk, before the
            // print starts. This has to come before the full disk is simulated, or the old file
            // itself could not be written.
            QFile vecchio(file);
            ASSERT_TRUE(vecchio.open(QIODevice::WriteOnly | QIODevice::Truncate));
            vecchio.write("vecchio");
        }
        ScritturaFile::ProvaDiscoPieno(c.liberi, cartella);
        const size_t mostrati = stampa(c.opzione);
        // Lifted straight after the print and before the checks, so a failed check that ends the
        // test cannot leave the simulated full disk on for others.
        ScritturaFile::ProvaDiscoPieno(-1);
        EXPECT_EQ(mostrati, 1u);
        // No work file of a writer is left beside the files, nor a PDF named by itself.
        QStringList altri = QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        for (const QString& n : nomi) altri.removeAll(n);
        EXPECT_EQ(altri, QStringList());
        QFile letto(file);
        ASSERT_TRUE(letto.open(QIODevice::ReadOnly));
        const QByteArray contenuto = letto.readAll();
        if (c.liberi < 0) {
            // With no limit the export went through: the year is marked and the old content is
            // gone. The checks after this block are for the failed rounds.
            EXPECT_EQ(UltimaStampa(), "31/12/2023");
            EXPECT_NE(contenuto, QByteArray("vecchio"));
            continue;
        }
        EXPECT_EQ(UltimaStampa(), "31/12/2022");
        EXPECT_EQ(w->txtAnno->text(), "2023");
        // The old text must survive even when part of the new file could be written, so a cut file
        // must not take its place.
        EXPECT_EQ(contenuto, QByteArray("vecchio"));
        bool detto = false;
        for (const auto& m : ui.messages)
            detto = detto || (m.prompt.startsWith(QStringLiteral("Impossibile scrivere il file %1/").arg(cartella)) &&
                              m.prompt.contains(QStringLiteral(": disco pieno, liberare spazio e riprovare.")));
        EXPECT_TRUE(detto);
    }
    frmKelmoDestinazioneStampa::RegistraSceltaFile({});
}

TEST_P(LibroCespiti, PagesStartAtTheStoredNumberAndTheHeadingLine) {
    // The codes are padded to two digits, C00 to C39, and the costs go from 500 to 539.
    for (int i = 0; i < 40; ++i) {
        const QString c = QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'));
        Cespite(c);
        Mov(c, "K1", QDate(2022, 1, 10), 500 + i);
    }
    // The first page number, 37, is kept for the year 2023 together with the heading data. The
    // blanks after the tax code are there on purpose, for the heading line checked below.
    esegui(QStringLiteral("INSERT INTO [Numerazione Fogli] ([TipoStampa], [TipoRegistro], [NumeroRegistro], [Anno], "
                          "[Serie], [Numero], [Azienda], [PartitaIVA], [Descrizione], [Indirizzo]) VALUES ('B', '', '', "
                          "'2023', '2023', 37, 'Rossi Srl', 'RSSMRA80A01H501U   ', 'LIBRO DEI CESPITI', 'Via Roma 1')"));
    apri();
    w->txtAnno->setText(QStringLiteral("2023"));
    w->txtDataStampa->SetText(QStringLiteral("31/12/2023"));
    // The second run has to start from 37 again: a trial print, the type selected by default, does
    // not use up page numbers.
    for (int giro = 0; giro < 2; ++giro) {
        pagine.clear();
        ASSERT_EQ(stampa(1), 1u);
        ASSERT_GE(pagine.size(), 2u) << "forty assets take more than one page";
        EXPECT_TRUE(ha(pagine[0], QStringLiteral("37"))) << "the first page carries the stored number, run " << giro;
        EXPECT_TRUE(ha(pagine[1], QStringLiteral("38")));
        // Guards against a count that starts from 1 and merely shows the stored number somewhere
        // else.
        EXPECT_FALSE(ha(pagine[0], QStringLiteral("1")));
        // A tax code stored with trailing blanks is still a tax code (the page shows the line trimmed).
        EXPECT_TRUE(ha(pagine[0], QStringLiteral("Rossi Srl - COD. FISC.: RSSMRA80A01H501U")));
        EXPECT_TRUE(ha(pagine[0], QStringLiteral("LIBRO DEI CESPITI")));
        EXPECT_TRUE(ha(pagine[0], QStringLiteral("2023 / ")));
    }
    // The label depends on the code: eleven digits are a VAT number, while the sixteen characters
    // with letters above are a tax code.
    EXPECT_EQ(frmCespitiRegistro::IntestazioneAzienda(QStringLiteral("Rossi Srl"), QStringLiteral("01234567890")),
              "Rossi Srl - P. IVA: 01234567890");
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(LibroCespiti, StatementSharesCoefficientsAndSoldAssets) {
    Cespite(QStringLiteral("D0"), 0, 12);      // no deductible share: 100
    Mov(QStringLiteral("D0"), "K1", QDate(2022, 1, 1), 1000);
    Cespite(QStringLiteral("D40"), 40, 12);    // depreciated in 2023
    Mov(QStringLiteral("D40"), "K1", QDate(2022, 1, 1), 1000);
    Mov(QStringLiteral("D40"), "K11", QDate(2023, 12, 31), 120);
    Cespite(QStringLiteral("V"), 0, 10);       // sold in 2023
    // The asset cost 800 and was depreciated by 80, which leaves 720. Sold for 900 it gives a gain
    // of 180, the figure expected in the 2023 row.
    Mov(QStringLiteral("V"), "K1", QDate(2021, 1, 1), 800);
    Mov(QStringLiteral("V"), "K11", QDate(2021, 12, 31), 80);
    Mov(QStringLiteral("V"), "K2", QDate(2023, 5, 1), 900);
    apri();
    w->txtAnno->setText(QStringLiteral("2023"));
    w->txtDataStampa->SetText(QStringLiteral("31/12/2023"));
    ASSERT_EQ(stampa(1), 1u);
    // The print leaves its cards in the database under this computer's tag, so the statement can
    // be run again here and its columns compared directly, without reading them off the pages.
    const QString tag = modComuniRavo::GetNomeComputer2();
    auto righe = [&](qint16 anno) {
        QStringList out;
        db::Recordset rs;
        rs.Open(frmCespitiRegistro::QueryLibroCespiti(tag, anno), cn);
        for (; !rs.Eof(); rs.MoveNext())
            out << QStringLiteral("%1 %2 ded%3 coeff%4 costo%5 vend%6 plus%7")
                       .arg(vb::AsText(rs.Fields(QStringLiteral("CodiceCespite")).Value()))
                       .arg(vb::CLng(rs.Fields(QStringLiteral("Anno")).Value()))
                       .arg(vb::CDbl(rs.Fields(QStringLiteral("PercDeducFisc")).Value()))
                       .arg(vb::CDbl(rs.Fields(QStringLiteral("CoefficienteOrdFisc")).Value()))
                       .arg(vb::CDbl(rs.Fields(QStringLiteral("CostoAcquistoFisc")).Value()))
                       .arg(vb::CDbl(rs.Fields(QStringLiteral("VenditaDismissioneFisc")).Value()))
                       .arg(vb::CDbl(rs.Fields(QStringLiteral("PlusvalenzeDaAlienazione")).Value()));
        return out;
    };
    // D0 has a rate of 12 but no depreciation movement in 2023, so its coefficient is 0. D40 has
    // one of 120 on 1000 and shows 12. The shares show 100 where none was set and 40 where it was.
    EXPECT_EQ(righe(2023), (QStringList{"D0 2023 ded100 coeff0 costo1000 vend0 plus0",
                                       "D40 2023 ded40 coeff12 costo1000 vend0 plus0",
                                       "V 2023 ded100 coeff0 costo0 vend900 plus180"}))
        << "the sold asset's totals zeroed in its sale year, its gain kept";
    // The cards cover earlier years as well, and the year passed to the statement picks among
    // them: all three assets were owned in 2022, and nothing is built past the printed year, so
    // 2024 is empty.
    EXPECT_EQ(righe(2022).size(), 3);
    EXPECT_TRUE(righe(2024).isEmpty());
}

RAVO_BOTH_KINDS(LibroCespiti);

} // namespace
