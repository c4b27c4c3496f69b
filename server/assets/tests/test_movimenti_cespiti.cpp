// Fixed-asset movements: numbering, numeric navigation, the insert-only save of a
// new movement and the services' retry, the stored conversions, the deletions of
// depreciation movements, the journal link and the counts; then the balances and
// dates of an asset, single members against the one-query reader.
#include "DbTest.h"
#include "assets/clsCespitiAmm.h"
#include "assets/clsCespitiMovimenti.h"
#include "db/Recordset.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <gtest/gtest.h>
#include <random>

using namespace ravo;

namespace {

// Base for the tests below: each begins with empty movement tables and fifteen known causals, so
// the numbers and counts expected in a test come only from what that test stores.
class MovimentiCespiti : public ravo::test::DbTest {
protected:
    ScriptedUserInterface ui;
    clsCespitiMovimenti mov;
    clsCespitiAmm amm;
    void SetUp() override {
        DbTest::SetUp();
        // A skip or a fatal failure inside the base SetUp only leaves that function, not this one.
        // Without this return the statements below would run on a connection that may not be
        // ready.
        if (IsSkipped() || HasFatalFailure()) return;
        // Both objects work on the fixture's connection, so they see rows inserted directly
        // through cn, even inside a transaction that is still open.
        mov.cn = amm.cn = cn;
        cn->Execute(QStringLiteral("DELETE FROM [CespitiMovimentiTestate]"));
        cn->Execute(QStringLiteral("DELETE FROM [CespitiMovimentiRighe]"));
        cn->Execute(QStringLiteral("DELETE FROM [Causali Cespiti]"));
        // One causal per kind, its code the kind ("K0" ... "K14").
        for (int k = 0; k <= 14; ++k)
            cn->Execute(QStringLiteral("INSERT INTO [Causali Cespiti] ([Codice], [TipoMovimentazione]) VALUES (?, ?)"),
                        {Variant(QStringLiteral("K%1").arg(k)), Variant(k)});
    }
    // A header and its one row.
    void Movimento(int numero, const char* causale, const char* competenza, const char* cespite, double fisc,
                   const Variant& cambio = Variant(), const char* documento = nullptr, double ded = 0, double civ = 0) {
        // The header goes in by plain SQL rather than through SalvaRecord, so tests can store
        // states such as a missing date, a blank exchange rate or a causal that does not exist.
        cn->Execute(QStringLiteral("INSERT INTO [CespitiMovimentiTestate] ([NumeroMovimento], [CausaleCespiti], "
                                   "[DataCompetenza], [DataDocumento], [Cambio]) VALUES (?, ?, ?, ?, ?)"),
                    {Variant(numero), Variant(causale), Data(competenza), Data(documento), cambio});
        Riga(numero, cespite, fisc, ded, civ);
    }
    // Adds one row without checking for a header, which lets a test create an orphan row on
    // purpose.
    void Riga(int numero, const char* cespite, double fisc, double ded = 0, double civ = 0) {
        // The row number is the count of rows already stored under this movement plus one. After
        // Movimento(1, ...) has written row 1, Riga(1, "B", 5) becomes row 2. This holds as long
        // as no row was removed from the middle.
        const int riga = vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [CespitiMovimentiRighe] WHERE "
                                                            "[NumeroMovimento] = ?"),
                                             {Variant(numero)})) + 1;
        cn->Execute(QStringLiteral("INSERT INTO [CespitiMovimentiRighe] ([NumeroMovimento], [NumeroRiga], "
                                   "[CodiceCespite], [ImportoMovimentoFisc], [ImportoMovimentoFiscDed], "
                                   "[ImportoMovimentoCiv]) VALUES (?, ?, ?, ?, ?, ?)"),
                    {Variant(numero), Variant(riga), Variant(cespite), Variant(fisc), Variant(ded), Variant(civ)});
    }
    // Reads day first, so "01/06/2023" is the first of June, at midnight. A null pointer or an
    // empty text gives an empty Variant, which is how a test asks for a missing date.
    static Variant Data(const char* ddmmyyyy) {
        if (!ddmmyyyy || !*ddmmyyyy) return Variant();
        return Variant(QDateTime(QDate::fromString(QString::fromLatin1(ddmmyyyy), QStringLiteral("dd/MM/yyyy")), QTime()));
    }
    // Joins the first column of the result with commas, in the order the query delivers it; no
    // rows give an empty string. A query that can return several rows therefore needs an ORDER BY,
    // or the expected text is not stable.
    QString Numeri(const QString& sql) {
        db::Recordset rs;
        rs.Open(sql, cn);
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext()) out << vb::AsText(rs.Fields(0).Value());
        return out.join(',');
    }
    // The dates are texts, and the document number "12a" and the blank exchange rate are not clean
    // numbers, so saving this header exercises the conversions: they are stored as 12 and 0.
    DatiMovimentoCespiti Testata(int numero) {
        DatiMovimentoCespiti d;
        d.NumeroMovimento = Variant(numero);
        d.DataMovimento = Variant(QStringLiteral("10/03/2021"));
        d.DataCompetenza = Variant(QStringLiteral("15/03/2021"));
        d.CausaleCespiti = Variant("K1");
        d.NumeroDocumento = Variant("12a");
        d.Cambio = Variant("");
        return d;
    }
};

TEST_P(MovimentiCespiti, NumberingNavigationAndStoredConversions) {
    EXPECT_EQ(mov.GetMaxDiNumeroMovimento(), 0) << "empty: the first movement is 1";
    // The numbers have gaps and reach 10 so that numeric and text order differ. As text "10" sorts
    // before "2" and the maximum would be "9".
    for (int n : {1, 2, 7, 9, 10}) Movimento(n, "K1", "01/01/2021", "A", 1);
    EXPECT_EQ(mov.GetMaxDiNumeroMovimento(), 10);
    struct Caso { bool avanti; const char* da; bool trovato; const char* a; };
    // A blank start moving forward lands on the last movement, 10, and moving back on the first,
    // 1. From 7 the step back skips the gap to 2. At either end the answer is false and the number
    // stays as it was.
    for (const Caso& k : {Caso{true, "9", true, "10"}, Caso{true, "", true, "10"}, Caso{false, "", true, "1"},
                          Caso{true, "10", false, "10"}, Caso{false, "7", true, "2"}, Caso{false, "1", false, "1"}}) {
        // The navigation members write the number they find back into their argument, so each case
        // needs its own Variant.
        Variant v{QString::fromLatin1(k.da)};
        EXPECT_EQ(k.avanti ? mov.RecordSuccessivo(v) : mov.RecordPrecedente(v), k.trovato) << k.da;
        EXPECT_EQ(vb::CLng(v), QString::fromLatin1(k.a).toInt()) << k.avanti << " " << k.da;
    }

    bool cancel = false;
    DatiMovimentoCespiti d = Testata(11);
    d.numeroRegistrazione = Variant("00012");
    // Number 11 is free at this point, since the highest stored is 10, so this call creates the
    // header that the checks below read.
    ASSERT_TRUE(mov.SalvaRecord(d, Variant("PC1"), 10, cancel, false, true));
    EXPECT_EQ(Numeri("SELECT [NumeroDocumento] FROM [CespitiMovimentiTestate] WHERE [NumeroMovimento] = 11"), "12");
    EXPECT_EQ(Numeri("SELECT [Cambio] FROM [CespitiMovimentiTestate] WHERE [NumeroMovimento] = 11"), "0");
    d.Cambio = Variant(1936.27);
    // Header 11 now exists, and saving it again without the trailing flags must update it. The
    // rate read back below changes from 0 to 1936.27.
    ASSERT_TRUE(mov.SalvaRecord(d, Variant("PC1"), 10, cancel));
    EXPECT_EQ(vb::CDbl(cn->Scalar(QStringLiteral("SELECT [Cambio] FROM [CespitiMovimentiTestate] WHERE [NumeroMovimento] = 11"))),
              1936.27);
    Variant data;
    // The date handed back is the movement's own, 10/03/2021, not the accrual date of 15/03/2021
    // that Testata also sets.
    EXPECT_TRUE(mov.ExistMovimento(Variant(11), &data));
    EXPECT_EQ(vb::AsText(data), "10/03/2021");
    EXPECT_FALSE(mov.ExistMovimento(Variant(99), &data));
    // A failed lookup clears the output instead of leaving the date of the previous call in it.
    EXPECT_EQ(vb::AsText(data), QString());
    EXPECT_FALSE(mov.ExistMovimento(Variant(""))) << "no header numbered 0";
    // A blank number is looked up as 0: the same call is false before this insert and true after
    // it.
    cn->Execute(QStringLiteral("INSERT INTO [CespitiMovimentiTestate] ([NumeroMovimento]) VALUES (0)"));
    EXPECT_TRUE(mov.ExistMovimento(Variant("")));

    // The journal link compares text.
    EXPECT_EQ(mov.GetNumeroMovimentoByNumeroReg(QStringLiteral("00012")), 11);
    // The two texts are equal as numbers, but the leading zeros count, so there is no match. The
    // answer for no match is 0.
    EXPECT_EQ(mov.GetNumeroMovimentoByNumeroReg(QStringLiteral("12")), 0);

    // Saved again with three rows after four: rows 1 to 3 only.
    for (int i = 1; i <= 4; ++i) {
        // The apostrophe in the asset code would end a quoted SQL literal early, so these saves
        // succeed only if the code reaches the database properly escaped or as a parameter.
        DatiRigaMovimentoCespiti r{Variant(11), Variant(i), Variant(QStringLiteral("C'%1").arg(i)), Variant(100),
                                   Variant(), Variant(), Variant()};
        ASSERT_TRUE(mov.SalvaRecordRighe(r, Variant("PC1"), 10, cancel));
    }
    // The old rows must go before the shorter set is saved. Otherwise row 4 would survive next to
    // the new rows 1 to 3 and the query below would give "1,2,3,4".
    mov.CancellaRecordRighe(Variant(11));
    for (int i = 1; i <= 3; ++i) {
        DatiRigaMovimentoCespiti r{Variant(11), Variant(i), Variant("B"), Variant(5), Variant(), Variant(), Variant()};
        ASSERT_TRUE(mov.SalvaRecordRighe(r, Variant("PC1"), 10, cancel, true, true));
    }
    EXPECT_EQ(Numeri("SELECT [NumeroRiga] FROM [CespitiMovimentiRighe] WHERE [NumeroMovimento] = 11 ORDER BY 1"), "1,2,3");
    Variant codice;
    EXPECT_TRUE(mov.ExistRigaMovimento(Variant(11), Variant(2), &codice));
    EXPECT_EQ(vb::AsText(codice), "B");
    // Row 4 existed before the deletion. Its lookup now fails and also empties codice, which still
    // held "B" from the call before.
    EXPECT_FALSE(mov.ExistRigaMovimento(Variant(11), Variant(4), &codice));
    EXPECT_EQ(vb::AsText(codice), QString());
}

TEST_P(MovimentiCespiti, NewMovementNeverOverwritesAndServicesTakeTheNextNumber) {
    // Two workstations proposed number 1; the other stored it first.
    db::ConnectionPtr altro = openAgain();
    // A second object on a second connection plays the other workstation, with its own user values
    // "PC2" and 20.
    clsCespitiMovimenti movAltro;
    movAltro.cn = altro;
    bool cancel = false;
    DatiMovimentoCespiti suo = Testata(1);
    suo.Note = Variant("primo");
    ASSERT_TRUE(movAltro.SalvaRecord(suo, Variant("PC2"), 20, cancel, true, true));
    DatiRigaMovimentoCespiti r{Variant(1), Variant(1), Variant("SUO"), Variant(10), Variant(), Variant(), Variant()};
    ASSERT_TRUE(movAltro.SalvaRecordRighe(r, Variant("PC2"), 20, cancel, true, true));

    DatiMovimentoCespiti mio = Testata(1);
    mio.Note = Variant("secondo");
    // The save must leave by exception. ADD_FAILURE is reached only if it returns, and the commit
    // after it then closes the transaction so that the rest of the test can still run.
    try {
        cn->BeginTrans();
        mov.SalvaRecord(mio, Variant("PC1"), 10, cancel, true, true);
        ADD_FAILURE() << "the number is taken";
        cn->CommitTrans();
    } catch (const RuntimeError& e) {
        // The error number is what lets a caller tell a number already taken from other failures.
        EXPECT_EQ(e.Number(), 3022);
        // The failed transaction has to be ended here, because the same connection begins a new
        // one below.
        cn->RollbackTrans();
    }
    // The stored header belongs to another user, so a save that treated this as an edit could have
    // asked about it. The list stays empty because the insert fails first.
    EXPECT_TRUE(ui.messages.empty()) << "no ownership question for a new movement";
    // A single value also proves that no second header was left behind by the rolled back attempt.
    EXPECT_EQ(Numeri("SELECT [Note] FROM [CespitiMovimentiTestate]"), "primo");

    // The services' routine, inside the caller's transaction: the next number.
    cn->BeginTrans();
    // The header still carries the taken number 1 and the row has neither movement nor row number.
    // The routine settles on 2 and returns it, so the caller must use the result rather than the
    // number it passed in. It runs between the caller's BeginTrans and CommitTrans, and the taken
    // number must not spoil that transaction.
    const qint32 n = mov.InserisciNuovoMovimento(
        mio, {DatiRigaMovimentoCespiti{Variant(), Variant(), Variant("MIO"), Variant(7), Variant(), Variant(), Variant()}},
        Variant("PC1"), 10);
    cn->CommitTrans();
    EXPECT_EQ(n, 2);
    EXPECT_EQ(Numeri("SELECT [NumeroMovimento] || ':' || [Note] FROM [CespitiMovimentiTestate] ORDER BY [NumeroMovimento]"),
              "1:primo,2:secondo");
    // The order proves that the row received the new number: a row left at 0 would come out before
    // "SUO".
    EXPECT_EQ(Numeri("SELECT [CodiceCespite] FROM [CespitiMovimentiRighe] ORDER BY [NumeroMovimento]"), "SUO,MIO");
    altro->Close();
}

TEST_P(MovimentiCespiti, DepreciationDeletionsAndCounts) {
    // The last day of 2023 here and the first day of 2024 in movement 5 mark the two sides of the
    // year boundary for the deletions by year.
    Movimento(1, "K11", "31/12/2023", "A", 10);
    Riga(1, "B", 5);
    Movimento(2, "K12", "30/06/2023", "A", 3);
    Movimento(3, "K11", "31/12/2022", "A", 10);
    Movimento(4, "K1", "01/03/2023", "A", 100);
    Movimento(5, "K11", "01/01/2024", "A", 10);
    Movimento(6, "GONE", "01/01/2023", "A", 1);   // a causal no longer stored
    Riga(77, "A", 1);                             // a row without header
    // Asset A has seven rows. The one whose causal is missing and the one without a header do not
    // count, which leaves movements 1 to 5.
    EXPECT_EQ(mov.GetNumeroMovimentiCespite(QStringLiteral("A")), 5);

    // Headers first leaves the rows of the deleted headers behind.
    ASSERT_TRUE(mov.CancellaAmmortamentiCespitiMovimentiTestate(2024));
    ASSERT_TRUE(mov.CancellaAmmortamentiCespitiMovimentiRighe(2024));
    // A row has no date or kind of its own; both are reached through its header. Once header 5 is
    // gone, the row deletion for 2024 finds nothing to match and the row stays.
    EXPECT_EQ(Numeri("SELECT [NumeroMovimento] FROM [CespitiMovimentiRighe] WHERE [NumeroMovimento] = 5"), "5");

    // Rows first, then headers, is the order that works: movements 1 and 2 disappear from both
    // tables, including the second row of movement 1, which belongs to asset B.
    ASSERT_TRUE(mov.CancellaAmmortamentiCespitiMovimentiRighe(2023));
    ASSERT_TRUE(mov.CancellaAmmortamentiCespitiMovimentiTestate(2023));
    EXPECT_EQ(Numeri("SELECT [NumeroMovimento] FROM [CespitiMovimentiTestate] ORDER BY 1"), "3,4,6");
    EXPECT_EQ(Numeri("SELECT DISTINCT [NumeroMovimento] FROM [CespitiMovimentiRighe] ORDER BY 1"), "3,4,5,6,77");
    // Without a year the deletion covers depreciation of every year, so movement 3 of 2022 goes
    // too. Movement 4 is another kind and movement 6 has no causal to give it one, so both remain.
    ASSERT_TRUE(mov.CancellaAmmortamentiCespitiMovimentiRighe());
    ASSERT_TRUE(mov.CancellaAmmortamentiCespitiMovimentiTestate());
    EXPECT_EQ(Numeri("SELECT [NumeroMovimento] FROM [CespitiMovimentiTestate] ORDER BY 1"), "4,6");

    EXPECT_TRUE(mov.AzzeraCespitiMovimentiRighe());
    // Dropping the table forces the statements to fail. These members report that as false and do
    // not let an exception out. It comes last because the headers cannot be used afterwards.
    cn->Execute(QStringLiteral("DROP TABLE [CespitiMovimentiTestate]"));
    EXPECT_FALSE(mov.AzzeraCespitiMovimentiTestate());
    EXPECT_FALSE(mov.CancellaAmmortamentiCespitiMovimentiTestate(2023));
}

TEST_P(MovimentiCespiti, BalancesAndDates) {
    Movimento(1, "K1", "15/03/2021", "X'1", 1000, Variant(), "10/03/2021", 800, 900);
    Movimento(2, "K4", "01/06/2023", "X'1", 200);
    // An amount is divided by its exchange rate, and a rate of 0 leaves it unchanged: 100 / 1.5 +
    // 100 gives 166.6667, to four decimals, for kind 6 in 2022.
    Movimento(3, "K6", "01/02/2022", "X'1", 100, Variant(1.5));
    Movimento(4, "K6", "01/03/2022", "X'1", 100, Variant(0.0));
    Movimento(5, "K1", "01/01/2022", "X'1", 1, Variant(), "01/01/2020");   // earlier document, later use
    Movimento(6, "K2", "01/07/2024", "X'1", 50, Variant(), nullptr);       // sale without document date
    Movimento(7, "K11", "31/12/2021", "X'1", 1);
    Movimento(8, "K11", "31/12/2021", "X'1", 1);
    Movimento(9, "K12", "01/01/2023", "X'1", 1);
    Movimento(10, "K11", "31/12/2022", "X'1", 1);
    // This movement has no stored causal, so its 5000 must not enter any balance. The case with
    // kind 0 in 2021 checks that a missing causal is not read as kind 0.
    Movimento(11, "GONE", "01/01/2021", "X'1", 5000);
    const QString a = QStringLiteral("X'1");
    struct Caso { qint16 tipo, anno; bool solo; double fisc; };
    // The year comes from the accrual date: movement 5 has a document of 2020 but adds its 1 only
    // from 2022, so kind 1 is 0 up to 2020, 1000 up to 2021 and 1001 up to 2023. With solo set
    // only the given year counts, which is why kind 4 is 200 in 2023 and 0 in 2022.
    for (const Caso& k : {Caso{1, 2020, false, 0}, Caso{1, 2021, false, 1000}, Caso{1, 2023, false, 1001},
                          Caso{4, 2023, true, 200}, Caso{4, 2022, true, 0}, Caso{6, 2022, true, 166.6667},
                          Caso{0, 2021, false, 0}}) {
        EXPECT_DOUBLE_EQ(k.solo ? amm.GetSaldoMovimentazioneAnnoFisc(a, k.tipo, k.anno)
                                : amm.GetSaldoMovimentazioneFinoAnnoFisc(a, k.tipo, k.anno),
                         k.fisc)
            << k.tipo << "/" << k.anno;
    }
    // The three amounts of movement 1 differ (1000, 800, 900), so a member reading the wrong
    // column would show here.
    EXPECT_DOUBLE_EQ(amm.GetSaldoMovimentazioneFinoAnnoFiscDed(a, 1, 2021), 800);
    EXPECT_DOUBLE_EQ(amm.GetSaldoMovimentazioneAnnoCiv(a, 1, 2021), 900);
    // The purchase date is the earliest document date, from movement 5, while the start of use
    // below is the earliest accrual date, from movement 1. The two dates of one asset may come
    // from different movements.
    EXPECT_EQ(amm.GetDataAcquistoCespite(a), QDate(2020, 1, 1));
    EXPECT_EQ(amm.GetDataInizioUtilizzoCespite(a), QDate(2021, 3, 15));
    EXPECT_EQ(amm.GetAnnoInizioUtilizzoCespite(a), 2021);
    EXPECT_EQ(amm.GetDataVenditaDismissioneCespite(a), QDate(3000, 12, 31)) << "a sale without date: not sold";
    Movimento(12, "K7", "01/08/2024", "X'1", 1, Variant(), "05/08/2024");
    Movimento(13, "K2", "01/09/2024", "X'1", 1, Variant(), "02/09/2024");
    // Kinds 2 and 7 both end the life of an asset, and the earliest document date wins: 5 August
    // before 2 September. The undated sale of movement 6 is passed over.
    EXPECT_EQ(amm.GetDataVenditaDismissioneCespite(a), QDate(2024, 8, 5));
    EXPECT_EQ(amm.GetMinAnnoMovimentiCespite(a), 2021);
    EXPECT_EQ(amm.GetMaxAnnoMovimentiCespite(a), 2024);
    // Years are counted, not movements: 2021, 2022 and 2023 make 3, although 2021 has two
    // depreciation rows. Kind 12 counts as well as kind 11, since 2023 has only movement 9.
    EXPECT_EQ(amm.GetAnniAmmortamentoCespiteAdAnno(a, 2020, 2023), 3);
    EXPECT_EQ(amm.GetAnniAmmortamentoCespiteAdAnno(a, 2020, 2021), 1);
    EXPECT_EQ(amm.GetAnniAmmortamentoCespiteAdAnno(a, 2022, 2023), 2);
    EXPECT_EQ(amm.GetNumeroRecordAmmortamentoCespitePeriodo(Variant("01/01/2023"), Variant("31/12/2023"), Variant(a)), 1);
    EXPECT_EQ(amm.GetNumeroRecordAmmortamentoCespitePeriodo(Variant("31/12/2021"), Variant("31/12/2022"), Variant(a)), 3)
        << "both bounds included, two rows of one year both counted";

    // An asset without movements.
    const QString vuoto = QStringLiteral("NONE");
    // With nothing stored the year members answer 0, while the date members answer a far bound,
    // 1900 or 3000. Callers have to test for different values.
    EXPECT_EQ(amm.GetMinAnnoMovimentiCespite(vuoto), 0);
    EXPECT_EQ(amm.GetMaxAnnoMovimentiCespite(vuoto), 0);
    EXPECT_EQ(amm.GetAnnoInizioUtilizzoCespite(vuoto), 0);
    EXPECT_EQ(amm.GetDataAcquistoCespite(vuoto), QDate(1900, 1, 1));
    EXPECT_EQ(amm.GetMaxDataMovimentiCespite(vuoto), QDate(3000, 12, 31));
    EXPECT_EQ(amm.GetAnniAmmortamentoCespiteAdAnno(vuoto, 2000, 2030), 0);
    EXPECT_EQ(amm.GetSaldoMovimentazioneFinoAnnoCiv(vuoto, 1, 2030), 0.0);
}

TEST_P(MovimentiCespiti, OneQueryReaderEqualsTheSingleMembers) {
    // A fixed seed makes one build generate the same movements on each run, so a mismatch can be
    // reproduced.
    std::mt19937 rnd(20261218);
    auto tra = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(rnd); };
    const double cambi[] = {0, 1, 1.5, 1936.27};
    cn->BeginTrans();
    int numero = 0;
    for (int c = 0; c < 50; ++c) {
        const QByteArray codice = QStringLiteral("A%1").arg(c, 2, 10, QLatin1Char('0')).toLatin1();
        // Zero is a possible count, so assets without movements can be part of the comparison too.
        const int movimenti = tra(0, 8);
        for (int m = 0; m < movimenti; ++m) {
            ++numero;
            // Days stop at 28 so that the date is valid in every month, February included.
            const QDate comp(tra(2015, 2025), tra(1, 12), tra(1, 28));
            // The byte arrays are named variables because Movimento takes plain pointers, which
            // must stay valid until the call returns.
            const QByteArray causale = QStringLiteral("K%1").arg(tra(0, 14)).toLatin1();
            const QByteArray data = comp.toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
            // A document up to 40 days older can fall in the year before the accrual date, so a
            // reader that mixes up the two dates would give different results.
            const QByteArray doc = comp.addDays(-tra(0, 40)).toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
            // About one accrual date in 21 and one document date in 6 is missing. The rates
            // include 0, so the undivided case is drawn as well.
            Movimento(numero, causale.constData(), tra(0, 20) == 0 ? nullptr : data.constData(), codice.constData(),
                      tra(1, 500000) / 100.0, Variant(cambi[tra(0, 3)]), tra(0, 5) == 0 ? nullptr : doc.constData(),
                      tra(0, 100000) / 100.0, tra(0, 100000) / 100.0);
        }
    }
    cn->CommitTrans();
    for (int c = 0; c < 50; ++c) {
        const QString codice = QStringLiteral("A%1").arg(c, 2, 10, QLatin1Char('0'));
        const SaldiCespite s = amm.LeggiSaldiCespite(codice);
        ASSERT_EQ(s.dataAcquisto, amm.GetDataAcquistoCespite(codice)) << codice.toStdString();
        ASSERT_EQ(s.dataInizioUtilizzo, amm.GetDataInizioUtilizzoCespite(codice));
        ASSERT_EQ(s.dataVendita, amm.GetDataVenditaDismissioneCespite(codice));
        ASSERT_EQ(s.minData, amm.GetMinDataMovimentiCespite(codice));
        ASSERT_EQ(s.maxData, amm.GetMaxDataMovimentiCespite(codice));
        // The years and kinds span the full ranges drawn above, so combinations without any
        // movement are compared too, and both ways have to agree on them.
        for (qint16 y = 2015; y <= 2025; ++y) {
            ASSERT_EQ(s.AnniAmmortamento(2015, y), amm.GetAnniAmmortamentoCespiteAdAnno(codice, 2015, y));
            for (qint16 k = 0; k <= 14; ++k) {
                const auto fino = s.FinoAnno(k, y);
                const auto anno = s.Anno(k, y);
                // The tolerance accepts floating-point noise between the two ways of adding, but
                // not a difference in the fourth decimal.
                ASSERT_NEAR(fino.fisc, amm.GetSaldoMovimentazioneFinoAnnoFisc(codice, k, y), 1e-6) << k << "/" << y;
                ASSERT_NEAR(fino.fiscDed, amm.GetSaldoMovimentazioneFinoAnnoFiscDed(codice, k, y), 1e-6);
                ASSERT_NEAR(fino.civ, amm.GetSaldoMovimentazioneFinoAnnoCiv(codice, k, y), 1e-6);
                ASSERT_NEAR(anno.fisc, amm.GetSaldoMovimentazioneAnnoFisc(codice, k, y), 1e-6);
                ASSERT_NEAR(anno.fiscDed, amm.GetSaldoMovimentazioneAnnoFiscDed(codice, k, y), 1e-6);
                ASSERT_NEAR(anno.civ, amm.GetSaldoMovimentazioneAnnoCiv(codice, k, y), 1e-6);
            }
        }
    }

    // The grouped reader of many assets gives each the same balances and dates; a
    // row whose code differs only in case belongs to the same asset.
    Movimento(++numero, "K1", "01/01/2016", "a07", 77.7, Variant(), "01/01/2016");
    cn->Execute(QStringLiteral("DELETE FROM [Cespiti]"));
    // Only every third asset gets a master row: A00 to A24 in category X, A27 to A48 in Y. The
    // other codes have movements at most.
    for (int c = 0; c < 50; c += 3)
        cn->Execute(QStringLiteral("INSERT INTO [Cespiti] ([CodiceCespite], [CodiceCategoria]) VALUES (?, ?)"),
                    {Variant(QStringLiteral("A%1").arg(c, 2, 10, QLatin1Char('0'))), Variant(c < 25 ? "X" : "Y")});
    // An empty condition also returns assets that have movements but no master row. The filtered
    // call names a master column through the alias s and passes its value as a parameter.
    const auto tutti = amm.LeggiSaldiCespiti(QString());
    const auto soloX = amm.LeggiSaldiCespiti(QStringLiteral("s.[CodiceCategoria] = ?"), {Variant("X")});
    int conMovimenti = 0;
    for (int c = 0; c < 50; ++c) {
        const QString codice = QStringLiteral("A%1").arg(c, 2, 10, QLatin1Char('0'));
        const SaldiCespite s = amm.LeggiSaldiCespite(codice);
        const auto it = tutti.find(clsCespitiAmm::ChiaveSaldi(codice));
        // Either sign is enough: a lowest date other than the placeholder, or at least one balance
        // entry. The grouped reader must hold an entry for exactly these assets.
        const bool haMovimenti = s.minData != clsCespitiAmm::NessunaDataMinima() || !s.perTipoAnno.empty();
        ASSERT_EQ(it != tutti.end(), haMovimenti) << codice.toStdString();
        // A24 can be found because it has a master row in category X; A25 has no master row and
        // A27 is in Y, so both must be absent.
        EXPECT_EQ(soloX.count(clsCespitiAmm::ChiaveSaldi(codice)), haMovimenti && c % 3 == 0 && c < 25 ? 1u : 0u)
            << codice.toStdString();
        // For an asset without movements the iterator is the end of the map, so it must not be
        // dereferenced below.
        if (!haMovimenti) continue;
        ++conMovimenti;
        const SaldiCespite& g = it->second;
        EXPECT_EQ(g.dataAcquisto, s.dataAcquisto) << codice.toStdString();
        EXPECT_EQ(g.dataInizioUtilizzo, s.dataInizioUtilizzo);
        EXPECT_EQ(g.dataVendita, s.dataVendita);
        EXPECT_EQ(g.minData, s.minData);
        EXPECT_EQ(g.maxData, s.maxData);
        // The loop below walks only the entries of s. Equal sizes, together with at() throwing on
        // a missing key, rule out extra entries in g.
        ASSERT_EQ(g.perTipoAnno.size(), s.perTipoAnno.size()) << codice.toStdString();
        for (const auto& [chiave, importi] : s.perTipoAnno) {
            const auto& gi = g.perTipoAnno.at(chiave);
            EXPECT_NEAR(gi.fisc, importi.fisc, 1e-9) << codice.toStdString() << " " << chiave.first << "/" << chiave.second;
            EXPECT_NEAR(gi.fiscDed, importi.fiscDed, 1e-9);
            EXPECT_NEAR(gi.civ, importi.civ, 1e-9);
        }
    }
    // Guards against a comparison that passes because hardly any asset reached it.
    EXPECT_GT(conMovimenti, 30) << "the fixture gives most assets movements";
    // The map key is the lower-case form of the code, while the single member is asked for "A07";
    // both must include the row stored as "a07".
    EXPECT_NEAR(tutti.at(QStringLiteral("a07")).Anno(1, 2016).fisc, amm.GetSaldoMovimentazioneAnnoFisc("A07", 1, 2016),
                1e-9);
    // The equality above would also hold if both readers ignored the lower-case row. Generated
    // amounts are positive, so a sum of at least 77.7 shows that it was added.
    EXPECT_GE(tutti.at(QStringLiteral("a07")).Anno(1, 2016).fisc, 77.7);
}

// TEST_P only defines the test bodies; they run once parameters are supplied for the fixture,
// which is done here.
RAVO_BOTH_KINDS(MovimentiCespiti);

} // namespace
