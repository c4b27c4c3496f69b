// The one gate through which the program opens a file by its path, with the engine
// (a company, a model company, a client archive, a copy's source and target, a
// password probe, a recovery) or as plain bytes (a copy's source, a picture, a
// document the user chose). Closing any descriptor of a file drops every lock the
// process holds on it: a file the engine keeps beside a database this process holds
// (its log, index, journal, record, note) must never be opened outside the engine's
// own descriptors, under any path to it (a link, /proc/self/fd/N, "..", a bind
// mount). So the gate asks the registry of held files (ArchiviAperti.h) by identity
// before it opens anything, and checks the descriptor it got against the registry
// before it uses or closes it: a descriptor that turned out to be a held file (the
// path changed between the look and the opening) is kept open, never closed, and the
// opening refused.
#pragma once
#include <QByteArray>
#include <QString>

struct sqlite3;

namespace ravo::db::porta {

// The engine's connection on the file at `path` (`nome`: what the engine is given,
// the path or a URI of it; empty for the path), with sqlite3_open_v2's flags and
// result: the caller handles a failure as the engine gives it. A file kept beside a
// held database is refused before the engine opens it (DbError FileTenuto, the
// Italian cause naming both files: Rifiuto), and so is a path that no longer leads to the file the
// engine opened (the connection then kept, never closed). A held database itself is
// opened (the engine shares its connections' descriptor of it) by a name whose log and
// index are the held ones': by a hard link of another name it is refused, since the
// engine would keep a log of its own beside the link.
int ApriMotore(const QString& path, const QByteArray& nome, int flags, sqlite3** db);

// A descriptor of the file at `path` for reading its bytes (read-only, never a FIFO's
// wait), or -1. Refused with the Italian cause naming the file in *causa: a database
// this process holds or a file kept beside one (a held database is read through the
// engine: LetturaFile), looked at before the opening and again on the descriptor got.
// A file that cannot be opened or is no regular file: *causa empty, the system's
// error number in *numeroErrore (EINVAL for no regular file).
int ApriLettura(const QString& path, QString* causa = nullptr, int* numeroErrore = nullptr);
// Closes a descriptor from ApriLettura, unless it now leads to a held file.
void ChiudiLettura(int fd);

// Why ApriMotore refuses the file at `path` ("" when it opens it): a window asks it
// before it starts a run on a file the user named.
QString Rifiuto(const QString& path);
// Why the file at `path` is not opened for writing under this name (NomeArchivio.h: a
// second name of it exists), "" when it is. A file this process holds by a name whose log
// is the held one's is not judged again: the engine shares the held connections' files.
QString RifiutoNome(const QString& path);
// The cause of a refusal of a file kept beside the held database `archivio`.
QString CausaCompagno(const QString& path, const QString& archivio);
// Why the file at `path` is never handed to another program (a document viewer the
// desktop names): a database this process holds or a file kept beside one, under any
// name or link; "" for any other file. Asked by identity: no descriptor is opened.
QString RifiutoDocumento(const QString& path);

} // namespace ravo::db::porta
