// The active-company file and the company parameter files: the server's routines
// (server/core/modComuniRavo_Azienda.cpp), which need no window.
#include "common/modComuniRavo.h"
#include "core/modComuniRavo.h"

namespace ravo::client::modComuniRavo {

namespace mcs = ravo::modComuniRavo;

void StoreAziendaAttiva(const Variant& codice) {
    // The mcs:: prefix is what reaches the server's routine: an unqualified call would find this
    // function itself and recurse without end.
    mcs::StoreAziendaAttiva(codice);
}

// The ten arguments are the caller's own variables, passed on by reference and not cleared here
// first; the qint16 result comes back unchanged.
qint16 ParametriAziendaAttiva(QString& codiceAzienda, QString& pathArchiviComuni, QString& archivioAzienda,
                              QString& pathArchiviAzienda, Variant& nodoID, QString& tipoDatabase,
                              QString& userDatabase, QString& passwordDatabase, QString& nomeServer,
                              QString& nomeDatabase) {
    // Keep the order in step with the server's declaration: nine of the ten are QString&, so two
    // swapped names would still compile.
    return mcs::ParametriAziendaAttiva(codiceAzienda, pathArchiviComuni, archivioAzienda, pathArchiviAzienda, nodoID,
                                       tipoDatabase, userDatabase, passwordDatabase, nomeServer, nomeDatabase);
}

// Takes no archivioAzienda, unlike ParametriAziendaAttiva, so the two argument lists don't line
// up. An Empty Variant is handed on as Empty, not turned into "".
bool SalvaParametriAzienda(const Variant& codice, const Variant& pathArchiviComuni, const Variant& pathArchiviAzienda,
                           const Variant& nodoID, const Variant& tipoDatabase, const Variant& userDatabase,
                           const Variant& passwordDatabase, const Variant& nomeServer, const Variant& nomeDatabase) {
    return mcs::SalvaParametriAzienda(codice, pathArchiviComuni, pathArchiviAzienda, nodoID, tipoDatabase, userDatabase,
                                      passwordDatabase, nomeServer, nomeDatabase);
}

// Nothing is caught here: an exception from the server's routine goes on to the caller.
void InstallaAziendaDemo() {
    mcs::InstallaAziendaDemo();
}

QString CodificaPasswordDatabase(const QString& password) {
    return mcs::CodificaPasswordDatabase(password);
}

QString DecodificaPasswordDatabase(const QString& memorizzata) {
    return mcs::DecodificaPasswordDatabase(memorizzata);
}

} // namespace ravo::client::modComuniRavo
