// clsAgenti: the sales agents of [Anagrafica Agenti], keyed by [Codice Agente]: the
// registry block and the commission block, each saved by its own member, the
// navigation, the name look-up and the proposal of a new code.
//
// Every member works inside a caller's transaction on both kinds; the class opens
// none. The agents' window saves a new or changed agent with SalvaRecord first and
// SalvaRecordDatiAnagrafici second (the first save stamps the row, so the second
// finds the window's own stamp and asks nothing).
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "registry/Soggetti.h"
#include "runtime/Variant.h"

namespace ravo {

// The registry block of SalvaRecordDatiAnagrafici: the code, then the block.
struct AgentiDatiAnagrafici : DatiAnagraficiSoggetto {
    Variant Codice_Agente;
};

// The commission block of SalvaRecord, in its order. Calcolo_provvigione is "A"
// (per article) or "C" (per customer).
struct AgentiDatiProvvigioni {
    Variant Codice_Agente, Codice_Zona, Codice_Sottozona, Descrizione_Zona, Descrizione_Sottozona, Budget_1, Budget_2,
        Imponibile_provvigioni, Provvigioni_maturate, Calcolo_provvigione, Scaglione_0, Scaglione_1, Scaglione_2,
        Scaglione_3, Scaglione_4, Scaglione_5, Scaglione_6, Scaglione_7, Scaglione_8, Scaglione_9, CodiceIva,
        Descrizione_Iva, aliquota, Perc_Ritenuta, Perc_Imponibile_Ritenuta, Perc_Enasarco, Note, Obsoleto;
};

class clsAgenti {
public:
    db::ConnectionPtr cn;

    bool LocalizzaRecord(db::Recordset& T, const Variant& Codice_Agente, const Variant& clientID, qint32 hWnd);
    // NoPrompt skips the stamp's check (else another window's stamp: False, Cancel True). Without the company key here, Password
    // Web keeps its stored value.
    bool SalvaRecordDatiAnagrafici(const AgentiDatiAnagrafici& valori, const Variant& clientID, qint32 hWnd,
                                   bool& Cancel, bool NoPrompt = false);
    // Always reports a row bearing another window's stamp changed.
    bool SalvaRecord(const AgentiDatiProvvigioni& valori, const Variant& clientID, qint32 hWnd, bool& Cancel);
    // True when a row was deleted.
    bool CancellaRecord(const Variant& Codice_Agente);
    bool RecordSuccessivo(Variant& Codice_Agente);
    bool RecordPrecedente(Variant& Codice_Agente);
    bool ExistCodice(const Variant& Codice_Agente);
    // The name ("" for Null); a missing, non-empty code gives "" with the warning
    // (with Cancel, title "Agenti") and the highlight.
    Variant GetRagioneSocialeAgente(const Variant& Codice_Agente, bool* Cancel = nullptr,
                                    modRavoServer::Controllo* ControlloDaSelezionare = nullptr);
    // The highest code as "000000" ("000000" on an empty table); an error is shown
    // and gives Empty.
    Variant GetMaxCodice();
};

} // namespace ravo
