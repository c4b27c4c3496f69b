// What the journal imports of e-invoices share: amounts held in hundred-millionths
// and rounded once to the account's decimals, the Italian date form, and the
// Yes/No question of the import.
#pragma once
#include "core/modComuniRavo.h"
#include "einvoice/Importo8.h"
#include "runtime/Currency.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QDate>
#include <QString>
#include <algorithm>
#include <cstdlib>

namespace ravo::importfe {

inline const QString kTitolo = QStringLiteral("Metodo ImportFatturaXML");
constexpr qint64 kScala = 100000000;   // amounts in hundred-millionths: line totals have up to 8 decimals

// The largest amount the journal can hold (the range of Currency), in hundred-millionths.
constexpr Importo8 kMassimoImporto8 = Importo8(INT64_MAX) * (kScala / Currency::Scale);

// Rounded once, halves away from zero, to the decimals of the account currency.
// Throws Overflow when the result leaves the range of Currency.
inline Currency Arrotonda(Importo8 v, int decimali) {
    decimali = std::clamp(decimali, 0, 4);
    Importo8 unita = 1;
    for (int i = decimali; i < 8; ++i) unita *= 10;
    const Importo8 a = ((v < 0 ? -v : v) + unita / 2) / unita;
    Importo8 raw = a;
    for (int i = decimali; i < 4; ++i) raw *= 10;
    if (raw > Importo8(INT64_MAX)) throw RuntimeError(err::Overflow, QStringLiteral("Overflow"));
    return Currency::fromRaw(qint64(v < 0 ? -raw : raw));
}

inline QString Testo(const Currency& c) { return vb::Format(Variant(c), QStringLiteral("#,##0.00")); }

inline QDate DataDa(const QString& ddmmyyyy) { return QDate::fromString(ddmmyyyy, QStringLiteral("dd/MM/yyyy")); }

inline bool Domanda(const QString& testo) {
    Beep();
    modComuniRavo::MousePointerDefault();
    return MsgBox(testo, vbYesNo + vbQuestion, kTitolo) == vbYes;
}

} // namespace ravo::importfe
