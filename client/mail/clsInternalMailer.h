// clsInternalMailer: the program's own SMTP client. One object describes one
// message (sender, recipients, subject, body, attachments, priority, receipt) and
// the account it leaves through (SMTP server and port, AUTH LOGIN, POP3 before
// SMTP), and delivers it with Send over a socket of its own.
//
// Setters never raise: a refused value leaves an English text among the pending
// errors, and the next Send fails with it. The password lives in memory only: it
// is never saved, never put in a Status or SendFailed text, and crosses the
// network only inside an encrypted connection.
//
// Text is UTF-8 on the wire: body parts declare charset="utf-8" (quoted-printable
// when not ASCII), header words are "=?UTF-8?B?...?=", attachment names outside
// ASCII go out as RFC 2231 parameters.
#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QSslSocket;

namespace ravo::client {

class clsInternalMailer : public QObject {
    Q_OBJECT
public:
    explicit clsInternalMailer(QObject* parent = nullptr);
    ~clsInternalMailer() override;

    // ---- Properties ----
    bool AsHTML() const { return m_asHtml; }
    void setAsHTML(bool v) { m_asHtml = v; }
    // The attachment paths joined by Delimiter; the setter splits at Delimiter.
    QString Attachment() const;
    void setAttachment(const QString& v);
    // The same list without splitting (a path may hold the delimiter).
    QStringList AttachmentList() const { return m_attachments; }
    void setAttachmentList(const QStringList& paths);
    QString BccRecipient() const { return unisci(m_bcc); }
    void setBccRecipient(const QString& v);
    QString CcDisplayName() const { return unisci(m_ccNames); }
    void setCcDisplayName(const QString& v);
    QString CcRecipient() const { return unisci(m_cc); }
    void setCcRecipient(const QString& v);
    qint32 ConnectRetry() const { return m_connectRetry; }
    void setConnectRetry(qint32 v);
    qint32 ConnectTimeout() const { return m_connectTimeout; }
    void setConnectTimeout(qint32 v);
    QString ContentBase() const { return m_contentBase; }
    void setContentBase(const QString& v);
    QString Delimiter() const { return m_delimiter; }
    void setDelimiter(const QString& v);
    qint32 EmailAddressValidation() const { return m_emailValidation; }
    void setEmailAddressValidation(qint32 v);
    qint32 EncodeType() const { return m_encodeType; }
    void setEncodeType(qint32 v);
    QString From() const { return m_from; }
    void setFrom(const QString& v);
    QString FromDisplayName() const { return m_fromDisplayName; }
    void setFromDisplayName(const QString& v);
    qint32 MaxRecipients() const { return m_maxRecipients; }
    void setMaxRecipients(qint32 v);
    // The body as prepared (CR LF breaks, dot-stuffed, folded at 998 characters).
    QString Message() const { return m_message; }
    void setMessage(const QString& v);
    qint32 MessageTimeout() const { return m_messageTimeout; }
    void setMessageTimeout(qint32 v);
    QString password() const { return m_password; }
    void setpassword(const QString& v) { m_password = v; }
    bool PersistentSettings() const { return m_persistent; }
    void setPersistentSettings(bool v);
    qint32 Priority() const { return m_priority; }
    void setPriority(qint32 v);
    bool Receipt() const { return m_receipt; }
    void setReceipt(bool v) { m_receipt = v; }
    QString Recipient() const { return unisci(m_to); }
    void setRecipient(const QString& v);
    QString RecipientDisplayName() const { return unisci(m_toNames); }
    void setRecipientDisplayName(const QString& v);
    QString ReplyToAddress() const { return m_replyTo; }
    void setReplyToAddress(const QString& v);
    QString POP3Host() const { return m_pop3Host; }
    void setPOP3Host(const QString& v);
    QString SMTPHost() const { return m_smtpHost; }
    void setSMTPHost(const QString& v);
    qint32 SMTPHostValidation() const { return m_hostValidation; }
    void setSMTPHostValidation(qint32 v);
    qint32 SMTPPort() const { return m_smtpPort; }
    void setSMTPPort(qint32 v);
    QString Subject() const { return m_subject; }
    void setSubject(const QString& v) { m_subject = v; }
    bool UseAuthentication() const { return m_useAuth; }
    void setUseAuthentication(bool v);
    bool UsePopAuthentication() const { return m_usePopAuth; }
    void setUsePopAuthentication(bool v);
    QString username() const { return m_username; }
    void setusername(const QString& v);

    // Certified-mail road: TLS from the first byte (port 465) instead of STARTTLS,
    // an "Importance" header (-1 none, 0 low, 1 normal, 2 high) and delivery status
    // notifications on every RCPT TO when the server offers DSN.
    bool ImplicitTLS() const { return m_implicitTls; }
    void setImplicitTLS(bool v) { m_implicitTls = v; }
    qint32 Importance() const { return m_importance; }
    void setImportance(qint32 v) { m_importance = v; }
    bool RequestDSN() const { return m_requestDsn; }
    void setRequestDSN(bool v) { m_requestDsn = v; }
    // STARTTLS also without a login: the send fails when the server does not offer it.
    bool RequireTLS() const { return m_requireTls; }
    void setRequireTLS(bool v) { m_requireTls = v; }

    // The pending error texts, in the order they were added.
    QStringList PendingErrors() const { return m_errors; }

    // ---- Methods ----
    bool Connect();
    void Disconnect();
    void Send();
    void Shutdown() {}
    QString DecodeBase64String(const QString& str2Decode) const;
    QString GetContentType(const QString& strFile, const QString& strDefault) const;
    QString GetIPAddress(QString& sHostName) const;
    QString GetIPHost() const;
    bool IsValidEmailAddress(const QString& AddressString) const;
    QString MXQuery(const QString& IPDomain);
    bool Ping(QString& Address, QString& RoundTripTime, QString& DataSize, bool& DataMatch);

    // The message text handed over between DATA and the end-of-data line, built by
    // the same writer that Send streams (dot-stuffed, CR LF line ends).
    QByteArray ComponiMessaggio();

    // Encoders (also used by the AUTH LOGIN answers).
    static QByteArray Base64EncodeBytes(const QByteArray& bytes);
    // The lines of n bytes (n > 0) appended to out, as Base64EncodeBytes writes them.
    static void Base64AppendBytes(const char* bytes, qsizetype n, QByteArray& out);
    static QString Base64EncodeString(const QString& text);
    static QString UUEncodeLine(const QByteArray& bytes);
    static QString PrepareMessageText(const QString& text);
    // A header text: unchanged (in double quotes when asked, with " and \ escaped)
    // when ASCII, else UTF-8 encoded words folded with CR LF and a tab.
    static QString EncodeHeaderText(const QString& text, bool quote);

    // Tests: the settings file of the persisted values (empty: the per-user store
    // "Corvalte"), and authorities trusted besides the system's.
    static void RegistraFileImpostazioni(const QString& percorsoIni);
    static void RegistraAutoritaAggiuntive(const QList<QSslCertificate>& ca);
    // Tests: the POP3 ports (110 with STLS, 995 with implicit TLS); 0 restores them.
    static void RegistraPortePop3(quint16 chiaro, quint16 tls);

Q_SIGNALS:
    void SendSuccesful();
    void SendFailed(const QString& Explanation);
    void Status(const QString& Status);
    void Progress(qint32 PercentComplete);

protected:
    // The clock and the random characters of Date, Message-ID and boundary.
    virtual QDateTime Adesso() const;
    virtual QString CaratteriCasuali(int quanti, const QString& alfabeto) const;

private:
    using Sink = std::function<void(const QByteArray&)>;
    enum class Attesa { Connesso, Accettato, DatiPronti, LoginOfferto, Loggato, Pop3Finito, Cifrato };
    // What the dialogue waits for: a reply is acted on only in the step that asked
    // for it; any other reply ends the session.
    enum class Fase {
        Nessuna, Saluto, Hello, StartTls, Handshake, AuthLogin, AuthUtente, AuthPassword, AuthAnnullata, MailFrom,
        RcptTo, Data, FineDati, Pop3Saluto, Pop3Stls, Pop3User, Pop3Pass, Pop3Quit
    };

    // Properties of the settings store.
    QString GetPersistedValue(const QString& key, const QString& def) const;
    void SavePersistedValue(const QString& key, const QString& value);
    void AddError(const QString& text);
    void RemoveError(const QString& text);
    QStringList dividi(const QString& v) const;
    QString unisci(const QStringList& l) const;
    static void CleanAddressList(QStringList& l);
    void ValidateAddressList(const QString& v, const QString& errore);
    static bool IsIPAddress(const QString& t);
    static bool IsValidDomain(const QString& t);
    bool impostaHost(QString& destinazione, const QString& v, const QString& errore, const QString& chiave);
    void ricalcolaAllegati();

    // Composition.
    bool EmbedHtmlFiles();
    QString FormatDateHeader() const;
    QString MakeMessageID();
    QString creaBoundary() const;
    QString testoMittente() const;
    QString testoDestinatari(const QStringList& indirizzi, const QStringList& nomi) const;
    void ScriviMessaggio(const Sink& out, const std::function<void()>& dopoAllegato);
    void SendFileEncoded(const QString& path, int mode, const Sink& out);
    qint64 EstimateMessageSize() const;

    // Session.
    bool OpenSession();
    void CloseSession();
    bool WaitForFlag(Attesa flag, qint32 secondi, bool segnalaTimeout);
    bool flag(Attesa f) const;
    void ReportFailure();
    void ReportTimeout();
    void inviaTesto(const QByteArray& righe);
    bool collega(const QString& host, quint16 porta, bool tls);
    void chiudiSocket();
    void sckMail_DataArrival();
    void gestisciRisposta(const QString& codice, const QStringList& righe);
    void gestisciPop3(const QString& codice, const QString& testo);
    void rispostaInattesa(const QString& testo);
    bool inviaCredenziale(const QByteArray& riga);
    void scriviDalGestore(const QByteArray& riga);
    void svuotaRisposte();
    void sckMail_SendProgress(qint64 byteInviati);
    bool avviaTls();
    bool attendiSvuotamento(qint64 soglia);
    int statoSocket() const;
    void sveglia();
    void invioInterno();

    // Properties.
    bool m_asHtml = false;
    QStringList m_attachments, m_attachmentNames;
    QList<bool> m_embedded;
    qint64 m_totalSize = 0;
    qint64 m_totalNameLength = 0;
    QStringList m_to, m_toNames, m_cc, m_ccNames, m_bcc;
    qint32 m_connectRetry = 4, m_connectTimeout = 40, m_messageTimeout = 60, m_maxRecipients = 100;
    QString m_contentBase;
    QString m_delimiter = QStringLiteral(";");
    qint32 m_emailValidation = 1, m_encodeType = 0, m_hostValidation = 3, m_smtpPort = 25, m_priority = 3;
    QString m_priorityWord;
    QString m_from, m_fromDisplayName, m_replyTo, m_subject, m_username, m_password, m_pop3Host, m_smtpHost;
    QString m_message;      // as prepared
    QString m_messageRaw;   // line breaks made CR LF, otherwise as given (the quoted-printable source)
    bool m_persistent = false, m_receipt = false, m_useAuth = false, m_usePopAuth = false;
    bool m_implicitTls = false, m_requestDsn = false, m_requireTls = false;
    qint32 m_importance = -1;
    QStringList m_errors;

    // Session state.
    QSslSocket* m_sock = nullptr;
    QByteArray m_buffer;
    QStringList m_righeRisposta;
    bool m_connesso = false, m_accettato = false, m_datiPronti = false, m_loginOfferto = false, m_loggato = false;
    bool m_pop3Finito = false, m_abort = false, m_persistentConnection = false, m_cifrato = false;
    bool m_starttlsOfferto = false, m_dsnOfferto = false, m_inPop3 = false;
    Fase m_fase = Fase::Nessuna;
    bool m_scrittoDalGestore = false;
    qint64 m_byteInviati = 0;
    qint64 m_stimata = 0;
    qint32 m_ultimaPercentuale = -1;
    QString m_ultimoStato;
    bool m_fallimentoSegnalato = false;
    bool m_successo = false;
    int m_attese = 0;
    bool m_inGestore = false;
    bool m_inChiusura = false;
    bool m_chiudiDopo = false;
    std::function<void()> m_svegliaLoop;
    QString m_remoteHost;
};

} // namespace ravo::client
