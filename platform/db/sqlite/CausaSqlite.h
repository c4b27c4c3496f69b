// The cause of a file-kind failure, from the engine's extended result code and, for a
// failed system call, its errno. Internal to the layer (and its tests).
#pragma once
#include "db/DbError.h"
#include <QString>

struct sqlite3;

namespace ravo::db {

// `db` is the connection that failed (nullptr when none was opened). A write refused
// by the connection's own read-only mode (a statement written outside the program)
// has no cause: only a file the system will not let the engine write is read-only.
CausaErrore CausaSqlite(sqlite3* db, int extendedCode);

// The folder the engine keeps its temporary files in, as it picks it ("" when none can be
// written).
QString CartellaTemporaneaDelMotore();

} // namespace ravo::db
