// The server kind: a text a user typed, run under the guard inside a transaction, whose
// rows nobody reads (the SQL window shows none): taken from the server one at a time and
// let go, so a SELECT of millions of rows costs the memory of one, and counted.
#include "db/postgresql/PgConnection_Interno.h"

namespace ravo::db::pg {

long PgConnection::testoUtente(const QString& sql) {
    const QByteArray text = serverText(sql, {});
    if (sqltext::isSchemaChange(sql)) {
        forgetSchema();
        m_schemaChangedInTrans = true;
    }
    notaInvio(text, false);
    // The transaction's start goes first on its own: a syntax error anywhere in the
    // text fails the whole text before any of it runs.
    if (!m_pending.empty() || !m_accodate.empty()) simple("SELECT 1");
    ++m_giri;
    if (!PQsendQuery(m_conn, text.constData())) failWith(nullptr);
    // One row a result; what a statement ends with says its count.
    PQsetSingleRowMode(m_conn);
    ResultPtr errore;
    long righe = 0;
    while (PGresult* r = getResult()) {
        ResultPtr risultato(r);
        const ExecStatusType s = PQresultStatus(r);
        if (s == PGRES_SINGLE_TUPLE) continue;
        if (!ok(r)) {
            if (!errore.get()) errore = std::move(risultato);
            continue;
        }
        const char* n = PQcmdTuples(r);
        righe = n && *n ? std::atol(n) : 0;
    }
    if (errore.get()) failWith(errore.get());
    if (PQstatus(m_conn) == CONNECTION_BAD) failWith(nullptr);
    return righe;
}

} // namespace ravo::db::pg
