// The registry block and the code proposal of agents and the common registry.
#include "registry/Soggetti.h"
#include "core/SegretiAzienda.h"
#include "core/modRavoServer.h"
#include "db/DbError.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"

namespace ravo::registry {

namespace {

// Writes one person's or firm's row and looks up the highest code in a table; the caller supplies
// the table and the code column, so neither function is tied to one registry. The save gives
// SalvaRecord a callback instead of a ready list, because the web password to store can depend on
// the row already there. The callback puts the code first, then walks kAnagrafici and swaps in the
// protected password on the way. No state is kept between calls.
const QString kPasswordWeb = QStringLiteral("Password Web");

// Each entry ties a column name to the member that feeds it. The code is absent because its column
// differs by table. The "Password Web" entry must stay equal to kPasswordWeb: if they differed,
// the save would not recognise it and would pass on the clear value.
const ColonnaDi<DatiAnagraficiSoggetto> kAnagrafici[] = {
    {"Ragione Sociale", &DatiAnagraficiSoggetto::Ragione_Sociale},
    {"Ragione Sociale 2", &DatiAnagraficiSoggetto::Ragione_Sociale_2},
    {"Indirizzo", &DatiAnagraficiSoggetto::Indirizzo},
    {"Cap", &DatiAnagraficiSoggetto::Cap},
    {"Località", &DatiAnagraficiSoggetto::Località},
    {"Provincia", &DatiAnagraficiSoggetto::Provincia},
    {"Telefono", &DatiAnagraficiSoggetto::Telefono},
    {"Fax", &DatiAnagraficiSoggetto::Fax},
    {"Cellulare", &DatiAnagraficiSoggetto::Cellulare},
    {"Telefono2", &DatiAnagraficiSoggetto::Telefono2},
    {"Fax2", &DatiAnagraficiSoggetto::Fax2},
    {"Cellulare2", &DatiAnagraficiSoggetto::Cellulare2},
    {"Partita Iva", &DatiAnagraficiSoggetto::Partita_IVA},
    {"Codice Nazione", &DatiAnagraficiSoggetto::Codice_Nazione},
    {"Codice Fiscale", &DatiAnagraficiSoggetto::Codice_Fiscale},
    {"Persona Fisica", &DatiAnagraficiSoggetto::Persona_Fisica},
    {"Richiesta trattamento dati", &DatiAnagraficiSoggetto::Richiesta_trattamento_dati},
    {"Autorizzazione trattamento dati", &DatiAnagraficiSoggetto::Autorizzazione_trattamento_dati},
    {"Codice selezione", &DatiAnagraficiSoggetto::Codice_selezione},
    {"Libero1", &DatiAnagraficiSoggetto::Libero1},
    {"Contatto", &DatiAnagraficiSoggetto::Contatto},
    {"E-mail", &DatiAnagraficiSoggetto::E_mail},
    {"PEC", &DatiAnagraficiSoggetto::PEC},
    {"Sito Web", &DatiAnagraficiSoggetto::Sito_Web},
    {"User Web", &DatiAnagraficiSoggetto::User_Web},
    {"Password Web", &DatiAnagraficiSoggetto::Password_Web},
    {"Cognome", &DatiAnagraficiSoggetto::Cognome},
    {"Nome", &DatiAnagraficiSoggetto::Nome},
    {"Località nascita", &DatiAnagraficiSoggetto::Località_nascita},
    {"Provincia nascita", &DatiAnagraficiSoggetto::Provincia_nascita},
    {"Nazione nascita", &DatiAnagraficiSoggetto::Nazione_nascita},
    {"Nazione Domicilio", &DatiAnagraficiSoggetto::Nazione_domicilio},
    {"Data nascita", &DatiAnagraficiSoggetto::Data_nascita},
    {"Sesso", &DatiAnagraficiSoggetto::Sesso},
    {"Note", &DatiAnagraficiSoggetto::Note},
    {"Obsoleto", &DatiAnagraficiSoggetto::Obsoleto},
};
// Catches an entry lost or added by accident, but not a member paired with the wrong column, nor a
// new struct member without an entry, which would compile and not be saved.
static_assert(std::size(kAnagrafici) == 36, "the code and these make the block's 37 values");

} // namespace

bool SalvaDatiAnagraficiSoggetto(const db::ConnectionPtr& cn, const QString& tabella, const QString& colonnaCodice,
                                 const Chiave& chiave, const Variant& codice, const DatiAnagraficiSoggetto& valori,
                                 const Variant& clientID, qint32 hWnd, bool& Cancel, bool NoPrompt) {
    // The callback captures the arguments by reference, so it may run only while this call lasts.
    return SalvaRecord(
        cn, tabella, chiave,
        [&](db::Recordset& rs, bool nuova) {
            // The code comes as its own argument because valori is seen here as the common base
            // struct, which has no code member.
            std::vector<Assegnazione> v{{colonnaCodice, codice}};
            for (Assegnazione& a : Assegnazioni(valori, kAnagrafici)) {
                if (a.colonna == kPasswordWeb) {
                    // A new row has no stored password to read, so Null stands in for it. For an
                    // existing row the stored value goes along, so it can be kept when the company
                    // key is absent.
                    const Variant memorizzato = nuova ? Variant::null() : rs.Fields(kPasswordWeb).Value();
                    a.valore = SegretiAzienda::DaSalvare(cn, a.valore, memorizzato, kPasswordWeb);
                }
                v.push_back(std::move(a));
            }
            return v;
        },
        clientID, hWnd, Cancel, NoPrompt);
}

Variant MassimoCodice(const db::ConnectionPtr& cn, const QString& tabella, const QString& colonnaCodice) {
    // Stays Empty until the last step of the try succeeds, so a caller can tell an error from an
    // empty table.
    Variant risultato;
    try {
        if (!cn) throw db::DbError(3704, QStringLiteral("Operazione non consentita: nessun database aperto"));
        // Left Empty on purpose: with no code to start from, the forward step gives the highest
        // one. Text order agrees with number order only at equal width: "000120" is above
        // "000009", but a bare "9" is above both.
        Variant codice;
        bool trovato = false;
        // Its own savepoint: a failure must leave the caller's transaction usable.
        modRavoServer::EseguiProtetto(cn, [&] { trovato = Sposta(cn, tabella, colonnaCodice, codice, true); });
        // Pads to at least six digits: 41 becomes "000041". An empty table gives "000000", so
        // adding one proposes 1 as the first code.
        risultato = trovato ? Variant(vb::Format(codice, QStringLiteral("000000"))) : Variant(QStringLiteral("000000"));
    } catch (const RuntimeError& e) {
        Beep();
        MsgBox(QStringLiteral("Errore non gestito: ") + QString::number(e.Number()) + QChar(13) + e.Description(),
               vbExclamation + vbOKOnly, QStringLiteral("RavoPlusServer"));
    }
    return risultato;
}

} // namespace ravo::registry
