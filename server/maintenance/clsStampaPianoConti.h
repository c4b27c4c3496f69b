// clsStampaPianoConti: the accounting listing of the chart of accounts. For a range
// of groups and a period it works out the opening balance, the compacted
// progressives, the period's debit and credit and the final balance of every
// group, account and sub-account, and writes them, numbered in print order, into
// the print table under the workstation's tag; the print dialog's report reads
// them from there on the same connection.
//
// Both work tables are temporary tables of the connection: rows of another tag
// are never touched, and two workstations never meet.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "runtime/Variant.h"
#include <QString>

namespace ravo {

class clsProgAzienda;
class clsSaldiContabili;

class clsStampaPianoConti {
public:
    static const QString TabellaSaldi;  // "Elaborazione saldi piano conti"
    static const QString TabellaStampa; // "Elaborazione stampa contabile piano conti"

    db::ConnectionPtr cn;

    // False (after the no-data message) when no chart row lies in the group range or
    // nothing can be read back; True when the print table holds this run's rows,
    // none when the zero filter left them all out. objAnagraficaAzienda to
    // avar_DataStampa have no effect. avar_DaData may be rewritten by the balance
    // service (a start that is no date becomes the day after the last compaction).
    bool MakeStampaContabilePianoConti(modRavoServer::BarraStato& frm_FormAttiva, const QString& clientName,
                                       clsSaldiContabili& objSaldiContabili, clsProgAzienda& objProgAzienda,
                                       const Variant& objAnagraficaAzienda, const Variant& AzRagSoc,
                                       const Variant& AzParIva, const Variant& nomeFile,
                                       const Variant& avar_DataUltimoScarico, const Variant& avar_DataStampa,
                                       Variant& avar_DaData, const Variant& avar_AData, const Variant& avar_DaGruppo,
                                       const Variant& avar_aGruppo, const Variant& abool_DiversiZero);

    // Creates the two work tables on the connection when it has none yet.
    static void CreaTabelleElaborazione(const db::ConnectionPtr& cn);
};

} // namespace ravo
