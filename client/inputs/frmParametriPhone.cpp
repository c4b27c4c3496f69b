#include "frmParametriPhone.h"
#include "GroupBox.h"
#include "common/clsIni.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/StatusBar.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace ravo::client {

namespace {
const QString kSezione = QStringLiteral("ParametriGenerali");
const QString kChiave = QStringLiteral("PrefissoCentralino");

clsIni ini() {
    clsIni i;
    i.setFileName(frmParametriPhone::FileImpostazioni());
    i.setApplicationKey(kSezione);
    return i;
}
} // namespace

QString frmParametriPhone::FileImpostazioni() { return modRavoClient::PathApplicazione() + QStringLiteral("/Phone.ini"); }

frmParametriPhone::frmParametriPhone(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmParametriPhone"));
    setWindowTitle(QStringLiteral("Parametri"));
    setModal(true);

    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    b->addTool(QStringLiteral("mnuOk"), QStringLiteral("&Ok"), QStringLiteral("Conferma i parametri"));
    b->addTool(QStringLiteral("mnuAnnulla"), QStringLiteral("&Annulla"), QStringLiteral("Esce senza salvare"));

    auto* gruppo = new GroupBox(this);
    gruppo->setObjectName(QStringLiteral("fraCombinatore"));
    gruppo->SetCaption(QStringLiteral("Combinatore telefonico"));
    auto* g = new QGridLayout(gruppo);
    g->setContentsMargins(10, 22, 10, 10);
    auto* etichetta = new QLabel(QStringLiteral("Prefisso per la linea esterna"), gruppo);
    etichetta->setObjectName(QStringLiteral("lblPrefissoCentralino"));
    txtPrefissoCentralino = new QLineEdit(gruppo);
    txtPrefissoCentralino->setObjectName(QStringLiteral("txtPrefissoCentralino"));
    txtPrefissoCentralino->setToolTip(
        QStringLiteral("Inserire il numero per la linea esterna, e una virgola per una pausa di attesa di un secondo"));
    g->addWidget(etichetta, 0, 0);
    g->addWidget(txtPrefissoCentralino, 0, 1);

    auto* v = new QVBoxLayout(this);
    v->addWidget(gruppo);
    stbStato = new StatusBar(this);
    stbStato->setObjectName(QStringLiteral("stbStato"));
    stbStato->setSizeGripEnabled(false);
    stbStato->AddPanel(QStringLiteral("pnlMessaggi"));
    v->addWidget(stbStato);
    acbControlli->attach(static_cast<QWidget*>(this));
    modRavoClient::ImpostaScorciatoieTastiera(acbControlli);

    FormEvents* fe = FormEvents::install(this);
    fe->onGotFocus(txtPrefissoCentralino, [this] {
        MsgBar(QStringLiteral(" Digitare il prefisso telefonico per la linea esterna (per centralini telefonici)"));
        modRavoClient::EvidenziaCampoBis(txtPrefissoCentralino);
    });
    fe->onLostFocus(txtPrefissoCentralino, [this] { modRavoClient::RipristinaCampo(txtPrefissoCentralino); });
    fe->onFormKeyPress([this](int& k) { modFormattazioneCampi::KeyPressFormOk(this, k); });
    connect(acbControlli, &ActiveBar::ToolClick, this, [this, fe](ActiveBarTool* t) {
        if (t->Name() == QLatin1String("mnuOk")) {
            if (fe->ValidateActiveControl()) Ok();
        } else if (t->Name() == QLatin1String("mnuAnnulla")) {
            reject();
        }
    });

    CaricaImpostazioni();
    MsgBar(QString());
}

void frmParametriPhone::CaricaImpostazioni() {
    if (!modComuniRavo::EsisteFile(FileImpostazioni())) return;
    txtPrefissoCentralino->setText(ini().GetValueAllowStringEmpty(kChiave, QString()).trimmed());
}

void frmParametriPhone::SalvaImpostazioni() { ini().SetValue(kChiave, txtPrefissoCentralino->text().trimmed()); }

void frmParametriPhone::Ok() {
    SalvaImpostazioni();
    accept();
}

void frmParametriPhone::MsgBar(const QString& testo, int pausa) { stbStato->MsgBar(testo, pausa); }

void frmParametriPhone::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    modFormattazioneCampi::CentraForm(this);
}

} // namespace ravo::client
