// The statement-of-account window: its opening state and picture, the code and
// kind fields, a statement copied into the grid (open only and all), the grid
// emptied when the code is entered again, the row selection, the print on the
// page model with its placeholders, and the missing references.
#include "listings/tests/ListingTest.h"
#include "QtPrinters.h"
#include "controls/FlexGrid.h"
#include "controls/FormRegistry.h"
#include "core/modFWRavo.h"
#include "inputs/TextBoxDate.h"
#include "journal/tests/EsercizioChiusoAtteso.h"
#include "main/tests/ImmaginiFinestre.h"
#include "payments/frmEstrattoContoContabile.h"
#include "payments/frmRiconciliazioneAcconti.h"
#include "RifiutaScrittura.h"
#include <QCheckBox>
#include "runtime/VbRuntime.h"
#include "ValoriProva.h"
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

// Fixture that seeds one customer, one supplier and three due dates before a window exists. Each
// test calls apri() itself, so it can still change the data the window reads while opening, as
// SenzaRiferimenti does. The clock, decimals and dialog hooks are static, so what SetUp replaces
// outlives the window and TearDown has to put it back.
class FinestraEstrattoConto : public ListingTest {
protected:
    // Owned by the fixture and null until apri() runs.
    std::unique_ptr<frmEstrattoContoContabile> w;

    void SetUp() override {
        ListingTest::SetUp();
        // A skip or a failed ASSERT in the base SetUp leaves only that function. Without this
        // check the seeding below would go on after a setup that did not finish.
        if (IsSkipped() || HasFatalFailure()) return;
        QString sorgente = QStringLiteral(__FILE__);
        // __FILE__ may be relative, depending on how the compiler was called. It is then resolved
        // from two folders above the executable, so the test does not depend on the working
        // directory.
        if (QFileInfo(sorgente).isRelative())
            sorgente = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../..")).filePath(sorgente);
        // The print looks for its layout by file name, so the real one is copied from the source
        // tree into the test's home folder. QFile::copy returns false when the target already
        // exists, so that folder must not hold the layout yet.
        const QString layout = QStringLiteral("Stampa estratto conto ravo.xml");
        ASSERT_TRUE(QFile::copy(QFileInfo(sorgente).dir().filePath(QStringLiteral("../layout/")) + layout,
                                home.path() + QLatin1Char('/') + layout));
        // mrc and modFWRavo each have their own variables for decimals and currency symbol, so
        // both are set. Two decimals give texts such as "250,00", and the symbol ends up in the
        // write-off message as "100,00 EUR".
        mrc::Decimali_importi = 2;
        modFWRavo::Decimali_importi = 2;
        modFWRavo::Simbolo_valuta_conto = QStringLiteral("EUR");
        mrc::Simbolo_valuta_conto = QStringLiteral("EUR");
        // A fixed day makes the heading "al 15/03/2025" predictable.
        frmEstrattoContoContabile::Oggi = [] { return QDate(2025, 3, 15); };
        esegui(QStringLiteral("DELETE FROM [Anagrafica Clienti]"));
        // Debit 100 and credit 350 differ by 250, which the window must show as "250,00" with no
        // sign. The limit of 1500 is looked for again on the printed page.
        esegui(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Fido], "
                              "[SaldoDareProgress], [SaldoAvereProgress]) VALUES ('000012', 'Rossi Spa', 1500, 100, 350)"));
        esegui(QStringLiteral("DELETE FROM [Anagrafica Fornitori]"));
        // The supplier has the customer's code but another name, so the name found shows which
        // archive was searched. It has no due dates, which gives the "Nessun dato" case.
        esegui(QStringLiteral("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale]) "
                              "VALUES ('000012', 'Bianchi Srl')"));
        // Invoice 7 of 100: 60 paid, 40 open; invoice 8 of 50 paid in full.
        scadenza(10, 7, "2025-01-10", "2025-02-10", "100", "60");
        // Second instalment of the same invoice. Both rows carry the document total of 100, and
        // the expected total of 100,00 proves that it is counted once per document, not once per
        // due date.
        scadenza(11, 7, "2025-01-10", "2025-03-10", "100", "40");
        scadenza(12, 8, "2025-01-20", "2025-02-20", "50", "50");
        // Due dates 10 and 12 are covered in full and 11 gets nothing, so the customer owes 100 -
        // 60 = 40 on invoice 7 and 50 - 50 = 0 on invoice 8.
        pagamento(10, "60");
        pagamento(12, "50");
    }
    void TearDown() override {
        // The window goes first, while the hooks, the settings and whatever the base fixture set
        // up are still in place for its destructor.
        w.reset();
        frmEstrattoContoContabile::Oggi = [] { return QDate::currentDate(); };
        mrc::Decimali_importi = 0;
        modFWRavo::Decimali_importi = 0;
        ListingTest::TearDown();
    }
    // Adds one customer due date. The values are bound in column order, so the document total
    // comes before the due date although the parameters have them the other way round. [Importo
    // Pagato] is not set here; what has been received comes from pagamento().
    void scadenza(int n, int documento, const char* data, const char* scade, const char* totale, const char* importo) {
        esegui(QStringLiteral("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Codice Cliente], [Ragione Sociale], "
                              "[Numero Documento], [Data Documento], [Importo Documento], [Tipo di Effetto], "
                              "[Data Scadenza], [Importo Scadenza]) VALUES (?, 'CL', '000012', 'Rossi Spa', ?, ?, ?, 'RB', ?, ?)"),
               {Variant(n), Variant(documento), Variant(D(data)), Variant(C(totale)), Variant(D(scade)), Variant(C(importo))});
    }
    void pagamento(int n, const char* importo) {
        esegui(QStringLiteral("INSERT INTO [Scadenziario Pagamenti] ([Numero Progressivo], [Riga], [Importo Pagato], "
                              "[Data pagamento], [Tipo]) VALUES (?, 1, ?, ?, 'CL')"),
               {Variant(n), Variant(C(importo)), Variant(D("2025-02-28"))});
    }
    // Creates, shows and activates the window, then lets the queued events run, so that focus and
    // paint handling is done before a test looks at the controls. Data that the window reads while
    // opening must be in the database before this call.
    void apri() {
        w = std::make_unique<frmEstrattoContoContabile>();
        w->show();
        AttivaFinestra(w.get());
        QApplication::processEvents();
    }
    // Texts of one grid column without the heading row. Index 0 is therefore grid row 1:
    // colonna(6).at(3) reads row 4.
    QStringList colonna(int c) const {
        QStringList r;
        for (int i = 1; i < w->vsMovimenti->Rows(); ++i) r << w->vsMovimenti->TextMatrix(i, c);
        return r;
    }
};

TEST_P(FinestraEstrattoConto, ApertureEImmagine) {
    apri();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Estratto conto da incassi / pagamenti collegati a prima nota"));
    EXPECT_EQ(w->cmbTipo->currentText(), QStringLiteral("Cliente"));
    EXPECT_EQ(w->cmbStatoScadenze->currentText(), QStringLiteral("Aperte"));
    EXPECT_EQ(w->lblTitolo->text(), QStringLiteral("Fatture e Note di Credito al 15/03/2025"));
    // One row means the heading alone: nothing is computed until the user asks for it.
    EXPECT_EQ(w->vsMovimenti->Rows(), 1);
    EXPECT_EQ(w->vsMovimenti->Cols(), 13);
    EXPECT_EQ(w->vsMovimenti->TextMatrix(0, 8), QStringLiteral("Saldo progr."));
    EXPECT_EQ(w->vsMovimenti->ColWidth(0), 2700);
    EXPECT_TRUE(w->txtCliFor->text().isEmpty());
    EXPECT_TRUE(w->txtSaldo->text().isEmpty());
    // With the company references present the window opens silently; SenzaRiferimenti covers the
    // opposite case.
    EXPECT_TRUE(ui.messages.empty());
    // The picture stays in the temporary folder for a person to look at. The name is fixed, so the
    // next run writes over it.
    const QString cartella = QDir::tempPath() + QStringLiteral("/ravo-immagini");
    QDir().mkpath(cartella);
    EXPECT_TRUE(w->grab().toImage().save(cartella + QStringLiteral("/frmEstrattoContoContabile.png")));
    // ADD_FAILURE does not stop the test, so one run lists all the layout defects found.
    for (const auto& d : DifettiFinestra(w.get())) ADD_FAILURE() << d.controllo.toStdString() << ": " << d.difetto.toStdString();
}

TEST_P(FinestraEstrattoConto, CodiceTipoEStatement) {
    apri();
    // "12" becomes "000012", with the name and the balance without its side.
    w->txtCliFor->setFocus();
    esci(w->txtCliFor, QStringLiteral("12"));
    EXPECT_EQ(w->txtCliFor->text(), QStringLiteral("000012"));
    EXPECT_EQ(w->txtRagioneSociale->text(), QStringLiteral("Rossi Spa"));
    EXPECT_EQ(w->txtSaldo->text(), QStringLiteral("250,00"));

    // Open only: invoice 8 is paid and left out.
    CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuElabora"));
    // The indentation shows the level: heading, invoice, instalment, receipt. The second
    // instalment has no receipt under it, and an empty row closes the group.
    EXPECT_EQ(colonna(0), (QStringList{" Partita n. 1", "    Fattura emessa", "       Ricevuta bancaria",
                                       "          Incasso cliente", "       Ricevuta bancaria", ""}));
    // The amount columns show their numbers in the grid's format.
    EXPECT_EQ(colonna(6).at(3), QStringLiteral("60,00"));
    // Index 5 is the closing empty row, which carries the running balance: 100 - 60 = 40.
    EXPECT_EQ(colonna(8).at(5), QStringLiteral("40,00"));
    // The due-date number only on the document's row.
    EXPECT_EQ(colonna(10), (QStringList{"", "10", "", "", "", ""}));
    // The totals are padded on the left to 13 characters, and the blanks are part of the compared
    // text.
    EXPECT_EQ(w->txtTotaleFatture->text(), QStringLiteral("       100,00"));
    EXPECT_EQ(w->txtSaldoSelezione->text(), QStringLiteral("        40,00"));

    // All: both invoices; several rows selected at once.
    w->cmbStatoScadenze->setCurrentIndex(0);
    // Index 0 is the "all" state. Invoice 8 now counts although it is paid, so the total becomes
    // 100 + 50 = 150.
    w->Elabora();
    EXPECT_EQ(colonna(0).filter(QStringLiteral("Partita n.")).size(), 2);
    EXPECT_EQ(w->txtTotaleFatture->text(), QStringLiteral("       150,00"));
    // The second call must leave the first row selected; a grid in single selection would give 1
    // below.
    w->vsMovimenti->setIsSelected(2, true);
    w->vsMovimenti->setIsSelected(4, true);
    EXPECT_EQ(w->GetNumeroRigheSelezionate(), 2);

    // A change of kind empties code, name and balance; the grid keeps its rows.
    const int righe = w->vsMovimenti->Rows();
    // Index 1 is the supplier kind, as the name found further down confirms.
    w->cmbTipo->setCurrentIndex(1);
    EXPECT_TRUE(w->txtCliFor->text().isEmpty());
    EXPECT_TRUE(w->txtRagioneSociale->text().isEmpty());
    EXPECT_TRUE(w->txtSaldo->text().isEmpty());
    EXPECT_EQ(w->vsMovimenti->Rows(), righe);
    // Entering the code empties the grid and the amounts.
    w->txtDaData->setFocus();
    QApplication::processEvents();
    w->txtCliFor->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(w->vsMovimenti->Rows(), 1);
    EXPECT_TRUE(w->txtTotaleFatture->text().isEmpty());
    EXPECT_TRUE(w->txtSaldoSelezione->text().isEmpty());
    // A supplier without documents: the service's message, an empty grid.
    esci(w->txtCliFor, QStringLiteral("12"));
    // Same code as before, other name: the lookup now follows the supplier kind.
    EXPECT_EQ(w->txtRagioneSociale->text(), QStringLiteral("Bianchi Srl"));
    w->Elabora();
    // A count of exactly one also shows that none of the earlier steps raised a message.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Nessun dato da elaborare."));
    EXPECT_EQ(w->vsMovimenti->Rows(), 1);
}

TEST_P(FinestraEstrattoConto, Stampa) {
    clsKelmo_RegistraAnteprima(true);
    apri();
    w->cmbStatoScadenze->setCurrentIndex(0);
    // Code and name are written straight into the fields, without the leave step that the previous
    // test goes through.
    w->txtCliFor->setText(QStringLiteral("000012"));
    w->txtRagioneSociale->setText(QStringLiteral("Rossi Spa"));
    w->Elabora();
    // The last argument picks the print destination; -1 further down stands for a cancelled
    // choice.
    ASSERT_EQ(stampaCon(w.get(), w->acbControlli, 1), 1u);
    EXPECT_TRUE(ha(QStringLiteral("GESTIONE PARTITE - ESTRATTO CONTO")));
    EXPECT_TRUE(ha(QStringLiteral("Rossi Spa")));
    EXPECT_TRUE(ha(QStringLiteral("1500")));
    EXPECT_TRUE(ha(QStringLiteral("90,00")));         // the open balance of the selection
    EXPECT_TRUE(ha(QStringLiteral("Elaborato presso: ")));
    EXPECT_TRUE(ha(QStringLiteral("  -  P.IVA: ")));
    // The rows in the statement's order.
    const std::vector<QString> t = testi();
    const auto p1 = std::find(t.begin(), t.end(), QStringLiteral(" Partita n. 1"));
    const auto p2 = std::find(t.begin(), t.end(), QStringLiteral(" Partita n. 2"));
    // Both searches run on the same local vector, so the iterators can be compared. The ASSERTs
    // come first because a missing heading would give end() and make the order check meaningless.
    ASSERT_NE(p1, t.end());
    ASSERT_NE(p2, t.end());
    EXPECT_LT(p1, p2);
    // A cancelled destination prints nothing.
    pagine.clear();
    // The result is 1 here too, as for the real print, so it cannot tell a cancelled print from a
    // finished one. The empty page list does, which is why it was cleared just before.
    EXPECT_EQ(stampaCon(w.get(), w->acbControlli, -1), 1u);
    EXPECT_TRUE(pagine.empty());
}

// The references are read while the window opens, so they are deleted before apri(). The window
// must report this once and stay open, with its reference fields empty.
TEST_P(FinestraEstrattoConto, SenzaRiferimenti) {
    esegui(QStringLiteral("DELETE FROM [Riferimenti Contabili]"));
    apri();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Mancano i dati nell'archivio Riferimenti azienda."));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Estratto conto da incassi / pagamenti collegati a prima nota"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->riferimenti.CausAnticipiDDT.isEmpty());
}

// ---- Reconciliation of advances ----

class Riconciliazione : public FinestraEstrattoConto {
protected:
    // Counts how often the dialog was requested, so a test can tell a refusal made before it from
    // one made after.
    int dialoghi = 0;
    // Read each time the dialog hook runs, so a test can change it between two reconciliations.
    bool forza = true;
    // Adds advances, invoices and journal entries to the base data, then opens the window and
    // computes the full statement. Tests of this class start with a filled grid and must not call
    // apri() again without computing anew.
    void SetUp() override {
        FinestraEstrattoConto::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // 'AD' is the causal for customer advances and 'AF' the one for suppliers. They must be
        // stored before apri(), because the window keeps the references it reads on opening.
        esegui(QStringLiteral("UPDATE [Riferimenti Contabili] SET [CausAnticipiDDT] = 'AD', [CausAnticipoForn] = 'AF'"));
        esegui(QStringLiteral("DELETE FROM [Causali Contabili]"));
        esegui(QStringLiteral("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [OperativitaContabile]) "
                              "VALUES ('AD', 'Anticipo clienti', '0'), ('FE', 'Fattura emessa', '0'), "
                              "('IN', 'Incasso', '0'), ('AB', 'Abbuoni', '0')"));
        // Invoice 30 of 1000 in two instalments (600, 400), 200 already received;
        // advance 5 of -300; invoice 31 of 1000 with an advance 32 of -1100.
        documento(100, 30, "2025-02-01", "1000", "2025-03-01", "600", "00010");
        // Second instalment of invoice 30. Reconciling 100 must leave it without payments, which
        // the first test checks.
        documento(101, 30, "2025-02-01", "1000", "2025-04-01", "400", "00010");
        documento(50, 5, "2025-01-15", "-300", "2025-01-15", "-300", "00005");
        documento(200, 31, "2025-02-05", "1000", "2025-03-05", "1000", "00011");
        // This advance is larger than invoice 31: 1000 - 1100 leaves -100, the case with a
        // negative residual.
        documento(210, 32, "2025-01-20", "-1100", "2025-01-20", "-1100", "00006");
        // A due date leads to its causal through the registration number: 50 has 00005, which is
        // 'AD', while 100 has 00010, which is 'FE'.
        registrazione("00010", "FE");
        registrazione("00011", "FE");
        registrazione("00005", "AD");
        registrazione("00006", "AD");
        // The highest number in the journal, so the next entry becomes 00021. The tests rely on
        // this when they look for numbers above '00020'.
        registrazione("00020", "IN");
        esegui(QStringLiteral("INSERT INTO [Scadenziario Pagamenti] ([Numero Progressivo], [Riga], [Importo Pagato], "
                              "[Data pagamento], [Tipo], [NumeroRegistrazione], [Descrizione Pagamento]) "
                              "VALUES (100, 1, 200, ?, 'CL', '00020', 'Incasso')"),
               {Variant(D("2025-02-10"))});
        // The amount received is held twice, as a payment line and as a total on the due date. The
        // line was inserted directly, so the total is brought into step by hand.
        esegui(QStringLiteral("UPDATE [Scadenziario] SET [Importo Pagato] = 200 WHERE [Numero Progressivo] = 100"));
        // Stands in for the modal exec(), which would wait for a user. It fills in the causal and
        // both sub-accounts, active at index 0 and passive at index 1, and confirms through the
        // dialog's own Ok().
        frmEstrattoContoContabile::MostraRiconciliazione = [this](frmRiconciliazioneAcconti& f) {
            ++dialoghi;
            f.chkForzaChiusura->setChecked(forza);
            f.txtCodCausale->setText(QStringLiteral("AB"));
            f.txtCodSottoconto[0]->setText(QStringLiteral("0301001"));
            f.txtCodSottoconto[1]->setText(QStringLiteral("0301002"));
            f.Ok();
        };
        // Runs last, once references, documents and the dialog hook are in place.
        apri();
        w->cmbStatoScadenze->setCurrentIndex(0);
        w->txtCliFor->setText(QStringLiteral("000012"));
        w->Elabora();
    }
    void TearDown() override {
        // The test's hook captures this fixture, so it must not remain in the static member after
        // the fixture is gone.
        frmEstrattoContoContabile::MostraRiconciliazione = [](frmRiconciliazioneAcconti& f) { f.exec(); };
        FinestraEstrattoConto::TearDown();
    }
    // Like scadenza(), but it also ties the due date to a journal entry. Advances are passed with
    // negative amounts.
    void documento(int n, int numero, const char* data, const char* totale, const char* scade, const char* importo,
                   const char* registrazione) {
        esegui(QStringLiteral("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Codice Cliente], [Ragione Sociale], "
                              "[Numero Documento], [Data Documento], [Importo Documento], [Tipo di Effetto], "
                              "[Data Scadenza], [Importo Scadenza], [NumeroRegistrazione]) "
                              "VALUES (?, 'CL', '000012', 'Rossi Spa', ?, ?, ?, 'RD', ?, ?, ?)"),
               {Variant(n), Variant(numero), Variant(D(data)), Variant(C(totale)), Variant(D(scade)), Variant(C(importo)),
                Variant(registrazione)});
    }
    // Writes a single-line entry without account or amount, just enough to give a registration
    // number its causal.
    void registrazione(const char* numero, const char* causale) {
        esegui(QStringLiteral("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], "
                              "[DareAvere], [CodiceCausale], [DataRegistrazione]) VALUES (?, '', '001', 'D', ?, ?)"),
               {Variant(numero), Variant(causale), Variant(D("2025-01-01"))});
    }
    // Selects the document rows of the statement whose "Progr." cell is one of these.
    void seleziona(std::initializer_list<int> scadenze) {
        // Each row is set to selected or not selected, so an earlier selection does not survive
        // and an empty list clears the grid. Rows with a blank cell convert to 0, which is not a
        // due-date number used here.
        for (int r = 1; r < w->vsMovimenti->Rows(); ++r) {
            const int n = w->vsMovimenti->TextMatrix(r, 10).toInt();
            w->vsMovimenti->setIsSelected(r, std::find(scadenze.begin(), scadenze.end(), n) != scadenze.end());
        }
    }
    // Payment lines of a due date as "line|amount|description|registration", in line order, so one
    // list comparison covers numbering, amounts and links.
    QStringList pagamenti(int n) {
        QStringList p;
        // The four texts go into a single arg() call, which replaces them in one pass; a percent
        // sign inside a description would not be taken for a placeholder.
        for (const Riga& r : righe(QStringLiteral("SELECT [Riga], [Importo Pagato], [Descrizione Pagamento], "
                                                   "[NumeroRegistrazione] FROM [Scadenziario Pagamenti] "
                                                   "WHERE [Numero Progressivo] = %1 ORDER BY [Riga]").arg(n)))
            p << QStringLiteral("%1|%2|%3|%4").arg(vb::AsText(r.at("riga")), vb::AsText(r.at("importo pagato")),
                                                   vb::AsText(r.at("descrizione pagamento")),
                                                   vb::AsText(r.at("numeroregistrazione")));
        return p;
    }
    // The paid total stored on the due date, to be checked against the payment lines that
    // pagamenti() returns.
    QString pagato(int n) {
        return vb::AsText(cn->Scalar(QStringLiteral("SELECT [Importo Pagato] FROM [Scadenziario] WHERE [Numero Progressivo] = ?"),
                                     {Variant(n)}));
    }
    QStringList messaggi() const {
        QStringList m;
        for (const auto& x : ui.messages) m << x.prompt;
        return m;
    }
};

TEST_P(Riconciliazione, AnticipoEFatturaDueVolte) {
    seleziona({50, 100});
    CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuRiconciliaAnticipi"));
    EXPECT_EQ(dialoghi, 1);
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Elaborazione eseguita, in prima nota è stata creata la registrazione "
                                                     "n. 21 relativa all'abbuono di importo 100,00 EUR")});
    // The advance is closed by a line of its own full amount, linked to its own registration
    // 00005.
    EXPECT_EQ(pagamenti(50), QStringList{"1|-300|Riconciliazone: Anticipo clienti|00005"});
    EXPECT_EQ(pagato(50), QStringLiteral("-300"));
    // 600 - 200 received - (-300) of the advance leaves 100, written off on the passive account.
    const QStringList attesi{"1|200|Incasso|00020", "2|300|Anticipo Doc. 5 del 15/01/2025|00005", "3|100|Abbuono|00021"};
    // 200 + 300 + 100 = 600, so the instalment is settled in full and its stored total below must
    // say the same.
    EXPECT_EQ(pagamenti(100), attesi);
    EXPECT_EQ(pagato(100), QStringLiteral("600"));
    EXPECT_TRUE(pagamenti(101).isEmpty());
    const auto linee = righe(QStringLiteral("SELECT [DareAvere], [ContoPrimaNota], [ImportoMovimento], [CodiceCausale] "
                                            "FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00021' ORDER BY [NumRigaAVideo]"));
    ASSERT_EQ(linee.size(), 2u);
    // With a positive residual the first line is a credit and the write-off account on the second
    // is debited. A negative residual turns both sides round, as
    // ResiduoNegativoESelezioniRifiutate shows.
    EXPECT_EQ(vb::AsText(linee[0].at("dareavere")), QStringLiteral("A"));
    EXPECT_EQ(vb::AsText(linee[1].at("contoprimanota")), QStringLiteral("0301002"));
    EXPECT_EQ(vb::AsText(linee[1].at("dareavere")), QStringLiteral("D"));
    EXPECT_EQ(vb::AsText(linee[1].at("codicecausale")), QStringLiteral("AB"));
    // The statement was computed again.
    EXPECT_GT(w->vsMovimenti->Rows(), 1);

    // The same selection again: the same payments, no residual, no entry.
    ui.messages.clear();
    seleziona({50, 100});
    // The second run must drop the advance's old payment line before it works out the residual:
    // 600 - 200 - 100 - 300 = 0. Counting that line as well would leave -300 and cause a new
    // write-off.
    w->RiconciliaAnticipi();
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Elaborazione eseguita.")});
    EXPECT_EQ(pagamenti(50), QStringList{"1|-300|Riconciliazone: Anticipo clienti|00005"});
    const QStringList ancora{"1|200|Incasso|00020", "3|100|Abbuono|00021", "4|300|Anticipo Doc. 5 del 15/01/2025|00005"};
    EXPECT_EQ(pagamenti(100), ancora);
    EXPECT_EQ(pagato(100), QStringLiteral("600"));
    // Two rows are the two sides of entry 21, so the second run posted nothing. Comparing the
    // numbers as text works because they are padded with zeros to five digits.
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota] WHERE [NumeroRegistrazione] > '00020'"))), 2);
}

// The write-off posted inside the reconciliation's transaction into a year the year
// change closed: told after the window's report, with no transaction open; into the
// open year, nothing.
TEST_P(Riconciliazione, AbbuonoInUnEsercizioChiuso) {
    // Each case gives the rows to select, the first day of the open year and the date the notice
    // must name. An empty date means that no notice is expected. In the second case the date is
    // that of invoice 31, 05/02/2025, which lies before a year opened on 01/01/2026.
    const struct {
        std::initializer_list<int> scadenze;
        QDate apertura, competenza;
    } casi[] = {{{50, 100}, D("2025-01-01"), {}}, {{210, 200}, D("2026-01-01"), D("2025-02-05")}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.apertura.toString().toStdString());
        // The two cases share one database, so the second runs after the first has posted its
        // write-off. They use different documents and do not disturb each other.
        AperturaEsercizio(cn, c.apertura);
        ui.messages.clear();
        seleziona(c.scadenze);
        w->RiconciliaAnticipi();
        // The expected text stops before the entry number, which differs between the two cases.
        VerificaAvvisoDopo(ui, QStringLiteral("Elaborazione eseguita, in prima nota è stata creata la registrazione"),
                           c.competenza, c.apertura);
    }
}

TEST_P(Riconciliazione, ResiduoNegativoESelezioniRifiutate) {
    // Nothing selected: a beep, no dialog.
    seleziona({});
    w->RiconciliaAnticipi();
    EXPECT_EQ(dialoghi, 0);
    EXPECT_TRUE(ui.messages.empty());
    // Two invoices: the refusal, nothing written, then "Elaborazione eseguita.".
    seleziona({50, 100, 200});
    w->RiconciliaAnticipi();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Attenzione è stata selezionata più di una registrazione")));
    EXPECT_EQ(ui.messages[1].prompt, QStringLiteral("Elaborazione eseguita."));
    // The advance was part of the refused selection and must not have been closed on its own.
    EXPECT_TRUE(pagamenti(50).isEmpty());
    // Advances only: no invoice.
    ui.messages.clear();
    seleziona({50});
    w->RiconciliaAnticipi();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Attenzione non è stata selezionata nessuna")));
    EXPECT_TRUE(pagamenti(50).isEmpty());

    // 1000 - (-1100): -100 written off with the customer in debit on the active account.
    ui.messages.clear();
    // The amount in the message is 100,00 without a sign, although the residual is negative.
    seleziona({210, 200});
    w->RiconciliaAnticipi();
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Elaborazione eseguita, in prima nota è stata creata la registrazione "
                                                     "n. 21 relativa all'abbuono di importo 100,00 EUR")});
    const auto linee = righe(QStringLiteral("SELECT [DareAvere], [ContoPrimaNota] FROM [Prima Nota] "
                                            "WHERE [NumeroRegistrazione] = '00021' ORDER BY [NumRigaAVideo]"));
    ASSERT_EQ(linee.size(), 2u);
    EXPECT_EQ(vb::AsText(linee[0].at("dareavere")), QStringLiteral("D"));
    EXPECT_EQ(vb::AsText(linee[1].at("dareavere")), QStringLiteral("A"));
    EXPECT_EQ(vb::AsText(linee[1].at("contoprimanota")), QStringLiteral("0301001"));
    // The write-off line is negative here: 1100 - 100 = 1000, exactly the invoice amount.
    EXPECT_EQ(pagamenti(200), (QStringList{"1|1100|Anticipo Doc. 32 del 20/01/2025|00006", "2|-100|Abbuono|00021"}));
    EXPECT_EQ(pagato(200), QStringLiteral("1000"));
}

// Without a forced closing nothing is posted; a write-off refused by the database
// takes the whole reconciliation back.
TEST_P(Riconciliazione, SenzaForzaturaEAbbuonoFallito) {
    forza = false;
    seleziona({50, 100});
    w->RiconciliaAnticipi();
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Elaborazione eseguita.")});
    // The receipt of 200 and the advance of 300 remain, and the residual of 100 stays open.
    EXPECT_EQ(pagamenti(100).size(), 2);
    // Removes the advance's payment written by the first run. Otherwise the check that due date 50
    // has no payments could not show that the failed run was undone.
    esegui(QStringLiteral("DELETE FROM [Scadenziario Pagamenti] WHERE [Numero Progressivo] IN (50, 200, 210)"));
    forza = true;
    // The residual is again 100, which goes to the passive account 0301002. Refusing that account
    // makes the write-off itself fail, after the reconciliation has started.
    RifiutaInserimento(cn, isPostgres(), QStringLiteral("Prima Nota"), QStringLiteral("ContoPrimaNota"),
                       QStringLiteral("0301002"));
    // Taken after the deletion and just before the failing run. A run renumbers the advance's
    // line, as the first test shows, so an equal list proves that the old line was restored.
    const QStringList prima = pagamenti(100);
    ui.messages.clear();
    seleziona({50, 100});
    // The database error must reach the caller, and by then the transaction must already be
    // closed.
    EXPECT_ANY_THROW(w->RiconciliaAnticipi());
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_TRUE(pagamenti(50).isEmpty());
    EXPECT_EQ(pagamenti(100), prima);
    // Zero covers both runs: the first had no forced closing, and the second was rolled back.
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota] WHERE [NumeroRegistrazione] > '00020'"))), 0);
}

// ---- The confirmation dialog ----

TEST_P(Riconciliazione, Dialogo) {
    // Stored setting and expected tick. Only "1" and "0,6" tick the box, which fits a decimal
    // comma and rounding to a whole number before the comparison with 1; "-1", "2" and plain text
    // leave it clear.
    const char* casi[][2] = {{"2", "0"}, {"-1", "0"}, {"si", "0"}, {"1", "1"}, {"0,6", "1"}};
    for (auto& c : casi)
        EXPECT_EQ(frmRiconciliazioneAcconti::ForzaChiusuraDaImpostazione(QVariant(QString::fromLatin1(c[0]))),
                  QLatin1String(c[1]) == QLatin1String("1"))
            << c[0];
    // With no stored defaults the dialog must open with the box clear.
    esegui(QStringLiteral("DELETE FROM [Riferimenti Standard]"));
    // Group, account and sub-account joined make the codes typed further down: 03, 99 and 001 give
    // "0399001".
    esegui(QStringLiteral("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) "
                          "VALUES ('03', '99', '001', 'Abbuoni attivi'), ('03', '99', '002', 'Abbuoni passivi')"));
    {
        // Each dialog lives in its own scope, so the next one is built only after the previous one
        // is gone and has to read its defaults from storage.
        frmRiconciliazioneAcconti f;
        f.show();
        QApplication::processEvents();
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Riconciliazione anticipi"));
        EXPECT_FALSE(f.chkForzaChiusura->isChecked());
        const QString cartella = QDir::tempPath() + QStringLiteral("/ravo-immagini");
        QDir().mkpath(cartella);
        EXPECT_TRUE(f.grab().toImage().save(cartella + QStringLiteral("/frmRiconciliazioneAcconti.png")));
        for (const auto& d : DifettiFinestra(&f)) ADD_FAILURE() << d.controllo.toStdString() << ": " << d.difetto.toStdString();
        // Box ticked, causal given, sub-accounts empty: the active one is asked for.
        f.chkForzaChiusura->setChecked(true);
        f.txtCodCausale->setText(QStringLiteral("ab"));
        f.Ok();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Sottoconto abbuoni attivi obbligatorio."));
        // The focus must be on the missing field, and premutoOk must stay false so that a caller
        // does not take the choices as confirmed.
        EXPECT_EQ(QApplication::focusWidget(), f.txtCodSottoconto[0]);
        EXPECT_FALSE(f.premutoOk);
        // Closed without Ok: nothing handed back, the choices kept as defaults.
        CliccaStrumento(&f, f.acbControlli, QStringLiteral("mnuChiudi"));
        EXPECT_FALSE(f.premutoOk);
        EXPECT_TRUE(f.CausaleAbbuoni.isEmpty());
    }
    {
        frmRiconciliazioneAcconti f;
        // This dialog is never shown, so the defaults are already loaded by its constructor. The
        // causal typed as "ab" comes back in capitals and with its description.
        EXPECT_TRUE(f.chkForzaChiusura->isChecked());
        EXPECT_EQ(f.txtCodCausale->text(), QStringLiteral("AB"));
        EXPECT_EQ(f.txtDesCausale->text(), QStringLiteral("Abbuoni"));
        f.txtCodSottoconto[0]->setText(QStringLiteral("0399001"));
        f.txtCodSottoconto[1]->setText(QStringLiteral("0399002"));
        f.Ok();
        EXPECT_TRUE(f.premutoOk);
        EXPECT_EQ(f.CausaleAbbuoni, QStringLiteral("AB"));
        EXPECT_EQ(f.SottocontoAbbuoniPassivi, QStringLiteral("0399002"));
    }
    // A third dialog shows that Ok() stores the choices too: the passive sub-account comes back
    // with its description from the chart of accounts.
    frmRiconciliazioneAcconti f;
    EXPECT_EQ(f.txtDesSottoconto[1]->text(), QStringLiteral("Abbuoni passivi"));
}

// TEST_P tests run only for a fixture that is instantiated, so each of the two needs its own line.
// The tests of the base fixture are not repeated for Riconciliazione.
RAVO_BOTH_KINDS(FinestraEstrattoConto);
RAVO_BOTH_KINDS(Riconciliazione);

} // namespace
