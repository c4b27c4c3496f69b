// A TCP relay on the loopback between a test and the test server, to stop the path
// between them as a stuck network would: a statement held on its way to the server,
// the server's answer held on its way back, a server that accepts and never answers.
// Bounded: everything it holds is closed at its end or after its lifetime.
#pragma once
#include <QByteArray>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ravo::test {

class Staffetta {
public:
    // Forwards each connection made to porta() to host:port (a loopback address).
    Staffetta(const QString& host, int port, int vitaMs = 30000);
    ~Staffetta();
    Staffetta(const Staffetta&) = delete;
    Staffetta& operator=(const Staffetta&) = delete;

    bool ok() const { return m_ascolto >= 0; }
    int porta() const { return m_porta; }

    enum class Azione {
        Trattieni,          // the bytes that carry the text stay in the relay, and all after them
        TrattieniRisposta,  // they go on; what the server sends back from then on stays
        Chiama              // they go on once the callback returned
    };
    // When the connections open now send the text to the server (once).
    void Al(const QByteArray& testo, Azione azione, std::function<void()> callback = {});
    // New connections are accepted and never answered; the open ones stop both ways.
    void Muta();
    // Everything held goes on, and forwarding goes on.
    void Rilascia();
    // The connections open now are cut both ways, as a network that drops them: what
    // they held is lost. New ones are forwarded.
    void Taglia();
    // Whether the text was seen on its way to the server.
    bool Visto() const { return m_visto; }

private:
    struct Coppia;
    void ciclo();
    int m_ascolto = -1;
    int m_porta = 0;
    QString m_host;
    int m_portaServer;
    std::mutex m_m;
    std::vector<std::unique_ptr<Coppia>> m_coppie;
    std::vector<int> m_mute;
    QByteArray m_testo;
    Azione m_azione = Azione::Trattieni;
    std::function<void()> m_callback;
    bool m_muta = false;
    bool m_taglia = false;
    std::atomic<bool> m_visto{false};
    std::atomic<bool> m_fine{false};
    int m_vitaMs;
    std::thread m_thread;
};

} // namespace ravo::test
