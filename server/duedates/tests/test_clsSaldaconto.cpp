// Open items and the closing of a due date: the filters of the open-item list, the
// paid amount raised or set with its payment row, and nothing left behind by a
// close whose transaction is rolled back.
#include "DbTest.h"
#include "QtPrinters.h"
#include "db/Recordset.h"
#include "duedates/clsSaldaconto.h"
#include "duedates/clsScadenze.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include "ValoriProva.h"
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::test;

namespace {

// Each test starts from the same seven due dates, and its expected lists and amounts are worked
// out from those rows, so changing a row means checking the expectations of the tests below.
class Saldaconto : public DbTest {
protected:
    // Not handed to the objects under test, yet the warnings shown by avvisi.Mostra() arrive in
    // its messages list, which the last test reads.
    ScriptedUserInterface ui;
    clsSaldaconto saldaconto;
    clsScadenze scadenze;
    // Collects the warnings of several closes. It lives outside the database, so a rollback does
    // not take its entries away.
    AvvisiDifferiti avvisi;

    void SetUp() override {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so this
        // one has to stop by itself before using the connection.
        if (IsSkipped() || HasFatalFailure()) return;
        // Both objects share the fixture's connection, so a close and its payment row fall in one
        // transaction and the helpers below can read them before any commit.
        saldaconto.cn = cn;
        scadenze.cn = cn;
        struct R {
            int n;
            const char *tipo, *codice, *banca, *agenzia, *scadenza;
            int documento;
            // A Variant rather than text, so that row 4 can hold a Null series while row 3 holds
            // an empty one.
            Variant serie;
            const char* dataDocumento;
            Variant importo, pagato, unificata;
        };
        // Rows 1, 3, 5 and 6 are the open ones. Row 2 is paid in full, 100 of 100; row 3 is
        // overpaid, 120 of 100, and still listed; row 4 is left out with unified flag 2, while
        // flag 1 on row 6 and Null on row 3 do not exclude; row 7 is left out while its paid
        // amount is Null.
        const R righe[] = {
            {1, "CL", "000001", "B1", "A1", "2024-01-10", 5, "A", "2024-01-01", C("100"), C("40"), 0},
            {2, "CL", "000001", "B1", "A1", "2024-02-10", 5, "A", "2024-01-01", C("100"), C("100"), 0},
            {3, "CL", "000001", "", "", "2024-03-10", 6, "", "2024-01-03", C("100"), C("120"), Variant::null()},
            {4, "CL", "000001", "", "", "2024-04-10", 6, Variant::null(), "2024-01-03", C("50"), C("0"), 2},
            {5, "FO", "000001", "", "", "2024-01-20", 7, "B", "2024-01-04", C("-200"), C("0"), 0},
            {6, "CL", "000002", "B2", "A2", "2024-01-05", 8, "A", "2024-01-02", C("30"), C("0"), 1},
            {7, "CL", "000001", "", "", "2024-05-10", 9, "", "2024-01-03", C("30"), Variant::null(), 0},
        };
        // The values are bound by position and must keep the order of the column list; the
        // document amount and the currency code are the same for all rows.
        for (const R& r : righe)
            cn->Execute(QStringLiteral("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Codice Cliente], "
                                       "[Codice Banca], [Codice Agenzia], [Data Scadenza], [Numero Documento], [Serie], "
                                       "[Data Documento], [Importo Scadenza], [Importo Pagato], [Flag Unificata], "
                                       "[Importo Documento], [Codice valuta]) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 500, '06')"),
                        {Variant(r.n), Variant(r.tipo), Variant(r.codice), Variant(r.banca), Variant(r.agenzia),
                         Variant(QDate::fromString(QString::fromLatin1(r.scadenza), Qt::ISODate)), Variant(r.documento),
                         r.serie, Variant(QDate::fromString(QString::fromLatin1(r.dataDocumento), Qt::ISODate)),
                         r.importo, r.pagato, r.unificata});
    }
    // The column name becomes part of the SQL text, since an identifier cannot be a bound
    // parameter; pass only column names written in the test.
    Variant colonna(int n, const char* nome) {
        return cn->Scalar(QStringLiteral("SELECT [%1] FROM [Scadenziario] WHERE [Numero Progressivo] = ?")
                              .arg(QString::fromUtf8(nome)),
                          {Variant(n)});
    }
    // Counts over the test's own connection, so it includes payments not yet committed; an unknown
    // number gives 0.
    int pagamenti(int n) {
        return vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Scadenziario Pagamenti] WHERE [Numero Progressivo] = ?"),
                                   {Variant(n)}));
    }
};

TEST_P(Saldaconto, FiltriDellePartiteAperte) {
    struct Caso {
        const char* nome;
        // Same order as the filter arguments of LocalizzaScadenzeSaldaconto. A default Variant
        // sets no filter, and neither does a date left as an empty input mask.
        Variant tipo, codice, banca, agenzia, da, a, numero, serie, dataDocumento;
        // The order counts: rows are expected by due date, so 6 (5 January) comes before 1 (10
        // January), 5 (20 January) and 3 (10 March).
        QList<int> attese;
        // The kind as the call leaves it: "C" comes back as "CL", "F" as "FO", and no kind as
        // empty text.
        const char* tipoDopo;
    };
    const Variant niente;
    // Date texts are day first, so "10/01/2024" is 10 January and, as an inclusive end, keeps rows
    // 6 and 1. A number is matched together with its series: 5 with an empty series finds nothing,
    // because row 1 has series A.
    const Caso casi[] = {
        {"tipo C", "C", niente, niente, niente, niente, niente, niente, niente, niente, {6, 1, 3}, "CL"},
        {"tipo F", "F", niente, niente, niente, niente, niente, niente, niente, niente, {5}, "FO"},
        {"tutto", "", niente, niente, niente, niente, niente, niente, niente, niente, {6, 1, 5, 3}, ""},
        {"cliente", "C", "000002", niente, niente, niente, niente, niente, niente, niente, {6}, "CL"},
        {"banca", niente, niente, "B1", niente, niente, niente, niente, niente, niente, {1}, ""},
        {"agenzia", niente, niente, niente, "A2", niente, niente, niente, niente, niente, {6}, ""},
        {"solo la data finale, inclusa", niente, niente, niente, niente, "__/__/____", "10/01/2024", niente, niente,
         niente, {6, 1}, ""},
        {"solo la data iniziale, inclusa", niente, niente, niente, niente, "20/01/2024", niente, niente, niente,
         niente, {5, 3}, ""},
        {"due date", niente, niente, niente, niente, "06/01/2024", "20/01/2024", niente, niente, niente, {1, 5}, ""},
        {"nessuna data", niente, niente, niente, niente, "__/__/____", "__/__/____", niente, niente, niente,
         {6, 1, 5, 3}, ""},
        {"numero con serie vuota", niente, niente, niente, niente, niente, niente, 6, "", niente, {3}, ""},
        {"numero con serie", niente, niente, niente, niente, niente, niente, 5, "A", niente, {1}, ""},
        {"numero senza la sua serie", niente, niente, niente, niente, niente, niente, 5, "", niente, {}, ""},
        {"serie senza numero ignorata", niente, niente, niente, niente, niente, niente, "", "A", niente,
         {6, 1, 5, 3}, ""},
        {"data documento", niente, niente, niente, niente, niente, niente, niente, niente, "02/01/2024", {6}, ""},
        {"niente di aperto", "C", "000009", niente, niente, niente, niente, niente, niente, niente, {}, "CL"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        db::Recordset T;
        // A copy, because the call writes the completed kind back into its argument and the case
        // is const.
        Variant tipo = c.tipo;
        const bool trovate = saldaconto.LocalizzaScadenzeSaldaconto(T, tipo, c.codice, c.banca, c.agenzia, c.da, c.a,
                                                                   c.numero, c.serie, c.dataDocumento);
        EXPECT_EQ(trovate, !c.attese.isEmpty());
        QList<int> numeri;
        for (; !T.Eof(); T.MoveNext()) numeri << vb::CLng(T[QStringLiteral("Numero Progressivo")]);
        EXPECT_EQ(numeri, c.attese);
        EXPECT_EQ(vb::AsText(tipo), QString::fromLatin1(c.tipoDopo));
    }
}

// Raised or set, with the payment row carrying the due date's document data.
TEST_P(Saldaconto, ChiusuraDiUnaScadenza) {
    struct Caso { const char* nome; int scadenza; bool incrementa; const char* pagatoDopo; int riga; bool aperta; };
    // The cases run in order on the same rows. The first raises row 1 from 40 to 100 and settles
    // it; the second sets the paid amount to 60, so the row is open again and its payment is
    // number 2; the third counts Null as zero, 0 + 60 = 60.
    const Caso casi[] = {
        {"incrementa fino al saldo", 1, true, "100", 1, false},
        {"imposta il pagato", 1, false, "60", 2, true},
        {"pagato Null incrementato", 7, true, "60", 1, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // Row 7 is due for 30; raised to 60, the payment of 60 settles it exactly and it must stay
        // out of the list.
        if (c.scadenza == 7) cn->Execute(QStringLiteral("UPDATE [Scadenziario] SET [Importo Scadenza] = 60 WHERE [Numero Progressivo] = 7"));
        // Fatal on failure, since later cases build on the paid amount and payment rows this one
        // leaves.
        ASSERT_TRUE(saldaconto.ChiudiScadenza(c.scadenza, C("60"), Variant(42), Variant(QDate(2024, 2, 1)),
                                              Variant("Incasso"), c.incrementa, scadenze, Variant("NODO"), 7, avvisi));
        EXPECT_TRUE(avvisi.empty());
        // Converted to Currency first, so the comparison is on exact decimal text and not on a
        // double.
        EXPECT_EQ(Currency::fromDouble(vb::CDbl(colonna(c.scadenza, "Importo Pagato"))).toDecimalText(), QString::fromLatin1(c.pagatoDopo));
        db::Recordset p;
        p.Open(QStringLiteral("SELECT * FROM [Scadenziario Pagamenti] WHERE [Numero Progressivo] = ? AND [Riga] = ?"), cn,
               db::LockType::ReadOnly, {Variant(c.scadenza), Variant(c.riga)});
        ASSERT_FALSE(p.Eof());
        EXPECT_EQ(Currency::fromDouble(vb::CDbl(p[QStringLiteral("Importo Pagato")])), C("60"));
        // The registration number 42 is stored as text padded to five digits.
        EXPECT_EQ(vb::AsText(p[QStringLiteral("NumeroRegistrazione")]), QStringLiteral("00042"));
        EXPECT_EQ(vb::AsText(p[QStringLiteral("Descrizione Pagamento")]), QStringLiteral("Incasso"));
        EXPECT_EQ(vb::DateValue(p[QStringLiteral("Data pagamento")]).date(), QDate(2024, 2, 1));
        EXPECT_EQ(vb::AsText(p[QStringLiteral("Tipo")]), QStringLiteral("CL"));
        EXPECT_EQ(vb::AsText(p[QStringLiteral("Codice Cliente")]), QStringLiteral("000001"));
        EXPECT_EQ(vb::CDbl(p[QStringLiteral("Cambio")]), 1.0);
        EXPECT_EQ(vb::AsText(p[QStringLiteral("clientName")]), QStringLiteral("NODO"));
        db::Recordset T;
        // The full kind is accepted as well as the single letter used in the filter test.
        Variant tipo("CL");
        saldaconto.LocalizzaScadenzeSaldaconto(T, tipo, Variant(), Variant(), Variant(), Variant(), Variant(),
                                               Variant(), Variant(), Variant());
        bool elencata = false;
        for (; !T.Eof(); T.MoveNext()) elencata |= vb::CLng(T[QStringLiteral("Numero Progressivo")]) == c.scadenza;
        EXPECT_EQ(elencata, c.aperta);
    }
}

// An unknown due date writes nothing; a close inside a transaction rolled back
// leaves no payment and the paid amount as it was; the warnings show once, after.
TEST_P(Saldaconto, ScadenzaInesistenteERollback) {
    // Opened by the test, so both closes below are undone together by the one rollback.
    cn->BeginTrans();
    // The failed close returns false and queues its warning, but leaves the transaction usable for
    // the next close.
    EXPECT_FALSE(saldaconto.ChiudiScadenza(99, C("10"), Variant(1), Variant(QDate(2024, 2, 1)), Variant("x"), true,
                                           scadenze, Variant("NODO"), 7, avvisi));
    EXPECT_TRUE(saldaconto.ChiudiScadenza(1, C("60"), Variant(1), Variant(QDate(2024, 2, 1)), Variant("x"), true,
                                          scadenze, Variant("NODO"), 7, avvisi));
    EXPECT_EQ(pagamenti(1), 1);
    // Nothing may be shown while the transaction is open; the warning for 99 is still waiting in
    // avvisi.
    EXPECT_TRUE(ui.messages.empty());
    cn->RollbackTrans();
    avvisi.Mostra();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Impossibile trovare la scadenza con progressivo 99"));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Chiudi scadenza"));
    // The first call emptied the queue, so a second one adds no message.
    avvisi.Mostra();
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(pagamenti(1), 0);
    EXPECT_EQ(pagamenti(99), 0);
    // Back to the 40 of the starting row, although the close had raised it to 100 inside the
    // transaction.
    EXPECT_EQ(Currency::fromDouble(vb::CDbl(colonna(1, "Importo Pagato"))), C("40"));
}

// Parameterised tests need this instantiation to run at all; keep it after the last TEST_P of the
// suite.
RAVO_BOTH_KINDS(Saldaconto);

} // namespace
