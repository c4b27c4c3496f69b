// Opening of the active company's database (modRavoClient): connection, archive
// check, login, run-time parameters and menu rights; the program-wide objects
// that the main window creates; the end of the program.
#pragma once
#include "runtime/Variant.h"
#include <QString>
#include <functional>

class QWidget;

namespace ravo::client::modRavoClient {

// Opens a company kept in a file database: the file must exist, the archive
// check runs, then the connection, the login, the run-time parameters and the
// rights. False when the company was not opened (a message has been shown).
// The node id and the user are passed but not used.
bool ApriAziendaJet(QWidget* finestra, const QString& fileDatabase, const Variant& nodoID, const QString& utenteDB,
                    const QString& passwordDB);
// The same for a company on the server; never raises (any error answers False).
bool ApriAziendaSqlServer(const QString& nomeServer, const QString& nomeDatabase, const QString& utenteDB,
                          const QString& passwordDB);

// Gives a server object the open connection (the same object, not a copy).
template <class T, class D>
void ImpostaConnessione(T& target, const D& objDB) {
    target.cn = objDB.cn;
}

// Reads "Aziatti.ini" and the company's PARAM.INI into the program-wide values:
// -1 read, 0 not read (message shown), 1 no active company chosen.
qint16 LeggiAziendaAttiva();

// The program-wide objects of the main window's load, and their release.
void CreaOggettiGlobali();
void RilasciaOggettiGlobali();
// Closes the company's connection (ignores every error).
void ChiudiDatabase();

// Ends the program at once (cancelled login, third wrong password, an archive
// record that cannot be written): the connection is closed and the process exits.
// Tests install a handler that only records the request.
void TerminaProgramma();
void setTerminaProgramma(std::function<void()> handler);
// True once TerminaProgramma has been called (with a test handler installed).
bool ProgrammaTerminato();
void AzzeraProgrammaTerminato();

} // namespace ravo::client::modRavoClient
