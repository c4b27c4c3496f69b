// The alternative addresses of a customer or supplier: the list window frmSedi
// and its row dialog frmSede. The grid is the working copy; the save replaces the
// stored set in one transaction, asks the ownership question before it, and
// refuses duplicate codes whether stored or only in the grid.
#include "controls/FlexGrid.h"
#include "customers/frmSede.h"
#include "customers/frmSedi.h"
#include "common/modComuniRavo.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QComboBox>
#include <QPushButton>
#include <functional>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;
namespace mcr = ravo::client::modComuniRavo;

namespace {

// The list window with its dialog answered by the test while it is open.
class SediProva : public frmSedi {
public:
    // Runs while the dialog is open, between its showing and its closing. It stays set after a
    // call, so the next cmdIns or cmdVar click uses it again unless the test replaces it first.
    std::function<void(frmSede*)> risposta;
    // Counts the openings, so a test can also prove that a click opened nothing.
    int dialoghi = 0;

protected:
    // Shows the dialog with show() and drives it from the test, so the click on cmdIns or cmdVar
    // returns once the callback has finished. Whatever the callback wants to check in the dialog
    // must be checked inside it.
    void MostraSede(frmSede* d) override {
        ++dialoghi;
        d->show();
        // Waits up to 400 rounds of 5 ms, about two seconds, until the dialog is active and holds
        // the focus. The callbacks send keys and compare focusWidget(), which means nothing while
        // the focus is still in the list window.
        for (int i = 0; i < 400 && !(d->isActiveWindow() && d->isAncestorOf(QApplication::focusWidget())); ++i) {
            d->activateWindow();
            QTest::qWait(5);
        }
        if (risposta) risposta(d);
        // A callback that confirmed has already hidden the dialog; otherwise it is closed here as
        // the user would, which counts as leaving without Ok. The dialog can refuse to close on a
        // rejected code, so a callback has to leave the code field acceptable.
        if (d->isVisible()) d->close();
    }
};

// Fixture with two customers and one supplier, where customer and supplier share the code 000001.
// A query that forgot the kind would therefore mix their addresses and fail the comparisons.
// Expected values are checked on two sides: colonna() reads the grid, registrate() reads the
// table.
class Sedi : public AziendaTest {
public:
    void SetUp() override {
        AziendaTest::SetUp();
        // Returning or skipping in the base leaves only the base's SetUp, so the state is tested
        // here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // Emptied so that row counts and the first and last subject in the navigation depend on
        // nothing but the rows inserted below.
        for (const char* t : {"Destinazioni", "Anagrafica Clienti", "Anagrafica Fornitori"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QString::fromUtf8(t)));
        cn->Execute(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Indirizzo], "
                                   "[Cap], [Località], [Provincia]) VALUES ('000001', 'Rossi Spa', 'Via Roma 1', "
                                   "'20100', 'Milano', 'MI'), ('000002', 'Bianchi Srl', NULL, NULL, 'Torino', 'TO')"));
        cn->Execute(QStringLiteral("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale]) "
                                   "VALUES ('000001', 'Verdi Snc')"));
        // With IT and FR as the only countries, any other code such as "zz" is sure to be unknown.
        cn->Execute(QStringLiteral("DELETE FROM [Nazioni]"));
        cn->Execute(QStringLiteral("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Area Nazione]) "
                                   "VALUES ('IT', 'Italia', 0), ('FR', 'Francia', 1)"));
        // Stored in the order 3, 1, 2, so a list showing 1, 2, 3 proves that loading sorts by code
        // and does not just follow insertion.
        sede(QStringLiteral("C"), QStringLiteral("000001"), QStringLiteral("000003"), QStringLiteral("Magazzino"));
        sede(QStringLiteral("C"), QStringLiteral("000001"), QStringLiteral("000001"), QStringLiteral("Sede | A"));
        sede(QStringLiteral("C"), QStringLiteral("000001"), QStringLiteral("000002"), QStringLiteral("Deposito"));
        sede(QStringLiteral("F"), QStringLiteral("000001"), QStringLiteral("000001"), QStringLiteral("Fornitore"));
        sede(QStringLiteral("C"), QStringLiteral("000002"), QStringLiteral("000001"), QStringLiteral("Bianchi 1"));
        apri();
    }
    void TearDown() override {
        // The window is destroyed before the base takes down what its SetUp prepared, because the
        // window still works on that data.
        w.reset();
        AziendaTest::TearDown();
    }
    // Writes an address straight into the table, past the window and its checks. Passing another
    // connection in `c` makes the row come from a second session; without it the fixture's own is
    // used. The record type is fixed to 'D' and the country to 'IT'.
    void sede(const QString& tipo, const QString& codice, const QString& dest, const QString& descrizione,
              const db::ConnectionPtr& c = nullptr) {
        (c ? c : cn)->Execute(QStringLiteral("INSERT INTO [Destinazioni] ([Tipo clifor], [Codice anagrafico], "
                                             "[Codice destinazione], [Tipo record], [Descrizione destinazione], "
                                             "[Codice Nazione]) VALUES (?, ?, ?, 'D', ?, 'IT')"),
                              {Variant(tipo), Variant(codice), Variant(dest), Variant(descrizione)});
    }
    void apri() {
        w = std::make_unique<SediProva>();
        w->resize(900, 500);
        w->show();
        w->activateWindow();   // no window manager on a bare X server does it
        // A failed ASSERT leaves only this function. When called from SetUp that is enough, since
        // the framework then does not run the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QApplication::processEvents();
    }
    void attiva() { AttivaFinestra(w.get()); }
    void digita(QLineEdit* campo, const QString& testo) { DigitaTesto(campo, testo); }
    // The subject chosen as the user does: kind, code, then the grid.
    void carica(int tipo, const QString& codice) {
        // The kind is set before the code, since the same code may exist for both: index 0 is the
        // customer ("C"), 1 the supplier ("F"). Moving the focus to the grid makes the code field
        // lose it, and that exit is what loads the addresses.
        attiva();
        w->cmbTipo->setCurrentIndex(tipo);
        digita(w->txtCliFor, codice);
        w->vsGriglia->setFocus();
        QApplication::processEvents();
    }
    void strumento(const QString& nome) {
        CliccaStrumento(w.get(), w->acbControlli, nome);
        QApplication::processEvents();
    }
    bool abilitato(const QString& nome) { return w->acbControlli->Tool(QStringLiteral("tlbStandard"), nome)->Enabled(); }
    // Starts at row 1 because row 0 is the heading; for the same reason an empty list has Rows()
    // equal to 1, not 0.
    QStringList colonna(int c) {
        QStringList out;
        for (int r = 1; r < w->vsGriglia->Rows(); ++r) out << w->vsGriglia->TextMatrix(r, c);
        return out;
    }
    // Reads what is really stored, as "code=value" in code order, whatever the grid shows. The
    // column name goes into the SQL text because a name cannot be a bound parameter; the kind and
    // the code are bound.
    QStringList registrate(const QString& tipo, const QString& codice, const char* col = "Descrizione destinazione") {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [Codice destinazione], [%1] FROM [Destinazioni] WHERE [Tipo clifor] = ? AND "
                               "[Codice anagrafico] = ? ORDER BY [Codice destinazione]")
                    .arg(QString::fromUtf8(col)),
                cn, db::LockType::ReadOnly, {Variant(tipo), Variant(codice)});
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext()) out << vb::AsText(rs.Fields(0).Value()) + "=" + vb::AsText(rs.Fields(1).Value());
        return out;
    }
    // The dialog's fields filled and confirmed with mnuOk.
    static void conferma(frmSede* d) {
        // Clicks the real toolbar button, found through the tool's band and action, so the path is
        // the user's and not a direct call of the handler.
        ActiveBarTool* t = d->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuOk"));
        QTest::mouseClick(t->band()->toolBar()->widgetForAction(t->action()), Qt::LeftButton);
        QApplication::processEvents();
    }
    // Delete after selecting all is what empties the field: with an empty `testo` no further key
    // is sent. Taking the focus also makes the previously focused field lose it, so that field's
    // exit check runs before the typing starts.
    static void scrivi(QLineEdit* campo, const QString& testo) {
        campo->setFocus();
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Delete);
        QTest::keyClicks(campo, testo);
    }

    std::unique_ptr<SediProva> w;
};

// Loading lists the rows by code with texts holding "|" whole; a changed row keeps
// its place alone selected at the top; a new row is appended; Nuovo stores the
// grid as the set and goes back to key entry.
TEST_P(Sedi, CaricaModificaInserisciSalva) {
    EXPECT_FALSE(abilitato(QStringLiteral("mnuNuovo")));
    EXPECT_FALSE(w->cmdIns->isEnabled());
    carica(0, QStringLiteral("1"));
    EXPECT_EQ(w->txtCliFor->text(), QStringLiteral("000001"));
    // The window's Tag tells its state: "DATI" once a subject is loaded, empty while it waits for
    // a key.
    EXPECT_EQ(w->property("Tag").toString(), QStringLiteral("DATI"));
    EXPECT_EQ(w->txtRagioneSociale->text(), QStringLiteral("Rossi Spa"));
    EXPECT_EQ(w->txtLocalità->text(), QStringLiteral("Milano"));
    EXPECT_EQ(colonna(0), (QStringList{"000001", "000002", "000003"}));
    EXPECT_EQ(colonna(2), (QStringList{"Sede | A", "Deposito", "Magazzino"}));
    // The tests address columns by number: 0 the code, 1 the record type, 2 the description, 6 the
    // province, 9 the country. A column inserted among these shifts the checks below.
    EXPECT_EQ(w->vsGriglia->Cols(), 13);
    EXPECT_TRUE(abilitato(QStringLiteral("mnuCancella")));
    EXPECT_FALSE(w->txtCliFor->isEnabled());
    EXPECT_TRUE(w->cmdIns->isEnabled());
    EXPECT_FALSE(w->DatiModificati);

    w->vsGriglia->setRow(2);
    w->risposta = [](frmSede* d) {
        // The code of an existing address is locked, so a change cannot turn one row into another
        // or create a duplicate.
        EXPECT_FALSE(d->txtCodDest->isEnabled());
        EXPECT_EQ(d->txtDescrizioneNazione->text(), QStringLiteral("Italia"));
        // Index 1 is the record type "S" and index 0 is "D"; the title follows the choice at once.
        d->cmbTipo->setCurrentIndex(1);
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Recapito documenti"));
        scrivi(d->txtDesDest, QStringLiteral("Deposito nord"));
        scrivi(d->txtProvinciaDest, QStringLiteral("mi"));
        scrivi(d->txtCodiceNazione, QStringLiteral("fr"));
        conferma(d);
        EXPECT_FALSE(d->isVisible());
    };
    w->cmdVar->click();
    EXPECT_TRUE(w->DatiModificati);
    EXPECT_EQ(colonna(0), (QStringList{"000001", "000002", "000003"}));
    EXPECT_EQ(w->vsGriglia->TextMatrix(2, 1), QStringLiteral("S"));
    EXPECT_EQ(w->vsGriglia->TextMatrix(2, 2), QStringLiteral("Deposito nord"));
    EXPECT_EQ(w->vsGriglia->TextMatrix(2, 6), QStringLiteral("MI"));
    EXPECT_EQ(w->vsGriglia->TextMatrix(2, 9), QStringLiteral("FR"));
    EXPECT_EQ(w->vsGriglia->SelectedRows(), std::vector<int>{2});

    w->risposta = [](frmSede* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Destinazione diversa"));
        // Three addresses occupy rows 1 to 3, so the new one is announced as row 4 before it
        // exists in the grid.
        EXPECT_EQ(d->txtRigo->text(), QStringLiteral("4"));
        scrivi(d->txtCodDest, QStringLiteral("12"));
        scrivi(d->txtDesDest, QStringLiteral("Nuova"));
        conferma(d);
    };
    w->cmdIns->click();
    EXPECT_EQ(colonna(0), (QStringList{"000001", "000002", "000003", "000012"}));
    // The type was not touched in the dialog, so "D" is the default of a new address.
    EXPECT_EQ(w->vsGriglia->TextMatrix(4, 1), QStringLiteral("D"));
    EXPECT_EQ(w->vsGriglia->SelectedRows(), std::vector<int>{4});

    // Up to here the changes live in the grid alone; this click writes them and then clears the
    // window.
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(registrate(QStringLiteral("C"), QStringLiteral("000001")),
              (QStringList{"000001=Sede | A", "000002=Deposito nord", "000003=Magazzino", "000012=Nuova"}));
    EXPECT_EQ(registrate(QStringLiteral("C"), QStringLiteral("000001"), "Tipo record"),
              (QStringList{"000001=D", "000002=S", "000003=D", "000012=D"}));
    EXPECT_EQ(w->property("Tag").toString(), QString());
    EXPECT_EQ(w->txtCliFor->text(), QString());
    EXPECT_EQ(w->vsGriglia->Rows(), 1);
    EXPECT_TRUE(w->txtCliFor->isEnabled());
}

// The dialog: codes padded or emptied, a code stored or only in the grid refused
// (also when closing), mandatory fields, an unknown country.
TEST_P(Sedi, DialogoCodiciEObbligatori) {
    carica(0, QStringLiteral("000001"));
    // Filled inside the callback and compared after the click has returned, so the messages can be
    // checked together and in order.
    std::vector<QString> esiti;
    w->risposta = [&](frmSede* d) {
        // "2" is padded to 000002, the code of the stored "Deposito", and so is refused on leaving
        // the field.
        scrivi(d->txtCodDest, QStringLiteral("2"));
        QTest::keyClick(d->txtCodDest, Qt::Key_Tab);
        // lastMessage() needs at least one message; the ASSERT leaves just the callback, not the
        // test.
        ASSERT_FALSE(ui.messages.empty());
        esiti.push_back(ui.lastMessage().prompt);
        EXPECT_EQ(d->txtCodDest->text(), QStringLiteral("000002"));
        EXPECT_EQ(QApplication::focusWidget(), d->txtCodDest);
        // Neither mnuChiudi nor Esc closes while the code is refused.
        ActiveBarTool* chiudi = d->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuChiudi"));
        QTest::mouseClick(chiudi->band()->toolBar()->widgetForAction(chiudi->action()), Qt::LeftButton);
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(d->txtCodDest, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());

        // Neither text is a usable code: both are emptied on exit instead of being padded to
        // something like 000000.
        for (const char* codice : {"0", "abc"}) {
            scrivi(d->txtCodDest, QString::fromUtf8(codice));
            QTest::keyClick(d->txtCodDest, Qt::Key_Tab);
            EXPECT_EQ(d->txtCodDest->text(), QString()) << codice;
        }
        // The description is given so that the missing code is the field the confirmation
        // complains about.
        scrivi(d->txtDesDest, QStringLiteral("x"));
        conferma(d);
        esiti.push_back(ui.lastMessage().prompt);
        EXPECT_EQ(QApplication::focusWidget(), d->txtCodDest);

        scrivi(d->txtCodDest, QStringLiteral("7"));
        scrivi(d->txtCodiceNazione, QStringLiteral("zz"));
        QTest::keyClick(d->txtCodiceNazione, Qt::Key_Tab);
        // The title is joined to the prompt to show which table the unknown code was sought in.
        // The typed country stays in the field in capitals, with the focus on it, ready to be
        // corrected.
        esiti.push_back(ui.lastMessage().prompt + "/" + ui.lastMessage().title);
        EXPECT_EQ(d->txtCodiceNazione->text(), QStringLiteral("ZZ"));
        EXPECT_EQ(QApplication::focusWidget(), d->txtCodiceNazione);
        // An empty country is accepted, unlike an unknown one, so the confirmation now goes
        // through.
        scrivi(d->txtCodiceNazione, QString());
        conferma(d);
        EXPECT_FALSE(d->isVisible());
    };
    w->cmdIns->click();
    EXPECT_EQ(esiti, (std::vector<QString>{"Codice già utilizzato.", "Campo obbligatorio.\nCodice",
                                           "Codice inesistente./Nazioni"}));
    EXPECT_EQ(colonna(0).back(), QStringLiteral("000007"));

    // A code only in the grid: refused as well.
    w->risposta = [&](frmSede* d) {
        // 000007 was confirmed a moment ago and not yet saved, so a check against the table alone
        // would let it pass.
        scrivi(d->txtCodDest, QStringLiteral("7"));
        QTest::keyClick(d->txtCodDest, Qt::Key_Tab);
        EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Codice già utilizzato."));
        // The refused code would keep the dialog open; emptied, it lets MostraSede close it.
        scrivi(d->txtCodDest, QString());
    };
    const int righe = w->vsGriglia->Rows();
    w->cmdIns->click();
    EXPECT_EQ(w->vsGriglia->Rows(), righe) << "a dialog closed without Ok writes nothing";
}

// A failure at the third row rolls the whole set back and keeps the list on screen.
TEST_P(Sedi, SalvataggioAtomico) {
    // The trigger is created after SetUp has stored its rows, so it strikes only the window's own
    // save. Each engine needs its own syntax; in PostgreSQL the quoted names are case-sensitive,
    // hence the lower case.
    if (isPostgres()) {
        cn->Execute(QStringLiteral("CREATE FUNCTION rifiuta_sede() RETURNS trigger AS $$ BEGIN "
                                   "IF NEW.\"codice destinazione\" = '000003' THEN RAISE EXCEPTION 'rifiutata'; END IF; "
                                   "RETURN NEW; END $$ LANGUAGE plpgsql"));
        cn->Execute(QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON \"destinazioni\" FOR EACH ROW "
                                   "EXECUTE FUNCTION rifiuta_sede()"));
    } else {
        cn->Execute(QStringLiteral("CREATE TRIGGER rifiuta BEFORE INSERT ON [Destinazioni] WHEN "
                                   "NEW.[Codice destinazione] = '000003' BEGIN SELECT RAISE(ABORT, 'rifiutata'); END"));
    }
    carica(0, QStringLiteral("1"));
    // Writing into the grid directly passes by the dialog, which is what normally marks the list
    // as changed, so the flag is set by hand.
    w->vsGriglia->setTextMatrix(1, 2, QStringLiteral("Cambiata"));
    w->DatiModificati = true;
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Errore durante la scrittura del record."));
    // Row 1 would already have been rewritten as "Cambiata" when 000003 failed; the old text here
    // shows that the transaction undid it, while the grid below still holds the edit for another
    // try.
    EXPECT_EQ(registrate(QStringLiteral("C"), QStringLiteral("000001")),
              (QStringList{"000001=Sede | A", "000002=Deposito", "000003=Magazzino"}));
    EXPECT_EQ(w->txtCliFor->text(), QStringLiteral("000001"));
    EXPECT_EQ(w->vsGriglia->TextMatrix(1, 2), QStringLiteral("Cambiata"));
    EXPECT_FALSE(ui.hourglass);

    // Closing after the failure keeps the window too.
    ui.answer(vbYes);
    EXPECT_FALSE(w->close());
    ui.answer(vbNo);
    EXPECT_TRUE(w->close());
}

// Across subjects: customer 000001, supplier 000001, customer 000002; an empty
// code goes to the extremes; a subject without its customer row is reached.
TEST_P(Sedi, Navigazione) {
    // No code has been entered yet, so going back lands on the first subject of all.
    strumento(QStringLiteral("mnuPrecedente"));
    EXPECT_EQ(w->TipoCliFor() + w->txtCliFor->text(), QStringLiteral("C000001"));
    EXPECT_EQ(colonna(0), (QStringList{"000001", "000002", "000003"}));
    // The order is by code first and then by kind: C000001, F000001, C000002. Sorting by kind
    // first would reach C000002 here.
    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_EQ(w->TipoCliFor() + w->txtCliFor->text(), QStringLiteral("F000001"));
    EXPECT_EQ(w->txtRagioneSociale->text(), QStringLiteral("Verdi Snc"));
    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_EQ(w->TipoCliFor() + w->txtCliFor->text(), QStringLiteral("C000002"));
    // The count is taken before the move past the last subject, which has to beep and leave the
    // code where it was.
    const int beep = ui.beeps;
    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_GT(ui.beeps, beep);
    EXPECT_EQ(w->txtCliFor->text(), QStringLiteral("000002"));

    // The addresses of 000001 stay behind without their customer. Navigation still finds them,
    // reports the missing customer and lists the three rows.
    cn->Execute(QStringLiteral("DELETE FROM [Anagrafica Clienti] WHERE [Codice Cliente] = '000001'"));
    strumento(QStringLiteral("mnuPrecedente"));
    strumento(QStringLiteral("mnuPrecedente"));
    EXPECT_EQ(w->TipoCliFor() + w->txtCliFor->text(), QStringLiteral("C000001"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Codice inesistente."));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Clienti/Fornitori"));
    EXPECT_EQ(colonna(0), (QStringList{"000001", "000002", "000003"}));

    // Keep-changes: Cancel moves on like No when moving.
    w->cmdCanc->click();
    // The row was removed from the grid only, and the three stored rows counted below show that
    // the move saved nothing.
    ui.answer(vbCancel);
    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_EQ(w->TipoCliFor() + w->txtCliFor->text(), QStringLiteral("F000001"));
    EXPECT_EQ(registrate(QStringLiteral("C"), QStringLiteral("000001")).size(), 3);
}

// Two windows on one subject: the second save asks before it deletes; No writes
// nothing. An address added here whose code another stored meanwhile is refused.
TEST_P(Sedi, DueFinestreSulloStessoSoggetto) {
    carica(0, QStringLiteral("1"));
    w->vsGriglia->setTextMatrix(3, 2, QStringLiteral("Mio"));
    w->DatiModificati = true;
    // A second connection plays the other user: it changes the text and puts a different
    // clientName and hWnd on the row while the window still shows what it loaded.
    auto altra = openAgain();
    altra->Execute(QStringLiteral("UPDATE [Destinazioni] SET [Descrizione destinazione] = 'Altrui', [clientName] = "
                                  "'ALTRO', [hWnd] = 9 WHERE [Codice destinazione] = '000002' AND [Tipo clifor] = 'C' "
                                  "AND [Codice anagrafico] = '000001'"));
    ui.answer(vbNo);
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_TRUE(ui.lastMessage().prompt.startsWith(QStringLiteral("Il record è stato variato da un altro utente/istanza.")));
    EXPECT_EQ(registrate(QStringLiteral("C"), QStringLiteral("000001")),
              (QStringList{"000001=Sede | A", "000002=Altrui", "000003=Magazzino"}));
    EXPECT_EQ(w->vsGriglia->TextMatrix(3, 2), QStringLiteral("Mio"));
    EXPECT_EQ(w->property("Tag").toString(), QStringLiteral("DATI"));

    ui.answer(vbYes);
    strumento(QStringLiteral("mnuNuovo"));
    // Yes stores the grid as it stands, so 000002 goes back from "Altrui" to the "Deposito" loaded
    // at the start: the other user's change is overwritten, not merged.
    EXPECT_EQ(registrate(QStringLiteral("C"), QStringLiteral("000001")),
              (QStringList{"000001=Sede | A", "000002=Deposito", "000003=Mio"}));

    // A new address whose code another window stores first.
    carica(0, QStringLiteral("2"));
    w->risposta = [](frmSede* d) {
        scrivi(d->txtCodDest, QStringLiteral("5"));
        scrivi(d->txtDesDest, QStringLiteral("Mia"));
        conferma(d);
    };
    w->cmdIns->click();
    // Stored after the dialog has accepted 000005, so the dialog's check could not see it. The
    // save has to check again, and on refusal it leaves the other's row as it is.
    sede(QStringLiteral("C"), QStringLiteral("000002"), QStringLiteral("000005"), QStringLiteral("Sua"), altra);
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Codice già utilizzato."));
    EXPECT_EQ(registrate(QStringLiteral("C"), QStringLiteral("000002")),
              (QStringList{"000001=Bianchi 1", "000005=Sua"}));
    EXPECT_EQ(colonna(0), (QStringList{"000001", "000005"}));
}

// An empty grid cannot be saved; letters in the code open the list; a double
// click on the heading only opens no dialog but marks the list changed.
TEST_P(Sedi, GrigliaVuotaERicerca) {
    carica(0, QStringLiteral("1"));
    // The selected row goes; with nothing selected, the last one.
    w->vsGriglia->setIsSelected(2, true);
    w->cmdCanc->click();
    EXPECT_EQ(colonna(0), (QStringList{"000001", "000003"}));
    w->vsGriglia->clearSelection();
    // With the selection cleared the last row goes, here 000003, and 000001 remains.
    w->cmdCanc->click();
    EXPECT_EQ(colonna(0), (QStringList{"000001"}));
    // No drops the two removals, so the window closes and the stored rows are untouched; the rest
    // runs in a fresh window.
    ui.answer(vbNo);
    EXPECT_TRUE(w->close());
    apri();

    carica(1, QStringLiteral("1"));
    w->cmdCanc->click();
    EXPECT_EQ(w->vsGriglia->Rows(), 1);
    // Removing from a list that holds just its heading has to be harmless. The save after it is
    // refused, and the stored address survives.
    w->cmdCanc->click();
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Inserire almeno una sede diversa, destinazione."));
    EXPECT_EQ(registrate(QStringLiteral("F"), QStringLiteral("000001")).size(), 1);

    // Deleting the whole set is a command of its own that asks first, as opposed to saving an
    // empty grid.
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuCancella"));
    EXPECT_TRUE(registrate(QStringLiteral("F"), QStringLiteral("000001")).isEmpty());
    EXPECT_TRUE(w->txtCliFor->isEnabled());

    Lista l;
    // The answer is prepared before the typing because the list opens while the Tab key is being
    // handled; a title in `l` proves that it did open.
    rispondiLista(&l, 1);
    attiva();
    digita(w->txtCliFor, QStringLiteral("Bian"));
    QTest::keyClick(w->txtCliFor, Qt::Key_Tab);
    EXPECT_FALSE(l.titolo.isEmpty());
    EXPECT_EQ(w->txtCliFor->text(), QStringLiteral("000002"));
    EXPECT_EQ(w->txtRagioneSociale->text(), QStringLiteral("Bianchi Srl"));

    const int dialoghi = w->dialoghi;
    carica(0, QStringLiteral("2"));
    EXPECT_EQ(w->property("Tag").toString(), QStringLiteral("DATI"));
    w->vsGriglia->setRow(0);
    // Reset just before the click, so the true checked below can come from that click alone.
    w->DatiModificati = false;
    w->cmdVar->click();
    EXPECT_EQ(w->dialoghi, dialoghi);
    EXPECT_TRUE(w->DatiModificati);
}

// TEST_P bodies run only once instantiated; this runs them on both database kinds, which is why
// SalvataggioAtomico branches on isPostgres().
RAVO_BOTH_KINDS(Sedi);

} // namespace
