// Supplier transfer lists: which due dates are offered and for what residual,
// numbering and navigation, marking and freeing (a due date another list holds is
// refused), the rows and the issue data set, a proposed number stored meanwhile;
// and the posting of a list: its lines, accounts, payments, flags, currencies, and
// nothing left behind when it fails.
#include "DbTest.h"
#include "RifiutaScrittura.h"
#include "SecondaPostazione.h"
#include "core/modFWRavo.h"
#include "db/DbError.h"
#include "duedates/clsDistinteBonifici.h"
#include "duedates/clsElaboraFatture.h"
#include "duedates/clsSaldaconto.h"
#include "duedates/clsScadenze.h"
#include "journal/clsCausaliContabili.h"
#include "journal/tests/PrimaNotaFixture.h"
#include "registry/clsClientiFornitori.h"
#include "setup/clsBancheAzienda.h"
#include "ValoriProva.h"
#include "BarraTesti.h"

using namespace ravo;
using namespace ravo::test;

namespace {

// Each test starts with one bank and two suppliers and adds its own due dates and lists. The
// helpers write due dates directly with SQL, but save lists through the class under test.
class DistinteBonifici : public PrimaNotaDb {
protected:
    // This member and the namespace of the same name can live together: before :: the compiler
    // looks up only namespaces and types, so db::Recordset still finds the namespace.
    clsDistinteBonifici db;
    clsElaboraFatture ef;
    clsCausaliContabili causali;
    clsClientiFornitori clienti;
    clsBancheAzienda banche;
    clsSaldaconto saldaconto;
    clsScadenze scadenze;
    BarraTesti barra;
    // Holds the global number of decimals found at the start, so that TearDown can put it back for
    // the tests that follow.
    qint16 m_decimali = 0;

    void SetUp() override {
        PrimaNotaDb::SetUp();
        // A return inside the base SetUp does not end this one, so a skip or a fatal failure there
        // has to be checked before the connection is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // All the objects work on the same connection, so what they write during a posting belongs
        // to one transaction and is rolled back together.
        db.cn = ef.cn = causali.cn = clienti.cn = banche.cn = saldaconto.cn = scadenze.cn = cn;
        m_decimali = modFWRavo::Decimali_importi;
        // The expected amounts are rounded to cents, for example 333.33 / 1.3 = 256.41, so the
        // tests cannot depend on the setting found.
        modFWRavo::Decimali_importi = 2;
        // Account 0101002 is the one the bank line gets when the list has no account of its own.
        // The SIA code is read back from the issue data.
        cn->Execute("INSERT INTO [Banche Azienda] ([Codice Banca], [Codice Agenzia], [Descrizione], [Codice ABI], "
                    "[Codice CAB], [Codice SIA], [Sottoconto Banca cc]) VALUES ('B1', 'A1', 'Banca Uno', '03069', "
                    "'01234', 'A1B2C', '0101002')");
        // The first supplier has an account of its own, the second has Null, so the second is
        // posted to the general supplier account given by the caller.
        cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [SottocontoApparten]) "
                    "VALUES ('000200', 'Neri', '0201005'), ('000201', 'Bianchi', NULL)");
    }
    void TearDown() override {
        modFWRavo::Decimali_importi = m_decimali;
        PrimaNotaDb::TearDown();
    }
    // Inserts one due date. Amounts owed to suppliers are negative, and the paid part has the same
    // sign: -1000 with -400 paid leaves -600. The flag and the document number are Variants so
    // that a test can pass Null.
    void scadenza(int n, const char* tipo, const char* effetto, const char* scade, const char* importo,
                  const char* pagato = "0", Variant unificata = 0, int sospeso = 0, int distinta = 0,
                  const char* codice = "000200", Variant numeroDoc = 1234, const char* serie = "B",
                  const char* valuta = "", double cambio = 1) {
        // The presentation type is fixed to 'X' so that a test can see marking clear it. The
        // document date is fixed too, since the line descriptions are built from it.
        cn->Execute("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Tipo di Effetto], [Data Scadenza], "
                    "[Importo Scadenza], [Importo Pagato], [Flag Unificata], [Sospeso], [Distinta], [Codice Cliente], "
                    "[Ragione Sociale], [Numero Documento], [Serie], [Data Documento], [Codice valuta], [Cambio], "
                    "[Tipo presentazione]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Fornitore', ?, ?, ?, ?, ?, 'X')",
                    {Variant(n), Variant(tipo), Variant(effetto), Variant(D(scade)), Variant(C(importo)),
                     Variant(C(pagato)), unificata, Variant(sospeso), Variant(distinta), Variant(codice), numeroDoc,
                     Variant(serie), Variant(D("2024-03-05")), Variant(valuta), Variant(cambio)});
    }
    // A list saved as the window does: header, rows, due dates marked.
    void lista(int n, std::initializer_list<int> righe, const char* sottoconto = "") {
        // The execution date, 25 May, is the one that shows up in the descriptions of the bank and
        // commission lines; 20 May is the date of the list.
        bool Cancel = false;
        ASSERT_TRUE(db.SalvaRecord(Variant(n), Variant(D("2024-05-20")), Variant(D("2024-05-25")), Variant("B1"),
                                   Variant("A1"), Variant(C("-5000")), Variant(D("2024-05-31")), Variant(C("0")), false,
                                   false, Variant(), Variant(), Variant(sottoconto), Variant("PC1"), 7, Cancel, true));
        int i = 0;
        for (int s : righe) {
            // A named Variant is needed because the marking method takes the number by reference
            // and can change it: an empty one comes back as 0.
            Variant v(s);
            EXPECT_TRUE(db.AggiornaFlagPresentatoInDistinta(v, true, Variant("B1"), Variant("A1"), Variant(D("2024-05-20")),
                                                            Variant(n)));
            // Rows are numbered from 1 in the order given, which is also the order in which the
            // tests expect the supplier lines.
            db.SalvaRecordRighe(Variant(n), Variant(++i), Variant(s), Variant("BO"), Variant("PC1"), 7);
        }
    }
    // Collects the first column in the order of the recordset, so comparisons check the sorting as
    // well as the selection.
    QList<int> numeri(db::Recordset& rs) {
        QList<int> r;
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) r << vb::CLng(rs.Fields(0).Value());
        return r;
    }
    // A column name cannot be a bound parameter, so it goes into the text of the query; the due
    // date number is bound. Flags come back as "True" or "False".
    QString campo(int n, const char* nome) {
        return T(Leggi(QString("SELECT [%1] FROM [Scadenziario] WHERE [Numero Progressivo] = ?").arg(nome), {Variant(n)}));
    }
    // Returns the number of journal lines written, 0 when nothing is posted, and puts the
    // registration number in numero. 0201001 serves suppliers without an account and 0301003 takes
    // the commissions.
    qint32 contabilizza(int n, const char* commissioni, Variant& numero) {
        return ef.ContabilizzaDistintaBonifici(&barra, pn, causali, clienti, nullptr, banche, db, saldaconto, scadenze,
                                               Variant(n), Variant("0105003"), Variant("0201001"), Variant("01"),
                                               Variant("0101001"), Variant("0301003"), C(commissioni), numero,
                                               Variant("PC1"), 7);
    }
    // "side|account|amount|currency|kind|code|key|description" of each line, in row order.
    QStringList righe() {
        QStringList out;
        db::Recordset rs;
        rs.Open("SELECT [DareAvere], [ContoPrimaNota], [ImportoMovimento], [Valuta], [IndClienteFornitore], "
                "[CodClienteFornitore], [KeyScadenze], [DescrizioneSupplem] FROM [Prima Nota] "
                "ORDER BY [NumeroRegistrazione], [NumRigaAVideo]",
                cn);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList c;
            // The amount goes through its own formatter so that both databases give the same text,
            // such as 2.5 for 2.50.
            for (int i = 0; i < 8; ++i) c << (i == 2 ? Importo(rs.Fields(i).Value()) : T(rs.Fields(i).Value()));
            out << c.join("|");
        }
        return out;
    }
};

// Of the thirteen due dates only 1, 2 and 12 pass all the conditions. Most of the others differ
// from an eligible one in a single respect, so a dropped condition shows up as an extra number.
TEST_P(DistinteBonifici, SelezioneEResidui) {
    scadenza(1, "FO", "BO", "2024-05-31", "-1000");                     // on the limit
    scadenza(2, "F", "BO", "2024-05-10", "-500");
    scadenza(3, "CL", "BO", "2024-05-10", "-100");
    scadenza(4, "FO", "BO", "2024-05-10", "0");
    scadenza(5, "FO", "BO", "2024-05-10", "100");
    scadenza(6, "FO", "BO", "2024-05-10", "-100", "0", 0, 1);            // suspended
    scadenza(7, "FO", "BO", "2024-05-10", "-100", "0", 0, 0, 1);         // listed
    scadenza(8, "FO", "BO", "2024-05-10", "-100", "0", 2);
    // Null is not equal to 0 in SQL, so this one is left out just like the flag 2 above.
    scadenza(9, "FO", "BO", "2024-05-10", "-100", "0", Variant::null());
    scadenza(10, "FO", "BO", "2024-06-01", "-100");                      // after the limit
    scadenza(11, "FO", "RD", "2024-05-10", "-100");
    scadenza(12, "FO", "BO", "2024-05-10", "-1000", "-400", 0, 0, 0, "000100");
    // Partly paid, so it stays on offer with what is left, -600. The next one is paid in full and
    // drops out.
    scadenza(13, "FO", "BO", "2024-05-10", "-1000", "-1000");
    db::Recordset rs;
    ASSERT_TRUE(db.LocalizzaEffettiDaEmettere(rs, Variant("BO"), Variant("31/05/2024")));
    // By due date first: 12 and 2 fall on 10 May, 1 on 31 May. Between the two of 10 May, supplier
    // 000100 comes before 000200.
    EXPECT_EQ(numeri(rs), (QList<int>{12, 2, 1}));
    // The grid's columns and the supplier's IBAN and BBAN.
    EXPECT_EQ(rs.FieldCount(), 17);
    rs.MoveFirst();
    EXPECT_EQ(Importo(rs.Fields(QStringLiteral("Importo Scadenza")).Value()), "-600");
    EXPECT_FALSE(db.LocalizzaEffettiDaEmettere(rs, Variant("BO"), Variant("01/01/2020")));
    // What is left, each at its own rate; nothing left gives the integer 0.
    cn->Execute("UPDATE [Scadenziario] SET [Cambio] = 2 WHERE [Numero Progressivo] = 2");
    // A rate of 0 must not cause a division by zero: the amount is taken as it is. This due date
    // is beyond the limit used above but counts here, because the residual has no date limit.
    cn->Execute("UPDATE [Scadenziario] SET [Cambio] = 0 WHERE [Numero Progressivo] = 10");
    EXPECT_EQ(db.GetResiduiTipoEffetto(Variant("BO")).toCurrency(), C("-1950"));   // -1000 -250 -100 -600
    const Variant zero = db.GetResiduiTipoEffetto(Variant("ZZ"));
    // The type is checked besides the value, since a Currency zero would convert to 0 as well.
    EXPECT_NE(zero.type(), Variant::Type::Currency);
    EXPECT_EQ(vb::CLng(zero), 0);
}

// One long scenario whose steps build on each other: lists 1, 3 and 8 are saved, walked through,
// marked, read for issue and freed. The changes made with SQL on the way carry over to the later
// steps.
TEST_P(DistinteBonifici, NumeriMarcatureERighe) {
    EXPECT_EQ(db.GetMaxDiNumeroDistinta(), 0);
    // The braces matter: with round brackets this would declare a function taking a function, not
    // a Variant holding an empty string.
    Variant n{QString()};
    EXPECT_FALSE(db.RecordSuccessivo(n));
    scadenza(1, "FO", "BO", "2024-05-31", "-1000");
    // Supplier 000999 is not in the supplier table, yet its due date can be marked and listed.
    scadenza(2, "F", "BO", "2024-05-10", "-500", "0", 0, 0, 0, "000999");
    lista(1, {1, 2});
    lista(3, {});
    lista(8, {});
    EXPECT_EQ(db.GetMaxDiNumeroDistinta(), 8);
    // A blank number means no current list, so moving forward lands on the last one, 8, and moving
    // back from an empty number lands on the first, 1.
    n = Variant(QStringLiteral("  "));
    EXPECT_TRUE(db.RecordSuccessivo(n));
    EXPECT_EQ(vb::CLng(n), 8);
    // At the last list the move fails and leaves the number alone, so the caller keeps its
    // position.
    EXPECT_FALSE(db.RecordSuccessivo(n));
    EXPECT_EQ(vb::CLng(n), 8);
    // Moves to the nearest existing number, not to n - 1: from 8 the previous list is 3.
    EXPECT_TRUE(db.RecordPrecedente(n));
    EXPECT_EQ(vb::CLng(n), 3);
    n = Variant(QString());
    EXPECT_TRUE(db.RecordPrecedente(n));
    EXPECT_EQ(vb::CLng(n), 1);
    EXPECT_EQ(db.GetDataEsecuzione(Variant(1)), "25/05/2024");
    EXPECT_EQ(db.GetDataDistinta(Variant(99)), "");

    // Marked: presentation empty although it held "X"; another list cannot take it.
    EXPECT_EQ(campo(1, "Tipo presentazione"), "");
    EXPECT_EQ(campo(1, "Progressivo Distinta"), "1");
    EXPECT_EQ(campo(1, "Codice Banca presentazione"), "B1");
    // The number is given as text here, as opposed to the integer used by the helper; both find
    // the same due date.
    Variant s1(QStringLiteral("1"));
    EXPECT_FALSE(db.AggiornaFlagPresentatoInDistinta(s1, true, Variant("B1"), Variant("A1"), Variant(D("2024-05-21")),
                                                     Variant(3)));
    EXPECT_EQ(campo(1, "Progressivo Distinta"), "1");
    // Marking again for the list that already holds the due date succeeds, so saving the same list
    // twice is not taken for a conflict.
    EXPECT_TRUE(db.AggiornaFlagPresentatoInDistinta(s1, true, Variant("B1"), Variant("A1"), Variant(D("2024-05-20")),
                                                    Variant(1)));
    Variant vuoto{QString()};
    EXPECT_FALSE(db.AggiornaFlagPresentatoInDistinta(vuoto, false, Variant(), Variant(), Variant(), Variant()));
    EXPECT_EQ(vb::CLng(vuoto), 0);

    // The rows; a row whose due date was deleted stays there, not in the issue data.
    cn->Execute("DELETE FROM [Scadenziario] WHERE [Numero Progressivo] = 2");
    db::Recordset rs;
    ASSERT_TRUE(db.LocalizzaRecordRighe(rs, Variant(1)));
    EXPECT_EQ(rs.RecordCount(), 2);
    // The deleted due date was the second row. Its number reads as Null, but the row still shows
    // -500, so that amount does not depend on the due date being there.
    rs.MoveLast();
    EXPECT_TRUE(rs.Fields(0).Value().isNull());
    EXPECT_EQ(Importo(rs.Fields(QStringLiteral("Importo Scadenza")).Value()), "-500");
    ASSERT_TRUE(db.LocalizzaEffettiEmissione(rs, Variant(1)));
    // Only due date 1 is left: the issue data needs the due date itself, while the list of rows
    // does without it.
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_EQ(rs.FieldCount(), 43);
    EXPECT_EQ(T(rs.Fields(QStringLiteral("Codice SIA")).Value()), "A1B2C");
    EXPECT_EQ(T(rs.Fields(QStringLiteral("Ragione Sociale")).Value()), "Neri");
    EXPECT_EQ(Importo(rs.Fields(QStringLiteral("Importo Scadenza")).Value()), "-1000");
    EXPECT_TRUE(rs.Fields(QStringLiteral("CIG")).Value().isNull());
    EXPECT_FALSE(db.ExistEffettiEmessiDistinta(Variant(1)));
    EXPECT_TRUE(db.AggiornaFlagEffettiEmessi(Variant(1), true));
    EXPECT_TRUE(db.ExistEffettiEmessiDistinta(Variant(1)));
    // A due date whose unification flag is Null is out of the issue data, as it is
    // out of the selection.
    cn->Execute("UPDATE [Scadenziario] SET [Flag Unificata] = NULL WHERE [Numero Progressivo] = 1");
    EXPECT_FALSE(db.LocalizzaEffettiEmissione(rs, Variant(1)));
    // Put back to 0 so that the next refusal can only come from the bank.
    cn->Execute("UPDATE [Scadenziario] SET [Flag Unificata] = 0 WHERE [Numero Progressivo] = 1");
    // A presentation bank missing from the company banks: no issue data.
    cn->Execute("UPDATE [Distinte Bonifici] SET [Codice Agenzia] = 'ZZ' WHERE [Numero Distinta] = 1");
    EXPECT_FALSE(db.LocalizzaEffettiEmissione(rs, Variant(1)));

    // Freeing the list skips the row without a due date.
    db.SmarcaPresentazioneDistintaTutteLeRighe(Variant(1));
    EXPECT_EQ(campo(1, "Distinta"), "False");
    EXPECT_EQ(campo(1, "Progressivo Distinta"), "0");
    EXPECT_EQ(campo(1, "Data presentazione"), "");

    // A number proposed as new and stored meanwhile is refused, never overwritten.
    bool Cancel = false;
    // A plain EXPECT_THROW would accept any DbError; the number has to show that it was the
    // duplicate key. The failure after the call catches a save that goes through.
    try {
        db.SalvaRecord(Variant(3), Variant(D("2024-06-01")), Variant(), Variant("B1"), Variant("A1"), Variant(), Variant(),
                       Variant(), false, false, Variant(), Variant(), Variant(), Variant("PC2"), 9, Cancel, true);
        ADD_FAILURE() << "no duplicate-key error";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.Number(), db::dberr::DuplicateKey);
    }
    // Still the date of the first save and not 1 June, so the refused save changed nothing.
    EXPECT_EQ(db.GetDataDistinta(Variant(3)), "20/05/2024");

    QString rs1, ind, cap, citta, prov;
    // The table is emptied first so that the row inserted next is the only company the method can
    // read.
    cn->Execute("DELETE FROM [Tabella Azienda]");
    cn->Execute("INSERT INTO [Tabella Azienda] ([Ragione Sociale], [Provincia]) VALUES ('Ditta', 'MI')");
    db.GetDatiAzienda(rs1, ind, cap, citta, prov);
    // The province comes back already in brackets, ready to follow the town.
    EXPECT_EQ(prov, "(MI)");
}

// Two workstations compose two lists with one due date: the second is refused.
TEST_P(DistinteBonifici, DueListeUnaScadenza) {
    scadenza(1, "FO", "BO", "2024-05-31", "-1000");
    db::ConnectionPtr altra = openAgain();
    clsDistinteBonifici db2;
    db2.cn = altra;
    // The first marking is committed before the second transaction starts, so there is no waiting
    // here: the second connection simply reads that the due date is taken.
    cn->BeginTrans();
    Variant s(1);
    EXPECT_TRUE(db.AggiornaFlagPresentatoInDistinta(s, true, Variant("B1"), Variant("A1"), Variant(D("2024-05-20")),
                                                    Variant(1)));
    cn->CommitTrans();
    altra->BeginTrans();
    EXPECT_FALSE(db2.AggiornaFlagPresentatoInDistinta(s, true, Variant("B1"), Variant("A1"), Variant(D("2024-05-21")),
                                                      Variant(2)));
    altra->RollbackTrans();
    EXPECT_EQ(campo(1, "Progressivo Distinta"), "1");
    altra->Close();
}

// Covers the three ways a supplier line can differ: own or general account, with or without a
// series or document number, and whole or partial residual.
TEST_P(DistinteBonifici, Contabilizzazione) {
    scadenza(1, "FO", "BO", "2024-05-31", "-1000");
    scadenza(2, "F", "BO", "2024-05-10", "-250", "0", 0, 0, 0, "000201", 77, "");
    scadenza(3, "FO", "BO", "2024-05-10", "-1000", "-400", 0, 0, 0, "000200", Variant::null(), "");
    // The -400 already paid needs its payment row, because the test later requires the rows to add
    // up to the due date: -400 and the list's -600 make -1000.
    cn->Execute("INSERT INTO [Scadenziario Pagamenti] ([Numero Progressivo], [Riga], [Importo Pagato], [Tipo]) "
                "VALUES (3, 1, -400, 'FO')");
    lista(1, {1, 2, 3});
    const QString prima = Istantanea();
    Variant numero;
    // The posting runs inside a transaction opened by the caller, so the whole of it can be undone
    // below.
    cn->BeginTrans();
    // Three supplier lines, one for commissions and one for the bank.
    EXPECT_EQ(contabilizza(1, "2.50", numero), 5);
    EXPECT_EQ(vb::CLng(numero), 1);
    // The bank is credited with the sum of the debits: 1000 + 250 + 600 + 2.50 = 1852.50. The
    // first description has 22 characters and loses its last two; the bank's has exactly 20 and
    // fits.
    const QStringList attese{
        "D|0201005|1000||F|000200|1|Bon.FT 1234/B 05/03/",   // the writer keeps 20 characters
        "D|0201001|250||F|000201|2|Bon.FT 77 05/03/24",
        "D|0201005|600||F|000200|3|Bon.FT 05/03/24",
        "D|0301003|2.5||||0|Bonifico al 25/05/24",
        "A|0101002|1852.5||||0|Bonifico al 25/05/24",
    };
    EXPECT_EQ(righe(), attese);
    EXPECT_EQ(clsElaboraFatture::DescrizioneBonifico(Variant(1234), Variant("B"), Variant(D("2024-03-05"))),
              "Bon.FT 1234/B 05/03/24");
    // Each due date paid to its amount, its payments adding up, flagged; the list posted.
    for (int n : {1, 2, 3}) {
        EXPECT_EQ(campo(n, "Importo Pagato"), campo(n, "Importo Scadenza")) << n;
        EXPECT_EQ(Importo(Leggi("SELECT sum([Importo Pagato]) FROM [Scadenziario Pagamenti] WHERE [Numero Progressivo] = ?",
                                {Variant(n)})),
                  Importo(Leggi("SELECT [Importo Scadenza] FROM [Scadenziario] WHERE [Numero Progressivo] = ?", {Variant(n)})))
            << n;
        EXPECT_EQ(campo(n, "Contabilizzato"), "True") << n;
    }
    EXPECT_EQ(T(Leggi("SELECT [Contabilizzata] FROM [Distinte Bonifici] WHERE [Numero Distinta] = 1")), "True");
    EXPECT_EQ(T(Leggi("SELECT [numeroRegistrazione] FROM [Distinte Bonifici] WHERE [Numero Distinta] = 1")), "00001");
    // Again: the list is posted, the message, 0, the next number.
    EXPECT_EQ(contabilizza(1, "0", numero), 0);
    EXPECT_EQ(vb::CLng(numero), 2);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Attenzione, distinta già contabilizzata. Impossibile proseguire."));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Contabilizzazione distinta bonifici"));
    cn->RollbackTrans();
    // Equal only if the posting did not commit on its own inside the caller's transaction.
    ASSERT_EQ(Istantanea(), prima);

    // The list's own account; no commissions: four rows.
    cn->Execute("UPDATE [Distinte Bonifici] SET [SottocontoBanca] = '0101009' WHERE [Numero Distinta] = 1");
    // No transaction is open this time, so the posting has to manage its own. Commissions of 0
    // produce no line at all, which leaves 1850 for the bank.
    EXPECT_EQ(contabilizza(1, "0", numero), 4);
    EXPECT_TRUE(righe().last().startsWith("A|0101009|1850|"));
}

TEST_P(DistinteBonifici, ValuteEFallimento) {
    scadenza(1, "FO", "BO", "2024-05-31", "-1000");
    // Foreign amounts are divided by their own rate: 110 / 1.1 = 100 here, and 333.33 / 1.3 =
    // 256.41 for the next one.
    scadenza(2, "FO", "BO", "2024-05-31", "-110", "0", 0, 0, 0, "000200", 5, "", "USD", 1.1);
    scadenza(3, "FO", "BO", "2024-05-31", "-333.33", "0", 0, 0, 0, "000200", 6, "", "USD", 1.3);
    lista(1, {1, 2, 3});
    // The bank row fails: nothing of the list is left.
    RifiutaInserimento(cn, isPostgres(), "Prima Nota", "ContoPrimaNota", "0101002");
    const QString prima = Istantanea();
    Variant numero;
    EXPECT_ANY_THROW(contabilizza(1, "1", numero));
    // The caller opened no transaction, so a level above 0 would mean that the posting left its
    // own one open.
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(Istantanea(), prima);
    EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario Pagamenti]"), 0);
    EXPECT_EQ(campo(1, "Contabilizzato"), "False");
    EXPECT_EQ(T(Leggi("SELECT [Contabilizzata] FROM [Distinte Bonifici] WHERE [Numero Distinta] = 1")), "False");
    // With another bank the entry balances in the account currency: 1000 + 100 + 256.41 + 1.
    cn->Execute("UPDATE [Distinte Bonifici] SET [SottocontoBanca] = '0101009' WHERE [Numero Distinta] = 1");
    EXPECT_EQ(contabilizza(1, "1", numero), 5);
    // Each line is rounded before it is added, and the bank must be credited with the sum of the
    // rounded amounts, or the two sides could differ by a cent.
    EXPECT_EQ(Importo(Leggi("SELECT sum([ImportoMovimento]) FROM [Prima Nota] WHERE [DareAvere] = 'D'")), "1357.41");
    EXPECT_EQ(Importo(Leggi("SELECT sum([ImportoMovimento]) FROM [Prima Nota] WHERE [DareAvere] = 'A'")), "1357.41");
    EXPECT_EQ(T(Leggi("SELECT [Valuta] FROM [Prima Nota] WHERE [DareAvere] = 'A'")), "");
}

// A due date of a list paid from the journal before the list is posted: the list
// pays what is left and leaves out what the journal paid in full; once the list is
// issued its due dates are no open items for the journal any more.
TEST_P(DistinteBonifici, PagataDalGiornalePrimaDellaContabilizzazione) {
    scadenza(1, "FO", "BO", "2024-05-31", "-1000");
    scadenza(2, "FO", "BO", "2024-05-31", "-250");
    lista(1, {1, 2});
    AvvisiDifferiti avvisi;
    QString rifiuto;
    cn->BeginTrans();
    // Pays 300 of 1000, so 700 is left for the list; the next call closes due date 2 completely.
    EXPECT_TRUE(saldaconto.ChiudiScadenza(1, C("-300"), Variant("00009"), Variant(D("2024-05-22")), Variant("Pagamento"),
                                          true, scadenze, Variant("PC1"), 7, avvisi, &rifiuto));
    EXPECT_TRUE(saldaconto.ChiudiScadenza(2, C("-250"), Variant("00009"), Variant(D("2024-05-22")), Variant("Pagamento"),
                                          true, scadenze, Variant("PC1"), 7, avvisi, &rifiuto));
    cn->CommitTrans();
    EXPECT_TRUE(rifiuto.isEmpty());

    // From here on the journal must keep away from the due dates of this list; the payments above
    // were accepted because it was not issued yet.
    ASSERT_TRUE(db.AggiornaFlagEffettiEmessi(Variant(1), true));
    db::Recordset rs;
    Variant tipo("F");
    // A due date of the same supplier that is in no list. Without it, a query that found nothing
    // for some other reason would pass the check too.
    cn->Execute("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Codice Cliente], [Importo Scadenza], "
                "[Importo Pagato], [Data Scadenza]) VALUES (5, 'FO', '000200', -40, 0, '2024-05-31')");
    ASSERT_TRUE(saldaconto.LocalizzaScadenzeSaldaconto(rs, tipo, Variant("000200"), Variant(), Variant(), Variant(),
                                                       Variant(), Variant(), Variant(), Variant()));
    EXPECT_EQ(numeri(rs), QList<int>{5}) << "an issued list's due dates are not offered";
    rs.Close();
    cn->BeginTrans();
    // 100 would fit in the 700 still open, so the refusal can only be about the issued list, and
    // the text in rifiuto says so.
    EXPECT_FALSE(saldaconto.ChiudiScadenza(1, C("-100"), Variant("00010"), Variant(D("2024-05-23")), Variant("Pagamento"),
                                           true, scadenze, Variant("PC1"), 7, avvisi, &rifiuto));
    cn->RollbackTrans();
    EXPECT_EQ(rifiuto, QStringLiteral("La scadenza n. 1 è presentata in una distinta già emessa: il pagamento sarà "
                                      "registrato dalla contabilizzazione della distinta."));

    Variant numero;
    // One supplier line and the bank line: due date 2 has no residual and gets no line of 0.
    EXPECT_EQ(contabilizza(1, "0", numero), 2);
    EXPECT_EQ(righe(), (QStringList{"D|0201005|700||F|000200|1|Bon.FT 1234/B 05/03/", "A|0101002|700||||0|Bonifico al 25/05/24"}));
    EXPECT_EQ(campo(1, "Importo Pagato"), "-1000");
    EXPECT_EQ(campo(2, "Importo Pagato"), "-250");
    EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario Pagamenti] WHERE [Numero Progressivo] = 2"), 1);
    // The journal's payment of 300 and the list's of 700. Due date 2 keeps its single payment, so
    // the posting added nothing to it.
    EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario Pagamenti] WHERE [Numero Progressivo] = 1"), 2);
    EXPECT_EQ(campo(2, "Contabilizzato"), "False") << "paid by the journal, not by the list";

    // Every due date paid meanwhile: nothing to post, nothing written, the list not posted.
    scadenza(3, "FO", "BO", "2024-05-31", "-90");
    lista(2, {3});
    // Simulates a payment made after the list was composed, by writing only the paid amount, which
    // is enough to leave no residual.
    cn->Execute("UPDATE [Scadenziario] SET [Importo Pagato] = -90 WHERE [Numero Progressivo] = 3");
    // Makes the count below refer to this posting alone.
    ui.messages.clear();
    EXPECT_EQ(contabilizza(2, "0", numero), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith("Per la distinta indicata non è stata trovata nessuna scadenza"));
    EXPECT_EQ(T(Leggi("SELECT [Contabilizzata] FROM [Distinte Bonifici] WHERE [Numero Distinta] = 2")), "False");
}

// The posting of list n on connection c, with the accounts of the fixture.
qint32 ContabilizzaSu(const db::ConnectionPtr& c, int n, Variant& numero) {
    modFWRavo::Decimali_importi = 2;
    clsDistinteBonifici db;
    clsElaboraFatture ef;
    clsPrimaNota pn;
    clsCausaliContabili causali;
    clsClientiFornitori clienti;
    clsBancheAzienda banche;
    clsSaldaconto saldaconto;
    clsScadenze scadenze;
    db.cn = ef.cn = pn.cn = causali.cn = clienti.cn = banche.cn = saldaconto.cn = scadenze.cn = c;
    return ef.ContabilizzaDistintaBonifici(nullptr, pn, causali, clienti, nullptr, banche, db, saldaconto, scadenze,
                                           Variant(n), Variant("0105003"), Variant("0201001"), Variant("01"),
                                           Variant("0101001"), Variant("0301003"), Currency(), numero, Variant("PC2"), 8);
}

// What the second workstation runs: it posts the list whose number is its first argument and
// returns the number of lines as text, which the test compares through Esito().
RAVO_SECONDA_POSTAZIONE(ContabilizzaLista) {
    Variant numero;
    const qint32 righe = ContabilizzaSu(cn, argomenti.value(0).toInt(), numero);
    return QString::number(righe);
}

// Two workstations at once: the first holds its posting (or a payment of one of the
// list's due dates) open while the second posts the list; then the first commits.
TEST_P(DistinteBonifici, DueStazioni) {
    struct Caso {
        bool primoContabilizza;   // else it pays due date 1 in full from the journal
        // "0" when the first workstation has already posted the list. "2" when it only paid due
        // date 1: a supplier line of 250 for due date 2 and the bank line.
        const char* righeSecondo;
        // Counts registrations that touch the bank account 0101002. The journal payment has no
        // line there, so one is expected in both cases.
        int registrazioni;
    };
    const Caso casi[] = {{true, "0", 1}, {false, "2", 1}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.primoContabilizza);
        // Both cases run in one test on one database and reuse due dates 1 and 2 and list 1, so
        // the first case has to be cleared away.
        for (const char* t : {"Scadenziario", "Scadenziario Pagamenti", "Distinte Bonifici", "Distinte Bonifici Righe"})
            cn->Execute(QString("DELETE FROM [%1]").arg(t));
        Azzera();
        scadenza(1, "FO", "BO", "2024-05-31", "-1000");
        scadenza(2, "FO", "BO", "2024-05-31", "-250");
        lista(1, {1, 2});
        cn->SetBusyTimeout(30000);
        // Stays open until the commit after the second workstation has started; that overlap is
        // what the test is about.
        cn->BeginTrans();
        if (c.primoContabilizza) {
            Variant numero;
            // Two supplier lines and the bank.
            ASSERT_EQ(ContabilizzaSu(cn, 1, numero), 3);
        } else {
            AvvisiDifferiti avvisi;
            QString rifiuto;
            // The journal's save holds the counters' row before the due date, as a new registration does.
            ASSERT_FALSE(pn.GetNumeroNuovaRegistrazionePrimaNota().isNull());
            Salva(Riga("00001", "", "001", "D", "0201005", "1000", "01"));
            ASSERT_TRUE(saldaconto.ChiudiScadenza(1, C("-1000"), Variant("00001"), Variant(D("2024-05-22")),
                                                  Variant("Pagamento"), true, scadenze, Variant("PC1"), 7, avvisi, &rifiuto));
        }
        SecondaPostazione b(*this, "ContabilizzaLista", {"1"}, &ui);
        // If it had finished already, it would have worked without seeing the uncommitted change
        // of the first one.
        EXPECT_FALSE(b.Finita(400)) << "the second workstation waits for the first";
        // Releases the second workstation, which must now go by the committed state and not by
        // what held when it started.
        cn->CommitTrans();
        EXPECT_EQ(b.Esito(), QString::fromLatin1(c.righeSecondo));
        if (c.primoContabilizza) {
            EXPECT_TRUE(b.Messaggi().contains("Attenzione, distinta già contabilizzata. Impossibile proseguire."))
                << b.Messaggi().join('|').toStdString();
        }
        for (int n : {1, 2}) {
            EXPECT_EQ(campo(n, "Importo Pagato"), campo(n, "Importo Scadenza")) << n;
            // One payment row each is the real proof against paying twice: the paid amount alone
            // could look right with a second row stored.
            EXPECT_EQ(Conta("SELECT count(*) FROM [Scadenziario Pagamenti] WHERE [Numero Progressivo] = ?", {Variant(n)}), 1)
                << n;
        }
        EXPECT_EQ(Conta("SELECT count(DISTINCT [NumeroRegistrazione]) FROM [Prima Nota] WHERE [ContoPrimaNota] = '0101002'"),
                  c.registrazioni);
    }
}

// Tests written with TEST_P run only once they are instantiated; this does it for both kinds of
// database.
RAVO_BOTH_KINDS(DistinteBonifici);

} // namespace
