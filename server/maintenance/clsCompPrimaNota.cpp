/*
 * Runs one compaction of the journal inside the transaction its caller holds open. The run takes
 * the counters' row, checks the month and the dates, then passes the same two date bounds to the
 * print checks, the row count, the history copy, the balance move and the deletion, so that they
 * all work on one set of lines. The order matters: the copy and the sums read the lines that the
 * deletion then removes, and the compaction date is recorded last. Refusals go into the caller's
 * list of warnings with a False result; a database error is not caught here and passes up to the
 * caller.
 */
#include "clsCompPrimaNota.h"
#include "SaldiRighe.h"
#include "clsStoricoPrimaNota.h"
#include "core/modComuniRavo.h"
#include "journal/clsPrimaNota.h"
#include "ledger/clsSaldiContabili.h"
#include "runtime/VbRuntime.h"
#include "setup/clsProgAzienda.h"
#include <limits>

namespace ravo {

namespace mcs = modComuniRavo;

namespace {

// Title of the "nothing to compact" refusal; the other refusals carry the caption the caller
// passes.
const QString kTitoloNessunMovimento = QStringLiteral("Compattamento prima nota");

// Drops the time of day, so that two dates compare by day.
QDateTime Mezzanotte(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

// The two bounds of the set's condition: from the first day, up to the day after the limit.
std::vector<Variant> Limiti(const QDateTime& daData, const QDateTime& aData) {
    // A half-open range: with a limit of 31/01/2024 the second bound is 01/02/2024 00:00, so a
    // line registered on the 31st at 15:30 is still inside. The time of either argument is
    // ignored. The order of the two values is that of the two "?" in Righe.
    return {Variant(Mezzanotte(daData.date())), Variant(Mezzanotte(aData.date().addDays(1)))};
}

// Chooses lines by registration number, not by their own date: one row of a registration inside
// the bounds brings in all the rows of that registration, so none is split between compacted and
// kept. The caller names the column with the alias of its own query. The text starts with a blank
// because it is appended straight after WHERE, and it needs the two values of Limiti as the last
// or only parameters.
QString Righe(const QString& colonna) {
    return QStringLiteral(" %1 IN (SELECT Q.[NumeroRegistrazione] FROM [Prima Nota] Q "
                          "WHERE Q.[DataRegistrazione] >= ? AND Q.[DataRegistrazione] < ?)")
        .arg(colonna);
}

// Null, empty and texts that are not dates, such as the blank mask "__/__/____", all count as "no
// date".
bool EUnaData(const Variant& v) { return !v.isNull() && !v.isEmpty() && vb::IsDate(v); }

} // namespace

QString clsCompPrimaNota::CondizioneRighe() { return Righe(QStringLiteral("[Prima Nota].[NumeroRegistrazione]")); }

// Looks for one line that breaks the rule and answers True when none comes back, so an empty set
// is True as well. The explicit IS NULL test is needed because a Null compared with 'G' gives
// Null, and the unmarked line would otherwise go unnoticed.
bool clsCompPrimaNota::StampatoSuLibroGiornale(const QDateTime& daData, const QDateTime& aData) {
    return cn->Scalar(QStringLiteral("SELECT 1 FROM [Prima Nota] P WHERE") + Righe(QStringLiteral("P.[NumeroRegistrazione]")) +
                          QStringLiteral(" AND (P.[Stringa10indicatori] IS NULL OR "
                                         "substr(P.[Stringa10indicatori], 2, 1) <> 'G') LIMIT 1"),
                      Limiti(daData, aData))
        .isNull();
}

// The same search for a counterexample, limited to the 'I' lines: a registration without such
// lines cannot stop the run here.
bool clsCompPrimaNota::StampatoSuRegistriIva(const QDateTime& daData, const QDateTime& aData) {
    return cn->Scalar(QStringLiteral("SELECT 1 FROM [Prima Nota] P WHERE") + Righe(QStringLiteral("P.[NumeroRegistrazione]")) +
                          QStringLiteral(" AND P.[TipoRigaIvaNormale] = 'I' AND (P.[Stringa10indicatori] IS NULL OR "
                                         "substr(P.[Stringa10indicatori], 1, 1) <> 'R') LIMIT 1"),
                      Limiti(daData, aData))
        .isNull();
}

// Goes from the cheap checks to the costly ones, and writes nothing but the counters' row until
// the last refusal is behind it. The history branch holds the last of them, ahead of its own
// INSERT.
bool clsCompPrimaNota::CompattamentoPrimaNota(modRavoServer::BarraStato* frm, const QString& caption,
                                              clsPrimaNota& objPrimaNota, clsProgAzienda& objProgAzienda,
                                              clsStoricoPrimaNota& objStoricoPrimaNota, clsSaldiContabili&,
                                              const QString& avar_Mese, const QString& avar_Anno,
                                              const Variant& avar_DataUltimoCompattamento,
                                              bool abool_ForzaCompattamento, bool abool_GestioneStorico,
                                              const Variant& clientID, qint32 hWnd, AvvisiDifferiti& avvisi) {
    (void)objPrimaNota;
    // Returns False so that a refusal is a single "return rifiuta(...)". It captures by reference
    // and must not outlive this call.
    auto rifiuta = [&](const QString& testo, const QString& titolo) {
        avvisi.Aggiungi(testo, titolo);
        return false;
    };
    // A null status line is allowed: the run then goes on without messages.
    auto msg = [frm](const QString& t) {
        if (frm) frm->MsgBar(t, 0);
    };

    // The company counters' row first: new registrations (which number under it)
    // and another compaction wait for this run to end.
    if (cn->Execute(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [ProgressivoXMovimenti] = [ProgressivoXMovimenti]")) == 0)
        cn->Execute(QStringLiteral("INSERT INTO [Progressivi Azienda Ravo] ([ProgressivoXMovimenti]) VALUES (0)"));

    // Limit date: the last day of the month.
    const QString mese = avar_Mese.trimmed(), anno = avar_Anno.trimmed();
    // toInt gives 0 for a text that is not a number, which the range test below refuses together
    // with 13 and above.
    const int m = mese.toInt();
    // Length and digits are checked apart from the value, because toInt alone would also take a
    // signed text such as "+202".
    bool annoOk = anno.size() == 4 && anno.toInt() > 0;
    for (QChar c : anno) annoOk = annoOk && c.isDigit();
    if (m < 1 || m > 12 || !annoOk) return rifiuta(QStringLiteral("Valore errato."), caption);
    // First of the month, plus one month, minus one day, which takes care of month lengths and
    // leap years: "02" and "2024" give 01/02, then 01/03, then 29/02/2024.
    QDateTime limite = Mezzanotte(QDate(anno.toInt(), m, 1).addMonths(1).addDays(-1));
    QDateTime primaData = Mezzanotte(clsPrimaNota::GetDataMinimaRegistrazionePrimaNota(cn));

    // Equal dates pass: a journal that starts on the last day of the month still has that day to
    // compact.
    if (primaData > limite)
        return rifiuta(QStringLiteral("Non esistono registrazioni di Prima Nota inferiori alla data indicata."), caption);
    // The window's date, and the stored one: another workstation may have compacted since.
    const Variant memorizzata = objProgAzienda.GetDataUltimoScaricoPrimaNota();
    // The limit must be later than both dates. With a last compaction on 31/03/2024, month "03"
    // gives 31/03 and is refused, while "04" gives 30/04 and goes on. A value that is not a date
    // is skipped.
    for (const Variant& ultima : {avar_DataUltimoCompattamento, memorizzata})
        if (EUnaData(ultima) && limite <= Mezzanotte(vb::CDate(ultima).date()))
            return rifiuta(QStringLiteral("La data indicata è inferiore o uguale alla data di ultimo compattamento "
                                          "della prima nota, impossibile proseguire."),
                           caption);
    // Decided by the stored date alone, not by the one the window shows. It travels down as
    // "azzera", and a wrong True would discard the progressive amounts of earlier compactions.
    const bool primoScarico = !EUnaData(memorizzata);
    // Both dates are adjusted here, before any query uses them, so that checks, count, copy, sums
    // and deletion share the same values.
    primaData = mcs::CorreggiSecolo(primaData);
    limite = mcs::CorreggiSecolo(limite);

    // Forcing skips the two print checks and nothing else: the date refusals above and the
    // empty-set refusal below still apply.
    if (!abool_ForzaCompattamento) {
        if (!StampatoSuLibroGiornale(primaData, limite))
            return rifiuta(QStringLiteral("Sono presenti movimenti non stampati su libro giornale. Impossibile continuare."),
                           caption);
        if (!StampatoSuRegistriIva(primaData, limite))
            return rifiuta(QStringLiteral("Sono presenti movimenti non stampati sui registri. Impossibile continuare."),
                           caption);
    }

    // Built from the same two dates that are handed to the balance and deletion steps, so the
    // count stands for the very lines that those steps treat.
    const std::vector<Variant> limiti = Limiti(primaData, limite);
    const qint64 righe = mcs::ConvertiInCurrency(
                             cn->Scalar(QStringLiteral("SELECT count(*) FROM [Prima Nota] WHERE") + CondizioneRighe(), limiti))
                             .toDouble();
    // An empty set gets through the two print checks, which find no offending line in it, and is
    // stopped here before any balance is touched.
    if (righe == 0) return rifiuta(QStringLiteral("Non sono presenti movimenti di prima nota compattabili."), kTitoloNessunMovimento);

    if (abool_GestioneStorico) {
        const qint64 ultimo = objStoricoPrimaNota.GetMaxIDProgressivoStoricoContabile();
        // The sum is made in 64 bits and compared with the 32-bit maximum: 2147483000 stored keys
        // plus 1000 lines would reach 2147484000, above 2147483647, and is refused. This is what
        // makes the two narrowing casts below lossless.
        if (ultimo + righe > std::numeric_limits<qint32>::max())
            return rifiuta(QStringLiteral("Numerazione dello storico contabile esaurita, impossibile proseguire."), caption);
        msg(QStringLiteral("Elaborazione registrazioni fino al ") + vb::Format(Variant(limite), QStringLiteral("dd/mm/yyyy")));
        // The final order must match the "?" of the INSERT: highest key, client name, window
        // handle, first bound, second bound. The two inserts at position 1 run in reverse, so the
        // client name ends up ahead of the handle.
        std::vector<Variant> p{Variant(qint32(ultimo))};
        p.insert(p.end(), limiti.begin(), limiti.end());
        p.insert(p.begin() + 1, Variant(qint32(hWnd)));
        p.insert(p.begin() + 1, Variant(vb::AsText(clientID)));
        // History keys run on from the highest stored, one per line, in the order of
        // registration and screen row; inserted only, so a key never overwrites a row.
        cn->Execute(
            QStringLiteral(
                "INSERT INTO [Storico Contabile] ([IDProgressivo], [clientName], [hWnd], [SottocontoMovimento], "
                "[IndClienteFornitore], [CodClienteFornitore], [DataCompetenza], [NumeroRegistrazione], [DataDocumento], "
                "[SerieDocumento], [NumeroDocumento], [CausaleContabile], [DescrizioneSuppleme], [DareAvere], "
                "[ImportoMovimento], [NumeroProtocollo], [DataRegistrazione], [CodiceValuta], [Cambio], [ImportoValuta]) "
                "SELECT ? + row_number() OVER (ORDER BY P.[NumeroRegistrazione], P.[NumRigaAVideo], "
                "P.[TipoRigaIvaNormale], P.[DareAvere]), ?, ?, trim(coalesce(P.[ContoPrimaNota], '')), "
                "trim(coalesce(P.[IndClienteFornitore], '')), trim(coalesce(P.[CodClienteFornitore], '')), "
                "P.[DataCompetenza], P.[NumeroRegistrazione], P.[DataDocumento], trim(coalesce(P.[SerieDocumento], '')), "
                "coalesce(P.[NumeroDocumento], 0), trim(coalesce(P.[CodiceCausale], '')), "
                "trim(coalesce(P.[DescrizioneSupplem], '')), trim(P.[DareAvere]), coalesce(P.[ImportoMovimento], 0), "
                "coalesce(P.[NumeroDiProtocollo], 0), P.[DataRegistrazione], trim(coalesce(P.[Valuta], '')), P.[Cambio], "
                "coalesce(P.[ImportoInValuta], 0) FROM [Prima Nota] P WHERE") +
                Righe(QStringLiteral("P.[NumeroRegistrazione]")),
            p);
        // The copy adds one row per counted line, so the new highest key is known without reading
        // it back: from 500 with 120 lines the keys are 501 to 620, and 620 is recorded.
        objProgAzienda.AggiornaNumeroUltimaRegStorico(qint32(ultimo + righe), clientID, hWnd);
    }

    // Must come before the deletion, since the sums are read from the lines themselves. Both calls
    // get the same bounds; if they differed, lines would be deleted unsummed or summed and kept.
    AggiornamentoSaldiProgressivi(frm, primaData, limite, primoScarico, clientID, hWnd);
    EliminazioneFinaleMovimentiCompattati(primaData, limite);
    // Recorded once the lines are gone; the next run compares its limit with this date and finds
    // that it is no longer a first compaction.
    objProgAzienda.AggiornaDataUltimoScarico(limite, clientID, hWnd);
    return true;
}

// Works from grouped sums, so a balance row is moved once per run however many lines touched it.
// The general accounts and the customers and suppliers are two separate passes over the same set
// of lines.
void clsCompPrimaNota::AggiornamentoSaldiProgressivi(modRavoServer::BarraStato* frm, const QDateTime& daData,
                                                     const QDateTime& aData, bool primoScarico,
                                                     const Variant& clientID, qint32 hWnd) {
    const std::vector<Variant> limiti = Limiti(daData, aData);
    const QString righe = Righe(QStringLiteral("P.[NumeroRegistrazione]"));
    for (const manutenzione::SommaSaldi& s : manutenzione::SommeSottoconti(cn, righe, limiti)) {
        if (frm)
            frm->MsgBar(QStringLiteral("Aggiornamento saldi progressivi sottoconto ") + mcs::FormattaCodiceConto(s.conto), 0);
        // The joined code is cut 2 + 2 + 3: "1203045" becomes group "12", account "03" and
        // sub-account "045".
        SalvaRecordSaldiProgressiviSottoconto(s.conto.mid(0, 2), s.conto.mid(2, 2), s.conto.mid(4, 3), s.iniziale, s.dare,
                                              s.avere, primoScarico, clientID, hWnd);
    }
    for (const manutenzione::SommaSaldi& s : manutenzione::SommeCliFor(cn, righe, limiti)) {
        if (frm)
            frm->MsgBar(QStringLiteral("Aggiornamento saldi progressivi ") +
                            (s.ind == QLatin1String("C") ? QStringLiteral("cliente ") : QStringLiteral("fornitore ")) + s.cod,
                        0);
        SalvaSaldiProgressiviCliFor(s.ind, s.cod, s.iniziale, s.dare, s.avere, primoScarico, clientID, hWnd);
    }
}

bool clsCompPrimaNota::EliminazioneFinaleMovimentiCompattati(const QDateTime& daData, const QDateTime& aData) {
    // The statement has no alias, hence the condition that names the table in full. Run before the
    // balance step, it would leave nothing to sum.
    cn->Execute(QStringLiteral("DELETE FROM [Prima Nota] WHERE") + CondizioneRighe(), Limiti(daData, aData));
    return true;
}

namespace {

// The sums join the progressive columns (from zero on the first compaction) and
// leave the period columns.
std::vector<manutenzione::Movimento> Movimenti(const char* const progr[3], const char* const periodo[3],
                                               Currency iniziale, Currency dare, Currency avere, bool azzera) {
    // The order initial, debit, credit is shared with the name arrays of the two callers: index i
    // must mean the same amount in all three.
    const Currency v[3] = {iniziale, dare, avere};
    std::vector<manutenzione::Movimento> m;
    // With 400 in the progressive debit, 250 in the period debit and 100 to move, the results are
    // 500 and 150. On a first compaction the progressive side becomes 100, whatever it held. The
    // period side is never zeroed, because it still holds lines registered after the limit.
    for (int i = 0; i < 3; ++i) m.push_back({QString::fromLatin1(progr[i]), v[i], azzera});
    for (int i = 0; i < 3; ++i) m.push_back({QString::fromLatin1(periodo[i]), -v[i], false});
    return m;
}

} // namespace

bool clsCompPrimaNota::SalvaRecordSaldiProgressiviSottoconto(const QString& CodiceGruppo, const QString& CodiceConto,
                                                             const QString& CodiceSottoconto, Currency SaldoInizialeProgr,
                                                             Currency DareProgressivo, Currency AvereProgressivo,
                                                             bool azzera, const Variant& clientID, qint32 hWnd) {
    static const char* const progr[3] = {"SaldoInizialeProgr", "DareProgressivo", "AvereProgressivo"};
    static const char* const periodo[3] = {"SaldoInizialePeriodo", "SaldoDarePeriodo", "SaldoAverePeriodo"};
    QString where;
    std::vector<Variant> chiave, valori;
    QStringList colonne;
    // The three parts are joined again because the helper takes the whole code; it fills the
    // condition with its key values, and the columns and values used if the row has to be added.
    manutenzione::ChiaveSottoconto(CodiceGruppo + CodiceConto + CodiceSottoconto, where, chiave, colonne, valori);
    manutenzione::SpostaSaldi(cn, QStringLiteral("[Saldi Piano Dei Conti]"), where, chiave,
                              Movimenti(progr, periodo, SaldoInizialeProgr, DareProgressivo, AvereProgressivo, azzera),
                              colonne, valori, clientID, hWnd);
    return true;
}

bool clsCompPrimaNota::SalvaSaldiProgressiviCliFor(const QString& IndClienteFornitore, const QString& codiceCliFor,
                                                   Currency SaldoInizialeProgr, Currency DareProgressivo,
                                                   Currency AvereProgressivo, bool azzera, const Variant& clientID,
                                                   qint32 hWnd) {
    // The customer and supplier archives name these columns differently from the chart balances,
    // so the two lists cannot be shared. Position i of one list pairs with position i of the
    // other.
    static const char* const progr[3] = {"SaldoInizProgress", "SaldoDareProgress", "SaldoAvereProgress"};
    static const char* const periodo[3] = {"SaldoInizPeriodo", "SaldoDarePeriodo", "SaldoAverePeriodo"};
    QString tabella, where;
    std::vector<Variant> chiave, valori;
    QStringList colonne;
    // Without a usable key it returns False before anything is written; the table name too comes
    // from this call.
    if (!manutenzione::ChiaveCliFor(IndClienteFornitore, codiceCliFor, tabella, where, chiave, colonne, valori)) return false;
    manutenzione::SpostaSaldi(cn, tabella, where, chiave,
                              Movimenti(progr, periodo, SaldoInizialeProgr, DareProgressivo, AvereProgressivo, azzera),
                              colonne, valori, clientID, hWnd);
    return true;
}

} // namespace ravo
