// The posting-causal window: stored codes and list positions both ways, the
// field rules, the checks, the admitted-accounts grid, the transactional save
// with the ownership question, the closing question and the F3 routine.
#include "ModaleTest.h"
#include "accounts/frmCausaleContabile.h"
#include "controls/FlexGrid.h"
#include "controls/FormRegistry.h"
#include "controls/OptionGroup.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "core/clsRiferimentiStandard.h"
#include "fields/tests/RispostaLista.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <functional>
#include <map>

namespace ravo::test {
namespace {

using client::frmCausaleContabile;

// Fixture for the causal window. It starts a test from an empty causal table and a six-row chart
// of accounts, keeps the window under test in w, and offers helpers that drive it through focus,
// keys and list picks, so that the window's own handlers do the work. Results are checked twice:
// on the controls, and in the database through colonna.
class CausaleContabileTest : public FinestraTest<frmCausaleContabile> {
public:
    void SetUp() override {
        FinestraTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that call, so control
        // comes back here. Without this test the deletes below would still run after a set-up that
        // did not complete.
        if (IsSkipped() || HasFatalFailure()) return;
        esegui(QStringLiteral("DELETE FROM [Causali Contabili]"));
        esegui(QStringLiteral("DELETE FROM [Piano Dei Conti]"));
        // Three levels share one table: a row with an empty Conto is a group, one with an empty
        // Sottoconto an account. Joined, the keys give the codes the tests type: 06 is CREDITI,
        // 0601 is CLIENTI, 0601001 is CLIENTI ITALIA. Tests also rely on what is absent here, such
        // as 9999, 7777 and 0601999; adding those rows would break them.
        for (const auto& [g, c, s, d] : {std::tuple{"06", "", "", "CREDITI"}, std::tuple{"06", "01", "", "CLIENTI"},
                                         std::tuple{"06", "01", "001", "CLIENTI ITALIA"},
                                         std::tuple{"20", "", "", "RICAVI"}, std::tuple{"20", "01", "", "VENDITE"},
                                         std::tuple{"20", "01", "001", "MERCI C/VENDITE"}})
            esegui(QStringLiteral("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) "
                                  "VALUES (?, ?, ?, ?)"),
                   {Variant(QString::fromUtf8(g)), Variant(QString::fromUtf8(c)), Variant(QString::fromUtf8(s)),
                    Variant(QString::fromUtf8(d))});
    }
    // A stored causal: its code, a description and the given columns.
    void causale(const QString& codice, const std::map<QString, Variant>& colonne = {}) {
        // Column names, placeholders and values grow in step, so the nth question mark matches the
        // nth value. With Conto1 given, the names end in [Conto1], there are three marks, and the
        // values are the code, PROVA and the account. Names go into the SQL text itself, so pass
        // only literal column names. Columns not given are left to the database, which is why some
        // tests later read a null.
        QString nomi = QStringLiteral("[CodiceCausale], [DescrizioneCausale]"), segnaposto = QStringLiteral("?, ?");
        std::vector<Variant> valori{Variant(codice), Variant(QStringLiteral("PROVA"))};
        for (const auto& [nome, valore] : colonne) {
            nomi += QStringLiteral(", [%1]").arg(nome);
            segnaposto += QStringLiteral(", ?");
            valori.push_back(valore);
        }
        esegui(QStringLiteral("INSERT INTO [Causali Contabili] (%1) VALUES (%2)").arg(nomi, segnaposto), valori);
    }
    // Opened on a code as the list's "change" does.
    void apriSu(const QString& codice) {
        // The new window is built before the old one held by w is destroyed; a test that must not
        // have both alive calls w.reset() first. The code and FocusDescrizione are set before the
        // window is shown, since it is on showing that the code is loaded.
        w = std::make_unique<frmCausaleContabile>();
        w->txtCodiceCausale->setText(codice);
        w->FocusDescrizione = true;
        mostra();
    }
    // Tells a null from an empty string: a null comes back as the text <null>, an empty column as
    // an empty QString. Tests use this to prove that a column was never written, as opposed to
    // written empty.
    QString colonna(const QString& col, const QString& codice) {
        const Variant v = cn->Scalar(QStringLiteral("SELECT [%1] FROM [Causali Contabili] WHERE [CodiceCausale] = ?").arg(col),
                                     {Variant(codice)});
        return v.isNull() ? QStringLiteral("<null>") : vb::AsText(v);
    }
    // The user picks a list entry.
    void scegli(QComboBox* c, int posizione) {
        // The window is made active first, because picks can move the focus and focus only lands
        // in an active window.
        attiva();
        c->setCurrentIndex(posizione);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex. Without
        // this line, handlers attached to that signal would not run and the list would move with
        // none of their rules applied.
        Q_EMIT c->activated(posizione);
    }
    void conferma() {
        strumento(QStringLiteral("mnuOk"));
        // Events posted by the confirmation are delivered here, so that the caller checks the
        // window and the messages after they have settled.
        QApplication::processEvents();
    }
    // Leaving by Tab is what sets off the rules tied to losing the focus, such as padding a
    // register number or describing a sub-account. Setting the text alone does not reach them.
    void esci(QLineEdit* campo) {
        campo->setFocus();
        QTest::keyClick(campo, Qt::Key_Tab);
    }
    // Types a code into a cell of the admitted accounts and presses Enter.
    void cella(int riga, const QString& testo) {
        attiva();
        // The accounts grid is on the page with index 3. A widget on a hidden page cannot take the
        // focus, so the page has to be shown before the grid is focused.
        w->tabSchede->setCurrentIndex(3);
        FlexGrid* g = w->vsGriglia;
        g->setFocus();
        // riga counts as TextMatrix and EditCell do, with row 0 for the headings, while
        // setCurrentCell counts data rows from zero. Row 1 is therefore passed as 0 here and as 1
        // on the next line; the column number is the same in both.
        g->setCurrentCell(riga - 1, 1);
        g->EditCell(riga, 1);
        // The cell editor is reached through the focus, so this also proves that EditCell opened
        // one. The assertion below leaves only this helper when it fails; the calling test goes
        // on.
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(e, nullptr);
        // Old text is selected and deleted first, so that testo replaces it. With an empty testo
        // nothing is typed afterwards, and Enter commits a cleared cell.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, testo);
        QTest::keyClick(e, Qt::Key_Return);
        QApplication::processEvents();
    }
    std::vector<bool> tipiAbilitati() {
        std::vector<bool> v;
        for (QRadioButton* b : w->optTipoCausale->Buttons()) v.push_back(b->isEnabled());
        return v;
    }
};

// Stored codes to list positions and document kinds, and back as the save writes
// them; the save also clears the three transfer and usage flags.
TEST_P(CausaleContabileTest, CodiciCaricatiESalvati) {
    // One round trip per entry: the columns stored beforehand, what the window must show after
    // loading them, and what one column must hold after saving. Most entries name a list to look
    // at; the last ones are about the document kind only.
    struct Caso {
        const char* nome;
        std::map<QString, Variant> colonne;
        QComboBox* frmCausaleContabile::*lista;  // nullptr: the document kind
        int posizione;                              // list position, or -2 for the kind
        const char* tipo;                           // the kind shown ("" none)
        const char* colonnaSalvata;
        const char* salvato;
    };
    using F = frmCausaleContabile;
    // Codes and list positions do not run in parallel. Register code 8 is at position 7, while
    // code 7 has no entry, so it shows position 0 and is saved as 0. In the same way asset codes
    // 11 and 12 are at positions 7 and 8, and code 7 falls back to 0. An absent or empty kind
    // takes the default of its register: 4 for registers 6 and 8, 0 for register 2.
    const Caso casi[] = {
        {"registro 8", {{"TipoRegistroIva", Variant("8")}}, &F::cmbTipoRegistroIVA, 7, "4", "TipoRegistroIva", "8"},
        {"registro 6", {{"TipoRegistroIva", Variant("6")}}, &F::cmbTipoRegistroIVA, 6, "4", "TipoRegistroIva", "6"},
        {"registro 7", {{"TipoRegistroIva", Variant("7")}}, &F::cmbTipoRegistroIVA, 0, "", "TipoRegistroIva", "0"},
        {"registro 9", {{"TipoRegistroIva", Variant("9")}}, &F::cmbTipoRegistroIVA, 0, "", "TipoRegistroIva", "0"},
        {"cespiti 11", {{"OperativitaCespiti", Variant("11")}}, &F::cmbOperativitàCespiti, 7, "", "OperativitaCespiti", "11"},
        {"cespiti 12", {{"OperativitaCespiti", Variant("12")}}, &F::cmbOperativitàCespiti, 8, "", "OperativitaCespiti", "12"},
        {"cespiti 7", {{"OperativitaCespiti", Variant("7")}}, &F::cmbOperativitàCespiti, 0, "", "OperativitaCespiti", "0"},
        {"intra", {{"OperativitaIntra", Variant("3")}}, &F::cmbOperativitàIntra, 3, "", "OperativitaIntra", "3"},
        {"ritenute", {{"OperativitaRitenute", Variant("4")}}, &F::cmbOperativitàRitenute, 4, "", "OperativitaRitenute", "4"},
        {"quadratura", {{"IndQuadratura", Variant("1")}}, &F::cmbQuadratura, 1, "", "IndQuadratura", "1"},
        {"semplificata",
         {{"TipoRegistroIVACRSemp", Variant("2")}, {"RegistroIVACRSemp", Variant("04")}},
         &F::cmbTipoRegistroIVACRSemp, 2, "", "TipoRegistroIVACRSemp", "2"},
        {"autofatture", {{"OperativitaIntAut", Variant(qint32(5))}}, &F::cmbOperativitàIntAut, 5, "", "OperativitaIntAut", "5"},
        {"partite", {{"OperativitaPartite", Variant("3")}}, &F::cmbOperativitàPartite, 3, "", "OperativitaPartite", "3"},
        {"tipo vuoto, acquisti",
         {{"TipoRegistroIva", Variant("2")}, {"TipoCausale", Variant("")}}, nullptr, -2, "0", "TipoCausale", "0"},
        {"tipo cassa", {{"TipoRegistroIva", Variant("6")}, {"TipoCausale", Variant(":")}}, nullptr, -2, ":", "TipoCausale", ":"},
        {"tipo sconosciuto, nessun registro",
         {{"TipoRegistroIva", Variant("0")}, {"TipoCausale", Variant("X")}}, nullptr, -2, "", "TipoCausale", ""},
        {"rivendita", {{"TipoRegistroIva", Variant("2")}, {"TipoCausale", Variant("6")}}, nullptr, -2, "6", "TipoCausale", "6"},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        esegui(QStringLiteral("DELETE FROM [Causali Contabili]"));
        auto colonne = k.colonne;
        // The three flags are stored as 1 so that the 0 read back after the save can only come
        // from the save. Left out, a column that defaults to 0 would pass without proving
        // anything.
        colonne[QStringLiteral("FlagNonUtilizzata")] = Variant("1");
        colonne[QStringLiteral("TrasferitaQuirn")] = Variant("1");
        colonne[QStringLiteral("TrasferitaSabeln")] = Variant("1");
        causale(QStringLiteral("K1"), colonne);
        apriSu(QStringLiteral("K1"));
        ASSERT_EQ(w->property("Tag").toString(), QStringLiteral("DATI"));
        if (k.lista) {
            EXPECT_EQ((w.get()->*k.lista)->currentIndex(), k.posizione);
        }
        EXPECT_EQ(w->optTipoCausale->Value(), QString::fromUtf8(k.tipo));
        // This holds even where the window shows something other than what is stored, as with
        // register 7 shown as 0 or an empty kind shown as 0. Corrections made by the load are not
        // the user's changes, so they must not lead to a closing question, yet the confirmation
        // below still writes them.
        EXPECT_FALSE(w->DatiModificati) << "a freshly loaded causal is unchanged";
        conferma();
        EXPECT_TRUE(w->premutoOk);
        EXPECT_EQ(w->CausaleAttiva, QStringLiteral("K1"));
        EXPECT_EQ(colonna(QString::fromUtf8(k.colonnaSalvata), QStringLiteral("K1")), QString::fromUtf8(k.salvato));
        for (const char* flag : {"FlagNonUtilizzata", "TrasferitaQuirn", "TrasferitaSabeln"})
            EXPECT_EQ(colonna(QString::fromUtf8(flag), QStringLiteral("K1")), QStringLiteral("0")) << flag;
        w.reset();
    }

    // The user's choices of the depreciation and closing entries.
    causale(QStringLiteral("K2"));
    apriSu(QStringLiteral("K2"));
    // The same mapping from the user's side: position 7 means 11 in the asset list but 8 in the
    // register list. Picking that register also selects kind 4, with no click on a button, and the
    // save must store it.
    scegli(w->cmbOperativitàCespiti, 7);
    scegli(w->cmbTipoRegistroIVA, 7);
    conferma();
    EXPECT_EQ(colonna(QStringLiteral("OperativitaCespiti"), QStringLiteral("K2")), QStringLiteral("11"));
    EXPECT_EQ(colonna(QStringLiteral("TipoRegistroIva"), QStringLiteral("K2")), QStringLiteral("8"));
    EXPECT_EQ(colonna(QStringLiteral("TipoCausale"), QStringLiteral("K2")), QStringLiteral("4"));
}

// Every field of a stored causal comes back, and the save writes it back unchanged.
TEST_P(CausaleContabileTest, CampiCaricatiESalvati) {
    // The values are picked to reach particular rules: Conto2 is a bare group, Conto3 is not in
    // the chart, SottocontoDare3 is the asterisk, which has no description, and OperativitaPartite
    // 1 decides which of the two item boxes is open.
    causale(QStringLiteral("AB"),
            {{"Conto1", Variant("0601")}, {"Conto2", Variant("20")}, {"Conto3", Variant("9999")},
             {"TipoRegistroIva", Variant("1")}, {"TipoCausale", Variant("1")}, {"SottocontoDare1", Variant("0601001")},
             {"SottocontoAvere1", Variant("2001001")}, {"SottocontoAvere2", Variant("2001001")},
             {"SottocontoDare3", Variant("*")}, {"Spostamento", Variant("1")}, {"FlagDatiDocumento", Variant("1")},
             {"OperativitaPartite", Variant("1")}, {"PosContrClifor", Variant(qint32(2))},
             {"SerieProposta", Variant("F%A")}, {"RegistroIVAProposto", Variant("03")}, {"FlagInsoluto", Variant("1")},
             {"RegistroIVAPropostoCorr", Variant("04")}, {"No su allegati IVA", Variant(true)},
             {"SottocontoIVARSM", Variant("0601001")}, {"IndLibero5", Variant("Z")},
             {"LiberoDescrittivo2", Variant("NOTE")}});
    apriSu(QStringLiteral("AB"));
    EXPECT_EQ(w->txtDescrizioneCausale->text(), QStringLiteral("PROVA"));
    FlexGrid* g = w->vsGriglia;
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("0601"));
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("CREDITI"));
    EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral("CLIENTI"));
    EXPECT_EQ(g->TextMatrix(2, 2), QStringLiteral("RICAVI")) << "a two-character code: the group in both";
    EXPECT_EQ(g->TextMatrix(2, 3), QStringLiteral("RICAVI"));
    // An account that is not in the chart is shown without a description but is not dropped; the
    // save below must still write 9999.
    EXPECT_EQ(g->TextMatrix(3, 2), QString());
    EXPECT_EQ(g->TextMatrix(0, 1), QStringLiteral("Conto"));
    EXPECT_EQ(g->TextMatrix(0, 3), QStringLiteral("Descrizione conto"));
    EXPECT_TRUE(g->ColHidden(0));
    EXPECT_EQ(w->txtDesSottoconti[0]->text(), QStringLiteral("CLIENTI ITALIA - MERCI C/VENDITE"));
    EXPECT_EQ(w->txtDesSottoconti[1]->text(), QStringLiteral("MERCI C/VENDITE")) << "only the credit: no dash";
    EXPECT_EQ(w->txtDesSottoconti[2]->text(), QString());
    EXPECT_TRUE(w->optNotaAccredito->isChecked());
    EXPECT_TRUE(w->chkSpostamento->isChecked());
    EXPECT_TRUE(w->chkSpostamento->isEnabled()) << "item rule: opens an item";
    EXPECT_TRUE(w->chkDatiDocumento->isChecked());
    // The box is ticked but closed, because the item operativity is 1. Closing a control must not
    // lose its value: FlagDatiDocumento is expected as 1 after the save.
    EXPECT_FALSE(w->chkDatiDocumento->isEnabled());
    EXPECT_EQ(w->txtPosContropartita->text(), QStringLiteral("2"));
    EXPECT_TRUE(w->chkNoSuElenchi->isChecked());
    EXPECT_EQ(w->txtSottocontoIVARSM->text(), QStringLiteral("0601001"));
    EXPECT_TRUE(w->txtSottocontoIVARSM->isEnabled());
    EXPECT_FALSE(w->txtRegistroIvaCorr->isEnabled()) << "no resale kind";
    EXPECT_FALSE(w->DatiModificati);
    conferma();
    ASSERT_TRUE(w->premutoOk);
    // Given columns must come back as they were. Those left out in the insert show how the save
    // fills an untouched field: Conto4 becomes an empty string, while the list-backed
    // OperativitaContabile and OperativitaIntAut become 0, the code of their first position.
    const std::pair<const char*, const char*> attesi[] = {
        {"Conto1", "0601"},        {"Conto2", "20"},          {"Conto3", "9999"},         {"Conto4", ""},
        {"TipoRegistroIva", "1"},  {"TipoCausale", "1"},      {"SottocontoDare1", "0601001"},
        {"SottocontoAvere2", "2001001"}, {"SottocontoDare3", "*"}, {"Spostamento", "1"},
        {"FlagDatiDocumento", "1"}, {"OperativitaPartite", "1"}, {"PosContrClifor", "2"}, {"SerieProposta", "F%A"},
        {"RegistroIVAProposto", "03"}, {"FlagInsoluto", "1"}, {"RegistroIVAPropostoCorr", "04"},
        {"SottocontoIVARSM", "0601001"}, {"IndLibero5", "Z"}, {"LiberoDescrittivo2", "NOTE"},
        {"OperativitaContabile", "0"}, {"OperativitaIntAut", "0"},
    };
    for (const auto& [col, valore] : attesi)
        EXPECT_EQ(colonna(QString::fromUtf8(col), QStringLiteral("AB")), QString::fromUtf8(valore)) << col;
    EXPECT_TRUE(vb::CBool(cn->Scalar(QStringLiteral("SELECT [No su allegati IVA] FROM [Causali Contabili]"))));
    // The save stamps the row with a client name, NODO1 in these tests. Other tests overwrite this
    // column with ALTRO after loading, which is what brings up the ownership question.
    EXPECT_EQ(colonna(QStringLiteral("clientName"), QStringLiteral("AB")), QStringLiteral("NODO1"));
}

// Rule 1: the usable document kinds and the default of each VAT register type.
TEST_P(CausaleContabileTest, TipiDiCausalePerRegistro) {
    // Rows: the buttons in the order of their codes "0".."9", ":", ";"; columns: list positions 0..7.
    const char* const matrice[] = {
        "-DDD-D--",  // optFattura
        "-UUU-U--",  // optNotaAccredito
        "--UUD---",  // optCorrispCosto
        "--UUU---",  // optStornoCorrCosto
        "-UU---DD",  // optIncPagFatturaSosp
        "--U-----",  // optFatturaAcqRiv
        "--U-----",  // optNotaAccRivendita
        "-UUU----",  // optFatturaIvaEsigDiff
        "-UUU----",  // optNotaAccIvaEsigDiff
        "-UU---UU",  // optIncPagNAI
        "-UU---UU",  // optIncPagFatturaIVACassa
        "-UU---UU",  // optIncPagNAIVACassa
    };
    // NW is not in the table, so the window opens on it as a new causal instead of loading one.
    apriSu(QStringLiteral("NW"));
    EXPECT_EQ(w->optTipoCausale->Selected(), nullptr) << "a new causal has no register: no kind";
    for (int p = 0; p < 8; ++p) {
        SCOPED_TRACE(p);
        // A kind that is still usable survives a change of register, so the previous round's kind
        // is cleared to let the default show. Without this, the checked button would depend on the
        // order in which the positions are visited.
        w->optTipoCausale->Clear();
        // Reset in each round so that the next expectation proves that this pick, and not an
        // earlier one, marked the data as changed.
        w->DatiModificati = false;
        scegli(w->cmbTipoRegistroIVA, p);
        EXPECT_TRUE(w->DatiModificati);
        const auto& bottoni = w->optTipoCausale->Buttons();
        for (size_t i = 0; i < bottoni.size(); ++i) {
            // A dash stands for a closed button, U for an open one and D for the open one that
            // becomes checked. Position 4, for example, reads D for optCorrispCosto, U for
            // optStornoCorrCosto and dashes elsewhere: two buttons open, the first of them
            // checked. Column 0 has only dashes, so no button is open or checked.
            const char m = matrice[i][p];
            EXPECT_EQ(bottoni[i]->isEnabled(), m != '-') << bottoni[i]->objectName().toStdString();
            EXPECT_EQ(bottoni[i]->isChecked(), m == 'D') << bottoni[i]->objectName().toStdString();
        }
    }
    // A usable kind stays; one that is not gives way to the default.
    struct Caso {
        QRadioButton* frmCausaleContabile::*prima;
        int posizione;
        QRadioButton* frmCausaleContabile::*dopo;
    };
    using F = frmCausaleContabile;
    const Caso casi[] = {
        {&F::optFattura, 4, &F::optCorrispCosto},
        {&F::optCorrispCosto, 1, &F::optFattura},
        {&F::optIncPagNAIVACassa, 1, &F::optIncPagNAIVACassa},
        {&F::optIncPagFatturaIVACassa, 6, &F::optIncPagFatturaIVACassa},
        {&F::optNotaAccredito, 6, &F::optIncPagFatturaSosp},
    };
    for (const Caso& k : casi) {
        // Position 2 is the start for each case because its column in the table has no dash:
        // whatever kind the case names can be clicked there. From optNotaAccredito, moving to
        // position 6 meets a dash, so that column's default, optIncPagFatturaSosp, takes over;
        // optIncPagNAIVACassa is open at position 1 and stays.
        scegli(w->cmbTipoRegistroIVA, 2);
        (w.get()->*k.prima)->click();
        scegli(w->cmbTipoRegistroIVA, k.posizione);
        EXPECT_TRUE((w.get()->*k.dopo)->isChecked()) << (w.get()->*k.dopo)->objectName().toStdString();
    }
    // "Nessuno": saved without a kind.
    scegli(w->cmbTipoRegistroIVA, 0);
    EXPECT_EQ(w->optTipoCausale->Selected(), nullptr);
    // The new causal has no description yet, and a save without one is refused, so it must be
    // typed before confirming.
    digita(w->txtDescrizioneCausale, QStringLiteral("NUOVA"));
    conferma();
    // With no button selected the column is written as an empty string, not as null, which colonna
    // would have shown as <null>.
    EXPECT_EQ(colonna(QStringLiteral("TipoCausale"), QStringLiteral("NW")), QString());
}

// Rule 1 steps 2 and 3, Rule 2 and Rule 3.
TEST_P(CausaleContabileTest, RegoleDeiCampi) {
    causale(QStringLiteral("K1"), {{"TipoRegistroIva", Variant("0")}, {"SottocontoIVARSM", Variant("0601001")}});
    apriSu(QStringLiteral("K1"));
    // The stored 0601001 is dropped by the load itself, since the field has no meaning without a
    // register. The expectation on DatiModificati below makes sure this does not pass for a user's
    // edit.
    EXPECT_EQ(w->txtSottocontoIVARSM->text(), QString()) << "no register: the single-stage sub-account is emptied";
    EXPECT_FALSE(w->txtSottocontoIVARSM->isEnabled());
    EXPECT_FALSE(w->DatiModificati);

    // The ventilation register follows the resale kinds; its number is kept.
    scegli(w->cmbTipoRegistroIVA, 2);
    w->optFatturaAcqRiv->click();
    EXPECT_TRUE(w->txtRegistroIvaCorr->isEnabled());
    EXPECT_TRUE(w->lblRegistroIvaCorr->isEnabled());
    // Register numbers: digits only, padded to two unless zero or empty.
    for (const auto& [digitato, atteso] : {std::pair{"5", "05"}, std::pair{"0", "0"}, std::pair{"00", "00"},
                                           std::pair{"", ""}, std::pair{"a7", "07"}}) {
        // Zero is kept as typed, so 0 and 00 stay different texts. In the last pair the letter
        // does not remain in the field, and the 7 left over is padded to 07. That 07 is the number
        // the save at the end of the test must store.
        digita(w->txtRegistroIvaCorr, QString::fromUtf8(digitato));
        esci(w->txtRegistroIvaCorr);
        EXPECT_EQ(w->txtRegistroIvaCorr->text(), QString::fromUtf8(atteso)) << digitato;
    }
    // Going back to an ordinary kind closes the ventilation register but leaves its 07 in place;
    // the final save confirms that a closed field is still written.
    w->optFattura->click();
    EXPECT_FALSE(w->txtRegistroIvaCorr->isEnabled());

    // Opening or closing entries: the VAT register is kept but closed.
    digita(w->txtRegistroIva, QStringLiteral("2"));
    esci(w->txtRegistroIva);
    // Only access to the two register fields changes here. The list stays at position 2 and the
    // kinds remain open, so a causal switched to this operativity and back loses nothing.
    scegli(w->cmbOperativitàContabile, 1);
    EXPECT_FALSE(w->cmbTipoRegistroIVA->isEnabled());
    EXPECT_FALSE(w->txtRegistroIva->isEnabled());
    EXPECT_EQ(w->cmbTipoRegistroIVA->currentIndex(), 2);
    EXPECT_TRUE(w->optFatturaAcqRiv->isEnabled()) << "the kinds still follow the kept register";
    scegli(w->cmbOperativitàContabile, 0);
    EXPECT_TRUE(w->cmbTipoRegistroIVA->isEnabled());

    // The item check boxes by the item operativity, ticks kept.
    w->tabSchede->setCurrentIndex(1);
    scegli(w->cmbOperativitàPartite, 1);
    EXPECT_TRUE(w->chkSpostamento->isEnabled());
    EXPECT_FALSE(w->chkDatiDocumento->isEnabled());
    // The tick is set while operativity 1 keeps the box open, because click does nothing on a
    // disabled button. It then has to outlast operativities 2 and 0, both of which close the box,
    // and be stored as 1.
    w->chkSpostamento->click();
    scegli(w->cmbOperativitàPartite, 2);
    EXPECT_FALSE(w->chkSpostamento->isEnabled());
    EXPECT_TRUE(w->chkDatiDocumento->isEnabled());
    scegli(w->cmbOperativitàPartite, 0);
    EXPECT_FALSE(w->chkSpostamento->isEnabled());
    EXPECT_FALSE(w->chkDatiDocumento->isEnabled());
    EXPECT_TRUE(w->chkSpostamento->isChecked());

    // Leaving the register type: "Nessuno" empties the single-stage sub-account.
    w->tabSchede->setCurrentIndex(2);
    scegli(w->cmbTipoRegistroIVA, 1);
    w->cmbTipoRegistroIVA->setFocus();
    // The sub-account rule is tied to leaving the list, not to picking from it, hence the focus
    // and the Tab after the pick. The same pair of steps is repeated below for position 0.
    QTest::keyClick(w->cmbTipoRegistroIVA, Qt::Key_Tab);
    EXPECT_TRUE(w->txtSottocontoIVARSM->isEnabled());
    w->txtSottocontoIVARSM->setText(QStringLiteral("0601001"));
    scegli(w->cmbTipoRegistroIVA, 0);
    w->cmbTipoRegistroIVA->setFocus();
    QTest::keyClick(w->cmbTipoRegistroIVA, Qt::Key_Tab);
    EXPECT_FALSE(w->txtSottocontoIVARSM->isEnabled());
    EXPECT_EQ(w->txtSottocontoIVARSM->text(), QString());

    conferma();
    // One save checks what the steps above left behind, including fields that are closed by now:
    // 07 from the last padded number, 02 from the typed 2, the kept tick, and the emptied
    // sub-account.
    EXPECT_EQ(colonna(QStringLiteral("RegistroIVAPropostoCorr"), QStringLiteral("K1")), QStringLiteral("07"));
    EXPECT_EQ(colonna(QStringLiteral("RegistroIVAProposto"), QStringLiteral("K1")), QStringLiteral("02"));
    EXPECT_EQ(colonna(QStringLiteral("Spostamento"), QStringLiteral("K1")), QStringLiteral("1"));
    EXPECT_EQ(colonna(QStringLiteral("SottocontoIVARSM"), QStringLiteral("K1")), QString());
}

// Key entry, the four checks with their tab and focus, Enter as the confirmation.
TEST_P(CausaleContabileTest, ChiaveEControlli) {
    // Opened without a code, the window is in key entry: Tag is empty, only the code can be filled
    // in, and there is nothing to confirm. Tag turns to DATI once a code has been loaded, which
    // the tests use to tell the two states apart.
    apri();
    EXPECT_TRUE(w->txtCodiceCausale->hasFocus());
    EXPECT_EQ(w->property("Tag").toString(), QString());
    EXPECT_FALSE(abilitato(QStringLiteral("mnuOk")));
    EXPECT_FALSE(w->cmbTipoRegistroIVA->isEnabled());
    EXPECT_FALSE(w->vsGriglia->isEnabled());
    // Enter with an empty key: check 1.
    QTest::keyClick(w->txtCodiceCausale, Qt::Key_Return);
    // Messages are not cleared in this test, so the expected count rises by one with each refused
    // confirmation, and the newest is at index count minus one.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Il codice causale e' un campo obbligatorio."));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Causale contabile"));
    attiva();
    EXPECT_TRUE(w->txtCodiceCausale->hasFocus());
    // Enter with a code: check 2 sends the focus to the description, which loads the code.
    digita(w->txtCodiceCausale, QStringLiteral("ab"));
    QTest::keyClick(w->txtCodiceCausale, Qt::Key_Return);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].prompt, QStringLiteral("La descrizione causale e' un campo obbligatorio."));
    attiva();
    // Moving the focus to the description is what loads the code, so the refusal of an empty
    // description also ends key entry. The typed ab is turned to AB and the code field is closed:
    // from here on the window belongs to that one causal.
    EXPECT_EQ(w->property("Tag").toString(), QStringLiteral("DATI"));
    EXPECT_EQ(w->txtCodiceCausale->text(), QStringLiteral("AB"));
    EXPECT_FALSE(w->txtCodiceCausale->isEnabled());
    EXPECT_TRUE(abilitato(QStringLiteral("mnuOk")));
    EXPECT_TRUE(w->vsGriglia->isEnabled());
    digita(w->txtDescrizioneCausale, QStringLiteral("NUOVA"));

    // Check 3: a simplified-accounting register without its number, even with no VAT register.
    w->tabSchede->setCurrentIndex(0);
    scegli(w->cmbTipoRegistroIVACRSemp, 2);
    conferma();
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_TRUE(ui.messages[2].prompt.startsWith(QStringLiteral("Per 'Tipo registro IVA rilevazione costi/ricavi non IVA'")));
    // The page was set to 0 before confirming, so index 5 shows that the refusal itself brought up
    // the page with the missing field. Without that, the focus could not reach a field on a hidden
    // page.
    EXPECT_EQ(w->tabSchede->currentIndex(), 5);
    attiva();
    EXPECT_TRUE(w->txtRegistroIVACRSemp->hasFocus());
    // Check 4: both register types.
    digita(w->txtRegistroIVACRSemp, QStringLiteral("3"));
    esci(w->txtRegistroIVACRSemp);
    // The simplified register now has its number, so check 3 passes. Choosing a VAT register as
    // well creates the conflict that check 4 refuses; putting the list back to 0 further down
    // removes it.
    scegli(w->cmbTipoRegistroIVA, 1);
    w->tabSchede->setCurrentIndex(0);
    conferma();
    ASSERT_EQ(ui.messages.size(), 4u);
    EXPECT_TRUE(ui.messages[3].prompt.startsWith(QStringLiteral("Causale non impostata correttamente")));
    EXPECT_EQ(w->tabSchede->currentIndex(), 5);
    EXPECT_TRUE(w->isVisible());
    // AB has never been stored, so a count of zero proves that none of the four refusals wrote a
    // row.
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Causali Contabili]")).toDouble(), 0.0);
    scegli(w->cmbTipoRegistroIVA, 0);
    // Enter confirms.
    w->txtDescrizioneCausale->setFocus();
    QTest::keyClick(w->txtDescrizioneCausale, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(w->premutoOk);
    EXPECT_EQ(w->CausaleAttiva, QStringLiteral("AB"));
    EXPECT_EQ(colonna(QStringLiteral("DescrizioneCausale"), QStringLiteral("AB")), QStringLiteral("NUOVA"));
    EXPECT_EQ(colonna(QStringLiteral("RegistroIVACRSemp"), QStringLiteral("AB")), QStringLiteral("03"));
    EXPECT_EQ(colonna(QStringLiteral("TipoRegistroIVACRSemp"), QStringLiteral("AB")), QStringLiteral("2"));
}

// The status-bar hints: on focus, on the click of "No su Spesometro", "Pronto" for an empty one.
TEST_P(CausaleContabileTest, Suggerimenti) {
    causale(QStringLiteral("K1"), {{"TipoRegistroIva", Variant("1")}});
    apriSu(QStringLiteral("K1"));
    // Reads the panel at the moment of the call, so the same lambda can be used after each move of
    // the focus.
    auto pannello = [this] { return w->stbStato->Panel(1)->Text(); };
    EXPECT_EQ(pannello(), QStringLiteral(" Digitare la descrizione della causale contabile"));
    w->tabSchede->setCurrentIndex(4);
    // The array counts from zero while the hint counts from one: index 2 is the field that the
    // message calls sub-account 3.
    w->txtAvere[2]->setFocus();
    EXPECT_EQ(pannello(), QStringLiteral("Indicare il sottoconto 3 da proporre in AVERE (con * verrà saltato il campo)"));
    w->tabSchede->setCurrentIndex(2);
    w->optIncPagNAI->setFocus();
    EXPECT_EQ(pannello(), QStringLiteral("Pronto"));
    w->tabSchede->setCurrentIndex(0);
    w->cmbOperativitàIntAut->setFocus();
    EXPECT_EQ(pannello(),
              QStringLiteral(" Imposta l'operatività della causale relativamente alla gestione delle autofatture/integrazioni."));
    // Focus alone must leave the previous control's hint standing, which is why the list beside it
    // is focused first: its text is known, so an unwanted change would show.
    w->chkNoSuElenchi->setFocus();
    EXPECT_EQ(pannello(),
              QStringLiteral(" Imposta l'operatività della causale relativamente alla gestione delle autofatture/integrazioni."))
        << "the box shows its hint only when clicked";
    w->chkNoSuElenchi->click();
    EXPECT_TRUE(pannello().startsWith(QStringLiteral(" Indica se le operazione registrate")));
}

// A load that fails is said, and leaves nothing to confirm: no half-loaded causal is saved.
TEST_P(CausaleContabileTest, CaricamentoFallito) {
    causale(QStringLiteral("K1"));
    apri();
    digita(w->txtCodiceCausale, QStringLiteral("K1"));
    // Renaming the table makes the read started by the Tab fail with a genuine engine error. It is
    // renamed back straight after the key, before any check, because colonna and the second
    // opening below need the table under its own name.
    esegui(QStringLiteral("ALTER TABLE [Causali Contabili] RENAME TO [Causali Spostate]"));
    QTest::keyClick(w->txtCodiceCausale, Qt::Key_Tab);
    esegui(QStringLiteral("ALTER TABLE [Causali Spostate] RENAME TO [Causali Contabili]"));
    // Told once, with the engine's text; back to the code, nothing loaded, nothing to confirm.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Errore durante la lettura del record.\r")))
        << ui.messages[0].prompt.toStdString();
    // The fixed sentence with its carriage return is 38 characters long, so a text of more than 40
    // must carry something after it: the engine's own explanation.
    EXPECT_GT(ui.messages[0].prompt.size(), 40);
    // These checks together describe key entry again: nothing to confirm, empty Tag, code field
    // open and still holding K1, so the user can try once more without retyping. An enabled
    // confirmation here would let blank fields overwrite the stored row.
    EXPECT_FALSE(abilitato(QStringLiteral("mnuOk")));
    EXPECT_EQ(w->property("Tag").toString(), QString());
    EXPECT_TRUE(w->txtCodiceCausale->isEnabled());
    EXPECT_EQ(w->txtCodiceCausale->text(), QStringLiteral("K1"));
    EXPECT_TRUE(w->txtDescrizioneCausale->text().isEmpty());
    // Closing asks nothing and writes nothing.
    ui.messages.clear();
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(w->premutoOk);
    EXPECT_EQ(colonna(QStringLiteral("DescrizioneCausale"), QStringLiteral("K1")), QStringLiteral("PROVA"));
    // Opened again, the code loads as stored.
    apri();
    digita(w->txtCodiceCausale, QStringLiteral("K1"));
    QTest::keyClick(w->txtCodiceCausale, Qt::Key_Tab);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(w->txtDescrizioneCausale->text(), QStringLiteral("PROVA"));
    EXPECT_TRUE(abilitato(QStringLiteral("mnuOk")));
}

// The description takes its 20 characters and no more, whether keyed or committed by
// a desktop's input method: what is keyed past them never enters the field, and what
// the field shows is what the save stores, never cut there.
TEST_P(CausaleContabileTest, DescrizioneLungaNonTagliataAlSalvataggio) {
    // Thirty letters, A to Z and then A to D. The first twenty, A to T, are all different, so a
    // dropped or swapped character would show in the comparison.
    QString digitato;
    for (int i = 0; i < 30; ++i) digitato += QChar(u'A' + i % 26);
    const std::function<void(QLineEdit*)> modi[] = {
        [&](QLineEdit* e) { QTest::keyClicks(e, digitato); },
        [&](QLineEdit* e) {
            // Text committed by an input method arrives as its own kind of event, not as key
            // presses, so a limit enforced only on keys would miss it. Characters are sent one at
            // a time, so the limit is met in the middle of the series, as in real typing.
            for (const QChar c : digitato) {
                QInputMethodEvent ie;
                ie.setCommitString(QString(c));
                QApplication::sendEvent(e, &ie);
            }
        },
    };
    int n = 0;
    for (const auto& modo : modi) {
        SCOPED_TRACE(n);
        // Each way of typing has its own row, K1 and then K2, so the second round cannot pass on
        // the text stored by the first.
        const QString codice = QStringLiteral("K%1").arg(++n);
        causale(codice);
        apriSu(codice);
        attiva();
        w->txtDescrizioneCausale->setFocus();
        w->txtDescrizioneCausale->selectAll();
        QTest::keyClick(w->txtDescrizioneCausale, Qt::Key_Delete);
        modo(w->txtDescrizioneCausale);
        EXPECT_EQ(w->txtDescrizioneCausale->text(), digitato.left(20));
        conferma();
        EXPECT_TRUE(w->premutoOk) << (ui.messages.empty() ? std::string() : ui.lastMessage().prompt.toStdString());
        // Field and column are compared with the same twenty characters. Checking only the column
        // would not notice a field that showed more than the save kept.
        EXPECT_EQ(colonna(QStringLiteral("DescrizioneCausale"), codice), digitato.left(20));
    }
}

// An opener's empty code, and a lookup closed without a choice: a beep, key entry.
TEST_P(CausaleContabileTest, CodiceVuotoELista) {
    causale(QStringLiteral("01"));
    apriSu(QString());
    // FocusDescrizione asks for an immediate load, but there is no code to load. The window must
    // answer with a beep and stay in key entry, not open an unnamed causal.
    EXPECT_GT(ui.beeps, 0);
    EXPECT_TRUE(w->txtCodiceCausale->hasFocus());
    EXPECT_EQ(w->property("Tag").toString(), QString());
    w->txtCodiceCausale->setText(QStringLiteral("0"));
    Lista vista;
    // The answer to the lookup is arranged before F4 is pressed, because the key call does not
    // return until the list has been closed.
    rispondiLista(&vista, Esc);
    const int beeps = ui.beeps;
    QTest::keyClick(w->txtCodiceCausale, Qt::Key_F4);
    QApplication::processEvents();
    attiva();
    EXPECT_EQ(vista.titolo, QStringLiteral("Ricerca causali contabili"));
    // Leaving the list without a choice also empties the partial code: the 0 typed before F4 is
    // gone. The beep is measured against the count taken just before, since the empty code had
    // already caused one.
    EXPECT_EQ(w->txtCodiceCausale->text(), QString());
    EXPECT_GT(ui.beeps, beeps);
    EXPECT_EQ(w->property("Tag").toString(), QString());
    // Closed before a causal was loaded: no question.
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(ui.messages.empty());
}

// The admitted accounts: four digits described, other codes refused with the
// editor kept open on the typed text, no edit outside the code column.
TEST_P(CausaleContabileTest, GrigliaContiAmmessi) {
    causale(QStringLiteral("K1"));
    apriSu(QStringLiteral("K1"));
    FlexGrid* g = w->vsGriglia;
    cella(1, QStringLiteral("0601"));
    EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("0601"));
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("CREDITI"));
    EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral("CLIENTI"));
    EXPECT_TRUE(w->DatiModificati) << "a grid edit is a change";
    cella(2, QStringLiteral("7777"));
    // Only the form of the code is checked, not its presence in the chart. Four digits such as
    // 7777 are kept and later saved, with both description cells left empty.
    EXPECT_EQ(g->TextMatrix(2, 1), QStringLiteral("7777")) << "unknown accounts are accepted";
    EXPECT_EQ(g->TextMatrix(2, 2), QString());

    const std::pair<const char*, const char*> errati[] = {
        {"123", "Valore errato"}, {"12345", "Valore errato"}, {"12a4", "Inserire un valore numerico valido."},
        {"-123", "Valore errato"},
    };
    // Row 3 serves for all the refused codes because a refusal never reaches the cell, so it is
    // empty again for the next one. The code -123 is a number and four characters long, yet it is
    // refused, as four digits are required; 12a4 gets the other message because it is not a
    // number.
    for (const auto& [codice, messaggio] : errati) {
        SCOPED_TRACE(codice);
        ui.messages.clear();
        cella(3, QString::fromUtf8(codice));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, QString::fromUtf8(messaggio));
        EXPECT_EQ(g->TextMatrix(3, 1), QString());
        QApplication::processEvents();
        auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(e, nullptr) << "the editor stays open";
        EXPECT_EQ(e->text(), QString::fromUtf8(codice));
        // The first Esc must end the edit and go no further. If it reached the window it would
        // close it, and the remaining codes could not be tried.
        QTest::keyClick(e, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_TRUE(w->isVisible()) << "Esc in the grid is the grid's";
    }
    // Clearing a code must also clear the descriptions that were filled in for 0601, or the row
    // would describe an account it no longer names. The save then stores Conto1 as an empty
    // string.
    cella(1, QString());
    EXPECT_EQ(g->TextMatrix(1, 2), QString());
    EXPECT_EQ(g->TextMatrix(1, 3), QString());
    // No edit in the description columns.
    const int beeps = ui.beeps;
    g->setFocus();
    g->EditCell(1, 2);
    // No line edit has the focus, so EditCell opened no editor on column 2; the beep that follows
    // shows the attempt was refused, not just ignored.
    EXPECT_EQ(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    EXPECT_GT(ui.beeps, beeps);
    conferma();
    EXPECT_EQ(colonna(QStringLiteral("Conto1"), QStringLiteral("K1")), QString());
    EXPECT_EQ(colonna(QStringLiteral("Conto2"), QStringLiteral("K1")), QStringLiteral("7777"));
}

// The proposed sub-accounts and the single-stage VAT sub-account.
TEST_P(CausaleContabileTest, Sottoconti) {
    clsRiferimentiStandard rif;
    rif.cn = cn;
    // The standard reference is set before the window is built, so that the window finds it when
    // it opens; the test later requires the single-stage sub-account field to be visible. Register
    // type 1 in the row below is what keeps that field open for typing.
    rif.SetRiferimentoStandard(Variant(QStringLiteral("ContabilitaRSM")), Variant(QStringLiteral("1")));
    causale(QStringLiteral("K1"), {{"TipoRegistroIva", Variant("1")}});
    apriSu(QStringLiteral("K1"));
    w->tabSchede->setCurrentIndex(4);
    // The credit side is filled in first to see its description alone, without a dash. Adding the
    // debit puts CLIENTI ITALIA in front, so the order shown is debit then credit, whichever was
    // typed first.
    digita(w->txtAvere[3], QStringLiteral("2001001"));
    esci(w->txtAvere[3]);
    EXPECT_EQ(w->txtDesSottoconti[3]->text(), QStringLiteral("MERCI C/VENDITE"));
    digita(w->txtDare[3], QStringLiteral("0601001"));
    esci(w->txtDare[3]);
    EXPECT_EQ(w->txtDesSottoconti[3]->text(), QStringLiteral("CLIENTI ITALIA - MERCI C/VENDITE"));
    digita(w->txtDare[4], QStringLiteral("*"));
    esci(w->txtDare[4]);
    EXPECT_EQ(w->txtDesSottoconti[4]->text(), QString());

    w->tabSchede->setCurrentIndex(2);
    ASSERT_TRUE(w->txtSottocontoIVARSM->isVisible());
    // A null message means the code is accepted. 0601 stops at the account level and 0601999 has
    // the right length but no row, so they get different messages; empty is allowed. The valid
    // code comes last on purpose, as it is the one the save below must store.
    const std::pair<const char*, const char*> casi[] = {
        {"0601", "Assicurarsi di aver indicato un sottoconto valido."},
        {"0601999", "Indicare un sottoconto esistente"},
        {"", nullptr},
        {"0601001", nullptr},
    };
    for (const auto& [codice, messaggio] : casi) {
        SCOPED_TRACE(codice);
        ui.messages.clear();
        digita(w->txtSottocontoIVARSM, QString::fromUtf8(codice));
        esci(w->txtSottocontoIVARSM);
        attiva();
        if (messaggio) {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].prompt, QString::fromUtf8(messaggio));
            // A refused code holds the focus in the field, while an accepted one lets the Tab go
            // through, so the focus is checked in both branches.
            EXPECT_TRUE(w->txtSottocontoIVARSM->hasFocus());
        } else {
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_FALSE(w->txtSottocontoIVARSM->hasFocus());
        }
    }
    conferma();
    // Index 3 of the two arrays is stored in the columns numbered 4, and index 4 in those numbered
    // 5.
    EXPECT_EQ(colonna(QStringLiteral("SottocontoDare4"), QStringLiteral("K1")), QStringLiteral("0601001"));
    EXPECT_EQ(colonna(QStringLiteral("SottocontoAvere4"), QStringLiteral("K1")), QStringLiteral("2001001"));
    EXPECT_EQ(colonna(QStringLiteral("SottocontoDare5"), QStringLiteral("K1")), QStringLiteral("*"));
    EXPECT_EQ(colonna(QStringLiteral("SottocontoIVARSM"), QStringLiteral("K1")), QStringLiteral("0601001"));
}

// The ownership question before any write; a failing second write undoes the first.
TEST_P(CausaleContabileTest, SovrascritturaETransazione) {
    causale(QStringLiteral("K1"), {{"SottocontoDare1", Variant("0601001")}});
    apriSu(QStringLiteral("K1"));
    digita(w->txtDescrizioneCausale, QStringLiteral("CAMBIATA"));
    // The row changes hands after it was loaded, which is the situation the ownership question
    // exists for. Done before the load, it would not show that the save looks at the row again.
    esegui(QStringLiteral("UPDATE [Causali Contabili] SET [clientName] = 'ALTRO'"));
    ui.answer(vbNo);
    conferma();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Il record è stato variato")));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->premutoOk);
    EXPECT_EQ(colonna(QStringLiteral("DescrizioneCausale"), QStringLiteral("K1")), QStringLiteral("PROVA"));

    // The proposed sub-accounts refused by the database: nothing of the causal stays.
    RifiutaScrittura(cn, isPostgres(), QStringLiteral("Causali Contabili"), QStringLiteral("SottocontoDare1"),
                     QStringLiteral("0699999"), QStringLiteral("UPDATE"));
    w->tabSchede->setCurrentIndex(4);
    digita(w->txtDare[0], QStringLiteral("0699999"));
    esci(w->txtDare[0]);
    ui.messages.clear();
    ui.answer(vbYes);
    conferma();
    // Yes to the ownership question lets the writing begin, so the second message comes from the
    // write itself. The order matters: the question has to be settled before anything is stored.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Il record è stato variato")));
    EXPECT_EQ(ui.messages[1].prompt, QStringLiteral("Errore durante la scrittura del record."));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->premutoOk);
    // The new description belongs to the write that had succeeded. Finding PROVA, not CAMBIATA, is
    // the proof that it was rolled back along with the failed one.
    EXPECT_EQ(colonna(QStringLiteral("DescrizioneCausale"), QStringLiteral("K1")), QStringLiteral("PROVA"));
    EXPECT_EQ(colonna(QStringLiteral("SottocontoDare1"), QStringLiteral("K1")), QStringLiteral("0601001"));

    // Corrected: both writes land, with no further question.
    digita(w->txtDare[0], QStringLiteral("0601001"));
    esci(w->txtDare[0]);
    ui.messages.clear();
    conferma();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(w->premutoOk);
    EXPECT_EQ(colonna(QStringLiteral("DescrizioneCausale"), QStringLiteral("K1")), QStringLiteral("CAMBIATA"));
}

// A new code stored meanwhile elsewhere is refused, never written over.
TEST_P(CausaleContabileTest, CodiceGiaUtilizzato) {
    apriSu(QStringLiteral("NW"));
    digita(w->txtDescrizioneCausale, QStringLiteral("MIA"));
    // The window already holds NW as a new code when another row with that code appears. That
    // row's description is PROVA and the window's is MIA, so the last check can tell whether it
    // was written over.
    causale(QStringLiteral("NW"));
    conferma();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Codice già utilizzato."));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->premutoOk);
    EXPECT_EQ(colonna(QStringLiteral("DescrizioneCausale"), QStringLiteral("NW")), QStringLiteral("PROVA"));
}

// Closing: no question for an untouched causal; every kind of edit asks.
TEST_P(CausaleContabileTest, DomandaDiChiusura) {
    causale(QStringLiteral("K1"));
    apriSu(QStringLiteral("K1"));
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(ui.messages.empty());
    w.reset();

    using Modifica = std::function<void(CausaleContabileTest&)>;
    // The edits reach the window by different roads: a typed field, a check box, a list and the
    // grid. Each has to mark the data as changed by itself, so each gets a newly opened window.
    const std::pair<const char*, Modifica> modifiche[] = {
        {"numero registro", [](CausaleContabileTest& t) { t.digita(t.w->txtRegistroIva, QStringLiteral("5")); }},
        {"casella", [](CausaleContabileTest& t) { t.w->chkInsoluto->click(); }},
        {"partite", [](CausaleContabileTest& t) { t.scegli(t.w->cmbOperativitàPartite, 2); }},
        {"griglia", [](CausaleContabileTest& t) { t.cella(4, QStringLiteral("2001")); }},
    };
    for (const auto& [nome, modifica] : modifiche) {
        SCOPED_TRACE(nome);
        ui.messages.clear();
        apriSu(QStringLiteral("K1"));
        modifica(*this);
        attiva();
        // Cancel is tried before No: it must leave the window open with its changes intact, which
        // is why the second close asks again. No then closes the window and drops the edit.
        ui.answer(vbCancel);
        w->close();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Vuoi mantenere le modifiche?"));
        EXPECT_EQ(ui.messages[0].title, QStringLiteral("Causale contabile - Dati modificati"));
        EXPECT_TRUE(w->isVisible());
        ui.answer(vbNo);
        w->close();
        EXPECT_FALSE(w->isVisible());
        w.reset();
    }
    // The check box had been clicked in one of the rounds above. A null, not 0 or 1, shows that
    // answering No wrote nothing to the row.
    EXPECT_EQ(colonna(QStringLiteral("FlagInsoluto"), QStringLiteral("K1")), QStringLiteral("<null>"));

    // Yes saves; a refused overwrite keeps the window open.
    apriSu(QStringLiteral("K1"));
    digita(w->txtRegistroIva, QStringLiteral("5"));
    esegui(QStringLiteral("UPDATE [Causali Contabili] SET [clientName] = 'ALTRO'"));
    ui.messages.clear();
    // Two answers are queued for one closing: Yes to keeping the changes, then No to overwriting
    // the other client's row. The refused save must also call off the closing, or the edit would
    // be lost with the window.
    ui.answer(vbYes);
    ui.answer(vbNo);
    w->close();
    EXPECT_TRUE(w->isVisible());
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(colonna(QStringLiteral("RegistroIVAProposto"), QStringLiteral("K1")), QStringLiteral("<null>"));
    // Closing again asks both questions anew. With Yes to each, the typed 5 is stored as 05 and
    // the window closes.
    ui.answer(vbYes);
    ui.answer(vbYes);
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(colonna(QStringLiteral("RegistroIVAProposto"), QStringLiteral("K1")), QStringLiteral("05"));
}

// F3 in the journal's causal field: the window opened on the typed code.
TEST_P(CausaleContabileTest, InserisciNuovaCausale) {
    FormRegistry::Register(QStringLiteral("frmCausaleContabile"), [] { return new frmCausaleContabile; });
    // Unregisters the form in its destructor, so the entry is removed also when a failed assertion
    // or an exception leaves the test early, and later tests find the registry as it was.
    struct Ripristino {
        ~Ripristino() { FormRegistry::Unregister(QStringLiteral("frmCausaleContabile")); }
    } ripristino;
    QString caricato;
    // The action must be scheduled before the call, because the call blocks in the modal window
    // until it is closed. Capturing caricato by reference works since the action runs while this
    // test is still waiting.
    rispondiModale<frmCausaleContabile>([&](frmCausaleContabile* f) {
        // Tag and code are copied while the window is open, because it may be gone once the call
        // returns. Joined they give DATIZZ, meaning that ZZ was already loaded when the action
        // started.
        caricato = f->property("Tag").toString() + f->txtCodiceCausale->text();
        f->txtDescrizioneCausale->setText(QStringLiteral("DA PRIMA NOTA"));
        f->Ok();
    });
    // The leading space and the small letters are deliberate: what comes back, and what is stored,
    // is ZZ, trimmed and in capitals.
    QString codice = QStringLiteral(" zz");
    EXPECT_EQ(client::modRavoClient::InserisciNuovaCausale(codice), QStringLiteral("ZZ"));
    EXPECT_EQ(caricato, QStringLiteral("DATIZZ"));
    EXPECT_EQ(colonna(QStringLiteral("DescrizioneCausale"), QStringLiteral("ZZ")), QStringLiteral("DA PRIMA NOTA"));
    // Left without confirming: nothing handed back.
    rispondiModale<frmCausaleContabile>([](frmCausaleContabile* f) { f->Chiudi(); });
    codice = QStringLiteral("YY");
    EXPECT_EQ(client::modRavoClient::InserisciNuovaCausale(codice), QString());
}

// Parameterized tests run only once they are instantiated; this line does so for both kinds of
// database. Tests that need engine-specific help, such as the refused write, ask isPostgres which
// kind they are on.
RAVO_BOTH_KINDS(CausaleContabileTest);

} // namespace
} // namespace ravo::test
