// Invoices shaped as real suppliers write them, on both kinds: one table of
// schema-valid documents (rounding at document and summary level, totals missing,
// net of withholding, negative or zero, stamp duty outside the summaries, lines
// that disagree with the summaries, split payment, integration documents and
// self-invoices, natures without standard codes), each with the rows of its
// registrations, its due dates and its log lines. Every registration balances.
#include "ImportFixture.h"
#include "runtime/VbRuntime.h"
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::test;

namespace {

// Runs a table of supplier documents through the importer and compares what each leaves in the
// database with literal text. SetUp adds the VAT codes and the split payment account that the
// cases rely on; the small builders L, R and P fill the parts of a document. For each case the
// test empties the tables it compares, alters a default document, checks it against the schema,
// then sends it to the ordinary or the reverse charge import. Rows, due dates and log are then
// read back as joined strings, so order and number format count as much as the amounts. Cases
// share one database, which is why the clearing step must come first.
class ImportDocumentiFornitori : public ImportRCDb {
protected:
    // The base fixture runs first because it provides the connection used here. A skip or a fatal
    // assertion inside it only returns from that call, so both are tested before the connection is
    // touched.
    void SetUp() override {
        ImportRCDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const char* const conti[][3] = {{"0403002", "IVA c/vendite split payment", "0"}};
        InserisciPianoConti(cn, conti);
        // Codes the standard settings do not name: split payment, and natures whose
        // flags alone would mix them (San Marino and not-subject codes sort first).
        cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva], [Flag Fatture Esenti], "
                    "[Flag Altre Esenzioni], [Natura operazione fattura PA], [Flag Split Payment fattura PA]) VALUES "
                    "('S22', 22, 'Split payment 22%', '0', 0, 0, 1), "
                    "('0SM', 0, 'N.I. San Marino', '1', 0, 12, 0), "
                    "('0NS', 0, 'Non soggetta', '0', 1, 8, 0), "
                    "('E15', 0, 'Esclusa art. 15', '1', 0, 1, 0), "
                    "('E10', 0, 'Esente art. 10', '0', 1, 4, 0)");
        // The row is inserted only when the table is empty, since the UPDATE below would otherwise
        // match nothing and leave the split payment account unset.
        if (Conta("SELECT count(*) FROM [Riferimenti Contabili]") == 0)
            cn->Execute("INSERT INTO [Riferimenti Contabili] ([SottIVASplitPaymentVend]) VALUES ('0403002')");
        // Without a WHERE clause, this also covers a row that the base fixture already stored with
        // another account.
        cn->Execute("UPDATE [Riferimenti Contabili] SET [SottIVASplitPaymentVend] = '0403002'");
    }
    // "document amount|instalment|due date" of every due date, by number.
    QStringList Scadenze() {
        QStringList out;
        // The order by progressive number makes the joined text stable; without it a case with
        // several instalments could compare differently from run to run.
        AccodaRighe(out, "SELECT [Importo Documento], [Importo Scadenza], [Data Scadenza] FROM [Scadenziario] "
                         "ORDER BY [Numero Progressivo]");
        return out;
    }
};

// The defaults describe a line taxed at 22% with no nature. A zero-rated line must pass both
// "0.00" and its nature, as the N6, N1 and N4 cases do.
LineaFE L(const char* importo, const char* aliquota = "22.00", const char* natura = "") {
    LineaFE l;
    l.prezzoTotale = importo;
    l.aliquota = aliquota;
    l.natura = natura;
    return l;
}
// The default "I" stands for ordinary VAT and "S" selects split payment. Zero-rated summaries pass
// an empty string instead, to override the default. Amounts stay text, so the document carries
// exactly the decimals written in the case.
RiepilogoFE R(const char* imponibile, const char* imposta, const char* aliquota = "22.00", const char* natura = "",
              const char* esigibilita = "I", const char* arrotondamento = "") {
    RiepilogoFE r;
    r.imponibile = imponibile;
    r.imposta = imposta;
    r.aliquota = aliquota;
    r.natura = natura;
    r.esigibilita = esigibilita;
    r.arrotondamento = arrotondamento;
    return r;
}
// Sets the amount alone; other fields keep the defaults of PagamentoFE. The expected due dates all
// read 30/04/2019 although no case sets a date.
PagamentoFE P(const char* importo) {
    PagamentoFE p;
    p.importo = importo;
    return p;
}

TEST_P(ImportDocumentiFornitori, TabellaDiDocumenti) {
    // The prepara function changes a default document, whose untouched amounts are 100.00 taxable,
    // 22.00 VAT and 122.00 total. Cases that set no payment expect no due date row, yet the
    // imported ones among them still expect the line held in scad. A refused case leaves rows and
    // due dates empty, which is checked too.
    struct Caso {
        const char* nome;
        std::function<void(FatturaDiProva&)> prepara;
        bool importata;
        QStringList righe;      // every registration's rows: kind|row|side|account|amount|VAT code|taxable|counterpart|description
        QStringList scadenze;   // document amount|instalment|due date
        QStringList log;
    };
    const QString scad = "- Sono state generate automaticamente delle nuove scadenze per questo documento, si consiglia "
                         "di verificarle";
    // Expected only by the two reverse charge cases: they also register the seller as a customer,
    // and the loop empties the customer table before each case, so the code is 000001 each time.
    const QString cliente = "- Creato il nuovo cliente con codice '000001' con i dati minimi, verificare e completare i "
                            "dati anagrafici.";
    // The seller's number of the sample fails the check digit: imported as given, and told.
    const QString partitaIvaErrata = "- Attenzione la partita IVA del nuovo cliente con codice '000001' vale "
                                     "'01234567890' ma la cifra di controllo della partita IVA è errata: non è una "
                                     "partita IVA italiana valida, verificarla subito.";
    const Caso casi[] = {
        {"arrotondamento del documento: il fornitore per il totale",
         [](FatturaDiProva& f) {
             // 28.42 + 6.25 = 34.67, and the document rounding of -0.35 gives 34.32 for the
             // supplier. The rounding row keeps the debit side with a negative amount instead of
             // moving to credit.
             f.linee = {L("28.42")};
             f.riepiloghi = {R("28.42", "6.25")};
             f.arrotondamentoDocumento = "-0.35";
             f.totale = "34.32";
             f.pagamenti = {P("34.32")};
         },
         true,
         {"|001|A|0401001|34.32||0|000001|", "|002|D|0701001|28.42||0||Fornitore Spa",
          "|003|D|0701003|-0.35||0||Arrotondamenti", "I|001|D|0601001|6.25|22|28.42||"},
         {"-34.32|-34.32|30/04/2019"},
         {scad}},
        {"arrotondamento nel documento e nel riepilogo",
         [](FatturaDiProva& f) {
             // Two roundings merge into one row: 0.49 from the document and -0.01 from the summary
             // make 0.48. The cost row follows the lines (100.01) while the VAT row follows the
             // summary (100), and 100.01 + 0.48 + 22 = 122.49.
             f.linee = {L("100.01")};
             f.riepiloghi = {R("100.00", "22.00", "22.00", "", "I", "-0.01")};
             f.arrotondamentoDocumento = "0.49";
             f.totale = "122.49";
             f.pagamenti = {P("122.49")};
         },
         true,
         {"|001|A|0401001|122.49||0|000001|", "|002|D|0701001|100.01||0||Fornitore Spa",
          "|003|D|0701003|0.48||0||Arrotondamenti", "I|001|D|0601001|22|22|100||"},
         {"-122.49|-122.49|30/04/2019"},
         {scad}},
        {"senza totale, con ritenuta: l'importo del documento è quello registrato",
         [](FatturaDiProva& f) {
             // The supplier is credited with the gross 5.00 + 1.10 = 6.10, then debited 1.00
             // against the withholding account. The due date therefore holds 6.10 as document
             // amount and 5.10 as instalment, both negative because they are owed.
             f.linee = {L("5.00")};
             f.riepiloghi = {R("5.00", "1.10")};
             f.ritenuta = "1.00";
             // An absent total produces no difference line. A total written as 0.00 is a stated
             // value instead: its case further down expects a difference of -122,00.
             f.totale.clear();
             f.pagamenti = {P("5.10")};
         },
         true,
         {"|001|A|0401001|6.1||0|000001|", "|002|D|0701001|5||0||Fornitore Spa",
          "|003|D|0401001|1||0|000001|Fornitore Spa", "|004|A|0402001|1||0||Fornitore Spa",
          "I|001|D|0601001|1.1|22|5||"},
         {"-6.1|-5.1|30/04/2019"},
         {scad}},
        {"totale scritto al netto della ritenuta",
         [](FatturaDiProva& f) {
             // The registration ignores the written 1020.00 and credits 1000 + 220 = 1220. The
             // logged difference is file total minus registered total, 1020 - 1220 = -200, so its
             // sign shows which side is larger.
             f.linee = {L("1000.00")};
             f.riepiloghi = {R("1000.00", "220.00")};
             f.ritenuta = "200.00";
             f.totale = "1020.00";
             f.pagamenti = {P("1020.00")};
         },
         true,
         {"|001|A|0401001|1220||0|000001|", "|002|D|0701001|1000||0||Fornitore Spa",
          "|003|D|0401001|200||0|000001|Fornitore Spa", "|004|A|0402001|200||0||Fornitore Spa",
          "I|001|D|0601001|220|22|1000||"},
         {"-1220|-1020|30/04/2019"},
         {"- Attenzione per la fattura n. 123/FT l'importo totale del documento (1.020,00) differisce dal totale "
          "registrato al fornitore (1.220,00): differenza di -200,00, verificarla.",
          scad}},
        {"bollo fuori dai riepiloghi",
         [](FatturaDiProva& f) {
             // The stamp duty gets no row of its own: the supplier stays at 122 and the 2.00
             // appears only as the difference in the log.
             f.bollo = "2.00";
             f.totale = "124.00";
         },
         true,
         {"|001|A|0401001|122||0|000001|", "|002|D|0701001|100||0||Fornitore Spa", "I|001|D|0601001|22|22|100||"},
         {},
         {"- Attenzione per la fattura n. 123/FT l'importo totale del documento (124,00) differisce dal totale "
          "registrato al fornitore (122,00): differenza di 2,00, verificarla.",
          scad}},
        {"totale 0.00",
         [](FatturaDiProva& f) { f.totale = "0.00"; },
         true,
         {"|001|A|0401001|122||0|000001|", "|002|D|0701001|100||0||Fornitore Spa", "I|001|D|0601001|22|22|100||"},
         {},
         {"- Attenzione per la fattura n. 123/FT l'importo totale del documento (0,00) differisce dal totale "
          "registrato al fornitore (122,00): differenza di -122,00, verificarla.",
          scad}},
        {"totali negativi",
         [](FatturaDiProva& f) {
             // Negative amounts keep the sides of a normal invoice and change sign only, so the
             // supplier stays on credit with -122 and the due date turns positive.
             f.linee = {L("-100.00")};
             f.riepiloghi = {R("-100.00", "-22.00")};
             f.totale = "-122.00";
             f.pagamenti = {P("-122.00")};
         },
         true,
         {"|001|A|0401001|-122||0|000001|", "|002|D|0701001|-100||0||Fornitore Spa", "I|001|D|0601001|-22|22|-100||"},
         {"122|122|30/04/2019"},
         {scad}},
        {"righe discordi dai riepiloghi: la differenza sugli arrotondamenti",
         [](FatturaDiProva& f) { f.linee = {L("90.00")}; },
         true,
         {"|001|A|0401001|122||0|000001|", "|002|D|0701001|90||0||Fornitore Spa",
          "|003|D|0701003|10||0||Arrotondamenti", "I|001|D|0601001|22|22|100||"},
         {},
         {"- Attenzione per la fattura n. 123/FT le righe del documento differiscono dai riepiloghi IVA di 10,00: la "
          "differenza è stata registrata sul sottoconto degli arrotondamenti, verificarla.",
          scad}},
        {"split payment: il fornitore per l'imponibile",
         [](FatturaDiProva& f) {
             // Split VAT is debited under code S22 and credited to 0403002, so the supplier gets
             // 100 and both sides reach 122. The document total keeps its default of 122.00, which
             // matches the registered total, so no difference is logged.
             f.riepiloghi = {R("100.00", "22.00", "22.00", "", "S")};
             f.pagamenti = {P("100.00")};
         },
         true,
         {"|001|A|0401001|100||0|000001|", "|002|D|0701001|100||0||Fornitore Spa",
          "|003|A|0403002|22||0||IVA split payment", "I|001|D|0601001|22|S22|100||"},
         {"-100|-100|30/04/2019"},
         {scad}},
        {"split payment su un riepilogo di due",
         [](FatturaDiProva& f) {
             // Only the first summary is split. The supplier is credited 150 + 5 = 155, the other
             // 22 goes to the split payment account, and 155 + 22 matches the written 177.00. The
             // two lines share one cost row of 150.
             f.linee = {L("100.00"), L("50.00", "10.00")};
             f.riepiloghi = {R("100.00", "22.00", "22.00", "", "S"), R("50.00", "5.00", "10.00")};
             f.totale = "177.00";
             f.pagamenti = {P("155.00")};
         },
         true,
         {"|001|A|0401001|155||0|000001|", "|002|D|0701001|150||0||Fornitore Spa",
          "|003|A|0403002|22||0||IVA split payment", "I|001|D|0601001|22|S22|100||", "I|002|D|0601001|5|10|50||"},
         {"-155|-155|30/04/2019"},
         {scad}},
        // The file's total written net of the split VAT: the line tells the registered
        // total from what the supplier is credited.
        {"split payment, totale del file al netto dell'IVA in scissione",
         [](FatturaDiProva& f) {
             f.riepiloghi = {R("100.00", "22.00", "22.00", "", "S")};
             f.totale = "100.00";
             f.pagamenti = {P("100.00")};
         },
         true,
         {"|001|A|0401001|100||0|000001|", "|002|D|0701001|100||0||Fornitore Spa",
          "|003|A|0403002|22||0||IVA split payment", "I|001|D|0601001|22|S22|100||"},
         {"-100|-100|30/04/2019"},
         {"- Attenzione per la fattura n. 123/FT l'importo totale del documento (100,00) differisce dal totale "
          "registrato (122,00: 100,00 accreditati al fornitore e 22,00 di IVA in scissione dei pagamenti): "
          "differenza di -22,00, verificarla.",
          scad}},
        // The summary's rounding already in the lines: the difference cancels it and no
        // rounding row is written.
        {"arrotondamento del riepilogo compreso nelle righe",
         [](FatturaDiProva& f) {
             // Lines plus summary rounding give 100.00 + 0.01 = 100.01 against a taxable amount of
             // 100.00, a difference of -0.01. Added to the declared 0.01 it makes zero, hence a
             // log line in place of a row.
             f.linee = {L("100.00")};
             f.riepiloghi = {R("100.00", "22.00", "22.00", "", "I", "0.01")};
             f.totale = "122.00";
             f.pagamenti = {P("122.00")};
         },
         true,
         {"|001|A|0401001|122||0|000001|", "|002|D|0701001|100||0||Fornitore Spa", "I|001|D|0601001|22|22|100||"},
         {"-122|-122|30/04/2019"},
         {"- Per la fattura n. 123/FT la differenza di arrotondamento di -0,01 pareggia gli arrotondamenti indicati nel "
          "documento: nessuna riga di arrotondamento registrata.",
          scad}},
        {"split payment senza un codice IVA per esso",
         [](FatturaDiProva& f) {
             // The split payment code added in SetUp is at 22%. The ordinary 10% code, used by the
             // two-summary case above, must not be taken in its place, so the document is refused.
             f.linee = {L("100.00", "10.00")};
             f.riepiloghi = {R("100.00", "10.00", "10.00", "", "S")};
             f.totale = "110.00";
         },
         false,
         {},
         {},
         {"- Attenzione la fattura n. FT123 riporta IVA all'aliquota '10' in scissione dei pagamenti (esigibilità "
          "'S'), da versare all'Erario: impostare nella tabella dei codici IVA un codice con aliquota 10 e il flag "
          "'Split Payment', impossibile proseguire."}},
        {"integrazione TD17 senza natura N6",
         [](FatturaDiProva& f) { f.tipo = "TD17"; },
         false,
         {},
         {},
         {"- Attenzione il documento n. FT123 è di tipo TD17 (integrazione/autofattura per acquisto servizi "
          "dall'estero): non è una fattura di acquisto dal cedente, impossibile proseguire. Registrare "
          "l'integrazione a mano, oppure con l'import delle fatture reverse charge se i riepiloghi riportano la "
          "natura N6."}},
        {"TD28",
         [](FatturaDiProva& f) { f.tipo = "TD28"; },
         false,
         {},
         {},
         {"- Attenzione il documento n. FT123 è di tipo TD28 (acquisti da San Marino con IVA (fattura cartacea)): non "
          "è una fattura di acquisto dal cedente, impossibile proseguire. Registrare il documento a mano."}},
        {"integrazione TD17 con natura N6: l'import reverse charge",
         [](FatturaDiProva& f) {
             // The file carries no VAT, so 22% of 1000.00 is worked out by the import. Three
             // registrations result: the purchase with 220 of VAT, the matching sale, and the 1000
             // really owed. Account 0602001 is credited in the first and debited in the second,
             // ending at zero.
             f.tipo = "TD17";
             f.linee = {L("1000.00", "0.00", "N6.9")};
             f.riepiloghi = {R("1000.00", "0.00", "0.00", "N6.9", "")};
             f.totale = "1000.00";
             f.pagamenti = {P("1000.00")};
         },
         true,
         {"|001|A|0401001|1220||0|000001|", "|002|A|0602001|220||0||Fornitore Spa",
          "|003|D|0401001|1220||0|000001|Fornitore Spa", "I|001|D|0601001|220|RC22|1000||",
          "|001|D|0501001|1220||0|000001|", "|002|D|0602001|220||0||Fornitore Spa",
          "|003|A|0501001|1220||0|000001|Fornitore Spa", "I|001|A|0403001|220|RC22|1000||",
          "|001|D|0701001|1000||0||", "|002|A|0401001|1000||0|000001|"},
         {"-1000|-1000|30/04/2019"},
         {cliente, partitaIvaErrata, scad}},
        {"reverse charge con arrotondamento del documento",
         [](FatturaDiProva& f) {
             // VAT is 1000.40 x 22% = 220.088, rounded to 220.09, making 1220.49 in the first two
             // registrations. The document rounding enters only the third, where 1000.40 - 0.40 =
             // 1000.
             f.linee = {L("1000.40", "0.00", "N6.7")};
             f.riepiloghi = {R("1000.40", "0.00", "0.00", "N6.7", "")};
             f.arrotondamentoDocumento = "-0.40";
             f.totale = "1000.00";
             f.pagamenti = {P("1000.00")};
         },
         true,
         {"|001|A|0401001|1220.49||0|000001|", "|002|A|0602001|220.09||0||Fornitore Spa",
          "|003|D|0401001|1220.49||0|000001|Fornitore Spa", "I|001|D|0601001|220.09|RC22|1000.4||",
          "|001|D|0501001|1220.49||0|000001|", "|002|D|0602001|220.09||0||Fornitore Spa",
          "|003|A|0501001|1220.49||0|000001|Fornitore Spa", "I|001|A|0403001|220.09|RC22|1000.4||",
          "|001|D|0701001|1000.4||0||", "|002|D|0701003|-0.4||0||Arrotondamenti", "|003|A|0401001|1000||0|000001|"},
         {"-1000|-1000|30/04/2019"},
         {cliente, partitaIvaErrata, scad}},
        {"nature senza codici standard: solo un codice della stessa natura",
         [](FatturaDiProva& f) {
             // N1 must give E15 and N4 must give E10. Codes 0SM and 0NS have the same exemption
             // flags and sort earlier, so a choice made on flags and order would pick them.
             f.linee = {L("10.00", "0.00", "N1"), L("20.00", "0.00", "N4")};
             f.riepiloghi = {R("10.00", "0.00", "0.00", "N1", ""), R("20.00", "0.00", "0.00", "N4", "")};
             f.totale = "30.00";
         },
         true,
         {"|001|A|0401001|30||0|000001|", "|002|D|0701001|30||0||Fornitore Spa", "I|001|D|0601001|0|E15|10||",
          "I|002|D|0601001|0|E10|20||"},
         {},
         {scad}},
        {"natura senza un codice di quella natura",
         [](FatturaDiProva& f) {
             // Zero-rated codes exist, but a code of another nature is not an acceptable
             // substitute, so the import stops without writing.
             f.linee = {L("10.00", "0.00", "N5")};
             f.riepiloghi = {R("10.00", "0.00", "0.00", "N5", "")};
             f.totale = "10.00";
         },
         false,
         {},
         {},
         {"- Attenzione non è stato possibile trovare un codice IVA con aliquota '0', impossibile proseguire."}},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        // Emptying the numbering table along with the registrations makes each case start again
        // from number 1, which the checks below depend on. Suppliers are not emptied, so no case
        // expects a supplier creation line.
        for (const char* t : {"Prima Nota", "Scadenziario", "Progressivi Numerazione Ravo", "Anagrafica Clienti"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(t)));
        FatturaDiProva f;
        k.prepara(f);
        // An invalid document would test the wrong thing, so this assertion is fatal and ends the
        // whole table, not just the current case.
        ASSERT_EQ(ErroriSchema(f.Xml(), false), "");
        const QString percorso = File(f);
        LogImportFE log;
        qint32 numero = 0;
        bool fatto = false;
        // The importer's own test of the file picks the route. TD17 with N6.9 goes to reverse
        // charge, while TD17 without it falls to the ordinary import, which refuses it.
        if (importFE.IsFatturaReverseCharge(percorso)) {
            const ServiziImportRevChargeFE s = ServiziRC();
            fatto = importFE.ImportFatturaPAPRPrimaNotaRevCharge(nullptr, percorso, "", s, log, numero, Variant("PC1"), 7);
        } else {
            fatto = importFE.ImportFatturaPAPRPrimaNota(nullptr, percorso, "", Servizi(), log, numero, Variant("PC1"), 7);
        }
        EXPECT_EQ(fatto, k.importata);
        EXPECT_EQ(log.righe.join("\n").toStdString(), k.log.join("\n").toStdString());
        // Registrations are counted, then read as 1 to the count. This holds only while numbers
        // are consecutive from 1; a gap would show up as missing rows in the comparison.
        const long registrazioni = Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]");
        QStringList righe;
        for (int n = 1; n <= registrazioni; ++n) {
            righe << Righe(n);
            // Each registration must balance by itself, so an error in one cannot be hidden by an
            // opposite error in another of the same document.
            EXPECT_TRUE(Sbilancio(n).isZero()) << n << " " << Sbilancio(n).toDecimalText().toStdString();
        }
        EXPECT_EQ(righe.join("\n").toStdString(), k.righe.join("\n").toStdString());
        EXPECT_EQ(Scadenze().join("\n").toStdString(), k.scadenze.join("\n").toStdString());
        // A reverse charge document makes three registrations but still returns the number of the
        // first. The value is not checked for refused documents.
        if (k.importata) { EXPECT_EQ(numero, 1); }
        // Refused documents must also close whatever transaction they opened, or the next case
        // would run inside it.
        EXPECT_EQ(cn->TransactionLevel(), 0);
    }
    // Checked once after the loop, because the message list is not cleared between cases: a box
    // shown by any document fails here.
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace

// A parameterized test needs an instantiation to run, and this line supplies it for both kinds.
RAVO_BOTH_KINDS(ImportDocumentiFornitori);
