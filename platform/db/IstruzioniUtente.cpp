// The guard on statements a user typed; see IstruzioniUtente.h.
#include "db/IstruzioniUtente.h"
#include "db/Connection.h"
#include "db/ReadOnlyScope.h"
#include "db/ResultSet.h"
#include "db/Values.h"
#include <QHash>
#include <QRandomGenerator>
#include <QStringList>

namespace ravo::db {

namespace {

// What the server kind's session is set to, one "name=value" a line: every setting the
// server lists, and the roles, which it does not list.
const QString kImpostazioniServer = QStringLiteral(
    "SELECT string_agg(name || '=' || coalesce(setting, ''), chr(10) ORDER BY name) || chr(10) || 'role=' || "
    "current_setting('role') || chr(10) || 'session_authorization=' || current_setting('session_authorization') || "
    "chr(10) || 'current_user=' || current_user FROM pg_settings");

// The statements prepared on the server's session, by name.
const QString kPreparateServer =
    QStringLiteral("SELECT coalesce(string_agg(name, ',' ORDER BY name), '') FROM pg_prepared_statements");

// The first setting of `prima` that `dopo` gives otherwise ("" when none). A setting
// that appears meanwhile is a library's, loaded by the text (a block's language), or
// one the user made up: none the program gives.
QString primaDiversa(const QString& prima, const QString& dopo) {
    QHash<QStringView, QStringView> valori;
    // Named so that it outlives the loop: the hash holds views into these strings, and the second
    // loop still looks them up.
    const QStringList righeDopo = dopo.split(QLatin1Char('\n'));
    for (const QString& r : righeDopo) {
        // Cut at the first "=", so a value that contains one stays whole; a line without a name
        // before it is skipped.
        const qsizetype uguale = r.indexOf(QLatin1Char('='));
        if (uguale > 0) valori.insert(QStringView(r).left(uguale), QStringView(r).mid(uguale + 1));
    }
    for (const QString& r : prima.split(QLatin1Char('\n'))) {
        const qsizetype uguale = r.indexOf(QLatin1Char('='));
        if (uguale <= 0) continue;
        const auto it = valori.constFind(QStringView(r).left(uguale));
        // A setting missing from `dopo` counts as changed, like one with another value; one found
        // only in `dopo` is not looked at. With "a=1", "b=2" before and "a=1", "b=3", "c=4" after,
        // the answer is "b".
        if (it == valori.constEnd() || *it != QStringView(r).mid(uguale + 1)) return r.left(uguale);
    }
    return QString();
}

// The table where the company's role for commands is kept, readable by its creator only.
const QString kTabellaRuolo = QStringLiteral("ravo_ruolo_comandi");

// What a role reaches beyond the company's tables, one column each.
const QString kPortata = QStringLiteral(
    "SELECT r.rolsuper, r.rolcreaterole, pg_has_role(current_user, 'pg_read_server_files', 'MEMBER'), "
    "pg_has_role(current_user, 'pg_write_server_files', 'MEMBER'), "
    "pg_has_role(current_user, 'pg_execute_server_program', 'MEMBER'), "
    "(SELECT string_agg(DISTINCT p.proname, ', ' ORDER BY p.proname) FROM pg_proc p WHERE p.proname IN "
    "('lo_import', 'lo_export', 'pg_read_file', 'pg_read_binary_file', 'pg_ls_dir', 'pg_stat_file', 'pg_file_write', "
    "'pg_file_rename', 'pg_file_unlink', 'pg_file_sync', 'dblink', 'dblink_exec', 'dblink_connect', "
    "'dblink_connect_u', 'dblink_send_query') AND has_function_privilege(p.oid, 'EXECUTE')) "
    "FROM pg_roles r WHERE r.rolname = current_user");

// An SQL identifier in double quotes, the inner ones doubled: a"b becomes "a""b". For names of
// roles and schemas, which are put into the statement's text because they cannot be bound as
// parameters.
QString nomeCitato(const QString& nome) {
    QString q = nome;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Two digits a byte, padded with a zero: 8 gives 16 characters, 24 gives 48. The numbers come from
// the system's generator, since the result serves as a password too, and hex digits need no
// escaping.
QString esadecimale(int byte) {
    QString out;
    for (int i = 0; i < byte; ++i)
        out += QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(256), 2, 16, QLatin1Char('0'));
    return out;
}

} // namespace

// Describes the user `cn` runs as at this moment (current_user), so the session to be judged must
// be the one passed. Callers take an empty answer as "nothing beyond the data" and any other as
// the text of their refusal.
QString PortataOltreIDati(Connection& cn) {
    ResultSet rs;
    cn.Query(kPortata, {}, rs);
    // Not empty on purpose: a user the catalogue does not describe is treated as one that reaches
    // too far, not as one that reaches nothing.
    if (rs.rows == 0) return QStringLiteral("nessuna riga del catalogo lo descrive");
    QStringList cosa;
    if (rs.at(0, 0).toBool()) cosa << QStringLiteral("leggere e scrivere i file del server ed eseguirne i programmi (è un superutente)");
    // Left out for a superuser, as are the entries below: the server answers yes to every
    // membership and privilege test for one, so they would only repeat the first entry.
    if (rs.at(0, 1).toBool() && !rs.at(0, 0).toBool())
        cosa << QStringLiteral("creare ruoli e darsi quelli del server (CREATEROLE)");
    if (!rs.at(0, 0).toBool()) {
        if (rs.at(0, 2).toBool()) cosa << QStringLiteral("leggere i file del server (pg_read_server_files)");
        if (rs.at(0, 3).toBool()) cosa << QStringLiteral("scrivere i file del server (pg_write_server_files)");
        if (rs.at(0, 4).toBool()) cosa << QStringLiteral("eseguire i programmi del server (pg_execute_server_program)");
        // string_agg gives null, not an empty text, when the user may execute none of the listed
        // functions.
        if (const Variant& f = rs.at(0, 5); !f.isNull() && !f.toString().isEmpty())
            cosa << QStringLiteral("usare le funzioni ") + f.toString();
    }
    return cosa.join(QStringLiteral(", "));
}

// Opens a session apart from `cn` for the text a user types. On the server it first logs in as the
// registered user; if that one reaches beyond the data, the session is replaced by one of the
// commands' role, or refused when there is no such role or it reaches too far as well. The time
// limit and the guard are set on whichever session is left.
ConnectionPtr ApriSessioneUtente(Connection& cn, int limiteMs) {
    ConnectionPtr s;
    if (cn.kind() == Kind::PostgreSQL) {
        s = engine::PgSessioneUtente(cn);
        const QString registrato = s->Scalar(QStringLiteral("SELECT current_user")).toString();
        if (const QString oltre = PortataOltreIDati(*s); !oltre.isEmpty()) {
            // The trial the window rolls back is no trial for what lies outside the
            // transaction: the text runs under the company's role for commands.
            QString ruolo, parola;
            // to_regclass gives null for a table that does not exist, where selecting from it
            // would raise an error.
            if (!s->Scalar(QStringLiteral("SELECT to_regclass(?)"), {Variant(kTabellaRuolo)}).isNull()) {
                ResultSet rs;
                s->Query(QStringLiteral("SELECT ruolo, parola FROM ") + kTabellaRuolo, {}, rs);
                if (rs.rows > 0) {
                    ruolo = rs.at(0, 0).toString();
                    parola = rs.at(0, 1).toString();
                }
            }
            s->Close();
            s.reset();
            // Empty both when the table is missing and when it has no row. `registrato` was read
            // before the session was closed, so the message can still name the user.
            if (ruolo.isEmpty())
                values::raise(dberr::IstruzioneNonAmmessa,
                              QStringLiteral("I comandi non sono eseguiti con l'utente %1 del server, che può %2: la "
                                             "prova dei comandi non annullerebbe quello che fanno fuori dai dati "
                                             "dell'azienda. Preparare per l'azienda l'utente dei comandi con lo "
                                             "strumento dello schema (ravo-schema sql-role), o registrare l'azienda "
                                             "con un utente che abbia i soli diritti sulle sue tabelle.")
                                  .arg(registrato, oltre));
            s = engine::PgSessioneUtente(cn, ruolo, parola);
            parola.fill(QLatin1Char('0'));
            // The role is measured like the registered user, on its own session: rights granted to
            // it on the server after its creation would show here.
            if (const QString ancora = PortataOltreIDati(*s); !ancora.isEmpty()) {
                s->Close();
                values::raise(dberr::IstruzioneNonAmmessa,
                              QStringLiteral("I comandi non sono eseguiti: l'utente dei comandi %1 dell'azienda può "
                                             "%2, fuori dai dati dell'azienda. Togliergli questi diritti sul server.")
                                  .arg(ruolo, ancora));
            }
        }
        engine::PgSetStatementTimeLimit(*s, limiteMs);
    } else {
        s = engine::SqliteSessioneUtente(cn);
        engine::SqliteSetStatementTimeLimit(*s, limiteMs);
    }
    // Last, once the program's own queries and the time limit have gone through this session.
    ImpostaGuardia(*s, true);
    return s;
}

// Lowers the rights of `cn` itself to those of the commands' role until the transaction ends. The
// caller must have one open, because SET LOCAL has no effect outside it. Does nothing for the
// other engine, for a user that reaches nothing beyond the data, or when no role was prepared.
void LimitaFonteEsterna(Connection& cn) {
    if (cn.kind() != Kind::PostgreSQL || PortataOltreIDati(cn).isEmpty()) return;
    if (cn.Scalar(QStringLiteral("SELECT to_regclass(?)"), {Variant(kTabellaRuolo)}).isNull()) return;
    const Variant ruolo = cn.Scalar(QStringLiteral("SELECT ruolo FROM ") + kTabellaRuolo);
    if (ruolo.isNull() || ruolo.toString().isEmpty()) return;
    // Off for the two statements below; the earlier state is kept so that both ways out put it
    // back.
    const bool guardia = ImpostaGuardia(cn, false);
    try {
        const QString r = nomeCitato(ruolo.toString());
        // Zero means the session has made no temporary table yet, so there is no schema to grant
        // on. The tables belong to the present user and the role could not read them without this;
        // those made later are not covered by the grant.
        if (cn.Scalar(QStringLiteral("SELECT pg_my_temp_schema() <> 0")).toBool())
            cn.Execute(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA pg_temp TO ") + r);
        cn.Execute(QStringLiteral("SET LOCAL ROLE ") + r);
    } catch (...) {
        ImpostaGuardia(cn, guardia);
        throw;
    }
    ImpostaGuardia(cn, guardia);
}

// Can be called again: a role already noted in the table is returned as it is, and nothing is
// created. Empty for an engine without roles.
QString CreaRuoloComandi(Connection& cn) {
    if (cn.kind() != Kind::PostgreSQL) return QString();
    if (!cn.Scalar(QStringLiteral("SELECT to_regclass(?)"), {Variant(kTabellaRuolo)}).isNull()) {
        const Variant r = cn.Scalar(QStringLiteral("SELECT ruolo FROM ") + kTabellaRuolo);
        if (!r.isNull()) return r.toString();
    }
    // Roles belong to the whole server while the table belongs to one database, so the random part
    // keeps the roles of several companies on one server apart.
    const QString ruolo = QStringLiteral("ravo_comandi_") + esadecimale(8);
    QString parola = esadecimale(24);
    const QString schema = nomeCitato(cn.Scalar(QStringLiteral("SELECT current_schema()")).toString());
    const QString r = nomeCitato(ruolo);
    // A role's name and password cannot be bound: the name is ours, the password goes
    // through the layer's literal helper.
    cn.BeginTrans();
    // PostgreSQL creates roles, grants and tables within the transaction: a failure at any step
    // leaves neither a role without its note nor a note without its role.
    try {
        cn.Execute(QStringLiteral("CREATE ROLE %1 LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOINHERIT NOREPLICATION "
                                  "NOBYPASSRLS PASSWORD %2")
                       .arg(r, cn.Literal(Variant(parola))));
        cn.Execute(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(schema, r));
        cn.Execute(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES, TRIGGER ON ALL TABLES IN "
                                  "SCHEMA %1 TO %2")
                       .arg(schema, r));
        cn.Execute(QStringLiteral("GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %1 TO %2").arg(schema, r));
        // Made after the grants: the role never reads its own password.
        cn.Execute(QStringLiteral("CREATE TABLE %1 (ruolo text NOT NULL, parola text NOT NULL)").arg(kTabellaRuolo));
        cn.Execute(QStringLiteral("REVOKE ALL ON %1 FROM PUBLIC").arg(kTabellaRuolo));
        cn.Execute(QStringLiteral("INSERT INTO %1 (ruolo, parola) VALUES (?, ?)").arg(kTabellaRuolo),
                   {Variant(ruolo), Variant(parola)});
        // Must follow the CREATE TABLE above: default privileges touch only tables made
        // afterwards, and set earlier they would give the role the table with its password. They
        // cover what this same user creates later, not other users' tables.
        cn.Execute(QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA %1 GRANT SELECT, INSERT, UPDATE, DELETE, TRUNCATE, "
                                  "REFERENCES, TRIGGER ON TABLES TO %2")
                       .arg(schema, r));
        cn.Execute(
            QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA %1 GRANT USAGE, SELECT, UPDATE ON SEQUENCES TO %2").arg(schema, r));
        cn.CommitTrans();
    } catch (...) {
        parola.fill(QLatin1Char('0'));
        // A lost connection or a commit that already ended the transaction leaves nothing to roll
        // back; the first error is the one passed on.
        if (cn.IsOpen() && cn.TransactionLevel() > 0) cn.RollbackTrans();
        throw;
    }
    parola.fill(QLatin1Char('0'));
    cn.InvalidateCatalog();
    return ruolo;
}

// Returns the state found before the change, which the callers here keep in order to restore it.
bool ImpostaGuardia(Connection& cn, bool on) {
    return cn.kind() == Kind::PostgreSQL ? engine::PgGuardia(cn, on) : engine::SqliteGuardia(cn, on);
}

// The state is learnt by setting it: switched on, the earlier value comes back and is put in place
// again. Asking therefore never turns an active guard off, even for a moment.
bool GuardiaAttiva(Connection& cn) {
    const bool attiva = ImpostaGuardia(cn, true);
    ImpostaGuardia(cn, attiva);
    return attiva;
}

// This and the two below only compose the text; raising it is left to the caller.
QString RifiutoImpostazione(const QString& istruzione) {
    return QStringLiteral("L'istruzione %1 non è ammessa: cambia le impostazioni della connessione all'archivio "
                          "dell'azienda, che il programma tiene da sé.")
        .arg(istruzione);
}

QString RifiutoFuoriDaiDati(const QString& istruzione) {
    return QStringLiteral("L'istruzione %1 non è ammessa: i comandi agiscono sui dati dell'azienda e su nient'altro.")
        .arg(istruzione);
}

QString RifiutoTransazione(const QString& istruzione) {
    return QStringLiteral("L'istruzione %1 non è ammessa: i comandi sono eseguiti in una transazione della finestra.")
        .arg(istruzione);
}

// Can be nested: an inner one finds the guard on, notes that, and leaves it on when it ends.
GuardiaImpostazioni::GuardiaImpostazioni(Connection& cn) : m_cn(cn), m_prima(ImpostaGuardia(cn, true)) {}

GuardiaImpostazioni::~GuardiaImpostazioni() {
    if (m_cn.IsOpen()) ImpostaGuardia(m_cn, m_prima);
}

// Runs the text in a level of its own and returns the count Execute gives. On the server the
// session's settings are compared before and after, and a difference raises an error that undoes
// the text as well.
long EseguiIstruzioniUtente(Connection& cn, const QString& testo) {
    const bool server = cn.kind() == Kind::PostgreSQL;
    const GuardiaImpostazioni g(cn);
    // A session's advisory lock outlives the text and would hold back the program's own
    // locks on other workstations (the program takes only transaction-level ones).
    const auto sbloccaServer = [&] {
        // Neither a commit nor a rollback releases these locks, hence the call on both ways out.
        if (server && cn.IsOpen()) cn.Scalar(QStringLiteral("SELECT pg_advisory_unlock_all()"));
    };
    cn.BeginTrans();
    // The depth including our own level: 1 when nothing was open, 2 inside a caller's transaction.
    const int livello = cn.TransactionLevel();
    try {
        const QString prima = server ? cn.Scalar(kImpostazioniServer).toString() : QString();
        const QString preparate = server ? cn.Scalar(kPreparateServer).toString() : QString();
        const long righe = cn.Execute(testo);
        if (server) {
            // Released or made by the text (a block can): no rollback gives them back.
            if (cn.Scalar(kPreparateServer).toString() != preparate) engine::PgDimenticaPreparate(cn);
            // Undone with the savepoint: the server gives a setting back with it.
            if (const QString cambiata = primaDiversa(prima, cn.Scalar(kImpostazioniServer).toString());
                !cambiata.isEmpty())
                values::raise(dberr::IstruzioneNonAmmessa,
                              QStringLiteral("Le istruzioni non sono ammesse: cambiano l'impostazione %1 della "
                                             "connessione all'archivio dell'azienda, che il programma tiene da sé.")
                                  .arg(cambiata));
        }
        // Only after the comparison: once committed, a changed setting could no longer be undone
        // by a rollback.
        cn.CommitTrans();
        sbloccaServer();
        return righe;
    } catch (...) {
        // Only our own level. If a failed commit has already ended it, the depth is 1 instead of
        // 2, and a rollback would undo the caller's work.
        if (cn.IsOpen() && cn.TransactionLevel() == livello) cn.RollbackTrans();
        // After the rollback, because the server refuses every statement in a failed transaction
        // until then. An error here is swallowed so that the rethrow below passes on the original
        // one.
        try {
            sbloccaServer();
        } catch (...) {}
        throw;
    }
}

} // namespace ravo::db
