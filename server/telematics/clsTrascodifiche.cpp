// Code transcoding: the master-data pattern over [Trascodifiche], keyed by
// counterpart kind and code, archive kind and external code.
#include "telematics/clsTrascodifiche.h"
#include "core/modComuniRavo.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"

namespace ravo {

using registry::Chiave;

namespace {

// Keeps and looks up the internal code that stands for a counterpart's external code, by building
// a key and passing it to the registry functions with the connection in cn. There are two keys:
// the narrow one adds the external code to the wide one, so a single mapping is always found
// within the group that the list and the group delete work on. The archive kind passes through
// Tipo both in the keys and in a new row, so a stored kind and a searched kind compare as the same
// whole number. cn is not set here and must be assigned before the first call.
const QString kTabella = QStringLiteral("Trascodifiche");

// The kind as the statements compare it: a whole number, 0 for an empty or non-numeric value.
Variant Tipo(const Variant& tipo) { return Variant(qint32(modComuniRavo::ConvertiInCurrency(tipo).toDouble())); }

// The wide key: every mapping of one counterpart and archive kind. The kind is made whole by a
// cast that drops the fraction, so 1.7 selects kind 1, and an empty kind selects kind 0 instead of
// matching nothing.
Chiave DelCliFor(const Variant& ind, const Variant& cod, const Variant& tipo) {
    return Chiave()
        .Uguale(QStringLiteral("[Trascodifiche].[IndClienteFornitore]"), ind)
        .Uguale(QStringLiteral("[Trascodifiche].[CodClienteFornitore]"), cod)
        .Uguale(QStringLiteral("[Trascodifiche].[TipoArchivio]"), Tipo(tipo));
}

// The narrow key, one mapping. It extends DelCliFor instead of repeating its conditions, so a
// change to the group key reaches the single-row calls too.
Chiave DelCodice(const Variant& ind, const Variant& cod, const Variant& tipo, const Variant& esterno) {
    return DelCliFor(ind, cod, tipo).Uguale(QStringLiteral("[Trascodifiche].[CodiceEsterno]"), esterno);
}

} // namespace

bool clsTrascodifiche::LocalizzaTuttiRecord(db::Recordset& T, const Variant& IndClienteFornitore,
                                            const Variant& CodClienteFornitore, const Variant& TipoArchivio) {
    return registry::LocalizzaDettagli(T, cn, kTabella,
                                       DelCliFor(IndClienteFornitore, CodClienteFornitore, TipoArchivio),
                                       QStringLiteral("[CodiceEsterno]"));
}

bool clsTrascodifiche::LocalizzaRecord(db::Recordset& T, const Variant& IndClienteFornitore,
                                       const Variant& CodClienteFornitore, const Variant& TipoArchivio,
                                       const Variant& CodiceEsterno, const Variant& clientID, qint32 hWnd) {
    return registry::LocalizzaRecord(
        T, cn, kTabella, DelCodice(IndClienteFornitore, CodClienteFornitore, TipoArchivio, CodiceEsterno), clientID,
        hWnd);
}

bool clsTrascodifiche::SalvaRecord(const Variant& IndClienteFornitore, const Variant& CodClienteFornitore,
                                   const Variant& TipoArchivio, const Variant& CodiceEsterno,
                                   const Variant& CodiceInterno, const Variant& clientID, qint32 hWnd, bool& Cancel,
                                   bool NoPrompt, bool SoloInserimento) {
    Chiave chiave = DelCodice(IndClienteFornitore, CodClienteFornitore, TipoArchivio, CodiceEsterno);
    // Finding no row makes the save an insertion: the engine refuses a duplicate.
    if (SoloInserimento) chiave.Sql(QStringLiteral("1 = 0"));
    // The values come from a function because they depend on whether the row is new, which is
    // known only once the registry has looked for it. The function captures the parameters by
    // reference, so it must not be kept beyond this call.
    return registry::SalvaRecord(
        cn, kTabella, chiave,
        [&](db::Recordset&, bool nuova) {
            // The key is written only on a new row: an existing one keeps its stored
            // spelling ("AB1" stays when "ab1" is saved over it).
            std::vector<registry::Assegnazione> valori;
            // The kind is stored through Tipo, as the key searches it: a mapping saved with an
            // empty kind is stored under 0 and found again under 0 or empty. Storing the raw value
            // would break that match.
            if (nuova)
                valori = {{QStringLiteral("IndClienteFornitore"), IndClienteFornitore},
                          {QStringLiteral("CodClienteFornitore"), CodClienteFornitore},
                          {QStringLiteral("TipoArchivio"), Tipo(TipoArchivio)},
                          {QStringLiteral("CodiceEsterno"), CodiceEsterno}};
            // Assigned in both cases, so a new row gets five values and an existing one just this
            // one.
            valori.push_back({QStringLiteral("CodiceInterno"), CodiceInterno});
            return valori;
        },
        clientID, hWnd, Cancel, NoPrompt);
}

bool clsTrascodifiche::CancellaRecord(const Variant& IndClienteFornitore, const Variant& CodClienteFornitore,
                                      const Variant& TipoArchivio, const Variant& CodiceEsterno) {
    // The number of deleted rows is dropped, so the result does not tell whether the mapping
    // existed; ExistsTrascodifica called beforehand does.
    registry::Cancella(cn, kTabella, DelCodice(IndClienteFornitore, CodClienteFornitore, TipoArchivio, CodiceEsterno));
    return true;
}

bool clsTrascodifiche::CancellaTuttiRecord(const Variant& IndClienteFornitore, const Variant& CodClienteFornitore,
                                           const Variant& TipoArchivio) {
    // Uses the wide key, so all external codes of this counterpart and kind go at once, while its
    // mappings of other kinds stay.
    registry::Cancella(cn, kTabella, DelCliFor(IndClienteFornitore, CodClienteFornitore, TipoArchivio));
    return true;
}

QString clsTrascodifiche::GetCodiceInterno(const Variant& IndClienteFornitore, const Variant& CodClienteFornitore,
                                           const Variant& TipoArchivio, const Variant& CodiceEsterno) {
    // The last argument is the value used when no row matches. A mapping stored with an empty
    // internal code gives the same result as no mapping, so a caller that must tell them apart
    // asks ExistsTrascodifica.
    return vb::AsText(registry::Colonna(cn, kTabella, QStringLiteral("CodiceInterno"),
                                        DelCodice(IndClienteFornitore, CodClienteFornitore, TipoArchivio,
                                                  CodiceEsterno),
                                        Variant(QString())));
}

bool clsTrascodifiche::ExistsTrascodifica(const Variant& IndClienteFornitore, const Variant& CodClienteFornitore,
                                          const Variant& TipoArchivio, const Variant& CodiceEsterno) {
    return registry::Esiste(cn, kTabella,
                            DelCodice(IndClienteFornitore, CodClienteFornitore, TipoArchivio, CodiceEsterno),
                            QStringLiteral("CodiceInterno"), nullptr);
}

bool clsTrascodifiche::LoadTipoTrascodificheInCombo(modRavoServer::Lista& Combo) {
    Combo.AddItem(QStringLiteral("Piano dei conti"));
    // False is the fixed result and no sign of failure: the entry has been added by then.
    return false;
}

// Takes no key, so the mappings of all counterparts and kinds go, unlike CancellaTuttiRecord.
bool clsTrascodifiche::AzzeraTrascodifiche() { return registry::Azzera(cn, kTabella); }

} // namespace ravo
