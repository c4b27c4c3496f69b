// What the two balance listings share: the six amounts of a listed row, the letter
// of a final balance, and the no-data failure.
#pragma once
#include "db/Connection.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include <QString>
#include <QStringList>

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

// The print table of a listing, a temporary table of the connection made once:
// ClientName, Progressivo, the code column, Descrizione, the five amounts, the final
// balance's absolute value and its letter, indexed by tag and number. The names of
// its columns in that order.
QStringList CreaTabellaStampa(const db::ConnectionPtr& cn, const QString& tabella, const char* colonnaCodice,
                              int larghezzaCodice);

// The trimmed text of a value, "" for Null and Empty.
QString Testo(const Variant& v);

} // namespace ravo::stampesaldi
