// The journal-entry window after a save whose causal moves fixed assets: the
// movement window of the registration, on its linked movement or prefilled with a
// new one, found by class name in the window registry.
#include "assets/clsCausaliCespiti.h"
#include "assets/clsCespitiMovimenti.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FormRegistry.h"
#include "controls/cWaitForMDI.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/BarraRecord.h"
#include "fields/modFormattazioneCampi.h"
#include "frmPrimaNota.h"
#include "inputs/CambioBox.h"
#include "inputs/CampoComposto.h"
#include "inputs/TextBoxDate.h"
#include "registry/clsClientiFornitori.h"
#include "runtime/VbRuntime.h"
#include "setup/clsTabRiferimenti.h"
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <cmath>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace mcr = modComuniRavo;

namespace {

// Both the test for the window's existence and its creation use this name, which must match the
// one in the registry.
const QString kMovimenti = QStringLiteral("frmCespitiMovimenti");

// Finds a control by its Qt object name, at any depth below the window, and gives null when there
// is none. A control renamed in the other window is thus missed at run time, not at compile time.
QWidget* controllo(QWidget* f, const char* nome) { return f->findChild<QWidget*>(QString::fromLatin1(nome)); }

// Writes a text into a control of the other window. qobject_cast of a null pointer is null, so a
// missing control, or one of another kind, is passed over without a message.
void scrivi(QWidget* f, const char* nome, const QString& testo) {
    QWidget* c = controllo(f, nome);
    if (auto* composto = qobject_cast<CampoComposto*>(c)) {
        // A text the box's mask refuses leaves the box as it is.
        try {
            composto->SetText(testo);
        } catch (const std::exception&) {
        }
    } else if (auto* e = qobject_cast<QLineEdit*>(c)) e->setText(testo);
}

} // namespace

// Turns the causal's fixed-asset code into the default asset causal of the reference table. An
// empty result means that there is none.
QString frmPrimaNota::GetCausaleCespitiOperativita(const QString& operativita) {
    RiferimentiAmmortamenti r;
    objTabRiferimenti->GetRiferimentiAmmortamenti(r);
    const float tipo = mcr::ConvertiInSingle(Variant(operativita));
    // Only whole numbers may reach the switch: 2.5 would otherwise be cut to 2 and taken for a
    // disposal.
    if (tipo == 0 || tipo != std::floor(tipo)) return {};
    switch (int(tipo)) {
    case 1: return r.CausAmAcquisto;
    case 2: return r.CausAmDismissione;
    case 3: return r.CausAmManutenzione;
    case 4: return r.CausAmRivalutazione;
    case 5: return r.CausAmSvalutazione;
    case 6: return r.CausAmOneriSpese;
    case 8: return r.CausAmPlusvalReinvestita;
    case 11: return r.CausAmAmmOrd;
    case 12: return r.CausAmAmmAnt;
    case 13: return r.CausAmVarFondoAmmOrd;
    case 14: return r.CausAmVarFondoAmmAnt;
    default: return {};   // 7, 9, 10 have no default causal
    }
}

// Opens the movement window for the registration just saved. Every path returns true, also when
// the causal moves no assets or the window cannot be created, so the result never tells whether a
// movement was made.
bool frmPrimaNota::MovimentaCespiti() {
    const QString operativita = str_OperativitaCespiti.trimmed();
    if (operativita.isEmpty() || operativita == QLatin1String("0")) return true;
    if (!FormRegistry::Exists(kMovimenti)) return true;
    QPointer<QWidget> mov;
    {
        Clessidra clessidra;
        const qint32 numero = objCespitiMovimenti->GetNumeroMovimentoByNumeroReg(txtNumeroReg->text());
        mov = FormRegistry::Create(kMovimenti);
        if (!mov) return true;
        // Zero means that no movement is linked to this registration yet, and a new one is
        // prepared in the other branch.
        if (numero != 0) {
            // The stored movement is loaded as it is.
            scrivi(mov, "txtNumeroMovimento", QString::number(numero));
            // The other window is known here only as a QWidget, so its method is called by name.
            // The direct connection runs it at once, after the number has been written and before
            // the title is set.
            QMetaObject::invokeMethod(mov, "txtDataMovimento_GotFocus", Qt::DirectConnection);
            mov->setWindowTitle(QStringLiteral("Prima nota -> Rettifica movimenti cespiti"));
        } else {
            const QString causale = GetCausaleCespitiOperativita(operativita);
            // Without a number the window only asks for one.
            QMetaObject::invokeMethod(mov, "txtDataMovimento_GotFocus", Qt::DirectConnection);
            scrivi(mov, "txtCodCausale", causale);
            scrivi(mov, "txtDesCausale", vb::AsText(objCausaliCespiti->GetDescrizione(Variant(causale))));
            // The layout is adapted to the causal before the registration's data are written, so
            // the fields below are filled in a window already set for that causal.
            QMetaObject::invokeMethod(mov, "SincronizeLayoutControlsToParametriCausaleCespiti", Qt::DirectConnection,
                                      Q_ARG(QString, causale));
            scrivi(mov, "txtDataMovimento", txtDataReg->Text());
            scrivi(mov, "txtDataCompetenza", txtDataComp->Text());
            scrivi(mov, "txtNumReg", txtNumeroReg->text());
            scrivi(mov, "txtDataDoc", txtDataDoc->Text());
            scrivi(mov, "txtNumeroDoc", txtNumeroDoc->text());
            scrivi(mov, "txtSerieDoc", txtSerieDoc->text());
            QString indicatore, codice;
            GetCliForRegistrazione(indicatore, codice);
            // A party is copied only with indicator C or F; otherwise both party fields keep what
            // the new window gave them.
            if (indicatore == QLatin1String("C") || indicatore == QLatin1String("F")) {
                scrivi(mov, "txtCliFor", codice);
                scrivi(mov, "txtRagioneSociale",
                       vb::AsText(objClientiFornitori->GetRagioneSocialeCliFor(Variant(indicatore), Variant(codice))));
            }
            scrivi(mov, "txtCodValuta", txtCodValuta->text());
            scrivi(mov, "txtDesValuta", txtDesValuta->text());
            const QString cambio = txtCambio->Text();
            // A rate that converts to zero, as when the field is empty, is passed on as a
            // formatted 1.
            scrivi(mov, "txtCambio",
                   mcr::ConvertiInDouble(Variant(cambio)) == 0 ? mcr::FormattaCambio(Variant(1)) : cambio);
            mov->setWindowTitle(QStringLiteral("Prima nota -> Generazione movimenti cespiti"));
        }
        // The document's taxable amount with the non-deductible VAT that goes to cost.
        if (QWidget* l = controllo(mov, "lblImponibileDoc")) l->setVisible(true);
        if (QWidget* t = controllo(mov, "txtImponibileDoc")) t->setVisible(true);
        // Written for a linked movement as well as for a new one. With a taxable amount of 1000
        // and 40 of non-deductible VAT the field shows 1040.
        scrivi(mov, "txtImponibileDoc",
               mcr::FormattaImporto(Variant(GetTotaleImponibile() + GetTotaleIvaIndeducibile())));
        if (auto* barra = mov->findChild<ActiveBar*>(QStringLiteral("acbControlli"))) {
            const auto strumento = [&](const char* nome, bool visibile) {
                if (ActiveBarTool* t = barra->Tool(QStringLiteral("tlbStandard"), QString::fromLatin1(nome)))
                    t->setVisible(visibile);
            };
            // The toolbar is cut down in both cases: the tools for other records, new, delete and
            // restore go, while save-and-return and close stay. A tool that the bar lacks is
            // skipped.
            for (const char* nome : {"mnuPrecedente", "mnuSuccessivo", "mnuNuovo", "mnuCancella", "mnuRipristina"})
                strumento(nome, false);
            for (const char* nome : {"mnuSalvaRitorna", "mnuChiudi"}) strumento(nome, true);
        }
    }
    mrc::MostraFiglio(mov);
    if (QWidget* data = controllo(mov, "txtDataMovimento")) mfc::ImpostaFocus(data);
    // Disabled only once the movement window really exists.
    if (!mov) return true;
    // This window is disabled before it is handed over together with its child, and this method
    // does not enable it again itself.
    setEnabled(false);
    cWaitForMDI attesa;
    attesa.setChildForm(mov, this);
    return true;
}

} // namespace ravo::client
