// The due-date window: loading a stored document (header from the first row, the
// 21 cells, the flags, the group key reserved once), a new document prefilled
// from the registry, the balancing checks in their order, and the save in one
// transaction: keys kept, new keys for new rows, a removed due date losing its
// journal links and payments, another holder's change asked once, a failure
// leaving everything as stored.
#include "AzioniUtente.h"
#include "QtPrinters.h"
#include "RifiutaScrittura.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "core/modFWRavo.h"
#include "db/Recordset.h"
#include "client/duedates/frmScadenze.h"
#include "inputs/CambioBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "main/tests/ImmaginiFinestre.h"
#include "client/duedates/tests/FinestraScadenzeTest.h"
#include "runtime/VbRuntime.h"
#include <QComboBox>
#include <QDir>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

// A stored document: the header from its first row, the 21 cells of each row, the
// tools; the group key of a document saved without one taken once and written
// into every row.
TEST_P(FinestraScadenze, CaricamentoDiUnDocumento) {
    apri();
    ASSERT_TRUE(w->Localizza_Record());
    EXPECT_TRUE(ui.messages.empty()) << messaggi().join('\n').toStdString();
    EXPECT_EQ(w->txtRagioneSociale->text(), "Rossi Spa");
    EXPECT_EQ(w->txtLocalità->text(), "Milano");
    EXPECT_EQ(w->txtCodicePagamento->text(), "001");
    EXPECT_EQ(w->txtDesPagamento->text(), "Rimessa diretta");
    EXPECT_EQ(w->txtDescrizioneBanca->text(), "Banca Uno");
    EXPECT_EQ(w->txtDescrizioneAgenzia->text(), "Filiale di Milano");
    EXPECT_EQ(w->txtCambio->Text(), "1");
    EXPECT_FALSE(w->txtCambio->isEnabled());
    EXPECT_EQ(w->txtProtocollo->text(), "0");
    EXPECT_EQ(w->txtNumReg->text(), "00007");
    EXPECT_EQ(w->txtTotaleDocValuta->Text(), "1.000,00");
    EXPECT_EQ(colonna(frmScadenze::colNumeroProgressivo), (QStringList{"101", "102", "103"}));
    EXPECT_EQ(colonna(frmScadenze::colTipoPagamento).value(2).left(3), "R  ");
    EXPECT_TRUE(colonna(frmScadenze::colTipoPagamento).value(0).startsWith("RB "));
    EXPECT_EQ(colonna(frmScadenze::colUnificata), (QStringList{"", "x", "A"}));
    EXPECT_EQ(colonna(frmScadenze::colSospeso), (QStringList{"", "", "x"}));
    EXPECT_EQ(colonna(frmScadenze::colScadenza), (QStringList{"28/02/2025", "31/03/2025", "30/04/2025"}));
    EXPECT_EQ(colonna(frmScadenze::colImportoScadenza), (QStringList{"400,00", "300,00", "300,00"}));
    EXPECT_EQ(w->txtTotali[0]->Text(), "1.000,00");
    EXPECT_EQ(w->txtTotali[2]->Text(), "1.000,00");
    EXPECT_TRUE(abilitato("mnuCancella"));
    EXPECT_FALSE(abilitato("mnuCerca"));
    EXPECT_FALSE(w->txtCliFor->isEnabled());
    EXPECT_FALSE(w->Modificato);
    const QString gruppo = w->txtProgressivoDocumento->text();
    EXPECT_NE(gruppo.toInt(), 0);
    EXPECT_EQ(conta(QStringLiteral("SELECT count(*) FROM [Scadenziario] WHERE [Progressivo Documento] = %1").arg(gruppo)), 3);
    // Loaded again, as the typed key opens it: the same key, none taken.
    apri();
    w->ImpostaModoDati8();
    ASSERT_TRUE(w->Localizza_Record());
    EXPECT_EQ(w->txtProgressivoDocumento->text(), gruppo);
    EXPECT_FALSE(w->txtCambio->isEnabled());
    const QString cartella = QDir::tempPath() + QStringLiteral("/ravo-immagini");
    QDir().mkpath(cartella);
    EXPECT_TRUE(w->grab().toImage().save(cartella + QStringLiteral("/frmScadenze.png")));
    for (const auto& d : DifettiFinestra(w.get())) ADD_FAILURE() << d.controllo.toStdString() << ": " << d.difetto.toStdString();
}

// A negative group key stays; a stored rate of 0 shows 1.
TEST_P(FinestraScadenze, ChiaveNegativaECambioZero) {
    esegui("UPDATE [Scadenziario] SET [Progressivo Documento] = -5, [Cambio] = 0");
    apri();
    ASSERT_TRUE(w->Localizza_Record());
    EXPECT_EQ(w->txtProgressivoDocumento->text(), "-5");
    EXPECT_EQ(w->txtCambio->Text(), "1");
}

// A new document: prefilled from the party (first seat of kind "S"), nothing stored, no key.
TEST_P(FinestraScadenze, NuovoDocumento) {
    apri("000013", "8");
    EXPECT_FALSE(w->Localizza_Record());
    EXPECT_EQ(w->vsScadenze->Rows(), 1);
    EXPECT_EQ(w->txtCodicePagamento->text(), "002");
    EXPECT_EQ(w->txtCodRec->text(), "000007");
    EXPECT_EQ(w->txtDesRec->text(), "Sede amministrativa");
    EXPECT_TRUE(w->txtProgressivoDocumento->text().isEmpty());
    EXPECT_FALSE(abilitato("mnuCancella"));
    EXPECT_TRUE(ui.messages.empty()) << messaggi().join('\n').toStdString();
}

// The three balancing checks in their order; nothing written.
TEST_P(FinestraScadenze, ControlliDiQuadratura) {
    apri();
    ASSERT_TRUE(w->Localizza_Record());
    const QStringList prima = memorizzate();
    w->txtTotaleDocValuta->SetText("1.000,01");
    w->Aggiorna_Totali();
    EXPECT_FALSE(w->Verifica_campi_obbligatori());
    w->txtTotaleDocValuta->SetText("1.000,00");
    w->Aggiorna_Totali();
    w->txtTotaleDoc->SetText("999,00");
    EXPECT_FALSE(w->Verifica_campi_obbligatori());
    w->vsScadenze->setRows(1);
    w->txtTotaleDocValuta->SetText("0");
    w->Aggiorna_Totali();
    EXPECT_FALSE(w->Verifica_campi_obbligatori());
    EXPECT_EQ(messaggi(),
              (QStringList{"Manca quadratura il totale documento in valuta è diverso dal totale scadenze in valuta",
                           "Manca quadratura il totale documento è diverso dal totale scadenze",
                           "Non sono state inserite scadenze, impossibile proseguire con la memorizzazione."}));
    EXPECT_EQ(memorizzate(), prima);
}

// The save: a removed due date loses its journal link and payment (both report
// lines, also with a count of 0), the others keep their keys, a new row takes a
// new key, the flags and an empty rate are stored as the grid and box say.
TEST_P(FinestraScadenze, SalvataggioERigheRimosse) {
    apri();
    ASSERT_TRUE(w->Localizza_Record());
    const QString gruppo = w->txtProgressivoDocumento->text();
    FlexGrid* g = w->vsScadenze;
    // 102 taken out (it has the journal link and the payment), 101 split in two.
    g->RemoveItem(2);
    g->setTextMatrix(1, frmScadenze::colImportoScadenza, "300,00");
    QStringList nuova;
    for (int c = 0; c < frmScadenze::kColonne; ++c) nuova << g->TextMatrix(1, c);
    nuova[frmScadenze::colImportoScadenza] = "400,00";
    nuova[frmScadenze::colNumeroProgressivo] = "";
    nuova[frmScadenze::colUnificata] = "x";
    g->InsertRow(nuova);
    g->setTextMatrix(2, frmScadenze::colUnificata, "A");
    w->txtCambio->SetText("");
    w->Aggiorna_Totali();
    ASSERT_TRUE(w->Verifica_campi_obbligatori()) << messaggi().join('\n').toStdString();
    bool Cancel = false;
    ASSERT_TRUE(w->Salva_Record(Cancel));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt,
              "Attenzione sono state eseguite le seguenti operazioni automatiche: \r"
              "- Aggiornati n. 1 record di prima nota, rimosso il riferimento dell'effetto n. 102.\r"
              "- Rimossi n. 1 record di pagamento collegati all'effetto n. 102.\r");
    const QStringList dopo = memorizzate();
    ASSERT_EQ(dopo.size(), 3);
    EXPECT_TRUE(dopo[0].startsWith("101 " + gruppo + " 300 0 1")) << dopo[0].toStdString();
    EXPECT_TRUE(dopo[1].startsWith("103 " + gruppo + " 300 2 1")) << dopo[1].toStdString();
    EXPECT_GT(dopo[2].section(' ', 0, 0).toInt(), 103);
    EXPECT_TRUE(dopo[2].endsWith(gruppo + " 400 1 1")) << dopo[2].toStdString();
    EXPECT_EQ(conta("SELECT count(*) FROM [Scadenziario Pagamenti]"), 0);
    EXPECT_EQ(conta("SELECT count(*) FROM [Prima Nota] WHERE [KeyScadenze] = 102"), 0);

    // Saved again with 103 taken out: no link, no payment, both lines with 0.
    ui.messages.clear();
    apri();
    ASSERT_TRUE(w->Localizza_Record());
    for (int r = 1; r < w->vsScadenze->Rows(); ++r)
        if (w->vsScadenze->TextMatrix(r, frmScadenze::colNumeroProgressivo) == "103") w->vsScadenze->RemoveItem(r);
    ASSERT_TRUE(w->Salva_Record(Cancel));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.endsWith(
        "- Aggiornati n. 0 record di prima nota, rimosso il riferimento dell'effetto n. 103.\r"
        "- Rimossi n. 0 record di pagamento collegati all'effetto n. 103.\r"))
        << ui.messages[0].prompt.toStdString();
}

// A new document gets its group key at the save; two new documents never share it.
TEST_P(FinestraScadenze, NuovoDocumentoSalvato) {
    QStringList chiavi;
    for (const char* numero : {"8", "9"}) {
        apri("000013", numero);
        EXPECT_FALSE(w->Localizza_Record());
        QStringList celle(frmScadenze::kColonne);
        celle[frmScadenze::colTipoPagamento] = "RB Ric.Bancaria";
        celle[frmScadenze::colScadenza] = "31/03/2025";
        celle[frmScadenze::colImportoScadenza] = "500,00";
        w->vsScadenze->InsertRow(celle);
        w->txtTotaleDocValuta->SetText("500,00");
        w->Aggiorna_Totali();
        ASSERT_TRUE(w->Verifica_campi_obbligatori());
        bool Cancel = false;
        ASSERT_TRUE(w->Salva_Record(Cancel));
        chiavi << vb::AsText(cn->Scalar("SELECT [Progressivo Documento] FROM [Scadenziario] WHERE [Numero Documento] = ?",
                                        {Variant(QString::fromLatin1(numero).toInt())}));
    }
    EXPECT_NE(chiavi[0], "0");
    EXPECT_NE(chiavi[0], chiavi[1]);
}

// Another holder stamped a due date since the load: one question; No writes
// nothing. A row refused by the database: everything as stored, said, data kept.
TEST_P(FinestraScadenze, AltroTitolareEFallimento) {
    apri();
    ASSERT_TRUE(w->Localizza_Record());
    w->vsScadenze->RemoveItem(2);
    w->vsScadenze->setTextMatrix(1, frmScadenze::colImportoScadenza, "700,00");
    esegui("UPDATE [Scadenziario] SET [clientName] = 'ALTRO', [hWnd] = 1 WHERE [Numero Progressivo] = 103");
    const QStringList prima = memorizzate();
    ui.answer(vbNo);
    bool Cancel = false;
    EXPECT_FALSE(w->Salva_Record(Cancel));
    EXPECT_TRUE(Cancel);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith("Il record è stato variato da un altro utente/istanza."));
    EXPECT_EQ(memorizzate(), prima);

    ui.messages.clear();
    RifiutaScrittura(cn, isPostgres(), "Scadenziario", "Descrizione", "RIFIUTA", "INSERT");
    w->vsScadenze->setTextMatrix(2, frmScadenze::colDescrizione, "RIFIUTA");
    ui.answer(vbYes);
    EXPECT_FALSE(w->Salva_Record(Cancel));
    EXPECT_FALSE(Cancel);
    EXPECT_EQ(messaggi().value(1), "Errore durante la scrittura del record.");
    EXPECT_EQ(memorizzate(), prima);
    EXPECT_EQ(conta("SELECT count(*) FROM [Scadenziario Pagamenti]"), 1);
    EXPECT_EQ(conta("SELECT count(*) FROM [Prima Nota] WHERE [KeyScadenze] = 102"), 1);
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(w->vsScadenze->Rows(), 3);
}

// Closing a changed document asks; No closes; without a number nothing is asked.
TEST_P(FinestraScadenze, DomandaInChiusura) {
    apri();
    ASSERT_TRUE(w->Localizza_Record());
    w->Modificato = true;
    ui.answer(vbCancel);
    w->close();
    EXPECT_TRUE(w->isVisible());
    ui.answer(vbNo);
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(messaggi(), (QStringList{"Vuoi mantenere le modifiche?", "Vuoi mantenere le modifiche?"}));
    EXPECT_EQ(ui.message(0).title, "Scadenze - Dati modificati");
    ui.messages.clear();
    apri("000012", "");
    w->Modificato = true;
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(ui.messages.empty());
}

// Every stored column of the document but the ownership stamp, row by row.
QStringList Documento(const db::ConnectionPtr& cn) {
    db::Recordset rs;
    rs.Open("SELECT * FROM [Scadenziario] ORDER BY [Numero Progressivo]", cn);
    QStringList out;
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList riga;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const QString nome = rs.Fields(i).Name();
            if (nome.compare("clientName", Qt::CaseInsensitive) == 0 || nome.compare("hWnd", Qt::CaseInsensitive) == 0)
                continue;
            const Variant v = rs.Fields(i).Value();
            riga << nome + "=" + (v.isNull() ? QStringLiteral("NULL") : vb::AsText(v));
        }
        out << riga.join(';');
    }
    return out;
}

// Typed from the menu: the key checked when the focus reaches the document total,
// then the document opened; in journal mode Enter stores it and closes. A document
// stored by the window loads and saves back unchanged.
TEST_P(FinestraScadenze, DocumentoDigitatoERitornoConInvio) {
    apri();
    ASSERT_TRUE(w->Localizza_Record());
    w->Ritorno();
    ASSERT_FALSE(w->isVisible());
    const QStringList memorizzato = Documento(cn);

    w = std::make_unique<frmScadenze>();
    w->show();
    AttivaFinestra(w.get());
    QApplication::processEvents();
    EXPECT_TRUE(w->cmbTipo->hasFocus());
    EXPECT_TRUE(w->txtCliFor->isEnabled());
    EXPECT_FALSE(w->txtCodiceBanca->isEnabled());
    DigitaTesto(w->txtCliFor, "12");
    w->txtDataDoc->SetText("10/01/2025");
    w->txtTotaleDocValuta->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(messaggi(), QStringList{"Campo obbligatorio"});
    EXPECT_TRUE(w->txtNumeroDoc->hasFocus());
    ui.messages.clear();
    DigitaTesto(w->txtNumeroDoc, "7");
    w->txtTotaleDocValuta->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->txtCliFor->text(), "000012");
    ASSERT_EQ(w->vsScadenze->Rows(), 4);
    EXPECT_TRUE(w->txtCodiceBanca->isEnabled());
    EXPECT_TRUE(ui.messages.empty()) << messaggi().join('\n').toStdString();

    w->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuRitorno"))->setVisible(true);
    w->txtDescrizione->setFocus();
    QApplication::processEvents();
    QTest::keyClick(w->txtDescrizione, Qt::Key_Return);
    EXPECT_TRUE(ui.messages.empty()) << messaggi().join('\n').toStdString();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(Documento(cn), memorizzato);
}

// Opened from the journal entry (Ritorno and Chiudi alone on view), the window
// answers to the keys its tools underline: Ctrl+T is Ritorno, which stores the
// due dates and closes; Ctrl+H is Chiudi; the hidden tools' keys do nothing.
TEST_P(FinestraScadenze, RitornoEChiudiDallaTastiera) {
    for (const char* caso : {"Ctrl+T", "Ctrl+H", "Ctrl+N nascosto"}) {
        SCOPED_TRACE(caso);
        const QString c = QString::fromLatin1(caso);
        esegui("UPDATE [Scadenziario] SET [Conto Corrente] = NULL");
        apri();
        w->ImpostaModoDati8();
        ASSERT_TRUE(w->Localizza_Record());
        ActiveBarBand* b = w->acbControlli->Band(QStringLiteral("tlbStandard"));
        for (const char* t : {"mnuPrecedente", "mnuSuccessivo", "mnuCerca", "mnuCancella", "mnuNuovo", "mnuRipristina"})
            b->Tool(QString::fromLatin1(t))->setVisible(false);
        b->Tool(QStringLiteral("mnuRitorno"))->setVisible(true);
        EXPECT_EQ(b->Tool(QStringLiteral("mnuRitorno"))->Caption(), "Ri&torno");
        EXPECT_EQ(b->Tool(QStringLiteral("mnuChiudi"))->Caption(), "C&hiudi");
        // A change that Ritorno stores and Chiudi leaves.
        DigitaTesto(w->txtNumeroCC, "4455");
        ASSERT_EQ(QApplication::focusWidget(), w->txtNumeroCC);
        const Qt::Key tasto = c.startsWith("Ctrl+T") ? Qt::Key_T : c.startsWith("Ctrl+H") ? Qt::Key_H : Qt::Key_N;
        if (tasto == Qt::Key_H) ui.answer(vbNo);   // Chiudi asks; the changes are not kept
        QTest::keyClick(w->txtNumeroCC, tasto, Qt::ControlModifier);
        QApplication::processEvents();
        const Variant conto = cn->Scalar("SELECT [Conto Corrente] FROM [Scadenziario] WHERE [Numero Progressivo] = 101");
        if (c == QLatin1String("Ctrl+N nascosto")) {
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(ui.messages.empty()) << messaggi().join('\n').toStdString();
            continue;
        }
        EXPECT_FALSE(w->isVisible()) << messaggi().join('\n').toStdString();
        EXPECT_EQ(vb::AsText(conto) == QLatin1String("4455"), tasto == Qt::Key_T);
        EXPECT_EQ(ui.messages.size(), tasto == Qt::Key_H ? 1u : 0u) << messaggi().join('\n').toStdString();
        ui.messages.clear();
    }
}

} // namespace

namespace {

// Taking a due date out: the states of the row listed in one question (No keeps
// it), a row without states goes at once, without a selection the last row; the
// totals follow and the window counts as changed.
TEST_P(FinestraScadenze, RigaTolta) {
    esegui("UPDATE [Scadenziario] SET [Emesso] = 1, [Importo Pagato] = 50 WHERE [Numero Progressivo] = 102");
    apri();
    ASSERT_TRUE(w->Localizza_Record());
    FlexGrid* g = w->vsScadenze;
    g->setIsSelected(2, true);
    ui.answer(vbNo);
    w->cmdCanc_Click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt,
              "La scadenza selezionata si trova nel seguente stato: \r- Scadenza parzialmente o totalmente pagata."
              "\r- Scadenza emessa.\r- Scadenza unificata.\r- Scadenza collegata a prima nota."
              "\r- Scadenza con pagamenti collegati.\rSi desidera cancellarla ugualmente?");
    EXPECT_EQ(g->Rows(), 4);
    EXPECT_FALSE(w->Modificato);
    ui.messages.clear();
    ui.answer(vbYes);
    w->cmdCanc_Click();
    EXPECT_EQ(colonna(frmScadenze::colNumeroProgressivo), (QStringList{"101", "103"}));
    EXPECT_TRUE(w->Modificato);
    EXPECT_EQ(w->txtTotali[0]->Text(), "700,00");
    // Without a selection the last row is the candidate (103: unified, so asked).
    ui.messages.clear();
    g->clearSelection();
    ui.answer(vbYes);
    w->cmdCanc_Click();
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(colonna(frmScadenze::colNumeroProgressivo), QStringList{"101"});
    // A row without states goes without a question.
    ui.messages.clear();
    g->setIsSelected(1, true);
    w->cmdCanc_Click();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(g->Rows(), 1);
    EXPECT_EQ(w->txtTotali[0]->Text(), "0,00");
}

} // namespace

namespace {
RAVO_BOTH_KINDS(FinestraScadenze);
} // namespace
