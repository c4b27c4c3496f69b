// The quadro queries and the aggregation of quadri FA and SA: rows, columns and
// orders, totals and counts, all or nothing, two workstations, and the fields the
// file appends from a small company's totals.
#include "SpesometroFixture.h"
#include "AccessoCampiSpesometro.h"
#include "RifiutaScrittura.h"
#include <atomic>
#include <chrono>
#include <thread>


using namespace ravo;
using namespace ravo::test;

namespace {

// Checks the quadro queries and the yearly aggregation end to end. Each test writes rows with
// Scrivi, calls a query or AggregaAnno through s, and compares the rows, rendered as text, with
// lists worked out by hand. State lives in the database behind cn, so the order of writes,
// aggregations and updates inside a test matters. The plain queries read the registrations
// directly, while the FA and SA lookups read the totals table and need an aggregation first. SetUp
// adds three registry rows to the base data, and several expected lists rely on them.
class SpesometroQuadri : public SpesometroDb {
protected:
    // Reads only the field names and never moves the cursor, so the rows are still there for a
    // RigheElenco call afterwards. Names are lowered because the tests run on more than one kind
    // of database, and the case of returned names may differ. What gets compared is therefore the
    // order and number of columns.
    QStringList Nomi(db::Recordset& T) {
        QStringList n;
        for (int i = 0; i < T.FieldCount(); ++i) n << T.Fields(i).Name().toLower();
        return n;
    }
    // Lowers the expected names the same way as Nomi, so the lists in the tests can keep the mixed
    // case used in the queries.
    static QStringList Minuscolo(const QStringList& l) {
        QStringList m;
        for (const QString& s : l) m << s.toLower();
        return m;
    }
    // The base SetUp comes first because the inserts need its connection. A skip or a fatal
    // failure in the base only returns from the base, so without the check the inserts would still
    // run on a fixture that is not ready.
    void SetUp() override {
        SpesometroDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // A supplier with the VAT number of customer C00001, a customer without any
        // number, a non-resident natural person with no country of birth.
        cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                    "[Codice Fiscale], [Codice Nazione]) VALUES ('F00009', 'Alfa acquisti', '01234567897', "
                    "'01234567897', 'IT')");
        // C00006 has a Null VAT number but an empty tax code, and the two behave differently
        // later: lookups for an empty key match '' and not Null. C00007 has the empty string in
        // the VAT number and a code of its own, with no country of birth given.
        cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                    "[Codice Fiscale], [Codice Nazione], [Persona Fisica], [Cognome], [Nome], [Provincia nascita], "
                    "[Località]) VALUES ('C00006', 'Senza numeri', NULL, '', 'IT', 0, NULL, NULL, NULL, 'Roma'), "
                    "('C00007', 'Smith John', '', 'SMTJHN', 'ZB', 1, 'Smith', 'John', 'XX', 'Town')");
    }
};

// The analytic quadri: which rows, in what order, with which columns.
TEST_P(SpesometroQuadri, QuadriAnalitici) {
    // FE: one invoice of two VAT rates, the same number on another date, a Null
    // number, a rental; NE a credit note; FR and NR supplier documents.
    Scrivi({0, "1", "C", "C00001", "00001", "10/01/2013", Variant(7), "A", 0, 100, 22});
    // Second VAT rate of registration 00001. FE must add the two into one row: 100 + 50 = 150
    // taxable and 22 + 5 = 27 tax.
    Scrivi({0, "1", "C", "C00001", "00001", "10/01/2013", Variant(7), "A", 0, 50, 5});
    // Same number and series, "7 A", on another date. It must stay a row of its own, so the date
    // takes part in the grouping.
    Scrivi({0, "2", "C", "C00001", "00002", "11/02/2013", Variant(7), "A", 0, 30, 6.6});
    // Without number or series, NumeroFatt comes out empty while NumeroDocumento stays NULL, which
    // is the "||NULL||" of the expected row. The last value, 3, is the rental type and is shown as
    // the letter C. The row is expected first although its date is the latest of the three.
    Scrivi({0, "2", "C", "C00001", "00003", "12/02/2013", Variant::null(), "", 0, 40, 8.8, 0, 0, false, false, false,
            false, false, 0, Variant(3)});
    // The variation flag moves this document out of FE and makes it the only row of NE, with its
    // amounts still negative.
    Scrivi({0, "2", "C", "C00001", "00004", "13/02/2013", Variant(9), "A", 0, -10, -2.2, 0, 0, true});
    // The protocol numbers run against the dates, 12 on the 14th and 11 on the 15th. The expected
    // FR list starts with 11, so ordering by date would fail the test.
    Scrivi({0, "3", "F", "F00001", "00005", "14/03/2013", Variant(1), "", 12, 200, 44, 1, 0});
    Scrivi({0, "3", "F", "F00001", "00006", "15/03/2013", Variant(2), "", 11, 300, 66, 0, 1, false, true});
    Scrivi({0, "3", "F", "F00001", "00007", "16/03/2013", Variant(3), "", 13, -5, -1.1, 0, 0, true});
    // Not resident, tourism, other kinds and years: in none of these.
    Scrivi({0, "3", "C", "C00001", "00008", "16/03/2013", Variant(4), "", 0, 1, 1, 2, 0});
    // Each of these rows breaks a condition of the resident quadri: the tourism flag, then kind 1,
    // then the year 2012. Their amounts of 1 would show up as extra rows if a filter were dropped.
    Scrivi({0, "3", "C", "C00001", "00009", "16/03/2013", Variant(5), "", 0, 1, 1, 0, 0, false, false, true});
    Scrivi({1, "T1", "C", "C00001", "00010", "16/03/2013", Variant(6), "", 0, 1, 1});
    Scrivi({0, "3", "C", "C00001", "00011", "16/03/2012", Variant(6), "", 0, 1, 1}, 2012);
    // FN and TU: non-resident customers (C00002 has a birth country abroad via its
    // domicile only; C00005 born in "ZE").
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Nazione nascita] = 'ZE', [Persona Fisica] = 1, [Cognome] = 'Off', "
                "[Nome] = 'Shore', [Provincia nascita] = 'RM' WHERE [Codice Cliente] = 'C00002'");
    // The last two numbers are the non-resident mark and the kind of subject; the latter comes
    // back as IndSoggettoSpesometro, 2 here and 3 for C00007. The province of birth 'RM' set just
    // above must not be printed, since a foreign birth country turns it into "EE".
    Scrivi({0, "4", "C", "C00002", "00012", "10/04/2013", Variant(20), "B", 0, 500, 0, 2, 2});
    Scrivi({0, "4", "C", "C00007", "00013", "11/04/2013", Variant(21), "", 0, 600, 0, 2, 3});
    // Same customer and subject kind as the row before, but with the tourism flag. That flag alone
    // moves it from FN to TU.
    Scrivi({0, "4", "C", "C00007", "00014", "12/04/2013", Variant(22), "", 0, 1500, 0, 2, 3, false, false, true});

    db::Recordset T;
    // The year is passed as text here and as a number in the other calls, and both forms must
    // work.
    ASSERT_TRUE(s.LocalizzaRecordQuadroFE(T, "2013"));
    EXPECT_EQ(Nomi(T), Minuscolo({"Anno", "IndicatoreCliFor", "CodiceCliFor", "PartitaIVA", "CodiceFiscale",
                                  "FlagDocRiepilogativo", "FlagIVANonEsposta", "TipoNoleggio", "FlagAutofattura",
                                  "DataDocumento", "DataRegistrazione", "NumeroFatt", "NumeroDocumento",
                                  "SerieDocumento", "Imponibile", "Imposta"}));
    EXPECT_EQ(RigheElenco(T),
              (QStringList{"2013|C|C00001|01234567897|01234567897|0|0|C|0|12/02/2013|12/02/2013||NULL||40|8.8",
                           "2013|C|C00001|01234567897|01234567897|0|0| |0|10/01/2013|10/01/2013|7 A|7|A|150|27",
                           "2013|C|C00001|01234567897|01234567897|0|0| |0|11/02/2013|11/02/2013|7 A|7|A|30|6.6"}));
    ASSERT_TRUE(s.LocalizzaRecordQuadroNE(T, 2013));
    EXPECT_EQ(Nomi(T).size(), 12);
    EXPECT_EQ(RigheElenco(T),
              (QStringList{"2013|C|C00001|01234567897|01234567897|13/02/2013|13/02/2013|9 A|9|A|-10|-2.2"}));
    ASSERT_TRUE(s.LocalizzaRecordQuadroFR(T, 2013));
    EXPECT_EQ(Nomi(T), Minuscolo({"Anno", "IndicatoreCliFor", "CodiceCliFor", "PartitaIVA", "FlagDocRiepilogativo",
                                  "DataDocumento", "DataRegistrazione", "FlagIVANonEsposta", "FlagReverseCharge",
                                  "FlagAutofattura", "NumeroDiProtocollo", "Imponibile", "Imposta"}));
    EXPECT_EQ(RigheElenco(T),
              (QStringList{"2013|F|F00001|33333333335|0|15/03/2013|15/03/2013|1|0|0|11|300|66",
                           "2013|F|F00001|33333333335|0|14/03/2013|14/03/2013|0|0|0|12|200|44"}));
    ASSERT_TRUE(s.LocalizzaRecordQuadroNR(T, 2013));
    EXPECT_EQ(RigheElenco(T), (QStringList{"2013|F|F00001|33333333335|16/03/2013|16/03/2013|13|-5|-1.1"}));

    ASSERT_TRUE(s.LocalizzaRecordQuadroFN(T, 2013));
    EXPECT_EQ(Nomi(T), Minuscolo({"Anno", "IndSoggettoSpesometro", "IndicatoreCliFor", "CodiceCliFor", "PersonaFisica",
                                  "Cognome", "Nome", "DataNascita", "ComuneNascita", "ProvinciaNascita",
                                  "CodiceNazioneDomicilio", "CodiceUICNazioneDomicilio", "RagioneSociale",
                                  "CittaSedeLegale", "ProvinciaSedeLegale", "CodiceNazioneSedeLegale",
                                  "CodiceUICNazioneSedeLegale", "IndirizzoSedeLegale", "DataDocumento",
                                  "DataRegistrazione", "NumeroFatt", "NumeroDocumento", "SerieDocumento",
                                  "TipoNoleggio", "Imponibile", "Imposta"}));
    // Born abroad: "EE"; no country of birth: the registry's province.
    EXPECT_EQ(RigheElenco(T),
              (QStringList{"2013|2|C|C00002|1|Off|Shore|NULL|NULL|EE|ZB|999|Offshore Ltd|Isola|NULL|ZB|999|"
                           "Bay Street 3|10/04/2013|10/04/2013|20 B|20|B| |500|0",
                           "2013|3|C|C00007|1|Smith|John|NULL|NULL|XX|NULL|NULL|Smith John|Town|NULL|ZB|999|NULL|"
                           "11/04/2013|11/04/2013|21|21|| |600|0"}));
    ASSERT_TRUE(s.LocalizzaRecordQuadroTU(T, 2013));
    EXPECT_EQ(Nomi(T).size(), 22);
    // The index counts from 0, so this is the eleventh column. In the row below it holds "EE",
    // right after the registry's province of birth "XX" at index 9. A swap of the two provinces
    // would keep the column count and only show here and in the row.
    EXPECT_EQ(Nomi(T)[10], "provinciaresidenza");
    EXPECT_EQ(RigheElenco(T), (QStringList{"2013|C|C00007|3|1|Smith|John|NULL|NULL|XX|EE|Town|ZB|999|NULL|"
                                               "12/04/2013|12/04/2013|22|22||1500|0"}));
    // A year without matching rows answers false, and so does text that is not a number; neither
    // may throw.
    EXPECT_FALSE(s.LocalizzaRecordQuadroFE(T, 2014));
    EXPECT_FALSE(s.LocalizzaRecordQuadroFE(T, "abc"));
}

// SE reads the purchases of its own communication: the whole ordinary year, San
// Marino's only, or the San Marino extraction of a period.
TEST_P(SpesometroQuadri, QuadroSEPerTipo) {
    Scrivi({0, "3", "F", "F00002", "00001", "10/03/2013", Variant(1), "", 1, 100, 0, 2, 2, false, false, false, false, true});
    Scrivi({0, "4", "F", "F00003", "00002", "10/04/2013", Variant(2), "", 2, 200, 0, 2, 2});
    // Like the purchase before it but marked black list. The whole-year case expects F00003 once
    // with 200, so this row has to be left out there.
    Scrivi({0, "4", "F", "F00003", "00003", "10/04/2013", Variant(3), "", 3, 200, 0, 2, 2, false, false, false, true});
    // The same purchase as in kind 0, now in the San Marino extraction of month 3. The quarterly
    // row after it carries 70 instead of 100, so the amount tells which period was read.
    Scrivi({2, "3", "F", "F00002", "00001", "10/03/2013", Variant(1), "", 1, 100, 0, 2, 2, false, false, false, false, true});
    Scrivi({2, "T1", "F", "F00002", "00001", "10/03/2013", Variant(1), "", 1, 70, 0, 2, 2, false, false, false, false, true});
    db::Recordset T;
    struct Caso {
        const char* nome;
        bool rsm;
        const char* periodo;
        int tipo;
        QStringList codici;
    };
    // With tipo 0 the period is empty and rsm alone narrows the year. With tipo 2 the period
    // selects the extraction: "3" gives 100 and "T1" gives 70. Period "4" must give nothing even
    // though kind 0 has purchases in April, which proves that the kinds are not mixed.
    const Caso casi[] = {
        {"anno intero", false, "", 0, {"F00002|100", "F00003|200"}},
        {"solo San Marino", true, "", 0, {"F00002|100"}},
        {"tipo 2 mese 3", true, "3", 2, {"F00002|100"}},
        {"tipo 2 T1", true, "T1", 2, {"F00002|70"}},
        {"tipo 2 mese 4", true, "4", 2, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The returned flag has to agree with the rows found. The column count is checked in the
        // empty case too, so a query without rows must still leave T open with its 27 columns.
        const bool pieno = s.LocalizzaRecordQuadroSE(T, 2013, c.rsm, c.periodo, c.tipo);
        EXPECT_EQ(pieno, !c.codici.isEmpty());
        EXPECT_EQ(T.FieldCount(), 27);
        QStringList r;
        for (; !T.Eof(); T.MoveNext())
            r << vb::AsText(T.Fields("CodiceCliFor").Value()) + "|" + CellaElenco(T.Fields("Imponibile").Value());
        EXPECT_EQ(r, c.codici);
    }
}

// BL: one row per counterpart; kind 1 reads its own period's extraction.
TEST_P(SpesometroQuadri, QuadroBL) {
    // Kind 1 "T1": a sale of goods of 1,000, a credit note of -200, goods and
    // services outside VAT, a note outside VAT, purchases.
    Scrivi({1, "T1", "C", "C00002", "00001", "10/01/2013", Variant(1), "", 0, 1000, 220, 2, 2, false, false, false, true, false, 1});
    Scrivi({1, "T1", "C", "C00002", "00002", "11/01/2013", Variant(2), "", 0, -200, -44, 2, 2, true, false, false, true, false, 1});
    // The last number sorts operations outside VAT: 6 is goods, giving the 30 of
    // NonSoggettoCessioneBeni, and 7 is services.
    Scrivi({1, "T1", "C", "C00002", "00003", "12/01/2013", Variant(3), "", 0, 30, 0, 2, 2, false, false, false, true, false, 6});
    Scrivi({1, "T1", "C", "C00002", "00004", "13/01/2013", Variant(4), "", 0, 40, 0, 2, 2, false, false, false, true, false, 7});
    // This note counts in two columns. It lowers the services outside VAT, 40 - 7 = 33, and it
    // joins the taxable amount of the notes, -200 - 7 = -207. The tax of the notes stays -44
    // because this one has none.
    Scrivi({1, "T1", "C", "C00002", "00005", "14/01/2013", Variant(5), "", 0, -7, 0, 2, 2, true, false, false, true, false, 7});
    // Operation type 0 goes into no column: the expected taxable amount stays 1000 and the tax
    // 220, not 1009 and 229.
    Scrivi({1, "T1", "C", "C00002", "00006", "15/01/2013", Variant(6), "", 0, 9, 9, 2, 2, false, false, false, true, false, 0});
    // Supplier rows fill only the passive columns: 500 and 110, then 60 outside VAT, then the note
    // of -50 and -11. The customer columns of F00003 must read 0 and not NULL.
    Scrivi({1, "T1", "F", "F00003", "00007", "16/01/2013", Variant(7), "", 1, 500, 110, 2, 2, false, false, false, true, false, 2});
    Scrivi({1, "T1", "F", "F00003", "00008", "17/01/2013", Variant(8), "", 2, 60, 0, 2, 2, false, false, false, true, false, 6});
    Scrivi({1, "T1", "F", "F00003", "00009", "18/01/2013", Variant(9), "", 3, -50, -11, 2, 2, true, false, false, true, false, 2});
    // Same customer in another period of kind 1. It must not reach the "T1" figures, and it is the
    // one row expected when period "3" is asked for.
    Scrivi({1, "3", "C", "C00002", "00010", "19/03/2013", Variant(10), "", 0, 5000, 0, 2, 2, false, false, false, true, false, 1});
    // Kind 0: non-residents outside the black list.
    Scrivi({0, "5", "C", "C00007", "00011", "10/05/2013", Variant(11), "", 0, 800, 0, 2, 3});
    // Second sale to C00007. TipoBL002003 prints one row per counterpart, so it adds up to 800 +
    // 100 = 900 taxable and 0 + 22 = 22 tax.
    Scrivi({0, "5", "C", "C00007", "00012", "11/05/2013", Variant(12), "", 0, 100, 22, 2, 3});
    Scrivi({0, "5", "F", "F00002", "00013", "12/05/2013", Variant(13), "", 4, 300, 0, 2, 2});
    // A black-list sale of kind 0. TipoBL002003 must skip it, so C00002 is missing from that
    // result.
    Scrivi({0, "1", "C", "C00002", "00014", "12/01/2013", Variant(14), "", 0, 999, 0, 2, 2, false, false, false, true});

    db::Recordset T;
    ASSERT_TRUE(s.LocalizzaRecordQuadroBL_TipoBL002002(T, 2013, "T1", 1));
    const QStringList nomi = Nomi(T);
    // This has to be fatal, because the loop below reads fields 19 to 29 by position. The name
    // checks cover positions 0 to 5, 14 to 18 and 19 to the end; those in between are covered by
    // the count alone.
    ASSERT_EQ(nomi.size(), 30);
    EXPECT_EQ(nomi.mid(0, 6), Minuscolo({"Anno", "IndSoggettoSpesometro", "IndicatoreCliFor", "CodiceCliFor",
                                         "PartitaIVA", "CodiceFiscale"}));
    EXPECT_EQ(nomi.mid(14, 5), Minuscolo({"RagioneSociale", "CittaSedeLegale", "CodiceNazioneSedeLegale",
                                          "CodiceUICNazioneSedeLegale", "IndirizzoSedeLegale"}));
    EXPECT_EQ(nomi.mid(19), Minuscolo({"Imponibile", "Imposta", "NonSoggettoCessioneBeni",
                                       "NonSoggettoCessioneServizi", "ImponibileNoteVar", "ImpostaNoteVar",
                                       "ImponibilePassivo", "ImpostaPassivo", "NonSoggettoPassivo",
                                       "ImponibileNoteVarPassivo", "ImpostaNoteVarPassivo"}));
    QStringList importi;
    for (; !T.Eof(); T.MoveNext()) {
        QStringList r = {vb::AsText(T.Fields("CodiceCliFor").Value())};
        for (int i = 19; i < 30; ++i) r << CellaElenco(T.Fields(i).Value());
        importi << r.join('|');
    }
    EXPECT_EQ(importi, (QStringList{"C00002|1000|220|30|33|-207|-44|0|0|0|0|0",
                                    "F00003|0|0|0|0|0|0|500|110|60|-50|-11"}));
    ASSERT_TRUE(s.LocalizzaRecordQuadroBL_TipoBL002002(T, 2013, "3", 1));
    EXPECT_EQ(RigheElenco(T).size(), 1);
    EXPECT_FALSE(s.LocalizzaRecordQuadroBL_TipoBL002002(T, 2013, "", 1));
    EXPECT_FALSE(s.LocalizzaRecordQuadroBL_TipoBL002002(T, 2013, "T1", 0)) << "kind 0 holds no black-list extraction";

    ASSERT_TRUE(s.LocalizzaRecordQuadroBL_TipoBL002003(T, 2013));
    EXPECT_EQ(Nomi(T).mid(19), Minuscolo({"Imponibile", "Imposta", "ImponibilePassivo", "ImpostaPassivo"}));
    QStringList r3;
    for (; !T.Eof(); T.MoveNext())
        r3 << vb::AsText(T.Fields("CodiceCliFor").Value()) + "|" + CellaElenco(T.Fields("Imponibile").Value()) +
                  "|" + CellaElenco(T.Fields("Imposta").Value()) + "|" +
                  CellaElenco(T.Fields("ImponibilePassivo").Value());
    EXPECT_EQ(r3, (QStringList{"C00007|900|22|0"}));
    ASSERT_TRUE(s.LocalizzaRecordQuadroBL_TipoBL002004(T, 2013));
    EXPECT_EQ(Nomi(T).mid(19), Minuscolo({"Imponibile", "Imposta"}));
    EXPECT_EQ(vb::AsText(T.Fields("CodiceCliFor").Value()), "F00002");
}

// DF and the count of SA: customers' operations without invoice, one row each.
TEST_P(SpesometroQuadri, QuadroDFEConteggioSA) {
    // SalvaRecordNoFattura writes its results into these two variables. The first argument is 0 in
    // every call and each call adds a row, which is why the three amounts give three rows for the
    // same customer and date.
    bool cancel = false;
    qint32 id = 0;
    for (const int n : {3700, 3800, 3900})
        ASSERT_TRUE(s.SalvaRecordNoFattura(Variant(0), 2013, "C", "C00005", "x", "05/06/2013", n, Variant(qint16(n == 3800 ? 4 : 0)),
                                           id, "WS1", 7, cancel));
    // Same code and date but on the supplier side. It must appear neither in DF nor in the count,
    // which stays at 3.
    ASSERT_TRUE(s.SalvaRecordNoFattura(Variant(0), 2013, "F", "C00005", "x", "05/06/2013", 9999, Variant(qint16(0)), id,
                                       "WS1", 7, cancel));
    // No date and no rental type: DF must show the date as NULL and the rental as a blank, the
    // same blank that type 0 gives. Type 4, used for 3800 above, becomes the letter D.
    ASSERT_TRUE(s.SalvaRecordNoFattura(Variant(0), 2013, "C", "C00001", "x", "", 4000, Variant::null(), id, "WS1", 7,
                                       cancel));
    db::Recordset T;
    ASSERT_TRUE(s.LocalizzaRecordQuadroDF(T, 2013));
    EXPECT_EQ(Nomi(T), Minuscolo({"Anno", "IndicatoreCliFor", "CodiceCliFor", "CodiceFiscale", "DataOperazione",
                                  "ImportoDocumento", "TipoNoleggio"}));
    EXPECT_EQ(RigheElenco(T), (QStringList{"2013|C|C00001|01234567897|NULL|4000| ",
                                               "2013|C|C00005|RSSNNA70A41Z133Y|05/06/2013|3700| ",
                                               "2013|C|C00005|RSSNNA70A41Z133Y|05/06/2013|3800|D",
                                               "2013|C|C00005|RSSNNA70A41Z133Y|05/06/2013|3900| "}));
    EXPECT_EQ(s.GetNumeroOperazioniQuadroSA(2013, "RSSNNA70A41Z133Y"), 3);
    EXPECT_EQ(s.GetNumeroOperazioniQuadroSA(2013, ""), 0);
    EXPECT_EQ(s.GetNumeroOperazioniQuadroSA(2012, "RSSNNA70A41Z133Y"), 0);
}

// The count of SA looks a customer up by its cleaned tax code: a code stored with a
// blank of any kind or in small letters counts the customer's operations all the same.
TEST_P(SpesometroQuadri, ConteggioSAPerCodicePulito) {
    bool cancel = false;
    qint32 id = 0;
    // The literals are UTF-16 because the second one ends in a no-break space, which a plain char
    // string would not carry reliably. The third has a blank in the middle, so trimming the ends
    // is not enough to match it.
    for (const char16_t* memorizzato : {u"rssnna70a41z133y", u"RSSNNA70A41Z133Y\u00A0", u"rssnna70 a41z133y"}) {
        SCOPED_TRACE(QString::fromUtf16(memorizzato).toStdString());
        // Without this delete the rows of the previous spelling would remain and the expected
        // count of 2 would grow at each turn.
        cn->Execute("DELETE FROM [Spesometro2013NoFattura]");
        cn->Execute("UPDATE [Anagrafica Clienti] SET [Codice Fiscale] = ? WHERE [Codice Cliente] = 'C00005'",
                    {Variant(QString::fromUtf16(memorizzato))});
        for (const int n : {3700, 3800})
            ASSERT_TRUE(s.SalvaRecordNoFattura(Variant(0), 2013, "C", "C00005", "x", "05/06/2013", n,
                                               Variant(qint16(0)), id, "WS1", 7, cancel));
        // The two flags choose FA and SA, so only SA is rebuilt here. The count itself does not
        // depend on it: the DF test reads the same count with no aggregation at all.
        s.AggregaAnno(2013, false, true);
        EXPECT_EQ(s.GetNumeroOperazioniQuadroSA(2013, "RSSNNA70A41Z133Y"), 2);
    }
}

// The aggregation of FA and SA: pre-aggregation per registration, totals, lists,
// lookups and counts.
TEST_P(SpesometroQuadri, AggregazioneFAESA) {
    // C00001 and F00009 share a VAT number; C00006 has none; C99999 has no row.
    Scrivi({0, "1", "C", "C00001", "00001", "10/01/2013", Variant(1), "", 0, 100, 22});
    Scrivi({0, "1", "C", "C00001", "00001", "10/01/2013", Variant(1), "", 0, 50, 5});
    Scrivi({0, "2", "C", "C00001", "00002", "10/02/2013", Variant(2), "", 0, 200, 44});
    // The flag for VAT not shown sends the whole 70 to FAXXX009 and keeps it out of FAXXX007,
    // whose total stays 150 + 200 = 350.
    Scrivi({0, "2", "C", "C00001", "00003", "11/02/2013", Variant(3), "", 0, 70, 0, 0, 0, false, true});
    Scrivi({0, "2", "C", "C00001", "00004", "12/02/2013", Variant(4), "", 0, -10, -2.2, 0, 0, true});
    // A variation note that also has VAT not shown enters no total: FAXXX010 stays at -10 and
    // FAXXX009 at 70. It does not count as an operation either, so C00001 has 4 active ones,
    // registrations 00001 to 00004.
    Scrivi({0, "2", "C", "C00001", "00005", "12/02/2013", Variant(5), "", 0, -9, 0, 0, 0, true, true});
    Scrivi({0, "3", "F", "F00009", "00006", "10/03/2013", Variant(6), "", 1, 300, 66});
    Scrivi({0, "3", "F", "F00009", "00007", "10/03/2013", Variant(7), "", 2, 40, 0, 0, 0, false, true});
    Scrivi({0, "3", "F", "F00009", "00008", "11/03/2013", Variant(8), "", 3, -30, -6.6, 0, 0, true});
    Scrivi({0, "3", "C", "C00006", "00009", "11/03/2013", Variant(9), "", 0, 10, 2.2});
    // The code has no registry row, yet its amounts must reach the totals with NULL name and
    // numbers. A join that demanded a registry row would lose them silently.
    Scrivi({0, "3", "C", "C99999", "00010", "11/03/2013", Variant(10), "", 0, 20, 4.4});
    // A Null registration number counts as one operation, so with 00011 the active count of C00005
    // is 2. Its totals are 30 + 40 = 70 and 6.6 + 8.8 = 15.4.
    Scrivi({0, "3", "C", "C00005", nullptr, "11/03/2013", Variant(11), "", 0, 30, 6.6, 0, 1});
    Scrivi({0, "3", "C", "C00005", "00011", "12/03/2013", Variant(12), "", 0, 40, 8.8, 0, 1});
    // Outside FA: non-resident, tourism, kind 1.
    Scrivi({0, "3", "C", "C00001", "00012", "12/03/2013", Variant(13), "", 0, 1, 1, 2, 2});
    Scrivi({0, "3", "C", "C00001", "00013", "12/03/2013", Variant(14), "", 0, 1, 1, 0, 0, false, false, true});
    Scrivi({1, "T1", "C", "C00001", "00014", "12/03/2013", Variant(15), "", 0, 1, 1});
    bool cancel = false;
    qint32 id = 0;
    // C00005 appears twice, so SA must add the two into one row of 8000. The supplier row of 5000
    // saved after the loop must not reach SA.
    for (const char* c : {"C00005", "C00005", "C00006", "C00001"})
        ASSERT_TRUE(s.SalvaRecordNoFattura(Variant(0), 2013, "C", c, "x", "05/06/2013", 4000, Variant(qint16(0)), id,
                                           "WS1", 7, cancel));
    ASSERT_TRUE(s.SalvaRecordNoFattura(Variant(0), 2013, "F", "C00005", "x", "05/06/2013", 5000, Variant(qint16(0)), id,
                                       "WS1", 7, cancel));

    s.AggregaAnno(2013, true, true);
    EXPECT_EQ(cn->TransactionLevel(), 0);
    // One registration with taxable and VAT: two rows of one registration.
    EXPECT_EQ(Query("SELECT [Identificativo], [NumeroRegistrazione], [Valore] FROM [Spesometro2013Preaggregazione] "
                    "WHERE [CodiceCliFor] = 'C00001' ORDER BY 1, 2"),
              (QStringList{"FAXXX007|00001|150", "FAXXX007|00002|200", "FAXXX008|00001|27", "FAXXX008|00002|44",
                           "FAXXX009|00003|70", "FAXXX010|00004|-10", "FAXXX011|00004|-2.2"}));
    // The list holds 16 FA rows and 3 SA rows, the 19 used further down. SA rows carry only the
    // tax code, with name and VAT number NULL, which is why the list of VAT numbers for SA is
    // empty.
    EXPECT_EQ(Query("SELECT [IndicatoreCliFor], [CodiceCliFor], [RagioneSociale], [CodiceFiscale], [PartitaIVA], "
                    "[Identificativo], [Valore] FROM [Spesometro2013Totali] WHERE [Anno] = 2013 "
                    "ORDER BY [Identificativo], [IndicatoreCliFor], [CodiceCliFor]"),
              (QStringList{"C|C00001|Alfa S.p.A.|01234567897|01234567897|FAXXX007|350",
                           "C|C00005|Rossi Anna|RSSNNA70A41Z133Y||FAXXX007|70",
                           "C|C00006|Senza numeri||NULL|FAXXX007|10",
                           "C|C99999|NULL|NULL|NULL|FAXXX007|20",
                           "C|C00001|Alfa S.p.A.|01234567897|01234567897|FAXXX008|71",
                           "C|C00005|Rossi Anna|RSSNNA70A41Z133Y||FAXXX008|15.4",
                           "C|C00006|Senza numeri||NULL|FAXXX008|2.2",
                           "C|C99999|NULL|NULL|NULL|FAXXX008|4.4",
                           "C|C00001|Alfa S.p.A.|01234567897|01234567897|FAXXX009|70",
                           "C|C00001|Alfa S.p.A.|01234567897|01234567897|FAXXX010|-10",
                           "C|C00001|Alfa S.p.A.|01234567897|01234567897|FAXXX011|-2.2",
                           "F|F00009|Alfa acquisti|01234567897|01234567897|FAXXX012|300",
                           "F|F00009|Alfa acquisti|01234567897|01234567897|FAXXX013|66",
                           "F|F00009|Alfa acquisti|01234567897|01234567897|FAXXX014|40",
                           "F|F00009|Alfa acquisti|01234567897|01234567897|FAXXX015|-30",
                           "F|F00009|Alfa acquisti|01234567897|01234567897|FAXXX016|-6.6",
                           "C|C00001|NULL|01234567897|NULL|SAXXX003|4000",
                           "C|C00005|NULL|RSSNNA70A41Z133Y|NULL|SAXXX003|8000",
                           "C|C00006|NULL||NULL|SAXXX003|4000"}));

    db::Recordset T;
    // The customer and the supplier with the same VAT number give one entry. C00005 is missing
    // because its VAT number is empty, and the tax-code list picks it up instead.
    ASSERT_TRUE(s.GetElencoPartiteIVAAggregate(T, 2013, "FA"));
    EXPECT_EQ(RigheElenco(T), (QStringList{"01234567897"}));
    ASSERT_TRUE(s.GetElencoCodiciFiscaliAggregati(T, 2013, "FA"));
    EXPECT_EQ(RigheElenco(T), (QStringList{"RSSNNA70A41Z133Y"}));
    ASSERT_TRUE(s.GetElencoCodiciFiscaliAggregati(T, 2013, "SA"));
    EXPECT_EQ(RigheElenco(T), (QStringList{"01234567897", "RSSNNA70A41Z133Y"}));
    EXPECT_FALSE(s.GetElencoPartiteIVAAggregate(T, 2013, "SA"));

    // One lookup returns both sides of the shared number: FAXXX007 to FAXXX011 from the customer,
    // FAXXX012 to FAXXX016 from the supplier.
    ASSERT_TRUE(s.LocalizzaRecordQuadroAggregatoByPartitaIVA(T, 2013, "01234567897", "FA"));
    EXPECT_EQ(RigheElenco(T),
              (QStringList{"01234567897|FAXXX007|350", "01234567897|FAXXX008|71", "01234567897|FAXXX009|70",
                           "01234567897|FAXXX010|-10", "01234567897|FAXXX011|-2.2", "01234567897|FAXXX012|300",
                           "01234567897|FAXXX013|66", "01234567897|FAXXX014|40", "01234567897|FAXXX015|-30",
                           "01234567897|FAXXX016|-6.6"}));
    ASSERT_TRUE(s.LocalizzaRecordQuadroAggregatoByCodiceFiscale(T, 2013, "RSSNNA70A41Z133Y", "SA"));
    EXPECT_EQ(RigheElenco(T), (QStringList{"RSSNNA70A41Z133Y|SAXXX003|8000"}));
    EXPECT_FALSE(s.LocalizzaRecordQuadroAggregatoNoCodiceFiscaleNoPartitaIVA(T, 2013, "FA"))
        << "C00006 has a Null VAT number: neither list nor this lookup";
    // With '' in place of NULL the same rows are found. C99999 keeps its NULL numbers and must
    // still be missing from the result.
    cn->Execute("UPDATE [Spesometro2013Totali] SET [PartitaIVA] = '' WHERE [CodiceCliFor] = 'C00006'");
    ASSERT_TRUE(s.LocalizzaRecordQuadroAggregatoNoCodiceFiscaleNoPartitaIVA(T, 2013, "FA"));
    EXPECT_EQ(RigheElenco(T), (QStringList{"|FAXXX007|10", "|FAXXX008|2.2"}));
    for (const Variant& vuoto : {Variant(""), Variant("   "), Variant::null()}) {
        EXPECT_FALSE(s.LocalizzaRecordQuadroAggregatoByPartitaIVA(T, 2013, vuoto, "FA"));
        EXPECT_EQ(s.GetNumeroOperazioniAttiveAggregateByPartitaIVA(2013, vuoto, "FA"), 0);
    }
    // The empty tax code finds the subjects without one (C00006), shown apart in
    // the draft; Null finds nothing.
    for (const Variant& vuoto : {Variant(""), Variant("   ")}) {
        ASSERT_TRUE(s.LocalizzaRecordQuadroAggregatoByCodiceFiscale(T, 2013, vuoto, "SA"));
        EXPECT_EQ(RigheElenco(T), (QStringList{"|SAXXX003|4000"}));
    }
    EXPECT_FALSE(s.LocalizzaRecordQuadroAggregatoByCodiceFiscale(T, 2013, Variant::null(), "SA"));
    // A quadro name with a quote in it must end in "not found", not in an SQL error.
    EXPECT_FALSE(s.LocalizzaRecordQuadroAggregatoByPartitaIVA(T, 2013, "01234567897", "F'"));

    // Counts: registrations, a Null one counting once, by side.
    EXPECT_EQ(s.GetNumeroOperazioniAttiveAggregateByPartitaIVA(2013, "01234567897", "FA"), 4);
    EXPECT_EQ(s.GetNumeroOperazioniPassiveAggregateByPartitaIVA(2013, "01234567897", "FA"), 3);
    // The tax-code pass reads only the rows without a VAT number: C00001's code
    // finds nothing there, its operations are in its VAT number's slot.
    EXPECT_EQ(s.GetNumeroOperazioniAttiveAggregateByCodiceFiscale(2013, "01234567897", "FA"), 0);
    EXPECT_FALSE(s.LocalizzaRecordQuadroAggregatoByCodiceFiscale(T, 2013, "01234567897", "FA"));
    EXPECT_EQ(s.GetNumeroOperazioniAttiveAggregateByCodiceFiscale(2013, "RSSNNA70A41Z133Y", "FA"), 2);
    EXPECT_EQ(s.GetNumeroOperazioniPassiveAggregateByCodiceFiscale(2013, "RSSNNA70A41Z133Y", "FA"), 0);

    // Appending without the deletes doubles; the aggregation replaces.
    EXPECT_EQ(s.AccodaOperazioniAttiveImponibiliQuadroFA(2013), 6);
    // The step before appended the six FAXXX007 registrations a second time, so the new total for
    // C00001 is 2 x 350 = 700. Grouping still gives 16 rows, now standing beside the old ones; the
    // query below sorts downwards to pick the new total and not the old 350.
    EXPECT_EQ(s.AccodaPreaggregazioneATotali(2013, "FA"), 19 - 3);
    EXPECT_EQ(Conta("SELECT [Valore] FROM [Spesometro2013Totali] WHERE [CodiceCliFor] = 'C00001' AND "
                    "[Identificativo] = 'FAXXX007' ORDER BY [Valore] DESC LIMIT 1"),
              700);
    // Only FA is rebuilt. The count goes back to 19, so the doubled FA rows are gone and the three
    // SA rows were left untouched.
    s.AggregaAnno(2013, true, false);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Spesometro2013Totali] WHERE [Anno] = 2013"), 19);
    EXPECT_EQ(s.CancellaRecordTotali(2013, "SA"), 3);
    // SA goes straight into the totals, so the pre-aggregation table has no rows of it to delete.
    EXPECT_EQ(s.CancellaRecordPreaggregazione(2013, "SA"), 0);
    EXPECT_EQ(s.CancellaRecordTotali(2013, "S"), 0);

    // An empty year: nothing appended, empty lists.
    s.AggregaAnno(2014, true, true);
    EXPECT_FALSE(s.GetElencoPartiteIVAAggregate(T, 2014, "FA"));
    EXPECT_FALSE(s.GetElencoCodiciFiscaliAggregati(T, 2014, "SA"));
}

// The fields the file appends for quadro FA from a small company's totals: the
// VAT number, the counts and one field per total, the row in the code.
TEST_P(SpesometroQuadri, CampiDelQuadroFA) {
    // Amounts are summed first and rounded once when written: 1234.5 + 1000000 = 1001234.5 gives
    // 1001235, and 271.59 + 220000 = 220271.59 gives 220272.
    Scrivi({0, "1", "C", "C00001", "00001", "10/01/2013", Variant(1), "", 0, 1234.5, 271.59});
    Scrivi({0, "2", "C", "C00001", "00002", "10/02/2013", Variant(2), "", 0, 1000000, 220000});
    // -0.4 prints as 0 but its field is still written, as FA001010 shows. A value that is exactly
    // zero gives no field: the passive count of C00005 is 0 and FA002005 is absent.
    Scrivi({0, "2", "C", "C00001", "00003", "11/02/2013", Variant(3), "", 0, -0.4, 0, 0, 0, true});
    Scrivi({0, "3", "F", "F00009", "00004", "10/03/2013", Variant(4), "", 1, 99.5, 0, 0, 0, false, true});
    Scrivi({0, "3", "C", "C00005", "00005", "11/03/2013", Variant(5), "", 0, 10, 2.2, 0, 1});
    s.AggregaAnno("2013", true, false);

    QString modulo;
    int riga = 0;
    // Replaces the XXX of a code with the current row on three digits, so with riga 2 FAXXX007
    // becomes FA002007. riga is captured by reference, so the loop must raise it before the first
    // field of each subject.
    const auto campo = [&](const char* codice, const Variant& v, const char* tipo) {
        AccessoCampiSpesometro::AccodaA(s, modulo, QString::fromLatin1(codice).replace("XXX", QStringLiteral("%1").arg(riga, 3, 10, QLatin1Char('0'))), v, QString::fromLatin1(tipo));
    };
    db::Recordset elenco, totali;
    // VAT numbers go first and tax codes second, with riga running on across both passes, so the
    // subject known by tax code becomes row 002 and not a second 001.
    for (const bool perPartita : {true, false}) {
        const bool pieno = perPartita ? s.GetElencoPartiteIVAAggregate(elenco, 2013, "FA")
                                      : s.GetElencoCodiciFiscaliAggregati(elenco, 2013, "FA");
        ASSERT_TRUE(pieno);
        for (; !elenco.Eof(); elenco.MoveNext()) {
            ++riga;
            const Variant chiave = elenco.Fields(0).Value();
            campo(perPartita ? "FAXXX001" : "FAXXX002", chiave, perPartita ? "PI" : "CF");
            campo("FAXXX004",
                  perPartita ? s.GetNumeroOperazioniAttiveAggregateByPartitaIVA(2013, chiave, "FA")
                             : s.GetNumeroOperazioniAttiveAggregateByCodiceFiscale(2013, chiave, "FA"),
                  "NP");
            campo("FAXXX005",
                  perPartita ? s.GetNumeroOperazioniPassiveAggregateByPartitaIVA(2013, chiave, "FA")
                             : s.GetNumeroOperazioniPassiveAggregateByCodiceFiscale(2013, chiave, "FA"),
                  "NP");
            ASSERT_TRUE(perPartita ? s.LocalizzaRecordQuadroAggregatoByPartitaIVA(totali, 2013, chiave, "FA")
                                   : s.LocalizzaRecordQuadroAggregatoByCodiceFiscale(totali, 2013, chiave, "FA"));
            // The code pointer passed to campo comes from a temporary byte array, which lives
            // until the end of the full call. Keeping that pointer in a variable of its own would
            // leave it dangling.
            for (; !totali.Eof(); totali.MoveNext())
                campo(vb::AsText(totali.Fields("Identificativo").Value()).toLatin1().constData(),
                      totali.Fields("Valore").Value(), "NP");
        }
    }
    const QByteArray atteso =
        "FA001001" "01234567897     "
        "FA001004" "               3"
        "FA001005" "               1"
        "FA001007" "         1001235"
        "FA001008" "          220272"
        "FA001010" "               0"
        "FA001014" "             100"
        "FA002002" "RSSNNA70A41Z133Y"
        "FA002004" "               1"
        "FA002007" "              10"
        "FA002008" "               2";
    EXPECT_EQ(modulo.toLatin1(), atteso);
    // A field is an 8-character code plus a 16-character value, with numbers set to the right and
    // tax codes to the left, so the text is always a multiple of 24.
    EXPECT_EQ(modulo.size() % 24, 0);
}

// A failure part-way through the aggregation leaves the previous totals.
TEST_P(SpesometroQuadri, ErroreNellAggregazione) {
    Scrivi({0, "1", "C", "C00001", "00001", "10/01/2013", Variant(1), "", 0, 100, 22});
    Scrivi({0, "3", "F", "F00009", "00002", "10/03/2013", Variant(2), "", 1, 300, 66});
    s.AggregaAnno(2013, true, true);
    const QStringList totali = Query("SELECT [Identificativo], [Valore] FROM [Spesometro2013Totali] ORDER BY 1");
    ASSERT_EQ(totali.size(), 4);
    // This row would raise the supplier's totals to 350 and 77, so a half-finished aggregation
    // would show in the comparison below.
    Scrivi({0, "3", "F", "F00009", "00003", "11/03/2013", Variant(3), "", 2, 50, 11});
    // Only the supplier's tax rows are refused, so the aggregation fails with part of its work
    // possibly done. The throw must still close the transaction and leave the 4 earlier rows in
    // both tables.
    RifiutaInserimento(cn, isPostgres(), "Spesometro2013Preaggregazione", "Identificativo", "FAXXX013");
    EXPECT_ANY_THROW(s.AggregaAnno(2013, true, true));
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(Query("SELECT [Identificativo], [Valore] FROM [Spesometro2013Totali] ORDER BY 1"), totali);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Spesometro2013Preaggregazione]"), 4);
}

// Two workstations aggregating one year: the second waits, then replaces; one set
// of rows stays.
TEST_P(SpesometroQuadri, DuePostazioniAggregano) {
    Scrivi({0, "1", "C", "C00001", "00001", "10/01/2013", Variant(1), "", 0, 100, 22});
    Scrivi({0, "3", "F", "F00009", "00002", "10/03/2013", Variant(2), "", 1, 300, 66});
    bool cancel = false;
    qint32 id = 0;
    ASSERT_TRUE(s.SalvaRecordNoFattura(Variant(0), 2013, "C", "C00005", "x", "05/06/2013", 4000, Variant(qint16(0)), id,
                                       "WS1", 7, cancel));
    db::ConnectionPtr altra = openAgain();
    // The long timeout lets a blocked connection wait for the other one's commit instead of
    // failing at once with a lock error.
    altra->SetBusyTimeout(20000);
    cn->SetBusyTimeout(20000);
    clsSpesometro2013 b;
    b.cn = altra;

    // The outer transaction keeps the locks of the first aggregation after AggregaAnno has
    // returned. Without it the second workstation would have nothing to wait for.
    cn->BeginTrans();
    s.AggregaAnno(2013, true, true);
    std::atomic<bool> fatto{false};
    // A plain string is enough because it is read only after join. fatto is read while the thread
    // is still running and so has to be atomic.
    std::string errore;
    std::thread t([&] {
        // An exception leaving a thread function ends the whole process, so it is turned into text
        // and checked after join.
        try {
            b.AggregaAnno(2013, true, true);
        } catch (const std::exception& e) {
            errore = e.what();
        }
        fatto = true;
    });
    // Gives the thread time to start and reach the lock, so that finding it unfinished means
    // something.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_FALSE(fatto.load()) << "the second workstation did not wait";
    // The commit must come before join: the thread waits for this transaction, and joining first
    // would hold both until the timeout ran out.
    cn->CommitTrans();
    t.join();
    EXPECT_EQ(errore, "");
    // Four FA rows, taxable and tax for each side, plus one for SA make 5. The pre-aggregation
    // holds only the four of FA. A second run that added instead of replacing would double both.
    EXPECT_EQ(Conta("SELECT count(*) FROM [Spesometro2013Totali] WHERE [Anno] = 2013"), 5);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Spesometro2013Preaggregazione] WHERE [Anno] = 2013"), 4);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Spesometro2013Totali] WHERE [Anno] = 2013", altra), 5);
    altra->Close();
}

// TEST_P bodies run only once they are instantiated with parameters, which is what this line is
// for.
RAVO_BOTH_KINDS(SpesometroQuadri);

} // namespace
