// clsStampaPrimaNota: the journal listing ("Stampa prima nota"), as rows of the
// work table [Elaborazione stampa prima nota] for the report, or as a paginated
// fixed-width text of 131 columns.
//
// Both forms read one ordered selection of the journal lines; the registration's
// balance and its sub-account and VAT-code answers come with each line from the
// same statement (one aggregate per registration), not from queries per line.
//
// The work table is a temporary table of the connection: the report that reads it
// runs on the same connection, filtered by ClientName.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "registry/clsCodiciIva.h"
#include "runtime/Variant.h"
#include <QString>

namespace ravo {

class clsStampaPrimaNota {
public:
    db::ConnectionPtr cn;

    // The registration's debit minus credit (0 when it has no line).
    static Variant GetSaldoRegistrazione(const db::ConnectionPtr& cn, const Variant& numeroRegistrazione);
    // A line of the registration on that sub-account (and customer or supplier),
    // each condition only when given.
    static bool ThereIsSottocontoInReg(const db::ConnectionPtr& cn, const Variant& numeroRegistrazione,
                                       const Variant& avar_Sottoconto, const Variant& avar_IndCliFor,
                                       const Variant& avar_CliFor);
    // A line of the registration with that VAT code; any line with an empty code.
    static bool ThereIsCodIvaInReg(const db::ConnectionPtr& cn, const Variant& numeroRegistrazione,
                                   const Variant& avar_CodIva);
    // Fills the caller's rows of the work table; false (after the warning) when the
    // selection finds no line.
    bool MakeStampaPrimaNota(modRavoServer::BarraStato& frm_FormAttiva, const QString& clientName,
                             FonteDatiFiscali* objAnagraficaAzienda, const Variant& AzRagSoc, const Variant& AzParIva,
                             const Variant& avar_DaData, const Variant& avar_AData, const Variant& avar_DaRegistrazione,
                             const Variant& avar_ARegistrazione, const Variant& avar_Causale,
                             const Variant& avar_SoloErrate, const Variant& avar_Sottoconto,
                             const Variant& avar_IndCliFor, const Variant& avar_CliFor, const Variant& avar_CodValuta,
                             const Variant& avar_CodIva);
    // The text listing into nomeFile, avar_RighePagina lines a page (at least 12:
    // fewer are refused before nomeFile is touched).
    void StampaPrimaNotaTesto(modRavoServer::BarraStato& frm_FormAttiva, FonteDatiFiscali& objAnagraficaAzienda,
                              const Variant& AzRagSoc, const Variant& AzParIva, const QString& nomeFile,
                              const Variant& avar_DaData, const Variant& avar_AData,
                              const Variant& avar_DaRegistrazione, const Variant& avar_ARegistrazione,
                              const Variant& avar_Causale, const Variant& avar_SoloErrate,
                              const Variant& avar_RighePagina, const Variant& avar_Sottoconto,
                              const Variant& avar_IndCliFor, const Variant& avar_CliFor, const Variant& avar_CodValuta,
                              const Variant& avar_CodIva);

    static const QString TabellaElaborazione;   // "Elaborazione stampa prima nota"
    // Creates the connection's work table when it has none yet.
    static void CreaTabellaElaborazione(const db::ConnectionPtr& cn);
};

} // namespace ravo
