// The asset-card print; see frmCespitiStampaSchede.h.
#include "assetprocessing/frmCespitiStampaSchede.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include "print/clsKelmo.h"
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

frmCespitiStampaSchede::frmCespitiStampaSchede(QWidget* parent)
    : FinestraSchedeCespiti(QStringLiteral("frmCespitiStampaSchede"), QStringLiteral("Stampa schede contabili cespiti"),
                            0, true, parent) {
    Init_Controlli();
    Inizializza(cmbTipoSchede);
}

frmCespitiStampaSchede::~frmCespitiStampaSchede() = default;

void frmCespitiStampaSchede::Init_Controlli() { InizializzaListe(); }

void frmCespitiStampaSchede::Elabora() {
    CostruisciSchede();
    StampaReportSchedeCespiti(mcr::GetNomeComputer2(), qint16(cmbTipoSchede->currentIndex()),
                              txtCodiceCategoria->text(), txtCodiceCespite[0]->text(), txtCodiceCespite[1]->text(),
                              qint16(cmbNatura->currentIndex()));
}

QString frmCespitiStampaSchede::QuerySchedeCespiti(const QString& clientName, const QString& codiceCategoria,
                                                   const QString& daCodiceCespite, const QString& aCodiceCespite,
                                                   qint16 naturaPosizione) {
    // Sums of two work-table columns: a missing one counts as 0.
    const auto somma = [](const char* a, const char* b, const char* alias) {
        return QStringLiteral("coalesce(w.[%1], 0) + coalesce(w.[%2], 0) AS [%3]")
            .arg(QLatin1String(a), QLatin1String(b), QLatin1String(alias));
    };
    QStringList col;
    col << QStringLiteral("w.[ClientName]") << QStringLiteral("c.[CodiceCategoria]")
        << QStringLiteral("k.[DescrizioneCategoria]") << QStringLiteral("w.[CodiceCespite]")
        << QStringLiteral("c.[DescrizioneCespite]") << QStringLiteral("w.[Anno]") << QStringLiteral("w.[DataAcquisto]")
        << QStringLiteral("w.[ValoreCespiteFiscNoLimite] AS [CostoStoricoFisc]")
        << QStringLiteral("w.[ValoreCespiteFisc] AS [ValoreAmmortizzFisc]") << somma("AmmOrdFisc", "AmmAntFisc", "AmmFisc")
        << somma("AmmOrdFiscDed", "AmmAntFiscDed", "AmmFiscDed") << QStringLiteral("w.[ResiduoDaAmmFisc]")
        << QStringLiteral("w.[DataVendita]") << QStringLiteral("w.[VenditaDismissioneFisc]")
        << somma("PlusvalenzaFisc", "RettificaPlusvalenzaFisc", "PlusValFisc")
        << somma("MinusvalenzaFisc", "RettificaMinusvalenzaFisc", "MinusValFisc")
        << QStringLiteral("w.[PlusvalenzaReinvestitaFisc]") << QStringLiteral("w.[ValoreCespiteCiv]")
        << somma("AmmOrdCiv", "AmmAntCiv", "AmmCiv") << QStringLiteral("w.[ResiduoDaAmmCiv]")
        << QStringLiteral("w.[VenditaDismissioneCiv]") << somma("PlusvalenzaCiv", "RettificaPlusvalenzaCiv", "PlusValCiv")
        << somma("MinusvalenzaCiv", "RettificaMinusvalenzaCiv", "MinusValCiv")
        << QStringLiteral("w.[PlusvalenzaReinvestitaCiv]");
    // An asset whose category has no row comes first, as the file database ordered it,
    // and assets of one unknown category stay together.
    return QStringLiteral("SELECT ") + col.join(QStringLiteral(", ")) + QLatin1Char(' ') + OrigineSchede() +
           QStringLiteral(" WHERE (") +
           CondizioniSchede(clientName, codiceCategoria, daCodiceCespite, aCodiceCespite, naturaPosizione)
               .join(QStringLiteral(" AND ")) +
           QStringLiteral(") ORDER BY k.[CodiceCategoria] NULLS FIRST, c.[CodiceCategoria] NULLS FIRST, "
                          "w.[CodiceCespite], w.[Anno];");
}

void frmCespitiStampaSchede::StampaReportSchedeCespiti(const QString& clientName, qint16 tipoSchede,
                                                       const QString& codiceCategoria, const QString& daCodiceCespite,
                                                       const QString& aCodiceCespite, qint16 naturaPosizione) {
    QString sql = QuerySchedeCespiti(clientName, codiceCategoria, daCodiceCespite, aCodiceCespite, naturaPosizione);
    const bool civile = tipoSchede == 1;
    clsKelmo k;
    k.setMostraReport(true);
    // The civil title as the program has always printed it.
    k.settitoloReport(civile ? QStringLiteral("Stampa schede civllistiche cespiti")
                             : QStringLiteral("Stampa schede fiscali cespiti"));
    k.setnomeReport(mrc::PathApplicazione() + (civile ? QStringLiteral("/Stampa schede civilistiche cespiti.xml")
                                                      : QStringLiteral("/Stampa schede fiscali cespiti.xml")));
    if (k.SelectPrintDestination() == 0) return;
    // A layout that cannot be loaded is reported by the print object, which then sends nothing.
    k.ConnectReportToDB(mrc::ArchivioAzienda, sql, mrc::PasswordDatabase);
    ImpostaSegnaposti(k, codiceCategoria, daCodiceCespite, aCodiceCespite, naturaPosizione);
    const QString importo = mrc::GetFormatoNumero(mrc::Decimali_importi);
    const QStringList campi =
        civile ? QStringList{"txtValoreCespiteCiv", "txtAmmCiv", "txtResiduoDaAmmCiv", "txtVenditaDismissioneCiv",
                             "txtPlusValCiv", "txtMinusValCiv", "txtPlusvalenzaReinvestitaCiv", "txtAmmCivTotCesp",
                             "txtAmmCivTotCat", "txtAmmCivTotGen"}
               : QStringList{"txtCostoStoricoFisc", "txtValoreAmmortizzFisc", "txtAmmFisc", "txtAmmFiscDed",
                             "txtResiduoDaAmmFisc", "txtVenditaDismissioneFisc", "txtPlusValFisc", "txtMinusValFisc",
                             "txtPlusvalenzaReinvestitaFisc", "txtAmmFiscTotCesp", "txtAmmFiscDedTotCesp",
                             "txtAmmFiscTotCat", "txtAmmFiscDedTotCat", "txtAmmFiscTotGen", "txtAmmFiscDedTotGen"};
    for (const QString& c : campi) k.SetOutputFormatCampo(c, importo);
    Mostra(k);
}

} // namespace ravo::client
