// The public-administration contracts window: the reference check, the key and
// its list, loading and saving every column, the date box's check, the modified
// flag, moving through the codes, Enter in the notes, two windows on one code,
// a write the database refuses and a code stored meanwhile elsewhere.
#include "einvoiceimport/frmPAContratti.h"
#include "inputs/TextBoxDate.h"
#include "QtPrinters.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <functional>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

// Compared as a whole string, so a change to this sentence in the window must be made here too.
const QString kRiferimento =
    QStringLiteral("Indicare almeno un riferimento fra Numero Documento, Commessa, Codice CUP, Codice CIG.");
// Stands alone as the title of the refusals, gets " - Dati modificati" appended on the closing
// question, and follows "Cliente->" when another window opened this one.
const QString kCaption = QStringLiteral("Contratti pubblica amministrazione");

// Each test starts from three seeded rows and an open window w. carica() takes the window from key
// entry to the data fields, strumento() presses a tool, and riga() reads the row straight from the
// database, so what the window shows and what was stored are checked apart. The messages in ui
// accumulate over a test, which is why the tests count them before an action and compare
// afterwards.
class ContrattiPA : public FinestraTest<frmPAContratti> {
public:
    // The rows go in before the window opens, and they are the only contracts in the table: the
    // list's row count and the first and last codes in the navigation test depend on that.
    void SetUp() override {
        FinestraTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be looked at here before any statement runs.
        if (IsSkipped() || HasFatalFailure()) return;
        esegui(QStringLiteral("DELETE FROM [PA Contratti]"));
        // Three kinds of row: 10 has every column filled, 9 has Null in most of them, and 2 has
        // empty texts, a Null type and a state of 7 that the list does not have. As text the codes
        // sort 10, 2, 9. The date is bound as a parameter, so no date literal has to suit both
        // database kinds.
        esegui(QStringLiteral("INSERT INTO [PA Contratti] ([Codice], [Descrizione], [IndTipo], [IndStato], [Numero], "
                              "[Data], [Commessa], [CUP], [CIG], [Note]) VALUES "
                              "('10', 'Fornitura uffici', 1, 0, '12/A', ?, 'COMM-1', 'J11B2200', 'Z0A1', 'prima nota'), "
                              "('9', 'Servizio mensa', 2, 3, NULL, NULL, NULL, NULL, 'Z99', NULL), "
                              "('2', 'Pulizie', NULL, 7, '', NULL, '', 'CUP2', '', '')"),
               {Variant(QDate(2026, 3, 5))});
        apri();
    }
    // Leaving the key with Tab is what loads the code. A code without a row also goes on to data
    // entry, so callers use this for new contracts as well.
    void carica(const QString& codice) {
        digita(w->txtCodice, codice);
        QTest::keyClick(w->txtCodice, Qt::Key_Tab);
    }
    // The stored row, "|"-joined, dates as yyyy-MM-dd; "none" when missing.
    QString riga(const QString& codice) {
        db::Recordset rs;
        // The column order fixes the positions that tests pick with section(): 0 description, 1
        // type, 2 state, 3 number, 4 date, 5 Commessa, 6 CUP, 7 CIG, 8 notes.
        rs.Open(QStringLiteral("SELECT [Descrizione], [IndTipo], [IndStato], [Numero], [Data], [Commessa], [CUP], [CIG], "
                               "[Note] FROM [PA Contratti] WHERE [Codice] = ?"),
                cn, db::LockType::ReadOnly, {Variant(codice)});
        if (rs.Eof()) return QStringLiteral("none");
        QStringList v;
        // Nine is the number of columns selected above; the two must change together, and so must
        // the date's index 4 below.
        for (int i = 0; i < 9; ++i) {
            const Variant x = rs.Fields(i).Value();
            // Null is spelled out while an empty text leaves nothing between the bars, so a test
            // can tell them apart: code 9 reads "2|3|Null|Null" as seeded and "2|3||Null" after
            // the window has saved it.
            if (x.isNull()) v << QStringLiteral("Null");
            else if (i == 4) v << vb::CDate(x).date().toString(QStringLiteral("yyyy-MM-dd"));
            else v << vb::AsText(x);
        }
        return v.join(QLatin1Char('|'));
    }
    // Takes digits without separators: "01022027" becomes 01/02/2027. Fewer digits leave a partial
    // date in the box, which some tests want.
    void digitaData(const QString& cifre) {
        attiva();
        QLineEdit* e = w->txtDataDoc->txtData();
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        // Typing must begin at the first position of the mask, or the digits would land in the
        // wrong places.
        QTest::keyClick(e, Qt::Key_Home);
        QTest::keyClicks(e, cifre);
    }
    // Returns the innermost widget with the focus, or null. For a composite such as the date box
    // that is its inner editor, so compare with isAncestorOf() rather than for equality.
    QWidget* focus() {
        attiva();
        return QApplication::focusWidget();
    }
};

// A new code needs at least one reference; a document number counts by the
// value of its leading number.
TEST_P(ContrattiPA, AlmenoUnRiferimento) {
    struct Caso {
        const char* nome;
        // A pointer to member rather than a widget: it is resolved on w when the case runs, so the
        // table holds no widget of a window that has since been closed.
        QLineEdit* frmPAContratti::*campo;
        const char* valore;
        bool salvato;
    };
    // Each case fills the description and at most one reference. "0", "A12" and blanks have a
    // leading value of 0 and do not count, while "12/A" has 12. The twenty digits exceed a signed
    // 64-bit integer and must still count as a value.
    const Caso casi[] = {
        {"descrizione sola", nullptr, "", false},
        {"CUP", &frmPAContratti::txtCUP, "J12B", true},
        {"CIG", &frmPAContratti::txtCIG, "Z1234", true},
        {"commessa", &frmPAContratti::txtCommessa, "C-1", true},
        {"numero 0", &frmPAContratti::txtNumeroDoc, "0", false},
        {"numero A12", &frmPAContratti::txtNumeroDoc, "A12", false},
        {"numero di spazi", &frmPAContratti::txtNumeroDoc, "   ", false},
        {"numero 12/A", &frmPAContratti::txtNumeroDoc, "12/A", true},
        {"numero di venti cifre", &frmPAContratti::txtNumeroDoc, "12345678901234567890", true},
    };
    // Codes run from 50 in table order, so CUP gets 51 and the twenty digits 58, the two read back
    // after the loop. A case inserted earlier in the table shifts them.
    int n = 50;
    for (const Caso& c : casi) {
        const QString codice = QString::number(n++);
        carica(codice);
        ASSERT_EQ(stato().tag, QStringLiteral("DATI")) << c.nome;
        // The description is always there, so a missing reference is the only thing that can stop
        // the save.
        digita(w->txtDescrizione, QStringLiteral("Contratto ") + codice);
        if (c.campo) digita(w.get()->*c.campo, QString::fromUtf8(c.valore));
        const size_t messaggi = ui.messages.size();
        const int beep = ui.beeps;
        // Nuovo saves the record in the window and then clears it for the next code; most tests
        // here save through it.
        strumento(QStringLiteral("mnuNuovo"));
        if (c.salvato) {
            EXPECT_NE(riga(codice), QStringLiteral("none")) << c.nome;
            EXPECT_EQ(ui.messages.size(), messaggi) << c.nome;
            EXPECT_EQ(stato().tag, QString()) << c.nome;
            EXPECT_EQ(w->txtCodice->text(), QString()) << c.nome;
        } else {
            EXPECT_EQ(riga(codice), QStringLiteral("none")) << c.nome;
            ASSERT_EQ(ui.messages.size(), messaggi + 1) << c.nome;
            EXPECT_EQ(ui.lastMessage().prompt, kRiferimento) << c.nome;
            EXPECT_EQ(ui.lastMessage().title, kCaption) << c.nome;
            EXPECT_GT(ui.beeps, beep) << c.nome;
            // The focus goes to CIG whichever reference was typed, even when the refused value is
            // in the document number.
            EXPECT_EQ(focus(), w->txtCIG) << c.nome;
            EXPECT_EQ(stato().tag, QStringLiteral("DATI")) << c.nome;
            // The refused contract is still in the window with its edits, so the next case needs a
            // fresh one to type its code into.
            apri();
        }
    }
    // Blank texts are stored as empty strings, a blank date as Null, and untouched lists as
    // position 0.
    EXPECT_EQ(riga(QStringLiteral("51")), QStringLiteral("Contratto 51|0|0||Null||J12B||"));
    // All twenty digits come back, so the number is stored as text and not by way of a numeric
    // type.
    EXPECT_EQ(riga(QStringLiteral("58")), QStringLiteral("Contratto 58|0|0|12345678901234567890|Null||||"));

    // The reading of a document number on its own.
    struct Numero { const char* testo; bool valorizzato; };
    // The rule is a value other than zero, not a positive one: "-3" counts and "00" does not. The
    // long values check that overflow, with or without a suffix, is not taken for zero.
    for (const Numero& k : {Numero{"", false}, Numero{"0", false}, Numero{"A12", false}, Numero{"12/A", true},
                            Numero{"-3", true}, Numero{"99999999999999999999", true},
                            Numero{"99999999999999999999/B", true}, Numero{"00", false}})
        EXPECT_EQ(frmPAContratti::NumeroDocumentoValorizzato(QString::fromUtf8(k.testo)), k.valorizzato) << k.testo;
}

// The mandatory code and description, in that order, each with its focus.
TEST_P(ContrattiPA, CodiceEDescrizioneObbligatori) {
    carica(QStringLiteral("40"));
    // Supplies a reference, so that the description is the only thing missing.
    w->txtCUP->setText(QStringLiteral("X"));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("La descrizione e' un campo obbligatorio."));
    EXPECT_EQ(focus(), w->txtDescrizione);
    w->txtCodice->setText(QString());
    // Code and description are both blank now, so a message about the code shows that it is
    // checked first.
    EXPECT_FALSE(w->Verifica_campi_obbligatori());
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Il codice e' un campo obbligatorio."));
    EXPECT_EQ(ui.lastMessage().title, kCaption);
    // Qt gives no focus to a disabled widget, so the check has to enable the key again before
    // sending the user there.
    EXPECT_TRUE(w->txtCodice->isEnabled());
    EXPECT_EQ(focus(), w->txtCodice);
    EXPECT_EQ(riga(QStringLiteral("40")), QStringLiteral("none"));
}

// The key takes digits only, nine at most; its list opens over every contract
// or the typed one, and closing it without a choice empties the key.
TEST_P(ContrattiPA, CodiceELista) {
    // Letters, the dash and the space are dropped one by one and the digits kept, leaving "12". In
    // the next entry the tenth and eleventh digits are dropped.
    digita(w->txtCodice, QStringLiteral("A1b-2 C"));
    EXPECT_EQ(w->txtCodice->text(), QStringLiteral("12"));
    digita(w->txtCodice, QStringLiteral("12345678901"));
    EXPECT_EQ(w->txtCodice->text(), QStringLiteral("123456789"));

    w->txtCodice->clear();
    Lista l;
    // The answer is set before the key press because the list opens and closes within it. Choices
    // count from 1: in the order 10, 2, 9, choice 1 is code 10 and choice 2 is code 2.
    rispondiLista(&l, 1);
    QTest::keyClick(w->txtCodice, Qt::Key_F4);
    EXPECT_EQ(l.titolo, QStringLiteral("Ricerca contratti PA"));
    ASSERT_EQ(l.righe.size(), 3u);
    EXPECT_EQ(w->txtCodice->text(), QStringLiteral("10")) << "text order: 10 before 2 and 9";
    // Compared with the state of a new code, only the fourth value differs: true for a stored
    // contract, false for one without a row.
    EXPECT_EQ(stato(), (Stato{QStringLiteral("DATI"), false, true, true, true, true}));
    EXPECT_EQ(w->txtDescrizione->text(), QStringLiteral("Fornitura uffici"));
    strumento(QStringLiteral("mnuNuovo"));

    digita(w->txtCodice, QStringLiteral("9"));
    Lista una;
    rispondiLista(&una, Esc);
    const int beep = ui.beeps;
    QTest::keyClick(w->txtCodice, Qt::Key_F4);
    EXPECT_EQ(una.righe.size(), 1u) << "the typed code alone";
    EXPECT_EQ(w->txtCodice->text(), QString());
    EXPECT_GT(ui.beeps, beep);
    EXPECT_EQ(focus(), w->txtCodice);
    EXPECT_EQ(stato().tag, QString());

    // The label opens the list in key entry only.
    rispondiLista(nullptr, 2);
    // The key is blank after the Esc above, so the list holds all three contracts again and choice
    // 2 is code 2.
    QTest::mouseClick(w->lblCod, Qt::LeftButton);
    EXPECT_EQ(w->txtCodice->text(), QStringLiteral("2"));
    EXPECT_EQ(stato().tag, QStringLiteral("DATI"));
}

// Every column is shown and stored back; Null texts and positions read as
// blank and 0, a position outside a list as its first entry.
TEST_P(ContrattiPA, CaricamentoESalvataggio) {
    carica(QStringLiteral("10"));
    EXPECT_EQ(w->txtDescrizione->text(), QStringLiteral("Fornitura uffici"));
    EXPECT_EQ(w->cmbTipo->currentText(), QStringLiteral("Contratto"));
    EXPECT_EQ(w->cmbStato->currentText(), QStringLiteral("Attivo"));
    EXPECT_EQ(w->txtNumeroDoc->text(), QStringLiteral("12/A"));
    EXPECT_EQ(w->txtDataDoc->Text(), QStringLiteral("05/03/2026"));
    EXPECT_EQ(w->txtCommessa->text(), QStringLiteral("COMM-1"));
    EXPECT_EQ(w->txtCUP->text(), QStringLiteral("J11B2200"));
    EXPECT_EQ(w->txtCIG->text(), QStringLiteral("Z0A1"));
    EXPECT_EQ(w->txtNote->toPlainText(), QStringLiteral("prima nota"));
    EXPECT_EQ(w->txtNote->font().family(), QStringLiteral("Courier New"));
    // Filling the fields from the row must not count as an edit, or leaving a record just loaded
    // would raise the question about changes.
    EXPECT_FALSE(w->DatiModificati);

    w->cmbStato->setFocus();
    // End goes to the last state, position 3, and Down below moves the type from 1 to 2: the "2|3"
    // of the expected row.
    QTest::keyClick(w->cmbStato, Qt::Key_End);
    w->cmbTipo->setFocus();
    QTest::keyClick(w->cmbTipo, Qt::Key_Down);
    // The blanks around the number are trimmed at the save, which stores "7".
    digita(w->txtNumeroDoc, QStringLiteral("  7 "));
    digitaData(QStringLiteral("01022027"));
    digita(w->txtCUP, QStringLiteral("CUP NUOVO"));
    w->txtNote->setFocus();
    // Moves the cursor behind the loaded text, so that " bis" is appended to it.
    QTest::keyClick(w->txtNote, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(w->txtNote, QStringLiteral(" bis"));
    EXPECT_TRUE(w->DatiModificati);
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(riga(QStringLiteral("10")),
              QStringLiteral("Fornitura uffici|2|3|7|2027-02-01|COMM-1|CUP NUOVO|Z0A1|prima nota bis"));

    carica(QStringLiteral("2"));
    // Two different causes with one result: the type is Null in the row, the state is 7 and
    // outside its list.
    EXPECT_EQ(w->cmbTipo->currentIndex(), 0);
    EXPECT_EQ(w->cmbStato->currentIndex(), 0);
    EXPECT_EQ(w->txtDataDoc->Text(), QStringLiteral("__/__/____"));
    EXPECT_EQ(w->txtCIG->text(), QString());
    // Nuovo writes the row even though nothing was edited, so the Null type and the state 7 are
    // replaced by the 0 shown for each.
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(riga(QStringLiteral("2")), QStringLiteral("Pulizie|0|0||Null||CUP2||"));

    // A new code starts from the cleared fields.
    carica(QStringLiteral("30"));
    EXPECT_EQ(stato(), (Stato{QStringLiteral("DATI"), false, true, false, true, true}));
    EXPECT_EQ(w->cmbTipo->currentText(), QStringLiteral("Ordine di acquisto"));
    EXPECT_EQ(w->cmbStato->currentText(), QStringLiteral("Attivo"));
    EXPECT_EQ(w->txtDataDoc->Text(), QStringLiteral("__/__/____"));
}

// A date typed in part is refused when the box is left and at the save, where
// no focus change passed through the box.
TEST_P(ContrattiPA, DataParziale) {
    carica(QStringLiteral("9"));
    // Only the day is typed, which leaves month and year blank in the mask.
    digitaData(QStringLiteral("12"));
    QTest::keyClick(w->txtDataDoc->txtData(), Qt::Key_Tab);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Data errata."));
    EXPECT_TRUE(w->txtDataDoc->isAncestorOf(focus()));

    // Control+U checks the box before it moves: no question, no move.
    size_t messaggi = ui.messages.size();
    QTest::keyClick(w->txtDataDoc->txtData(), Qt::Key_U, Qt::ControlModifier);
    // Lets queued events run, so a move or second message arriving late would still show in the
    // checks below.
    QApplication::processEvents();
    ASSERT_EQ(ui.messages.size(), messaggi + 1);
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Data errata."));
    EXPECT_EQ(w->txtCodice->text(), QStringLiteral("9"));
    // Called by name, with no field check first: the question's Yes checks the
    // date before anything is saved.
    messaggi = ui.messages.size();
    ui.answer(vbYes);
    w->Successivo();
    // Exactly two boxes in this order: the question, then the refusal of the date that its Yes led
    // to.
    ASSERT_EQ(ui.messages.size(), messaggi + 2);
    EXPECT_EQ(ui.messages[messaggi].prompt, QStringLiteral("Vuoi mantenere le modifiche?"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Data errata."));
    EXPECT_EQ(w->txtCodice->text(), QStringLiteral("9"));
    // The Nulls are still there; a save would have turned the blank texts into empty strings.
    EXPECT_EQ(riga(QStringLiteral("9")), QStringLiteral("Servizio mensa|2|3|Null|Null|Null|Null|Z99|Null"));

    // A whole date passes; day and month alone take the current year.
    digitaData(QStringLiteral("0304"));
    QTest::keyClick(w->txtDataDoc->txtData(), Qt::Key_Tab);
    EXPECT_EQ(w->txtDataDoc->Text(), QStringLiteral("03/04/") + QString::number(QDate::currentDate().year()));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(riga(QStringLiteral("9")).section(QLatin1Char('|'), 4, 4),
              QString::number(QDate::currentDate().year()) + QStringLiteral("-04-03"));
}

// Any data field marks the row: closing then asks; Cancel stays, No closes.
TEST_P(ContrattiPA, OgniCampoSegnaLeModifiche) {
    // The edit receives the fixture and reaches the widgets through t.w when it runs, because the
    // window is opened anew after each case.
    struct Caso { const char* campo; std::function<void(ContrattiPA&)> modifica; };
    // The list keys suit code 10: its state is at 0, so Down can move it, and its type is at 1, so
    // Up can. The date case types one digit, so even a partial date marks the row, and No still
    // closes the window over it.
    const std::vector<Caso> casi = {
        {"cmbStato", [](ContrattiPA& t) { t.w->cmbStato->setFocus(); QTest::keyClick(t.w->cmbStato, Qt::Key_Down); }},
        {"cmbTipo", [](ContrattiPA& t) { t.w->cmbTipo->setFocus(); QTest::keyClick(t.w->cmbTipo, Qt::Key_Up); }},
        {"txtCUP", [](ContrattiPA& t) { t.digita(t.w->txtCUP, QStringLiteral("X")); }},
        {"txtNumeroDoc", [](ContrattiPA& t) { t.digita(t.w->txtNumeroDoc, QStringLiteral("5")); }},
        {"txtDataDoc", [](ContrattiPA& t) { t.digitaData(QStringLiteral("1")); }},
        {"txtCommessa", [](ContrattiPA& t) { t.digita(t.w->txtCommessa, QStringLiteral("K")); }},
        {"txtNote", [](ContrattiPA& t) { t.w->txtNote->setFocus(); QTest::keyClicks(t.w->txtNote, QStringLiteral("n")); }},
    };
    for (const Caso& c : casi) {
        carica(QStringLiteral("10"));
        ASSERT_FALSE(w->DatiModificati) << c.campo;
        c.modifica(*this);
        EXPECT_TRUE(w->DatiModificati) << c.campo;
        const size_t messaggi = ui.messages.size();
        ui.answer(vbCancel);
        EXPECT_FALSE(w->close()) << c.campo;
        ASSERT_EQ(ui.messages.size(), messaggi + 1) << c.campo;
        EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Vuoi mantenere le modifiche?")) << c.campo;
        EXPECT_EQ(ui.lastMessage().title, kCaption + QStringLiteral(" - Dati modificati")) << c.campo;
        ui.answer(vbNo);
        EXPECT_TRUE(w->close()) << c.campo;
        apri();
    }
    // After all the discarded edits the row is still as seeded.
    EXPECT_EQ(riga(QStringLiteral("10")),
              QStringLiteral("Fornitura uffici|1|0|12/A|2026-03-05|COMM-1|J11B2200|Z0A1|prima nota"));
    // An unchanged row closes without a question.
    carica(QStringLiteral("10"));
    const size_t messaggi = ui.messages.size();
    EXPECT_TRUE(w->close());
    EXPECT_EQ(ui.messages.size(), messaggi);
}

// Codes follow text order; past the end a beep keeps the record and its edits;
// Cancel at the question stays, No moves without saving.
TEST_P(ContrattiPA, Navigazione) {
    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_EQ(w->txtCodice->text(), QStringLiteral("9")) << "from a blank key: the highest";
    EXPECT_EQ(stato(), (Stato{QStringLiteral("DATI"), false, true, true, true, true}));
    EXPECT_EQ(w->txtDescrizione->text(), QStringLiteral("Servizio mensa"));

    digita(w->txtCUP, QStringLiteral("MIO"));
    const int beep = ui.beeps;
    ui.answer(vbNo);
    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Vuoi mantenere le modifiche?"));
    // A lower bound is enough: one beep comes with the question and one from finding no code after
    // 9.
    EXPECT_GE(ui.beeps, beep + 2) << "the question's and the end's";
    EXPECT_EQ(w->txtCodice->text(), QStringLiteral("9"));
    EXPECT_EQ(w->txtCUP->text(), QStringLiteral("MIO"));
    // No gave up the edits for a move that did not take place, so they stay in the window and
    // still count as unsaved.
    EXPECT_TRUE(w->DatiModificati);

    ui.answer(vbCancel);
    strumento(QStringLiteral("mnuPrecedente"));
    EXPECT_EQ(w->txtCodice->text(), QStringLiteral("9"));
    EXPECT_EQ(w->txtCUP->text(), QStringLiteral("MIO"));

    ui.answer(vbNo);
    strumento(QStringLiteral("mnuPrecedente"));
    EXPECT_EQ(w->txtCodice->text(), QStringLiteral("2"));
    // Field 6 is CUP: the "MIO" typed above never reached the row.
    EXPECT_EQ(riga(QStringLiteral("9")).section(QLatin1Char('|'), 6, 6), QStringLiteral("Null"));
    strumento(QStringLiteral("mnuPrecedente"));
    EXPECT_EQ(w->txtCodice->text(), QStringLiteral("10"));
    const size_t messaggi = ui.messages.size();
    strumento(QStringLiteral("mnuPrecedente"));
    EXPECT_EQ(w->txtCodice->text(), QStringLiteral("10"));
    EXPECT_EQ(ui.messages.size(), messaggi) << "the first code: a beep only";

    // Yes saves before moving.
    digita(w->txtCommessa, QStringLiteral("NUOVA"));
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_EQ(w->txtCodice->text(), QStringLiteral("2"));
    EXPECT_EQ(riga(QStringLiteral("10")).section(QLatin1Char('|'), 5, 5), QStringLiteral("NUOVA"));

    // A fresh window gives the blank key that the last step starts from.
    apri();
    strumento(QStringLiteral("mnuPrecedente"));
    EXPECT_EQ(w->txtCodice->text(), QStringLiteral("10")) << "from a blank key: the lowest";
}

// Enter in the notes saves the record and clears the window: no new line.
TEST_P(ContrattiPA, InvioNelleNoteSalva) {
    carica(QStringLiteral("9"));
    w->txtNote->setFocus();
    QTest::keyClicks(w->txtNote, QStringLiteral("riga"));
    QTest::keyClick(w->txtNote, Qt::Key_Return);
    // The notes hold "riga" without a line break, and the blank texts that were Null are now empty
    // strings.
    EXPECT_EQ(riga(QStringLiteral("9")), QStringLiteral("Servizio mensa|2|3||Null|||Z99|riga"));
    EXPECT_EQ(stato().tag, QString());
    EXPECT_EQ(w->txtCodice->text(), QString());
    EXPECT_EQ(w->txtNote->toPlainText(), QString());
}

// Two windows load one code: the one that loaded first is asked before it
// overwrites, whether or not the other saved; No writes nothing.
TEST_P(ContrattiPA, DueFinestreSulloStessoCodice) {
    carica(QStringLiteral("10"));
    digita(w->txtDescrizione, QStringLiteral("Dalla prima"));

    frmPAContratti seconda;
    seconda.resize(760, 320);
    ASSERT_TRUE(MostraAttiva(&seconda));
    // The helpers of the fixture act on w, so the second window is driven through the free
    // functions.
    DigitaTesto(seconda.txtCodice, QStringLiteral("10"));
    QTest::keyClick(seconda.txtCodice, Qt::Key_Tab);
    // The second window reads the stored row, not the text still unsaved in the first.
    ASSERT_EQ(seconda.txtDescrizione->text(), QStringLiteral("Fornitura uffici"));

    const QString prima = riga(QStringLiteral("10"));
    // The second window has saved nothing yet; loading the code after the first one did is enough
    // to raise the question.
    ui.answer(vbNo);
    strumento(QStringLiteral("mnuNuovo"));
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_TRUE(ui.lastMessage().prompt.startsWith(QStringLiteral("Il record è stato variato da un altro utente/istanza.")));
    EXPECT_EQ(riga(QStringLiteral("10")), prima);
    EXPECT_EQ(stato().tag, QStringLiteral("DATI"));
    EXPECT_EQ(w->txtDescrizione->text(), QStringLiteral("Dalla prima"));
    EXPECT_TRUE(w->DatiModificati);

    // The one that loaded last saves without a question.
    const size_t messaggi = ui.messages.size();
    DigitaTesto(seconda.txtDescrizione, QStringLiteral("Dalla seconda"));
    CliccaStrumento(&seconda, seconda.acbControlli, QStringLiteral("mnuNuovo"));
    EXPECT_EQ(ui.messages.size(), messaggi);
    // Nuovo here runs on the second window's own tool bar and replaces the description.
    EXPECT_TRUE(riga(QStringLiteral("10")).startsWith(QStringLiteral("Dalla seconda|")));

    ui.answer(vbNo);
    strumento(QStringLiteral("mnuNuovo"));
    // Still measured from before the second window's save: that save added no message, this
    // attempt adds one.
    EXPECT_EQ(ui.messages.size(), messaggi + 1);
    EXPECT_TRUE(riga(QStringLiteral("10")).startsWith(QStringLiteral("Dalla seconda|")));
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_TRUE(riga(QStringLiteral("10")).startsWith(QStringLiteral("Dalla prima|")));
    EXPECT_EQ(stato().tag, QString());

    // The closing question's Yes with the overwrite declined closes nothing.
    carica(QStringLiteral("9"));
    // Loaded here after w loaded it, so that w is no longer the last and has to ask before
    // overwriting.
    DigitaTesto(seconda.txtCodice, QStringLiteral("9"));
    QTest::keyClick(seconda.txtCodice, Qt::Key_Tab);
    digita(w->txtCUP, QStringLiteral("CHIUSURA"));
    // Answers are used in order: Yes to keeping the changes, then No to overwriting the other
    // window's record.
    ui.answer(vbYes);
    ui.answer(vbNo);
    EXPECT_FALSE(w->close());
    EXPECT_EQ(w->txtCUP->text(), QStringLiteral("CHIUSURA"));
    EXPECT_EQ(riga(QStringLiteral("9")).section(QLatin1Char('|'), 6, 6), QStringLiteral("Null"));
}

// A write the database refuses keeps the fields and the window, and hands no
// code back to the window that opened this one.
TEST_P(ContrattiPA, ScritturaRifiutata) {
    // The window opened by SetUp goes first, since this test needs one opened from a parent.
    w.reset();
    Padre padre;
    apriCollegata(padre, QStringLiteral("11"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cliente->") + kCaption);
    EXPECT_EQ(stato().tag, QStringLiteral("DATI"));
    // Only a row with this description is refused, so the same window can succeed at the end with
    // another text. The kind of database is passed along with the connection.
    RifiutaInserimento(cn, isPostgres(), QStringLiteral("PA Contratti"), QStringLiteral("Descrizione"),
                       QStringLiteral("Rifiutata"));
    digita(w->txtDescrizione, QStringLiteral("Rifiutata"));
    digita(w->txtCIG, QStringLiteral("Z11"));

    struct Passo { const char* nome; std::function<void()> azione; };
    // Three ways to reach the same save: the new-record tool, the return tool, and closing with
    // Yes to the question.
    const Passo passi[] = {
        {"Nuovo", [&] { strumento(QStringLiteral("mnuNuovo")); }},
        {"Ritorno", [&] { strumento(QStringLiteral("mnuRitorno")); }},
        {"chiusura", [&] {
             ui.answer(vbYes);
             EXPECT_FALSE(w->close());
         }},
    };
    for (const Passo& p : passi) {
        const size_t messaggi = ui.messages.size();
        p.azione();
        QApplication::processEvents();
        // Greater rather than one more, because closing first shows its question; the error is the
        // last message in each case.
        ASSERT_GT(ui.messages.size(), messaggi) << p.nome;
        EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Errore durante la scrittura del record.")) << p.nome;
        EXPECT_EQ(ui.lastMessage().title, w->windowTitle()) << p.nome;
        EXPECT_TRUE(w->isVisible()) << p.nome;
        EXPECT_EQ(stato().tag, QStringLiteral("DATI")) << p.nome;
        EXPECT_EQ(w->txtCodice->text(), QStringLiteral("11")) << p.nome;
        EXPECT_EQ(w->txtDescrizione->text(), QStringLiteral("Rifiutata")) << p.nome;
        EXPECT_EQ(w->txtCIG->text(), QStringLiteral("Z11")) << p.nome;
        // No code may reach the parent for a row that does not exist, and the parent stays
        // disabled while this window is open.
        EXPECT_EQ(padre.campo->text(), QString()) << p.nome;
        EXPECT_FALSE(padre.isEnabled()) << p.nome;
        EXPECT_EQ(riga(QStringLiteral("11")), QStringLiteral("none")) << p.nome;
    }

    digita(w->txtDescrizione, QStringLiteral("Accettata"));
    // With the text changed the same window saves, and only then does the parent get the code and
    // become enabled again.
    strumento(QStringLiteral("mnuRitorno"));
    QApplication::processEvents();
    EXPECT_EQ(padre.campo->text(), QStringLiteral("11"));
    EXPECT_TRUE(padre.isEnabled());
    EXPECT_EQ(riga(QStringLiteral("11")), QStringLiteral("Accettata|0|0||Null|||Z11|"));
}

// A code that had no row when loaded and was stored meanwhile elsewhere is
// refused, not written over; the window keeps its fields.
TEST_P(ContrattiPA, CodiceGiaUtilizzato) {
    carica(QStringLiteral("77"));
    digita(w->txtDescrizione, QStringLiteral("Mio"));
    digita(w->txtCUP, QStringLiteral("MIO"));
    // A second connection plays the other program, storing the row after the window had found
    // none.
    auto altra = openAgain();
    altra->Execute(QStringLiteral("INSERT INTO [PA Contratti] ([Codice], [Descrizione], [CIG], [clientName], [hWnd]) "
                                  "VALUES ('77', 'Altrui', 'ALT', 'ALTRO', 5)"));
    strumento(QStringLiteral("mnuNuovo"));
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Codice già utilizzato."));
    // Columns left out of the INSERT take the table's defaults, 0 for type and state and Null for
    // the rest, so the row is exactly the other program's.
    EXPECT_EQ(riga(QStringLiteral("77")), QStringLiteral("Altrui|0|0|Null|Null|Null|Null|ALT|Null"));
    EXPECT_EQ(w->txtDescrizione->text(), QStringLiteral("Mio"));
    EXPECT_EQ(stato().tag, QStringLiteral("DATI"));
}

// Cancella asks, deletes and clears; Ripristina asks and reads the row again.
TEST_P(ContrattiPA, CancellaERipristina) {
    carica(QStringLiteral("10"));
    digita(w->txtDescrizione, QStringLiteral("Cambiata"));
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuRipristina"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("I dati sono stati modificati.\rVuoi ripristinare?"));
    EXPECT_EQ(w->txtDescrizione->text(), QStringLiteral("Fornitura uffici"));
    // Reading the row again also clears the flag, so the record counts as unchanged.
    EXPECT_FALSE(w->DatiModificati);

    ui.answer(vbNo);
    strumento(QStringLiteral("mnuCancella"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Sei sicuro di procedere all'eliminazione ?"));
    EXPECT_EQ(ui.lastMessage().title, kCaption);
    // The answer No leaves the row stored; the second press, answered Yes, deletes it.
    EXPECT_NE(riga(QStringLiteral("10")), QStringLiteral("none"));
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuCancella"));
    EXPECT_EQ(riga(QStringLiteral("10")), QStringLiteral("none"));
    // This is the key-entry state: no tag, and the second value true where it is false during data
    // entry.
    EXPECT_EQ(stato(), (Stato{QString(), true, true, false, false, false}));
    EXPECT_EQ(w->txtDescrizione->text(), QString());
    EXPECT_EQ(focus(), w->txtCodice);
    // Cleared: closing asks nothing.
    const size_t messaggi = ui.messages.size();
    EXPECT_TRUE(w->close());
    EXPECT_EQ(ui.messages.size(), messaggi);
}

// Parameterized tests run only when instantiated; this does it for each of the two database kinds,
// between which isPostgres() tells.
RAVO_BOTH_KINDS(ContrattiPA);

} // namespace
