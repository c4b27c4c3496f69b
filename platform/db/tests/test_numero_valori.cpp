// A statement given more or fewer values than its places is refused by the layer,
// also when its text was already run (the server kind keeps its translation) and
// the server itself would run it, dropping the values it has no place for.
#include "DbTestFixture.h"

using namespace ravo;
using namespace ravo::db;
using namespace ravo::db::test;

namespace {

class DbNumeroValori : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        createTable(QStringLiteral("Righe"), {{QStringLiteral("Id"), QStringLiteral("LONG"), true},
                                              {QStringLiteral("Testo"), QStringLiteral("TEXT(20)")}});
        cn->Execute(QStringLiteral("INSERT INTO [Righe] VALUES (1, 'uno')"));
    }
    std::string tutte() {
        QStringList out;
        Recordset rs;
        rs.Open(QStringLiteral("SELECT [Id], [Testo] FROM [Righe] ORDER BY [Id]"), cn);
        for (; !rs.Eof(); rs.MoveNext()) out << rs.Fields(0).Value().toString() + u'=' + rs.Fields(1).Value().toString();
        return out.join(u' ').toStdString();
    }
};
RAVO_DB_BOTH_KINDS(DbNumeroValori);

TEST_P(DbNumeroValori, TroppiOPochiValoriRifiutatiAncheDopoLaPrimaEsecuzione) {
    struct Caso {
        const char* sql;
        std::vector<Variant> giusti;
        const char* dopo;   // the rows after the run with the right values
    };
    const std::vector<Caso> casi = {
        {"INSERT INTO [Righe] ([Id], [Testo]) VALUES (?, ?)", {Variant(2), Variant("due")}, "1=uno 2=due"},
        {"UPDATE [Righe] SET [Testo] = ? WHERE [Id] = ?", {Variant("primo"), Variant(1)}, "1=primo"},
        // A question mark inside a literal is no place for a value.
        {"UPDATE [Righe] SET [Testo] = '?' WHERE [Id] = ?", {Variant(1)}, "1=?"},
        {"DELETE FROM [Righe] WHERE [Id] = ? AND [Testo] <> '?'", {Variant(1)}, ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.sql);
        const QString sql = QString::fromLatin1(c.sql);
        const auto daCapo = [&] {
            cn->Execute(QStringLiteral("DELETE FROM [Righe]"));
            cn->Execute(QStringLiteral("INSERT INTO [Righe] VALUES (1, 'uno')"));
        };
        // Once as it should be: the text is translated and kept.
        daCapo();
        cn->Execute(sql, c.giusti);
        EXPECT_EQ(tutte(), c.dopo);
        std::vector<Variant> pochi(c.giusti.begin(), c.giusti.end() - 1), troppi = c.giusti;
        troppi.emplace_back(Variant(3));
        for (const std::vector<Variant>* valori : {&pochi, &troppi}) {
            daCapo();
            QString testo;
            EXPECT_EQ(errorNumber([&] { cn->Execute(sql, *valori); }, &testo), dberr::Generic) << valori->size();
            EXPECT_TRUE(testo.contains(QLatin1String("given"))) << testo.toStdString();
            EXPECT_EQ(tutte(), "1=uno") << "nothing written with " << valori->size() << " values";
        }
        // And the connection goes on.
        cn->Execute(sql, c.giusti);
        EXPECT_EQ(tutte(), c.dopo);
    }
}

} // namespace
