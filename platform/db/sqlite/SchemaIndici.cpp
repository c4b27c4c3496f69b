// The tables of an open file that have indexes; see SchemaIndici.h.
#include "db/sqlite/SchemaIndici.h"
#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>
#include <sqlite3.h>

namespace ravo::db {

QByteArray NomeCitato(const QString& nome) {
    QString n = nome;
    n.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return (QStringLiteral("\"") + n + QStringLiteral("\"")).toUtf8();
}

// Keeps a query on the table's own tree instead of another index; a table without row ids is
// stored as its primary key's index, so that index is named. The leading space lets the clause
// follow the table name directly.
QByteArray TabellaSchema::PropriaLettura() const {
    return conRowid ? QByteArray(" NOT INDEXED") : " INDEXED BY " + NomeCitato(indicePrimario);
}

namespace {

QString Testo(sqlite3_stmt* st, int i) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
}

// A statement that cannot be prepared gives no rows and a failing step ends the loop like the last
// row: the caller sees fewer rows, not an error.
void Righe(sqlite3* db, const QByteArray& sql, const std::function<void(sqlite3_stmt*)>& riga) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) riga(st);
    sqlite3_finalize(st);
}

struct VoceIndice {
    int seqno, cid;
    bool chiave;
    OrdineColonna ordine;
    bool collazioneNota;
};

std::vector<VoceIndice> VociDi(sqlite3* db, const QString& indice) {
    std::vector<VoceIndice> v;
    Righe(db, "PRAGMA main.index_xinfo(" + NomeCitato(indice) + ")", [&](sqlite3_stmt* st) {
        VoceIndice x{sqlite3_column_int(st, 0), sqlite3_column_int(st, 1), sqlite3_column_int(st, 5) != 0, {}, true};
        x.ordine.discendente = sqlite3_column_int(st, 3) != 0;
        const QString c = Testo(st, 4);
        // Any other named collation leaves the default in ordine and clears collazioneNota, which
        // callers must check before relying on the order.
        if (c.compare(QLatin1String("NOCASE"), Qt::CaseInsensitive) == 0) x.ordine.collazione = Collazione::Nocase;
        else if (c.compare(QLatin1String("RTRIM"), Qt::CaseInsensitive) == 0) x.ordine.collazione = Collazione::Rtrim;
        else x.collazioneNota = c.isEmpty() || c.compare(QLatin1String("BINARY"), Qt::CaseInsensitive) == 0;
        v.push_back(x);
    });
    return v;
}

} // namespace

std::vector<TabellaSchema> TabelleConIndici(sqlite3* db) {
    QStringList tabelle;
    QHash<QString, qint64> radici;   // of the tables and of the indexes the schema lists
    QSet<QString> conIndici;
    // The name filter binds to tables only, so automatic indexes are kept; virtual tables have
    // root page 0 and drop out.
    Righe(db,
          "SELECT type, name, tbl_name, rootpage FROM main.sqlite_master WHERE rootpage > 0 AND (type = 'index' OR "
          "type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\')",
          [&](sqlite3_stmt* st) {
              const QString tipo = Testo(st, 0), nome = Testo(st, 1);
              radici.insert(nome, sqlite3_column_int64(st, 3));
              if (tipo == QLatin1String("table")) tabelle << nome;
              else conIndici.insert(Testo(st, 2));
          });
    std::vector<TabellaSchema> esito;
    for (const QString& nome : std::as_const(tabelle)) {
        if (!conIndici.contains(nome)) continue;
        TabellaSchema t;
        t.nome = nome;
        t.radice = radici.value(nome);
        QStringList nomi;
        int colonneChiave = 0;
        Righe(db, "PRAGMA main.table_xinfo(" + NomeCitato(nome) + ")", [&](sqlite3_stmt* st) {
            TabellaSchema::Colonna c;
            c.nome = Testo(st, 1);
            c.tipo = Testo(st, 2);
            c.predefinito = sqlite3_column_type(st, 4) != SQLITE_NULL;
            c.espressione = Testo(st, 4);
            if (sqlite3_column_int(st, 5) > 0) {
                ++colonneChiave;
                // The size before the push is this column's own position. Only the exact type
                // INTEGER can alias the row id, INT cannot.
                if (c.tipo.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) t.ipk = int(t.colonne.size());
            }
            const int nascosta = sqlite3_column_int(st, 6);
            if (nascosta == 2 || nascosta == 3) t.generate = true;
            nomi << c.nome.toLower();
            t.colonne.push_back(std::move(c));
        });
        // With PRIMARY KEY(a, b) two columns count as key, so neither is the row id even if
        // INTEGER.
        if (colonneChiave != 1) t.ipk = -1;
        // A column may itself be called rowid and hide the row id; the first name no column takes
        // still reaches it.
        for (const char* alias : {"rowid", "_rowid_", "oid"})
            if (!nomi.contains(QLatin1String(alias))) {
                t.aliasRowid = QString::fromLatin1(alias);
                break;
            }
        struct Elencato {
            QString nome, origine;
            bool unico, parziale;
        };
        std::vector<Elencato> elencati;
        Righe(db, "PRAGMA main.index_list(" + NomeCitato(nome) + ")", [&](sqlite3_stmt* st) {
            elencati.push_back({Testo(st, 1), Testo(st, 3), sqlite3_column_int(st, 2) != 0, sqlite3_column_int(st, 4) != 0});
        });
        // The primary key's index that the schema does not list is the table's own tree:
        // a table without row ids, whose records hold its columns in that index's order.
        const auto primaria = std::find_if(elencati.begin(), elencati.end(), [](const Elencato& e) {
            return e.origine == QLatin1String("pk");
        });
        t.posizione.assign(t.colonne.size(), -1);
        // INTEGER PRIMARY KEY DESC, for one, gets such an index.
        if (primaria != elencati.end()) t.ipk = -1;   // the primary key is an index of its own, not the row id
        if (primaria != elencati.end() && !radici.contains(primaria->nome)) {
            t.conRowid = false;
            t.indicePrimario = primaria->nome;
            for (const VoceIndice& v : VociDi(db, primaria->nome)) {
                if (v.cid < 0 || v.cid >= int(t.colonne.size())) continue;
                // With columns a, b, c and PRIMARY KEY(c, a) the records hold c, a, b: posizione
                // becomes 1, 2, 0 and chiave 2, 0.
                t.posizione[size_t(v.cid)] = v.seqno;
                if (!v.chiave) continue;
                t.chiave.push_back(v.cid);
                t.ordineChiave.push_back(v.ordine);
                if (!v.collazioneNota) t.altriIndici << primaria->nome;
            }
        } else {
            for (size_t c = 0; c < t.colonne.size(); ++c) t.posizione[c] = int(c);
        }
        for (const Elencato& e : elencati) {
            // The primary key's index of a table without row ids has no root page listed and was
            // handled above.
            if (!radici.contains(e.nome)) continue;
            IndiceSchema i;
            i.nome = e.nome;
            i.radice = radici.value(e.nome);
            i.unico = e.unico;
            bool semplice = !e.parziale;
            for (const VoceIndice& v : VociDi(db, e.nome)) {
                // Entry -1 is the row id, -2 an expression such as lower(a), which no column
                // position can describe.
                if (v.cid < -1 || v.cid >= int(t.colonne.size()) || (v.cid == -1 && !t.conRowid) || !v.collazioneNota)
                    semplice = false;
                i.voce.push_back(v.cid);
                i.ordine.push_back(v.ordine);
                // Entries past the key only locate the row: an index on column 1 of a row id table
                // gives voce 1, -1 and chiavi 1.
                if (v.chiave) ++i.chiavi;
            }
            if (semplice && !i.voce.empty()) t.indici.push_back(std::move(i));
            else t.altriIndici << e.nome;
        }
        if (!t.indici.empty() || !t.altriIndici.isEmpty()) esito.push_back(std::move(t));
    }
    return esito;
}

} // namespace ravo::db
