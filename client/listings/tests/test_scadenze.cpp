// The due-date print: its statement on a small archive (ageing buckets against the
// engine's own clock, amounts by state and rate, each condition alone, the
// presentation codes the due-date window stores), the opening defaults, and the
// dialog's kind options and field rules.
#include "ListingTest.h"
#include "inputs/TextBoxDate.h"
#include "controls/modRavoClientFinestre.h"
#include "listings/frmStampaScadenze.h"
#include "runtime/VbRuntime.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <cmath>

using namespace ravo;
using namespace ravo::client;
using namespace ravo::test;

namespace {

// Fixture for the statement alone: a test inserts rows with scadenza(), describes a choice in a
// SelezioneScadenze and compares the rows the database returns. No window is opened here;
// DialogoScadenze adds that.
class StampaScadenze : public ListingTest {
public:
    // A skip or a fatal failure in the base SetUp ends only that function, so the state is tested
    // again before any statement goes to the archive.
    void SetUp() override {
        ListingTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The tests compare complete lists of row numbers, so a single row left in these tables
        // would change the expected results.
        for (const char* t : {"Scadenziario", "Anagrafica Clienti", "Anagrafica Fornitori"})
            esegui(QStringLiteral("DELETE FROM [%1]").arg(QString::fromLatin1(t)));
        // The two customers differ in agent, group and sub-account, so that each of those
        // conditions can separate them: 000007, 000003 and 0105003 against 000008, 000004 and
        // 0105004.
        esegui(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Cod agente], "
                              "[Codice gruppo], [SottocontoApparten]) VALUES ('000001', 'Alfa', '000007', '000003', '0105003'), "
                              "('000002', 'Beta', '000008', '000004', '0105004')"));
        // The supplier deliberately has the same code as the first customer, 000001. A lookup by
        // code without regard to the kind of due date would then give the wrong agent or group,
        // which the cases in Condizioni would show.
        esegui(QStringLiteral("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [Cod agente], "
                              "[Codice gruppo], [SottocontoApparten]) VALUES ('000001', 'Fornitore', '000009', '000005', '0201001')"));
    }
    // A due date `giorni` days from the engine's today (none for INT_MIN).
    void scadenza(int numero, const char* tipo, const char* codice, int giorni, double importo, const Variant& pagato,
                  const Variant& cambio = Variant(1.0), const char* presentazione = "", int unificata = 0,
                  bool insoluto = false, const char* effetto = "RB", const char* banca = "", const char* valuta = "",
                  const char* dataDocumento = "2024-01-15") {
        // The date is an expression that the engine itself evaluates, so it goes into the
        // statement text and cannot be a bound value. With giorni = -5 it reads "current_date +
        // -5" on PostgreSQL and date('now', 'localtime', '-5 days') on the other engine;
        // 'localtime' is needed there because 'now' is UTC.
        const QString data = giorni == INT_MIN ? QStringLiteral("NULL")
                             : isPostgres() ? QStringLiteral("current_date + %1").arg(giorni)
                                            : QStringLiteral("date('now', 'localtime', '%1 days')").arg(giorni);
        // Only the due date is written through %1; the other fourteen columns are bound in the
        // order of the column list, so a new column needs its place in the list, in the markers
        // and in the values.
        esegui(QStringLiteral("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Codice Cliente], [Ragione Sociale], "
                              "[Data Scadenza], [Importo Scadenza], [Importo Pagato], [Cambio], [Tipo presentazione], "
                              "[Flag Unificata], [Insoluto], [Tipo di Effetto], [Codice Banca], [Codice valuta], "
                              "[Data Documento]) VALUES (?, ?, ?, ?, %1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                   .arg(data),
               {Variant(numero), Variant(tipo), Variant(codice), Variant(QStringLiteral("Nome %1").arg(numero)),
                Variant(Currency::fromDouble(importo)), pagato, cambio, Variant(presentazione), Variant(unificata),
                Variant(insoluto), Variant(effetto), Variant(banca), Variant(valuta),
                Variant(QDate::fromString(QString::fromLatin1(dataDocumento), QStringLiteral("yyyy-MM-dd")))});
    }
    // Builds the statement for the engine in use and runs it; rows come back in the statement's
    // order, with lower-case column names as keys.
    std::vector<Riga> leggi(const SelezioneScadenze& s) {
        return righe(frmStampaScadenze::IstruzioneStampaScadenze(s, isPostgres()));
    }
    // The numbers are sorted, so the result says which rows were selected and nothing about their
    // order. A test on the order has to go through leggi().
    QList<int> numeri(const SelezioneScadenze& s) {
        QList<int> r;
        for (const Riga& x : leggi(s)) r << int(x.at(QStringLiteral("numeff")).toDouble());
        std::sort(r.begin(), r.end());
        return r;
    }
    // The neutral selection: state 1 also lists paid due dates, and the remaining members keep
    // their defaults, which restrict nothing. Each test starts here and sets just the condition it
    // is about.
    static SelezioneScadenze tutte() {
        SelezioneScadenze s;
        s.stato = 1;
        return s;
    }
};

// Buckets against the engine's today: today "Scaduto", tomorrow 30 days, +31 60
// days, +200 360 days, +361 and none "Oltre"; the period index selects one bucket.
TEST_P(StampaScadenze, Fasce) {
    // Row i + 1 gets giorni[i], so the row numbers below are positions in this list. The values
    // sit at the edges: 0 is still expired while 1 is not, and 31 and 361 are one day past the 30
    // and 360 day limits.
    const int giorni[] = {0, 1, 31, 200, 361, INT_MIN, -5};
    for (int i = 0; i < 7; ++i) scadenza(i + 1, "CL", "000001", giorni[i], 100, Variant(0));
    std::map<int, std::pair<int, QString>> attese = {{1, {0, "Scaduto"}},       {2, {1, "A 30 giorni"}},
                                                     {3, {2, "A 60 giorni"}},   {4, {7, "A 360 giorni"}},
                                                     {5, {8, "Oltre 360 giorni"}}, {6, {8, "Oltre 360 giorni"}},
                                                     {7, {0, "Scaduto"}}};
    // Both the bucket's index and its caption are compared, because the index drives the period
    // condition and the caption is what gets printed.
    for (const Riga& r : leggi(tutte())) {
        const int n = int(r.at(QStringLiteral("numeff")).toDouble());
        EXPECT_EQ(int(r.at(QStringLiteral("indgruppodatascadenza")).toDouble()), attese[n].first) << n;
        EXPECT_EQ(vb::AsText(r.at(QStringLiteral("desgruppodatascadenza"))), attese[n].second) << n;
    }
    SelezioneScadenze s = tutte();
    // The period is the bucket index itself, so 0 is a real choice, "Scaduto", and keeps today's
    // row 1 and row 7 of five days ago. The value for no choice is -1, as the dialog's defaults
    // show.
    s.periodo = 0;
    EXPECT_EQ(numeri(s), (QList<int>{1, 7}));
    s.periodo = 8;
    EXPECT_EQ(numeri(s), (QList<int>{5, 6}));
    // Order by due date: bucket first, the due date without a date before the one after 361 days.
    s = tutte();
    // Read straight from leggi(), since numeri() would sort the order away.
    QList<int> ordine;
    for (const Riga& r : leggi(s)) ordine << int(r.at(QStringLiteral("numeff")).toDouble());
    EXPECT_EQ(ordine, (QList<int>{7, 1, 2, 3, 4, 6, 5}));
}

// Amounts: the open amount in state 0 (fully paid left out, Null paid read as 0),
// the whole amount in state 1, a credit note to Passivo, a foreign amount divided
// by the due date's rate (0 or none counting 1); unified-away due dates never listed.
TEST_P(StampaScadenze, Importi) {
    // One row for each amount case, all due in ten days, so that neither bucket nor date has a
    // part in the result.
    scadenza(1, "CL", "000001", 10, 1000, Variant(1000));           // paid
    scadenza(2, "CL", "000001", 10, 1000, Variant(400));            // part paid
    scadenza(3, "CL", "000001", 10, 1000, Variant::null());          // nothing paid (Null)
    scadenza(4, "FO", "000001", 10, -250, Variant(0));              // credit note
    scadenza(5, "CL", "000002", 10, 1000, Variant(0), Variant(1.5)); // foreign currency
    scadenza(6, "CL", "000002", 10, 300, Variant(0), Variant(0.0));  // rate 0
    scadenza(7, "CL", "000002", 10, 500, Variant(0), Variant(1.0), "", 2);   // unified away
    scadenza(8, "CL", "000002", 10, 500, Variant(0), Variant(1.0), "", 1);   // unifying
    SelezioneScadenze s = tutte();
    // State 0 asks for what is still open. Row 1 drops out because 1000 - 1000 leaves nothing, and
    // row 4 stays although its open amount is negative, so the condition cannot be "greater than
    // zero".
    s.stato = 0;
    EXPECT_EQ(numeri(s), (QList<int>{2, 3, 4, 5, 6, 8}));
    std::map<int, Riga> per;
    for (const Riga& r : leggi(s)) per[int(r.at(QStringLiteral("numeff")).toDouble())] = r;
    // Rounds to two decimals before comparing: 1000 / 1.5 is 666.666..., which matches the literal
    // 666.67 only after 66666.67 has been rounded to 66667 and divided by 100.
    auto v = [&per](int n, const char* c) { return std::round(per[n].at(QString::fromLatin1(c)).toDouble() * 100) / 100; };
    EXPECT_EQ(v(2, "residuo"), 600);
    EXPECT_EQ(v(3, "residuo"), 1000);
    // The open amount keeps its sign, while the two columns hold it unsigned: -250 gives 250 in
    // Passivo and 0 in Attivo.
    EXPECT_EQ(v(4, "residuo"), -250);
    EXPECT_EQ(v(4, "passivo"), 250);
    EXPECT_EQ(v(4, "attivo"), 0);
    EXPECT_EQ(v(5, "residuo"), 666.67);
    EXPECT_EQ(v(5, "attivo"), 666.67);
    EXPECT_EQ(v(5, "passivo"), 0);
    // A rate of 0 must count as 1, otherwise the division would fail or give no amount; 300 stays
    // 300.
    EXPECT_EQ(v(6, "residuo"), 300);
    // The grouping key puts the kind's letter before the code, so customer 000001 and supplier
    // 000001 do not fall into one group.
    EXPECT_EQ(vb::AsText(per[5].at(QStringLiteral("grucodclifor"))), QStringLiteral("C000002"));
    EXPECT_EQ(vb::AsText(per[4].at(QStringLiteral("indclifor"))), QStringLiteral("F"));
    // The same selection in state 1 brings paid row 1 back; row 7 stays out because its unified
    // flag of 2 excludes it in either state.
    s.stato = 1;
    EXPECT_EQ(numeri(s), (QList<int>{1, 2, 3, 4, 5, 6, 8}));
    for (const Riga& r : leggi(s))
        if (int(r.at(QStringLiteral("numeff")).toDouble()) == 2) {
            // Row 2 has 400 paid and showed 600 in state 0; here the payment is not deducted.
            EXPECT_EQ(r.at(QStringLiteral("residuo")).toDouble(), 1000);
        }
}

// Each condition alone, and the presentation codes as the due-date window stores them.
TEST_P(StampaScadenze, Condizioni) {
    // Each row differs from the others in due date, document date and presentation code, and only
    // row 1 is bounced or has a currency, so the list a case returns points to the condition that
    // failed.
    scadenza(1, "CL", "000001", 10, 100, Variant(0), Variant(1.0), "0", 0, true, "RB", "03069", "01", "2024-01-10");
    scadenza(2, "CL", "000002", 20, 100, Variant(0), Variant(1.0), "1", 0, false, "RD", "02008", "", "2024-02-10");
    scadenza(3, "FO", "000001", 30, 100, Variant(0), Variant(1.0), "2", 0, false, "BO", "", "", "2024-03-10");
    scadenza(4, "CL", "000001", 40, 100, Variant(0), Variant(1.0), "SC", 0, false, "RB", "", "", "2024-04-10");
    scadenza(5, "CL", "000002", 50, 100, Variant(0), Variant(1.0), "", 0, false, "RB", "", "", "2024-05-10");
    scadenza(6, "AL", "000001", 60, 100, Variant(0), Variant(1.0), "SB", 0, false, "RB", "", "", "2024-06-10");
    using Modifica = std::function<void(SelezioneScadenze&)>;
    // Each case changes a neutral selection and names the rows that must remain. Document dates
    // are read day first and include the limit: "01/03/2024" is 1 March and drops rows 1 and 2,
    // while "10/02/2024" still keeps row 2 of that very day. Presentation 1 takes the codes "0",
    // "SC" and empty, 2 takes "1", 3 takes "2" and "SB". A sub-account counts only together with
    // an archive, so without one all six rows stay. The code with an apostrophe must match no row
    // and must not break the statement.
    const std::vector<std::pair<Modifica, QList<int>>> casi = {
        {[](SelezioneScadenze&) {}, {1, 2, 3, 4, 5, 6}},
        {[](SelezioneScadenze& s) { s.archivio = "C"; }, {1, 2, 4, 5}},
        {[](SelezioneScadenze& s) { s.archivio = "F"; }, {3}},
        {[](SelezioneScadenze& s) { s.archivio = "A"; }, {6}},
        {[](SelezioneScadenze& s) { s.daCodice = "000002"; }, {2, 5}},
        {[](SelezioneScadenze& s) { s.aCodice = "000001"; }, {1, 3, 4, 6}},
        {[](SelezioneScadenze& s) { s.daCodice = s.aCodice = "000002"; }, {2, 5}},
        {[](SelezioneScadenze& s) { s.tipoEffetto = "RD"; }, {2}},
        {[](SelezioneScadenze& s) { s.daDataDocumento = "01/03/2024"; }, {3, 4, 5, 6}},
        {[](SelezioneScadenze& s) { s.aDataDocumento = "10/02/2024"; }, {1, 2}},
        {[](SelezioneScadenze& s) { s.presentazione = 1; }, {1, 4, 5}},
        {[](SelezioneScadenze& s) { s.presentazione = 2; }, {2}},
        {[](SelezioneScadenze& s) { s.presentazione = 3; }, {3, 6}},
        {[](SelezioneScadenze& s) { s.banca = "03069"; }, {1}},
        // Agent and group come from the customer row for "CL", from the supplier row otherwise.
        {[](SelezioneScadenze& s) { s.daAgente = "000008"; }, {2, 3, 5, 6}},
        {[](SelezioneScadenze& s) { s.aAgente = "000007"; }, {1, 4}},
        {[](SelezioneScadenze& s) { s.daGruppo = s.aGruppo = "000003"; }, {1, 4}},
        {[](SelezioneScadenze& s) { s.soloInsoluti = true; }, {1}},
        {[](SelezioneScadenze& s) { s.valuta = "01"; }, {1}},
        {[](SelezioneScadenze& s) { s.archivio = "C"; s.sottoconto = "0105004"; }, {2, 5}},
        {[](SelezioneScadenze& s) { s.sottoconto = "0105004"; }, {1, 2, 3, 4, 5, 6}},
        {[](SelezioneScadenze& s) { s.daCodice = "00'1"; s.aCodice = "00'1"; }, {}},
    };
    for (size_t i = 0; i < casi.size(); ++i) {
        // A fresh selection for each case, so that conditions do not add up from one to the next.
        // The index goes into the message because a lambda cannot be printed.
        SelezioneScadenze s = tutte();
        casi[i].first(s);
        EXPECT_EQ(numeri(s), casi[i].second) << "case " << i;
    }
    // The due date's own range: the dates of the engine's today + 10 and + 20.
    SelezioneScadenze s = tutte();
    // The rows were dated by the engine and this range by vb::Date(), so both clocks have to be on
    // the same day. Both ends are included: rows 1 and 2 lie exactly on +10 and +20, and row 3 on
    // +30 is out.
    const QDate oggi = vb::Date().date();
    s.daDataScadenza = oggi.addDays(10).toString(QStringLiteral("dd/MM/yyyy"));
    s.aDataScadenza = oggi.addDays(20).toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(numeri(s), (QList<int>{1, 2}));
}

// Adds the real window to the same archive, so that a test can set the controls and check either
// the selection they produce or the printed pages.
class DialogoScadenze : public StampaScadenze {
public:
    // The window goes first: left to the fixture's destructor, it would outlive the base
    // TearDown().
    void TearDown() override {
        w.reset();
        StampaScadenze::TearDown();
    }
    // The window must be active because the field tests depend on keyboard focus: keys, leaving a
    // field and QApplication::focusWidget() need it. Calling this again replaces the previous
    // window.
    void apri() {
        w = std::make_unique<frmStampaScadenze>();
        w->show();
        w->activateWindow();   // no window manager on a bare X server does it
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    }
    void stampa(int destinazione) { mostrati = stampaCon(w.get(), w->acbControlli, destinazione); }
    std::unique_ptr<frmStampaScadenze> w;
    // What stampaCon() returned for the last print. It is 1 even after a cancelled destination
    // with no page produced, so it does not count pages; pagine is the one to check for those.
    size_t mostrati = 0;
};

// The opening defaults give exactly the state, only-bounced and unified-rows
// conditions, the order by due date, its title and layout.
TEST_P(DialogoScadenze, Predefiniti) {
    apri();
    const SelezioneScadenze s = w->Selezione();
    EXPECT_EQ(s.archivio, QString());
    EXPECT_EQ(s.stato, 0);
    EXPECT_TRUE(s.soloInsoluti);
    EXPECT_EQ(s.ordine, 1);
    EXPECT_EQ(s.periodo, -1);
    EXPECT_EQ(s.presentazione, 0);
    EXPECT_EQ(s.tipoEffetto, QString());
    const QString sql = frmStampaScadenze::IstruzioneStampaScadenze(s, isPostgres());
    // Cuts out the text between " WHERE (" and ") ORDER BY", so that the count below sees the
    // selection's conditions and not an AND elsewhere in the statement.
    const QString where = sql.mid(sql.indexOf(QStringLiteral(" WHERE (")), sql.indexOf(QStringLiteral(") ORDER BY")) - sql.indexOf(QStringLiteral(" WHERE (")));
    // Two separators mean exactly three conditions. A default that added one of its own, such as a
    // period or a kind, would raise the count.
    EXPECT_EQ(where.count(QStringLiteral(") AND (")), 2) << where.toStdString();
    EXPECT_TRUE(where.contains(QStringLiteral("[Insoluto]")));
    EXPECT_TRUE(where.contains(QStringLiteral("[Flag Unificata] <> 2")));
    EXPECT_TRUE(sql.contains(QStringLiteral("ORDER BY CASE")));
    EXPECT_EQ(frmStampaScadenze::TitoloReport(s.ordine), QStringLiteral("Stampa scadenzario per data scadenza"));
    EXPECT_EQ(frmStampaScadenze::LayoutReport(s.ordine), QStringLiteral("/Stampa scadenzario.xml"));
    // Orders 0 and 2 share the layout grouped by customer or supplier; only order 1 has the
    // due-date layout.
    EXPECT_EQ(frmStampaScadenze::LayoutReport(0), QStringLiteral("/Stampa scadenzario per clifor.xml"));
    EXPECT_EQ(frmStampaScadenze::LayoutReport(2), QStringLiteral("/Stampa scadenzario per clifor.xml"));
    // Without a print date nothing is printed.
    CliccaStrumento(w.get(), w->acbControlli, QStringLiteral("mnuStampa"));
    // An assertion that stops the test, because the next line reads the first message and there
    // would be none to read.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Campo obbligatorio"));
}

// The kind options: captions, enabling and emptied fields; bank codes kept
// (read-only) when switching to "Tutte" and still handed over.
TEST_P(DialogoScadenze, TipoScadenze) {
    apri();
    EXPECT_FALSE(w->txtDaCodice->isEnabled());
    EXPECT_EQ(w->lblDaCliFor->text(), QString());
    EXPECT_TRUE(w->lblBanca->isHidden());
    // click() acts like the user's choice and emits clicked(), which setChecked() would not do.
    w->optTipoScadenze[1]->click();
    EXPECT_EQ(w->lblDaCliFor->text(), QStringLiteral("Da cliente"));
    EXPECT_EQ(w->lblACliFor->text(), QStringLiteral("A cliente"));
    EXPECT_EQ(w->lblDaAgente->text(), QStringLiteral("Da agente"));
    EXPECT_TRUE(w->txtDaCodice->isEnabled());
    EXPECT_TRUE(w->txtSottoconto->isEnabled());
    EXPECT_FALSE(w->lblBanca->isHidden());
    // Codes are filled with zeros to their full length when the field is left: six digits for a
    // customer, five for bank and agency, so "3069" becomes "03069".
    esci(w->txtDaCodice, QStringLiteral("12"));
    EXPECT_EQ(w->txtDaCodice->text(), QStringLiteral("000012"));
    esci(w->txtCodiceBanca, QStringLiteral("3069"));
    EXPECT_EQ(w->txtCodiceBanca->text(), QStringLiteral("03069"));
    esci(w->txtCodiceAgenzia, QStringLiteral("1234"));
    EXPECT_EQ(w->txtCodiceAgenzia->text(), QStringLiteral("01234"));
    // Already in its full form, so it needs no leaving of the field; it is there to be emptied by
    // the switch to option 0 below.
    w->txtDaAgente->setText(QStringLiteral("000007"));
    w->optTipoScadenze[2]->click();
    EXPECT_EQ(w->lblDaCliFor->text(), QStringLiteral("Da fornitore"));
    w->optTipoScadenze[0]->click();
    EXPECT_EQ(w->txtDaCodice->text(), QString());
    EXPECT_EQ(w->txtDaAgente->text(), QString());
    EXPECT_FALSE(w->txtCodiceBanca->isEnabled());
    // Selezione() reads the bank fields even while they are disabled, so the codes still restrict
    // the print.
    EXPECT_EQ(w->Selezione().banca, QStringLiteral("03069"));
    EXPECT_EQ(w->Selezione().agenzia, QStringLiteral("01234"));
    w->optTipoScadenze[3]->click();
    EXPECT_EQ(w->Selezione().archivio, QStringLiteral("A"));
    w->optTipoScadenze[1]->click();
    // The agency belongs to the bank: emptying the bank code empties the agency too, although that
    // field is not touched.
    esci(w->txtCodiceBanca, QString());
    EXPECT_EQ(w->txtCodiceAgenzia->text(), QString());
    EXPECT_TRUE(ui.messages.empty());
}

// The due-date range refuses a last date before the first; document dates do not.
TEST_P(DialogoScadenze, DateEValuta) {
    apri();
    // Types a date as a user would. The mask is put back first and the cursor set to its start, so
    // old digits do not mix with the new ones. The slashes are part of the mask, so "31/01/2024"
    // is sent as the eight keys 31012024. Tab then leaves the field, which is when the range is
    // checked.
    auto digitaData = [this](TextBoxDate* d, const QString& testo) {
        AttivaFinestra(w.get());
        d->txtData()->setFocus();
        QApplication::processEvents();
        d->SetText(QStringLiteral("__/__/____"));
        d->txtData()->setCursorPosition(0);
        QTest::keyClicks(d->txtData(), QString(testo).remove(QLatin1Char('/')));
        QTest::keyClick(d->txtData(), Qt::Key_Tab);
        QApplication::processEvents();
    };
    // The same reversed pair as for the due dates below, and here it raises no message.
    digitaData(w->txtDaDataDoc, QStringLiteral("31/01/2024"));
    digitaData(w->txtADataDoc, QStringLiteral("01/01/2024"));
    EXPECT_TRUE(ui.messages.empty());
    digitaData(w->txtDaData, QStringLiteral("31/01/2024"));
    digitaData(w->txtAData, QStringLiteral("01/01/2024"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Valore non consentito"));
    ui.messages.clear();
    // Equal dates are a valid range of one day, so only a last date strictly before the first is
    // refused.
    digitaData(w->txtAData, QStringLiteral("31/01/2024"));
    EXPECT_TRUE(ui.messages.empty());

    esci(w->txtCodValuta, QStringLiteral("6"));
    EXPECT_EQ(w->txtCodValuta->text(), QStringLiteral("06"));
    // Only checked for not being empty, because the currency archive is not filled by this fixture
    // and its wording is not fixed here.
    EXPECT_FALSE(w->txtDesValuta->text().isEmpty());
    esci(w->txtCodValuta, QStringLiteral("98"));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Codice valuta non in archivio."));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Stampa scadenze - Codice valuta"));
    // After the message the focus is back on the code, even though the user had left the field.
    EXPECT_EQ(QApplication::focusWidget(), w->txtCodValuta);
}

// A real print to the preview on each layout: the title of the order, the rows the
// selection keeps (an open bounced due date) and the bucket heading; a cancelled
// destination prints nothing and says nothing.
TEST_P(DialogoScadenze, Anteprima) {
    // The two rows share due date and kind; the bounced flag decides which of them the dialog's
    // defaults print.
    scadenza(1, "CL", "000001", 10, 1234.5, Variant(0), Variant(1.0), "", 0, true);
    scadenza(2, "CL", "000002", 10, 999, Variant(0), Variant(1.0), "", 0, false);
    apri();
    clsKelmo_RegistraAnteprima(true);
    // Needed for any print: with an empty print date the dialog stops at "Campo obbligatorio".
    w->txtDataStampa->SetText(QStringLiteral("17/12/2026"));
    stampa(1);
    EXPECT_EQ(mostrati, 1u);
    EXPECT_TRUE(ha(QStringLiteral("Stampa scadenzario per data scadenza")));
    EXPECT_TRUE(ha(QStringLiteral("Nome 1")));
    // The amount with the account currency's decimals.
    EXPECT_TRUE(ha(vb::Format(Variant(1234.5), mrc::GetFormatoNumero(mrc::Decimali_importi))));
    // Due in ten days, the row falls into the first bucket after "Scaduto".
    EXPECT_TRUE(ha(QStringLiteral("A 30 giorni")));
    EXPECT_FALSE(ha(QStringLiteral("Nome 2")));
    // Emptied before each further print, so that the checks cannot be met by pages of the one
    // before.
    pagine.clear();
    w->cmbTipoOrdinamento->setCurrentIndex(2);
    // The only-bounced box is on by default; with it off, row 2 must appear as well.
    w->chkStampaInsoluti->setChecked(false);
    stampa(1);
    EXPECT_TRUE(ha(QStringLiteral("Stampa scadenzario per ragione sociale clienti/fornitori")));
    EXPECT_TRUE(ha(QStringLiteral("Nome 1")));
    EXPECT_TRUE(ha(QStringLiteral("Nome 2")));
    pagine.clear();
    stampa(-1);
    EXPECT_EQ(mostrati, 1u);
    EXPECT_TRUE(pagine.empty());
    EXPECT_TRUE(ui.messages.empty());
}

RAVO_BOTH_KINDS(StampaScadenze);
// The derived fixture needs a line of its own, because a parameterised suite does not take over
// the instantiation of its base class.
RAVO_BOTH_KINDS(DialogoScadenze);

} // namespace
