// What the two balance listings share: the six amounts of a listed row, the letter
// of a final balance, and the no-data failure.
#pragma once
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include <QString>

namespace ravo::stampesaldi {

// A row's amounts: opening (signed), the compacted progressives, the period's
// debit and credit, and the final balance (signed, debit positive).
struct Saldi {
    Currency iniziale, dareProgressivo, avereProgressivo, darePeriodo, averePeriodo, attuale;
    Saldi& operator+=(const Saldi& o);
};

// From the six components the balance service gives, in its order.
Saldi Componi(Currency saldoInizialeProgr, Currency dareProgressivo, Currency avereProgressivo,
              Currency inizialePeriodo, Currency darePeriodo, Currency averePeriodo);

// "D" above zero, "A" below, one blank for zero.
QString LetteraSaldo(Currency saldo);

// The mouse pointer back, a beep, "Nessun dato da stampare." under the title.
void NessunDato(const QString& titolo);

// The trimmed text of a value, "" for Null and Empty.
QString Testo(const Variant& v);

} // namespace ravo::stampesaldi
