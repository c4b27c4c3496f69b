// The VAT communication's data: extraction from the journal, rebuild of the
// operations, their management, the operations without invoice and the checks.
#include "vatcomm/clsSpesometro2013.h"
#include "vatcomm/BloccoSpesometro.h"
#include "vatcomm/Spesometro2013Sql.h"
#include "telematics/clsAllagatiCliFor.h"
#include "core/modComuniRavo.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include <cmath>

namespace ravo {

namespace mcs = modComuniRavo;

namespace {

// Calendar order matters: InitMesi adds these names one after the other, so an entry's position in
// a list gives its month. The source bytes are read as UTF-8.
const char* const kMesi[12] = {"Gennaio", "Febbraio", "Marzo",     "Aprile",  "Maggio",   "Giugno",
                               "Luglio",  "Agosto",   "Settembre", "Ottobre", "Novembre", "Dicembre"};

// Blank means Null, Empty or a text of spaces only. A number 0 is not blank, which is why the
// callers that give 0 a meaning of its own test it separately.
bool Vuoto(const Variant& v) { return v.isNull() || v.isEmpty() || (v.isString() && vb::Trim(v).isEmpty()); }

// A value that could not be read is bound as Null, and in SQL a comparison with Null is not true.
// So an invalid kind or year makes a query find no rows, rather than widening it to all of them.
Variant Bind(const std::optional<qint32>& v) { return v ? Variant(*v) : Variant::null(); }

// A whole number of a code or kind; Null for anything else.
Variant Intero(const Variant& v) {
    // A blank or non-numeric value ends as Null without an error, unlike in Importo, which throws
    // for a text that is no number.
    if (Vuoto(v) || !vb::IsNumeric(v)) return Variant::null();
    return Variant(qint32(vb::CLng(v)));
}
// A blank text is kept as text here and does not become Null, unlike in Intero, Data and SiNo:
// only Null and Empty give Null.
Variant Testo(const Variant& v) { return v.isNull() || v.isEmpty() ? Variant::null() : Variant(vb::AsText(v)); }
Variant Data(const Variant& v) {
    // A value that is no date is stored as Null without an error. For a real date only the day is
    // kept and the time of day is dropped.
    if (Vuoto(v) || !vb::IsDate(v)) return Variant::null();
    return Variant(vb::CDate(v).date());
}
// Three outcomes: blank stays Null, so "not stated" remains distinct from "no" in the saved row.
Variant SiNo(const Variant& v) { return Vuoto(v) ? Variant::null() : Variant(vb::CBool(v)); }
// An amount: Null stays Null; a text that is no number is refused as the
// database would refuse it, before anything is written.
Variant Importo(const Variant& v) {
    // Only Null and Empty pass as Null. A blank text goes on to the numeric test below like any
    // other text.
    if (v.isNull() || v.isEmpty()) return Variant::null();
    if (!vb::IsNumeric(v))
        throw RuntimeError(err::TypeMismatch, QStringLiteral("Tipo non corrispondente: ") + vb::AsText(v));
    return Variant(vb::CCur(v));
}
// The ID of an existing row, when the value can be one.
std::optional<qint32> Id(const Variant& v) {
    // No value here means "no existing row": the two save methods then insert a new row, and the
    // two delete methods return 0 without touching the database.
    if (Vuoto(v) || !vb::IsNumeric(v)) return std::nullopt;
    const double d = vb::CDbl(v);
    // The range is tested before the cast, because converting a double that does not fit into
    // qint32 is undefined in C++. So 12 gives ID 12, while 12.5 and 3000000000 give none.
    if (d != std::floor(d) || std::fabs(d) > 2147483647.0) return std::nullopt;
    return qint32(d);
}

// Period condition of the checks: none for an empty, Null or 0 period.
bool SenzaPeriodo(const Variant& periodo) {
    // Blank and 0 are equal here, so the checks then cover the whole year.
    // LocalizzaRecordGestioneSpesometro is stricter: there only 0 lists every period and a blank
    // one finds nothing.
    if (Vuoto(periodo)) return true;
    return vb::IsNumeric(periodo) && vb::CDbl(periodo) == 0;
}

} // namespace

// The number is read by the same routine that reads years; this method adds the upper limit of 2.
// The callers rely on getting no value for an unknown kind, and either stop or bind Null.
std::optional<qint32> clsSpesometro2013::Tipo(const Variant& tipo) {
    const auto t = clsAllagatiCliFor::Anno(tipo);
    if (!t || *t > 2) return std::nullopt;
    return t;
}

// Gives the code in the one form the period columns are compared with: trimmed and in upper case.
// " t2 " becomes "T2", while "0", "01" and "13" give no value because they are not in the list.
std::optional<QString> clsSpesometro2013::Periodo(const Variant& periodo) {
    if (Vuoto(periodo)) return std::nullopt;
    const QString p = vb::Trim(periodo).toUpper();
    static const QStringList kCodici = {"1",  "2",  "3",  "4",  "5",  "6",  "7",  "8",
                                        "9",  "10", "11", "12", "T1", "T2", "T3", "T4"};
    if (!kCodici.contains(p)) return std::nullopt;
    return p;
}

// Sets the first and last day of a month or quarter, both included. When it returns false, dal and
// al keep the values they had, so the caller must not go on with them as if they were the period.
// The quarter letter must be upper case, as Periodo returns it.
bool clsSpesometro2013::RangePeriodo(qint32 anno, const QString& periodo, QDate& dal, QDate& al) {
    if (anno < 1 || anno > 9999) return false;
    if (periodo.startsWith(QLatin1Char('T'))) {
        // A "T" with no readable number after it converts to 0 and is refused by the next test.
        const int t = periodo.mid(1).toInt();
        if (t < 1 || t > 4) return false;
        // The first month of quarter t is 3t - 2: for T2 that is month 4, so dal is 1 April.
        // Adding three months gives 1 July, and one day less gives 30 June.
        dal = QDate(anno, 3 * t - 2, 1);
        al = dal.addMonths(3).addDays(-1);
        return true;
    }
    bool ok = false;
    const int m = periodo.toInt(&ok);
    if (!ok || m < 1 || m > 12) return false;
    dal = QDate(anno, m, 1);
    // The month's length is worked out by hand, because QDate gives an invalid date for a day the
    // month does not have. February 2016 ends on the 29th, February 2015 on the 28th.
    int ultimo = 31;
    if (m == 4 || m == 6 || m == 9 || m == 11) ultimo = 30;
    else if (m == 2) ultimo = mcs::AnnoBisestile(Variant(anno)) ? 29 : 28;
    al = QDate(anno, m, ultimo);
    return true;
}

// ---- Extraction ----

qint32 clsSpesometro2013::Estrai(qint32 tipo, qint32 anno, const std::optional<QString>& periodo,
                                 const QString& CodiceNazioneRSM, bool filtri) {
    // Without a period the range is the whole year. A period that gives no range ends the method
    // here, before the delete below, so the rows extracted earlier stay as they are.
    QDate dal(anno, 1, 1), al(anno, 12, 31);
    if (periodo && !RangePeriodo(anno, *periodo, dal, al)) return 0;
    // An empty San Marino code marks no counterpart, and kind 2 selects none.
    const QString rsm = CodiceNazioneRSM.trimmed();
    const Variant codiceRsm = rsm.isEmpty() ? Variant::null() : Variant(rsm);
    // The delete and the inserts run inside one call guarded by the year. They belong together:
    // the delete has already removed the old rows when the first insert starts.
    return InTransazioneAnnoSpesometro(cn, anno, [&] {
        // The old rows of the same selection go first, so that running an extraction again
        // replaces its lines instead of doubling them. Without a period the lines of all periods
        // of that kind and year are removed; with one, the other periods stay.
        if (periodo)
            cn->Execute(QStringLiteral("DELETE FROM [Spesometro2013] WHERE [Tipo] = ? AND [Anno] = ? AND [Periodo] = ?"),
                        {Variant(tipo), Variant(anno), Variant(*periodo)});
        else
            cn->Execute(QStringLiteral("DELETE FROM [Spesometro2013] WHERE [Tipo] = ? AND [Anno] = ?"),
                        {Variant(tipo), Variant(anno)});
        long righe = 0;
        // The journal is read once for customers and once for suppliers. Kind 2 holds purchases
        // only, so its customer pass is skipped.
        for (const bool clienti : {true, false}) {
            if (tipo == 2 && clienti) continue;
            const spesometro_sql::Estrazione e{clienti, tipo, filtri};
            // The values must follow the order of the "?" in the statement built from the same e
            // and the same choice of period. Adding a condition there means adding its value at
            // the same place here.
            std::vector<Variant> p = {Variant(tipo), Variant(anno)};
            if (periodo) p.push_back(Variant(*periodo));
            // The upper bound is the day after the last one and is itself excluded, so lines on
            // the last day count even if they carry a time. For period "2" of 2015 the bounds are
            // 1 February and 1 March.
            p.insert(p.end(), {codiceRsm, Variant(dal), Variant(al.addDays(1))});
            if (tipo == 2) p.push_back(codiceRsm);
            // The result adds up the rows inserted for both sides; the rows deleted before are not
            // counted.
            righe += cn->Execute(spesometro_sql::Estrai(e, periodo.has_value()), p);
        }
        return qint32(righe);
    });
}

qint32 clsSpesometro2013::EstraiDatiSpesometroDaPrimaNota(const Variant& tipo, const Variant& anno,
                                                          const QString& CodiceNazioneRSM, bool estraiSenzaFiltri) {
    const auto t = Tipo(tipo);
    const auto a = clsAllagatiCliFor::Anno(anno);
    // Only kind 0 is accepted, and any other kind returns 0 before a row is deleted. A return of 0
    // can therefore mean refused arguments as well as an extraction that found nothing.
    if (!t || *t != 0 || !a) return 0;
    // No period is passed, so the year's rows are replaced as a whole and each line takes the
    // month it falls in. The flag is turned round: the parameter asks to go without filters, while
    // Estrai expects whether to apply them.
    return Estrai(*t, *a, std::nullopt, CodiceNazioneRSM, !estraiSenzaFiltri);
}

qint32 clsSpesometro2013::EstraiDatiBlackListDaPrimaNota(const Variant& tipo, const Variant& anno,
                                                         const Variant& periodo, const QString& CodiceNazioneRSM) {
    const auto t = Tipo(tipo);
    const auto a = clsAllagatiCliFor::Anno(anno);
    const auto p = Periodo(periodo);
    // Kind 1 needs a valid period. With a blank or unknown one nothing is deleted, whereas passing
    // it on as "no period" would make Estrai clear the whole year.
    if (!t || *t != 1 || !a || !p) return 0;
    return Estrai(*t, *a, p, CodiceNazioneRSM, true);
}

qint32 clsSpesometro2013::EstraiDatiAcquistiRSMDaPrimaNota(const Variant& tipo, const Variant& anno,
                                                           const Variant& periodo, const QString& CodiceNazioneRSM) {
    const auto t = Tipo(tipo);
    const auto a = clsAllagatiCliFor::Anno(anno);
    const auto p = Periodo(periodo);
    // The same guard as for the black list, for kind 2: without a valid period the year's other
    // extractions are left alone.
    if (!t || *t != 2 || !a || !p) return 0;
    return Estrai(*t, *a, p, CodiceNazioneRSM, true);
}

// ---- Rebuild of the operations ----

qint32 clsSpesometro2013::Ricostruisci(qint32 tipo, qint32 anno, const std::optional<QString>& periodo) {
    // The same values serve both statements below, which end with the same condition. The order
    // kind, year, period must match the order of the "?" in that condition.
    std::vector<Variant> p = {Variant(tipo), Variant(anno)};
    if (periodo) p.push_back(Variant(*periodo));
    const QString condizione = periodo ? QStringLiteral("[Tipo] = ? AND [Anno] = ? AND [Periodo] = ?")
                                       : QStringLiteral("[Tipo] = ? AND [Anno] = ?");
    return InTransazioneAnnoSpesometro(cn, anno, [&] {
        // This removes every operation of the selection, including those saved by hand and those
        // corrected after an earlier rebuild. The statement that follows then brings back only
        // what the extracted lines give.
        cn->Execute(QStringLiteral("DELETE FROM [Spesometro2013Riepilogato] WHERE ") + condizione, p);
        // The statement's text is left open at its end and completed by the condition, so the rows
        // read from the extraction are exactly the selection that was just cleared. The result
        // counts the inserted operations.
        return qint32(cn->Execute(spesometro_sql::Ricostruzione() + condizione, p));
    });
}

qint32 clsSpesometro2013::AccodaASpesometro2013RiepilogatoDatiSpesometro(const Variant& tipo, const Variant& anno) {
    const auto t = Tipo(tipo);
    const auto a = clsAllagatiCliFor::Anno(anno);
    // Any of the three kinds is accepted here, unlike in the extraction methods. Without a period,
    // the operations of all periods of that year are rebuilt.
    if (!t || !a) return 0;
    return Ricostruisci(*t, *a, std::nullopt);
}

qint32 clsSpesometro2013::AccodaASpesometro2013RiepilogatoDatiAnnoPeriodo(const Variant& tipo, const Variant& anno,
                                                                         const Variant& periodo) {
    const auto t = Tipo(tipo);
    const auto a = clsAllagatiCliFor::Anno(anno);
    const auto p = Periodo(periodo);
    // An invalid period stops the rebuild. Passed on as no value, it would make Ricostruisci clear
    // and rebuild the whole year.
    if (!t || !a || !p) return 0;
    return Ricostruisci(*t, *a, p);
}

bool clsSpesometro2013::ExistDatiAnno(const Variant& tipo, const Variant& anno) {
    // The answer rests on Scalar giving Null when no row is found. The constant 1 is selected,
    // rather than a column, so that a Null stored in the row cannot look like "no row".
    return !cn->Scalar(QStringLiteral("SELECT 1 FROM [Spesometro2013] WHERE [Tipo] = ? AND [Anno] = ? LIMIT 1"),
                       {Bind(Tipo(tipo)), Bind(clsAllagatiCliFor::Anno(anno))})
                .isNull();
}

bool clsSpesometro2013::ExistDatiAnnoPeriodo(const Variant& tipo, const Variant& anno, const Variant& periodo) {
    // An invalid period is bound as Null and so gives false. It does not fall back to asking about
    // the whole year, as ExistDatiAnno does.
    const auto p = Periodo(periodo);
    return !cn->Scalar(QStringLiteral("SELECT 1 FROM [Spesometro2013] WHERE [Tipo] = ? AND [Anno] = ? "
                                      "AND [Periodo] = ? LIMIT 1"),
                       {Bind(Tipo(tipo)), Bind(clsAllagatiCliFor::Anno(anno)), p ? Variant(*p) : Variant::null()})
                .isNull();
}

qint32 clsSpesometro2013::GetNumeroDocumentiRiepilogativiAnnoSpesometro2013Riepilogato(const Variant& tipo,
                                                                                      const Variant& anno) {
    // A Null flag is not counted, since a Null compared with 0 is not true. An invalid kind or
    // year matches no row and gives 0.
    return vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Spesometro2013Riepilogato] WHERE [Tipo] = ? "
                                              "AND [Anno] = ? AND [FlagDocRiepilogativo] <> 0"),
                               {Bind(Tipo(tipo)), Bind(clsAllagatiCliFor::Anno(anno))}));
}

qint32 clsSpesometro2013::GetNumeroNoleggiAnnoSpesometro2013Riepilogato(const Variant& tipo, const Variant& anno) {
    // Rows whose rental type is 0 or Null are not rentals for this count.
    return vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Spesometro2013Riepilogato] WHERE [Tipo] = ? "
                                              "AND [Anno] = ? AND [IndTipoNoleggio] <> 0"),
                               {Bind(Tipo(tipo)), Bind(clsAllagatiCliFor::Anno(anno))}));
}

qint32 clsSpesometro2013::GetNumeroNoleggiAnnoSpesometro2013NoFattura(const Variant& tipo, const Variant& anno) {
    // The query on the operations without invoice selects by year alone, so the kind passed in has
    // no effect on the count.
    Q_UNUSED(tipo);
    return vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Spesometro2013NoFattura] WHERE [Anno] = ? "
                                              "AND [IndTipoNoleggio] <> 0"),
                               {Bind(clsAllagatiCliFor::Anno(anno))}));
}

qint32 clsSpesometro2013::ForzaTipoOperazioneSpesometroZeroSeNull() {
    // Touches only the codes that have no value yet, so the types already set are kept and a
    // second run changes nothing. The result is the number of codes changed.
    return qint32(cn->Execute(QStringLiteral("UPDATE [Codici Iva] SET [Tipo operazione spesometro] = 0 "
                                             "WHERE [Tipo operazione spesometro] IS NULL")));
}

void clsSpesometro2013::InitAnni(modRavoServer::Lista& cmbAnno) {
    // The years offered are fixed here. A further year has to be added to this range, or it cannot
    // be picked from the list.
    for (int anno = 2012; anno <= 2018; ++anno) cmbAnno.AddItem(QString::number(anno));
}

void clsSpesometro2013::InitMesi(modRavoServer::Lista& cmbMese, bool includiOpzioneTutti) {
    // "Tutti" comes first and moves the months by one place. In a list that starts empty,
    // "Gennaio" is at position 0 without it and at position 1 with it, so code reading the
    // position must know which form was asked for.
    if (includiOpzioneTutti) cmbMese.AddItem(QStringLiteral("Tutti"));
    for (const char* m : kMesi) cmbMese.AddItem(QString::fromUtf8(m));
}

void clsSpesometro2013::InitPeriodi(modRavoServer::Lista& cmbPeriodo, bool includiOpzioneTutti) {
    InitMesi(cmbPeriodo, includiOpzioneTutti);
    // The quarters follow the months. In a list that starts empty they take positions 12 to 15, or
    // 13 to 16 when "Tutti" is included.
    for (int t = 1; t <= 4; ++t) cmbPeriodo.AddItem(QStringLiteral("%1° Trimestre").arg(t));
}

// ---- Operations: management ----

bool clsSpesometro2013::LocalizzaRecordGestioneSpesometro(db::Recordset& T, const Variant& tipo, const Variant& anno,
                                                          const Variant& periodo) {
    // The caller may pass the same recordset again to refresh the grid, so an open one is closed
    // first. On return it is left open for the caller, also when the result is false.
    if (T.IsOpen()) T.Close();
    std::vector<Variant> p = {Bind(Tipo(tipo)), Bind(clsAllagatiCliFor::Anno(anno))};
    // "0" lists every period; an empty code is a period no row has.
    const bool tutti = !Vuoto(periodo) && vb::IsNumeric(periodo) && vb::CDbl(periodo) == 0;
    if (!tutti) {
        const auto codice = Periodo(periodo);
        p.push_back(codice ? Variant(*codice) : Variant::null());
    }
    // The statement has a period condition exactly when a period was added to p above. Both depend
    // on tutti, so the number of "?" and of values stays equal.
    T.Open(spesometro_sql::Gestione(!tutti), cn, db::LockType::ReadOnly, p);
    return !T.Eof();
}

double clsSpesometro2013::CancellaRecord(const Variant& ID) {
    const auto id = Id(ID);
    if (!id) return 0;
    return double(cn->Execute(QStringLiteral("DELETE FROM [Spesometro2013Riepilogato] WHERE [ID] = ?"), {Variant(*id)}));
}

// The next number of the extraction's counter, taken for good (never given again
// by an extraction): a row inserted and deleted at once. The counter never goes
// back on either engine, so a hand-added operation never meets a rebuilt one.
qint32 clsSpesometro2013::NuovoIDOperazione() {
    // The number must come from the extraction table, not from the operations' own: a rebuilt
    // operation shares its ID with its extracted line, and the black list check joins the two on
    // it. The row carries a Null kind, so no selection by kind can pick it up.
    const qint32 id =
        vb::CLng(cn->Scalar(QStringLiteral("INSERT INTO [Spesometro2013] ([Tipo]) VALUES (NULL) RETURNING [ID]")));
    cn->Execute(QStringLiteral("DELETE FROM [Spesometro2013] WHERE [ID] = ?"), {Variant(id)});
    return id;
}

// Updates the operation with the given ID, or inserts a new one when the ID is unusable or no
// longer there. NuovoID tells which row was written. The result is true whenever the method
// returns; a refused value or a failed write leaves by exception.
bool clsSpesometro2013::SalvaRecord(const Variant& ID, const OperazioneSpesometro& d, qint32& NuovoID,
                                    const Variant& clientID, qint32 hWnd, bool& Cancel) {
    Q_UNUSED(Cancel);
    // Every value converted before the first write: a refused one writes nothing.
    std::vector<Variant> v = {Intero(d.tipo),
                              Intero(d.anno),
                              Periodo(d.periodo) ? Variant(*Periodo(d.periodo)) : Testo(d.periodo),
                              SiNo(d.FlagBlackList),
                              SiNo(d.FlagSanMarino),
                              Intero(d.IndTipoOperazBlackList),
                              Intero(d.IndSoggettoSpesometro),
                              Data(d.DataRegistrazione),
                              Data(d.DataCompetenzaIVA),
                              Testo(d.indicatoreCliFor),
                              Testo(d.codiceCliFor),
                              Testo(d.RagioneSociale),
                              Importo(d.imponibile),
                              Importo(d.imposta),
                              Intero(d.AreaNazione),
                              Data(d.DataDocumento),
                              Testo(d.SerieDocumento),
                              Variant(qint32(std::llround(mcs::ConvertiInCurrency(d.NumeroDocumento).toDouble()))),
                              SiNo(d.FlagNotaVariazione),
                              SiNo(d.FlagDocRiepilogativo),
                              SiNo(d.FlagIVANonEsposta),
                              Intero(d.IndTipoNoleggio),
                              SiNo(d.FlagAutofattura),
                              SiNo(d.FlagReverseCharge),
                              SiNo(d.FlagOperazTurismo),
                              Testo(clientID),
                              Variant(hWnd)};
    const auto id = Id(ID);
    modRavoServer::EseguiProtetto(cn, [&] {
        // An update that finds no row falls through to the insert. If operation 57 was deleted in
        // the meantime, for instance by a rebuild, the data is saved under a fresh number, not
        // under 57, and the caller must go on with NuovoID.
        if (id) {
            std::vector<Variant> u = v;
            // The ID goes last, for the WHERE of the update, while the insert below wants it
            // first. That is why v is kept without it and copied for each statement.
            u.push_back(Variant(*id));
            if (cn->Execute(spesometro_sql::AggiornaOperazione(), u) > 0) {
                NuovoID = *id;
                return;
            }
        }
        const qint32 nuovo = NuovoIDOperazione();
        std::vector<Variant> n = {Variant(nuovo)};
        n.insert(n.end(), v.begin(), v.end());
        cn->Execute(spesometro_sql::InserisciOperazione(), n);
        NuovoID = nuovo;
    });
    return true;
}

// ---- Operations without invoice ----

bool clsSpesometro2013::SalvaRecordNoFattura(const Variant& ID, const Variant& anno, const Variant& indicatoreCliFor,
                                             const Variant& codiceCliFor, const Variant& RagioneSociale,
                                             const Variant& DataOperazione, const Variant& ImportoDocumento,
                                             const Variant& IndTipoNoleggio, qint32& NuovoID, const Variant& clientID,
                                             qint32 hWnd, bool& Cancel) {
    Q_UNUSED(Cancel);
    // Converted before the first write, so an amount that is no number throws while the table is
    // still untouched. The order is that of the columns in both statements below; the update adds
    // the ID at the end.
    std::vector<Variant> v = {Intero(anno),         Testo(indicatoreCliFor),   Testo(codiceCliFor),
                              Testo(RagioneSociale), Data(DataOperazione),     Importo(ImportoDocumento),
                              Intero(IndTipoNoleggio), Testo(clientID),        Variant(hWnd)};
    const auto id = Id(ID);
    modRavoServer::EseguiProtetto(cn, [&] {
        // As in SalvaRecord, an ID that matches no row leads to an insert, and NuovoID then
        // differs from the ID passed in.
        if (id) {
            std::vector<Variant> u = v;
            u.push_back(Variant(*id));
            if (cn->Execute(QStringLiteral("UPDATE [Spesometro2013NoFattura] SET [Anno] = ?, [IndicatoreCliFor] = ?, "
                                           "[CodiceCliFor] = ?, [RagioneSociale] = ?, [DataOperazione] = ?, "
                                           "[ImportoDocumento] = ?, [IndTipoNoleggio] = ?, [ClientName] = ?, "
                                           "[hWnd] = ? WHERE [ID] = ?"),
                            u) > 0) {
                NuovoID = *id;
                return;
            }
        }
        // This table numbers its own rows and the insert hands the number back, so no number is
        // taken from the extraction's counter here.
        NuovoID = vb::CLng(cn->Scalar(
            QStringLiteral("INSERT INTO [Spesometro2013NoFattura] ([Anno], [IndicatoreCliFor], [CodiceCliFor], "
                           "[RagioneSociale], [DataOperazione], [ImportoDocumento], [IndTipoNoleggio], [ClientName], "
                           "[hWnd]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING [ID]"),
            v));
    });
    return true;
}

qint32 clsSpesometro2013::CancellaRecordNoFattura(const Variant& ID) {
    const auto id = Id(ID);
    // An ID that cannot belong to a row gives 0, the same result as an ID that is not found.
    if (!id) return 0;
    return qint32(cn->Execute(QStringLiteral("DELETE FROM [Spesometro2013NoFattura] WHERE [ID] = ?"), {Variant(*id)}));
}

bool clsSpesometro2013::LocalizzaRecordGestioneSpesometroNoFattura(db::Recordset& T, const Variant& anno) {
    if (T.IsOpen()) T.Close();
    // A customer and a supplier can share the same code, and both joins then find a record. The
    // CASE takes the supplier's data for side "F" and the customer's for anything else, a Null
    // side included.
    const auto cf = [](const char* colonna, const char* nome) {
        return QStringLiteral("CASE WHEN n.[IndicatoreCliFor] = 'F' THEN f.[%1] ELSE c.[%1] END AS [%2]")
            .arg(QLatin1String(colonna), QLatin1String(nome));
    };
    // The left joins keep an operation whose code is in neither registry: it is still listed, with
    // an empty name, tax code and VAT number, and can be corrected.
    T.Open(QStringLiteral("SELECT n.[ID], n.[Anno], n.[IndicatoreCliFor], n.[CodiceCliFor], %1, %2, %3, "
                          "n.[DataOperazione], n.[ImportoDocumento], n.[IndTipoNoleggio] "
                          "FROM [Spesometro2013NoFattura] n "
                          "LEFT JOIN [Anagrafica Clienti] c ON c.[Codice Cliente] = n.[CodiceCliFor] "
                          "LEFT JOIN [Anagrafica Fornitori] f ON f.[Codice Cliente] = n.[CodiceCliFor] "
                          "WHERE n.[Anno] = ? ORDER BY n.[ID]")
               .arg(cf("Ragione Sociale", "RagioneSociale"), cf("Codice Fiscale", "CodiceFiscaleCliFor"),
                    cf("Partita Iva", "PartitaIVACliFor")),
           cn, db::LockType::ReadOnly, {Bind(clsAllagatiCliFor::Anno(anno))});
    return !T.Eof();
}

// ---- Consistency checks ----

namespace {

// The side, code and name of the operation, trimmed, "" for Null.
QString Soggetto(db::Recordset& rs) {
    // The recordset must have the three columns under these exact names. The queries that work out
    // the name therefore give it the alias RagioneSociale.
    const auto t = [&](const char* c) {
        return vb::AsText(mcs::GetValoreCampo(rs.Fields(QString::fromUtf8(c)), Variant(QString())));
    };
    return t("IndicatoreCliFor") + QLatin1Char(' ') + t("CodiceCliFor") + QLatin1Char(' ') + t("RagioneSociale");
}

// Builds the condition for a query that calls the operations table r, and returns its values in
// the same order. The year is always at position 1, which VerificaOperazioniSenzaQuadro relies on.
std::vector<Variant> Selezione(const Variant& tipo, const Variant& anno, const Variant& periodo, QString& condizione) {
    std::vector<Variant> p = {Intero(tipo), Bind(clsAllagatiCliFor::Anno(anno))};
    condizione = QStringLiteral("r.[Tipo] = ? AND r.[Anno] = ?");
    if (!SenzaPeriodo(periodo)) {
        condizione += QStringLiteral(" AND r.[Periodo] = ?");
        // The period is trimmed but not checked against the known codes or put in upper case, as
        // Periodo would do. A code that no row has simply finds nothing.
        p.push_back(Variant(vb::Trim(periodo)));
    }
    return p;
}

} // namespace

bool clsSpesometro2013::VerificaIndSoggettoSpesometro(const Variant& tipo, const Variant& anno, const Variant& periodo,
                                                      SegnalazioniSpesometro& segnalazioni) {
    QString condizione;
    const std::vector<Variant> p = Selezione(tipo, anno, periodo, condizione);
    db::Recordset rs;
    // Each row found becomes one message. The messages are the only sign of a difference, because
    // the return value is false in either case.
    rs.Open(spesometro_sql::SoggettoDiverso(condizione), cn, db::LockType::ReadOnly, p);
    for (; !rs.Eof(); rs.MoveNext())
        segnalazioni.Riga(QStringLiteral("Differenza del flag IndTipoSoggetto fra la tabella Spesometro e "
                                         "l'Anagrafica Cli/For per il soggetto: ") +
                          Soggetto(rs));
    rs.Close();
    return false;
}

bool clsSpesometro2013::VerificaEsclusivitàAcquistiSanMarino(const Variant& tipo, const Variant& anno,
                                                            const Variant& periodo,
                                                            SegnalazioniSpesometro& segnalazioni) {
    // A kind that is blank or no number becomes -1 and leaves with false at the next line, without
    // a query. Kind 2 is the San Marino communication itself, so it leaves with true; only kinds 0
    // and 1 are searched for such purchases.
    const double t = vb::IsNumeric(tipo) && !Vuoto(tipo) ? vb::CDbl(tipo) : -1;
    if (t != 0 && t != 1) return t == 2;
    QString condizione;
    const std::vector<Variant> p = Selezione(tipo, anno, periodo, condizione);
    db::Recordset rs;
    // The inner join limits the messages to operations whose supplier is in the registry. A Null
    // San Marino flag counts as not set.
    rs.Open(QStringLiteral("SELECT r.[Tipo], r.[Anno], r.[Periodo], r.[IndicatoreCliFor], r.[CodiceCliFor], "
                           "r.[RagioneSociale], r.[FlagSanMarino] FROM [Spesometro2013Riepilogato] r "
                           "INNER JOIN [Anagrafica Fornitori] f ON f.[Codice Cliente] = r.[CodiceCliFor] "
                           "WHERE r.[IndicatoreCliFor] = 'F' AND r.[FlagSanMarino] <> 0 AND %1 ORDER BY r.[ID]")
                .arg(condizione),
            cn, db::LockType::ReadOnly, p);
    for (; !rs.Eof(); rs.MoveNext())
        segnalazioni.Riga(QStringLiteral("Rilevato un acquisto da San Marino che non può essere incluso nella "
                                         "comunicazione per il soggetto ") +
                          Soggetto(rs) +
                          QStringLiteral(", per gli acquisti (di servizi) da San Marino quadro SE si deve effettuare "
                                         "comunicazione esclusiva"));
    rs.Close();
    return false;
}

namespace {
// The operation's name, or the registry's of its side when it carries none.
const char* const kNome =
    "coalesce(nullif(trim(r.[RagioneSociale]), ''), CASE WHEN r.[IndicatoreCliFor] = 'F' THEN "
    "(SELECT f.[Ragione Sociale] FROM [Anagrafica Fornitori] f WHERE f.[Codice Cliente] = r.[CodiceCliFor]) ELSE "
    "(SELECT c.[Ragione Sociale] FROM [Anagrafica Clienti] c WHERE c.[Codice Cliente] = r.[CodiceCliFor]) END) "
    "AS [RagioneSociale]";
// 1 when the condition holds, 0 when it does not or is unknown (a Null area).
QString Vale(const QString& condizione) {
    // Without the CASE an unknown result would stay Null, and a test such as "= 0" would drop the
    // row. Here the row counts as not taken, so the check still reports it.
    return QStringLiteral("(CASE WHEN %1 THEN 1 ELSE 0 END)").arg(condizione);
}
QString Giorno(const Variant& data) {
    // A value that is no date is shown as it stands, so a missing date leaves an empty place in
    // the message rather than an invented day.
    return vb::IsDate(data) ? vb::CDate(data).date().toString(QStringLiteral("dd/MM/yyyy")) : vb::AsText(data);
}
QString Documento(db::Recordset& rs) {
    const auto t = [&](const char* c) {
        return vb::AsText(mcs::GetValoreCampo(rs.Fields(QString::fromUtf8(c)), Variant(QString())));
    };
    // The series follows the number after a slash only when there is one: number 15 with series A
    // reads "15/A", without a series "15".
    QString numero = t("NumeroDocumento");
    const QString serie = t("SerieDocumento");
    if (!serie.isEmpty()) numero += QLatin1Char('/') + serie;
    return QStringLiteral("documento numero ") + numero + QStringLiteral(" del ") +
           Giorno(mcs::GetValoreCampo(rs.Fields(QStringLiteral("DataDocumento")), Variant(QString()))) +
           QStringLiteral(" (imponibile ") + vb::Format(mcs::GetValoreCampo(rs.Fields(QStringLiteral("Imponibile")), Variant(0)),
                                                   QStringLiteral("#,##0.00")) +
           QLatin1Char(')');
}
// The quadri that would take the operation, not chosen: the user chooses one.
QString NonRichiesti(const QStringList& quadri) {
    // The list must not be empty, since the plural sentence would then name no quadro. Both
    // callers ensure this: one tests the list first and the other passes DF and SA.
    if (quadri.size() == 1)
        return QStringLiteral("il quadro %1, che accoglie l'operazione, non è stato richiesto, occorre richiederlo.")
            .arg(quadri.front());
    return QStringLiteral("i quadri %1, che accolgono l'operazione, non sono stati richiesti, occorre richiederne uno.")
        .arg(quadri.join(QStringLiteral(", ")));
}
} // namespace

qint32 clsSpesometro2013::VerificaOperazioniSenzaQuadro(const Variant& tipo, const Variant& anno,
                                                        const Variant& periodo, const QuadriScelti& q,
                                                        SegnalazioniSpesometro& segnalazioni) {
    const auto k = Tipo(tipo);
    if (!k) return 0;
    // The quadri of the communication, by what their statements take (the quadri
    // of the ordinary communication read kind 0 only); whether each was chosen.
    struct Candidato {
        // presa is the key given to Presa and sigla the name shown to the user. They differ where
        // one choice covers several conditions: BL003 and BL004 both belong to BL and share its
        // flag.
        const char* presa;
        const char* sigla;
        bool scelto;
    };
    std::vector<Candidato> candidati;
    if (*k == 0)
        candidati = {{"FA", "FA", q.FA},       {"FE", "FE", q.FE}, {"NE", "NE", q.NE}, {"FR", "FR", q.FR},
                     {"NR", "NR", q.NR},       {"FN", "FN", q.FN}, {"TU", "TU", q.TU}, {"BL003", "BL", q.BL},
                     {"BL004", "BL", q.BL},    {"SE", "SE", q.SE}};
    else if (*k == 1)
        candidati = {{"BL002", "BL", q.BL}, {"SE", "SE", q.SE}};
    else
        candidati = {{"SE-RSM", "SE", q.SE}};
    QStringList colonne, prese;
    for (size_t i = 0; i < candidati.size(); ++i) {
        // Every candidate gets a column Q0, Q1 and so on, numbered by its place in candidati,
        // chosen or not; the loop over the rows reads them back by the same index. Only the
        // conditions of the chosen ones go into prese.
        const QString presa = spesometro_sql::Presa(QLatin1String(candidati[i].presa));
        colonne << Vale(presa) + QStringLiteral(" AS [Q%1]").arg(i);
        if (candidati[i].scelto) prese << presa;
    }
    QString condizione;
    const std::vector<Variant> p = Selezione(tipo, anno, periodo, condizione);
    // Keeps the operations that no chosen quadro takes. With FE and SE chosen, a row stays when
    // neither condition holds or when the result is unknown. With nothing chosen no condition is
    // added, and every operation of the selection is reported.
    if (!prese.isEmpty()) condizione += QStringLiteral(" AND ") + Vale(prese.join(QStringLiteral(" OR "))) + QStringLiteral(" = 0");
    db::Recordset rs;
    // The three texts are inserted by a single arg call, so a percent sign followed by a digit
    // inside one of them would not be taken for another placeholder.
    rs.Open(QStringLiteral("SELECT r.[IndicatoreCliFor], r.[CodiceCliFor], %2, r.[NumeroDocumento], "
                           "r.[SerieDocumento], r.[DataDocumento], r.[Imponibile], r.[AreaNazione], "
                           "r.[IndSoggettoSpesometro], %3 FROM [Spesometro2013Riepilogato] r WHERE %1 ORDER BY r.[ID]")
                .arg(condizione, QLatin1String(kNome), colonne.join(QStringLiteral(", "))),
            cn, db::LockType::ReadOnly, p);
    // Collected first: the operations without invoice are read after.
    QStringList righe;
    for (; !rs.Eof(); rs.MoveNext()) {
        const Variant area = mcs::GetValoreCampo(rs.Fields(QStringLiteral("AreaNazione")), Variant::null());
        const Variant soggetto = mcs::GetValoreCampo(rs.Fields(QStringLiteral("IndSoggettoSpesometro")), Variant::null());
        // A missing area or subject type becomes -1, which lies outside the ranges tested below.
        // Such a row is therefore never told as a disagreement, and the last message shows the
        // value as "mancante".
        const int a = area.isNull() ? -1 : vb::CLng(area), t = soggetto.isNull() ? -1 : vb::CLng(soggetto);
        const bool residenteArea = a == 0 || a == 1, residenteTipo = t == 0 || t == 1;
        // Both values must be known and in range before they are compared. Area 2 with type 1
        // disagrees (abroad, yet a resident); area 0 with type 1 agrees; area 0 with type 7 is not
        // judged here.
        const bool discordi = (a >= 0 && a <= 2) && (t >= 0 && t <= 4) && residenteArea != residenteTipo;
        QStringList altri;
        // The query has already left out the rows a chosen quadro takes, so what is found here are
        // quadri the user did not choose. A row taken by both BL003 and BL004 names BL once.
        for (size_t i = 0; i < candidati.size(); ++i) {
            const QString sigla = QLatin1String(candidati[i].sigla);
            if (vb::CLng(mcs::GetValoreCampo(rs.Fields(QStringLiteral("Q%1").arg(i)), Variant(0))) != 0 &&
                !altri.contains(sigla))
                altri << sigla;
        }
        // The first reason that applies is the one told, so the order of the tests matters. Area 2
        // with type 0 is told as a disagreement even when a quadro that was not chosen would take
        // the operation.
        QString motivo;
        // An EU counterpart abroad with a VAT number is no resident's nor a
        // non-resident's of this communication: its exchanges are in the intra-EU
        // lists. Told as such, never as a registry to correct (the resident's kind is
        // refused in the file). One without a number is a non-resident's quadro's.
        if (a == 1 && (t >= 2 && t <= 4) && altri.isEmpty())
            motivo = QStringLiteral("operazione con un soggetto dell'Unione europea (area 1, tipo soggetto %1, non "
                                    "residente): non fa parte di questa comunicazione, è comunicata negli elenchi "
                                    "riepilogativi delle operazioni intracomunitarie.")
                         .arg(t);
        else if (discordi)
            motivo = QStringLiteral("il paese (area %1, %2) e il tipo soggetto (%3, %4) non concordano, occorre "
                                    "correggere l'anagrafica o l'operazione.")
                         .arg(a)
                         // An EU country counts as resident here: said, so that its kind is not taken for a slip.
                         .arg(a == 1 ? QStringLiteral("UE, residente")
                                     : residenteArea ? QStringLiteral("residente") : QStringLiteral("estero"))
                         .arg(t)
                         .arg(residenteTipo ? QStringLiteral("residente") : QStringLiteral("non residente"));
        else if (!altri.isEmpty())
            motivo = NonRichiesti(altri);
        else
            motivo = QStringLiteral("nessuno dei quadri richiesti accoglie l'operazione (area %1, tipo soggetto %2), "
                                    "occorre correggere l'anagrafica o l'operazione.")
                         .arg(area.isNull() ? QStringLiteral("mancante") : QString::number(a))
                         .arg(soggetto.isNull() ? QStringLiteral("mancante") : QString::number(t));
        righe << QStringLiteral("Operazione non comunicata per il soggetto ") + Soggetto(rs) + QStringLiteral(", ") +
                     Documento(rs) + QStringLiteral(": ") + motivo;
    }
    // Closed here because the same recordset is opened again below for the operations without
    // invoice.
    rs.Close();
    // The operations without invoice of the year go in DF and SA of the ordinary
    // communication only.
    if (*k == 0 && !q.DF && !q.SA) {
        // One of the two quadri is enough to take these operations, so they are missing only when
        // neither was chosen. They are selected by year alone, even if the check was asked for one
        // period. The registry's name comes before the one saved in the row, the reverse of kNome.
        rs.Open(QStringLiteral("SELECT n.[IndicatoreCliFor], n.[CodiceCliFor], coalesce(nullif(trim(c.[Ragione Sociale]), "
                               "''), n.[RagioneSociale]) AS [RagioneSociale], n.[DataOperazione], n.[ImportoDocumento] "
                               "FROM [Spesometro2013NoFattura] n "
                               "LEFT JOIN [Anagrafica Clienti] c ON c.[Codice Cliente] = n.[CodiceCliFor] "
                               "WHERE n.[Anno] = ? AND %1 ORDER BY n.[ID]")
                    .arg(spesometro_sql::PresaSenzaFattura()),
                cn, db::LockType::ReadOnly, {p[1]});
        for (; !rs.Eof(); rs.MoveNext())
            righe << QStringLiteral("Operazione senza fattura non comunicata per il soggetto ") + Soggetto(rs) +
                         QStringLiteral(", operazione del ") +
                         Giorno(mcs::GetValoreCampo(rs.Fields(QStringLiteral("DataOperazione")), Variant(QString()))) +
                         QStringLiteral(" (importo ") +
                         vb::Format(mcs::GetValoreCampo(rs.Fields(QStringLiteral("ImportoDocumento")), Variant(0)),
                                    QStringLiteral("#,##0.00")) +
                         QStringLiteral("): ") + NonRichiesti({QStringLiteral("DF"), QStringLiteral("SA")});
        rs.Close();
    }
    // The messages go out only now, after both queries have been read: first the operations, then
    // those without invoice, each group by ID. The result counts both.
    for (const QString& r : righe) segnalazioni.Riga(r);
    return qint32(righe.size());
}

qint32 clsSpesometro2013::VerificaTipoOperazioneBlackList(const Variant& tipo, const Variant& anno,
                                                          const Variant& periodo,
                                                          SegnalazioniSpesometro& segnalazioni) {
    QString condizione;
    const std::vector<Variant> p = Selezione(tipo, anno, periodo, condizione);
    // The extracted line a rebuilt operation comes from carries its VAT code.
    db::Recordset rs;
    // An operation added by hand has no extracted line, so the left join keeps it with an empty
    // VAT code. The coalesce is needed too: a Null type in NOT IN gives unknown, and the rows with
    // no type at all would be lost from the very list meant to show them.
    rs.Open(QStringLiteral("SELECT r.[IndicatoreCliFor], r.[CodiceCliFor], %3, r.[NumeroDocumento], "
                           "r.[SerieDocumento], r.[DataDocumento], r.[Imponibile], e.[CodiceIVA] "
                           "FROM [Spesometro2013Riepilogato] r LEFT JOIN [Spesometro2013] e ON e.[ID] = r.[ID] "
                           "WHERE %1 AND %2 AND coalesce(r.[IndTipoOperazBlackList], 0) NOT IN "
                           "(1, 2, 3, 4, 5, 6, 7) ORDER BY r.[ID]")
                .arg(condizione, spesometro_sql::Presa(QStringLiteral("BL002")), QLatin1String(kNome)),
            cn, db::LockType::ReadOnly, p);
    qint32 n = 0;
    for (; !rs.Eof(); rs.MoveNext()) {
        // An empty code means there is no extracted line or that the line has no code. The message
        // then says only that the type is missing, without naming a VAT code.
        const QString iva = vb::AsText(mcs::GetValoreCampo(rs.Fields(QStringLiteral("CodiceIVA")), Variant(QString())));
        segnalazioni.Riga(QStringLiteral("Quadro BL: Per il soggetto ") + Soggetto(rs) + QStringLiteral(" ed il ") +
                          Documento(rs) +
                          (iva.isEmpty() ? QStringLiteral(" manca il tipo operazione black list")
                                         : QStringLiteral(" il codice IVA ") + iva +
                                               QStringLiteral(" non ha il tipo operazione black list")) +
                          QStringLiteral(": l'operazione è comunicata senza importi, occorre impostare il tipo "
                                         "operazione black list del codice IVA."));
        ++n;
    }
    rs.Close();
    return n;
}

} // namespace ravo
