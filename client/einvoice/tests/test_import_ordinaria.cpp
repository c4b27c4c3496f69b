// The ordinary invoice into the journal, on both kinds: the rows, counters and
// log lines of a table of documents, the stops, the questions, the rounding,
// the transcoding window, a failure half-way, two workstations, and the due dates.
#include "ImportFixture.h"
#include "db/DbError.h"
#include "runtime/VbRuntime.h"
#include "ui/DataDiversaPrompt.h"
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::test;

// L and R build lines and summaries as in the other import tests, with this file's
// defaults: a namespace of its own keeps them apart when the sources share a unit.
namespace import_ordinaria {
namespace {

// An empty subclass gives these tests a suite name of their own: GoogleTest ties each TEST_P and
// its instantiation to the class name, so the instantiation at the end of the namespace applies to
// the tests written on this class and to no other user of ImportDb.
class ImportOrdinaria : public ImportDb {};

// Amounts and rates stay text, as the XML carries them, so a case can give eight decimals or a
// value the importer must refuse. The nature is not among the parameters: a case that needs one
// sets it on the line afterwards.
LineaFE L(const char* importo, const char* aliquota = "22.00", const char* tipo = "", const char* contropartita = "") {
    LineaFE l;
    l.prezzoTotale = importo;
    l.aliquota = aliquota;
    l.tipoCessione = tipo;
    l.contropartita = contropartita;
    return l;
}
// The rounding is text too, and empty by default, which differs from "0.00" in that no amount is
// given. The tax is never computed from the rate here: each case writes both, so a summary can
// disagree with its lines on purpose.
RiepilogoFE R(const char* imponibile, const char* imposta, const char* aliquota = "22.00", const char* natura = "",
              const char* arrotondamento = "") {
    RiepilogoFE r;
    r.imponibile = imponibile;
    r.imposta = imposta;
    r.aliquota = aliquota;
    r.natura = natura;
    r.arrotondamento = arrotondamento;
    return r;
}

// The cases run in sequence on one database and each registration stays there for the next, so the
// expected numbers, the counters and the balances at the end depend on all of them together. A
// case added to the table shifts those totals, and one without a VAT row shifts the protocol count
// as well.
TEST_P(ImportOrdinaria, RigheDiUnaTabellaDiDocumenti) {
    struct Caso {
        const char* nome;
        // It gets the services as well as the document because some outcomes depend on the
        // accounts set for the run, not on the invoice: the case with the professional's fund sets
        // a posting reason and a cost account of its own.
        std::function<void(FatturaDiProva&, ServiziImportFE&)> prepara;
        QStringList righe;   // kind|row|side|account|amount|VAT code|taxable|supplier|description
        QStringList log;
        // False for documents the importer takes although the schema would not, such as a currency
        // with blanks around it: the schema check is then skipped, while the posting is still
        // checked in full.
        bool valida = true;   // the document passes the schema
    };
    // None of these cases gives payment data, so the import makes the due dates itself and says
    // so. That is why this line closes the expected log of each case, even of the document without
    // amounts.
    const QString scad = "- Sono state generate automaticamente delle nuove scadenze per questo documento, si consiglia di verificarle";
    const Caso casi[] = {
        {"fattura",
         [](FatturaDiProva& f, ServiziImportFE&) {
             // The two lines of 100.00 go to the same cost account and become one row of 200, not
             // two. With the tax of 44 the supplier is credited 244, and the VAT row carries its
             // taxable amount of 200 beside the tax.
             f.linee = {L("100.00"), L("100.00")};
             f.riepiloghi = {R("200.00", "44.00")};
         },
         {"|001|A|0401001|244||0|000001|", "|002|D|0701001|200||0||Fornitore Spa", "I|001|D|0601001|44|22|200||"},
         {scad}},
        {"nota di credito",
         [](FatturaDiProva& f, ServiziImportFE&) {
             // A credit note keeps its amounts positive and swaps the sides instead: the
             // supplier's 122 goes to D, the cost of 100 and the tax of 22 to A.
             f.tipo = "TD04";
             f.linee = {L("100.00")};
             f.riepiloghi = {R("100.00", "22.00")};
         },
         {"|001|D|0401001|122||0|000001|", "|002|A|0701001|100||0||Fornitore Spa", "I|001|A|0601001|22|22|100||"},
         {scad}},
        {"ritenuta senza conti da professionista",
         [](FatturaDiProva& f, ServiziImportFE&) {
             // The supplier is first credited with the whole 1220 and then debited with the 200
             // withheld, which is credited to 0402001. Its open balance from this document is thus
             // 1020, while the invoice total can still be read in row 001.
             f.linee = {L("1000.00")};
             f.riepiloghi = {R("1000.00", "220.00")};
             f.ritenuta = "200.00";
         },
         {"|001|A|0401001|1220||0|000001|", "|002|D|0701001|1000||0||Fornitore Spa",
          "|003|D|0401001|200||0|000001|Fornitore Spa", "|004|A|0402001|200||0||Fornitore Spa",
          "I|001|D|0601001|220|22|1000||"},
         {scad}},
        {"ritenuta e cassa da professionista",
         [](FatturaDiProva& f, ServiziImportFE& s) {
             // The fund's 40 belongs to the taxable amount but not to the lines: 1000 + 40 = 1040,
             // tax 228.80, total 1268.80. It gets a row of its own on 0701010, and the cost goes
             // to the account set here for professionals, not to the ordinary 0701001.
             f.linee = {L("1000.00")};
             f.cassa = "40.00";
             f.riepiloghi = {R("1040.00", "228.80")};
             f.ritenuta = "200.00";
             s.avar_CausaleFattureAcqProf = "FP";
             s.avar_CostiStandardProf = "0701009";
         },
         {"|001|A|0401001|1268.8||0|000001|", "|002|D|0701009|1000||0||Fornitore Spa",
          "|003|D|0701010|40||0||Fornitore Spa", "|004|D|0401001|200||0|000001|Fornitore Spa",
          "|005|A|0402001|200||0||Fornitore Spa", "I|001|D|0601001|228.8|22|1040||"},
         {scad}},
        {"arrotondamento, sconto e oneri accessori",
         [](FatturaDiProva& f, ServiziImportFE&) {
             // The discount line is netted into the cost (100 - 10 = 90), while the accessory
             // charge of 5 goes to 0701003. The summary's rounding of -0.01 uses that same account
             // but stays a separate row. Check: 90 + 5 - 0.01 = 94.99, plus 20.90 of tax gives
             // 115.89.
             f.linee = {L("100.00"), L("-10.00", "22.00", "SC"), L("5.00", "22.00", "AC")};
             f.riepiloghi = {R("94.99", "20.90", "22.00", "", "-0.01")};
         },
         {"|001|A|0401001|115.89||0|000001|", "|002|D|0701001|90||0||Fornitore Spa",
          "|003|D|0701003|5||0||Fornitore Spa", "|004|D|0701003|-0.01||0||Arrotondamenti",
          "I|001|D|0601001|20.9|22|94.99||"},
         {scad}},
        {"totali di riga a 8 decimali sommati esatti",
         [](FatturaDiProva& f, ServiziImportFE&) {
             // The line totals must be summed before they are rounded: the exact sum is 100.00.
             // Rounded one by one they would give 3 x 33.33 = 99.99, and a cent of difference
             // would appear that the document does not have.
             f.linee = {L("33.33333333"), L("33.33333333"), L("33.33333334")};
             f.riepiloghi = {R("100.00", "22.00")};
         },
         {"|001|A|0401001|122||0|000001|", "|002|D|0701001|100||0||Fornitore Spa", "I|001|D|0601001|22|22|100||"},
         {scad}},
        {"un centesimo di differenza all'arrotondamento",
         [](FatturaDiProva& f, ServiziImportFE&) {
             // The opposite case, where the difference is real: 50.004 + 50.004 = 100.008 is
             // posted as 100.01, but the two summaries add up to 100.00. The missing -0.01 goes to
             // the roundings' account with a log line, and the entry closes at 116 = 100.01 - 0.01
             // + 11 + 5. Two rates are used, so there are two VAT rows.
             f.linee = {L("50.004"), L("50.004", "10.00")};
             f.riepiloghi = {R("50.00", "11.00"), R("50.00", "5.00", "10.00")};
         },
         {"|001|A|0401001|116||0|000001|", "|002|D|0701001|100.01||0||Fornitore Spa",
          "|003|D|0701003|-0.01||0||Arrotondamenti", "I|001|D|0601001|11|22|50||", "I|002|D|0601001|5|10|50||"},
         {"- Per la fattura n. 123/FT la differenza di arrotondamento di -0,01 è stata registrata sul sottoconto degli "
          "arrotondamenti.",
          scad}},
        {"natura senza aliquota e divisa con spazi",
         [](FatturaDiProva& f, ServiziImportFE&) {
             // The blanks around the currency are ignored, whereas lower case is not: "eur" is
             // among the stops of the next test. With a rate of zero the VAT code comes from the
             // nature, N2.2 giving the code N22, and the row is written although its tax is 0.
             f.divisa = " EUR ";
             f.linee = {L("50.00", "0.00")};
             f.linee[0].natura = "N2.2";
             f.riepiloghi = {R("50.00", "0.00", "0.00", "N2.2")};
         },
         {"|001|A|0401001|50||0|000001|", "|002|D|0701001|50||0||Fornitore Spa", "I|001|D|0601001|0|N22|50||"},
         {scad},
         false},
        {"importi di 11 cifre, come lo schema li ammette",
         [](FatturaDiProva& f, ServiziImportFE&) {
             // 81967213114.74 + 18032786885.24 = 99999999999.98, which must come back to the last
             // cent in all three rows: an arithmetic losing precision at this size would show
             // here.
             f.linee = {L("81967213114.74")};
             f.riepiloghi = {R("81967213114.74", "18032786885.24")};
             f.totale = "99999999999.98";
         },
         {"|001|A|0401001|99999999999.98||0|000001|", "|002|D|0701001|81967213114.74||0||Fornitore Spa",
          "I|001|D|0601001|18032786885.24|22|81967213114.74||"},
         {scad}},
        {"senza riepiloghi",
         [](FatturaDiProva& f, ServiziImportFE&) {
             // With neither lines nor summaries the supplier's row of 0 is the whole registration.
             // It takes a registration number but, having no VAT row, no protocol, which is why
             // the register's counter is one behind at the end of the test.
             f.linee = {};
             f.riepiloghi = {};
         },
         {"|001|A|0401001|0||0|000001|"},
         {scad},
         false},
    };
    int numeroAtteso = 0;
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        FatturaDiProva f;
        // Same seller and same number throughout, so the date is what tells the documents apart;
        // without it the second one would raise the duplicate question. Starting from 10 keeps the
        // day at two digits without padding: the ten cases run from 10 to 19 April, and there is
        // room up to the 30th.
        f.data = QStringLiteral("2019-04-%1").arg(numeroAtteso + 10);   // another document each time
        // New services for each case, because a preparation may change the accounts: those of the
        // professional's case would otherwise still be in force for the cases after it.
        ServiziImportFE s = Servizi();
        k.prepara(f, s);
        // Checked after the preparation and before the import, so a case whose XML is malformed by
        // mistake fails here, with the schema's own message, and not as a wrong posting.
        if (k.valida) { EXPECT_EQ(ErroriSchema(f.Xml(), false), ""); }
        LogImportFE log;
        qint32 numero = 0;
        ASSERT_TRUE(Importa(f, log, numero, "", &s)) << log.righe.join("\n").toStdString();
        EXPECT_EQ(numero, ++numeroAtteso);
        EXPECT_EQ(Righe(numero).join("\n").toStdString(), k.righe.join("\n").toStdString());
        EXPECT_EQ(log.righe.join("\n").toStdString(), k.log.join("\n").toStdString());
        EXPECT_EQ(log.numeroLogGenerati, log.righe.size());
        // Debits and credits of the registration must cancel out, whatever rows the case lists.
        // With withholding and fund, for example, A holds 1268.80 + 200 and D holds 1000 + 40 +
        // 200 + 228.80, both 1468.80.
        EXPECT_TRUE(Sbilancio(numero).isZero()) << Sbilancio(numero).toDecimalText().toStdString();
    }
    // Counters: the last registration and the purchase register's protocol.
    EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), numeroAtteso);
    // The stored counter must agree with the rows counted just above: a number used without
    // updating it, or the reverse, would make the next registration collide or leave a gap.
    EXPECT_EQ(vb::CLng(Leggi("SELECT [UltimaRegistrazionePN] FROM [Progressivi Azienda Ravo]")), numeroAtteso);
    EXPECT_EQ(vb::CLng(Leggi("SELECT [NumeroUltimoDoc] FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '2' "
                             "AND [NumeroRegistro] = '01'")),
              numeroAtteso - 1) << "the document without summaries leaves the register";
    // The balances equal a recomputation from the rows.
    EXPECT_EQ(Leggi("SELECT coalesce([SaldoAverePeriodo], 0) - coalesce([SaldoDarePeriodo], 0) FROM "
                    "[Anagrafica Fornitori] WHERE [Codice Cliente] = '000001'")
                  .toCurrency(),
              Leggi("SELECT sum(CASE WHEN [DareAvere] = 'A' THEN [ImportoMovimento] ELSE -[ImportoMovimento] END) FROM "
                    "[Prima Nota] WHERE [CodClienteFornitore] = '000001'")
                  .toCurrency());
    // The second part of the balance text is compared with the debits alone. The credit note
    // posted its 100 on this same account on side A, so it must not lower this figure.
    EXPECT_EQ(Saldo("0701001").section('/', 1, 1),
              Importo(Leggi("SELECT sum([ImportoMovimento]) FROM [Prima Nota] WHERE [ContoPrimaNota] = '0701001' AND "
                            "[DareAvere] = 'D'")));
    EXPECT_TRUE(ui.messages.empty());
}

// Each case stops the import at a different point, and each must leave the archive as it was: no
// rows, no counters moved, no new supplier, no open transaction. The exact log is compared too,
// since it is all the user learns of a stopped file.
TEST_P(ImportOrdinaria, Arresti) {
    struct Caso {
        const char* nome;
        std::function<void(FatturaDiProva&, ServiziImportFE&)> prepara;
        // Answers for the questions the case is expected to raise, in order. Their number is also
        // the expected number of questions, so a stop that needs no decision has an empty list and
        // must not ask.
        std::vector<MsgBoxResult> risposte;
        QStringList log;
    };
    const Caso casi[] = {
        {"altro cessionario, No",
         [](FatturaDiProva& f, ServiziImportFE&) { f.pivaCessionario = "11111111111"; },
         {vbNo},
         {"Elaborazione annullata, la fattura n. FT123 risulta intestata ad un cessionario diverso (Acquirente Srl - "
          "P.IVA 11111111111)"}},
        {"divisa minuscola", [](FatturaDiProva& f, ServiziImportFE&) { f.divisa = "eur"; }, {},
         {"- Attenzione la divisa della fattura è 'eur', il software contabilizza solo fatture in divisa 'EUR', "
          "impossibile proseguire"}},
        {"USD", [](FatturaDiProva& f, ServiziImportFE&) { f.divisa = "USD"; }, {},
         {"- Attenzione la divisa della fattura è 'USD', il software contabilizza solo fatture in divisa 'EUR', "
          "impossibile proseguire"}},
        {"riepiloghi senza codice IVA",
         [](FatturaDiProva& f, ServiziImportFE&) {
             // Two of the three rates have no VAT code, and both are named in one pass, in
             // document order, instead of stopping at the first. The text shows the rate as a
             // number: "5.50" becomes 5,5 and "4.00" becomes 4. The 22 between them is found and
             // says nothing.
             f.riepiloghi = {R("10.00", "0.55", "5.50"), R("100.00", "22.00"), R("10.00", "0.40", "4.00")};
         },
         {},
         {"- Attenzione non è stato possibile trovare un codice IVA con aliquota '5,5', impossibile proseguire.",
          "- Attenzione non è stato possibile trovare un codice IVA con aliquota '4', impossibile proseguire."}},
        {"due corpi", [](FatturaDiProva& f, ServiziImportFE&) { f.corpi = 2; }, {},
         {"- Il file contiene 2 fatture, importazione non prevista: importare le fatture singolarmente."}},
        {"senza data", [](FatturaDiProva& f, ServiziImportFE&) { f.data.clear(); }, {},
         {"- Impossibile elaborare la fattura n. 123/FT, impossibile determinare la data documento."}},
        {"senza conto di costo standard", [](FatturaDiProva&, ServiziImportFE& s) { s.avar_CostiStandard.clear(); }, {},
         {"- Impossibile elaborare la fattura n. 123/FT, non è stato indicato il sottoconto dei costi standard."}},
        // Amounts beyond what the journal holds stop the document, naming the element.
        {"somma delle righe oltre il massimo",
         [](FatturaDiProva& f, ServiziImportFE&) { f.linee = std::vector<LineaFE>(5000, L("99999999999.99")); }, {},
         {"- Impossibile elaborare la fattura n. FT123: la somma degli importi dell'elemento PrezzoTotale supera il "
          "massimo gestito."}},
        {"importo di 17 cifre",
         [](FatturaDiProva& f, ServiziImportFE&) { f.ritenuta = "12345678901234567.00"; }, {},
         {"- Impossibile elaborare la fattura n. FT123: l'importo \"12345678901234567.00\" dell'elemento ImportoRitenuta "
          "non è leggibile o supera il massimo gestito."}},
        // A rate no invoice can carry: the document stops, naming the summary.
        {"aliquota negativa in un riepilogo",
         [](FatturaDiProva& f, ServiziImportFE&) {
             // The bad rate is in the second summary, after a good one, so the message must give
             // its position counted from 1 and quote the text as the file has it.
             f.linee = {L("100.00", "-100.00")};
             f.riepiloghi = {R("100.00", "22.00"), R("100.00", "0.00", "-100.00")};
         },
         {},
         {"- Impossibile elaborare la fattura n. FT123: l'aliquota IVA \"-100.00\" del riepilogo 2 non è utilizzabile."}},
        {"paese sconosciuto di un nuovo fornitore",
         [](FatturaDiProva& f, ServiziImportFE&) {
             // The VAT number is changed together with the country because the country is needed
             // to create a supplier: the stop comes from that path, and no half-made supplier may
             // remain.
             f.paeseCedente = "XI";
             f.pivaCedente = "555";
         },
         {},
         {"- Attenzione non esiste nessuna nazione con il codice ISO 'XI', impossibile proseguire"}},
    };
    // Taken once, before the loop, and not before each case: since no case may store anything, the
    // same picture holds for all of them, and a trace left by one would also fail those after it.
    const QString prima = Istantanea();
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        FatturaDiProva f;
        ServiziImportFE s = Servizi();
        k.prepara(f, s);
        for (MsgBoxResult r : k.risposte) ui.answer(r);
        ui.messages.clear();
        LogImportFE log;
        // A value no registration can have: finding it unchanged after the call shows that a
        // stopped import does not write its output number, where a 0 could have been written by
        // the import itself.
        qint32 numero = -1;
        EXPECT_FALSE(Importa(f, log, numero, "", &s));
        EXPECT_EQ(log.righe.join("\n").toStdString(), k.log.join("\n").toStdString());
        EXPECT_EQ(numero, -1);
        // Equality works both ways: a question too many fails, and so does a planned question that
        // was never put.
        EXPECT_EQ(ui.messages.size(), k.risposte.size());
        EXPECT_EQ(Istantanea(), prima);
        EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario]"), 0);
        EXPECT_EQ(cn->TransactionLevel(), 0);
    }
}

// The steps build on each other in one archive: the first document takes registration 1, its
// accepted duplicate 2, the postponed one 3, and the new seller comes after them. Moving or
// removing a step changes the numbers and the last protocol date that the later ones expect.
TEST_P(ImportOrdinaria, DomandeDateEFornitori) {
    // Another buyer, Yes: a warning line and the import goes on.
    FatturaDiProva f;
    f.pivaCessionario = "11111111111";
    ui.answer(vbYes);
    LogImportFE log;
    qint32 numero = 0;
    ASSERT_TRUE(Importa(f, log, numero));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, "Metodo ImportFatturaXML");
    EXPECT_EQ(ui.messages[0].prompt, "Attenzione la fattura n. FT123 risulta intestata ad un cessionario diverso "
                                     "(Acquirente Srl - P.IVA 11111111111),  si desidera proseguire ugualmente?");
    EXPECT_EQ(log.righe.value(0), "Attenzione, la fattura n. FT123 risulta intestata ad un cessionario diverso "
                                  "(Acquirente Srl - P.IVA 11111111111)");

    // The same document again: the duplicate question; No stops, Yes posts it again.
    f.pivaCessionario = "09876543210";
    // The buyer has just been put back to the right one, so the question about the buyer no longer
    // comes and the duplicate is the one thing left to ask.
    ui.messages.clear();
    ui.answer(vbNo);
    LogImportFE log2;
    EXPECT_FALSE(Importa(f, log2, numero));
    EXPECT_EQ(log2.righe, QStringList({"- Elaborazione annullata, esiste già la registrazione n. 00001 con i medesimi dati."}));
    // Enter takes the box's default, which is No: the document is not posted twice.
    LogImportFE invio;
    EXPECT_FALSE(Importa(f, invio, numero));
    // In a message box style the bits 0xF00 select the default button. The second button is No
    // here, so the answer that costs nothing is the one taken by pressing Enter.
    EXPECT_EQ(ui.lastMessage().style & 0xF00, int(vbDefaultButton2));
    EXPECT_EQ(invio.righe, log2.righe);
    ui.answer(vbYes);
    LogImportFE log3;
    ASSERT_TRUE(Importa(f, log3, numero));
    EXPECT_EQ(numero, 2);
    EXPECT_EQ(log3.righe.value(0), "- Attenzione, esiste già la registrazione n. 00001 con i medesimi dati.");

    // A requested date before the last protocol (now 27/03/2019), and a document dated later still.
    FatturaDiProva g;
    g.numero = "FT200";
    g.data = "2019-04-10";
    LogImportFE log4;
    // The date moves twice, and each step starts from the result of the one before: 01/03 goes to
    // 27/03 because of the last protocol, then 27/03 to 10/04 because of the document's own date.
    // Hence the second line names 27/03, not 01/03, as the requested date. In the other order the
    // second move would not be needed.
    ASSERT_TRUE(Importa(g, log4, numero, "01/03/2019"));
    EXPECT_EQ(log4.righe.mid(0, 2),
              QStringList({"- Per la fattura n. 200/FT è stata posticipata la data di contabilizzazione al 27/03/19 in "
                           "quanto la data richiesta (01/03/19) risultava antecedente alla data dell'ultimo protocollo "
                           "inserito (27/03/19)",
                           "- Per la fattura n. 200/FT è stata posticipata la data di contabilizzazione al 10/04/19 in "
                           "quanto la data richiesta (27/03/19) risultava antecedente alla data del documento (10/04/19)"}));
    EXPECT_EQ(vb::AsText(Leggi("SELECT [DataRegistrazione] FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00003' AND "
                               "[NumRigaAVideo] = '001' AND [TipoRigaIvaNormale] = ''")),
              "10/04/2019");
    // Protocol and registration number agree here because both earlier registrations, the accepted
    // duplicate included, also went into the purchase register.
    EXPECT_EQ(vb::CLng(Leggi("SELECT [NumeroDiProtocollo] FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00003' AND "
                             "[TipoRigaIvaNormale] = 'I'")),
              3);

    // A new seller (a person): created with the minimal data, then posted on it.
    FatturaDiProva p;
    // With the company name empty, the supplier's name is made of surname and name, in that order.
    // The code is the next after the 000001 already in the archive.
    p.pivaCedente = "07654321098";
    p.denominazioneCedente.clear();
    p.cognomeCedente = "Rossi";
    p.nomeCedente = "Mario";
    p.numero = "7";
    LogImportFE log5;
    ASSERT_TRUE(Importa(p, log5, numero));
    EXPECT_EQ(log5.righe.value(0), "- Creato il nuovo fornitore con codice '000002' con i dati minimi, verificare e "
                                   "completare i dati anagrafici.");
    EXPECT_EQ(vb::AsText(Leggi("SELECT [Ragione Sociale] FROM [Anagrafica Fornitori] WHERE [Codice Cliente] = '000002'")),
              "Rossi Mario");
    EXPECT_EQ(Righe(numero).value(0), "|001|A|0401001|122||0|000002|");

    // A supplier whose own sub-account is not in the chart: a warning, the rows on it.
    cn->Execute("UPDATE [Anagrafica Fornitori] SET [SottocontoApparten] = '0499999' WHERE [Codice Cliente] = '000001'");
    FatturaDiProva q;
    q.numero = "FT300";
    LogImportFE log6;
    ASSERT_TRUE(Importa(q, log6, numero));
    EXPECT_EQ(log6.righe.value(0), "- Attenzione per il fornitore con codice 000001 (utilizzato nella fattura FT300) è "
                                   "stato impostato il sottoconto 0499999 non esistente nel piano dei conti.");
    // The missing account is a warning and not a stop: the row is posted on 0499999 as the
    // supplier's record says, and not moved to another account.
    EXPECT_EQ(Righe(numero).value(0), "|001|A|0499999|122||0|000001|");
}

// A run reads the standard VAT codes once, at its first file; the next run reads them again.
// Changed during the run, the next document's registration finds them changed and the
// document is made again on them.
TEST_P(ImportOrdinaria, ImpostazioniLetteUnaVoltaPerElaborazione) {
    // Two codes now share the rate of 22, so the rate alone does not decide: the code named by the
    // setting must win. That makes it visible in the VAT row which value of the setting a
    // registration used.
    cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva]) VALUES ('V22', 22, 'Iva 22% bis')");
    // Returns the code of the first VAT row, or an empty text if there is none. In
    // "I|001|D|0601001|44|22|200||" field 5, counted from 0, is the 22.
    const auto codiceIva = [&](int n) {
        for (const QString& r : Righe(n))
            if (r.startsWith("I|")) return r.section('|', 5, 5);
        return QString();
    };
    FatturaDiProva f;
    qint32 numero = 0;
    InizioElaborazione();
    ServiziImportFE prima = Servizi();
    LogImportFE log;
    ASSERT_TRUE(Importa(f, log, numero, QString(), &prima));
    EXPECT_EQ(codiceIva(numero), "22");
    Imposta("Codice IVA 1", "V22");
    f.numero = "FT124";
    LogImportFE log2;
    // The services are the same ones as before, with their readings made when the setting was
    // still 22. V22 in the row therefore proves that the registration compares its settings with
    // the stored ones before it is kept.
    ASSERT_TRUE(Importa(f, log2, numero, QString(), &prima));
    EXPECT_EQ(codiceIva(numero), "V22");
    InizioElaborazione();
    ServiziImportFE seconda = Servizi();
    f.numero = "FT125";
    LogImportFE log3;
    ASSERT_TRUE(Importa(f, log3, numero, QString(), &seconda));
    EXPECT_EQ(codiceIva(numero), "V22");
}

TEST_P(ImportOrdinaria, TrascodificaUnaVoltaPerDocumento) {
    trascodifiche.cn = cn;
    bool cancel = false;
    // Z is mapped before the import, so it must not appear in the window, although it is one of
    // the codes on the invoice's lines.
    ASSERT_TRUE(trascodifiche.SalvaRecord(Variant("F"), Variant("000001"), Variant(0), Variant("Z"), Variant("0701002"),
                                          Variant("PC1"), 7, cancel));
    FatturaDiProva f;
    f.linee = {L("10.00", "22.00", "", "A"), L("20.00", "22.00", "", "B"), L("30.00", "22.00", "", "A"),
               L("40.00", "22.00", "", "Z")};
    f.riepiloghi = {R("100.00", "22.00")};
    ASSERT_EQ(ErroriSchema(f.Xml(), false), "");
    ServiziImportFE s = Servizi();
    s.sottocontiControparteTmp = true;
    QList<QStringList> chiamate;
    s.finestraTrascodifiche = [&](const QString& fornitore, const QString& nome, const QStringList& codici) {
        EXPECT_EQ(fornitore, "000001");
        EXPECT_EQ(nome, "Fornitore Spa");
        chiamate << codici;
        // The user maps A only; B stays unmapped.
        bool c = false;
        trascodifiche.SalvaRecord(Variant("F"), Variant(fornitore), Variant(0), Variant("A"), Variant("0701009"),
                                  Variant("PC1"), 7, c, true);
    };
    LogImportFE log;
    qint32 numero = 0;
    ASSERT_TRUE(Importa(f, log, numero, "", &s));
    // Once for the document and not once a line: four lines with the codes A, B, A, Z give a
    // single call with A and B, each code listed once and in the order met.
    ASSERT_EQ(chiamate.size(), 1);
    EXPECT_EQ(chiamate[0], QStringList({"A", "B"}));
    // The mapping made inside the window is already used by this document: A gives 10 + 30 = 40 on
    // 0701009. B was left unmapped and its 20 falls back on the standard cost account, and Z's 40
    // goes to the account mapped beforehand. Rows follow the first appearance of each code and add
    // up to the taxable 100.
    EXPECT_EQ(Righe(numero), QStringList({"|001|A|0401001|122||0|000001|", "|002|D|0701009|40||0||Fornitore Spa",
                                          "|003|D|0701001|20||0||Fornitore Spa", "|004|D|0701002|40||0||Fornitore Spa",
                                          "I|001|D|0601001|22|22|100||"}));
}

// A document made again because another workstation changed a setting the run had read
// (its registration's check refused): what the user answered in its first try holds for
// the try made again, so each is asked once a document: the duplicate, the transcoding
// window, the start date of a simplified document's payment terms. An answer about what
// changed meanwhile (a code it never showed now unmapped, other payment terms) is asked
// again. Either way the registration is made on the setting stored now.
TEST_P(ImportOrdinaria, RifattoDopoImpostazioniVariateChiedeUnaVolta) {
    cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva]) VALUES ('V22', 22, 'Iva 22% bis')");
    cn->Execute("INSERT INTO [Pagamenti] ([Codice Pagamento], [Descrizione Pagamento], [Tipo Pagamento], [Numero Rate], "
                "[Numero Giorni Inizio Scadenza], [Flag Inizio Scadenza], [Flag prima rata]) VALUES "
                "('DD1', 'Da una data', 'RB', 1, 30, 'DD', 'NO'), ('DD2', 'Da una data, 60', 'RB', 1, 60, 'DD', 'NO')");
    const db::ConnectionPtr altra = openAgain();
    // It writes through the second connection, directly in the table, so that the run on the first
    // one is not told and can notice the change only by comparing with what is stored.
    const auto codiceIva = [&](const char* codice) {
        altra->Execute("UPDATE [Riferimenti Standard] SET [Valore riferimento] = ? WHERE [Nome riferimento] = "
                       "'Import documento FE - Codice IVA 1'",
                       {Variant(QString::fromLatin1(codice))});
    };
    const auto mappa = [&](const char* codice) {
        bool c = false;
        trascodifiche.SalvaRecord(Variant("F"), Variant("000001"), Variant(0), Variant(codice), Variant("0701009"),
                                  Variant("PC1"), 7, c, true);
    };
    // Runs the other workstation's change while the first question is open, before the answer is
    // given. The exchange empties the member before calling it, so the change happens once and a
    // second question finds nothing to run.
    struct Prompt : ScriptedDataDiversaPrompt {
        std::function<void()> durante;
        std::optional<QDate> Chiedi() override {
            if (durante) std::exchange(durante, nullptr)();
            return ScriptedDataDiversaPrompt::Chiedi();
        }
    } prompt;
    struct Caso {
        const char* nome;
        std::function<void(FatturaDiProva&)> prepara;
        bool semplificata, doppia;
        std::function<void()> durante;   // by the other workstation while the user is asked the first time
        int domandeDoppia, date;
        QList<QStringList> finestre;     // the codes each window showed
        QString scadenza;                // of the due date ("" none)
    };
    const Caso casi[] = {
        {"finestra",
         [](FatturaDiProva& f) { f.linee = {L("60.00", "22.00", "", "A"), L("40.00", "22.00", "", "B")}; }, false, false,
         nullptr, 0, 0, {{"A", "B"}}, ""},
        {"finestra, un codice che non mostrò ora senza trascodifica",
         [&](FatturaDiProva& f) {
             // Z is mapped before the first try, so the first window shows A and B. When Z's
             // mapping is then deleted, the second try meets a code the user was never asked about
             // and opens the window again, with B and Z: A was mapped in the first window. Without
             // that deletion, B alone, already shown and left unmapped, does not open it again.
             mappa("Z");
             f.linee = {L("60.00", "22.00", "", "A"), L("30.00", "22.00", "", "B"), L("10.00", "22.00", "", "Z")};
         },
         false, false,
         [&] {
             altra->Execute("DELETE FROM [Trascodifiche] WHERE [CodiceEsterno] = 'Z'");
         },
         0, 0, {{"A", "B"}, {"B", "Z"}}, ""},
        {"doppia", nullptr, false, true, nullptr, 1, 0, {}, ""},
        {"data di inizio delle scadenze", nullptr, true, false, nullptr, 0, 1, {}, "2019-06-01"},
        {"data di inizio, pagamento del fornitore variato", nullptr, true, false,
         [&] { altra->Execute("UPDATE [Anagrafica Fornitori] SET [Codice Pagamento] = 'DD2' WHERE [Codice Cliente] = '000001'"); },
         0, 2, {}, "2019-07-31"},
    };
    int n = 0;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        for (const char* t : {"Prima Nota", "Scadenziario", "Trascodifiche"}) cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(t));
        // The last case moves the supplier to DD2 and each case ends with the setting on V22, so
        // both are put back here, before the run reads anything.
        cn->Execute("UPDATE [Anagrafica Fornitori] SET [Codice Pagamento] = 'DD1' WHERE [Codice Cliente] = '000001'");
        codiceIva("22");
        FatturaDiProva f;
        f.numero = QStringLiteral("FT%1").arg(++n);
        if (c.semplificata) {
            f.semplificata = true;
            f.tipo = "TD07";
        } else {
            f.riepiloghi = {R("100.00", "22.00")};
        }
        if (c.prepara) c.prepara(f);
        ServiziImportFE s = Servizi();
        s.sottocontiControparteTmp = !c.finestre.isEmpty();
        QList<QStringList> finestre;
        // A copy, because running it empties it, while the table's entry is constant.
        std::function<void()> durante = c.durante;
        s.finestraTrascodifiche = [&](const QString&, const QString&, const QStringList& codici) {
            finestre << codici;
            mappa("A");
            if (durante) std::exchange(durante, nullptr)();
        };
        prompt.durante = c.semplificata ? durante : nullptr;
        // Two answers are ready, the second for the case that asks twice. The terms count 30 days
        // as a month: from 1 May one month gives 1 June. When the payment changes to DD2 during
        // the first question, the second answer applies, 31 May plus 60 days as two months, giving
        // 31 July.
        prompt.answer(QDate(2019, 5, 1));
        prompt.answer(QDate(2019, 5, 31));
        prompt.chiesta = 0;
        const auto importa = [&](const FatturaDiProva& doc, LogImportFE& log, qint32& numero) {
            return doc.semplificata
                       ? importFE.ImportFatturaPRSPrimaNota(nullptr, File(doc), QString(), s, log, numero, Variant("PC1"), 7)
                       : importFE.ImportFatturaPAPRPrimaNota(nullptr, File(doc), QString(), s, log, numero, Variant("PC1"), 7);
        };
        // The run reads its settings at its first document; the document before is the
        // same one when it is to be found registered.
        InizioElaborazione();
        // The services were made before the run was started, so they are handed the run's readings
        // here.
        s.letture = letture;
        FatturaDiProva primo;
        primo.numero = c.doppia ? f.numero : QStringLiteral("FT%1").arg(++n);
        LogImportFE log;
        qint32 numero = 0;
        // This first document makes the run read its settings while the VAT code is still 22. In
        // the duplicate's case it is the very document imported again below; elsewhere it has
        // another number, so that no question comes from it.
        ASSERT_TRUE(importa(c.doppia ? f : primo, log, numero)) << log.righe.join(u'\n').toStdString();
        finestre.clear();
        prompt.chiesta = 0;
        // Changed after the run's reading and before the document under test: this is what makes
        // its first try be refused and the second one necessary. Done before the first document,
        // there would be nothing to make again.
        codiceIva("V22");
        ui.messages.clear();
        if (c.doppia) ui.answer(vbYes);
        LogImportFE rifatto;
        const bool fatto = importa(f, rifatto, numero);
        EXPECT_TRUE(fatto) << rifatto.righe.join(u'\n').toStdString();
        int domande = 0;
        for (const auto& m : ui.messages) domande += m.prompt.contains(QStringLiteral("esiste già")) ? 1 : 0;
        EXPECT_EQ(domande, c.domandeDoppia) << rifatto.righe.join('\n').toStdString();
        EXPECT_EQ(finestre, c.finestre);
        EXPECT_EQ(prompt.chiesta, c.date);
        // The filter must find exactly one row: the VAT row on the new code, without a second one
        // left by the refused try.
        EXPECT_TRUE(fatto && Righe(numero).filter("|V22|").size() == 1) << Righe(numero).join('\n').toStdString();
        EXPECT_EQ(vb::AsText(cn->Scalar("SELECT max([Data Scadenza]) FROM [Scadenziario]")).isEmpty() ? QString()
                      : vb::CDate(cn->Scalar("SELECT max([Data Scadenza]) FROM [Scadenziario]")).date().toString(Qt::ISODate),
                  c.scadenza);
        // Its lines written once.
        QStringList unaVolta = rifatto.righe;
        // The call returns how many repeated lines it removed, so 0 means the first try left none
        // of its lines beside those of the second. It changes the list, hence the copy.
        EXPECT_EQ(unaVolta.removeDuplicates(), 0) << rifatto.righe.join('\n').toStdString();
        EXPECT_EQ(cn->TransactionLevel(), 0);
        prompt.durante = nullptr;
        // Cases use none, one or both of the prepared dates: what is left is consumed here until
        // no answer comes, or the next case would start with this one's dates. The action is
        // cleared first so that emptying the list cannot run it.
        while (prompt.Chiedi()) {
        }
    }
}

// The duplicate's question comes before the transcoding window: No stops with the
// window never opened, Yes opens it after the question. Without a window to open it is
// asked only after the check under the lock, with the transaction rolled back (the
// scripted interface fails a question asked inside one), once, and Yes stores it once.
TEST_P(ImportOrdinaria, DoppiaChiestaPrimaDellaFinestra) {
    FatturaDiProva f;
    f.linee = {L("100.00", "22.00", "", "Q")};
    f.riepiloghi = {R("100.00", "22.00")};
    LogImportFE log;
    qint32 numero = 0;
    ASSERT_TRUE(Importa(f, log, numero));
    ServiziImportFE s = Servizi();
    s.sottocontiControparteTmp = true;
    // A value the test can never reach by counting, so a window that did not open cannot pass for
    // one opened after the right number of questions.
    size_t domandePrimaDellaFinestra = 99;
    int finestre = 0;
    s.finestraTrascodifiche = [&](const QString&, const QString&, const QStringList&) {
        ++finestre;
        domandePrimaDellaFinestra = ui.messages.size();
    };
    ui.messages.clear();
    ui.answer(vbNo);
    LogImportFE no;
    EXPECT_FALSE(Importa(f, no, numero, "", &s));
    EXPECT_EQ(finestre, 0);
    EXPECT_EQ(no.righe, QStringList({"- Elaborazione annullata, esiste già la registrazione n. 00001 con i medesimi dati."}));
    ui.messages.clear();
    ui.answer(vbYes);
    LogImportFE si;
    ASSERT_TRUE(Importa(f, si, numero, "", &s)) << si.righe.join(u'\n').toStdString();
    EXPECT_EQ(finestre, 1);
    EXPECT_EQ(domandePrimaDellaFinestra, 1u);
    EXPECT_EQ(numero, 2);

    // No window: the question after the check under the lock, once.
    ui.messages.clear();
    ui.answer(vbYes);
    LogImportFE dopo;
    ASSERT_TRUE(Importa(f, dopo, numero)) << dopo.righe.join(u'\n').toStdString();
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(dopo.righe.value(0), "- Attenzione, esiste già la registrazione n. 00001 con i medesimi dati.");
    EXPECT_EQ(numero, 3);
    // The first import, the one confirmed before the window and the one confirmed after the check
    // under the lock: the answer No in between added none.
    EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), 3);
    EXPECT_EQ(cn->TransactionLevel(), 0);
}

// A caller that holds a transaction of its own around the import: a document already
// registered, met under the lock or before the transcoding window, is not asked about while
// that transaction is open; it is not registered, the reason in its log line, and the
// caller's transaction is still open after it. Without one the question comes as before.
TEST_P(ImportOrdinaria, DoppiaSenzaDomandaConUnaTransazioneAperta) {
    FatturaDiProva f;
    f.linee = {L("100.00", "22.00", "", "Q")};
    f.riepiloghi = {R("100.00", "22.00")};
    LogImportFE log;
    qint32 numero = 0;
    ASSERT_TRUE(Importa(f, log, numero));
    // The duplicate is found at two different points, and both must respect the caller's
    // transaction: under the lock when there is no window, and earlier when there is one, which
    // then must not open either.
    const struct {
        const char* nome;
        bool finestra;   // the transcoding window to open: the question before it
    } casi[] = {{"sotto il blocco", false}, {"prima della finestra", true}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        ServiziImportFE s = Servizi();
        s.sottocontiControparteTmp = c.finestra;
        int finestre = 0;
        s.finestraTrascodifiche = [&](const QString&, const QString&, const QStringList&) { ++finestre; };
        ui.messages.clear();
        cn->BeginTrans();
        LogImportFE dentro;
        qint32 n = 0;
        EXPECT_FALSE(Importa(f, dentro, n, "", &s));
        // Exactly 1: the import has closed whatever it opened and has neither committed nor rolled
        // back the level that belongs to the caller, who ends it on the next line.
        EXPECT_EQ(cn->TransactionLevel(), 1);
        cn->RollbackTrans();
        EXPECT_EQ(ui.messages.size(), 0u);
        EXPECT_EQ(dentro.righe, QStringList({"- Elaborazione annullata, esiste già la registrazione n. 00001 con i medesimi "
                                             "dati: con una transazione aperta non è possibile chiedere se proseguire."}));
        EXPECT_EQ(finestre, 0);
        EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota]"), 1);
    }
    ui.answer(vbYes);
    LogImportFE fuori;
    ASSERT_TRUE(Importa(f, fuori, numero)) << fuori.righe.join(u'\n').toStdString();
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(fuori.righe.value(0), "- Attenzione, esiste già la registrazione n. 00001 con i medesimi dati.");
    EXPECT_EQ(numero, 2);
    EXPECT_EQ(cn->TransactionLevel(), 0);
}

TEST_P(ImportOrdinaria, GuastoAllaQuintaRiga) {
    FatturaDiProva f;
    // The same amounts as the table's withholding case, which gives four ordinary rows and one VAT
    // row: the fifth is therefore the last, and the failure comes when the registration is almost
    // complete.
    f.linee = {L("1000.00")};
    f.riepiloghi = {R("1000.00", "220.00")};
    f.ritenuta = "200.00";
    f.pagamenti = {PagamentoFE{}};
    LogImportFE log0;
    qint32 numero = 0;
    f.numero = "FT1";
    ASSERT_TRUE(Importa(f, log0, numero));
    // Installed after the first import, so that one succeeds and leaves counters and rows for
    // comparison. The error is thrown before the fifth row is written, with four already in the
    // open transaction, all of which must disappear.
    ImportFattureXMLAccesso(importFE).PrimaDellaRiga([](int riga) {
        if (riga == 5) throw db::DbError(db::dberr::Generic, "disco pieno");
    });
    f.numero = "FT2";
    SenzaTracce([&](LogImportFE& log) { return Importa(f, log, numero); },
                "- Errore durante la registrazione della fattura n. 2/FT: disco pieno");
}

// A number taken by a writer outside the counters' lock shows as a duplicate key at
// the second line: the registration starts again in a new transaction and is stored
// once, whole, with its due dates, under the next number.
TEST_P(ImportOrdinaria, NumeroPresoRiprovaConLaTransazioneNuova) {
    FatturaDiProva f;
    f.linee = {L("1000.00")};
    f.riepiloghi = {R("1000.00", "220.00")};
    f.pagamenti = {PagamentoFE{}};
    LogImportFE log0;
    qint32 primo = 0, numero = 0;
    f.numero = "FT1";
    ASSERT_TRUE(Importa(f, log0, primo));
    const long righePrima = Conta("SELECT count(*) FROM [Prima Nota]");
    const long scadenzePrima = Conta("SELECT count(*) FROM [Scadenziario]");
    int presi = 0;
    ImportFattureXMLAccesso(importFE).PrimaDellaRiga([&](int riga) {
        if (riga != 2 || presi++ > 0) return;
        // A real failing statement: the line just written, stored again under its key.
        cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere]) "
                    "SELECT [NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere] FROM [Prima Nota] "
                    "WHERE [NumeroRegistrazione] = ?",
                    {Variant(QStringLiteral("%1").arg(primo + 1, 5, 10, QLatin1Char('0')))});
    });
    f.numero = "FT2";
    LogImportFE log;
    ASSERT_TRUE(Importa(f, log, numero));
    EXPECT_EQ(presi, 2);   // the failed attempt and the stored one
    EXPECT_EQ(numero, primo + 1);
    EXPECT_TRUE(log.righe.filter(QStringLiteral("Errore")).isEmpty()) << log.righe.join(u'\n').toStdString();
    // The two invoices differ in their number alone, so a clean second registration exactly
    // doubles the rows and the due dates. Anything surviving from the failed attempt would exceed
    // that.
    EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota]"), 2 * righePrima);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario]"), 2 * scadenzePrima);
    QStringList protocolli;
    AccodaRighe(protocolli, "SELECT DISTINCT [NumeroRegistrazione], [NumeroDiProtocollo] FROM [Prima Nota] ORDER BY 1");
    // The protocol too is taken again from the start: the failed attempt leaves no gap, and
    // registration 2 has protocol 2.
    EXPECT_EQ(protocolli, QStringList({"00001|1", "00002|2"}));
    EXPECT_EQ(cn->TransactionLevel(), 0);
}

TEST_P(ImportOrdinaria, DueConnessioni) {
    clsImportFattureXML secondo;
    const db::ConnectionPtr altra = openAgain();
    FatturaDiProva a, b;
    a.numero = "FT10";
    b.numero = "FT11";
    LogImportFE log;
    qint32 n1 = 0, n2 = 0;
    ASSERT_TRUE(Importa(a, log, n1));
    // The same import object is moved to the other connection and back, so the second invoice must
    // find the number left by the first in the database, not in a value kept by the connection.
    Collega(altra);
    ASSERT_TRUE(Importa(b, log, n2));
    Collega(cn);
    EXPECT_EQ(n2, n1 + 1);
    QStringList protocolli;
    AccodaRighe(protocolli, "SELECT DISTINCT [NumeroRegistrazione], [NumeroDiProtocollo] FROM [Prima Nota] ORDER BY 1");
    EXPECT_EQ(protocolli, QStringList({"00001|1", "00002|2"}));
    EXPECT_EQ(Conta("SELECT count(DISTINCT [Progressivo Documento]) FROM [Scadenziario]"),
              Conta("SELECT count(*) FROM [Scadenziario]"));
}

// A workstation imports between two invoices of another: the number the first one's
// connection foresaw and the protocol it last read are taken, and its next invoice
// still gets the next of each, its lines and due dates stored once.
TEST_P(ImportOrdinaria, NumeroEProtocolloPresiDaUnAltraPostazione) {
    const db::ConnectionPtr altra = openAgain();
    FatturaDiProva f;
    f.pagamenti = {PagamentoFE{}};
    LogImportFE log;
    qint32 n1 = 0, n2 = 0, n3 = 0;
    // The run is started once for all three invoices, so what the first connection has foreseen is
    // not renewed by a new run when it gets its turn again.
    InizioElaborazione();
    f.numero = "FT20";
    ASSERT_TRUE(Importa(f, log, n1));
    const long righe = Conta("SELECT count(*) FROM [Prima Nota]");
    Collega(altra);
    f.numero = "FT21";
    ASSERT_TRUE(Importa(f, log, n2));
    Collega(cn);
    f.numero = "FT22";
    ASSERT_TRUE(Importa(f, log, n3)) << log.righe.join(u'\n').toStdString();
    EXPECT_EQ(QList<qint32>({n1, n2, n3}), QList<qint32>({1, 2, 3}));
    QStringList protocolli;
    AccodaRighe(protocolli, "SELECT DISTINCT [NumeroRegistrazione], [NumeroDiProtocollo] FROM [Prima Nota] ORDER BY 1");
    EXPECT_EQ(protocolli, QStringList({"00001|1", "00002|2", "00003|3"}));
    EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota]"), 3 * righe);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario]"), 3);
    EXPECT_EQ(Conta("SELECT [NumeroUltimoDoc] FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '2' AND "
                    "[NumeroRegistro] = '01'"),
              3);
    // The log is shared by the three imports, so this covers them all: recovering from the taken
    // number must not surface as an error to the user.
    EXPECT_TRUE(log.righe.filter(QStringLiteral("Errore")).isEmpty()) << log.righe.join(u'\n').toStdString();
    EXPECT_EQ(cn->TransactionLevel(), 0);
}

} // namespace

// GoogleTest does not run a TEST_P without an instantiation of its suite. Since these tests run on
// both kinds of database, any SQL added to them must be accepted by both.
RAVO_BOTH_KINDS(ImportOrdinaria);

} // namespace import_ordinaria
