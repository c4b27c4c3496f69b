// ravo-schema: builds the prototype database, prints the DDL, and prepares a
// PostgreSQL company database from the project's table definitions.
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/IstruzioniUtente.h"
#include "db/Recordset.h"
#include "schema/DdlGenerator.h"
#include "schema/ProjectSchema.h"
#include <QCoreApplication>
#include <QSet>
#include <QTextStream>
#include <cstdio>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace ravo;
using namespace ravo::schema;

namespace {

// Built on first use and kept for the whole run. QTextStream holds its text in a buffer, which the
// destructor writes out at normal exit.
QTextStream& stdOut() { static QTextStream s(stdout); return s; }
QTextStream& stdErr() { static QTextStream s(stderr); return s; }

// Returns the exit code, so a caller can end with return usage(). The 2 differs from the 1 that
// main returns after an exception.
int usage() {
    stdErr() << "usage:\n"
             "  ravo-schema prototype <out.mdb>\n"
             "  ravo-schema ddl sqlite|postgresql\n"
             "  ravo-schema prepare-pg [--host H] [--port P] --database D --user U [--create]\n"
             "  ravo-schema sql-role [--host H] [--port P] --database D --user U\n"
             "    The password is read from PGPASSWORD, else asked on the terminal.\n"
             "    sql-role makes the company's role for the SQL window's commands (prepare-pg makes it\n"
             "    too when the user may create roles).\n";
    stdErr().flush();
    return 2;
}

// Asks on the terminal with echo off; never from the command line.
bool askPassword(const QString& prompt, QString* password) {
    // /dev/tty is the controlling terminal, so the prompt works even with standard input or output
    // redirected. Without one, as in a scheduled job, the open fails and the caller asks for
    // PGPASSWORD instead.
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY);
    if (fd < 0) return false;
    termios old{};
    const bool isTty = ::tcgetattr(fd, &old) == 0;
    if (isTty) {
        // The first settings stay untouched in old and are put back after the reading; otherwise
        // the echo would stay off in the user's shell.
        termios quiet = old;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        // With ECHO off, Enter would leave the cursor on the prompt's line; ECHONL still echoes
        // the newline.
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(fd, TCSAFLUSH, &quiet);
    }
    const QByteArray p = prompt.toLocal8Bit();
    if (::write(fd, p.constData(), size_t(p.size())) < 0) { /* the prompt is a courtesy */ }
    QByteArray line;
    // Reads up to the newline, which is not kept. End of input or a read error ends the loop too,
    // and Enter alone gives an empty password.
    char c = 0;
    while (::read(fd, &c, 1) == 1 && c != '\n') line.append(c);
    if (isTty) ::tcsetattr(fd, TCSAFLUSH, &old);
    ::close(fd);
    *password = QString::fromLocal8Bit(line);
    // Overwrites this copy of the typed bytes. The one in *password belongs to the caller, which
    // overwrites it once connected.
    line.fill('\0');
    return isTty;
}

int prototype(const QString& target) {
    const Schema& schema = projectSchema();
    makePrototype(target, schema);
    // The counts come from the loaded definitions, not from the file just made.
    stdOut() << "Ravo.mdb: " << schema.tables.size() << " tables, " << schema.views.size() << " views, "
          << schema.rowCount() << " standard rows from " << schema.files.size() << " files\n";
    return 0;
}

int ddl(const QString& engine) {
    // Needs no initial value: both accepted names assign it and anything else returns first. The
    // match is case-sensitive, so "SQLite" ends in usage().
    db::Kind kind;
    if (engine == QLatin1String("sqlite")) kind = db::Kind::SQLite;
    else if (engine == QLatin1String("postgresql")) kind = db::Kind::PostgreSQL;
    else return usage();
    for (const QString& q : generateDdl(projectSchema(), kind).all()) {
        // A statement ending in a "--" comment gets its ";" on the next line.
        const bool comment = q.section(u'\n', -1).contains(QLatin1String("--"));
        stdOut() << q << (comment ? "\n;\n\n" : ";\n\n");
    }
    return 0;
}

// A database name cannot be passed as a bound parameter in CREATE DATABASE, so it is quoted into
// the text. Inner quotes are doubled: az"1 becomes "az""1". The quotes also keep capitals, which
// PostgreSQL would otherwise fold to lower case.
QString quoteIdentifier(const QString& s) {
    QString q = s;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// The company's role for the SQL window, made by a user that may create roles.
void ruoloComandi(db::Connection& cn, bool richiesto) {
    // A superuser may create roles even without the CREATEROLE attribute, hence the test of both
    // columns.
    const bool puo = cn.Scalar(QStringLiteral("SELECT rolsuper OR rolcreaterole FROM pg_roles WHERE rolname = current_user"))
                         .toBool();
    // The same lack of permission is an error when the role is all that was asked for (richiesto),
    // and only a notice at the end of prepare-pg, whose tables are already in place by then.
    if (!puo) {
        if (richiesto)
            throw std::invalid_argument("l'utente indicato non può creare ruoli: ripetere con un utente che abbia CREATEROLE");
        stdOut() << "The SQL window's role was not made (the user may not create roles): run ravo-schema sql-role "
                    "with one that may.\n";
        return;
    }
    stdOut() << "SQL window's role: " << db::CreaRuoloComandi(cn) << '\n';
}

// Serves both server commands. With soloRuolo it connects, makes the role and returns; otherwise
// it goes on to create the database if asked, check it and fill it. Bad options and failed checks
// are thrown, for main to print.
int preparePg(const QStringList& args, bool soloRuolo = false) {
    db::ServerParams p;
    p.host = QStringLiteral("localhost");
    bool create = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Takes the argument after the option and moves i onto it, so the loop does not read it as
        // an option. With "--port 5432" at 0 and 1, i becomes 1 here and 2 at the next turn. The
        // reference a still names the option for the error text.
        const auto value = [&]() -> QString {
            if (i + 1 >= args.size()) throw std::invalid_argument(QStringLiteral("manca il valore dopo %1: indicarlo dopo l'opzione").arg(a).toStdString());
            return args[++i];
        };
        if (a == QLatin1String("--host")) p.host = value();
        else if (a == QLatin1String("--port")) {
            bool ok = false;
            // Text that is not a number clears ok, while 0 and 70000 parse and are refused by the
            // range.
            p.port = value().toInt(&ok);
            if (!ok || p.port <= 0 || p.port > 65535) throw std::invalid_argument("porta non valida (--port): indicare un numero da 1 a 65535");
        } else if (a == QLatin1String("--database")) p.database = value();
        else if (a == QLatin1String("--user")) p.user = value();
        else if (a == QLatin1String("--create") && !soloRuolo) create = true;
        else if (a == QLatin1String("--password")) throw std::invalid_argument("la password non si indica sulla riga di comando: impostare PGPASSWORD o rispondere alla richiesta");
        else throw std::invalid_argument(QStringLiteral("opzione sconosciuta %1: le opzioni sono --host, --port, --database, --user e --create").arg(a).toStdString());
    }
    if (p.database.isEmpty() || p.user.isEmpty()) return usage();
    if (soloRuolo) {
        // A variable that is set but empty counts as an answer: nothing is asked and the empty
        // password is used.
        if (qEnvironmentVariableIsSet("PGPASSWORD")) p.password = qEnvironmentVariable("PGPASSWORD");
        else if (!askPassword(QStringLiteral("Password for %1@%2: ").arg(p.user, p.host), &p.password))
            throw std::invalid_argument("nessun terminale su cui chiedere la password: impostare PGPASSWORD");
        db::ConnectionPtr cn = db::Connection::OpenServer(p);
        p.password.fill(u'\0');
        ruoloComandi(*cn, true);
        cn->Close();
        return 0;
    }
    const Schema& schema = projectSchema();   // a faulty definition stops before the server is touched

    if (qEnvironmentVariableIsSet("PGPASSWORD")) p.password = qEnvironmentVariable("PGPASSWORD");
    else if (!askPassword(QStringLiteral("Password for %1@%2: ").arg(p.user, p.host), &p.password))
        throw std::invalid_argument("nessun terminale su cui chiedere la password: impostare PGPASSWORD");

    if (create) {
        db::ServerParams admin = p;
        // The new database cannot be connected to before it exists, so the command is sent from
        // the server's usual maintenance database.
        admin.database = QStringLiteral("postgres");
        db::ConnectionPtr cn = db::Connection::OpenServer(admin);
        try {
            // template0 accepts an encoding different from its own; template1, the default, may
            // refuse UTF8 on a server set up with another one.
            cn->Execute(QStringLiteral("CREATE DATABASE ") + quoteIdentifier(p.database) + QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8'"));
        } catch (const db::DbError& e) {
            // A role without CREATEDB: what the administrator can do about it, in Italian, first.
            if (e.SqlState() == QLatin1String("42501"))
                throw RuntimeError(e.Number(), QStringLiteral("Il ruolo %1 non può creare database sul server: creare il database %2 "
                                                              "con un ruolo che abbia il permesso CREATEDB, poi ripetere il comando "
                                                              "senza --create (%3)")
                                                   .arg(p.user, p.database, e.TestoMotore()));
            // There already (a run stopped after it made it): prepared as any database
            // is, only while it is still empty, as checked below.
            if (e.SqlState() != QLatin1String("42P04")) throw;
        }
        cn->Close();
    }
    db::ConnectionPtr cn = db::Connection::OpenServer(p);
    // Overwritten as soon as the last connection that needs it is open.
    p.password.fill(u'\0');

    // Texts are Unicode: a database of another encoding would mangle them.
    const QString encoding = cn->Scalar(QStringLiteral("SELECT current_setting('server_encoding')")).toString();
    // Checked with --create too, because a database that already existed may have been made with
    // another encoding.
    if (encoding.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) != 0)
        throw std::invalid_argument(QStringLiteral("il database %1 ha la codifica %2 e Ravo richiede UTF8: indicare un database "
                                                   "creato con ENCODING 'UTF8', o un nome nuovo con --create")
                                        .arg(p.database, encoding)
                                        .toStdString());

    // Only an empty database is prepared: a company's tables are never replaced.
    QSet<QString> present;
    db::Recordset rs;
    // This catalogue view lists views as well as tables, so a view bearing a table's name also
    // stops the preparation.
    rs.Open(QStringLiteral("SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema()"), cn);
    // Names are case-folded here and in the comparison below, so a difference in capitals alone
    // does not hide a table already there.
    for (; !rs.Eof(); rs.MoveNext()) present.insert(rs.Fields(0).Value().toString().toCaseFolded());
    rs.Close();
    for (const Table& t : schema.tables)
        if (present.contains(pgName(t.name).toCaseFolded()))
            throw std::invalid_argument(QStringLiteral("il database %1 contiene già la tabella [%2]: si prepara solo un database "
                                                       "vuoto, le tabelle di un'azienda non si sostituiscono; indicare un "
                                                       "database vuoto, o un nome nuovo con --create")
                                            .arg(p.database, t.name)
                                            .toStdString());

    applySchema(*cn, schema, true);
    // Comes after the schema and passes false, so a user who may not create roles still gets a
    // prepared database.
    ruoloComandi(*cn, false);
    cn->Close();
    stdOut() << "Prepared " << p.database << " on " << p.host << ':' << p.port << ": " << schema.tables.size() << " tables, "
          << schema.views.size() << " views, " << schema.rowCount() << " standard rows\n";
    return 0;
}

} // namespace

// Picks the command by its first argument and turns the outcome into the exit code: what the
// command returned, 2 for usage, or 1 after an exception.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) return usage();
    try {
        const QString cmd = args[0];
        // Both commands take exactly one argument; more or fewer fall through to usage(). The
        // server commands check their own options.
        if (cmd == QLatin1String("prototype") && args.size() == 2) return prototype(args[1]);
        if (cmd == QLatin1String("ddl") && args.size() == 2) return ddl(args[1]);
        if (cmd == QLatin1String("prepare-pg")) return preparePg(args.mid(1));
        if (cmd == QLatin1String("sql-role")) return preparePg(args.mid(1), true);
        return usage();
    } catch (const SchemaError& e) {
        stdErr() << "ravo-schema: " << e.text() << '\n';
    } catch (const RuntimeError& e) {
        stdErr() << "ravo-schema: " << e.Description() << " (" << e.Number() << ")\n";
    } catch (const std::exception& e) {
        stdErr() << "ravo-schema: " << e.what() << '\n';
    }
    return 1;
}
