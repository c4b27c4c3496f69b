// The payments of one due date; see frmScadenzePagamenti.h.
#include "client/duedates/frmScadenzePagamenti.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "duedates/clsScadenze.h"
#include "client/duedates/frmPagamento.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/TextBoxDate.h"
#include "inputs/ValutaBox.h"
#include "registry/clsValute.h"
#include "runtime/VbRuntime.h"
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

// The base class is constructed first, so vsPagamenti, which is not created in this body, must
// already exist when the layout below takes it in. Init_Griglie and MsgBar come last, once the
// grid, the totals and the status bar are all in place.
frmScadenzePagamenti::frmScadenzePagamenti(QWidget* parent)
    : FinestraPagamenti(QStringLiteral("frmScadenzePagamenti"),
                        QStringLiteral("Elenco incassi/pagamenti effetto collegati alla prima nota"), false, parent) {
    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    b->addTool(QStringLiteral("mnuChiudi"), QStringLiteral("Chiudi"), QStringLiteral("Chiudi"))
        ->setDescription(QStringLiteral("Chiude il form"));
    // The tool is recognised by its name, not its caption, so a renamed tool must be renamed here
    // too. With this as the context object, the connection ends with the window.
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) {
        if (t->Name() == QLatin1String("mnuChiudi")) close();
    });

    auto* testa = new QWidget(this);
    testa->setObjectName(QStringLiteral("picTesta"));
    testa->setFixedHeight(mrc::TwipInPixel(480));
    dsp::Etichetta(QStringLiteral("lblProgressivoScadenza"), QStringLiteral("Progressivo effetto"), testa, 120, 120);
    txtProgressivoScadenza = dsp::Testo(QStringLiteral("txtProgressivoScadenza"), testa, 1800, 80, 1100, 10);

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedHeight(mrc::TwipInPixel(480));
    const char* const etichette[] = {"Importo scadenza", "Importo pagato", "Importo residuo"};
    // Each label and box pair takes a slot of 3300 twips. For i = 2 the label starts at 120 + 6600
    // = 6720 and its box at 8220; the minimum width set further down, 120 + 3 * 3300 = 10020, has
    // to follow any change to the slot.
    for (int i = 0; i < 3; ++i) {
        const int left = 120 + i * 3300;
        lblSaldi[size_t(i)] =
            dsp::Etichetta(QStringLiteral("lblSaldi(%1)").arg(i), QString::fromLatin1(etichette[i]), Picture1, left, 120);
        auto* t = new ValutaBox(Picture1);
        t->setObjectName(QStringLiteral("txtTotali(%1)").arg(i));
        dsp::Posiziona(t, left + 1500, 80, 1600);
        txtTotali[size_t(i)] = t;
    }

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(mrc::TwipInPixel(60));
    lay->addWidget(testa);
    lay->addWidget(vsPagamenti, 1);
    lay->addWidget(Picture1);
    stbStato = new StatusBar(this);
    stbStato->setObjectName(QStringLiteral("stbStato"));
    stbStato->AddPanel();
    lay->addWidget(stbStato);
    acbControlli->attach(static_cast<QWidget*>(this));
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    mfc::ImpostaControlliForm(this, 315);
    // These four fields are for display: the user cannot edit them, while code still fills them
    // through their setters.
    mfc::DisabilitaControllo(txtProgressivoScadenza);
    for (ValutaBox* t : txtTotali) mfc::DisabilitaControllo(t);
    // The grid fills what the header and the totals leave; the fields stay whole.
    Picture1->setMinimumWidth(mrc::TwipInPixel(120 + 3 * 3300));
    resize(mrc::TwipInPixel(10300), mrc::TwipInPixel(5200));
    Init_Griglie();
    MsgBar(QString());
}

// The widgets are raw pointers owned by their Qt parents, so nothing is deleted here.
frmScadenzePagamenti::~frmScadenzePagamenti() = default;

// The key is the text shown in the header field, so that field must be filled before the payments
// are read.
bool frmScadenzePagamenti::LeggiPagamenti(db::Recordset& T) {
    return objScadenze->LocalizzaRecordPagamenti(T, Variant(txtProgressivoScadenza->text().trimmed()), mrc::clientID,
                                                 mrc::HandleFinestra(this));
}

// Sums the grid rather than the stored payments, so a changed row counts as soon as this runs
// again. With an amount of 1000 and payments of 300 and 200, paid is 500 and residue 500.
void frmScadenzePagamenti::Aggiorna_Totali() {
    // The payments are in the due date's currency: so is its amount, and so the totals.
    Currency pagato;
    QString valuta;
    // Row 0 holds the captions. With no payment rows the loop is skipped and the residue equals
    // the whole amount.
    for (int r = 1; r < vsPagamenti->Rows(); ++r) {
        pagato += mcr::ConvertiInCurrency(Variant(vsPagamenti->TextMatrix(r, 3)));
        // The first row with a currency code decides the format for both totals; amounts are added
        // without conversion.
        if (valuta.isEmpty()) valuta = vsPagamenti->TextMatrix(r, 11).trimmed();
    }
    const Variant codice = valuta.isEmpty() ? Variant() : Variant(valuta);
    // The amount is read back from its box, so the opener must set it before the totals are
    // computed.
    const Currency importo = mcr::ConvertiInCurrency(Variant(txtTotali[0]->Text()));
    // A null result from the formatting becomes blank text.
    auto testo = [](const Variant& v) { return v.isNull() ? QString() : vb::AsText(v); };
    txtTotali[1]->SetText(testo(objValute->FormatValuta(Variant(pagato), codice)));
    // The subtraction uses the summed value, not the formatted text of the paid box. Payments
    // above the amount give a negative residue.
    txtTotali[2]->SetText(testo(objValute->FormatValuta(Variant(importo - pagato), codice)));
}

void frmScadenzePagamenti::PreparaDialogo(frmPagamento& f) {
    // Only the description can change here: amount and date belong to the registration.
    mfc::DisabilitaControllo(f.txtImportoPagatoValuta);
    mfc::DisabilitaControllo(f.txtDataPagamento);
}

} // namespace ravo::client
