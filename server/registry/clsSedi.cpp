// Branch sites: the master-data pattern over [Destinazioni] with a three-part key,
// and the navigation through the owners that have sites.
#include "registry/clsSedi.h"
#include "core/modComuniRavo.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"

namespace ravo {

using registry::Chiave;
using registry::ColonnaDi;

namespace {

// Maintains the sites of an owner, who is identified by type and code together. Two keys set the
// reach of each operation: PerTitolare takes in all sites of an owner, PerSede a single one. The
// registry functions do the work on rows, while Sposta walks from owner to owner over one text
// built from code and type. That text is computed in SQL by kIndice and in memory by Indice, and
// the two must always agree.
const QString kTabella = QStringLiteral("Destinazioni");
const QString kDescrizione = QStringLiteral("Descrizione destinazione");

// Type and code are both needed, since a customer and a supplier may bear the same code.
Chiave PerTitolare(const Variant& tipo, const Variant& codice) {
    return Chiave()
        .Uguale(QStringLiteral("[Destinazioni].[Tipo clifor]"), tipo)
        .Uguale(QStringLiteral("[Destinazioni].[Codice anagrafico]"), codice);
}

// Extends the owner's key rather than repeating it, so a change to the owner's part reaches both.
Chiave PerSede(const Variant& tipo, const Variant& codice, const Variant& sede) {
    return PerTitolare(tipo, codice).Uguale(QStringLiteral("[Destinazioni].[Codice destinazione]"), sede);
}

// Links each column to its SediDati member; SalvaRecord writes what is listed here, so a new
// member of the struct needs a row too.
const ColonnaDi<SediDati> kColonne[] = {
    {"Codice anagrafico", &SediDati::Codice_anagrafico},
    {"Tipo clifor", &SediDati::Tipo_clifor},
    {"Codice destinazione", &SediDati::Codice_destinazione},
    {"Tipo record", &SediDati::Tipo_record},
    {"Descrizione destinazione", &SediDati::Descrizione_destinazione},
    {"Indirizzo", &SediDati::Indirizzo},
    {"Località", &SediDati::Località},
    {"Cap", &SediDati::Cap},
    {"Provincia", &SediDati::Provincia},
    {"Telefono", &SediDati::Telefono},
    {"Fax", &SediDati::Fax},
    {"Codice Nazione", &SediDati::Codice_Nazione},
    {"Partita Iva", &SediDati::Partita_IVA},
    {"Codice Fiscale", &SediDati::Codice_Fiscale},
    {"Codice EDI", &SediDati::Codice_EDI},
};
// Guards the number of rows only; a wrong pairing still compiles, as every member is a Variant.
static_assert(std::size(kColonne) == 15);

// The owner's index: the code with zeros on the left up to six characters (a longer
// code stays whole), then the type. One expression for both kinds, Null read as "",
// so that both give the same sequence.
const QString kIndice = QStringLiteral(
    "(substr('000000', length(coalesce([Codice anagrafico], '')) + 1) || coalesce([Codice anagrafico], '') || "
    "coalesce([Tipo clifor], ''))");

// Builds the index of the current owner for comparison with kIndice. Code "41" and type "F" get 6
// - 2 = 4 zeros and give "000041F"; a code of six characters or more gets none, as qMax stops the
// count at 0. A change to the padding must be made in both places, or the steps would skip or
// repeat owners.
QString Indice(const Variant& tipo, const Variant& codice) {
    const QString c = vb::AsText(codice);
    return QString(qMax(0, 6 - int(c.size())), QLatin1Char('0')) + c + vb::AsText(tipo);
}

// Finds the neighbour with an aggregate instead of a sorted list: the next owner has the smallest
// index above the current one, the previous the largest below it. From "41" and "F", with 000041F
// and 000050C stored, the next step gives "000050" and "C".
bool Sposta(const db::ConnectionPtr& cn, Variant& Tipo_clifor, Variant& Codice_anagrafico, bool successivo) {
    QString sql;
    std::vector<Variant> parametri;
    if (vb::Trim(Variant(vb::AsText(Codice_anagrafico))).isEmpty()) {
        // No current owner: "next" is the last, "previous" the first.
        sql = QStringLiteral("SELECT %1(%2) AS Indice FROM [Destinazioni]")
                  .arg(successivo ? QStringLiteral("max") : QStringLiteral("min"), kIndice);
    } else {
        // The comparison is strict, so all the sites of the current owner, which share one index,
        // are passed over together. Only the operator, the function and the index expression are
        // put into the text; the owner's index is bound as a parameter.
        sql = QStringLiteral("SELECT %1(%2) AS Indice FROM [Destinazioni] WHERE %2 %3 ?")
                  .arg(successivo ? QStringLiteral("min") : QStringLiteral("max"), kIndice,
                       successivo ? QStringLiteral(">") : QStringLiteral("<"));
        parametri.emplace_back(Indice(Tipo_clifor, Codice_anagrafico));
    }
    db::Recordset rs;
    rs.Open(sql, cn, db::LockType::ReadOnly, parametri);
    // An aggregate without GROUP BY returns one row even when nothing matches, with Null in it.
    // That is why there is no Eof test: Null becomes "", and the next line leaves before either
    // argument is changed.
    const QString indice = vb::AsText(modComuniRavo::GetValoreCampo(rs.Fields(0), Variant(QString())));
    if (indice.isEmpty()) return false;
    // The index is cut by position: "000041F" gives "000041" and then, from position 6, "F". The
    // code comes back with its zeros even when the caller passed "41".
    Codice_anagrafico = Variant(indice.left(6));
    Tipo_clifor = Variant(indice.mid(6, 1));
    return true;
}

} // namespace

bool clsSedi::LocalizzaRecord(db::Recordset& T, const Variant& Tipo_clifor, const Variant& Codice_anagrafico,
                              const Variant& Codice_destinazione, const Variant& clientID, qint32 hWnd) {
    return registry::LocalizzaRecord(T, cn, kTabella, PerSede(Tipo_clifor, Codice_anagrafico, Codice_destinazione),
                                     clientID, hWnd);
}

bool clsSedi::LocalizzaTuttiRecords(db::Recordset& T, const Variant& Tipo_clifor, const Variant& Codice_anagrafico,
                                    const Variant& clientID, qint32 hWnd) {
    // Calls LocalizzaEMarca with its own statement because the rows need an order; the order also
    // settles which site comes first and so receives the stamp.
    const Chiave chiave = PerTitolare(Tipo_clifor, Codice_anagrafico);
    return registry::LocalizzaEMarca(T, cn,
                                     QStringLiteral("SELECT [Destinazioni].* FROM [Destinazioni]") + chiave.Where() +
                                         QStringLiteral(" ORDER BY [Destinazioni].[Codice destinazione]"),
                                     chiave.Parametri(), clientID, hWnd);
}

bool clsSedi::SalvaRecord(const SediDati& valori, const Variant& clientID, qint32 hWnd, bool& Cancel) {
    return registry::SalvaRecord(cn, kTabella,
                                 PerSede(valori.Tipo_clifor, valori.Codice_anagrafico, valori.Codice_destinazione),
                                 registry::Assegnazioni(valori, kColonne), clientID, hWnd, Cancel);
}

bool clsSedi::CancellaRecord(const Variant& Codice_anagrafico, const Variant& Tipo_clifor,
                             const Variant& Codice_destinazione) {
    // The parameters arrive with the code first, but PerSede wants the type first. All are
    // Variants, so the compiler would not catch a swap.
    return registry::Cancella(cn, kTabella, PerSede(Tipo_clifor, Codice_anagrafico, Codice_destinazione)) > 0;
}

bool clsSedi::CancellaTuttiRecords(const Variant& Codice_anagrafico, const Variant& Tipo_clifor) {
    // The key has no site part, so one call removes all sites of the owner. False means that there
    // were none, which is a normal outcome when the sites of a new owner are being stored.
    return registry::Cancella(cn, kTabella, PerTitolare(Tipo_clifor, Codice_anagrafico)) > 0;
}

bool clsSedi::RecordSuccessivo(Variant& Tipo_clifor, Variant& Codice_anagrafico) {
    return Sposta(cn, Tipo_clifor, Codice_anagrafico, true);
}

bool clsSedi::RecordPrecedente(Variant& Tipo_clifor, Variant& Codice_anagrafico) {
    return Sposta(cn, Tipo_clifor, Codice_anagrafico, false);
}

Variant clsSedi::GetDescrizione(const Variant& Tipo_clifor, const Variant& Codice_anagrafico,
                                const Variant& Codice_destinazione, bool* Cancel,
                                modRavoServer::Controllo* ControlloDaSelezionare) {
    // Only the site code decides whether a missing row counts as an error; an empty type or owner
    // code does not silence the warning.
    return registry::Descrizione(cn, kTabella, kDescrizione,
                                 PerSede(Tipo_clifor, Codice_anagrafico, Codice_destinazione),
                                 !vb::AsText(Codice_destinazione).isEmpty(), QStringLiteral("Sedi"), Cancel,
                                 ControlloDaSelezionare);
}

bool clsSedi::ExistsSedi(const Variant& Tipo_clifor, const Variant& Codice_anagrafico) {
    return registry::Esiste(cn, kTabella, PerTitolare(Tipo_clifor, Codice_anagrafico), kDescrizione, nullptr);
}

bool clsSedi::ExistCodice(const Variant& Tipo_clifor, const Variant& Codice_anagrafico,
                          const Variant& Codice_destinazione, Variant* Descrizione_destinazione) {
    return registry::Esiste(cn, kTabella, PerSede(Tipo_clifor, Codice_anagrafico, Codice_destinazione), kDescrizione,
                            Descrizione_destinazione);
}

Variant clsSedi::GetPrimaDestinazione(const Variant& Tipo_clifor, const Variant& Codice_anagrafico,
                                      const Variant& Tipo_record) {
    // Narrows the owner's key by the kind of site, so the third condition and its parameter are
    // added in step.
    const Chiave chiave =
        PerTitolare(Tipo_clifor, Codice_anagrafico).Uguale(QStringLiteral("[Destinazioni].[Tipo record]"), Tipo_record);
    db::Recordset rs;
    // Sorting before LIMIT 1 makes the choice repeatable. In text order "10" comes before "2".
    rs.Open(QStringLiteral("SELECT [Destinazioni].[Codice destinazione] FROM [Destinazioni]") + chiave.Where() +
                QStringLiteral(" ORDER BY [Destinazioni].[Codice destinazione] LIMIT 1"),
            cn, db::LockType::ReadOnly, chiave.Parametri());
    if (rs.Eof()) return Variant(QString());
    return modComuniRavo::GetValoreCampo(rs.Fields(0), Variant(QString()));
}

} // namespace ravo
