// clsKelmo: the print object. One object serves one print: the window creates it
// (margins and mail options come from "Kelmo.ini" in the program folder), draws
// its pages through the members below or hands them to the report path, routes
// them with EndDoc to the destination the user chose, and releases it (the
// margins and options go back to "Kelmo.ini").
//
// Drawing goes into a page model (PageDocument) in twips; positions and sizes that
// callers give are in the unit of ScaleMode and are shifted by OffsetX/OffsetY.
// DrawText advances by 108% of the font size per line (7.56 points for the 7-point
// text print), so that the 108 lines of a default text print fit an A4 page below
// the 5 mm offset and above the 0.3 cm bottom margin.
#pragma once
#include "print/PageDocument.h"
#include "runtime/Variant.h"
#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPrinter;
class QWidget;

namespace ravo::client {

class arKelmoReport;
namespace print {
class PagineReport;
}

class clsKelmo {
public:
    clsKelmo();
    ~clsKelmo();
    clsKelmo(const clsKelmo&) = delete;
    clsKelmo& operator=(const clsKelmo&) = delete;

    // ---- Document ----
    void StartDoc();
    void NewPage();
    void KillDoc();
    // Ends the document and sends it to PrintDestination.
    void EndDoc(QWidget* objFormCovering = nullptr);
    // Whether the last EndDoc (or report run) to a stored print (3), a PDF (4, 5) or an
    // export (6 HTML, 7 RTF, 8 Excel) wrote its file whole, as its writer says; a failed
    // one keeps the old file, so its presence says nothing.
    bool FileScritto() const { return m_fileScritto; }
    // Why the last export's file was not written ("Impossibile scrivere il file …: …"),
    // empty when it was or when no writer ran.
    const QString& ErroreUscita() const { return m_erroreUscita; }
    // Whether the destination's output was made: for a file destination its writer's
    // own result (FileScritto), any other destination true.
    bool UscitaProdotta() const;
    // Replaces the document with a stored print; a file that is not one shows why
    // ("Gestione stampe") and leaves no document.
    bool LoadDoc(const QString& file);
    const print::PageDocument& Documento() const { return *m_doc; }

    // ---- Units and positions ----
    qint32 ScaleMode() const { return m_scaleMode; }
    void setScaleMode(qint32 v);
    float CurrentX() const { return m_currentX; }
    void setCurrentX(float v);
    float CurrentY() const { return m_currentY; }
    void setCurrentY(float v);
    double OffsetX() const { return m_offsetX; }
    void setOffsetX(double v);
    double OffsetY() const { return m_offsetY; }
    void setOffsetY(double v);
    // The drawing surface's position in twips (what the next text uses).
    double PosizioneX() const { return m_x; }
    double PosizioneY() const { return m_y; }

    // ---- Font, colours, pen, brush, alignment ----
    QString FontName() const { return m_stile.fontName; }
    void setFontName(const QString& v);
    float FontSize() const { return m_stile.fontSize; }
    void setFontSize(float v);
    bool FontBold() const { return m_stile.bold; }
    void setFontBold(bool v);
    bool FontItalic() const { return m_stile.italic; }
    void setFontItalic(bool v);
    qint32 TextColor() const { return m_stile.textColor; }
    void setTextColor(qint32 v);
    qint32 BrushColor() const { return m_stile.brushColor; }
    void setBrushColor(qint32 v);
    qint32 BrushStyle() const { return m_stile.brushStyle; }
    void setBrushStyle(qint32 v);
    qint32 FillStyle() const;
    void setFillStyle(qint32 v);
    qint32 DrawStyle() const { return m_stile.penStyle; }
    void setDrawStyle(qint32 v);
    double DrawWidth() const { return m_stile.penWidth; }
    void setDrawWidth(double v);
    qint32 TextAlignment() const { return m_textAlignment; }
    void setTextAlignment(qint32 v);
    qint32 TextBoxAlign() const { return m_textBoxAlign; }
    void setTextBoxAlign(qint32 v);
    // The surface's alignment code, as TextAlignment or TextBoxAlign last set it.
    qint32 AllineamentoTesto() const { return m_align; }

    // ---- Page ----
    qint32 Orientation() const { return m_landscape ? 2 : 1; }
    void setOrientation(qint32 v);
    double Width() const;    // twips, as oriented
    double Height() const;
    qint32 page() const { return m_doc->PageCount(); }
    qint32 Pages() const { return m_doc->PageCount(); }
    // The surface's paper (portrait, twips; A4 unless the page set-up changes it)
    // and margins (twips).
    void setPaperSize(double larghezza, double altezza);
    double MarginLeft() const { return m_marginLeft; }
    void setMarginLeft(double v) { m_marginLeft = v; }
    double MarginTop() const { return m_marginTop; }
    void setMarginTop(double v) { m_marginTop = v; }
    double MarginRight() const { return m_marginRight; }
    void setMarginRight(double v) { m_marginRight = v; }
    double MarginBottom() const { return m_marginBottom; }
    void setMarginBottom(double v) { m_marginBottom = v; }
    // Line pitch of DrawText for a font size, in twips.
    static double PassoRiga(float fontSize) { return double(fontSize) * 21.6; }

    // ---- Drawing ----
    void DrawText();
    void DrawText(const QString& TextToPrint);
    void DrawLine(double X1, double Y1, double X2, double Y2, std::optional<qint32> Color = std::nullopt,
                  std::optional<QString> TipoLinea = std::nullopt);
    void DrawCircle(double X1, double Y1, double Radius);
    void PaintPicture(const QImage& Picture, double X1, double Y1, std::optional<double> Width = std::nullopt,
                      std::optional<double> Height = std::nullopt);
    void DrawTextBox(const QString& TextToPrint, float X, float Y, float Width, float Height, bool Shade);

    // ---- Destination and targets ----
    // Asks where the print goes in the destination dialog (DevicesDisabled 0, 1 or 2
    // switches off "Stampante", "Anteprima" or "File") and takes the user's choices
    // back; the chosen code, 0 when the user cancelled.
    qint32 SelectPrintDestination(std::optional<qint32> DevicesDisabled = std::nullopt);
    // The printer of destination 2 (the system's default until the user picks one)
    // and where it is (its location text).
    QString Device() const;
    void setDevice(const QString& v) { m_device = v; }
    QString Port() const;
    qint32 PrintDestination() const { return m_printDestination; }
    void setPrintDestination(qint32 v) { m_printDestination = v; }
    qint16 Copies() const { return m_copies; }
    void setCopies(qint16 v) { m_copies = v; }
    QString fileName() const { return m_fileName; }
    void setFileName(const QString& v) { m_fileName = v; }
    QString FileNamePDF() const { return m_fileNamePDF; }
    void setFileNamePDF(const QString& v) { m_fileNamePDF = v; }
    void SetFileNamePDFAuto();

    // ---- E-mail of the print ----
    QString EmailDestinatario() const { return m_emailDestinatario; }
    void setEmailDestinatario(const QString& v) { m_emailDestinatario = v; }
    QString EmailOggetto() const { return m_emailOggetto; }
    void setEmailOggetto(const QString& v) { m_emailOggetto = v; }
    QString EmailMessaggio() const { return m_emailMessaggio; }
    void setEmailMessaggio(const QString& v) { m_emailMessaggio = v; }
    bool EmailDiretto() const { return m_emailDiretto; }
    void setEmailDiretto(bool v) { m_emailDiretto = v; }
    bool inviaTramitePEC() const { return m_inviaTramitePEC; }
    void setinviaTramitePEC(bool v) { m_inviaTramitePEC = v; }

    // ---- Options kept in "Kelmo.ini", handed to and taken back from the destination dialog ----
    bool Comprimi() const { return m_comprimi; }
    void setComprimi(bool v) { m_comprimi = v; }
    bool ApriDocumento() const { return m_apriDocumento; }
    void setApriDocumento(bool v) { m_apriDocumento = v; }
    qint16 ClientPosta() const { return m_clientPosta; }
    void setClientPosta(qint16 v) { m_clientPosta = v; }
    qint32 Priorita() const { return m_priorita; }
    void setPriorita(qint32 v) { m_priorita = v; }
    bool ConfermaLettura() const { return m_confermaLettura; }
    void setConfermaLettura(bool v) { m_confermaLettura = v; }
    qint16 ClientPostaPEC() const { return m_clientPostaPEC; }
    void setClientPostaPEC(qint16 v) { m_clientPostaPEC = v; }
    qint32 PrioritaPEC() const { return m_prioritaPEC; }
    void setPrioritaPEC(qint32 v) { m_prioritaPEC = v; }
    bool ConfermaLetturaPEC() const { return m_confermaLetturaPEC; }
    void setConfermaLetturaPEC(bool v) { m_confermaLetturaPEC = v; }
    // The last e-mail attachment (the PDF or its zip archive).
    QString AllegatoEmail() const { return m_allegato; }

    // ---- Stored prints and PDF ----
    // Pages frompage..topage (1-based) or all, as SaveDoc's optional arguments say.
    void SaveDoc(const QString& fileName, std::optional<qint32> frompage = std::nullopt,
                 std::optional<qint32> topage = std::nullopt);
    // The document as a PDF, then compressed (UnisciFilePDF).
    void ConvertDocumentoToPDF(const QString& fileName);
    // A stored print as a PDF, not compressed.
    void ConvertFileToPDF(const QString& vsPrinterFile, const QString& fileName);

    // ---- The windows of the stored prints and of the PDF documents ----
    // The stored-prints window on "Stampe": a drawn document (".ant") or a report
    // file (".xml", ".rpx") chosen there goes to a destination again (no "File"),
    // any other file to the desktop's program. hWnd owns the windows.
    void ManageFilePrinted(QWidget* hWnd);
    // The PDF-documents window on "Documenti PDF": the chosen file to the desktop.
    void ManageFilePdf(QWidget* hWnd);

    // ---- Report path ----
    bool MostraReport() const { return m_mostraReport; }
    void setMostraReport(bool v) { m_mostraReport = v; }
    QString nomeReport() const { return m_nomeReport; }
    void setnomeReport(const QString& v) { m_nomeReport = v; }
    QString titoloReport() const { return m_titoloReport; }
    void settitoloReport(const QString& v) { m_titoloReport = v; }
    QString ReportNameSaved() const { return m_reportNameSaved; }
    void setReportNameSaved(const QString& v) { m_reportNameSaved = v; }
    // Loads the layout (the company's "ReportPersonalizzati" copy wins) and binds it
    // to sqlstm. The rows come from the open connection: NomeDB and PasswordDB are
    // accepted and ignored. False when no layout exists; then PrintDestination is 0.
    // With a parameter file the statement becomes the dialog's, with "?" whose
    // values go to `parametri` when given (and to the report's record source).
    bool ConnectReportToDB(const QString& NomeDB, QString& sqlstm, const QString& PasswordDB,
                           std::vector<Variant>* parametri = nullptr);
    // Runs the report and sends it to PrintDestination.
    void ShowReport(QWidget* objFormCovering = nullptr);
    void SetTestoParametro(const QString& NomeParametro, const QString& TestoParametro);
    void SetOutputFormatCampo(const QString& nomeCampo, const QString& OutputFormat);
    void SetCaptionLabel(const QString& NomeLabel, const QString& CaptionLabel);
    void SetFieldNameCampo(const QString& nomeCampo, const QString& NomeCampoDB);
    void NascondiControllo(const QString& nomeControllo);
    void AttivaPageBreakDopoSezione(const QString& NomeSezione);
    // Rules of the layout format (LAYOUT.md); a text that is not one raises an error
    // naming the member.
    void SetScriptToSection(const QString& sectionName, const QString& vbScript);
    void SetScriptToActiveReportObject(const QString& vbScript);
    void CollegaSottoreport1(const QString& nomeControllo, const QString& nomeFileSottoReport,
                             const QString& nomeDatabase, const QString& sqlRecordsource);
    // The report object (the stored-prints window loads a saved report into it).
    arKelmoReport& Report() { return *m_report; }

    // ---- Hooks of the windows that build on the print object ----
    // Destinations 1 (preview), 6, 7 and 8 (HTML, RTF, Excel export into fileName): the
    // window that serves them registers here. Without one the preview is not shown and
    // the exports are written by the print object itself.
    // A report print (MostraReport) arrives with the report's pages in Documento().
    using GestoreDestinazione = std::function<void(clsKelmo& kelmo, QWidget* objFormCovering)>;
    static void RegistraGestoreDestinazione(qint32 destinazione, GestoreDestinazione gestore);
    // Printing the whole document once on the current printer (destination 2);
    // tests install a recorder. The default prints on the system's default printer.
    using StampaDocumento = std::function<void(const print::PageDocument& doc)>;
    static void RegistraStampa(StampaDocumento stampa);
    // Whether printing on that printer can happen here: a known system printer, or
    // the stand-in a test installed.
    static bool StampanteDisponibile(const QString& nome);
    // The data folder's sub-folder of the stored prints ("Stampe") or of the PDF
    // documents ("Documenti PDF"), created when missing.
    static QString CartellaCreata(const QString& sottocartella);
    // The message of destination 5: sent at once (inviaDirettamente) or shown filled in.
    struct MessaggioEmail {
        QString destinatario, oggetto, messaggio;
        QStringList allegati;
        bool inviaDirettamente = false;
        bool tramitePEC = false;
        qint16 clientPosta = 0;
        qint32 priorita = 0;
        bool confermaLettura = false;
    };
    using InviaMessaggio = std::function<void(const MessaggioEmail& messaggio)>;
    static void RegistraInvioMessaggio(InviaMessaggio invio);
    // The report parameters dialog: fills itself from the parameter file (caricato
    // False when it cannot), is shown modally and says whether the user confirmed.
    // Without one registered the print object opens frmKelmoReportParametri.
    struct EsitoParametri {
        bool caricato = false;
        bool premutoOk = false;
        QString sqlStmConParametri;            // "?" in place of the placeholders
        std::vector<Variant> parametri;        // their values, in order
    };
    using DialogoParametri = std::function<EsitoParametri(const QString& nomeFileIni)>;
    static void RegistraDialogoParametri(DialogoParametri dialogo);
    // The report preview (ShowReport, destination 1): each object has its own
    // window, made by the registered preview when first needed; it shows the
    // report's pages over objFormCovering (maximised without one) and returns when
    // the window is hidden or closed. Without a registered preview nothing is shown.
    using GestoreAnteprimaReport =
        std::function<void(clsKelmo& kelmo, const print::PagineReport& report, QWidget* objFormCovering)>;
    static void RegistraAnteprimaReport(GestoreAnteprimaReport gestore);
    void MostraAnteprimaReport(const print::PagineReport& report, QWidget* objFormCovering);
    static bool anteprimaReportRegistrata();
    // The printer set-up (pagina false) and the page set-up of the destination
    // dialog, on a printer carrying the object's printer, paper and orientation;
    // true when the user confirmed. Tests install their own.
    using DialogoImpostazione = std::function<bool(QPrinter& printer, bool pagina)>;
    static void RegistraDialogoImpostazione(DialogoImpostazione dialogo);
    // Runs as each object is released, so that the preview windows unload with it.
    using GestoreRilascio = std::function<void(clsKelmo& kelmo)>;
    static void RegistraRilascio(GestoreRilascio gestore);

private:
    void CaricaImpostazioni();
    void SalvaImpostazioni() const;
    void inizio();
    double fattore() const { return m_fattore; }
    double misura(double valore) const;   // caller's unit -> twips
    quint32 stile();
    void cambiaStile() { m_stileIndice = -1; }
    void destinazionePdf(bool email, bool report = false);
    void destinazioneEsportazione(QWidget* objFormCovering, bool report);
    // Writes fileName in the format of PrintDestination (6 HTML, 7 RTF) from the
    // document; a file that cannot be written leaves the older one and its cause.
    void esportaDocumento();
    static bool gestoreRegistrato(qint32 destinazione);
    // The report run straight into an Excel file (PrintDestination 8).
    void eseguiReportInExcel();
    bool CaricaLayoutReport();
    void eseguiReport();
    void scriviPdf(const QString& file, const print::PageDocument& doc) const;
    void apriFile(const QString& file, const QString& messaggioNessunProgramma) const;
    bool entra(const QString& riga, double larghezza) const;
    QStringList righeSpezzate(const QString& riga, double larghezza);

    std::unique_ptr<print::PageDocument> m_doc;
    print::Style m_stile;
    qint64 m_stileIndice = -1;

    qint32 m_scaleMode = 6;
    double m_fattore = 56.7;
    float m_currentX = 0, m_currentY = 0;
    double m_offsetX = 0, m_offsetY = 0;
    double m_x = 0, m_y = 0;
    qint32 m_fillStyle = 0;
    qint32 m_textAlignment = 0;
    qint32 m_textBoxAlign = 0;
    qint32 m_align = 0;
    qint32 m_orientation = 1;
    bool m_landscape = false;
    double m_paperWidth, m_paperHeight;
    double m_marginLeft = 170.1, m_marginTop = 170.1, m_marginRight = 170.1, m_marginBottom = 170.1;

    qint32 m_printDestination = 0;
    QString m_device;
    qint16 m_copies = 1;
    QString m_fileName, m_fileNamePDF;
    QString m_emailDestinatario, m_emailOggetto, m_emailMessaggio;
    bool m_emailDiretto = false, m_inviaTramitePEC = false;
    bool m_comprimi = false, m_apriDocumento = false;
    qint16 m_clientPosta = 0, m_clientPostaPEC = 0;
    qint32 m_priorita = 0, m_prioritaPEC = 0;
    bool m_confermaLettura = false, m_confermaLetturaPEC = false;
    QString m_allegato;
    bool m_fileScritto = false;
    QString m_erroreUscita;

    bool m_mostraReport = false;
    QString m_nomeReport, m_titoloReport, m_reportNameSaved;
    std::unique_ptr<arKelmoReport> m_report;
};

} // namespace ravo::client
