// ConfrontoIndici: every index of a file held against its table from the pages the
// engine reads for its own check of every page, so the holding costs no read of its own.
// The engine's quick check walks each tree from its root, a page before the pages it
// points to: each page handed here is known by then as a page of a table's tree or of an
// index's, and gives its rows or entries to an order-free sum per index (how many, and the
// sum of the imprints of each entry's values), on the index's side and on its table's
// (the row's values the index keeps, a column added after the row was written read as
// its default), and each entry is held against the one before it by the index's order
// (each record's header read once for both, and once for a run of entries that share it).
// A value is imprinted by what it is, not by its bytes: an integer written in another size,
// or a whole real where the row holds the integer, is the row's value, as the engine's own
// whole check judges it; a text and a blob of the same bytes are not.
// A table whose pages did not all come through here in that order (a page
// the engine had at hand, a record of a shape not foreseen) is named for a scan instead.
#pragma once
#include <QStringList>
#include <memory>
#include <vector>

struct sqlite3;

namespace ravo::db {

struct TabellaSchema;
class PagineAccanto;

class ConfrontoIndici {
public:
    // `tabelle` as TabelleConIndici read them in the transaction the pages are read in;
    // `pagine` the file's pages, `dimensione` the bytes of a page, `utili` those its cells
    // may use (the page less the bytes the header reserves).
    ConfrontoIndici(sqlite3* db, std::vector<TabellaSchema> tabelle, qint64 pagine, int dimensione, int utili);
    ~ConfrontoIndici();
    ConfrontoIndici(const ConfrontoIndici&) = delete;
    ConfrontoIndici& operator=(const ConfrontoIndici&) = delete;

    // A page as the engine read it, from the file or from its log, read at once (the
    // engine's buffer is let go when this returns).
    void Pagina(quint32 numero, const unsigned char* dati);
    // The holding from here on on a thread of its own, while the engine reads on: each page
    // handed is copied for it, which costs more processor time and less of the caller's.
    // False, the holding left on the caller's thread, where no thread is to be had.
    bool Accanto();
    // Once every page is read: the indexes whose entries are not the rows of their table
    // ("l'indice … non corrisponde alla tabella … (n voci, m righe)"), at most five.
    QStringList Discordanze();
    // The tables the pages could not tell about, for a scan, and how many pages their
    // trees hold (the scan's progress).
    QStringList DaScorrere();
    qint64 PagineDaScorrere();

private:
    void Leggi(quint32 numero, const unsigned char* dati);
    void Concludi();
    struct Dati;
    std::unique_ptr<Dati> d;
    std::unique_ptr<PagineAccanto> m_accanto;   // joined before `d` goes
};

} // namespace ravo::db
