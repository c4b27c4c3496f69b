// The statement of account: the rows written for each kind of document, due date
// and payment, column by column; the balances; the open-only choice; the period
// bounds; the window members driven; nothing left of an earlier statement.
#include "DbTest.h"
#include "QtPrinters.h"
#include "core/modFWRavo.h"
#include "db/Recordset.h"
#include "duedates/clsEstrattoContoContabile.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "registry/clsValute.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include "ValoriProva.h"
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::test;

namespace {

// The window as the statement drives it.
class FinestraRegistrata : public modRavoServer::FormEstrattoConto {
public:
    // Counts the calls. PeriodoENessunDato reads it to show that the grid is emptied once per run,
    // even when there is no data.
    int svuotata = 0;
    // Read back through StatoScadenze: 0 lists every document, 1 keeps only those with something
    // still open.
    int stato = 0;
    // Both start at "prima", a text no formatted amount can equal, so a test can tell a total that
    // was never written from one written as zero.
    QString totaleFatture = QStringLiteral("prima"), saldoSelezione = QStringLiteral("prima");
    void SvuotaMovimenti() override { ++svuotata; }
    int StatoScadenze() const override { return stato; }
    void setTotaleFatture(const QString& t) override { totaleFatture = t; }
    void setSaldoSelezione(const QString& t) override { saldoSelezione = t; }
};

// Fixture for the four tests below: scadenza and pagamento fill the tables, esegui runs the
// statement and flattens its rows to text, and confronta checks them. The window and the scripted
// messages keep their state across several runs in one test, so counters and message counts add
// up.
class EstrattoConto : public DbTest {
protected:
    ScriptedUserInterface ui;
    clsEstrattoContoContabile servizio;
    clsValute valute;
    clsPrimaNota primaNota;
    clsCausaliContabili causali;
    FinestraRegistrata finestra;

    void SetUp() override {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function. Without
        // this check the code below would go on with a connection that may not be ready.
        if (IsSkipped() || HasFatalFailure()) return;
        servizio.cn = valute.cn = primaNota.cn = causali.cn = cn;
        // These are globals, not members, so a test that changes them would affect the next one.
        // They are set again before each test; TestiEStringaDocumento does change the number of
        // decimals.
        modFWRavo::Simbolo_valuta_conto = QStringLiteral("EUR");
        modFWRavo::Decimali_importi = 2;
    }

    // Inserts one due date. The document fields are repeated on each due date, so an invoice in
    // two instalments takes two calls with the same number, series, date and document amount. The
    // Variant parameters let a test store Null and empty text separately.
    void scadenza(int n, const char* tipo, const char* codice, Variant numeroDoc, Variant serie, Variant dataDoc,
                  Variant importoDoc, const char* effetto, Variant dataScadenza, Variant importo, bool insoluto = false,
                  Variant unificata = 0, Variant valuta = QString(), Variant ragione = QStringLiteral("Rossi S.p.A."),
                  Variant note = QString(), Variant registrazione = QString()) {
        cn->Execute(QStringLiteral("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Codice Cliente], "
                                   "[Ragione Sociale], [Numero Documento], [Serie], [Data Documento], "
                                   "[Importo Documento], [Tipo di Effetto], [Data Scadenza], [Importo Scadenza], "
                                   "[Insoluto], [Flag Unificata], [Codice valuta], [Note], [NumeroRegistrazione]) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {Variant(n), Variant(tipo), Variant(codice), ragione, numeroDoc, serie, dataDoc, importoDoc,
                     Variant(effetto), dataScadenza, importo, Variant(insoluto ? 1 : 0), unificata, valuta, note,
                     registrazione});
    }
    // Inserts one payment on due date n; riga tells apart several payments of the same due date.
    // With an empty descrizione the statement makes up its own text from the kind and the sign of
    // the amount.
    void pagamento(int n, int riga, Variant importo, Variant data, const char* tipo, Variant descrizione = QString()) {
        cn->Execute(QStringLiteral("INSERT INTO [Scadenziario Pagamenti] ([Numero Progressivo], [Riga], [Importo Pagato], "
                                   "[Data pagamento], [Tipo], [Descrizione Pagamento]) VALUES (?, ?, ?, ?, ?, ?)"),
                    {Variant(n), Variant(riga), importo, data, Variant(tipo), descrizione});
    }

    // Runs the statement and gives back its rows: the 13 shown columns joined by
    // "|", a Null column as "~".
    bool esegui(const char* tipo, const char* codice, QStringList& righe, Variant da = QStringLiteral("__/__/____"),
                Variant a = QStringLiteral("__/__/____"), const QString& postazione = QStringLiteral("PC1")) {
        db::Recordset te;
        const bool esito = servizio.MakeEstrattoConto(&finestra, postazione, valute, primaNota, causali, Variant("AD"),
                                                      Variant("AF"), Variant(tipo), Variant(codice), da, a,
                                                      Variant(QStringLiteral("01/06/2024")), te);
        // Cleared even when the run fails, so a test reusing the same list never reads the rows of
        // its previous run.
        righe.clear();
        // A run that returns False may leave the recordset closed, so it is read only when open.
        if (te.IsOpen())
            for (; !te.Eof(); te.MoveNext()) righe << riga(te);
        return esito;
    }
    // Flattens the current record without moving the cursor. The order of the names here fixes the
    // order of the cells in every expected row, so a column added or moved here means rewriting
    // those texts.
    static QString riga(db::Recordset& te) {
        static const char* colonne[] = {"Descrizione", "TextNumeroDoc", "SerieDoc", "Filler", "TextDataDoc",
                                        "SimboloValuta", "TextImportoScadenza", "TextImportoPagato",
                                        "TextImportoProgressivo", "Note", "Numero Progressivo",
                                        "NumeroRegistrazione", "CausaleContabile"};
        QStringList celle;
        for (const char* c : colonne) {
            const Variant v = te.Fields(QString::fromLatin1(c)).Value();
            // Null and empty text would otherwise look the same. Heading rows hold Null after the
            // description, while the other rows hold empty text.
            celle << (v.isNull() ? QStringLiteral("~") : vb::AsText(v));
        }
        return celle.join(u'|');
    }
};

// Compares only up to the shorter list so no index goes out of range, and checks the sizes last.
// EXPECT rather than ASSERT lets one run report each row that differs.
void confronta(const QStringList& righe, const QStringList& attese) {
    for (int i = 0; i < std::min(righe.size(), attese.size()); ++i) EXPECT_EQ(righe[i], attese[i]) << "riga " << i;
    EXPECT_EQ(righe.size(), attese.size());
}

// The heading fills the first of the 13 columns and leaves 12 Null. The number is the position in
// the statement, not the document number.
const QString kIntestazione = QStringLiteral(" Partita n. %1|~|~|~|~|~|~|~|~|~|~|~|~");

// Follows one customer through a full listing, then through three open-only runs as payments
// settle the invoices one after the other.
TEST_P(EstrattoConto, RigheDiOgniCaso) {
    // Invoice 1 of 100: due dates of 60 (paid) and 40.
    scadenza(10, "CL", "000001", 1, "A", D("2024-03-01"), C("100"), "RB", D("2024-03-31"), C("60"));
    scadenza(11, "CL", "000001", 1, "A", D("2024-03-01"), C("100"), "RB", D("2024-04-30"), C("40"));
    pagamento(10, 1, C("60"), D("2024-04-01"), "CL");
    // Invoice 2 of 100: the due date paid, then found unpaid; the new payment of 30
    // carries its own description; another of the unification's cancelled ones.
    scadenza(20, "CL", "000001", 2, QString(), D("2024-04-01"), C("100"), "RB", D("2024-05-31"), C("100"));
    // Same document as due date 20, but with a Null series instead of an empty one: both must fall
    // under the same heading.
    scadenza(21, "CL", "000001", 2, Variant::null(), D("2024-04-01"), C("100"), "RB", D("2024-05-31"), C("100"), true,
             0, QString(), QStringLiteral("Rossi S.p.A."), QStringLiteral("l'insoluto"));
    // The flag value 2 keeps this due date and its payment of 50 out of both the rows and the
    // balances.
    scadenza(22, "CL", "000001", 2, QString(), D("2024-04-01"), C("100"), "ZZ", D("2024-06-30"), C("50"), false, 2);
    pagamento(20, 1, C("100"), D("2024-06-01"), "CL");
    pagamento(21, 1, C("30"), D("2024-06-10"), "CL", QStringLiteral("Bonifico parziale"));
    pagamento(22, 1, C("50"), D("2024-06-10"), "CL");
    // Credit note in another currency with a long symbol, registered with a causal.
    cn->Execute("INSERT INTO [Valute] ([Codice Valuta], [Simbolo valuta]) VALUES ('ZZZ', 'ABCDEFG')");
    // The doubled apostrophe is SQL quoting for a single one, so the description also checks that
    // a quote survives the writing of the rows.
    cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale]) VALUES ('Z01', 'Reso dell''ospite')");
    cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                "[CodiceCausale]) VALUES ('00042', '', '001', 'A', 'Z01')");
    // A Null unification flag must not exclude the due date. The registration number leads to
    // causal Z01, whose description replaces the standard credit note text.
    scadenza(30, "CL", "000001", 3, "B", D("2024-05-01"), C("-20"), "CO", D("2024-05-01"), C("-20"), false, Variant::null(),
             QStringLiteral("ZZZ"), QStringLiteral("Rossi S.p.A."), QString(), QStringLiteral("00042"));
    // Another customer, another kind: never listed.
    scadenza(40, "CL", "000002", 1, "A", D("2024-03-01"), C("100"), "RB", D("2024-03-31"), C("100"));
    // Same code as the customer under test but kind FO, so the selection has to use kind and code
    // together.
    scadenza(41, "FO", "000001", 1, "A", D("2024-03-01"), C("-100"), "BO", D("2024-03-31"), C("-100"));

    QStringList righe;
    ASSERT_TRUE(esegui("CL", "000001", righe));
    // The running balance goes 0 + 100 = 100, - 60 = 40, + 100 = 140, + 100 unpaid = 240, - 30 =
    // 210, - 100 = 110, - 20 = 90. Each closing row shows the document's own balance first, then
    // the running one: invoice 2 gives 100 + 100 - 130 = 70 beside 110. The currency symbol is
    // padded or cut to five characters, and the trailing blanks after the amounts are part of the
    // expected text.
    const QStringList attese{
        kIntestazione.arg(1),
        "    Fattura emessa|1|A|del|01/03/2024|EUR  |100,00||100,00||10||",
        "       Ricevuta bancaria|10 ||scad. il|31/03/2024||60,00   ||||0||",
        "          Incasso cliente|||del|01/04/2024||60,00      |60,00|40,00||0||",
        "       Ricevuta bancaria|11 ||scad. il|30/04/2024||40,00   ||||0||",
        "|||||| Saldo partita|40,00|40,00||0||",
        kIntestazione.arg(2),
        "    Fattura emessa|2||del|01/04/2024|EUR  |100,00||140,00||20||",
        // The unpaid one first on the same due date, with the balance raised.
        "       Ricevuta bancaria da insol.|21 ||scad. il|31/05/2024||100,00   ||240,00|l'insoluto|0||",
        "          Bonifico parziale|||del|10/06/2024||30,00      |30,00|210,00||0||",
        "       Ricevuta bancaria|20 ||scad. il|31/05/2024||100,00   ||||0||",
        "          Incasso cliente|||del|01/06/2024||100,00      |100,00|110,00||0||",
        "|||||| Saldo partita|70,00|110,00||0||",
        kIntestazione.arg(3),
        "    Reso dell'ospite|3|B|del|01/05/2024|ABCDE|-20,00||90,00||30|00042|Z01",
        "       Contanti|30 ||scad. il|01/05/2024||-20,00   ||||0||",
        "|||||| Saldo partita|-20,00|90,00||0||",
    };
    confronta(righe, attese);
    // 100 + 100 - 20 = 180: each document counts once, however many due dates it has. Both totals
    // are right-aligned to 13 characters.
    EXPECT_EQ(finestra.totaleFatture, QStringLiteral("       180,00"));
    EXPECT_EQ(finestra.saldoSelezione, QStringLiteral("        90,00"));
    EXPECT_EQ(finestra.svuotata, 1);
    EXPECT_EQ(vb::AsText(cn->Scalar("SELECT [RagioneSociale] FROM [Elaborazione Estratto Conto Ravo] WHERE [ID] = "
                                    "(SELECT min([ID]) FROM [Elaborazione Estratto Conto Ravo])")),
              QStringLiteral("Rossi S.p.A."));

    // Open only: invoice 2 is paid 130 less 100 unpaid, 30 of 100: listed.
    finestra.stato = 1;
    ASSERT_TRUE(esegui("CL", "000001", righe));
    // All three are still open: invoice 1 lacks 40, invoice 2 lacks 70 and the credit note has no
    // payment.
    EXPECT_EQ(righe.filter(QStringLiteral(" Partita n.")).size(), 3);
    // With 70 more it is settled (the 50 of the cancelled due date never counts).
    pagamento(21, 2, C("70"), D("2024-06-20"), "CL");
    ASSERT_TRUE(esegui("CL", "000001", righe));
    EXPECT_EQ(righe.filter(QStringLiteral(" Partita n.")).size(), 2);
    // 100 on due date 20 plus 30 + 70 on 21, less the 100 found unpaid, gives 100. The Null series
    // passed here also finds the due date stored with an empty one.
    EXPECT_EQ(servizio.GetPagatoPartita(Variant("CL"), Variant("000001"), Variant(2), Variant::null(),
                                        Variant(D("2024-04-01"))),
              C("100"));
    pagamento(11, 1, C("40"), D("2024-06-20"), "CL");
    ASSERT_TRUE(esegui("CL", "000001", righe));
    // ASSERT, because the next lines index into the list.
    ASSERT_EQ(righe.size(), 4);   // only the credit note, numbered 1
    EXPECT_EQ(righe[0], kIntestazione.arg(1));
    EXPECT_TRUE(righe[1].startsWith(QStringLiteral("    Reso dell'ospite|3|B|")));
    EXPECT_TRUE(ui.messages.empty());
}

// Supplier amounts carry the opposite sign: a purchase and its payment are negative, money coming
// back is positive. Missing number, amount and dates must give 0 or empty text rather than stop
// the run.
TEST_P(EstrattoConto, FornitoreENumeriMancanti) {
    // A supplier invoice without number with a zero payment and a payment back.
    scadenza(50, "FO", "000009", Variant::null(), Variant::null(), D("2024-02-01"), Variant::null(), "BO",
             Variant::null(), C("-100"), false, Variant::null(), QString(), QStringLiteral("D'Amico & C."));
    pagamento(50, 1, C("0"), Variant::null(), "FO");
    pagamento(50, 2, C("5"), D("2024-02-10"), "FO");
    pagamento(50, 3, C("-90"), D("2024-02-11"), "FO");
    QStringList righe;
    ASSERT_TRUE(esegui("FO", "000009", righe));
    // A Null document amount counts as 0, and only a negative one makes a supplier invoice, hence
    // the credit note text. The balance subtracts each payment: 0 - 0 = 0, 0 - 5 = -5, -5 + 90 =
    // 85.
    const QStringList attese{
        kIntestazione.arg(1),
        "    Nota credito da fornitore|0||del|01/02/2024|EUR  |0,00||0,00||50||",
        "       Bonifico bancario|50 ||scad. il|||-100,00   ||||0||",
        "          Pagamento a fornitore|||del|||0,00      |0,00|0,00||0||",
        "          Incasso da fornitore|||del|10/02/2024||5,00      |5,00|-5,00||0||",
        "          Pagamento a fornitore|||del|11/02/2024||-90,00      |-90,00|85,00||0||",
        "|||||| Saldo partita|85,00|85,00||0||",
    };
    confronta(righe, attese);
    EXPECT_EQ(vb::AsText(cn->Scalar("SELECT max([RagioneSociale]) FROM [Elaborazione Estratto Conto Ravo]")),
              QStringLiteral("D'Amico & C."));
    // Empty Variants for number and series find the document stored with Null in both: 0 + 5 - 90
    // = -85.
    EXPECT_EQ(servizio.GetPagatoPartita(Variant("FO"), Variant("000009"), Variant(), Variant(), Variant(D("2024-02-01"))),
              C("-85"));
    EXPECT_EQ(servizio.GetPagatoNumeroProgressivoEffetto(50), C("-85"));
    // No due date 51 exists; the result is a plain default amount, not an error.
    EXPECT_EQ(servizio.GetPagatoNumeroProgressivoEffetto(51), Currency());
}

TEST_P(EstrattoConto, PeriodoENessunDato) {
    // Documents 1 and 2 sit exactly on the first and last day of the default period, document 3
    // one day before it.
    scadenza(1, "CL", "000001", 1, "A", D("1980-01-01"), C("10"), "RD", D("1980-01-01"), C("10"));
    scadenza(2, "CL", "000001", 2, "A", D("2050-12-31"), C("20"), "RD", D("2050-12-31"), C("20"));
    scadenza(3, "CL", "000001", 3, "A", D("1979-12-31"), C("40"), "RD", D("1979-12-31"), C("40"));
    QStringList righe;
    // Bounds that are no date: 1980 to 2050, both included; a statement of another
    // workstation stays apart.
    ASSERT_TRUE(esegui("CL", "000001", righe, Variant(QStringLiteral("xx")), Variant()));
    EXPECT_EQ(righe.filter(QStringLiteral(" Partita n.")).size(), 2);
    // Written under PC2 so that the later failing run of PC1 can be shown to leave these rows
    // alone.
    ASSERT_TRUE(esegui("CL", "000001", righe, Variant(QStringLiteral("01/01/1979")), Variant(), QStringLiteral("PC2")));
    EXPECT_EQ(righe.filter(QStringLiteral(" Partita n.")).size(), 3);
    // Bounds given as dates.
    ASSERT_TRUE(esegui("CL", "000001", righe, Variant(QStringLiteral("31/12/2050")), Variant(QStringLiteral("31/12/2050"))));
    // Heading, document, due date and balance of document 2 alone: a period of a single day
    // includes that day.
    EXPECT_EQ(righe.size(), 4);

    // No document: the message, False, the rows of this workstation gone, the
    // grid emptied, the totals untouched.
    finestra.totaleFatture = finestra.saldoSelezione = QStringLiteral("prima");
    
    EXPECT_FALSE(esegui("CL", "", righe));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Nessun dato da elaborare."));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Estratto conto"));
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Elaborazione Estratto Conto Ravo] WHERE [ClientName] = 'PC1'")), 0);
    EXPECT_GT(vb::CLng(cn->Scalar("SELECT count(*) FROM [Elaborazione Estratto Conto Ravo] WHERE [ClientName] = 'PC2'")), 0);
    EXPECT_EQ(finestra.totaleFatture, QStringLiteral("prima"));
    // Three successful runs and the one without data.
    EXPECT_EQ(finestra.svuotata, 4);

    // Open only with every document settled: False, no message, totals at 0.
    pagamento(1, 1, C("10"), D("1980-01-02"), "CL");
    pagamento(2, 1, C("20"), D("2050-12-31"), "CL");
    finestra.stato = 1;
    // Document 3 is still unpaid, but its date lies outside the default period, so it does not
    // make the result True.
    EXPECT_FALSE(esegui("CL", "000001", righe));
    // Still the single message of the run before; this run added none.
    EXPECT_EQ(ui.messages.size(), 1u);
    // Here documents were found and then left out, so the totals are written, unlike in the run
    // with no document.
    EXPECT_EQ(finestra.totaleFatture, QStringLiteral("         0,00"));
    EXPECT_EQ(finestra.saldoSelezione, QStringLiteral("         0,00"));
}

// Checks the text helpers directly, without building a statement.
TEST_P(EstrattoConto, TestiEStringaDocumento) {
    // Blanks around the code are ignored; on the next line an unknown code gives empty text.
    EXPECT_EQ(clsEstrattoContoContabile::DescrizioneEffetto(QStringLiteral(" PA ")), QStringLiteral("PagoPA"));
    EXPECT_EQ(clsEstrattoContoContabile::DescrizioneEffetto(QStringLiteral("XX")), QString());
    // Zero goes with the usual direction, so for a customer it reads as a receipt.
    EXPECT_EQ(clsEstrattoContoContabile::DescrizionePagamento(QStringLiteral("CL"), C("0")), QStringLiteral("Incasso cliente"));
    EXPECT_EQ(clsEstrattoContoContabile::DescrizionePagamento(QStringLiteral("CL"), C("-1")), QStringLiteral("Pagamento a cliente"));
    EXPECT_EQ(clsEstrattoContoContabile::DescrizioneDocumento(QStringLiteral("FO"), C("-1")), QStringLiteral("Fattura di acquisto"));
    EXPECT_EQ(clsEstrattoContoContabile::DescrizioneDocumento(QStringLiteral("CL"), C("-1")), QStringLiteral("Nota di credito emessa"));
    // TestoImporto reads this global at each call, so the same function rounds to whole units here
    // and to cents after the reset.
    modFWRavo::Decimali_importi = 0;
    EXPECT_EQ(clsEstrattoContoContabile::TestoImporto(C("1234567.6")), QStringLiteral("1.234.568"));
    modFWRavo::Decimali_importi = 2;
    // A half cent rounds away from zero: 567.005 becomes 567,01, where rounding to the even digit
    // would give 567,00.
    EXPECT_EQ(clsEstrattoContoContabile::TestoImporto(C("-1234567.005")), QStringLiteral("-1.234.567,01"));

    // The sign stored with the causal decides the text: minus, even with blanks around it, gives a
    // credit note, plus an invoice.
    cn->Execute("INSERT INTO [Causali di Magazzino] ([Codice Causale], [Valore Scarichi]) VALUES ('R1', ' - '), ('V1', '+')");
    EXPECT_EQ(servizio.StringaDocumento(QStringLiteral("R1")), QStringLiteral("Nota di credito"));
    EXPECT_EQ(servizio.StringaDocumento(QStringLiteral("V1")), QStringLiteral("Fattura emessa"));
    
    // An unknown causal gives empty text and one message. The apostrophe checks that the code
    // reaches the lookup and the message unchanged.
    EXPECT_EQ(servizio.StringaDocumento(QStringLiteral("X'9")), QString());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Codice causale X'9 non in archivio."));
}

// A TEST_P suite runs only once it is instantiated; without this line none of the tests above
// would run.
RAVO_BOTH_KINDS(EstrattoConto);

} // namespace
