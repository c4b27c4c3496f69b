// clsUtenti: the users of the company with their salted password hashes, and the
// state of each tool of the main window's menu for each user.
#pragma once
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"

namespace ravo {

class clsUtenti {
public:
    db::ConnectionPtr cn;

    // Every user; True when there is at least one.
    bool LocalizzaTuttiRecord(db::Recordset& T);
    // Adds or updates the user; the password is stored as a salted hash (an empty
    // password leaves the user without one). Returns True.
    Variant Salva_Record(const Variant& username, const Variant& password, const Variant& hWnd,
                         const Variant& Progressivo_rete);
    // Doubles the apostrophes of the four arguments in place.
    void RaddoppiaApiciCampiStringa(Variant& username, Variant& password, Variant& hWnd, Variant& Progressivo_rete);
    // Deletes every user; False when the statement fails.
    bool EliminaTuttiRecord();
    // Creates "Supervisore" without a password when missing.
    void Verifica_Crea_Supervisore();
    // True when the typed password (exactly as typed) is the user's. A row still
    // holding a plain-text password from an older database is brought to the hashed
    // form at its first successful check.
    bool Verifica_Password(const Variant& Nome_Utente, const Variant& Password_digitata);
    // 0 enabled, 1 disabled, 2 hidden; 0 without a row or with a Null state.
    qint16 GetStatoVoceMenu(const Variant& username, const Variant& bandname, const Variant& toolname);
    bool ExistsUtente(const Variant& username);
    bool DeleteUtente(const Variant& username);
    bool DeleteUtenteAutorizzazioni(const Variant& username);
    bool SalvaRecordUtenteAutorizzazioni(const Variant& username, const Variant& bandname, const Variant& toolname,
                                         const Variant& Stato);
    bool EsisteTabellaUtentiAutorizzazioni();
};

} // namespace ravo
