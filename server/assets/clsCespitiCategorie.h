// clsCespitiCategorie: the fixed-asset categories ([CespitiCategorie]): the rates
// proposed to their assets, the nature of the goods and the depreciation accounts.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"

namespace ravo {

class clsCespitiCategorie {
public:
    db::ConnectionPtr cn;

    // The eleven data columns of every category, by code.
    bool LocalizzaTuttiRecord(db::Recordset& T);
    bool LocalizzaRecord(db::Recordset& T, const Variant& codiceCategoria, const Variant& clientID, qint32 hWnd);
    bool SalvaRecord(const Variant& codiceCategoria, const Variant& DescrizioneCategoria, const Variant& percAmmOrdFisc,
                     const Variant& percAmmAntFisc, const Variant& PercAmmOrdCiv, const Variant& PercAmmAntCiv,
                     const Variant& indNatura, const Variant& SottCostoAmmOrd, const Variant& SottFondoAmmOrd,
                     const Variant& SottCostoAmmAnt, const Variant& SottFondoAmmAnt, const Variant& clientID,
                     qint32 hWnd, bool& Cancel, bool NoPrompt = false);
    // True whether or not a row was there. A category still named by assets is
    // deleted too: the depreciation run reports those assets.
    bool CancellaRecord(const Variant& codiceCategoria);
    bool RecordSuccessivo(Variant& codiceCategoria);
    bool RecordPrecedente(Variant& codiceCategoria);
    Variant GetDescrizioneCategoria(const Variant& codiceCategoria, bool* Cancel = nullptr,
                                    modRavoServer::Controllo* ControlloDaSelezionare = nullptr);
    // Texts trimmed ("" for Null), numbers 0 for Null; no row: False with "" and 0.
    bool GetParametriCategoria(const Variant& codiceCategoria, Variant& DescrizioneCategoria, Variant& indNatura,
                               Variant& percAmmOrdFisc, Variant& percAmmAntFisc, Variant& PercAmmOrdCiv,
                               Variant& PercAmmAntCiv, Variant& SottCostoAmmOrd, Variant& SottFondoAmmOrd,
                               Variant& SottCostoAmmAnt, Variant& SottFondoAmmAnt);
    bool ExistCespitiCategoria(const Variant& codiceCategoria);
    // "code description" per row, in the table's order; the list is not cleared.
    bool LoadCategorieInCombo(modRavoServer::Lista& Combo);
    // Every row deleted; False, silently, when the database refuses.
    bool AzzeraCespitiCategorie();
    // 0 (tangible) for a missing category or a Null nature.
    qint16 GetIndNatura(const Variant& codiceCategoria);
};

} // namespace ravo
