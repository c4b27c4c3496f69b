// The invoice-data tables: period calendar, extraction from the journal, documents
// and rows, the file generator's walk and the duplicate checks.
#include "telematics/clsDatiFatture.h"
#include "telematics/CampiTelematici.h"
#include "telematics/BloccoLavoro.h"
#include "telematics/DatiFattureSql.h"
#include "telematics/clsAllagatiCliFor.h"
#include "core/modComuniRavo.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"
#include <cmath>

namespace ravo {

namespace mcs = modComuniRavo;
using LT = schema::LogicalType;

// The work table of the duplicate checks. MakeElaborazioneCliForDoppi creates and fills it, and
// Doppi and SoggettiDoppi read it back on the same connection, with rows told apart by
// [ClientName]. The three must agree on the name, so they take it from here.
const QString clsDatiFatture::TabellaDoppi = QStringLiteral("Elaborazione verifica PI CF duplicati");

namespace {

// The position in this list is the period number stored in [Periodo]: 0 to 3 are quarters, 4 and 5
// half-years, 6 to 17 months, so 7 is Febbraio. GetRangeDate does its arithmetic on the same
// order; moving an entry would change the meaning of stored documents.
const char* const kPeriodi[18] = {"1° Trimestre", "2° Trimestre", "3° Trimestre", "4° Trimestre", "1° Semestre",
                                  "2° Semestre",  "Gennaio",      "Febbraio",     "Marzo",        "Aprile",
                                  "Maggio",       "Giugno",       "Luglio",       "Agosto",       "Settembre",
                                  "Ottobre",      "Novembre",     "Dicembre"};

// The position is the value stored in [TipoDocumento]. Staging writes 0, 1 and 5 by number, and
// the generator's queries test for 7, the summary document, so new texts can go at the end but the
// existing ones must keep their places.
const char* const kTipiDocumento[8] = {"TD01 - Fattura",
                                       "TD04 - Nota di credito",
                                       "TD05 - Nota di debito",
                                       "TD07 - Fattura semplificata",
                                       "TD08 - Nota di credito semplificata",
                                       "TD10 - Fattura di acquisto intracomunitaria beni",
                                       "TD11 - Fattura di acquisto intracomunitaria servizi",
                                       "TD12 - Documento riepilog. (art.6, DPR 695/96)"};

// The texts of the natures the file knows, by position.
const char* const kNature[8] = {"",
                                "N1 - escluse ex art. 15",
                                "N2 - non soggette",
                                "N3 - non imponibili",
                                "N4 - esenti",
                                "N5 - regime del margine / IVA non esposta in fattura",
                                "N6 - inversione contabile",
                                "N7 - IVA assolta in altro stato UE"};

// The position of the first-level nature a position stands for: itself up to 7, a
// sub-code's parent ("N3.2" is N3), nothing past the list.
std::optional<int> NaturaPadre(qint32 posizione) {
    // Positions come from the database or from a caller, so both ends are tested before the list
    // is indexed. The result is then empty, which callers must tell apart from 0, the "no nature"
    // entry.
    if (posizione < 0 || posizione >= qint32(NatureIvaFatturaPA.size())) return std::nullopt;
    if (posizione < 8) return posizione;
    // For a sub-code the parent is the digit after the N: "N3.2" has '3' at index 1, and '3' - '0'
    // gives 3. This holds while codes have one digit there and the digit is no higher than 7, the
    // last position of kNature.
    const char* codice = NatureIvaFatturaPA[size_t(posizione)].codice;
    return codice[1] - '0';
}

// An absent value is bound as Null. In a WHERE clause a comparison with Null matches no row, so an
// unreadable year or period finds nothing instead of raising an error.
Variant Bind(const std::optional<qint32>& v) { return v ? Variant(*v) : Variant::null(); }

// What a header's column receives: Null and Empty stay Null, as the grid passes them.
Variant Testo(const Variant& v) {
    // A zero-length string is not Null here: it is stored as an empty text, unlike in Numero and
    // Data below, where a blank string becomes Null.
    if (v.isNull() || v.isEmpty()) return Variant::null();
    return Variant(vb::AsText(v));
}
Variant Numero(const Variant& v) {
    // A field left blank in the editor arrives as a string of spaces or of no length; it is turned
    // into Null before CLng, which is meant for values that hold a number.
    if (v.isNull() || v.isEmpty() || (v.isString() && vb::Trim(v).isEmpty())) return Variant::null();
    return Variant(vb::CLng(v));
}
Variant Data(const Variant& v) {
    // Blank strings give Null as in Numero. For the rest the time of day is dropped, so the header
    // keeps the date alone.
    if (v.isNull() || v.isEmpty() || (v.isString() && vb::Trim(v).isEmpty())) return Variant::null();
    return Variant(vb::CDate(v).date());
}

// Twenty-two columns, in the order in which ValoriTestata returns its values. The INSERT and the
// UPDATE of SalvaRecord bind by position, so a column added here needs its value at the same place
// there, one more placeholder in the INSERT and one more assignment in the UPDATE.
const char* const kColonneTestata =
    "[Tipo], [Anno], [Periodo], [NumeroRegistrazione], [DataRegistrazione], [DataDocumento], [SerieDocumento], "
    "[NumeroDocumento], [NumeroDiProtocollo], [TipoRigaIvaNormale], [IndicatoreCliFor], [CodiceCliFor], "
    "[RagioneSociale], [CodiceCausale], [DescrizioneCausale], [TipoRegistroIva], [NumRegistroIva], "
    "[NoteRegistrazione], [NumeroDocumentoEsteso], [TipoDocumento], [RettificaIDFile], [RettificaPosizione]";

// The values go in the order of kColonneTestata, each through the converter that suits its column.
// A wrong order would not be noticed by the compiler, since every element is a Variant.
std::vector<Variant> ValoriTestata(const DatiFatturaTestata& d) {
    return {Numero(d.tipo),
            Numero(d.anno),
            Numero(d.periodo),
            Testo(d.numeroRegistrazione),
            Data(d.DataRegistrazione),
            Data(d.DataDocumento),
            Testo(d.SerieDocumento),
            Numero(d.NumeroDocumento),
            Numero(d.NumeroDiProtocollo),
            Testo(d.TipoRigaIvaNormale),
            Testo(d.indicatoreCliFor),
            Testo(d.codiceCliFor),
            Testo(d.RagioneSociale),
            Testo(d.codiceCausale),
            Testo(d.DescrizioneCausale),
            Testo(d.TipoRegistroIva),
            Testo(d.NumRegistroIva),
            Testo(d.noteRegistrazione),
            Testo(d.numeroDocumentoEsteso),
            Numero(d.TipoDocumento),
            Testo(d.RettificaIDFile),
            Numero(d.RettificaPosizione)};
}

// CASE over a column of positions 0..n-1 giving texts; anything else gives Null.
QString Scelta(const QString& colonna, const QStringList& testi) {
    // With the texts A and B the result is CASE col WHEN 0 THEN 'A' WHEN 1 THEN 'B' ELSE NULL END.
    // The texts become SQL literals, so a quote inside one is doubled; the column expression is
    // inserted as it stands and must come from the code.
    QString s = QStringLiteral("CASE %1").arg(colonna);
    for (int i = 0; i < testi.size(); ++i)
        s += QStringLiteral(" WHEN %1 THEN %2").arg(i).arg(QLatin1Char('\'') + QString(testi[i]).replace(
                                                                                  QLatin1Char('\''), QStringLiteral("''")) +
                                                           QLatin1Char('\''));
    return s + QStringLiteral(" ELSE NULL END");
}

// Builds one text for each position of NatureIvaFatturaPA, sub-codes included, so that Scelta can
// map a stored position directly. A sub-code shows its parent's text. NaturaPadre has a value for
// every index of the loop, which is why it is dereferenced without a test.
QStringList TestiNature() {
    QStringList t;
    for (size_t p = 0; p < NatureIvaFatturaPA.size(); ++p)
        t << QString::fromUtf8(kNature[*NaturaPadre(qint32(p))]);
    return t;
}

} // namespace

// Gives an empty string both for position 0 and for a position outside the list; a caller that
// must tell the two apart needs CodiceNatura.
QString clsDatiFatture::TestoNatura(qint32 posizione) {
    const auto p = NaturaPadre(posizione);
    return p ? QString::fromUtf8(kNature[*p]) : QString();
}

// The common reading of keys and identifiers that arrive as Variants. Null, Empty, blank text,
// non-numeric text and fractions give no value: 2019 and the text "2019" are accepted, 3.5 is
// refused. Callers turn the missing value into a Null parameter or leave early.
std::optional<qint32> clsDatiFatture::Intero(const Variant& v) {
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    if (v.isString() && vb::Trim(v).isEmpty()) return std::nullopt;
    if (!vb::IsNumeric(v)) return std::nullopt;
    const double d = vb::CDbl(v);
    // The limit of 1e9 lies inside the range of qint32 (about 2.1e9), so the cast that follows
    // cannot overflow. The equality with floor is what refuses fractions, where a plain cast would
    // silently cut 3.5 to 3.
    if (d != std::floor(d) || std::fabs(d) > 1e9) return std::nullopt;
    return qint32(d);
}

// Three outcomes: no value for a position outside the list, an empty code for position 0, and
// otherwise the first-level code. A position whose entry is "N3.2" therefore gives "N3".
std::optional<QString> clsDatiFatture::CodiceNatura(qint32 posizione) {
    const auto padre = NaturaPadre(posizione);
    if (!padre) return std::nullopt;
    return *padre == 0 ? QString() : QStringLiteral("N%1").arg(*padre);
}

// ---- Documents ----

bool clsDatiFatture::LocalizzaTuttiRecord(db::Recordset& T, const Variant& tipo, const Variant& anno,
                                          const Variant& periodo) {
    // The recordset belongs to the caller and may still hold an earlier result, so it is closed
    // before being opened again. The other methods that fill a caller's recordset do the same.
    if (T.IsOpen()) T.Close();
    // Kind, year and period are bound twice because Gestione filters on them in two places: first
    // in the subquery that sums the rows, then on the headers themselves.
    T.Open(datifatture_sql::Gestione(), cn, db::LockType::ReadOnly,
           {Bind(Intero(tipo)), Bind(Intero(anno)), Bind(Intero(periodo)), Bind(Intero(tipo)), Bind(Intero(anno)),
            Bind(Intero(periodo))});
    return !T.Eof();
}

// Updates the header with the given ID, or inserts a new one when the ID is missing, unreadable or
// -1, or when no row has it any more. NuovoID receives the identifier of the row written in either
// case, so the caller must take it from there and not assume that it kept the old one.
bool clsDatiFatture::SalvaRecord(const Variant& ID, const DatiFatturaTestata& valori, qint32& NuovoID,
                                 const Variant& clientID, qint32 hWnd, bool& Cancel, bool NoPrompt) {
    Q_UNUSED(Cancel);
    Q_UNUSED(NoPrompt);
    // The twenty-two header values, followed by the client name and the window handle, make the
    // twenty-four parameters of the INSERT, in its order.
    std::vector<Variant> v = ValoriTestata(valori);
    v.push_back(Testo(clientID));
    v.emplace_back(hWnd);
    const auto id = Intero(ID);
    // A failed statement must not spoil the caller's transaction on the server kind:
    // the editor reports a number taken meanwhile and the user goes on.
    modRavoServer::EseguiProtetto(cn, [&] {
        // -1 is accepted as the mark of a document not yet stored, as well as an ID that Intero
        // cannot read; both skip the UPDATE.
        if (id && *id != -1) {
            // The UPDATE needs the ID as a twenty-fifth parameter. It is added to a copy, because
            // the INSERT below may still run with the original list.
            std::vector<Variant> u = v;
            u.push_back(Variant(*id));
            const long n = cn->Execute(
                QStringLiteral("UPDATE [DatiFattureTestate] SET [Tipo] = ?, [Anno] = ?, [Periodo] = ?, "
                               "[NumeroRegistrazione] = ?, [DataRegistrazione] = ?, [DataDocumento] = ?, "
                               "[SerieDocumento] = ?, [NumeroDocumento] = ?, [NumeroDiProtocollo] = ?, "
                               "[TipoRigaIvaNormale] = ?, [IndicatoreCliFor] = ?, [CodiceCliFor] = ?, "
                               "[RagioneSociale] = ?, [CodiceCausale] = ?, [DescrizioneCausale] = ?, "
                               "[TipoRegistroIva] = ?, [NumRegistroIva] = ?, [NoteRegistrazione] = ?, "
                               "[NumeroDocumentoEsteso] = ?, [TipoDocumento] = ?, [RettificaIDFile] = ?, "
                               "[RettificaPosizione] = ?, [clientName] = ?, [hWnd] = ? WHERE [ID] = ?"),
                u);
            // With no row touched, the document was deleted in the meantime; control falls through
            // to the INSERT, which stores it again under a new ID.
            if (n > 0) {
                NuovoID = *id;
                return;
            }
        }
        // RETURNING hands back the ID given by the database in the same statement, so no second
        // query is needed to find the new row.
        const Variant nuovo = cn->Scalar(
            QStringLiteral("INSERT INTO [DatiFattureTestate] (%1, [clientName], [hWnd]) VALUES (?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING [ID]")
                .arg(QLatin1String(kColonneTestata)),
            v);
        NuovoID = vb::CLng(nuovo);
    });
    return true;
}

// Adds one row to a document by its kind, year, period and registration number; it does not look
// for an existing row with the same line number, nor check that the header exists. To replace a
// document's rows, call CancellaRecordRighe first.
bool clsDatiFatture::SalvaRecordRighe(const Variant& tipo, const Variant& anno, const Variant& periodo,
                                      const Variant& numeroRegistrazione, const Variant& NumRigaAVideo,
                                      const Variant& CodiceIva, const Variant& Imponib, const Variant& imposta) {
    // A missing amount stays Null in the table, distinct from a zero. The totals are unaffected by
    // it, since SQL's sum skips Null values.
    const auto importo = [](const Variant& x) {
        return x.isNull() || x.isEmpty() ? Variant::null() : Variant(mcs::ConvertiInCurrency(x));
    };
    modRavoServer::EseguiProtetto(cn, [&] {
        cn->Execute(QStringLiteral("INSERT INTO [DatiFattureRighe] ([Tipo], [Anno], [Periodo], [NumeroRegistrazione], "
                                   "[NumRigaAVideo], [CodiceIva], [Imponib], [Imposta]) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                    {Numero(tipo), Numero(anno), Numero(periodo), Testo(numeroRegistrazione), Testo(NumRigaAVideo),
                     Testo(CodiceIva), importo(Imponib), importo(imposta)});
    });
    return true;
}

// Returns the number of headers deleted, 0 also when the ID cannot be read. The rows are not
// addressed by this statement; they are deleted by registration number in CancellaRecordRighe.
double clsDatiFatture::CancellaRecord(const Variant& ID) {
    const auto id = Intero(ID);
    if (!id) return 0;
    return double(cn->Execute(QStringLiteral("DELETE FROM [DatiFattureTestate] WHERE [ID] = ?"), {Variant(*id)}));
}

// ---- Period calendar ----

void clsDatiFatture::InitAnni(modRavoServer::Lista& cmbAnno) {
    // Both ends are included, so the list has six entries, 2017 to 2022. The extraction itself
    // does not check the year against this list.
    for (int anno = 2017; anno <= 2022; ++anno) cmbAnno.AddItem(QString::number(anno));
}

void clsDatiFatture::InitPeriodi(modRavoServer::Lista& cmbPeriodo) {
    // The entries are added in the order of kPeriodi, so that the position chosen in the list is
    // the period number the other methods expect.
    for (const char* p : kPeriodi) cmbPeriodo.AddItem(QString::fromUtf8(p));
}

// Gives the first and last day of a period, both inclusive. When the year or the period is not
// valid the two dates are left untouched, so a caller should pass in null dates and test isValid,
// as the extraction does.
void clsDatiFatture::GetRangeDate(const Variant& anno, const Variant& periodo, QDate& daData, QDate& aData) {
    const auto a = clsAllagatiCliFor::Anno(anno);
    const auto p = Intero(periodo);
    if (!a || *a < 1 || !p || *p < 0 || *p > 17) return;
    // First month and length in months of the periods 0 to 5. Period 5 starts in month 7 and lasts
    // 6: 1 July plus six months is 1 January, less one day gives 31 December.
    static const int kInizio[6] = {1, 4, 7, 10, 1, 7}, kMesi[6] = {3, 3, 3, 3, 6, 6};
    if (*p < 6) {
        daData = QDate(*a, kInizio[*p], 1);
        aData = daData.addMonths(kMesi[*p]).addDays(-1);
        return;
    }
    // Periods 6 to 17 are the months, so taking away 5 gives the calendar month: 6 becomes 1 and
    // 17 becomes 12.
    const int m = *p - 5;
    daData = QDate(*a, m, 1);
    int ultimo = 31;
    // The last day is worked out by month length. Period 7 is February: it ends on the 29th in
    // 2020 and on the 28th in 2019.
    if (m == 4 || m == 6 || m == 9 || m == 11) ultimo = 30;
    else if (m == 2) ultimo = mcs::AnnoBisestile(Variant(*a)) ? 29 : 28;
    aData = QDate(*a, m, ultimo);
}

// ---- Extraction ----

void clsDatiFatture::BloccaPeriodo(qint32 anno, qint32 periodo) {
    // Year and period are packed into one number, so 2019 and period 7 give 201907. Period numbers
    // end at 17, well under 100, so two different periods cannot share a key. The kind is not part
    // of it: work on the same period shares one lock whatever the kind.
    BloccaLavoro(cn, QStringLiteral("DatiFatture"), anno * 100 + periodo);
}

// Rebuilds a period from the journal in stages: the journal lines go into [DatiFatture], and from
// there Testate makes the headers and Righe the rows. Returns the number of journal lines staged
// for both sides, not the number of documents, and 0 without touching anything when an argument is
// unreadable.
qint32 clsDatiFatture::EstraiDatiFattureDaPrimaNota(const Variant& tipo, const Variant& anno, const Variant& periodo,
                                                    modRavoServer::BarraStato& objForm) {
    const auto t = Intero(tipo), a = clsAllagatiCliFor::Anno(anno), p = Intero(periodo);
    if (!t || !a || !p) return 0;
    // The dates start out null, and GetRangeDate leaves them so for a period outside the calendar;
    // the isValid test below then skips the reading of the journal.
    QDate dal, al;
    GetRangeDate(Variant(*a), Variant(*p), dal, al);
    // The same three values, in the order kind, year, period, serve the deletions and the two
    // loading statements, which all have their placeholders in that order.
    const std::vector<Variant> chiave = {Variant(*t), Variant(*a), Variant(*p)};
    // All of it or nothing: a failure part-way leaves the period's earlier documents.
    cn->BeginTrans();
    try {
        // The period is locked inside the transaction and before the first deletion, so that the
        // deleting and refilling come after the lock has been obtained.
        BloccaPeriodo(*a, *p);
        // Staging, headers and rows of the period are all emptied, so a second extraction replaces
        // the first instead of doubling it. Documents added or corrected by hand under the same
        // key go with them.
        for (const char* tabella : {"DatiFatture", "DatiFattureTestate", "DatiFattureRighe"})
            cn->Execute(datifatture_sql::Cancella(tabella), chiave);
        long righe = 0;
        // From 2019 on, Staging gets the extra condition that keeps just the foreign counterparts;
        // for earlier years every counterpart of the side is taken.
        const bool esteri = mcs::ConvertiInSingle(Variant(*a)) >= 2019;
        for (const bool clienti : {true, false}) {
            objForm.MsgBar(clienti ? QStringLiteral("Estrazione fatture di vendita...")
                                   : QStringLiteral("Estrazione fatture di acquisto..."),
                           1);
            // Staging compares with "less than" at the upper end, so the day after the last is
            // passed. For the first quarter that is 1 April: a registration on 31 March is
            // included even if its date carries a time.
            if (dal.isValid())
                righe += cn->Execute(datifatture_sql::Staging(clienti, esteri),
                                     {Variant(*a), Variant(*p), Variant(dal), Variant(al.addDays(1))});
        }
        objForm.MsgBar(QStringLiteral("Caricamento testate fatture ..."), 1);
        // Headers and rows are both derived from [DatiFatture], which is why this comes after the
        // two sides have been staged.
        cn->Execute(datifatture_sql::Testate(), chiave);
        objForm.MsgBar(QStringLiteral("Caricamento righe fatture ..."), 1);
        cn->Execute(datifatture_sql::Righe(), chiave);
        cn->CommitTrans();
        return qint32(righe);
    } catch (...) {
        // A rollback may fail in its turn, for example on a lost connection. That second error is
        // swallowed so that the caller receives the first one, which tells what went wrong.
        try {
            cn->RollbackTrans();
        } catch (...) {
        }
        throw;
    }
}

// Looks at the staging table, not at the headers: it tells whether an extraction has brought in
// lines for the period. Documents entered through SalvaRecord alone do not count.
bool clsDatiFatture::ExistsDatiAnnoPeriodo(const Variant& tipo, const Variant& anno, const Variant& periodo) {
    return !cn->Scalar(QStringLiteral("SELECT 1 FROM [DatiFatture] WHERE [Tipo] = ? AND [Anno] = ? AND [Periodo] = ? "
                                      "LIMIT 1"),
                       {Bind(Intero(tipo)), Bind(Intero(anno)), Bind(Intero(periodo))})
                .isNull();
}

// ---- The file generator's walk ----

bool clsDatiFatture::LocalizzaRiepilogoCliForFatture(db::Recordset& T, const Variant& anno, const Variant& periodo,
                                                     const Variant& indicatoreCliFor, bool documentiRiepilogativi) {
    if (T.IsOpen()) T.Close();
    // One line per counterpart, however many documents it has. A header without a document type is
    // read as 0 and so belongs with the ordinary documents; a bare <> 7 would drop it, because a
    // comparison with Null is not true.
    T.Open(QStringLiteral("SELECT DISTINCT [IndicatoreCliFor], [CodiceCliFor] FROM [DatiFattureTestate] "
                          "WHERE [Tipo] = 0 AND [Anno] = ? AND [Periodo] = ? AND [IndicatoreCliFor] = ? "
                          "AND coalesce([TipoDocumento], 0) %1 7 "
                          "ORDER BY [IndicatoreCliFor] NULLS FIRST, [CodiceCliFor] NULLS FIRST")
               .arg(documentiRiepilogativi ? QStringLiteral("=") : QStringLiteral("<>")),
           cn, db::LockType::ReadOnly,
           {Bind(Intero(anno)), Bind(Intero(periodo)), Variant(vb::AsText(indicatoreCliFor))});
    return !T.Eof();
}

namespace {
// The headers of one side (of one counterpart when a code is given), of the summary
// documents alone or of the others, by counterpart, series and number.
void ApriTestate(const db::ConnectionPtr& cn, db::Recordset& T, const QString& colonne, const Variant& anno,
                 const Variant& periodo, const Variant& indicatoreCliFor, const Variant* codiceCliFor,
                 bool documentiRiepilogativi, db::CursorType cursore) {
    // Shared by the two header queries below, which differ in the columns, the cursor and the
    // filter on one counterpart.
    if (T.IsOpen()) T.Close();
    std::vector<Variant> p = {Bind(clsDatiFatture::Intero(anno)), Bind(clsDatiFatture::Intero(periodo)),
                              Variant(vb::AsText(indicatoreCliFor))};
    // The counterpart's code is the last parameter because its condition is inserted after the one
    // on [IndicatoreCliFor]. Text and list must grow together: without a code there are three
    // placeholders and three values, with it four.
    if (codiceCliFor) p.push_back(Variant(vb::AsText(*codiceCliFor)));
    // The ID closes the ordering, so documents with equal series and number come out in the same
    // order at each run.
    T.Open(QStringLiteral("SELECT %1 FROM [DatiFattureTestate] WHERE [Tipo] = 0 AND [Anno] = ? AND [Periodo] = ? "
                          "AND [IndicatoreCliFor] = ?%2 AND coalesce([TipoDocumento], 0) %3 7 "
                          "ORDER BY [CodiceCliFor] NULLS FIRST, [SerieDocumento] NULLS FIRST, "
                          "[NumeroDocumento] NULLS FIRST, [ID]")
               .arg(colonne, codiceCliFor ? QStringLiteral(" AND [CodiceCliFor] = ?") : QString(),
                    documentiRiepilogativi ? QStringLiteral("=") : QStringLiteral("<>")),
           cn, cursore, db::LockType::ReadOnly, p);
}
} // namespace

bool clsDatiFatture::LocalizzaDatiFattureTestateCliFor(db::Recordset& T, const Variant& anno, const Variant& periodo,
                                                       const Variant& indicatoreCliFor, const Variant& codiceCliFor,
                                                       bool documentiRiepilogativi) {
    // Passing the address of the code turns on the counterpart filter. This is the query for one
    // counterpart at a time, usually one found by LocalizzaRiepilogoCliForFatture, and it reads
    // the whole set of header columns.
    ApriTestate(cn, T, QLatin1String(kColonneTestata), anno, periodo, indicatoreCliFor, &codiceCliFor,
                documentiRiepilogativi, db::CursorType::Static);
    return !T.Eof();
}

bool clsDatiFatture::LocalizzaDatiFattureTestateLato(db::Recordset& T, const Variant& anno, const Variant& periodo,
                                                     const Variant& indicatoreCliFor, bool documentiRiepilogativi) {
    // With a null code the whole side is read in a single pass. The order starts with
    // [CodiceCliFor], so the documents of a counterpart are next to each other and a change of
    // code marks the next one. The cursor goes forward, so the caller must use each line as it
    // passes.
    ApriTestate(cn, T,
                QStringLiteral("[CodiceCliFor], [NumeroRegistrazione], [DataRegistrazione], [DataDocumento], "
                               "[SerieDocumento], [NumeroDocumento], [NumeroDocumentoEsteso], [TipoDocumento]"),
                anno, periodo, indicatoreCliFor, nullptr, documentiRiepilogativi, db::CursorType::ForwardOnly);
    return !T.Eof();
}

// The period has summary documents if at least one header of the side is of type 7. No coalesce is
// needed here: a header with no type fails the equality, which is the wanted answer.
bool clsDatiFatture::ExistsDocumentiRiepilogativi(const Variant& anno, const Variant& periodo,
                                                  const Variant& indicatoreCliFor) {
    return !cn->Scalar(QStringLiteral("SELECT 1 FROM [DatiFattureTestate] WHERE [Tipo] = 0 AND [Anno] = ? "
                                      "AND [Periodo] = ? AND [IndicatoreCliFor] = ? AND [TipoDocumento] = 7 LIMIT 1"),
                       {Bind(Intero(anno)), Bind(Intero(periodo)), Variant(vb::AsText(indicatoreCliFor))})
                .isNull();
}

// ---- Rows ----

bool clsDatiFatture::IsRegistrazioneImponibileImpostaZero(const Variant& anno, const Variant& periodo,
                                                          const Variant& numeroRegistrazione) {
    db::Recordset rs;
    // An aggregate without GROUP BY returns one line even when nothing matches, and coalesce turns
    // its Null sums into zeros. Fields can thus be read without testing Eof, and a registration
    // without rows counts as zero.
    rs.Open(QStringLiteral("SELECT coalesce(sum([Imponib]), 0), coalesce(sum([Imposta]), 0) FROM [DatiFattureRighe] "
                           "WHERE [Tipo] = 0 AND [Anno] = ? AND [Periodo] = ? AND [NumeroRegistrazione] = ?"),
            cn, db::LockType::ReadOnly,
            {Bind(Intero(anno)), Bind(Intero(periodo)), Variant(vb::AsText(numeroRegistrazione))});
    // The test is on the totals, not on the single rows: rows of 100 and -100 cancel out and give
    // true if the tax does too. The comparison is made in Currency to avoid the rounding
    // remainders of floating point.
    return mcs::ConvertiInCurrency(rs.Fields(0).Value()) == Currency() &&
           mcs::ConvertiInCurrency(rs.Fields(1).Value()) == Currency();
}

namespace {
// The columns of a document's rows, with their VAT code's rate, nature and chargeability.
QString ColonneRighe() {
    // These columns need the aliases r for the rows and i for [Codici Iva] in the query that uses
    // them. A VAT code missing from that table gives nature 0, hence an empty description, and 'I'
    // for chargeability, because a test on a Null flag falls to the ELSE.
    return QStringLiteral("r.[NumRigaAVideo], r.[CodiceIva], i.[Aliquota], r.[Imponib], r.[Imposta], "
                          "i.[Natura operazione fattura PA], i.[Flag Split Payment fattura PA], %1 AS [DesNatura], "
                          "CASE WHEN i.[Flag Split Payment fattura PA] <> 0 THEN 'S' ELSE 'I' END AS [EsigibilitaIVA]")
        .arg(Scelta(QStringLiteral("coalesce(i.[Natura operazione fattura PA], 0)"), TestiNature()));
}
} // namespace

bool clsDatiFatture::LocalizzaDatiFattureRighe(db::Recordset& T, const Variant& anno, const Variant& periodo,
                                               const Variant& numeroRegistrazione) {
    if (T.IsOpen()) T.Close();
    // The LEFT JOIN keeps the rows whose VAT code is not in [Codici Iva]; rate, nature and flag
    // are then Null. An inner join would make their amounts vanish from the document.
    T.Open(QStringLiteral("SELECT %1 FROM [DatiFattureRighe] r LEFT JOIN [Codici Iva] i ON i.[Codice IVA] = r.[CodiceIva] "
                          "WHERE r.[Tipo] = 0 AND r.[Anno] = ? AND r.[Periodo] = ? AND r.[NumeroRegistrazione] = ? "
                          "ORDER BY r.[NumRigaAVideo] NULLS FIRST")
               .arg(ColonneRighe()),
           cn, db::LockType::ReadOnly,
           {Bind(Intero(anno)), Bind(Intero(periodo)), Variant(vb::AsText(numeroRegistrazione))});
    return !T.Eof();
}

bool clsDatiFatture::LocalizzaDatiFattureRigheCliFor(db::Recordset& T, const Variant& anno, const Variant& periodo,
                                                     const Variant& indicatoreCliFor, bool documentiRiepilogativi) {
    if (T.IsOpen()) T.Close();
    // The rows of a whole side at once, the counterpart of LocalizzaDatiFattureTestateLato. Side
    // and document type are known to the headers alone, hence the join on the full key. The order
    // is by registration number while the headers come by counterpart, so the two results must be
    // matched by number and not read in step.
    T.Open(QStringLiteral("SELECT r.[NumeroRegistrazione], r.[NumRigaAVideo], r.[CodiceIva], i.[Aliquota], r.[Imponib], "
                          "r.[Imposta], i.[Natura operazione fattura PA], i.[Flag Split Payment fattura PA] "
                          "FROM [DatiFattureRighe] r "
                          "JOIN [DatiFattureTestate] t ON t.[Tipo] = r.[Tipo] AND t.[Anno] = r.[Anno] "
                          "AND t.[Periodo] = r.[Periodo] AND t.[NumeroRegistrazione] = r.[NumeroRegistrazione] "
                          "LEFT JOIN [Codici Iva] i ON i.[Codice IVA] = r.[CodiceIva] "
                          "WHERE r.[Tipo] = 0 AND r.[Anno] = ? AND r.[Periodo] = ? AND t.[IndicatoreCliFor] = ? "
                          "AND coalesce(t.[TipoDocumento], 0) %1 7 "
                          "ORDER BY r.[NumeroRegistrazione] NULLS FIRST, r.[NumRigaAVideo] NULLS FIRST")
               .arg(documentiRiepilogativi ? QStringLiteral("=") : QStringLiteral("<>")),
           cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
           {Bind(Intero(anno)), Bind(Intero(periodo)), Variant(vb::AsText(indicatoreCliFor))});
    return !T.Eof();
}

bool clsDatiFatture::CancellaRecordRighe(const Variant& anno, const Variant& periodo,
                                         const Variant& numeroRegistrazione) {
    // Deletes the rows of one registration and leaves its header. The result is false when there
    // was nothing to delete, which is not an error.
    return cn->Execute(QStringLiteral("DELETE FROM [DatiFattureRighe] WHERE [Tipo] = 0 AND [Anno] = ? "
                                      "AND [Periodo] = ? AND [NumeroRegistrazione] = ?"),
                       {Bind(Intero(anno)), Bind(Intero(periodo)), Variant(vb::AsText(numeroRegistrazione))}) > 0;
}

bool clsDatiFatture::ExistsRegistrazione(const Variant& anno, const Variant& periodo,
                                         const Variant& numeroRegistrazione) {
    // Tells whether a header already uses this registration number in the period, for documents of
    // kind 0. The rows table is not consulted.
    return !cn->Scalar(QStringLiteral("SELECT 1 FROM [DatiFattureTestate] WHERE [Tipo] = 0 AND [Anno] = ? "
                                      "AND [Periodo] = ? AND [NumeroRegistrazione] = ? LIMIT 1"),
                       {Bind(Intero(anno)), Bind(Intero(periodo)), Variant(vb::AsText(numeroRegistrazione))})
                .isNull();
}

QString clsDatiFatture::GetMaxNumeroRegistrazione(const Variant& anno, const Variant& periodo) {
    const Variant m = cn->Scalar(QStringLiteral("SELECT max([NumeroRegistrazione]) FROM [DatiFattureTestate] "
                                                "WHERE [Tipo] = 0 AND [Anno] = ? AND [Periodo] = ?"),
                                 {Bind(Intero(anno)), Bind(Intero(periodo))});
    // The maximum over no headers is Null, so a period still empty gives an empty string. The
    // greatest number is found by the database, in the ordering of the column's own type.
    return m.isNull() || m.isEmpty() ? QString() : vb::Trim(m);
}

// ---- Duplicate checks ----

void clsDatiFatture::MakeElaborazioneCliForDoppi(const Variant& clientName, const Variant& tipo, const Variant& anno,
                                                 const Variant& periodo) {
    // The client name marks this caller's rows in the work table. The later reads filter on it, so
    // Doppi and SoggettiDoppi must be given the same name as here.
    const QString w = TabellaDoppi, nodo = vb::AsText(clientName);
    // Creating, emptying, filling and cleaning the table form one transaction: a failure part-way
    // does not leave a half-filled list that the checks would read as complete.
    cn->BeginTrans();
    try {
        // The table outlives a single check, so it is created when the connection does not have it
        // yet and reused afterwards; SvuotaTemporanea then clears this client's earlier rows.
        if (!modRavoServer::EsisteTemporanea(cn, w))
            modRavoServer::CreaTemporanea(cn, w,
                                          {{"IndicatoreCliFor", LT::Text, 1},
                                           {"ClientName", LT::Text, 50},
                                           {"CodiceCliFor", LT::Text, 6},
                                           {"RagSociale", LT::Text, 100},
                                           {"PartitaIVA", LT::Text, 28},
                                           {"CodiceFiscale", LT::Text, 16}});
        modRavoServer::SvuotaTemporanea(cn, w, nodo);
        // Values stored trimmed, then cleaned below: blanks never make or hide a duplicate.
        const auto cf = [](const char* colonna) {
            // Customers and suppliers are both joined on the same code, so one code may find a row
            // in each. The header's indicator decides which is read: 'F' takes the supplier,
            // anything else the customer.
            return QStringLiteral("trim(CASE WHEN t.[IndicatoreCliFor] = 'F' THEN f.[%1] ELSE c.[%1] END)")
                .arg(QLatin1String(colonna));
        };
        // DISTINCT reduces a counterpart to one row whatever the number of its documents. Without
        // it a customer with three invoices would have its own VAT number three times and be
        // reported as a duplicate. The client name is the first parameter because its placeholder
        // stands in the SELECT, ahead of the WHERE.
        cn->Execute(QStringLiteral("INSERT INTO [%1] ([IndicatoreCliFor], [ClientName], [CodiceCliFor], [RagSociale], "
                                   "[PartitaIVA], [CodiceFiscale]) "
                                   "SELECT DISTINCT t.[IndicatoreCliFor], ?, t.[CodiceCliFor], %2, %3, %4 "
                                   "FROM [DatiFattureTestate] t "
                                   "LEFT JOIN [Anagrafica Clienti] c ON c.[Codice Cliente] = t.[CodiceCliFor] "
                                   "LEFT JOIN [Anagrafica Fornitori] f ON f.[Codice Cliente] = t.[CodiceCliFor] "
                                   "WHERE t.[Tipo] = ? AND t.[Anno] = ? AND t.[Periodo] = ?")
                        .arg(w, cf("Ragione Sociale"), cf("Partita Iva"), cf("Codice Fiscale")),
                    {Variant(nodo), Bind(Intero(tipo)), Bind(Intero(anno)), Bind(Intero(periodo))});
        // Each number as the file writes it (a blank of any kind cleaned, capitals), so
        // that every spelling of one number is one duplicate, quoted alike on both kinds.
        for (const char* colonna : {"PartitaIVA", "CodiceFiscale"})
            campi_telematici::PulisciNumeri(cn, w, colonna, QStringLiteral("[ClientName] = ?"), {Variant(nodo)});
        cn->CommitTrans();
    } catch (...) {
        // As in the extraction, an error from the rollback is dropped and the one that caused it
        // is passed on.
        try {
            cn->RollbackTrans();
        } catch (...) {
        }
        throw;
    }
}

// Finds the numbers shared by more than one counterpart of a side. The column name is written into
// the statement, not bound, so it must be a column of the work table; the two public methods below
// pass fixed names.
bool clsDatiFatture::Doppi(db::Recordset& T, const Variant& clientName, const QString& indicatoreCliFor,
                           const char* colonna) {
    if (T.IsOpen()) T.Close();
    const QString w = TabellaDoppi;
    // A check may be asked for before MakeElaborazioneCliForDoppi has run. The caller still gets
    // an open recordset with the expected columns, and can bind or walk it as usual.
    if (!modRavoServer::EsisteTemporanea(cn, w)) {
        // Nothing made yet on this connection: an empty result of the same columns.
        T.Open(QStringLiteral("SELECT '' AS [IndicatoreCliFor], '' AS [CodiceCliFor], '' AS [RagSociale], "
                              "'' AS [%1], 0 AS [NRec] WHERE 1 = 0")
                   .arg(QLatin1String(colonna)),
               cn, db::LockType::ReadOnly);
        return false;
    }
    // The inner query groups by number and keeps those found more than once, leaving out missing
    // and empty ones. The join then picks the counterpart with the highest code to represent the
    // group: if codes A1, A2 and A3 share a number, the line shows A3 with [NRec] 3. Client and
    // side are bound twice, once for each use of the table.
    T.Open(QStringLiteral("SELECT w.[IndicatoreCliFor], w.[CodiceCliFor], w.[RagSociale], g.[%2], g.[NRec] "
                          "FROM (SELECT [%2], count(*) AS [NRec], max([CodiceCliFor]) AS [Codice] FROM [%1] "
                          "WHERE [ClientName] = ? AND [IndicatoreCliFor] = ? AND [%2] IS NOT NULL AND [%2] <> '' "
                          "GROUP BY [%2] HAVING count(*) > 1) g "
                          "JOIN [%1] w ON w.[ClientName] = ? AND w.[IndicatoreCliFor] = ? AND w.[%2] = g.[%2] "
                          "AND w.[CodiceCliFor] = g.[Codice] ORDER BY g.[%2]")
               .arg(w, QLatin1String(colonna)),
           cn, db::LockType::ReadOnly,
           {Variant(vb::AsText(clientName)), Variant(indicatoreCliFor), Variant(vb::AsText(clientName)),
            Variant(indicatoreCliFor)});
    return !T.Eof();
}

QStringList clsDatiFatture::SoggettiDoppi(const Variant& clientName, const QString& indicatoreCliFor, const char* colonna,
                                          const QString& valore) {
    QStringList out;
    db::Recordset rs;
    // Lists all the counterparts behind one duplicate, where Doppi shows a single one. It reads
    // the work table without checking for it, so MakeElaborazioneCliForDoppi must have run on this
    // connection. The value is compared as stored, cleaned and in capitals, so pass the one
    // returned by Doppi.
    rs.Open(QStringLiteral("SELECT DISTINCT [CodiceCliFor], [RagSociale] FROM [%1] WHERE [ClientName] = ? AND "
                           "[IndicatoreCliFor] = ? AND [%2] = ? ORDER BY [CodiceCliFor]")
                .arg(TabellaDoppi, QLatin1String(colonna)),
            cn, db::LockType::ReadOnly, {Variant(vb::AsText(clientName)), Variant(indicatoreCliFor), Variant(valore)});
    // Each entry is the code, a space and the name; trimming removes the trailing space when the
    // name is empty.
    for (; !rs.Eof(); rs.MoveNext())
        out << (vb::AsText(rs.Fields(0).Value()) + QLatin1Char(' ') + vb::AsText(rs.Fields(1).Value())).trimmed();
    return out;
}

bool clsDatiFatture::LocalizzaCliForPartitaIVADoppia(db::Recordset& T, const Variant& clientName,
                                                     const QString& indicatoreCliFor) {
    // Both checks work on the table as last filled. After documents or registry data change,
    // MakeElaborazioneCliForDoppi must be run again for the change to show.
    return Doppi(T, clientName, indicatoreCliFor, "PartitaIVA");
}

bool clsDatiFatture::LocalizzaCliForCodiceFiscaleDoppio(db::Recordset& T, const Variant& clientName,
                                                        const QString& indicatoreCliFor) {
    return Doppi(T, clientName, indicatoreCliFor, "CodiceFiscale");
}

// ---- Statements ----

namespace datifatture_sql {

// The documents of the grid: kind, year, period (of the rows' sums), kind, year, period.
QString Gestione() {
    QStringList tipi;
    for (const char* t : kTipiDocumento) tipi << QString::fromUtf8(t);
    // Registry data is not kept in the headers, so it is read from the customer or supplier table
    // according to the indicator. What the grid shows is therefore the registry as it is now,
    // while [RagioneSociale] is the name stored in the header.
    const auto cf = [](const char* colonna, const char* nome) {
        return QStringLiteral("CASE WHEN t.[IndicatoreCliFor] = 'F' THEN f.[%1] ELSE c.[%1] END AS [%2]")
            .arg(QLatin1String(colonna), QLatin1String(nome));
    };
    // The rows are summed in a subquery before being joined, so that each header stays one line
    // whatever its number of rows. A header without rows is kept by the LEFT JOIN, with Null
    // totals. The subquery's three placeholders come first in the text and so first in the
    // parameters.
    return QStringLiteral(
               "SELECT t.[ID] AS [Id], t.[Tipo], t.[Anno], t.[Periodo], t.[NumeroRegistrazione], t.[DataRegistrazione], "
               "t.[DataDocumento], t.[SerieDocumento], t.[NumeroDocumento], t.[NumeroDocumentoEsteso], "
               "t.[NumeroDiProtocollo], t.[TipoRigaIvaNormale], t.[IndicatoreCliFor], t.[CodiceCliFor], "
               "t.[RagioneSociale], %1, %2, %3, %4, %5, %6, t.[CodiceCausale], t.[DescrizioneCausale], "
               "r.[Imponib], r.[Imposta], t.[TipoRegistroIva], t.[NumRegistroIva], t.[NoteRegistrazione], "
               "t.[TipoDocumento], %7 AS [DesTipoDoc], t.[RettificaIDFile], t.[RettificaPosizione] "
               "FROM [DatiFattureTestate] t "
               "LEFT JOIN [Anagrafica Clienti] c ON c.[Codice Cliente] = t.[CodiceCliFor] "
               "LEFT JOIN [Anagrafica Fornitori] f ON f.[Codice Cliente] = t.[CodiceCliFor] "
               "LEFT JOIN (SELECT [NumeroRegistrazione], sum([Imponib]) AS [Imponib], sum([Imposta]) AS [Imposta] "
               "FROM [DatiFattureRighe] WHERE [Tipo] = ? AND [Anno] = ? AND [Periodo] = ? "
               "GROUP BY [NumeroRegistrazione]) r ON r.[NumeroRegistrazione] = t.[NumeroRegistrazione] "
               "WHERE t.[Tipo] = ? AND t.[Anno] = ? AND t.[Periodo] = ? ORDER BY t.[ID]")
               .arg(cf("Partita Iva", "PartitaIVA"), cf("Codice Fiscale", "CodiceFiscale"), cf("Persona Fisica", "PF"),
                    cf("Cognome", "Cognome"), cf("Nome", "Nome"), cf("Codice Nazione", "Nazione"),
                    Scelta(QStringLiteral("t.[TipoDocumento]"), tipi));
}


QString Cancella(const char* tabella) {
    // A table name cannot be a bound parameter, so it is put into the text; the extraction passes
    // three fixed names. The values of the key remain parameters.
    return QStringLiteral("DELETE FROM [%1] WHERE [Tipo] = ? AND [Anno] = ? AND [Periodo] = ?").arg(QLatin1String(tabella));
}

// Copies the VAT lines of the journal for one side into [DatiFatture] with kind 0. The parameters
// are year, period, first day and the day after the last. A line takes part when its type is 'I'
// and its register is among those listed for the side.
QString Staging(bool clienti, bool esteri) {
    // These kinds of causale make a line a credit note: Staging uses the test both for the
    // document type and for the sign of the two amounts, so a taxable amount of 100 is stored as
    // -100. A line without a matching causale fails the test and keeps its sign.
    const QString notaCredito = QStringLiteral("c.[TipoCausale] IN ('1', '8', '9')");
    // The number is a position in kTipiDocumento: 0 is TD01, 1 is TD04, 5 is TD10. For purchases
    // the intra-community test comes first and wins over the credit note for the type, while the
    // sign of the amounts still follows the credit-note test.
    const QString tipoDocumento =
        clienti ? QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(notaCredito)
                : QStringLiteral("CASE WHEN c.[OperativitaIntra] = '3' THEN 5 WHEN %1 THEN 1 ELSE 0 END").arg(notaCredito);
    // A counterpart without a row, or without a country, fails both tests (the
    // comparisons give no value); a country of zero length is not Italy.
    const QString estero = esteri ? QStringLiteral(" AND (rtrim(a.[Codice Nazione]) <> 'IT' OR "
                                                   "(rtrim(a.[Codice Nazione]) = 'IT' AND a.[Tipo soggetto allegati] > 1))")
                                  : QString();
    // Missing texts become empty and blanks at the ends are dropped, so that registration numbers
    // differing by padding alone fall into one group when Testate partitions by them.
    const auto t = [](const char* colonna) {
        return QStringLiteral("coalesce(trim(p.[%1]), '')").arg(QLatin1String(colonna));
    };
    // The placeholders are filled in two rounds because one call of arg takes at most nine
    // strings: the first round fills %1 to %9, the second %10 to %18. Qt gives the strings to the
    // lowest numbers left, so a new marker means checking the order of both lists.
    return QStringLiteral(
               "INSERT INTO [DatiFatture] ([Tipo], [Anno], [Periodo], [NumeroRegistrazione], [NumRigaAVideo], "
               "[DataRegistrazione], [DataDocumento], [SerieDocumento], [NumeroDocumento], [NumeroDiProtocollo], "
               "[TipoRigaIvaNormale], [IndicatoreCliFor], [CodiceCliFor], [RagioneSociale], [CodiceCausale], "
               "[DescrizioneCausale], [Imponib], [CodiceIva], [Imposta], [TipoRegistroIva], [NumRegistroIva], "
               "[NoteRegistrazione], [NumeroDocumentoEsteso], [TipoDocumento]) "
               "SELECT 0, ?, ?, %1, %2, p.[DataRegistrazione], p.[DataDocumento], %3, coalesce(p.[NumeroDocumento], 0), "
               "coalesce(p.[NumeroDiProtocollo], 0), %4, %5, %6, coalesce(trim(a.[Ragione Sociale]), ''), %7, "
               "coalesce(trim(c.[DescrizioneCausale]), ''), "
               "CASE WHEN %8 THEN -coalesce(p.[Imponibile], 0) ELSE coalesce(p.[Imponibile], 0) END, %9, "
               "CASE WHEN %8 THEN -coalesce(p.[ImportoMovimento], 0) ELSE coalesce(p.[ImportoMovimento], 0) END, "
               "%10, %11, %12, %13, %14 "
               "FROM [Prima Nota] p "
               "LEFT JOIN [Causali Contabili] c ON c.[CodiceCausale] = p.[CodiceCausale] "
               "LEFT JOIN [%15] a ON a.[Codice Cliente] = p.[CodiceCliFor] "
               "WHERE p.[DataRegistrazione] >= ? AND p.[DataRegistrazione] < ? AND p.[TipoRigaIvaNormale] = 'I' "
               "AND p.[IndicatoreCliFor] = '%16' AND p.[TipoRegistroIva] IN (%17)%18")
        .arg(t("NumeroRegistrazione"), t("NumRigaAVideo"), t("SerieDocumento"), t("TipoRigaIvaNormale"),
             t("IndicatoreCliFor"), t("CodiceCliFor"), t("CodiceCausale"), notaCredito, t("CodiceIva"))
        .arg(t("TipoRegistroIva"), t("NumRegistroIva"), t("NoteRegistrazione"), t("NumeroDocumentoEsteso"), tipoDocumento,
             clienti ? QStringLiteral("Anagrafica Clienti") : QStringLiteral("Anagrafica Fornitori"),
             clienti ? QStringLiteral("C") : QStringLiteral("F"),
             clienti ? QStringLiteral("'1', '5', '7'") : QStringLiteral("'2', '9'"), estero);
}

QString Testate() {
    // Everything from the registration's first VAT line, the dates the earliest.
    const char* colonne =
        "[SerieDocumento], [NumeroDocumento], [NumeroDiProtocollo], [TipoRigaIvaNormale], [IndicatoreCliFor], "
        "[CodiceCliFor], [RagioneSociale], [CodiceCausale], [DescrizioneCausale], [TipoRegistroIva], "
        "[NumRegistroIva], [NoteRegistrazione], [NumeroDocumentoEsteso], [TipoDocumento]";
    // The window w has no ORDER BY, so each min covers the whole registration; ordering it would
    // turn them into running minimums. The order is added just for row_number, whose first line
    // supplies the other columns. With lines dated 5 and 3 March, the header takes the 3rd even if
    // the first line has the 5th. Partitioning by number is enough, since the WHERE fixes kind,
    // year and period.
    return QStringLiteral(
               "INSERT INTO [DatiFattureTestate] ([Tipo], [Anno], [Periodo], [NumeroRegistrazione], "
               "[DataRegistrazione], [DataDocumento], %1) "
               "SELECT [Tipo], [Anno], [Periodo], [NumeroRegistrazione], [PrimaRegistrazione], [PrimoDocumento], %1 "
               "FROM (SELECT [Tipo], [Anno], [Periodo], [NumeroRegistrazione], %1, "
               "min([DataRegistrazione]) OVER w AS [PrimaRegistrazione], min([DataDocumento]) OVER w AS [PrimoDocumento], "
               "row_number() OVER (w ORDER BY [NumRigaAVideo], [IndicatoreCliFor], [NumRegistroIva], [CodiceIva]) "
               "AS [Posto] FROM [DatiFatture] WHERE [Tipo] = ? AND [Anno] = ? AND [Periodo] = ? "
               "WINDOW w AS (PARTITION BY [NumeroRegistrazione])) s WHERE [Posto] = 1")
        .arg(QLatin1String(colonne));
}

// Copies the staged lines one for one, without summing by VAT code. The amounts already carry the
// sign given by Staging, so it must not be applied again here.
QString Righe() {
    return QStringLiteral("INSERT INTO [DatiFattureRighe] ([Tipo], [Anno], [Periodo], [NumeroRegistrazione], "
                          "[NumRigaAVideo], [Imponib], [CodiceIva], [Imposta]) "
                          "SELECT [Tipo], [Anno], [Periodo], [NumeroRegistrazione], [NumRigaAVideo], [Imponib], "
                          "[CodiceIva], [Imposta] FROM [DatiFatture] WHERE [Tipo] = ? AND [Anno] = ? AND [Periodo] = ?");
}

} // namespace datifatture_sql

} // namespace ravo
