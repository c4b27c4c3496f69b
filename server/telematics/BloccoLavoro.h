// The lock of a year's or a period's work on shared tables (annual lists,
// communications): taken first inside the work's transaction, held to its end, so
// a second workstation doing the same work waits (error 70 past the time-out)
// instead of mixing its rows with the first one's.
#pragma once
#include "db/Connection.h"

namespace ravo {

inline void BloccaLavoro(const db::ConnectionPtr& cn, const QString& lavoro, qint32 chiave) {
    // The file kind's write transaction already holds the whole database; the server
    // kind needs a lock of its own for rows that do not exist yet.
    if (cn->kind() != db::Kind::PostgreSQL || cn->TransactionLevel() == 0) return;
    cn->Scalar(QStringLiteral("SELECT 1 FROM (SELECT pg_advisory_xact_lock(hashtext(?), ?)) x"),
               {Variant(lavoro), Variant(chiave)});
}

} // namespace ravo
