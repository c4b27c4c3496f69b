// The deductible-maintenance window on a company of either kind: the checks of
// Calcola, the ceiling and the proposal with its reports, the checks of Elabora,
// the asset and its purchase movement written together (or not at all), a second
// run refused, and the incorporation year kept between openings.
#include "assetprocessing/frmCespitiSpeseMan.h"
#include "controls/ActiveBar.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "common/modComuniRavo.h"
#include "reference_tables/tests/ReferenceTest.h"
#include "QtPrinters.h"
#include <QFile>
#include <QTemporaryDir>

namespace ravo::test {
namespace {

using client::frmCespitiSpeseMan;


// Drives the real window against a small seeded archive and judges it by its messages, field
// texts, report files and table rows. SetUp seeds the tables and redirects process-wide settings,
// which TearDown puts back. Each test opens the window with apri() and fills it through calcola(),
// whose proposal is what Elabora then checks and writes. Message counts hold only because
// ui.messages is cleared before the call under test.
class SpeseManutenzione : public FinestraTest<frmCespitiSpeseMan> {
public:
    void SetUp() override {
        FinestraTest::SetUp();
        // A skip or fatal failure in the base only returns from the base's own SetUp, so it has to
        // be asked for here before the archive is touched.
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(home.isValid());
        homePrima = qgetenv("RAVO_HOME");
        qputenv("RAVO_HOME", QFile::encodeName(home.path()));
        // Documents to be opened are recorded in aperti instead of shown. The handler captures
        // this fixture, so TearDown has to replace it.
        modRavoServer::RegistraApriDocumento([this](const QString& p) { aperti << p; });
        mrc::Decimali_importi = 2;
        for (const char* t : {"Cespiti", "CespitiCategorie", "CespitiMovimentiTestate", "CespitiMovimentiRighe"})
            esegui(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        // MAT is tangible (nature 0) and serves to be refused. IMM is intangible, and its fiscal
        // rates 20 and 5 are the ones the new asset is later expected to carry.
        esegui(QStringLiteral("INSERT INTO [CespitiCategorie] ([CodiceCategoria], [DescrizioneCategoria], [IndNatura], "
                              "[PercAmmOrdFisc], [PercAmmAntFisc], [PercAmmOrdCiv], [PercAmmAntCiv]) VALUES "
                              "('MAT', 'Impianti', 0, 10, 0, 10, 0), ('IMM', 'Oneri pluriennali', 1, 20, 5, 20, 0)"));
        // A flagged tangible asset worth 10,000 since 2005; a flagged intangible one (an error line).
        esegui(QStringLiteral("INSERT INTO [Cespiti] ([CodiceCespite], [CodiceCategoria], [FlagManutenzioneContr], "
                              "[IndStato]) VALUES ('T1', 'MAT', 1, 1), ('I1', 'IMM', 1, 1)"));
        // Movement 7 is the highest number present, so the one Elabora generates must be 8. Its
        // 2005 date puts T1's value in the base of every year tested.
        esegui(QStringLiteral("INSERT INTO [CespitiMovimentiTestate] ([NumeroMovimento], [CausaleCespiti], [DataCompetenza], "
                              "[DataDocumento], [Cambio]) VALUES (7, '01', '2005-04-01', '2005-04-01', 1)"));
        esegui(QStringLiteral("INSERT INTO [CespitiMovimentiRighe] ([NumeroMovimento], [NumeroRiga], [CodiceCespite], "
                              "[ImportoMovimentoFisc], [ImportoMovimentoCiv]) VALUES (7, 1, 'T1', 10000, 10000)"));
        // A year kept by an earlier run would fill the incorporation field on opening, and the
        // test that expects it empty would fail.
        esegui(QStringLiteral("DELETE FROM [Riferimenti Standard] WHERE [Nome riferimento] = ?"),
               {Variant(frmCespitiSpeseMan::kChiaveAnnoCostituzione)});
    }
    // The base closes down first, while the decimals, the document handler and RAVO_HOME still
    // have the values the test ran with.
    void TearDown() override {
        FinestraTest::TearDown();
        mrc::Decimali_importi = 0;
        modRavoServer::RegistraApriDocumento({});
        qputenv("RAVO_HOME", homePrima);
    }
    // Amounts are typed as Italian text. Calcola is called directly, not through its tool, and old
    // messages are dropped so that a count covers this call alone. The opened documents are not
    // dropped: aperti grows through the test.
    void calcola(const char* anno, const char* costituzione, const char* importo, const char* perc = "5,00") {
        w->txtAnno->setText(QString::fromLatin1(anno));
        w->txtAnnoCostituzione->setText(QString::fromLatin1(costituzione));
        w->txtPercManDed->setText(QString::fromLatin1(perc));
        w->txtImportoContabileMan->SetText(QString::fromLatin1(importo));
        ui.messages.clear();
        w->Calcola();
    }
    qint32 conta(const char* tabella) {
        return vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(QString::fromLatin1(tabella))));
    }
    QTemporaryDir home;
    QByteArray homePrima;
    QStringList aperti;
};

TEST_P(SpeseManutenzione, CalcolaChecksCeilingProposalAndReports) {
    apri();
    EXPECT_EQ(Std(w->txtCodCausale->text()), "01");
    EXPECT_FALSE(w->txtDesCausale->text().isEmpty());
    EXPECT_FALSE(w->Strumento(QStringLiteral("mnuElabora"))->Enabled());
    EXPECT_FALSE(w->txtCodiceCespite->isEnabled());
    struct Caso {
        const char *anno, *costituzione, *importo, *messaggio;
    };
    const Caso casi[] = {
        {"", "2000", "1.000,00", "Campo obbligatorio."},
        {"2010", "", "1.000,00", "Campo obbligatorio."},
        {"2010", "2000", "", "Indicare l'importo delle spese di manutenzione ricavate dalla contabilità."},
    };
    // Same order as casi: entry i is the field that must have the focus after refusal i.
    QWidget* focus[] = {w->txtAnno, w->txtAnnoCostituzione, w->txtImportoContabileMan};
    for (size_t i = 0; i < std::size(casi); ++i) {
        calcola(casi[i].anno, casi[i].costituzione, casi[i].importo);
        ASSERT_EQ(ui.messages.size(), 1u) << i;
        EXPECT_EQ(Std(ui.messages[0].prompt), casi[i].messaggio);
        QWidget* f = QApplication::focusWidget();
        // An input may be a composite whose inner editor takes the focus, so a child of the
        // expected field counts too. On failure the text names the widget that has it.
        EXPECT_TRUE(f == focus[i] || focus[i]->isAncestorOf(f)) << i << " " << (f ? f->objectName().toStdString() + "/" + (f->parentWidget() ? f->parentWidget()->objectName().toStdString() : std::string()) : std::string("none"));
        EXPECT_FALSE(w->Strumento(QStringLiteral("mnuElabora"))->Enabled());
    }

    // Base 10,000 at 31/12/2009, 5 %: a ceiling of 500 on 1,000 booked.
    calcola("2010", "2000", "1.000,00");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Std(w->txtBaseCalcoloLimiteDeducibilita->Text()), "10.000,00");
    EXPECT_EQ(Std(w->txtImportoDeducibile->Text()), "500,00");
    // The excess is 1,000 - 500 = 500, and the same figure is proposed below as the initial cost
    // of the new asset.
    EXPECT_EQ(Std(w->txtImportoNonDeducibile->Text()), "500,00");
    // The proposal is built from the inputs: the year 2010 gives the code EM_2010 and a document
    // date on the first day of 2011, and the percentage appears in the description as it was
    // typed.
    EXPECT_EQ(Std(w->txtCodiceCespite->text()), "EM_2010");
    EXPECT_EQ(Std(w->txtDesCespite->text()), "Eccedenza manutenzione del 5,00 (anno 2010)");
    EXPECT_EQ(Std(w->txtNumeroDoc->text()), "999999");
    EXPECT_EQ(Std(w->txtDataDoc->Text()), "01/01/2011");
    EXPECT_EQ(Std(w->txtCostoIniziale->Text()), "500,00");
    EXPECT_TRUE(w->Strumento(QStringLiteral("mnuElabora"))->Enabled());
    EXPECT_TRUE(w->txtCodiceCespite->isEnabled());
    EXPECT_FALSE(w->txtDesCespite->isEnabled());
    // Two documents after three refused runs and one good one: a refusal opens no report. The base
    // report comes before the error report.
    ASSERT_EQ(aperti.size(), 2);
    EXPECT_EQ(aperti[0], frmCespitiSpeseMan::PercorsoBase());
    EXPECT_EQ(aperti[1], frmCespitiSpeseMan::PercorsoErrori());
    QFile base(aperti[0]);
    ASSERT_TRUE(base.open(QIODevice::ReadOnly));
    const QStringList righe = QString::fromUtf8(base.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_GE(righe.size(), 4);
    EXPECT_EQ(Std(righe[0]), std::string(129, '-'));
    EXPECT_TRUE(righe[1].endsWith(" - CESPITI COINVOLTI NELLA BASE DI CALCOLO DELL'AMMONTARE DELLE SPESE DI MANUTENZIONE "
                                  "DEDUCIBILI"));
    EXPECT_EQ(Std(righe[3]), "Cespite: T1 - Valore cespite al 31/12/2009 : 10.000,000       - DataAcq.: 01/04/2005");
    QFile errori(aperti[1]);
    ASSERT_TRUE(errori.open(QIODevice::ReadOnly));
    const QString e = QString::fromUtf8(errori.readAll());
    EXPECT_TRUE(e.contains(" - ERRORI RISCONTRATI IN FASE DI CALCOLO DELLE SPESE DI MANUTENZIONE DEDUCIBILI\r\n"));
    // I1 is flagged but belongs to a category of nature 1. It ends up in the error report and does
    // not stop the calculation.
    EXPECT_TRUE(e.contains("Cespite: I1 - Riscontrato il flag Manutenzioni Contrattuali per un bene immateriale"));

    // Not above the ceiling, or no percentage: the whole or none of it deductible.
    calcola("2010", "2000", "400,00");
    // 400 is under the ceiling of 500, so nothing is left over and the proposed cost is 0,00, an
    // amount Elabora refuses.
    EXPECT_EQ(Std(w->txtImportoDeducibile->Text() + "/" + w->txtImportoNonDeducibile->Text() + "/" +
                  w->txtCostoIniziale->Text()),
              "400,00/0,00/0,00");
    // An empty percentage works as zero: the ceiling is 0 and the whole 400 becomes excess.
    calcola("2010", "2000", "400,00", "");
    EXPECT_EQ(Std(w->txtImportoDeducibile->Text() + "/" + w->txtImportoNonDeducibile->Text()), "0,00/400,00");
}

// Each check of Elabora is reached by putting right what the one before refused. After that the
// question is answered No, then Yes, and the same year is tried again.
TEST_P(SpeseManutenzione, ElaboraChecksWritesTogetherAndRefusesASecondRun) {
    apri();
    // Enter before any Calcola: the asset-code check, the focus left where it was.
    w->txtAnno->setText(QStringLiteral("2010"));
    // Keyboard focus needs an active window, and the focus is compared after the key.
    attiva();
    w->txtAnno->setFocus();
    ui.messages.clear();
    QTest::keyClick(w->txtAnno, Qt::Key_Return);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(Std(ui.messages[0].prompt), "Indicare il codice per il nuovo cespite da creare.");
    EXPECT_EQ(QApplication::focusWidget(), w->txtAnno);

    // The proposal fills code, document number, date and cost, which leaves the category as the
    // first thing missing.
    calcola("2010", "2000", "1.000,00");
    struct Passo {
        std::function<void()> prima;
        const char* messaggio;
    };
    // The steps build on each other and follow the order of the checks, so they cannot be
    // rearranged. Each one repairs the last fault and adds the next, which is why exactly one
    // message is expected. An unknown category, ZZZ, gets the same answer as a tangible one.
    const Passo passi[] = {
        {[&] {}, "Indicare il codice per la nuova categoria da creare."},
        {[&] { w->txtCodiceCategoria->setText(QStringLiteral("MAT")); },
         "La categoria indicata per il cespite deve essere di tipo immateriale"},
        {[&] { w->txtCodiceCategoria->setText(QStringLiteral("ZZZ")); },
         "La categoria indicata per il cespite deve essere di tipo immateriale"},
        {[&] {
             // The category is valid from here on, so the blank date mask is now the first fault.
             w->txtCodiceCategoria->setText(QStringLiteral("IMM"));
             w->txtDataDoc->SetText(QStringLiteral("__/__/____"));
         },
         "La data del documento è un campo obbligatorio (solitamente si indica il primo giorno dell'esercizio)."},
        {[&] {
             w->txtDataDoc->SetText(QStringLiteral("01/01/2011"));
             w->txtNumeroDoc->clear();
         },
         "Indicare un numero di documento valido (a default il software indica 999.999)"},
        {[&] {
             w->txtNumeroDoc->setText(QStringLiteral("999999"));
             w->txtCostoIniziale->SetText(QStringLiteral("0,00"));
         },
         "Il costo iniziale indicato è zero, impossibile proseguire."},
    };
    for (const Passo& p : passi) {
        p.prima();
        ui.messages.clear();
        w->Elabora();
        ASSERT_EQ(ui.messages.size(), 1u) << p.messaggio;
        EXPECT_EQ(Std(ui.messages[0].prompt), p.messaggio);
    }
    // Still the two seeded assets: no refused step wrote anything.
    EXPECT_EQ(conta("Cespiti"), 2);

    // No to the question: nothing; Yes: the asset and its purchase movement.
    w->txtCostoIniziale->SetText(QStringLiteral("500,00"));
    w->txtSerieDoc->setText(QStringLiteral("A"));
    ui.answer(vbNo);
    ui.messages.clear();
    w->Elabora();
    // The single message is the question itself.
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(conta("Cespiti"), 2);
    EXPECT_TRUE(w->isVisible());
    ui.answer(vbYes);
    ui.messages.clear();
    w->Elabora();
    ASSERT_EQ(ui.messages.size(), 2u);
    // The question is message 0 and the outcome message 1. The number is the seeded 7 plus one.
    EXPECT_EQ(Std(ui.messages[1].prompt), "Operazione conclusa con successo, generato il movimento n. 8.");
    EXPECT_FALSE(w->isVisible()) << "the window closes";
    db::Recordset rs;
    // The inner joins give a row only if asset, movement row and header all exist and point to
    // each other, so this one query proves the three were written together.
    rs.Open(QStringLiteral("SELECT c.[DescrizioneCespite], c.[CodiceCategoria], c.[PercAmmOrdFisc], c.[PercAmmAntFisc], "
                           "c.[IndStato], t.[CausaleCespiti], t.[IndClienteFornitore], t.[SerieDocumento], "
                           "t.[NumeroDocumento], t.[DataCompetenza], r.[ImportoMovimentoFisc], r.[ImportoMovimentoCiv], "
                           "r.[NumeroRiga] FROM [Cespiti] c "
                           "INNER JOIN [CespitiMovimentiRighe] r ON r.[CodiceCespite] = c.[CodiceCespite] "
                           "INNER JOIN [CespitiMovimentiTestate] t ON t.[NumeroMovimento] = r.[NumeroMovimento] "
                           "WHERE c.[CodiceCespite] = 'EM_2010'"),
            cn);
    ASSERT_FALSE(rs.Eof());
    QStringList v;
    for (int i = 0; i < 13; ++i) {
        const Variant x = rs.Fields(i).Value();
        // Column 9 is a date, and 2 to 4, 8 and 10 to 12 are numbers. Bringing them to one text
        // form lets a single expected string serve both kinds of company.
        if (i == 9) v << vb::DateValue(x).date().toString(QStringLiteral("dd/MM/yyyy"));
        else if (i == 2 || i == 3 || i == 4 || i >= 8) v << QString::number(client::modComuniRavo::ConvertiInDouble(x));
        else v << vb::AsText(x);
    }
    EXPECT_EQ(Std(v.join("|")),
              "Eccedenza manutenzione del 5,00 (anno 2010)|IMM|20|5|1|01|F|A|999999|01/01/2011|500|500|1");
    rs.Close();

    // A second run for the same year: refused by the existing code.
    w.reset();
    apri();
    // The same year proposes EM_2010 again, which now exists.
    calcola("2010", "2000", "1.000,00");
    w->txtCodiceCategoria->setText(QStringLiteral("IMM"));
    ui.messages.clear();
    w->Elabora();
    // One message means the refusal comes before the question is asked.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith("Il codice cespite indicato è già utilizzato"));
}

TEST_P(SpeseManutenzione, AFailureOnTheRowLeavesNoAssetAndTheYearIsKept) {
    // The database itself refuses a movement row for EM_2011. The seeded row is for T1 and already
    // in place, so only Elabora's own insert fails.
    RifiutaInserimento(cn, isPostgres(), QStringLiteral("CespitiMovimentiRighe"), QStringLiteral("CodiceCespite"),
                       QStringLiteral("EM_2011"));
    apri();
    EXPECT_TRUE(w->txtAnnoCostituzione->text().isEmpty());
    calcola("2011", "2011", "2.000,00");   // the first year: the value at 31/12/2011
    EXPECT_EQ(Std(w->txtBaseCalcoloLimiteDeducibilita->Text()), "10.000,00");
    w->txtCodiceCategoria->setText(QStringLiteral("IMM"));
    ui.answer(vbYes);
    ui.messages.clear();
    w->Elabora();
    // The question, then the outcome.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(Std(ui.messages[1].prompt), "Operazione conclusa con errori.");
    // Both counts are the seeded ones, so neither the asset nor the header outlives the refused
    // row.
    EXPECT_EQ(conta("Cespiti"), 2) << "no asset without its movement";
    EXPECT_EQ(conta("CespitiMovimentiTestate"), 1);
    EXPECT_FALSE(w->isVisible());

    // The incorporation year survives a reopening; an empty one is stored empty.
    w.reset();
    apri();
    // The year is kept although Elabora failed, so it does not depend on that write succeeding.
    EXPECT_EQ(Std(w->txtAnnoCostituzione->text()), "2011");
    w->txtAnnoCostituzione->clear();
    // Nothing but the window's destruction lies between clearing the field and reopening, so the
    // empty year is stored without a Calcola.
    w.reset();
    apri();
    EXPECT_TRUE(w->txtAnnoCostituzione->text().isEmpty());
}

// Instantiates the parameterised tests above; without it none of their bodies would run.
RAVO_BOTH_KINDS(SpeseManutenzione);

} // namespace
} // namespace ravo::test
