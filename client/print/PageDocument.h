// The page model of drawn documents: pages of drawing operations in twips (1440
// to the inch), measured from the paper's top left corner. Every print window's
// drawn output, its preview, its PDF and its stored file are made from this one
// model, so what a test reads here is what the paper shows.
//
// Compact by design: a year's ledger is thousands of pages. A line of text is one
// operation whatever its length; the characters of a page live in one buffer of
// that page; fonts, colours, pens and brushes live once in the document's style
// table. Page numbers and counts are 32-bit.
#pragma once
#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringView>
#include <vector>

class QIODevice;

namespace ravo::client::print {

// Font, colours, pen and brush of an operation, with the codes of the drawing
// members (colours as &HBBGGRR; brush styles 0 solid, 1 transparent, 2..7
// hatches; pen styles 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot,
// 5 transparent, 6 inside solid; pen width in pixels of 15 twips, 0 the thinnest).
struct Style {
    QString fontName;
    float fontSize = 10;   // points
    bool bold = false;
    bool italic = false;
    qint32 textColor = 0;
    qint32 brushColor = 0xFFFFFF;
    qint32 brushStyle = 0;
    qint32 penStyle = 0;
    float penWidth = 0;
    bool operator==(const Style& o) const;
};
size_t qHash(const Style& s, size_t seed = 0);

// &HBBGGRR as a colour.
QColor ColoreRgb(qint32 bbggrr);

enum class OpKind : quint8 { Text, Line, Rect, Ellipse, Picture, TextBox };

// One drawing operation; 32 bytes. Coordinates in twips:
// Text     (x1, y1) top left of the line, x2 the right bound that alignment uses,
//          y2 the line's height; text in the page buffer.
// Line     from (x1, y1) to (x2, y2).
// Rect     corners (x1, y1) and (x2, y2); filled when `filled`.
// Ellipse  bounding box; never filled.
// Picture  target box; `text` is the picture's index in the document.
// TextBox  box; text wrapped inside it, clipped to it; `filled` draws the box.
struct Op {
    OpKind kind = OpKind::Text;
    quint8 align = 0;   // text alignment code of the drawing members
    bool filled = false;
    quint8 reserved = 0;
    quint32 style = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    quint32 text = 0;   // offset in the page buffer (picture index for pictures)
    quint32 length = 0;
};

struct Page {
    float width = 0, height = 0;   // twips, as oriented
    QString text;                  // the characters of every text operation of the page
    std::vector<Op> ops;
    QStringView testo(const Op& op) const { return QStringView(text).mid(op.text, op.length); }
};

class PageDocument {
public:
    // Pages
    qint32 PageCount() const { return qint32(m_pages.size()); }
    const Page& page(qint32 index) const { return m_pages.at(size_t(index)); }   // 0-based
    Page& AddPage(float width, float height);
    Page& LastPage() { return m_pages.back(); }
    void Clear();

    // Operations on the last page.
    quint32 StyleIndex(const Style& s);
    const Style& style(quint32 index) const { return m_styles.at(index); }
    qint32 StyleCount() const { return qint32(m_styles.size()); }
    void AddText(float x, float y, float right, float height, quint32 style, quint8 align, QStringView text);
    void AddShape(OpKind kind, float x1, float y1, float x2, float y2, quint32 style, bool filled = false);
    void AddPicture(const QImage& picture, float x1, float y1, float x2, float y2);
    void AddTextBox(float x1, float y1, float x2, float y2, quint32 style, quint8 align, bool shade, QStringView text);
    const QImage& picture(quint32 index) const { return m_pictures.at(index); }

    // The model's own counters: what its memory is made of.
    qint64 OperationCount() const { return m_opCount; }
    qint64 TextRunCount() const { return m_textRuns; }
    qint64 TextCharacters() const { return m_chars; }
    qint32 PictureCount() const { return qint32(m_pictures.size()); }

    // The stored print file (".ant"): pages first..last (1-based, inclusive) or all.
    // Raises nothing; False with the reason when the device cannot be written.
    bool Save(QIODevice& out, qint32 first = 1, qint32 last = -1, QString* errore = nullptr) const;
    bool Save(const QString& file, qint32 first = 1, qint32 last = -1, QString* errore = nullptr) const;
    // Replaces this document with a stored one. A file that is not ours, or is
    // damaged, leaves the document empty and says why.
    bool Load(QIODevice& in, QString* errore = nullptr);
    bool Load(const QString& file, QString* errore = nullptr);

private:
    Op& aggiungi(OpKind kind, float x1, float y1, float x2, float y2, quint32 style);
    void conta(const Op& op);
    std::vector<Page> m_pages;
    std::vector<Style> m_styles;
    QHash<Style, quint32> m_styleIndex;
    std::vector<QImage> m_pictures;
    QHash<qint64, quint32> m_pictureIndex;   // by QImage::cacheKey
    qint64 m_opCount = 0;
    qint64 m_textRuns = 0;
    qint64 m_chars = 0;
};

} // namespace ravo::client::print
