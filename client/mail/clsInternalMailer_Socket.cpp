// The mailer's socket: connecting (plain or TLS), waiting for a reply without
// letting user input through, reading reply lines, and sending with bounded memory.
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

int clsInternalMailer::statoSocket() const {
    switch (m_sock->state()) {
    case QAbstractSocket::UnconnectedState: return 0;
    case QAbstractSocket::ConnectedState: return 7;
    default: return 3;
    }
}

void clsInternalMailer::sveglia() {
    if (m_svegliaLoop) m_svegliaLoop();
}

bool clsInternalMailer::flag(Attesa f) const {
    switch (f) {
    case Attesa::Connesso: return m_connesso;
    case Attesa::Accettato: return m_accettato;
    case Attesa::DatiPronti: return m_datiPronti;
    case Attesa::LoginOfferto: return m_loginOfferto;
    case Attesa::Loggato: return m_loggato;
    case Attesa::Pop3Finito: return m_pop3Finito;
    case Attesa::Cifrato: return m_cifrato;
    }
    return false;
}

// Waits on the socket's signals in a local loop that lets no user input through;
// the time is elapsed time, so a wait across midnight lasts its full length.
bool clsInternalMailer::WaitForFlag(Attesa f, qint32 secondi, bool segnalaTimeout) {
    if (secondi < 1) return false;
    const QDeadlineTimer scadenza(qint64(secondi) * 1000);
    ++m_attese;
    auto precedente = m_svegliaLoop;
    bool esito = false;
    for (;;) {
        sckMail_DataArrival();
        // A failure reported meanwhile wins over the flag: a reply after the awaited
        // one may have ended the session.
        if (m_abort) break;
        if (flag(f)) {
            esito = true;
            break;
        }
        if (scadenza.hasExpired()) {
            if (segnalaTimeout) ReportTimeout();
            break;
        }
        QEventLoop loop;
        QTimer t;
        t.setSingleShot(true);
        connect(&t, &QTimer::timeout, &loop, &QEventLoop::quit);
        m_svegliaLoop = [&loop] { loop.quit(); };
        t.start(int(qBound(qint64(1), scadenza.remainingTime(), qint64(1000))));
        if (m_sock->bytesAvailable() == 0) loop.exec(QEventLoop::ExcludeUserInputEvents);
        m_svegliaLoop = precedente;
    }
    m_svegliaLoop = precedente;
    --m_attese;
    if (m_chiudiDopo && !m_inGestore) {
        m_chiudiDopo = false;
        CloseSession();
    }
    return esito;
}

void clsInternalMailer::inviaTesto(const QByteArray& righe) {
    if (statoSocket() != 7) throw RuntimeError(40006, QStringLiteral("Socket not Open"));
    m_sock->write(righe);
}

// Replies are read as lines; a reply of several lines ("250-...") is complete at
// its last line, and its code decides.
void clsInternalMailer::sckMail_DataArrival() {
    if (statoSocket() != 7) return;
    m_buffer += m_sock->readAll();
    qsizetype inizio = 0;
    for (;;) {
        const qsizetype fine = m_buffer.indexOf("\r\n", inizio);
        if (fine < 0) break;
        const QString riga = QString::fromUtf8(m_buffer.mid(inizio, fine - inizio));
        inizio = fine + 2;
        m_righeRisposta << riga;
        if (m_inPop3 || riga.size() < 4 || riga[3] != QLatin1Char('-')) {
            const QStringList righe = m_righeRisposta;
            m_righeRisposta.clear();
            m_inGestore = true;
            m_scrittoDalGestore = false;
            gestisciRisposta(riga.left(3), righe);
            m_inGestore = false;
            // A reply that starts TLS empties the buffer: nothing read before the
            // handshake is taken as a reply after it.
            if (m_buffer.isEmpty()) {
                inizio = 0;
                break;
            }
            if (m_abort) break;
            // What was read before the handler's command left cannot answer it.
            if (m_scrittoDalGestore && inizio < m_buffer.size()) {
                const qsizetype f = m_buffer.indexOf("\r\n", inizio);
                rispostaInattesa(QString::fromUtf8(m_buffer.mid(inizio, f < 0 ? -1 : f - inizio)));
                break;
            }
        }
    }
    m_buffer.remove(0, inizio);
}

// Everything received so far is dropped: the lines before STARTTLS or STLS.
void clsInternalMailer::svuotaRisposte() {
    m_buffer.clear();
    m_righeRisposta.clear();
    m_sock->readAll();
}

void clsInternalMailer::sckMail_SendProgress(qint64 byteInviati) {
    m_byteInviati += byteInviati;
    qint32 perc = 0;
    if (m_stimata > 0) perc = qint32(std::nearbyint(float(m_byteInviati) / float(m_stimata) * 100.0f));
    perc = qMin(perc, 100);
    if (perc != m_ultimaPercentuale) {
        m_ultimaPercentuale = perc;
        // The QUIT of a closing or failed session is no progress of the message.
        if (statoSocket() == 7 && !m_inChiusura && !m_fallimentoSegnalato) Q_EMIT Progress(perc);
    }
}

void clsInternalMailer::ReportFailure() {
    QString spiegazione;
    for (const QString& e : std::as_const(m_errors)) spiegazione += e + kCrLf;
    m_fallimentoSegnalato = true;
    m_abort = true;
    m_errors.clear();
    Q_EMIT SendFailed(spiegazione);
    if (statoSocket() != 0) {
        if (m_inGestore)
            m_chiudiDopo = true;
        else
            CloseSession();
    }
}

void clsInternalMailer::ReportTimeout() {
    AddError(kTimeout);
    ReportFailure();
}

void clsInternalMailer::chiudiSocket() {
    m_sock->abort();
    m_buffer.clear();
    m_righeRisposta.clear();
    m_fase = Fase::Nessuna;
    m_connesso = false;
    m_cifrato = false;
}

bool clsInternalMailer::collega(const QString& host, quint16 porta, bool tls) {
    m_remoteHost = host;
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    if (!autoritaAggiuntive().isEmpty()) {
        QList<QSslCertificate> ca = conf.caCertificates();
        ca += autoritaAggiuntive();
        conf.setCaCertificates(ca);
    }
    conf.setPeerVerifyMode(QSslSocket::VerifyPeer);
    m_sock->setSslConfiguration(conf);
    m_sock->setPeerVerifyName(host);
    for (int tentativo = 0; tentativo < m_connectRetry; ++tentativo) {
        if (statoSocket() == 7) {
            m_connesso = true;
            break;
        }
        m_connesso = false;
        if (statoSocket() == 0) {
            if (tls)
                m_sock->connectToHostEncrypted(host, porta);
            else
                m_sock->connectToHost(host, porta);
        }
        if (WaitForFlag(tls ? Attesa::Cifrato : Attesa::Connesso, m_connectTimeout, false)) break;
        if (m_abort) return false;
        if (m_sock->state() != QAbstractSocket::ConnectingState && m_sock->state() != QAbstractSocket::HostLookupState)
            chiudiSocket();
    }
    return m_connesso && (!tls || m_cifrato);
}

bool clsInternalMailer::avviaTls() {
    Q_EMIT Status(QStringLiteral("Starting TLS..."));
    m_accettato = false;
    m_fase = Fase::StartTls;
    inviaTesto("STARTTLS\r\n");
    if (!WaitForFlag(Attesa::Accettato, m_connectTimeout, true) || m_abort) return false;
    svuotaRisposte();
    m_sock->startClientEncryption();
    if (!WaitForFlag(Attesa::Cifrato, m_connectTimeout, false)) {
        if (!m_fallimentoSegnalato) {
            AddError(QStringLiteral("TLS negotiation with the SMTP Host failed"));
            ReportFailure();
        }
        return false;
    }
    m_fase = Fase::Nessuna;
    return !m_abort;
}

// Lets the socket drain down to soglia bytes; every progress starts a new deadline
// of MessageTimeout seconds.
bool clsInternalMailer::attendiSvuotamento(qint64 soglia) {
    auto pendenti = [this] { return m_sock->bytesToWrite() + m_sock->encryptedBytesToWrite(); };
    QDeadlineTimer scadenza(qint64(m_messageTimeout) * 1000);
    qint64 ultimo = pendenti();
    ++m_attese;
    auto precedente = m_svegliaLoop;
    while (pendenti() > soglia && !m_abort) {
        if (statoSocket() != 7) throw RuntimeError(40006, QStringLiteral("Socket not Open"));
        if (scadenza.hasExpired()) {
            m_svegliaLoop = precedente;
            --m_attese;
            ReportTimeout();
            return false;
        }
        QEventLoop loop;
        QTimer t;
        t.setSingleShot(true);
        connect(&t, &QTimer::timeout, &loop, &QEventLoop::quit);
        m_svegliaLoop = [&loop] { loop.quit(); };
        t.start(int(qBound(qint64(1), scadenza.remainingTime(), qint64(1000))));
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (m_sock->bytesAvailable() > 0) sckMail_DataArrival();
        if (pendenti() != ultimo) {
            ultimo = pendenti();
            scadenza = QDeadlineTimer(qint64(m_messageTimeout) * 1000);
        }
    }
    m_svegliaLoop = precedente;
    --m_attese;
    return !m_abort;
}

} // namespace ravo::client
