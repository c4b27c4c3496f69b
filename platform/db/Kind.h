// The two kinds of company database, apart from the connection's class: what names
// only the kind (a generator of each engine's SQL) does not depend on the connection.
#pragma once

namespace ravo::db {

enum class Kind { SQLite = 0, PostgreSQL = 1 }; // TipoDatabase "0" and "1"

} // namespace ravo::db
