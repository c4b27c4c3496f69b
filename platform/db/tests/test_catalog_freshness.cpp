// The catalogue of a connection kept true to what its statements reach: a table
// another workstation makes after a name was found absent, a search path changed for
// a transaction or by set_config, a work table made or dropped (only its name
// forgotten, so the next statement does not describe the whole path again).
#include "DbTestFixture.h"
#include "db/Recordset.h"
#include <algorithm>
#include <memory>

using namespace ravo;
using namespace ravo::db;
using namespace ravo::db::test;

namespace {

class DbCatalog : public DbTest {};
RAVO_DB_BOTH_KINDS(DbCatalog);

// A table another workstation makes after this connection found its name absent is
// found by the next use, without reopening, outside a transaction and inside one: the
// recordset on it can be written.
TEST_P(DbCatalog, TableMadeByAnotherWorkstationAfterItWasFoundAbsent) {
    const bool server = GetParam() == Kind::PostgreSQL;
    createTable(QStringLiteral("Voci"), {{QStringLiteral("Codice"), QStringLiteral("TEXT(5)"), true}});
    ConnectionPtr other = openSecond();
    // Inside a transaction on the server kind only: the file kind's holds the write lock.
    for (const bool inTransaction : {false, true}) {
        if (inTransaction && !server) continue;
        SCOPED_TRACE(inTransaction ? "inside a transaction" : "outside a transaction");
        const QString nome = inTransaction ? QStringLiteral("Nuova Dentro") : QStringLiteral("Nuova");
        if (inTransaction) other->BeginTrans();
        EXPECT_EQ(other->catalog().table(nome), nullptr);
        EXPECT_EQ(other->catalog().table(u'[' + nome.toUpper() + u']'), nullptr);
        // Asked again with no statement sent meanwhile: the answer just given holds.
        const quint64 giri = other->GiriServer();
        EXPECT_EQ(other->catalog().table(nome), nullptr);
        if (server) {
            EXPECT_EQ(other->GiriServer(), giri);
        }
        createTable(nome, {{QStringLiteral("Codice"), QStringLiteral("TEXT(5)"), true},
                           {QStringLiteral("Valore"), QStringLiteral("LONG")}});
        // A statement of its own (this workstation goes on working) before the next use.
        EXPECT_EQ(other->Scalar(QStringLiteral("SELECT count(*) FROM [Voci]")).toLong(), 0);
        const CatalogTable* t = other->catalog().table(u'[' + nome.toUpper() + u']');
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->columns.size(), 2u);
        EXPECT_EQ(t->primaryKey, std::vector<int>{0});
        EXPECT_EQ(other->catalog().table(nome), t);
        Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [%1]").arg(nome), other, LockType::Optimistic);
        rs.AddNew();
        rs.Fields(QStringLiteral("Codice")) = Variant("A");
        rs.Fields(QStringLiteral("Valore")) = Variant(7);
        EXPECT_EQ(errorNumber([&] { rs.Update(); }), 0);
        rs.Close();
        if (inTransaction) other->CommitTrans();
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Valore] FROM [%1] WHERE [Codice] = 'A'").arg(nome)).toLong(), 7);
    }
    other->Close();
}

// The search path changed for one transaction (SET LOCAL, a local set_config) or by
// set_config: the catalogue describes the tables the path in force reaches, before
// the transaction ends and after it, whether it commits or rolls back.
TEST_P(DbCatalog, FollowsThePathInForce) {
    if (GetParam() != Kind::PostgreSQL) GTEST_SKIP() << "a search path is the server kind's";
    createTable(QStringLiteral("Piano"), {{QStringLiteral("Gruppo"), QStringLiteral("TEXT(2)"), true},
                                          {QStringLiteral("Descrizione"), QStringLiteral("TEXT(60)")}});
    const QString altro = schema + QStringLiteral("b");
    cn->Execute(QStringLiteral("CREATE SCHEMA %1").arg(altro));
    cn->Execute(QStringLiteral("CREATE TABLE %1.[Piano] ([Altro] integer)").arg(altro));
    const QString base = cn->Scalar(QStringLiteral("SELECT current_setting('search_path')")).toString();
    const QString conAltro = altro + QStringLiteral(", ") + base;
    // The columns the catalogue gives the name, and the ones the server finds.
    const auto colonne = [&] {
        const CatalogTable* t = cn->catalog().table(QStringLiteral("Piano"));
        return t ? int(t->columns.size()) : -1;
    };
    const auto sulServer = [&] {
        return int(cn->Scalar(QStringLiteral("SELECT count(*) FROM pg_attribute WHERE attrelid = to_regclass('piano') "
                                             "AND attnum > 0 AND NOT attisdropped"))
                       .toLong());
    };
    const auto setConfig = [&](const QString& percorso, bool locale) {
        cn->Scalar(QStringLiteral("SELECT set_config('search_path', ?, %1)").arg(locale ? "true" : "false"),
                   {Variant(percorso)});
    };
    const struct {
        const char* caso;
        std::function<void()> cambia;   // inside the transaction
        bool commit;
        int dentro, dopo;               // columns: inside the transaction, after it
    } casi[] = {
        {"SET LOCAL, committed", [&] { cn->Execute(QStringLiteral("SET LOCAL search_path TO %1").arg(conAltro)); }, true, 1, 2},
        {"SET LOCAL, rolled back", [&] { cn->Execute(QStringLiteral("SET LOCAL search_path TO %1").arg(conAltro)); }, false, 1, 2},
        {"local set_config, committed", [&] { setConfig(conAltro, true); }, true, 1, 2},
        {"set_config, committed", [&] { setConfig(conAltro, false); }, true, 1, 1},
        {"set_config, rolled back", [&] { setConfig(conAltro, false); }, false, 1, 2},
        {"SET, committed", [&] { cn->Execute(QStringLiteral("SET search_path TO %1").arg(conAltro)); }, true, 1, 1},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        ASSERT_EQ(colonne(), 2);   // described under the base path
        cn->BeginTrans();
        c.cambia();
        EXPECT_EQ(sulServer(), c.dentro);
        EXPECT_EQ(colonne(), c.dentro);
        if (c.commit)
            cn->CommitTrans();
        else
            cn->RollbackTrans();
        EXPECT_EQ(sulServer(), c.dopo);
        EXPECT_EQ(colonne(), c.dopo);
        setConfig(base, false);   // outside a transaction
        EXPECT_EQ(sulServer(), 2);
        EXPECT_EQ(colonne(), 2);
    }
    cn->Execute(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(altro));
}

// A work table made, indexed and dropped: its name reaches it, then the company's
// table it hid, and every statement prepared on a text naming it reads the table the
// name reaches; the rest of the catalogue is kept (no description read again), and a
// description handed out stays valid.
TEST_P(DbCatalog, AWorkTableForgetsOnlyItsName) {
    if (GetParam() != Kind::PostgreSQL) GTEST_SKIP() << "the file kind describes a table without a round trip";
    createTable(QStringLiteral("Causali"), {{QStringLiteral("Codice"), QStringLiteral("TEXT(3)"), true},
                                            {QStringLiteral("Importo"), QStringLiteral("CURRENCY")}});
    createTable(QStringLiteral("Piano"), {{QStringLiteral("Gruppo"), QStringLiteral("TEXT(2)"), true}});
    for (const char* c : {"A", "B"}) cn->Execute(QStringLiteral("INSERT INTO [Causali] VALUES (?, 1)"), {Variant(c)});
    // The session has its work tables' schema already: the server's plans then keep
    // the table a name reached when they were made.
    cn->Execute(QStringLiteral("CREATE TEMP TABLE [Prima] ([Id] integer)"));
    const QString conta = QStringLiteral("SELECT count(*) FROM [Causali] WHERE 1 = ?");
    const auto righe = [&] { return cn->Scalar(conta, {Variant(1)}).toLong(); };
    EXPECT_EQ(righe(), 2);   // prepared on the company's table
    EXPECT_EQ(righe(), 2);
    const CatalogTable* piano = cn->catalog().table(QStringLiteral("Piano"));
    ASSERT_NE(piano, nullptr);
    const CatalogTable* causali = cn->catalog().table(QStringLiteral("[Causali]"));
    ASSERT_NE(causali, nullptr);
    ASSERT_EQ(causali->columns.size(), 2u);
    // What a step costs in round trips beyond its own statement, and what it leaves.
    const auto giriDopo = [&](const QString& sql) {
        const quint64 prima = cn->GiriServer();
        cn->Execute(sql);
        const quint64 proprio = cn->GiriServer();
        EXPECT_EQ(cn->catalog().table(QStringLiteral("Piano")), piano) << sql.toStdString();
        return cn->GiriServer() - proprio + (proprio - prima - 1);
    };
    EXPECT_EQ(giriDopo(QStringLiteral("CREATE TEMP TABLE [Causali] ([Sigla] varchar(9), [Uno] integer, [Due] integer)")), 0u);
    const CatalogTable* lavoro = cn->catalog().table(QStringLiteral("CAUSALI"));
    ASSERT_NE(lavoro, nullptr);
    EXPECT_EQ(lavoro->columns.size(), 3u);
    EXPECT_EQ(cn->catalog().table(QStringLiteral("[Causali]")), lavoro);
    EXPECT_EQ(righe(), 0);   // the work table, empty
    cn->Execute(QStringLiteral("INSERT INTO [Causali] VALUES ('x', 1, 2)"));
    EXPECT_EQ(righe(), 1);
    EXPECT_EQ(giriDopo(QStringLiteral("CREATE INDEX [Causali Chiave] ON [Causali] ([Sigla], [Uno])")), 0u);
    EXPECT_EQ(cn->catalog().table(QStringLiteral("Causali")), lavoro);
    EXPECT_EQ(righe(), 1);
    const unsigned oidLavoro = lavoro->pgOid;
    EXPECT_EQ(giriDopo(QStringLiteral("DROP TABLE [Causali];")), 0u);
    const CatalogTable* ancora = cn->catalog().table(QStringLiteral("[CAUSALI]"));
    ASSERT_NE(ancora, nullptr);
    EXPECT_EQ(ancora->columns.size(), 2u);
    EXPECT_EQ(righe(), 2);
    // The dropped table's description went with it: its oid describes nothing now.
    EXPECT_EQ(cn->catalog().tableByOid(oidLavoro), nullptr);
    EXPECT_EQ(causali->columns.size(), 2u);   // the company's, hidden meanwhile, still valid
    ASSERT_NE(cn->catalog().tableByOid(causali->pgOid), nullptr);
    EXPECT_EQ(cn->catalog().tableByOid(causali->pgOid)->columns.size(), 2u);
    // Made inside a transaction that rolls back: gone with it.
    cn->BeginTrans();
    cn->Execute(QStringLiteral("CREATE TEMP TABLE [Lavoro] ([Id] integer PRIMARY KEY)"));
    ASSERT_NE(cn->catalog().table(QStringLiteral("Lavoro")), nullptr);
    cn->RollbackTrans();
    EXPECT_EQ(cn->catalog().table(QStringLiteral("Lavoro")), nullptr);
    // Any other change of the schema forgets the whole set, as before.
    cn->Execute(QStringLiteral("ALTER TABLE [Piano] ADD COLUMN [Altra] integer"));
    const CatalogTable* dopo = cn->catalog().table(QStringLiteral("Piano"));
    ASSERT_NE(dopo, nullptr);
    EXPECT_EQ(dopo->columns.size(), 2u);
}

// A result read from a table its bare name does not reach (another schema's table of
// the same name, the company's table a work table hides) has its columns described by
// the table's oid: the name keeps the description of the table it reaches, whether the
// name or the read came first.
TEST_P(DbCatalog, ATableDescribedByItsOidGivesNoOtherTableItsName) {
    if (GetParam() != Kind::PostgreSQL) GTEST_SKIP() << "the file kind describes its tables by name only";
    createTable(QStringLiteral("Piano"), {{QStringLiteral("Gruppo"), QStringLiteral("TEXT(2)"), true}});
    const QString altro = schema + QStringLiteral("o");
    cn->Execute(QStringLiteral("CREATE SCHEMA %1").arg(altro));
    cn->Execute(QStringLiteral("CREATE TABLE %1.[Piano] ([Uno] integer, [Due] integer, [Tre] integer)").arg(altro));
    const struct {
        const char* caso;
        bool lavoro;        // a work table named Piano made first (two columns)
        bool primaIlNome;   // the name described before the read
        QString letta;      // the table read by its qualified name
        size_t colonneLette, colonneDelNome;
    } casi[] = {
        {"another schema's, the name first", false, true, altro + QStringLiteral(".piano"), 3, 1},
        {"another schema's, the read first", false, false, altro + QStringLiteral(".piano"), 3, 1},
        {"the company's under a work table, the name first", true, true, schema + QStringLiteral(".piano"), 1, 2},
        {"the company's under a work table, the read first", true, false, schema + QStringLiteral(".piano"), 1, 2},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.caso);
        ConnectionPtr altra = openSecond();
        if (c.lavoro) altra->Execute(QStringLiteral("CREATE TEMP TABLE [Piano] ([Sigla] varchar(9), [Uno] integer)"));
        const auto colonneDelNome = [&](const QString& nome) {
            const CatalogTable* t = altra->catalog().table(nome);
            return t ? t->columns.size() : 0;
        };
        if (c.primaIlNome) {
            EXPECT_EQ(colonneDelNome(QStringLiteral("Piano")), c.colonneDelNome);
        }
        ResultSet rs;
        altra->Query(QStringLiteral("SELECT * FROM %1").arg(c.letta), {}, rs);
        ASSERT_EQ(rs.columns.size(), c.colonneLette);
        EXPECT_FALSE(rs.columns[0].originColumn.isEmpty()) << "the read's columns described from the catalogue";
        EXPECT_EQ(colonneDelNome(QStringLiteral("Piano")), c.colonneDelNome);
        EXPECT_EQ(colonneDelNome(QStringLiteral("[PIANO]")), c.colonneDelNome);
        // And a recordset opened on the name writes the table the name reaches.
        Recordset r;
        r.Open(QStringLiteral("SELECT * FROM [Piano]"), altra, LockType::Optimistic);
        EXPECT_EQ(size_t(r.FieldCount()), c.colonneDelNome);
        r.Close();
        altra->Close();
    }
    cn->Execute(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(altro));
}

// A work table made and dropped again and again under one name gets a new oid each
// time: each description is of the table made last, and a dropped one leaves nothing
// in the catalogue. A forgotten name is found again by one description, its spellings
// and its oid with it.
TEST(CatalogoTenuto, ADroppedTableLeavesNothingAndAForgottenNameIsLoadedOnce) {
    unsigned oidCorrente = 100;
    int caricate = 0;
    std::vector<std::weak_ptr<CatalogTable>> fatte;
    Catalog catalogo(
        [&](const QString& nome, unsigned oid) {
            ++caricate;
            auto t = std::make_shared<CatalogTable>();
            t->name = QStringLiteral("lavoro");
            t->pgOid = oid ? oid : oidCorrente;
            t->columns.resize(size_t(oidCorrente % 7 + 1));
            fatte.push_back(t);
            return t;
        },
        [] { return QStringList(); },
        // As on the server kind, whose whole set is read at the first need (here it holds nothing).
        [] { return std::vector<std::shared_ptr<CatalogTable>>(); });
    const auto vive = [&] {
        return std::count_if(fatte.begin(), fatte.end(),
                             [](const std::weak_ptr<CatalogTable>& w) { return !w.expired(); });
    };
    for (int giro = 0; giro < 40; ++giro) {
        SCOPED_TRACE(giro);
        ++oidCorrente;
        catalogo.forget(QStringLiteral("[Lavoro]"));   // made
        const int prima = caricate;
        const CatalogTable* t = catalogo.table(QStringLiteral("[Lavoro]"));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->pgOid, oidCorrente);
        EXPECT_EQ(t->columns.size(), size_t(oidCorrente % 7 + 1));
        EXPECT_EQ(catalogo.table(QStringLiteral("LAVORO")), t);
        EXPECT_EQ(catalogo.table(QStringLiteral("\"lavoro\"")), t);
        EXPECT_EQ(catalogo.tableByOid(oidCorrente), t);
        EXPECT_EQ(caricate, prima + 1);
        // Forgotten (another table made under the name): still the table of its oid.
        catalogo.forget(QStringLiteral("Lavoro"));
        EXPECT_EQ(catalogo.tableByOid(oidCorrente), t);
        EXPECT_EQ(caricate, prima + 1);
        const CatalogTable* ancora = catalogo.table(QStringLiteral("[LAVORO]"));
        ASSERT_NE(ancora, nullptr);
        EXPECT_EQ(caricate, prima + 2);
        catalogo.forgetDropped(QStringLiteral("lavoro"));
        EXPECT_EQ(vive(), 0) << "a dropped table's description kept";
    }
}

// The company's table a work table hid, described again by its name once the work
// table goes: the description handed out before stays valid (a caller may hold it)
// until clear(), and goes with the table when it is dropped.
TEST(CatalogoTenuto, ADescriptionDescribedAgainStaysValidUntilClear) {
    std::vector<std::weak_ptr<CatalogTable>> fatte;
    Catalog catalogo(
        [&](const QString&, unsigned) {
            auto t = std::make_shared<CatalogTable>();
            t->name = QStringLiteral("causali");
            t->pgOid = 7;
            t->columns.resize(2);
            fatte.push_back(t);
            return t;
        },
        [] { return QStringList(); }, [] { return std::vector<std::shared_ptr<CatalogTable>>(); });
    for (const bool cancella : {false, true}) {
        SCOPED_TRACE(cancella ? "dropped" : "cleared");
        fatte.clear();
        const CatalogTable* prima = catalogo.table(QStringLiteral("[Causali]"));
        ASSERT_NE(prima, nullptr);
        catalogo.forget(QStringLiteral("Causali"));   // a work table made under its name
        const CatalogTable* dopo = catalogo.table(QStringLiteral("Causali"));
        ASSERT_NE(dopo, nullptr);
        ASSERT_EQ(fatte.size(), 2u);
        EXPECT_FALSE(fatte[0].expired()) << "the description handed out first was freed";
        EXPECT_EQ(catalogo.tableByOid(7), dopo);
        if (cancella)
            catalogo.forgetDropped(QStringLiteral("causali"));
        else
            catalogo.clear();
        EXPECT_TRUE(fatte[0].expired() && fatte[1].expired());
    }
}

} // namespace
