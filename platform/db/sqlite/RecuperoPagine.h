// RecuperoPagine: the rows of a damaged file's table read page by page, as the
// engine's own recovery does. A statement that scans a table stops at its first
// damaged page and gives nothing; walking the table's tree page by page passes over
// a page that cannot be read (zeroed, overwritten, cut off) and keeps every row of
// the others, with its row id, and says how many it had to leave.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace ravo::db {

class Connection;

// The company file opened as Connection::OpenFile does, for its recovery: a file cut
// short (whose header names more pages than it holds), which the engine otherwise
// refuses at the first read, opens too; the pages it lacks read as damaged ones.
std::shared_ptr<Connection> ApriPerRecupero(const QString& path, const QString& password);

struct TabellaRecuperata {
    QString nome;
    qint64 recuperate = 0;          // rows copied
    qint64 pagineIllegibili = 0;    // pages of the table passed over
    qint64 perdute = -1;            // rows an index of the table still names and no page held (-1: unknown)
    QString colonnaChiave;          // the first column of the table's first index that reads, and its values
    QStringList chiaviPerdute;      // among the lost rows
    qint64 messeDaParte = 0;        // rows a page of the table held that are not provably its own (a page of
    QStringList chiaviMesseDaParte; // another table written in its place), kept in a table of their own:
    QString tabellaMesseDaParte;    // "<table> (righe messe da parte)", with why and the row id of each
    QStringList indiciRicostruiti;  // indexes that did not read whole, or disagreed with the table's pages
};

// Copies every row the pages of the tables `tabelle` of the open file still hold into
// the tables of the same names in the attached schema `schema` (made with the same
// columns, empty), walking each table's tree page by page. A row is decided on evidence
// about that row: one whose row id lies outside the bounds its parent page gives, or
// whose values are of another shape than the table's, is set aside; so is one that an
// index of the table does not know, when that index reads whole, in its order, and
// agrees with the table's pages (an index that knows some rows of a leaf and not the
// others of the same leaf, or none at all, is judged damaged: rebuilt, never believed).
// A row an index still believed names that no page held is counted lost. The rows set
// aside go to a table of their own in `schema`. A record's overflow chain is followed
// only through pages no tree and no other chain holds, to its exact length. A leaf that
// no tree reaches any more (the page above it lost) goes to the table that lost pages
// only when its row ids lie in the span the table lost and the table's indexes name
// every row of it: a leaf of deleted rows is never taken. The pages are read as they
// are in the file: the caller holds the file exclusively and has emptied its log into
// it. Raises when a table whose every page was read gives another count of rows than a
// scan of it. `dimensione`, when known, is the file's size before the caller's lock
// wrote its header (a write fills a file cut inside a page up to whole pages): the page
// cut by the file's end is read as lost. What it keeps in memory grows with the file's
// pages, not its rows: the indexes' entries go to work tables on disk.
// A table without row ids (a tree of its key) copied by a scan into `schema`: whole when
// it reads in its key's order; else none of its rows can be told its own, and every one
// goes to its table of rows set aside.
TabellaRecuperata RecuperaSenzaRowid(Connection& cn, const QString& tabella, const QString& schema);

std::vector<TabellaRecuperata> RecuperaTabelle(Connection& cn, const QStringList& tabelle, const QString& schema,
                                               qint64 dimensione = -1);

} // namespace ravo::db
