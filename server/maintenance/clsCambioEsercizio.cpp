// clsCambioEsercizio: the balances at the closing date and the closing, transfer and
// opening registrations of the year change.
#include "clsCambioEsercizio.h"
#include "core/modComuniRavo.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "ledger/clsBilancioComune.h"
#include "runtime/Currency.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "setup/clsParametriAzienda.h"
#include "setup/clsProgAzienda.h"
#include "ui/UserInterface.h"
#include <QHash>

namespace ravo {

namespace mcs = modComuniRavo;
using LT = schema::LogicalType;

// Several statements below spell these table names out instead of using the constants, among them
// those in SelezionaSaldi and SaldoSezione. A table renamed here must be renamed in their text
// too.
const QString clsCambioEsercizio::TabellaMovimenti = QStringLiteral("Tmp tabella movimenti prima nota");
const QString clsCambioEsercizio::TabellaProgressivi = QStringLiteral("Tabella saldi progressivi sottoconti");
const QString clsCambioEsercizio::TabellaProgressiviCliFor = QStringLiteral("Tabella saldi progressivi sottoconti clifor");
const QString clsCambioEsercizio::TabellaSottocontiCliFor = QStringLiteral("Tmp tabella sottoconti clienti fornitori");

namespace {

// NumRigaAVideo holds three digits: the counterpart takes the last line number.
constexpr int kRigheMassime = 999;

// Shown when the journal was compacted after the closing date; CambioEsercizioRavo then stops
// before it opens a transaction or takes a number.
const QString kScaricoSuccessivo = QStringLiteral(
    "La data di ultimo scarico della prima nota è successiva alla data di chiusura, impossibile proseguire.");

// Drops the table before making it, so a second run on the same connection starts from empty work
// tables and does not add to the rows of the first.
void NuovaTemporanea(const db::ConnectionPtr& cn, const QString& tabella, const std::vector<bilancio::Colonna>& colonne) {
    modRavoServer::EliminaTemporanea(cn, tabella);
    bilancio::CreaTemporanea(cn, tabella, colonne);
}

// A key of the journal as text: trimmed and never Null, so "" and Null (and "C "
// and "C") make one balance, as the old engines compared them.
QString Chiave(const char* colonna) {
    return QStringLiteral("rtrim(coalesce(CAST(%1 AS TEXT), ''))").arg(QLatin1String(colonna));
}

// The INSERT statements of GeneraTabelleSaldi give their SELECT values by position, so this order
// (date, group, account, customer or supplier tag, code, side, amount) must match each of those
// lists.
const QString kColonneMovimenti = QStringLiteral(
    "[DataRegistrazione], [Gruppo], [ContoPrimaNota], [IndClientefornitore], [CodClientefornitore], [DareAvere], "
    "[ImportoMovimento]");

// A value that is no date gives the default; a valid one loses its time of day, so the period is
// counted in whole days.
QDate DataOPredefinita(const Variant& v, const QDate& predefinita) {
    return bilancio::IsData(v) ? vb::DateValue(v).date() : predefinita;
}

} // namespace

// What one run carries from pass to pass.
struct clsCambioEsercizio::Corsa {
    // The members are filled by position in CambioEsercizioRavo, so a new one must keep that list
    // in step. The references point to the caller's objects: a Corsa lives no longer than the call
    // that made it.
    clsPrimaNota& primaNota;
    clsCausaliContabili& causali;
    Variant clientID;
    qint32 hWnd;
    bool& Cancel;
    // Stays 0 until the first ChiudiSaldi pass takes a number from the journal; later
    // registrations count up from it.
    qint32 numero = 0;   // the current registration number
    // Still 0 after the income statement passes and the result transfer means nothing was posted,
    // and the balances need no second build.
    qint64 righe = 0;    // lines written so far
    QHash<QString, QString> stringhe;   // the flags text of each causal
    std::vector<RigaPrimaNota> inAttesa;   // lines given, not yet written

    // Writes the lines given so far, many to a statement.
    void Registra() {
        if (inAttesa.empty()) return;
        // The list is emptied only once the save has returned; if the save throws, the exception
        // leaves through the caller's rollback.
        primaNota.SalvaRecordNuovi(inAttesa, clientID, hWnd, Cancel);
        inAttesa.clear();
    }

    // Builds ten characters: two blanks, the first character of the causal's operation text, seven
    // blanks. An operation "1" gives "  1       ", an empty one puts "0" in the third place. The
    // result is kept per causal, so thousands of lines with the same causal ask
    // clsCausaliContabili once.
    QString Stringa10(const QString& causale) {
        auto it = stringhe.constFind(causale);
        if (it == stringhe.constEnd()) {
            QString op = causali.GetOperativitàCausaleContabile(Variant(causale)).trimmed();
            if (op.isEmpty()) op = QStringLiteral("0");
            it = stringhe.insert(causale, QStringLiteral("  ") + op.left(1) + QString(7, QLatin1Char(' ')));
        }
        // Returned by value, so a later insert in the hash cannot disturb the text a line has
        // received.
        return *it;
    }

    // One line of the year change, a line of a new registration; written with the
    // next lines (Registra), before anything reads the journal again.
    void Scrivi(int riga, const QString& dareAvere, const QString& conto, const QString& ind, const QString& cod,
                Currency importo, const Variant& dataReg, const Variant& dataComp, const QString& causale,
                const Variant& descrizione) {
        // Registration 42 becomes "00042". GeneraTabelleSaldi later compares these numbers as
        // text, and equal width makes text order agree with number order.
        const Variant numeroTesto(QStringLiteral("%1").arg(numero, 5, 10, QLatin1Char('0')));
        const Variant zero(0), vuoto{QString()}, importoV(importo);
        // The reference points into the vector and is valid only until the vector grows or is
        // cleared. The flush at the end of the method must therefore stay after the last use of
        // it.
        RigaPrimaNota& r = inAttesa.emplace_back();
        r.DataRegistrazione = r.DataRegistrazione2 = dataReg;
        r.NumeroRegistrazione = r.NumeroRegistrazione2 = numeroTesto;
        r.TipoRigaIvaNormale = vuoto;
        r.NumRigaAVideo = Variant(QStringLiteral("%1").arg(riga, 3, 10, QLatin1Char('0')));
        r.DareAvere = Variant(dareAvere);
        r.ContoPrimaNota = Variant(conto);
        r.IndClienteFornitore = Variant(ind);
        r.CodClienteFornitore = Variant(cod);
        r.DataCompetenza = r.DataCompetenzaIVA = r.DataDelCambio = dataComp;
        r.TipoRegistroIva = Variant(QStringLiteral("0"));
        r.NumRegistroIva = Variant(QStringLiteral("00"));
        r.NumeroDiProtocollo = r.NumeroDocumento = r.Imponibile = r.TotaleDocumento = r.RigaLibroGiornale = r.KeyDortel =
            r.KeyScadenze = r.ImponibileValuta = r.TotaleDocumentoVal = zero;
        r.IndSpesometro = 0;
        r.DataDocumento = zero;
        r.SerieDocumento = r.CodiceIva = r.ContropIvaIndeduc = r.IndicatoreCliFor = r.CodiceCliFor = r.RegIvaCorrMonteAcq =
            r.Valuta = vuoto;
        r.NoteRegistrazione = QStringLiteral("");
        r.NumeroDocumentoEsteso = QStringLiteral("");
        r.CodiceCausale = Variant(causale);
        r.DescrizioneSupplem = descrizione;
        // The amount goes in both the accounting and the currency field, which agrees with the
        // exchange rate of 1 and the blank currency set here.
        r.ImportoMovimento = r.ImportoInValuta = importoV;
        r.Cambio = Variant(1);
        r.Stringa10indicatori = Variant(Stringa10(causale));
        r.TrasfQuirn = r.TrasfRavo = r.TrasfSabeln = r.TrasfDortel = Variant(QStringLiteral("0"));
        ++righe;
        // Keeps the memory of a long run bounded. The cut may fall inside a registration: its
        // other lines follow in the next batch, under the same number and in the same transaction.
        if (inAttesa.size() >= 4096) Registra();
    }
};

// The settings of one pass.
struct clsCambioEsercizio::Passo {
    // Chooses which balances SelezionaSaldi returns; the side to post on is given apart, in
    // latoConto. The members are filled by position in the `passo` lambda, so their order matters.
    bool saldiDare;          // debit balances (else credit)
    QString sezione;         // "1" income statement, "0" balance sheet
    // A closing pass posts on the side opposite to the balance, which brings the account to zero;
    // an opening pass posts on the same side, which sets the balance up again.
    QString latoConto;       // the side of each account line
    QString contropartita;   // the summary sub-account
    // The opposite of latoConto, so that each registration balances: its single counterpart line
    // carries the sum of the account lines.
    QString latoContropartita;
    bool numeroNuovo;        // the first number from the journal (else current + 1)
    Variant dataReg, dataComp, descrizione;
    QString causale;
};

// ---- Balances at the closing date ----

void clsCambioEsercizio::GeneraTabelleSaldi(const QDate& da, const QDate& a, const QString& numeroDa) {
    // Debits count positive and credits negative; a side other than 'D', Null included, counts as
    // a credit. Lines of 100 D and 30 A give 70.
    const QString importoConSegno = QStringLiteral(
        "CASE WHEN [DareAvere] = 'D' THEN coalesce([ImportoMovimento], 0) ELSE -coalesce([ImportoMovimento], 0) END");
    // The period's lines, one movement per sub-account and customer or supplier:
    // their signed sum on the side of its sign. Every balance and total built on the
    // table is what the single lines would give. The lines of this run are found by
    // their numbers: the file engine, which keeps no statistics, would read the whole
    // period through the date's index instead (a unary plus keeps it off that index).
    const bool soloNuove = !numeroDa.isEmpty() && cn->kind() == db::Kind::SQLite;
    const QString data = soloNuove ? QStringLiteral("+[DataCompetenza]") : QStringLiteral("[DataCompetenza]");
    // Summed first by the columns as stored, compared byte by byte (cheaper than the
    // case-blind collation, and finer than the keys), then those few sums by the keys.
    const QString esatta = cn->kind() == db::Kind::SQLite ? QStringLiteral("[%1] COLLATE BINARY")
                                                            : QStringLiteral("CAST([%1] AS TEXT)");
    const QString conto = esatta.arg(QLatin1String("ContoPrimaNota")), ind = esatta.arg(QLatin1String("IndClienteFornitore")),
                  cod = esatta.arg(QLatin1String("CodClienteFornitore"));
    // The upper bound is exclusive and holds the day after the last one, so a line with a time of
    // day on the last day is still in the period. The placeholders are, in order, first day, day
    // after the last, and the lowest registration number when one is given.
    const QString perColonne =
        QStringLiteral("SELECT %1 AS [C], %2 AS [I], %3 AS [K], sum(%4) AS [S], min([DataCompetenza]) AS [D] "
                       "FROM [Prima Nota] WHERE %5 >= ? AND %5 < ?%6 GROUP BY %1, %2, %3")
            .arg(conto, ind, cod, importoConSegno, data,
                 numeroDa.isEmpty() ? QString() : QStringLiteral(" AND [NumeroRegistrazione] >= ?"));
    // Merges the partial sums whose keys differ only by trailing blanks, Null or the case of the
    // tag: 100 under "C " and -30 under "c" become one movement of 70 on side 'D'. Sums that round
    // to zero at four decimals are left out. The earliest competence date stands for the whole
    // movement.
    const QString giornale =
        QStringLiteral("INSERT INTO [%1] (%2) SELECT G.[Data], substr(G.[Conto], 1, 2), G.[Conto], G.[Ind], G.[Cod], "
                       "CASE WHEN G.[Saldo] < 0 THEN 'A' ELSE 'D' END, abs(G.[Saldo]) FROM (SELECT %3 AS [Conto], "
                       "upper(%4) AS [Ind], %5 AS [Cod], round(sum(R.[S]), 4) AS [Saldo], min(R.[D]) AS [Data] "
                       "FROM (%6) R GROUP BY %3, upper(%4), %5) G WHERE G.[Saldo] <> 0")
            .arg(TabellaMovimenti, kColonneMovimenti, Chiave("R.[C]"), Chiave("R.[I]"), Chiave("R.[K]"), perColonne);
    // The order follows the placeholders of the inner SELECT; the registration number, when there
    // is one, is appended third.
    std::vector<Variant> periodo{Variant(da), Variant(a.addDays(1))};
    if (!numeroDa.isEmpty()) {
        // The lines this run wrote since the full build: nobody else can post meanwhile.
        periodo.emplace_back(numeroDa);
        // Adds to the movements without rebuilding them, so an account can now have rows from both
        // builds. The readers sum them: 500 D from the first build and 500 A from its closing line
        // give 0, and SelezionaSaldi no longer returns the account.
        cn->Execute(giornale, periodo);
        return;
    }

    // Dropped and made anew only in a full build; the shorter path above relies on the table still
    // being there from the earlier call in the run.
    NuovaTemporanea(cn, TabellaMovimenti,
                    {{"DataRegistrazione", LT::Date, 0}, {"Gruppo", LT::Text, 2}, {"ContoPrimaNota", LT::Text, 7},
                     {"IndClientefornitore", LT::Text, 1}, {"CodClientefornitore", LT::Text, 6},
                     {"DareAvere", LT::Text, 1}, {"ImportoMovimento", LT::Currency, 0}});
    cn->Execute(giornale, periodo);

    // The compacted balances of the sub-accounts (a Null column counts 0).
    NuovaTemporanea(cn, TabellaProgressivi,
                    {{"Sottoconto", LT::Text, 7}, {"SaldoInizialeProgr", LT::Currency, 0}, {"DareProgressivo", LT::Currency, 0},
                     {"AvereProgressivo", LT::Currency, 0}, {"SaldoProgressivo", LT::Currency, 0}});
    // The balance is opening plus debits minus credits, debit positive: 100 + 50 - 30 gives 120.
    // Each column needs its own coalesce, since one Null would make the whole sum Null.
    cn->Execute(QStringLiteral(
        "INSERT INTO [Tabella saldi progressivi sottoconti] ([Sottoconto], [SaldoInizialeProgr], [DareProgressivo], "
        "[AvereProgressivo], [SaldoProgressivo]) SELECT rtrim(coalesce([CodiceGruppo], '') || coalesce([CodiceConto], '') || "
        "coalesce([CodiceSottoconto], '')), coalesce([SaldoInizialeProgr], 0), coalesce([DareProgressivo], 0), "
        "coalesce([AvereProgressivo], 0), round(coalesce([SaldoInizialeProgr], 0) + coalesce([DareProgressivo], 0) - "
        "coalesce([AvereProgressivo], 0), 4) FROM [Saldi Piano Dei Conti]"));

    // Those of every customer and supplier, on the sub-account they belong to.
    NuovaTemporanea(cn, TabellaProgressiviCliFor,
                    {{"Sottoconto", LT::Text, 7}, {"IndClientefornitore", LT::Text, 1}, {"CodiceCliFor", LT::Text, 6},
                     {"SaldoInizProgress", LT::Currency, 0}, {"SaldoDareProgress", LT::Currency, 0},
                     {"SaldoAvereProgress", LT::Currency, 0}, {"SaldoProgressivo", LT::Currency, 0}});
    // Both registers are read through the same column names, the supplier's code too from [Codice
    // Cliente]. The tag 'C' or 'F' keeps a customer and a supplier with the same code apart.
    for (const auto& [tabella, ind] : {std::pair{"Anagrafica Clienti", "C"}, std::pair{"Anagrafica Fornitori", "F"}})
        cn->Execute(QStringLiteral(
                        "INSERT INTO [Tabella saldi progressivi sottoconti clifor] ([Sottoconto], [IndClientefornitore], "
                        "[CodiceCliFor], [SaldoInizProgress], [SaldoDareProgress], [SaldoAvereProgress], [SaldoProgressivo]) "
                        "SELECT rtrim(coalesce([SottocontoApparten], '')), '%2', rtrim([Codice Cliente]), "
                        "coalesce([SaldoInizProgress], 0), coalesce([SaldoDareProgress], 0), coalesce([SaldoAvereProgress], 0), "
                        "round(coalesce([SaldoInizProgress], 0) + coalesce([SaldoDareProgress], 0) - "
                        "coalesce([SaldoAvereProgress], 0), 4) FROM [%1]")
                        .arg(QLatin1String(tabella), QLatin1String(ind)));

    // Filled after both registers are loaded and before the update below, which touches only the
    // sub-accounts listed here.
    NuovaTemporanea(cn, TabellaSottocontiCliFor, {{"Sottoconto", LT::Text, 7}});
    cn->Execute(QStringLiteral("INSERT INTO [Tmp tabella sottoconti clienti fornitori] ([Sottoconto]) SELECT DISTINCT "
                               "[Sottoconto] FROM [Tabella saldi progressivi sottoconti clifor]"));

    // A customer or supplier sub-account keeps as its own only what its customers
    // and suppliers do not carry: the compacted lines posted there without a code.
    cn->Execute(QStringLiteral(
        "UPDATE [Tabella saldi progressivi sottoconti] SET [SaldoProgressivo] = round([SaldoProgressivo] - coalesce(("
        "SELECT sum(C.[SaldoProgressivo]) FROM [Tabella saldi progressivi sottoconti clifor] C WHERE C.[Sottoconto] = "
        "[Tabella saldi progressivi sottoconti].[Sottoconto]), 0), 4) WHERE [Sottoconto] IN (SELECT [Sottoconto] FROM "
        "[Tmp tabella sottoconti clienti fornitori])"));

    // Must follow the update, or the amounts of customers and suppliers would count twice. With
    // 1000 on the sub-account and 900 on its customers, 100 goes in here and 900 in the next
    // statement. The blank tag and code equal what Chiave makes of a journal line without them, so
    // the two fall in one balance. The first day of the period serves as the date.
    cn->Execute(QStringLiteral("INSERT INTO [%1] (%2) SELECT ?, substr([Sottoconto], 1, 2), [Sottoconto], '', '', "
                               "CASE WHEN [SaldoProgressivo] >= 0 THEN 'D' ELSE 'A' END, abs([SaldoProgressivo]) "
                               "FROM [Tabella saldi progressivi sottoconti] WHERE [SaldoProgressivo] <> 0")
                    .arg(TabellaMovimenti, kColonneMovimenti),
                {Variant(da)});
    // The tag and the trimmed code have the same form as the journal's keys above, so a customer's
    // compacted balance and the movements of the period add up to one figure.
    cn->Execute(QStringLiteral("INSERT INTO [%1] (%2) SELECT ?, substr([Sottoconto], 1, 2), [Sottoconto], "
                               "[IndClientefornitore], [CodiceCliFor], CASE WHEN [SaldoProgressivo] >= 0 THEN 'D' ELSE 'A' END, "
                               "abs([SaldoProgressivo]) FROM [Tabella saldi progressivi sottoconti clifor] "
                               "WHERE [SaldoProgressivo] <> 0")
                    .arg(TabellaMovimenti, kColonneMovimenti),
                {Variant(da)});
}

// Nets the movements per account, tag and code, and keeps those of the sign asked; a net of zero
// comes out in neither direction. The section test is on the joined query, so an account whose
// group has no row there belongs to no section and is not returned.
db::Recordset clsCambioEsercizio::SelezionaSaldi(bool saldiDare, const QString& sezione) {
    const QString saldo = QStringLiteral(
        "round(sum(CASE WHEN M.[DareAvere] = 'D' THEN M.[ImportoMovimento] ELSE -M.[ImportoMovimento] END), 4)");
    db::Recordset rs;
    // ChiudiSaldi reads these columns by position and needs all rows of a four-character account
    // together, so that column must stay first in both the list and the order. The amount sorts
    // with its sign: among credit balances -500 comes before -20.
    rs.Open(QStringLiteral("SELECT substr(M.[ContoPrimaNota], 1, 4) AS [GruppoConto], %1 AS [ImportoMovimento], "
                           "M.[ContoPrimaNota], M.[IndClientefornitore], M.[CodClientefornitore], Q.[IndDiBilancio] "
                           "FROM [Tmp tabella movimenti prima nota] M LEFT JOIN [Query sezione bilancio gruppi] Q "
                           "ON Q.[Gruppo] = M.[Gruppo] WHERE Q.[IndDiBilancio] = ? GROUP BY substr(M.[ContoPrimaNota], 1, 4), "
                           "M.[ContoPrimaNota], M.[IndClientefornitore], M.[CodClientefornitore], Q.[IndDiBilancio] "
                           "HAVING %1 %2 0 ORDER BY 1, 2, 3, 4, 5")
                .arg(saldo, saldiDare ? QStringLiteral(">") : QStringLiteral("<")),
            cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Variant(sezione)});
    return rs;
}

// Nets one section of the movements; dareNegativo decides which side counts as positive. With
// credits of 1000 and debits of 700 it gives 300 when true and -300 when false.
Variant clsCambioEsercizio::SaldoSezione(const db::ConnectionPtr& c, const QString& sezione, bool dareNegativo) {
    const Variant v = c->Scalar(
        QStringLiteral("SELECT round(sum(CASE WHEN M.[DareAvere] = 'D' THEN %1M.[ImportoMovimento] ELSE %2M.[ImportoMovimento] "
                       "END), 4) FROM [Tmp tabella movimenti prima nota] M LEFT JOIN [Query sezione bilancio gruppi] Q "
                       "ON Q.[Gruppo] = M.[Gruppo] WHERE Q.[IndDiBilancio] = ? GROUP BY Q.[IndDiBilancio]")
            .arg(dareNegativo ? QStringLiteral("-") : QString(), dareNegativo ? QString() : QStringLiteral("-")),
        {Variant(sezione)});
    // The grouped query has no row when the section has no movements; that case becomes the
    // integer 0.
    if (v.isNull() || v.isEmpty()) return Variant(0);
    return Variant(mcs::ConvertiInCurrency(v));
}

Variant clsCambioEsercizio::GetSaldoContoEconomico(const db::ConnectionPtr& c) {
    // Credits minus debits, so that revenue above cost is positive.
    return SaldoSezione(c, QStringLiteral("1"), true);
}

Variant clsCambioEsercizio::GetSaldoSituazionePatrimoniale(const db::ConnectionPtr& c) {
    // Debits minus credits, the opposite sign to the income statement: here a positive result
    // means more debits.
    return SaldoSezione(c, QStringLiteral("0"), false);
}

// ---- The year to close ----

QDate clsCambioEsercizio::InizioEsercizioDaChiudere(const Variant& meseChiusuraFiscale) {
    clsProgAzienda progressivi;
    progressivi.cn = cn;
    const QDate apertura = progressivi.AperturaEsercizioAperto();
    // With a valid opening date, earlier lines are ignored; without one, the earliest dated line
    // of the whole journal decides.
    const Variant prima = apertura.isValid()
                              ? cn->Scalar(QStringLiteral("SELECT min([DataCompetenza]) FROM [Prima Nota] WHERE "
                                                          "[DataCompetenza] >= ?"),
                                           {Variant(apertura)})
                              : cn->Scalar(QStringLiteral("SELECT min([DataCompetenza]) FROM [Prima Nota] WHERE "
                                                          "[DataCompetenza] IS NOT NULL"));
    // No line found: the null date tells the caller there is no year to close.
    if (!bilancio::IsData(prima)) return QDate();
    const QDate data = vb::DateValue(prima).date();
    QDate inizio;
    // Only a RuntimeError is absorbed, leaving `inizio` invalid for the fallback below; any other
    // exception reaches the caller.
    try {
        inizio = vb::DateValue(Variant(clsParametriAzienda::DataAperturaEsercizio(meseChiusuraFiscale, data))).date();
    } catch (const RuntimeError&) {
        // A closing month that is no month: the calendar year.
    }
    // With a first line on 15 May 2023 and an unusable closing month, the answer is 1 January
    // 2023.
    return inizio.isValid() ? inizio : QDate(data.year(), 1, 1);
}

// ---- The registrations ----

void clsCambioEsercizio::ChiudiSaldi(Corsa& corsa, const Passo& p) {
    // Runs one pass: each balance selected becomes a line that offsets or reopens it, and each
    // four-character account gets its own registration, ended by a counterpart line on the
    // summary. A pass with numeroNuovo asks the journal for its number, the others go on from the
    // last one used in the run.
    corsa.numero = p.numeroNuovo ? mcs::ConvertiInLong(corsa.primaNota.GetNumeroNuovaRegistrazionePrimaNota())
                                 : corsa.numero + 1;
    db::Recordset rs = SelezionaSaldi(p.saldiDare, p.sezione);
    // Without balances there is nothing to post, and no counterpart of zero may be written.
    if (rs.Eof()) return;
    int riga = 1;
    Currency totale;
    QString gruppoConto;
    bool primo = true;
    // Captures by reference, so it posts the line number and the total as they stand when it is
    // called: the line after the last account line, with the sum of those lines.
    auto chiudi = [&] {
        corsa.Scrivi(riga, p.latoContropartita, p.contropartita, QString(), QString(), totale, p.dataReg, p.dataComp,
                     p.causale, p.descrizione);
    };
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString gc = vb::AsText(mcs::GetValoreCampo(rs.Fields(0), Variant(QString())));
        // A new account, or a registration full: its counterpart, then a new one.
        if (!primo && (gc != gruppoConto || riga >= kRigheMassime)) {
            chiudi();
            ++corsa.numero;
            riga = 1;
            // The total starts again with each registration, otherwise the next counterpart would
            // include amounts already balanced.
            totale = Currency();
        }
        primo = false;
        gruppoConto = gc;
        const Currency saldo = mcs::ConvertiInCurrency(rs.Fields(1).Value());
        // Lines carry unsigned amounts; the sign of the balance is already expressed by the side
        // the pass posts on.
        const Currency importo = saldo < Currency() ? -saldo : saldo;
        auto testo = [&](int i) { return vb::AsText(mcs::GetValoreCampo(rs.Fields(i), Variant(QString()))).trimmed(); };
        corsa.Scrivi(riga, p.latoConto, testo(2), testo(3), testo(4), importo, p.dataReg, p.dataComp, p.causale,
                     p.descrizione);
        ++riga;
        totale = totale + importo;
    }
    rs.Close();
    // The loop ends a registration only when the next one begins, so the last one gets its
    // counterpart here.
    chiudi();
    // Writes what is still waiting before the last number is stored, so the journal holds the
    // lines by the time it records their number.
    corsa.Registra();
    // Stores the last number used, not the next free one, so a following pass that asks the
    // journal for a number starts after this one.
    corsa.primaNota.AggiornaNumeroUltimaRegistrazione(Variant(corsa.numero), corsa.clientID, corsa.hWnd);
}

bool clsCambioEsercizio::CambioEsercizioRavo(
    modRavoServer::BarraStato& frm_FormAttiva, clsPrimaNota& objPrimaNota, clsCausaliContabili& objCausaliContabili,
    clsProgAzienda& objProgressiviAzienda, const Variant& avar_DaData, const Variant& avar_AData,
    const Variant& avar_DataRegistrazioneChiusura, const Variant& avar_DataCompetenzaChiusura,
    const Variant& avar_SottocontoProfittiPerdite, const Variant& avar_CausaleBilancioChiusura,
    const Variant& var_DescrizioneSupplem_Chiusura, const Variant& avar_SottocontoUtilePerdita,
    const Variant& avar_SottocontoBilancioChiusura, const Variant& avar_SottocontoBilancioApertura,
    const Variant& avar_DataRegistrazioneApertura, const Variant& avar_DataCompetenzaApertura,
    const Variant& avar_CausaleBilancioApertura, const Variant& var_DescrizioneSupplem_Apertura,
    const Variant& clientID, qint32 hWnd, bool& Cancel) {
    // A missing start or end leaves that side of the period practically open, from 1900 to the end
    // of 3000.
    const QDate da = DataOPredefinita(avar_DaData, QDate(1900, 1, 1));
    const QDate a = DataOPredefinita(avar_AData, QDate(3000, 12, 31));

    // Compacted lines later than the closing date would sit in the balances.
    const Variant scarico = objProgressiviAzienda.GetDataUltimoScaricoPrimaNota();
    // A compaction on the closing date itself is accepted, only a later one stops the run. With no
    // compaction date the test is skipped.
    if (bilancio::IsData(scarico) && vb::DateValue(scarico).date() > a) {
        Beep();
        MsgBox(kScaricoSuccessivo, vbExclamation,
               objPrimaNota.TitoloFinestra.isEmpty() ? QStringLiteral("Cambio esercizio contabile")
                                                     : objPrimaNota.TitoloFinestra);
        return false;
    }

    const Variant regChiusura = mcs::FormattaData(avar_DataRegistrazioneChiusura);
    const Variant compChiusura = mcs::FormattaData(avar_DataCompetenzaChiusura);
    const Variant regApertura = mcs::FormattaData(avar_DataRegistrazioneApertura);
    const Variant compApertura = mcs::FormattaData(avar_DataCompetenzaApertura);
    const QString profittiPerdite = bilancio::Testo(avar_SottocontoProfittiPerdite);
    const QString causaleChiusura = bilancio::Testo(avar_CausaleBilancioChiusura);
    const QString causaleApertura = bilancio::Testo(avar_CausaleBilancioApertura);
    // Derives the rest of a pass from a few choices: the counterpart side is the opposite of the
    // account side, and `apertura` switches dates, description and causal together, so that a
    // registration cannot mix closing and opening data.
    auto passo = [&](bool dare, const char* sezione, const char* lato, const Variant& contropartita, bool nuovo,
                     bool apertura) {
        const QString l = QString::fromLatin1(lato);
        return Passo{dare,
                     QString::fromLatin1(sezione),
                     l,
                     bilancio::Testo(contropartita),
                     l == QLatin1String("D") ? QStringLiteral("A") : QStringLiteral("D"),
                     nuovo,
                     apertura ? regApertura : regChiusura,
                     apertura ? compApertura : compChiusura,
                     apertura ? var_DescrizioneSupplem_Apertura : var_DescrizioneSupplem_Chiusura,
                     apertura ? causaleApertura : causaleChiusura};
    };

    Corsa corsa{objPrimaNota, objCausaliContabili, clientID, hWnd, Cancel, 0, 0, {}, {}};
    // When the caller already holds a transaction, commit, rollback and the journal's warnings are
    // all left to it.
    const bool propria = cn->TransactionLevel() == 0;
    if (propria) cn->BeginTrans();
    try {
        // Numbers first: the journal's row lock keeps every other save out until the
        // end, so the balances read next stay those the registrations close.
        const qint32 primoNumero = mcs::ConvertiInLong(objPrimaNota.GetNumeroNuovaRegistrazionePrimaNota());

        frm_FormAttiva.MsgBar(QStringLiteral("Generazione tabella 'Tmp tabella movimenti prima nota' per calcolo saldi "
                                             "alla data di cambio esercizio"),
                              0);
        // The full build, before any line of this run is written, so it holds the balances as they
        // were before the closing.
        GeneraTabelleSaldi(da, a);

        frm_FormAttiva.MsgBar(
            QStringLiteral("Chiusura s/conti 'Conto Economico' girandoli a 'Profitti e Perdite' (Conto di Riepilogo)"), 0);
        // A cost account with a debit balance of 700 gets a credit of 700, and the summary a debit
        // of 700.
        ChiudiSaldi(corsa, passo(true, "1", "A", avar_SottocontoProfittiPerdite, true, false));
        // The same for credit balances, with the sides reversed: revenue is debited and the
        // summary credited.
        ChiudiSaldi(corsa, passo(false, "1", "D", avar_SottocontoProfittiPerdite, true, false));

        frm_FormAttiva.MsgBar(QStringLiteral(" Giroconto 'Profitti e Perdite' a 'Risultato di esercizio' (Stato Patrimoniale)"),
                              0);
        // Read from work tables that do not yet include the closing lines just posted, so it still
        // gives the year's result. After the next GeneraTabelleSaldi call those lines would offset
        // the accounts, so this must stay before it.
        const Currency risultato = mcs::ConvertiInCurrency(GetSaldoContoEconomico(cn));
        if (!risultato.isZero()) {
            ++corsa.numero;
            // A profit of 300 is debited to the summary and credited to the result sub-account; a
            // loss of 300 goes the other way round, with the amount made positive.
            const bool utile = risultato > Currency();
            const Currency importo = utile ? risultato : -risultato;
            corsa.Scrivi(1, utile ? QStringLiteral("D") : QStringLiteral("A"), profittiPerdite, QString(), QString(),
                         importo, regChiusura, compChiusura, causaleChiusura, var_DescrizioneSupplem_Chiusura);
            corsa.Scrivi(2, utile ? QStringLiteral("A") : QStringLiteral("D"), bilancio::Testo(avar_SottocontoUtilePerdita),
                         QString(), QString(), importo, regChiusura, compChiusura, causaleChiusura,
                         var_DescrizioneSupplem_Chiusura);
            // The lines must be in the journal now: the next build of the balances reads them from
            // there, taking every number from primoNumero on.
            corsa.Registra();
        }

        // The balances again, with the lines just written where their competence
        // date lies in the period.
        if (corsa.righe > 0) GeneraTabelleSaldi(da, a, QStringLiteral("%1").arg(primoNumero, 5, 10, QLatin1Char('0')));

        frm_FormAttiva.MsgBar(QStringLiteral(" Chiusura s/conti Patrimoniali girandoli a 'Bilancio Chiusura' (Conto di Riepilogo)"),
                              0);
        // Runs on the refreshed balances, so the result sub-account is closed with this year's
        // profit or loss in it.
        ChiudiSaldi(corsa, passo(true, "0", "A", avar_SottocontoBilancioChiusura, false, false));
        ChiudiSaldi(corsa, passo(false, "0", "D", avar_SottocontoBilancioChiusura, false, false));

        // On the same balances, so that the opening mirrors the closing.
        frm_FormAttiva.MsgBar(QStringLiteral(" Apertura saldi dei s/conti Patrimoniali nel nuovo esercizio"), 0);
        // The work tables are deliberately not refreshed after the closing: with the closing lines
        // in them the balances would be zero and nothing would be opened. A debit balance of 500,
        // closed with 500 A, is opened here with 500 D.
        ChiudiSaldi(corsa, passo(true, "0", "D", avar_SottocontoBilancioApertura, false, true));
        ChiudiSaldi(corsa, passo(false, "0", "A", avar_SottocontoBilancioApertura, false, true));

        // This date marks the closed years: InizioEsercizioDaChiudere looks only at lines from the
        // opening date on. Written inside the transaction, it is undone together with the
        // registrations if the commit is not reached.
        if (bilancio::IsData(avar_DataCompetenzaApertura)) {
            frm_FormAttiva.MsgBar(QStringLiteral("Aggiornata la data di apertura di bilancio"), 0);
            objProgressiviAzienda.AggiornaDataAperturaBilancio(vb::DateValue(avar_DataCompetenzaApertura), clientID, hWnd);
        }
        frm_FormAttiva.MsgBar(QString(), 0);
        if (propria) cn->CommitTrans();
    } catch (...) {
        if (propria) {
            // A failing rollback is ignored so that it cannot replace the error that stopped the
            // run, which is thrown again below.
            try { cn->RollbackTrans(); } catch (...) {}
            objPrimaNota.MostraAvvisi();
        }
        // Also reached when the caller holds the transaction: the exception is then its signal to
        // roll back.
        throw;
    }
    // After the commit, so no message waits for the user while the journal is still locked.
    if (propria) objPrimaNota.MostraAvvisi();
    return true;
}

} // namespace ravo
