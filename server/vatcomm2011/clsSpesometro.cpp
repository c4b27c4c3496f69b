// The 2011-2012 communication: extraction, row storage, selections per record
// kind, formatters and code descriptions.
#include "vatcomm2011/clsSpesometro.h"
#include "telematics/BloccoLavoro.h"
#include "telematics/CaratteriFiscali.h"
#include "telematics/clsAllagatiCliFor.h"
#include "core/modComuniRavo.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace ravo {

namespace mcs = modComuniRavo;

namespace {

// Prepares a year's VAT communication from the ledger and hands it out record by record. The
// extraction reads the journal into [Spesometro], then groups those lines into [Spesometro
// riepilogato], which the other methods change, count and select; it must run first, and a new run
// replaces the year. Subjects without a VAT number also have a table of their own, filled by hand.
// The selections assemble their SQL from shared fragments and open through one helper that binds
// the year as the single parameter. Two checks list the rows that no record would take. The
// formatters lean on those of the annual lists.
bool Vuoto(const Variant& v) { return v.isNull() || v.isEmpty() || (v.isString() && vb::Trim(v).isEmpty()); }

// An absent year or id is bound as Null. In SQL an equality with Null is never true, so a query
// filtered on it finds no rows instead of failing.
Variant Bind(const std::optional<qint32>& v) { return v ? Variant(*v) : Variant::null(); }

// Marked noreturn so that callers can use it as a guard and go on to convert the value on the next
// line.
[[noreturn]] void NonAccettato(const Variant& v) {
    throw RuntimeError(err::TypeMismatch, QStringLiteral("Tipo non corrispondente: ") + vb::AsText(v));
}

// A code or kind: Null for nothing, a whole number, or refused as the column would.
Variant Codice(const Variant& v) {
    if (Vuoto(v)) return Variant::null();
    if (!vb::IsNumeric(v)) NonAccettato(v);
    return Variant(qint32(vb::CLng(v)));
}
// Blank text stays text here: unlike in Codice and Data, only Null and Empty become Null.
Variant Testo(const Variant& v) { return v.isNull() || v.isEmpty() ? Variant::null() : Variant(vb::AsText(v)); }
Variant Data(const Variant& v) {
    // A value that cannot be read as a date becomes Null without an error, while codes and amounts
    // are refused. The time of day is dropped below, so equality tests on document dates compare
    // whole days.
    if (Vuoto(v) || !vb::IsDate(v)) return Variant::null();
    return Variant(vb::CDate(v).date());
}
Variant Importo(const Variant& v) {
    // Blank text is not treated as missing here: it goes on to the numeric test like any other
    // text, so an amount is Null only when the caller passes Null or Empty.
    if (v.isNull() || v.isEmpty()) return Variant::null();
    if (!vb::IsNumeric(v)) NonAccettato(v);
    return Variant(vb::CCur(v));
}
// A document number as a 32-bit integer read from the start of the value ("12a"
// is 12, "" is 0), exactly: no single-precision step on the way.
Variant Numero32(const Variant& v) {
    const double d = std::round(mcs::ConvertiInDouble(v));
    // The range is tested on the double, before the cast, because converting an out-of-range
    // double to qint32 is undefined behaviour. 2147483647 passes, 2147483648 raises the overflow
    // error.
    if (std::fabs(d) > 2147483647.0) throw RuntimeError(err::Overflow, QStringLiteral("Overflow: ") + vb::AsText(v));
    return Variant(qint32(d));
}
// Accepts just what can be a stored key. The save methods read "no value" as a new row and
// CancellaRecord as nothing to delete, so 0, a negative number, 12.5 or a text such as "abc" never
// reaches the WHERE clause.
std::optional<qint32> Id(const Variant& v) {
    if (Vuoto(v) || !vb::IsNumeric(v)) return std::nullopt;
    const double d = vb::CDbl(v);
    if (d != std::floor(d) || d < 1 || d > 2147483647.0) return std::nullopt;
    return qint32(d);
}

// ---- Pieces of the selections ----

// A registry column of the row's counterpart, the supplier's for "F".
QString DiEntrambi(const QString& espr, const char* alias) {
    // The expression is written once with placeholders: "$." is the registry row, "$n.", "$nn."
    // and "$nd." the countries of seat, birth and domicile. None of the four is contained in
    // another, so the order of the replacements does not matter. For example "$n.[Codice UIC]"
    // becomes cn.[Codice UIC] for a customer and fn.[Codice UIC] for a supplier.
    QString c = espr, f = espr;
    c.replace(QStringLiteral("$."), QStringLiteral("c."));
    c.replace(QStringLiteral("$n."), QStringLiteral("cn."));
    c.replace(QStringLiteral("$nn."), QStringLiteral("cnn."));
    c.replace(QStringLiteral("$nd."), QStringLiteral("cnd."));
    f.replace(QStringLiteral("$."), QStringLiteral("f."));
    f.replace(QStringLiteral("$n."), QStringLiteral("fn."));
    f.replace(QStringLiteral("$nn."), QStringLiteral("fnn."));
    f.replace(QStringLiteral("$nd."), QStringLiteral("fnd."));
    // Rows with any indicator other than "F", Null included, fall to the customer branch. The
    // aliases c, f, cn, fn and so on must be those that JoinEntrambi declares.
    return QStringLiteral("CASE WHEN r.[IndicatoreCliFor] = 'F' THEN %1 ELSE %2 END AS [%3]")
        .arg(f, c, QLatin1String(alias));
}

QString Registro(bool clienti) {
    return clienti ? QStringLiteral("Anagrafica Clienti") : QStringLiteral("Anagrafica Fornitori");
}

// The counterpart of one side and its three countries (seat, birth, domicile).
QString JoinLato(bool clienti) {
    // The joins are LEFT joins, so a row whose subject or country is not found stays in the result
    // with Nulls. SoggettiSenzaRecord depends on this to say which link is broken. The text ends
    // with a blank because the callers append WHERE directly.
    return QStringLiteral("LEFT JOIN [%1] a ON a.[Codice Cliente] = r.[CodiceCliFor] "
                          "LEFT JOIN [Nazioni] n ON n.[Codice Nazione] = a.[Codice Nazione] "
                          "LEFT JOIN [Nazioni] nn ON nn.[Codice Nazione] = a.[Nazione nascita] "
                          "LEFT JOIN [Nazioni] nd ON nd.[Codice Nazione] = a.[Nazione Domicilio] ")
        .arg(Registro(clienti));
}

QString JoinEntrambi(bool nazioni) {
    // Both registries are joined on the same code, since a customer and a supplier may share it.
    // Which of the two supplies the value is decided column by column in DiEntrambi.
    QString s = QStringLiteral("LEFT JOIN [Anagrafica Clienti] c ON c.[Codice Cliente] = r.[CodiceCliFor] "
                               "LEFT JOIN [Anagrafica Fornitori] f ON f.[Codice Cliente] = r.[CodiceCliFor] ");
    // The country joins are needed only when the column list uses "$n.", "$nn." or "$nd."; a
    // caller that passes false must keep to "$." expressions, otherwise the aliases do not exist.
    if (nazioni)
        for (const char* p : {"c", "f"})
            s += QStringLiteral("LEFT JOIN [Nazioni] %1n ON %1n.[Codice Nazione] = %1.[Codice Nazione] "
                                "LEFT JOIN [Nazioni] %1nn ON %1nn.[Codice Nazione] = %1.[Nazione nascita] "
                                "LEFT JOIN [Nazioni] %1nd ON %1nd.[Codice Nazione] = %1.[Nazione Domicilio] ")
                     .arg(QLatin1String(p));
    return s;
}

// Indicator 0 leaves the choice to the amount, 1 takes the row whatever its amount, and 2 or Null
// leaves it out. With a threshold of 3000, a row of 2999.99 with indicator 0 is skipped, one of
// 3000 is taken, and one of 500 with indicator 1 is taken too.
QString TestSoglia(qint32 s) {
    return QStringLiteral("((r.[Imponibile] >= %1 AND r.[IndSpesometro] = 0) OR r.[IndSpesometro] = 1)").arg(s);
}

// The counterpart's data of the non-resident records.
const char* const kNonResidente =
    "r.[IndSoggettoSpesometro], a.[Persona Fisica] AS [PersonaFisica], a.[Cognome], a.[Nome], "
    "a.[Data nascita] AS [DataNascita], a.[Località nascita] AS [ComuneNascita], "
    "CASE WHEN nn.[Area Nazione] IN (1, 2) THEN 'EE' ELSE a.[Provincia nascita] END AS [ProvinciaNascita], "
    "nd.[Codice UIC] AS [CodiceUICNazioneDomicilio], a.[Ragione Sociale] AS [RagioneSociale], "
    "a.[Località] AS [CittaSedeLegale], n.[Codice UIC] AS [CodiceUICNazioneSedeLegale], "
    "a.[Indirizzo] AS [IndirizzoSedeLegale], r.[DataRegistrazione], r.[NumeroDocumento], r.[SerieDocumento], ";

// The reference to the corrected invoice and the marks of the variation, common to the resident
// and non-resident note records. These columns close the select list, so there is no trailing
// comma, while kNonResidente ends with one and needs more columns after it.
const char* const kNota =
    "r.[DataFattRifNV], r.[NumeroFattRifNV], r.[SerieFattRifNV], r.[TipoVariazioneImponibileNV], "
    "r.[TipoVariazioneImpostaNV]";

// Decides the country area a detail selection accepts: 0 for residents, 1 or 2 for the others. A
// Null area satisfies neither test.
enum class Residenza { Residente, NonResidente };

// Builds the query behind most detail records: one side, one residence, a list of subject kinds
// and one document kind (0 for invoices, 2 for notes). The indicator condition comes from the
// caller, TestSoglia for invoices and kNonEscluso for notes. The year stays the only "?", as
// Seleziona requires.
QString Dettaglio(bool clienti, const QString& colonne, Residenza res, const char* soggetti, int tipologiaNV,
                  const Variant& anno, const QString& indicatore, const char* ordine = "r.[ID]") {
    const QString lato = clienti ? QStringLiteral("C") : QStringLiteral("F");
    // Over several subject kinds the file kind reads the year's rows in the order of
    // the key, each one joined to its counterpart, to find perhaps none: whether any
    // row of those kinds is there is asked first, once, through the selection index.
    QString presenza;
    // Without a readable year the extra test is left out: the outer year parameter is then Null
    // and the query finds nothing anyway. The year is written in as a number so as not to add a
    // second parameter.
    const auto a = clsAllagatiCliFor::Anno(anno);
    if (a && std::strchr(soggetti, ','))
        presenza = QStringLiteral(" AND EXISTS (SELECT 1 FROM [Spesometro riepilogato] x WHERE x.[Anno] = %1 "
                                  "AND x.[IndicatoreCliFor] = '%2' AND x.[TipologiaNV] = %3 "
                                  "AND x.[IndSoggettoSpesometro] IN (%4))")
                       .arg(*a)
                       .arg(lato)
                       .arg(tipologiaNV)
                       .arg(QLatin1String(soggetti));
    // The first arg call fills %1 to %5 in one pass, and the later calls take the lowest markers
    // still open: %6 for the document kind, then %7 to %9. Changing the order of the calls or the
    // numbering would move the texts to the wrong places.
    return QStringLiteral("SELECT %1 FROM [Spesometro riepilogato] r %2"
                          "WHERE r.[Anno] = ? AND r.[IndicatoreCliFor] = '%3' AND %4 "
                          "AND r.[IndSoggettoSpesometro] IN (%5) AND r.[TipologiaNV] = %6 AND %7%8 ORDER BY %9")
        .arg(colonne, JoinLato(clienti), lato,
             res == Residenza::Residente ? QStringLiteral("n.[Area Nazione] = 0")
                                         : QStringLiteral("n.[Area Nazione] IN (1, 2)"),
             QLatin1String(soggetti))
        .arg(tipologiaNV)
        .arg(indicatore, presenza, QLatin1String(ordine));
}

// For notes no amount counts, only the exclusion mark 2. A Null indicator is read as 0 and keeps
// the note, whereas TestSoglia drops an invoice with a Null indicator.
const QString kNonEscluso = QStringLiteral("coalesce(r.[IndSpesometro], 0) <> 2");

// The journal's VAT lines of one side into [Spesometro]; parameter the year, the
// bounds of the year written in as date literals.
QString Estrazione(bool clienti, qint32 anno) {
    // This condition on the ledger cause tells a note from an invoice. It is repeated for the
    // signs, the document kind and the variation marks, so that all of them agree on the same
    // line.
    const QString nota = QStringLiteral("c.[TipoCausale] IN ('1', '8', '9')");
    // A note's amounts change sign, but the mark is taken from the sign in the journal: a base of
    // 100 is stored as -100 with "C", one of -100 as 100 with "D". Notes start as kind 1, invoices
    // as 0. The date test is half open, so a last-day entry with a time still belongs to the year.
    // A line whose subject is not in the registry also passes, as kind 0 and without a name,
    // because the tests on the joined tables read Null as 0.
    return QStringLiteral(
               "INSERT INTO [Spesometro] ([Anno], [DataCompetenzaIva], [NumeroRegistrazione], [DataRegistrazione], "
               "[NumRigaAVideo], [TipoRigaIvaNormale], [IndSoggettoSpesometro], [IndSpesometro], [CodiceNazione], "
               "[IndicatoreCliFor], [CodiceCliFor], [RagioneSociale], [Imponibile], [Imposta], [CodiceIVA], "
               "[CodiceCausale], [DescrizioneCausale], [DataDocumento], [SerieDocumento], [NumeroDocumento], "
               "[NumeroDiProtocollo], [TipoRegistroIva], [NumRegistroIva], [NoteRegistrazione], [ModalitaPagamento], "
               "[TipologiaOperazione], [TipologiaNV], [TipoVariazioneImponibileNV], [TipoVariazioneImpostaNV]) "
               "SELECT ?, p.[DataCompetenzaIVA], p.[NumeroRegistrazione], p.[DataRegistrazione], p.[NumRigaAVideo], "
               "p.[TipoRigaIvaNormale], coalesce(a.[Tipo soggetto allegati], 0), coalesce(p.[IndSpesometro], 0), "
               "a.[Codice Nazione], p.[IndicatoreCliFor], p.[CodiceCliFor], a.[Ragione Sociale], "
               "CASE WHEN %1 THEN -p.[Imponibile] ELSE p.[Imponibile] END, "
               "CASE WHEN %1 THEN -p.[ImportoMovimento] ELSE p.[ImportoMovimento] END, "
               "p.[CodiceIva], p.[CodiceCausale], c.[DescrizioneCausale], p.[DataDocumento], p.[SerieDocumento], "
               "p.[NumeroDocumento], p.[NumeroDiProtocollo], p.[TipoRegistroIva], p.[NumRegistroIva], "
               "p.[NoteRegistrazione], 1, %2, CASE WHEN %1 THEN 1 ELSE 0 END, "
               "CASE WHEN %1 THEN CASE WHEN p.[Imponibile] > 0 THEN 'C' ELSE 'D' END ELSE '' END, "
               "CASE WHEN %1 THEN CASE WHEN p.[Imponibile] > 0 THEN 'C' ELSE 'D' END ELSE '' END "
               "FROM [Prima Nota] p "
               "LEFT JOIN [Causali Contabili] c ON c.[CodiceCausale] = p.[CodiceCausale] "
               "LEFT JOIN [Codici Iva] i ON i.[Codice IVA] = p.[CodiceIva] "
               "LEFT JOIN [%3] a ON a.[Codice Cliente] = p.[CodiceCliFor] "
               "LEFT JOIN [Nazioni] n ON n.[Codice Nazione] = a.[Codice Nazione] "
               "WHERE p.[DataRegistrazione] >= %6 AND p.[DataRegistrazione] < %7 AND p.[TipoRigaIvaNormale] = 'I' "
               "AND coalesce(a.[Tipo soggetto allegati], 0) IN (0, 1, 2) AND p.[IndicatoreCliFor] = '%4' "
               "AND p.[TipoRegistroIva] IN (%5) "
               "AND coalesce(n.[Nazione Black List], 0) = 0 "
               "AND coalesce(a.[No su Allegati IVA], 0) = 0 AND coalesce(c.[No su allegati IVA], 0) = 0 "
               "AND coalesce(i.[Tipo operazione spesometro], 0) = 0 "
               "ORDER BY p.[NumeroRegistrazione], p.[NumRigaAVideo]")
        .arg(nota, clienti ? QStringLiteral("1") : QStringLiteral("2"), Registro(clienti),
             clienti ? QStringLiteral("C") : QStringLiteral("F"),
             clienti ? QStringLiteral("'1', '5', '7'") : QStringLiteral("'2', '9'"))
        .arg(mcs::DataSQL(Variant(QDate(anno, 1, 1))), mcs::DataSQL(Variant(QDate(anno + 1, 1, 1))));
}

// One summarised row per document of one indicator; parameters year, indicator.
QString Riepilogo() {
    // The same list serves as insert columns, select columns and grouping, so a column added here
    // reaches all three and also splits the groups. GROUP BY puts Nulls together, so empty columns
    // do not separate the lines of a document.
    const QString gruppo = QStringLiteral(
        "[Anno], [DataRegistrazione], [NumeroRegistrazione], [IndSpesometro], [IndSoggettoSpesometro], "
        "[IndicatoreCliFor], [CodiceCliFor], [RagioneSociale], [CodiceNazione], [Area Nazione], [CodiceCausale], "
        "[DescrizioneCausale], [DataDocumento], [SerieDocumento], [NumeroDocumento], [NumeroDiProtocollo], "
        "[NoteRegistrazione], [ModalitaPagamento], [TipologiaOperazione], [TipologiaNV], [DataFattRifNV], "
        "[SerieFattRifNV], [NumeroFattRifNV], [TipoVariazioneImponibileNV], [TipoVariazioneImpostaNV]");
    // The lines of a document under different VAT codes are added together, and the threshold is
    // later tested on the sum: lines of 2000 and 1500 give one row of 3500, which passes 3000
    // although neither line would. A note with lines of both signs gives two rows, because the
    // variation mark is part of the group.
    return QStringLiteral("INSERT INTO [Spesometro riepilogato] (%1, [Imponibile], [Imposta]) "
                          "SELECT %1, sum([Imponibile]), sum([Imposta]) FROM [Spesometro] "
                          "WHERE [Anno] = ? AND [IndSpesometro] = ? GROUP BY %1 "
                          "ORDER BY [DataRegistrazione] NULLS FIRST, [NumeroRegistrazione] NULLS FIRST, "
                          "[IndicatoreCliFor], [CodiceCliFor], [TipologiaNV], [TipoVariazioneImponibileNV]")
        .arg(gruppo);
}

qint32 AnnoValido(const Variant& anno) {
    const auto a = clsAllagatiCliFor::Anno(anno);
    // An extraction deletes before it writes, so an unreadable year is refused here with an error,
    // unlike in the selections, where it simply finds nothing. Values below 100 are refused too,
    // so that a year such as 11 does not pass for a full one.
    if (!a || *a < 100) NonAccettato(anno);
    return *a;
}

} // namespace

// ---- Extraction and its companions ----

qint32 clsSpesometro::ForzaFattureCliente(const Variant& anno, const Variant& indicatoreCliFor,
                                          const Variant& codiceCliFor, const Variant& IndSpesometro,
                                          const Variant& ModalitaPagamento) {
    // Both codes are converted before the statement, so a value that is not numeric raises an
    // error and no row changes.
    const Variant ind = Codice(IndSpesometro), mod = Codice(ModalitaPagamento);
    // Only invoices (kind 0) are touched. The closing conditions skip the rows that already hold
    // both values, so the returned count is of rows that really differed; this is why the two
    // codes are bound twice, once to set and once to compare.
    return qint32(cn->Execute(
        QStringLiteral("UPDATE [Spesometro riepilogato] SET [IndSpesometro] = ?, [ModalitaPagamento] = ? "
                       "WHERE [Anno] = ? AND [IndicatoreCliFor] = ? AND [CodiceCliFor] = ? AND [TipologiaNV] = 0 "
                       "AND ([IndSpesometro] IS NULL OR [IndSpesometro] <> ? OR [ModalitaPagamento] IS NULL "
                       "OR [ModalitaPagamento] <> ?)"),
        {ind, mod, Bind(clsAllagatiCliFor::Anno(anno)), Testo(indicatoreCliFor), Testo(codiceCliFor), ind, mod}));
}

qint32 clsSpesometro::EstraiDatiSpesometroDaPrimaNota(const Variant& anno) {
    const qint32 a = AnnoValido(anno);
    const Variant va(a);
    // Counts the summary rows and not the journal lines read: an invoice with three VAT lines adds
    // 1.
    qint32 righe = 0;
    // All or nothing: a savepoint inside the caller's transaction, the year's lock first.
    cn->BeginTrans();
    try {
        BloccaLavoro(cn, QStringLiteral("Spesometro"), a);
        // Clearing the year first makes a repeated extraction replace the rows instead of doubling
        // the sums. The second delete also removes what was saved, forced or merged by hand in the
        // summary for that year.
        cn->Execute(QStringLiteral("DELETE FROM [Spesometro] WHERE [Anno] = ?"), {va});
        cn->Execute(QStringLiteral("DELETE FROM [Spesometro riepilogato] WHERE [Anno] = ?"), {va});
        // Both sides must be in the table before the summary, which groups the whole year without
        // distinguishing customers from suppliers in its filter.
        cn->Execute(Estrazione(true, a), {va});
        cn->Execute(Estrazione(false, a), {va});
        // Lines with indicator 2 are in neither pass: they stay in [Spesometro] as detail and get
        // no summary row.
        for (int indicatore : {0, 1}) righe += qint32(cn->Execute(Riepilogo(), {va, Variant(indicatore)}));
        cn->CommitTrans();
    } catch (...) {
        // A failing rollback is swallowed so that the caller receives the error that stopped the
        // extraction and not the one that followed it.
        try {
            cn->RollbackTrans();
        } catch (...) {
        }
        // Outside the inner handler the current exception is again the first one, and that is what
        // is thrown on.
        throw;
    }
    return righe;
}

bool clsSpesometro::ExistDatiAnno(const Variant& anno) {
    const auto a = clsAllagatiCliFor::Anno(anno);
    if (!a) return false;
    // Looks at the extracted lines and not at the summary: a year that has only rows entered by
    // hand counts as not extracted. LIMIT 1 stops at the first line found.
    return !cn->Scalar(QStringLiteral("SELECT 1 FROM [Spesometro] WHERE [Anno] = ? LIMIT 1"), {Variant(*a)}).isNull();
}

// Returns how many codes were still Null. The extraction itself reads a Null here as 0, so its
// result does not depend on this call.
qint32 clsSpesometro::ForzaTipoOperazioneSpesometroZeroSeNull() {
    return qint32(cn->Execute(
        QStringLiteral("UPDATE [Codici Iva] SET [Tipo operazione spesometro] = 0 WHERE [Tipo operazione spesometro] IS NULL")));
}

void clsSpesometro::InitAnni(modRavoServer::Lista& cmbAnno) {
    // The years are appended to whatever the list already holds; nothing is cleared first.
    for (const char* anno : {"2010", "2011", "2012"}) cmbAnno.AddItem(QString::fromLatin1(anno));
}

bool clsSpesometro::AccorpaNotaVariazioneInFattura(const Variant& indicatoreCliFor, const Variant& codiceCliFor,
                                                   const Variant& DataDocumento, qint32 NumeroDocumento,
                                                   const Variant& SerieDocumento, double imponibile, double imposta,
                                                   const Variant& clientID, qint32 hWnd, bool& Cancel) {
    Q_UNUSED(Cancel);
    // One statement: the addition happens on the stored value, so a change saved
    // meanwhile by another workstation is not overwritten.
    const Variant data = Data(DataDocumento);
    const QString serie = vb::AsText(SerieDocumento);
    // min([ID]) picks a single row when several share the same document, so the note is added
    // once. Notes carry their own sign: an invoice of 1000 merged with a note of -200 becomes 800.
    // If the document date is missing, the comparison with Null matches nothing, no row changes
    // and the result is false.
    const long n = cn->Execute(
        QStringLiteral("UPDATE [Spesometro riepilogato] SET "
                       "[Imponibile] = coalesce([Imponibile], 0) + ?, "
                       "[Imposta] = coalesce([Imposta], 0) + ?, [clientName] = ?, [hWnd] = ? "
                       "WHERE [ID] = (SELECT min([ID]) FROM [Spesometro riepilogato] WHERE [IndicatoreCliFor] = ? "
                       "AND [CodiceCliFor] = ? AND [DataDocumento] = ? AND [NumeroDocumento] = ? "
                       "AND [SerieDocumento] = ?)"),
        {Variant(Currency::fromDouble(imponibile)), Variant(Currency::fromDouble(imposta)), Testo(clientID), Variant(hWnd), Testo(indicatoreCliFor),
         Testo(codiceCliFor), data, Variant(NumeroDocumento), Variant(serie)});
    // False means that no invoice with these data was found, so the note has not been merged and
    // the caller still has to deal with it.
    return n > 0;
}

// ---- Row storage ----

bool clsSpesometro::SalvaRecord(const Variant& ID, const Variant& anno, const Variant& IndSoggettoSpesometro,
                                const Variant& indicatoreCliFor, const Variant& codiceCliFor,
                                const Variant& RagioneSociale, const Variant& imponibile, const Variant& imposta,
                                const Variant& IndSpesometro, const Variant& DataDocumento,
                                const Variant& SerieDocumento, const Variant& NumeroDocumento,
                                const Variant& ModalitaPagamento, const Variant& tipologiaOperazione,
                                const Variant& TipologiaNV, const Variant& DataFattRifNV,
                                const Variant& SerieFattRifNV, const Variant& NumeroFattRifNV,
                                const Variant& TipoVariazioneImponibileNV, const Variant& TipoVariazioneImpostaNV,
                                qint32& NuovoID, const Variant& clientID, qint32 hWnd, bool& Cancel) {
    Q_UNUSED(Cancel);
    // Every value converted before the first write: a refused one writes nothing.
    std::vector<Variant> v = {Codice(anno),           Codice(IndSoggettoSpesometro), Testo(indicatoreCliFor),
                              Testo(codiceCliFor),    Testo(RagioneSociale),         Importo(imponibile),
                              Importo(imposta),       Codice(IndSpesometro),         Data(DataDocumento),
                              Testo(SerieDocumento),  Numero32(NumeroDocumento),     Codice(ModalitaPagamento),
                              Codice(tipologiaOperazione), Codice(TipologiaNV),      Data(DataFattRifNV),
                              Testo(SerieFattRifNV),  Numero32(NumeroFattRifNV),     Testo(TipoVariazioneImponibileNV),
                              Testo(TipoVariazioneImpostaNV), Testo(clientID),       Variant(hWnd)};
    // The order of the names must follow that of the values above, one for one: 21 columns, 21
    // values and 21 question marks in the insert. The UPDATE is derived from this same text, so a
    // new column has to be added to the list, the values and the insert.
    const QString colonne = QStringLiteral(
        "[Anno], [IndSoggettoSpesometro], [IndicatoreCliFor], [CodiceCliFor], [RagioneSociale], [Imponibile], "
        "[Imposta], [IndSpesometro], [DataDocumento], [SerieDocumento], [NumeroDocumento], [ModalitaPagamento], "
        "[TipologiaOperazione], [TipologiaNV], [DataFattRifNV], [SerieFattRifNV], [NumeroFattRifNV], "
        "[TipoVariazioneImponibileNV], [TipoVariazioneImpostaNV], [clientName], [hWnd]");
    // A missing or unusable ID is not an error: the record is then saved as a new one.
    const auto id = Id(ID);
    modRavoServer::EseguiProtetto(cn, [&] {
        if (id) {
            QString set = colonne;
            // Turns the column list into assignments: "[Anno], [IndSoggettoSpesometro], " becomes
            // "[Anno] = ?, [IndSoggettoSpesometro] = ?, ". The last name has no comma after it, so
            // its " = ?" is supplied by the UPDATE text. The separator must therefore stay exactly
            // "], " in the list.
            set.replace(QStringLiteral("], "), QStringLiteral("] = ?, "));
            // A copy, because the insert below may still need the 21 values without the key. The
            // key goes last, where the WHERE clause expects it.
            std::vector<Variant> u = v;
            u.push_back(Variant(*id));
            // When no row has this ID any more, for instance because it was deleted meanwhile, the
            // update counts 0 and control falls to the insert. The record is then stored under a
            // new key, and the caller must go on with NuovoID, not with the ID it passed.
            if (cn->Execute(QStringLiteral("UPDATE [Spesometro riepilogato] SET %1 = ? WHERE [ID] = ?").arg(set), u) >
                0) {
                NuovoID = *id;
                return;
            }
        }
        // RETURNING hands back the generated key from the insert itself, so no second query could
        // pick up the key of another user's row.
        NuovoID = vb::CLng(cn->Scalar(QStringLiteral("INSERT INTO [Spesometro riepilogato] (%1) VALUES "
                                                     "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
                                                     "RETURNING [ID]")
                                          .arg(colonne),
                                      v));
    });
    // The result is never false: a refused value or an exception that leaves the write reaches the
    // caller as an exception.
    return true;
}

bool clsSpesometro::SalvaRecordNoPIVA(const Variant& ID, const Variant& anno, const Variant& indicatoreCliFor,
                                      const Variant& codiceCliFor, const Variant& RagioneSociale,
                                      const Variant& DataOperazione, const Variant& ModalitaPagamento,
                                      const Variant& ImportoDovuto, qint32& NuovoID, const Variant& clientID,
                                      qint32 hWnd, bool& Cancel) {
    Q_UNUSED(Cancel);
    // Same scheme as SalvaRecord, on the table of subjects without a VAT number: values converted
    // first, update if the key exists, insert otherwise. The nine values follow the order of the
    // columns in both statements, and the key is appended just for the update.
    std::vector<Variant> v = {Codice(anno),         Testo(indicatoreCliFor), Testo(codiceCliFor),
                              Testo(RagioneSociale), Data(DataOperazione),   Codice(ModalitaPagamento),
                              Importo(ImportoDovuto), Testo(clientID),       Variant(hWnd)};
    const auto id = Id(ID);
    modRavoServer::EseguiProtetto(cn, [&] {
        if (id) {
            std::vector<Variant> u = v;
            u.push_back(Variant(*id));
            if (cn->Execute(QStringLiteral("UPDATE [Spesometro no PIVA] SET [Anno] = ?, [IndicatoreCliFor] = ?, "
                                           "[CodiceCliFor] = ?, [RagioneSociale] = ?, [DataOperazione] = ?, "
                                           "[ModalitaPagamento] = ?, [ImportoDovuto] = ?, [clientName] = ?, "
                                           "[hWnd] = ? WHERE [ID] = ?"),
                            u) > 0) {
                NuovoID = *id;
                return;
            }
        }
        NuovoID = vb::CLng(cn->Scalar(
            QStringLiteral("INSERT INTO [Spesometro no PIVA] ([Anno], [IndicatoreCliFor], [CodiceCliFor], "
                           "[RagioneSociale], [DataOperazione], [ModalitaPagamento], [ImportoDovuto], [clientName], "
                           "[hWnd]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING [ID]"),
            v));
    });
    return true;
}

double clsSpesometro::CancellaRecord(const Variant& ID) {
    const auto id = Id(ID);
    // Without a usable key nothing is sent to the database, and the answer is 0, the same as for a
    // row that is no longer there.
    if (!id) return 0;
    return double(cn->Execute(QStringLiteral("DELETE FROM [Spesometro riepilogato] WHERE [ID] = ?"), {Variant(*id)}));
}

// Counts the notes still of kind 1, the ones NoteNonClassificate describes, except that those
// excluded with indicator 2 are counted here too.
qint32 clsSpesometro::GetNumeroRecordNoteVariazioneAnnoCorrente(const Variant& anno) {
    return vb::CLng(cn->Scalar(
        QStringLiteral("SELECT count(*) FROM [Spesometro riepilogato] WHERE [Anno] = ? AND [TipologiaNV] = 1"),
        {Bind(clsAllagatiCliFor::Anno(anno))}));
}

// ---- Selections ----

bool clsSpesometro::Seleziona(db::Recordset& T, const QString& sql, const Variant& anno) {
    // The caller may pass the same recordset again for the next record kind; its earlier result is
    // closed before the new query is opened.
    if (T.IsOpen()) T.Close();
    // One value is bound, so every query passed here must contain exactly one "?". Anything else
    // that varies, such as the threshold, has to be written into the text.
    T.Open(sql, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Bind(clsAllagatiCliFor::Anno(anno))});
    // True when there is at least one row, with the cursor already on the first. A caller reads
    // the current row before it moves on.
    return !T.Eof();
}

bool clsSpesometro::LocalizzaRecordGestioneSpesometro(db::Recordset& T, const Variant& anno, qint16 indiceFiltro) {
    QString filtro;
    // Filter 1 tests a threshold of 3000 and filter 2 one of 25000; any other value shows the
    // whole year. With a filter on, notes of kind 2 appear whatever their amount unless excluded,
    // and those of kind 1 disappear.
    if (indiceFiltro == 1 || indiceFiltro == 2)
        filtro = QStringLiteral(" AND ((r.[TipologiaNV] = 0 AND %1) OR (r.[TipologiaNV] = 2 AND r.[IndSpesometro] IN (0, 1)))")
                     .arg(TestSoglia(indiceFiltro == 1 ? 3000 : 25000));
    // The registry data are read from the registry at each opening, while the name, amounts and
    // document data come from the stored row. A later change in the registry thus shows in the
    // address or tax code but not in [RagioneSociale]. The key is the last sort criterion, so rows
    // keep their place between openings.
    const QString sql =
        QStringLiteral("SELECT r.[ID], r.[Anno], r.[NumeroRegistrazione], r.[IndSoggettoSpesometro], "
                       "r.[IndicatoreCliFor] AS [I], r.[CodiceCliFor], r.[RagioneSociale], ") +
        DiEntrambi(QStringLiteral("$.[Codice Fiscale]"), "CodiceFiscaleCliFor") + QStringLiteral(", ") +
        DiEntrambi(QStringLiteral("$.[Partita Iva]"), "PartitaIVACliFor") +
        QStringLiteral(", r.[Imponibile], r.[Imposta], r.[IndSpesometro], r.[CodiceCausale], r.[DescrizioneCausale], "
                       "r.[DataDocumento], r.[SerieDocumento], r.[NumeroDocumento], r.[NumeroDiProtocollo], "
                       "r.[TipoRegistroIva], r.[NumRegistroIva], r.[NoteRegistrazione], r.[ModalitaPagamento], "
                       "r.[TipologiaOperazione], r.[TipologiaNV], r.[DataFattRifNV], r.[SerieFattRifNV], "
                       "r.[NumeroFattRifNV], r.[TipoVariazioneImponibileNV], r.[TipoVariazioneImpostaNV], ") +
        DiEntrambi(QStringLiteral("$.[Località]"), "CittaSedeLegale") + QStringLiteral(", ") +
        DiEntrambi(QStringLiteral("$.[Codice Nazione]"), "CodiceNazioneSedeLegale") + QStringLiteral(", ") +
        DiEntrambi(QStringLiteral("$n.[Codice UIC]"), "CodiceUICNazioneSedeLegale") + QStringLiteral(", ") +
        DiEntrambi(QStringLiteral("$.[Indirizzo]"), "IndirizzoSedeLegale") + QStringLiteral(", ") +
        DiEntrambi(QStringLiteral("$.[Persona Fisica]"), "PersonaFisica") + QStringLiteral(", ") +
        DiEntrambi(QStringLiteral("$.[Cognome]"), "Cognome") + QStringLiteral(", ") +
        DiEntrambi(QStringLiteral("$.[Nome]"), "Nome") + QStringLiteral(", ") +
        DiEntrambi(QStringLiteral("$.[Data nascita]"), "DataNascita") + QStringLiteral(", ") +
        DiEntrambi(QStringLiteral("$.[Località nascita]"), "ComuneNascita") + QStringLiteral(", ") +
        DiEntrambi(QStringLiteral("CASE WHEN $nn.[Area Nazione] > 0 THEN 'EE' ELSE $.[Provincia nascita] END"),
                   "ProvinciaNascita") +
        QStringLiteral(", ") + DiEntrambi(QStringLiteral("$.[Nazione Domicilio]"), "CodiceNazioneDomicilio") +
        QStringLiteral(", ") + DiEntrambi(QStringLiteral("$nd.[Codice UIC]"), "CodiceUICNazioneDomicilio") +
        QStringLiteral(" FROM [Spesometro riepilogato] r ") + JoinEntrambi(true) +
        QStringLiteral("WHERE r.[Anno] = ?") + filtro + QStringLiteral(" ORDER BY r.[ID]");
    return Seleziona(T, sql, anno);
}

// Notes of kind 1 are in the totals with their own sign, those of kind 2 are not: invoices of 1000
// with a kind 1 note of -200 give 800. The name is part of the grouping, so a subject stored under
// two names gives two totals.
bool clsSpesometro::LocalizzaRecordTotaliFatture(db::Recordset& T, const Variant& anno) {
    return Seleziona(T,
                     QStringLiteral("SELECT [Anno], [IndicatoreCliFor] AS [Tipo], [CodiceCliFor], [RagioneSociale], "
                                    "sum([Imponibile]) AS [SommaDiImponibile], sum([Imposta]) AS [SommaDiImposta] "
                                    "FROM [Spesometro riepilogato] WHERE [Anno] = ? AND [TipologiaNV] <> 2 "
                                    "GROUP BY [Anno], [IndicatoreCliFor], [CodiceCliFor], [RagioneSociale] "
                                    "ORDER BY sum([Imponibile]) DESC NULLS LAST, [IndicatoreCliFor], [CodiceCliFor]"),
                     anno);
}

bool clsSpesometro::LocalizzaRecordGestioneSpesometroNoPIVA(db::Recordset& T, const Variant& anno) {
    return Seleziona(T,
                     QStringLiteral("SELECT r.[ID], r.[Anno], r.[IndicatoreCliFor], r.[CodiceCliFor], ") +
                         DiEntrambi(QStringLiteral("$.[Ragione Sociale]"), "RagioneSociale") + QStringLiteral(", ") +
                         DiEntrambi(QStringLiteral("$.[Codice Fiscale]"), "CodiceFiscaleCliFor") +
                         QStringLiteral(", ") + DiEntrambi(QStringLiteral("$.[Partita Iva]"), "PartitaIVACliFor") +
                         QStringLiteral(", r.[DataOperazione], r.[ModalitaPagamento], r.[ImportoDovuto] "
                                        "FROM [Spesometro no PIVA] r ") +
                         JoinEntrambi(false) + QStringLiteral("WHERE r.[Anno] = ? ORDER BY r.[ID]"),
                     anno);
}

// Lists the notes of kind 1, whatever their indicator, with the invoice reference columns needed
// to see which ones already point to an invoice.
bool clsSpesometro::LocalizzaRecordNoteVariazioneAnnoCorrente(db::Recordset& T, const Variant& anno) {
    return Seleziona(T,
                     QStringLiteral("SELECT [ID], [IndicatoreCliFor], [CodiceCliFor], [NumeroDocumento], "
                                    "[SerieDocumento], [DataDocumento], [DataFattRifNV], [SerieFattRifNV], "
                                    "[NumeroFattRifNV], [Imponibile], [Imposta] FROM [Spesometro riepilogato] "
                                    "WHERE [Anno] = ? AND [TipologiaNV] = 1 ORDER BY [ID]"),
                     anno);
}

bool clsSpesometro::LocalizzaRecordSpesometroRecordDettaglioNOPIVA1(db::Recordset& T, const Variant& anno) {
    // The amount tested is the total due as entered, against a fixed limit that does not depend on
    // the year. "ORDER BY 2" sorts on the second selected column, the tax code, so the position of
    // that column matters when the list changes.
    return Seleziona(T,
                     QStringLiteral("SELECT r.[RagioneSociale], ") +
                         DiEntrambi(QStringLiteral("$.[Codice Fiscale]"), "CodiceFiscaleCliFor") +
                         QStringLiteral(", r.[DataOperazione], r.[ModalitaPagamento], r.[ImportoDovuto] "
                                        "FROM [Spesometro no PIVA] r ") +
                         JoinEntrambi(false) +
                         QStringLiteral("WHERE r.[Anno] = ? AND r.[ImportoDovuto] >= %1 "
                                        "ORDER BY 2 NULLS FIRST, r.[ID]")
                             .arg(kSogliaNoPIVA),
                     anno);
}

namespace {
// The threshold test of the year the selection reads, written in: the year
// chooses it, and the year is also the bound parameter.
QString SogliaAnno(const Variant& anno) {
    const auto a = clsAllagatiCliFor::Anno(anno);
    // When the year cannot be read, 0 is passed only to obtain a well-formed condition; the Null
    // year bound later selects no rows whatever threshold results.
    return TestSoglia(clsSpesometro::Soglia(a.value_or(0)));
}
} // namespace

bool clsSpesometro::LocalizzaRecordSpesometroRecordDettaglioNOPIVAFattureAPrivati(db::Recordset& T,
                                                                                  const Variant& anno) {
    // Private resident customers, subject kind 1, invoices only. The amount due adds base and tax,
    // each Null read as 0 so that one missing value does not blank the sum. The threshold is still
    // applied to the base alone: with a limit of 3000, a base of 2900 plus 609 of tax is not
    // selected by amount. The sort by tax code matches that of the other source of these records.
    return Seleziona(T,
                     Dettaglio(true,
                               QStringLiteral("r.[IndSoggettoSpesometro], a.[Ragione Sociale] AS [RagioneSociale], "
                                              "a.[Codice Fiscale] AS [CodiceFiscaleCliFor], "
                                              "r.[DataRegistrazione] AS [DataOperazione], r.[ModalitaPagamento], "
                                              "coalesce(r.[Imponibile], 0) + coalesce(r.[Imposta], 0) AS [ImportoDovuto]"),
                               Residenza::Residente, "1", 0, anno, SogliaAnno(anno),
                               "a.[Codice Fiscale] NULLS FIRST, r.[ID]"),
                     anno);
}

namespace {
// The subject and amount columns of the resident invoices. The VAT number is read directly,
// because SqlRecord2 asks for subject kind 0 alone.
const QString kResidente2 = QStringLiteral(
    "r.[IndSoggettoSpesometro], a.[Ragione Sociale] AS [RagioneSociale], a.[Partita Iva] AS [PartitaIVACliFor], "
    "r.[DataRegistrazione], r.[NumeroDocumento], r.[SerieDocumento], r.[ModalitaPagamento], r.[Imponibile], "
    "r.[Imposta], r.[TipologiaOperazione]");
// fromUtf8 is needed because the shared column list contains accented names; read as Latin-1 they
// would no longer match the columns. The plain list of the note columns can be read either way.
const QString kNonResidente3 = QString::fromUtf8(kNonResidente) +
                               QStringLiteral("r.[ModalitaPagamento], r.[Imponibile], r.[Imposta], r.[TipologiaOperazione]");
// Resident notes cover both subject kinds, and just one identifier is filled: the VAT number for
// kind 0, the tax code for kind 1. The other is an empty text, not Null.
const QString kResidente4 = QStringLiteral(
    "r.[IndSoggettoSpesometro], a.[Ragione Sociale] AS [RagioneSociale], "
    "CASE WHEN r.[IndSoggettoSpesometro] = 0 THEN a.[Partita Iva] ELSE '' END AS [PartitaIVACliFor], "
    "CASE WHEN r.[IndSoggettoSpesometro] = 1 THEN a.[Codice Fiscale] ELSE '' END AS [CodiceFiscaleCliFor], "
    "r.[DataRegistrazione], r.[NumeroDocumento], r.[SerieDocumento], r.[Imponibile], r.[Imposta], ") +
                            QLatin1String(kNota);
const QString kNonResidente5 =
    QString::fromUtf8(kNonResidente) + QStringLiteral("r.[Imponibile], r.[Imposta], ") + QLatin1String(kNota);
} // namespace

QStringList clsSpesometro::SoggettiSenzaRecord(const Variant& anno) {
    QStringList out;
    for (const bool clienti : {true, false}) {
        // The records' own rule: residents in 1, 2 and 4 (a supplier's invoice only in
        // 2, kind 0: none takes a purchase from a private person), non-residents in 3
        // and 5. A Null kind fits none (coalesced, so that its test is false, not unknown).
        const QString discordi =
            QStringLiteral("NOT ((coalesce(n.[Area Nazione], -1) = 0 AND %1) OR "
                           "(coalesce(n.[Area Nazione], -1) IN (1, 2) AND "
                           "coalesce(r.[IndSoggettoSpesometro], -1) IN (2, 3, 4)))")
                .arg(clienti ? QStringLiteral("coalesce(r.[IndSoggettoSpesometro], -1) IN (0, 1)")
                             : QStringLiteral("(coalesce(r.[IndSoggettoSpesometro], -1) = 0 OR "
                                              "(r.[TipologiaNV] = 2 AND r.[IndSoggettoSpesometro] = 1))"));
        // The condition above names only the country alias n and three columns of r. This lets the
        // same text work in the count, where r is the reduced list of distinct subjects, and in
        // the full selection, where r is the table itself.
        const QString lato = clienti ? QStringLiteral("C") : QStringLiteral("F");
        // Repeats the conditions under which the detail selections take a row: invoices by the
        // threshold of the year, notes of kind 2 unless excluded. If those change there, this text
        // must change too, or the check would report other rows than the ones left out. Notes of
        // kind 1 are the business of NoteNonClassificate.
        const QString prese = QStringLiteral("r.[Anno] = ? AND r.[IndicatoreCliFor] = '%1' "
                                             "AND ((r.[TipologiaNV] = 0 AND %2) OR (r.[TipologiaNV] = 2 AND %3))")
                                  .arg(lato, SogliaAnno(anno), kNonEscluso);
        // Each subject and kind once against its registry: a year of rows is read
        // without looking up its subject at every row, and the rows themselves only
        // when some subject does not fit.
        const Variant discordanti = cn->Scalar(
            QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT r.[CodiceCliFor], r.[IndSoggettoSpesometro], "
                           "r.[TipologiaNV] "
                           "FROM [Spesometro riepilogato] r WHERE %1) r "
                           "LEFT JOIN [%2] a ON a.[Codice Cliente] = r.[CodiceCliFor] "
                           "LEFT JOIN [Nazioni] n ON n.[Codice Nazione] = a.[Codice Nazione] WHERE %3")
                .arg(prese, Registro(clienti), discordi),
            {Bind(clsAllagatiCliFor::Anno(anno))});
        // Zero means that every subject fits its kind, and the slower row by row selection for
        // this side is skipped.
        if (vb::CLng(discordanti) == 0) continue;
        // The rows a record would take by their amount and kind, whose country
        // matches neither the residents' records nor the non-residents'.
        db::Recordset rs;
        if (!Seleziona(
                rs,
                QStringLiteral("SELECT r.[CodiceCliFor], coalesce(a.[Ragione Sociale], r.[RagioneSociale]) AS "
                               "[RagioneSociale], r.[NumeroDocumento], r.[SerieDocumento], r.[IndSoggettoSpesometro], "
                               "n.[Area Nazione] AS [Area], a.[Codice Cliente] AS [Registrato], a.[Codice Nazione] AS "
                               "[Paese], n.[Codice Nazione] AS [InTabella] "
                               "FROM [Spesometro riepilogato] r %1WHERE %2 AND %3 ORDER BY r.[ID]")
                    .arg(JoinLato(clienti), prese, discordi),
                anno))
            continue;
        // Reads the current row each time it is called, so it has to be used after the cursor has
        // moved. Null becomes an empty text, which is how the tests below recognise a missing
        // link.
        const auto t = [&](const char* c) {
            return vb::AsText(mcs::GetValoreCampo(rs.Fields(QString::fromLatin1(c)), Variant(QString()))).trimmed();
        };
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString serie = t("SerieDocumento"), area = t("Area"), paese = t("Paese");
            QString motivo;
            // The tests go from the first link to the last: subject in the registry, country on
            // the subject, country in the table, area on the country, kind on the row. Each one
            // presumes that the previous passed; an unregistered subject, for example, would also
            // have no country, and the later messages would mislead.
            if (t("Registrato").isEmpty()) motivo = QStringLiteral("il soggetto non è nell'anagrafica");
            else if (paese.isEmpty()) motivo = QStringLiteral("l'anagrafica non ha un paese");
            else if (t("InTabella").isEmpty())
                motivo = QStringLiteral("il paese %1 dell'anagrafica non è nella tabella delle nazioni").arg(paese);
            else if (area.isEmpty()) motivo = QStringLiteral("il paese %1 dell'anagrafica non ha un'area").arg(paese);
            else if (t("IndSoggettoSpesometro").isEmpty())
                motivo = QStringLiteral("il tipo soggetto dell'operazione non è indicato");
            else if (!clienti && area == QLatin1String("0") && t("IndSoggettoSpesometro") == QLatin1String("1"))
                motivo = QStringLiteral("nessun record accoglie la fattura di un fornitore privato (tipo soggetto 1): "
                                        "il record 2 è per i fornitori con partita IVA (tipo soggetto 0)");
            else
                motivo = QStringLiteral("il paese dell'anagrafica (area %1) e il tipo soggetto %2 non concordano")
                             .arg(area, t("IndSoggettoSpesometro"));
            const QString nome = t("RagioneSociale");
            // Gives lines such as "cliente 120 Rossi, documento 15/A: " followed by the reason;
            // the name and the series are left out with their separators when empty.
            out << (clienti ? QStringLiteral("cliente ") : QStringLiteral("fornitore ")) + t("CodiceCliFor") +
                       (nome.isEmpty() ? QString() : QLatin1Char(' ') + nome) + QStringLiteral(", documento ") +
                       t("NumeroDocumento") +
                       (serie.isEmpty() ? QString() : QLatin1Char('/') + serie) + QStringLiteral(": ") + motivo;
        }
    }
    return out;
}

// The extraction writes every note as kind 1, while the detail selections ask for kinds 0 and 2. A
// note left at 1 therefore enters no record, and this list shows which ones remain to be
// classified or merged.
QStringList clsSpesometro::NoteNonClassificate(const Variant& anno) {
    db::Recordset rs;
    QStringList out;
    if (!Seleziona(rs,
                   QStringLiteral("SELECT r.[IndicatoreCliFor], r.[CodiceCliFor], ") +
                       DiEntrambi(QStringLiteral("coalesce($.[Ragione Sociale], r.[RagioneSociale])"), "RagioneSociale") +
                       QStringLiteral(", r.[NumeroDocumento], r.[SerieDocumento], r.[DataDocumento], r.[Imponibile], "
                                      "r.[Imposta] FROM [Spesometro riepilogato] r ") +
                       JoinEntrambi(false) +
                       QStringLiteral("WHERE r.[Anno] = ? AND r.[TipologiaNV] = 1 AND ") + kNonEscluso +
                       QStringLiteral(" ORDER BY r.[ID]"),
                   anno))
        return out;
    const auto t = [&](const char* c) {
        return vb::AsText(mcs::GetValoreCampo(rs.Fields(QString::fromLatin1(c)), Variant(QString()))).trimmed();
    };
    // A missing amount is shown as zero rather than left blank.
    const auto importo = [&](const char* c) {
        return vb::Format(mcs::GetValoreCampo(rs.Fields(QString::fromLatin1(c)), Variant(0)), QStringLiteral("#,##0.00"));
    };
    for (; !rs.Eof(); rs.MoveNext()) {
        // Read apart from the texts because it keeps its Null: without a date the " del ..." part
        // is left out of the message.
        const Variant data = mcs::GetValoreCampo(rs.Fields(QStringLiteral("DataDocumento")), Variant::null());
        const QString serie = t("SerieDocumento");
        out << (t("IndicatoreCliFor") == QLatin1String("F") ? QStringLiteral("fornitore ") : QStringLiteral("cliente ")) +
                   t("CodiceCliFor") + QLatin1Char(' ') + caratteri_fiscali::Leggibile(t("RagioneSociale")) +
                   QStringLiteral(", nota ") + t("NumeroDocumento") +
                   (serie.isEmpty() ? QString() : QLatin1Char('/') + serie) +
                   (vb::IsDate(data) ? QStringLiteral(" del ") + vb::CDate(data).date().toString(QStringLiteral("dd/MM/yyyy"))
                                     : QString()) +
                   QStringLiteral(" (imponibile ") + importo("Imponibile") + QStringLiteral(", imposta ") +
                   importo("Imposta") + QLatin1Char(')');
    }
    return out;
}

// Shared by the customer and supplier selections, which differ only in the side. With a single
// subject kind the text has no comma, so Dettaglio adds no presence test.
QString clsSpesometro::SqlRecord2(bool clienti, const Variant& anno) {
    return Dettaglio(clienti, kResidente2, Residenza::Residente, "0", 0, anno, SogliaAnno(anno));
}

bool clsSpesometro::LocalizzaRecordSpesometroRecordDettaglioPIVAClientiResidenti(db::Recordset& T,
                                                                                 const Variant& anno) {
    return Seleziona(T, SqlRecord2(true, anno), anno);
}

bool clsSpesometro::LocalizzaRecordSpesometroRecordDettaglioPIVAFornitoriResidenti(db::Recordset& T,
                                                                                   const Variant& anno) {
    return Seleziona(T, SqlRecord2(false, anno), anno);
}

bool clsSpesometro::LocalizzaRecordSpesometroRecordDettaglioNRClienti(db::Recordset& T, const Variant& anno) {
    // Non-residents of the three subject kinds are read together; [IndSoggettoSpesometro] is among
    // the columns so that the reader can tell them apart. With more than one kind in the list,
    // Dettaglio adds its presence test.
    return Seleziona(T, Dettaglio(true, kNonResidente3, Residenza::NonResidente, "2, 3, 4", 0, anno, SogliaAnno(anno)),
                     anno);
}

bool clsSpesometro::LocalizzaRecordSpesometroRecordDettaglioNRFornitori(db::Recordset& T, const Variant& anno) {
    return Seleziona(T, Dettaglio(false, kNonResidente3, Residenza::NonResidente, "2, 3, 4", 0, anno, SogliaAnno(anno)),
                     anno);
}

bool clsSpesometro::LocalizzaRecordSpesometroRecordNoteVARPIVAClienti(db::Recordset& T, const Variant& anno) {
    // Notes pass 2 as document kind and no threshold: a note is taken at any amount unless its
    // indicator is 2.
    return Seleziona(T, Dettaglio(true, kResidente4, Residenza::Residente, "0, 1", 2, anno, kNonEscluso), anno);
}

bool clsSpesometro::LocalizzaRecordSpesometroRecordNoteVARPIVAFornitori(db::Recordset& T, const Variant& anno) {
    return Seleziona(T, Dettaglio(false, kResidente4, Residenza::Residente, "0, 1", 2, anno, kNonEscluso), anno);
}

bool clsSpesometro::LocalizzaRecordSpesometroRecordNoteVarNRClienti(db::Recordset& T, const Variant& anno) {
    // Same rule for the notes of non-residents, with the birth and seat data in place of the VAT
    // number and tax code.
    return Seleziona(T, Dettaglio(true, kNonResidente5, Residenza::NonResidente, "2, 3, 4", 2, anno, kNonEscluso), anno);
}

bool clsSpesometro::LocalizzaRecordSpesometroRecordNoteVarNRFornitori(db::Recordset& T, const Variant& anno) {
    return Seleziona(T, Dettaglio(false, kNonResidente5, Residenza::NonResidente, "2, 3, 4", 2, anno, kNonEscluso), anno);
}

// ---- Formatters: the rules of the annual lists' ones, whose code they use ----

namespace {
// Turns Null into an empty text before the shared formatters see it. Empty and all other values go
// through unchanged.
Variant TestoONull(const Variant& v) { return v.isNull() ? Variant(QString()) : v; }
} // namespace

// Null is passed on as it is here, without the conversion to empty text that the text formatters
// below apply.
Variant clsSpesometro::FormatNU(const Variant& stringa, const Variant& Lunghezza) {
    return clsAllagatiCliFor().FormatNU(stringa, Lunghezza);
}

Variant clsSpesometro::FormatAN(const Variant& stringa, const Variant& Lunghezza) {
    return clsAllagatiCliFor().FormatAN(TestoONull(stringa), Lunghezza);
}

Variant clsSpesometro::FormatCF(const Variant& stringa) { return clsAllagatiCliFor().FormatCF(TestoONull(stringa)); }

Variant clsSpesometro::FormatPR(const Variant& stringa, const Variant& Lunghezza) {
    return clsAllagatiCliFor().FormatPR(TestoONull(stringa), Lunghezza);
}

Variant clsSpesometro::FormatPI(const Variant& stringa) {
    // A VAT number of plain digits, as nearly every one is, goes straight to its slot.
    if (const QString* s = stringa.get<QString>();
        s && !s->isEmpty() && s->size() <= 15 &&
        std::all_of(s->begin(), s->end(), [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }))
        return FormatNU(stringa, Variant(11));
    // Reached by values with letters, blanks or signs, by more than 15 digits and by values that
    // are not text, such as Null or a number.
    const QString t = vb::AsText(TestoONull(stringa)).toUpper();
    // A value that still reads as a number is laid out in 11 positions; the others come back in
    // upper case and without padding, so "it123x" becomes "IT123X". An empty value comes back as
    // empty text, not as a field of blanks or zeros.
    if (!Vuoto(Variant(t)) && vb::IsNumeric(Variant(t))) return FormatNU(Variant(t), Variant(11));
    return Variant(t);
}

Variant clsSpesometro::FormatDT(const Variant& stringa, bool stringaVuotaSeNull) {
    // With the flag set, a missing date fills its 8 positions with blanks, which keeps the width
    // of the field. Only a truly empty text counts as missing: one made of blanks goes on to the
    // shared formatter.
    if (stringaVuotaSeNull && (stringa.isNull() || stringa.isEmpty() || (stringa.isString() && stringa.toString().isEmpty())))
        return Variant(QString(8, QLatin1Char(' ')));
    return clsAllagatiCliFor().FormatDT(stringa);
}

namespace {
// The code as a whole number; nothing for Null, an empty text or a non-number.
std::optional<double> CodiceNumerico(const Variant& v) {
    // The result stays a double, not rounded to an integer, so that 1.5 does not pass for code 1
    // or 2 in the descriptions.
    if (Vuoto(v) || !vb::IsNumeric(v)) return std::nullopt;
    return vb::CDbl(v);
}
} // namespace

QString clsSpesometro::GetDesModalitaPagamento(const Variant& ModalitaPagamento) {
    // An empty optional compares unequal to any number, so missing and unreadable codes need no
    // test of their own and end in the "0" label. A text "1" and the number 1 give the same
    // description. The labels here are padded to 20 characters.
    const auto c = CodiceNumerico(ModalitaPagamento);
    if (c == 1.0) return QStringLiteral("1=Importo non fraz. ");
    if (c == 2.0) return QStringLiteral("2=Importo frazion.  ");
    if (c == 3.0) return QStringLiteral("3=Corrispettivi per.");
    return QStringLiteral("0=Non definito      ");
}

QString clsSpesometro::GetDesTipologiaOperazione(const Variant& tipologiaOperazione) {
    // 1 and 2 are the values the extraction writes for customers and suppliers respectively; every
    // other value, missing ones included, is described as not defined.
    const auto c = CodiceNumerico(tipologiaOperazione);
    if (c == 1.0) return QStringLiteral("1=Cessione/Prest.    ");
    if (c == 2.0) return QStringLiteral("2=Acquisto/Prest.Ric.");
    return QStringLiteral("0=Non definito      ");
}

} // namespace ravo
