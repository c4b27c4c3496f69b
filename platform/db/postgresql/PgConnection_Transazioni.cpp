// The server kind: BEGIN, savepoints, COMMIT and ROLLBACK, sent with the next
// statement where no round trip of their own is needed.
#include "db/postgresql/PgConnection_Interno.h"
#include <algorithm>

namespace ravo::db::pg {

// BEGIN, SAVEPOINT and RELEASE cost no round trip of their own: they wait in
// m_pending and go to the server ahead of the next statement, and a transaction
// or savepoint that ends before any statement never reaches it.
void PgConnection::BeginTrans() {
    requireOpen();
    spoolStreams();
    if (m_persa != CausaErrore::Nessuna) raisePersa();
    m_commitFallito = false;
    if (m_level == 0) {
        // Once a session: whether its COMMITs can leave a mark of their outcome (the
        // table is made by the first write outside a transaction that needs it). A
        // failure here is met again by the transaction's first statement, which says it.
        if (m_statoGettoni == StatoGettoni::DaProvare && !m_gettoniSondati && PQstatus(m_conn) == CONNECTION_OK &&
            !m_chiusaDalServer) {
            m_gettoniSondati = true;
            try {
                pronta();
                gettoniPronti(false);
            } catch (const DbError&) {
            }
        }
        m_pending.clear();
        m_accodate.clear();
        m_numeroTrans.reset();
        m_scrittoSenzaNumero = false;
        m_livelloRifiuto = 0;
        m_pending.push_back("BEGIN");
        BeganTransaction(*this);
    } else {
        m_pending.push_back(savepointName("SAVEPOINT ", m_level + 1));
    }
    ++m_level;
    LivelloIniziato(*this, m_level);
}

void PgConnection::CommitTrans() {
    requireOpen();
    spoolStreams();
    attendiAnnullo();
    if (m_level == 0)
        raise(3034,
              QStringLiteral("You tried to commit or rollback a transaction without first beginning a transaction."));
    if (m_persa != CausaErrore::Nessuna) {
        // The server never stored the transaction: never report it as done.
        const CausaErrore causa = m_persa;
        if (m_level == 1) {
            m_ultimoCommit = EsitoCommit{EsitoSalvataggio::NonSalvato, false, {}, 0, {}, {}, {}};
            m_level = 0;
            m_persa = CausaErrore::Nessuna;
            m_commitFallito = true;
            m_pending.clear();
            m_accodate.clear();
            schemaRolledBack();
        }
        raisePersa(causa);
    }
    if (m_level == 1) {
        try {
            m_ultimoCommit = EsitoCommit{};
            if (m_livelloRifiuto > 0) raiseFailedTransaction();
            // A session that can leave marks sends the COMMIT of a transaction that wrote
            // with a mark of its outcome, in the same round trip as what is still kept:
            // a lost answer is asked by the mark, as a single write's is.
            const bool conGettone = m_statoGettoni == StatoGettoni::Pronti;
            // What must be answered before the COMMIT leaves goes first: a check that may
            // refuse, a write of a transaction whose number is not known yet (and no mark).
            if (!m_accodate.empty() && accodateDaRisolvere(conGettone)) inviaAccodate();
            // Statements still kept (writes of a transaction whose number is known, reads
            // whose answer only warns) go with the COMMIT, which fails when one of them does.
            const bool begun = !pendingBegin() || !m_accodate.empty();
            if (m_accodate.empty()) m_pending.clear();
            if (begun) {
                // The server turns COMMIT into ROLLBACK after a failed statement: never
                // report that as done.
                if (PQtransactionStatus(m_conn) == PQTRANS_INERROR) raiseFailedTransaction();
                size_t daCancellare = 0;
                QByteArray gettone;
                if (conGettone && transazioneScrive()) {
                    gettone = nuovoGettone();
                    daCancellare = m_gettoniLetti.size() >= kGettoniPerPulizia ? m_gettoniLetti.size() : 0;
                    accodaGettone(gettone, daCancellare);
                }
                // Without a mark the number must be known here before the COMMIT leaves:
                // asked with the transaction's first write, or now, in a round trip of its
                // own, after a statement that may have written without asking it. A loss
                // until then leaves the COMMIT unsent. Every statement sent asked, and none
                // wrote: nothing to lose.
                const QByteArray numero = m_numeroTrans                            ? *m_numeroTrans
                                          : m_scrittoSenzaNumero && gettone.isEmpty() ? numeroTransazione()
                                                                                      : QByteArray();
                m_numeroNoto.reset();
                m_ultimoCommit = EsitoCommit{EsitoSalvataggio::NonSalvato, false, numero, PQbackendPID(m_conn), {}, {}, {}};
                if (!gettone.isEmpty()) {
                    m_ultimoCommit.gettone = gettone;
                    m_ultimoCommit.registro = m_tabellaGettoni;
                    m_ultimoCommit.avvio = m_avvioProcesso;
                    m_ultimoCommit.processo = m_processoServer;
                }
                ResultPtr r = commitSegnato();
                if (qstrcmp(PQcmdStatus(r.get()), "ROLLBACK") == 0) raiseFailedTransaction();
                m_ultimoCommit.esito = EsitoSalvataggio::Salvato;
                if (!gettone.isEmpty()) {
                    m_gettoniLetti.erase(m_gettoniLetti.begin(), m_gettoniLetti.begin() + qsizetype(daCancellare));
                    m_gettoniLetti.push_back(gettone);
                }
            }
            m_pending.clear();
            m_accodate.clear();
        } catch (...) {
            m_level = 0;
            m_persa = CausaErrore::Nessuna;
            m_commitFallito = true;
            m_pending.clear();
            m_accodate.clear();
            if (m_conn && PQstatus(m_conn) != CONNECTION_BAD && PQtransactionStatus(m_conn) != PQTRANS_IDLE)
                simpleNoThrow("ROLLBACK");
            schemaRolledBack();
            throw;
        }
    } else {
        if (m_livelloRifiuto > 0) raiseFailedTransaction();
        // What was kept inside the savepoint is answered before its release: a caller
        // that rolls the savepoint back after a failure meets the failure inside it.
        if (accodateDopo(m_level)) inviaAccodate();
        if (!dropPendingSavepoint(m_level)) {
            if (PQtransactionStatus(m_conn) == PQTRANS_INERROR) raiseFailedTransaction();
            m_pending.push_back(savepointName("RELEASE SAVEPOINT ", m_level));
        }
    }
    --m_level;
    if (m_level == 0) {
        m_schemaChangedInTrans = false;
        // A SET LOCAL or a set_config of the transaction ends with it: the path the
        // catalogue described may be gone.
        if (m_percorsoInTrans) m_catalog.clear();
        m_percorsoInTrans = false;
    }
    LivelloConfermato(*this, m_level + 1);
}

void PgConnection::RollbackTrans() {
    requireOpen();
    spoolStreams();
    attendiAnnullo();
    if (m_level == 0) return RollbackSenzaTransazione();
    LivelloAnnullato(*this, m_level);
    if (m_persa != CausaErrore::Nessuna) {
        // The server ended the transaction with the connection: nothing is left to
        // undo, and the error that showed the loss is the one the caller reports.
        if (--m_level == 0) {
            m_persa = CausaErrore::Nessuna;
            m_pending.clear();
            m_accodate.clear();
        }
        schemaRolledBack();
        return;
    }
    const int level = m_level--;
    if (level == 1) {
        // What was kept never reaches the server.
        const bool begun = !pendingBegin();
        m_pending.clear();
        m_accodate.clear();
        m_livelloRifiuto = 0;
        try {
            if (begun) simple("ROLLBACK");
        } catch (const DbError& e) {
            // A connection lost now takes its transaction with it.
            m_persa = CausaErrore::Nessuna;
            if (e.Causa() != CausaErrore::ConnessionePersa && e.Causa() != CausaErrore::AttesaAnnullata) throw;
        }
        schemaRolledBack();
        return;
    }
    // A check refused inside the savepoint goes with it.
    if (m_livelloRifiuto >= level) m_livelloRifiuto = 0;
    if (!dropPendingSavepoint(level)) {
        // What waits is about inner savepoints, which the rollback ends anyway.
        m_pending.clear();
        m_accodate.clear();
        try {
            simple(savepointName("ROLLBACK TO SAVEPOINT ", level) + "; " + savepointName("RELEASE SAVEPOINT ", level));
        } catch (const DbError& e) {
            // Lost now: the outer levels' rollbacks end quietly too.
            if (e.Causa() != CausaErrore::ConnessionePersa && e.Causa() != CausaErrore::AttesaAnnullata) throw;
        }
    }
    schemaRolledBack();
}

QByteArray PgConnection::savepointName(const char* command, int level) {
    return QByteArray(command) + "rv_" + QByteArray::number(level);
}

// The savepoint of level, when it is still waiting, goes with everything after it:
// nothing ran inside it.
bool PgConnection::dropPendingSavepoint(int level) {
    const QByteArray name = savepointName("SAVEPOINT ", level);
    const auto it = std::find(m_pending.begin(), m_pending.end(), name);
    if (it == m_pending.end()) return false;
    m_pending.erase(it, m_pending.end());
    allineaAccodate();
    return true;
}

void PgConnection::raiseFailedTransaction() {
    raise(dberr::Generic, QStringLiteral("The transaction was rolled back: a statement inside it failed."),
          QStringLiteral("25P02"));
}

} // namespace ravo::db::pg
