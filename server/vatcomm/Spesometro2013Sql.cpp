/*
 * Builds the SQL text of the communication; nothing here touches the database, and callers bind
 * the question marks in the order they appear. Estrai fills Spesometro2013 from the ledger,
 * Ricostruzione copies it into Spesometro2013Riepilogato, and the quadro selections read that copy
 * with the conditions of Presa. For FA, AppendiFA writes Spesometro2013Preaggregazione and
 * SommaTotali sums it into Spesometro2013Totali; AppendiSA writes there directly. The Elenco
 * functions then list the keys and Aggregato reads the amounts of one key. A condition is tied to
 * its table alias, r for the operations and n for those without invoice, so an alias cannot be
 * changed in one place alone.
 */
#include "vatcomm/Spesometro2013Sql.h"
#include <QHash>
#include <QStringList>

namespace ravo::spesometro_sql {

namespace {

// The target columns of Estrai, matched by position with its SELECT: a column added, dropped or
// moved here needs the same change there.
const char* const kColonneEstratte =
    "[Tipo], [Anno], [Periodo], [DataRegistrazione], [DataCompetenzaIva], [NumeroRegistrazione], [NumRigaAVideo], "
    "[TipoRigaIvaNormale], [IndTipoOperazBlackList], [IndTipoOperazSpesometro], [IndSoggettoSpesometro], "
    "[IndicatoreCliFor], [CodiceCliFor], [RagioneSociale], [Imponibile], [Imposta], [CodiceIVA], [CodiceNazione], "
    "[AreaNazione], [FlagBlackList], [FlagSanMarino], [CodiceCausale], [DescrizioneCausale], [DataDocumento], "
    "[SerieDocumento], [NumeroDocumento], [NumeroDiProtocollo], [TipoRegistroIva], [NumRegistroIva], "
    "[NoteRegistrazione], [FlagNotaVariazione]";

// Shared by AggiornaOperazione and InserisciOperazione, so both bind the same 27 values in this
// order. They split it at a comma and one blank, so the separators must keep exactly that form.
const char* const kColonneOperazione =
    "[Tipo], [Anno], [Periodo], [FlagBlackList], [FlagSanMarino], [IndTipoOperazBlackList], [IndSoggettoSpesometro], "
    "[DataRegistrazione], [DataCompetenzaIva], [IndicatoreCliFor], [CodiceCliFor], [RagioneSociale], [Imponibile], "
    "[Imposta], [AreaNazione], [DataDocumento], [SerieDocumento], [NumeroDocumento], [FlagNotaVariazione], "
    "[FlagDocRiepilogativo], [FlagIVANonEsposta], [IndTipoNoleggio], [FlagAutofattura], [FlagReverseCharge], "
    "[FlagOperazTurismo], [ClientName], [hWnd]";

// The registry of the operation's side: the supplier's for "F", else the customer's.
QString Lato(const QString& c, const QString& f) {
    // Anything other than F, Null included, falls to the customer's side. Both texts go in with
    // one arg call, so a percent sign inside the first is not taken for a place marker.
    return QStringLiteral("CASE WHEN r.[IndicatoreCliFor] = 'F' THEN %2 ELSE %1 END").arg(c, f);
}
// Read as UTF-8 because some column names have accents, such as Località; as Latin-1 they would
// match no column.
QString Registro(const char* colonna) {
    const QString c = QString::fromUtf8(colonna);
    return Lato(QStringLiteral("c.[%1]").arg(c), QStringLiteral("f.[%1]").arg(c));
}

// Both registries are joined on the same code, since the code alone does not tell customer from
// supplier; Lato then picks the side. The left joins keep an operation whose subject is in neither
// registry. The country joins below use c and f, so they must follow these.
const char* const kGiunzioniRegistri =
    " LEFT JOIN [Anagrafica Clienti] c ON c.[Codice Cliente] = r.[CodiceCliFor]"
    " LEFT JOIN [Anagrafica Fornitori] f ON f.[Codice Cliente] = r.[CodiceCliFor]";
// Each registry's countries of seat, birth and domicile.
const char* const kGiunzioniNazioni =
    " LEFT JOIN [Nazioni] cs ON cs.[Codice Nazione] = c.[Codice Nazione]"
    " LEFT JOIN [Nazioni] cb ON cb.[Codice Nazione] = c.[Nazione nascita]"
    " LEFT JOIN [Nazioni] cd ON cd.[Codice Nazione] = c.[Nazione Domicilio]"
    " LEFT JOIN [Nazioni] fs ON fs.[Codice Nazione] = f.[Codice Nazione]"
    " LEFT JOIN [Nazioni] fb ON fb.[Codice Nazione] = f.[Nazione nascita]"
    " LEFT JOIN [Nazioni] fd ON fd.[Codice Nazione] = f.[Nazione Domicilio]";

// A returned column of the quadri by its name, with the same meaning everywhere.
QString Colonna(const QString& nome) {
    // Built on first use and kept. A name in this map is computed from the registries, the
    // countries or several columns; any other name is read from r as it stands. So RagioneSociale
    // is the registry's current name, not the one copied with the operation.
    static const QHash<QString, QString> kColonne = [] {
        QHash<QString, QString> m;
        const auto reg = [&](const char* nome, const char* colonna) { m.insert(QLatin1String(nome), Registro(colonna)); };
        reg("PartitaIVA", "Partita Iva");
        reg("CodiceFiscale", "Codice Fiscale");
        reg("RagioneSociale", "Ragione Sociale");
        reg("PersonaFisica", "Persona Fisica");
        reg("Cognome", "Cognome");
        reg("Nome", "Nome");
        reg("DataNascita", "Data nascita");
        reg("ComuneNascita", "Località nascita");
        reg("CodiceNazioneDomicilio", "Nazione Domicilio");
        // Some registry columns serve two names: Località is also CittaEsteraResidenza below,
        // because quadro TU asks for the residence and the others for the seat.
        reg("CittaSedeLegale", "Località");
        reg("ProvinciaSedeLegale", "Provincia");
        reg("CodiceNazioneSedeLegale", "Codice Nazione");
        reg("IndirizzoSedeLegale", "Indirizzo");
        reg("CittaEsteraResidenza", "Località");
        reg("CodiceNazioneResidenza", "Codice Nazione");
        reg("IndirizzoResidenza", "Indirizzo");
        // A country of birth with an area above 0 gives EE in place of the province. Without a
        // country the area is Null, the test fails and the stored province is returned.
        m.insert(QStringLiteral("ProvinciaNascita"),
                 Lato(QStringLiteral("CASE WHEN cb.[Area Nazione] > 0 THEN 'EE' ELSE c.[Provincia nascita] END"),
                      QStringLiteral("CASE WHEN fb.[Area Nazione] > 0 THEN 'EE' ELSE f.[Provincia nascita] END")));
        m.insert(QStringLiteral("ProvinciaResidenza"),
                 Lato(QStringLiteral("CASE WHEN cs.[Area Nazione] > 0 THEN 'EE' ELSE c.[Provincia] END"),
                      QStringLiteral("CASE WHEN fs.[Area Nazione] > 0 THEN 'EE' ELSE f.[Provincia] END")));
        // These codes, like the two provinces above, use the country aliases, so a selection
        // naming one must also add kGiunzioniNazioni.
        m.insert(QStringLiteral("CodiceUICNazioneDomicilio"), Lato(QStringLiteral("cd.[Codice UIC]"), QStringLiteral("fd.[Codice UIC]")));
        m.insert(QStringLiteral("CodiceUICNazioneSedeLegale"), Lato(QStringLiteral("cs.[Codice UIC]"), QStringLiteral("fs.[Codice UIC]")));
        m.insert(QStringLiteral("CodiceUICNazioneResidenza"), Lato(QStringLiteral("cs.[Codice UIC]"), QStringLiteral("fs.[Codice UIC]")));
        // Number and series with a blank between: 12 and A give "12 A", and 12 without a series
        // gives "12" after the trim. A Null number gives empty text even if a series is stored.
        m.insert(QStringLiteral("NumeroFatt"),
                 QStringLiteral("CASE WHEN r.[NumeroDocumento] IS NULL THEN '' ELSE trim(CAST(r.[NumeroDocumento] AS TEXT) "
                                "|| ' ' || coalesce(r.[SerieDocumento], '')) END"));
        // Null and 0 give a single blank, 1 to 5 give A to E, and any other value gives Null.
        // QuadroDF repeats the same mapping on its own table.
        m.insert(QStringLiteral("TipoNoleggio"),
                 QStringLiteral("CASE coalesce(r.[IndTipoNoleggio], 0) WHEN 0 THEN ' ' WHEN 1 THEN 'A' WHEN 2 THEN 'B' "
                                "WHEN 3 THEN 'C' WHEN 4 THEN 'D' WHEN 5 THEN 'E' ELSE NULL END"));
        return m;
    }();
    const auto i = kColonne.find(nome);
    if (i != kColonne.end()) return *i + QStringLiteral(" AS [%1]").arg(nome);
    return QStringLiteral("r.[%1]").arg(nome);
}

// The columns by name, the grouping by their positions.
QString Colonne(const QStringList& nomi) {
    QStringList c;
    for (const QString& n : nomi) c << Colonna(n);
    return c.join(QStringLiteral(", "));
}
// For 3 it gives "1, 2, 3". It works as a GROUP BY list only while the plain columns open the
// SELECT and the sums follow them.
QString Posizioni(int n) {
    QStringList p;
    for (int i = 1; i <= n; ++i) p << QString::number(i);
    return p.join(QStringLiteral(", "));
}

// The pieces of what a quadro takes, each a condition on r.
const QString kResidenti = QStringLiteral("r.[AreaNazione] IN (0, 1) AND r.[IndSoggettoSpesometro] IN (0, 1)");
// Non-residents: abroad outside the EU, or in the EU without a VAT number (a person,
// a number removed), whom the intra-EU lists do not take.
const QString kNonResidenti = QStringLiteral(
    "(r.[AreaNazione] = 2 OR (r.[AreaNazione] = 1 AND coalesce(trim(CASE WHEN r.[IndicatoreCliFor] = 'F' THEN "
    "(SELECT pr.[Partita Iva] FROM [Anagrafica Fornitori] pr WHERE pr.[Codice Cliente] = r.[CodiceCliFor]) ELSE "
    "(SELECT pr.[Partita Iva] FROM [Anagrafica Clienti] pr WHERE pr.[Codice Cliente] = r.[CodiceCliFor]) END), '') = '')) "
    "AND r.[IndSoggettoSpesometro] IN (2, 3, 4)");
// A Null flag counts as not set. Si leaves Null out, since Null <> 0 is not true, so a row
// satisfies exactly one of the two. This matters because Ricostruzione does not fill some flags,
// such as FlagOperazTurismo.
QString No(const char* flag) { return QStringLiteral("coalesce(r.[%1], 0) = 0").arg(QLatin1String(flag)); }
QString Si(const char* flag) { return QStringLiteral("r.[%1] <> 0").arg(QLatin1String(flag)); }
QString DalLato(char lato) { return QStringLiteral("r.[IndicatoreCliFor] = '%1'").arg(QLatin1Char(lato)); }
// The parentheses let the result stand inside a larger AND or OR without changing its meaning.
QString Tutte(std::initializer_list<QString> parti) {
    QStringList l;
    for (const QString& c : parti) l << c;
    return QLatin1Char('(') + l.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}

// The ten FA appenders ("FAXXX007" ... "FAXXX016"): side, notes or not, VAT shown
// or not, and the amount summed.
struct AppenderFA {
    // C for the customers' side, F for the suppliers'.
    char lato;
    bool nota, nonEsposta;
    const char* importo;
};
// The position decides the field: entry 0 is FAXXX007 and entry 9 is FAXXX016. Reordering the
// table would move amounts to other fields without any error.
const AppenderFA kAppenderFA[10] = {
    {'C', false, false, "Imponibile"}, {'C', false, false, "Imposta"},   {'C', false, true, "Imponibile"},
    {'C', true, false, "Imponibile"},  {'C', true, false, "Imposta"},    {'F', false, false, "Imponibile"},
    {'F', false, false, "Imposta"},    {'F', false, true, "Imponibile"}, {'F', true, false, "Imponibile"},
    {'F', true, false, "Imposta"}};
// The flags must match both ways, set or not set, so an operation does not enter two entries for
// the same amount.
QString PresaAppenderFA(const AppenderFA& x) {
    return Tutte({kResidenti, No("FlagOperazTurismo"), DalLato(x.lato),
                  x.nota ? Si("FlagNotaVariazione") : No("FlagNotaVariazione"),
                  x.nonEsposta ? Si("FlagIVANonEsposta") : No("FlagIVANonEsposta")});
}

// An analytic selection: the columns, the sums, the conditions, the order.
QString Analitico(const QStringList& colonne, const QString& condizioni, bool nazioni, const QString& ordine,
                  const QString& gruppoInPiu = QString()) {
    // One row per distinct set of columns, so the VAT lines of a document are merged: 100 and 200
    // on the same invoice come out as one row of 300. gruppoInPiu follows the positions directly
    // and must begin with its own comma. With nazioni false, colonne must not name a column that
    // needs a country alias.
    return QStringLiteral("SELECT %1, sum(r.[Imponibile]) AS [Imponibile], sum(r.[Imposta]) AS [Imposta] "
                          "FROM [Spesometro2013Riepilogato] r%2%3 WHERE %4 GROUP BY %5%6 ORDER BY %7")
        .arg(Colonne(colonne), QLatin1String(kGiunzioniRegistri),
             nazioni ? QLatin1String(kGiunzioniNazioni) : QLatin1String(""), condizioni, Posizioni(int(colonne.size())),
             gruppoInPiu, ordine);
}

// These columns are not aggregated, so a selection using this order must also group by them. NULLS
// FIRST puts documents without a number at the top whatever the engine's default is.
const char* const kOrdineDocumento =
    "r.[NumeroDocumento] NULLS FIRST, r.[SerieDocumento] NULLS FIRST, r.[DataDocumento] NULLS FIRST, "
    "r.[IndicatoreCliFor], r.[CodiceCliFor]";
const char* const kOrdineProtocollo =
    "r.[NumeroDiProtocollo] NULLS FIRST, r.[DataDocumento] NULLS FIRST, r.[CodiceCliFor]";

} // namespace

// The parameters follow the text: kind, year, the period if conPeriodo, the San Marino country
// code for the flag, the first day, the day after the last, and for kind 2 the country code again
// at the end.
QString Estrai(const Estrazione& e, bool conPeriodo) {
    // For these kinds of causale the amounts change sign and the row is marked as a variation
    // note: a stored 100 becomes -100. If the causale is missing the test is Null, so the amounts
    // stay as stored and the mark is 0.
    const QString notaCredito = QStringLiteral("c.[TipoCausale] IN ('1', '8', '9')");
    QString filtri;
    // coalesce lets through a row whose VAT code, registry entry or causale is missing; only a
    // value set to something other than 0 excludes it.
    if (e.filtri)
        filtri = QStringLiteral(" AND coalesce(i.[Tipo operazione spesometro], 0) = 0 "
                                "AND coalesce(a.[No su allegati IVA], 0) = 0 "
                                "AND coalesce(c.[No su allegati IVA], 0) = 0");
    // Kind 0 leaves black-list countries to kind 1 (a counterpart without a country
    // passes); kind 1 takes only them, kind 2 only San Marino whatever its mark.
    if (e.tipo == 0 && e.filtri) filtri += QStringLiteral(" AND coalesce(n.[Nazione Black List], 0) = 0");
    if (e.tipo == 1) filtri += QStringLiteral(" AND n.[Nazione Black List] <> 0");
    // Adds the last question mark, after the two dates, so the extra value must be bound last.
    if (e.tipo == 2) filtri += QStringLiteral(" AND a.[Codice Nazione] = ?");
    // The upper date is excluded, so a registration with a time on the last day is still taken.
    // Without a period parameter the period is the month number as text, with no leading zero:
    // March gives 3. The left joins keep an entry whose registry or country is missing, as long as
    // no filter asks for a value from it.
    return QStringLiteral(
               "INSERT INTO [Spesometro2013] (%1) "
               "SELECT ?, ?, %2, p.[DataRegistrazione], p.[DataCompetenzaIVA], p.[NumeroRegistrazione], "
               "p.[NumRigaAVideo], p.[TipoRigaIvaNormale], i.[Tipo operazione black list], "
               "i.[Tipo operazione spesometro], coalesce(a.[Tipo soggetto allegati], 0), p.[IndicatoreCliFor], "
               "p.[CodiceCliFor], a.[Ragione Sociale], "
               "CASE WHEN %3 THEN -p.[Imponibile] ELSE p.[Imponibile] END, "
               "CASE WHEN %3 THEN -p.[ImportoMovimento] ELSE p.[ImportoMovimento] END, p.[CodiceIva], "
               "a.[Codice Nazione], n.[Area Nazione], n.[Nazione Black List], "
               "CASE WHEN a.[Codice Nazione] = ? THEN 1 ELSE 0 END, p.[CodiceCausale], c.[DescrizioneCausale], "
               "p.[DataDocumento], p.[SerieDocumento], p.[NumeroDocumento], p.[NumeroDiProtocollo], "
               "p.[TipoRegistroIva], p.[NumRegistroIva], p.[NoteRegistrazione], CASE WHEN %3 THEN 1 ELSE 0 END "
               "FROM [Prima Nota] p "
               "LEFT JOIN [Causali Contabili] c ON c.[CodiceCausale] = p.[CodiceCausale] "
               "LEFT JOIN [Codici Iva] i ON i.[Codice IVA] = p.[CodiceIva] "
               "LEFT JOIN [%4] a ON a.[Codice Cliente] = p.[CodiceCliFor] "
               "LEFT JOIN [Nazioni] n ON n.[Codice Nazione] = a.[Codice Nazione] "
               "WHERE p.[DataRegistrazione] >= ? AND p.[DataRegistrazione] < ? AND p.[TipoRigaIvaNormale] = 'I' "
               "AND p.[IndicatoreCliFor] = '%5' AND p.[TipoRegistroIva] IN (%6)%7")
        .arg(QLatin1String(kColonneEstratte),
             conPeriodo ? QStringLiteral("?") : QStringLiteral("CAST(month(p.[DataRegistrazione]) AS TEXT)"),
             notaCredito, e.clienti ? QStringLiteral("Anagrafica Clienti") : QStringLiteral("Anagrafica Fornitori"),
             e.clienti ? QStringLiteral("C") : QStringLiteral("F"),
             e.clienti ? QStringLiteral("'1', '5', '7'") : QStringLiteral("'2', '9'"), filtri);
}

// The text ends at WHERE, so the caller must add a condition. The ID is copied too, so a row keeps
// its identity in both tables. FlagIVANonEsposta is set only for operation kind 4, which an
// extraction with filters leaves out, since it admits just 0. The columns not listed, such as
// IndTipoNoleggio and FlagOperazTurismo, are not carried over from the extraction.
QString Ricostruzione() {
    return QStringLiteral(
        "INSERT INTO [Spesometro2013Riepilogato] ([ID], [Tipo], [Anno], [Periodo], [IndTipoOperazBlackList], "
        "[IndSoggettoSpesometro], [DataRegistrazione], [DataCompetenzaIva], [NumeroRegistrazione], [NumRigaAVideo], "
        "[TipoRigaIvaNormale], [IndicatoreCliFor], [CodiceCliFor], [RagioneSociale], [Imponibile], [Imposta], "
        "[CodiceNazione], [AreaNazione], [FlagBlackList], [FlagSanMarino], [CodiceCausale], [DescrizioneCausale], "
        "[DataDocumento], [SerieDocumento], [NumeroDocumento], [NumeroDiProtocollo], [TipoRegistroIva], "
        "[NumRegistroIva], [NoteRegistrazione], [FlagNotaVariazione], [FlagIVANonEsposta], [ClientName]) "
        "SELECT [ID], [Tipo], [Anno], [Periodo], [IndTipoOperazBlackList], [IndSoggettoSpesometro], "
        "[DataRegistrazione], [DataCompetenzaIva], [NumeroRegistrazione], [NumRigaAVideo], [TipoRigaIvaNormale], "
        "[IndicatoreCliFor], [CodiceCliFor], [RagioneSociale], [Imponibile], [Imposta], [CodiceNazione], "
        "[AreaNazione], [FlagBlackList], [FlagSanMarino], [CodiceCausale], [DescrizioneCausale], [DataDocumento], "
        "[SerieDocumento], [NumeroDocumento], [NumeroDiProtocollo], [TipoRegistroIva], [NumRegistroIva], "
        "[NoteRegistrazione], [FlagNotaVariazione], "
        "CASE WHEN coalesce([IndTipoOperazSpesometro], 0) = 4 THEN 1 ELSE 0 END, [ClientName] "
        "FROM [Spesometro2013] WHERE ");
}

// One row per operation, ungrouped, in ID order. The registry data is read live through the joins,
// so a corrected registry shows at once. The parameters are kind, year and, with conPeriodo, the
// period.
QString Gestione(bool conPeriodo) {
    // The registry of the operation's side, and the countries of its seat, birth
    // and domicile.
    const auto cf = [](const QString& c, const QString& f) {
        // The same choice of side as Lato: F reads the supplier, anything else the customer.
        return QStringLiteral("CASE WHEN r.[IndicatoreCliFor] = 'F' THEN %2 ELSE %1 END").arg(c, f);
    };
    const auto reg = [&](const char* colonna, const char* nome) {
        const QString c = QString::fromUtf8(colonna);
        return cf(QStringLiteral("c.[%1]").arg(c), QStringLiteral("f.[%1]").arg(c)) +
               QStringLiteral(" AS [%1]").arg(QString::fromUtf8(nome));
    };
    // IndicatoreCliFor comes out under the name I, so a reader must ask for it by that name. The
    // list fixes the order of the result's columns.
    QStringList col = {QStringLiteral("r.[ID]"), QStringLiteral("r.[Tipo]"), QStringLiteral("r.[Anno]"),
                       QStringLiteral("r.[Periodo]"), QStringLiteral("r.[NumeroRegistrazione]"),
                       QStringLiteral("r.[DataRegistrazione]"), QStringLiteral("r.[IndSoggettoSpesometro]"),
                       QStringLiteral("r.[AreaNazione]"), QStringLiteral("r.[FlagBlackList]"),
                       QStringLiteral("r.[FlagSanMarino]"), QStringLiteral("r.[IndTipoOperazBlackList]"),
                       QStringLiteral("r.[IndicatoreCliFor] AS [I]"), QStringLiteral("r.[CodiceCliFor]"),
                       reg("Ragione Sociale", "RagioneSociale"), reg("Codice Fiscale", "CodiceFiscaleCliFor"),
                       reg("Partita Iva", "PartitaIVACliFor")};
    // Taken from the operation itself, without a registry, so they show what is stored on the row.
    for (const char* c : {"Imponibile", "Imposta", "CodiceCausale", "DescrizioneCausale", "DataDocumento",
                          "SerieDocumento", "NumeroDocumento", "NumeroDiProtocollo", "TipoRegistroIva", "NumRegistroIva",
                          "NoteRegistrazione", "FlagNotaVariazione", "FlagDocRiepilogativo", "FlagIVANonEsposta",
                          "IndTipoNoleggio", "FlagAutofattura", "FlagReverseCharge", "FlagOperazTurismo"})
        col << QStringLiteral("r.[%1]").arg(QLatin1String(c));
    col << reg("Località", "CittaSedeLegale") << reg("Codice Nazione", "CodiceNazioneSedeLegale")
        << cf(QStringLiteral("cs.[Codice UIC]"), QStringLiteral("fs.[Codice UIC]")) +
               QStringLiteral(" AS [CodiceUICNazioneSedeLegale]")
        << reg("Indirizzo", "IndirizzoSedeLegale") << reg("Persona Fisica", "PersonaFisica") << reg("Cognome", "Cognome")
        << reg("Nome", "Nome") << reg("Data nascita", "DataNascita") << reg("Località nascita", "ComuneNascita")
        << cf(QStringLiteral("CASE WHEN cn.[Area Nazione] > 0 THEN 'EE' ELSE c.[Provincia nascita] END"),
              QStringLiteral("CASE WHEN fn.[Area Nazione] > 0 THEN 'EE' ELSE f.[Provincia nascita] END")) +
               QStringLiteral(" AS [ProvinciaNascita]")
        << reg("Nazione Domicilio", "CodiceNazioneDomicilio")
        << cf(QStringLiteral("cd.[Codice UIC]"), QStringLiteral("fd.[Codice UIC]")) +
               QStringLiteral(" AS [CodiceUICNazioneDomicilio]")
        << QStringLiteral("'' AS [Quadro]") << QStringLiteral("'' AS [Validità]");
    return QStringLiteral("SELECT %1 FROM [Spesometro2013Riepilogato] r "
                          "LEFT JOIN [Anagrafica Clienti] c ON c.[Codice Cliente] = r.[CodiceCliFor] "
                          "LEFT JOIN [Nazioni] cs ON cs.[Codice Nazione] = c.[Codice Nazione] "
                          "LEFT JOIN [Nazioni] cn ON cn.[Codice Nazione] = c.[Nazione nascita] "
                          "LEFT JOIN [Nazioni] cd ON cd.[Codice Nazione] = c.[Nazione Domicilio] "
                          "LEFT JOIN [Anagrafica Fornitori] f ON f.[Codice Cliente] = r.[CodiceCliFor] "
                          "LEFT JOIN [Nazioni] fs ON fs.[Codice Nazione] = f.[Codice Nazione] "
                          "LEFT JOIN [Nazioni] fn ON fn.[Codice Nazione] = f.[Nazione nascita] "
                          "LEFT JOIN [Nazioni] fd ON fd.[Codice Nazione] = f.[Nazione Domicilio] "
                          "WHERE r.[Tipo] = ? AND r.[Anno] = ?%2 ORDER BY r.[ID]")
        .arg(col.join(QStringLiteral(", ")), conPeriodo ? QStringLiteral(" AND r.[Periodo] = ?") : QString());
}

// Binds the 27 values of kColonneOperazione first and the ID last, as the 28th.
// InserisciOperazione wants the ID first, so one parameter list cannot serve both.
QString AggiornaOperazione() {
    QStringList set;
    for (const QString& c : QString::fromLatin1(kColonneOperazione).split(QStringLiteral(", ")))
        set << c + QStringLiteral(" = ?");
    return QStringLiteral("UPDATE [Spesometro2013Riepilogato] SET %1 WHERE [ID] = ?").arg(set.join(QStringLiteral(", ")));
}

QString InserisciOperazione() {
    // One more than the shared columns, for the ID put before them: 27 and 1 give 28 question
    // marks, so the count follows the list when it changes.
    const int n = QString::fromLatin1(kColonneOperazione).split(QStringLiteral(", ")).size() + 1;
    QStringList q;
    for (int i = 0; i < n; ++i) q << QStringLiteral("?");
    return QStringLiteral("INSERT INTO [Spesometro2013Riepilogato] ([ID], %1) VALUES (%2)")
        .arg(QLatin1String(kColonneOperazione), q.join(QStringLiteral(", ")));
}

// Finds operations whose stored subject kind no longer agrees with the registry. A registry kind
// that is Null, or a missing registry entry, makes the comparison unknown, so that row is not
// reported. The condition is put in as text and must refer to the operations as r.
QString SoggettoDiverso(const QString& condizione) {
    return QStringLiteral("SELECT r.[Tipo], r.[Anno], r.[Periodo], r.[IndicatoreCliFor], r.[CodiceCliFor], "
                          "r.[RagioneSociale] FROM [Spesometro2013Riepilogato] r "
                          "LEFT JOIN [Anagrafica Clienti] c ON c.[Codice Cliente] = r.[CodiceCliFor] "
                          "LEFT JOIN [Anagrafica Fornitori] f ON f.[Codice Cliente] = r.[CodiceCliFor] "
                          "WHERE %1 AND r.[IndSoggettoSpesometro] <> CASE WHEN r.[IndicatoreCliFor] = 'F' "
                          "THEN f.[Tipo soggetto allegati] ELSE c.[Tipo soggetto allegati] END ORDER BY r.[ID]")
        .arg(condizione);
}

// ---- Quadri ----

QString Presa(const QString& quadro) {
    // Gives the rows a quadro takes as one parenthesised condition on r, without parameters. An
    // unknown name gives an empty string, which would leave a dangling AND in the caller's text,
    // so callers pass names handled below.
    const QString C = DalLato('C'), F = DalLato('F');
    const QString nota = Si("FlagNotaVariazione"), noNota = No("FlagNotaVariazione");
    const QString turismo = Si("FlagOperazTurismo"), noTurismo = No("FlagOperazTurismo");
    const QString noBlackList = No("FlagBlackList");
    if (quadro == QLatin1String("FA")) {
        // Every row one of its appenders sums.
        QStringList alternative;
        // The taxable amount and the tax of the same kind of row share a condition, so the ten
        // entries reduce to six alternatives.
        for (const AppenderFA& x : kAppenderFA) alternative << PresaAppenderFA(x);
        alternative.removeDuplicates();
        return QLatin1Char('(') + alternative.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    }
    // FE and NE, like FR and NR, differ only in the note flag, and a Null flag counts as not a
    // note. A resident operation outside tourism therefore falls in exactly one of its side's
    // pair.
    if (quadro == QLatin1String("FE")) return Tutte({kResidenti, C, noNota, noTurismo});
    if (quadro == QLatin1String("NE")) return Tutte({kResidenti, C, nota, noTurismo});
    if (quadro == QLatin1String("FR")) return Tutte({kResidenti, F, noNota, noTurismo});
    if (quadro == QLatin1String("NR")) return Tutte({kResidenti, F, nota, noTurismo});
    // The same conditions as BL003 below, as SE has those of BL004: the same operations can be
    // listed by document or summed by subject, depending on the communication.
    if (quadro == QLatin1String("FN")) return Tutte({kNonResidenti, C, noTurismo, noBlackList, noNota});
    if (quadro == QLatin1String("TU")) return Tutte({kNonResidenti, C, noNota, turismo});
    if (quadro == QLatin1String("SE")) return Tutte({kNonResidenti, F, noTurismo, noNota, noBlackList});
    // San Marino is black-listed, yet its purchases have a communication of their
    // own: there the mark excludes none.
    if (quadro == QLatin1String("SE-RSM")) return Tutte({kNonResidenti, F, noTurismo, noNota, Si("FlagSanMarino")});
    // Takes both sides, notes included; QuadroBL separates them afterwards into its own sums.
    if (quadro == QLatin1String("BL002")) return Tutte({kNonResidenti, noTurismo, Si("FlagBlackList")});
    if (quadro == QLatin1String("BL003")) return Tutte({kNonResidenti, noTurismo, C, noBlackList, noNota});
    if (quadro == QLatin1String("BL004")) return Tutte({kNonResidenti, noTurismo, F, noBlackList, noNota});
    return QString();
}

// The one condition behind quadro DF, the SA totals and their count, so the three agree on what
// they take. It names the table n, and a query using it must do the same.
QString PresaSenzaFattura() { return QStringLiteral("n.[IndicatoreCliFor] = 'C'"); }

// The selections that need the year alone as parameter, since the kind is fixed at 0. SE, DF and
// BL have functions of their own, and for their names this returns an empty string.
QString Quadro(const QString& quadro) {
    const QString base = QStringLiteral("r.[Tipo] = 0 AND r.[Anno] = ?");
    const QStringList persona = {"PersonaFisica", "Cognome", "Nome", "DataNascita", "ComuneNascita",
                                 "ProvinciaNascita", "CodiceNazioneDomicilio", "CodiceUICNazioneDomicilio"};
    const QStringList sede = {"RagioneSociale", "CittaSedeLegale", "ProvinciaSedeLegale", "CodiceNazioneSedeLegale",
                              "CodiceUICNazioneSedeLegale", "IndirizzoSedeLegale"};
    if (quadro == QLatin1String("FE") || quadro == QLatin1String("NE")) {
        const bool fe = quadro == QLatin1String("FE");
        QStringList c = {"Anno", "IndicatoreCliFor", "CodiceCliFor", "PartitaIVA", "CodiceFiscale"};
        // FE returns these marks, and because the grouping covers the returned columns, lines of a
        // document that differ in one of them come out as separate rows.
        if (fe) c << "FlagDocRiepilogativo" << "FlagIVANonEsposta" << "TipoNoleggio" << "FlagAutofattura";
        c << "DataDocumento" << "DataRegistrazione" << "NumeroFatt" << "NumeroDocumento" << "SerieDocumento";
        // The extra group columns are not returned but keep rows apart: lines of one document
        // stored with area 0 and with area 1 give two rows. NE does not add them.
        return Analitico(c,
                         base + QStringLiteral(" AND ") + Presa(quadro),
                         false, QLatin1String(kOrdineDocumento),
                         fe ? QStringLiteral(", r.[FlagNotaVariazione], r.[Tipo], r.[AreaNazione], "
                                             "r.[IndSoggettoSpesometro], r.[FlagOperazTurismo]")
                            : QString());
    }
    if (quadro == QLatin1String("FR") || quadro == QLatin1String("NR")) {
        const bool fr = quadro == QLatin1String("FR");
        // Purchases are identified by VAT number and protocol, so there is no tax code and no
        // NumeroFatt, and the order follows the protocol.
        QStringList c = {"Anno", "IndicatoreCliFor", "CodiceCliFor", "PartitaIVA"};
        if (fr)
            c << "FlagDocRiepilogativo" << "DataDocumento" << "DataRegistrazione" << "FlagIVANonEsposta"
              << "FlagReverseCharge" << "FlagAutofattura";
        else
            c << "DataDocumento" << "DataRegistrazione";
        c << "NumeroDiProtocollo";
        return Analitico(c,
                         base + QStringLiteral(" AND ") + Presa(quadro),
                         false, QLatin1String(kOrdineProtocollo));
    }
    if (quadro == QLatin1String("FN")) {
        QStringList c = {"Anno", "IndSoggettoSpesometro", "IndicatoreCliFor", "CodiceCliFor"};
        c << persona << sede << "DataDocumento" << "DataRegistrazione" << "NumeroFatt" << "NumeroDocumento"
          << "SerieDocumento" << "TipoNoleggio";
        // The country joins are needed here because persona and sede include country codes and the
        // province of birth.
        return Analitico(c,
                         base + QStringLiteral(" AND ") + Presa(quadro),
                         true, QLatin1String(kOrdineDocumento));
    }
    if (quadro == QLatin1String("TU")) {
        // The residence columns take the place of the seat's, and the persona group is spelled out
        // because TU leaves out the domicile.
        QStringList c = {"Anno", "IndicatoreCliFor", "CodiceCliFor", "IndSoggettoSpesometro", "PersonaFisica",
                         "Cognome", "Nome", "DataNascita", "ComuneNascita", "ProvinciaNascita", "ProvinciaResidenza",
                         "CittaEsteraResidenza", "CodiceNazioneResidenza", "CodiceUICNazioneResidenza",
                         "IndirizzoResidenza", "DataDocumento", "DataRegistrazione", "NumeroFatt", "NumeroDocumento",
                         "SerieDocumento"};
        return Analitico(c,
                         base + QStringLiteral(" AND ") + Presa(quadro),
                         true, QLatin1String(kOrdineDocumento));
    }
    return QString();
}

// The parameters are kind, year and, with conPeriodo, the period. soloRSM changes the condition,
// not the columns, so the same reading code serves both: San Marino purchases are taken by their
// own flag and the black-list mark is ignored.
QString QuadroSE(bool conPeriodo, bool soloRSM) {
    QStringList c = {"Anno", "IndicatoreCliFor", "CodiceCliFor", "IndSoggettoSpesometro", "PersonaFisica", "Cognome",
                     "Nome", "DataNascita", "ComuneNascita", "ProvinciaNascita", "CodiceNazioneDomicilio",
                     "CodiceUICNazioneDomicilio", "RagioneSociale", "CittaSedeLegale", "ProvinciaSedeLegale",
                     "CodiceNazioneSedeLegale", "CodiceUICNazioneSedeLegale", "IndirizzoSedeLegale", "PartitaIVA",
                     "CodiceFiscale", "DataDocumento", "DataRegistrazione", "NumeroFatt", "NumeroDocumento",
                     "SerieDocumento"};
    return Analitico(c,
                     QStringLiteral("r.[Tipo] = ? AND r.[Anno] = ?") +
                         (conPeriodo ? QStringLiteral(" AND r.[Periodo] = ?") : QString()) +
                         QStringLiteral(" AND ") + Presa(soloRSM ? QStringLiteral("SE-RSM") : QStringLiteral("SE")),
                     true, QLatin1String(kOrdineDocumento));
}

// One row per operation without invoice, with no grouping or sums, in the order of subject and ID.
// The year is the only parameter.
QString QuadroDF() {
    // Registro cannot be used here, since it reads the side from r while this table is n.
    const auto reg = [](const char* colonna, const char* nome) {
        const QString c = QString::fromUtf8(colonna);
        return QStringLiteral("CASE WHEN n.[IndicatoreCliFor] = 'F' THEN f.[%1] ELSE c.[%1] END AS [%2]")
            .arg(c, QLatin1String(nome));
    };
    return QStringLiteral("SELECT n.[Anno], n.[IndicatoreCliFor], n.[CodiceCliFor], %1, n.[DataOperazione], "
                          "n.[ImportoDocumento], CASE coalesce(n.[IndTipoNoleggio], 0) WHEN 0 THEN ' ' WHEN 1 THEN 'A' "
                          "WHEN 2 THEN 'B' WHEN 3 THEN 'C' WHEN 4 THEN 'D' WHEN 5 THEN 'E' ELSE NULL END AS [TipoNoleggio] "
                          "FROM [Spesometro2013NoFattura] n "
                          "LEFT JOIN [Anagrafica Clienti] c ON c.[Codice Cliente] = n.[CodiceCliFor] "
                          "LEFT JOIN [Anagrafica Fornitori] f ON f.[Codice Cliente] = n.[CodiceCliFor] "
                          "WHERE n.[Anno] = ? AND %2 "
                          "ORDER BY n.[IndicatoreCliFor], n.[CodiceCliFor], n.[ID]")
        .arg(reg("Codice Fiscale", "CodiceFiscale"), PresaSenzaFattura());
}

// One row per subject and side with its amounts side by side. Kind 002 binds kind, year and
// period; the others bind only the year, and any value but 002 and 003 is treated as 004.
// IndicatoreCliFor is among the grouped columns, so a customer and a supplier with the same code
// stay separate rows.
QString QuadroBL(const QString& tipoBL) {
    const QStringList c = {"Anno", "IndSoggettoSpesometro", "IndicatoreCliFor", "CodiceCliFor", "PartitaIVA",
                           "CodiceFiscale", "PersonaFisica", "Cognome", "Nome", "DataNascita", "ComuneNascita",
                           "ProvinciaNascita", "CodiceNazioneDomicilio", "CodiceUICNazioneDomicilio",
                           "RagioneSociale", "CittaSedeLegale", "CodiceNazioneSedeLegale",
                           "CodiceUICNazioneSedeLegale", "IndirizzoSedeLegale"};
    // A sum of one amount over the rows of a side, of some operation kinds, of the
    // notes, of the others or of all.
    const auto somma = [](const char* lato, const char* tipi, int note, const char* importo, const char* nome) {
        // tipi as nullptr takes any operation kind. note is 0 for ordinary rows, 1 for variation
        // notes and 2 for both.
        QString cond = QStringLiteral("r.[IndicatoreCliFor] = '%1'").arg(QLatin1String(lato));
        if (tipi) cond += QStringLiteral(" AND r.[IndTipoOperazBlackList] IN (%1)").arg(QLatin1String(tipi));
        if (note == 0) cond += QStringLiteral(" AND coalesce(r.[FlagNotaVariazione], 0) = 0");
        if (note == 1) cond += QStringLiteral(" AND r.[FlagNotaVariazione] <> 0");
        // The condition sits inside the sum, so one pass gives the subject all its amounts. A row
        // that does not match adds 0, so an amount without operations comes out as 0 and not Null.
        return QStringLiteral("sum(CASE WHEN %1 THEN r.[%2] ELSE 0 END) AS [%3]")
            .arg(cond, QLatin1String(importo), QLatin1String(nome));
    };
    QStringList importi;
    QString condizioni;
    if (tipoBL == QLatin1String("002")) {
        // For a customer with an ordinary row of kind 3 for 100, a note of kind 3 for -20 and an
        // ordinary row of kind 6 for 50, Imponibile is 100, ImponibileNoteVar -20 and
        // NonSoggettoCessioneBeni 50.
        importi << somma("C", "1, 2, 3, 4, 5", 0, "Imponibile", "Imponibile")
                << somma("C", "1, 2, 3, 4, 5", 0, "Imposta", "Imposta")
                << somma("C", "6", 2, "Imponibile", "NonSoggettoCessioneBeni")
                << somma("C", "7", 2, "Imponibile", "NonSoggettoCessioneServizi")
                << somma("C", "1, 2, 3, 4, 5, 6, 7", 1, "Imponibile", "ImponibileNoteVar")
                << somma("C", "1, 2, 3, 4, 5, 6, 7", 1, "Imposta", "ImpostaNoteVar")
                << somma("F", "1, 2, 3, 4, 5", 0, "Imponibile", "ImponibilePassivo")
                << somma("F", "1, 2, 3, 4, 5", 0, "Imposta", "ImpostaPassivo")
                << somma("F", "6, 7", 2, "Imponibile", "NonSoggettoPassivo")
                << somma("F", "1, 2, 3, 4, 5, 6, 7", 1, "Imponibile", "ImponibileNoteVarPassivo")
                << somma("F", "1, 2, 3, 4, 5, 6, 7", 1, "Imposta", "ImpostaNoteVarPassivo");
        condizioni = QStringLiteral("r.[Tipo] = ? AND r.[Anno] = ? AND r.[Periodo] = ? AND ") + Presa(QStringLiteral("BL002"));
    } else if (tipoBL == QLatin1String("003")) {
        // Neither the operation kinds nor the notes are told apart here: Presa has already left
        // the notes out.
        importi << somma("C", nullptr, 2, "Imponibile", "Imponibile") << somma("C", nullptr, 2, "Imposta", "Imposta")
                << somma("F", nullptr, 2, "Imponibile", "ImponibilePassivo")
                << somma("F", nullptr, 2, "Imposta", "ImpostaPassivo");
        condizioni = QStringLiteral("r.[Tipo] = 0 AND r.[Anno] = ? AND ") + Presa(QStringLiteral("BL003"));
    } else {
        // Plain sums are enough, since the condition for 004 admits one side only.
        importi << QStringLiteral("sum(r.[Imponibile]) AS [Imponibile]") << QStringLiteral("sum(r.[Imposta]) AS [Imposta]");
        condizioni = QStringLiteral("r.[Tipo] = 0 AND r.[Anno] = ? AND ") + Presa(QStringLiteral("BL004"));
    }
    return QStringLiteral("SELECT %1, %2 FROM [Spesometro2013Riepilogato] r%3%4 WHERE %5 GROUP BY %6 "
                          "ORDER BY r.[IndicatoreCliFor], r.[CodiceCliFor] NULLS FIRST")
        .arg(Colonne(c), importi.join(QStringLiteral(", ")), QLatin1String(kGiunzioniRegistri),
             QLatin1String(kGiunzioniNazioni), condizioni, Posizioni(int(c.size())));
}

namespace {
// The tax-code pass takes only the rows without a VAT number.
const char* const kSenzaPartitaIVA = " AND coalesce(trim([PartitaIVA]), '') = ''";
} // namespace

// For PI and CF the parameters are year, key, first code and excluded last code; the other form
// has no key, so it binds three. The CF form skips rows with a VAT number, which the PI form reads
// already; without that a subject having both would be summed twice. The rows come in field order,
// several for one field when several subjects share the key.
QString Aggregato(const QString& chiave) {
    if (chiave == QLatin1String("PI") || chiave == QLatin1String("CF")) {
        const bool pi = chiave == QLatin1String("PI");
        return QStringLiteral("SELECT [%1], [Identificativo], [Valore] FROM [Spesometro2013Totali] WHERE [Anno] = ? "
                              "AND [%1] = ? AND [Identificativo] >= ? AND [Identificativo] < ?%2 "
                              "ORDER BY [Identificativo]")
            .arg(pi ? QStringLiteral("PartitaIVA") : QStringLiteral("CodiceFiscale"),
                 pi ? QLatin1String("") : QLatin1String(kSenzaPartitaIVA));
    }
    return QStringLiteral("SELECT [CodiceFiscale], [Identificativo], [Valore] FROM [Spesometro2013Totali] "
                          "WHERE [Anno] = ? AND [Identificativo] >= ? AND [Identificativo] < ? "
                          "AND trim([PartitaIVA]) = '' AND trim([CodiceFiscale]) = '' ORDER BY [Identificativo]");
}

// Counts registrations, not rows: one operation has a row for its taxable amount and another for
// its tax. Rows of registrations 10, 10, 11 and Null give 2 plus 1, that is 3. With no rows the
// max is Null and coalesce makes the result 0. The parameters are year, key and the two ends of
// the range.
QString ContaOperazioni(bool perPartitaIVA, bool attive) {
    // A Null registration counts as one, as the distinct values of a grouping do.
    return QStringLiteral("SELECT count(DISTINCT [NumeroRegistrazione]) + "
                          "coalesce(max(CASE WHEN [NumeroRegistrazione] IS NULL THEN 1 ELSE 0 END), 0) "
                          "FROM [Spesometro2013Preaggregazione] WHERE [Anno] = ? AND [%1] = ? "
                          "AND [Identificativo] >= ? AND [Identificativo] < ? AND [IndicatoreCliFor] = '%2'%3")
        .arg(perPartitaIVA ? QStringLiteral("PartitaIVA") : QStringLiteral("CodiceFiscale"),
             attive ? QStringLiteral("C") : QStringLiteral("F"),
             perPartitaIVA ? QLatin1String("") : QLatin1String(kSenzaPartitaIVA));
}

// Binds the year and then the same tax code twice. The two searches are joined by OR on the
// operation itself, so one found by both is counted once.
QString ContaQuadroSA() {
    // From the customers of the tax code to their operations: those whose registry
    // holds it as written, and those the year's totals key by it (stored with a
    // blank or in small letters, cleaned as the file writes it). Read as a join, the
    // year's operations would be walked once per tax code.
    return QStringLiteral("SELECT count(*) FROM [Spesometro2013NoFattura] n "
                          "WHERE n.[Anno] = ? AND %1 AND (n.[CodiceCliFor] IN "
                          "(SELECT c.[Codice Cliente] FROM [Anagrafica Clienti] c WHERE c.[Codice Fiscale] = ?) "
                          "OR n.[CodiceCliFor] IN (SELECT t.[CodiceCliFor] FROM [Spesometro2013Totali] t "
                          "WHERE t.[Anno] = n.[Anno] AND t.[Identificativo] = 'SAXXX003' AND t.[IndicatoreCliFor] = 'C' "
                          "AND t.[CodiceFiscale] = ?))")
        .arg(PresaSenzaFattura());
}

// ---- Aggregation ----

bool IntervalloQuadro(const QString& quadro, QString& da, QString& a) {
    // Blanks and small letters are accepted: " fa " gives FA and FB, a range that includes every
    // code starting with FA.
    const QString q = quadro.trimmed().toUpper();
    // Z is refused as second letter because the end is made by adding one to it, and the next
    // character is no longer a letter. On refusal da and a are left as they were, so the result
    // must be checked when the name is not fixed.
    if (q.size() != 2 || !q[0].isLetter() || !q[1].isLetter() || q[1] == QLatin1Char('Z')) return false;
    da = q;
    a = QString(q[0]) + QChar(q[1].unicode() + 1);
    return true;
}

// Fits both aggregation tables, as each has the year and the field code. It has to run before the
// quadro is appended again: the appenders only insert, so old rows would be added to the new ones.
QString CancellaQuadro(const char* tabella) {
    return QStringLiteral("DELETE FROM [%1] WHERE [Anno] = ? AND [Identificativo] >= ? AND [Identificativo] < ?")
        .arg(QLatin1String(tabella));
}

// Takes the index in kAppenderFA and gives an empty string outside 0 to 9. Index 3 writes
// FAXXX010. The year is the only parameter.
QString AppendiFA(int appender) {
    if (appender < 0 || appender > 9) return QString();
    const AppenderFA& x = kAppenderFA[appender];
    // Grouped also by registration, position 9, which ContaOperazioni needs later; position 8 is
    // the sum and is left out. Lines of 100 and 50 in one registration become a single row of 150.
    return QStringLiteral(
               "INSERT INTO [Spesometro2013Preaggregazione] ([Anno], [IndicatoreCliFor], [CodiceCliFor], "
               "[RagioneSociale], [CodiceFiscale], [PartitaIVA], [Identificativo], [Valore], [NumeroRegistrazione]) "
               "SELECT r.[Anno], r.[IndicatoreCliFor], r.[CodiceCliFor], %1, %2, %3, 'FAXXX%4', sum(r.[%5]), "
               "r.[NumeroRegistrazione] FROM [Spesometro2013Riepilogato] r%6 "
               "WHERE r.[Tipo] = 0 AND r.[Anno] = ? AND %7 GROUP BY 1, 2, 3, 4, 5, 6, 7, 9")
        .arg(Registro("Ragione Sociale"), Registro("Codice Fiscale"), Registro("Partita Iva"),
             QStringLiteral("%1").arg(7 + appender, 3, 10, QLatin1Char('0')), QLatin1String(x.importo),
             QLatin1String(kGiunzioniRegistri), PresaAppenderFA(x));
}

// Drops the registration from the grouping, so a subject's operations come together in one total
// per field. It reads what the appenders wrote, so it must run after all of them; run twice
// without clearing, it doubles the totals.
QString SommaTotali() {
    return QStringLiteral("INSERT INTO [Spesometro2013Totali] ([Anno], [IndicatoreCliFor], [CodiceCliFor], "
                          "[RagioneSociale], [CodiceFiscale], [PartitaIVA], [Identificativo], [Valore]) "
                          "SELECT [Anno], [IndicatoreCliFor], [CodiceCliFor], [RagioneSociale], [CodiceFiscale], "
                          "[PartitaIVA], [Identificativo], sum([Valore]) FROM [Spesometro2013Preaggregazione] "
                          "WHERE [Anno] = ? AND [Identificativo] >= ? AND [Identificativo] < ? "
                          "GROUP BY 1, 2, 3, 4, 5, 6, 7");
}

// Goes straight to the totals, because SA has one amount, SAXXX003, and no count by registration.
// It stores neither name nor VAT number, so readers of these rows must allow for both being
// missing.
QString AppendiSA() {
    return QStringLiteral("INSERT INTO [Spesometro2013Totali] ([Anno], [IndicatoreCliFor], [CodiceCliFor], "
                          "[CodiceFiscale], [Identificativo], [Valore]) "
                          "SELECT n.[Anno], n.[IndicatoreCliFor], n.[CodiceCliFor], "
                          "CASE WHEN n.[IndicatoreCliFor] = 'F' THEN f.[Codice Fiscale] ELSE c.[Codice Fiscale] END, "
                          "'SAXXX003', sum(n.[ImportoDocumento]) FROM [Spesometro2013NoFattura] n "
                          "LEFT JOIN [Anagrafica Clienti] c ON c.[Codice Cliente] = n.[CodiceCliFor] "
                          "LEFT JOIN [Anagrafica Fornitori] f ON f.[Codice Cliente] = n.[CodiceCliFor] "
                          "WHERE n.[Anno] = ? AND %1 GROUP BY 1, 2, 3, 4, 5")
        .arg(PresaSenzaFattura());
}

// Each VAT number once, in order, with blank or Null ones left out. Subjects with the same number
// give one entry, and so one row in the quadro.
QString ElencoPartiteIVA() {
    return QStringLiteral("SELECT [PartitaIVA] FROM [Spesometro2013Totali] WHERE [Anno] = ? AND [Identificativo] >= ? "
                          "AND [Identificativo] < ? AND trim([PartitaIVA]) <> '' GROUP BY [PartitaIVA] "
                          "ORDER BY [PartitaIVA]");
}

// Lists a tax code only from rows without a VAT number, so a subject already listed by
// ElencoPartiteIVA does not come back here. The parameters are the same: year, first code and
// excluded last code.
QString ElencoCodiciFiscali() {
    return QStringLiteral("SELECT [CodiceFiscale] FROM [Spesometro2013Totali] WHERE [Anno] = ? "
                          "AND [Identificativo] >= ? AND [Identificativo] < ? AND trim([CodiceFiscale]) <> '' "
                          "AND coalesce(trim([PartitaIVA]), '') = '' GROUP BY [CodiceFiscale] ORDER BY [CodiceFiscale]");
}

} // namespace ravo::spesometro_sql
