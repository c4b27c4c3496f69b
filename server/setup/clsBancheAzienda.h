// clsBancheAzienda: the company's own banks ([Banche Azienda], keyed by bank and
// branch code) and the virtual stamp duty used through each ([Bolli Utilizzati]).
#pragma once
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"
#include <utility>
#include <vector>

namespace ravo {

namespace modRavoServer { class Controllo; }

// The 21 columns that SalvaRecord writes, in its order.
struct DatiBancaAzienda {
    Variant Codice_Banca, Codice_Agenzia, Descrizione, Localita, codice_ABI, codice_CAB, Codice_BIC,
        Sottoconto_Banca_sbf, Sottoconto_Banca_cc, Note, Codice_SIA, Riferimento_mittente, conto_ordinante,
        Firma_azienda, Intendenza, Numero_autorizzazione, Data_autorizzazione, Plafond, IBAN, BBAN, CodiceCUC;
};

// One line of the stamp counters: the value of a stamp and how many were used.
struct RigaBolli {
    Variant Valore_bollo, Qta_bollo;
};

class clsBancheAzienda {
public:
    db::ConnectionPtr cn;

    bool LocalizzaRecord(db::Recordset& T, const Variant& Codice_Banca, const Variant& Codice_Agenzia,
                         const Variant& clientID, qint32 hWnd);
    bool SalvaRecord(const DatiBancaAzienda& valori, const Variant& clientID, qint32 hWnd, bool& Cancel);
    // The bank's stamp rows of a value other than 0, by value; the first is stamped.
    bool LocalizzaRecordBolliUtilizzati(db::Recordset& T, const Variant& Codice_Banca, const Variant& Codice_Agenzia,
                                        const Variant& clientID, qint32 hWnd);
    // Adds Qta_bollo to the counter of the stamp value (the row is added when missing).
    // A stored counter another window stamped is left as it is, with no question:
    // False with Cancel True reports it changed.
    bool SalvaRecordBolliUtilizzati(const Variant& Codice_Banca, const Variant& Codice_Agenzia,
                                    const Variant& Valore_bollo, const Variant& Qta_bollo, const Variant& clientID,
                                    qint32 hWnd, bool& Cancel);
    // True when a bank row was deleted (its stamp rows stay).
    bool CancellaRecord(const Variant& Codice_Banca, const Variant& Codice_Agenzia);
    bool CancellaRecordBolliUtilizzati(const Variant& Codice_Banca, const Variant& Codice_Agenzia);
    // Move along the banks by bank code then branch code; the codes are replaced
    // when a bank is found. Empty codes: the last (next) or the first (previous) bank.
    bool RecordSuccessivo(Variant& Codice_Banca, Variant& Codice_Agenzia);
    bool RecordPrecedente(Variant& Codice_Banca, Variant& Codice_Agenzia);
    bool ExistCodice(const Variant& Codice_Banca, const Variant& Codice_Agenzia, Variant* Descrizione = nullptr);
    // The bank's name, or "": for a non-empty unknown bank code, warns when Cancel is
    // given and highlights the control when one is given.
    Variant GetDescrizioneBanca(const Variant& Codice_Banca, const Variant& Codice_Agenzia, bool* Cancel = nullptr,
                                modRavoServer::Controllo* ControlloDaSelezionare = nullptr);
    Variant GetSottocontoBanca(const Variant& Codice_Banca, const Variant& Codice_Agenzia);
    Variant GetSottocontoBancaSBF(const Variant& Codice_Banca, const Variant& Codice_Agenzia);
    // Every bank's ceiling to 0 and every stamp row deleted, together.
    bool AzzeraProgressiviBolliVirtuali();
    bool GetDatiBancaAziendaGenerazioneFlussi(Variant Codice_Banca, Variant Codice_Agenzia, Variant& Codice_SIA,
                                              Variant& codice_ABI, Variant& codice_CAB, Variant& conto_ordinante,
                                              Variant& Firma_azienda, Variant& IBAN, Variant& BBAN,
                                              Variant& CodiceCUC, Variant& Codice_BIC);

    // The company-bank screen's save of a bank's stamp counters: the bank's rows are
    // deleted and the lines added again (lines of one value add up), in one
    // transaction; a refused or failed save leaves the stored rows as they were.
    bool SalvaBolliUtilizzati(const Variant& Codice_Banca, const Variant& Codice_Agenzia,
                              const std::vector<RigaBolli>& righe, const Variant& clientID, qint32 hWnd,
                              bool& Cancel);
    // The bank row and its stamp counters saved together, in one transaction.
    bool SalvaRecordConBolli(const DatiBancaAzienda& valori, const std::vector<RigaBolli>& righe,
                             const Variant& clientID, qint32 hWnd, bool& Cancel);
};

} // namespace ravo
