// The chart-of-accounts balance listing on both kinds: the rows, amounts, letters
// and numbering over a small chart for each range, zero filter and period start;
// the no-data refusal; two workstation tags on one connection.
#include "ListinoSaldiFixture.h"
#include "maintenance/clsStampaPianoConti.h"

using namespace ravo;

namespace {

// The order here fixes the layout of the expected texts: description, initial balance, debit and
// credit progressives, debit and credit of the period, absolute balance, and its letter.
const QString kColonnePianoConti =
    QStringLiteral("[Conto], [Descrizione], [SaldoIniziale], [DareProgressivo], [AvereProgressivo], "
                   "[DarePeriodo], [AverePeriodo], [SaldoAttualeAssoluto], [DareAvereSaldoAttuale]");

// An expected print row: the code as printed (9 characters), then the rest.
QString R(const char* conto, const char* resto) {
    // Nine characters is the length of a full code such as 01.01.001, so "03" gets seven blanks.
    return QString::fromLatin1(conto).leftJustified(9) + QLatin1Char('|') + QString::fromUtf8(resto);
}

class StampaPianoConti : public test::ListinoSaldi {
protected:
    clsStampaPianoConti stampa;

    void SetUp() override {
        ListinoSaldi::SetUp();
        // A skip or fatal failure in the base SetUp ends only that function, so it is checked here
        // before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        stampa.cn = cn;
        // Of these twelve rows a full listing prints eleven: the one whose sub-account is NULL is
        // left out, while an empty sub-account prints as a group or account. Group 97 has a
        // sub-account with no account row above it.
        cn->Execute("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) VALUES "
                    "('01', '', '', 'Attività'), ('01', '01', '', 'Immobilizzazioni'), ('01', '01', '001', 'Terreni'), "
                    "('01', '01', '002', 'Fabbricati dell''Aquila'), ('01', '02', '', 'Crediti'), "
                    "('02', '', '', 'Passività'), ('02', '03', NULL, 'Conto senza sottoconto'), "
                    "('03', '', '', 'Disponibilità'), ('03', '01', '', 'Cassa e banche'), ('03', '01', '001', 'Cassa'), "
                    "('97', '', '', 'Conti d''ordine'), ('97', '01', '001', 'Beni di terzi')");
        // Only Cassa has stored balances, so any progressive other than zero in the expected rows
        // comes from here.
        cn->Execute("INSERT INTO [Saldi Piano Dei Conti] ([CodiceGruppo], [CodiceConto], [CodiceSottoconto], "
                    "[SaldoInizialeProgr], [DareProgressivo], [AvereProgressivo]) VALUES ('03', '01', '001', 1000, 300, 100)");
        Movimento("0101001", "D", "150", "01/03/2024");
        Movimento("0101002", "A", "150", "01/03/2024");
        // The trailing "1" sends this line to the initial balance and not to the period: after a
        // compaction Cassa shows 1000 + 100 = 1100 initial, and a period debit of just 20.
        Movimento("0301001", "D", "100", "02/01/2024", "", "", "1");
        Movimento("0301001", "D", "20", "15/02/2024");
        Movimento("0301001", "A", "5", "20/03/2024");
        Movimento("9701001", "D", "7", "10/02/2024");
    }

    // da is taken by reference because the service writes the start it used back into it.
    bool Esegui(const QString& clientName, Variant& da, const char* a, const char* daGruppo, const char* aGruppo,
                bool diversiZero) {
        const Variant nessuno;
        return stampa.MakeStampaContabilePianoConti(barra, clientName, saldi, prog, nessuno, nessuno, nessuno, nessuno,
                                                    nessuno, nessuno, da, Variant(a), Variant(daGruppo),
                                                    Variant(aGruppo), Variant(diversiZero));
    }
    QStringList Stampa(const QString& clientName) {
        return Righe(clsStampaPianoConti::TabellaStampa, clientName, kColonnePianoConti);
    }
};

struct CasoPianoConti {
    const char* nome;
    // Without a compaction on record an empty start stays empty and the stored progressives are
    // not used.
    bool compattato;
    const char *da, *a, *daGruppo, *aGruppo;
    bool diversiZero;
    const char* daDopo; // the start as the balance service leaves it
    // The rows in print order; an empty list means a run that succeeds and prints nothing.
    std::vector<QString> righe;
};

TEST_P(StampaPianoConti, RowsAmountsLettersAndNumbering) {
    // Cassa after a compaction: 1100 + 300 - 100 + 20 - 5 = 1315, letter D. Group 01 sums 150
    // debit and 150 credit to 0, which prints a blank letter and drops the group under the zero
    // filter, though its two sub-accounts stay. With the start at 01/02/2024 only 20 - 5 = 15 is
    // left. With the start after the end the amounts are zero, so the filter empties the list. As
    // text, "5" sorts after "03" and before "97".
    const std::vector<CasoPianoConti> casi = {
        {"empty bounds and start after a compaction: its progressives, period from the day after",
         true, "", "", "", "", false, "01/01/2024",
         {R("01", "Attività|0|0|0|150|150|0| "), R("01.01", "Immobilizzazioni|0|0|0|150|150|0| "),
          R("01.01.001", "Terreni|0|0|0|150|0|150|D"), R("01.01.002", "Fabbricati dell'Aquila|0|0|0|0|150|150|A"),
          R("01.02", "Crediti|0|0|0|0|0|0| "), R("02", "Passività|0|0|0|0|0|0| "),
          R("03", "Disponibilità|1100|300|100|20|5|1315|D"), R("03.01", "Cassa e banche|1100|300|100|20|5|1315|D"),
          R("03.01.001", "Cassa|1100|300|100|20|5|1315|D"), R("97", "Conti d'ordine|0|0|0|7|0|7|D"),
          R("97.01.001", "Beni di terzi|0|0|0|7|0|7|D")}},
        {"zero filter: groups and accounts on their summed balance too",
         true, "", "", "", "", true, "01/01/2024",
         {R("01.01.001", "Terreni|0|0|0|150|0|150|D"), R("01.01.002", "Fabbricati dell'Aquila|0|0|0|0|150|150|A"),
          R("03", "Disponibilità|1100|300|100|20|5|1315|D"), R("03.01", "Cassa e banche|1100|300|100|20|5|1315|D"),
          R("03.01.001", "Cassa|1100|300|100|20|5|1315|D"), R("97", "Conti d'ordine|0|0|0|7|0|7|D"),
          R("97.01.001", "Beni di terzi|0|0|0|7|0|7|D")}},
        {"start equal to the day after the compaction", true, "01/01/2024", "31/12/2024", "03", "03", false, "01/01/2024",
         {R("03", "Disponibilità|1100|300|100|20|5|1315|D"), R("03.01", "Cassa e banche|1100|300|100|20|5|1315|D"),
          R("03.01.001", "Cassa|1100|300|100|20|5|1315|D")}},
        {"any other start: no progressives", true, "01/02/2024", "", "03", "03", false, "01/02/2024",
         {R("03", "Disponibilità|0|0|0|20|5|15|D"), R("03.01", "Cassa e banche|0|0|0|20|5|15|D"),
          R("03.01.001", "Cassa|0|0|0|20|5|15|D")}},
        {"start after the end: no period amounts", true, "01/06/2024", "31/05/2024", "03", "03", true, "01/06/2024", {}},
        {"never compacted: from the first line, no progressives", false, "", "", "03", "03", false, "",
         {R("03", "Disponibilità|100|0|0|20|5|115|D"), R("03.01", "Cassa e banche|100|0|0|20|5|115|D"),
          R("03.01.001", "Cassa|100|0|0|20|5|115|D")}},
        {"a one-digit bound compares as text", true, "", "", "5", "", false, "01/01/2024",
         {R("97", "Conti d'ordine|0|0|0|7|0|7|D"), R("97.01.001", "Beni di terzi|0|0|0|7|0|7|D")}},
    };
    for (const CasoPianoConti& c : casi) {
        SCOPED_TRACE(c.nome);
        // Each case sets its own compaction state; a record left by the case before would change
        // the start and the progressives.
        cn->Execute("DELETE FROM [Progressivi Azienda Ravo]");
        if (c.compattato) Compattato();
        Variant da{QString::fromLatin1(c.da)};
        EXPECT_TRUE(Esegui(QStringLiteral("PC1"), da, c.a, c.daGruppo, c.aGruppo, c.diversiZero));
        // The cases share one tag, so this also shows that a successful run replaces the rows of
        // the one before, even when it prints none.
        EXPECT_EQ(Stampa(QStringLiteral("PC1")), QStringList(c.righe.begin(), c.righe.end()));
        EXPECT_EQ(vb::AsText(da), QString::fromLatin1(c.daDopo));
        EXPECT_EQ(barra.testi.last(), QStringLiteral("Operazione completata"));
    }
    // The case that prints no row is not a refusal: the chart has rows in its range and the filter
    // removed them, so no message appears.
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(barra.testi.contains(QStringLiteral("Calcolo saldi sottoconto 01.01.002 Fabbricati dell'Aquila")));
    // The progress text pads the code to nine characters, adds one blank, and says sottoconto for
    // a group too.
    EXPECT_TRUE(barra.testi.contains(QStringLiteral("Stampa saldi sottoconto 03        Disponibilità")));
}

TEST_P(StampaPianoConti, NoChartRowInTheRangeKeepsThePreviousRows) {
    Compattato();
    Variant da{QString()};
    ASSERT_TRUE(Esegui(QStringLiteral("PC1"), da, "", "03", "03", false));
    const QStringList prima = Stampa(QStringLiteral("PC1"));
    ASSERT_EQ(prima.size(), 3);
    // The first range is upside down, the second falls in the gap between groups 03 and 97; both
    // find no chart row and must be refused alike.
    for (const auto& [daGruppo, aGruppo] : {std::pair{"99", "01"}, std::pair{"04", "96"}}) {
        ui.messages.clear();
        ui.beeps = 0;
        Variant d{QString()};
        EXPECT_FALSE(Esegui(QStringLiteral("PC1"), d, "", daGruppo, aGruppo, false));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Nessun dato da stampare."));
        EXPECT_EQ(ui.messages[0].title, QStringLiteral("Stampa anagrafica piano dei conti."));
        // The mask keeps the icon bits of the message style, so the buttons are not checked.
        EXPECT_EQ(ui.messages[0].style & 0x70, vbExclamation);
        EXPECT_EQ(ui.beeps, 1);
        EXPECT_EQ(Stampa(QStringLiteral("PC1")), prima);
    }
}

TEST_P(StampaPianoConti, TwoWorkstationsOnOneConnectionStayApart) {
    Compattato();
    Variant da{QString()};
    ASSERT_TRUE(Esegui(QStringLiteral("PC1"), da, "", "", "", false));
    const QStringList pc1 = Stampa(QStringLiteral("PC1"));
    ASSERT_EQ(pc1.size(), 11);
    // Rows of a third workstation, a sub-account row among them, are neither summed
    // nor touched.
    cn->Execute(QStringLiteral("INSERT INTO [%1] ([ClientName], [Conto], [Descrizione], [SaldoAttuale], [DarePeriodo]) "
                               "VALUES ('PC9', '0301002', 'Altrui', 999, 999)")
                    .arg(clsStampaPianoConti::TabellaSaldi));
    cn->Execute(QStringLiteral("INSERT INTO [%1] ([ClientName], [Progressivo], [Conto], [Descrizione]) "
                               "VALUES ('PC9', 1, '03', 'Altrui')")
                    .arg(clsStampaPianoConti::TabellaStampa));
    // Each run gets a fresh start, since the first call has changed da to 01/01/2024.
    Variant da2{QString()};
    // A narrower range with the zero filter, run between two full runs of PC1, so that rows mixed
    // between the tags would show in one of the listings.
    ASSERT_TRUE(Esegui(QStringLiteral("PC2"), da2, "", "03", "03", true));
    Variant da3{QString()};
    ASSERT_TRUE(Esegui(QStringLiteral("PC1"), da3, "", "", "", false));
    EXPECT_EQ(Stampa(QStringLiteral("PC1")), pc1);
    EXPECT_EQ(Stampa(QStringLiteral("PC2")),
              (QStringList{R("03", "Disponibilità|1100|300|100|20|5|1315|D"),
                           R("03.01", "Cassa e banche|1100|300|100|20|5|1315|D"),
                           R("03.01.001", "Cassa|1100|300|100|20|5|1315|D")}));
    // The working row of PC9 lies in group 03, so a sum that ignored the tag would add its 999 to
    // the balances compared above.
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [%1] WHERE [ClientName] = 'PC9'")
                             .arg(clsStampaPianoConti::TabellaSaldi)).toDouble(), 1);
    EXPECT_EQ(Stampa(QStringLiteral("PC9")).size(), 1);
}

RAVO_BOTH_KINDS(StampaPianoConti);

} // namespace
