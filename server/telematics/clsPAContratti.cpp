// Public-administration contracts: the master-data pattern over [PA Contratti].
#include "telematics/clsPAContratti.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"

namespace ravo {

using registry::Chiave;

namespace {

// Turns each call on a contract into one registry call, passing along the connection in cn, the
// table name and a condition on the contract code. Loading, saving, deleting and the lookups share
// the condition PerCodice builds, so they mean the same row by the same code; the moves to the
// next and previous contract pass the bare column name and the code instead. cn is not set here,
// so the owner assigns it before the first call.
const QString kTabella = QStringLiteral("PA Contratti");
const QString kCodice = QStringLiteral("Codice");

Chiave PerCodice(const Variant& codice) { return Chiave().Uguale(QStringLiteral("[PA Contratti].[Codice]"), codice); }

} // namespace

bool clsPAContratti::LocalizzaRecord(db::Recordset& T, const Variant& Codice_Contratto, const Variant& clientID,
                                     qint32 hWnd) {
    return registry::LocalizzaRecord(T, cn, kTabella, PerCodice(Codice_Contratto), clientID, hWnd);
}

bool clsPAContratti::SalvaRecord(const Variant& Codice_Contratto, const Variant& Descrizione_Contratto,
                                 const Variant& IndTipo, const Variant& IndStato, const Variant& Numero,
                                 const Variant& data, const Variant& Commessa, const Variant& CUP, const Variant& CIG,
                                 const Variant& Note, const Variant& clientID, qint32 hWnd, bool& Cancel,
                                 bool SoloInserimento) {
    // The window's empty mask "__/__/____" and blanks are no date: Null.
    const Variant dataContratto = vb::IsDate(data) ? Variant(vb::CDate(data)) : Variant::null();
    // Not const, because an insert-only save adds a second condition to it below. PerCodice builds
    // a fresh key on each call, so that addition does not reach any other statement.
    Chiave chiave = PerCodice(Codice_Contratto);
    // Finding no row makes the save an insertion: the engine refuses a duplicate.
    if (SoloInserimento) chiave.Sql(QStringLiteral("1 = 0"));
    // The code is among the assigned values as well as in the condition, so it is handed over for
    // an existing row too; clsTrascodifiche::SalvaRecord assigns its key on a new row only.
    return registry::SalvaRecord(cn, kTabella, chiave,
                                 {{kCodice, Codice_Contratto},
                                  {QStringLiteral("Descrizione"), Descrizione_Contratto},
                                  {QStringLiteral("IndTipo"), IndTipo},
                                  {QStringLiteral("IndStato"), IndStato},
                                  {QStringLiteral("Numero"), Numero},
                                  {QStringLiteral("Data"), dataContratto},
                                  {QStringLiteral("Commessa"), Commessa},
                                  {QStringLiteral("CUP"), CUP},
                                  {QStringLiteral("CIG"), CIG},
                                  {QStringLiteral("Note"), Note}},
                                 clientID, hWnd, Cancel);
}

bool clsPAContratti::CancellaRecord(const Variant& Codice_Contratto) {
    // The count of deleted rows becomes the answer: 0 for an unknown code gives False, 1 gives
    // True.
    return registry::Cancella(cn, kTabella, PerCodice(Codice_Contratto)) > 0;
}

// The last argument sets the direction, true for next and false for previous. The code goes in by
// non-const reference, so the caller's own variable is what a move can change.
bool clsPAContratti::RecordSuccessivo(Variant& Codice_Contratto) {
    return registry::Sposta(cn, kTabella, kCodice, Codice_Contratto, true);
}

bool clsPAContratti::RecordPrecedente(Variant& Codice_Contratto) {
    return registry::Sposta(cn, kTabella, kCodice, Codice_Contratto, false);
}

Variant clsPAContratti::GetDescrizioneContratto(const Variant& Codice_Contratto, bool* Cancel,
                                                modRavoServer::Controllo* ControlloDaSelezionare) {
    // The flag after the key is False for an empty code, which tells the registry apart a contract
    // left blank from one that was typed.
    return registry::Descrizione(cn, kTabella, QStringLiteral("Descrizione"), PerCodice(Codice_Contratto),
                                 !vb::AsText(Codice_Contratto).isEmpty(), QStringLiteral("PA Contratti"), Cancel,
                                 ControlloDaSelezionare);
}

bool clsPAContratti::ExistCodiceContratto(const Variant& Codice_Contratto) {
    return registry::Esiste(cn, kTabella, PerCodice(Codice_Contratto), kCodice, nullptr);
}

} // namespace ravo
