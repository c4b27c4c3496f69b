// clsElaboraFatture: the invoices of the sibling sales product ([Fatture]) as the
// posting sees them: the list of every invoice, the two flags this program may
// change (due dates generated, kept in [Stampata]; posted, kept in [Elaborata])
// and the list of the invoices of a period that cannot be posted yet because
// they were never printed.
//
// No member opens a transaction; database and file errors reach the caller.
#pragma once
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"
#include <QString>

namespace ravo {

class clsElaboraFatture {
public:
    db::ConnectionPtr cn;

    // Writes into nomeFile (replacing it) the invoices dated from avar_DaData to
    // avar_AData that are neither printed nor posted, kinds 8 to 11 left out, by
    // number and series. None: False, and the file is not touched.
    bool PresentiFattureNonStampate(const Variant& avar_DaData, const Variant& avar_AData, const QString& nomeFile);

    // Every invoice, all columns, by number and series (T is read-only, the caller
    // closes it); True when there is at least one.
    bool LocalizzaTuttiRecordFatture(db::Recordset& T);

    // The flags of the invoices of that number (empty: 0 or Null) and series (empty:
    // empty or Null). With DataDocumento given, only the invoice of that date: the
    // same number and series come back every year; Null: only those without a date.
    // NomeTabella is not used.
    // True when at least one row changed.
    // Due dates generated: [Stampata] '1' for True, a single blank for False.
    bool Aggiorna_Campo_Generato_Scadenze(const QString& NomeTabella, const Variant& NumeroDocumento,
                                          const Variant& SerieDocumento, bool Stato,
                                          const Variant& DataDocumento = Variant());
    // Posted: [Elaborata] 1 or 0.
    bool Aggiorna_Campo_Fattura_Elaborata(const QString& NomeTabella, const Variant& NumeroDocumento,
                                          const Variant& SerieDocumento, bool Stato,
                                          const Variant& DataDocumento = Variant());

    // A line of the unprinted-invoice list: "Fattura n. ", number and series each
    // right-aligned in 6, " del ", the date as dd/mm/yyyy ("00.00.0000" without one).
    static QString RigaFatturaNonStampata(const Variant& numero, const Variant& serie, const Variant& data);

private:
    bool aggiornaFlag(const QString& assegnazione, const Variant& valore, const Variant& NumeroDocumento,
                      const Variant& SerieDocumento, const Variant& DataDocumento);
};

} // namespace ravo
