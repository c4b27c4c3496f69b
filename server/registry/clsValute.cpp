// Currencies: the master-data pattern over [Valute], and the amount format.
#include "registry/clsValute.h"
#include "core/modComuniRavo.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"

namespace ravo {

using registry::Chiave;

namespace {

// Finds, saves, deletes and steps through the rows of one table by currency code, handing nearly
// all the work to the shared registry functions along with the table name, the key from PerCodice
// and the connection. GetParametriValuta runs its own SELECT because it needs four columns of one
// row, while the decimals and the formatted amount come from modRavoServer and modComuniRavo. The
// methods share no state but cn, which each of them uses, so it has to be set before the first
// call.
const QString kTabella = QStringLiteral("Valute");
const QString kCodice = QStringLiteral("Codice Valuta");

// The column carries its table name here, while kCodice is the bare name that the save list and
// the navigation take.
Chiave PerCodice(const Variant& codice) { return Chiave().Uguale(QStringLiteral("[Valute].[Codice Valuta]"), codice); }

} // namespace

bool clsValute::LocalizzaRecord(db::Recordset& T, const Variant& CodiceValuta, const Variant& clientID, qint32 hWnd) {
    return registry::LocalizzaRecord(T, cn, kTabella, PerCodice(CodiceValuta), clientID, hWnd);
}

bool clsValute::SalvaRecord(const Variant& CodiceValuta, const Variant& DescrizioneValuta,
                            const Variant& Simbolo_Valuta, const Variant& Cambio,
                            const Variant& NumeroDecimali_valuta, const Variant& Flag_valuta_EMU,
                            Variant& Data_Cambio, const Variant& clientID, qint32 hWnd, bool& Cancel,
                            bool NoPrompt) {
    // Must run before the field list below is built from Data_Cambio; after it, the raw date would
    // go to the row and the normalised one only to the caller.
    Data_Cambio = modComuniRavo::FormattaData(Data_Cambio);
    return registry::SalvaRecord(cn, kTabella, PerCodice(CodiceValuta),
                                 {{kCodice, CodiceValuta},
                                  {QStringLiteral("Descrizione valuta"), DescrizioneValuta},
                                  {QStringLiteral("Simbolo valuta"), Simbolo_Valuta},
                                  {QStringLiteral("Cambio"), Cambio},
                                  {QStringLiteral("Numero decimali valuta"), NumeroDecimali_valuta},
                                  {QStringLiteral("Flag valuta EMU"), Flag_valuta_EMU},
                                  {QStringLiteral("Data cambio"), Data_Cambio}},
                                 clientID, hWnd, Cancel, NoPrompt);
}

bool clsValute::CancellaRecord(const Variant& CodiceValuta) {
    // A code without a row gives a count of 0 and so False, not an error.
    return registry::Cancella(cn, kTabella, PerCodice(CodiceValuta)) > 0;
}

bool clsValute::RecordSuccessivo(Variant& CodiceValuta) {
    return registry::Sposta(cn, kTabella, kCodice, CodiceValuta, true);
}

bool clsValute::RecordPrecedente(Variant& CodiceValuta) {
    return registry::Sposta(cn, kTabella, kCodice, CodiceValuta, false);
}

bool clsValute::GetParametriValuta(const Variant& CodiceValuta, const Variant&, Variant& Descrizione_Valuta,
                                   Variant& Simbolo_Valuta, Variant& Cambio, Variant& NumeroDecimali_valuta) {
    const Chiave chiave = PerCodice(CodiceValuta);
    db::Recordset rs;
    // Where() gives the condition text and Parametri() its values, so both have to come from the
    // same Chiave.
    rs.Open(QStringLiteral("SELECT [Valute].* FROM [Valute]") + chiave.Where(), cn, db::LockType::ReadOnly,
            chiave.Parametri());
    // Read once, before the fields: without a row the four outputs take their fallbacks and rs is
    // not touched again.
    const bool trovata = !rs.Eof();
    Descrizione_Valuta = trovata ? registry::Campo(rs, QStringLiteral("Descrizione valuta"), Variant(QString())) : Variant(QString());
    Simbolo_Valuta = trovata ? registry::Campo(rs, QStringLiteral("Simbolo valuta"), Variant(QString())) : Variant(QString());
    // A rate of 1 leaves an amount unchanged, whether it is multiplied or divided by it.
    Cambio = trovata ? registry::Campo(rs, QStringLiteral("Cambio"), Variant(1)) : Variant(1);
    NumeroDecimali_valuta = trovata ? registry::Campo(rs, QStringLiteral("Numero decimali valuta"), Variant("2"))
                                    : Variant("2");
    return trovata;
}

Variant clsValute::GetDecimaliValuta(const Variant& CodiceValuta) {
    return Variant(modRavoServer::GetDecimaliValuta(CodiceValuta, cn));
}

Variant clsValute::FormatValuta(const Variant& Testo, const Variant& Valuta, const Variant& CampoTipoPrezzo) {
    return Variant(modComuniRavo::FormattaImporto(Testo, Valuta, CampoTipoPrezzo, cn));
}

Variant clsValute::GetDescrizioneValuta(const Variant& CodiceValuta, bool* Cancel,
                                        modRavoServer::Controllo* ControlloDaSelezionare) {
    // The flag made from the code turns the warning off for an empty one, so a field left blank
    // passes silently.
    return registry::Descrizione(cn, kTabella, QStringLiteral("Descrizione valuta"), PerCodice(CodiceValuta),
                                 !vb::AsText(CodiceValuta).isEmpty(), QStringLiteral("Valute"), Cancel,
                                 ControlloDaSelezionare);
}

Variant clsValute::GetSimboloValuta(const Variant& CodiceValuta) {
    bool trovata = false;
    // Colonna's default stands for a Null symbol; trovata tells that case from a code without a
    // row, where "EUR" must not get out.
    const Variant s = registry::Colonna(cn, kTabella, QStringLiteral("Simbolo valuta"), PerCodice(CodiceValuta),
                                        Variant("EUR"), &trovata);
    return trovata ? s : Variant(QString());
}

// Takes no key: the call concerns the whole table, not one currency.
bool clsValute::AzzeraValute() { return registry::Azzera(cn, kTabella); }

} // namespace ravo
