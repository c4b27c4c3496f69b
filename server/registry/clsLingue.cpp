// Languages: the master-data pattern over [Lingue].
#include "registry/clsLingue.h"
#include "core/modComuniRavo.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"

namespace ravo {

using registry::Chiave;

namespace {

// Binds the shared registry functions to the languages table, with PerCodice giving the key of a
// single row. GetDescrizione departs from the pattern: it reads the column itself and falls back
// to the Italian name, so its callers always get a text to show when no row is found. The
// connection cn is the only state.
const QString kTabella = QStringLiteral("Lingue");
const QString kCodice = QStringLiteral("Codice");
const QString kDescrizione = QStringLiteral("Descrizione");
const QString kItaliano = QStringLiteral("Italiano");

Chiave PerCodice(const Variant& codice) { return Chiave().Uguale(QStringLiteral("[Lingue].[Codice]"), codice); }

} // namespace

bool clsLingue::LocalizzaRecord(db::Recordset& T, const Variant& codice, const Variant& clientID, qint32 hWnd) {
    return registry::LocalizzaRecord(T, cn, kTabella, PerCodice(codice), clientID, hWnd);
}

bool clsLingue::SalvaRecord(const Variant& codice, const Variant& Descrizione, const Variant& Note_1,
                            const Variant& Note_2, const Variant& clientID, qint32 hWnd, bool& Cancel) {
    return registry::SalvaRecord(cn, kTabella, PerCodice(codice),
                                 {{kCodice, codice},
                                  {kDescrizione, Descrizione},
                                  {QStringLiteral("Note 1"), Note_1},
                                  {QStringLiteral("Note 2"), Note_2}},
                                 clientID, hWnd, Cancel);
}

bool clsLingue::CancellaRecord(const Variant& codice) {
    // The row count is dropped on purpose of the contract in the header: only an error keeps this
    // from returning True.
    registry::Cancella(cn, kTabella, PerCodice(codice));
    return true;
}

bool clsLingue::RecordSuccessivo(Variant& codice) { return registry::Sposta(cn, kTabella, kCodice, codice, true); }

bool clsLingue::RecordPrecedente(Variant& codice) { return registry::Sposta(cn, kTabella, kCodice, codice, false); }

Variant clsLingue::GetDescrizione(const Variant& codice, bool* Cancel,
                                  modRavoServer::Controllo* ControlloDaSelezionare) {
    // Tells a missing row from a row whose description is empty; the returned value alone could
    // not.
    bool trovata = false;
    const Variant d = registry::Colonna(cn, kTabella, kDescrizione, PerCodice(codice), Variant(QString()), &trovata);
    if (!trovata) {
        // An empty code gets "Italiano" silently, while a code 7 without a row first raises the
        // unknown-code warning and then gets the same text.
        if (!vb::AsText(codice).isEmpty()) registry::CodiceInesistente(kTabella, Cancel, ControlloDaSelezionare);
        return Variant(kItaliano);
    }
    // The Italian code needs no row; a row stored under it does not rename it.
    if (modComuniRavo::ConvertiInSingle(codice) == 0) return Variant(kItaliano);
    // Reached only by a code that has a row and a value other than 0: a 2 stored as "Inglese"
    // returns "Inglese".
    return d;
}

bool clsLingue::ExistCodice(const Variant& codice, Variant* Descrizione) {
    // No Italian fallback here: a code can be described as "Italiano" by GetDescrizione and still
    // be reported as not existing.
    return registry::Esiste(cn, kTabella, PerCodice(codice), kDescrizione, Descrizione);
}

} // namespace ravo
