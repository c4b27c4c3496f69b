// The balance rebuild: the period balances come back exactly as the journal's
// saves kept them, the progressive ones stay, duplicate chart codes go.
#include "DbTest.h"
#include "SecondaPostazione.h"
#include "core/AvvisiDifferiti.h"
#include "db/DbError.h"
#include "journal/clsPrimaNota.h"
#include "maintenance/clsRicosContabile.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <gtest/gtest.h>
#include <random>

using namespace ravo;

namespace {

// The rebuild from another workstation, in a transaction of its own.
RAVO_SECONDA_POSTAZIONE(Ricostruisci) {
    // This side has its own objects and its own list of notices; what it shares with the test is
    // the database, which is where the two must wait for each other.
    clsPrimaNota pn;
    clsRicosContabile ric;
    pn.cn = ric.cn = cn;
    AvvisiDifferiti avvisi;
    // The transaction starts before the rebuild, so the locks it takes last until the commit
    // below.
    cn->BeginTrans();
    const bool fatto = ric.Ricostruisci(nullptr, pn, avvisi, Variant(QStringLiteral("NODO2")), 2);
    cn->CommitTrans();
    // The result travels back as text, and the test reads it through Esito().
    return fatto ? QStringLiteral("fatto") : QStringLiteral("non fatto");
}

// The tests post lines with riga, so the saves build the period balances, and take them as text
// with saldi. They then spoil the stored values, run the rebuild and compare the texts. pn and ric
// work on the same connection, so one transaction covers both the zeroing and the replay.
class RicostruzioneTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        pn.cn = ric.cn = cn;
        for (const char* op : {"0", "1", "2"})
            cn->Execute(QStringLiteral("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], "
                                       "[OperativitaContabile]) VALUES (?, 'PROVA', ?)"),
                        {Variant(QStringLiteral("T") + QLatin1String(op)), Variant(QString::fromLatin1(op))});
        // The only registry row. Other subjects used by the random test start without one.
        cn->Execute(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale]) VALUES ('000001', 'A')"));
    }
    // Posts one line whose keys all come from n: ten lines to a registration, numbered from 1. For
    // n = 21 the registration is "00003", the line "002" and the date 22 January. Different values
    // of n never share both numbers, so a test may pick them freely.
    void riga(int n, const QString& conto, const QString& da, double importo, const QString& causale,
              const QString& ind = {}, const QString& cod = {}) {
        RigaPrimaNota r;
        r.NumeroRegistrazione = Variant(QStringLiteral("%1").arg(n / 10 + 1, 5, 10, QLatin1Char('0')));
        r.DataRegistrazione = r.DataCompetenza = Variant(QDate(2024, 1, 1).addDays(n % 300));
        r.TipoRigaIvaNormale = Variant(QString());
        r.NumRigaAVideo = Variant(QStringLiteral("%1").arg(n % 10 + 1, 3, 10, QLatin1Char('0')));
        r.DareAvere = Variant(da);
        r.ContoPrimaNota = Variant(conto);
        r.IndClienteFornitore = Variant(ind);
        r.CodClienteFornitore = Variant(cod);
        r.CodiceCausale = Variant(causale);
        r.ImportoMovimento = Variant(Currency::fromDouble(importo));
        r.Stringa10indicatori = Variant(QStringLiteral("RG"));
        bool Cancel = false;
        ASSERT_TRUE(pn.SalvaRecord(r, Variant(QStringLiteral("NODO1")), 1, Cancel));
    }
    // Every balance column of every row, as text.
    QString saldi(bool progressivi) {
        const QString sp = progressivi ? QStringLiteral("[SaldoInizialeProgr], [DareProgressivo], [AvereProgressivo]")
                                       : QStringLiteral("[SaldoInizialePeriodo], [SaldoDarePeriodo], [SaldoAverePeriodo]");
        const QString cp = progressivi ? QStringLiteral("[SaldoInizProgress], [SaldoDareProgress], [SaldoAvereProgress]")
                                       : QStringLiteral("[SaldoInizPeriodo], [SaldoDarePeriodo], [SaldoAverePeriodo]");
        QStringList out;
        auto leggi = [&](const QString& sql) {
            db::Recordset rs;
            rs.Open(sql, cn);
            for (; !rs.Eof(); rs.MoveNext()) {
                QStringList r;
                // The first three columns of the chart balances are codes and are copied as text.
                // Registry rows have one code, which passes through mcr and comes out unchanged
                // because it is a string.
                for (int i = 0; i < rs.FieldCount(); ++i)
                    r << (i < 3 && sql.contains(QLatin1String("Saldi Piano")) ? vb::AsText(rs.Fields(i).Value())
                                                                                : mcr(rs.Fields(i).Value()));
                out << r.join(QLatin1Char('/'));
            }
        };
        leggi(QStringLiteral("SELECT [CodiceGruppo], [CodiceConto], [CodiceSottoconto], ") + sp +
              QStringLiteral(" FROM [Saldi Piano Dei Conti] ORDER BY 1, 2, 3"));
        for (const char* t : {"Clienti", "Fornitori"})
            leggi(QStringLiteral("SELECT [Codice Cliente], ") + cp + QStringLiteral(" FROM [Anagrafica %1] ORDER BY 1").arg(QLatin1String(t)));
        return out.join(QLatin1Char(' '));
    }
    // Null and zero both become "0", so a column that was never written compares equal to one the
    // rebuild has zeroed. Strings must be caught before the conversion to currency, or a code
    // would be read as an amount.
    static QString mcr(const Variant& v) {
        if (v.isNull()) return QStringLiteral("0");
        if (v.isString()) return vb::AsText(v);
        return v.toCurrency().toDecimalText();
    }
    struct Registro : modRavoServer::BarraStato {
        QStringList testi;
        void MsgBar(const QString& t, int) override { testi << t; }
    };

    ScriptedUserInterface ui;
    Registro barra;
    AvvisiDifferiti avvisi;
    clsPrimaNota pn;
    clsRicosContabile ric;
};

TEST_P(RicostruzioneTest, RandomJournalsComeBackAsSavedAndProgressivesStay) {
    std::mt19937 rng(81u);
    auto caso = [&](int n) { return int(rng() % unsigned(n)); };
    // The empty entry posts lines without an account, which the rebuild must treat just as the
    // save did.
    const QStringList conti{QStringLiteral("0601001"), QStringLiteral("1501001"), QStringLiteral("2001001"), QString()};
    for (int n = 0; n < 200; ++n) {
        // Of ten values, 0 to 2 give the registered customer, 3 the customer without a row, 4 a
        // supplier, and 5 to 9 a line with no subject.
        const int k = caso(10);
        QString ind, cod;
        if (k < 3) ind = QStringLiteral("C"), cod = QStringLiteral("000001");
        else if (k < 4) ind = QStringLiteral("C"), cod = QStringLiteral("000777");   // no registry row yet
        else if (k < 5) ind = QStringLiteral("F"), cod = QStringLiteral("000002");
        // Amount 0 sometimes, a causal that does not exist sometimes.
        const double importo = caso(8) == 0 ? 0 : double(1 + caso(1000000)) / 100.0;
        const QString causale = caso(12) == 0 ? QStringLiteral("ZZ") : QStringLiteral("T%1").arg(caso(3));
        riga(n, conti[caso(conti.size())], caso(2) ? QStringLiteral("D") : QStringLiteral("A"), importo, causale, ind, cod);
    }
    // Lines older than the operativity flag: the replay takes their causal's, and
    // warns once of the one that does not exist.
    cn->Execute(QStringLiteral("UPDATE [Prima Nota] SET [Stringa10indicatori] = 'RG' WHERE [CodiceCausale] = 'ZZ'"));
    // A causal changed since its lines were saved: the lines keep their own operativity.
    cn->Execute(QStringLiteral("UPDATE [Causali Contabili] SET [OperativitaContabile] = '1' WHERE [CodiceCausale] = 'T0'"));
    // The table was changed by SQL, behind the journal's back, so its cached causals are
    // refreshed. A replay that took T0 from the causal instead of from the line would now give
    // different balances and fail the comparison.
    clsPrimaNota::AggiornaCacheCausali(cn);
    // Different values in the three columns, so that a swap would show as clearly as a reset.
    cn->Execute(QStringLiteral("UPDATE [Saldi Piano Dei Conti] SET [SaldoInizialeProgr] = 11, [DareProgressivo] = 22, "
                               "[AvereProgressivo] = 33"));
    cn->Execute(QStringLiteral("UPDATE [Anagrafica Clienti] SET [SaldoInizProgress] = 4, [SaldoDareProgress] = 5, "
                               "[SaldoAvereProgress] = 6"));
    // Both snapshots come before the period columns are spoiled: they are what the rebuild must
    // give back.
    const QString periodo = saldi(false), progressivi = saldi(true);
    cn->Execute(QStringLiteral("UPDATE [Saldi Piano Dei Conti] SET [SaldoInizialePeriodo] = 1, [SaldoDarePeriodo] = -2, "
                               "[SaldoAverePeriodo] = 3.5"));
    for (const char* t : {"Clienti", "Fornitori"})
        cn->Execute(QStringLiteral("UPDATE [Anagrafica %1] SET [SaldoInizPeriodo] = 9, [SaldoDarePeriodo] = NULL, "
                                   "[SaldoAverePeriodo] = 7").arg(QLatin1String(t)));
    // A row of a sub-account without lines.
    cn->Execute(QStringLiteral("INSERT INTO [Saldi Piano Dei Conti] ([CodiceGruppo], [CodiceConto], [CodiceSottoconto], "
                               "[SaldoDarePeriodo]) VALUES ('09', '09', '009', 99)"));
    // Makes sure the damage is visible in the text. If it were not, the equality after the rebuild
    // would prove nothing.
    ASSERT_NE(saldi(false), periodo);

    cn->BeginTrans();
    // Zeroing comes before the replay. Sub-account 09/09/009 has no line to replay, so nothing but
    // this step can clear its 99.
    ric.AzzeraSaldiClientiFornitori();
    ric.AzzeraSaldiPianoConti();
    EXPECT_TRUE(ric.RicostruisciSaldiContabili(&barra, pn, avvisi));
    cn->CommitTrans();
    EXPECT_TRUE(saldi(false).contains(QStringLiteral("09/09/009/0/0/0"))) << "a sub-account without lines ends at zero";
    // The row was added after the snapshot and would make the texts differ although the rebuild is
    // right.
    cn->Execute(QStringLiteral("DELETE FROM [Saldi Piano Dei Conti] WHERE [CodiceGruppo] = '09'"));
    EXPECT_EQ(saldi(false), periodo);
    EXPECT_EQ(saldi(true), progressivi);
    QStringList testi;
    for (const auto& a : avvisi.Elenco()) testi << a.testo;
    EXPECT_TRUE(testi.contains(QStringLiteral("Causale contabile 'ZZ' inesistente. Possibile disallinamento dei saldi contabili.")))
        << testi.join(QLatin1Char('|')).toStdString();
    // About one line in twelve carries ZZ, yet the warning must appear once for the causal and not
    // once per line.
    EXPECT_EQ(testi.count(QStringLiteral("Causale contabile 'ZZ' inesistente. Possibile disallinamento dei saldi contabili.")), 1);
}

TEST_P(RicostruzioneTest, EmptyJournal) {
    // One period and one progressive amount, to show that zeroing clears the 5 and leaves the 8.
    cn->Execute(QStringLiteral("UPDATE [Anagrafica Clienti] SET [SaldoDarePeriodo] = 5, [SaldoDareProgress] = 8"));
    ric.AzzeraSaldiClientiFornitori();
    ric.AzzeraSaldiPianoConti();
    // With no lines the rebuild returns false and leaves a notice, but the zeroing done before it
    // stands.
    EXPECT_FALSE(ric.RicostruisciSaldiContabili(&barra, pn, avvisi));
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_EQ(avvisi.Elenco().front().testo, QStringLiteral("Archivio Prima Nota vuoto"));
    EXPECT_EQ(avvisi.Elenco().front().titolo, QStringLiteral("Ricostruzione saldi contabili"));
    // The whole text is one customer row: with no line ever posted there are no sub-account
    // balances and no suppliers to list.
    EXPECT_EQ(saldi(false), QStringLiteral("000001/0/0/0"));
    EXPECT_EQ(saldi(true), QStringLiteral("000001/0/8/0"));
}

TEST_P(RicostruzioneTest, DuplicateChartCodes) {
    auto conti = [&] { return vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Piano Dei Conti]"))); };
    // Starts from an empty chart, so the counts below depend only on the rows inserted here.
    cn->Execute(QStringLiteral("DELETE FROM [Piano Dei Conti]"));
    EXPECT_FALSE(ric.VerificaContiDoppiPianoConti()) << "an empty chart";
    auto inserisci = [&](const Variant& g, const Variant& c, const Variant& s, const QString& descrizione) {
        cn->Execute(QStringLiteral("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) VALUES (?, ?, ?, ?)"),
                    {g, c, s, Variant(descrizione)});
    };
    const Variant vuoto{QString()};
    inserisci(Variant(QStringLiteral("06")), Variant(QStringLiteral("01")), Variant(QStringLiteral("001")), QStringLiteral("PRIMA"));
    // The trailing blank is not part of the code: this row and the next count as further copies of
    // 0601001, not as new accounts.
    inserisci(Variant(QStringLiteral("06")), Variant(QStringLiteral("01 ")), Variant(QStringLiteral("001")), QStringLiteral("SECONDA"));
    inserisci(Variant(QStringLiteral("06")), Variant(QStringLiteral("01")), Variant(QStringLiteral("001 ")), QStringLiteral("TERZA"));
    // A group row has empty account and sub-account. Empty strings do take part in the comparison,
    // unlike Null, so the two rows are duplicates and are reported as plain "07".
    inserisci(Variant(QStringLiteral("07")), vuoto, vuoto, QStringLiteral("GRUPPO"));
    inserisci(Variant(QStringLiteral("07")), vuoto, vuoto, QStringLiteral("GRUPPO BIS"));
    inserisci(Variant(QStringLiteral("08")), Variant(QStringLiteral("02")), Variant::null(), QStringLiteral("NULL 1"));
    inserisci(Variant(QStringLiteral("08")), Variant(QStringLiteral("02")), Variant::null(), QStringLiteral("NULL 2"));
    inserisci(Variant(QStringLiteral("09")), Variant(QStringLiteral("01")), Variant(QStringLiteral("001")), QStringLiteral("UNICO"));
    EXPECT_TRUE(ric.VerificaContiDoppiPianoConti());
    // Two messages for the two extra rows of 0601001 and one for group 07. They go straight to the
    // user interface, not to the deferred notices.
    ASSERT_EQ(ui.messages.size(), 3u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Rilevato il conto 0601001 doppio, annotarselo e controllarlo, cancellato il "
                                                    "record doppio dall'archivio PIANO DEI CONTI."));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Ricostruzione contabile."));
    EXPECT_TRUE(ui.messages[2].prompt.startsWith(QStringLiteral("Rilevato il conto 07 doppio,")));
    // Eight rows inserted less three duplicates. Group 06 and group 07 keep one row each, the two
    // rows with a Null stay, and so does the single 0901001.
    EXPECT_EQ(conti(), 5);
    // Of equal codes the first one inserted survives.
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT [Descrizione] FROM [Piano Dei Conti] WHERE [Gruppo] = '06'"))),
              QStringLiteral("PRIMA"));
    // Rows with a Null part are not counted.
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Piano Dei Conti] WHERE [Gruppo] = '08'"))), 2);
}

// The trigger lets the sub-accounts be rebuilt and stops the customers, so the failure arrives
// with part of the new balances already written.
TEST_P(RicostruzioneTest, AFailureHalfWayLeavesTheFormerBalances) {
    riga(1, QStringLiteral("1501001"), QStringLiteral("D"), 100, QStringLiteral("T0"), QStringLiteral("C"), QStringLiteral("000001"));
    riga(2, QStringLiteral("0601001"), QStringLiteral("A"), 100, QStringLiteral("T0"));
    // A value the journal would not give: the replay yields 100 or 0 here. Finding 1234 again
    // shows that the old balances came back and were not merely rebuilt.
    cn->Execute(QStringLiteral("UPDATE [Saldi Piano Dei Conti] SET [SaldoDarePeriodo] = 1234"));
    const QString prima = saldi(false);
    // The customers' replay, after the sub-accounts', is refused.
    if (isPostgres()) {
        // Zeroing must pass and the replay must not, hence the test for a value other than zero.
        // RETURN NEW lets the accepted updates go ahead.
        cn->Execute(QStringLiteral("CREATE FUNCTION rifiuta() RETURNS trigger AS $$ BEGIN IF NEW.\"saldodareperiodo\" <> 0 THEN "
                                   "RAISE EXCEPTION 'rifiutato'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"));
        cn->Execute(QStringLiteral("CREATE TRIGGER rifiuta BEFORE UPDATE ON \"anagrafica clienti\" FOR EACH ROW EXECUTE FUNCTION rifiuta()"));
    } else {
        // The WHEN clause does the same filtering: setting the column to 0 does not fire the
        // trigger, adding the customer's 100 does.
        cn->Execute(QStringLiteral("CREATE TRIGGER rifiuta BEFORE UPDATE ON [Anagrafica Clienti] WHEN NEW.[SaldoDarePeriodo] <> 0 "
                                   "BEGIN SELECT RAISE(ABORT, 'rifiutato'); END"));
    }
    cn->BeginTrans();
    ric.AzzeraSaldiClientiFornitori();
    ric.AzzeraSaldiPianoConti();
    EXPECT_THROW(ric.RicostruisciSaldiContabili(&barra, pn, avvisi), db::DbError);
    // The zeroing lies inside the same transaction, so it is undone too. Zeroing outside it would
    // leave the balances at zero after a failure.
    cn->RollbackTrans();
    EXPECT_EQ(saldi(false), prima);
}

// A rebuild on one workstation while another posts: the posting holds the
// journal's counters and one balance row, the rebuild starts and must wait, then
// the posting moves a second balance row. Taken in the journal's order (the
// counters first) neither waits for the other in a circle; the balances end as
// the journal gives them, the posting's included.
TEST_P(RicostruzioneTest, RicostruzioneAccantoAUnaRegistrazione) {
    // One line on each of two sub-accounts, so both balance rows exist before the two workstations
    // meet on them.
    riga(0, QStringLiteral("0101001"), QStringLiteral("D"), 10, QStringLiteral("T0"));
    riga(1, QStringLiteral("0202001"), QStringLiteral("A"), 10, QStringLiteral("T0"));
    // Lets this connection wait for a lock the other one holds, instead of failing at once.
    cn->SetBusyTimeout(30000);
    cn->BeginTrans();
    ASSERT_FALSE(pn.GetNumeroNuovaRegistrazionePrimaNota().isNull());   // the counters, as a save takes them
    // The later row first: a rebuild zeroing the rows in their order would hold
    // the earlier one when the posting comes to it.
    riga(20, QStringLiteral("0202001"), QStringLiteral("A"), 100, QStringLiteral("T0"));
    test::SecondaPostazione b(*this, "Ricostruisci", {}, &ui);
    // An early finish would mean that the rebuild had not waited for the open transaction and had
    // read the journal without its lines.
    EXPECT_FALSE(b.Finita(400)) << "the rebuild waits for the posting";
    // The posting now touches the other balance row. Had the rebuild already locked it while
    // waiting for the counters, the two would block each other.
    riga(21, QStringLiteral("0101001"), QStringLiteral("D"), 100, QStringLiteral("T0"));
    // Releases the counters and both rows; from here the waiting rebuild can go on and sees the
    // two new lines.
    cn->CommitTrans();
    EXPECT_EQ(b.Esito().toStdString(), "fatto");
    const QString dopo = saldi(false);
    // 10 from the first line and 100 from the posting. A result of 10 would mean that the rebuild
    // overwrote the posting, 210 that it counted it twice.
    EXPECT_TRUE(dopo.contains(QLatin1String("01/01/001/0/110/0"))) << dopo.toStdString();
    EXPECT_TRUE(dopo.contains(QLatin1String("02/02/001/0/0/110"))) << dopo.toStdString();
    // The same as a rebuild of the journal as it now stands.
    cn->BeginTrans();
    // A second rebuild with nobody else at work gives the reference: equal texts mean that the
    // concurrent one missed nothing.
    ASSERT_TRUE(ric.Ricostruisci(nullptr, pn, avvisi));
    cn->CommitTrans();
    EXPECT_EQ(saldi(false), dopo);
}

RAVO_BOTH_KINDS(RicostruzioneTest);

} // namespace
