// The bulk save of new registrations' lines against the same lines saved one by
// one: journal rows, balance rows (made, moved, left alone) and warnings must be
// the same; a refused line leaves nothing of the call behind.
#include "PrimaNotaFixture.h"

using namespace ravo;
using namespace ravo::test;

namespace {

class SalvataggioInBlocco : public PrimaNotaDb {
protected:
    // Every stored value of every line, the three balance tables whole (names too).
    QString Tutto() {
        QStringList out;
        auto righe = [&](const QString& sql) { AccodaRighe(out, sql); };
        righe("SELECT * FROM [Prima Nota] ORDER BY [NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere]");
        righe("SELECT [CodiceGruppo], [CodiceConto], [CodiceSottoconto], [SaldoInizialePeriodo], [SaldoDarePeriodo], "
              "[SaldoAverePeriodo], [SaldoInizialeProgr], [DareProgressivo], [AvereProgressivo] FROM [Saldi Piano Dei Conti] "
              "ORDER BY 1, 2, 3");
        for (const char* t : {"Anagrafica Clienti", "Anagrafica Fornitori"})
            righe(QString("SELECT [Codice Cliente], [Ragione Sociale], [SaldoInizPeriodo], [SaldoDarePeriodo], "
                          "[SaldoAverePeriodo] FROM [%1] ORDER BY 1").arg(t));
        return out.join("\n");
    }
    QStringList Avvisi() {
        QStringList a;
        for (const auto& v : pn.Avvisi.Elenco()) a << v.titolo + ": " + v.testo;
        pn.Avvisi.clear();
        return a;
    }
    static RigaPrimaNota CliFor(RigaPrimaNota r, const char* ind, const char* codice) {
        r.IndClienteFornitore = Variant(ind);
        r.CodClienteFornitore = Variant(codice);
        return r;
    }
};

TEST_P(SalvataggioInBlocco, GliStessiRisultatiDelleRigheUnaAUna) {
    // Balance rows already there: one with amounts, one with Null columns, one of an
    // account whose code has an empty sub-account part stored as Null.
    cn->Execute("INSERT INTO [Saldi Piano Dei Conti] ([CodiceGruppo], [CodiceConto], [CodiceSottoconto], "
                "[SaldoInizialePeriodo], [SaldoDarePeriodo], [SaldoAverePeriodo]) VALUES "
                "('01', '01', '001', 5, 10, 20), ('01', '06', '001', NULL, NULL, NULL), ('01', '05', NULL, 1, 1, 1)");
    cn->Execute("UPDATE [Anagrafica Clienti] SET [SaldoDarePeriodo] = 7 WHERE [Codice Cliente] = '000123'");

    const std::vector<RigaPrimaNota> righe = {
        Riga("7", "", "001", "D", "0101001", "100.25", "01"),    // debit of a row with amounts
        Riga("7", "", "002", "A", "0101001", "40", "01"),        // credit of the same row
        Riga("7", "", "003", "D", "0106001", "12.3456", "AP"),   // opening, debit, on Null columns
        Riga("7", "", "004", "A", "0106001", "2", "AP"),         // opening, credit: signed
        Riga("7", "", "005", "D", "0101002", "30", "CH"),        // closing, no balance row yet
        Riga("7", "", "006", "A", "0201001", "15", "NN"),        // an operativity that moves no column: row made
        Riga("7", "", "007", "D", "0201001", "8", "ZZ"),         // a causal that does not exist
        Riga("7", "", "008", "D", "9999999", "3", "01"),         // a sub-account not in the chart
        Riga("7", "", "009", "A", "0105", "6", "01"),            // an account code: empty part finds the Null row
        Riga("7", "", "010", "D", "0101001", "0", "01"),         // amount 0: stored, moves nothing
        Riga("7", "", "011", "D", "", "9", "01"),                // no account: stored, moves nothing
        CliFor(Riga("8", "", "001", "D", "0105003", "50", "01"), "C", "000123"),    // customer with a balance
        CliFor(Riga("8", "", "002", "A", "0105003", "20", "AP"), "C", "000123"),    // its opening
        CliFor(Riga("8", "", "003", "D", "0105003", "11", "01"), "C", "000999"),    // customer without a registry row
        CliFor(Riga("8", "", "004", "A", "0201001", "5", "01"), "F", "000777"),     // supplier without one
        CliFor(Riga("8", "", "005", "D", "0105003", "4", "01"), "C", "000000"),     // code 0: no customer move
        Riga("8", "", "006", "D", "0101002", "10", "01"),        // debit and credit summing to 0
        Riga("8", "", "007", "A", "0101002", "10", "01"),
    };

    cn->BeginTrans();
    bool cancel = false;
    for (const RigaPrimaNota& r : righe) pn.SalvaRecord(r, Variant("PC1"), 1, cancel, true);
    const QString unaAUna = Tutto();
    const QStringList avvisiUnaAUna = Avvisi();
    cn->RollbackTrans();

    cn->BeginTrans();
    ASSERT_TRUE(pn.SalvaRecordNuovi(righe, Variant("PC1"), 1, cancel));
    EXPECT_EQ(cn->TransactionLevel(), 1);
    const QString inBlocco = Tutto();
    const QStringList avvisiInBlocco = Avvisi();
    cn->RollbackTrans();

    EXPECT_EQ(inBlocco, unaAUna);
    EXPECT_EQ(avvisiInBlocco, avvisiUnaAUna);
    EXPECT_EQ(avvisiInBlocco.size(), 2) << avvisiInBlocco.join("\n").toStdString();
    EXPECT_FALSE(cancel);

    // Without a transaction of the caller it commits its own.
    ASSERT_TRUE(pn.SalvaRecordNuovi(righe, Variant("PC1"), 1, cancel));
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(Tutto(), unaAUna);
}

// A line the save refuses, wherever it stands among the lines: nothing of the call
// is left, the caller's transaction goes on.
TEST_P(SalvataggioInBlocco, UnaRigaRifiutataNonLasciaNulla) {
    Salva(Riga("1", "", "001", "D", "0101001", "100", "01"));
    struct Caso {
        const char* nome;
        RigaPrimaNota rifiutata;
        long errore;
    };
    const Caso casi[] = {
        {"number past 99999", Riga("100000", "", "001", "D", "0101001", "1", "01"), err::Overflow},
        {"stored key", Riga("1", "", "001", "D", "0101001", "5", "01"), db::dberr::DuplicateKey},
        {"customer indicator", CliFor(Riga("9", "", "002", "D", "0105003", "1", "01"), "X", "000123"), db::dberr::Generic},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        std::vector<RigaPrimaNota> righe;
        for (int i = 1; i <= 300; ++i)   // more than one statement's rows
            righe.push_back(Riga("9", "", qPrintable(QString("%1").arg(i + 100, 3, 10, QChar('0'))), "D", "0101002", "1", "01"));
        righe.insert(righe.begin() + 150, c.rifiutata);
        cn->BeginTrans();
        cn->Execute("UPDATE [Anagrafica Clienti] SET [Ragione Sociale] = 'Rossi e figli'");
        const QString prima = Tutto();
        bool cancel = false;
        try {
            pn.SalvaRecordNuovi(righe, Variant("PC1"), 1, cancel);
            ADD_FAILURE() << "saved";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), c.errore);
        }
        EXPECT_EQ(cn->TransactionLevel(), 1);
        EXPECT_EQ(Tutto(), prima);
        cn->CommitTrans();
        EXPECT_EQ(Leggi("SELECT [Ragione Sociale] FROM [Anagrafica Clienti]").toString(), QString("Rossi e figli"));
        pn.Avvisi.clear();
    }
}

RAVO_BOTH_KINDS(SalvataggioInBlocco);

} // namespace
