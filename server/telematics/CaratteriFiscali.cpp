// The character rule of the XML tax files; see CaratteriFiscali.h.
#include "telematics/CaratteriFiscali.h"
#include "telematics/FileTracciato.h"
#include <algorithm>

namespace ravo::caratteri_fiscali {

namespace {

bool Ammesso(char32_t c, Alfabeto a) {
    // The soft hyphen is in every alphabet, yet seen as nothing: refused as the
    // other invisible characters are.
    if (c < 0x20 || c == 0x7F || c == 0xAD) return false;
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

bool Controllo(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }
// Seen as nothing, or turning the text around it: the format characters of Unicode
// (the soft hyphen, zero-width ones, the bidirectional controls, whose override
// reverses the rest of the line, U+180E, U+206A-U+206F ...) and the zero-width space.
bool Invisibile(char32_t c) {
    return c == 0x200B || QChar::category(c) == QChar::Other_Format;
}
bool Surrogato(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
// What a message cannot show as itself: it would break the line, be seen as
// nothing, turn the line around, or is no character at all (half a pair).
bool Nascosto(char32_t c) {
    return Controllo(c) || c == 0x2028 || c == 0x2029 || Invisibile(c) || Surrogato(c);
}
QString Codice(char32_t c) { return QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper(); }

// The code point at p (a pair read as one), p moved to its last unit.
char32_t Leggi(const QChar*& p, const QChar* fine) {
    if (p->isHighSurrogate() && p + 1 < fine && p[1].isLowSurrogate()) {
        const char32_t c = QChar::surrogateToUcs4(*p, p[1]);
        ++p;
        return c;
    }
    return p->unicode();
}

} // namespace

QString Descrivi(char32_t c) {
    const QString codice = Codice(c);
    switch (c) {
    case 0x09: return QStringLiteral("TAB (") + codice + QLatin1Char(')');
    case 0x0A: return QStringLiteral("LF (") + codice + QLatin1Char(')');
    case 0x0D: return QStringLiteral("CR (") + codice + QLatin1Char(')');
    case 0x2028: return QStringLiteral("separatore di riga (") + codice + QLatin1Char(')');
    case 0x2029: return QStringLiteral("separatore di paragrafo (") + codice + QLatin1Char(')');
    default: break;
    }
    if (Controllo(c)) return QStringLiteral("di controllo ") + codice;
    if (Surrogato(c)) return QStringLiteral("non valido ") + codice;
    if (Invisibile(c)) return QStringLiteral("invisibile ") + codice;
    // A blank between guillemets shows nothing of which blank it is.
    if (QChar::category(c) == QChar::Separator_Space) return QStringLiteral("spazio ") + codice;
    return QStringLiteral("«") + QString::fromUcs4(&c, 1) + QStringLiteral("» (") + codice + QLatin1Char(')');
}

QString Rifiutato(QStringView testo, Alfabeto alfabeto) {
    const QChar* p = testo.data();
    const QChar* fine = p + testo.size();
    for (; p < fine; ++p) {
        const char32_t c = Leggi(p, fine);
        if (!Ammesso(c, alfabeto)) return QStringLiteral("il carattere ") + Descrivi(c);
    }
    return QString();
}

QString Descrivi(QStringView testo, qsizetype i) {
    const QChar* p = testo.data() + i;
    return Descrivi(Leggi(p, testo.data() + testo.size()));
}

QString Leggibile(const QString& testo) {
    // A pair stands for one character outside the first plane: shown as itself, or by
    // its code point when that is invisible (a tag character); half a pair by its code.
    const auto nascosto = [&](qsizetype i) {
        const QChar c = testo[i];
        if (c.isHighSurrogate())
            return !(i + 1 < testo.size() && testo[i + 1].isLowSurrogate()) ||
                   Invisibile(QChar::surrogateToUcs4(c, testo[i + 1]));
        if (c.isLowSurrogate()) return !(i > 0 && testo[i - 1].isHighSurrogate());
        return Nascosto(c.unicode());
    };
    qsizetype i = 0;
    while (i < testo.size() && !nascosto(i)) ++i;
    if (i == testo.size()) return testo;
    QString out = testo.left(i);
    for (; i < testo.size(); ++i) {
        if (!nascosto(i)) {
            out += testo[i];
            continue;
        }
        const bool coppia = testo[i].isHighSurrogate() && i + 1 < testo.size() && testo[i + 1].isLowSurrogate();
        out += QLatin1Char('[') + Codice(coppia ? QChar::surrogateToUcs4(testo[i], testo[i + 1]) : testo[i].unicode()) +
               QLatin1Char(']');
        if (coppia) ++i;
    }
    return out;
}

QString Maiuscolo(const QString& testo) {
    // Plain ASCII, nearly every text of a file: the usual capitals, no look at each character.
    if (std::all_of(testo.begin(), testo.end(), [](QChar c) { return c.unicode() < 0x80; })) return testo.toUpper();
    QString out;
    out.reserve(testo.size());
    const QChar* p = testo.constData();
    const QChar* fine = p + testo.size();
    for (; p < fine; ++p) {
        if (p->unicode() < 0x80) {
            out += p->toUpper();
            continue;
        }
        const QChar* da = p;
        const char32_t c = Leggi(p, fine);
        const QString se(da, p - da + 1);
        if (!Ammesso(c, Alfabeto::Windows1252)) {
            out += se;
            continue;
        }
        const QString grande = se.toUpper();
        const bool tiene = std::all_of(grande.begin(), grande.end(), [](QChar g) { return Ammesso(g.unicode(), Alfabeto::Windows1252); });
        out += tiene ? grande : se;
    }
    return out;
}

} // namespace ravo::caratteri_fiscali
