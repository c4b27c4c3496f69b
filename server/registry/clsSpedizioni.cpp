// Shipping lists: the master-data pattern over [Spedizioni] with a two-column key.
#include "registry/clsSpedizioni.h"
#include "core/modComuniRavo.h"
#include "registry/Anagrafica.h"
#include "runtime/VbRuntime.h"

namespace ravo {

using registry::Chiave;

namespace {

// Keeps several lists in one table, told apart by a record type that forms the key together with
// the code. Saving, deleting and look-ups pass that key to the shared registry functions.
// Navigation has its own Sposta, which treats the lists as one sequence and writes type and code
// back into the caller's arguments. The object's cn is used throughout and must be supplied from
// outside.
const QString kTabella = QStringLiteral("Spedizioni");
const QString kDescrizione = QStringLiteral("Descrizione");

// The same code may occur in several lists, so the code alone would not identify a row.
Chiave PerCodice(const Variant& tipo, const Variant& codice) {
    return Chiave()
        .Uguale(QStringLiteral("[Spedizioni].[Tipo record]"), tipo)
        .Uguale(QStringLiteral("[Spedizioni].[Codice]"), codice);
}

// Type and code joined as one text, so that a step past the last code of a list
// reaches the first of the next. lower() on both sides keeps the comparison blind
// to case, as the columns' own is.
bool Sposta(const db::ConnectionPtr& cn, Variant& tipo, Variant& codice, bool successivo) {
    // This expression is used both to filter and to sort; if the two differed, the first row
    // returned would no longer be the nearest neighbour.
    const QString chiave = QStringLiteral("lower([Spedizioni].[Tipo record] || [Spedizioni].[Codice])");
    QString where;
    std::vector<Variant> parametri;
    bool ascendente;
    if (vb::Trim(Variant(vb::AsText(codice))).isEmpty()) {
        // Without a starting point there is no filter, and the direction is turned round: "next"
        // sorts descending and so takes the last row, "previous" sorts ascending and takes the
        // first.
        ascendente = !successivo;
    } else {
        where = QStringLiteral(" WHERE %1 %2 lower(?)").arg(chiave, successivo ? QStringLiteral(">") : QStringLiteral("<"));
        // Joined in the same order as the columns in the statement: type "M" and code "01" give
        // "M01", compared as "m01". Nothing is padded, so "M10" comes before "M2".
        parametri.emplace_back(vb::AsText(tipo) + vb::AsText(codice));
        // The nearest row must come first for LIMIT 1: ascending for the rows above the current
        // one, descending for those below.
        ascendente = successivo;
    }
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Spedizioni].[Tipo record], [Spedizioni].[Codice] FROM [Spedizioni]") + where +
                QStringLiteral(" ORDER BY %1 %2 LIMIT 1").arg(chiave, ascendente ? QStringLiteral("ASC") : QStringLiteral("DESC")),
            cn, db::LockType::ReadOnly, parametri);
    // At either end of the sequence the arguments keep their values, so the caller stays on its
    // current row.
    if (rs.Eof()) return false;
    // Type and code are read from their own columns, so the joined text never has to be split.
    // Both must be taken over, as the step may have entered another list.
    tipo = modComuniRavo::GetValoreCampo(rs.Fields(0), Variant(QString()));
    codice = modComuniRavo::GetValoreCampo(rs.Fields(1), Variant(QString()));
    return true;
}

} // namespace

bool clsSpedizioni::LocalizzaRecord(db::Recordset& T, const Variant& IndTipoRecord, const Variant& codice,
                                    const Variant& clientID, qint32 hWnd) {
    return registry::LocalizzaRecord(T, cn, kTabella, PerCodice(IndTipoRecord, codice), clientID, hWnd);
}

bool clsSpedizioni::SalvaRecord(const Variant& IndTipoRecord, const Variant& codice, const Variant& Descrizione,
                                const Variant& Mezzo_di_trasporto, const Variant& clientID, qint32 hWnd,
                                bool& Cancel) {
    // Type and code appear in the key and again among the values, so the row written bears the
    // same pair that was looked for.
    return registry::SalvaRecord(cn, kTabella, PerCodice(IndTipoRecord, codice),
                                 {{QStringLiteral("Tipo record"), IndTipoRecord},
                                  {QStringLiteral("Codice"), codice},
                                  {kDescrizione, Descrizione},
                                  {QStringLiteral("Mezzo di trasporto"), Mezzo_di_trasporto}},
                                 clientID, hWnd, Cancel);
}

bool clsSpedizioni::CancellaRecord(const Variant& IndTipoRecord, const Variant& codice) {
    // The number of deleted rows is dropped, unlike in the payment terms; a caller that needs to
    // know whether the row existed can ask ExistCodice beforehand.
    registry::Cancella(cn, kTabella, PerCodice(IndTipoRecord, codice));
    return true;
}

bool clsSpedizioni::RecordSuccessivo(Variant& IndTipoRecord, Variant& codice) {
    return Sposta(cn, IndTipoRecord, codice, true);
}

bool clsSpedizioni::RecordPrecedente(Variant& IndTipoRecord, Variant& codice) {
    return Sposta(cn, IndTipoRecord, codice, false);
}

bool clsSpedizioni::ExistCodice(const Variant& IndTipoRecord, const Variant& codice, Variant* Descrizione) {
    // The caller's pointer is handed on as it is, so one query can answer both whether the row
    // exists and what its description is.
    return registry::Esiste(cn, kTabella, PerCodice(IndTipoRecord, codice), kDescrizione, Descrizione);
}

Variant clsSpedizioni::GetDescrizione(const Variant& IndTipoRecord, const Variant& codice, bool* Cancel,
                                      modRavoServer::Controllo* ControlloDaSelezionare) {
    // Only the code's emptiness silences the warning, not the type's.
    return registry::Descrizione(cn, kTabella, kDescrizione, PerCodice(IndTipoRecord, codice),
                                 !vb::AsText(codice).isEmpty(), kTabella, Cancel, ControlloDaSelezionare);
}

qint16 clsSpedizioni::GetFlagMezzo(const Variant& IndTipoRecord, const Variant& codice) {
    // The default 0 is itself a valid answer, so a missing row cannot be told from goods carried
    // by the seller.
    return qint16(modComuniRavo::ConvertiInLong(registry::Colonna(
        cn, kTabella, QStringLiteral("Mezzo di trasporto"), PerCodice(IndTipoRecord, codice), Variant(0))));
}

} // namespace ravo
