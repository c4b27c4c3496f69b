// The opening's whole check held to the engine's own whole check over damages drawn at
// random, as a crash, a disk or a copy make them: a page zeroed, written over by any other
// page of the file, two pages swapped, a page of an older copy of the file put back,
// random bytes in a cell, a free page made a leaf, the file cut at a page or inside one,
// and two of these at once. The files: the demo company's (the program's own tables and
// indexes, its unique ones among them, with its rows) and a small one of every shape the
// check reads (indexes of each collation and direction, unique indexes, tables without
// row ids whose key is not their first column, rows longer than a page, rows written
// before a column was added). Whatever the damage, the opening refuses every file the
// engine's integrity_check refuses, never refuses one it passes (a file cut inside a page
// aside, which the opening refuses by its size; and one with an index entry whose values
// are not its row's, which the engine finds by the index's collation and the opening must
// refuse), and never writes into the file it checks; its indexes held on a second thread,
// it finds the same.
// Each case is drawn from a seed of its own, printed when it fails and kept below once
// found; RAVO_GUASTI_SEME and RAVO_GUASTI_CASI run other seeds and more cases.
#include "DbTest.h"
#include "FileProva.h"
#include "db/Connection.h"
#include "db/ResultSet.h"
#include "db/sqlite/ChiusuraArchivio.h"
#include "db/sqlite/ControlloArchivio.h"
#include "ui/ScriptedUserInterface.h"
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <random>
#include <sqlite3.h>

using namespace ravo;
using namespace ravo::db;
using ravo::test::LeggiFileProva;
using ravo::test::ScriviFileProva;

namespace controllo_guasti_casuali {

constexpr qint64 kPagina = 4096;

// Seeds that once found a disagreement, run first every time: two leaves of one index
// swapped, which the check took for sound while it held each index by its sum alone.
// Then a byte that changed the case of a letter in a text of an index that ignores case:
// the engine looks the row's key up by the index's collation and finds the entry, the
// opening compares their bytes.
const std::vector<quint64> kSemiTrovati = {20270161810993, 20270161811139, 20270161811764, 20270161810674,
                                           20270161811014, 141414424363};

QStringList IntegritaDelMotore(const QString& f) {
    sqlite3* db = nullptr;
    QStringList righe;
    const QByteArray uri = QUrl::fromLocalFile(f).toEncoded() + "?immutable=1";
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK) {
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW)
                righe << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            if (rc != SQLITE_DONE) righe << QString::fromUtf8(sqlite3_errmsg(db));
        } else {
            righe << QString::fromUtf8(sqlite3_errmsg(db));
        }
        sqlite3_finalize(st);
    } else {
        righe << QStringLiteral("non aperto");
    }
    sqlite3_close_v2(db);
    return righe == QStringList{QStringLiteral("ok")} ? QStringList() : righe;
}

// Whether an index entry of the file holds other values than its row, compared by their
// bytes (numbers by value): a damage the engine's integrity_check does not see where the
// index's collation takes the two as equal (a letter's case, trailing blanks), since it
// looks each row's key up by that collation. Indexes on expressions, partial ones and
// tables without row ids are not read; a file the engine cannot read so holds none.
bool VoceDiversaDallaRiga(const QString& f) {
    sqlite3* db = nullptr;
    const QByteArray uri = QUrl::fromLocalFile(f).toEncoded() + "?immutable=1";
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return false;
    }
    const auto righe = [db](const QString& sql, int colonne) {
        std::vector<QStringList> out;
        sqlite3_stmt* st = nullptr;
        const QByteArray t = sql.toUtf8();
        if (sqlite3_prepare_v2(db, t.constData(), int(t.size()), &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) {
                QStringList r;
                for (int i = 0; i < colonne; ++i)
                    r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
                out.push_back(r);
            }
        sqlite3_finalize(st);
        return out;
    };
    const auto citato = [](QString n) { return QLatin1Char('"') + n.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'); };
    bool diversa = false;
    for (const QStringList& i : righe(QStringLiteral("SELECT i.name, i.tbl_name, t.sql FROM sqlite_master i JOIN sqlite_master t "
                                                     "ON t.type = 'table' AND t.name = i.tbl_name WHERE i.type = 'index'"),
                                      3)) {
        if (diversa) break;
        if (i[2].contains(QLatin1String("WITHOUT ROWID"), Qt::CaseInsensitive)) continue;
        bool parziale = false;
        for (const QStringList& l : righe(QStringLiteral("PRAGMA index_list(%1)").arg(citato(i[1])), 5))
            if (l[1] == i[0] && l[4] == QLatin1String("1")) parziale = true;
        QStringList colonne;
        bool espressione = false;
        for (const QStringList& c : righe(QStringLiteral("PRAGMA index_xinfo(%1)").arg(citato(i[0])), 6)) {
            if (c[5] != QLatin1String("1")) continue;
            if (c[1] == QLatin1String("-2")) espressione = true;
            else colonne << citato(c[2]);
        }
        if (parziale || espressione || colonne.isEmpty()) continue;
        QStringList scelte{QStringLiteral("rowid AS ravo_riga")}, diverse;
        for (int k = 0; k < colonne.size(); ++k) {
            scelte << colonne[k] + QStringLiteral(" AS v%1").arg(k);
            diverse << QStringLiteral("a.%1 IS NOT v.v%2 COLLATE BINARY").arg(colonne[k]).arg(k);
        }
        // The index's entries first (a step each), each row by its row id from the table alone.
        const auto n = righe(QStringLiteral("SELECT count(*) FROM (SELECT %1 FROM %2 INDEXED BY %3) AS v CROSS JOIN %2 AS a "
                                            "NOT INDEXED ON a.rowid = v.ravo_riga WHERE %4")
                                 .arg(scelte.join(QStringLiteral(", ")), citato(i[1]), citato(i[0]),
                                      diverse.join(QStringLiteral(" OR "))),
                             1);
        diversa = !n.empty() && n[0][0] != QLatin1String("0");
    }
    sqlite3_close_v2(db);
    return diversa;
}

// A base file: its bytes, an older copy of it (the same pages before some saves), the
// pages no tree holds.
struct Base {
    QString nome;
    QByteArray byte, vecchio;
    std::vector<qint64> libere, foglie;
};

void Esegui(Connection& cn, const std::initializer_list<const char*>& sql) {
    for (const char* s : sql) cn.Execute(QString::fromLatin1(s));
}

// The pages of a file that no tree holds, and its leaves, as the engine's page statistics list them.
void Pagine(const QString& f, Base& b) {
    const ConnectionPtr cn = Connection::OpenFile(f);
    ResultSet rs;
    cn->Query(QStringLiteral("SELECT pageno, pagetype FROM dbstat"), {}, rs);
    QSet<qint64> usate;
    for (size_t r = 0; r < rs.rows; ++r) {
        usate.insert(rs.at(r, 0).toLong());
        if (rs.at(r, 1).toString() == QLatin1String("leaf")) b.foglie.push_back(rs.at(r, 0).toLong());
    }
    const qint64 pagine = cn->Scalar(QStringLiteral("PRAGMA page_count")).toLong();
    cn->Close();
    for (qint64 p = 2; p <= pagine; ++p)
        if (!usate.contains(p)) b.libere.push_back(p);
}

// The file at `f` made by `fai`, then `dopo` run on a copy: the copy is the base, `f` its older copy.
Base Fai(const QString& nome, const QString& f, const std::function<void(Connection&)>& fai,
         const std::function<void(Connection&)>& dopo) {
    Base b;
    b.nome = nome;
    {
        const ConnectionPtr cn = QFileInfo::exists(f) ? Connection::OpenFile(f) : Connection::CreateFile(f);
        fai(*cn);
        cn->Close();
    }
    b.vecchio = LeggiFileProva(f);
    const QString nuovo = f + QStringLiteral(".nuovo");
    QFile::remove(nuovo);
    EXPECT_TRUE(QFile::copy(f, nuovo));
    {
        const ConnectionPtr cn = Connection::OpenFile(nuovo);
        dopo(*cn);
        cn->Close();
    }
    b.byte = LeggiFileProva(nuovo);
    Pagine(nuovo, b);
    return b;
}

const std::vector<Base>& Basi() {
    static QTemporaryDir dir;
    static const std::vector<Base> basi = [] {
        std::vector<Base> v;
        // The demo company: the program's prototype, with its rows; later saves to its
        // chart of accounts and a few other tables.
        const QString demo = dir.filePath(QStringLiteral("DEMARCHI.MDB"));
        EXPECT_TRUE(QFile::copy(ravo::test::PrototipoDiProva(), demo));
        QFile::setPermissions(demo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        v.push_back(Fai(QStringLiteral("azienda dimostrativa"), demo, [](Connection&) {}, [](Connection& cn) {
            Esegui(cn, {"UPDATE [Piano Dei Conti] SET [Descrizione] = [Descrizione] || ' (rivisto)' WHERE rowid % 7 = 0",
                        "INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) "
                        "SELECT [Gruppo], [Conto], printf('%03d', 900 + rowid % 90), 'Nuovo ' || rowid FROM [Piano Dei Conti] "
                        "WHERE rowid % 11 = 0",
                        "DELETE FROM [Piano Dei Conti] WHERE rowid % 13 = 5"});
        }));
        // Every shape the check reads, small.
        v.push_back(Fai(
            QStringLiteral("forme"), dir.filePath(QStringLiteral("forme.db")),
            [](Connection& cn) {
                Esegui(cn, {
                               "CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT COLLATE NOCASE, n REAL, r TEXT COLLATE RTRIM)",
                               "CREATE INDEX tb ON t (b)",
                               "CREATE INDEX tn ON t (n DESC, b)",
                               "CREATE INDEX tr ON t (r)",
                               "CREATE UNIQUE INDEX tu ON t (b, n)",
                               "WITH RECURSIVE x(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM x WHERE i < 1500) "
                               "INSERT INTO t (b, n, r) SELECT printf('Riga %05d', i), i / 4.0, printf('r%d%.*c', i % 200, i % 3, ' ') FROM x",
                               "ALTER TABLE t ADD COLUMN c INTEGER DEFAULT 7",
                               "ALTER TABLE t ADD COLUMN f TEXT",
                               "CREATE INDEX tc ON t (c, f)",
                               "CREATE TABLE w (v TEXT COLLATE NOCASE, q INTEGER, k TEXT PRIMARY KEY) WITHOUT ROWID",
                               "CREATE INDEX wv ON w (v, q)",
                               "WITH RECURSIVE x(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM x WHERE i < 1200) "
                               "INSERT INTO w SELECT printf('v %d', i % 97), i, printf('k%05d', i) FROM x",
                               "CREATE TABLE lunga (id INTEGER PRIMARY KEY, memo TEXT, codice TEXT)",
                               "CREATE INDEX lc ON lunga (codice)",
                               "CREATE INDEX lm ON lunga (memo)",
                               "WITH RECURSIVE x(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM x WHERE i < 30) "
                               "INSERT INTO lunga (memo, codice) SELECT printf('%d %.*c', i, 700 + i * 200, 'm'), printf('c%03d', i) FROM x",
                               "CREATE TABLE p (a INTEGER PRIMARY KEY, s TEXT, x INTEGER)",
                               "CREATE INDEX pp ON p (s) WHERE x > 0",
                               "WITH RECURSIVE x(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM x WHERE i < 400) "
                               "INSERT INTO p (s, x) SELECT printf('S %d', i), i % 3 FROM x",
                               "DELETE FROM t WHERE a % 9 = 0",
                           });
            },
            [](Connection& cn) {
                Esegui(cn, {"UPDATE t SET b = b || '+', f = 'dopo' WHERE a % 5 = 0",
                            "UPDATE w SET q = q + 1000 WHERE q % 4 = 0",
                            "INSERT INTO w SELECT v || 'x', q + 5000, k || 'x' FROM w WHERE q % 7 = 0",
                            "UPDATE lunga SET codice = 'x' || codice WHERE id % 3 = 0",
                            "DELETE FROM p WHERE a % 5 = 0"});
            }));
        return v;
    }();
    return basi;
}

// A damage drawn from its seed, applied to the bytes; what it was, in words.
class Guasto {
public:
    Guasto(const Base& b, quint64 seme) : m_b(b), m_caso(seme), m_byte(b.byte) {}

    QString Applica() {
        const int tipo = Tra(0, 7);
        if (tipo < 7) return Uno(tipo);
        const QString primo = Uno(Tra(0, 5));
        return primo + QStringLiteral(", poi ") + Uno(Tra(0, 6));
    }
    const QByteArray& Byte() const { return m_byte; }
    bool Tagliato() const { return m_tagliato; }

private:
    int Tra(int da, int a) { return std::uniform_int_distribution<int>(da, a)(m_caso); }
    qint64 Pagine() const { return m_byte.size() / kPagina; }
    qint64 UnaPagina() { return Tra(1, int(std::max<qint64>(1, Pagine()))); }
    QByteArray Pagina(const QByteArray& da, qint64 p) const { return da.mid((p - 1) * kPagina, kPagina); }
    void Metti(qint64 p, const QByteArray& pagina) {
        if (p <= Pagine()) m_byte.replace((p - 1) * kPagina, kPagina, pagina);
    }

    QString Uno(int tipo) {
        const qint64 p = UnaPagina();
        switch (tipo) {
        case 0: Metti(p, QByteArray(kPagina, '\0')); return QStringLiteral("pagina %1 azzerata").arg(p);
        case 1: {
            const qint64 q = UnaPagina();
            Metti(p, Pagina(m_byte, q));
            return QStringLiteral("pagina %1 sovrascritta dalla %2").arg(p).arg(q);
        }
        case 2: {
            const qint64 q = UnaPagina();
            const QByteArray x = Pagina(m_byte, p);
            Metti(p, Pagina(m_byte, q));
            Metti(q, x);
            return QStringLiteral("pagine %1 e %2 scambiate").arg(p).arg(q);
        }
        case 3:
            if (p * kPagina > m_b.vecchio.size()) return Uno(0);
            Metti(p, Pagina(m_b.vecchio, p));
            return QStringLiteral("pagina %1 di una copia precedente").arg(p);
        case 4: {
            // Random bytes in a cell of the page (anywhere in it when it has none).
            const qint64 base = (p - 1) * kPagina, h = base + (p == 1 ? 100 : 0);
            const auto u = [&](qint64 i) { return qint64(static_cast<unsigned char>(m_byte[i])); };
            const qint64 tipoPagina = u(h), celle = u(h + 3) << 8 | u(h + 4);
            qint64 da = Tra(0, int(kPagina) - 1);
            if ((tipoPagina == 2 || tipoPagina == 5 || tipoPagina == 10 || tipoPagina == 13) && celle > 0 && celle < 2000) {
                const qint64 puntatori = h + (tipoPagina < 8 ? 12 : 8);
                const qint64 c = Tra(0, int(celle) - 1);
                da = (u(puntatori + 2 * c) << 8 | u(puntatori + 2 * c + 1)) + Tra(0, 40);
            }
            const int quanti = Tra(1, 8);
            for (int i = 0; i < quanti && da + i < kPagina; ++i) m_byte[base + da + i] = char(Tra(0, 255));
            return QStringLiteral("%1 byte a caso nella pagina %2 da %3").arg(quanti).arg(p).arg(da);
        }
        case 5: {
            if (m_b.libere.empty() || m_b.foglie.empty()) return Uno(1);
            const qint64 libera = m_b.libere[size_t(Tra(0, int(m_b.libere.size()) - 1))];
            const qint64 foglia = m_b.foglie[size_t(Tra(0, int(m_b.foglie.size()) - 1))];
            Metti(libera, Pagina(m_byte, foglia));
            return QStringLiteral("pagina libera %1 fatta foglia come la %2").arg(libera).arg(foglia);
        }
        default: {
            // Cut at a page or inside it.
            const bool dentro = Tra(0, 1) == 1;
            const qint64 dove = (p - 1) * kPagina + (dentro ? Tra(1, int(kPagina) - 1) : 0);
            m_byte.truncate(int(std::max<qint64>(dove, kPagina)));
            m_tagliato = m_tagliato || m_byte.size() % kPagina != 0;
            return QStringLiteral("file tagliato a %1 byte").arg(m_byte.size());
        }
        }
    }

    const Base& m_b;
    std::mt19937_64 m_caso;
    QByteArray m_byte;
    bool m_tagliato = false;
};

TEST(ControlloGuastiCasuali, MaiAccettatoCioCheIlMotoreRifiuta) {
    const quint64 semeBase = qEnvironmentVariableIsSet("RAVO_GUASTI_SEME") ? qEnvironmentVariable("RAVO_GUASTI_SEME").toULongLong() : 20270101;
    const int casi = qEnvironmentVariableIsSet("RAVO_GUASTI_CASI") ? qEnvironmentVariableIntValue("RAVO_GUASTI_CASI") : 250;
    QTemporaryDir dir;
    const QString f = dir.filePath(QStringLiteral("GUASTO.MDB"));
    int rifiutati = 0, accettati = 0, tagliati = 0, diverse = 0;
    for (const Base& b : Basi()) {
        SCOPED_TRACE(b.nome.toStdString());
        std::vector<quint64> semi(std::begin(kSemiTrovati), std::end(kSemiTrovati));
        for (int i = 0; i < casi; ++i) semi.push_back(semeBase * 1000003 + quint64(i));
        // The sound file first: passed by both.
        semi.insert(semi.begin(), 0);
        bool primo = true;
        for (const quint64 seme : semi) {
            Guasto g(b, seme);
            const QString cosa = primo ? QStringLiteral("nessun guasto") : g.Applica();
            primo = false;
            for (const char* s : {"", "-wal", "-shm"}) QFile::remove(f + QLatin1String(s));
            QFile::remove(chiusura::FileNota(f));
            ScriviFileProva(dir.path(), QFileInfo(f).fileName(), g.Byte());
            const QStringList motore = IntegritaDelMotore(f);
            QString nostro;
            {
                ScriptedUserInterface ui;
                nostro = ProblemaArchivio(f, QString(), QStringLiteral("prova"));
            }
            const std::string caso = QStringLiteral("seme %1: %2; il motore: %3; l'apertura: %4")
                                         .arg(seme)
                                         .arg(cosa, motore.mid(0, 3).join(QStringLiteral(" / ")), nostro.left(400))
                                         .toStdString();
            // The check with the indexes held on a second thread finds what the one-thread check finds.
            try {
                const ConnectionPtr cn = Connection::OpenFileWithoutLog(f, QString());
                const QStringList uno = ControlloCompletoInDisparte(*cn, f);
                const QStringList due = ControlloCompletoADueFili(*cn, f, QString(), [](int) {});
                cn->Close();
                EXPECT_EQ(due, uno) << "two threads found other than one: " << caso;
            } catch (const RuntimeError&) {
                // Not opened: neither check runs.
            }
            EXPECT_EQ(LeggiFileProva(f), g.Byte()) << "the check wrote into the file: " << caso;
            if (!motore.isEmpty()) {
                EXPECT_FALSE(nostro.isEmpty()) << "accepted what the engine refuses: " << caso;
            } else if (g.Tagliato()) {
                ++tagliati;
            } else if (VoceDiversaDallaRiga(f)) {
                // Damaged where the engine's check cannot see it: the opening sees it.
                EXPECT_FALSE(nostro.isEmpty()) << "accepted an index entry whose values are not its row's: " << caso;
                ++diverse;
            } else {
                EXPECT_EQ(nostro, QString()) << "refused what the engine passes: " << caso;
            }
            ++(nostro.isEmpty() ? accettati : rifiutati);
        }
    }
    std::printf("casi: %d rifiutati, %d accettati, %d tagliati dentro una pagina, %d con una voce diversa dalla riga\n",
                rifiutati, accettati, tagliati, diverse);
}

} // namespace controllo_guasti_casuali
