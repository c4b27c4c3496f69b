// Price lists: the master-data pattern over [Anagrafica listini].
#include "registry/clsAnagraficaListini.h"
#include "db/Catalog.h"
#include "db/DbError.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"

namespace ravo {

using registry::Chiave;

namespace {

// Keeps the price lists through the shared registry functions, finding a row by its list number. A
// row can be saved whole, with seven fixed columns, or in part, with columns named at run time.
// The partial save checks its arguments first and then joins the same path as the whole one, so
// both follow the same ownership rules. Two look-ups read single columns: the description, which
// can warn about an unknown list, and the VAT flag, which cannot.
const QString kTabella = QStringLiteral("Anagrafica listini");
const QString kNumero = QStringLiteral("Numero Listino");

// The one condition by which saves, deletion and look-ups find a list. Its column must stay the
// same as kNumero, which the navigation uses.
Chiave PerNumero(const Variant& numero) {
    return Chiave().Uguale(QStringLiteral("[Anagrafica listini].[Numero Listino]"), numero);
}

} // namespace

bool clsAnagraficaListini::LocalizzaRecord(db::Recordset& T, const QString& Numero_Listino, const Variant& clientID,
                                           qint32 hWnd) {
    // The number arrives as text here and is wrapped in a Variant, the form the key takes from the
    // other members.
    return registry::LocalizzaRecord(T, cn, kTabella, PerNumero(Variant(Numero_Listino)), clientID, hWnd);
}

bool clsAnagraficaListini::SalvaRecord(const Variant& Numero_Listino, const Variant& Descrizione_Listino,
                                       const Variant& CodiceValuta, const Variant& Flag_Prezzo_Iva_Inclusa,
                                       const Variant& Obsoleto, const Variant& Note_1, const Variant& Note_2,
                                       const Variant& clientID, qint32 hWnd, bool& Cancel) {
    // The seven columns are in the list on each call, so an argument left Empty is handed on as a
    // value, not skipped. To leave some columns untouched, use SalvaRecordArray.
    return registry::SalvaRecord(cn, kTabella, PerNumero(Numero_Listino),
                                 {{kNumero, Numero_Listino},
                                  {QStringLiteral("Descrizione Listino"), Descrizione_Listino},
                                  {QStringLiteral("Codice valuta"), CodiceValuta},
                                  {QStringLiteral("Flag Prezzo Iva Inclusa"), Flag_Prezzo_Iva_Inclusa},
                                  {QStringLiteral("Obsoleto"), Obsoleto},
                                  {QStringLiteral("Note 1"), Note_1},
                                  {QStringLiteral("Note 2"), Note_2}},
                                 clientID, hWnd, Cancel);
}

bool clsAnagraficaListini::SalvaRecordArray(const QString& Numero_Listino, const std::vector<Variant>& arrFields,
                                            const std::vector<Variant>& arrValues, const Variant& clientID,
                                            qint32 hWnd, bool& Cancel) {
    // Must come first, because the loop below uses one index for both arrays: three names with two
    // values would read past the end of arrValues.
    if (arrFields.size() != arrValues.size())
        throw db::DbError(3001, QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are "
                                               "in conflict with one another."));
    // Every name must be a column of the table before anything, the ownership
    // question included, happens; names only look up fields and never reach SQL.
    const db::CatalogTable* tabella = cn ? cn->catalog().table(kTabella) : nullptr;
    std::vector<registry::Assegnazione> valori;
    valori.reserve(arrFields.size());
    for (std::size_t i = 0; i < arrFields.size(); ++i) {
        const QString nome = vb::AsText(arrFields[i]);
        // Without a catalogue entry there is nothing to compare with, and the name goes on as
        // given. Otherwise the first unknown name ends the call, and since the loop only collects,
        // nothing has been written by then.
        if (tabella && !tabella->column(nome))
            throw db::DbError(3265, QStringLiteral("Item '%1' cannot be found in the collection corresponding to the "
                                                   "requested name or ordinal.").arg(nome));
        // Pairs go in by position and in the given order; a name given twice is added twice.
        valori.push_back({nome, arrValues[i]});
    }
    // The row is found by Numero_Listino, not by the arrays, so naming [Numero Listino] in
    // arrFields with another value writes that number into the row found here.
    return registry::SalvaRecord(cn, kTabella, PerNumero(Variant(Numero_Listino)), valori, clientID, hWnd, Cancel);
}

bool clsAnagraficaListini::CancellaRecord(const Variant& Numero_Listino) {
    // A count above 0 means the list existed; an unknown number gives False.
    return registry::Cancella(cn, kTabella, PerNumero(Numero_Listino)) > 0;
}

bool clsAnagraficaListini::RecordSuccessivo(Variant& Numero_Listino) {
    // Numero_Listino is overwritten with the number found, so repeated calls with the same
    // variable walk through the lists.
    return registry::Sposta(cn, kTabella, kNumero, Numero_Listino, true);
}

bool clsAnagraficaListini::RecordPrecedente(Variant& Numero_Listino) {
    return registry::Sposta(cn, kTabella, kNumero, Numero_Listino, false);
}

Variant clsAnagraficaListini::GetDescrizioneListino(const Variant& Numero_Listino, bool* Cancel,
                                                    modRavoServer::Controllo* ControlloDaSelezionare) {
    // The flag is False for a blank number, so an empty field brings no warning under the title
    // "Listini".
    return registry::Descrizione(cn, kTabella, QStringLiteral("Descrizione Listino"), PerNumero(Numero_Listino),
                                 !vb::AsText(Numero_Listino).isEmpty(), QStringLiteral("Listini"), Cancel,
                                 ControlloDaSelezionare);
}

bool clsAnagraficaListini::IsListinoIvaInclusa(const Variant& Numero_Listino) {
    // The "0" is the answer when no list has this number, so an unknown list counts as one without
    // VAT in its prices.
    const Variant flag = registry::Colonna(cn, kTabella, QStringLiteral("Flag Prezzo Iva Inclusa"),
                                           PerNumero(Numero_Listino), Variant(QStringLiteral("0")));
    // Comparing as text lets a number 1 and a text "1" both match, while an empty value or -1 does
    // not.
    return vb::AsText(flag) == QLatin1String("1");
}

} // namespace ravo
