// The operation editor: the control-state rules, the quadro rules, the fourteen
// checks in order (message and focus), and the results handed back by Ok.
#include "FinestreSpesometroFixture.h"
#include "common/modComuniRavo.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "client/vatcomm/frmSpesometroDettagli.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using namespace ravo;
using namespace ravo::test;
using namespace ravo::client;

namespace {

using Q = frmSpesometroDettagli::Quadro;

// The quadro of the ordinary communication, line by line: C, A, S, T, B, SM, N.
TEST(QuadroDettaglioSpesometro, OgniRigaDellaTabella)
{
    // C is 0 for a customer and 1 for a supplier; A is 0 for Italy, 1 for the EU and 2 for outside
    // it; S is the index of the subject type. T, B, SM and N are the tourism, black-list, San
    // Marino and variation-note boxes.
    struct Caso {
        int C, A, S;
        bool T, B, SM, N;
        const char* testo;
        bool nonValido;
    };
    // With A 0 or 1 the rows accept S 0 and 1 and ignore T, B and SM; with A 2 they accept S 2 to
    // 4. There precedence matters: for a customer tourism wins over black list and black list over
    // San Marino, while for a supplier tourism is refused and San Marino wins over black list, so
    // {1,2,3,0,1,1,0} gives SE and not BL. A variation note is valid only with A 0 or 1; with A 2
    // it still gets a text of its own, but nonValido is true.
    const Caso casi[] = {
        {0, 0, 0, 0, 0, 0, 0, "Quadro FE - Fatture emesse e documenti riepilogativi (Operazioni attive)", false},
        {0, 1, 1, 1, 1, 1, 0, "Quadro FE - Fatture emesse e documenti riepilogativi (Operazioni attive)", false},
        {0, 1, 0, 0, 0, 0, 1, "Quadro NE - Note di variazione emesse (Operazioni attive)", false},
        {0, 0, 2, 0, 0, 0, 0, "(tipo soggetto spesometro deve essere 1,2)", true},
        {0, 1, 4, 1, 1, 0, 1, "(tipo soggetto spesometro deve essere 1,2)", true},
        {0, 2, 1, 0, 0, 0, 0, "(tipo soggetto spesometro deve essere 2, 3, 4)", true},
        {0, 2, 3, 1, 1, 0, 0, "TU - Operazioni legate al turismo - Art. 3 comma 1 DL 16/2012 (Operazioni attive)", false},
        {0, 2, 4, 1, 0, 0, 1, "TU - Note di variaz. legate al turismo - Art. 3 comma 1 DL 16/2012 (Operazioni attive)", true},
        {0, 2, 2, 0, 1, 0, 0, "BL/BL002002 - Operazioni attive con paesi con fiscalità privilegiata", false},
        {0, 2, 2, 0, 1, 1, 1, "BL - Note di variaz. attive con paesi con fiscalità privilegiata", true},
        {0, 2, 3, 0, 0, 1, 0, "FN - Operazioni con soggetti non residenti (Operazioni attive)", false},
        {0, 2, 3, 0, 0, 0, 1, "FN - Note di variazione con soggetti non residenti (Operazioni attive)", true},
        {1, 0, 1, 0, 0, 0, 0, "FR - Fatture ricevute e documenti riepilogativi (Operazioni passive)", false},
        {1, 1, 0, 1, 1, 1, 1, "NR - Note di variazione ricevute (Operazioni attive)", false},
        {1, 0, 3, 0, 0, 0, 0, "(tipo soggetto spesometro deve essere 1,2)", true},
        {1, 2, 0, 0, 0, 0, 0, "(per acquisti Extra UE tipo soggetto spesom. deve essere 2, 3, 4)", true},
        {1, 2, 2, 1, 1, 1, 0, "(le operaz. relative al turismo sono solo attive)", true},
        {1, 2, 3, 0, 1, 1, 0, "SE - Acquisti da operatori di San Marino (Operazioni passive)", false},
        {1, 2, 4, 0, 1, 1, 1, "SE - Note var. da operatori di San Marino (Operazioni passive)", true},
        {1, 2, 2, 0, 1, 0, 0, "BL - Acquisti di servizi da non resid. e Acquisti da oper. San Marino (Operazioni passive)", false},
        {1, 2, 2, 0, 1, 0, 1, "BL - Note di var. per operaz. con paesi a fiscalità privil. (Operazioni passive)", true},
        {1, 2, 3, 0, 0, 1, 0, "SE - Acquisti di servizi da non resid. e Acquisti da oper. San Marino (Operazioni passive)", false},
        {1, 2, 4, 0, 0, 0, 1, "Note di variazione da soggetti non residenti (Operazioni passive)", true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        // QuadroPer is called without a window, so the table tests the rule apart from the
        // controls that feed it.
        const Q q = frmSpesometroDettagli::QuadroPer(c.C, c.A, c.S, c.T, c.B, c.SM, c.N);
        EXPECT_EQ(q.testo, QString::fromUtf8(c.testo));
        EXPECT_EQ(q.nonValido, c.nonValido);
    }
}

// Opens editors for the tests and fills them with a row that Ok accepts, from which a test then
// departs by the one thing it is about.
class DettaglioSpesometro : public ImportiInCentesimi<FinestreSpesometroDb> {
protected:
    std::unique_ptr<frmSpesometroDettagli> apri()
    {
        auto f = std::make_unique<frmSpesometroDettagli>();
        f->show();
        f->activateWindow();
        // The focus checks read QApplication::focusWidget(), which is null unless a window of the
        // application is active, so the editor must be active before a test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(f.get()));
        return f;
    }
    // A row that passes every check: customer C00001, Italian, 100.00 + 22.00.
    static void valida(frmSpesometroDettagli& f)
    {
        f.cmbControparte->setCurrentIndex(0);
        f.txtCliFor->setText("C00001");
        f.txtRagSociale->setText("Alfa S.p.A.");
        f.txtImporto[0]->SetText("100,00");
        // 22,00 is exactly 22% of 100,00, the highest VAT the editor accepts for that amount. A
        // test that lowers the amount must lower the VAT too, or it will stop at the 22% check.
        f.txtImporto[1]->SetText("22,00");
        f.txtDataDoc->SetText("10/03/2013");
        f.txtDataReg->SetText("12/03/2013");
    }
};

TEST_P(DettaglioSpesometro, StatoInizialeDaClienteItaliano)
{
    auto f = apri();
    EXPECT_EQ(f->windowTitle(), "Dettaglio spesometro");
    EXPECT_EQ(f->cmbTipo->itemText(0), "Spesometro (aqg.2013)");
    EXPECT_EQ(f->cmbNoleggio->itemText(0), " =Non è un noleggio");
    EXPECT_EQ(f->cmbTipoOperazioneBlackList->count(), 8);
    // isHidden() tells whether the widget itself was hidden, whatever the state of the windows
    // around it.
    EXPECT_TRUE(f->chkBlackList->isHidden());
    EXPECT_TRUE(f->chkSanMarino->isHidden());
    EXPECT_TRUE(f->cmbTipoOperazioneBlackList->isHidden());
    EXPECT_FALSE(f->chkTurismo->isEnabled());
    EXPECT_FALSE(f->chkReverseCharge->isEnabled());
    // The starting indexes are all 0 and no box is ticked, so this is the first row of the quadro
    // table.
    EXPECT_EQ(f->txtQuadro->text(), "Quadro FE - Fatture emesse e documenti riepilogativi (Operazioni attive)");
    EXPECT_TRUE(f->lblNonValido->isHidden());
    EXPECT_EQ(f->lblCliFor->text(), "Cliente");
    f->cmbControparte->setCurrentIndex(1);
    EXPECT_EQ(f->lblCliFor->text(), "Fornitore");
}

// Steps 1 to 3 over the inputs A, C, S, N, T, B: what is enabled, shown and ticked after.
TEST_P(DettaglioSpesometro, RegoleDiStatoDeiControlli)
{
    // One bit per property lets a single number hold the whole state: Abil | Vis is an enabled,
    // visible, clear box, and Abil alone is one that is enabled but hidden, as the black-list box
    // is for an Italian customer.
    enum : int { Abil = 1, Vis = 2, Spunt = 4 };
    struct Caso {
        const char* nome;
        int A, C, S;
        // T and B are requests, applied further down only if the box accepts them; the expected
        // states that follow are those after all the inputs.
        bool N, T, B;
        // States of: BlackList, SanMarino, Turismo, DocRiep, Noleggio, Autofattura, Reverse, IvaNonEsposta, tipo BL
        int bl, sm, tu, dr, nol, af, rc, ine, tbl;
    };
    // Before the inputs every box is ticked (where it can be) so that clearing shows.
    // A hidden box keeps its enabled state; a disabled one is still shown.
    const Caso casi[] = {
        {"italian customer", 0, 0, 0, false, false, false, Abil, Abil, Vis, Abil | Vis, Abil | Vis, Abil | Vis, Vis,
         Abil | Vis, 0},
        {"EU supplier", 1, 1, 1, false, false, false, Abil, Abil, Vis, Abil | Vis, Abil | Vis, Abil | Vis, Abil | Vis,
         Abil | Vis, 0},
        {"italian variation note", 0, 1, 0, true, false, false, Abil, Abil, Vis, Vis, Vis, Vis, Vis, Abil | Vis, 0},
        {"non-EU customer, company", 2, 0, 2, false, false, false, Abil | Vis, Abil, Vis, Vis, Abil | Vis, Vis, Vis,
         Abil | Vis, 0},
        {"non-EU customer, person, tourism", 2, 0, 3, false, true, false, Vis, Abil, Abil | Vis | Spunt, Vis, Vis, Vis,
         Vis, Vis, 0},
        {"non-EU customer, person, black list", 2, 0, 4, false, false, true, Abil | Vis | Spunt, Abil, Abil | Vis, Vis,
         Abil | Vis, Vis, Vis, Abil | Vis, Vis},
        {"non-EU supplier", 2, 1, 2, false, false, false, Abil | Vis, Abil | Vis, Vis, Vis, Vis, Vis, Vis, Abil | Vis, 0},
        {"non-EU supplier, person, no tourism", 2, 1, 3, false, false, true, Abil | Vis | Spunt, Abil | Vis,
         Abil | Vis, Vis, Abil | Vis, Vis, Vis, Abil | Vis, Vis},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        auto f = apri();
        // Starts from a non-EU private subject with "VAT not shown" ticked, so that moving to the
        // case's own area, counterpart and subject has to undo something. A freshly opened editor
        // would hide a rule that fails to clear or disable.
        f->cmbArea->setCurrentIndex(2);
        f->cmbTipoSoggetto->setCurrentIndex(3);
        f->chkIVANonEsposta->setChecked(true);
        f->cmbArea->setCurrentIndex(c.A);
        f->cmbControparte->setCurrentIndex(c.C);
        f->cmbTipoSoggetto->setCurrentIndex(c.S);
        f->chkNotaVariazione->setChecked(c.N);
        // setChecked() also works on a disabled box, so the isEnabled() tests here and below are
        // needed: without them the test would tick boxes a user cannot reach. For a supplier
        // within the EU, ticking reverse charge last clears the self-invoice box again.
        for (QCheckBox* k : {f->chkDocRiepilogativo, f->chkAutofattura, f->chkReverseCharge})
            if (k->isEnabled()) k->setChecked(true);
        if (f->chkTurismo->isEnabled()) f->chkTurismo->setChecked(c.T);
        if (!f->chkBlackList->isHidden() && f->chkBlackList->isEnabled()) f->chkBlackList->setChecked(c.B);
        // Takes the tick as an argument because the two combo boxes go through it as well and have
        // none; they pass false.
        const auto stato = [](QWidget* w, bool spunta) {
            return (w->isEnabled() ? Abil : 0) | (!w->isHidden() ? Vis : 0) | (spunta ? Spunt : 0);
        };
        const auto box = [&](QCheckBox* k) { return stato(k, k->isChecked()); };
        EXPECT_EQ(box(f->chkBlackList), c.bl) << "black list";
        EXPECT_EQ(box(f->chkSanMarino), c.sm) << "San Marino";
        EXPECT_EQ(box(f->chkTurismo), c.tu) << "tourism";
        // The tick is masked out, as it depends on what the loop above managed to set and on the
        // two boxes that exclude each other. The loop at the end covers the part that matters,
        // that a disabled box holds no tick.
        EXPECT_EQ(box(f->chkDocRiepilogativo) & ~Spunt, c.dr) << "summary";
        EXPECT_EQ(stato(f->cmbNoleggio, false), c.nol) << "rental";
        EXPECT_EQ(box(f->chkAutofattura) & ~Spunt, c.af) << "self-invoice";
        EXPECT_EQ(box(f->chkReverseCharge) & ~Spunt, c.rc) << "reverse charge";
        EXPECT_EQ(box(f->chkIVANonEsposta) & ~Spunt, c.ine) << "VAT not shown";
        // Only visibility is compared for this combo. It shows just in the two cases where the
        // black-list box is ticked, not in those where that box is merely available.
        EXPECT_EQ(stato(f->cmbTipoOperazioneBlackList, false) & Vis, c.tbl) << "black-list kind";
        // A disabled box is clear.
        for (QCheckBox* k : {f->chkDocRiepilogativo, f->chkAutofattura, f->chkReverseCharge, f->chkTurismo})
            if (!k->isEnabled()) { EXPECT_FALSE(k->isChecked()) << k->objectName().toStdString(); }
    }
}

TEST_P(DettaglioSpesometro, TurismoEAutofatturaReverseCharge)
{
    auto f = apri();
    f->cmbArea->setCurrentIndex(2);
    f->cmbTipoSoggetto->setCurrentIndex(3);
    // "VAT not shown" and a rental kind are set first, so that ticking tourism has something to
    // clear: the box loses its tick and the rental returns to index 0.
    f->chkIVANonEsposta->setChecked(true);
    f->cmbNoleggio->setCurrentIndex(2);
    f->chkTurismo->setChecked(true);
    EXPECT_FALSE(f->chkIVANonEsposta->isEnabled());
    EXPECT_FALSE(f->chkIVANonEsposta->isChecked());
    EXPECT_EQ(f->cmbNoleggio->currentIndex(), 0);
    EXPECT_FALSE(f->chkBlackList->isEnabled());
    // Clearing tourism must release the three controls. The test asks only that they are enabled
    // again, not that the earlier tick and rental kind come back.
    f->chkTurismo->setChecked(false);
    EXPECT_TRUE(f->chkIVANonEsposta->isEnabled());
    EXPECT_TRUE(f->cmbNoleggio->isEnabled());
    EXPECT_TRUE(f->chkBlackList->isEnabled());
    // Self-invoice and reverse charge exclude each other (a supplier has both).
    f->cmbArea->setCurrentIndex(0);
    f->cmbControparte->setCurrentIndex(1);
    f->chkAutofattura->setChecked(true);
    f->chkReverseCharge->setChecked(true);
    EXPECT_FALSE(f->chkAutofattura->isChecked());
    // The third tick tests the opposite direction: reverse charge cleared self-invoice above, and
    // now self-invoice clears reverse charge.
    f->chkAutofattura->setChecked(true);
    EXPECT_FALSE(f->chkReverseCharge->isChecked());
    // The black-list kind keeps its entry while hidden.
    f->cmbArea->setCurrentIndex(2);
    f->chkBlackList->setChecked(true);
    f->cmbTipoOperazioneBlackList->setCurrentIndex(5);
    f->chkBlackList->setChecked(false);
    EXPECT_TRUE(f->cmbTipoOperazioneBlackList->isHidden());
    EXPECT_EQ(f->cmbTipoOperazioneBlackList->currentIndex(), 5);
    // Black List kind: the quadro keeps its text and "(non valido)" stays hidden.
    f->cmbControparte->setCurrentIndex(0);
    // A variation note for a customer outside the EU is not valid, so the warning is on show and
    // the change of kind below has something to hide.
    f->chkNotaVariazione->setChecked(true);
    EXPECT_FALSE(f->lblNonValido->isHidden());
    const QString prima = f->txtQuadro->text();
    f->cmbTipo->setCurrentIndex(1);
    // Called directly, so the two checks that follow do not depend on the change of cmbTipo having
    // refreshed the controls by itself.
    f->SetStatoControlli();
    EXPECT_TRUE(f->lblNonValido->isHidden());
    EXPECT_EQ(f->txtQuadro->text(), prima);
}

// The checks in order: each case fails one check after the earlier ones pass.
TEST_P(DettaglioSpesometro, ControlliInOrdine)
{
    // prepara receives an editor already filled by valida() and spoils it. focus is the objectName
    // of the field expected to take the focus, with the index in brackets for an array, as in
    // "txtImporto(1)".
    struct Caso {
        const char* nome;
        std::function<void(frmSpesometroDettagli&)> prepara;
        const char* messaggio;   // nullptr: accepted
        const char* focus;       // expected focused field, "" none moved
    };
    const char* obbl = "Campo obbligatorio.";
    const char* turismo = "Le operazioni legate al turismo da comunicare devono avere importo maggiore o uguale a 1000 Euro.";
    const char* c22 = "L'imposta non può essere maggiore del 22% dell'importo.";
    // Area and subject type come before the tick because tourism is enabled only for a private
    // subject outside the EU, and the state rules clear the box when it is disabled.
    const auto turista = [](frmSpesometroDettagli& f) {
        f.cmbArea->setCurrentIndex(2);
        f.cmbTipoSoggetto->setCurrentIndex(3);
        f.chkTurismo->setChecked(true);
    };
    // The amounts sit on the limits. Tourism counts amount plus VAT: 900,00 + 99,99 = 999,99 is
    // refused, 900,00 + 100,00 passes. The VAT limit is rounded to the cent: 22% of 10,05 is
    // 2,211, so 2,21 passes and 2,22 does not; 22% of 0,25 is 0,055, which rounds up to 0,06.
    // Negative amounts are compared by size, so -22,01 on -100,00 is too much. An amount of zero
    // is not held to the limit, so 5,00 of VAT passes.
    const std::vector<Caso> casi = {
        {"1 no code", [](auto& f) { f.txtCliFor->setText(""); }, obbl, "txtCliFor"},
        {"2 no document date", [](auto& f) { f.txtDataDoc->SetText("__/__/____"); }, obbl, "txtDataDoc"},
        {"3 no registration date", [](auto& f) { f.txtDataReg->SetText("__/__/____"); }, obbl, "txtDataReg"},
        {"4 tourism 900 + 99.99",
         [&](auto& f) { turista(f); f.txtImporto[0]->SetText("900,00"); f.txtImporto[1]->SetText("99,99"); }, turismo, ""},
        {"4 tourism 900 + 100 passes",
         [&](auto& f) { turista(f); f.txtImporto[0]->SetText("900,00"); f.txtImporto[1]->SetText("100,00"); }, nullptr,
         ""},
        {"5 rental and self-invoice",
         [](auto& f) { f.cmbNoleggio->setCurrentIndex(1); f.chkAutofattura->setChecked(true); },
         "Non è ammessa la contestuale indicazione di noleggio ed autofattura.", "chkAutofattura"},
        {"6 summary and self-invoice",
         [](auto& f) { f.chkDocRiepilogativo->setChecked(true); f.chkAutofattura->setChecked(true); },
         "Non è ammessa la contestuale indicazione di documento riepilogativo ed autofattura.", "chkAutofattura"},
        {"7 both zero, VAT not shown",
         [](auto& f) { f.txtImporto[0]->SetText("0,00"); f.txtImporto[1]->SetText("0,00"); f.chkIVANonEsposta->setChecked(true); },
         "Almeno uno dei due valori importo ed imposta deve essere diverso da zero.", "txtImporto(0)"},
        {"8 10.05 with 2.21 passes", [](auto& f) { f.txtImporto[0]->SetText("10,05"); f.txtImporto[1]->SetText("2,21"); },
         nullptr, ""},
        {"8 10.05 with 2.22", [](auto& f) { f.txtImporto[0]->SetText("10,05"); f.txtImporto[1]->SetText("2,22"); }, c22,
         "txtImporto(1)"},
        {"8 -100 with -22.00 passes",
         [](auto& f) { f.txtImporto[0]->SetText("-100,00"); f.txtImporto[1]->SetText("-22,00"); }, nullptr, ""},
        {"8 -100 with -22.01", [](auto& f) { f.txtImporto[0]->SetText("-100,00"); f.txtImporto[1]->SetText("-22,01"); },
         c22, "txtImporto(1)"},
        {"8 half cent 0.25 with 0.06 passes",
         [](auto& f) { f.txtImporto[0]->SetText("0,25"); f.txtImporto[1]->SetText("0,06"); }, nullptr, ""},
        {"8 0 with 5.00 passes", [](auto& f) { f.txtImporto[0]->SetText("0,00"); f.txtImporto[1]->SetText("5,00"); },
         nullptr, ""},
        {"9 self-invoice and reverse charge",
         [](auto& f) {
             // Reverse charge is enabled for a supplier only, so the counterpart changes first,
             // and the code changes with it because F00001 belongs to the supplier archive.
             f.cmbControparte->setCurrentIndex(1);
             f.txtCliFor->setText("F00001");
             f.chkReverseCharge->setChecked(true);
             // Both ticked as a preset row may hold them.
             const QSignalBlocker b(f.chkAutofattura);
             // With its signals blocked the box does not run the rule that would clear reverse
             // charge, so both stay ticked and Ok has to catch the pair itself.
             f.chkAutofattura->setChecked(true);
         },
         "Non è ammessa la contestuale indicazione di autofattura e reverse charge.", "chkAutofattura"},
        {"10 VAT not shown with VAT", [](auto& f) { f.chkIVANonEsposta->setChecked(true); },
         "Nel caso di IVA non esposta l'imposta deve essere zero.", "txtImporto(1)"},
        {"11 code of the other archive", [](auto& f) { f.txtCliFor->setText("F00001"); }, "Cliente/Fornitore inesistente.",
         "txtCliFor"},
        {"12 black list without kind",
         [](auto& f) { f.cmbArea->setCurrentIndex(2); f.cmbTipoSoggetto->setCurrentIndex(2); f.chkBlackList->setChecked(true); },
         "Indicare il tipo di operazione con paese a fiscalità privilegiata (black list).", "cmbTipoOperazioneBlackList"},
        {"13 FN variation note",
         [](auto& f) { f.cmbArea->setCurrentIndex(2); f.cmbTipoSoggetto->setCurrentIndex(2); f.chkNotaVariazione->setChecked(true); },
         "Configurazione riga non valida, verificare la configurazione della riga.", ""},
        {"14 black list in the ordinary kind",
         [](auto& f) {
             // These settings give a valid BL quadro and the operation kind is chosen, so checks
             // 12 and 13 pass. What is left to refuse is the communication kind, still at index 0;
             // the next case differs only in setting it to 1.
             f.cmbArea->setCurrentIndex(2);
             f.cmbTipoSoggetto->setCurrentIndex(2);
             f.chkBlackList->setChecked(true);
             f.cmbTipoOperazioneBlackList->setCurrentIndex(1);
         },
         "Configurazione riga non valida, le operazioni relative ai paesi Black List devono essere indicate in una "
         "comunicazione separata.",
         ""},
        {"14 black list in the black-list kind passes",
         [](auto& f) {
             f.cmbTipo->setCurrentIndex(1);
             f.cmbArea->setCurrentIndex(2);
             f.cmbTipoSoggetto->setCurrentIndex(2);
             f.chkBlackList->setChecked(true);
             f.cmbTipoOperazioneBlackList->setCurrentIndex(1);
         },
         nullptr, ""},
        {"documents later than the registration, no number", [](auto& f) {
             // The document date falls after the registration date of 12/03/2013, and series and
             // number are empty. Ok accepts this, so neither the order of the dates nor the number
             // is among the checks.
             f.txtDataDoc->SetText("31/12/2013");
             f.txtSerieDoc->setText("");
             f.txtNumeroDoc->setText("");
         }, nullptr, ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A new editor for each case, because ticks, hidden boxes and the focus left by one would
        // change the result of the next.
        auto f = apri();
        valida(*f);
        c.prepara(*f);
        // A field no check moves the focus from.
        f->cmbTipo->setFocus();
        QApplication::processEvents();
        // Whatever was reported while the fields were being filled is dropped, so the count below
        // concerns Ok alone.
        ui.messages.clear();
        f->Ok();
        if (!c.messaggio) {
            EXPECT_TRUE(ui.messages.empty()) << (ui.messages.empty() ? "" : ui.messages[0].prompt.toStdString());
            // premutoOk is -1 once Ok has accepted the row and 0 otherwise. A refusal must also
            // leave the window open, so that the entry can be corrected.
            EXPECT_EQ(f->premutoOk, -1);
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(ui.messages[0].title, "Dettaglio spesometro");
        EXPECT_EQ(f->premutoOk, 0);
        EXPECT_TRUE(f->isVisible());
        QApplication::processEvents();
        if (*c.focus) {
            ASSERT_NE(QApplication::focusWidget(), nullptr);
            // The focus may rest on an inner widget of a compound input, so the search climbs
            // through the parents until the name matches. Reaching the top without a match leaves
            // w null, and the message then names the widget that did have the focus.
            const QWidget* w = QApplication::focusWidget();
            while (w && w->objectName() != QLatin1String(c.focus)) w = w->parentWidget();
            EXPECT_NE(w, nullptr) << "focus on " << QApplication::focusWidget()->objectName().toStdString() << " "
                                  << QApplication::focusWidget()->metaObject()->className();
        } else {
            // The focus was put on cmbTipo before Ok, so finding it there proves that the check
            // moved nothing.
            EXPECT_EQ(QApplication::focusWidget(), f->cmbTipo);
        }
    }
}

TEST_P(DettaglioSpesometro, OkConsegnaIValori)
{
    auto f = apri();
    // The row number shown in the editor is what comes back as ID, 57 here.
    f->txtRigo->setText("57");
    f->cmbControparte->setCurrentIndex(1);
    f->cmbArea->setCurrentIndex(1);
    f->cmbTipoSoggetto->setCurrentIndex(1);
    f->txtCliFor->setText("F00001");
    f->txtRagSociale->setText("Fornitore Italia");
    f->txtImporto[0]->SetText("1.234,56");
    // 22% of 1.234,56 is 271,6032, rounded to 271,60, so this VAT is the highest that passes.
    f->txtImporto[1]->SetText("271,60");
    f->txtDataDoc->SetText("01/04/2013");
    f->txtDataReg->SetText("05/04/2013");
    f->txtSerieDoc->setText("B");
    f->txtNumeroDoc->setText("77");
    // Reverse charge is accepted together with VAT and with a rental kind: the zero-VAT rule
    // concerns "VAT not shown", and the rental rule concerns self-invoice.
    f->chkReverseCharge->setChecked(true);
    f->cmbNoleggio->setCurrentIndex(3);
    f->Ok();
    ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].prompt.toStdString();
    EXPECT_EQ(f->premutoOk, -1);
    EXPECT_EQ(f->ID, 57);
    EXPECT_EQ(f->IndicatoreCliFor, "F");
    EXPECT_EQ(f->CodiceCliFor, "F00001");
    EXPECT_EQ(f->AreaNazione, 1);
    EXPECT_EQ(f->IndSoggettoSpesometro, 1);
    // The text typed in Italian form, with a dot for thousands and a comma for decimals, must come
    // back as an exact Currency. The dates, on the other hand, come back as text.
    EXPECT_EQ(f->Imponibile, Currency::fromDecimalText("1234.56"));
    EXPECT_EQ(f->imposta, Currency::fromDecimalText("271.60"));
    EXPECT_EQ(f->dataDocumento, "01/04/2013");
    EXPECT_EQ(f->dataRegistrazione, "05/04/2013");
    EXPECT_EQ(f->SerieDocumento, "B");
    EXPECT_EQ(f->numeroDocumento, "77");
    // A ticked box is handed back as -1 and a clear one as 0, not as 1 and 0.
    EXPECT_EQ(f->FlagReverseCharge, -1);
    EXPECT_EQ(f->FlagAutofattura, 0);
    EXPECT_EQ(f->IndTipoNoleggio, 3);
    // A new operation comes back with ID 0; Esci hands nothing back.
    auto g = apri();
    valida(*g);
    g->Ok();
    EXPECT_EQ(g->ID, 0);
    auto h = apri();
    valida(*h);
    // The form holds a complete, valid row, yet CodiceCliFor stays empty: leaving through Esci
    // does not copy the code from the field to the result.
    h->Esci();
    EXPECT_EQ(h->premutoOk, 0);
    EXPECT_TRUE(h->CodiceCliFor.isEmpty());
}

RAVO_BOTH_KINDS(DettaglioSpesometro);

} // namespace
