// What the two engines' connections give the data layer beyond the contract of
// Connection.h, which every service, window and test of the program includes: a member
// only the layer calls (the forward-only Recordset's streamed read) is declared here, so
// adding or changing one rebuilds the layer and its engines, not the program. Both
// connection classes derive from ConnessioneMotore, and no other class derives from
// Connection: the layer reaches these members of any connection through Motore().
#pragma once
#include "db/Connection.h"
#include <memory>
#include <vector>

namespace ravo::db {

class RowStream;
struct ResultSet;

class ConnessioneMotore : public Connection {
public:
    // A query whose rows come a batch at a time into out, the first batch before it
    // returns. Until the stream ends, a statement that needs the connection (on the file
    // kind: a write to a table the stream reads, a transaction's start or rollback) first
    // reads the remaining rows into out, so the recordset still gives every row as at
    // its opening.
    virtual std::unique_ptr<RowStream> Stream(const QString& sql, const std::vector<Variant>& params, ResultSet& out) = 0;

protected:
    // A rollback with no transaction open: the handler's after a commit that failed (and
    // rolled back) ends quietly, so the commit's error is the one it shows; any other is
    // the caller's mistake.
    void RollbackSenzaTransazione();
    bool m_commitFallito = false; // the last commit failed: the rollback after it has nothing left
};

inline ConnessioneMotore& Motore(Connection& cn) { return static_cast<ConnessioneMotore&>(cn); }

} // namespace ravo::db
