// Reads of rows a posting transaction never writes (a causal, a VAT code, the company
// table, a currency, a customer's account): made once in a transaction of a connection
// and kept against it, so the next transaction reads them again and sees what another
// workstation changed meanwhile. A posting that knows at its start what it will ask
// announces the reads (Precarica): on the server kind they travel with the next
// statement that waits for an answer instead of one round trip each.
//
// Only for a read whose rows the transaction itself does not change: a service that
// writes a row never reads it through here.
#pragma once
#include "db/Connection.h"
#include "db/ResultSet.h"
#include "runtime/Variant.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace ravo::letture {

using Righe = std::shared_ptr<const db::ResultSet>;

// The rows of the read: those kept for this transaction, or read now (and kept while a
// transaction is open). An announced read not answered yet is sent first.
Righe Leggi(const db::ConnectionPtr& cn, const QString& sql, const std::vector<Variant>& params = {});

// Announces the read: on the server kind inside a transaction it is kept for the next
// statement that waits for an answer, its rows kept when they come. Nothing on the file
// kind nor outside a transaction, where Leggi reads as before.
void Precarica(const db::ConnectionPtr& cn, const QString& sql, const std::vector<Variant>& params = {});

// The first row's value of a column as GetValoreCampo gives a field's (Null: def; a
// text trimmed); def when there is no row (trovata false).
Variant Valore(const Righe& righe, size_t colonna, const Variant& def, bool* trovata = nullptr);
// The same by the column's name (the case ignored); def without that column.
Variant Valore(const Righe& righe, const QString& colonna, const Variant& def, bool* trovata = nullptr);

// Forgets what the connection's transaction keeps: a service that writes the rows it
// reads through here calls it, so the transaction reads them again.
void Dimentica(const db::ConnectionPtr& cn);

// The SQLSTATE of the DuplicateKey a transaction fails with when something it took as
// foreseen no longer held (a number taken, a causal or a row kept changed meanwhile):
// the caller's save started again reads it.
inline const QString kPrevisioneRifiutata = QStringLiteral("RV001");

// On the server kind inside a transaction, for rows read before it (a run's read of
// every document's rows at its start): the server checks, in the flight of the writes
// built on them, that the read gives exactly these rows still (a grouped read, whose rows
// each differ from the others; in any order), else the transaction fails with
// DuplicateKey (kPrevisioneRifiutata) with `motivo`, `rifiutata` run first. False, nothing
// sent, when it cannot be checked so (the file kind, no transaction, a value the server
// does not compare exactly): the caller reads the rows in its transaction.
bool VerificaRighe(const db::ConnectionPtr& cn, const QString& sql, const std::vector<Variant>& params,
                   const db::ResultSet& righe, const QString& motivo, std::function<void()> rifiutata = {});

// `sql`, a read of rows of one table with no grouping, taking on the server kind the
// shared lock on the rows it reads: given to VerificaRighe, the check then holds to the
// COMMIT (another workstation changing those rows waits for it).
QString ConBloccoCondiviso(const db::ConnectionPtr& cn, const QString& sql);

// The same for one row read before the transaction, among rows that may repeat: the
// server checks in the flight that a row of `tabella` the condition `dove` names (its
// values in `params`) still holds `valori` in `colonne`, else the transaction fails as
// above. Sent after a lock on those rows, the check holds to the COMMIT. False, nothing
// sent, where it cannot be checked so: the caller reads the row in its transaction.
bool VerificaRiga(const db::ConnectionPtr& cn, const QString& tabella, const QString& dove,
                  const std::vector<Variant>& params, const QStringList& colonne, const std::vector<Variant>& valori,
                  const QString& motivo, std::function<void()> rifiutata = {});
// Whether the server compares the value exactly with the same value bound.
bool ValoreConfrontabile(const Variant& v);

// While one lives over a connection whose every transaction starts again after a
// DuplicateKey (a posting that foresees its numbers), the server kind keeps a read of
// at most one row of texts, whole numbers and exact amounts across the connection's
// transactions: the next transaction takes its rows without a read, and the server
// checks them with the writes built on them, in the same flight. Rows another
// workstation changed meanwhile refuse the transaction (DuplicateKey with
// kPrevisioneRifiutata) and are forgotten, so the save started again reads them. Nothing
// on the file kind, whose reads cost no round trip.
class Conservazione {
public:
    explicit Conservazione(db::ConnectionPtr cn);
    ~Conservazione();
    Conservazione(const Conservazione&) = delete;
    Conservazione& operator=(const Conservazione&) = delete;

private:
    db::ConnectionPtr m_cn;
};

} // namespace ravo::letture
