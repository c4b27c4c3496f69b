// Reading the exports back: HTML with libxml2's HTML parser, XLSX by unzipping it
// (libzip) and reading its sheet with libxml2.
#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <functional>
#include <libxml/HTMLparser.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <vector>
#include <zip.h>

namespace ravo::test {

// The texts of the HTML file, one per element that holds text, in document order,
// and the number of page blocks.
struct HtmlLetto {
    QStringList testi;
    int pagine = 0;
    QStringList stili;   // the style of each text's element
};

// Siblings are walked by the loop and children by recursion, which is what gives document order.
// An element counts as text only when a single text node is its whole content: a cell holding "a"
// followed by a bold "b" yields just "b", from the bold element, and the cell's own "a" is passed
// over.
inline void visitaHtml(xmlNode* n, HtmlLetto& out)
{
    for (; n; n = n->next) {
        if (n->type == XML_ELEMENT_NODE) {
            xmlChar* cls = xmlGetProp(n, BAD_CAST "class");
            // The class must be exactly "pagina"; a longer class list containing that word is not
            // counted as a page block.
            if (cls && xmlStrcmp(cls, BAD_CAST "pagina") == 0)
                ++out.pagine;
            xmlFree(cls);
            if (n->children && n->children->type == XML_TEXT_NODE && !n->children->next) {
                xmlChar* t = xmlNodeGetContent(n);
                xmlChar* st = xmlGetProp(n, BAD_CAST "style");
                const QString testo = QString::fromUtf8(reinterpret_cast<const char*>(t));
                // The content of a style element is CSS and not text of the document, and blank
                // texts are dropped too. Both lists grow together, with an empty style where the
                // attribute is missing, so testi[i] and stili[i] belong to the same element.
                if (!testo.trimmed().isEmpty() && xmlStrcmp(n->name, BAD_CAST "style") != 0) {
                    out.testi << testo;
                    out.stili << (st ? QString::fromUtf8(reinterpret_cast<const char*>(st)) : QString());
                }
                xmlFree(t);
                xmlFree(st);
            }
        }
        visitaHtml(n->children, out);
    }
}

// A file that cannot be read or parsed gives an empty result with 0 pages, not an error, so a test
// has to check for the content it expects.
inline HtmlLetto LeggiHtml(const QString& file)
{
    HtmlLetto out;
    htmlDocPtr doc = htmlReadFile(file.toLocal8Bit().constData(), "UTF-8", HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING);
    if (!doc)
        return out;
    visitaHtml(xmlDocGetRootElement(doc), out);
    xmlFreeDoc(doc);
    return out;
}

// One entry of a zip archive; empty when missing.
inline QByteArray VoceZip(const QString& file, const char* voce)
{
    int err = 0;
    zip_t* z = zip_open(file.toLocal8Bit().constData(), ZIP_RDONLY, &err);
    if (!z)
        return {};
    QByteArray dati;
    zip_stat_t st;
    if (zip_stat(z, voce, 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(z, voce, 0)) {
            dati.resize(qsizetype(st.size));
            // The buffer is sized from the archive's directory, then cut to the bytes really read.
            // A failed read returns -1, which the max turns into 0, so it ends as an empty array
            // just like a missing entry.
            dati.resize(qsizetype(std::max<zip_int64_t>(0, zip_fread(f, dati.data(), st.size))));
            zip_fclose(f);
        }
    }
    zip_close(z);
    return dati;
}

// A cell of a sheet: numeric (with its style index) or text.
struct CellaFoglio {
    bool numero = false;
    QString valore;
    QString riferimento;   // "C7"
    int stile = 0;
};
using FoglioLetto = std::vector<std::vector<CellaFoglio>>;

// Cells are taken as they stand in the XML and gaps are not filled: a row holding only A1 and C1
// gives two cells, the second at index 1. Use riferimento, not the index, to know the column.
inline FoglioLetto LeggiFoglio(const QByteArray& xml)
{
    FoglioLetto righe;
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), "sheet.xml", nullptr, XML_PARSE_NONET);
    if (!doc)
        return righe;
    // Depth first, rows in order.
    std::function<void(xmlNode*)> visita = [&](xmlNode* n) {
        for (; n; n = n->next) {
            if (n->type != XML_ELEMENT_NODE)
                continue;
            if (xmlStrcmp(n->name, BAD_CAST "row") == 0) {
                righe.emplace_back();
                for (xmlNode* c = n->children; c; c = c->next) {
                    if (c->type != XML_ELEMENT_NODE || xmlStrcmp(c->name, BAD_CAST "c") != 0)
                        continue;
                    CellaFoglio cella;
                    xmlChar* t = xmlGetProp(c, BAD_CAST "t");
                    xmlChar* s = xmlGetProp(c, BAD_CAST "s");
                    xmlChar* r = xmlGetProp(c, BAD_CAST "r");
                    cella.riferimento = r ? QString::fromUtf8(reinterpret_cast<const char*>(r)) : QString();
                    xmlFree(r);
                    // In a sheet a cell without a type attribute is a number, so both the missing
                    // attribute and "n" count as numeric.
                    cella.numero = !t || xmlStrcmp(t, BAD_CAST "n") == 0;
                    cella.stile = s ? atoi(reinterpret_cast<const char*>(s)) : 0;
                    // The text of the whole cell is taken, whatever element holds it: a value of
                    // 12.5 and an inline string are read the same way.
                    xmlChar* v = xmlNodeGetContent(c);
                    cella.valore = QString::fromUtf8(reinterpret_cast<const char*>(v));
                    xmlFree(v);
                    xmlFree(t);
                    xmlFree(s);
                    righe.back().push_back(cella);
                }
                // A row has been read in full by the inner loop, so the walk does not go down into
                // it again.
                continue;
            }
            visita(n->children);
        }
    };
    visita(xmlDocGetRootElement(doc));
    xmlFreeDoc(doc);
    return righe;
}

} // namespace ravo::test
