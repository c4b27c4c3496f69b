// The database files this process holds open through the engine, and the files the
// engine keeps beside each (db::FileCompagni: log, index, journal, log record,
// clean-close note), known by their identity on the disk (device and inode), so that
// whatever must not touch them (the whole-file writer asked of an output path, the
// reader of a file the user chose) can tell one by any path or link without opening
// it: closing a descriptor of a file drops every lock the process holds on it. The
// engine's connections register here when they open a file and leave when they
// close it. The registry is never destroyed: a connection that outlives the
// program's other statics still leaves it safely.
#pragma once
#include "runtime/ScritturaFile.h"
#include <QString>
#include <QtGlobal>

namespace ravo::db::archiviaperti {

struct Identita {
    quint64 dispositivo = 0, inode = 0;
    QString percorso; // as opened, made absolute: for a file no longer on the disk
    QString reale;    // the file any link in the path leads to (where the engine keeps its files)
};

using Tenuto = ScritturaFile::Tenuto;

// After the engine opened the file at path; what Rilascia takes back.
Identita Registra(const QString& path);
void Rilascia(const Identita& id);
// What the file at path (any spelling of it, any link to it) is to this process: a
// database it holds, a companion file of one (the database's path in *archivio), or
// neither. Asked of the path by stat only: no descriptor is opened.
Tenuto Trova(const QString& path, QString* archivio = nullptr);
// The same of the file an open descriptor leads to, by its identity (fstat): whatever
// path led to it.
Tenuto TrovaDescrittore(int fd, QString* archivio = nullptr);
// Whether the file at path is a database this process holds.
bool Aperto(const QString& path);
// Whether the engine, given this path of a database the process holds, keeps its log
// and index where the held connections keep theirs: the same name (links followed, as
// the engine follows them) in the same folder, whatever path leads to the folder. A hard
// link of another name or in another folder would get a log of its own beside it, while
// the file's own log holds what the company wrote. True for a path of no held database.
bool CompagniComuni(const QString& path);

} // namespace ravo::db::archiviaperti
