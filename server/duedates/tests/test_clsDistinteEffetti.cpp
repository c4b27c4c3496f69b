// Effect lists (the bank account of the list holding a due date, the emptying of
// both tables) and the counterpart of a warehouse causal.
#include "DbTest.h"
#include "QtPrinters.h"
#include "duedates/clsDistinteEffetti.h"
#include "runtime/VbRuntime.h"
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::test;

namespace {

// Runs the effect-list service and the causal counterpart lookup against a test database: rows go
// in by plain SQL, the service is called, and its result or the tables are checked. Each test
// builds its own service object and must give it the fixture's connection through cn before the
// first call.
class DistinteEffetti : public DbTest {};

TEST_P(DistinteEffetti, SottocontoDellaDistintaEAzzeramento) {
    clsDistinteEffetti d;
    d.cn = cn;
    cn->Execute(QStringLiteral("INSERT INTO [Distinte] ([Numero Distinta], [SottocontoBanca]) VALUES "
                               "(1, '0106001'), (2, '0106002'), (3, NULL), (4, '   ')"));
    cn->Execute(QStringLiteral("INSERT INTO [Distinte Righe] ([Numero Distinta], [Numero Progressivo]) VALUES "
                               "(1, 10), (2, 10), (3, 11), (4, 12), (9, 13)"));
    // trovata separates a due date in a list without account (11, 12) from one in no list (13,
    // 99): both give an empty account, and NULL and blanks count alike.
    struct Caso { Variant scadenza; bool trovata; QStringList conti; };
    const Caso casi[] = {
        {Variant(10), true, {"0106001", "0106002"}}, // two lists: either, no order is imposed
        {Variant(11), true, {""}},                   // a list without account: still in a list
        {Variant(12), true, {""}},
        {Variant(13), false, {""}},                  // a row whose header is gone
        {Variant(99), false, {""}},
        {Variant(""), false, {""}},
        {Variant::null(), false, {""}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(vb::AsText(c.scadenza).toStdString());
        // No expected list contains this start value, so a call that leaves conto untouched fails,
        // also when nothing is found.
        QString conto = QStringLiteral("prima");
        EXPECT_EQ(d.GetSottocontoBanca(c.scadenza, conto), c.trovata);
        EXPECT_TRUE(c.conti.contains(conto)) << conto.toStdString();
    }
    EXPECT_TRUE(d.AzzeraArchivio());
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Distinte]"))), 0);
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Distinte Righe]"))), 0);
    // Emptying tables that are already empty still succeeds.
    EXPECT_TRUE(d.AzzeraArchivio());
}

// The second deletion failing keeps the headers too.
TEST_P(DistinteEffetti, AzzeramentoTuttoONiente) {
    clsDistinteEffetti d;
    d.cn = cn;
    cn->Execute(QStringLiteral("INSERT INTO [Distinte] ([Numero Distinta]) VALUES (1)"));
    // With the rows table renamed, the deletion on it throws. The header must survive and level 0
    // shows that no transaction stays open after the exception.
    cn->Execute(QStringLiteral("ALTER TABLE [Distinte Righe] RENAME TO [Distinte Righe Via]"));
    EXPECT_ANY_THROW(d.AzzeraArchivio());
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Distinte]"))), 1);
    EXPECT_EQ(cn->TransactionLevel(), 0);
}

TEST_P(DistinteEffetti, ControparteDellaCausale) {
    clsCausaliMagazzino c;
    c.cn = cn;
    cn->Execute(QStringLiteral("INSERT INTO [Causali di Magazzino] ([Codice Causale], [Controparte]) VALUES "
                               "('VEN', 'C'), ('ACQ', 'F'), ('NUL', NULL)"));
    EXPECT_EQ(c.GetControparteCausale(Variant("VEN")), QStringLiteral("C"));
    EXPECT_EQ(c.GetControparteCausale(Variant("ACQ")), QStringLiteral("F"));
    // A known causal with a NULL counterpart gives an empty string, while an unknown code gives
    // "N".
    EXPECT_EQ(c.GetControparteCausale(Variant("NUL")), QString());
    EXPECT_EQ(c.GetControparteCausale(Variant("XYZ")), QStringLiteral("N"));
    // The apostrophe must reach the lookup as part of the code: it counts as an unknown causal and
    // raises no SQL error.
    EXPECT_EQ(c.GetControparteCausale(Variant("O'K")), QStringLiteral("N"));
}

RAVO_BOTH_KINDS(DistinteEffetti);

} // namespace
