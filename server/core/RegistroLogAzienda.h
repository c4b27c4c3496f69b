// Before a file company is opened: a log beside its file that the record cannot prove
// the file's own is put to the user, who sees what the company holds with it and
// without it and chooses.
#pragma once
#include <QString>
#include <QStringList>

namespace ravo {

// What a company holds, as the question shows it: its registrations, the last one's
// number and date ("" when there is none, or none could be read).
struct RiepilogoAzienda {
    bool letto = false;
    long registrazioni = 0;
    QString ultimoNumero, ultimaData;
    QStringList danni;   // what the engine's check of the pages found (empty: none)
};

// True when the opening may go on: no such log, or the user chose (the log applied
// after a copy of the file was kept, or the log kept aside under a name of its own).
// False when the user cancelled, another workstation has the company open, or the
// choice could not be carried out; each said to the user. Asks with no transaction
// open: the company is not open yet.
bool DecidiRegistroLog(const QString& fileDatabase, const QString& password, const QString& titolo);

} // namespace ravo
