// The VAT register work tables on both kinds: signs and letters per causal type,
// register against settlement mode, the non-deductible shares and their twin
// codes, the simplified regime's marker rows, and two connections at once.
#include "DbTest.h"
#include "RegistriStampaTest.h"
#include "core/modFWRavo.h"
#include "core/modRavoServer.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include "vat/clsProgressiviIva.h"
#include "vat/clsRegistriIva.h"
#include <gtest/gtest.h>
#include <map>

using namespace ravo;

namespace {

// The period that nearly every build below is given. Test lines dated 28 April, 1 June or 2 June
// fall outside it, so a line's place in or out of a table shows which of its dates was used for
// the selection.
const QDate kDa(2024, 5, 1), kA(2024, 5, 31);
// Work table names are this prefix followed by the table constant of clsRegistriIva. The build,
// the queries and the drop must all use the same prefix, or they look at different tables.
const QString kPre = QStringLiteral("_");

// Each test starts with an empty journal and no VAT codes or causals, writes its own rows through
// the helpers, lets reg build work tables on the same connection, and reads them back as text.
// Because the work tables belong to the connection, reg and Righe have to share cn.
class RegistriIvaTabelle : public test::DbTest {
protected:
    // Its Avvisi add up across the calls of a test, so a check on their number covers the calls
    // made so far and not just the last one.
    clsRegistriIva reg;
    // Tests expect its message list to stay empty: the warnings of a build are collected in
    // reg.Avvisi and do not go to the user.
    ScriptedUserInterface ui;
    // The last registration number handed out. Inserisci also stores it as the document number, so
    // Nuova has to run before the line is inserted.
    int numero = 0;

    // The base sets up the connection first. The emptying of the tables comes last, so that
    // expected rows and "first in code order" searches depend on the test's own data alone.
    void SetUp() override {
        DbTest::SetUp();
        // A skip or a fatal failure inside the base SetUp returns from that function only, so it
        // must be checked here before cn is used.
        if (IsSkipped() || HasFatalFailure()) return;
        modRavoServer::cnGlobale = cn;
        // Shares and amounts are rounded to this many decimals, and the expected values rely on
        // it: half of 12.35 is 6.175 and is stored as 6.18.
        modFWRavo::Decimali_importi = 2;
        reg.cn = cn;
        // Other tables, such as customers, chart of accounts and progressives, are not emptied
        // here. A test that fills those removes the rows in its way itself.
        for (const char* t : {"Prima Nota", "Codici Iva", "Causali Contabili"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(t));
    }
    // GoogleTest calls this even after a skipped or failed SetUp. The global reference to the
    // connection is dropped before the base cleans up, so it does not outlive the test.
    void TearDown() override {
        modRavoServer::cnGlobale.reset();
        DbTest::TearDown();
    }

    // The last two arguments assign the causal's cost and revenue lines to a register type and
    // number for the simplified regime. Left at nullptr they are stored as Null, which means no
    // such assignment.
    void Causale(const QString& codice, const Variant& tipo, const char* descrizione = "",
                 const char* tipoSemp = nullptr, const char* registroSemp = nullptr) {
        cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [TipoCausale], [DescrizioneCausale], "
                    "[TipoRegistroIVACRSemp], [RegistroIVACRSemp]) VALUES (?, ?, ?, ?, ?)",
                    {Variant(codice), tipo, Variant(descrizione), tipoSemp ? Variant(tipoSemp) : Variant::null(),
                     registroSemp ? Variant(registroSemp) : Variant::null()});
    }
    // The percentage is a Variant so that a test can store Null as well as 0. detraibile records
    // the twin, the fully deductible code that takes the deductible rest. The description is built
    // from the code, so code 22 is described as "IVA 22".
    void CodiceIva(const char* codice, double aliquota, const Variant& perc, const char* esente = "0",
                   const Variant& detraibile = Variant::null(), int monte = 0) {
        cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Percentuale indetraibilità], [Descrizione Iva], "
                    "[Flag Fatture Esenti], [Codice IVA detraibile], [Flag Monte Acquisti]) VALUES (?, ?, ?, ?, ?, ?, ?)",
                    {Variant(codice), Variant(aliquota), perc, Variant(QStringLiteral("IVA %1").arg(codice)),
                     Variant(esente), detraibile, Variant(monte)});
    }

    // One journal line; the values not given are those of an ordinary sales VAT line of May.
    struct Riga {
        // The one field whose default is not usable: it has to be set, normally from Nuova. Lines
        // that share it belong to one registration.
        QString registrazione;
        // "I" is a VAT line and an empty text an accounting line. Together with registration, line
        // number and side it forms the line's key, so a VAT line and an accounting line may both
        // be 001 on side A.
        const char* tipoRiga = "I";
        const char* numRiga = "001";
        const char* dareAvere = "A";
        // The builds select on this type: 1 sales, 2 purchases, 3 receipts with separation, 4
        // receipts with apportionment, 5 suspended VAT, 8 deferred purchases.
        const char* tipoRegistro = "1";
        const char* registro = "01";
        QString causale = "C0";
        const char* codiceIva = "22";
        // imposta goes into ImportoMovimento, which on an accounting line is simply the amount of
        // the line. totale is independent of the other two and stays 122 when a test changes only
        // those.
        double imponibile = 100, imposta = 22, totale = 122;
        // Two dates that the tests set apart on purpose: which one selects a line, and which one
        // is shown, depends on the register and on the haulier switch. The first is also stored as
        // the document date.
        QDate competenza = QDate(2024, 5, 10), competenzaIva = QDate(2024, 5, 10);
        // Ten indicator characters. An R in first place, in either case, marks the line as already
        // printed in the register; here that place is blank.
        Variant stringa = Variant("  0       ");
        // "C" looks the code up among the customers and "F" among the suppliers. Any other letter
        // gives no name.
        const char* indCliFor = "";
        const char* codCliFor = "";
        const char* conto = "";
    };
    // Padding to five digits makes text order equal to number order (9 gives "00009", 10 gives
    // "00010"), so ORDER BY on the registration returns the lines in the order the numbers were
    // handed out.
    QString Nuova() { return QStringLiteral("%1").arg(++numero, 5, 10, QLatin1Char('0')); }
    void Inserisci(const Riga& r) {
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                    "[TipoRegistroIva], [NumRegistroIva], [CodiceCausale], [CodiceIva], [Imponibile], [ImportoMovimento], "
                    "[TotaleDocumento], [DataCompetenza], [DataCompetenzaIVA], [Stringa10indicatori], "
                    "[IndClienteFornitore], [CodClienteFornitore], [ContoPrimaNota], [NumeroDocumento], [DataDocumento]) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                    {Variant(r.registrazione), Variant(r.tipoRiga), Variant(r.numRiga), Variant(r.dareAvere),
                     Variant(r.tipoRegistro), Variant(r.registro), Variant(r.causale), Variant(r.codiceIva),
                     Variant(r.imponibile), Variant(r.imposta), Variant(r.totale), Variant(r.competenza),
                     Variant(r.competenzaIva), r.stringa, Variant(r.indCliFor), Variant(r.codCliFor), Variant(r.conto),
                     Variant(numero), Variant(r.competenza)});
    }

    // The rows of a query, each as its values joined by "|" (Null as "null").
    QStringList Righe(const QString& sql) { return test::RigheQuery(cn, sql, QStringLiteral("dd/MM")); }
};

// Letter and signs per causal type: the sales, purchases and apportionment bodies.
TEST_P(RegistriIvaTabelle, SegniELettere) {
    // What one causal type must give in three registers. The amounts are written in the same
    // joined form that Righe returns, so they can be compared as one text.
    struct Caso {
        const char* tipo;   // nullptr: the causal does not exist
        const char* lettera;
        const char* vendite;        // TotaleDocumento|ImponibileRigo|Imposta
        const char* acquisti;
        const char* ventilazione;   // TotaleDocumento from the revenue line
    };
    // Four sign patterns: unchanged; all negative (1 and 8); document total kept but taxable
    // amount and VAT negative (3, 9 and ;); and type 6, negative in purchases only. The types :
    // and ; share their letters with 4 and 9. A line whose causal is missing keeps its signs and
    // has a Null letter.
    const Caso casi[] = {
        {"0", "F", "122|100|22", "122|100|22", "50"},     {"1", "N", "-122|-100|-22", "-122|-100|-22", "-50"},
        {"2", "C", "122|100|22", "122|100|22", "50"},     {"3", "S", "122|-100|-22", "122|-100|-22", "-50"},
        {"4", "I", "122|100|22", "122|100|22", "50"},     {"5", "f", "122|100|22", "122|100|22", "50"},
        {"6", "n", "122|100|22", "-122|-100|-22", "50"},  {"7", "D", "122|100|22", "122|100|22", "50"},
        {"8", "E", "-122|-100|-22", "-122|-100|-22", "-50"}, {"9", "O", "122|-100|-22", "122|-100|-22", "-50"},
        {":", "I", "122|100|22", "122|100|22", "50"},     {";", "O", "122|-100|-22", "122|-100|-22", "-50"},
        {nullptr, "null", "122|100|22", "122|100|22", "50"},
    };
    CodiceIva("22", 22, Variant(0));
    // Three registrations point to each case. The pointers refer to the array above, which must
    // therefore outlive the map.
    std::map<QString, const Caso*> perRegistrazione;
    for (const Caso& c : casi) {
        // "ZZ" is used on the lines but never stored as a causal, which is how the missing causal
        // arises.
        const QString causale = c.tipo ? QStringLiteral("C") + c.tipo : QStringLiteral("ZZ");
        if (c.tipo) Causale(causale, Variant(c.tipo));
        Riga v;
        v.registrazione = Nuova();
        v.causale = causale;
        Inserisci(v);
        perRegistrazione[v.registrazione] = &c;
        Riga a = v;
        a.registrazione = Nuova();
        a.tipoRegistro = "2";
        Inserisci(a);
        perRegistrazione[a.registrazione] = &c;
        Riga r = v;
        // The third copy becomes an accounting line of register type 4, because the apportionment
        // body is built from the revenue lines and not from the VAT lines.
        r.registrazione = Nuova();
        r.tipoRegistro = "4";
        r.tipoRiga = "";
        // Differs from the document total of 122 on purpose: the expected 50 shows that this body
        // takes its total from the amount of the line.
        r.imposta = 50;
        r.codiceIva = "";
        Inserisci(r);
        perRegistrazione[r.registrazione] = &c;
    }
    // All three bodies are built from the same journal before any is read, so each one must pick
    // out its own register type among the mixed lines.
    ASSERT_TRUE(reg.MakeTable_RegistroIvaVenditeCorpo(Variant("01"), kDa, kA, kPre, false, Variant("0")));
    ASSERT_TRUE(reg.MakeTable_RegistroIvaAcquistiCorpo(Variant("01"), kDa, kA, kPre, false));
    ASSERT_TRUE(reg.MakeTable_RegistroIvaCorrispettiviVentilazioneCorpo(Variant("01"), kDa, kA, kPre, false, Variant("0")));
    const struct {
        QString tabella;
        // A pointer to the member of Caso with the expected text, so that one loop can check three
        // tables against three different columns.
        const char* Caso::*atteso;
        const char* colonne;
    } corpi[] = {
        {kPre + clsRegistriIva::TabellaVenditeCorpo, &Caso::vendite, "[TotaleDocumento], [ImponibileRigo], [Imposta]"},
        {kPre + clsRegistriIva::TabellaAcquistiCorpo, &Caso::acquisti, "[TotaleDocumento], [ImponibileRigo], [Imposta]"},
        {kPre + clsRegistriIva::TabellaVentilazioneCorpo, &Caso::ventilazione, "[TotaleDocumento]"},
    };
    for (const auto& corpo : corpi) {
        const QStringList righe = Righe(QStringLiteral("SELECT [NumeroRegistrazione], [TipoDiCausale], %1 FROM [%2] "
                                                       "ORDER BY [NumeroRegistrazione]")
                                            .arg(corpo.colonne, corpo.tabella));
        // One row per case, 13 in all. More would mean that lines of another register type came
        // in; fewer, that the line without a causal was lost in the join.
        ASSERT_EQ(righe.size(), std::size(casi)) << corpo.tabella.toStdString();
        for (const QString& riga : righe) {
            const QString chiave = riga.section('|', 0, 0);
            // at() throws on a registration the test did not write, whereas operator[] would add
            // an empty pointer that is then dereferenced.
            const Caso& c = *perRegistrazione.at(chiave);
            SCOPED_TRACE(corpo.tabella.toStdString() + " tipo " + (c.tipo ? c.tipo : "mancante"));
            EXPECT_EQ(riga.section('|', 1), QString(c.lettera) + "|" + (c.*(corpo.atteso)));
        }
    }
    EXPECT_TRUE(ui.messages.empty());
}

// Register mode leaves out printed lines; settlement mode counts them but leaves
// out deferred invoices (types 7, 8, and lines without causal) of sales and
// purchases only. The haulier switch moves the sales date shown and the receipts
// period.
TEST_P(RegistriIvaTabelle, RegistroELiquidazione) {
    CodiceIva("22", 22, Variant(0));
    // Type 0 is the ordinary invoice, 7 the deferred invoice and 8 its credit note. "ZZ" below is
    // again left without a row.
    for (const char* t : {"0", "7", "8"}) Causale(QStringLiteral("C") + t, Variant(t));
    // Writes one line under a number of its own, so the position of a call in the list below is
    // also the number by which the expected results name that line.
    const auto riga = [&](const char* tipoRegistro, const char* causale, const Variant& stringa, const QDate& comp,
                          const QDate& compIva, const char* registro = "01", const char* tipoRiga = "I") {
        Riga r;
        r.registrazione = Nuova();
        r.tipoRegistro = tipoRegistro;
        r.causale = causale;
        r.stringa = stringa;
        r.competenza = comp;
        r.competenzaIva = compIva;
        r.registro = registro;
        r.tipoRiga = tipoRiga;
        Inserisci(r);
        return r.registrazione;
    };
    const QDate maggio(2024, 5, 10), aprile(2024, 4, 28), giugno(2024, 6, 2);
    const Variant libera("  0       ");
    // The same ten lines go into three registers, which gives the numbers 1-10 for sales, 11-20
    // for purchases and 21-30 for suspended VAT.
    for (const char* tipo : {"1", "2", "5"}) {
        riga(tipo, "C0", Variant("R 0       "), maggio, maggio);   // 1 printed
        riga(tipo, "C0", Variant::null(), maggio, maggio);         // 2 no flags: not printed
        riga(tipo, "C7", libera, maggio, maggio);                  // 3 deferred invoice
        riga(tipo, "C8", libera, maggio, maggio);                  // 4
        riga(tipo, "ZZ", libera, maggio, maggio);                  // 5 causal gone
        riga(tipo, "C0", Variant("r"), maggio, maggio);            // 6 printed, lower case
        riga(tipo, "C0", libera, maggio, giugno);                  // 7 VAT date in June
        riga(tipo, "C0", libera, aprile, maggio);                  // 8 VAT date in May
        riga(tipo, "C0", libera, maggio, maggio, "02");            // 9 another register
        riga(tipo, "C0", libera, maggio, maggio, "01", "");        // 10 an accounting line
    }
    // Per kind, the registrations as 1-10 within the kind's block, with the date shown.
    const auto corpo = [&](const QString& tabella, int base) {
        QStringList out;
        for (const QString& r : Righe("SELECT [NumeroRegistrazione], [DataRegistrazione], [TipoDiCausale] FROM [" + kPre +
                                      tabella + "] ORDER BY [NumeroRegistrazione]"))
            out << QString::number(r.section('|', 0, 0).toInt() - base) + "|" + r.section('|', 1);
        return out;
    };
    reg.MakeTable_RegistroIvaVenditeCorpo(Variant("01"), kDa, kA, kPre, false, Variant("0"));
    EXPECT_EQ(corpo(clsRegistriIva::TabellaVenditeCorpo, 0),
              QStringList({"2|10/05|F", "3|10/05|D", "4|10/05|E", "5|10/05|null", "8|28/04|F"}));
    reg.MakeTable_RegistroIvaVenditeCorpo(Variant("01"), kDa, kA, kPre, false, Variant("1"));
    EXPECT_EQ(corpo(clsRegistriIva::TabellaVenditeCorpo, 0),
              QStringList({"2|10/05|F", "3|10/05|D", "4|10/05|E", "5|10/05|null", "8|10/05|F"}));
    reg.MakeTable_RegistroIvaVenditeCorpo(Variant("01"), kDa, kA, kPre, true, Variant("0"));
    EXPECT_EQ(corpo(clsRegistriIva::TabellaVenditeCorpo, 0), QStringList({"1|10/05|F", "2|10/05|F", "6|10/05|F", "8|28/04|F"}));
    // Purchases take no haulier switch: the VAT date selects and the other date is shown, as for
    // sales with the switch off.
    reg.MakeTable_RegistroIvaAcquistiCorpo(Variant("01"), kDa, kA, kPre, false);
    EXPECT_EQ(corpo(clsRegistriIva::TabellaAcquistiCorpo, 10),
              QStringList({"2|10/05|F", "3|10/05|D", "4|10/05|E", "5|10/05|null", "8|28/04|F"}));
    reg.MakeTable_RegistroIvaAcquistiCorpo(Variant("01"), kDa, kA, kPre, true);
    EXPECT_EQ(corpo(clsRegistriIva::TabellaAcquistiCorpo, 10), QStringList({"1|10/05|F", "2|10/05|F", "6|10/05|F", "8|28/04|F"}));
    // The suspended-VAT register has no settlement filter.
    reg.MakeTable_RegistroIvaSospensioneCorpo(Variant("01"), kDa, kA, kPre, true);
    EXPECT_EQ(corpo(clsRegistriIva::TabellaSospensioneCorpo, 20),
              QStringList({"1|10/05|F", "2|10/05|F", "3|10/05|D", "4|10/05|E", "5|10/05|null", "6|10/05|F", "8|28/04|F"}));

    // Receipts with separation and with apportionment: the switch chooses the period column.
    cn->Execute("DELETE FROM [Prima Nota]");
    // The journal has just been emptied, so the numbers can start again at 00001 without clashing,
    // and the expected lists below use them without a base.
    numero = 0;
    riga("3", "C0", libera, maggio, giugno);      // 1
    riga("3", "C0", libera, aprile, maggio);      // 2
    riga("4", "C0", libera, maggio, giugno, "01", "");   // 3
    riga("4", "C0", libera, aprile, maggio, "01", "");   // 4
    riga("4", "C0", libera, maggio, maggio, "01", "I");  // 5: a VAT line is not in the apportionment body
    reg.MakeTable_RegistroIvaCorrispettiviScorporoCorpo(Variant("01"), kDa, kA, kPre, false, Variant("0"));
    EXPECT_EQ(corpo(clsRegistriIva::TabellaScorporoCorpo, 0), QStringList({"1|10/05|F"}));
    reg.MakeTable_RegistroIvaCorrispettiviScorporoCorpo(Variant("01"), kDa, kA, kPre, false, Variant("1"));
    EXPECT_EQ(corpo(clsRegistriIva::TabellaScorporoCorpo, 0), QStringList({"2|10/05|F"}));
    reg.MakeTable_RegistroIvaCorrispettiviVentilazioneCorpo(Variant("01"), kDa, kA, kPre, false, Variant(""));
    EXPECT_EQ(corpo(clsRegistriIva::TabellaVentilazioneCorpo, 0), QStringList({"3|10/05|F"}));
    reg.MakeTable_RegistroIvaCorrispettiviVentilazioneCorpo(Variant("01"), kDa, kA, kPre, false, Variant("1"));
    EXPECT_EQ(corpo(clsRegistriIva::TabellaVentilazioneCorpo, 0), QStringList({"4|10/05|F"}));
    // The body carries the line's key.
    EXPECT_EQ(Righe("SELECT [NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere] FROM [" + kPre +
                    clsRegistriIva::TabellaVentilazioneCorpo + "]"),
              QStringList{"00004||001|A"});
}

// The 40 % code: body shares, totals on the code and on its twin, the half cent
// rounded away from zero, a line whose code is gone counted at 0 %.
TEST_P(RegistriIvaTabelle, Indetraibilita) {
    CodiceIva("22", 22, Variant(0));
    // The twin is not recorded for T40, nor for T50 below, so the totals have to search for a code
    // of the same rate with percentage 0: 22 for the first and 10 for the second.
    CodiceIva("T40", 22, Variant(40));
    CodiceIva("10", 10, Variant(0));
    CodiceIva("T50", 10, Variant(50));
    CodiceIva("N04", 4, Variant::null());   // an empty percentage is fixed to 0 by the build
    Causale("C0", Variant("0"));
    Causale("C1", Variant("1"));
    // Type 2 puts the line in the purchases register. The document total stays at its default, as
    // no result below reads it.
    const auto acquisto = [&](const char* codice, double imponibile, double imposta, const char* causale = "C0") {
        Riga r;
        r.registrazione = Nuova();
        r.tipoRegistro = "2";
        r.codiceIva = codice;
        r.imponibile = imponibile;
        r.imposta = imposta;
        r.causale = causale;
        Inserisci(r);
    };
    acquisto("T40", 100, 22);
    acquisto("22", 200, 44);
    // Half of 12.35 is 6.175 and half of 1.23 is 0.615, both exactly on the half cent. They become
    // 6.18 and 0.62, and the deductible rest is found by subtraction as 6.17 and 0.61, so that
    // both parts add up to the line again.
    acquisto("T50", 12.35, 1.23);
    acquisto("T50", 12.35, 1.23, "C1");   // credit note: -6,175 → -6,18
    acquisto("ZZZ", 50, 5);               // the code no longer exists
    acquisto("N04", 10, 0.4);
    ASSERT_TRUE(reg.MakeTable_RegistroIvaAcquistiCorpo(Variant("01"), kDa, kA, kPre, false));
    EXPECT_EQ(Righe("SELECT [CodiceIva], [ImponibileRigo], [Imposta], [Percentuale indetraibilità], [ImponibileIndetraibile], "
                    "[ImpostaIndetraibile], [Aliquota] FROM [" + kPre + clsRegistriIva::TabellaAcquistiCorpo +
                    "] ORDER BY [NumeroRegistrazione]"),
              QStringList({"T40|100|22|40|40|8,8|22", "22|200|44|0|0|0|22", "T50|12,35|1,23|50|6,18|0,62|10",
                           "T50|-12,35|-1,23|50|-6,18|-0,62|10", "ZZZ|50|5|null|0|0|null", "N04|10|0,4|0|0|0|4"}));
    // The fix is made in the table of the codes itself and not merely in the body, so it is still
    // there after the build.
    EXPECT_EQ(Righe("SELECT count(*) FROM [Codici Iva] WHERE [Percentuale indetraibilità] IS NULL"), QStringList{"0"});

    // The totals are computed from the body under the same prefix, so that has to be built first.
    ASSERT_TRUE(reg.MakeTable_RegistroIvaAcquistiTotali(kPre));
    EXPECT_TRUE(reg.Avvisi.empty());
    // Causal types are totalled apart, so the invoice and the credit note on T50 do not cancel
    // out. The rest moved to a twin is a row of its own: 60 and 13.2 from T40 stand beside the 200
    // and 44 booked on 22. A progressive of 0 instead of Null tells such rows apart. NULLS LAST is
    // spelled out because databases differ in where they sort Null.
    EXPECT_EQ(Righe("SELECT [CodiceIva], [Aliquota], [TotaleImponibile], [TotaleImposta], "
                    "CASE WHEN [Indeducibile] <> 0 THEN 1 ELSE 0 END, "
                    "[ProgressivoImponibile], [TipoCausale] FROM [" + kPre + clsRegistriIva::TabellaAcquistiTotali +
                    "] ORDER BY [Indeducibile] DESC, [CodiceIva], [TipoCausale], [ProgressivoImponibile] NULLS LAST"),
              QStringList({"T40|22|40|8,8|1|0|0", "T50|10|6,18|0,62|1|0|0", "T50|10|-6,18|-0,62|1|0|1",
                           "10|10|6,17|0,61|0|0|0", "10|10|-6,17|-0,61|0|0|1", "22|22|60|13,2|0|0|0",
                           "22|22|200|44|0|null|0", "N04|4|10|0,4|0|null|0", "ZZZ|null|50|5|0|null|0"}));
    // The twins on the auxiliary rows.
    EXPECT_EQ(Righe("SELECT DISTINCT [CodiceIva], [CodiceIvaDeducibile] FROM [" + kPre +
                    clsRegistriIva::TabellaAcquistiTotaliTmp + "] ORDER BY [CodiceIva]"),
              QStringList({"T40|22", "T50|10"}));
    EXPECT_TRUE(ui.messages.empty());
}

// No twin: one warning per code and rate, however many lines, and an empty-code
// row; an unfit recorded twin: its warning, then the search (first in code order).
TEST_P(RegistriIvaTabelle, Gemelli) {
    // Half deductible at 4 %, and no fully deductible code has that rate, so the search for its
    // twin finds nothing.
    CodiceIva("T41", 4, Variant(50));
    CodiceIva("X10", 10, Variant(0), "1");                      // exempt-invoice flag differs
    // Names X10 as twin. Rate and percentage agree, but the differing exempt flag is enough to
    // make it unfit.
    CodiceIva("T42", 10, Variant(50), "0", Variant("X10"));
    // Written before 10A on purpose: the search must return the first code in code order, not the
    // first one stored.
    CodiceIva("10B", 10, Variant(0));
    CodiceIva("10A", 10, Variant(0));
    Causale("C0", Variant("0"));
    Causale("C1", Variant("1"));
    // Two invoices and one credit note give two total rows for T41, one per causal type, and so
    // two occasions to look for the twin. The warning must still appear once.
    for (const char* causale : {"C0", "C1", "C0"}) {
        Riga r;
        r.registrazione = Nuova();
        r.tipoRegistro = "8";
        r.codiceIva = "T41";
        r.causale = causale;
        r.imponibile = 10;
        r.imposta = 0.4;
        Inserisci(r);
    }
    Riga r;
    r.registrazione = Nuova();
    r.tipoRegistro = "8";
    r.codiceIva = "T42";
    Inserisci(r);
    ASSERT_TRUE(reg.MakeTable_RegistroIvaDifferitaAcquistiCorpo(Variant("01"), kDa, kA, kPre, false));
    ASSERT_TRUE(reg.MakeTable_RegistroIvaDifferitaAcquistiTotali(kPre));
    // One warning for the missing twin of T41 and one for the unfit twin of T42. This is a fatal
    // check because the entries are then read by index.
    ASSERT_EQ(reg.Avvisi.size(), 2u);
    EXPECT_EQ(reg.Avvisi.Elenco()[0].titolo, "Totali registro IVA acquisti.");
    EXPECT_EQ(reg.Avvisi.Elenco()[0].testo,
              "Attenzione il calcolo dell'IVA acquisti è inattendibile.\nIl codice IVA completamente detraibile al 4% "
              "è inesistente.\n'Annullare' la stampa e codificarlo nell'archivio dei Codici IVA.");
    EXPECT_EQ(reg.Avvisi.Elenco()[1].titolo, "Metodo GetCodiceIVADeducibile()");
    EXPECT_EQ(reg.Avvisi.Elenco()[1].testo,
              "Attenzione il codice IVA totalmente detraibile 'X10' associato al codice IVA 'T42' non è coerente (deve avere "
              "stessa aliquota, percentuale indetraibilità zero e stessi flag) e quindi verrà ricercato un codice IVA "
              "alternativo");
    // Without a twin the deductible rest is not lost: it is kept on an empty code with its rate.
    // For T41 that is half of 10 twice, so 10, and -5 for the credit note. T42 moves 50 and 11 to
    // 10A; the shares come from the amounts on the line, not from the rate.
    EXPECT_EQ(Righe("SELECT [CodiceIva], [Aliquota], [TotaleImponibile], [TotaleImposta], [TipoCausale] FROM [" + kPre +
                    clsRegistriIva::TabellaDifferitaAcquistiTotali + "] WHERE [Indeducibile] = 0 ORDER BY [CodiceIva], [TipoCausale]"),
              QStringList({"|4|10|0,4|0", "|4|-5|-0,2|1", "10A|10|50|11|0"}));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(ui.beeps, 0);
}

// Simplified regime: one marker row per registration whose causal assigns its
// cost and revenue lines to the register, zero amounts, an empty-code total.
TEST_P(RegistriIvaTabelle, RigheCostiRicavi) {
    CodiceIva("22", 22, Variant(0));
    Causale("C0", Variant("0"));
    // Three causals that differ in one point each: CSA belongs to purchases register 01, CSB to
    // purchases register 02 and CSV to sales register 01.
    Causale("CSA", Variant("2"), "Costi", "2", "01");
    Causale("CSB", Variant("2"), "Costi", "2", "02");
    Causale("CSV", Variant("2"), "Ricavi", "1", "01");
    // Writes a debit and a credit line with no register on them, so they can reach a register only
    // through their causal. Two lines must still give one marker row.
    const auto registrazione = [&](const char* causale, const QDate& data) {
        const QString n = Nuova();
        for (const char* da : {"D", "A"}) {
            Riga r;
            r.registrazione = n;
            r.tipoRiga = "";
            r.dareAvere = da;
            r.tipoRegistro = "";
            r.registro = "";
            r.causale = causale;
            // Both dates are moved together, so these registrations do not depend on which of the
            // two selects the period.
            r.competenza = r.competenzaIva = data;
            Inserisci(r);
        }
    };
    registrazione("CSA", QDate(2024, 5, 3));
    registrazione("CSA", QDate(2024, 5, 4));
    registrazione("CSB", QDate(2024, 5, 4));
    registrazione("CSA", QDate(2024, 6, 1));
    registrazione("CSV", QDate(2024, 5, 4));
    // An ordinary purchase line, to show that the markers are added to the body and leave its real
    // rows alone.
    Riga iva;
    iva.registrazione = Nuova();
    iva.tipoRegistro = "2";
    Inserisci(iva);
    reg.MakeTable_RegistroIvaAcquistiCorpo(Variant("01"), kDa, kA, kPre, false);
    // Adds rows to an existing body, so it runs after the build and before the totals. Of the five
    // registrations only the first two qualify: the third is for register 02, the fourth falls in
    // June and the fifth belongs to sales.
    ASSERT_TRUE(reg.AppendCostiRicavi_RegistroIvaAcquistiCorpo(Variant("01"), kDa, kA, kPre));
    EXPECT_EQ(Righe("SELECT [NumeroRegistrazione], [DataRegistrazione], [Descrizione], [TipoRegistroIva], [CodiceIva], "
                    "[TotaleDocumento], [ImponibileRigo], [Imposta], [Percentuale indetraibilità], [NumeroDiProtocollo], "
                    "[DataDocumento] FROM [" + kPre + clsRegistriIva::TabellaAcquistiCorpo + "] ORDER BY [NumeroRegistrazione]"),
              QStringList({"00001|03/05|**COSTO/RICAVO SEMPLIFICATI**|0||0|0|0|0|0|null",
                           "00002|04/05|**COSTO/RICAVO SEMPLIFICATI**|0||0|0|0|0|0|null",
                           "00006|10/05||2|22|122|100|22|0|0|10/05"}));
    // Both marker rows fall together into a single total with an empty code and zero amounts, and
    // the real total on 22 does not change.
    reg.MakeTable_RegistroIvaAcquistiTotali(kPre);
    EXPECT_EQ(Righe("SELECT [CodiceIva], [TotaleImponibile], [TotaleImposta] FROM [" + kPre +
                    clsRegistriIva::TabellaAcquistiTotali + "] ORDER BY [CodiceIva]"),
              QStringList({"|0|0", "22|100|22"}));
    // Sales: its own causal's register type.
    reg.MakeTable_RegistroIvaVenditeCorpo(Variant("01"), kDa, kA, kPre, false, Variant("0"));
    // Only registration 00005 has a causal assigned to sales. The sales body was empty before, so
    // the marker is its single row.
    reg.AppendCostiRicavi_RegistroIvaVenditeCorpo(Variant("01"), kDa, kA, kPre);
    reg.MakeTable_RegistroIvaVenditeTotali(kPre);
    EXPECT_EQ(Righe("SELECT [NumeroRegistrazione], [Descrizione] FROM [" + kPre + clsRegistriIva::TabellaVenditeCorpo + "]"),
              QStringList{"00005|**COSTO/RICAVO SEMPLIFICATI**"});
    EXPECT_EQ(Righe("SELECT [CodiceIva], [Aliquota], [SommadiImponibileRigo], [SommadiImposta], [TipoCausale] FROM [" + kPre +
                    clsRegistriIva::TabellaVenditeTotali + "]"),
              QStringList{"|0|0|0|"});
    // An empty period: the tables exist without rows, no warning.
    reg.MakeTable_RegistroIvaAcquistiCorpo(Variant("01"), QDate(2023, 1, 1), QDate(2023, 1, 31), kPre, false);
    reg.MakeTable_RegistroIvaAcquistiTotali(kPre);
    for (const QString* t : {&clsRegistriIva::TabellaAcquistiCorpo, &clsRegistriIva::TabellaAcquistiTotali,
                             &clsRegistriIva::TabellaAcquistiTotaliTmp})
        EXPECT_EQ(Righe("SELECT count(*) FROM [" + kPre + *t + "]"), QStringList{"0"});
    EXPECT_TRUE(reg.Avvisi.empty());
}

// Two connections building the same register tables at once: each its own rows;
// the drops touch only the connection's own tables.
TEST_P(RegistriIvaTabelle, DueConnessioni) {
    CodiceIva("22", 22, Variant(0));
    Causale("C0", Variant("0"));
    // One line for register 01 and two for 02, so the totals are 100 and 200 and a mix-up of the
    // two connections would show in the amount.
    for (const char* registro : {"01", "02", "02"}) {
        Riga r;
        r.registrazione = Nuova();
        r.registro = registro;
        Inserisci(r);
    }
    // A second session on the same data. The journal lines were inserted before the transaction
    // below begins, so this connection can see them.
    db::ConnectionPtr altra = openAgain();
    clsRegistriIva reg2;
    // reg2 works through its own cn, while the global connection still points to the first one.
    // Its work tables must therefore be created on the connection it was given.
    reg2.cn = altra;
    // The transaction stays open while the other connection builds, so a build that held a lock on
    // something shared would stop or fail the second one.
    cn->BeginTrans();
    reg.MakeTable_RegistroIvaVenditeCorpo(Variant("01"), kDa, kA, kPre, false, Variant("0"));
    // The builds alternate and use the same prefix and table names. They can exist side by side
    // because each connection has its own temporary tables.
    reg2.MakeTable_RegistroIvaVenditeCorpo(Variant("02"), kDa, kA, kPre, false, Variant("0"));
    reg.MakeTable_RegistroIvaVenditeTotali(kPre);
    reg2.MakeTable_RegistroIvaVenditeTotali(kPre);
    const QString totali = "SELECT [SommadiImponibileRigo] FROM [" + kPre + clsRegistriIva::TabellaVenditeTotali + "]";
    EXPECT_EQ(Righe(totali), QStringList{"100"});
    db::Recordset rs;
    // Righe reads through cn and would see the first connection's table, so the second total needs
    // a recordset opened on altra.
    rs.Open(totali, altra, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(vb::AsText(rs.Fields(0).Value()), "200");
    rs.Close();
    // Drops a table whose name also exists on the first connection; the next check shows that the
    // first one keeps its rows.
    reg2.EliminaTabelleTemporaneeIvaVendite(kPre);
    EXPECT_EQ(Righe(totali), QStringList{"100"});
    cn->CommitTrans();
    reg.EliminaTabelleTemporaneeIvaVendite(kPre);
    EXPECT_FALSE(modRavoServer::EsisteTabella(cn, kPre + clsRegistriIva::TabellaVenditeTotali));
}

// The look-ups and their edge cases.
TEST_P(RegistriIvaTabelle, Ricerche) {
    CodiceIva("22", 22, Variant(0));
    CodiceIva("22B", 22, Variant(0));
    // The apostrophe is part of the code, so the look-ups by code must cope with a quote in the
    // value.
    CodiceIva("A'1", 22, Variant(40), "0", Variant("22B"));
    CodiceIva("T10", 10, Variant(40), "0", Variant("22"));    // recorded twin of another rate
    CodiceIva("T20", 22, Variant(40), "0", Variant("A'1"));   // recorded twin partly deductible
    CodiceIva("M22", 22, Variant(0), "0", Variant::null(), 1); // pool flag set
    // Makes the recorded twin of A'1 a code with an empty percentage. No build runs in this test
    // before the repair at its end, so the Null is still there for the look-ups.
    cn->Execute("UPDATE [Codici Iva] SET [Percentuale indetraibilità] = NULL WHERE [Codice IVA] = '22B'");
    // A code without row goes straight to the search, first fitting code in code order.
    EXPECT_EQ(reg.GetCodiceIvaDeducibile(Variant("NOPE"), Variant(22), Variant("0"), Variant("0"), Variant("0"), Variant("0")), "22");
    // The flags may come as number, text or boolean: an empty text, false and 0 all count as not
    // set. With the first flag at 1, the codes without the pool flag no longer fit and M22 is the
    // one left.
    EXPECT_EQ(reg.GetCodiceIvaDeducibile(Variant("NOPE"), Variant(22), Variant(1), Variant(""), Variant(false), Variant(0)), "M22");
    EXPECT_TRUE(reg.Avvisi.empty());
    // A fitting recorded twin wins over the search (an empty percentage reads as 0).
    EXPECT_EQ(reg.GetCodiceIvaDeducibile(Variant("A'1"), Variant(22), Variant(0), Variant("0"), Variant(0), Variant(0)), "22B");
    EXPECT_TRUE(reg.Avvisi.empty());
    // The recorded twin 22 has another rate, which gives a warning. The search that follows finds
    // no fully deductible code at 10 % and returns an empty text without a second warning.
    EXPECT_EQ(reg.GetCodiceIvaDeducibile(Variant("T10"), Variant(10), Variant(0), Variant("0"), Variant(0), Variant(0)), "");
    // A'1 has the right rate but is itself 40 % non-deductible, so it is refused with a warning
    // and the search returns 22.
    EXPECT_EQ(reg.GetCodiceIvaDeducibile(Variant("T20"), Variant(22), Variant(0), Variant("0"), Variant(0), Variant(0)), "22");
    ASSERT_EQ(reg.Avvisi.size(), 2u);
    EXPECT_TRUE(reg.Avvisi.Elenco()[0].testo.startsWith("Attenzione il codice IVA totalmente detraibile '22' associato al codice IVA 'T10'"));
    EXPECT_TRUE(reg.Avvisi.Elenco()[1].testo.startsWith("Attenzione il codice IVA totalmente detraibile 'A'1' associato al codice IVA 'T20'"));

    EXPECT_EQ(reg.GetDescrizioneIva(Variant("A'1")), "IVA A'1");
    EXPECT_EQ(reg.GetDescrizioneIva(Variant("NOPE")), "");

    cn->Execute("DELETE FROM [Anagrafica Clienti] WHERE [Codice Cliente] = 'C00001'");
    cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale]) VALUES ('C00001', 'Rossi Spa')");
    Causale("C0", Variant("0"));
    Causale("C2", Variant("2"), "Corrispettivi del giorno");
    // A registration: a VAT line, an accounting line without a customer code, then the customer.
    const QString n = Nuova();
    Riga iva;
    iva.registrazione = n;
    Inserisci(iva);
    // Same registration, line number and side as the VAT line. The key still differs through the
    // empty line type.
    Riga ricavo = iva;
    ricavo.tipoRiga = "";
    ricavo.numRiga = "001";
    ricavo.conto = "4001001";
    Inserisci(ricavo);
    Riga cliente = ricavo;
    cliente.numRiga = "002";
    cliente.dareAvere = "D";
    cliente.indCliFor = "C";
    cliente.codCliFor = "C00001";
    cliente.conto = "1401001";
    Inserisci(cliente);
    // A registration with a revenue line only. No line names a customer, so its description must
    // be empty.
    const QString vuota = Nuova();
    ricavo.registrazione = vuota;
    Inserisci(ricavo);
    // Invoice types take the name from the registration, type 2 takes the causal's description. A
    // causal that does not exist, or a type that is empty, Null or unknown, gives an empty text
    // and no error.
    const struct {
        const char* causale;
        Variant tipo;
        QString registrazione;
        const char* atteso;
    } righe[] = {
        {"C0", Variant("0"), n, "Rossi Spa"},  {"C0", Variant(";"), n, "Rossi Spa"},
        {"C0", Variant("0"), vuota, ""},       {"C2", Variant("2"), n, "Corrispettivi del giorno"},
        {"XX", Variant("3"), n, ""},           {"C2", Variant(""), n, ""},
        {"C2", Variant::null(), n, ""},        {"C2", Variant("A"), n, ""},
    };
    for (const auto& r : righe) {
        SCOPED_TRACE(vb::AsText(r.tipo).toStdString());
        EXPECT_EQ(reg.GetDescrizioneRigaIva(Variant(r.causale), r.tipo, Variant(r.registrazione)), r.atteso);
    }
    EXPECT_EQ(reg.GetRagioneSocialeCliFor(Variant("X"), Variant("C00001")), "");
    EXPECT_EQ(reg.GetRagioneSocialeCliFor(Variant(""), Variant("C00001")), "");
    EXPECT_EQ(reg.GetRagioneSocialeCliFor(Variant("C"), Variant("C00001")), "Rossi Spa");

    // The cost and revenue lines: debit first or credit first; only income-statement
    // accounts when asked (none here: the customer is a balance-sheet account).
    cn->Execute("DELETE FROM [Piano Dei Conti] WHERE [Gruppo] IN ('14', '40')");
    // The account 1401001 of a journal line is matched as group 14, account 01, sub-account 001,
    // and the description comes from the row of the sub-account. The last column is 0 for
    // balance-sheet and 1 for income-statement accounts.
    cn->Execute("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione], [IndDiBilancio]) VALUES "
                "('14', '', '', 'Crediti', '0'), ('14', '01', '', 'Clienti', '0'), ('14', '01', '001', 'Clienti Italia', '0'), "
                "('40', '', '', 'Ricavi', '1'), ('40', '01', '', 'Vendite', '1'), ('40', '01', '001', 'Vendite merci', '1')");
    // Opens the lines of registration n in the wanted order and returns each as line type, side
    // and account description. It also checks that the returned flag agrees with whether there
    // were rows.
    const auto linee = [&](bool primaDare, const char* solo) {
        db::Recordset T;
        const bool trovate = reg.LocalizzaRecordsRilevazioneCostiRicavi(T, n, primaDare, Variant(solo));
        QStringList out;
        for (; !T.Eof(); T.MoveNext())
            out << vb::AsText(T.Fields("TipoRigaIvaNormale").Value()) + vb::AsText(T.Fields("DareAvere").Value()) + " " +
                       vb::AsText(T.Fields("Descrizione").Value());
        EXPECT_EQ(trovate, !out.isEmpty());
        return out;
    };
    // The VAT line has no account, so it appears as "IA " with an empty description. It is still
    // listed, after the accounting line on its side.
    EXPECT_EQ(linee(true, "0"), QStringList({"D Clienti Italia", "A Vendite merci", "IA "}));
    EXPECT_EQ(linee(false, "0"), QStringList({"A Vendite merci", "IA ", "D Clienti Italia"}));
    // Asking for income-statement accounts drops the customer line, and also the VAT line, which
    // has no account to qualify.
    EXPECT_EQ(linee(false, "1"), QStringList({"A Vendite merci"}));
    db::Recordset T;
    EXPECT_FALSE(reg.LocalizzaRecordsRilevazioneCostiRicavi(T, "99999", true, Variant("1")));

    // The repair of empty percentages, twice.
    reg.PercentualiIndetraibilitàNullToZero();
    EXPECT_EQ(Righe("SELECT [Percentuale indetraibilità] FROM [Codici Iva] WHERE [Codice IVA] = '22B'"), QStringList{"0"});
    // A second run finds nothing left to change and must leave the result as it is.
    reg.PercentualiIndetraibilitàNullToZero();
    EXPECT_EQ(Righe("SELECT count(*) FROM [Codici Iva] WHERE [Percentuale indetraibilità] IS NULL"), QStringList{"0"});
    EXPECT_TRUE(ui.messages.empty());
}

// A body built straight from its selection keeps the column types a declared work
// table has: texts compare regardless of case (the registers' codes are typed either
// way), amounts stay exact decimals, and the lines appended afterwards fit it.
TEST_P(RegistriIvaTabelle, TipiDelCorpo) {
    // Stored in lower case and looked up below as 'A22'.
    CodiceIva("a22", 22, Variant(40));
    Causale("C0", Variant("0"));
    Riga r;
    r.registrazione = Nuova();
    r.tipoRegistro = "2";
    r.codiceIva = "a22";
    r.imponibile = 100.03;
    r.imposta = 22.01;
    Inserisci(r);
    ASSERT_TRUE(reg.MakeTable_RegistroIvaAcquistiCorpo(Variant("01"), QDate(2024, 5, 1), QDate(2024, 5, 31), "_", false));
    const QString corpo = "[_" + clsRegistriIva::TabellaAcquistiCorpo + "]";
    // If the build had left the column as plain case-sensitive text, this would count 0.
    EXPECT_EQ(Righe("SELECT count(*) FROM " + corpo + " WHERE [CodiceIva] = 'A22' AND [NumRegistroIva] = '01'"),
              QStringList{"1"});
    // 40 % of 100.03 and 22.01, each rounded once; the sum is exact.
    EXPECT_EQ(Righe("SELECT [ImponibileIndetraibile], [ImpostaIndetraibile], [ImponibileRigo] + [Imposta] FROM " + corpo),
              QStringList{"40,01|8,8|122,04"});
    // Inserted as capital X and read back as small x. The third decimal must survive: the column
    // keeps more decimals than the two to which the shares are rounded.
    cn->Execute("INSERT INTO " + corpo + " ([NumeroRegistrazione], [Descrizione], [ImponibileRigo]) VALUES ('X', 'x', 0.125)");
    EXPECT_EQ(Righe("SELECT [ImponibileRigo] FROM " + corpo + " WHERE [NumeroRegistrazione] = 'x'"), QStringList{"0,125"});
    // The catalogue query works on PostgreSQL only. It reads the session's own temporary table,
    // under its lower-case name, and attnum > 0 leaves out the system columns.
    if (cn->kind() == db::Kind::PostgreSQL) {
        // The types the server gives the columns: none left as bare text or unscaled numeric.
        const QStringList tipi = Righe(
            "SELECT DISTINCT format_type(atttypid, atttypmod) FROM pg_attribute WHERE attrelid = to_regclass('pg_temp.\"" +
            ("_" + clsRegistriIva::TabellaAcquistiCorpo).toLower() + "\"') AND attnum > 0 ORDER BY 1");
        EXPECT_EQ(tipi, QStringList({"citext", "double precision", "integer", "numeric(19,4)",
                                     "timestamp without time zone"}));
    }
    reg.EliminaTabelleTemporaneeIvaAcquisti("_");
}

// The names of a whole body read at once are those asked registration by
// registration: the first accounting line (by line number) that names a customer or
// supplier, VAT lines and blank codes skipped, the causal's description for
// receipts.
TEST_P(RegistriIvaTabelle, DescrizioniDelCorpo) {
    cn->Execute("DELETE FROM [Anagrafica Clienti] WHERE [Codice Cliente] IN ('C00001', 'C00002')");
    cn->Execute("DELETE FROM [Anagrafica Fornitori] WHERE [Codice Cliente] = 'F00001'");
    cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale]) VALUES ('C00001', 'Rossi Spa'), "
                "('C00002', 'Verdi Snc')");
    cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale]) VALUES ('F00001', 'Bianchi Srl')");
    Causale("C0", Variant("0"));
    Causale("C2", Variant("2"), "Corrispettivi del giorno");
    CodiceIva("22", 22, Variant(0));
    // One accounting line of a registration: its line number, the letter for customer or supplier,
    // and the code.
    struct Conto {
        const char* numRiga;
        const char* ind;
        const char* codice;
    };
    const struct {
        const char* caso;
        const char* causale;
        std::vector<Conto> conti;   // in the order they are written
        const char* atteso;
    } casi[] = {
        {"customer after a line without code", "C0", {{"001", "", ""}, {"002", "C", "C00001"}}, "Rossi Spa"},
        {"lowest line number wins", "C0", {{"003", "C", "C00001"}, {"002", "F", "F00001"}}, "Bianchi Srl"},
        {"trailing blanks", "C0", {{"001", "C", "C00001   "}}, "Rossi Spa"},
        {"blank code skipped", "C0", {{"001", "C", "   "}, {"002", "C", "C00002"}}, "Verdi Snc"},
        {"unknown kind on the first coded line", "C0", {{"001", "X", "C00001"}, {"002", "C", "C00002"}}, ""},
        {"unknown customer", "C0", {{"001", "C", "C99999"}}, ""},
        {"no coded line", "C0", {{"001", "", ""}}, ""},
        {"receipts", "C2", {{"001", "C", "C00001"}}, "Corrispettivi del giorno"},
    };
    QHash<QString, int> registrazioni;   // registration -> its case
    for (int i = 0; i < int(std::size(casi)); ++i) {
        const auto& c = casi[i];
        Riga iva;
        iva.registrazione = Nuova();
        iva.causale = c.causale;
        // The VAT line's own code never counts.
        iva.indCliFor = "C";
        // Not the expected customer in most cases, so taking the VAT line's code would show up as
        // "Verdi Snc", for example where no accounting line has a code.
        iva.codCliFor = "C00002";
        Inserisci(iva);
        // Lines go in as listed, so in the second case 003 is stored before 002. The supplier on
        // 002 must win by its number, not by its place in the table.
        for (const Conto& k : c.conti) {
            Riga r = iva;
            r.tipoRiga = "";
            r.numRiga = k.numRiga;
            r.indCliFor = k.ind;
            r.codCliFor = k.codice;
            Inserisci(r);
        }
        registrazioni.insert(iva.registrazione, i);
    }
    ASSERT_TRUE(reg.MakeTable_RegistroIvaVenditeCorpo(Variant("01"), QDate(2024, 5, 1), QDate(2024, 5, 31), "_", false,
                                                      Variant("0")));
    // Takes the registrations from the body, so it needs the table built just before and the full
    // name with its prefix.
    const QHash<QString, QString> insieme = reg.DescrizioniRigheIva("_" + clsRegistriIva::TabellaVenditeCorpo);
    // Registrations without a name are in the result too, with an empty text, so a caller can tell
    // an empty description from a registration that was not read.
    EXPECT_EQ(insieme.size(), registrazioni.size());
    for (auto it = registrazioni.cbegin(); it != registrazioni.cend(); ++it) {
        const auto& c = casi[it.value()];
        SCOPED_TRACE(c.caso);
        ASSERT_TRUE(insieme.contains(it.key()));
        EXPECT_EQ(insieme.value(it.key()).toStdString(), c.atteso);
        // The look-up for a single registration is handed the causal type, so it is given here as
        // stored above: 2 for C2 and 0 for C0.
        const Variant tipo(QString::fromLatin1(c.causale) == QLatin1String("C2") ? "2" : "0");
        // Both ways are held to the same expected text, so a change to the rule in one of them has
        // to be made in the other.
        EXPECT_EQ(reg.GetDescrizioneRigaIva(Variant(c.causale), tipo, Variant(it.key())).toStdString(), c.atteso);
    }
    reg.EliminaTabelleTemporaneeIvaVendite("_");
}

// The deferred-VAT totals: from the journal (invoice and credit note cancel out, a
// 50 % code counts half, a deleted code in full, other registers and ordinary
// invoices left out) and from the progressives ("D" and "R", two codes summed).
TEST_P(RegistriIvaTabelle, TotaliDifferita) {
    CodiceIva("22", 22, Variant(0));
    CodiceIva("T50", 22, Variant(50));
    for (const char* t : {"0", "7", "8"}) Causale(QStringLiteral("C") + t, Variant(t));
    const auto riga = [&](const char* tipoRegistro, const char* causale, const char* codice, double iva,
                          const char* registro = "01", const QDate& data = QDate(2024, 5, 10)) {
        Riga r;
        r.registrazione = Nuova();
        r.tipoRegistro = tipoRegistro;
        r.causale = causale;
        r.codiceIva = codice;
        r.imposta = iva;
        r.registro = registro;
        r.competenza = data;
        // Outside the period for all lines: if the VAT date were used for the selection, every
        // total would be 0.
        r.competenzaIva = QDate(2024, 7, 1);   // the competence date counts
        Inserisci(r);
    };
    riga("1", "C7", "22", 22);
    riga("1", "C8", "22", 22);
    riga("1", "C7", "22", 11);
    riga("1", "C0", "22", 100);                     // an ordinary invoice
    riga("1", "C7", "22", 100, "02");               // another register
    riga("1", "C7", "22", 100, "01", QDate(2024, 6, 1));
    // Half of 22 is 11, the line with the deleted code adds 5 and the credit note takes off 1,
    // which gives the 15 expected below.
    riga("2", "C7", "T50", 22);
    riga("2", "C7", "ZZZ", 5);                      // its code is gone: counted in full
    riga("2", "C8", "22", 1);
    // 22 less the credit note of 22 plus 11. The ordinary invoice, the line of register 02 and the
    // June line are 100 each, so any of them slipping in would be plain to see.
    EXPECT_EQ(reg.GetTotaliIvaDifferitaVenditeSim(cn, "01", kDa, kA, kPre), Currency::fromDouble(11));
    EXPECT_EQ(reg.GetTotaliIvaDifferitaAcquistiSim(cn, "01", kDa, kA, kPre), Currency::fromDouble(15));
    // A register without lines gives a zero amount, not a Null or an error.
    EXPECT_EQ(reg.GetTotaliIvaDifferitaVenditeSim(cn, "09", kDa, kA, kPre), Currency());

    // Two rows carry 99 as a trap: one has the indicator P2 and the other the code 00. Neither may
    // enter the sums, so the query has to filter on both columns.
    cn->Execute("INSERT INTO [Progressivi Registri Iva] ([IndicatoreFisso], [IndTipoRecord], [TipoRegistroIva], "
                "[NumRegistroIva], [CodiceIva], [Imponibile], [IVA]) VALUES "
                "('PI', 'D', '7', '01', '22', 100, 22), ('PI', 'D', '7', '01', '10', 50, 5), ('PI', 'R', '7', '01', '22', 300, 66), "
                "('P2', 'D', '7', '01', '00', 0, 99), ('PI', 'D', '7', '01', '00', 0, 99), ('PI', 'D', '9', '01', '22', 10, 2.2)");
    // 22 and 5 on the two codes of type 7. The R row is asked for separately, and the purchases
    // total reads type 9.
    EXPECT_EQ(reg.GetTotaliIvaDifferitaVenditeBol(cn, Variant("D"), Variant("01")), Currency::fromDouble(27));
    EXPECT_EQ(reg.GetTotaliIvaDifferitaVenditeBol(cn, Variant("R"), Variant("01")), Currency::fromDouble(66));
    EXPECT_EQ(reg.GetTotaliIvaDifferitaAcquistiBol(cn, Variant("D"), Variant("01")), Currency::fromDouble(2.2));
    EXPECT_EQ(reg.GetTotaliIvaDifferitaAcquistiBol(cn, Variant("X"), Variant("01")), Currency());
    EXPECT_EQ(reg.GetTotaliIvaDifferitaVenditeBol(cn, Variant("D"), Variant("09")), Currency());
}

// The one-statement move of a progressive: a missing row is created with the
// amounts, an existing one moves by them, other keys stay.
TEST_P(RegistriIvaTabelle, MovimentoProgressivi) {
    clsProgressiviIva prog;
    prog.cn = cn;
    cn->Execute("DELETE FROM [Progressivi Registri Iva]");
    // The VAT is Null on purpose: moving it by -4.4 must give -4.4, whereas plain addition to Null
    // in SQL would stay Null.
    cn->Execute("INSERT INTO [Progressivi Registri Iva] ([IndicatoreFisso], [IndTipoRecord], [TipoRegistroIva], "
                "[NumRegistroIva], [CodiceIva], [Imponibile], [IVA]) VALUES ('PI', 'R', '1', '01', '22', 100.1, NULL)");
    prog.MuoviProgressivoIva("PI", "R", "1", "01", "22", Currency::fromDouble(0.2), Currency::fromDouble(-4.4), Variant("io"), 3);
    // No D row exists yet, so this call creates it with -20 and -4.4. The next call finds it and
    // adds 110 and 24.2, which leaves 90 and 19.8.
    prog.MuoviProgressivoIva("PI", "D", "1", "01", "22", Currency::fromDouble(-20), Currency::fromDouble(-4.4), Variant("io"), 3);
    prog.MuoviProgressivoIva("PI", "D", "1", "01", "22", Currency::fromDouble(110), Currency::fromDouble(24.2), Variant("io"), 3);
    EXPECT_EQ(Righe("SELECT [IndTipoRecord], [Imponibile], [IVA], [clientName], [hWnd] FROM [Progressivi Registri Iva] "
                    "ORDER BY [IndTipoRecord]"),
              QStringList({"D|90|19,8|io|3", "R|100,3|-4,4|io|3"}));
}

// The TEST_P bodies above are only patterns; this line creates the actual tests, once per kind of
// database.
RAVO_BOTH_KINDS(RegistriIvaTabelle);

} // namespace
