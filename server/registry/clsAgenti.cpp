// Sales agents: the master-data pattern over [Anagrafica Agenti], saved in two blocks.
#include "registry/clsAgenti.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"

namespace ravo {

using registry::Chiave;
using registry::ColonnaDi;

namespace {

// Ties the shared registry functions to the agents' table: the members pass on cn, the table name
// and, where one row is meant, the key from PerCodice. One row is written by two saves, one for
// the registry block and one for the commission block. Both write the code, Note and Obsoleto, so
// for these the later save wins and the caller should fill both structs alike. The only state is
// the connection, which must be set before use.
const QString kTabella = QStringLiteral("Anagrafica Agenti");
const QString kCodice = QStringLiteral("Codice Agente");

// Builds the one condition that finds an agent, shared by the saves, the deletion and the
// look-ups, so they agree on which row a code means. The names are written out in full here and
// must follow kTabella and kCodice if those change.
Chiave PerCodice(const Variant& codice) {
    return Chiave().Uguale(QStringLiteral("[Anagrafica Agenti].[Codice Agente]"), codice);
}

// Unlike the registry block's table, this one includes the code, so SalvaRecord needs no extra
// assignment for it.
const ColonnaDi<AgentiDatiProvvigioni> kProvvigioni[] = {
    {"Codice Agente", &AgentiDatiProvvigioni::Codice_Agente},
    {"Codice zona", &AgentiDatiProvvigioni::Codice_Zona},
    {"Codice sottozona", &AgentiDatiProvvigioni::Codice_Sottozona},
    {"Descrizione Zona", &AgentiDatiProvvigioni::Descrizione_Zona},
    {"Descrizione Sottozona", &AgentiDatiProvvigioni::Descrizione_Sottozona},
    {"Budget 1", &AgentiDatiProvvigioni::Budget_1},
    {"Budget 2", &AgentiDatiProvvigioni::Budget_2},
    {"Imponibile provvigioni", &AgentiDatiProvvigioni::Imponibile_provvigioni},
    {"Provvigioni maturate", &AgentiDatiProvvigioni::Provvigioni_maturate},
    {"Calcolo provvigione", &AgentiDatiProvvigioni::Calcolo_provvigione},
    {"Scaglione 0", &AgentiDatiProvvigioni::Scaglione_0},
    {"Scaglione 1", &AgentiDatiProvvigioni::Scaglione_1},
    {"Scaglione 2", &AgentiDatiProvvigioni::Scaglione_2},
    {"Scaglione 3", &AgentiDatiProvvigioni::Scaglione_3},
    {"Scaglione 4", &AgentiDatiProvvigioni::Scaglione_4},
    {"Scaglione 5", &AgentiDatiProvvigioni::Scaglione_5},
    {"Scaglione 6", &AgentiDatiProvvigioni::Scaglione_6},
    {"Scaglione 7", &AgentiDatiProvvigioni::Scaglione_7},
    {"Scaglione 8", &AgentiDatiProvvigioni::Scaglione_8},
    {"Scaglione 9", &AgentiDatiProvvigioni::Scaglione_9},
    {"Codice Iva", &AgentiDatiProvvigioni::CodiceIva},
    {"Descrizione Iva", &AgentiDatiProvvigioni::Descrizione_Iva},
    {"aliquota", &AgentiDatiProvvigioni::aliquota},
    {"Perc Ritenuta", &AgentiDatiProvvigioni::Perc_Ritenuta},
    {"Perc Imponibile Ritenuta", &AgentiDatiProvvigioni::Perc_Imponibile_Ritenuta},
    {"Perc Enasarco", &AgentiDatiProvvigioni::Perc_Enasarco},
    {"Note", &AgentiDatiProvvigioni::Note},
    {"Obsoleto", &AgentiDatiProvvigioni::Obsoleto},
};
// The 28 are the code, 4 zone columns, 2 budgets, 2 commission totals, the calculation kind, 10
// brackets (0 to 9), 3 for VAT, 3 percentages, Note and Obsoleto.
static_assert(std::size(kProvvigioni) == 28);

} // namespace

bool clsAgenti::LocalizzaRecord(db::Recordset& T, const Variant& Codice_Agente, const Variant& clientID,
                                qint32 hWnd) {
    return registry::LocalizzaRecord(T, cn, kTabella, PerCodice(Codice_Agente), clientID, hWnd);
}

bool clsAgenti::SalvaRecordDatiAnagrafici(const AgentiDatiAnagrafici& valori, const Variant& clientID, qint32 hWnd,
                                          bool& Cancel, bool NoPrompt) {
    // The code goes in twice: inside the key to find the row, and as the value to write. The
    // struct itself is passed as its base, where the code is not visible.
    return registry::SalvaDatiAnagraficiSoggetto(cn, kTabella, kCodice, PerCodice(valori.Codice_Agente),
                                                 valori.Codice_Agente, valori, clientID, hWnd, Cancel, NoPrompt);
}

bool clsAgenti::SalvaRecord(const AgentiDatiProvvigioni& valori, const Variant& clientID, qint32 hWnd,
                            bool& Cancel) {
    // A ready list is enough here, since no commission column depends on what the row already
    // holds. NoPrompt is not offered, so the stamp's check stays on.
    return registry::SalvaRecord(cn, kTabella, PerCodice(valori.Codice_Agente),
                                 registry::Assegnazioni(valori, kProvvigioni), clientID, hWnd, Cancel);
}

bool clsAgenti::CancellaRecord(const Variant& Codice_Agente) {
    // Cancella gives a count, so a code without a row is a plain False, not an error.
    return registry::Cancella(cn, kTabella, PerCodice(Codice_Agente)) > 0;
}

bool clsAgenti::RecordSuccessivo(Variant& Codice_Agente) {
    // The argument is both start and result: the code found replaces the one passed in. A caller
    // that still needs the old code must copy it first.
    return registry::Sposta(cn, kTabella, kCodice, Codice_Agente, true);
}

bool clsAgenti::RecordPrecedente(Variant& Codice_Agente) {
    return registry::Sposta(cn, kTabella, kCodice, Codice_Agente, false);
}

bool clsAgenti::ExistCodice(const Variant& Codice_Agente) {
    // Only the answer is wanted, so no place is given for the column's value.
    return registry::Esiste(cn, kTabella, PerCodice(Codice_Agente), kCodice, nullptr);
}

Variant clsAgenti::GetRagioneSocialeAgente(const Variant& Codice_Agente, bool* Cancel,
                                           modRavoServer::Controllo* ControlloDaSelezionare) {
    // The flag tells whether a code was entered at all, so a blank field is not reported as a
    // missing agent, while a code with no row is.
    return registry::Descrizione(cn, kTabella, QStringLiteral("Ragione Sociale"), PerCodice(Codice_Agente),
                                 !vb::AsText(Codice_Agente).isEmpty(), QStringLiteral("Agenti"), Cancel,
                                 ControlloDaSelezionare);
}

// Only reads, so two windows asking before either saves get the same code: with "000041" as the
// highest, both would propose 42.
Variant clsAgenti::GetMaxCodice() { return registry::MassimoCodice(cn, kTabella, kCodice); }

} // namespace ravo
