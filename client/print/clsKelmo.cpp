// The drawing members of the print object, its document members and EndDoc.
#include "print/clsKelmo.h"
#include "core/ProgramFolder.h"
#include "core/TestoErrore.h"
#include "print/Esportazioni.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFile.h"
#include "print/PageRenderer.h"
#include "print/RinvioAvvisiStampa.h"
#include "print/SpezzaRiga.h"
#include "runtime/CartellaDiLavoro.h"
#include "runtime/RuntimeError.h"
#include "ui/UserInterface.h"
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include "runtime/ScritturaFile.h"
#include <cmath>

namespace ravo::client {

namespace mcr = modComuniRavo;

namespace {

const QString kTitolo = QStringLiteral("Gestione stampe");

// Where the messages go while a final print's transaction is open (none: shown).
AvvisiDifferiti* g_rinvio = nullptr;

void avvisoStampa(const QString& testo, bool beep = true)
{
    if (g_rinvio) {
        g_rinvio->Aggiungi(testo, kTitolo, beep);
        return;
    }
    if (beep)
        Beep();
    MsgBox(testo, vbExclamation, kTitolo);
}

QHash<qint32, clsKelmo::GestoreDestinazione>& gestori()
{
    static QHash<qint32, clsKelmo::GestoreDestinazione> g;
    return g;
}

clsKelmo::StampaDocumento& stampa()
{
    static clsKelmo::StampaDocumento s;
    return s;
}

clsKelmo::InviaMessaggio& invioMessaggio()
{
    static clsKelmo::InviaMessaggio s;
    return s;
}

clsKelmo::GestoreAnteprimaReport& anteprimaReport()
{
    static clsKelmo::GestoreAnteprimaReport g;
    return g;
}

// The PDF was not produced: the report path and the drawn path word it apart.
void pdfNonGenerato(bool report)
{
    avvisoStampa(report ? QStringLiteral("Impossibile generare il file PDF.") : QStringLiteral("Impossibile generare il file PDF"));
}

// A single-precision value as the surface receives it: its decimal digits, not
// the binary fraction (2.5 cm is 1417.5 twips, 0.1 mm is 5.67).
double cifre(float v)
{
    return QString::number(double(v), 'g', 7).toDouble();
}

// The metrics of a style with widths in twips (fonts at 1440 dots per inch).
const QFontMetricsF& metriche(const print::Style& s)
{
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        img.setDotsPerMeterX(56693);   // 1440 dpi
        img.setDotsPerMeterY(56693);
        return img;
    }();
    static print::Style ultimo;
    // Never destroyed: font objects must not outlive the application at exit.
    static QFontMetricsF* fm = nullptr;
    if (!fm || !(ultimo == s)) {
        delete fm;
        fm = new QFontMetricsF(print::FontStile(s), &device);
        ultimo = s;
    }
    return *fm;
}

} // namespace

// ---- Document ----

void clsKelmo::inizio()
{
    m_doc->Clear();
    cambiaStile();
    const double w = m_landscape ? m_paperHeight : m_paperWidth;
    const double h = m_landscape ? m_paperWidth : m_paperHeight;
    m_doc->AddPage(float(w), float(h));
    m_x = m_marginLeft;
    m_y = m_marginTop;
}

void clsKelmo::StartDoc()
{
    inizio();
}

void clsKelmo::NewPage()
{
    if (m_doc->PageCount() == 0) {
        inizio();
        return;
    }
    m_doc->AddPage(float(Width()), float(Height()));
    m_x = m_marginLeft;
    m_y = m_marginTop;
}

void clsKelmo::KillDoc()
{
    m_doc->Clear();
    cambiaStile();
}

bool clsKelmo::LoadDoc(const QString& file)
{
    QString errore;
    if (m_doc->Load(file, &errore)) {
        cambiaStile();
        return true;
    }
    cambiaStile();
    avvisoStampa(QStringLiteral("Impossibile aprire la stampa memorizzata %1.").arg(file) + QLatin1Char('\r') + errore);
    return false;
}

// ---- Units and positions ----

double clsKelmo::misura(double valore) const
{
    return valore * m_fattore;
}

void clsKelmo::setScaleMode(qint32 v)
{
    m_scaleMode = v;
    switch (v) {
    case 1: m_fattore = 1; break;
    case 2: m_fattore = 20; break;
    case 3: m_fattore = 15; break;   // the surface's twips per pixel (96 dpi)
    case 5: m_fattore = 1440; break;
    case 6: m_fattore = 56.7; break;
    case 7: m_fattore = 567; break;
    default: break;   // stored only: the unit stays as it was
    }
}

void clsKelmo::setCurrentX(float v)
{
    m_currentX = v;
    m_x = misura(cifre(v) + m_offsetX);
}

void clsKelmo::setCurrentY(float v)
{
    m_currentY = v;
    m_y = misura(cifre(v) + m_offsetY);
}

void clsKelmo::setOffsetX(double v)
{
    m_offsetX = v;
    m_x = misura(cifre(m_currentX) + v);
}

void clsKelmo::setOffsetY(double v)
{
    m_offsetY = v;
    m_y = misura(cifre(m_currentY) + v);
}

// ---- Font, colours, pen, brush, alignment ----

void clsKelmo::setFontName(const QString& v)
{
    m_stile.fontName = v;
    cambiaStile();
}

void clsKelmo::setFontSize(float v)
{
    m_stile.fontSize = v < 4 ? 4.0f : v;
    cambiaStile();
}

void clsKelmo::setFontBold(bool v)
{
    m_stile.bold = v;
    cambiaStile();
}

void clsKelmo::setFontItalic(bool v)
{
    m_stile.italic = v;
    cambiaStile();
}

void clsKelmo::setTextColor(qint32 v)
{
    m_stile.textColor = v;
    cambiaStile();
}

void clsKelmo::setBrushColor(qint32 v)
{
    m_stile.brushColor = v;
    cambiaStile();
}

void clsKelmo::setBrushStyle(qint32 v)
{
    m_stile.brushStyle = v;
    cambiaStile();
}

qint32 clsKelmo::FillStyle() const
{
    return (m_stile.brushStyle == 0 || m_stile.brushStyle == 1) ? m_stile.brushStyle : m_fillStyle;
}

void clsKelmo::setFillStyle(qint32 v)
{
    m_fillStyle = v;
    if (v == 0 || v == 1)
        setBrushStyle(v);
}

void clsKelmo::setDrawStyle(qint32 v)
{
    m_stile.penWidth = 0;
    m_stile.penStyle = v;
    cambiaStile();
}

void clsKelmo::setDrawWidth(double v)
{
    m_stile.penWidth = float(v);
    cambiaStile();
}

void clsKelmo::setTextAlignment(qint32 v)
{
    m_textAlignment = v;
    m_align = v;
}

void clsKelmo::setTextBoxAlign(qint32 v)
{
    m_textBoxAlign = v;
    static const qint32 codici[] = {0, 2, 1};
    if (v >= 0 && v <= 2)
        m_align = codici[v];
}

// ---- Page ----

void clsKelmo::setOrientation(qint32 v)
{
    m_orientation = v;
    if (v != 1 && v != 2)
        return;
    m_landscape = v == 2;
    // A page not yet drawn on takes the new orientation; otherwise the next one.
    if (m_doc->PageCount() > 0 && m_doc->LastPage().ops.empty()) {
        m_doc->LastPage().width = float(Width());
        m_doc->LastPage().height = float(Height());
    }
}

double clsKelmo::Width() const
{
    return m_landscape ? m_paperHeight : m_paperWidth;
}

double clsKelmo::Height() const
{
    return m_landscape ? m_paperWidth : m_paperHeight;
}

void clsKelmo::setPaperSize(double larghezza, double altezza)
{
    m_paperWidth = larghezza;
    m_paperHeight = altezza;
}

// ---- Drawing ----

quint32 clsKelmo::stile()
{
    if (m_doc->PageCount() == 0)
        inizio();
    if (m_stileIndice < 0)
        m_stileIndice = m_doc->StyleIndex(m_stile);
    return quint32(m_stileIndice);
}

// True when the line fits the width (fixed-width lines are told by their length alone).
bool clsKelmo::entra(const QString& riga, double larghezza) const
{
    if (larghezza <= 0)
        return true;   // no room at all: the line is not cut into single characters
    const QFontMetricsF& fm = metriche(m_stile);
    return riga.size() * fm.maxWidth() <= larghezza || fm.horizontalAdvance(riga) <= larghezza;
}

QStringList clsKelmo::righeSpezzate(const QString& riga, double larghezza)
{
    const QFontMetricsF& fm = metriche(m_stile);
    QHash<char32_t, double> caratteri;   // advance of each character, measured once
    return print::SpezzaRiga(riga, larghezza, [&](QStringView t) {
        if (t.size() > 2 || (t.size() == 2 && !t.at(0).isHighSurrogate()))
            return fm.horizontalAdvance(t.toString());
        const char32_t c = t.size() == 2 ? QChar::surrogateToUcs4(t.at(0), t.at(1)) : t.at(0).unicode();
        auto it = caratteri.constFind(c);
        if (it == caratteri.constEnd())
            it = caratteri.insert(c, fm.horizontalAdvance(t.toString()));
        return *it;
    });
}

QStringList print::SpezzaRiga(const QString& riga, double larghezza,
                              const std::function<double(QStringView)>& misura)
{
    QStringList pezzi;
    const QStringView testo(riga);
    const qsizetype n = testo.size();
    auto passo = [&](qsizetype i) { return i + 1 < n && testo.at(i).isHighSurrogate() ? 2 : 1; };
    qsizetype inizio = 0;
    while (inizio < n) {
        // The longest head that fits, adding the characters' own widths.
        double w = 0;
        qsizetype fine = inizio;
        while (fine < n) {
            const qsizetype k = passo(fine);
            const double a = misura(testo.mid(fine, k));
            if (w + a > larghezza)
                break;
            w += a;
            fine += k;
        }
        if (fine == n && misura(testo.mid(inizio)) <= larghezza) {
            pezzi << testo.mid(inizio).toString();
            break;
        }
        if (fine == inizio)
            fine += passo(inizio);   // one character wider than the line: it goes alone
        // The text as a whole may measure wider than its characters added up.
        while (fine - inizio > 1 && misura(testo.mid(inizio, fine - inizio)) > larghezza)
            --fine;
        qsizetype taglio = fine;
        if (fine < n && !testo.at(fine).isSpace()) {
            const qsizetype spazio = testo.mid(inizio, fine - inizio).lastIndexOf(QLatin1Char(' '));
            if (spazio > 0)
                taglio = inizio + spazio;
        }
        pezzi << testo.mid(inizio, taglio - inizio).toString();
        inizio = taglio;
        while (inizio < n && testo.at(inizio) == QLatin1Char(' '))
            ++inizio;
    }
    return pezzi;
}

void clsKelmo::DrawText()
{
    DrawText(QString());
}

void clsKelmo::DrawText(const QString& TextToPrint)
{
    const quint32 st = stile();
    // The margins bound the line: it starts at the current X and continues under
    // its first character; the current Y may lie above the top margin.
    const double sinistra = m_x;
    const double destra = Width() - m_marginRight;
    const double limite = Height() - m_marginBottom;
    double y = m_y;
    if (y < m_marginTop && y >= limite)
        y = m_marginTop;
    const double passo = PassoRiga(m_stile.fontSize);
    auto stampaRiga = [&](QStringView pezzo) {
        // Text that reaches the bottom margin goes on at the top of a new page.
        if (y + passo > limite && y > m_marginTop) {
            NewPage();
            y = m_marginTop;
        }
        if (!pezzo.isEmpty())
            m_doc->AddText(float(sinistra), float(y), float(destra), float(passo), st, quint8(m_align & 0xFF), pezzo);
        y += passo;
    };
    static const QRegularExpression fineRiga(QStringLiteral("\r\n|\r|\n"));
    const QStringList righe = TextToPrint.contains(QLatin1Char('\r')) || TextToPrint.contains(QLatin1Char('\n'))
        ? TextToPrint.split(fineRiga)
        : QStringList{TextToPrint};
    for (const QString& riga : righe) {
        if (entra(riga, destra - sinistra)) {
            stampaRiga(riga);
            continue;
        }
        for (const QString& pezzo : righeSpezzate(riga, destra - sinistra))
            stampaRiga(pezzo);
    }
    m_x = sinistra;
    m_y = y;
}

void clsKelmo::DrawLine(double X1, double Y1, double X2, double Y2, std::optional<qint32> Color,
                        std::optional<QString> TipoLinea)
{
    if (Color)
        setBrushColor(*Color);
    const float x1 = float(misura(X1 + m_offsetX)), y1 = float(misura(Y1 + m_offsetY));
    const float x2 = float(misura(X2 + m_offsetX)), y2 = float(misura(Y2 + m_offsetY));
    if (!TipoLinea) {
        m_doc->AddShape(print::OpKind::Line, x1, y1, x2, y2, stile());
    } else if (*TipoLinea == QLatin1String("B")) {
        setBrushStyle(1);
        m_doc->AddShape(print::OpKind::Rect, x1, y1, x2, y2, stile(), false);
    } else if (*TipoLinea == QLatin1String("BF")) {
        setBrushStyle(0);
        m_doc->AddShape(print::OpKind::Rect, x1, y1, x2, y2, stile(), true);
    }
}

void clsKelmo::DrawCircle(double X1, double Y1, double Radius)
{
    setBrushStyle(1);
    const double cx = misura(X1 + m_offsetX), cy = misura(Y1 + m_offsetY), r = misura(Radius);
    m_doc->AddShape(print::OpKind::Ellipse, float(cx - r), float(cy - r), float(cx + r), float(cy + r), stile());
}

void clsKelmo::PaintPicture(const QImage& Picture, double X1, double Y1, std::optional<double> Width,
                            std::optional<double> Height)
{
    stile();   // a document to draw on
    const double x = misura(X1 + m_offsetX), y = misura(Y1 + m_offsetY);
    // The picture's own size: its resolution, or the screen's 96 dots per inch.
    const double dpmX = Picture.dotsPerMeterX() > 0 ? Picture.dotsPerMeterX() : 3780;
    const double dpmY = Picture.dotsPerMeterY() > 0 ? Picture.dotsPerMeterY() : 3780;
    const double propriaW = Picture.width() / dpmX * 39.3700787 * 1440;
    const double propriaH = Picture.height() / dpmY * 39.3700787 * 1440;
    double w = propriaW, h = propriaH;
    if (Width && Height) {
        w = misura(*Width);
        h = misura(*Height);
    } else if (Width) {   // one side given: the other keeps the proportions
        w = misura(*Width);
        h = propriaW > 0 ? propriaH * w / propriaW : 0;
    } else if (Height) {
        h = misura(*Height);
        w = propriaH > 0 ? propriaW * h / propriaH : 0;
    }
    m_doc->AddPicture(Picture, float(x), float(y), float(x + w), float(y + h));
}

void clsKelmo::DrawTextBox(const QString& TextToPrint, float X, float Y, float Width, float Height, bool Shade)
{
    const double x = misura(cifre(X) + m_offsetX), y = misura(cifre(Y) + m_offsetY);
    m_doc->AddTextBox(float(x), float(y), float(x + misura(cifre(Width))), float(y + misura(cifre(Height))), stile(),
                      quint8(m_align & 0xFF), Shade, TextToPrint);
}

void clsKelmo::SetFileNamePDFAuto()
{
    m_fileNamePDF = modRavoClient::PathApplicazione() + QStringLiteral("/Documenti PDF/")
        + mcr::GeneraNomeFileUnivoco(QStringLiteral("DOC_"), QStringLiteral(".PDF"));
}

// ---- Hooks ----

void clsKelmo::RegistraGestoreDestinazione(qint32 destinazione, GestoreDestinazione gestore)
{
    if (gestore)
        gestori().insert(destinazione, std::move(gestore));
    else
        gestori().remove(destinazione);
}

void clsKelmo::RegistraStampa(StampaDocumento s)
{
    stampa() = std::move(s);
}

void clsKelmo::RegistraInvioMessaggio(InviaMessaggio invio)
{
    invioMessaggio() = std::move(invio);
}

void clsKelmo::RegistraAnteprimaReport(GestoreAnteprimaReport gestore)
{
    anteprimaReport() = std::move(gestore);
}

bool clsKelmo::anteprimaReportRegistrata() { return bool(anteprimaReport()); }

void clsKelmo::MostraAnteprimaReport(const print::PagineReport& report, QWidget* objFormCovering)
{
    if (anteprimaReport())
        anteprimaReport()(*this, report, objFormCovering);
}

// ---- EndDoc ----

void clsKelmo::apriFile(const QString& file, const QString& messaggioNessunProgramma) const
{
    if (!mcr::ApriDocumento(nullptr, file)) {
        avvisoStampa(messaggioNessunProgramma + QLatin1Char('\r') + mcr::DoveSiTrova(file));
    }
}

void clsKelmo::scriviPdf(const QString& file, const print::PageDocument& doc) const
{
    // The target appears only complete: written aside and renamed at the end, the
    // old file kept until then.
    ScritturaFile out(file);
    if (!out.apri())
        throw RuntimeError(10, out.messaggio());
    QString errore;
    if (!print::ScriviPdf(doc, out, &errore) || out.fallita()) {
        const QString causa = out.fallita() ? out.messaggio() : errore;
        out.annulla();
        throw RuntimeError(10, causa);
    }
    if (!out.chiudi())
        throw RuntimeError(10, out.messaggio());
}

void clsKelmo::destinazionePdf(bool email, bool report)
{
    mcr::MousePointerClessidra();
    m_fileScritto = false;
    try {
        scriviPdf(m_fileNamePDF, *m_doc);
        m_fileScritto = true;
        // A failed compression leaves the complete PDF as it was written.
        modRavoClient::UnisciFilePDF(m_fileNamePDF);
        if (email) {
            if (m_emailOggetto.isEmpty())
                m_emailOggetto = QStringLiteral("Invio File");
            if (m_emailMessaggio.isEmpty())
                m_emailMessaggio = QStringLiteral("Email automatico con in allegato un file.");
            // No message leaves without its attachment: a PDF (or archive) that was
            // not produced is reported as the PDF destination reports it.
            // The mail's archive is the program's own: a new file, named as the PDF, in a
            // work folder of its own under Temp, which goes with it. An archive of the
            // user's beside the PDF is never opened, added to or removed.
            // Held while the mail is made: the folder a mail killed meanwhile left is no
            // mail's, and the next one removes it.
            std::unique_ptr<CartellaDiLavoro> lavoro;
            bool prodotto = mcr::EsisteFile(m_fileNamePDF);
            if (prodotto && m_comprimi) {
                QString temp = TempFolder();
                mcr::CreaCartella(temp);
                lavoro = std::make_unique<CartellaDiLavoro>(temp, QStringLiteral("posta_"));
                const QString archivio =
                    lavoro->valida()
                        ? lavoro->filePath(QFileInfo(mcr::TogliEstensione2(m_fileNamePDF)).fileName() + QStringLiteral(".zip"))
                        : QString();
                prodotto = !archivio.isEmpty() && modRavoClient::CreaFileZip(m_fileNamePDF, archivio) &&
                           mcr::EsisteFile(archivio);
                m_allegato = archivio;
            } else {
                m_allegato = m_fileNamePDF;
            }
            if (!prodotto) {
                m_fileScritto = false;
                lavoro.reset();
                mcr::MousePointerDefault();
                pdfNonGenerato(report);
                return;
            }
            MessaggioEmail m;
            m.destinatario = m_emailDestinatario;
            m.oggetto = m_emailOggetto;
            m.messaggio = m_emailMessaggio;
            m.allegati = QStringList{m_allegato};
            m.inviaDirettamente = m_emailDiretto && !m_emailDestinatario.isEmpty();
            m.tramitePEC = m_inviaTramitePEC;
            m.clientPosta = m_inviaTramitePEC ? m_clientPostaPEC : m_clientPosta;
            m.priorita = m_inviaTramitePEC ? m_prioritaPEC : m_priorita;
            m.confermaLettura = m_inviaTramitePEC ? m_confermaLetturaPEC : m_confermaLettura;
            if (!m.inviaDirettamente)
                mcr::MousePointerDefault();
            if (invioMessaggio())
                invioMessaggio()(m);
            lavoro.reset();
            mcr::MousePointerDefault();
            return;
        }
    } catch (const RuntimeError& e) {
        mcr::MousePointerDefault();
        // The writer's cause, when it has one, is the whole message.
        if (e.Number() == 10)
            avvisoStampa(e.Description().isEmpty()
                             ? QStringLiteral("File in uso oppure nome file errato. Codice errore: %1").arg(e.Number())
                             : e.Description(),
                         false);
        else
            avvisoStampa(TestoErrore(e, QStringLiteral("\r")), false);
        return;
    } catch (const std::exception& e) {
        mcr::MousePointerDefault();
        avvisoStampa(QStringLiteral("Errore non gestito. Codice: %1\r%2").arg(5).arg(QString::fromLocal8Bit(e.what())), false);
        return;
    }
    mcr::MousePointerDefault();
    if (mcr::EsisteFile(m_fileNamePDF)) {
        if (m_apriDocumento)
            apriFile(m_fileNamePDF, report
                         ? QStringLiteral("Installare sul PC un software idoneo per la visualizzazione dei file PDF.")
                         : QStringLiteral("Installare sul PC un visualizzatore di file PDF come Adobe Acrobat."));
    } else {
        pdfNonGenerato(report);
    }
}

// HTML, RTF and Excel: the writer (or the export window registered for the
// destination) writes fileName; then the file is opened, or the failure reported
// with its cause.
bool clsKelmo::gestoreRegistrato(qint32 destinazione)
{
    return bool(gestori().value(destinazione));
}

void clsKelmo::esportaDocumento()
{
    if (m_printDestination != 6 && m_printDestination != 7)
        return;
    mcr::MousePointerClessidra();
    // The older file of the name stays until the new one is whole.
    m_erroreUscita.clear();
    m_fileScritto = m_printDestination == 6 ? print::EsportaHtml(*m_doc, m_fileName, &m_erroreUscita)
                                            : print::EsportaRtf(*m_doc, m_fileName, &m_erroreUscita);
    mcr::MousePointerDefault();
}

void clsKelmo::destinazioneEsportazione(QWidget* objFormCovering, bool report)
{
    if (const auto g = gestori().value(m_printDestination)) {
        m_erroreUscita.clear();
        g(*this, objFormCovering);
        // The export window answers for its file.
        m_fileScritto = mcr::EsisteFile(m_fileName);
    } else if (!report) {
        esportaDocumento();   // a drawn document is never offered Excel: 8 writes nothing
    }
    struct Formato { QString nonFatto, nessunProgramma; };
    static const Formato documento[] = {
        {QStringLiteral("Conversione nel formato HTML non effettuata."),
         QStringLiteral("Installare sul PC un browser internet.")},
        {QStringLiteral("Conversione nel formato RTF non effettuata."),
         QStringLiteral("Installare sul PC un software idoneo per la visualizzazione dei file RTF, ad esempio "
                        "Microsoft Winword.")},
        {QStringLiteral("Conversione nel formato XLS non effettuata."),
         QStringLiteral("Installare sul PC un software idoneo per la visualizzazione dei file XLS, ad esempio "
                        "Microsoft Excel.")},
    };
    static const Formato dalReport[] = {
        {QStringLiteral("Impossibile generare il file HTML"),
         QStringLiteral("Installare sul PC un software idoneo per la visualizzazione dei file HTML, ad esempio "
                        "Microsoft Internet Explorer.")},
        {QStringLiteral("Impossibile generare il file RTF"),
         QStringLiteral("Installare sul PC un software idoneo per la visualizzazione dei file RTF, ad esempio "
                        "Microsoft WinWord.")},
        {QStringLiteral("Impossibile generare il file XLS"),
         QStringLiteral("Installare sul PC un software idoneo per la visualizzazione dei file EXCEL.")},
    };
    Formato f = (report ? dalReport : documento)[m_printDestination - 6];
    // The Excel target is a workbook of today's format, whatever the name of the file
    // chosen (the open company's own, refused): name the format the user chose.
    if (m_printDestination == 8)
        f.nonFatto.replace(QLatin1String("XLS"), QLatin1String("XLSX (Excel)"));
    if (m_fileScritto) {
        if (m_apriDocumento)
            apriFile(m_fileName, f.nessunProgramma);
    } else {
        // The cause first, then what was not done.
        avvisoStampa(m_erroreUscita.isEmpty() ? f.nonFatto : m_erroreUscita + QLatin1Char('\r') + f.nonFatto);
    }
}

bool clsKelmo::StampanteDisponibile(const QString& nome)
{
    if (stampa())
        return true;
    return !nome.isEmpty() && !QPrinterInfo::printerInfo(nome).isNull();
}

void clsKelmo::EndDoc(QWidget* objFormCovering)
{
    m_fileScritto = false;
    m_erroreUscita.clear();
    switch (m_printDestination) {
    case 0:
        KillDoc();
        break;
    case 1:
        mcr::MousePointerDefault();
        if (const auto g = gestori().value(1))
            g(*this, objFormCovering);
        break;
    case 2:
        for (qint16 i = 1; i <= m_copies; ++i) {
            if (stampa()) {
                stampa()(*m_doc);
                continue;
            }
            QPrinter printer(QPrinter::HighResolution);
            const QString stampante = Device();
            if (!StampanteDisponibile(stampante))
                throw RuntimeError(482, QStringLiteral("Errore della stampante."));
            printer.setPrinterName(stampante);
            if (!print::StampaSuPrinter(*m_doc, printer))
                throw RuntimeError(482, QStringLiteral("Errore della stampante."));
        }
        break;
    case 3: {
        mcr::MousePointerClessidra();
        QString errore;
        const bool ok = m_doc->Save(m_fileName, 1, -1, &errore);
        mcr::MousePointerDefault();
        if (!ok)
            throw RuntimeError(err::PathFileAccessError, QStringLiteral("Errore di accesso al percorso/file: %1").arg(errore));
        m_fileScritto = true;
        break;
    }
    case 4:
        destinazionePdf(false);
        break;
    case 5:
        destinazionePdf(true);
        break;
    case 6:
    case 7:
    case 8:
        destinazioneEsportazione(objFormCovering, false);
        break;
    default:
        break;   // the document stays ended
    }
}

// ---- Stored prints and PDF ----

void clsKelmo::SaveDoc(const QString& fileName, std::optional<qint32> frompage, std::optional<qint32> topage)
{
    qint32 primo = 1, ultimo = -1;
    if (frompage && !topage) {
        primo = *frompage;
    } else if (frompage && topage) {
        primo = *frompage;
        ultimo = *topage;
    }
    QString errore;
    if (!m_doc->Save(fileName, primo, ultimo, &errore))
        throw RuntimeError(err::PathFileAccessError, QStringLiteral("Errore di accesso al percorso/file: %1").arg(errore));
}

void clsKelmo::ConvertDocumentoToPDF(const QString& fileName)
{
    scriviPdf(fileName, *m_doc);
    modRavoClient::UnisciFilePDF(fileName);
}

void clsKelmo::ConvertFileToPDF(const QString& vsPrinterFile, const QString& fileName)
{
    print::PageDocument doc;
    QString errore;
    if (!doc.Load(vsPrinterFile, &errore)) {
        avvisoStampa(QStringLiteral("Impossibile aprire la stampa memorizzata %1.").arg(vsPrinterFile) + QLatin1Char('\r')
                     + errore);
        return;
    }
    scriviPdf(fileName, doc);
}

RinvioAvvisiStampa::RinvioAvvisiStampa(AvvisiDifferiti& avvisi) : m_prima(g_rinvio) { g_rinvio = &avvisi; }
RinvioAvvisiStampa::~RinvioAvvisiStampa() { g_rinvio = m_prima; }

bool clsKelmo::UscitaProdotta() const {
    switch (PrintDestination()) {
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: return FileScritto();
    default:
        return true;
    }
}

} // namespace ravo::client
