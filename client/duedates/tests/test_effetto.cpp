// The single due-date dialog and the grid commands that open it: a row opened
// and confirmed unchanged comes back cell for cell, a changed row keeps its
// place, a new one goes last; the presentation and unification states; the
// mandatory fields; IBAN and BBAN; the bank list; the payments of the due date;
// the header following the dialog's bank and the window counting as changed.
#include "AzioniUtente.h"
#include "QtPrinters.h"
#include "common/modComuniRavo.h"
#include "client/duedates/frmEffetto.h"
#include "client/duedates/frmScadenzePagamenti.h"
#include "client/duedates/tests/FinestraScadenzeTest.h"
#include "fields/tests/RispostaLista.h"
#include "inputs/CambioBox.h"
#include "inputs/ValutaBox.h"
#include "main/tests/ImmaginiFinestre.h"
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

class Effetto : public FinestraScadenze {
protected:
    std::function<void(frmEffetto&)> m_mostra;
    std::function<void(frmScadenzePagamenti&)> m_pagamenti;

    void SetUp() override {
        FinestraScadenze::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_mostra = frmScadenze::MostraEffetto;
        m_pagamenti = frmEffetto::MostraElencoPagamenti;
        esegui("DELETE FROM [Distinte Righe]");
        // Row 101 carries everything the grid keeps: presentation, dates, a note with "|".
        esegui("UPDATE [Scadenziario] SET [Tipo presentazione] = '1', [Codice Banca presentazione] = '00001', "
               "[Codice Agenzia presentazione] = '00002', [Data presentazione] = ?, [Data pagamento] = ?, "
               "[Note] = 'prima | seconda', [Importo Bollo] = 2, [Importo Pagato] = 50, [Distinta] = 1, "
               "[Emesso] = 1, [Contabilizzato] = 1 WHERE [Numero Progressivo] = 101",
               {Variant(D("2025-02-01")), Variant(D("2025-02-20"))});
        esegui("UPDATE [Scadenziario] SET [Tipo presentazione] = '2', [Insoluto] = 1, [Numero effetto insoluto] = 77 "
               "WHERE [Numero Progressivo] = 102");
    }
    void TearDown() override {
        frmScadenze::MostraEffetto = m_mostra;
        frmEffetto::MostraElencoPagamenti = m_pagamenti;
        FinestraScadenze::TearDown();
    }
    QStringList riga(int r) const {
        QStringList out;
        for (int c = 0; c < frmScadenze::kColonne; ++c) out << w->vsScadenze->TextMatrix(r, c);
        return out;
    }
    void carica() {
        apri();
        ASSERT_TRUE(w->Localizza_Record());
        ui.messages.clear();
    }
    // A dialog over the loaded window, as the grid commands open it.
    std::unique_ptr<frmEffetto> dialogo() {
        auto f = std::make_unique<frmEffetto>(w.get());
        f->Form_Padre = w.get();
        f->Inizializza_Controlli();
        return f;
    }
};

// Opened with cmdVar and confirmed unchanged, a row comes back cell for cell (the
// note with "|" in its cell); a changed row stays at its index; Modificato set.
TEST_P(Effetto, RigaApertaEConfermata) {
    carica();
    FlexGrid* g = w->vsScadenze;
    for (int r : {1, 2}) {
        const QStringList prima = riga(r);
        frmScadenze::MostraEffetto = [](frmEffetto& f) { f.Ok(); };
        w->Modificato = false;
        g->setRow(r);
        w->cmdVar_Click();
        EXPECT_EQ(riga(r), prima) << "row " << r;
        EXPECT_EQ(g->Rows(), 4);
        EXPECT_TRUE(w->Modificato);
    }
    EXPECT_EQ(riga(1)[frmScadenze::colNote], "prima | seconda");
    EXPECT_EQ(riga(2)[frmScadenze::colNumeroEffettoInsoluto], "77");

    // What the dialog showed of row 1: payment rows (none for 101), amounts in both currencies.
    w->txtCambio->SetText("2");
    QString pagare, pagato, presentazione, tipo;
    bool contabilizzato = false;
    frmScadenze::MostraEffetto = [&](frmEffetto& f) {
        pagare = f.txtImportoPagare->text();
        pagato = f.txtImportoPagato->text();
        presentazione = f.cmbTipoPresentazione->currentText();
        tipo = f.cmbTipoPagamento->currentText();
        contabilizzato = f.chkContabilizzato->isChecked();
        f.txtImportoPagareValuta->SetText("450,00");
        f.Ok();
    };
    g->setRow(1);
    w->cmdVar_Click();
    EXPECT_EQ(pagare, "200,00");
    EXPECT_EQ(pagato, "25,00");
    EXPECT_EQ(presentazione, "Incasso");
    EXPECT_EQ(tipo, "RB Ric.Bancaria");
    EXPECT_TRUE(contabilizzato);
    EXPECT_TRUE(ui.messages.empty()) << "no warning for the posted flag set by the opener";
    EXPECT_EQ(g->TextMatrix(1, frmScadenze::colImportoScadenza), "450,00");
    EXPECT_EQ(g->TextMatrix(1, frmScadenze::colNumeroProgressivo), "101");
    EXPECT_EQ(g->TextMatrix(2, frmScadenze::colNumeroProgressivo), "102");
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(w->txtTotali[0]->Text(), "750,00") << "row 102 replaces an unpaid bill: not counted";

    // Closed without confirming: the row as it was, the window changed all the same.
    const QStringList prima = riga(2);
    w->Modificato = false;
    frmScadenze::MostraEffetto = [](frmEffetto& f) {
        f.txtImportoPagareValuta->SetText("1,00");
        f.close();
    };
    g->setRow(2);
    w->cmdVar_Click();
    EXPECT_EQ(riga(2), prima);
    EXPECT_TRUE(w->Modificato);

    // The caption row opens nothing.
    int aperture = 0;
    frmScadenze::MostraEffetto = [&](frmEffetto&) { ++aperture; };
    g->setRow(0);
    w->cmdVar_Click();
    EXPECT_EQ(aperture, 0);
}

// A new due date goes last; the header takes the dialog's bank data and looks
// their descriptions up again; a window with an added row asks before closing.
TEST_P(Effetto, NuovaScadenza) {
    esegui("INSERT INTO [Banche Clienti] ([Codice Banca], [Codice Agenzia], [Descrizione]) VALUES "
           "('05428', '', 'Banca Due'), ('05428', '11101', 'Filiale di Bergamo')");
    carica();
    FlexGrid* g = w->vsScadenze;
    g->setRow(1);
    QString contoProposto, bancaProposta;
    frmScadenze::MostraEffetto = [&](frmEffetto& f) {
        contoProposto = f.txtContoCorrente->text();
        bancaProposta = f.txtDescrizioneBanca->text();
        EXPECT_EQ(f.txtRigo->text(), "4");
        f.cmbTipoPagamento->setCurrentIndex(6);
        f.txtDataScadenza->SetText("31/05/2025");
        f.txtImportoPagareValuta->SetText("125,50");
        f.txtCodiceBanca->setText("05428");
        f.txtCodiceAgenzia->setText("11101");
        f.txtContoCorrente->setText("999");
        f.txtIban->setText("IT60");
        f.txtBban->setText("X0542811101000000123456");
        f.Ok();
    };
    w->cmdIns_Click();
    EXPECT_EQ(contoProposto, "12345");
    EXPECT_EQ(bancaProposta, "Banca Uno");
    ASSERT_EQ(g->Rows(), 5);
    const QStringList nuova = riga(4);
    EXPECT_EQ(nuova[frmScadenze::colTipoPagamento], "BO Bonifico");
    EXPECT_EQ(nuova[frmScadenze::colScadenza], "31/05/2025");
    EXPECT_EQ(nuova[frmScadenze::colImportoScadenza], "125,50");
    EXPECT_EQ(nuova[frmScadenze::colNumeroProgressivo], "");
    EXPECT_EQ(nuova[frmScadenze::colContoCorrente], "999");
    EXPECT_EQ(nuova[frmScadenze::colTipoPresentazione], "0");
    EXPECT_EQ(nuova[frmScadenze::colUnificata], "");
    EXPECT_EQ(g->Row(), 4);
    EXPECT_TRUE(g->IsSelected(4));
    EXPECT_EQ(w->txtCodiceBanca->text(), "05428");
    EXPECT_EQ(w->txtDescrizioneBanca->text(), "Banca Due");
    EXPECT_EQ(w->txtDescrizioneAgenzia->text(), "Filiale di Bergamo");
    EXPECT_EQ(w->txtNumeroCC->text(), "999");
    EXPECT_EQ(w->txtBban->text(), "X0542811101000000123456");
    EXPECT_EQ(w->txtTotali[0]->Text(), "825,50") << "102 replaces an unpaid bill: not counted";
    EXPECT_TRUE(w->Modificato);

    // A dialog left without Ok adds nothing and changes nothing.
    w->Modificato = false;
    frmScadenze::MostraEffetto = [](frmEffetto& f) { f.close(); };
    w->cmdIns_Click();
    EXPECT_EQ(g->Rows(), 5);
    EXPECT_FALSE(w->Modificato);
    EXPECT_EQ(w->txtCodiceBanca->text(), "05428");

    // The added row must not be lost without a question.
    w->Modificato = true;
    ui.answer(vbNo);
    w->close();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Vuoi mantenere le modifiche?");
}

// The presentation and unification states, one case a line.
TEST_P(Effetto, StatiPresentazioneEUnificazione) {
    carica();
    esegui("INSERT INTO [Distinte Righe] ([Numero Distinta], [Numero Progressivo]) VALUES (5, 101)");
    struct Caso {
        const char* nome;
        const char* progressivo;
        int tipo;   // index in the payment-type list
        bool inDistinta, daInsoluto;
        int unificazione;
        // expected: chkInDistinta enabled, chkStampato enabled, chkStampato checked, unpaid number enabled,
        // payment type enabled, due date enabled
        bool eDistinta, eStampato, stampato, eInsoluto, eTipo, eData;
    };
    const Caso casi[] = {
        {"RB fuori distinta, non presentato", "", 2, false, false, 0, true, false, false, false, true, true},
        {"RB fuori distinta, presentato", "", 2, true, false, 0, true, true, true, false, true, true},
        {"BO, generata da insoluto", "", 6, true, true, 0, false, true, true, true, true, true},
        {"in distinta", "101", 2, true, false, 0, false, false, true, false, false, true},
        {"annullata da unificazione", "", 2, true, false, 2, false, false, true, false, false, false},
        {"annullata e di nuovo normale, in distinta", "101", 2, true, false, 20, false, false, true, false, true, true},
        {"annullata e di nuovo normale", "", 6, false, false, 20, true, true, true, false, true, true},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        auto f = dialogo();
        f->txtProgressivoScadenza->setText(QString::fromLatin1(k.progressivo));
        f->cmbTipoPagamento->setCurrentIndex(k.tipo);
        f->chkStampato->setChecked(true);
        f->chkInDistinta->setChecked(k.inDistinta);
        f->chkDaInsoluto->setChecked(k.daInsoluto);
        f->SetStatoControlliPresentazione();
        if (k.unificazione == 20) {
            f->cmbUnificazione->setCurrentIndex(2);
            f->cmbUnificazione->setCurrentIndex(0);
        } else {
            f->cmbUnificazione->setCurrentIndex(k.unificazione);
        }
        EXPECT_EQ(f->chkInDistinta->isEnabled(), k.eDistinta);
        EXPECT_EQ(f->chkStampato->isEnabled(), k.eStampato);
        EXPECT_EQ(f->chkStampato->isChecked(), k.stampato);
        EXPECT_EQ(f->txtNumeroEffettoInsoluto->isEnabled(), k.eInsoluto);
        EXPECT_EQ(f->cmbTipoPagamento->isEnabled(), k.eTipo);
        EXPECT_EQ(f->txtDataScadenza->isEnabled(), k.eData);
        EXPECT_EQ(f->chkInDistinta->isChecked(), k.inDistinta) << "the value is kept";
        if (k.unificazione == 2) {
            for (QWidget* c : std::initializer_list<QWidget*>{f->txtCodiceBanca, f->txtImportoPagareValuta, f->txtBolloValuta,
                                                              f->chkContabilizzato, f->chkScadenzaSospesa, f->lblBanca})
                EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
        }
    }
    // Unchecking "Contabilizzato" by hand warns; the opener's own setting does not.
    auto f = dialogo();
    f->show();
    AttivaFinestra(f.get());
    f->boolBloccaAvvisi = true;
    f->chkContabilizzato->setChecked(true);
    f->chkContabilizzato->setChecked(false);
    EXPECT_TRUE(ui.messages.empty());
    f->boolBloccaAvvisi = false;
    f->chkContabilizzato->setChecked(true);
    EXPECT_TRUE(ui.messages.empty()) << "checking says nothing";
    QTest::mouseClick(f->chkContabilizzato, Qt::LeftButton);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith("Attenzione, quando una scadenza è in stato contabilizzata"));
    EXPECT_FALSE(f->chkContabilizzato->isChecked());
}

// The mandatory fields on Ok: the first missing one stops it with the focus on it;
// a negative amount passes; nothing written until both are there.
TEST_P(Effetto, CampiObbligatori) {
    carica();
    auto f = dialogo();
    f->show();
    AttivaFinestra(f.get());
    f->setRigo(w->vsScadenze->Rows());
    f->Ok();
    f->txtDataScadenza->SetText("30/06/2025");
    QApplication::processEvents();
    f->Ok();
    QApplication::processEvents();
    QWidget* fuoco = QApplication::focusWidget();
    EXPECT_TRUE(fuoco == f->txtImportoPagareValuta || f->txtImportoPagareValuta->isAncestorOf(fuoco))
        << (fuoco ? fuoco->objectName().toStdString() : std::string("none"));
    EXPECT_EQ(w->vsScadenze->Rows(), 4);
    EXPECT_FALSE(f->premutoOk);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.message(0).prompt, "Campo obbligatorio.\nData scadenza");
    EXPECT_EQ(ui.message(1).prompt, "Campo obbligatorio.\nImp. da pagare in val.");
    for (const auto& m : ui.messages) EXPECT_EQ(m.title, "Effetto/Scadenza");
    f->txtImportoPagareValuta->SetText("-10,00");
    f->Ok();
    EXPECT_TRUE(f->premutoOk);
    EXPECT_EQ(w->vsScadenze->Rows(), 5);
    EXPECT_EQ(w->vsScadenze->TextMatrix(4, frmScadenze::colImportoScadenza), "-10,00");
}

// An IBAN whose check digits or CIN fail stops Ok naming it, the focus on it; nothing
// written until it is right (blanks and small letters are no fault).
TEST_P(Effetto, IbanErratoRifiutato) {
    carica();
    auto f = dialogo();
    f->show();
    AttivaFinestra(f.get());
    f->setRigo(w->vsScadenze->Rows());
    const int righe = w->vsScadenze->Rows();
    f->txtDataScadenza->SetText("30/06/2025");
    f->txtImportoPagareValuta->SetText("-10,00");
    const struct {
        const char *iban, *bban, *messaggio;
    } casi[] = {
        {"IT60", "X0542811101000000654321",
         "L'IBAN 'IT60X0542811101000000654321' non è valido: le cifre di controllo dell'IBAN sono errate."},
        {"IT64", "Y0542811101000000123456", "L'IBAN 'IT64Y0542811101000000123456' non è valido: il CIN dell'IBAN è errato."},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.iban);
        ui.messages.clear();
        f->txtIban->setText(QString::fromLatin1(c.iban));
        f->txtBban->setText(QString::fromLatin1(c.bban));
        f->Ok();
        QApplication::processEvents();
        EXPECT_FALSE(f->premutoOk);
        EXPECT_EQ(w->vsScadenze->Rows(), righe);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.message(0).prompt, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(QApplication::focusWidget(), f->txtIban);
    }
    f->txtIban->setText("it60");
    f->txtBban->setText("x054 2811 1010 0000 0123 456");
    f->Ok();
    EXPECT_TRUE(f->premutoOk);
    EXPECT_EQ(w->vsScadenze->Rows(), righe + 1);
}

// IBAN and BBAN from the party's nation, the bank's ABI and CAB and the account:
// the published example, an account with hyphens, 13 characters refused, an
// existing BBAN asked about, no nation or no ABI said.
TEST_P(Effetto, CalcoloIbanEBban) {
    esegui("DELETE FROM [Nazioni]");
    esegui("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Codice ISO]) VALUES ('001', 'Italia', 'IT')");
    esegui("UPDATE [Anagrafica Clienti] SET [Codice Nazione] = '001' WHERE [Codice Cliente] = '000012'");
    esegui("UPDATE [Banche Clienti] SET [Codice ABI] = '05428', [Codice CAB] = '11101'");
    carica();
    const QString troppoLungo =
        "Il numero di conto corrente supera i 12 caratteri del BBAN, impossibile calcolare i codici.";
    struct Caso {
        const char* conto;
        const char* bbanPrima;
        MsgBoxResult risposta;
        const char* iban;
        const char* bban;
        QString messaggio;
    };
    const Caso casi[] = {
        {"123456", "", vbYes, "IT60", "X0542811101000000123456", QString()},
        {"12-34-56", "", vbYes, "IT60", "X0542811101000000123456", QString()},
        {"1234567890123", "", vbYes, "", "", troppoLungo},
        {"123456", "VECCHIO", vbNo, "", "VECCHIO", "Attenzione, verranno sovrascritti gli attuali codici IBAN e BBAN.\r"
                                                   "Vuoi continuare con il calcolo dei nuovi codici?"},
        {"123456", "VECCHIO", vbYes, "IT60", "X0542811101000000123456", "Attenzione, verranno sovrascritti gli attuali "
                                                                         "codici IBAN e BBAN.\rVuoi continuare con il "
                                                                         "calcolo dei nuovi codici?"},
        {"", "", vbYes, "", "", "Per poter effettuare il calcolo dei codici IBAN e BBAN deveno essere specificati il "
                                "codice ABI, il codice CAB (banca/agenzia) ed il numero di conto corrente.\r"
                                "Impossibile calcolare i codici."},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.conto);
        ui.messages.clear();
        auto f = dialogo();
        f->txtCodiceBanca->setText("03069");
        f->txtCodiceAgenzia->setText("01600");
        f->txtContoCorrente->setText(QString::fromLatin1(k.conto));
        f->txtBban->setText(QString::fromLatin1(k.bbanPrima));
        if (*k.bbanPrima) ui.answer(k.risposta);
        f->cmdCalcolaBBAN_Click();
        EXPECT_EQ(f->txtIban->text(), k.iban);
        EXPECT_EQ(f->txtBban->text(), k.bban);
        EXPECT_TRUE(modComuniRavo::VerificaIban(f->txtIban->text() + f->txtBban->text()) || QString(k.iban).isEmpty());
        if (k.messaggio.isNull()) EXPECT_TRUE(ui.messages.empty());
        else EXPECT_EQ(messaggi().value(0), k.messaggio);
    }
    // A party without nation (a supplier code that does not exist): said, nothing computed.
    ui.messages.clear();
    w->cmbTipo->setCurrentIndex(1);
    auto f = dialogo();
    f->txtContoCorrente->setText("123456");
    f->cmdCalcolaBBAN_Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith("Non è stata trovata una nazione associata all'anagrafica"));
    EXPECT_TRUE(f->txtBban->text().isEmpty());
}

// The bank fields: letters open the list, a chosen key fills both codes, the list
// closed without a choice empties both, an unknown code keeps the focus, the
// bank emptied empties the branch.
TEST_P(Effetto, BancaEAgenzia) {
    carica();
    auto f = dialogo();
    f->show();
    AttivaFinestra(f.get());
    Lista l;
    rispondiLista(&l, 1);
    f->txtCodiceBanca->setText("Filiale");
    bool Cancel = false;
    f->txtCodiceBanca_Validate(Cancel);
    EXPECT_EQ(f->txtCodiceBanca->text(), "03069");
    EXPECT_EQ(f->txtCodiceAgenzia->text(), "01600");
    EXPECT_EQ(f->txtDescrizioneAgenzia->text(), "Filiale di Milano");
    ASSERT_EQ(l.righe.size(), 1u) << "searched by description";

    rispondiLista(nullptr, Esc);
    AttivaFinestra(f.get());
    f->txtCodiceBanca->setFocus();
    QTest::keyClick(f->txtCodiceBanca, Qt::Key_F4);
    EXPECT_EQ(f->txtCodiceBanca->text(), "");
    EXPECT_EQ(f->txtCodiceAgenzia->text(), "");
    EXPECT_EQ(f->txtDescrizioneBanca->text(), "");
    EXPECT_TRUE(ui.messages.empty());

    f->txtCodiceBanca->setText("99");
    f->txtCodiceBanca_Validate(Cancel);
    EXPECT_TRUE(Cancel);
    EXPECT_EQ(f->txtCodiceBanca->text(), "00099");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Codice inesistente.");

    f->txtCodiceBanca->setText("3069");
    f->txtCodiceAgenzia->setText("1600");
    f->txtCodiceBanca_Validate(Cancel);
    f->txtCodiceAgenzia_Validate(Cancel);
    EXPECT_FALSE(Cancel);
    EXPECT_EQ(f->txtCodiceAgenzia->text(), "01600");
    f->txtCodiceBanca->clear();
    f->txtCodiceBanca_Validate(Cancel);
    EXPECT_EQ(f->txtCodiceAgenzia->text(), "");
    EXPECT_EQ(f->txtDescrizioneAgenzia->text(), "");
}

// The account-currency amounts follow the opener's rate (0 or empty counts 1) and
// the amounts take the decimals of the document's currency.
TEST_P(Effetto, ImportiEDecimali) {
    esegui("DELETE FROM [Valute]");
    esegui("INSERT INTO [Valute] ([Codice Valuta], [Descrizione valuta], [Simbolo valuta], [Numero decimali valuta]) "
           "VALUES ('07', 'Yen', 'JPY', 0)");
    carica();
    struct Caso {
        const char* cambio;
        const char* pagare;
    };
    for (const Caso& k : {Caso{"", "1.000,00"}, Caso{"0", "1.000,00"}, Caso{"4", "250,00"}}) {
        w->txtCambio->SetText(QString::fromLatin1(k.cambio));
        auto f = dialogo();
        f->txtImportoPagareValuta->SetText("1.000,00");
        f->txtBolloValuta->SetText("8,00");
        f->Aggiorna_Totali();
        EXPECT_EQ(f->txtImportoPagare->text(), k.pagare) << k.cambio;
    }
    EXPECT_EQ(dialogo()->txtImportoPagareValuta->Decimali(), 2);
    EXPECT_EQ(dialogo()->lblBollo->text(), "Bollo in EUR");
    w->txtCodValuta->setText("07");
    EXPECT_EQ(dialogo()->txtImportoPagareValuta->Decimali(), 0);
}

// The payments of the due date open with its number and amount; the picture of the dialog.
TEST_P(Effetto, PagamentiEImmagine) {
    carica();
    QString progressivo, totale;
    int righe = -1;
    frmEffetto::MostraElencoPagamenti = [&](frmScadenzePagamenti& p) {
        progressivo = p.txtProgressivoScadenza->text();
        totale = p.txtTotali[0]->Text();
        righe = p.vsPagamenti->Rows() - 1;
    };
    frmScadenze::MostraEffetto = [](frmEffetto& f) {
        f.show();
        AttivaFinestra(&f);
        const QString cartella = QDir::tempPath() + QStringLiteral("/ravo-immagini");
        QDir().mkpath(cartella);
        EXPECT_TRUE(f.grab().toImage().save(cartella + QStringLiteral("/frmEffetto.png")));
        for (const auto& d : DifettiFinestra(&f)) ADD_FAILURE() << d.controllo.toStdString() << ": " << d.difetto.toStdString();
        QTest::mouseClick(f.cmdPagamenti, Qt::LeftButton);
        f.close();
    };
    w->vsScadenze->setRow(2);
    w->cmdVar_Click();
    EXPECT_EQ(progressivo, "102");
    EXPECT_EQ(totale, "300,00");
    EXPECT_EQ(righe, 1);
}

RAVO_BOTH_KINDS(Effetto);

} // namespace
