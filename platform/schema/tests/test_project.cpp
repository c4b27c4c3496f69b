// The project's own definitions: a new company (the built prototype on SQLite, the
// template on PostgreSQL) holds every table with the declared types and every
// standard row, and ravo-schema prepare-pg makes the same on a server.
#include "DbTest.h"
#include "db/DbError.h"
#include "db/Recordset.h"
#include "schema/DdlGenerator.h"
#include "schema/ProjectSchema.h"
#include <QDir>
#include <QTemporaryDir>
#include <QProcess>
#include <QSet>
#include "support/QtPrinters.h"
#include <gtest/gtest.h>
#include <unistd.h>

using namespace ravo;
using namespace ravo::schema;
using namespace ravo::db;


namespace {

// Checks databases against the project's definitions in two ways: through the fixture that
// supplies a new company on each engine, and through the command-line tool run as a child process.
// Both lead to expectProjectSchema, which compares an open connection with projectSchema(); this
// function gives it the ADO type expected for each logical type, with Counter reported like Long.
// The PreparePg tests work on a real server, with an administrative connection that clears the
// scratch database before and after each test.
int adoTypeFor(schema::LogicalType t) {
    switch (t) {
    case schema::LogicalType::Text: return adVarWChar;
    case schema::LogicalType::Memo: return adLongVarWChar;
    case schema::LogicalType::Byte: return adUnsignedTinyInt;
    case schema::LogicalType::Integer: return adSmallInt;
    case schema::LogicalType::Long:
    case schema::LogicalType::Counter: return adInteger;
    case schema::LogicalType::Single: return adSingle;
    case schema::LogicalType::Double: return adDouble;
    case schema::LogicalType::Currency: return adCurrency;
    case schema::LogicalType::Date: return adDate;
    case schema::LogicalType::YesNo: return adBoolean;
    }
    return adEmpty;
}

// Every table with its columns, types and standard rows, as the definitions say.
void expectProjectSchema(const ConnectionPtr& cn) {
    const Schema& s = projectSchema();
    // With no tables the loops below would pass without checking anything. The ASSERT lines here
    // leave only this function, so a calling test goes on with its own checks.
    ASSERT_FALSE(s.tables.empty());
    for (const Table& t : s.tables) {
        Recordset rs;
        // The condition is never true: no rows are fetched, but the recordset still describes its
        // fields.
        ASSERT_NO_THROW(rs.Open(QStringLiteral("SELECT * FROM [%1] WHERE 1 = 0").arg(t.name), cn)) << t.name.toStdString();
        // Equal counts rule out extra columns, and the lookup by name below then finds each
        // defined one.
        ASSERT_EQ(rs.FieldCount(), int(t.columns.size())) << t.name.toStdString();
        for (const Column& c : t.columns) {
            Field& f = rs.Fields(c.name);
            EXPECT_EQ(f.Type(), adoTypeFor(c.type)) << t.name.toStdString() << "." << c.name.toStdString();
            if (c.type == schema::LogicalType::Text) {
                EXPECT_EQ(f.DefinedSize(), c.size) << t.name.toStdString() << "." << c.name.toStdString();
            }
        }
    }
    for (const View& v : s.views) {
        Recordset rs;
        // Opening the view makes the engine resolve the tables and columns it names, which shows a
        // broken view even though no row is wanted.
        EXPECT_NO_THROW(rs.Open(QStringLiteral("SELECT * FROM [%1] WHERE 1 = 0").arg(v.name), cn)) << v.name.toStdString();
    }
    // Keys are case-folded because several ROWS blocks may name the same table in different case.
    // Their sizes add up: blocks of 3 and 2 rows give an expected total of 5.
    QHash<QString, long> perTable;
    for (const RowSet& r : s.rows) {
        perTable[r.table.toCaseFolded()] += long(r.values.size());
        const Table* t = s.table(r.table);
        for (size_t i = 0; i < r.values.size(); ++i) {
            // Each standard row is there with its values (floating columns aside).
            QStringList where;
            std::vector<Variant> params;
            for (int c = 0; c < r.columns.size(); ++c) {
                const Column* col = t->column(r.columns[c]);
                // A floating value may not compare equal after its trip through the database, so
                // these columns are left out of the search.
                if (col->type == schema::LogicalType::Single || col->type == schema::LogicalType::Double) continue;
                const Variant& v = r.values[i][size_t(c)];
                // In SQL "= NULL" is never true, so a null needs IS NULL and takes no parameter.
                // The parameters must stay in the order of the question marks, which is why both
                // lists grow in the same loop.
                if (v.isNull()) {
                    where << QStringLiteral("[%1] IS NULL").arg(col->name);
                } else {
                    where << QStringLiteral("[%1] = ?").arg(col->name);
                    params.push_back(v);
                }
            }
            const QString sql = QStringLiteral("SELECT count(*) FROM [%1] WHERE %2").arg(t->name, where.join(QStringLiteral(" AND ")));
            // Exactly one match is wanted: 0 means the row is missing or altered, 2 that it was
            // inserted twice. A failure names the row's place in the definition file.
            EXPECT_EQ(cn->Scalar(sql, params).toLong(), 1) << r.rowPos[i].toString().toStdString();
        }
    }
    // The row-by-row search cannot notice rows beyond the defined ones, but the total can. The key
    // is folded, so the real table name is looked up again for the query.
    for (auto it = perTable.cbegin(); it != perTable.cend(); ++it)
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(s.table(it.key())->name)).toLong(), it.value())
            << it.key().toStdString();
}

class NewCompany : public ravo::test::DbTest {};

TEST_P(NewCompany, HoldsEveryDefinedTableWithItsTypesAndStandardRows) {
    expectProjectSchema(cn);
}

TEST_P(NewCompany, IsMarkedConvertedToTheCurrentColumnNames) {
    EXPECT_TRUE(cn->Scalar(QStringLiteral("SELECT [NuovoDBRavo] FROM [Versione Archivi] WHERE [ID] = 1")).toBool());
}

RAVO_BOTH_KINDS(NewCompany);

// ---- ravo-schema on the command line ----

struct ToolRun {
    // Stays -1 when the tool could not start, ran out of time or crashed, so it cannot be taken
    // for an exit code of the tool's own.
    int exitCode = -1;
    QString out;
    QString err;
};

// With withPassword false the password argument is ignored and the child gets no PGPASSWORD at
// all, which differs from getting an empty one.
ToolRun runTool(const QStringList& args, const QString& password, bool withPassword = true) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The shell running the tests may have PGPASSWORD set. Without this removal a run meant to
    // lack a password would inherit it.
    env.remove(QStringLiteral("PGPASSWORD"));
    if (withPassword) env.insert(QStringLiteral("PGPASSWORD"), password);
    p.setProcessEnvironment(env);
    // No controlling terminal: a prompt must fail, never wait.
    p.setChildProcessModifier([] { ::setsid(); });
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral(RAVO_SCHEMA_TOOL), args);
    ToolRun r;
    // Two minutes, in milliseconds. The second wait after kill() collects the child, so that
    // QProcess is not destroyed while it still runs.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("time-out");
        return r;
    }
    // After a crash exitCode() has no meaning, so it is read only for a normal exit.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

TEST(Prototype, ReplacesTheFileWholeAndIgnoresAStaleLogBesideIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("Ravo.mdb"));
    // Both files are filled with bytes that are no database. The tool must therefore replace the
    // target rather than open it, and must not leave a log that belongs to the old contents beside
    // the new file.
    for (const QString& f : {target, target + QStringLiteral("-wal")}) {
        QFile junk(f);
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, 'x'));
    }
    const ToolRun r = runTool({QStringLiteral("prototype"), target}, QString(), false);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("-wal")));
    // The list must hold the target alone, so a temporary file under another visible name fails
    // here too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Ravo.mdb")}) << "no work file left";
    ConnectionPtr cn = Connection::OpenFile(target);
    expectProjectSchema(cn);
    cn->Close();
}

TEST(Prototype, PrintsDdlForBothEngines) {
    const ToolRun lite = runTool({QStringLiteral("ddl"), QStringLiteral("sqlite")}, QString(), false);
    ASSERT_EQ(lite.exitCode, 0) << lite.err.toStdString();
    const ToolRun pg = runTool({QStringLiteral("ddl"), QStringLiteral("postgresql")}, QString(), false);
    ASSERT_EQ(pg.exitCode, 0) << pg.err.toStdString();
    // The extension has to come first, since a table using citext cannot be created before the
    // type exists.
    EXPECT_TRUE(pg.out.startsWith(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext;"))) << pg.out.left(200).toStdString();
    for (const Table& t : projectSchema().tables) {
        EXPECT_TRUE(lite.out.contains(QStringLiteral("CREATE TABLE %1 (").arg(quoteName(t.name, Kind::SQLite)))) << t.name.toStdString();
        EXPECT_TRUE(pg.out.contains(QStringLiteral("CREATE TABLE %1 (").arg(quoteName(t.name, Kind::PostgreSQL)))) << t.name.toStdString();
    }
    // An unknown engine is a usage error with exit code 2; the refusals tested further down give
    // 1.
    EXPECT_EQ(runTool({QStringLiteral("ddl"), QStringLiteral("oracle")}, QString(), false).exitCode, 2);
}

// Gives each test a database name that does not exist on the server yet. The tests decide whether
// the tool creates the database, and TearDown removes whatever was made.
class PreparePg : public ::testing::Test {
protected:
    void SetUp() override {
        // This must come first, because it fills the parameters used to connect on the next line.
        RAVO_REQUIRE_TEST_PG(&admin);
        adminCn = Connection::OpenServer(admin);
        dbName = ravo::test::newDatabaseName();
        adminCn->Execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(dbName));
    }
    void TearDown() override {
        // TearDown also runs when SetUp stopped early, and then there is no connection to clean up
        // with.
        if (adminCn) {
            adminCn->Execute(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(dbName));
            // The role goes after the database: PostgreSQL refuses to drop a role while objects
            // still depend on it. An empty name means that the test recorded no role.
            if (!ruoloComandi.isEmpty()) adminCn->Execute(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(ruoloComandi));
            adminCn->Close();
        }
    }
    QStringList args(bool create) const {
        QStringList a{QStringLiteral("prepare-pg"), QStringLiteral("--host"), admin.host, QStringLiteral("--port"), QString::number(admin.port),
                      QStringLiteral("--database"), dbName, QStringLiteral("--user"), admin.user};
        // Without this flag the tool has to find the database already there.
        if (create) a << QStringLiteral("--create");
        return a;
    }

    ServerParams admin;
    ConnectionPtr adminCn;
    QString dbName;
    QString ruoloComandi;   // the SQL window's role the tool made
};

TEST_F(PreparePg, CreatesTheSameTablesAndRefusesADatabaseThatHasThem) {
    const ToolRun r = runTool(args(true), admin.password);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Prepared %1").arg(dbName))) << r.out.toStdString();

    ServerParams p = admin;
    p.database = dbName;
    ConnectionPtr cn = Connection::OpenServer(p);
    expectProjectSchema(cn);
    // Exactly the defined tables, and each column's logical type in its comment.
    QSet<QString> tables;
    Recordset rs;
    // BASE TABLE leaves out the views, which information_schema.tables lists as well.
    rs.Open(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() AND table_type = 'BASE TABLE'"), cn);
    for (; !rs.Eof(); rs.MoveNext()) tables.insert(rs.Fields(0).Value().toString());
    rs.Close();
    QSet<QString> defined;
    // The server lists names in its own form, so the defined ones go through pgName before the
    // sets are compared.
    for (const Table& t : projectSchema().tables) defined.insert(pgName(t.name));
    // And the one that keeps the SQL window's role, which a user that may create roles gets.
    defined.insert(QStringLiteral("ravo_ruolo_comandi"));
    EXPECT_EQ(tables, defined);
    // Kept in the fixture so that TearDown can drop the role. Roles belong to the whole server and
    // would outlive the database.
    ruoloComandi = cn->Scalar(QStringLiteral("SELECT ruolo FROM ravo_ruolo_comandi")).toString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("SQL window's role: ") + ruoloComandi)) << r.out.toStdString();
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM pg_roles WHERE rolname = ? AND NOT rolsuper AND rolcanlogin"),
                         {Variant(ruoloComandi)})
                  .toLong(),
              1);
    const Table& first = projectSchema().tables.front();
    // The text is cast to regclass, which folds unquoted names to lower case and splits them at
    // dots, so the name must be passed already quoted. Column 1 is the first one defined.
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT col_description(?::regclass, 1)"), {Variant(quoteName(first.name, Kind::PostgreSQL))}).toString(),
              first.columns.front().typeName());
    // A new database has this flag set, as the NewCompany test shows. Clearing it leaves a trace:
    // if the second run wrote the standard rows again, the flag would come back as true.
    cn->Execute(QStringLiteral("UPDATE [Versione Archivi] SET [NuovoDBRavo] = 0"));
    cn->Close();

    // A second run finds the tables and changes nothing.
    const ToolRun again = runTool(args(false), admin.password);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.startsWith(QStringLiteral("ravo-schema: il database %1 contiene già la tabella [").arg(dbName)))
        << again.err.toStdString();
    EXPECT_TRUE(again.err.contains(QStringLiteral("indicare un database vuoto, o un nome nuovo con --create")))
        << again.err.toStdString();
    cn = Connection::OpenServer(p);
    EXPECT_FALSE(cn->Scalar(QStringLiteral("SELECT [NuovoDBRavo] FROM [Versione Archivi] WHERE [ID] = 1")).toBool());
    cn->Close();
}

// A role that may not create databases is told so in Italian, first, with what to do;
// nothing is made on the server.
TEST_F(PreparePg, ARoleWithoutCreatedbIsToldWhatToDo) {
    const QString ruolo = dbName + QStringLiteral("_ruolo");
    adminCn->Execute(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(ruolo));
    adminCn->Execute(QStringLiteral("CREATE ROLE \"%1\" LOGIN NOCREATEDB PASSWORD 'senza'").arg(ruolo));
    QStringList a = args(true);
    // Only the user changes; host, port and database stay those of the fixture.
    a[a.indexOf(admin.user)] = ruolo;
    const ToolRun r = runTool(a, QStringLiteral("senza"));
    // TearDown knows nothing of this role, so it is dropped here, before the checks, whatever
    // their outcome.
    adminCn->Execute(QStringLiteral("DROP ROLE \"%1\"").arg(ruolo));
    EXPECT_EQ(r.exitCode, 1);
    // The expected text stops at the open parenthesis, leaving what follows it unchecked.
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("ravo-schema: Il ruolo %1 non può creare database sul server: creare il "
                                                "database %2 con un ruolo che abbia il permesso CREATEDB, poi ripetere il "
                                                "comando senza --create (")
                                     .arg(ruolo, dbName)))
        << r.err.toStdString();
    EXPECT_EQ(adminCn->Scalar(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"), {Variant(dbName)}).toLong(), 0);
}

// A run with --create stopped once it made the database (before, or while, the tables
// went in, in one transaction): the same command prepares the empty database it left.
// Once prepared, the command refuses it in Italian, saying what to do, and changes nothing.
TEST_F(PreparePg, CreateStoppedAfterTheDatabasePreparesItAgain) {
    // Reproduces the state of a stopped run: the database exists but holds no tables. template0
    // allows an encoding other than that of the server's default template.
    adminCn->Execute(QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8'").arg(dbName));
    const ToolRun r = runTool(args(true), admin.password);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Prepared %1").arg(dbName))) << r.out.toStdString();
    ServerParams p = admin;
    p.database = dbName;
    ConnectionPtr cn = Connection::OpenServer(p);
    expectProjectSchema(cn);
    cn->Execute(QStringLiteral("UPDATE [Versione Archivi] SET [NuovoDBRavo] = 0"));
    cn->Close();

    const ToolRun again = runTool(args(true), admin.password);
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.startsWith(QStringLiteral("ravo-schema: il database %1 contiene già la tabella [").arg(dbName)))
        << again.err.toStdString();
    // "already exists" is PostgreSQL's own wording. Its absence shows that the tool found the
    // tables itself instead of passing on a failed CREATE.
    EXPECT_FALSE(again.err.contains(QStringLiteral("already exists"))) << again.err.toStdString();
    cn = Connection::OpenServer(p);
    EXPECT_FALSE(cn->Scalar(QStringLiteral("SELECT [NuovoDBRavo] FROM [Versione Archivi] WHERE [ID] = 1")).toBool());
    cn->Close();
}

TEST_F(PreparePg, PasswordNeverFromTheCommandLineAndNoPromptWithoutATerminal) {
    // A correct PGPASSWORD is supplied as well, so the refusal can come only from the option.
    ToolRun r = runTool(args(true) << QStringLiteral("--password") << QStringLiteral("x"), admin.password);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("la password non si indica sulla riga di comando: impostare PGPASSWORD")))
        << r.err.toStdString();

    r = runTool(args(true), QString(), false);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("PGPASSWORD"))) << r.err.toStdString();

    // The wrong password begins with the right one, so the check below would catch either being
    // printed. The server must really ask for a password, otherwise this run would succeed.
    r = runTool(args(true), admin.password + QStringLiteral("-wrong"));
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(admin.password)) << "the password must not be shown";
    // None of these made the database.
    EXPECT_EQ(adminCn->Scalar(QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"), {Variant(dbName)}).toLong(), 0);
}

} // namespace
