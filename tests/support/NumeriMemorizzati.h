// Every value a stored VAT number or tax code can hold, each with the one judgement
// every tax writer and the e-invoice import's look-up give it: the number cleaned (so
// the same file, the same subject, as the clean number stored), no number at all (as
// the empty one), or a refusal naming the character as stored. Each writer's tests run
// the whole table through it: a writer that judges a value alone fails on its row.
// The tests store a value as a bound parameter, whose UTF-8 bytes the engine keeps as
// they are (a leading byte-order mark included): only reading could change it.
#pragma once
#include <QString>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace ravo::test {

enum class Giudizio {
    Pulito,     // as the clean number stored
    Assente,    // as the empty value stored
    Rifiutato,  // refused (the import: found, and named in its log), naming `carattere`
};

struct NumeroMemorizzato {
    const char* caso;
    QString (*memorizzato)(const QString& pulito);
    Giudizio giudizio;
    const char* carattere;   // as a refusal describes it
    // For a row whose character depends on the number (a look-alike of one of its own).
    QString (*carattereDi)(const QString& pulito) = nullptr;
    QString Carattere(const QString& pulito) const {
        return carattereDi ? carattereDi(pulito) : QString::fromUtf8(carattere);
    }
};

// Characters that look like a Latin capital or a digit of a number.
inline QChar Cirillica(QChar c) {
    static const char16_t da[] = u"ABCEHKMOPTX03", a[] = u"\u0410\u0412\u0421\u0415\u041D\u041A\u041C\u041E\u0420\u0422\u0425\u041E\u0417";
    for (int i = 0; da[i]; ++i)
        if (c == QChar(da[i])) return QChar(a[i]);
    return QChar();
}
inline QChar AllaLarghezzaPiena(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9' ? QChar(char16_t(c.unicode() + 0xFEE0)) : QChar(); }
inline QChar IndoArabica(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9' ? QChar(char16_t(c.unicode() - u'0' + 0x0660)) : QChar(); }
// The number with its first character that has a look-alike replaced by it (its last,
// for `ultimo`); the look-alike alone for the description.
inline std::pair<QString, QChar> ConSosia(const QString& n, QChar (*sosia)(QChar), bool ultimo = false) {
    for (qsizetype k = 0; k < n.size(); ++k) {
        const qsizetype i = ultimo ? n.size() - 1 - k : k;
        if (const QChar s = sosia(n[i]); !s.isNull()) {
            QString t = n;
            t[i] = s;
            return {t, s};
        }
    }
    ADD_FAILURE() << "no look-alike in " << n.toStdString();
    return {n, QChar()};
}
inline QString Descritto(QChar c) {
    return QStringLiteral("«") + c + QStringLiteral("» (U+%1)").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
}

inline const std::vector<NumeroMemorizzato>& NumeriMemorizzati() {
    using G = Giudizio;
    static const std::vector<NumeroMemorizzato> casi = {
        {"vuoto", [](const QString&) { return QString(); }, G::Assente, ""},
        {"uno spazio", [](const QString&) { return QStringLiteral(" "); }, G::Assente, ""},
        {"uno spazio non separabile", [](const QString&) { return QStringLiteral("\u00A0"); }, G::Assente, ""},
        {"uno spazio di cifra", [](const QString&) { return QStringLiteral("\u2007"); }, G::Assente, ""},
        {"uno spazio stretto", [](const QString&) { return QStringLiteral("\u202F"); }, G::Assente, ""},
        {"soli spazi", [](const QString&) { return QStringLiteral("\u00A0 \u00A0"); }, G::Assente, ""},
        {"spazi dentro", [](const QString& n) { return n.left(4) + QStringLiteral(" ") + n.mid(4, 3) + QStringLiteral("\u00A0") + n.mid(7); },
         G::Pulito, ""},
        {"spazi ai lati", [](const QString& n) { return QStringLiteral("\u00A0 ") + n + QStringLiteral("\u2007"); }, G::Pulito, ""},
        {"minuscole", [](const QString& n) { return n.toLower(); }, G::Pulito, ""},
        {"TAB in fondo", [](const QString& n) { return n + QStringLiteral("\t"); }, G::Rifiutato, "TAB (U+0009)"},
        {"LF in fondo", [](const QString& n) { return n + QStringLiteral("\n"); }, G::Rifiutato, "LF (U+000A)"},
        {"spazio a larghezza zero", [](const QString& n) { return n.left(5) + QStringLiteral("\u200B") + n.mid(5); },
         G::Rifiutato, "invisibile U+200B"},
        {"trattino morbido", [](const QString& n) { return n.left(5) + QStringLiteral("\u00AD") + n.mid(5); },
         G::Rifiutato, "invisibile U+00AD"},
        {"lettera fuori Windows-1252", [](const QString& n) { return n + QStringLiteral("ł"); }, G::Rifiutato,
         "«ł» (U+0142)"},
        // A number pasted from a document that begins with a byte-order mark.
        {"U+FEFF in testa", [](const QString& n) { return QStringLiteral("\uFEFF") + n; }, G::Rifiutato, "invisibile U+FEFF"},
        {"due U+FEFF in testa", [](const QString& n) { return QStringLiteral("\uFEFF\uFEFF") + n; }, G::Rifiutato,
         "invisibile U+FEFF"},
        {"U+FEFF dentro", [](const QString& n) { return n.left(3) + QStringLiteral("\uFEFF") + n.mid(3); }, G::Rifiutato,
         "invisibile U+FEFF"},
        {"U+2060 dentro", [](const QString& n) { return n.left(6) + QStringLiteral("\u2060") + n.mid(6); }, G::Rifiutato,
         "invisibile U+2060"},
        {"accento combinante", [](const QString& n) { return n + QStringLiteral("\u0301"); }, G::Rifiutato,
         "«\u0301» (U+0301)"},
        // Look-alikes: the files refuse them; the import finds the subject they look like.
        {"cifra a larghezza piena", [](const QString& n) { return ConSosia(n, AllaLarghezzaPiena, true).first; },
         G::Rifiutato, "", [](const QString& n) { return Descritto(ConSosia(n, AllaLarghezzaPiena, true).second); }},
        {"cifra indo-araba", [](const QString& n) { return ConSosia(n, IndoArabica).first; }, G::Rifiutato, "",
         [](const QString& n) { return Descritto(ConSosia(n, IndoArabica).second); }},
        {"lettera cirillica", [](const QString& n) { return ConSosia(n, Cirillica).first; }, G::Rifiutato, "",
         [](const QString& n) { return Descritto(ConSosia(n, Cirillica).second); }},
        {"prefisso IT", [](const QString& n) { return QStringLiteral("IT") + n; }, G::Rifiutato, "«I» (U+0049)"},
    };
    return casi;
}

// One row's judgement of a run: the run of the clean number, that of the empty value,
// or a refusal (`rifiutato` checks that it names the character).
// `numero` is the clean number the row's value was made from.
template <class Esito, class Rifiuto>
void Giudica(const NumeroMemorizzato& n, const QString& numero, const Esito& esito, const Esito& pulito,
             const Esito& vuoto, Rifiuto rifiutato) {
    switch (n.giudizio) {
    case Giudizio::Pulito: EXPECT_TRUE(esito == pulito) << "judged as the clean number"; break;
    case Giudizio::Assente: EXPECT_TRUE(esito == vuoto) << "judged as no number"; break;
    case Giudizio::Rifiutato: rifiutato(n.Carattere(numero)); break;
    }
}

} // namespace ravo::test
