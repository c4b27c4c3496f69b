// The pieces of the page-by-page recovery (RecuperoPagine.h) that its files share:
// the file's pages and who holds each, the values of a record, an index's entries
// kept as a witness, and a table being recovered. Its jobs, a file each: reading the
// pages (RecuperoPagine_Pagine.cpp), placing the trees (RecuperoPagine_Alberi.cpp),
// judging the rows by the witnesses (RecuperoPagine_Testimoni.cpp), writing the
// recovered rows (RecuperoPagine_Scrittura.cpp); the walk over them in RecuperoPagine.cpp,
// and a table without row ids, read through the engine, in RecuperoPagine_SenzaRowid.cpp.
#pragma once
#include "db/sqlite/RecuperoPagine.h"
#include "db/sqlite/ImprontaValori.h"
#include "db/sqlite/SchemaIndici.h"
#include "db/sqlite/SqliteFile.h"
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <utility>
#include <vector>

namespace ravo::db {

sqlite3* sqliteHandle(Connection& cn);

namespace recupero {

using Byte = unsigned char;

// A statement of the walk failed on `db`: raised with the table's name (when given) and
// the engine's text, a full disk named as the data layer names it; `azzera`, the
// statement that failed, reset once its failure is read.
[[noreturn]] void Fallita(sqlite3* db, const QString& tabella, sqlite3_stmt* azzera = nullptr);

inline quint32 Be(const Byte* p, int n) {
    quint32 v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | p[i];
    return v;
}

// A variable-length integer of the format: false when it runs past `fine`.
inline bool Varint(const Byte*& p, const Byte* fine, quint64& v) {
    v = 0;
    for (int i = 0; i < 9; ++i) {
        if (p >= fine) return false;
        const Byte c = *p++;
        if (i == 8) {
            v = v << 8 | c;
            return true;
        }
        v = v << 7 | (c & 0x7f);
        if (!(c & 0x80)) return true;
    }
    return true;
}

inline QString Citato(const QString& nome) { return QString::fromUtf8(NomeCitato(nome)); }

// The imprint of a few stored values as ImprontaValori takes it (a whole real is the
// integer, each value with its kind and length), eight bytes a step: the recovery
// takes one of every index entry and of every row for each of its indexes, and of
// every page it reads. A word that differs changes every step after it (each step a
// bijection of the one before), so one value's change never leaves the imprint the same.
class ImprontaRapida {
public:
    void Nullo() { Parola(0); }
    void Intero(qint64 v) {
        Parola(1 | quint64(sizeof v) << 8);
        Parola(quint64(v));
    }
    void Reale(double d) {
        if (RealeIntero(d)) return Intero(qint64(d));
        quint64 u;
        std::memcpy(&u, &d, sizeof u);
        Parola(2 | quint64(sizeof d) << 8);
        Parola(u);
    }
    void Testo(const void* p, qint64 n) { Byte(3, p, n); }
    void Blob(const void* p, qint64 n) { Byte(4, p, n); }
    // A column of a statement's row.
    void Colonna(sqlite3_stmt* st, int i) { ColonnaInImpronta(*this, st, i); }
    quint64 Valore() const { return MescolaFinale(m_h); }

private:
    void Byte(int segno, const void* p, qint64 n) {
        // The length before the bytes: a shorter value padded with zeros is another.
        Parola(quint64(segno) | quint64(n) << 8);
        const unsigned char* c = static_cast<const unsigned char*>(p);
        for (; n >= 8; n -= 8, c += 8) {
            quint64 w;
            std::memcpy(&w, c, sizeof w);
            Parola(w);
        }
        if (n > 0) {
            quint64 w = 0;
            std::memcpy(&w, c, size_t(n));
            Parola(w);
        }
    }
    void Parola(quint64 w) { m_h = ((m_h << 5 | m_h >> 59) ^ w) * 0x9e3779b97f4a7c15ULL; }
    quint64 m_h = 0xcbf29ce484222325ULL;
};

inline QString Testo(sqlite3_stmt* st, int i) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
}

// A row of a table, by the table's place in the recovery and its row id.
struct Riga {
    int tavola = -1;
    qint64 rowid = 0;
};

// The bounds of a subtree's row ids, as its parent page gives them: above `minimo`,
// up to `massimo`.
struct Limiti {
    qint64 minimo = std::numeric_limits<qint64>::min();
    bool conMinimo = false;
    qint64 massimo = std::numeric_limits<qint64>::max();
    bool Tiene(qint64 r) const { return (!conMinimo || r > minimo) && r <= massimo; }
};

// Who holds a page of the file: each page belongs to one tree or to one overflow chain.
enum Stato : quint8 { Libera = 0, DiUnAlbero = 1, DiUnaCatena = 2, Contesa = 3 };

// The file's pages and who holds each (one byte a page, the rows of the overflow
// chains by their pages): what the recovery keeps grows with the pages, never with
// the rows.
struct File {
    Connection& cn;
    qint64 pagina = 0, utile = 0, pagine = 0, tagliata = 0;
    std::vector<quint8> stato;
    QHash<qint64, Riga> catene; // a page of an overflow chain: the row whose chain it is
    std::vector<Riga> contese;  // rows whose chain runs through a page another chain or a tree holds
    std::vector<quint32> radice; // the root of the tree not read for rows that holds the page (0: none)
    // The imprint of an index page's bytes: the root of the first tree that holds it, and
    // the depth there.
    struct Copia {
        quint32 albero;
        int profondita;
    };
    QHash<quint64, Copia> copie;
    // The leaves of each index's tree (by its root), counted by their depth.
    QHash<quint32, QHash<int, int>> foglieDiIndice;
    // Two index trees holding a leaf of the very same bytes at different depths: one of the
    // two holds a copy (twins hold theirs at one depth).
    struct Doppione {
        quint32 albero, altro;
        int profondita, dellAltro;
        bool vuota; // a leaf of no entry: never the engine's below a root
    };
    std::vector<Doppione> doppioni;
    // The roots of the index trees that hold a copy of another index's leaf: a leaf two index
    // trees hold at different depths belongs to the one whose other leaves lie at its depth,
    // when only one's do (a one-page tree has no other leaf to place its root); an empty one to
    // the tree that holds it as its root. Such an index does not read as its own: rebuilt,
    // believed in nothing (Tavola::IndiciLetti).
    QSet<quint32> copiate;
    void CopieFuoriLivello();
    QSet<quint32> dubbi;           // the roots of the trees in doubt (above, Segna)
    QHash<qint64, int> padroni;    // a page two tables' trees reach: the table it belongs to
    // The depth at which the first tree to reach each page reached it (Raggiungi), and the
    // depth at which each other tree reached a page two trees reach.
    std::vector<quint8> livello;
    QHash<qint64, QHash<int, int>> livelliContesi;
    // The imprint of a table leaf's bytes: the table whose tree holds it (-1: a tree not
    // read for rows) and the page.
    QHash<quint64, std::pair<int, qint64>> foglie;
    // The table leaves that may not be their tree's own: a row of one set aside or not
    // read, a page two tables' trees reach (and the twins below). A row of such a leaf
    // that an index does not know says nothing against the index.
    QSet<qint64> sospette;
    bool Sospetta(qint64 n) const {
        return sospette.contains(n) || gemelle.contains(n) || comeSchema.contains(n) || incerte.contains(n);
    }
    // The leaves with the very bytes of another live tree's leaf, each a twin of the other
    // (`coppie`: a table's page and the table, or -1 for a tree not read for rows). Such a
    // leaf may not be its tree's own (one of the two written in the other's place) until
    // its tree proves whole (Tavola::Intera); then it is taken out.
    QSet<qint64> gemelle;
    struct Coppia {
        qint64 pagina, altra;
        int tavola, dellAltra;
    };
    std::vector<Coppia> coppie;
    // The leaves a table's tree reached whose every row reads as a row of the schema's (the
    // file's list of tables and indexes): the schema's leaf written in the table's place.
    QSet<qint64> comeSchema;
    // The pages two tables' trees reach whose rows the witnesses of both know alike, and
    // the leaves below them: no evidence says whose they are.
    QSet<qint64> incerte;
    // The leaves a table's tree reached whose rows are not of its shape (a row of more
    // values than its columns, or most of them set aside): the table that reached each.
    QHash<qint64, int> rifiutate;
    // The table whose walk took each page, for its tree or a row's chain (-1: none).
    std::vector<qint32> tavola;
    AvanzamentoRecupero* avanzamento = nullptr; // told of each page read

    File(Connection& c, qint64 dimensione);
    // The bytes of a table row's record of `totale` bytes kept on its leaf, the rest in
    // its overflow chain (the engine's rule for a table leaf's cell).
    qint64 ParteLocale(qint64 totale) const {
        const qint64 x = utile - 35;
        if (totale <= x) return totale;
        const qint64 m = (utile - 12) * 32 / 255 - 23;
        const qint64 k = m + (totale - m) % (utile - 4);
        return k <= x ? k : m;
    }
    QByteArray Leggi(qint64 n) const {
        if (n < 1 || n > pagine || n == tagliata) return {};
        if (avanzamento) avanzamento->Letta();
        const QByteArray b = SqliteFileBytes(cn, (n - 1) * pagina, pagina);
        return b.size() == pagina ? b : QByteArray();
    }
    // A page a tree reaches: false when a tree reached it already. A chain that ran
    // through it was a row's that cannot be trusted.
    bool DiAlbero(qint64 n) {
        if (n < 1 || n > pagine) return true; // it reads as nothing
        if (stato[size_t(n)] == DiUnAlbero) return false;
        if (stato[size_t(n)] == DiUnaCatena) contese.push_back(catene.take(n));
        stato[size_t(n)] = DiUnAlbero;
        return true;
    }
    // The pages of a tree no table's rows are read from (the schema, an index, the
    // engine's own tables): none of them is taken for a lost leaf or an overflow page.
    // Only pages of the tree's kind are its own (an index's pages are of the index
    // kinds, a table's of the table kinds): a page of another kind in it, a table's
    // page written over an index page, is not followed. A page another tree holds
    // already, or an index page with the very bytes of another index's page (a page
    // written in the wrong place), puts both trees in doubt.
    void Segna(qint64 n, bool indice, quint32 albero, int profondita = 0, const Limiti& limiti = Limiti());
    // The first leaf below a page (the page itself when it is one), or nothing.
    QByteArray PrimaFoglia(qint64 n) const;
    // The last leaf below a page (the page itself when it is one), or nothing.
    QByteArray UltimaFoglia(qint64 n) const;
    // The pages on the list of free ones (as far as it can be read): never a table's.
    std::vector<bool> Libere() const;
};

// A value of a record: its serial type and bytes (in the record).
struct Valore {
    quint64 tipo = 0;
    const Byte* dati = nullptr;
    qint64 n = 0;
};

inline qint64 InteroDi(const Valore& v) {
    if (v.tipo == 8 || v.tipo == 9) return v.tipo == 9 ? 1 : 0;
    quint64 u = 0;
    for (qint64 j = 0; j < v.n; ++j) u = u << 8 | v.dati[j];
    // Sign-extended from its width.
    const int spostamento = int(64 - 8 * v.n);
    return qint64(u << spostamento) >> spostamento;
}

inline double RealeDi(const Valore& v) {
    quint64 u = 0;
    for (int j = 0; j < 8; ++j) u = u << 8 | v.dati[j];
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

inline bool Numerico(const Valore& v) {
    return v.tipo >= 1 && v.tipo <= 9 && v.tipo != 0;
}

void Aggiungi(ImprontaRapida& i, const Valore& v);

// The values of a record, pointing into it; false when it does not read as one.
bool Valori(const QByteArray& record, std::vector<Valore>& valori);

// Whether the values are those of a row of the schema's own table: a kind of entry, its
// name and its table's, its root page, its statement (none for an index the engine made).
bool RigaDelloSchema(const std::vector<Valore>& valori);

// How many values the first entry of an index page holds (0: not an index page with
// entries).
int CampiDiIndice(const QByteArray& b, qint64 utile);

// A key of a row as the report names it, in the order of the engine's sort.
struct Chiave {
    bool numero = false;
    double valore = 0;
    QString testo;
    bool operator<(const Chiave& c) const {
        if (numero != c.numero) return numero;
        return numero ? valore < c.valore : testo < c.testo;
    }
    bool operator==(const Chiave& c) const { return numero == c.numero && valore == c.valore && testo == c.testo; }
};

Chiave ChiaveDi(sqlite3_stmt* st, int i);

// A value of an index entry kept to compare it with the next one (its bytes' room
// reused from entry to entry).
struct Tenuto {
    int tipo = SQLITE_NULL;
    qint64 intero = 0;
    double reale = 0;
    std::string byte;
    void Da(sqlite3_stmt* st, int i) {
        tipo = sqlite3_column_type(st, i);
        if (tipo == SQLITE_INTEGER)
            intero = sqlite3_column_int64(st, i);
        else if (tipo == SQLITE_FLOAT)
            reale = sqlite3_column_double(st, i);
        else if (tipo != SQLITE_NULL) {
            const void* p =
                tipo == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(st, i)) : sqlite3_column_blob(st, i);
            byte.assign(static_cast<const char*>(p), size_t(sqlite3_column_bytes(st, i)));
        }
    }
    // An argument of a function the engine calls, read the same way.
    void Da(sqlite3_value* v) {
        tipo = sqlite3_value_type(v);
        if (tipo == SQLITE_INTEGER)
            intero = sqlite3_value_int64(v);
        else if (tipo == SQLITE_FLOAT)
            reale = sqlite3_value_double(v);
        else if (tipo != SQLITE_NULL) {
            const void* p =
                tipo == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(v)) : sqlite3_value_blob(v);
            byte.assign(static_cast<const char*>(p), size_t(sqlite3_value_bytes(v)));
        }
    }
};

// Whether a text (of the bytes given) is a number of at most 15 digits written as
// `[+-]?(digits[.digits]|.digits)([eE][+-]?digits)?`, a newline after it allowed:
// what a numeric column holds as a number once the row is written again.
bool NumeroBreve(const Byte* p, qint64 n);

// The collations of the engine an index may sort its texts by.
enum class Collazione : quint8 { Binaria, SenzaMaiuscole, SenzaSpaziFinali };
Collazione CollazioneDi(const QString& nome);

// The order of two values as an index of the collation given sorts them (<0, 0, >0):
// Null, then numbers, then texts, then blobs.
int Ordine(const Tenuto& a, const Tenuto& b, Collazione collazione);
inline int Ordine(const Tenuto& a, const Tenuto& b, const QString& collazione) {
    return Ordine(a, b, CollazioneDi(collazione));
}

// An index entry as the walk holds it against a row: the row id it names, the imprint
// of its values and its place in the index's order.
struct Voce {
    qint64 id = 0;
    quint64 impronta = 0;
    qint64 ordine = 0;
};

// The entries of an index in a work file without a name, sorted by row id (each run
// of a fixed number sorted in memory, the runs merged on disk): what it keeps in
// memory does not grow with the rows (RecuperoPagine_Voci.cpp).
class VociOrdinate {
public:
    // `perSequenza`: the entries sorted in memory at a time (6 MiB by default).
    explicit VociOrdinate(size_t perSequenza = size_t(1) << 18);
    ~VociOrdinate();
    VociOrdinate(const VociOrdinate&) = delete;
    VociOrdinate& operator=(const VociOrdinate&) = delete;
    void Aggiungi(const Voce& v);
    // The entries sorted into the file; false when a row id comes twice.
    bool Chiudi();
    qint64 Quante() const { return m_quante; }
    // The entry of a row id (the file searched by halves).
    bool Cerca(qint64 id, Voce& v) const;
    // Whether an entry names a row id the span holds (the file searched by halves).
    bool Tra(const Limiti& limiti) const;
    // The entries in the order of the row ids, from the first.
    class Lettore {
    public:
        explicit Lettore(const VociOrdinate& voci) : m_voci(&voci) {}
        bool Prossima(Voce& v) {
            if (m_at == m_buffer.size() && !Ricarica()) return false;
            v = m_buffer[m_at++];
            return true;
        }

    private:
        // The next buffer of entries from the file; false at its end.
        bool Ricarica();
        const VociOrdinate* m_voci;
        std::vector<Voce> m_buffer;
        size_t m_at = 0;
        qint64 m_letta = 0;
    };

private:
    void Sequenza();
    QString m_cartella;
    size_t m_perSequenza;
    int m_fd = -1, m_sequenze = -1;
    qint64 m_quante = 0;
    std::vector<Voce> m_voci;
    std::vector<qint64> m_inizi, m_lunghezze; // the runs in m_sequenze
};

// An index of a table: its entries (row id, imprint of the values, order) kept in a
// work file on disk, read alongside the walk of the table in the order of the row ids.
struct Indice {
    QString nome, tabella;            // the work tables' names begin so
    QString lettura;                  // its entries read through the engine, in its order
    std::vector<int> colonne;         // of the table, in the index's order
    int genere = 2;                   // 0 primary key, 1 unique, 2 other
    bool guasto = false;              // its own pages do not read as one index: rebuilt, believed in nothing
    quint32 radice = 0;               // its root page
    std::unique_ptr<VociOrdinate> voci;
    std::unique_ptr<VociOrdinate::Lettore> scorri; // the walk's place among them
    bool finito = false;
    qint64 id = 0, ordine = 0;
    quint64 impronta = 0;
    qint64 saltate = 0; // entries the walk passed over, or that named a row with other values
    qint64 note = 0;    // entries that named a row of the walk with its values
    qint64 diRighe = 0; // entries that named a row of the walk, with its values or others
    // Whether the index names the row with these values (the walk's row ids only grow);
    // the entries passed over match no row.
    bool Conosce(qint64 rowid, quint64 imp) {
        while (!finito && id < rowid) {
            ++saltate;
            Avanza();
        }
        if (finito || id != rowid) return false;
        ++diRighe;
        const bool stessa = impronta == imp;
        if (!stessa) ++saltate;
        else ++note;
        Avanza();
        return stessa;
    }
    bool ConosceDove(qint64 rowid, quint64 imp) const {
        Voce v;
        return voci->Cerca(rowid, v) && v.impronta == imp;
    }
    void Avanza() {
        Voce v;
        if (!finito && scorri->Prossima(v)) {
            id = v.id;
            impronta = v.impronta;
            ordine = v.ordine;
        } else {
            finito = true;
        }
    }
};

// An index's reading, made ready by LeggiIndici: its entries in its order into its work
// file, each held against the one before, on whichever connection reads it.
struct LetturaIndice {
    Indice indice;
    QStringList nomi;          // the row id and the index's columns, quoted
    QString tabella, nome;     // the table's and the index's, quoted
    QString nomeTabella;       // the table's, as the file names it
    std::vector<Collazione> collazioni;
    std::vector<bool> discendenti;
    bool unica = false;
    bool intera = false;       // read whole, in its order, each row id once
    bool doppie = false;       // a unique key twice
    bool illeggibile = false;  // not whole because the engine could not read a page of it
    std::exception_ptr errore; // given back on the lock's connection's thread
    std::atomic<bool> fatta{false};
    void Leggi(sqlite3* db);
};

// The readings on the connection `db` and on those `lettore` opens, a thread each, a few
// at a time; every reading is done when it returns. `prima`: called on this thread once the
// others have begun, before its own readings; `dopo`: after each reading it made, and every
// millisecond while it waits for the others' readings once its own are done;
// `illeggibile`: on the reading's own thread, as soon as a reading proves illeggibile.
void LeggiInsieme(sqlite3* db, const std::vector<LetturaIndice*>& letture,
                  const std::function<std::shared_ptr<Connection>()>& lettore, const std::function<void()>& dopo = {},
                  const std::function<void()>& prima = {},
                  const std::function<void(const LetturaIndice&)>& illeggibile = {});

using Celle = std::vector<std::pair<qint64, QByteArray>>;

// The function a run's statement hands each row it reads to (PerBlocchi).
inline constexpr char kFunzioneSequenza[] = "ravo_recupero_sequenza";

inline const QString kColonnaMotivo = QStringLiteral("Motivo della messa da parte");
inline const QString kColonnaRiga = QStringLiteral("Riga originale");

// A table being recovered: its columns and shape, its indexes' entries, its walk.
class Tavola {
public:
    // `elencata` false: a table the file no longer lists, made in `schema` from the
    // program's definition; its pages are looked for among those no tree reaches.
    Tavola(File& file, int numero, const QString& tabella, const QString& schema, bool elencata = true);
    ~Tavola();
    Tavola(const Tavola&) = delete;
    Tavola& operator=(const Tavola&) = delete;
    // Every index of the table that reads whole through the engine (the index only,
    // never the table's pages), in its order and with each row id once, copied to a work
    // table; an index that does not is judged damaged at once. Made ready here, read by
    // LeggiInsieme (Letture), taken once read (IndiciLetti), in the order of the list.
    void LeggiIndici();
    void Letture(std::vector<LetturaIndice*>& letture) const {
        for (const auto& l : m_letture) letture.push_back(l.get());
    }
    void IndiciLetti();
    // Whether every index made ready is read (by whichever connection).
    bool IndiciFatti() const {
        return std::all_of(m_letture.begin(), m_letture.end(), [](const auto& l) { return l->fatta.load(); });
    }
    const QString& Nome() const { return m_tabella; }
    qint64 Radice();
    void Albero();
    bool Elencata() const { return m_esito.elencata; }
    bool Guasta() const { return m_illeggibili > 0; }
    // A tree no other reaches, taken as this table's (it no longer listed): read whole.
    void AlberoRitrovato(qint64 radice) { Pagina(radice, 0, Limiti()); }
    // Whether a tree no table lists is of the table's shape, with no index to say whose
    // it is: every row of its first and last leaves of the table's shape, and one of the
    // last leaf (the newest rows) with exactly its columns (the first may hold rows
    // written before a column was added; another table's rows, of fewer columns, never
    // have them all).
    bool AlberoDellaSuaForma(qint64 radice);
    // Whether a table leaf's every row reads whole and is of the table's shape (with
    // exactly its columns when `colonneEsatte`), each row handed to `riga` (its row id,
    // values and record, the values pointing into the record).
    template <typename F>
    bool OgniRigaDellaForma(const Byte* p, bool colonneEsatte, F&& riga) {
        const int n = int(Be(p + 3, 2));
        if (p[0] != 0x0D || n == 0 || 8 + 2 * n > m_file.utile) return false;
        std::vector<Valore> valori;
        for (int i = 0; i < n; ++i) {
            const int inizio = int(Be(p + 8 + 2 * i, 2));
            qint64 rowid = 0;
            QByteArray record;
            if (inizio < 8 + 2 * n || inizio >= m_file.utile || !LeggiCella(p, inizio, rowid, record, false) ||
                !Valori(record, valori) || (colonneEsatte && valori.size() != size_t(m_colonne.size())) ||
                !Adatti(valori) || !Forma(valori).isEmpty())
                return false;
            riga(rowid, valori, record);
        }
        return true;
    }
    // The pages the table's tree reaches, no row read: each noted with the first table
    // whose tree reached it (`giunte`); a page another table's tree reached already is
    // contested, and not followed again. An inner page whose keys leave the bounds its
    // parent gives or do not grow, or a page reached twice, is noted (no runs, PerBlocchi).
    void Raggiungi(qint64 n, std::vector<qint32>& giunte, QHash<qint64, QList<int>>& contese, int profondita = 0,
                   const Limiti& limiti = Limiti());
    // Whether a leaf two trees reach cannot be this table's by its depth: its tree reaches
    // it at `livello`, and other leaves of its own, no other tree reaches, at another depth
    // (every leaf of a tree is at one depth; a copy of another tree's page in it puts that
    // tree's leaves at another). `contese`: the pages two trees reach.
    bool FogliaFuoriLivello(int livello, const QHash<qint64, QList<int>>& contese) const;
    // Whether the rows of its sound leaves may be written by the engine in runs (read
    // from the damaged file by row id, the run's count its limit) rather than bound one
    // by one: a table listed, written, whose inner pages all read in key order, none
    // another table's too, no unique key twice in its indexes, its columns in the new
    // file of the same number, types and row id. Only rows with every column, kept on
    // their leaf, in a row of cells the walk took whole go in a run; the row ids and
    // values the engine reads for it, handed to a function in the run's own statement, are
    // held against the walk's, and any difference or failure raises TabellaNonIntatta (the
    // recovery made again, row by row).
    void PerBlocchi(const QHash<qint64, QList<int>>& contese);
    // How a leaf fits the table: 2 every index of it knows each row of it, with its
    // values; 1 its rows are of the table's shape; 0 neither.
    int Adatta(const QByteArray& b);
    // The cells of a leaf no tree reaches, when it can be placed in this table: its row
    // ids held by no row already, its values of the table's shape, every index of the
    // table still believed naming each row of it with its values (a leaf of deleted rows,
    // or an older copy of a leaf whose rows changed since, is named by none).
    bool Riconosce(const Byte* p, Celle& celle);
    // The cells of a leaf of another table's tree when, no index of this table believed,
    // they are this table's lost rows: each row of exactly its columns and of its shape,
    // its row id held by no row of it and inside a span of its tree that could not be read.
    bool NeiSuoiBuchi(const Byte* p, Celle& celle);
    // Whether the first row of a leaf no tree reaches has the table's shape: rows the
    // table may have lost, when no index of it is left to say which.
    bool DellaSuaForma(const Byte* p);
    // Whether the table holds each row of a leaf, by its row id and with its values (a
    // leaf no tree reaches whose rows came back from another page: a copy, which says
    // nothing of rows lost).
    bool TieneTutte(const Byte* p);
    void FuoriAlbero() { m_fuoriAlbero = true; }
    // The leaves its walk copied rows from that had not each exactly its columns.
    std::vector<qint64> FoglieInesatte() const {
        std::vector<qint64> v;
        for (const FogliaLetta& f : m_foglieLette)
            if (!f.esatte) v.push_back(f.pagina);
        return v;
    }
    int Numero() const { return m_numero; }
    // A leaf of its walk that is another table's (whose believed indexes name its every
    // row with its values, and whose pages held none of them): its rows leave the table
    // for that one, and the page counts as one of its own lost, whose rows nothing names.
    void Cedi(qint64 n, const Celle& celle);
    bool SenzaTestimoni() const { return !ConTestimoni(); }
    void Prendi(qint64 n, Celle& celle);
    // The indexes judged by their own pages: one that did not read whole, in its order,
    // is rebuilt already (LeggiIndici). One with a page another tree reaches too, or
    // with the very bytes of another tree's page (a page written in the wrong place), is
    // the damaged one of the two when it does not know a row its table's pages hold;
    // never because its table disagrees with it alone. Nor is one that names no row id in
    // a span of its tree's lost pages below one of its inner pages: the engine never leaves
    // a page there without a row, so the entries are another index's (its page written in
    // the wrong place). Nor is one that knows no row its table's own leaves hold and names
    // by their row ids fewer than half of them: an older copy of a leaf keeps its row ids,
    // and another table's leaf in the tree has another shape or another's very bytes (then
    // the leaf is in doubt, not the index). Every other index is a witness.
    void Giudica();
    // An index of a table left with no row (its walk read none, and no leaf was placed in
    // it), most of whose first entries name rows that another table's own leaves hold (each
    // of exactly its columns, in no doubt), with their values in the columns of an index of
    // that table: that index's pages written in its place, not believed. (Its table's only
    // page an empty leaf: either that leaf is a copy and the rows lost, or the index a copy;
    // those rows held elsewhere tell which.)
    void IndiciAltrui(const std::vector<std::unique_ptr<Tavola>>& tavole);
    // Whether most of the first entries of another table's index name rows its own leaves
    // hold, with their values in the columns of one of its indexes.
    bool NominaLeSue(const Indice& altro);
    // The indexes whose entries have as many values as one of `campi` (the key's and the
    // row id): in doubt.
    void InDubbio(const QSet<int>& campi);
    bool ConTestimoni() const;
    // A row an index believed does not know, or whose values it contradicts, is set
    // aside; a row such an index names that no page held is lost (Perdute).
    void MettiDaParteIgnote();
    // With no index believed, the rows of a leaf with the very bytes of another table's
    // leaf (one of the two written in the other's place) are set aside, unless each has
    // exactly the table's columns (fewer are a row written before a column was added, or
    // another table's): nothing else says they are this table's.
    void MettiDaParteGemelle();
    // Whether the walk found the tree whole but for the spans of it that could not be read:
    // an index of it believed, no row of it set aside, and every entry of each believed
    // index naming one of its rows with its values, or a row id inside such a span. A leaf
    // of such a tree with the very bytes of another table's leaf is its own: the copy, if
    // any, is the other's (whose tree then lost the rows of the page it took the place of).
    // Asked once the rows are judged.
    bool Intera() const;
    // Whether a leaf of its walk is shown not to be its own: a row of it of another shape,
    // outside its page's bounds or of another row's key, or one a believed index does not
    // know or names with other values.
    bool Smentita(qint64 pagina);
    // Whether the believed indexes together name every value of a row (each column in one
    // of them): a row they all know is then the table's, whatever page it was read from.
    bool Attestata() const;
    // The rows of its leaves that may not be its tree's own (the very bytes of another
    // tree's leaf, its tree not whole; the schema's rows; below a page another table's tree
    // reaches too, whose rows the witnesses of both know alike) set aside, unless the believed
    // indexes name every value of them. A table walked without writing is no longer
    // untouched then.
    void MettiDaParteDubbie();
    // A row whose text ran through pages another row's chain or a tree holds.
    void RigaContesa(qint64 rowid);
    TabellaRecuperata Esito();
    // Whether the table is proved untouched (TabellaRecuperata::intatta), once its
    // outcome is known: `numeri`, the numbers the damaged file's check gives (pages among
    // them), `difetti` its findings, which must name neither the table nor an index of it.
    // `salvoIndici`: untouched but for indexes of it that did not read as one index
    // (TabellaRecuperata::copiabile), which the file's check may name.
    bool Intatta(const QSet<qint64>& numeri, const QStringList& difetti, bool salvoIndici = false);
    // Whether nothing known before the walk speaks against the table being untouched
    // (its indexes read, `giunte` the table whose tree reached each page first and
    // `contese` the pages several reached): then it is walked without writing its rows.
    bool Candidata(const QSet<qint64>& numeri, const QStringList& difetti, const std::vector<qint32>& giunte,
                   const QHash<qint64, QList<int>>& contese);
    void SenzaScrivere() { m_secca = true; }
    // A value held (a column's default, an index entry's value) into an imprint, as the
    // value of a record would go.
    static void Predefinito(ImprontaRapida& imp, const Tenuto& t);
    bool Secca() const { return m_secca; }

private:
    // Whether every leaf its walk read is its own by all it shows: each row of exactly its
    // columns and shape, no leaf in doubt, no page taken from another tree.
    bool FoglieProprie() const;
    // Whether the indexes it lacks as witnesses are only those that did not read as one
    // index (none taken from it for another reason), at least one other a witness.
    bool SoloIndiciIlleggibili() const;
    // The first 20 keys, in order, each once.
    static void Riduci(std::vector<Chiave>& chiavi);
    // The roots of the table's tree and of its indexes; false when an index has none.
    bool Radici(QSet<quint32>& radici);
    // Whether the damaged file's check speaks of the table: the page the file's end cuts
    // or a number it gives is one of the table's pages (`sua`), or a finding names the
    // table or one of its indexes.
    bool Nominata(const std::function<bool(qint64)>& sua, const QSet<qint64>& numeri,
                  const QStringList& difetti) const;
    QString Dubbie() const { return QStringLiteral("ravo_recupero_%1_dubbie").arg(m_numero); }
    // The rows the indexes still believed name and no page held: counted, and named by
    // the index whose key tells them apart best (the table's key when it reads): by the
    // key's first value when few lost rows share each, else by the whole key (an account
    // by its group, account and sub-account, never by a group many accounts share). Believed
    // indexes that do not name the same lost rows are believed no longer: none is counted.
    void Perdute();
    void Colonne();
    sqlite3_stmt* Prepara(const QString& sql);
    // A statement on the walk's work tables: one that fails stops the recovery (a work
    // table left short gives wrong counts and names unseen).
    void Esegui(const QString& sql);
    // The same where nothing may be raised (a destructor, a rollback after a failure).
    void EseguiComunque(const QString& sql) { sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }
    void Passo(sqlite3_stmt* st);
    // Whether the engine answers the statement from the index alone.
    bool Coprente(const QString& sql);
    qint64 Intero(const QString& sql, const QString& valore);
    bool Tenuta(qint64 rowid);
    // A table walked without writing: the record of a row its walk copied, from its leaf
    // (its chain followed through the pages the walk gave the row); false when it has none.
    bool CellaDi(qint64 rowid, QByteArray* record);
    // A page of the tree and the pages below it, the row ids of each inside the bounds
    // its parent gives; a page that is none of the table's kinds, or that points outside
    // itself, is passed over (the cells of it that can be read are kept), and the bounds
    // of what it held noted. A page reached twice (a tree that points back into itself)
    // is read once.
    void Pagina(qint64 n, int profondita, const Limiti& limiti);
    // The cells of a leaf, each row id inside the bounds and after the one before; false
    // when one of them cannot be read whole (the others kept). A row outside them, or of
    // another shape than the table's, is set aside; the others are held against the
    // indexes.
    bool LeggiFoglia(qint64 n, const Byte* p, int h, const Limiti& limiti);
    // The row id of a leaf cell, its record not read.
    bool NumeroDiRiga(const Byte* p, int inizio, qint64& rowid) const;
    // A leaf cell: its row id and whole record, its end from the overflow pages: a
    // chain only through pages nobody else holds, of the exact length the record needs,
    // ending there. `prendi`: the chain's pages become this row's.
    bool LeggiCella(const Byte* p, int inizio, qint64& rowid, QByteArray& record, bool prendi);
    // Whether a chain from page `n` holds `resta` bytes exactly: as many pages as they
    // take, none a tree's, the last one ending the chain.
    bool Finirebbe(qint64 n, qint64 resta) const;
    // Values that fit the table: no more than its columns, the row id's column empty.
    bool Adatti(const std::vector<Valore>& valori) const;
    // Why the values are not of the table's shape ("" when they are): a column that is
    // the row id holds Null in a record; the engine turns a number written into a text
    // column into text, and a text that reads as a number written into a numeric one
    // into the number, so neither is ever stored so.
    QString Forma(const std::vector<Valore>& valori) const;
    // Whether a text of the values lies in a column of a numeric affinity and reads as a
    // number (spaces around it, any length): the engine stores it as the number when the
    // row is written again, a copy of the record keeps it as it is.
    bool Convertibile(const std::vector<Valore>& valori) const;
    quint64 Impronta(const Indice& indice, qint64 rowid, const std::vector<Valore>& valori) const;
    // The record's values bound to a statement from its parameter `primo` on.
    void Lega(sqlite3_stmt* st, int primo, qint64 rowid, const std::vector<Valore>& valori) const;
    // The row into the table, its row id kept; false when the table holds its row id or
    // a unique value of it already.
    bool Inserisci(qint64 rowid, const std::vector<Valore>& valori);
    // Whether a row the table holds came from a leaf that may not be its tree's own.
    bool DaFogliaSospetta(qint64 rowid) const;
    // A row of a leaf no tree reached, placed in this table.
    void Copia(qint64 rowid, QByteArray& record);
    // A row the walk keeps, into the run that follows the last (PerBlocchi).
    void Accoda(qint64 rowid, const std::vector<Valore>& valori);
    // The run written by the engine and checked: nothing when none is open.
    void Svuota();
    // The table of the rows set aside, beside the table in the recovered file: its
    // columns without keys, why each row is there and the row id it had.
    void TabellaAParte();
    void MettiDaParte(qint64 rowid, const std::vector<Valore>& valori, const QString& motivo);
    // A row copied into the table moved to the table of the rows set aside.
    void Sposta(qint64 rowid, const QString& motivo);
    // So every row copied with a row id from `minimo` to `massimo` (those of a leaf read).
    void SpostaTra(qint64 minimo, qint64 massimo, const QString& motivo);
    // A row of the first `valori` columns (those a row written before later columns
    // were added holds); the row id kept, so that the table's indexes tell what was lost.
    sqlite3_stmt* Inserimento(int valori);

    File& m_file;
    int m_numero;
    sqlite3* m_db;
    QString m_tabella, m_schema;
    QStringList m_colonne, m_tipi, m_default;
    std::vector<Tenuto> m_predefiniti; // each column's default, as stored
    std::vector<char> m_affinita;
    int m_alias = -1; // the column that is the row id, if any
    bool m_nelMotore = true; // the engine reads the table in the damaged file (its statement not garbled)
    struct FogliaLetta {
        qint64 pagina, minimo, massimo; // a leaf of the walk, the row ids of the rows copied from it
        bool esatte;                    // each of them with exactly the table's columns
    };
    std::vector<FogliaLetta> m_foglieLette;
    std::vector<qint64> m_spostabili; // the rows the lost leaf last recognised takes the place of
    bool m_smentita = false; // an index that read whole was judged damaged by its disagreeing with the rows
    qint64 m_illeggibili = 0, m_copiate = 0, m_lette = 0;
    qint64 m_tenute = 0; // the rows of its walk held against its indexes
    std::vector<Indice> m_indici;
    std::vector<std::vector<int>> m_chiavi;                // the columns of every index of it read, believed or not
    std::vector<std::unique_ptr<LetturaIndice>> m_letture; // made ready, not yet taken
    std::vector<Limiti> m_buchi;        // the spans of row ids of the parts of the tree that could not be read
    std::vector<Limiti> m_buchiPieni;   // those of its own pages below an inner page of it: each held a row
    bool m_fuoriAlbero = false;         // a leaf of its shape no tree reaches, no witness to say whose
    std::vector<Limiti> m_messeDaParte; // those of the leaves with a row set aside or not read
    QSet<qint64> m_smentite;            // the leaves with a row set aside by its shape, bounds or key
    QHash<int, sqlite3_stmt*> m_inserimenti;
    sqlite3_stmt* m_aParte = nullptr;
    sqlite3_stmt* m_dubbia = nullptr;
    sqlite3_stmt* m_tenuta = nullptr;
    sqlite3_stmt* m_riga = nullptr;
    TabellaRecuperata m_esito;
    int m_indiciElencati = 0;   // every index the file lists for it, partial ones too
    bool m_toccata = false;     // a row taken from outside its tree, or a page from another tree
    bool m_convertibile = false; // a text the engine would store as a number in its column
    bool m_secca = false;       // walked without writing its rows
    bool m_vincolo = false;     // a row the engine would refuse (a column that may not be null left so)
    bool m_doppie = false;      // a unique index of it with two entries of one key
    bool m_strana = false;      // a page its tree reaches that does not read as a table's
    mutable std::optional<bool> m_intera; // Intera, once asked
    std::vector<bool> m_nonNulla; // the columns that may not be null
    bool m_chiaviGuaste = false;  // an inner page out of key order, or a page its tree reaches twice
    QHash<int, qint64> m_foglieAlLivello; // the leaves its tree reached first, by their depth (Raggiungi)
    mutable std::optional<QHash<int, qint64>> m_proprieAlLivello; // those no other tree reaches (FogliaFuoriLivello)
    bool m_incerta = false;       // the walk below a page of File::incerte
    bool m_blocchi = false;       // the walk's rows written in runs (PerBlocchi)
    sqlite3_stmt* m_blocco = nullptr;  // a run: the rows from a row id on, as many as it holds
    bool m_funzione = false;           // the runs' function registered for it
    qint64 m_bloccoDa = 0, m_bloccoRighe = 0;
    ImprontaRapida m_bloccoId; // the rows of the open run as the walk read them, in its order
};

} // namespace recupero
} // namespace ravo::db
