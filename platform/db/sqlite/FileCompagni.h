// The files the engine and the data layer keep beside a database file while a
// connection holds it: its log, its index, its rollback journal, the log's record
// and the clean-close note. One list, so that whatever must know them (the registry
// of the files the process holds, the readers and the writer that must not touch
// them) names them alike.
#pragma once
#include <QStringList>

namespace ravo::db {

// The companion files of the database at `path`, whether they exist now or not.
QStringList FileCompagni(const QString& path);

// The file any link in `path` leads to (absolute; `path` made absolute when it does not
// exist): the engine keeps its log and index beside it, and the data layer its record of
// the log and its note of the close, whatever name a workstation gives the file.
QString PercorsoReale(const QString& path);

} // namespace ravo::db
