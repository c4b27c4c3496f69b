// What the journal imports of e-invoices share: amounts held in hundred-millionths
// and rounded once to the account's decimals, the Italian date form, and the
// Yes/No question of the import.
#pragma once
#include "core/modComuniRavo.h"
#include "runtime/Currency.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QDate>
#include <QString>
#include <algorithm>
#include <cstdlib>

namespace ravo::importfe {

inline const QString kTitolo = QStringLiteral("Metodo ImportFatturaXML");
constexpr qint64 kScala = 100000000;   // amounts in hundred-millionths: line totals have up to 8 decimals

// Rounded once, halves away from zero, to the decimals of the account currency.
inline Currency Arrotonda(qint64 v, int decimali) {
    decimali = std::clamp(decimali, 0, 4);
    qint64 unita = 1;
    for (int i = decimali; i < 8; ++i) unita *= 10;
    const qint64 a = (std::llabs(v) + unita / 2) / unita;
    qint64 raw = a;
    for (int i = decimali; i < 4; ++i) raw *= 10;
    return Currency::fromRaw(v < 0 ? -raw : raw);
}

inline QString Testo(const Currency& c) { return vb::Format(Variant(c), QStringLiteral("#,##0.00")); }

inline QDate DataDa(const QString& ddmmyyyy) { return QDate::fromString(ddmmyyyy, QStringLiteral("dd/MM/yyyy")); }

inline bool Domanda(const QString& testo) {
    Beep();
    modComuniRavo::MousePointerDefault();
    return MsgBox(testo, vbYesNo + vbQuestion, kTitolo) == vbYes;
}

} // namespace ravo::importfe
