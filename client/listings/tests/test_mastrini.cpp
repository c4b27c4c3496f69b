// The ledger print dialog: the enabling table of the print types, the list of
// chosen accounts and its rows, the previous-balance rule, the request each type
// makes of the ledger service, the preset of the ledger inquiry window, and one
// real run to the preview.
#include "ListingTest.h"
#include "controls/FlexGrid.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsPrimaNota.h"
#include "listings/frmStampaMastrini.h"
#include "runtime/VbRuntime.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

// Drives the real print dialog by clicks, keys and tool commands, then reads the outcome from its
// widgets, its list, the messages gathered in ui.messages and the request it builds. Set-up stores
// the compaction date and a customer before a test calls apri(), since the dialog's opening dates
// depend on them. The tests share one dialog pointer and the message list, and the list keeps
// growing until a test clears it. The last test also writes journal rows and follows a print
// through to its pages.
class StampaMastriniDialogo : public ListingTest {
public:
    void SetUp() override {
        ListingTest::SetUp();
        // A skip or a fatal failure in the base set-up returns only from that function, so it is
        // checked here; otherwise the statements below would run on a set-up that never finished.
        if (IsSkipped() || HasFatalFailure()) return;
        // The table is emptied first so that one row alone decides the last compaction:
        // 31/12/2023, which makes 01/01/2024 the default period start.
        esegui(QStringLiteral("DELETE FROM [Progressivi Azienda Ravo]"));
        esegui(QStringLiteral("INSERT INTO [Progressivi Azienda Ravo] ([UltimoScaricoPN]) VALUES (?)"),
               {Variant(QDateTime(QDate(2023, 12, 31), QTime(0, 0)))});
        esegui(QStringLiteral("DELETE FROM [Anagrafica Clienti]"));
        esegui(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [SottocontoApparten]) "
                              "VALUES ('000123', 'Rossi Mario', '0105003')"));
        PianoConti();
    }
    void TearDown() override {
        // The dialog is destroyed before the base class takes down what it set up, so no window
        // outlives the fixture it was opened on.
        w.reset();
        ListingTest::TearDown();
    }
    void apri() {
        w = std::make_unique<frmStampaMastrini>();
        w->show();
        w->activateWindow();   // no window manager on a bare X server does it
        // Focus changes and typed keys need an active window. A failed ASSERT here leaves only
        // apri(), not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void tipo(int i) {
        // click() goes through the button's own signals as a mouse click would, so the dialog's
        // reaction to the change of type runs too.
        w->optTipoStampa[i]->click();
        QApplication::processEvents();
    }
    void esciData(TextBoxDate* d, const QString& testo) {
        AttivaFinestra(w.get());
        d->txtData()->setFocus();
        QApplication::processEvents();
        // Resets the field to its blank mask and puts the cursor at the start, so the typed digits
        // replace the old date: "01/02/2024" is sent as the keys 01022024.
        d->SetText(QStringLiteral("__/__/____"));
        d->txtData()->setCursorPosition(0);
        QTest::keyClicks(d->txtData(), QString(testo).remove(QLatin1Char('/')));
        // Tab tries to leave the field, and that is what sets off its check. When the value is
        // refused the focus stays inside the field, which the callers test.
        QTest::keyClick(d->txtData(), Qt::Key_Tab);
        QApplication::processEvents();
    }
    // Returns the prompts in order, so one comparison with an expected list checks the number of
    // messages, their texts and their sequence.
    QStringList messaggi() const {
        QStringList r;
        for (const auto& m : ui.messages) r << m.prompt;
        return r;
    }
    // Gives the four cells of a row: account, customer indicator, code, description. Row 0 is the
    // heading, so entries start at 1 and a Rows() of 1 means an empty list.
    QStringList riga(int r) const {
        QStringList c;
        for (int i = 0; i < 4; ++i) c << w->grdElenco->TextMatrix(r, i);
        return c;
    }
    std::unique_ptr<frmStampaMastrini> w;
};

// The enabling table, type by type, row by row.
TEST_P(StampaMastriniDialogo, TabellaAbilitazioni) {
    apri();
    EXPECT_TRUE(w->optTipoStampa[1]->isChecked());
    // The day after the compaction: 31/12/2023 gives 01/01/2024. The end date has no default and
    // opens blank.
    EXPECT_EQ(w->txtDaData->Text(), QStringLiteral("01/01/2024"));
    EXPECT_EQ(w->txtAData->Text(), QStringLiteral("__/__/____"));
    EXPECT_EQ(w->txtDataUltimoScarico->text(), QStringLiteral("31/12/2023"));
    EXPECT_TRUE(w->chkSaldoPrecedente->isChecked());
    EXPECT_TRUE(w->chkStampaPerArchivio->isChecked());
    EXPECT_FALSE(w->chkNoSaltoPagina->isChecked());
    EXPECT_FALSE(w->chkStampaDescrizionePN->isChecked());
    struct Riga {
        const char* nome;
        bool stato[5];   // Tutti, A scelta, Clienti (by code), Fornitori (by code), S/Conti
    };
    // "txtCliFor" is off even under "A scelta" because it waits for an account that needs a
    // customer; Elenco shows it coming on. "S/Conti" takes a code range but has neither the
    // ordering nor the other filters.
    const Riga tabella[] = {
        {"optTipoOrdinamento(0)", {false, false, true, true, false}},
        {"optTipoOrdinamento(1)", {false, false, true, true, false}},
        {"chkStampaPerArchivio", {true, true, true, true, true}},
        {"txtDaCodice", {false, false, true, true, true}},
        {"lblACodice", {false, false, true, true, true}},
        {"txtDaRagSoc", {false, false, false, false, false}},
        {"lblARagSoc", {false, false, false, false, false}},
        {"txtSottoconto", {false, false, true, true, false}},
        {"txtAgente", {false, false, true, true, false}},
        {"lblZona", {false, false, true, true, false}},
        {"grdElenco", {false, true, false, false, false}},
        {"txtSottocontoScelta", {false, true, false, false, false}},
        {"txtCliFor", {false, false, false, false, false}},
        {"cmdIns", {false, true, false, false, false}},
        {"cmdCanc", {false, true, false, false, false}},
    };
    // The closing 1 comes back to "A scelta" after the other types, so the table is also checked
    // on a return and not only on a first visit.
    for (int t : {0, 1, 2, 3, 4, 1}) {
        tipo(t);
        for (const Riga& r : tabella) {
            QWidget* c = w->findChild<QWidget*>(QString::fromLatin1(r.nome));
            ASSERT_NE(c, nullptr) << r.nome;
            // isEnabled() is false as well when a parent widget is disabled, so the table holds
            // whether the dialog turns off the field or its container.
            EXPECT_EQ(c->isEnabled(), r.stato[t]) << r.nome << " type " << t;
        }
    }
    // "Rag. Soc." swaps the ranges; moving to suppliers selects "Codice" again.
    tipo(2);
    w->optTipoOrdinamento[1]->click();
    EXPECT_FALSE(w->txtDaCodice->isEnabled());
    EXPECT_TRUE(w->txtDaRagSoc->isEnabled());
    EXPECT_TRUE(w->txtARagSoc->isEnabled());
    tipo(3);
    EXPECT_TRUE(w->optTipoOrdinamento[0]->isChecked());
    EXPECT_TRUE(w->txtDaCodice->isEnabled());
    EXPECT_FALSE(w->txtDaRagSoc->isEnabled());
}

// The list: a customer row ("C", six digits, the name), an ordinary row (the
// account's description), a duplicate, "Canc" without and with a selection;
// leaving "A scelta" empties the list and moving types empties the code range.
TEST_P(StampaMastriniDialogo, Elenco) {
    apri();
    CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuStampa"));
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Scegliere almeno un sottoconto da stampare")});
    ui.messages.clear();

    esci(w->txtSottocontoScelta, QStringLiteral("0105003"));
    EXPECT_EQ(w->lblCliFor->text(), QStringLiteral("Cliente"));
    EXPECT_TRUE(w->txtCliFor->isEnabled());
    w->cmdIns->click();
    // The second line of the prompt is the label's current text, "Cliente". The refused insertion
    // adds no row.
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Campo obbligatorio.\nCliente")});
    EXPECT_EQ(w->grdElenco->Rows(), 1);
    ui.messages.clear();
    // The code is typed short and padded to six digits, "123" to "000123", which is the customer
    // stored by the set-up.
    esci(w->txtCliFor, QStringLiteral("123"));
    w->cmdIns->click();
    ASSERT_EQ(w->grdElenco->Rows(), 2);
    EXPECT_EQ(riga(1), (QStringList{"0105003", "C", "000123", "Rossi Mario"}));
    // A successful insertion empties the account field and hides the customer label, leaving the
    // entry fields ready for the next account.
    EXPECT_EQ(w->txtSottocontoScelta->text(), QString());
    EXPECT_TRUE(w->lblCliFor->isHidden());

    esci(w->txtSottocontoScelta, QStringLiteral("0401001"));
    EXPECT_FALSE(w->txtCliFor->isEnabled());
    w->cmdIns->click();
    esci(w->txtSottocontoScelta, QStringLiteral("0401001"));
    w->cmdIns->click();
    // The heading, the customer row and two equal rows for 0401001 make 4: a repeated account is
    // accepted without a message.
    ASSERT_EQ(w->grdElenco->Rows(), 4);
    EXPECT_EQ(riga(2), (QStringList{"0401001", "", "", "Vendite merci"}));
    EXPECT_EQ(riga(3), riga(2));
    EXPECT_TRUE(ui.messages.empty());

    w->grdElenco->clearSelection();
    // Beeps are compared with the count just before the click, so any sounded earlier in the test
    // do not matter.
    const int beep = ui.beeps;
    w->cmdCanc->click();
    EXPECT_EQ(ui.beeps, beep + 1);
    EXPECT_EQ(w->grdElenco->Rows(), 4);
    w->grdElenco->setIsSelected(2, true);
    w->grdElenco->setIsSelected(3, true);
    // With rows 2 and 3 both selected the lower index is returned, and one "Canc" removes a single
    // row: 4 rows become 3.
    EXPECT_EQ(w->IndiceRigaSelezionata(), 2);
    w->cmdCanc->click();
    ASSERT_EQ(w->grdElenco->Rows(), 3);
    EXPECT_EQ(riga(1)[0], QStringLiteral("0105003"));

    tipo(0);
    EXPECT_EQ(w->grdElenco->Rows(), 1);
    tipo(4);
    w->txtDaCodice->setText(QStringLiteral("0101001"));
    tipo(2);
    EXPECT_EQ(w->txtDaCodice->text(), QString());
    // Coming back to "A scelta" does not bring the earlier rows back.
    tipo(1);
    EXPECT_EQ(w->grdElenco->Rows(), 1);
}

// The previous balance: a start equal to the default start ticks and locks the
// box, any other start frees it with the user's tick; no date is refused silently,
// a start on the last compaction with "Valore non consentito.".
TEST_P(StampaMastriniDialogo, SaldoPrecedente) {
    apri();
    esciData(w->txtDaData, QStringLiteral("01/02/2024"));
    EXPECT_TRUE(w->chkSaldoPrecedente->isEnabled());
    w->chkSaldoPrecedente->setChecked(false);
    // A second start that is not the default must leave the box as the user set it, here unticked;
    // only the return to 01/01/2024 below ticks it again.
    esciData(w->txtDaData, QStringLiteral("15/02/2024"));
    EXPECT_TRUE(w->chkSaldoPrecedente->isEnabled());
    EXPECT_FALSE(w->chkSaldoPrecedente->isChecked());
    esciData(w->txtDaData, QStringLiteral("01/01/2024"));
    EXPECT_FALSE(w->chkSaldoPrecedente->isEnabled());
    EXPECT_TRUE(w->chkSaldoPrecedente->isChecked());
    EXPECT_TRUE(ui.messages.empty());

    esciData(w->txtDaData, QStringLiteral("31/12/2023"));
    EXPECT_EQ(messaggi(), QStringList{QStringLiteral("Valore non consentito.")});
    // The date field is a composite whose inner line edit holds the focus, hence the test on
    // ancestry instead of equality.
    EXPECT_TRUE(w->txtDaData->isAncestorOf(QApplication::focusWidget()));
    ui.messages.clear();
    esciData(w->txtDaData, QStringLiteral("__/__/____"));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(w->txtDaData->isAncestorOf(QApplication::focusWidget()));
}

// What each print type asks of the service: the member and the values it passes.
TEST_P(StampaMastriniDialogo, Richieste) {
    apri();
    w->txtAData->SetText(QStringLiteral("31/12/2024"));
    w->txtRighePagina->setText(QStringLiteral("70"));
    w->chkStampaDescrizionePN->setChecked(true);
    w->chkNoSaltoPagina->setChecked(true);

    tipo(0);
    frmStampaMastrini::Richiesta r = w->RichiestaStampa();
    EXPECT_EQ(r.membro, QStringLiteral("StampaTutti"));
    EXPECT_EQ(r.daData, QStringLiteral("01/01/2024"));
    EXPECT_EQ(r.aData, QStringLiteral("31/12/2024"));
    EXPECT_EQ(r.righePagina, QStringLiteral("70"));
    // Two of these flags were ticked above; the previous balance and the archive print are ticked
    // when the dialog opens.
    EXPECT_TRUE(r.descrizionePN && r.saldo && r.noSaltoPagina && r.perArchivio);

    tipo(1);
    // The "no" in place of an end date leaves the field as it was, so 31/12/2024 from above
    // survives while the start becomes 01/03/2024. The account arguments become the single row of
    // the list.
    w->CaricaDatiStampaSottoconto(QStringLiteral("01/03/2024"), QStringLiteral("no"), QStringLiteral("0105003"),
                                  QStringLiteral("C"), QStringLiteral("000123"), QStringLiteral("Rossi Mario"));
    EXPECT_EQ(w->txtDaData->Text(), QStringLiteral("01/03/2024"));
    EXPECT_EQ(w->txtAData->Text(), QStringLiteral("31/12/2024"));
    r = w->RichiestaStampa();
    EXPECT_EQ(r.membro, QStringLiteral("StampaListaMastrini"));
    ASSERT_EQ(r.elenco.size(), 1u);
    EXPECT_EQ(r.elenco[0].sottoconto, QStringLiteral("0105003"));
    EXPECT_EQ(r.elenco[0].indicatore, QStringLiteral("C"));
    EXPECT_EQ(r.elenco[0].codice, QStringLiteral("000123"));

    tipo(3);
    w->txtDaCodice->setText(QStringLiteral("000001"));
    w->txtACodice->setText(QStringLiteral("000009"));
    // Both ranges are filled although only the code range is enabled, to show that the ordering
    // picks the one sent: 000001 to 000009 by code, A to M by name.
    w->txtDaRagSoc->setText(QStringLiteral("A"));
    w->txtARagSoc->setText(QStringLiteral("M"));
    w->txtSottoconto->setText(QStringLiteral("0201001"));
    w->txtAgente->setText(QStringLiteral("000002"));
    w->txtZona->setText(QStringLiteral("NO"));
    r = w->RichiestaStampa();
    EXPECT_EQ(r.membro, QStringLiteral("StampaMastriniCliFor"));
    EXPECT_EQ(r.tipoStampa, QStringLiteral("F"));
    EXPECT_EQ(r.daConto, QStringLiteral("000001"));
    EXPECT_EQ(r.aConto, QStringLiteral("000009"));
    EXPECT_FALSE(r.sortRagioneSociale);
    EXPECT_EQ(r.sottocontoApparten, QStringLiteral("0201001"));
    EXPECT_EQ(r.agente, QStringLiteral("000002"));
    EXPECT_EQ(r.zona, QStringLiteral("NO"));
    w->optTipoOrdinamento[1]->click();
    r = w->RichiestaStampa();
    EXPECT_TRUE(r.sortRagioneSociale);
    EXPECT_EQ(r.daConto, QStringLiteral("A"));
    EXPECT_EQ(r.aConto, QStringLiteral("M"));
    tipo(2);
    EXPECT_EQ(w->RichiestaStampa().tipoStampa, QStringLiteral("C"));

    tipo(4);
    // The codes are set after the change of type because changing type empties the code range.
    w->txtDaCodice->setText(QStringLiteral("0101001"));
    w->txtACodice->setText(QStringLiteral("0401001"));
    r = w->RichiestaStampa();
    EXPECT_EQ(r.membro, QStringLiteral("StampaSottoconti"));
    EXPECT_EQ(r.daConto, QStringLiteral("0101001"));
    EXPECT_EQ(r.aConto, QStringLiteral("0401001"));
}

// One real run: the chosen customer's card printed through the preview, its
// file gone afterwards.
TEST_P(StampaMastriniDialogo, StampaReale) {
    clsPrimaNota pn;
    pn.cn = cn;
    esegui(QStringLiteral("DELETE FROM [Prima Nota]"));
    // One balanced registration in two rows: 250 in "D" on the customer's account and 250 in "A"
    // on 0401001.
    for (auto [riga, da, conto] : {std::tuple{"001", "D", "0105003"}, std::tuple{"002", "A", "0401001"}}) {
        RigaPrimaNota r;
        r.DataRegistrazione = r.DataCompetenza = r.DataDocumento = Variant("01/03/2024");
        r.NumeroRegistrazione = Variant("00001");
        r.TipoRigaIvaNormale = Variant("");
        r.NumRigaAVideo = Variant(riga);
        r.DareAvere = Variant(da);
        r.ContoPrimaNota = Variant(conto);
        r.TipoRegistroIva = Variant("0");
        r.NumRegistroIva = Variant("00");
        r.CodiceCausale = Variant("01");
        r.ImportoMovimento = Variant(Currency::fromDecimalText(QStringLiteral("250")));
        r.Cambio = Variant(1.0);
        // Only the row on the customer's account carries "C" and 000123, which tie the movement to
        // the customer printed below. The conversion to QString compares the text; == on two char
        // pointers would compare addresses.
        if (QString::fromLatin1(conto) == QLatin1String("0105003")) {
            r.IndClienteFornitore = Variant("C");
            r.CodClienteFornitore = Variant("000123");
        }
        bool cancel = false;
        ASSERT_TRUE(pn.SalvaRecord(r, Variant("PC1"), 1, cancel));
    }
    apri();
    w->txtRighePagina->setText(QStringLiteral("60"));
    // The dialog opens on "A scelta", so this preset is enough to print one customer's card, and
    // its period includes the movement of 01/03/2024.
    w->CaricaDatiStampaSottoconto(QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"), QStringLiteral("0105003"),
                                  QStringLiteral("C"), QStringLiteral("000123"), QStringLiteral("Rossi Mario"));
    clsKelmo_RegistraAnteprima(true);
    {
        CopioneDestinazione copione({scegli(1)});
        CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuStampa"));
        EXPECT_EQ(copione.mostrati(), 1u);
    }
    const std::vector<QString> p = testi();
    // The pages are searched for fragments, so the test does not depend on the layout or on how
    // the amount's decimals are written.
    EXPECT_TRUE(std::any_of(p.begin(), p.end(), [](const QString& t) { return t.contains(QStringLiteral("Rossi Mario")); }));
    EXPECT_TRUE(std::any_of(p.begin(), p.end(), [](const QString& t) { return t.contains(QStringLiteral("250")); }));
    EXPECT_TRUE(QDir(home.path() + QStringLiteral("/Temp")).entryList({QStringLiteral("StamMast*")}, QDir::Files).isEmpty());
    EXPECT_TRUE(ui.messages.empty()) << messaggi().join(QLatin1Char('|')).toStdString();
}

// Tests written with TEST_P run only for the parameters an instantiation supplies, so the fixture
// has to be named here.
RAVO_BOTH_KINDS(StampaMastriniDialogo);

} // namespace
