// The deferred-VAT registers (the month of the collections and payments of
// deferred-VAT invoices moved into the progressives) and the deferred-VAT totals the
// settlement reads: from the journal for a period (the simulation) or from the
// progressives the final register prints stored.
#include "core/modComuniRavo.h"
#include "runtime/VbRuntime.h"
#include "vat/clsProgressiviIva.h"
#include "vat/clsRegistriIva_Stampa.h"

namespace ravo {

namespace {

// Deferred invoices (7) and their credit notes (8) of one register over the
// competence dates; credit notes and reversals negative; for purchases only the
// deductible part (a line whose code is gone counts in full).
Currency TotaleDifferita(const db::ConnectionPtr& cn, const char* tipoRegistro, bool deducibile, const QString& numero,
                         const QDate& da, const QDate& a) {
    QString importo = QStringLiteral("CASE WHEN C.[TipoCausale] IN ('1', '8', '9', ';') THEN -P.[ImportoMovimento] "
                                     "ELSE P.[ImportoMovimento] END");
    // The deductible part is the line less its non-deductible share, that share
    // rounded once as the register rounds it.
    if (deducibile)
        importo = QStringLiteral("(%1) - %2").arg(importo, modComuniRavo::SqlPercentualeImporto(
                                                               cn, QStringLiteral("(%1)").arg(importo),
                                                               QStringLiteral("coalesce(I.[Percentuale indetraibilità], 0)"),
                                                               modComuniRavo::DecimaliImporto()));
    const Variant somma = cn->Scalar(
        QStringLiteral("SELECT round(sum(%1), 4) FROM [Prima Nota] P LEFT JOIN [Codici Iva] I ON I.[Codice IVA] = P.[CodiceIva] "
                       "LEFT JOIN [Causali Contabili] C ON C.[CodiceCausale] = P.[CodiceCausale] "
                       "WHERE P.[DataCompetenza] >= ? AND P.[DataCompetenza] < ? AND P.[TipoRigaIvaNormale] = 'I' "
                       "AND P.[TipoRegistroIva] = '%2' AND P.[NumRegistroIva] = ? AND C.[TipoCausale] IN ('7', '8')")
            .arg(importo, QLatin1String(tipoRegistro)),
        {Variant(da), Variant(a.addDays(1)), Variant(numero.trimmed())});
    return modComuniRavo::ConvertiInCurrency(somma);
}

Currency TotaleProgressivi(const db::ConnectionPtr& cn, const char* tipoRegistro, const Variant& indTipoRecord,
                           const Variant& numero) {
    return modComuniRavo::ConvertiInCurrency(cn->Scalar(
        QStringLiteral("SELECT round(sum([IVA]), 4) FROM [Progressivi Registri Iva] WHERE [IndicatoreFisso] = 'PI' "
                       "AND [IndTipoRecord] = ? AND [TipoRegistroIva] = '%1' AND [NumRegistroIva] = ? AND [CodiceIva] <> '00'")
            .arg(QLatin1String(tipoRegistro)),
        {Variant(vb::Trim(indTipoRecord)), Variant(vb::Trim(numero))}));
}

} // namespace

Currency clsRegistriIva::GetTotaliIvaDifferitaVenditeSim(const db::ConnectionPtr& cnLiq, const QString& avar_NumeroRegistro,
                                                         const QDate& daData, const QDate& aData, const QString&) {
    return TotaleDifferita(cnLiq, "1", false, avar_NumeroRegistro, daData, aData);
}

Currency clsRegistriIva::GetTotaliIvaDifferitaAcquistiSim(const db::ConnectionPtr& cnLiq, const QString& avar_NumeroRegistro,
                                                          const QDate& daData, const QDate& aData, const QString&) {
    return TotaleDifferita(cnLiq, "2", true, avar_NumeroRegistro, daData, aData);
}

Currency clsRegistriIva::GetTotaliIvaDifferitaVenditeBol(const db::ConnectionPtr& cnLiq, const Variant& avar_IndTipoRecord,
                                                         const Variant& avar_NumRegistroIva) {
    return TotaleProgressivi(cnLiq, "7", avar_IndTipoRecord, avar_NumRegistroIva);
}

Currency clsRegistriIva::GetTotaliIvaDifferitaAcquistiBol(const db::ConnectionPtr& cnLiq, const Variant& avar_IndTipoRecord,
                                                          const Variant& avar_NumRegistroIva) {
    return TotaleProgressivi(cnLiq, "9", avar_IndTipoRecord, avar_NumRegistroIva);
}

// The run both deferred registers share: the period, the kind's tables, the month's
// groups (and one per code of the year progressives); nothing at all when there is
// no group; in final mode the moves, the "P2" date and the lines marked by key.
bool clsRegistriIva::RegistroDifferita(Corsa& c, const QString& tipo, const QString& corpo,
                                       const std::function<void()>& costruisci, const std::function<void()>& elimina,
                                       const QString& gruppi, const QString& messaggio) {
    PeriodoRegistro(c);
    struct Pulizia {
        const std::function<void()>& elimina;
        ~Pulizia() {
            try {
                elimina();
            } catch (...) {
            }
        }
    } pulizia{elimina};
    elimina();
    m_righeDifferita = 0;
    costruisci();
    m_righeDifferita = modComuniRavo::ConvertiInLong(cn->Scalar(QStringLiteral("SELECT count(*) FROM [%1]").arg(corpo)));
    if (modComuniRavo::ConvertiInLong(cn->Scalar(QStringLiteral("SELECT count(*) FROM (%1) g").arg(gruppi))) == 0)
        return true;
    if (!c.bollato) return true;
    MuoviProgressiviMese(c, gruppi);
    bool cancel = false;
    c.progressivi.SalvaRecord_ProgressivoIva(Variant(QStringLiteral("P2")), Variant(QStringLiteral("R")), Variant(tipo),
                                             Variant(c.numero), Variant(QStringLiteral("00")), Variant(Currency()),
                                             Variant(Currency()), Variant(c.a), c.clientID, c.hWnd, cancel);
    MarcaStampate(c, corpo, messaggio);
    return true;
}

bool clsRegistriIva::RegistroIvaDifferitaVendite(const ParametriRegistroIva& p) {
    Corsa c = NuovaCorsa(p);
    const QString pre = p.avar_PrefissoTabelleTmp, totali = pre + TabellaDifferitaVenditeTotali;
    return RegistroDifferita(
        c, QStringLiteral("6"), pre + TabellaDifferitaVenditeCorpo,
        [&] {
            MakeTable_RegistroIvaDifferitaVenditeCorpo(p.avar_NumeroRegistro, c.da, c.a, pre, false);
            MakeTable_RegistroIvaDifferitaVenditeTotali(pre);
            cn->Execute(QStringLiteral("INSERT INTO [%1] ([CodiceIva], [Aliquota], [SommadiImponibileRigo], "
                                       "[SommadiImposta], [ProgressivoImponibile], [ProgressivoImposta]) "
                                       "SELECT P.[CodiceIva], I.[Aliquota], 0, 0, P.[Imponibile], P.[IVA] "
                                       "FROM [Progressivi Registri Iva] P LEFT JOIN [Codici Iva] I "
                                       "ON I.[Codice IVA] = P.[CodiceIva] WHERE P.[IndicatoreFisso] = 'PI' "
                                       "AND P.[IndTipoRecord] = 'R' AND P.[TipoRegistroIva] = '6' "
                                       "AND P.[NumRegistroIva] = ? AND P.[CodiceIva] <> '00'")
                            .arg(totali),
                        {Variant(c.numero)});
        },
        [&] { EliminaTabelleTemporaneeIvaDifferitaVendite(pre); },
        QStringLiteral("SELECT [CodiceIva], '6', round(sum([SommadiImponibileRigo]), 4), round(sum([SommadiImposta]), 4) "
                       "FROM [%1] GROUP BY [CodiceIva]")
            .arg(totali),
        QStringLiteral("Problema in fase di variazione indicatori stampato su registri iva per il registro IVA vendite "
                       "ad esigibilità differita."));
}

bool clsRegistriIva::RegistroIvaDifferitaAcquisti(const ParametriRegistroIva& p) {
    Corsa c = NuovaCorsa(p);
    const QString pre = p.avar_PrefissoTabelleTmp, generali = pre + TabellaDifferitaAcquistiTotaliGenerali;
    // A non-deductible share adds its taxable amount and no VAT.
    return RegistroDifferita(
        c, QStringLiteral("8"), pre + TabellaDifferitaAcquistiCorpo,
        [&] {
            MakeTable_RegistroIvaDifferitaAcquistiCorpo(p.avar_NumeroRegistro, c.da, c.a, pre, false);
            MakeTable_RegistroIvaDifferitaAcquistiTotali(pre);
            TotaliGeneraliAcquisti(pre + TabellaDifferitaAcquistiTotali, generali, {QStringLiteral("8")}, c.numero);
        },
        [&] { EliminaTabelleTemporaneeIvaDifferitaAcquisti(pre); },
        QStringLiteral("SELECT [CodiceIva], '8', round(sum([TotaleImponibile]), 4), "
                       "round(sum(CASE WHEN [Indeducibile] <> 0 THEN 0 ELSE [TotaleImposta] END), 4) "
                       "FROM [%1] GROUP BY [CodiceIva]")
            .arg(generali),
        QStringLiteral("Problema in fase di variazione indicatori stampato su registri IVA tipo '8' pagamento fatture "
                       "acquisto IVA esigibilità differita."));
}

bool clsRegistriIva::ConDifferita(const ParametriRegistroIva& p, bool vendite) {
    const size_t prima = Avvisi.size();
    vendite ? RegistroIvaVendite(p) : RegistroIvaAcquisti(p);
    m_righeDifferita = 0;
    const bool esito = vendite ? RegistroIvaDifferitaVendite(p) : RegistroIvaDifferitaAcquisti(p);
    // The register's own lines were none, but the month's collections or payments
    // are there to be moved and marked: the month is not empty.
    if (m_righeDifferita > 0) {
        const auto elenco = Avvisi.Elenco();
        Avvisi.clear();
        for (size_t i = 0; i < elenco.size(); ++i)
            if (i < prima || elenco[i].testo != QLatin1String("Nessun dato da stampare."))
                Avvisi.Aggiungi(elenco[i].testo, elenco[i].titolo, elenco[i].beep, elenco[i].icona);
    }
    return esito;
}

bool clsRegistriIva::RegistroIvaVenditeConDifferita(const ParametriRegistroIva& p) { return ConDifferita(p, true); }

bool clsRegistriIva::RegistroIvaAcquistiConDifferita(const ParametriRegistroIva& p) { return ConDifferita(p, false); }

} // namespace ravo
