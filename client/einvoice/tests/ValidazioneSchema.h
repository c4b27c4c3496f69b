// Validation of a test invoice against the official FatturaPA schemas, offline:
// libxml2's schema validation with network access off and the catalog of the
// formats folder mapping the signature schema to its local copy.
#pragma once
#include "SchemaXml.h"
#include <QByteArray>
#include <QString>

namespace ravo::test {

inline QString CartellaFormati() { return QStringLiteral(RAVO_FORMATS_DIR); }

// "" when the document validates, else the first errors.
inline QString ErroriSchema(const QByteArray& xml, bool semplificata) {
    const QString xsd = CartellaFormati() + (semplificata ? QStringLiteral("/fatturapa/Schema_VFSM10.xsd")
                                                          : QStringLiteral("/fatturapa/Schema_del_file_xml_FatturaPA_v1.2.2.xsd"));
    return ErroriSchemaXml(xml, xsd, CartellaFormati() + QStringLiteral("/catalog.xml"));
}

} // namespace ravo::test
