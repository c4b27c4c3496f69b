/*
 * Builds a document page by page and moves it to and from a binary stream. Adding functions append
 * operations to the last page, so AddPage has to come first; operations refer to styles and
 * pictures by index and to their characters by offset into the page's text. Save writes the style
 * table, the pictures and then the chosen pages, and Load reads the same fields in the same order,
 * checking counts and indexes before they are used. The lookup hashes and the counters are not
 * stored: Load rebuilds them as it reads.
 */
#include "print/PageDocument.h"
#include "db/sqlite/SqliteFile.h"
#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include "runtime/ScritturaFile.h"
#include <cmath>

namespace ravo::client::print {

namespace {

// "RAVOANT" and a zero: the head of every stored print of ours.
constexpr char kMagic[8] = {'R', 'A', 'V', 'O', 'A', 'N', 'T', '\0'};
constexpr quint32 kVersione = 1;
// Load refuses operation codes above this one, so it has to name the last enumerator of OpKind. A
// kind added after TextBox would otherwise be written by Save and rejected on reading.
constexpr quint8 kUltimoTipo = quint8(OpKind::TextBox);

// Strings and blobs are written as a length and raw bytes so that a damaged length
// is caught against what the file still holds, before anything is allocated.
void scriviTesto(QDataStream& s, const QString& t)
{
    // The length counts UTF-16 units, not bytes: "Totale" is written as 6 followed by 12 bytes.
    s << quint32(t.size());
    s.writeRawData(reinterpret_cast<const char*>(t.utf16()), int(t.size() * 2));
}

// A sequential device cannot tell how much is left, so there the answer is yes and the short read
// that follows has to reveal the damage.
bool restano(QDataStream& s, qint64 byte)
{
    const QIODevice* d = s.device();
    return byte >= 0 && (d->isSequential() || d->bytesAvailable() >= byte);
}

bool leggiTesto(QDataStream& s, QString& t)
{
    quint32 n = 0;
    s >> n;
    if (s.status() != QDataStream::Ok || !restano(s, qint64(n) * 2))
        return false;
    t.resize(qsizetype(n));
    return s.readRawData(reinterpret_cast<char*>(t.data()), int(n * 2)) == int(n * 2);
}

bool leggiBlob(QDataStream& s, QByteArray& b)
{
    quint32 n = 0;
    s >> n;
    if (s.status() != QDataStream::Ok || !restano(s, n))
        return false;
    b.resize(qsizetype(n));
    return s.readRawData(b.data(), int(n)) == int(n);
}

// Sizes and positions of a stored print are outside input: a number that is not
// finite or lies far beyond any page would reach the painter's integer conversions.
constexpr float kMassimoTwip = 1e7f;
bool entro(float v, float minimo, float massimo) { return std::isfinite(v) && v >= minimo && v <= massimo; }

void imposta(QString* errore, const QString& testo)
{
    if (errore)
        *errore = testo;
}

} // namespace

// Has to compare every field: StyleIndex gives equal styles one index, so a field left out would
// make two different styles draw alike.
bool Style::operator==(const Style& o) const
{
    return fontName == o.fontName && fontSize == o.fontSize && bold == o.bold && italic == o.italic
        && textColor == o.textColor && brushColor == o.brushColor && brushStyle == o.brushStyle
        && penStyle == o.penStyle && penWidth == o.penWidth;
}

// Hashes the same fields that equality compares, so equal styles hash alike and StyleIndex finds
// the one already stored.
size_t qHash(const Style& s, size_t seed)
{
    return qHashMulti(seed, s.fontName, s.fontSize, s.bold, s.italic, s.textColor, s.brushColor, s.brushStyle,
                      s.penStyle, s.penWidth);
}

// Red sits in the lowest byte: 0xFF8000 gives red 0, green 128, blue 255. Bits above the low 24
// are ignored.
QColor ColoreRgb(qint32 bbggrr)
{
    return QColor(bbggrr & 0xFF, (bbggrr >> 8) & 0xFF, (bbggrr >> 16) & 0xFF);
}

// The returned reference holds only until the next AddPage, which may move the pages in memory.
Page& PageDocument::AddPage(float width, float height)
{
    qsizetype caratteri = 0;
    size_t operazioni = 0;
    if (!m_pages.empty()) {
        // A finished page keeps no spare room worth the copy: thousands of pages stay
        // in memory. A page that filled the room it was given is left as it is.
        Page& finita = m_pages.back();
        // Both sizes are copied out before the new page is added, because that may reallocate the
        // vector and leave this reference dangling. With 800 characters in room for 1000, the
        // spare 200 exceeds 800 / 8 = 100 and is released; room for 880 would be kept.
        caratteri = finita.text.size();
        operazioni = finita.ops.size();
        if (finita.text.capacity() - caratteri > caratteri / 8)
            finita.text.squeeze();
        if (finita.ops.capacity() - operazioni > operazioni / 8)
            finita.ops.shrink_to_fit();
    }
    Page& p = m_pages.emplace_back();
    p.width = width;
    p.height = height;
    // The pages of one print are alike: the new one starts with the room the last one
    // took, instead of growing to it one copy after another.
    p.text.reserve(caratteri);
    p.ops.reserve(operazioni);
    return p;
}

void PageDocument::Clear()
{
    m_pages.clear();
    m_styles.clear();
    m_styleIndex.clear();
    m_pictures.clear();
    m_pictureIndex.clear();
    m_opCount = m_textRuns = m_chars = 0;
}

quint32 PageDocument::StyleIndex(const Style& s)
{
    const auto it = m_styleIndex.constFind(s);
    if (it != m_styleIndex.constEnd())
        return it.value();
    // A new style's index is its position in the table. Styles are only appended until Clear, so
    // indexes already held by operations stay valid.
    const quint32 i = quint32(m_styles.size());
    m_styles.push_back(s);
    m_styleIndex.insert(s, i);
    return i;
}

void PageDocument::conta(const Op& op)
{
    // Text and TextBox count alike here, which lets AddTextBox change the kind after the operation
    // has been counted.
    ++m_opCount;
    if (op.kind == OpKind::Text || op.kind == OpKind::TextBox) {
        ++m_textRuns;
        m_chars += op.length;
    }
}

Op& PageDocument::aggiungi(OpKind kind, float x1, float y1, float x2, float y2, quint32 style)
{
    // Needs at least one page. The reference returned holds until the next operation is added to
    // the same page.
    Op& op = m_pages.back().ops.emplace_back();
    op.kind = kind;
    op.style = style;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    return op;
}

void PageDocument::AddText(float x, float y, float right, float height, quint32 style, quint8 align, QStringView text)
{
    Page& p = m_pages.back();
    Op& op = aggiungi(OpKind::Text, x, y, right, height, style);
    op.align = align;
    // The offset has to be taken before the append. With 10 characters already in the buffer,
    // "Totale" gets offset 10 and length 6, and the buffer ends at 16.
    op.text = quint32(p.text.size());
    op.length = quint32(text.size());
    p.text.append(text);
    conta(op);
}

void PageDocument::AddShape(OpKind kind, float x1, float y1, float x2, float y2, quint32 style, bool filled)
{
    Op& op = aggiungi(kind, x1, y1, x2, y2, style);
    op.filled = filled;
    conta(op);
}

void PageDocument::AddPicture(const QImage& picture, float x1, float y1, float x2, float y2)
{
    // A logo on every page is one picture in the document.
    auto it = m_pictureIndex.constFind(picture.cacheKey());
    if (it == m_pictureIndex.constEnd()) {
        // The key identifies the image data, not its look: copies of one QImage share an entry,
        // while the same file loaded twice gives two.
        it = m_pictureIndex.insert(picture.cacheKey(), quint32(m_pictures.size()));
        m_pictures.push_back(picture);
    }
    Op& op = aggiungi(OpKind::Picture, x1, y1, x2, y2, 0);
    op.text = it.value();
    conta(op);
}

void PageDocument::AddTextBox(float x1, float y1, float x2, float y2, quint32 style, quint8 align, bool shade,
                              QStringView text)
{
    AddText(x1, y1, x2, y2, style, align, text);
    // AddText has already stored the characters and counted the operation, so only the kind and
    // the shading change; calling conta again would count it twice.
    Op& op = m_pages.back().ops.back();
    op.kind = OpKind::TextBox;
    op.filled = shade;
}

bool PageDocument::Save(QIODevice& out, qint32 first, qint32 last, QString* errore) const
{
    const qint32 n = PageCount();
    first = std::max(first, 1);
    last = (last < 0 || last > n) ? n : last;
    // Of 10 pages, first 3 and last -1 give last 10 and 8 pages. A range that starts past the end
    // gives 0, and a file without pages is written.
    const qint32 pagine = std::max(0, last - first + 1);

    QDataStream s(&out);
    s.setVersion(QDataStream::Qt_6_0);
    s.setFloatingPointPrecision(QDataStream::SinglePrecision);
    s.writeRawData(kMagic, sizeof kMagic);
    s << kVersione;
    // The whole style and picture tables are written even for a partial range, so the indexes in
    // the operations need no renumbering.
    s << quint32(m_styles.size());
    for (const Style& st : m_styles) {
        scriviTesto(s, st.fontName);
        s << st.fontSize << st.bold << st.italic << st.textColor << st.brushColor << st.brushStyle << st.penStyle
          << st.penWidth;
    }
    s << quint32(m_pictures.size());
    for (const QImage& img : m_pictures) {
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
        s << quint32(png.size());
        s.writeRawData(png.constData(), int(png.size()));
    }
    s << pagine;
    for (qint32 i = first - 1; i < first - 1 + pagine; ++i) {
        const Page& p = m_pages[size_t(i)];
        s << p.width << p.height;
        scriviTesto(s, p.text);
        // Each operation takes 31 bytes: three of one byte, the style, four floats, the offset and
        // the length. Load relies on that size, and `reserved` is not written.
        s << quint32(p.ops.size());
        for (const Op& op : p.ops)
            s << quint8(op.kind) << op.align << op.filled << op.style << op.x1 << op.y1 << op.x2 << op.y2 << op.text
              << op.length;
        if (s.status() != QDataStream::Ok)
            break;
    }
    if (s.status() != QDataStream::Ok) {
        imposta(errore, out.errorString());
        return false;
    }
    return true;
}

bool PageDocument::Save(const QString& file, qint32 first, qint32 last, QString* errore) const
{
    ScritturaFile f(file);
    if (!f.open(QIODevice::WriteOnly)) {
        imposta(errore, f.errorString());
        return false;
    }
    if (!Save(f, first, last, errore)) {
        f.annulla();
        return false;
    }
    if (!f.chiudi()) {
        imposta(errore, f.errorString());
        return false;
    }
    return true;
}

bool PageDocument::Load(QIODevice& in, QString* errore)
{
    Clear();
    const QString nonNostro = QStringLiteral("Il file non è una stampa memorizzata di Ravo.");
    const QString danneggiato = QStringLiteral("La stampa memorizzata è danneggiata.");
    QDataStream s(&in);
    s.setVersion(QDataStream::Qt_6_0);
    // Has to match Save: at double precision each float would take 8 bytes and every later field
    // would be misread.
    s.setFloatingPointPrecision(QDataStream::SinglePrecision);
    char magic[sizeof kMagic] = {};
    quint32 versione = 0;
    if (s.readRawData(magic, sizeof magic) != int(sizeof magic) || memcmp(magic, kMagic, sizeof magic) != 0) {
        imposta(errore, nonNostro);
        return false;
    }
    s >> versione;
    if (versione != kVersione) {
        imposta(errore, nonNostro);
        return false;
    }
    // Drops whatever was read so far, so a failed load never leaves half a document, and returns
    // false for the caller to pass on.
    auto guasto = [&] {
        Clear();
        imposta(errore, danneggiato);
        return false;
    };
    quint32 nStili = 0;
    s >> nStili;
    if (!restano(s, qint64(nStili) * 4))
        return guasto();
    for (quint32 i = 0; i < nStili; ++i) {
        Style st;
        if (!leggiTesto(s, st.fontName))
            return guasto();
        s >> st.fontSize >> st.bold >> st.italic >> st.textColor >> st.brushColor >> st.brushStyle >> st.penStyle
            >> st.penWidth;
        if (s.status() != QDataStream::Ok || !entro(st.fontSize, 0.5f, 1000) || !entro(st.penWidth, 0, 1000))
            return guasto();
        m_styles.push_back(st);
        m_styleIndex.insert(st, i);
    }
    quint32 nFigure = 0;
    s >> nFigure;
    if (!restano(s, qint64(nFigure) * 4))
        return guasto();
    for (quint32 i = 0; i < nFigure; ++i) {
        QByteArray png;
        if (!leggiBlob(s, png))
            return guasto();
        m_pictures.push_back(QImage::fromData(png, "PNG"));
        m_pictureIndex.insert(m_pictures.back().cacheKey(), i);
    }
    qint32 nPagine = 0;
    s >> nPagine;
    // Twelve bytes are the width, the height and the text length, the least a page can begin with.
    // A count of 1000 with 500 bytes left is refused before the reserve below.
    if (nPagine < 0 || !restano(s, qint64(nPagine) * 12))
        return guasto();
    m_pages.reserve(size_t(nPagine));
    for (qint32 i = 0; i < nPagine; ++i) {
        Page& p = m_pages.emplace_back();
        quint32 nOp = 0;
        s >> p.width >> p.height;
        if (!entro(p.width, 0, kMassimoTwip) || !entro(p.height, 0, kMassimoTwip) || !leggiTesto(s, p.text))
            return guasto();
        s >> nOp;
        if (s.status() != QDataStream::Ok || !restano(s, qint64(nOp) * 31))
            return guasto();
        p.ops.resize(nOp);
        for (Op& op : p.ops) {
            quint8 tipo = 0;
            s >> tipo >> op.align >> op.filled >> op.style >> op.x1 >> op.y1 >> op.x2 >> op.y2 >> op.text >> op.length;
            if (s.status() != QDataStream::Ok || tipo > kUltimoTipo)
                return guasto();
            for (float v : {op.x1, op.y1, op.x2, op.y2})
                if (!entro(v, -kMassimoTwip, kMassimoTwip))
                    return guasto();
            op.kind = OpKind(tipo);
            const bool conTesto = op.kind == OpKind::Text || op.kind == OpKind::TextBox;
            // The sum is made in 64 bits: offset 4294967295 plus length 2 would wrap to 1 in 32
            // bits and pass.
            if (conTesto && (op.style >= nStili || qint64(op.text) + op.length > p.text.size()))
                return guasto();
            if (op.kind == OpKind::Picture && op.text >= nFigure)
                return guasto();
            // Pictures are exempt because AddPicture gives them style 0 even when the document has
            // no styles at all.
            if (!conTesto && op.kind != OpKind::Picture && op.style >= nStili)
                return guasto();
            conta(op);
        }
    }
    return true;
}

bool PageDocument::Load(const QString& file, QString* errore)
{
    // Read through the engine, as every file the user picks.
    QByteArray dati;
    QString motivo;
    if (!db::LeggiFile(file, dati, &motivo)) {
        // The stream overload is not reached on this path, so the old content has to be cleared
        // here too.
        Clear();
        imposta(errore, motivo);
        return false;
    }
    QBuffer f(&dati);
    f.open(QIODevice::ReadOnly);
    return Load(f, errore);
}

} // namespace ravo::client::print
