// The opening's whole check holds every index against its table, from the pages the
// engine reads for its own check: an index whose entries are not its table's rows (an
// entry lost, one too many, a key or a row id changed, a leaf of an older copy put
// back) is refused, though every page reads whole and the engine's quick check passes
// the file; a sound file of every shape of table (row ids or none, a column added after
// its rows, reals, records that overflow their page) passes without a scan of its
// tables, also with its newest pages in the log of a session that died. A table the
// pages cannot tell about (columns the engine computes) is scanned; every phase of the
// check shows a rising percentage, and a file the system holds in memory is not read
// ahead of the check.
#include "FileProva.h"
#include "PagineDiUnAlbero.h"
#include "SecondaPostazione.h"
#include "db/Connection.h"
#include "db/sqlite/AperturaArchivio.h"
#include "db/sqlite/ChiusuraArchivio.h"
#include "db/sqlite/ControlloArchivio.h"
#include "ui/ScriptedUserInterface.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace ravo;
using namespace ravo::db;
using ravo::test::LeggiFileProva;
using ravo::test::ScriviFileProva;
using ravo::test::SecondaPostazione;
using ravo::db::test::PagineDiUnAlbero;

namespace controllo_indici {

// A session that writes rows into t and u and dies without closing the file: the
// newest pages of both tables and their indexes stay in its log.
RAVO_SECONDA_POSTAZIONE(ScriveNelLogEMuore) {
    for (int i = 0; i < 40; ++i) {
        cn->Execute(QStringLiteral("INSERT INTO t (b, n) VALUES (?, 1.5)"), {Variant(QStringLiteral("dal log %1").arg(i))});
        cn->Execute(QStringLiteral("UPDATE w SET v = 'dal log' WHERE k = ?"), {Variant(QStringLiteral("k%1").arg(i * 37, 5, 10, QLatin1Char('0')))});
    }
    ::_exit(0);
}

// A workstation that saves rows of t, one commit each, until `argomenti[0]` exists (20 s
// at most), telling by `argomenti[0] + ".partita"` that it has begun.
RAVO_SECONDA_POSTAZIONE(ScriveFinoABasta) {
    const QString basta = argomenti.value(0);
    const QDeadlineTimer limite(20000);
    int scritte = 0;
    while (!QFileInfo::exists(basta) && !limite.hasExpired()) {
        cn->Execute(QStringLiteral("INSERT INTO t (b, n) VALUES (?, 2.5)"), {Variant(QStringLiteral("altra %1").arg(scritte))});
        if (++scritte == 20) ScriviFileProva(QFileInfo(basta).absolutePath(), QFileInfo(basta).fileName() + QStringLiteral(".partita"), {});
    }
    return QStringLiteral("scritte %1").arg(scritte > 20 ? QStringLiteral("molte") : QString::number(scritte));
}

// Statements run on a test's own copy straight through the engine.
class Motore {
public:
    explicit Motore(const QString& f) {
        EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(f).constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    }
    ~Motore() { sqlite3_close_v2(m_db); }
    Motore(const Motore&) = delete;
    Motore& operator=(const Motore&) = delete;
    void Esegui(const QString& sql) {
        char* errore = nullptr;
        const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &errore);
        EXPECT_EQ(rc, SQLITE_OK) << sql.toStdString() << ": " << (errore ? errore : "");
        sqlite3_free(errore);
    }
    QStringList Riga(const QString& sql) {
        sqlite3_stmt* st = nullptr;
        QStringList v;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                v << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
        sqlite3_finalize(st);
        return v;
    }

private:
    sqlite3* m_db = nullptr;
};

QString Letterale(const QString& s) { return QLatin1Char('\'') + QString(s).replace(u'\'', QStringLiteral("''")) + QLatin1Char('\''); }

// `modifica` run on the file while `indice` is out of the schema, then the index put
// back as it was: its pages whole, its entries those it had before.
void SenzaIndice(const QString& f, const QString& indice, const QString& modifica) {
    QStringList riga;
    {
        Motore m(f);
        riga = m.Riga(QStringLiteral("SELECT type, name, tbl_name, rootpage, sql FROM sqlite_master WHERE name = ") +
                      Letterale(indice));
        ASSERT_EQ(riga.size(), 5) << indice.toStdString();
        m.Esegui(QStringLiteral("PRAGMA writable_schema = ON; DELETE FROM sqlite_master WHERE name = ") + Letterale(indice));
    }
    {
        Motore m(f);
        m.Esegui(modifica);
    }
    Motore m(f);
    m.Esegui(QStringLiteral("PRAGMA writable_schema = ON; INSERT INTO sqlite_master VALUES (%1, %2, %3, %4, %5)")
                 .arg(Letterale(riga[0]), Letterale(riga[1]), Letterale(riga[2]), riga[3], Letterale(riga[4])));
}

// The phases a check went through, each with the percentages it showed in order.
struct Fasi {
    QStringList nomi;
    QList<QList<int>> percentuali;
    QString testi;
    bool Ha(const char* fase) const { return nomi.contains(QLatin1String(fase)); }
};

Fasi FasiDi(const QStringList& testi) {
    Fasi f;
    f.testi = testi.join(QStringLiteral(" | "));
    for (const QString& t : testi) {
        if (!t.startsWith(QStringLiteral("Controllo completo dell'archivio "))) continue;
        const QString coda = t.mid(t.lastIndexOf(QStringLiteral(": ")) + 2);
        const qsizetype spazio = coda.lastIndexOf(u' ');
        const QString nome = coda.left(spazio);
        if (f.nomi.isEmpty() || f.nomi.last() != nome) {
            f.nomi << nome;
            f.percentuali.append(QList<int>());
        }
        f.percentuali.last() << (coda.endsWith(u'%') ? coda.mid(spazio + 1).chopped(1).toInt() : -1);
    }
    return f;
}

class ControlloIndici : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file(const QString& nome) const { return dir.filePath(nome); }

    // Tables of each shape the holding reads, with their indexes.
    QString Buono() {
        const QString f = file(QStringLiteral("buono.db"));
        if (QFileInfo::exists(f)) return f;
        const ConnectionPtr cn = Connection::CreateFile(f);
        for (const char* sql : {
                 "CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT, n REAL)",
                 "CREATE INDEX tb ON t (b)",
                 "CREATE INDEX tn ON t (n, b)",
                 "WITH RECURSIVE x(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM x WHERE i < 3000) "
                 "INSERT INTO t (b, n) SELECT printf('riga %05d', i), i / 4.0 FROM x",
                 // Columns added after the rows: the rows' records lack them, their indexes hold the defaults.
                 "ALTER TABLE t ADD COLUMN c INTEGER DEFAULT 7",
                 "ALTER TABLE t ADD COLUMN d TEXT DEFAULT 'x'",
                 "ALTER TABLE t ADD COLUMN e REAL DEFAULT 2",
                 "CREATE INDEX tc ON t (c, d, e)",
                 // Added without a default: the rows before it hold NULL, not an empty text.
                 "ALTER TABLE t ADD COLUMN f TEXT",
                 "CREATE INDEX tf ON t (f, b)",
                 "WITH RECURSIVE x(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM x WHERE i < 200) "
                 "INSERT INTO t (b, n, c, d, e) SELECT printf('nuova %03d', i), i, i, 'y', 0.5 FROM x",
                 "CREATE TABLE w (k TEXT PRIMARY KEY, v TEXT, q INTEGER) WITHOUT ROWID",
                 "CREATE INDEX wv ON w (v)",
                 "WITH RECURSIVE x(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM x WHERE i < 2000) "
                 "INSERT INTO w SELECT printf('k%05d', i), printf('v %d', i % 97), i FROM x",
                 // Rows longer than a page: a key past the row's first page, keys longer than an index's cell.
                 "CREATE TABLE lunga (id INTEGER PRIMARY KEY, memo TEXT, codice TEXT)",
                 "CREATE INDEX lc ON lunga (codice)",
                 "CREATE INDEX lm ON lunga (memo)",
                 "WITH RECURSIVE x(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM x WHERE i < 60) "
                 "INSERT INTO lunga (memo, codice) SELECT printf('%d %.9000c', i, 'm'), printf('c%03d', i) FROM x",
                 // Keys of 1-4 KB: an index's cell keeps less of them on its page than a table's.
                 "CREATE TABLE media (id INTEGER PRIMARY KEY, k TEXT)",
                 "CREATE INDEX mk ON media (k)",
                 "WITH RECURSIVE x(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM x WHERE i < 40) "
                 "INSERT INTO media (k) SELECT printf('%03d %.*c', i, 900 + i * 80, 'k') FROM x",
                 // Without row ids, the key not the first column: the record holds it first.
                 "CREATE TABLE w2 (v TEXT, q INTEGER, k INTEGER PRIMARY KEY) WITHOUT ROWID",
                 "CREATE INDEX w2v ON w2 (v, q)",
                 "WITH RECURSIVE x(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM x WHERE i < 1500) "
                 "INSERT INTO w2 SELECT printf('w %d', i % 61), i * 3, i * 11 FROM x",
                 // Two columns of one type in an index, one of them ignoring case, after a
                 // text whose length takes more than a byte of the record's header in some rows.
                 "CREATE TABLE coppie (id INTEGER PRIMARY KEY, note TEXT, x TEXT, y TEXT COLLATE NOCASE, z INTEGER)",
                 "CREATE INDEX cxy ON coppie (x, y, z)",
                 "WITH RECURSIVE q(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM q WHERE i < 1200) "
                 "INSERT INTO coppie (note, x, y, z) SELECT CASE WHEN i % 3 = 0 THEN printf('%.*c', 60 + i % 200, 'n') "
                 "ELSE 'breve' END, printf('c%02d', i % 40), printf('Y%03d', i % 70), i % 5 FROM q",
                 // Keys whose lengths take turns in the index's order ('0', '1x', '10', '100', '101x'...):
                 // an entry's header often one met a few entries before, not the one before's.
                 "CREATE TABLE alterne (id INTEGER PRIMARY KEY, s TEXT, v INTEGER)",
                 "CREATE INDEX al ON alterne (s, v)",
                 "WITH RECURSIVE x(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM x WHERE i < 3000) "
                 "INSERT INTO alterne (s, v) SELECT (i % 500) || CASE WHEN i % 2 = 1 THEN 'x' ELSE '' END, (i * 37) % 300 FROM x",
                 "CREATE TABLE u (a INTEGER PRIMARY KEY, c TEXT)",
                 "CREATE UNIQUE INDEX uc ON u (c, a)",
                 "WITH RECURSIVE x(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM x WHERE i < 2000) "
                 "INSERT INTO u (c) SELECT printf('u%d', i) FROM x",
             })
            cn->Execute(QString::fromLatin1(sql));
        cn->Close();
        return f;
    }
    QString Copia(const QString& da, const QString& nome) {
        const QString f = file(nome);
        for (const char* s : {"", "-wal", "-shm"}) QFile::remove(f + QLatin1String(s));
        QFile::remove(chiusura::FileNota(f));
        EXPECT_TRUE(QFile::copy(da, f));
        return f;
    }
    // The opening's check with every page read, and the phases its status texts showed.
    static QString Controllo(const QString& f, Fasi* fasi = nullptr) {
        ScriptedUserInterface ui;
        const QString p = ProblemaArchivio(f, QString(), QStringLiteral("prova"));
        if (fasi) *fasi = FasiDi(ui.statusTexts);
        return p;
    }
    static QStringList PagineRapide(const QString& f) {
        const ConnectionPtr cn = Connection::OpenFile(f);
        QStringList trovato = ControlloPagine(*cn);
        cn->Close();
        return trovato;
    }
};

// Whether `testo` refuses `f` as damaged, naming the index that disagrees with its table.
bool Rifiuto(const QString& testo, const QString& f, const char* indice, const char* tabella) {
    return testo.startsWith(QStringLiteral("L'archivio ") + f + QStringLiteral(" è danneggiato (il controllo ha trovato: ")) &&
           testo.contains(QStringLiteral("l'indice ") + QLatin1String(indice) + QStringLiteral(" non corrisponde alla tabella ") +
                          QLatin1String(tabella) + QStringLiteral(" ("));
}

// Each index damage the engine's quick check passes, refused by the pages alone; the
// sound file passes, also with its newest pages in a dead session's log.
TEST_F(ControlloIndici, DanniDegliIndiciTrovatiDallePagine) {
    const QString buono = Buono();
    {
        Fasi fasi;
        EXPECT_EQ(Controllo(buono, &fasi), QString());
        EXPECT_TRUE(fasi.Ha("verifica delle pagine")) << fasi.testi.toStdString();
        EXPECT_FALSE(fasi.Ha("verifica degli indici")) << "every table told by its pages: " << fasi.testi.toStdString();
    }
    struct Caso {
        const char* cosa;
        const char* indice;   // taken out of the schema while the statement runs
        const char* tabella;
        const char* modifica;
    };
    const Caso casi[] = {
        {"an entry lost (a row the index lacks)", "tb", "t", "INSERT INTO t (b, n) VALUES ('senza voce', 1)"},
        {"an entry too many (its row gone)", "tb", "t", "DELETE FROM t WHERE a = 1500"},
        {"a key changed", "tb", "t", "UPDATE t SET b = 'cambiata' WHERE a = 1500"},
        {"a key's last byte changed (its length kept)", "tb", "t", "UPDATE t SET b = 'riga 01509' WHERE a = 1500"},
        {"a key's ninth byte changed (its length kept)", "tb", "t", "UPDATE t SET b = 'riga 01510' WHERE a = 1500"},
        {"a NULL of a column added later given a value", "tf", "t", "UPDATE t SET f = '' WHERE a = 20"},
        {"a row id changed", "tb", "t", "UPDATE t SET a = 90000 WHERE a = 1500"},
        {"a real's key changed", "tn", "t", "UPDATE t SET n = n + 0.25 WHERE a = 8"},
        {"a whole real's key changed", "tn", "t", "UPDATE t SET n = 3 WHERE a = 8"},
        {"the default of a row written before its column", "tc", "t", "UPDATE t SET e = 2.5 WHERE a = 10"},
        {"without row ids: a key changed", "wv", "w", "UPDATE w SET v = 'altra' WHERE k = 'k01000'"},
        {"without row ids: an entry too many", "wv", "w", "DELETE FROM w WHERE k = 'k00500'"},
        {"a key longer than the index's cell", "lm", "lunga", "UPDATE lunga SET memo = memo || 'z' WHERE id = 30"},
        {"a key past the row's first page", "lc", "lunga", "UPDATE lunga SET codice = 'cambiato' WHERE id = 30"},
        {"a key of 1-4 KB changed", "mk", "media", "UPDATE media SET k = k || 'z' WHERE id = 12"},
        {"without row ids, the key not first: a value changed", "w2v", "w2", "UPDATE w2 SET q = q + 1 WHERE k = 1100"},
        {"without row ids, the key not first: a key changed", "w2v", "w2", "UPDATE w2 SET k = 5 WHERE k = 1100"},
        {"a unique index's row id", "uc", "u", "UPDATE u SET a = a + 5000 WHERE a = 77"},
        {"two columns' values swapped in a row", "cxy", "coppie", "UPDATE coppie SET x = y, y = x WHERE id = 41"},
        {"a key changed in case only, its order ignoring case", "cxy", "coppie", "UPDATE coppie SET y = lower(y) WHERE id = 50"},
        {"a key changed after a text of a long length", "cxy", "coppie", "UPDATE coppie SET z = 9 WHERE id = 60"},
        {"a key changed after a short text", "cxy", "coppie", "UPDATE coppie SET x = 'c99' WHERE id = 61"},
        {"a short key's middle byte changed", "cxy", "coppie", "UPDATE coppie SET x = 'c51' WHERE id = 81"},
        {"headers taking turns: a key changed, its length kept", "al", "alterne", "UPDATE alterne SET s = '9' WHERE id = 1500"},
        {"headers taking turns: a key given another length", "al", "alterne", "UPDATE alterne SET s = '0x' WHERE id = 1500"},
        {"headers taking turns: an integer given another length", "al", "alterne", "UPDATE alterne SET v = 70000 WHERE id = 1501"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        const QString f = Copia(buono, QStringLiteral("danneggiato.db"));
        SenzaIndice(f, QString::fromLatin1(c.indice), QString::fromLatin1(c.modifica));
        EXPECT_EQ(PagineRapide(f), QStringList()) << "the damage the engine's quick check misses";
        Fasi fasi;
        const QString testo = Controllo(f, &fasi);
        EXPECT_TRUE(Rifiuto(testo, f, c.indice, c.tabella)) << testo.toStdString();
        EXPECT_FALSE(fasi.Ha("verifica degli indici")) << fasi.testi.toStdString();
    }
    // A leaf of an older copy of the file put back, of an index and of its table: the
    // rows of the leaf changed since, without moving to another leaf.
    const QString nuovo = Copia(buono, QStringLiteral("nuovo.db"));
    {
        const ConnectionPtr cn = Connection::OpenFile(nuovo);
        cn->Execute(QStringLiteral("UPDATE t SET b = b || '+' WHERE a = 1500"));
        cn->Close();
    }
    const QByteArray prima = LeggiFileProva(buono), dopo = LeggiFileProva(nuovo);
    ASSERT_EQ(PagineDiUnAlbero(buono, "tb", "leaf"), PagineDiUnAlbero(nuovo, "tb", "leaf"));
    for (const char* albero : {"tb", "t"}) {
        SCOPED_TRACE(albero);
        std::vector<qint64> cambiate;
        for (const qint64 p : PagineDiUnAlbero(nuovo, albero, "leaf"))
            if (prima.mid((p - 1) * 4096, 4096) != dopo.mid((p - 1) * 4096, 4096)) cambiate.push_back(p);
        ASSERT_EQ(cambiate.size(), 1u);
        QByteArray rimessa = dopo;
        rimessa.replace((cambiate[0] - 1) * 4096, 4096, prima.mid((cambiate[0] - 1) * 4096, 4096));
        const QString f = file(QStringLiteral("rimessa.db"));
        QFile::remove(chiusura::FileNota(f));
        ScriviFileProva(dir.path(), QStringLiteral("rimessa.db"), rimessa);
        EXPECT_EQ(PagineRapide(f), QStringList()) << "the damage the engine's quick check misses";
        const QString testo = Controllo(f);
        EXPECT_TRUE(Rifiuto(testo, f, "tb", "t")) << testo.toStdString();
    }
    // The newest pages in the log of a session that died: read there.
    const QString f = Copia(buono, QStringLiteral("crash.db"));
    ASSERT_EQ(Controllo(f), QString());
    {
        SecondaPostazione s(f, "ScriveNelLogEMuore", {});
        s.Esito();
    }
    ASSERT_GT(QFileInfo(f + QStringLiteral("-wal")).size(), 32) << "the crash leaves its log";
    Fasi fasi;
    EXPECT_EQ(Controllo(f, &fasi), QString());
    EXPECT_FALSE(fasi.Ha("verifica degli indici")) << "the log's pages told too: " << fasi.testi.toStdString();
    const ConnectionPtr cn = Connection::OpenFile(f);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT count(*) FROM t")).toLong(), 3240);
    cn->Close();
}

// Another workstation saving all the while: every whole check of the file, each in one
// snapshot of it, finds its indexes whole, from the pages alone.
TEST_F(ControlloIndici, UnAltraPostazioneScriveDuranteIlControllo) {
    const QString f = Copia(Buono(), QStringLiteral("condiviso.db"));
    ASSERT_EQ(Controllo(f), QString());
    const QString basta = file(QStringLiteral("basta"));
    SecondaPostazione altra(f, "ScriveFinoABasta", {basta});
    const QDeadlineTimer limite(20000);
    while (!QFileInfo::exists(basta + QStringLiteral(".partita")) && !limite.hasExpired()) QThread::msleep(5);
    ASSERT_TRUE(QFileInfo::exists(basta + QStringLiteral(".partita"))) << altra.Esito().toStdString();
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        Fasi fasi;
        EXPECT_EQ(Controllo(f, &fasi), QString());
        EXPECT_FALSE(fasi.Ha("verifica degli indici")) << fasi.testi.toStdString();
    }
    ScriviFileProva(dir.path(), QStringLiteral("basta"), {});
    EXPECT_EQ(altra.Esito(), QStringLiteral("scritte molte"));
    EXPECT_EQ(Controllo(f), QString());
}

// The check of milliseconds on a table without row ids: its own root is read, not a
// covering index's, and the first entry of its index is held against the row its
// primary key finds.
TEST_F(ControlloIndici, ControlloRapidoSenzaRowid) {
    const QString buono = Buono();
    const auto radice = [&](const char* nome) {
        const ConnectionPtr cn = Connection::OpenFile(buono);
        const qint64 p = cn->Scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {Variant(QString::fromLatin1(nome))}).toLong();
        cn->Close();
        return p;
    };
    const QByteArray bytes = LeggiFileProva(buono);
    const std::vector<qint64> foglieTb = PagineDiUnAlbero(buono, "tb", "leaf");
    ASSERT_GT(foglieTb.size(), 3u);
    struct Caso {
        const char* cosa;
        qint64 dove;
        QByteArray pagina;
    };
    for (const Caso& c : {Caso{"the table's root zeroed", radice("w"), QByteArray(4096, '\0')},
                          Caso{"the index's root written over by another index's leaf", radice("wv"),
                               bytes.mid((foglieTb[2] - 1) * 4096, 4096)}}) {
        SCOPED_TRACE(c.cosa);
        QByteArray guasti = bytes;
        guasti.replace((c.dove - 1) * 4096, 4096, c.pagina);
        const QString f = file(QStringLiteral("rapido.db"));
        QFile::remove(chiusura::FileNota(f));
        ScriviFileProva(dir.path(), QStringLiteral("rapido.db"), guasti);
        const ConnectionPtr cn = Connection::OpenFile(f);
        EXPECT_FALSE(ControlloRapido(*cn).isEmpty());
        cn->Close();
    }
    const ConnectionPtr cn = Connection::OpenFile(buono);
    EXPECT_EQ(ControlloRapido(*cn), QStringList());
    cn->Close();
}

// Every phase of the whole check shows its percentage rising, the scan of a table
// that the pages cannot tell about (a column the engine computes) too; that scan
// refuses an index whose entries are not its table's rows.
TEST_F(ControlloIndici, AvanzamentoInOgniFase) {
    const QString f = file(QStringLiteral("fasi.db"));
    {
        const ConnectionPtr cn = Connection::CreateFile(f);
        for (const char* sql : {
                 "CREATE TABLE t (a INTEGER PRIMARY KEY, b TEXT)",
                 "CREATE INDEX tb ON t (b)",
                 "WITH RECURSIVE x(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM x WHERE i < 30000) "
                 "INSERT INTO t (b) SELECT printf('%05d %.300c', i, 'r') FROM x",
                 "CREATE TABLE g (a INTEGER PRIMARY KEY, b TEXT, l INTEGER GENERATED ALWAYS AS (length(b)) VIRTUAL)",
                 "CREATE INDEX gl ON g (l, b)",
                 "WITH RECURSIVE x(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM x WHERE i < 8000) "
                 "INSERT INTO g (b) SELECT printf('%05d %.*c', i, 200 + i % 50, 'g') FROM x",
             })
            cn->Execute(QString::fromLatin1(sql));
        cn->Close();
    }
    // Not in the system's memory, as after the machine started again: read from the disk first.
    ASSERT_TRUE(ravo::test::FuoriDallaMemoria(f));
    Fasi fasi;
    ASSERT_EQ(Controllo(f, &fasi), QString());
    const QStringList attese{QStringLiteral("lettura"), QStringLiteral("verifica delle pagine"), QStringLiteral("verifica degli indici")};
    ASSERT_EQ(fasi.nomi, attese) << fasi.testi.toStdString();
    for (qsizetype i = 0; i < fasi.nomi.size(); ++i) {
        SCOPED_TRACE(fasi.nomi[i].toStdString());
        const QList<int>& p = fasi.percentuali[i];
        ASSERT_GE(p.size(), 5) << fasi.testi.toStdString();
        EXPECT_EQ(p.first(), 0) << fasi.testi.toStdString();
        EXPECT_GE(p.last(), 80) << fasi.testi.toStdString();
        EXPECT_TRUE(std::is_sorted(p.begin(), p.end())) << fasi.testi.toStdString();
        EXPECT_EQ(std::adjacent_find(p.begin(), p.end()), p.end()) << "each percentage once: " << fasi.testi.toStdString();
    }
    // Read again at once: the file is in memory, nothing is read ahead.
    ASSERT_EQ(Controllo(f, &fasi), QString());
    EXPECT_EQ(fasi.nomi, attese.mid(1)) << fasi.testi.toStdString();
    // Most of its pages free: the verification still goes to its end (a free page is not read).
    {
        const ConnectionPtr cn = Connection::OpenFile(f);
        cn->Execute(QStringLiteral("DELETE FROM t WHERE a > 3000"));
        cn->Close();
    }
    ASSERT_EQ(Controllo(f, &fasi), QString());
    ASSERT_EQ(fasi.nomi, attese.mid(1)) << fasi.testi.toStdString();
    EXPECT_GE(fasi.percentuali[0].size(), 5) << fasi.testi.toStdString();
    EXPECT_GE(fasi.percentuali[0].last(), 80) << fasi.testi.toStdString();
    SenzaIndice(f, QStringLiteral("gl"), QStringLiteral("UPDATE g SET b = b || 'x' WHERE a = 4000"));
    EXPECT_EQ(PagineRapide(f), QStringList());
    const QString testo = Controllo(f);
    EXPECT_TRUE(Rifiuto(testo, f, "gl", "g")) << testo.toStdString();
}

// What the engine's own whole check says of a file, read without writing a byte of it.
QStringList IntegritaDelMotore(const QString& f) {
    sqlite3* db = nullptr;
    QStringList righe;
    const QByteArray uri = QUrl::fromLocalFile(f).toEncoded() + "?immutable=1";
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW) righe << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        else
            righe << QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
    } else {
        righe << QStringLiteral("non aperto");
    }
    sqlite3_close_v2(db);
    return righe == QStringList{QStringLiteral("ok")} ? QStringList() : righe;
}

// Two cells of a leaf swapped in its pointers: every entry is there, out of order.
QByteArray CelleScambiate(QByteArray b, qint64 pagina, int i, int j) {
    const qint64 h = (pagina - 1) * 4096 + (pagina == 1 ? 100 : 0) + 8;
    for (int k = 0; k < 2; ++k) std::swap(b[h + 2 * i + k], b[h + 2 * j + k]);
    return b;
}

QByteArray PagineScambiate(QByteArray b, qint64 x, qint64 y) {
    const QByteArray px = b.mid((x - 1) * 4096, 4096);
    b.replace((x - 1) * 4096, 4096, b.mid((y - 1) * 4096, 4096));
    b.replace((y - 1) * 4096, 4096, px);
    return b;
}

// An index whose entries are all there, each the row of its table, but out of the order
// its columns keep (two leaves swapped, two entries of one leaf swapped: an integer key,
// a text whose case is ignored, one whose trailing blanks are, a descending column, a
// table without row ids and its index), and a unique index with two entries of one key:
// the engine's quick check passes each, its whole check refuses each, and so does the
// opening, from the pages alone. NULLs are never alike: a unique index with them passes.
// A partial index and an index of an expression lacking an entry are refused too, by the
// engine's check of their table.
TEST_F(ControlloIndici, IndiciFuoriOrdineEDoppioni) {
    const QString f0 = file(QStringLiteral("ordine.db"));
    {
        const ConnectionPtr cn = Connection::CreateFile(f0);
        for (const char* sql : {
                 "CREATE TABLE n (a INTEGER PRIMARY KEY, k INTEGER, t TEXT COLLATE NOCASE, r TEXT COLLATE RTRIM, d REAL)",
                 "CREATE INDEX nk ON n (k)",
                 "CREATE INDEX nt ON n (t)",
                 "CREATE INDEX nr ON n (r)",
                 "CREATE INDEX nd ON n (d DESC, t)",
                 "CREATE UNIQUE INDEX nu ON n (t, k)",
                 "WITH RECURSIVE x(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM x WHERE i < 3000) "
                 "INSERT INTO n (k, t, r, d) SELECT (i * 7919) % 100003 - 50000, "
                 "CASE i % 2 WHEN 0 THEN printf('voce %05d', i) ELSE printf('VOCE %05d', i) END, "
                 "printf('r%05d%.*c', i % 1000, i % 3, ' '), i / 3.0 FROM x",
                 "CREATE TABLE w (v TEXT COLLATE NOCASE, q INTEGER, k TEXT PRIMARY KEY) WITHOUT ROWID",
                 "CREATE INDEX wv ON w (v)",
                 "WITH RECURSIVE x(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM x WHERE i < 2000) "
                 "INSERT INTO w SELECT printf('v %d', i % 97), i, printf('k%05d', i) FROM x",
                 "CREATE TABLE p (a INTEGER PRIMARY KEY, s TEXT, x INTEGER)",
                 "CREATE INDEX pp ON p (s) WHERE x > 0",
                 "CREATE INDEX pe ON p (lower(s), x)",
                 "WITH RECURSIVE x(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM x WHERE i < 1000) "
                 "INSERT INTO p (s, x) SELECT printf('S %d', i), i % 3 FROM x",
                 "CREATE TABLE dup (a INTEGER PRIMARY KEY, c TEXT, e INTEGER)",
                 "CREATE INDEX du ON dup (c, e)",
                 "WITH RECURSIVE x(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM x WHERE i < 500) "
                 "INSERT INTO dup (c, e) SELECT printf('c%d', i), CASE WHEN i % 50 = 0 THEN NULL ELSE i END FROM x",
                 "INSERT INTO dup (c, e) VALUES ('c50', NULL), (NULL, 7), (NULL, 7)",
             })
            cn->Execute(QString::fromLatin1(sql));
        cn->Close();
    }
    // The index made unique in the schema's text: its entries alike only where a NULL is.
    const auto unico = [](const QString& f) {
        Motore m(f);
        m.Esegui(QStringLiteral("PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE UNIQUE INDEX du ON dup (c, e)' "
                                "WHERE name = 'du'"));
    };
    const QString buono = Copia(f0, QStringLiteral("ordine-buono.db"));
    unico(buono);
    ASSERT_EQ(IntegritaDelMotore(buono), QStringList());
    {
        Fasi fasi;
        EXPECT_EQ(Controllo(buono, &fasi), QString()) << "NULLs are never alike";
        EXPECT_EQ(fasi.nomi, (QStringList{QStringLiteral("verifica delle pagine"), QStringLiteral("verifica degli indici")}))
            << "only the table of a partial index and of an expression's scanned: " << fasi.testi.toStdString();
    }
    const QByteArray bytes = LeggiFileProva(buono);
    struct Caso {
        const char* cosa;
        QByteArray file;
        const char* trovato;
    };
    std::vector<Caso> casi;
    const auto foglia = [&](const char* albero, size_t quale) {
        const std::vector<qint64> f = PagineDiUnAlbero(buono, albero, "leaf");
        EXPECT_GT(f.size(), quale) << albero;
        return f.size() > quale ? f[quale] : 2;
    };
    const std::vector<qint64> foglieNk = PagineDiUnAlbero(buono, "nk", "leaf");
    ASSERT_GE(foglieNk.size(), 3u);
    casi.push_back({"two leaves of an integer key swapped", PagineScambiate(bytes, foglieNk[0], foglieNk[2]),
                    "l'indice nk della tabella n non è nell'ordine delle sue chiavi"});
    casi.push_back({"an integer key: two entries of a leaf", CelleScambiate(bytes, foglia("nk", 1), 3, 4),
                    "l'indice nk della tabella n non è nell'ordine delle sue chiavi"});
    casi.push_back({"a text whose case is ignored", CelleScambiate(bytes, foglia("nt", 1), 5, 6),
                    "l'indice nt della tabella n non è nell'ordine delle sue chiavi"});
    casi.push_back({"a text whose trailing blanks are ignored", CelleScambiate(bytes, foglia("nr", 1), 0, 9),
                    "l'indice nr della tabella n non è nell'ordine delle sue chiavi"});
    casi.push_back({"a descending column", CelleScambiate(bytes, foglia("nd", 1), 2, 3),
                    "l'indice nd della tabella n non è nell'ordine delle sue chiavi"});
    casi.push_back({"a unique index", CelleScambiate(bytes, foglia("nu", 1), 1, 2),
                    "l'indice nu della tabella n non è nell'ordine delle sue chiavi"});
    casi.push_back({"an index of a table without row ids", CelleScambiate(bytes, foglia("wv", 1), 4, 5),
                    "l'indice wv della tabella w non è nell'ordine delle sue chiavi"});
    casi.push_back({"a table without row ids", CelleScambiate(bytes, foglia("w", 1), 4, 5),
                    "la tabella w non è nell'ordine della sua chiave primaria"});
    {
        // A duplicate the table holds too, the index unique only afterwards.
        const QString f = Copia(f0, QStringLiteral("doppione.db"));
        {
            Motore m(f);
            m.Esegui(QStringLiteral("INSERT INTO dup (c, e) VALUES ('c77', 77)"));
        }
        unico(f);
        casi.push_back({"two entries of one key in a unique index", LeggiFileProva(f),
                        "l'indice univoco du della tabella dup ha più voci con la stessa chiave"});
    }
    for (const char* indice : {"pp", "pe"}) {
        const QString f = Copia(buono, QStringLiteral("parziale.db"));
        SenzaIndice(f, QString::fromLatin1(indice), QStringLiteral("INSERT INTO p (s, x) VALUES ('senza voce', 2)"));
        casi.push_back({indice, LeggiFileProva(f), indice[1] == 'p' ? "l'indice pp non corrisponde alla tabella p (" : "l'indice pe non corrisponde alla tabella p ("});
    }
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        const QString f = file(QStringLiteral("fuori-ordine.db"));
        QFile::remove(chiusura::FileNota(f));
        ScriviFileProva(dir.path(), QStringLiteral("fuori-ordine.db"), c.file);
        ASSERT_NE(IntegritaDelMotore(f), QStringList()) << "the engine's whole check refuses it";
        if (QByteArray(c.trovato).contains("ordine")) {
            EXPECT_EQ(PagineRapide(f), QStringList()) << "the engine's quick check passes it";
        }
        const QString testo = Controllo(f);
        EXPECT_TRUE(testo.startsWith(QStringLiteral("L'archivio ") + f + QStringLiteral(" è danneggiato (il controllo ha trovato: ")))
            << testo.toStdString();
        EXPECT_TRUE(testo.contains(QString::fromUtf8(c.trovato))) << testo.toStdString();
        EXPECT_EQ(LeggiFileProva(f), c.file) << "the check writes nothing into the file";
    }
}


// An entry whose bytes are not its row's though its values are (an integer written in
// another size, an integer in the table and a whole real in the index) is judged as the
// engine's whole check judges it: passed, from the pages alone; one whose values differ
// only in their kind (a text and a blob of the same bytes, an integer and a text of its
// digits) is refused, naming the index.
TEST_F(ControlloIndici, ValoriUgualiInByteDiversi) {
    const QString f0 = file(QStringLiteral("byte-diversi.db"));
    {
        const ConnectionPtr cn = Connection::CreateFile(f0);
        for (const char* sql : {
                 "CREATE TABLE t (a INTEGER PRIMARY KEY, n INTEGER, x, s TEXT)",
                 "CREATE INDEX tn ON t (n, s)",
                 "CREATE INDEX tx ON t (x)",
                 "CREATE INDEX ts ON t (s)",
                 "WITH RECURSIVE q(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM q WHERE i < 3000) "
                 "INSERT INTO t (n, x, s) SELECT i % 3, i % 7, printf('v%05d', i) FROM q",
             })
            cn->Execute(QString::fromLatin1(sql));
        cn->Close();
    }
    // The schema's format in the file's header (the engine writes 0 and 1 in a byte of their
    // own below the fourth, in none of the record's bytes from it on).
    const auto formato = [&](const QString& f, char v) {
        QByteArray b = LeggiFileProva(f);
        b[47] = v;
        ScriviFileProva(QFileInfo(f).path(), QFileInfo(f).fileName(), b);
    };
    struct Caso {
        const char* cosa;
        const char* indice;   // taken out of the schema while the rows change
        const char* modifica;
        bool formatoVecchio;  // the rows rewritten under the schema's first format
        bool accettato;       // by the engine's whole check
    };
    const Caso casi[] = {
        {"0 and 1 written in a byte in the table, in none in the index", "tn", "UPDATE t SET n = n + 0", true, true},
        {"an integer in the index, a whole real in the table", "tx", "UPDATE t SET x = x + 0.0 WHERE a % 5 = 0", false, true},
        {"a text in the index, a blob of its bytes in the table", "ts", "UPDATE t SET s = CAST(s AS BLOB) WHERE a = 1500", false, false},
        {"an integer in the index, a text of its digits in the table", "tx", "UPDATE t SET x = CAST(x AS TEXT) WHERE a = 1500", false,
         false},
        {"a whole real in the index, a real with a fraction in the table", "tx", "UPDATE t SET x = x + 0.5 WHERE a = 1500", false, false},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        const QString f = Copia(f0, QStringLiteral("byte-diversi-caso.db"));
        const QByteArray prima = LeggiFileProva(f);
        if (c.formatoVecchio) formato(f, 1);
        SenzaIndice(f, QString::fromLatin1(c.indice), QString::fromLatin1(c.modifica));
        if (c.formatoVecchio) formato(f, 4);
        // The table's rows written anew, the index's entries not a byte changed.
        const QByteArray dopo = LeggiFileProva(f);
        const auto cambiate = [&](const char* albero) {
            int n = 0;
            for (const qint64 p : PagineDiUnAlbero(f, albero, "leaf")) n += prima.mid((p - 1) * 4096, 4096) != dopo.mid((p - 1) * 4096, 4096);
            return n;
        };
        ASSERT_GT(cambiate("t"), 0);
        ASSERT_EQ(cambiate(c.indice), 0);
        ASSERT_EQ(IntegritaDelMotore(f).isEmpty(), c.accettato) << IntegritaDelMotore(f).join(u'|').toStdString();
        Fasi fasi;
        const QString testo = Controllo(f, &fasi);
        if (c.accettato) EXPECT_EQ(testo.toStdString(), std::string());
        else EXPECT_TRUE(Rifiuto(testo, f, c.indice, "t")) << testo.toStdString();
        EXPECT_FALSE(fasi.Ha("verifica degli indici")) << fasi.testi.toStdString();
    }
}

} // namespace controllo_indici
