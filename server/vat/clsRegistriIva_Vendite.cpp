// The sales VAT register: one block per registration with its VAT lines (or, in
// the simplified regime, its cost and revenue lines), the legend, and the totals
// per VAT code with the year progressives of the sales and deferred-VAT sales.
#include "core/modComuniRavo.h"
#include "runtime/RuntimeError.h"
#include "runtime/VbRuntime.h"
#include "vat/clsProgressiviIva.h"
#include "vat/clsRegistriIva_Stampa.h"

namespace ravo {

using namespace registri;
namespace mcs = modComuniRavo;

namespace {

// The body's order: by series first when the company asks, else by date; the
// registration and line keep one registration's lines together in a fixed order.
QString OrdineCorpo(const Variant& IndOrdinamRegistriIVA, const QString& numero) {
    // Null series sort as the empty string, so documents without a series form one group instead
    // of splitting into nulls and blanks. With "1" the keys run series, date, number; with
    // anything else they run date, series, number. The parentheses around the choice matter,
    // because the tie-breaking keys must follow either variant.
    const QString serie = QStringLiteral("coalesce([SerieDocumento], '')");
    const QString data = QStringLiteral("[DataRegistrazione]");
    return (Testo(IndOrdinamRegistriIVA) == QLatin1String("1") ? serie + QStringLiteral(", ") + data
                                                              : data + QStringLiteral(", ") + serie) +
           QStringLiteral(", coalesce(%1, 0), [NumeroRegistrazione], coalesce([NumRigaAVideo], '')").arg(numero);
}

} // namespace

// The sales-like totals section (sales, receipts, suspended and deferred VAT): the
// year progressives of the given types appended, one line per code and rate
// (empty codes left out), the totals line; in final mode the month moved onto the
// year ("R") and period ("D") progressives of each code under tipoPerCausale.
void clsRegistriIva::ScriviTotaliStandard(Corsa& c, const QString& tabTotali, const QStringList& tipiProgressivi,
                                          const QString& tipoPerCausale, bool aliquotaPerTipo, const Scrivi& riga) {
    // The progressives go into the same table as the month's rows, with zero in the month columns,
    // so the sums below yield both without a join and a code with no movement this month still
    // gets a line. The insert is not repeatable: a second call on the same table would count the
    // progressives twice, so the table has to be rebuilt first. The left join keeps codes absent
    // from the code table, with a null rate.
    for (const QString& tipo : tipiProgressivi)
        cn->Execute(QStringLiteral("INSERT INTO [%1] ([CodiceIva], [Aliquota], [SommadiImponibileRigo], [SommadiImposta], "
                                   "[ProgressivoImponibile], [ProgressivoImposta]) SELECT P.[CodiceIva], I.[Aliquota], 0, 0, "
                                   "P.[Imponibile], P.[IVA] FROM [Progressivi Registri Iva] P LEFT JOIN [Codici Iva] I "
                                   "ON I.[Codice IVA] = P.[CodiceIva] WHERE P.[IndicatoreFisso] = 'PI' "
                                   "AND P.[IndTipoRecord] = 'R' AND P.[TipoRegistroIva] = ? AND P.[NumRegistroIva] = ? "
                                   "AND P.[CodiceIva] <> '00'")
                        .arg(tabTotali),
                    {Variant(tipo), Variant(c.numero)});

    riga(QStringLiteral(" Cod.Iva Aliquota  Descrizione                     Imponibile Mese         Imposta Mese        "
                        "Imponibile Tot.         Imposta Tot.")
             .leftJustified(131));
    riga(kRiga);
    // Sums are turned into Currency before they are added, so month plus progressive is not worked
    // out on raw database values.
    const auto cur = [](const Variant& v) { return mcs::ConvertiInCurrency(v); };
    {
        // The inner block ends the recordset's life before the month is posted and the totals are
        // queried on the same connection.
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT [CodiceIva], [Aliquota], round(sum([SommadiImponibileRigo]), 4), "
                               "round(sum([SommadiImposta]), 4), round(sum([ProgressivoImponibile]), 4), "
                               "round(sum([ProgressivoImposta]), 4) FROM [%1] WHERE coalesce([CodiceIva], '') <> '' "
                               "GROUP BY [CodiceIva], [Aliquota] ORDER BY [CodiceIva], [Aliquota] NULLS FIRST")
                    .arg(tabTotali),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
        // Fields are read by position: 0 code, 1 rate, 2 and 3 the month's taxable amount and tax,
        // 4 and 5 the progressives. Changing the select list means changing these indexes too. One
        // code with two different rates gives two lines.
        for (; !rs.Eof(); rs.MoveNext()) {
            const Currency imp = cur(rs.Fields(2).Value()), iva = cur(rs.Fields(3).Value());
            const Variant aliquota = rs.Fields(1).Value();
            // The receipts register shows the rate as its column's type formats it.
            const QString testoAliquota =
                aliquotaPerTipo ? Dx(vb::AsText(mcs::GetValoreCampoFormattato(rs.Fields(1), QString())), 9)
                                : (aliquota.isNull() ? Blank(9) : Importo(aliquota, 9));
            // The year columns are the progressive plus the month. With 900.00 carried forward and
            // 100.00 in the month, the line shows 100.00 and 1000.00. The widths add up to the 131
            // characters of the heading.
            riga(Blank(4) + Sx(Testo(rs.Fields(0).Value()), 3) + testoAliquota +
                 Blank(3) + Sx(GetDescrizioneIva(rs.Fields(0).Value()), 31) + QLatin1Char(' ') +
                 Importo(Variant(imp), 15) + Blank(6) + Importo(Variant(iva), 15) + Blank(8) +
                 Importo(Variant(imp + cur(rs.Fields(4).Value())), 15) + Blank(6) +
                 Importo(Variant(iva + cur(rs.Fields(5).Value())), 15));
        }
    }

    // A trial print leaves the stored progressives untouched. The grouping is by causale, not by
    // the resulting type, so one code and type can come back in several rows: under the sales
    // expression, causali 7 and 8 both give type 7. The rows loaded from the progressives take
    // part too, but carry zero month amounts. The printed year figures come from the temporary
    // table, so posting here does not alter the totals line below.
    if (c.bollato)
        MuoviProgressiviMese(c, QStringLiteral("SELECT [CodiceIva], %1, round(sum([SommadiImponibileRigo]), 4), "
                                               "round(sum([SommadiImposta]), 4) FROM [%2] GROUP BY [CodiceIva], [TipoCausale]")
                                    .arg(tipoPerCausale, tabTotali));

    // The whole table is summed, rows with an empty code included, unlike the lines above.
    const auto somma = [&](const char* col) {
        return cur(cn->Scalar(QStringLiteral("SELECT round(sum([%1]), 4) FROM [%2]").arg(QLatin1String(col), tabTotali)));
    };
    const Currency imp = somma("SommadiImponibileRigo"), iva = somma("SommadiImposta");
    riga(kRiga);
    // The blanks and the label take 19 + 6 + 26 = 51 characters, the same as the columns before
    // the first amount in a code line, so the amounts line up.
    riga(Blank(19) + QStringLiteral("Totali") + Blank(26) + Importo(Variant(imp), 15) + Blank(6) +
         Importo(Variant(iva), 15) + Blank(8) + Importo(Variant(imp + somma("ProgressivoImponibile")), 15) + Blank(6) +
         Importo(Variant(iva + somma("ProgressivoImposta")), 15));
}

// The registers laid out as the sales register: sales, receipts with VAT
// separation, suspended VAT.
bool clsRegistriIva::RegistroTipoVendite(const GenereVendite& g, Corsa& c, const Variant& IndOrdinamRegistriIVA,
                                         const Variant& str_IndIVAAutotrasportatori, qint16 avar_RegimeContabile,
                                         const Variant& str_RegIVASemSoloContiEco) {
    const QString pre = c.prefisso;
    const bool semplificata = avar_RegimeContabile == 1;
    const bool autotrasp = Testo(str_IndIVAAutotrasportatori) == QLatin1String("1");

    // The callbacks set below capture this object, the run and other locals by reference, so they
    // can be used only while this call is active; EseguiStampa gets them before it returns.
    Stampa s;
    s.tipoRegistro = g.tipoRegistro;
    s.libro = g.libro;
    s.titolo = g.titolo;
    s.colonnaTitolo = 27;
    s.titoloTotali = QStringLiteral("TOTALI ") + g.titolo;
    s.colonnaTitoloTotali = 20;
    s.corpo = pre + g.corpo;
    s.ordine = OrdineCorpo(IndOrdinamRegistriIVA, QStringLiteral("[NumeroDocumento]"));
    s.colonnaSerie = QStringLiteral("NumeroDocumento");
    // Each column that the body callback looks up by name has to be listed here. NumRigaAVideo
    // serves the ordering alone and is therefore not selected.
    s.colonne = QStringLiteral("[NumeroRegistrazione], [Descrizione], [DataRegistrazione], [DataDocumento], "
                               "[NumeroDocumento], [SerieDocumento], [TipoDiCausale], [TotaleDocumento], "
                               "[ImponibileRigo], [CodiceIva], [Imposta], [Descrizione Iva]");
    s.elimina = g.elimina;
    // The registrations' texts are read before the body's lines stream: on the
    // server kind a second statement would first have to buffer the whole stream.
    QHash<QString, QString> descrizioni;
    s.costruisci = [&] {
        // The dates are read from the run when the callback is invoked, not when it is created.
        // NuovaCorsa leaves them null, so they must be set by then.
        g.costruisci(c.da, c.a, semplificata);
        // This reads the body table, so it has to follow the build.
        descrizioni = DescrizioniRigheIva(s.corpo);
    };
    s.scriviCorpo = [&](db::Recordset& rs, const Scrivi& riga) {
        riga(Etichette({{1, autotrasp ? "Data Ann" : "Data Reg"}, {10, "Data Doc"}, {20, "N.Doc"}, {26, "S.Doc"},
                        {33, semplificata ? g.nomeSemplificata : g.nome}, {71, "Tipo"}, {78, "Totale Doc."},
                        {91, "Imponibile"}, {102, "CI"}, {109, "Imposta"}, {117, "Note"}}));
        riga(kRiga);
        // It carries state from row to row, so it must live outside the loop. It relies on the
        // ordering, which keeps the rows of a registration adjacent.
        InizioRegistrazione inizio;
        Colonne colonne(rs);
        for (; !rs.Eof(); rs.MoveNext()) {
            auto& v = colonne;
            const QString numero = Testo(v("NumeroRegistrazione"));
            const bool apre = inizio(numero);
            // The tail shared by opening and continuation lines: 11 + 3 + 10 characters plus three
            // spaces make 27, followed by the note. The opening line has 89 characters before it,
            // so a 15-character note fills the line to 131.
            const auto coda = [&](int nota) {
                return Importo(v("ImponibileRigo"), 11) + QLatin1Char(' ') + Dx(Testo(v("CodiceIva")), 3) +
                       QLatin1Char(' ') + Importo(v("Imposta"), 10) + QLatin1Char(' ') + Sx(Testo(v("Descrizione Iva")), nota);
            };
            if (!apre) {
                // The 89 blanks stand in for the document columns, so further VAT lines fall under
                // the first one without repeating the date, number or total.
                riga(Blank(89) + coda(g.notaUlteriore));
            } else if (Testo(v("Descrizione")) == kMarcatore) {
                // The marker is tested only on the row that opens a registration. Such a row has
                // no VAT amounts printed; the cost and revenue lines are written in its place. The
                // 32 matches the offset at which the description starts in an ordinary line.
                ScriviCostiRicavi(riga, numero, false, str_RegIVASemSoloContiEco, v("NumeroDocumento"),
                                  v("SerieDocumento"), 32, 7);
            } else {
                // The description comes from the texts gathered during the build, keyed by
                // registration number; a number missing there prints as blanks.
                riga(Sx(Data(v("DataRegistrazione")), 8) + QLatin1Char(' ') + Sx(Data(v("DataDocumento")), 8) +
                     QLatin1Char(' ') + Dx(Testo(v("NumeroDocumento")), 6) + QLatin1Char(' ') +
                     Sx(vb::AsText(v("SerieDocumento")), 6) + QLatin1Char(' ') + Sx(descrizioni.value(numero), 40) +
                     QLatin1Char(' ') + Sx(Testo(v("TipoDiCausale")), 1) + QLatin1Char(' ') +
                     Importo(v("TotaleDocumento"), 13) + QLatin1Char(' ') + coda(15));
            }
        }
        ScriviLegenda(riga);
    };
    s.scriviTotali = [&](const Scrivi& riga) {
        // The totals table must exist before ScriviTotaliStandard adds the progressives to it. The
        // type passed on is an SQL expression, not a plain value: when a register gives none, its
        // own type is quoted as a constant, for example '3' for receipts, and the whole month goes
        // to that type.
        g.costruisciTotali();
        ScriviTotaliStandard(c, pre + g.totali, g.tipiProgressivi,
                             g.tipoPerCausale.isEmpty() ? QLatin1Char('\'') + g.tipoRegistro + QLatin1Char('\'')
                                                        : g.tipoPerCausale,
                             g.aliquotaPerTipo, riga);
    };
    return EseguiStampa(s, c);
}

clsRegistriIva::Corsa clsRegistriIva::NuovaCorsa(const ParametriRegistroIva& p) {
    // The values are positional and must follow the field order of Corsa. One of them is an
    // address inside the parameters, so the parameters must outlive the run. Only "B" selects the
    // final print; other values give a trial.
    return Corsa{p.formAttiva,
                 p.objAnagraficaAzienda,
                 p.objProgressiviIVA,
                 p.objPrimaNota,
                 &p.objProgrNumerazione,
                 p.objNumerazioneFogli,
                 p.AzRagSoc,
                 p.AzParIva,
                 p.nomeFile,
                 p.avar_NumeroRegistro,
                 p.avar_Mese,
                 p.avar_Anno,
                 Testo(p.avar_ProvaBollato) == QLatin1String("B"),
                 p.avar_RighePagina,
                 p.avar_NumerazionePagine,
                 p.avar_PrefissoTabelleTmp,
                 p.clientID,
                 p.hWnd,
                 QString(),
                 QDate(),
                 QDate()};
}

bool clsRegistriIva::RegistroIvaVendite(const ParametriRegistroIva& p) {
    Corsa c = NuovaCorsa(p);
    const QString pre = p.avar_PrefissoTabelleTmp;
    GenereVendite g;
    g.tipoRegistro = QStringLiteral("1");
    g.libro = QStringLiteral("V");
    g.titolo = QStringLiteral("REGISTRO FATTURE VENDITA");
    g.corpo = TabellaVenditeCorpo;
    g.totali = TabellaVenditeTotali;
    g.nome = "Cliente";
    g.nomeSemplificata = "Conto/Ragione Sociale";
    // Both sets of progressives are loaded into one table, so a code's year figure joins them: 900
    // under type 1, 200 under type 7 and 100 for the month print as 1200. Posting still keeps the
    // two types apart through the expression below.
    g.tipiProgressivi = {QStringLiteral("1"), QStringLiteral("7")};
    // Deferred invoices and their credit notes move the progressives of type 7.
    g.tipoPerCausale = QStringLiteral("CASE WHEN [TipoCausale] IN ('7', '8') THEN '7' ELSE '1' END");
    g.elimina = [&] { EliminaTabelleTemporaneeIvaVendite(pre); };
    // The body table is made first, then the simplified regime's cost and revenue rows are
    // appended to it.
    g.costruisci = [&](const QDate& da, const QDate& a, bool semplificata) {
        MakeTable_RegistroIvaVenditeCorpo(p.avar_NumeroRegistro, da, a, pre, false, p.str_IndIVAAutotrasportatori);
        if (semplificata) AppendCostiRicavi_RegistroIvaVenditeCorpo(p.avar_NumeroRegistro, da, a, pre);
    };
    g.costruisciTotali = [&] { MakeTable_RegistroIvaVenditeTotali(pre); };
    return RegistroTipoVendite(g, c, p.IndOrdinamRegistriIVA, p.str_IndIVAAutotrasportatori, p.avar_RegimeContabile,
                               p.str_RegIVASemSoloContiEco);
}

bool clsRegistriIva::RegistroIvaCorrispettivi(const ParametriRegistroIva& p) {
    Corsa c = NuovaCorsa(p);
    const QString pre = p.avar_PrefissoTabelleTmp;
    GenereVendite g;
    g.tipoRegistro = QStringLiteral("3");
    g.libro = QStringLiteral("C");
    g.titolo = QStringLiteral("REGISTRO CORRISPETTIVI SCORPORAZIONE");
    g.corpo = TabellaScorporoCorpo;
    g.totali = TabellaScorporoTotali;
    g.nome = "Descrizione";
    g.nomeSemplificata = "Conto/Descrizione";
    // Continuation lines here end one character short of the opening line's 15-character note.
    g.notaUlteriore = 14;
    g.tipiProgressivi = {QStringLiteral("3")};
    // The rate is printed through the column's own formatting rather than as an amount.
    g.aliquotaPerTipo = true;
    g.elimina = [&] { EliminaTabelleTemporaneeIvaCorrispettivi(pre); };
    g.costruisci = [&](const QDate& da, const QDate& a, bool semplificata) {
        MakeTable_RegistroIvaCorrispettiviScorporoCorpo(p.avar_NumeroRegistro, da, a, pre, false,
                                                        p.str_IndIVAAutotrasportatori);
        if (semplificata) AppendCostiRicavi_RegistroIvaCorrispettiviScorporoCorpo(p.avar_NumeroRegistro, da, a, pre);
    };
    // The one builder that traps its errors: a failure must not print empty totals.
    g.costruisciTotali = [&] {
        // The exception leaves the totals callback before ScriviTotaliStandard runs, so a failed
        // build also cannot move the month onto the progressives.
        if (!MakeTable_RegistroIvaCorrispettiviScorporoTotali(pre))
            throw RuntimeError(3001, QStringLiteral("Totali del registro corrispettivi non calcolati."),
                               QStringLiteral("clsRegistriIva"));
    };
    return RegistroTipoVendite(g, c, p.IndOrdinamRegistriIVA, p.str_IndIVAAutotrasportatori, p.avar_RegimeContabile,
                               p.str_RegIVASemSoloContiEco);
}

bool clsRegistriIva::RegistroIvaSospensione(const ParametriRegistroIva& p) {
    Corsa c = NuovaCorsa(p);
    const QString pre = p.avar_PrefissoTabelleTmp;
    GenereVendite g;
    g.tipoRegistro = QStringLiteral("5");
    g.libro = QStringLiteral("S");
    g.titolo = QStringLiteral("REGISTRO FATTURE SOSPENSIONE IVA");
    g.corpo = TabellaSospensioneCorpo;
    g.totali = TabellaSospensioneTotali;
    g.nome = "Cliente";
    g.nomeSemplificata = "Conto/Ragione Sociale";
    // With no expression per causale set, the fallback posts the month to type 5, the same type
    // that is loaded here.
    g.tipiProgressivi = {QStringLiteral("5")};
    g.elimina = [&] { EliminaTabelleTemporaneeIvaSospensione(pre); };
    g.costruisci = [&](const QDate& da, const QDate& a, bool semplificata) {
        MakeTable_RegistroIvaSospensioneCorpo(p.avar_NumeroRegistro, da, a, pre, false);
        if (semplificata) AppendCostiRicavi_RegistroIvaSospensioneCorpo(p.avar_NumeroRegistro, da, a, pre);
    };
    g.costruisciTotali = [&] { MakeTable_RegistroIvaSospensioneTotali(pre); };
    // The empty value in place of the hauliers' indicator keeps the first column headed "Data
    // Reg"; this register's builder does not take that indicator either.
    return RegistroTipoVendite(g, c, p.IndOrdinamRegistriIVA, Variant(), p.avar_RegimeContabile,
                               p.str_RegIVASemSoloContiEco);
}

} // namespace ravo
