// The customer and supplier groups window: its modes and tools, the six-digit
// code, the linked use from a customer's group field, saves refused or failed,
// and the ownership question against a second connection.
#include "customers/frmGruppiCliFor.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QLabel>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

class GruppiCliFor : public FinestraTest<frmGruppiCliFor> {
public:
    void SetUp() override {
        FinestraTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        esegui(QStringLiteral("DELETE FROM [Gruppi cli/for]"));
        esegui(QStringLiteral("INSERT INTO [Gruppi cli/for] ([Codice gruppo], [Descrizione gruppo]) VALUES "
                              "('000003', 'Grossisti'), ('000012', 'Dettaglianti'), ('000020', 'Esteri')"));
        apri();
    }
    QLineEdit* chiave() { return w->txtCodice; }
    QLineEdit* descrizione() { return w->txtDescrizione; }
    void carica(const QString& codice) {
        digita(chiave(), codice);
        QTest::keyClick(chiave(), Qt::Key_Tab);
    }
    QString registrata(const QString& codice, const QString& colonna = QStringLiteral("Descrizione gruppo")) {
        return vb::AsText(cn->Scalar(QStringLiteral("SELECT [%1] FROM [Gruppi cli/for] WHERE [Codice gruppo] = ?")
                                         .arg(colonna),
                                     {Variant(codice)}));
    }
    long righe() { return cn->Scalar(QStringLiteral("SELECT count(*) FROM [Gruppi cli/for]")).toLong(); }
};

const Stato kChiave{QString(), true, true, false, false, false};
const Stato kRegistrato{QStringLiteral("DATI"), false, true, true, true, true};
const Stato kNuovo{QStringLiteral("DATI"), false, true, false, true, true};

// Stored group, new group, after Nuovo; the code padded on leaving; the
// description stored trimmed with its apostrophe.
TEST_P(GruppiCliFor, ModiEStrumenti) {
    EXPECT_EQ(stato(), kChiave);
    EXPECT_EQ(w->stbStato->Panel(1)->Text(), QStringLiteral(" Codice gruppo clienti/fornitori.(F4 = Lista)"));
    EXPECT_TRUE(abilitato(QStringLiteral("mnuPrecedente")));
    EXPECT_EQ(w->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuPulisci")), nullptr);
    EXPECT_EQ(w->acbControlli->Tool(QStringLiteral("tlbStandard"), QStringLiteral("mnuStampa")), nullptr);

    carica(QStringLiteral("12"));
    EXPECT_EQ(chiave()->text(), QStringLiteral("000012"));
    EXPECT_EQ(stato(), kRegistrato);
    EXPECT_EQ(descrizione()->text(), QStringLiteral("Dettaglianti"));
    EXPECT_FALSE(w->DatiModificati);
    EXPECT_EQ(w->stbStato->Panel(1)->Text(), QStringLiteral(" Digitare la descrizione del gruppo clienti/fornitori."));

    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(stato(), kChiave);
    EXPECT_EQ(chiave()->text(), QString());
    EXPECT_EQ(descrizione()->text(), QString());

    carica(QStringLiteral("7"));
    EXPECT_EQ(chiave()->text(), QStringLiteral("000007"));
    EXPECT_EQ(stato(), kNuovo);
    QTest::keyClicks(descrizione(), QStringLiteral("  Ditte dell'isola  "));
    EXPECT_TRUE(w->DatiModificati);
    QTest::keyClick(descrizione(), Qt::Key_Return);
    EXPECT_EQ(stato(), kChiave);
    EXPECT_EQ(registrata(QStringLiteral("000007")), QStringLiteral("Ditte dell'isola"));

    // A saved group loads again as a stored one: mnuCancella now enabled.
    carica(QStringLiteral("000007"));
    EXPECT_EQ(stato(), kRegistrato);
}

// "0" and "abc" give the empty code: the move to the description beeps and
// comes back; a blank description is refused on saving.
TEST_P(GruppiCliFor, CodiciEDescrizioneNonValidi) {
    for (const char* codice : {"0", "abc", ""}) {
        const int beep = ui.beeps;
        carica(QString::fromUtf8(codice));
        EXPECT_EQ(chiave()->text(), QString()) << codice;
        EXPECT_GT(ui.beeps, beep) << codice;
        EXPECT_EQ(QApplication::focusWidget(), chiave()) << codice;
        EXPECT_EQ(stato(), kChiave) << codice;
    }
    carica(QStringLiteral("5"));
    QTest::keyClicks(descrizione(), QStringLiteral("   "));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("La descrizione e' un campo obbligatorio."));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Gruppi clienti/fornitori"));
    EXPECT_EQ(QApplication::focusWidget(), descrizione());
    EXPECT_EQ(righe(), 3);
}

// F4 opens the list also with Shift held; the chosen group loads at once; a
// list closed without a choice empties the code and the focus comes back.
TEST_P(GruppiCliFor, F4ConModificatori) {
    Lista l;
    rispondiLista(&l, 2);
    chiave()->setFocus();
    QTest::keyClick(chiave(), Qt::Key_F4, Qt::ShiftModifier);
    EXPECT_EQ(l.titolo, QStringLiteral("Ricerca gruppi clienti/fornitori"));
    EXPECT_EQ(chiave()->text(), QStringLiteral("000012"));
    EXPECT_EQ(stato(), kRegistrato);
    EXPECT_EQ(descrizione()->text(), QStringLiteral("Dettaglianti"));

    strumento(QStringLiteral("mnuNuovo"));
    rispondiLista(nullptr, Esc);
    chiave()->setFocus();
    const int beep = ui.beeps;
    QTest::keyClick(chiave(), Qt::Key_F4, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(chiave()->text(), QString());
    EXPECT_GT(ui.beeps, beep);
    EXPECT_EQ(stato(), kChiave);
}

// Navigation, the delete of a group still in use, Ripristina of a code never saved.
TEST_P(GruppiCliFor, NavigazioneCancellaRipristina) {
    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_EQ(chiave()->text(), QStringLiteral("000020"));
    EXPECT_EQ(stato(), kRegistrato);
    strumento(QStringLiteral("mnuPrecedente"));
    EXPECT_EQ(chiave()->text(), QStringLiteral("000012"));
    strumento(QStringLiteral("mnuPrecedente"));
    const int beep = ui.beeps;
    strumento(QStringLiteral("mnuPrecedente"));
    EXPECT_EQ(chiave()->text(), QStringLiteral("000003"));
    EXPECT_GT(ui.beeps, beep);

    ui.answer(vbYes);
    strumento(QStringLiteral("mnuCancella"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Sei sicuro di procedere all'eliminazione ?"));
    EXPECT_EQ(registrata(QStringLiteral("000003")), QString());
    EXPECT_EQ(stato(), kChiave);

    carica(QStringLiteral("44"));
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuRipristina"));
    EXPECT_TRUE(ui.lastMessage().prompt.startsWith(QStringLiteral("I dati sono stati modificati.")));
    EXPECT_EQ(stato(), kChiave);
    EXPECT_EQ(chiave()->text(), QString());

    // Asked even when nothing changed; a stored group is loaded again.
    carica(QStringLiteral("20"));
    descrizione()->setText(QStringLiteral("cambiata"));
    const size_t messaggi = ui.messages.size();
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuRipristina"));
    EXPECT_EQ(ui.messages.size(), messaggi + 1);
    EXPECT_EQ(descrizione()->text(), QStringLiteral("Esteri"));
}

// Linked from a customer's group field holding 12: the code padded and loaded,
// Ritorno saves and writes "000012" back; a failed save keeps the window open
// and hands nothing back.
TEST_P(GruppiCliFor, AperturaCollegata) {
    w.reset();
    Padre padre;
    padre.campo->setText(QStringLiteral("12"));
    apriCollegata(padre, QStringLiteral("12"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cliente->Gruppi clienti/fornitori"));
    EXPECT_EQ(chiave()->text(), QStringLiteral("000012"));
    EXPECT_EQ(stato(), kRegistrato);
    EXPECT_FALSE(padre.isEnabled());
    QTest::keyClick(descrizione(), Qt::Key_End);
    QTest::keyClicks(descrizione(), QStringLiteral(" piccoli"));
    strumento(QStringLiteral("mnuRitorno"));
    EXPECT_EQ(padre.campo->text(), QStringLiteral("000012"));
    EXPECT_EQ(registrata(QStringLiteral("000012")), QStringLiteral("Dettaglianti piccoli"));
    EXPECT_TRUE(padre.isEnabled());
    EXPECT_FALSE(w->isVisible());

    padre.campo->setText(QStringLiteral("9"));
    apriCollegata(padre, QStringLiteral("9"));
    EXPECT_EQ(stato(), kNuovo);
    QTest::keyClicks(descrizione(), QStringLiteral("Nuovo gruppo"));
    esegui(QStringLiteral("DROP TABLE [Gruppi cli/for]"));
    strumento(QStringLiteral("mnuRitorno"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Errore durante la scrittura del record."));
    EXPECT_EQ(padre.campo->text(), QStringLiteral("9"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(padre.isEnabled());

    // Nuovo after a failure keeps the group on screen too.
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Errore durante la scrittura del record."));
    EXPECT_EQ(chiave()->text(), QStringLiteral("000009"));
    EXPECT_EQ(descrizione()->text(), QStringLiteral("Nuovo gruppo"));
    EXPECT_EQ(stato().tag, QStringLiteral("DATI"));
    ui.answer(vbNo);
    EXPECT_TRUE(w->close());
    EXPECT_TRUE(padre.isEnabled());
}

// Another connection stamps the group after the load: No writes nothing and
// keeps the edits; Yes writes. A new code stored meanwhile elsewhere is refused.
TEST_P(GruppiCliFor, ProprietaECodiceGiaUtilizzato) {
    carica(QStringLiteral("3"));
    QTest::keyClick(descrizione(), Qt::Key_End);
    QTest::keyClicks(descrizione(), QStringLiteral(" nord"));
    auto altra = openAgain();
    altra->Execute(QStringLiteral("UPDATE [Gruppi cli/for] SET [clientName] = 'ALTRO', [hWnd] = 99 "
                                  "WHERE [Codice gruppo] = '000003'"));
    ui.answer(vbNo);
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_TRUE(ui.lastMessage().prompt.startsWith(QStringLiteral("Il record è stato variato")));
    EXPECT_EQ(descrizione()->text(), QStringLiteral("Grossisti nord"));
    EXPECT_EQ(registrata(QStringLiteral("000003")), QStringLiteral("Grossisti"));
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(registrata(QStringLiteral("000003")), QStringLiteral("Grossisti nord"));
    EXPECT_EQ(stato(), kChiave);

    carica(QStringLiteral("50"));
    QTest::keyClicks(descrizione(), QStringLiteral("Mio"));
    altra->Execute(QStringLiteral("INSERT INTO [Gruppi cli/for] ([Codice gruppo], [Descrizione gruppo], [clientName], "
                                  "[hWnd]) VALUES ('000050', 'Altrui', 'ALTRO', 5)"));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Codice già utilizzato."));
    EXPECT_EQ(descrizione()->text(), QStringLiteral("Mio"));
    EXPECT_EQ(registrata(QStringLiteral("000050")), QStringLiteral("Altrui"));
}

RAVO_BOTH_KINDS(GruppiCliFor);

} // namespace
