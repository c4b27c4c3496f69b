// The balance sheet's elaboration on both kinds: the report rows of a small company
// (sections, sides split per customer, levels, pairing by position, results and the
// balance note), the compacted balances, the opening-date mode, the result of the
// year, and two elaborations on two connections at once.
#include "BilancioFixture.h"

namespace ravo::test {
namespace {

class BilancioDb : public BilancioFixture {};

TEST_P(BilancioDb, ReportRowsOfTheFixture) {
    Anno2024(*this);
    Report("PC1", "01/01/2024", "31/12/2024");
    const std::vector<RigaReport> righe = Righe("PC1");
    // id | n | code left | balance | code right | balance
    const std::vector<std::tuple<int, int, const char*, const char*, const char*, const char*>> attese = {
        {0, 1, "01       ", "1100", "01       ", "30"},
        {0, 2, "01.01    ", "1000", "01.02    ", "30"},
        {0, 3, "01.01.001", "1000", "01.02.001", "30"},
        {0, 4, "01.02    ", "100", "02       ", "570"},
        {0, 5, "01.02.001", "100", "02.01    ", "570"},
        {0, 6, "03       ", "0", "02.01.001", "570"},
        {1, 7, "05       ", "200", "06       ", "700"},
        {1, 8, "05.01    ", "200", "06.01    ", "700"},
        {1, 9, "05.01.001", "200", "06.01.001", "700"},
        {2, 10, "09       ", "300", "09       ", "100"},
        {2, 11, "09.01    ", "300", "09.01    ", "100"},
        {2, 12, "09.01.001", "300", "09.01.002", "100"},
    };
    ASSERT_EQ(righe.size(), attese.size());
    for (size_t i = 0; i < attese.size(); ++i) {
        const auto& [id, n, sx, saldoSx, dx, saldoDx] = attese[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(righe[i].id, id);
        EXPECT_EQ(righe[i].n, n);
        EXPECT_EQ(righe[i].contoSx, QString::fromLatin1(sx));
        EXPECT_EQ(righe[i].saldoSx, Imp(saldoSx));
        EXPECT_EQ(righe[i].contoDx, QString::fromLatin1(dx));
        EXPECT_EQ(righe[i].saldoDx, Imp(saldoDx));
        EXPECT_EQ(righe[i].periodo, QStringLiteral(" Dal 01/01/2024  al 31/12/2024"));
        EXPECT_EQ(righe[i].nota, QString());
    }
    // Descriptions from the chart; section titles and column titles.
    EXPECT_EQ(righe[2].desSx, QStringLiteral("Cassa"));
    EXPECT_EQ(righe[4].desSx, QStringLiteral("Crediti v/clienti"));
    EXPECT_EQ(righe[0].desSezione, QStringLiteral("SITUAZIONE PATRIMONIALE"));
    EXPECT_EQ(righe[0].titoli, QStringLiteral("ATTIVITA'|PASSIVITA'"));
    EXPECT_EQ(righe[6].titoli, QStringLiteral("COSTI|RICAVI"));
    EXPECT_EQ(righe[9].desSezione, QStringLiteral("CONTI TECNICI DI RIEPILOGO"));
    // Assets 1100 over liabilities 600: the profit of 500 on the right, with the balancing total.
    EXPECT_EQ(righe[0].totali, QStringLiteral("1100|600"));
    EXPECT_EQ(righe[0].risultato, QStringLiteral("|0|RISULTATO DI ESERCIZIO|500||0|TOTALE A PAREGGIO|1100"));
    // Costs 200 under revenues 700: the result on the costs' side.
    EXPECT_EQ(righe[6].risultato, QStringLiteral("RISULTATO DI ESERCIZIO|500||0|TOTALE A PAREGGIO|700||0"));
    // Memo: debit 300 over credit 100, a balance and no balancing total.
    EXPECT_EQ(righe[9].risultato, QStringLiteral("|0|SALDO|200||0||0"));
    // Every work table is gone; the report rows stay.
    for (const char* t : {"Piano conti fittizio", "Prima nota sintetica", "Saldi sottoconti", "Attività", "Riepilogo passivi"})
        EXPECT_FALSE(modRavoServer::EsisteTabella(cn, QString::fromUtf8(t))) << t;
    EXPECT_EQ(finestra.testi.first(), QStringLiteral("Eliminazione tabelle temporanee"));
    EXPECT_TRUE(finestra.testi.contains(QStringLiteral("Composizione stampa")));
    EXPECT_EQ(finestra.testi.last(), QString());
}

TEST_P(BilancioDb, PairingByPositionOptionsAndTheBalanceNote) {
    Riga("D", "0101001", "01/02/2024", "100");
    Riga("A", "0201001", "01/02/2024", "60");
    Riga("A", "0202001", "01/02/2024", "40.0001");   // liabilities 100.0001 against assets 100
    Riga("D", "0501001", "01/02/2024", "10");
    Riga("A", "0601001", "01/02/2024", "10");
    Report("PC1", "01/01/2024", "31/12/2024");
    std::vector<RigaReport> righe = Righe("PC1");
    ASSERT_EQ(righe.size(), 8u);
    for (int k : {3, 4}) {
        EXPECT_EQ(righe[size_t(k)].contoSx, QString(9, QLatin1Char(' ')));
        EXPECT_EQ(righe[size_t(k)].desSx, QString());
        EXPECT_EQ(righe[size_t(k)].saldoSx, Imp("0"));
    }
    EXPECT_EQ(righe[4].contoDx, QStringLiteral("02.02.001"));
    EXPECT_EQ(righe[4].saldoDx, Imp("40.0001"));
    EXPECT_EQ(righe[5].id, 1);
    EXPECT_EQ(righe[5].n, 6);
    for (const RigaReport& r : righe)
        EXPECT_EQ(r.nota, QStringLiteral("*---------- MANCA QUADRATURA DI BILANCIO ----------*"));
    // Equal costs and revenues: a zero result and the balancing total on the left.
    EXPECT_EQ(righe[5].risultato, QStringLiteral("RISULTATO DI ESERCIZIO|0||0|TOTALE A PAREGGIO|10||0"));

    // Without the balance sheet: the income statement from 1, no note; a second run
    // replaces the caller's rows and leaves another workstation's alone.
    Report("PC2", "01/01/2024", "31/12/2024");
    Report("PC1", "01/01/2024", "31/12/2024", false, false);
    righe = Righe("PC1");
    ASSERT_EQ(righe.size(), 3u);
    EXPECT_EQ(righe[0].id, 1);
    EXPECT_EQ(righe[0].n, 1);
    for (const RigaReport& r : righe) EXPECT_EQ(r.nota, QString());
    EXPECT_EQ(Righe("PC2").size(), 8u);
}

TEST_P(BilancioDb, ManyRowsKeepTheirOrder) {
    for (int k = 1; k <= 150; ++k)
        Riga("D", QStringLiteral("0101%1").arg(k, 3, 10, QLatin1Char('0')).toLatin1().constData(), "01/03/2024", "1");
    Report("PC1", "01/01/2024", "31/12/2024", true, false);
    const std::vector<RigaReport> righe = Righe("PC1");
    ASSERT_EQ(righe.size(), 152u);
    for (size_t k = 0; k < righe.size(); ++k) EXPECT_EQ(righe[k].n, int(k) + 1);
    EXPECT_EQ(righe[151].contoSx, QStringLiteral("01.01.150"));
    EXPECT_EQ(righe[151].saldoSx, Imp("1"));
    EXPECT_EQ(righe[0].saldoSx, Imp("150"));
}

TEST_P(BilancioDb, CompactedBalancesEnterOnlyFromTheStartOfTheBooks) {
    Progressivo("0101001", "0", "500", "0");
    Progressivo("0601001", "0", "0", "1234.56");
    Progressivo("0201001", "100", "0", "100");   // zero: no opening row
    cn->Execute("INSERT INTO [Saldi Piano Dei Conti] ([CodiceGruppo], [CodiceConto], [CodiceSottoconto], [SaldoInizialeProgr]) "
                "VALUES ('02', '02', '', 80)");   // not a sub-account code
    Riga("D", "0101001", "01/02/2024", "10");

    Report("PC1", "", "31/12/2024");
    std::vector<RigaReport> righe = Righe("PC1");
    ASSERT_EQ(righe.size(), 6u);
    EXPECT_EQ(righe[2].contoSx, QStringLiteral("01.01.001"));
    EXPECT_EQ(righe[2].saldoSx, Imp("510"));
    EXPECT_EQ(righe[0].contoDx, QString(9, QLatin1Char(' ')));   // nothing on the liabilities
    EXPECT_EQ(righe[5].contoDx, QStringLiteral("06.01.001"));
    EXPECT_EQ(righe[5].saldoDx, Imp("1234.56"));
    EXPECT_EQ(righe[0].periodo, QStringLiteral(" Al 31/12/2024"));

    Report("PC1", "01/01/2024", "__/__/____");
    righe = Righe("PC1");
    ASSERT_EQ(righe.size(), 3u);   // the line of the period alone
    EXPECT_EQ(righe[0].saldoSx, Imp("10"));
    EXPECT_EQ(righe[0].periodo, QStringLiteral(" Dal 01/01/2024"));
}

TEST_P(BilancioDb, OpeningDateModeCarriesThePreviousYearsResult) {
    struct Caso {
        const char* ricavi2023;
        const char* sezioneAttesa;   // where the result account stands
        const char* importo;
    };
    for (const Caso& c : {Caso{"800", "Dx", "500"}, Caso{"100", "Sx", "200"}}) {
        SCOPED_TRACE(c.ricavi2023);
        cn->Execute("DELETE FROM [Prima Nota]");
        Riga("A", "0601001", "15/03/2023", c.ricavi2023);
        Riga("D", "0501001", "20/03/2023", "300");
        Riga("D", "0101001", "15/03/2023", "500");
        Riga("D", "0501001", "10/02/2024", "50");
        Report("PC1", "01/01/2023", "31/12/2024", true, true, Variant("0203001"), Variant("01/01/2024"));
        const std::vector<RigaReport> righe = Righe("PC1");
        QString costi, risultato;
        for (const RigaReport& r : righe) {
            if (r.id == 1 && r.contoSx == QLatin1String("05.01.001")) costi = r.saldoSx;
            if (r.id == 0 && r.contoSx == QLatin1String("02.03.001")) risultato = QStringLiteral("Sx ") + r.saldoSx;
            if (r.id == 0 && r.contoDx == QLatin1String("02.03.001")) risultato = QStringLiteral("Dx ") + r.saldoDx;
        }
        // The 2023 income lines give way to the result; the 2024 cost stays; the
        // 2023 asset line keeps counting.
        EXPECT_EQ(costi, Imp("50"));
        EXPECT_EQ(risultato, QString::fromLatin1(c.sezioneAttesa) + u' ' + Imp(c.importo));
        EXPECT_EQ(righe[0].contoSx, QStringLiteral("01       "));
        EXPECT_EQ(righe[0].saldoSx, Imp("500") );
    }

    // Without a valid logical date: the warning titled with the window's caption, nothing built.
    const size_t prima = ui.messages.size();
    const int testi = finestra.testi.size();
    Report("PC9", "01/01/2023", "31/12/2024", true, true, Variant("0203001"), Variant("__/__/____"));
    ASSERT_EQ(ui.messages.size(), prima + 1);
    EXPECT_EQ(ui.lastMessage().prompt,
              QStringLiteral("La data logica 'Apertura di bilancio' è richiesta ma non corretta. Impossibile continuare"));
    EXPECT_EQ(ui.lastMessage().title, QStringLiteral("Bilancio contabile"));
    EXPECT_EQ(finestra.testi.size(), testi);
    EXPECT_TRUE(Righe("PC9").empty());
}

TEST_P(BilancioDb, ResultOfTheYear) {
    auto risultato = [&](const char* da, const char* a, bool progressivi) {
        return bil.GetRisultatoEsercizioEconomicoAData(finestra, Variant(da), Variant(a), progressivi).toDecimalText();
    };
    EXPECT_EQ(risultato("", "", false), QStringLiteral("0"));   // empty journal
    Riga("A", "0601001", "10/03/2024", "700");
    EXPECT_EQ(risultato("", "__/__/____", false), QStringLiteral("-700"));
    Riga("D", "0501001", "11/03/2024", "200");
    Riga("D", "0101001", "11/03/2024", "5000");                  // balance sheet: no effect
    Riga("D", "0901001", "11/03/2024", "5000");                  // memo: no effect
    Riga("D", "0701001", "11/03/2024", "5000");                  // no chart row: no effect
    Riga("D", "0501001", "11/03/2025", "5000");                  // outside the period
    Riga("D", "0601001", "12/03/2024", "40", "C", "000001");      // opposite balances of two
    Riga("A", "0601001", "12/03/2024", "40", "C", "000002");      // customers net out
    EXPECT_EQ(risultato("01/01/2024", "31/12/2024", false), QStringLiteral("-500"));
    Progressivo("0601001", "0", "0", "1234.56");
    Progressivo("0501001", "0", "100", "100");
    EXPECT_EQ(risultato("01/01/2024", "31/12/2024", true), QStringLiteral("-1734.56"));
    EXPECT_EQ(risultato("01/01/2024", "31/12/2024", false), QStringLiteral("-500"));
    for (const char* t : {"Piano conti fittizio", "Prima nota sintetica", "Saldi gruppi passivi"})
        EXPECT_FALSE(modRavoServer::EsisteTabella(cn, QString::fromLatin1(t))) << t;
}

// A window whose status line starts a second elaboration, on a second connection,
// while the first one has its tables built.
struct FinestraAnnidata : FinestraRegistrata {
    std::function<void()> allaComposizione;
    void MsgBar(const QString& rsMsg, int flag) override {
        FinestraRegistrata::MsgBar(rsMsg, flag);
        if (rsMsg == QLatin1String("Composizione stampa") && allaComposizione) std::exchange(allaComposizione, nullptr)();
    }
};

TEST_P(BilancioDb, TwoConnectionsElaborateAtOnce) {
    Anno2024(*this);
    db::ConnectionPtr cn2 = openAgain();
    clsBilancio bil2;
    bil2.cn = cn2;
    FinestraRegistrata finestra2;
    FinestraAnnidata annidata;
    annidata.allaComposizione = [&] {
        bil2.Bilancio("PC2", finestra2, azienda, Variant(""), Variant(""), QString(), Variant(""), Variant("01/02/2024"),
                      Variant("06/02/2024"), Variant(true), Variant(true), Variant(110), Variant(true));
    };
    bil.Bilancio("PC1", annidata, azienda, Variant(""), Variant(""), QString(), Variant(""), Variant("01/01/2024"),
                 Variant("31/12/2024"), Variant(true), Variant(true), Variant(110), Variant(true));
    EXPECT_EQ(Righe("PC1").size(), 12u);
    EXPECT_EQ(Righe("PC1")[0].saldoSx, Imp("1100"));
    // The second connection's rows: its own shorter period, in its own report table.
    const std::vector<RigaReport> righe2 = Righe("PC2", cn2);
    ASSERT_EQ(righe2.size(), 5u);
    EXPECT_EQ(righe2[0].saldoSx, Imp("1100"));
    EXPECT_EQ(righe2[0].saldoDx, Imp("30"));
    EXPECT_TRUE(Righe("PC2").empty());
    EXPECT_TRUE(Righe("PC1", cn2).empty());
}

TEST_P(BilancioDb, GettersWithoutWorkTables) {
    EXPECT_EQ(bil.GetNumeroRigheEconomico(cn), 0);
    EXPECT_EQ(bil.GetTotaleRicavi(cn).toDecimalText(), QStringLiteral("0"));
    EXPECT_ANY_THROW(bil.GetDescrizioneSottoconto(cn, Variant("01")));   // no chart of the run
    bilancio::CreaTemporanea(cn, QStringLiteral("Ricavi"), {{"Conto", schema::LogicalType::Text, 7}, {"Saldo", schema::LogicalType::Currency, 0}});
    for (const char* c : {"06", "0601", "0601001", "0602"})
        cn->Execute("INSERT INTO [Ricavi] ([Conto], [Saldo]) VALUES (?, 1)", {Variant(c)});
    EXPECT_EQ(bil.GetNumeroRigheEconomico(cn), 4);
    EXPECT_EQ(bil.GetDataMassimaCompetenzaPrimaNota().date(), QDate(3000, 12, 31));
    EXPECT_EQ(bil.GetDataMinimaCompetenzaPrimaNota().date(), QDate(1900, 1, 1));
    EXPECT_FALSE(bil.HasRecordsReportBilancio("SELECT * FROM [Ricavi] WHERE [Conto] = '99'"));
    EXPECT_TRUE(bil.HasRecordsReportBilancio("SELECT * FROM [Ricavi]"));
}

RAVO_BOTH_KINDS(BilancioDb);

TEST(BilancioFormati, AmountsByLevelAndThePeriodCaption) {
    const std::vector<std::tuple<const char*, const char*, QString>> importi = {
        {"01", "1234.5", QString(7, u' ') + QStringLiteral("1.234,50") + QString(7, u' ')},
        {"0101", "1234.5", QString(14, u' ') + QStringLiteral("1.234,50")},
        {"0101001", "1234.5", QString(10, u' ') + QStringLiteral("1.234,50") + QString(4, u' ')},
        {"", "0", QString(18, u' ') + QStringLiteral("0,00")},
        {"", "-1234567.891", QString(9, u' ') + QStringLiteral("-1.234.567,89")},
    };
    for (const auto& [conto, saldo, atteso] : importi)
        EXPECT_EQ(clsBilancio::Formatta_saldo_per_bilancio(Variant(conto), Variant(Currency::fromDecimalText(QString::fromLatin1(saldo)))),
                  atteso)
            << conto << " " << saldo;
    EXPECT_EQ(clsBilancio::GetStringaPeriodoBilancio(Variant("01/01/2010"), Variant("31/12/2010")),
              QStringLiteral(" Dal 01/01/2010  al 31/12/2010"));
    EXPECT_EQ(clsBilancio::GetStringaPeriodoBilancio(Variant("__/__/____"), Variant("31/12/2010")),
              QStringLiteral(" Al 31/12/2010"));
    EXPECT_EQ(clsBilancio::GetStringaPeriodoBilancio(Variant(""), Variant("__/__/____")), QString());
}

} // namespace
} // namespace ravo::test
