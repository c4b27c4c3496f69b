// clsPrimaNota: the bulk deletion of registrations and their printed flags.
#include "clsCausaliContabili.h"
#include "clsPianoConti.h"
#include "clsPrimaNota.h"
#include "clsPrimaNota_Interno.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "db/TransactionId.h"
#include "journal/DataRegistroIva.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "setup/SetupUtil.h"
#include "ui/UserInterface.h"
#include <QHash>
#include <QSet>
#include <mutex>

namespace ravo {

namespace mcs = modComuniRavo;
using namespace primanota;

namespace {

// Lines of the range: numbers "00000"-"99999", dates 01/01/1900-31/12/3000 where not given.
Condizione Intervallo(const Variant& numDa, const Variant& numA, const Variant& dataDa, const Variant& dataA,
                      const Variant& causale, const QString& colonnaData) {
    // Blank and zero both mean "not given", so an upper number of "0" becomes "99999" and not a
    // range that ends at zero. Any other value goes through FormattaCodice5, because the column is
    // compared with a text bound.
    auto numero = [](const Variant& v, const char* predefinito) {
        const Currency c = mcs::ConvertiInCurrency(Vuoto(v) ? Variant() : v);
        return c.isZero() ? QString::fromLatin1(predefinito) : mcs::FormattaCodice5(Variant(c));
    };
    // Text that does not read as a date counts as not given and takes the default. Only the day is
    // kept of a value that has a time.
    auto data = [](const Variant& v, const QDate& predefinita) {
        return v.isDate() || (!Vuoto(v) && vb::IsDate(v)) ? vb::DateValue(v).date() : predefinita;
    };
    Condizione k;
    // The leading blank matters: Marca appends this text directly after "WHERE". The placeholders
    // are positional, so each parameter must be added in the order of its "?".
    k.where = QStringLiteral(" [NumeroRegistrazione] >= ? AND [NumeroRegistrazione] <= ?");
    k.params.emplace_back(numero(numDa, "00000"));
    k.params.emplace_back(numero(numA, "99999"));
    // The last day is included whole: CondizioneIntervallo compares with "less than the day
    // after", so 31/12/3000 becomes < 01/01/3001.
    CondizioneIntervallo(k, colonnaData, data(dataDa, QDate(1900, 1, 1)), data(dataA, QDate(3000, 12, 31)));
    if (!Tr(causale).isEmpty()) {
        k.where += QStringLiteral(" AND [CodiceCausale] = ?");
        k.params.emplace_back(Tr(causale));
    }
    return k;
}

} // namespace

// ---- Bulk deletion and printed flags ----

qint32 clsPrimaNota::CancellaPrimaNota(const Variant& NumeroRegistrazione_Iniziale,
                                       const Variant& NumeroRegistrazione_Finale,
                                       const Variant& DataRegistrazione_Iniziale,
                                       const Variant& DataRegistrazione_Finale, const Variant& codiceCausale) {
    const Condizione k =
        Intervallo(NumeroRegistrazione_Iniziale, NumeroRegistrazione_Finale, DataRegistrazione_Iniziale,
                   DataRegistrazione_Finale, codiceCausale, QStringLiteral("[DataRegistrazione]"));
    // With a transaction already open, commit, rollback and the showing of notices are left to the
    // caller; this method then only does the work and lets the exception through.
    const bool propria = cn->TransactionLevel() == 0;
    QHash<QString, bool> sottoconti;
    // The member points to a map on this stack frame, so both ways out must set it back to null
    // before the map is gone.
    m_sottoconti = &sottoconti;
    qint32 conta = 0;
    if (propria) cn->BeginTrans();
    try {
        BloccaProgressiviPrimaNota();
        conta = StornaEliminate(k.where, k.params);
    } catch (...) {
        m_sottoconti = nullptr;
        if (propria) {
            // A rollback that fails is swallowed here, so that the rethrow below still carries the
            // error that stopped the deletion.
            try {
                cn->RollbackTrans();
            } catch (...) {}
            MostraAvvisi();
        }
        throw;
    }
    m_sottoconti = nullptr;
    if (propria) {
        cn->CommitTrans();
        // Notices come after the commit, as they come after the rollback above, so the transaction
        // is not held open while they are shown.
        MostraAvvisi();
    }
    return conta;
}

namespace {

// The flag string with one position rewritten, every other kept: position 1 of an
// empty string gives the single character, position 2 keeps (or puts) a blank first.
QString NuovaStringa(int posizione) {
    // Example: "RGX" with a blank at position 1 becomes " GX"; "R" with G at position 2 becomes
    // "RG". The coalesce is needed because joining text to a null would make the whole string
    // null.
    return posizione == 1
               ? QStringLiteral("[Stringa10indicatori] = ? || substr(coalesce([Stringa10indicatori], ''), 2)")
               : QStringLiteral("[Stringa10indicatori] = substr(coalesce([Stringa10indicatori], '') || ' ', 1, 1) "
                                "|| ? || substr(coalesce([Stringa10indicatori], ''), 3)");
}

void Marca(const db::ConnectionPtr& cn, int posizione, const QString& valore, const Condizione& k) {
    // The flag value goes first because its "?" stands in the SET part, ahead of those of the
    // condition.
    std::vector<Variant> p{Variant(valore)};
    p.insert(p.end(), k.params.begin(), k.params.end());
    cn->Execute(
        QStringLiteral("UPDATE [Prima Nota] SET ") + NuovaStringa(posizione) + QStringLiteral(" WHERE") + k.where, p);
}

} // namespace

// Type "G" writes position 2 and type "R" position 1; value 1 sets the letter and 0 puts a blank.
// True comes back even for an unknown type or value, where nothing is written, so it does not tell
// that lines changed.
bool clsPrimaNota::ManipolaIndicatoriPrimaNota(const Variant& NumeroRegistrazione_Iniziale,
                                               const Variant& NumeroRegistrazione_Finale,
                                               const Variant& DataRegistrazione_Iniziale,
                                               const Variant& DataRegistrazione_Finale, const Variant& Causale,
                                               const Variant& Tipo_Manipolazione, const Variant& Valore_Indicatori,
                                               const QString& IndIVAAutotrasportatori) {
    const QString tipo = Tr(Tipo_Manipolazione);
    const qint32 valore = mcs::ConvertiInLong(Valore_Indicatori);
    if ((tipo != QLatin1String("G") && tipo != QLatin1String("R")) || (valore != 0 && valore != 1)) return true;
    auto intervallo = [&](const QString& colonnaData) {
        return Intervallo(NumeroRegistrazione_Iniziale, NumeroRegistrazione_Finale, DataRegistrazione_Iniziale,
                          DataRegistrazione_Finale, Causale, colonnaData);
    };
    if (tipo == QLatin1String("G")) {
        Marca(cn, 2, valore ? QStringLiteral("G") : QStringLiteral(" "),
              intervallo(QStringLiteral("[DataRegistrazione]")));
        return true;
    }
    const QString r = valore ? QStringLiteral("R") : QStringLiteral(" ");
    // Here one date column serves the lines of every register type; otherwise the column depends
    // on the type and two updates are needed.
    if (IndIVAAutotrasportatori.trimmed() == QLatin1String("1")) {
        Marca(cn, 1, r, intervallo(QStringLiteral("[DataCompetenzaIVA]")));
        return true;
    }
    Condizione vendite = intervallo(QStringLiteral("[DataCompetenzaIVA]"));
    vendite.where += QStringLiteral(" AND [TipoRegistroIva] IN ('1', '6')");
    Marca(cn, 1, r, vendite);
    // The two type lists exclude each other, so no line is written by both updates. A line with a
    // null type satisfies neither.
    Condizione altre = intervallo(QStringLiteral("[DataCompetenza]"));
    altre.where += QStringLiteral(" AND [TipoRegistroIva] NOT IN ('1', '6')");
    Marca(cn, 1, r, altre);
    return true;
}

Variant clsPrimaNota::MarcaIndicatoriStampatoRegistriIva(const QDate& daData, const QDate& aData,
                                                         const Variant& avar_TipoRegistroIva,
                                                         const Variant& avar_NumRegistroIva,
                                                         const QString& str_IndIVAAutotrasportatori) {
    const QString tipo = Tr(avar_TipoRegistroIva);
    Condizione k;
    // The coalesce lets a line with a null flag string count as not yet marked; a bare comparison
    // with null would leave it out.
    k.where = QStringLiteral(" [TipoRigaIvaNormale] = 'I' AND [TipoRegistroIva] = ? AND [NumRegistroIva] = ? "
                             "AND substr(coalesce([Stringa10indicatori], ''), 1, 1) <> 'R'");
    // This assignment replaces the whole list, so it must come before CondizioneIntervallo appends
    // the two dates.
    k.params = {Variant(tipo), Variant(Tr(avar_NumRegistroIva))};
    // The lines its print picked: by the date that print picks them by.
    CondizioneIntervallo(k, QLatin1Char('[') + registroIva::ColonnaData(tipo, str_IndIVAAutotrasportatori) + QLatin1Char(']'),
                         daData, aData);
    Marca(cn, 1, QStringLiteral("R"), k);
    return Variant(true);
}

// Marks exactly the lines whose four key columns appear in the given table, with no date range.
// The table name is inserted into the statement text, since a name cannot be bound as a parameter;
// the only bound value is the "R".
long clsPrimaNota::MarcaStampatoRegistriIvaPerChiave(const QString& tabellaCorpo) {
    return cn->Execute(
        QStringLiteral("UPDATE [Prima Nota] SET ") + NuovaStringa(1) +
            QStringLiteral(" WHERE ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere]) IN "
                           "(SELECT [NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], [DareAvere] "
                           "FROM [%1] WHERE [NumRigaAVideo] IS NOT NULL)")
                .arg(tabellaCorpo),
        {Variant(QStringLiteral("R"))});
}

// Empties the whole table with no condition and without the StornaEliminate step that
// CancellaPrimaNota goes through. An error is turned into false, and its details do not reach the
// caller.
bool clsPrimaNota::AzzeraPrimaNota() {
    try {
        cn->Execute(QStringLiteral("DELETE FROM [Prima Nota]"));
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace ravo
