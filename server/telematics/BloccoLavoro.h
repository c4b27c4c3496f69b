// The lock of a year's or a period's work on shared tables (annual lists,
// communications): taken first inside the work's transaction, held to its end, so
// a second workstation doing the same work waits (error 70 past the time-out)
// instead of mixing its rows with the first one's.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include <optional>
#include <type_traits>

namespace ravo {

// One routine for every such lock, in the server core.
using modRavoServer::BloccaLavoro;

// Runs lavoro in a transaction (a savepoint inside the caller's) that first takes
// the lock of that work and key (none without a key); committed when it returns,
// rolled back when it throws.
template <class F>
auto InTransazioneBloccata(const db::ConnectionPtr& cn, const QString& nome, std::optional<qint32> chiave, F&& lavoro)
    -> decltype(lavoro()) {
    cn->BeginTrans();
    try {
        if (chiave) BloccaLavoro(cn, nome, *chiave);
        if constexpr (std::is_void_v<decltype(lavoro())>) {
            lavoro();
            cn->CommitTrans();
        } else {
            auto r = lavoro();
            cn->CommitTrans();
            return r;
        }
    } catch (...) {
        try {
            cn->RollbackTrans();
        } catch (...) {
        }
        throw;
    }
}

} // namespace ravo
