// clsPagamenti: the payment terms of [Pagamenti] and the texts of the payment types.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"
#include <array>

namespace ravo {

// The fifteen payment types of [Tipo Pagamento], in the order they are tested.
struct TipoPagamento {
    const char* codice;       // "RD", "CO", ...
    const char* didascalia;   // the window's caption of the choice
    const char* descrizione;  // GetDesTipoPagamento
    const char* abbreviata;   // GetDesTipoPagamentoAbbreviato
};
extern const std::array<TipoPagamento, 15> TipiPagamento;

// The columns of SalvaRecord, in the order they are written.
struct DatiPagamento {
    Variant Codice_Pagamento, Descrizione_Pagamento, Tipo_Pagamento, Numero_Rate, Numero_Giorni_Inizio_Scadenza,
        Numero_Giorni_Inizio_Scadenza_2, Numero_Giorni_Inizio_Scadenza_3, Numero_Giorni_Inizio_Scadenza_4,
        Numero_Giorni_Inizio_Scadenza_5, Numero_Giorni_Inizio_Scadenza_6, Flag_Inizio_Scadenza, Data_Diversa_Inizio,
        Giorno_Fisso, Periodicità, Flag_prima_rata, Flag_inizio_scadenza_prima_rata, Flag_calcolo_provvigioni,
        Flag_maturazione_provvigioni, Spese_incasso, Sconto_pagamento, Disattiva_stampa_scadenze, GF_Da_Fine_Mese;
};

class clsPagamenti {
public:
    db::ConnectionPtr cn;

    bool LocalizzaRecord(db::Recordset& T, const Variant& Codice_Pagamento, const Variant& clientID, qint32 hWnd);
    // A row that another window stamped is always reported changed (False, Cancel True).
    bool SalvaRecord(const DatiPagamento& valori, const Variant& clientID, qint32 hWnd, bool& Cancel);
    bool CancellaRecord(const Variant& Codice_Pagamento);
    bool RecordSuccessivo(Variant& Codice_Pagamento);
    bool RecordPrecedente(Variant& Codice_Pagamento);
    Variant GetDescrizionePagamento(const Variant& Codice_Pagamento, bool* Cancel = nullptr,
                                    modRavoServer::Controllo* ControlloDaSelezionare = nullptr);
    bool ExistCodicePagamento(const Variant& Codice_Pagamento);
    // The texts of a type, compared exactly (case counts, nothing trimmed); "" otherwise.
    Variant GetDesTipoPagamentoAbbreviato(const Variant& a_varTipo);
    Variant GetDesTipoPagamento(const Variant& a_varTipo);
    // The code's payment type, trimmed; "" for Null or no row.
    QString GetTipoPagamento(const Variant& Codice_Pagamento);
};

} // namespace ravo
