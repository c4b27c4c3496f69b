// Customer and supplier groups: the master-data pattern over [Gruppi cli/for].
#include "registry/clsGruppiCliFor.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"

namespace ravo {

using registry::Chiave;

namespace {

// Binds the shared registry functions to the customer and supplier groups table by handing them
// its name, its columns and a key. PerCodice builds that key for every operation that addresses
// one row, so locating, saving, deleting and describing agree on which row a code means. Moving
// between records uses the plain code column and the caller's variable instead. No state is held
// between calls apart from the connection cn.
const QString kTabella = QStringLiteral("Gruppi cli/for");
const QString kCodice = QStringLiteral("Codice gruppo");
const QString kDescrizione = QStringLiteral("Descrizione gruppo");

// The brackets are needed in SQL because the names contain a slash and blanks.
Chiave PerCodice(const Variant& codice) {
    return Chiave().Uguale(QStringLiteral("[Gruppi cli/for].[Codice gruppo]"), codice);
}

} // namespace

bool clsGruppiCliFor::LocalizzaRecord(db::Recordset& T, const Variant& CodiceGruppo, const Variant& clientID,
                                      qint32 hWnd) {
    return registry::LocalizzaRecord(T, cn, kTabella, PerCodice(CodiceGruppo), clientID, hWnd);
}

bool clsGruppiCliFor::SalvaRecord(const Variant& CodiceGruppo, const Variant& Descrizione_gruppo,
                                  const Variant& clientID, qint32 hWnd, bool& Cancel) {
    // The code is passed twice: in the key, which identifies the row, and among the values, which
    // fill the columns.
    return registry::SalvaRecord(cn, kTabella, PerCodice(CodiceGruppo),
                                 {{kCodice, CodiceGruppo}, {kDescrizione, Descrizione_gruppo}}, clientID, hWnd,
                                 Cancel);
}

bool clsGruppiCliFor::CancellaRecord(const Variant& CodiceGruppo) {
    // The number of deleted rows becomes the result, so a code without a row gives False and not
    // an error.
    return registry::Cancella(cn, kTabella, PerCodice(CodiceGruppo)) > 0;
}

bool clsGruppiCliFor::RecordSuccessivo(Variant& CodiceGruppo) {
    // The last argument is the direction, true for the next code and false for the previous one;
    // CodiceGruppo is passed on by reference.
    return registry::Sposta(cn, kTabella, kCodice, CodiceGruppo, true);
}

bool clsGruppiCliFor::RecordPrecedente(Variant& CodiceGruppo) {
    return registry::Sposta(cn, kTabella, kCodice, CodiceGruppo, false);
}

Variant clsGruppiCliFor::GetDescrizioneGruppo(const Variant& CodiceGruppo, bool* Cancel,
                                              modRavoServer::Controllo* ControlloDaSelezionare) {
    // The title keeps its brackets: it is the table's name as the message shows it.
    return registry::Descrizione(cn, kTabella, kDescrizione, PerCodice(CodiceGruppo),
                                 !vb::AsText(CodiceGruppo).isEmpty(), QStringLiteral("[Gruppi cli/for]"), Cancel,
                                 ControlloDaSelezionare);
}

bool clsGruppiCliFor::ExistCodice(const Variant& CodiceGruppo, Variant* Descrizione_gruppo) {
    // The pointer may be null, as it is by default, when the caller wants only the yes or no.
    return registry::Esiste(cn, kTabella, PerCodice(CodiceGruppo), kDescrizione, Descrizione_gruppo);
}

} // namespace ravo
