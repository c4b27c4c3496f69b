/*
 * Builds the print preview window that derived classes share: a toolbar band above a page view,
 * with printing of the pages shown. Toolbar clicks, entered box text and the view's own signals
 * run through comando, which keeps exceptions from reaching Qt's event loop. Pages count from 0 in
 * the view and from 1 in the boxes and in printing. Both print commands end in stampaPagine, which
 * asks for a printer and then sends the pages to it or to a PDF file. Mostra waits in a nested
 * event loop until hideEvent emits Nascosta or the window is destroyed.
 */
#include "print/AnteprimaStampa.h"
#include "common/modComuniRavo.h"
#include "controls/ActiveBar.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "print/PageDocument.h"
#include "print/PageRenderer.h"
#include "print/VistaPagine.h"
#include "runtime/ScritturaFile.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QCloseEvent>
#include <QEventLoop>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

namespace ravo::client::print {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;

namespace {

const QString kBanda = QStringLiteral("tlbStandard");
const QString kMessaggio = QStringLiteral("Valore non consentito.");

// Holds the registered dialog, built on first use so that a registration works however early it
// comes. While it is empty, stampaPagine opens Qt's own dialog.
AnteprimaStampa::DialogoStampa& dialogoStampa()
{
    static AnteprimaStampa::DialogoStampa d;
    return d;
}

// The tools' pictures: a printer (with a page in front for the page on view) and
// the four arrows of the page commands.
QIcon icona(const QString& tool)
{
    // The half-pixel coordinates below centre the one-pixel pen on whole pixels of this small
    // picture.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    if (tool.startsWith(QLatin1String("mnuStampa"))) {
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(0x90, 0x90, 0x90));
        p.drawRect(QRectF(1.5, 6.5, 13, 6));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        if (tool == QLatin1String("mnuStampaPagina")) {
            p.setBrush(QColor(0xFF, 0xF0, 0xA0));
            p.drawRect(QRectF(9.5, 7.5, 6, 8));
        }
    } else {
        // Direction and end bar are chosen apart: mnuUltima has indietro false and estremo true,
        // so it gets the right-pointing arrow with a bar at x 13.
        const bool indietro = tool == QLatin1String("mnuPrima") || tool == QLatin1String("mnuPrecedente");
        const bool estremo = tool == QLatin1String("mnuPrima") || tool == QLatin1String("mnuUltima");
        p.setBrush(QColor(0x20, 0x60, 0xB0));
        QPolygonF freccia({QPointF(5, 3), QPointF(12, 8), QPointF(5, 13)});
        if (indietro)
            freccia = QPolygonF({QPointF(11, 3), QPointF(4, 8), QPointF(11, 13)});
        p.drawPolygon(freccia);
        if (estremo)
            p.drawRect(indietro ? QRectF(1.5, 3, 1.5, 10) : QRectF(13, 3, 1.5, 10));
    }
    return QIcon(pm);
}

} // namespace

void AnteprimaStampa::RegistraDialogoStampa(DialogoStampa dialogo)
{
    dialogoStampa() = std::move(dialogo);
}

// The tools come before the view and the signals, because InitControlli looks up cmbZoom by name
// and posiziona lays out both children. The zoom text is not filled here: AggiornaTestoZoom needs
// ZoomLetto, which is pure virtual until the derived class is built.
AnteprimaStampa::AnteprimaStampa(const QString& nomeFinestra, const QString& nomeVista, bool duePagine)
    : QWidget(nullptr, Qt::Window)
    , m_duePagine(duePagine)
{
    setObjectName(nomeFinestra);
    setWindowTitle(QStringLiteral("Anteprima di stampa"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    // Unloading (Esc, or the print object's release) destroys the window; the close
    // box only hides it (closeEvent).
    setAttribute(Qt::WA_DeleteOnClose);
    resize(modRavoClient::TwipInPixel(12000), modRavoClient::TwipInPixel(9000));

    m_barra = new ActiveBar(this);
    ActiveBarBand* band = m_barra->addBand(kBanda, QStringLiteral("Standard"), BandType::Toolbar);
    struct Voce { const char* nome; const char* caption; const char* tip; const char* descrizione; };
    // A null descrizione falls back to the tip. The picture is chosen by the tool's name, so
    // renaming a tool means changing icona and eseguiTool too.
    const auto aggiungi = [&](const Voce& v) {
        ActiveBarTool* t = band->addTool(QLatin1String(v.nome), QString::fromUtf8(v.caption), QString::fromUtf8(v.tip));
        t->setDescription(QString::fromUtf8(v.descrizione ? v.descrizione : v.tip));
        t->setPicture(icona(t->Name()));
    };
    aggiungi({"mnuStampa", "&Stampa", "Stampa tutte le pagine", nullptr});
    aggiungi({"mnuStampaPagina", "", "Stampa la pagina corrente", "Stampa pagina corrente"});
    band->addSeparator();
    aggiungi({"mnuPrima", "Prima", "Passa alla prima pagina", nullptr});
    aggiungi({"mnuPrecedente", "Precedente", "Passa alla pagina precedente", nullptr});
    aggiungi({"mnuSuccessiva", "Successiva", "Passa alla pagina successiva", nullptr});
    aggiungi({"mnuUltima", "Ultima", "Passa all'ultima pagina", nullptr});
    band->addSeparator();
    band->addTool(QStringLiteral("mnuChiudi"), QStringLiteral("Chiudi"), QStringLiteral("Chiudi"))
        ->setDescription(QStringLiteral("Chiudi"));
    band->addSeparator();
    band->addTextBox(QStringLiteral("txtPagina"), QStringLiteral("Pagina"), QStringLiteral("Imposta la pagina corrente"))
        ->setDescription(QStringLiteral("Imposta la pagina corrente"));
    band->addTextBox(QStringLiteral("txtPagine"), QStringLiteral("di"))->setDescription(QStringLiteral("Numero di pagine"));
    band->addSeparator();
    band->addComboBox(QStringLiteral("cmbZoom"), QStringLiteral("Zoom"), QStringLiteral("Imposta lo zoom"))
        ->setDescription(QStringLiteral("Imposta lo zoom"));
    // No QMainWindow lays this toolbar out: it becomes a plain child of the window, and posiziona
    // sets its place.
    band->toolBar()->setParent(this);
    band->toolBar()->setMovable(false);
    // The page tools show their arrows alone (their captions are their tips), so
    // that the boxes stay on the band in a window of ordinary width.
    for (const char* nome : {"mnuPrima", "mnuPrecedente", "mnuSuccessiva", "mnuUltima"})
        if (auto* b = qobject_cast<QToolButton*>(band->toolBar()->widgetForAction(band->Tool(QLatin1String(nome))->action())))
            b->setToolButtonStyle(Qt::ToolButtonIconOnly);

    m_vista = new VistaPagine(this);
    m_vista->setObjectName(nomeVista);
    connect(m_vista, &VistaPagine::PaginaCambiata, this, [this] { comando([this] { PaginaCambiataDallaVista(); }); });
    connect(m_vista, &VistaPagine::ZoomCambiato, this, [this] { comando([this] { AggiornaTestoZoom(); }); });

    connect(m_barra, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) { eseguiTool(t); });
    connect(m_barra, &ActiveBar::TextEntered, this, [this](ActiveBarTool* t) {
        if (t->Name() == QLatin1String("txtPagina"))
            comando([this] { entrataPagina(); });
        else if (t->Name() == QLatin1String("cmbZoom"))
            comando([this] { entrataZoom(); });
    });
    connect(m_barra, &ActiveBar::KeyTyped, this, [this](ActiveBarTool* t, int& KeyAscii) {
        if (t->Name() == QLatin1String("txtPagina"))
            mfc::KeyPressSoloCifre(t->lineEdit(), KeyAscii);
    });

    FormEvents::install(this)->onFormKeyPress([this](int& KeyAscii) {
        // Enter in a box of the toolbar enters its text: printing is the Enter of the window.
        if (KeyAscii == 13 && m_barra->Band(kBanda)->toolBar()->isAncestorOf(focusWidget()))
            return;
        mfc::KeyPressFormStampa(this, KeyAscii);
    });

    InitControlli();
    modRavoClient::ImpostaScorciatoieTastiera(m_barra);
    posiziona();
}

// Defined here, where QPrinter is a complete type: the header just forward-declares it, and the
// unique_ptr needs the full type to delete it.
AnteprimaStampa::~AnteprimaStampa() = default;

template <class F>
void AnteprimaStampa::comando(F&& f)
{
    // A command that fails ends there; the window stays as it was.
    try {
        f();
    } catch (...) {
        // stampaPagine and stampaSuFile restore the pointer on their normal way out; after an
        // exception this is what takes the hourglass away.
        mcr::MousePointerDefault();
    }
}

// The window keeps no pointer of its own: stampaPagine asks the view for the document again. The
// boxes are not refreshed here, so AggiornaControlli has to follow.
void AnteprimaStampa::setDocumento(const PageDocument* doc)
{
    m_vista->setDocumento(doc);
}

void AnteprimaStampa::InitControlli()
{
    // The words added here are compared literally in AggiornaZoom, so both places must change
    // together. Entries are added without clearing the list; the constructor's call is the one
    // that fills it.
    ActiveBarTool* zoom = m_barra->Tool(kBanda, QStringLiteral("cmbZoom"));
    for (const char* voce : {"500", "200", "150", "100", "75", "50", "25", "10", "Larghezza", "Pagina intera"})
        zoom->AddItem(QLatin1String(voce));
    if (m_duePagine)
        zoom->AddItem(QStringLiteral("Due pagine"));
}

QString AnteprimaStampa::FormatZoom(double zoom)
{
    return vb::Format(Variant(zoom), QStringLiteral("###0.00"));
}

void AnteprimaStampa::AggiornaControlli()
{
    // The view counts pages from 0, the box from 1: the third page of five has index 2 and shows
    // "3" and "5". Without pages both boxes show 0.
    const qint32 n = m_vista->NumeroPagine();
    m_barra->Tool(kBanda, QStringLiteral("txtPagina"))->setText(QString::number(n == 0 ? 0 : m_vista->Pagina() + 1));
    m_barra->Tool(kBanda, QStringLiteral("txtPagine"))->setText(QString::number(n));
    AggiornaTestoZoom();
}

void AnteprimaStampa::AggiornaTestoZoom()
{
    // Shows the zoom read back from the surface or viewer rather than the text typed, so a limited
    // or computed zoom appears with its real value.
    m_barra->Tool(kBanda, QStringLiteral("cmbZoom"))->setText(FormatZoom(ZoomLetto()));
}

void AnteprimaStampa::SpostaPagina(int codice)
{
    // A move past either end leaves the index alone: with n 5 and i 4, code 2 tests 4 < 4 and
    // stays. With no pages no case changes i. The boxes are refreshed even then, which also
    // replaces a half-typed page number.
    const qint32 n = m_vista->NumeroPagine();
    qint32 i = m_vista->Pagina();
    switch (codice) {
    case 0: if (n > 0) i = 0; break;
    case 1: if (i > 0) --i; break;
    case 2: if (i < n - 1) ++i; break;
    case 3: if (n > 0) i = n - 1; break;
    default: break;
    }
    m_vista->setPagina(i);
    AggiornaControlli();
}

void AnteprimaStampa::eseguiTool(ActiveBarTool* tool)
{
    const QString& n = tool->Name();
    // One guard covers the whole dispatch, so StampaPagina and Nascondi need none of their own. A
    // tool without a branch here does nothing.
    comando([&] {
        if (n == QLatin1String("mnuStampa"))
            Stampa();
        else if (n == QLatin1String("mnuStampaPagina"))
            StampaPagina();
        else if (n == QLatin1String("mnuPrima"))
            SpostaPagina(0);
        else if (n == QLatin1String("mnuPrecedente"))
            SpostaPagina(1);
        else if (n == QLatin1String("mnuSuccessiva"))
            SpostaPagina(2);
        else if (n == QLatin1String("mnuUltima"))
            SpostaPagina(3);
        else if (n == QLatin1String("mnuChiudi"))
            Nascondi();
    });
}

void AnteprimaStampa::entrataPagina()
{
    ActiveBarTool* box = m_barra->Tool(kBanda, QStringLiteral("txtPagina"));
    const qint32 n = m_vista->NumeroPagine();
    // Read as a double: a number of any size is only out of range, never an overflow.
    const double v = mcr::ConvertiInDouble(Variant(box->Text()));
    // With five pages, "9" beeps, warns and becomes "5", and "0" becomes "1"; the corrected text
    // is then applied like a valid one.
    if (v > n || v < 1) {
        Beep();
        MsgBox(kMessaggio, vbExclamation, windowTitle());
        box->setText(QString::number(v > n ? n : 1));
    }
    // The text is read again because the correction above may have replaced it; the minus one
    // turns the shown number into the view's index.
    m_vista->setPagina(mcr::ConvertiInLong(Variant(box->Text())) - 1);
}

void AnteprimaStampa::entrataZoom()
{
    ActiveBarTool* box = m_barra->Tool(kBanda, QStringLiteral("cmbZoom"));
    // A typed number is first rewritten in the two-decimal form; words such as "Larghezza" stay as
    // they are for AggiornaZoom to recognise.
    if (!mfc::ContieneNonNumerici(box->Text()))
        box->setText(FormatZoom(mcr::ConvertiInDouble(Variant(box->Text()))));
    AggiornaZoom();
}

// Turns the box's text into a view mode or a zoom factor. Known words choose a mode, a number
// other than zero chooses a zoom, and zero or an unknown word falls back to the whole page. Most
// paths end by showing the zoom that resulted.
void AnteprimaStampa::AggiornaZoom()
{
    ActiveBarTool* box = m_barra->Tool(kBanda, QStringLiteral("cmbZoom"));
    const QString t = box->Text();
    if (!vb::IsNumeric(Variant(t))) {
        if (t == QLatin1String("Larghezza")) {
            m_vista->setModo(VistaPagine::ModoZoom::Larghezza);
        } else if (t == QLatin1String("Pagina intera")) {
            m_vista->setModo(VistaPagine::ModoZoom::PaginaIntera);
        } else if (m_duePagine && t == QLatin1String("Due pagine")) {
            m_vista->setModo(VistaPagine::ModoZoom::DuePagine);
            // Returning here leaves the words "Due pagine" in the box; the refresh at the end
            // would replace them with a number.
            return;
        } else {
            Beep();
            MsgBox(kMessaggio, vbExclamation, windowTitle());
            m_vista->setModo(VistaPagine::ModoZoom::PaginaIntera);
        }
    } else if (const double z = mcr::ConvertiInDouble(Variant(t)); z != 0) {
        // ZoomDaNumero must answer in the unit and with the exact value that ZoomLetto reads back,
        // since the two are compared for equality: a match keeps the text as entered, a difference
        // means the surface applied something else.
        const double voluto = ZoomDaNumero(z);
        m_vista->setZoom(voluto);
        // A zoom beyond the surface's range is shown as the surface applied it.
        if (ZoomLetto() == voluto)
            return;
    } else {
        m_vista->setModo(VistaPagine::ModoZoom::PaginaIntera);
    }
    AggiornaTestoZoom();
}

void AnteprimaStampa::Stampa()
{
    // Guarded by itself because it can also be called from outside the toolbar. Under eseguiTool
    // the two guards nest, and the inner one catches first.
    comando([this] {
        if (FormEvents* fe = FormEvents::of(this); fe && !fe->ValidateActiveControl())
            return;
        // Zero as the first page asks for the whole document.
        stampaPagine(0, 0);
    });
}

void AnteprimaStampa::StampaPagina()
{
    // Text still being edited has to pass validation before anything prints; a refusal ends the
    // command without a dialog.
    if (FormEvents* fe = FormEvents::of(this); fe && !fe->ValidateActiveControl())
        return;
    const qint32 pagina = m_vista->Pagina() + 1;
    stampaPagine(pagina, pagina);
}

void AnteprimaStampa::stampaPagine(qint32 primaPagina, qint32 ultimaPagina)
{
    const PageDocument* doc = m_vista->Documento();
    const qint32 n = m_vista->NumeroPagine();
    if (!doc || n == 0)
        return;
    // Kept for the window's life, so what the user sets in the dialog is still there at the next
    // print. For the same reason the page range is set anew below on each call.
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& printer = *m_printer;
    printer.setDocName(windowTitle());
    if (primaPagina > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(primaPagina, ultimaPagina);
    } else {
        // Clears the range a previous print of a single page may have left in the kept printer.
        printer.setPrintRange(QPrinter::AllPages);
        printer.setFromTo(0, 0);
    }
    bool ok;
    if (dialogoStampa()) {
        // A registered dialog replaces Qt's altogether, including the check for an available
        // printer.
        ok = dialogoStampa()(printer, this);
    } else {
        // Without a printer Qt's dialog offers nothing to print on (its file entry is off).
        if (QPrinterInfo::availablePrinterNames().isEmpty()) {
            Beep();
            MsgBox(QStringLiteral("Nessuna stampante configurata."), vbExclamation, windowTitle());
            return;
        }
        QPrintDialog dialogo(&printer, this);
        // Qt would write the file its print-to-file entry names by itself, past the one
        // output gate and writer (over a company's archive, its log, a key): off, as in
        // the destination dialog.
        dialogo.setOption(QAbstractPrintDialog::PrintToFile, false);
        dialogo.setOption(QAbstractPrintDialog::PrintPageRange);
        dialogo.setOption(QAbstractPrintDialog::PrintCurrentPage);
        dialogo.setMinMax(1, n);
        ok = dialogo.exec() == QDialog::Accepted;
    }
    if (!ok)
        return;
    // The range is read back from the printer because the dialog may have changed it. With ten
    // pages, from 3 to 50 prints 3 to 10, and from 3 with no end also prints 3 to 10.
    qint32 da = 1, a = n;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        da = printer.fromPage();
        a = printer.toPage() > 0 ? std::min(printer.toPage(), n) : n;
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        da = a = m_vista->Pagina() + 1;
    }
    // A printer set to a file (by whatever means) never writes it itself: the pages go
    // through the gate and the writer, which refuse a file the program must keep.
    if (printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty()) {
        stampaSuFile(*doc, printer.outputFileName(), da, a);
        return;
    }
    mcr::MousePointerClessidra();
    StampaSuPrinter(*doc, printer, da, a);
    mcr::MousePointerDefault();
}

void AnteprimaStampa::stampaSuFile(const PageDocument& doc, const QString& file, qint32 da, qint32 a)
{
    // Qt's printer falls back to PDF output when it finds no printer to use; with no file name
    // there is nowhere to write, so the user gets the message about a missing printer.
    if (file.isEmpty()) {
        Beep();
        MsgBox(QStringLiteral("Nessuna stampante configurata."), vbExclamation, windowTitle());
        return;
    }
    mcr::MousePointerClessidra();
    ScritturaFile out(file);
    QString errore;
    bool scritto = out.apri();
    // Both the PDF's result and the writer's state are checked, and a failure of either cancels
    // the output before chiudi could complete it.
    if (scritto && (!ScriviPdf(doc, out, &errore, da, a) || out.fallita())) {
        // When the writer itself failed, its own message tells the cause, so the PDF's text is
        // cleared and out.messaggio() is shown below.
        if (out.fallita())
            errore.clear();
        out.annulla();
        scritto = false;
    }
    if (scritto)
        scritto = out.chiudi();
    mcr::MousePointerDefault();
    if (!scritto) {
        Beep();
        MsgBox(errore.isEmpty() ? out.messaggio() : errore, vbExclamation, windowTitle());
    }
}

void AnteprimaStampa::Nascondi()
{
    // Hiding leads to hideEvent, whose signal ends the wait in Mostra; the window itself stays
    // alive for another showing.
    hide();
}

void AnteprimaStampa::posiziona()
{
    // A window being minimised keeps its layout.
    if (isMinimized())
        return;
    m_barra->RecalcLayout();
    QToolBar* barra = m_barra->Band(kBanda)->toolBar();
    barra->setGeometry(0, 0, width(), barra->sizeHint().height());
    // The band's height is divided by 15 to get pixels, so 450 gives 30. The view takes the rest,
    // never less than zero when the window is shorter than the band.
    const int h = m_barra->Band(kBanda)->Height() / 15;
    m_vista->setGeometry(0, h, width(), std::max(0, height() - h));
}

void AnteprimaStampa::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    comando([this] { posiziona(); });
}

void AnteprimaStampa::closeEvent(QCloseEvent* e)
{
    // The close box hides the window, which keeps its document; a close from the
    // program (Esc, the release of the print object) unloads it.
    if (e->spontaneous()) {
        // Ignoring the event keeps WA_DeleteOnClose from destroying the window; the hide that
        // follows still ends the wait in Mostra.
        e->ignore();
        hide();
        return;
    }
    QWidget::closeEvent(e);
}

void AnteprimaStampa::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    // A spontaneous hide comes from the window system, for example on minimising, and must not end
    // the modal wait.
    if (!e->spontaneous())
        Q_EMIT Nascosta();
}

void AnteprimaStampa::Mostra(QWidget* objFormCovering)
{
    if (QWidget* coperta = objFormCovering ? objFormCovering->window() : nullptr) {
        setGeometry(coperta->geometry());
        // The covered window's state is copied without its minimised flag, or the preview would
        // open out of sight.
        setWindowState(coperta->windowState() & ~Qt::WindowMinimized);
    } else {
        setWindowState(Qt::WindowMaximized);
    }
    // Has to be set before show: Qt does not apply a new modality to a window already visible.
    setWindowModality(Qt::ApplicationModal);
    QPointer<AnteprimaStampa> self(this);
    QEventLoop attesa;
    connect(this, &AnteprimaStampa::Nascosta, &attesa, &QEventLoop::quit);
    // Deleting the window has to end the wait as well, not just hiding it.
    connect(this, &QObject::destroyed, &attesa, &QEventLoop::quit);
    show();
    raise();
    activateWindow();
    m_vista->setFocus();
    // If the window was hidden or destroyed while being shown, the quit signal has already passed,
    // and entering the loop now would wait for one that never comes. No member is touched after
    // exec, because the window may be gone by then.
    if (self && isVisible())
        attesa.exec();
}

} // namespace ravo::client::print
