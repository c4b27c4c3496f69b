// The agent window: the code and its proposal, the company defaults of a new
// agent, the tax-code checks by nation area, the natural-person switch, zones,
// both blocks saved in one transaction after one ownership question, and the
// linked use from an agent field.
#include "agents/frmAgenti.h"
#include "common/modComuniRavo.h"
#include "core/SegretiAzienda.h"
#include <QTemporaryDir>
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;
namespace mcr = ravo::client::modComuniRavo;

namespace {

// Fixture for the agent window: before each test the tables hold one stored agent, 000007, with
// the nations, zones and VAT codes it refers to, and the window is already open in w. Tests drive
// it through keys, clicks and strumento(), queue the answers to its questions in ui, and read the
// outcome from the table through cn.
class Agenti : public FinestraTest<frmAgenti> {
public:
    void SetUp() override {
        FinestraTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it has to be
        // tested here; otherwise the statements below would run on a fixture that was not set up.
        if (IsSkipped() || HasFatalFailure()) return;
        // Emptied first because tests count the rows and expect proposals computed from the
        // highest code: with 000007 alone, the next one is 000008.
        for (const char* t : {"Anagrafica Agenti", "Nazioni", "Zone Sottozone", "Codici Iva"})
            esegui(QStringLiteral("DELETE FROM [%1]").arg(QString::fromUtf8(t)));
        // One nation for each area value 0, 1 and 2. The code ZZ, used further down, must stay
        // without a row here.
        esegui(QStringLiteral("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Area Nazione]) VALUES "
                              "('IT', 'Italia', 0), ('FR', 'Francia', 1), ('US', 'Stati Uniti', 2)"));
        // The row with the blank sub-zone carries the description of the zone itself: 01 alone
        // reads Nord, while 01 with A01 reads Lombardia.
        esegui(QStringLiteral("INSERT INTO [Zone Sottozone] ([Codice Zona], [Codice Sottozona], [Descrizione]) VALUES "
                              "('01', '   ', 'Nord'), ('01', 'A01', 'Lombardia')"));
        esegui(QStringLiteral("INSERT INTO [Codici Iva] ([Codice IVA], [Descrizione Iva], [Aliquota]) VALUES "
                              "('022', 'Iva 22%', 22), ('ESE', 'Esente art. 10', 0)"));
        esegui(QStringLiteral("UPDATE [Tabella Azienda] SET [Codice Iva Standard] = '022', [Perc Ritenuta] = 23, "
                              "[Perc Imponibile Ritenuta] = 50, [Perc Enasarco] = 8.5"));
        // Sesso 'X' and calculation mode 'Z' match no option on purpose. The bracket and the
        // budget have decimals, so a value cut to an integer on loading would show up.
        esegui(QStringLiteral("INSERT INTO [Anagrafica Agenti] ([Codice Agente], [Ragione Sociale], [Codice Nazione], "
                              "[Persona Fisica], [Cognome], [Sesso], [Calcolo provvigione], [Scaglione 3], "
                              "[Budget 1], [Codice zona], [Codice sottozona]) VALUES ('000007', 'Rossi Mario', 'IT', "
                              "1, 'Rossi', 'X', 'Z', 12.5, 1500.25, '01', 'A01')"));
        // This setting lives outside the fixture, so it is set for each test and before apri();
        // the window then cannot open with a value left by another test.
        mrc::Decimali_importi = 2;
        apri();
    }
    // Read from w at each call, since some tests destroy the window and open another; a pointer
    // kept from SetUp would dangle.
    QLineEdit* chiave() { return w->txtCodiceAnagrafico; }
    // Typing alone loads nothing: the Tab that leaves the field completes the code and reads the
    // record, so "7" is enough to reach 000007.
    void carica(const QString& codice) {
        digita(chiave(), codice);
        QTest::keyClick(chiave(), Qt::Key_Tab);
    }
    // The column name goes into the text because a placeholder can stand only for a value; the
    // code is bound. A missing row has to come out as an empty string, which
    // VerificheFiscaliPerArea reads as "not saved".
    QString colonna(const QString& codice, const QString& nome) {
        return vb::AsText(cn->Scalar(
            QStringLiteral("SELECT [%1] FROM [Anagrafica Agenti] WHERE [Codice Agente] = ?").arg(nome), {Variant(codice)}));
    }
    long righe() { return cn->Scalar(QStringLiteral("SELECT count(*) FROM [Anagrafica Agenti]")).toLong(); }
    // A new agent with its mandatory fields, saved with Nuovo.
    void nuovo(const QString& codice, const QString& nome) {
        carica(codice);
        QTest::keyClicks(w->txtRagioneSociale, nome);
        w->txtCodiceNazione->setText(QStringLiteral("FR"));
        strumento(QStringLiteral("mnuNuovo"));
    }
};

// A stored agent loads both blocks; a stored Sesso or calculation mode outside
// the options leaves M and gives "per cliente", saved back as "C".
TEST_P(Agenti, CaricaEdEsiti) {
    carica(QStringLiteral("7"));
    EXPECT_EQ(chiave()->text(), QStringLiteral("000007"));
    // After the tag, the third flag is what tells a stored record from a new code: true here,
    // false for the codes typed or generated in CodiciEProposte.
    EXPECT_EQ(stato(), (Stato{QStringLiteral("DATI"), false, true, true, true, true}));
    EXPECT_FALSE(w->cmdGenera->isEnabled());
    EXPECT_EQ(w->txtRagioneSociale->text(), QStringLiteral("Rossi Mario"));
    EXPECT_EQ(w->txtDescrizioneNazione->text(), QStringLiteral("Italia"));
    EXPECT_EQ(w->txtCognome->text(), QStringLiteral("Rossi"));
    EXPECT_TRUE(w->txtCognome->isEnabled());
    EXPECT_TRUE(w->optM->isChecked());
    EXPECT_TRUE(w->optPerCliente->isChecked());
    // Compared as a number, so the check does not depend on how the field formats its decimals.
    EXPECT_EQ(mcr::ConvertiInDouble(Variant(w->txtScaglione[3]->text())), 12.5);
    EXPECT_EQ(mcr::ConvertiInDouble(Variant(w->txtBudget1->Text())), 1500.25);
    EXPECT_EQ(w->txtCodiceSottozona->text(), QStringLiteral("A01"));
    // Filling the fields from the record must not count as an edit, or an untouched agent would
    // ask to be saved.
    EXPECT_FALSE(w->DatiModificati);

    // Enter in the notes is the notes' own.
    w->txtNote->setFocus();
    QTest::keyClicks(w->txtNote, QStringLiteral("riga 1"));
    QTest::keyClick(w->txtNote, Qt::Key_Return);
    QTest::keyClicks(w->txtNote, QStringLiteral("riga 2"));
    EXPECT_EQ(stato().tag, QStringLiteral("DATI"));
    EXPECT_TRUE(w->DatiModificati);
    w->txtRagioneSociale->setFocus();
    // End puts the caret after the loaded name, so the typed text is appended to it.
    QTest::keyClick(w->txtRagioneSociale, Qt::Key_End);
    QTest::keyClicks(w->txtRagioneSociale, QStringLiteral(" Srl"));
    // mnuNuovo first saves the pending record and then empties the window, which is why the tag
    // ends up empty.
    strumento(QStringLiteral("mnuNuovo"));
    // A save writes the option fields as the window shows them, even when nobody touched them: the
    // stored 'Z' turns into "C" and the 'X' into "M".
    EXPECT_EQ(colonna(QStringLiteral("000007"), QStringLiteral("Calcolo provvigione")), QStringLiteral("C"));
    EXPECT_EQ(colonna(QStringLiteral("000007"), QStringLiteral("Sesso")), QStringLiteral("M"));
    EXPECT_EQ(colonna(QStringLiteral("000007"), QStringLiteral("Ragione Sociale")), QStringLiteral("Rossi Mario Srl"));
    EXPECT_EQ(colonna(QStringLiteral("000007"), QStringLiteral("Cognome")), QStringLiteral("Rossi"));
    EXPECT_EQ(colonna(QStringLiteral("000007"), QStringLiteral("Note")), QStringLiteral("riga 1\nriga 2"));
    EXPECT_EQ(stato().tag, QString());
}

// The code and its proposal: digits only, padding, the empty code; cmdGenera on
// an empty table and after 000099; a new agent with the company's defaults.
TEST_P(Agenti, CodiciEProposte) {
    struct Caso { const char* tastato; const char* codice; };
    // "42" is padded to six digits, "4a2" loses its letter and gives the same 000042, and "0"
    // counts as no code at all, so the focus stays on the field.
    for (const Caso& c : {Caso{"42", "000042"}, Caso{"4a2", "000042"}, Caso{"0", ""}}) {
        digita(chiave(), QString::fromUtf8(c.tastato));
        QTest::keyClick(chiave(), Qt::Key_Tab);
        EXPECT_EQ(chiave()->text(), QString::fromUtf8(c.codice)) << c.tastato;
        if (*c.codice) {
            EXPECT_EQ(stato(), (Stato{QStringLiteral("DATI"), false, true, false, true, true})) << c.tastato;
            // Answers are queued before the command, because the question is put while strumento()
            // is running. After the Yes the window goes back to empty, since a code never saved
            // has no record to reload.
            ui.answer(vbNo);
            strumento(QStringLiteral("mnuRipristina"));
            ui.answer(vbYes);
            strumento(QStringLiteral("mnuRipristina"));
            EXPECT_EQ(stato().tag, QString());
        } else {
            EXPECT_EQ(QApplication::focusWidget(), chiave());
        }
    }
    // The codes typed and abandoned above wrote nothing, so the last code is still that of the
    // seeded agent.
    EXPECT_EQ(w->txtUltimoCodice->text(), QStringLiteral("000007"));

    esegui(QStringLiteral("DELETE FROM [Anagrafica Agenti]"));
    // With no rows the last code reads 000000 and the proposal is 000001; after 000099 it is
    // 000100, so the code is increased as a number and padded back to six digits.
    for (const char* ultimo : {"", "000099"}) {
        if (*ultimo)
            esegui(QStringLiteral("INSERT INTO [Anagrafica Agenti] ([Codice Agente], [Ragione Sociale]) VALUES (?, 'x')"),
                   {Variant(QString::fromUtf8(ultimo))});
        // The window is reopened so that it takes the last code from the table as just changed.
        w.reset();
        apri();
        EXPECT_EQ(w->txtUltimoCodice->text(), *ultimo ? QString::fromUtf8(ultimo) : QStringLiteral("000000"));
        EXPECT_TRUE(w->cmdGenera->isEnabled());
        QTest::mouseClick(w->cmdGenera, Qt::LeftButton);
        EXPECT_EQ(chiave()->text(), *ultimo ? QStringLiteral("000100") : QStringLiteral("000001"));
        EXPECT_EQ(stato(), (Stato{QStringLiteral("DATI"), false, true, false, true, true}));
    }
    // The company's defaults of a new agent.
    EXPECT_EQ(w->txtPercRitenuta->text(), QStringLiteral("23,00"));
    EXPECT_EQ(w->txtPercImpRitenuta->text(), QStringLiteral("50,00"));
    EXPECT_EQ(w->txtEnasarco->text(), QStringLiteral("8,50"));
    EXPECT_EQ(w->txtCodiceIVA->text(), QStringLiteral("022"));
    // The company row holds only the code 022; the description and the rate 22 come from its row
    // in [Codici Iva].
    EXPECT_EQ(w->txtDescrizioneIVA->text(), QStringLiteral("Iva 22%"));
    EXPECT_EQ(w->txtAliquota->text(), QStringLiteral("22"));
    // Proposed defaults are not edits: a generated code left untouched is still unmodified.
    EXPECT_FALSE(w->DatiModificati);

    QTest::keyClicks(w->txtRagioneSociale, QStringLiteral("Nuovo agente"));
    w->txtCodiceNazione->setText(QStringLiteral("IT"));
    w->txtScaglione[0]->setText(QStringLiteral("5,00"));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(colonna(QStringLiteral("000100"), QStringLiteral("Ragione Sociale")), QStringLiteral("Nuovo agente"));
    // A default is stored although it was never typed: "23,00" in the field becomes 23 in the
    // column, as "5,00" becomes 5.
    EXPECT_EQ(colonna(QStringLiteral("000100"), QStringLiteral("Perc Ritenuta")), QStringLiteral("23"));
    EXPECT_EQ(colonna(QStringLiteral("000100"), QStringLiteral("Scaglione 0")), QStringLiteral("5"));
    EXPECT_EQ(w->txtUltimoCodice->text(), QStringLiteral("000100"));
    EXPECT_EQ(stato().tag, QString());
}

// The tax codes are checked only for Italian nations (area 0, or no row).
TEST_P(Agenti, VerificheFiscaliPerArea) {
    // One case: the fields to fill, the answers to queue, the first line of each expected
    // question, and whether a row must exist afterwards. Each question needs its own answer, so
    // both lists have the same length.
    struct Caso {
        const char* nazione;
        const char* pi;
        const char* cf;
        std::vector<MsgBoxResult> risposte;
        std::vector<const char*> domande;
        bool salvato;
    };
    // Yes means "let me correct" and saves nothing; No saves the wrong value as it is. In the ZZ
    // case the VAT number is right: its first ten digits give 25 + 22 = 47, so the check digit is
    // 3. The eleven-digit tax code ends in 1 instead, so the single question is about that field,
    // with the wording for a code in VAT form.
    const Caso casi[] = {
        {"FR", "123", "ABC", {}, {}, true},
        {"US", "123", "", {}, {}, true},
        {"IT", "123", "", {vbYes}, {"Partita IVA errata."}, false},
        {"IT", "123", "", {vbNo}, {"Partita IVA errata."}, true},
        {"ZZ", "12345678903", "12345678901", {vbYes}, {"Codice Fiscale/Partita IVA errato."}, false},
        {"IT", "", "RSSMRA80A01H501A", {vbNo}, {"Codice fiscale errato."}, true},
    };
    int n = 0;
    for (const Caso& c : casi) {
        // Each case gets its own unused code, 000050, 000051 and so on, so a row found under it
        // can only come from that case.
        const QString codice = QStringLiteral("%1").arg(50 + n++, 6, 10, QLatin1Char('0'));
        carica(codice);
        QTest::keyClicks(w->txtRagioneSociale, QStringLiteral("Agente"));
        w->txtCodiceNazione->setText(QString::fromUtf8(c.nazione));
        w->txtPI->setText(QString::fromUtf8(c.pi));
        w->txtCF->setText(QString::fromUtf8(c.cf));
        for (MsgBoxResult r : c.risposte) ui.answer(r);
        // ui.messages keeps growing through the test; only what is added from here on belongs to
        // this case.
        const size_t prima = ui.messages.size();
        w->txtRagioneSociale->setFocus();
        strumento(QStringLiteral("mnuNuovo"));
        std::vector<std::string> domande;
        // The prompt continues after a carriage return, so only its first line is compared. The
        // std::string copies let a failed comparison print readable text.
        for (size_t i = prima; i < ui.messages.size(); ++i)
            domande.push_back(ui.messages[i].prompt.section(QChar(13), 0, 0).toStdString());
        std::vector<std::string> attese(c.domande.begin(), c.domande.end());
        EXPECT_EQ(domande, attese) << c.nazione << " " << c.pi << " " << c.cf;
        EXPECT_EQ(!colonna(codice, QStringLiteral("Ragione Sociale")).isEmpty(), c.salvato) << c.nazione;
        // A refused save leaves the record open with its edits. It is dropped here, or the next
        // case could not start from an empty window.
        if (!c.salvato) {
            ui.answer(vbYes);
            strumento(QStringLiteral("mnuRipristina"));
        }
    }
}

// The natural-person switch keeps the values; an empty zone empties the sub-zone;
// F4 on the zone writes both parts of the list's key "01 A01"; percentages of
// ±100 and an impossible date are refused.
TEST_P(Agenti, CampiDellaFinestra) {
    carica(QStringLiteral("7"));
    // The stored agent is a natural person, so this click unticks the box: the personal fields are
    // disabled but not emptied, and the second click below gives them back with their values.
    w->chkPersonaFisica->click();
    EXPECT_TRUE(w->DatiModificati);
    for (QWidget* c : std::initializer_list<QWidget*>{w->txtCognome, w->txtNome, w->txtDataNascita,
                                                      w->txtCodiceNazioneNascita, w->lblNazioneNascita, w->optM})
        EXPECT_FALSE(c->isEnabled()) << c->objectName().toStdString();
    EXPECT_EQ(w->txtCognome->text(), QStringLiteral("Rossi"));
    Lista nessuna;
    QTest::mouseClick(w->lblNazioneNascita, Qt::LeftButton);
    EXPECT_TRUE(nessuna.titolo.isEmpty());
    w->chkPersonaFisica->click();
    EXPECT_TRUE(w->txtCognome->isEnabled());
    EXPECT_EQ(w->txtCognome->text(), QStringLiteral("Rossi"));

    digita(w->txtCodiceZona, QString());
    QTest::keyClick(w->txtCodiceZona, Qt::Key_Tab);
    EXPECT_EQ(w->txtCodiceSottozona->text(), QString());
    EXPECT_EQ(w->txtDescrizioneSottozona->text(), QString());
    EXPECT_EQ(w->txtDescrizioneZona->text(), QString());

    Lista l;
    // The answer is prepared before F4, because the list opens and closes within the key press.
    // Rows count from 1, and the second is the sub-zone A01 of zone 01.
    rispondiLista(&l, 2);
    w->txtCodiceZona->setFocus();
    QTest::keyClick(w->txtCodiceZona, Qt::Key_F4);
    EXPECT_EQ(l.titolo, QStringLiteral("Ricerca zone/sottozone"));
    EXPECT_EQ(w->txtCodiceZona->text(), QStringLiteral("01"));
    EXPECT_EQ(w->txtCodiceSottozona->text(), QStringLiteral("A01"));
    EXPECT_EQ(w->txtDescrizioneZona->text(), QStringLiteral("Nord"));
    EXPECT_EQ(w->txtDescrizioneSottozona->text(), QStringLiteral("Lombardia"));

    // QApplication::focusWidget() gives a field of this window only while the window is active, so
    // it is activated again after the list.
    attiva();
    // Both limits are excluded: 100 and -100 themselves are refused, and the focus goes back to
    // the field.
    for (const char* valore : {"100", "-100"}) {
        w->txtPercRitenuta->setFocus();
        w->txtPercRitenuta->setText(QString::fromUtf8(valore));
        QTest::keyClick(w->txtPercRitenuta, Qt::Key_Tab);
        EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Valore errato.")) << valore;
        EXPECT_EQ(QApplication::focusWidget(), w->txtPercRitenuta)
            << valore << " " << w->txtPercRitenuta->text().toStdString();
    }
    w->txtPercRitenuta->setText(QStringLiteral("12,5"));
    QTest::keyClick(w->txtPercRitenuta, Qt::Key_Tab);
    EXPECT_EQ(w->txtPercRitenuta->text(), QStringLiteral("12,50"));

    w->txtDataNascita->txtData()->setFocus();
    // The digits fill the mask as 31/02/2020, a day that does not exist.
    QTest::keyClicks(w->txtDataNascita->txtData(), QStringLiteral("31022020"));
    QTest::keyClick(w->txtDataNascita->txtData(), Qt::Key_Tab);
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Data errata."));

    // Letters in the VAT code open the list searching the descriptions.
    Lista iva;
    rispondiLista(&iva, Esc);
    attiva();
    // The refused date is replaced by the empty mask, so that it plays no part in the checks that
    // follow.
    w->txtDataNascita->SetText(QStringLiteral("__/__/____"));
    // ESE is a stored code, yet letters are not looked up as a code. With the list closed by Esc,
    // the typed text does not stay and the rate reads 0.
    digita(w->txtCodiceIVA, QStringLiteral("ESE"));
    QTest::keyClick(w->txtCodiceIVA, Qt::Key_Tab);
    EXPECT_EQ(iva.titolo, QStringLiteral("Ricerca codici IVA"));
    EXPECT_EQ(w->txtCodiceIVA->text(), QString());
    EXPECT_EQ(w->txtAliquota->text(), QStringLiteral("0"));
}

// Two windows on one agent: the first save asks, No writes nothing. Two windows
// on one generated code: the second save is refused and its data stays.
TEST_P(Agenti, DueFinestre) {
    carica(QStringLiteral("7"));
    QTest::keyClick(w->txtRagioneSociale, Qt::Key_End);
    QTest::keyClicks(w->txtRagioneSociale, QStringLiteral(" mia"));
    // A second connection plays the other window. It has to write its owner marks after carica(),
    // so that the record changes hands between this window's load and its save.
    auto altra = openAgain();
    altra->Execute(QStringLiteral("UPDATE [Anagrafica Agenti] SET [clientName] = 'ALTRO', [hWnd] = 5 "
                                  "WHERE [Codice Agente] = '000007'"));
    ui.answer(vbNo);
    const size_t prima = ui.messages.size();
    strumento(QStringLiteral("mnuNuovo"));
    // The save writes two blocks but asks once: a count of prima + 2 here would mean that each
    // block had put its own question.
    EXPECT_EQ(ui.messages.size(), prima + 1) << "one question";
    EXPECT_TRUE(ui.lastMessage().prompt.startsWith(QStringLiteral("Il record è stato variato")));
    EXPECT_EQ(colonna(QStringLiteral("000007"), QStringLiteral("Ragione Sociale")), QStringLiteral("Rossi Mario"));
    // After a No the other window's mark is left in place along with its data, while the edits
    // stay in this window for another attempt.
    EXPECT_EQ(colonna(QStringLiteral("000007"), QStringLiteral("hWnd")), QStringLiteral("5"));
    EXPECT_EQ(w->txtRagioneSociale->text(), QStringLiteral("Rossi Mario mia"));
    // The No settled nothing, so the second save asks again; this Yes overwrites the other
    // window's version.
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(ui.messages.size(), prima + 2) << "one question, none inside the transaction";
    EXPECT_EQ(colonna(QStringLiteral("000007"), QStringLiteral("Ragione Sociale")), QStringLiteral("Rossi Mario mia"));

    // Generating a code reserves nothing in the table: the other connection can still insert
    // 000008 before this window saves.
    QTest::mouseClick(w->cmdGenera, Qt::LeftButton);
    EXPECT_EQ(chiave()->text(), QStringLiteral("000008"));
    QTest::keyClicks(w->txtRagioneSociale, QStringLiteral("Mio"));
    w->txtCodiceNazione->setText(QStringLiteral("FR"));
    altra->Execute(QStringLiteral("INSERT INTO [Anagrafica Agenti] ([Codice Agente], [Ragione Sociale], [clientName], "
                                  "[hWnd]) VALUES ('000008', 'Altrui', 'ALTRO', 5)"));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Codice già utilizzato."));
    EXPECT_EQ(colonna(QStringLiteral("000008"), QStringLiteral("Ragione Sociale")), QStringLiteral("Altrui"));
    EXPECT_EQ(w->txtRagioneSociale->text(), QStringLiteral("Mio"));
    // The refusal also refreshes the last code, which now counts the other window's row.
    EXPECT_EQ(w->txtUltimoCodice->text(), QStringLiteral("000008"));
}

// A failure in the registry block rolls the commission block back too: no row,
// the fields stay; closing after it stays on the record.
TEST_P(Agenti, GuastoNeiDatiAnagrafici) {
    // The trigger rejects updates, not inserts. Agent 000020 is new, so its row has to be inserted
    // by an earlier write before the update carrying the name GUASTO fails, and there is something
    // to roll back. Each database needs its own syntax: PostgreSQL wants a function behind the
    // trigger, the other kind raises the error inside it.
    if (isPostgres()) {
        esegui(QStringLiteral("CREATE FUNCTION rifiuta_agente() RETURNS trigger AS $$ BEGIN "
                              "IF NEW.\"ragione sociale\" = 'GUASTO' THEN RAISE EXCEPTION 'rifiutato'; END IF; "
                              "RETURN NEW; END $$ LANGUAGE plpgsql"));
        esegui(QStringLiteral("CREATE TRIGGER rifiuta BEFORE UPDATE ON \"anagrafica agenti\" FOR EACH ROW "
                              "EXECUTE FUNCTION rifiuta_agente()"));
    } else {
        esegui(QStringLiteral("CREATE TRIGGER rifiuta BEFORE UPDATE ON [Anagrafica Agenti] WHEN "
                              "NEW.[Ragione Sociale] = 'GUASTO' BEGIN SELECT RAISE(ABORT, 'rifiutato'); END"));
    }
    carica(QStringLiteral("20"));
    QTest::keyClicks(w->txtRagioneSociale, QStringLiteral("GUASTO"));
    w->txtCodiceNazione->setText(QStringLiteral("FR"));
    w->txtScaglione[1]->setText(QStringLiteral("3,00"));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Errore durante la scrittura del record."));
    // Only the seeded agent is left; without the rollback the half-written 000020 would make it 2.
    EXPECT_EQ(righe(), 1);
    EXPECT_EQ(chiave()->text(), QStringLiteral("000020"));
    EXPECT_EQ(w->txtScaglione[1]->text(), QStringLiteral("3,00"));
    EXPECT_EQ(stato().tag, QStringLiteral("DATI"));
    // The wait cursor has to be taken off on the failing path as well.
    EXPECT_FALSE(ui.hourglass);

    // This Yes makes closing try the save again. The trigger still rejects it, so close() returns
    // false and the data is not lost.
    ui.answer(vbYes);
    const size_t prima = ui.messages.size();
    EXPECT_FALSE(w->close());
    // A fatal check, because the next lines read ui.messages[prima], which must exist.
    ASSERT_GT(ui.messages.size(), prima);
    EXPECT_EQ(ui.messages[prima].prompt,
              QStringLiteral("I dati sono stati modificati.") + QChar(13) + QStringLiteral("Vuoi salvare?"));
    EXPECT_EQ(ui.messages[prima].title, QStringLiteral("Anagrafica agenti"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Errore durante la scrittura del record."));
    // With No the edits are given up, and nothing holds the window open any longer.
    ui.answer(vbNo);
    EXPECT_TRUE(w->close());
}

// Linked from an agent field: the code loads, Ritorno saves and hands it back;
// Esc closes without a code and re-enables the parent.
TEST_P(Agenti, AperturaCollegata) {
    // The window opened on its own by SetUp is dropped; here it has to be opened from a parent.
    w.reset();
    Padre padre;
    padre.campo->setText(QStringLiteral("7"));
    apriCollegata(padre, QStringLiteral("000007"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cliente->Anagrafica agenti"));
    EXPECT_EQ(w->txtRagioneSociale->text(), QStringLiteral("Rossi Mario"));
    EXPECT_TRUE(w->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuRitorno"))->Visible());
    strumento(QStringLiteral("mnuRitorno"));
    // The field receives the full code: the "7" it held becomes 000007.
    EXPECT_EQ(padre.campo->text(), QStringLiteral("000007"));
    EXPECT_TRUE(padre.isEnabled());

    // A marker the agent window could not hand back: finding it again after Esc shows that the
    // field was not written.
    padre.campo->setText(QStringLiteral("x"));
    apriCollegata(padre, QStringLiteral("000007"));
    EXPECT_FALSE(padre.isEnabled());
    QTest::keyClick(w->txtRagioneSociale, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(padre.isEnabled());
    EXPECT_EQ(padre.campo->text(), QStringLiteral("x"));
}

// The web password: typed masked, stored protected with the company key, shown
// again on this workstation, kept as stored when not changed, and read-only and
// kept on a workstation without the key.
TEST_P(Agenti, PasswordWebProtetta) {
    QTemporaryDir cartella;
    // Set before the first load, and inside a new temporary folder, so the test does not touch a
    // key file of the workstation.
    SegretiAzienda::ImpostaFileChiave(cartella.path() + QStringLiteral("/D_AZI/TSTCHIAVE.KEY"));
    carica(QStringLiteral("7"));
    EXPECT_EQ(w->txtPasswordWeb->echoMode(), QLineEdit::Password);
    w->txtPasswordWeb->setFocus();
    QTest::keyClicks(w->txtPasswordWeb, QStringLiteral("s3gr3t0"));
    // The mask hides the text in the field only; the status bar must not repeat it either.
    EXPECT_NE(w->stbStato->Panel(1)->Text(), QStringLiteral("s3gr3t0"));
    strumento(QStringLiteral("mnuNuovo"));
    const QString memorizzata = colonna(QStringLiteral("000007"), QStringLiteral("Password Web"));
    EXPECT_FALSE(memorizzata.contains(QStringLiteral("s3gr3t0")));
    // The check above would also pass on an empty column; the prefix shows that something was
    // stored, and in protected form.
    EXPECT_TRUE(memorizzata.startsWith(QStringLiteral("RAVOA1:"))) << memorizzata.toStdString();

    carica(QStringLiteral("7"));
    EXPECT_EQ(w->txtPasswordWeb->text(), QStringLiteral("s3gr3t0"));
    w->txtRagioneSociale->setFocus();
    QTest::keyClicks(w->txtRagioneSociale, QStringLiteral("Altro nome"));
    strumento(QStringLiteral("mnuNuovo"));
    // The comparison is with the stored text, character by character: saving another field must
    // leave the password column exactly as it was.
    EXPECT_EQ(colonna(QStringLiteral("000007"), QStringLiteral("Password Web")), memorizzata);

    // Another workstation, without the key file.
    SegretiAzienda::ImpostaFileChiave(QString());
    carica(QStringLiteral("7"));
    EXPECT_EQ(w->txtPasswordWeb->text(), QString());
    // Read-only matters because the field is empty here: without the key, the box shows nothing
    // although a password is stored, and that emptiness must not be saved over it.
    EXPECT_TRUE(w->txtPasswordWeb->isReadOnly());
    w->txtRagioneSociale->setFocus();
    QTest::keyClicks(w->txtRagioneSociale, QStringLiteral("Terzo nome"));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(colonna(QStringLiteral("000007"), QStringLiteral("Password Web")), memorizzata);
    // Proves that the save took place, so the unchanged password above is not just the effect of a
    // save that never ran.
    EXPECT_EQ(colonna(QStringLiteral("000007"), QStringLiteral("Ragione Sociale")), QStringLiteral("Terzo nome"));
    for (const auto& m : ui.messages) EXPECT_FALSE(m.prompt.contains(QStringLiteral("s3gr3t0")));
}

// TEST_P bodies run only once their suite is instantiated; the tests then run on both kinds of
// database, which isPostgres() tells apart.
RAVO_BOTH_KINDS(Agenti);

} // namespace
