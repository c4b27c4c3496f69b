// Validation of a test invoice against the official FatturaPA schemas, offline:
// libxml2's schema validation with network access off and the catalog of the
// formats folder mapping the signature schema to its local copy.
#pragma once
#include <QByteArray>
#include <QString>
#include <libxml/catalog.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

namespace ravo::test {

inline QString CartellaFormati() { return QStringLiteral(RAVO_FORMATS_DIR); }

// "" when the document validates, else the first errors.
inline QString ErroriSchema(const QByteArray& xml, bool semplificata) {
    static bool catalogo = [] {
        xmlInitializeCatalog();
        xmlLoadCatalog((CartellaFormati() + QStringLiteral("/catalog.xml")).toUtf8().constData());
        return true;
    }();
    (void)catalogo;
    const QString xsd = CartellaFormati() + (semplificata ? QStringLiteral("/fatturapa/Schema_VFSM10.xsd")
                                                          : QStringLiteral("/fatturapa/Schema_del_file_xml_FatturaPA_v1.2.2.xsd"));
    QString errori;
    xmlDocPtr schemaDoc = xmlReadFile(xsd.toUtf8().constData(), nullptr, XML_PARSE_NONET);
    if (!schemaDoc) return QStringLiteral("schema non leggibile: ") + xsd;
    xmlSchemaParserCtxtPtr pctx = xmlSchemaNewDocParserCtxt(schemaDoc);
    xmlSchemaPtr schema = xmlSchemaParse(pctx);
    xmlSchemaFreeParserCtxt(pctx);
    if (!schema) {
        xmlFreeDoc(schemaDoc);
        return QStringLiteral("schema non compilabile: ") + xsd;
    }
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), "fattura.xml", nullptr, XML_PARSE_NONET);
    if (!doc) {
        errori = QStringLiteral("documento non leggibile");
    } else {
        xmlSchemaValidCtxtPtr vctx = xmlSchemaNewValidCtxt(schema);
        xmlSchemaSetValidStructuredErrors(vctx, [](void* ctx, xmlErrorPtr e) {
            auto* out = static_cast<QString*>(ctx);
            if (out->size() < 2000) *out += QString::fromUtf8(e->message).trimmed() + QLatin1Char(' ');
        }, &errori);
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
