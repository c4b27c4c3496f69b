// A loopback fake of the VIES service for the tests of the windows that verify
// VAT numbers online, and impostaVies, which points the program's settings at it.
#pragma once
#include <QHash>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>

namespace ravo::test {

// A loopback fake of the VIES service: answers every request as told, or never.
class FakeVies : public QTcpServer {
    Q_DISABLE_COPY(FakeVies)
public:
    enum class Modo { Valido, ValidoMaiuscolo, NonValido, Fault, NonXml, Muto };
    Modo modo = Modo::Valido;
    // The answer for the requests whose body names that number, before modo.
    QHash<QByteArray, Modo> perNumero;
    QByteArray richiesta;   // the last request (headers and body)
    int richieste = 0;      // the requests received whole

    FakeVies()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                // One request per connection, gathered on the socket itself.
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    QByteArray dati = s->property("ricevuto").toByteArray() + s->readAll();
                    s->setProperty("ricevuto", dati);
                    const qsizetype fineHeader = dati.indexOf("\r\n\r\n");
                    if (fineHeader < 0)
                        return;
                    const qsizetype i = dati.toLower().indexOf("content-length:");
                    const int lunghezza = dati.mid(i + 15, dati.indexOf("\r\n", i) - i - 15).trimmed().toInt();
                    if (dati.size() < fineHeader + 4 + lunghezza)
                        return;
                    richiesta = dati;
                    rispondi(s);
                });
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/taxation_customs/vies/services/checkVatService").arg(serverPort()); }
    QByteArray corpoRichiesta() const { return richiesta.mid(richiesta.indexOf("\r\n\r\n") + 4); }

private:
    static QByteArray risposta(const char* valid)
    {
        return QByteArray("<env:Envelope xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\"><env:Header/><env:Body>"
                          "<ns2:checkVatResponse xmlns:ns2=\"urn:ec.europa.eu:taxud:vies:services:checkVat:types\">"
                          "<ns2:countryCode>IT</ns2:countryCode><ns2:vatNumber>00743110157</ns2:vatNumber>"
                          "<ns2:requestDate>2024-03-05+01:00</ns2:requestDate><ns2:valid>")
            + valid + "</ns2:valid><ns2:name>ACME</ns2:name></ns2:checkVatResponse></env:Body></env:Envelope>";
    }
    void rispondi(QTcpSocket* s)
    {
        QByteArray corpo;
        QByteArray stato = "200 OK";
        ++richieste;
        Modo m = modo;
        for (auto it = perNumero.cbegin(); it != perNumero.cend(); ++it)
            if (richiesta.contains(">" + it.key() + "<")) m = it.value();
        switch (m) {
        case Modo::Valido: corpo = risposta("true"); break;
        case Modo::ValidoMaiuscolo: corpo = risposta("True"); break;
        case Modo::NonValido: corpo = risposta("false"); break;
        case Modo::Fault:
            stato = "500 Internal Server Error";
            corpo = "<env:Envelope xmlns:env=\"http://schemas.xmlsoap.org/soap/envelope/\"><env:Body><env:Fault>"
                    "<faultcode>env:Server</faultcode><faultstring>MS_UNAVAILABLE</faultstring></env:Fault>"
                    "</env:Body></env:Envelope>";
            break;
        case Modo::NonXml: corpo = "<html>Service down</html"; break;
        case Modo::Muto: return;
        }
        s->write("HTTP/1.1 " + stato + "\r\nContent-Type: text/xml;charset=UTF-8\r\nContent-Length: "
                 + QByteArray::number(corpo.size()) + "\r\nConnection: close\r\n\r\n" + corpo);
        s->disconnectFromHost();
    }
};

inline void impostaVies(const QString& url, int timeout)
{
    QSettings s(QStringLiteral("Ravo"), QStringLiteral("Ravo"));
    s.setValue(QStringLiteral("Parametri VIES/Indirizzo"), url);
    s.setValue(QStringLiteral("Parametri VIES/Timeout"), timeout);
}

} // namespace ravo::test
