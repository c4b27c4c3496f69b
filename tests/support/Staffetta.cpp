// The loopback relay of the tests: one thread, poll() over every socket.
#include "Staffetta.h"
#include <QElapsedTimer>
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ravo::test {

// One relayed connection: the test's socket and its partner towards the server. ciclo() creates
// and destroys pairs; the other methods only change their flags and held bytes, under m_m.
struct Staffetta::Coppia {
    int client = -1, server = -1;
    // A stopped direction is left out of the poll, so its unread bytes wait in the socket and are
    // not lost.
    bool fermaVersoServer = false, fermaVersoClient = false;
    bool sorvegliata = false;   // open when the text was asked for
    QByteArray trattenuto;      // bytes held on their way to the server
};

namespace {
bool loopback(const QString& host) {
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost") || host == QLatin1String("::1");
}
// Gives a connected descriptor that the caller must close, or -1 when the name doesn't resolve or
// no address accepts.
int connetti(const QString& host, int port) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* res = nullptr;
    if (getaddrinfo(host.toUtf8().constData(), QByteArray::number(port).constData(), &hints, &res) != 0) return -1;
    int s = -1;
    for (addrinfo* a = res; a && s < 0; a = a->ai_next) {
        s = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (s >= 0 && ::connect(s, a->ai_addr, a->ai_addrlen) != 0) {
            ::close(s);
            s = -1;
        }
    }
    freeaddrinfo(res);
    return s;
}
bool inviaTutto(int fd, const char* p, size_t n) {
    while (n > 0) {
        // MSG_NOSIGNAL makes a closed peer an error here instead of a SIGPIPE that would end the
        // test program. A send may be partial: 600 of 1000 bytes taken leaves 400 for the next
        // turn.
        const ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
        if (w <= 0) return false;
        p += w;
        n -= size_t(w);
    }
    return true;
}
} // namespace

Staffetta::Staffetta(const QString& host, int port, int vitaMs) : m_host(host), m_portaServer(port), m_vitaMs(vitaMs) {
    if (!loopback(host)) return;   // never anything but the loopback
    m_ascolto = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one; getsockname reads it back for porta().
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (m_ascolto < 0 || ::bind(m_ascolto, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_ascolto, 16) != 0 ||
        ::getsockname(m_ascolto, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        if (m_ascolto >= 0) ::close(m_ascolto);
        m_ascolto = -1;
        return;
    }
    m_porta = ntohs(a.sin_port);
    // Started last, once the listening socket and port are set. On the earlier returns no thread
    // exists and ok() is false.
    m_thread = std::thread([this] { ciclo(); });
}

Staffetta::~Staffetta() {
    m_fine = true;
    // The join comes before the close because the thread polls m_ascolto until it ends.
    if (m_thread.joinable()) m_thread.join();
    if (m_ascolto >= 0) ::close(m_ascolto);
}

void Staffetta::Al(const QByteArray& testo, Azione azione, std::function<void()> callback) {
    std::lock_guard<std::mutex> l(m_m);
    m_testo = testo;
    m_azione = azione;
    m_callback = std::move(callback);
    m_visto = false;
    // Only pairs that exist now are marked, so a connection accepted later can carry the text
    // unnoticed.
    for (auto& c : m_coppie) c->sorvegliata = true;
}

void Staffetta::Muta() {
    std::lock_guard<std::mutex> l(m_m);
    m_muta = true;
    for (auto& c : m_coppie) c->fermaVersoServer = c->fermaVersoClient = true;
}

void Staffetta::Rilascia() {
    std::lock_guard<std::mutex> l(m_m);
    m_muta = false;
    m_testo.clear();
    for (auto& c : m_coppie) {
        // Held bytes leave before the direction reopens, and under the lock, so ciclo() can't
        // forward newer bytes ahead of them.
        if (!c->trattenuto.isEmpty() && c->server >= 0) inviaTutto(c->server, c->trattenuto.constData(), size_t(c->trattenuto.size()));
        c->trattenuto.clear();
        c->fermaVersoServer = c->fermaVersoClient = c->sorvegliata = false;
    }
}

void Staffetta::Taglia() {
    std::lock_guard<std::mutex> l(m_m);
    // Only a request: ciclo() uses plain pointers to the pairs outside the lock, so it does the
    // closing itself at the start of a round.
    m_taglia = true;
}

void Staffetta::ciclo() {
    QElapsedTimer vita;
    vita.start();
    char buf[65536];
    while (!m_fine && vita.elapsed() < m_vitaMs) {
        std::vector<pollfd> fds;
        std::vector<std::pair<Coppia*, bool>> chi;   // the pair and whether the client side
        {
            std::lock_guard<std::mutex> l(m_m);
            if (m_taglia) {   // here, where no pair is in use
                m_taglia = false;
                for (auto& c : m_coppie) {
                    ::close(c->client);
                    ::close(c->server);
                }
                m_coppie.clear();
            }
            // The listening socket is entry 0, with a null pair, so that fds and chi share their
            // indexes; pairs start at 1.
            fds.push_back({m_ascolto, POLLIN, 0});
            chi.emplace_back(nullptr, false);
            for (auto& c : m_coppie) {
                if (!c->fermaVersoServer) {
                    fds.push_back({c->client, POLLIN, 0});
                    chi.emplace_back(c.get(), true);
                }
                if (!c->fermaVersoClient) {
                    fds.push_back({c->server, POLLIN, 0});
                    chi.emplace_back(c.get(), false);
                }
            }
        }
        // Polled without the lock, so the test's calls aren't blocked. The 20 ms limit bounds how
        // long a changed flag, a cut or the end goes unnoticed.
        if (::poll(fds.data(), nfds_t(fds.size()), 20) <= 0) continue;
        std::unique_lock<std::mutex> l(m_m);
        if (fds[0].revents & POLLIN) {
            const int c = ::accept(m_ascolto, nullptr, nullptr);
            if (c >= 0 && m_muta) {
                // Kept open without a partner until the loop ends.
                m_mute.push_back(c);
            } else if (c >= 0) {
                auto p = std::make_unique<Coppia>();
                p->client = c;
                p->server = connetti(m_host, m_portaServer);
                if (p->server < 0) ::close(c);
                else m_coppie.push_back(std::move(p));
            }
        }
        std::vector<Coppia*> chiuse;
        for (size_t i = 1; i < fds.size(); ++i) {
            if (!fds[i].revents) continue;
            Coppia* c = chi[i].first;
            const bool daClient = chi[i].second;
            // Muta() may have stopped this direction during the poll: the bytes stay unread in the
            // socket.
            if ((daClient && c->fermaVersoServer) || (!daClient && c->fermaVersoClient)) continue;
            const ssize_t n = ::recv(daClient ? c->client : c->server, buf, sizeof buf, 0);
            // Zero is the peer's orderly close, a negative value an error; either ends the whole
            // pair.
            if (n <= 0) {
                chiuse.push_back(c);
                continue;
            }
            const QByteArray dati(buf, int(n));
            if (daClient && c->sorvegliata && !m_testo.isEmpty() && dati.contains(m_testo)) {
                // Each marked pair triggers once; the others stay marked.
                c->sorvegliata = false;
                m_visto = true;
                if (m_azione == Azione::Trattieni) {
                    // The whole read is held, including any bytes before the text.
                    c->trattenuto += dati;
                    c->fermaVersoServer = true;
                    continue;
                }
                // The statement is still forwarded below; the answer then waits unread in the
                // server's socket.
                if (m_azione == Azione::TrattieniRisposta) c->fermaVersoClient = true;
                if (m_azione == Azione::Chiama && m_callback) {
                    // Without the lock: the callback may ask the relay for more.
                    const std::function<void()> callback = m_callback;
                    l.unlock();
                    callback();
                    l.lock();
                    if (c->fermaVersoServer) {   // stopped meanwhile: the bytes wait too
                        c->trattenuto += dati;
                        continue;
                    }
                }
            }
            if (!inviaTutto(daClient ? c->server : c->client, dati.constData(), size_t(dati.size()))) chiuse.push_back(c);
        }
        // Closed after the scan, since later entries may point to the same pair. A pair listed
        // twice, when both sides end in one round, is not found the second time, so its
        // descriptors are closed once.
        for (Coppia* c : chiuse) {
            for (auto it = m_coppie.begin(); it != m_coppie.end(); ++it) {
                if (it->get() != c) continue;
                ::close(c->client);
                ::close(c->server);
                m_coppie.erase(it);
                break;
            }
        }
    }
    // Reached on destruction or when the lifetime runs out; the listening socket is left to the
    // destructor.
    std::lock_guard<std::mutex> l(m_m);
    for (auto& c : m_coppie) {
        ::close(c->client);
        ::close(c->server);
    }
    m_coppie.clear();
    for (int fd : m_mute) ::close(fd);
    m_mute.clear();
}

} // namespace ravo::test
