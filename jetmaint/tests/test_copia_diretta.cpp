// The repair of a company with one table damaged and another untouched, whose records
// the engine may copy as they are: it does so only where the copy gives the very rows
// writing them one by one gives. A record the engine would store otherwise (a text that
// reads as a number in a numeric column), a row it would refuse (a column that may not be
// null left so) or a row whose values its index does not know keeps the table from the
// copy, and its rows come back as the row-by-row recovery gives them.
#include "clsMurvex.h"
#include "db/Connection.h"
#include "db/ResultSet.h"
#include "db/sqlite/RecuperoPagine.h"
#include "modMurvex.h"
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace ravo;

namespace copia_diretta {

constexpr int kPagina = 4096;
constexpr int kRighe = 3000;

void Esegui(sqlite3* db, const QByteArray& sql) {
    char* errore = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, &errore), SQLITE_OK) << (errore ? errore : "");
}

QStringList Righe(const QString& f, const QString& sql) {
    const db::ConnectionPtr cn = db::Connection::OpenFileWithoutLog(f, QString());
    db::ResultSet rs;
    cn->Query(sql, {}, rs);
    QStringList v;
    for (size_t r = 0; r < rs.rows; ++r) v << rs.at(r, 0).toString();
    cn->Close();
    return v;
}

const QString kRigheIntatta =
    QStringLiteral("SELECT id || '|' || quote(codice) || '|' || quote(importo) || '|' || quote(nota) FROM Intatta ORDER BY id");

// The company: a table "Guasta" one of whose leaves is zeroed (so the repair runs), a
// table "Intatta" of several leaves, an index on its code and rows whose notes run into
// overflow pages. `prima` changes the file before the damage, with the schema writable.
QString Azienda(const QTemporaryDir& dir, const std::function<void(sqlite3*)>& prima) {
    const QString f = dir.filePath(QStringLiteral("AZIENDA.MDB"));
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(f).constData(), &db), SQLITE_OK);
    Esegui(db, "PRAGMA page_size = 4096; PRAGMA journal_mode = DELETE;"
               "CREATE TABLE Guasta (id INTEGER PRIMARY KEY, testo TEXT);"
               "CREATE INDEX Guasta_testo ON Guasta (testo);"
               "CREATE TABLE Intatta (id INTEGER PRIMARY KEY, codice TEXT, importo, nota TEXT);"
               "CREATE INDEX Intatta_codice ON Intatta (codice);"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
               "INSERT INTO Guasta SELECT i, printf('riga %06d', i) FROM n;"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
               "INSERT INTO Intatta SELECT i, printf('C%05d', i), i * 7, "
               "CASE WHEN i % 500 = 0 THEN printf('%.6000c', 'x') ELSE printf('nota %d', i) END FROM n;");
    Esegui(db, "PRAGMA writable_schema = ON");
    prima(db);
    Esegui(db, "PRAGMA writable_schema = OFF");
    // The column of amounts a number's (it took any value), the notes required, as the
    // program defines them.
    Esegui(db, "PRAGMA writable_schema = ON;"
               "UPDATE sqlite_master SET sql = 'CREATE TABLE Intatta (id INTEGER PRIMARY KEY, codice TEXT, "
               "importo INTEGER, nota TEXT NOT NULL)' WHERE name = 'Intatta';"
               "PRAGMA writable_schema = OFF;");
    sqlite3_stmt* st = nullptr;
    qint64 foglia = 0;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = 'Guasta' AND pagetype = 'leaf' ORDER BY pageno",
                                 -1, &st, nullptr),
              SQLITE_OK);
    for (int i = 0; i < 3 && sqlite3_step(st) == SQLITE_ROW; ++i) foglia = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
    EXPECT_GT(foglia, 1);
    QFile file(f);
    EXPECT_TRUE(file.open(QIODevice::ReadWrite));
    EXPECT_TRUE(file.seek((foglia - 1) * kPagina));
    EXPECT_EQ(file.write(QByteArray(kPagina, '\0')), kPagina);
    return f;
}

// A text of the file's pages changed in place, the page it lies in read and written whole.
void CambiaNelFile(const QString& f, const QByteArray& da, const QByteArray& a) {
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray tutto = file.readAll();
    const qsizetype dove = tutto.indexOf(da);
    ASSERT_GE(dove, 0);
    tutto.replace(dove, da.size(), a);
    ASSERT_TRUE(file.seek(0));
    ASSERT_EQ(file.write(tutto), tutto.size());
}

TEST(RecuperoCopiaDiretta, SoloDoveLaCopiaDaLeRigheDellaScrittura) {
    struct Caso {
        const char* cosa;
        std::function<void(sqlite3*)> prima;
        // What the rows of "Intatta" become: row id -> its line, or "" (gone).
        std::function<QString(int)> attesa;
        qint64 messeDaParte, perdute;
        QByteArray cambiaDa = {}, cambiaA = {}; // bytes of a record changed in its page
    };
    const auto riga = [](int i) {
        return QStringLiteral("%1|'C%2'|%3|'%4'")
            .arg(i)
            .arg(i, 5, 10, QLatin1Char('0'))
            .arg(i * 7)
            .arg(i % 500 == 0 ? QString(6000, QLatin1Char('x')) : QStringLiteral("nota %1").arg(i));
    };
    const std::vector<Caso> casi{
        {"every page whole", [](sqlite3*) {}, riga, 0, 0},
        // Written when the column was a text's: the engine stores it as the number now.
        {"a number written as a text with spaces",
         [](sqlite3* db) { Esegui(db, "UPDATE Intatta SET importo = ' 42 ' WHERE id = 1234"); },
         [&](int i) { return i == 1234 ? QStringLiteral("1234|'C01234'|42|'nota 1234'") : riga(i); }, 0, 0},
        // The engine refuses it now: set aside, and lost to the table its index names it in.
        {"a required note left empty",
         [](sqlite3* db) { Esegui(db, "UPDATE Intatta SET nota = NULL WHERE id = 2345"); },
         [&](int i) { return i == 2345 ? QString() : riga(i); }, 1, 1},
        // A value its index does not know: the row set aside, its entry's row lost.
        {"a code changed in its page", [](sqlite3*) {}, [&](int i) { return i == 1777 ? QString() : riga(i); }, 1, 1,
         QByteArray("C01777\x30\x97nota 1777", 17), QByteArray("C0177X\x30\x97nota 1777", 17)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        QTemporaryDir dir;
        const QString f = Azienda(dir, c.prima);
        if (!c.cambiaDa.isEmpty()) CambiaNelFile(f, c.cambiaDa, c.cambiaA);
        clsMurvex murvex;
        QStringList trovato;
        std::vector<db::TabellaRecuperata> recuperate;
        ASSERT_TRUE(murvex.RiparaDatabaseJet(f, QString(), &trovato, &recuperate)) << trovato.join(u'\n').toStdString();
        const db::TabellaRecuperata* intatta = nullptr;
        const db::TabellaRecuperata* guasta = nullptr;
        for (const db::TabellaRecuperata& t : recuperate) {
            if (t.nome == QLatin1String("Intatta")) intatta = &t;
            if (t.nome == QLatin1String("Guasta")) guasta = &t;
        }
        ASSERT_TRUE(intatta && guasta);
        EXPECT_GT(guasta->pagineIllegibili, 0);
        QStringList attese;
        for (int i = 1; i <= kRighe; ++i)
            if (const QString r = c.attesa(i); !r.isEmpty()) attese << r;
        EXPECT_EQ(Righe(f, kRigheIntatta), attese);
        EXPECT_EQ(intatta->recuperate, attese.size());
        EXPECT_EQ(intatta->messeDaParte, c.messeDaParte);
        EXPECT_EQ(intatta->perdute, c.perdute);
        // The index made again holds each row once, with its values.
        EXPECT_EQ(Righe(f, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
        EXPECT_EQ(Righe(f, QStringLiteral("SELECT count(*) FROM Intatta INDEXED BY Intatta_codice WHERE codice > ''")),
                  QStringList{QString::number(attese.size())});
    }
}

} // namespace copia_diretta
