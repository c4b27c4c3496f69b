// The reset of the annual lists' progressives: only the record kinds "AL" and "A2"
// go, in either case; other kinds stay.
#include "DbTest.h"
#include "db/Recordset.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "telematics/clsAllegati.h"
#include <gtest/gtest.h>

using namespace ravo;

namespace {

class Allegati : public test::DbTest {};

TEST_P(Allegati, AzzeraSoloProgressivi) {
    for (const char* tipo : {"AL", "A2", "al", "XX", "A1", "A"})
        cn->Execute("INSERT INTO [Allegati] ([IndTipoRecord]) VALUES (?)", {Variant(tipo)});
    clsAllegati a;
    a.cn = cn;
    EXPECT_TRUE(a.AzzeraProgressiviAllegati());
    QStringList rimasti;
    db::Recordset rs;
    rs.Open("SELECT [IndTipoRecord] FROM [Allegati] ORDER BY [ID]", cn);
    for (; !rs.Eof(); rs.MoveNext()) rimasti << vb::AsText(rs["IndTipoRecord"]);
    EXPECT_EQ(rimasti, (QStringList{"XX", "A1", "A"}));
    // A second run finds nothing to delete and still answers True.
    EXPECT_TRUE(a.AzzeraProgressiviAllegati());
    EXPECT_EQ(vb::CLng(cn->Scalar("SELECT count(*) FROM [Allegati]")), 3);
}

// Without the table the error reaches the caller (the reset window rolls back on it).
TEST_P(Allegati, TabellaMancante) {
    cn->Execute("DROP TABLE [Allegati]");
    cn->InvalidateCatalog();
    clsAllegati a;
    a.cn = cn;
    EXPECT_THROW(a.AzzeraProgressiviAllegati(), RuntimeError);
}

RAVO_BOTH_KINDS(Allegati);

} // namespace
