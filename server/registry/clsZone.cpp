// Zones and sub-zones: the master-data pattern over the two-level [Zone Sottozone].
#include "registry/clsZone.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"

namespace ravo {

using registry::Chiave;
using registry::Confronto;

namespace {

// Keeps zones and sub-zones in one table and tells the two levels apart by whether the sub-zone
// code is blank. Each method picks a key and passes it to a shared registry function: Riga for one
// row, Sottozone for the children of a zone, RigheZona as the filter of the navigation. Sub-zone
// codes are compared with kSenzaSpazi in all of these keys, so that they agree on which row
// belongs to the zone itself.
const QString kTabella = QStringLiteral("Zone Sottozone");
const QString kZona = QStringLiteral("[Zone Sottozone].[Codice Zona]");
const QString kSottozona = QStringLiteral("[Zone Sottozone].[Codice Sottozona]");
const QString kTitolo = QStringLiteral("Zone/Sottozone");
const QString kDescrizione = QStringLiteral("Descrizione");
constexpr Confronto kSenzaSpazi = Confronto::SenzaSpaziFinali;

// Finds either level: ("NO", "   ") and ("NO", "") both lead to the row of zone NO, ("NO", "01")
// to its sub-zone 01.
Chiave Riga(const Variant& zona, const Variant& sottozona) {
    return Chiave().Testo(kZona, zona).Testo(kSottozona, sottozona, kSenzaSpazi);
}
// The second condition keeps the zone's own row out; without it CancellaRecordSottozone would
// delete that row as well.
Chiave Sottozone(const Variant& zona) {
    return Chiave().Uguale(kZona, zona).Sql(registry::ColonnaNonVuota(kSottozona, kSenzaSpazi));
}
// Names no zone. Without this filter the navigation could stop at a code that has sub-zone rows
// but no zone row.
Chiave RigheZona() { return Chiave().Sql(registry::ColonnaVuota(kSottozona, kSenzaSpazi)); }

// The callers name the zone row by "   " and expect no warning for the empty code.
bool Avvisa(const Variant& zona, const Variant& sottozona) {
    const QString s = vb::AsText(sottozona);
    // Only exactly three blanks count here: ("NO", "   ") warns and ("", "   ") does not. Two
    // blanks fall through to the last line and warn, even with an empty zone code.
    if (s == QLatin1String("   ")) return !vb::AsText(zona).isEmpty();
    return !s.isEmpty();
}

} // namespace

bool clsZone::LocalizzaRecord(db::Recordset& T, const Variant& Codice_Zona, const Variant& Codice_Sottozona,
                              const Variant& clientID, qint32 hWnd) {
    return registry::LocalizzaRecord(T, cn, kTabella, Riga(Codice_Zona, Codice_Sottozona), clientID, hWnd);
}

bool clsZone::LocalizzaRecordSottozone(db::Recordset& T, const Variant& Codice_Zona) {
    // The key fixes the zone, so the sub-zone code decides the order.
    return registry::LocalizzaDettagli(T, cn, kTabella, Sottozone(Codice_Zona), kZona + QStringLiteral(", ") + kSottozona);
}

bool clsZone::SalvaRecord(const Variant& Codice_Zona, const Variant& Codice_Sottozona, const Variant& Descrizione,
                          const Variant& Note_1, const Variant& Note_2, const Variant& Libero_1,
                          const Variant& Libero_2, const Variant& clientID, qint32 hWnd, bool& Cancel,
                          bool NoPrompt) {
    return registry::SalvaRecord(cn, kTabella, Riga(Codice_Zona, Codice_Sottozona),
                                 {{QStringLiteral("Codice Zona"), Codice_Zona},
                                  {QStringLiteral("Codice Sottozona"), Codice_Sottozona},
                                  {kDescrizione, Descrizione},
                                  {QStringLiteral("Note 1"), Note_1},
                                  {QStringLiteral("Note 2"), Note_2},
                                  {QStringLiteral("Libero 1"), Libero_1},
                                  {QStringLiteral("Libero 2"), Libero_2}},
                                 clientID, hWnd, Cancel, NoPrompt);
}

bool clsZone::CancellaRecord(const Variant& Codice_Zona) {
    // The key holds the zone code alone, so one call takes both levels. The count is dropped: a
    // zone that doesn't exist gives True too, unlike clsValute::CancellaRecord.
    registry::Cancella(cn, kTabella, Chiave().Testo(kZona, Codice_Zona));
    return true;
}

bool clsZone::CancellaRecordSottozone(const Variant& Codice_Zona) {
    registry::Cancella(cn, kTabella, Sottozone(Codice_Zona));
    return true;
}

bool clsZone::RecordSuccessivo(Variant& Codice_Zona) {
    return registry::Sposta(cn, kTabella, QStringLiteral("Codice Zona"), Codice_Zona, true, RigheZona());
}

bool clsZone::RecordPrecedente(Variant& Codice_Zona) {
    return registry::Sposta(cn, kTabella, QStringLiteral("Codice Zona"), Codice_Zona, false, RigheZona());
}

Variant clsZone::GetDescrizioneZona(const Variant& Codice_Zona, const Variant& Codice_Sottozona, bool* Cancel,
                                    modRavoServer::Controllo* ControlloDaSelezionare) {
    return registry::Descrizione(cn, kTabella, kDescrizione, Riga(Codice_Zona, Codice_Sottozona),
                                 Avvisa(Codice_Zona, Codice_Sottozona), kTitolo, Cancel, ControlloDaSelezionare);
}

Variant clsZone::GetDescrizioneSottozona(const Variant& Codice_Zona, const Variant& Codice_Sottozona, bool* Cancel,
                                         modRavoServer::Controllo* ControlloDaSelezionare) {
    // TestoNonVuoto in place of Riga's Testo keeps a blank code from finding the zone row: for
    // ("NO", "   ") GetDescrizioneZona reads the zone's description, while here there is no match
    // and Avvisa asks for the warning.
    return registry::Descrizione(cn, kTabella, kDescrizione,
                                 Chiave().Testo(kZona, Codice_Zona).TestoNonVuoto(kSottozona, Codice_Sottozona, kSenzaSpazi),
                                 Avvisa(Codice_Zona, Codice_Sottozona), kTitolo, Cancel, ControlloDaSelezionare);
}

bool clsZone::ExistCodice(const Variant& Codice_Zona, const Variant& Codice_Sottozona, Variant* Descrizione) {
    // Needs no warning flag or title, as the answer is just the result; Descrizione may be left
    // null by the caller.
    return registry::Esiste(cn, kTabella, Riga(Codice_Zona, Codice_Sottozona), kDescrizione, Descrizione);
}

} // namespace ravo
