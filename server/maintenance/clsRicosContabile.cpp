/*
 * Recomputes the period balances from the lines still in the journal, and separately removes chart
 * codes stored more than once. The rebuild takes the journal's lock, zeroes the period columns,
 * groups the journal into one temporary table, and from that derives the sums per sub-account and
 * per customer or supplier, written with one UPDATE and one INSERT per balance table. The zeroing
 * has to come first: the UPDATE touches just the rows that have a sum, and the others must already
 * stand at 0. The work tables belong to the connection in cn, so all steps must run on it. The
 * duplicate removal shares nothing with the rebuild but that connection, and stops for message
 * boxes.
 */
#include "clsRicosContabile.h"
#include "SaldiRighe.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "db/Recordset.h"
#include "journal/clsPrimaNota.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"

namespace ravo {

namespace mcs = modComuniRavo;

namespace {

// Rows whose three period columns are not all 0 already (Null counts as not 0):
// a company's many rows without movements are not written again at every rebuild.
QString NonAZero(const QString& iniziale) {
    // Coalescing to 1 makes a Null fail the "= 0" test, so a row of 0, Null, 0 is picked and its
    // Null becomes 0, while 0, 0, 0 is left alone. The initial-balance column is a parameter
    // because its name differs between the chart and the customer archives. The leading blank lets
    // the text follow WHERE.
    return QStringLiteral(" NOT (coalesce(%1, 1) = 0 AND coalesce([SaldoDarePeriodo], 1) = 0 AND "
                          "coalesce([SaldoAverePeriodo], 1) = 0)")
        .arg(iniziale);
}

} // namespace

// Sets the period columns and nothing else; the progressive ones cannot be recomputed from the
// journal and must stay out of this statement.
bool clsRicosContabile::AzzeraSaldiPianoConti() {
    cn->Execute(QStringLiteral("UPDATE [Saldi Piano Dei Conti] SET [SaldoInizialePeriodo] = 0, [SaldoDarePeriodo] = 0, "
                               "[SaldoAverePeriodo] = 0 WHERE") +
                NonAZero(QStringLiteral("[SaldoInizialePeriodo]")));
    return true;
}

bool clsRicosContabile::AzzeraSaldiClientiFornitori() {
    // Both archives use the same column names, so one statement text serves the two.
    for (const char* t : {"[Anagrafica Clienti]", "[Anagrafica Fornitori]"})
        cn->Execute(QStringLiteral("UPDATE %1 SET [SaldoInizPeriodo] = 0, [SaldoDarePeriodo] = 0, [SaldoAverePeriodo] = 0 WHERE")
                        .arg(QLatin1String(t)) +
                    NonAZero(QStringLiteral("[SaldoInizPeriodo]")));
    return true;
}

// The lock precedes the zeroing because a posting that landed between the zeroing and the reading
// of the journal would be counted twice: once by itself and once by the rebuild.
bool clsRicosContabile::Ricostruisci(modRavoServer::BarraStato* frm, clsPrimaNota& objPrimaNota,
                                     AvvisiDifferiti& avvisi, const Variant& clientID, qint32 hWnd) {
    // Messages are skipped when no status line is given.
    const auto stato = [&](const char* testo) {
        if (frm) frm->MsgBar(QString::fromUtf8(testo), 0);
    };
    objPrimaNota.BloccaProgressiviPrimaNota();
    stato("Azzeramento saldi contabili clienti/fornitori");
    AzzeraSaldiClientiFornitori();
    stato("Azzeramento saldi contabili piano dei conti");
    AzzeraSaldiPianoConti();
    stato("Ricostruzione saldi contabili");
    // On an empty journal this is False with the columns already at zero; the transaction is the
    // caller's, and so is the choice to keep or undo that.
    return RicostruisciSaldiContabili(frm, objPrimaNota, avvisi, clientID, hWnd);
}

bool clsRicosContabile::RicostruisciSaldiContabili(modRavoServer::BarraStato* frm, clsPrimaNota&,
                                                    AvvisiDifferiti& avvisi, const Variant& clientID, qint32 hWnd) {
    // Stops before the work tables are made; LIMIT 1 avoids counting the whole journal.
    if (cn->Scalar(QStringLiteral("SELECT 1 FROM [Prima Nota] LIMIT 1")).isNull()) {
        avvisi.Aggiungi(QStringLiteral("Archivio Prima Nota vuoto"), QStringLiteral("Ricostruzione saldi contabili"));
        return false;
    }
    // The journal read once: its moving lines summed by the keys that class them,
    // into a work table of the session that every step below reads.
    modRavoServer::MemoriaPerRaggruppare(cn);
    // CREATE TABLE fails when the name exists, and a temporary table outlives a run that broke off
    // on the same connection; hence the drop before each creation in this method.
    modRavoServer::EliminaTabella(cn, QStringLiteral("RicostruzioneRighe"));
    cn->Execute(QStringLiteral("CREATE TEMPORARY TABLE [RicostruzioneRighe] AS ") + manutenzione::SqlRigheRaggruppate(QString()));
    // The warnings the journal's posting gives, once each: causals and sub-accounts
    // of moving lines that do not exist.
    {
        // The inner block closes the recordset's life here, well before its table is dropped. A
        // line with its own flag does not need the causal to be classed, so a missing causal is
        // reported just for lines whose flag is Null. DISTINCT gives one warning however many
        // lines share the code.
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT DISTINCT R.[Causale] FROM [RicostruzioneRighe] R WHERE R.[Conto] <> '' AND "
                               "R.[Flag] IS NULL AND NOT EXISTS (SELECT 1 FROM [Causali Contabili] C WHERE "
                               "C.[CodiceCausale] = R.[Causale]) ORDER BY 1"),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
        for (; !rs.Eof(); rs.MoveNext())
            avvisi.Aggiungi(QStringLiteral("Causale contabile '") + vb::AsText(mcs::GetValoreCampo(rs.Fields(0), Variant(QString()))) +
                                QStringLiteral("' inesistente. Possibile disallinamento dei saldi contabili."),
                            QStringLiteral("Movimenta Saldi Contabili"));
    }
    // Each sum once, into a work table of the session; then one statement per balance
    // table for the rows that exist and one for those that do not (the period columns
    // were zeroed by the caller).
    const std::vector<Variant> timbro{Variant(vb::AsText(clientID)), Variant(hWnd)};
    if (frm) frm->MsgBar(QStringLiteral("Ricostruzione saldi sottoconti"), 0);
    // From here the sub-accounts are treated from start to end, then the customers and suppliers,
    // both from the same grouped lines.
    modRavoServer::EliminaTabella(cn, QStringLiteral("RicostruzioneSottoconti"));
    cn->Execute(QStringLiteral("CREATE TEMPORARY TABLE [RicostruzioneSottoconti] AS ") +
                manutenzione::SqlSommeSottocontiDa(QStringLiteral("[RicostruzioneRighe]")));
    // Missing sub-accounts, once each.
    {
        db::Recordset rs;
        // The sum's code is one text and the chart keeps three columns, so it is cut 2 + 2 + 3 for
        // the comparison: "1203045" is looked up as "12", "03", "045".
        rs.Open(QStringLiteral("SELECT S.[Conto] FROM [RicostruzioneSottoconti] S WHERE NOT EXISTS (SELECT 1 FROM "
                               "[Piano Dei Conti] C WHERE C.[Gruppo] = substr(S.[Conto], 1, 2) AND C.[Conto] = "
                               "substr(S.[Conto], 3, 2) AND C.[Sottoconto] = substr(S.[Conto], 5, 3)) ORDER BY S.[Conto]"),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
        for (; !rs.Eof(); rs.MoveNext())
            avvisi.Aggiungi(QStringLiteral("Sottoconto ") + vb::AsText(rs.Fields(0).Value()) + QStringLiteral(" inesistente."),
                            QStringLiteral("Funzione MovimentaSaldiContabili"), false);
    }
    // Assigns the sums instead of adding them, which is right only because the columns start from
    // zero. Rounding to four decimals removes the residue of summing. The two "?" are the client
    // name and the window handle, in the order of timbro.
    cn->Execute(QStringLiteral("UPDATE [Saldi Piano Dei Conti] AS T SET [SaldoInizialePeriodo] = round(S.[Iniziale], 4), "
                               "[SaldoDarePeriodo] = round(S.[Dare], 4), [SaldoAverePeriodo] = round(S.[Avere], 4), "
                               "[clientName] = ?, [hWnd] = ? FROM [RicostruzioneSottoconti] S WHERE T.[CodiceGruppo] = "
                               "substr(S.[Conto], 1, 2) AND T.[CodiceConto] = substr(S.[Conto], 3, 2) "
                               "AND T.[CodiceSottoconto] = substr(S.[Conto], 5, 3)"),
                timbro);
    // NOT EXISTS keeps out the rows that the UPDATE has just written. The chart is not consulted
    // here, so a sub-account reported above as missing still receives its balance row and its
    // amounts are not lost.
    cn->Execute(QStringLiteral("INSERT INTO [Saldi Piano Dei Conti] ([CodiceGruppo], [CodiceConto], [CodiceSottoconto], "
                               "[SaldoInizialePeriodo], [SaldoDarePeriodo], [SaldoAverePeriodo], [clientName], [hWnd]) "
                               "SELECT substr(S.[Conto], 1, 2), substr(S.[Conto], 3, 2), substr(S.[Conto], 5, 3), "
                               "round(S.[Iniziale], 4), round(S.[Dare], 4), round(S.[Avere], 4), ?, ? FROM "
                               "[RicostruzioneSottoconti] S WHERE NOT EXISTS (SELECT 1 FROM [Saldi Piano Dei Conti] T WHERE "
                               "T.[CodiceGruppo] = substr(S.[Conto], 1, 2) AND T.[CodiceConto] = substr(S.[Conto], 3, 2) AND "
                               "T.[CodiceSottoconto] = substr(S.[Conto], 5, 3))"),
                timbro);
    // Dropped as soon as both statements have read it; the grouped lines stay, as the next sums
    // come from them.
    modRavoServer::EliminaTabella(cn, QStringLiteral("RicostruzioneSottoconti"));
    if (frm) frm->MsgBar(QStringLiteral("Ricostruzione saldi clienti/fornitori"), 0);
    modRavoServer::EliminaTabella(cn, QStringLiteral("RicostruzioneCliFor"));
    cn->Execute(QStringLiteral("CREATE TEMPORARY TABLE [RicostruzioneCliFor] AS ") + manutenzione::SqlSommeCliForDa(QStringLiteral("[RicostruzioneRighe]")));
    // One pass per archive over the same sums: [Ind] separates them, since a customer and a
    // supplier may carry the same code.
    for (const char* ind : {"C", "F"}) {
        const QString tabella = QLatin1String(ind) == QLatin1String("C") ? QStringLiteral("[Anagrafica Clienti]")
                                                                         : QStringLiteral("[Anagrafica Fornitori]");
        // A fresh copy of the stamp for each pass, with the indicator added third: that is the
        // order of the "?" in both statements below.
        std::vector<Variant> p = timbro;
        p.emplace_back(QString::fromLatin1(ind));
        // The supplier archive too is keyed by [Codice Cliente], so only the table name changes
        // between the passes.
        cn->Execute(QStringLiteral("UPDATE %1 AS T SET [SaldoInizPeriodo] = round(S.[Iniziale], 4), "
                                   "[SaldoDarePeriodo] = round(S.[Dare], 4), [SaldoAverePeriodo] = round(S.[Avere], 4), "
                                   "[clientName] = ?, [hWnd] = ? FROM [RicostruzioneCliFor] S WHERE S.[Ind] = ? AND "
                                   "T.[Codice Cliente] = S.[Cod]").arg(tabella),
                    p);
        // A code found in the journal but not in the archive gets a row with a blank name, which
        // keeps its balance. A single arg() call fills both "%1" of the text.
        cn->Execute(QStringLiteral("INSERT INTO %1 ([Codice Cliente], [Ragione Sociale], [SaldoInizPeriodo], [SaldoDarePeriodo], "
                                   "[SaldoAverePeriodo], [clientName], [hWnd]) SELECT S.[Cod], '', round(S.[Iniziale], 4), "
                                   "round(S.[Dare], 4), round(S.[Avere], 4), ?, ? FROM [RicostruzioneCliFor] S WHERE S.[Ind] = ? "
                                   "AND NOT EXISTS (SELECT 1 FROM %1 T WHERE T.[Codice Cliente] = S.[Cod])").arg(tabella),
                    p);
    }
    modRavoServer::EliminaTabella(cn, QStringLiteral("RicostruzioneCliFor"));
    modRavoServer::EliminaTabella(cn, QStringLiteral("RicostruzioneRighe"));
    return true;
}

// Counts the rows of each joined code first and deletes afterwards, so no deletion happens under
// the query that finds the duplicates.
bool clsRicosContabile::VerificaContiDoppiPianoConti() {
    struct Codice {
        QString codice;
        qint32 righe;
    };
    // Holds the whole result in memory, so the recordset is gone before boxes are shown and rows
    // deleted.
    std::vector<Codice> codici;
    {
        db::Recordset rs;
        // Joining with || gives Null as soon as one part is Null, and the outer condition drops
        // those rows. Trimming makes codes that differ just by blanks fall into one group.
        rs.Open(QStringLiteral("SELECT X.[Sottoconto], count(*) AS [NRecords] FROM (SELECT trim([Gruppo]) || trim([Conto]) || "
                               "trim([Sottoconto]) AS [Sottoconto] FROM [Piano Dei Conti]) X WHERE X.[Sottoconto] IS NOT NULL "
                               "GROUP BY X.[Sottoconto] ORDER BY X.[Sottoconto]"),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
        for (; !rs.Eof(); rs.MoveNext())
            codici.push_back({vb::AsText(rs.Fields(0).Value()), mcs::ConvertiInLong(rs.Fields(1).Value())});
    }
    for (const Codice& c : codici)
        if (c.righe > 1) EliminaContiDoppiPianoConti(c.codice.mid(0, 2), c.codice.mid(2, 2), c.codice.mid(4, 3));
    // Tells whether the chart holds codes, not whether duplicates were found: a chart without
    // duplicates also gives True.
    return !codici.empty();
}

bool clsRicosContabile::EliminaContiDoppiPianoConti(const QString& CodiceGruppo, const QString& CodiceConto,
                                                    const QString& CodiceSottoconto) {
    // The same trimmed parts that found the code; the first row read is kept.
    db::Recordset rs;
    // Opened with a lock type that allows Delete on the current row; the two reading recordsets
    // above are read-only.
    rs.Open(QStringLiteral("SELECT * FROM [Piano Dei Conti] WHERE trim([Gruppo]) = ? AND trim([Conto]) = ? AND "
                           "trim([Sottoconto]) = ?"),
            cn, db::LockType::Optimistic,
            {Variant(CodiceGruppo), Variant(CodiceConto), Variant(CodiceSottoconto)});
    if (rs.Eof()) return false;
    // The first MoveNext steps over the row to keep. With three rows of the same code the loop
    // runs twice: two boxes, two deletions, one row left.
    for (rs.MoveNext(); !rs.Eof(); rs.MoveNext()) {
        // The pointer is set back before the box, as the program waits there for the user. The row
        // is deleted once the box is closed.
        ui().SetHourglass(false);
        Beep();
        MsgBox(QStringLiteral("Rilevato il conto ") + CodiceGruppo + CodiceConto + CodiceSottoconto +
                   QStringLiteral(" doppio, annotarselo e controllarlo, cancellato il record doppio dall'archivio PIANO DEI CONTI."),
               vbExclamation, QStringLiteral("Ricostruzione contabile."));
        rs.Delete();
    }
    return true;
}

} // namespace ravo
