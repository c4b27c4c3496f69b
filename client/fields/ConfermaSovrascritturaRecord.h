// ConfermaSovrascritturaRecord: the one save path of a window that writes rows
// another window or workstation may have changed since it loaded them.
//
//   1. a transaction: the check, under the lock it takes, counts the stored rows
//      another holder changed since the load; none: the write follows at once in
//      the same transaction and is committed;
//   2. otherwise the transaction is rolled back and the ownership question asked,
//      once for each changed row, with no transaction open; a No writes nothing;
//   3. after the Yes a second transaction takes the lock again (the check run
//      once more, its count ignored) and writes the rows as they then stand.
//
// A write that returns False or raises rolls back: nothing is stored, and the
// error passes on to the caller, who says why after the rollback.
#pragma once
#include "db/Connection.h"
#include "runtime/Variant.h"
#include <functional>
#include <vector>

namespace ravo::client {

enum class EsitoSovrascrittura {
    Salvato,     // written and committed
    Rifiutato,   // the user answered No: nothing written
    NonSalvato,  // the write returned False, or the check refused the save: rolled back
};

// verifica: runs inside the transaction, takes the lock on the rows the save
// writes and gives how many of them another holder changed since the load; a
// negative count refuses the save (the caller says why once this returns).
// scrivi: the writes, in the same transaction; False rolls back. titolo: the
// question's title (the window's caption where the window titles its own).
// confermato: run after the Yes, with no transaction open, before the second one
// (a window that keeps the answer even when the write then fails).
EsitoSovrascrittura ConfermaSovrascritturaRecord(db::Connection& cn, const std::function<int()>& verifica,
                                                 const std::function<bool()>& scrivi,
                                                 const QString& titolo = QStringLiteral("Ravo Plus"),
                                                 const std::function<void()>& confermato = {});

// A stored row that a save overwrites: its table and the condition that finds it.
struct RigaRegistrata {
    QString tabella;
    QString condizione;  // "" for a one-row table
    std::vector<Variant> parametri;
};

// The routine over stored rows stamped with the window's pair: each row locked and
// its stamp checked in the transaction, a changed row counted and stamped for the
// window (so the services' own checks in scrivi find it the window's); after the
// Yes the changed rows are stamped for the window at once, so that a write that
// then fails does not ask again at the next save.
EsitoSovrascrittura SalvaRigheVerificate(const db::ConnectionPtr& cn, const std::vector<RigaRegistrata>& righe,
                                         const Variant& clientID, qint32 hWnd, const std::function<bool()>& scrivi,
                                         const QString& titolo = QStringLiteral("Ravo Plus"));

} // namespace ravo::client
