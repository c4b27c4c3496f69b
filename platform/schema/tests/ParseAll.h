#pragma once
// A definition text read and its references resolved, as the schema tests start.
#include "schema/SchemaParser.h"

namespace ravo::test {

inline schema::Schema parseAll(const QString& text) {
    schema::Schema s = schema::parseSchema(text, QStringLiteral("t.schema"));
    s.resolve();
    return s;
}

} // namespace ravo::test
