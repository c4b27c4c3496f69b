// clsParametriAzienda: general and accounting parameters of the company.
#include "clsParametriAzienda.h"
#include "SetupUtil.h"
#include "core/modComuniRavo.h"
#include "core/modFWRavo.h"
#include "db/DbError.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"

namespace ravo {

using setup::Campo;
using setup::Colonna;
using setup::Testo;

namespace {

// Reads and saves the company parameters kept in [Tabella Azienda] and [Parametri Ravo], each
// queried without a WHERE and used as a one-row table. The two large saves map struct members to
// columns through tables of member pointers. Most getters go through LetturaUnica and put defaults
// in place of a missing row. The fiscal-year dates are worked out from the closing month alone.
// GetParametriGlobali stands apart: it retries on a lock, catches errors and shows a message, and
// the initialiser at the end of the file registers it as the loader of the global parameters.
const QString kTabellaAzienda = QStringLiteral("Tabella Azienda");
const QString kParametriRavo = QStringLiteral("Parametri Ravo");

// Column names here contain spaces and slashes, so each is paired with its member by hand.
// [Decimali quantità] and [Decimali prezzi valuta conto], which GetParametriGlobali reads, are not
// in the list and so are not written by SalvaRecord.
const Colonna<ParametriGenerali> kColonneGenerali[] = {
    {"Valuta di conto", &ParametriGenerali::Valuta_di_conto},
    {"Simbolo valuta conto", &ParametriGenerali::Simbolo_valuta_conto},
    {"Descrizione valuta conto", &ParametriGenerali::Descrizione_valuta_conto},
    {"Cambio fisso LIRE/EURO", &ParametriGenerali::Cambio_fisso_LIRE_EURO},
    {"Data reale passaggio EURO", &ParametriGenerali::Data_reale_passaggio_EURO},
    {"Data logica passaggio EURO", &ParametriGenerali::Data_logica_passaggio_EURO},
    {"Codice valuta EURO", &ParametriGenerali::CodiceValuta_EURO},
    {"Codice valuta LIRE", &ParametriGenerali::CodiceValuta_LIRE},
    {"Decimali importi", &ParametriGenerali::Decimali_importi},
    {"Decimali cambi", &ParametriGenerali::Decimali_Cambi},
    {"Mese chiusura fiscale", &ParametriGenerali::Mese_chiusura_fiscale},
    {"IAutorizBolliVirt", &ParametriGenerali::IAutorizBolliVirt},
    {"ModalitaContabilizzEffetti", &ParametriGenerali::ModalitaContabilizzEffetti},
};

// Makes the column name out of the member name, so the two must be spelled alike: renaming a
// member of ParametriRavo also changes the column that is written.
#define RAVO_P(name) {#name, &ParametriRavo::name}
const Colonna<ParametriRavo> kColonneParametriRavo[] = {
    RAVO_P(NumRegIVAVendite), RAVO_P(NumRegIVAVenditeLiq), RAVO_P(NumRegIvaAcquisti), RAVO_P(NumRegIVAAcquistiLiq),
    RAVO_P(NumRegIVACorrispScorp), RAVO_P(NumRegIVACorrispScorpLiq), RAVO_P(NumRegIVACorrispVentil),
    RAVO_P(NumRegIVACorrispVentilLiq), RAVO_P(NumRegIVASospensione),
    RAVO_P(GruppoConto1Fornitori), RAVO_P(GruppoConto2Fornitori), RAVO_P(GruppoConto3Fornitori),
    RAVO_P(GruppoConto4Fornitori), RAVO_P(GruppoConto5Fornitori),
    RAVO_P(GruppoConto1Clienti), RAVO_P(GruppoConto2Clienti), RAVO_P(GruppoConto3Clienti),
    RAVO_P(GruppoConto4Clienti), RAVO_P(GruppoConto5Clienti),
    RAVO_P(IndGiornMacchina), RAVO_P(GestioneStoricoContabile), RAVO_P(GestionePartiteAperte),
    RAVO_P(GestioneLingue), RAVO_P(DescrizSupplemRegIVA), RAVO_P(PeriodicitaLiquidazione),
    RAVO_P(GestMonteAcquistiUnico),
    RAVO_P(ParaRavoCampoLibero1), RAVO_P(ParaRavoCampoLibero2), RAVO_P(ParaRavoCampoLibero3),
    RAVO_P(ParaRavoCampoLibero4), RAVO_P(ParaRavoCampoLibero5), RAVO_P(ParaRavoCampoLibero6),
    RAVO_P(ParaRavoCampoLibero7), RAVO_P(ParaRavoCampoLibero8),
    RAVO_P(ModalitaRiepilogoCessioni), RAVO_P(ModalitaRiepilogoAcquisti), RAVO_P(GestioneProrataIVA),
    RAVO_P(PercentualeProrata), RAVO_P(IVAArt74Ter), RAVO_P(CodIVA74Ter), RAVO_P(IndValoreStatisticoAcquisti),
    RAVO_P(IndValoreStatisticoCessioni), RAVO_P(GestDataCompetenzaIVA), RAVO_P(RifLibGioRegistriIVA),
    RAVO_P(RifDocContrRegistriIVA), RAVO_P(IndOrdinamRegistriIVA), RAVO_P(IndIVAAutotrasportatori),
    RAVO_P(VersamentoIVA4Trim), RAVO_P(NumDecIntra), RAVO_P(NumDecLiquidazione), RAVO_P(NumPagineAutoRegIVA),
    RAVO_P(NumPagineAutoLibGior), RAVO_P(TipoRegLiquidazione), RAVO_P(NumRegLiquidazione),
};
#undef RAVO_P
// Stops the build when an entry is added or dropped without changing the count. It does not notice
// an entry that is listed twice in place of another.
static_assert(std::size(kColonneParametriRavo) == 54);

// Gives the column name of one account group: k = 2 with clienti true gives "GruppoConto2Clienti".
// Valid names exist for k from 1 to 5.
QString Gruppo(int k, bool clienti) {
    return QStringLiteral("GruppoConto%1%2").arg(k).arg(clienti ? QStringLiteral("Clienti") : QStringLiteral("Fornitori"));
}

// A single column of the first row of a table, or nothing when the table is empty.
struct LetturaUnica {
    db::Recordset rs;
    // Must be tested before a column is read: on an empty table the recordset has no current row.
    bool riga = false;
    // Both names go into the SQL as text, not as bound parameters, so callers pass only literals
    // and constants of this file. The table name gets its brackets here; a column list must bring
    // its own.
    LetturaUnica(const db::ConnectionPtr& cn, const QString& tabella, const QString& colonne = QStringLiteral("*")) {
        rs.Open(QStringLiteral("SELECT %1 FROM [%2]").arg(colonne, tabella), cn);
        riga = !rs.Eof();
    }
};

// The closing month as a whole number 0..12, as the fiscal-year rule reads it.
int MeseChiusura(const Variant& mese) {
    // Null and Empty are told apart: a Null month is an error, while an Empty one counts as 0,
    // which leads to the same 1 January opening as 12.
    if (mese.isNull()) throw RuntimeError(err::InvalidUseOfNull, QStringLiteral("Mese di chiusura fiscale non indicato."));
    if (mese.isEmpty()) return 0;
    // Text is tested before the conversion below, so that the error can quote what was entered.
    if (mese.isString() && !vb::IsNumeric(mese))
        throw RuntimeError(err::TypeMismatch,
                           QStringLiteral("Mese di chiusura fiscale non valido: \"%1\".").arg(*mese.get<QString>()));
    const double m = mese.toDouble();
    // The cast drops decimals, so 6.5 differs from 6 and is refused, as are -1 and 13.
    if (m != double(qint64(m)) || m < 0 || m > 12)
        throw RuntimeError(err::InvalidProcedureCall,
                           QStringLiteral("Mese di chiusura fiscale non valido: %1.").arg(vb::CStr(mese)));
    return int(m);
}

// The year opens on the first day of the month after the closing one. With closing month 6, m is
// 7: on 15/03/2024, 7 > 3 gives 01/07/2023, and on 10/09/2024 it gives 01/07/2024. A day in the
// opening month itself already belongs to the new year.
QDate AperturaEsercizio(const Variant& meseChiusura, const QDate& oggi) {
    int m = MeseChiusura(meseChiusura) + 1;
    // Closing month 12 gives 13, which QDate would reject as a month. As 1 it is never later than
    // the current month, so the opening is 1 January of the current year.
    if (m == 13) m = 1;
    const int anno = m > oggi.month() ? oggi.year() - 1 : oggi.year();
    return QDate(anno, m, 1);
}

} // namespace

// ---------------------------------------------------------------- fiscal year

QString clsParametriAzienda::DataAperturaEsercizio(const Variant& meseChiusura, const QDate& oggi) {
    return AperturaEsercizio(meseChiusura, oggi).toString(QStringLiteral("dd/MM/yyyy"));
}

// Takes the day before the opening, which leaves month lengths and leap years to QDate: closing
// month 2 on 10/05/2024 opens on 01/03/2024, and the previous year closed on 29/02/2024.
QString clsParametriAzienda::DataChiusuraEsercizioPrecedente(const Variant& meseChiusura, const QDate& oggi) {
    return AperturaEsercizio(meseChiusura, oggi).addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
}

// Applies the rule to today's date. An invalid month raises the error from MeseChiusura, which is
// not caught here.
Variant clsParametriAzienda::GetDataLogicaAperturaBilancio(const Variant& avar_MeseChiusuraFiscale) {
    return Variant(DataAperturaEsercizio(avar_MeseChiusuraFiscale, vb::Date().date()));
}

Variant clsParametriAzienda::GetDataLogicaChiusuraBilancio(const Variant& avar_MeseChiusuraFiscale) {
    return Variant(DataChiusuraEsercizioPrecedente(avar_MeseChiusuraFiscale, vb::Date().date()));
}

// ---------------------------------------------------------------- opening and saving

bool clsParametriAzienda::LocalizzaRecord(db::Recordset& T, const Variant& clientID, qint32 hWnd) {
    return setup::LocalizzaEMarca(T, cn, QStringLiteral("SELECT [Tabella Azienda].* FROM [Tabella Azienda]"), {},
                                  clientID, hWnd);
}

bool clsParametriAzienda::LocalizzaRecordParametriRavo(db::Recordset& T, const Variant& clientID, qint32 hWnd) {
    return setup::LocalizzaEMarca(T, cn, QStringLiteral("SELECT [Parametri Ravo].* FROM [Parametri Ravo]"), {},
                                  clientID, hWnd);
}

bool clsParametriAzienda::SalvaRecord(const ParametriGenerali& valori, const Variant& clientID, qint32 hWnd,
                                      bool& Cancel) {
    db::Recordset rs;
    setup::ApriTabella(rs, cn, kTabellaAzienda, true);
    // The optional parts of the row stay outside this save: only the columns of kColonneGenerali
    // are passed on, so a new parameter needs a struct member and an entry there.
    return setup::SalvaRiga(rs, setup::Assegnazioni(valori, kColonneGenerali), clientID, hWnd, Cancel, true);
}

bool clsParametriAzienda::SalvaRecordParametriRavo(const ParametriRavo& valori, const Variant& clientID, qint32 hWnd,
                                                   bool& Cancel) {
    db::Recordset rs;
    setup::ApriTabella(rs, cn, kParametriRavo, true);
    return setup::SalvaRiga(rs, setup::Assegnazioni(valori, kColonneParametriRavo), clientID, hWnd, Cancel, true);
}

// Saves five columns of the row that SalvaRecordParametriRavo also writes. None of them is in
// kColonneParametriRavo, so neither save carries values for the other's columns.
bool clsParametriAzienda::SalvaRecordParametriRavo2(const Variant& SogliaAmmIntegrale,
                                                    const Variant& PercAbbattimAmmAnno1,
                                                    const Variant& PercManutenzioniDeducibili,
                                                    const Variant& regimeContabile,
                                                    const Variant& RegIVASemSoloContiEco, const Variant& clientID,
                                                    qint32 hWnd, bool& Cancel) {
    db::Recordset rs;
    setup::ApriTabella(rs, cn, kParametriRavo, true);
    return setup::SalvaRiga(rs,
                            {{QStringLiteral("SogliaAmmIntegrale"), SogliaAmmIntegrale},
                             {QStringLiteral("PercAbbattimAmmAnno1"), PercAbbattimAmmAnno1},
                             {QStringLiteral("PercManutenzioniDeducibili"), PercManutenzioniDeducibili},
                             {QStringLiteral("regimeContabile"), regimeContabile},
                             {QStringLiteral("RegIVASemSoloContiEco"), RegIVASemSoloContiEco}},
                            clientID, hWnd, Cancel, true);
}

// ---------------------------------------------------------------- account groups

Variant clsParametriAzienda::GetIndClienteFornitore(const Variant& sottoconto) {
    // An account left blank is answered without a query.
    if (sottoconto.isEmpty() || (sottoconto.isString() && sottoconto.get<QString>()->isEmpty()))
        return Variant(QString());
    LetturaUnica l(cn, kParametriRavo);
    if (!l.riga || sottoconto.isNull()) return Variant(QString());
    // Groups are compared with the first four characters: account "14010025" belongs to the group
    // stored as "1401". The match is exact, so a group stored with three characters does not cover
    // a longer account. A blank group cannot match, because the prefix here has at least one
    // character.
    const QString prefisso = vb::Left(sottoconto, 4);
    // Customers are searched first, so a group listed on both sides gives "C".
    for (bool clienti : {true, false})
        for (int k = 1; k <= 5; ++k)
            if (Testo(l.rs, Gruppo(k, clienti)) == prefisso)
                return Variant(clienti ? QStringLiteral("C") : QStringLiteral("F"));
    return Variant(QString());
}

bool clsParametriAzienda::GetGruppiContiCliFor(std::array<Variant, 5>& GruppiContiClienti,
                                               std::array<Variant, 5>& GruppiContiFornitori) {
    LetturaUnica l(cn, kParametriRavo);
    // Groups are numbered 1 to 5 and the arrays 0 to 4. All ten entries are assigned even without
    // a row, so no value from an earlier call is left in them.
    for (int k = 1; k <= 5; ++k) {
        GruppiContiClienti[k - 1] = l.riga ? Testo(l.rs, Gruppo(k, true)) : QString();
        GruppiContiFornitori[k - 1] = l.riga ? Testo(l.rs, Gruppo(k, false)) : QString();
    }
    return l.riga;
}

// ---------------------------------------------------------------- getters

bool clsParametriAzienda::GetParametriPrimaNota(ParametriPrimaNota& o) {
    LetturaUnica l(cn, kParametriRavo);
    // One default serves both for a missing row and as the fallback given to Campo.
    // GetParametriIva needs the two kept apart and has its own version.
    auto v = [&](const char* col, const Variant& def) {
        return l.riga ? Campo(l.rs, QString::fromLatin1(col), def) : def;
    };
    const Variant zero(QStringLiteral("0"));
    o.NumRegIVAVendite = v("NumRegIVAVendite", zero);
    o.NumRegIvaAcquisti = v("NumRegIvaAcquisti", zero);
    o.NumRegIVACorrispScorp = v("NumRegIVACorrispScorp", zero);
    o.NumRegIVACorrispVentil = v("NumRegIVACorrispVentil", zero);
    o.NumRegIVASospensione = v("NumRegIVASospensione", zero);
    o.GestDataCompetenzaIVA = v("GestDataCompetenzaIVA", zero);
    for (int k = 1; k <= 5; ++k) {
        o.GruppiContiClienti[k - 1] = l.riga ? Campo(l.rs, Gruppo(k, true), Variant(QString())) : Variant(QString());
        o.GruppiContiFornitori[k - 1] = l.riga ? Campo(l.rs, Gruppo(k, false), Variant(QString())) : Variant(QString());
    }
    // The fallback is "12", the calendar year, not the zero used for the other parameters.
    o.MeseChiusuraFiscale = v("MeseChiusuraFiscale", Variant(QStringLiteral("12")));
    o.IndIVAAutotrasportatori = v("IndIVAAutotrasportatori", zero);
    o.PeriodicitaLiquidazione = v("PeriodicitaLiquidazione", zero);
    return l.riga;
}

// Without a row the month is 0, which the fiscal-year methods accept and treat like 12.
Variant clsParametriAzienda::GetMeseChiusuraFiscale() {
    LetturaUnica l(cn, kTabellaAzienda, QStringLiteral("[Mese chiusura fiscale]"));
    if (!l.riga) return Variant(qint16(0));
    return Campo(l.rs, QStringLiteral("Mese chiusura fiscale"), Variant(qint16(0)));
}

bool clsParametriAzienda::GetGestioneStoricoContabile() {
    LetturaUnica l(cn, kParametriRavo, QStringLiteral("[GestioneStoricoContabile]"));
    // The order matters: the test on riga keeps Campo from reading a recordset that has no row.
    return l.riga && setup::LeggiFlag(Campo(l.rs, QStringLiteral("GestioneStoricoContabile"), Variant(false)));
}

qint16 clsParametriAzienda::AutorizzazioneBolliVirtuali() {
    LetturaUnica l(cn, kTabellaAzienda, QStringLiteral("[IAutorizBolliVirt]"));
    // No row counts as 0, the same value as the fallback for the column.
    if (!l.riga) return 0;
    return setup::LeggiIntero16(Campo(l.rs, QStringLiteral("IAutorizBolliVirt"), Variant(qint16(0))), 0);
}

bool clsParametriAzienda::GetParametriIva(ParametriIva& o) {
    LetturaUnica l(cn, kParametriRavo);
    const Variant zero(QStringLiteral("0"));
    // Takes two defaults: nessunaRiga when the table is empty, nullo as the fallback passed to
    // Campo when there is a row.
    auto v = [&](const char* col, const Variant& nessunaRiga, const Variant& nullo) {
        return l.riga ? Campo(l.rs, QString::fromLatin1(col), nullo) : nessunaRiga;
    };
    o.NumRegIVAVendite = v("NumRegIVAVendite", zero, zero);
    o.NumRegIVAVenditeLiq = v("NumRegIVAVenditeLiq", zero, zero);
    o.NumRegIvaAcquisti = v("NumRegIvaAcquisti", zero, zero);
    o.NumRegIVAAcquistiLiq = v("NumRegIVAAcquistiLiq", zero, zero);
    o.NumRegIVACorrispScorp = v("NumRegIVACorrispScorp", zero, zero);
    o.NumRegIVACorrispScorpLiq = v("NumRegIVACorrispScorpLiq", zero, zero);
    o.NumRegIVACorrispVentil = v("NumRegIVACorrispVentil", zero, zero);
    o.NumRegIVACorrispVentilLiq = v("NumRegIVACorrispVentilLiq", zero, zero);
    o.NumRegIVASospensione = v("NumRegIVASospensione", zero, zero);
    o.PeriodicitaLiquidazione = v("PeriodicitaLiquidazione", zero, zero);
    o.IndOrdinamRegistriIVA = v("IndOrdinamRegistriIVA", zero, zero);
    o.NumPagineAutoRegIVA = v("NumPagineAutoRegIVA", zero, zero);
    o.NumPagineAutoLibGior = v("NumPagineAutoLibGior", zero, zero);
    o.TipoRegLiquidazione = v("TipoRegLiquidazione", zero, zero);
    // The one parameter whose defaults differ: "01" when the table is empty, but "0" as the
    // fallback for an existing row.
    o.NumRegLiquidazione = v("NumRegLiquidazione", Variant(QStringLiteral("01")), zero);
    o.GestioneProrataIVA = v("GestioneProrataIVA", zero, zero);
    o.PercentualeProrata = v("PercentualeProrata", Variant(qint16(0)), Variant(qint16(0)));
    o.RifDocContrRegistriIVA = v("RifDocContrRegistriIVA", zero, zero);
    // Converted to text here, as is RegIVASemSoloContiEco, while regimeContabile becomes a 16-bit
    // integer; the outputs above take whatever Campo returns.
    o.IndIVAAutotrasportatori = vb::AsText(v("IndIVAAutotrasportatori", zero, zero));
    o.regimeContabile = setup::LeggiIntero16(v("regimeContabile", Variant(qint16(0)), Variant(qint16(0))), 0);
    o.RegIVASemSoloContiEco = vb::AsText(v("RegIVASemSoloContiEco", zero, zero));
    return l.riga;
}

bool clsParametriAzienda::GetParametriLibroGiornale(Variant& NumPagineAutoLibGior) {
    LetturaUnica l(cn, kParametriRavo, QStringLiteral("[NumPagineAutoLibGior]"));
    // The output is text "0" in both fallback cases, so only the returned flag shows that the
    // table is empty.
    NumPagineAutoLibGior = l.riga ? Campo(l.rs, QStringLiteral("NumPagineAutoLibGior"), Variant(QStringLiteral("0")))
                                  : Variant(QStringLiteral("0"));
    return l.riga;
}

bool clsParametriAzienda::GetParametriGlobali(QString& Valuta_di_conto, QString& Simbolo_valuta_conto,
                                              QString& Descrizione_valuta_conto, qint16& Decimali_importi,
                                              QString& CodiceValuta_LIRE, QString& CodiceValuta_EURO,
                                              double& Cambio_fisso_LIRE_EURO, qint16& Decimali_Cambi,
                                              qint16& Decimali_quantita, qint16& Decimali_prezzi_valuta_conto) {
    // Read everything first, so that the outputs are never left half from the row.
    struct Valori {
        QString valuta, simbolo, descrizione, lire, euro;
        qint16 decImporti, decCambi, decQuantita, decPrezzi;
        double cambio;
    };
    // Filled by position: the five texts, then the decimals of amounts 2, exchange rates 5,
    // quantities 3 and prices 5, then the lire per euro. The texts share one type and so do the
    // decimals, so reordering members of Valori would swap values without a compile error.
    const Valori nessunaRiga{QStringLiteral("1"), QStringLiteral("EUR"), QStringLiteral("EURO"), QStringLiteral("16"),
                             QStringLiteral("06"), 2, 5, 3, 5, 1936.27};
    Valori v = nessunaRiga;
    bool esito = false;
    // Cleared on each call, so that a false result can be read: with the flag false the table was
    // empty, with the flag true the reading failed.
    ErroreParametriGlobali = false;
    // The loop ends by break after a reading or after the error message. Only a locked file
    // repeats it, so there are at most three attempts.
    for (int tentativo = 1;; ++tentativo) try {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [Valuta di conto], [Simbolo valuta conto], [Descrizione valuta conto], "
                               "[Decimali importi], [Codice valuta LIRE], [Codice valuta EURO], "
                               "[Cambio fisso LIRE/EURO], [Decimali cambi], [Decimali quantità], "
                               "[Decimali prezzi valuta conto] FROM [Tabella Azienda]"),
                cn);
        if (!rs.Eof()) {
            // The fallbacks for an existing row are not those of nessunaRiga: the account currency
            // is "0" here and "1" without a row, the currency codes are empty instead of "16" and
            // "06", and the decimals of rates, quantities and prices are 0 instead of 5, 3 and 5.
            v.valuta = vb::CStr(Campo(rs, QStringLiteral("Valuta di conto"), Variant(QStringLiteral("0"))));
            v.simbolo = vb::CStr(Campo(rs, QStringLiteral("Simbolo valuta conto"), Variant(QStringLiteral("EUR"))));
            v.descrizione =
                vb::CStr(Campo(rs, QStringLiteral("Descrizione valuta conto"), Variant(QStringLiteral("EURO"))));
            v.decImporti = vb::CInt(Campo(rs, QStringLiteral("Decimali importi"), Variant(qint16(2))));
            v.lire = vb::CStr(Campo(rs, QStringLiteral("Codice valuta LIRE"), Variant(QString())));
            v.euro = vb::CStr(Campo(rs, QStringLiteral("Codice valuta EURO"), Variant(QString())));
            v.cambio = vb::CDbl(Campo(rs, QStringLiteral("Cambio fisso LIRE/EURO"), Variant(qint16(0))));
            v.decCambi = vb::CInt(Campo(rs, QStringLiteral("Decimali cambi"), Variant(qint16(0))));
            v.decQuantita = vb::CInt(Campo(rs, QStringLiteral("Decimali quantità"), Variant(qint16(0))));
            v.decPrezzi = vb::CInt(Campo(rs, QStringLiteral("Decimali prezzi valuta conto"), Variant(qint16(0))));
            // Set only after the last conversion, so an error in any column leaves the result
            // false.
            esito = true;
        }
        rs.Close();
        break;
    } catch (const std::exception& e) {
        // Another workstation's exclusive work on the company: waited for again.
        const auto* d = dynamic_cast<const db::DbError*>(&e);
        // Attempts 1 and 2 go round again at once; a third lock, or any other standard exception
        // on any attempt, falls through to the message.
        if (d && d->Number() == db::dberr::FileLocked && tentativo < 3) continue;
        // Done before the message box, which holds the program until the user answers.
        modComuniRavo::MousePointerDefault();
        // The failed attempt may have filled some members already; the whole set goes back to the
        // defaults so that row values and defaults are not mixed.
        v = nessunaRiga;
        esito = false;
        ErroreParametriGlobali = true;
        Beep();
        MsgBox(QStringLiteral("Errore non previsto in fase di lettura parametri globali."), vbCritical + vbOKOnly,
               QStringLiteral("Caricamento parametri globali."));
        break;
    }
    // The outputs are assigned on every path that returns, after a caught error too, so the caller
    // has usable defaults even when the result is false.
    Valuta_di_conto = v.valuta;
    Simbolo_valuta_conto = v.simbolo;
    Descrizione_valuta_conto = v.descrizione;
    Decimali_importi = v.decImporti;
    CodiceValuta_LIRE = v.lire;
    CodiceValuta_EURO = v.euro;
    Cambio_fisso_LIRE_EURO = v.cambio;
    Decimali_Cambi = v.decCambi;
    Decimali_quantita = v.decQuantita;
    Decimali_prezzi_valuta_conto = v.decPrezzi;
    return esito;
}

bool clsParametriAzienda::GetParametriElaborazioneFatture(Variant& ModalitaContabilizzEffetti) {
    LetturaUnica l(cn, kTabellaAzienda, QStringLiteral("[ModalitaContabilizzEffetti]"));
    // A missing row and the fallback for the column both give 0; the returned flag tells the first
    // case.
    ModalitaContabilizzEffetti =
        l.riga ? Campo(l.rs, QStringLiteral("ModalitaContabilizzEffetti"), Variant(qint16(0))) : Variant(qint16(0));
    return l.riga;
}

bool clsParametriAzienda::GetParametriAgenti(Variant& Codice_Iva_Standard, Variant& Perc_Ritenuta,
                                             Variant& Perc_Imponibile_Ritenuta, Variant& Perc_Enasarco,
                                             Variant& Mass_Enasarco) {
    // The query needs brackets around these names because of their spaces, while Campo below is
    // given the plain names.
    LetturaUnica l(cn, kTabellaAzienda,
                   QStringLiteral("[Codice Iva Standard], [Perc Ritenuta], [Perc Imponibile Ritenuta], "
                                  "[Perc Enasarco], [Mass Enasarco]"));
    const Variant zero(qint16(0));
    auto v = [&](const char* col, const Variant& def) {
        return l.riga ? Campo(l.rs, QString::fromLatin1(col), def) : def;
    };
    // The VAT code falls back to empty text, being a code; the rates and the ceiling fall back to
    // a numeric 0.
    Codice_Iva_Standard = v("Codice Iva Standard", Variant(QString()));
    Perc_Ritenuta = v("Perc Ritenuta", zero);
    Perc_Imponibile_Ritenuta = v("Perc Imponibile Ritenuta", zero);
    Perc_Enasarco = v("Perc Enasarco", zero);
    Mass_Enasarco = v("Mass Enasarco", zero);
    return l.riga;
}

bool clsParametriAzienda::GetParametriAmmortamenti(double& SogliaAmmIntegrale, double& PercAbbattimAmmAnno1,
                                                   double& PercManutenzioniDeducibili) {
    LetturaUnica l(cn, kParametriRavo,
                   QStringLiteral("[SogliaAmmIntegrale], [PercAbbattimAmmAnno1], [PercManutenzioniDeducibili]"));
    // Hands back plain doubles: a value from the row goes through ConvertiInDouble, and without a
    // row all three are 0.0.
    auto v = [&](const char* col) {
        return l.riga ? modComuniRavo::ConvertiInDouble(Campo(l.rs, QString::fromLatin1(col), Variant(qint16(0))))
                      : 0.0;
    };
    SogliaAmmIntegrale = v("SogliaAmmIntegrale");
    PercAbbattimAmmAnno1 = v("PercAbbattimAmmAnno1");
    PercManutenzioniDeducibili = v("PercManutenzioniDeducibili");
    return l.riga;
}

bool clsParametriAzienda::GetVersamentoIVA4Trim() {
    LetturaUnica l(cn, kParametriRavo, QStringLiteral("[VersamentoIVA4Trim]"));
    // As in GetGestioneStoricoContabile, an empty table means false and no column is read.
    return l.riga && setup::LeggiFlag(Campo(l.rs, QStringLiteral("VersamentoIVA4Trim"), Variant(false)));
}

bool clsParametriAzienda::GetLiquidazioneTrimestale() {
    LetturaUnica l(cn, kParametriRavo, QStringLiteral("[PeriodicitaLiquidazione]"));
    // An empty table means monthly settlement, in line with the "0" fallback below.
    if (!l.riga) return false;
    // The column may arrive as text or as a number, and both forms are handled. For text,
    // IsNumeric has to come before Val, which stops at the first character it cannot read and
    // would take "1x" as 1.
    const Variant v = Campo(l.rs, QStringLiteral("PeriodicitaLiquidazione"), Variant(QStringLiteral("0")));
    // Quarterly only for a value that is exactly 1; other text, blanks included, is monthly.
    if (v.isString()) return vb::IsNumeric(v) && vb::Val(*v.get<QString>()) == 1;
    // Reached when the value is not text: a numeric 1 is quarterly, and a value that is not a
    // number is monthly.
    return v.isNumber() && v.toDouble() == 1;
}

void clsParametriAzienda::RegistraCaricatoreParametriGlobali() {
    // Hands over a function that needs no existing object, so the framework can load the
    // parameters knowing only the connection.
    modFWRavo::RegistraCaricaParametriGlobali(
        [](const db::ConnectionPtr& conn, QString& valuta, QString& simbolo, QString& descrizione, qint16& decImporti,
           QString& lire, QString& euro, double& cambio, Variant& decCambi, Variant& decQuantita,
           Variant& decPrezzi) {
            // A new object serves each load and ends with it, ErroreParametriGlobali included: the
            // framework sees only the true or false result.
            clsParametriAzienda p;
            p.cn = conn;
            // The loader's signature has Variant outputs for these three decimals while
            // GetParametriGlobali fills qint16 references, so they pass through locals and are
            // copied afterwards.
            qint16 c = 0, q = 0, pr = 0;
            const bool esito = p.GetParametriGlobali(valuta, simbolo, descrizione, decImporti, lire, euro, cambio, c,
                                                     q, pr);
            decCambi = c;
            decQuantita = q;
            decPrezzi = pr;
            return Variant(esito);
        });
}

namespace {
// Whenever the set-up services are linked into a program, clsDB finds its loader.
[[maybe_unused]] const bool kCaricatoreRegistrato = (clsParametriAzienda::RegistraCaricatoreParametriGlobali(), true);
} // namespace

} // namespace ravo
