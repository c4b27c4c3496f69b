// Every value a stored VAT number or tax code can hold, each with the one judgement
// every tax writer and the e-invoice import's look-up give it: the number cleaned (so
// the same file, the same subject, as the clean number stored), no number at all (as
// the empty one), or a refusal naming the character as stored. Each writer's tests run
// the whole table through it: a writer that judges a value alone fails on its row.
#pragma once
#include <QString>
#include <gtest/gtest.h>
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
};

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
    };
    return casi;
}

// One row's judgement of a run: the run of the clean number, that of the empty value,
// or a refusal (`rifiutato` checks that it names the character).
template <class Esito, class Rifiuto>
void Giudica(const NumeroMemorizzato& n, const Esito& esito, const Esito& pulito, const Esito& vuoto, Rifiuto rifiutato) {
    switch (n.giudizio) {
    case Giudizio::Pulito: EXPECT_TRUE(esito == pulito) << "judged as the clean number"; break;
    case Giudizio::Assente: EXPECT_TRUE(esito == vuoto) << "judged as no number"; break;
    case Giudizio::Rifiutato: rifiutato(QString::fromUtf8(n.carattere)); break;
    }
}

} // namespace ravo::test
