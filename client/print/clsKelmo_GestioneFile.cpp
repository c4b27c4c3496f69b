// The print object's side of the stored-prints and PDF-documents windows.
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "print/arKelmoReport.h"
#include "print/clsKelmo.h"
#include "print/frmGestioneFile.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QCoreApplication>

namespace ravo::client {

namespace mcr = modComuniRavo;

namespace {

// A step that fails is skipped: the next one runs.
template <class F> void passo(F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
    }
}

} // namespace

QString clsKelmo::CartellaCreata(const QString& sottocartella)
{
    const QString cartella =
        mcr::TogliBarraFinale(modRavoClient::PathApplicazione()) + QLatin1Char('/') + sottocartella;
    // A folder that cannot be made is shown empty by the windows and refused by the saves.
    passo([&] {
        QString percorso = cartella;
        mcr::CreaCartella(percorso);
    });
    return cartella;
}

void clsKelmo::ManageFilePrinted(QWidget* hWnd)
{
    mcr::MousePointerDefault();
    QString scelto;
    {
        frmKelmoGestioneStampe frm(hWnd);
        frm.setCurrentDirectory(CartellaCreata(QStringLiteral("Stampe")));
        frm.MostraModale();
        scelto = frm.fileName();
    }
    if (scelto.isEmpty())
        return;
    m_fileName = scelto;
    const QString estensione = mcr::EstensioneFile(Variant(scelto)).toUpper();
    if (estensione == QLatin1String("XML") || estensione == QLatin1String("RPX")) {
        m_mostraReport = true;
        m_nomeReport = scelto;
        if (SelectPrintDestination(2) == 0)
            return;
        // Always the file chosen in the window, whatever target an export put in fileName.
        passo([&] { m_report->Carica(scelto); });
        passo([&] { ShowReport(nullptr); });
    } else if (estensione == QLatin1String("ANT")) {
        m_mostraReport = false;
        if (SelectPrintDestination(2) == 0)
            return;
        passo([&] { KillDoc(); });
        passo([&] { LoadDoc(scelto); });
        passo([&] { EndDoc(nullptr); });
    } else if (!mcr::ApriDocumento(hWnd, scelto)) {
        Beep();
        MsgBox(QStringLiteral("Impossibile individuare un programma per visualizzare il file richiesto.") +
                   QLatin1Char('\r') + mcr::DoveSiTrova(scelto),
               vbExclamation, QStringLiteral("Gestione stampe"));
    }
}

void clsKelmo::ManageFilePdf(QWidget* hWnd)
{
    mcr::MousePointerDefault();
    QString scelto;
    {
        frmGestioneDocumentiPDF frm(hWnd);
        frm.setCurrentDirectory(CartellaCreata(QStringLiteral("Documenti PDF")));
        frm.MostraModale();
        scelto = frm.fileName();
    }
    if (scelto.isEmpty())
        return;
    // The closed window leaves the screen before the viewer opens.
    QCoreApplication::processEvents();
    if (!mcr::ApriDocumento(hWnd, scelto)) {
        Beep();
        MsgBox(QStringLiteral("Installare nel PC Adobe Acrobat oppure Adobe Acrobat Reader") + QLatin1Char('\r') +
                   mcr::DoveSiTrova(scelto),
               vbExclamation, QStringLiteral("Gestione file PDF"));
    }
}

} // namespace ravo::client
