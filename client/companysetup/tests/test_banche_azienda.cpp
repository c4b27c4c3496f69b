// The company banks window: the two-part key, the used virtual stamps saved and
// deleted with the bank in one transaction, the BBAN and IBAN calculation and
// the authorisation fields.
#include "companysetup/frmBancheAzienda.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "reference_tables/tests/ReferenceTest.h"
#include "fields/tests/RispostaLista.h"
#include <QPushButton>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

// Fixture over the real window and a real database. Tests type into fields through w, fire menu
// commands with strumento(), queue message-box answers in ui, and then read the tables through cn,
// so that what is checked is what was stored and not what the window shows.
class BancheAzienda : public FinestraTest<frmBancheAzienda> {
public:
    void SetUp() override {
        FinestraTest::SetUp();
        // A skip or an ASSERT in the base SetUp returns only from that function, so the state is
        // tested here before any seed statement is run.
        if (IsSkipped() || HasFatalFailure()) return;
        // The decimals are global to the process, so the old value is kept and put back in
        // TearDown. The tests need 2: it is why a stamp of value 2 reads "2,00".
        m_decimali = mrc::Decimali_importi;
        mrc::Decimali_importi = 2;
        esegui(QStringLiteral("DELETE FROM [Banche Azienda]"));
        esegui(QStringLiteral("DELETE FROM [Bolli Utilizzati]"));
        // Two agencies share bank 05428, so neither key part is enough alone. The rows are
        // inserted out of key order: sorted, they run 03069/09999, 05428/00200, 05428/11101. Only
        // Alfa centro has an Intendenza and a Plafond, the values the authorisation test expects
        // to survive a save.
        esegui(QStringLiteral("INSERT INTO [Banche Azienda] ([Codice Banca], [Codice Agenzia], [Descrizione], [Codice ABI], "
                              "[Codice CAB], [Intendenza], [Plafond]) VALUES "
                              "('05428', '11101', 'Alfa centro', '05428', '11101', 'Bergamo', 1500), "
                              "('05428', '00200', 'Alfa sud', '05428', '00200', NULL, 0), "
                              "('03069', '09999', 'Beta', '03069', '09999', NULL, 0)"));
        esegui(QStringLiteral("INSERT INTO [Bolli Utilizzati] ([Codice Banca], [Codice Agenzia], [Valore bollo], [Qta bollo]) "
                              "VALUES ('05428', '11101', 2, 4)"));
    }
    void TearDown() override {
        FinestraTest::TearDown();
        mrc::Decimali_importi = m_decimali;
    }
    int m_decimali = 0;
    // The flag is written before apri(), because the authorisation test finds the fields already
    // disabled right after opening, with no bank loaded.
    void apriAutorizzata(bool autorizzata = true) {
        esegui(QStringLiteral("UPDATE [Tabella Azienda] SET [IAutorizBolliVirt] = ?"), {Variant(qint16(autorizzata ? 1 : 0))});
        apri();
    }
    // Enters the key as a user would, leaving each part with Tab so that the window's own handling
    // of a finished code runs. The agency keys go to the field as it stands, so the window must be
    // in key entry with no earlier agency text to add to.
    void carica(const QString& banca, const QString& agenzia) {
        digita(w->txtCodiceBanca, banca);
        QTest::keyClick(w->txtCodiceBanca, Qt::Key_Tab);
        QTest::keyClicks(w->txtCodiceAgenzia, agenzia);
        QTest::keyClick(w->txtCodiceAgenzia, Qt::Key_Tab);
    }
    // Reads the stored stamps as (value, count) pairs, straight from the table. The ordering by
    // value makes the result comparable with a literal list, whatever order the rows were written
    // in.
    std::vector<std::pair<double, double>> bolli(const QString& banca, const QString& agenzia) {
        std::vector<std::pair<double, double>> out;
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [Valore bollo], [Qta bollo] FROM [Bolli Utilizzati] WHERE [Codice Banca] = ? AND "
                               "[Codice Agenzia] = ? ORDER BY [Valore bollo]"),
                cn, db::LockType::ReadOnly, {Variant(banca), Variant(agenzia)});
        for (; !rs.Eof(); rs.MoveNext()) out.push_back({rs.Fields(0).Value().toDouble(), rs.Fields(1).Value().toDouble()});
        return out;
    }
    // Fills stamp line i, from 0 to 9. The texts are set directly, with no key events, so the
    // changed flag is raised by hand for the save that follows.
    void riga(int i, const QString& valore, const QString& numero) {
        w->txtValBollo[size_t(i)]->SetText(valore);
        w->txtQtaBollo[size_t(i)]->setText(numero);
        w->DatiModificati = true;
    }
    // Joins each of the ten lines as value, "x", count: a filled line gives "1,81x10" and an empty
    // one just "x".
    QStringList righe() {
        QStringList out;
        for (int i = 0; i < 10; ++i) out << w->txtValBollo[size_t(i)]->Text() + QLatin1Char('x') + w->txtQtaBollo[size_t(i)]->text();
        return out;
    }
};

// Codes are padded to five digits; a code of value 0 empties it; an empty agency
// sends the focus there; a new key proposes its ABI and CAB.
TEST_P(BancheAzienda, ChiaveANuovaBanca) {
    apriAutorizzata();
    digita(w->txtCodiceBanca, QStringLiteral("0"));
    QTest::keyClick(w->txtCodiceBanca, Qt::Key_Tab);
    EXPECT_EQ(w->txtCodiceBanca->text(), QString());
    digita(w->txtCodiceBanca, QStringLiteral("100"));
    QTest::keyClick(w->txtCodiceBanca, Qt::Key_Tab);
    EXPECT_EQ(w->txtCodiceBanca->text(), QStringLiteral("00100"));
    // ui.beeps is a running total, so the check is for an increase over this reading and not for a
    // fixed number.
    const int beep = ui.beeps;
    w->txtDescrizioneBanca->setFocus();
    // Lets pending events run, so that a focus change still queued has taken effect before
    // hasFocus() is read.
    QApplication::processEvents();
    EXPECT_GT(ui.beeps, beep);
    EXPECT_TRUE(w->txtCodiceAgenzia->hasFocus());
    QTest::keyClicks(w->txtCodiceAgenzia, QStringLiteral("200"));
    QTest::keyClick(w->txtCodiceAgenzia, Qt::Key_Tab);
    EXPECT_EQ(w->txtCodiceAgenzia->text(), QStringLiteral("00200"));
    // Both key parts are now in and the window has moved to data entry. The bank is not stored
    // yet, so there is nothing to delete, while mnuNuovo is enabled.
    EXPECT_EQ(w->property("Tag").toString(), QStringLiteral("DATI"));
    EXPECT_EQ(w->txtAbi->text(), QStringLiteral("00100"));
    EXPECT_EQ(w->txtCab->text(), QStringLiteral("00200"));
    EXPECT_FALSE(abilitato(QStringLiteral("mnuCancella")));
    EXPECT_TRUE(abilitato(QStringLiteral("mnuNuovo")));
    QTest::keyClicks(w->txtDescrizioneBanca, QStringLiteral("Nuova"));
    // mnuNuovo doubles as the save: it writes the pending bank and then returns the window to key
    // entry. The other tests rely on this as well.
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Descrizione] FROM [Banche Azienda] WHERE [Codice Banca] = '00100' "
                                        "AND [Codice Agenzia] = '00200'")).toString(),
              QStringLiteral("Nuova"));
    EXPECT_TRUE(w->txtCodiceBanca->isEnabled()) << "back to key entry";
}

// The stamp lines: ordered by value after a reload, one value's lines added up,
// a value alone comes back with 0, a number without its value is refused, and
// empty lines leave one row of value 0 that is never shown.
TEST_P(BancheAzienda, BolliUtilizzati) {
    apriAutorizzata();
    carica(QStringLiteral("05428"), QStringLiteral("11101"));
    EXPECT_EQ(w->txtDescrizioneBanca->text(), QStringLiteral("Alfa centro"));
    EXPECT_EQ(w->txtQtaBollo[0]->text(), QStringLiteral("4"));
    EXPECT_EQ(w->txtValBollo[0]->Text(), QStringLiteral("2,00"));
    riga(0, QStringLiteral("2"), QStringLiteral("5"));
    riga(3, QStringLiteral("1,81"), QStringLiteral("10"));
    riga(6, QStringLiteral("2"), QStringLiteral("2"));
    riga(7, QStringLiteral("0,5"), QString());
    riga(8, QString(), QStringLiteral("9"));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Campo obbligatorio.\nValore"));
    // The refusal comes before any write: the table still holds the seeded row, not the valid
    // lines entered above the wrong one.
    EXPECT_EQ(bolli(QStringLiteral("05428"), QStringLiteral("11101")), (std::vector<std::pair<double, double>>{{2, 4}}));
    riga(8, QString(), QString());
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(bolli(QStringLiteral("05428"), QStringLiteral("11101")),
              (std::vector<std::pair<double, double>>{{0, 0}, {0.5, 0}, {1.81, 10}, {2, 7}}));

    carica(QStringLiteral("05428"), QStringLiteral("11101"));
    EXPECT_EQ(righe().mid(0, 4), (QStringList{"0,50x0", "1,81x10", "2,00x7", "x"}));
    EXPECT_EQ(righe().last(), QStringLiteral("x"));
}

// A stamp row the database refuses leaves the bank and its stamps as they were;
// a delete that fails on the stamps keeps the bank too.
TEST_P(BancheAzienda, SalvataggioECancellazioneAtomici) {
    apriAutorizzata();
    carica(QStringLiteral("05428"), QStringLiteral("11101"));
    digita(w->txtDescrizioneBanca, QStringLiteral("Cambiata"));
    riga(1, QStringLiteral("9"), QStringLiteral("1"));
    // From here the database refuses stamp rows for agency 11101. The new description belongs to
    // the same save, so it must be rolled back along with the stamps.
    RifiutaInserimento(cn, isPostgres(), QStringLiteral("Bolli Utilizzati"), QStringLiteral("Codice Agenzia"),
                       QStringLiteral("11101"));
    strumento(QStringLiteral("mnuNuovo"));
    // An ASSERT, because the next check reads the last message and needs one to exist.
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Errore durante la scrittura del record."));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Descrizione] FROM [Banche Azienda] WHERE [Codice Agenzia] = '11101'"))
                  .toString(),
              QStringLiteral("Alfa centro"));
    EXPECT_EQ(bolli(QStringLiteral("05428"), QStringLiteral("11101")), (std::vector<std::pair<double, double>>{{2, 4}}));
    EXPECT_EQ(w->txtDescrizioneBanca->text(), QStringLiteral("Cambiata")) << "the window keeps the bank";

    // PostgreSQL needs a separate trigger function and the quoted lower-case table name, while
    // SQLite takes the body inline. The trigger fires per deleted row, so the test depends on the
    // seeded stamp still being there after the failed save: with no stamp row nothing would be
    // refused.
    if (isPostgres()) {
        esegui(QStringLiteral("CREATE FUNCTION nocanc() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'no'; END $$ "
                              "LANGUAGE plpgsql"));
        esegui(QStringLiteral("CREATE TRIGGER nocanc BEFORE DELETE ON \"bolli utilizzati\" FOR EACH ROW EXECUTE FUNCTION "
                              "nocanc()"));
    } else {
        esegui(QStringLiteral("CREATE TRIGGER nocanc BEFORE DELETE ON [Bolli Utilizzati] BEGIN SELECT RAISE(ABORT, 'no'); END"));
    }
    // Answers are queued before the command, since the question is asked while strumento() is
    // still running.
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuCancella"));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Banche Azienda] WHERE [Codice Agenzia] = '11101'")).toLong(), 1);
    // PostgreSQL names the table when dropping a trigger, SQLite does not. The same delete is then
    // repeated and succeeds, which shows that the trigger alone had kept the bank.
    esegui(isPostgres() ? QStringLiteral("DROP TRIGGER nocanc ON \"bolli utilizzati\"")
                        : QStringLiteral("DROP TRIGGER nocanc"));
    attiva();
    carica(QStringLiteral("05428"), QStringLiteral("11101"));
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuCancella"));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Banche Azienda] WHERE [Codice Agenzia] = '11101'")).toLong(), 0);
    EXPECT_TRUE(bolli(QStringLiteral("05428"), QStringLiteral("11101")).empty());
}

// BBAN and IBAN from the company's nation; an account with signs counts its
// letters and digits only; too long an account and a missing nation are refused.
TEST_P(BancheAzienda, CalcoloBbanIban) {
    apriAutorizzata();
    carica(QStringLiteral("05428"), QStringLiteral("11101"));
    digita(w->txtContoOrdinante, QStringLiteral("123456"));
    w->CalcolaBBAN();
    // The BBAN is the check letter X, ABI 05428, CAB 11101 and the account filled with zeros to
    // twelve places: 1 + 5 + 5 + 12 = 23 characters. The IBAN field holds only the nation and the
    // two check digits, not the whole code.
    EXPECT_EQ(w->txtBban->text(), QStringLiteral("X0542811101000000123456"));
    EXPECT_EQ(w->txtIban->text(), QStringLiteral("IT60"));

    w->txtContoOrdinante->setText(QStringLiteral("1234-56"));
    ui.answer(vbYes);
    w->CalcolaBBAN();
    // Without its dash 1234-56 is 123456, so the last twelve places are the same as before.
    EXPECT_EQ(w->txtBban->text().right(12), QStringLiteral("000000123456"));

    // Two letters and thirteen digits make 15 characters, over the twelve available. The BBAN
    // already in the window must stay.
    w->txtContoOrdinante->setText(QStringLiteral("ab1234567890123"));
    w->CalcolaBBAN();
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Numero di conto corrente troppo lungo."));
    EXPECT_EQ(w->txtBban->text().right(12), QStringLiteral("000000123456")) << "nothing written";

    // The nation is removed while the window is open, so the message proves that it is read at
    // each calculation and not kept from the opening. The account is still the one that is too
    // long, yet the last message is about the nation.
    esegui(QStringLiteral("UPDATE [Tabella Azienda] SET [Codice Nazione] = NULL"));
    w->CalcolaBBAN();
    EXPECT_TRUE(ui.lastMessage().prompt.startsWith(QStringLiteral("Non è stata specificata alcuna nazione azienda")));
}

// Navigation follows bank then agency; without the authorisation the four
// authorisation fields stay read-only in both modes, their values kept.
TEST_P(BancheAzienda, NavigazioneEAutorizzazione) {
    apriAutorizzata(false);
    EXPECT_FALSE(w->txtIntendenza->isEnabled());
    // From an empty key, the previous command lands on the lowest key. The next ones then give
    // agency 00200 before 11101, although they were inserted the other way round.
    strumento(QStringLiteral("mnuPrecedente"));
    EXPECT_EQ(w->txtCodiceBanca->text() + w->txtCodiceAgenzia->text(), QStringLiteral("0306909999"));
    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_EQ(w->txtCodiceBanca->text() + w->txtCodiceAgenzia->text(), QStringLiteral("0542800200"));
    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_EQ(w->txtCodiceBanca->text() + w->txtCodiceAgenzia->text(), QStringLiteral("0542811101"));
    EXPECT_EQ(w->txtIntendenza->text(), QStringLiteral("Bergamo"));
    EXPECT_FALSE(w->txtIntendenza->isEnabled());
    EXPECT_FALSE(w->txtPlafond->isEnabled());
    EXPECT_FALSE(w->txtDataAutor->isEnabled());
    EXPECT_TRUE(w->txtLocalita->isEnabled());
    const int beep = ui.beeps;
    // 0542811101 is the last key, so one more step only beeps.
    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_GT(ui.beeps, beep);
    // An unrelated field is changed to force a real save. The disabled fields must be written back
    // with the values they loaded, not emptied.
    digita(w->txtLocalita, QStringLiteral("Bergamo"));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Intendenza] FROM [Banche Azienda] WHERE [Codice Agenzia] = '11101'"))
                  .toString(),
              QStringLiteral("Bergamo"));
    EXPECT_EQ(vb::CCur(cn->Scalar(QStringLiteral("SELECT [Plafond] FROM [Banche Azienda] WHERE [Codice Agenzia] = '11101'"))),
              Currency(1500));
}

// Another window took the bank after the load: asked once before any write, and
// No writes neither the bank nor its stamps; Yes writes both.
TEST_P(BancheAzienda, DomandaPrimaDelSalvataggio) {
    apriAutorizzata();
    carica(QStringLiteral("05428"), QStringLiteral("11101"));
    // Imitates another workstation by changing the stored client name behind the window's back,
    // after the load.
    esegui(QStringLiteral("UPDATE [Banche Azienda] SET [clientName] = 'ALTRO'"));
    digita(w->txtDescrizioneBanca, QStringLiteral("Cambiata"));
    riga(0, QStringLiteral("2"), QStringLiteral("9"));
    const size_t prima = ui.messages.size();
    ui.answer(vbNo);
    strumento(QStringLiteral("mnuNuovo"));
    // Exactly one question, although the save covers both the bank and its stamps.
    ASSERT_EQ(ui.messages.size(), prima + 1);
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Ravo Plus"));
    EXPECT_EQ(bolli(QStringLiteral("05428"), QStringLiteral("11101")), (std::vector<std::pair<double, double>>{{2, 4}}));
    EXPECT_EQ(w->txtDescrizioneBanca->text(), QStringLiteral("Cambiata"));
    // Answering No left the other client's name in the row, so the second save asks again: two
    // questions in all.
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(ui.messages.size(), prima + 2);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Descrizione] FROM [Banche Azienda] WHERE [Codice Agenzia] = '11101'"))
                  .toString(),
              QStringLiteral("Cambiata"));
    EXPECT_EQ(bolli(QStringLiteral("05428"), QStringLiteral("11101")),
              (std::vector<std::pair<double, double>>{{0, 0}, {2, 9}}));
}

// Closing a changed bank asks to save it, titled with the caption alone; a
// cleared window closes without a question.
TEST_P(BancheAzienda, Chiusura) {
    apriAutorizzata();
    carica(QStringLiteral("03069"), QStringLiteral("09999"));
    digita(w->txtNote, QStringLiteral("nota"));
    // Cancel must keep the window open with its data, so that the second close() finds the change
    // still pending and can save it.
    ui.answer(vbCancel);
    w->close();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("I dati sono stati modificati.\rVuoi salvare?"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Banche azienda"));
    ui.answer(vbYes);
    w->close();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Note] FROM [Banche Azienda] WHERE [Codice Banca] = '03069'")).toString(),
              QStringLiteral("nota"));
}

// F4 on the bank code fills both key parts from the list's "bank/agency" and
// loads the bank; a sub-account too short is refused, a stored one described.
TEST_P(BancheAzienda, ListaBancheESottoconti) {
    esegui(QStringLiteral("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) VALUES "
                          "('99', '01', '001', 'Banca di prova')"));
    apriAutorizzata();
    w->txtCodiceBanca->setFocus();
    Lista l;
    // The reply is arranged before F4 is pressed, because the list opens while the key is being
    // handled. Reply 2 leads to 05428/00200.
    rispondiLista(&l, 2);
    QTest::keyClick(w->txtCodiceBanca, Qt::Key_F4);
    attiva();
    EXPECT_EQ(l.titolo, QStringLiteral("Ricerca banche azienda"));
    EXPECT_EQ(w->txtCodiceBanca->text(), QStringLiteral("05428"));
    EXPECT_EQ(w->txtCodiceAgenzia->text(), QStringLiteral("00200"));
    EXPECT_EQ(w->txtDescrizioneBanca->text(), QStringLiteral("Alfa sud"));
    // Once a bank is loaded its key is locked, so an edit cannot turn into a save under another
    // code.
    EXPECT_FALSE(w->txtCodiceBanca->isEnabled());

    digita(w->txtSottoconto[0], QStringLiteral("12"));
    QTest::keyClick(w->txtSottoconto[0], Qt::Key_Tab);
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Codice inesistente."));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Inserire un sottoconto"));
    EXPECT_TRUE(w->txtSottoconto[0]->hasFocus());
    // The full code is group, account and sub-account run together: 99 + 01 + 001 gives 9901001.
    // The bank's column stores it in that joined form.
    digita(w->txtSottoconto[0], QStringLiteral("9901001"));
    QTest::keyClick(w->txtSottoconto[0], Qt::Key_Tab);
    EXPECT_EQ(w->txtDesSottoconto[0]->text(), QStringLiteral("Banca di prova"));
    EXPECT_FALSE(w->txtDesSottoconto[0]->isEnabled());
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Sottoconto Banca cc] FROM [Banche Azienda] WHERE [Codice Agenzia] = '00200'"))
                  .toString(),
              QStringLiteral("9901001"));
}

// TEST_P bodies run only once they are instantiated. This does it for both kinds of database, and
// isPostgres() tells a test which one it is on.
RAVO_BOTH_KINDS(BancheAzienda);

} // namespace
