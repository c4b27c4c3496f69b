// The fixed-asset movement window and its row dialog on a company of either kind:
// the number proposal and navigation, the counterpart kind from the causal, the
// currency field, the dirty flag, the rows and their all-or-nothing save, the
// row dialog's deductible amount, two windows on one proposed number and the
// save-and-return of the openers.
#include "assetprocessing/frmCespitiMovimenti.h"
#include "AzioniUtente.h"
#include "assetprocessing/frmCespitiMovimentiRiga.h"
#include "controls/FlexGrid.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/CambioBox.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "QtPrinters.h"
#include "common/modComuniRavo.h"
#include "core/modFWRavo.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QComboBox>
#include <QDir>
#include <QScrollArea>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace ravo::test {
namespace {

using client::frmCespitiMovimenti;
using client::frmCespitiMovimentiRiga;
namespace mfc = client::modFormattazioneCampi;

// Fixture for one movement window, `w`, against an asset archive emptied before each test. Tests
// store movements with movimento() before the number is entered, or fill the window itself, and
// read the outcome back from the database with righe() and colonna(), so what the window shows and
// what was saved are checked apart.
class Movimenti : public FinestraTest<frmCespitiMovimenti> {
public:
    void SetUp() override {
        FinestraTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be looked at here, before any SQL runs on a connection that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        // The amount decimals are kept in two places and both must agree. The expected texts, such
        // as "1.234,50", hold only with 2.
        mrc::Decimali_importi = 2;
        modFWRavo::Decimali_importi = 2;
        // With no movement stored the window proposes number 1, which many tests below take as
        // their starting number.
        for (const char* t : {"Cespiti", "CespitiMovimentiTestate", "CespitiMovimentiRighe"})
            esegui(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        // Only A has a deductible percentage, 40; B to E have 0. The row dialog test needs both
        // cases.
        for (const char* c : {"A", "B", "C", "D", "E"})
            esegui(QStringLiteral("INSERT INTO [Cespiti] ([CodiceCespite], [DescrizioneCespite], [PercDeducFisc], "
                                  "[LimiteAmmortizzFisc]) VALUES (?, ?, ?, 0)"),
                   {Variant(QString::fromLatin1(c)), Variant(QStringLiteral("Cespite ") + QString::fromLatin1(c)),
                    Variant(QString::fromLatin1(c) == QLatin1String("A") ? 40 : 0)});
    }
    // These settings are globals that outlive the fixture, so they go back to 0 before the next
    // test starts.
    void TearDown() override {
        mrc::Decimali_importi = 0;
        modFWRavo::Decimali_importi = 0;
        FinestraTest::TearDown();
    }
    // A stored movement with its rows (code, fiscal amount).
    void movimento(int numero, const QString& causale, std::vector<std::pair<QString, double>> righe = {},
                   const QString& note = QString()) {
        // Both dates are 1 March 2025, and columns not named here are left to the database
        // defaults. A test that needs another column sets it with its own UPDATE.
        esegui(QStringLiteral("INSERT INTO [CespitiMovimentiTestate] ([NumeroMovimento], [DataMovimento], "
                              "[DataCompetenza], [CausaleCespiti], [Note]) VALUES (?, ?, ?, ?, ?)"),
               {Variant(numero), Variant(QDateTime(QDate(2025, 3, 1), QTime())),
                Variant(QDateTime(QDate(2025, 3, 1), QTime())), Variant(causale), Variant(note)});
        // Row numbers start at 1 and follow the order of the vector. The one amount of each pair
        // is stored as both the fiscal and the civil amount, so the two totals start out equal.
        int n = 0;
        for (const auto& [codice, importo] : righe)
            esegui(QStringLiteral("INSERT INTO [CespitiMovimentiRighe] ([NumeroMovimento], [NumeroRiga], "
                                  "[CodiceCespite], [ImportoMovimentoFisc], [ImportoMovimentoCiv]) VALUES (?, ?, ?, ?, ?)"),
                   {Variant(numero), Variant(++n), Variant(codice), Variant(importo), Variant(importo)});
    }
    // The stored rows of a movement as "row:code:fiscal".
    QStringList righe(int numero) {
        db::Recordset R;
        R.Open(QStringLiteral("SELECT [NumeroRiga], [CodiceCespite], [ImportoMovimentoFisc] FROM [CespitiMovimentiRighe] "
                              "WHERE [NumeroMovimento] = ? ORDER BY [NumeroRiga]"),
               cn, db::LockType::ReadOnly, {Variant(numero)});
        QStringList l;
        // The amount passes through a double, so 100 is written as "100" and not with the decimals
        // the column may carry. Expected lists are therefore written like "1:A:100".
        for (; !R.Eof(); R.MoveNext())
            l << QStringLiteral("%1:%2:%3").arg(vb::AsText(R.Fields(0).Value()), vb::AsText(R.Fields(1).Value()))
                     .arg(vb::CDbl(R.Fields(2).Value()));
        return l;
    }
    // The column name is put into the SQL text because an identifier cannot be a bound parameter;
    // the number is bound. A movement that does not exist reads as empty text, which the deletion
    // test relies on.
    QString colonna(int numero, const QString& col) {
        return vb::AsText(cn->Scalar(QStringLiteral("SELECT [%1] FROM [CespitiMovimentiTestate] WHERE [NumeroMovimento] = ?")
                                         .arg(col),
                                     {Variant(numero)}));
    }
    // From the number to the movement date: data entry and the load.
    void entraDati(frmCespitiMovimenti* f) {
        // The handler is also called directly because setFocus sends no event to a widget that
        // already has the focus. The second entry in the dirty flag cases would otherwise depend
        // on where the focus was.
        f->txtDataMovimento->setFocus();
        QApplication::processEvents();
        f->txtDataMovimento_GotFocus();
    }
    // Runs the validation registered for the field, as leaving it would, and fails the test if the
    // verdict is not the expected one. Pass false for a value that must be refused.
    void lascia(frmCespitiMovimenti* f, QWidget* campo, bool accettato = true) {
        EXPECT_EQ(client::FormEvents::of(f)->Validate(campo), accettato) << campo->objectName().toStdString();
    }
    // Setting the text from code is not the same as leaving the field, so the validation is run
    // right after. A code that is not accepted fails the test here.
    void causale(frmCespitiMovimenti* f, const QString& codice) {
        f->txtCodCausale->setText(codice);
        lascia(f, f->txtCodCausale);
    }
    // What a save needs besides the number and the movement date.
    void testata(frmCespitiMovimenti* f, const QString& codiceCausale) {
        // The competence date is mandatory: a save without it is refused, as the save-and-return
        // test shows.
        f->txtDataCompetenza->SetText(QStringLiteral("31/03/2025"));
        causale(f, codiceCausale);
    }
    // Gives the focus through the form's own event layer, so the field's entry logic runs, such as
    // the proposal of the deductible amount. The form is found from the field, so this serves the
    // row dialog as well as the main window.
    static void entra(QWidget* campo) { client::FormEvents::of(campo)->FocusDaCodice(campo); }
    // Runs a row command; `fai` acts in the dialog once it is shown.
    void conRiga(const std::function<void(frmCespitiMovimentiRiga*)>& fai, const std::function<void()>& comando) {
        // The command does not return until the dialog is closed, so the work inside the dialog
        // must be scheduled before the command starts. The timer looks every 5 ms until the dialog
        // is visible. `fai` has to end by closing the dialog, or the command never comes back.
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [this, timer, fai] {
            frmCespitiMovimentiRiga* d = w->rigaAperta();
            if (!d || !d->isVisible()) return;
            // Stopped before `fai` runs, because `fai` may process events itself and a further
            // tick would enter it a second time. The timer is deleted later since this code runs
            // inside its own signal.
            timer->stop();
            timer->deleteLater();
            fai(d);
        });
        timer->start();
        comando();
    }
    // A negative `civile`, the default, means the same amount as the fiscal one. The row goes
    // through the dialog and its Ok, so the checks made there apply, and a refused code would
    // leave the dialog open.
    void aggiungi(const QString& codice, double fiscale, double civile = -1) {
        conRiga(
            [=](frmCespitiMovimentiRiga* d) {
                d->txtCodiceCespite->setText(codice);
                // The field expects a decimal comma: 1234.5 becomes "1234.5" and then "1234,5".
                // QString::number keeps six significant digits, so longer amounts would be rounded
                // before they reach the field.
                d->txtImportoMovimentoFisc->SetText(QString::number(fiscale).replace(QLatin1Char('.'), QLatin1Char(',')));
                d->txtImportoMovimentoCiv->SetText(
                    QString::number(civile < 0 ? fiscale : civile).replace(QLatin1Char('.'), QLatin1Char(',')));
                d->Ok();
            },
            [this] { w->AggiungiRiga(); });
    }
    // Prompts in the order they were shown, since the last clear of ui.messages. Tests clear the
    // list just before the action they check; titles and button styles are read from ui.messages
    // directly.
    QStringList messaggi() {
        QStringList l;
        for (const auto& m : ui.messages) l << m.prompt;
        return l;
    }
};

TEST_P(Movimenti, ProposalAndNavigationEnds) {
    apri();
    EXPECT_EQ(w->txtNumeroMovimento->text(), "1") << "no movement stored";
    EXPECT_EQ(stato(), (Stato{QString(), true, true, false, false, false}));
    w.reset();
    // The gap between 2 and 7 matters: the proposal is the highest number plus one, 8, and not the
    // first free number, 3.
    for (int n : {1, 2, 7}) movimento(n, QStringLiteral("01"));
    apri();
    EXPECT_EQ(w->txtNumeroMovimento->text(), "8");
    struct Caso { const char* strumento; const char* atteso; };
    // From a number not yet entered, next goes to the last movement and previous to the first. The
    // order of the cases counts: the second one leaves the window on movement 1, where the steps
    // below begin.
    for (const Caso& c : {Caso{"mnuSuccessivo", "7"}, Caso{"mnuPrecedente", "1"}}) {
        apri();
        strumento(QString::fromLatin1(c.strumento));
        EXPECT_EQ(w->txtNumeroMovimento->text(), c.atteso) << c.strumento << " from key entry";
        EXPECT_EQ(w->property("Tag").toString(), "DATI");
    }
    // From 1: the next is 2 (Cancel to the question moves on unsaved), then 7, then nothing (beep, unchanged).
    w->txtNote->setPlainText(QStringLiteral("non salvata"));
    ui.messages.clear();
    // The answer is queued before the command because the question is asked and answered while the
    // command runs.
    ui.answer(vbCancel);
    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Vuoi mantenere le modifiche?")});
    EXPECT_EQ(w->txtNumeroMovimento->text(), "2");
    // The stored note is still empty, so moving on after Cancel did not write the typed text.
    EXPECT_EQ(colonna(1, QStringLiteral("Note")), "");
    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_EQ(w->txtNumeroMovimento->text(), "7");
    // The count is compared with its value just before the step, since earlier steps may have
    // beeped too.
    const int beep = ui.beeps;
    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_EQ(w->txtNumeroMovimento->text(), "7");
    EXPECT_GT(ui.beeps, beep);
}

TEST_P(Movimenti, UnusedNumberStartsEmptyTodayAndCounterpartFollowsTheCausal) {
    apri();
    entraDati(w.get());
    EXPECT_EQ(w->txtDataMovimento->Text(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(w->cmbTipo->currentText(), "Nessuna");
    EXPECT_FALSE(w->txtCliFor->isEnabled());
    EXPECT_FALSE(abilitato(QStringLiteral("mnuCancella")));
    // `tipo` is the index in the kind list: 0 is "Nessuna" and 2 is the supplier. `editabile`
    // tells whether the counterpart can be typed, and also whether what was already there survives
    // the change of causal.
    struct Caso { const char* causale; int tipo; bool editabile; };
    const Caso casi[] = {{"01", 2, true}, {"03", 2, true}, {"06", 2, true}, {"08", 2, true}, {"02", 1, true},
                         {"04", 0, false}, {"07", 0, false}, {"11", 0, false}, {"14", 0, false}};
    for (const Caso& c : casi) {
        // Each case starts again from causal 01 with the counterpart filled in, because a kind 0
        // case empties both fields. Going from 01 to 02 moves the kind from 2 to 1 but keeps
        // "000123" and "Rossi"; going from 01 to 04 clears them.
        causale(w.get(), QStringLiteral("01"));
        w->txtCliFor->setText(QStringLiteral("000123"));
        w->txtRagioneSociale->setText(QStringLiteral("Rossi"));
        causale(w.get(), QString::fromLatin1(c.causale));
        EXPECT_EQ(w->cmbTipo->currentIndex(), c.tipo) << c.causale;
        EXPECT_EQ(w->txtCliFor->isEnabled(), c.editabile) << c.causale;
        EXPECT_EQ(w->txtCliFor->text(), c.editabile ? "000123" : "") << c.causale;
        EXPECT_EQ(w->txtRagioneSociale->text(), c.editabile ? "Rossi" : "") << c.causale;
    }
    ui.messages.clear();
    // The code is put in capitals even when it is then refused, so "zz" stays in the field as
    // "ZZ".
    w->txtCodCausale->setText(QStringLiteral("zz"));
    lascia(w.get(), w->txtCodCausale, false);
    EXPECT_EQ(w->txtCodCausale->text(), "ZZ");
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Codice inesistente.")});
}

// The movement date proposed today is replaced by the one typed after Tab or
// Shift+Tab, as the bookkeeper keys it.
TEST_P(Movimenti, TypedDateReplacesTheProposedOne) {
    apri();
    entraDati(w.get());
    struct Caso {
        bool indietro;
        const char* digitato;
        const char* atteso;
    };
    // The date can be typed with or without separators: "15032025" becomes "15/03/2025" once the
    // field is left.
    const Caso casi[] = {{true, "15032025", "15/03/2025"}, {true, "01/02/2025", "01/02/2025"},
                         {false, "20032025", "20/03/2025"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.digitato);
        // Shift+Tab from the competence date into the movement date, Tab the other way.
        client::TextBoxDate* da = c.indietro ? w->txtDataCompetenza : w->txtDataMovimento;
        client::TextBoxDate* a = c.indietro ? w->txtDataMovimento : w->txtDataCompetenza;
        // A full date is put in the field first. If entering did not select it, the typed digits
        // would mix with 31/12/2024 instead of replacing it.
        a->SetText(QStringLiteral("31/12/2024"));
        da->txtData()->setFocus();
        QApplication::processEvents();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, c.indietro ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::processEvents();
        // Keys are sent to whichever widget has the focus, so a wrong landing place must stop the
        // test here; otherwise the digits would go into another field.
        ASSERT_EQ(QApplication::focusWidget(), a->txtData());
        QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(c.digitato));
        // Leaving the field is what turns the digits into a date, so the text is read only after
        // this Tab.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(a->Text(), QString::fromLatin1(c.atteso));
    }
}

TEST_P(Movimenti, StoredCustomerWithPurchaseCausalShowsSupplier) {
    movimento(1, QStringLiteral("01"));
    // The stored kind is made to disagree with causal 01. On loading, the causal wins and the
    // window shows "Fornitore". The UPDATE needs no condition because only one movement is stored.
    esegui(QStringLiteral("UPDATE [CespitiMovimentiTestate] SET [IndClienteFornitore] = 'C', [Cambio] = 0"));
    apri();
    w->txtNumeroMovimento->setText(QStringLiteral("1"));
    entraDati(w.get());
    EXPECT_EQ(w->cmbTipo->currentText(), "Fornitore");
    EXPECT_TRUE(abilitato(QStringLiteral("mnuCancella")));
    EXPECT_EQ(client::modComuniRavo::ConvertiInDouble(Variant(w->txtCambio->Text())), 1.0)
        << "a stored rate of 0 is shown as 1";
}

TEST_P(Movimenti, CurrencyField) {
    // SetUp does not empty the currency table, so these two codes are removed first; rows already
    // there would clash with the ones inserted next.
    esegui(QStringLiteral("DELETE FROM [Valute] WHERE [Codice Valuta] IN ('07', '08')"));
    esegui(QStringLiteral("INSERT INTO [Valute] ([Codice Valuta], [Descrizione valuta], [Simbolo valuta], "
                          "[Numero decimali valuta], [Cambio]) VALUES ('07', 'Yen', 'JPY', 0, 160), "
                          "('08', 'Dollaro', 'USD', 2, 1.1)"));
    apri();
    entraDati(w.get());
    // The row is added before any currency is chosen, so the changes of decimals below act on a
    // total that is already shown.
    aggiungi(QStringLiteral("A"), 1234.5);
    EXPECT_FALSE(w->txtCambio->isEnabled());
    w->txtCodValuta->setFocus();
    QApplication::processEvents();
    // A one-digit code is filled to two digits when the field is left: "7" becomes "07", which is
    // how the table holds it.
    w->txtCodValuta->setText(QStringLiteral("7"));
    lascia(w.get(), w->txtCodValuta);
    EXPECT_EQ(w->txtCodValuta->text(), "07");
    EXPECT_EQ(w->txtDesValuta->text(), "Yen");
    EXPECT_TRUE(w->txtCambio->isEnabled());
    EXPECT_EQ(w->vsRighe->ColFormat(2), "###,###,###,###,##0");
    // The half is rounded up: 1234,5 gives 1.235, where rounding to the even digit would give
    // 1.234.
    EXPECT_EQ(w->txtTotaleValFisc->Text(), "1.235") << "the totals take the currency's decimals";

    ui.messages.clear();
    // An unknown code takes the grid back from no decimals to the two amount decimals, although
    // the description of the previous currency stays.
    w->txtCodValuta->setText(QStringLiteral("99"));
    lascia(w.get(), w->txtCodValuta, false);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, "Codice valuta non in archivio.");
    EXPECT_EQ(ui.messages[0].title, "Movimenti cespiti - Codice valuta");
    EXPECT_EQ(w->vsRighe->ColFormat(2), "###,###,###,###,##0.00");
    EXPECT_EQ(w->txtDesValuta->text(), "Yen") << "description kept";

    // A letter opens the list instead of checking.
    Lista lista;
    // The answer to the list is arranged before the validation that opens it. `lista` collects
    // what the list showed and is read after the validation has returned.
    rispondiLista(&lista, Esc);
    w->txtCodValuta->setText(QStringLiteral("y"));
    lascia(w.get(), w->txtCodValuta, false);
    EXPECT_FALSE(lista.titolo.isEmpty() && lista.sql.isEmpty()) << "the currency list opened";

    // After Nuovo the columns come back to the amount decimals.
    w->txtCodValuta->setText(QStringLiteral("08"));
    lascia(w.get(), w->txtCodValuta);
    testata(w.get(), QStringLiteral("01"));
    // Nuovo saves the current movement first and then proposes the next number, so movement 1 can
    // be read from the database and the window shows 2.
    w->Nuovo();
    EXPECT_EQ(colonna(1, QStringLiteral("CodiceValuta")), "08");
    EXPECT_EQ(w->vsRighe->ColFormat(2), "###,###,###,###,##0.00");
    EXPECT_EQ(w->txtNumeroMovimento->text(), "2");
}

// Not every field makes the movement one to save. Notes and series do; the competence date, the
// counterpart code and its kind do not. Entering the movement date again clears the flag, even
// after a note was typed.
TEST_P(Movimenti, DirtyFlagRules) {
    movimento(1, QStringLiteral("01"));
    struct Caso { const char* nome; std::function<void(frmCespitiMovimenti*)> modifica; bool chiede; };
    const Caso casi[] = {
        {"competence date", [](frmCespitiMovimenti* f) { f->txtDataCompetenza->SetText(QStringLiteral("02/03/2025")); }, false},
        {"counterpart code", [](frmCespitiMovimenti* f) { f->txtCliFor->setText(QStringLiteral("000001")); }, false},
        {"counterpart kind", [](frmCespitiMovimenti* f) { f->cmbTipo->setCurrentIndex(1); }, false},
        {"notes", [](frmCespitiMovimenti* f) { f->txtNote->setPlainText(QStringLiteral("x")); }, true},
        {"series", [](frmCespitiMovimenti* f) { f->txtSerieDoc->setText(QStringLiteral("A")); }, true},
        {"notes, then the date entered again",
         [this](frmCespitiMovimenti* f) {
             f->txtNote->setPlainText(QStringLiteral("x"));
             entraDati(f);
         },
         false},
    };
    for (const Caso& c : casi) {
        apri();
        // The number is not changed after opening, so with movement 1 stored each case works on
        // the proposed number 2. The answer No stores nothing, so the next case finds 2 again.
        entraDati(w.get());
        c.modifica(w.get());
        ui.messages.clear();
        // The answer is queued even where no question is expected; a question that should not be
        // there is then found by the message count.
        ui.answer(vbNo);
        w->close();
        EXPECT_EQ(ui.messages.size(), c.chiede ? 1u : 0u) << c.nome;
        if (c.chiede && !ui.messages.empty()) { EXPECT_EQ(ui.messages[0].prompt, "Vuoi mantenere le modifiche?"); }
        w.reset();
    }
}

TEST_P(Movimenti, RowsAreRenumberedAndTotalled) {
    apri();
    entraDati(w.get());
    testata(w.get(), QStringLiteral("01"));
    aggiungi(QStringLiteral("A"), 100);
    aggiungi(QStringLiteral("B"), 1234.5);
    aggiungi(QStringLiteral("C"), 300);
    // Rows() counts the header line too: three movement rows give 4, and the first one is row 1.
    ASSERT_EQ(w->vsRighe->Rows(), 4);
    EXPECT_EQ(w->vsRighe->TextMatrix(2, 2), "1.234,50");
    // 100 + 1234,50 + 300 = 1634,50.
    EXPECT_EQ(w->txtTotaleValFisc->Text(), "1.634,50");
    // Change with the header current warns.
    w->vsRighe->setRow(0);
    ui.messages.clear();
    w->ModificaRiga();
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Attenzione selezionare la riga da modificare.")});
    w->vsRighe->clearSelection();
    // Deletion works on the selected row, while a change works on the current one, set by setRow.
    // Removing row 2, B, makes C the second row, and the save numbers it 2.
    w->vsRighe->setIsSelected(2, true);
    w->CancellaRiga();
    w->Nuovo();
    EXPECT_EQ(righe(1), (QStringList{QStringLiteral("1:A:100"), QStringLiteral("2:C:300")}));
    // Reloaded: amounts as plain numbers, same totals; delete with nothing selected takes the last.
    w->txtNumeroMovimento->setText(QStringLiteral("1"));
    entraDati(w.get());
    ASSERT_EQ(w->vsRighe->Rows(), 3);
    EXPECT_EQ(w->vsRighe->TextMatrix(1, 1), "Cespite A");
    EXPECT_EQ(w->txtTotaleValFisc->Text(), "400,00");
    w->vsRighe->clearSelection();
    w->CancellaRiga();
    EXPECT_EQ(w->vsRighe->Rows(), 2);
    EXPECT_EQ(w->vsRighe->TextMatrix(1, 0), "A");
    w->CancellaRiga();
    // The call before this one removed A, the last row left. This one finds only the header and
    // must leave it in place.
    w->CancellaRiga();
    EXPECT_EQ(w->vsRighe->Rows(), 1) << "only the header: nothing to delete";
    // Saving without rows must also remove the rows stored earlier for this number, while the
    // header is kept.
    w->Nuovo();
    EXPECT_TRUE(righe(1).isEmpty()) << "a movement without rows keeps its header only";
    EXPECT_EQ(colonna(1, QStringLiteral("CausaleCespiti")), "01");
}

// A row added, changed or deleted moves the civil total as well as the fiscal one,
// and makes the movement one to save: closing asks.
TEST_P(Movimenti, RowsMoveTheCivilTotalAndTheDirtyFlag) {
    movimento(1, QStringLiteral("01"), {{QStringLiteral("A"), 100}, {QStringLiteral("C"), 300}});
    struct Caso {
        const char* nome;
        std::function<void()> fai;
        const char *fiscale, *civile;
    };
    // Each case starts from the stored rows A 100 and C 300, both totals 400. Added: 400 + 50 =
    // 450 fiscal and 400 + 70 = 470 civil. Changed: C's civil amount goes from 300 to 250, so the
    // civil total is 350. By keys: 100 + 1234,56 = 1334,56. Deleted: A goes and 300 is left in
    // both.
    const Caso casi[] = {
        {"added", [this] { aggiungi(QStringLiteral("B"), 50, 70); }, "450,00", "470,00"},
        {"changed",
         [this] {
             conRiga(
                 [](frmCespitiMovimentiRiga* d) {
                     d->txtImportoMovimentoCiv->SetText(QStringLiteral("250"));
                     d->Ok();
                 },
                 [this] {
                     // A change opens the current row, so it must be set first; row 2 is C.
                     w->vsRighe->setRow(2);
                     w->ModificaRiga();
                 });
         },
         "400,00", "350,00"},
        {"changed by keys",
         [this] {
             // Enter on the row opens it as the double click does; the amount typed
             // (a "." would be the decimal comma) shows with its thousands point.
             conRiga(
                 [](frmCespitiMovimentiRiga* d) {
                     DigitaTesto(d->txtImportoMovimentoCiv->txtValuta(), QStringLiteral("1234,56"));
                     EXPECT_EQ(d->txtImportoMovimentoCiv->Text(), QStringLiteral("1.234,56"));
                     d->Ok();
                 },
                 [this] {
                     w->vsRighe->setRow(2);
                     w->vsRighe->setFocus();
                     QTest::keyClick(w->vsRighe, Qt::Key_Return);
                 });
         },
         "400,00", "1.334,56"},
        {"deleted",
         [this] {
             w->vsRighe->clearSelection();
             w->vsRighe->setIsSelected(1, true);
             w->CancellaRiga();
         },
         "300,00", "300,00"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        apri();
        w->txtNumeroMovimento->setText(QStringLiteral("1"));
        entraDati(w.get());
        // Checked with ASSERT because the cases address rows 1 and 2 by number and mean nothing if
        // the load did not bring both.
        ASSERT_EQ(w->vsRighe->Rows(), 3);
        EXPECT_EQ(w->txtTotaleValCiv->Text(), "400,00");
        c.fai();
        EXPECT_EQ(w->txtTotaleValFisc->Text(), c.fiscale);
        EXPECT_EQ(w->txtTotaleValCiv->Text(), c.civile);
        ui.messages.clear();
        // No throws the change away, so every case reloads the same two rows; the check after the
        // loop confirms that none of them was written.
        ui.answer(vbNo);
        w->close();
        EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Vuoi mantenere le modifiche?")});
        w.reset();
    }
    EXPECT_EQ(righe(1), (QStringList{QStringLiteral("1:A:100"), QStringLiteral("2:C:300")})) << "nothing kept";
}

TEST_P(Movimenti, RefusedRowLeavesTheStoredMovementAsBefore) {
    // Row 1 stays acceptable and only row 2 will be refused. The save thus fails after part of the
    // work, and the checks below show that the header and the first row are undone with it.
    movimento(1, QStringLiteral("01"), {{QStringLiteral("A"), 100}, {QStringLiteral("C"), 300}}, QStringLiteral("prima"));
    // Makes the database itself refuse inserts with code B in the rows table. B is a valid asset,
    // so the dialog accepts it and the failure comes only at the save.
    RifiutaInserimento(cn, isPostgres(), QStringLiteral("CespitiMovimentiRighe"), QStringLiteral("CodiceCespite"),
                       QStringLiteral("B"));
    apri();
    w->txtNumeroMovimento->setText(QStringLiteral("1"));
    entraDati(w.get());
    w->txtNote->setPlainText(QStringLiteral("dopo"));
    conRiga(
        [](frmCespitiMovimentiRiga* d) {
            d->txtCodiceCespite->setText(QStringLiteral("B"));
            d->Ok();
        },
        [this] {
            w->vsRighe->setRow(2);
            w->ModificaRiga();
        });
    // Confirms that the row was taken into the grid, so that the message below can only come from
    // the save.
    ASSERT_EQ(w->vsRighe->TextMatrix(2, 0), "B");
    ui.messages.clear();
    w->Nuovo();
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Errore durante la scrittura del record.")});
    EXPECT_EQ(righe(1), (QStringList{QStringLiteral("1:A:100"), QStringLiteral("2:C:300")}));
    EXPECT_EQ(colonna(1, QStringLiteral("Note")), "prima");
    EXPECT_EQ(w->txtNumeroMovimento->text(), "1") << "the window keeps the user's data";
    EXPECT_EQ(w->txtNote->toPlainText(), "dopo");
}

TEST_P(Movimenti, DocumentAmountProposesTheRemainder) {
    apri();
    entraDati(w.get());
    w->lblImponibileDoc->setVisible(true);
    w->txtImponibileDoc->setVisible(true);
    w->txtImponibileDoc->SetText(QStringLiteral("1.000,00"));
    // The two amounts differ so that each remainder is seen to use its own total: 1000 - 300 = 700
    // fiscal and 1000 - 250 = 750 civil.
    aggiungi(QStringLiteral("A"), 300, 250);
    // Read while the dialog is open, since it can no longer be asked once the command has
    // returned.
    QString fiscale, civile;
    conRiga(
        [&](frmCespitiMovimentiRiga* d) {
            fiscale = d->txtImportoMovimentoFisc->Text();
            civile = d->txtImportoMovimentoCiv->Text();
            d->Chiudi();
        },
        [this] { w->AggiungiRiga(); });
    EXPECT_EQ(fiscale, "700,00");
    EXPECT_EQ(civile, "750,00");
    EXPECT_EQ(w->vsRighe->Rows(), 2) << "closed without Ok: grid unchanged";
}

// A row with typed data closed by its Chiudi key (Ctrl+A, which selects a text
// elsewhere) asks whether to keep it: Annulla keeps the window, No drops the row, Si
// hands it to the grid as Salva does. A row left as it opened closes with no question.
TEST_P(Movimenti, RowClosedWithTypedDataAsks) {
    apri();
    entraDati(w.get());
    // `righe` is the grid's line count, header included, after the case. The cases share one
    // window, so the count carries over: the first two drop their row and leave 1, and the last
    // one adds a row and gives 2.
    const struct {
        const char* caso;
        MsgBoxResult risposta;
        int righe;
    } casi[] = {{"Annulla, poi No", vbCancel, 1}, {"No", vbNo, 1}, {"Si", vbYes, 2}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        ui.messages.clear();
        bool restata = false;
        conRiga(
            [&](frmCespitiMovimentiRiga* d) {
                // The dialog goes once closed: watched from the start.
                QPointer<frmCespitiMovimentiRiga> riga(d);
                // Si passes through the same checks as Ok, so the row needs an existing asset code
                // to reach the grid.
                d->txtCodiceCespite->setText(QStringLiteral("A"));
                d->activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(d));
                ASSERT_TRUE(riga);
                // Both the typed text and Ctrl+A go to this text field, where the key would
                // normally select the text; the test shows that it closes the row instead.
                entra(d->txtDescrizioneSupplem);
                QTest::keyClicks(d->txtDescrizioneSupplem, QStringLiteral("RIGA DI PROVA"));
                ui.answer(c.risposta);
                QTest::keyClick(d->txtDescrizioneSupplem, Qt::Key_A, Qt::ControlModifier);
                QApplication::processEvents();
                // After Annulla the dialog must still be visible. A second Ctrl+A, now answered
                // No, closes it, which is why this case expects two messages.
                if (c.risposta == vbCancel && riga) {
                    restata = riga->isVisible();
                    ui.answer(vbNo);
                    QTest::keyClick(riga->txtDescrizioneSupplem, Qt::Key_A, Qt::ControlModifier);
                    QApplication::processEvents();
                }
                // A dialog a failure left up is closed here, so the test goes on.
                if (riga && riga->isVisible()) {
                    riga->premutoOk = true;
                    riga->close();
                }
            },
            [this] { w->AggiungiRiga(); });
        // An ASSERT, because the first message is read just below and must exist.
        ASSERT_GE(ui.messages.size(), 1u) << "closed with no question";
        EXPECT_EQ(ui.message(0).prompt, QStringLiteral("Vuoi mantenere le modifiche?"));
        // The lowest three bits of a message box style hold the set of buttons; the mask removes
        // the icon and default button flags before comparing.
        EXPECT_EQ(ui.message(0).style & 7, vbYesNoCancel);
        if (c.risposta == vbCancel) {
            EXPECT_TRUE(restata) << "Annulla closed the row";
            EXPECT_EQ(ui.messages.size(), 2u);
        } else {
            EXPECT_EQ(ui.messages.size(), 1u) << messaggi().join(u'|').toStdString();
        }
        EXPECT_EQ(w->vsRighe->Rows(), c.righe) << messaggi().join(u'|').toStdString();
    }
    EXPECT_EQ(w->vsRighe->TextMatrix(1, 5), QStringLiteral("RIGA DI PROVA"));
    // Nothing typed: Ctrl+A closes at once.
    ui.messages.clear();
    bool chiusa = false;
    conRiga(
        [&](frmCespitiMovimentiRiga* d) {
            QPointer<frmCespitiMovimentiRiga> riga(d);
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            ASSERT_TRUE(riga);
            entra(d->txtDescrizioneSupplem);
            QTest::keyClick(d->txtDescrizioneSupplem, Qt::Key_A, Qt::ControlModifier);
            QApplication::processEvents();
            // The dialog may be hidden or already destroyed by now, and either one counts as
            // closed.
            chiusa = !riga || !riga->isVisible();
            if (!chiusa) riga->close();
        },
        [this] { w->AggiungiRiga(); });
    EXPECT_TRUE(chiusa);
    EXPECT_TRUE(ui.messages.empty()) << messaggi().join(u'|').toStdString();
}

TEST_P(Movimenti, RowDialogDeductibleAmount) {
    apri();
    entraDati(w.get());
    causale(w.get(), QStringLiteral("11"));
    // 40 % of 1000 proposed on entry; a typed amount is kept.
    QString proposta, tenuta;
    conRiga(
        [&](frmCespitiMovimentiRiga* d) {
            // At its default size the dialog shows all its content: no scroll bar on its surface.
            QApplication::processEvents();
            QDir().mkpath(QDir::tempPath() + QStringLiteral("/ravo-immagini"));
            d->window()->grab().save(QDir::tempPath() + QStringLiteral("/ravo-immagini/frmCespitiMovimentiRiga.png"));
            // A viewport smaller than its content would mean a scroll bar or a cut-off part.
            // Hidden areas and areas without content are passed over.
            for (QScrollArea* a : d->findChildren<QScrollArea*>()) {
                if (!a->isVisible() || !a->widget()) continue;
                EXPECT_GE(a->viewport()->width(), a->widget()->width()) << a->objectName().toStdString();
                EXPECT_GE(a->viewport()->height(), a->widget()->height()) << a->objectName().toStdString();
            }
            // The code is validated before any amount is typed: that puts it in capitals and
            // leaves the deductible field enabled under causal 11.
            d->txtCodiceCespite->setText(QStringLiteral("a"));
            EXPECT_TRUE(client::FormEvents::of(d)->Validate(d->txtCodiceCespite));
            EXPECT_EQ(d->txtCodiceCespite->text(), "A");
            EXPECT_TRUE(d->txtImportoMovimentoFiscDed->isEnabled());
            d->txtImportoMovimentoFisc->SetText(QStringLiteral("1000"));
            // The proposal is made on entering the field: 40 % of 1000 is 400.
            entra(d->txtImportoMovimentoFiscDed);
            proposta = d->txtImportoMovimentoFiscDed->Text();
            d->txtImportoMovimentoFiscDed->SetText(QStringLiteral("350"));
            // Leaves the field and comes back, so the entry logic runs again with 350 already in
            // it and has the chance to overwrite it.
            entra(d->txtImportoMovimentoCiv);
            entra(d->txtImportoMovimentoFiscDed);
            tenuta = d->txtImportoMovimentoFiscDed->Text();
            d->Ok();
        },
        [this] { w->AggiungiRiga(); });
    EXPECT_EQ(proposta, "400,00");
    EXPECT_EQ(client::modComuniRavo::ConvertiInDouble(Variant(tenuta)), 350.0) << "a typed amount is never overwritten";
    EXPECT_EQ(w->vsRighe->TextMatrix(1, 3), "350,00");
    // Percentage 0: the whole fiscal amount.
    conRiga(
        [&](frmCespitiMovimentiRiga* d) {
            d->txtCodiceCespite->setText(QStringLiteral("B"));
            client::FormEvents::of(d)->Validate(d->txtCodiceCespite);
            // A percentage of 0 does not give 0: the proposal is the full 250.
            d->txtImportoMovimentoFisc->SetText(QStringLiteral("250"));
            entra(d->txtImportoMovimentoFiscDed);
            proposta = d->txtImportoMovimentoFiscDed->Text();
            d->Chiudi();
        },
        [this] { w->AggiungiRiga(); });
    EXPECT_EQ(proposta, "250,00");

    // A purchase: the preset deductible amount stays, read-only, and comes back unchanged.
    causale(w.get(), QStringLiteral("01"));
    // Starts as true so that the check below also fails if the dialog code never runs.
    bool editabile = true;
    conRiga(
        [&](frmCespitiMovimentiRiga* d) {
            editabile = d->txtImportoMovimentoFiscDed->isEnabled() || d->lblImportoMovimentoFiscDed->isEnabled();
            d->Ok();
        },
        [this] {
            w->vsRighe->setRow(1);
            w->ModificaRiga();
        });
    EXPECT_FALSE(editabile);
    EXPECT_EQ(w->vsRighe->TextMatrix(1, 3), "350,00");
}

TEST_P(Movimenti, RowDialogChecksAndReplacesInPlace) {
    apri();
    entraDati(w.get());
    // Five rows, so that a change of the middle one shows a replacement in place rather than a
    // removal followed by an append at the end.
    for (const char* c : {"A", "B", "C", "D", "E"}) aggiungi(QString::fromLatin1(c), 10);
    ui.messages.clear();
    conRiga(
        [&](frmCespitiMovimentiRiga* d) {
            d->txtCodiceCespite->clear();
            d->txtImportoMovimentoFisc->SetText(QString());
            // Only the missing code is reported; the empty amount raises no message of its own.
            // After a refusal the same dialog is corrected and confirmed again, so the three Ok
            // calls give two messages.
            d->Ok();
            EXPECT_TRUE(d->isVisible()) << "refused: the dialog stays";
            d->txtCodiceCespite->setText(QStringLiteral("ZZ"));
            d->Ok();
            EXPECT_TRUE(d->isVisible()) << "refused: the dialog stays";
            d->txtCodiceCespite->setText(QStringLiteral("E"));
            d->txtDescrizioneSupplem->setPlainText(QStringLiteral("a|b"));
            d->Ok();
        },
        [this] {
            w->vsRighe->setRow(3);
            w->ModificaRiga();
        });
    EXPECT_EQ(messaggi(), (QStringList{QStringLiteral("Il codice cespite è un campo obbligatorio."),
                                       QStringLiteral("Codice cespite inesistente.")}));
    QStringList codici;
    for (int r = 1; r < w->vsRighe->Rows(); ++r) codici << w->vsRighe->TextMatrix(r, 0);
    // E now appears twice: the same asset may be on several rows of one movement.
    EXPECT_EQ(codici, (QStringList{"A", "B", "E", "D", "E"}));
    // The bar must come back as typed and inside its own cell.
    EXPECT_EQ(w->vsRighe->TextMatrix(3, 5), "a|b");
    EXPECT_EQ(w->vsRighe->TextMatrix(3, 2), "0,00") << "an empty amount enters as zero";
}

TEST_P(Movimenti, TwoWindowsOnOneProposedNumber) {
    apri();
    auto secondo = std::make_unique<frmCespitiMovimenti>();
    secondo->resize(760, 320);
    secondo->show();
    QApplication::processEvents();
    ASSERT_EQ(w->txtNumeroMovimento->text(), "1");
    ASSERT_EQ(secondo->txtNumeroMovimento->text(), "1");
    // Both windows are open before either one saves, so both hold number 1. The different causals,
    // 01 and 02, tell which window wrote a record.
    for (frmCespitiMovimenti* f : {w.get(), secondo.get()}) {
        entraDati(f);
        testata(f, f == w.get() ? QStringLiteral("01") : QStringLiteral("02"));
    }
    w->Nuovo();
    ASSERT_EQ(colonna(1, QStringLiteral("CausaleCespiti")), "01");
    ui.messages.clear();
    // Number 1 is taken by now. The save is refused without touching the stored movement, the
    // window moves to number 2 and keeps its data, and a second Nuovo stores them there.
    secondo->Nuovo();
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Codice già utilizzato.")});
    EXPECT_EQ(colonna(1, QStringLiteral("CausaleCespiti")), "01") << "nothing overwritten";
    EXPECT_EQ(secondo->txtNumeroMovimento->text(), "2");
    EXPECT_EQ(secondo->txtCodCausale->text(), "02") << "the data stay";
    secondo->Nuovo();
    EXPECT_EQ(colonna(2, QStringLiteral("CausaleCespiti")), "02");
    secondo.reset();
}

TEST_P(Movimenti, SalvaRitornaChecksThenClosesOnlyWhenStored) {
    apri();
    // As the journal entry opens it: a new movement prefilled, navigation hidden.
    w->txtCodCausale->setText(QStringLiteral("11"));
    // Text set from code does not run the field's validation, so the layout for this causal is
    // applied by hand, as an opener has to do.
    w->SincronizeLayoutControlsToParametriCausaleCespiti(QStringLiteral("11"));
    w->txtCliFor->setText(QStringLiteral("000007"));
    w->txtNumReg->setText(QStringLiteral("00042"));
    w->txtDataMovimento->SetText(QStringLiteral("05/03/2025"));
    for (const char* t : {"mnuPrecedente", "mnuSuccessivo", "mnuNuovo", "mnuRipristina", "mnuCancella"})
        w->acbControlli->Tool(QStringLiteral("tlbStandard"), QString::fromLatin1(t))->setVisible(false);
    w->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuSalvaRitorna"))->setVisible(true);
    // The load must respect what was filled in before it: the date stays 05/03/2025 instead of
    // becoming today, while the counterpart is emptied because of the causal.
    entraDati(w.get());
    EXPECT_EQ(w->txtCliFor->text(), "") << "a kind-11 causal empties the counterpart";
    EXPECT_EQ(w->txtDataMovimento->Text(), "05/03/2025");
    ui.messages.clear();
    strumento(QStringLiteral("mnuSalvaRitorna"));
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("La data competenza e' un campo obbligatorio.")});
    EXPECT_TRUE(w->isVisible());
    w->txtDataCompetenza->SetText(QStringLiteral("31/12/2025"));
    // With the date filled in, the same command stores the movement and closes the window; the
    // refused attempt above left it open.
    w->SalvaRitorna();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(colonna(1, QStringLiteral("NumeroRegistrazione")), "00042");
    // No condition is needed, as this is the only header stored.
    EXPECT_EQ(vb::DateValue(cn->Scalar(QStringLiteral("SELECT [DataCompetenza] FROM [CespitiMovimentiTestate]"))).date(),
              QDate(2025, 12, 31));
}

TEST_P(Movimenti, CancellaRemovesHeaderAndRows) {
    movimento(1, QStringLiteral("01"), {{QStringLiteral("A"), 100}});
    // A second movement is stored to show that the deletion is limited to the chosen number, in
    // both tables.
    movimento(2, QStringLiteral("01"), {{QStringLiteral("B"), 50}});
    apri();
    w->txtNumeroMovimento->setText(QStringLiteral("1"));
    entraDati(w.get());
    ui.messages.clear();
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuCancella"));
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Sei sicuro di procedere all'eliminazione?")});
    EXPECT_EQ(colonna(1, QStringLiteral("CausaleCespiti")), "");
    EXPECT_TRUE(righe(1).isEmpty());
    EXPECT_EQ(righe(2), QStringList{QStringLiteral("1:B:50")});
    // The highest number left is 2, so the proposal is 3; the freed number 1 is not used again.
    EXPECT_EQ(w->txtNumeroMovimento->text(), "3") << "a new number proposed";
}

// Creates the actual runs of the TEST_P tests above, one set for each kind of company. A
// parameterised test without this step has no parameter to run with.
RAVO_BOTH_KINDS(Movimenti);

} // namespace
} // namespace ravo::test
