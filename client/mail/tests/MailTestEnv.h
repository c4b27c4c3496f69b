// What the mailer's tests share: a mail object with a fixed clock and fixed
// "random" characters, files of a temporary folder, and an independent reading
// of a message by Python's standard email package (/usr/bin/python3).
#pragma once
#include "mail/clsInternalMailer.h"
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>
#include <gtest/gtest.h>

namespace ravo::test::mail {

// The clock stops at Sun, 6 Dec 2026 09:05:03 +0100; the random characters are "A"s.
class MailerFisso : public ravo::client::clsInternalMailer {
public:
    using clsInternalMailer::clsInternalMailer;
    QDateTime adesso = QDateTime(QDate(2026, 12, 6), QTime(9, 5, 3), Qt::OffsetFromUTC, 3600);

protected:
    QDateTime Adesso() const override { return adesso; }
    QString CaratteriCasuali(int quanti, const QString& alfabeto) const override
    {
        return QString(quanti, alfabeto.front());
    }
};

inline QString scriviFile(const QString& cartella, const QString& nome, const QByteArray& dati)
{
    const QString p = cartella + QLatin1Char('/') + nome;
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << p.toStdString();
    f.write(dati);
    return p;
}

// The message as Python's email package reads it (after undoing the dot-stuffing,
// as the server does): headers, the leaves with type, charset, file name, Content-ID
// and decoded data in base64, the address headers as [name, address] pairs under
// "From@", "To@", "Cc@", uuencoded blocks of a plain message, and defects.
inline QJsonObject leggiConPython(const QByteArray& messaggio, const QString& cartella)
{
    static const char* const script = R"PY(
import sys, json, base64, re, binascii, email
from email import policy
raw = open(sys.argv[1], 'rb').read()
lines = raw.split(b'\r\n')
raw = b'\r\n'.join(l[1:] if l.startswith(b'..') else l for l in lines)
msg = email.message_from_bytes(raw, policy=policy.default)
out = {'headers': [k for k in msg.keys()], 'defects': []}
for k in ('Subject', 'From', 'To', 'Cc', 'Date', 'Message-ID', 'X-Priority', 'X-MSMail-Priority',
          'Disposition-Notification-To', 'Reply-to', 'Importance', 'MIME-Version'):
    v = msg.get(k)
    out[k] = None if v is None else str(v)
for k in ('From', 'To', 'Cc', 'Disposition-Notification-To'):
    v = msg.get(k)
    out[k + '@'] = [] if v is None or not hasattr(v, 'addresses') else [[a.display_name, a.addr_spec] for a in v.addresses]
out['type'] = msg.get_content_type()
parts = []
for p in msg.walk():
    out['defects'] += [type(d).__name__ for d in p.defects]
    if p.is_multipart():
        continue
    data = p.get_payload(decode=True) or b''
    parts.append({'type': p.get_content_type(), 'charset': p.get_content_charset(),
                  'filename': p.get_filename(), 'cid': p.get('Content-ID'),
                  'cte': p.get('Content-Transfer-Encoding'),
                  'data': base64.b64encode(data).decode()})
out['parts'] = parts
uu = []
body = raw.split(b'\r\n\r\n', 1)[1] if b'\r\n\r\n' in raw else b''
for m in re.finditer(rb'^begin 600 (.*?)\r\n(.*?)^end\r\n', body, re.S | re.M):
    data = b''.join(binascii.a2b_uu(l) for l in m.group(2).split(b'\r\n') if l)
    uu.append({'name': m.group(1).decode('utf-8'), 'data': base64.b64encode(data).decode()})
out['uu'] = uu
print(json.dumps(out))
)PY";
    const QString file = cartella + QStringLiteral("/messaggio.eml");
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(messaggio);
    f.close();
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), file});
    EXPECT_TRUE(p.waitForFinished(30000));
    const QByteArray err = p.readAllStandardError();
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

inline QByteArray dati(const QJsonValue& v)
{
    return QByteArray::fromBase64(v.toString().toLatin1());
}

} // namespace ravo::test::mail
