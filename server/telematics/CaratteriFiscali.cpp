// The character rule of the XML tax files; see CaratteriFiscali.h.
#include "telematics/CaratteriFiscali.h"
#include "telematics/FileTracciato.h"
#include <algorithm>

namespace ravo::caratteri_fiscali {

namespace {

bool Ammesso(char32_t c, Alfabeto a) {
    if (c < 0x20 || c == 0x7F) return false;
    if (c < 0x7F) return true;
    switch (a) {
    case Alfabeto::Ascii: return false;
    case Alfabeto::Latin1: return c >= 0xA0 && c <= 0xFF;
    case Alfabeto::Windows1252: {
        char b;
        return c <= 0xFFFF && FileTracciato::Byte1252(QChar(char16_t(c)), b);
    }
    }
    return false;
}

// What a message cannot show as itself: it would break the line or be seen as nothing.
bool Nascosto(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029; }

} // namespace

QString Descrivi(char32_t c) {
    const QString codice = QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    switch (c) {
    case 0x09: return QStringLiteral("TAB (") + codice + QLatin1Char(')');
    case 0x0A: return QStringLiteral("LF (") + codice + QLatin1Char(')');
    case 0x0D: return QStringLiteral("CR (") + codice + QLatin1Char(')');
    case 0x2028: return QStringLiteral("separatore di riga (") + codice + QLatin1Char(')');
    case 0x2029: return QStringLiteral("separatore di paragrafo (") + codice + QLatin1Char(')');
    default: break;
    }
    if (Nascosto(c)) return QStringLiteral("di controllo ") + codice;
    if (c >= 0xD800 && c <= 0xDFFF) return QStringLiteral("non valido ") + codice;
    return QStringLiteral("«") + QString::fromUcs4(&c, 1) + QStringLiteral("» (") + codice + QLatin1Char(')');
}

QString Rifiutato(QStringView testo, Alfabeto alfabeto) {
    const QChar* p = testo.data();
    const QChar* fine = p + testo.size();
    for (; p < fine; ++p) {
        char32_t c = p->unicode();
        if (p->isHighSurrogate() && p + 1 < fine && p[1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(*p, p[1]);
            ++p;
        }
        if (!Ammesso(c, alfabeto)) return QStringLiteral("il carattere ") + Descrivi(c);
    }
    return QString();
}

QString Leggibile(const QString& testo) {
    if (std::none_of(testo.begin(), testo.end(), [&](QChar c) { return Nascosto(c.unicode()); })) return testo;
    QString out;
    for (const QChar c : testo)
        out += Nascosto(c.unicode()) ? QStringLiteral("[U+%1]").arg(uint(c.unicode()), 4, 16, QLatin1Char('0')).toUpper()
                                     : QString(c);
    return out;
}

} // namespace ravo::caratteri_fiscali
