// A table without row ids recovered: a tree of its key, read through the engine in the
// key's order. Its pages say nothing of rows gone (an older copy of a leaf brings back
// rows deleted since, in order): only its other indexes that read whole and in order
// are witnesses, each entry naming a row by its key with the indexed values.
#include "db/DbError.h"
#include "db/Values.h"
#include "db/sqlite/CausaSqlite.h"
#include "db/sqlite/RecuperoPagine_Interno.h"
#include <functional>

namespace ravo::db {

using namespace recupero;

namespace {

class SenzaRowid {
public:
    SenzaRowid(Connection& cn, const QString& tabella, const QString& schema)
        : m_db(sqliteHandle(cn)), m_tabella(tabella), m_schema(schema) {}
    ~SenzaRowid() {
        if (m_lavoro)
            sqlite3_exec(m_db,
                         QStringLiteral("DROP TABLE IF EXISTS temp.%1; DROP TABLE IF EXISTS temp.%2")
                             .arg(Citato(Voci()), Citato(Tenute()))
                             .toUtf8()
                             .constData(),
                         nullptr, nullptr, nullptr);
    }
    TabellaRecuperata Recupera();

private:
    // An index of the table believed: the columns of its entries (the key's, then those
    // of the table's key it lacks), as places among the table's columns.
    struct Testimone {
        QString nome;
        std::vector<int> colonne;
    };
    QString Voci() const { return QStringLiteral("ravo_senzarowid_voci"); }
    QString Tenute() const { return QStringLiteral("ravo_senzarowid_tenute"); }
    sqlite3_stmt* Prepara(const QString& sql) {
        sqlite3_stmt* st = nullptr;
        const QByteArray t = sql.toUtf8();
        if (sqlite3_prepare_v2(m_db, t.constData(), int(t.size()), &st, nullptr) != SQLITE_OK) Fallita(m_db, m_tabella);
        return st;
    }
    qint64 Esegui(const QString& sql) {
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) Fallita(m_db, m_tabella);
        return sqlite3_changes64(m_db);
    }
    qint64 Intero(const QString& sql) {
        sqlite3_stmt* st = Prepara(sql);
        const qint64 n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
        sqlite3_finalize(st);
        return n;
    }
    // Whether the rows of the statement come in the order of its first `ordini.size()`
    // columns, read to the end.
    bool InOrdine(sqlite3_stmt* st, const std::vector<QString>& collazioni, const std::vector<bool>& discendenti,
                  bool stretto, const std::function<void(sqlite3_stmt*)>& riga);
    // The table of the rows set aside: the table's columns without keys, and why.
    void TabellaAParte();
    quint64 ImprontaChiave(sqlite3_stmt* st, const std::vector<int>& dove) const {
        ImprontaRapida imp;
        for (int i : dove) imp.Colonna(st, i);
        return imp.Valore();
    }

    sqlite3* m_db;
    QString m_tabella, m_schema;
    bool m_lavoro = false;
    QStringList m_colonne, m_tipi;
    std::vector<int> m_chiave; // the key's columns, as places among the table's
    TabellaRecuperata m_esito;
};

bool SenzaRowid::InOrdine(sqlite3_stmt* st, const std::vector<QString>& collazioni,
                          const std::vector<bool>& discendenti, bool stretto,
                          const std::function<void(sqlite3_stmt*)>& riga) {
    std::vector<Tenuto> prima(collazioni.size()), ora(collazioni.size());
    bool primo = true;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        for (size_t k = 0; k < ora.size(); ++k) ora[k].Da(st, int(k));
        int c = 0;
        for (size_t k = 0; !primo && c == 0 && k < ora.size(); ++k)
            c = Ordine(prima[k], ora[k], collazioni[k]) * (discendenti[k] ? -1 : 1);
        if (!primo && (c > 0 || (stretto && c == 0))) return false;
        if (riga) riga(st);
        prima.swap(ora);
        primo = false;
    }
    return rc == SQLITE_DONE;
}

void SenzaRowid::TabellaAParte() {
    if (!m_esito.tabellaMesseDaParte.isEmpty()) return;
    m_esito.tabellaMesseDaParte = m_tabella + QStringLiteral(" (righe messe da parte)");
    QStringList definizioni{Citato(kColonnaMotivo) + QStringLiteral(" TEXT")};
    for (int i = 0; i < m_colonne.size(); ++i) definizioni << Citato(m_colonne[i]) + QLatin1Char(' ') + m_tipi[i];
    Esegui(QStringLiteral("CREATE TABLE %1.%2 (%3)")
               .arg(Citato(m_schema), Citato(m_esito.tabellaMesseDaParte), definizioni.join(QStringLiteral(", "))));
}

TabellaRecuperata SenzaRowid::Recupera() {
    m_esito.nome = m_tabella;
    {
        sqlite3_stmt* st = Prepara(QStringLiteral("PRAGMA main.table_info(%1)").arg(Citato(m_tabella)));
        while (sqlite3_step(st) == SQLITE_ROW) {
            m_colonne << Testo(st, 1);
            m_tipi << Testo(st, 2);
        }
        sqlite3_finalize(st);
    }
    QStringList tutte;
    for (const QString& c : std::as_const(m_colonne)) tutte << Citato(c);
    // The key's index, and the others that may be witnesses.
    QString chiave;
    QStringList altri;
    {
        sqlite3_stmt* st = Prepara(QStringLiteral("PRAGMA main.index_list(%1)").arg(Citato(m_tabella)));
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 3)), "pk") == 0)
                chiave = Testo(st, 1);
            else if (sqlite3_column_int(st, 4) == 0) // a partial index does not name every row
                altri << Testo(st, 1);
        }
        sqlite3_finalize(st);
    }
    std::vector<QString> collazioni;
    std::vector<bool> discendenti;
    QStringList colonneChiave;
    if (!chiave.isEmpty()) {
        sqlite3_stmt* st = Prepara(QStringLiteral("PRAGMA main.index_xinfo(%1)").arg(Citato(chiave)));
        while (sqlite3_step(st) == SQLITE_ROW)
            if (sqlite3_column_int(st, 5) != 0 && sqlite3_column_int(st, 1) >= 0) {
                m_chiave.push_back(sqlite3_column_int(st, 1));
                colonneChiave << Testo(st, 2);
                discendenti.push_back(sqlite3_column_int(st, 3) != 0);
                collazioni.push_back(Testo(st, 4));
            }
        sqlite3_finalize(st);
    }
    // Its own tree read in its order (through its key, never a covering index of it,
    // which reads in the index's): a page of another tree in it breaks the order.
    QStringList nomiChiave;
    for (const QString& c : std::as_const(colonneChiave)) nomiChiave << Citato(c);
    bool ordinato = !m_chiave.empty();
    if (ordinato) {
        sqlite3_stmt* st = Prepara(QStringLiteral("SELECT %1 FROM main.%2 INDEXED BY %3")
                                       .arg(nomiChiave.join(QStringLiteral(", ")), Citato(m_tabella), Citato(chiave)));
        ordinato = InOrdine(st, collazioni, discendenti, true, nullptr);
        sqlite3_finalize(st);
    }
    if (!ordinato) {
        // Which of its rows are its own cannot be told: every one set aside, none lost.
        TabellaAParte();
        m_esito.messeDaParte = Esegui(
            QStringLiteral("INSERT INTO %1.%2 SELECT 'le pagine della tabella non si leggono nel loro ordine', * "
                           "FROM main.%3")
                .arg(Citato(m_schema), Citato(m_esito.tabellaMesseDaParte), Citato(m_tabella)));
        m_esito.perdute = -1;
        return m_esito;
    }
    const bool propria = sqlite3_get_autocommit(m_db) != 0;
    // Those of an earlier walk on the connection are gone unless a rollback of its caller's
    // brought them back.
    Esegui(QStringLiteral("DROP TABLE IF EXISTS temp.%1; DROP TABLE IF EXISTS temp.%3; "
                          "CREATE TEMP TABLE %1 (indice INTEGER, voce INTEGER, chiave INTEGER, nome TEXT); "
                          "CREATE INDEX temp.%2 ON %1 (indice, voce); "
                          "CREATE TEMP TABLE %3 (chiave INTEGER PRIMARY KEY)")
               .arg(Citato(Voci()), Citato(Voci() + QStringLiteral("_voce")), Citato(Tenute())));
    m_lavoro = true;
    // Each other index whose entries read whole and in their order: its entries, each by
    // the imprint of its values and of the table's key it names.
    std::vector<Testimone> testimoni;
    for (const QString& nome : std::as_const(altri)) {
        Testimone t{nome, {}};
        std::vector<QString> coll;
        std::vector<bool> disc;
        bool semplice = true;
        sqlite3_stmt* info = Prepara(QStringLiteral("PRAGMA main.index_xinfo(%1)").arg(Citato(nome)));
        while (sqlite3_step(info) == SQLITE_ROW) {
            const int cid = sqlite3_column_int(info, 1);
            if (cid < 0 || cid >= m_colonne.size())
                semplice = false;
            else
                t.colonne.push_back(cid);
            if (sqlite3_column_int(info, 5) != 0) {
                disc.push_back(sqlite3_column_int(info, 3) != 0);
                coll.push_back(Testo(info, 4));
            }
        }
        sqlite3_finalize(info);
        if (!semplice || coll.empty()) continue;
        QStringList nomi;
        for (int cid : t.colonne) nomi << Citato(m_colonne[cid]);
        // Where the table's key lies among the entry's values.
        std::vector<int> dove;
        for (int k : m_chiave)
            for (size_t i = 0; i < t.colonne.size(); ++i)
                if (t.colonne[i] == k) {
                    dove.push_back(int(i));
                    break;
                }
        if (dove.size() != m_chiave.size()) continue;
        const QString sql = QStringLiteral("SELECT %1 FROM main.%2 INDEXED BY %3")
                                .arg(nomi.join(QStringLiteral(", ")), Citato(m_tabella), Citato(nome));
        bool coprente = false;
        {
            sqlite3_stmt* piano = Prepara(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
            while (sqlite3_step(piano) == SQLITE_ROW)
                if (Testo(piano, 3).contains(QLatin1String("COVERING INDEX"))) coprente = true;
            sqlite3_finalize(piano);
        }
        if (!coprente) continue;
        const int numero = int(testimoni.size());
        sqlite3_stmt* metti = Prepara(QStringLiteral("INSERT INTO temp.%1 VALUES (?, ?, ?, ?)").arg(Citato(Voci())));
        sqlite3_stmt* st = Prepara(sql);
        if (propria) Esegui(QStringLiteral("BEGIN"));
        bool scritte = true;
        const bool intero = InOrdine(st, coll, disc, false, [&](sqlite3_stmt* voce) {
            ImprontaRapida imp;
            for (size_t i = 0; i < t.colonne.size(); ++i) imp.Colonna(voce, int(i));
            QStringList parti;
            for (int i : dove) parti << Testo(voce, i).trimmed();
            const QByteArray n = parti.join(QLatin1Char(' ')).toUtf8();
            sqlite3_reset(metti);
            sqlite3_bind_int(metti, 1, numero);
            sqlite3_bind_int64(metti, 2, qint64(imp.Valore()));
            sqlite3_bind_int64(metti, 3, qint64(ImprontaChiave(voce, dove)));
            sqlite3_bind_text(metti, 4, n.constData(), int(n.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(metti) != SQLITE_DONE) scritte = false;
        });
        sqlite3_finalize(st);
        sqlite3_finalize(metti);
        if (intero && scritte) {
            if (propria) Esegui(QStringLiteral("COMMIT"));
            testimoni.push_back(std::move(t));
            continue;
        }
        if (propria && !sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (!propria) {
            sqlite3_stmt* via = Prepara(QStringLiteral("DELETE FROM temp.%1 WHERE indice = ?").arg(Citato(Voci())));
            sqlite3_bind_int(via, 1, numero);
            // Entries of an index not read whole left among the witnesses' would be believed.
            const bool tolte = sqlite3_step(via) == SQLITE_DONE;
            if (!tolte) {
                const QString e = QString::fromUtf8(sqlite3_errmsg(m_db));
                const CausaErrore causa = CausaSqlite(m_db, sqlite3_extended_errcode(m_db));
                sqlite3_finalize(via);
                values::raise(dberr::Generic, QStringLiteral("%1: %2").arg(m_tabella, e), {}, causa);
            }
            sqlite3_finalize(via);
        }
        m_esito.indiciRicostruiti << nome;
    }
    // The rows, in the key's order: kept when every witness names each with its values,
    // else set aside.
    QStringList segni;
    for (int i = 0; i < m_colonne.size(); ++i) segni << QStringLiteral("?");
    sqlite3_stmt* st = Prepara(QStringLiteral("SELECT %1 FROM main.%2 INDEXED BY %3")
                                   .arg(tutte.join(QStringLiteral(", ")), Citato(m_tabella), Citato(chiave)));
    sqlite3_stmt* metti = Prepara(QStringLiteral("INSERT INTO %1.%2 VALUES (%3)")
                                      .arg(Citato(m_schema), Citato(m_tabella), segni.join(QStringLiteral(", "))));
    sqlite3_stmt* nota = Prepara(QStringLiteral("INSERT OR IGNORE INTO temp.%1 VALUES (?)").arg(Citato(Tenute())));
    sqlite3_stmt* cerca =
        Prepara(QStringLiteral("SELECT 1 FROM temp.%1 WHERE indice = ? AND voce = ?").arg(Citato(Voci())));
    sqlite3_stmt* aParte = nullptr;
    if (propria) Esegui(QStringLiteral("BEGIN"));
    int rc;
    QString errore;
    const auto passo = [&](sqlite3_stmt* s) {
        if (sqlite3_step(s) != SQLITE_DONE && errore.isEmpty()) errore = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_reset(s);
    };
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        bool conosciuta = true;
        for (size_t k = 0; conosciuta && k < testimoni.size(); ++k) {
            ImprontaRapida imp;
            for (int cid : testimoni[k].colonne) imp.Colonna(st, cid);
            sqlite3_reset(cerca);
            sqlite3_bind_int(cerca, 1, int(k));
            sqlite3_bind_int64(cerca, 2, qint64(imp.Valore()));
            conosciuta = sqlite3_step(cerca) == SQLITE_ROW;
        }
        sqlite3_stmt* dove = metti;
        int primo = 1;
        if (!conosciuta) {
            if (!aParte) {
                TabellaAParte();
                segni << QStringLiteral("?");
                aParte = Prepara(
                    QStringLiteral("INSERT INTO %1.%2 VALUES (%3)")
                        .arg(Citato(m_schema), Citato(m_esito.tabellaMesseDaParte), segni.join(QStringLiteral(", "))));
            }
            static const QByteArray motivo = QStringLiteral("gli indici della tabella non la conoscono").toUtf8();
            sqlite3_bind_text(aParte, 1, motivo.constData(), int(motivo.size()), SQLITE_STATIC);
            dove = aParte;
            primo = 2;
        }
        for (int i = 0; i < m_colonne.size(); ++i) sqlite3_bind_value(dove, primo + i, sqlite3_column_value(st, i));
        passo(dove);
        if (conosciuta) {
            sqlite3_bind_int64(nota, 1, qint64(ImprontaChiave(st, m_chiave)));
            passo(nota);
        }
    }
    if (rc != SQLITE_DONE && errore.isEmpty()) errore = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_finalize(st);
    sqlite3_finalize(metti);
    sqlite3_finalize(nota);
    sqlite3_finalize(cerca);
    sqlite3_finalize(aParte);
    if (!errore.isEmpty()) {
        if (propria && !sqlite3_get_autocommit(m_db)) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        values::raise(dberr::Generic, QStringLiteral("%1: %2").arg(m_tabella, errore));
    }
    if (propria) Esegui(QStringLiteral("COMMIT"));
    m_esito.recuperate = Intero(QStringLiteral("SELECT count(*) FROM %1.%2").arg(Citato(m_schema), Citato(m_tabella)));
    m_esito.colonnaChiave = colonneChiave.join(QStringLiteral(", "));
    if (!m_esito.tabellaMesseDaParte.isEmpty()) {
        m_esito.messeDaParte = Intero(
            QStringLiteral("SELECT count(*) FROM %1.%2").arg(Citato(m_schema), Citato(m_esito.tabellaMesseDaParte)));
        QStringList parti;
        for (const QString& c : std::as_const(nomiChiave)) parti << QStringLiteral("coalesce(%1, '')").arg(c);
        sqlite3_stmt* nomi = Prepara(
            QStringLiteral("SELECT DISTINCT trim(%1) AS k FROM %2.%3 ORDER BY k LIMIT 20")
                .arg(parti.join(QStringLiteral(" || ' ' || ")), Citato(m_schema), Citato(m_esito.tabellaMesseDaParte)));
        while (sqlite3_step(nomi) == SQLITE_ROW) m_esito.chiaviMesseDaParte << Testo(nomi, 0);
        sqlite3_finalize(nomi);
    }
    if (testimoni.empty()) {
        // Nothing but its own pages, which an older copy of one of them passes: how many
        // rows are missing, or back though deleted, cannot be told.
        m_esito.perdute = -1;
        m_esito.senzaTestimoni = true;
        return m_esito;
    }
    // The rows the witnesses name that no row kept is: lost, named by the table's key.
    const QString perse = QStringLiteral("FROM temp.%1 WHERE chiave NOT IN (SELECT chiave FROM temp.%2)")
                              .arg(Citato(Voci()), Citato(Tenute()));
    m_esito.perdute = Intero(QStringLiteral("SELECT count(DISTINCT chiave) ") + perse);
    if (m_esito.perdute > 0) {
        sqlite3_stmt* nomi =
            Prepara(QStringLiteral("SELECT DISTINCT nome ") + perse + QStringLiteral(" ORDER BY nome LIMIT 20"));
        while (sqlite3_step(nomi) == SQLITE_ROW) m_esito.chiaviPerdute << Testo(nomi, 0);
        sqlite3_finalize(nomi);
    }
    return m_esito;
}

} // namespace

TabellaRecuperata RecuperaSenzaRowid(Connection& cn, const QString& tabella, const QString& schema) {
    return SenzaRowid(cn, tabella, schema).Recupera();
}

} // namespace ravo::db
