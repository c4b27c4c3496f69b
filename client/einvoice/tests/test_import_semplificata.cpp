// The simplified invoice into the journal, on both kinds: the VAT groups of its
// lines, the rows, the credit note "TD08", a line without its VAT amount, the
// stops, the due dates from the supplier's payment terms, a failure on the VAT row.
#include "ImportFixture.h"
#include "db/DbError.h"
#include "runtime/VbRuntime.h"
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::test;

namespace {

// Builds simplified invoices in memory, imports each through ImportFatturaPRSPrimaNota and
// compares what the database, the log and the message list hold afterwards. Semplificata and LS
// make the document, ImportaS writes it to a file and imports it, and the tests read the result
// back with Righe, Conta or Istantanea. The connection, the importer and the scripted answers come
// from the fixture and are shared by all the steps of a test. Within a test the order therefore
// matters: registration numbers, stored suppliers and payment terms carry over from one import to
// the next.
class ImportSemplificata : public ImportDb {
protected:
    // A skip or fatal failure in the base SetUp does not stop this body by itself, hence the
    // explicit return before the connection is used.
    void SetUp() override {
        ImportDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Gives nature N4 the code N22, the same one N2.2 resolves to, so two natures can share a
        // code and still be checked as separate VAT groups.
        Imposta("Codice IVA N4", "N22");
        cn->Execute("DELETE FROM [Pagamenti] WHERE [Codice Pagamento] = 'T3'");
        // The terms are only stored here; no supplier has them until a test writes 'T3' in its
        // row.
        cn->Execute("INSERT INTO [Pagamenti] ([Codice Pagamento], [Descrizione Pagamento], [Tipo Pagamento], "
                    "[Numero Rate], [Numero Giorni Inizio Scadenza], [Numero Giorni Inizio Scadenza 2], "
                    "[Numero Giorni Inizio Scadenza 3], [Flag Inizio Scadenza], [Flag prima rata]) VALUES "
                    "('T3', 'Tre rate', 'RB', 3, 30, 60, 90, 'DF', 'NO')");
    }
    // Returns whether the invoice was registered. The registration's number comes back in numero,
    // which keeps the caller's value when a rate stops the document.
    bool ImportaS(const FatturaDiProva& f, LogImportFE& log, qint32& numero) {
        ServiziImportFE s = Servizi();
        return importFE.ImportFatturaPRSPrimaNota(nullptr, File(f), QString(), s, log, numero, Variant("PC1"), 7);
    }
};

FatturaDiProva Semplificata(std::vector<LineaSemplificataFE> linee) {
    FatturaDiProva f;
    f.semplificata = true;
    f.tipo = "TD07";
    f.lineeSemplificate = std::move(linee);
    return f;
}
// Amounts are text, so they reach the XML as typed and an empty imposta can stand for a line
// without its VAT. importo includes the VAT: 122.00 with 22.00 of VAT posts 100 as cost.
LineaSemplificataFE LS(const char* importo, const char* imposta, const char* aliquota, const char* natura = "") {
    LineaSemplificataFE l;
    l.importo = importo;
    l.imposta = imposta;
    l.aliquota = aliquota;
    l.natura = natura;
    return l;
}

TEST_P(ImportSemplificata, GruppiERighe) {
    struct Caso {
        const char* nome;
        FatturaDiProva f;
        // The expected rows in order: supplier with the gross total, cost with the net, then one
        // "I" row per VAT group with its VAT, code and net.
        QStringList righe;
        bool avviso = false;
    };
    FatturaDiProva td08 = Semplificata({LS("122.00", "22.00", "22.00")});
    td08.tipo = "TD08";
    // Lines of one rate merge even when not adjacent: in "10, 22, 10" the first group is 110 + 55
    // gross, 15 VAT, 150 net, and the supplier row is 165 + 122 = 287. TD08 swaps the A and D
    // sides and keeps amounts positive, while a negative line keeps the sides and posts negative
    // amounts, -0.075 rounding away from zero to -0.08.
    const Caso casi[] = {
        {"tre righe al 22", Semplificata({LS("122.00", "22.00", "22.00"), LS("61.00", "11.00", "22.00"),
                                          LS("12.20", "2.20", "22.00")}),
         {"|001|A|0401001|195.2||0|000001|", "|002|D|0701001|160||0||Fornitore Spa", "I|001|D|0601001|35.2|22|160||"}},
        {"due gruppi ad aliquota 0", Semplificata({LS("50.00", "0.00", "0.00", "N2.2"), LS("30.00", "0.00", "0.00", "N4")}),
         {"|001|A|0401001|80||0|000001|", "|002|D|0701001|80||0||Fornitore Spa", "I|001|D|0601001|0|N22|50||",
          "I|002|D|0601001|0|N22|30||"}},
        {"10, 22, 10", Semplificata({LS("110.00", "10.00", "10.00"), LS("122.00", "22.00", "22.00"),
                                     LS("55.00", "5.00", "10.00")}),
         {"|001|A|0401001|287||0|000001|", "|002|D|0701001|250||0||Fornitore Spa", "I|001|D|0601001|15|10|150||",
          "I|002|D|0601001|22|22|100||"}},
        {"aliquota senza imposta", Semplificata({LS("122.00", "", "22.00")}),
         {"|001|A|0401001|122||0|000001|", "|002|D|0701001|100||0||Fornitore Spa", "I|001|D|0601001|22|22|100||"},
         true},
        {"nota di credito TD08", td08,
         {"|001|D|0401001|122||0|000001|", "|002|A|0701001|100||0||Fornitore Spa", "I|001|A|0601001|22|22|100||"}},
        // The VAT taken out exactly: 3.20 × 2.4 ÷ 102.4 is 0.075, a cent up.
        {"aliquota 2,40 senza imposta, mezzo centesimo", Semplificata({LS("3.20", "", "2.40")}),
         {"|001|A|0401001|3.2||0|000001|", "|002|D|0701001|3.12||0||Fornitore Spa", "I|001|D|0601001|0.08|24|3.12||"},
         true},
        {"riga negativa senza imposta, mezzo centesimo", Semplificata({LS("-3.20", "", "2.40")}),
         {"|001|A|0401001|-3.2||0|000001|", "|002|D|0701001|-3.12||0||Fornitore Spa", "I|001|D|0601001|-0.08|24|-3.12||"},
         true},
        // Ten lines of ten digits: their sums pass 64 bits in hundred-millionths.
        {"dieci righe da 9.999.999.999",
         Semplificata(std::vector<LineaSemplificataFE>(10, LS("9999999999.00", "1803278688.52", "22.00"))),
         {"|001|A|0401001|99999999990||0|000001|", "|002|D|0701001|81967213104.8||0||Fornitore Spa",
          "I|001|D|0601001|18032786885.2|22|81967213104.8||"}},
    };
    // The two 2.40 cases need a code with that rate, or the import would stop for want of one. The
    // 24 in their expected rows is this code, not a rate.
    cn->Execute("INSERT INTO [Codici Iva] ([Codice IVA], [Aliquota], [Descrizione Iva]) VALUES ('24', 2.4, 'Iva 2,4%')");
    int n = 0;
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        FatturaDiProva f = k.f;
        // A new number for each case keeps the import from taking it for a duplicate of the
        // previous one and asking.
        f.numero = QStringLiteral("S%1").arg(++n);
        EXPECT_EQ(ErroriSchema(f.Xml(), true), "");
        LogImportFE log;
        qint32 numero = 0;
        ASSERT_TRUE(ImportaS(f, log, numero)) << log.righe.join("\n").toStdString();
        EXPECT_EQ(Righe(numero).join("\n").toStdString(), k.righe.join("\n").toStdString());
        EXPECT_TRUE(Sbilancio(numero).isZero());
        // value(0) gives an empty string on an empty log, so a case without any log line compares
        // as false instead of failing on the index.
        EXPECT_EQ(log.righe.value(0).startsWith(
                      QStringLiteral("- Attenzione la riga 1 della fattura n. %1 non riporta l'imposta").arg(f.numero)),
                  k.avviso) << log.righe.value(0).toStdString();
    }
    // 00005 is the TD08 case, fifth in the table: a case inserted before it moves this number. VAT
    // rows restart from 001, so the empty row type is needed to pick the supplier row.
    EXPECT_EQ(vb::AsText(Leggi("SELECT [CodiceCausale] FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00005' AND "
                               "[NumRigaAVideo] = '001' AND [TipoRigaIvaNormale] = ''")),
              "NA");
    EXPECT_TRUE(ui.messages.empty());
}

// A rate the VAT cannot be taken out at (negative, 100 or more without the tax) or
// a negative one beside the tax: the document stops naming the line and the rate,
// nothing is written and nothing divides by zero.
TEST_P(ImportSemplificata, AliquoteInutilizzabili) {
    const struct {
        const char* nome;
        std::vector<LineaSemplificataFE> linee;
        // The rate is quoted as the document writes it, and the wording changes when the line
        // carries its own VAT.
        const char* motivo;
    } casi[] = {
        {"-100 senza imposta", {LS("122.00", "", "-100.00")},
         "l'aliquota IVA \"-100.00\" della riga 1 non è utilizzabile per scorporare l'imposta dall'importo"},
        {"100 senza imposta, seconda riga", {LS("122.00", "22.00", "22.00"), LS("50.00", "", "100.00")},
         "l'aliquota IVA \"100.00\" della riga 2 non è utilizzabile per scorporare l'imposta dall'importo"},
        {"250 senza imposta", {LS("10.00", "", "250.00")},
         "l'aliquota IVA \"250.00\" della riga 1 non è utilizzabile per scorporare l'imposta dall'importo"},
        {"-22 con l'imposta", {LS("122.00", "22.00", "-22.00")},
         "l'aliquota IVA \"-22.00\" della riga 1 non è utilizzabile"},
    };
    // Taken once before the loop, so each comparison also covers what earlier cases might have
    // left.
    const QString prima = Istantanea();
    int n = 0;
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        FatturaDiProva f = Semplificata(c.linee);
        f.tipo = "TD07";
        f.numero = QStringLiteral("S%1").arg(++n);
        LogImportFE log;
        // Starts at -1, not 0, so that a stopped import that touched the number would show.
        qint32 numero = -1;
        EXPECT_FALSE(ImportaS(f, log, numero));
        EXPECT_EQ(log.righe.join("\n").toStdString(),
                  QStringLiteral("- Impossibile elaborare la fattura n. %1: %2.").arg(f.numero, QString::fromUtf8(c.motivo)).toStdString());
        EXPECT_EQ(numero, -1);
        EXPECT_EQ(Istantanea(), prima);
        // A transaction left open would enclose the next case's import.
        EXPECT_EQ(cn->TransactionLevel(), 0);
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(ImportSemplificata, ScadenzeDalPagamentoDelFornitore) {
    cn->Execute("UPDATE [Anagrafica Fornitori] SET [Codice Pagamento] = 'T3' WHERE [Codice Cliente] = '000001'");
    // With no VAT, 300 splits into three equal instalments and no rounding remainder enters the
    // check.
    FatturaDiProva f = Semplificata({LS("300.00", "0.00", "0.00", "N2.2")});
    LogImportFE log;
    qint32 numero = 0;
    ASSERT_TRUE(ImportaS(f, log, numero)) << log.righe.join("\n").toStdString();
    QStringList s;
    AccodaRighe(s, "SELECT [Data Scadenza], [Tipo di Effetto], [Importo Documento], [Importo Scadenza], "
                   "[NumeroRegistrazione] FROM [Scadenziario] ORDER BY [Numero Progressivo]");
    // The 30, 60 and 90 days count as whole months from 27/03/2019: the first falls on 27/04,
    // where thirty calendar days would give 26/04. A supplier's due dates are stored negative.
    EXPECT_EQ(s.join("\n").toStdString(), "27/04/2019|RB|-300|-100|00001\n27/05/2019|RB|-300|-100|00001\n"
                                          "27/06/2019|RB|-300|-100|00001");
    // Each instalment takes a document progressive of its own, though all three belong to one
    // registration.
    EXPECT_EQ(Conta("SELECT count(DISTINCT [Progressivo Documento]) FROM [Scadenziario]"), 3);
    // Terms that give nothing: the closing line, no due date.
    cn->Execute("UPDATE [Anagrafica Fornitori] SET [Codice Pagamento] = '' WHERE [Codice Cliente] = '000001'");
    f.numero = "S2";
    LogImportFE log2;
    ASSERT_TRUE(ImportaS(f, log2, numero));
    // Still the three of the first invoice.
    EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario]"), 3);
    EXPECT_EQ(log2.righe.value(log2.righe.size() - 1),
              "- Sono state generate automaticamente delle nuove scadenze per questo documento, si consiglia di verificarle");
}

TEST_P(ImportSemplificata, ArrestiEGuasti) {
    const QString prima = Istantanea();
    // Two groups without a VAT code: two lines, nothing written.
    LogImportFE log;
    qint32 numero = 0;
    // The search goes on after the first missing code, so one attempt names both rates.
    EXPECT_FALSE(ImportaS(Semplificata({LS("105.00", "5.00", "5.00"), LS("10.00", "0.00", "0.00", "N3")}), log, numero));
    EXPECT_EQ(log.righe.join("\n").toStdString(),
              "- Attenzione non è stato possibile trovare un codice IVA con aliquota '5', impossibile proseguire.\n"
              "- Attenzione non è stato possibile trovare un codice IVA con aliquota '0', impossibile proseguire.");
    EXPECT_EQ(Istantanea(), prima);

    // A buyer known by tax code only: the question.
    FatturaDiProva cf = Semplificata({LS("122.00", "22.00", "22.00")});
    cf.pivaCessionario.clear();
    cf.cfCessionario = "09876543210";
    // The answer is queued before the import because the question is asked inside the call; a no
    // ends it unregistered.
    ui.answer(vbNo);
    LogImportFE log2;
    EXPECT_FALSE(ImportaS(cf, log2, numero));
    EXPECT_EQ(ui.messages.size(), 1u);

    // No date, from a new seller: the supplier stays, nothing else.
    FatturaDiProva senza = Semplificata({LS("122.00", "22.00", "22.00")});
    senza.data.clear();
    // A number no supplier holds makes the import create one before it reaches the missing date,
    // so the stop is the second log line.
    senza.pivaCedente = "05555555555";
    LogImportFE log3;
    EXPECT_FALSE(ImportaS(senza, log3, numero));
    EXPECT_EQ(log3.righe.value(1), "- Impossibile elaborare la fattura n. 123/FT, impossibile determinare la data del documento.");
    EXPECT_EQ(Conta("SELECT count(*) FROM [Anagrafica Fornitori] WHERE [Partita Iva] = '05555555555'"), 1);
    // Holds only while no earlier step of this test has registered anything; the posting without
    // lines must come after it.
    EXPECT_EQ(Conta("SELECT count(*) FROM [Prima Nota]"), 0);

    // No lines: posted with a total of 0.
    LogImportFE log4;
    // Without lines there is no VAT group, so only the supplier and cost rows are written.
    ASSERT_TRUE(ImportaS(Semplificata({}), log4, numero));
    EXPECT_EQ(Righe(numero).join("\n").toStdString(), "|001|A|0401001|0||0|000001|\n|002|D|0701001|0||0||Fornitore Spa");

    // A failure on the VAT row (the third): nothing of the registration remains.
    cn->Execute("UPDATE [Anagrafica Fornitori] SET [Codice Pagamento] = 'T3' WHERE [Codice Cliente] = '000001'");
    // The hook is called with the row's number before that row, so throwing at 3 fails after the
    // supplier and cost rows have been passed. It stays set, which is why this step is last.
    ImportFattureXMLAccesso(importFE).PrimaDellaRiga([](int riga) {
        if (riga == 3) throw db::DbError(db::dberr::Generic, "guasto");
    });
    FatturaDiProva g = Semplificata({LS("122.00", "22.00", "22.00")});
    // "S9" is split into number 9 and series S, and the failure line quotes it as 9/S.
    g.numero = "S9";
    SenzaTracce([&](LogImportFE& log) { return ImportaS(g, log, numero); },
                "- Errore durante la registrazione della fattura n. 9/S: guasto");
}

} // namespace

RAVO_BOTH_KINDS(ImportSemplificata);
