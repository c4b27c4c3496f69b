// The journal-entry window's toolbar: save-and-new, previous and next, restore,
// delete, clear, print and the e-invoice import, and the printed-state panels.
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/FormRegistry.h"
#include "controls/MainFrame.h"
#include "controls/StatusBar.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "frmPrimaNota.h"
#include "inputs/TextBoxDate.h"
#include "journal/clsPrimaNota.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QPointer>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace mcr = modComuniRavo;

namespace {
// Both windows are created by name through FormRegistry, so their classes are not needed here; a
// name that is not registered makes its command do nothing.
const QString kStampa = QStringLiteral("frmStampaPrimaNota");
const QString kImporta = QStringLiteral("frmImportFattureXML");
} // namespace

// Matches the tool by its name. New and delete run only if the active control validates, and
// return without touching the highlight; the other commands fall through to the last line, and an
// unknown name does nothing.
void frmPrimaNota::acbControlli_ToolClick(ActiveBarTool* tool) {
    if (!tool) return;
    // Taken before the command runs, because the command may move the focus. The QPointer becomes
    // null if the widget is destroyed meanwhile, which the test at the end relies on.
    QPointer<QWidget> attivo = m_eventi->activeControl();
    const QString nome = tool->Name();
    if (nome == QLatin1String("mnuPrecedente")) Precedente();
    else if (nome == QLatin1String("mnuSuccessivo")) Successivo();
    else if (nome == QLatin1String("mnuNuovo")) {
        if (m_eventi->ValidateActiveControl()) Nuovo();
        return;
    } else if (nome == QLatin1String("mnuPulisci")) PulisciVideata();
    else if (nome == QLatin1String("mnuCancella")) {
        if (m_eventi->ValidateActiveControl()) Cancella();
        return;
    } else if (nome == QLatin1String("mnuRipristina")) Ripristina();
    else if (nome == QLatin1String("mnuStampa")) Stampa();
    else if (nome == QLatin1String("mnuImportFattureXML")) ImportaFatturaXML();
    else return;
    // A control that the command has disabled, such as the number box once data entry starts, is
    // not highlighted again.
    if (attivo && attivo->isEnabled()) mfc::EvidenziaControllo(attivo);
}

void frmPrimaNota::Precedente() { apriRegistrazione(false); }

void frmPrimaNota::Successivo() { apriRegistrazione(true); }

// Does the work of both Precedente and Successivo. With a number on screen and changes pending,
// Yes saves first, No moves on without saving and Cancel stays on the entry.
void frmPrimaNota::apriRegistrazione(bool successiva) {
    bool salvata = false;
    if (mfc::CampoValorizzato(Variant(txtNumeroReg->text())) && bool_DatiModificati) {
        Beep();
        const MsgBoxResult r = MsgBox(QStringLiteral("Vuoi mantenere le modifiche?"), vbYesNoCancel + vbQuestion,
                                      windowTitle() + QStringLiteral(" - Dati modificati"));
        if (r == vbCancel) return;
        if (r == vbYes) {
            // A save that does not succeed stops the move, with the modified flag still set and
            // the entry on screen.
            if (!SalvaRegistrazione(true)) return;
            bool_DatiModificati = false;
            salvata = true;
        }
    }
    // The integration's save clears the window: the move starts from the saved entry.
    const bool daSalvata = salvata && txtNumeroReg->text().trimmed().isEmpty();
    // The variable goes in as the starting number and is read back below as the number of the
    // entry found.
    Variant numero(daSalvata ? m_numeroSalvato : txtNumeroReg->text());
    const bool trovato =
        successiva ? objPrimaNota->RecordSuccessivo(numero) : objPrimaNota->RecordPrecedente(numero);
    // No neighbour in that direction: the loading steps below are skipped and only the beep tells
    // the user.
    if (!trovato) {
        Beep();
        return;
    }
    txtNumeroReg->setText(vb::AsText(numero));
    // The same steps, in the same order, as when the date field opens a stored number: data mode,
    // load, then the read-only colour.
    mfc::ImpostaModoDati2(QStringLiteral("txtNumeroReg"), QStringLiteral("txtCodCausale"),
                          QStringLiteral("txtDataReg"), this);
    Carica_Registrazione_PN();
    mfc::ImpostaBackColor(txtDesSottoconti, mfc::ColoreSolaLettura);
}

void frmPrimaNota::Ripristina() {
    Beep();
    if (MsgBox(QStringLiteral("I dati sono stati modificati.") + QLatin1Char('\r') + QStringLiteral("Vuoi ripristinare?"),
               vbYesNo + vbQuestion) != vbYes)
        return;
    // The test for a new registration comes first, so the archive is not searched for an entry
    // that was never saved.
    if (!NuovaRegistrazione() && objPrimaNota->ExistRegistrazione(Variant(txtNumeroReg->text()))) {
        Carica_Registrazione_PN();
        return;
    }
    // Never stored, or deleted meanwhile by another workstation.
    tornaAChiave();
}

// An entry printed on an official register is refused outright, while a transferred one needs an
// extra confirmation before the general one. Whether a stored entry was deleted or a new one
// merely dropped, the window ends in key entry.
void frmPrimaNota::Cancella() {
    bool giornale = false, iva = false, quirn = false, ravo = false, sabeln = false, dortel = false;
    if (IsRegistrazioneBloccata(giornale, iva, quirn, ravo, sabeln, dortel)) {
        Beep();
        // Tested before the transfer flags, so an entry both printed and transferred is refused
        // rather than offered for confirmation.
        if (giornale || iva) {
            MsgBox(QStringLiteral("Registrazione già stampata su bollato.") + QLatin1Char('\r') +
                       QStringLiteral("Impossibile cancellare."),
                   vbExclamation, windowTitle());
            return;
        }
        // Only one program is named even if several flags are set: the first in this order, with
        // the last name used when the other three are false.
        const char* programma = quirn ? "Quirn" : ravo ? "Ravo" : sabeln ? "Sabeln" : "Dortel";
        if (MsgBox(QStringLiteral("Registrazione già trasferita con il programma trasferimenti %1. Vuoi continuare")
                       .arg(QString::fromLatin1(programma)),
                   vbYesNo + vbQuestion, windowTitle()) != vbYes)
            return;
    }
    Beep();
    if (MsgBox(QStringLiteral("Sei sicuro di procedere all'eliminazione della registrazione contabile?"),
               vbYesNo + vbQuestion, windowTitle()) != vbYes)
        return;
    if (!NuovaRegistrazione() && objPrimaNota->ExistRegistrazione(Variant(txtNumeroReg->text()))) {
        std::vector<qint32> chiavi;
        // Row 0 is the heading. Column 15 holds the row's numeric key and a zero is left out:
        // values 41, 0 and 42 give the list 41, 42.
        for (int r = 1; r < vsMovimenti->Rows(); ++r)
            if (const qint32 k = mcr::ConvertiInLong(Variant(vsMovimenti->TextMatrix(r, 15))); k != 0)
                chiavi.push_back(k);
        objSalvataggio->caption = windowTitle();
        // A refusal or failure is reported by the deletion itself; the entry stays.
        if (!objSalvataggio->Elimina(txtNumeroReg->text(), chiavi)) return;
    }
    tornaAChiave();
}

// Common ending of restore, delete and clear: empties the window and puts it back to waiting for a
// registration number.
void frmPrimaNota::tornaAChiave() {
    mcr::MousePointerClessidra();
    Azzera_Campi();
    txtNumeroReg->clear();
    // Enabled before the focus is requested, because Qt does not give the focus to a disabled
    // widget.
    mfc::AbilitaControllo(txtNumeroReg);
    mfc::ImpostaFocus(txtNumeroReg);
    // Key entry also when the focus event does not come (the window not active).
    if (QApplication::focusWidget() != txtNumeroReg) txtNumeroReg_GotFocus();
    // The next registration starts from the header, in view.
    if (vsSfondo) {
        vsSfondo->verticalScrollBar()->setValue(0);
        vsSfondo->horizontalScrollBar()->setValue(0);
    }
    // Reset after the clearing, since emptying fields such as the causal fires their change
    // handlers, which set this flag.
    bool_DatiModificati = false;
    mcr::MousePointerDefault();
}

// Shows a padlock and a label for each register already printed. The empty picture and text in the
// other case remove what the previous entry left in the panel.
void frmPrimaNota::Aggiorna_barra_stato(bool stampataGiornale, bool stampataIva) {
    const auto pannello = [this](int i, bool stampata, const QString& testo) {
        stbStato->Panel(i)->setPicture(stampata ? StatusBar::Risorsa(QStringLiteral("LUCCHETTO2")) : QPixmap());
        stbStato->Panel(i)->setText(stampata ? testo : QString());
    };
    pannello(2, stampataIva, QStringLiteral("Iva"));
    pannello(3, stampataGiornale, QStringLiteral("Giorn."));
}

// Opens the print window with the current number as both ends of the range, so it starts on this
// one entry.
void frmPrimaNota::Stampa() {
    if (!FormRegistry::Exists(kStampa)) return;
    mcr::MousePointerClessidra();
    QWidget* f = FormRegistry::Create(kStampa);
    if (!f) {
        mcr::MousePointerDefault();
        return;
    }
    // No pointer to the window is kept here, so it has to free itself when the user closes it.
    f->setAttribute(Qt::WA_DeleteOnClose);
    // The method is found by name at run time, so a change to its name or its two QString
    // parameters is not caught by the compiler. The direct connection runs it at once, before the
    // window is shown.
    QMetaObject::invokeMethod(f, "CaricaDatiStampaPrimaNota", Qt::DirectConnection,
                              Q_ARG(QString, txtNumeroReg->text()), Q_ARG(QString, txtNumeroReg->text()));
    mcr::MousePointerDefault();
    // A child of the main window, as the main menu's command opens it.
    if (MainFrame* main = mainFrame(); main && main->mdiArea()) {
        QMdiSubWindow* sub = mrc::AggiungiFiglio(main->mdiArea(), f);
        // The frame in the MDI area is a separate object from the form inside it, and needs the
        // attribute as well to go away on closing.
        sub->setAttribute(Qt::WA_DeleteOnClose);
        f->show();
        sub->show();
        return;
    }
    // With no main window or MDI area, the form opens as a window of its own.
    f->show();
}

void frmPrimaNota::PulisciVideata() {
    if (bool_DatiModificati) {
        Beep();
        if (MsgBox(QStringLiteral("I dati sono stati modificati.") + QLatin1Char('\r') +
                       QStringLiteral("Vuoi pulire la videata senza salvare?"),
                   vbQuestion + vbYesNo, windowTitle()) != vbYes)
            return;
    }
    tornaAChiave();
}

// Runs the import dialog modally and, if it reports success, brings the imported registration into
// this window.
void frmPrimaNota::ImportaFatturaXML() {
    if (!FormRegistry::Exists(kImporta)) return;
    mcr::MousePointerClessidra();
    // The dialog is freed on each way out, and stays alive after exec so that its results can be
    // read.
    std::unique_ptr<QWidget> f(FormRegistry::Create(kImporta));
    mcr::MousePointerDefault();
    if (!f) return;
    auto* d = qobject_cast<QDialog*>(f.get());
    if (!d) return;
    d->exec();
    // The outcome comes back in properties of the dialog. One that was never set reads as false,
    // so closing without importing changes nothing here.
    if (!f->property("risultatoImport").toBool()) return;
    // Padded to five digits, so 42 becomes 00042. In key entry the move to the date then opens the
    // entry, through txtDataReg_GotFocus.
    txtNumeroReg->setText(
        vb::Format(Variant(mcr::ConvertiInLong(Variant(f->property("numeroRegistrazioneImport").toString()))),
                   QStringLiteral("00000")));
    mfc::ImpostaFocus(txtDataReg);
}

} // namespace ravo::client
