// The common registry: the master-data pattern over [Anagrafiche Comuni].
#include "registry/clsAnagraficheComuni.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"

namespace ravo {

using registry::Chiave;

namespace {

// Serves the common registry by passing its table, code column and key to the shared registry
// functions. The row is written in a single save, through the same function as the agents'
// registry block, so the web password gets the same protection. Look-ups come in two kinds: those
// for the names can warn and set Cancel, while those for the town and for existence take neither a
// Cancel nor a control. The connection cn is the only state and must be set first.
const QString kTabella = QStringLiteral("Anagrafiche Comuni");
const QString kCodice = QStringLiteral("Codice Anagrafico");
// Same text as kTabella but a different role: this one is the title the user sees, so it can
// change without touching the table.
const QString kTitolo = QStringLiteral("Anagrafiche Comuni");

// Used wherever one row is meant, so that save, deletion and look-ups agree on it; it must name
// the same column as kCodice.
Chiave PerCodice(const Variant& codice) {
    return Chiave().Uguale(QStringLiteral("[Anagrafiche Comuni].[Codice Anagrafico]"), codice);
}

// Common path of the two name look-ups, which differ only in the column. A blank code is marked as
// such, so it is not reported as missing.
Variant Nome(const db::ConnectionPtr& cn, const QString& colonna, const Variant& codice, bool* Cancel,
             modRavoServer::Controllo* ControlloDaSelezionare) {
    return registry::Descrizione(cn, kTabella, colonna, PerCodice(codice), !vb::AsText(codice).isEmpty(), kTitolo,
                                 Cancel, ControlloDaSelezionare);
}

} // namespace

bool clsAnagraficheComuni::LocalizzaRecord(db::Recordset& T, const Variant& Codice_anagrafico, const Variant& clientID,
                                           qint32 hWnd) {
    return registry::LocalizzaRecord(T, cn, kTabella, PerCodice(Codice_anagrafico), clientID, hWnd);
}

bool clsAnagraficheComuni::SalvaRecord(const ComuniDatiAnagrafici& valori, const Variant& clientID, qint32 hWnd,
                                       bool& Cancel) {
    // The final false is NoPrompt: this save offers no way to skip the check of another window's
    // stamp.
    return registry::SalvaDatiAnagraficiSoggetto(cn, kTabella, kCodice, PerCodice(valori.Codice_anagrafico),
                                                 valori.Codice_anagrafico, valori, clientID, hWnd, Cancel, false);
}

bool clsAnagraficheComuni::CancellaRecord(const Variant& Codice_anagrafico) {
    // Turns the number of deleted rows into yes or no; an unknown code gives False.
    return registry::Cancella(cn, kTabella, PerCodice(Codice_anagrafico)) > 0;
}

bool clsAnagraficheComuni::RecordSuccessivo(Variant& Codice_anagrafico) {
    // The code found is written back into the argument, ready for the next step.
    return registry::Sposta(cn, kTabella, kCodice, Codice_anagrafico, true);
}

bool clsAnagraficheComuni::RecordPrecedente(Variant& Codice_anagrafico) {
    // Same step with the direction reversed by the last argument.
    return registry::Sposta(cn, kTabella, kCodice, Codice_anagrafico, false);
}

Variant clsAnagraficheComuni::GetMaxCodice() { return registry::MassimoCodice(cn, kTabella, kCodice); }

Variant clsAnagraficheComuni::GetLocalitàCodice(const Variant& Codice_anagrafico) {
    // Reads through Colonna, not Descrizione, so a code with no row gives "" without a message,
    // which suits filling in a field quietly.
    return registry::Colonna(cn, kTabella, QStringLiteral("Località"), PerCodice(Codice_anagrafico),
                             Variant(QString()));
}

Variant clsAnagraficheComuni::GetRagioneSocialeCodice(const Variant& Codice_anagrafico, bool* Cancel,
                                                      modRavoServer::Controllo* ControlloDaSelezionare) {
    return Nome(cn, QStringLiteral("Ragione Sociale"), Codice_anagrafico, Cancel, ControlloDaSelezionare);
}

Variant clsAnagraficheComuni::GetRagioneSociale2Codice(const Variant& Codice_anagrafico, bool* Cancel,
                                                       modRavoServer::Controllo* ControlloDaSelezionare) {
    return Nome(cn, QStringLiteral("Ragione Sociale 2"), Codice_anagrafico, Cancel, ControlloDaSelezionare);
}

bool clsAnagraficheComuni::ExistCodice(const Variant& Codice_anagrafico, Variant* Ragione_Sociale) {
    // Fetches the name in the same look-up that tests for the row, sparing the caller a second
    // one. The agents' ExistCodice passes a null pointer in this place when only the answer
    // matters.
    return registry::Esiste(cn, kTabella, PerCodice(Codice_anagrafico), QStringLiteral("Ragione Sociale"),
                            Ragione_Sociale);
}

} // namespace ravo
