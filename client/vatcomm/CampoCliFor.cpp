// The counterpart code field of the editors; see CampoCliFor.h.
#include "client/vatcomm/CampoCliFor.h"
#include "common/modComuniRavo.h"
#include "fields/CampoCodice.h"
#include "fields/ControlloCampo.h"
#include "fields/FormAnagrafica.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "registry/clsClientiFornitori.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace ravo::client {

namespace mcr = modComuniRavo;

// The handlers keep cliFor by reference and the widgets by pointer, so these must live as long as
// the field can still call them.
void ImpostaCampoCliFor(FormEvents& eventi, QLineEdit* txtCliFor, QLineEdit* txtRagSociale, QLabel* lblCliFor,
                        clsClientiFornitori& cliFor)
{
    // The caption is read at each call, not once here, so a change from "Cliente" to "Fornitore"
    // turns the letter from C to F for both the look-up and the validation.
    const auto lettera = [lblCliFor] { return lblCliFor->text().left(1); };
    ImpostaCampoCodice(
        txtCliFor,
        [lettera](const QString& testo) {
            return FormAnagrafica::ListeF4().F4_ClientiFornitori(Variant(lettera()), Variant(testo), Variant(QString()),
                                                                 Variant(qint16(1)));
        },
        [=, &cliFor](bool& Cancel) {
            Cancel = false;
            const QString codice = mcr::FormattaCodiceAnagrafico(Variant(txtCliFor->text()));
            // The text is rewritten only when the formatting changed it, so a code already in full
            // form triggers no further change signal.
            if (codice != txtCliFor->text()) txtCliFor->setText(codice);
            ControlloCampo controllo(txtCliFor);
            // The look-up receives the address of Cancel, through which it can refuse the code;
            // Cancel starts as false at every validation.
            txtRagSociale->setText(vb::AsText(
                cliFor.GetRagioneSocialeCliFor(Variant(lettera()), Variant(codice), Variant(), &Cancel, &controllo)));
            // Shows a long name from its beginning, since setText leaves the cursor at the end.
            txtRagSociale->setCursorPosition(0);
        });
    eventi.onClick(lblCliFor, [txtCliFor] { EseguiF4(txtCliFor); });
}

void CollegaControparte(QComboBox* cmbControparte, QLabel* lblCliFor)
{
    // With the label as context object, Qt drops the connection when the label is destroyed. An
    // index of -1, as after a clear, keeps the last caption.
    QObject::connect(cmbControparte, qOverload<int>(&QComboBox::currentIndexChanged), lblCliFor, [lblCliFor](int i) {
        if (i == 0) lblCliFor->setText(QStringLiteral("Cliente"));
        else if (i == 1) lblCliFor->setText(QStringLiteral("Fornitore"));
        lblCliFor->adjustSize();
    });
}

void RiempiControparte(QComboBox* cmbControparte)
{
    cmbControparte->clear();
    // The order is relied upon elsewhere: entry 0 must be the customer and entry 1 the supplier,
    // as CollegaControparte and ControparteEsistente go by position.
    cmbControparte->addItems({QStringLiteral("Cliente"), QStringLiteral("Fornitore")});
    cmbControparte->setCurrentIndex(0);
}

QString ControparteEsistente(clsClientiFornitori& cliFor, const QComboBox* cmbControparte, QLineEdit* txtCliFor,
                             const QString& titolo)
{
    // With nothing selected the index is -1, which counts as "C".
    const QString indicatore = cmbControparte->currentIndex() == 1 ? QStringLiteral("F") : QStringLiteral("C");
    if (cliFor.ExistClienteFornitore(Variant(indicatore), Variant(txtCliFor->text()))) return indicatore;
    Beep();
    MsgBox(QStringLiteral("Codice inesistente."), vbExclamation, titolo);
    modFormattazioneCampi::ImpostaFocus(txtCliFor);
    // The empty string is the sign of refusal, so callers must test for it before using the
    // letter.
    return QString();
}

} // namespace ravo::client
