// The journal-entry save-time checks: each refusal in its order with its message,
// icon, beep and focus; the warnings and their answers; registrations printed or
// transferred; the row limits; the flag string of a row.
#include "PrimaNotaTest.h"
#include "journalsave/SalvataggioPrimaNota.h"
#include <functional>

using namespace ravo;
using namespace ravo::test;

namespace {

// Drives Verifica_campi_obbligatori, IsRegistrazioneBloccata and AggiornaStringa10Indicatori on a
// real journal window over the test database. SetUp builds an invoice that passes every check; the
// tests on the save check then spoil it through the window's fields, grids and public strings, and
// read back the result, the recorded messages, the beeps and the focus. Messages and beeps pile up
// in ui, so neutro() has to run before a call whose messages are compared exactly. Answers to
// questions are queued before the call that asks them, and a question with no queued answer counts
// as Yes.
const QString kObbligatorio = QStringLiteral("Campo obbligatorio.");

class Controlli : public PrimaNotaTest {
public:
    // Rifiuti also calls this by hand, once for every case, so it has to build the whole state
    // from nothing. A skip or a fatal failure inside the base SetUp only leaves that function;
    // without the early return the lines below would go on with a window and a database that may
    // not be there.
    void SetUp() override {
        PrimaNotaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // With no row here there is no last journal print and no valid period, so the date
        // questions that DateEValuta provokes stay quiet. Emptying the journal as well leaves
        // memorizzata() as the one source of stored lines in this file.
        esegui(QStringLiteral("DELETE FROM [Progressivi Azienda Ravo]"));
        esegui(QStringLiteral("DELETE FROM [Prima Nota]"));
        // Not a member of the window, so it outlives the window and TearDown has to clear it.
        // DateEValuta types this same 901 as the currency to raise the euro question.
        mrc::CodiceValuta_EURO = QStringLiteral("901");
        apri();
        modoDati();
        // The debit account of the first row, 0601001, begins with this group. That makes it a
        // customer's account, and the warning about the missing customer in Avvisi depends on it.
        w->arr_GruppiContiClienti[1] = QStringLiteral("0601");
        // A sales invoice that passes every check.
        w->str_TipoRegistroIva = QStringLiteral("1");
        w->str_TipoCausale = QStringLiteral("0");
        w->str_OperativitaPartite = QStringLiteral("0");
        // Empty means that the entry does not close a fiscal year. Cases 13 and 14 fill it to
        // reach the checks on the competence date.
        w->str_DataLogicaChiusuraBilancio.clear();
        // Two sales registers: the fixture's register 01 is within the count, while case 8 types
        // 03 and is refused.
        w->str_NumRegIVAVendite = Variant(qint32(2));
        w->str_NumRegIvaAcquisti = Variant(qint32(1));
        w->str_NumRegIVACorrispVentil = Variant(qint32(1));
        w->txtDataReg->SetText(QStringLiteral("15/03/2026"));
        w->txtCodCausale->setText(QStringLiteral("01"));
        // Five days before the registration of 15/03/2026. Case 4 moves it to 16/03/2026, a single
        // day past the registration, which is enough to be refused.
        w->txtDataDoc->SetText(QStringLiteral("10/03/2026"));
        w->txtCompetenzaIva->SetText(QStringLiteral("15/03/2026"));
        w->txtRegistroIva->setText(QStringLiteral("01"));
        w->txtNumeroDoc->setText(QStringLiteral("5"));
        w->txtCIva->setText(QStringLiteral("0510001 Iva su vendite"));
        w->txtCambio->SetText(QStringLiteral("1,00000"));
        // The arguments end up in the grid columns that the tests later overwrite by number: 0 the
        // debit account, 1 the credit account, 3 the customer's code. Rows count from 1, since row
        // 0 is the heading, so this is row 1 and the credit line below is row 2.
        riga(QStringLiteral("0601001"), QString(), QStringLiteral("000012"), QStringLiteral("C"));
        riga(QString(), QStringLiteral("0802001"));
        // Cell 0 is the VAT code, 2 the taxable amount and 3 the tax: 22,00 on 100,00.
        QStringList iva(16);
        iva[0] = QStringLiteral("022");
        iva[2] = QStringLiteral("100,00");
        iva[3] = QStringLiteral("22,00");
        w->vsIVA->InsertRow(iva);
        // The visibility of these two labels is state that the check acts on. Showing
        // lblQuadratura makes it ask about the missing balance, and hiding lblNuovaReg makes it
        // treat the entry as a stored one.
        w->lblQuadratura->hide();
        w->lblNuovaReg->show();
        // Case 16 expects the focus here, and Qt does not give the focus to a disabled widget.
        mfc::AbilitaControllo(w->txtDare);
        // Comes last so that whatever the filling of the fields did to the focus, the messages or
        // the beeps is gone before a test starts.
        neutro();
    }
    void TearDown() override {
        PrimaNotaTest::TearDown();
        mrc::CodiceValuta_EURO.clear();
    }
    // The focus on a field no check names, so that "no focus" shows.
    void neutro() {
        // Queued answers belong after this call: the tests here that need one queue it once
        // neutro() has run, either their own call or the one that ends SetUp.
        w->txtNoteReg->setFocus();
        ui.messages.clear();
        ui.beeps = 0;
    }
    void righe(int n) {
        // One row is the heading alone, so the grid ends with n + 1 rows of which n are entries.
        // The first is the customer's debit line and the others are credit lines without a
        // customer.
        w->vsMovimenti->setRows(1);
        for (int i = 0; i < n; ++i) riga(QStringLiteral("0601001"), i == 0 ? QString() : QStringLiteral("0802001"),
                                         i == 0 ? QStringLiteral("000012") : QString(), QStringLiteral("C"));
    }
    // A stored VAT line of registration 00007 as the VAT registers printed it.
    void memorizzata() {
        // Matches the header that SetUp put on screen, so that the entry counts as unchanged until
        // a test edits it. The stored rate 1.0000004 differs from the 1,00000 of the field only in
        // the seventh decimal, and RegistrazioniStampate expects that to pass.
        esegui(QStringLiteral(
                   "INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                   "[CodiceCausale], [IndicatoreCliFor], [CodiceCliFor], [DataRegistrazione], [DataCompetenzaIVA], "
                   "[DataDocumento], [NumeroDocumento], [NumeroDiProtocollo], [SerieDocumento], [NumRegistroIva], "
                   "[Valuta], [Cambio]) VALUES ('00007', 'I', '001', 'A', '01', 'C', '000012', ?, ?, ?, 5, 0, '', "
                   "'01', '', 1.0000004)"),
               {Variant(QDateTime(QDate(2026, 3, 15), QTime())), Variant(QDateTime(QDate(2026, 3, 15), QTime())),
                Variant(QDateTime(QDate(2026, 3, 10), QTime()))});
        w->txtNumeroReg->setText(QStringLiteral("00007"));
        w->lblNuovaReg->hide();
        // Column 8 holds the row's flag string, read by position: R in the first place means
        // printed on the VAT registers, G in the second printed in the journal book. "R "
        // therefore sets the first and not the second.
        w->vsIVA->setTextMatrix(1, 8, QStringLiteral("R "));
    }
};

// Each refusal with a fixture that fails only it: message, icon, one beep, focus,
// and nothing asked after it.
TEST_P(Controlli, Rifiuti) {
    struct Caso {
        const char* nome;
        // Receives the window as an argument because the loop below replaces it before each case;
        // a pointer taken while the table is built would dangle.
        std::function<void(client::frmPrimaNota*)> guasta;
        QString messaggio;
        int icona;
        std::function<QWidget*(client::frmPrimaNota*)> focus;   // nullptr: the focus stays
    };
    // The text of a date box with nothing typed in its mask, so it stands for an empty date.
    const auto dataVuota = QStringLiteral("__/__/____");
    // The first case breaks two rules, the registration date and the causal, and expects the
    // date's message alone, which fixes the order of those two checks.
    const std::vector<Caso> casi = {
        {"1 data registrazione", [&](auto* f) { f->txtDataReg->SetText(dataVuota); f->txtCodCausale->clear(); },
         QStringLiteral("La data di registrazione e' un campo obbligatorio."), vbExclamation,
         [](auto* f) -> QWidget* { return f->txtDataReg; }},
        {"2 causale", [](auto* f) { f->txtCodCausale->clear(); }, QStringLiteral("La causale e' un campo obbligatorio."),
         vbExclamation, [](auto* f) -> QWidget* { return f->txtCodCausale; }},
        {"3 data documento errata", [](auto* f) { f->txtDataDoc->SetText(QStringLiteral("31/02/2026")); },
         QStringLiteral("Data errata."), vbExclamation, [](auto* f) -> QWidget* { return f->txtDataDoc; }},
        {"4 documento dopo la registrazione", [](auto* f) { f->txtDataDoc->SetText(QStringLiteral("16/03/2026")); },
         QStringLiteral("Data maggiore della data di registrazione."), vbExclamation,
         [](auto* f) -> QWidget* { return f->txtDataDoc; }},
        {"5 data documento su registro IVA", [&](auto* f) { f->txtDataDoc->SetText(dataVuota); }, kObbligatorio + "\nData doc.",
         vbExclamation, [](auto* f) -> QWidget* { return f->txtDataDoc; }},
        {"6 data documento con partite",
         [&](auto* f) {
             // Type 0 switches off the register's own demand for a document date, tested in case
             // 5, so the refusal can only come from str_OperativitaPartite being 1. Case 11 does
             // the same for the document number.
             f->str_TipoRegistroIva = QStringLiteral("0");
             f->str_OperativitaPartite = QStringLiteral("1");
             f->txtDataDoc->SetText(dataVuota);
         },
         kObbligatorio + "\nData doc.", vbExclamation, [](auto* f) -> QWidget* { return f->txtDataDoc; }},
        {"7 competenza IVA",
         [&](auto* f) {
             f->txtCompetenzaIva->SetText(dataVuota);
             // The box is disabled so that the refusal has to enable it before it can move the
             // focus there.
             mfc::DisabilitaControllo(f->txtCompetenzaIva, false);
         },
         kObbligatorio + "\nComp. IVA", vbExclamation, [](auto* f) -> QWidget* { return f->txtCompetenzaIva; }},
        {"8 registro oltre quelli dell'azienda", [](auto* f) { f->txtRegistroIva->setText(QStringLiteral("03")); },
         kObbligatorio + "\nN.Reg.", vbExclamation, [](auto* f) -> QWidget* { return f->txtRegistroIva; }},
        {"9 registro mancante", [](auto* f) { f->txtRegistroIva->clear(); }, kObbligatorio + "\nN.Reg.", vbExclamation,
         [](auto* f) -> QWidget* { return f->txtRegistroIva; }},
        {"10 numero documento", [](auto* f) { f->txtNumeroDoc->setText(QStringLiteral("0")); }, kObbligatorio + "\nN. doc.",
         vbExclamation, [](auto* f) -> QWidget* { return f->txtNumeroDoc; }},
        {"11 numero documento con partite",
         [](auto* f) {
             f->str_TipoRegistroIva = QStringLiteral("0");
             f->str_OperativitaPartite = QStringLiteral("1");
             f->txtNumeroDoc->clear();
         },
         kObbligatorio + "\nN. doc.", vbExclamation, [](auto* f) -> QWidget* { return f->txtNumeroDoc; }},
        {"12 serie senza numero",
         [](auto* f) {
             // Type 4 does not demand a document number by itself, as ObbligatoriPerTipo shows in
             // the document tests. It is the series A standing without a number that is refused.
             f->str_TipoRegistroIva = QStringLiteral("4");
             f->txtNumeroDoc->clear();
             f->txtSerieDoc->setText(QStringLiteral("A"));
         },
         kObbligatorio + "\nN. doc.", vbExclamation, [](auto* f) -> QWidget* { return f->txtNumeroDoc; }},
        {"13 competenza della chiusura",
         [&](auto* f) {
             f->str_DataLogicaChiusuraBilancio = QStringLiteral("31/12/2026");
             f->txtDataComp->SetText(dataVuota);
         },
         kObbligatorio + "\nCompet.", vbExclamation, [](auto* f) -> QWidget* { return f->txtDataComp; }},
        {"14 competenza oltre la chiusura",
         [](auto* f) {
             // The closing date lies before the competence date of 15/03/2026, so the entry would
             // fall outside the fiscal year.
             f->str_DataLogicaChiusuraBilancio = QStringLiteral("31/12/2025");
             f->txtDataComp->SetText(QStringLiteral("15/03/2026"));
         },
         QStringLiteral("La data di competenza non deve essere superiore alla data di fine esercizio."), vbExclamation,
         [](auto* f) -> QWidget* { return f->txtDataComp; }},
        {"15 protocollo", [](auto* f) { f->str_TipoRegistroIva = QStringLiteral("2"); }, kObbligatorio + "\nProtoc.", vbExclamation,
         [](auto* f) -> QWidget* { return f->txtProtocollo; }},
        {"conto IVA", [](auto* f) { f->txtCIva->clear(); },
         QStringLiteral("Sottoconto IVA non codificato in Tabella Riferimenti."), vbCritical,
         [](auto* f) -> QWidget* { return f->txtCodIva; }},
        {"16 nessun rigo", [](auto* f) { f->vsMovimenti->setRows(1); }, QStringLiteral("Inserire almeno un rigo."),
         vbExclamation, [](auto* f) -> QWidget* { return f->txtDare; }},
        {"17 righe contabili", [this](auto*) { righe(1000); }, QStringLiteral("Inserire meno di 999 righe contabili."),
         vbExclamation, nullptr},
        {"18 righe IVA", [](auto* f) { f->vsIVA->setRows(1001); }, QStringLiteral("Inserire meno di 999 righe IVA."),
         vbExclamation, nullptr},
        {"19 causale di riga", [](auto* f) { f->vsMovimenti->setTextMatrix(2, 4, QStringLiteral("02")); },
         QStringLiteral("La causale indicata nella riga 2 con codice '02' è diversa da quella di testata '01'.") +
             QChar(13) + QStringLiteral("Impossibile memorizzare."),
         vbExclamation, nullptr},
    };
    // The fixture itself passes.
    EXPECT_TRUE(w->Verifica_campi_obbligatori());
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().join(QLatin1Char('\n')).toStdString();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A new window and a new fixture for every case, so that nothing one case leaves behind,
        // such as the 1001 VAT rows of case 18, can be the cause of the next refusal. The old
        // window goes before SetUp opens another.
        w.reset();
        ui.messages.clear();
        SetUp();
        // A fatal failure inside SetUp does not stop its caller, so the loop has to ask for it
        // before it uses the window.
        ASSERT_FALSE(HasFatalFailure());
        c.guasta(w.get());
        // Runs after the damage, since changing fields and grids may move the focus or record
        // messages that do not belong to the check.
        neutro();
        EXPECT_FALSE(w->Verifica_campi_obbligatori());
        // Comparing the whole list also proves that no second message followed. It is an ASSERT
        // because the next lines read the first message.
        ASSERT_EQ(messaggi(), QStringList{c.messaggio});
        // In a message box style the icon sits in the bits of 0x70: vbExclamation is 48, or 0x30,
        // and passes the mask whole, while the buttons in the low bits, such as vbYesNo with 4,
        // drop out.
        EXPECT_EQ(ui.messages[0].style & 0x70, c.icona);
        EXPECT_EQ(ui.messages[0].title, w->windowTitle());
        EXPECT_EQ(ui.beeps, 1);
        QWidget* atteso = c.focus ? c.focus(w.get()) : static_cast<QWidget*>(w->txtNoteReg);
        QWidget* attuale = w->focusWidget();
        // Date and amount fields are composite widgets whose inner line edit takes the focus, so a
        // focused child of the expected field counts too.
        EXPECT_TRUE(attuale == atteso || atteso->isAncestorOf(attuale))
            << (attuale ? attuale->objectName().toStdString() : std::string("none"));
    }
}

// Side effects of the refusals: the competence date made editable, the closing
// date proposed in the competence date; the row causal test switched off.
TEST_P(Controlli, EffettiEImpostazione) {
    w->txtCompetenzaIva->SetText(QStringLiteral("__/__/____"));
    mfc::DisabilitaControllo(w->txtCompetenzaIva, false);
    EXPECT_FALSE(w->Verifica_campi_obbligatori());
    EXPECT_TRUE(w->txtCompetenzaIva->isEnabled());
    w->txtCompetenzaIva->SetText(QStringLiteral("15/03/2026"));

    // The refusal itself writes the closing date into the empty competence field, which is why the
    // second call passes with nothing typed in between. 31/12/2026 is not later than the closing
    // date, and for a closing entry it may be later than the registration.
    w->str_DataLogicaChiusuraBilancio = QStringLiteral("31/12/2026");
    w->txtDataComp->SetText(QStringLiteral("__/__/____"));
    EXPECT_FALSE(w->Verifica_campi_obbligatori());
    EXPECT_EQ(w->txtDataComp->Text(), QStringLiteral("31/12/2026"));
    EXPECT_TRUE(w->Verifica_campi_obbligatori());

    w->vsMovimenti->setTextMatrix(1, 4, QStringLiteral("02"));
    EXPECT_FALSE(w->Verifica_campi_obbligatori());
    // Inserted with the window open and after a call that refused, so the setting has to be read
    // again at each check and not remembered from before.
    esegui(QStringLiteral("INSERT INTO [Riferimenti Standard] ([Nome riferimento], [Valore riferimento]) "
                          "VALUES ('Prima nota no avvisi causale diversa testata', '1')"));
    neutro();
    EXPECT_TRUE(w->Verifica_campi_obbligatori());
    EXPECT_TRUE(messaggi().isEmpty());
}

// Row limits: 999 lines pass, 1000 are refused, the transfer lines of
// non-deductible VAT counted with the accounting rows.
TEST_P(Controlli, LimiteRighe) {
    righe(999);
    EXPECT_TRUE(w->Verifica_campi_obbligatori());
    righe(1000);
    neutro();
    EXPECT_FALSE(w->Verifica_campi_obbligatori());
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Inserire meno di 999 righe contabili.")});
    righe(998);
    neutro();
    EXPECT_TRUE(w->Verifica_campi_obbligatori());
    // The 998 accounting rows alone passed. With one transfer line for each of these two VAT rows
    // the count is 998 + 2 = 1000, the first number refused. The account in column 6 is what sets
    // these rows apart from the fixture's VAT row.
    for (int i = 0; i < 2; ++i) {
        QStringList iva(16);
        iva[0] = QStringLiteral("050");
        iva[6] = QStringLiteral("9701001");
        w->vsIVA->InsertRow(iva);
    }
    neutro();
    EXPECT_FALSE(w->Verifica_campi_obbligatori());
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Inserire meno di 999 righe contabili.")});
    EXPECT_EQ(ui.beeps, 1);
    // Here the grid takes the focus, whereas 1000 plain rows give the same message and leave the
    // focus alone, as case 17 of Rifiuti shows. The two refusals must stay distinct.
    EXPECT_EQ(w->focusWidget(), w->vsMovimenti);
}

// Warnings: No stops with False, Yes goes on to the next.
TEST_P(Controlli, Avvisi) {
    // Transferred by two programs: asked in order; No to the second stops.
    w->vsMovimenti->setTextMatrix(1, 10, QStringLiteral("1"));
    // The marks sit in different grids, column 10 of the accounting rows and column 12 of the VAT
    // rows, and one call has to find both.
    w->vsIVA->setTextMatrix(1, 12, QStringLiteral("1"));
    ui.answer(vbYes);
    ui.answer(vbNo);
    EXPECT_FALSE(w->Verifica_campi_obbligatori());
    EXPECT_EQ(messaggi(), (QStringList{
                              QStringLiteral("Registrazione già trasferita con il programma trasferimenti Quirn. Vuoi continuare"),
                              QStringLiteral("Registrazione già trasferita con il programma trasferimenti Sabeln. Vuoi continuare")}));
    EXPECT_EQ(ui.message(0).style & 0x70, vbQuestion);
    EXPECT_EQ(ui.beeps, 2);
    w->vsMovimenti->setTextMatrix(1, 10, QString());
    w->vsIVA->setTextMatrix(1, 12, QString());

    // Balance, then the missing side: "avere" with debit rows only, "dare" otherwise.
    struct Lato {
        const char *dare1, *avere2, *lato;
    };
    // Only these two cells hold accounts in the two rows, so they decide which side is missing. An
    // account in row 1 alone leaves credit empty, hence "avere"; one in row 2 alone leaves debit
    // empty; with neither, the debit side is named.
    for (const Lato& l : {Lato{"0601001", "", "avere"}, Lato{"", "0802001", "dare"}, Lato{"", "", "dare"}}) {
        SCOPED_TRACE(l.lato);
        w->vsMovimenti->setTextMatrix(1, 0, QString::fromLatin1(l.dare1));
        w->vsMovimenti->setTextMatrix(2, 1, QString::fromLatin1(l.avere2));
        w->lblQuadratura->show();
        neutro();
        // Yes to the balance question is what lets the second question appear; No to that one ends
        // the check.
        ui.answer(vbYes);
        ui.answer(vbNo);
        EXPECT_FALSE(w->Verifica_campi_obbligatori());
        EXPECT_EQ(messaggi(),
                  (QStringList{QStringLiteral("Attenzione manca quadratura. Vuoi proseguire con il salvataggio dei dati?"),
                               QStringLiteral("Attenzione manca il sottoconto ") + QString::fromLatin1(l.lato) +
                                   QStringLiteral(". Vuoi proseguire con il salvataggio dei dati?")}));
    }
    // The same window serves the rest of the test, so the accounts and the balance go back to the
    // passing state, or the next part would meet these questions first.
    w->vsMovimenti->setTextMatrix(1, 0, QStringLiteral("0601001"));
    w->vsMovimenti->setTextMatrix(2, 1, QStringLiteral("0802001"));
    w->lblQuadratura->hide();

    // An invoice without the customer on its first row.
    w->vsMovimenti->setTextMatrix(1, 3, QString());
    neutro();
    ui.answer(vbNo);
    EXPECT_FALSE(w->Verifica_campi_obbligatori());
    ASSERT_EQ(messaggi().size(), 1);
    EXPECT_TRUE(messaggi()[0].startsWith(QStringLiteral("Attenzione con questo tipo di causale")));
    // No answer is queued for the call that follows, so the question about the customer is taken
    // as Yes.
    neutro();
    EXPECT_TRUE(w->Verifica_campi_obbligatori()) << "Yes goes on";
    w->vsMovimenti->setTextMatrix(1, 3, QStringLiteral("000012"));
}

// The company's journal dates: the last journal print for every entry, the valid
// period only for a new one; the euro typed as currency; the empty rate.
TEST_P(Controlli, DateEValuta) {
    // The period starts on 01/04 and ends on 10/03, back to front on purpose: the single
    // registration date of 15/03/2026 is then before its start and after its end. It also equals
    // the last journal print, which is enough for that question. One call thus raises all three.
    esegui(QStringLiteral("INSERT INTO [Progressivi Azienda Ravo] ([UltimaStampaGiornale], [DataInizioPNValida], "
                          "[DataFinePNValida]) VALUES (?, ?, ?)"),
           {Variant(QDateTime(QDate(2026, 3, 15), QTime())), Variant(QDateTime(QDate(2026, 4, 1), QTime())),
            Variant(QDateTime(QDate(2026, 3, 10), QTime()))});
    ui.answer(vbYes);
    ui.answer(vbYes);
    ui.answer(vbNo);
    EXPECT_FALSE(w->Verifica_campi_obbligatori());
    const QString cr(QChar(13));
    const QString ugualmente = QStringLiteral("Vuoi proseguire ugualmente con il salvataggio dei dati?");
    EXPECT_EQ(messaggi(),
              (QStringList{QStringLiteral("Attenzione la data di registrazione è minore o uguale alla data di ultima "
                                          "stampa del libro giornale 15/03/2026") + cr + ugualmente,
                           QStringLiteral("Attenzione la data di registrazione è minore della data di inizio validità "
                                          "della prima nota 01/04/2026") + cr + ugualmente,
                           QStringLiteral("Attenzione la data di registrazione è maggiore della data di fine validità "
                                          "della prima nota 10/03/2026") + cr + ugualmente}));
    EXPECT_EQ(ui.beeps, 2) << "the last one without a beep";

    // A stored entry is asked only about the journal print.
    w->lblNuovaReg->hide();
    // With the answers used up, the journal print question gets the default Yes. A single message
    // shows that the two period questions were not asked.
    neutro();
    EXPECT_TRUE(w->Verifica_campi_obbligatori());
    EXPECT_EQ(messaggi().size(), 1);

    // The euro typed: No returns to the currency; the empty rate became 1 anyway.
    esegui(QStringLiteral("DELETE FROM [Progressivi Azienda Ravo]"));
    w->txtCambio->SetText(QString());
    // Known, so that leaving the field looks nothing up.
    esegui(QStringLiteral("DELETE FROM [Valute] WHERE [Codice Valuta] = '901'"));
    esegui(QStringLiteral("INSERT INTO [Valute] ([Codice Valuta], [Descrizione valuta], [Numero decimali valuta]) "
                          "VALUES ('901', 'Euro', 2)"));
    w->txtCodValuta->setText(QStringLiteral("901"));
    neutro();
    ui.answer(vbNo);
    EXPECT_FALSE(w->Verifica_campi_obbligatori());
    ASSERT_EQ(messaggi().size(), 1);
    EXPECT_TRUE(messaggi()[0].startsWith(QStringLiteral("Il codice valuta indicato è uguale")));
    EXPECT_TRUE(messaggi()[0].contains(QStringLiteral("\r\nSi desidera proseguire ugualmente?")));
    EXPECT_EQ(ui.beeps, 2);
    EXPECT_EQ(w->focusWidget(), w->txtCodValuta);
    EXPECT_EQ(w->txtCambio->Text(), QStringLiteral("1,00000"));
    neutro();
    EXPECT_TRUE(w->Verifica_campi_obbligatori()) << "Yes saves";
}

// Printed entries: the journal book refuses whatever changed; the VAT registers
// refuse another counterpart or any of the ten header values, not a description.
TEST_P(Controlli, RegistrazioniStampate) {
    // G in the second place is the journal book's flag, and it is enough to refuse the entry with
    // the rest of the fixture untouched.
    w->vsMovimenti->setTextMatrix(2, 8, QStringLiteral(" G1"));
    EXPECT_FALSE(w->Verifica_campi_obbligatori());
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Registrazione già stampata su bollato.") + QChar(13) +
                                      QStringLiteral("Impossibile memorizzare variazioni.")});
    w->vsMovimenti->setTextMatrix(2, 8, QString());
    // The array is used from index 1, and this count says how many of its places are in use. It
    // goes back to 0 below so that the stored entry is not still held by the journal book.
    w->int_NumIndicatoriGiroconto = 1;
    w->arr_IndicatoriGiroconto[1] = QStringLiteral(" G");
    neutro();
    EXPECT_FALSE(w->Verifica_campi_obbligatori()) << "a hidden transfer row counts";
    w->int_NumIndicatoriGiroconto = 0;

    memorizzata();
    w->vsMovimenti->setTextMatrix(2, 6, QStringLiteral("descrizione cambiata"));
    neutro();
    EXPECT_TRUE(w->Verifica_campi_obbligatori());
    EXPECT_TRUE(messaggi().isEmpty()) << messaggi().join(QLatin1Char('\n')).toStdString();

    const QString testata = QStringLiteral("Per la registrazione già stampata sui registri IVA sono stati modificati "
                                           "i dati di testata.") + QChar(13) + QStringLiteral("Impossibile memorizzare variazioni.");
    struct Caso {
        const char* nome;
        std::function<void()> cambia, ripristina;
    };
    auto* f = w.get();
    // Reads the current text when the table is built and returns two actions, one that writes the
    // new value and one that puts the old text back. The table must therefore be built while the
    // fields still agree with the stored line.
    const auto testo = [](QLineEdit* e, const char* v) {
        const QString prima = e->text();
        return std::make_pair(std::function<void()>([e, v] { e->setText(QString::fromLatin1(v)); }),
                              std::function<void()>([e, prima] { e->setText(prima); }));
    };
    // The same pair for the composite fields, which are read and written through Text and SetText
    // instead of the line edit's own methods.
    const auto box = [](client::CampoComposto* e, const char* v) {
        const QString prima = e->Text();
        return std::make_pair(std::function<void()>([e, v] { e->SetText(QString::fromLatin1(v)); }),
                              std::function<void()>([e, prima] { e->SetText(prima); }));
    };
    const std::vector<std::pair<const char*, std::pair<std::function<void()>, std::function<void()>>>> casi = {
        {"txtCompetenzaIva", box(f->txtCompetenzaIva, "14/03/2026")},
        {"txtDataDoc", box(f->txtDataDoc, "09/03/2026")},
        {"txtDataReg", box(f->txtDataReg, "16/03/2026")},
        {"txtNumeroDoc", testo(f->txtNumeroDoc, "6")},
        {"txtProtocollo", testo(f->txtProtocollo, "3")},
        {"txtCodCausale", testo(f->txtCodCausale, "02")},
        {"txtSerieDoc", testo(f->txtSerieDoc, "B")},
        {"txtRegistroIva", testo(f->txtRegistroIva, "02")},
        {"txtCodValuta", testo(f->txtCodValuta, "902")},
        {"txtCambio", box(f->txtCambio, "1,10000")},
    };
    for (const auto& [nome, azioni] : casi) {
        SCOPED_TRACE(nome);
        azioni.first();
        // The row causal follows the header's, so that only the header test speaks.
        for (int r = 1; r < w->vsMovimenti->Rows(); ++r) w->vsMovimenti->setTextMatrix(r, 4, w->txtCodCausale->text());
        neutro();
        EXPECT_FALSE(w->Verifica_campi_obbligatori());
        // value(0) gives an empty string when nothing was recorded, so a missing message fails the
        // comparison instead of reading past the end of the list.
        EXPECT_EQ(messaggi().value(0), testata);
        EXPECT_EQ(ui.beeps, 0) << "no beep";
        azioni.second();
        // Brings the rows back in step with the restored header; otherwise the causal check on
        // rows could refuse the next case before the header test is reached.
        for (int r = 1; r < w->vsMovimenti->Rows(); ++r) w->vsMovimenti->setTextMatrix(r, 4, w->txtCodCausale->text());
    }
    neutro();
    EXPECT_TRUE(w->Verifica_campi_obbligatori()) << "back as stored";

    // The stored line has customer 000012. Once the code differs, the message names the
    // counterpart and no longer the header.
    w->vsMovimenti->setTextMatrix(1, 3, QStringLiteral("000013"));
    neutro();
    EXPECT_FALSE(w->Verifica_campi_obbligatori());
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Per la registrazione già stampata sui registri IVA è stata "
                                                     "modificata la controparte.") +
                                      QChar(13) + QStringLiteral("Impossibile memorizzare variazioni.")});
}

// The flags and the transfer marks of both grids and of the hidden transfer rows.
TEST_P(Controlli, RegistrazioneBloccata) {
    struct Caso {
        int griglia, colonna;
        const char* valore;
        int flag;   // 0 journal, 1 VAT registers, 2-5 the transfers
    };
    // Each case sets one cell and names the one output that must become true. The flags and marks
    // are tried on either grid: columns 10 and 12 on the accounting rows, 11 and 13 on the VAT
    // rows.
    const Caso casi[] = {{0, 8, " G", 0}, {1, 8, "R", 1}, {0, 10, "1", 2}, {1, 11, "1", 3}, {0, 12, "1", 4}, {1, 13, "1", 5}};
    std::array<bool, 6> f{};
    EXPECT_FALSE(w->IsRegistrazioneBloccata(f[0], f[1], f[2], f[3], f[4], f[5]));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.flag);
        FlexGrid* g = c.griglia == 0 ? w->vsMovimenti : w->vsIVA;
        g->setTextMatrix(1, c.colonna, QString::fromLatin1(c.valore));
        EXPECT_TRUE(w->IsRegistrazioneBloccata(f[0], f[1], f[2], f[3], f[4], f[5]));
        // The array is reused from case to case, so this also proves that a call sets the other
        // five outputs to false and does not leave the previous case's flag standing.
        for (int i = 0; i < 6; ++i) EXPECT_EQ(f[i], i == c.flag) << i;
        g->setTextMatrix(1, c.colonna, QString());
    }
    // "G" in the first place or "R" in the second is no flag.
    w->vsMovimenti->setTextMatrix(1, 8, QStringLiteral("GR"));
    EXPECT_FALSE(w->IsRegistrazioneBloccata(f[0], f[1], f[2], f[3], f[4], f[5]));
    // Only the first int_NumIndicatoriGiroconto transfer rows count.
    w->arr_IndicatoriGiroconto[2] = QStringLiteral("R");
    w->int_NumIndicatoriGiroconto = 1;
    EXPECT_FALSE(w->IsRegistrazioneBloccata(f[0], f[1], f[2], f[3], f[4], f[5]));
    w->int_NumIndicatoriGiroconto = 2;
    EXPECT_TRUE(w->IsRegistrazioneBloccata(f[0], f[1], f[2], f[3], f[4], f[5]));
    EXPECT_TRUE(f[1]);
}

// The method changes the string in place: it pads it to ten places and writes
// str_OperativitaContabile in the third, keeping what stands around it. "RGxabcdefg" with 2 loses
// only its x, and "R" with 0 gets a blank in the second place so that the 0 still falls in the
// third.
TEST_P(Controlli, Stringa10Indicatori) {
    struct Caso {
        const char *prima, *operativita, *dopo;
    };
    const Caso casi[] = {
        {"RG", "1", "RG1       "},
        {"RGxabcdefg", "2", "RG2abcdefg"},
        {"", "", "          "},
        {"R", "0", "R 0       "},
    };
    for (const Caso& c : casi) {
        // The third character comes from the window's own field, not from an argument, so it has
        // to be set before the call.
        w->str_OperativitaContabile = QString::fromLatin1(c.operativita);
        QString s = QString::fromLatin1(c.prima);
        w->AggiornaStringa10Indicatori(s);
        EXPECT_EQ(s, QString::fromLatin1(c.dopo)) << c.prima;
    }
}

// GoogleTest runs TEST_P bodies only for a suite that has been instantiated, and no other line
// here names this one for that purpose.
RAVO_BOTH_KINDS(Controlli);

} // namespace
