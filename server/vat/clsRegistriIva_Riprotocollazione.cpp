// The renumbering of the purchase protocols of one register and one year.
#include "core/modRavoServer.h"
#include "vat/clsRegistriIva.h"

namespace ravo {

using LT = schema::LogicalType;

// Gives the type '2' registrations of a register and a year new consecutive protocol numbers from
// 1 and writes them back to the journal and the due dates. A temporary table sits between the two
// steps: one INSERT sorts and numbers the registrations, then two UPDATEs look the numbers up by
// client name and registration. The whole run is in one transaction; an error undoes it and goes
// on to the caller.
const QString clsRegistriIva::TabellaRiprotocollazione = QStringLiteral("Elaborazione riprotocollazione");

qint32 clsRegistriIva::EseguiRiprotocollazione(const QString& clientName, qint16 anno, const QString& NumRegistroIva) {
    const QString w = TabellaRiprotocollazione;
    const QString nodo = clientName.trimmed(), registro = NumRegistroIva.trimmed();
    // A half-written renumbering would leave due dates and journal apart: all of it
    // or nothing (a savepoint when the caller holds a transaction).
    cn->BeginTrans();
    try {
        // The table outlives a run on the same connection, so a later run finds it there; hence
        // the clearing below and the client name in the look-ups.
        if (!modRavoServer::EsisteTemporanea(cn, w)) {
            modRavoServer::CreaTemporanea(cn, w,
                                          {{"ClientName", LT::Text, 50},
                                           {"DataCompetenza", LT::Date, 0},
                                           {"DataRegistrazione", LT::Date, 0},
                                           {"NumeroRegistrazione", LT::Text, 5},
                                           {"TipoRegistroIva", LT::Text, 1},
                                           {"NumRegistroIva", LT::Text, 2},
                                           {"NumeroDiProtocollo", LT::Long, 0},
                                           {"SerieDocumento", LT::Text, 10},
                                           {"NumeroDocumento", LT::Long, 0}});
            // Serves the look-up by client and registration in the updates below.
            cn->Execute(QStringLiteral("CREATE INDEX [%1 registrazione] ON [%1] ([ClientName], [NumeroRegistrazione])").arg(w));
        }
        modRavoServer::SvuotaTemporanea(cn, w, nodo);
        // One row per registration, from its first line in the numbering's order;
        // the new numbers given in the same statement.
        const QString ordine = QStringLiteral(
            "%1[DataRegistrazione] NULLS FIRST, coalesce(%1[NumeroDiProtocollo], 0), coalesce(%1[SerieDocumento], ''), "
            "coalesce(%1[NumeroDocumento], 0)");
        cn->Execute(QStringLiteral("INSERT INTO [%1] ([ClientName], [DataCompetenza], [DataRegistrazione], "
                                   "[NumeroRegistrazione], [TipoRegistroIva], [NumRegistroIva], [NumeroDiProtocollo], "
                                   "[SerieDocumento], [NumeroDocumento]) "
                                   "SELECT ?, q.[DataCompetenza], q.[DataRegistrazione], q.[NumeroRegistrazione], '2', ?, "
                                   "row_number() OVER (ORDER BY %2, q.[NumeroRegistrazione]), q.[SerieDocumento], "
                                   "q.[NumeroDocumento] FROM (SELECT P.[DataCompetenza], P.[DataRegistrazione], "
                                   "P.[NumeroRegistrazione], P.[NumeroDiProtocollo], P.[SerieDocumento], P.[NumeroDocumento], "
                                   "row_number() OVER (PARTITION BY P.[NumeroRegistrazione] ORDER BY %3) AS [Riga] "
                                   "FROM [Prima Nota] P WHERE P.[DataCompetenza] >= ? AND P.[DataCompetenza] < ? "
                                   "AND P.[TipoRegistroIva] = '2' AND P.[NumRegistroIva] = ?) q WHERE q.[Riga] = 1")
                        .arg(w, ordine.arg(QStringLiteral("q.")), ordine.arg(QStringLiteral("P."))),
                    {Variant(nodo), Variant(registro), Variant(QDate(anno, 1, 1)), Variant(QDate(anno + 1, 1, 1)),
                     Variant(registro)});
        // The IN condition confines the update to the numbered registrations; without it the
        // subquery would find no row for the others and set their protocol to null.
        const auto aggiorna = [&](const char* tabella) {
            return cn->Execute(QStringLiteral("UPDATE [%1] SET [NumeroDiProtocollo] = (SELECT W.[NumeroDiProtocollo] "
                                              "FROM [%2] W WHERE W.[ClientName] = ? AND W.[NumeroRegistrazione] = "
                                              "[%1].[NumeroRegistrazione]) WHERE [NumeroRegistrazione] IN "
                                              "(SELECT [NumeroRegistrazione] FROM [%2] WHERE [ClientName] = ?)")
                                   .arg(QLatin1String(tabella), w),
                               {Variant(nodo), Variant(nodo)});
        };
        const long righe = aggiorna("Prima Nota");
        const long scadenze = aggiorna("Scadenziario");
        cn->CommitTrans();
        // Rows, not registrations: three journal lines and two due dates count as 5.
        return qint32(righe + scadenze);
    } catch (...) {
        // A failing rollback is swallowed so that the throw below passes on the first error and
        // not this one.
        try {
            cn->RollbackTrans();
        } catch (...) {
        }
        throw;
    }
}

} // namespace ravo
