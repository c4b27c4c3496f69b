// clsBanche: the banks of customers and suppliers and their branches, in the one
// table [Banche Clienti]: the bank row has an empty branch code.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"

namespace ravo {

class clsBanche {
public:
    db::ConnectionPtr cn;

    // The bank row is opened with the empty branch code (exact: '' only).
    bool LocalizzaRecord(db::Recordset& T, const Variant& Codice_Banca, const Variant& Codice_Agenzia,
                         const Variant& clientID, qint32 hWnd);
    // The bank's branches (branch code other than ''), read-only, in code order.
    bool LocalizzaRecordAgenzie(db::Recordset& T, const Variant& Codice_Banca);
    // NoPrompt: the window's save routine checked the stamp in the transaction in
    // which it replaces the bank row and its branches; without it another window's
    // stamp is reported changed (False, Cancel True).
    bool SalvaRecord(const Variant& Codice_Banca, const Variant& Codice_Agenzia, const Variant& Descrizione,
                     const Variant& codice_ABI, const Variant& codice_CAB, const Variant& Codice_BIC,
                     const Variant& Libero_1, const Variant& Libero_2, const Variant& clientID, qint32 hWnd,
                     bool& Cancel, bool NoPrompt = false);
    // The bank row and all its branches; True.
    bool CancellaRecord(const Variant& Codice_Banca);
    // The branches only; the bank row stays. True.
    bool CancellaRecordAgenzie(const Variant& Codice_Banca);
    // Over bank rows only.
    bool RecordSuccessivo(Variant& Codice_Banca);
    bool RecordPrecedente(Variant& Codice_Banca);
    // Empty codes match '' or Null. Warns when either code is not empty.
    Variant GetDescrizioneBanca(const Variant& Codice_Banca, const Variant& Codice_Agenzia, bool* Cancel = nullptr,
                                modRavoServer::Controllo* ControlloDaSelezionare = nullptr);
    // A branch row only; warns when the branch code is not empty.
    Variant GetDescrizioneAgenzia(const Variant& Codice_Banca, const Variant& Codice_Agenzia, bool* Cancel = nullptr,
                                  modRavoServer::Controllo* ControlloDaSelezionare = nullptr);
    // Any row of the bank, bank row or branch.
    bool ExistBanca(const Variant& Codice_Banca, Variant* Descrizione = nullptr);
    bool ExistCodice(const Variant& Codice_Banca, const Variant& Codice_Agenzia, Variant* Descrizione = nullptr);
    // The ABI of the bank row; the CAB and BIC of the given row; "" when missing.
    Variant GetAbiBanca(const Variant& Codice_Banca);
    Variant GetCabBanca(const Variant& Codice_Banca, const Variant& Codice_Agenzia);
    Variant GetBICBanca(const Variant& Codice_Banca, const Variant& Codice_Agenzia);
};

} // namespace ravo
