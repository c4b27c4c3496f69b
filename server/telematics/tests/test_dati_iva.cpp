// The periodic VAT settlement data, on both kinds: saves that add and replace,
// the ownership question, the look-ups by year, quarter and month, the deletions.
#include "DbTest.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"
#include "telematics/clsDatiIVA.h"
#include "ui/ScriptedUserInterface.h"
#include <gtest/gtest.h>

using namespace ravo;

namespace {

// The parameterised fixture for the settlement tests. GoogleTest builds a fresh object for each
// test, but within one test the rows pile up in [DatiIVA], so later expectations build on earlier
// saves. The ui member is there to show that no message was put to the user.
class DatiIVA : public test::DbTest {
protected:
    clsDatiIVA d;
    ScriptedUserInterface ui;

    void SetUp() override {
        DbTest::SetUp();
        // DbTest::SetUp can skip or fail, and either one returns only from the base call. Without
        // this check the code below would go on with a connection that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        modRavoServer::cnGlobale = cn;
        d.cn = cn;
    }
    void TearDown() override {
        // The global lets go of the connection before the base class takes the database down.
        modRavoServer::cnGlobale.reset();
        DbTest::TearDown();
    }
    // Fills the fifteen amounts with base, base + 1 and so on in list order, so a swapped column
    // shows up. With base 100 the first, TotaleOperazioniAttive, is 100 and the last,
    // ImportoACredito, is 114.
    static DatiIVAPeriodo Valori(int trimestre, double base) {
        DatiIVAPeriodo v;
        v.trimestre = Variant(trimestre);
        v.Subfornitura = Variant(true);
        v.EventiEccezionali = Variant("1");
        Variant* importi[] = {&v.TotaleOperazioniAttive, &v.TotaleOperazioniPassive, &v.IVAEsigibile, &v.IVADetratta,
                              &v.IVADovuta, &v.IVACredito, &v.DebitoPrecedente, &v.CreditoPeriodoPrecedente,
                              &v.CreditoAnnoPrecedente, &v.VersamentiAutoUE, &v.CreditiImposta, &v.InteressiDovuti,
                              &v.Acconto, &v.ImportoDaVersare, &v.ImportoACredito};
        for (std::size_t i = 0; i < std::size(importi); ++i) *importi[i] = Variant(base + double(i));
        return v;
    }
    bool Salva(const Variant& anno, const Variant& mese, const DatiIVAPeriodo& v, const char* client, qint32 hWnd,
               bool& cancel, bool noPrompt = false) {
        // Cleared before the call, so a true left by an earlier refusal cannot be taken for this
        // one's.
        cancel = false;
        return d.SalvaRecord(anno, mese, v, Variant(client), hWnd, cancel, noPrompt);
    }
    // Gives the stored row as text, or "none". It looks at the first match only, which is why the
    // row count is checked separately.
    QString Riga(int anno, int mese) {
        db::Recordset rs;
        rs.Open("SELECT [Anno], [Mese], [Trimestre], [Subfornitura], [EventiEccezionali], [TotaleOperazioniAttive], "
                "[ImportoACredito], [clientName], [hWnd] FROM [DatiIVA] WHERE [Anno] = ? AND [Mese] = ?",
                cn, db::LockType::ReadOnly, {Variant(anno), Variant(mese)});
        if (rs.Eof()) return "none";
        QStringList c;
        // Column 3, Subfornitura, goes through toBool so its text does not depend on how a
        // database kind returns a boolean.
        for (int i = 0; i < rs.FieldCount(); ++i)
            c << (i == 3 ? (rs.Fields(i).Value().toBool() ? "Yes" : "No") : vb::AsText(rs.Fields(i).Value()));
        return c.join('|');
    }
};

TEST_P(DatiIVA, SalvaERiscrive) {
    bool cancel = false;
    // The month goes in as text here, and the next save gives the year as text and the month as a
    // number: both must reach the same key.
    EXPECT_TRUE(Salva(Variant(2024), Variant("3"), Valori(1, 100), "PC1", 5, cancel));
    EXPECT_EQ(Riga(2024, 3), "2024|3|1|Yes|1|100|114|PC1|5");
    // Again, from the same window: every column but the key replaced, one row.
    DatiIVAPeriodo nuovi = Valori(1, 200);
    nuovi.Subfornitura = Variant(false);
    EXPECT_TRUE(Salva(Variant("2024"), Variant(3), nuovi, "PC1", 5, cancel));
    EXPECT_EQ(Riga(2024, 3), "2024|3|1|No|1|200|214|PC1|5");
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [DatiIVA]")), 1);

    // Another window's stamp: reported changed, nothing written, nothing asked.
    EXPECT_FALSE(Salva(Variant(2024), Variant(3), Valori(1, 300), "PC2", 9, cancel));
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Riga(2024, 3), "2024|3|1|No|1|200|214|PC1|5");
    // NoPrompt writes over it and stamps.
    cancel = false;
    EXPECT_TRUE(Salva(Variant(2024), Variant(3), Valori(1, 400), "PC2", 9, cancel, true));
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Riga(2024, 3), "2024|3|1|Yes|1|400|414|PC2|9");
    // The row now belongs to PC2, 9, so PC1 needs noPrompt to take it back.
    EXPECT_TRUE(Salva(Variant(2024), Variant(3), Valori(1, 400), "PC1", 5, cancel, true));

    // Empty year and month are 0.
    EXPECT_TRUE(Salva(Variant(""), Variant(), Valori(0, 1), "PC1", 5, cancel));
    EXPECT_EQ(Riga(0, 0), "0|0|0|Yes|1|1|15|PC1|5");
}

TEST_P(DatiIVA, LetturaECancellazione) {
    bool cancel = false;
    // Saved out of order, so the ascending months expected below must come from the look-up. The
    // quarter is (month + 2) / 3 in whole numbers: 1 and 2 give 1, 4 and 5 give 2.
    for (int mese : {5, 1, 2, 4}) ASSERT_TRUE(Salva(Variant(2024), Variant(mese), Valori((mese + 2) / 3, mese), "PC1", 5, cancel));
    // A row of another year, the control for stamps and deletions that must stay within 2024.
    ASSERT_TRUE(Salva(Variant(2023), Variant(12), Valori(4, 12), "PC1", 5, cancel));

    db::Recordset t;
    EXPECT_FALSE(d.LocalizzaRecordPerAnno(t, Variant(2022), Variant("PC3"), 4));
    EXPECT_TRUE(t.IsOpen());
    EXPECT_TRUE(t.Eof());
    // A year: its months in order, the first current, each stamped for the caller.
    ASSERT_TRUE(d.LocalizzaRecordPerAnno(t, Variant("2024"), Variant("PC3"), 4));
    EXPECT_EQ(vb::CLng(t[QStringLiteral("Mese")]), 1);
    QStringList mesi;
    for (; !t.Eof(); t.MoveNext()) mesi << vb::AsText(t[QStringLiteral("Mese")]);
    EXPECT_EQ(mesi, QStringList({"1", "2", "4", "5"}));
    t.Close();
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [DatiIVA] WHERE [clientName] = 'PC3' AND [hWnd] = 4")), 4);
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [DatiIVA] WHERE [clientName] = 'PC1'")), 1) << "2023 untouched";

    // A quarter: no stamp.
    ASSERT_TRUE(d.LocalizzaRecordPerTrimestre(t, Variant(2024), Variant(2)));
    mesi.clear();
    for (; !t.Eof(); t.MoveNext()) mesi << vb::AsText(t[QStringLiteral("Mese")]);
    EXPECT_EQ(mesi, QStringList({"4", "5"}));
    t.Close();
    EXPECT_FALSE(d.LocalizzaRecordPerTrimestre(t, Variant(2024), Variant(3)));

    // A month: stamped.
    EXPECT_FALSE(d.LocalizzaRecord(t, Variant(2024), Variant(3), Variant("PC9"), 1));
    ASSERT_TRUE(d.LocalizzaRecord(t, Variant(2023), Variant("12"), Variant("PC9"), 1));
    t.Close();
    EXPECT_TRUE(Riga(2023, 12).endsWith("|PC9|1"));
    EXPECT_TRUE(d.VerificaCambiamentiAltriUtenti().isEmpty());

    // The result is the number of rows deleted. Of months 1, 2, 4 and 5 the single deletion takes
    // 4, the one by year takes the other three, and only the 2023 row is left.
    EXPECT_EQ(d.CancellaRecord(Variant(2024), Variant(3)), 0.0);
    EXPECT_EQ(d.CancellaRecord(Variant(2024), Variant(4)), 1.0);
    EXPECT_EQ(d.CancellaRecordPerAnno(Variant(2024)), 3.0);
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [DatiIVA]")), 1);
}

// TEST_P bodies run only once they are instantiated, which happens here.
RAVO_BOTH_KINDS(DatiIVA);

} // namespace
