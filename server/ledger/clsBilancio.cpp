// clsBilancio: the balance-sheet work tables, the result of the year and the getters
// over them (the report rows and the text print are in clsBilancio_Stampa.cpp).
#include "clsBilancio.h"
#include "clsBilancioComune.h"
#include "core/modComuniRavo.h"
#include "db/Recordset.h"
#include "ledger/clsSaldiContabili.h"
#include "runtime/VbRuntime.h"
#include "schema/DdlGenerator.h"
#include "ui/UserInterface.h"

namespace ravo {

namespace mcs = modComuniRavo;
using LT = schema::LogicalType;

namespace bilancio {

// Null and Empty both become an empty text, so callers have a single case to test.
QString Testo(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::Trim(v); }

// Besides a true bool, only the number -1 counts, the numeric value of True in Visual Basic; the
// number 1 reads as false.
bool Vero(const Variant& v) {
    if (const bool* b = v.get<bool>()) return *b;
    return v.isNumber() && v.toDouble() == -1;
}

bool IsData(const Variant& v) { return v.isDate() || (!Testo(v).isEmpty() && vb::IsDate(v)); }

// Runs fn as one unit on PostgreSQL, where a failure takes back all its tables. On the other kind
// what was written before a failure stays, which is why the runs below drop the work tables at
// their start as well as at their end.
void InTransazione(const db::ConnectionPtr& cn, const std::function<void()>& fn) {
    // The file kind's transaction would take the company's write lock for the whole
    // run; there each statement commits on its own (they write temporary tables only).
    if (cn->kind() != db::Kind::PostgreSQL) return fn();
    cn->BeginTrans();
    try {
        fn();
    } catch (...) {
        // A failing rollback is swallowed so that the rethrow below still carries the error that
        // stopped fn, not the one of the rollback.
        try { cn->RollbackTrans(); } catch (...) {}
        throw;
    }
    cn->CommitTrans();
}

bool RighePaginaAccettate(const Variant& avar_RighePagina) {
    // 12 is the smallest page length accepted; at 11 or less the user is told and the caller must
    // stop.
    if (modComuniRavo::ConvertiInLong(avar_RighePagina) > 11) return true;
    Beep();
    MsgBox(QStringLiteral("Le righe per pagina devono essere più di 11."), vbExclamation, QStringLiteral("Bilancio"));
    return false;
}

} // namespace bilancio

using namespace bilancio;

namespace {

// These names are also spelled out inside many of the SQL texts below, so renaming a table means
// changing both places.
const QString kPianoFittizio = QStringLiteral("Piano conti fittizio");
const QString kSintetica = QStringLiteral("Prima nota sintetica");
const QString kInferiori = QStringLiteral("Registrazioni inferiori a data con gruppo");
const QString kSenzaSezione = QStringLiteral("Saldi sottoconti senza sezione bilancio");
const QString kSaldiSottoconti = QStringLiteral("Saldi sottoconti");
const QString kGruppiAttivi = QStringLiteral("Saldi gruppi attivi");
const QString kGruppiPassivi = QStringLiteral("Saldi gruppi passivi");

// The journal columns the cascade carries, in the order of its tables.
const std::vector<Colonna> kColonneGiornale = {
    {"NumeroRegistrazione", LT::Text, 5}, {"DareAvere", LT::Text, 1},          {"ContoPrimaNota", LT::Text, 7},
    {"IndClientefornitore", LT::Text, 1}, {"CodClientefornitore", LT::Text, 6}, {"ImportoMovimento", LT::Currency, 0},
    {"DataCompetenza", LT::Date, 0}};
// Must keep the order of kColonneGiornale: each INSERT that uses this list gives its values by
// position.
const QString kElencoGiornale = QStringLiteral(
    "[NumeroRegistrazione], [DareAvere], [ContoPrimaNota], [IndClientefornitore], [CodClientefornitore], "
    "[ImportoMovimento], [DataCompetenza]");

// A code of 2, 4 or 7 characters with its balance, as the six side tables hold it.
const std::vector<Colonna> kColonneLato = {{"Conto", LT::Text, 7}, {"Saldo", LT::Currency, 0}};

// The debit-positive amount of a line.
const QString kImportoConSegno =
    QStringLiteral("CASE WHEN [DareAvere] = 'D' THEN [ImportoMovimento] ELSE -[ImportoMovimento] END");

// The chart with each row's code and the section of its own indicator.
void CreaPianoFittizio(const db::ConnectionPtr& cn) {
    // Later steps look up both whole codes and two-character groups here, so it must be made
    // before the compacted balances, the sub-account balances or any description is read.
    CreaTemporanea(cn, kPianoFittizio,
                   {{"Codice conto", LT::Text, 7}, {"Descrizione conto", LT::Text, 100}, {"Sezione di bilancio", LT::Text, 1}});
    // Missing account or sub-account parts become empty, so one column holds the codes of every
    // level, such as "10", "1001" and "1001001". An indicator other than 0, 1 or 2 leaves the
    // section NULL, and such a row then matches neither = 'E' nor <> 'E'.
    cn->Execute(QStringLiteral(
        "INSERT INTO [Piano conti fittizio] ([Codice conto], [Descrizione conto], [Sezione di bilancio]) "
        "SELECT rtrim([Gruppo] || coalesce([Conto], '') || coalesce([Sottoconto], '')), [Descrizione], "
        "CASE [IndDiBilancio] WHEN '0' THEN 'P' WHEN '1' THEN 'E' WHEN '2' THEN 'R' END FROM [Piano Dei Conti]"));
}

// The journal lines of competence from `da` up to the day before `oltre`, into a
// table of the cascade's journal columns (with the group when asked). The lines
// come summed, signed, by sub-account and customer or supplier, one synthetic row a
// sum on the side of its sign with the earliest date: every table built from them
// holds what it would from the single lines, and a year of lines is read once
// instead of copied.
void CopiaGiornale(const db::ConnectionPtr& cn, const QString& tabella, const QDate& da, const QDate& oltre, bool gruppo) {
    std::vector<Colonna> colonne = kColonneGiornale;
    if (gruppo) colonne.push_back({"Gruppo", LT::Text, 2});
    CreaTemporanea(cn, tabella, colonne);
    // The table is created before this exit, so an empty range leaves an empty table that later
    // statements can still read.
    if (da >= oltre) return;
    // The server kind groups the keys as plain text (cheaper to hash than its
    // case-blind text; the later tables group them again without regard to case).
    const bool pg = cn->kind() == db::Kind::PostgreSQL;
    auto chiave = [pg](const char* colonna) {
        return pg ? QStringLiteral("CAST([%1] AS TEXT)").arg(QLatin1String(colonna)) : QStringLiteral("[%1]").arg(QLatin1String(colonna));
    };
    // Debits of 100 and credits of 30 on one key become a single 'D' row of 70; the reverse
    // becomes an 'A' row of 70, which kImportoConSegno turns back into -70. The side is always
    // written in capitals, as that expression expects. The earliest date of a sum lies inside the
    // range copied, so the row passes the same period filter its lines would.
    cn->Execute(QStringLiteral("INSERT INTO [%1] (%2%3) SELECT '99999', CASE WHEN G.[Saldo] < 0 THEN 'A' ELSE 'D' END, "
                               "G.[Conto], G.[Ind], G.[Cod], abs(G.[Saldo]), G.[Data]%4 FROM (SELECT "
                               "%5 AS [Conto], %6 AS [Ind], %7 AS [Cod], round(sum(CASE WHEN %8 IN ('D', 'd') THEN "
                               "[ImportoMovimento] ELSE -[ImportoMovimento] END), 4) AS [Saldo], min([DataCompetenza]) AS [Data] "
                               "FROM [Prima Nota] WHERE [DataCompetenza] >= ? AND [DataCompetenza] < ? GROUP BY %5, %6, %7) G")
                    .arg(tabella, kElencoGiornale, gruppo ? QStringLiteral(", [Gruppo]") : QString(),
                         gruppo ? QStringLiteral(", substr(G.[Conto], 1, 2)") : QString(), chiave("ContoPrimaNota"),
                         chiave("IndClienteFornitore"), chiave("CodClienteFornitore"), chiave("DareAvere")),
                {Variant(da), Variant(oltre)});
}

// The compacted balance of every sub-account of the sections asked for (income
// statement or the others; a group without section is neither) as one opening row
// dated `data`.
void InserisciProgressivi(const db::ConnectionPtr& cn, const QDate& data, bool economico) {
    // Opening plus debits minus credits, rounded to four decimals before the test against zero, so
    // a smaller residue makes no row: 100 + 50 - 180 gives an 'A' row of 30. Only full
    // seven-character codes count, and the section is that of the two-character group. The
    // customer or supplier is left blank because the balance belongs to the whole sub-account.
    cn->Execute(QStringLiteral(
                    "INSERT INTO [Prima nota sintetica] (%1) SELECT '99999', CASE WHEN S.[Saldo] > 0 THEN 'D' ELSE 'A' END, "
                    "S.[Codice], '', '', abs(S.[Saldo]), ? FROM (SELECT rtrim(coalesce(P.[CodiceGruppo], '') || "
                    "coalesce(P.[CodiceConto], '') || coalesce(P.[CodiceSottoconto], '')) AS [Codice], "
                    "round(coalesce(P.[SaldoInizialeProgr], 0) + coalesce(P.[DareProgressivo], 0) - "
                    "coalesce(P.[AvereProgressivo], 0), 4) AS [Saldo], F.[Sezione di bilancio] AS [Sezione] "
                    "FROM [Saldi Piano Dei Conti] P LEFT JOIN [Piano conti fittizio] F ON F.[Codice conto] = P.[CodiceGruppo]) S "
                    "WHERE length(S.[Codice]) = 7 AND S.[Saldo] <> 0 AND S.[Sezione] %2 'E'")
                    .arg(kElencoGiornale, economico ? QStringLiteral("=") : QStringLiteral("<>")),
                {Variant(data)});
}

// Per sub-account and customer or supplier: the signed balance of the period, then
// the section of its group (a group without chart row drops out here).
void CreaSaldiSottoconti(const db::ConnectionPtr& cn, const QDate& da, const QDate& a) {
    // Built in two steps: this table first nets everything gathered in the synthetic journal per
    // key, whether summed lines, compacted openings or the previous year's result; the second
    // table adds the section.
    CreaTemporanea(cn, kSenzaSezione,
                   {{"Gruppo", LT::Text, 2}, {"ContoPrimaNota", LT::Text, 7}, {"IndClientefornitore", LT::Text, 1},
                    {"CodClientefornitore", LT::Text, 6}, {"Saldo", LT::Currency, 0}});
    // The end is the day after `a`, excluded, so a line dated within the last day counts whatever
    // its time. The start is included, which lets in the openings that are dated on the first day.
    cn->Execute(QStringLiteral(
                    "INSERT INTO [Saldi sottoconti senza sezione bilancio] ([Gruppo], [ContoPrimaNota], [IndClientefornitore], "
                    "[CodClientefornitore], [Saldo]) SELECT substr([ContoPrimaNota], 1, 2), [ContoPrimaNota], "
                    "[IndClientefornitore], [CodClientefornitore], round(sum(%1), 4) FROM [Prima nota sintetica] "
                    "WHERE [DataCompetenza] >= ? AND [DataCompetenza] < ? "
                    "GROUP BY substr([ContoPrimaNota], 1, 2), [ContoPrimaNota], [IndClientefornitore], [CodClientefornitore]")
                    .arg(kImportoConSegno),
                {Variant(da), Variant(a.addDays(1))});
    CreaTemporanea(cn, kSaldiSottoconti,
                   {{"Gruppo", LT::Text, 2}, {"ContoPrimaNota", LT::Text, 7}, {"IndClientefornitore", LT::Text, 1},
                    {"CodClientefornitore", LT::Text, 6}, {"Saldo", LT::Currency, 0}, {"Sezione di bilancio", LT::Text, 1}});
    // Only the group's row in the chart is matched, so a sub-account takes the section of its
    // group even if its own row in the chart has another indicator.
    cn->Execute(QStringLiteral(
        "INSERT INTO [Saldi sottoconti] ([Gruppo], [ContoPrimaNota], [IndClientefornitore], [CodClientefornitore], [Saldo], "
        "[Sezione di bilancio]) SELECT S.[Gruppo], S.[ContoPrimaNota], S.[IndClientefornitore], S.[CodClientefornitore], "
        "S.[Saldo], F.[Sezione di bilancio] FROM [Saldi sottoconti senza sezione bilancio] S "
        "INNER JOIN [Piano conti fittizio] F ON F.[Codice conto] = S.[Gruppo]"));
}

// One level's balances of one sign, per section: the absolute balances added up by
// the first `caratteri` characters of the sub-account.
void CreaSaldiLivello(const db::ConnectionPtr& cn, const QString& tabella, const char* codice, const char* saldo,
                      int caratteri, const char* condizione) {
    // The column names change with the level, so each caller must pass the names that CreaLato and
    // Totale read back: Gruppo and SaldoGruppo, Conto and SaldoConto, Sottoconto and
    // SaldoSottoconto.
    CreaTemporanea(cn, tabella, {{"Sezione di bilancio", LT::Text, 1}, {codice, LT::Text, caratteri}, {saldo, LT::Currency, 0}});
    const QString parte = caratteri == 7 ? QStringLiteral("[ContoPrimaNota]")
                                         : QStringLiteral("substr([ContoPrimaNota], 1, %1)").arg(caratteri);
    // The sign is tested on each sub-account and customer or supplier, before adding up, so
    // opposite balances are not netted. With 1001001 at 100 and 1001002 at -40, group 10 shows 100
    // among the active balances and 40 among the passive ones, not 60 on one side.
    cn->Execute(QStringLiteral("INSERT INTO [%1] ([Sezione di bilancio], [%2], [%3]) SELECT [Sezione di bilancio], %4, "
                               "round(sum(abs([Saldo])), 4) FROM [Saldi sottoconti] WHERE [Saldo] %5 "
                               "GROUP BY [Sezione di bilancio], %4")
                    .arg(tabella, QLatin1String(codice), QLatin1String(saldo), parte, QLatin1String(condizione)));
}

// A side of a section: its group rows, then its account and sub-account rows.
void CreaLato(const db::ConnectionPtr& cn, const QString& tabella, bool attivi, const QString& sezione) {
    CreaTemporanea(cn, tabella, kColonneLato);
    const QString lato = attivi ? QStringLiteral("attivi") : QStringLiteral("passivi");
    // The three levels share one table and are told apart by the length of the code alone: 2
    // characters for a group, 4 for an account, 7 for a sub-account. Adding up the whole table
    // would therefore count each amount three times.
    for (const char* livello : {"[Gruppo], [SaldoGruppo] FROM [Saldi gruppi %1]", "[Conto], [SaldoConto] FROM [Saldi conti %1]",
                                "[Sottoconto], [SaldoSottoconto] FROM [Saldi sottoconti %1]"})
        cn->Execute(QStringLiteral("INSERT INTO [%1] ([Conto], [Saldo]) SELECT ").arg(tabella) +
                        QString::fromLatin1(livello).arg(lato) + QStringLiteral(" WHERE [Sezione di bilancio] = ?"),
                    {Variant(sezione)});
}

// The tables of the group balances (all the result of the year needs), then, when
// asked, those of the other levels and the six sides.
void CreaSaldi(const db::ConnectionPtr& cn, const QDate& da, const QDate& a, bool completi) {
    // The order is fixed: every level reads [Saldi sottoconti], and the sides read the tables of
    // all three levels.
    CreaSaldiSottoconti(cn, da, a);
    // Groups take zero balances too, on the active side, so a group whose balances are all zero
    // keeps a row; accounts and sub-accounts with only zero balances do not appear.
    CreaSaldiLivello(cn, kGruppiAttivi, "Gruppo", "SaldoGruppo", 2, ">= 0");
    CreaSaldiLivello(cn, kGruppiPassivi, "Gruppo", "SaldoGruppo", 2, "< 0");
    if (!completi) return;
    CreaSaldiLivello(cn, QStringLiteral("Saldi conti attivi"), "Conto", "SaldoConto", 4, "> 0");
    CreaSaldiLivello(cn, QStringLiteral("Saldi conti passivi"), "Conto", "SaldoConto", 4, "< 0");
    CreaSaldiLivello(cn, QStringLiteral("Saldi sottoconti attivi"), "Sottoconto", "SaldoSottoconto", 7, "> 0");
    CreaSaldiLivello(cn, QStringLiteral("Saldi sottoconti passivi"), "Sottoconto", "SaldoSottoconto", 7, "< 0");
    // Each section gets its positive balances on the left and its negative ones, as absolute
    // amounts, on the right.
    for (const Sezione& s : kSezioni) {
        CreaLato(cn, s.sinistra, true, s.lettera);
        CreaLato(cn, s.destra, false, s.lettera);
    }
}

Currency Totale(const db::ConnectionPtr& cn, const QString& tabella, const char* sezione) {
    // A missing table gives a zero total rather than an error, so a getter called after the work
    // tables are dropped returns zero without any sign of it.
    if (!modRavoServer::EsisteTabella(cn, tabella)) return Currency();
    // Only the group table is added up, where each balance appears once.
    return mcs::ConvertiInCurrency(cn->Scalar(
        QStringLiteral("SELECT round(sum([SaldoGruppo]), 4) AS [Totale] FROM [%1] WHERE [Sezione di bilancio] = ?").arg(tabella),
        {Variant(QString::fromLatin1(sezione))}));
}

qint32 Righe(const db::ConnectionPtr& cn, const QString& tabella) {
    if (!modRavoServer::EsisteTabella(cn, tabella)) return 0;
    return mcs::ConvertiInLong(cn->Scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(tabella)));
}

} // namespace

namespace bilancio {
// The letters are those CreaPianoFittizio writes as sections. The side names Attività, Passività,
// Costi, Ricavi, Riepilogo attivi and Riepilogo passivi are repeated in EliminaTabelleTemporanee
// and in the row counts, so a change here must be made there too.
const Sezione kSezioni[3] = {
    {0, "P", "SITUAZIONE PATRIMONIALE", "Attività", "Passività", "ATTIVITA'", "PASSIVITA'"},
    {1, "E", "CONTO ECONOMICO", "Costi", "Ricavi", "COSTI", "RICAVI"},
    {2, "R", "CONTI TECNICI DI RIEPILOGO", "Riepilogo attivi", "Riepilogo passivi", "DARE", "AVERE"}};
} // namespace bilancio

// ---- The work tables ----

void clsBilancio::EliminaTabelleTemporanee(modRavoServer::BarraStato& frm_FormAttiva) {
    frm_FormAttiva.MsgBar(QStringLiteral("Eliminazione tabelle temporanee"), 0);
    // Must name every table the steps above create; one left out would outlive the run and still
    // be there when the next run creates it.
    for (const QString& t : {kPianoFittizio, kSintetica, kSenzaSezione, kSaldiSottoconti, kGruppiAttivi, kGruppiPassivi,
                             QStringLiteral("Saldi conti attivi"), QStringLiteral("Saldi conti passivi"),
                             QStringLiteral("Saldi sottoconti attivi"), QStringLiteral("Saldi sottoconti passivi"),
                             QStringLiteral("Attività"), QStringLiteral("Passività"), QStringLiteral("Costi"),
                             QStringLiteral("Ricavi"), QStringLiteral("Riepilogo attivi"),
                             QStringLiteral("Riepilogo passivi"), kInferiori})
        modRavoServer::EliminaTabella(cn, t);
}

void clsBilancio::Bilancio(const QString& clientName, FinestraBilancio& frm_FormAttiva,
                           FonteDatiFiscali& objAnagraficaAzienda, const Variant& AzRagSoc, const Variant& AzParIva,
                           const QString& nomeFile, const Variant& avar_DataStampa, const Variant& avar_DaData,
                           const Variant& avar_AData, const Variant& avar_StampaSituazionePatrimoniale,
                           const Variant& avar_StampaContiRiepilogo, const Variant& avar_RighePagina,
                           const Variant& bilancioSuReport, const Variant& avar_ContoRisultatoEsercizioPrec,
                           const Variant& avar_DataLogicaAperturaBilancio) {
    const bool suReport = Vero(bilancioSuReport);
    // The text print's page length is checked before the whole elaboration.
    if (!suReport && !RighePaginaAccettate(avar_RighePagina)) return;
    mcs::MousePointerClessidra();
    // A missing start or end is replaced by a bound meant to be wider than any journal date; the
    // end stays well inside the range of QDate, since a day is added to it later.
    const bool conInizio = IsData(avar_DaData);
    const QDate da = conInizio ? vb::DateValue(avar_DaData).date() : QDate(1900, 1, 1);
    const QDate a = IsData(avar_AData) ? vb::DateValue(avar_AData).date() : QDate(3000, 12, 31);
    // The compacted balances count only for a balance sheet from the start of the books.
    const bool progressivi = !conInizio;
    // The caller asks for an opening balance sheet simply by giving the account for the previous
    // year's result; the opening date then becomes compulsory.
    const bool modoApertura = !avar_ContoRisultatoEsercizioPrec.isEmpty();

    QDate apertura;
    QString lettera;
    Currency risultato;
    if (modoApertura) {
        if (!IsData(avar_DataLogicaAperturaBilancio)) {
            Beep();
            MsgBox(QStringLiteral("La data logica 'Apertura di bilancio' è richiesta ma non corretta. Impossibile continuare"),
                   vbExclamation, frm_FormAttiva.Caption());
            return;
        }
        apertura = vb::DateValue(avar_DataLogicaAperturaBilancio).date();
        // Runs before the transaction below because it opens its own and builds and drops the same
        // work tables. It covers 1 January of the year before the opening up to the day before it:
        // an opening on 01/01/2024 asks for 01/01/2023 to 31/12/2023.
        const Currency r = GetRisultatoEsercizioEconomicoAData(
            frm_FormAttiva, Variant(QStringLiteral("01/01/%1").arg(apertura.year() - 1, 4, 10, QLatin1Char('0'))),
            Variant(apertura.addDays(-1).toString(QStringLiteral("dd/MM/yyyy"))), progressivi);
        // The call above ended by restoring the default pointer.
        mcs::MousePointerClessidra();
        // The result is costs minus revenues, so a loss is positive and goes to debit: costs 1000
        // and revenues 800 give 'D' 200, the reverse gives 'A' 200.
        lettera = r < Currency() ? QStringLiteral("A") : QStringLiteral("D");
        risultato = r < Currency() ? -r : r;
    }

    // Everything up to the print stays in one unit, since the report and the text print read the
    // work tables that the last step drops.
    InTransazione(cn, [&] {
        EliminaTabelleTemporanee(frm_FormAttiva);
        frm_FormAttiva.MsgBar(QStringLiteral("Estrazione saldi da movimenti contabili"), 0);
        CreaPianoFittizio(cn);
        const QDate oltre = a.addDays(1);
        if (!modoApertura) {
            CopiaGiornale(cn, kSintetica, da, oltre, false);
            if (progressivi) {
                // The two calls together cover every sub-account whose group has a section; they
                // are dated on the first day so that the period filter of CreaSaldi lets them in.
                InserisciProgressivi(cn, da, false);
                InserisciProgressivi(cn, da, true);
            }
        } else {
            // The income-statement lines before the opening date give way to the
            // previous year's result, one line on the result account.
            CopiaGiornale(cn, kSintetica, std::max(da, apertura), oltre, false);
            CopiaGiornale(cn, kInferiori, da, std::min(apertura, oltre), true);
            if (modRavoServer::EsisteTabella(cn, kInferiori))
                cn->Execute(QStringLiteral("INSERT INTO [Prima nota sintetica] (%1) SELECT %1 FROM [%2] WHERE [Gruppo] IN "
                                           "(SELECT [Codice conto] FROM [Piano conti fittizio] WHERE [Sezione di bilancio] <> 'E')")
                                .arg(kElencoGiornale, kInferiori));
            // A single row holds the result as an absolute amount and a side, like the summed
            // journal rows, and the opening date places it with the new year's movements.
            cn->Execute(QStringLiteral("INSERT INTO [Prima nota sintetica] (%1) VALUES ('99999', ?, ?, '', '', ?, ?)")
                            .arg(kElencoGiornale),
                        {Variant(lettera), Variant(Testo(avar_ContoRisultatoEsercizioPrec)), Variant(risultato),
                         Variant(apertura)});
            // Only the sections other than the income statement: its compacted balances already
            // entered the previous year's result, which was computed with the same progressivi
            // flag.
            if (progressivi) InserisciProgressivi(cn, apertura, false);
        }
        CreaSaldi(cn, da, a, true);
        frm_FormAttiva.MsgBar(QStringLiteral("Composizione stampa"), 0);
        if (suReport)
            MakeDatiReportBilancio(clientName, frm_FormAttiva, cn, objAnagraficaAzienda, avar_DaData, avar_AData,
                                   avar_StampaSituazionePatrimoniale, avar_StampaContiRiepilogo);
        else
            CreaBilancio(frm_FormAttiva, cn, objAnagraficaAzienda, AzRagSoc, AzParIva, nomeFile, avar_DataStampa,
                         avar_DaData, avar_AData, avar_StampaSituazionePatrimoniale, avar_StampaContiRiepilogo,
                         avar_RighePagina);
        EliminaTabelleTemporanee(frm_FormAttiva);
    });
    frm_FormAttiva.MsgBar(QString(), 0);
    mcs::MousePointerDefault();
}

// Builds only the chart, the synthetic journal and the group balances, then returns costs minus
// revenues: a negative amount is a profit. It clears the work tables at both ends, so it must not
// be called while another run still needs them.
Currency clsBilancio::GetRisultatoEsercizioEconomicoAData(modRavoServer::BarraStato& frm_FormAttiva,
                                                          const Variant& avar_DaData, const Variant& avar_AData,
                                                          bool bool_ConsideraSaldiProgressivi) {
    mcs::MousePointerClessidra();
    // Without a valid bound the journal's own first or last date of competence is used, unlike
    // Bilancio, which falls back on fixed dates.
    const QDate da = IsData(avar_DaData) ? vb::DateValue(avar_DaData).date() : GetDataMinimaCompetenzaPrimaNota().date();
    const QDate a = IsData(avar_AData) ? vb::DateValue(avar_AData).date() : GetDataMassimaCompetenzaPrimaNota().date();
    Currency risultato;
    InTransazione(cn, [&] {
        EliminaTabelleTemporanee(frm_FormAttiva);
        frm_FormAttiva.MsgBar(QStringLiteral("Estrazione saldi da movimenti contabili"), 0);
        CreaPianoFittizio(cn);
        CopiaGiornale(cn, kSintetica, da, a.addDays(1), false);
        // Only the income statement's compacted balances are needed, because the two totals below
        // read section 'E' alone.
        if (bool_ConsideraSaldiProgressivi) InserisciProgressivi(cn, da, true);
        CreaSaldi(cn, da, a, false);
        // Must come before the tables are dropped: afterwards both totals would read as zero.
        risultato = GetTotaleCosti(cn) - GetTotaleRicavi(cn);
        EliminaTabelleTemporanee(frm_FormAttiva);
    });
    frm_FormAttiva.MsgBar(QString(), 0);
    mcs::MousePointerDefault();
    return risultato;
}

// ---- Getters over the work tables ----

qint32 clsBilancio::GetNumeroRighePatrimoniale(const db::ConnectionPtr& cn) {
    // The longer of the two sides decides the number of rows, as 12 and 9 give 12; these counts
    // hold only while the side tables exist, and a missing one counts as 0.
    return std::max(Righe(cn, QStringLiteral("Attività")), Righe(cn, QStringLiteral("Passività")));
}
qint32 clsBilancio::GetNumeroRigheEconomico(const db::ConnectionPtr& cn) {
    return std::max(Righe(cn, QStringLiteral("Costi")), Righe(cn, QStringLiteral("Ricavi")));
}
qint32 clsBilancio::GetNumeroRigheRiepilogo(const db::ConnectionPtr& cn) {
    return std::max(Righe(cn, QStringLiteral("Riepilogo attivi")), Righe(cn, QStringLiteral("Riepilogo passivi")));
}

// In these six getters the table gives the sign and the letter gives the section; amounts from the
// passive table are absolute, so a net figure is the difference of a pair.
Currency clsBilancio::GetTotaleAttività(const db::ConnectionPtr& cn) { return Totale(cn, kGruppiAttivi, "P"); }
Currency clsBilancio::GetTotalePassività(const db::ConnectionPtr& cn) { return Totale(cn, kGruppiPassivi, "P"); }
Currency clsBilancio::GetTotaleCosti(const db::ConnectionPtr& cn) { return Totale(cn, kGruppiAttivi, "E"); }
Currency clsBilancio::GetTotaleRicavi(const db::ConnectionPtr& cn) { return Totale(cn, kGruppiPassivi, "E"); }
Currency clsBilancio::GetTotaleRiepilogoAttivi(const db::ConnectionPtr& cn) { return Totale(cn, kGruppiAttivi, "R"); }
Currency clsBilancio::GetTotaleRiepilogoPassivi(const db::ConnectionPtr& cn) { return Totale(cn, kGruppiPassivi, "R"); }

QString clsBilancio::GetDescrizioneSottoconto(const db::ConnectionPtr& cn, const Variant& Conto) {
    db::Recordset rs;
    // The chart copy holds groups, accounts and sub-accounts alike, so a code of any level finds
    // its description; an unknown code gives an empty text.
    rs.Open(QStringLiteral("SELECT [Descrizione conto] FROM [Piano conti fittizio] WHERE [Codice conto] = ?"), cn,
            db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(vb::AsText(Conto))});
    return rs.Eof() ? QString() : vb::AsText(mcs::GetValoreCampo(rs.Fields(0), Variant(QString())));
}

QString clsBilancio::FormatValutaBilancio(const Variant& Saldo) {
    return vb::Format(Saldo, QStringLiteral("###,###,##0.00"));
}

QString clsBilancio::Formatta_saldo_per_bilancio(const Variant& Conto, const Variant& Saldo) {
    const QString importo = FormatValutaBilancio(Saldo).trimmed();
    // The length of the code sets the level and with it the indent. Widths of 15 + 7, 18 + 4 and
    // 22 all come to 22, so the column keeps its width while group amounts stand furthest left,
    // then sub-accounts, then accounts.
    switch (vb::AsText(Conto).size()) {
    case 2: return mcs::AllineaADestra(importo, 15) + QString(7, QLatin1Char(' '));
    case 7: return mcs::AllineaADestra(importo, 18) + QString(4, QLatin1Char(' '));
    default: return mcs::AllineaADestra(importo, 22);
    }
}

QDateTime clsBilancio::GetDataMassimaCompetenzaPrimaNota() {
    clsSaldiContabili s;
    // The helper object works on this object's connection, so cn must be set before either date is
    // asked for.
    s.cn = cn;
    return s.GetDataMassimaCompetenzaPrimaNota();
}

QDateTime clsBilancio::GetDataMinimaCompetenzaPrimaNota() {
    clsSaldiContabili s;
    s.cn = cn;
    return s.GetDataMinimaCompetenzaPrimaNota();
}

QString clsBilancio::GetStringaPeriodoBilancio(const Variant& avar_DaData, const Variant& avar_AData) {
    const bool da = IsData(avar_DaData), a = IsData(avar_AData);
    // The bounds are printed as the caller gave them, not reformatted; IsData only decides which
    // words appear, and a bound that is not a valid date is left out as if missing.
    if (da && a) return QStringLiteral(" Dal ") + vb::AsText(avar_DaData) + QStringLiteral("  al ") + vb::AsText(avar_AData);
    if (da) return QStringLiteral(" Dal ") + vb::AsText(avar_DaData);
    if (a) return QStringLiteral(" Al ") + vb::AsText(avar_AData);
    return QString();
}

bool clsBilancio::HasRecordsReportBilancio(const QString& sqlstm) {
    db::Recordset rs;
    rs.Open(sqlstm, cn, db::CursorType::ForwardOnly);
    // Being placed on a first row is enough, so nothing is counted; the answer is kept in a
    // variable because the recordset is closed before returning.
    const bool righe = !rs.Eof();
    rs.Close();
    return righe;
}

} // namespace ravo
