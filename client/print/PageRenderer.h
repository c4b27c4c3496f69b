// Paints pages of the page model with QPainter: on a printer, into a PDF, on a
// preview's widget. Output goes page by page, so a document of thousands of pages
// never needs more than the one page being painted.
#pragma once
#include "print/PageDocument.h"
#include <QFont>
#include <QPageLayout>
#include <QString>
#include <vector>

class QIODevice;
class QPainter;
class QPrinter;

namespace ravo::client::print {

// Paints on a painter whose units are twips (its transform scales them to the
// device); fonts are sized in those units, so a point stays a point on any device.
class PageRenderer {
public:
    PageRenderer(const PageDocument& doc, QPainter& painter);
    // Paints one page (0-based) at the painter's current origin.
    void Disegna(qint32 index);

private:
    const QFont& font(quint32 style);
    const PageDocument& m_doc;
    QPainter& m_p;
    std::vector<QFont> m_fonts;
    std::vector<bool> m_fontReady;
};

// The font of a style as the model measures it (points at 1440 dpi: its metrics
// are twips).
QFont FontStile(const Style& s);
// The width in twips of one line of text in a style, as the pages draw it.
double LarghezzaTesto(const Style& s, QStringView testo);
// A one-line text made to fit a width of twips: with `restringi` the style's size
// comes down by half points (not below `minimo`) until it fits; what still does
// not fit is cut after its last whole character that fits. Returns the text kept;
// `s` receives the size used.
QString AdattaTesto(Style& s, const QString& testo, double larghezza, bool restringi, float minimo = 5);
// The paper of a page: A4 and the other standard sizes are recognised, landscape
// when wider than high.
QPageLayout LayoutPagina(const Page& page);

// Writes pages first..last (1-based, inclusive; -1 the last) as a PDF to the device.
// False with the reason when the device fails.
bool ScriviPdf(const PageDocument& doc, QIODevice& out, QString* errore, qint32 first = 1, qint32 last = -1);
// Prints pages first..last (1-based, inclusive; -1 the last) once on the printer (no dialog).
bool StampaSuPrinter(const PageDocument& doc, QPrinter& printer, qint32 first = 1, qint32 last = -1);

} // namespace ravo::client::print
