// Payment terms: the save of every column, the question that cannot be skipped,
// the look-ups and the texts of the payment types, on both kinds.
#include "RegistryFixture.h"
#include "registry/clsPagamenti.h"

using namespace ravo;
using namespace ravo::test;

namespace {

// A payment as the payment-terms window saves it: numbers as Currency, the two
// values the window leaves empty (stored as Null).
DatiPagamento Pagamento(const QString& codice, const QString& descrizione, const QString& tipo) {
    // The three arguments are what a test varies; the other fields are fixed.
    // SaveWritesEveryColumnWithoutAQuestion repeats these constants as its expected values, so a
    // change here needs the same change there. The six day counts rise in steps of 30, from 30 to
    // 180, so a value stored in its neighbour's column would show.
    DatiPagamento d;
    d.Codice_Pagamento = Variant(codice);
    d.Descrizione_Pagamento = Variant(descrizione);
    d.Tipo_Pagamento = Variant(tipo);
    d.Numero_Rate = Variant(Currency(3));
    d.Numero_Giorni_Inizio_Scadenza = Variant(Currency(30));
    d.Numero_Giorni_Inizio_Scadenza_2 = Variant(Currency(60));
    d.Numero_Giorni_Inizio_Scadenza_3 = Variant(Currency(90));
    d.Numero_Giorni_Inizio_Scadenza_4 = Variant(Currency(120));
    d.Numero_Giorni_Inizio_Scadenza_5 = Variant(Currency(150));
    d.Numero_Giorni_Inizio_Scadenza_6 = Variant(Currency(180));
    d.Flag_Inizio_Scadenza = Variant("FM");
    d.Data_Diversa_Inizio = Variant();
    d.Giorno_Fisso = Variant(Currency(10));
    d.Periodicità = Variant(Currency(30));
    d.Flag_prima_rata = Variant("CI");
    d.Flag_inizio_scadenza_prima_rata = Variant();
    d.Flag_calcolo_provvigioni = Variant("DS");
    d.Flag_maturazione_provvigioni = Variant("MA");
    d.Spese_incasso = Variant(Currency::fromDecimalText("2.5"));
    d.Sconto_pagamento = Variant(Currency::fromDecimalText("1.5"));
    d.Disattiva_stampa_scadenze = Variant(Currency(1));
    d.GF_Da_Fine_Mese = Variant(Currency(0));
    return d;
}

// The service works on the fixture's own connection, so a test can prepare rows with plain SQL,
// call pag, and check the outcome with plain SQL again.
class Pagamenti : public RegistryDb {
protected:
    clsPagamenti pag;
    void SetUp() override {
        RegistryDb::SetUp();
        // GoogleTest's skip and ASSERT macros leave just the function they stand in, so control
        // comes back here even when the base SetUp skipped or failed. Going on would hand the
        // service a connection that may not have been opened.
        if (IsSkipped() || HasFatalFailure()) return;
        pag.cn = cn;
    }
};

TEST_P(Pagamenti, SaveWritesEveryColumnWithoutAQuestion) {
    bool cancel = false;
    ASSERT_TRUE(pag.SalvaRecord(Pagamento("011", "Ri.Ba. 30/60/90", "RB"), Variant("PC-A"), 31, cancel));
    EXPECT_FALSE(cancel);
    EXPECT_TRUE(ui.messages.empty());

    // Reads the row back with SQL instead of through pag, so that a mistake made alike in writing
    // and in reading cannot hide itself.
    db::Recordset rs;
    rs.Open("SELECT * FROM [Pagamenti]", cn);
    ASSERT_FALSE(rs.Eof());
    // Column names are converted as UTF-8 because Periodicità is not plain ASCII.
    const auto testo = [&](const char* c) { return T(rs[QString::fromUtf8(c)]); };
    // CDbl brings the column to a double whatever numeric type it is read as. The exact
    // comparisons below hold because whole numbers, 2.5 and 1.5 all have exact binary forms.
    const auto numero = [&](const char* c) { return vb::CDbl(rs[QString::fromUtf8(c)]); };
    EXPECT_EQ(testo("Codice Pagamento"), "011");
    EXPECT_EQ(testo("Descrizione Pagamento"), "Ri.Ba. 30/60/90");
    EXPECT_EQ(testo("Tipo Pagamento"), "RB");
    EXPECT_EQ(numero("Numero Rate"), 3);
    EXPECT_EQ(numero("Numero Giorni Inizio Scadenza"), 30);
    EXPECT_EQ(numero("Numero Giorni Inizio Scadenza 2"), 60);
    EXPECT_EQ(numero("Numero Giorni Inizio Scadenza 3"), 90);
    EXPECT_EQ(numero("Numero Giorni Inizio Scadenza 4"), 120);
    EXPECT_EQ(numero("Numero Giorni Inizio Scadenza 5"), 150);
    EXPECT_EQ(numero("Numero Giorni Inizio Scadenza 6"), 180);
    EXPECT_EQ(testo("Flag Inizio Scadenza"), "FM");
    // The empty Variant must reach the column as Null and not as an empty text, hence isNull
    // instead of a comparison of texts.
    EXPECT_TRUE(rs["Data Diversa Inizio"].isNull());
    EXPECT_EQ(numero("Giorno Fisso"), 10);
    EXPECT_EQ(numero("Periodicità"), 30);
    EXPECT_EQ(testo("Flag prima rata"), "CI");
    EXPECT_TRUE(rs["Flag inizio scadenza prima rata"].isNull());
    EXPECT_EQ(testo("Flag calcolo provvigioni"), "DS");
    EXPECT_EQ(testo("Flag maturazione provvigioni"), "MA");
    EXPECT_EQ(numero("Spese incasso"), 2.5);
    EXPECT_EQ(numero("Sconto pagamento"), 1.5);
    // The flags go in as Currency 1 and 0 and are compared as truth values, so the test does not
    // depend on how a column represents True.
    EXPECT_TRUE(vb::CBool(rs["Disattiva stampa scadenze"]));
    EXPECT_FALSE(vb::CBool(rs["GF Da Fine Mese"]));
    // The saver's client name and window number are stored with the row as its stamp; later saves
    // are accepted or refused by comparison with this pair.
    EXPECT_EQ(testo("clientName") + "/" + testo("hWnd"), "PC-A/31");
}

TEST_P(Pagamenti, AnotherStampReportedChangedEveryTime) {
    bool cancel = false;
    ASSERT_TRUE(pag.SalvaRecord(Pagamento("001", "Rimessa diretta", "RD"), Variant("PC-A"), 11, cancel));
    db::Recordset altro;
    // Opening the row for PC-B replaces the stamp PC-A/11 with PC-B/22, so the saves in the loop
    // come from a window that no longer holds the row.
    ASSERT_TRUE(pag.LocalizzaRecord(altro, Variant("001"), Variant("PC-B"), 22));

    // Two rounds, because a refused save must not take over the stamp: had the first attempt left
    // PC-A/11 behind, the second would be accepted.
    for (int volta = 0; volta < 2; ++volta) {
        SCOPED_TRACE(volta);
        // Cleared before the call so that a True afterwards can only come from this save.
        cancel = false;
        EXPECT_FALSE(pag.SalvaRecord(Pagamento("001", "di A", "RD"), Variant("PC-A"), 11, cancel));
        EXPECT_TRUE(cancel);
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(Testo("SELECT [Descrizione Pagamento] FROM [Pagamenti]"), "Rimessa diretta");
        EXPECT_EQ(Testo("SELECT [clientName] FROM [Pagamenti]"), "PC-B");
    }
    // Stamped again for A (the window's routine after the Yes): written.
    ASSERT_TRUE(pag.LocalizzaRecord(altro, Variant("001"), Variant("PC-A"), 11));
    cancel = false;
    EXPECT_TRUE(pag.SalvaRecord(Pagamento("001", "di A", "RD"), Variant("PC-A"), 11, cancel));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Testo("SELECT [Descrizione Pagamento] || '/' || [clientName] FROM [Pagamenti]"), "di A/PC-A");
}

TEST_P(Pagamenti, LookUpsNavigationAndDelete) {
    bool cancel = false;
    // 005 is saved before 002, so the sequence found by the navigation below has to come from the
    // codes and not from the order of insertion.
    ASSERT_TRUE(pag.SalvaRecord(Pagamento("005", "Bonifico", "BO"), Variant("PC"), 1, cancel));
    ASSERT_TRUE(pag.SalvaRecord(Pagamento("002", "Contanti", "CO"), Variant("PC"), 1, cancel));
    // Written directly to get values the helper does not produce: Null descriptions and types, and
    // a type with a trailing blank. The doubled apostrophe is SQL's spelling of a single one, so
    // the stored code is O'K.
    cn->Execute("INSERT INTO [Pagamenti] ([Codice Pagamento], [Descrizione Pagamento], [Tipo Pagamento]) "
                "VALUES ('O''K', NULL, NULL), ('007', 'Rid', 'R ')");

    EXPECT_EQ(T(pag.GetDescrizionePagamento(Variant("005"))), "Bonifico");
    EXPECT_TRUE(pag.ExistCodicePagamento(Variant("O'K"))) << "a Null description still exists";
    // Codes are compared as text without padding, so 5 does not find 005.
    EXPECT_FALSE(pag.ExistCodicePagamento(Variant("5")));
    EXPECT_EQ(pag.GetTipoPagamento(Variant("005")), "BO");
    EXPECT_EQ(pag.GetTipoPagamento(Variant("007")), "R") << "trimmed";
    EXPECT_EQ(pag.GetTipoPagamento(Variant("O'K")), "");
    EXPECT_EQ(pag.GetTipoPagamento(Variant("999")), "");

    struct Caso { const char* codice; bool avviso; };
    // Cancel, highlight and message go together: all three for the unknown 999, none for the empty
    // code or the existing 002.
    for (const Caso& c : {Caso{"999", true}, Caso{"", false}, Caso{"002", false}}) {
        SCOPED_TRACE(c.codice);
        ui.messages.clear();
        cancel = false;
        // A new control for each case, so a highlight cannot carry over from the case before.
        ControlloFinto campo;
        const QString d = T(pag.GetDescrizionePagamento(Variant(c.codice), &cancel, &campo));
        EXPECT_EQ(cancel, c.avviso);
        EXPECT_EQ(campo.evidenziato(), c.avviso);
        ASSERT_EQ(ui.messages.size(), c.avviso ? 1u : 0u);
        if (c.avviso) {
            EXPECT_EQ(d, "");
            EXPECT_EQ(ui.messages[0].title, "Pagamenti");
        }
    }

    // The argument is both the starting point and the result. The codes sort as 002, 005, 007,
    // O'K, so three steps forward end on O'K, three steps back return to 002, and one more finds
    // nothing and gives False.
    Variant codice("002");
    ASSERT_TRUE(pag.RecordSuccessivo(codice));
    EXPECT_EQ(T(codice), "005");
    ASSERT_TRUE(pag.RecordSuccessivo(codice));
    ASSERT_TRUE(pag.RecordSuccessivo(codice));
    EXPECT_EQ(T(codice), "O'K");
    ASSERT_TRUE(pag.RecordPrecedente(codice));
    ASSERT_TRUE(pag.RecordPrecedente(codice));
    ASSERT_TRUE(pag.RecordPrecedente(codice));
    EXPECT_EQ(T(codice), "002");
    EXPECT_FALSE(pag.RecordPrecedente(codice));

    // True means that a row was really deleted. Of the four rows just O'K goes, which leaves
    // three.
    EXPECT_FALSE(pag.CancellaRecord(Variant("999")));
    EXPECT_TRUE(pag.CancellaRecord(Variant("O'K")));
    EXPECT_EQ(Conta("Pagamenti"), 3);
}

// GoogleTest runs TEST_P bodies only for an instantiated suite, so a new fixture needs a line like
// this one.
RAVO_BOTH_KINDS(Pagamenti);

// A plain TEST without the fixture: the texts depend on the type code alone, so pag is used
// without ever being given a connection.
TEST(PagamentiTipi, TextsOfTheFifteenTypes) {
    clsPagamenti pag;
    struct Caso { const char* tipo; const char* lungo; const char* breve; };
    const Caso casi[] = {
        {"RD", "Rimessa diretta", "Rim.Dir."}, {"CO", "Contanti", "Contanti"},
        {"RB", "Ric.Bancaria", "Ric.Banc."},   {"TR", "Tratta", "Tratta"},
        {"AB", "Avviso banc.", "Avv.Banc."},   {"CE", "Cessioni", "Cessioni"},
        {"BO", "Bonifico", "Bonifico"},        {"AC", "Assegno Cir.", "Ass.Cir."},
        {"CT", "Contrassegno", "Contras."},    {"RI", "R.I.D.", "R.I.D."},
        {"AS", "Assegno banc.", "Ass.Banc."},  {"CP", "Carta Pagam.", "Carta Pag."},
        {"GR", "Giroconto", "Giroconto"},      {"TT", "Trattenute", "Trattenute"},
        {"PA", "PagoPA", "PagoPA"},
        // Compared exactly: case counts, nothing is trimmed.
        {"rb", "", ""}, {"RB ", "", ""}, {" RB", "", ""}, {"", "", ""}, {"XX", "", ""}, {"R", "", ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo);
        EXPECT_EQ(T(pag.GetDesTipoPagamento(Variant(c.tipo))), c.lungo);
        EXPECT_EQ(T(pag.GetDesTipoPagamentoAbbreviato(Variant(c.tipo))), c.breve);
    }
    // Null, empty and numeric arguments are no type code either; they give the same empty text as
    // an unknown one, in the long and the short form.
    for (const Variant& v : {Variant::null(), Variant(), Variant(12)}) {
        EXPECT_EQ(pag.GetDesTipoPagamento(v), Variant(QString()));
        EXPECT_EQ(pag.GetDesTipoPagamentoAbbreviato(v), Variant(QString()));
    }
}

} // namespace
