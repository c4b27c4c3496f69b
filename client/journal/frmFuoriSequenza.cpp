#include "frmFuoriSequenza.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "runtime/Variant.h"
#include "ui/UserInterface.h"
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace mcr = modComuniRavo;

frmFuoriSequenza::frmFuoriSequenza(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFuoriSequenza"));
    setWindowTitle(QStringLiteral("Numero protocollo fuori sequenza"));
    setModal(true);
    auto* lay = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("Il nuovo numero di protocollo è: "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtNumeroDoc = new QLineEdit(this);
    txtNumeroDoc->setObjectName(QStringLiteral("txtNumeroDoc"));
    cmdOk = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("&Annulla"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    lay->addWidget(Label1, 0, 0);
    lay->addWidget(txtNumeroDoc, 0, 1);
    lay->addWidget(cmdOk, 1, 0);
    lay->addWidget(cmdCancel, 1, 1);

    FormEvents* ev = FormEvents::install(this);
    ev->onGotFocus(txtNumeroDoc, [this] { mrc::EvidenziaCampo(txtNumeroDoc); });
    ev->onLostFocus(txtNumeroDoc, [this] { mrc::RipristinaCampo(txtNumeroDoc); });
    ev->onKeyPress(txtNumeroDoc, [this](int& k) { mfc::KeyPressSoloCifre(txtNumeroDoc, k); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmFuoriSequenza::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    mfc::CentraForm(this);
}

void frmFuoriSequenza::cmdOk_Click() {
    if (mcr::ConvertiInCurrency(Variant(txtNumeroDoc->text())) == Currency()) {
        Beep();
        MsgBox(QStringLiteral("Campo obbligatorio."), vbExclamation, windowTitle());
        txtNumeroDoc->setText(str_Numero_Proposto);
        mfc::ImpostaFocus(txtNumeroDoc);
        return;
    }
    // Written as typed: the opener's change marks its registration as changed.
    const QString campo = str_Tipo_registro_IVA == QLatin1String("2") ? QStringLiteral("txtProtocollo")
                                                                       : QStringLiteral("txtNumeroDoc");
    if (Form_Padre)
        for (QLineEdit* e : Form_Padre->findChildren<QLineEdit*>(campo))
            if (e->window() != this) {
                e->setText(txtNumeroDoc->text());
                break;
            }
    accept();
}

} // namespace ravo::client
