// "mail [--mb N] [--turns N]": a message with an N MB attachment (default 20) sent through
// clsInternalMailer.Send to a loopback SMTP sink of this workload, against the same
// encoded message bytes written straight to a loopback socket.
#include "Workloads.h"
#include "BenchComune.h"
#include "mail/clsInternalMailer.h"
#include <QFile>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace ravo::bench {

namespace {

// A loopback listener on a free port; serve() runs in its own thread.
struct Pozzo {
    int ascolto = -1;
    quint16 porta = 0;
    // Written by the serving thread without a lock, so it may be read only after that thread is
    // joined.
    qint64 ricevuti = 0;
    // Port 0 lets the system choose a free port, read back with getsockname. Listening starts
    // here, before the thread does, so a client that connects ahead of accept waits in the queue
    // instead of being refused.
    Pozzo()
    {
        ascolto = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(ascolto, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(ascolto, 1);
        socklen_t l = sizeof a;
        ::getsockname(ascolto, reinterpret_cast<sockaddr*>(&a), &l);
        porta = ntohs(a.sin_port);
    }
    ~Pozzo() { ::close(ascolto); }
    // MSG_NOSIGNAL turns a write to a closed connection into an error, where a SIGPIPE would end
    // the program.
    static void scrivi(int s, const char* t) { (void)!::send(s, t, std::strlen(t), MSG_NOSIGNAL); }
    // Bytes until the peer closes.
    void grezzo()
    {
        const int s = ::accept(ascolto, nullptr, nullptr);
        char buf[65536];
        for (ssize_t n; (n = ::recv(s, buf, sizeof buf, 0)) > 0;)
            ricevuti += n;
        ::close(s);
    }
    // An SMTP dialogue: every command accepted, DATA read until the end-of-data line.
    void smtp()
    {
        const int s = ::accept(ascolto, nullptr, nullptr);
        scrivi(s, "220 pozzo\r\n");
        // TCP keeps no message boundaries: a command or the end-of-data line may arrive in pieces,
        // so the bytes gather here until complete.
        std::string buf;
        bool dati = false;
        char b[65536];
        for (ssize_t n; (n = ::recv(s, b, sizeof b, 0)) > 0;) {
            buf.append(b, size_t(n));
            if (dati) {
                // The received piece is counted whole, the end-of-data line included.
                ricevuti += n;
                const size_t fine = buf.find("\r\n.\r\n");
                if (fine == std::string::npos) {
                    // The end mark is 5 bytes long, so at most 4 can be left over from an earlier
                    // piece; keeping 8 is enough to find one that was split. Dropping the rest
                    // avoids searching the attachment again at each read.
                    if (buf.size() > 8)
                        buf.erase(0, buf.size() - 8);
                    continue;
                }
                buf.erase(0, fine + 5);
                dati = false;
                scrivi(s, "250 ok\r\n");
            }
            // Handles the complete lines and leaves a partial one in buf. It stops once DATA is
            // seen, because what follows is message text and not commands.
            for (size_t i; !dati && (i = buf.find("\r\n")) != std::string::npos;) {
                const std::string riga = buf.substr(0, i);
                buf.erase(0, i + 2);
                if (riga == "DATA") {
                    dati = true;
                    scrivi(s, "354 avanti\r\n");
                } else if (riga == "QUIT") {
                    // The loop does not end here but when the client closes its side and recv
                    // returns 0.
                    scrivi(s, "221 ciao\r\n");
                } else {
                    scrivi(s, "250 ok\r\n");
                }
            }
        }
        ::close(s);
    }
};

double secondi(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int Mail(const QStringList& argomenti)
{
    int mb = 20;
    const int i = int(argomenti.indexOf(QStringLiteral("--mb")));
    // An option without a value keeps the default; text that is not a number converts to 0 and is
    // raised to 1.
    if (i >= 0 && i + 1 < argomenti.size())
        mb = qMax(1, argomenti[i + 1].toInt());
    int turni = 7;
    const int j = int(argomenti.indexOf(QStringLiteral("--turns")));
    if (j >= 0 && j + 1 < argomenti.size())
        turni = qMax(1, argomenti[j + 1].toInt());
    QTemporaryDir dir;
    const QString allegato = dir.filePath(QStringLiteral("allegato.bin"));
    {
        QFile f(allegato);
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        QByteArray blocco(1 << 20, '\0');
        for (int k = 0; k < mb; ++k) {
            // A repeating pattern shifted by 7 from one block to the next: byte 2 of block 3 is
            // 262 + 21 = 283, stored as 27.
            for (int j = 0; j < blocco.size(); ++j)
                blocco[j] = char((j * 131 + k * 7) & 0xFF);
            f.write(blocco);
        }
    }
    // Both sides use these same settings, so the composed message matches the one Send transmits.
    auto prepara = [&](client::clsInternalMailer& m, quint16 porta) {
        m.setSMTPHostValidation(0);
        m.setSMTPHost(QStringLiteral("127.0.0.1"));
        m.setSMTPPort(porta);
        m.setFrom(QStringLiteral("bench@example.it"));
        m.setRecipient(QStringLiteral("pozzo@example.it"));
        m.setSubject(QStringLiteral("Allegato"));
        m.setMessage(QStringLiteral("Il file richiesto."));
        m.setAttachmentList({allegato});
    };

    // The mail object's Send.
    qint64 byteSend = 0;
    // Stays false after a single failed turn, and the workload then returns 1 without printing a
    // ratio.
    bool riuscito = true;
    const auto invio = [&] {
        Pozzo p;
        // The sink must run before Send, which waits for the server's greeting on the calling
        // thread.
        std::thread t([&p] { p.smtp(); });
        client::clsInternalMailer m;
        prepara(m, p.porta);
        bool fatto = false;
        QObject::connect(&m, &client::clsInternalMailer::SendSuccesful, [&fatto] { fatto = true; });
        QObject::connect(&m, &client::clsInternalMailer::SendFailed,
                         [](const QString& e) { std::fprintf(stderr, "mail: %s\n", qPrintable(e)); });
        const auto t0 = std::chrono::steady_clock::now();
        m.Send();
        const double s = secondi(t0);
        // smtp() returns once the mailer has closed its connection; this wait falls outside the
        // measured time.
        t.join();
        byteSend = p.ricevuti;
        riuscito = riuscito && fatto;
        return s;
    };

    // The same encoded bytes written straight to a loopback socket.
    QByteArray testo;
    {
        client::clsInternalMailer m;
        prepara(m, 25);
        testo = m.ComponiMessaggio();
        // The end-of-data line is added because the sink counts it for Send as well.
        testo += ".\r\n";
    }
    const auto grezzo = [&] {
        Pozzo p;
        std::thread t([&p] { p.grezzo(); });
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(p.porta);
        const auto t0 = std::chrono::steady_clock::now();
        if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
            for (qsizetype off = 0; off < testo.size();) {
                // send may accept fewer bytes than asked, so off advances by what was actually
                // taken.
                const ssize_t n = ::send(s, testo.constData() + off, size_t(testo.size() - off), MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                off += n;
            }
        }
        ::close(s);
        // Joined before the clock is read: send returns when the system has buffered the bytes,
        // and the time must run until the receiver has read them all.
        t.join();
        return secondi(t0);
    };
    // Medians of turns: one send lasts a fraction of a second, at the mercy of the
    // machine's other work.
    const Mediane m = InTurni(turni, invio, grezzo);
    if (!riuscito)
        return 1;
    const double tSend = m.servizio, tGrezzo = m.raw;
    std::printf("mail: %d MB attachment, message %.1f MB; Send %.3f s; bare loopback write %.3f s; ratio %.2f"
                "  (medians of %d turns)\n",
                mb, double(byteSend) / 1048576.0, tSend, tGrezzo, m.ratio, turni);
    return 0;
}

} // namespace ravo::bench
