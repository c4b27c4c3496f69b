// RecuperoPagine: the rows of a damaged file's table read page by page, as the
// engine's own recovery does. A statement that scans a table stops at its first
// damaged page and gives nothing; walking the table's tree page by page passes over
// a page that cannot be read (zeroed, overwritten, cut off) and keeps every row of
// the others, with its row id, and says how many it had to leave.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace ravo::db {

class Connection;

struct TabellaRecuperata {
    QString nome;
    qint64 recuperate = 0;        // rows copied
    qint64 pagineIllegibili = 0;  // pages of the table passed over
    qint64 perdute = -1;          // rows an index of the table still names and no page held (-1: unknown)
    QString colonnaChiave;        // the index's first column, and its values among the lost rows
    QStringList chiaviPerdute;
};

// Copies every row the pages of the tables `tabelle` of the open file still hold into
// the tables of the same names in the attached schema `schema` (made with the same
// columns, empty), walking each table's tree page by page; then the leaves of rows
// that no tree reaches any more (a page above them lost) go to the table that lost
// pages. The pages are read as they are in the file: the caller holds the file
// exclusively and has emptied its log into it. Raises when a table whose every page
// was read gives other rows than a scan of it (nothing is kept on a walk that
// disagrees with the engine).
std::vector<TabellaRecuperata> RecuperaTabelle(Connection& cn, const QStringList& tabelle, const QString& schema);

} // namespace ravo::db
