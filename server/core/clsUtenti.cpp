// Users and menu rights over [Tabella Utenti] and [Tabella Utenti Autorizzazioni].
#include "core/clsUtenti.h"
#include "core/PasswordHash.h"
#include "core/modComuniRavo.h"
#include "core/modRavoServer.h"
#include "runtime/VbRuntime.h"

namespace ravo {

using namespace ravo::modComuniRavo;

namespace {
const QString kSupervisore = QStringLiteral("Supervisore");

Variant testo(const Variant& v) { return Variant(vb::AsText(v)); }

// The stored form of a password: empty stays empty (no password), anything else
// becomes a salted hash.
Variant formaMemorizzata(const Variant& password) {
    const QString p = vb::AsText(password);
    if (p.isEmpty()) return Variant(QString());
    // The salt makes two hashes of the same password differ, so a stored hash can be checked only
    // through PasswordHash::Verifica, not by hashing again and comparing.
    return Variant(PasswordHash::Calcola(p));
}
} // namespace

// Nothing is caught here: a failed open reaches the caller as an exception, with T unchanged.
bool clsUtenti::LocalizzaTuttiRecord(db::Recordset& T) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Tabella Utenti]"), cn);
    const bool righe = !rs.Eof();
    T = std::move(rs);
    return righe;
}

// Adds the user or overwrites the existing row. The password must arrive as typed, because a
// stored hash passed back in would be hashed again. It is written on every save, so an empty one
// removes the password the user had.
Variant clsUtenti::Salva_Record(const Variant& username, const Variant& password, const Variant& hWnd,
                                const Variant& Progressivo_rete) {
    const Variant nome = testo(username);
    const Variant pw = formaMemorizzata(password);
    const Variant h(ConvertiInLong(hWnd));
    const Variant prog(ConvertiInLong(Progressivo_rete));
    if (!ExistsUtente(nome)) {
        cn->Execute(QStringLiteral("INSERT INTO [Tabella Utenti] ([username], [password], [HWnd], [Progressivo rete]) "
                                   "VALUES (?, ?, ?, ?)"),
                    {nome, pw, h, prog});
    } else {
        cn->Execute(QStringLiteral("UPDATE [Tabella Utenti] SET [password] = ?, [HWnd] = ?, [Progressivo rete] = ? "
                                   "WHERE [username] = ?"),
                    {pw, h, prog, nome});
    }
    return Variant(true);
}

// Rewrites the caller's four variables in place. The statements of this class bind their values as
// parameters, so they need the values as they were before this call.
void clsUtenti::RaddoppiaApiciCampiStringa(Variant& username, Variant& password, Variant& hWnd,
                                           Variant& Progressivo_rete) {
    username = Variant(RaddoppiaApici(username));
    password = Variant(RaddoppiaApici(password));
    hWnd = Variant(RaddoppiaApici(hWnd));
    Progressivo_rete = Variant(RaddoppiaApici(Progressivo_rete));
}

// A database error becomes False here, whereas DeleteUtente and DeleteUtenteAutorizzazioni let it
// reach the caller. An already empty table still gives True.
bool clsUtenti::EliminaTuttiRecord() {
    try {
        cn->Execute(QStringLiteral("DELETE FROM [Tabella Utenti]"));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// An existing row ends the call at once, so its password and other columns are never reset; a new
// row gets only its name.
void clsUtenti::Verifica_Crea_Supervisore() {
    if (ExistsUtente(Variant(kSupervisore))) return;
    cn->Execute(QStringLiteral("INSERT INTO [Tabella Utenti] ([username]) VALUES (?)"), {Variant(kSupervisore)});
}

// Decides in a fixed order: an unknown name fails, an empty or Null stored password accepts only
// an empty typed one, a hash goes to PasswordHash, and anything else is compared as plain text and
// replaced by its hash on a match.
bool clsUtenti::Verifica_Password(const Variant& Nome_Utente, const Variant& Password_digitata) {
    const Variant nome = testo(Nome_Utente);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [username], [password] FROM [Tabella Utenti] WHERE [username] = ?"), cn,
            db::LockType::ReadOnly, {nome});
    if (rs.Eof()) return false;
    // Read untrimmed: a legacy plain-text password is compared exactly as stored.
    const QString stored = vb::AsText(GetValoreCampoGrezzo(rs.Fields(1), Variant(QString())));
    // The key is copied from the row found, before Close, because the later UPDATE needs it once
    // the recordset is gone.
    const Variant chiave = rs.Fields(0).Value();
    rs.Close();
    const QString typed = vb::AsText(Password_digitata);
    if (stored.isEmpty()) return typed.isEmpty();
    // Must come before the plain-text comparison, or typing the stored hash itself would count as
    // the right password.
    if (PasswordHash::IsHash(stored)) return PasswordHash::Verifica(typed, stored);
    // A plain-text password of an older database.
    if (typed.size() != stored.size() || typed != stored) return false;
    try {
        // The old password in the WHERE clause guards against a change made since the read: the
        // row then no longer matches and the newer password stays.
        cn->Execute(QStringLiteral("UPDATE [Tabella Utenti] SET [password] = ? WHERE [username] = ? AND [password] = ?"),
                    {Variant(PasswordHash::Calcola(typed)), chiave, Variant(stored)});
    } catch (const std::exception&) {
        // The login stands; the upgrade is tried again at the next one.
    }
    return true;
}

// A menu item with no stored row, or with a Null state, reads as 0, so callers cannot tell these
// cases from a stored 0.
qint16 clsUtenti::GetStatoVoceMenu(const Variant& username, const Variant& bandname, const Variant& toolname) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT [Stato] FROM [Tabella Utenti Autorizzazioni] "
                           "WHERE [username] = ? AND [bandname] = ? AND [toolname] = ?"),
            cn, db::LockType::ReadOnly, {testo(username), testo(bandname), testo(toolname)});
    qint16 stato = 0;
    if (!rs.Eof()) stato = qint16(ConvertiInLong(GetValoreCampo(rs.Fields(0), Variant(0))));
    rs.Close();
    return stato;
}

// count(*) returns one row even when nothing matches, so an absent user gives 0 rather than an
// empty result.
bool clsUtenti::ExistsUtente(const Variant& username) {
    const Variant n =
        cn->Scalar(QStringLiteral("SELECT count(*) FROM [Tabella Utenti] WHERE [username] = ?"), {testo(username)});
    return ConvertiInLong(n) > 0;
}

// Removes only the row in [Tabella Utenti]; the user's menu rights stay until
// DeleteUtenteAutorizzazioni is called. True means the statement ran, even when no row matched.
bool clsUtenti::DeleteUtente(const Variant& username) {
    cn->Execute(QStringLiteral("DELETE FROM [Tabella Utenti] WHERE [username] = ?"), {testo(username)});
    return true;
}

bool clsUtenti::DeleteUtenteAutorizzazioni(const Variant& username) {
    cn->Execute(QStringLiteral("DELETE FROM [Tabella Utenti Autorizzazioni] WHERE [username] = ?"), {testo(username)});
    return true;
}

// Edits the row through a recordset, hence the optimistic lock in place of the read-only one used
// for lookups. When the row is missing, AddNew has to precede the field assignments, and the three
// key fields are set only then.
bool clsUtenti::SalvaRecordUtenteAutorizzazioni(const Variant& username, const Variant& bandname,
                                                const Variant& toolname, const Variant& Stato) {
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Tabella Utenti Autorizzazioni] "
                           "WHERE [username] = ? AND [bandname] = ? AND [toolname] = ?"),
            cn, db::LockType::Optimistic, {testo(username), testo(bandname), testo(toolname)});
    if (rs.Eof()) {
        rs.AddNew();
        rs.Fields(QStringLiteral("username")) = testo(username);
        rs.Fields(QStringLiteral("bandname")) = testo(bandname);
        rs.Fields(QStringLiteral("toolname")) = testo(toolname);
    }
    // Reached by new and existing rows alike. The value is narrowed to 16 bits, the width
    // GetStatoVoceMenu returns, so a saved state reads back unchanged.
    rs.Fields(QStringLiteral("Stato")) = Variant(qint16(ConvertiInLong(Stato)));
    rs.Update();
    rs.Close();
    return true;
}

// The methods that read or write menu rights do not make this test themselves, so a caller that
// may meet a database without the table has to ask first.
bool clsUtenti::EsisteTabellaUtentiAutorizzazioni() {
    return modRavoServer::EsisteTabella(cn, QStringLiteral("Tabella Utenti Autorizzazioni"));
}

} // namespace ravo
