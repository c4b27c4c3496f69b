// The identity of a connection's outermost transaction: a number that no other
// transaction of the program had before, 0 while none is open. What a service
// reads once per transaction (a causal's operativity during a save) is kept
// against it, so the next transaction reads it again.
#pragma once
#include "db/Connection.h"

namespace ravo::db {

quint64 TransactionId(const Connection& cn);

// For the engines: an outermost transaction has begun; the connection is gone.
void BeganTransaction(const Connection& cn);
void ForgetTransactions(const Connection& cn);

} // namespace ravo::db
