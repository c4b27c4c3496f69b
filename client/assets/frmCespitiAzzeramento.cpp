// The fixed-asset movement reset window.
#include "client/assets/frmCespitiAzzeramento.h"
#include "assets/clsCespitiMovimenti.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "ui/UserInterface.h"
#include <QCheckBox>
#include <QLineEdit>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

namespace {
const QString kCaption = QStringLiteral("Azzeramento cespiti");
const char* const kOpzioni[] = {"Cancellazione di tutti i movimenti dei cespiti per tutti gli esercizi",
                                "Cancellazione dei soli movimenti di ammortamento per tutti gli esercizi",
                                "Cancellazione dei soli movimenti di ammortamento per l'esercizio"};
} // namespace

frmCespitiAzzeramento::frmCespitiAzzeramento(QWidget* parent)
    : FinestraElaborazione(QStringLiteral("frmCespitiAzzeramento"), kCaption, Comando::Elabora, parent),
      m_movimenti(std::make_unique<clsCespitiMovimenti>()) {
    m_movimenti->cn = mrc::ConnessioneAziendaAttiva();
    QWidget* s = superficie();
    GroupBox* fra = dsp::Riquadro(QStringLiteral("Frame1"), QString(), s, 120, 60, 8400, 1500);
    const int righe[] = {1020, 660, 300};   // option 2 on the first line, option 0 on the third
    for (int i = 0; i < 3; ++i)
        chkElaborazione[size_t(i)] = dsp::Casella(QStringLiteral("chkElaborazione(%1)").arg(i),
                                                  QString::fromUtf8(kOpzioni[i]), fra, 240, righe[i], 6600);
    txtAnno = dsp::Testo(QStringLiteral("txtAnno"), fra, 6960, 300, 735, 4);
    txtAnno->setEnabled(false);
    DimensioneSuperficie(8640, 1680);

    FormEvents* ev = eventi();
    Suggerimento(txtAnno, QStringLiteral("Indicare l'anno per l'azzeramento."));
    ev->onKeyPress(txtAnno, [this](int& k) { mfc::KeyPressSoloCifre(txtAnno, k); });
    for (int i = 0; i < 3; ++i) {
        Suggerimento(chkElaborazione[size_t(i)], QString::fromUtf8(kOpzioni[i]), false);
        connect(chkElaborazione[size_t(i)], &QCheckBox::clicked, this, [this, i] {
            if (i == 2) mfc::AbilitaControllo(txtAnno);
            else mfc::DisabilitaControllo(txtAnno, false);
        });
    }
    Inizializza(chkElaborazione[2]);
}

frmCespitiAzzeramento::~frmCespitiAzzeramento() = default;

void frmCespitiAzzeramento::Opzione(bool tutti, qint16 anno) {
    const db::ConnectionPtr& cn = m_movimenti->cn;
    const QString righe = QStringLiteral("CespitiMovimentiRighe"), testate = QStringLiteral("CespitiMovimentiTestate");
    auto stato = [&](const QString& tabella) {
        MsgBar(tutti ? QStringLiteral("Cancellazione di tutti i movimenti dalla tabella '%1'").arg(tabella)
                     : QStringLiteral("Cancellazione dei movimenti di ammortamento dalla tabella '%1'").arg(tabella),
               0);
    };
    QString fallita;
    cn->BeginTrans();
    try {
        stato(righe);
        const bool okRighe = tutti ? m_movimenti->AzzeraCespitiMovimentiRighe()
                                   : m_movimenti->CancellaAmmortamentiCespitiMovimentiRighe(anno);
        if (!okRighe) fallita = righe;
        if (fallita.isEmpty()) {
            stato(testate);
            const bool okTestate = tutti ? m_movimenti->AzzeraCespitiMovimentiTestate()
                                         : m_movimenti->CancellaAmmortamentiCespitiMovimentiTestate(anno);
            if (!okTestate) fallita = testate;
        }
    } catch (...) {
        try { cn->RollbackTrans(); } catch (...) {}
        throw;
    }
    if (fallita.isEmpty()) {
        cn->CommitTrans();
        return;
    }
    // The option is undone whole; the message comes after the rollback.
    cn->RollbackTrans();
    mcr::MousePointerDefault();
    Beep();
    MsgBox(tutti ? QStringLiteral("Riscontrato errori in fase azzeramento della tabella '%1'.").arg(fallita)
                 : QStringLiteral("Riscontrato errori in fase di cancellazione dei movimenti di ammortamento nella "
                                  "tabella '%1'.")
                       .arg(fallita),
           vbExclamation, kCaption);
    mcr::MousePointerClessidra();
}

void frmCespitiAzzeramento::Elabora() {
    if (!chkElaborazione[0]->isChecked() && !chkElaborazione[1]->isChecked() && !chkElaborazione[2]->isChecked()) {
        Beep();
        MsgBox(QStringLiteral("Selezionare almeno una elaborazione"), vbExclamation, kCaption);
        return;
    }
    Beep();
    if (MsgBox(QStringLiteral("Stai procedendo alla cancellazione dei dati selezionati. Desideri continuare?"),
               vbYesNo | vbQuestion, kCaption) != vbYes)
        return;
    mcr::MousePointerClessidra();
    try {
        if (chkElaborazione[0]->isChecked()) Opzione(true, 0);
        if (chkElaborazione[1]->isChecked()) Opzione(false, 0);
        if (chkElaborazione[2]->isChecked()) {
            const qint16 anno = qint16(mcr::ConvertiInLong(Variant(txtAnno->text().trimmed())));
            if (anno == 0) {
                mcr::MousePointerDefault();
                Beep();
                MsgBox(QStringLiteral("Campo obbligatorio."), vbExclamation, kCaption);
                mfc::ImpostaFocus(txtAnno);
                return;
            }
            Opzione(false, anno);
        }
    } catch (...) {
        mcr::MousePointerDefault();
        throw;
    }
    MsgBar(QString(), 0);
    mcr::MousePointerDefault();
    Beep();
    MsgBox(QStringLiteral("Elaborazione completata con successo"), vbExclamation, kCaption);
}

} // namespace ravo::client
