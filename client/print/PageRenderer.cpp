/*
 * Turns the operations of a page into QPainter calls and measures text in the same twip-sized
 * fonts. ScriviPdf and StampaSuPrinter choose the paper and make a twip the painter's unit, then
 * pass each page of the range to one PageRenderer, which keeps the fonts it has prepared from page
 * to page. LarghezzaTesto and AdattaTesto work without a painter, on font metrics cached per
 * thread.
 */
#include "print/PageRenderer.h"
#include <QFontMetricsF>
#include <QHash>
#include <memory>
#include <QIODevice>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

namespace ravo::client::print {

namespace {

constexpr double kTwipsPerPixel = 15;

// The range check keeps the table index in bounds, since Load does not check this code; an unknown
// one draws solid. Width 2 becomes 30 units, and the pen is black whatever the style's colours.
QPen penna(const Style& s)
{
    static const Qt::PenStyle stili[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine, Qt::DashDotLine,
                                         Qt::DashDotDotLine, Qt::NoPen, Qt::SolidLine};
    const Qt::PenStyle st = (s.penStyle >= 0 && s.penStyle < 7) ? stili[s.penStyle] : Qt::SolidLine;
    QPen p(Qt::black, double(s.penWidth) * kTwipsPerPixel, st);
    p.setCosmetic(s.penWidth <= 0);   // width 0: the thinnest line the device draws
    return p;
}

// Code 1 gives no brush, so a filled shape with it shows only its outline. Codes outside the table
// fill solid.
QBrush pennello(const Style& s)
{
    static const Qt::BrushStyle stili[] = {Qt::SolidPattern, Qt::NoBrush, Qt::HorPattern, Qt::VerPattern,
                                           Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern,
                                           Qt::DiagCrossPattern};
    const Qt::BrushStyle st = (s.brushStyle >= 0 && s.brushStyle < 8) ? stili[s.brushStyle] : Qt::SolidPattern;
    return QBrush(ColoreRgb(s.brushColor), st);
}

// Horizontal part of an alignment code: 0 left, 1 right, 2 centre (3, justified, as left).
int orizzontale(quint8 align)
{
    return align < 16 ? align % 4 : 0;
}

// Codes combine the horizontal part, code % 4, with the vertical part, code / 4: 6 is centred both
// ways, 9 is right and bottom. From 16 up the text goes left and top.
Qt::Alignment allineamentoBox(quint8 align)
{
    Qt::Alignment a;
    switch (orizzontale(align)) {
    case 1: a = Qt::AlignRight; break;
    case 2: a = Qt::AlignHCenter; break;
    default: a = Qt::AlignLeft; break;
    }
    switch (align < 16 ? align / 4 : 0) {
    case 1: a |= Qt::AlignVCenter; break;
    case 2:
    case 3: a |= Qt::AlignBottom; break;
    default: a |= Qt::AlignTop; break;
    }
    return a;
}

} // namespace

QFont FontStile(const Style& s)
{
    QFont f(s.fontName);
    f.setPointSizeF(s.fontSize);
    f.setBold(s.bold);
    f.setItalic(s.italic);
    f.setKerning(false);   // fixed-width prints keep their columns
    return f;
}

namespace {

QFont fontInTwip(const Style& s)
{
    QFont f = FontStile(s);
    // The pixel size replaces the point size set by FontStile, so the font no longer depends on
    // the device's resolution: 10 points become 200 units, 8.5 become 170. The floor of 1 is there
    // because Qt wants a size above zero.
    f.setPixelSize(std::max(1, qRound(double(s.fontSize) * 20)));
    return f;
}

} // namespace

namespace {

// The metrics of one font of the report fields, made once: a report lays out the
// same few fonts for every row.
struct MisureFont {
    explicit MisureFont(const QFont& f) : m(f) {}
    QFontMetricsF m;
    QHash<char16_t, double> caratteri;   // advance of each character, measured once
};

// The reference may dangle after a later call with another font, so callers use it before asking
// for the next one.
MisureFont& misure(const Style& s)
{
    // Fields in a row share their style: the last one answers without a key.
    thread_local Style ultimo;
    thread_local std::shared_ptr<MisureFont> ultime;
    // Only the fields that shape the font are compared; styles that differ in colour or pen share
    // their metrics.
    if (ultime && s.fontSize == ultimo.fontSize && s.bold == ultimo.bold && s.italic == ultimo.italic &&
        s.fontName == ultimo.fontName)
        return *ultime;
    thread_local QHash<QString, std::shared_ptr<MisureFont>> cache;
    const QString chiave = s.fontName + QLatin1Char('|') + QString::number(double(s.fontSize)) +
                           QLatin1Char(s.bold ? 'b' : '-') + QLatin1Char(s.italic ? 'i' : '-');
    auto it = cache.constFind(chiave);
    if (it == cache.constEnd()) {
        // Checked before inserting, so at most 65 fonts are held, and the next new one empties the
        // cache first. `ultime` holds its own share of the last entry, which survives the
        // clearing.
        if (cache.size() > 64)
            cache.clear();
        it = cache.insert(chiave, std::make_shared<MisureFont>(fontInTwip(s)));
    }
    ultimo = s;
    ultime = *it;
    return *ultime;
}

// True when the text surely fits: the sum of its characters' own advances (no
// kerning in these fonts) is within the width. Only for Latin text; any other
// text is measured whole.
bool entraDiCerto(MisureFont& f, QStringView testo, double larghezza)
{
    // False means only "not proven": the caller then measures the whole string.
    double somma = 0;
    for (const QChar c : testo) {
        const char16_t u = c.unicode();
        // Combining marks start at this code, and from there on the advance of a lone character no
        // longer tells the width of the text.
        if (u >= 0x0300)
            return false;
        auto it = f.caratteri.constFind(u);
        if (it == f.caratteri.constEnd())
            it = f.caratteri.insert(u, f.m.horizontalAdvance(c));
        somma += *it;
        if (somma > larghezza)
            return false;
    }
    return true;
}

} // namespace

double LarghezzaTesto(const Style& s, QStringView testo)
{
    return misure(s).m.horizontalAdvance(testo.toString());
}

QString AdattaTesto(Style& s, const QString& testo, double larghezza, bool restringi, float minimo)
{
    // No room gives an empty text and leaves the style as it was.
    if (larghezza <= 0)
        return {};
    if (entraDiCerto(misure(s), testo, larghezza) || LarghezzaTesto(s, testo) <= larghezza)
        return testo;
    if (restringi) {
        // From 10 points with a minimum of 5 the last size tried is 5; from 9.8 it is 5.3, as 4.8
        // would be too small. If nothing fits, the style stays at the last size tried and the cut
        // below is measured with it.
        while (s.fontSize - 0.5f >= minimo) {
            s.fontSize -= 0.5f;
            if (LarghezzaTesto(s, testo) <= larghezza)
                return testo;
        }
    }
    // The longest start that fits: widths grow with the length, so halve the range.
    const QFontMetricsF& m = misure(s).m;
    // The first `dentro` characters fit and the first `fuori` do not: the whole text has just
    // failed at this size, and an empty one returned earlier. With ten characters of 100 and a
    // width of 450, the tries 5, 2, 3, 4 end at 4.
    qsizetype dentro = 0, fuori = testo.size();
    while (fuori - dentro > 1) {
        const qsizetype n = (dentro + fuori) / 2;
        if (m.horizontalAdvance(testo.left(n)) <= larghezza)
            dentro = n;
        else
            fuori = n;
    }
    // Never half of a surrogate pair.
    if (dentro > 0 && testo.at(dentro - 1).isHighSurrogate())
        --dentro;
    return testo.left(dentro);
}

QPageLayout LayoutPagina(const Page& page)
{
    // The size is given upright and the orientation apart, so a landscape page still matches its
    // standard size: 16838 by 11906 twips becomes 8.27 by 11.69 inches, A4 landscape. The match is
    // fuzzy because whole twips do not hit the size exactly.
    const double w = std::min(page.width, page.height) / 1440.0;
    const double h = std::max(page.width, page.height) / 1440.0;
    const QPageSize size(QSizeF(w, h), QPageSize::Inch, QString(), QPageSize::FuzzyMatch);
    return QPageLayout(size, page.width > page.height ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

PageRenderer::PageRenderer(const PageDocument& doc, QPainter& painter)
    : m_doc(doc), m_p(painter)
{
}

const QFont& PageRenderer::font(quint32 style)
{
    // Makes room for all the document's styles at once, but a font is built only when an operation
    // first uses it.
    if (style >= m_fonts.size()) {
        m_fonts.resize(size_t(m_doc.StyleCount()));
        m_fontReady.resize(size_t(m_doc.StyleCount()), false);
    }
    if (!m_fontReady[style]) {
        const Style& s = m_doc.style(style);
        // Twenty twips to the point, whatever the device's own resolution.
        m_fonts[style] = fontInTwip(s);
        m_fontReady[style] = true;
    }
    return m_fonts[style];
}

void PageRenderer::Disegna(qint32 index)
{
    const Page& pg = m_doc.page(index);
    // The style whose font and text pen are on the painter, so runs of text in one style set them
    // once. Branches that change the pen put it back to -1, which in 64 bits cannot be a style
    // index; pictures leave pen and font alone and do not interrupt the run.
    qint64 stileCorrente = -1;
    double ascent = 0;
    for (const Op& op : pg.ops) {
        // A picture's style is not looked up, because the table may be empty.
        const Style* s = op.kind == OpKind::Picture ? nullptr : &m_doc.style(op.style);
        switch (op.kind) {
        case OpKind::Text: {
            if (qint64(op.style) != stileCorrente) {
                m_p.setFont(font(op.style));
                m_p.setPen(ColoreRgb(s->textColor));
                ascent = m_p.fontMetrics().ascent();
                stileCorrente = op.style;
            }
            // The page buffer lives as long as the document: no copy of the characters.
            const QString t = QString::fromRawData(pg.text.constData() + op.text, qsizetype(op.length));
            // With bounds 1000 and 3000 and a text 600 wide, right alignment starts at 2400 and
            // centring at 1700.
            double x = op.x1;
            if (const int h = orizzontale(op.align); h == 1 || h == 2) {
                const double w = m_p.fontMetrics().horizontalAdvance(t);
                x = h == 1 ? op.x2 - w : op.x1 + (op.x2 - op.x1 - w) / 2;
            }
            // drawText wants the baseline, while y1 is the top of the line.
            m_p.drawText(QPointF(x, op.y1 + ascent), t);
            break;
        }
        case OpKind::TextBox: {
            const QRectF box(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2));
            if (op.filled) {
                m_p.setPen(penna(*s));
                m_p.setBrush(pennello(*s));
                m_p.drawRect(box);
            }
            // The save and restore confine the clip to this box; without them everything drawn
            // later on the page would be cut to it.
            m_p.save();
            m_p.setClipRect(box);
            m_p.setFont(font(op.style));
            m_p.setPen(ColoreRgb(s->textColor));
            m_p.drawText(box, int(allineamentoBox(op.align)) | Qt::TextWordWrap, pg.testo(op).toString());
            m_p.restore();
            stileCorrente = -1;
            break;
        }
        case OpKind::Line:
            m_p.setPen(penna(*s));
            m_p.drawLine(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2));
            stileCorrente = -1;
            break;
        case OpKind::Rect:
            m_p.setPen(penna(*s));
            m_p.setBrush(op.filled ? pennello(*s) : QBrush(Qt::NoBrush));
            // The corners may come in any order; normalizing avoids a negative width or height.
            m_p.drawRect(QRectF(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2)).normalized());
            stileCorrente = -1;
            break;
        case OpKind::Ellipse:
            m_p.setPen(penna(*s));
            m_p.setBrush(Qt::NoBrush);
            m_p.drawEllipse(QRectF(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2)));
            stileCorrente = -1;
            break;
        case OpKind::Picture:
            m_p.drawImage(QRectF(QPointF(op.x1, op.y1), QPointF(op.x2, op.y2)), m_doc.picture(op.text));
            break;
        }
    }
}

bool ScriviPdf(const PageDocument& doc, QIODevice& out, QString* errore, qint32 first, qint32 last)
{
    const qint32 n = doc.PageCount();
    first = std::max(first, 1);
    last = (last < 0 || last > n) ? n : last;
    QPdfWriter w(&out);
    w.setResolution(1440);   // one unit, one twip
    w.setCreator(QStringLiteral("Ravo"));
    // The first page's paper has to be set before the painter begins, since that opens the page.
    if (first <= last)
        w.setPageLayout(LayoutPagina(doc.page(first - 1)));
    QPainter p;
    if (!p.begin(&w)) {
        if (errore)
            *errore = out.errorString();
        return false;
    }
    PageRenderer r(doc, p);
    for (qint32 i = first - 1; i < last; ++i) {
        // Later pages set their layout before newPage, which applies it. Calling newPage for the
        // first one would put a blank page in front.
        if (i > first - 1) {
            w.setPageLayout(LayoutPagina(doc.page(i)));
            w.newPage();
        }
        r.Disegna(i);
    }
    p.end();
    return true;
}

bool StampaSuPrinter(const PageDocument& doc, QPrinter& printer, qint32 first, qint32 last)
{
    const qint32 n = doc.PageCount();
    first = std::max(first, 1);
    last = (last < 0 || last > n) ? n : last;
    // An empty range counts as success and starts no print job.
    if (first > last)
        return true;
    // Puts the origin at the paper's corner, where the model measures from, rather than at the
    // printable area.
    printer.setFullPage(true);
    printer.setPageLayout(LayoutPagina(doc.page(first - 1)));
    QPainter p;
    if (!p.begin(&printer))
        return false;
    const double dpi = printer.resolution();
    PageRenderer r(doc, p);
    for (qint32 i = first - 1; i < last; ++i) {
        if (i > first - 1) {
            printer.setPageLayout(LayoutPagina(doc.page(i)));
            printer.newPage();
        }
        // The scale multiplies whatever is already set, so it is reset for each page. At 600 dpi
        // the factor is 600 / 1440, about 0.417, and 1440 twips land on 600 dots; without the
        // reset the second page would shrink to about 0.174.
        p.resetTransform();
        p.scale(dpi / 1440.0, dpi / 1440.0);
        r.Disegna(i);
    }
    return p.end();
}

} // namespace ravo::client::print
