// Company counters: defaults of an empty table, updaters, resets, and the due-date
// and document progressives.
#include "SetupFixture.h"
#include "core/modRavoServer.h"
#include "setup/clsProgAzienda.h"

using namespace ravo;
using ravo::test::SetupDb;

namespace {

// Exercises clsProgAzienda, which keeps the company's last used dates and numbers in [Progressivi
// Azienda Ravo] and the due-date and document counters in [Progressivi Scadenze]. Number getters
// return the next number to use, one more than the stored value, so an empty table gives 1.
// Updaters write their own columns and always take over the row's stamp, while the full save
// checks the stamp first and then writes every column. Dates are built at midnight UTC and amounts
// from decimal text, so comparisons do not depend on the time zone or on rounding.
QDateTime D(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0), Qt::UTC); }
// Amounts go in as text because 98765.43 has no exact binary form; passing through a double could
// spoil the equality checks.
Currency C(const char* t) { return Currency::fromDecimalText(QString::fromLatin1(t)); }

class Progressivi : public SetupDb {
protected:
    clsProgAzienda p;
    void SetUp() override {
        SetupDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        p.cn = cn;
    }
};

TEST_P(Progressivi, EmptyTableDefaults) {
    Svuota("Progressivi Azienda Ravo");
    // Filled with text first, so that "" below proves the missing row blanks the date and does not
    // just leave the caller's value.
    Variant data("x"), riga, dare, avere;
    EXPECT_FALSE(p.GetProgressiviLibroGiornale(data, riga, dare, avere));
    EXPECT_EQ(vb::AsText(data), "");
    EXPECT_EQ(riga.toInteger() + dare.toInteger() + avere.toInteger(), 0);
    Variant o[9];
    EXPECT_FALSE(p.GetProgressiviLiquidazioneIva(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8]));
    for (const auto& v : o) EXPECT_EQ(v.toInteger(), 0);
    for (const Variant& v : {p.GetDataAperturaBilancio(), p.GetDataUltimoScaricoPrimaNota(),
                             p.GetDataUltimaStampaGiornale(), p.GetDataUltimoCalcoloAmm(),
                             p.GetDataUltimoLibroCespiti()})
        EXPECT_EQ(vb::AsText(v), "");
    EXPECT_EQ(p.GetNumeroUltimaRegStorico(), 1);
    Variant a("x"), b("x"), c("x");
    EXPECT_FALSE(p.GetProgressiviPrimaNota(a, b, c));
    EXPECT_EQ(vb::AsText(a) + vb::AsText(b) + vb::AsText(c), "");
    // A reset on an empty table changes nothing and succeeds.
    EXPECT_TRUE(p.AzzeraProgressiviAzienda());
    // Counting the rows matters because a reset that added one would turn later "no row" results
    // into true.
    EXPECT_EQ(Conta("Progressivi Azienda Ravo"), 0);
    // An updater adds the row with only its own columns set.
    EXPECT_TRUE(p.AggiornaDataAperturaBilancio(D(2024, 1, 1), Variant("PC1"), 3));
    EXPECT_EQ(Conta("Progressivi Azienda Ravo"), 1);
    EXPECT_EQ(vb::Format(p.GetDataAperturaBilancio(), "dd/mm/yyyy"), "01/01/2024");
    // A column the updater does not own stays Null and is not set to 0.
    EXPECT_TRUE(Leggi("SELECT [NumRigaLibroGiornale] FROM [Progressivi Azienda Ravo]").isNull());
    EXPECT_EQ(Testo("SELECT [clientName] FROM [Progressivi Azienda Ravo]"), "PC1");
}

TEST_P(Progressivi, UpdatersResetsAndHistoryNumber) {
    // The date is given as text here and as a QDateTime in the next call; both forms have to be
    // stored as dates. Day 31 cannot be taken for a month.
    EXPECT_TRUE(p.AggiornaProgressiviLibroGiornale(Variant("31/03/2024"), Variant(1250), Variant(C("98765.43")),
                                                   Variant(C("98765.43")), Variant("PC1"), 1));
    EXPECT_TRUE(p.AggiornaProgressiviLiquidazioneIva(D(2024, 3, 31), C("1000"), C("250.5"), C("10"), C("5"),
                                                     Variant("PC1"), 1));
    EXPECT_TRUE(p.AggiornaProgressiviLiquidazioneIvaAcconto(C("300"), C("264"), Variant("PC1"), 1));
    EXPECT_TRUE(p.AggiornaDataUltimoCalcoloAmm(D(2023, 12, 31), Variant("PC1"), 1));
    // These two columns are filled directly so that the resets further down have something to keep
    // or to clear.
    Imposta("Progressivi Azienda Ravo", "[DataInizioPNValida]=?, [InizioAnnoFiscale]=?",
            {Variant(QDate(2024, 1, 1)), Variant(QDate(2024, 1, 1))});

    Variant data, riga, dare, avere;
    EXPECT_TRUE(p.GetProgressiviLibroGiornale(data, riga, dare, avere));
    EXPECT_EQ(vb::Format(data, "dd/mm/yyyy"), "31/03/2024");
    EXPECT_EQ(riga.toLong(), 1250);
    EXPECT_EQ(vb::CCur(dare), C("98765.43"));
    Variant o[9];
    EXPECT_TRUE(p.GetProgressiviLiquidazioneIva(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8]));
    // The getter does not return the values in the order the updaters take them: the advance of
    // 300 comes first, the date third, 250.5 sixth and 1000 eighth. It also shows that the two VAT
    // updaters share a row without erasing each other's columns.
    EXPECT_EQ(vb::CCur(o[0]), C("300"));
    EXPECT_EQ(vb::Format(o[2], "dd/mm/yyyy"), "31/03/2024");
    EXPECT_EQ(vb::CCur(o[5]), C("250.5"));
    EXPECT_EQ(vb::CCur(o[7]), C("1000"));

    // The history number moves only forward, the stamp in any case.
    EXPECT_TRUE(p.AggiornaNumeroUltimaRegStorico(40, Variant("PC1"), 1));
    EXPECT_EQ(p.GetNumeroUltimaRegStorico(), 41);
    // 12 is lower than the stored 40, so the next number stays 41; going back would hand out
    // numbers already used. The stamp still passes to PC9, since it records who touched the row
    // last and not whether a number changed.
    EXPECT_TRUE(p.AggiornaNumeroUltimaRegStorico(12, Variant("PC9"), 9));
    EXPECT_EQ(p.GetNumeroUltimaRegStorico(), 41);
    EXPECT_EQ(Testo("SELECT [clientName] FROM [Progressivi Azienda Ravo]"), "PC9");

    EXPECT_TRUE(p.AzzeraProgressiviLibroGiornale());
    // Resetting the journal's counters must keep its last print date. Just the full reset below
    // clears it.
    EXPECT_EQ(vb::Format(p.GetDataUltimaStampaGiornale(), "dd/mm/yyyy"), "31/03/2024");
    EXPECT_TRUE(p.AzzeraUltimaLiquidazioneIva());
    EXPECT_TRUE(p.GetProgressiviLiquidazioneIva(o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], o[8]));
    EXPECT_EQ(o[2].toInteger(), 0); // a Null date reads 0 here, not ""

    EXPECT_TRUE(p.AzzeraProgressiviAzienda());
    EXPECT_EQ(vb::AsText(p.GetDataUltimaStampaGiornale()), "");
    EXPECT_EQ(p.GetNumeroUltimaRegStorico(), 1);
    // The full reset is selective: the depreciation date and the start of valid entries survive
    // it, while the history number returns to 0 and so reads 1.
    EXPECT_EQ(vb::Format(p.GetDataUltimoCalcoloAmm(), "dd/mm/yyyy"), "31/12/2023");
    EXPECT_EQ(vb::Format(Leggi("SELECT [DataInizioPNValida] FROM [Progressivi Azienda Ravo]"), "dd/mm/yyyy"),
              "01/01/2024");
    // The fiscal-year start is a date: reset to the zero date, not to Null.
    EXPECT_EQ(vb::Format(Leggi("SELECT [InizioAnnoFiscale] FROM [Progressivi Azienda Ravo]"), "dd/mm/yyyy"),
              "30/12/1899");
}

TEST_P(Progressivi, SaveReportsWhenAnotherWindowTouchedTheRow) {
    db::Recordset t;
    ASSERT_TRUE(p.LocalizzaRecord(t, Variant("PC1"), 10));
    t.Close();
    // A periodic job updates the row meanwhile, with its own stamp.
    EXPECT_TRUE(p.AggiornaDataUltimoLibroCespiti(D(2024, 12, 31), Variant("PC2"), 20));
    // Only two fields are given values, and the others keep their defaults. Since the save writes
    // the whole row, those defaults will blank whatever the table holds in their columns.
    ProgressiviAzienda v;
    v.NumRigaLibroGiornale = 99;
    v.DataAperturaBilancio = "01/01/2025";
    bool cancel = false;
    // The job's updater replaced the stamp of PC1 without any check, and that is what makes this
    // save fail. Were it accepted, the job's new date would be lost, as the accepted save further
    // down shows.
    EXPECT_FALSE(p.SalvaRecord(v, Variant("PC1"), 10, cancel));
    EXPECT_TRUE(cancel);
    EXPECT_EQ(vb::Format(p.GetDataUltimoLibroCespiti(), "dd/mm/yyyy"), "31/12/2024");
    // Stamped again for the screen (its routine's step after the Yes): written.
    ASSERT_TRUE(p.LocalizzaRecord(t, Variant("PC1"), 10));
    t.Close();
    cancel = false;
    EXPECT_TRUE(p.SalvaRecord(v, Variant("PC1"), 10, cancel));
    EXPECT_EQ(vb::AsText(p.GetDataUltimoLibroCespiti()), ""); // the screen's save writes all 31 columns
    EXPECT_EQ(vb::Format(p.GetDataAperturaBilancio(), "dd/mm/yyyy"), "01/01/2025");
    EXPECT_TRUE(ui.messages.empty()) << "reported, never asked";
}

TEST_P(Progressivi, DueDateAndDocumentProgressives) {
    // The due-date services own this table; a company made before them may lack it.
    if (!modRavoServer::EsisteTabella(cn, "Progressivi Scadenze")) {
        cn->Execute("CREATE TABLE [Progressivi Scadenze] ([IndicatoreFisso] VARCHAR(3), [ProgressivoPartite] "
                    "INTEGER, [Progressivo] INTEGER, [clientName] VARCHAR(50), [hWnd] INTEGER)");
        // The table has just been created on this connection, so what it remembers of the catalog
        // is dropped before the class looks for the table.
        cn->InvalidateCatalog();
    }
    cn->Execute("DELETE FROM [Progressivi Scadenze]");
    EXPECT_EQ(p.GetProgressivoScadenze(), 1);
    EXPECT_EQ(p.GetProgressivoDocumenti(), 1);
    EXPECT_TRUE(p.AggiornaProgressivoScadenze(Variant(7), Variant("PC1"), 1));
    EXPECT_EQ(p.GetProgressivoScadenze(), 8);
    // Storing 7 for the due dates must leave the documents' next number at 1. The two counters
    // live in separate rows of one table, which is why two rows are counted at the end.
    EXPECT_EQ(p.GetProgressivoDocumenti(), 1);
    // The number may arrive as text: "12" is stored as a number and the next one is 13, not a
    // joined string.
    EXPECT_TRUE(p.AggiornaProgressivoDocumenti(Variant("12"), Variant("PC1"), 1));
    EXPECT_TRUE(p.AggiornaProgressivoScadenze(Variant(9), Variant("PC1"), 1));
    EXPECT_EQ(p.GetProgressivoDocumenti(), 13);
    EXPECT_EQ(p.GetProgressivoScadenze(), 10);
    EXPECT_EQ(Conta("Progressivi Scadenze"), 2);
    // A Null counter counts as 0, so the next number is 1, the same as with no row.
    Imposta("Progressivi Scadenze", "[ProgressivoPartite]=NULL");
    EXPECT_EQ(p.GetProgressivoScadenze(), 1);
}

RAVO_BOTH_KINDS(Progressivi);

} // namespace
