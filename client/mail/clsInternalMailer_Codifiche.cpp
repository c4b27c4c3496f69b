// The mailer's encodings: base64 lines of 76 characters, uuencode, the decoding of
// the server's prompts, the dot-stuffing of the body and the encoded words of the
// headers.
#include "mail/clsInternalMailer.h"
#include "mail/clsInternalMailer_Interno.h"
#include <QtEndian>
#include <cstring>

namespace ravo::client {

using namespace mailer;

namespace {
const char kAlfabeto64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The two characters of every 12 bits, in the order they are written: a group of
// three bytes becomes four characters with two look-ups in a table that stays in the
// first-level cache, instead of four look-ups and their shifts.
struct Coppie64 {
    quint16 c[4096];
    Coppie64() {
        for (int i = 0; i < 4096; ++i) {
            const unsigned char a = kAlfabeto64[i >> 6], b = kAlfabeto64[i & 63];
            const unsigned char due[2] = {a, b};
            std::memcpy(&c[i], due, 2);
        }
    }
};
const Coppie64 kCoppie64;

// A whole line of 57 bytes: two groups of three from each eight-byte load, their
// eight characters stored at once.
unsigned char* RigaBase64Intera(unsigned char* o, const unsigned char* in) {
    // The pairs and the stored word are laid out for a little-endian machine.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);
    for (int i = 0; i < 54; i += 6) {
        quint64 w;
        std::memcpy(&w, in + i, 8);   // bytes i..i+7, all inside the line
        w = qFromBigEndian(w);
        const quint32 a = quint32(w >> 40), b = quint32(w >> 16) & 0xFFFFFF;
        const quint64 r = quint64(kCoppie64.c[a >> 12]) | quint64(kCoppie64.c[a & 4095]) << 16 |
                          quint64(kCoppie64.c[b >> 12]) << 32 | quint64(kCoppie64.c[b & 4095]) << 48;
        std::memcpy(o, &r, 8);
        o += 8;
    }
    const quint32 v = (quint32(in[54]) << 16) | (quint32(in[55]) << 8) | in[56];
    std::memcpy(o, &kCoppie64.c[v >> 12], 2);
    std::memcpy(o + 2, &kCoppie64.c[v & 4095], 2);
    return o + 4;
}

unsigned char* RigaBase64(unsigned char* o, const unsigned char* in, int k) {
    int i = 0;
    for (; i + 3 <= k; i += 3) {
        const quint32 v = (quint32(in[i]) << 16) | (quint32(in[i + 1]) << 8) | in[i + 2];
        std::memcpy(o, &kCoppie64.c[v >> 12], 2);
        std::memcpy(o + 2, &kCoppie64.c[v & 4095], 2);
        o += 4;
    }
    if (i < k) {
        const bool due = i + 1 < k;
        const quint32 v = (quint32(in[i]) << 16) | (due ? quint32(in[i + 1]) << 8 : 0u);
        o[0] = kAlfabeto64[v >> 18];
        o[1] = kAlfabeto64[(v >> 12) & 63];
        o[2] = due ? kAlfabeto64[(v >> 6) & 63] : '=';
        o[3] = '=';
        o += 4;
    }
    return o;
}
} // namespace

// Written straight into the lines, one line of 57 bytes at a time: a 20 MB
// attachment is encoded once, not encoded and then copied.
void clsInternalMailer::Base64AppendBytes(const char* bytes, qsizetype n, QByteArray& out) {
    if (n <= 0) return;
    const qsizetype caratteri = (n + 2) / 3 * 4;
    const qsizetype righe = (caratteri + 75) / 76;
    const qsizetype inizio = out.size();
    out.resize(inizio + caratteri + righe * 2);
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    auto* o = reinterpret_cast<unsigned char*>(out.data() + inizio);
    for (qsizetype resto = n; resto > 0; resto -= 57, in += 57) {
        o = resto >= 57 ? RigaBase64Intera(o, in) : RigaBase64(o, in, int(resto));
        *o++ = '\r';
        *o++ = '\n';
    }
}

QByteArray clsInternalMailer::Base64EncodeBytes(const QByteArray& bytes) {
    if (bytes.isEmpty()) return QByteArrayLiteral("\r\n");
    QByteArray out;
    Base64AppendBytes(bytes.constData(), bytes.size(), out);
    return out;
}

QString clsInternalMailer::Base64EncodeString(const QString& text) {
    if (text.isEmpty()) return QString();
    return QString::fromLatin1(Base64EncodeBytes(text.toUtf8()));
}

QString clsInternalMailer::UUEncodeLine(const QByteArray& bytes) {
    if (bytes.size() > 63) return QString();
    auto car = [](int v) { return v == 0 ? QLatin1Char('`') : QLatin1Char(char(32 + v)); };
    QString out(car(int(bytes.size())));
    for (int i = 0; i < bytes.size(); i += 3) {
        const int resto = int(qMin<qsizetype>(3, bytes.size() - i));
        const quint32 b0 = quint8(bytes[i]);
        const quint32 b1 = resto > 1 ? quint8(bytes[i + 1]) : 0;
        const quint32 b2 = resto > 2 ? quint8(bytes[i + 2]) : 0;
        const quint32 v = (b0 << 16) | (b1 << 8) | b2;
        // A short last group is written in full with zero bits, as every decoder reads it.
        out += car(int((v >> 18) & 63));
        out += car(int((v >> 12) & 63));
        out += car(int((v >> 6) & 63));
        out += car(int(v & 63));
    }
    return out;
}

QString clsInternalMailer::DecodeBase64String(const QString& str2Decode) const {
    static const QString tabella = kAlfabeto + QLatin1Char('=');
    QByteArray out;
    for (int i = 0; i < str2Decode.size(); i += 4) {
        int v[4] = {0, 0, 0, 0};
        int letti = 0;
        bool fine = false;
        for (int k = 0; k < 4 && i + k < str2Decode.size(); ++k) {
            const int pos = int(tabella.indexOf(str2Decode[i + k]));
            if (pos < 0) return QString();
            if (pos == 64) {
                fine = true;
                break;
            }
            v[k] = pos;
            ++letti;
        }
        const char b[3] = {char(v[0] * 4 + v[1] / 16), char((v[1] % 16) * 16 + v[2] / 4), char((v[2] % 4) * 64 + v[3])};
        if (fine)
            out.append(b, qMax(0, letti - 1));
        else
            out.append(b, 3);
        if (fine) break;
    }
    return QString::fromUtf8(out);
}

QString clsInternalMailer::PrepareMessageText(const QString& text) {
    if (text.isEmpty()) return text;
    QString t = text;
    t.replace(kCrLf, QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QStringList righe = t.split(QLatin1Char('\n'));
    QStringList out;
    for (QString riga : righe) {
        if (riga.startsWith(QLatin1Char('.'))) riga.prepend(QLatin1Char('.'));
        QStringList pezzi;
        while (riga.size() > 998) {
            int taglio = int(riga.left(998).lastIndexOf(QLatin1Char(' ')));
            taglio = taglio < 0 ? 998 : taglio + 1;
            QString pezzo = riga.left(taglio);
            riga = riga.mid(taglio);
            if (!pezzi.isEmpty() && pezzo.startsWith(QLatin1Char('.'))) pezzo.prepend(QLatin1Char('.'));
            pezzi << pezzo;
        }
        if (!pezzi.isEmpty() && riga.startsWith(QLatin1Char('.'))) riga.prepend(QLatin1Char('.'));
        pezzi << riga;
        out << pezzi.join(kCrLf);
    }
    return out.join(kCrLf);
}

QString clsInternalMailer::EncodeHeaderText(const QString& text, bool quote) {
    if (soloAscii(text)) {
        if (!quote) return text;
        QString q = text;
        q.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        q.replace(QLatin1Char('"'), QStringLiteral("\\\""));
        return QLatin1Char('"') + q + QLatin1Char('"');
    }
    // Pieces of at most 42 UTF-8 bytes, never inside a character: each encoded word
    // stays within 68 characters.
    QStringList parole;
    QByteArray pezzo;
    for (int i = 0; i < text.size(); ++i) {
        int n = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size()) n = 2;
        const QByteArray c = text.mid(i, n).toUtf8();
        i += n - 1;
        if (pezzo.size() + c.size() > 42) {
            parole << QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(pezzo.toBase64()) + QStringLiteral("?=");
            pezzo.clear();
        }
        pezzo += c;
    }
    if (!pezzo.isEmpty())
        parole << QStringLiteral("=?UTF-8?B?") + QString::fromLatin1(pezzo.toBase64()) + QStringLiteral("?=");
    return parole.join(QStringLiteral("\r\n\t"));
}

} // namespace ravo::client
