// The VAT settlement window and its offsets dialog: the proposed period, the month
// field, the kind switch, the advance pair, the panel, the numbering button, and
// the dialog's load, checks, write-back and closes. Both windows grabbed to PNG.
#include "CartellaImmagini.h"
#include "reference_tables/tests/ReferenceTest.h"
#include "accounts/tests/ModaleTest.h"
#include "QtPrinters.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "client/vat/frmCompensazioni.h"
#include "client/vat/frmLiquidazioneIva.h"
#include "client/vat/frmNumerazioneFogli.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

// Fixture for the settlement window: it puts the company's parameters, progress and fixed amounts
// into a known state, and each test adjusts the rows it needs before apri() builds the window on
// them. The figures checked in the tests below come from these defaults wherever a test does not
// write its own.
class LiquidazioneIva : public AziendaTest {
public:
    void SetUp() override {
        AziendaTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be tested here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // The number of decimals is a global shared with the other tests. It is saved here and put
        // back in TearDown; the expected texts, such as "5.000,00", need it to be 2.
        m_decimali = modRavoClient::Decimali_importi;
        modRavoClient::Decimali_importi = 2;
        Parametri("0", "0", "0", "01");
        // With no last settlement date the window proposes the first period of the current year.
        // The zeroed amounts keep figures left in the row from reaching the panel and the advance.
        cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [UltimaLiquidazioneIva] = NULL, [ImpIVACalcoloAcconto] = 0, "
                    "[DebitoIvaAnnoPrec] = 0, [CreditoIVAInizioAnno] = 0, [CreditoIVAInizioAnnoUt] = 0");
        // These values reappear as text: 88 and 103,29 in the advance fields, 25,82, 1,00 and 0,00
        // in panel labels 15, 16 and 17.
        cn->Execute("UPDATE [Importi Fissi] SET [PercCalcoloAcconto] = 88, [ImportoMinAcconto] = 103.29, "
                    "[ImportoMinLiqIva] = 25.82, [PercMaggTrim] = 1, [PercForfSemp] = 0");
    }
    void TearDown() override {
        // The window is destroyed before the base fixture is torn down, so it does not outlive
        // what the base set up.
        w.reset();
        modRavoClient::Decimali_importi = m_decimali;
        AziendaTest::TearDown();
    }
    // Writes the four settings the window is opened with: "0" or "1" for monthly or quarterly, "1"
    // to tick the page numbering box, then the type and number of the settlement's register. The
    // tests call it before apri(), since it does not touch a window already open.
    void Parametri(const char* periodicita, const char* pagine, const char* tipoReg, const char* numReg) {
        cn->Execute("UPDATE [Parametri Ravo] SET [PeriodicitaLiquidazione] = ?, [NumPagineAutoRegIVA] = ?, "
                    "[TipoRegLiquidazione] = ?, [NumRegLiquidazione] = ?",
                    {Variant(periodicita), Variant(pagine), Variant(tipoReg), Variant(numReg)});
    }
    // Opens a fresh window in place of the previous one, which is destroyed once the new one has
    // been built. Recorded messages are not cleared, so a test that opens twice sees those of both
    // openings. The assertion leaves only this function, not the calling test.
    void apri() {
        w = std::make_unique<frmLiquidazioneIva>();
        ASSERT_TRUE(MostraAttiva(w.get()));
        QApplication::processEvents();
    }
    // The window or dialog grabbed beside the test program, for a look.
    static void foto(QWidget* f, const QString& nome) {
        const QString cartella = CartellaImmagini();
        // Only a failed save fails the test; the picture is not compared with anything.
        EXPECT_TRUE(f->grab().save(cartella + QLatin1Char('/') + nome + QStringLiteral(".png")));
    }
    std::unique_ptr<frmLiquidazioneIva> w;
    // The global's value before the test, written back by TearDown.
    qint16 m_decimali = 2;
};

// The period after the last one printed, monthly and quarterly.
TEST_P(LiquidazioneIva, PeriodoProposto) {
    struct Caso {
        const char* periodicita;
        const char* ultima;   // nullptr: none printed yet
        const char *mese, *nome, *anno, *etichetta;
    };
    // Monthly goes to the next month, quarterly to the last month of the next quarter: after
    // 2024-09-30 that is 10 or 12 of 2024. After 2023-12-31 the year turns as well, giving 01 or
    // 03 of 2024.
    const Caso casi[] = {
        // None printed yet: the current year ("*").
        {"0", nullptr, "01", "Gennaio", "*", "0 = Mensile"},
        {"1", nullptr, "03", "Marzo", "*", "1 = Trimestrale"},
        {"0", "2024-09-30", "10", "Ottobre", "2024", "0 = Mensile"},
        {"1", "2024-09-30", "12", "Dicembre", "2024", "1 = Trimestrale"},
        {"0", "2023-12-31", "01", "Gennaio", "2024", "0 = Mensile"},
        {"1", "2023-12-31", "03", "Marzo", "2024", "1 = Trimestrale"},
        // An unknown periodicity leaves the label and proposes as monthly.
        {"7", "2023-12-31", "01", "Gennaio", "2024", "0 = Mensile"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.periodicita) + (c.ultima ? c.ultima : ""));
        Parametri(c.periodicita, "0", "0", "01");
        cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [UltimaLiquidazioneIva] = ?",
                    {c.ultima ? Variant(QDate::fromString(QString::fromLatin1(c.ultima), Qt::ISODate)) : Variant::null()});
        apri();
        EXPECT_EQ(w->txtMese->text(), c.mese);
        EXPECT_EQ(w->txtDesMese->text(), c.nome);
        // "*" is resolved when the check runs, so the expected year follows the clock and needs no
        // yearly update.
        EXPECT_EQ(w->txtAnno->text(), QString::fromLatin1(c.anno) == QLatin1String("*")
                                          ? QString::number(QDate::currentDate().year())
                                          : QString::fromLatin1(c.anno));
        EXPECT_EQ(w->lblPeriodicitàLiquidazione->text(), c.etichetta);
        // As apri() keeps earlier messages, this also covers the cases already run.
        EXPECT_TRUE(ui.messages.empty());
    }
    foto(w.get(), QStringLiteral("frmLiquidazioneIva"));
}

// A single digit is padded and gets its name, "4" giving "04" and "Aprile". 13 is valid here and
// means the whole year, whereas the journal book window blanks it. Anything outside 1 to 13
// empties both the number and the name.
TEST_P(LiquidazioneIva, MeseNormalizzato) {
    apri();
    const std::pair<const char*, std::pair<const char*, const char*>> casi[] = {
        {"4", {"04", "Aprile"}}, {"12", {"12", "Dicembre"}}, {"13", {"13", "Annuale"}},
        {"0", {"", ""}},         {"14", {"", ""}},           {"99", {"", ""}},
        {"", {"", ""}},
    };
    for (const auto& [testo, atteso] : casi) {
        w->txtMese->setText(QString::fromLatin1(testo));
        w->txtMese_LostFocus();
        EXPECT_EQ(w->txtMese->text(), atteso.first) << testo;
        EXPECT_EQ(w->txtDesMese->text(), atteso.second) << testo;
    }
}

// The advance hides the month and the panel, disables "Simulazione" and selects
// "Prova"; back to the settlement "Simulazione" is enabled again and "Prova" stays.
TEST_P(LiquidazioneIva, TipoDiElaborazione) {
    apri();
    // In optTipoStampa 0 is "Simulazione" and 1 is "Prova"; in optTipoRegistro 0 is the settlement
    // and 1 the advance. The visibility checks depend on apri() having shown the window, because a
    // child of a hidden window does not count as visible.
    EXPECT_TRUE(w->optTipoStampa[0]->isChecked());
    EXPECT_TRUE(w->fraProgressivi->isVisible());
    EXPECT_FALSE(w->fraAcconto->isVisible());
    w->optTipoRegistro[1]->click();
    QApplication::processEvents();
    EXPECT_FALSE(w->txtMese->isVisible());
    EXPECT_FALSE(w->fraProgressivi->isVisible());
    EXPECT_TRUE(w->fraAcconto->isVisible());
    EXPECT_FALSE(w->optTipoStampa[0]->isEnabled());
    EXPECT_TRUE(w->optTipoStampa[1]->isChecked());
    EXPECT_FALSE(w->cmdCompensazioni->isEnabled());
    foto(w.get(), QStringLiteral("frmLiquidazioneIva-acconto"));
    w->optTipoRegistro[0]->click();
    QApplication::processEvents();
    EXPECT_TRUE(w->txtMese->isVisible());
    EXPECT_TRUE(w->optTipoStampa[0]->isEnabled());
    EXPECT_TRUE(w->optTipoStampa[1]->isChecked());
    EXPECT_TRUE(w->cmdCompensazioni->isEnabled());
}

// Enter in a field moves to the next one and never starts the run (with no year the
// run would ask for it at once); Esc closes the window.
TEST_P(LiquidazioneIva, InvioPassaAlCampoSuccessivo) {
    apri();
    // A field can hold the keyboard focus only in the active window; without it the hasFocus()
    // checks below would fail.
    w->activateWindow();
    for (QLineEdit* campo : {w->txtMese, w->txtAnno}) {
        SCOPED_TRACE(campo->objectName().toStdString());
        campo->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(campo->hasFocus());
        // Cleared after the focus change, so that what is found below comes from the Enter key
        // alone.
        ui.messages.clear();
        QTest::keyClick(campo, Qt::Key_Return);
        QApplication::processEvents();
        // The text after << is evaluated only when the check fails, that is when there is a
        // message, so front() is not reached on an empty list.
        EXPECT_TRUE(ui.messages.empty()) << ui.messages.front().prompt.toStdString();
        EXPECT_FALSE(campo->hasFocus());
        EXPECT_NE(QApplication::focusWidget(), nullptr);
    }
    EXPECT_TRUE(w->isVisible());
    // Esc goes to the field that holds the focus after the loop, as from the keyboard, so the test
    // also shows that the field lets the key through to the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(w->isVisible());
}

// The advance pair both ways; a percentage of 0 gives a base of 0,00; a stored
// base shows at load with its advance.
TEST_P(LiquidazioneIva, CoppiaAcconto) {
    // The advance is base times percentage: 5000 at 88% gives 4.400,00, and 10.000,00 gives
    // 8.800,00.
    cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [ImpIVACalcoloAcconto] = 5000");
    apri();
    EXPECT_EQ(w->txtImportoCalcolo->Text(), "5.000,00");
    EXPECT_EQ(w->txtImportoAcconto->Text(), "4.400,00");
    EXPECT_EQ(w->txtPercAnticipo->text(), "88,00");
    EXPECT_EQ(w->txtImportoMinimo->text(), "103,29");
    w->txtImportoCalcolo->SetText("10.000,00");
    w->AggiornaAcconto();
    EXPECT_EQ(w->txtImportoAcconto->Text(), "8.800,00");
    // The base is first set to a wrong 1,00, so that the 10.000,00 expected below can only come
    // from the inverse calculation, 8.800,00 / 0,88.
    w->txtImportoCalcolo->SetText("1,00");
    w->txtImportoAcconto->SetText("8.800,00");
    w->AggiornaImportoCalcolo();
    EXPECT_EQ(w->txtImportoCalcolo->Text(), "10.000,00");
    // Dividing by this percentage would be a division by zero, hence the separate case.
    w->txtPercAnticipo->setText("0");
    w->AggiornaImportoCalcolo();
    EXPECT_EQ(w->txtImportoCalcolo->Text(), "0,00");
}

// The panel from the company's figures; missing data: the messages, the window opens.
TEST_P(LiquidazioneIva, PannelloEDatiMancanti) {
    cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [CreditoIVAInizioAnno] = 5000, [CreditoIVAInizioAnnoUt] = 1200.5, "
                "[CodIvaPerPrec] = 300, [PlafondIvaIniziale] = 100000, [PlafondIvaResiduo] = 40000, "
                "[ValoreTotImpComp] = 250");
    cn->Execute("UPDATE [Parametri Ravo] SET [GestioneProrataIVA] = '1', [PercentualeProrata] = 80");
    apri();
    // Pairs of label index and text. Label 5, the residual credit, is calculated: 5000 at the
    // start of the year less 1200,50 used gives 3.799,50. The others listed show a stored figure
    // or a zero.
    const std::pair<int, const char*> attese[] = {
        {0, "0,00"},         {3, "5.000,00"},   {4, "1.200,50"}, {5, "3.799,50"}, {6, "100.000,00"},
        {7, "40.000,00"},    {8, "300,00"},     {15, "25,82"},   {16, "1,00"},    {17, "0,00"},
        {19, "250,00"},      {20, "1"},         {21, "80,00"},   {24, "0,00"},
    };
    for (const auto& [i, testo] : attese) EXPECT_EQ(w->lblCompensazioni[size_t(i)]->text(), testo) << i;
    // The lines per page come from a global that may not be set; when it is not positive the
    // window falls back to 108.
    EXPECT_EQ(w->txtRighePagina->text(), QString::number(modComuniRavo::RighePaginaStampa > 0
                                                             ? modComuniRavo::RighePaginaStampa
                                                             : 108));

    cn->Execute("DELETE FROM [Importi Fissi]");
    cn->Execute("DELETE FROM [Progressivi Azienda Ravo]");
    apri();
    QStringList testi;
    for (const auto& m : ui.messages) testi << m.prompt;
    // The list is compared whole and in order, with the fixed amounts reported twice. Since it
    // also holds the messages of the first opening, it proves that opening was silent.
    EXPECT_EQ(testi, QStringList({"Mancano i dati nell'archivio progressivi azienda.",
                                  "Mancano i dati nell'archivio importi fissi.",
                                  "Mancano i dati nell'archivio importi fissi."}));
    // With the row deleted the percentage is the window's own fallback, 65, and not the 88 of
    // SetUp. A missing progress row proposes the month as if nothing had been printed yet.
    EXPECT_EQ(w->txtPercAnticipo->text(), "65");
    EXPECT_EQ(w->txtImportoMinimo->text(), "103,29");
    EXPECT_EQ(w->txtMese->text(), "01");
}

// The numbering button: the year first; the key of the settlement's book, "01" for
// an empty register number.
TEST_P(LiquidazioneIva, NumerazioneDelLibro) {
    struct Caso {
        const char *tipo, *numero;
        int tipoStampa, tipoRegistro;
        const char* registro;
    };
    // The stored type and the index in the dialog's list differ: type 3 selects entry 4 and type 4
    // selects entry 3. Type 0 selects another kind of print, with no register type. A register
    // number of "0" becomes "01" just like an empty one.
    const Caso casi[] = {{"3", "", 0, 4, "01"}, {"4", "02", 0, 3, "02"}, {"0", "0", 1, 0, "01"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo);
        Parametri("0", "1", c.tipo, c.numero);
        apri();
        EXPECT_TRUE(w->chkNumerazioneFogli->isChecked());
        w->txtAnno->setText("2024");
        ChiaveLibro vista;
        // The answer is set up before the click because the dialog is modal: the handler reads its
        // key while it is open and then closes it, letting the click return.
        rispondiModale<frmNumerazioneFogli>([&](frmNumerazioneFogli* f) {
            vista = {f->cmbTipoStampa->currentIndex(), f->cmbTipoRegistroIVA->currentIndex(), f->txtRegistroIva->text(),
                     f->txtAnno->text(), f->txtSerie->text()};
            f->close();
        });
        w->cmdNumerazioneFogli_Click();
        EXPECT_EQ(vista, (ChiaveLibro{c.tipoStampa, c.tipoRegistro, c.registro, "2024", "2024"}));
        // This Parametri() is the window's, not the fixture's: the "01" put in for an empty number
        // must also be in the parameters the window keeps.
        EXPECT_EQ(vb::AsText(w->Parametri().NumRegLiquidazione), c.registro);
    }
    ui.messages.clear();
    w->txtAnno->clear();
    w->cmdNumerazioneFogli_Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Indicare l'anno di stampa.");
    EXPECT_EQ(ui.messages[0].title, "Campo obbligatorio");
}

// Fixture for the offsets dialog, which reads the settlement window's panel and writes it back on
// Ok. It keeps that window open with known panel values, and dialogo() opens the dialog over it.
class Compensazioni : public LiquidazioneIva {
public:
    void SetUp() override {
        LiquidazioneIva::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Written before apri(), which loads them into the panel: a residual credit of 500,00 in
        // label 5 and a flat-rate percentage of 50 in label 17. Above zero, they leave the
        // matching dialog fields editable.
        cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [CreditoIVAInizioAnno] = 500");
        cn->Execute("UPDATE [Importi Fissi] SET [PercForfSemp] = 50");
        apri();
        // Some values are deliberately not what the dialog would write: "10" and "0" lack
        // decimals, and the deductions 5,00 and 9,00 do not match their percentage and base. A
        // plain copy back would therefore be noticed.
        const std::pair<int, const char*> voci[] = {{0, "10,00"},      {1, "100,00"}, {2, "20,00"}, {9, "10"},
                                                    {10, "1.000,00"},  {11, "5,00"},  {12, "0"},   {13, ""},
                                                    {14, "9,00"},      {18, "-30,00"}, {22, "1,00"}, {23, "2,00"},
                                                    {24, "3,00"}};
        for (const auto& [i, t] : voci) w->ImpostaCompensazione(i, QString::fromLatin1(t));
    }
    // All the panel's texts in label order, so that a list index is the label's index. Comparing
    // two such lists shows whether anything at all was written.
    QStringList Pannello() const {
        QStringList p;
        for (QLabel* l : w->lblCompensazioni) p << l->text();
        return p;
    }
    std::unique_ptr<frmCompensazioni> d;
    // Loads the dialog from the panel as it is now, so values set with ImpostaCompensazione() must
    // be in place before the call. A second call replaces the dialog and drops any edits made in
    // the first.
    void dialogo() {
        d = std::make_unique<frmCompensazioni>(w.get());
        d->FormPadre = w.get();
        d->CaricaDati();
        ASSERT_TRUE(MostraAttiva(d.get()));
        QApplication::processEvents();
    }
    void TearDown() override {
        // The dialog holds a pointer to the window in FormPadre, so it has to go first.
        d.reset();
        LiquidazioneIva::TearDown();
    }
};

// Open and Ok: the same texts back, in the load's formats, both deductions recomputed.
TEST_P(Compensazioni, ApriEConferma) {
    dialogo();
    foto(d.get(), QStringLiteral("frmCompensazioni"));
    EXPECT_EQ(d->txtCreditoIniziale->Text(), "500,00");
    // Already recalculated at load: 10% of 1.000,00 is 100,00, in place of the 5,00 in the panel.
    EXPECT_EQ(d->txtDetrazione1->Text(), "100,00");
    EXPECT_EQ(d->txtDetrazione2->Text(), "0,00");
    EXPECT_TRUE(d->txtCreditoInizioAnno->isEnabled() || !d->txtCreditoInizioAnno->txtValuta()->isReadOnly());
    // Starting from the current panel, each entry not changed below is expected to come back
    // exactly as it was, including the negative flat-rate amount.
    QStringList attese = Pannello();
    attese[9] = "10,00";
    attese[11] = "100,00";
    attese[12] = "0,00";
    attese[13] = "";   // an empty base stays empty; its deduction is 0,00
    attese[14] = "0,00";
    d->Ok();
    EXPECT_EQ(Pannello(), attese);
    EXPECT_TRUE(ui.messages.empty());
}

// Each negative value is refused at Ok with its message, nothing written; the
// flat-rate amount may be negative.
TEST_P(Compensazioni, ControlliDiOk) {
    const QStringList prima = Pannello();
    const QString importo = "L'importo deve essere maggiore di zero.";
    const QString percentuale = "La percentuale deve essere maggiore o uguale a zero.";
    // Each entry spoils a single field, which ties the one message expected to that field's check.
    std::vector<std::pair<std::function<void(frmCompensazioni&)>, QString>> casi = {
        {[](frmCompensazioni& f) { f.txtImportoDL241->SetText("-1,00"); }, importo},
        {[](frmCompensazioni& f) { f.txtCreditoInizioAnno->SetText("-1,00"); }, importo},
        {[](frmCompensazioni& f) { f.txtCreditoInizioAnnoF24->SetText("-1,00"); }, importo},
        {[](frmCompensazioni& f) { f.txtPercDetrazione1->setText("-5,00"); }, percentuale},
        {[](frmCompensazioni& f) { f.txtPercDetrazione2->setText("-5,00"); }, percentuale},
        {[](frmCompensazioni& f) { f.txtBaseDetrazione1->SetText("-1,00"); }, importo},
        {[](frmCompensazioni& f) { f.txtBaseDetrazione2->SetText("-1,00"); }, importo},
        {[](frmCompensazioni& f) { f.txtCreditoIVAInfrannualeInDetrazione->SetText("-1,00"); }, importo},
        {[](frmCompensazioni& f) { f.txtRimborsoArt38Bis->SetText("-1,00"); }, importo},
        {[](frmCompensazioni& f) { f.txtCompensazioneArt38Bis->SetText("-1,00"); }, importo},
    };
    for (size_t i = 0; i < casi.size(); ++i) {
        SCOPED_TRACE(i);
        // A new dialog for each case, otherwise the negative value of the previous one would still
        // be there and be refused first.
        dialogo();
        ui.messages.clear();
        casi[i].first(*d);
        d->Ok();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, casi[i].second);
        EXPECT_EQ(Pannello(), prima);
        // After a refusal the dialog stays open, so the value can be corrected.
        EXPECT_TRUE(d->isVisible());
    }
    dialogo();
    ui.messages.clear();
    d->txtDebitoCreditoForfetario->SetText("-50,00");
    d->Ok();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(w->lblCompensazioni[18]->text(), "-50,00");
}

// Read-only rules: no residual credit, no flat-rate percentage. Annulla and Esc
// write nothing.
TEST_P(Compensazioni, SolaLetturaEAnnulla) {
    dialogo();
    EXPECT_TRUE(d->txtDebitoCreditoForfetario->isEnabled());
    // The read-only state is decided when the dialog loads, so the panel is changed first and the
    // dialog opened again. A locked field still shows its panel value, 100,00 here.
    w->ImpostaCompensazione(5, "0,00");
    w->ImpostaCompensazione(17, "0,00");
    dialogo();
    EXPECT_FALSE(d->txtCreditoInizioAnno->isEnabled());
    EXPECT_FALSE(d->txtDebitoCreditoForfetario->isEnabled());
    EXPECT_EQ(d->txtCreditoInizioAnno->Text(), "100,00");

    // Taken after the two changes above, so that the comparisons see only what the dialog does.
    const QStringList prima = Pannello();
    d->txtImportoDL241->SetText("999,00");
    CliccaStrumento(d.get(), d->acbControlli, "mnuAnnulla");
    QApplication::processEvents();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(Pannello(), prima);
    dialogo();
    d->txtImportoDL241->SetText("999,00");
    QTest::keyClick(d.get(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(Pannello(), prima);
}

// A credit to use above the residual: Yes keeps the focus there, No accepts it.
TEST_P(Compensazioni, CreditoOltreIlResiduo) {
    dialogo();
    d->txtCreditoInizioAnno->setFocus();
    QApplication::processEvents();
    d->txtCreditoInizioAnno->SetText("600,00");
    // The answer is queued before the focus moves, because leaving the field is what raises the
    // question: 600,00 exceeds the residual 500,00.
    ui.answer(vbYes);
    d->txtImportoDL241->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QString("Importo superiore al credito IVA inizio anno residuo pari ") +
                                         modRavoClient::Simbolo_valuta_conto + " 500,00\rVuoi correggere?");
    // The amount box is a composite, so the focus may be on its inner edit field rather than on
    // the box itself; either is accepted.
    EXPECT_TRUE(d->txtCreditoInizioAnno->isAncestorOf(QApplication::focusWidget()) ||
                QApplication::focusWidget() == d->txtCreditoInizioAnno);
    // With No, Ok goes on and writes the 600,00 although it is above the residual: the limit is a
    // warning, not a refusal.
    ui.answer(vbNo);
    d->Ok();
    EXPECT_EQ(w->lblCompensazioni[1]->text(), "600,00");
}

} // namespace

RAVO_BOTH_KINDS(LiquidazioneIva);
// Tests are instantiated by suite name, so the derived fixture needs its own line; the one above
// does not cover it.
RAVO_BOTH_KINDS(Compensazioni);
