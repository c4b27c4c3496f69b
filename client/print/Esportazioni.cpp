/*
 * Exports printed pages as HTML or RTF, and rows of cells as an XLSX sheet. The HTML and RTF
 * writers turn page operations into elements placed at absolute positions and send them page by
 * page through Uscita, which remembers a failure until the end. For XLSX the optional column edges
 * are set first, then rows are added in order, and Chiudi completes the export. The workbook grows
 * in a work folder beside the target, is read back and counted, and is copied over the target just
 * when the counts agree.
 */
#include "print/Esportazioni.h"
#include "runtime/Currency.h"
#include "runtime/ScritturaFile.h"
#include <QBuffer>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTextStream>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <unistd.h>
#include <vector>
#include <xlsxwriter.h>
#include <zip.h>

namespace ravo::client::print {

namespace {

// Horizontal part of an alignment code: 0 left, 1 right, 2 centre.
int orizzontale(quint8 align)
{
    // Below 16 the low two bits decide: 6 gives 2 (centre) and 9 gives 1 (right). A result of 3 is
    // possible too, and callers treat it as left.
    return align < 16 ? align % 4 : 0;
}

QString pt(double twips)
{
    // Twenty twips make a point, so 11906 becomes "595.30pt". QString::number writes a decimal
    // point whatever the locale, as CSS needs.
    return QString::number(twips / 20.0, 'f', 2) + QStringLiteral("pt");
}

QString colore(qint32 bbggrr)
{
    return ColoreRgb(bbggrr).name();
}

QString html(QStringView t)
{
    return t.toString().toHtmlEscaped();
}

// Written aside and renamed at the end: the target appears only complete. The
// text goes out page by page, so a year's pages never sit in memory at once.
class Uscita {
public:
    // A failed open is not reported here: m_ok stays false, scrivi then does nothing, and chiudi
    // gives the error. Callers can write on without testing each step.
    explicit Uscita(const QString& file) : m_out(file) { m_ok = m_out.open(QIODevice::WriteOnly); }
    void scrivi(const QByteArray& dati)
    {
        // A short write counts as a failure, and once m_ok is false nothing more is written.
        if (m_ok)
            m_ok = m_out.write(dati) == dati.size();
    }
    bool chiudi(QString* errore)
    {
        if (m_ok && m_out.chiudi())
            return true;
        // The error text is taken before annulla, so that the clean-up cannot change it.
        if (errore)
            *errore = m_out.errorString();
        m_out.annulla();
        return false;
    }

private:
    ScritturaFile m_out;
    bool m_ok = false;
};

} // namespace

// Each operation becomes an element positioned in points inside its page's block, in the
// document's order, so later elements lie over earlier ones. The returned value covers the whole
// run, since a failed write shows up at the closing.
bool EsportaHtml(const PageDocument& doc, const QString& file, QString* errore)
{
    Uscita out(file);
    // The font part of each style's elements, made once.
    std::vector<QString> fonts(size_t(doc.StyleCount()));
    QString h;
    h.reserve(1 << 16);
    h += QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title></title>\n"
                        "<style>body{background:#888;margin:0;padding:12pt}"
                        ".pagina{position:relative;overflow:hidden;background:#fff;margin:0 auto 12pt auto}"
                        ".pagina *{position:absolute;margin:0;padding:0;white-space:pre;line-height:1.15}"
                        ".box{white-space:pre-wrap}</style>\n</head><body>\n");
    for (qint32 p = 0; p < doc.PageCount(); ++p) {
        const Page& pg = doc.page(p);
        h += QStringLiteral("<div class=\"pagina\" style=\"width:%1;height:%2\">\n").arg(pt(pg.width), pt(pg.height));
        for (const Op& op : pg.ops) {
            const Style& s = doc.style(op.style);
            const auto font = [&]() -> const QString& {
                // An empty entry means the style has not been met yet; the text built is never
                // empty, so it is made once for each style in use. Apostrophes are removed from
                // the font name because it stands between single quotes.
                QString& f = fonts[op.style];
                if (f.isEmpty())
                    f = QStringLiteral("font-family:'%1';font-size:%2pt;%3%4color:%5")
                    .arg(QString(s.fontName).remove(QLatin1Char('\'')).toHtmlEscaped())
                    .arg(double(s.fontSize))
                    .arg(s.bold ? QStringLiteral("font-weight:bold;") : QString())
                    .arg(s.italic ? QStringLiteral("font-style:italic;") : QString())
                    .arg(colore(s.textColor));
                return f;
            };
            // Corners may come in any order, so boxes, lines and pictures use the smaller
            // coordinates and absolute sizes. Single-line text keeps its own x1 and y1.
            const double x1 = std::min(op.x1, op.x2), y1 = std::min(op.y1, op.y2);
            const double w = std::abs(op.x2 - op.x1), hh = std::abs(op.y2 - op.y1);
            switch (op.kind) {
            case OpKind::Text: {
                const int a = orizzontale(op.align);
                // Right and centre need a width to align within; left-aligned text gets none and
                // takes the room it needs.
                if (a == 1 || a == 2)
                    h += QStringLiteral("<div style=\"left:%1;top:%2;width:%3;text-align:%4;%5\">%6</div>\n")
                             .arg(pt(op.x1), pt(op.y1), pt(std::max(0.f, op.x2 - op.x1)),
                                  a == 1 ? QStringLiteral("right") : QStringLiteral("center"), font(), html(pg.testo(op)));
                else
                    h += QStringLiteral("<div style=\"left:%1;top:%2;%3\">%4</div>\n")
                             .arg(pt(op.x1), pt(op.y1), font(), html(pg.testo(op)));
                break;
            }
            case OpKind::TextBox: {
                const int a = orizzontale(op.align);
                h += QStringLiteral("<div class=\"box\" style=\"left:%1;top:%2;width:%3;height:%4;overflow:hidden;"
                                    "text-align:%5;%6%7\">%8</div>\n")
                         .arg(pt(x1), pt(y1), pt(w), pt(hh),
                              a == 1 ? QStringLiteral("right") : a == 2 ? QStringLiteral("center") : QStringLiteral("left"),
                              op.filled ? QStringLiteral("background:#e0e0e0;") : QString(), font(), html(pg.testo(op)));
                break;
            }
            case OpKind::Line: {
                // Lines of reports are level or upright; a slanted one shows as its box's diagonal edge.
                const QString bordo = QStringLiteral("%1 solid %2")
                                          .arg(pt(std::max(15.0, double(s.penWidth) * 15)), colore(s.textColor));
                // The longer side decides the direction: a line is drawn as a top border when it
                // is at least as wide as it is high, otherwise as a left border.
                if (hh <= w)
                    h += QStringLiteral("<div style=\"left:%1;top:%2;width:%3;height:0;border-top:%4\"></div>\n")
                             .arg(pt(x1), pt(y1), pt(w), bordo);
                else
                    h += QStringLiteral("<div style=\"left:%1;top:%2;width:0;height:%3;border-left:%4\"></div>\n")
                             .arg(pt(x1), pt(y1), pt(hh), bordo);
                break;
            }
            case OpKind::Rect:
            case OpKind::Ellipse: {
                QString stile = QStringLiteral("left:%1;top:%2;width:%3;height:%4;").arg(pt(x1), pt(y1), pt(w), pt(hh));
                // Pen style 5 draws no border, and below, a filled rectangle with brush style 1
                // gets no background.
                if (s.penStyle != 5)
                    stile += QStringLiteral("border:%1 solid #000;").arg(pt(std::max(15.0, double(s.penWidth) * 15)));
                if (op.kind == OpKind::Ellipse)
                    stile += QStringLiteral("border-radius:50%;");
                else if (op.filled && s.brushStyle != 1)
                    stile += QStringLiteral("background:%1;").arg(colore(s.brushColor));
                h += QStringLiteral("<div style=\"%1\"></div>\n").arg(stile);
                break;
            }
            case OpKind::Picture: {
                // The picture is embedded as base64 PNG, so the page needs no files beside it. For
                // this kind of operation op.text is the picture's key, not text.
                QByteArray png;
                QBuffer b(&png);
                b.open(QIODevice::WriteOnly);
                doc.picture(op.text).save(&b, "PNG");
                h += QStringLiteral("<img alt=\"\" style=\"left:%1;top:%2;width:%3;height:%4\" src=\"data:image/png;base64,%5\">\n")
                         .arg(pt(x1), pt(y1), pt(w), pt(hh), QString::fromLatin1(png.toBase64()));
                break;
            }
            }
        }
        h += QStringLiteral("</div>\n");
        out.scrivi(h.toUtf8());
        h.clear();
    }
    // With no pages, h still holds the header here, so even an empty document comes out as a
    // complete HTML page.
    h += QStringLiteral("</body></html>\n");
    out.scrivi(h.toUtf8());
    return out.chiudi(errore);
}

namespace {

// Text in RTF: the control characters escaped, every character beyond ASCII as \uN?.
void rtfTesto(QByteArray& out, QStringView t)
{
    for (const QChar c : t) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == '\n') {
            // A carriage return is dropped below, so a CR LF pair gives a single line break. The
            // space after the control word ends it and is not printed.
            out += "\\line ";
        } else if (u == '\r') {
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
}

} // namespace

// Exports the texts alone; lines, shapes and pictures are skipped. Each text becomes a paragraph
// framed at its place on the page, and each page becomes a section with its own size.
bool EsportaRtf(const PageDocument& doc, const QString& file, QString* errore)
{
    // The font and colour tables come from the document's styles.
    QStringList fonts;
    QList<qint32> colori;
    std::vector<int> fontDi(size_t(doc.StyleCount())), coloreDi(size_t(doc.StyleCount()));
    for (qint32 i = 0; i < doc.StyleCount(); ++i) {
        const Style& s = doc.style(quint32(i));
        const QString f = s.fontName.isEmpty() ? QStringLiteral("Arial") : s.fontName;
        // Styles that share a font or a colour share one table entry; fontDi and coloreDi map a
        // style's number to its entries.
        if (!fonts.contains(f))
            fonts << f;
        if (!colori.contains(s.textColor))
            colori << s.textColor;
        fontDi[size_t(i)] = int(fonts.indexOf(f));
        // The colour table opens with an empty entry 0, the automatic colour, so the first real
        // colour is number 1.
        coloreDi[size_t(i)] = int(colori.indexOf(s.textColor)) + 1;
    }
    // A document without styles still needs one font, because \deff0 in the header refers to font
    // 0.
    if (fonts.isEmpty())
        fonts << QStringLiteral("Arial");
    Uscita out(file);
    QByteArray r;
    r.reserve(1 << 16);
    r += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i) {
        r += "{\\f" + QByteArray::number(i) + "\\fnil ";
        rtfTesto(r, fonts.at(i));
        r += ";}";
    }
    r += "}\n{\\colortbl;";
    for (const qint32 c : colori) {
        const QColor q = ColoreRgb(c);
        r += "\\red" + QByteArray::number(q.red()) + "\\green" + QByteArray::number(q.green()) + "\\blue" +
             QByteArray::number(q.blue()) + ';';
    }
    r += "}\n";
    // RTF measures are whole twips, so every fractional coordinate is rounded here.
    const auto n = [](double v) { return QByteArray::number(qint64(std::llround(v))); };
    if (doc.PageCount() > 0) {
        const Page& p0 = doc.page(0);
        r += "\\paperw" + n(p0.width) + "\\paperh" + n(p0.height);
        if (p0.width > p0.height)
            r += "\\landscape";
    }
    r += "\\margl0\\margr0\\margt0\\margb0\n";
    for (qint32 p = 0; p < doc.PageCount(); ++p) {
        const Page& pg = doc.page(p);
        // A page of another size or orientation starts its own section.
        r += p == 0 ? QByteArray("\\sectd") : QByteArray("\\sect\\sectd\\sbkpage");
        r += "\\pgwsxn" + n(pg.width) + "\\pghsxn" + n(pg.height) + "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0";
        if (pg.width > pg.height)
            r += "\\lndscpsxn";
        r += '\n';
        for (const Op& op : pg.ops) {
            if (op.kind != OpKind::Text && op.kind != OpKind::TextBox)
                continue;
            const Style& s = doc.style(op.style);
            // A line's y2 is its height; a box's corners may come in any order.
            const bool riga = op.kind == OpKind::Text;
            // From here on the frame's origin is the text's own x1 and y1 for a line, or the upper
            // left corner for a box.
            const double x1 = riga ? op.x1 : std::min(op.x1, op.x2), y1 = riga ? op.y1 : std::min(op.y1, op.y2);
            double w = std::abs(op.x2 - op.x1);
            const int a = orizzontale(op.align);
            // A left-aligned line takes the width it needs (up to the page's edge).
            if (op.kind == OpKind::Text && (a == 0 || a == 3 || w < 1))
                w = std::max(1.0, pg.width - x1);
            // Positions are taken from the page's edges. A left-aligned text at 1000 on a page
            // 11906 wide gets a frame 10906 wide; the minimum of 1 keeps the width positive when
            // the text starts beyond the page's edge.
            r += "{\\pard\\pvpg\\phpg\\posx" + n(x1) + "\\posy" + n(y1) + "\\absw" + n(w);
            if (op.kind == OpKind::TextBox)
                r += "\\absh-" + n(std::abs(op.y2 - op.y1));
            r += a == 1 ? "\\qr" : a == 2 ? "\\qc" : "\\ql";
            // Font sizes go out in half points: 8.25 points gives 16.5, rounded to \fs17.
            r += "\\nowrap\\f" + QByteArray::number(fontDi[op.style]) + "\\fs" +
                 QByteArray::number(std::lround(double(s.fontSize) * 2)) + "\\cf" + QByteArray::number(coloreDi[op.style]);
            if (s.bold)
                r += "\\b";
            if (s.italic)
                r += "\\i";
            // This space ends the last control word; without it a text starting with a letter or
            // digit would be read as part of that word.
            r += ' ';
            rtfTesto(r, pg.testo(op));
            r += "\\par}\n";
        }
        // The frames are anchored to the page's one body paragraph.
        r += "\\pard\\plain\\par\n";
        out.scrivi(r);
        r.clear();
    }
    r += "}\n";
    out.scrivi(r);
    return out.chiudi(errore);
}

// ---- XLSX ----

QString FormatoNumeroExcel(const QString& OutputFormat, bool data)
{
    // Translates a runtime mask into a spreadsheet format. An empty result stands for General, and
    // a date mask always yields some date format, because a date without one would show as a plain
    // number.
    const QString m = OutputFormat.trimmed();
    if (data) {
        static const QRegularExpression maschera(QStringLiteral("^[dmyhns/:\\- .]+$"), QRegularExpression::CaseInsensitiveOption);
        // "DD/MM/YY" passes and becomes "dd/mm/yy". A mask with n, such as "hh:nn", falls back to
        // the default, since n is not a spreadsheet code for minutes.
        if (m.isEmpty() || !maschera.match(m).hasMatch() || m.contains(QLatin1Char('n'), Qt::CaseInsensitive))
            return QStringLiteral("dd/mm/yyyy");
        return m.toLower();
    }
    static const QHash<QString, QString> nomi = {
        {QStringLiteral("general number"), QString()},
        {QStringLiteral("standard"), QStringLiteral("#,##0.00")},
        {QStringLiteral("fixed"), QStringLiteral("0.00")},
        {QStringLiteral("percent"), QStringLiteral("0.00%")},
        {QStringLiteral("currency"), QStringLiteral("#,##0.00")},
    };
    if (const auto it = nomi.constFind(m.toLower()); it != nomi.constEnd())
        return *it;
    // The runtime's numeric masks use the spreadsheet's own notation (the file's
    // separators are "," and "." whatever the reader's language); anything else is General.
    static const QRegularExpression numerica(QStringLiteral("^(?:[#0,.;%+\\-() ]|\"[^\"]*\")+$"));
    // At least one digit place and no foreign character: "#,##0.0" passes, "@@@" does not. Text
    // between double quotes may hold anything except a quote.
    if (m.isEmpty() || !m.contains(QRegularExpression(QStringLiteral("[#0]"))) || !numerica.match(m).hasMatch())
        return QString();
    return m;
}

namespace {

// The descriptors of the process whose file lies in `cartella` (a work folder of one
// export, which nothing else of the process opens), closed. After a failed close the
// library keeps its temporary files and the workbook open, with no way to reach them:
// a deleted work file held open keeps its room on the disk until the program ends, and
// every later write on that disk fails whatever room the user makes.
void chiudiDescrittoriIn(const QString& cartella)
{
    // The links under /proc/self/fd show resolved paths, so a folder reached through a symbolic
    // link has to be resolved before comparing.
    const QString reale = QFileInfo(cartella).canonicalFilePath();
    if (reale.isEmpty())
        return;
    // The closing slash keeps a neighbouring folder whose name merely starts the same from
    // matching.
    const QByteArray prefisso = QFile::encodeName(reale) + '/';
    // Numbers are collected first and closed after the walk, so the directory is not changed while
    // it is being read. The walk's own descriptor is left out, because closedir closes it.
    std::vector<int> aperti;
    if (DIR* d = ::opendir("/proc/self/fd")) {
        const int proprio = ::dirfd(d);
        while (const dirent* e = ::readdir(d)) {
            char* fine = nullptr;
            const long n = std::strtol(e->d_name, &fine, 10);
            if (fine != e->d_name && *fine == '\0' && n != proprio)
                aperti.push_back(int(n));
        }
        ::closedir(d);
    }
    for (const int fd : aperti) {
        char collegamento[64];
        std::snprintf(collegamento, sizeof collegamento, "/proc/self/fd/%d", fd);
        char dove[4096];
        const ssize_t n = ::readlink(collegamento, dove, sizeof dove - 1);
        // readlink adds no terminating zero, so the returned length bounds the path. A deleted
        // file shows its old path with a suffix, which still matches the prefix.
        if (n > 0 && QByteArray::fromRawData(dove, qsizetype(n)).startsWith(prefisso))
            ::close(fd);
    }
}

} // namespace

// Reports no failure itself: when the target is protected, or the work folder or workbook cannot
// be made, m_wb stays null and Chiudi finds out the cause. Rows added meanwhile are just counted.
EsportazioneXlsx::EsportazioneXlsx(const QString& file) : m_destinazione(file) {
    // A target the writer would refuse (a company's file) is refused before the rows run.
    if (!ScritturaFile::FileProtetto(file).isEmpty()) return;
    // Beside the target, on its disk: the library's temporary files and the workbook,
    // read back before the workbook takes the target's place.
    const QFileInfo fi(file);
    // Held while the export runs; the folders a killed export left go first.
    m_lavoro = std::make_unique<CartellaDiLavoro>(fi.absolutePath(), QStringLiteral(".") + fi.fileName() + QLatin1Char('.'));
    if (!m_lavoro->valida()) return;
    m_file = QFile::encodeName(m_lavoro->filePath(QStringLiteral("libro.xlsx")));
    m_tmpdir = QFile::encodeName(m_lavoro->path());
    lxw_workbook_options o{};
    // In this mode the library keeps one row in memory and writes it out when the next begins, so
    // rows must arrive in rising order; AggiungiRiga never goes back.
    o.constant_memory = LXW_TRUE;
    o.tmpdir = m_tmpdir.data();
    m_wb = workbook_new_opt(m_file.constData(), &o);
    if (m_wb)
        m_ws = workbook_add_worksheet(m_wb, nullptr);
}

// The workbook is closed before its folder goes, because closing still writes there. After Chiudi
// both calls find nothing left to do.
EsportazioneXlsx::~EsportazioneXlsx()
{
    // Not closed: the work folder goes with what was written, the target stays as it was.
    chiudiLibro();
    lasciaLavoro();
}

int EsportazioneXlsx::chiudiLibro(int* numero)
{
    if (!m_wb)
        return LXW_NO_ERROR;
    // errno is cleared before the close and read straight after it, since any later call could
    // overwrite the cause. A second call returns at the test above.
    errno = 0;
    const lxw_error e = workbook_close(m_wb);
    if (numero)
        *numero = errno;
    // workbook_close frees the workbook with its sheet and formats even when it fails, so the
    // pointers are dropped in either case. Those in m_formati die with it; with m_ws null,
    // AggiungiRiga does not reach them.
    m_wb = nullptr;
    m_ws = nullptr;
    if (m_lavoro)
        chiudiDescrittoriIn(m_lavoro->path());
    return e;
}

void EsportazioneXlsx::lasciaLavoro()
{
    if (m_lavoro)
        chiudiDescrittoriIn(m_lavoro->path());
    m_lavoro.reset();
}

// Counts the cells the library accepted, which Chiudi compares with the sheet read back. After an
// error writing goes on, but the first error is kept and makes Chiudi fail.
void EsportazioneXlsx::cella(int errore) {
    if (errore == LXW_NO_ERROR) {
        ++m_celle;
        m_rigaScritta = true;
    } else if (m_errore == LXW_NO_ERROR) {
        m_errore = errore;
    }
}

lxw_format* EsportazioneXlsx::formato(const QString& mask, bool data)
{
    const QString f = FormatoNumeroExcel(mask, data);
    if (f.isEmpty())
        return nullptr;
    // The search is by the translated format, so the masks "Standard" and "Currency" share one
    // entry. The workbook owns the formats; null leaves a cell in General.
    for (const auto& [k, v] : m_formati)
        if (k == f)
            return v;
    lxw_format* fmt = workbook_add_format(m_wb);
    format_set_num_format(fmt, f.toUtf8().constData());
    m_formati.emplace_back(f, fmt);
    return fmt;
}

void EsportazioneXlsx::ColonnePerX(std::vector<double> xs)
{
    // The binary search in AggiungiRiga needs the edges sorted, and dropping duplicates makes an
    // edge's index its column number. Edges must be set before the first row for all rows to line
    // up.
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    m_xs = std::move(xs);
}

void EsportazioneXlsx::AggiungiRiga(std::vector<CellaRiga> celle)
{
    if (!m_ws || m_riga >= LXW_ROW_MAX) {
        ++m_riga; // counted: Chiudi refuses a sheet past its limit
        return;
    }
    m_rigaScritta = false;
    // Cells are taken from left to right; the stable sort keeps those at the same x in the order
    // given.
    std::stable_sort(celle.begin(), celle.end(), [](const CellaRiga& a, const CellaRiga& b) { return a.x < b.x; });
    lxw_col_t col = 0;
    for (const CellaRiga& c : celle) {
        if (!m_xs.empty()) {
            // The column of the nearest edge at or left of X, never one already taken.
            const auto it = std::upper_bound(m_xs.begin(), m_xs.end(), c.x + 0.5);
            // With edges 0, 1000 and 3000, an x of 2500 falls in column 1, or in column 2 if 1 is
            // taken. The half unit added puts 999.6 in column 1 rather than 0, and an x left of
            // all edges goes to column 0.
            col = std::max<lxw_col_t>(col, lxw_col_t(std::max<qsizetype>(0, (it - m_xs.begin()) - 1)));
        }
        if (col >= LXW_COL_MAX)
            break;
        const Variant& v = c.valore;
        // Numbers and dates are written as values with their format, so the sheet can calculate
        // with them; other types go out as their ready-made text.
        switch (v.type()) {
        case Variant::Type::Integer:
        case Variant::Type::Long:
        case Variant::Type::Single:
        case Variant::Type::Double:
        case Variant::Type::Currency:
            cella(worksheet_write_number(m_ws, m_riga, col, v.toDouble(), formato(c.OutputFormat, false)));
            break;
        case Variant::Type::Date: {
            const QDateTime d = v.toDate();
            lxw_datetime dt{d.date().year(), d.date().month(), d.date().day(), d.time().hour(), d.time().minute(),
                            double(d.time().second())};
            cella(worksheet_write_datetime(m_ws, m_riga, col, &dt, formato(c.OutputFormat, true)));
            break;
        }
        default:
            if (!c.testo.isEmpty())
                cella(worksheet_write_string(m_ws, m_riga, col, c.testo.toUtf8().constData(), nullptr));
            break;
        }
        // Advances even when an empty text wrote nothing, so the following cells keep their
        // columns.
        ++col;
    }
    // A row without cells leaves no row element in the sheet, so written rows are counted apart
    // from m_riga, which moves on and leaves the blank row in place.
    if (m_rigaScritta) ++m_righeScritte;
    ++m_riga;
}

void EsportazioneXlsx::AggiungiSezione(std::vector<CellaRiga> celle)
{
    // Cells with equal y form one row, so y values 0, 240, 0 give two rows, the first with two
    // cells. AggiungiRiga then orders each row by x.
    std::stable_sort(celle.begin(), celle.end(), [](const CellaRiga& a, const CellaRiga& b) { return a.y < b.y; });
    for (size_t i = 0; i < celle.size();) {
        std::vector<CellaRiga> riga;
        size_t j = i;
        for (; j < celle.size() && celle[j].y == celle[i].y; ++j)
            riga.push_back(std::move(celle[j]));
        AggiungiRiga(std::move(riga));
        i = j;
    }
}

void RighePagine(const PageDocument& doc, EsportazioneXlsx& xlsx)
{
    for (qint32 p = 0; p < doc.PageCount(); ++p) {
        const Page& pg = doc.page(p);
        // Rows are gathered page by page, so texts at the same height on two pages stay apart. The
        // cells carry text and no typed value, and empty texts are left out.
        std::vector<std::pair<float, CellaRiga>> testi;
        for (const Op& op : pg.ops)
            if ((op.kind == OpKind::Text || op.kind == OpKind::TextBox) && op.length > 0)
                testi.push_back({op.kind == OpKind::Text ? op.y1 : std::min(op.y1, op.y2),
                                 CellaRiga{op.kind == OpKind::Text ? op.x1 : std::min(op.x1, op.x2), 0, pg.testo(op).toString(), {}, {}}});
        std::stable_sort(testi.begin(), testi.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < testi.size();) {
            std::vector<CellaRiga> riga;
            size_t j = i;
            // The comparison with testi[i] still holds after its cell was moved out, because the
            // height beside it is not touched.
            for (; j < testi.size() && testi[j].first == testi[i].first; ++j)
                riga.push_back(std::move(testi[j].second));
            xlsx.AggiungiRiga(std::move(riga));
            i = j;
        }
    }
}

bool EsportazioneXlsx::ContaRighe(const QString& file, quint64& righe, quint64& celle) {
    righe = celle = 0;
    int err = 0;
    zip_t* z = zip_open(QFile::encodeName(file).constData(), ZIP_RDONLY, &err);
    if (!z) return false;
    zip_file_t* f = zip_fopen(z, "xl/worksheets/sheet1.xml", 0);
    bool ok = f != nullptr;
    // The tags counted; a match that began in the last bytes of the block before is
    // counted once, with the block it ends in.
    static const QByteArray riga("<row "), cellaXml("<c "), fine("</worksheet>");
    QByteArray coda;
    QByteArray blocco(1 << 16, Qt::Uninitialized);
    while (ok) {
        const zip_int64_t n = zip_fread(f, blocco.data(), zip_uint64_t(blocco.size()));
        if (n < 0) ok = false; // a damaged entry (its check sum included)
        if (n <= 0) break;
        // The sum makes a new array, so blocco can be filled again while coda keeps its own bytes.
        const QByteArray testo = coda + QByteArray::fromRawData(blocco.constData(), qsizetype(n));
        // With 12 bytes carried over, a "<row " found at 7 ends at byte 12 and was counted before;
        // one at 8 ends in the new block and counts now. Cell text cannot pass for a tag, since
        // its "<" is escaped in the XML.
        const auto conta = [&](const QByteArray& tag, quint64& quanti) {
            for (qsizetype i = testo.indexOf(tag); i >= 0; i = testo.indexOf(tag, i + 1))
                if (i + tag.size() > coda.size()) ++quanti;
        };
        conta(riga, righe);
        conta(cellaXml, celle);
        // Keeps as many bytes as the longest of the three tags, so any tag split between two
        // blocks is found whole in the next round.
        coda = testo.right(fine.size());
    }
    ok = ok && coda.contains(fine); // the sheet is closed: nothing cut at its end
    // The entry is closed whatever ok says, because zip_fclose stands first in the condition; an
    // error it reports makes the count fail.
    if (f) ok = zip_fclose(f) == 0 && ok;
    zip_discard(z);
    return ok;
}

// Closes the workbook, checks it and copies it over the target. Until that copy the target is
// untouched, and every way out also gives up the work folder.
bool EsportazioneXlsx::Chiudi(QString* errore)
{
    // The cause arrives already worked out, so causaDisco measures the disk while the work files
    // still occupy it, before this clean-up frees their room.
    const auto fallita = [&](const QString& causa) {
        if (errore)
            *errore = QStringLiteral("Impossibile scrivere il file %1: %2.")
                          .arg(QDir::toNativeSeparators(m_destinazione), causa);
        chiudiLibro();
        lasciaLavoro();
        return false;
    };
    // What a failure of the library or a short sheet comes from: the work folder's disk.
    const auto causaDisco = [&](int numero, const QString& altrimenti) {
        const QStorageInfo disco(m_lavoro ? m_lavoro->path() : QFileInfo(m_destinazione).absolutePath());
        // Less than 1 MiB free is reported as a full disk, ahead of any error number; the given
        // text is used when there is no number either.
        if (disco.isValid() && disco.bytesAvailable() < (qint64(1) << 20)) return ScritturaFile::CausaErrore(ENOSPC);
        return numero ? ScritturaFile::CausaErrore(numero) : altrimenti;
    };
    if (!m_wb) {
        if (const QString rifiuto = ScritturaFile::FileProtetto(m_destinazione); !rifiuto.isEmpty())
            return fallita(rifiuto);
        // Why the folder takes no file: the writer's own cause.
        ScritturaFile prova(m_destinazione);
        if (!prova.apri()) return fallita(prova.causa());
        prova.annulla();
        return fallita(causaDisco(0, QStringLiteral("impossibile creare i file di lavoro accanto al file")));
    }
    // A sheet filled exactly to the limit passes; one more row, which AggiungiRiga counted without
    // writing, is refused.
    if (m_riga > LXW_ROW_MAX)
        return fallita(QStringLiteral("più di %1 righe, oltre il limite di un foglio").arg(LXW_ROW_MAX));
    int numero = 0;
    const lxw_error e = lxw_error(chiudiLibro(&numero));
    if (e != LXW_NO_ERROR || m_errore != LXW_NO_ERROR)
        return fallita(
            causaDisco(numero, QStringLiteral("errore della libreria: %1")
                                   .arg(QString::fromUtf8(lxw_strerror(e != LXW_NO_ERROR ? e : lxw_error(m_errore))))));
    // The library does not see a failed write of its temporary files: the sheet is
    // read back and must hold every row and cell handed to it.
    const QString lavoro = QFile::decodeName(m_file);
    quint64 righe = 0, celle = 0;
    // Rows are compared with m_righeScritte rather than m_riga, since blank rows are not in the
    // file.
    if (!ContaRighe(lavoro, righe, celle) || righe != m_righeScritte || celle != m_celle)
        return fallita(causaDisco(
            0, QStringLiteral("il foglio scritto è incompleto (%1 righe di %2)").arg(righe).arg(m_righeScritte)));
    QString messaggio;
    // The copy's own message is passed on unchanged instead of going through fallita; the workbook
    // is already closed here, so just the folder is left to release.
    if (!ScritturaFile::Copia(lavoro, m_destinazione, &messaggio)) {
        if (errore) *errore = messaggio;
        lasciaLavoro();
        return false;
    }
    lasciaLavoro();
    return true;
}

} // namespace ravo::client::print
