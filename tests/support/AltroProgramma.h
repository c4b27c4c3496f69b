// Another program on an embedded database file: the sqlite3 command line tool opens
// the file, runs one statement and closes it, as a user's backup script does. The
// last connection to close a file checkpoints its log and removes it: when this
// process has lost its lock on the file (a descriptor of it closed outside the
// engine), the tool is that last one, and what the program writes afterwards goes
// into a log that no other program reads.
#pragma once
#include "db/Connection.h"
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

namespace ravo::test {

// The tool's output, trimmed; "errore: ..." when it fails or cannot be run.
QString AltroProgramma(const QString& file, const QString& sql);

// With cn (an open connection of this process on `file`) written once, runs `luogo`;
// then another program opens and closes the file, cn writes again, and another
// program counts the rows. "" when it sees both writes, else what it saw.
std::string ScrittureVisteDaAltri(const db::ConnectionPtr& cn, const QString& file, const std::function<void()>& luogo);

// True when this process holds a POSIX lock on the file (as /proc/locks lists them).
bool LockDelProcesso(const QString& file);

// The lines of /proc/locks this process holds on the file's inode, without their
// ordinal, sorted: what a look at the file must leave as it found.
QStringList LocksDelProcesso(const QString& file);

} // namespace ravo::test
