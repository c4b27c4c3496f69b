// DbTest: fresh databases per test on both kinds, made fast by copying: a
// per-program prototype file for SQLite, a per-program template database for PostgreSQL.
#include "DbTest.h"
#include "db/DbError.h"
#include "db/IstruzioniUtente.h"
#include "db/Recordset.h"
#include "schema/DdlGenerator.h"
#include "schema/ProjectSchema.h"
#include "ui/ScriptedUserInterface.h"
#include "ui/UiDefaults.h"
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QSysInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <csignal>

namespace ravo::test {

using db::Kind;

namespace {

QString quoteId(const QString& s) {
    QString q = s;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// Names of this program's databases: "ravo_<what>_<host>_<pid>_<n>", so parallel
// programs never meet and leftovers of a killed program can be recognised.
QString hostTag() {
    static const QString tag = QString::fromLatin1(
        QCryptographicHash::hash(QSysInfo::machineHostName().toUtf8(), QCryptographicHash::Sha1).toHex().left(6));
    return tag;
}

// A killed program stays a zombie until reaped: that counts as ended.
bool running(pid_t pid) {
    if (::kill(pid, 0) != 0) return errno != ESRCH;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return !(close > 0 && close + 2 < line.size() && line[close + 2] == 'Z');
}

struct PgSide {
    bool tried = false;
    QString failure;               // why the server side cannot be used
    db::ServerParams admin;
    db::ConnectionPtr adminCn;
    QString templateName;
    QString cloneOptions;          // how CREATE DATABASE copies the template
    QString ruoloComandi;          // the template's role for the SQL window
    int seq = 0;

    QString newName(const char* what) {
        return QStringLiteral("ravo_%1_%2_%3_%4").arg(QLatin1String(what), hostTag()).arg(QCoreApplication::applicationPid()).arg(++seq);
    }

    // Drops databases left by test programs of this host that are no longer running.
    void dropLeftovers() {
        static const QRegularExpression re(QStringLiteral("^ravo_(?:test|tpl|empty)_([0-9a-f]{6})_([0-9]+)_[0-9]+$"));
        QStringList stale;
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT datname FROM pg_database WHERE datname LIKE 'ravo\\_%'"), adminCn);
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString name = rs.Fields(0).Value().toString();
            const auto m = re.match(name);
            if (!m.hasMatch() || m.captured(1) != hostTag()) continue;
            const pid_t pid = pid_t(m.captured(2).toLongLong());
            if (pid != pid_t(QCoreApplication::applicationPid()) && !running(pid)) stale << name;
        }
        rs.Close();
        for (const QString& name : stale) {
            try {
                adminCn->Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + quoteId(name) + QStringLiteral(" WITH (FORCE)"));
            } catch (const db::DbError&) {
                // Another program may be dropping it at the same moment.
            }
        }
    }

    // Connects and builds the template once per program; later calls reuse the outcome.
    bool ready() {
        if (tried) return failure.isEmpty();
        tried = true;
        try {
            adminCn = db::Connection::OpenServer(admin);
            // Copying the small template's files is about twice as fast as logging
            // every page (the default since 15).
            if (adminCn->Scalar(QStringLiteral("SELECT current_setting('server_version_num')::integer")).toLong() >= 150000)
                cloneOptions = QStringLiteral(" STRATEGY FILE_COPY");
            dropLeftovers();
            templateName = newName("tpl");
            adminCn->Execute(QStringLiteral("CREATE DATABASE ") + quoteId(templateName) + QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8'"));
            db::ServerParams p = admin;
            p.database = templateName;
            db::ConnectionPtr t = db::Connection::OpenServer(p);
            schema::applySchema(*t, schema::projectSchema(), true);
            // The SQL window's role, as the schema tool makes it; each clone shares it.
            ruoloComandi = db::CreaRuoloComandi(*t);
            t->Close();
        } catch (const schema::SchemaError& e) {
            failure = QStringLiteral("project schema: ") + e.text();
        } catch (const RuntimeError& e) {
            failure = QStringLiteral("PostgreSQL test server (%1:%2): %3 (%4)").arg(admin.host).arg(admin.port).arg(e.Description()).arg(e.Number());
        }
        return failure.isEmpty();
    }

    void drop(const QString& name) {
        if (!adminCn || name.isEmpty()) return;
        adminCn->Execute(QStringLiteral("DROP DATABASE IF EXISTS ") + quoteId(name) + QStringLiteral(" WITH (FORCE)"));
    }
};

PgSide& pg() {
    static PgSide side;
    return side;
}

// Drops the template when the program ends.
class PgCleanup : public ::testing::Environment {
public:
    void TearDown() override {
        PgSide& s = pg();
        if (!s.adminCn) return;
        try {
            s.drop(s.templateName);
            if (!s.ruoloComandi.isEmpty()) {
                try {
                    s.adminCn->Execute(QStringLiteral("DROP ROLE IF EXISTS ") + quoteId(s.ruoloComandi));
                } catch (const RuntimeError&) {
                    // A clone still open elsewhere keeps it: the server's next start has it still.
                }
            }
            s.adminCn->Close();
        } catch (const RuntimeError&) {
        }
        s.adminCn.reset();
    }
};

[[maybe_unused]] ::testing::Environment* const kPgCleanup = ::testing::AddGlobalTestEnvironment(new PgCleanup);

// libpq's "key=value" form, values optionally in apostrophes with backslash escapes.
QHash<QString, QString> parseConninfo(const QString& s) {
    QHash<QString, QString> out;
    int i = 0;
    const int n = int(s.size());
    while (i < n) {
        while (i < n && s[i].isSpace()) ++i;
        if (i >= n) break;
        QString key;
        while (i < n && s[i] != u'=' && !s[i].isSpace()) key += s[i++];
        while (i < n && s[i].isSpace()) ++i;
        if (i < n && s[i] == u'=') ++i;
        while (i < n && s[i].isSpace()) ++i;
        QString value;
        if (i < n && s[i] == u'\'') {
            ++i;
            while (i < n && s[i] != u'\'') {
                if (s[i] == u'\\' && i + 1 < n) ++i;
                value += s[i++];
            }
            ++i;
        } else {
            while (i < n && !s[i].isSpace()) {
                if (s[i] == u'\\' && i + 1 < n) ++i;
                value += s[i++];
            }
        }
        out.insert(key, value);
    }
    return out;
}

} // namespace

bool underCi() {
    const QString ci = qEnvironmentVariable("CI").trimmed().toLower();
    return ci == QLatin1String("true") || ci == QLatin1String("1") || ci == QLatin1String("yes");
}

bool testServerParams(db::ServerParams* params) {
    const QString info = qEnvironmentVariable("RAVO_TEST_PG").trimmed();
    if (info.isEmpty()) return false;
    const QHash<QString, QString> kv = parseConninfo(info);
    params->host = kv.value(QStringLiteral("host"), kv.value(QStringLiteral("hostaddr"), QStringLiteral("127.0.0.1")));
    params->port = kv.value(QStringLiteral("port"), QStringLiteral("5432")).toInt();
    params->user = kv.value(QStringLiteral("user"));
    params->password = kv.value(QStringLiteral("password"));
    params->database = kv.value(QStringLiteral("dbname"), QStringLiteral("postgres"));
    return true;
}

QString newDatabaseName() { return pg().newName("test"); }

const QString& PrototipoDiProva() {
    // Made by this program's own data layer, not the build's file: a test program
    // needs neither the schema tool nor the file it makes, and a change in how the
    // layer writes a new file reaches the tests at once.
    static QTemporaryDir dir;
    static const QString file = [] {
        if (!dir.isValid()) throw std::runtime_error("no temporary folder for the prototype: " + dir.errorString().toStdString());
        const QString f = dir.filePath(QStringLiteral("Ravo.mdb"));
        schema::makePrototype(f, schema::projectSchema());
        return f;
    }();
    return file;
}

std::string kindName(const ::testing::TestParamInfo<Kind>& info) {
    return info.param == Kind::PostgreSQL ? "PostgreSQL" : "SQLite";
}

namespace {
// The running fixture's cn (the member itself: a test may replace the connection).
const db::ConnectionPtr* g_cnDelTest = nullptr;
thread_local bool t_connessionePropria = false;
thread_local const db::Connection* t_connessione = nullptr;

int Livello(const db::Connection* c) { return c && c->IsOpen() ? c->TransactionLevel() : 0; }

int LivelloTransazioniAzienda() {
    if (t_connessionePropria) return Livello(t_connessione);
    const int programma = CompanyTransactionLevel();
    return std::max(programma, g_cnDelTest ? Livello(g_cnDelTest->get()) : 0);
}

void DomandaInTransazione(const QString& domanda, int livello) {
    ADD_FAILURE() << "a question asked while the company connection has " << livello
                  << " transaction(s) open (ask before the transaction, or after its commit or rollback): "
                  << domanda.toStdString();
}
// With RAVO_TEST_MESSAGGI_IN_TRANSAZIONE set, the plain messages shown inside a
// transaction are listed on the error output (they are always recorded).
void MessaggioInTransazione(const QString& messaggio, int livello) {
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf(stderr, "[messaggio in transazione %d] %s.%s: %s\n", livello, t ? t->test_suite_name() : "-",
                 t ? t->name() : "-", qPrintable(QString(messaggio).replace(u'\r', u' ').replace(u'\n', u' ')));
}
// A test read a message the code under test did not show: it fails there, the
// program goes on with the next case.
void MessaggioMancante(const QString& atteso, const char* file, int riga) {
    ADD_FAILURE_AT(file, riga) << "expected " << atteso.toStdString();
}
} // namespace

void ControllaDomandeInTransazione(bool failTests) {
    ScriptedUserInterface::transactionLevel = &LivelloTransazioniAzienda;
    ScriptedUserInterface::questionInTransaction = failTests ? &DomandaInTransazione : nullptr;
    // The program's own boxes too (the main window's tests show real ones).
    setQuestionInTransactionHandler(failTests ? &DomandaInTransazione : nullptr);
    ScriptedUserInterface::missingMessage = failTests ? &MessaggioMancante : nullptr;
    ScriptedUserInterface::messageInTransaction =
        failTests && qEnvironmentVariableIsSet("RAVO_TEST_MESSAGGI_IN_TRANSAZIONE") ? &MessaggioInTransazione : nullptr;
}

void ConnessioneAziendaDelThread(const db::Connection* cn) {
    t_connessionePropria = cn != nullptr;
    t_connessione = cn;
}

DbTestBase::~DbTestBase() {
    if (g_cnDelTest == &cn) g_cnDelTest = nullptr;
}

void DbTestBase::SetUp() {
    g_cnDelTest = &cn;
    if (kind() == Kind::SQLite) {
        m_dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(m_dir->isValid()) << m_dir->errorString().toStdString();
        m_name = m_dir->filePath(QStringLiteral("Ravo.mdb"));
        if (m_withSchema) {
            QString proto;
            try {
                proto = PrototipoDiProva();
            } catch (const schema::SchemaError& e) {
                FAIL() << "project schema: " << e.text().toStdString();
            } catch (const RuntimeError& e) {
                FAIL() << "the prototype cannot be made: " << e.Description().toStdString() << " (" << e.Number() << ")";
            } catch (const std::exception& e) {
                FAIL() << "the prototype cannot be made: " << e.what();
            }
            ASSERT_TRUE(QFile::copy(proto, m_name)) << "cannot copy the prototype to " << m_name.toStdString();
            QFile::setPermissions(m_name, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            cn = db::Connection::OpenFile(m_name);
        } else {
            cn = db::Connection::CreateFile(m_name);
        }
        return;
    }

    PgSide& s = pg();
    if (!s.tried && !testServerParams(&s.admin)) {
        if (underCi()) FAIL() << "RAVO_TEST_PG is not set: under CI the PostgreSQL tests must run (scripts/pg-start)";
        GTEST_SKIP() << "RAVO_TEST_PG is not set: PostgreSQL instance skipped (export RAVO_TEST_PG=\"$(scripts/pg-start)\")";
    }
    ASSERT_TRUE(s.ready()) << s.failure.toStdString();
    m_name = s.newName(m_withSchema ? "test" : "empty");
    s.adminCn->Execute(QStringLiteral("CREATE DATABASE ") + quoteId(m_name) + QStringLiteral(" TEMPLATE ")
                       + quoteId(m_withSchema ? s.templateName : QStringLiteral("template0")) + QStringLiteral(" ENCODING 'UTF8'")
                       + s.cloneOptions);
    m_server = s.admin;
    m_server.database = m_name;
    cn = db::Connection::OpenServer(m_server);
}

void DbTestBase::TearDown() {
    if (cn) {
        if (cn->IsOpen()) cn->Close();
        cn.reset();
    }
    if (kind() == Kind::PostgreSQL && !m_name.isEmpty()) {
        pg().drop(m_name);
    }
    m_dir.reset();
}

db::ConnectionPtr DbTestBase::openAgain() const {
    if (kind() == Kind::SQLite) return db::Connection::OpenFile(m_name);
    return db::Connection::OpenServer(m_server);
}

void DbTestBase::reopen() {
    if (cn && cn->IsOpen()) cn->Close();
    cn = openAgain();
}

} // namespace ravo::test
