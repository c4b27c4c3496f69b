// Anagrafica: the steps that every master-data service shares, written once.
//
// A registry class (clsValute, clsZone, ...) holds nothing but its cn. Each of its
// members names the table, builds the key condition with Chiave and calls one step:
//
//   LocalizzaRecord    open the row into the caller's recordset and stamp it at once
//   LocalizzaDettagli  the detail rows of a two-level table, read-only, no stamp
//   SalvaRecord        add or update one row; a row another window stamped is
//                      reported changed (the window's save routine asks)
//   Cancella           DELETE, giving the rows deleted
//   Sposta             next / previous code in the text order of the key column
//   Colonna            one column of the row, trimmed, with a default for Null
//   Descrizione        Colonna plus the unknown-code warning and highlight
//   Esiste             whether the row exists, with its description
//   Azzera             empty the table; any error gives False
//
// A new class, e.g. payment terms over [Pagamenti] keyed by [Codice Pagamento]:
//
//   Chiave PerCodice(const Variant& c) { return Chiave().Uguale("[Pagamenti].[Codice Pagamento]", c); }
//   LocalizzaRecord: registry::LocalizzaRecord(T, cn, "Pagamenti", PerCodice(c), clientID, hWnd)
//   SalvaRecord:     registry::SalvaRecord(cn, "Pagamenti", PerCodice(c),
//                        {{"Codice Pagamento", c}, {"Descrizione Pagamento", d}, ...},
//                        clientID, hWnd, Cancel, NoPrompt)
//   a description:   registry::Descrizione(cn, "Pagamenti", "Descrizione Pagamento", PerCodice(c),
//                        !vb::AsText(c).isEmpty(), "<the class's title>", Cancel, Controllo)
//
// clsValute and clsNazioni are the smallest complete classes; clsBanche and clsZone
// show two-level tables; clsClientiFornitori saves in blocks (Preparazione).
//
// Values always enter the SQL bound. A failing statement raises to the caller; the
// writes run in their own savepoint when the caller holds a transaction, so that on
// the server kind the caller's transaction stays usable for its rollback.
#pragma once
#include "core/modRavoServer.h"
#include "db/Connection.h"
#include "db/Recordset.h"
#include "runtime/Variant.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace ravo::registry {

// A column and the value to store in it, in the order the member writes them.
struct Assegnazione {
    QString colonna;
    Variant valore;
};

// A named member of a values struct, for the saves that take many columns.
template <class S> struct ColonnaDi {
    const char* nome;
    Variant S::*membro;
};

template <class S, std::size_t N>
std::vector<Assegnazione> Assegnazioni(const S& valori, const ColonnaDi<S> (&colonne)[N]) {
    std::vector<Assegnazione> out;
    out.reserve(N);
    for (const auto& c : colonne) out.push_back({QString::fromUtf8(c.nome), valori.*(c.membro)});
    return out;
}

// How a text code is compared with its column.
enum class Confronto {
    Esatto,             // the database's comparison (no regard to case)
    SenzaSpaziFinali,   // trailing blanks ignored on both sides, as the old engines did
};

// The WHERE condition of a member, its parts joined by AND. Codes are used as
// given (not trimmed) and always bound.
class Chiave {
public:
    // column = code
    Chiave& Uguale(const QString& colonna, const Variant& codice, Confronto c = Confronto::Esatto);
    // column = code; the empty code also matches an empty or Null column
    Chiave& Testo(const QString& colonna, const Variant& codice, Confronto c = Confronto::Esatto);
    // column = code, and the column neither empty nor Null
    Chiave& TestoNonVuoto(const QString& colonna, const Variant& codice, Confronto c = Confronto::Esatto);
    // a fixed condition of the class (e.g. "the row is a parent row")
    Chiave& Sql(const QString& condizione, const std::vector<Variant>& parametri = {});

    QString Where() const;   // " WHERE (...)", or "" without conditions
    QString Condizione() const;  // the same without the WHERE, "" without conditions
    const std::vector<Variant>& Parametri() const { return m_parametri; }

private:
    QStringList m_parti;
    std::vector<Variant> m_parametri;
};

// Tests of an empty code column, as conditions for Chiave::Sql.
QString ColonnaVuota(const QString& colonna, Confronto c = Confronto::Esatto);    // '' or Null
QString ColonnaNonVuota(const QString& colonna, Confronto c = Confronto::Esatto); // neither

// "SELECT [t].* FROM [t] WHERE ..." opened for editing on T (closed first when
// open); a row found is stamped with the caller's pair at once. T stays open.
bool LocalizzaRecord(db::Recordset& T, const db::ConnectionPtr& cn, const QString& tabella, const Chiave& chiave,
                     const Variant& clientID, qint32 hWnd);
// The same for a statement of the caller's (e.g. several rows, the first stamped).
bool LocalizzaEMarca(db::Recordset& T, const db::ConnectionPtr& cn, const QString& sql,
                     const std::vector<Variant>& params, const Variant& clientID, qint32 hWnd);
// The same, read-only and ordered, without a stamp: True when a row came back.
bool LocalizzaDettagli(db::Recordset& T, const db::ConnectionPtr& cn, const QString& tabella, const Chiave& chiave,
                       const QString& ordine);

// Adds or updates the row the key finds. An existing row with another window's
// stamp is reported changed unless NoPrompt: False with Cancel True, nothing
// written and nothing asked (the service may run inside the caller's transaction;
// the window's save routine, ConfermaSovrascritturaRecord, checks under the lock
// and asks with none open). NoPrompt writes over it. Every value is converted to
// its column's type before the row is touched; the stamp is written with the row
// in one update.
bool SalvaRecord(const db::ConnectionPtr& cn, const QString& tabella, const Chiave& chiave,
                 const std::vector<Assegnazione>& valori, const Variant& clientID, qint32 hWnd, bool& Cancel,
                 bool NoPrompt = false);
// The same, for values that depend on the stored row: after the stamp's check
// valori receives the recordset (on the row, or at its end for a new one) and
// whether the row is new, and gives the columns to write.
using Preparazione = std::function<std::vector<Assegnazione>(db::Recordset& rs, bool nuova)>;
bool SalvaRecord(const db::ConnectionPtr& cn, const QString& tabella, const Chiave& chiave,
                 const Preparazione& valori, const Variant& clientID, qint32 hWnd, bool& Cancel,
                 bool NoPrompt = false);
// Writes the columns (the key's among them) to the row the key finds without
// reading it first and without the stamp's check, for a save that checks none
// (an import): one UPDATE of the columns and the stamp, an INSERT when no row
// moved; a row another workstation inserted meanwhile gets the UPDATE. Every value
// is converted to its column's type before the row is touched. The columns of
// soloNuova are written only into a new row: a stored row keeps its value.
void ScriviRiga(const db::ConnectionPtr& cn, const QString& tabella, const Chiave& chiave,
                const std::vector<Assegnazione>& valori, const Variant& clientID, qint32 hWnd,
                const QStringList& soloNuova = {});
// Adds a new row, its key among the columns, with one INSERT and the caller's
// stamp, nothing read first; a key already stored raises the duplicate key error
// (run it in a savepoint to go on after one). Values converted as ScriviRiga does.
// accodata: sent as Connection::Accoda sends, its error raised by what sends it.
void InserisciRiga(const db::ConnectionPtr& cn, const QString& tabella, const std::vector<Assegnazione>& valori,
                   const Variant& clientID, qint32 hWnd, bool accodata = false);
// The same, kept, with some columns worked out by the server when the row is stored:
// calcolate maps a column to an SQL expression whose one "?" takes the column's value
// (a number read from a row the transaction moved just before).
void InserisciRigaCalcolata(const db::ConnectionPtr& cn, const QString& tabella,
                            const std::vector<Assegnazione>& valori, const QHash<QString, QString>& calcolate,
                            const Variant& clientID, qint32 hWnd);
// Saves the current row of an updatable recordset (added when rs is at its end);
// controlla reports an existing row another window stamped as SalvaRecord does
// (False, Cancel True, nothing written or asked). rs is closed afterwards.
bool SalvaRiga(db::Recordset& rs, const std::vector<Assegnazione>& valori, const Variant& clientID, qint32 hWnd,
               bool& Cancel, bool controlla);
bool SalvaRiga(db::Recordset& rs, const Preparazione& valori, const Variant& clientID, qint32 hWnd, bool& Cancel,
               bool controlla);

// DELETE FROM the table WHERE the key: the rows deleted.
long Cancella(const db::ConnectionPtr& cn, const QString& tabella, const Chiave& chiave);

// Next (successivo) or previous code of the key column. A code blank after
// trimming gives the last (next) or the first (previous) code. filtro restricts
// the rows (the parent rows of a two-level table). A code found replaces the
// argument, trimmed; otherwise False and the argument stays.
bool Sposta(const db::ConnectionPtr& cn, const QString& tabella, const QString& colonna, Variant& codice,
            bool successivo, const Chiave& filtro = Chiave());

// The column of the first row the key finds, through GetValoreCampo: trimmed text,
// predefinito for Null; predefinito also when no row (trovata tells which).
Variant Colonna(const db::ConnectionPtr& cn, const QString& tabella, const QString& colonna, const Chiave& chiave,
                const Variant& predefinito, bool* trovata = nullptr);
// A missing code: the warning "Codice inesistente." titled titolo when Cancel is
// given (Cancel becomes True), the control highlighted when one is given.
void CodiceInesistente(const QString& titolo, bool* Cancel, modRavoServer::Controllo* ControlloDaSelezionare);
// A description look-up: the column ("" for Null); no row gives "" and, when
// avvisa (the class's test of a non-empty code), CodiceInesistente.
Variant Descrizione(const db::ConnectionPtr& cn, const QString& tabella, const QString& colonna,
                    const Chiave& chiave, bool avvisa, const QString& titolo, bool* Cancel,
                    modRavoServer::Controllo* ControlloDaSelezionare);
// Whether a row exists; Descrizione (when given) receives its description column
// ("" for Null or no row).
bool Esiste(const db::ConnectionPtr& cn, const QString& tabella, const Chiave& chiave, const QString& colonna,
            Variant* Descrizione);

// Deletes every row of the table; False, without a message, on any error.
bool Azzera(const db::ConnectionPtr& cn, const QString& tabella);

// The value converted as the column stores it (text, whole number, amount, date...).
// "" and Empty are Null in a column that is not text; a "dd/mm/yyyy" text goes into
// a date column as that date. A value the column cannot hold raises error 13
// naming the column.
Variant ValorePerColonna(const db::Field& campo, const Variant& valore, const QString& nome = QString());
// The same for a column of that ADO type.
Variant ValorePerTipo(int tipo, const Variant& valore, const QString& colonna);

// The column through GetValoreCampo (trimmed text, the default for Null), and the
// same as text.
Variant Campo(db::Recordset& rs, const QString& colonna, const Variant& predefinito);
QString TestoCampo(db::Recordset& rs, const QString& colonna, const QString& predefinito = QString());

} // namespace ravo::registry
