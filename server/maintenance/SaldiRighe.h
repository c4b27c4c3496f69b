// SaldiRighe: the balance effect of a set of journal lines, summed in the
// database, and the one-statement move of a balance row. The compaction and the
// balance rebuild share them, so that both give exactly what the journal's own
// posting of each line gives (clsPrimaNota::MovimentaRecordContabile): the
// operativity in the line's third flag, else its causal's ("0" for a causal that
// does not exist); opening lines signed into the opening total, ordinary and
// closing lines into debit or credit; lines without account or with amount 0 left
// out; customers and suppliers by a code that is a number other than 0.
#pragma once
#include "db/Connection.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace ravo::manutenzione {

struct SommaSaldi {
    QString conto;      // sub-account sums: the line's account
    QString ind, cod;   // customer or supplier sums: "C"/"F" and the code
    Currency iniziale, dare, avere;
};

// The sums per sub-account, and per customer or supplier, of the lines of
// [Prima Nota] (alias P) that satisfy `condizione` (empty: every line).
std::vector<SommaSaldi> SommeSottoconti(const db::ConnectionPtr& cn, const QString& condizione,
                                        const std::vector<Variant>& parametri);
std::vector<SommaSaldi> SommeCliFor(const db::ConnectionPtr& cn, const QString& condizione,
                                    const std::vector<Variant>& parametri);

// The statements of the two sums (no order), for set-wise writers: columns [Conto],
// or [Ind] and [Cod]; then [Iniziale], [Dare], [Avere].
QString SqlSommeSottoconti(const QString& condizione);
QString SqlSommeCliFor(const QString& condizione);

// The lines that move a balance (amount not 0) summed by their trimmed keys
// [Conto], [Ind], [Cod], [DA], [Causale] and [Flag] (the third flag when it holds
// an operativity, else Null), column [Importo]: a year of lines read once, for a
// work table that the two sums below then read in place of the journal.
QString SqlRigheRaggruppate(const QString& condizione);
QString SqlSommeSottocontiDa(const QString& tabella);
QString SqlSommeCliForDa(const QString& tabella);


// One column's move: SET col = round(coalesce(col, 0) + importo, 4), or
// round(importo, 4) when da zero.
struct Movimento {
    QString colonna;
    Currency importo;
    bool daZero = false;
};
// Moves one balance row in one statement, stamped with clientID and hWnd; a row
// that does not exist is added with the key's columns and the amounts (another
// workstation adding it meanwhile makes the insert fail once, and the update is
// tried again).
void SpostaSaldi(const db::ConnectionPtr& cn, const QString& tabella, const QString& where,
                 const std::vector<Variant>& chiave, const std::vector<Movimento>& movimenti,
                 const QStringList& colonneChiave, const std::vector<Variant>& valoriChiave, const Variant& clientID,
                 qint32 hWnd);

// The key of a sub-account's balance row and of a customer's or supplier's
// registry row; false for an indicator other than "C" or "F".
void ChiaveSottoconto(const QString& conto, QString& where, std::vector<Variant>& chiave, QStringList& colonne,
                      std::vector<Variant>& valori);
bool ChiaveCliFor(const QString& ind, const QString& cod, QString& tabella, QString& where, std::vector<Variant>& chiave,
                  QStringList& colonne, std::vector<Variant>& valori);

} // namespace ravo::manutenzione
