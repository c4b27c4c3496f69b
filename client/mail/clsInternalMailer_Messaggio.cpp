// The mailer's MIME composition: headers, body parts, embedded pictures and
// attachments, written to a sink block by block so that a large file is never
// held twice.
#include "mail/clsInternalMailer.h"
#include "mail/clsInternalMailer_Interno.h"
#include "mail/modInternalMailerMXQuery.h"
#include "runtime/RuntimeError.h"
#include "db/DbError.h"
#include "db/sqlite/SqliteFile.h"
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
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
#include <optional>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace ravo::client {

using namespace mailer;

QDateTime clsInternalMailer::Adesso() const {
    return QDateTime::currentDateTime();
}

QString clsInternalMailer::CaratteriCasuali(int quanti, const QString& alfabeto) const {
    QString s;
    for (int i = 0; i < quanti; ++i) s += alfabeto[QRandomGenerator::global()->bounded(int(alfabeto.size()))];
    return s;
}

QString clsInternalMailer::FormatDateHeader() const {
    const QDateTime d = Adesso();
    const int offset = d.offsetFromUtc() / 60; // the offset at this moment, daylight time included
    const int ore = std::abs(offset) / 60, minuti = std::abs(offset) % 60;
    const QString zona = QStringLiteral("%1%2%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(ore, 2, 10, QLatin1Char('0'))
                             .arg(minuti, 2, 10, QLatin1Char('0'));
    return QStringLiteral("%1, %2 %3 %4 %5 %6")
        .arg(QLatin1String(kGiorni[d.date().dayOfWeek() % 7]))
        .arg(d.date().day())
        .arg(QLatin1String(kMesi[d.date().month() - 1]))
        .arg(d.date().year(), 4, 10, QLatin1Char('0'))
        .arg(d.time().toString(QStringLiteral("HH:mm:ss")))
        .arg(zona);
}

QString clsInternalMailer::MakeMessageID() {
    const QDateTime u = Adesso().toUTC();
    QString id = u.toString(QStringLiteral("yyyyMMddHHmmsszzz")) + QLatin1Char('.');
    id += CaratteriCasuali(20, kAlfabeto.left(61));
    QString host;
    if (statoSocket() == 7) host = modInternalMailerMXQuery::GetHostNameFromIP(m_sock->localAddress().toString());
    if (host.isEmpty()) host = m_remoteHost.isEmpty() ? m_smtpHost : m_remoteHost;
    if (host.isEmpty()) host = QStringLiteral("localhost");
    return id + QLatin1Char('@') + senzaAcapo(host);
}

QString clsInternalMailer::creaBoundary() const {
    const QDateTime d = Adesso();
    const qint64 giorni = QDate(1899, 12, 30).daysTo(d.date());
    const double frazione = d.time().msecsSinceStartOfDay() / 86400000.0;
    const qint64 f = qint64(std::nearbyint(frazione * 100000000.0));
    return QStringLiteral("----_=_NextPart_000_") +
           QStringLiteral("%1").arg(giorni, 8, 16, QLatin1Char('0')).toUpper().right(8) + QLatin1Char('.') +
           QStringLiteral("%1").arg(f, 8, 16, QLatin1Char('0')).toUpper().right(8) + QLatin1Char('.') +
           CaratteriCasuali(16, kAlfabeto.left(62));
}

QString clsInternalMailer::testoMittente() const {
    const QString parte = m_fromDisplayName.trimmed().isEmpty() ? EncodeHeaderText(m_from, true)
                                                                : EncodeHeaderText(m_fromDisplayName, true);
    return parte + QStringLiteral(" <") + m_from + QLatin1Char('>');
}

QString clsInternalMailer::testoDestinatari(const QStringList& indirizzi, const QStringList& nomi) const {
    QStringList voci;
    for (int i = 0; i < indirizzi.size(); ++i) {
        const QString nome = senzaAcapo(nomi.value(i));
        const QString parte =
            nome.isEmpty() ? EncodeHeaderText(indirizzi[i].trimmed(), true) : EncodeHeaderText(nome, true);
        voci << parte + QStringLiteral(" <") + indirizzi[i] + QLatin1Char('>');
    }
    return voci.join(QStringLiteral(",\r\n\t"));
}

bool clsInternalMailer::EmbedHtmlFiles() {
    if (!m_asHtml || m_attachments.isEmpty()) return false;
    bool alcuno = false;
    QString& msg = m_messageRaw;
    for (int f = 0; f < m_attachmentNames.size(); ++f) {
        const QString nome = m_attachmentNames[f];
        if (nome.isEmpty()) continue;
        qsizetype da = 0;
        for (;;) {
            const qsizetype occ = msg.indexOf(nome, da, Qt::CaseInsensitive);
            if (occ < 0) break;
            const qsizetype apre = msg.lastIndexOf(QLatin1Char('<'), occ);
            const qsizetype chiude = apre < 0 ? -1 : msg.indexOf(QLatin1Char('>'), apre);
            if (apre < 0 || chiude < 0 || chiude < occ + nome.size()) {
                da = occ + 1;
                continue;
            }
            const qsizetype uguale = msg.lastIndexOf(QLatin1Char('='), occ);
            if (uguale < 0 || uguale < apre) {
                da = occ + 1; // no attribute value to cut at: left as it is
                continue;
            }
            const qsizetype virgolette = msg.indexOf(QLatin1Char('"'), uguale);
            const qsizetype taglio = virgolette >= 0 && virgolette < occ ? virgolette : uguale;
            const QString rif = QStringLiteral("cid:") + nome;
            msg.replace(taglio + 1, occ + nome.size() - (taglio + 1), rif);
            m_embedded[f] = true;
            alcuno = true;
            da = taglio + 1 + rif.size();
        }
    }
    if (alcuno) m_message = PrepareMessageText(m_messageRaw);
    return alcuno;
}

void clsInternalMailer::SendFileEncoded(const QString& path, int mode, const Sink& out) {
    // The reader of a chosen file: the database of a company this program holds is
    // read through the engine (a file of our own would drop its lock when closed).
    std::optional<db::LetturaFile> f;
    try {
        f.emplace(path, db::LetturaFile::Origine::Utente);
    } catch (const db::DbError& e) {
        throw RuntimeError(53, e.Description());   // the reader's cause names the file
    }
    const auto leggi = [&](char* dove, qint64 quanti) {
        try {
            return f->read(dove, quanti);
        } catch (const db::DbError& e) {
            throw RuntimeError(57, e.Description());
        }
    };
    if (mode == 0) {
        // Read a chunk at a time, handed over a block of chunks at a time: each chunk
        // is encoded straight into the block.
        constexpr int kChunkPerBlocco = 23;
        QByteArray pezzo(kChunk, Qt::Uninitialized), blocco;
        for (bool fine = false; !fine;) {
            // The socket copies what it is given: the block keeps its memory.
            blocco.resize(0);
            blocco.reserve(qsizetype(kChunkPerBlocco) * (kChunk / 57) * 78);
            for (int k = 0; k < kChunkPerBlocco; ++k) {
                // Straight from the file into the chunk, which must be whole but at the
                // end for the lines to fall where they do.
                const qint64 letti = leggi(pezzo.data(), kChunk);
                if (letti == 0) {
                    fine = true;
                    break;
                }
                Base64AppendBytes(pezzo.constData(), letti, blocco);
            }
            if (!blocco.isEmpty()) out(blocco);
            if (m_abort) return;
        }
    } else {
        // Lines of 45 bytes, from pieces of a thousand lines.
        constexpr qint64 kRiga = 45, kPezzo = kRiga * 1000;
        QByteArray pezzo(kPezzo, Qt::Uninitialized), righe;
        int n = 0;
        for (qint64 letti; (letti = leggi(pezzo.data(), kPezzo)) > 0;) {
            for (qint64 i = 0; i < letti; i += kRiga) {
                QByteArray riga = UUEncodeLine(pezzo.mid(i, std::min(kRiga, letti - i))).toLatin1();
                if (riga.startsWith('.')) riga.prepend('.');
                righe += riga + "\r\n";
                if (++n % 50 == 0) {
                    out(righe);
                    righe.clear();
                    if (m_abort) return;
                }
            }
        }
        if (!righe.isEmpty()) out(righe);
    }
}

void clsInternalMailer::ScriviMessaggio(const Sink& out, const std::function<void()>& dopoAllegato) {
    auto riga = [&](const QString& t) { out(t.toUtf8() + "\r\n"); };
    const bool multipart = m_encodeType == 0 && !m_attachments.isEmpty();
    bool related = false;
    for (bool e : std::as_const(m_embedded)) related = related || e;

    riga(QStringLiteral("Message-ID: <") + MakeMessageID() + QLatin1Char('>'));
    riga(QStringLiteral("From: ") + testoMittente());
    riga(QStringLiteral("To: ") + testoDestinatari(m_to, m_toNames));
    const QString cc = testoDestinatari(m_cc, m_ccNames);
    if (!cc.isEmpty()) riga(QStringLiteral("Cc: ") + cc);
    riga(QStringLiteral("Subject: ") + EncodeHeaderText(senzaAcapo(m_subject), false));
    if (!m_replyTo.isEmpty()) riga(QStringLiteral("Reply-to: <") + m_replyTo + QLatin1Char('>'));
    riga(QStringLiteral("Date: ") + FormatDateHeader());
    const QString boundary = creaBoundary();
    if (m_encodeType == 0) {
        riga(QStringLiteral("MIME-Version: 1.0"));
        if (m_priority != 3) {
            riga(QStringLiteral("X-Priority: ") + QString::number(m_priority));
            riga(QStringLiteral("X-MSMail-Priority: ") + m_priorityWord);
        }
        if (m_importance >= 0 && m_importance <= 2) {
            static const char* const parole[3] = {"low", "normal", "high"};
            riga(QStringLiteral("Importance: ") + QLatin1String(parole[m_importance]));
        }
        if (m_receipt) riga(QStringLiteral("Disposition-Notification-To: ") + testoMittente());
    }
    if (multipart) {
        riga(related ? QStringLiteral("Content-Type: multipart/related;")
                     : QStringLiteral("Content-Type: multipart/mixed;"));
        riga(QStringLiteral("\tboundary=\"") + boundary + QStringLiteral("\"") + kCrLf);
        riga(QStringLiteral("This is a multi-part message in MIME format.") + kCrLf);
        riga(QStringLiteral("--") + boundary);
    }
    const bool ascii = soloAscii(m_messageRaw);
    if (m_encodeType == 0) {
        riga(QStringLiteral("Content-Type: ") +
             (m_asHtml ? QStringLiteral("text/html;") : QStringLiteral("text/plain;")));
        riga(QStringLiteral("\tcharset=\"utf-8\""));
        riga(QStringLiteral("Content-Transfer-Encoding: ") +
             (ascii ? QStringLiteral("7bit") : QStringLiteral("quoted-printable")));
        if (m_asHtml && !m_contentBase.isEmpty())
            riga(QStringLiteral("Content-Base: \"") + m_contentBase + QLatin1Char('"'));
    }
    riga(QString());
    if (m_encodeType == 0 && !ascii)
        out(quotedPrintable(m_messageRaw) + "\r\n");
    else
        riga(m_message);
    if (!m_attachments.isEmpty()) riga(QString());
    for (int i = 0; i < m_attachments.size(); ++i) {
        const QString nome = m_attachmentNames.value(i);
        Q_EMIT Status(
            (m_embedded.value(i) ? QStringLiteral("Sending Embedded File, ") : QStringLiteral("Sending Attachment, ")) +
            nome + QStringLiteral("..."));
        if (m_encodeType == 0) {
            const bool esteso = richiedeParametroEsteso(nome);
            riga(QStringLiteral("--") + boundary);
            riga(QStringLiteral("Content-Type: ") + GetContentType(nome, QStringLiteral("application/octet-stream")) +
                 QLatin1Char(';'));
            riga(esteso ? QStringLiteral("\tname*=") + parametroEsteso(nome)
                        : QStringLiteral("\tname=\"") + nome + QLatin1Char('"'));
            riga(QStringLiteral("Content-Transfer-Encoding: base64"));
            riga(QStringLiteral("Content-Disposition: attachment;"));
            riga(esteso ? QStringLiteral("\tfilename*=") + parametroEsteso(nome)
                        : QStringLiteral("\tfilename=\"") + nome + QLatin1Char('"'));
            if (m_embedded.value(i)) riga(QStringLiteral("Content-ID: <") + nome + QLatin1Char('>'));
            riga(QString());
            SendFileEncoded(m_attachments[i], 0, out);
            if (m_abort) return;
            riga(QString());
        } else {
            riga(QStringLiteral("begin 600 ") + nome);
            SendFileEncoded(m_attachments[i], 1, out);
            if (m_abort) return;
            riga(QStringLiteral("end"));
        }
        if (dopoAllegato) dopoAllegato();
        if (m_abort) return;
    }
    if (multipart) riga(QStringLiteral("--") + boundary + QStringLiteral("--"));
}

QByteArray clsInternalMailer::ComponiMessaggio() {
    EmbedHtmlFiles();
    QByteArray out;
    ScriviMessaggio([&out](const QByteArray& b) { out += b; }, {});
    return out;
}

qint64 clsInternalMailer::EstimateMessageSize() const {
    qint64 s = m_from.size() + 93;
    if (m_useAuth) {
        s += 25 + m_from.size();
        if (!m_username.isEmpty()) s += (4 * qint64(m_username.size())) / 3;
        if (!m_password.isEmpty()) s += (4 * qint64(m_password.size())) / 3;
    }
    auto indirizzi = [](const QStringList& l, int per) {
        qint64 t = 0;
        for (int i = 0; i < l.size(); ++i) t += 15 + qint64(per) * l[i].size() + (i > 0 ? 6 : 0);
        return t;
    };
    auto nomi = [](const QStringList& l) {
        qint64 t = 0;
        for (const QString& n : l) t += n.size() + 11;
        return t;
    };
    s += indirizzi(m_to, 2) + nomi(m_toNames) + indirizzi(m_cc, 2) + nomi(m_ccNames) + indirizzi(m_bcc, 1);
    if (!m_fromDisplayName.isEmpty()) s += m_fromDisplayName.size() + 3;
    s += m_from.size();
    if (!m_replyTo.isEmpty()) s += m_replyTo.size() + 14;
    s += m_subject.size() + m_message.size();
    if (m_encodeType == 0) {
        s += 64;
        if (!m_contentBase.isEmpty() && m_asHtml) s += m_contentBase.size() + 18;
        if (m_receipt) s += 36 + m_fromDisplayName.size() + m_from.size();
    }
    if (!m_attachments.isEmpty()) {
        const qint64 S = m_totalSize, L = m_totalNameLength, N = m_attachments.size();
        if (m_encodeType == 0)
            s += (4 * S) / 3 + 2 * (S / 57) + 2 * L + 182 * N + 332;
        else
            s += (4 * S) / 3 + 3 * (S / 45) + L + 20 * N;
    }
    return s;
}

} // namespace ravo::client
