// clsDB: opens and closes the company database (the embedded file or the server
// database), sets the library-wide state (cnGlobale, TipoDatabase, the copy of the
// run-time parameters), brackets work in transactions, and runs the one-time
// conversion of an old company database to the current column names.
#pragma once
#include "db/Connection.h"
#include "runtime/Variant.h"
#include <QString>
#include <memory>
#include <vector>

namespace ravo {

class ScritturaFile;

class clsDB {
public:
    // The connection of the open company; null before the first connect and after
    // DisconnettiDatabase or a failed connect (cnGlobale then keeps what it held).
    db::ConnectionPtr cn;

    // The first argument of the latest connect call, stored at the start of the attempt.
    Variant NomeDatabase() const { return Variant(m_nomeDatabase); }
    void setNomeDatabase(const Variant& v);

    // The embedded file: its path and password (a blank password sets none).
    // False after one message box ("Archivi bloccati ...", "Password del database non
    // valida.", or the unhandled-error text); no message ever shows the password.
    bool ConnettiDatabaseJet(const Variant& NomeDatabase, const Variant& PasswordDB,
                             bool NonSettareParametriGlobali = false);
    // The server database: database name, server ("host", "host:port" or "host,port"),
    // user and password, passed to the server as separate connection parameters.
    bool ConnettiDatabaseSqlServer(const Variant& NomeDatabase, const Variant& NomeServer,
                                   const Variant& NomeUtenteDB, const Variant& PasswordDB,
                                   bool NonSettareParametriGlobali = false);
    // Loads TipoDatabase and the run-time parameters of the open connection.
    void ImpostaVariabiliGlobaliServer();
    // Closes the connection; never reports anything.
    void DisconnettiDatabase();

    // Straight to cn: no count, no checks; connection errors reach the caller.
    Variant Begin_Transazione();
    Variant Commit_Transazione();
    Variant Rollback_Transazione();

    // ---- Conversion of an old company database ----
    bool IsNuovoDBRavo();
    // Marks the database converted, whatever the single copies of the conversion gave.
    // Always returns False, as its callers expect.
    bool SetNuovoDBRavo();
    // Copies one column into another of the same table, logging the outcome.
    bool CopiaCampoInTabella(const Variant& NomeTabella, const Variant& NomeCampoOrigine,
                             const Variant& NomeCampoDestinazione);
    // Runs every copy of the field map into the log Temp/AggiornamentoArchivi.txt and
    // shows it. Returns True when every copy succeeded. A log that cannot be written
    // whole (a full disk) raises RuntimeError 75 naming its cause, before it is shown:
    // the update did not run whole and the database is not to be marked converted.
    bool AggiornaCampiDb();
    // Fills the Null text columns of the journal and the chart of accounts, and
    // writes the numeric customer or supplier codes of VAT lines as six digits.
    bool RistrutturaPrimaNota();

    // The field map of the conversion, in its order of execution.
    struct CopiaCampo { const char* tabella; const char* origine; const char* destinazione; };
    static const std::vector<CopiaCampo>& MappaCampi();
    // The path of the upgrade log.
    static QString PercorsoLogAggiornamento();

private:
    bool connectFailed(const RuntimeError& e, bool server, const QString& segreto);
    void abbandona();
    QString m_nomeDatabase;
    ScritturaFile* m_log = nullptr;     // open only inside AggiornaCampiDb
};

} // namespace ravo
