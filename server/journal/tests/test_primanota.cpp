// Journal lines and the balance posting: what each line moves, what a take-back
// gives back, the values as stored, and the warnings handed to the caller.
#include "PrimaNotaFixture.h"

using namespace ravo;
using namespace ravo::test;

namespace {

class PrimaNota : public PrimaNotaDb {};

TEST_P(PrimaNota, WhatALineMovesAndItsTakeBack) {
    struct Caso {
        const char* nome;
        const char* causale;
        const char* conto;
        const char* dareAvere;
        const char* importo;
        const char* ind;
        const char* cod;
        // Expected afterwards: the balance row's three period columns, the customer's
        // or supplier's (table by ind, or none), and the warnings.
        const char* saldo;        // "iniziale/dare/avere", nullptr: no balance row at all
        const char* saldoCliFor;  // the same for the customer or supplier row, nullptr: untouched
        const char* avviso;       // nullptr: none
    };
    const Caso casi[] = {
        {"normal debit", "01", "0101001", "D", "100", "", "", "0/100/0", nullptr, nullptr},
        {"normal credit", "01", "0101001", "A", "100", "", "", "0/0/100", nullptr, nullptr},
        {"opening credit", "AP", "0101001", "A", "100", "", "", "-100/0/0", nullptr, nullptr},
        {"opening debit", "AP", "0101001", "D", "100", "", "", "100/0/0", nullptr, nullptr},
        {"closing debit", "CH", "0101001", "D", "50", "", "", "0/50/0", nullptr, nullptr},
        {"empty account", "01", "", "D", "100", "C", "000123", nullptr, "0/0/0", nullptr},
        {"zero amount", "01", "0101001", "D", "0", "C", "000123", nullptr, "0/0/0", nullptr},
        {"code 000000", "01", "0105003", "D", "10", "C", "000000", "0/10/0", "0/0/0", nullptr},
        {"empty code, odd indicator", "01", "0105003", "D", "10", "X", "", "0/10/0", "0/0/0", nullptr},
        {"customer", "01", "0105003", "D", "100", "C", "000123", "0/100/0", "0/100/0", nullptr},
        {"opening customer credit", "AP", "0105003", "A", "30", "C", "000123", "-30/0/0", "-30/0/0", nullptr},
        {"new supplier row", "01", "0201001", "A", "40", "F", "000999", "0/0/40", "0/0/40", nullptr},
        {"missing causal", "ZZ", "0101001", "D", "10", "", "", "0/10/0", nullptr,
         "Movimenta Saldi Contabili|Causale contabile 'ZZ' inesistente. Possibile disallinamento dei saldi contabili."},
        {"missing sub-account", "01", "0909009", "A", "10", "", "", "0/0/10", nullptr,
         "Funzione MovimentaSaldiContabili|Sottoconto 0909009 inesistente."},
        {"an account's code", "01", "0101", "D", "7", "", "", "0/7/0", nullptr, nullptr},
        {"no side", "01", "0101001", "X", "7", "", "", "0/0/0", nullptr, nullptr},
        {"unknown operativity", "NN", "0101001", "D", "7", "", "", "0/0/0", nullptr, nullptr},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        Azzera();
        ui.messages.clear();
        RigaPrimaNota r = Riga("1", "", "001", c.dareAvere, c.conto, c.importo, c.causale);
        r.IndClienteFornitore = Variant(c.ind);
        r.CodClienteFornitore = Variant(c.cod);
        Salva(r);
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota]"), 1) << "the line is stored in every case";
        const QString conto = QString::fromLatin1(c.conto);
        if (c.saldo) {
            EXPECT_EQ(Saldo(conto), c.saldo);
        } else {
            EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Saldi Piano Dei Conti]"), 0);
        }
        const QString tabella = QString::fromLatin1(c.ind) == "F" ? "Anagrafica Fornitori" : "Anagrafica Clienti";
        if (c.saldoCliFor) {
            EXPECT_EQ(SaldoCliFor(tabella, c.cod), c.saldoCliFor);
        }
        // Warnings wait for the caller, then show once each.
        EXPECT_TRUE(ui.messages.empty());
        pn.MostraAvvisi();
        if (c.avviso) {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].title + "|" + ui.messages[0].prompt, c.avviso);
            EXPECT_EQ(ui.messages[0].style, vbExclamation);
        } else {
            EXPECT_TRUE(ui.messages.empty()) << (ui.messages.empty() ? "" : ui.messages[0].prompt.toStdString());
        }
        // Deleting the registration gives every balance back.
        EXPECT_TRUE(pn.CancellaRecord(Variant("00001")));
        EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota]"), 0);
        EXPECT_EQ(SommaSaldi(), Currency());
        // The take-back needs no causal (the line keeps its operativity); a missing
        // sub-account is still worth saying.
        const bool sottoconto = c.avviso && QString(c.avviso).startsWith("Funzione");
        EXPECT_EQ(pn.Avvisi.size(), sottoconto ? 1u : 0u);
        pn.Avvisi.clear();
    }
    EXPECT_EQ(T(Leggi("SELECT [Ragione Sociale] FROM [Anagrafica Fornitori] WHERE [Codice Cliente] = '000999'")), "");
    // The customer and supplier tables hold no other new row.
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Anagrafica Clienti]"), 1);
}

TEST_P(PrimaNota, TakeBackUsesTheOperativityItWasPostedUnder) {
    // Opening line, then the causal turns normal: deleting still restores zero.
    Salva(Riga("1", "", "001", "A", "0101001", "100", "AP"));
    EXPECT_EQ(Saldo("0101001"), "-100/0/0");
    EXPECT_EQ(T(Leggi("SELECT [Stringa10indicatori] FROM [Prima Nota]")), "  1       ");
    cn->Execute("UPDATE [Causali Contabili] SET [OperativitaContabile] = '0' WHERE [CodiceCausale] = 'AP'");
    clsPrimaNota::AggiornaCacheCausali(cn);
    pn.CancellaRecord(Variant("1"));
    EXPECT_EQ(Saldo("0101001"), "0/0/0");

    // A deleted causal: taken back as posted, with nothing to warn about.
    Salva(Riga("2", "", "001", "D", "0101001", "60", "CH"));
    cn->Execute("DELETE FROM [Causali Contabili] WHERE [CodiceCausale] = 'CH'");
    clsPrimaNota::AggiornaCacheCausali(cn);
    pn.CancellaRecord(Variant("2"));
    EXPECT_EQ(Saldo("0101001"), "0/0/0");
    EXPECT_TRUE(pn.Avvisi.empty());

    // Four decimals go in and come out exactly (the company shows two).
    Salva(Riga("3", "", "001", "D", "0101001", "10.1234", "01"));
    EXPECT_EQ(Saldo("0101001"), "0/10.1234/0");
    pn.CancellaRecord(Variant("3"));
    EXPECT_EQ(Saldo("0101001"), "0/0/0");

    // A line older than the flag (third position blank) is taken back under the
    // causal as it is now: AP has been normal since above.
    cn->Execute("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere], "
                "[ContoPrimaNota], [CodiceCausale], [ImportoMovimento], [Stringa10indicatori]) VALUES "
                "('00004', '', '001', 'A', '0101001', 'AP', 25, '          ')");
    pn.CancellaRecord(Variant("00004"));
    EXPECT_EQ(Saldo("0101001"), "0/0/-25");
}

// A registration of several lines (accounting, customer, VAT, opening) goes whole:
// every line is taken back out of every balance it moved; another stays as it was.
TEST_P(PrimaNota, DeletingARegistrationOfSeveralLines) {
    Salva(Riga("2", "", "001", "D", "0101002", "7", "01"));
    Salva(Riga("1", "", "001", "D", "0101001", "100", "01"));
    RigaPrimaNota cliente = Riga("1", "", "002", "A", "0105003", "122", "01");
    cliente.IndClienteFornitore = Variant("C");
    cliente.CodClienteFornitore = Variant("000123");
    Salva(cliente);
    Salva(Riga("1", "I", "001", "A", "0201001", "22", "01"));
    Salva(Riga("1", "", "003", "D", "0201001", "22", "AP"));
    ASSERT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00001'"), 4);
    ASSERT_EQ(Saldo("0201001"), "22/0/22");

    EXPECT_TRUE(pn.CancellaRecord(Variant("1")));
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00001'"), 0);
    EXPECT_EQ(Saldo("0101001"), "0/0/0");
    EXPECT_EQ(Saldo("0105003"), "0/0/0");
    EXPECT_EQ(Saldo("0201001"), "0/0/0");
    EXPECT_EQ(SaldoCliFor("Anagrafica Clienti", "000123"), "0/0/0");
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota] WHERE [NumeroRegistrazione] = '00002'"), 1);
    EXPECT_EQ(Saldo("0101002"), "0/7/0");
}

TEST_P(PrimaNota, SavingALineAgainMovesOnlyTheDifference) {
    RigaPrimaNota r = Riga("7", "", "001", "D", "0105003", "100", "01");
    r.IndClienteFornitore = Variant("C");
    r.CodClienteFornitore = Variant("000123");
    Salva(r);
    Salva(r);
    EXPECT_EQ(Saldo("0105003"), "0/100/0");
    EXPECT_EQ(SaldoCliFor("Anagrafica Clienti", "000123"), "0/100/0");
    r.ImportoMovimento = Variant(Currency(130));
    Salva(r);
    EXPECT_EQ(Saldo("0105003"), "0/130/0");
    EXPECT_EQ(SaldoCliFor("Anagrafica Clienti", "000123"), "0/130/0");
    // A different side is a different key: a second line, the first one stays.
    r.DareAvere = Variant("A");
    Salva(r);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota]"), 2);
    EXPECT_EQ(Saldo("0105003"), "0/130/130");

    // The lines past a row number go, each taken back; both sides.
    Salva(Riga("7", "", "002", "D", "0101001", "5", "01"));
    Salva(Riga("7", "", "003", "A", "0101001", "5", "01"));
    Salva(Riga("7", "I", "002", "A", "0101002", "9", "01"));
    EXPECT_TRUE(pn.CancellaRecordEccedentiRigoReg(Variant("00007"), Variant(""), Variant("001")));
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota]"), 3);
    EXPECT_EQ(Saldo("0101001"), "0/0/0");
    EXPECT_EQ(Saldo("0101002"), "0/0/9");
}

TEST_P(PrimaNota, ValuesAsStored) {
    RigaPrimaNota r = Riga("12", "I", "001", "D", "0101001", "1", "01");
    r.DescrizioneSupplem = Variant("Venticinque caratteri xx!");
    r.Stringa10indicatori = Variant("RG1S");          // an automatic posting's own operativity
    r.DataDocumento = Variant("__/__/____");
    r.NumeroDocumento = Variant("15");
    r.Cambio = Variant::null();
    r.NoteRegistrazione = "Nota con l'apostrofo";
    Salva(r);
    db::Recordset rs;
    ASSERT_TRUE(pn.LocalizzaRecord(rs, Variant(12), Variant("I"), Variant("001"), Variant("D"), Variant("PC9"), 42));
    EXPECT_EQ(T(rs["NumeroRegistrazione"]), "00012");
    EXPECT_EQ(T(rs["DescrizioneSupplem"]), "Venticinque caratter");
    EXPECT_EQ(T(rs["Stringa10indicatori"]), "RG0S      ");
    EXPECT_TRUE(rs["DataDocumento"].isNull());
    EXPECT_EQ(rs["NumeroDocumento"].toLong(), 15);
    EXPECT_EQ(T(rs["CodiceIva"]), "");
    EXPECT_FALSE(rs["CodiceIva"].isNull());
    EXPECT_EQ(T(rs["NoteRegistrazione"]), "Nota con l'apostrofo");
    rs.Close();
    EXPECT_EQ(T(Leggi("SELECT [clientName] FROM [Prima Nota]")), "PC9") << "opening the line stamps it";

    r.DataDocumento = Variant("");
    r.NumRigaAVideo = Variant("002");
    Salva(r);
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota] WHERE [DataDocumento] IS NULL"), 2);
    EXPECT_FALSE(pn.LocalizzaRecord(rs, Variant("00012"), Variant(""), Variant("001"), Variant("D"), Variant("PC9"), 42));

    // Past 99999 the five-digit form ends: refused, nothing stored.
    bool cancel = false;
    for (const char* n : {"100000", "0", "abc"}) {
        try {
            pn.SalvaRecord(Riga(n, "", "001", "D", "0101001", "1", "01"), Variant("PC1"), 1, cancel);
            ADD_FAILURE() << n << " stored";
        } catch (const RuntimeError& e) {
            if (QString(n) == "100000") {
                EXPECT_EQ(e.Description(), "Numerazione registrazioni esaurita: compattare la prima nota.");
            }
        }
    }
    EXPECT_EQ(Conta("SELECT COUNT(*) FROM [Prima Nota]"), 2);
    EXPECT_FALSE(cancel);

    // An indicator that names neither table fails the save.
    r = Riga("13", "", "001", "D", "0105003", "1", "01");
    r.IndClienteFornitore = Variant("X");
    r.CodClienteFornitore = Variant("000123");
    EXPECT_THROW(pn.SalvaRecord(r, Variant("PC1"), 1, cancel), RuntimeError);
}

TEST_P(PrimaNota, NewRegistrationNeverOverwritesAndRollbackRestores) {
    Salva(Riga("1", "", "001", "D", "0101001", "100", "01"));
    pn.AggiornaProgressiviPrimaNota(Variant("00001"), Variant("01/03/2024"), Variant("1"), Variant("01"), Variant(""),
                                    Variant(5), Variant("01/03/2024"), Variant(0), Variant("PC1"), 1);
    const QString prima = Istantanea();

    // A new registration that meets a stored key: the key refuses it; the caller rolls back.
    bool cancel = false;
    cn->BeginTrans();
    EXPECT_EQ(pn.GetNumeroNuovaRegistrazionePrimaNota().toCurrency(), Currency(2));
    pn.SalvaRecord(Riga("2", "", "001", "D", "0101002", "1", "01"), Variant("PC1"), 1, cancel, true);
    try {
        pn.SalvaRecord(Riga("1", "", "001", "D", "0101001", "999", "01"), Variant("PC1"), 1, cancel, true);
        cn->Sincronizza();   // the server kind sends the line with the save's next statement
        ADD_FAILURE() << "a stored line was overwritten";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), db::dberr::DuplicateKey);
    }
    cn->RollbackTrans();
    EXPECT_EQ(Istantanea(), prima);

    // A whole save rolled back: lines, balances and both counters as they were.
    cn->BeginTrans();
    const Variant n = pn.GetNumeroNuovaRegistrazionePrimaNota();
    RigaPrimaNota c = Riga(T(n), "", "001", "D", "0105003", "50", "01");
    c.IndClienteFornitore = Variant("C");
    c.CodClienteFornitore = Variant("000123");
    pn.SalvaRecord(c, Variant("PC1"), 1, cancel, true);
    pn.SalvaRecord(Riga(T(n), "", "002", "A", "0201001", "50", "AP"), Variant("PC1"), 1, cancel, true);
    pn.AggiornaProgressiviPrimaNota(n, Variant("02/03/2024"), Variant("1"), Variant("01"), Variant(""), Variant(6),
                                    Variant("02/03/2024"), Variant(0), Variant("PC1"), 1);
    cn->RollbackTrans();
    EXPECT_EQ(Istantanea(), prima);

    // CancellaRecord without a transaction opens its own; inside one it uses the caller's.
    cn->BeginTrans();
    pn.CancellaRecord(Variant("1"));
    EXPECT_EQ(cn->TransactionLevel(), 1);
    cn->RollbackTrans();
    EXPECT_EQ(Istantanea(), prima);
    EXPECT_TRUE(pn.CancellaRecord(Variant("00001")));
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_TRUE(pn.CancellaRecord(Variant("00001"))) << "a number without lines";
    EXPECT_EQ(SommaSaldi(), Currency());
}

TEST_P(PrimaNota, CausalParametersAndHelpers) {
    Variant o[6];
    EXPECT_FALSE(pn.GetParametriCausaleMovimentazione(Variant("QQ"), o[0], o[1], o[2], o[3], o[4], o[5]));
    EXPECT_EQ(T(o[0]) + "|" + T(o[1]) + "|" + T(o[2]) + T(o[3]) + T(o[4]) + T(o[5]), "0||0000");
    cn->Execute("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale], [TipoRegistroIva], [TipoCausale], "
                "[OperativitaPartite], [OperativitaContabile], [OperativitaIntra], [IndQuadratura]) VALUES "
                "('FV', 'Fattura', '1', '2', NULL, '0', NULL, '1')");
    EXPECT_TRUE(pn.GetParametriCausaleMovimentazione(Variant("FV"), o[0], o[1], o[2], o[3], o[4], o[5]));
    EXPECT_EQ(T(o[0]) + "|" + T(o[1]) + "|" + T(o[2]) + T(o[3]) + T(o[4]) + T(o[5]), "1|2|0001");
    EXPECT_FALSE(pn.GetParametriCausaleMovimentazione(Variant(""), o[0], o[1], o[2], o[3], o[4], o[5]));

    EXPECT_EQ(pn.GetDifferenzaIva(Variant(Currency(100)), Variant(Currency(22)), Variant(22)), Currency());
    EXPECT_EQ(pn.GetDifferenzaIva(Variant(Currency(100)), Variant("22,5"), Variant(22)), Currency::fromDouble(0.5));
    // By its values: a negative amount takes out; the rate and the date play no part.
    EXPECT_TRUE(pn.MovimentaSaldiContabili(Variant("01"), Variant("0101001"), Variant(""), Variant(""), Variant("D"),
                                           Variant(Currency(-5)), Variant(1936.27), Variant("31/12/2024")));
    EXPECT_EQ(Saldo("0101001"), "0/-5/0");
    EXPECT_TRUE(pn.ExistSottoconto(Variant("01"), Variant(""), Variant("")));
    cn->Execute("DELETE FROM [Piano Dei Conti] WHERE [Gruppo] = '02' AND coalesce([Conto], '') = ''");
    EXPECT_FALSE(pn.ExistSottoconto(Variant("02"), Variant(""), Variant(""))) << "sub-accounts of 02 alone are no group row";
}

RAVO_BOTH_KINDS(PrimaNota);

} // namespace
