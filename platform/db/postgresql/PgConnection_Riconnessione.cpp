// The server kind: a connection the server closed between statements (a backend
// terminated, a server restarted) is opened again with the session's settings.
#include "db/postgresql/PgConnection_Interno.h"
#include <QStringList>
#include <algorithm>
#include <poll.h>

namespace ravo::db::pg {

void PgConnection::raisePersa(CausaErrore causa) {
    // The server's own words when it said why it ended the session: the first error.
    raise(dberr::ServerUnreachable,
          m_testoChiusura.isEmpty()
              ? QStringLiteral("The connection to the database server was lost before the end of the transaction.")
              : m_testoChiusura,
          QStringLiteral("08006"), causa);
}

// Before a statement. Inside a transaction whose connection was lost: the loss
// again. Otherwise the end of a connection the server closed meanwhile (terminated,
// restarted) is read without waiting, and the connection is opened again when
// nothing of an open transaction has reached the server.
void PgConnection::pronta() {
    if (m_inAttesa)
        raise(dberr::Generic, QStringLiteral("Il server del database sta ancora eseguendo un'altra operazione."));
    m_annullato = false;
    attendiAnnullo();
    if (m_persa != CausaErrore::Nessuna) raisePersa();
    // A check of a statement kept refused: the transaction goes no further.
    if (m_livelloRifiuto > 0 && m_level > 0) raiseFailedTransaction();
    const int sock = PQsocket(m_conn);
    for (int i = 0; i < 4 && sock >= 0 && PQstatus(m_conn) != CONNECTION_BAD; ++i) {
        pollfd p{sock, POLLIN, 0};
        if (::poll(&p, 1, 0) <= 0 || !PQconsumeInput(m_conn)) break;
    }
    // What came is parsed, also when its end came with it: a terminated backend's
    // last word arrives before its end.
    PQisBusy(m_conn);
    if (PQstatus(m_conn) != CONNECTION_BAD && !m_chiusaDalServer) return;
    if (m_level > 0 && !pendingBegin()) {
        m_persa = CausaErrore::ConnessionePersa;
        raisePersa();
    }
    riconnetti();
}

// The messages the server sends between statements come as notices: a FATAL one
// (the backend terminated, the server shutting down) says the connection ends.
// The notices are then handled as before (libpq's own receiver, which takes no
// argument of its own, prints them).
void PgConnection::ascoltaAvvisi() {
    const PQnoticeReceiver prima = PQsetNoticeReceiver(m_conn, &PgConnection::avviso, this);
    if (prima != &PgConnection::avviso) m_ricevitore = prima;
}

void PgConnection::avviso(void* arg, const PGresult* r) {
    auto* self = static_cast<PgConnection*>(arg);
    const char* gravita = PQresultErrorField(r, PG_DIAG_SEVERITY_NONLOCALIZED);
    if (gravita && (qstrcmp(gravita, "FATAL") == 0 || qstrcmp(gravita, "PANIC") == 0)) {
        self->m_chiusaDalServer = true;
        self->m_testoChiusura = QString::fromUtf8(PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY));
    }
    if (self->m_ricevitore) self->m_ricevitore(nullptr, r);
}

// A new connection in place of the lost one, with the session's settings; the
// statements are prepared again as they come.
void PgConnection::riconnetti() {
    PGconn* nuova = nullptr;
    try {
        nuova = connettiServer(m_params);
    } catch (const DbError& e) {
        raise(dberr::ServerUnreachable, e.TestoMotore(), e.SqlState(), CausaErrore::ConnessionePersa);
    }
    PQfinish(m_conn);
    m_conn = nuova;
    m_chiusaDalServer = false;
    m_testoChiusura.clear();
    // The session's temporary tables went with it: a run that reads them is told.
    m_temporaneePerse.unite(m_temporanee);
    for (const QString& n : std::as_const(m_temporanee)) m_temporaneeDette.remove(n);
    m_temporanee.clear();
    ascoltaAvvisi();
    forgetPrepared();
    // The lost work tables no longer hide the company's tables of their names.
    m_catalog.clear();
    m_statoGettoni = StatoGettoni::DaProvare; // another process, perhaps another schema
    m_gettoniSondati = false;
    for (const auto& [nome, testo] : m_impostazioni) {
        ResultPtr r(exec(testo.constData()));
        if (!r.get() || !ok(r.get())) failWith(r.get());
    }
}

void PgConnection::CopiaImpostazioni(const PgConnection& da) {
    for (const auto& [nome, testo] : da.m_impostazioni) {
        ResultPtr r(exec(testo.constData()));
        if (!r.get() || !ok(r.get())) failWith(r.get());
        m_impostazioni.emplace_back(nome, testo);
    }
}

// A setting of the session (SET outside a transaction, neither LOCAL nor of a
// transaction's mode), set again on a connection opened anew.
void PgConnection::ricordaImpostazione(const QString& sql) {
    qsizetype i = 0;
    while (i < sql.size() && sql[i].isSpace()) ++i;
    if (QStringView(sql).mid(i, 4).compare(QLatin1String("SET "), Qt::CaseInsensitive) != 0) return;
    if (m_level > 0) return;
    // No static pattern: connections closed at the program's exit still run here.
    const QStringList parole = sql.simplified().split(QLatin1Char(' '));
    if (parole.size() < 2 || parole[0].compare(QLatin1String("SET"), Qt::CaseInsensitive) != 0) return;
    QString primo = parole[1].toLower();
    if (primo == QLatin1String("session") && parole.size() > 2) primo = parole[2].toLower();
    if (primo == QLatin1String("local") || primo == QLatin1String("transaction") ||
        primo == QLatin1String("characteristics"))
        return;
    const QByteArray nome = primo.section(QLatin1Char('='), 0, 0).toUtf8();
    if (nome == "search_path") { // the marks' table is the schema's
        m_statoGettoni = StatoGettoni::DaProvare;
        m_gettoniSondati = false;
    }
    m_impostazioni.erase(
        std::remove_if(m_impostazioni.begin(), m_impostazioni.end(), [&](const auto& i) { return i.first == nome; }),
        m_impostazioni.end());
    m_impostazioni.emplace_back(nome, sqltext::toPostgres(sql).toUtf8());
}

} // namespace ravo::db::pg
