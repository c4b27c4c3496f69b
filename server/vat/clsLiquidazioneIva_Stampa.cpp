// clsLiquidazioneIva: the settlement print's page heading and footer, and the
// assembly of the two work files into the finished print.
#include "clsLiquidazioneIva.h"
#include "core/modComuniRavo.h"
#include "registry/clsCodiciIva.h"
#include "runtime/VbRuntime.h"

namespace ravo {

namespace mcr = modComuniRavo;

namespace {

QString Blank(int n) { return QString(n, QLatin1Char(' ')); }
QString Testo(const Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::AsText(v); }

} // namespace

QStringList clsLiquidazioneIva::TitoliStampaLiquidazione(const Variant& avar_RegistroStampa, const Variant& avar_Mese,
                                                        const Variant& avar_RegimeIva, const Variant& avar_Anno) {
    const int mese = int(mcr::ConvertiInCurrency(avar_Mese).toDouble());
    if (mese < 1 || mese > 13) return {QString(), QString()};
    const QString anno = Testo(avar_Anno);
    const bool registroLiquidazioni = Testo(avar_RegistroStampa).trimmed() == QLatin1String("L");
    if (mese == 13) {
        if (registroLiquidazioni)
            return {QStringLiteral("LIQUIDAZIONE I.V.A. RIEPILOGATIVA") + Blank(4) +
                        QStringLiteral("REGISTRO DELLE LIQUIDAZIONI D.M. 20/06/79") + Blank(2) + QLatin1Char('E') +
                        Blank(2) + QStringLiteral("REGISTRO RIEPILOGATIVO I.V.A.") + Blank(6) +
                        QStringLiteral("D.M. 24/01/77"),
                    QLatin1Char('E') + Blank(2) + QStringLiteral("D.M. 20/06/79") + Blank(41) +
                        QStringLiteral("DELL' ANNO ") + anno};
        return {QString(), Blank(28) + QStringLiteral("LIQUIDAZIONE I.V.A.RIEPILOGATIVA DELL' ANNO ") + anno};
    }
    const auto nome = [](int m) { return mcr::NomeMese(Variant(m)).toUpper(); };
    const QString periodo = Testo(avar_RegimeIva).trimmed() == QLatin1String("T")
                                ? nome(mese - 2) + QLatin1Char('-') + nome(mese - 1) + QLatin1Char('-') + nome(mese)
                                : nome(mese);
    if (registroLiquidazioni)
        return {QStringLiteral("ANNOTAZIONE PERIODICA D'IMPOSTA I.V.A.") + Blank(4) +
                    QStringLiteral("REGISTRO DELLE LIQUIDAZIONI D.M. 20/06/79") + Blank(2) + QLatin1Char('E') + Blank(2) +
                    QStringLiteral("REGISTRO RIEPILOGATIVO I.V.A. D.M. 24/01/77"),
                QLatin1Char('E') + Blank(2) + QStringLiteral("D.M. 20/06/79") + Blank(26) + QStringLiteral("DEL PERIODO ") +
                    periodo + QLatin1Char(' ') + anno};
    return {QString(), Blank(11) + QStringLiteral("ANNOTAZIONE PERIODICA D'IMPOSTA I.V.A. DEL PERIODO ") + periodo +
                           QLatin1Char(' ') + anno};
}

QStringList clsLiquidazioneIva::RighePaginaLiquidazione(const ParametriLiquidazioneSimulazione& p) {
    Variant dati[11];
    if (p.objAnagraficaAzienda)
        p.objAnagraficaAzienda->GetDatiFiscaliAzienda(dati[0], dati[1], dati[2], dati[3], dati[4], dati[5], dati[6],
                                                      dati[7], dati[8], dati[9], dati[10]);
    const QStringList titoli = TitoliStampaLiquidazione(p.avar_RegistroStampa, p.avar_Mese, p.avar_RegimeIva, p.avar_Anno);
    const QStringList azienda = mcr::RigheAziendaStampa(dati);
    const QString uguali(132, QLatin1Char('='));
    return {QString(), titoli[0], titoli[1], uguali, azienda[0], azienda[1], uguali,
            mcr::RigaElaboratoPresso(Testo(p.AzRagSoc), Testo(p.AzParIva)), QString()};
}

void clsLiquidazioneIva::ComponiStampaLiquidazione(const QString& fileRegistri, const QString& fileLiquidazione,
                                                   const QString& paginato, const ParametriLiquidazioneSimulazione& p) {
    const QStringList L = RighePaginaLiquidazione(p);
    const QString nomeFile = Testo(p.nomeFile);
    mcr::ImpaginaFileStampa(fileRegistri, nomeFile, p.avar_RighePagina, L[0], L[1], L[2], L[3], L[4], L[5], L[6], L[7],
                            L[8], Variant(true));
    mcr::ImpaginaFileStampa(fileLiquidazione, paginato, p.avar_RighePagina, L[0], L[1], L[2], L[3], L[4], L[5], L[6],
                            L[7], L[8], Variant(true));
    mcr::AccodaFile(paginato, nomeFile);
}

} // namespace ravo
