/*
 * Checks an IBAN on a normalised copy: the check digits first, then, when it begins with IT, the
 * length and the CIN. Errore gives the first failure as text, and Italiano cuts out the bank codes
 * and the account only when Errore finds none, so its fixed offsets stay within 27 characters.
 */
#include "core/ControlloIban.h"

namespace ravo::iban {

namespace {
bool Cifra(QChar c) { return c >= u'0' && c <= u'9'; }
bool Maiuscola(QChar c) { return c >= u'A' && c <= u'Z'; }

// MOD 97-10 of the IBAN moved as the rule says (its head at the end), letters as 10-35.
int Resto97(const QString& s) {
    const QString t = s.mid(4) + s.left(4);
    int resto = 0;
    for (const QChar c : t) {
        const int v = Cifra(c) ? c.unicode() - u'0' : c.unicode() - u'A' + 10;
        // A letter takes two decimal places: after a remainder of 5, B (11) gives 511, and 511 %
        // 97 = 26. Reducing at each step keeps the value under 9,700.
        resto = (v >= 10 ? resto * 100 : resto * 10) + v;
        resto %= 97;
    }
    return resto;
}
} // namespace

QString Normalizzato(const QString& iban) {
    QString t;
    t.reserve(iban.size());
    for (const QChar c : iban)
        if (c.category() != QChar::Separator_Space) t += c >= u'a' && c <= u'z' ? QChar(char16_t(c.unicode() - 32)) : c;
    return t;
}

bool CifreDiControlloGiuste(const QString& iban) {
    const QString s = Normalizzato(iban);
    // The length is tested first, so the four index reads after it stay inside the text.
    if (s.size() < 5 || s.size() > 34 || !Maiuscola(s[0]) || !Maiuscola(s[1]) || !Cifra(s[2]) || !Cifra(s[3]))
        return false;
    for (qsizetype i = 4; i < s.size(); ++i)
        if (!Cifra(s[i]) && !Maiuscola(s[i])) return false;
    return Resto97(s) == 1;
}

QChar Cin(const QString& abiCabConto) {
    // The odd places by the rule's own table, the even ones by their value; a digit
    // and its letter weigh alike.
    static constexpr int kDispari[26] = {1,  0,  5,  7,  9,  13, 15, 17, 19, 21, 2,  4,  18,
                                         20, 11, 3,  6,  8,  12, 14, 16, 10, 22, 25, 24, 23};
    if (abiCabConto.size() != 22) return QChar(u' ');
    int somma = 0;
    for (qsizetype i = 0; i < 22; ++i) {
        const QChar c = abiCabConto[i];
        if (i < 10 && !Cifra(c)) return QChar(u' ');
        if (!Cifra(c) && !Maiuscola(c)) return QChar(u' ');
        const int v = Cifra(c) ? c.unicode() - u'0' : c.unicode() - u'A';
        // i counts from 0, so an even i is an odd place: "0" at i = 0 adds 1, while "0" at i = 1
        // adds 0.
        somma += i % 2 == 0 ? kDispari[v] : v;
    }
    return QChar(char16_t(u'A' + somma % 26));
}

QString Errore(const QString& iban) {
    const QString s = Normalizzato(iban);
    if (s.isEmpty()) return QString();
    if (!CifreDiControlloGiuste(s)) return QStringLiteral("le cifre di controllo dell'IBAN sono errate");
    if (!s.startsWith(QLatin1String("IT"))) return QString();
    if (s.size() != 27) return QStringLiteral("un IBAN italiano è di 27 caratteri");
    // The blank Cin gives for a wrong shape cannot match here: s[4] is already known to be a digit
    // or a capital.
    if (Cin(s.mid(5)) != s[4]) return QStringLiteral("il CIN dell'IBAN è errato");
    return QString();
}

ContoItaliano Italiano(const QString& iban) {
    const QString s = Normalizzato(iban);
    if (!s.startsWith(QLatin1String("IT")) || !Errore(s).isEmpty()) return {};
    return {s.mid(5, 5), s.mid(10, 5), s.mid(15, 12)};
}

} // namespace ravo::iban
