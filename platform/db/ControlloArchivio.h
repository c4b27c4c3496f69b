// The checks of a company's database file before the program works on it: whether
// the engine can write it (and which file or folder stops it), whether its pages
// pass the engine's quick check, whether the log beside it is its own. Each cause a
// user can act on is named in Italian, with the file and what to do; the opening of
// a company and the archive maintenance refuse a file that fails them.
#pragma once
#include <QString>
#include <QStringList>

namespace ravo::db {

class Connection;

// What the engine's quick check of every page of the open file found: empty when
// "ok", otherwise its first lines (or the engine's error).
QStringList ControlloPagine(Connection& cn);
// The full integrity check, likewise (slower: the maintenance runs it).
QStringList ControlloIntegrita(Connection& cn);

// What makes the file read-only for this program, as a sentence ("il file … non
// consente la scrittura"); empty when nothing is found.
QString CausaSolaLettura(const QString& path);

// Raises dberr::ReadOnly when the engine cannot write the open file (asked of the
// engine, then a write lock taken and let go), and dberr::Damaged when its pages fail
// the quick check; both texts in Italian, naming the file.
void ControllaArchivioAperto(Connection& cn, const QString& path);

// The whole check of the file by its path: empty when the program may work on it,
// otherwise the Italian message to show (a foreign log, read-only, damaged). A file
// that cannot be opened for another reason (a wrong password, locked) gives empty:
// the connection that follows reports it.
QString ProblemaArchivio(const QString& path, const QString& password);

// "L'archivio … è danneggiato (il controllo ha trovato: …)".
QString DescrizioneDanno(const QString& path, const QStringList& trovato);
// The message of a damaged file at an opening: the above and what to do.
QString MessaggioDanneggiato(const QString& path, const QStringList& trovato);

} // namespace ravo::db
