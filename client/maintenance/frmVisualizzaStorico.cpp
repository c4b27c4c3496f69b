#include "client/maintenance/frmVisualizzaStorico.h"
#include "common/modRavoClient.h"
#include "controls/FlexGrid.h"
#include "inputs/TextBoxDate.h"
#include "maintenance/clsVisualizzaStorico.h"
#include <QLineEdit>

namespace ravo::client {

namespace mrc = modRavoClient;

namespace {
FinestraMastrini::Varianti varianti() {
    FinestraMastrini::Varianti v;
    v.riferimenti = v.dataPredefinita = v.ultimoScarico = v.saldiCompleti = v.stampa = v.opzioniGriglia = v.f3CliFor =
        false;
    return v;
}
} // namespace

frmVisualizzaStorico::frmVisualizzaStorico(QWidget* parent)
    : FinestraMastrini(QStringLiteral("frmVisualizzaStorico"), QStringLiteral("Visualizza mastrini storico di prima nota"),
                       varianti(), parent) {
    objVisualizzaStorico = std::make_unique<clsVisualizzaStorico>();
    objVisualizzaStorico->cn = mrc::ConnessioneAziendaAttiva();
    Completa();
}

frmVisualizzaStorico::~frmVisualizzaStorico() = default;

bool& frmVisualizzaStorico::Break() { return objVisualizzaStorico->Break; }

std::vector<FinestraMastrini::Colonna> frmVisualizzaStorico::Colonne() const {
    constexpr int c = FlexGrid::flexAlignCenterCenter, l = FlexGrid::flexAlignLeftCenter,
                  r = FlexGrid::flexAlignRightCenter;
    const QString importo = QStringLiteral("###,###,##0.00");
    return {{QString(), 400, c, {}},
            {QStringLiteral("N. Reg."), 600, c, {}},
            {QStringLiteral("Data Reg."), 800, c, {}},
            {QStringLiteral("Data Com."), 800, c, {}},
            {QStringLiteral("Cau."), 400, c, {}},
            {QStringLiteral("Descrizione"), 2500, l, {}},
            {QString(), 100, l, {}},
            {QStringLiteral("N.Doc"), 600, r, {}},
            {QStringLiteral("S.Doc."), 550, l, {}},
            {QStringLiteral("Data Doc."), 800, c, {}},
            {QStringLiteral("Importo"), 950, r, importo},
            {QStringLiteral("Dare"), 950, r, importo},
            {QStringLiteral("Avere"), 950, r, importo},
            {QStringLiteral("Progress."), 1300, r, {}},
            {QStringLiteral("Protoc."), 600, r, {}},
            {QStringLiteral("Simbol."), 600, c, {}},
            {QStringLiteral("Importo val."), 1800, r, {}},
            {QStringLiteral("Cambio"), 1000, r, QStringLiteral("###,###,##0.00000")},
            {QStringLiteral("ID Progress."), 1000, c, {}}};
}

void frmVisualizzaStorico::Carica(FormVisualizzaMastrini& vista, const QString& indicatore) {
    objVisualizzaStorico->VisualizzaMastriniStorico(vista, Variant(txtDaData->Text()), Variant(txtAData->Text()),
                                                    Variant(txtSottoconto->text()), Variant(indicatore),
                                                    Variant(txtCliFor->text()));
}

QString frmVisualizzaStorico::SuggerimentoGriglia() const {
    return QStringLiteral("Premere F3 per aprire scrittura da storico prima nota");
}

void frmVisualizzaStorico::ApriRiga() {
    if (NumeroRiga(18) == 0) return;
    ApriSuRiga(QStringLiteral("frmStoricoPrimaNota"), "txtProgressivo", vsMovimenti->TextMatrix(vsMovimenti->Row(), 18),
               "txtCodCausale_GotFocus");
}

} // namespace ravo::client
