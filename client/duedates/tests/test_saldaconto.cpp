// The open-item settlement window: the list of open items and its filters, the
// choice of the amounts, the counter-entry following the choice and its account,
// and the rows written into a journal-entry window with the items handed over.
#include "controls/ActiveBar.h"
#include "AzioniUtente.h"
#include "QtPrinters.h"
#include "controls/FlexGrid.h"
#include "client/duedates/frmSaldaconto.h"
#include "client/duedates/tests/ScadenzeTest.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "client/journal/frmPrimaNota.h"
#include "main/tests/ImmaginiFinestre.h"
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

using S = frmSaldaconto;

class Saldaconto : public ScadenzeTest {
protected:
    std::unique_ptr<frmSaldaconto> w;
    std::unique_ptr<frmPrimaNota> pn;

    void SetUp() override {
        ScadenzeTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        esegui("DELETE FROM [Anagrafica Clienti]");
        esegui("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [SottocontoApparten]) VALUES "
               "('000012', 'ALFA SRL', '0601001'), ('000013', 'BETA SPA', '0601001'), ('000014', 'GAMMA SNC', NULL)");
        esegui("DELETE FROM [Scadenziario]");
        // Open: 301 (document 123/A), 302, 303 (a credit note of another customer), 306 (no ledger
        // account); not open: 304 paid, 305 replaced by a unified bill; 307 a supplier's.
        scadenza(301, "CL", "000012", "ALFA SRL", 123, "A", "2025-03-31", "500", "0", 0);
        scadenza(302, "CL", "000012", "ALFA SRL", 124, "", "2025-02-28", "1000", "0", 0);
        scadenza(303, "CL", "000013", "BETA SPA", 50, "", "2025-04-30", "-200", "0", 0);
        scadenza(304, "CL", "000012", "ALFA SRL", 125, "", "2025-01-31", "100", "100", 0);
        scadenza(305, "CL", "000012", "ALFA SRL", 126, "", "2025-01-31", "100", "0", 2);
        scadenza(306, "CL", "000014", "GAMMA SNC", 0, "", "2025-05-31", "70", "0", 0);
        scadenza(307, "FO", "000012", "Fornitore", 9, "", "2025-01-31", "300", "0", 0);
    }
    void TearDown() override {
        w.reset();
        pn.reset();
        ScadenzeTest::TearDown();
    }
    void scadenza(int n, const char* tipo, const char* codice, const char* nome, int numero, const char* serie,
                  const char* data, const char* importo, const char* pagato, int unificata) {
        esegui("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Codice Cliente], [Ragione Sociale], "
               "[Numero Documento], [Serie], [Data Documento], [Data Scadenza], [Tipo di Effetto], [Importo Scadenza], "
               "[Importo Pagato], [Flag Unificata], [Sospeso], [Codice Valuta], [Cambio]) "
               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'RB', ?, ?, ?, ?, NULL, NULL)",
               {Variant(n), Variant(tipo), Variant(codice), Variant(nome), Variant(numero), Variant(serie),
                Variant(D("2025-01-10")), Variant(D(data)), Variant(C(importo)), Variant(C(pagato)),
                Variant(qint16(unificata)), Variant(n == 302)});
    }
    void apri(bool conPrimaNota) {
        if (conPrimaNota) {
            pn = std::make_unique<frmPrimaNota>();
            pn->resize(900, 700);
            pn->show();
            pn->activateWindow();   // no window manager on a bare X server does it
            ASSERT_TRUE(QTest::qWaitForWindowActive(pn.get()));
            QApplication::processEvents();
            modFormattazioneCampi::ImpostaModoDati2(QStringLiteral("txtNumeroReg"), QStringLiteral("txtCodCausale"),
                                                    QStringLiteral("txtDataReg"), pn.get());
            pn->str_TipoRegistroIva = QStringLiteral("0");
            pn->txtCodCausale->setText("99");
        }
        w = std::make_unique<frmSaldaconto>();
        // By name, as the journal-entry window hands itself over.
        if (pn) w->setProperty("Form_Padre", QVariant::fromValue<QWidget*>(pn.get()));
        w->show();
        AttivaFinestra(w.get());
        ui.messages.clear();
    }
    QStringList colonna(const FlexGrid* g, int c) const {
        QStringList out;
        for (int r = 1; r < g->Rows(); ++r) out << g->TextMatrix(r, c);
        return out;
    }
    int rigaDi(const char* progressivo) const {
        for (int r = 1; r < w->vsScadenze->Rows(); ++r)
            if (w->vsScadenze->TextMatrix(r, S::colProgressivo) == QLatin1String(progressivo)) return r;
        return -1;
    }
    void scegli(const char* progressivo, const char* importo) {
        const int r = rigaDi(progressivo);
        ASSERT_GT(r, 0) << progressivo;
        w->vsScadenze->setTextMatrix(r, S::colPagato, QString::fromLatin1(importo));
        w->Aggiorna_Importo_Contropartita();
    }
    bool valida(QWidget* c) { return FormEvents::of(c)->Validate(c); }
    QStringList messaggi() const {
        QStringList t;
        for (const auto& m : ui.messages) t << m.prompt;
        return t;
    }
};

// The list of every customer's open items (paid, unified and suppliers' left out)
// in due-date order with its 16 cells; a customer's code restricts it, an unknown
// code empties it; the advanced filters wait for their button.
TEST_P(Saldaconto, ElencoEFiltri) {
    apri(false);
    EXPECT_FALSE(w->txtNumeroDoc->isEnabled());
    EXPECT_FALSE(w->cmdCarica->isEnabled());
    w->cmdFiltriAvanzati_Click();
    EXPECT_TRUE(w->txtNumeroDoc->isEnabled());
    EXPECT_TRUE(w->cmdCarica->isEnabled());
    w->CaricaPartiteAperte();
    EXPECT_EQ(colonna(w->vsScadenze, S::colProgressivo), (QStringList{"302", "301", "303", "306"}));
    ASSERT_EQ(w->vsScadenze->Cols(), 16);
    const int r = rigaDi("301");
    QStringList celle;
    for (int c = 0; c < S::kColonne; ++c) celle << w->vsScadenze->TextMatrix(r, c);
    EXPECT_EQ(celle, (QStringList{"C", "000012", "ALFA SRL", "123", "A", "10/01/2025", "2", "RB Ric.Bancaria",
                                  "31/03/2025", "500,00", "0,00", "", "", "301", "", "1"}));
    EXPECT_EQ(w->vsScadenze->TextMatrix(rigaDi("302"), S::colSospeso), "x");

    w->txtNumeroDoc->setText("124");
    w->CaricaPartiteAperte();
    EXPECT_EQ(colonna(w->vsScadenze, S::colProgressivo), QStringList{"302"});
    w->txtNumeroDoc->clear();
    w->txtCliFor->setText("13");
    EXPECT_TRUE(valida(w->txtCliFor));
    EXPECT_EQ(w->txtCliFor->text(), "000013");
    EXPECT_EQ(w->txtRagioneSociale->text(), "BETA SPA");
    EXPECT_EQ(colonna(w->vsScadenze, S::colProgressivo), QStringList{"303"});
    w->txtCliFor->setText("99");
    EXPECT_FALSE(valida(w->txtCliFor));
    EXPECT_EQ(messaggi(), QStringList{"Codice inesistente."});
    EXPECT_EQ(w->vsScadenze->Rows(), 1);
    // Suppliers.
    w->cmbTipo->setCurrentIndex(1);
    w->txtCliFor->clear();
    w->CaricaPartiteAperte();
    EXPECT_EQ(colonna(w->vsScadenze, S::colProgressivo), QStringList{"307"});
    EXPECT_EQ(w->vsScadenze->TextMatrix(1, S::colTipo), "F");

    const QString cartella = QDir::tempPath() + QStringLiteral("/ravo-immagini");
    QDir().mkpath(cartella);
    EXPECT_TRUE(w->grab().toImage().save(cartella + QStringLiteral("/frmSaldaconto.png")));
    for (const auto& d : DifettiFinestra(w.get())) ADD_FAILURE() << d.controllo.toStdString() << ": " << d.difetto.toStdString();
}

// A row's three states (not chosen, whole, part) by double-click and by the pay
// button; the counter-entry follows; the account decides whether a party is asked.
TEST_P(Saldaconto, SceltaEContropartita) {
    apri(false);
    w->CaricaPartiteAperte();
    FlexGrid* g = w->vsScadenze;
    const int r = rigaDi("301");
    g->setRow(r);
    w->ScegliRigaCorrente();
    EXPECT_EQ(g->TextMatrix(r, S::colPagato), "500,00");
    EXPECT_EQ(w->txtDareAvere->text(), "Dare");
    EXPECT_EQ(w->txtImporto->Text(), "500,00");
    EXPECT_EQ(w->NumeroScadenzeSelezionate(), 1);
    w->ScegliRigaCorrente();
    EXPECT_EQ(g->TextMatrix(r, S::colPagato), "0,00");
    EXPECT_EQ(w->NumeroScadenzeSelezionate(), 0);
    g->setRow(0);
    w->ScegliRigaCorrente();
    EXPECT_EQ(w->NumeroScadenzeSelezionate(), 0) << "the caption row changes nothing";

    // The pay button: nothing selected beeps; a part payment is taken as typed (even above the
    // open amount), then with no amount the row goes back to 0, then to the whole amount.
    g->setRow(r);
    g->clearSelection();
    const int beep = ui.beeps;
    w->cmdPagaScadenza_Click();
    EXPECT_EQ(ui.beeps, beep + 1);
    g->setIsSelected(r, true);
    w->txtImportoPagato->SetText("700,00");
    w->cmdPagaScadenza_Click();
    EXPECT_EQ(g->TextMatrix(r, S::colPagato), "700,00");
    EXPECT_EQ(w->txtImportoPagato->Text(), "0,00");
    w->cmdPagaScadenza_Click();
    EXPECT_EQ(g->TextMatrix(r, S::colPagato), "0,00");
    w->cmdPagaScadenza_Click();
    EXPECT_EQ(g->TextMatrix(r, S::colPagato), "500,00");

    // Sides: 1.000,00 and -200,00 give 800,00 "Dare"; equal totals "Dare" 0; more negative "Avere".
    struct Caso {
        const char *a, *b, *lato, *importo;
    };
    for (const Caso& k : {Caso{"1.000,00", "-200,00", "Dare", "800,00"}, Caso{"200,00", "-200,00", "Dare", "0,00"},
                          Caso{"100,00", "-200,00", "Avere", "100,00"}}) {
        scegli("302", k.a);
        scegli("303", k.b);
        scegli("301", "0");
        EXPECT_EQ(w->txtDareAvere->text(), k.lato) << k.a << " " << k.b;
        EXPECT_EQ(w->txtImporto->Text(), k.importo) << k.a << " " << k.b;
    }
    // A new load keeps the counter-entry shown.
    w->CaricaPartiteAperte();
    EXPECT_EQ(w->txtDareAvere->text(), "Avere");

    // The counter-entry account: a customers' account asks for the customer, another empties and locks it.
    w->txtSottoconto->setText("0601001");
    EXPECT_TRUE(w->lblCliForCon->isVisibleTo(w.get()));
    EXPECT_EQ(w->lblCliForCon->text(), "Cliente");
    EXPECT_TRUE(w->txtCliForCon->isEnabled());
    w->txtCliForCon->setText("13");
    EXPECT_TRUE(valida(w->txtCliForCon));
    EXPECT_EQ(w->txtRagSociale->text(), "BETA SPA");
    w->txtSottoconto->setText("0801001");
    EXPECT_FALSE(w->lblCliForCon->isVisibleTo(w.get()));
    EXPECT_FALSE(w->txtCliForCon->isEnabled());
    EXPECT_TRUE(w->txtCliForCon->text().isEmpty());
    EXPECT_TRUE(w->txtRagSociale->text().isEmpty());
    EXPECT_TRUE(valida(w->txtSottoconto));
    EXPECT_EQ(w->txtDesSottoconto->text(), "BANCA C/C");
}

// The refusals of Elabora, none of which writes into the journal-entry window;
// opened from the menu it writes nowhere.
TEST_P(Saldaconto, ControlliDiElabora) {
    apri(true);
    w->CaricaPartiteAperte();
    w->Elabora();
    scegli("301", "500,00");
    w->Elabora();
    for (const char* conto : {"0801999", "08"}) {
        w->txtSottoconto->setText(QString::fromLatin1(conto));
        w->Elabora();
    }
    // A code of 2 characters names an existing group and passes: the journal-entry window
    // takes the item row and refuses the counter-entry row.
    EXPECT_EQ(messaggi().mid(0, 4), (QStringList{"Selezionare almeno una scadenza da saldare.", "Campo obbligatorio",
                                                 "Selezionare un sottoconto valido.", "Codice inesistente."}));
    EXPECT_EQ(pn->vsMovimenti->Rows(), 1 + 1);
    EXPECT_FALSE(pn->autoFillingSaldaconto);

    // From the menu.
    pn.reset();
    apri(false);
    w->CaricaPartiteAperte();
    scegli("301", "500,00");
    w->txtSottoconto->setText("0801001");
    w->Elabora();
    EXPECT_EQ(messaggi(), QStringList{"Saldaconto aperto dal menu: le scadenze si saldano dalla prima nota."});
    EXPECT_TRUE(w->isVisible());
}

// The rows written into the journal-entry window, one table of cases: sides,
// amounts, descriptions, keys, the document fields, the handed-over grid.
TEST_P(Saldaconto, RigheInPrimaNota) {
    struct Caso {
        const char* nome;
        std::vector<std::pair<const char*, const char*>> scelte;
        const char* contropartita;
        const char* cliForCon;
        QStringList righe;   // dare|avere|clifor|importo|descrizione|ind|chiave
        QString documento;   // number/series/date of the registration afterwards
    };
    const QString nessuno = QStringLiteral("//__/__/____");
    const Caso casi[] = {
        {"una partita intera", {{"301", "500,00"}}, "0801001", "",
         {"|0601001|000012|500,00|FT. 123/A ALFA SRL|C|301", "0801001||||||"}, "123/A/10/01/2025"},
        {"due partite, 1.000,00 e -200,00", {{"302", "1.000,00"}, {"303", "-200,00"}}, "0801001", "",
         {"|0601001|000012|1.000,00|FT. 124 ALFA SRL|C|302", "0601001||000013|200,00|FT. 50 BETA SPA|C|303",
          "0801001||||||"},
         nessuno},
        {"acconto di 200,00", {{"301", "200,00"}}, "0801001", "",
         {"|0601001|000012|200,00|FT. 123/A ALFA SRL|C|301", "0801001||||||"}, "123/A/10/01/2025"},
        {"contropartita di un gruppo clienti", {{"301", "500,00"}}, "0601001", "000013",
         {"|0601001|000012|500,00|FT. 123/A ALFA SRL|C|301", "0601001||000013||||C|"}, "123/A/10/01/2025"},
        {"cliente senza mastro: la sua riga rifiutata, le altre avanti", {{"306", "70,00"}, {"301", "500,00"}},
         "0801001", "",
         {"|0601001|000012|500,00|FT. 123/A ALFA SRL|C|301", "0801001||||||"}, nessuno},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        pn.reset();
        apri(true);
        w->CaricaPartiteAperte();
        for (const auto& [progressivo, importo] : k.scelte) scegli(progressivo, importo);
        w->txtSottoconto->setText(QString::fromLatin1(k.contropartita));
        w->txtCliForCon->setText(QString::fromLatin1(k.cliForCon));
        w->txtCausale->setText("99");
        w->Elabora();
        EXPECT_FALSE(w->isVisible()) << "closed";
        EXPECT_FALSE(pn->autoFillingSaldaconto);
        const FlexGrid* m = pn->vsMovimenti;
        QStringList righe;
        for (int r = 1; r < m->Rows(); ++r) {
            QString riga = QStringList{m->TextMatrix(r, 0), m->TextMatrix(r, 1), m->TextMatrix(r, 3), m->TextMatrix(r, 5),
                                       m->TextMatrix(r, 6), m->TextMatrix(r, 7), m->TextMatrix(r, 15)}
                               .join('|');
            righe << riga;
        }
        // The counter-entry row: account and side checked, its amount apart.
        ASSERT_EQ(righe.size(), k.righe.size()) << righe.join('\n').toStdString();
        for (int i = 0; i < righe.size(); ++i) {
            if (i + 1 == righe.size()) EXPECT_TRUE(righe[i].startsWith(k.righe[i].section('|', 0, 2))) << righe[i].toStdString();
            else EXPECT_EQ(righe[i], k.righe[i]);
        }
        EXPECT_EQ(pn->txtNumeroDoc->text() + "/" + pn->txtSerieDoc->text() + "/" + pn->txtDataDoc->Text(), k.documento);
        // Every item handed over, 16 columns, the chosen amounts in column 10.
        const FlexGrid* h = pn->vsScadenze;
        EXPECT_EQ(h->Cols(), 16);
        EXPECT_EQ(colonna(h, S::colProgressivo), (QStringList{"302", "301", "303", "306"}));
        EXPECT_EQ(h->TextMatrix(0, S::colPagato), "Imp. pagato");
        for (const auto& [progressivo, importo] : k.scelte)
            for (int r = 1; r < h->Rows(); ++r)
                if (h->TextMatrix(r, S::colProgressivo) == QLatin1String(progressivo)) {
                    EXPECT_EQ(h->TextMatrix(r, S::colPagato), importo);
                }
    }
}

// Closed without processing, by its tool or by Esc, the window shows the hidden
// journal-entry window again with nothing of the choice in it.
TEST_P(Saldaconto, ChiusaSenzaElaborareMostraLaPrimaNota) {
    for (const bool esc : {false, true}) {
        SCOPED_TRACE(esc ? "Esc" : "close");
        pn.reset();
        apri(true);
        const int righe = pn->vsMovimenti->Rows(), scadenze = pn->vsScadenze->Rows();
        pn->hide();   // as the journal-entry window does when it opens this one
        w->CaricaPartiteAperte();
        scegli("301", "500,00");
        ASSERT_FALSE(pn->isVisible());
        if (esc) {
            AttivaFinestra(w.get());
            QWidget* campo = w->focusWidget();
            ASSERT_NE(campo, nullptr);
            QTest::keyClick(campo, Qt::Key_Escape);
        }
        else w->close();
        QApplication::processEvents();
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(pn->isVisible());
        EXPECT_EQ(pn->vsMovimenti->Rows(), righe);
        EXPECT_EQ(pn->vsScadenze->Rows(), scadenze);
    }
}

// The generation from the keyboard: Alt+G, the letter its caption underlines, and
// Ctrl+R, the key its tooltip tells, both run Elabora.
TEST_P(Saldaconto, GeneraConAltGECtrlR) {
    apri(true);
    w->CaricaPartiteAperte();
    ActiveBarTool* genera = w->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuElabora"));
    ASSERT_NE(genera, nullptr);
    EXPECT_TRUE(genera->action()->toolTip().contains(QStringLiteral("Ctrl+R")));
    for (const QKeySequence& tasti : {QKeySequence(QStringLiteral("Alt+G")), QKeySequence(QStringLiteral("Ctrl+R"))}) {
        SCOPED_TRACE(tasti.toString().toStdString());
        ui.messages.clear();
        AttivaFinestra(w.get());
        QTest::keySequence(w.get(), tasti);
        QApplication::processEvents();
        EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Selezionare almeno una scadenza da saldare.")});
    }
}

RAVO_BOTH_KINDS(Saldaconto);

} // namespace
