// The server kind: the wait for the server's answer, its notice, and the user's
// cancel.
#include "db/postgresql/PgConnection_Interno.h"
#include "db/sqlite/AttesaTesto.h"
#include "ui/UserInterface.h"
#include <QElapsedTimer>
#include <algorithm>
#include <chrono>
#include <poll.h>
#include <sys/socket.h>
#include <thread>

namespace ravo::db::pg {

namespace {

std::atomic<int> g_avvisoAttesaMs{Connection::DefaultServerNoticeMs};

// The notice of a wait for the server.
const QString kTestoAttesa = QStringLiteral(
    "In attesa della risposta del server del database. Premere Annulla per interrompere l'operazione: non sarà "
    "salvata e i dati inseriti nella finestra restano.");
// ... while a COMMIT is on its way: the server may store it whatever the user does.
const QString kTestoAttesaSalvataggio = QStringLiteral(
    "In attesa della conferma del salvataggio dal server del database. Premere Annulla per interrompere l'attesa: "
    "il programma verificherà con il server se i dati risultano salvati, e i dati inseriti nella finestra restano.");
// After the user's cancel, how long the server has to answer it (a server that does
// not run at all never will): then the connection is given up. After a COMMIT given up
// or lost, how long a new connection has to tell its outcome. Together they keep the
// program's answer to Annulla within 3 s, whatever the path to the server does.
constexpr int kAttesaDopoAnnullo = 1500;

} // namespace

// The cancel request opens a connection of its own to the server and waits for it to
// close: on a stuck path that takes a minute or more. It goes on a thread of its own,
// which owns what it uses and ends by itself; the caller never waits for it, and
// learns from the flag when the server has taken it.
std::shared_ptr<std::atomic<bool>> annullaSenzaAttendere(PGconn* c) {
    PGcancel* richiesta = PQgetCancel(c);
    if (!richiesta) return nullptr;
    auto presa = std::make_shared<std::atomic<bool>>(false);
    std::thread([richiesta, presa] {
        char err[256];
        PQcancel(richiesta, err, sizeof err);
        PQfreeCancel(richiesta);
        *presa = true;
    }).detach();
    return presa;
}

// A cancel request still on its way when the next statement is due would stop that
// one: it is awaited, for a bounded time; beyond, the session is given up (the
// request names it, and a new one is opened outside a transaction), since the
// request may still arrive.
void PgConnection::attendiAnnullo() {
    if (!m_annullo) return;
    QElapsedTimer t;
    t.start();
    while (!*m_annullo && t.elapsed() < kAttesaDopoAnnullo) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const bool preso = *m_annullo;
    m_annullo.reset();
    if (preso || !m_conn || PQstatus(m_conn) == CONNECTION_BAD) return;
    ::shutdown(PQsocket(m_conn), SHUT_RDWR);
    PQconsumeInput(m_conn);
    m_chiusaDalServer = true;
}

// Waits for what the server sends next. Beyond the notice's delay the user is told
// and may cancel: the server is asked to stop the statement, and a server that does
// not answer that either is given up (the socket shut: the server ends the
// transaction as soon as it runs again). A server that works and answers keeps its
// run, however long; keepalives and the user timeout end a dead host's wait.
void PgConnection::attendi() {
    if (!PQisBusy(m_conn)) return;
    const int sock = PQsocket(m_conn);
    if (sock < 0) return;
    QElapsedTimer t;
    t.start();
    const int avvisoMs = g_avvisoAttesaMs.load();
    bool avviso = false;
    qint64 annullatoA = -1;
    struct InAttesa {
        bool& b;
        explicit InAttesa(bool& x) : b(x) { b = true; }
        ~InAttesa() { b = false; }
    } inAttesa(m_inAttesa);
    while (PQisBusy(m_conn)) {
        const qint64 fino = annullatoA >= 0 ? annullatoA + kAttesaDopoAnnullo + 1
                            : avviso        ? t.elapsed() + 100
                                            : avvisoMs;
        const int passo = int(std::clamp<qint64>(fino - t.elapsed(), 1, 100));
        pollfd p{sock, POLLIN, 0};
        if (::poll(&p, 1, passo) > 0 && !PQconsumeInput(m_conn)) break; // lost: the result says so
        if (!PQisBusy(m_conn)) break;
        if (!avviso && t.elapsed() >= avvisoMs) {
            avviso = true;
            ui().AttesaServerIniziata(m_tieniAvviso ? kTestoAttesaSalvataggio : kTestoAttesa);
        }
        // Asked at every step, also after the cancel: the notice repaints and
        // takes input while the server's answer is awaited.
        if (avviso && ui().AttesaServerAnnullata() && annullatoA < 0) {
            annullatoA = t.elapsed();
            m_annullato = true;
            m_annullo = annullaSenzaAttendere(m_conn);
        }
        if (annullatoA >= 0 && t.elapsed() - annullatoA > kAttesaDopoAnnullo) {
            ::shutdown(sock, SHUT_RDWR);
            PQconsumeInput(m_conn);
            break;
        }
    }
    // A COMMIT given up keeps the notice while its outcome is asked.
    if (avviso && m_tieniAvviso && PQstatus(m_conn) == CONNECTION_BAD)
        m_avvisoAperto = true;
    else if (avviso)
        ui().AttesaServerFinita();
}

} // namespace ravo::db::pg

namespace ravo::db {

void Connection::SetServerNoticeMs(int milliseconds) {
    pg::g_avvisoAttesaMs = std::max(milliseconds, 1);
}

int RitardoAvvisoAttesaMs() { return pg::g_avvisoAttesaMs.load(); }

} // namespace ravo::db
