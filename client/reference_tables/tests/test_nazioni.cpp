// The countries window on the record-window base: modes and tools, saving with
// the ownership question, closing, the linked use and the country's own fields.
#include "ReferenceTest.h"
#include "reference_tables/frmNazioni.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

// Drives the countries window through its key field, tools and Enter, and checks what it shows
// against what the table holds. SetUp replaces the rows of the table with three known ones and
// opens the window. A test loads a code with carica, edits fields and runs a command, then reads
// the row back with colonna or counts it with righe. Answers to questions and lists are set before
// the command that asks them, since they are consumed while that command runs. Tests on linked or
// paired windows drop the fixture's own window first.
class Nazioni : public FinestraTest<frmNazioni> {
public:
    void SetUp() override {
        FinestraTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it is
        // looked up here before the database is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // Emptying the table fixes the order that the moves and the list rely on: AA first, IT in
        // the middle, ZW last. All three get area 2 and the black list flag set, values that later
        // tests change or expect to find again.
        esegui(QStringLiteral("DELETE FROM [Nazioni]"));
        for (const auto& r : {std::vector<Variant>{QStringLiteral("AA"), QStringLiteral("Alfa"), QStringLiteral("AA")},
                              std::vector<Variant>{QStringLiteral("IT"), QStringLiteral("Italia"), QStringLiteral("IT")},
                              std::vector<Variant>{QStringLiteral("ZW"), QStringLiteral("Zimbabwe"), QStringLiteral("ZW")}})
            esegui(QStringLiteral("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Codice ISO], "
                                  "[Area Nazione], [Nazione Black List]) VALUES (?, ?, ?, 2, 1)"),
                   r);
        apri();
    }
    QLineEdit* chiave() { return w->txtCodiceNazione; }
    QLineEdit* descrizione() { return w->txtDescrizioneNazione; }
    // The column name is put into the text because SQL cannot bind an identifier; the code is
    // bound, so a key such as D'A needs no quoting. The result is compared as text, and a
    // comparison with QString() does not tell NULL from an empty string.
    QString colonna(const QString& codice, const QString& nome) {
        return vb::AsText(cn->Scalar(QStringLiteral("SELECT [%1] FROM [Nazioni] WHERE [Codice Nazione] = ?").arg(nome),
                                     {Variant(codice)}));
    }
    // Counts rows instead of reading a column, so that a missing row is not confused with an empty
    // field.
    long righe(const QString& codice) {
        return cn->Scalar(QStringLiteral("SELECT count(*) FROM [Nazioni] WHERE [Codice Nazione] = ?"), {Variant(codice)})
            .toLong();
    }
    // Loads a code typed in the key, as the user does.
    void carica(const QString& codice) {
        digita(chiave(), codice);
        // Tab takes the focus off the key, and that is what loads the code. A code without a row
        // also enters data entry, with the description empty. The key is disabled there, so a test
        // has to return to key entry before it calls this again.
        QTest::keyClick(chiave(), Qt::Key_Tab);
    }
};

// One sequence of commands; after each the mode, the two key fields and the three tools.
TEST_P(Nazioni, ComandiEStatiDegliStrumenti) {
    // The steps are cumulative: each starts from the mode, the code and the rows left by the one
    // before, so adding, removing or moving a step changes what the following ones must expect.
    struct Passo {
        const char* nome;
        std::function<void(Nazioni&)> azione;
        Stato atteso;
        const char* chiave;       // the key text afterwards
        const char* descrizione;  // the description afterwards
    };
    const Stato chiaveVuota{QString(), true, true, false, false, false};
    const Stato registrato{QStringLiteral("DATI"), false, true, true, true, true};
    // Differs from registrato only in the fourth value, the delete tool: a code that has no row
    // yet can be saved or restored but not deleted.
    const Stato nuovo{QStringLiteral("DATI"), false, true, false, true, true};
    const std::vector<Passo> passi = {
        {"apertura", [](Nazioni&) {}, chiaveVuota, "", ""},
        {"F4 senza scelta",
         [](Nazioni& t) {
             rispondiLista(nullptr, Esc);
             QTest::keyClick(t.chiave(), Qt::Key_F4);
         },
         chiaveVuota, "", ""},
        {"codice registrato", [](Nazioni& t) { t.carica(QStringLiteral("it")); }, registrato, "IT", "Italia"},
        {"Ripristina su registrato",
         [](Nazioni& t) {
             // The edit goes into a stored record, so the Yes that follows must bring back Italia
             // from the row and not merely clear the field.
             t.descrizione()->setFocus();
             QTest::keyClicks(t.descrizione(), QStringLiteral("XX"));
             t.ui.answer(vbYes);
             t.strumento(QStringLiteral("mnuRipristina"));
         },
         registrato, "IT", "Italia"},
        {"Successivo", [](Nazioni& t) { t.strumento(QStringLiteral("mnuSuccessivo")); }, registrato, "ZW", "Zimbabwe"},
        {"Successivo all'ultimo", [](Nazioni& t) { t.strumento(QStringLiteral("mnuSuccessivo")); }, registrato, "ZW",
         "Zimbabwe"},
        {"Cancella", [](Nazioni& t) {
             // Deletes the row for good: from here on the table holds AA and IT only, which the
             // later moves and the list choice depend on. With the key empty again, Precedente
             // lands on the first row, AA, and not on the last.
             t.ui.answer(vbYes);
             t.strumento(QStringLiteral("mnuCancella"));
         },
         chiaveVuota, "", ""},
        {"Precedente a chiave vuota", [](Nazioni& t) { t.strumento(QStringLiteral("mnuPrecedente")); }, registrato, "AA",
         "Alfa"},
        {"Precedente al primo", [](Nazioni& t) { t.strumento(QStringLiteral("mnuPrecedente")); }, registrato, "AA",
         "Alfa"},
        {"Nuovo su registrato", [](Nazioni& t) { t.strumento(QStringLiteral("mnuNuovo")); }, chiaveVuota, "", ""},
        {"codice nuovo", [](Nazioni& t) { t.carica(QStringLiteral("QQ")); }, nuovo, "QQ", ""},
        {"Ripristina su chiave vuota",
         [](Nazioni& t) {
             // The key is emptied by code because it is disabled in data entry. With no code to
             // load again, Ripristina falls back to key entry and QQ is never stored.
             t.chiave()->clear();
             t.ui.answer(vbYes);
             t.strumento(QStringLiteral("mnuRipristina"));
         },
         chiaveVuota, "", ""},
        {"F4 con scelta",
         [](Nazioni& t) {
             // The choice counts from one: with ZW deleted the list holds AA and IT, so 2 picks
             // IT.
             rispondiLista(nullptr, 2);
             QTest::keyClick(t.chiave(), Qt::Key_F4);
         },
         registrato, "IT", "Italia"},
    };
    for (const Passo& p : passi) {
        // Taken anew for each step, so that a beep from an earlier step cannot satisfy a later
        // one.
        const int beepPrima = ui.beeps;
        p.azione(*this);
        EXPECT_EQ(stato(), p.atteso) << p.nome;
        EXPECT_EQ(chiave()->text(), QString::fromUtf8(p.chiave)) << p.nome;
        EXPECT_EQ(descrizione()->text(), QString::fromUtf8(p.descrizione)) << p.nome;
        const std::string nome = p.nome;
        // The steps that must beep are picked by their names, so renaming one of them in the table
        // drops its beep check without any failure. Other steps are not checked for beeps.
        if (nome == "F4 senza scelta" || nome.find("all'ultimo") != std::string::npos ||
            nome.find("al primo") != std::string::npos) {
            EXPECT_GT(ui.beeps, beepPrima) << p.nome;
        }
    }
    // The rows are read only after the last step, to show that the commands reached the table, or
    // left it alone, and did not just change the screen.
    EXPECT_EQ(righe(QStringLiteral("ZW")), 0) << "deleted";
    EXPECT_EQ(colonna(QStringLiteral("IT"), QStringLiteral("Descrizione Nazione")), QStringLiteral("Italia"))
        << "Ripristina discards the edit";
    EXPECT_EQ(righe(QStringLiteral("QQ")), 0) << "a cleared new code is not stored";
}

// Enter in data entry saves and clears; Enter in key entry does nothing of its own.
TEST_P(Nazioni, InvioSalvaInModoDati) {
    // The key is still empty here, so a wrong save or load would show up as a change of mode.
    QTest::keyClick(chiave(), Qt::Key_Return);
    EXPECT_EQ(stato().tag, QString());
    carica(QStringLiteral("new"));
    QTest::keyClicks(descrizione(), QStringLiteral("Nuova terra"));
    // The description and the ISO code are both mandatory, so both are filled before Enter can
    // store the new row.
    w->txtCodiceISO->setFocus();
    QTest::keyClicks(w->txtCodiceISO, QStringLiteral("NTX"));
    QTest::keyClick(w->txtCodiceISO, Qt::Key_Return);
    EXPECT_EQ(stato().tag, QString());
    EXPECT_EQ(colonna(QStringLiteral("NEW"), QStringLiteral("Codice Nazione")), QStringLiteral("NEW")) << "upper case";
    EXPECT_EQ(colonna(QStringLiteral("NEW"), QStringLiteral("Descrizione Nazione")), QStringLiteral("Nuova terra"));
    EXPECT_EQ(colonna(QStringLiteral("NEW"), QStringLiteral("Codice ISO")), QStringLiteral("NTX"));
    // The area was never touched: a new row stores 0 for it, not NULL.
    EXPECT_EQ(colonna(QStringLiteral("NEW"), QStringLiteral("Area Nazione")), QStringLiteral("0"));
    EXPECT_EQ(colonna(QStringLiteral("NEW"), QStringLiteral("Codice UIC")), QString());
}

// Another window stamps the row between load and save: No keeps the edits on
// screen and writes nothing; Yes writes.
TEST_P(Nazioni, DomandaDiProprieta) {
    carica(QStringLiteral("IT"));
    QTest::keyClick(descrizione(), Qt::Key_End);
    QTest::keyClicks(descrizione(), QStringLiteral(" mia"));
    auto altra = openAgain();
    // Only the stamp changes and the description stays Italia, so the question must come from
    // comparing clientName and hWnd with what the load wrote, not from comparing the data.
    altra->Execute(QStringLiteral("UPDATE [Nazioni] SET [clientName] = 'ALTRO', [hWnd] = 777 WHERE [Codice Nazione] = 'IT'"));

    ui.answer(vbNo);
    strumento(QStringLiteral("mnuNuovo"));
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_TRUE(ui.lastMessage().prompt.startsWith(QStringLiteral("Il record è stato variato da un altro utente/istanza.")));
    EXPECT_EQ(stato().tag, QStringLiteral("DATI"));
    EXPECT_EQ(chiave()->text(), QStringLiteral("IT"));
    EXPECT_EQ(descrizione()->text(), QStringLiteral("Italia mia"));
    EXPECT_TRUE(w->DatiModificati);
    EXPECT_EQ(colonna(QStringLiteral("IT"), QStringLiteral("Descrizione Nazione")), QStringLiteral("Italia"));
    // The foreign stamp is still on the row after No. That is why the second save below asks again
    // and needs its own answer.
    EXPECT_EQ(colonna(QStringLiteral("IT"), QStringLiteral("hWnd")), QStringLiteral("777"));

    ui.answer(vbYes);
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(stato().tag, QString());
    EXPECT_EQ(colonna(QStringLiteral("IT"), QStringLiteral("Descrizione Nazione")), QStringLiteral("Italia mia"));
    // The accepted save also puts this window's stamp back on the row, in place of 777.
    EXPECT_EQ(colonna(QStringLiteral("IT"), QStringLiteral("hWnd")), QString::number(mrc::HandleFinestra(w.get())));
}

// A code new when loaded and stored meanwhile elsewhere is refused, not overwritten.
TEST_P(Nazioni, CodiceGiaUtilizzato) {
    carica(QStringLiteral("NEW"));
    QTest::keyClicks(descrizione(), QStringLiteral("Mia"));
    // Without an ISO code the mandatory check would stop the save before it could meet the
    // duplicate.
    w->txtCodiceISO->setText(QStringLiteral("MI"));
    auto altra = openAgain();
    altra->Execute(QStringLiteral("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Codice ISO], "
                                  "[clientName], [hWnd]) VALUES ('NEW', 'Altrui', 'AL', 'ALTRO', 5)"));
    // No answer is set because this is a refusal, not a question: the window stays in data entry
    // with its own text, and the other row keeps Altrui.
    strumento(QStringLiteral("mnuNuovo"));
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Codice già utilizzato."));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Nazioni"));
    EXPECT_EQ(stato().tag, QStringLiteral("DATI"));
    EXPECT_EQ(descrizione()->text(), QStringLiteral("Mia"));
    EXPECT_EQ(colonna(QStringLiteral("NEW"), QStringLiteral("Descrizione Nazione")), QStringLiteral("Altrui"));
}

// Closing with changes: Cancel stays, Yes with a missing field stays on that
// field, Yes with a failing write stays, No closes without writing.
TEST_P(Nazioni, ChiusuraConModifiche) {
    carica(QStringLiteral("IT"));
    QTest::keyClick(descrizione(), Qt::Key_End);
    QTest::keyClicks(descrizione(), QStringLiteral("!"));

    ui.answer(vbCancel);
    EXPECT_FALSE(w->close());
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Vuoi mantenere le modifiche?"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Nazioni - Dati modificati"));

    w->txtCodiceISO->setFocus();
    // The Yes below starts a save, which stops at the empty ISO code; the close is then refused as
    // a consequence of the failed save.
    w->txtCodiceISO->clear();
    ui.answer(vbYes);
    EXPECT_FALSE(w->close());
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Il codice ISO è un campo obbligatorio."));
    EXPECT_EQ(QApplication::focusWidget(), w->txtCodiceISO);
    // Filled again so that the next close passes the mandatory check and gets as far as the write.
    w->txtCodiceISO->setText(QStringLiteral("IT"));

    // With the table gone the write is bound to fail after the checks have passed. The message is
    // compared whole: here it ends with the general sentence, with no cause added.
    esegui(QStringLiteral("DROP TABLE [Nazioni]"));
    ui.answer(vbYes);
    EXPECT_FALSE(w->close()) << "a failed write keeps the window open";
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Errore durante la scrittura del record."));
    EXPECT_EQ(descrizione()->text(), QStringLiteral("Italia!"));
    // The wait cursor must be switched off on the failing path too, or the window that stays open
    // would look busy.
    EXPECT_FALSE(ui.hourglass);

    // The changes are still pending after the failed write, so closing asks once more. No is the
    // way out that needs no table.
    ui.answer(vbNo);
    EXPECT_TRUE(w->close());
}

// Esc with an empty key closes without a question.
TEST_P(Nazioni, EscSenzaChiaveChiudeSubito) {
    // Compared as a count because messages may already be there from the opening; only a new one
    // would be a question.
    const size_t messaggi = ui.messages.size();
    QTest::keyClick(chiave(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(ui.messages.size(), messaggi);
}

// Linked from a parent's field: caption, load of the passed code, Ritorno writes
// it back; the close box re-enables the parent and writes nothing; a failed
// write hands nothing back.
TEST_P(Nazioni, UsoCollegato) {
    // Drops the window opened by SetUp; apriCollegata opens the linked one in its place.
    w.reset();
    Padre padre;
    padre.campo->setText(QStringLiteral("zw"));
    apriCollegata(padre, QStringLiteral("ZW"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cliente->Nazioni"));
    EXPECT_FALSE(padre.isEnabled());
    EXPECT_TRUE(w->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuRitorno"))->Visible());
    EXPECT_EQ(stato().tag, QStringLiteral("DATI"));
    EXPECT_EQ(descrizione()->text(), QStringLiteral("Zimbabwe"));
    // Emptied after the load, so the ZW found later can only have been written by Ritorno.
    padre.campo->setText(QString());
    strumento(QStringLiteral("mnuRitorno"));
    EXPECT_EQ(padre.campo->text(), QStringLiteral("ZW"));
    EXPECT_TRUE(padre.isEnabled());
    EXPECT_FALSE(w->isVisible());

    // The close box: nothing written back.
    padre.campo->setText(QStringLiteral("AA"));
    apriCollegata(padre, QStringLiteral("AA"));
    // With no change pending, close asks nothing and no answer is needed.
    w->DatiModificati = false;
    EXPECT_TRUE(w->close());
    EXPECT_EQ(padre.campo->text(), QStringLiteral("AA"));
    EXPECT_TRUE(padre.isEnabled());

    // A write that fails: the parent's field keeps its text, the window stays.
    padre.campo->setText(QStringLiteral("x"));
    // NEW has no row, so Ritorno has to store the country before it can hand the code back. The
    // description and the ISO code are filled for the mandatory check, which leaves the write as
    // the only thing that can fail.
    apriCollegata(padre, QStringLiteral("NEW"));
    QTest::keyClicks(descrizione(), QStringLiteral("Nuova"));
    w->txtCodiceISO->setText(QStringLiteral("NW"));
    // Kept for the last part of the test, since the earlier parts still load rows from this table.
    esegui(QStringLiteral("DROP TABLE [Nazioni]"));
    strumento(QStringLiteral("mnuRitorno"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Errore durante la scrittura del record."));
    EXPECT_EQ(padre.campo->text(), QStringLiteral("x"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(padre.isEnabled());
    // The failed write left both the changes and the disabled parent. Closing with No discards the
    // first and must enable the second again.
    ui.answer(vbNo);
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(padre.isEnabled());
}

// The country's own fields, stored and read back.
TEST_P(Nazioni, CampiDellaNazione) {
    // A row with no area and no flag, as opposed to the ones of SetUp: NULL must load as the
    // Italiana entry and an unchecked box.
    esegui(QStringLiteral("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Codice ISO], [Area Nazione], "
                          "[Nazione Black List]) VALUES ('NUL', 'Senza area', 'NU', NULL, NULL)"));
    carica(QStringLiteral("nul"));
    EXPECT_EQ(chiave()->text(), QStringLiteral("NUL"));
    EXPECT_EQ(w->cmbArea->currentText(), QStringLiteral("Italiana"));
    EXPECT_FALSE(w->chkBlackList->isChecked());
    // Returns to key entry, where the key is enabled again and the next code can be typed.
    strumento(QStringLiteral("mnuNuovo"));

    carica(QStringLiteral("it"));
    // The position in the box is the number stored: 2 is read back as index 2, and index 1 is
    // later stored as 1.
    EXPECT_EQ(w->cmbArea->currentIndex(), 2);
    EXPECT_TRUE(w->chkBlackList->isChecked());
    // Letters and pasted text never reach the UIC code; digits are padded to three.
    w->txtCodiceUIC->setFocus();
    // The letter is dropped and leaves 86. A pasted 9 would still fit in three digits, so an
    // unchanged 86 shows that pasting itself is refused, not that the field is full. Leaving the
    // field then pads 86 to 086.
    QTest::keyClicks(w->txtCodiceUIC, QStringLiteral("8a6"));
    QApplication::clipboard()->setText(QStringLiteral("9"));
    QTest::keyClick(w->txtCodiceUIC, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->txtCodiceUIC->text(), QStringLiteral("86"));
    QTest::keyClick(w->txtCodiceUIC, Qt::Key_Tab);
    EXPECT_EQ(w->txtCodiceUIC->text(), QStringLiteral("086"));
    EXPECT_TRUE(w->DatiModificati);
    w->cmbArea->setFocus();
    QTest::keyClick(w->cmbArea, Qt::Key_Up);
    EXPECT_EQ(w->cmbArea->currentIndex(), 1);
    QTest::mouseClick(w->chkBlackList, Qt::LeftButton);
    EXPECT_FALSE(w->chkBlackList->isChecked());
    // The code and the description may hold an apostrophe; the typing limit holds.
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(colonna(QStringLiteral("IT"), QStringLiteral("Codice UIC")), QStringLiteral("086"));
    EXPECT_EQ(colonna(QStringLiteral("IT"), QStringLiteral("Area Nazione")), QStringLiteral("1"));
    EXPECT_EQ(vb::CBool(cn->Scalar(QStringLiteral("SELECT [Nazione Black List] FROM [Nazioni] WHERE [Codice Nazione] = 'IT'"))),
              false);

    // The fourth character is refused while typing, so the key loaded is D'A. It has no row yet,
    // and the save below creates it.
    carica(QStringLiteral("D'AX"));
    EXPECT_EQ(chiave()->text(), QStringLiteral("D'A")) << "three characters typed at most";
    QTest::keyClicks(descrizione(), QStringLiteral("Costa d'Avorio"));
    w->txtCodiceISO->setText(QStringLiteral("CI"));
    w->txtCodiceUIC->setFocus();
    QTest::keyClicks(w->txtCodiceUIC, QStringLiteral("000"));
    QTest::keyClick(w->txtCodiceUIC, Qt::Key_Tab);
    EXPECT_EQ(w->txtCodiceUIC->text(), QString()) << "zero is no UIC code";
    // Enter saves from the check box as well, not only from the text fields.
    QTest::keyClick(w->chkBlackList, Qt::Key_Return);
    EXPECT_EQ(colonna(QStringLiteral("D'A"), QStringLiteral("Descrizione Nazione")), QStringLiteral("Costa d'Avorio"));
    // Typed in lower case, yet it finds the row stored as D'A; the delete tool being enabled
    // confirms that it is a stored row and not a new code.
    carica(QStringLiteral("d'a"));
    EXPECT_EQ(descrizione()->text(), QStringLiteral("Costa d'Avorio"));
    EXPECT_EQ(stato().cancella, true);
}

// Empty keys never load: a blank key beeps and stays in key entry; mandatory
// fields are checked in screen order.
TEST_P(Nazioni, ChiaviVuoteECampiObbligatori) {
    for (const char* chiaveVuota : {"", "   "}) {
        // Set by code rather than typed, so the blanks reach the field whatever the typing filter
        // does, and the check made on leaving the key is the one tested.
        chiave()->setText(QString::fromUtf8(chiaveVuota));
        const int beep = ui.beeps;
        QTest::keyClick(chiave(), Qt::Key_Tab);
        EXPECT_EQ(ui.beeps, beep + 1) << chiaveVuota;
        EXPECT_EQ(QApplication::focusWidget(), chiave()) << chiaveVuota;
        EXPECT_EQ(stato().tag, QString()) << chiaveVuota;
    }
    // One load serves both cases, because a refused save leaves the window in data entry.
    carica(QStringLiteral("NEW"));
    // The member pointer lets the table name the field that must get the focus; it is applied to
    // the open window in the loop.
    struct Caso { QString descrizione, iso, messaggio; QLineEdit* frmNazioni::*campo; };
    const std::vector<Caso> casi = {
        {QString(), QStringLiteral("NW"), QStringLiteral("La descrizione nazione e' un campo obbligatorio."),
         &frmNazioni::txtDescrizioneNazione},
        {QStringLiteral("Nuova"), QStringLiteral("  "), QStringLiteral("Il codice ISO è un campo obbligatorio."),
         &frmNazioni::txtCodiceISO},
    };
    for (const Caso& c : casi) {
        descrizione()->setText(c.descrizione);
        w->txtCodiceISO->setText(c.iso);
        strumento(QStringLiteral("mnuNuovo"));
        EXPECT_EQ(ui.lastMessage().prompt, c.messaggio);
        EXPECT_EQ(QApplication::focusWidget(), w.get()->*c.campo) << c.messaggio.toStdString();
        EXPECT_EQ(righe(QStringLiteral("NEW")), 0);
    }
}

// A change followed by a move asks; Cancel stays, No moves without saving.
TEST_P(Nazioni, SpostamentoConModifiche) {
    carica(QStringLiteral("AA"));
    w->cmbArea->setFocus();
    // Area 2 becomes 1 on screen. A change in the box alone is enough to mark the record as
    // modified, and the final check still finds 2 in the row.
    QTest::keyClick(w->cmbArea, Qt::Key_Up);
    ASSERT_TRUE(w->DatiModificati);
    ui.answer(vbCancel);
    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Vuoi mantenere le modifiche?"));
    EXPECT_EQ(chiave()->text(), QStringLiteral("AA"));
    ui.answer(vbNo);
    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_EQ(chiave()->text(), QStringLiteral("IT"));
    EXPECT_FALSE(w->DatiModificati);
    EXPECT_EQ(colonna(QStringLiteral("AA"), QStringLiteral("Area Nazione")), QStringLiteral("2"));
}

// A click on the bare surface moves to the description, which loads the typed code.
TEST_P(Nazioni, SfondoPassaAllaDescrizione) {
    // Only typed, with no Tab, so nothing is loaded before the click.
    digita(chiave(), QStringLiteral("AA"));
    QWidget* superficie = w->vsSfondo->widget();
    // A point 5 pixels in from the bottom right corner of the scrolled surface, away from the
    // fields.
    QTest::mouseClick(superficie, Qt::LeftButton, {}, QPoint(superficie->width() - 5, superficie->height() - 5));
    EXPECT_EQ(QApplication::focusWidget(), descrizione());
    EXPECT_EQ(stato().tag, QStringLiteral("DATI"));
    EXPECT_EQ(descrizione()->text(), QStringLiteral("Alfa"));
}

// Two windows of the program on one country: the later load claims the row, so
// the first window's save asks before overwriting; closing it through its frame
// asks about its changes.
TEST_P(Nazioni, DueFinestreSullaStessaRiga) {
    w.reset();
    QMdiArea area;
    area.resize(1100, 700);
    area.show();
    area.activateWindow();   // no window manager on a bare X server does it
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    // Each window passes to the sub-window that addSubWindow makes around it, and so to the area,
    // which is why neither is deleted here.
    auto* a = new frmNazioni;
    QMdiSubWindow* subA = area.addSubWindow(a);
    subA->show();
    QApplication::processEvents();
    EXPECT_EQ(a->property("Tag").toString(), QString());
    EXPECT_FALSE(a->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuNuovo"))->Enabled())
        << "opens in key entry";
    EXPECT_EQ(a->stbStato->Panel(1)->Text(), QStringLiteral(" Codice nazione.(F4 = Lista)"));
    auto* b = new frmNazioni;
    QMdiSubWindow* subB = area.addSubWindow(b);
    subB->show();
    // The fixture's helpers work on w, which is empty in this test, so the load is repeated for a
    // given window. Its sub-window is made active first, as the key must hold the focus for Tab to
    // leave it. A failed ASSERT ends only this lambda, not the test.
    const auto carica = [&](QMdiSubWindow* sub, frmNazioni* f) {
        area.setActiveSubWindow(sub);
        f->txtCodiceNazione->setFocus();
        QTest::keyClicks(f->txtCodiceNazione, QStringLiteral("IT"));
        QTest::keyClick(f->txtCodiceNazione, Qt::Key_Tab);
        ASSERT_EQ(f->property("Tag").toString(), QStringLiteral("DATI"));
    };
    carica(subA, a);
    QTest::keyClick(a->txtDescrizioneNazione, Qt::Key_End);
    QTest::keyClicks(a->txtDescrizioneNazione, QStringLiteral(" A"));
    // The order matters: the first window has loaded and edited the row before this load puts the
    // second window's stamp on it.
    carica(subB, b);

    area.setActiveSubWindow(subA);
    ui.answer(vbNo);
    a->Nuovo();
    EXPECT_TRUE(ui.lastMessage().prompt.startsWith(QStringLiteral("Il record è stato variato")));
    EXPECT_EQ(a->txtDescrizioneNazione->text(), QStringLiteral("Italia A"));

    ui.answer(vbCancel);
    EXPECT_FALSE(subA->close());
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Vuoi mantenere le modifiche?"));
    ui.answer(vbNo);
    // A sub-window made by addSubWindow is deleted when it closes, so neither subA nor a is used
    // after this.
    EXPECT_TRUE(subA->close());
    EXPECT_EQ(colonna(QStringLiteral("IT"), QStringLiteral("Descrizione Nazione")), QStringLiteral("Italia"));
    // The stamp is still that of the second window, so the refused save and the discarded changes
    // wrote nothing to the row.
    EXPECT_EQ(colonna(QStringLiteral("IT"), QStringLiteral("hWnd")), QString::number(mrc::HandleFinestra(b)));
}

// Runs every test above on both the file and the server database, so SQL added to this suite has
// to be accepted by both.
RAVO_BOTH_KINDS(Nazioni);

} // namespace
