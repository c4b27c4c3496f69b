// clsStampaClientiForn: the accounting listing of customers or suppliers. For one
// archive, a range of codes or of company names, optional sub-account, zone and
// agent filters and a period, every customer or supplier gets its opening
// balance, compacted progressives, period debit and credit and final balance,
// and is kept or dropped by the sign of that balance. The rows go either into the
// work table the print dialog's report reads, with their grand total, or into a
// paginated text print of 131 columns. Both outputs come from one selection loop,
// so they hold the same rows, in the same order, with the same amounts.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "runtime/Variant.h"
#include <QString>

namespace ravo {

class clsProgAzienda;
class clsSaldiContabili;

class clsStampaClientiForn {
public:
    static const QString TabellaElaborazione; // "Elaborazione stampa contabile clifor"

    db::ConnectionPtr cn;

    // The work table (a temporary table of the connection) under clientName; the
    // totals are written only when a row is listed. False after the no-data message
    // when the archive is empty. An indicator other than "C" or "F" raises an error
    // before anything is deleted. RagioneSocialeAzienda to avar_DataStampa have no
    // effect; avar_DaData may be rewritten by the balance service.
    bool MakeStampaContabileClientiFornitori(
        modRavoServer::BarraStato& frm_FormAttiva, const QString& clientName, clsSaldiContabili& objSaldiContabili,
        clsProgAzienda& objProgAzienda, const Variant& RagioneSocialeAzienda, const Variant& AzRagSoc,
        const Variant& AzParIva, const Variant& avar_DataUltimoScarico, const Variant& avar_DataStampa,
        Variant& avar_DaData, const Variant& avar_AData, const Variant& avar_IndCliFor, const Variant& avar_DaCodice,
        const Variant& avar_ACodice, const Variant& avar_SottocontoApparten, const Variant& avar_Cod_Agente,
        const Variant& avar_Codice_Zona, bool SortRagioneSociale, const Variant& avar_SelezioneSuSaldi,
        double& Totale_SaldoAttualeAssoluto, QString& Totale_DareAvereSaldoAttuale);

    // The text print into nomeFile. Lines per page that are not a whole number of at
    // least 12 are refused with a message before any file is touched; the body goes
    // through a work file of its own in the Temp folder, removed in every case.
    void StampaContabileClientiFornitori(
        modRavoServer::BarraStato& frm_FormAttiva, clsSaldiContabili& objSaldiContabili, clsProgAzienda& objProgAzienda,
        const Variant& RagioneSocialeAzienda, const Variant& AzRagSoc, const Variant& AzParIva, const Variant& nomeFile,
        const Variant& avar_DataUltimoScarico, const Variant& avar_DataStampa, Variant& avar_DaData,
        const Variant& avar_AData, const Variant& avar_IndCliFor, const Variant& avar_DaCodice,
        const Variant& avar_ACodice, const Variant& avar_SottocontoApparten, const Variant& avar_Cod_Agente,
        const Variant& avar_Codice_Zona, bool SortRagioneSociale, const Variant& avar_SelezioneSuSaldi,
        const Variant& avar_RighePagina);

    static void CreaTabellaElaborazione(const db::ConnectionPtr& cn);
};

} // namespace ravo
