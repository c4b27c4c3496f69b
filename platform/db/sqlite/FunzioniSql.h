// The SQL functions the layer registers on every file-kind connection: sum() and
// total() exact (compensated summation, integers kept exact), year(), month() and day()
// of a stored date text, and the rounded percentage of an amount.
#pragma once

struct sqlite3;

namespace ravo::db {

void RegistraFunzioniSql(sqlite3* db);

} // namespace ravo::db
