// SchemaParser: reads the *.schema table definition files (form in FORMAT.md).
// Faults are SchemaError with the file and line.
#pragma once
#include "schema/Schema.h"

namespace ravo::schema {

// Parses one file's text; fileName is used in messages. Cross-file checks and
// the typing of standard rows are left to Schema::resolve().
Schema parseSchema(const QString& text, const QString& fileName);
// Reads a UTF-8 file and parses it.
Schema parseSchemaFile(const QString& path);

// Parses the files in the given order and resolves the whole.
Schema loadSchema(const QStringList& paths);

} // namespace ravo::schema
