// The guard on statements a user typed; see IstruzioniUtente.h.
#include "db/IstruzioniUtente.h"
#include "db/Connection.h"
#include "db/Values.h"
#include <QHash>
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
    const QStringList righeDopo = dopo.split(QLatin1Char('\n'));
    for (const QString& r : righeDopo) {
        const qsizetype uguale = r.indexOf(QLatin1Char('='));
        if (uguale > 0) valori.insert(QStringView(r).left(uguale), QStringView(r).mid(uguale + 1));
    }
    for (const QString& r : prima.split(QLatin1Char('\n'))) {
        const qsizetype uguale = r.indexOf(QLatin1Char('='));
        if (uguale <= 0) continue;
        const auto it = valori.constFind(QStringView(r).left(uguale));
        if (it == valori.constEnd() || *it != QStringView(r).mid(uguale + 1)) return r.left(uguale);
    }
    return QString();
}

} // namespace

bool ImpostaGuardia(Connection& cn, bool on) {
    return cn.kind() == Kind::PostgreSQL ? engine::PgGuardia(cn, on) : engine::SqliteGuardia(cn, on);
}

bool GuardiaAttiva(Connection& cn) {
    const bool attiva = ImpostaGuardia(cn, true);
    ImpostaGuardia(cn, attiva);
    return attiva;
}

QString RifiutoImpostazione(const QString& istruzione) {
    return QStringLiteral("L'istruzione %1 non è ammessa: cambia le impostazioni della connessione all'archivio "
                          "dell'azienda, che il programma tiene da sé.")
        .arg(istruzione);
}

QString RifiutoTransazione(const QString& istruzione) {
    return QStringLiteral("L'istruzione %1 non è ammessa: i comandi sono eseguiti in una transazione della finestra.")
        .arg(istruzione);
}

GuardiaImpostazioni::GuardiaImpostazioni(Connection& cn) : m_cn(cn), m_prima(ImpostaGuardia(cn, true)) {}

GuardiaImpostazioni::~GuardiaImpostazioni() {
    if (m_cn.IsOpen()) ImpostaGuardia(m_cn, m_prima);
}

long EseguiIstruzioniUtente(Connection& cn, const QString& testo) {
    const bool server = cn.kind() == Kind::PostgreSQL;
    const GuardiaImpostazioni g(cn);
    // A session's advisory lock outlives the text and would hold back the program's own
    // locks on other workstations (the program takes only transaction-level ones).
    const auto sbloccaServer = [&] {
        if (server && cn.IsOpen()) cn.Scalar(QStringLiteral("SELECT pg_advisory_unlock_all()"));
    };
    cn.BeginTrans();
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
        cn.CommitTrans();
        sbloccaServer();
        return righe;
    } catch (...) {
        if (cn.IsOpen() && cn.TransactionLevel() == livello) cn.RollbackTrans();
        try {
            sbloccaServer();
        } catch (...) {}
        throw;
    }
}

} // namespace ravo::db
