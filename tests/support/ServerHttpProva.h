// A loopback HTTP server for download tests: each path gets a canned answer (raw
// bytes, sent as they are); an answer may keep the connection open after it, to
// play a server that stalls. Unknown paths answer 404. Lives on the test's thread.
#pragma once
#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <memory>

namespace ravo::test {

class ServerHttpProva : public QObject {
public:
    struct Risposta {
        QByteArray byte;
        bool restaAperta = false;
    };

    ServerHttpProva() {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) servi(s);
        });
    }
    bool inAscolto() const { return m_server.isListening(); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    void imposta(const QByteArray& percorso, const QByteArray& byte, bool restaAperta = false) {
        m_risposte[percorso] = {byte, restaAperta};
    }
    // Forgets the answers (the requests seen stay).
    void azzera() { m_risposte.clear(); }
    // Called with each requested path as it arrives.
    std::function<void(const QByteArray&)> allaRichiesta;
    QList<QByteArray> richieste;

    static QByteArray ok(const QByteArray& corpo) {
        return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(corpo.size()) +
               "\r\nConnection: close\r\n\r\n" + corpo;
    }
    // A body that ends when the connection does: no declared length.
    static QByteArray okSenzaLunghezza(const QByteArray& corpo) {
        return "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + corpo;
    }
    static QByteArray nonTrovato() {
        return "HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found";
    }
    static QByteArray rinvio(const QByteArray& destinazione) {
        return "HTTP/1.1 302 Found\r\nLocation: " + destinazione + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    }

private:
    void servi(QTcpSocket* s) {
        auto ricevuto = std::make_shared<QByteArray>();
        QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, ricevuto] {
            ricevuto->append(s->readAll());
            if (!ricevuto->contains("\r\n\r\n")) return;
            const QList<QByteArray> prima = ricevuto->left(ricevuto->indexOf("\r\n")).split(' ');
            const QByteArray percorso = prima.size() > 1 ? prima.at(1) : QByteArray();
            ricevuto->clear();
            richieste << percorso;
            if (allaRichiesta) allaRichiesta(percorso);
            const auto r = m_risposte.find(percorso);
            const Risposta risposta = r != m_risposte.end() ? r.value() : Risposta{nonTrovato(), false};
            s->write(risposta.byte);
            if (!risposta.restaAperta) s->disconnectFromHost();
        });
    }

    QTcpServer m_server;
    QMap<QByteArray, Risposta> m_risposte;
};

} // namespace ravo::test
