// The purchase-protocol renumbering window.
#include "client/vat/frmRiprotocollazioneAcquisti.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include "vat/clsRegistriIva.h"
#include <QComboBox>
#include <QDate>
#include <QLineEdit>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

namespace {
// Builds a small window with a year list and a register number box, then runs the renumbering from
// them. The constructor gives the service the active company's connection, so it is ready before a
// run can start. Leaving the register box rewrites its text, and Elabora reads that text back,
// checks both fields, calls the service and reports the row count it returns.
const QString kCaption = QStringLiteral("Riprotocollazione acquisti");
}

frmRiprotocollazioneAcquisti::frmRiprotocollazioneAcquisti(QWidget* parent)
    : FinestraElaborazione(QStringLiteral("frmRiprotocollazioneAcquisti"), kCaption, Comando::Elabora, parent, false,
                           true),
      m_registri(std::make_unique<clsRegistriIva>()) {
    m_registri->cn = mrc::ConnessioneAziendaAttiva();
    QWidget* s = superficie();
    // As wide as the register's hint in the status line, which a narrower window cuts.
    GroupBox* fra = dsp::Riquadro(QStringLiteral("Frame1"), QString(), s, 120, 60, 5880, 1020);
    dsp::Etichetta(QStringLiteral("lblAnno"), QStringLiteral("Anno"), fra, 240, 300);
    cmbAnno = dsp::Lista(QStringLiteral("cmbAnno"), fra, 3120, 240, 1200);
    // Up to the current year: a fixed last year would refuse every later one.
    for (int anno = 2000; anno <= QDate::currentDate().year(); ++anno) cmbAnno->addItem(QString::number(anno));
    // Adding the first item to an empty QComboBox selects it. Clearing the index leaves the text
    // empty, so a run without a choice stops at the required-field message instead of using 2000.
    cmbAnno->setCurrentIndex(-1);
    dsp::Etichetta(QStringLiteral("lblNumeroRegistro"), QStringLiteral("Numero registro IVA"), fra, 240, 660);
    txtNumeroRegistro = dsp::Testo(QStringLiteral("txtNumeroRegistro"), fra, 3120, 600, 615, 2);
    DimensioneSuperficie(6120, 1200);

    FormEvents* ev = eventi();
    Suggerimento(cmbAnno, QStringLiteral("Indicare l'anno per il quale eseguire la riprotocollazione degli acquisti"),
                 false);
    Suggerimento(txtNumeroRegistro,
                 QStringLiteral("Numero di registro IVA per il quale eseguire la riprotocollazione degli acquisti."));
    ev->onKeyPress(txtNumeroRegistro, [this](int& k) { mfc::KeyPressSoloCifre(txtNumeroRegistro, k); });
    // Normalises to two digits: "5" becomes "05", while "0" or "00" empties the box. The flag
    // argument is ignored, so this check never asks to hold the focus.
    ev->onValidate(txtNumeroRegistro, [this](bool&) {
        const qint32 numero = mcr::ConvertiInLong(Variant(txtNumeroRegistro->text()));
        txtNumeroRegistro->setText(numero == 0 ? QString() : vb::Format(Variant(numero), QStringLiteral("00")));
    });
    Inizializza(cmbAnno);
}

frmRiprotocollazioneAcquisti::~frmRiprotocollazioneAcquisti() = default;

void frmRiprotocollazioneAcquisti::Elabora() {
    // Returns void, so Elabora can report the missing field, move the focus there and leave in a
    // single return statement.
    const auto obbligatorio = [this](QWidget* campo) {
        Beep();
        MsgBox(QStringLiteral("Campo obbligatorio."), vbExclamation, kCaption);
        mfc::ImpostaFocus(campo);
    };
    const Currency anno = mcr::ConvertiInCurrency(Variant(cmbAnno->currentText().trimmed()));
    if (anno == Currency()) return obbligatorio(cmbAnno);
    const QString registro = txtNumeroRegistro->text().trimmed();
    // The number is used only for the zero test; the service receives the text, so "05" keeps its
    // leading zero.
    if (mcr::ConvertiInLong(Variant(registro)) == 0) return obbligatorio(txtNumeroRegistro);

    qint32 aggiornati = 0;
    mcr::MousePointerClessidra();
    try {
        // A listed year such as 2024 is exact in a float and fits in 16 bits, so the casts do not
        // change it.
        aggiornati = m_registri->EseguiRiprotocollazione(vb::AsText(mrc::clientID),
                                                         qint16(float(anno.toDouble())), registro);
    } catch (...) {
        // Without this, an exception would leave the hourglass showing; the error itself still
        // goes on to the caller.
        mcr::MousePointerDefault();
        throw;
    }
    // Restored before the message boxes, so the user does not answer them under the hourglass.
    mcr::MousePointerDefault();
    Beep();
    if (aggiornati <= 0)
        MsgBox(QStringLiteral("Operazione terminata, non è stato individuato nessun record da aggiornare."),
               vbInformation, kCaption);
    else
        MsgBox(QStringLiteral("Operazione terminata con successo, aggiornati numero ") + QString::number(aggiornati) +
                   QStringLiteral(" record nelle tabelle 'Prima nota' e 'Scadenzario'."),
               vbInformation, kCaption);
}

} // namespace ravo::client
