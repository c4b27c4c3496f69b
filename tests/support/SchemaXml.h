// Validation of a written XML document against an official schema, offline:
// libxml2 with network access off and the catalog of the formats folder.
#pragma once
#include <QByteArray>
#include <QString>
#include <libxml/catalog.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

namespace ravo::test {

// "" when the document validates against the schema file, else the first errors.
inline QString ErroriSchemaXml(const QByteArray& xml, const QString& xsd, const QString& catalogo = QString()) {
    if (!catalogo.isEmpty()) {
        static bool caricato = false;
        if (!caricato) {
            xmlInitializeCatalog();
            xmlLoadCatalog(catalogo.toUtf8().constData());
            caricato = true;
        }
    }
    xmlDocPtr schemaDoc = xmlReadFile(xsd.toUtf8().constData(), nullptr, XML_PARSE_NONET);
    if (!schemaDoc) return QStringLiteral("schema non leggibile: ") + xsd;
    xmlSchemaParserCtxtPtr pctx = xmlSchemaNewDocParserCtxt(schemaDoc);
    xmlSchemaPtr schema = xmlSchemaParse(pctx);
    xmlSchemaFreeParserCtxt(pctx);
    if (!schema) {
        xmlFreeDoc(schemaDoc);
        return QStringLiteral("schema non compilabile: ") + xsd;
    }
    QString errori;
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), "documento.xml", nullptr, XML_PARSE_NONET);
    if (!doc) {
        errori = QStringLiteral("documento non leggibile");
    } else {
        xmlSchemaValidCtxtPtr vctx = xmlSchemaNewValidCtxt(schema);
        xmlSchemaSetValidStructuredErrors(
            vctx,
            [](void* ctx, xmlErrorPtr e) {
                auto* out = static_cast<QString*>(ctx);
                if (out->size() < 2000) *out += QString::fromUtf8(e->message).trimmed() + QLatin1Char(' ');
            },
            &errori);
        const int rc = xmlSchemaValidateDoc(vctx, doc);
        xmlSchemaFreeValidCtxt(vctx);
        xmlFreeDoc(doc);
        if (rc != 0 && errori.isEmpty()) errori = QStringLiteral("non valido (%1)").arg(rc);
    }
    xmlSchemaFree(schema);
    xmlFreeDoc(schemaDoc);
    return errori;
}

} // namespace ravo::test
