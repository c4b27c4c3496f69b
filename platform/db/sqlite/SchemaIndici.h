// The tables of an open file that have indexes, as a check holds an index against its
// table: where each tree starts, which columns an index entry holds and in which order,
// where a row's record keeps each column. Read once from the engine's schema, so the
// check of the pages, the scan that stands in for it and the check of milliseconds see
// the same indexes, of tables with row ids and without, each with the order its entries
// keep (every column's collation and direction, as the engine compares them).
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

struct sqlite3;

namespace ravo::db {

// How the engine compares a column of an entry: its collation (the three of its own) and
// its direction.
enum class Collazione : unsigned char { Binaria, Nocase, Rtrim };
struct OrdineColonna {
    Collazione collazione = Collazione::Binaria;
    bool discendente = false;
};

struct IndiceSchema {
    QString nome;
    qint64 radice = 0;
    // The columns of an entry in the index's order: its own, then the row's key
    // (-1: the row id; the primary key's columns of a table without row ids).
    std::vector<int> voce;
    std::vector<OrdineColonna> ordine;   // by column of the entry
    int chiavi = 0;                      // the index's own columns, the first of the entry
    bool unico = false;                  // no two entries with the same own columns, none NULL
};

struct TabellaSchema {
    QString nome;
    qint64 radice = 0;
    bool conRowid = true;
    // A name that reads the row id ("rowid", or another spelling when a column is so named).
    QString aliasRowid;
    int ipk = -1;   // the column that is the row id (INTEGER PRIMARY KEY), whose record field is NULL
    // Columns computed by the engine: a record does not hold them where their number says.
    bool generate = false;
    struct Colonna {
        QString nome, tipo;
        bool predefinito = false;   // has a default: a record written before it was added lacks it
        QString espressione;        // the default's text
    };
    std::vector<Colonna> colonne;
    std::vector<int> posizione;    // where the row's record holds each column (-1: nowhere)
    std::vector<int> chiave;       // the columns that find a row (empty with row ids: the row id)
    std::vector<OrdineColonna> ordineChiave;   // without row ids: the order of the table's own tree, by key column
    QString indicePrimario;        // without row ids: the primary key's index, which is the table's own tree
    std::vector<IndiceSchema> indici;   // whole (not partial), of columns only (no expression)
    // Indexes the pages cannot hold (partial, of an expression, of a collation of the
    // user's): the table is held by the engine's own whole check of it.
    QStringList altriIndici;

    QString NomeColonna(int cid) const { return cid < 0 ? aliasRowid : colonne[size_t(cid)].nome; }
    // What makes a statement read the table through its own tree: without row ids the
    // engine reads a covering index even when told to use none.
    QByteArray PropriaLettura() const;
};

// The tables with at least one index, in the schema's order.
std::vector<TabellaSchema> TabelleConIndici(sqlite3* db);

// A name quoted for the statement's text.
QByteArray NomeCitato(const QString& nome);

} // namespace ravo::db
