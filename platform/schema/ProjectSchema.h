// ProjectSchema: the table definition files of the whole project, embedded in the
// program at build time (library ravo_project_schema), so the tools and tests need
// no source tree to build a company database.
#pragma once
#include "schema/Schema.h"
#include <vector>

namespace ravo::schema {

struct SchemaSource {
    QString path;   // relative to the repository root, e.g. "server/core/core.schema"
    QString text;
};

// Every *.schema file of server/, client/, jetmaint/ and platform/ (tests' own files
// excluded), sorted by path.
std::vector<SchemaSource> projectSchemaSources();

// The parsed and resolved definitions, read once. Raises SchemaError when a file is
// faulty (the build's prototype step reports it first).
const Schema& projectSchema();

} // namespace ravo::schema
