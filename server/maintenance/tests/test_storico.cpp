// The journal history store: navigation by key, the save's ownership question and
// its insert-only form, the dates it stores, deletions that report success.
#include "DbTest.h"
#include "db/DbError.h"
#include "maintenance/clsStoricoPrimaNota.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <gtest/gtest.h>

using namespace ravo;

namespace {

// The tests share one arrangement: s works on the connection that DbTest supplies, and the same cn
// reads the table back to check what was stored.
class StoricoTest : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function; without
        // this check s would be given a connection that may not be there.
        if (IsSkipped() || HasFatalFailure()) return;
        s.cn = cn;
    }
    // Dates and numbers are given as text to exercise the conversions. DataDocumento is a blank
    // mask and DataRegistrazione an empty text, and both must reach the table as Null.
    RigaStorico riga(const Variant& id) {
        RigaStorico r;
        r.IDProgressivo = id;
        r.SottocontoMovimento = Variant(QStringLiteral("0601001"));
        r.IndClienteFornitore = Variant(QStringLiteral("C"));
        r.CodClienteFornitore = Variant(QStringLiteral("000001"));
        r.DataCompetenza = Variant(QStringLiteral("31/12/2024"));
        r.numeroRegistrazione = Variant(QStringLiteral("00012"));
        r.DataDocumento = Variant(QStringLiteral("__/__/____"));
        r.SerieDocumento = Variant(QStringLiteral("ABCDEF"));
        r.NumeroDocumento = Variant(QStringLiteral("123456"));
        r.CausaleContabile = Variant(QStringLiteral("01"));
        r.DescrizioneSuppleme = Variant(QStringLiteral("Vendita"));
        r.DareAvere = Variant(QStringLiteral("D"));
        r.ImportoMovimento = Variant(Currency::fromDouble(1220.5));
        r.NumeroProtocollo = Variant(QStringLiteral("77"));
        r.DataRegistrazione = Variant(QString());
        r.CodiceValuta = Variant(QStringLiteral("06"));
        r.Cambio = Variant(1.0);
        r.ImportoValuta = Variant(Currency::fromDouble(1220.5));
        return r;
    }
    // The row is stamped for NODO1, window 10, the pair the later tests treat as their own window.
    // A failed ASSERT leaves just this helper, not the test that called it.
    void salva(qint32 id) {
        bool Cancel = false;
        ASSERT_TRUE(s.SalvaRecord(riga(Variant(id)), Variant(QStringLiteral("NODO1")), 10, Cancel));
    }
    ScriptedUserInterface ui;
    clsStoricoPrimaNota s;
};

TEST_P(StoricoTest, EmptyTableFindsNothing) {
    EXPECT_EQ(s.GetMaxIDProgressivoStoricoContabile(), 0);
    for (const Variant& k : {Variant(0), Variant(5), Variant(QString())}) {
        // Navigation writes the key it finds into its argument, so it gets a copy and k stays
        // unchanged for the calls below.
        Variant kk = k;
        EXPECT_FALSE(s.RecordSuccessivo(kk));
        EXPECT_FALSE(s.RecordPrecedente(kk));
        EXPECT_FALSE(s.ExistRegistrazione(k));
        db::Recordset T;
        EXPECT_FALSE(s.LocalizzaRecord(T, k, Variant(QStringLiteral("NODO1")), 10));
    }
    // True does not mean that a row was deleted: there is no row 42.
    EXPECT_TRUE(s.CancellaRecord(Variant(42)));
}

TEST_P(StoricoTest, NavigationByNumericKey) {
    // The keys go in out of order, so insertion order cannot pass for key order. 2147483647 is the
    // largest qint32, which the maximum must return without overflow; once it is deleted, 3, 5 and
    // 9 remain.
    for (qint32 id : {9, 3, 5, 2147483647}) salva(id);
    EXPECT_EQ(s.GetMaxIDProgressivoStoricoContabile(), 2147483647);
    s.CancellaRecord(Variant(2147483647));
    struct Caso {
        Variant chiave;
        bool successivo;
        bool trovato;
        qint32 atteso;
    };
    // Key 0 stands for no current key: next gives the last row, 9, and previous the first, 3,
    // although no stored key is below 0. From 5 the neighbours are 9 and 3. Past either end
    // nothing is found, and atteso is then not read.
    const Caso casi[] = {
        {Variant(0), true, true, 9},   {Variant(5), true, true, 9},   {Variant(9), true, false, 9},
        {Variant(0), false, true, 3},  {Variant(5), false, true, 3},  {Variant(3), false, false, 3},
        // The editor's key box holds text; "10" after "9" by number, not by text.
        {Variant(QStringLiteral("4")), true, true, 5}, {Variant(QStringLiteral("10")), false, true, 9},
        {Variant(2147483647), false, true, 9},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(vb::AsText(c.chiave).toStdString() + (c.successivo ? " next" : " previous"));
        Variant k = c.chiave;
        EXPECT_EQ(c.successivo ? s.RecordSuccessivo(k) : s.RecordPrecedente(k), c.trovato);
        if (c.trovato) EXPECT_EQ(vb::CLng(k), c.atteso);
        else EXPECT_EQ(vb::AsText(k), vb::AsText(c.chiave));
    }
    EXPECT_TRUE(s.ExistRegistrazione(Variant(QStringLiteral("5"))));
    EXPECT_FALSE(s.ExistRegistrazione(Variant(4)));
}

TEST_P(StoricoTest, SaveStoresTheValuesAndNullForNoDate) {
    salva(1);
    db::Recordset T;
    // Opened as NODO2, window 20, though NODO1 saved it, so that the check of clientName at the
    // end shows the new stamp and not the one from the save.
    ASSERT_TRUE(s.LocalizzaRecord(T, Variant(1), Variant(QStringLiteral("NODO2")), 20));
    EXPECT_EQ(vb::AsText(T[QStringLiteral("SottocontoMovimento")]), QStringLiteral("0601001"));
    EXPECT_EQ(vb::AsText(T[QStringLiteral("SerieDocumento")]), QStringLiteral("ABCDEF"));
    EXPECT_EQ(vb::CLng(T[QStringLiteral("NumeroDocumento")]), 123456);
    EXPECT_EQ(vb::CLng(T[QStringLiteral("NumeroProtocollo")]), 77);
    EXPECT_EQ(vb::CDate(T[QStringLiteral("DataCompetenza")]).date(), QDate(2024, 12, 31));
    EXPECT_TRUE(T[QStringLiteral("DataDocumento")].isNull());
    EXPECT_TRUE(T[QStringLiteral("DataRegistrazione")].isNull());
    EXPECT_EQ(T[QStringLiteral("ImportoMovimento")].toCurrency(), Currency::fromDouble(1220.5));
    // Opened by another window: stamped at once.
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT [clientName] FROM [Storico Contabile]"))), QStringLiteral("NODO2"));
}

TEST_P(StoricoTest, AnotherWindowsRowIsReportedChanged) {
    salva(7);
    db::Recordset T;
    ASSERT_TRUE(s.LocalizzaRecord(T, Variant(7), Variant(QStringLiteral("NODO2")), 20));
    // Closing the recordset does not take the stamp off the row: it is still NODO2's when NODO1
    // saves below.
    T.Close();
    RigaStorico r = riga(Variant(7));
    r.DescrizioneSuppleme = Variant(QStringLiteral("Cambiata"));
    bool Cancel = false;
    EXPECT_FALSE(s.SalvaRecord(r, Variant(QStringLiteral("NODO1")), 10, Cancel));
    EXPECT_TRUE(Cancel);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT [DescrizioneSuppleme] FROM [Storico Contabile]"))),
              QStringLiteral("Vendita"));
    // Stamped again for this window (the routine's step after the Yes): written.
    ASSERT_TRUE(s.LocalizzaRecord(T, Variant(7), Variant(QStringLiteral("NODO1")), 10));
    T.Close();
    Cancel = false;
    EXPECT_TRUE(s.SalvaRecord(r, Variant(QStringLiteral("NODO1")), 10, Cancel));
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT [DescrizioneSuppleme] FROM [Storico Contabile]"))),
              QStringLiteral("Cambiata"));
    // A new key: written.
    salva(8);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(StoricoTest, ANewRowIsOnlyInserted) {
    salva(4);
    // The text "4" names the same row as the number 4 saved before, so the insert must collide.
    RigaStorico r = riga(Variant(QStringLiteral("4")));
    r.DescrizioneSuppleme = Variant(QStringLiteral("Doppione"));
    bool Cancel = false;
    try {
        // The last argument asks for the insert-only form. The failure below is reached only if
        // the call returns; an exception of another type escapes and fails the test.
        s.SalvaRecord(r, Variant(QStringLiteral("NODO2")), 20, Cancel, true);
        ADD_FAILURE() << "a taken key was written over";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.Number(), db::dberr::DuplicateKey);
    }
    EXPECT_EQ(vb::AsText(cn->Scalar(QStringLiteral("SELECT [DescrizioneSuppleme] FROM [Storico Contabile]"))),
              QStringLiteral("Vendita"));
    EXPECT_TRUE(ui.messages.empty());
    r.IDProgressivo = Variant(5);
    EXPECT_TRUE(s.SalvaRecord(r, Variant(QStringLiteral("NODO2")), 20, Cancel, true));
    EXPECT_EQ(s.GetMaxIDProgressivoStoricoContabile(), 5);
    EXPECT_TRUE(s.AzzeraStoricoPrimaNota());
    EXPECT_EQ(s.GetMaxIDProgressivoStoricoContabile(), 0);
}

RAVO_BOTH_KINDS(StoricoTest);

} // namespace
