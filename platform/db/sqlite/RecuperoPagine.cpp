// The rows of a damaged table read page by page; see RecuperoPagine.h. The pages
// are those of the engine's file format: a table is a tree of interior pages (child
// page numbers, each with the largest row id below it) over leaf pages (cells of a
// row id and a record), a record's end spilling into a chain of overflow pages.
#include "db/sqlite/RecuperoPagine.h"
#include "db/sqlite/SchemaIndici.h"
#include "db/DbError.h"
#include "db/sqlite/ImprontaValori.h"
#include "db/sqlite/SqliteFile.h"
#include "db/Values.h"
#include <QByteArray>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace ravo::db {

sqlite3* sqliteHandle(Connection& cn);

namespace {

using Byte = unsigned char;

quint32 Be(const Byte* p, int n) {
    quint32 v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | p[i];
    return v;
}

// A variable-length integer of the format: false when it runs past `fine`.
bool Varint(const Byte*& p, const Byte* fine, quint64& v) {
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

QString Citato(const QString& nome) { return QString::fromUtf8(NomeCitato(nome)); }

QString Testo(sqlite3_stmt* st, int i) {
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
    QHash<quint64, quint32> copie; // the imprint of an index page's bytes: the root of its tree
    QSet<quint32> dubbi;           // the roots of the trees in doubt (above, Segna)
    QHash<qint64, int> padroni;    // a page two tables' trees reach: the table it belongs to

    File(Connection& c, qint64 dimensione) : cn(c) {
        const QByteArray h = SqliteFileBytes(cn, 0, 100);
        if (h.size() < 100) values::raise(dberr::Damaged, QStringLiteral("la testata del file non si legge"));
        const Byte* t = reinterpret_cast<const Byte*>(h.constData());
        pagina = Be(t + 16, 2) == 1 ? 65536 : Be(t + 16, 2);
        utile = pagina - t[20];
        if (pagina < 512 || utile < 480 || Be(t + 56, 4) > 1)
            values::raise(dberr::Damaged, QStringLiteral("la testata del file non si legge"));
        pagine = SqliteFileSize(cn) / pagina;
        if (dimensione > 0 && dimensione % pagina != 0) tagliata = dimensione / pagina + 1;
        stato.assign(size_t(pagine + 1), Libera);
        radice.assign(size_t(pagine + 1), 0);
    }
    QByteArray Leggi(qint64 n) const {
        if (n < 1 || n > pagine || n == tagliata) return {};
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
    void Segna(qint64 n, bool indice, quint32 albero, int profondita = 0, const Limiti& limiti = Limiti()) {
        if (profondita > 64 || n < 1 || n > pagine) return;
        const QByteArray b = Leggi(n);
        if (b.isEmpty()) return;
        const Byte* p = reinterpret_cast<const Byte*>(b.constData());
        const int h = n == 1 ? 100 : 0;
        const bool interna = p[h] == (indice ? 0x02 : 0x05);
        if (!interna && p[h] != (indice ? 0x0A : 0x0D)) return;
        if (stato[size_t(n)] == DiUnAlbero) {
            dubbi.insert(albero);
            if (radice[size_t(n)] != 0) dubbi.insert(radice[size_t(n)]);
            return;
        }
        DiAlbero(n);
        radice[size_t(n)] = albero;
        const int celle = int(Be(p + h + 3, 2));
        if (indice && n != 1 && celle > 0) {
            ImprontaValori imp;
            imp.Blob(p, b.size());
            const auto gia = copie.constFind(imp.Valore());
            if (gia == copie.cend())
                copie.insert(imp.Valore(), albero);
            else if (*gia != albero) {
                dubbi.insert(*gia);
                dubbi.insert(albero);
            }
        }
        if (!interna) return;
        const int testata = h + 12;
        if (testata + 2 * celle > utile) return;
        // A table's page whose row ids leave the bounds its parent gives is not this
        // tree's (another table's page written in its place): its pages are not followed.
        Limiti figlio = limiti;
        for (int i = 0; i < celle; ++i) {
            const int inizio = int(Be(p + testata + 2 * i, 2));
            if (inizio < testata + 2 * celle || inizio + 5 > utile) continue;
            if (!indice) {
                const Byte* q = p + inizio + 4;
                quint64 chiave = 0;
                if (!Varint(q, p + utile, chiave) || !limiti.Tiene(qint64(chiave)) ||
                    (figlio.conMinimo && qint64(chiave) <= figlio.minimo))
                    return;
                figlio.massimo = qint64(chiave);
            }
            Segna(Be(p + inizio, 4), indice, albero, profondita + 1, figlio);
            figlio.minimo = figlio.massimo;
            figlio.conMinimo = !indice;
        }
        figlio.massimo = limiti.massimo;
        Segna(Be(p + h + 8, 4), indice, albero, profondita + 1, figlio);
    }
    // The first leaf below a page (the page itself when it is one), or nothing.
    QByteArray PrimaFoglia(qint64 n) const {
        for (int profondita = 0; profondita <= 64; ++profondita) {
            const QByteArray b = Leggi(n);
            if (b.isEmpty() || n == 1) return {};
            const Byte* p = reinterpret_cast<const Byte*>(b.constData());
            if (p[0] == 0x0D) return b;
            if (p[0] != 0x05 || Be(p + 3, 2) == 0) return {};
            const int inizio = int(Be(p + 12, 2));
            if (inizio < 14 || inizio + 4 > utile) return {};
            n = Be(p + inizio, 4);
        }
        return {};
    }
    // The pages on the list of free ones (as far as it can be read): never a table's.
    std::vector<bool> Libere() const {
        std::vector<bool> libere(size_t(pagine + 1), false);
        const QByteArray h = SqliteFileBytes(cn, 0, 100);
        qint64 tronco = Be(reinterpret_cast<const Byte*>(h.constData()) + 32, 4);
        while (tronco > 0 && tronco <= pagine && !libere[size_t(tronco)]) {
            libere[size_t(tronco)] = true;
            const QByteArray b = Leggi(tronco);
            if (b.isEmpty()) break;
            const Byte* p = reinterpret_cast<const Byte*>(b.constData());
            const qint64 foglie = std::min<qint64>(Be(p + 4, 4), (utile - 8) / 4);
            for (qint64 i = 0; i < foglie; ++i) {
                const qint64 f = Be(p + 8 + 4 * i, 4);
                if (f > 0 && f <= pagine) libere[size_t(f)] = true;
            }
            tronco = Be(p, 4);
        }
        return libere;
    }
};

// A value of a record: its serial type and bytes (in the record).
struct Valore {
    quint64 tipo = 0;
    const Byte* dati = nullptr;
    qint64 n = 0;
};

qint64 InteroDi(const Valore& v) {
    if (v.tipo == 8 || v.tipo == 9) return v.tipo == 9 ? 1 : 0;
    quint64 u = 0;
    for (qint64 j = 0; j < v.n; ++j) u = u << 8 | v.dati[j];
    // Sign-extended from its width.
    const int spostamento = int(64 - 8 * v.n);
    return qint64(u << spostamento) >> spostamento;
}

double RealeDi(const Valore& v) {
    quint64 u = 0;
    for (int j = 0; j < 8; ++j) u = u << 8 | v.dati[j];
    double d;
    std::memcpy(&d, &u, sizeof d);
    return d;
}

bool Numerico(const Valore& v) {
    return v.tipo >= 1 && v.tipo <= 9 && v.tipo != 0;
}

void Aggiungi(ImprontaValori& i, const Valore& v) {
    if (v.tipo == 0)
        i.Nullo();
    else if (v.tipo <= 6 || v.tipo == 8 || v.tipo == 9)
        i.Intero(InteroDi(v));
    else if (v.tipo == 7)
        i.Reale(RealeDi(v));
    else if (v.tipo % 2 == 0)
        i.Blob(v.dati, v.n);
    else
        i.Testo(v.dati, v.n);
}

// The values of a record, pointing into it; false when it does not read as one.
bool Valori(const QByteArray& record, std::vector<Valore>& valori) {
    valori.clear();
    const Byte* inizio = reinterpret_cast<const Byte*>(record.constData());
    const Byte* fine = inizio + record.size();
    const Byte* q = inizio;
    quint64 testata = 0;
    if (!Varint(q, fine, testata) || testata > quint64(record.size())) return false;
    const Byte* fineTestata = inizio + testata;
    const Byte* v = fineTestata;
    while (q < fineTestata) {
        Valore x;
        if (!Varint(q, fineTestata, x.tipo) || x.tipo == 10 || x.tipo == 11) return false;
        static const int larghezze[] = {0, 1, 2, 3, 4, 6, 8, 8};
        x.n = x.tipo < 8 ? larghezze[x.tipo] : x.tipo < 12 ? 0 : qint64((x.tipo - 12) / 2);
        if (x.n > fine - v) return false;
        x.dati = v;
        v += x.n;
        valori.push_back(x);
    }
    // Every byte of the record is one of its values: a record cut, or padded, is not one.
    return !valori.empty() && v == fine;
}

// How many values the first entry of an index page holds (0: not an index page with
// entries).
int CampiDiIndice(const QByteArray& b, qint64 utile) {
    if (b.size() < 12) return 0;
    const Byte* p = reinterpret_cast<const Byte*>(b.constData());
    const bool interna = p[0] == 0x02;
    if (!interna && p[0] != 0x0A) return 0;
    const int testata = interna ? 12 : 8, celle = int(Be(p + 3, 2));
    if (celle == 0 || testata + 2 * celle > utile) return 0;
    const int inizio = int(Be(p + testata, 2));
    if (inizio < testata + 2 * celle || inizio + (interna ? 4 : 0) >= utile) return 0;
    const Byte* q = p + inizio + (interna ? 4 : 0);
    const Byte* fine = p + utile;
    quint64 lunghezza = 0, intestazione = 0;
    const Byte* record = nullptr;
    if (!Varint(q, fine, lunghezza)) return 0;
    record = q;
    if (!Varint(q, fine, intestazione) || intestazione > quint64(fine - record)) return 0;
    int campi = 0;
    for (quint64 tipo = 0; q < record + intestazione; ++campi)
        if (!Varint(q, record + intestazione, tipo)) return 0;
    return campi;
}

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

Chiave ChiaveDi(sqlite3_stmt* st, int i) {
    Chiave k;
    const int tipo = sqlite3_column_type(st, i);
    k.numero = tipo == SQLITE_INTEGER || tipo == SQLITE_FLOAT;
    if (k.numero) k.valore = sqlite3_column_double(st, i);
    k.testo = Testo(st, i).trimmed();
    return k;
}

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
};

// The order of two values as an index of the collation given sorts them (<0, 0, >0):
// Null, then numbers, then texts, then blobs.
int Ordine(const Tenuto& a, const Tenuto& b, const QString& collazione) {
    const auto classe = [](int tipo) {
        return tipo == SQLITE_NULL                              ? 0
               : tipo == SQLITE_INTEGER || tipo == SQLITE_FLOAT ? 1
               : tipo == SQLITE_TEXT                            ? 2
                                                                : 3;
    };
    if (classe(a.tipo) != classe(b.tipo)) return classe(a.tipo) < classe(b.tipo) ? -1 : 1;
    switch (classe(a.tipo)) {
    case 0: return 0;
    case 1: {
        if (a.tipo == SQLITE_INTEGER && b.tipo == SQLITE_INTEGER) return a.intero < b.intero ? -1 : a.intero > b.intero;
        const long double x = a.tipo == SQLITE_INTEGER ? (long double)a.intero : (long double)a.reale;
        const long double y = b.tipo == SQLITE_INTEGER ? (long double)b.intero : (long double)b.reale;
        return x < y ? -1 : x > y;
    }
    case 2: {
        std::string_view x = a.byte, y = b.byte;
        if (collazione.compare(QLatin1String("RTRIM"), Qt::CaseInsensitive) == 0) {
            while (!x.empty() && x.back() == ' ') x.remove_suffix(1);
            while (!y.empty() && y.back() == ' ') y.remove_suffix(1);
        }
        const size_t n = std::min(x.size(), y.size());
        const int c = collazione.compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0
                          ? sqlite3_strnicmp(x.data(), y.data(), int(n))
                          : std::memcmp(x.data(), y.data(), n);
        if (c != 0) return c;
        return x.size() < y.size() ? -1 : x.size() > y.size();
    }
    default: {
        const size_t n = std::min(a.byte.size(), b.byte.size());
        const int c = std::memcmp(a.byte.data(), b.byte.data(), n);
        if (c != 0) return c;
        return a.byte.size() < b.byte.size() ? -1 : a.byte.size() > b.byte.size();
    }
    }
}

// An index of a table: its entries (row id, imprint of the values, order, first
// value) kept in a work table of the connection's temporary schema, on disk, read
// alongside the walk of the table in the order of the row ids.
struct Indice {
    QString nome, tabella;            // the work table
    std::vector<int> colonne;         // of the table, in the index's order
    int genere = 2;                   // 0 primary key, 1 unique, 2 other
    bool guasto = false;              // its own pages do not read as one index: rebuilt, believed in nothing
    quint32 radice = 0;               // its root page
    sqlite3_stmt* scorri = nullptr;   // its entries in the order of the row ids
    sqlite3_stmt* cerca = nullptr;    // one entry by its row id
    bool finito = false;
    qint64 id = 0, ordine = 0;
    quint64 impronta = 0;
    // Whether the index names the row with these values (the walk's row ids only grow);
    // the entries passed over match no row.
    bool Conosce(qint64 rowid, quint64 imp) {
        while (!finito && id < rowid) Avanza();
        if (finito || id != rowid) return false;
        const bool stessa = impronta == imp;
        Avanza();
        return stessa;
    }
    bool ConosceDove(qint64 rowid, quint64 imp) {
        sqlite3_reset(cerca);
        sqlite3_bind_int64(cerca, 1, rowid);
        return sqlite3_step(cerca) == SQLITE_ROW && quint64(sqlite3_column_int64(cerca, 0)) == imp;
    }
    void Avanza() {
        if (sqlite3_step(scorri) == SQLITE_ROW) {
            id = sqlite3_column_int64(scorri, 0);
            impronta = quint64(sqlite3_column_int64(scorri, 1));
            ordine = sqlite3_column_int64(scorri, 2);
        } else {
            finito = true;
            sqlite3_reset(scorri);
        }
    }
};

using Celle = std::vector<std::pair<qint64, QByteArray>>;


const QString kColonnaMotivo = QStringLiteral("Motivo della messa da parte");
const QString kColonnaRiga = QStringLiteral("Riga originale");

class Tavola {
public:
    // `elencata` false: a table the file no longer lists, made in `schema` from the
    // program's definition; its pages are looked for among those no tree reaches.
    Tavola(File& file, int numero, const QString& tabella, const QString& schema, bool elencata = true)
        : m_file(file), m_numero(numero), m_db(sqliteHandle(file.cn)), m_tabella(tabella), m_schema(schema) {
        m_esito.nome = tabella;
        m_esito.elencata = elencata;
        Colonne();
    }
    ~Tavola() {
        for (sqlite3_stmt* st : std::as_const(m_inserimenti)) sqlite3_finalize(st);
        for (Indice& i : m_indici) {
            sqlite3_finalize(i.scorri);
            sqlite3_finalize(i.cerca);
            Esegui(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(Citato(i.tabella)));
        }
        sqlite3_finalize(m_aParte);
        sqlite3_finalize(m_dubbia);
        sqlite3_finalize(m_tenuta);
        Esegui(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(Citato(Dubbie())));
    }
    Tavola(const Tavola&) = delete;
    Tavola& operator=(const Tavola&) = delete;

    // Every index of the table that reads whole through the engine (the index only,
    // never the table's pages), in its order and with each row id once, copied to a work
    // table; an index that does not is judged damaged at once.
    void LeggiIndici() {
        sqlite3_stmt* lista = Prepara(QStringLiteral("PRAGMA main.index_list(%1)").arg(Citato(m_tabella)));
        std::multimap<int, QString> ordinati;
        while (sqlite3_step(lista) == SQLITE_ROW) {
            if (sqlite3_column_int(lista, 4) != 0) continue; // partial: it does not name every row
            const bool chiave = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(lista, 3)), "pk") == 0;
            ordinati.emplace(chiave ? 0 : sqlite3_column_int(lista, 2) ? 1 : 2, Testo(lista, 1));
        }
        sqlite3_finalize(lista);
        Esegui(QStringLiteral("CREATE TEMP TABLE %1 (id INTEGER PRIMARY KEY, foglia INTEGER, maschera INTEGER)")
                   .arg(Citato(Dubbie())));
        m_dubbia = Prepara(QStringLiteral("INSERT INTO temp.%1 VALUES (?, ?, ?)").arg(Citato(Dubbie())));
        m_tenuta =
            Prepara(QStringLiteral("SELECT 1 FROM %1.%2 WHERE rowid = ?").arg(Citato(m_schema), Citato(m_tabella)));
        for (const auto& [genere, nome] : ordinati) {
            if (m_indici.size() >= 63) break; // a mask of the indexes a row is unknown to
            Indice indice;
            indice.nome = nome;
            indice.genere = genere;
            std::vector<QString> collazioni;
            std::vector<bool> discendenti;
            sqlite3_stmt* info = Prepara(QStringLiteral("PRAGMA main.index_xinfo(%1)").arg(Citato(nome)));
            bool semplice = true;
            while (sqlite3_step(info) == SQLITE_ROW) {
                if (sqlite3_column_int(info, 5) == 0) continue; // the row id after the key
                const int cid = sqlite3_column_int(info, 1);
                if (cid < 0 || cid >= m_colonne.size())
                    semplice = false;
                else {
                    indice.colonne.push_back(cid);
                    discendenti.push_back(sqlite3_column_int(info, 3) != 0);
                    collazioni.push_back(Testo(info, 4));
                }
            }
            sqlite3_finalize(info);
            if (!semplice || indice.colonne.empty()) continue;
            if (m_esito.colonnaChiave.isEmpty()) m_esito.colonnaChiave = m_colonne[indice.colonne.front()];
            QStringList nomi{QStringLiteral("rowid")};
            for (int cid : indice.colonne) nomi << Citato(m_colonne[cid]);
            const QString sql = QStringLiteral("SELECT %1 FROM main.%2 INDEXED BY %3")
                                    .arg(nomi.join(QStringLiteral(", ")), Citato(m_tabella), Citato(nome));
            if (!Coprente(sql)) continue;
            indice.radice = quint32(Intero(
                QStringLiteral("SELECT rootpage FROM main.sqlite_master WHERE type = 'index' AND name = ?"), nome));
            indice.tabella = QStringLiteral("ravo_recupero_%1_%2").arg(m_numero).arg(m_indici.size());
            Esegui(QStringLiteral(
                       "CREATE TEMP TABLE %1 (id INTEGER PRIMARY KEY, impronta INTEGER, ordine INTEGER, chiave, resto TEXT)")
                       .arg(Citato(indice.tabella)));
            sqlite3_stmt* metti =
                Prepara(QStringLiteral("INSERT INTO temp.%1 VALUES (?, ?, ?, ?, ?)").arg(Citato(indice.tabella)));
            sqlite3_stmt* st = Prepara(sql);
            std::vector<Tenuto> prima(indice.colonne.size()), ora(indice.colonne.size());
            qint64 primaId = 0, ordine = 0;
            bool ordinato = true, primoLetto = false;
            int rc;
            // Written a batch at a time, each in a transaction of its own that no read of
            // the damaged file falls in (a damaged page found inside a transaction makes
            // the engine refuse its writes).
            struct Voce {
                qint64 id;
                quint64 impronta;
                Tenuto chiave;
                std::string resto; // the key's other values, as text: what names a row with the first
            };
            std::vector<Voce> lotto;
            const auto scrivi = [&] {
                sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
                for (const Voce& v : lotto) {
                    sqlite3_reset(metti);
                    sqlite3_bind_int64(metti, 1, v.id);
                    sqlite3_bind_int64(metti, 2, qint64(v.impronta));
                    sqlite3_bind_int64(metti, 3, ++ordine);
                    const Tenuto& k = v.chiave;
                    if (k.tipo == SQLITE_INTEGER)
                        sqlite3_bind_int64(metti, 4, k.intero);
                    else if (k.tipo == SQLITE_FLOAT)
                        sqlite3_bind_double(metti, 4, k.reale);
                    else if (k.tipo == SQLITE_TEXT)
                        sqlite3_bind_text(metti, 4, k.byte.data(), int(k.byte.size()), SQLITE_STATIC);
                    else if (k.tipo == SQLITE_BLOB)
                        sqlite3_bind_blob(metti, 4, k.byte.data(), int(k.byte.size()), SQLITE_STATIC);
                    else
                        sqlite3_bind_null(metti, 4);
                    if (indice.colonne.size() > 1)
                        sqlite3_bind_text(metti, 5, v.resto.data(), int(v.resto.size()), SQLITE_STATIC);
                    else
                        sqlite3_bind_null(metti, 5);
                    if (sqlite3_step(metti) != SQLITE_DONE) ordinato = false;
                }
                sqlite3_reset(metti);
                if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
                    ordinato = false;
                    if (!sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
                }
                lotto.clear();
            };
            while (ordinato && (rc = sqlite3_step(st)) == SQLITE_ROW) {
                // In the index's order, a row id once: else the index is not whole.
                for (size_t k = 0; k < ora.size(); ++k) ora[k].Da(st, int(k) + 1);
                const qint64 id = sqlite3_column_int64(st, 0);
                if (primoLetto) {
                    int c = 0;
                    for (size_t k = 0; c == 0 && k < ora.size(); ++k)
                        c = Ordine(prima[k], ora[k], collazioni[k]) * (discendenti[k] ? -1 : 1);
                    if (c > 0 || (c == 0 && primaId >= id)) ordinato = false;
                }
                ImprontaValori imp;
                imp.Intero(id);
                for (size_t k = 0; k < indice.colonne.size(); ++k) imp.Colonna(st, int(k) + 1);
                std::string resto;
                for (size_t k = 1; k < indice.colonne.size(); ++k) {
                    if (k > 1) resto += ' ';
                    if (const unsigned char* t = sqlite3_column_text(st, int(k) + 1))
                        resto.append(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(st, int(k) + 1)));
                }
                lotto.push_back(Voce{id, imp.Valore(), ora.front(), std::move(resto)});
                if (lotto.size() >= 20000) scrivi();
                prima.swap(ora);
                primaId = id;
                primoLetto = true;
            }
            if (!lotto.empty()) scrivi();
            const bool intero = ordinato && rc == SQLITE_DONE;
            sqlite3_finalize(st);
            sqlite3_finalize(metti);
            if (!intero) {
                Esegui(QStringLiteral("DROP TABLE temp.%1").arg(Citato(indice.tabella)));
                m_esito.indiciRicostruiti << nome;
                continue;
            }
            indice.scorri = Prepara(
                QStringLiteral("SELECT id, impronta, ordine FROM temp.%1 ORDER BY id").arg(Citato(indice.tabella)));
            indice.cerca =
                Prepara(QStringLiteral("SELECT impronta FROM temp.%1 WHERE id = ?").arg(Citato(indice.tabella)));
            indice.Avanza();
            m_indici.push_back(std::move(indice));
        }
    }

    qint64 Radice() {
        if (!m_esito.elencata) return 0;
        return Intero(QStringLiteral("SELECT rootpage FROM main.sqlite_master WHERE type = 'table' AND name = ?"),
                      m_tabella);
    }
    void Albero() {
        if (m_esito.elencata) Pagina(Radice(), 0, Limiti());
    }
    bool Elencata() const { return m_esito.elencata; }
    bool Guasta() const { return m_illeggibili > 0; }
    // A tree no other reaches, taken as this table's (it no longer listed): read whole.
    void AlberoRitrovato(qint64 radice) { Pagina(radice, 0, Limiti()); }
    // Whether every row of a leaf has exactly the table's columns and its shape: what
    // places a tree no table lists, with no index to say whose it is.
    bool TuttaDellaSuaForma(const Byte* p) {
        return OgniRigaDellaForma(p, true, [](qint64, const std::vector<Valore>&) {});
    }
    // Whether a table leaf's every row reads whole and is of the table's shape (with
    // exactly its columns when `colonneEsatte`), each row handed to `riga`.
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
            riga(rowid, valori);
        }
        return true;
    }

    // The pages the table's tree reaches, no row read: each noted with the first table
    // whose tree reached it (`giunte`); a page another table's tree reached already is
    // contested, and not followed again.
    void Raggiungi(qint64 n, std::vector<qint32>& giunte, QHash<qint64, QList<int>>& contese, int profondita = 0) {
        if (profondita > 64 || n < 1 || n > m_file.pagine || m_file.stato[size_t(n)] == DiUnAlbero) return;
        qint32& g = giunte[size_t(n)];
        if (g == m_numero) return;
        if (g >= 0) {
            QList<int>& l = contese[n];
            if (l.isEmpty()) l << g;
            if (!l.contains(m_numero)) l << m_numero;
            return;
        }
        g = m_numero;
        const QByteArray b = m_file.Leggi(n);
        if (b.isEmpty()) return;
        const Byte* p = reinterpret_cast<const Byte*>(b.constData());
        const int h = n == 1 ? 100 : 0;
        if (p[h] != 0x05) return;
        const int testata = h + 12, celle = int(Be(p + h + 3, 2));
        if (testata + 2 * celle > m_file.utile) return;
        for (int i = 0; i < celle; ++i) {
            const int inizio = int(Be(p + testata + 2 * i, 2));
            if (inizio >= testata + 2 * celle && inizio + 4 <= m_file.utile)
                Raggiungi(Be(p + inizio, 4), giunte, contese, profondita + 1);
        }
        Raggiungi(Be(p + h + 8, 4), giunte, contese, profondita + 1);
    }
    // How a leaf fits the table: 2 every index of it knows each row of it, with its
    // values; 1 its rows are of the table's shape; 0 neither.
    int Adatta(const QByteArray& b) {
        const Byte* p = reinterpret_cast<const Byte*>(b.constData());
        bool note = !m_indici.empty();
        const bool forma = OgniRigaDellaForma(p, false, [&](qint64 rowid, const std::vector<Valore>& valori) {
            for (Indice& indice : m_indici)
                if (note && !indice.ConosceDove(rowid, Impronta(indice, rowid, valori))) note = false;
        });
        if (!forma) return 0;
        return note ? 2 : 1;
    }

    // The cells of a leaf no tree reaches, when it can be placed in this table: its row
    // ids held by no row already, its values of the table's shape, every index of the
    // table still believed naming each row of it with its values (a leaf of deleted rows,
    // or an older copy of a leaf whose rows changed since, is named by none).
    bool Riconosce(const Byte* p, Celle& celle) {
        celle.clear();
        if (!ConTestimoni() || p[0] != 0x0D) return false;
        const int testata = 8;
        const int n = int(Be(p + 3, 2));
        if (n == 0 || testata + 2 * n > m_file.utile) return false;
        std::vector<Valore> valori;
        for (int i = 0; i < n; ++i) {
            const int inizio = int(Be(p + testata + 2 * i, 2));
            qint64 rowid = 0;
            QByteArray record;
            if (inizio < testata + 2 * n || inizio >= m_file.utile || !LeggiCella(p, inizio, rowid, record, false))
                return false;
            if (Tenuta(rowid)) return false;
            if (!Valori(record, valori) || !Adatti(valori) || !Forma(valori).isEmpty()) return false;
            for (Indice& indice : m_indici)
                if (!indice.guasto && !indice.ConosceDove(rowid, Impronta(indice, rowid, valori))) return false;
            celle.emplace_back(rowid, std::move(record));
        }
        return true;
    }
    // Whether the first row of a leaf no tree reaches has the table's shape: rows the
    // table may have lost, when no index of it is left to say which.
    bool DellaSuaForma(const Byte* p) {
        const int n = int(Be(p + 3, 2));
        if (p[0] != 0x0D || n == 0 || 8 + 2 * n > m_file.utile) return false;
        const int inizio = int(Be(p + 8, 2));
        qint64 rowid = 0;
        QByteArray record;
        std::vector<Valore> valori;
        return inizio >= 8 + 2 * n && inizio < m_file.utile && LeggiCella(p, inizio, rowid, record, false) &&
               Valori(record, valori) && Adatti(valori) && Forma(valori).isEmpty();
    }
    // Whether the table holds a row of each row id of a leaf (a leaf no tree reaches whose
    // rows came back from another page: a copy, which says nothing of rows lost).
    bool TieneTutte(const Byte* p) {
        const int n = int(Be(p + 3, 2));
        if (p[0] != 0x0D || n == 0 || 8 + 2 * n > m_file.utile) return false;
        for (int i = 0; i < n; ++i) {
            const int inizio = int(Be(p + 8 + 2 * i, 2));
            qint64 rowid = 0;
            if (inizio < 8 + 2 * n || inizio >= m_file.utile || !NumeroDiRiga(p, inizio, rowid) || !Tenuta(rowid))
                return false;
        }
        return true;
    }
    void FuoriAlbero() { m_fuoriAlbero = true; }
    bool SenzaTestimoni() const { return !ConTestimoni(); }
    void Prendi(qint64 n, Celle& celle) {
        m_file.DiAlbero(n);
        for (auto& [rowid, record] : celle) Copia(rowid, record);
    }

    // The indexes judged by their own pages: one that did not read whole, in its order,
    // is rebuilt already (LeggiIndici). One with a page another tree reaches too, or
    // with the very bytes of another tree's page (a page written in the wrong place), is
    // the damaged one of the two when it does not know a row its table's pages hold;
    // never because its table disagrees with it alone. Every other index is a witness.
    void Giudica() {
        for (size_t k = 0; k < m_indici.size(); ++k) {
            Indice& indice = m_indici[k];
            if (!m_file.dubbi.contains(indice.radice)) continue;
            sqlite3_stmt* st =
                Prepara(QStringLiteral("SELECT 1 FROM temp.%1 WHERE maschera & ? != 0 LIMIT 1").arg(Citato(Dubbie())));
            sqlite3_bind_int64(st, 1, qint64(quint64(1) << k));
            const bool ignote = sqlite3_step(st) == SQLITE_ROW;
            sqlite3_finalize(st);
            if (ignote) {
                indice.guasto = true;
                m_esito.indiciRicostruiti << indice.nome;
            }
        }
    }
    // The indexes whose entries have as many values as one of `campi` (the key's and the
    // row id): in doubt.
    void InDubbio(const QSet<int>& campi) {
        for (const Indice& i : m_indici)
            if (campi.contains(int(i.colonne.size()) + 1)) m_file.dubbi.insert(i.radice);
    }
    bool ConTestimoni() const {
        return std::any_of(m_indici.begin(), m_indici.end(), [](const Indice& i) { return !i.guasto; });
    }
    // A row an index believed does not know, or whose values it contradicts, is set
    // aside; a row such an index names that no page held is lost (Perdute).
    void MettiDaParteIgnote() {
        quint64 creduti = 0;
        for (size_t k = 0; k < m_indici.size(); ++k)
            if (!m_indici[k].guasto) creduti |= quint64(1) << k;
        if (creduti != 0) {
            sqlite3_stmt* st = Prepara(
                QStringLiteral("SELECT id FROM temp.%1 WHERE maschera & ? != 0 ORDER BY id").arg(Citato(Dubbie())));
            sqlite3_bind_int64(st, 1, qint64(creduti));
            std::vector<qint64> fuori;
            while (sqlite3_step(st) == SQLITE_ROW) fuori.push_back(sqlite3_column_int64(st, 0));
            sqlite3_finalize(st);
            for (qint64 rowid : fuori) Sposta(rowid, QStringLiteral("gli indici della tabella non la conoscono"));
        }
    }
    // A row whose text ran through pages another row's chain or a tree holds.
    void RigaContesa(qint64 rowid) {
        Sposta(rowid, QStringLiteral("il suo testo continua su pagine di un'altra riga"));
    }

    TabellaRecuperata Esito() {
        m_esito.pagineIllegibili = m_illeggibili;
        m_esito.indiciRicostruiti.removeDuplicates();
        if (m_illeggibili == 0 && m_esito.elencata) {
            // Every page read: the walk must have read as many rows as the engine's scan
            // of the table's own tree (a count would read the smallest index instead).
            const qint64 contate =
                Intero(QStringLiteral("SELECT count(*) FROM main.%1 NOT INDEXED").arg(Citato(m_tabella)), QString());
            if (contate != m_lette)
                values::raise(dberr::Generic,
                              QStringLiteral("la lettura per pagine di %1 dà %2 righe, la tabella ne ha %3")
                                  .arg(m_tabella)
                                  .arg(m_lette)
                                  .arg(contate));
        }
        m_esito.recuperate =
            Intero(QStringLiteral("SELECT count(*) FROM %1.%2").arg(Citato(m_schema), Citato(m_tabella)), QString());
        Perdute();
        // Every page read, no index believed and no leaf of its shape out of every tree:
        // nothing says a row is missing.
        if (m_illeggibili == 0 && !m_fuoriAlbero && m_esito.elencata && m_esito.perdute < 0) m_esito.perdute = 0;
        if (!m_esito.tabellaMesseDaParte.isEmpty()) {
            m_esito.messeDaParte = Intero(
                QStringLiteral("SELECT count(*) FROM %1.%2").arg(Citato(m_schema), Citato(m_esito.tabellaMesseDaParte)),
                QString());
            if (!m_esito.colonnaChiave.isEmpty()) {
                // The same columns as the lost rows' names (several, joined as they are).
                const QStringList nomi = m_esito.colonnaChiave.split(QStringLiteral(", "));
                QStringList parti;
                for (const QString& c : nomi) parti << QStringLiteral("coalesce(%1, '')").arg(Citato(c));
                const QString espressione = nomi.size() == 1 ? Citato(nomi.front())
                                                             : QStringLiteral("trim(%1)").arg(parti.join(QStringLiteral(" || ' ' || ")));
                sqlite3_stmt* st = Prepara(QStringLiteral("SELECT %1 FROM %2.%3")
                                               .arg(espressione, Citato(m_schema), Citato(m_esito.tabellaMesseDaParte)));
                std::vector<Chiave> chiavi;
                while (sqlite3_step(st) == SQLITE_ROW) {
                    chiavi.push_back(ChiaveDi(st, 0));
                    if (chiavi.size() > 4096) Riduci(chiavi);
                }
                sqlite3_finalize(st);
                Riduci(chiavi);
                for (const Chiave& k : chiavi) m_esito.chiaviMesseDaParte << k.testo;
            }
        }
        return m_esito;
    }

private:
    // The first 20 keys, in order, each once.
    static void Riduci(std::vector<Chiave>& chiavi) {
        std::sort(chiavi.begin(), chiavi.end());
        chiavi.erase(std::unique(chiavi.begin(), chiavi.end()), chiavi.end());
        if (chiavi.size() > 20) chiavi.resize(20);
    }

    QString Dubbie() const { return QStringLiteral("ravo_recupero_%1_dubbie").arg(m_numero); }

    // The rows the indexes still believed name and no page held: counted, and named by
    // the index whose key tells them apart best (the table's key when it reads): by the
    // key's first value when few lost rows share each, else by the whole key (an account
    // by its group, account and sub-account, never by a group many accounts share).
    void Perdute() {
        QStringList unione;
        for (const Indice& i : m_indici)
            if (!i.guasto) unione << QStringLiteral("SELECT id FROM temp.%1").arg(Citato(i.tabella));
        if (unione.isEmpty()) return;
        const QString tenute = QStringLiteral("(SELECT rowid FROM %1.%2)").arg(Citato(m_schema), Citato(m_tabella));
        m_esito.perdute = Intero(QStringLiteral("SELECT count(*) FROM (%1) WHERE id NOT IN %2")
                                     .arg(unione.join(QStringLiteral(" UNION ")), tenute),
                                 QString());
        if (m_esito.perdute == 0) return;
        const qint64 perdute = m_esito.perdute;
        const Indice* scelto = nullptr;
        qint64 distinti = 0;
        bool intera = false;
        for (const Indice& i : m_indici) {
            if (i.guasto) continue;
            qint64 d = Intero(QStringLiteral("SELECT count(DISTINCT chiave) FROM temp.%1 WHERE id NOT IN %2")
                                  .arg(Citato(i.tabella), tenute),
                              QString());
            bool tutta = false;
            if (i.colonne.size() > 1 && d * 4 < perdute) {
                d = Intero(QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT chiave, resto FROM temp.%1 WHERE id "
                                          "NOT IN %2)")
                               .arg(Citato(i.tabella), tenute),
                           QString());
                tutta = true;
            }
            // The table's key first, when it tells them apart; else the index that tells most,
            // between equals the one made first (the engine lists the last made first): the
            // schema's first index is the code's.
            const bool chiave = i.genere < 2 && (d > 1 || perdute == 1);
            const bool sceltaChiave = scelto && scelto->genere < 2 && (distinti > 1 || perdute == 1);
            if (!scelto || (chiave && !sceltaChiave) || (!sceltaChiave && d >= distinti)) {
                scelto = &i;
                distinti = d;
                intera = tutta;
            }
        }
        // A value that all the lost rows share does not name them.
        if (!scelto || (distinti < 2 && perdute > 1)) return;
        QStringList colonne;
        for (size_t k = 0; k < (intera ? scelto->colonne.size() : 1); ++k) colonne << m_colonne[scelto->colonne[k]];
        m_esito.colonnaChiave = colonne.join(QStringLiteral(", "));
        sqlite3_stmt* st = Prepara(QStringLiteral("SELECT chiave, resto FROM temp.%1 WHERE id NOT IN %2 ORDER BY ordine")
                                       .arg(Citato(scelto->tabella), tenute));
        std::vector<Chiave> chiavi;
        while (chiavi.size() < 20 && sqlite3_step(st) == SQLITE_ROW) {
            Chiave k = ChiaveDi(st, 0);
            if (intera) {
                k.numero = false;
                k.testo = (k.testo + QLatin1Char(' ') + Testo(st, 1)).trimmed();
            }
            if (chiavi.empty() || !(chiavi.back() == k)) chiavi.push_back(k);
        }
        sqlite3_finalize(st);
        for (const Chiave& k : chiavi) m_esito.chiaviPerdute << k.testo;
    }

    void Colonne() {
        if (!m_colonne.isEmpty()) return;
        sqlite3_stmt* st = Prepara(QStringLiteral("PRAGMA %1.table_info(%2)")
                                       .arg(m_esito.elencata ? QStringLiteral("main") : Citato(m_schema), Citato(m_tabella)));
        int chiavi = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString nome = Testo(st, 1);
            const QString tipo = Testo(st, 2).toUpper();
            if (sqlite3_column_int(st, 5) > 0) {
                ++chiavi;
                if (tipo == QLatin1String("INTEGER")) m_alias = int(m_colonne.size());
            }
            m_colonne << nome;
            m_tipi << Testo(st, 2);
            m_default << Testo(st, 4);
            // The column's affinity, by the engine's rules on its declared type.
            m_affinita.push_back(tipo.contains(QLatin1String("INT")) ? 'I'
                                 : tipo.contains(QLatin1String("CHAR")) || tipo.contains(QLatin1String("CLOB")) ||
                                         tipo.contains(QLatin1String("TEXT"))
                                     ? 'T'
                                 : tipo.contains(QLatin1String("BLOB")) || tipo.isEmpty() ? 'B'
                                 : tipo.contains(QLatin1String("REAL")) || tipo.contains(QLatin1String("FLOA")) ||
                                         tipo.contains(QLatin1String("DOUB"))
                                     ? 'R'
                                     : 'N');
        }
        sqlite3_finalize(st);
        if (chiavi != 1) m_alias = -1;
        if (m_colonne.isEmpty())
            values::raise(dberr::Generic, QStringLiteral("la tabella %1 non ha colonne").arg(m_tabella));
        // The value a row written before a column was added holds in it, as the engine
        // stores its default in the column: a work row of the same types and defaults.
        m_predefiniti.assign(size_t(m_colonne.size()), Tenuto());
        QStringList colonne;
        for (int i = 0; i < m_colonne.size(); ++i)
            colonne << QStringLiteral("c%1 %2").arg(i).arg(m_tipi[i]) +
                           (m_default[i].isEmpty() ? QString() : QStringLiteral(" DEFAULT ") + m_default[i]);
        const QString lavoro = Citato(QStringLiteral("ravo_recupero_%1_predefiniti").arg(m_numero));
        sqlite3_stmt* riga = nullptr;
        if (sqlite3_exec(m_db,
                         QStringLiteral("CREATE TEMP TABLE %1 (%2); INSERT INTO temp.%1 DEFAULT VALUES")
                             .arg(lavoro, colonne.join(QStringLiteral(", ")))
                             .toUtf8()
                             .constData(),
                         nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(m_db, QStringLiteral("SELECT * FROM temp.%1").arg(lavoro).toUtf8().constData(), -1,
                               &riga, nullptr) == SQLITE_OK &&
            sqlite3_step(riga) == SQLITE_ROW)
            for (int i = 0; i < m_colonne.size(); ++i) m_predefiniti[size_t(i)].Da(riga, i);
        sqlite3_finalize(riga);
        Esegui(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(lavoro));
    }

    sqlite3_stmt* Prepara(const QString& sql) {
        sqlite3_stmt* st = nullptr;
        const QByteArray t = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, t.constData(), int(t.size()), &st, nullptr) != SQLITE_OK) {
            const QString e = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_finalize(st);
            values::raise(dberr::Generic, e);
        }
        return st;
    }
    void Esegui(const QString& sql) { sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr); }
    void Passo(sqlite3_stmt* st) {
        if (sqlite3_step(st) != SQLITE_DONE) {
            const QString e = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_reset(st);
            values::raise(dberr::Generic, QStringLiteral("%1: %2").arg(m_tabella, e));
        }
        sqlite3_reset(st);
    }

    // Whether the engine answers the statement from the index alone.
    bool Coprente(const QString& sql) {
        sqlite3_stmt* st = Prepara(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        bool coprente = false;
        while (sqlite3_step(st) == SQLITE_ROW)
            if (Testo(st, 3).contains(QLatin1String("COVERING INDEX"))) coprente = true;
        sqlite3_finalize(st);
        return coprente;
    }

    qint64 Intero(const QString& sql, const QString& valore) {
        sqlite3_stmt* st = Prepara(sql);
        const QByteArray v = valore.toUtf8();
        if (!valore.isNull()) sqlite3_bind_text(st, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        const qint64 n = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        const QString e = rc == SQLITE_ROW ? QString() : QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(st);
        if (n < 0) values::raise(dberr::Generic, e);
        return n;
    }

    bool Tenuta(qint64 rowid) {
        sqlite3_reset(m_tenuta);
        sqlite3_bind_int64(m_tenuta, 1, rowid);
        return sqlite3_step(m_tenuta) == SQLITE_ROW;
    }

    // A page of the tree and the pages below it, the row ids of each inside the bounds
    // its parent gives; a page that is none of the table's kinds, or that points outside
    // itself, is passed over (the cells of it that can be read are kept), and the bounds
    // of what it held noted. A page reached twice (a tree that points back into itself)
    // is read once.
    void Pagina(qint64 n, int profondita, const Limiti& limiti) {
        // A page another table's tree reaches too is read by the table whose rows it holds.
        const auto padrone = m_file.padroni.constFind(n);
        const bool altrui = padrone != m_file.padroni.cend() && *padrone != m_numero;
        bool mia = !altrui && profondita <= 64 && m_file.DiAlbero(n);
        if (!mia && !altrui && profondita <= 64 && n >= 1 && n <= m_file.pagine && m_file.radice[size_t(n)] != 0) {
            // Held by a tree not read for rows (another table's page written over one of
            // its pages points here): the table's when its indexes know the rows below.
            const QByteArray foglia = m_file.PrimaFoglia(n);
            if (!foglia.isEmpty() && Adatta(foglia) == 2) {
                mia = true;
                m_file.radice[size_t(n)] = 0;
            }
        }
        const QByteArray b = mia ? m_file.Leggi(n) : QByteArray();
        if (b.isEmpty()) {
            ++m_illeggibili;
            m_buchi.push_back(limiti);
            return;
        }
        const Byte* p = reinterpret_cast<const Byte*>(b.constData());
        const int h = n == 1 ? 100 : 0;
        if (p[h] == 0x0D) {
            if (!LeggiFoglia(p, h, limiti)) {
                ++m_illeggibili;
                m_buchi.push_back(limiti);
            }
            return;
        }
        if (p[h] != 0x05) {
            ++m_illeggibili;
            m_buchi.push_back(limiti);
            return;
        }
        const int testata = h + 12;
        const int celle = int(Be(p + h + 3, 2));
        bool guasta = testata + 2 * celle > m_file.utile;
        Limiti figlio = limiti;
        for (int i = 0; !guasta && i < celle; ++i) {
            const int inizio = int(Be(p + testata + 2 * i, 2));
            const Byte* q = p + inizio + 4;
            quint64 chiave = 0;
            if (inizio < testata + 2 * celle || inizio + 5 > m_file.utile || !Varint(q, p + m_file.utile, chiave) ||
                !limiti.Tiene(qint64(chiave)) || (figlio.conMinimo && qint64(chiave) <= figlio.minimo)) {
                guasta = true;
                break;
            }
            figlio.massimo = qint64(chiave);
            Pagina(Be(p + inizio, 4), profondita + 1, figlio);
            figlio.minimo = qint64(chiave);
            figlio.conMinimo = true;
        }
        if (guasta) {
            // The rest of this page's span: not read from here.
            ++m_illeggibili;
            m_buchi.push_back(Limiti{figlio.minimo, figlio.conMinimo, limiti.massimo});
            return;
        }
        figlio.massimo = limiti.massimo;
        Pagina(Be(p + h + 8, 4), profondita + 1, figlio);
    }

    // The cells of a leaf, each row id inside the bounds and after the one before; false
    // when one of them cannot be read whole (the others kept). A row outside them, or of
    // another shape than the table's, is set aside; the others are held against the
    // indexes.
    bool LeggiFoglia(const Byte* p, int h, const Limiti& limiti) {
        const int testata = h + 8;
        const int celle = int(Be(p + h + 3, 2));
        if (testata + 2 * celle > m_file.utile) return false;
        bool intera = true;
        bool aParte = false;
        qint64 ultimo = 0;
        bool conUltimo = false;
        std::vector<Valore> valori;
        for (int i = 0; i < celle; ++i) {
            const int inizio = int(Be(p + testata + 2 * i, 2));
            qint64 rowid = 0;
            QByteArray record;
            // A row outside the bounds of its page (a page written in another's place)
            // never takes the pages of its text from the row whose they are.
            const bool fuori = inizio < testata + 2 * celle || inizio >= m_file.utile ||
                               !NumeroDiRiga(p, inizio, rowid) || !limiti.Tiene(rowid) ||
                               (conUltimo && rowid <= ultimo);
            if (inizio < testata + 2 * celle || inizio >= m_file.utile ||
                !LeggiCella(p, inizio, rowid, record, !fuori) || !Valori(record, valori) ||
                valori.size() > size_t(m_colonne.size())) {
                intera = false;
                continue;
            }
            ++m_lette;
            if (fuori) {
                MettiDaParte(rowid, valori,
                             QStringLiteral("il suo numero di riga è fuori dai limiti della sua pagina"));
                aParte = true;
                continue;
            }
            ultimo = rowid;
            conUltimo = true;
            if (const QString f = Forma(valori); !f.isEmpty()) {
                MettiDaParte(rowid, valori, f);
                aParte = true;
                continue;
            }
            if (!Inserisci(rowid, valori)) {
                MettiDaParte(rowid, valori, QStringLiteral("un'altra riga della tabella ha la stessa chiave"));
                aParte = true;
                continue;
            }
            quint64 ignota = 0;
            for (size_t k = 0; k < m_indici.size(); ++k)
                if (!m_indici[k].Conosce(rowid, Impronta(m_indici[k], rowid, valori))) ignota |= quint64(1) << k;
            if (ignota) {
                sqlite3_bind_int64(m_dubbia, 1, rowid);
                sqlite3_bind_int64(m_dubbia, 2, 0);
                sqlite3_bind_int64(m_dubbia, 3, qint64(ignota));
                Passo(m_dubbia);
            }
        }
        if (aParte || !intera) m_messeDaParte.push_back(limiti);
        return intera;
    }

    // The row id of a leaf cell, its record not read.
    bool NumeroDiRiga(const Byte* p, int inizio, qint64& rowid) const {
        const Byte* q = p + inizio;
        quint64 lunghezza = 0, id = 0;
        if (!Varint(q, p + m_file.utile, lunghezza) || !Varint(q, p + m_file.utile, id)) return false;
        rowid = qint64(id);
        return true;
    }

    // A leaf cell: its row id and whole record, its end from the overflow pages: a
    // chain only through pages nobody else holds, of the exact length the record needs,
    // ending there. `prendi`: the chain's pages become this row's.
    bool LeggiCella(const Byte* p, int inizio, qint64& rowid, QByteArray& record, bool prendi) {
        const Byte* q = p + inizio;
        const Byte* fine = p + m_file.utile;
        quint64 lunghezza = 0, id = 0;
        if (!Varint(q, fine, lunghezza) || !Varint(q, fine, id)) return false;
        if (lunghezza > quint64(1) << 30) return false;
        rowid = qint64(id);
        // What of the record stays on the page, the rest in overflow pages.
        const qint64 u = m_file.utile, x = u - 35, m = (u - 12) * 32 / 255 - 23;
        const qint64 totale = qint64(lunghezza);
        qint64 locale = totale;
        if (totale > x) {
            const qint64 k = m + (totale - m) % (u - 4);
            locale = k <= x ? k : m;
        }
        if (locale > fine - q) return false;
        record = QByteArray(reinterpret_cast<const char*>(q), int(locale));
        if (locale == totale) return true;
        if (locale + 4 > fine - q) return false;
        const Riga mia{m_numero, rowid};
        std::vector<qint64> catena;
        const auto lascia = [&] {
            if (!prendi) return false;
            for (qint64 c : catena)
                if (m_file.stato[size_t(c)] == DiUnaCatena) {
                    m_file.stato[size_t(c)] = Libera;
                    m_file.catene.remove(c);
                }
            return false;
        };
        qint64 seguente = Be(q + locale, 4);
        while (record.size() < totale) {
            if (seguente < 2 || seguente > m_file.pagine) return lascia();
            quint8& s = m_file.stato[size_t(seguente)];
            if (s == DiUnAlbero || s == Contesa) return lascia();
            if (s == DiUnaCatena) {
                // Another chain's page, or this one's again. When this chain would end
                // there with the record, neither can be trusted; when not, it is this one
                // that is broken.
                const Riga altra = m_file.catene.value(seguente);
                if (prendi && !(altra.tavola == mia.tavola && altra.rowid == mia.rowid) &&
                    Finirebbe(seguente, totale - record.size())) {
                    // Both set aside, this one's text read to its end as the other's was:
                    // neither row is dropped, and neither kept as the table's.
                    m_file.contese.push_back(altra);
                    m_file.contese.push_back(mia);
                    s = Contesa;
                    while (record.size() < totale) {
                        const QByteArray o = m_file.Leggi(seguente);
                        if (o.isEmpty()) return lascia();
                        record.append(o.constData() + 4, int(std::min<qint64>(u - 4, totale - record.size())));
                        seguente = Be(reinterpret_cast<const Byte*>(o.constData()), 4);
                    }
                    return seguente == 0 || lascia();
                }
                return lascia();
            }
            const QByteArray o = m_file.Leggi(seguente);
            if (o.isEmpty()) return lascia();
            if (prendi) {
                s = DiUnaCatena;
                m_file.catene.insert(seguente, mia);
            }
            catena.push_back(seguente);
            const qint64 quanti = std::min<qint64>(u - 4, totale - record.size());
            record.append(o.constData() + 4, int(quanti));
            seguente = Be(reinterpret_cast<const Byte*>(o.constData()), 4);
        }
        // The chain ends with the record.
        if (seguente != 0) return lascia();
        return true;
    }

    // Whether a chain from page `n` holds `resta` bytes exactly: as many pages as they
    // take, none a tree's, the last one ending the chain.
    bool Finirebbe(qint64 n, qint64 resta) const {
        for (qint64 pagine = (resta + m_file.utile - 5) / (m_file.utile - 4); pagine > 0; --pagine) {
            if (n < 2 || n > m_file.pagine || m_file.stato[size_t(n)] == DiUnAlbero) return false;
            const QByteArray o = m_file.Leggi(n);
            if (o.isEmpty()) return false;
            n = Be(reinterpret_cast<const Byte*>(o.constData()), 4);
        }
        return n == 0;
    }

    // Values that fit the table: no more than its columns, the row id's column empty.
    bool Adatti(const std::vector<Valore>& valori) const {
        if (valori.size() > size_t(m_colonne.size())) return false;
        // A table whose row id is a column stores Null in its place.
        return m_alias < 0 || (size_t(m_alias) < valori.size() && valori[size_t(m_alias)].tipo == 0);
    }

    // Why the values are not of the table's shape ("" when they are): a column that is
    // the row id holds Null in a record; the engine turns a number written into a text
    // column into text, and a text that reads as a number written into a numeric one
    // into the number, so neither is ever stored so.
    QString Forma(const std::vector<Valore>& valori) const {
        if (m_alias >= 0 && (size_t(m_alias) >= valori.size() || valori[size_t(m_alias)].tipo != 0))
            return QStringLiteral("i suoi valori non hanno la forma della tabella");
        static const QRegularExpression numero(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
        for (size_t i = 0; i < valori.size(); ++i) {
            const char a = m_affinita[i];
            const Valore& v = valori[i];
            if (a == 'T' && Numerico(v)) return QStringLiteral("i suoi valori non hanno la forma della tabella");
            if ((a == 'I' || a == 'R' || a == 'N') && v.tipo >= 13 && v.tipo % 2 == 1 && v.n < 32) {
                // A text of more digits than a real keeps stays text.
                const QString t = QString::fromLatin1(reinterpret_cast<const char*>(v.dati), int(v.n));
                if (numero.match(t).hasMatch() &&
                    std::count_if(t.begin(), t.end(), [](QChar c) { return c.isDigit(); }) <= 15)
                    return QStringLiteral("i suoi valori non hanno la forma della tabella");
            }
        }
        return {};
    }

    quint64 Impronta(const Indice& indice, qint64 rowid, const std::vector<Valore>& valori) const {
        ImprontaValori imp;
        imp.Intero(rowid);
        for (int cid : indice.colonne) {
            if (cid == m_alias)
                imp.Intero(rowid);
            else if (size_t(cid) < valori.size())
                Aggiungi(imp, valori[size_t(cid)]);
            else
                Predefinito(imp, m_predefiniti[size_t(cid)]); // a column added after the row was written
        }
        return imp.Valore();
    }

    static void Predefinito(ImprontaValori& imp, const Tenuto& t) {
        switch (t.tipo) {
        case SQLITE_INTEGER: return imp.Intero(t.intero);
        case SQLITE_FLOAT: return imp.Reale(t.reale);
        case SQLITE_TEXT: return imp.Testo(t.byte.data(), qint64(t.byte.size()));
        case SQLITE_BLOB: return imp.Blob(t.byte.data(), qint64(t.byte.size()));
        default: return imp.Nullo();
        }
    }

    // The record's values bound to a statement from its parameter `primo` on.
    void Lega(sqlite3_stmt* st, int primo, qint64 rowid, const std::vector<Valore>& valori) const {
        for (size_t i = 0; i < valori.size(); ++i) {
            const Valore& v = valori[i];
            const int k = primo + int(i);
            if (int(i) == m_alias)
                sqlite3_bind_int64(st, k, rowid);
            else if (v.tipo == 0)
                sqlite3_bind_null(st, k);
            else if (v.tipo <= 6 || v.tipo == 8 || v.tipo == 9)
                sqlite3_bind_int64(st, k, InteroDi(v));
            else if (v.tipo == 7)
                sqlite3_bind_double(st, k, RealeDi(v));
            else if (v.tipo % 2 == 0)
                sqlite3_bind_blob(st, k, v.dati, int(v.n), SQLITE_TRANSIENT);
            else
                sqlite3_bind_text(st, k, reinterpret_cast<const char*>(v.dati), int(v.n), SQLITE_TRANSIENT);
        }
    }

    // The row into the table, its row id kept; false when the table holds its row id or
    // a unique value of it already.
    bool Inserisci(qint64 rowid, const std::vector<Valore>& valori) {
        sqlite3_stmt* st = Inserimento(int(valori.size()));
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        if (m_alias < 0) sqlite3_bind_int64(st, 1, rowid);
        Lega(st, m_alias < 0 ? 2 : 1, rowid, valori);
        Passo(st);
        if (sqlite3_changes(m_db) == 0) return false;
        ++m_copiate;
        return true;
    }

    // A row of a leaf no tree reached, placed in this table.
    void Copia(qint64 rowid, QByteArray& record) {
        std::vector<Valore> valori;
        // Not one of the rows of the tree's walk, which a scan of the tree counts too.
        if (!Valori(record, valori)) return;
        if (!Inserisci(rowid, valori))
            MettiDaParte(rowid, valori, QStringLiteral("un'altra riga della tabella ha la stessa chiave"));
    }

    // The table of the rows set aside, beside the table in the recovered file: its
    // columns without keys, why each row is there and the row id it had.
    void TabellaAParte() {
        if (m_aParte) return;
        m_esito.tabellaMesseDaParte = m_tabella + QStringLiteral(" (righe messe da parte)");
        QStringList colonne{Citato(kColonnaMotivo) + QStringLiteral(" TEXT"),
                            Citato(kColonnaRiga) + QStringLiteral(" INTEGER")};
        QStringList segni{QStringLiteral("?"), QStringLiteral("?")};
        for (int i = 0; i < m_colonne.size(); ++i) {
            colonne << Citato(m_colonne[i]) + QLatin1Char(' ') + m_tipi[i];
            segni << QStringLiteral("?");
        }
        sqlite3_stmt* crea = Prepara(
            QStringLiteral("CREATE TABLE %1.%2 (%3)")
                .arg(Citato(m_schema), Citato(m_esito.tabellaMesseDaParte), colonne.join(QStringLiteral(", "))));
        Passo(crea);
        sqlite3_finalize(crea);
        m_aParte =
            Prepara(QStringLiteral("INSERT INTO %1.%2 VALUES (%3)")
                        .arg(Citato(m_schema), Citato(m_esito.tabellaMesseDaParte), segni.join(QStringLiteral(", "))));
    }
    void MettiDaParte(qint64 rowid, const std::vector<Valore>& valori, const QString& motivo) {
        TabellaAParte();
        sqlite3_clear_bindings(m_aParte);
        const QByteArray m = motivo.toUtf8();
        sqlite3_bind_text(m_aParte, 1, m.constData(), int(m.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(m_aParte, 2, rowid);
        Lega(m_aParte, 3, rowid, valori);
        Passo(m_aParte);
    }
    // A row copied into the table moved to the table of the rows set aside.
    void Sposta(qint64 rowid, const QString& motivo) {
        TabellaAParte();
        sqlite3_stmt* sposta =
            Prepara(QStringLiteral("INSERT INTO %1.%2 SELECT ?, rowid, * FROM %1.%3 WHERE rowid = ?")
                        .arg(Citato(m_schema), Citato(m_esito.tabellaMesseDaParte), Citato(m_tabella)));
        const QByteArray m = motivo.toUtf8();
        sqlite3_bind_text(sposta, 1, m.constData(), int(m.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(sposta, 2, rowid);
        Passo(sposta);
        sqlite3_finalize(sposta);
        sqlite3_stmt* via =
            Prepara(QStringLiteral("DELETE FROM %1.%2 WHERE rowid = ?").arg(Citato(m_schema), Citato(m_tabella)));
        sqlite3_bind_int64(via, 1, rowid);
        Passo(via);
        m_copiate -= sqlite3_changes(m_db);
        sqlite3_finalize(via);
    }

    // A row of the first `valori` columns (those a row written before later columns
    // were added holds); the row id kept, so that the table's indexes tell what was lost.
    sqlite3_stmt* Inserimento(int valori) {
        if (sqlite3_stmt* st = m_inserimenti.value(valori)) return st;
        QStringList nomi, segni;
        if (m_alias < 0) {
            nomi << QStringLiteral("rowid");
            segni << QStringLiteral("?");
        }
        for (int i = 0; i < valori; ++i) {
            nomi << Citato(m_colonne[i]);
            segni << QStringLiteral("?");
        }
        sqlite3_stmt* st = Prepara(QStringLiteral("INSERT OR IGNORE INTO %1.%2 (%3) VALUES (%4)")
                                       .arg(Citato(m_schema), Citato(m_tabella), nomi.join(QStringLiteral(", ")),
                                            segni.join(QStringLiteral(", "))));
        m_inserimenti.insert(valori, st);
        return st;
    }

    File& m_file;
    int m_numero;
    sqlite3* m_db;
    QString m_tabella, m_schema;
    QStringList m_colonne, m_tipi, m_default;
    std::vector<Tenuto> m_predefiniti; // each column's default, as stored
    std::vector<char> m_affinita;
    int m_alias = -1; // the column that is the row id, if any
    qint64 m_illeggibili = 0, m_copiate = 0, m_lette = 0;
    std::vector<Indice> m_indici;
    std::vector<Limiti> m_buchi;        // the spans of row ids of the parts of the tree that could not be read
    bool m_fuoriAlbero = false;         // a leaf of its shape no tree reaches, no witness to say whose
    std::vector<Limiti> m_messeDaParte; // those of the leaves with a row set aside or not read
    QHash<int, sqlite3_stmt*> m_inserimenti;
    sqlite3_stmt* m_aParte = nullptr;
    sqlite3_stmt* m_dubbia = nullptr;
    sqlite3_stmt* m_tenuta = nullptr;
    TabellaRecuperata m_esito;
};

} // namespace

namespace {

// The schema's tree from page 1: every page of a table kind, reached once, its row ids
// inside the bounds its parent gives and growing; the rows it holds counted.
bool AlberoIntero(const File& file, qint64 n, const Limiti& limiti, int profondita, std::vector<bool>& viste,
                  qint64& righe) {
    if (profondita > 64 || n < 1 || n > file.pagine || viste[size_t(n)]) return false;
    viste[size_t(n)] = true;
    const QByteArray b = file.Leggi(n);
    if (b.isEmpty()) return false;
    const Byte* p = reinterpret_cast<const Byte*>(b.constData());
    const int h = n == 1 ? 100 : 0;
    const bool interna = p[h] == 0x05;
    if (!interna && p[h] != 0x0D) return false;
    const int testata = h + (interna ? 12 : 8), celle = int(Be(p + h + 3, 2));
    if (testata + 2 * celle > file.utile) return false;
    Limiti figlio = limiti;
    for (int i = 0; i < celle; ++i) {
        const int inizio = int(Be(p + testata + 2 * i, 2));
        if (inizio < testata + 2 * celle || inizio + 5 > file.utile) return false;
        const Byte* q = p + inizio + (interna ? 4 : 0);
        quint64 lunghezza = 0, chiave = 0;
        if (!interna && !Varint(q, p + file.utile, lunghezza)) return false;
        if (!Varint(q, p + file.utile, chiave) || !limiti.Tiene(qint64(chiave)) ||
            (figlio.conMinimo && qint64(chiave) <= figlio.minimo))
            return false;
        if (interna) {
            figlio.massimo = qint64(chiave);
            if (!AlberoIntero(file, Be(p + inizio, 4), figlio, profondita + 1, viste, righe)) return false;
        } else {
            ++righe;
        }
        figlio.minimo = qint64(chiave);
        figlio.conMinimo = true;
    }
    if (!interna) return true;
    figlio.massimo = limiti.massimo;
    return AlberoIntero(file, Be(p + h + 8, 4), figlio, profondita + 1, viste, righe);
}

} // namespace

bool SchemaIntero(Connection& cn) {
    try {
        const File file(cn, -1);
        std::vector<bool> viste(size_t(file.pagine + 1), false);
        qint64 righe = 0;
        if (!AlberoIntero(file, 1, Limiti(), 0, viste, righe)) return false;
        sqlite3_stmt* st = nullptr;
        sqlite3* db = sqliteHandle(cn);
        qint64 contate = -1;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM main.sqlite_master", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            contate = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return contate == righe;
    } catch (const DbError&) {
        return false;
    }
}

TabellaRecuperata RecuperaSenzaRowid(Connection& cn, const QString& tabella, const QString& schema) {
    sqlite3* db = sqliteHandle(cn);
    const auto prepara = [db, &tabella](const QString& sql) {
        sqlite3_stmt* st = nullptr;
        const QByteArray t = sql.toUtf8();
        if (sqlite3_prepare_v2(db, t.constData(), int(t.size()), &st, nullptr) != SQLITE_OK) {
            const QString e = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(st);
            values::raise(dberr::Generic, QStringLiteral("%1: %2").arg(tabella, e));
        }
        return st;
    };
    const auto esegui = [&](const QString& sql) {
        sqlite3_stmt* st = prepara(sql);
        const int rc = sqlite3_step(st);
        const qint64 n = sqlite3_changes64(db);
        const QString e = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) values::raise(dberr::Generic, QStringLiteral("%1: %2").arg(tabella, e));
        return n;
    };
    TabellaRecuperata r;
    r.nome = tabella;
    // The key's columns, with their order and collation.
    QString chiave;
    {
        sqlite3_stmt* st = prepara(QStringLiteral("PRAGMA main.index_list(%1)").arg(Citato(tabella)));
        while (sqlite3_step(st) == SQLITE_ROW)
            if (qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)), "pk") == 0) chiave = Testo(st, 1);
        sqlite3_finalize(st);
    }
    QStringList colonne;
    std::vector<QString> collazioni;
    std::vector<bool> discendenti;
    {
        sqlite3_stmt* st = prepara(QStringLiteral("PRAGMA main.index_xinfo(%1)").arg(Citato(chiave)));
        while (sqlite3_step(st) == SQLITE_ROW)
            if (sqlite3_column_int(st, 5) != 0) {
                colonne << Citato(Testo(st, 2));
                discendenti.push_back(sqlite3_column_int(st, 3) != 0);
                collazioni.push_back(Testo(st, 4));
            }
        sqlite3_finalize(st);
    }
    // Its own tree read in its order (through its key, never a covering index of it,
    // which reads in the index's): a page of another tree in it breaks the order.
    bool ordinato = !colonne.isEmpty();
    if (ordinato) {
        sqlite3_stmt* st =
            prepara(QStringLiteral("SELECT %1 FROM main.%2 INDEXED BY %3")
                        .arg(colonne.join(QStringLiteral(", ")), Citato(tabella), Citato(chiave)));
        std::vector<Tenuto> prima(size_t(colonne.size())), ora(size_t(colonne.size()));
        bool primo = true;
        int rc;
        while (ordinato && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            for (size_t k = 0; k < ora.size(); ++k) ora[k].Da(st, int(k));
            int c = 0;
            for (size_t k = 0; !primo && c == 0 && k < ora.size(); ++k)
                c = Ordine(prima[k], ora[k], collazioni[k]) * (discendenti[k] ? -1 : 1);
            if (!primo && c >= 0) ordinato = false;
            prima.swap(ora);
            primo = false;
        }
        const QString e = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
        if (ordinato && rc != SQLITE_DONE) values::raise(dberr::Generic, QStringLiteral("%1: %2").arg(tabella, e));
    }
    if (ordinato) {
        r.recuperate =
            esegui(QStringLiteral("INSERT INTO %1.%2 SELECT * FROM main.%2 INDEXED BY %3")
                       .arg(Citato(schema), Citato(tabella), Citato(chiave)));
        r.perdute = 0;
        return r;
    }
    // Which of its rows are its own cannot be told: every one set aside, none lost.
    r.tabellaMesseDaParte = tabella + QStringLiteral(" (righe messe da parte)");
    QStringList definizioni{Citato(kColonnaMotivo) + QStringLiteral(" TEXT")};
    {
        sqlite3_stmt* st = prepara(QStringLiteral("PRAGMA main.table_info(%1)").arg(Citato(tabella)));
        while (sqlite3_step(st) == SQLITE_ROW) definizioni << Citato(Testo(st, 1)) + QLatin1Char(' ') + Testo(st, 2);
        sqlite3_finalize(st);
    }
    esegui(QStringLiteral("CREATE TABLE %1.%2 (%3)")
               .arg(Citato(schema), Citato(r.tabellaMesseDaParte), definizioni.join(QStringLiteral(", "))));
    r.messeDaParte =
        esegui(QStringLiteral("INSERT INTO %1.%2 SELECT 'le pagine della tabella non si leggono nel loro ordine', * "
                              "FROM main.%3")
                   .arg(Citato(schema), Citato(r.tabellaMesseDaParte), Citato(tabella)));
    r.perdute = -1;
    return r;
}

std::vector<TabellaRecuperata> RecuperaTabelle(Connection& cn, const QStringList& tabelle, const QString& schema,
                                               qint64 dimensione, const QStringList& nonElencate) {
    sqlite3* db = sqliteHandle(cn);
    // The work tables on disk: the recovery's memory does not grow with the file. The
    // caller's setting comes back after.
    QByteArray primaStore = "PRAGMA temp_store = ";
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA temp_store", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            primaStore += QByteArray::number(sqlite3_column_int(st, 0));
        else
            primaStore += "MEMORY";
        sqlite3_finalize(st);
    }
    sqlite3_exec(db, "PRAGMA temp_store = FILE", nullptr, nullptr, nullptr);
    const bool propria = sqlite3_get_autocommit(db) != 0;
    std::vector<TabellaRecuperata> esito;
    try {
        File file(cn, dimensione);
        // The pages of the trees that are not the tables', first: never taken for a row's.
        // Page 1 holds the schema's tree, which the walk of a table never takes.
        file.Segna(1, false, 1);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT type, name, rootpage, sql FROM main.sqlite_master WHERE rootpage > 0", -1,
                               &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                if (tabelle.contains(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)))))
                    continue;
                const bool indice = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "index") == 0 ||
                                    Testo(st, 3).contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive);
                file.Segna(sqlite3_column_int64(st, 2), indice, quint32(sqlite3_column_int64(st, 2)));
            }
        sqlite3_finalize(st);
        std::vector<std::unique_ptr<Tavola>> tavole;
        for (const QString& t : tabelle) {
            tavole.push_back(std::make_unique<Tavola>(file, int(tavole.size()), t, schema));
            tavole.back()->LeggiIndici();
        }
        for (const QString& t : nonElencate) {
            tavole.push_back(std::make_unique<Tavola>(file, int(tavole.size()), t, schema, false));
            tavole.back()->LeggiIndici();
        }
        // A page two tables' trees reach (a page of one written over the other's, which
        // points into it) belongs to the table whose rows its leaves are: the one whose
        // indexes know them, else the one of their shape, else the first.
        {
            std::vector<qint32> giunte(size_t(file.pagine + 1), -1);
            QHash<qint64, QList<int>> contese;
            for (const auto& t : tavole) t->Raggiungi(t->Radice(), giunte, contese);
            for (auto it = contese.cbegin(); it != contese.cend(); ++it) {
                const QByteArray foglia = file.PrimaFoglia(it.key());
                int migliore = it.value().front(), punti = -1;
                bool pari = false;
                for (int t : it.value()) {
                    const int a = foglia.isEmpty() ? 0 : tavole[size_t(t)]->Adatta(foglia);
                    if (a > punti) {
                        punti = a;
                        migliore = t;
                        pari = false;
                    } else if (a == punti) {
                        pari = true;
                    }
                }
                file.padroni.insert(it.key(), pari ? it.value().front() : migliore);
            }
        }
        // The walk reads the file's pages itself, never through the engine: one
        // transaction for all its writes (the new file, the work tables), not one a row.
        if (propria) sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const auto& t : tavole) t->Albero();
        const std::vector<bool> libere = file.Libere();
        // An index page no tree reaches (an index's page written over by another of its
        // pages, its own root by its leaf): an index whose entries have its shape may
        // have lost it, and is in doubt.
        {
            QSet<int> campi;
            for (qint64 n = 2; n <= file.pagine; ++n) {
                if (file.stato[size_t(n)] != Libera || libere[size_t(n)]) continue;
                const QByteArray b = file.Leggi(n);
                if (const int c = CampiDiIndice(b, file.utile); c > 0) campi.insert(c);
            }
            if (!campi.isEmpty())
                for (const auto& t : tavole) t->InDubbio(campi);
        }
        for (const auto& t : tavole) t->Giudica();
        // Leaves that no tree reached: taken back by the table whose believed indexes name
        // every row of the leaf with its values, when exactly one does. A leaf of deleted
        // rows (free, its list lost) or of a table not asked for is named by no index of
        // these; one of a table's shape that no index can place leaves that table's count
        // of lost rows unknown.
        {
            Celle celle, trovate;
            for (qint64 n = 2; n <= file.pagine; ++n) {
                if (file.stato[size_t(n)] != Libera || libere[size_t(n)]) continue;
                const QByteArray b = file.Leggi(n);
                if (b.isEmpty() || static_cast<Byte>(b[0]) != 0x0D || Be(reinterpret_cast<const Byte*>(b.constData()) + 3, 2) == 0)
                    continue;
                Tavola* a = nullptr;
                int quante = 0;
                for (const auto& t : tavole)
                    if (t->Riconosce(reinterpret_cast<const Byte*>(b.constData()), celle)) {
                        a = t.get();
                        ++quante;
                        trovate.swap(celle);
                    }
                if (quante == 1) a->Prendi(n, trovate);
            }
        }
        // The trees of the tables the file no longer lists: a page of a table's kind that
        // no tree reaches and no such page points to, whose first leaf has exactly the
        // columns and the shape of one of them, and of no table listed that lost pages.
        if (!nonElencate.isEmpty()) {
            std::vector<bool> puntate(size_t(file.pagine + 1), false);
            std::vector<qint64> orfane;
            for (qint64 n = 2; n <= file.pagine; ++n) {
                if (file.stato[size_t(n)] != Libera || libere[size_t(n)]) continue;
                const QByteArray b = file.Leggi(n);
                if (b.isEmpty()) continue;
                const Byte* p = reinterpret_cast<const Byte*>(b.constData());
                if (p[0] != 0x05 && p[0] != 0x0D) continue;
                orfane.push_back(n);
                if (p[0] != 0x05) continue;
                const int celle = int(Be(p + 3, 2));
                if (12 + 2 * celle > file.utile) continue;
                for (int i = 0; i <= celle; ++i) {
                    const int inizio = i < celle ? int(Be(p + 12 + 2 * i, 2)) : 8;
                    if (i < celle && (inizio < 12 + 2 * celle || inizio + 4 > file.utile)) continue;
                    const qint64 figlio = Be(p + inizio, 4);
                    if (figlio >= 1 && figlio <= file.pagine) puntate[size_t(figlio)] = true;
                }
            }
            for (qint64 n : orfane) {
                if (puntate[size_t(n)] || file.stato[size_t(n)] != Libera) continue;
                const QByteArray foglia = file.PrimaFoglia(n);
                if (foglia.isEmpty()) continue;
                const Byte* p = reinterpret_cast<const Byte*>(foglia.constData());
                Tavola* a = nullptr;
                int quante = 0;
                for (const auto& t : tavole) {
                    // A table listed may claim it only when it lost pages and has no index
                    // that would have placed it already.
                    if (t->Elencata() ? t->Guasta() && t->SenzaTestimoni() && t->DellaSuaForma(p)
                                      : t->TuttaDellaSuaForma(p)) {
                        a = t.get();
                        quante += t->Elencata() ? 2 : 1;
                    }
                }
                if (quante == 1) a->AlberoRitrovato(n);
            }
        }
        // The leaves still out of every tree that are no copy of rows kept: a table of
        // their shape that no index can speak for may have lost them.
        for (qint64 n = 2; n <= file.pagine; ++n) {
            if (file.stato[size_t(n)] != Libera || libere[size_t(n)]) continue;
            const QByteArray b = file.Leggi(n);
            if (b.isEmpty()) continue;
            const Byte* p = reinterpret_cast<const Byte*>(b.constData());
            if (p[0] != 0x0D ||
                std::any_of(tavole.begin(), tavole.end(), [&](const std::unique_ptr<Tavola>& t) { return t->TieneTutte(p); }))
                continue;
            for (const auto& t : tavole)
                if (t->SenzaTestimoni() && t->DellaSuaForma(p)) t->FuoriAlbero();
        }
        for (const auto& t : tavole) t->MettiDaParteIgnote();
        for (const Riga& r : file.contese)
            if (r.tavola >= 0 && size_t(r.tavola) < tavole.size()) tavole[size_t(r.tavola)]->RigaContesa(r.rowid);
        if (propria && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
            values::raise(dberr::Generic, QString::fromUtf8(sqlite3_errmsg(db)));
        // A scan of the damaged file's tables: outside the transaction.
        for (const auto& t : tavole) esito.push_back(t->Esito());
    } catch (...) {
        if (propria && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_exec(db, primaStore.constData(), nullptr, nullptr, nullptr);
        throw;
    }
    sqlite3_exec(db, primaStore.constData(), nullptr, nullptr, nullptr);
    return esito;
}

} // namespace ravo::db
