// The depreciation-plan print; see frmStampaPianoAmm.h.
#include "assetprocessing/frmStampaPianoAmm.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include "core/modComuniRavo.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "print/clsKelmo.h"
#include "runtime/VbRuntime.h"
#include "setup/clsProgAzienda.h"
#include "ui/UserInterface.h"
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QStringList>
#include <cmath>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;
namespace mcs = ravo::modComuniRavo;

frmStampaPianoAmm::frmStampaPianoAmm(QWidget* parent)
    : FinestraSchedeCespiti(QStringLiteral("frmStampaPianoAmm"), QStringLiteral("Stampa piano di ammortamento"), 1,
                            false, parent),
      m_progAzienda(std::make_unique<clsProgAzienda>()) {
    m_progAzienda->cn = mrc::ConnessioneAziendaAttiva();
    dsp::Etichetta(QStringLiteral("lblAnno"), QStringLiteral("Anno"), fraSelezioni, 240, Riga(0));
    cmbAnno = dsp::Lista(QStringLiteral("cmbAnno"), fraSelezioni, kColonnaCampo, Riga(0), 1200);
    cmbAnno->setEditable(true);
    cmbAnno->setInsertPolicy(QComboBox::NoInsert);
    setTabOrder(cmbAnno, cmbTipoSchede);
    eventi()->onGotFocus(cmbAnno, [this] { MsgBar(QStringLiteral("Indicare l'esercizio desiderato per la stampa."), 1); });
    Init_Controlli();
    Inizializza(cmbAnno);
}

frmStampaPianoAmm::~frmStampaPianoAmm() = default;

void frmStampaPianoAmm::Init_Controlli() {
    cmbAnno->clear();
    // From 2000 to the year after the current one; any other year can be typed.
    for (int a = 2000; a <= QDate::currentDate().year() + 1; ++a) cmbAnno->addItem(QString::number(a));
    cmbAnno->setCurrentIndex(-1);
    InizializzaListe();
    ProponiAnnoUltimoCalcolo();
}

void frmStampaPianoAmm::ProponiAnnoUltimoCalcolo() {
    const Variant data = m_progAzienda->GetDataUltimoCalcoloAmm();
    if (vb::IsDate(data)) cmbAnno->setEditText(QString::number(vb::CDate(data).date().year()));
    else cmbAnno->setEditText(QString());
}

qint16 frmStampaPianoAmm::AnnoDaTesto(const QString& testo) {
    const float anno = mcr::ConvertiInSingle(Variant(testo));
    if (!std::isfinite(anno) || anno < -32768.0f || anno > 32767.0f) return 0;
    return qint16(std::lrint(anno));
}

void frmStampaPianoAmm::Elabora() {
    if (cmbAnno->currentText().isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Campo obbligatorio"), vbExclamation, windowTitle());
        mfc::ImpostaFocus(cmbAnno);
        return;
    }
    CostruisciSchede();
    StampaReportPianoAmmortamento(mcr::GetNomeComputer2(), AnnoDaTesto(cmbAnno->currentText()),
                                  qint16(cmbTipoSchede->currentIndex()), txtCodiceCategoria->text(),
                                  txtCodiceCespite[0]->text(), txtCodiceCespite[1]->text(),
                                  qint16(cmbNatura->currentIndex()));
}

QString frmStampaPianoAmm::QueryPianoAmmortamento(const QString& clientName, qint16 anno,
                                                  const QString& codiceCategoria, const QString& daCodiceCespite,
                                                  const QString& aCodiceCespite, qint16 naturaPosizione) {
    const auto somma = [](const char* a, const char* b, const char* alias) {
        return QStringLiteral("coalesce(w.[%1], 0) + coalesce(w.[%2], 0) AS [%3]")
            .arg(QLatin1String(a), QLatin1String(b), QLatin1String(alias));
    };
    const QString intangibile = QStringLiteral("CASE WHEN k.[IndNatura] = 1 THEN 1 ELSE 0 END");
    QStringList col;
    col << QStringLiteral("w.[ClientName]") << QStringLiteral("k.[IndNatura]")
        << QStringLiteral("CASE WHEN k.[IndNatura] = 1 THEN 'BENI IMMATERIALI' ELSE 'BENI MATERIALI' END AS [DesNatura]")
        << QStringLiteral("c.[CodiceCategoria]") << QStringLiteral("k.[DescrizioneCategoria]")
        << QStringLiteral("w.[CodiceCespite]") << QStringLiteral("c.[DescrizioneCespite]") << QStringLiteral("w.[Anno]")
        << QStringLiteral("w.[DataAcquisto]") << QStringLiteral("w.[ValoreCespiteFiscNoLimite] AS [CostoStoricoFisc]")
        << QStringLiteral("w.[ValoreCespiteFisc] AS [ValoreAmmortizzFisc]") << QStringLiteral("w.[PercAmmOrdFisc]")
        << QStringLiteral("w.[PercAmmAntFisc]") << somma("AmmOrdFisc", "AmmAntFisc", "AmmFisc")
        << somma("AmmOrdFiscDed", "AmmAntFiscDed", "AmmFiscDed") << QStringLiteral("w.[FondoAmmOrdFisc]")
        << QStringLiteral("w.[FondoAmmAntFisc]") << QStringLiteral("w.[ResiduoDaAmmFisc]")
        << QStringLiteral("w.[DataVendita]") << QStringLiteral("w.[VenditaDismissioneFisc]")
        << somma("PlusvalenzaFisc", "RettificaPlusvalenzaFisc", "PlusValFisc")
        << somma("MinusvalenzaFisc", "RettificaMinusvalenzaFisc", "MinusValFisc")
        << QStringLiteral("w.[PlusvalenzaReinvestitaFisc]") << QStringLiteral("w.[ValoreCespiteCiv]")
        << QStringLiteral("w.[PercAmmOrdCiv]") << QStringLiteral("w.[PercAmmAntCiv]")
        << somma("AmmOrdCiv", "AmmAntCiv", "AmmCiv") << QStringLiteral("w.[FondoAmmOrdCiv]")
        << QStringLiteral("w.[FondoAmmAntCiv]") << QStringLiteral("w.[ResiduoDaAmmCiv]")
        << QStringLiteral("w.[VenditaDismissioneCiv]") << somma("PlusvalenzaCiv", "RettificaPlusvalenzaCiv", "PlusValCiv")
        << somma("MinusvalenzaCiv", "RettificaMinusvalenzaCiv", "MinusValCiv")
        << QStringLiteral("w.[PlusvalenzaReinvestitaCiv]");
    QStringList condizioni = CondizioniSchede(clientName, codiceCategoria, daCodiceCespite, aCodiceCespite, naturaPosizione);
    condizioni << QStringLiteral("(w.[Anno] = %1)").arg(mcs::ImportoSQL(Variant(anno)));
    // Tangible goods before intangible ones, by the same test that names the group:
    // a category of another nature, or none, prints among the tangible goods.
    return QStringLiteral("SELECT ") + col.join(QStringLiteral(", ")) + QLatin1Char(' ') + OrigineSchede() +
           QStringLiteral(" WHERE (") + condizioni.join(QStringLiteral(" AND ")) + QStringLiteral(") ORDER BY ") +
           intangibile +
           QStringLiteral(", k.[CodiceCategoria] NULLS FIRST, c.[CodiceCategoria] NULLS FIRST, w.[CodiceCespite], "
                          "w.[Anno];");
}

void frmStampaPianoAmm::StampaReportPianoAmmortamento(const QString& clientName, qint16 anno, qint16 tipoSchede,
                                                      const QString& codiceCategoria, const QString& daCodiceCespite,
                                                      const QString& aCodiceCespite, qint16 naturaPosizione) {
    QString sql = QueryPianoAmmortamento(clientName, anno, codiceCategoria, daCodiceCespite, aCodiceCespite,
                                         naturaPosizione);
    const bool civile = tipoSchede == 1;
    clsKelmo k;
    k.setMostraReport(true);
    k.settitoloReport(civile ? QStringLiteral("Stampa piano di ammortamento civilistico")
                             : QStringLiteral("Stampa piano di ammortamento fiscale"));
    k.setnomeReport(mrc::PathApplicazione() + (civile ? QStringLiteral("/Stampa piano amm civilistico.xml")
                                                      : QStringLiteral("/Stampa piano amm fiscale.xml")));
    if (k.SelectPrintDestination() == 0) return;
    // A layout that cannot be loaded is reported by the print object, which then sends nothing.
    k.ConnectReportToDB(mrc::ArchivioAzienda, sql, mrc::PasswordDatabase);
    ImpostaSegnaposti(k, codiceCategoria, daCodiceCespite, aCodiceCespite, naturaPosizione);
    const QString importo = mrc::GetFormatoNumero(mrc::Decimali_importi);
    const QString aliquota = mrc::GetFormatoNumero(2);
    const QString s = civile ? QStringLiteral("Civ") : QStringLiteral("Fisc");
    const std::vector<std::pair<QString, QString>> formati = {
        {QStringLiteral("txtCostoStoricoFisc"), importo},
        {civile ? QStringLiteral("txtValoreCespiteCiv") : QStringLiteral("txtValoreAmmortizzFisc"), importo},
        {QStringLiteral("txtPercAmmOrd") + s, aliquota},
        {QStringLiteral("txtPercAmmAnt") + s, aliquota},
        {QStringLiteral("txtAmm") + s, importo},
        {QStringLiteral("txtFondoAmmOrd") + s, importo},
        {QStringLiteral("txtFondoAmmAnt") + s, importo},
        {QStringLiteral("txtResiduoDaAmm") + s, importo},
        {QStringLiteral("txtAmm") + s + QStringLiteral("TotCat"), importo},
        {QStringLiteral("txtAmm") + s + QStringLiteral("TotNat"), importo},
        {QStringLiteral("txtAmm") + s + QStringLiteral("TotGen"), importo},
    };
    for (const auto& [campo, formato] : formati) k.SetOutputFormatCampo(campo, formato);
    Mostra(k);
}

} // namespace ravo::client
