// What the ledger inquiry and the ledger cards share: the balance of a card at a
// date with its components, the balance letter and the period bounds.
#pragma once
#include "core/modRavoServer.h"
#include "ledger/clsSaldiContabili.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include <QDateTime>
#include <QString>

namespace ravo::mastrini {

// The six components of a balance at a date: compacted opening, debit, credit;
// opening, debit and credit of the lines after the compaction.
struct Componenti {
    Currency inizialeProgr, dareProgr, avereProgr, inizialePeriodo, darePeriodo, averePeriodo;
    // Debit and credit progressives: the two debits and the two credits, each
    // opening added to the debit when above zero, else its absolute value to the credit.
    Currency Dare() const;
    Currency Avere() const;
};

// The balance at the end of avar_AData of a customer or supplier card ("C" or
// "F") or of the whole sub-account (any other indicator), from the last compaction.
Currency SaldoADataScheda(clsSaldiContabili& saldi, clsProgAzienda& prog, const Variant& avar_AData,
                          const Variant& sottoconto, const Variant& ind, const Variant& cod, Componenti& c);

bool SchedaCliFor(const Variant& ind);
// "D" above zero, otherwise "A".
QString LetteraSaldo(const Currency& saldo);
// A card cell of two texts and their separator, made in one allocation.
QString Unisci(const QString& a, QChar separatore, const QString& b);
// A card line into the running balance and the totals: a debit ("D") adds to the
// balance and the debit total, any other line subtracts and adds to the credit
// total. True for a debit line.
bool Accumula(const QString& dareAvere, const Currency& importo, Currency& progressivo, Currency& totaleDare,
              Currency& totaleAvere);
// The pace of a card's load after row r went in: the grid repainted every 10 rows,
// the window's events every 30 and then the stop request read. r moves on to the
// next row; True when the load must stop.
bool DopoRiga(modRavoServer::Griglia& griglia, int& r, const bool& interrompi);
// A date of a journal line as "dd/mm/yy" (Breve), "ddmmyy" (Compatta) or
// "dd/mm/yyyy" (Intera, the inquiries' document date); a missing one reads
// "00.00.00" (a text that would itself read as a time of day, so it is never
// formatted), or nothing in the Intera form.
enum class FormatoData { Breve, Compatta, Intera };
QString DataRiga(const Variant& v, FormatoData formato);
// The same into a buffer, for a caller that writes many: the count of characters.
int TestoDataRiga(const Variant& v, FormatoData formato, QChar (&testo)[10]);
// A bound that is a valid date, else the given default.
QDateTime DataOPredefinita(const Variant& v, int anno, int mese, int giorno);

} // namespace ravo::mastrini
