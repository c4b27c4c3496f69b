// The buttons beside the registry fields: each takes the window's fields (and the
// company's address, the script key) every time it gets the focus, so that its
// menu always acts on what is on screen.
#include "frmClientiFornitori.h"
#include "common/modRavoClient.h"
#include "core/clsRiferimentiStandard.h"
#include "fields/FormEvents.h"
#include "inputs/CommandBrowse.h"
#include "inputs/CommandMappe.h"
#include "inputs/CommandPhone.h"
#include "inputs/CommandWSFE.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include <QLineEdit>

namespace ravo::client {

namespace mrc = modRavoClient;

// Only registers handlers: nothing is passed to a button here, and the lambdas run later, on
// focus. They therefore read m_archivio, m_azienda and m_riferimenti as these stand at that
// moment, while the control pointers are taken now, so the controls must exist before this call.
void frmClientiFornitori::collegaPulsanti() {
    const QString chiama = QStringLiteral("Premere per chiamare con skype o tramite combinatore telefonico.");
    const std::pair<CommandPhone*, QLineEdit*> telefoni[] = {
        {phoTelefono, txtTelefono}, {phoTelefono2, txtTelefono2}, {phoFax, txtFax},
        {phoFax2, txtFax2},         {phoCellulare, txtCellulare}, {phoCellulare2, txtCellulare2}};
    for (const auto& [pulsante, campo] : telefoni) {
        // Plain copies, because a lambda cannot capture a structured binding before C++20. They
        // are captured by value since the array is gone when the method returns.
        CommandPhone* p = pulsante;
        QLineEdit* c = campo;
        eventi()->onGotFocus(p, [this, p, c, chiama] {
            p->setTextboxTelefono(c);
            MsgBar(chiama);
        });
    }
    eventi()->onGotFocus(mapStandard, [this] {
        mapStandard->SetControlliDestinazioneFrom(txtIndirizzo, txtCap, txtLocalità, txtProvincia,
                                                  txtDescrizioneNazione);
        Variant dati[11];
        m_azienda->GetDatiFiscaliAzienda(dati[0], dati[1], dati[2], dati[3], dati[4], dati[5], dati[6], dati[7],
                                         dati[8], dati[9], dati[10]);
        // The fixed widths of the company's texts.
        static const int larghezze[] = {40, 25, 5, 25, 2, 25, 5, 25, 2, 16, 11};
        QString t[11];
        // Values and widths are paired by index, so the two orders must stay the same. Elements 5
        // to 8, the ones used below, are cut to 25, 5, 25 and 2 characters; a shorter text stays
        // as it is.
        for (int i = 0; i < 11; ++i) t[i] = vb::AsText(dati[i]).left(larghezze[i]);
        // The route starts from the fiscal domicile.
        mapStandard->setIndirizzoFrom(mrc::ComponiIndirizzo(t[5], t[6], t[7], t[8], QString()));
    });
    eventi()->onGotFocus(broSitoWeb, [this] {
        broSitoWeb->setTextboxIndirizzo(txtWeb);
        broSitoWeb->setTextboxChiave1(txtCodiceCliente);
        // Just "F" selects the suppliers' scripts; another value falls to "C". Customers get
        // "Script Autosubmit C/".
        broSitoWeb->setNomeScript(QStringLiteral("Script Autosubmit ") +
                                  (m_archivio == QLatin1String("F") ? QStringLiteral("F") : QStringLiteral("C")) +
                                  QStringLiteral("/"));
        broSitoWeb->setTextboxUser(txtUtenteWeb);
        broSitoWeb->setTextboxPassword(txtPasswordWeb);
        // get() hands over a plain pointer and leaves ownership with the window, so m_riferimenti
        // must not be replaced while the button may still use it.
        broSitoWeb->setobjRiferimentiStandard(m_riferimenti.get());
        MsgBar(QStringLiteral("Premere per aprire il browser all'indirizzo specificato."));
    });
    eventi()->onGotFocus(cwsFE, [this] {
        cwsFE->setComboboxTipoSoggetto(cmbTipoSoggettoFE);
        cwsFE->setTextboxIDUnivoco(txtCodiceUnivocoPA);
        cwsFE->setTextboxRagioneSociale(txtRagioneSociale);
        cwsFE->setTextboxProvincia(txtProvincia);
        cwsFE->setTextboxLocalità(txtLocalità);
        cwsFE->setTextboxCap(txtCap);
        cwsFE->setTextboxIndirizzo(txtIndirizzo);
        cwsFE->setTextboxTelefono(txtTelefono);
        cwsFE->setTextboxFax(txtFax);
        cwsFE->setTextboxEmail(txtEmail);
        cwsFE->setTextboxContatto(txtContatto);
        cwsFE->setTextboxCF(txtCF);
        // Set again at each focus like the controls above, so the button holds the pointer current
        // at that time. The window remains its owner.
        cwsFE->objRiferimentiStandard = m_riferimenti.get();
    });
}

} // namespace ravo::client
