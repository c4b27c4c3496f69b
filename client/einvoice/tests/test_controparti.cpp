// The seller in the archives, on both kinds: the look-ups (with a supplier of no
// valid country), the highest code, the bank data of a payment detail, and the
// creation of a counterpart as one unit of work (limit, unknown country, values
// cut to their columns, a concurrent insertion of the same code, a failure).
#include "Accesso.h"
#include "DbTest.h"
#include "NumeriMemorizzati.h"
#include "core/modRavoServer.h"
#include "registry/clsAnagraficaListini.h"
#include "registry/clsBanche.h"
#include "registry/clsPagamenti.h"
#include "runtime/VbRuntime.h"
#include "telematics/CaratteriFiscali.h"
#include "ui/ScriptedUserInterface.h"
#include <gtest/gtest.h>

using namespace ravo;

namespace {

class ControparteImport : public test::DbTest {
protected:
    clsImportFattureXML x;
    clsBanche banche;
    clsPagamenti pagamenti;
    clsAnagraficaListini listini;
    ScriptedUserInterface ui;

    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        modRavoServer::cnGlobale = cn;
        x.cn = banche.cn = pagamenti.cn = listini.cn = cn;
        for (const char* t : {"Anagrafica Fornitori", "Anagrafica Clienti", "Banche Clienti", "Nazioni"})
            cn->Execute(QStringLiteral("DELETE FROM [%1]").arg(t));
        for (const char* n : {"IT", "FR", "DE"})
            cn->Execute("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Codice ISO]) VALUES (?, ?, ?)",
                        {Variant(n), Variant(n), Variant(n)});
    }
    void TearDown() override {
        modRavoServer::cnGlobale.reset();
        DbTest::TearDown();
    }
    void Soggetto(const char* tabella, const char* codice, const char* piva, const char* cf, const char* nazione,
                  int obsoleto = 0) {
        cn->Execute(QStringLiteral("INSERT INTO [%1] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                                   "[Codice Fiscale], [Codice Nazione], [Obsoleto]) VALUES (?, ?, ?, ?, ?, ?)")
                        .arg(tabella),
                    {Variant(codice), Variant(QString("Ditta %1").arg(codice)), Variant(piva), Variant(cf),
                     Variant(nazione), Variant(obsoleto)});
    }
    long Conta(const char* tabella) { return vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(tabella))); }
    ServiziControparteFE Servizi() { return {&pagamenti, &listini, &banche}; }
};

TEST_P(ControparteImport, RicercheECodiceMassimo) {
    ImportFattureXMLAccesso a(x);
    EXPECT_EQ(a.GetMaxCodiceFornitore(), "");
    Soggetto("Anagrafica Fornitori", "000010", "111", "", "IT");
    Soggetto("Anagrafica Fornitori", "000005", "111", "", "IT", 1);     // obsolete, lower code
    Soggetto("Anagrafica Fornitori", "000020", "222", "", "ZZ");       // no such country
    Soggetto("Anagrafica Fornitori", "000021", "333", "", "");
    Soggetto("Anagrafica Fornitori", "000030", "", "CFX", "FR");
    Soggetto("Anagrafica Fornitori", "A00001", "", "", "IT");
    Soggetto("Anagrafica Fornitori", "00009", "", "", "IT");
    Soggetto("Anagrafica Clienti", "000030", "", "CFX", "FR");
    Soggetto("Anagrafica Clienti", "000040", "111", "", "DE");

    struct Caso { const char* piva; const char* iso; const char* fornitore; const char* senzaNazione; };
    const Caso casi[] = {
        {"111", "IT", "000005", ""},  {"111", "FR", "", ""},  {"222", "IT", "000020", "000020"},
        {"333", "DE", "000021", "000021"}, {"999", "IT", "", ""},
    };
    for (const Caso& k : casi) {
        QString senza;
        EXPECT_EQ(a.GetCodiceFornitoreDaPartitaIva(k.piva, k.iso, &senza), k.fornitore) << k.piva << k.iso;
        EXPECT_EQ(senza, k.senzaNazione) << k.piva;
        EXPECT_EQ(a.GetCodiceFornitoreDaPartitaIva(k.piva, k.iso), QString(k.senzaNazione).isEmpty() ? k.fornitore : "")
            << "without the fall-back the join alone";
    }
    EXPECT_EQ(a.GetCodiceFornitoreDaCodiceFiscale("CFX", "IT"), "");
    EXPECT_EQ(a.GetCodiceFornitoreDaCodiceFiscale("cfx", "FR"), "000030");
    EXPECT_EQ(a.GetCodiceClienteDaCodiceFiscale("CFX"), "000030") << "any country";
    EXPECT_EQ(a.GetCodiceClienteDaPartitaIva("111", "DE"), "000040");
    EXPECT_EQ(a.GetCodiceNazioneDaISO("FR"), "FR");
    EXPECT_EQ(a.GetCodiceNazioneDaISO("XI"), "");
    EXPECT_EQ(a.GetCodiceNazioneDaISO("EL"), "");
    EXPECT_EQ(a.GetMaxCodiceFornitore(), "000030") << "A00001 and 00009 do not count";
    EXPECT_EQ(a.GetMaxCodiceCliente(), "000040");

    // The import's search: VAT number, then the row without a valid country (a
    // warning, no second supplier), then the tax code.
    QStringList log;
    EXPECT_EQ(x.CercaControparte("F", "222", "", "IT", log), "000020");
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0], "- Attenzione il fornitore con codice 000020 non ha una nazione valida, verificare i dati anagrafici.");
    log.clear();
    EXPECT_EQ(x.CercaControparte("F", "  ", "CFX", "FR", log), "000030");
    EXPECT_EQ(x.CercaControparte("F", "999", "CFX", "FR", log), "000030");
    EXPECT_EQ(x.CercaControparte("C", "111", "", "DE", log), "000040");
    EXPECT_EQ(x.CercaControparte("F", "", "", "IT", log), "");
    EXPECT_TRUE(log.isEmpty());
}

// A seller stored with its number spelt otherwise than the invoice spells it (a blank
// at an end or inside, a no-break space pasted with it): the import finds it, as
// every look-up of a cleaned number does, and makes no second supplier; the spelling
// as stored still wins over a cleaned match.
TEST_P(ControparteImport, NumeroMemorizzatoConSpazi) {
    ImportFattureXMLAccesso a(x);
    Soggetto("Anagrafica Fornitori", "000011", "01234567890 ", "", "IT");
    Soggetto("Anagrafica Fornitori", "000012", " 0987 6543210", "", "IT");
    Soggetto("Anagrafica Fornitori", "000013", "55555555555", "", "IT");
    Soggetto("Anagrafica Fornitori", "000009", "5555555 5555", "", "IT");
    Soggetto("Anagrafica Fornitori", "000014", "", "RSSMRA80A01H501U\u00a0", "IT");
    Soggetto("Anagrafica Fornitori", "000015", "4444 4444444", "", "");
    Soggetto("Anagrafica Fornitori", "000017", "", "bnclra80 a01h501z", "IT");
    Soggetto("Anagrafica Fornitori", "000018", "3333\u00a033333 33", "", "IT");
    Soggetto("Anagrafica Clienti", "000016", "", " VRDLGU70B02F205X", "FR");
    Soggetto("Anagrafica Fornitori", "000019", "66666666666", "", "IT");
    struct Caso {
        const char* piva;
        const char* cf;
        const char* indicatore;
        const char* codice;
    };
    const Caso casi[] = {
        {"01234567890", "", "F", "000011"}, {"09876543210", "", "F", "000012"}, {"55555555555", "", "F", "000013"},
        {"", "RSSMRA80A01H501U", "F", "000014"}, {"44444444444", "", "F", "000015"},
        {"", "VRDLGU70B02F205X", "C", "000016"}, {"11111111111", "", "F", ""},
        {"", "BNCLRA80A01H501Z", "F", "000017"}, {"33333333333", "", "F", "000018"},
    };
    // Alone, each look-up walks the rows the engine filters; in an import run, the run's
    // list of the numbers not written clean, read once.
    LettureImportFE corsa;
    for (LettureImportFE* letture : {static_cast<LettureImportFE*>(nullptr), &corsa}) {
        SCOPED_TRACE(letture ? "in a run" : "alone");
        const clsImportFattureXML::LettureDellaCorsa c(x, letture);
        for (const Caso& k : casi) {
            SCOPED_TRACE(std::string(k.piva) + k.cf);
            QStringList log;
            EXPECT_EQ(x.CercaControparte(k.indicatore, k.piva, k.cf, "IT", log), k.codice);
        }
        // The invoice's own spelling not clean, the stored one clean.
        QStringList log;
        EXPECT_EQ(x.CercaControparte("F", "6666 6666666", "", "IT", log), "000019");
        EXPECT_EQ(x.CercaControparte("F", "5555 5555555", "", "IT", log), "000009") << "the lowest code of the two";
        QString senza;
        EXPECT_EQ(a.GetCodiceFornitoreDaPartitaIva("44444444444", "IT", &senza), "000015");
        EXPECT_EQ(senza, "000015") << "the row without a country, found by its cleaned number";
    }
    EXPECT_EQ(corsa.numeriNonPuliti.value(QStringLiteral("Anagrafica Fornitori|Partita Iva")).value("55555555555"),
              QStringList{QStringLiteral("000009")})
        << "the run's list holds the rows not written clean, by their cleaned number";
}

// Every value a stored number can hold, judged by the look-up as every tax file judges
// it: a number cleaned is the seller's (no second supplier), blanks alone are no
// number, and a number with a character no number holds is the seller's, named in the
// log with the character, since the files refuse it. Alone and in a run, for a VAT
// number and for a tax code.
TEST_P(ControparteImport, OgniValoreMemorizzatoGiudicatoComeNeiFile) {
    struct Colonna {
        const char* nome;
        QString pulito;
    };
    for (const Colonna& colonna : {Colonna{"Partita Iva", QStringLiteral("01234567897")},
                                   Colonna{"Codice Fiscale", QStringLiteral("RSSMRA80A01H501U")}})
        for (const bool inCorsa : {false, true})
            for (const test::NumeroMemorizzato& n : test::NumeriMemorizzati()) {
                SCOPED_TRACE(std::string(colonna.nome) + (inCorsa ? ", in a run, " : ", alone, ") + n.caso);
                cn->Execute("DELETE FROM [Anagrafica Fornitori]");
                const bool pi = QByteArray(colonna.nome) == "Partita Iva";
                const QString memorizzato = n.memorizzato(colonna.pulito);
                Soggetto("Anagrafica Fornitori", "000007", "", "", "IT");
                cn->Execute(QStringLiteral("UPDATE [Anagrafica Fornitori] SET [%1] = ?").arg(colonna.nome),
                            {Variant(memorizzato)});
                LettureImportFE corsa;
                const clsImportFattureXML::LettureDellaCorsa c(x, inCorsa ? &corsa : nullptr);
                QStringList log;
                const QString trovato = x.CercaControparte("F", pi ? colonna.pulito : QString(),
                                                           pi ? QString() : colonna.pulito, "IT", log);
                // The seller, with nothing to say; no seller; the seller, its stored number named.
                using Esito = std::pair<QString, QStringList>;
                test::Giudica(n, colonna.pulito, Esito{trovato, log}, Esito{"000007", {}}, Esito{"", {}}, [&](const QString& carattere) {
                    EXPECT_EQ(trovato, "000007");
                    EXPECT_EQ(log, QStringList{QStringLiteral(
                                       "- Attenzione il fornitore con codice 000007 ha nel campo '%1' il valore '%2', con "
                                       "il carattere %3 che i file fiscali non ammettono: il documento è attribuito a "
                                       "questo fornitore, correggere i dati anagrafici.")
                                                   .arg(colonna.nome, caratteri_fiscali::Leggibile(memorizzato), carattere)});
                });
            }
}

TEST_P(ControparteImport, DatiBancari) {
    ImportFattureXMLAccesso a(x);
    bool c = false;
    // A bank whose code is an ABI while its ABI column is empty.
    ASSERT_TRUE(banche.SalvaRecord(Variant("05034"), Variant(""), Variant("Vecchia"), Variant(""), Variant(""),
                                   Variant(""), Variant(""), Variant(""), Variant("PC0"), 1, c));
    struct Caso {
        const char* nome; const char* paese; const char* abi; const char* cab; const char* iban;
        const char* abiDopo; const char* cabDopo; const char* banca; const char* agenzia; const char* ibanOut;
        const char* bbanOut; const char* conto;
    };
    const Caso casi[] = {
        {"estero", "FR", "3069", "1600", "FR7630006000011234567890189", "3069", "1600", "", "", "FR76",
         "30006000011234567890189", ""},
        {"estero senza iban", "DE", "", "", "  ", "", "", "", "", "pre", "pre", ""},
        {"nuova banca e agenzia", "IT", "3069", "1600", "IT60X0542811101000000123456", "03069", "01600", "03069",
         "01600", "IT60", "X0542811101000000123456", "000000123456"},
        {"di nuovo: trovate", "IT", "03069", "01600", "", "03069", "01600", "03069", "01600", "pre", "pre", "pre"},
        {"iban con spazi", "IT", "", "", "IT60 X054 2811 1010 0000 0123 456", "", "", "pre", "pre", "pre", "pre",
         "pre"},
        {"iban di 26", "IT", "", "", "IT60X054281110100000012345", "", "", "pre", "pre", "pre", "pre", "pre"},
        // Its IBAN kept as the document gives it, but no account taken from a wrong one
        // nor from San Marino's, of the Italian shape.
        {"iban con cifre di controllo errate", "IT", "", "", "IT61X0542811101000000123456", "", "", "pre", "pre", "IT61",
         "X0542811101000000123456", ""},
        {"iban di San Marino", "IT", "", "", "SM86U0322509800000000270100", "", "", "pre", "pre", "SM86",
         "U0322509800000000270100", ""},
        {"codice uguale all'abi senza abi", "IT", "5034", "1234", "", "05034", "01234", "", "pre", "pre", "pre",
         "pre"},
        {"abi non numerico", "IT", "AB1", "", "", "AB1", "", "AB1", "pre", "pre", "pre", "pre"},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        QString abi = k.abi, cab = k.cab;
        DatiBancariFE d{"pre", "pre", "pre", "pre", "pre"};
        a.PreparaDatiBancari(banche, k.paese, abi, cab, "BCITITMM", k.iban, "Intesa Sanpaolo Spa Milano", d);
        EXPECT_EQ(abi, k.abiDopo);
        EXPECT_EQ(cab, k.cabDopo);
        EXPECT_EQ(QStringList({d.codiceBancaTmp, d.codiceAgenziaTmp, d.ibanTmp, d.bbanTmp, d.numeroContoTmp}),
                  QStringList({k.banca, k.agenzia, k.ibanOut, k.bbanOut, k.conto}));
    }
    EXPECT_EQ(vb::AsText(cn->Scalar("SELECT [Descrizione] FROM [Banche Clienti] WHERE [Codice Banca] = '03069' "
                                    "AND [Codice Agenzia] = ''")),
              "Intesa Sanpaolo");
    EXPECT_EQ(vb::AsText(cn->Scalar("SELECT [Descrizione] || '|' || [Codice ABI] || '|' || [Codice CAB] || '|' || "
                                    "[Codice BIC] FROM [Banche Clienti] WHERE [Codice Banca] = '03069' AND "
                                    "[Codice Agenzia] = '01600'")),
              "Agenzia|03069|01600|BCITITMM");
    // 05034 neither found nor created again; no branch under it; AB1 created; foreign sellers create nothing.
    EXPECT_EQ(Conta("Banche Clienti"), 4);
}

TEST_P(ControparteImport, CreazioneInUnaTransazione) {
    QStringList log;
    ::ravo::ControparteFE d;
    d.Ragione_Sociale = "Nuovo fornitore";
    d.Partita_Iva = QString(28, QChar('9'));
    d.E_mail = QString(300, QChar('m'));
    d.Localita = QString(70, QChar('L'));
    d.Codice_Pagamento = "001";
    d.SottocontoApparten = "0401001";
    const PagamentoBancaFE banca{"IT", "3069", "1600", "BIC", "IT60X0542811101000000123456", "Banca"};
    QString riga;
    // An empty archive: the first code; the bank rows with it.
    ASSERT_TRUE(x.CreaControparte(Servizi(), "F", d, "IT", &banca, Variant("PC1"), 7, riga)) << riga.toStdString();
    EXPECT_EQ(d.Codice_Cliente, "000001");
    db::Recordset rs;
    rs.Open("SELECT * FROM [Anagrafica Fornitori] WHERE [Codice Cliente] = '000001'", cn);
    ASSERT_FALSE(rs.Eof());
    EXPECT_EQ(vb::AsText(rs[QStringLiteral("Partita Iva")]), d.Partita_Iva);
    EXPECT_EQ(vb::AsText(rs[QStringLiteral("E-mail")]).size(), 100);
    EXPECT_EQ(vb::AsText(rs[QStringLiteral("Località")]).size(), 60);
    EXPECT_EQ(vb::AsText(rs[QStringLiteral("Codice Nazione")]), "IT");
    EXPECT_EQ(vb::AsText(rs[QStringLiteral("Codice Banca")]) + "/" + vb::AsText(rs[QStringLiteral("Codice Agenzia")]) +
                  "/" + vb::AsText(rs[QStringLiteral("Descrizione Agenzia")]) + "/" +
                  vb::AsText(rs[QStringLiteral("Numero C/C")]),
              "03069/01600/Agenzia/000000123456");
    EXPECT_EQ(vb::AsText(rs[QStringLiteral("clientName")]), "PC1");
    rs.Close();
    EXPECT_EQ(cn->TransactionLevel(), 0);

    // "A00001" does not count; an unknown country or the limit stop before writing.
    Soggetto("Anagrafica Clienti", "A00001", "", "", "IT");
    ASSERT_TRUE(x.CreaControparte(Servizi(), "C", d, "IT", nullptr, Variant("PC1"), 7, riga));
    EXPECT_EQ(d.Codice_Cliente, "000001");
    EXPECT_FALSE(x.CreaControparte(Servizi(), "F", d, "XI", &banca, Variant("PC1"), 7, riga));
    EXPECT_EQ(riga, "- Attenzione non esiste nessuna nazione con il codice ISO 'XI', impossibile proseguire");
    Soggetto("Anagrafica Fornitori", "999999", "", "", "IT");
    EXPECT_FALSE(x.CreaControparte(Servizi(), "F", d, "IT", &banca, Variant("PC1"), 7, riga));
    EXPECT_EQ(riga, "- Attenzione il codice attribuito al nuovo fornitore ha superato il valore limite 999999, "
                    "impossibile proseguire");
    EXPECT_EQ(Conta("Anagrafica Fornitori"), 2);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(ControparteImport, CodiceOccupatoNelFrattempo) {
    // Another workstation stores the chosen code between the choice and the insertion.
    clsImportFattureXML altro;
    altro.cn = openAgain();
    ImportFattureXMLAccesso a(x);
    Soggetto("Anagrafica Fornitori", "000007", "", "", "IT");
    int volte = 0;
    a.CodiceScelto([&](const QString& codice) {
        if (volte++ > 0) return;
        EXPECT_EQ(codice, "000008");
        altro.cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale]) VALUES (?, 'Altro')",
                          {Variant(codice)});
    });
    ::ravo::ControparteFE d;
    d.Ragione_Sociale = "Mio";
    QString riga;
    ASSERT_TRUE(x.CreaControparte(Servizi(), "F", d, "IT", nullptr, Variant("PC1"), 7, riga)) << riga.toStdString();
    EXPECT_EQ(d.Codice_Cliente, "000009");
    EXPECT_EQ(vb::AsText(cn->Scalar("SELECT [Ragione Sociale] FROM [Anagrafica Fornitori] WHERE [Codice Cliente] = '000008'")),
              "Altro") << "never written over";
    EXPECT_EQ(vb::AsText(cn->Scalar("SELECT [Ragione Sociale] FROM [Anagrafica Fornitori] WHERE [Codice Cliente] = '000009'")),
              "Mio");
}

TEST_P(ControparteImport, GuastoAnnullaBancaEFornitore) {
    if (isPostgres()) {
        cn->Execute("CREATE FUNCTION guasto() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'guasto'; END $$ LANGUAGE plpgsql");
        cn->Execute("CREATE TRIGGER guasto BEFORE INSERT ON \"anagrafica fornitori\" FOR EACH ROW EXECUTE FUNCTION guasto()");
    } else {
        cn->Execute("CREATE TRIGGER guasto BEFORE INSERT ON [Anagrafica Fornitori] BEGIN SELECT RAISE(ABORT, 'guasto'); END");
    }
    ::ravo::ControparteFE d;
    d.Ragione_Sociale = "Mio";
    const PagamentoBancaFE banca{"IT", "3069", "1600", "BIC", "", "Banca"};
    QString riga;
    EXPECT_FALSE(x.CreaControparte(Servizi(), "F", d, "IT", &banca, Variant("PC1"), 7, riga));
    EXPECT_TRUE(riga.startsWith("- Errore durante la creazione del fornitore: ")) << riga.toStdString();
    EXPECT_TRUE(riga.contains("guasto"));
    EXPECT_EQ(Conta("Banche Clienti"), 0);
    EXPECT_EQ(Conta("Anagrafica Fornitori"), 0);
    EXPECT_EQ(cn->TransactionLevel(), 0);
}

} // namespace

RAVO_BOTH_KINDS(ControparteImport);
