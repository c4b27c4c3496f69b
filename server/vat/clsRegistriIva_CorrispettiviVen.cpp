// The register of receipts with apportionment: the month's receipts line by line
// under their causal's description, and the receipts of the month and of the year;
// the VAT of these receipts is found only by the settlement's apportionment.
#include "core/modComuniRavo.h"
#include "journal/clsCausaliContabili.h"
#include "journal/clsPrimaNota.h"
#include "runtime/VbRuntime.h"
#include "vat/clsProgressiviIva.h"
#include "vat/clsRegistriIva_Stampa.h"

namespace ravo {

using namespace registri;
namespace mcs = modComuniRavo;

// Prints the receipts register by filling one description, s, with titles, table, sort order and
// callbacks, then handing it to EseguiStampa, whose result is returned. The callbacks build and
// drop the temporary tables under the caller's prefix, write rows and totals, move the
// progressives and mark journal lines. They share the run state c, which supplies the dates, the
// register number and the progressives. The month's figure comes from those temporary tables, so
// they must exist until totals and moves are done.
bool clsRegistriIva::RegistroIvaCorrispettiviVen(const ParametriRegistroIva& p,
                                                 clsCausaliContabili& objCausaliContabili) {
    Corsa c = NuovaCorsa(p);
    const QString pre = p.avar_PrefissoTabelleTmp;
    const bool semplificata = p.avar_RegimeContabile == 1;
    // The flag also goes into the building of the body and the marking of the register lines, so
    // both work on the same choice; in the print it changes only the first date heading.
    const bool autotrasp = Testo(p.str_IndIVAAutotrasportatori) == QLatin1String("1");
    const QString autotraspTesto = Testo(p.str_IndIVAAutotrasportatori);

    Stampa s;
    s.tipoRegistro = QStringLiteral("4");
    s.libro = QStringLiteral("E");
    s.titolo = QStringLiteral("REGISTRO CORRISPETTIVI VENTILAZIONE");
    s.colonnaTitolo = 27;
    s.titoloTotali = QStringLiteral("TOTALI REGISTRO CORRISPETTIVI VENTILAZIONE");
    s.colonnaTitoloTotali = 20;
    s.corpo = pre + TabellaVentilazioneCorpo;
    // The coalesce calls make a missing number sort as 0 and a missing series as an empty text, so
    // the order does not hang on where the engine places nulls.
    s.ordine = QStringLiteral("[DataRegistrazione], coalesce([NumeroDocumento], 0), coalesce([SerieDocumento], ''), "
                              "[NumeroRegistrazione], coalesce([NumRigaAVideo], '')");
    s.colonnaSerie = QStringLiteral("NumeroDocumento");
    // The row writer below reads these nine columns by name; a column added there must be added
    // here too. The line number serves only the sort.
    s.colonne = QStringLiteral("[NumeroRegistrazione], [Descrizione], [DataRegistrazione], [DataDocumento], "
                               "[NumeroDocumento], [SerieDocumento], [CodiceCausale], [TipoDiCausale], [TotaleDocumento]");
    // The callbacks hold pre, c, p and s by reference, so they are valid only until this method
    // returns.
    s.elimina = [&] { EliminaTabelleTemporaneeIvaCorrispettiviVen(pre); };
    s.costruisci = [&] {
        MakeTable_RegistroIvaCorrispettiviVentilazioneCorpo(p.avar_NumeroRegistro, c.da, c.a, pre, false,
                                                            p.str_IndIVAAutotrasportatori);
        // Runs second because it adds to the body table the call above makes.
        if (semplificata)
            AppendCostiRicavi_RegistroIvaCorrispettiviVentilazioneCorpo(p.avar_NumeroRegistro, c.da, c.a, pre);
    };
    s.scriviCorpo = [&](db::Recordset& rs, const Scrivi& riga) {
        riga(Etichette({{1, autotrasp ? "Data Ann" : "Data Reg"}, {10, "Data Doc"}, {20, "N.Doc"}, {26, "S.Doc"},
                        {33, semplificata ? "Conto/Descrizione" : "Descrizione"}, {87, "Tipo"}, {94, "Totale Doc."}},
                       105));
        riga(kRiga);
        // One look-up per causal: a month repeats few causals over many rows.
        QHash<QString, QString> causali;
        const auto descrizioneCausale = [&](const Variant& codice) {
            const QString k = Testo(codice);
            auto it = causali.find(k);
            // The text is returned by value, so a later insert that rehashes the table cannot
            // invalidate it.
            if (it == causali.end()) it = causali.insert(k, Testo(objCausaliContabili.GetDescrizioneCausale(Variant(k))));
            return *it;
        };
        InizioRegistrazione inizio;
        Colonne colonne(rs);
        for (; !rs.Eof(); rs.MoveNext()) {
            auto& v = colonne;
            const QString numero = Testo(v("NumeroRegistrazione"));
            const bool apre = inizio(numero);
            // A marker row opening a registration stands for its cost and revenue lines: these are
            // written in its place and its own columns are skipped.
            if (apre && Testo(v("Descrizione")) == kMarcatore) {
                ScriviCostiRicavi(riga, numero, false, p.str_RegIVASemSoloContiEco, v("NumeroDocumento"),
                                  v("SerieDocumento"), 32, 7);
                continue;
            }
            const QString documento = Testo(v("NumeroDocumento"));
            // Field widths must follow the headings: 8+1+8+1+6+1+6+1 makes 32 characters, so the
            // description starts at column 33. A document number of 0 prints as blank.
            riga(Sx(Data(v("DataRegistrazione")), 8) + QLatin1Char(' ') + Sx(Data(v("DataDocumento")), 8) +
                 QLatin1Char(' ') + Dx(documento == QLatin1String("0") ? QString() : documento, 6) + QLatin1Char(' ') +
                 Sx(Testo(v("SerieDocumento")), 6) + QLatin1Char(' ') + Sx(descrizioneCausale(v("CodiceCausale")), 55) +
                 QLatin1Char(' ') + Sx(Testo(v("TipoDiCausale")), 1) + QLatin1Char(' ') +
                 Importo(v("TotaleDocumento"), 13));
        }
        riga(kRiga);
        riga(QStringLiteral("TIPO:  F,f=Fattura          P=Fattura Differita         C=Corrispettivi/Costo          "
                            "D=Fattura IVA Esigibilita' differita        "));
        riga(QStringLiteral("       N,n=Nota Accredito   I=Incasso Fattura Sospesa   S=Storno Corrispettivi/Costo   "
                            "E=Nota Accredito IVA Esigibilita' differita "));
    };
    s.scriviTotali = [&](const Scrivi& riga) {
        Currency periodo, anno;
        c.progressivi.GetProgressivoVentilazione(Variant(c.numero), periodo, anno);
        const Currency mese = GetCorrispettiviPeriodo(cn, pre);
        // The year total adds the month to the stored figure, so that figure must not include the
        // month yet: 1,200 on a stored 10,000 prints 11,200.
        riga(QStringLiteral("     Totali Corrispettivi Ventilazione       ") + Sx(QStringLiteral("Mese"), 26) +
             Importo(Variant(mese), 15) + QStringLiteral("   Totale                   ") +
             Importo(Variant(mese + anno), 15));
    };
    // The month's receipts (0 for an empty month) go onto the period and the year.
    s.primaDelBollato = [&] {
        // Moves the same figure the totals print as the month.
        c.progressivi.MuoviCorrispettiviVen(c.numero, GetCorrispettiviPeriodo(cn, pre), c.clientID, c.hWnd);
    };
    // The body holds the receipts' journal lines, marked by key; the register's VAT
    // lines of the month are marked as well.
    s.dopoMarcatura = [&] {
        // In a savepoint: a failure leaves these lines as they were and the run goes on.
        bool marcate = false;
        cn->BeginTrans();
        try {
            marcate = vb::CBool(c.primaNota.MarcaIndicatoriStampatoRegistriIva(c.da, c.a, Variant(s.tipoRegistro),
                                                                              Variant(c.numero), autotraspTesto));
            cn->CommitTrans();
        } catch (const std::exception&) {
            cn->RollbackTrans();
        }
        // A false answer is committed and an exception from the marking is rolled back; both end
        // in this warning, which leaves the run's result alone.
        if (!marcate)
            Avvisi.Aggiungi(QStringLiteral("Problema in fase di variazione indicatori stampato su registri iva."),
                            QStringLiteral("Stampa registri iva"));
    };
    return EseguiStampa(s, c);
}

} // namespace ravo
