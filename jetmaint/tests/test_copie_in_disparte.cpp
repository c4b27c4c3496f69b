// The repair's copies of the tables made by the engine on a thread beside the walk, into a
// second new file: whether the repaired company is made of them or, the thread failing at
// any table, by the lock's connection alone, it holds the same schema, the same rows under
// the same row ids, and the repair says the same. A table the thread copied whole that the
// walk finds touched comes back as the walk wrote it; a table the thread could not copy,
// or one the walk wrote more of than the thread copied, leaves the work to the lock's
// connection; a table only an index of which is damaged comes from the copies, that index
// made again. Nothing of either new file stays beside the company.
#include "FileDiProva.h"
#include "FileProva.h"
#include "clsMurvex.h"
#include "db/Connection.h"
#include "db/ResultSet.h"
#include "db/sqlite/AperturaArchivio.h"
#include "db/sqlite/CopieInDisparte.h"
#include "db/sqlite/RecuperoPagine.h"
#include "modMurvex.h"
#include "runtime/RuntimeError.h"
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <sqlite3.h>
#include <thread>

namespace ravo::db {
sqlite3* sqliteHandle(Connection& cn);
}

using namespace ravo;

namespace copie_in_disparte {

QByteArray Valore(const Variant& v) {
    return v.isNull() ? QByteArray("\x1eNull") : (v.toString() + QLatin1Char('\x1f')).toUtf8();
}

// The rows of a query, one line each.
QStringList Righe(const QString& f, const QString& sql) {
    const db::ConnectionPtr cn = db::Connection::OpenFileWithoutLog(f);
    db::ResultSet rs;
    cn->Query(sql, {}, rs);
    QStringList v;
    for (size_t r = 0; r < rs.rows; ++r) {
        QByteArray riga;
        for (size_t i = 0; i < rs.columns.size(); ++i) riga += Valore(rs.at(r, i));
        v << QString::fromUtf8(riga);
    }
    cn->Close();
    return v;
}

// The schema (by type and name: the order the objects were made in is no content) and
// every row of every table with its row id, as one hash.
QByteArray Contenuto(const QString& f) {
    QCryptographicHash h(QCryptographicHash::Sha256);
    for (const QString& s :
         Righe(f, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name")))
        h.addData(s.toUtf8());
    for (const QString& t :
         Righe(f, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
        const QString nome = t.chopped(1);
        for (const QString& r : Righe(f, QStringLiteral("SELECT rowid, * FROM \"%1\" ORDER BY rowid")
                                             .arg(QString(nome).replace(QStringLiteral("\""), QStringLiteral("\"\"")))))
            h.addData(r.toUtf8());
    }
    return h.result();
}

// A company the program opened (its log emptied, its close noted): a large table of
// 20,000 rows with two indexes and notes that run into overflow pages, a small one of 600
// rows less those deleted (its row ids not 1 to n, none of them a column of its own), a
// counter table. Its bytes.
QByteArray Azienda(const QString& azienda) {
    {
        const db::ConnectionPtr cn = db::Connection::CreateFile(azienda);
        cn->Execute(
            QStringLiteral("CREATE TABLE Grande (id INTEGER PRIMARY KEY AUTOINCREMENT, codice TEXT, importo NUMERIC, "
                           "nota TEXT)"));
        cn->Execute(QStringLiteral("CREATE INDEX Grande_codice ON Grande (codice)"));
        cn->Execute(QStringLiteral("CREATE INDEX Grande_importo ON Grande (importo, codice)"));
        cn->Execute(QStringLiteral("CREATE TABLE Piccola (codice TEXT, nome TEXT)"));
        cn->Execute(QStringLiteral("CREATE UNIQUE INDEX Piccola_codice ON Piccola (codice)"));
        cn->Execute(QStringLiteral("CREATE INDEX Piccola_nome ON Piccola (nome)"));
        cn->Execute(QStringLiteral("CREATE TABLE Contatori (nome TEXT, valore INTEGER)"));
        cn->Execute(QStringLiteral("CREATE INDEX Contatori_nome ON Contatori (nome)"));
        cn->BeginTrans();
        for (int i = 0; i < 20000; ++i)
            cn->Execute(QStringLiteral("INSERT INTO Grande (codice, importo, nota) VALUES (?, ?, ?)"),
                        {Variant(QStringLiteral("G%1").arg(i, 6, 10, QLatin1Char('0'))), Variant(i * 0.01),
                         Variant(i % 997 == 0 ? QString(5000, QLatin1Char('n')) : QStringLiteral("nota %1").arg(i))});
        for (int i = 0; i < 600; ++i)
            cn->Execute(QStringLiteral("INSERT INTO Piccola VALUES (?, ?)"),
                        {Variant(QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0'))),
                         Variant(QStringLiteral("nome %1").arg(i, 5, 10, QLatin1Char('0')))});
        cn->Execute(QStringLiteral("DELETE FROM Piccola WHERE rowid % 7 = 3"));
        for (int i = 0; i < 5; ++i)
            cn->Execute(QStringLiteral("INSERT INTO Contatori VALUES (?, ?)"),
                        {Variant(QStringLiteral("c%1").arg(i)), Variant(i)});
        cn->CommitTrans();
        cn->Close();
        db::AperturaArchivio apertura(azienda, QString());
        EXPECT_EQ(apertura.Esegui(), db::AperturaArchivio::Verdetto::Apri) << apertura.Messaggio().toStdString();
    }
    return test::contenuto(azienda);
}

// The page number of the middle leaf of a table, and the file's page size.
qint64 FogliaDiMezzo(const QString& f, const QString& tabella, qint64& pagina) {
    const db::ConnectionPtr cn = db::Connection::OpenFileWithoutLog(f);
    db::ResultSet rs;
    cn->Query(QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY pageno"),
              {Variant(tabella)}, rs);
    pagina = cn->Scalar(QStringLiteral("PRAGMA page_size")).toLong();
    cn->Close();
    return rs.rows ? rs.at(rs.rows / 2, 0).toLong() : 0;
}

QStringList FileDiLavoro(const QString& cartella) {
    return QDir(cartella).entryList({QStringLiteral("*-????????.RIP*"), QStringLiteral("*-????????.DAN*"),
                                     QStringLiteral(".*-????????.RIP*"), QStringLiteral(".*-????????.DAN*")},
                                    QDir::Files | QDir::Hidden | QDir::System);
}

struct Esito {
    QByteArray contenuto;
    QString messaggio;
    QStringList passi;
};

TEST(RiparazioneCopieInDisparte, LeStesseRigheDalleCopieODallaSolaConnessione) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString buona = dir.filePath(QStringLiteral("BUONA.MDB"));
    const QByteArray sana = Azienda(buona);
    ASSERT_FALSE(sana.isEmpty());
    const QStringList righeGrande = Righe(buona, QStringLiteral("SELECT rowid, * FROM Grande ORDER BY rowid"));
    ASSERT_EQ(righeGrande.size(), 20000);

    struct Guasto {
        const char* cosa;
        QString tabella;
        bool azzerata;       // the leaf zeroed; else a name in one of its rows changed
        bool dalleCopie;     // the new file made of the thread's copies
        qint64 messeDaParte; // of the small table
    };
    const std::vector<Guasto> guasti{
        {"a leaf of the small table zeroed", QStringLiteral("Piccola"), true, true, 0},
        // The engine copies it whole and the walk finds the row its index does not know.
        {"a name of the small table changed in its page", QStringLiteral("Piccola"), false, true, 1},
        // The walk writes more than the thread copies: the lock's connection copies the rest.
        {"a leaf of the large table zeroed", QStringLiteral("Grande"), true, false, 0},
        // Its rows and its other index copied as they are, the index made again.
        {"a leaf of an index of the large table zeroed", QStringLiteral("Grande_importo"), true, true, 0},
    };
    // How the thread fares: "" whole, else the table at which it fails.
    const std::vector<QString> fili{QString(), QStringLiteral("*"), QStringLiteral("Grande"),
                                    QStringLiteral("Piccola")};
    struct Ripristina {
        ~Ripristina() {
            db::CopieInDisparte::ImpostaProva({});
            clsMurvex::PassoAllineamento = {};
        }
    } ripristina;

    for (const Guasto& g : guasti) {
        SCOPED_TRACE(g.cosa);
        qint64 pagina = 0;
        const qint64 foglia = FogliaDiMezzo(buona, g.tabella, pagina);
        ASSERT_GT(foglia, 1);
        QByteArray guasto = sana;
        if (g.azzerata) {
            guasto.replace((foglia - 1) * pagina, pagina, QByteArray(pagina, '\0'));
        } else {
            const QByteArray foglio = guasto.mid((foglia - 1) * pagina, pagina);
            const qsizetype dove = foglio.indexOf("nome 00");
            ASSERT_GE(dove, 0);
            guasto[(foglia - 1) * pagina + dove + 4] = 'X';
        }
        std::vector<Esito> esiti;
        for (const QString& filo : fili) {
            SCOPED_TRACE(
                ("the thread failing at " + (filo.isEmpty() ? QStringLiteral("no table") : filo)).toStdString());
            const QString cartella =
                dir.filePath(QStringLiteral("C%1").arg(esiti.size()) + g.tabella + QString::number(g.azzerata));
            ASSERT_TRUE(QDir().mkpath(cartella));
            const QString azienda = cartella + QStringLiteral("/AZIENDA.MDB");
            {
                QFile f(azienda);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                ASSERT_EQ(f.write(guasto), guasto.size());
            }
            QStringList copiate;
            bool fallito = false;
            db::CopieInDisparte::ImpostaProva([&copiate, &fallito, filo](const QString& tabella) {
                copiate << tabella;
                if (filo != QLatin1String("*") && filo != tabella) return;
                fallito = true;
                throw RuntimeError(3146, QStringLiteral("prova"));
            });
            Esito e;
            clsMurvex::PassoAllineamento = [&e](const char* passo) { e.passi << QString::fromLatin1(passo); };
            clsMurvex m;
            QStringList trovato;
            std::vector<db::TabellaRecuperata> recuperate;
            ASSERT_TRUE(m.RiparaDatabaseJet(azienda, QString(), &trovato, &recuperate))
                << trovato.join(u'\n').toStdString();
            clsMurvex::PassoAllineamento = {};
            db::CopieInDisparte::ImpostaProva({});
            // The thread ran, beside the walk, and the new file was made of its copies only when whole.
            // Every table tried in its order, up to the one it fails at.
            QStringList tentate{QStringLiteral("Grande"), QStringLiteral("Piccola"), QStringLiteral("Contatori")};
            if (!filo.isEmpty()) tentate = tentate.mid(0, filo == QLatin1String("Piccola") ? 2 : 1);
            EXPECT_EQ(copiate, tentate);
            EXPECT_EQ(fallito, !filo.isEmpty());
            EXPECT_EQ(e.passi.contains(QStringLiteral("composta")), g.dalleCopie && !fallito)
                << e.passi.join(u' ').toStdString();
            EXPECT_TRUE(e.passi.contains(QStringLiteral("copiate")));
            EXPECT_EQ(Righe(azienda, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok\x1f")});
            if (g.tabella != QLatin1String("Grande")) {
                EXPECT_EQ(Righe(azienda, QStringLiteral("SELECT rowid, * FROM Grande ORDER BY rowid")), righeGrande);
            }
            for (const db::TabellaRecuperata& t : recuperate) {
                if (t.nome == QLatin1String("Piccola")) {
                    EXPECT_EQ(t.messeDaParte, g.messeDaParte);
                }
                if (t.nome == QLatin1String("Grande") && g.tabella == QLatin1String("Grande_importo")) {
                    EXPECT_EQ(t.indiciRicostruiti, QStringList{g.tabella});
                    EXPECT_TRUE(t.copiabile && !t.intatta && t.perdute == 0 && t.recuperate == 20000);
                }
            }
            EXPECT_TRUE(test::contenuto(m.FileDanneggiato) == guasto);
            EXPECT_TRUE(FileDiLavoro(cartella).isEmpty()) << FileDiLavoro(cartella).join(u' ').toStdString();
            e.contenuto = Contenuto(azienda);
            e.messaggio = murvex::DescrizioneRecupero(recuperate);
            esiti.push_back(e);
        }
        for (size_t i = 1; i < esiti.size(); ++i) {
            EXPECT_EQ(esiti[i].contenuto.toHex().toStdString(), esiti[0].contenuto.toHex().toStdString())
                << "with the thread failing at " << fili[i].toStdString();
            EXPECT_EQ(esiti[i].messaggio, esiti[0].messaggio) << "with the thread failing at " << fili[i].toStdString();
        }
    }
}

// The word of a reading beside (NonSiLegge) changes when the thread learns, never what it
// copies: whether it comes before the table's copy, while the engine copies it, after it,
// or not at all, and for the damaged index or for one that reads, the copy of the large
// table holds every row and leaves out the damaged index only; in an undamaged file it
// leaves out nothing. A word before the copy saves the copy that would fail, one during it
// stops it.
TEST(RiparazioneCopieInDisparte, LaParolaDeiLettoriNonCambiaLeCopie) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString buona = dir.filePath(QStringLiteral("BUONA.MDB"));
    const QByteArray sana = Azienda(buona);
    ASSERT_FALSE(sana.isEmpty());
    const QStringList righeGrande = Righe(buona, QStringLiteral("SELECT rowid, * FROM Grande ORDER BY rowid"));
    qint64 pagina = 0;
    const qint64 foglia = FogliaDiMezzo(buona, QStringLiteral("Grande_importo"), pagina);
    ASSERT_GT(foglia, 1);
    QByteArray guasta = sana;
    guasta.replace((foglia - 1) * pagina, pagina, QByteArray(pagina, '\0'));

    enum class Quando { Mai, Prima, Durante, Dopo, DueVolte };
    struct Caso {
        const char* cosa;
        bool guasto;
        Quando quando;
        const char* indice;    // the one the word names
        int copieGrande;       // the engine's copies of the large table begun
        int fermate;           // of those, stopped by the word
    };
    const std::vector<Caso> casi{
        {"the damaged index, no word", true, Quando::Mai, "", 2, 0},
        {"the damaged index, the word before the copy", true, Quando::Prima, "Grande_importo", 1, 0},
        {"the damaged index, the word during the copy", true, Quando::Durante, "Grande_importo", 2, 1},
        {"the damaged index, the word after the copy", true, Quando::Dopo, "Grande_importo", 2, 0},

        // A word the thread's own count belies: the index stays in the copy.
        {"the damaged index, the word for one that reads, before", true, Quando::Prima, "Grande_codice", 2, 0},
        {"the damaged index, the word for one that reads, during", true, Quando::Durante, "Grande_codice", 3, 1},
        {"an undamaged file, the word before", false, Quando::Prima, "Grande_importo", 1, 0},
        {"an undamaged file, the word during", false, Quando::Durante, "Grande_importo", 2, 1},
        // A walk made again tells it again, during the copy made again: one stop.
        {"an undamaged file, the word again during the copy made again", false, Quando::DueVolte, "Grande_codice", 2,
         1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        const QString cartella = dir.filePath(QString::number(&c - casi.data()));
        ASSERT_TRUE(QDir().mkpath(cartella));
        const QString azienda = cartella + QStringLiteral("/AZIENDA.MDB");
        {
            QFile f(azienda);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            const QByteArray& b = c.guasto ? guasta : sana;
            ASSERT_EQ(f.write(b), b.size());
        }
        // New and empty, as the repair makes it.
        const QString copie = cartella + QStringLiteral("/COPIE.MDB");
        ASSERT_TRUE(QFile(copie).open(QIODevice::WriteOnly | QIODevice::NewOnly));
        std::vector<db::CopieInDisparte::Tabella> tabelle{
            {QStringLiteral("Grande"),
             QStringLiteral("CREATE TABLE nuovo.Grande (id INTEGER PRIMARY KEY AUTOINCREMENT, codice TEXT, importo "
                            "NUMERIC, nota TEXT)"),
             {QStringLiteral("CREATE INDEX nuovo.Grande_codice ON Grande (codice)"),
              QStringLiteral("CREATE INDEX nuovo.Grande_importo ON Grande (importo, codice)")},
             {QStringLiteral("grande_codice"), QStringLiteral("grande_importo")},
             true},
            {QStringLiteral("Piccola"), QStringLiteral("CREATE TABLE nuovo.Piccola (codice TEXT, nome TEXT)"),
             {QStringLiteral("CREATE UNIQUE INDEX nuovo.Piccola_codice ON Piccola (codice)"),
              QStringLiteral("CREATE INDEX nuovo.Piccola_nome ON Piccola (nome)")},
             {QStringLiteral("piccola_codice"), QStringLiteral("piccola_nome")},
             true},
        };
        db::CopieInDisparte filo;
        // The thread's statements seen as they begin: the copies of the large table counted,
        // and, for a word during one, the copy held at its first steps until the word is given
        // (during each of the first `parole` copies).
        struct Osserva {
            std::mutex m;
            std::condition_variable cv;
            int copieGrande = 0, parole = 0, chieste = 0, date = 0;
            bool inCopia = false;
        } o;
        o.parole = c.quando == Quando::Durante ? 1 : c.quando == Quando::DueVolte ? 2 : 0;
        const bool durante = o.parole > 0;
        const auto aperta = [&o, durante](db::Connection& cn) {
            sqlite3* db = db::sqliteHandle(cn);
            sqlite3_trace_v2(
                db, SQLITE_TRACE_STMT,
                [](unsigned, void* ctx, void* p, void*) -> int {
                    auto& o = *static_cast<Osserva*>(ctx);
                    const QByteArray sql(sqlite3_sql(static_cast<sqlite3_stmt*>(p)));
                    const std::lock_guard<std::mutex> l(o.m);
                    o.inCopia = sql.startsWith("INSERT INTO") && sql.contains("\"Grande\"");
                    if (o.inCopia) ++o.copieGrande;
                    return 0;
                },
                &o);
            if (!durante) return;
            sqlite3_progress_handler(
                db, 100,
                [](void* ctx) -> int {
                    auto& o = *static_cast<Osserva*>(ctx);
                    std::unique_lock<std::mutex> l(o.m);
                    if (!o.inCopia || o.chieste >= o.copieGrande || o.chieste >= o.parole) return 0;
                    ++o.chieste;
                    o.cv.notify_all();
                    // Bounded: a word never given fails the case below, not the run.
                    o.cv.wait_for(l, std::chrono::seconds(10), [&o] { return o.date >= o.chieste; });
                    return 0;
                },
                &o);
        };
        std::thread parola;
        if (c.quando == Quando::Prima) filo.NonSiLegge(QStringLiteral("Grande"), QString::fromLatin1(c.indice));
        if (c.quando == Quando::Dopo)
            db::CopieInDisparte::ImpostaProva([&filo, &c](const QString& tabella) {
                if (tabella == QLatin1String("Piccola"))
                    filo.NonSiLegge(QStringLiteral("Grande"), QString::fromLatin1(c.indice));
            });
        struct Ripristina {
            ~Ripristina() { db::CopieInDisparte::ImpostaProva({}); }
        } ripristina;
        ASSERT_TRUE(filo.Avvia(azienda, QString(), copie, pagina, std::move(tabelle), aperta));
        int chieste = 0;
        if (durante)
            // From a thread of its own, as a reading beside gives it.
            parola = std::thread([&] {
                for (int k = 1; k <= o.parole; ++k) {
                    {
                        std::unique_lock<std::mutex> l(o.m);
                        if (!o.cv.wait_for(l, std::chrono::seconds(10), [&] { return o.chieste >= k; })) break;
                        chieste = k;
                    }
                    filo.NonSiLegge(k == 1 ? QStringLiteral("Grande") : QStringLiteral("grande"),
                                    QString::fromLatin1(c.indice));
                    const std::lock_guard<std::mutex> l(o.m);
                    o.date = k;
                    o.cv.notify_all();
                }
            });
        const bool riuscite = filo.Attendi();
        if (parola.joinable()) parola.join();
        EXPECT_EQ(chieste, o.parole);
        ASSERT_TRUE(riuscite) << filo.Errore().toStdString();
        EXPECT_EQ(filo.Copiate(QStringLiteral("Grande")), 20000);
        EXPECT_EQ(filo.Tralasciati(QStringLiteral("Grande")),
                  c.guasto ? QStringList{QStringLiteral("grande_importo")} : QStringList{});
        EXPECT_GE(filo.Copiate(QStringLiteral("Piccola")), 1);
        EXPECT_TRUE(filo.Tralasciati(QStringLiteral("Piccola")).isEmpty());
        EXPECT_EQ(o.copieGrande, c.copieGrande);
        EXPECT_EQ(filo.Fermate(), c.fermate);
        // The copy as the engine holds it: every row, and the indexes kept whole.
        EXPECT_EQ(Righe(copie, QStringLiteral("SELECT rowid, * FROM Grande ORDER BY rowid")), righeGrande);
        QStringList indici{QStringLiteral("Grande_codice\x1f")};
        if (!c.guasto) indici << QStringLiteral("Grande_importo\x1f");
        EXPECT_EQ(Righe(copie, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = "
                                              "'Grande' ORDER BY name")),
                  indici);
        EXPECT_EQ(Righe(copie, QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok\x1f")});
    }
}

} // namespace copie_in_disparte
