// The invoice-data document editor: the checks in their order with message and
// focus, the confirmation, the proposed numbers, the VAT rows added and removed,
// the tax of a row, the totals and the extended number of a received invoice.
#include "FinestreInvoicedataFixture.h"
#include "controls/FlexGrid.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "invoicedata/frmDatiFattureDettagli.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace ravo;
using namespace ravo::test;
using namespace ravo::client;

namespace {

// Every test opens its own editor on the fixture's database. The expected values count on the data
// already present for the first quarter of 2018, such as registrations 00001 and 00003, so a
// change to that data shows up here.
class DettagliDatiFatture : public ImportiInCentesimi<FinestreInvoicedataDb> {
protected:
    void SetUp() override {
        ImportiInCentesimi::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be checked here before going on to the quarter's data.
        if (IsSkipped() || HasFatalFailure()) return;
        Trimestre();
    }
    // A new document of the first quarter of 2018 that passes every check.
    std::unique_ptr<frmDatiFattureDettagli> Nuovo() {
        // The values are written straight into the controls. Each case of ControlliInOrdine then
        // spoils one aspect of this document, so a refusal can only come from what the case
        // changed.
        auto f = Apri<frmDatiFattureDettagli>();
        f->anno = 2018;
        f->Periodo = 0;
        f->txtNumeroReg->setText("00042");
        // The visible label is what marks the document as new; the check for a number already in
        // use depends on it.
        f->lblNuovaReg->setVisible(true);
        f->cmdGenera->setVisible(true);
        f->txtDataReg->SetText("15/02/2018");
        f->txtDataDoc->SetText("14/02/2018");
        f->txtNumeroDoc->setText("7");
        f->txtCliFor->setText("000001");
        f->txtCodCausale->setText("QFT");
        Riga(*f, "001", "Q22", "100,00", "22,00");
        return f;
    }
    static void Riga(frmDatiFattureDettagli& f, const char* n, const char* iva, const char* imponibile,
                     const char* imposta) {
        // Goes straight to the grid without passing through cmdInsIva_Click, so none of its checks
        // apply. The cells are row number, VAT code, rate, taxable amount, tax, nature and the "I"
        // or "S" flag; the rate is fixed at 22,00 and the nature is blank.
        f.vsIVA->InsertRow({n, iva, "22,00", imponibile, imposta, "", "I"});
    }
    static QStringList Numeri(const FlexGrid& g) {
        QStringList n;
        // Starts from 1 because row 0 holds the captions.
        for (int r = 1; r < g.Rows(); ++r) n << g.TextMatrix(r, 0);
        return n;
    }
};

// A compound field may give the focus to a child widget, so a focused descendant counts as the
// field itself.
bool haFuoco(QWidget* campo) {
    QWidget* f = QApplication::focusWidget();
    return f && (f == campo || campo->isAncestorOf(f));
}

// Calls Verifica_campi_obbligatori directly rather than Ok, so the further checks of the
// confirmation stay out of it. A case expects either a silent pass, a refusal with its message and
// focus, or a question answered Yes.
TEST_P(DettagliDatiFatture, ControlliInOrdine) {
    struct Caso {
        const char* nome;
        std::function<void(frmDatiFattureDettagli&)> cambia;
        const char* messaggio;  // nullptr: passes
        // Read only when the document is refused; the cases that pass leave it null.
        std::function<QWidget*(frmDatiFattureDettagli&)> fuoco;
        // Answers queued for the message boxes. Only the credit note question needs one, so the
        // other cases leave the list empty.
        std::vector<MsgBoxResult> risposte = {};
    };
    // Taking a plain function pointer gives the generic lambdas of the table a concrete parameter
    // type before they are wrapped in a std::function.
    const auto ogni = [](QWidget* (*f)(frmDatiFattureDettagli&)) { return std::function<QWidget*(frmDatiFattureDettagli&)>(f); };
    const Caso casi[] = {
        {"numero vuoto", [](auto& f) { f.txtNumeroReg->clear(); }, "Campo obbligatorio.",
         ogni([](auto& f) -> QWidget* { return f.txtNumeroReg; })},
        {"numero presente", [](auto& f) { f.txtNumeroReg->setText("00003"); },
         "Il numero di registrazione indicato è già presente nel periodo, impossibile proseguire.",
         ogni([](auto& f) -> QWidget* { return f.txtNumeroReg; })},
        {"numero presente di un documento esistente",
         [](auto& f) {
             // The same number is refused in the case above. Here the label is hidden, the
             // document is no longer new and finding its own number in the period is accepted.
             f.txtNumeroReg->setText("00003");
             f.lblNuovaReg->setVisible(false);
         },
         nullptr, nullptr},
        {"senza data di registrazione", [](auto& f) { f.txtDataReg->SetText("__/__/____"); }, "Campo obbligatorio.",
         ogni([](auto& f) -> QWidget* { return f.txtDataReg; })},
        {"registrazione il primo giorno", [](auto& f) { f.txtDataReg->SetText("01/01/2018"); }, nullptr, nullptr},
        {"registrazione l'ultimo giorno", [](auto& f) { f.txtDataReg->SetText("31/03/2018"); }, nullptr, nullptr},
        {"registrazione il giorno dopo", [](auto& f) { f.txtDataReg->SetText("01/04/2018"); },
         "La data di registrazione è fuori dal range di date del periodo.",
         ogni([](auto& f) -> QWidget* { return f.txtDataReg; })},
        {"registrazione il giorno prima", [](auto& f) { f.txtDataReg->SetText("31/12/2017"); },
         "La data di registrazione è fuori dal range di date del periodo.",
         ogni([](auto& f) -> QWidget* { return f.txtDataReg; })},
        {"senza data del documento", [](auto& f) { f.txtDataDoc->SetText("__/__/____"); }, "Campo obbligatorio.",
         ogni([](auto& f) -> QWidget* { return f.txtDataDoc; })},
        {"fattura emessa fuori periodo", [](auto& f) { f.txtDataDoc->SetText("31/12/2017"); },
         "La data della fattura è fuori dal range di date del periodo.",
         ogni([](auto& f) -> QWidget* { return f.txtDataDoc; })},
        {"fattura ricevuta fuori periodo",
         [](auto& f) {
             // Index 1 is a received invoice. Its document date may fall outside the quarter,
             // while the same date on an issued one is refused in the previous case.
             f.cmbControparte->setCurrentIndex(1);
             f.txtDataDoc->SetText("31/12/2017");
         },
         nullptr, nullptr},
        {"fattura emessa con numero 0", [](auto& f) { f.txtNumeroDoc->setText("0"); }, "Campo obbligatorio.",
         ogni([](auto& f) -> QWidget* { return f.txtNumeroDoc; })},
        {"fattura emessa senza numero", [](auto& f) { f.txtNumeroDoc->clear(); }, "Campo obbligatorio.",
         ogni([](auto& f) -> QWidget* { return f.txtNumeroDoc; })},
        {"fattura ricevuta senza numero",
         [](auto& f) {
             // A received invoice may lack the document number, which an issued one must have.
             f.cmbControparte->setCurrentIndex(1);
             f.txtNumeroDoc->clear();
         },
         nullptr, nullptr},
        {"senza cliente", [](auto& f) { f.txtCliFor->setText("  "); }, "Campo obbligatorio.",
         ogni([](auto& f) -> QWidget* { return f.txtCliFor; })},
        {"cliente inesistente", [](auto& f) { f.txtCliFor->setText("999999"); }, "Cliente/Fornitore inesistente.",
         ogni([](auto& f) -> QWidget* { return f.txtCliFor; })},
        {"cliente che è solo fornitore", [](auto& f) { f.txtCliFor->setText("F00002"); },
         "Cliente/Fornitore inesistente.", ogni([](auto& f) -> QWidget* { return f.txtCliFor; })},
        {"senza righe IVA", [](auto& f) { f.vsIVA->setRows(1); }, "Inserire almeno una riga IVA.",
         ogni([](auto& f) -> QWidget* { return f.txtCodIva; })},
        {"nota di credito positiva, No",
         [](auto& f) { f.cmbTipoDoc->setCurrentIndex(1); },
         "Si consiglia di verificare 'Imponibili' ed 'Imposte' indicati nella tabella IVA: per le 'Note di credito' "
         "occorre inserire 'Imponibili' ed 'Imposte' con segno negativo.\r\n\r\nSi desidera proseguire ugualmente?",
         ogni([](auto& f) -> QWidget* { return f.txtCodIva; }), {vbNo}},
        {"nota di credito semplificata con una imposta positiva, Sì",
         [](auto& f) {
             // One positive figure is enough to raise the question: row 002 has a taxable amount
             // of zero and a tax of 1,00, while row 001 is negative throughout. The answer Yes
             // lets the document through.
             f.cmbTipoDoc->setCurrentIndex(4);
             f.vsIVA->setRows(1);
             Riga(f, "001", "Q22", "-100,00", "-22,00");
             Riga(f, "002", "Q22", "0,00", "1,00");
         },
         "PASSA", nullptr, {vbYes}},
        {"nota di credito negativa e zero",
         [](auto& f) {
             // Zero does not count as positive, so no question is asked.
             f.cmbTipoDoc->setCurrentIndex(1);
             f.vsIVA->setRows(1);
             Riga(f, "001", "Q22", "-100,00", "-22,00");
             Riga(f, "002", "Q22", "0,00", "0,00");
         },
         nullptr, nullptr},
        {"nota di debito positiva", [](auto& f) { f.cmbTipoDoc->setCurrentIndex(2); }, nullptr, nullptr},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A fresh editor for each case keeps one case's changes from reaching the next.
        auto f = Nuovo();
        c.cambia(*f);
        // Messages shown while the document was being prepared must not be counted among those of
        // the check.
        ui.messages.clear();
        for (MsgBoxResult r : c.risposte) ui.answer(r);
        const bool passa = f->Verifica_campi_obbligatori();
        // A case without a message must pass in silence; a pass that shows a warning is a failure
        // here.
        if (!c.messaggio) {
            EXPECT_TRUE(passa);
            EXPECT_TRUE(ui.messages.empty()) << ui.messages[0].prompt.toStdString();
            continue;
        }
        // Exactly one message is expected, which also shows that the checks stop at the first
        // failure. It is an ASSERT because messages[0] is read below.
        ASSERT_EQ(ui.messages.size(), 1u);
        // This marker stands for a question answered Yes: the message is counted, its text is not
        // compared and the document passes.
        if (QString(c.messaggio) == "PASSA") {
            EXPECT_TRUE(passa);
            continue;
        }
        EXPECT_FALSE(passa);
        EXPECT_EQ(ui.messages[0].prompt, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(ui.messages[0].title, "Dettagli fattura");
        EXPECT_TRUE(haFuoco(c.fuoco(*f)));
    }
}

TEST_P(DettagliDatiFatture, ConfermaSenzaScrivere) {
    // Counted before any confirmation and compared at the end, so a row written by Ok would be
    // noticed.
    const qint64 righe = vb::CLng(cn->Scalar("SELECT count(*) FROM [DatiFattureRighe]"));
    // A blank causal passes the checks, not the confirmation.
    auto f = Nuovo();
    f->txtCodCausale->clear();
    f->Ok();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Codice inesistente.");
    EXPECT_FALSE(f->premutoOk);
    EXPECT_TRUE(haFuoco(f->txtCodCausale));

    ui.messages.clear();
    // The same window is corrected and confirmed again, which shows that a refusal leaves it
    // usable.
    f->txtCodCausale->setText("QFT");
    f->txtDesCausale->setText("Fattura");
    // Removes the row placed by Nuovo, which would otherwise be added to the totals and repeat
    // number 001.
    f->vsIVA->setRows(1);
    Riga(*f, "001", "Q22", "100,00", "22,00");
    Riga(*f, "002", "Q22", "-50,00", "-11,00");
    f->Ok();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(f->premutoOk);
    EXPECT_EQ(f->ID, 0);
    EXPECT_EQ(f->numeroRegistrazione, "00042");
    EXPECT_EQ(f->IndicatoreCliFor, "C");
    // The totals are algebraic sums: 100 - 50 = 50 for the taxable amounts and 22 - 11 = 11 for
    // the tax.
    EXPECT_EQ(f->TotaleImponibile, Currency::fromDecimalText("50"));
    EXPECT_EQ(f->TotaleImposta, Currency::fromDecimalText("11"));
    EXPECT_EQ(f->DesTipoDocumento, "TD01 - Fattura");
    const auto r = f->RigheIva();
    // The vector counts from 0 without the captions, so r[1] is row 002 of the grid. The size is
    // asserted first because of that access.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1].imponib, Currency::fromDecimalText("-50"));
    // The rows are the grid window's to store, with the header.
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [DatiFattureRighe]")), righe);
}

TEST_P(DettagliDatiFatture, NumeroProposto) {
    auto f = Apri<frmDatiFattureDettagli>();
    f->anno = 2019;
    f->Periodo = 2;
    // With no document in the period the numbering starts from 1, padded to five digits.
    EXPECT_EQ(f->GetNumeroRegProposto(), "00001");
    // The highest number is inserted first and the numbers have gaps, so neither counting the rows
    // nor taking the last one gives the right result: the proposal is 41 + 1 = 42. The 00077
    // belongs to period 3 and must not be considered.
    cn->Execute("INSERT INTO [DatiFattureTestate] ([Tipo], [Anno], [Periodo], [NumeroRegistrazione], "
                "[IndicatoreCliFor], [CodiceCliFor]) VALUES (0, 2019, 2, '00041', 'C', '000001'), "
                "(0, 2019, 2, '00007', 'C', '000001'), (0, 2019, 3, '00077', 'C', '000001')");
    EXPECT_EQ(f->GetNumeroRegProposto(), "00042");
    f->txtNumeroReg->clear();
    f->cmdGenera_Click();
    EXPECT_EQ(f->txtNumeroReg->text(), "00042");
    // Another period of the same year has its own numbering and still starts from 00001.
    f->Periodo = 1;
    EXPECT_EQ(f->GetNumeroRegProposto(), "00001");
}

TEST_P(DettagliDatiFatture, RigheIvaInseriteERimosse) {
    auto f = Apri<frmDatiFattureDettagli>();
    FlexGrid& g = *f->vsIVA;
    // Goes through the entry fields and the button handler, as a user would. All the fields are
    // filled at each call because a successful insertion empties them.
    const auto inserisci = [&](const char* n, const char* iva) {
        f->txtRiga->setText(n);
        f->txtCodIva->setText(iva);
        f->txtAliquota->setText("22,00");
        f->txtImporto[0]->SetText("10,00");
        f->txtImporto[1]->SetText("2,20");
        f->cmdInsIva_Click();
    };
    // Clears the selection before setting the new one; -1 leaves no row selected.
    const auto seleziona = [&](int r) {
        for (int i = 1; i < g.Rows(); ++i) g.setIsSelected(i, false);
        if (r > 0) g.setIsSelected(r, true);
    };
    inserisci("001", "Q22");
    inserisci("002", "QRC");
    inserisci("003", "QIC");
    EXPECT_EQ(Numeri(g), QStringList({"001", "002", "003"}));
    // Nature of a sub-code as its parent's, split payment "S", a nature past the list empty.
    EXPECT_EQ(g.TextMatrix(2, 5), "N6 - inversione contabile");
    EXPECT_EQ(g.TextMatrix(2, 6), "S");
    EXPECT_EQ(g.TextMatrix(3, 5), "N3 - non imponibili");
    EXPECT_EQ(g.TextMatrix(1, 6), "I");
    // The entry fields are emptied.
    EXPECT_TRUE(f->txtRiga->text().isEmpty());
    EXPECT_TRUE(f->txtCodIva->text().isEmpty());

    // The cases build on one another: each works on the grid left by the one before, so their
    // order and the expected lists must change together.
    const struct {
        const char* nome;
        int selezionata;
        const char* numero;
        QStringList atteso;
    } casi[] = {
        {"sopra la seconda", 2, "004", {"001", "004", "002", "003"}},
        {"in fondo con l'ultima", 4, "005", {"001", "004", "002", "003", "005"}},
        {"in fondo senza selezione", -1, "006", {"001", "004", "002", "003", "005", "006"}},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        seleziona(c.selezionata);
        inserisci(c.numero, "QXX");
        EXPECT_EQ(Numeri(g), c.atteso);
        // The inserted row also becomes the current row of the grid.
        EXPECT_EQ(g.TextMatrix(g.Row(), 0), c.numero);
    }
    EXPECT_EQ(g.TextMatrix(6, 5), "");

    // A number already in the grid, a blank number or code: nothing added.
    ui.messages.clear();
    // A duplicate is refused with a message and the typed number stays in its field, ready to be
    // corrected.
    inserisci("002", "Q22");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Il numero riga indicato è già presente nella tabella IVA");
    EXPECT_EQ(f->txtRiga->text(), "002");
    // A blank number or code is ignored in silence: the grid keeps its captions and six rows, and
    // the message count stays at the one of the duplicate.
    inserisci("", "Q22");
    inserisci("009", "");
    EXPECT_EQ(g.Rows(), 7);
    EXPECT_EQ(ui.messages.size(), 1u);

    // Removing: the selected row, then the last one without a selection.
    seleziona(2);
    // Row 2 is 004, inserted above 002 by the first case. The second removal, without a selection,
    // takes 006 from the end.
    f->cmdCancIva_Click();
    EXPECT_EQ(Numeri(g), QStringList({"001", "002", "003", "005", "006"}));
    seleziona(-1);
    f->cmdCancIva_Click();
    EXPECT_EQ(Numeri(g), QStringList({"001", "002", "003", "005"}));
}

TEST_P(DettagliDatiFatture, ImpostaDellaRiga) {
    auto f = Apri<frmDatiFattureDettagli>();
    const struct {
        const char *imponibile, *aliquota, *imposta;
    } casi[] = {{"12,34", "22,00", "2,71"}, {"1.000,00", "22,00", "220,00"}, {"-12,34", "22,00", "-2,71"},
                {"0,05", "10,00", "0,01"}, {"-0,05", "10,00", "-0,01"}, {"100,00", "4,00", "4,00"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.imponibile);
        f->txtAliquota->setText(c.aliquota);
        f->txtImporto[0]->SetText(c.imponibile);
        // A tax that none of the cases expects, so a calculation that left the field alone would
        // be noticed.
        f->txtImporto[1]->SetText("999,00");
        f->CalcolaImposta();
        EXPECT_EQ(f->txtImporto[1]->Text(), c.imposta);
    }
}

TEST_P(DettagliDatiFatture, NumeroEstesoDellaFatturaRicevuta) {
    auto f = Apri<frmDatiFattureDettagli>();
    const struct {
        int controparte;
        const char *numero, *serie, *esteso, *atteso;
    } casi[] = {{1, "123", " b ", "", "123/B"}, {1, "123", "  ", "", "123"}, {1, "123", "b", "A-9", "A-9"},
                {1, "", "b", "", ""}, {0, "123", "b", "", ""}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.atteso);
        f->cmbControparte->setCurrentIndex(c.controparte);
        f->txtNumeroDoc->setText(c.numero);
        f->txtSerieDoc->setText(c.serie);
        f->txtNumeroDocEsteso->setText(c.esteso);
        f->ProponiNumeroDocumentoEsteso();
        EXPECT_EQ(f->txtNumeroDocEsteso->text(), c.atteso);
        // The caption of the customer or supplier field follows the counterpart chosen above.
        EXPECT_EQ(f->lblCliFor->text(), c.controparte ? "Fornitore" : "Cliente");
    }
}

TEST_P(DettagliDatiFatture, RigheCaricate) {
    auto f = Apri<frmDatiFattureDettagli>();
    f->anno = 2018;
    f->Periodo = 0;
    f->txtNumeroReg->setText("00001");
    // Loads the VAT rows of the registration identified by the year, the period and the number set
    // above.
    f->Localizza_Record_Righe();
    FlexGrid& g = *f->vsIVA;
    QStringList righe;
    for (int r = 1; r < g.Rows(); ++r) {
        QStringList celle;
        for (int c = 0; c < 7; ++c) celle << g.TextMatrix(r, c);
        righe << celle.join('|');
    }
    // Cells are joined with a bar, so the blank nature of the first row shows as two bars in a
    // row. Comparing the whole list also checks the order and the number of rows.
    EXPECT_EQ(righe, QStringList({"001|Q22|22,00|1.000,00|220,00||I", "002|QN3|0,00|500,00|0,00|N3 - non imponibili|I"}));
    f->txtNumeroReg->setText("00099");
    // A number that does not exist must also remove the rows loaded before, leaving only the
    // captions.
    f->Localizza_Record_Righe();
    EXPECT_EQ(g.Rows(), 1);
}

TEST_P(DettagliDatiFatture, CodiceIvaAllUscita) {
    // Both codes are removed first, so that 022 can be inserted with known values and 099 is
    // certain to be missing.
    cn->Execute("DELETE FROM [Codici Iva] WHERE [Codice IVA] IN ('022', '099')");
    cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva], [Natura operazione fattura PA], "
                "[Flag Split Payment fattura PA]) VALUES ('022', 22, 'Iva 22%', 0, 0)");
    auto f = Apri<frmDatiFattureDettagli>();
    // Uses real key events, because setText alone would not make the focus leave the field and the
    // code is looked up on exit. The text is selected first so that typing replaces it.
    const auto esci = [&](QLineEdit* campo, const QString& testo) {
        campo->setFocus();
        QApplication::processEvents();
        campo->selectAll();
        QTest::keyClicks(campo, testo);
        QTest::keyClick(campo, Qt::Key_Tab);
        QApplication::processEvents();
    };
    const struct {
        const char *digitato, *codice, *aliquota, *messaggio;
    } casi[] = {{"22", "022", "22,00", nullptr}, {"99", "099", "", "Codice iva inesistente."}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.digitato);
        ui.messages.clear();
        // Emptied so that a rate left by the previous case cannot pass for the result of this
        // lookup.
        f->txtAliquota->clear();
        esci(f->txtCodIva, c.digitato);
        EXPECT_EQ(f->txtCodIva->text(), c.codice);
        EXPECT_EQ(f->txtAliquota->text(), c.aliquota);
        if (!c.messaggio) {
            EXPECT_TRUE(ui.messages.empty());
            continue;
        }
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, c.messaggio);
        EXPECT_TRUE(haFuoco(f->txtCodIva));
    }
}

// TEST_P only defines the parametrised bodies; they need an instantiation to run, and a new test
// of this fixture is covered by the same line.
RAVO_BOTH_KINDS(DettagliDatiFatture);

} // namespace
