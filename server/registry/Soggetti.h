// Soggetti: what the sales agents (clsAgenti) and the common registry
// (clsAnagraficheComuni) share: the registry block of a person or firm, its save
// with the protected web password, and the proposal of a new six-digit code.
#pragma once
#include "db/Connection.h"
#include "registry/Anagrafica.h"
#include "runtime/Variant.h"
#include <QString>

namespace ravo {

// The registry block after its code, in the order the saves write it. Password_Web
// is the clear value: it is stored protected with the company key
// (core/SegretiAzienda.h). Every other value is stored as given (Empty and "" are
// Null in a column that is not text).
struct DatiAnagraficiSoggetto {
    Variant Ragione_Sociale, Ragione_Sociale_2, Indirizzo, Cap, Località, Provincia, Telefono, Fax, Cellulare,
        Telefono2, Fax2, Cellulare2, Partita_IVA, Codice_Nazione, Codice_Fiscale, Persona_Fisica,
        Richiesta_trattamento_dati, Autorizzazione_trattamento_dati, Codice_selezione, Libero1, Contatto, E_mail, PEC,
        Sito_Web, User_Web, Password_Web, Cognome, Nome, Località_nascita, Provincia_nascita, Nazione_nascita,
        Nazione_domicilio, Data_nascita, Sesso, Note, Obsoleto;
};

namespace registry {

// Saves the code and the registry block of one row (the pattern's SalvaRecord).
// Without the company key here, Password Web keeps its stored value.
bool SalvaDatiAnagraficiSoggetto(const db::ConnectionPtr& cn, const QString& tabella, const QString& colonnaCodice,
                                 const Chiave& chiave, const Variant& codice, const DatiAnagraficiSoggetto& valori,
                                 const Variant& clientID, qint32 hWnd, bool& Cancel, bool NoPrompt);

// The highest code in the text order of the column, formatted "000000" ("000000"
// on an empty table): the window adds one to propose a new code, which is not
// reserved by this. Any error is shown ("Errore non gestito: ", titled
// "RavoPlusServer") and gives Empty; none reaches the caller.
Variant MassimoCodice(const db::ConnectionPtr& cn, const QString& tabella, const QString& colonnaCodice);

} // namespace registry
} // namespace ravo
