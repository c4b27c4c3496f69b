// SelectPrintDestination: the destination dialog driven by the print object, with
// the printer and page set-up passes it can ask for.
#include "common/modComuniRavo.h"
#include "print/clsKelmo.h"
#include "print/frmKelmoDestinazioneStampa.h"
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace ravo::client {

namespace mcr = modComuniRavo;

namespace {

// Holds the one set-up callback shared by all print objects. It returns a reference so that
// RegistraDialogoImpostazione can replace the Qt default built on the first call.
clsKelmo::DialogoImpostazione& dialogoImpostazione()
{
    // True only when the user accepts. The choices themselves travel back in the printer passed by
    // reference.
    static clsKelmo::DialogoImpostazione d = [](QPrinter& printer, bool pagina) {
        if (pagina) {
            QPageSetupDialog dlg(&printer);
            return dlg.exec() == QDialog::Accepted;
        }
        QPrintDialog dlg(&printer);
        // SelectPrintDestination takes only the printer name back from this dialog, so a file
        // target chosen here would be lost.
        dlg.setOption(QAbstractPrintDialog::PrintToFile, false);
        return dlg.exec() == QDialog::Accepted;
    };
    return d;
}

} // namespace

void clsKelmo::RegistraDialogoImpostazione(DialogoImpostazione dialogo)
{
    dialogoImpostazione() = std::move(dialogo);
}

// An empty m_device follows the system default, looked up again at each call; the result is still
// empty when no default printer exists.
QString clsKelmo::Device() const
{
    return m_device.isEmpty() ? QPrinterInfo::defaultPrinterName() : m_device;
}

QString clsKelmo::Port() const
{
    const QString nome = Device();
    return nome.isEmpty() ? QString() : QPrinterInfo::printerInfo(nome).location();
}

qint32 clsKelmo::SelectPrintDestination(std::optional<qint32> DevicesDisabled)
{
    mcr::MousePointerDefault();
    // Each turn builds a new dialog from the members. Edits made before a set-up pass survive
    // because they are copied back before the loop repeats.
    for (;;) {
        frmKelmoDestinazioneStampa frm;
        if (DevicesDisabled && *DevicesDisabled >= 0 && *DevicesDisabled <= 2)
            frm.DisabledPeripheral(*DevicesDisabled);
        frm.setCopies(m_copies);
        frm.setCurrentPrinter(Device());
        frm.setPort(Port());
        if (m_mostraReport) {
            frm.setReport(mcr::NomeFile(Variant(m_nomeReport)));
        } else {
            frm.setReport(QStringLiteral("(stampa interna)"));
            frm.DisabledPeripheral(7);   // a drawn document has no spreadsheet form
        }
        frm.setEMAIL(m_emailDestinatario);
        frm.setEmailDiretto(m_emailDiretto);
        frm.setComprimi(m_comprimi);
        frm.setClientPosta(m_clientPosta);
        frm.setPriorita(m_priorita);
        frm.setConfermaLettura(m_confermaLettura);
        frm.setClientPostaPEC(m_clientPostaPEC);
        frm.setPrioritaPEC(m_prioritaPEC);
        frm.setConfermaLetturaPEC(m_confermaLetturaPEC);
        if (m_inviaTramitePEC)
            frm.MostraInvioPEC();
        frm.setApriDocumento(m_apriDocumento);
        frm.exec();

        // The options come back however the dialog closed; copies only when valid.
        if (frm.Copies() > 0 && frm.Copies() < 1000)
            m_copies = qint16(frm.Copies());
        m_emailDiretto = frm.EmailDiretto();
        m_comprimi = frm.Comprimi();
        m_clientPosta = frm.ClientPosta();
        m_priorita = frm.Priorita();
        m_confermaLettura = frm.ConfermaLettura();
        m_clientPostaPEC = frm.ClientPostaPEC();
        m_prioritaPEC = frm.PrioritaPEC();
        m_confermaLetturaPEC = frm.ConfermaLetturaPEC();
        m_apriDocumento = frm.ApriDocumento();

        // -1 asks for the printer set-up and -2 for the page set-up; any other value ends the
        // loop.
        const qint32 d = frm.DestinazioneStampa();
        if (d == -1 || d == -2) {
            // The set-up asked for, then the dialog again. A report has no page set-up here.
            if (d == -2 && m_mostraReport)
                continue;
            // A scratch printer that carries the current settings into the set-up. Only its name
            // and, after a page set-up, its paper size and orientation are kept.
            QPrinter printer(QPrinter::HighResolution);
            if (!Device().isEmpty())
                printer.setPrinterName(Device());
            printer.setPageOrientation(m_landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            // Paper sizes are held in twips, 20 to a point: an A4 width of 11906 twips is passed
            // as 595.3 points.
            printer.setPageSize(QPageSize(QSizeF(m_paperWidth / 20.0, m_paperHeight / 20.0), QPageSize::Point));
            if (dialogoImpostazione() && dialogoImpostazione()(printer, d == -2)) {
                if (!printer.printerName().isEmpty())
                    m_device = printer.printerName();
                if (d == -2) {
                    // QPageSize describes the unrotated sheet, so landscape has to be read
                    // separately from the layout. Going back, 595 points become 11900 twips.
                    const QSizeF carta = printer.pageLayout().pageSize().size(QPageSize::Point);
                    setPaperSize(std::round(carta.width() * 20), std::round(carta.height() * 20));
                    setOrientation(printer.pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1);
                }
            }
            // Accepted or cancelled, the set-up leads back to the destination dialog.
            continue;
        }
        // Only the file name belonging to the chosen destination is replaced; the other keeps its
        // earlier value.
        switch (d) {
        case 3:
        case 8:
            m_fileName = frm.fileName();
            break;
        case 4:
        case 5:
            m_fileNamePDF = frm.FileNamePDF();
            break;
        case 6:
        case 7:
            // The export's writer keeps an older file of the name until the new one is whole.
            m_fileName = frm.fileName();
            break;
        default:
            break;
        }
        // Stored even when it is 0, which ManageFilePrinted takes as a stop and for which
        // ShowReport outputs nothing.
        m_printDestination = d;
        return d;
    }
}

} // namespace ravo::client
