// SegretiAzienda: secrets that the company database keeps for every user of the
// company (the web-site passwords of customers, suppliers, agents...), protected
// with the company key: AES-256-GCM with a key kept outside the database, in the
// file "D_AZI/<company code>CHIAVE.KEY" of the program folder, readable only by its
// owner and created at first use. The workstations of a server company share it
// by copying that file (see the README). The database records which key the
// company uses (an identifier, never the key), so that a workstation without the
// file never makes a second key.
//
// A stored value is "RAVOA1:" + key identifier + ":" + base64(nonce | cipher | tag),
// with the purpose (e.g. "Password Web") bound to it.
#pragma once
#include "db/Connection.h"
#include "runtime/Variant.h"
#include <QString>

namespace ravo::SegretiAzienda {

// The key file of a company in the program folder.
QString PercorsoChiave(const QString& codiceAzienda);
// The key file of the open company: the program names it when it opens a company;
// none ("") means no key here.
void ImpostaFileChiave(const QString& percorso);
QString FileChiave();

enum class Stato {
    Vuoto,          // nothing stored
    Disponibile,    // read back with the key of this workstation
    NonDisponibile, // stored, but the company key is not on this workstation
};
struct Lettura {
    Stato stato = Stato::Vuoto;
    QString testo;  // the clear value, only when Disponibile
};

// Reads a stored value. A value made with another company's key, altered, or not a
// protected form raises RuntimeError (never a garbled text).
Lettura Leggi(const Variant& memorizzato, const QString& scopo);

// What a save stores in place of the new clear value: its protected form; "" and
// Null as given; a protected form (a value read and passed back) as it is. Without
// the company key on this workstation the stored value is kept. The key is made at
// the first save of a company that has none yet. A key file that is not this
// company's raises RuntimeError before anything is written.
Variant DaSalvare(const db::ConnectionPtr& cn, const Variant& nuovo, const Variant& memorizzato,
                  const QString& scopo);

// Whether the company key is on this workstation (or can be made now, for a company
// that has none): the windows enable the protected fields by it.
bool ChiaveDisponibile(const db::ConnectionPtr& cn);

} // namespace ravo::SegretiAzienda
