// Work a service leaves to the outcome of its caller's transaction: what it notes
// while it writes holds only once the outermost transaction commits, and a savepoint
// rolled back takes its part with it. The engines tell each level's start and end.
#pragma once
#include <QtGlobal>
#include <functional>

namespace ravo::db {

class Connection;

// Runs `fatto` once the transaction open now commits, with the savepoint open now
// (dropped when it, or a level around it, is rolled back or fails to commit).
// Outside a transaction: at once. `fatto` must not throw.
void DopoIlCommit(const Connection& cn, std::function<void()> fatto);
// The identity of the innermost level open now (a savepoint or the transaction): a
// number no other level of the program had, 0 outside a transaction.
quint64 LivelloCorrente(const Connection& cn);

// For the engines: `livello` (1 the outermost) has begun, has committed, is rolled back.
void LivelloIniziato(const Connection& cn, int livello);
void LivelloConfermato(const Connection& cn, int livello);
void LivelloAnnullato(const Connection& cn, int livello);
// The connection is gone.
void DimenticaLivelli(const Connection& cn);

} // namespace ravo::db
