// A small company for the balance-sheet tests: a chart with groups of the three
// sections (and one of an unknown indicator), journal lines and compacted balances
// made one call each, a window that records its status texts, and the report rows
// read back as texts.
#pragma once
#include "DbTest.h"
#include "PianoContiTest.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "ledger/clsBilancio.h"
#include "ledger/clsBilancioComune.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QTemporaryDir>

namespace ravo::test {

// Gives balance-sheet tests a known set of accounts and readable results. SetUp empties three
// accounting tables, loads the chart and points both the global connection and the object under
// test at the same database. A test then adds movements with Riga, Progressivo or Anno2024, runs
// Report, and reads the report table back with Righe. Righe selects by client name, so it needs
// the name that was given to Report. Status texts and the registration counter live in the fixture
// and grow until the test ends.
struct FinestraRegistrata : FinestraBilancio {
    QStringList testi;
    void MsgBar(const QString& rsMsg, int) override { testi << rsMsg; }
    QString Caption() const override { return QStringLiteral("Bilancio contabile"); }
};

// Gives every caller the same company data and reports success, so a test never takes the path of
// missing fiscal data. Four of the fields come back as blank text.
struct AziendaBilancio : FonteDatiFiscali {
    bool GetDatiFiscaliAzienda(Variant& rs, Variant& ie, Variant& ce, Variant& le, Variant& pe, Variant& id, Variant& cd,
                               Variant& ld, Variant& pd, Variant& cf, Variant& pi) override {
        rs = Variant("ROSSI COMMERCIO SRL");
        ie = ce = le = pe = Variant("");
        id = Variant("Via Roma 1");
        cd = Variant("20100");
        ld = Variant("Milano");
        pd = Variant("MI");
        cf = Variant("RSSMRA80A01F205X");
        pi = Variant("01234567890");
        return true;
    }
};

// Righe also ends its amounts in toDecimalText, so an expected amount passed through here compares
// as plain text however the literal was typed.
inline QString Imp(const char* importo) { return Currency::fromDecimalText(QString::fromLatin1(importo)).toDecimalText(); }

class BilancioFixture : public DbTest {
public:
    // One line of the report table, its cells as texts.
    struct RigaReport {
        // The two sort keys of the report: the section, then the row's position within it.
        int id = 0, n = 0;
        QString contoSx, desSx, saldoSx, contoDx, desDx, saldoDx, periodo, desSezione, titoli, totali, risultato, nota;
    };

    // Each call writes one side of its own registration: the counter goes up first, so the first
    // line is "00001", the second "00002". Nothing here balances debit against credit; the caller
    // must add the opposite line. Dates are day first ("13/02/2024" is 13 February), and the same
    // date serves as competence and registration date. Without ind and cod the line belongs to no
    // customer or supplier.
    void Riga(const char* dareAvere, const char* conto, const char* data, const char* importo, const char* ind = "",
              const char* cod = "") {
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[ContoPrimaNota], [IndClienteFornitore], [CodClienteFornitore], [DataCompetenza], [DataRegistrazione], "
                    "[ImportoMovimento]) VALUES (?, '', '001', ?, ?, ?, ?, ?, ?, ?)",
                    {Variant(QStringLiteral("%1").arg(++numero, 5, 10, QLatin1Char('0'))), Variant(dareAvere), Variant(conto),
                     Variant(ind), Variant(cod), Variant(vb::CDate(Variant(data))), Variant(vb::CDate(Variant(data))),
                     Variant(Currency::fromDecimalText(QString::fromLatin1(importo)))});
    }
    // The account code is cut by position, two characters, two characters and the rest: "0101001"
    // becomes "01", "01" and "001". A shorter code would leave the last part empty.
    void Progressivo(const char* conto, const char* iniz, const char* dare, const char* avere) {
        const QString c = QString::fromLatin1(conto);
        cn->Execute("INSERT INTO [Saldi Piano Dei Conti] ([CodiceGruppo], [CodiceConto], [CodiceSottoconto], "
                    "[SaldoInizialeProgr], [DareProgressivo], [AvereProgressivo]) VALUES (?, ?, ?, ?, ?, ?)",
                    {Variant(c.mid(0, 2)), Variant(c.mid(2, 2)), Variant(c.mid(4)),
                     Variant(Currency::fromDecimalText(QString::fromLatin1(iniz))),
                     Variant(Currency::fromDecimalText(QString::fromLatin1(dare))),
                     Variant(Currency::fromDecimalText(QString::fromLatin1(avere)))});
    }
    // The report route, as the window calls it.
    void Report(const char* client, const char* da, const char* a, bool patrimoniale = true, bool riepilogo = true,
                const Variant& conto = Variant(), const Variant& apertura = Variant()) {
        // Only the client, the dates, the two flags, the account and the opening argument vary
        // between tests; the rest is fixed here. The window's texts are not cleared, so a second
        // call appends to those of the first.
        bil.Bilancio(QString::fromLatin1(client), finestra, azienda, Variant(""), Variant(""), QString(), Variant(""),
                     Variant(da), Variant(a), Variant(patrimoniale), Variant(riepilogo), Variant(110), Variant(true), conto,
                     apertura);
    }
    // The rows of one workstation in the report's order.
    std::vector<RigaReport> Righe(const char* client, db::ConnectionPtr c = nullptr) {
        if (!c) c = cn;
        std::vector<RigaReport> righe;
        // A missing table gives an empty list instead of an SQL error, so an empty result means
        // either no table or no rows for this client. The query below spells out the table name,
        // which must stay the same as this constant.
        if (!bilancio::EsisteTemporanea(c, clsBilancio::TabellaElaborazione)) return righe;
        db::Recordset rs;
        rs.Open("SELECT * FROM [Elaborazione stampa bilancio] WHERE [ClientName] = ? ORDER BY [IDSezione], [Progressivo]", c,
                db::LockType::ReadOnly, {Variant(client)});
        // Both helpers hold the recordset by reference and read its current row, so every cell
        // must be taken before MoveNext.
        auto t = [&](const char* campo) { return vb::AsText(rs[QString::fromLatin1(campo)]); };
        auto i = [&](const char* campo) { return modComuniRavo::ConvertiInCurrency(rs[QString::fromLatin1(campo)]).toDecimalText(); };
        for (; !rs.Eof(); rs.MoveNext()) {
            RigaReport r;
            r.id = modComuniRavo::ConvertiInLong(rs["IDSezione"]);
            r.n = modComuniRavo::ConvertiInLong(rs["Progressivo"]);
            r.contoSx = t("ContoSx");
            r.desSx = t("DesContoSx");
            r.saldoSx = i("SaldoSx");
            r.contoDx = t("ContoDx");
            r.desDx = t("DesContoDx");
            r.saldoDx = i("SaldoDx");
            r.periodo = t("StringaPeriodo");
            r.desSezione = t("DesSezione");
            r.titoli = t("TitoloColonnaSx") + u'|' + t("TitoloColonnaDx");
            r.totali = i("TotaleSx") + u'|' + i("TotaleDx");
            // Eight pieces in fixed order: result title and amount for left and right, then
            // balancing-total title and amount for left and right. An empty title still keeps its
            // place between the bars.
            r.risultato = QStringList{t("TitoloRisultatoEsercizioSx"), i("RisultatoEsercizioSx"), t("TitoloRisultatoEsercizioDx"),
                                      i("RisultatoEsercizioDx"), t("TitoloTotalePareggioSx"), i("TotalePareggioSx"),
                                      t("TitoloTotalePareggioDx"), i("TotalePareggioDx")}
                              .join(u'|');
            r.nota = t("NoteQuadratura");
            righe.push_back(r);
        }
        return righe;
    }

protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the lines below would run on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure()) return;
        modRavoServer::cnGlobale = cn;
        bil.cn = cn;
        setUserInterface(&ui);
        // The old value has to be saved before the next line replaces it, because TearDown puts it
        // back.
        vecchiaHome = qgetenv("RAVO_HOME");
        qputenv("RAVO_HOME", home.path().toUtf8());
        for (const char* t : {"Prima Nota", "Saldi Piano Dei Conti", "Piano Dei Conti"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
        // The length of the code gives the level: two digits a group, four an account, seven a
        // sub-account. Only groups carry an indicator: "0" balance sheet, "1" income statement,
        // "2" memo accounts, "7" none of these. Group "07" is left out on purpose of the data:
        // Anno2024 posts to 0701001 to have a line without a chart row.
        const char* piano[][3] = {
            {"01", "Attivo", "0"},       {"0101", "Disponibilità liquide", ""}, {"0101001", "Cassa", ""},
            {"0102", "Crediti", ""},     {"0102001", "Crediti v/clienti", ""},  {"02", "Passivo", "0"},
            {"0201", "Debiti", ""},      {"0201001", "Debiti v/fornitori", ""}, {"0202", "Capitale", ""},
            {"0202001", "Capitale sociale", ""}, {"0203", "Utili", ""},         {"0203001", "Utile esercizio precedente", ""},
            {"03", "Ratei", "0"},        {"0301", "Ratei attivi", ""},          {"0301001", "Ratei su interessi", ""},
            {"05", "Costi", "1"},        {"0501", "Acquisti", ""},              {"0501001", "Merci c/acquisti", ""},
            {"06", "Ricavi", "1"},       {"0601", "Vendite", ""},               {"0601001", "Merci c/vendite", ""},
            {"08", "Altro", "7"},        {"0801", "Altro conto", ""},           {"0801001", "Altro sottoconto", ""},
            {"09", "Conti d'ordine", "2"}, {"0901", "Beni", ""},                {"0901001", "Beni di terzi", ""},
            {"0901002", "Terzi c/beni", ""}};
        InserisciPianoConti(cn, piano);
    }
    void TearDown() override {
        // The interface object is a member of this fixture, so the global pointer must be dropped
        // before the fixture is destroyed.
        setUserInterface(nullptr);
        modRavoServer::cnGlobale.reset();
        // An unset variable was saved as empty bytes, so empty means remove it, not set it to
        // blank.
        if (vecchiaHome.isEmpty()) qunsetenv("RAVO_HOME");
        else qputenv("RAVO_HOME", vecchiaHome);
        DbTest::TearDown();
    }

public:
    clsBilancio bil;
    FinestraRegistrata finestra;
    AziendaBilancio azienda;
    ScriptedUserInterface ui;
    QTemporaryDir home;
    QByteArray vecchiaHome;
    // Starts again at zero for each test, since GoogleTest builds a new fixture object every time,
    // in step with the emptied journal.
    int numero = 0;
};

// The fixture's year: balanced books on the balance sheet and the income statement,
// memo lines, and lines the balance sheet must leave out.
inline void Anno2024(BilancioFixture& f) {
    // Balance-sheet debits are 1000 + 100 + 50 = 1150 and credits 30 + 570 + 50 = 650, a surplus
    // of 500. Revenue of 700 less costs of 200 gives the same 500, so changing one amount here
    // breaks the match unless another changes with it.
    f.Riga("D", "0101001", "01/02/2024", "1000");
    f.Riga("D", "0102001", "05/02/2024", "100", "C", "000001");   // a customer owing 100
    f.Riga("A", "0102001", "06/02/2024", "30", "C", "000002");    // a customer in credit for 30
    f.Riga("A", "0201001", "07/02/2024", "570");
    f.Riga("D", "0301001", "08/02/2024", "50");                   // nets to zero: group row of 0
    f.Riga("A", "0301001", "09/02/2024", "50");
    f.Riga("D", "0501001", "10/02/2024", "200");
    f.Riga("A", "0601001", "11/02/2024", "700");
    // The memo lines do not balance: 300 in debit against 100 in credit leaves 200.
    f.Riga("D", "0901001", "12/02/2024", "300");
    f.Riga("A", "0901002", "13/02/2024", "100");
    f.Riga("D", "0701001", "14/02/2024", "999");                  // group without chart row
    f.Riga("D", "0801001", "15/02/2024", "55");                   // group indicator "7"
    // This line and the next fall one day outside the year on either side, with amounts that stand
    // out in a total if a date limit is off by a day.
    f.Riga("D", "0101001", "31/12/2023", "12345");                // before the period
    f.Riga("D", "0101001", "01/01/2025", "777");                  // after it
}

} // namespace ravo::test
