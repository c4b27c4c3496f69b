// clsProgressiviIva: VAT progressives, stored periodic settlements and their sums.
#include "clsProgressiviIva.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "registry/Anagrafica.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include <QDate>

namespace ravo {

namespace mcs = modComuniRavo;
using registry::Assegnazione;
using registry::Chiave;

namespace {

// Keeps the rows of four VAT tables over cn, the only state the class holds. The SalvaRecord
// methods replace the row of a key, the Muovi methods add to it inside the database, and the
// single-row getters read it back; the key builders below give saves and reads the same condition.
// FamigliaDi turns a type number into a table and condition for listing or deleting a whole
// family. The settlement sums go through Somma, which compares months as text and so relies on the
// two-digit month that the settlement save writes.
const QString kProgressivi = QStringLiteral("Progressivi Registri Iva");
// Table names stand here without brackets, which LocalizzaTuttiRecord adds itself. The Muovi
// methods, the resets and the sums spell the names out in their own SQL, so a renamed table has to
// be changed in both places.
const QString kMonte = QStringLiteral("Monte Acquisti Ventilazione");
const QString kCorrispettivi = QStringLiteral("Corrispettivi Ventilazione");
const QString kLiquidazioni = QStringLiteral("Liquidazioni Periodiche");

// The months a sum covers: the periodic settlements, never the annual one ("13")
// nor the advance ("14").
const QString kMesi = QStringLiteral(" WHERE [MeseVersamento] >= '01' AND [MeseVersamento] <= '12'");


// All five columns together identify a row. Each part goes through AsText, the same conversion
// SalvaRecord_ProgressivoIva applies to the key values it stores, so a register number given as a
// number or as text leads to the same row.
Chiave ChiaveProgressivo(const Variant& fisso, const Variant& tipoRecord, const Variant& tipoRegistro,
                         const Variant& numRegistro, const Variant& codiceIva) {
    return Chiave()
        .Uguale(QStringLiteral("[IndicatoreFisso]"), Variant(vb::AsText(fisso)))
        .Uguale(QStringLiteral("[IndTipoRecord]"), Variant(vb::AsText(tipoRecord)))
        .Uguale(QStringLiteral("[TipoRegistroIva]"), Variant(vb::AsText(tipoRegistro)))
        .Uguale(QStringLiteral("[NumRegistroIva]"), Variant(vb::AsText(numRegistro)))
        .Uguale(QStringLiteral("[CodiceIva]"), Variant(vb::AsText(codiceIva)));
}

// The fixed 'MA' is the one MuoviMonteAcquisti writes in its own SQL; if the two differed, the
// getter would no longer find the rows that method creates.
Chiave ChiaveMonte(const Variant& registro, const Variant& codiceIva) {
    return Chiave()
        .Uguale(QStringLiteral("[IndicatoreFisso]"), Variant(QStringLiteral("MA")))
        .Uguale(QStringLiteral("[NumRegistroCorrisp]"), Variant(vb::AsText(registro)))
        .Uguale(QStringLiteral("[CodiceIva]"), Variant(vb::AsText(codiceIva)));
}

// One row per receipts register: the 'CV' marker and the register number are the whole key, with
// no VAT code.
Chiave ChiaveCorrispettivi(const Variant& registro) {
    return Chiave()
        .Uguale(QStringLiteral("[IndicatoreFisso]"), Variant(QStringLiteral("CV")))
        .Uguale(QStringLiteral("[NumRegistriCorrisp]"), Variant(vb::AsText(registro)));
}

// A month of one or two digits with two ("5" -> "05"); anything else as given.
QString MeseDueCifre(const Variant& v) {
    // The blanks count only for the test and the padded result: " 5 " gives "05", while a text
    // that is not one or two digits, such as "1a ", comes back untrimmed.
    const QString t = vb::AsText(v).trimmed();
    // The empty text is ruled out first, because the loop below would find no wrong character in
    // it and the padding would turn it into the month "00".
    bool cifre = !t.isEmpty() && t.size() <= 2;
    for (const QChar c : t) cifre = cifre && c.isDigit();
    return cifre ? t.rightJustified(2, QLatin1Char('0')) : vb::AsText(v);
}

// The family's table and condition; tipo outside 0-5 raises error 5.
struct Famiglia {
    // Name without brackets, as in the constants above.
    QString tabella;
    Chiave chiave;
    // Column list without the ORDER BY keyword; only LocalizzaTuttiRecord uses it, a deletion
    // needs just the table and the key.
    QString ordine;
};

// Both whole-family methods call this before they touch anything, so that a wrong tipo raises its
// error while the recordset and the tables are still as they were.
Famiglia FamigliaDi(int tipo) {
    switch (tipo) {
    case 0:
    case 1:
    case 2:
        // Three families share this table and differ by two markers: 0 is "PI"/"D", 1 is "PI"/"R"
        // and 2 is "P2"/"R". Deleting family 0 therefore must leave the rows of 1 and 2 in place,
        // which only the key ensures.
        return {kProgressivi,
                Chiave()
                    .Uguale(QStringLiteral("[IndicatoreFisso]"), Variant(tipo == 2 ? QStringLiteral("P2") : QStringLiteral("PI")))
                    .Uguale(QStringLiteral("[IndTipoRecord]"), Variant(tipo == 0 ? QStringLiteral("D") : QStringLiteral("R"))),
                QStringLiteral("[TipoRegistroIva], [NumRegistroIva], [CodiceIva]")};
    case 3:
        // The key holds the marker alone, not the register or the code as in ChiaveMonte, so it
        // takes in the pools of all registers.
        return {kMonte, Chiave().Uguale(QStringLiteral("[IndicatoreFisso]"), Variant(QStringLiteral("MA"))),
                QStringLiteral("[NumRegistroCorrisp], [CodiceIva]")};
    case 4:
        return {kCorrispettivi, Chiave().Uguale(QStringLiteral("[IndicatoreFisso]"), Variant(QStringLiteral("CV"))),
                QStringLiteral("[NumRegistriCorrisp]")};
    case 5:
        // The empty key sets no condition: the family is the whole table, including the annual row
        // "13" and the advance "14" that the sums leave out. The order is by text, which follows
        // the calendar because months have two digits.
        return {kLiquidazioni, Chiave(), QStringLiteral("[MeseVersamento]")};
    default:
        throw RuntimeError(err::InvalidProcedureCall,
                           QStringLiteral("Tipo di progressivi IVA non valido: %1.").arg(tipo));
    }
}

// The sum of no rows is Null in SQL, hence the coalesce to 0; the rounding keeps the four decimals
// of a Currency. kMesi already opens the WHERE, so condizione must be empty or begin with " AND".
// Both texts are pasted into the statement without parameters, so pass only fixed SQL, never a
// value from outside.
Currency Somma(const db::ConnectionPtr& cn, const QString& espressione, const QString& condizione) {
    return mcs::ConvertiInCurrency(cn->Scalar(QStringLiteral("SELECT round(coalesce(sum(") + espressione +
                                              QStringLiteral("), 0), 4) FROM [Liquidazioni Periodiche]") + kMesi +
                                              condizione));
}

// Months whose payment counts as VAT paid: above 0, and not a debt carried because
// it was below the minimum (paid again inside the next month's payment).
const QString kVersati = QStringLiteral(" AND [Importo_versato] > 0 AND coalesce([DebitoInferioreMinimo], 0) <= 0");

// Common end of the four SalvaRecord methods. The flag handed to the registry is local, so
// whatever is written to it is dropped: the caller's own Cancel keeps its value and the outcome
// shows only in the returned bool.
bool SalvaSenzaDomanda(const db::ConnectionPtr& cn, const QString& tabella, const Chiave& chiave,
                       const std::vector<Assegnazione>& valori, const Variant& clientID, qint32 hWnd) {
    bool cancel = false;
    return registry::SalvaRecord(cn, tabella, chiave, valori, clientID, hWnd, cancel, true);
}

// The first row's amounts of a statement, Null read as 0; false without a row.
bool LeggiImporti(const db::ConnectionPtr& cn, const QString& sql, const std::vector<Variant>& params,
                  std::initializer_list<Currency*> importi) {
    db::Recordset rs;
    rs.Open(sql, cn, db::LockType::ReadOnly, params);
    // Read once before the loop: without a row there are no fields to read, and every target is
    // set to zero instead of keeping what the caller had in it.
    const bool trovato = !rs.Eof();
    int i = 0;
    // Targets are filled by position, so their order must match the columns of the SELECT. With
    // "[Imponibile], [IVA]" the first pointer gets the taxable amount and the second the tax;
    // swapping either list would exchange the figures without any error.
    for (Currency* c : importi) *c = trovato ? mcs::ConvertiInCurrency(rs.Fields(i++).Value()) : Currency();
    return trovato;
}

} // namespace

bool clsProgressiviIva::LocalizzaTuttiRecord(db::Recordset& T, int tipo) {
    // Comes before the Close below, so that an invalid tipo leaves an open T as it is.
    const Famiglia f = FamigliaDi(tipo);
    // Lets the caller use one recordset for several families in turn.
    if (T.IsOpen()) T.Close();
    // The arg call applies only to the first literal, before the rest is joined to it. Where() has
    // to bring its own WHERE keyword, or nothing for the empty key of tipo 5, since the text
    // around it adds none. The cursor only moves forward, so the rows can be walked through once.
    T.Open(QStringLiteral("SELECT * FROM [%1]").arg(f.tabella) + f.chiave.Where() + QStringLiteral(" ORDER BY ") + f.ordine,
           cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, f.chiave.Parametri());
    return !T.Eof();
}

// Sets the amounts instead of adding to them: with 100 stored, saving 50 leaves 50, while
// MuoviProgressivoIva with 50 leaves 150. It is also the only method here that writes the last
// print date.
bool clsProgressiviIva::SalvaRecord_ProgressivoIva(const Variant& IndicatoreFisso, const Variant& IndTipoRecord,
                                                   const Variant& TipoRegistroIva, const Variant& NumRegistroIva,
                                                   const Variant& CodiceIva, const Variant& imponibile,
                                                   const Variant& IVA, const Variant& DataUltimaStampaBollato,
                                                   const Variant& clientID, qint32 hWnd, bool& Cancel) {
    (void)Cancel;
    // The key columns are given twice, as the condition and among the values, with the same
    // conversion, so the row written carries exactly the key it is looked up by.
    return SalvaSenzaDomanda(cn, kProgressivi,
                             ChiaveProgressivo(IndicatoreFisso, IndTipoRecord, TipoRegistroIva, NumRegistroIva, CodiceIva),
                             {{QStringLiteral("IndicatoreFisso"), Variant(vb::AsText(IndicatoreFisso))},
                              {QStringLiteral("IndTipoRecord"), Variant(vb::AsText(IndTipoRecord))},
                              {QStringLiteral("TipoRegistroIva"), Variant(vb::AsText(TipoRegistroIva))},
                              {QStringLiteral("NumRegistroIva"), Variant(vb::AsText(NumRegistroIva))},
                              {QStringLiteral("CodiceIva"), Variant(vb::AsText(CodiceIva))},
                              {QStringLiteral("Imponibile"), imponibile},
                              {QStringLiteral("IVA"), IVA},
                              {QStringLiteral("DataUltimaStampaBollato"), DataUltimaStampaBollato}},
                             clientID, hWnd);
}

// The addition happens in the UPDATE itself, so no figure read earlier can be written back out of
// date. A row holding 100 and 22, moved by 50 and 11, becomes 150 and 33; a negative amount takes
// away. The key texts are used as given, without trimming or padding.
void clsProgressiviIva::MuoviProgressivoIva(const QString& IndicatoreFisso, const QString& IndTipoRecord,
                                            const QString& TipoRegistroIva, const QString& NumRegistroIva,
                                            const QString& CodiceIva, const Currency& imponibile, const Currency& IVA,
                                            const Variant& clientID, qint32 hWnd) {
    const std::vector<Variant> chiave{Variant(IndicatoreFisso), Variant(IndTipoRecord), Variant(TipoRegistroIva),
                                      Variant(NumRegistroIva), Variant(CodiceIva)};
    // The placeholders are filled by position: the UPDATE names the amounts and the stamp first
    // and the key last, the INSERT further down the other way round. Changing either statement
    // means changing the order of its vector too.
    std::vector<Variant> p{Variant(imponibile), Variant(IVA), clientID, Variant(hWnd)};
    p.insert(p.end(), chiave.begin(), chiave.end());
    // The coalesce matters for rows whose amount is Null: Null plus a number is Null, and the
    // movement would be lost. The print date is not among the columns set, so it survives the
    // movement.
    const long mosse = cn->Execute(
        QStringLiteral("UPDATE [Progressivi Registri Iva] SET [Imponibile] = round(coalesce([Imponibile], 0) + ?, 4), "
                       "[IVA] = round(coalesce([IVA], 0) + ?, 4), [clientName] = ?, [hWnd] = ? WHERE [IndicatoreFisso] = ? "
                       "AND [IndTipoRecord] = ? AND [TipoRegistroIva] = ? AND [NumRegistroIva] = ? AND [CodiceIva] = ?"),
        p);
    // The number of rows changed tells whether the key exists, which saves a separate query. Going
    // on after a successful update would add a second row or break the key.
    if (mosse > 0) return;
    std::vector<Variant> nuova = chiave;
    nuova.insert(nuova.end(), {Variant(imponibile), Variant(IVA), clientID, Variant(hWnd)});
    // The new row starts from the movement itself, as if zero had been stored. The print date is
    // not listed and is left to the column's default.
    cn->Execute(QStringLiteral("INSERT INTO [Progressivi Registri Iva] ([IndicatoreFisso], [IndTipoRecord], [TipoRegistroIva], "
                               "[NumRegistroIva], [CodiceIva], [Imponibile], [IVA], [clientName], [hWnd]) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                nuova);
}

// Period and year move by the same amount and drift apart only through the period reset or a
// direct save. After a reset that leaves 0 and 900, a movement of 100 gives 100 and 1000.
void clsProgressiviIva::MuoviCorrispettiviVen(const QString& NumRegistriCorrisp, const Currency& importo,
                                              const Variant& clientID, qint32 hWnd) {
    // The amount is bound twice, once for each column, ahead of the stamp and the register number.
    const long mosse = cn->Execute(
        QStringLiteral("UPDATE [Corrispettivi Ventilazione] SET [CorrispettiviPeriodo] = "
                       "round(coalesce([CorrispettiviPeriodo], 0) + ?, 4), [CorrispettiviAnno] = "
                       "round(coalesce([CorrispettiviAnno], 0) + ?, 4), [clientName] = ?, [hWnd] = ? "
                       "WHERE [IndicatoreFisso] = 'CV' AND [NumRegistriCorrisp] = ?"),
        {Variant(importo), Variant(importo), clientID, Variant(hWnd), Variant(NumRegistriCorrisp)});
    if (mosse > 0) return;
    // Without an earlier row both totals begin at this amount.
    cn->Execute(QStringLiteral("INSERT INTO [Corrispettivi Ventilazione] ([IndicatoreFisso], [NumRegistriCorrisp], "
                               "[CorrispettiviPeriodo], [CorrispettiviAnno], [clientName], [hWnd]) "
                               "VALUES ('CV', ?, ?, ?, ?, ?)"),
                {Variant(NumRegistriCorrisp), Variant(importo), Variant(importo), clientID, Variant(hWnd)});
}

// Works as the other two movements do, on one amount per register and VAT code. An update leaves
// IndicatoreLibero alone; only SalvaRecord_MonteAcquisti can give it a value of the caller's
// choice.
void clsProgressiviIva::MuoviMonteAcquisti(const QString& NumRegistroCorrisp, const QString& CodiceIva,
                                           const Currency& importo, const Variant& clientID, qint32 hWnd) {
    const long mosse = cn->Execute(
        QStringLiteral("UPDATE [Monte Acquisti Ventilazione] SET [ImportoMonteAcquisti] = "
                       "round(coalesce([ImportoMonteAcquisti], 0) + ?, 4), [clientName] = ?, [hWnd] = ? "
                       "WHERE [IndicatoreFisso] = 'MA' AND [NumRegistroCorrisp] = ? AND [CodiceIva] = ?"),
        {Variant(importo), clientID, Variant(hWnd), Variant(NumRegistroCorrisp), Variant(CodiceIva)});
    if (mosse > 0) return;
    cn->Execute(QStringLiteral("INSERT INTO [Monte Acquisti Ventilazione] ([IndicatoreFisso], [NumRegistroCorrisp], "
                               "[CodiceIva], [ImportoMonteAcquisti], [IndicatoreLibero], [clientName], [hWnd]) "
                               "VALUES ('MA', ?, ?, ?, '', ?, ?)"),
                {Variant(NumRegistroCorrisp), Variant(CodiceIva), Variant(importo), clientID, Variant(hWnd)});
}

// Replaces the pool: with 200 stored, saving 50 leaves 50, while moving by 50 gives 250. The
// caller has to pass the complete total.
bool clsProgressiviIva::SalvaRecord_MonteAcquisti(const Variant& NumRegistroCorrisp, const Variant& CodiceIva,
                                                  const Variant& ImportoMonteAcquisti,
                                                  const Variant& IndicatoreLibero, const Variant& clientID,
                                                  qint32 hWnd, bool& Cancel) {
    (void)Cancel;
    return SalvaSenzaDomanda(cn, kMonte, ChiaveMonte(NumRegistroCorrisp, CodiceIva),
                             {{QStringLiteral("IndicatoreFisso"), Variant(QStringLiteral("MA"))},
                              {QStringLiteral("NumRegistroCorrisp"), Variant(vb::AsText(NumRegistroCorrisp))},
                              {QStringLiteral("CodiceIva"), Variant(vb::AsText(CodiceIva))},
                              {QStringLiteral("ImportoMonteAcquisti"), ImportoMonteAcquisti},
                              {QStringLiteral("IndicatoreLibero"), IndicatoreLibero}},
                             clientID, hWnd);
}

// Takes the two totals separately, so unlike a movement it can set the period without changing the
// year. Both are written on each call, so a caller who wants to change one must pass the current
// value of the other.
bool clsProgressiviIva::SalvaRecord_CorrispettivoVen(const Variant& NumRegistriCorrisp,
                                                     const Variant& corrispettiviPeriodo,
                                                     const Variant& corrispettiviAnno, const Variant& clientID,
                                                     qint32 hWnd, bool& Cancel) {
    (void)Cancel;
    return SalvaSenzaDomanda(cn, kCorrispettivi, ChiaveCorrispettivi(NumRegistriCorrisp),
                             {{QStringLiteral("IndicatoreFisso"), Variant(QStringLiteral("CV"))},
                              {QStringLiteral("NumRegistriCorrisp"), Variant(vb::AsText(NumRegistriCorrisp))},
                              {QStringLiteral("CorrispettiviPeriodo"), corrispettiviPeriodo},
                              {QStringLiteral("CorrispettiviAnno"), corrispettiviAnno}},
                             clientID, hWnd);
}

bool clsProgressiviIva::SalvaRecord_LiquidazioneIva(const LiquidazioneIva& v, const Variant& clientID, qint32 hWnd,
                                                    bool& Cancel) {
    (void)Cancel;
    // Pairs each column name with the struct member that fills it; a new settlement column needs a
    // member in LiquidazioneIva and a line here. MeseVersamento is left out on purpose, as it is
    // written below in its padded form. Importo_versato and ImportoVersato are two different
    // columns, and the paid-VAT sums, the advance and the carried debt read the first one.
    static const registry::ColonnaDi<LiquidazioneIva> kColonne[] = {
        {"Importo_versato", &LiquidazioneIva::Importo_versato},
        {"CodiceAziendaVersam", &LiquidazioneIva::CodiceAziendaVersam},
        {"CodiceDipendenzaVersam", &LiquidazioneIva::CodiceDipendenzaVersam},
        {"DataVersamento", &LiquidazioneIva::DataVersamento},
        {"TipoVersamento", &LiquidazioneIva::TipoVersamento},
        {"TotaleIVADebito", &LiquidazioneIva::TotaleIVADebito},
        {"TotaleIVACredito", &LiquidazioneIva::TotaleIVACredito},
        {"UlterioriDetrazioni1", &LiquidazioneIva::UlterioriDetrazioni1},
        {"UlterioriDetrazioni2", &LiquidazioneIva::UlterioriDetrazioni2},
        {"CreditoUsato", &LiquidazioneIva::CreditoUsato},
        {"ImportoCompensato", &LiquidazioneIva::ImportoCompensato},
        {"CreditoIVA", &LiquidazioneIva::CreditoIVA},
        {"Interessi", &LiquidazioneIva::Interessi},
        {"RimborsoArt38Bis", &LiquidazioneIva::RimborsoArt38Bis},
        {"CompensazioneArt38Bis", &LiquidazioneIva::CompensazioneArt38Bis},
        {"OperazioniAttive", &LiquidazioneIva::OperazioniAttive},
        {"OperazioniAttiveIntra", &LiquidazioneIva::OperazioniAttiveIntra},
        {"OperazioniPassive", &LiquidazioneIva::OperazioniPassive},
        {"OperazioniPassiveIntra", &LiquidazioneIva::OperazioniPassiveIntra},
        {"ImponibileOroArgento", &LiquidazioneIva::ImponibileOroArgento},
        {"IVAOroArgento", &LiquidazioneIva::IVAOroArgento},
        {"IVADebitoPeriodo", &LiquidazioneIva::IVADebitoPeriodo},
        {"IVACreditoPeriodo", &LiquidazioneIva::IVACreditoPeriodo},
        {"VariazioniImpostaDebito", &LiquidazioneIva::VariazioniImpostaDebito},
        {"VariazioniImpostaCredito", &LiquidazioneIva::VariazioniImpostaCredito},
        {"IVANonVersata", &LiquidazioneIva::IVANonVersata},
        {"IVAVersataEccesso", &LiquidazioneIva::IVAVersataEccesso},
        {"DebitoInferioreMinimo", &LiquidazioneIva::DebitoInferioreMinimo},
        {"CreditoPeriodoPrecedente", &LiquidazioneIva::CreditoPeriodoPrecedente},
        {"IVADovuta", &LiquidazioneIva::IVADovuta},
        {"IVACredito", &LiquidazioneIva::IVACredito},
        {"CreditiSpeciali", &LiquidazioneIva::CreditiSpeciali},
        {"AccontoVersato", &LiquidazioneIva::AccontoVersato},
        {"ImportoDaVersare", &LiquidazioneIva::ImportoDaVersare},
        {"ImportoVersato", &LiquidazioneIva::ImportoVersato},
    };
    // The same padded text serves as key and as stored value, so saving "5" and later "05"
    // replaces one row. Unpadded, "5" would sort after "12" as text and May would drop out of
    // every sum.
    const QString mese = MeseDueCifre(v.MeseVersamento);
    std::vector<Assegnazione> valori{{QStringLiteral("MeseVersamento"), Variant(mese)}};
    for (const Assegnazione& a : registry::Assegnazioni(v, kColonne)) valori.push_back(a);
    return SalvaSenzaDomanda(cn, kLiquidazioni, Chiave().Uguale(QStringLiteral("[MeseVersamento]"), Variant(mese)),
                             valori, clientID, hWnd);
}

// Always returns true, even when the family had no rows; an invalid tipo leaves through the
// exception of FamigliaDi instead.
bool clsProgressiviIva::CancellaTuttiRecord(int tipo) {
    const Famiglia f = FamigliaDi(tipo);
    registry::Cancella(cn, f.tabella, f.chiave);
    return true;
}

bool clsProgressiviIva::AzzeraProgressiviIva() {
    try {
        // Has a try of its own so that a failed start returns before the block that rolls back;
        // otherwise the rollback could reach a transaction this method did not open.
        cn->BeginTrans();
    } catch (const RuntimeError&) {
        return false;
    }
    try {
        // Only the two markers used by families 0 to 2 are deleted; a row with another marker
        // would stay.
        cn->Execute(QStringLiteral("DELETE FROM [Progressivi Registri Iva] WHERE [IndicatoreFisso] IN ('PI', 'P2')"));
        cn->Execute(QStringLiteral("DELETE FROM [Monte Acquisti Ventilazione] WHERE [IndicatoreFisso] = 'MA'"));
        cn->Execute(QStringLiteral("DELETE FROM [Corrispettivi Ventilazione] WHERE [IndicatoreFisso] = 'CV'"));
        cn->Execute(QStringLiteral("DELETE FROM [Liquidazioni Periodiche]"));
        // Inside the try, so that a failing commit also ends in the rollback and in false.
        cn->CommitTrans();
        return true;
    } catch (const RuntimeError&) {
        // An error during the rollback is swallowed, so that the caller still gets false for the
        // first failure and not a second exception.
        try { cn->RollbackTrans(); } catch (...) {}
        return false;
    }
}

// Both amounts are overwritten in any case, so the result is what separates a missing row from one
// that really holds zeros.
bool clsProgressiviIva::GetProgressivoIva(const Variant& IndicatoreFisso, const Variant& IndTipoRecord,
                                          const Variant& TipoRegistroIva, const Variant& NumRegistroIva,
                                          const Variant& CodiceIva, Currency& imponibile, Currency& imposta) {
    const Chiave k = ChiaveProgressivo(IndicatoreFisso, IndTipoRecord, TipoRegistroIva, NumRegistroIva, CodiceIva);
    return LeggiImporti(cn, QStringLiteral("SELECT [Imponibile], [IVA] FROM [Progressivi Registri Iva]") + k.Where(),
                        k.Parametri(), {&imponibile, &imposta});
}

Variant clsProgressiviIva::GetDataUltimaStampa(const Variant& TipoRegistroIva, const Variant& NumRegistroIva,
                                               const Variant& CodiceIva) {
    // The fixed "P2" and "R" are the markers of family 2 in FamigliaDi, so the date is looked for
    // only there and not on the amount rows of the same register.
    const Chiave k = ChiaveProgressivo(Variant(QStringLiteral("P2")), Variant(QStringLiteral("R")), TipoRegistroIva,
                                       NumRegistroIva, CodiceIva);
    const Variant d = cn->Scalar(QStringLiteral("SELECT [DataUltimaStampaBollato] FROM [Progressivi Registri Iva]") +
                                     k.Where(),
                                 k.Parametri());
    // Null becomes an empty text, so the Variant holds either the stored date or a string; check
    // for the empty text before using it as a date.
    return d.isNull() ? Variant(QString()) : d;
}

bool clsProgressiviIva::AzzeraProgressiviIvaPeriodo(const std::vector<std::pair<QString, QString>>& esclusi) {
    // The exclusions are appended to this condition with AND, so an empty list resets every
    // matching row. Only "PI"/"D" rows are touched: the year amounts, the print dates and the rows
    // of code '00' keep their figures.
    QString sql = QStringLiteral("UPDATE [Progressivi Registri Iva] SET [Imponibile] = 0, [IVA] = 0 WHERE "
                                 "[IndicatoreFisso] = 'PI' AND [IndTipoRecord] = 'D' AND [CodiceIva] <> '00'");
    std::vector<Variant> valori;
    for (const auto& [tipo, numero] : esclusi) {
        const QString t = tipo.trimmed();
        // The pair ("1", "3") protects types 1 and 7 of register 3, and ("2", "3") types 2 and 9.
        // Another type is its own twin: "4" gives IN ('4', '4'), which keeps the number of
        // placeholders the same for each pair.
        const QString gemello = t == QLatin1String("1") ? QStringLiteral("7") : t == QLatin1String("2") ? QStringLiteral("9") : t;
        // Type and number are negated together: excluding register 3 of type 1 must not protect
        // register 3 of another type, nor the other registers of type 1.
        sql += QStringLiteral(" AND NOT ([TipoRegistroIva] IN (?, ?) AND [NumRegistroIva] = ?)");
        // Three values per pair, in the order of the placeholders just added; the two must grow
        // together in each round.
        valori.insert(valori.end(), {Variant(t), Variant(gemello), Variant(numero.trimmed())});
    }
    cn->Execute(sql, valori);
    return true;
}

bool clsProgressiviIva::AzzeraProgressiviVentilazionePeriodo(const std::vector<std::pair<QString, QString>>& esclusi) {
    // The condition that is always true gives the exclusions something to attach to with AND, and
    // lets the statement stand when there are none.
    QString sql = QStringLiteral("UPDATE [Corrispettivi Ventilazione] SET [CorrispettiviPeriodo] = 0 WHERE 1 = 1");
    std::vector<Variant> valori;
    // Pairs of other types are passed over, so the list used for AzzeraProgressiviIvaPeriodo can
    // be given here unchanged. With ("1", "1") and ("4", "2") only receipts register 2 keeps its
    // period amount.
    for (const auto& [tipo, numero] : esclusi)
        if (tipo.trimmed() == QLatin1String("4")) {
            sql += QStringLiteral(" AND [NumRegistriCorrisp] <> ?");
            valori.push_back(Variant(numero.trimmed()));
        }
    cn->Execute(sql, valori);
    return true;
}

// The advance sits under month '14', outside the range of kMesi, so none of the sums includes it;
// a caller who needs both has to add them.
Variant clsProgressiviIva::GetAccontoIvaVersato() {
    return Variant(mcs::ConvertiInCurrency(
        cn->Scalar(QStringLiteral("SELECT [Importo_versato] FROM [Liquidazioni Periodiche] WHERE [MeseVersamento] = '14'"))));
}

// Finds the month that closed the previous period, reads its payment and returns it only if it was
// small enough to be carried. For example, "M" with month 1 looks at "12", "T" with month 6 at
// "03".
Variant clsProgressiviIva::GetDebitoIvaArticolo_27_33(const Variant& ImportoMinLiqIva, const Variant& avar_RegimeIva,
                                                      const Variant& avar_Mese, const Variant& avar_Anno) {
    // Trimmed and in upper case, so "m " counts as "M".
    const QString regime = vb::AsText(avar_RegimeIva).trimmed().toUpper();
    const int mese = int(mcs::ConvertiInLong(avar_Mese));
    // Zero stands for no previous period. It stays so for another regime or a month outside 1 to
    // 13, and the method then returns 0 without a query.
    int precedente = 0;
    if (regime == QLatin1String("M") || regime == QLatin1String("T")) {
        // Month 13 has no calendar date, so it is handled before one is built; both regimes look
        // back to December.
        if (mese == 13) {
            precedente = 12;
        } else if (mese >= 1 && mese <= 12) {
            // On the first day of the month: January (or the first quarter) follows December.
            const int anno = qBound(100, int(mcs::ConvertiInLong(avar_Anno)), 9999);
            // The year does not change which month results; it is only kept between 100 and 9999
            // so that QDate is valid even for a missing year, since an invalid date would give
            // month 0. Starting from day 1, the step back cannot be affected by the length of the
            // months.
            precedente = QDate(anno, mese, 1).addMonths(regime == QLatin1String("M") ? -1 : -3).month();
        }
    }
    if (precedente == 0) return Variant(Currency());
    // The month is padded to match the stored key, so 3 is looked up as "03". The key has no year:
    // the row found for December is whichever settlement is stored under "12".
    const Currency debito = mcs::ConvertiInCurrency(
        cn->Scalar(QStringLiteral("SELECT [Importo_versato] FROM [Liquidazioni Periodiche] WHERE [MeseVersamento] = ?"),
                   {Variant(QStringLiteral("%1").arg(precedente, 2, 10, QLatin1Char('0')))}));
    // A credit, or nothing stored, is no debt.
    const bool carried = debito > Currency() && debito <= mcs::ConvertiInCurrency(ImportoMinLiqIva);
    // The limit itself still counts as carried. With a minimum of 100, a stored 80 gives 80 and
    // 100 gives 100, while 100.01 or -40 gives 0.
    return Variant(carried ? debito : Currency());
}

// Adds the column over all twelve months without the payment filter, so months with no payment
// count too.
Currency clsProgressiviIva::GetCreditoIvaDaDichAnnualeTrasf() { return Somma(cn, QStringLiteral("[CreditoIVA]"), QString()); }

// Interest is taken off month by month: 1010 paid with 10 of interest counts as 1000. The coalesce
// is needed because a Null interest would make the whole difference Null, and sum would then skip
// that month's payment.
Currency clsProgressiviIva::GetIvaVersata() {
    return Somma(cn, QStringLiteral("[Importo_versato] - coalesce([Interessi], 0)"), kVersati);
}

// Uses the same filter as GetIvaVersata and GetInteressiVersati, so this total equals those two
// added together; a change to the filter of one alone would break that.
Currency clsProgressiviIva::GetIvaVersataConInteressi() { return Somma(cn, QStringLiteral("[Importo_versato]"), kVersati); }

// Interest stored in a month whose payment is zero, negative or carried is not counted.
Currency clsProgressiviIva::GetInteressiVersati() { return Somma(cn, QStringLiteral("[Interessi]"), kVersati); }

Currency clsProgressiviIva::GetSommaDiRimborsoArt38Bis() { return Somma(cn, QStringLiteral("[RimborsoArt38Bis]"), QString()); }

// Not filtered by payment either, like the refund sum above.
Currency clsProgressiviIva::GetSommaDiCompensazioneArt38Bis() {
    return Somma(cn, QStringLiteral("[CompensazioneArt38Bis]"), QString());
}

// Returns the two totals that MuoviCorrispettiviVen keeps; without a row for the register both are
// set to 0 and the result is false.
bool clsProgressiviIva::GetProgressivoVentilazione(const Variant& NumRegistriCorrisp, Currency& corrispettiviPeriodo,
                                                   Currency& corrispettiviAnno) {
    const Chiave k = ChiaveCorrispettivi(NumRegistriCorrisp);
    return LeggiImporti(cn,
                        QStringLiteral("SELECT [CorrispettiviPeriodo], [CorrispettiviAnno] FROM [Corrispettivi Ventilazione]") +
                            k.Where(),
                        k.Parametri(), {&corrispettiviPeriodo, &corrispettiviAnno});
}

// The register and the code must both match; there is no total over the codes of a register.
bool clsProgressiviIva::GetProgressivoMonteAcquisti(const Variant& NumRegistroCorrisp, const Variant& CodiceIva,
                                                    Currency& ImportoMonteAcquisti) {
    const Chiave k = ChiaveMonte(NumRegistroCorrisp, CodiceIva);
    return LeggiImporti(cn, QStringLiteral("SELECT [ImportoMonteAcquisti] FROM [Monte Acquisti Ventilazione]") + k.Where(),
                        k.Parametri(), {&ImportoMonteAcquisti});
}

} // namespace ravo
