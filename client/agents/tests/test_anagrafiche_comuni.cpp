// The common-registry window: the code and its proposal, the modified flag around
// Nuovo and Cancella, navigation, the nation and tax-code rules of its fields, the
// flags as stored, and two windows on one subject or one new code.
#include "agents/frmAnagraficheComuni.h"
#include "reference_tables/tests/ReferenceTest.h"
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

class AnagraficheComuni : public FinestraTest<frmAnagraficheComuni> {
public:
    void SetUp() override {
        FinestraTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const char* t : {"Anagrafiche Comuni", "Nazioni"})
            esegui(QStringLiteral("DELETE FROM [%1]").arg(QString::fromUtf8(t)));
        esegui(QStringLiteral("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Area Nazione]) VALUES "
                              "('IT', 'Italia', 0), ('DE', 'Germania', 1)"));
    }
    QLineEdit* chiave() { return w->txtCodiceAnagrafico; }
    void carica(const QString& codice) {
        digita(chiave(), codice);
        QTest::keyClick(chiave(), Qt::Key_Tab);
    }
    void soggetto(const QString& codice, const QString& nome, const QString& extra = QString()) {
        esegui(QStringLiteral("INSERT INTO [Anagrafiche Comuni] ([Codice Anagrafico], [Ragione Sociale], "
                              "[Codice Nazione]%1) VALUES (?, ?, 'IT'%2)")
                   .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra.section(QLatin1Char('='), 0, 0),
                        extra.isEmpty() ? QString() : QStringLiteral(", ") + extra.section(QLatin1Char('='), 1)),
               {Variant(codice), Variant(nome)});
    }
    QString colonna(const QString& codice, const QString& nome) {
        return vb::AsText(cn->Scalar(
            QStringLiteral("SELECT [%1] FROM [Anagrafiche Comuni] WHERE [Codice Anagrafico] = ?").arg(nome),
            {Variant(codice)}));
    }
};

// An empty archive: last code "000000", the proposal "000001"; 7 gives 000007,
// "abc" the empty code and a beep on the move to the name; a new code leaves
// mnuCancella off and the record unmodified; the save, then the flag after Nuovo.
TEST_P(AnagraficheComuni, CodiciENuovo) {
    apri();
    EXPECT_EQ(w->txtUltimoCodice->text(), QStringLiteral("000000"));
    QTest::mouseClick(w->cmdGenera, Qt::LeftButton);
    EXPECT_EQ(chiave()->text(), QStringLiteral("000001"));
    EXPECT_EQ(stato(), (Stato{QStringLiteral("DATI"), false, true, false, true, true}));
    EXPECT_FALSE(w->DatiModificati);
    EXPECT_FALSE(w->cmdGenera->isEnabled());
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuRipristina"));
    EXPECT_EQ(stato().tag, QString());

    const int beep = ui.beeps;
    carica(QStringLiteral("abc"));
    EXPECT_EQ(chiave()->text(), QString());
    EXPECT_GT(ui.beeps, beep);
    EXPECT_EQ(QApplication::focusWidget(), chiave());

    carica(QStringLiteral("7"));
    EXPECT_EQ(chiave()->text(), QStringLiteral("000007"));
    EXPECT_FALSE(abilitato(QStringLiteral("mnuCancella")));
    EXPECT_FALSE(w->DatiModificati);
    QTest::keyClicks(w->txtRagioneSociale, QStringLiteral("Studio Bianchi"));
    digita(w->txtCodiceNazione, QStringLiteral("de"));
    QTest::keyClick(w->txtCodiceNazione, Qt::Key_Tab);
    EXPECT_EQ(w->txtCodiceNazione->text(), QStringLiteral("DE"));
    EXPECT_EQ(w->txtDescrizioneNazione->text(), QStringLiteral("Germania"));
    digita(w->txtProvincia, QStringLiteral("mi"));
    QTest::keyClick(w->txtProvincia, Qt::Key_Tab);
    EXPECT_EQ(w->txtProvincia->text(), QStringLiteral("MI"));
    w->chkPersonaFisica->click();
    w->chkPersonaFisica->click();
    w->txtPI->setText(QStringLiteral("123"));   // a foreign nation skips the checks
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(colonna(QStringLiteral("000007"), QStringLiteral("Ragione Sociale")), QStringLiteral("Studio Bianchi"));
    EXPECT_EQ(colonna(QStringLiteral("000007"), QStringLiteral("Provincia")), QStringLiteral("MI"));
    EXPECT_EQ(stato().tag, QString());
    EXPECT_EQ(w->txtUltimoCodice->text(), QStringLiteral("000007"));

    // The clear marks the record: an empty code closes without a question...
    EXPECT_TRUE(w->DatiModificati);
    const size_t prima = ui.messages.size();
    digita(chiave(), QStringLiteral("9"));
    ui.answer(vbCancel);
    EXPECT_FALSE(w->close()) << "a typed code after Nuovo asks";
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Vuoi mantenere le modifiche?"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Anagrafiche comuni - Dati modificati"));
    chiave()->clear();
    EXPECT_TRUE(w->close());
    EXPECT_EQ(ui.messages.size(), prima + 1);
}

// Stored values: Persona Fisica -1 ticked and sent back as 1, a Sesso outside
// the options leaving them as they were; navigation from a fresh window; Cancel in
// the navigation question keeps the edits.
TEST_P(AnagraficheComuni, ValoriENavigazione) {
    soggetto(QStringLiteral("000002"), QStringLiteral("Alfa"), QStringLiteral("[Persona Fisica], [Sesso]=-1, 'X'"));
    soggetto(QStringLiteral("000005"), QStringLiteral("Beta"), QStringLiteral("[Sesso]='F'"));
    apri();
    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_EQ(chiave()->text(), QStringLiteral("000005"));
    EXPECT_TRUE(w->optF->isChecked());
    EXPECT_FALSE(w->chkPersonaFisica->isChecked());
    EXPECT_FALSE(w->txtCognome->isEnabled());
    strumento(QStringLiteral("mnuPrecedente"));
    EXPECT_EQ(chiave()->text(), QStringLiteral("000002"));
    EXPECT_TRUE(w->chkPersonaFisica->isChecked());
    EXPECT_TRUE(w->txtCognome->isEnabled());
    EXPECT_TRUE(w->optF->isChecked()) << "a Sesso outside the options leaves them as they were";
    const int beep = ui.beeps;
    strumento(QStringLiteral("mnuPrecedente"));
    EXPECT_GT(ui.beeps, beep);

    w->txtRagioneSociale->setFocus();
    QTest::keyClick(w->txtRagioneSociale, Qt::Key_End);
    QTest::keyClicks(w->txtRagioneSociale, QStringLiteral(" due"));
    ui.answer(vbCancel);
    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_EQ(chiave()->text(), QStringLiteral("000002"));
    EXPECT_EQ(w->txtRagioneSociale->text(), QStringLiteral("Alfa due"));
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuSuccessivo"));
    EXPECT_EQ(chiave()->text(), QStringLiteral("000005"));
    EXPECT_EQ(colonna(QStringLiteral("000002"), QStringLiteral("Ragione Sociale")), QStringLiteral("Alfa due"));
    EXPECT_EQ(colonna(QStringLiteral("000002"), QStringLiteral("Persona Fisica")).toInt() != 0, true);
    EXPECT_EQ(colonna(QStringLiteral("000002"), QStringLiteral("Sesso")), QStringLiteral("F"));

    // Ripristina asks even unchanged; Cancella asks and empties.
    const size_t prima = ui.messages.size();
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuRipristina"));
    EXPECT_EQ(ui.messages.size(), prima + 1);
    EXPECT_EQ(w->txtRagioneSociale->text(), QStringLiteral("Beta"));
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuCancella"));
    EXPECT_EQ(colonna(QStringLiteral("000005"), QStringLiteral("Ragione Sociale")), QString());
    EXPECT_EQ(stato().tag, QString());
}

// An Italian subject with a wrong VAT number: Yes corrects, No saves; a nation
// code without a row is checked as Italian.
TEST_P(AnagraficheComuni, PartitaIvaItaliana) {
    apri();
    carica(QStringLiteral("3"));
    QTest::keyClicks(w->txtRagioneSociale, QStringLiteral("Gamma"));
    w->txtCodiceNazione->setText(QStringLiteral("IT"));
    w->txtPI->setText(QStringLiteral("12345678901"));
    ui.answer(vbYes);
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Partita IVA errata.") + QChar(13) + QStringLiteral("Vuoi correggere ?"));
    EXPECT_EQ(QApplication::focusWidget(), w->txtPI);
    EXPECT_EQ(colonna(QStringLiteral("000003"), QStringLiteral("Ragione Sociale")), QString());
    ui.answer(vbNo);
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(colonna(QStringLiteral("000003"), QStringLiteral("Partita Iva")), QStringLiteral("12345678901"));
}

// Two windows on one subject: the question; on one new code: the refusal.
TEST_P(AnagraficheComuni, Concorrenza) {
    soggetto(QStringLiteral("000004"), QStringLiteral("Delta"));
    apri();
    carica(QStringLiteral("4"));
    QTest::keyClick(w->txtRagioneSociale, Qt::Key_End);
    QTest::keyClicks(w->txtRagioneSociale, QStringLiteral(" mia"));
    auto altra = openAgain();
    altra->Execute(QStringLiteral("UPDATE [Anagrafiche Comuni] SET [clientName] = 'ALTRO', [hWnd] = 3"));
    ui.answer(vbNo);
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_TRUE(ui.lastMessage().prompt.startsWith(QStringLiteral("Il record è stato variato")));
    EXPECT_EQ(colonna(QStringLiteral("000004"), QStringLiteral("Ragione Sociale")), QStringLiteral("Delta"));
    EXPECT_EQ(w->txtRagioneSociale->text(), QStringLiteral("Delta mia"));

    ui.answer(vbYes);
    strumento(QStringLiteral("mnuNuovo"));
    QTest::mouseClick(w->cmdGenera, Qt::LeftButton);
    EXPECT_EQ(chiave()->text(), QStringLiteral("000005"));
    QTest::keyClicks(w->txtRagioneSociale, QStringLiteral("Mia"));
    w->txtCodiceNazione->setText(QStringLiteral("DE"));
    altra->Execute(QStringLiteral("INSERT INTO [Anagrafiche Comuni] ([Codice Anagrafico], [Ragione Sociale]) "
                                  "VALUES ('000005', 'Sua')"));
    strumento(QStringLiteral("mnuNuovo"));
    EXPECT_EQ(ui.lastMessage().prompt, QStringLiteral("Codice già utilizzato."));
    EXPECT_EQ(colonna(QStringLiteral("000005"), QStringLiteral("Ragione Sociale")), QStringLiteral("Sua"));
    EXPECT_EQ(w->txtRagioneSociale->text(), QStringLiteral("Mia"));
    EXPECT_EQ(w->txtUltimoCodice->text(), QStringLiteral("000005"));
}

// A click on the code's label opens the registry search of the common registry
// (filters first, then the list); the chosen subject loads at once.
TEST_P(AnagraficheComuni, RicercaDalCodice) {
    soggetto(QStringLiteral("000004"), QStringLiteral("Delta"));
    apri();
    rispondiFiltri();
    Lista l;
    rispondiLista(&l, 1);
    QTest::mouseClick(w->lblCod, Qt::LeftButton);
    EXPECT_EQ(l.titolo, QStringLiteral("Ricerca anagrafiche comuni"));
    EXPECT_EQ(chiave()->text(), QStringLiteral("000004"));
    EXPECT_EQ(stato(), (Stato{QStringLiteral("DATI"), false, true, true, true, true}));
    EXPECT_EQ(w->txtRagioneSociale->text(), QStringLiteral("Delta"));
}

RAVO_BOTH_KINDS(AnagraficheComuni);

} // namespace
