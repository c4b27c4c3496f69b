// The VAT register work tables: each body and each total is one INSERT ... SELECT
// (a body on the server kind one CREATE TEMP TABLE ... AS SELECT) into a temporary
// table of the connection; only the purchases totals ask for the deductible twin of
// each partly deductible code, once per code.
#include "vat/clsRegistriIva.h"
#include "core/modComuniRavo.h"
#include "core/modFWRavo.h"
#include "core/modRavoServer.h"
#include "journal/DataRegistroIva.h"
#include "runtime/VbRuntime.h"
#include "schema/DdlGenerator.h"
#include <QStringList>
#include <algorithm>

namespace ravo {

using LT = schema::LogicalType;
using modRavoServer::ColonnaTemporanea;

// Builds the temporary tables behind the VAT registers and settlements. A constant Genere
// describes a register kind, and the public members are thin calls that pass one to Corpo,
// Marcatori, TotaliStandard or TotaliAcquisti. The order matters: Corpo drops and rebuilds the
// body from the journal, Marcatori may add rows to it, and the totals are summed from the body
// without reading the journal again. The prefix is part of the table names, so a set of calls must
// keep the same one through to the drop.
const QString clsRegistriIva::TabellaVenditeCorpo = QStringLiteral("Registro iva vendite corpo");
const QString clsRegistriIva::TabellaVenditeTotali = QStringLiteral("Registro iva vendite totali");
const QString clsRegistriIva::TabellaAcquistiCorpo = QStringLiteral("Registro iva acquisti corpo");
const QString clsRegistriIva::TabellaAcquistiTotali = QStringLiteral("Registro iva acquisti totali");
const QString clsRegistriIva::TabellaAcquistiTotaliTmp = QStringLiteral("Registro iva acquisti totali tmp");
const QString clsRegistriIva::TabellaAcquistiTotaliGenerali = QStringLiteral("Registri iva acquisti totali generali");
const QString clsRegistriIva::TabellaScorporoCorpo = QStringLiteral("Registro iva corrispettivi scorporo corpo");
const QString clsRegistriIva::TabellaScorporoTotali = QStringLiteral("Registro iva corrispettivi scorporo totali");
const QString clsRegistriIva::TabellaVentilazioneCorpo = QStringLiteral("Registro iva corrispettivi ventilazione corpo");
const QString clsRegistriIva::TabellaSospensioneCorpo = QStringLiteral("Registro iva sospensione corpo");
const QString clsRegistriIva::TabellaSospensioneTotali = QStringLiteral("Registro iva sospensione totali");
const QString clsRegistriIva::TabellaDifferitaVenditeCorpo = QStringLiteral("Registro iva differita vendite corpo");
const QString clsRegistriIva::TabellaDifferitaVenditeTotali = QStringLiteral("Registro iva differita vendite totali");
const QString clsRegistriIva::TabellaDifferitaAcquistiCorpo = QStringLiteral("Registro iva differita acquisti corpo");
const QString clsRegistriIva::TabellaDifferitaAcquistiTotali = QStringLiteral("Registro iva differita acquisti totali");
const QString clsRegistriIva::TabellaDifferitaAcquistiTotaliTmp =
    QStringLiteral("Registro iva differita acquisti totali tmp");
const QString clsRegistriIva::TabellaDifferitaAcquistiTotaliGenerali =
    QStringLiteral("Registri iva differita acquisti totali generali");

// One register kind: the journal's register type, its tables and how its body
// chooses lines and dates.
struct clsRegistriIva::Genere {
    // Standard and Ventilazione share the same 22 body columns and differ in what fills them;
    // Acquisti adds the non-deductible percentage and the two shares, 25 in all.
    enum Tracciato { Standard, Acquisti, Ventilazione };
    // A register type, not a causal type, though both use digits: '8' here is the deferred
    // purchases register, while in the sign lists of Corpo it is a causal type.
    const char* tipo;                 // [Prima Nota].[TipoRegistroIva]
    // Refers to the static name defined above; nothing is copied or owned here.
    const QString& corpo;
    // The totals builders dereference this unchecked, so a kind with a null pointer must not be
    // passed to them.
    const QString* totali;            // none for the apportionment body
    // TotaliAcquisti dereferences this one as well; the other layouts leave it null.
    const QString* totaliTmp;         // the purchases layout's auxiliary table
    Tracciato tracciato;
    bool filtroLiquidazione;          // deferred invoices (types 7, 8) left out of a settlement
    bool periodoCommutato;            // the date shown is the period's (journal/DataRegistroIva.h)
    // When both date flags are set, a haulier switch of "1" wins and the period's column applies
    // otherwise.
    bool registrazioneCommutata;      // the haulier switch chooses the date shown
};

namespace mcs = modComuniRavo;

namespace {

using Genere = clsRegistriIva::Genere;

// Sales show [DataCompetenzaIVA] under the haulier switch and [DataCompetenza] without it, while
// the period filter follows ColonnaData.
const Genere kVendite{"1", clsRegistriIva::TabellaVenditeCorpo, &clsRegistriIva::TabellaVenditeTotali, nullptr,
                      Genere::Standard, true, false, true};
// No haulier switch reaches this kind: its member passes an empty Variant, and the date shown
// stays [DataCompetenza].
const Genere kAcquisti{"2", clsRegistriIva::TabellaAcquistiCorpo, &clsRegistriIva::TabellaAcquistiTotali,
                       &clsRegistriIva::TabellaAcquistiTotaliTmp, Genere::Acquisti, true, false, false};
// Both date flags are set, so without the switch the date shown is the same column the period is
// filtered on.
const Genere kScorporo{"3", clsRegistriIva::TabellaScorporoCorpo, &clsRegistriIva::TabellaScorporoTotali, nullptr,
                       Genere::Standard, false, true, true};
// Has no totals table, so neither totals builder may be called with it.
const Genere kVentilazione{"4", clsRegistriIva::TabellaVentilazioneCorpo, nullptr, nullptr, Genere::Ventilazione,
                           false, true, true};
// With the three flags off, the settlement argument lifts just the filter on printed lines, and
// the date shown is [DataCompetenza].
const Genere kSospensione{"5", clsRegistriIva::TabellaSospensioneCorpo, &clsRegistriIva::TabellaSospensioneTotali,
                          nullptr, Genere::Standard, false, false, false};
// Causal types 7 and 8 stay in a settlement body of this kind, unlike in the ordinary sales.
const Genere kDifferitaVendite{"6", clsRegistriIva::TabellaDifferitaVenditeCorpo,
                               &clsRegistriIva::TabellaDifferitaVenditeTotali, nullptr, Genere::Standard, false, false,
                               false};
// Takes the purchases layout, and with it the percentage, the shares and the auxiliary table, but
// keeps causal types 7 and 8 in a settlement.
const Genere kDifferitaAcquisti{"8", clsRegistriIva::TabellaDifferitaAcquistiCorpo,
                                &clsRegistriIva::TabellaDifferitaAcquistiTotali,
                                &clsRegistriIva::TabellaDifferitaAcquistiTotaliTmp, Genere::Acquisti, false, false,
                                false};

// Equal to registri::kMarcatore of the print code. The marker rows carry it in [Descrizione], so
// the two must change together.
const QString kMarcatore = QStringLiteral("**COSTO/RICAVO SEMPLIFICATI**");

// The body columns, in the layout's order; every body ends with the journal line's
// key, so a final print marks exactly the lines it printed.
std::vector<ColonnaTemporanea> ColonneCorpo(Genere::Tracciato t) {
    // Corpo pairs this list with its values by position: a column added or moved here needs the
    // same change there, or values land in the wrong columns.
    std::vector<ColonnaTemporanea> c = {
        {"DataRegistrazione", LT::Date, 0},  {"CodiceCausale", LT::Text, 3},    {"NumeroRegistrazione", LT::Text, 5},
        {"TipoCausale", LT::Text, 1},        {"DataDocumento", LT::Date, 0},    {"NumeroDocumento", LT::Long, 0},
        {"SerieDocumento", LT::Text, 10},    {"Descrizione", LT::Text, 50},     {"TipoRegistroIva", LT::Text, 1},
        {"TipoDiCausale", LT::Text, 1},      {"NumRegistroIva", LT::Text, 2},   {"NumeroDiProtocollo", LT::Long, 0},
        {"TotaleDocumento", LT::Currency, 0}, {"ImponibileRigo", LT::Currency, 0}, {"CodiceIva", LT::Text, 3},
        {"Aliquota", LT::Currency, 0},       {"Imposta", LT::Currency, 0},      {"Descrizione Iva", LT::Text, 50}};
    // The percentage sits just before [Stato] and the two shares just after it; Corpo appends its
    // values at the same two points.
    if (t == Genere::Acquisti) c.push_back({"Percentuale indetraibilità", LT::Double, 0});
    c.push_back({"Stato", LT::Text, 1});
    if (t == Genere::Acquisti) {
        c.push_back({"ImponibileIndetraibile", LT::Currency, 0});
        c.push_back({"ImpostaIndetraibile", LT::Currency, 0});
    }
    c.push_back({"NumRigaAVideo", LT::Text, 3});
    c.push_back({"TipoRigaIvaNormale", LT::Text, 1});
    c.push_back({"DareAvere", LT::Text, 1});
    return c;
}

// Without a filter the whole list is returned, since an empty std::function tests false.
QString Elenco(const std::vector<ColonnaTemporanea>& colonne, const std::function<bool(const QString&)>& tieni = {}) {
    QStringList nomi;
    for (const auto& c : colonne) {
        // Read as UTF-8 because a column name holds an accented letter.
        const QString n = QString::fromUtf8(c.nome);
        if (!tieni || tieni(n)) nomi << QLatin1Char('[') + n + QLatin1Char(']');
    }
    return nomi.join(QStringLiteral(", "));
}

// The causal type's document letter.
const QString kLettera = QStringLiteral(
    "CASE C.[TipoCausale] WHEN '0' THEN 'F' WHEN '1' THEN 'N' WHEN '2' THEN 'C' WHEN '3' THEN 'S' WHEN '4' THEN 'I' "
    "WHEN '5' THEN 'f' WHEN '6' THEN 'n' WHEN '7' THEN 'D' WHEN '8' THEN 'E' WHEN '9' THEN 'O' WHEN ':' THEN 'I' "
    "WHEN ';' THEN 'O' END");

// The amount negated for the causal types listed (a missing causal keeps its sign).
QString ConSegno(const QString& colonna, const char* tipi) {
    // With '1' in the list, an amount of 100 under causal type '1' becomes -100. A causal that the
    // join did not find makes the IN test null, which falls to ELSE.
    return QStringLiteral("CASE WHEN C.[TipoCausale] IN (%1) THEN -%2 ELSE %2 END").arg(QLatin1String(tipi), colonna);
}

// The non-deductible share of a signed amount, rounded once half away from zero to
// the amount decimals.
QString Indetraibile(const db::ConnectionPtr& cn, const QString& importo) {
    // A missing VAT code counts as 0 percent, so its share is 0. The sign is already in the
    // amount: -100 at 40 percent gives -40.
    return mcs::SqlPercentualeImporto(cn, importo, QStringLiteral("coalesce(I.[Percentuale indetraibilità], 0)"),
                                      mcs::DecimaliImporto());
}

QString Nome(const QString& prefisso, const QString& tabella) { return prefisso + tabella; }

} // namespace

// Rebuilds the body of one register for the days from da to a, both included, replacing a table of
// the same name. The column list and the value list are put together in parallel, then wrapped in
// the statement that suits the database kind. Errors come out as exceptions; whenever the method
// returns, it returns true.
bool clsRegistriIva::Corpo(const Genere& g, const Variant& numero, const QDate& da, const QDate& a,
                           const QString& prefisso, bool perLiquidazione, const Variant& autotrasportatori) {
    const bool acquisti = g.tracciato == Genere::Acquisti;
    const bool ventilazione = g.tracciato == Genere::Ventilazione;
    // The purchases layouts alone read the percentage, so the call is limited to them; it comes
    // before the SELECT that copies the percentage into the body.
    if (acquisti) PercentualiIndetraibilitàNullToZero();
    const QString tabella = Nome(prefisso, g.corpo);
    const auto colonne = ColonneCorpo(g.tracciato);
    const bool pg = cn->kind() == db::Kind::PostgreSQL;
    modRavoServer::EliminaTemporanea(cn, tabella);
    // On PostgreSQL the CREATE TABLE ... AS below makes the table itself and would fail on one
    // that exists.
    if (!pg) modRavoServer::CreaTemporanea(cn, tabella, colonne);

    // Just the trimmed text "1" turns the haulier switch on.
    const bool perDataIva = vb::Trim(autotrasportatori) == QLatin1String("1");
    // The column the period is tested on, which can differ from the one shown as
    // [DataRegistrazione].
    const QString periodo =
        QStringLiteral("P.[") + registroIva::ColonnaData(QLatin1String(g.tipo), vb::Trim(autotrasportatori)) + QLatin1Char(']');
    // Three outcomes: sales with the switch on show [DataCompetenzaIVA], the scorporo without it
    // shows the period's column, and purchases end at [DataCompetenza].
    const QString dataRegistrazione = g.registrazioneCommutata && perDataIva
                                          ? QStringLiteral("P.[DataCompetenzaIVA]")
                                          : (g.periodoCommutato ? periodo : QStringLiteral("P.[DataCompetenza]"));

    // The document total changes sign for fewer causal types than the line amounts do. Under '3',
    // a document of 122 with 100 taxable and 22 tax keeps its 122 while the line becomes -100 and
    // -22; under '1' all three turn negative. Type '6' turns negative in purchases and keeps its
    // sign elsewhere.
    const char* segniTotale = acquisti ? "'1', '6', '8'" : "'1', '8'";
    const char* segniRigo = acquisti ? "'1', '3', '6', '8', '9', ';'" : "'1', '3', '8', '9', ';'";
    QStringList valori;
    // In the order of ColonneCorpo. [Descrizione] is left empty on these rows; the marker rows put
    // their text there.
    valori << dataRegistrazione << QStringLiteral("P.[CodiceCausale]") << QStringLiteral("P.[NumeroRegistrazione]")
           << QStringLiteral("C.[TipoCausale]") << QStringLiteral("P.[DataDocumento]")
           << QStringLiteral("P.[NumeroDocumento]") << QStringLiteral("P.[SerieDocumento]") << QStringLiteral("''")
           << QStringLiteral("P.[TipoRegistroIva]") << kLettera << QStringLiteral("P.[NumRegistroIva]")
           << QStringLiteral("P.[NumeroDiProtocollo]");
    if (ventilazione) {
        // This body has no taxable amount or tax per line: the signed movement amount goes into
        // [TotaleDocumento], and the amounts after it are zero.
        valori << ConSegno(QStringLiteral("P.[ImportoMovimento]"), "'1', '3', '8', '9', ';'") << QStringLiteral("0")
               << QStringLiteral("P.[CodiceIva]") << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("''");
    } else {
        valori << ConSegno(QStringLiteral("P.[TotaleDocumento]"), segniTotale)
               << ConSegno(QStringLiteral("P.[Imponibile]"), segniRigo) << QStringLiteral("P.[CodiceIva]")
               << QStringLiteral("I.[Aliquota]") << ConSegno(QStringLiteral("P.[ImportoMovimento]"), segniRigo)
               << QStringLiteral("I.[Descrizione Iva]");
    }
    if (acquisti) valori << QStringLiteral("I.[Percentuale indetraibilità]");
    // The first flag character becomes [Stato]; the filter on 'R' further down tests the same
    // character.
    valori << QStringLiteral("substr(P.[Stringa10indicatori], 1, 1)");
    // The share is taken of the amount after its sign is set, so a credit note also lowers the
    // non-deductible totals.
    if (acquisti)
        valori << Indetraibile(cn, ConSegno(QStringLiteral("P.[Imponibile]"), segniRigo))
               << Indetraibile(cn, ConSegno(QStringLiteral("P.[ImportoMovimento]"), segniRigo));
    valori << QStringLiteral("P.[NumRigaAVideo]") << QStringLiteral("P.[TipoRigaIvaNormale]")
           << QStringLiteral("P.[DareAvere]");

    QString sql;
    if (pg) {
        // The server runs an INSERT ... SELECT in one process, a CREATE TABLE ... AS
        // SELECT with its parallel workers: a year's body is read several times
        // faster. Each value is cast to its column's type, as the insert would.
        QStringList campi;
        // Stays empty; it is there because columnDefinition takes a table argument.
        schema::Table t;
        // Value i belongs to column i, so both lists must have the same length. The three-argument
        // arg() fills its markers in one pass, so a percent sign inside a value is left alone.
        for (size_t i = 0; i < colonne.size(); ++i) {
            schema::Column c;
            c.name = QString::fromUtf8(colonne[i].nome);
            c.type = colonne[i].tipo;
            c.size = colonne[i].lunghezza;
            campi << QStringLiteral("CAST(%1 AS %2) AS [%3]")
                         .arg(valori[int(i)], schema::columnDefinition(c, t, cn->kind()), c.name);
        }
        sql = QStringLiteral("CREATE TEMP TABLE [%1] AS SELECT %2 FROM [Prima Nota] P ")
                  .arg(tabella, campi.join(QStringLiteral(", ")));
    } else {
        // The table already exists on this path, so its columns set the types and the values need
        // no cast.
        sql = QStringLiteral("INSERT INTO [%1] (%2) SELECT %3 FROM [Prima Nota] P ")
                  .arg(tabella, Elenco(colonne), valori.join(QStringLiteral(", ")));
    }
    if (!ventilazione) sql += QStringLiteral("LEFT JOIN [Codici Iva] I ON I.[Codice IVA] = P.[CodiceIva] ");
    // The upper bound is the day after a, excluded: 31 January becomes "< 1 February", so a time
    // of day on the last date does not drop a line.
    sql += QStringLiteral("LEFT JOIN [Causali Contabili] C ON C.[CodiceCausale] = P.[CodiceCausale] "
                          "WHERE %1 >= ? AND %1 < ? AND P.[TipoRegistroIva] = '%2' AND P.[NumRegistroIva] = ? AND ")
               .arg(periodo, QLatin1String(g.tipo));
    // On the server kind a plain comparison lets the planner AND a scan of the whole
    // primary key (the column is its second) into the date's index: several times
    // slower than the date's index alone. coalesce() keeps the column's comparison.
    sql += ventilazione ? QStringLiteral("P.[TipoRigaIvaNormale] <> 'I'")
           : cn->kind() == db::Kind::PostgreSQL ? QStringLiteral("coalesce(P.[TipoRigaIvaNormale], '') = 'I'")
                                                : QStringLiteral("P.[TipoRigaIvaNormale] = 'I'");
    // A register leaves out what the bound book already holds (a line without flags
    // was never printed); a settlement counts every line.
    if (!perLiquidazione)
        sql += QStringLiteral(" AND coalesce(upper(substr(P.[Stringa10indicatori], 1, 1)), '') <> 'R'");
    else if (g.filtroLiquidazione)
        sql += QStringLiteral(" AND C.[TipoCausale] NOT IN ('7', '8')");
    // Bound in the order of the question marks: first day, day after the last, register number as
    // text. The conditions added after the join hold no marks, so they leave this list as it is.
    cn->Execute(sql, {Variant(da), Variant(a.addDays(1)), Variant(vb::AsText(numero))});
    return true;
}

// Adds a marker row for a simplified-regime registration, under which the print writes its cost
// and revenue lines. Corpo must have built the body with the same prefix first, or the INSERT
// finds no table.
bool clsRegistriIva::Marcatori(const Genere& g, const Variant& numero, const QDate& da, const QDate& a,
                               const QString& prefisso) {
    const QString tabella = Nome(prefisso, g.corpo);
    const bool acquisti = g.tracciato == Genere::Acquisti;
    // The first six columns are filled by the SELECT itself, the other twelve by the constants in
    // valori, in this order; the '0' lands in [TipoRegistroIva].
    QString colonne = QStringLiteral(
        "[DataRegistrazione], [CodiceCausale], [NumeroRegistrazione], [NumeroDocumento], [SerieDocumento], [Descrizione], "
        "[TipoRegistroIva], [TipoCausale], [TipoDiCausale], [NumRegistroIva], [CodiceIva], [Descrizione Iva], [Stato], "
        "[NumeroDiProtocollo], [TotaleDocumento], [ImponibileRigo], [Aliquota], [Imposta]");
    QString valori = QStringLiteral("'0', '', '', '', '', '', '', 0, 0, 0, 0, 0");
    if (acquisti) {
        // The zero percentage puts a marker among the fully deductible rows in TotaliAcquisti,
        // where its zero amounts change no sum.
        colonne += QStringLiteral(", [Percentuale indetraibilità], [ImponibileIndetraibile], [ImpostaIndetraibile]");
        valori += QStringLiteral(", 0, 0, 0");
    }
    // GROUP BY folds the lines of a registration: five with the same date, causal and document
    // give one marker. The causal decides the register a marker belongs to, by type and number,
    // which is why this join is an inner one. Lines that have a VAT row type are passed over.
    cn->Execute(QStringLiteral("INSERT INTO [%1] (%2) SELECT P.[DataCompetenza], P.[CodiceCausale], P.[NumeroRegistrazione], "
                               "P.[NumeroDocumento], P.[SerieDocumento], ?, %3 FROM [Prima Nota] P "
                               "INNER JOIN [Causali Contabili] C ON C.[CodiceCausale] = P.[CodiceCausale] "
                               "WHERE P.[DataCompetenza] >= ? AND P.[DataCompetenza] < ? "
                               "AND coalesce(rtrim(P.[TipoRigaIvaNormale]), '') = '' "
                               "AND C.[TipoRegistroIVACRSemp] = '%4' AND C.[RegistroIVACRSemp] = ? "
                               "GROUP BY P.[DataCompetenza], P.[CodiceCausale], P.[NumeroRegistrazione], "
                               "P.[NumeroDocumento], P.[SerieDocumento]")
                    .arg(tabella, colonne, valori, QLatin1String(g.tipo)),
                {Variant(kMarcatore), Variant(da), Variant(a.addDays(1)), Variant(vb::AsText(numero))});
    return true;
}

// Needs a kind with a totals table and a body in its final state: rows added to the body later are
// not counted.
bool clsRegistriIva::TotaliStandard(const Genere& g, const QString& prefisso) {
    const QString tabella = Nome(prefisso, *g.totali);
    // Dropped first, so a repeated call starts from an empty table and does not add to earlier
    // totals.
    modRavoServer::EliminaTemporanea(cn, tabella);
    modRavoServer::CreaTemporanea(cn, tabella,
                                  {{"CodiceIva", LT::Text, 3},
                                   {"Aliquota", LT::Currency, 0},
                                   {"SommadiImponibileRigo", LT::Currency, 0},
                                   {"SommadiImposta", LT::Currency, 0},
                                   {"ProgressivoImponibile", LT::Currency, 0},
                                   {"ProgressivoImposta", LT::Currency, 0},
                                   {"TipoCausale", LT::Text, 1}});
    // The causal type is part of the key: a code with 1000 from type '0' and -100 from type '1'
    // gives two rows, not one of 900. Both progressives start at zero.
    cn->Execute(QStringLiteral("INSERT INTO [%1] ([CodiceIva], [Aliquota], [SommadiImponibileRigo], [SommadiImposta], "
                               "[ProgressivoImponibile], [ProgressivoImposta], [TipoCausale]) "
                               "SELECT [CodiceIva], [Aliquota], round(sum([ImponibileRigo]), 4), round(sum([Imposta]), 4), "
                               "0, 0, [TipoCausale] FROM [%2] GROUP BY [CodiceIva], [Aliquota], [TipoCausale]")
                    .arg(tabella, Nome(prefisso, g.corpo)));
    return true;
}

// Three groups: the non-deductible shares on their own code, the deductible shares
// of the same lines on the code's fully deductible twin, the fully deductible codes.
bool clsRegistriIva::TotaliAcquisti(const Genere& g, const QString& prefisso) {
    // Worked line: 100 taxable and 22 tax at 40 percent. The first INSERT totals 40 and 8.80 on
    // the code itself, the second group 60 and 13.20 on its twin, which together give back 100 and
    // 22.
    const QString totali = Nome(prefisso, *g.totali);
    const QString tmp = Nome(prefisso, *g.totaliTmp);
    const QString corpo = Nome(prefisso, g.corpo);
    modRavoServer::EliminaTemporanea(cn, totali);
    modRavoServer::CreaTemporanea(cn, totali,
                                  {{"CodiceIva", LT::Text, 3},
                                   {"Aliquota", LT::Currency, 0},
                                   {"TotaleImponibile", LT::Currency, 0},
                                   {"TotaleImposta", LT::Currency, 0},
                                   {"Indeducibile", LT::YesNo, 0},
                                   {"ProgressivoImponibile", LT::Currency, 0},
                                   {"ProgressivoImposta", LT::Currency, 0},
                                   {"TipoCausale", LT::Text, 1}});
    const QString colonneTotali = QStringLiteral(
        "[CodiceIva], [Aliquota], [TotaleImponibile], [TotaleImposta], [Indeducibile], [ProgressivoImponibile], "
        "[ProgressivoImposta], [TipoCausale]");
    // [Indeducibile] is 1 in this group and 0 in the two that follow, which is how a reader tells
    // them apart.
    cn->Execute(QStringLiteral("INSERT INTO [%1] (%2) SELECT [CodiceIva], [Aliquota], round(sum([ImponibileIndetraibile]), 4), "
                               "round(sum([ImpostaIndetraibile]), 4), 1, 0, 0, [TipoCausale] FROM [%3] "
                               "WHERE [Percentuale indetraibilità] <> 0 "
                               "GROUP BY [CodiceIva], [Aliquota], [TipoCausale], [Percentuale indetraibilità]")
                    .arg(totali, colonneTotali, corpo));

    modRavoServer::EliminaTemporanea(cn, tmp);
    // [CodiceIvaDeducibile] is filled by the updates below. The rate and the flags are copied here
    // because GetCodiceIvaDeducibile takes them as arguments.
    modRavoServer::CreaTemporanea(cn, tmp,
                                  {{"CodiceIvaDeducibile", LT::Text, 3},
                                   {"CodiceIva", LT::Text, 3},
                                   {"Aliquota", LT::Currency, 0},
                                   {"Flag Monte Acquisti", LT::YesNo, 0},
                                   {"Flag Fatture Esenti", LT::Text, 1},
                                   {"Flag Articolo 8", LT::YesNo, 0},
                                   {"Acquisto Intracomunitario", LT::YesNo, 0},
                                   {"Percentuale indetraibilità", LT::Double, 0},
                                   {"ImponibileRigo", LT::Currency, 0},
                                   {"Imposta", LT::Currency, 0},
                                   {"Indeducibile", LT::YesNo, 0},
                                   {"TipoCausale", LT::Text, 1}});
    // The deductible part is the remainder, not a second rounding. With two decimals, 10.01 at 50
    // percent gives a share of 5.01 and leaves 5.00; rounding both halves would add up to 10.02.
    cn->Execute(QStringLiteral("INSERT INTO [%1] ([CodiceIvaDeducibile], [CodiceIva], [Aliquota], [Flag Monte Acquisti], "
                               "[Flag Fatture Esenti], [Flag Articolo 8], [Acquisto Intracomunitario], "
                               "[Percentuale indetraibilità], [ImponibileRigo], [Imposta], [Indeducibile], [TipoCausale]) "
                               "SELECT '', B.[CodiceIva], I.[Aliquota], I.[Flag Monte Acquisti], I.[Flag Fatture Esenti], "
                               "I.[Flag Articolo 8], I.[Acquisto Intracomunitario], B.[Percentuale indetraibilità], "
                               "B.[ImponibileRigo] - B.[ImponibileIndetraibile], B.[Imposta] - B.[ImpostaIndetraibile], 0, "
                               "B.[TipoCausale] FROM [%2] B LEFT JOIN [Codici Iva] I ON I.[Codice IVA] = B.[CodiceIva] "
                               "WHERE B.[Percentuale indetraibilità] <> 0")
                    .arg(tmp, corpo));

    // The rate and flags of a row are those of its code, so the twin is asked once
    // per code.
    struct Codice {
        // The members follow the order of the SELECT DISTINCT below, which fills them by position.
        QString codice;
        Variant aliquota, monte, esente, plafond, intra;
    };
    // Read in full first, so that the reader is gone before the updates write to the table it
    // reads.
    std::vector<Codice> codici;
    {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT DISTINCT [CodiceIva], [Aliquota], [Flag Monte Acquisti], [Flag Fatture Esenti], "
                               "[Flag Articolo 8], [Acquisto Intracomunitario] FROM [%1] ORDER BY [CodiceIva]")
                    .arg(tmp),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
        for (; !rs.Eof(); rs.MoveNext())
            codici.push_back({vb::AsText(rs.Fields(0).Value()), rs.Fields(1).Value(), rs.Fields(2).Value(),
                              rs.Fields(3).Value(), rs.Fields(4).Value(), rs.Fields(5).Value()});
    }
    for (const Codice& c : codici) {
        const QString gemello = GetCodiceIvaDeducibile(Variant(c.codice), c.aliquota, c.monte, c.esente, c.plafond, c.intra);
        // A missing twin is reported, yet the run goes on: the deductible amounts are then
        // totalled under an empty code, and the sums still match the body.
        if (gemello.isEmpty())
            Avvisi.Aggiungi(QStringLiteral("Attenzione il calcolo dell'IVA acquisti è inattendibile.\n"
                                           "Il codice IVA completamente detraibile al %1% è inesistente.\n"
                                           "'Annullare' la stampa e codificarlo nell'archivio dei Codici IVA.")
                                .arg(vb::AsText(Variant(c.aliquota.toCurrency()))),
                            QStringLiteral("Totali registro IVA acquisti."));
        // One statement sets the twin on the code's rows whatever their causal type.
        cn->Execute(QStringLiteral("UPDATE [%1] SET [CodiceIvaDeducibile] = ? WHERE [CodiceIva] = ?").arg(tmp),
                    {Variant(gemello), Variant(c.codice)});
    }

    // Grouped on the twin, so codes that share one are merged when rate and causal type agree: 60
    // from one and 50 from another give 110. It must follow the updates, because before them the
    // twin column is empty.
    cn->Execute(QStringLiteral("INSERT INTO [%1] (%2) SELECT [CodiceIvaDeducibile], [Aliquota], round(sum([ImponibileRigo]), 4), "
                               "round(sum([Imposta]), 4), 0, 0, 0, [TipoCausale] FROM [%3] "
                               "GROUP BY [CodiceIvaDeducibile], [Aliquota], [TipoCausale]")
                    .arg(totali, colonneTotali, tmp));
    // A line whose code no longer exists has no percentage: it counts as fully
    // deductible (blank rate), so the totals still add up to the body.
    cn->Execute(QStringLiteral("INSERT INTO [%1] ([CodiceIva], [Aliquota], [TotaleImponibile], [TotaleImposta], [Indeducibile], "
                               "[TipoCausale]) SELECT [CodiceIva], [Aliquota], round(sum([ImponibileRigo]), 4), "
                               "round(sum([Imposta]), 4), 0, [TipoCausale] FROM [%2] "
                               "WHERE coalesce([Percentuale indetraibilità], 0) = 0 "
                               "GROUP BY [CodiceIva], [Aliquota], [TipoCausale]")
                    .arg(totali, corpo));
    // The groups were inserted separately, so a code used both directly and as a twin can have two
    // rows for the same causal type; a reader that wants one figure per code has to add them.
    return true;
}

// ---- The members, kind by kind ----

bool clsRegistriIva::AppendCostiRicavi_RegistroIvaAcquistiCorpo(const Variant& n, const QDate& da, const QDate& a,
                                                                const QString& p) {
    // The body must already exist under prefix p, and a second call would add the same markers
    // again.
    return Marcatori(kAcquisti, n, da, a, p);
}
bool clsRegistriIva::MakeTable_RegistroIvaAcquistiCorpo(const Variant& n, const QDate& da, const QDate& a,
                                                        const QString& p, bool liq) {
    // The empty Variant leaves the haulier switch off; with liq set, lines already printed in
    // final mode are counted too.
    return Corpo(kAcquisti, n, da, a, p, liq, Variant());
}
bool clsRegistriIva::MakeTable_RegistroIvaAcquistiTotali(const QString& p) { return TotaliAcquisti(kAcquisti, p); }

bool clsRegistriIva::AppendCostiRicavi_RegistroIvaVenditeCorpo(const Variant& n, const QDate& da, const QDate& a,
                                                               const QString& p) {
    return Marcatori(kVendite, n, da, a, p);
}
bool clsRegistriIva::MakeTable_RegistroIvaVenditeCorpo(const Variant& n, const QDate& da, const QDate& a,
                                                       const QString& p, bool liq, const Variant& autotrasp) {
    // The switch acts twice: on the date shown and, through ColonnaData, on the choice of the
    // period's column.
    return Corpo(kVendite, n, da, a, p, liq, autotrasp);
}
bool clsRegistriIva::MakeTable_RegistroIvaVenditeTotali(const QString& p) { return TotaliStandard(kVendite, p); }

bool clsRegistriIva::AppendCostiRicavi_RegistroIvaCorrispettiviScorporoCorpo(const Variant& n, const QDate& da,
                                                                             const QDate& a, const QString& p) {
    return Marcatori(kScorporo, n, da, a, p);
}
bool clsRegistriIva::MakeTable_RegistroIvaCorrispettiviScorporoCorpo(const Variant& n, const QDate& da, const QDate& a,
                                                                     const QString& p, bool liq,
                                                                     const Variant& autotrasp) {
    // Here liq lifts just the filter on printed lines, since this kind has no filter on deferred
    // causal types.
    return Corpo(kScorporo, n, da, a, p, liq, autotrasp);
}
bool clsRegistriIva::MakeTable_RegistroIvaCorrispettiviScorporoTotali(const QString& p) {
    // An std::exception becomes a false return here, while the other totals members let it
    // through, so a caller has to test the result. The flag is set by reference inside the lambda
    // and stays false unless the build returned.
    try {
        bool esito = false;
        modRavoServer::EseguiProtetto(cn, [&] { esito = TotaliStandard(kScorporo, p); });
        return esito;
    } catch (const std::exception&) {
        return false;
    }
}

bool clsRegistriIva::AppendCostiRicavi_RegistroIvaSospensioneCorpo(const Variant& n, const QDate& da, const QDate& a,
                                                                   const QString& p) {
    return Marcatori(kSospensione, n, da, a, p);
}
bool clsRegistriIva::MakeTable_RegistroIvaSospensioneCorpo(const Variant& n, const QDate& da, const QDate& a,
                                                           const QString& p, bool liq) {
    return Corpo(kSospensione, n, da, a, p, liq, Variant());
}
bool clsRegistriIva::MakeTable_RegistroIvaSospensioneTotali(const QString& p) { return TotaliStandard(kSospensione, p); }

bool clsRegistriIva::MakeTable_RegistroIvaDifferitaVenditeCorpo(const Variant& n, const QDate& da, const QDate& a,
                                                                const QString& p, bool liq) {
    return Corpo(kDifferitaVendite, n, da, a, p, liq, Variant());
}
bool clsRegistriIva::MakeTable_RegistroIvaDifferitaVenditeTotali(const QString& p) {
    return TotaliStandard(kDifferitaVendite, p);
}
bool clsRegistriIva::MakeTable_RegistroIvaDifferitaAcquistiCorpo(const Variant& n, const QDate& da, const QDate& a,
                                                                 const QString& p, bool liq) {
    // Uses the purchases layout, so the percentages are prepared and the shares computed as for
    // the ordinary purchases.
    return Corpo(kDifferitaAcquisti, n, da, a, p, liq, Variant());
}
bool clsRegistriIva::MakeTable_RegistroIvaDifferitaAcquistiTotali(const QString& p) {
    // Runs the same three groups as the ordinary purchases but on tables of its own, so both sets
    // can exist on a connection at once.
    return TotaliAcquisti(kDifferitaAcquisti, p);
}

bool clsRegistriIva::MakeTable_RegistroIvaCorrispettiviVentilazioneCorpo(const Variant& n, const QDate& da,
                                                                         const QDate& a, const QString& p, bool liq,
                                                                         const Variant& autotrasp) {
    // This kind picks the lines whose row type is not 'I', the reverse of the other registers.
    return Corpo(kVentilazione, n, da, a, p, liq, autotrasp);
}
bool clsRegistriIva::AppendCostiRicavi_RegistroIvaCorrispettiviVentilazioneCorpo(const Variant& n, const QDate& da,
                                                                                 const QDate& a, const QString& p) {
    // The kind's '4' is matched against the register type of the causal, so these markers stay
    // apart from those of the scorporo, whose type is '3'.
    return Marcatori(kVentilazione, n, da, a, p);
}

// ---- Drops ----

namespace {
// Pointers keep the list from copying the names. The prefix must be the one used to build, as it
// is part of the name that is dropped.
void Elimina(const db::ConnectionPtr& cn, const QString& prefisso, std::initializer_list<const QString*> tabelle) {
    for (const QString* t : tabelle) modRavoServer::EliminaTemporanea(cn, prefisso + *t);
}
} // namespace

void clsRegistriIva::EliminaTabelleTemporaneeIvaVendite(const QString& p) {
    Elimina(cn, p, {&TabellaVenditeCorpo, &TabellaVenditeTotali});
}
void clsRegistriIva::EliminaTabelleTemporaneeIvaAcquisti(const QString& p) {
    // Includes the auxiliary table of TotaliAcquisti, which that method leaves behind when it
    // ends. A temporary table missing from such a list would stay until the connection closes.
    Elimina(cn, p, {&TabellaAcquistiCorpo, &TabellaAcquistiTotali, &TabellaAcquistiTotaliTmp, &TabellaAcquistiTotaliGenerali});
}
void clsRegistriIva::EliminaTabelleTemporaneeIvaCorrispettivi(const QString& p) {
    // Drops the scorporo pair alone; the ventilazione tables have their own member at the end.
    Elimina(cn, p, {&TabellaScorporoCorpo, &TabellaScorporoTotali});
}
void clsRegistriIva::EliminaTabelleTemporaneeIvaSospensione(const QString& p) {
    Elimina(cn, p, {&TabellaSospensioneCorpo, &TabellaSospensioneTotali});
}
void clsRegistriIva::EliminaTabelleTemporaneeIvaDifferitaVendite(const QString& p) {
    Elimina(cn, p, {&TabellaDifferitaVenditeCorpo, &TabellaDifferitaVenditeTotali});
}
void clsRegistriIva::EliminaTabelleTemporaneeIvaDifferitaAcquisti(const QString& p) {
    // The same four roles as for the ordinary purchases, under the deferred names, so dropping one
    // set leaves the other in place.
    Elimina(cn, p, {&TabellaDifferitaAcquistiCorpo, &TabellaDifferitaAcquistiTotali, &TabellaDifferitaAcquistiTotaliTmp,
                    &TabellaDifferitaAcquistiTotaliGenerali});
}
void clsRegistriIva::EliminaTabelleTemporaneeIvaCorrispettiviVen(const QString& p) {
    Elimina(cn, p, {&TabellaVentilazioneCorpo, &TabellaVentilazioneTotali});
}

} // namespace ravo
