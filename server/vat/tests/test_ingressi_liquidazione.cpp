// The settlement's inputs, on both kinds: the state copied from the company
// progressives and the fixed amounts, and the warnings with zeros when a row is missing.
#include "DbTest.h"
#include "core/modRavoServer.h"
#include "runtime/VbRuntime.h"
#include "setup/clsImportiFissi.h"
#include "setup/clsProgAzienda.h"
#include "ui/ScriptedUserInterface.h"
#include "vat/clsLiquidazioneIva.h"
#include <gtest/gtest.h>

using namespace ravo;

namespace {

// Runs the real loaders against the test database. A test writes the company and fixed-amount
// rows, calls Carica, and compares the whole loaded state as one text from Stato. Warnings end up
// in ui, where they can be counted.
class IngressiLiquidazione : public test::DbTest {
protected:
    clsLiquidazioneIva liq;
    clsProgAzienda prog;
    clsImportiFissi fissi;
    ScriptedUserInterface ui;

    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // The global connection is set along with the members' own and released in TearDown before
        // the base class closes down, so it does not outlive the test.
        modRavoServer::cnGlobale = cn;
        liq.cn = prog.cn = fissi.cn = cn;
    }
    void TearDown() override {
        modRavoServer::cnGlobale.reset();
        DbTest::TearDown();
    }
    // The fixed amounts come in through two loads, and both are needed to fill the state that
    // Stato reports.
    void Carica() {
        liq.CaricaProgressiviLiquidazioneIva(prog);
        liq.Carica_ImportiFissi(fissi);
        liq.Carica_ImportiFissi2(fissi);
    }
    QString Stato() {
        QStringList s;
        // The order of this list is the order of the values in every expected text. Empty is
        // written out as a word, which separates a value never loaded from one loaded as 0. The
        // others pass through Currency, so the type the database returned does not show.
        // UltimaLiquidazioneIva is left out and checked on its own.
        for (const Variant* v : {&liq.DebitoIvaAnnoPrec, &liq.ImpIVACalcoloAcconto, &liq.CreditoIVAInizioAnno,
                                 &liq.CreditoIVAInizioAnnoUt, &liq.CodIvaPerPrec, &liq.PlafondIvaIniziale,
                                 &liq.PlafondIvaResiduo, &liq.ValoreTotImpComp, &liq.PercCalcoloAcconto,
                                 &liq.ImportoMinAcconto, &liq.ImportoMinLiqIva, &liq.PercMaggTrim, &liq.PercForfSemp})
            s << (v->isEmpty() ? QStringLiteral("Empty") : vb::AsText(Variant(v->toCurrency())));
        return s.join('|');
    }
};

TEST_P(IngressiLiquidazione, StatoDaiDatiAzienda) {
    EXPECT_EQ(Stato(), "Empty|Empty|Empty|Empty|Empty|Empty|Empty|Empty|Empty|Empty|Empty|Empty|Empty");
    // Every column gets a different number, so two swapped fields would show in the text. The
    // number 3 is skipped because the third column is the date, and the -6 checks that a sign
    // survives.
    cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [DebitoIvaAnnoPrec] = 1, [ImpIVACalcoloAcconto] = 2, "
                "[UltimaLiquidazioneIva] = ?, [CreditoIVAInizioAnno] = 4, [CreditoIVAInizioAnnoUt] = 5, "
                "[CodIvaPerPrec] = -6, [PlafondIvaIniziale] = 7, [PlafondIvaResiduo] = 8, [ValoreTotImpComp] = 9",
                {Variant(QDate(2024, 3, 31))});
    // Deletes first so that the inserted row is the only one the loads can find.
    cn->Execute("DELETE FROM [Importi Fissi]");
    cn->Execute("INSERT INTO [Importi Fissi] ([PercCalcoloAcconto], [ImportoMinAcconto], [ImportoMinLiqIva], "
                "[PercMaggTrim], [PercForfSemp]) VALUES (88, 103.29, NULL, 1, 2)");
    Carica();
    EXPECT_TRUE(ui.messages.empty());
    // A Null minimum loads 0: every positive debt is then paid.
    EXPECT_EQ(Stato(), "1|2|4|5|-6|7|8|9|88|103,29|0|1|2");
    EXPECT_EQ(vb::Format(liq.UltimaLiquidazioneIva, "dd/mm/yyyy"), "31/03/2024");

    // A second load keeps only the new values.
    cn->Execute("UPDATE [Importi Fissi] SET [ImportoMinLiqIva] = 25.82, [PercForfSemp] = 3");
    // Changes three values between the loads: the balance carried over, the minimum that was Null,
    // and the flat-rate percentage. The other ten must read the same as before.
    cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [CodIvaPerPrec] = 12");
    Carica();
    EXPECT_EQ(Stato(), "1|2|4|5|12|7|8|9|88|103,29|25,82|1|3");
}

// Missing rows: each member warns once, its values 0, False; the fixed-amounts
// warning twice when both of its loads find no row.
TEST_P(IngressiLiquidazione, RigheMancanti) {
    // A first load with a value other than zero gives the later failure something to overwrite.
    // The zeros at the end are then set by the failed loads and not simply left from the start.
    cn->Execute("UPDATE [Progressivi Azienda Ravo] SET [CodIvaPerPrec] = 12");
    Carica();
    cn->Execute("DELETE FROM [Progressivi Azienda Ravo]");
    cn->Execute("DELETE FROM [Importi Fissi]");
    // Clears the messages but not the beep counter, so the three beeps expected below also mean
    // that the first load made none.
    ui.messages.clear();
    EXPECT_FALSE(liq.CaricaProgressiviLiquidazioneIva(prog));
    EXPECT_FALSE(liq.Carica_ImportiFissi(fissi));
    EXPECT_FALSE(liq.Carica_ImportiFissi2(fissi));
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[0].prompt, "Mancano i dati nell'archivio progressivi azienda.");
    EXPECT_EQ(ui.messages[1].prompt, "Mancano i dati nell'archivio importi fissi.");
    EXPECT_EQ(ui.messages[2].prompt, "Mancano i dati nell'archivio importi fissi.");
    for (const auto& m : ui.messages) {
        EXPECT_EQ(m.title, "Liquidazione IVA");
        EXPECT_EQ(m.style, vbExclamation);
    }
    EXPECT_EQ(ui.beeps, 3);
    // Zeros and not "Empty": a load that finds no row still assigns its fields.
    EXPECT_EQ(Stato(), "0|0|0|0|0|0|0|0|0|0|0|0|0");
    EXPECT_EQ(liq.UltimaLiquidazioneIva.toCurrency(), Currency());
}

// A plain TEST without the fixture, since PeriodoLiquidazione is static and works from its
// arguments alone, with no database.
TEST(PeriodoLiquidazione, Tabella) {
    struct Caso {
        Variant mese, anno;
        const char* regime;
        const char* atteso;   // "first-last", or "" when not set
    };
    // With "T" the month is the last of its quarter, so 12 of 2023 gives October to December.
    // Month 13 is the whole year whatever the regime, which is why "X" is accepted there and
    // refused for month 5. Month and year may be numbers or text; 0, 14, empty text, letters and a
    // five-digit year leave the period unset.
    const Caso casi[] = {
        {Variant(3), Variant(2024), "T", "01/01/2024-31/03/2024"},
        {Variant("2"), Variant("2024"), "M", "01/02/2024-29/02/2024"},
        {Variant(12), Variant(2023), "T", "01/10/2023-31/12/2023"},
        {Variant(13), Variant(2024), "X", "01/01/2024-31/12/2024"},
        {Variant(5), Variant(2024), "X", ""},
        {Variant(0), Variant(2024), "M", ""},
        {Variant(14), Variant(2024), "M", ""},
        {Variant(""), Variant(2024), "M", ""},
        {Variant("ab"), Variant(2024), "M", ""},
        {Variant(3), Variant(""), "M", ""},
        {Variant(3), Variant("20245"), "M", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(vb::AsText(c.mese).toStdString() + "/" + vb::AsText(c.anno).toStdString() + " " + c.regime);
        // Both dates start out valid, so the check on a refused period proves that the function
        // clears them instead of leaving them untouched.
        QDate da(2000, 1, 1), a(2000, 1, 1);
        const bool impostato = clsLiquidazioneIva::PeriodoLiquidazione(c.mese, c.anno, Variant(c.regime), da, a);
        EXPECT_EQ(impostato ? da.toString("dd/MM/yyyy") + "-" + a.toString("dd/MM/yyyy") : QString(),
                  QString::fromLatin1(c.atteso));
        if (!impostato) { EXPECT_TRUE(!da.isValid() && !a.isValid()); }
    }
}

// The registers of a period: VAT lines, and the revenue lines of receipts with
// apportionment; a purchase whose VAT date is in the period and whose competence
// date is not is listed; the order is that of the texts.
TEST_P(IngressiLiquidazione, ElencoRegistri) {
    cn->Execute("DELETE FROM [Prima Nota]");
    int n = 0;
    // Takes the two dates separately, since the listing depends on the VAT date. The registration
    // number is counted up and padded to five digits, "00001" onwards, so that each row gets its
    // own.
    const auto riga = [&](const char* tipoRiga, const char* tipo, const Variant& registro, const QDate& competenza,
                          const QDate& competenzaIva) {
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[TipoRegistroIva], [NumRegistroIva], [DataCompetenza], [DataCompetenzaIVA]) VALUES (?, ?, '001', 'D', ?, ?, ?, ?)",
                    {Variant(QStringLiteral("%1").arg(++n, 5, 10, QLatin1Char('0'))), Variant(tipoRiga), Variant(tipo), registro,
                     Variant(competenza), Variant(competenzaIva)});
    };
    riga("I", "1", Variant("2"), QDate(2024, 5, 3), QDate(2024, 5, 3));
    // Dated on the last day of the period, which must be included. Number 10 also tests the order:
    // as text "10" comes before "2".
    riga("I", "1", Variant("10"), QDate(2024, 5, 31), QDate(2024, 5, 31));
    riga("I", "2", Variant("01"), QDate(2024, 6, 2), QDate(2024, 5, 20));    // VAT date in May
    riga("", "4", Variant("03"), QDate(2024, 5, 10), QDate(2024, 5, 10));    // receipts revenue line
    riga("", "0", Variant("00"), QDate(2024, 5, 10), QDate(2024, 5, 10));    // an ordinary line
    riga("I", "3", Variant::null(), QDate(2024, 5, 11), QDate(2024, 5, 11)); // no register number
    riga("I", "1", Variant("2"), QDate(2024, 6, 1), QDate(2024, 6, 1));      // June
    // The day before the period begins. If the lower bound let it in, the list would contain
    // "6/01".
    riga("I", "6", Variant("01"), QDate(2024, 4, 30), QDate(2024, 4, 30));   // April

    QDate da, a;
    ASSERT_TRUE(clsLiquidazioneIva::PeriodoLiquidazione(Variant(5), Variant(2024), Variant("M"), da, a));
    QStringList elenco;
    for (const auto& r : liq.ElencoRegistriIva(da, a)) elenco << r.tipo + "/" + r.numero;
    // The purchase of 2 June is present through its VAT date of 20 May, the register without a
    // number appears as "3/", and the ordinary line is absent.
    EXPECT_EQ(elenco, QStringList({"1/10", "1/2", "2/01", "3/", "4/03"}));
    // An unset period lists nothing.
    EXPECT_TRUE(liq.ElencoRegistriIva(QDate(), QDate()).empty());
    // The first quarter ends on 31 March and the earliest entry is of 30 April, so a valid period
    // without entries gives an empty list as well.
    ASSERT_TRUE(clsLiquidazioneIva::PeriodoLiquidazione(Variant(3), Variant(2024), Variant("T"), da, a));
    EXPECT_TRUE(liq.ElencoRegistriIva(da, a).empty());
}

// Instantiates the TEST_P cases; the plain TEST on the period table runs without it.
RAVO_BOTH_KINDS(IngressiLiquidazione);

} // namespace
