// The schema check of the SEPA request; see SchemaCbi.h.
#include "duedates/SchemaCbi.h"
#include <QFile>
#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlschemas.h>

namespace ravo {

namespace {

// The compiled schema, once for the program (libxml2's schemas are read-only once built).
xmlSchemaPtr Schema() {
    static xmlSchemaPtr schema = [] () -> xmlSchemaPtr {
        QFile f(QStringLiteral(":/ravo/schemi/CBIPaymentRequest.00.04.01.xsd"));
        if (!f.open(QIODevice::ReadOnly)) return nullptr;
        const QByteArray xsd = f.readAll();
        xmlSchemaParserCtxtPtr p = xmlSchemaNewMemParserCtxt(xsd.constData(), int(xsd.size()));
        if (!p) return nullptr;
        xmlSchemaSetParserStructuredErrors(p, [](void*, xmlErrorPtr) {}, nullptr);
        xmlSchemaPtr s = xmlSchemaParse(p);
        xmlSchemaFreeParserCtxt(p);
        return s;
    }();
    return schema;
}

} // namespace

QString ErroriSchemaCbiPaymentRequest(const QByteArray& documento) {
    xmlSchemaPtr schema = Schema();
    if (!schema) return QStringLiteral("schema CBIPaymentRequest.00.04.01 non disponibile");
    QString errori;
    xmlSchemaValidCtxtPtr v = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(
        v,
        [](void* ctx, xmlErrorPtr e) {
            auto* out = static_cast<QString*>(ctx);
            if (out->size() < 2000) {
                if (!out->isEmpty()) *out += QLatin1Char(' ');
                *out += QStringLiteral("riga %1: ").arg(e->line) + QString::fromUtf8(e->message).trimmed();
            }
        },
        &errori);
    // Validated while it is read (no tree of the whole document); the parser owns the buffer.
    xmlSchemaSetValidOptions(v, 0);
    xmlParserInputBufferPtr ingresso =
        xmlParserInputBufferCreateMem(documento.constData(), int(documento.size()), XML_CHAR_ENCODING_NONE);
    const int rc = ingresso ? xmlSchemaValidateStream(v, ingresso, XML_CHAR_ENCODING_NONE, nullptr, nullptr) : -1;
    xmlSchemaFreeValidCtxt(v);
    if (rc != 0 && errori.isEmpty()) errori = QStringLiteral("documento non valido (%1)").arg(rc);
    return errori;
}

} // namespace ravo
