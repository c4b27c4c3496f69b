// The wait for another connection's lock; see AttesaBlocco.h.
#include "db/sqlite/AttesaBlocco.h"
#include <chrono>
#include <cstdint>
#include <sqlite3.h>
#include <thread>

namespace ravo::db::attesablocco {

namespace {

using Orologio = std::chrono::steady_clock;

// A wait's start: the engine calls the handler with 0 at each new wait, and a thread
// waits for one lock at a time.
thread_local Orologio::time_point t_inizio;

constexpr auto kPasso = std::chrono::milliseconds(1);

int Attendi(void* arg, int volte) {
    const auto limite = std::chrono::milliseconds(reinterpret_cast<std::intptr_t>(arg));
    const Orologio::time_point ora = Orologio::now();
    if (volte == 0) t_inizio = ora;
    else if (ora - t_inizio >= limite) return 0;
    std::this_thread::sleep_for(kPasso);
    return 1;
}

} // namespace

void Imposta(sqlite3* db, int ms) {
    if (ms <= 0) sqlite3_busy_handler(db, nullptr, nullptr);
    else sqlite3_busy_handler(db, Attendi, reinterpret_cast<void*>(static_cast<std::intptr_t>(ms)));
}

} // namespace ravo::db::attesablocco
