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

// How many values the first row of a leaf holds (-1 when it cannot be read).
int ColonneDellaPrimaRiga(const Byte* p, qint64 utile) {
    if (Be(p + 3, 2) == 0) return -1;
    const qint64 inizio = Be(p + 8, 2);
    if (inizio < 10 || inizio >= utile) return -1;
    const Byte* q = p + inizio;
    const Byte* fine = p + utile;
    quint64 lunghezza = 0, rowid = 0, testata = 0;
    if (!Varint(q, fine, lunghezza) || !Varint(q, fine, rowid)) return -1;
    const Byte* r = q;
    if (!Varint(q, fine, testata) || r + testata > fine) return -1;
    int n = 0;
    for (quint64 t = 0; q < r + testata; ++n)
        if (!Varint(q, r + testata, t)) return -1;
    return n;
}

// The file's pages, and those a walk has reached (a page is read for one table only).
struct File {
    Connection& cn;
    qint64 pagina = 0, utile = 0, pagine = 0;
    QSet<qint64> viste;

    explicit File(Connection& c) : cn(c) {
        const QByteArray h = SqliteFileBytes(cn, 0, 100);
        if (h.size() < 100) values::raise(dberr::Damaged, QStringLiteral("la testata del file non si legge"));
        const Byte* t = reinterpret_cast<const Byte*>(h.constData());
        pagina = Be(t + 16, 2) == 1 ? 65536 : Be(t + 16, 2);
        utile = pagina - t[20];
        pagine = SqliteFileSize(cn) / pagina;
        if (pagina < 512 || utile < 480 || Be(t + 56, 4) > 1)
            values::raise(dberr::Damaged, QStringLiteral("la testata del file non si legge"));
    }
    QByteArray Leggi(qint64 n) const {
        if (n < 1 || n > pagine) return {};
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
        const qint64 radice = Intero(QStringLiteral("SELECT rootpage FROM main.sqlite_master WHERE type = 'table' AND name = ?"),
                                     m_tabella);
        Pagina(radice, 0);
    }
    // A leaf that no table's tree reaches any more (the page above it lost): its
    // rows, when they fit this table's columns.
    void Orfana(qint64 n) {
        const QByteArray b = m_file.Leggi(n);
        if (b.isEmpty()) return;
        m_file.viste.insert(n);
        Foglia(reinterpret_cast<const Byte*>(b.constData()), 0);
    }
    int NumeroColonne() const { return int(m_colonne.size()); }
    bool Guasta() const { return m_illeggibili > 0; }

    TabellaRecuperata Esito() {
        m_esito.recuperate = m_copiate;
        m_esito.pagineIllegibili = m_illeggibili;
        if (m_illeggibili == 0) {
            // Every page read: the walk must give what the engine's scan gives.
            const qint64 contate = Intero(QStringLiteral("SELECT count(*) FROM main.") + Citato(m_tabella), QString());
            if (contate != m_copiate)
                values::raise(dberr::Generic, QStringLiteral("la lettura per pagine di %1 dà %2 righe, la tabella ne ha %3")
                                                  .arg(m_tabella).arg(m_copiate).arg(contate));
            m_esito.perdute = 0;
        } else {
            Perdute(m_esito);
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
        if (m_colonne.isEmpty()) values::raise(dberr::Generic, QStringLiteral("la tabella %1 non ha colonne").arg(m_tabella));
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
    // can be read are kept).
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
            if (inizio < testata + 2 * celle || inizio + 4 > m_file.utile) guasta = true;
            else Pagina(Be(p + inizio, 4), profondita + 1);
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
            if (inizio < testata + 2 * celle || inizio >= m_file.utile || !Cella(p, inizio)) intera = false;
        }
        return intera;
    }

    // A leaf cell: its row id and record, copied. False when it cannot be read whole.
    bool Cella(const Byte* p, int inizio) {
        const Byte* q = p + inizio;
        const Byte* fine = p + m_file.utile;
        quint64 lunghezza = 0, rowid = 0;
        if (!Varint(q, fine, lunghezza) || !Varint(q, fine, rowid)) return false;
        if (lunghezza > quint64(1) << 30) return false;
        // What of the record stays on the page, the rest in overflow pages.
        const qint64 u = m_file.utile, x = u - 35, m = (u - 12) * 32 / 255 - 23;
        const qint64 totale = qint64(lunghezza);
        qint64 locale = totale;
        if (totale > x) {
            const qint64 k = m + (totale - m) % (u - 4);
            locale = k <= x ? k : m;
        }
        if (q + locale > fine) return false;
        QByteArray record(reinterpret_cast<const char*>(q), int(locale));
        if (locale < totale) {
            if (q + locale + 4 > fine) return false;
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
        return Copia(qint64(rowid), record);
    }

    // The record's values bound to the insert of a row with as many columns.
    bool Copia(qint64 rowid, const QByteArray& record) {
        const Byte* inizio = reinterpret_cast<const Byte*>(record.constData());
        const Byte* fine = inizio + record.size();
        const Byte* q = inizio;
        quint64 testata = 0;
        if (!Varint(q, fine, testata) || testata > quint64(record.size())) return false;
        const Byte* fineTestata = inizio + testata;
        std::vector<quint64> tipi;
        while (q < fineTestata) {
            quint64 t = 0;
            if (!Varint(q, fineTestata, t) || t == 10 || t == 11) return false;
            tipi.push_back(t);
        }
        if (tipi.empty() || tipi.size() > size_t(m_colonne.size())) return false;
        // A table whose row id is a column stores Null in its place.
        if (m_alias >= 0 && (size_t(m_alias) >= tipi.size() || tipi[size_t(m_alias)] != 0)) return false;
        sqlite3_stmt* st = Inserimento(int(tipi.size()));
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        const int primo = m_alias < 0 ? 2 : 1;
        if (m_alias < 0) sqlite3_bind_int64(st, 1, rowid);
        const Byte* v = fineTestata;
        for (size_t i = 0; i < tipi.size(); ++i) {
            const quint64 t = tipi[i];
            const int k = primo + int(i);
            static const int larghezze[] = {0, 1, 2, 3, 4, 6, 8, 8};
            const qint64 n = t < 8 ? larghezze[t] : t < 12 ? 0 : qint64((t - 12) / 2);
            if (v + n > fine) return false;
            if (int(i) == m_alias) {
                sqlite3_bind_int64(st, k, rowid);
            } else if (t == 0) {
                sqlite3_bind_null(st, k);
            } else if (t <= 6) {
                quint64 u = 0;
                for (qint64 j = 0; j < n; ++j) u = u << 8 | v[j];
                // Sign-extended from its width.
                const int spostamento = int(64 - 8 * n);
                sqlite3_bind_int64(st, k, qint64(u << spostamento) >> spostamento);
            } else if (t == 7) {
                quint64 u = 0;
                for (int j = 0; j < 8; ++j) u = u << 8 | v[j];
                double d;
                std::memcpy(&d, &u, sizeof d);
                sqlite3_bind_double(st, k, d);
            } else if (t == 8 || t == 9) {
                sqlite3_bind_int(st, k, t == 9 ? 1 : 0);
            } else if (t % 2 == 0) {
                sqlite3_bind_blob(st, k, v, int(n), SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_text(st, k, reinterpret_cast<const char*>(v), int(n), SQLITE_TRANSIENT);
            }
            v += n;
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

    // The rows an index of the table still names that no page held, and the index's
    // first column of them: the first index that can be read whole tells.
    void Perdute(TabellaRecuperata& r) {
        sqlite3_stmt* lista = Prepara(QStringLiteral("PRAGMA main.index_list(%1)").arg(Citato(m_tabella)));
        // The primary key first, then the unique ones: their first column tells the rows apart.
        std::multimap<int, QString> ordinati;
        while (sqlite3_step(lista) == SQLITE_ROW) {
            if (sqlite3_column_int(lista, 4) != 0) continue;   // partial: it does not name every row
            const bool chiave = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(lista, 3)), "pk") == 0;
            ordinati.emplace(chiave ? 0 : sqlite3_column_int(lista, 2) ? 1 : 2,
                             QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(lista, 1))));
        }
        sqlite3_finalize(lista);
        QStringList indici;
        for (const auto& [ordine, nome] : ordinati) indici << nome;
        for (const QString& indice : std::as_const(indici)) {
            sqlite3_stmt* info = Prepara(QStringLiteral("PRAGMA main.index_info(%1)").arg(Citato(indice)));
            QString colonna;
            if (sqlite3_step(info) == SQLITE_ROW && sqlite3_column_int(info, 1) >= 0)
                colonna = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(info, 2)));
            sqlite3_finalize(info);
            if (colonna.isEmpty()) continue;
            const QString mancanti = QStringLiteral(" FROM main.%1 INDEXED BY %2 WHERE rowid NOT IN (SELECT rowid FROM %3.%1)")
                                         .arg(Citato(m_tabella), Citato(indice), Citato(m_schema));
            try {
                const qint64 perdute = Intero(QStringLiteral("SELECT count(*)") + mancanti, QString());
                sqlite3_stmt* st = Prepara(QStringLiteral("SELECT DISTINCT %1").arg(Citato(colonna)) + mancanti +
                                           QStringLiteral(" ORDER BY 1 LIMIT 20"));
                QStringList chiavi;
                int rc;
                while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                    chiavi << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).trimmed();
                sqlite3_finalize(st);
                if (rc != SQLITE_DONE) continue;
                r.perdute = perdute;
                r.colonnaChiave = colonna;
                r.chiaviPerdute = chiavi;
                return;
            } catch (const RuntimeError&) {
                // This index is damaged too: the next one may tell.
            }
        }
    }

    File& m_file;
    sqlite3* m_db;
    QString m_tabella, m_schema;
    QStringList m_colonne;
    int m_alias = -1;   // the column that is the row id, if any
    qint64 m_illeggibili = 0, m_copiate = 0;
    QHash<int, sqlite3_stmt*> m_inserimenti;
    TabellaRecuperata m_esito;
};

} // namespace

std::vector<TabellaRecuperata> RecuperaTabelle(Connection& cn, const QStringList& tabelle, const QString& schema) {
    File file(cn);
    std::vector<std::unique_ptr<Tavola>> tavole;
    for (const QString& t : tabelle) {
        tavole.push_back(std::make_unique<Tavola>(file, t, schema));
        tavole.back()->Albero();
    }
    // Leaves that no tree reached: of the table that lost pages, when one did (of
    // the one with as many columns as their rows, when several did).
    std::vector<Tavola*> guaste;
    for (const auto& t : tavole)
        if (t->Guasta()) guaste.push_back(t.get());
    if (!guaste.empty()) {
        file.Segna(1);
        sqlite3* db = sqliteHandle(cn);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name, rootpage FROM main.sqlite_master WHERE rootpage > 0", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                if (!tabelle.contains(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))))
                    file.Segna(sqlite3_column_int64(st, 1));
        sqlite3_finalize(st);
        const QSet<qint64> libere = file.Libere();
        for (qint64 n = 2; n <= file.pagine; ++n) {
            if (file.viste.contains(n) || libere.contains(n)) continue;
            const QByteArray b = file.Leggi(n);
            if (b.isEmpty() || static_cast<Byte>(b[0]) != 0x0D) continue;
            const int colonne = guaste.size() == 1 ? -1 : ColonneDellaPrimaRiga(reinterpret_cast<const Byte*>(b.constData()), file.utile);
            Tavola* a = nullptr;
            int quante = 0;
            for (Tavola* t : guaste)
                if (colonne < 0 || t->NumeroColonne() == colonne) {
                    a = t;
                    ++quante;
                }
            if (quante == 1) a->Orfana(n);
        }
    }
    std::vector<TabellaRecuperata> esito;
    for (const auto& t : tavole) esito.push_back(t->Esito());
    return esito;
}

} // namespace ravo::db
