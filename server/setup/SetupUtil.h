// Helpers shared by the company set-up services: reading columns through the
// server's field reader, opening single-row tables and series rows, and saving
// a row in one update after the ownership check. Shared with the journal services.
#pragma once
#include "db/Connection.h"
#include "db/Recordset.h"
#include "registry/Anagrafica.h"
#include "runtime/Variant.h"
#include <QString>
#include <vector>

namespace ravo::setup {

// The row steps shared with the master-data services (registry/Anagrafica.h).
using registry::Assegnazione;
using registry::Assegnazioni;
using registry::Campo;
using registry::LocalizzaEMarca;
using registry::SalvaRiga;
using registry::ValorePerColonna;
template <class S> using Colonna = registry::ColonnaDi<S>;

// The column as text (the language's `value & ""`).
inline QString Testo(db::Recordset& rs, const QString& colonna, const QString& predefinito = QString()) {
    return registry::TestoCampo(rs, colonna, predefinito);
}
// The display text through GetValoreCampoFormattato ("dd/mm/yyyy" for dates).
QString TestoFormattato(db::Recordset& rs, const QString& colonna, const QString& predefinito = QString());

// "SELECT [t].* FROM [t]" on the connection; updatable when asked.
void ApriTabella(db::Recordset& rs, const db::ConnectionPtr& cn, const QString& tabella, bool aggiornabile);

// Adds to a WHERE clause the test of one text key part: a non-empty value matches
// the column equal to it, an empty one an empty or Null column. Values are bound.
void CondizioneTesto(QString& where, std::vector<Variant>& params, const QString& colonna, const Variant& valore);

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
