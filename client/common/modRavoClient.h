// Program-wide objects and values of the program Ravo: the active company, its
// run-time parameters and the objects created by the main window's load.
// Written only by reading the company files, opening the company and the login;
// every window reads them. One thread: no locking.
#pragma once
#include "db/Connection.h"
#include "runtime/Variant.h"
#include <QString>
#include <memory>

class QWidget;

namespace ravo {
class clsDB;
class clsParametriAzienda;
class clsMurvex;
class clsF4Ravo;
class clsAvviso;
}

namespace ravo::client::modRavoClient {

// ---- Program-wide objects (set by client/main's load, released at shutdown) ----
extern std::shared_ptr<ravo::clsDB> objDB;                              // owner of the one connection
extern std::shared_ptr<ravo::clsMurvex> objMurvex;                      // file-database alignment
extern std::shared_ptr<ravo::clsF4Ravo> objF4;                          // F4 lookups
extern std::shared_ptr<ravo::clsParametriAzienda> objParametriAzienda;  // run-time parameters reader
extern std::shared_ptr<ravo::clsAvviso> objAvviso;                      // notice window

// The connection of the open company: the cn of objDB, nullptr before any company is open.
db::ConnectionPtr ConnessioneAziendaAttiva();

// ---- Values of the active company ----
extern QString CodiceAziendaAttiva;
extern QString PathArchiviComuni;     // "[Archivi comuni]"
extern QString PathArchiviAzienda;    // "[Archivi azienda]", as read
extern QString ArchivioAzienda;       // full path of the company's file database
extern Variant NodoID;                // "[Nodo ID]" as read
extern Variant clientID;              // copy of NodoID passed to the services that stamp rows
extern QString TipoDatabase;          // "0" file database (SQLite), "1" server (PostgreSQL)
extern QString UserDatabase;
extern QString PasswordDatabase;      // clear text in memory only: never shown, logged or written
extern QString NomeServer;
extern QString NomeDatabase;
extern QString UtenteCollegato;

// ---- The ten run-time parameters (ParametriGlobali), filled after login ----
// Before a company is open the decimals are 0.
extern QString Valuta_di_conto;
extern QString Simbolo_valuta_conto;
extern QString Descrizione_valuta_conto;
extern qint16 Decimali_importi;
extern QString CodiceValuta_LIRE;
extern QString CodiceValuta_EURO;
extern double Cambio_fisso_LIRE_EURO;
extern qint16 Decimali_Cambi;
extern qint16 Decimali_quantita;      // Decimali_quantità
extern qint16 Decimali_prezzi_valuta_conto;

// The program folder: the data folder $RAVO_HOME, by default $XDG_DATA_HOME/ravo
// (~/.local/share/ravo). No trailing "/". Read from the environment on each call.
QString PathApplicazione();

// The folder of the program's installed resources (the prototype "Ravo.mdb"):
// <prefix>/share/ravo beside the installed program, or the build folder when the
// program runs from its build. Empty when neither holds the prototype.
QString CartellaRisorse();

// Decimals of a currency: the stored "Numero decimali valuta" of Valute, "2" when
// that column is Null, Decimali_importi when no currency has the code. Runs on
// the cn of objDB; database errors reach the caller (db::DbError). The code
// enters the query as a bound parameter.
Variant GetDecimaliValuta(const Variant& codiceValuta);
Variant GetDecimaliValuta(const Variant& codiceValuta, const db::ConnectionPtr& cn);

// Clears every value of the active company and the run-time parameters
// (company closed; also used by tests).
void AzzeraValoriAzienda();

// The window handle of the ownership stamp: a non-zero 32-bit id of this window
// instance (the widget itself, not its top level: MDI children have their own),
// unique among the live windows of every program of the workstation. The same
// widget keeps its id while it lives; 0 for no widget.
qint32 HandleFinestra(QWidget* finestra);

// ---- Processing firm ("Elaborato presso" of every listing) ----
// The firm at which the books are processed: an installation setting (QSettings
// "Ravo", section "Elaborato presso", keys "RagioneSociale" and "PartitaIva");
// while a key is unset, the open company's own name or VAT number. The name comes
// blank-padded (or cut) to 40 characters, the VAT number to 11.
QString ElaboratoPressoRagioneSociale();
QString ElaboratoPressoPartitaIva();
// The "@elaboratopresso" text of the reports: "Elaborato presso: ", the name
// without its trailing blanks, the separator (" P.IVA: " unless given) and the
// VAT number with its 11 characters as held.
QString TestoElaboratoPresso(const QString& separatore = QStringLiteral(" P.IVA: "));

// The text of a window's MsgBar: "Pronto" for an empty message, the message and
// ", attendere..." when the wait flag is True (-1), else the message as given.
QString TestoMsgBar(const QString& rsMsg, int rPauseFlag);

} // namespace ravo::client::modRavoClient
