// The year change: balances at the closing date, the closing, transfer and opening
// registrations, their numbering and line values, and the run as one transaction.
#include "CambioEsercizioFixture.h"
#include "SecondaPostazione.h"
#include "ledger/clsSaldiContabili.h"
#include "runtime/RuntimeError.h"
#include <QMap>
#include <atomic>
#include <thread>

using namespace ravo;
using namespace ravo::test;

namespace {

// Most tests fill the books through the fixture with Riga, RigaNumero, Progressivo and CliFor,
// call Esegui(), and then read back what the run left: the journal lines, the balance rows, the
// opening date, the status texts in barra and the messages in ui. Expected lines are written as
// text, "number|line|side|account|indicator|code|amount", so the order of the Riga calls fixes the
// numbers that follow. A function set in barra.azione is called with the status texts while the
// run is still going, which is how a test looks at, or competes with, a run in the middle of its
// transaction. Tables, counters and messages are shared within a test, so a second scenario has to
// clear what the first one left.
class CambioEsercizio : public CambioEsercizioFixture {};

// A line of 1 euro in debit on conto, in a registration of its own saved on cn in
// a transaction; its number.
QString SalvaUnEuro(const db::ConnectionPtr& cn, const char* conto) {
    clsPrimaNota p;
    p.cn = cn;
    // The number is asked for inside the transaction that also saves the line. Asked for before
    // it, the number could be taken by another connection before this save, and the tests on
    // waiting and numbering would prove nothing.
    cn->BeginTrans();
    // Numbers are stored as five characters with leading zeros, 7 as "00007", which makes the text
    // order of the queries here the numeric order too.
    const QString numero =
        QStringLiteral("%1").arg(vb::CLng(p.GetNumeroNuovaRegistrazionePrimaNota()), 5, 10, QLatin1Char('0'));
    RigaPrimaNota r;
    r.NumeroRegistrazione = Variant(numero);
    r.NumRigaAVideo = Variant("001");
    r.DareAvere = Variant("D");
    r.ContoPrimaNota = Variant(conto);
    r.CodiceCausale = Variant("NO");
    r.ImportoMovimento = Variant(Euro("1"));
    // A competence date after 31/12/2024 keeps this euro out of the balances at the closing date,
    // whichever of the two saves goes first.
    r.DataCompetenza = Variant("02/01/2025");
    bool cancel = false;
    p.SalvaRecord(r, Variant("PC02"), 2, cancel, true);
    // The commit comes before the return, so a caller that has the number can also count on the
    // line being visible to other connections.
    cn->CommitTrans();
    return numero;
}

// The line on the closing summary account, from another workstation.
RAVO_SECONDA_POSTAZIONE(SalvaSulRiepilogo) { return SalvaUnEuro(cn, CambioEsercizioFixture::kChiusura); }

// One row of the table of cases. The fields are filled by position, so their order here is the
// order in each initializer below.
struct CasoCambioEsercizio {
    const char* nome;
    // Runs on emptied tables with numbering restarted, and gets the fixture as a parameter because
    // the cases are built without capturing anything.
    std::function<void(CambioEsercizioFixture&)> prepara;
    int da;                       // the first registration checked
    QStringList attese;           // its lines and those after it
    // The default is the highest number five digits can hold, so a case that leaves it out has its
    // lines checked to the very end, and an extra registration fails it.
    int fino = 99999;             // the last registration checked
};

// Reads the number in front of the first "|", so "00006|002|D|0203001|||200" counts as 6 and stays
// when fino is 6.
QStringList Fino(const QStringList& righe, int fino) {
    QStringList out;
    for (const QString& r : righe)
        if (r.section(u'|', 0, 0).toInt() <= fino) out << r;
    return out;
}

// The opening registrations repeat the balance-sheet closing ones line for line, on
// the other side and the opening summary, in a new registration each.
void VerificaSpecchio(CambioEsercizioFixture& f) {
    // The inner query picks whole registrations that touch either summary account. The closing of
    // costs and revenues and the transfer of the result touch neither, so they stay out, as they
    // have no opening to match.
    db::Recordset rs;
    rs.Open("SELECT [NumeroRegistrazione], [NumRigaAVideo], [DareAvere], [ContoPrimaNota], [IndClienteFornitore], "
            "[CodClienteFornitore], [ImportoMovimento], [CodiceCausale] FROM [Prima Nota] WHERE [NumeroRegistrazione] IN "
            "(SELECT [NumeroRegistrazione] FROM [Prima Nota] WHERE [ContoPrimaNota] IN (?, ?)) "
            "ORDER BY [NumeroRegistrazione], [NumRigaAVideo]",
            f.connessione(), db::LockType::ReadOnly,
            {Variant(CambioEsercizioFixture::kChiusura), Variant(CambioEsercizioFixture::kApertura)});
    QStringList chiusura, apertura;
    QString numeroPrec;
    QStringList* lato = nullptr;
    // Registrations counted separately for closing [0] and opening [1]. The comparison uses these
    // positions because the real numbers differ: closing 00008 and opening 00010 can both be
    // number 1 of their side.
    int registrazioni[2] = {0, 0};
    for (; !rs.Eof(); rs.MoveNext()) {
        const bool ap = vb::AsText(rs.Fields(7).Value()) == "AP";
        lato = ap ? &apertura : &chiusura;
        const QString numero = vb::AsText(rs.Fields(0).Value());
        // The rows come sorted by number, so a change of number marks a new registration. The bool
        // serves as the index, false for closing and true for opening.
        if (numero != numeroPrec) ++registrazioni[ap];
        numeroPrec = numero;
        QString dareAvere = vb::AsText(rs.Fields(2).Value()), conto = vb::AsText(rs.Fields(3).Value());
        if (ap) {
            // An opening line is turned back into the closing line it should mirror.
            // "00010|001|D|0203001" becomes "1|001|A|0203001", the same text that closing line
            // "00008|001|A|0203001" gives.
            dareAvere = dareAvere == "D" ? "A" : "D";
            if (conto == CambioEsercizioFixture::kApertura) conto = CambioEsercizioFixture::kChiusura;
        }
        *lato << QStringList{QString::number(registrazioni[ap]), vb::AsText(rs.Fields(1).Value()), dareAvere, conto,
                             T(rs.Fields(4).Value()), T(rs.Fields(5).Value()),
                             modComuniRavo::ConvertiInCurrency(rs.Fields(6).Value()).toDecimalText()}
                     .join(u'|');
    }
    // Comparing whole lists also catches a missing or extra line, a different order, and a split
    // into registrations at another point.
    EXPECT_EQ(apertura, chiusura);
}

} // namespace

TEST_P(CambioEsercizio, RegistrationsOfTheSixPassesAndTheTransfer) {
    const std::vector<CasoCambioEsercizio> casi = {
        {"three costs in debit: smallest first, one counterpart; a loss",
         [](auto& f) {
             // Four lines take 00001 to 00004, so pass 1 writes 00005. Its counterpart is 30 + 50
             // + 100 = 180, and with no revenues all of it is loss. The transfer leaves 0203001
             // with 180 in debit, which the balance-sheet passes then close and reopen.
             f.Riga("D", "0501001", "100");
             f.Riga("D", "0501002", "50");
             f.Riga("D", "0501003", "30");
             f.Riga("A", "0101001", "180");
         },
         5,
         {"00005|001|A|0501003|||30", "00005|002|A|0501002|||50", "00005|003|A|0501001|||100", "00005|004|D|0901001|||180",
          // pass 2 took 00006 and wrote nothing; the transfer of the loss
          "00007|001|A|0901001|||180", "00007|002|D|0203001|||180",
          // the result account closed with the year's result
          "00008|001|A|0203001|||180", "00008|002|D|0901002|||180", "00009|001|D|0101001|||180",
          "00009|002|A|0901002|||180", "00010|001|D|0203001|||180", "00010|002|A|0901003|||180",
          "00011|001|A|0101001|||180", "00011|002|D|0901003|||180"}},
        {"revenues 1000, costs 600: a profit of 400",
         [](auto& f) {
             // Pass 1 closes debit balances and pass 2 credit ones, so 0901001 receives 600 in
             // debit and 1000 in credit. The transfer debits the difference of 400 there and
             // credits it to 0203001, matching the 400 in debit on 0101001.
             f.Riga("A", "0601001", "1000");
             f.Riga("D", "0501001", "600");
             f.Riga("D", "0101001", "400");
         },
         4,
         {"00004|001|A|0501001|||600", "00004|002|D|0901001|||600", "00005|001|D|0601001|||1000",
          "00005|002|A|0901001|||1000", "00006|001|D|0901001|||400", "00006|002|A|0203001|||400",
          "00007|001|A|0101001|||400", "00007|002|D|0901002|||400", "00008|001|D|0203001|||400",
          "00008|002|A|0901002|||400", "00009|001|D|0101001|||400", "00009|002|A|0901003|||400",
          "00010|001|A|0203001|||400", "00010|002|D|0901003|||400"}},
        {"costs of 1200 against revenues of 1000: the transfer of a loss of 200",
         [](auto& f) {
             // 0901001 is left with 1200 - 1000 = 200 in debit, so the transfer has its sides
             // swapped compared with a profit. 00004 and 00005 hold the two closings, and only
             // 00006 is looked at.
             f.Riga("A", "0601001", "1000");
             f.Riga("D", "0501001", "1200");
             f.Riga("A", "0101001", "200");
         },
         6,
         {"00006|001|A|0901001|||200", "00006|002|D|0203001|||200"},
         6},
        {"no income-statement balance: the closing starts at the highest number + 2",
         [](auto& f) {
             // The two lines hold 00001 and 00002. Reading starts from 3, so a line written in
             // 00003 would show up and fail the case; the first closing is expected in 00004.
             f.Riga("D", "0101001", "100");
             f.Riga("A", "0202001", "100");
         },
         3,
         {"00004|001|A|0101001|||100", "00004|002|D|0901002|||100", "00005|001|D|0202001|||100",
          "00005|002|A|0901002|||100", "00006|001|D|0101001|||100", "00006|002|A|0901003|||100",
          "00007|001|A|0202001|||100", "00007|002|D|0901003|||100"}},
        {"customers in debit and in credit on one sub-account",
         [](auto& f) {
             // The side is decided for each customer and not on the sub-account's net debit of
             // 120. Customers 1 and 2 are closed in pass 3 for 150, customer 3 in pass 4 for 30.
             // The credit pass uses separate registrations for 0101001 and 0102001, while the
             // three costs under 0501 in the first case share one.
             f.Riga("D", "0102001", "100", "C", "000001");
             f.Riga("D", "0102001", "50", "C", "000002");
             f.Riga("A", "0102001", "30", "C", "000003");
             f.Riga("A", "0101001", "120");
         },
         6,
         {"00006|001|A|0102001|C|000002|50", "00006|002|A|0102001|C|000001|100", "00006|003|D|0901002|||150",
          "00007|001|D|0101001|||120", "00007|002|A|0901002|||120", "00008|001|D|0102001|C|000003|30",
          "00008|002|A|0901002|||30"},
         8},
        {"one balance whatever the indicator's case, and a Null key is an empty one",
         [](auto& f) {
             // Differing only in the indicator's case, the two lines must end up as one balance of
             // 100 + 50 = 150 and not as two closing lines.
             f.Riga("D", "0102001", "100", "C", "000001");
             f.Riga("D", "0102001", "50", "c", "000001");
             f.Riga("D", "0101001", "30");
             f.Riga("D", "0101001", "20");
             f.Riga("A", "0202001", "200");
             // The amount 20 singles out one of the two lines on 0101001. That one now has Null
             // keys and the other keeps its empty ones, and both must add up to the single line of
             // 50.
             f.connessione()->Execute("UPDATE [Prima Nota] SET [IndClienteFornitore] = NULL, [CodClienteFornitore] = NULL "
                                      "WHERE [ImportoMovimento] = 20");
         },
         7,
         {"00007|001|A|0101001|||50", "00007|002|D|0901002|||50", "00008|001|A|0102001|C|000001|150",
          "00008|002|D|0901002|||150", "00009|001|D|0202001|||200", "00009|002|A|0901002|||200"},
         9},
        {"an indicator typed in lower case only is written as the customers' own, in upper case",
         [](auto& f) {
             // No line here has an upper-case indicator that could lend its spelling, so the "C"
             // in the closing and opening lines has to come from the run itself.
             f.Riga("D", "0102001", "100", "c", "000001");
             f.Riga("D", "0102001", "50", "c", "000001");
             f.Riga("A", "0202001", "150");
         },
         5,
         {"00005|001|A|0102001|C|000001|150", "00005|002|D|0901002|||150", "00006|001|D|0202001|||150",
          "00006|002|A|0901002|||150", "00007|001|D|0102001|C|000001|150", "00007|002|A|0901003|||150",
          "00008|001|A|0202001|||150", "00008|002|D|0901003|||150"}},
        {"a key's trailing blanks are not part of it: \"C \" and \"C\" make one balance",
         [](auto& f) {
             // The codes "C" and "C " must group into 150 and be written without the blank, in the
             // closing lines as well as in the opening ones.
             f.Riga("D", "0102001", "100", "C", "C");
             f.Riga("D", "0102001", "50", "C", "C ");
             f.Riga("A", "0202001", "150");
         },
         5,
         {"00005|001|A|0102001|C|C|150", "00005|002|D|0901002|||150", "00006|001|D|0202001|||150",
          "00006|002|A|0901002|||150", "00007|001|D|0102001|C|C|150", "00007|002|A|0901003|||150",
          "00008|001|A|0202001|||150", "00008|002|D|0901003|||150"}},
        {"memo accounts, groups without section and zero balances get no line",
         [](auto& f) {
             // The 70 and the 90 are left out and 25 - 25 is zero, so only the 160 in credit on
             // 0101001 remains. The balance sheet does not add up, yet each registration does,
             // since it carries its own counterpart. The passes for debit balances write nothing,
             // which leaves 00007 and 00009 without lines.
             f.Riga("D", "0801001", "70");
             f.Riga("D", "0701001", "90");
             f.Riga("D", "0201001", "25");
             f.Riga("A", "0201001", "25");
             f.Riga("A", "0101001", "160");
         },
         6,
         {"00008|001|D|0101001|||160", "00008|002|A|0901002|||160", "00010|001|A|0101001|||160",
          "00010|002|D|0901003|||160"}},
        {"competence dates: the closing date counts, the next day and no date do not",
         [](auto& f) {
             // Of 10, 20 and 40 only the first counts, so 0101001 closes at 10. The lines left out
             // still hold their numbers: the highest is 4 and the closing starts at 00006.
             f.Riga("D", "0101001", "10", "", "", "31/12/2024");
             f.Riga("D", "0101001", "20", "", "", "01/01/2025");
             f.Riga("D", "0101001", "40", "", "", "");
             // A date years before the closing still counts: the balance has an upper limit in
             // time but no lower one.
             f.Riga("A", "0202001", "10", "", "", "15/03/2020");
         },
         6,
         {"00006|001|A|0101001|||10", "00006|002|D|0901002|||10", "00007|001|D|0202001|||10",
          "00007|002|A|0901002|||10"},
         7},
        {"compacted balances: a customer sub-account keeps what its customers do not carry",
         [](auto& f) {
             // Progressivo takes the opening balance, the debit total and the credit total, in
             // that order. These rows stand for movements no longer in the journal, and the run
             // has to add them to the lines that are.
             f.Progressivo("0101001", "500", "0", "0");
             f.Progressivo("0102001", "0", "300", "0");
             f.Progressivo("0202001", "0", "0", "800");
             // 0102001 has 300 compacted plus a line of 50, 350 in all. Customer 000001 has 200 +
             // 50 = 250, so 350 - 250 = 100 is left to the sub-account itself and is closed on a
             // line without a customer.
             f.CliFor("C", "000001", "0102001", "0", "200", "0");
             f.CliFor("C", "000002", "0102001");   // no balance at all
             f.Riga("D", "0102001", "50", "C", "000001");
             f.Riga("A", "0202001", "50");
         },
         4,
         {"00004|001|A|0101001|||500", "00004|002|D|0901002|||500", "00005|001|A|0102001|||100",
          "00005|002|A|0102001|C|000001|250", "00005|003|D|0901002|||350", "00006|001|D|0202001|||850",
          "00006|002|A|0901002|||850"},
         6},
        {"amounts keep four decimals; balances of one account by amount, credits largest first",
         [](auto& f) {
             // Both sides come to 700.7468, 0.0001 + 700.7467 against 500.5 + 2 x 100.1234, so a
             // rounding to two decimals anywhere would show. The order agrees with an ascending
             // signed balance: -500.5 comes before -100.1234, and the two equal amounts go by
             // code.
             f.Riga("D", "0101001", "0.0001");
             f.Riga("A", "0201001", "100.1234", "F", "000007");
             f.Riga("A", "0201001", "500.5", "F", "000003");
             f.Riga("A", "0201001", "100.1234", "F", "000001");
             f.Riga("D", "0202001", "700.7467");
         },
         7,
         {"00007|001|A|0101001|||0.0001", "00007|002|D|0901002|||0.0001", "00008|001|A|0202001|||700.7467",
          "00008|002|D|0901002|||700.7467", "00009|001|D|0201001|F|000003|500.5",
          "00009|002|D|0201001|F|000001|100.1234", "00009|003|D|0201001|F|000007|100.1234",
          "00009|004|A|0901002|||700.7468"},
         9},
    };
    // The cases share one database, so each starts by emptying what the run before it left.
    // SCOPED_TRACE puts the case's name on any failure, including those reported from
    // VerificaSpecchio.
    for (const CasoCambioEsercizio& c : casi) {
        SCOPED_TRACE(c.nome);
        cn->Execute("DELETE FROM [Prima Nota]");
        // The run also moves the compacted balances, as the opening does with
        // SaldoInizialePeriodo, so clearing the journal alone would carry one case's figures into
        // the next.
        cn->Execute("DELETE FROM [Saldi Piano Dei Conti]");
        cn->Execute("DELETE FROM [Anagrafica Clienti]");
        cn->Execute("DELETE FROM [Anagrafica Fornitori]");
        // Restarts the fixture's own numbering so that the first Riga of each case is 00001, which
        // the numbers written in the expected lines depend on.
        numero = 0;
        c.prepara(*this);
        // An ASSERT and not an EXPECT: if the run was refused there are no lines to compare, and
        // the checks after it would only add noise.
        ASSERT_TRUE(Esegui());
        EXPECT_EQ(Fino(Righe(c.da), c.fino), c.attese);
        VerificaSpecchio(*this);
        // Every registration balances.
        EXPECT_EQ(Conta("SELECT count(*) FROM (SELECT [NumeroRegistrazione] FROM [Prima Nota] WHERE [CodiceCausale] <> 'NO' "
                        "GROUP BY [NumeroRegistrazione] HAVING sum(CASE WHEN [DareAvere] = 'D' THEN [ImportoMovimento] "
                        "ELSE -[ImportoMovimento] END) <> 0) X"),
                  0);
    }
}

// One revenue and one asset of the same amount are enough to make the run write a closing, a
// transfer and an opening, so every kind of line it makes passes through the loop below.
TEST_P(CambioEsercizio, LineValuesCountersAndStatusTexts) {
    Riga("A", "0601001", "1000");
    Riga("D", "0101001", "1000");
    ASSERT_TRUE(Esegui("31/12/2024", Variant("CHIUSURA DEI CONTI 2024 X")));   // 25 characters
    // The list also fixes the order of the steps, and the empty text at the end clears the status
    // bar. The blanks in front of some texts matter: the tests that act during the run look for "
    // Giroconto" and " Apertura".
    EXPECT_EQ(barra.testi,
              (QStringList{"Generazione tabella 'Tmp tabella movimenti prima nota' per calcolo saldi alla data di cambio esercizio",
                           "Chiusura s/conti 'Conto Economico' girandoli a 'Profitti e Perdite' (Conto di Riepilogo)",
                           " Giroconto 'Profitti e Perdite' a 'Risultato di esercizio' (Stato Patrimoniale)",
                           " Chiusura s/conti Patrimoniali girandoli a 'Bilancio Chiusura' (Conto di Riepilogo)",
                           " Apertura saldi dei s/conti Patrimoniali nel nuovo esercizio",
                           "Aggiornata la data di apertura di bilancio", ""}));

    db::Recordset rs;
    // The two lines entered above hold 00001 and 00002, so everything from '00003' on was written
    // by the run.
    rs.Open("SELECT * FROM [Prima Nota] WHERE [NumeroRegistrazione] >= '00003' ORDER BY [NumeroRegistrazione], [NumRigaAVideo]",
            cn, db::LockType::ReadOnly);
    int righe = 0;
    for (; !rs.Eof(); rs.MoveNext(), ++righe) {
        const bool apertura = T(rs["CodiceCausale"]) == "AP";
        SCOPED_TRACE((T(rs["NumeroRegistrazione"]) + "/" + T(rs["NumRigaAVideo"])).toStdString());
        // With apertura taken from this same field, the check can only fail on a causal that is
        // neither "AP" nor "CH".
        EXPECT_EQ(T(rs["CodiceCausale"]), apertura ? "AP" : "CH");
        // Ten characters, blank except for the third, which is "1" on opening lines and "2" on
        // closing ones. With an unknown causal it becomes "0", as BadInput checks.
        EXPECT_EQ(T(rs["Stringa10indicatori"]), apertura ? "  1       " : "  2       ");
        // The description is cut to 20 characters: "CHIUSURA DEI CONTI 2024 X" keeps "CHIUSURA DEI
        // CONTI 2".
        EXPECT_EQ(T(rs["DescrizioneSupplem"]), apertura ? "BILANCIO APERTURA" : "CHIUSURA DEI CONTI 2");
        EXPECT_EQ(rs["DataRegistrazione"].toDate().date(), QDate(2025, 1, 1));
        // Closing and opening are registered on the same day, and only the competence date sets
        // them apart. It must be the closing date on "CH" lines, otherwise they would not bring
        // the old year's balances to zero.
        EXPECT_EQ(rs["DataCompetenza"].toDate().date(), apertura ? QDate(2025, 1, 1) : QDate(2024, 12, 31));
        EXPECT_EQ(rs["DataCompetenzaIVA"].toDate().date(), rs["DataCompetenza"].toDate().date());
        EXPECT_TRUE(rs["DataDocumento"].isNull());
        EXPECT_EQ(T(rs["TipoRegistroIva"]), "0");
        EXPECT_EQ(T(rs["NumRegistroIva"]), "00");
        EXPECT_EQ(T(rs["TipoRigaIvaNormale"]), "");
        EXPECT_EQ(modComuniRavo::ConvertiInCurrency(rs["ImportoInValuta"]), modComuniRavo::ConvertiInCurrency(rs["ImportoMovimento"]));
        EXPECT_EQ(T(rs["clientName"]), "PC01");
        EXPECT_EQ(T(rs["TrasfRavo"]), "0");
    }
    // Pass 2, the transfer, passes 3 and 4, passes 5 and 6: two lines each.
    EXPECT_EQ(righe, 12);
    // Last registration of the last pass that wrote, and the new opening date.
    EXPECT_EQ(Conta("SELECT [UltimaRegistrazionePN] FROM [Progressivi Azienda Ravo]"),
              Conta("SELECT max(CAST([NumeroRegistrazione] AS INTEGER)) FROM [Prima Nota]"));
    EXPECT_EQ(vb::DateValue(progressivi.GetDataAperturaBilancio()).date(), QDate(2025, 1, 1));
    // The balances moved as their causals say: the opening into the opening balance.
    EXPECT_EQ(modComuniRavo::ConvertiInCurrency(cn->Scalar(
                  "SELECT [SaldoInizialePeriodo] FROM [Saldi Piano Dei Conti] WHERE [CodiceGruppo] = '01' AND "
                  "[CodiceConto] = '01' AND [CodiceSottoconto] = '001'")),
              Euro("1000"));
    EXPECT_TRUE(ui.messages.empty());
}

// Three scenarios run on one database: an unreadable opening date, missing master data, and a
// journal already compacted beyond the closing date. The first two must still complete, the third
// must be refused.
TEST_P(CambioEsercizio, BadInput) {
    // Dates that are no dates: lines without dates, the opening date left as it was.
    Riga("D", "0101001", "10");
    Riga("A", "0202001", "10");
    // A known opening date is set first, so that the check after the run can tell "left alone"
    // from "overwritten".
    progressivi.AggiornaDataAperturaBilancio(QDateTime(QDate(2024, 1, 1), QTime()), Variant("X"), 1);
    ASSERT_TRUE(Esegui("31/12/2024", Variant("BILANCIO CHIUSURA"), "xx/yy"));
    EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota] WHERE [CodiceCausale] = 'AP' AND [DataRegistrazione] IS NULL AND "
                    "[DataCompetenza] IS NULL"),
              4);
    EXPECT_EQ(vb::DateValue(progressivi.GetDataAperturaBilancio()).date(), QDate(2024, 1, 1));
    EXPECT_FALSE(barra.testi.contains("Aggiornata la data di apertura di bilancio"));

    // A causal that does not exist and a summary missing from the chart: written, the
    // flags take "0", each warning shown once after the commit.
    cn->Execute("DELETE FROM [Prima Nota]");
    // This removes 0901002, the closing summary, from the chart, while the account itself is still
    // used by every balance-sheet closing.
    cn->Execute("DELETE FROM [Piano Dei Conti] WHERE [Gruppo] = '09' AND [Sottoconto] = '002'");
    Riga("D", "0101001", "10");
    Riga("D", "0102001", "5");
    Riga("A", "0202001", "15");
    ui.messages.clear();
    ASSERT_TRUE(Esegui("31/12/2024", Variant("BILANCIO CHIUSURA"), "01/01/2025", "ZZ"));
    // Three balances, each in a registration of two lines, make six closing lines with the causal
    // 'ZZ'.
    EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota] WHERE [CodiceCausale] = 'ZZ' AND [Stringa10indicatori] = '  0       '"), 6);
    QStringList avvisi;
    for (const auto& m : ui.messages) avvisi << m.prompt;
    // Six lines carry the unknown causal and three use the missing sub-account, but each message
    // may appear only once.
    EXPECT_EQ(avvisi, (QStringList{"Causale contabile 'ZZ' inesistente. Possibile disallinamento dei saldi contabili.",
                                   "Sottoconto 0901002 inesistente."}));

    // Compacted past the closing date: refused before anything is written.
    const long prima = Conta("SELECT count(*) FROM [Prima Nota]");
    progressivi.AggiornaDataUltimoScarico(QDateTime(QDate(2025, 3, 31), QTime()), Variant("X"), 1);
    ui.messages.clear();
    // Emptied so that the last check speaks of this call alone: the refusal has to come before the
    // first status text.
    barra.testi.clear();
    EXPECT_FALSE(Esegui());
    // Must stop the test on failure, because the next check reads messages[0].
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt,
              "La data di ultimo scarico della prima nota è successiva alla data di chiusura, impossibile proseguire.");
    EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota]"), prima);
    EXPECT_TRUE(barra.testi.isEmpty());
}

// The closing lines carry the closing date and so bring the balances at that date to zero. The
// opening lines are dated the day after and do not count, which leaves a second run with nothing
// to write.
TEST_P(CambioEsercizio, SecondRunWritesNothing) {
    Riga("A", "0601001", "1000");
    Riga("D", "0501001", "300");
    Riga("D", "0102001", "700", "C", "000001");
    ASSERT_TRUE(Esegui());
    const QStringList dopoPrima = Righe();
    // Set back on purpose: the second run writes no lines but must still bring the opening date to
    // 01/01/2025.
    progressivi.AggiornaDataAperturaBilancio(QDateTime(QDate(2020, 1, 1), QTime()), Variant("X"), 1);
    ASSERT_TRUE(Esegui());
    EXPECT_EQ(Righe(), dopoPrima);
    EXPECT_EQ(vb::DateValue(progressivi.GetDataAperturaBilancio()).date(), QDate(2025, 1, 1));
    // The work tables of the last build: the income statement and the balance sheet at zero.
    EXPECT_EQ(modComuniRavo::ConvertiInCurrency(cambio.GetSaldoContoEconomico(cn)), Currency());
    EXPECT_EQ(modComuniRavo::ConvertiInCurrency(cambio.GetSaldoSituazionePatrimoniale(cn)), Currency());
}

// Covers what the two result queries return after a run in which the income statement had no
// movements and the balance sheet did not add up.
TEST_P(CambioEsercizio, ResultQueriesWithoutIncomeStatement) {
    // Memo lines leave the balance sheet unbalanced; no income-statement movement at all.
    Riga("D", "0101001", "100");
    Riga("A", "0801001", "100");
    ASSERT_TRUE(Esegui());
    const Variant economico = cambio.GetSaldoContoEconomico(cn);
    // With no movements the answer is a numeric zero that is not held as Currency, so a caller
    // that relies on the type would notice the difference.
    EXPECT_TRUE(economico.isNumber() && economico.type() != Variant(Currency()).type());
    EXPECT_EQ(vb::CLng(economico), 0);
    // The 100 on 0801001 is left out, so 0101001 stands alone. The figure is the one from before
    // the closing: the run's own lines have since taken 0101001 to zero at that date.
    EXPECT_EQ(modComuniRavo::ConvertiInCurrency(cambio.GetSaldoSituazionePatrimoniale(cn)), Euro("100"));
}

// The line number has three digits, so a registration ends at 999 and the pass goes on in a new
// one.
TEST_P(CambioEsercizio, RegistrationsStopAt999Lines) {
    cn->BeginTrans();
    for (int i = 1; i <= 1200; ++i) {
        // The amounts run from 1 to 1200, equal to the customer's number, so the order by amount
        // is also the order by code. Their sum, 1200 x 1201 / 2 = 720600, is what the single
        // credit line below balances.
        const QByteArray cod = QByteArray::number(i).rightJustified(6, '0');
        Riga("D", "0102001", QByteArray::number(i).constData(), "C", cod.constData());
    }
    Riga("A", "0202001", "720600");
    cn->CommitTrans();
    ASSERT_TRUE(Esegui());
    // Pass 3: the 1,200 customers in two registrations, 998 lines and 202, each with
    // its own counterpart.
    db::Recordset rs;
    rs.Open("SELECT [NumeroRegistrazione], count(*), max([NumRigaAVideo]), sum(CASE WHEN [DareAvere] = 'D' THEN "
            "[ImportoMovimento] ELSE -[ImportoMovimento] END), sum(CASE WHEN [ContoPrimaNota] = '0901002' THEN 1 ELSE 0 END) "
            "FROM [Prima Nota] WHERE [CodiceCausale] = 'CH' AND [NumeroRegistrazione] IN (SELECT [NumeroRegistrazione] FROM "
            "[Prima Nota] WHERE [ContoPrimaNota] = '0102001' AND [CodiceCausale] = 'CH') GROUP BY [NumeroRegistrazione] "
            "ORDER BY [NumeroRegistrazione]",
            cn, db::LockType::ReadOnly);
    std::vector<std::pair<long, QString>> registrazioni;
    for (; !rs.Eof(); rs.MoveNext()) {
        registrazioni.emplace_back(vb::CLng(rs.Fields(1).Value()), T(rs.Fields(2).Value()));
        // Each part has to balance by itself, with one counterpart line for just its own
        // customers, and not only the two parts together.
        EXPECT_TRUE(modComuniRavo::ConvertiInCurrency(rs.Fields(3).Value()).isZero());
        EXPECT_EQ(vb::CLng(rs.Fields(4).Value()), 1);
    }
    // 998 customers and the counterpart make 999 lines; the remaining 202 and theirs make 203. The
    // highest line number equals the count, so the numbering has no gaps and starts again in the
    // second part.
    EXPECT_EQ(registrazioni, (std::vector<std::pair<long, QString>>{{999, "999"}, {203, "203"}}));
    // The smallest balances first: customer 1 on the first line, 999 opens the second.
    EXPECT_EQ(T(cn->Scalar("SELECT [CodClienteFornitore] FROM [Prima Nota] WHERE [CodiceCausale] = 'CH' AND "
                           "[ContoPrimaNota] = '0102001' AND [NumRigaAVideo] = '001' ORDER BY [NumeroRegistrazione]")),
              "000001");
    EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota] WHERE [CodiceCausale] = 'AP' AND [ContoPrimaNota] = '0102001'"), 1200);
    // The opening must split at the same customer as the closing, which the comparison by
    // registration and line would reveal.
    VerificaSpecchio(*this);
}

TEST_P(CambioEsercizio, FailureLeavesNothing) {
    // Registrations up to 99994: pass 5's second registration would be 100000.
    RigaNumero(99994, "D", "0101001", "10");
    RigaNumero(99994, "D", "0102001", "20");
    RigaNumero(99994, "A", "0202001", "30");
    progressivi.AggiornaDataAperturaBilancio(QDateTime(QDate(2024, 1, 1), QTime()), Variant("X"), 1);
    // Turns the journal, the compacted balances and the company counters into text. coalesce is
    // needed because || with a Null gives Null, which would hide the rest of the row, and the
    // sorting keeps the physical order of rows out of the comparison.
    auto fotografia = [&] {
        QStringList t;
        for (const char* sql : {"SELECT [NumeroRegistrazione] || [NumRigaAVideo] || [DareAvere] || [ContoPrimaNota] FROM "
                                "[Prima Nota] ORDER BY 1",
                                "SELECT [CodiceGruppo] || [CodiceConto] || [CodiceSottoconto] || ':' || "
                                "coalesce(CAST([SaldoInizialePeriodo] AS TEXT), '') || '/' || "
                                "coalesce(CAST([SaldoDarePeriodo] AS TEXT), '') || '/' || "
                                "coalesce(CAST([SaldoAverePeriodo] AS TEXT), '') FROM [Saldi Piano Dei Conti] ORDER BY 1",
                                "SELECT coalesce(CAST([UltimaRegistrazionePN] AS TEXT), '') || '/' || "
                                "coalesce(CAST([DataAperturaBilancio] AS TEXT), '') FROM [Progressivi Azienda Ravo]"}) {
            db::Recordset rs;
            rs.Open(sql, cn, db::LockType::ReadOnly);
            for (; !rs.Eof(); rs.MoveNext()) t << T(rs.Fields(0).Value());
        }
        return t;
    };
    const QStringList prima = fotografia();
    // Proves that there was something to undo: without closing lines already written, an unchanged
    // snapshot would say nothing about the rollback.
    barra.azione = [&](const QString& testo) {
        // Pass 5 is where it fails: the closing was written by then.
        if (testo.startsWith(" Apertura")) {
            EXPECT_GT(Conta("SELECT count(*) FROM [Prima Nota] WHERE [CodiceCausale] = 'CH'"), 0);
        }
    };
    EXPECT_THROW(Esegui(), RuntimeError);
    // No later text followed, not even the empty one that ends a completed run, so the failure
    // falls in the opening step.
    EXPECT_EQ(barra.testi.last(), " Apertura saldi dei s/conti Patrimoniali nel nuovo esercizio");
    // The run must close its transaction on the way out of the exception, or later work on this
    // connection would land inside it.
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(fotografia(), prima);
}

// The closing lines of every sub-account and customer equal its balance at the
// closing date as the ledgers compute it, and nothing remains open after it.
TEST_P(CambioEsercizio, ClosingEqualsTheLedgerBalances) {
    // The compacted rows reach up to this date and the lines below are from May 2024, so nothing
    // is counted twice. It also comes before the closing date; a later one would make the run
    // refuse.
    progressivi.AggiornaDataUltimoScarico(QDateTime(QDate(2023, 12, 31), QTime()), Variant("X"), 1);
    Progressivo("0101001", "1500.25", "300", "100");
    Progressivo("0102001", "0", "900", "100");
    Progressivo("0201001", "0", "0", "400");
    Progressivo("0202001", "-2000", "0", "0");
    CliFor("C", "000001", "0102001", "0", "500", "0");
    CliFor("C", "000002", "0102001", "0", "100", "100");
    CliFor("F", "000001", "0201001", "0", "0", "250");
    const char* conti[] = {"0101001", "0102001", "0201001", "0202001", "0501001", "0501002", "0601001", "0203001"};
    for (int i = 0; i < 60; ++i) {
        // 7 and 8 have no common factor, so any eight consecutive values of i touch each account
        // once: 0, 7, 6, 5, 4, 3, 2, 1.
        const char* conto = conti[(i * 7) % 8];
        // Gives varied amounts with cents that are the same on each run: for i = 1, 10 + 37 = 47
        // and the decimals "15" make 47.15.
        QByteArray importo = QByteArray::number(10 + (i * 37) % 500) + "." + QByteArray::number(i % 10) + "5";
        const char* lato = i % 3 == 0 ? "A" : "D";
        if (QByteArray(conto) == "0102001")
            Riga(lato, conto, importo.constData(), "C", i % 2 ? "000001" : "000002", "15/05/2024");
        else if (QByteArray(conto) == "0201001" && i % 2)
            Riga(lato, conto, importo.constData(), "F", "000001", "15/05/2024");
        else
            Riga(lato, conto, importo.constData(), "", "", "15/05/2024");
    }
    clsSaldiContabili saldi;
    saldi.cn = cn;
    // Asks the ledgers for a balance up to the closing date, for the sub-account when ind is empty
    // and for the one customer or supplier otherwise. It serves before the run for the expected
    // values and after it to check that nothing is left.
    auto saldo = [&](const QString& conto, const QString& ind, const QString& cod) {
        Variant da;
        Currency a1, a2, a3, a4, a5, a6;
        const Variant alla("31/12/2024");
        if (ind.isEmpty())
            return modComuniRavo::ConvertiInCurrency(
                saldi.GetSaldiADataSottoconto(progressivi, da, alla, Variant(conto), a1, a2, a3, a4, a5, a6));
        return modComuniRavo::ConvertiInCurrency(saldi.GetSaldiADataCliFor(progressivi, da, alla, Variant(conto), Variant(ind),
                                                                           Variant(cod), a1, a2, a3, a4, a5, a6));
    };
    QMap<QString, Currency> attesi;   // "sub-account|ind|code" -> balance
    for (const char* c : conti) attesi[QString::fromLatin1(c) + "||"] = saldo(c, "", "");
    for (const auto& [ind, cod, conto] : {std::tuple{"C", "000001", "0102001"}, std::tuple{"C", "000002", "0102001"},
                                          std::tuple{"F", "000001", "0201001"}}) {
        const QString k = QStringLiteral("%1|%2|%3").arg(QLatin1String(conto), QLatin1String(ind), QLatin1String(cod));
        attesi[k] = saldo(conto, ind, cod);
        // The sub-account's balance includes its customers, but the run closes those on their own
        // lines, so they are taken off here. On the compacted figures 0102001 has 900 - 100 = 800,
        // customer 000001 has 500 and 000002 has 0, which leaves 300.
        attesi[QString::fromLatin1(conto) + "||"] = attesi[QString::fromLatin1(conto) + "||"] - attesi[k];
    }
    // The expected balances have to be read before this call, since the closing lines bring them
    // all to zero.
    ASSERT_TRUE(Esegui());

    // Signed closing lines (an "A" line closes a debit balance) per sub-account and customer.
    EXPECT_GT(Conta("SELECT count(*) FROM [Prima Nota] WHERE [CodiceCausale] = 'CH' AND [ContoPrimaNota] = '0203001'"), 1);
    QMap<QString, Currency> chiusi;
    db::Recordset rs;
    rs.Open("SELECT [ContoPrimaNota], [IndClienteFornitore], [CodClienteFornitore], [DareAvere], [ImportoMovimento] "
            "FROM [Prima Nota] WHERE [CodiceCausale] = 'CH' AND [ContoPrimaNota] NOT LIKE '09%'",
            cn, db::LockType::ReadOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString k = T(rs.Fields(0).Value()) + "|" + T(rs.Fields(1).Value()) + "|" + T(rs.Fields(2).Value());
        const Currency v = modComuniRavo::ConvertiInCurrency(rs.Fields(4).Value());
        // A line in "A" counts as positive because it closes a debit balance. On the result
        // account, with 100 in debit of its own and a profit of 400, the transfer adds 400 and the
        // closing of the remaining 300 in credit takes off 300, which gives back 100.
        chiusi[k] = chiusi[k] + (T(rs.Fields(3).Value()) == "A" ? v : -v);
    }
    // (On the result account the transfer and its closing together.)
    for (auto it = attesi.begin(); it != attesi.end(); ++it) {
        // A zero balance gets no closing line, so there is no key to look for.
        if (!it.value().isZero()) {
            // value() returns a zero Currency for a key that is not there, so a balance the run
            // forgot to close fails here.
            EXPECT_EQ(chiusi.value(it.key()), it.value()) << it.key().toStdString();
        }
    }
    // The opposite direction: a closing line for an account, customer or supplier that was not
    // expected at all.
    for (auto it = chiusi.begin(); it != chiusi.end(); ++it)
        EXPECT_TRUE(attesi.contains(it.key())) << it.key().toStdString();

    // The closing lines fall on the closing date and are counted, while the opening lines of the
    // next day are not, so each ledger balance must now be zero.
    for (const char* c : conti) {
        EXPECT_TRUE(saldo(c, "", "").isZero()) << c;
    }
    for (const auto& [ind, cod, conto] : {std::tuple{"C", "000001", "0102001"}, std::tuple{"C", "000002", "0102001"},
                                          std::tuple{"F", "000001", "0201001"}})
        EXPECT_TRUE(saldo(conto, ind, cod).isZero()) << cod;
}

// Another workstation posts to the closing summary account while the run writes it:
// its save waits for the run, numbers after it and adds to the one balance row the
// run made for the account.
TEST_P(CambioEsercizio, AnotherWorkstationOnTheSummaryAccountWaitsAndAddsToItsRow) {
    Riga("A", "0601001", "1000");
    Riga("D", "0101001", "1000");
    // Declared outside the function so that the other workstation is still there after the run,
    // when its result is collected.
    std::unique_ptr<SecondaPostazione> altra;
    barra.azione = [&](const QString& testo) {
        // Acts only on the transfer's text, when the run has already written lines and not yet
        // committed, and only once.
        if (altra || !testo.startsWith(" Giroconto")) return;
        altra = std::make_unique<SecondaPostazione>(*this, "SalvaSulRiepilogo", QStringList{}, &ui);
        EXPECT_FALSE(altra->Finita(300)) << "the other save did not wait";
    };
    ASSERT_TRUE(Esegui());
    ASSERT_TRUE(altra);
    // The result is taken before the queries, because the sums below need the other save's euro to
    // be in the tables.
    const QString numeroAltra = altra->Esito();
    const long ultimaDellaCorsa = Conta("SELECT max(CAST([NumeroRegistrazione] AS INTEGER)) FROM [Prima Nota] WHERE "
                                       "[CodiceCausale] IN ('CH', 'AP')");
    EXPECT_EQ(numeroAltra.toLong(), ultimaDellaCorsa + 1) << numeroAltra.toStdString();
    const QString riga = QStringLiteral(" FROM [Saldi Piano Dei Conti] WHERE [CodiceGruppo] = '09' AND [CodiceConto] = '01' "
                                        "AND [CodiceSottoconto] = '002'");
    // Both saves use a sub-account that may have no balance row yet. A second row here would split
    // its balance in two.
    EXPECT_EQ(Conta(QStringLiteral("SELECT count(*)") + riga), 1);
    const auto somma = [&](const QString& sql, const std::vector<Variant>& v = {}) {
        return modComuniRavo::ConvertiInCurrency(cn->Scalar(sql, v));
    };
    const QString lato = QStringLiteral("SELECT sum([ImportoMovimento]) FROM [Prima Nota] WHERE [ContoPrimaNota] = ? AND [DareAvere] = ?");
    const Currency dare = somma(lato, {Variant(kChiusura), Variant("D")}), avere = somma(lato, {Variant(kChiusura), Variant("A")});
    EXPECT_EQ(somma(QStringLiteral("SELECT [SaldoDarePeriodo]") + riga), dare);
    EXPECT_EQ(somma(QStringLiteral("SELECT [SaldoAverePeriodo]") + riga), avere);
    // The run puts 1000 on each side of 0901002, one for 0101001 and one for 0203001, and the
    // other save adds 1 in debit: 1001 against 1000. A row overwritten by either of them would not
    // match the sums of the lines.
    EXPECT_EQ(dare, avere + Euro("1"));
}

// The server kind: another workstation's save waits for the run and numbers after
// it (the file kind lets one writer in at a time by its own lock).
class CambioEsercizioServer : public CambioEsercizioFixture {};

// The competing save goes to an ordinary account from a thread with its own connection, so what
// makes it wait is the run as a whole and not a shared balance row.
TEST_P(CambioEsercizioServer, ASaveOnAnotherConnectionWaitsForTheRun) {
    Riga("A", "0601001", "1000");
    Riga("D", "0101001", "1000");
    progressivi.AggiornaDataAperturaBilancio(QDateTime(QDate(2024, 1, 1), QTime()), Variant("X"), 1);
    db::ConnectionPtr altra = openAgain();
    // The limit has to outlast the rest of the run. If it expired first, the save would fail
    // instead of waiting, and its message would end up in errore.
    altra->SetBusyTimeout(60000);
    // Atomic because it is read while the thread may be writing it. numeroAltra and errore are
    // plain strings and may be read only after the join.
    std::atomic<bool> salvata{false};
    QString numeroAltra, errore;
    std::thread t;
    barra.azione = [&](const QString& testo) {
        if (!testo.startsWith(" Giroconto")) return;
        t = std::thread([&] {
            // An exception that leaves a thread's function ends the whole program, so the error is
            // kept as text and checked on the main thread.
            try {
                numeroAltra = SalvaUnEuro(altra, "0101001");
                salvata = true;
            } catch (const RuntimeError& e) {
                errore = e.Description();
            }
        });
        // Gives the save time to finish if nothing held it back. The wait has to be a limited one:
        // the save needs the run to commit, so waiting here for its end would block both for good.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_FALSE(salvata.load()) << "the other save did not wait";
    };
    ASSERT_TRUE(Esegui());
    // The run has committed by now, so the save can go on and end. The join also makes the strings
    // written by the thread readable here.
    t.join();
    EXPECT_TRUE(errore.isEmpty()) << errore.toStdString();
    EXPECT_TRUE(salvata.load());
    const long ultimaDellaCorsa = Conta("SELECT max(CAST([NumeroRegistrazione] AS INTEGER)) FROM [Prima Nota] WHERE "
                                       "[CodiceCausale] IN ('CH', 'AP')");
    EXPECT_EQ(numeroAltra.toLong(), ultimaDellaCorsa + 1);
}

RAVO_BOTH_KINDS(CambioEsercizio);
// PostgreSQL only, since the test needs a server that lets two connections write at the same time.
// GoogleTest runs a TEST_P suite only through an instantiation like this one.
INSTANTIATE_TEST_SUITE_P(ServerKind, CambioEsercizioServer, ::testing::Values(db::Kind::PostgreSQL), kindName);
