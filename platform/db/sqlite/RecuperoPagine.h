// RecuperoPagine: the rows of a damaged file's table read page by page, as the
// engine's own recovery does. A statement that scans a table stops at its first
// damaged page and gives nothing; walking the table's tree page by page passes over
// a page that cannot be read (zeroed, overwritten, cut off) and keeps every row of
// the others, with its row id, and says how many it had to leave.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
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
    QStringList indiciRicostruiti;  // indexes whose own pages did not read as one index
    bool elencata = true;           // false: the program defines it and the damaged file no longer lists it
    // False: not in the recovered file. A table the damaged file no longer lists and only
    // its indexes or triggers name, its definition unknown (`tralasciati`: those, left out
    // too); a view that reads such a table (`vista`); with no name, the tables the damaged
    // list may have lost that nothing names.
    bool creata = true;
    bool vista = false;
    QStringList tralasciati;
    bool senzaTestimoni = false;    // every page read, and no witness of its rows but those pages (no index
                                    // believed): what is missing, or back though deleted, unknown
    qint64 righeCopia = -1;         // the rows the last good copy kept before the recovery holds (-1: not known)
    QString dataCopia;              // that copy's date, as the user reads it
    // Proved untouched: every page of its tree read as its own and no other's, every
    // index of it a witness that names each row with its values and no row besides, no
    // page of it or of its indexes named by the damaged file's check, no row set aside,
    // taken from elsewhere or of a value the engine would store otherwise. Its rows and
    // index entries can be copied as they are (CopiaDiretta).
    bool intatta = false;
    // Untouched as above but for indexes of it whose own pages did not read as one index
    // (indiciRicostruiti): its rows and the entries of its other indexes can be copied as
    // they are, those made again. True for an untouched table too.
    bool copiabile = false;
    bool scritte = true; // its rows written into the recovered table (false: read only, to be copied whole)
};

// Raised by RecuperaTabelle when a table it read without writing its rows turned out not
// untouched after all: the recovery is to be made again with every table written.
struct TabellaNonIntatta {};

// Whether the file's schema (its tree from page 1) reads whole: every page of its kind,
// reached once, its row ids in the bounds and order its pages give, every row of the
// schema's shape (a row whose header is garbled the engine reads as none), as many rows
// as the engine reads. When it does not, a table the program defines and the file no longer
// lists was lost with it.
bool SchemaIntero(Connection& cn);

// Copies every row the pages of the tables `tabelle` of the open file still hold into
// the tables of the same names in the attached schema `schema` (made with the same
// columns, empty), walking each table's tree page by page. Every index of a table whose
// own pages read whole and in order is a witness: a row it does not know, or whose
// values it contradicts, is set aside (so is one whose row id lies outside the bounds
// its parent page gives, or whose values are of another shape than the table's); a row
// it names that no page held is counted lost. An index is judged damaged by its own
// pages only: read by the engine out of order or not whole, or, when one of its pages is
// reached from another tree too, has the bytes of another tree's page or an index page
// of its shape lies out of every tree, when it does not know a row its table's pages
// hold. A page two trees reach belongs to the tree of its kind whose bounds it fits, and
// between two tables to the one whose indexes know its rows (where both tables' indexes
// know them alike, its rows are in doubt as below). A leaf with the very bytes of
// another table's leaf is its tree's own when that tree proves whole (an index believed,
// every page read, every entry naming one of its rows) or the other copy's rows are shown
// not to be its tree's; else its rows are set aside unless the believed indexes name
// every value of them (so are the rows of a leaf that are the schema's). A table's leaf
// whose copy lies in the schema's tree is its own when its rows are not the schema's. The rows set aside go to a
// table of their own in `schema`. A record's overflow chain is followed only through
// pages no tree and no other chain holds, to its exact length, and only for a row inside
// its page's bounds. A leaf that no tree reaches (the page above it lost or written over)
// goes to the table whose believed indexes name every row of it with its values, when
// exactly one does: a leaf of deleted rows is never taken; one of a table's shape that no
// index can place leaves that table's count of lost rows unknown. A leaf in the tree of a
// table no index speaks for goes so to another table too (its page counted lost to the
// first). An empty leaf below a root is no page of the tree. The pages are read as
// they are in the file: the caller holds the file exclusively and has emptied its log
// into it. Raises when a table whose every page was read gives another count of rows
// than a scan of it. `dimensione`, when known, is the file's size before the caller's
// lock wrote its header (a write fills a file cut inside a page up to whole pages): the
// page cut by the file's end is read as lost. What it keeps in memory grows with the
// file's pages, not its rows: the indexes' entries go to work tables on disk.
// A table without row ids (a tree of its key) copied by a scan into `schema`, when it
// reads in its key's order (else none of its rows can be told its own, and every one
// goes to its table of rows set aside). Its other indexes that read whole and in order
// are its witnesses: a row one of them does not name with its values is set aside, a key
// they name that no row kept holds is lost. With none, its count of lost rows is unknown
// (an older copy of a leaf reads in order, and brings back rows deleted since).
TabellaRecuperata RecuperaSenzaRowid(Connection& cn, const QString& tabella, const QString& schema);

// `nonElencate`: tables the program defines and the file no longer lists, made already
// in `schema`: a tree no other reaches, of the shape of one of them (its first and last
// leaves of its shape, the last with a row of exactly its columns: rows written before a
// column was added have fewer) and of no table listed, is read as that table's; their
// count of lost rows stays unknown.
// `difetti`: what the file's check found in it, asked for once the indexes are read (the
// check may run on a thread of its own meanwhile); a page or a name they give is not
// proved untouched. `senzaScrivere`: a table that nothing known before its walk speaks
// against (its indexes all witnesses, none of its pages named by the check or contested,
// a definition the engine copies records for) is walked and judged without writing its
// rows, to be copied whole by CopiaDiretta (TabellaRecuperata::scritte false); should
// one turn out not untouched, TabellaNonIntatta is raised. With it too, the rows of a
// written table's sound leaves go in runs the engine writes from the damaged file by
// row id (the same rows, values and row ids the walk keeps, held against them as the
// engine reads them for each run); a run the engine fails or reads otherwise raises
// TabellaNonIntatta.
std::vector<TabellaRecuperata> RecuperaTabelle(Connection& cn, const QStringList& tabelle, const QString& schema,
                                               qint64 dimensione = -1, const QStringList& nonElencate = {},
                                               const QStringList& difetti = {}, bool senzaScrivere = false);
// Told of a recovery's steps as it goes, on the thread that runs it: the indexes' trees
// placed, each table's indexes read, the tables' trees placed, each table's tree walked
// (its rows written, or only read to be copied whole), then the rows judged; and each
// page the walk reads itself (what the engine reads and writes, its caller counts on the
// connection).
class AvanzamentoRecupero {
public:
    enum class Passo { AlberiIndici, Indici, AlberiTabelle, Righe, SoloLettura, Giudizio };
    virtual ~AvanzamentoRecupero() = default;
    virtual void Inizia(Passo passo, const QString& tabella) = 0;
    virtual void Letta() = 0;
    // Nothing read on this thread a while: it waits for the readings of the connections
    // beside (what they read their caller counts), and may show how far they went.
    virtual void Attesa() {}
};

// The same, the findings given by `difetti` when first needed, its steps told to
// `avanzamento` when given. `lettore`, when given, opens another connection that reads
// the file's bytes as `cn` does (the caller holds the file and writes nothing into it):
// the indexes are read on a few such beside `cn`, each on a thread of its own; one it
// cannot open or a thread not to be had leaves its part to `cn`. `illeggibile`, when given,
// is told (table, index), on whichever thread read it, of each index whose reading the
// engine stopped at a page it cannot read, as soon as it is known.
std::vector<TabellaRecuperata> RecuperaTabelle(Connection& cn, const QStringList& tabelle, const QString& schema,
                                               qint64 dimensione, const QStringList& nonElencate,
                                               const std::function<QStringList()>& difetti, bool senzaScrivere,
                                               AvanzamentoRecupero* avanzamento = nullptr,
                                               const std::function<std::shared_ptr<Connection>()>& lettore = {},
                                               const std::function<void(const QString&, const QString&)>& illeggibile = {});

// A table proved untouched (TabellaRecuperata::intatta), whose rows the recovery wrote
// into the table of `schema`, made again by the engine's own copy: its rows taken away,
// its indexes `indici` (their statements, made in `schema`) made on it empty, and every
// record and index entry of the damaged file's copied as it is, neither read into values
// nor sorted. False, nothing done, when the engine would not copy them so (the two
// definitions not alike); raises when the copy fails midway, the table of `schema` then
// half made, or when it copied other than `righe` rows (any number when negative; the
// number in `copiate`). `da`: the schema copied from.
bool CopiaDiretta(Connection& cn, const QString& tabella, const QString& schema, const QStringList& indici,
                  qint64 righe, const QString& da = QStringLiteral("main"), qint64* copiate = nullptr);

} // namespace ravo::db
