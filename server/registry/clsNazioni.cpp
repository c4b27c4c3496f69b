// Countries: the master-data pattern over [Nazioni].
#include "registry/clsNazioni.h"
#include "core/modComuniRavo.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"

namespace ravo {

using registry::Chiave;

namespace {

// Maintains rows that are found by a single code. The methods add little logic of their own: they
// describe the table, the key and the columns, and the shared functions of registry do the
// database work over cn. Nothing here assigns cn, so the owner of the object supplies it before
// the first call. The getters at the end read one column each and replace a missing value with a
// default.
const QString kTabella = QStringLiteral("Nazioni");
const QString kCodice = QStringLiteral("Codice Nazione");

// Every method that looks for one given country uses this key; the two navigation steps pass the
// bare column name kCodice instead, because they need an order and not a match.
Chiave PerCodice(const Variant& codice) { return Chiave().Uguale(QStringLiteral("[Nazioni].[Codice Nazione]"), codice); }

} // namespace

bool clsNazioni::LocalizzaRecord(db::Recordset& T, const Variant& Codice_Nazione, const Variant& clientID,
                                 qint32 hWnd) {
    return registry::LocalizzaRecord(T, cn, kTabella, PerCodice(Codice_Nazione), clientID, hWnd);
}

bool clsNazioni::SalvaRecord(const Variant& Codice_Nazione, const Variant& Descrizione_Nazione,
                             const Variant& Codice_ISO, const Variant& Area_Nazione, const Variant& Codice_UIC,
                             const Variant& Nazione_Black_List, const Variant& clientID, qint32 hWnd,
                             bool& Cancel) {
    // The code serves twice, as the key that finds the row and as the first value written. The
    // pairs tie each value to its column by name, which is why the UIC code can stand before the
    // area here although the parameters have them the other way round.
    return registry::SalvaRecord(cn, kTabella, PerCodice(Codice_Nazione),
                                 {{kCodice, Codice_Nazione},
                                  {QStringLiteral("Descrizione Nazione"), Descrizione_Nazione},
                                  {QStringLiteral("Codice ISO"), Codice_ISO},
                                  {QStringLiteral("Codice UIC"), Codice_UIC},
                                  {QStringLiteral("Area Nazione"), Area_Nazione},
                                  {QStringLiteral("Nazione Black List"), Nazione_Black_List}},
                                 clientID, hWnd, Cancel);
}

bool clsNazioni::CancellaRecord(const Variant& Codice_Nazione) {
    return registry::Cancella(cn, kTabella, PerCodice(Codice_Nazione)) > 0;
}

bool clsNazioni::RecordSuccessivo(Variant& Codice_Nazione) {
    // The code is passed by reference: it is the starting point of the step and also the place for
    // the code found. The last argument gives the direction, true for forward.
    return registry::Sposta(cn, kTabella, kCodice, Codice_Nazione, true);
}

bool clsNazioni::RecordPrecedente(Variant& Codice_Nazione) {
    return registry::Sposta(cn, kTabella, kCodice, Codice_Nazione, false);
}

Variant clsNazioni::GetDescrizioneNazione(const Variant& Codice_Nazione, bool* Cancel,
                                          modRavoServer::Controllo* ControlloDaSelezionare) {
    return registry::Descrizione(cn, kTabella, QStringLiteral("Descrizione Nazione"), PerCodice(Codice_Nazione),
                                 !vb::AsText(Codice_Nazione).isEmpty(), QStringLiteral("Nazioni"), Cancel,
                                 ControlloDaSelezionare);
}

QString clsNazioni::GetCodiceIsoNazione(const QString& Codice_Nazione) {
    return vb::AsText(registry::Colonna(cn, kTabella, QStringLiteral("Codice ISO"), PerCodice(Variant(Codice_Nazione)),
                                        Variant(QString())));
}

QString clsNazioni::GetCodiceUICNazione(const QString& Codice_Nazione) {
    return vb::AsText(registry::Colonna(cn, kTabella, QStringLiteral("Codice UIC"), PerCodice(Variant(Codice_Nazione)),
                                        Variant(QString())));
}

qint16 clsNazioni::GetAreaNazione(const Variant& Codice_Nazione) {
    // The default 0 is also a real area, so an unknown code answers like Italy; a caller that has
    // to tell the two apart must check the code by other means.
    return modComuniRavo::ConvertiInLong(
        registry::Colonna(cn, kTabella, QStringLiteral("Area Nazione"), PerCodice(Codice_Nazione), Variant(0)));
}

} // namespace ravo
