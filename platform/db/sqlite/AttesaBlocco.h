// AttesaBlocco: how a file-kind connection waits for a lock another connection holds.
// The engine's own wait (its busy time-out) tries again after sleeps that grow to a
// tenth of a second; a workstation that takes the write lock again a moment after each
// commit (a posting run, one transaction a document) leaves it free for a fraction of a
// millisecond between its transactions, and a wait that looks so seldom misses nearly
// every gap: the save of another workstation ran out of its five seconds and failed as
// "locked" while the lock was free a few times every second. This wait looks again
// every millisecond, until the same time-out has passed by the clock.
#pragma once

struct sqlite3;

namespace ravo::db::attesablocco {

// The wait of `db`'s statements for a lock, `ms` milliseconds at least (0: none, a
// lock held elsewhere fails at once). In place of sqlite3_busy_timeout, whose setting
// (PRAGMA busy_timeout) it leaves at 0.
void Imposta(sqlite3* db, int ms);

} // namespace ravo::db::attesablocco
