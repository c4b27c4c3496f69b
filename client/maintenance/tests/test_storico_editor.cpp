// The history record editor: the proposed identifier, loading and browsing, the
// customer groups, the protocol box, the currency and the two amounts, the dirty
// flag, two windows proposing the same identifier, and a compacted foreign row
// opened and saved unchanged.
#include "AzioniUtente.h"
#include "DbTest.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "core/clsDB.h"
#include "core/modFWRavo.h"
#include "fields/FormEvents.h"
#include "inputs/CambioBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "client/maintenance/frmStoricoPrimaNota.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
namespace mrc = ravo::client::modRavoClient;

namespace {

// Exercises the history editor through real keystrokes and tool clicks, then checks both the boxes
// on screen and the rows left in the table. Rows are planted with SQL, a window is opened, and an
// identifier typed and left with Tab makes it load or propose a record; the toolbar then browses
// or saves. The windows share the global database object, the client name and the decimal
// settings, so these are set before a window opens and put back afterwards. Questions are answered
// from a queue, in the order in which they are asked.
class EditorStoricoTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        mrc::objDB = std::make_shared<clsDB>();
        mrc::objDB->cn = cn;
        mrc::clientID = Variant(QStringLiteral("NODO1"));
        // The number of decimals is kept in two namespaces, and both are set to the same value so
        // that amounts read with two decimals wherever they are formatted.
        mrc::Decimali_importi = 2;
        modFWRavo::Decimali_importi = 2;
        mrc::Decimali_Cambi = 5;
        // The two causals differ in their register: T0 has none and AQ has '2', which is what
        // opens or closes the protocol box in the browsing test.
        cn->Execute(QStringLiteral("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [TipoRegistroIva]) "
                                   "VALUES ('T0', 'PROVA', ''), ('AQ', 'ACQUISTI', '2')"));
        // Removes a currency 01 that may already be there, so that the insert cannot collide and
        // the rate is surely 2.
        cn->Execute(QStringLiteral("DELETE FROM [Valute] WHERE [Codice Valuta] = '01'"));
        cn->Execute(QStringLiteral("INSERT INTO [Valute] ([Codice Valuta], [Descrizione valuta], [Simbolo valuta], [Cambio], "
                                   "[Numero decimali valuta]) VALUES ('01', 'DOLLARO USA', 'USD', 2, 2)"));
        cn->Execute(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], "
                                   "[SottocontoApparten]) VALUES ('000012', 'Rossi Spa', '0601001')"));
    }
    void TearDown() override {
        // Both windows are destroyed before the database object is released and the globals are
        // cleared.
        w.reset();
        w2.reset();
        mrc::objDB.reset();
        // The globals outlive the fixture, so they are cleared here to keep one test's settings
        // out of the next.
        mrc::clientID = Variant();
        mrc::Decimali_importi = 0;
        modFWRavo::Decimali_importi = 0;
        mrc::Decimali_Cambi = 0;
        DbTest::TearDown();
    }
    // Plants a credit row dated 30/06/2022. A currency amount of 0 means "same as importo":
    // riga(5, ..., 10) stores 10 in both columns, while the compacted row passes 112.2273 and
    // 123.45 and keeps them apart.
    void riga(int id, const char* conto, const char* causale, double importo, const char* valuta = "",
              double cambio = 1, double importoValuta = 0) {
        cn->Execute(QStringLiteral("INSERT INTO [Storico Contabile] ([IDProgressivo], [SottocontoMovimento], [CausaleContabile], "
                                   "[DataCompetenza], [NumeroRegistrazione], [DareAvere], [ImportoMovimento], [CodiceValuta], "
                                   "[Cambio], [ImportoValuta]) VALUES (?, ?, ?, ?, '00007', 'A', ?, ?, ?, ?)"),
                    {Variant(qint32(id)), Variant(QString::fromLatin1(conto)), Variant(QString::fromLatin1(causale)),
                     Variant(QDate(2022, 6, 30)), Variant(importo), Variant(QString::fromLatin1(valuta)), Variant(cambio),
                     Variant(importoValuta == 0 ? importo : importoValuta)});
    }
    // Hands the window to the caller instead of storing it, so that a test can hold two at once.
    // It is activated because the keystrokes that follow depend on focus.
    std::unique_ptr<frmStoricoPrimaNota> apri() {
        auto f = std::make_unique<frmStoricoPrimaNota>();
        f->show();
        test::AttivaFinestra(f.get());
        QApplication::processEvents();
        return f;
    }
    // Types an identifier and enters the causal box, as the user does.
    void entra(frmStoricoPrimaNota* f, const QString& id) {
        test::DigitaTesto(f->txtProgressivo, id);
        QTest::keyClick(f->txtProgressivo, Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Leaving a field with Tab is what triggers its check or recalculation; the events are then
    // processed so that the effects are in place before the test reads them.
    void esci(QWidget* campo) {
        QTest::keyClick(campo, Qt::Key_Tab);
        QApplication::processEvents();
    }
    void strumento(frmStoricoPrimaNota* f, const char* nome) {
        test::CliccaStrumento(f, f->acbControlli, QLatin1String(nome));
        QApplication::processEvents();
    }
    bool abilitato(frmStoricoPrimaNota* f, const char* nome) {
        return f->acbControlli->Tool(QStringLiteral("tlbStandard"), QLatin1String(nome))->Enabled();
    }
    // The column name is spliced into the text because a name cannot be bound as a parameter; the
    // identifier is bound. Null comes back as an invalid QVariant, whose toString is empty, and
    // other values as text, so amounts compare with a decimal comma, as in "123,45".
    QVariant colonna(int id, const char* col) {
        const Variant v = cn->Scalar(QStringLiteral("SELECT [%1] FROM [Storico Contabile] WHERE [IDProgressivo] = ?")
                                         .arg(QLatin1String(col)),
                                     {Variant(qint32(id))});
        return v.isNull() ? QVariant() : QVariant(vb::AsText(v));
    }

    // Declared before the windows, so it is destroyed after them.
    ScriptedUserInterface ui;
    std::unique_ptr<frmStoricoPrimaNota> w, w2;
};

TEST_P(EditorStoricoTest, ProposalLoadAndBrowsing) {
    w = apri();
    // An empty history: 1 is proposed and the fields stay empty.
    entra(w.get(), QString());
    EXPECT_EQ(w->txtProgressivo->text(), QStringLiteral("1"));
    EXPECT_FALSE(w->txtProgressivo->isEnabled());
    EXPECT_TRUE(w->txtSottoconto->text().isEmpty());
    EXPECT_FALSE(abilitato(w.get(), "mnuCancella"));
    // The first window is dropped so that the next one opens on a history that already has rows.
    w.reset();

    // The gap between 5 and 9 shows that browsing goes to the neighbouring row and does not count
    // down: previous from 9 must give 5, not 8.
    riga(5, "1501001", "T0", 10);
    riga(9, "0601001", "AQ", 250);
    // Fills the customer and document columns that riga leaves out.
    cn->Execute(QStringLiteral("UPDATE [Storico Contabile] SET [CodClienteFornitore] = '000012', [IndClienteFornitore] = 'C', "
                               "[SerieDocumento] = 'A', [NumeroDocumento] = 44, [NumeroProtocollo] = 3 WHERE [IDProgressivo] = 9"));
    w = apri();
    // The highest identifier is shown as soon as the window opens, before any key is typed.
    EXPECT_EQ(w->txtUltimoProgressivo->text(), QStringLiteral("9"));
    entra(w.get(), QStringLiteral("9"));
    EXPECT_EQ(w->txtCodCausale->text(), QStringLiteral("AQ"));
    EXPECT_EQ(w->txtDesCausale->text(), QStringLiteral("ACQUISTI"));
    EXPECT_EQ(w->txtNumeroReg->text(), QStringLiteral("00007"));
    EXPECT_EQ(w->txtDataComp->Text(), QStringLiteral("30/06/2022"));
    EXPECT_EQ(w->txtSottoconto->text(), QStringLiteral("0601001"));
    EXPECT_EQ(w->lblCod2->text(), QStringLiteral("Cliente"));
    EXPECT_TRUE(w->txtCliFor->isEnabled());
    EXPECT_EQ(w->txtCliFor->text(), QStringLiteral("000012"));
    EXPECT_EQ(w->txtRagSociale->text(), QStringLiteral("Rossi Spa"));
    EXPECT_EQ(w->txtSerieDoc->text(), QStringLiteral("A"));
    EXPECT_EQ(w->txtNumeroDoc->text(), QStringLiteral("44"));
    EXPECT_EQ(w->txtProtocollo->text(), QStringLiteral("3"));
    EXPECT_TRUE(w->txtProtocollo->isEnabled());   // purchases register
    EXPECT_EQ(w->cmbDareAvere->currentText(), QStringLiteral("Avere"));
    EXPECT_EQ(w->txtImporto[1]->Text(), QStringLiteral("250,00"));
    EXPECT_TRUE(abilitato(w.get(), "mnuCancella"));
    // Loading fills the same boxes the user edits, yet it must not count as an edit, or each
    // browse would raise the question.
    EXPECT_FALSE(w->DatiModificati);

    // Browsing: backwards to 5 (a causal of no purchases register closes the protocol).
    strumento(w.get(), "mnuPrecedente");
    EXPECT_EQ(w->txtProgressivo->text(), QStringLiteral("5"));
    EXPECT_FALSE(w->txtProtocollo->isEnabled());
    // Row 5 carries no customer, so what row 9 had opened has to be closed again.
    EXPECT_FALSE(w->lblCod2->isVisible());
    EXPECT_FALSE(w->txtCliFor->isEnabled());
    strumento(w.get(), "mnuPrecedente");   // the first row: a beep, nothing else
    EXPECT_EQ(w->txtProgressivo->text(), QStringLiteral("5"));
    w.reset();

    // From an empty identifier: next gives the last row, previous the first.
    for (auto [comando, atteso] : {std::pair{"mnuSuccessivo", "9"}, {"mnuPrecedente", "5"}}) {
        // A new window for each command, since the identifier must still be empty when the tool is
        // clicked.
        w = apri();
        strumento(w.get(), comando);
        EXPECT_EQ(w->txtProgressivo->text(), QLatin1String(atteso)) << comando;
        w.reset();
    }
}

TEST_P(EditorStoricoTest, CurrencyRateAndAmounts) {
    w = apri();
    entra(w.get(), QString());
    // Typed in lower case; on leaving the box the code reads as it is stored.
    test::DigitaTesto(w->txtCodCausale, QStringLiteral("t0"));
    esci(w->txtCodCausale);
    EXPECT_EQ(w->txtCodCausale->text(), QStringLiteral("T0"));
    // No currency: rate 1, closed.
    EXPECT_EQ(w->txtCambio->Text(), QStringLiteral("1,00000"));
    EXPECT_FALSE(w->txtCambio->isEnabled());
    // An unknown currency is refused where it is typed.
    test::DigitaTesto(w->txtCodValuta, QStringLiteral("77"));
    esci(w->txtCodValuta);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Codice valuta non in archivio."));
    // The focus returns to the refused box, so the next code can be typed there at once.
    EXPECT_TRUE(w->txtCodValuta->hasFocus());
    // "1" is the currency 01, with its rate; the focus goes to the rate.
    test::DigitaTesto(w->txtCodValuta, QStringLiteral("1"));
    esci(w->txtCodValuta);
    EXPECT_EQ(w->txtCodValuta->text(), QStringLiteral("01"));
    EXPECT_EQ(w->txtDesValuta->text(), QStringLiteral("DOLLARO USA"));
    EXPECT_TRUE(w->txtCambio->isEnabled());
    EXPECT_EQ(w->txtCambio->Text(), QStringLiteral("2,00000"));
    // 100,00 in dollars at 2: 50,00 in the account currency.
    w->txtImporto[0]->setFocus();
    // Box 0 holds the amount in the foreign currency and box 1 the one in the account currency.
    // The first is divided by the rate: 100,00 / 2 = 50,00.
    w->txtImporto[0]->SetText(QStringLiteral("100,00"));
    // The Tab goes to the line edit inside the amount box, the part that takes the keys.
    esci(w->txtImporto[0]->txtValuta());
    EXPECT_EQ(w->txtImporto[1]->Text(), QStringLiteral("50,00"));
    // A rate of 0 counts as 1.
    w->txtCambio->setFocus();
    w->txtCambio->SetText(QStringLiteral("0"));
    esci(w->txtCambio->txtValuta());
    // With the rate taken as 1 the amount is carried over as it is, 100,00 / 1, and no division by
    // zero takes place.
    EXPECT_EQ(w->txtImporto[1]->Text(), QStringLiteral("100,00"));
    // An empty registration date: the competence date is stored in its place.
    w->txtDataComp->SetText(QStringLiteral("15/03/2023"));
    // The rate goes back to 2 without a Tab out of the box, so the recalculation is called
    // directly below to bring box 1 from 100,00 back to 50,00.
    w->txtCambio->SetText(QStringLiteral("2,00000"));
    w->AggiornaImportoValutaConto();
    // This tool saves the current record without a question and then clears the window for the
    // next one.
    strumento(w.get(), "mnuNuovo");
    EXPECT_EQ(colonna(1, "ImportoValuta").toString(), QStringLiteral("100"));
    EXPECT_EQ(colonna(1, "ImportoMovimento").toString(), QStringLiteral("50"));
    // The date may come back as text in ISO or in day-first form, so either beginning is accepted.
    EXPECT_TRUE(colonna(1, "DataRegistrazione").toString().startsWith(QStringLiteral("2023-03-15")) ||
                colonna(1, "DataRegistrazione").toString().startsWith(QStringLiteral("15/03/2023")));
    // The company counter follows the identifier just saved, here 1.
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT [ProgressivoXMovimenti] FROM [Progressivi Azienda Ravo]"))), 1);
    // Back to the key, cleared.
    EXPECT_TRUE(w->txtProgressivo->isEnabled());
    EXPECT_TRUE(w->txtCodCausale->text().isEmpty());
}

TEST_P(EditorStoricoTest, EveryEditAsksBeforeLeaving) {
    // Two rows, so that "next" from 1 has somewhere to go.
    riga(1, "1501001", "T0", 10);
    riga(2, "1501001", "T0", 20);
    // One edit to try: the field's name labels a failure, and the function changes that field as a
    // user would.
    struct Caso {
        const char* campo;
        std::function<void(frmStoricoPrimaNota*)> modifica;
    };
    // Each edit runs in its own window on row 1. Since the answer is No each time, row 1 stays as
    // planted for the following case.
    const std::vector<Caso> casi = {
        {"txtSottoconto", [](frmStoricoPrimaNota* f) { test::DigitaTesto(f->txtSottoconto, QStringLiteral("1501002")); }},
        {"txtNumeroReg", [](frmStoricoPrimaNota* f) { test::DigitaTesto(f->txtNumeroReg, QStringLiteral("12")); }},
        {"txtDescrizione", [](frmStoricoPrimaNota* f) { test::DigitaTesto(f->txtDescrizione, QStringLiteral("x")); }},
        {"txtCodCausale", [](frmStoricoPrimaNota* f) { test::DigitaTesto(f->txtCodCausale, QStringLiteral("AQ")); }},
        {"txtDataComp", [](frmStoricoPrimaNota* f) { test::DigitaTesto(f->txtDataComp->txtData(), QStringLiteral("01012022")); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.campo);
        w = apri();
        entra(w.get(), QStringLiteral("1"));
        EXPECT_FALSE(w->DatiModificati);
        c.modifica(w.get());
        EXPECT_TRUE(w->DatiModificati);
        // Emptied so that messages[0] is surely the question raised by the tool.
        ui.messages.clear();
        // No drops the edit but does not cancel the move, so row 2 must be loaded afterwards.
        ui.answer(vbNo);
        strumento(w.get(), "mnuSuccessivo");
        ASSERT_FALSE(ui.messages.empty());
        EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Vuoi mantenere le modifiche?"));
        EXPECT_EQ(w->txtProgressivo->text(), QStringLiteral("2"));
        EXPECT_FALSE(w->DatiModificati);   // a load clears it
        w.reset();
    }
    // Opened, tabbed through and left: nothing asked.
    w = apri();
    entra(w.get(), QStringLiteral("1"));
    // Each Tab is sent to whichever widget has the focus at that moment, since the focus moves
    // with every key. Passing through the fields runs their leaving code, which must not raise the
    // dirty flag when nothing was changed.
    for (int i = 0; i < 16; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ui.messages.clear();
    strumento(w.get(), "mnuSuccessivo");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(w->txtProgressivo->text(), QStringLiteral("2"));
}

TEST_P(EditorStoricoTest, TwoWindowsProposeTheSameIdentifier) {
    // Both windows ask for an identifier before either has saved. A proposal reserves nothing in
    // the table, so both are offered 1.
    w = apri();
    entra(w.get(), QString());
    w2 = apri();
    entra(w2.get(), QString());
    EXPECT_EQ(w->txtProgressivo->text(), QStringLiteral("1"));
    EXPECT_EQ(w2->txtProgressivo->text(), QStringLiteral("1"));
    // Two windows are open, so the one to type in has to be made active first.
    test::AttivaFinestra(w.get());
    test::DigitaTesto(w->txtCodCausale, QStringLiteral("T0"));
    test::DigitaTesto(w->txtDescrizione, QStringLiteral("primo"));
    strumento(w.get(), "mnuNuovo");
    EXPECT_EQ(colonna(1, "DescrizioneSuppleme").toString(), QStringLiteral("primo"));

    test::AttivaFinestra(w2.get());
    test::DigitaTesto(w2->txtCodCausale, QStringLiteral("T0"));
    test::DigitaTesto(w2->txtDescrizione, QStringLiteral("secondo"));
    ui.messages.clear();
    strumento(w2.get(), "mnuNuovo");
    ASSERT_FALSE(ui.messages.empty());
    // The clash is found at the save, when the first window's row 1 already exists.
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Codice già utilizzato."));
    // Nothing written over the other's row; the data stays, a new identifier proposed.
    EXPECT_EQ(colonna(1, "DescrizioneSuppleme").toString(), QStringLiteral("primo"));
    EXPECT_EQ(w2->txtDescrizione->text(), QStringLiteral("secondo"));
    EXPECT_EQ(w2->txtProgressivo->text(), QStringLiteral("2"));
    // The refusal only proposes 2 and stores nothing; a second click is needed to save under it.
    strumento(w2.get(), "mnuNuovo");
    EXPECT_EQ(colonna(2, "DescrizioneSuppleme").toString(), QStringLiteral("secondo"));
}

TEST_P(EditorStoricoTest, CompactedForeignRowKeepsBothAmounts) {
    // 123,45 dollars at 1,1: 112,23 in the account currency, as the compaction stored it.
    riga(3, "1501001", "T0", 112.2273, "01", 1.1, 123.45);
    w = apri();
    entra(w.get(), QStringLiteral("3"));
    EXPECT_EQ(w->txtImporto[0]->Text(), QStringLiteral("123,45"));
    EXPECT_EQ(w->txtCambio->Text(), QStringLiteral("1,10000"));
    // The Tabs pass through the rate and amount boxes, whose leaving code can recalculate. Box 1
    // shows two decimals, so an amount taken from the screen would be 112,23 in place of the
    // stored 112,2273.
    for (int i = 0; i < 16; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // A save of the unchanged row keeps the stored amounts as they were.
    w->DatiModificati = true;
    // The flag was raised by hand because tabbing alone leaves it down; the save then goes through
    // with no field really edited.
    strumento(w.get(), "mnuNuovo");
    EXPECT_EQ(colonna(3, "ImportoValuta").toString(), QStringLiteral("123,45"));
    // 123,45 / 1,1 is 112,22727..., kept to four decimals, so the save must not cut it to the two
    // on screen.
    EXPECT_EQ(colonna(3, "ImportoMovimento").toString(), QStringLiteral("112,2273"));
}

TEST_P(EditorStoricoTest, ARefusedOwnershipQuestionKeepsTheWindow) {
    riga(4, "1501001", "T0", 10);
    w = apri();
    // The row is loaded while nobody else holds it, so the conflict can only come up at the save.
    entra(w.get(), QStringLiteral("4"));
    // Another window takes the row meanwhile.
    cn->Execute(QStringLiteral("UPDATE [Storico Contabile] SET [clientName] = 'ALTRO', [hWnd] = 99 WHERE [IDProgressivo] = 4"));
    test::DigitaTesto(w->txtDescrizione, QStringLiteral("mia"));
    // The order matters: the first answer goes to the question about the changes, the second to
    // the one about the row's owner.
    ui.answer(vbYes);   // keep the changes
    ui.answer(vbNo);    // do not overwrite the other's row
    strumento(w.get(), "mnuSuccessivo");
    // Refusing to overwrite also stops the move: the row, the typed text and the table all stay as
    // they were.
    EXPECT_EQ(w->txtProgressivo->text(), QStringLiteral("4"));
    EXPECT_EQ(w->txtDescrizione->text(), QStringLiteral("mia"));
    EXPECT_TRUE(colonna(4, "DescrizioneSuppleme").toString().isEmpty());
    // Closing: Yes, No to the ownership question: the window stays.
    ui.answer(vbYes);
    ui.answer(vbNo);
    // Closing takes the same two questions, and a No to the second cancels the close.
    w->close();
    QApplication::processEvents();
    EXPECT_TRUE(w->isVisible());
}

RAVO_BOTH_KINDS(EditorStoricoTest);

} // namespace
