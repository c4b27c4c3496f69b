// The journal-entry window after saving an entry whose causal moves fixed assets:
// the default asset causal of each movement kind, and the movement window opened
// on the registration's movement or prefilled with a new one; the journal waits,
// disabled, until it closes.
#include "PrimaNotaTest.h"
#include "assetprocessing/frmCespitiMovimenti.h"
#include "controls/FormRegistry.h"
#include <QComboBox>
#include <QTimer>

using namespace ravo;
using namespace ravo::test;

namespace {

using client::frmCespitiMovimenti;

// A copy of what the movement window showed. The window is closed in the same timer tick that
// reads it, so the tests can only check these values afterwards. If aperto is still false, no
// window was seen.
struct VistoMovimento {
    bool aperto = false;
    QString titolo, numero, causale, desCausale, data, competenza, numReg, dataDoc, numeroDoc, serieDoc, tipo, cliFor,
        ragioneSociale, valuta, cambio, imponibile;
    bool imponibileVisibile = false, padreDisabilitato = false;
    std::map<QString, bool> strumenti;
};

// Each test prepares an entry, calls osserva() to arm the watch, triggers the journal and then
// reads visto. The watch must come first, because the journal's call does not return while the
// movement window is open.
class MovimentoCespiti : public PrimaNotaTest {
public:
    void SetUp() override {
        PrimaNotaTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // With no movements stored, the first new one is expected to be number 1, and the only
        // supplier is the one inserted below.
        for (const char* t : {"CespitiMovimentiTestate", "CespitiMovimentiRighe", "Anagrafica Fornitori"})
            esegui(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        esegui(QStringLiteral("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], "
                              "[SottocontoApparten]) VALUES ('000005', 'Bianchi Srl', '1401001')"));
        // One recognisable default causal per kind.
        QStringList colonne;
        // The value is the four letters after the six of "CausAm": CausAmDismissione gets 'Dism'.
        // Both VarFondo columns come out as 'VarF', so a test that must tell them apart changes
        // one of them.
        for (const char* c : {"CausAmAcquisto", "CausAmDismissione", "CausAmManutenzione", "CausAmRivalutazione",
                              "CausAmSvalutazione", "CausAmOneriSpese", "CausAmPlusvalReinvestita", "CausAmAmmOrd",
                              "CausAmAmmAnt", "CausAmVarFondoAmmOrd", "CausAmVarFondoAmmAnt"})
            colonne << QStringLiteral("[%1] = '%2'").arg(QString::fromLatin1(c), QString::fromLatin1(c).mid(6, 4));
        esegui(QStringLiteral("UPDATE [Riferimenti Contabili] SET ") + colonne.join(QStringLiteral(", ")));
        // Runs after the general update, which had set this column to 'Acqu'. The purchase tests
        // need a code that has a description, ACQUISTO.
        esegui(QStringLiteral("UPDATE [Riferimenti Contabili] SET [CausAmAcquisto] = '01'"));
        // The journal reaches the movement window through this registration. One test removes it
        // to see the journal work without that window.
        FormRegistry::Register(QStringLiteral("frmCespitiMovimenti"), [] { return new frmCespitiMovimenti; });
        apri();
    }
    void TearDown() override {
        // The timer's callback uses both this fixture and the journal window, so it has to be gone
        // before the base class takes the window down.
        timer.reset();
        FormRegistry::Unregister(QStringLiteral("frmCespitiMovimenti"));
        PrimaNotaTest::TearDown();
    }
    // Watches for the movement window, records it and closes it without saving.
    void osserva() {
        // Cleared on each call, so that a window seen earlier in the same test cannot satisfy a
        // later check.
        visto = {};
        // One watch at a time, gone with the test.
        timer = std::make_unique<QTimer>();
        timer->setInterval(5);
        QObject::connect(timer.get(), &QTimer::timeout, [this] {
            frmCespitiMovimenti* m = nullptr;
            // Only a visible window counts, so one that is hidden or already closed but not yet
            // destroyed is passed over.
            for (QWidget* t : QApplication::topLevelWidgets())
                if (auto* f = qobject_cast<frmCespitiMovimenti*>(t); f && f->isVisible()) m = f;
            // Nothing open yet: the timer keeps running and looks again at the next tick.
            if (!m) return;
            // Stopped before anything else, so each call to osserva() records one window and no
            // later tick can overwrite the record.
            timer->stop();
            visto.aperto = true;
            visto.titolo = m->windowTitle();
            visto.numero = m->txtNumeroMovimento->text();
            visto.causale = m->txtCodCausale->text();
            visto.desCausale = m->txtDesCausale->text();
            visto.data = m->txtDataMovimento->Text();
            visto.competenza = m->txtDataCompetenza->Text();
            visto.numReg = m->txtNumReg->text();
            visto.dataDoc = m->txtDataDoc->Text();
            visto.numeroDoc = m->txtNumeroDoc->text();
            visto.serieDoc = m->txtSerieDoc->text();
            visto.tipo = m->cmbTipo->currentText();
            visto.cliFor = m->txtCliFor->text();
            visto.ragioneSociale = m->txtRagioneSociale->text();
            visto.valuta = m->txtCodValuta->text();
            visto.cambio = m->txtCambio->Text();
            visto.imponibile = m->txtImponibileDoc->Text();
            // Visibility is asked relative to the movement window, and both the amount and its
            // label must be shown.
            visto.imponibileVisibile = m->txtImponibileDoc->isVisibleTo(m) && m->lblImponibileDoc->isVisibleTo(m);
            // Has to be read now, while the movement window is still open, since the journal is
            // enabled again once it closes.
            visto.padreDisabilitato = !w->isEnabled();
            for (const char* n : {"mnuPrecedente", "mnuSuccessivo", "mnuNuovo", "mnuCancella", "mnuRipristina",
                                  "mnuSalvaRitorna", "mnuChiudi"})
                visto.strumenti[QString::fromLatin1(n)] =
                    m->acbControlli->Tool(QStringLiteral("tlbStandard"), QString::fromLatin1(n))->Visible();
            // Cleared before closing, so that the prefilled data does not count as changes to be
            // saved.
            m->DatiModificati = false;
            m->close();
        });
        timer->start();
    }
    // Writes a grid row directly, without the checks of the entry fields. Columns 0 and 1 are the
    // debit and credit accounts, 3 the customer or supplier code, 4 the causal, 5 the amount and 7
    // the C or F indicator. The other cells stay empty.
    void movimento(const QString& dare, const QString& avere, const QString& cliFor, const QString& tipo,
                   const QString& importo) {
        QStringList celle(16);
        celle[0] = dare;
        celle[1] = avere;
        celle[3] = cliFor;
        celle[4] = QStringLiteral("65");
        celle[5] = importo;
        celle[7] = tipo;
        w->vsMovimenti->InsertRow(celle);
    }
    // Columns 2 and 3 hold the taxable amount and the tax, 4 the non-deductible percentage and 6
    // the counter account that decides whether the non-deductible share is a cost. Code and rate
    // are fixed, so callers must pass a tax that fits 22%.
    void iva(const QString& imponibile, const QString& imposta, const QString& indetraibile, const QString& conto) {
        QStringList celle(16);
        celle[0] = QStringLiteral("022");
        celle[1] = QStringLiteral("22");
        celle[2] = imponibile;
        celle[3] = imposta;
        celle[4] = indetraibile;
        celle[6] = conto;
        w->vsIVA->InsertRow(celle);
    }
    // The header of a purchase shown in the window, without saving.
    void testataAcquisto(const QString& numeroReg) {
        // Kind 1 is the purchase. The three dates below all differ, so a value copied from the
        // wrong field shows up in the checks. The exchange rate is left empty on purpose, to test
        // its default.
        w->str_OperativitaCespiti = QStringLiteral("1");
        w->txtNumeroReg->setText(numeroReg);
        w->txtDataReg->SetText(QStringLiteral("15/02/2026"));
        w->txtDataComp->SetText(QStringLiteral("14/02/2026"));
        w->txtDataDoc->SetText(QStringLiteral("10/02/2026"));
        w->txtNumeroDoc->setText(QStringLiteral("321"));
        w->txtSerieDoc->setText(QStringLiteral("B"));
        w->txtCodValuta->setText(QStringLiteral("USD"));
        w->txtDesValuta->setText(QStringLiteral("Dollaro"));
        w->txtCambio->SetText(QString());
    }
    VistoMovimento visto;
    std::unique_ptr<QTimer> timer;
};

// Kind 1 gives '01' because the set-up overrides that column. The other kinds with a default give
// the four letters of their own column. Kinds without one, zero, an empty text, a fraction and a
// negative number must all give an empty causal.
TEST_P(MovimentoCespiti, CausaleDiOgniTipoDiMovimento) {
    const std::map<QString, QString> attesi{
        {"1", "01"},   {"2", "Dism"},  {"3", "Manu"},  {"4", "Riva"},  {"5", "Sval"},  {"6", "Oner"},
        {"7", ""},     {"8", "Plus"},  {"9", ""},      {"10", ""},     {"11", "AmmO"}, {"12", "AmmA"},
        {"13", "VarF"}, {"14", "VarF"}, {"15", ""},     {"0", ""},      {"", ""},       {"1,5", ""},
        {"-1", ""}};
    for (const auto& [tipo, causale] : attesi)
        EXPECT_EQ(w->GetCausaleCespitiOperativita(tipo), causale) << tipo.toStdString();
    // 13 and 14 are told apart by their own columns.
    esegui(QStringLiteral("UPDATE [Riferimenti Contabili] SET [CausAmVarFondoAmmAnt] = 'VFA'"));
    EXPECT_EQ(w->GetCausaleCespitiOperativita(QStringLiteral("14")), "VFA");
    // Checked again to show that changing the column of kind 14 left kind 13 alone.
    EXPECT_EQ(w->GetCausaleCespitiOperativita(QStringLiteral("13")), "VarF");
}

TEST_P(MovimentoCespiti, NuovoMovimentoPrecompilatoDallaRegistrazione) {
    testataAcquisto(QStringLiteral("00077"));
    movimento(QStringLiteral("0202002"), QString(), QString(), QString(), QStringLiteral("1.000,00"));
    movimento(QString(), QStringLiteral("1401001"), QStringLiteral("000005"), QStringLiteral("F"),
              QStringLiteral("1.220,00"));
    // Half the VAT of the first row goes to cost (a counter account); the second row's share does not.
    iva(QStringLiteral("1.000,00"), QStringLiteral("220,00"), QStringLiteral("50"), QStringLiteral("0202002"));
    // Half of this VAT is 11,00, but with no counter account it stays out. Counting it would turn
    // the expected 1.210,00 into 1.221,00.
    iva(QStringLiteral("100,00"), QStringLiteral("22,00"), QStringLiteral("50"), QString());
    osserva();
    // Returns only after the timer has recorded and closed the movement window, so visto is
    // complete on the next line.
    EXPECT_TRUE(w->MovimentaCespiti());
    ASSERT_TRUE(visto.aperto);
    EXPECT_EQ(visto.titolo, "Prima nota -> Generazione movimenti cespiti");
    EXPECT_EQ(visto.numero, "1") << "the next free number proposed, for the user to confirm";
    EXPECT_EQ(visto.causale, "01");
    EXPECT_EQ(visto.desCausale, "ACQUISTO");
    EXPECT_EQ(visto.data, "15/02/2026") << "movement date = registration date";
    EXPECT_EQ(visto.competenza, "14/02/2026");
    EXPECT_EQ(visto.numReg, "00077");
    EXPECT_EQ(visto.dataDoc, "10/02/2026");
    EXPECT_EQ(visto.numeroDoc, "321");
    EXPECT_EQ(visto.serieDoc, "B");
    EXPECT_EQ(visto.tipo, "Fornitore") << "a purchase causal's counterpart";
    EXPECT_EQ(visto.cliFor, "000005");
    EXPECT_EQ(visto.ragioneSociale, "Bianchi Srl");
    EXPECT_EQ(visto.valuta, "USD");
    EXPECT_EQ(mcr::ConvertiInDouble(Variant(visto.cambio)), 1.0) << "an empty rate shown as 1";
    EXPECT_EQ(visto.imponibile, "1.210,00") << "taxable 1.100 + 110 non-deductible to a counter account";
    EXPECT_TRUE(visto.imponibileVisibile);
    EXPECT_TRUE(visto.padreDisabilitato);
    const std::map<QString, bool> strumenti{{"mnuPrecedente", false}, {"mnuSuccessivo", false}, {"mnuNuovo", false},
                                            {"mnuCancella", false},   {"mnuRipristina", false}, {"mnuSalvaRitorna", true},
                                            {"mnuChiudi", true}};
    EXPECT_EQ(visto.strumenti, strumenti);
    EXPECT_TRUE(w->isEnabled());

    // A supplier not in the archive: its code, no name; no VAT rows: Imp. doc. 0,00.
    w->vsMovimenti->setTextMatrix(2, 3, QStringLiteral("000099"));
    w->vsIVA->setRows(1);
    // A rate that is present must reach the movement as it is. The 1 seen above stands in only for
    // an empty one.
    w->txtCambio->SetText(QStringLiteral("1,2"));
    osserva();
    w->MovimentaCespiti();
    ASSERT_TRUE(visto.aperto);
    EXPECT_EQ(visto.cliFor, "000099");
    EXPECT_EQ(visto.ragioneSociale, "");
    EXPECT_EQ(visto.imponibile, "0,00");
    EXPECT_EQ(mcr::ConvertiInDouble(Variant(visto.cambio)), 1.2);
}

TEST_P(MovimentoCespiti, MovimentoCollegatoRiapertoInRettifica) {
    // A registration linked to a movement numbered past 16 bits.
    esegui(QStringLiteral("INSERT INTO [CespitiMovimentiTestate] ([NumeroMovimento], [DataMovimento], [DataCompetenza], "
                          "[CausaleCespiti], [NumeroRegistrazione], [IndClienteFornitore], [CodClienteFornitore], "
                          "[NumeroDocumento]) VALUES (40000, ?, ?, '03', '00078', 'F', '000005', 55)"),
           {Variant(QDateTime(QDate(2025, 6, 1), QTime())), Variant(QDateTime(QDate(2025, 6, 1), QTime()))});
    // The same registration number as the stored movement, which is how the journal finds it. The
    // header's dates, document number and currency differ from the stored ones, so any copying
    // would be noticed.
    testataAcquisto(QStringLiteral("00078"));
    movimento(QString(), QStringLiteral("1401001"), QStringLiteral("000005"), QStringLiteral("F"),
              QStringLiteral("122,00"));
    // Nothing is non-deductible here, so the amount shown is the bare taxable 100,00.
    iva(QStringLiteral("100,00"), QStringLiteral("22,00"), QStringLiteral("0"), QString());
    osserva();
    w->MovimentaCespiti();
    ASSERT_TRUE(visto.aperto);
    EXPECT_EQ(visto.titolo, "Prima nota -> Rettifica movimenti cespiti");
    EXPECT_EQ(visto.numero, "40000");
    EXPECT_EQ(visto.data, "01/06/2025") << "the stored movement, not the entry's dates";
    EXPECT_EQ(visto.causale, "03");
    EXPECT_EQ(visto.numeroDoc, "55");
    EXPECT_NE(visto.valuta, "USD") << "nothing of the entry copied";
    EXPECT_EQ(visto.imponibile, "100,00") << "only Imp. doc.";
    EXPECT_TRUE(visto.imponibileVisibile);
}

TEST_P(MovimentoCespiti, NessunaFinestraSenzaTipoOFinestra) {
    testataAcquisto(QStringLiteral("00079"));
    // Blanks around the kind must not matter: spaces alone count as empty, and a zero between
    // spaces counts as zero.
    for (const char* tipo : {"", "0", "  ", " 0 "}) {
        w->str_OperativitaCespiti = QString::fromLatin1(tipo);
        osserva();
        EXPECT_TRUE(w->MovimentaCespiti());
        // With no window to wait for, the call above returns at once. This wait gives the 5 ms
        // timer several ticks in which it would notice a window opened by mistake.
        QTest::qWait(30);
        EXPECT_FALSE(visto.aperto) << '"' << tipo << '"';
    }
    // Kinds without a default causal still open the window, with the causal empty.
    for (const char* tipo : {"7", "9", "10", "15"}) {
        w->str_OperativitaCespiti = QString::fromLatin1(tipo);
        osserva();
        w->MovimentaCespiti();
        ASSERT_TRUE(visto.aperto) << tipo;
        EXPECT_EQ(visto.causale, "") << tipo;
        // The header is still that of a purchase, so it is the kind that decides the counterpart,
        // not the entry.
        EXPECT_EQ(visto.tipo, "Nessuna") << tipo;
    }
    // Not in this build: the step is skipped and the journal stays usable.
    FormRegistry::Unregister(QStringLiteral("frmCespitiMovimenti"));
    // Back to a kind that opened the window in the other tests, so only the missing registration
    // can explain that none appears.
    w->str_OperativitaCespiti = QStringLiteral("1");
    osserva();
    EXPECT_TRUE(w->MovimentaCespiti());
    QTest::qWait(30);
    EXPECT_FALSE(visto.aperto);
    // The journal must not be left disabled when there is no window whose closing would enable it
    // again.
    EXPECT_TRUE(w->isEnabled());
}

TEST_P(MovimentoCespiti, NuovoSalvaEApreIlMovimento) {
    // A sales entry under a causal that records a disposal, keyed and saved with the tool.
    esegui(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], "
                          "[SottocontoApparten]) VALUES ('000012', 'Rossi Spa', '0601001')"));
    // Changed before the causal is keyed below, so that the entry is made under the disposal
    // setting.
    esegui(QStringLiteral("UPDATE [Causali Contabili] SET [OperativitaPartite] = '0', [OperativitaCespiti] = '2' "
                          "WHERE [CodiceCausale] = '01'"));
    // Replaces the 'Dism' given by the set-up, and is the code expected in the movement window
    // after the save.
    esegui(QStringLiteral("UPDATE [Riferimenti Contabili] SET [CausAmDismissione] = '02'"));
    digitaBox(w->txtDataReg, QStringLiteral("20032026"));
    tab(w->txtDataReg->lineEdit());
    digita(w->txtCodCausale, QStringLiteral("01"));
    tab(w->txtCodCausale);
    ASSERT_TRUE(w->NuovaRegistrazione());
    w->txtDataDoc->SetText(QStringLiteral("20/03/2026"));
    w->txtCompetenzaIva->SetText(QStringLiteral("20/03/2026"));
    w->txtNumeroDoc->setText(QStringLiteral("1"));
    w->txtRegistroIva->setText(QStringLiteral("01"));
    // The entry balances: 122,00 in debit to the customer against 100,00 in credit on this
    // causal's other row and 22,00 of VAT.
    QStringList c(16);
    c[0] = QStringLiteral("0601001");
    c[3] = QStringLiteral("000012");
    c[4] = QStringLiteral("01");
    c[5] = QStringLiteral("122,00");
    c[7] = QStringLiteral("C");
    w->vsMovimenti->InsertRow(c);
    // A new list each time, so that no cell of the previous row, such as the customer code, is
    // carried into the next one.
    c = QStringList(16);
    c[1] = QStringLiteral("2001001");
    c[4] = QStringLiteral("01");
    c[5] = QStringLiteral("100,00");
    w->vsMovimenti->InsertRow(c);
    c = QStringList(16);
    c[0] = QStringLiteral("022");
    c[1] = QStringLiteral("22");
    c[2] = QStringLiteral("100,00");
    c[3] = QStringLiteral("22,00");
    c[4] = QStringLiteral("0");
    w->vsIVA->InsertRow(c);
    // The rows were put straight into the grids, so the totals have to be brought up to date by
    // hand before saving.
    w->Aggiorna_Totali();
    // Without this flag the tool would find nothing to save and no movement window would open, as
    // the unchanged case below shows.
    w->bool_DatiModificati = true;
    osserva();
    w->Strumento(QStringLiteral("mnuNuovo"))->action()->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(visto.aperto) << messaggi().join('\n').toStdString();
    EXPECT_EQ(visto.titolo, "Prima nota -> Generazione movimenti cespiti");
    EXPECT_EQ(visto.causale, "02");
    EXPECT_EQ(visto.tipo, "Cliente") << "a disposal's counterpart";
    // The entry had no number when it was keyed, so this also shows that the window opens after
    // the save and not before it.
    EXPECT_EQ(visto.numReg, "00001") << "the number the save took";
    EXPECT_EQ(visto.cliFor, "000012");
    EXPECT_EQ(visto.ragioneSociale, "Rossi Spa");
    EXPECT_EQ(visto.imponibile, "100,00");
    EXPECT_FALSE(w->ModoDati()) << "cleared once the movement window closed";

    // Unchanged: nothing saved, nothing opened.
    osserva();
    w->Nuovo();
    QTest::qWait(30);
    EXPECT_FALSE(visto.aperto);

    // Changes kept or dropped on the way to the next entry: only a save opens the window.
    const auto riapri = [&] {
        // Brings back the entry saved above by its number and marks it as changed, so that leaving
        // it raises the question about saving.
        w->txtNumeroReg->setText(QStringLiteral("00001"));
        w->txtDataReg_GotFocus();
        QApplication::processEvents();
        w->bool_DatiModificati = true;
    };
    for (const MsgBoxResult risposta : {vbCancel, vbNo}) {
        riapri();
        osserva();
        // The answer is set before Successivo() is called, because the question comes up inside
        // that call.
        ui.answer(risposta);
        w->Successivo();
        QTest::qWait(30);
        EXPECT_FALSE(visto.aperto) << int(risposta);
        // After a cancel the entry is still on screen, so the window is cleared before the next
        // round loads it again.
        w->PulisciVideata();
    }
    riapri();
    osserva();
    ui.answer(vbYes);
    w->Successivo();
    QApplication::processEvents();
    EXPECT_TRUE(visto.aperto) << "saved through the next-entry tool";
    // Saving an existing entry again keeps its number, and that number is what the movement window
    // receives.
    EXPECT_EQ(visto.numReg, "00001");
}

RAVO_BOTH_KINDS(MovimentoCespiti);

} // namespace
