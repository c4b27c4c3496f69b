// The rows of a damaged table read page by page; see RecuperoPagine.h. The pages
// are those of the engine's file format: a table is a tree of interior pages (child
// page numbers) over leaf pages (cells of a row id and a record), a record's end
// spilling into a chain of overflow pages.
#include "db/RecuperoPagine.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SqliteFile.h"
#include "db/Values.h"
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <sqlite3.h>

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

QString Citato(const QString& nome) {
    QString n = nome;
    n.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QStringLiteral("\"") + n + QStringLiteral("\"");
}

// The file's pages, and those a walk has reached (a page is read for one table only).
struct File {
    Connection& cn;
    qint64 pagina = 0, utile = 0, pagine = 0, tagliata = 0;
    QSet<qint64> viste;

    File(Connection& c, qint64 dimensione) : cn(c) {
        const QByteArray h = SqliteFileBytes(cn, 0, 100);
        if (h.size() < 100) values::raise(dberr::Damaged, QStringLiteral("la testata del file non si legge"));
        const Byte* t = reinterpret_cast<const Byte*>(h.constData());
        pagina = Be(t + 16, 2) == 1 ? 65536 : Be(t + 16, 2);
        utile = pagina - t[20];
        pagine = SqliteFileSize(cn) / pagina;
        if (pagina < 512 || utile < 480 || Be(t + 56, 4) > 1)
            values::raise(dberr::Damaged, QStringLiteral("la testata del file non si legge"));
        if (dimensione > 0 && dimensione % pagina != 0) tagliata = dimensione / pagina + 1;
    }
    QByteArray Leggi(qint64 n) const {
        if (n < 1 || n > pagine || n == tagliata) return {};
        const QByteArray b = SqliteFileBytes(cn, (n - 1) * pagina, pagina);
        return b.size() == pagina ? b : QByteArray();
    }
    // The pages of a tree no table's rows are read from (the schema, an index, the
    // engine's own tables): none of them is taken for a lost leaf of a table.
    void Segna(qint64 n, int profondita = 0) {
        if (profondita > 64 || viste.contains(n)) return;
        const QByteArray b = Leggi(n);
        if (b.isEmpty()) return;
        viste.insert(n);
        const Byte* p = reinterpret_cast<const Byte*>(b.constData());
        const int h = n == 1 ? 100 : 0;
        if (p[h] != 0x02 && p[h] != 0x05) return;
        const int testata = h + 12;
        const int celle = int(Be(p + h + 3, 2));
        if (testata + 2 * celle > utile) return;
        for (int i = 0; i < celle; ++i) {
            const int inizio = int(Be(p + testata + 2 * i, 2));
            if (inizio >= testata + 2 * celle && inizio + 4 <= utile) Segna(Be(p + inizio, 4), profondita + 1);
        }
        Segna(Be(p + h + 8, 4), profondita + 1);
    }
    // The pages on the list of free ones (as far as it can be read): never a table's.
    QSet<qint64> Libere() const {
        QSet<qint64> libere;
        const QByteArray h = SqliteFileBytes(cn, 0, 100);
        qint64 tronco = Be(reinterpret_cast<const Byte*>(h.constData()) + 32, 4);
        while (tronco > 0 && !libere.contains(tronco)) {
            libere.insert(tronco);
            const QByteArray b = Leggi(tronco);
            if (b.isEmpty()) break;
            const Byte* p = reinterpret_cast<const Byte*>(b.constData());
            const qint64 foglie = std::min<qint64>(Be(p + 4, 4), (utile - 8) / 4);
            for (qint64 i = 0; i < foglie; ++i) libere.insert(Be(p + 8 + 4 * i, 4));
            tronco = Be(p, 4);
        }
        return libere;
    }
};

// A stored value as an index compares it: a real with a whole value is the integer
// (the file keeps it so in a record), a text or a blob its bytes.
class Impronta {
public:
    void Nullo() { Mescola(0, nullptr, 0); }
    void Intero(qint64 v) { Mescola(1, &v, sizeof v); }
    void Reale(double d) {
        if (d >= -9.2233720368547758e18 && d < 9.2233720368547758e18 && double(qint64(d)) == d)
            return Intero(qint64(d));
        Mescola(2, &d, sizeof d);
    }
    void Testo(const void* p, qint64 n) { Mescola(3, p, n); }
    void Blob(const void* p, qint64 n) { Mescola(4, p, n); }
    // A column of a statement's row.
    void Colonna(sqlite3_stmt* st, int i) {
        switch (sqlite3_column_type(st, i)) {
        case SQLITE_INTEGER: return Intero(sqlite3_column_int64(st, i));
        case SQLITE_FLOAT: return Reale(sqlite3_column_double(st, i));
        case SQLITE_TEXT: {
            const unsigned char* t = sqlite3_column_text(st, i);
            return Testo(t, sqlite3_column_bytes(st, i));
        }
        case SQLITE_BLOB: {
            const void* b = sqlite3_column_blob(st, i);
            return Blob(b, sqlite3_column_bytes(st, i));
        }
        default: return Nullo();
        }
    }
    quint64 Valore() const {
        quint64 h = m_h;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        return h;
    }

private:
    void Mescola(int segno, const void* p, qint64 n) {
        Byte(quint8(segno));
        for (int i = 0; i < 8; ++i) Byte(quint8(quint64(n) >> (8 * i)));
        for (qint64 i = 0; i < n; ++i) Byte(static_cast<const unsigned char*>(p)[i]);
    }
    void Byte(quint8 b) { m_h = (m_h ^ b) * 0x100000001b3ULL; }
    quint64 m_h = 0xcbf29ce484222325ULL;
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

void Aggiungi(Impronta& i, const Valore& v) {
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
    return !valori.empty();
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
    k.testo = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))).trimmed();
    return k;
}

// An index of a table, as it reads: the row id and the values of each of its entries.
struct Indice {
    QString nome;
    std::vector<int> colonne;                     // of the table, in the index's order
    std::vector<std::pair<qint64, quint64>> voci; // row id, imprint of the values; sorted
    bool Conosce(qint64 rowid, quint64 impronta) const {
        auto i = std::lower_bound(voci.begin(), voci.end(), std::make_pair(rowid, quint64(0)));
        for (; i != voci.end() && i->first == rowid; ++i)
            if (i->second == impronta) return true;
        return false;
    }
};

using Celle = std::vector<std::pair<qint64, QByteArray>>;

class Tavola {
public:
    Tavola(File& file, const QString& tabella, const QString& schema)
        : m_file(file), m_db(sqliteHandle(file.cn)), m_tabella(tabella), m_schema(schema) {
        m_esito.nome = tabella;
        Colonne();
    }
    ~Tavola() {
        for (sqlite3_stmt* st : std::as_const(m_inserimenti)) sqlite3_finalize(st);
    }
    Tavola(const Tavola&) = delete;
    Tavola& operator=(const Tavola&) = delete;

    void Albero() {
        const qint64 radice = Intero(
            QStringLiteral("SELECT rootpage FROM main.sqlite_master WHERE type = 'table' AND name = ?"), m_tabella);
        Pagina(radice, 0);
    }
    bool Guasta() const { return m_illeggibili > 0; }

    // Every index of the table that reads whole, through the engine (the index only,
    // never the table's pages): the primary key first, then the unique ones.
    void LeggiIndici() {
        sqlite3_stmt* lista = Prepara(QStringLiteral("PRAGMA main.index_list(%1)").arg(Citato(m_tabella)));
        std::multimap<int, QString> ordinati;
        while (sqlite3_step(lista) == SQLITE_ROW) {
            if (sqlite3_column_int(lista, 4) != 0) continue; // partial: it does not name every row
            const bool chiave = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(lista, 3)), "pk") == 0;
            ordinati.emplace(chiave                         ? 0
                             : sqlite3_column_int(lista, 2) ? 1
                                                            : 2,
                             QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(lista, 1))));
        }
        sqlite3_finalize(lista);
        for (const auto& [ordine, nome] : ordinati) {
            Indice indice;
            indice.nome = nome;
            sqlite3_stmt* info = Prepara(QStringLiteral("PRAGMA main.index_info(%1)").arg(Citato(nome)));
            bool semplice = true;
            while (sqlite3_step(info) == SQLITE_ROW) {
                const int cid = sqlite3_column_int(info, 1);
                if (cid < 0 || cid >= m_colonne.size())
                    semplice = false;
                else
                    indice.colonne.push_back(cid);
            }
            sqlite3_finalize(info);
            if (!semplice || indice.colonne.empty()) continue;
            QStringList nomi{QStringLiteral("rowid")};
            for (int cid : indice.colonne) nomi << Citato(m_colonne[cid]);
            const QString sql = QStringLiteral("SELECT %1 FROM main.%2 INDEXED BY %3")
                                    .arg(nomi.join(QStringLiteral(", ")), Citato(m_tabella), Citato(nome));
            if (!Coprente(sql)) continue;
            sqlite3_stmt* st = Prepara(sql);
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                Impronta i;
                for (int c = 1; c <= int(indice.colonne.size()); ++c) i.Colonna(st, c);
                indice.voci.emplace_back(sqlite3_column_int64(st, 0), i.Valore());
            }
            sqlite3_finalize(st);
            if (rc != SQLITE_DONE) continue; // damaged too: it tells nothing
            std::sort(indice.voci.begin(), indice.voci.end());
            if (m_indici.empty()) m_esito.colonnaChiave = m_colonne[indice.colonne.front()];
            m_indici.push_back(std::move(indice));
        }
    }

    // The cells of a leaf no tree reaches, when it can be placed in this table: every
    // index of the table that reads names each row of it, with its values.
    bool Riconosce(const Byte* p, Celle& celle) {
        celle.clear();
        if (m_indici.empty() || p[0] != 0x0D) return false;
        const int testata = 8;
        const int n = int(Be(p + 3, 2));
        if (n == 0 || testata + 2 * n > m_file.utile) return false;
        std::vector<Valore> valori;
        for (int i = 0; i < n; ++i) {
            const int inizio = int(Be(p + testata + 2 * i, 2));
            qint64 rowid = 0;
            QByteArray record;
            if (inizio < testata + 2 * n || inizio >= m_file.utile || !LeggiCella(p, inizio, rowid, record))
                return false;
            if (!Valori(record, valori) || !Adatti(valori)) return false;
            for (const Indice& indice : m_indici) {
                Impronta imp;
                for (int cid : indice.colonne) {
                    if (cid == m_alias)
                        imp.Intero(rowid);
                    else if (size_t(cid) < valori.size())
                        Aggiungi(imp, valori[size_t(cid)]);
                    else
                        return false; // a column the row does not hold: its default cannot be told here
                }
                if (!indice.Conosce(rowid, imp.Valore())) return false;
            }
            celle.emplace_back(rowid, std::move(record));
        }
        return true;
    }
    void Prendi(qint64 n, const Celle& celle) {
        m_file.viste.insert(n);
        for (const auto& [rowid, record] : celle) Copia(rowid, record);
    }

    // The copied rows held against the indexes that read: those an index does not
    // know taken out again, those an index names and no page held counted lost.
    void Confronta() {
        if (m_indici.empty()) return;
        std::vector<qint64> tenute, fuori;
        std::vector<Chiave> chiaviFuori;
        const int chiave = m_indici.front().colonne.front();
        sqlite3_stmt* st =
            Prepara(QStringLiteral("SELECT rowid, * FROM %1.%2").arg(Citato(m_schema), Citato(m_tabella)));
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const qint64 rowid = sqlite3_column_int64(st, 0);
            bool nota = true;
            for (const Indice& indice : m_indici) {
                Impronta imp;
                for (int cid : indice.colonne) imp.Colonna(st, cid + 1);
                if (!indice.Conosce(rowid, imp.Valore())) {
                    nota = false;
                    break;
                }
            }
            if (nota) {
                tenute.push_back(rowid);
            } else {
                fuori.push_back(rowid);
                chiaviFuori.push_back(ChiaveDi(st, chiave + 1));
            }
        }
        const QString errore = rc == SQLITE_DONE ? QString() : QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_finalize(st);
        if (!errore.isEmpty()) values::raise(dberr::Generic, QStringLiteral("%1: %2").arg(m_tabella, errore));
        if (!fuori.empty()) {
            sqlite3_stmt* via =
                Prepara(QStringLiteral("DELETE FROM %1.%2 WHERE rowid = ?").arg(Citato(m_schema), Citato(m_tabella)));
            for (qint64 rowid : fuori) {
                sqlite3_bind_int64(via, 1, rowid);
                const int esito = sqlite3_step(via);
                sqlite3_reset(via);
                if (esito != SQLITE_DONE) {
                    sqlite3_finalize(via);
                    values::raise(dberr::Generic,
                                  QStringLiteral("%1: %2").arg(m_tabella, QString::fromUtf8(sqlite3_errmsg(m_db))));
                }
            }
            sqlite3_finalize(via);
            m_copiate -= qint64(fuori.size());
            m_esito.messeDaParte = qint64(fuori.size());
            std::sort(chiaviFuori.begin(), chiaviFuori.end());
            chiaviFuori.erase(std::unique(chiaviFuori.begin(), chiaviFuori.end()), chiaviFuori.end());
            for (size_t i = 0; i < chiaviFuori.size() && i < 20; ++i)
                m_esito.chiaviMesseDaParte << chiaviFuori[i].testo;
        }
        std::sort(tenute.begin(), tenute.end());
        std::vector<qint64> perdute;
        for (const Indice& indice : m_indici)
            for (const auto& [rowid, impronta] : indice.voci)
                if (!std::binary_search(tenute.begin(), tenute.end(), rowid)) perdute.push_back(rowid);
        std::sort(perdute.begin(), perdute.end());
        perdute.erase(std::unique(perdute.begin(), perdute.end()), perdute.end());
        m_esito.perdute = qint64(perdute.size());
        if (!perdute.empty()) {
            // Named by the first index, in its order: it read whole a moment ago.
            const Indice& primo = m_indici.front();
            sqlite3_stmt* nomi = Prepara(QStringLiteral("SELECT rowid, %1 FROM main.%2 INDEXED BY %3")
                                             .arg(Citato(m_colonne[chiave]), Citato(m_tabella), Citato(primo.nome)));
            std::vector<Chiave> chiavi;
            while (chiavi.size() < 20 && sqlite3_step(nomi) == SQLITE_ROW)
                if (std::binary_search(perdute.begin(), perdute.end(), sqlite3_column_int64(nomi, 0))) {
                    const Chiave k = ChiaveDi(nomi, 1);
                    if (chiavi.empty() || !(chiavi.back() == k)) chiavi.push_back(k);
                }
            sqlite3_finalize(nomi);
            for (const Chiave& k : chiavi) m_esito.chiaviPerdute << k.testo;
        }
    }

    TabellaRecuperata Esito() {
        m_esito.recuperate = m_copiate;
        m_esito.pagineIllegibili = m_illeggibili;
        if (m_illeggibili == 0) {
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
            if (m_indici.empty()) m_esito.perdute = 0;
        }
        return m_esito;
    }

private:
    void Colonne() {
        if (!m_colonne.isEmpty()) return;
        sqlite3_stmt* st = Prepara(QStringLiteral("PRAGMA main.table_info(%1)").arg(Citato(m_tabella)));
        int chiavi = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString nome = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
            const QString tipo = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2)));
            if (sqlite3_column_int(st, 5) > 0) {
                ++chiavi;
                if (tipo.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) m_alias = int(m_colonne.size());
            }
            m_colonne << nome;
        }
        sqlite3_finalize(st);
        if (chiavi != 1) m_alias = -1;
        if (m_colonne.isEmpty())
            values::raise(dberr::Generic, QStringLiteral("la tabella %1 non ha colonne").arg(m_tabella));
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

    // Whether the engine answers the statement from the index alone.
    bool Coprente(const QString& sql) {
        sqlite3_stmt* st = Prepara(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
        bool coprente = false;
        while (sqlite3_step(st) == SQLITE_ROW)
            if (QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)))
                    .contains(QLatin1String("COVERING INDEX")))
                coprente = true;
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

    // A page of the tree and the pages below it; a page that is none of the table's
    // kinds, or that points outside itself, is passed over (the cells of it that
    // can be read are kept). A page reached twice (a tree that points back into
    // itself) is read once.
    void Pagina(qint64 n, int profondita) {
        if (profondita > 64 || m_file.viste.contains(n)) {
            ++m_illeggibili;
            return;
        }
        m_file.viste.insert(n);
        const QByteArray b = m_file.Leggi(n);
        if (b.isEmpty()) {
            ++m_illeggibili;
            return;
        }
        const Byte* p = reinterpret_cast<const Byte*>(b.constData());
        const int h = n == 1 ? 100 : 0;
        if (p[h] == 0x0D) {
            if (!Foglia(p, h)) ++m_illeggibili;
            return;
        }
        if (p[h] != 0x05) {
            ++m_illeggibili;
            return;
        }
        const int testata = h + 12;
        const int celle = int(Be(p + h + 3, 2));
        bool guasta = testata + 2 * celle > m_file.utile;
        for (int i = 0; !guasta && i < celle; ++i) {
            const int inizio = int(Be(p + testata + 2 * i, 2));
            if (inizio < testata + 2 * celle || inizio + 4 > m_file.utile)
                guasta = true;
            else
                Pagina(Be(p + inizio, 4), profondita + 1);
        }
        Pagina(Be(p + h + 8, 4), profondita + 1);
        if (guasta) ++m_illeggibili;
    }

    // The cells of a leaf; false when one of them cannot be read whole (the others kept).
    bool Foglia(const Byte* p, int h) {
        if (p[h] != 0x0D) return false;
        const int testata = h + 8;
        const int celle = int(Be(p + h + 3, 2));
        if (testata + 2 * celle > m_file.utile) return false;
        bool intera = true;
        for (int i = 0; i < celle; ++i) {
            const int inizio = int(Be(p + testata + 2 * i, 2));
            qint64 rowid = 0;
            QByteArray record;
            if (inizio < testata + 2 * celle || inizio >= m_file.utile || !LeggiCella(p, inizio, rowid, record) ||
                !Copia(rowid, record))
                intera = false;
            else
                ++m_lette;
        }
        return intera;
    }

    // A leaf cell: its row id and whole record (its end from the overflow pages).
    bool LeggiCella(const Byte* p, int inizio, qint64& rowid, QByteArray& record) {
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
        if (locale < totale) {
            if (locale + 4 > fine - q) return false;
            qint64 seguente = Be(q + locale, 4);
            for (qint64 giri = 0; record.size() < totale; ++giri) {
                const QByteArray o = giri < m_file.pagine ? m_file.Leggi(seguente) : QByteArray();
                if (o.isEmpty()) return false;
                const Byte* op = reinterpret_cast<const Byte*>(o.constData());
                const qint64 quanti = std::min<qint64>(u - 4, totale - record.size());
                record.append(o.constData() + 4, int(quanti));
                seguente = Be(op, 4);
            }
        }
        return true;
    }

    // Values that fit the table: no more than its columns, the row id's column empty.
    bool Adatti(const std::vector<Valore>& valori) const {
        if (valori.size() > size_t(m_colonne.size())) return false;
        // A table whose row id is a column stores Null in its place.
        return m_alias < 0 || (size_t(m_alias) < valori.size() && valori[size_t(m_alias)].tipo == 0);
    }

    // The record's values bound to the insert of a row with as many columns.
    bool Copia(qint64 rowid, const QByteArray& record) {
        std::vector<Valore> valori;
        if (!Valori(record, valori) || !Adatti(valori)) return false;
        sqlite3_stmt* st = Inserimento(int(valori.size()));
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        const int primo = m_alias < 0 ? 2 : 1;
        if (m_alias < 0) sqlite3_bind_int64(st, 1, rowid);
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
        if (sqlite3_step(st) != SQLITE_DONE) {
            const QString e = QString::fromUtf8(sqlite3_errmsg(m_db));
            sqlite3_reset(st);
            values::raise(dberr::Generic, QStringLiteral("%1: %2").arg(m_tabella, e));
        }
        m_copiate += sqlite3_changes(m_db);
        return true;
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
    sqlite3* m_db;
    QString m_tabella, m_schema;
    QStringList m_colonne;
    int m_alias = -1; // the column that is the row id, if any
    qint64 m_illeggibili = 0, m_copiate = 0, m_lette = 0;
    std::vector<Indice> m_indici;
    QHash<int, sqlite3_stmt*> m_inserimenti;
    TabellaRecuperata m_esito;
};

} // namespace

std::vector<TabellaRecuperata> RecuperaTabelle(Connection& cn, const QStringList& tabelle, const QString& schema,
                                               qint64 dimensione) {
    File file(cn, dimensione);
    std::vector<std::unique_ptr<Tavola>> tavole;
    for (const QString& t : tabelle) {
        tavole.push_back(std::make_unique<Tavola>(file, t, schema));
        tavole.back()->Albero();
    }
    for (const auto& t : tavole) t->LeggiIndici();
    // Leaves that no tree reached: of the table that lost pages whose indexes name
    // every row of the leaf, when exactly one does. A leaf of deleted rows (free,
    // its list lost) or of a table not asked for is named by no index of these.
    std::vector<Tavola*> guaste;
    for (const auto& t : tavole)
        if (t->Guasta()) guaste.push_back(t.get());
    if (!guaste.empty()) {
        file.Segna(1);
        sqlite3* db = sqliteHandle(cn);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name, rootpage FROM main.sqlite_master WHERE rootpage > 0", -1, &st,
                               nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                if (!tabelle.contains(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))))
                    file.Segna(sqlite3_column_int64(st, 1));
        sqlite3_finalize(st);
        const QSet<qint64> libere = file.Libere();
        Celle celle, trovate;
        for (qint64 n = 2; n <= file.pagine; ++n) {
            if (file.viste.contains(n) || libere.contains(n)) continue;
            const QByteArray b = file.Leggi(n);
            if (b.isEmpty() || static_cast<Byte>(b[0]) != 0x0D) continue;
            Tavola* a = nullptr;
            int quante = 0;
            for (Tavola* t : guaste)
                if (t->Riconosce(reinterpret_cast<const Byte*>(b.constData()), celle)) {
                    a = t;
                    ++quante;
                    trovate.swap(celle);
                }
            if (quante == 1) a->Prendi(n, trovate);
        }
    }
    std::vector<TabellaRecuperata> esito;
    for (const auto& t : tavole) {
        t->Confronta();
        esito.push_back(t->Esito());
    }
    return esito;
}

} // namespace ravo::db
