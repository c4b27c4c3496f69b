// The due dates of an imported ordinary invoice, on both kinds: one per payment
// detail with the signs and amounts of the document, their bank data, the due
// dates already entered by hand, a failure while they are stored, two documents.
#include "ImportFixture.h"
#include "db/DbError.h"
#include "runtime/VbRuntime.h"
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::test;

// P builds a payment as in the other import tests, with more of its fields: a
// namespace of its own keeps it apart when the sources share a unit.
namespace import_scadenze {
namespace {

class ImportScadenze : public ImportDb {
protected:
    // "due date|type|document amount|amount|bank|branch|IBAN|BBAN|account|registration", by number.
    QString Scadenze() {
        QStringList out;
        AccodaRighe(out, "SELECT [Data Scadenza], [Tipo di Effetto], [Importo Documento], [Importo Scadenza], "
                         "[Codice Banca], [Codice Agenzia], [IBAN], [BBAN], [Conto corrente], [NumeroRegistrazione] "
                         "FROM [Scadenziario] ORDER BY [Numero Progressivo]");
        for (QString& r : out) r.replace("<null>", "");
        return out.join("\n");
    }
};

PagamentoFE P(const char* modalita, const char* scadenza, const char* importo, const char* iban = "") {
    PagamentoFE p;
    p.modalita = modalita;
    p.scadenza = scadenza;
    p.importo = importo;
    p.iban = iban;
    return p;
}

TEST_P(ImportScadenze, TabellaDeiDettagli) {
    struct Caso {
        const char* nome;
        std::function<void(FatturaDiProva&)> prepara;
        const char* scadenze;
        bool valida = true;
    };
    const Caso casi[] = {
        {"due dettagli di 610, il primo con IBAN",
         [](FatturaDiProva& f) {
             f.linee[0].prezzoTotale = "1000.00";
             f.riepiloghi[0].imponibile = "1000.00";
             f.riepiloghi[0].imposta = "220.00";
             f.totale = "1220.00";
             f.pagamenti = {P("MP05", "2019-04-30", "610.00", "IT60X0542811101000000123456"),
                            P("MP12", "2019-05-31", "610.00")};
         },
         "30/04/2019|BO|-1220|-610|||IT60|X0542811101000000123456|000000123456|00001\n"
         "31/05/2019|RB|-1220|-610||||||00001"},
        {"nota di credito",
         [](FatturaDiProva& f) {
             f.tipo = "TD04";
             f.linee[0].prezzoTotale = "1000.00";
             f.riepiloghi[0].imponibile = "1000.00";
             f.riepiloghi[0].imposta = "220.00";
             f.totale = "1220.00";
             f.pagamenti = {P("MP05", "2019-04-30", "610.00"), P("MP05", "2019-05-31", "610.00")};
         },
         "30/04/2019|BO|1220|610||||||00001\n31/05/2019|BO|1220|610||||||00001"},
        {"ritenuta", [](FatturaDiProva& f) {
             f.totale = "1220.00";
             f.ritenuta = "200.00";
             f.linee[0].prezzoTotale = "1000.00";
             f.riepiloghi[0].imponibile = "1000.00";
             f.riepiloghi[0].imposta = "220.00";
             f.pagamenti = {P("MP05", "2019-04-30", "1020.00")};
         },
         "30/04/2019|BO|-1220|-1020||||||00001"},
        {"senza totale con ritenuta: il totale della registrazione", [](FatturaDiProva& f) {
             f.totale.clear();
             f.linee[0].prezzoTotale = "5.00";
             f.riepiloghi[0].imponibile = "5.00";
             f.riepiloghi[0].imposta = "1.10";
             f.ritenuta = "1.00";
             f.pagamenti = {P("MP05", "2019-04-30", "5.10")};
         },
         "30/04/2019|BO|-6.1|-5.1||||||00001"},
        {"scadenza non valida e modalità fuori tabella", [](FatturaDiProva& f) {
             f.pagamenti = {P("mp05", "", "122.00"), P("MP99", "", "0.00")};
         },
         "27/03/2019||-122|-122||||||00001\n27/03/2019||-122|0||||||00001",
         false},
        {"senza dettagli", [](FatturaDiProva& f) { f.pagamenti = {}; }, ""},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        cn->Execute("DELETE FROM [Scadenziario]");
        cn->Execute("DELETE FROM [Prima Nota]");
        FatturaDiProva f;
        k.prepara(f);
        if (k.valida) { EXPECT_EQ(ErroriSchema(f.Xml(), false), ""); }
        LogImportFE log;
        qint32 numero = 0;
        ASSERT_TRUE(Importa(f, log, numero)) << log.righe.join("\n").toStdString();
        EXPECT_EQ(numero, 1) << "the journal is emptied for each case";
        EXPECT_EQ(Scadenze().toStdString(), std::string(k.scadenze));
        EXPECT_EQ(log.righe.value(log.righe.size() - 1),
                  "- Sono state generate automaticamente delle nuove scadenze per questo documento, si consiglia di "
                  "verificarle");
        // One document key per due date, all distinct.
        EXPECT_EQ(Conta("SELECT count(DISTINCT [Progressivo Documento]) FROM [Scadenziario]"),
                  Conta("SELECT count(*) FROM [Scadenziario]"));
    }
}

TEST_P(ImportScadenze, ScadenzeGiaInserite) {
    // Entered by hand beforehand: linked to the registration, none created.
    ScadenzaDati v;
    v.tipo = Variant("FO");
    v.Codice_Cliente = Variant("000001");
    v.DataDocumento = Variant(QDate(2019, 3, 27));
    v.Serie = Variant("FT");
    v.NumeroDocumento = Variant(123);
    v.Data_Scadenza = Variant(QDate(2019, 4, 30));
    v.Importo_Scadenza = Variant(Currency(-122));
    qint32 n = 0;
    bool cancel = false;
    ASSERT_TRUE(scadenze.SalvaRecord(n, v, Variant("PC1"), 7, cancel));
    FatturaDiProva f;
    f.pagamenti = {P("MP05", "2019-04-30", "122.00")};
    LogImportFE log;
    qint32 numero = 0;
    ASSERT_TRUE(Importa(f, log, numero));
    EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario]"), 1);
    EXPECT_EQ(vb::AsText(Leggi("SELECT [NumeroRegistrazione] FROM [Scadenziario]")), "00001");
    EXPECT_EQ(log.righe.value(log.righe.size() - 1),
              "- Nello scadenzario sono state trovate delle scadenze associate a questo documento, si consiglia di "
              "verificarne la correttezza");
}

TEST_P(ImportScadenze, GuastoSullaSecondaScadenza) {
    FatturaDiProva f;
    f.totale = "1220.00";
    f.pagamenti = {P("MP05", "2019-04-30", "610.00"), P("MP05", "2019-05-31", "610.00")};
    ImportFattureXMLAccesso(importFE).PrimaDellaScadenza([](int n) {
        if (n == 2) throw db::DbError(db::dberr::Generic, "guasto");
    });
    qint32 numero = 0;
    SenzaTracce([&](LogImportFE& log) { return Importa(f, log, numero); },
                "- Errore durante la registrazione della fattura n. 123/FT: guasto");
    EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario]"), 0);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Banche Clienti]"), 0);
}

TEST_P(ImportScadenze, DueDocumentiDaDueConnessioni) {
    FatturaDiProva a, b;
    a.numero = "FT1";
    b.numero = "FT2";
    a.pagamenti = b.pagamenti = {P("MP05", "2019-04-30", "61.00"), P("MP05", "2019-05-31", "61.00")};
    LogImportFE log;
    qint32 n = 0;
    ASSERT_TRUE(Importa(a, log, n));
    Collega(openAgain());
    ASSERT_TRUE(Importa(b, log, n));
    Collega(cn);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario]"), 4);
    EXPECT_EQ(Conta("SELECT count(DISTINCT [Progressivo Documento]) FROM [Scadenziario]"), 4);
    EXPECT_EQ(Conta("SELECT count(DISTINCT [Numero Progressivo]) FROM [Scadenziario]"), 4);
}

// On the server kind an invoice of a known supplier with two due dates, after a
// first one of the same run, costs three round trips: the supplier with its accounts,
// the checks under the lock, the COMMIT with every write; its registration and
// protocol numbers are the next ones, as read without announcing. A new supplier's
// look-ups and unit of work cost at most sixteen with it.
TEST_P(ImportScadenze, GiriServerDiUnaFattura) {
    if (cn->kind() != db::Kind::PostgreSQL) GTEST_SKIP() << "round trips are the server kind's";
    FatturaDiProva a, b;
    a.numero = "FT1";
    b.numero = "FT2";
    a.pagamenti = b.pagamenti = {P("MP05", "2019-04-30", "61.00"), P("MP12", "2019-05-31", "61.00")};
    LogImportFE log;
    qint32 n = 0;
    InizioElaborazione();   // the settings read once for the run, as the import window does
    ASSERT_TRUE(Importa(a, log, n)) << log.righe.join("\n").toStdString();
    const quint64 prima = cn->GiriServer();
    ASSERT_TRUE(Importa(b, log, n)) << log.righe.join("\n").toStdString();
    const quint64 giri = cn->GiriServer() - prima;
    EXPECT_LE(giri, 3u);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroDiProtocollo]) FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00002'"), 1);
    EXPECT_EQ(Conta("SELECT max([NumeroDiProtocollo]) FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00002'"), 2);
    EXPECT_EQ(Conta("SELECT [NumeroUltimoDoc] FROM [Progressivi Numerazione Ravo] WHERE [TipoRegistro] = '2' AND "
                    "[NumeroRegistro] = '01'"),
              2);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario] WHERE [NumeroRegistrazione] = '00002'"), 2);

    // A seller not yet a supplier, after another one: its creation in a unit of work of
    // its own, then the registration's.
    FatturaDiProva c = b, e = b;
    c.numero = "FT3";
    c.pivaCedente = "09999999999";
    e.numero = "FT4";
    e.pivaCedente = "08888888888";
    c.denominazioneCedente = e.denominazioneCedente = "Nuovo Srl";
    ASSERT_TRUE(Importa(c, log, n)) << log.righe.join("\n").toStdString();
    const quint64 primaDelNuovo = cn->GiriServer();
    ASSERT_TRUE(Importa(e, log, n)) << log.righe.join("\n").toStdString();
    EXPECT_LE(cn->GiriServer() - primaDelNuovo, 16u) << "a new supplier";
    EXPECT_EQ(n, 4);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Anagrafica Fornitori] WHERE [Partita IVA] = '08888888888'"), 1);
}

} // namespace

RAVO_BOTH_KINDS(ImportScadenze);

} // namespace import_scadenze
