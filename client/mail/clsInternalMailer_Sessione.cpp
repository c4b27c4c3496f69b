// The mailer's session: the SMTP and POP3 dialogue as a state machine driven by
// the replies, from the greeting to QUIT.
#include "mail/clsInternalMailer.h"
#include "mail/clsInternalMailer_Interno.h"
#include "mail/modInternalMailerMXQuery.h"
#include "runtime/RuntimeError.h"
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QHostInfo>
#include <QMimeDatabase>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace ravo::client {

using namespace mailer;

// Runs a mail session on the single socket m_sock, where m_fase names the reply that is awaited.
// The sending code clears a flag, sets m_fase, writes a command and waits in WaitForFlag.
// Meanwhile sckMail_DataArrival hands complete replies to gestisciRisposta, which checks the code
// against the phase and raises the flag or sends the next command itself. A reported failure sets
// m_abort, which ends the running wait, so callers test it after waiting. Flag and phase must be
// set before the command is written, or an old reply could satisfy the new wait.
void clsInternalMailer::rispostaInattesa(const QString& testo) {
    AddError((m_inPop3 ? QStringLiteral("Unexpected reply from the POP3 Host: ")
                       : QStringLiteral("Unexpected reply from the SMTP Host: ")) +
             testo);
    m_fase = Fase::Nessuna;
    ReportFailure();
}

// A user name or password leaves only inside an encrypted connection.
bool clsInternalMailer::inviaCredenziale(const QByteArray& riga) {
    // The socket itself is asked, not m_cifrato. On false the failure is already reported and
    // m_abort is set, so a caller may ignore the result: its next wait ends at once.
    if (!m_sock->isEncrypted()) {
        m_fase = Fase::Nessuna;
        AddError(kNoTls);
        ReportFailure();
        return false;
    }
    scriviDalGestore(riga);
    return true;
}

// For commands sent while a reply is being handled. The mark tells sckMail_DataArrival that input
// already in the buffer came too early to answer this command, and it is then refused as
// unexpected.
void clsInternalMailer::scriviDalGestore(const QByteArray& riga) {
    m_scrittoDalGestore = true;
    m_sock->write(riga);
}

// The code is the first three characters of the line in upper case, so "-ERR denied" arrives here
// as "-ER". Each "+OK" moves m_fase one step and sends the next command, until the answer to QUIT
// raises m_pop3Finito for OpenSession.
void clsInternalMailer::gestisciPop3(const QString& c, const QString& testo) {
    if (c == QLatin1String("-ER")) {
        AddError(m_fase == Fase::Pop3Stls ? kNoTls : testo);
        m_fase = Fase::Nessuna;
        m_pop3Finito = false;
        m_abort = true;
        ReportFailure();
        return;
    }
    if (c != QLatin1String("+OK")) {
        AddError(testo);
        m_fase = Fase::Nessuna;
        ReportFailure();
        return;
    }
    switch (m_fase) {
    case Fase::Pop3Saluto:
        // With implicit TLS the greeting already came encrypted, so USER can follow it directly;
        // otherwise STLS has to come first.
        if (m_implicitTls) {
            m_fase = Fase::Pop3User;
            inviaCredenziale(("USER " + m_username + "\r\n").toUtf8());
        } else {
            m_fase = Fase::Pop3Stls;
            scriviDalGestore("STLS\r\n");
        }
        break;
    case Fase::Pop3Stls:
        // Emptying the buffer also ends the reading loop of sckMail_DataArrival, so no line
        // received in clear is handled after the handshake. A "+OK" during the handshake has no
        // case here and counts as unexpected.
        m_fase = Fase::Handshake;
        svuotaRisposte();
        m_sock->startClientEncryption();
        break;
    case Fase::Pop3User:
        m_fase = Fase::Pop3Pass;
        inviaCredenziale(("PASS " + m_password + "\r\n").toUtf8());
        break;
    case Fase::Pop3Pass:
        m_fase = Fase::Pop3Quit;
        scriviDalGestore("QUIT\r\n");
        break;
    case Fase::Pop3Quit:
        m_fase = Fase::Nessuna;
        m_pop3Finito = true;
        break;
    default: rispostaInattesa(testo); break;
    }
}

// Receives the code of the last line of a reply together with all its lines. The order of the
// tests matters: closing comes first, then POP3, whose codes are not digits and would fail the
// SMTP check below.
void clsInternalMailer::gestisciRisposta(const QString& codice, const QStringList& righe) {
    const QString c = codice.toUpper();
    const QString testo = righe.join(kCrLf);
    if (m_inChiusura) { // only the answer to QUIT matters now
        m_accettato = true;
        return;
    }
    if (m_inPop3) {
        gestisciPop3(c, testo);
        return;
    }
    const auto risposta = [&](std::initializer_list<const char*> attese) {
        for (const char* a : attese)
            if (c == QLatin1String(a)) return true;
        return false;
    };
    // A refusal (and any line that is no reply) fails the send with the server's own text.
    if (c.isEmpty() || (c[0] != QLatin1Char('2') && c[0] != QLatin1Char('3'))) {
        AddError(testo);
        m_fase = Fase::Nessuna;
        ReportFailure();
        return;
    }
    // These informational replies leave phase and flag as they are, so the wait for the real
    // answer goes on.
    if (risposta({"211", "214"})) return;
    switch (m_fase) {
    case Fase::Saluto:
    case Fase::StartTls:
        // The break leaves the switch for rispostaInattesa at the end: a 250 where 220 is due is
        // positive, yet it still ends the session.
        if (!risposta({"220"})) break;
        m_accettato = true;
        if (m_fase == Fase::StartTls) {
            // The encryption is not started here: avviaTls waits for m_accettato and then starts
            // it.
            m_fase = Fase::Handshake;
            svuotaRisposte();
        } else {
            m_fase = Fase::Nessuna;
        }
        return;
    case Fase::Hello:
        if (!risposta({"250"})) break;
        m_fase = Fase::Nessuna;
        m_accettato = true;
        for (const QString& r : righe) {
            // Four characters cover the code and its separator: "250-AUTH PLAIN LOGIN" becomes
            // "AUTH PLAIN LOGIN" and raises m_loginOfferto. The offers are only raised here, so
            // OpenSession must clear them before a new greeting.
            const QString u = r.mid(4).trimmed().toUpper();
            if (u.contains(QLatin1String("AUTH")) && u.contains(QLatin1String("LOGIN"))) m_loginOfferto = true;
            if (u == QLatin1String("STARTTLS")) m_starttlsOfferto = true;
            if (u == QLatin1String("DSN")) m_dsnOfferto = true;
        }
        return;
    case Fase::AuthLogin:
    case Fase::AuthUtente: {
        if (!risposta({"334"})) break;
        // "Username:" or "User Name": the words count, not the blanks between them.
        const QString sfida = DecodeBase64String(righe.last().mid(4).trimmed()).remove(QLatin1Char(' '));
        // The phase names the step already done: in AuthLogin the server must now ask for the user
        // name, in AuthUtente for the password.
        const bool utente = m_fase == Fase::AuthLogin;
        if (sfida.contains(utente ? QLatin1String("username") : QLatin1String("password"), Qt::CaseInsensitive)) {
            // The phase moves on before the write, because inviaCredenziale resets it to Nessuna
            // when it refuses to send.
            m_fase = utente ? Fase::AuthUtente : Fase::AuthPassword;
            inviaCredenziale(Base64EncodeString(utente ? m_username : m_password).toLatin1());
        } else {
            // The exchange is cancelled; the server's refusal ends the send.
            m_fase = Fase::AuthAnnullata;
            scriviDalGestore("*\r\n");
        }
        return;
    }
    default: {
        // The steps whose reply only raises a flag.
        const struct {
            Fase fase;
            std::initializer_list<const char*> codici;
            bool* flag;
        } semplici[] = {{Fase::AuthPassword, {"235"}, &m_loggato},
                        {Fase::MailFrom, {"250"}, &m_accettato},
                        {Fase::RcptTo, {"250", "251"}, &m_accettato},
                        {Fase::Data, {"354"}, &m_datiPronti},
                        {Fase::FineDati, {"250"}, &m_accettato}};
        for (const auto& p : semplici)
            if (p.fase == m_fase && risposta(p.codici)) {
                // With the phase cleared, a second positive reply that nobody asked for matches no
                // row and ends as unexpected.
                m_fase = Fase::Nessuna;
                *p.flag = true;
                return;
            }
        break;
    }
    }
    rispostaInattesa(testo);
}

// Returns true only with a session ready for MAIL FROM; one already connected is used again
// without any dialogue. A false does not always mean that SendFailed was raised: a missing SMTP
// host leaves its error pending, and an exception leaves only a status. Send and the monitor
// window cover these cases.
bool clsInternalMailer::OpenSession() {
    try {
        if (statoSocket() == 7) return true;
        if (statoSocket() != 0) chiudiSocket();
        if (m_smtpHost.isEmpty()) m_smtpHost = MXQuery(QString());
        if (m_smtpHost.isEmpty()) {
            AddError(kErrSmtpHost);
            return false;
        }
        if (m_usePopAuth) {
            Q_EMIT Status(QStringLiteral("Connecting to POP3 Server (") + m_pop3Host + QStringLiteral(")..."));
            // A leftover m_abort would end every wait below before it began.
            m_abort = false;
            m_connesso = false;
            m_pop3Finito = false;
            m_fase = Fase::Nessuna;
            if (m_pop3Host.isEmpty()) {
                AddError(kErrPopHost);
                ReportFailure();
                return false;
            }
            // USER and PASS only inside TLS: implicit TLS on port 995, else STLS on port 110.
            m_inPop3 = true;
            // Mode and phase are set before connecting, because the wait inside collega also reads
            // replies: the greeting may be handled before collega returns.
            m_fase = Fase::Pop3Saluto;
            if (!collega(m_pop3Host, portePop3[m_implicitTls ? 1 : 0], m_implicitTls)) {
                m_inPop3 = false;
                // When m_abort is set the failure has already been reported, and a second report
                // would raise SendFailed twice.
                if (!m_abort) ReportTimeout();
                return false;
            }
            if (!m_implicitTls) {
                // The greeting asks for STLS; its "+OK" starts the encryption.
                if (!WaitForFlag(Attesa::Cifrato, m_connectTimeout, false)) {
                    m_inPop3 = false;
                    if (!m_abort) {
                        AddError(kNoTls);
                        ReportFailure();
                    }
                    return false;
                }
                if (m_abort) {
                    m_inPop3 = false;
                    return false;
                }
                // After STLS the server sends no second greeting, so no reply would trigger USER;
                // it is sent from here.
                m_fase = Fase::Pop3User;
                inviaCredenziale(("USER " + m_username + "\r\n").toUtf8());
            }
            WaitForFlag(Attesa::Pop3Finito, m_connectTimeout, false);
            m_inPop3 = false;
            m_fase = Fase::Nessuna;
            // The same socket serves SMTP next, so the POP3 connection, its buffer and its phase
            // must be gone first.
            chiudiSocket();
            if (m_abort) return false;
            Q_EMIT Status(QStringLiteral("POP3 Authentication Successful..."));
        }
        m_accettato = m_datiPronti = m_loginOfferto = m_loggato = false;
        m_starttlsOfferto = m_dsnOfferto = false;
        m_abort = false;
        m_connesso = false;
        if (statoSocket() != 0) chiudiSocket();
        // The flags are cleared above and not after collega, since the greeting may arrive while
        // collega still waits; its m_accettato would be lost and the next wait would time out.
        m_fase = Fase::Saluto;
        Q_EMIT Status(QStringLiteral("Connecting to SMTP Server (") + m_smtpHost + QStringLiteral(")..."));
        collega(m_smtpHost, quint16(m_smtpPort), m_implicitTls);
        if (m_abort) return false;
        WaitForFlag(Attesa::Accettato, m_connectTimeout, false);
        if (m_abort) return false;
        if (statoSocket() != 7 || !m_connesso || !m_accettato) {
            ReportTimeout();
            return false;
        }
        const qsizetype chiocciola = m_from.indexOf(QLatin1Char('@'));
        // The part after the first "@" introduces the client: "a@b" gives "b". Without "@" the
        // whole sender text is used.
        const QString dominio = chiocciola >= 0 ? m_from.mid(chiocciola + 1) : m_from;
        // AUTH, DSN and STARTTLS are announced only in the answer to EHLO; when none of them is
        // wanted, HELO is enough.
        const bool ehlo = m_useAuth || m_requestDsn || m_requireTls;
        Q_EMIT Status(QStringLiteral("Initializing Communications..."));
        m_accettato = false;
        m_fase = Fase::Hello;
        inviaTesto(((ehlo ? "EHLO " : "HELO ") + dominio + "\r\n").toUtf8());
        if (!WaitForFlag(Attesa::Accettato, m_connectTimeout, true)) return false;
        // The password never crosses the network in clear.
        if ((m_useAuth || m_requireTls) && !m_cifrato) {
            if (!m_starttlsOfferto) {
                AddError((m_useAuth ? kNoTls : QStringLiteral("An encrypted connection was asked")) +
                         QStringLiteral(" (STARTTLS not offered by the SMTP Host)"));
                ReportFailure();
                return false;
            }
            if (!avviaTls()) return false;
            // Offers read in clear do not count inside TLS, so they are forgotten and asked for
            // again with a second EHLO. m_accettato is still true from STARTTLS and would satisfy
            // the next wait.
            m_accettato = m_loginOfferto = m_dsnOfferto = false;
            m_fase = Fase::Hello;
            inviaTesto(("EHLO " + dominio + "\r\n").toUtf8());
            if (!WaitForFlag(Attesa::Accettato, m_connectTimeout, true)) return false;
        }
        if (m_useAuth) {
            // An offer noted from the EHLO reply ends this wait at once; without one it lasts its
            // 5 seconds and the session goes on with no login.
            WaitForFlag(Attesa::LoginOfferto, 5, false);
            if (m_abort) return false;
            if (m_loginOfferto) {
                Q_EMIT Status(QStringLiteral("Sending Login Authentication..."));
                m_fase = Fase::AuthLogin;
                inviaTesto("AUTH LOGIN\r\n");
                // One wait covers the whole exchange, as gestisciRisposta answers both challenges.
                // It lasts at least 5 seconds, even with a connect timeout of 2.
                if (!WaitForFlag(Attesa::Loggato, qMax(5, m_connectTimeout), false)) {
                    Q_EMIT Status(QStringLiteral("Host Login Failed!"));
                    // A refusal was already reported with the server's text; this report is for a
                    // login that got no final answer.
                    if (!m_fallimentoSegnalato) {
                        AddError(QStringLiteral("Host Login Failed!"));
                        ReportFailure();
                    }
                    m_abort = true;
                    return false;
                }
                Q_EMIT Status(QStringLiteral("Host Login OK!"));
                if (m_abort) return false;
            } else {
                Q_EMIT Status(QStringLiteral("Login Not Supported by Host, Continuing..."));
            }
        }
        return true;
    } catch (const std::exception& e) {
        const auto* re = dynamic_cast<const RuntimeError*>(&e);
        Q_EMIT Status(QStringLiteral("Connect error: ") + (re ? re->Description() : QString::fromLocal8Bit(e.what())));
        return false;
    }
}

void clsInternalMailer::CloseSession() {
    if (statoSocket() != 0) Q_EMIT Status(QStringLiteral("Closing Connection..."));
    if (statoSocket() == 7) {
        m_accettato = false;
        m_sock->write("QUIT\r\n");
        // WaitForFlag gives up as soon as it sees m_abort, so it is lowered for at most 2 seconds
        // and then restored, and the callers still see the failure.
        const bool abortPrima = m_abort;
        m_abort = false; // the polite QUIT is waited for also after a failure
        m_inChiusura = true;
        WaitForFlag(Attesa::Accettato, 2, false);
        m_inChiusura = false;
        m_abort = abortPrima;
    }
    m_chiudiDopo = false;
    chiudiSocket();
}

bool clsInternalMailer::Connect() {
    // Keeps the session open after Send, so several messages can use it until Disconnect.
    m_persistentConnection = true;
    m_fallimentoSegnalato = false;
    return OpenSession();
}

void clsInternalMailer::Disconnect() {
    m_persistentConnection = false;
    CloseSession();
}

// Every end of Send other than SendSuccesful raises SendFailed.
void clsInternalMailer::Send() {
    m_fallimentoSegnalato = false;
    m_successo = false;
    try {
        invioInterno();
    } catch (const std::exception& e) {
        const auto* re = dynamic_cast<const RuntimeError*>(&e);
        AddError(re ? re->Description() : QString::fromLocal8Bit(e.what()));
        ReportFailure();
    }
    // Catches the ends that reported nothing, such as OpenSession returning false after an
    // exception; with no error noted the cause given is a timeout.
    if (!m_successo && !m_fallimentoSegnalato) {
        if (m_errors.isEmpty()) AddError(kTimeout);
        ReportFailure();
    }
    // ReportFailure does not close the socket while a reply is being handled; if no wait has done
    // the postponed close, it happens here.
    if (m_chiudiDopo) {
        m_chiudiDopo = false;
        CloseSession();
    }
}

// Returns without a result: whoever ends early leaves m_successo false, and Send draws the
// conclusion. The checks come before any network traffic and are reported together in one
// SendFailed.
void clsInternalMailer::invioInterno() {
    if (m_from.isEmpty()) AddError(kErrFrom);
    if (m_asHtml && m_encodeType == 1) AddError(QStringLiteral("Sending HTML requires MIME encoding"));
    if (m_to.isEmpty() && m_cc.isEmpty() && m_bcc.isEmpty())
        AddError(QStringLiteral("No Recipient E-mail Address Specified"));
    if (qint64(m_to.size()) + m_cc.size() + m_bcc.size() > m_maxRecipients)
        AddError(QStringLiteral("Too many recipients"));
    // Names pair with addresses by position: with 3 addresses and 1 name, two empty names are
    // added; surplus names are dropped.
    if (!m_to.isEmpty()) m_toNames.resize(m_to.size());
    if (!m_cc.isEmpty()) m_ccNames.resize(m_cc.size());
    if (!m_errors.isEmpty()) {
        ReportFailure();
        return;
    }
    EmbedHtmlFiles();
    m_stimata = EstimateMessageSize();
    m_abort = false;
    if (statoSocket() != 7 && !OpenSession()) return;
    // Reset after the session is open, so that the greeting and login commands do not count in the
    // percentage of the message.
    m_byteInviati = 0;
    Q_EMIT Status(QStringLiteral("Sending Sender Information..."));
    m_accettato = false;
    m_fase = Fase::MailFrom;
    inviaTesto(("MAIL FROM: <" + m_from + ">\r\n").toUtf8());
    if (!WaitForFlag(Attesa::Accettato, m_messageTimeout, true) || m_abort) return;
    Q_EMIT Status(QStringLiteral("Sending Recipient Information..."));
    const QByteArray notifica =
        m_requestDsn && m_dsnOfferto ? QByteArray(" NOTIFY=SUCCESS,FAILURE,DELAY") : QByteArray();
    // Every address of the three lists gets its own RCPT TO: 2, 1 and 1 addresses make 4 commands.
    // One refusal ends the whole send before DATA.
    for (const QStringList* lista : {&m_to, &m_cc, &m_bcc}) {
        for (const QString& a : *lista) {
            m_accettato = false;
            m_fase = Fase::RcptTo;
            inviaTesto("RCPT TO: <" + a.trimmed().toUtf8() + ">" + notifica + "\r\n");
            if (!WaitForFlag(Attesa::Accettato, m_messageTimeout, true) || m_abort) return;
        }
    }
    Q_EMIT Status(QStringLiteral("Sending Message..."));
    m_datiPronti = false;
    m_fase = Fase::Data;
    inviaTesto("DATA\r\n");
    if (!WaitForFlag(Attesa::DatiPronti, m_messageTimeout, true) || m_abort) return;
    // The pieces go to the socket in blocks: one system call for every 11,400 bytes
    // of a file cost as much as the copying itself.
    QByteArray blocco;
    const auto consegna = [&] {
        if (blocco.isEmpty()) return;
        inviaTesto(blocco);
        blocco.clear();
        // What the system takes at once leaves now, not at the next event loop.
        m_sock->flush();
    };
    ScriviMessaggio(
        [&](const QByteArray& b) {
            // Only with nothing pending may a large piece skip the block; otherwise it would
            // overtake the shorter pieces before it.
            if (blocco.isEmpty() && b.size() >= kBloccoInvio) {
                // A block of a file goes as it is.
                inviaTesto(b);
                m_sock->flush();
            } else {
                // Short pieces grow a block in place: the socket keeps the last one
                // until it is sent.
                if (blocco.isEmpty()) blocco.reserve(kBloccoInvio + kChunk * 2);
                blocco += b;
                if (blocco.size() < kBloccoInvio) return;
                consegna();
            }
            // Both counts are needed: bytes still to be encrypted and bytes encrypted but not yet
            // written. Waiting here keeps a large attachment from piling up in memory.
            if (m_sock->bytesToWrite() + m_sock->encryptedBytesToWrite() > kFinestraInvio)
                attendiSvuotamento(kFinestraInvio);
        },
        // After a file the next part follows as the socket drains below 4,096 bytes.
        [&] {
            consegna();
            attendiSvuotamento(kSogliaBuffer);
        });
    // The last, partly filled block must leave before the final dot.
    if (!m_abort) consegna();
    if (m_abort) return;
    m_accettato = false;
    m_fase = Fase::FineDati;
    // The dot ends the message only when alone on its line, so the text before it must have closed
    // its own line.
    inviaTesto(".\r\n");
    if (!WaitForFlag(Attesa::Accettato, m_messageTimeout, true) || m_abort) return;
    Q_EMIT Progress(100);
    Q_EMIT Status(QStringLiteral("Transmission Complete..."));
    if (!m_persistentConnection) CloseSession();
    // Set only after the server has accepted the message; Send takes any earlier return as a
    // failure.
    m_successo = true;
    Q_EMIT SendSuccesful();
}

} // namespace ravo::client
