#include "client/maintenance/frmVisualizzaMastrini.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/FlexGrid.h"
#include "fields/BarraRecord.h"
#include "inputs/TextBoxDate.h"
#include "ledger/clsSaldiContabili.h"
#include "ledger/clsVisualizzaMastrini.h"
#include "setup/clsProgAzienda.h"
#include <QLineEdit>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

frmVisualizzaMastrini::frmVisualizzaMastrini(QWidget* parent)
    : FinestraMastrini(QStringLiteral("frmVisualizzaMastrini"), QStringLiteral("Visualizza mastrini"), Varianti{},
                       parent) {
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    objVisualizzaMastrini = std::make_unique<clsVisualizzaMastrini>();
    objSaldiContabili = std::make_unique<clsSaldiContabili>();
    objProgAzienda = std::make_unique<clsProgAzienda>();
    objVisualizzaMastrini->cn = objSaldiContabili->cn = objProgAzienda->cn = cn;
    Completa();
}

frmVisualizzaMastrini::~frmVisualizzaMastrini() = default;

bool& frmVisualizzaMastrini::Break() { return objVisualizzaMastrini->Break; }

std::vector<FinestraMastrini::Colonna> frmVisualizzaMastrini::Colonne() const {
    constexpr int c = FlexGrid::flexAlignCenterCenter, l = FlexGrid::flexAlignLeftCenter,
                  r = FlexGrid::flexAlignRightCenter, g = FlexGrid::flexAlignGeneral;
    const QString importo = QStringLiteral("###,###,##0.00");
    return {{QString(), 400, c, {}},
            {QStringLiteral("N. Reg."), 600, c, {}},
            {QStringLiteral("Data Reg."), 800, c, {}},
            {QStringLiteral("Data Com."), 800, c, {}},
            {QStringLiteral("Cau."), 400, c, {}},
            {QStringLiteral("Descrizione"), 2500, l, {}},
            {QString(), 100, l, {}},
            {QStringLiteral("Protoc."), 600, r, {}},
            {QStringLiteral("N.Doc"), 750, r, {}},
            {QStringLiteral("S.Doc."), 550, l, {}},
            {QStringLiteral("Data Doc."), 950, c, {}},
            {QStringLiteral("Importo"), 950, r, importo},
            {QStringLiteral("Dare"), 950, r, importo},
            {QStringLiteral("Avere"), 950, r, importo},
            {QStringLiteral("Progress."), 1300, r, {}},
            {QStringLiteral("Simbol."), 600, c, {}},
            {QStringLiteral("Importo val."), 1800, r, {}},
            {QStringLiteral("Cambio"), 1000, r, QStringLiteral("###,###,##0.00000")},
            {QStringLiteral("T."), 200, g, {}, true},
            {QStringLiteral("RV"), 400, g, {}, true}};
}

void frmVisualizzaMastrini::Carica(FormVisualizzaMastrini& vista, const QString& indicatore) {
    const QString conto = txtSottoconto->text();
    const bool cassa = !conto.isEmpty() && (conto == m_cassa1 || conto == m_cassa2);
    objVisualizzaMastrini->VisualizzaMastrini(vista, *objSaldiContabili, *objProgAzienda, Variant(txtDaData->Text()),
                                              Variant(txtAData->Text()), Variant(conto), Variant(indicatore),
                                              Variant(txtCliFor->text()), Variant(cassa));
}

void frmVisualizzaMastrini::DopoCarica() {
    // The opening row keeps its colour whatever the service painted over it.
    if (vsMovimenti->Rows() > 1)
        vsMovimenti->setCellBackColor(1, 1, 1, vsMovimenti->Cols() - 1, FlexGrid::ColoreVB(ColoreSaldoPrecedente));
}

QString frmVisualizzaMastrini::SuggerimentoGriglia() const {
    return QStringLiteral("Premere F3 per aprire scrittura di prima nota");
}

void frmVisualizzaMastrini::ApriRiga() {
    const double numero = NumeroRiga(1);
    if (numero == 0) return;
    ApriSuRiga(QStringLiteral("frmPrimaNota"), "txtNumeroReg", mcr::FormattaNumeroRegistrazione(Variant(numero)),
               "txtDataReg_GotFocus");
}

void frmVisualizzaMastrini::DoppioClic() {
    const int r = vsMovimenti->Row();
    if (r < 1 || r >= vsMovimenti->Rows() || vsMovimenti->TextMatrix(r, 1).isEmpty()) return;
    if (r < vsMovimenti->Rows() - 1 && vsMovimenti->TextMatrix(r + 1, 0).isEmpty()) {
        // Unfolded already: the rows under it without a number go.
        while (r + 1 < vsMovimenti->Rows() && vsMovimenti->TextMatrix(r + 1, 0).isEmpty()) vsMovimenti->RemoveItem(r + 1);
        return;
    }
    const QString lato =
        mcr::ConvertiInCurrency(Variant(vsMovimenti->TextMatrix(r, 12))).isZero() ? QStringLiteral("A") : QStringLiteral("D");
    Clessidra clessidra;
    ConVista([&](FormVisualizzaMastrini& vista) {
        objVisualizzaMastrini->InserisciContropartiteRegistrazione(
            vista, Variant(qint32(r)), Variant(vsMovimenti->TextMatrix(r, 1)), Variant(vsMovimenti->TextMatrix(r, 18)),
            Variant(vsMovimenti->TextMatrix(r, 19)), Variant(lato));
    });
}

} // namespace ravo::client
