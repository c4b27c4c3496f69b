// The payments of due dates: numbering, sums, realignment of the paid amount, the
// rows of a registration and the rewrite of document data.
#include "DbTest.h"
#include "db/DbError.h"
#include "QtPrinters.h"
#include "duedates/clsScadenze.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::test;

namespace {

// Exercises the payment rows of clsScadenze against three due dates of one and the same document.
// The payments and the paid amount on the due date are separate data: saving or deleting a row
// does not touch the sum until RiallineaImportoPagatoScadenza is called, and the tests check both
// sides.
class ScadenzePagamenti : public DbTest {
protected:
    ScriptedUserInterface ui;
    clsScadenze s;
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        s.cn = cn;
        // The paid amount starts at 999, more than the 500 due and equal to no sum of payments
        // used here, so a value still at 999 proves that nothing wrote to it.
        for (int n : {7, 8, 9})
            cn->Execute(QStringLiteral("INSERT INTO [Scadenziario] ([Numero Progressivo], [Tipo], [Codice Cliente], "
                                       "[Numero Documento], [Serie], [Importo Scadenza], [Importo Pagato]) "
                                       "VALUES (?, 'CL', '000001', 15, 'A', 500, 999)"),
                        {Variant(n)});
    }
    // Saves one payment with fixed document data. The client and window passed last identify who
    // is saving and matter when the row carries another stamp. With nuovo false a free number is
    // inserted as well; with true a taken number raises an error.
    bool paga(int scadenza, int riga, const char* importo, const Variant& registrazione = Variant(QString()),
              const Variant& data = Variant(QStringLiteral("10/03/2026 15:30:00")), const Variant& cliente = Variant(1),
              qint32 finestra = 1, bool nuovo = false) {
        PagamentoDati p;
        p.Numero_progressivo = Variant(scadenza);
        p.Riga = Variant(riga);
        p.Importo_Pagato = Variant(Currency::fromDecimalText(QString::fromLatin1(importo)));
        p.Data_pagamento = data;
        p.Descrizione_Pagamento = Variant(QStringLiteral("Bonifico dell'acquirente"));
        p.numeroRegistrazione = registrazione;
        p.DataRegistrazione = data;
        p.tipo = Variant(QStringLiteral("CL"));
        p.Codice_Cliente = Variant(QStringLiteral("000001"));
        p.Numero_Documento = Variant(15);
        // The blanks around the series are deliberate: the stored value is expected to be A.
        p.Serie = Variant(QStringLiteral(" A "));
        p.Data_Documento = Variant(QStringLiteral("01/03/2026"));
        p.Codice_valuta = Variant(QStringLiteral("EUR"));
        p.Cambio = Variant(1.0);
        p.Importo_Documento = Variant(Currency::fromDecimalText(QStringLiteral("500")));
        // The call needs a variable for this flag, but no test looks at it.
        bool cancel = false;
        return s.SalvaRecordPagamento(p, cliente, finestra, cancel, nuovo);
    }
    // Reads the column directly and not through the class, so a test sees what is really stored.
    double pagato(int scadenza) {
        return vb::CDbl(cn->Scalar(QStringLiteral("SELECT [Importo Pagato] FROM [Scadenziario] WHERE "
                                                    "[Numero Progressivo] = ?"),
                                     {Variant(scadenza)}));
    }
};

// Follows the same rows from start to end, so the order of the steps matters: later sums and
// numbers depend on the payments saved and deleted before.
TEST_P(ScadenzePagamenti, NumerazioneSommeERiallineamento) {
    // No payments yet.
    EXPECT_EQ(s.GetMaxRigaPagamento(Variant(7)), 0);
    EXPECT_EQ(s.GetImportoPagatoNumeroProgressivo(Variant(7)), 0.0);
    // Starts at -1 so that the 0 expected below must have been written by the call.
    qint32 n = -1;
    EXPECT_FALSE(s.EffettoCollegatoAScadenzarioPagamenti(7, &n));
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(s.RiallineaImportoPagatoScadenza(Variant(7)));
    EXPECT_DOUBLE_EQ(pagato(7), 0.00) << "a due date without payments has paid nothing";
    EXPECT_FALSE(s.RiallineaImportoPagatoScadenza(Variant(4242))) << "no such due date";

    // The number is asked for again before each save: 0 + 1 gives row 1, then 1 + 1 gives row 2.
    ASSERT_TRUE(paga(7, s.GetMaxRigaPagamento(Variant(7)) + 1, "100.00"));
    ASSERT_TRUE(paga(7, s.GetMaxRigaPagamento(Variant(7)) + 1, "50.50"));
    // A cent on another due date would show up in the sums of number 7 if the rows were not told
    // apart.
    ASSERT_TRUE(paga(8, 1, "0.01"));
    EXPECT_EQ(s.GetMaxRigaPagamento(Variant(7)), 2);
    EXPECT_DOUBLE_EQ(s.GetImportoPagatoNumeroProgressivo(Variant(7)), 150.5);
    EXPECT_TRUE(s.EffettoCollegatoAScadenzarioPagamenti(7, &n));
    EXPECT_EQ(n, 2);
    EXPECT_DOUBLE_EQ(pagato(7), 0.00) << "rows alone leave the paid amount";
    EXPECT_TRUE(s.RiallineaImportoPagatoScadenza(Variant(7)));
    EXPECT_DOUBLE_EQ(pagato(7), 150.50);
    // Realigning number 7 leaves the other due dates alone.
    EXPECT_DOUBLE_EQ(pagato(9), 999.00);

    // A deleted last row gives its number again; the stored values as written.
    EXPECT_TRUE(s.CancellaRecordPagamenti(Variant(7), Variant(2)));
    EXPECT_EQ(s.GetMaxRigaScadenzePagamenti(7), 1);
    db::Recordset T;
    // Besides finding the row, this stamps it for client io and window 5. The save further down
    // comes from client 1 and window 1 and is refused for that reason.
    ASSERT_TRUE(s.LocalizzaRecordPagamenti(T, Variant(7), Variant(QStringLiteral("io")), 5));
    EXPECT_EQ(vb::AsText(T["Serie"]), QStringLiteral("A"));
    // The payment was saved with the time 15:30; the date alone is kept, so the hour reads 00.
    EXPECT_EQ(vb::Format(T["Data pagamento"], QStringLiteral("dd/mm/yyyy hh")), QStringLiteral("10/03/2026 00"));
    // An empty registration number stays empty and is not padded with zeros.
    EXPECT_EQ(vb::AsText(T["NumeroRegistrazione"]), QString());
    T.Close();
    EXPECT_EQ(s.GetImportoPagatoNumeroProgressivo(Variant(0)), 0.0);

    // Another window's stamp is reported changed: nothing written or asked.
    EXPECT_FALSE(paga(7, 1, "1.00"));
    EXPECT_TRUE(ui.messages.empty());
    // Row 2 of 50.50 is gone and the refused save has not replaced 100.00 with 1.00.
    EXPECT_DOUBLE_EQ(s.GetImportoPagatoNumeroProgressivo(Variant(7)), 100.0);
    // A payment date that is no date is stored as Null.
    ASSERT_TRUE(paga(9, 1, "3.00", Variant(QStringLiteral("42")), Variant(QStringLiteral("domani"))));
    EXPECT_TRUE(cn->Scalar(QStringLiteral("SELECT [Data pagamento] FROM [Scadenziario Pagamenti] WHERE "
                                          "[Numero Progressivo] = 9")).isNull());

    // A new payment numbered highest + 1 is only inserted: a number stored meanwhile
    // by another workstation raises the duplicate key and leaves that payment alone.
    const int proposta = s.GetMaxRigaPagamento(Variant(9)) + 1;
    // Client 2 in window 2 takes the proposed number 2 first, standing in for the other
    // workstation.
    ASSERT_TRUE(paga(9, proposta, "4.00", Variant(QString()), Variant(QStringLiteral("11/03/2026")), Variant(2), 2));
    try {
        paga(9, proposta, "5.00", Variant(QString()), Variant(QStringLiteral("11/03/2026")), Variant(1), 1, true);
        ADD_FAILURE() << "a taken number was written over";
    } catch (const db::DbError& e) {
        // An error of another kind would also be caught here, so its number has to be checked.
        EXPECT_EQ(e.Number(), db::dberr::DuplicateKey);
    }
    // 3.00 and 4.00: the payment of the other client is intact and the 5.00 was not added.
    EXPECT_DOUBLE_EQ(s.GetImportoPagatoNumeroProgressivo(Variant(9)), 7.0);
    EXPECT_TRUE(paga(9, proposta + 1, "5.00", Variant(QString()), Variant(QStringLiteral("11/03/2026")), Variant(1), 1, true));

    s.AzzeraScadenzePagamenti();
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Scadenziario Pagamenti]"))), 0);
}

TEST_P(ScadenzePagamenti, RigheDiUnaRegistrazioneEDatiDocumento) {
    // The registration is given as text, as a number and already padded. All forms are stored with
    // five digits, so 42 becomes 00042 and later searches match whichever form was used.
    ASSERT_TRUE(paga(7, 1, "100.00", Variant(QStringLiteral("42"))));
    ASSERT_TRUE(paga(8, 1, "20.00", Variant(42)));
    ASSERT_TRUE(paga(8, 2, "5.00", Variant(QStringLiteral("00043"))));
    ASSERT_TRUE(paga(9, 1, "7.00"));
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT [NumeroRegistrazione] FROM [Scadenziario Pagamenti] "
                                                   "WHERE [Numero Progressivo] = 7"))),
              QStringLiteral("00042"));

    EXPECT_TRUE(s.ExistsPagamentiRegistrazione(Variant(QStringLiteral("00042"))));
    // The search value is padded too: 43 finds the row stored as 00043.
    EXPECT_TRUE(s.ExistsPagamentiRegistrazione(Variant(43)));
    EXPECT_FALSE(s.ExistsPagamentiRegistrazione(Variant(QStringLiteral("00044"))));

    db::Recordset T;
    ASSERT_TRUE(s.LocalizzaRecordPagamentiRegistrazione(T, Variant(QStringLiteral("00042")), Variant(QStringLiteral("pn")), 77));
    std::vector<std::pair<int, int>> chiavi;
    for (; !T.Eof(); T.MoveNext())
        chiavi.emplace_back(vb::CLng(T["Numero Progressivo"]), vb::CLng(T["Riga"]));
    T.Close();
    // Row 2 of due date 8 belongs to registration 00043 and must not appear.
    EXPECT_EQ(chiavi, (std::vector<std::pair<int, int>>{{7, 1}, {8, 1}}));
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT COUNT(*) FROM [Scadenziario Pagamenti] WHERE "
                                                 "[clientName] = 'pn' AND [hWnd] = 77"))),
              2) << "every row returned is stamped";

    qint32 cancellate = 0;
    EXPECT_TRUE(s.CancellaRecordPagamentiRegistrazione(Variant(QStringLiteral("00042")), cancellate));
    // Rows 7/1 and 8/1 go; 8/2 and the payment without a registration remain.
    EXPECT_EQ(cancellate, 2);
    EXPECT_DOUBLE_EQ(pagato(7), 999.00) << "realigned only by the caller";
    EXPECT_TRUE(s.RiallineaImportoPagatoScadenza(Variant(8)));
    // Of the 25.00 paid on number 8, the 5.00 of the other registration is left.
    EXPECT_DOUBLE_EQ(pagato(8), 5.00);

    // Document data rewritten on the rows of one due date only.
    EXPECT_EQ(s.UpdateEstremiDocPagamenti(Variant(8), Variant(16), Variant(QStringLiteral("B")),
                                          Variant(QStringLiteral("02/03/2026"))),
              1);
    // Due date 9 has the same document number and series as 8, so an update that searched by
    // document would have changed it too.
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT [Numero Documento] FROM [Scadenziario Pagamenti] WHERE "
                                                 "[Numero Progressivo] = 9"))),
              15);
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT [Serie] FROM [Scadenziario Pagamenti] WHERE "
                                                   "[Numero Progressivo] = 8"))),
              QStringLiteral("B"));
    // With no matching rows the count is 0 and no error is raised.
    EXPECT_EQ(s.UpdateEstremiDocPagamenti(Variant(4242), Variant(1), Variant(QString()), Variant(QString())), 0);
    // Neither the update that changed a row nor the one that found none may leave a transaction
    // open.
    EXPECT_EQ(cn->TransactionLevel(), 0);

    // Set to -1 so that the count of 1 can come only from the call.
    qint32 eliminate = -1;
    EXPECT_TRUE(s.EliminaPagamentiEffetto(9, eliminate));
    EXPECT_EQ(eliminate, 1);
}

RAVO_BOTH_KINDS(ScadenzePagamenti);

} // namespace
