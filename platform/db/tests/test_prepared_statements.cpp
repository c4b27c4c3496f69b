// The server's prepared statements stay few: a statement prepared again after its
// runs releases the one it replaces inside a long transaction too, and a run that
// fails right after its statement was prepared leaves nothing behind on the server.
#include "DbTestFixture.h"

using namespace ravo;
using namespace ravo::db;
using namespace ravo::db::test;

namespace test_prepared_statements {

class DbPreparate : public DbTest {};
INSTANTIATE_TEST_SUITE_P(Kinds, DbPreparate, ::testing::Values(Kind::PostgreSQL), kindName);

// Runs of one statement between two preparations.
constexpr int kRunsPerPlan = 250;

long preparate(const ConnectionPtr& cn) {
    return cn->Scalar(QStringLiteral("SELECT count(*) FROM pg_prepared_statements WHERE statement ILIKE 'INSERT INTO \"voci\"%'"))
        .toLong();
}

TEST_P(DbPreparate, StatementsPreparedAgainDoNotPileUp) {
    createTable(QStringLiteral("Voci"), {{QStringLiteral("Id"), QStringLiteral("LONG"), true}});
    const QString inserisci = QStringLiteral("INSERT INTO [Voci] ([Id]) VALUES (?)");
    int id = 0;
    // Each re-preparation's run meets a duplicate key, as due dates and imports do.
    cn->Execute(inserisci, {Variant(++id)});
    for (int giro = 0; giro < 5; ++giro) {
        for (int i = 0; i < kRunsPerPlan; ++i) cn->Execute(inserisci, {Variant(++id)});
        EXPECT_EQ(errorNumber([&] { cn->Execute(inserisci, {Variant(1)}); }), dberr::DuplicateKey) << giro;
    }
    // The statement replaced by the last preparation goes with the next run.
    cn->Execute(inserisci, {Variant(++id)});
    EXPECT_EQ(preparate(cn), 1);
    // One long transaction, prepared again five times inside it.
    cn->BeginTrans();
    for (int i = 0; i < 5 * kRunsPerPlan + 10; ++i) cn->Execute(inserisci, {Variant(++id)});
    EXPECT_EQ(preparate(cn), 1);
    cn->CommitTrans();
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Voci]")).toLong(), id);
}

} // namespace test_prepared_statements
