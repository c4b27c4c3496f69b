// clsValute: the currency table [Valute] and the decimals with which an amount of
// a currency is shown.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"

namespace ravo {

class clsValute {
public:
    db::ConnectionPtr cn;

    bool LocalizzaRecord(db::Recordset& T, const Variant& CodiceValuta, const Variant& clientID, qint32 hWnd);
    // Data_Cambio is normalised first ("dd/mm/yyyy" of a date, else Null), in the
    // caller's variable too.
    bool SalvaRecord(const Variant& CodiceValuta, const Variant& DescrizioneValuta, const Variant& Simbolo_Valuta,
                     const Variant& Cambio, const Variant& NumeroDecimali_valuta, const Variant& Flag_valuta_EMU,
                     Variant& Data_Cambio, const Variant& clientID, qint32 hWnd, bool& Cancel,
                     bool NoPrompt = false);
    // True when a row was deleted.
    bool CancellaRecord(const Variant& CodiceValuta);
    bool RecordSuccessivo(Variant& CodiceValuta);
    bool RecordPrecedente(Variant& CodiceValuta);
    // The currency's description, symbol, rate (1 for Null) and decimals ("2" for
    // Null); no row: "", "", 1, "2" and False. Data_Cambio takes no part.
    bool GetParametriValuta(const Variant& CodiceValuta, const Variant& Data_Cambio, Variant& Descrizione_Valuta,
                            Variant& Simbolo_Valuta, Variant& Cambio, Variant& NumeroDecimali_valuta);
    // The stored decimals (2 for Null); Decimali_importi when the code has no row.
    Variant GetDecimaliValuta(const Variant& CodiceValuta);
    // The amount as shown with the currency's decimals (Valuta), or the account
    // currency's amount or price decimals (CampoTipoPrezzo True); Empty = omitted.
    Variant FormatValuta(const Variant& Testo, const Variant& Valuta = Variant(),
                         const Variant& CampoTipoPrezzo = Variant());
    Variant GetDescrizioneValuta(const Variant& CodiceValuta, bool* Cancel = nullptr,
                                 modRavoServer::Controllo* ControlloDaSelezionare = nullptr);
    // "EUR" when the symbol is Null; "" when the code has no row.
    Variant GetSimboloValuta(const Variant& CodiceValuta);
    bool AzzeraValute();
};

} // namespace ravo
