// Customers and suppliers: the window's and the import's save sequences with the
// ownership question, the balances, the look-ups and duplicate tests, and the
// protected web password.
#include "RegistryFixture.h"
#include "core/SegretiAzienda.h"
#include "registry/Anagrafica.h"
#include "registry/clsClientiFornitori.h"
#include "runtime/RuntimeError.h"
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace ravo;
using namespace ravo::test;

namespace {

// Customers and suppliers are two tables with the same columns, chosen by the indicator "C" or
// "F". The helpers build one set of values per block, so that a test can save the blocks singly,
// in the window's order or in the import's.
class CliFor : public RegistryDb {
protected:
    clsClientiFornitori c;
    // Qt removes the folder when the fixture is destroyed. Each test therefore starts without a
    // key file and cannot read a password stored by another test.
    QTemporaryDir cartella;
    QString fileChiave;

    void SetUp() override {
        RegistryDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        c.cn = cn;
        fileChiave = cartella.path() + "/D_AZI/TSTCHIAVE.KEY";
        // The key's path is set through a static call, so it outlives this object and is shared by
        // the whole process. A test that points it elsewhere must set it back before it reads a
        // value protected with the first key.
        SegretiAzienda::ImpostaFileChiave(fileChiave);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after a failed SetUp, so the path is cleared in that case
        // too. Otherwise later tests would point into a folder that has been removed.
        SegretiAzienda::ImpostaFileChiave(QString());
        RegistryDb::TearDown();
    }

    static CliForDatiCommerciali Commerciali(const char* codice) {
        CliForDatiCommerciali d;
        d.Codice_Cliente = codice;
        d.CodiceIva = "308";
        // The empty text goes to a numeric column on purpose: the save has to turn it into 0, not
        // fail on it.
        d.aliquota = "";
        d.Data_Esenzione = "15/03/2024";
        d.Codice_Pagamento = "R30";
        d.Cod_agente = "000001";
        d.CodiceValuta = "EUR";
        d.Codice_Banca = "B'1";
        d.Codice_Agenzia = "001";
        d.IBAN = "IT60X0542811101000000123456";
        d.BBAN = "X0542811101000000123456";
        d.numero_C_C = "123456";
        // Amounts come as the user types them, with a point for thousands and a comma for
        // decimals: "1.500,50" has to be stored as 1500.5.
        d.Fido = "1.500,50";
        d.ContrCostoRic = "4101001";
        d.SottocontoApparten = "1401001";
        d.Scorporo_iva = true;
        d.Provvigioni_su_ricavo = "1";
        d.Note_su_documenti_vendita = "Consegna dell'ordine al mattino";
        return d;
    }
    // Sesso is left unset, so the row holds Null there, and the look-up of the person's data
    // relies on that. The password is optional, since most tests have no use for it.
    static CliForDatiAnagrafici Anagrafici(const char* codice, const char* nome, const Variant& password = Variant()) {
        CliForDatiAnagrafici d;
        d.Codice_Cliente = codice;
        d.Ragione_Sociale = nome;
        d.Indirizzo = "Via Roma, 1";
        d.Cap = "20100";
        d.Località = "Milano";
        d.Provincia = "MI";
        d.Partita_IVA = "01234567890";
        d.Codice_Fiscale = "RSSMRA80A01F205X";
        d.Codice_Nazione = "086";
        d.Persona_Fisica = "1";
        d.Nome = "Mario";
        d.Cognome = "Rossi";
        d.Data_nascita = "01/01/1980";
        d.User_Web = "mrossi";
        d.Password_Web = password;
        return d;
    }
    static CliForDatiTrasporto Trasporto() {
        CliForDatiTrasporto d;
        d.Cod_Porto = "F";
        d.Des_Porto = "Franco";
        d.FlagVettore = true;
        return d;
    }

    // The window's order: every block, the balances last; stops at a refusal.
    bool SalvaComeFinestra(const char* ind, const char* codice, const char* nome, const Variant& clientID,
                           qint32 hWnd, bool& cancel, bool noPrompt = false) {
        // The five saves write to one row: for a new code the first creates it and the others fill
        // in their columns. A refusal ends the sequence with false, but the blocks already written
        // stay unless the caller has opened a transaction and rolls it back.
        if (!c.SalvaRecord(Variant(ind), Commerciali(codice), clientID, hWnd, cancel, noPrompt)) return false;
        if (!c.SalvaRecord2(Variant(ind), Variant(codice), Variant(5), Variant(2.5), Variant("ABC1234"), Variant(1),
                            Variant(2), clientID, hWnd, cancel, noPrompt))
            return false;
        if (!c.SalvaRecordDatiAnagrafici(Variant(ind), Anagrafici(codice, nome), clientID, hWnd, cancel, noPrompt))
            return false;
        if (!c.SalvaRecordDatiTrasporto(Variant(ind), Variant(codice), Trasporto(), clientID, hWnd, cancel, noPrompt))
            return false;
        // This save returns a Variant, not a bool, hence the conversion.
        return vb::CBool(c.SalvaRecordSaldi(Variant(ind), Variant(codice), Variant(100), Variant(50), Variant(200),
                                            Variant(0), Variant(0), Variant(0), clientID, hWnd, cancel, noPrompt));
    }
    // The table and column names are put into the text together and the code is bound. The
    // suppliers' table uses the same code column name, so one helper serves both archives.
    QString Colonna(const char* tabella, const char* colonna, const char* codice) {
        return Testo(QStringLiteral("SELECT [%1] FROM [%2] WHERE [Codice Cliente]=?").arg(colonna, tabella),
                     {Variant(codice)});
    }
};

TEST_P(CliFor, TheWindowsSaveOfANewCodeWritesEveryBlockWithoutAQuestion) {
    bool cancel = false;
    ASSERT_TRUE(SalvaComeFinestra("C", "000001", "Rossi Mario", Variant("PC1"), 10, cancel));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(cancel);
    // Five saves, one row: each later block found the row made by the first. The indicator "C"
    // must leave the suppliers' table empty.
    EXPECT_EQ(Conta("Anagrafica Clienti"), 1);
    EXPECT_EQ(Conta("Anagrafica Fornitori"), 0);
    const char* t = "Anagrafica Clienti";
    EXPECT_EQ(Colonna(t, "Codice Pagamento", "000001"), "R30");
    EXPECT_EQ(Colonna(t, "Note su documenti vendita", "000001"), "Consegna dell'ordine al mattino");
    EXPECT_EQ(vb::CDbl(Leggi("SELECT [aliquota] FROM [Anagrafica Clienti]")), 0.0) << "'' stored as 0";
    EXPECT_EQ(vb::CCur(Leggi("SELECT [Fido] FROM [Anagrafica Clienti]")), Currency::fromDecimalText("1500.5"));
    EXPECT_EQ(vb::Format(Leggi("SELECT [Data Esenzione] FROM [Anagrafica Clienti]"), "dd/mm/yyyy"), "15/03/2024");
    EXPECT_EQ(Colonna(t, "Codice Univoco PA", "000001"), "ABC1234");
    EXPECT_EQ(Colonna(t, "Ragione Sociale", "000001"), "Rossi Mario");
    EXPECT_EQ(Colonna(t, "Des Porto", "000001"), "Franco");
    EXPECT_EQ(vb::CDbl(Leggi("SELECT [FlagVettore] FROM [Anagrafica Clienti]")), -1.0) << "True stored as -1";
    EXPECT_EQ(vb::CCur(Leggi("SELECT [SaldoAverePeriodo] FROM [Anagrafica Clienti]")), Currency(200));
    EXPECT_EQ(Colonna(t, "clientName", "000001") + "/" + Colonna(t, "hWnd", "000001"), "PC1/10");
}

TEST_P(CliFor, AnotherWindowsStampIsReportedChangedAndNothingWritten) {
    bool cancel = false;
    ASSERT_TRUE(SalvaComeFinestra("F", "000007", "Fornitore Srl", Variant("PC1"), 10, cancel));
    db::Recordset tb;
    // Opening the row stamps it PC2/20. PC1/10, which saved it a moment ago, is from now on the
    // other window.
    ASSERT_TRUE(c.LocalizzaRecord(tb, Variant("F"), Variant("000007"), Variant("PC2"), 20));
    tb.Close();

    // Reported, never asked, inside the caller's transaction too: Cancel, nothing
    // written, the other's stamp stays (the window's save routine asks).
    for (const bool inTransazione : {false, true}) {
        SCOPED_TRACE(inTransazione ? "in a transaction" : "alone");
        // Cancel is an output that the round before has left true. Without the reset the second
        // round could pass on the old value.
        cancel = false;
        if (inTransazione) cn->BeginTrans();
        // The first block already refuses, so the sequence stops there and the new name never
        // reaches the block that would store it.
        EXPECT_FALSE(SalvaComeFinestra("F", "000007", "Cambiato", Variant("PC1"), 10, cancel));
        if (inTransazione) cn->RollbackTrans();
        EXPECT_TRUE(cancel);
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_EQ(Colonna("Anagrafica Fornitori", "Ragione Sociale", "000007"), "Fornitore Srl");
        EXPECT_EQ(Colonna("Anagrafica Fornitori", "clientName", "000007"), "PC2");
    }

    // The routine's second transaction, after the Yes: NoPrompt writes over it.
    cancel = false;
    cn->BeginTrans();
    // With NoPrompt the stamp is not a reason to refuse. The save also puts PC1/10 back on the
    // row, which is why the next one passes without the flag.
    ASSERT_TRUE(SalvaComeFinestra("F", "000007", "In transazione", Variant("PC1"), 10, cancel, true));
    cn->CommitTrans();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Colonna("Anagrafica Fornitori", "Ragione Sociale", "000007"), "In transazione");
    // Own stamp: written without the NoPrompt.
    EXPECT_TRUE(SalvaComeFinestra("F", "000007", "Di nuovo", Variant("PC1"), 10, cancel));
    EXPECT_EQ(Colonna("Anagrafica Fornitori", "Ragione Sociale", "000007"), "Di nuovo");

    // The import's order, NoPrompt: a row stamped elsewhere is overwritten silently.
    ASSERT_TRUE(c.LocalizzaRecord(tb, Variant("F"), Variant("000007"), Variant("PC2"), 20));
    tb.Close();
    ui.messages.clear();
    // The import saves the personal data before the commercial data, the reverse of the window.
    // Any block must therefore be able to come first.
    ASSERT_TRUE(c.SalvaRecordDatiAnagrafici(Variant("F"), Anagrafici("000007", "Importato"), Variant("IMP"), 0,
                                            cancel, true));
    ASSERT_TRUE(c.SalvaRecord(Variant("F"), Commerciali("000007"), Variant("IMP"), 0, cancel, true));
    ASSERT_TRUE(c.SalvaRecordDatiTrasporto(Variant("F"), Variant("000007"), Trasporto(), Variant("IMP"), 0, cancel, true));
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(Colonna("Anagrafica Fornitori", "Ragione Sociale", "000007"), "Importato");
}

TEST_P(CliFor, AFailingBlockRollsBackTheCallersTransaction) {
    bool cancel = false;
    cn->BeginTrans();
    // This block creates the row inside the caller's transaction, so the later failure happens on
    // a row that exists but has no name yet.
    ASSERT_TRUE(c.SalvaRecord(Variant("C"), Commerciali("000003"), Variant("PC"), 1, cancel, true));
    ASSERT_TRUE(c.SalvaRecord2(Variant("C"), Variant("000003"), Variant(1), Variant(1), Variant("X"), Variant(0),
                               Variant(0), Variant("PC"), 1, cancel, true));
    CliForDatiAnagrafici d = Anagrafici("000003", "Nuovo");
    d.Data_nascita = "31/02/1980"; // no date
    // The date cannot be converted, so the save throws. The block is written whole or not at all:
    // the name "Nuovo" was valid, yet it must not be stored either.
    EXPECT_THROW(c.SalvaRecordDatiAnagrafici(Variant("C"), d, Variant("PC"), 1, cancel, true), RuntimeError);
    EXPECT_EQ(Colonna("Anagrafica Clienti", "Ragione Sociale", "000003"), "") << "nothing of the failed block";
    EXPECT_EQ(Colonna("Anagrafica Clienti", "Codice Univoco PA", "000003"), "X") << "the transaction is still usable";
    cn->RollbackTrans();
    // The caller's rollback also takes away the row made by the two blocks that succeeded.
    EXPECT_EQ(Conta("Anagrafica Clienti"), 0);
}

TEST_P(CliFor, BadIndicatorWritesNothing) {
    bool cancel = false;
    // The indicator is compared with its case: a small "c" is refused just like "X".
    EXPECT_THROW(c.SalvaRecord(Variant("c"), Commerciali("000001"), Variant("PC"), 1, cancel), RuntimeError);
    EXPECT_THROW(c.SalvaRecordSaldi(Variant("X"), Variant("000001"), Variant(1), Variant(1), Variant(1), Variant(1),
                                    Variant(1), Variant(1), Variant("PC"), 1, cancel),
                 RuntimeError);
    EXPECT_THROW(c.GetRagioneSocialeCliFor(Variant(""), Variant("000001")), RuntimeError);
    EXPECT_EQ(Conta("Anagrafica Clienti") + Conta("Anagrafica Fornitori"), 0);
    // A wrong indicator has two outcomes. The saves and the name's look-up throw, while the
    // existence tests return false and the single-value look-ups below return the empty text.
    EXPECT_FALSE(c.ExistClienteFornitore(Variant("X"), Variant("000001")));
    EXPECT_FALSE(c.ExistPartitaIVA(Variant("X"), Variant("000001"), Variant("1")));
    EXPECT_EQ(T(c.GetPagamentoCliFor(Variant("X"), Variant("000001"))), "");
    EXPECT_EQ(T(c.GetContropartitaCostoRicavo(Variant("X"), Variant("000001"))), "");
}

TEST_P(CliFor, Balances) {
    struct Caso { std::vector<Variant> saldi; const char* latoIniz; int iniziale; const char* latoAtt; int attuale; };
    const Variant N = Variant::null();
    // The six values are opening, debit and credit of the period, then the same three of the
    // progressive. The last case: opening 10 - 40 = -30, so "A" 30; current 10 + 5 - 1 - 40 + 100
    // - 70 = 4, so "D" 4. A positive sum gives "D", a negative one "A", zero an empty side, and
    // the amount has no sign. Nulls count as 0.
    const Caso casi[] = {
        {{Variant(100), Variant(50), Variant(200), Variant(0), Variant(0), Variant(0)}, "D", 100, "A", 50},
        {{N, N, N, N, N, N}, "", 0, "", 0},
        {{Variant(-30), Variant(30), Variant(0), Variant(0), Variant(0), Variant(0)}, "A", 30, "", 0},
        {{Variant(10), Variant(5), Variant(1), Variant(-40), Variant(100), Variant(70)}, "A", 30, "D", 4},
    };
    bool cancel = false;
    for (const Caso& k : casi) {
        // All cases save over the same code with the same stamp, and each passes all six values,
        // so nothing is left from the case before.
        ASSERT_TRUE(vb::CBool(c.SalvaRecordSaldi(Variant("C"), Variant("000001"), k.saldi[0], k.saldi[1], k.saldi[2],
                                                 k.saldi[3], k.saldi[4], k.saldi[5], Variant("PC"), 1, cancel)));
        Variant li("x"), si, la("x"), sa;
        c.GetDareAvereSaldoClienteFornitore(Variant("C"), Variant("000001"), li, si, la, sa);
        EXPECT_EQ(T(li) + " " + T(si) + " / " + T(la) + " " + T(sa),
                  QString("%1 %2 / %3 %4").arg(k.latoIniz).arg(k.iniziale).arg(k.latoAtt).arg(k.attuale));
        // The amounts must come back as Currency and not as floating point, even when they are 0.
        EXPECT_EQ(si.type(), Variant::Type::Currency);
    }
    Variant li("x"), si("x"), la("x"), sa("x");
    c.GetDareAvereSaldoClienteFornitore(Variant("C"), Variant("999999"), li, si, la, sa);
    EXPECT_EQ(T(li) + T(si) + T(la) + T(sa), "00") << "missing code: empty sides, 0";

    // Opening the balances leaves the stamp alone.
    db::Recordset t;
    // Unlike the opening of the whole row, this one does not take it over: after ALTRO/99 has
    // opened the balances the stamp is still PC. The 10 read here is the opening balance of the
    // last case above.
    EXPECT_TRUE(c.LocalizzaRecordSaldi(t, Variant("C"), Variant("000001"), Variant("ALTRO"), 99));
    EXPECT_EQ(vb::CCur(t.Fields("SaldoInizPeriodo").Value()), Currency(10));
    t.Close();
    EXPECT_EQ(Colonna("Anagrafica Clienti", "clientName", "000001"), "PC");
    EXPECT_FALSE(c.LocalizzaRecordSaldi(t, Variant("F"), Variant("000001"), Variant("PC"), 1));

    // Zeroing both archives inside the caller's transaction; the rollback restores.
    ASSERT_TRUE(vb::CBool(c.SalvaRecordSaldi(Variant("F"), Variant("000002"), Variant(7), Variant(7), Variant(7),
                                             Variant(7), Variant(7), Variant(7), Variant("PC"), 1, cancel)));
    // AzzeraSaldi takes part in the transaction that the caller has opened: the zeros can be read
    // inside it, and the rollback brings the 7 back.
    cn->BeginTrans();
    EXPECT_TRUE(vb::CBool(c.AzzeraSaldi()));
    EXPECT_EQ(vb::CCur(Leggi("SELECT sum([SaldoAvereProgress]) FROM [Anagrafica Clienti]")), Currency(0));
    EXPECT_EQ(vb::CCur(Leggi("SELECT sum([SaldoDarePeriodo]) FROM [Anagrafica Fornitori]")), Currency(0));
    cn->RollbackTrans();
    EXPECT_EQ(vb::CCur(Leggi("SELECT [SaldoDarePeriodo] FROM [Anagrafica Fornitori]")), Currency(7));
    EXPECT_EQ(Colonna("Anagrafica Fornitori", "clientName", "000002"), "PC");
}

TEST_P(CliFor, NavigationAndHighestCode) {
    EXPECT_EQ(T(c.GetMaxCodice(Variant("C"))), "000000");
    Variant codice("");
    EXPECT_FALSE(c.RecordSuccessivo(Variant("C"), codice));
    bool cancel = false;
    // Saving the transport block alone is enough to create a row. The code is stored as given, so
    // "9" and "000009" are two different customers.
    for (const char* k : {"000009", "000010", "9", "000001"})
        ASSERT_TRUE(c.SalvaRecordDatiTrasporto(Variant("C"), Variant(k), Trasporto(), Variant("PC"), 1, cancel));
    EXPECT_EQ(Colonna("Anagrafica Clienti", "Des Porto", "9"), "Franco") << "a new row with its code";
    // The text order is 000001, 000009, 000010, 9. The highest, "9", is padded to six digits and
    // so reads the same as another stored code.
    EXPECT_EQ(T(c.GetMaxCodice(Variant("C"))), "000009") << "'9' is the highest text";
    // Blank starts go to the last code. The step from "000010" leads to "9", which comes later as
    // text although it is the smaller number.
    const std::pair<const char*, const char*> avanti[] = {{"", "9"}, {"  ", "9"}, {"000009", "000010"}, {"000010", "9"}};
    for (const auto& [da, atteso] : avanti) {
        Variant v(da);
        EXPECT_TRUE(c.RecordSuccessivo(Variant("C"), v)) << da;
        EXPECT_EQ(T(v), atteso) << da;
    }
    codice = Variant("9");
    EXPECT_FALSE(c.RecordSuccessivo(Variant("C"), codice));
    EXPECT_EQ(T(codice), "9");
    codice = Variant("");
    EXPECT_TRUE(c.RecordPrecedente(Variant("C"), codice));
    EXPECT_EQ(T(codice), "000001");
    // The code still holds "000001" from the customers, but the suppliers' table is empty, so
    // there is nothing to step to.
    EXPECT_FALSE(c.RecordPrecedente(Variant("F"), codice));
    EXPECT_TRUE(c.CancellaRecord(Variant("C"), Variant("9")));
    EXPECT_FALSE(c.CancellaRecord(Variant("C"), Variant("9")));
    // Empties the customers' table. The call for the suppliers returns true as well, although that
    // table has no rows.
    EXPECT_TRUE(c.AzzeraClienti());
    EXPECT_EQ(Conta("Anagrafica Clienti"), 0);
    EXPECT_TRUE(c.AzzeraFornitori());
}

TEST_P(CliFor, LookUps) {
    bool cancel = false;
    ASSERT_TRUE(SalvaComeFinestra("C", "00'001", "Rossi Mario", Variant("PC"), 1, cancel));
    using Lookup = Variant (clsClientiFornitori::*)(const Variant&, const Variant&);
    // Pointers to members let one loop test look-ups that share a signature. Each is called for
    // the stored code, for a missing code and for the same code in the other archive. The last two
    // must give the empty text.
    const std::pair<Lookup, const char*> casi[] = {
        {&clsClientiFornitori::GetContropartitaCostoRicavo, "4101001"},
        {&clsClientiFornitori::GetSottocontoCliFor, "1401001"},
        {&clsClientiFornitori::GetPagamentoCliFor, "R30"},
        {&clsClientiFornitori::GetAgenteCliFor, "000001"},
        {&clsClientiFornitori::GetValutaCliFor, "EUR"},
        {&clsClientiFornitori::GetBancaCliFor, "B'1"},
        {&clsClientiFornitori::GetIBANCliFor, "IT60X0542811101000000123456"},
        {&clsClientiFornitori::GetBBANCliFor, "X0542811101000000123456"},
        {&clsClientiFornitori::GetAgenziaCliFor, "001"},
        {&clsClientiFornitori::GetContoCorrenteCliFor, "123456"},
        {&clsClientiFornitori::GetLocalitàCliFor, "Milano"},
        {&clsClientiFornitori::GetNazioneCliFor, "086"},
        {&clsClientiFornitori::GetCodiceFiscaleCliFor, "RSSMRA80A01F205X"},
    };
    ControlloFinto ctl;
    for (const auto& [membro, atteso] : casi) {
        EXPECT_EQ(T((c.*membro)(Variant("C"), Variant("00'001"))), atteso);
        EXPECT_EQ(T((c.*membro)(Variant("C"), Variant("000002"))), "") << atteso;
        EXPECT_EQ(T((c.*membro)(Variant("F"), Variant("00'001"))), "") << atteso;
    }
    // The three accounts of one read, as the single reads give them.
    const auto conti = [&](const char* ind, const char* codice) {
        // Joins the three values with a bar, so that an empty one keeps its place: a missing code
        // gives "||".
        const clsClientiFornitori::ContiCliFor k = c.GetContiCliFor(Variant(ind), Variant(codice));
        return QStringList({T(k.sottoconto), T(k.ragioneSociale), T(k.contropartita)}).join("|");
    };
    EXPECT_EQ(conti("C", "00'001"), "1401001|Rossi Mario|4101001");
    EXPECT_EQ(conti("C", "000002"), "||");
    EXPECT_EQ(conti("F", "00'001"), "||");
    EXPECT_DOUBLE_EQ(c.GetFidoCliFor(Variant("C"), Variant("00'001")), 1500.5);
    EXPECT_EQ(c.GetFidoCliFor(Variant("C"), Variant("000002")), 0.0);
    EXPECT_TRUE(ui.messages.empty());

    Variant rs("x"), ind("x"), cap("x"), loc("x"), prov("x");
    EXPECT_TRUE(c.GetIntestazioneCliFor(Variant("C"), Variant("00'001"), rs, ind, cap, loc, prov));
    EXPECT_EQ(QStringList({T(rs), T(ind), T(cap), T(loc), T(prov)}).join("|"), "Rossi Mario|Via Roma, 1|20100|Milano|MI");
    // The outputs still hold Rossi's data from the call above. A failed read has to blank them, or
    // the caller would show one customer's address under another's code.
    EXPECT_FALSE(c.GetIntestazioneCliFor(Variant("C"), Variant("000002"), rs, ind, cap, loc, prov));
    EXPECT_EQ(T(rs) + T(ind) + T(cap) + T(loc) + T(prov), "");
    // The accounts' read gives the same header.
    const clsClientiFornitori::ContiCliFor k = c.GetContiCliFor(Variant("C"), Variant("00'001"));
    EXPECT_EQ(QStringList({T(k.ragioneSociale), T(k.indirizzo), T(k.cap), T(k.localita), T(k.provincia)}).join("|"),
              "Rossi Mario|Via Roma, 1|20100|Milano|MI");

    QString o[8];
    EXPECT_TRUE(c.GetDatiAnagraficiCompletiCliFor(Variant("C"), Variant("00'001"), o[0], o[1], o[2], o[3], o[4], o[5],
                                                  o[6], o[7]));
    // The second place is empty because no second name line was saved. It is followed by the
    // fiscal code, the VAT number and the address.
    EXPECT_EQ(QStringList(std::begin(o), std::end(o)).join("|"),
              "Rossi Mario||RSSMRA80A01F205X|01234567890|Via Roma, 1|20100|Milano|MI");
    EXPECT_FALSE(c.GetDatiAnagraficiCompletiCliFor(Variant("C"), Variant("000002"), o[0], o[1], o[2], o[3], o[4],
                                                   o[5], o[6], o[7]));
    EXPECT_EQ(QStringList(std::begin(o), std::end(o)).join(""), "");

    QString p[7];
    EXPECT_TRUE(c.GetDatiPersonaFisicaCliFor(Variant("C"), Variant("00'001"), p[0], p[1], p[2], p[3], p[4], p[5], p[6]));
    // The fifth value has three outcomes in this test: a stored Null gives "F", a stored "M" gives
    // "M", and a missing row gives "1" together with "0" for the natural person flag.
    EXPECT_EQ(QStringList(std::begin(p), std::end(p)).join("|"), "1|Mario|Rossi|01/01/1980|F||") << "Null Sesso: F";
    EXPECT_FALSE(c.GetDatiPersonaFisicaCliFor(Variant("C"), Variant("000002"), p[0], p[1], p[2], p[3], p[4], p[5], p[6]));
    EXPECT_EQ(QStringList(std::begin(p), std::end(p)).join("|"), "0||||1||");
    // This update has no WHERE clause and relies on the one row of this test. It covers a Null
    // flag, read as "0", and a stored sex.
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Persona Fisica] = NULL, [Sesso] = 'M'");
    EXPECT_TRUE(c.GetDatiPersonaFisicaCliFor(Variant("C"), Variant("00'001"), p[0], p[1], p[2], p[3], p[4], p[5], p[6]));
    EXPECT_EQ(p[0] + p[4], "0M");
}

TEST_P(CliFor, NameLookUpWarnsOnlyWithCancel) {
    bool cancel = false;
    ASSERT_TRUE(SalvaComeFinestra("C", "000001", "Rossi Mario", Variant("PC"), 1, cancel));
    // An empty sottoconto leaves the sub-account out of the search. Any other value must match the
    // customer's own, or the code counts as missing.
    struct Caso { const char* nome; const char* codice; Variant sottoconto; bool conCancel; const char* atteso; bool avviso; };
    const Caso casi[] = {
        {"known", "000001", Variant(), true, "Rossi Mario", false},
        {"known, its own sub-account", "000001", Variant("1401001"), true, "Rossi Mario", false},
        {"known, another sub-account", "000001", Variant("1401002"), true, "", true},
        {"missing, with Cancel", "000002", Variant(), true, "", true},
        {"missing, without Cancel", "000002", Variant(), false, "", false},
        {"empty code", "", Variant(), true, "", false},
    };
    for (const Caso& k : casi) {
        SCOPED_TRACE(k.nome);
        ui.messages.clear();
        ControlloFinto ctl;
        cancel = false;
        // Cancel is passed as a pointer. With a null pointer the look-up neither warns nor
        // reports, and the variable keeps the false set above.
        EXPECT_EQ(T(c.GetRagioneSocialeCliFor(Variant("C"), Variant(k.codice), k.sottoconto,
                                              k.conCancel ? &cancel : nullptr, &ctl)),
                  k.atteso);
        EXPECT_EQ(cancel, k.avviso);
        ASSERT_EQ(ui.messages.size(), k.avviso ? 1u : 0u);
        if (k.avviso) { EXPECT_EQ(ui.messages[0].title, "Clienti/Fornitori"); }
        // "000002" without Cancel gives no message but is still highlighted. The empty code is
        // neither warned about nor highlighted.
        EXPECT_EQ(ctl.evidenziato(), *k.atteso == 0 && *k.codice != 0) << "highlighted for every missing code";
    }
    EXPECT_TRUE(c.ExistClienteFornitore(Variant("C"), Variant("000001")));
    EXPECT_FALSE(c.ExistClienteFornitore(Variant("C"), Variant("000001"), Variant("1401002")));
    EXPECT_FALSE(c.ExistClienteFornitore(Variant("F"), Variant("000001")));
}

TEST_P(CliFor, DuplicateVatNumberAndFiscalCode) {
    bool cancel = false;
    // Each row stores one value both as VAT number and as fiscal code, so a single table of cases
    // can test the two searches.
    for (const auto& [ind, codice, piva] : std::vector<std::tuple<const char*, const char*, const char*>>{
             {"C", "000001", "01234567890"}, {"C", "000002", "   "}, {"F", "000003", "99999999999"}}) {
        CliForDatiAnagrafici d = Anagrafici(codice, "X");
        d.Partita_IVA = piva;
        d.Codice_Fiscale = piva;
        ASSERT_TRUE(c.SalvaRecordDatiAnagrafici(Variant(ind), d, Variant("PC"), 1, cancel));
    }
    struct Caso { const char* ind; const char* codice; const char* valore; bool atteso; };
    // The code passed in is the record being edited and is left out of the search: "000001" does
    // not clash with itself, while the unused "000009" finds it. The ten-digit value shows that
    // the start of a stored number is not a match.
    const Caso casi[] = {
        {"C", "000001", "01234567890", false}, // its own row only
        {"C", "000009", "01234567890", true},
        {"F", "000009", "01234567890", false}, // the other archive does not count
        {"C", "000009", "   ", true},          // blanks are searched as given
        {"C", "000009", "", false},
        {"C", "000009", "0123456789", false},
        {"F", "000001", "99999999999", true},
    };
    for (const Caso& k : casi) {
        EXPECT_EQ(c.ExistPartitaIVA(Variant(k.ind), Variant(k.codice), Variant(k.valore)), k.atteso)
            << k.ind << k.codice << "[" << k.valore << "]";
        EXPECT_EQ(c.ExistCodiceFiscale(Variant(k.ind), Variant(k.codice), Variant(k.valore)), k.atteso)
            << k.ind << k.codice << "[" << k.valore << "]";
    }
}

TEST_P(CliFor, WebPasswordIsStoredProtected) {
    bool cancel = false;
    // The apostrophe, the blank and the accented letter have to survive the protection, the SQL
    // and the way back.
    const QString segreto = "S3gr3t'o è";
    ASSERT_TRUE(c.SalvaRecordDatiAnagrafici(Variant("C"), Anagrafici("000001", "Rossi", Variant(segreto)), Variant("PC"),
                                            1, cancel));
    const QString memorizzato = Colonna("Anagrafica Clienti", "Password Web", "000001");
    EXPECT_FALSE(memorizzato.contains(segreto));
    EXPECT_TRUE(memorizzato.startsWith("RAVOA1:"));
    // The key file did not exist before the save above, and its folder was not made here either.
    // The mode must be 0600, so that the owner alone can read or write the key.
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(fileChiave).constData(), &st), 0) << "the key is made at first use";
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    db::Recordset t;
    ASSERT_TRUE(c.LocalizzaRecord(t, Variant("C"), Variant("000001"), Variant("PC"), 1));
    const auto letto = SegretiAzienda::Leggi(t.Fields("Password Web").Value(), "Password Web");
    t.Close();
    EXPECT_EQ(int(letto.stato), int(SegretiAzienda::Stato::Disponibile));
    EXPECT_EQ(letto.testo, segreto);
    EXPECT_EQ(int(SegretiAzienda::Leggi(Variant(""), "Password Web").stato), int(SegretiAzienda::Stato::Vuoto));
    // The purpose name is part of the protection: a value stored for one purpose cannot be read
    // under another, even with the right key.
    EXPECT_THROW(SegretiAzienda::Leggi(Variant(memorizzato), "Altro scopo"), RuntimeError);

    // The value read back and passed again is kept; a new value replaces it.
    ASSERT_TRUE(c.SalvaRecordDatiAnagrafici(Variant("C"), Anagrafici("000001", "Rossi", Variant(memorizzato)),
                                            Variant("PC"), 1, cancel));
    EXPECT_EQ(Colonna("Anagrafica Clienti", "Password Web", "000001"), memorizzato);

    // A workstation without the key file: not available, a save keeps the stored
    // value, and no second key is made.
    const QString altroFile = cartella.path() + "/altro/TSTCHIAVE.KEY";
    // From here the process behaves like a workstation that cannot reach the key. The path names a
    // folder that does not exist yet.
    SegretiAzienda::ImpostaFileChiave(altroFile);
    EXPECT_FALSE(SegretiAzienda::ChiaveDisponibile(cn));
    EXPECT_EQ(int(SegretiAzienda::Leggi(Variant(memorizzato), "Password Web").stato),
              int(SegretiAzienda::Stato::NonDisponibile));
    // The save succeeds and writes the new name, but the new password is dropped: without the key
    // it cannot be protected, and it is not stored in clear.
    ASSERT_TRUE(c.SalvaRecordDatiAnagrafici(Variant("C"), Anagrafici("000001", "Rossi bis", Variant("nuova")),
                                            Variant("PC"), 1, cancel));
    EXPECT_EQ(Colonna("Anagrafica Clienti", "Password Web", "000001"), memorizzato);
    EXPECT_EQ(Colonna("Anagrafica Clienti", "Ragione Sociale", "000001"), "Rossi bis");
    EXPECT_FALSE(QFile::exists(altroFile));

    // Another company's key: reading and saving fail cleanly, nothing written.
    {
        QDir().mkpath(cartella.path() + "/altro");
        QFile f(altroFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A key file that exists but is not the one the stored value was made with. The outcome
        // differs from a missing file: there the reading reports NonDisponibile, here it throws.
        f.write(QByteArray(32, 'k'));
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    EXPECT_FALSE(SegretiAzienda::ChiaveDisponibile(cn));
    EXPECT_THROW(SegretiAzienda::Leggi(Variant(memorizzato), "Password Web"), RuntimeError);
    EXPECT_THROW(c.SalvaRecordDatiAnagrafici(Variant("C"), Anagrafici("000001", "Rossi ter", Variant("altra")),
                                             Variant("PC"), 1, cancel),
                 RuntimeError);
    // The refusal covers the whole block: the name "Rossi ter" was valid, but it is not written
    // either.
    EXPECT_EQ(Colonna("Anagrafica Clienti", "Ragione Sociale", "000001"), "Rossi bis");
    EXPECT_EQ(Colonna("Anagrafica Clienti", "Password Web", "000001"), memorizzato);

    // The company's own key again; a damaged value is an error, never garbage.
    SegretiAzienda::ImpostaFileChiave(fileChiave);
    QString danneggiato = memorizzato;
    // The replacement must differ from the character in place: an "A" becomes "B", and any other
    // becomes "A". Writing a fixed letter would now and then leave the value undamaged.
    danneggiato[danneggiato.size() - 3] = danneggiato[danneggiato.size() - 3] == 'A' ? 'B' : 'A';
    EXPECT_THROW(SegretiAzienda::Leggi(Variant(danneggiato), "Password Web"), RuntimeError);
    // Text without the protection's prefix is an error too. It is not taken for a password stored
    // in clear.
    EXPECT_THROW(SegretiAzienda::Leggi(Variant("in chiaro"), "Password Web"), RuntimeError);
    EXPECT_EQ(SegretiAzienda::Leggi(Variant(memorizzato), "Password Web").testo, segreto);
}

// The import's whole record in one save leaves the row as the five saves in the
// import's order leave it: on a new code, over a row another window stamped (with a
// stored web password), after the ownership question answered Yes, and without the
// company key here (the stored password kept, a new row without one); answered No,
// or with a value a block cannot hold, nothing of the row is written.
TEST_P(CliFor, TheWholeRecordInOneSaveLeavesTheRowOfTheFiveSaves) {
    // Shared by both ways of saving, so that a difference between the rows can come just from the
    // save. The "1,5" is text on purpose: both ways must convert the decimal comma alike.
    const CliForDatiRecord2 r2{Variant(5), Variant(2.5), Variant("ABC1234"), Variant(1), Variant(2)};
    const CliForSaldi saldi{Variant(100), Variant(50), Variant(200), Variant("1,5"), Variant(2), Variant(3)};
    auto anagrafici = [](const char* codice) { return Anagrafici(codice, "Verdi Spa", Variant("nuova parola")); };
    // The reference: five separate saves in the import's order, all with the stamp IMP/3 that the
    // single save uses too. It stops at the first refusal.
    auto cinque = [&](const char* codice, bool noPrompt, bool& cancel) {
        const Variant ind("F"), k(codice), id("IMP");
        if (!c.SalvaRecordDatiAnagrafici(ind, anagrafici(codice), id, 3, cancel, noPrompt)) return false;
        if (!c.SalvaRecord(ind, Commerciali(codice), id, 3, cancel, noPrompt)) return false;
        if (!c.SalvaRecord2(ind, k, r2.ScontoArticolo_, r2.Sconto2Articolo_, r2.Codice_Univoco_PA, r2.IndModalitaCorrisp,
                            r2.IndTipoSoggettoFE, id, 3, cancel, noPrompt))
            return false;
        if (!c.SalvaRecordDatiTrasporto(ind, k, Trasporto(), id, 3, cancel, noPrompt)) return false;
        return vb::CBool(c.SalvaRecordSaldi(ind, k, saldi.SaldoInizPeriodo, saldi.SaldoDarePeriodo,
                                            saldi.SaldoAverePeriodo, saldi.SaldoInizProgress, saldi.SaldoDareProgress,
                                            saldi.SaldoAvereProgress, id, 3, cancel, noPrompt));
    };
    // The blocks' own codes are another one: the row is the code given.
    auto completo = [&](const char* codice, bool noPrompt, bool& cancel) {
        return c.SalvaRecordCompleto(Variant("F"), Variant(codice), anagrafici("000999"), Commerciali("000999"), r2,
                                     Trasporto(), saldi, Variant("IMP"), 3, cancel, noPrompt);
    };
    // Every column of the row but its code; the web password read back in clear.
    auto riga = [&](const char* codice) {
        db::Recordset rs;
        rs.Open("SELECT * FROM [Anagrafica Fornitori] WHERE [Codice Cliente] = ?", cn, db::LockType::ReadOnly,
                {Variant(codice)});
        QStringList r;
        if (rs.Eof()) return r;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const QString nome = rs.Fields(i).Name().toLower();   // the server's names are folded
            const Variant v = rs.Fields(i).Value();
            if (nome == "codice cliente") continue;
            if (nome == "password web")
                r << nome + "=" + SegretiAzienda::Leggi(v, "Password Web").testo;
            else
                r << nome + "=" + (v.isNull() ? QStringLiteral("<null>") : vb::AsText(v));
        }
        return r;
    };
    // A stored row of other values, last saved by another window.
    auto altraFinestra = [&](const char* codice) {
        bool cancel = false;
        ASSERT_TRUE(SalvaComeFinestra("F", codice, "Vecchio nome", Variant("PC1"), 10, cancel));
        ASSERT_TRUE(c.SalvaRecordDatiAnagrafici(Variant("F"), Anagrafici(codice, "Vecchio nome", Variant("vecchia")),
                                                Variant("PC1"), 10, cancel));
        db::Recordset tb;
        ASSERT_TRUE(c.LocalizzaRecord(tb, Variant("F"), Variant(codice), Variant("PC2"), 20));
    };

    struct Caso {
        const char* nome;
        // With memorizzata both codes have a stored row beforehand, so the two ways of saving
        // start from equal rows.
        bool memorizzata, noPrompt;
        bool ristampata;        // stamped again for the saver, as the window's routine does after the Yes
        bool senzaChiave;       // the company key is not on this workstation
        const char* password;   // the web password stored afterwards
    };
    const Caso casi[] = {{"new code", false, true, false, false, "nuova parola"},
                         {"stored row, NoPrompt", true, true, false, false, "nuova parola"},
                         {"stored row, the saver's stamp again", true, false, true, false, "nuova parola"},
                         {"stored row, NoPrompt, no key", true, true, false, true, "vecchia"},
                         {"new code, no key", false, true, false, true, ""}};
    for (const Caso& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // Both codes are used again in every case, so the rows of the case before must go first.
        cn->Execute("DELETE FROM [Anagrafica Fornitori]");
        if (caso.memorizzata) {
            altraFinestra("000001");
            altraFinestra("000002");
        }
        if (caso.ristampata) {
            for (const char* codice : {"000001", "000002"}) {
                db::Recordset tb;
                // Opening the rows as IMP/3 puts the saver's own stamp on them. That is what lets
                // the saves pass with noPrompt false.
                ASSERT_TRUE(c.LocalizzaRecord(tb, Variant("F"), Variant(codice), Variant("IMP"), 3));
            }
        }
        ui.messages.clear();
        // This must come after the old rows are made, because storing "vecchia" needs the key. The
        // file named here does not exist in this test.
        if (caso.senzaChiave) SegretiAzienda::ImpostaFileChiave(cartella.path() + "/altro/TSTCHIAVE.KEY");
        bool cancel = false;
        ASSERT_TRUE(cinque("000001", caso.noPrompt, cancel));
        ASSERT_TRUE(completo("000002", caso.noPrompt, cancel));
        // The key comes back before riga is called: comparing the rows means reading the password
        // in clear.
        SegretiAzienda::ImpostaFileChiave(fileChiave);
        EXPECT_FALSE(cancel);
        EXPECT_TRUE(ui.messages.empty());
        const QStringList attesa = riga("000001");
        // Two missing rows would compare as equal, so the reference row has to be there before the
        // comparison counts.
        ASSERT_FALSE(attesa.isEmpty());
        EXPECT_EQ(riga("000002"), attesa);
        EXPECT_TRUE(attesa.contains(QStringLiteral("password web=") + caso.password)) << attesa.join(", ").toStdString();
        EXPECT_TRUE(attesa.contains("ragione sociale=Verdi Spa"));
        // The blocks handed to the single save carry "000999" as their own code. A row under it
        // would mean that the save used a block's code and not the one given as its argument.
        EXPECT_EQ(Conta("Anagrafica Fornitori", "WHERE [Codice Cliente] = '000999'"), 0);
    }

    // Another window's stamp: reported changed, nothing written or asked, Cancel.
    altraFinestra("000003");
    // A picture of the whole row, including the stamp columns, so the later comparisons also show
    // that PC2/20 is still on it.
    const QStringList prima = riga("000003");
    ui.messages.clear();
    bool cancel = false;
    EXPECT_FALSE(completo("000003", false, cancel));
    EXPECT_TRUE(cancel);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(riga("000003"), prima);

    // The last block's value cannot be stored: nothing of the earlier blocks either,
    // on a stored row and on a new code; the caller's transaction stays usable.
    CliForSaldi rotti = saldi;
    // The broken value sits in the last field of the last block, so all the other blocks are valid
    // when the save fails.
    rotti.SaldoAvereProgress = Variant("non un numero");
    cn->BeginTrans();
    for (const char* codice : {"000003", "000004"}) {
        cancel = false;
        EXPECT_THROW(c.SalvaRecordCompleto(Variant("F"), Variant(codice), anagrafici(codice), Commerciali(codice), r2,
                                           Trasporto(), rotti, Variant("IMP"), 3, cancel, true),
                     RuntimeError)
            << codice;
    }
    // Read before the commit, and no rollback was called, so the failed save itself must have left
    // nothing behind.
    EXPECT_EQ(riga("000003"), prima);
    EXPECT_EQ(Conta("Anagrafica Fornitori", "WHERE [Codice Cliente] = '000004'"), 0);
    // The same code that has just failed is saved again in the same transaction, this time with
    // good balances, and must be there after the commit.
    ASSERT_TRUE(completo("000004", true, cancel));
    cn->CommitTrans();
    EXPECT_EQ(Colonna("Anagrafica Fornitori", "Ragione Sociale", "000004"), "Verdi Spa");
}

// Runs without the fixture and without a connection: the type of a sub-account is worked out from
// the two lists alone.
TEST(CliForSottoconto, TipoSottoconto) {
    clsClientiFornitori c;
    const std::vector<Variant> clienti = {Variant("1401"), Variant("1402"), Variant("1403"), Variant("1501"),
                                          Variant(""), Variant("")};
    const std::vector<Variant> fornitori = {Variant("9999"), Variant("2401"), Variant("1501"), Variant("2402"),
                                            Variant("2403"), Variant("2404")};
    // The first four characters are compared with the list elements from index 1 on, customers
    // before suppliers. "1403001" gives "1403", a customer group, so "C". "1501005" is in both
    // lists and gives "C". "1401" matches just element 0 and gives nothing. The empty text equals
    // the unused, empty customer elements, hence "C".
    const std::pair<const char*, const char*> casi[] = {
        {"1403001", "C"}, {"1501005", "C"}, // also a supplier group: customers first
        {"2404001", "F"}, {"9999001", ""},  // element 0 is never read
        {"1401", ""},     {"14", ""},       {"", "C"}, // a short code is compared as it is
        {"1402", "C"},
    };
    for (const auto& [sottoconto, atteso] : casi)
        EXPECT_EQ(T(c.GetTipoSottoconto(Variant(sottoconto), clienti, fornitori)), atteso) << sottoconto;
    EXPECT_TRUE(c.GetParametriPredefinitiCliFor().isEmpty());
}

RAVO_BOTH_KINDS(CliFor);

} // namespace
