// The write-off of a due date: the two lines, the payment and the realigned paid
// amount for each side and kind; what no entry is made for; an entry refused on its
// second line leaving nothing behind; inside a caller's transaction.
#include "DbTest.h"
#include "RifiutaScrittura.h"
#include "core/modFWRavo.h"
#include "duedates/clsElaboraFatture.h"
#include "duedates/clsSaldaconto.h"
#include "duedates/clsScadenze.h"
#include "journal/clsCausaliContabili.h"
#include "journal/tests/PrimaNotaFixture.h"
#include "registry/clsClientiFornitori.h"
#include "ValoriProva.h"
#include "BarraTesti.h"

using namespace ravo;
using namespace ravo::test;

namespace {

// Seeds six due dates, posts write-offs on them through the abbuono helper and compares the
// resulting journal lines and payments as text. The services share the fixture's connection, so a
// transaction opened by a test covers whatever they write. The table-driven test relies on this:
// it rolls each case back and checks a snapshot before going on to the next. The remaining tests
// look at due dates that give no entry and at a failure halfway through.
class Abbuono : public PrimaNotaDb {
protected:
    clsElaboraFatture ef;
    clsCausaliContabili causali;
    clsClientiFornitori clienti;
    clsSaldaconto saldaconto;
    clsScadenze scadenze;
    BarraTesti barra;
    AvvisiDifferiti avvisi;
    qint16 m_decimali = 0;

    void SetUp() override {
        PrimaNotaDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ef.cn = causali.cn = clienti.cn = saldaconto.cn = scadenze.cn = cn;
        // The number of decimals is a global, so the value found here is kept for TearDown. The
        // expected amounts, such as 516.46, need two decimals.
        m_decimali = modFWRavo::Decimali_importi;
        modFWRavo::Decimali_importi = 2;
        // This customer has an account of its own, which must win over the standard 0105003 passed
        // by the helper. The supplier below has none and falls back on 0201001.
        cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [SottocontoApparten]) "
                    "VALUES ('000124', 'Verdi', '0105004')");
        cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale]) VALUES ('000200', 'Neri')");
        struct S {
            int n;
            const char *tipo, *codice, *documento, *importo, *valuta;
            double cambio;
        };
        // Each row opens a different path: 2 is overpaid, 3 has no document date, 4 is a
        // supplier's with a negative amount, 5 is in foreign currency, and 6 is neither a
        // customer's nor a supplier's. The document number is 40 + n, so row 1 shows up as 41 in
        // the journal lines.
        const S righe[] = {
            {1, "CL", "000123", "2024-03-05", "100", "", 1},       {2, "CL", "000124", "2024-03-06", "100", "", 1},
            {3, "CL", "000123", nullptr, "100", "", 1},            {4, "FO", "000200", "2024-03-08", "-250", "", 1},
            {5, "CL", "000123", "2024-03-09", "1000000", "16", 1936.27}, {6, "AL", "", "2024-03-10", "100", "", 1},
        };
        for (const S& s : righe)
            cn->Execute("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Codice Cliente], [Data Documento], "
                        "[Data Scadenza], [Importo Scadenza], [Importo Pagato], [Codice valuta], [Cambio], "
                        "[Numero Documento], [Serie]) VALUES (?, ?, ?, ?, '2024-04-30', ?, 0, ?, ?, ?, 'B')",
                        {Variant(s.n), Variant(s.tipo), Variant(s.codice),
                         s.documento ? Variant(QDate::fromString(s.documento, Qt::ISODate)) : Variant::null(),
                         Variant(C(s.importo)), Variant(s.valuta), Variant(s.cambio), Variant(40 + s.n)});
        // The overpaid one: 130 received on 100.
        cn->Execute("INSERT INTO [Scadenziario Pagamenti] ([Numero Progressivo], [Riga], [Importo Pagato], [Tipo]) "
                    "VALUES (2, 1, 130, 'CL')");
        // The payment was inserted directly, so the paid amount on the due date has to be set by
        // hand to agree with it.
        cn->Execute("UPDATE [Scadenziario] SET [Importo Pagato] = 130 WHERE [Numero Progressivo] = 2");
    }
    void TearDown() override {
        modFWRavo::Decimali_importi = m_decimali;
        PrimaNotaDb::TearDown();
    }
    // Returns the number of the registration made, or 0 when there is none. cliFor is the side of
    // the customer's or supplier's line and abbuono that of the write-off line, which goes to
    // 0301009. The amount is passed positive, even for a supplier's negative due date.
    qint32 abbuono(int n, const char* importo, const char* cliFor, const char* abbuono) {
        return ef.ContabilizzaAbbuono(&barra, pn, causali, clienti, saldaconto, scadenze, Variant("0105003"),
                                      Variant("0201001"), n, C(importo), Variant("01"), Variant("0301009"),
                                      QString::fromLatin1(cliFor), QString::fromLatin1(abbuono), Variant("PC1"), 7,
                                      avvisi);
    }
    // "row|side|account|amount|currency amount|currency|kind|code|description|document" of each line.
    QStringList righe() {
        QStringList out;
        db::Recordset rs;
        rs.Open("SELECT [NumRigaAVideo], [DareAvere], [ContoPrimaNota], [ImportoMovimento], [ImportoInValuta], [Valuta], "
                "[IndClienteFornitore], [CodClienteFornitore], [DescrizioneSupplem], [NumeroDocumento], [SerieDocumento], "
                "[CodiceCausale] FROM [Prima Nota] ORDER BY [NumeroRegistrazione], [NumRigaAVideo]",
                cn);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList c;
            // Fields 3 and 4 are the two amounts and need the amount format; the others are taken
            // as text. The document part covers number and series, and the causal closes the line,
            // as in "41|B|01".
            for (int i = 0; i < 12; ++i) c << (i == 3 || i == 4 ? Importo(rs.Fields(i).Value()) : T(rs.Fields(i).Value()));
            out << c.join("|");
        }
        return out;
    }
    // Lists each payment as amount, description and registration number, then the paid amount held
    // on the due date. A payment without the last two leaves its blanks, so due date 2 gives "130
    // , -30 Abbuono 00001 = 100"; with no payments the text starts at " = ".
    QString pagamenti(int n) {
        QStringList p;
        db::Recordset rs;
        rs.Open("SELECT [Importo Pagato], [Descrizione Pagamento], [NumeroRegistrazione] FROM [Scadenziario Pagamenti] "
                "WHERE [Numero Progressivo] = ? ORDER BY [Riga]",
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(n)});
        for (; !rs.Eof(); rs.MoveNext())
            p << Importo(rs.Fields(0).Value()) + " " + T(rs.Fields(1).Value()) + " " + T(rs.Fields(2).Value());
        return p.join(", ") + " = " +
               Importo(Leggi("SELECT [Importo Pagato] FROM [Scadenziario] WHERE [Numero Progressivo] = ?", {Variant(n)}));
    }
};

TEST_P(Abbuono, RigheEPagamenti) {
    struct Caso {
        const char* nome;
        int n;
        const char *importo, *cliFor, *abbuono;
        QStringList righe;
        const char* pagamenti;
        const char* data;
    };
    // In these cases the payment is positive when the customer or supplier line is on side A and
    // negative on side D: 130 - 30 = 100 for the overpaid customer, -250 for the supplier. In
    // currency, the line carries 1000000 / 1936.27 = 516.46 beside the original 1000000, while the
    // payment stays in the currency of the due date.
    const Caso casi[] = {
        {"cliente, nulla pagato", 1, "100", "A", "D",
         {"001|A|0105003|100|100||C|000123|Abbuono|41|B|01", "002|D|0301009|100|100||||Abbuoni|41|B|01"},
         "100 Abbuono 00001 = 100", "2024-03-05"},
        {"cliente con conto proprio, pagato in eccesso", 2, "30", "D", "A",
         {"001|D|0105004|30|30||C|000124|Abbuono|42|B|01", "002|A|0301009|30|30||||Abbuoni|42|B|01"},
         "130  , -30 Abbuono 00001 = 100", "2024-03-06"},
        {"senza data documento", 3, "100", "A", "D",
         {"001|A|0105003|100|100||C|000123|Abbuono|43|B|01", "002|D|0301009|100|100||||Abbuoni|43|B|01"},
         "100 Abbuono 00001 = 100", nullptr},
        {"fornitore sul conto standard", 4, "250", "D", "A",
         {"001|D|0201001|250|250||F|000200|Abbuono|44|B|01", "002|A|0301009|250|250||||Abbuoni|44|B|01"},
         "-250 Abbuono 00001 = -250", "2024-03-08"},
        {"in valuta", 5, "1000000", "A", "D",
         {"001|A|0105003|516.46|1000000|16|C|000123|Abbuono|45|B|01", "002|D|0301009|516.46|1000000|16|||Abbuoni|45|B|01"},
         "1000000 Abbuono 00001 = 1000000", "2024-03-09"},
    };
    const QString prima = Istantanea();
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The posting runs inside this outer transaction and must leave it open, hence level 1
        // after the call. Rolling back also frees the registration number, which is why every case
        // expects 1.
        cn->BeginTrans();
        // The bar is shared by all cases, and exactly one message is expected for each.
        barra.testi.clear();
        EXPECT_EQ(abbuono(c.n, c.importo, c.cliFor, c.abbuono), 1);
        EXPECT_EQ(righe(), c.righe);
        EXPECT_EQ(pagamenti(c.n), QString::fromLatin1(c.pagamenti));
        // A due date without document date is registered under today's date.
        const QDate attesa = c.data ? QDate::fromString(c.data, Qt::ISODate) : QDate::currentDate();
        EXPECT_EQ(vb::DateValue(Leggi("SELECT max([DataRegistrazione]) FROM [Prima Nota]")).date(), attesa);
        EXPECT_EQ(barra.testi, QStringList{QString("Elaborazione abbuono relativo all'effetto N. %1 con scadenza 30/04/2024").arg(c.n)});
        EXPECT_TRUE(avvisi.empty());
        EXPECT_EQ(cn->TransactionLevel(), 1);
        cn->RollbackTrans();
        // A leftover from one case would falsify the following ones, so a difference stops the
        // test.
        ASSERT_EQ(Istantanea(), prima);
    }
    // A second write-off takes the next number.
    EXPECT_EQ(abbuono(1, "100", "A", "D"), 1);
    EXPECT_EQ(abbuono(3, "100", "A", "D"), 2);
}

TEST_P(Abbuono, NessunaRegistrazione) {
    const QString prima = Istantanea();
    // A due date that does not exist gives 0 without any notice, unlike the wrong kind below,
    // which leaves one.
    EXPECT_EQ(abbuono(99, "100", "A", "D"), 0);
    EXPECT_TRUE(avvisi.empty());
    // A due date of neither a customer nor a supplier.
    EXPECT_EQ(abbuono(6, "100", "A", "D"), 0);
    // The size is asserted because the next check reads element 0.
    ASSERT_EQ(avvisi.size(), 1u);
    EXPECT_EQ(avvisi.Elenco()[0].testo,
              QStringLiteral("Impossibile registrare l'abbuono: la scadenza non è di un cliente o di un fornitore."));
    EXPECT_EQ(Istantanea(), prima);
    // The one payment left is the seeded 130 of due date 2.
    EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario Pagamenti]"), 1);
}

// Line 2 refused by the database: no line 1, no payment, paid amount as it was.
TEST_P(Abbuono, SecondaRigaRifiutata) {
    RifiutaInserimento(cn, isPostgres(), "Prima Nota", "ContoPrimaNota", "0301009");
    EXPECT_ANY_THROW(abbuono(1, "100", "A", "D"));
    // The test opens no transaction itself, so level 0 means the posting left none open when it
    // threw.
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota]"), 0);
    EXPECT_EQ(pagamenti(1), QStringLiteral(" = 0"));
}

RAVO_BOTH_KINDS(Abbuono);

} // namespace
