// The VAT progressives and the stored settlements, on both kinds: the families,
// saves that replace, the period resets, the sums over the months, the carried
// debt, and the all-or-nothing reset.
#include "DbTest.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "vat/clsProgressiviIva.h"
#include <QDate>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

// Amounts are parsed from decimal text, so expected values such as 25.82 never pass through a
// binary double and can be compared with plain equality.
Currency Cur(const char* t) { return Currency::fromDecimalText(QString::fromLatin1(t)); }

// Fixture for the tests below: one store object works on the connection of the test database, and
// the helpers save rows with fixed client values ("PC1" and 3) or read them back as text. A failed
// assertion inside a void helper ends only that helper; the calling test is marked failed but runs
// on.
class ProgressiviIva : public test::DbTest {
protected:
    clsProgressiviIva p;
    bool cancel = false;

    // A skip or a fatal failure in the base SetUp returns only from the base function, so it has
    // to be checked again here before the connection is used. The same connection goes to the
    // global and to the store object, so both see one transaction.
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        modRavoServer::cnGlobale = cn;
        p.cn = cn;
    }
    // The global handle is released before the base class tears down, so the next test cannot
    // start with this test's connection.
    void TearDown() override {
        modRavoServer::cnGlobale.reset();
        DbTest::TearDown();
    }
    // Saves one progressive row. The first five arguments identify it and the two amounts follow;
    // the date is left out except for the print row, and then lists as "-".
    void Progressivo(const char* fisso, const char* tipoRecord, const char* tipo, const char* num, const char* codice,
                     const char* imponibile, const char* iva, const Variant& data = Variant()) {
        ASSERT_TRUE(p.SalvaRecord_ProgressivoIva(Variant(fisso), Variant(tipoRecord), Variant(tipo), Variant(num),
                                                 Variant(codice), Variant(Cur(imponibile)), Variant(Cur(iva)), data,
                                                 Variant("PC1"), 3, cancel));
    }
    // A stored settlement: month, payment, interest, carried debt and the other sums' columns.
    void Liquidazione(const char* mese, const Variant& versato, const Variant& interessi,
                      const char* debitoMinimo = "0", const char* credito = "0", const char* rimborso = "0",
                      const char* compensazione = "0") {
        // Members not set here keep the struct's defaults, which is why the bank column lists as
        // "-" later on. Payment and interest come in as Variants so that a test can pass an empty
        // one; the other sums are plain decimal text.
        LiquidazioneIva l;
        l.MeseVersamento = Variant(mese);
        l.Importo_versato = versato;
        l.Interessi = interessi;
        l.DebitoInferioreMinimo = Variant(Cur(debitoMinimo));
        l.CreditoIVA = Variant(Cur(credito));
        l.RimborsoArt38Bis = Variant(Cur(rimborso));
        l.CompensazioneArt38Bis = Variant(Cur(compensazione));
        ASSERT_TRUE(p.SalvaRecord_LiquidazioneIva(l, Variant("PC1"), 3, cancel));
    }
    // The rows of a family as "key|amounts" texts.
    QStringList Famiglia(int tipo) {
        // The recordset is filled through the reference while the return value says whether rows
        // were found; the two are checked against each other at the end.
        db::Recordset rs;
        const bool trovate = p.LocalizzaTuttiRecord(rs, tipo);
        QStringList out;
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList campi;
            for (int i = 0; i < rs.FieldCount(); ++i) {
                const QString nome = rs.Fields(i).Name().toLower();
                // These two columns hold the same fixed values in each row saved here, so they
                // would add nothing to the expected texts. Names are lowered first, so the match
                // does not depend on the case the database reports.
                if (nome == "clientname" || nome == "hwnd") continue;
                const Variant& v = rs.Fields(i).Value();
                // The index counts the table's own columns, including those skipped above, so the
                // cut is by position in the table and not by the number of texts collected.
                if (tipo == 5 && i > 2) break;   // the settlements: month, payment, bank
                // Null becomes "-" to tell it from an empty text and from 0. Currency is printed
                // as decimal text, so 150 reads "150" on both databases.
                campi << (v.isNull() ? QStringLiteral("-")
                          : rs.Fields(i).Type() == db::adCurrency ? v.toCurrency().toDecimalText()
                                                                  : vb::AsText(v));
            }
            out << campi.join('|');
        }
        EXPECT_EQ(trovate, !out.isEmpty());
        return out;
    }
    long Conta(const QString& tabella) { return vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(tabella))); }
};

TEST_P(ProgressiviIva, FamiglieSalvataggiEAzzeramentiDiPeriodo) {
    // All six families are empty at the start, so each row listed later comes from this test's own
    // saves.
    for (int tipo = 0; tipo <= 5; ++tipo) EXPECT_TRUE(Famiglia(tipo).isEmpty()) << tipo;
    db::Recordset vuoto;
    EXPECT_FALSE(p.LocalizzaTuttiRecord(vuoto, 3));
    EXPECT_TRUE(vuoto.IsOpen()) << "the empty family still comes back";

    Progressivo("PI", "D", "1", "01", "22", "100", "22");
    Progressivo("PI", "D", "1", "01", "00", "5", "1");
    Progressivo("PI", "R", "1", "01", "22", "900", "198");
    // The "P2" row is the one that carries a date; the last-print look-up further down reads it
    // back by register type, number and code "00".
    Progressivo("P2", "R", "1", "01", "00", "0", "0", Variant(QDate(2024, 3, 31)));
    Progressivo("PI", "D", "2", "O'", "10", "50", "5");   // a key with an apostrophe
    // The same key again replaces its amounts: one row.
    Progressivo("PI", "D", "1", "01", "22", "150", "33");
    ASSERT_TRUE(p.SalvaRecord_MonteAcquisti(Variant("10"), Variant("22"), Variant(Cur("700")), Variant("X"), Variant("PC1"), 3, cancel));
    ASSERT_TRUE(p.SalvaRecord_CorrispettivoVen(Variant("10"), Variant(Cur("300")), Variant(Cur("1200")), Variant("PC1"), 3, cancel));
    // Both amounts are replaced, not added: 300 becomes 310 and 1200 becomes 1210.
    ASSERT_TRUE(p.SalvaRecord_CorrispettivoVen(Variant("10"), Variant(Cur("310")), Variant(Cur("1210")), Variant("PC1"), 3, cancel));
    Liquidazione("5", Variant(Cur("10")), Variant());
    // The month is padded before it serves as key, so this save lands on the row of the one above
    // and its payment of 20 replaces the 10.
    Liquidazione("05", Variant(Cur("20")), Variant());

    // Code "00" was saved after "22" but is listed before it: the rows come back in key order, not
    // in the order of saving.
    EXPECT_EQ(Famiglia(0), QStringList({"PI|D|1|01|00|5|1|-", "PI|D|1|01|22|150|33|-", "PI|D|2|O'|10|50|5|-"}));
    EXPECT_EQ(Famiglia(1), QStringList({"PI|R|1|01|22|900|198|-"}));
    ASSERT_EQ(Famiglia(2).size(), 1);
    EXPECT_TRUE(Famiglia(2)[0].startsWith("P2|R|1|01|00|0|0|31/03/2024"));
    EXPECT_EQ(Famiglia(3), QStringList({"MA|10|22|700|X"}));
    EXPECT_EQ(Famiglia(4), QStringList({"CV|10|310|1210"}));
    EXPECT_EQ(Famiglia(5), QStringList({"05|20|-"})) << "\"5\" is stored as \"05\"";
    EXPECT_EQ(vb::AsText(cn->Scalar("SELECT [clientName] FROM [Corrispettivi Ventilazione]")), "PC1");

    // Look-ups: amounts, Null read as 0, missing rows as 0 and False.
    Currency a, b;
    EXPECT_TRUE(p.GetProgressivoIva(Variant("PI"), Variant("D"), Variant("2"), Variant("O'"), Variant("10"), a, b));
    EXPECT_EQ(a, Cur("50"));
    EXPECT_EQ(b, Cur("5"));
    // The Nulls are written by direct SQL. The look-up must still return True, because the row
    // exists, and give both amounts as 0.
    cn->Execute("UPDATE [Progressivi Registri Iva] SET [Imponibile] = NULL, [IVA] = NULL WHERE [TipoRegistroIva] = '2'");
    EXPECT_TRUE(p.GetProgressivoIva(Variant("PI"), Variant("D"), Variant("2"), Variant("O'"), Variant("10"), a, b));
    EXPECT_EQ(a, Currency());
    EXPECT_EQ(b, Currency());
    // The outputs are loaded with 9 first, so a 0 afterwards shows that a missing row overwrites
    // them and does not leave the old value in place.
    a = b = Cur("9");
    EXPECT_FALSE(p.GetProgressivoIva(Variant("PI"), Variant("D"), Variant("9"), Variant("01"), Variant("22"), a, b));
    EXPECT_EQ(a, Currency());
    EXPECT_TRUE(p.GetProgressivoVentilazione(Variant("10"), a, b));
    EXPECT_EQ(a, Cur("310"));
    EXPECT_EQ(b, Cur("1210"));
    EXPECT_FALSE(p.GetProgressivoVentilazione(Variant("11"), a, b));
    EXPECT_TRUE(p.GetProgressivoMonteAcquisti(Variant("10"), Variant("22"), a));
    EXPECT_EQ(a, Cur("700"));
    EXPECT_FALSE(p.GetProgressivoMonteAcquisti(Variant("10"), Variant("04"), a));
    EXPECT_EQ(vb::Format(p.GetDataUltimaStampa(Variant("1"), Variant("01"), Variant("00")), "dd/mm/yyyy"), "31/03/2024");
    // Register "02" has no print row, so the result converts to an empty text.
    EXPECT_EQ(p.GetDataUltimaStampa(Variant("1"), Variant("02"), Variant("00")).toString(), QString());

    // The period resets: the codes' period rows only; the "00", year and print rows stay.
    EXPECT_TRUE(p.AzzeraProgressiviIvaPeriodo());
    // Code "22" falls from 150 and 33 to 0, while the "00" row keeps 5 and 1. Code "10" held Nulls
    // since the update above, so its zeros show that the reset writes Null amounts too.
    EXPECT_EQ(Famiglia(0), QStringList({"PI|D|1|01|00|5|1|-", "PI|D|1|01|22|0|0|-", "PI|D|2|O'|10|0|0|-"}));
    EXPECT_EQ(Famiglia(1), QStringList({"PI|R|1|01|22|900|198|-"}));
    EXPECT_TRUE(p.AzzeraProgressiviVentilazionePeriodo());
    // The first amount, 310, is the period's and is cleared; the second, 1210, is kept.
    EXPECT_EQ(Famiglia(4), QStringList({"CV|10|0|1210"}));

    // Deleting a family leaves the others.
    EXPECT_TRUE(p.CancellaTuttiRecord(0));
    EXPECT_TRUE(Famiglia(0).isEmpty());
    EXPECT_EQ(Famiglia(1).size(), 1);
    EXPECT_EQ(Famiglia(2).size(), 1);

    // A family outside 0-5: an error, nothing listed or deleted.
    for (const int tipo : {6, -1}) {
        db::Recordset rs;
        EXPECT_THROW(p.LocalizzaTuttiRecord(rs, tipo), RuntimeError) << tipo;
        EXPECT_THROW(p.CancellaTuttiRecord(tipo), RuntimeError) << tipo;
    }
    // The two rows left are the "PI" row of type "R" and the "P2" print row.
    EXPECT_EQ(Conta("Progressivi Registri Iva"), 2);
    EXPECT_EQ(Conta("Liquidazioni Periodiche"), 1);
}

// The sums over the stored months: rows "13" and "14" never count; the paid-VAT
// sums only months paid above 0 and not carried below the minimum.
TEST_P(ProgressiviIva, SommeDelleLiquidazioni) {
    // With no rows at all the sums must come out as 0, although an SQL SUM over nothing yields
    // Null.
    EXPECT_EQ(p.GetIvaVersata(), Currency());
    EXPECT_EQ(p.GetCreditoIvaDaDichAnnualeTrasf(), Currency());
    EXPECT_EQ(p.GetAccontoIvaVersato().toCurrency(), Currency());

    Liquidazione("01", Variant(Cur("100")), Variant(Cur("2")), "0", "10", "1", "4");
    Liquidazione("02", Variant(Cur("50")), Variant(), "0", "0", "0", "0");          // interest Null: counts as 0
    Liquidazione("03", Variant(Cur("0")), Variant(Cur("7")), "0", "20", "2", "0");   // nothing paid
    Liquidazione("04", Variant(Cur("-5")), Variant(Cur("1")), "0", "0", "0", "0");  // a credit
    Liquidazione("05", Variant(Cur("20")), Variant(Cur("0")), "20", "0", "0", "0");  // carried below the minimum
    Liquidazione("12", Variant(Cur("30")), Variant(Cur("3")), "0", "1", "1", "1");
    // Rows "13" and "14" hold amounts far larger than the months', so counting either by mistake
    // would show in the totals.
    Liquidazione("13", Variant(Cur("1000")), Variant(Cur("100")), "0", "500", "500", "500");
    Liquidazione("14", Variant(Cur("88")), Variant(Cur("8")), "0", "500", "500", "500");

    // Interest is taken off each payment: 100 - 2, 50 - 0 and 30 - 3. Months "03" and "04" drop
    // out because their payment is not above 0, and "05" because its 20 was carried.
    EXPECT_EQ(p.GetIvaVersata(), Cur("175"));               // 98 + 50 + 27
    EXPECT_EQ(p.GetIvaVersataConInteressi(), Cur("180"));   // 100 + 50 + 30
    // Only the interest of the months that count as paid is added, 2 + 0 + 3; the 7 of month "03"
    // and the 1 of "04" stay out.
    EXPECT_EQ(p.GetInteressiVersati(), Cur("5"));
    // The credit does not depend on a payment: month "03" paid nothing, yet its 20 counts, so 10 +
    // 20 + 1 = 31.
    EXPECT_EQ(p.GetCreditoIvaDaDichAnnualeTrasf(), Cur("31"));
    EXPECT_EQ(p.GetSommaDiRimborsoArt38Bis(), Cur("4"));
    EXPECT_EQ(p.GetSommaDiCompensazioneArt38Bis(), Cur("5"));
    // The advance is the payment of row "14" as stored, with its interest of 8 not taken off.
    EXPECT_EQ(p.GetAccontoIvaVersato().toCurrency(), Cur("88"));
}

// The debt of the previous period carried because it did not exceed the minimum.
TEST_P(ProgressiviIva, DebitoSottoIlMinimo) {
    Liquidazione("05", Variant(Cur("20")), Variant());
    Liquidazione("03", Variant(Cur("25.82")), Variant());
    Liquidazione("12", Variant(Cur("-10")), Variant());
    Liquidazione("11", Variant(Cur("12")), Variant());
    struct Caso {
        const char* regime;
        Variant mese;
        const char* minimo;
        const char* atteso;
    };
    // Regime "M" looks one month back and "T" three, and a result of zero wraps to "12": month 3
    // under "T" gives 3 - 3 = 0, hence row "12". The payment found is returned only when it is
    // above 0 and not above the minimum, so 20 passes against 25.82 but gives 0 against 19.99.
    const Caso casi[] = {
        {"M", Variant("06"), "25.82", "20"},     // row "05"
        {"M", Variant(6), "19.99", "0"},         // above the minimum: paid
        {"T", Variant("06"), "25.82", "25.82"},  // row "03", equal to the minimum
        {"M", Variant("01"), "25.82", "0"},      // row "12": a credit is no debt
        {"T", Variant("03"), "25.82", "0"},      // row "12" as well
        {"M", Variant("13"), "25.82", "0"},      // the annual settlement after "12"
        {"M", Variant("12"), "25.82", "12"},     // row "11"
        {"M", Variant("08"), "25.82", "0"},      // row "07" missing
        {"X", Variant("06"), "25.82", "0"},      // no such regime
        {"M", Variant(""), "25.82", "0"},        // no month
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.regime) + " " + vb::AsText(c.mese).toStdString());
        EXPECT_EQ(p.GetDebitoIvaArticolo_27_33(Variant(Cur(c.minimo)), Variant(c.regime), c.mese, Variant(2024)).toCurrency(),
                  Cur(c.atteso));
    }
}

// Everything on cn: the caller's rollback undoes a save; the reset is all or nothing.
TEST_P(ProgressiviIva, TransazioneDelChiamanteEAzzeramentoCompleto) {
    cn->BeginTrans();
    Progressivo("PI", "D", "1", "01", "22", "100", "22");
    // The save must not commit by itself; otherwise the row would survive this rollback.
    cn->RollbackTrans();
    EXPECT_EQ(Conta("Progressivi Registri Iva"), 0);

    Progressivo("PI", "D", "1", "01", "22", "100", "22");
    Progressivo("P2", "R", "1", "01", "00", "0", "0");
    Progressivo("XX", "D", "1", "01", "22", "1", "1");   // not a family of the store: kept
    ASSERT_TRUE(p.SalvaRecord_MonteAcquisti(Variant("10"), Variant("22"), Variant(Cur("7")), Variant(), Variant("PC1"), 3, cancel));
    // This row is needed for the failure below: the trigger fires for each deleted row, so on an
    // empty table it would never raise.
    ASSERT_TRUE(p.SalvaRecord_CorrispettivoVen(Variant("10"), Variant(Cur("3")), Variant(Cur("3")), Variant("PC1"), 3, cancel));
    Liquidazione("01", Variant(Cur("1")), Variant());

    // The third table cannot be emptied: nothing is.
    const QString trigger = isPostgres()
        ? "CREATE FUNCTION rifiuta() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'rifiutato'; END $$ LANGUAGE plpgsql"
        : QString();
    // PostgreSQL wants the trigger's body in a separate function and the quoted table name in its
    // stored lower case; the other database takes the body inline.
    if (isPostgres()) {
        cn->Execute(trigger);
        cn->Execute("CREATE TRIGGER rifiuta BEFORE DELETE ON \"corrispettivi ventilazione\" FOR EACH ROW EXECUTE FUNCTION rifiuta()");
    } else {
        cn->Execute("CREATE TRIGGER rifiuta BEFORE DELETE ON [Corrispettivi Ventilazione] BEGIN SELECT RAISE(ABORT, 'rifiutato'); END");
    }
    // The failure comes back as False, not as an exception. Level 0 and the unchanged counts show
    // that the reset rolled back the transaction it had opened itself.
    EXPECT_FALSE(p.AzzeraProgressiviIva());
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(Conta("Progressivi Registri Iva"), 3);
    EXPECT_EQ(Conta("Monte Acquisti Ventilazione"), 1);
    EXPECT_EQ(Conta("Corrispettivi Ventilazione"), 1);
    EXPECT_EQ(Conta("Liquidazioni Periodiche"), 1);

    // Inside a caller's transaction a failure leaves it usable.
    cn->BeginTrans();
    // PostgreSQL refuses further statements in a transaction after an error until it is rolled
    // back, at least to a savepoint. The count that follows works only if the reset undoes its own
    // part and leaves the caller's transaction alive.
    EXPECT_FALSE(p.AzzeraProgressiviIva());
    EXPECT_EQ(Conta("Progressivi Registri Iva"), 3);
    cn->CommitTrans();

    // PostgreSQL needs the table named when a trigger is dropped; the other database takes the
    // trigger's name alone.
    cn->Execute(isPostgres() ? "DROP TRIGGER rifiuta ON \"corrispettivi ventilazione\"" : "DROP TRIGGER rifiuta");
    EXPECT_TRUE(p.AzzeraProgressiviIva());
    // Of the three rows, "PI" and "P2" go and "XX" stays, so the reset deletes by family and does
    // not empty the whole table.
    EXPECT_EQ(Conta("Progressivi Registri Iva"), 1) << "the row outside the store stays";
    EXPECT_EQ(Conta("Monte Acquisti Ventilazione"), 0);
    EXPECT_EQ(Conta("Corrispettivi Ventilazione"), 0);
    EXPECT_EQ(Conta("Liquidazioni Periodiche"), 0);
}

// The parameterised tests above run only once the suite is instantiated, so this line must stay
// for them to run on either database.
RAVO_BOTH_KINDS(ProgressiviIva);

} // namespace
