// ProjectSchema: parses the embedded definition files once per program.
#include "schema/ProjectSchema.h"
#include "schema/SchemaParser.h"
#include <mutex>

namespace ravo::schema {

namespace detail {
// Decodes the definition texts built into the program as UTF-8 and merges them into one resolved
// Schema. The first projectSchema() call does the work, and later calls return the same object.
struct EmbeddedSchemaFile {
    const char* path;
    const char* text;
};
extern const EmbeddedSchemaFile kProjectSchemaFiles[];
extern const int kProjectSchemaFileCount;
} // namespace detail

std::vector<SchemaSource> projectSchemaSources() {
    std::vector<SchemaSource> out;
    for (int i = 0; i < detail::kProjectSchemaFileCount; ++i)
        out.push_back({QString::fromUtf8(detail::kProjectSchemaFiles[i].path), QString::fromUtf8(detail::kProjectSchemaFiles[i].text)});
    return out;
}

const Schema& projectSchema() {
    static Schema schema;
    static std::once_flag once;
    // Threads arriving together wait for one parse. If it throws, the flag stays unset and the
    // next call tries again; building in a local leaves schema untouched until then.
    std::call_once(once, [] {
        Schema all;
        for (SchemaSource& s : projectSchemaSources()) all.append(parseSchema(s.text, s.path));
        all.resolve();
        schema = std::move(all);
    });
    return schema;
}

} // namespace ravo::schema
