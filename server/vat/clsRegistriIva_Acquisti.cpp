// The purchases VAT register: documents in protocol order, with the supplier's
// document when the company asks, the start-of-year credit in January, and totals
// that keep the non-deductible VAT of partly deductible codes apart; a final print
// also adds the month's purchases of goods for resale to the pool.
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "runtime/VbRuntime.h"
#include "vat/clsProgressiviIva.h"
#include "vat/clsRegistriIva_Stampa.h"

namespace ravo {

using namespace registri;
namespace mcs = modComuniRavo;
using LT = schema::LogicalType;

namespace {

// Year = month + progressive (currency arithmetic).
QString RigaImporti(const Currency& imp, const Currency& iva, const Currency& progImp, const Currency& progIva) {
    // The four widths and gaps add up to 80 columns: 15 + 6 + 15 + 8 + 15 + 6 + 15. Set after the
    // 51 columns that both callers put in front, they fill the 131 columns of the totals heading.
    // The progressives passed in must not yet contain the month: with 100.00 for the month and
    // 900.00 stored, the year column shows 1,000.00.
    return Importo(Variant(imp), 15) + Blank(6) + Importo(Variant(iva), 15) + Blank(8) + Importo(Variant(imp + progImp), 15) +
           Blank(6) + Importo(Variant(iva + progIva), 15);
}

} // namespace

// Fills a Stampa with the texts, SQL pieces and callbacks of this register and hands it to the
// shared run. The callbacks capture locals by reference, so the Stampa must not be used after this
// method returns.
bool clsRegistriIva::RegistroIvaAcquisti(const ParametriRegistroIva& p) {
    Corsa c = NuovaCorsa(p);
    const QString pre = p.avar_PrefissoTabelleTmp;
    const bool semplificata = p.avar_RegimeContabile == 1;
    const bool rifDoc = Testo(p.RifDocContrRegistriIVA) == QLatin1String("1");

    Stampa s;
    s.tipoRegistro = QStringLiteral("2");
    s.libro = QStringLiteral("A");
    s.titolo = QStringLiteral("REGISTRO FATTURE ACQUISTI");
    s.colonnaTitolo = 27;
    s.titoloTotali = QStringLiteral("TOTALI REGISTRO FATTURE ACQUISTI");
    s.colonnaTitoloTotali = 20;
    s.corpo = pre + TabellaAcquistiCorpo;
    // Null protocols, series and numbers are sorted as 0 or empty text. The registration number
    // comes before the row number to keep the rows of one registration together when two documents
    // share the earlier keys; the body callback relies on that to print a registration's heading
    // data once.
    s.ordine = QStringLiteral("[DataRegistrazione], coalesce([NumeroDiProtocollo], 0), coalesce([SerieDocumento], ''), "
                              "coalesce([NumeroDocumento], 0), [NumeroRegistrazione], coalesce([NumRigaAVideo], '')");
    // The marker rows of the simplified regime carry protocol 0: left out, or they
    // would lower a series' stored protocol to 0.
    s.colonnaSerie = QStringLiteral("NumeroDiProtocollo");
    // The body callback reads its values by these names, so a column used there has to be listed
    // here as well.
    s.colonne = QStringLiteral("[NumeroRegistrazione], [Descrizione], [DataRegistrazione], [DataDocumento], "
                               "[NumeroDocumento], [SerieDocumento], [NumeroDiProtocollo], [TipoDiCausale], "
                               "[TotaleDocumento], [ImponibileRigo], [CodiceIva], [Imposta], [Descrizione Iva]");
    // The coalesce matters: in SQL a null description compared with <> is not true, so without it
    // ordinary rows lacking a description would be dropped together with the marker rows.
    s.filtroSerie = QStringLiteral("WHERE coalesce([Descrizione], '') <> '%1'").arg(kMarcatore);
    s.elimina = [&] { EliminaTabelleTemporaneeIvaAcquisti(pre); };
    // The registrations' texts are read before the body's lines stream (see the
    // sales register).
    QHash<QString, QString> descrizioni;
    // The order is fixed: the body table first, then the cost rows of the simplified regime added
    // to it, then the texts read from the finished table. The period is taken from c when the
    // callback runs, not when it is assigned. The false asks for the lines of a register print,
    // those not yet printed, rather than the settlement's.
    s.costruisci = [&] {
        MakeTable_RegistroIvaAcquistiCorpo(p.avar_NumeroRegistro, c.da, c.a, pre, false);
        if (semplificata) AppendCostiRicavi_RegistroIvaAcquistiCorpo(p.avar_NumeroRegistro, c.da, c.a, pre);
        descrizioni = DescrizioniRigheIva(s.corpo);
    };
    s.scriviCorpo = [&](db::Recordset& rs, const Scrivi& riga) {
        const char* nome = semplificata ? "Conto/Ragione Sociale" : "Fornitore";
        if (rifDoc)
            riga(Etichette({{1, "Data Reg Data Doc"}, {19, "N.Prot"}, {26, "N.Doc.Forn."}, {40, nome}, {72, "Tipo"},
                            {79, "Totale Doc."}, {92, "Imponibile"}, {103, "CI"}, {110, "Imposta"}, {118, "Note"}}));
        else
            riga(Etichette({{1, "Data Reg Data Doc"}, {20, "N.Prot"}, {28, nome}, {66, "Tipo"}, {73, "Totale Doc."},
                            {86, "Imponibile"}, {97, "CI"}, {104, "Imposta"}, {112, "Note"}}));
        riga(kRiga);
        // The credit line is printed once, above the first registration, and only when the month
        // is 1 and the amount is not zero.
        const Currency credito = mcs::ConvertiInCurrency(p.acur_CreditoIva);
        if (mcs::ConvertiInCurrency(c.mese) == Currency::fromDouble(1) && credito != Currency())
            riga(QStringLiteral("CREDITO IVA INIZIO ANNO: ") + Importo(Variant(credito), 18));
        // With the supplier's document the description and the note are narrower.
        const int colonnaImponibile = rifDoc ? 91 : 85, note = rifDoc ? 14 : 20;
        // It is asked once per row, ahead of both continue statements, so it sees the rows in
        // their sorted order without gaps.
        InizioRegistrazione inizio;
        Colonne colonne(rs);
        for (; !rs.Eof(); rs.MoveNext()) {
            auto& v = colonne;
            const QString numero = Testo(v("NumeroRegistrazione"));
            const bool apre = inizio(numero);
            // The tail shared by opening and continuation rows takes 27 columns plus the note.
            // Starting at column 85 with a note of 20, or at column 91 with a note of 14, it ends
            // at column 131 in both layouts.
            const QString coda = Importo(v("ImponibileRigo"), 11) + QLatin1Char(' ') + Dx(Testo(v("CodiceIva")), 3) +
                                 QLatin1Char(' ') + Importo(v("Imposta"), 10) + QLatin1Char(' ') +
                                 Sx(Testo(v("Descrizione Iva")), note);
            // A further VAT line of the same registration prints only its amounts. The blanks
            // replace what an opening row puts before the tail: 24 + 3 + 40 + 17 = 84 columns
            // without the supplier's document, 24 + 1 + 6 + 7 + 1 + 34 + 17 = 90 with it. A change
            // to one of those widths must be carried over to colonnaImponibile and to the
            // headings.
            if (!apre) {
                riga(Blank(colonnaImponibile - 1) + coda);
                continue;
            }
            // A marker row has no VAT line to show: the accounting lines of its registration are
            // written in its place, debit first.
            if (Testo(v("Descrizione")) == kMarcatore) {
                ScriviCostiRicavi(riga, numero, true, p.str_RegIVASemSoloContiEco, v("NumeroDocumento"),
                                  v("SerieDocumento"), 39, 1);
                continue;
            }
            // A registration without an entry in the hash gives an empty text, and the line is
            // still printed.
            const QString descrizione = descrizioni.value(numero);
            QString t = Sx(Data(v("DataRegistrazione")), 8) + QLatin1Char(' ') + Sx(Data(v("DataDocumento")), 8) +
                        QLatin1Char(' ') + Dx(Testo(v("NumeroDiProtocollo")), 6);
            if (rifDoc)
                t += QLatin1Char(' ') + Dx(Testo(v("NumeroDocumento")), 6) +
                     Sx(mcs::FormattaSerieDocumento(Variant(Testo(v("SerieDocumento")))), 7) + QLatin1Char(' ') +
                     Sx(descrizione, 34);
            else
                t += Blank(3) + Sx(descrizione, 40);
            riga(t + QLatin1Char(' ') + Sx(Testo(v("TipoDiCausale")), 1) + QLatin1Char(' ') +
                 Importo(v("TotaleDocumento"), 13) + QLatin1Char(' ') + coda);
        }
        ScriviLegenda(riga);
    };
    s.scriviTotali = [&](const Scrivi& riga) { ScriviTotaliAcquisti(c, riga); };
    // The callbacks run inside this call, while the locals they refer to are still alive.
    return EseguiStampa(s, c);
}

// The purchases totals: the month's rows regrouped with the year progressives of
// types 2 and 9, one line per code and rate, the deductible and non-deductible
// totals; in final mode the progressives (no VAT for a non-deductible part) and the
// purchase pool of register "00".
void clsRegistriIva::ScriviTotaliAcquisti(Corsa& c, const Scrivi& riga) {
    // The month's totals table has to be built first, because the regrouping reads it. Types 2 and
    // 9 are the same two that the final mode moves below, so what one final print stores is what
    // the next month's print reads back as progressives.
    const QString pre = c.prefisso;
    MakeTable_RegistroIvaAcquistiTotali(pre);
    const QString generali = pre + TabellaAcquistiTotaliGenerali;
    TotaliGeneraliAcquisti(pre + TabellaAcquistiTotali, generali, {QStringLiteral("2"), QStringLiteral("9")}, c.numero);

    const auto cur = [](const Variant& v) { return mcs::ConvertiInCurrency(v); };
    riga(QStringLiteral(" Cod.Iva Aliquota  Descrizione                     Imponibile Mese         Imposta Mese        "
                        "Imponibile Tot.         Imposta Tot.")
             .leftJustified(131));
    riga(kRiga);
    {
        db::Recordset rs;
        // Month rows and appended progressive rows of the same code and rate merge here. A code
        // with 100.00 this month and 900.00 stored gives one line with 100.00 and 1,000.00; a code
        // with progressives only still gets a line, with zero for the month. Rows with an empty
        // code get no line, yet they do count in the two totals at the end.
        rs.Open(QStringLiteral("SELECT [CodiceIva], [Aliquota], round(sum([TotaleImponibile]), 4), "
                               "round(sum([TotaleImposta]), 4), round(sum([ProgressivoImponibile]), 4), "
                               "round(sum([ProgressivoImposta]), 4) FROM [%1] WHERE coalesce([CodiceIva], '') <> '' "
                               "GROUP BY [CodiceIva], [Aliquota] ORDER BY [CodiceIva], [Aliquota] NULLS FIRST")
                    .arg(generali),
                cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
        for (; !rs.Eof(); rs.MoveNext()) {
            const Variant aliquota = rs.Fields(1).Value();
            // A null rate, as on a progressive whose code has no row in the VAT codes, prints as
            // nine blanks rather than as a zero rate. The pieces before the amounts add up to 51
            // columns: 4 + 3 + 9 + 3 + 31 + 1.
            riga(Blank(4) + Sx(Testo(rs.Fields(0).Value()), 3) + (aliquota.isNull() ? Blank(9) : Importo(aliquota, 9)) +
                 Blank(3) + Sx(GetDescrizioneIva(rs.Fields(0).Value()), 31) + QLatin1Char(' ') +
                 RigaImporti(cur(rs.Fields(2).Value()), cur(rs.Fields(3).Value()), cur(rs.Fields(4).Value()),
                             cur(rs.Fields(5).Value())));
        }
    }

    // Moving the progressives here does not disturb the totals printed below, since those are
    // summed from the work table, which already holds a copy of the earlier progressives.
    if (c.bollato) {
        // A non-deductible row keeps its taxable amount but loses its VAT: 100.00 with 22.00 on a
        // causal of type 7 is moved as 100.00 and 0 under type 9. The appended progressive rows
        // have a null causal type, which falls to the ELSE branch, and their month amounts are 0,
        // so the stored year is not added a second time.
        MuoviProgressiviMese(c, QStringLiteral("SELECT [CodiceIva], CASE WHEN [TipoCausale] IN ('7', '8') THEN '9' ELSE '2' END, "
                                               "round(sum([TotaleImponibile]), 4), "
                                               "round(sum(CASE WHEN [Indeducibile] <> 0 THEN 0 ELSE [TotaleImposta] END), 4) "
                                               "FROM [%1] GROUP BY [CodiceIva], "
                                               "CASE WHEN [TipoCausale] IN ('7', '8') THEN '9' ELSE '2' END")
                                    .arg(generali));
        // The gross purchases of goods for resale on fully deductible codes.
        std::vector<std::pair<QString, Currency>> monte;
        {
            db::Recordset m;
            // The amount is taxable plus VAT, so a row of 100.00 and 22.00 adds 122.00. An empty
            // non-deductible percentage counts as 0, that is as fully deductible. The inner joins
            // leave out rows whose causal or VAT code is not on file.
            m.Open(QStringLiteral("SELECT B.[CodiceIva], round(sum(coalesce(B.[ImponibileRigo], 0) + "
                                  "coalesce(B.[Imposta], 0)), 4) FROM [%1] B "
                                  "INNER JOIN [Causali Contabili] C ON C.[CodiceCausale] = B.[CodiceCausale] "
                                  "INNER JOIN [Codici Iva] I ON I.[Codice IVA] = B.[CodiceIva] "
                                  "WHERE C.[TipoCausale] IN ('5', '6') AND I.[Flag Monte Acquisti] <> 0 "
                                  "AND coalesce(I.[Percentuale indetraibilità], 0) = 0 GROUP BY B.[CodiceIva]")
                       .arg(pre + TabellaAcquistiCorpo),
                   cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
            for (; !m.Eof(); m.MoveNext()) monte.emplace_back(Testo(m.Fields(0).Value()), cur(m.Fields(1).Value()));
        }
        // The pool is updated only after the reading recordset is closed. Its amounts go under
        // "00" whatever register is being printed, so the purchases of all purchase registers add
        // up in one pool.
        for (const auto& [codice, importo] : monte)
            c.progressivi.MuoviMonteAcquisti(QStringLiteral("00"), codice, importo, c.clientID, c.hWnd);
    }

    // A null flag counts as deductible, so the two conditions split the table without losing a
    // row. The appended progressive rows carry 0 in the flag, which puts their year amounts on the
    // deductible line. An aggregate without GROUP BY returns one row even on an empty table, hence
    // no test for the end.
    const auto totale = [&](bool indeducibile) {
        db::Recordset t;
        t.Open(QStringLiteral("SELECT round(sum([TotaleImponibile]), 4), round(sum([TotaleImposta]), 4), "
                              "round(sum([ProgressivoImponibile]), 4), round(sum([ProgressivoImposta]), 4) FROM [%1] "
                              "WHERE %2")
                   .arg(generali, indeducibile ? QStringLiteral("[Indeducibile] <> 0")
                                               : QStringLiteral("coalesce([Indeducibile], 0) = 0")),
               cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
        return RigaImporti(cur(t.Fields(0).Value()), cur(t.Fields(1).Value()), cur(t.Fields(2).Value()),
                           cur(t.Fields(3).Value()));
    };
    riga(kRiga);
    // The label is filled to 51 columns so that the amounts stand under those of the lines per
    // code.
    riga((Blank(19) + QStringLiteral("Totali IVA Detraibile")).leftJustified(51) + totale(false));
    riga((Blank(19) + QStringLiteral("Totali IVA Non Detraibile")).leftJustified(51) + totale(true));
}

// The month's rows of a purchases totals table regrouped with the register's year
// progressives of the types given (no causal type, deductible).
void clsRegistriIva::TotaliGeneraliAcquisti(const QString& totali, const QString& generali,
                                            const QStringList& tipiProgressivi, const QString& numero) {
    // The table of an earlier run on the same connection is dropped first, or creating it again
    // under the same name would fail.
    modRavoServer::EliminaTemporanea(cn, generali);
    modRavoServer::CreaTemporanea(cn, generali,
                                  {{"CodiceIva", LT::Text, 3},
                                   {"Aliquota", LT::Currency, 0},
                                   {"TotaleImponibile", LT::Currency, 0},
                                   {"TotaleImposta", LT::Currency, 0},
                                   {"Indeducibile", LT::YesNo, 0},
                                   {"ProgressivoImponibile", LT::Currency, 0},
                                   {"ProgressivoImposta", LT::Currency, 0},
                                   {"TipoCausale", LT::Text, 1}});
    const QString colonne = QStringLiteral("[CodiceIva], [Aliquota], [TotaleImponibile], [TotaleImposta], [Indeducibile], "
                                           "[ProgressivoImponibile], [ProgressivoImposta], [TipoCausale]");
    // The progressive columns are grouped, not summed, so repeated values within a group are taken
    // once. Rows that differ only in them stay separate here and are added up by the queries that
    // read this table.
    cn->Execute(QStringLiteral("INSERT INTO [%1] (%2) SELECT [CodiceIva], [Aliquota], round(sum([TotaleImponibile]), 4), "
                               "round(sum([TotaleImposta]), 4), [Indeducibile], [ProgressivoImponibile], "
                               "[ProgressivoImposta], [TipoCausale] FROM [%3] GROUP BY [CodiceIva], [Aliquota], "
                               "[Indeducibile], [ProgressivoImponibile], [ProgressivoImposta], [TipoCausale]")
                    .arg(generali, colonne, totali));
    // Each type adds its stored year rows with month amounts of 0, which lets the readers sum both
    // kinds of row together. The left join keeps a progressive whose code is no longer on file,
    // with a null rate; an inner join would lose its amounts from the totals. The causal type is
    // left null.
    for (const QString& tipo : tipiProgressivi)
        cn->Execute(QStringLiteral("INSERT INTO [%1] ([CodiceIva], [Aliquota], [TotaleImponibile], [TotaleImposta], "
                                   "[Indeducibile], [ProgressivoImponibile], [ProgressivoImposta]) "
                                   "SELECT P.[CodiceIva], I.[Aliquota], 0, 0, 0, P.[Imponibile], P.[IVA] "
                                   "FROM [Progressivi Registri Iva] P LEFT JOIN [Codici Iva] I ON I.[Codice IVA] = P.[CodiceIva] "
                                   "WHERE P.[CodiceIva] <> '00' AND P.[IndicatoreFisso] = 'PI' AND P.[IndTipoRecord] = 'R' "
                                   "AND P.[TipoRegistroIva] = ? AND P.[NumRegistroIva] = ?")
                        .arg(generali),
                    {Variant(tipo), Variant(numero)});
}

// The month's groups (code, register type, taxable, VAT) moved onto the "R" and
// "D" progressives. A deductible rest without a twin stays under the empty code, so
// its VAT still reaches the settlement; the empty code of a marker row moves
// nothing and makes no row.
void clsRegistriIva::MuoviProgressiviMese(Corsa& c, const QString& sql) {
    // The fields follow the column order the query must have, since they are read by position:
    // code, register type, taxable amount, VAT.
    struct Gruppo {
        QString codice, tipo;
        Currency imponibile, imposta;
    };
    // The groups are read in full and the recordset closed before the first progressive is
    // written.
    std::vector<Gruppo> gruppi;
    {
        db::Recordset g;
        g.Open(sql, cn, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
        for (; !g.Eof(); g.MoveNext())
            gruppi.push_back({Testo(g.Fields(0).Value()), Testo(g.Fields(1).Value()),
                              mcs::ConvertiInCurrency(g.Fields(2).Value()), mcs::ConvertiInCurrency(g.Fields(3).Value())});
    }
    for (const Gruppo& r : gruppi) {
        // All three conditions are needed: an empty code with 0 and 5.00 of VAT is still moved,
        // and so is a real code whose amounts are both 0.
        if (r.codice.isEmpty() && r.imponibile == Currency() && r.imposta == Currency()) continue;
        // The same amounts go to the year record and to the period record. The "R" one is what
        // TotaliGeneraliAcquisti reads as the progressive at the next print.
        for (const char* record : {"R", "D"})
            c.progressivi.MuoviProgressivoIva(QStringLiteral("PI"), QString::fromLatin1(record), r.tipo, c.numero, r.codice,
                                              r.imponibile, r.imposta, c.clientID, c.hWnd);
    }
}

} // namespace ravo
