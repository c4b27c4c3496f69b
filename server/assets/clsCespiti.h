// clsCespiti: the register of fixed assets ([Cespiti]) and the list of the
// movements of one asset.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"

namespace ravo {

// The eighteen columns of an asset, in the order SalvaRecord takes them.
struct DatiCespite {
    Variant codiceCespite, DescrizioneCespite, SerialNumber, Ubicazione, Riferimento, codiceCategoria,
        CodiceCespiteCorr, PercAmmOrdCiv, PercAmmAntCiv, percAmmOrdFisc, percAmmAntFisc, limiteAmmortizzFisc,
        percDeducFisc, IndStato, FlagUsato, FlagManutenzioneContr, FlagAmmIntegraleFisc, Immagine;
};

class clsCespiti {
public:
    db::ConnectionPtr cn;

    // The rows of the asset with their header (rows without one are left out),
    // causal description, document and counterpart name, ordered by competence
    // date, movement and row. Rows of a deleted asset are listed too.
    bool LocalizzaMovimentiCespite(db::Recordset& T, const QString& codiceCespite);
    bool LocalizzaRecord(db::Recordset& T, const Variant& codiceCespite, const Variant& clientID, qint32 hWnd);
    // Adds or updates; an existing row stamped by another window is reported changed
    // unless NoPrompt (False, Cancel True, nothing written or asked).
    // Nuovo: the asset was not stored when the caller loaded it; it is only
    // inserted, and a code stored meanwhile fails with the duplicate-key error (3022).
    bool SalvaRecord(const DatiCespite& d, const Variant& clientID, qint32 hWnd, bool& Cancel, bool NoPrompt = false,
                     bool Nuovo = false);
    // The state alone, in one statement; no stamp, no question. Always 0.
    qint32 UpdateStato(const QString& codiceCespite, qint16 IndStato);
    // True when a row was deleted. The movements are left alone.
    bool CancellaRecord(const Variant& codiceCespite);
    bool RecordSuccessivo(Variant& codiceCespite);
    bool RecordPrecedente(Variant& codiceCespite);
    Variant GetDescrizioneCespite(const Variant& codiceCespite, bool* Cancel = nullptr,
                                  modRavoServer::Controllo* ControlloDaSelezionare = nullptr);
    QString GetCategoriaCespite(const Variant& codiceCespite);
    double GetPercDeducFisc(const Variant& codiceCespite);
    double GetLimiteAmmortizzFisc(const Variant& codiceCespite);
    double GetPercAmmOrdFisc(const Variant& codiceCespite);
    double GetPercAmmAntFisc(const Variant& codiceCespite);
    double GetPercAmmOrdCiv(const Variant& codiceCespite);
    double GetPercAmmAntCiv(const Variant& codiceCespite);
    bool GetFlagAmmIntegraleFisc(const Variant& codiceCespite);
    bool GetFlagManutenzioneContr(const Variant& codiceCespite);
    bool ExistCodice(const Variant& codiceCespite, Variant* DescrizioneCespite = nullptr);
};

} // namespace ravo
