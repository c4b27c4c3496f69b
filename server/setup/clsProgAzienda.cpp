// clsProgAzienda: company counters and carry-overs.
#include "clsProgAzienda.h"
#include "SetupUtil.h"
#include "clsParametriAzienda.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "db/ResultSet.h"
#include "runtime/VbRuntime.h"

namespace ravo {

using setup::Assegnazione;
using setup::Campo;
using setup::Colonna;

namespace {

// Reads and writes two tables: the company's row of [Progressivi Azienda Ravo] and the numbered
// counters of [Progressivi Scadenze], one row per IndicatoreFisso. Saves open an optimistic
// recordset, collect column/value pairs and hand them to setup::SalvaRiga, while the resets run a
// direct UPDATE over the connection. Readers replace a Null or an absent row with a default, so
// callers get 0, 1, an empty text or an invalid date. The "next number" getters reserve nothing:
// the caller uses the number and then stores it with the matching update method. No state is kept
// between calls except the connection cn.
const QString kTabella = QStringLiteral("Progressivi Azienda Ravo");
// No WHERE and no ORDER BY: the methods that open this query work on the first record it returns,
// which relies on the table holding a single row.
const QString kSelect = QStringLiteral("SELECT [Progressivi Azienda Ravo].* FROM [Progressivi Azienda Ravo]");

// The member name is also turned into the column name, so a member of ProgressiviAzienda must be
// spelled exactly like its column; renaming one without the other breaks the save.
#define RAVO_C(name) {#name, &ProgressiviAzienda::name}
// This list decides what SalvaRecord writes: a member of the struct that is not listed here does
// not reach the table.
const Colonna<ProgressiviAzienda> kColonne[] = {
    RAVO_C(DataAperturaBilancio),
    RAVO_C(UltimaStampaGiornale),
    RAVO_C(UltimaLiquidazioneIva),
    RAVO_C(UltimoScaricoPN),
    RAVO_C(NumRigaLibroGiornale),
    RAVO_C(ProgDareLibroGiornale),
    RAVO_C(ProgAvereLibroGiornale),
    RAVO_C(CreditoIVAInizioAnno),
    RAVO_C(CodIvaPerPrec),
    RAVO_C(NumClientiInAllegato),
    RAVO_C(ImpClientiInAllegato),
    RAVO_C(NumFornitoriInAllegato),
    RAVO_C(ImpFornitoriInAllegato),
    RAVO_C(UltimaRegistrazionePN),
    RAVO_C(PlafondIvaIniziale),
    RAVO_C(PlafondIvaResiduo),
    RAVO_C(ProgressivoXMovimenti),
    RAVO_C(UltimoAzzStorico),
    RAVO_C(DebitoIvaAnnoPrec),
    RAVO_C(ImpIVACalcoloAcconto),
    RAVO_C(AcqIntraPerPrecedente),
    RAVO_C(AcqIntraEserPrecedente),
    RAVO_C(UltimaRettificaIntra),
    RAVO_C(InizioAnnoFiscale),
    RAVO_C(DataUltimoVersamento),
    RAVO_C(ValoreTotImpComp),
    RAVO_C(CreditoIVAInizioAnnoUt),
    RAVO_C(DataInizioPNValida),
    RAVO_C(DataFinePNValida),
    RAVO_C(DataUltimoCalcoloAmm),
    RAVO_C(DataUltimoLibroCespiti),
};
#undef RAVO_C
// Stops the build when an entry is dropped or added by accident; change the number together with
// the list and the table.
static_assert(std::size(kColonne) == 31);

// An updater: adds the row when the table is empty, assigns its columns, stamps
// and updates once, without the ownership question.
bool Aggiorna(const db::ConnectionPtr& cn, const std::vector<Assegnazione>& valori, const Variant& clientID,
              qint32 hWnd) {
    // The recordset is opened for writing, and only the columns in valori are assigned, so each
    // caller leaves the other counters of the row as they were.
    db::Recordset rs;
    rs.Open(kSelect, cn, db::LockType::Optimistic);
    // SalvaRiga needs a variable for its cancel answer; with the last argument false the ownership
    // question is off, so the answer is not passed on.
    bool cancel = false;
    return setup::SalvaRiga(rs, valori, clientID, hWnd, cancel, false);
}

// A date column of the row: the date, or "" when it is Null or there is no row.
Variant DataDellaRiga(const db::ConnectionPtr& cn, const QString& colonna, const QString& alias) {
    db::Recordset rs;
    // Names of columns and tables cannot be bound to ? parameters, so they are put into the text;
    // the callers here pass literals. The value must then be read back by its alias, not by its
    // column name: UltimoScaricoPN, for example, comes back as DataUltimoScaricoPN.
    rs.Open(QStringLiteral("SELECT [%1] AS [%2] FROM [%3]").arg(colonna, alias, kTabella), cn);
    if (rs.Eof()) return Variant(QString());
    return Campo(rs, alias, Variant(QString()));
}

// Gives the number after the stored one and writes nothing: with 57 stored it returns 58, and
// again 58 until AggiornaProgressivo saves a new value. The first number of a series is 1, both
// when its row does not exist and when ProgressivoPartite is Null, which counts as 0.
qint32 ProssimoProgressivo(const db::ConnectionPtr& cn, const QString& indicatore) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [ProgressivoPartite] FROM [Progressivi Scadenze] WHERE [IndicatoreFisso]=?"), cn,
            db::LockType::ReadOnly, {Variant(indicatore)});
    if (rs.Eof()) return 1;
    return modComuniRavo::ConvertiInLong(Campo(rs, QStringLiteral("ProgressivoPartite"), Variant(0))) + 1;
}

// Stores valore as it comes, without comparing it with the number already there, so a lower value
// sets the series back. The caller passes the number it has used, not the next one, because
// ProssimoProgressivo adds the 1.
bool AggiornaProgressivo(const db::ConnectionPtr& cn, const QString& indicatore, const Variant& valore,
                         const Variant& clientID, qint32 hWnd) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Progressivi Scadenze] WHERE [IndicatoreFisso]=?"), cn,
            db::LockType::Optimistic, {Variant(indicatore)});
    std::vector<Assegnazione> a;
    // A new row needs its key as well, otherwise the WHERE on IndicatoreFisso would not find it at
    // the next call. An existing row already has the key, and only its number is assigned.
    if (rs.Eof()) a.push_back({QStringLiteral("IndicatoreFisso"), Variant(indicatore)});
    a.push_back({QStringLiteral("ProgressivoPartite"), valore});
    bool cancel = false;
    return setup::SalvaRiga(rs, a, clientID, hWnd, cancel, false);
}

} // namespace

bool clsProgAzienda::LocalizzaRecord(db::Recordset& T, const Variant& clientID, qint32 hWnd) {
    return setup::LocalizzaEMarca(T, cn, kSelect, {}, clientID, hWnd);
}

// Writes all the listed columns together, so valori must hold the complete row and not just the
// changed fields. Unlike the other updaters here it asks the ownership question, and Cancel
// carries the outcome back to the caller.
bool clsProgAzienda::SalvaRecord(const ProgressiviAzienda& valori, const Variant& clientID, qint32 hWnd,
                                 bool& Cancel) {
    db::Recordset rs;
    rs.Open(kSelect, cn, db::LockType::Optimistic);
    return setup::SalvaRiga(rs, setup::Assegnazioni(valori, kColonne), clientID, hWnd, Cancel, true);
}

// Despite its name it returns the next number to use, not the last one used: 120 stored gives 121,
// while a Null or an absent row gives 1. Nothing is saved until AggiornaNumeroUltimaRegStorico is
// called.
qint32 clsProgAzienda::GetNumeroUltimaRegStorico() {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [ProgressivoXMovimenti] FROM [Progressivi Azienda Ravo]"), cn);
    if (rs.Eof()) return 1;
    return modComuniRavo::ConvertiInLong(Campo(rs, QStringLiteral("ProgressivoXMovimenti"), Variant(0))) + 1;
}

// The stored number can only grow here. With 120 stored, passing 121 writes 121, while passing 100
// or 120 assigns no column; SalvaRiga is called in either case, with an empty list in the second.
bool clsProgAzienda::AggiornaNumeroUltimaRegStorico(qint32 ProgressivoXMovimenti, const Variant& clientID,
                                                    qint32 hWnd) {
    db::Recordset rs;
    rs.Open(kSelect, cn, db::LockType::Optimistic);
    std::vector<Assegnazione> a;
    // An empty table counts as 0, so the first positive number is accepted. The row has to be read
    // before SalvaRiga, which works on this same recordset.
    const qint32 memorizzato =
        rs.Eof() ? 0 : modComuniRavo::ConvertiInLong(Campo(rs, QStringLiteral("ProgressivoXMovimenti"), Variant(0)));
    if (ProgressivoXMovimenti > memorizzato)
        a.push_back({QStringLiteral("ProgressivoXMovimenti"), Variant(ProgressivoXMovimenti)});
    bool cancel = false;
    return setup::SalvaRiga(rs, a, clientID, hWnd, cancel, false);
}

// "SCA" and "DOC" pick two independent series of [Progressivi Scadenze]. The update methods below
// must use the same codes, or the number would be read from one row and saved in another.
qint32 clsProgAzienda::GetProgressivoScadenze() { return ProssimoProgressivo(cn, QStringLiteral("SCA")); }
qint32 clsProgAzienda::GetProgressivoDocumenti() { return ProssimoProgressivo(cn, QStringLiteral("DOC")); }

bool clsProgAzienda::AggiornaProgressivoScadenze(const Variant& ProgressivoPartite, const Variant& clientID,
                                                 qint32 hWnd) {
    return AggiornaProgressivo(cn, QStringLiteral("SCA"), ProgressivoPartite, clientID, hWnd);
}

bool clsProgAzienda::AggiornaProgressivoDocumenti(const Variant& ProgressivoPartite, const Variant& clientID,
                                                  qint32 hWnd) {
    return AggiornaProgressivo(cn, QStringLiteral("DOC"), ProgressivoPartite, clientID, hWnd);
}

// The date of the last print, the line number and the debit and credit totals are saved in one
// update, so that the next print of the journal resumes from figures that belong together.
bool clsProgAzienda::AggiornaProgressiviLibroGiornale(const Variant& UltimaStampaGiornale,
                                                      const Variant& NumRigaLibroGiornale,
                                                      const Variant& ProgDareLibroGiornale,
                                                      const Variant& ProgAvereLibroGiornale, const Variant& clientID,
                                                      qint32 hWnd) {
    return Aggiorna(cn,
                    {{QStringLiteral("UltimaStampaGiornale"), UltimaStampaGiornale},
                     {QStringLiteral("NumRigaLibroGiornale"), NumRigaLibroGiornale},
                     {QStringLiteral("ProgDareLibroGiornale"), ProgDareLibroGiornale},
                     {QStringLiteral("ProgAvereLibroGiornale"), ProgAvereLibroGiornale}},
                    clientID, hWnd);
}

// The outputs are filled even when the result is false: without a row the date becomes an empty
// text and the three numbers 0. A caller can therefore start a first journal from these values,
// and use the result only to know whether the row exists.
bool clsProgAzienda::GetProgressiviLibroGiornale(Variant& UltimaStampaGiornale, Variant& NumRigaLibroGiornale,
                                                 Variant& ProgDareLibroGiornale, Variant& ProgAvereLibroGiornale) {
    db::Recordset rs;
    rs.Open(kSelect, cn);
    const bool riga = !rs.Eof();
    const Variant zero(qint16(0));
    UltimaStampaGiornale = riga ? Campo(rs, QStringLiteral("UltimaStampaGiornale"), Variant(QString())) : Variant(QString());
    NumRigaLibroGiornale = riga ? Campo(rs, QStringLiteral("NumRigaLibroGiornale"), zero) : zero;
    ProgDareLibroGiornale = riga ? Campo(rs, QStringLiteral("ProgDareLibroGiornale"), zero) : zero;
    ProgAvereLibroGiornale = riga ? Campo(rs, QStringLiteral("ProgAvereLibroGiornale"), zero) : zero;
    return riga;
}

// All nine outputs fall back to a numeric 0, including UltimaLiquidazioneIva, which is a date.
// Callers must expect 0 there when no settlement is recorded, and not the empty text that
// GetProgressiviLibroGiornale gives for its date.
bool clsProgAzienda::GetProgressiviLiquidazioneIva(Variant& DebitoIvaAnnoPrec, Variant& ImpIVACalcoloAcconto,
                                                   Variant& UltimaLiquidazioneIva, Variant& CreditoIVAInizioAnno,
                                                   Variant& CreditoIVAInizioAnnoUt, Variant& CodIvaPerPrec,
                                                   Variant& PlafondIvaIniziale, Variant& PlafondIvaResiduo,
                                                   Variant& ValoreTotImpComp) {
    db::Recordset rs;
    rs.Open(kSelect, cn);
    const bool riga = !rs.Eof();
    const Variant zero(qint16(0));
    // Each column name sits beside the address of the caller's variable that receives it; a wrong
    // pairing would compile and silently swap two amounts, as all the outputs have the same type.
    const std::pair<const char*, Variant*> uscite[] = {
        {"DebitoIvaAnnoPrec", &DebitoIvaAnnoPrec},       {"ImpIVACalcoloAcconto", &ImpIVACalcoloAcconto},
        {"UltimaLiquidazioneIva", &UltimaLiquidazioneIva}, {"CreditoIVAInizioAnno", &CreditoIVAInizioAnno},
        {"CreditoIVAInizioAnnoUt", &CreditoIVAInizioAnnoUt}, {"CodIvaPerPrec", &CodIvaPerPrec},
        {"PlafondIvaIniziale", &PlafondIvaIniziale},     {"PlafondIvaResiduo", &PlafondIvaResiduo},
        {"ValoreTotImpComp", &ValoreTotImpComp}};
    for (const auto& [colonna, uscita] : uscite)
        *uscita = riga ? Campo(rs, QString::fromLatin1(colonna), zero) : zero;
    return riga;
}

// Covers 27 of the 31 columns in kColonne: DataInizioPNValida, DataFinePNValida,
// DataUltimoCalcoloAmm and DataUltimoLibroCespiti keep their values, and so do the series in
// [Progressivi Scadenze]. With DataAperturaBilancio set to NULL, AperturaEsercizioAperto returns
// an invalid date, and AvvisoEsercizioChiuso then gives no warning.
bool clsProgAzienda::AzzeraProgressiviAzienda() {
    // InizioAnnoFiscale is a date: its "0" is the language's day 0, 30/12/1899.
    cn->Execute(QStringLiteral(
                    "UPDATE [Progressivi Azienda Ravo] SET [DataAperturaBilancio]=NULL, [UltimaStampaGiornale]=NULL, "
                    "[UltimaLiquidazioneIva]=NULL, [UltimoScaricoPN]=NULL, [NumRigaLibroGiornale]=0, "
                    "[ProgDareLibroGiornale]=0, [ProgAvereLibroGiornale]=0, [CreditoIVAInizioAnno]=0, "
                    "[CodIvaPerPrec]=0, [NumClientiInAllegato]=0, [ImpClientiInAllegato]=0, "
                    "[NumFornitoriInAllegato]=0, [ImpFornitoriInAllegato]=0, [UltimaRegistrazionePN]=0, "
                    "[PlafondIvaIniziale]=0, [PlafondIvaResiduo]=0, [ProgressivoXMovimenti]=0, "
                    "[UltimoAzzStorico]=NULL, [DebitoIvaAnnoPrec]=0, [ImpIVACalcoloAcconto]=0, "
                    "[AcqIntraPerPrecedente]=0, [AcqIntraEserPrecedente]=0, [UltimaRettificaIntra]=0, "
                    "[InizioAnnoFiscale]=?, [DataUltimoVersamento]=NULL, [ValoreTotImpComp]=0, "
                    "[CreditoIVAInizioAnnoUt]=0"),
                {Variant(QDate(1899, 12, 30))});
    // As in the resets below, true means that the statement was executed, not that a row was
    // changed: an UPDATE on an empty table touches nothing and does not add the row.
    return true;
}

bool clsProgAzienda::AzzeraProgressiviPlafond() {
    cn->Execute(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [PlafondIvaIniziale]=0, [PlafondIvaResiduo]=0"));
    return true;
}

// Clears CreditoIVAInizioAnnoUt but not CreditoIVAInizioAnno, a separate column with a similar
// name that keeps its amount.
bool clsProgAzienda::AzzeraProgressiviLiquidazione() {
    cn->Execute(
        QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [ValoreTotImpComp]=0, [CreditoIVAInizioAnnoUt]=0"));
    return true;
}

// After this GetProgressiviLiquidazioneIva returns 0 for the date, its default for a Null.
bool clsProgAzienda::AzzeraUltimaLiquidazioneIva() {
    cn->Execute(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [UltimaLiquidazioneIva]=NULL"));
    return true;
}

// UltimaStampaGiornale is left alone, so GetDataUltimaStampaGiornale still returns the last print
// date although lines and totals restart from 0.
bool clsProgAzienda::AzzeraProgressiviLibroGiornale() {
    cn->Execute(QStringLiteral("UPDATE [Progressivi Azienda Ravo] SET [NumRigaLibroGiornale]=0, "
                               "[ProgDareLibroGiornale]=0, [ProgAvereLibroGiornale]=0"));
    return true;
}

// Of the columns read by GetProgressiviLiquidazioneIva, it leaves DebitoIvaAnnoPrec,
// ImpIVACalcoloAcconto, CreditoIVAInizioAnno and PlafondIvaIniziale unchanged: the first three
// have their own updaters below.
bool clsProgAzienda::AggiornaProgressiviLiquidazioneIva(const QDateTime& UltimaLiquidazioneIva,
                                                        Currency PlafondIvaResiduo, Currency CodIvaPerPrec,
                                                        Currency CreditoIVAInizioAnnoUt, Currency ValoreTotImpComp,
                                                        const Variant& clientID, qint32 hWnd) {
    return Aggiorna(cn,
                    {{QStringLiteral("UltimaLiquidazioneIva"), Variant(UltimaLiquidazioneIva)},
                     {QStringLiteral("PlafondIvaResiduo"), Variant(PlafondIvaResiduo)},
                     {QStringLiteral("CodIvaPerPrec"), Variant(CodIvaPerPrec)},
                     {QStringLiteral("CreditoIVAInizioAnnoUt"), Variant(CreditoIVAInizioAnnoUt)},
                     {QStringLiteral("ValoreTotImpComp"), Variant(ValoreTotImpComp)}},
                    clientID, hWnd);
}

// Does not move UltimaLiquidazioneIva: the annual step changes the credits and CodIvaPerPrec,
// while the date stays that of the last call to AggiornaProgressiviLiquidazioneIva.
bool clsProgAzienda::AggiornaProgressiviLiquidazioneIvaAnnuali(Currency CreditoIVAInizioAnno, Currency CodIvaPerPrec,
                                                               Currency CreditoIVAInizioAnnoUt,
                                                               const Variant& clientID, qint32 hWnd) {
    return Aggiorna(cn,
                    {{QStringLiteral("CreditoIVAInizioAnno"), Variant(CreditoIVAInizioAnno)},
                     {QStringLiteral("CodIvaPerPrec"), Variant(CodIvaPerPrec)},
                     {QStringLiteral("CreditoIVAInizioAnnoUt"), Variant(CreditoIVAInizioAnnoUt)}},
                    clientID, hWnd);
}

bool clsProgAzienda::AggiornaProgressiviLiquidazioneIvaAcconto(Currency DebitoIvaAnnoPrec,
                                                               Currency ImpIVACalcoloAcconto,
                                                               const Variant& clientID, qint32 hWnd) {
    return Aggiorna(cn,
                    {{QStringLiteral("DebitoIvaAnnoPrec"), Variant(DebitoIvaAnnoPrec)},
                     {QStringLiteral("ImpIVACalcoloAcconto"), Variant(ImpIVACalcoloAcconto)}},
                    clientID, hWnd);
}

Variant clsProgAzienda::GetDataUltimoScaricoPrimaNota() {
    return DataDellaRiga(cn, QStringLiteral("UltimoScaricoPN"), QStringLiteral("DataUltimoScaricoPN"));
}

Variant clsProgAzienda::GetDataUltimaStampaGiornale() {
    return DataDellaRiga(cn, QStringLiteral("UltimaStampaGiornale"), QStringLiteral("UltimaStampaGiornale"));
}

bool clsProgAzienda::AggiornaDataUltimoScarico(const QDateTime& UltimoScaricoPN, const Variant& clientID,
                                               qint32 hWnd) {
    return Aggiorna(cn, {{QStringLiteral("UltimoScaricoPN"), Variant(UltimoScaricoPN)}}, clientID, hWnd);
}

bool clsProgAzienda::AggiornaDataAperturaBilancio(const QDateTime& DataAperturaBilancio, const Variant& clientID,
                                                  qint32 hWnd) {
    return Aggiorna(cn, {{QStringLiteral("DataAperturaBilancio"), Variant(DataAperturaBilancio)}}, clientID, hWnd);
}

// The stored opening date, which changes only when it is saved or reset;
// GetDataLogicaAperturaBilancio instead computes one from today's date. The two can differ, for
// instance when a new fiscal year has begun by the calendar but the year change has not been
// recorded.
Variant clsProgAzienda::GetDataAperturaBilancio() {
    return DataDellaRiga(cn, QStringLiteral("DataAperturaBilancio"), QStringLiteral("DataAperturaContabile"));
}

// Turns the empty text of a Null or absent row into an invalid QDate, so callers test isValid().
// DateValue keeps the day and drops any time of day, which makes comparisons between dates exact.
QDate clsProgAzienda::AperturaEsercizioAperto() {
    const Variant d = GetDataAperturaBilancio();
    return vb::IsDate(d) ? vb::DateValue(d).date() : QDate();
}

// Queued form of AperturaEsercizioAperto, with the same rule: letta receives an invalid date when
// there is no row or no date. The callback is moved into the reader and may run after this method
// has returned, so whatever it captures by reference must still exist then.
void clsProgAzienda::AccodaAperturaEsercizioAperto(std::function<void(const QDate&)> letta) {
    cn->AccodaLettura(QStringLiteral("SELECT [DataAperturaBilancio] FROM [%1]").arg(kTabella), {},
                      [letta = std::move(letta)](const db::ResultSet& rs) {
                          const Variant d = rs.rows > 0 ? rs.at(0, 0) : Variant();
                          letta(vb::IsDate(d) ? vb::DateValue(d).date() : QDate());
                      });
}

// Returns an empty text when there is nothing to warn about, and that includes an unknown date on
// either side. The opening day itself belongs to the open year: with apertura 01/01/2024, a
// competenza of 01/01/2024 gives no warning, while 31/12/2023 does.
QString clsProgAzienda::AvvisoEsercizioChiuso(const QDate& competenza, const QDate& apertura) {
    if (!competenza.isValid() || !apertura.isValid() || competenza >= apertura) return QString();
    // Capital MM is the month in Qt formats. The closing date shown is the day before the opening,
    // so an opening on 01/07/2024 proposes a closing on 30/06/2024.
    const QString formato = QStringLiteral("dd/MM/yyyy");
    // The user is told where and how: the year change writes its entries again only
    // once the old ones are gone, and proposes the next year unless given the dates.
    return QStringLiteral("La registrazione ha competenza %1, in un esercizio già chiuso con il cambio esercizio "
                          "(il nuovo esercizio è aperto dal %2): le scritture di chiusura e di apertura "
                          "dell'esercizio vanno rifatte. Per rifarle: da Contabilità, \"Prima nota\", cancellare le "
                          "registrazioni di chiusura e di apertura di bilancio; poi da Contabilità, \"Cambio esercizio "
                          "contabile\", ripetere il cambio esercizio con la chiusura al %3 e l'apertura al %2.")
        .arg(competenza.toString(formato), apertura.toString(formato), apertura.addDays(-1).toString(formato));
}

// Does not read the table: it depends on the closing month and on today. With month 6 and today
// 10/03/2024 the fiscal year began on 01/07/2023. A month outside 0..12 raises error 5 and a value
// that is no number error 13.
Variant clsProgAzienda::GetDataLogicaAperturaBilancio(const Variant& avar_MeseChiusuraFiscale) {
    return Variant(clsParametriAzienda::DataAperturaEsercizio(avar_MeseChiusuraFiscale, vb::Date().date()));
}

// The last journal print and the two limits of the valid entry period come from one read of the
// row. Each is an empty text when not set, so callers must check for a date before comparing;
// false means only that the row is absent.
bool clsProgAzienda::GetProgressiviPrimaNota(Variant& UltimaStampaGiornale, Variant& DataInizioPNValida,
                                             Variant& DataFinePNValida) {
    db::Recordset rs;
    rs.Open(kSelect, cn);
    const bool riga = !rs.Eof();
    const Variant vuoto{QString()};
    UltimaStampaGiornale = riga ? Campo(rs, QStringLiteral("UltimaStampaGiornale"), vuoto) : vuoto;
    DataInizioPNValida = riga ? Campo(rs, QStringLiteral("DataInizioPNValida"), vuoto) : vuoto;
    DataFinePNValida = riga ? Campo(rs, QStringLiteral("DataFinePNValida"), vuoto) : vuoto;
    return riga;
}

Variant clsProgAzienda::GetDataUltimoCalcoloAmm() {
    return DataDellaRiga(cn, QStringLiteral("DataUltimoCalcoloAmm"), QStringLiteral("DataUltimoCalcoloAmm"));
}

Variant clsProgAzienda::GetDataUltimoLibroCespiti() {
    return DataDellaRiga(cn, QStringLiteral("DataUltimoLibroCespiti"), QStringLiteral("DataUltimoLibroCespiti"));
}

bool clsProgAzienda::AggiornaDataUltimoCalcoloAmm(const QDateTime& DataUltimoCalcoloAmm, const Variant& clientID,
                                                  qint32 hWnd) {
    return Aggiorna(cn, {{QStringLiteral("DataUltimoCalcoloAmm"), Variant(DataUltimoCalcoloAmm)}}, clientID, hWnd);
}

bool clsProgAzienda::AggiornaDataUltimoLibroCespiti(const QDateTime& DataUltimoLibroCespiti, const Variant& clientID,
                                                    qint32 hWnd) {
    return Aggiorna(cn, {{QStringLiteral("DataUltimoLibroCespiti"), Variant(DataUltimoLibroCespiti)}}, clientID,
                    hWnd);
}

} // namespace ravo
