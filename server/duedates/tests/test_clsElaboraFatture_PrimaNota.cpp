// The journal row writer of the automatic postings, the document VAT table and its
// summary, the posted flags and the look-ups of a document's due dates.
#include "core/modFWRavo.h"
#include "db/DbError.h"
#include "duedates/clsElaboraFatture.h"
#include "journal/clsCausaliContabili.h"
#include "journal/tests/PrimaNotaFixture.h"
#include "registry/clsCodiciIva.h"
#include "setup/clsTabRiferimenti.h"
#include "ValoriProva.h"

using namespace ravo;
using namespace ravo::test;

namespace {

// Runs the posting class against a real database and checks what it leaves there, except for the
// two VAT table tests, which check arrays in memory. A test seeds rows through the shared
// connection, calls the class under test, then reads columns back with SQL, so returned values and
// stored values are checked apart. The journal tests depend on one fixed key: the row builder sets
// registration 7, row 1, and the column reader looks for '00007' and '001'. The helper objects
// have to share one connection, and the global count of decimals is set to two for a test and put
// back afterwards.
class ScrittureAutomatiche : public PrimaNotaDb {
protected:
    clsElaboraFatture ef;
    clsCausaliContabili causali;
    clsTabRiferimenti riferimenti;
    clsCodiciIva codici;
    AvvisiDifferiti avvisi;
    // Value of the global decimals setting before the test, kept here because other tests in the
    // same process read the same static.
    qint16 m_decimali = 0;

    void SetUp() override {
        PrimaNotaDb::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be asked for here before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        ef.cn = causali.cn = riferimenti.cn = codici.cn = cn;
        m_decimali = modFWRavo::Decimali_importi;
        // The expected amounts below are in cents; 516.4569, for instance, is expected as 516.46.
        // With another number of decimals they would not match.
        modFWRavo::Decimali_importi = 2;
    }
    void TearDown() override {
        modFWRavo::Decimali_importi = m_decimali;
        PrimaNotaDb::TearDown();
    }
    // Builds a complete, valid row at rate 1, so that a case changes just the fields it is about.
    // The amount comes as text and becomes a Currency directly, without passing through a double.
    // The document date differs from the other two dates, which are equal to each other.
    static RigaAutomaticaPrimaNota riga(const char* conto, const char* dareAvere, const char* importo) {
        RigaAutomaticaPrimaNota r;
        r.NumeroRegistrazioneTmp = Variant(7);
        r.DataRegistrazioneTmp = Variant(QDate(2024, 3, 1));
        r.TipoRigaIvaNormaleTmp = Variant(QString());
        r.NumRigaAVideoTmp = Variant(1);
        r.DareAvereTmp = Variant(dareAvere);
        r.SottocontoTmp = Variant(conto);
        r.DataCompetenzaTmp = Variant(QDate(2024, 3, 1));
        r.CodiceCausaleTmp = Variant("01");
        r.DescrizioneSupplementareTmp = Variant("Fattura");
        r.ImportoMovimentoTmp = C(importo);
        r.TipoRegistroIvaTmp = Variant("0");
        r.NumRegistroIvaTmp = Variant("00");
        r.DataDocumentoTmp = Variant(QDate(2024, 2, 28));
        r.NumeroDocumentoTmp = 12;
        r.ValutaTmp = Variant("06");
        r.CambioTmp = 1;
        return r;
    }
    // Reads one column of the row that riga() describes; the defaults are its row number and side.
    // The column name is put into the SQL text because a name cannot be a bound parameter, while
    // the key values are bound.
    Variant colonna(const char* nome, const char* riga = "001", const char* dareAvere = "D") {
        return Leggi(QStringLiteral("SELECT [%1] FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00007' AND "
                                    "[NumRigaAVideo] = ? AND [DareAvere] = ?")
                         .arg(QString::fromUtf8(nome)),
                     {Variant(riga), Variant(dareAvere)});
    }
    // Keeps a Null apart from a stored zero, which a plain conversion could hide. The text has no
    // trailing zeros: ten with two decimals reads "10".
    static QString I(const Variant& v) { return v.isNull() ? QStringLiteral("<null>") : v.toCurrency().toDecimalText(); }
};

// What the writer stores: conversions by the rate, roundings, the flags text, the
// cut description, a date that is no date.
TEST_P(ScrittureAutomatiche, ScritturaDiUnaRiga) {
    // prepara changes the base row before it is written; verifica reads the stored row afterwards,
    // through the fixture it captures by reference.
    struct Caso {
        const char* nome;
        std::function<void(RigaAutomaticaPrimaNota&)> prepara;
        std::function<void()> verifica;
    };
    // The two causal cases look at the third of the ten characters in the flags text: '1' for
    // causal AP, '0' when the causal is not found. A missing causal therefore does not stop the
    // row from being written.
    const Caso casi[] = {
        {"cambio 0 vale 1",
         [](RigaAutomaticaPrimaNota& r) { r.CambioTmp = 0; },
         [&] {
             EXPECT_EQ(I(colonna("ImportoMovimento")), QStringLiteral("100"));
             EXPECT_EQ(I(colonna("ImportoInValuta")), QStringLiteral("100"));
             EXPECT_EQ(vb::CDbl(colonna("Cambio")), 1.0);
         }},
        {"cambio lire",
         [](RigaAutomaticaPrimaNota& r) {
             // The movement and the taxable amount are divided by the rate and rounded to cents:
             // 1000000 / 1936.27 = 516.4569, stored as 516.46, and 819672 / 1936.27 = 423.325,
             // stored as 423.33. The currency columns keep the undivided amounts, rounded to whole
             // units for currency 16, so 1000000.4 becomes 1000000.
             r.CambioTmp = 1936.27;
             r.ImportoMovimentoTmp = C("1000000");
             r.imponibileTmp = C("819672");
             r.TotaleDocumentoTmp = C("1000000.4");
             r.ValutaTmp = Variant("16");
         },
         [&] {
             EXPECT_EQ(I(colonna("ImportoMovimento")), QStringLiteral("516.46"));
             EXPECT_EQ(I(colonna("ImportoInValuta")), QStringLiteral("1000000"));
             EXPECT_EQ(I(colonna("Imponibile")), QStringLiteral("423.33"));
             EXPECT_EQ(I(colonna("TotaleDocumentoVal")), QStringLiteral("1000000"));
             EXPECT_EQ(vb::CDbl(colonna("Cambio")), 1936.27);
         }},
        {"lire, le metà lontano dallo zero",
         [](RigaAutomaticaPrimaNota& r) {
             r.ValutaTmp = Variant("16");
             // -2.5 is the telling value: rounding to even, or adding a half and taking the floor,
             // would both give -2 instead of -3. 2.4999 shows that nothing is rounded up early.
             r.ImportoMovimentoTmp = C("-2.5");
             r.imponibileTmp = C("2.4999");
             r.TotaleDocumentoTmp = C("7.5");
         },
         [&] {
             EXPECT_EQ(I(colonna("ImportoInValuta")), QStringLiteral("-3"));
             EXPECT_EQ(I(colonna("ImponibileValuta")), QStringLiteral("2"));
             EXPECT_EQ(I(colonna("TotaleDocumentoVal")), QStringLiteral("8"));
         }},
        {"decimali della valuta dati dal chiamante",
         [](RigaAutomaticaPrimaNota& r) {
             r.ValutaTmp = Variant("16");
             // Overrides the whole units that currency 16 gets in the two cases before: -10.005
             // becomes -10.01 and 10.0049 becomes 10.00.
             r.DecimaliValutaTmp = 2;
             r.ImportoMovimentoTmp = C("-10.005");
             r.TotaleDocumentoTmp = C("10.0049");
         },
         [&] {
             EXPECT_EQ(I(colonna("ImportoInValuta")), QStringLiteral("-10.01"));
             EXPECT_EQ(I(colonna("TotaleDocumentoVal")), QStringLiteral("10"));
         }},
        {"descrizione di 25 caratteri e data impossibile",
         [](RigaAutomaticaPrimaNota& r) {
             // The stored description stops after twenty characters. 31 February is no date, so
             // the column stays Null, but the row is still written.
             r.DescrizioneSupplementareTmp = Variant("Venticinque caratteri!!!");
             r.DataRegistrazioneTmp = Variant("31/02/2024");
         },
         [&] {
             EXPECT_EQ(T(colonna("DescrizioneSupplem")), QStringLiteral("Venticinque caratter"));
             EXPECT_TRUE(colonna("DataRegistrazione").isNull());
         }},
        {"operatività della causale",
         [](RigaAutomaticaPrimaNota& r) { r.CodiceCausaleTmp = Variant("AP"); },
         [&] { EXPECT_EQ(T(colonna("Stringa10indicatori")), QStringLiteral("  1       ")); }},
        {"causale inesistente",
         [](RigaAutomaticaPrimaNota& r) { r.CodiceCausaleTmp = Variant("ZZ"); },
         [&] { EXPECT_EQ(T(colonna("Stringa10indicatori")), QStringLiteral("  0       ")); }},
        {"scadenza, protocollo, competenza IVA",
         [](RigaAutomaticaPrimaNota& r) {
             r.KeyScadenzeTmp = 31;
             r.NumeroDiProtocolloTmp = 5;
             // An unfilled date mask counts as no date, and 1 March is stored instead. riga()
             // gives that day to both the registration and the competence date, so this case does
             // not tell which of them is used; it does rule out the document date.
             r.DataCompetenzaIvaTmp = Variant("__/__/____");
             r.numeroDocumentoEstesoTmp = QStringLiteral("FT/12");
         },
         [&] {
             EXPECT_EQ(vb::CLng(colonna("KeyScadenze")), 31);
             EXPECT_EQ(vb::CLng(colonna("NumeroDiProtocollo")), 5);
             EXPECT_EQ(vb::DateValue(colonna("DataCompetenzaIVA")).date(), QDate(2024, 3, 1));
             EXPECT_EQ(T(colonna("NumeroDocumentoEsteso")), QStringLiteral("FT/12"));
             EXPECT_EQ(vb::CLng(colonna("NumeroDocumento")), 12);
         }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The cases write under the same key, so each starts without the row of the one before.
        Azzera();
        RigaAutomaticaPrimaNota r = riga("0101001", "D", "100");
        c.prepara(r);
        // The writer takes the row by reference and replaces a zero rate with 1 in it, so the rate
        // is copied before the call to know which case this was.
        const double cambio = r.CambioTmp;
        ef.ScriviRecordPrimaNota(pn, causali, r, Variant("PC1"), 3);
        if (cambio == 0) { EXPECT_EQ(r.CambioTmp, 1.0); }
        // Fatal on purpose: without a stored row the checks that follow would compare Nulls and
        // hide the real failure.
        ASSERT_EQ(Conta(QStringLiteral("SELECT count(*) FROM [Prima Nota]")), 1);
        c.verifica();
    }
}

// Two lines under one key leave one row, the second, and the balances count it
// once; a new registration never writes over a stored line.
TEST_P(ScrittureAutomatiche, DueRigheConLaStessaChiave) {
    RigaAutomaticaPrimaNota r = riga("0101001", "D", "100");
    ef.ScriviRecordPrimaNota(pn, causali, r, Variant("PC1"), 3);
    // Built anew rather than edited, since the writer may have changed the row it was given.
    r = riga("0101001", "D", "70");
    ef.ScriviRecordPrimaNota(pn, causali, r, Variant("PC1"), 3);
    EXPECT_EQ(Conta(QStringLiteral("SELECT count(*) FROM [Prima Nota]")), 1);
    EXPECT_EQ(I(colonna("ImportoMovimento")), QStringLiteral("70"));
    // The first amount is taken back out of the balance before the second goes in; adding without
    // that would give 170.
    EXPECT_EQ(Saldo(QStringLiteral("0101001")), QStringLiteral("0/70/0"));
    try {
        // The last argument asks for an insert that must not replace. The error number is checked
        // too, so that some other database error does not pass for the duplicate key.
        ef.ScriviRecordPrimaNota(pn, causali, r, Variant("PC1"), 3, true);
        ADD_FAILURE() << "stored line overwritten";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.Number(), db::dberr::DuplicateKey);
    }
    // The refused write carried 70 again; had it reached the balances, the figure would be 140.
    EXPECT_EQ(Saldo(QStringLiteral("0101001")), QStringLiteral("0/70/0"));
}

// The document VAT table: discounts in cascade, the spread, the collection
// expenses and stamp duty placed on a code or on a row of their own.
TEST_P(ScrittureAutomatiche, TabellaIvaDelDocumento) {
    // Sets the code for the collection expenses and the code for the article 15 row. Call it
    // before CompletaTabellaIva, whose placing of expenses and stamp duty depends on them.
    auto imposta = [&](const char* incasso, const char* art15) {
        cn->Execute(QStringLiteral("UPDATE [Tabella Azienda] SET [Codice Iva Spese Incasso] = ?, [Codice Iva Art 15] = ?"),
                    {Variant(incasso), Variant(art15)});
    };
    // Removed first so that the insert cannot meet codes already there. Both go in at rate zero
    // with the exempt flag: 008 serves as the row that receives the stamp duty, 015 as the row
    // added for it.
    cn->Execute(QStringLiteral("DELETE FROM [Codici Iva] WHERE [Codice IVA] IN ('015', '008')"));
    cn->Execute(QStringLiteral("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva], [Flag Fatture Esenti]) "
                               "VALUES ('015', 0, 'Escluso art. 15', '1'), ('008', 0, 'Non imponibile', '1')"));
    // Rows and columns count from 1. The inputs are column 1 the code as a number (22 for '022'),
    // 3 the taxable amount and 4 the rate. The call fills 2 with expenses, 5 with VAT, 6 with the
    // taxable after the two trade discounts and 7 with the net after the payment discount.
    auto tabella = [](std::initializer_list<std::array<double, 3>> righe) {
        TabellaIvaDocumento t{};
        size_t i = 1;
        for (const auto& r : righe) {
            t[i][1] = r[0];
            t[i][3] = r[1];
            t[i][4] = r[2];
            ++i;
        }
        return t;
    };

    imposta("", "015");
    TabellaIvaDocumento t = tabella({{22, 1000, 22}});
    ASSERT_TRUE(ef.CompletaTabellaIva(riferimenti, codici, t, 10, 5, 2, C("0"), C("0"), C("0"), C("1000"), C("0"), avvisi));
    // The discounts multiply: 1000 x 0.90 x 0.95 = 855, where a sum of 15 % would give 850. The
    // payment discount then gives 855 x 0.98 = 837.90, and the VAT is taken on that.
    EXPECT_DOUBLE_EQ(t[1][6], 855);
    EXPECT_DOUBLE_EQ(t[1][7], 837.9);
    EXPECT_DOUBLE_EQ(t[1][5], 184.34);   // 184.338
    // Net taxable and VAT rounded once, half away from zero, to the cent.
    struct Caso {
        double imponibile, aliquota, sconto1, sconto2, scontoPagamento;
        double netto, imposta;
    };
    // The third case tells one rounding from several: cents after every discount would run 90.05,
    // 81.05, 72.95 instead of 72.94. The VAT is worked on the net already rounded, 72.94 x 0.22 =
    // 16.0468.
    const Caso casi[] = {
        {48.50, 22, 33.33, 0, 0, 32.33, 7.11},        // 32.33495, 7.1126
        {48.50, 22, 0, 0, 33.33, 32.33, 7.11},
        {100.05, 22, 10, 10, 10, 72.94, 16.05},       // 72.93645, 16.0468
        {0.04, 22, 12.5, 0, 0, 0.04, 0.01},           // 0.035, 0.0088
        {0.25, 22, 0, 0, 0, 0.25, 0.06},              // VAT 0.055
        {1000.33, 66.67, 0, 0, 0, 1000.33, 666.92},   // 666.920011
        {-48.50, 22, 33.33, 0, 0, -32.33, -7.11},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.imponibile);
        t = tabella({{22, c.imponibile, c.aliquota}});
        // The discounts travel as float, where 33.33 has no exact form; the expected cents must
        // come out in spite of that.
        ASSERT_TRUE(ef.CompletaTabellaIva(riferimenti, codici, t, float(c.sconto1), float(c.sconto2),
                                          float(c.scontoPagamento), C("0"), C("0"), C("0"), C("1000"), C("0"), avvisi));
        EXPECT_DOUBLE_EQ(t[1][7], c.netto);
        EXPECT_DOUBLE_EQ(t[1][5], c.imposta);
    }

    // Expenses spread by net taxable over the undiscounted lines total.
    t = tabella({{22, 600, 22}, {10, 400, 10}});
    // The 30 and the 20 are added and shared together: 50 x 600 / 1000 = 30 and 50 x 400 / 1000 =
    // 20. That the shares equal the two arguments is a coincidence of these numbers.
    ASSERT_TRUE(ef.CompletaTabellaIva(riferimenti, codici, t, 0, 0, 0, C("0"), C("30"), C("20"), C("1000"), C("0"), avvisi));
    EXPECT_DOUBLE_EQ(t[1][2], 30);
    EXPECT_DOUBLE_EQ(t[2][2], 20);
    // The VAT base includes the row's share of expenses: 600 + 30 and 400 + 20.
    EXPECT_DOUBLE_EQ(t[1][5], 22 * 630.0 / 100);
    EXPECT_DOUBLE_EQ(t[2][5], 10 * 420.0 / 100);
    // Without a lines total nothing is spread.
    t = tabella({{22, 600, 22}});
    // The lines total is what the shares are divided by; at zero the call still succeeds and the
    // 50 of expenses stays out of the table.
    ASSERT_TRUE(ef.CompletaTabellaIva(riferimenti, codici, t, 0, 0, 0, C("0"), C("30"), C("20"), C("0"), C("0"), avvisi));
    EXPECT_DOUBLE_EQ(t[1][2], 0);

    // Collection expenses on the first row of their code's rate only.
    imposta("022", "015");
    // The row at 10 % comes first to show that position alone does not decide, and 822 repeats the
    // rate of 22 to show that the amount is not placed twice. The fourth row stays empty, since no
    // new one was needed.
    t = tabella({{10, 100, 10}, {22, 100, 22}, {822, 100, 22}});
    ASSERT_TRUE(ef.CompletaTabellaIva(riferimenti, codici, t, 0, 0, 0, C("3"), C("0"), C("0"), C("300"), C("0"), avvisi));
    EXPECT_DOUBLE_EQ(t[1][2], 0);
    EXPECT_DOUBLE_EQ(t[2][2], 3);
    EXPECT_DOUBLE_EQ(t[3][2], 0);
    EXPECT_EQ(t[4][1], 0);

    // Stamp duty on the exempt zero-rate row; without one, on a new article-15 row.
    imposta("", "015");
    t = tabella({{22, 100, 22}, {8, 50, 0}});
    // Code 8 has rate zero and the exempt flag, so it takes the 2 of stamp duty and its VAT stays
    // zero.
    ASSERT_TRUE(ef.CompletaTabellaIva(riferimenti, codici, t, 0, 0, 0, C("0"), C("0"), C("0"), C("150"), C("2"), avvisi));
    EXPECT_DOUBLE_EQ(t[2][2], 2);
    EXPECT_DOUBLE_EQ(t[2][5], 0);
    EXPECT_EQ(t[3][1], 0);
    t = tabella({{22, 100, 22}});
    ASSERT_TRUE(ef.CompletaTabellaIva(riferimenti, codici, t, 0, 0, 0, C("0"), C("0"), C("0"), C("100"), C("2"), avvisi));
    // The next free row takes code 15 at rate zero. Row 1 keeps no part of the duty, which would
    // otherwise bear VAT at 22 %.
    EXPECT_EQ(t[2][1], 15);
    EXPECT_DOUBLE_EQ(t[2][2], 2);
    EXPECT_DOUBLE_EQ(t[2][4], 0);
    EXPECT_DOUBLE_EQ(t[1][2], 0);

    // Five codes in use and collection expenses of a rate none has: refused, no VAT.
    imposta("004", "015");
    // The table is full, so the row that the expenses would need would be a sixth.
    t = tabella({{22, 100, 22}, {10, 100, 10}, {5, 100, 5}, {822, 100, 22}, {910, 100, 10}});
    EXPECT_FALSE(ef.CompletaTabellaIva(riferimenti, codici, t, 0, 0, 0, C("3"), C("0"), C("0"), C("500"), C("0"), avvisi));
    for (size_t i = 1; i <= 5; ++i) EXPECT_DOUBLE_EQ(t[i][5], 0);
    // The same list was passed to the calls above, so a size of one also shows that none of them
    // left a notice. It must hold before element 0 is read.
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_EQ(avvisi.Elenco()[0].testo, QStringLiteral("Impossibile gestire piu' di 5 codici iva."));
    EXPECT_EQ(avvisi.Elenco()[0].titolo, QStringLiteral("Calcolo totali documento "));
}

// The summary: a code accumulates and keeps its first rate; a sixth is refused.
TEST_P(ScrittureAutomatiche, TabellaIvaRiepilogata) {
    // The arguments are code, rate, net taxable, VAT and expenses; they land in columns 1, 4, 7, 5
    // and 2. The table belongs to the object and grows from call to call.
    EXPECT_TRUE(ef.CompilaTabellaIvaRiepilogata(22, 22, 100, 22, 1));
    EXPECT_TRUE(ef.CompilaTabellaIvaRiepilogata(10, 10, 50, 5, 0));
    // Same code with rate 21: the amounts add up to 300, 66 and 3, while the rate stays at the 22
    // of the first call.
    EXPECT_TRUE(ef.CompilaTabellaIvaRiepilogata(22, 21, 200, 44, 2));
    const auto& t = ef.TabellaIvaRiepilogata;
    EXPECT_EQ(t[1][1], 22);
    EXPECT_EQ(t[1][4], 22);
    EXPECT_DOUBLE_EQ(t[1][2], 3);
    EXPECT_DOUBLE_EQ(t[1][5], 66);
    EXPECT_DOUBLE_EQ(t[1][7], 300);
    EXPECT_EQ(t[2][1], 10);
    for (double c : {4.0, 5.0, 8.0}) EXPECT_TRUE(ef.CompilaTabellaIvaRiepilogata(c, c, 1, 1, 0));
    // A copy, unlike t, which refers to the live table; comparing the two shows that the refused
    // code changed no cell.
    const TabellaIvaDocumento prima = t;
    EXPECT_FALSE(ef.CompilaTabellaIvaRiepilogata(15, 0, 1, 0, 0));
    EXPECT_EQ(t, prima);
}

// Flags and the due dates of a document.
TEST_P(ScrittureAutomatiche, FlagEScadenzeDelDocumento) {
    // Three due dates of one document without a series. They differ in the note: Null for 1, empty
    // for 2, a text for 3, which also has a smaller amount.
    for (int n : {1, 2, 3})
        cn->Execute(QStringLiteral("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Codice Cliente], "
                                   "[Data Documento], [Serie], [Numero Documento], [Tipo di Effetto], "
                                   "[Importo Scadenza], [Note]) VALUES (?, 'CL', '000123', ?, NULL, 12, 'RB', ?, ?)"),
                    {Variant(n), Variant(QDate(2024, 2, 28)), Variant(C(n == 3 ? "10" : "100")),
                     n == 2 ? Variant(QString()) : n == 3 ? Variant("Rilevaz. acconto") : Variant::null()});
    // Same customer, date and number but series B, so it is another document and must keep its
    // registration Null.
    cn->Execute(QStringLiteral("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Codice Cliente], "
                               "[Data Documento], [Serie], [Numero Documento], [Importo Scadenza]) "
                               "VALUES (4, 'CL', '000123', ?, 'B', 12, 100)"),
                {Variant(QDate(2024, 2, 28))});

    // An empty series from the caller has to match the Null stored in the table, and the dates
    // arrive as day/month/year text. Number 42 is stored padded to five digits.
    EXPECT_TRUE(ef.UpdateDatiRegistrazioneInScadenza(Variant("CL"), Variant("000123"), Variant("28/02/2024"),
                                                     Variant(""), Variant(12), Variant(42), Variant("01/03/2024")));
    EXPECT_EQ(Conta(QStringLiteral("SELECT count(*) FROM [Scadenziario] WHERE [NumeroRegistrazione] = '00042' "
                                   "AND [DataRegistrazione] = ?"),
                    {Variant(QDate(2024, 3, 1))}),
              3);
    EXPECT_TRUE(Leggi(QStringLiteral("SELECT [NumeroRegistrazione] FROM [Scadenziario] WHERE [Numero Progressivo] = 4")).isNull());
    // No due date has series C; an update that touches no row is reported as false.
    EXPECT_FALSE(ef.UpdateDatiRegistrazioneInScadenza(Variant("CL"), Variant("000123"), Variant("28/02/2024"),
                                                      Variant("C"), Variant(12), Variant(43), Variant("01/03/2024")));

    struct Caso { const char* nome; const char* tipoEffetto; const char* importo; Variant note; qint32 atteso; };
    // atteso is the progressive number found, or 0 for none. With an empty note both 1 and 2 fit,
    // and the lower number is expected.
    const Caso casi[] = {
        {"nota vuota: la prima delle scadenze con nota vuota o Null", "RB", "100", Variant(""), 1},
        {"nota data", "RB", "10", Variant("Rilevaz. acconto"), 3},
        {"importo diverso", "RB", "99.99", Variant(""), 0},
        {"tipo diverso", "RD", "100", Variant(""), 0},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(ef.GetNumeroScadenzaAcconto(Variant("CL"), Variant("000123"), Variant("28/02/2024"), Variant(""),
                                              Variant(12), Variant(c.tipoEffetto), Variant(C(c.importo)), c.note),
                  c.atteso)
            << c.nome;

    EXPECT_TRUE(ef.Aggiorna_Campo_Effetto_Contabilizzato(Variant(2), true));
    EXPECT_TRUE(vb::CBool(Leggi(QStringLiteral("SELECT [Contabilizzato] FROM [Scadenziario] WHERE [Numero Progressivo] = 2"))));
    EXPECT_TRUE(ef.Aggiorna_Campo_Effetto_Contabilizzato(Variant(2), false));
    EXPECT_FALSE(vb::CBool(Leggi(QStringLiteral("SELECT [Contabilizzato] FROM [Scadenziario] WHERE [Numero Progressivo] = 2"))));
    // A number that does not exist gives false, so the caller can tell it from a flag that was
    // set.
    EXPECT_FALSE(ef.Aggiorna_Campo_Effetto_Contabilizzato(Variant(99), true));

    cn->Execute(QStringLiteral("INSERT INTO [Distinte] ([Numero Distinta], [ImportoDistinta]) VALUES (5, 300)"));
    // One call sets the flag together with the registration's number and date; slip 6 below does
    // not exist and gives false.
    EXPECT_TRUE(ef.Aggiorna_Campo_Distinta_Contabilizzata(Variant(5), true, Variant("00042"), Variant("01/03/2024")));
    EXPECT_EQ(T(Leggi(QStringLiteral("SELECT [NumeroRegistrazione] FROM [Distinte] WHERE [Numero Distinta] = 5"))),
              QStringLiteral("00042"));
    EXPECT_EQ(vb::DateValue(Leggi(QStringLiteral("SELECT [DataRegistrazione] FROM [Distinte] WHERE [Numero Distinta] = 5"))).date(),
              QDate(2024, 3, 1));
    EXPECT_TRUE(vb::CBool(Leggi(QStringLiteral("SELECT [Contabilizzata] FROM [Distinte] WHERE [Numero Distinta] = 5"))));
    EXPECT_FALSE(ef.Aggiorna_Campo_Distinta_Contabilizzata(Variant(6), true, Variant("00042"), Variant("01/03/2024")));
}

// Creates the runs of the tests above for the two database kinds; a TEST_P without an
// instantiation does not run.
RAVO_BOTH_KINDS(ScrittureAutomatiche);

} // namespace
