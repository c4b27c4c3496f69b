// Helpers shared by the company set-up services: reading columns through the
// server's field reader, opening single-row tables and series rows, and saving
// a row in one update after the ownership check. Shared with the journal services.
#pragma once
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"
#include <QString>
#include <vector>

namespace ravo::setup {

// A column and the value to store in it, in the order the member writes them.
struct Assegnazione {
    QString colonna;
    Variant valore;
};

// A named member of a values struct, for the saves that take many columns.
template <class S> struct Colonna {
    const char* nome;
    Variant S::*membro;
};

template <class S, std::size_t N>
std::vector<Assegnazione> Assegnazioni(const S& valori, const Colonna<S> (&colonne)[N]) {
    std::vector<Assegnazione> out;
    out.reserve(N);
    for (const auto& c : colonne) out.push_back({QString::fromUtf8(c.nome), valori.*(c.membro)});
    return out;
}

// The column through GetValoreCampo: Null gives the default, text comes back trimmed.
Variant Campo(db::Recordset& rs, const QString& colonna, const Variant& predefinito);
// The same as text (the language's `value & ""`).
QString Testo(db::Recordset& rs, const QString& colonna, const QString& predefinito = QString());
// The display text through GetValoreCampoFormattato ("dd/mm/yyyy" for dates).
QString TestoFormattato(db::Recordset& rs, const QString& colonna, const QString& predefinito = QString());

// "SELECT [t].* FROM [t]" on the connection; updatable when asked.
void ApriTabella(db::Recordset& rs, const db::ConnectionPtr& cn, const QString& tabella, bool aggiornabile);

// Adds to a WHERE clause the test of one text key part: a non-empty value matches
// the column equal to it, an empty one an empty or Null column. Values are bound.
void CondizioneTesto(QString& where, std::vector<Variant>& params, const QString& colonna, const Variant& valore);

// Opens the caller's recordset for editing and, when it has a row, stamps the
// row at once with the caller's pair. Returns whether a row was found.
bool LocalizzaEMarca(db::Recordset& T, const db::ConnectionPtr& cn, const QString& sql,
                     const std::vector<Variant>& params, const Variant& clientID, qint32 hWnd);

// Saves the current row of rs (added when rs is at its end): when a row exists and
// chiedi is true, the ownership question may refuse the save (Cancel true, result
// false, nothing written). Every value is converted to its column's type before the
// row is touched, so a value the column cannot hold fails the call with nothing
// written. The stamp joins the pending row and the row is updated once.
bool SalvaRiga(db::Recordset& rs, const std::vector<Assegnazione>& valori, const Variant& clientID,
               qint32 hWnd, bool& Cancel, bool chiedi);

// The value converted as the column stores it (text, whole number, amount, date...).
// "" and Empty are Null in a column that is not text; a "dd/mm/yyyy" text goes into
// a date column as that date. A value the column cannot hold raises error 13
// naming the column.
Variant ValorePerColonna(const db::Field& campo, const Variant& valore, const QString& nome = QString());

// Flags and small numbers read leniently: a number, or a text whose leading part is
// a number; anything else gives the fallback.
bool LeggiFlag(const Variant& v, bool fallback = false);
qint16 LeggiIntero16(const Variant& v, qint16 fallback);

// Runs work inside a transaction of the connection (a savepoint when one is open):
// committed when it returns true, rolled back when it returns false or throws.
template <class F> bool InTransazione(const db::ConnectionPtr& cn, F&& lavoro) {
    cn->BeginTrans();
    bool ok = false;
    try {
        ok = lavoro();
    } catch (...) {
        try { cn->RollbackTrans(); } catch (...) {}
        throw;
    }
    if (ok) cn->CommitTrans();
    else cn->RollbackTrans();
    return ok;
}

} // namespace ravo::setup
