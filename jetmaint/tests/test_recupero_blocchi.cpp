// The rows of a damaged table's sound leaves written by the engine in runs, read by row
// id from the damaged file: the new table must hold exactly what binding each row gives
// (the same rows, values and row ids, the same rows set aside, the same counts), for a
// table whose row ids are no column of it, rows written before a column was added, rows
// spilling into overflow pages, a text the engine stores as a number, and leaves lost,
// written over or out of order.
#include "clsMurvex.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/sqlite/RecuperoPagine.h"
#include "runtime/RuntimeError.h"
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace ravo::db {
sqlite3* sqliteHandle(Connection& cn);
}

using namespace ravo;

namespace recupero_blocchi {

constexpr int kPagina = 4096;

void Esegui(sqlite3* db, const QByteArray& sql) {
    char* errore = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, &errore), SQLITE_OK) << (errore ? errore : "");
}

std::vector<qint64> Pagine(sqlite3* db, const char* nome, const char* tipo) {
    std::vector<qint64> v;
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = ?1 AND pagetype = ?2 ORDER BY path", -1, &st,
                                 nullptr),
              SQLITE_OK);
    sqlite3_bind_text(st, 1, nome, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, tipo, -1, SQLITE_STATIC);
    while (sqlite3_step(st) == SQLITE_ROW) v.push_back(sqlite3_column_int64(st, 0));
    sqlite3_finalize(st);
    return v;
}

// Every row of a table of a schema, with its row id and each value as the engine quotes
// it (its kind shown), in the order of the row ids; none when the table is not there.
QStringList Righe(sqlite3* db, const QString& schema, const QString& tabella) {
    QStringList colonne;
    sqlite3_stmt* st = nullptr;
    const QByteArray info = QStringLiteral("PRAGMA \"%1\".table_info(\"%2\")").arg(schema, tabella).toUtf8();
    if (sqlite3_prepare_v2(db, info.constData(), -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            colonne << QStringLiteral("quote(\"%1\")").arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
    sqlite3_finalize(st);
    QStringList v;
    if (colonne.isEmpty()) return v;
    const QByteArray sql = QStringLiteral("SELECT rowid || '|' || %1 FROM \"%2\".\"%3\" ORDER BY rowid")
                               .arg(colonne.join(QStringLiteral(" || '|' || ")), schema, tabella)
                               .toUtf8();
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (sqlite3_step(st) == SQLITE_ROW) v << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return v;
}

struct PagineDelleTabelle {
    std::vector<qint64> mov, con, interne, nota;
};

// The company: "Mov", whose row ids are no column of it (gaps among them, a column added
// after half its rows, some notes into overflow pages, an index on the notes), and
// "Con", whose key is its row id, with whole and halved reals.
QString Azienda(const QTemporaryDir& dir, PagineDelleTabelle& pagine) {
    const QString f = dir.filePath(QStringLiteral("AZIENDA.MDB"));
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(f).constData(), &db), SQLITE_OK);
    Esegui(db, "PRAGMA page_size = 4096; PRAGMA journal_mode = DELETE;"
               "CREATE TABLE Mov (codice TEXT NOT NULL, riga INTEGER, importo CURRENCY, nota TEXT, PRIMARY KEY (codice, riga));"
               "CREATE INDEX Mov_nota ON Mov (nota);"
               "CREATE TABLE Con (id INTEGER PRIMARY KEY, valore REAL, descrizione TEXT);"
               "CREATE INDEX Con_descrizione ON Con (descrizione);"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
               "INSERT INTO Mov SELECT printf('K%04d', i / 10), i % 10, CASE WHEN i % 2 THEN i * 1.25 ELSE i END, "
               "CASE WHEN i % 400 = 0 THEN printf('%.5000c', 'x') ELSE 'n' || i END FROM n;"
               "ALTER TABLE Mov ADD COLUMN extra TEXT DEFAULT 'x';"
               "WITH RECURSIVE n(i) AS (SELECT 3001 UNION ALL SELECT i + 1 FROM n WHERE i < 6000) "
               "INSERT INTO Mov SELECT printf('K%04d', i / 10), i % 10, i * 3, "
               "CASE WHEN i % 400 = 0 THEN printf('%.5000c', 'y') ELSE 'n' || i END, 'e' || i FROM n;"
               "DELETE FROM Mov WHERE rowid % 7 = 0;"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
               "INSERT INTO Con SELECT i * 3, CASE WHEN i % 2 THEN i ELSE i + 0.5 END, 'conto ' || i FROM n;");
    pagine.mov = Pagine(db, "Mov", "leaf");
    pagine.con = Pagine(db, "Con", "leaf");
    pagine.interne = Pagine(db, "Mov", "internal");
    pagine.nota = Pagine(db, "Mov_nota", "leaf");
    EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
    return f;
}

void Scrivi(const QString& f, qint64 dove, const QByteArray& bytes) {
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(dove));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

QByteArray Leggi(const QString& f, qint64 pagina) {
    QFile file(f);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.seek((pagina - 1) * kPagina));
    return file.read(kPagina);
}

// A new file attached as `schema`, made empty first as the repair makes its own, with
// the damaged file's tables.
void NuovoSchema(sqlite3* db, const QTemporaryDir& dir, const QString& schema) {
    {
        QFile nuovo(dir.filePath(schema));
        ASSERT_TRUE(nuovo.open(QIODevice::NewOnly | QIODevice::WriteOnly));
    }
    Esegui(db, QStringLiteral("ATTACH '%1' AS %2").arg(dir.filePath(schema), schema).toUtf8());
    Esegui(db, QStringLiteral("PRAGMA %1.journal_mode = OFF").arg(schema).toUtf8());
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT sql FROM main.sqlite_master WHERE type = 'table'", -1, &st, nullptr), SQLITE_OK);
    QStringList definizioni;
    while (sqlite3_step(st) == SQLITE_ROW)
        definizioni << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))
                           .replace(QStringLiteral("CREATE TABLE "), QStringLiteral("CREATE TABLE %1.").arg(schema));
    sqlite3_finalize(st);
    for (const QString& d : definizioni) Esegui(db, d.toUtf8());
}

TEST(RecuperoABlocchi, LeRigheScritteDalMotoreSonoQuelleDellaLettura) {
    struct Caso {
        const char* cosa;
        std::function<void(const QString&, const PagineDelleTabelle&)> danno;
        bool conBlocchi; // runs written for "Mov"
        const char* riga = nullptr; // a row "Mov" comes back with
    };
    const auto zero = [](const QString& f, qint64 n) { Scrivi(f, (n - 1) * kPagina, QByteArray(kPagina, '\0')); };
    const std::vector<Caso> casi{
        {"a leaf zeroed", [&](const QString& f, const PagineDelleTabelle& p) { zero(f, p.mov[p.mov.size() / 2]); }, true},
        {"the first and last leaves zeroed",
         [&](const QString& f, const PagineDelleTabelle& p) {
             zero(f, p.mov.front());
             zero(f, p.mov.back());
         },
         true},
        // Its rows outside the bounds of their place: set aside, the runs around them.
        {"a leaf written over by another of its leaves",
         [&](const QString& f, const PagineDelleTabelle& p) { Scrivi(f, (p.mov[40] - 1) * kPagina, Leggi(f, p.mov[3])); }, true},
        {"a cell of a leaf pointing elsewhere in its page",
         [&](const QString& f, const PagineDelleTabelle& p) {
             Scrivi(f, (p.mov[25] - 1) * kPagina + 8 + 2 * 3, QByteArray("\x0f\xa0", 2));
         },
         true},
        // An inner page out of key order: every row bound.
        {"an inner page's key changed",
         [&](const QString& f, const PagineDelleTabelle& p) {
             const QByteArray b = Leggi(f, p.interne.front());
             const int inizio = (static_cast<unsigned char>(b[12 + 2 * 4]) << 8) | static_cast<unsigned char>(b[13 + 2 * 4]);
             Scrivi(f, (p.interne.front() - 1) * kPagina + inizio + 4, QByteArray("\x01", 1));
         },
         false},
        // Row 3002's amount made the text " 7" in its record (the header's type and the two
        // bytes of 9006): the engine stores it as the number 7 when it writes the row, in a
        // run as when it is bound.
        {"a number written as a text with spaces",
         [&](const QString& f, const PagineDelleTabelle& p) {
             QFile file(f);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             QByteArray tutto = file.readAll();
             const QByteArray da("\x06\x17\x01\x02\x17\x17K0300\x02\x23\x2en3002", 17);
             const qsizetype dove = tutto.indexOf(da);
             ASSERT_GE(dove, 0);
             ASSERT_EQ(tutto.indexOf(da, dove + 1), -1);
             tutto.replace(dove, da.size(), QByteArray("\x06\x17\x01\x11\x17\x17K0300\x02 7n3002", 17));
             ASSERT_TRUE(file.seek(0));
             ASSERT_EQ(file.write(tutto), tutto.size());
             file.close();
             zero(f, p.mov[3]);
         },
         true, "3002|'K0300'|2|7|'n3002'|'e3002'"},
        {"a leaf of the table keyed by its row id zeroed",
         [&](const QString& f, const PagineDelleTabelle& p) {
             zero(f, p.con[p.con.size() / 2]);
             zero(f, p.mov[7]);
         },
         true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        QTemporaryDir dir;
        PagineDelleTabelle pagine;
        const QString f = Azienda(dir, pagine);
        ASSERT_GT(pagine.mov.size(), 40u);
        ASSERT_FALSE(pagine.interne.empty());
        c.danno(f, pagine);
        const db::ConnectionPtr cn = db::ApriPerRecupero(f, QString());
        sqlite3* db = db::sqliteHandle(*cn);
        const QStringList tabelle{QStringLiteral("Mov"), QStringLiteral("Con")};
        std::vector<db::TabellaRecuperata> esiti[2];
        int blocchi = 0;
        for (int i = 0; i < 2; ++i) {
            const QString schema = i == 0 ? QStringLiteral("riga") : QStringLiteral("blocchi");
            NuovoSchema(db, dir, schema);
            // The runs of "Mov" the engine is asked for, counted.
            sqlite3_trace_v2(
                db, SQLITE_TRACE_STMT,
                [](unsigned, void* n, void* st, void*) {
                    const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(st));
                    if (sql && std::strstr(sql, "INSERT OR IGNORE INTO") && std::strstr(sql, ".\"Mov\"") &&
                        std::strstr(sql, "ORDER BY rowid LIMIT"))
                        ++*static_cast<int*>(n);
                    return 0;
                },
                &blocchi);
            // The check's findings name both tables: neither is read without its rows written.
            try {
                esiti[i] = db::RecuperaTabelle(*cn, tabelle, schema, -1, {}, {QStringLiteral("Mov, Con")}, i == 1);
            } catch (const db::TabellaNonIntatta&) {
                ADD_FAILURE() << "the runs refused";
            }
            sqlite3_trace_v2(db, 0, nullptr, nullptr);
            if (i == 0) {
                EXPECT_EQ(blocchi, 0);
            }
        }
        EXPECT_EQ(blocchi > 0, c.conBlocchi) << blocchi;
        ASSERT_EQ(esiti[0].size(), esiti[1].size());
        for (size_t t = 0; t < esiti[0].size(); ++t) {
            const db::TabellaRecuperata &a = esiti[0][t], &b = esiti[1][t];
            SCOPED_TRACE(a.nome.toStdString());
            EXPECT_EQ(a.recuperate, b.recuperate);
            EXPECT_EQ(a.perdute, b.perdute);
            EXPECT_EQ(a.messeDaParte, b.messeDaParte);
            EXPECT_EQ(a.pagineIllegibili, b.pagineIllegibili);
            EXPECT_EQ(a.chiaviPerdute, b.chiaviPerdute);
            EXPECT_EQ(a.chiaviMesseDaParte, b.chiaviMesseDaParte);
            EXPECT_EQ(a.tabellaMesseDaParte, b.tabellaMesseDaParte);
            const QStringList righe = Righe(db, QStringLiteral("riga"), a.nome);
            EXPECT_EQ(qint64(righe.size()), a.recuperate);
            EXPECT_GT(righe.size(), 1000);
            EXPECT_EQ(righe, Righe(db, QStringLiteral("blocchi"), a.nome));
            if (c.riga && t == 0) {
                EXPECT_TRUE(righe.contains(QString::fromLatin1(c.riga))) << c.riga;
            }
            if (!a.tabellaMesseDaParte.isEmpty()) {
                EXPECT_EQ(Righe(db, QStringLiteral("riga"), a.tabellaMesseDaParte),
                          Righe(db, QStringLiteral("blocchi"), a.tabellaMesseDaParte));
            }
        }
        // Each damage loses rows of "Mov" (its pages or its rows set aside).
        EXPECT_GT(esiti[0][0].pagineIllegibili + esiti[0][0].messeDaParte, 0);
        cn->Close();
    }
}

// A row whose key a change in its page made another row's: bound, the engine leaves it
// out and it is set aside; in a run the count written says so, and the repair makes its
// new file again row by row, with what binding each row gives.
TEST(RecuperoABlocchi, UnaRigaCheIlMotoreLasciaRifaIlFileRigaPerRiga) {
    QTemporaryDir dir;
    PagineDelleTabelle pagine;
    const QString f = Azienda(dir, pagine);
    // Row 3016 ('K0301', 6), of every column, made ('K0300', 6), row 3006's key; a leaf lost
    // besides.
    {
        QFile file(f);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray tutto = file.readAll();
        const QByteArray da("K0301\x06\x23\x58n3016", 11);
        const qsizetype dove = tutto.indexOf(da);
        ASSERT_GE(dove, 0);
        ASSERT_EQ(tutto.indexOf(da, dove + 1), -1);
        tutto[dove + 4] = '0';
        ASSERT_TRUE(file.seek(0));
        ASSERT_EQ(file.write(tutto), tutto.size());
    }
    Scrivi(f, (pagine.mov[5] - 1) * kPagina, QByteArray(kPagina, '\0'));
    const QStringList tabelle{QStringLiteral("Mov"), QStringLiteral("Con")};
    QStringList attese, messeDaParte;
    {
        const db::ConnectionPtr cn = db::ApriPerRecupero(f, QString());
        sqlite3* db = db::sqliteHandle(*cn);
        for (const char* schema : {"riga", "blocchi"}) NuovoSchema(db, dir, QString::fromLatin1(schema));
        const std::vector<db::TabellaRecuperata> righe =
            db::RecuperaTabelle(*cn, tabelle, QStringLiteral("riga"), -1, {}, {QStringLiteral("Mov, Con")}, false);
        ASSERT_EQ(righe.size(), 2u);
        EXPECT_EQ(righe[0].messeDaParte, 1);
        attese = Righe(db, QStringLiteral("riga"), QStringLiteral("Mov"));
        messeDaParte = Righe(db, QStringLiteral("riga"), righe[0].tabellaMesseDaParte);
        ASSERT_EQ(messeDaParte.size(), 1);
        EXPECT_TRUE(messeDaParte.front().contains(QLatin1String("'K0300'|6|9048|'n3016'|'e3016'"))) << messeDaParte.front().toStdString();
        EXPECT_THROW(
            db::RecuperaTabelle(*cn, tabelle, QStringLiteral("blocchi"), -1, {}, {QStringLiteral("Mov, Con")}, true),
            db::TabellaNonIntatta);
        cn->Close();
    }
    clsMurvex murvex;
    QStringList trovato;
    std::vector<db::TabellaRecuperata> recuperate;
    ASSERT_TRUE(murvex.RiparaDatabaseJet(f, QString(), &trovato, &recuperate)) << trovato.join(u'\n').toStdString();
    ASSERT_EQ(recuperate.size(), 2u);
    EXPECT_EQ(recuperate[0].nome, QStringLiteral("Mov"));
    EXPECT_EQ(recuperate[0].messeDaParte, 1);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(f).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(Righe(db, QStringLiteral("main"), QStringLiteral("Mov")), attese);
    EXPECT_EQ(Righe(db, QStringLiteral("main"), recuperate[0].tabellaMesseDaParte), messeDaParte);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    sqlite3_close(db);
}

} // namespace recupero_blocchi

namespace recupero_blocchi {

// The indexes read on connections of their own beside the recovery's, a thread each:
// the same outcome, rows and rows set aside as all read on the recovery's connection,
// and so when such a connection cannot be opened; an index whose page is damaged is
// found so on either.
TEST(IndiciLettiAccanto, LoStessoEsitoDiUnaConnessioneSola) {
    struct Caso {
        const char* cosa;
        std::function<void(const QString&, const PagineDelleTabelle&)> danno;
        bool notaRicostruito; // the notes' index found damaged
    };
    const auto zero = [](const QString& f, qint64 n) { Scrivi(f, (n - 1) * kPagina, QByteArray(kPagina, '\0')); };
    const std::vector<Caso> casi{
        {"a leaf of each table zeroed",
         [&](const QString& f, const PagineDelleTabelle& p) {
             zero(f, p.mov[p.mov.size() / 2]);
             zero(f, p.con[3]);
         },
         false},
        {"a leaf of an index zeroed, and a leaf of its table",
         [&](const QString& f, const PagineDelleTabelle& p) {
             zero(f, p.nota[p.nota.size() / 2]);
             zero(f, p.mov[9]);
         },
         true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        QTemporaryDir dir;
        PagineDelleTabelle pagine;
        const QString f = Azienda(dir, pagine);
        ASSERT_GT(pagine.nota.size(), 2u);
        c.danno(f, pagine);
        const db::ConnectionPtr cn = db::ApriPerRecupero(f, QString());
        sqlite3* db = db::sqliteHandle(*cn);
        const QStringList tabelle{QStringLiteral("Mov"), QStringLiteral("Con")};
        std::atomic<int> aperte{0}; // counted by the threads beside
        const std::vector<std::pair<const char*, std::function<db::ConnectionPtr()>>> lettori{
            {"uno", nullptr},
            {"accanto",
             [&]() -> db::ConnectionPtr {
                 ++aperte;
                 return db::Connection::OpenFileWithoutLog(f, QString());
             }},
            {"accanto, nessuna da aprire",
             [&]() -> db::ConnectionPtr { throw RuntimeError(3146, QStringLiteral("non si apre")); }},
        };
        std::vector<std::vector<db::TabellaRecuperata>> esiti;
        for (const auto& [nome, lettore] : lettori) {
            const QString schema = QString::fromLatin1(nome).replace(QStringLiteral(", "), QStringLiteral("_")).replace(
                QLatin1Char(' '), QLatin1Char('_'));
            NuovoSchema(db, dir, schema);
            // Told from whichever thread read it: only the index the engine could not read through.
            std::mutex m;
            QStringList illeggibili;
            esiti.push_back(db::RecuperaTabelle(*cn, tabelle, schema, -1, {}, [] { return QStringList{QStringLiteral("Mov, Con")}; },
                                                false, nullptr, lettore, [&](const QString& t, const QString& i) {
                                                    const std::lock_guard<std::mutex> l(m);
                                                    illeggibili << t + QLatin1Char('.') + i;
                                                }));
            EXPECT_EQ(illeggibili, c.notaRicostruito ? QStringList{QStringLiteral("Mov.Mov_nota")} : QStringList{})
                << nome;
        }
        // Two threads beside where the machine has the cores.
        if (std::thread::hardware_concurrency() > 1) {
            EXPECT_GT(aperte.load(), 0);
        }
        for (size_t k = 1; k < esiti.size(); ++k) {
            SCOPED_TRACE(lettori[k].first);
            ASSERT_EQ(esiti[k].size(), esiti[0].size());
            const QString schema = QString::fromLatin1(lettori[k].first)
                                       .replace(QStringLiteral(", "), QStringLiteral("_"))
                                       .replace(QLatin1Char(' '), QLatin1Char('_'));
            for (size_t t = 0; t < esiti[0].size(); ++t) {
                const db::TabellaRecuperata &a = esiti[0][t], &b = esiti[k][t];
                SCOPED_TRACE(a.nome.toStdString());
                EXPECT_EQ(a.recuperate, b.recuperate);
                EXPECT_EQ(a.perdute, b.perdute);
                EXPECT_EQ(a.messeDaParte, b.messeDaParte);
                EXPECT_EQ(a.pagineIllegibili, b.pagineIllegibili);
                EXPECT_EQ(a.indiciRicostruiti, b.indiciRicostruiti);
                EXPECT_EQ(a.chiaviPerdute, b.chiaviPerdute);
                EXPECT_EQ(a.colonnaChiave, b.colonnaChiave);
                EXPECT_EQ(Righe(db, QStringLiteral("uno"), a.nome), Righe(db, schema, a.nome));
                if (!a.tabellaMesseDaParte.isEmpty()) {
                    EXPECT_EQ(Righe(db, QStringLiteral("uno"), a.tabellaMesseDaParte), Righe(db, schema, b.tabellaMesseDaParte));
                }
            }
        }
        // What each damage does: rows of "Mov" lost, the notes' index rebuilt where its page is.
        EXPECT_GT(esiti[0][0].perdute, 0);
        EXPECT_EQ(esiti[0][0].indiciRicostruiti.contains(QStringLiteral("Mov_nota")), c.notaRicostruito);
        cn->Close();
    }
}

} // namespace recupero_blocchi

namespace recupero_blocchi {

// A failure on the recovery's thread while the indexes are read beside it (here the step
// it tells next) ends the recovery with that failure, the threads beside joined first: a
// thread left running would end the program.
TEST(IndiciLettiAccanto, UnGuastoDelFiloDelRecuperoAttendeGliAltri) {
    if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "no thread beside on one core";
    QTemporaryDir dir;
    PagineDelleTabelle pagine;
    const QString f = Azienda(dir, pagine);
    Scrivi(f, (pagine.mov[pagine.mov.size() / 2] - 1) * kPagina, QByteArray(kPagina, '\0'));
    std::atomic<bool> fallito{false};
    struct Passi : db::AvanzamentoRecupero {
        std::atomic<bool>* fallito;
        void Inizia(Passo passo, const QString& tabella) override {
            // "Con" is told once both indexes of "Mov" are read: on the recovery's thread,
            // the thread beside held in its opening meanwhile.
            if (passo == Passo::Indici && tabella == QLatin1String("Con")) {
                fallito->store(true);
                throw std::runtime_error("passo non mostrato");
            }
        }
        void Letta() override {}
    } passi;
    passi.fallito = &fallito;
    std::atomic<int> aperte{0};
    const std::function<db::ConnectionPtr()> lettore = [&]() -> db::ConnectionPtr {
        ++aperte;
        for (int i = 0; i < 1000 && !fallito; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        throw RuntimeError(3146, QStringLiteral("non si apre"));
    };
    const db::ConnectionPtr cn = db::ApriPerRecupero(f, QString());
    sqlite3* db = db::sqliteHandle(*cn);
    NuovoSchema(db, dir, QStringLiteral("nuovo"));
    EXPECT_THROW(db::RecuperaTabelle(*cn, {QStringLiteral("Mov"), QStringLiteral("Con")}, QStringLiteral("nuovo"), -1, {},
                                     [] { return QStringList{QStringLiteral("Mov")}; }, false, &passi, lettore),
                 std::runtime_error);
    EXPECT_TRUE(fallito);
    EXPECT_GT(aperte.load(), 0);
    cn->Close();
}

} // namespace recupero_blocchi

namespace recupero_blocchi {

// The recovery's work tables (the indexes' entries, the lost rows and their names) on a
// temporary store that fills up at a page drawn at random: every statement on them that
// fails stops the recovery, which then raises; one that goes through gives what it gives
// with room to spare, the same rows, counts and names. Seed and cases by
// RAVO_LAVORO_SEME / RAVO_LAVORO_CASI.
TEST(RecuperoConIlLavoroPieno, FallisceOppureDaLoStessoEsito) {
    QTemporaryDir dir;
    PagineDelleTabelle pagine;
    const QString f = Azienda(dir, pagine);
    // Leaves of each table lost, so rows are counted and named lost (names enough to take
    // pages of their own), and one of the notes' index, made again.
    for (size_t i = 5; i < 25; ++i) Scrivi(f, (pagine.mov[i] - 1) * kPagina, QByteArray(kPagina, '\0'));
    Scrivi(f, (pagine.con[3] - 1) * kPagina, QByteArray(kPagina, '\0'));
    Scrivi(f, (pagine.nota[2] - 1) * kPagina, QByteArray(kPagina, '\0'));
    const QStringList tabelle{QStringLiteral("Mov"), QStringLiteral("Con")};
    struct Esito {
        bool riuscito = false;
        QString descrizione;
        QStringList mov, con;
    };
    int numero = 0;
    // `limite` < 0: no limit.
    const auto recupera = [&](qint64 limite) {
        Esito e;
        const QString schema = QStringLiteral("n%1").arg(++numero);
        const db::ConnectionPtr cn = db::ApriPerRecupero(f, QString());
        sqlite3* db = db::sqliteHandle(*cn);
        Esegui(db, "PRAGMA temp_store = FILE");
        if (limite >= 0) Esegui(db, "PRAGMA temp.max_page_count = " + QByteArray::number(limite));
        NuovoSchema(db, dir, schema);
        try {
            const std::vector<db::TabellaRecuperata> righe =
                db::RecuperaTabelle(*cn, tabelle, schema, -1, {}, {QStringLiteral("Mov, Con")}, false);
            e.riuscito = true;
            e.descrizione = murvex::DescrizioneRecupero(righe);
            e.mov = Righe(db, schema, QStringLiteral("Mov"));
            e.con = Righe(db, schema, QStringLiteral("Con"));
        } catch (const std::exception& x) {
            // The user is told the disk is full, not another failure it led to.
            const auto* r = dynamic_cast<const RuntimeError*>(&x);
            e.descrizione = r ? r->Description() : QString::fromUtf8(x.what());
        }
        cn->Close();
        QFile::remove(dir.filePath(schema));
        return e;
    };
    const Esito atteso = recupera(-1);
    ASSERT_TRUE(atteso.riuscito);
    ASSERT_TRUE(atteso.descrizione.contains(QLatin1String("perdute ("))) << atteso.descrizione.toStdString();
    // The fewest pages the work needs: the limits drawn run up to a little past it.
    qint64 basta = 1;
    while (basta < 100000 && !recupera(basta).riuscito) basta *= 2;
    ASSERT_LT(basta, 100000);
    const quint32 seme = qEnvironmentVariableIsSet("RAVO_LAVORO_SEME")
                             ? quint32(qEnvironmentVariableIntValue("RAVO_LAVORO_SEME"))
                             : 20270103u;
    const int casi = qEnvironmentVariableIsSet("RAVO_LAVORO_CASI") ? qEnvironmentVariableIntValue("RAVO_LAVORO_CASI") : 40;
    QRandomGenerator g(seme);
    int falliti = 0;
    for (int caso = 0; caso < casi; ++caso) {
        const qint64 limite = 1 + g.bounded(int(basta + basta / 4));
        SCOPED_TRACE("seed " + std::to_string(seme) + " case " + std::to_string(caso) + ": the store full at page " +
                     std::to_string(limite));
        const Esito e = recupera(limite);
        if (!e.riuscito) {
            ++falliti;
            EXPECT_TRUE(e.descrizione.startsWith(db::FraseCausa(db::CausaErrore::DiscoPieno)))
                << e.descrizione.toStdString();
            if (::testing::Test::HasFailure()) break;
            continue;
        }
        EXPECT_EQ(e.descrizione.toStdString(), atteso.descrizione.toStdString());
        EXPECT_TRUE(e.mov == atteso.mov);
        EXPECT_TRUE(e.con == atteso.con);
        if (::testing::Test::HasFailure()) break;
    }
    EXPECT_GT(falliti, 0) << "no drawn limit was short of the work";
}

} // namespace recupero_blocchi
