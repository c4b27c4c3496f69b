// The due-date window's document commands and header fields: navigation over the
// archive in key order, look-up, deletion with its journal links and payments in
// one transaction, the header fields' formats, lists and currency, the generation
// of the due dates and the reopening of an unpaid bill.
#include "AzioniUtente.h"
#include "QtPrinters.h"
#include "common/modComuniRavo.h"
#include "duedates/clsScadenze.h"
#include "client/duedates/frmEffetto.h"
#include "client/duedates/tests/FinestraScadenzeTest.h"
#include "fields/FormEvents.h"
#include "fields/tests/RispostaLista.h"
#include "inputs/CambioBox.h"
#include "inputs/ValutaBox.h"
#include "ui/DataDiversaPrompt.h"
#include <QCheckBox>
#include <QDate>
#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;
namespace mcr = ravo::client::modComuniRavo;

namespace {

class ComandiScadenze : public FinestraScadenze {
protected:
    std::function<void(frmEffetto&)> m_mostra;

    void SetUp() override {
        FinestraScadenze::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_mostra = frmScadenze::MostraEffetto;
        // Around document 7 (customer 000012): the same code as another party and kind, and a later code.
        documento(201, "AL", "000012", 3, "2025-01-05");
        documento(202, "FO", "000012", 2, "2024-12-01");
        documento(203, "CL", "000013", 8, "2025-02-01");
        esegui("DELETE FROM [Valute]");
        esegui("INSERT INTO [Valute] ([Codice Valuta], [Descrizione valuta], [Simbolo valuta], [Cambio], "
               "[Numero decimali valuta]) VALUES ('07', 'Yen', 'JPY', 150, 0)");
    }
    void TearDown() override {
        frmScadenze::MostraEffetto = m_mostra;
        FinestraScadenze::TearDown();
    }
    void documento(int n, const char* tipo, const char* codice, int numero, const char* data) {
        esegui("INSERT INTO [Scadenziario] ([Numero Progressivo], [Progressivo Documento], [Tipo], [Codice Cliente], "
               "[Numero Documento], [Serie], [Data Documento], [Data Scadenza], [Tipo di Effetto], [Importo Documento], "
               "[Importo Scadenza], [Importo Pagato]) VALUES (?, ?, ?, ?, ?, '', ?, ?, 'RD', 100, 100, 0)",
               {Variant(n), Variant(n), Variant(tipo), Variant(codice), Variant(numero), Variant(D(data)), Variant(D(data))});
    }
    // The document the window shows, as "kind code date number".
    QString mostrato() const {
        return w->cmbTipo->currentText() + " " + w->txtCliFor->text() + " " + w->txtDataDoc->Text() + " " +
               w->txtNumeroDoc->text();
    }
    void vuota() {
        w = std::make_unique<frmScadenze>();
        w->show();
        AttivaFinestra(w.get());
        QApplication::processEvents();
    }
    bool valida(QWidget* campo) { return FormEvents::of(campo)->Validate(campo); }
};

// The archive walked in key order: code, then kind ("AL" < "CL" < "FO"), date and
// number; from an empty window the last and the first; a beep at the end. Cancel
// of the closing question moves on without saving; a save that fails stays.
TEST_P(ComandiScadenze, Navigazione) {
    vuota();
    w->Successivo();
    EXPECT_EQ(mostrato(), "Cliente 000013 01/02/2025 8");
    EXPECT_EQ(w->vsScadenze->Rows(), 2);
    EXPECT_FALSE(w->txtCliFor->isEnabled());
    vuota();
    w->Precedente();
    EXPECT_EQ(mostrato(), "Altro 000012 05/01/2025 3");
    QStringList visti;
    for (int i = 0; i < 3; ++i) {
        w->Successivo();
        visti << mostrato();
    }
    EXPECT_EQ(visti, (QStringList{"Cliente 000012 10/01/2025 7", "Fornitore 000012 01/12/2024 2",
                                  "Cliente 000013 01/02/2025 8"}));
    const int beep = ui.beeps;
    w->Successivo();
    EXPECT_EQ(ui.beeps, beep + 1);
    EXPECT_EQ(mostrato(), "Cliente 000013 01/02/2025 8");

    // Back on document 7, changed: Cancel moves on, nothing stored.
    w->Precedente();
    w->Precedente();
    ASSERT_EQ(mostrato(), "Cliente 000012 10/01/2025 7");
    w->vsScadenze->setTextMatrix(1, frmScadenze::colImportoScadenza, "450,00");
    w->Modificato = true;
    ui.messages.clear();
    ui.answer(vbCancel);
    w->Successivo();
    EXPECT_EQ(mostrato(), "Fornitore 000012 01/12/2024 2");
    EXPECT_EQ(conta("SELECT count(*) FROM [Scadenziario] WHERE [Importo Scadenza] = 450"), 0);
    EXPECT_EQ(messaggi().value(0), "Vuoi mantenere le modifiche?");

    // Yes with a document that does not balance: said, and the window stays on it.
    w->Precedente();
    w->vsScadenze->setTextMatrix(1, frmScadenze::colImportoScadenza, "450,00");
    w->Aggiorna_Totali();
    w->Modificato = true;
    ui.messages.clear();
    ui.answer(vbYes);
    w->Successivo();
    EXPECT_EQ(mostrato(), "Cliente 000012 10/01/2025 7");
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[1].prompt.startsWith("Manca quadratura"));
}

// A document of kind "Altro" found by the look-up opens as "Altro".
TEST_P(ComandiScadenze, RicercaAltro) {
    vuota();
    w->cmbTipo->setCurrentIndex(2);
    Lista l;
    rispondiLista(&l, 1);
    w->Ricerca();
    QApplication::processEvents();
    EXPECT_EQ(l.titolo, "Ricerca scadenze");
    EXPECT_EQ(l.righe.size(), 1u) << "only the kind asked for";
    EXPECT_EQ(mostrato(), "Altro 000012 05/01/2025 3");
    EXPECT_EQ(w->vsScadenze->Rows(), 2) << "the document opened";
    EXPECT_EQ(w->vsScadenze->TextMatrix(1, frmScadenze::colNumeroProgressivo), "201");
}

// Deletion: the seven fixed lines whatever the state, the journal links and
// payments of the deleted due dates cleared, a refusal deleting nothing, a failure
// rolling everything back; a document without states asks once.
TEST_P(ComandiScadenze, Cancellazione) {
    const QString setteRighe =
        "Almeno una delle scadenze nell'archivio si trovano nel seguente stato: \r- Scadenza parzialmente o totalmente "
        "pagata.\r- Scadenza presentata in distinta.\r- Scadenza emessa.\r- Scadenza unificata.\r- Scadenza "
        "contabilizzata.\r- Scadenza collegata a prima nota.\r- Scadenza con pagamenti associati.\rSi desidera "
        "proseguire ugualmente con la cancellazione?";
    auto documento7 = [this] {
        return conta("SELECT count(*) FROM [Scadenziario] WHERE [Numero Documento] = 7");
    };
    apri();
    ASSERT_TRUE(w->Localizza_Record());
    ui.messages.clear();
    ui.answer(vbYes);
    ui.answer(vbNo);
    w->Cancella();
    EXPECT_EQ(messaggi(), (QStringList{"Sei sicuro di procedere all'eliminazione ?", setteRighe}));
    EXPECT_EQ(documento7(), 3);

    // The database refuses the last deletion: all back as stored, the window with its data.
    const QString trigger =
        isPostgres()
            ? "CREATE FUNCTION rifiuta_del() RETURNS trigger AS $$ BEGIN IF OLD.\"numero progressivo\" = 103 THEN "
              "RAISE EXCEPTION 'rifiutato'; END IF; RETURN OLD; END $$ LANGUAGE plpgsql"
            : "CREATE TRIGGER rifiuta_del BEFORE DELETE ON [Scadenziario] WHEN OLD.[Numero Progressivo] = 103 "
              "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END";
    esegui(trigger);
    if (isPostgres())
        esegui("CREATE TRIGGER rifiuta_del BEFORE DELETE ON \"scadenziario\" FOR EACH ROW EXECUTE FUNCTION rifiuta_del()");
    ui.messages.clear();
    ui.answer(vbYes);
    ui.answer(vbYes);
    w->Cancella();
    EXPECT_EQ(messaggi().value(2), "Errore durante la cancellazione del record.");
    EXPECT_EQ(documento7(), 3);
    EXPECT_EQ(conta("SELECT count(*) FROM [Scadenziario Pagamenti]"), 1);
    EXPECT_EQ(conta("SELECT count(*) FROM [Prima Nota] WHERE [KeyScadenze] = 102"), 1);
    EXPECT_EQ(w->vsScadenze->Rows(), 4);
    EXPECT_EQ(cn->TransactionLevel(), 0);
    esegui(isPostgres() ? "DROP TRIGGER rifiuta_del ON \"scadenziario\"" : "DROP TRIGGER rifiuta_del");

    // No state but a journal link and a payment: one question, then all gone with the report.
    esegui("UPDATE [Scadenziario] SET [Flag Unificata] = 0");
    ui.messages.clear();
    ui.answer(vbYes);
    w->Cancella();
    EXPECT_EQ(messaggi(), (QStringList{"Sei sicuro di procedere all'eliminazione ?",
                                       "Attenzione sono state eseguite le seguenti operazioni automatiche: \r"
                                       "- Aggiornati n. 1 record di prima nota, rimosso il riferimento dell'effetto n. 102.\r"
                                       "- Rimossi n. 1 record di pagamento collegati all'effetto n. 102.\r"}));
    EXPECT_EQ(documento7(), 0);
    EXPECT_EQ(conta("SELECT count(*) FROM [Scadenziario]"), 3) << "the other documents stay";
    EXPECT_EQ(conta("SELECT count(*) FROM [Scadenziario Pagamenti]"), 0);
    EXPECT_EQ(conta("SELECT count(*) FROM [Prima Nota] WHERE [KeyScadenze] = 102"), 0);
    EXPECT_EQ(w->vsScadenze->Rows(), 1);
    EXPECT_TRUE(w->cmbTipo->isEnabled());
    EXPECT_TRUE(w->txtNumeroDoc->text().isEmpty());
}

// The header fields: codes put in their form, the bank list filling both codes
// from the branch, the contract checked, the currency applied only when changed,
// its decimals shaping the grid's columns without changing their amounts.
TEST_P(ComandiScadenze, CampiDiTestata) {
    esegui("INSERT INTO [Pagamenti] ([Codice Pagamento], [Descrizione Pagamento]) VALUES ('005', 'Bonifico 60 gg')");
    esegui("DELETE FROM [PA Contratti]");
    esegui("INSERT INTO [PA Contratti] ([Codice], [Descrizione]) VALUES ('CIG-2025', 'Fornitura')");
    apri();
    ASSERT_TRUE(w->Localizza_Record());
    w->ImpostaModoDati8();
    ui.messages.clear();
    struct Caso {
        QLineEdit* campo;
        const char* digitato;
        const char* atteso;
        const char* messaggio;
    };
    const Caso casi[] = {
        {w->txtCodicePagamento, "5", "005", ""},
        {w->txtCodicePagamento, "0", "0", "Codice inesistente."},
        {w->txtCodContratto[0], "NESSUNO", "NESSUNO", "Codice contratto PA inesistente."},
        {w->txtCodContratto[0], "CIG-2025", "CIG-2025", ""},
        {w->txtCodiceAgenzia, "99", "00099", "Codice inesistente."},
        {w->txtSerieDoc, "b", "B", ""},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.digitato);
        ui.messages.clear();
        k.campo->setText(QString::fromLatin1(k.digitato));
        EXPECT_EQ(valida(k.campo), !*k.messaggio);
        EXPECT_EQ(k.campo->text(), k.atteso);
        EXPECT_EQ(messaggi().value(0), k.messaggio);
    }
    EXPECT_EQ(w->txtDesPagamento->text(), "") << "the last code looked up was unknown";

    // The bank emptied empties the branch; F4 on the branch fills both and focuses the bank.
    w->txtCodiceBanca->clear();
    EXPECT_TRUE(valida(w->txtCodiceBanca));
    EXPECT_EQ(w->txtCodiceAgenzia->text(), "");
    EXPECT_EQ(w->txtDescrizioneAgenzia->text(), "");
    rispondiLista(nullptr, 2);
    AttivaFinestra(w.get());
    w->txtCodiceAgenzia->setFocus();
    QTest::keyClick(w->txtCodiceAgenzia, Qt::Key_F4);
    EXPECT_EQ(w->txtCodiceBanca->text(), "03069");
    EXPECT_EQ(w->txtCodiceAgenzia->text(), "01600");
    EXPECT_EQ(w->txtDescrizioneAgenzia->text(), "Filiale di Milano");
    AttivaFinestra(w.get());
    EXPECT_TRUE(w->txtCodiceBanca->hasFocus());

    // The currency: a new code applies its rate and decimals (the grid's amounts stay),
    // the same code left again keeps a typed rate, an unknown one goes back to the company's decimals.
    FormEvents* ev = FormEvents::of(w.get());
    ui.messages.clear();
    ev->RunGotFocus(w->txtCodValuta);
    w->txtCodValuta->setText("7");
    EXPECT_TRUE(valida(w->txtCodValuta));
    EXPECT_EQ(w->txtCodValuta->text(), "07");
    EXPECT_EQ(w->txtDesValuta->text(), "Yen");
    EXPECT_EQ(w->txtCambio->Text(), mcr::FormattaCambio(Variant(150.0)));
    EXPECT_EQ(w->vsScadenze->ColFormat(frmScadenze::colImportoScadenza), "###,###,###,###,##0");
    EXPECT_EQ(w->vsScadenze->ColFormat(frmScadenze::colImportoPagato), "###,###,###,###,##0");
    EXPECT_EQ(w->vsScadenze->TextMatrix(1, frmScadenze::colImportoScadenza), "400");
    // An amount with decimals the new currency lacks keeps them (a save would store it rounded).
    w->Formatta_Colonne_Valuta_Griglie(2);
    w->vsScadenze->setTextMatrix(2, frmScadenze::colImportoScadenza, "300,50");
    w->Formatta_Colonne_Valuta_Griglie(0);
    EXPECT_EQ(mcr::ConvertiInCurrency(Variant(w->vsScadenze->TextMatrix(2, frmScadenze::colImportoScadenza))), C("300.5"));
    w->vsScadenze->setTextMatrix(2, frmScadenze::colImportoScadenza, "300");
    w->Formatta_Colonne_Valuta_Griglie(0);
    w->txtCambio->SetText("140");
    ev->RunGotFocus(w->txtCodValuta);
    EXPECT_TRUE(valida(w->txtCodValuta));
    EXPECT_EQ(mcr::ConvertiInDouble(Variant(w->txtCambio->Text())), 140.0);
    ev->RunGotFocus(w->txtCodValuta);
    w->txtCodValuta->setText("99");
    EXPECT_FALSE(valida(w->txtCodValuta));
    EXPECT_EQ(messaggi(), QStringList{"Codice valuta non in archivio."});
    EXPECT_EQ(w->vsScadenze->ColFormat(frmScadenze::colImportoScadenza), "###,###,###,###,##0.00");
    EXPECT_EQ(w->txtDesValuta->text(), "Yen") << "description kept";

    // Kind "Altro": an empty party passes, a code is refused.
    vuota();
    w->cmbTipo->setCurrentIndex(2);
    ui.messages.clear();
    EXPECT_TRUE(valida(w->txtCliFor));
    w->txtCliFor->setText("12");
    EXPECT_FALSE(valida(w->txtCliFor));
    EXPECT_EQ(messaggi(), QStringList{"Codice inesistente."});
    w->cmbTipo->setCurrentIndex(0);
    EXPECT_TRUE(valida(w->txtCliFor));
    EXPECT_EQ(w->txtCliFor->text(), "000012");
    EXPECT_EQ(w->txtRagioneSociale->text(), "Rossi Spa");
}

// Generation: the service's rows cell by cell, once only, from today's date when
// the document has none, without the typed series; terms counting from another
// date ask it; the window then counts as changed.
TEST_P(ComandiScadenze, Generazione) {
    esegui("DELETE FROM [Importi Fissi]");
    esegui("INSERT INTO [Pagamenti] ([Codice Pagamento], [Descrizione Pagamento], [Tipo Pagamento], [Flag prima rata], "
           "[Numero Rate], [Flag Inizio Scadenza], [Numero Giorni Inizio Scadenza], [Periodicità]) VALUES "
           "('015', 'Ri.Ba. 30-60-90', 'RB', 'NO', 3, 'DF', 30, 30), "
           "('016', 'Data diversa', 'RD', 'NO', 1, 'DD', 30, 30)");
    ScriptedDataDiversaPrompt prompt;
    apri("000013", "9");
    ASSERT_FALSE(w->Localizza_Record());
    w->txtTotaleDocValuta->SetText("1.000,00");
    w->txtCodicePagamento->setText("015");
    w->txtSerieDoc->setText("B");
    w->txtDataDoc->SetText("__/__/____");
    w->Modificato = false;
    w->cmdGeneraScadenze_Click();
    ASSERT_EQ(w->vsScadenze->Rows(), 4);
    EXPECT_TRUE(w->Modificato);
    EXPECT_EQ(w->txtTotali[0]->Text(), "1.000,00");
    // The same rows as the service gives for today's date and no series.
    clsScadenze s;
    s.cn = cn;
    std::vector<ScadenzaGenerata> attese;
    qint32 n = 0;
    const Variant zero{Currency()};
    s.GeneraScadenze(attese, n, Variant("C"), Variant("000013"), Variant(QDate::currentDate()), Variant(C("9")),
                     Variant(QString()), Variant(C("1000")), zero, zero, zero, zero, zero, zero, zero, zero,
                     Variant(QString()), Variant(1.0), Variant("015"), Variant(QString()), Variant(QString()));
    ASSERT_EQ(n, 3);
    for (int r = 1; r <= 3; ++r)
        for (int c = 0; c < frmScadenze::kColonne; ++c)
            EXPECT_EQ(w->vsScadenze->TextMatrix(r, c), attese[size_t(r - 1)].celle.value(c)) << r << "," << c;
    EXPECT_TRUE(w->vsScadenze->TextMatrix(1, frmScadenze::colTipoPagamento).startsWith("RB "));
    // Once only.
    const int beep = ui.beeps;
    w->cmdGeneraScadenze_Click();
    EXPECT_EQ(w->vsScadenze->Rows(), 4);
    EXPECT_EQ(ui.beeps, beep + 1);

    // Terms counting from another date: the service asks it (the window never gives one).
    w->vsScadenze->setRows(1);
    w->txtCodicePagamento->setText("016");
    prompt.answer(QDate(2025, 3, 10));
    w->cmdGeneraScadenze_Click();
    EXPECT_EQ(prompt.chiesta, 1);
    ASSERT_EQ(w->vsScadenze->Rows(), 2);
    attese.clear();
    n = 0;
    s.GeneraScadenze(attese, n, Variant("C"), Variant("000013"), Variant(QDate::currentDate()), Variant(C("9")),
                     Variant(QString()), Variant(C("1000")), zero, zero, zero, zero, zero, zero, zero, zero,
                     Variant(QString()), Variant(1.0), Variant("016"), Variant(QString()), Variant(QString()),
                     Variant(QDate(2025, 3, 10)));
    ASSERT_EQ(n, 1);
    EXPECT_EQ(w->vsScadenze->TextMatrix(1, frmScadenze::colScadenza), attese[0].celle.value(frmScadenze::colScadenza));
}

// Reopening an unpaid bill: the new due date prepared from the selected row (the
// whole amount, nothing paid, the header's bank, the row's account, the unpaid
// number and note), added last and selected, the old row noted; cancelled, nothing.
TEST_P(ComandiScadenze, ScadenzaInsoluta) {
    esegui("INSERT INTO [Banche Clienti] ([Codice Banca], [Codice Agenzia], [Descrizione]) VALUES "
           "('05428', '', 'Banca Due')");
    esegui("UPDATE [Scadenziario] SET [Importo Pagato] = 120, [Codice Banca] = '05428', [Codice Agenzia] = '', "
           "[Conto Corrente] = '777' WHERE [Numero Progressivo] = 102");
    apri();
    ASSERT_TRUE(w->Localizza_Record());
    FlexGrid* g = w->vsScadenze;
    ui.messages.clear();
    g->clearSelection();
    w->cmdInsoluta_Click();
    EXPECT_EQ(messaggi(), QStringList{"Selezionare la scadenza da riaprire perchè insoluta."});

    g->setIsSelected(2, true);
    w->txtCambio->SetText("2");
    QStringList visto;
    frmScadenze::MostraEffetto = [&](frmEffetto& f) {
        visto << f.windowTitle() << f.cmbTipoPagamento->currentText() << f.txtDescrizione->text()
              << f.txtImportoPagareValuta->Text() << f.txtImportoPagatoValuta->Text() << f.txtImportoPagare->text()
              << f.txtCodiceBanca->text() << f.txtDescrizioneBanca->text() << f.txtContoCorrente->text()
              << QString::number(f.chkDaInsoluto->isChecked()) << QString::number(f.chkStampato->isChecked())
              << f.txtNumeroEffettoInsoluto->text() << f.txtNote->text() << f.txtProgressivoScadenza->text()
              << f.txtDataScadenza->Text() << f.cmbUnificazione->currentText() << f.txtRigo->text();
        f.txtDataScadenza->SetText("30/06/2025");
        f.Ok();
    };
    w->Modificato = false;
    w->cmdInsoluta_Click();
    EXPECT_EQ(visto, (QStringList{"Nuova scadenza generata da scadenza insoluta", "RB Ric.Bancaria", "Fattura 7",
                                  "300,00", "0,00", "150,00", "03069", "Banca Uno", "777", "1", "0", "102",
                                  "Gener.da eff. n.102 insoluto.", "", "__/__/____", "Scadenza normale", "4"}));
    EXPECT_TRUE(ui.messages.size() == 1u) << messaggi().join('|').toStdString();
    ASSERT_EQ(g->Rows(), 5);
    EXPECT_EQ(g->TextMatrix(2, frmScadenze::colNote), "Scadenza insoluta");
    EXPECT_EQ(g->TextMatrix(4, frmScadenze::colInsoluto), "x");
    EXPECT_EQ(g->TextMatrix(4, frmScadenze::colNumeroEffettoInsoluto), "102");
    EXPECT_EQ(g->TextMatrix(4, frmScadenze::colImportoPagato), "0,00");
    EXPECT_EQ(g->Row(), 4);
    EXPECT_TRUE(g->IsSelected(4));
    EXPECT_TRUE(w->Modificato);
    EXPECT_EQ(w->txtCodiceBanca->text(), "03069") << "the header keeps its bank";

    // Cancelled: the old row's note stays.
    g->clearSelection();
    g->setIsSelected(1, true);
    frmScadenze::MostraEffetto = [](frmEffetto& f) { f.close(); };
    w->cmdInsoluta_Click();
    EXPECT_EQ(g->Rows(), 5);
    EXPECT_EQ(g->TextMatrix(1, frmScadenze::colNote), "");
}

// Restore: asked even without changes; Yes reloads the stored document, No keeps
// the window; on an empty window it only resets. The header's IBAN computation
// refuses an account that cannot fit the BBAN.
TEST_P(ComandiScadenze, RipristinoEIbanDiTestata) {
    apri();
    ASSERT_TRUE(w->Localizza_Record());
    w->vsScadenze->RemoveItem(1);
    ui.messages.clear();
    ui.answer(vbNo);
    w->Ripristina();
    EXPECT_EQ(w->vsScadenze->Rows(), 3);
    ui.answer(vbYes);
    w->Ripristina();
    EXPECT_EQ(messaggi(), (QStringList{"I dati sono stati modificati.\rVuoi ripristinare?",
                                       "I dati sono stati modificati.\rVuoi ripristinare?"}));
    EXPECT_EQ(w->vsScadenze->Rows(), 4);
    EXPECT_FALSE(w->Modificato);

    esegui("DELETE FROM [Nazioni]");
    esegui("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Codice ISO]) VALUES ('001', 'Italia', 'IT')");
    esegui("UPDATE [Anagrafica Clienti] SET [Codice Nazione] = '001'");
    esegui("UPDATE [Banche Clienti] SET [Codice ABI] = '05428', [Codice CAB] = '11101'");
    ui.messages.clear();
    w->txtNumeroCC->setText("1234567890123");
    w->cmdCalcolaBBAN_Click();
    EXPECT_EQ(messaggi(), QStringList{"Il numero di conto corrente supera i 12 caratteri del BBAN, impossibile calcolare i codici."});
    EXPECT_TRUE(w->txtBban->text().isEmpty());
    w->txtNumeroCC->setText("12/34/56");
    w->Modificato = false;
    w->cmdCalcolaBBAN_Click();
    EXPECT_EQ(w->txtIban->text() + w->txtBban->text(), "IT60X0542811101000000123456");
    EXPECT_TRUE(w->Modificato);

    vuota();
    w->txtCliFor->setText("000012");
    ui.answer(vbYes);
    w->Ripristina();
    EXPECT_TRUE(w->txtCliFor->text().isEmpty());
}

// The account number typed in the header goes to the rows that held the header's
// number (and to those that had none) and is saved with them; a row with a
// number of its own keeps it.
TEST_P(ComandiScadenze, NumeroContoDiTestataSalvato) {
    apri();
    ASSERT_TRUE(w->Localizza_Record());
    w->ImpostaModoDati8();
    ASSERT_EQ(w->txtNumeroCC->text(), "12345");
    w->vsScadenze->setTextMatrix(2, frmScadenze::colContoCorrente, "55555");
    w->vsScadenze->setTextMatrix(3, frmScadenze::colContoCorrente, "");
    w->Modificato = false;
    DigitaTesto(w->txtNumeroCC, "000099887766");
    ASSERT_EQ(w->txtNumeroCC->text(), "000099887766") << w->txtNumeroCC->isEnabled() << w->txtNumeroCC->isReadOnly();
    EXPECT_EQ(colonna(frmScadenze::colContoCorrente), (QStringList{"000099887766", "55555", "000099887766"}));
    EXPECT_TRUE(w->Modificato);
    bool Cancel = false;
    ASSERT_TRUE(w->Verifica_campi_obbligatori()) << messaggi().join('\n').toStdString();
    ASSERT_TRUE(w->Salva_Record(Cancel));
    QStringList memorizzati;
    db::Recordset rs;
    rs.Open("SELECT [Conto corrente] FROM [Scadenziario] WHERE [Progressivo Documento] = ? ORDER BY [Numero Progressivo]",
            cn, db::CursorType::Static, db::LockType::ReadOnly, {Variant(w->txtProgressivoDocumento->text().toInt())});
    for (; !rs.Eof(); rs.MoveNext()) memorizzati << vb::AsText(rs.Fields(0).Value());
    rs.Close();
    EXPECT_EQ(memorizzati, (QStringList{"000099887766", "55555", "000099887766"}));
}

// A whole IBAN pasted or typed into the four-character head fills IBAN and BBAN.
TEST_P(ComandiScadenze, IbanInteroNeiDueCampi) {
    apri();
    ASSERT_TRUE(w->Localizza_Record());
    w->ImpostaModoDati8();
    struct Caso {
        bool incolla;
        const char* testo;
        const char* iban;
        const char* bban;
    };
    const Caso casi[] = {
        {true, "IT60 X054 2811 1010 0000 0123 456", "IT60", "X0542811101000000123456"},
        {true, "IT60X0542811101000000123456", "IT60", "X0542811101000000123456"},
        {false, "IT60X0542811101000000123456", "IT60", "X0542811101000000123456"},
        {true, "IT6", "IT6", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.testo);
        w->txtIban->clear();
        w->txtBban->clear();
        AttivaFinestra(w.get());
        w->txtIban->setFocus();
        QApplication::processEvents();
        if (c.incolla) {
            QGuiApplication::clipboard()->setText(QString::fromLatin1(c.testo));
            QTest::keyClick(w->txtIban, Qt::Key_V, Qt::ControlModifier);
        } else {
            // Each key to the field that has the focus, as the keyboard sends it.
            for (const QChar ch : QString::fromLatin1(c.testo)) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        }
        QApplication::processEvents();
        EXPECT_EQ(w->txtIban->text(), QString::fromLatin1(c.iban)) << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none") << " " << w->txtBban->isEnabled();
        EXPECT_EQ(w->txtBban->text(), QString::fromLatin1(c.bban));
    }
}

RAVO_BOTH_KINDS(ComandiScadenze);

// On the standard tables of a new company: a customer invoice typed as from the
// menu, its due dates generated with the standard terms "015" (three bank
// receipts at 30, 60 and 90 days end of month), balancing, and stored.
class DocumentoStandard : public ScadenzeTest {};

TEST_P(DocumentoStandard, RicevuteBancarieGenerateESalvate) {
    esegui("DELETE FROM [Anagrafica Clienti]");
    esegui("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Codice Pagamento]) "
           "VALUES ('000001', 'Alfa Srl', '015')");
    esegui("DELETE FROM [Scadenziario]");
    auto w = std::make_unique<frmScadenze>();
    w->show();
    AttivaFinestra(w.get());
    QApplication::processEvents();
    DigitaTesto(w->txtCliFor, "1");
    w->txtDataDoc->SetText("15/01/2025");
    DigitaTesto(w->txtNumeroDoc, "12");
    w->txtTotaleDocValuta->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(w->txtRagioneSociale->text(), "Alfa Srl");
    EXPECT_EQ(w->txtCodicePagamento->text(), "015");
    w->txtTotaleDocValuta->SetText("1.220,00");
    w->txtIvaDoc->SetText("220,00");
    w->cmdGeneraScadenze_Click();
    ASSERT_EQ(w->vsScadenze->Rows(), 4);
    for (int r = 1; r <= 3; ++r) EXPECT_TRUE(w->vsScadenze->TextMatrix(r, frmScadenze::colTipoPagamento).startsWith("RB "));
    EXPECT_EQ(w->vsScadenze->TextMatrix(1, frmScadenze::colScadenza), "28/02/2025");
    EXPECT_EQ(w->txtTotali[0]->Text(), "1.220,00");
    ASSERT_TRUE(w->Verifica_campi_obbligatori()) << ui.messages.empty();
    bool Cancel = false;
    ASSERT_TRUE(w->Salva_Record(Cancel));
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Scadenziario] WHERE [Codice Cliente] = '000001' AND "
                                  "[Tipo di Effetto] = 'RB' AND [Numero Documento] = 12")),
              3);
    EXPECT_EQ(vb::AsText(cn->Scalar("SELECT sum([Importo Scadenza]) FROM [Scadenziario]")).toDouble(), 1220.0);
}

RAVO_BOTH_KINDS(DocumentoStandard);

} // namespace
