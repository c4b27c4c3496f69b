// The repair's progress as the maintenance window shows it: every text and figure the
// repair gives its status bar, on a company whose large table lost a leaf (its rows
// written again, its indexes made anew) and on one whose small table did (the large one
// copied whole by the engine). The figure only grows, every step of the run is shown
// with it, none leaves a long silence (a jump of the figure), it ends with the closing
// text, and only the thread that called the repair shows anything, though the damaged
// file's check runs on a thread of its own.
// That check failing on its thread, or no thread to be had: the check runs on the lock's
// connection instead, and the repair gives what it gives when the thread checks.
#include "clsMurvex.h"
#include "db/Connection.h"
#include "db/ResultSet.h"
#include "db/sqlite/RecuperoPagine.h"
#include "modMurvex.h"
#include "runtime/RuntimeError.h"
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mutex>
#include <sqlite3.h>
#include <stdexcept>
#include <system_error>
#include <thread>

using namespace ravo;

namespace avanzamento_riparazione {

constexpr int kPagina = 4096;

void Esegui(sqlite3* db, const char* sql) {
    char* errore = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &errore), SQLITE_OK) << (errore ? errore : "");
}

// A company of a large table "Giornale" (two indexes) and a small one "Conti" (one), a
// leaf of `guasta` zeroed (none when null).
QString Azienda(const QTemporaryDir& dir, const char* guasta) {
    const QString f = dir.filePath(QStringLiteral("AZIENDA.MDB"));
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(f).constData(), &db), SQLITE_OK);
    Esegui(db, "PRAGMA page_size = 4096; PRAGMA journal_mode = DELETE;"
               "CREATE TABLE Giornale (id INTEGER PRIMARY KEY, conto TEXT, descrizione TEXT, importo NUMERIC);"
               "CREATE INDEX Giornale_conto ON Giornale (conto);"
               "CREATE INDEX Giornale_descrizione ON Giornale (descrizione);"
               "CREATE TABLE Conti (codice TEXT PRIMARY KEY, nome TEXT);"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30000) "
               "INSERT INTO Giornale SELECT i, printf('C%04d', i % 700), printf('registrazione %06d del giorno', i), "
               "i * 0.01 FROM n;"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 700) "
               "INSERT INTO Conti SELECT printf('C%04d', i), printf('conto numero %d', i) FROM n;");
    if (!guasta) {
        EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
        return f;
    }
    sqlite3_stmt* st = nullptr;
    qint64 foglia = 0;
    EXPECT_EQ(sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY pageno",
                                 -1, &st, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(st, 1, guasta, -1, SQLITE_STATIC);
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

struct Caso {
    const char* nome;
    const char* guasta;
    QStringList passi; // texts the run must show, in this order
};

TEST(AvanzamentoRiparazione, CresceFinoAllaFineDaUnSoloFilo) {
    const Caso casi[] = {
        {"leaf of the large table",
         "Giornale",
         {QStringLiteral("Copia del file danneggiato"), QStringLiteral("Lettura degli indici di [Giornale]"),
          QStringLiteral("Controllo del file danneggiato"), QStringLiteral("Lettura delle righe di [Giornale]"),
          QStringLiteral("Verifica delle righe recuperate"),
          QStringLiteral("Ricostruzione dell'indice [Giornale_conto]"),
          QStringLiteral("Ricostruzione dell'indice [Giornale_descrizione]"),
          QStringLiteral("Controllo dell'archivio ricostruito"), QStringLiteral("Sostituzione dell'archivio")}},
        // The large table copied by the engine on a thread of its own while the walk runs:
        // no step of its own, and no jump of the figure where it would have been.
        {"leaf of the small table",
         "Conti",
         {QStringLiteral("Copia del file danneggiato"), QStringLiteral("Lettura degli indici di [Giornale]"),
          QStringLiteral("Controllo del file danneggiato"), QStringLiteral("Lettura delle righe di [Conti]"),
          QStringLiteral("Controllo dell'archivio ricostruito"), QStringLiteral("Sostituzione dell'archivio")}},
    };
    static const QRegularExpression figura(QStringLiteral("^(.*) - ([0-9]+)%$"));
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A step left out of the count jumps by its whole share on every run; a jump of
        // the parts beside while this thread waited for a processor (a loaded machine, a
        // file this small) does not come back: the run is made again, at most twice.
        int salto = 0;
        QStringList testi;
        for (int prova = 0; prova < 3; ++prova) {
            testi.clear();
            salto = 0;
            QTemporaryDir dir;
            const QString f = Azienda(dir, c.guasta);
            const std::thread::id filo = std::this_thread::get_id();
            int altrove = 0;
            clsMurvex murvex;
            QStringList trovato;
            std::vector<db::TabellaRecuperata> recuperate;
            ASSERT_TRUE(murvex.RiparaDatabaseJet(f, QString(), &trovato, &recuperate, QString(),
                                                 [&](const QString& t, int) {
                                                     if (std::this_thread::get_id() != filo) ++altrove;
                                                     testi << t;
                                                 }))
                << trovato.join(u';').toStdString();
            EXPECT_EQ(altrove, 0) << "the status bar was given a text from another thread";
            ASSERT_FALSE(testi.isEmpty());
            EXPECT_EQ(testi.last(), QStringLiteral("Recupero dell'archivio terminato."));
            int prima = -1, passo = 0;
            QString ultimo;
            // The figures the copy aside shows while it copies (the file's bytes against its size).
            QSet<int> copia;
            for (qsizetype i = 0; i + 1 < testi.size(); ++i) {
                const QRegularExpressionMatch m = figura.match(testi[i]);
                ASSERT_TRUE(m.hasMatch()) << testi[i].toStdString();
                const int p = m.captured(2).toInt();
                EXPECT_GE(p, prima) << "the figure went back at " << testi[i].toStdString();
                // The copies beside a small file may end between two looks of the waiting thread.
                if (prima >= 0 && m.captured(1) != QLatin1String("Copia delle tabelle intatte"))
                    salto = std::max(salto, p - prima);
                prima = p;
                ultimo = testi[i];
                if (m.captured(1) == QLatin1String("Copia del file danneggiato")) copia.insert(p);
                if (passo < c.passi.size() && m.captured(1) == c.passi[passo]) ++passo;
            }
            EXPECT_EQ(passo, c.passi.size()) << "not shown in its turn: " << c.passi.value(passo).toStdString() << "\n"
                                             << testi.join(u'\n').toStdString();
            // The run ends near the end of the bar.
            EXPECT_GE(prima, 90) << ultimo.toStdString();
            EXPECT_GE(copia.size(), 3) << "the copy aside stood still\n" << testi.join(u'\n').toStdString();
            if (salto <= 20 || ::testing::Test::HasFailure()) break;
        }
        // No step was left out of the count (a step not counted jumps by its whole share).
        EXPECT_LE(salto, 20) << testi.join(u'\n').toStdString();
    }
}

// A sound company given to the repair: the whole check finds nothing, so the engine's own
// integrity check runs, which walks the trees (the pages read, inside one step of its
// program) and then holds every row against its indexes in steps that read little. Its
// figure moves a point at a time through the whole check: a count of the engine's pages
// alone, looked at between its steps, jumps by the whole walk and then stands. The repair
// leaves the file as it was and empties the bar.
TEST(AvanzamentoRiparazione, IlControlloDelMotoreAvanzaAPassiBrevi) {
    QTemporaryDir dir;
    const QString f = Azienda(dir, nullptr);
    QFile prima(f);
    ASSERT_TRUE(prima.open(QIODevice::ReadOnly));
    const QByteArray com = prima.readAll();
    prima.close();
    QStringList testi;
    // The texts shown before the check beside the walk was joined (it may end between two
    // looks of the window's thread, its share then counted at once): the engine's check follows.
    qsizetype primaDelMotore = -1;
    clsMurvex::PassoAllineamento = [&](const char* p) {
        if (qstrcmp(p, "controllo") == 0) primaDelMotore = testi.size();
    };
    clsMurvex murvex;
    QStringList trovato;
    std::vector<db::TabellaRecuperata> recuperate;
    const bool ok = murvex.RiparaDatabaseJet(f, QString(), &trovato, &recuperate, QString(),
                                             [&](const QString& t, int) { testi << t; });
    clsMurvex::PassoAllineamento = nullptr;
    ASSERT_TRUE(ok);
    EXPECT_TRUE(trovato.isEmpty()) << trovato.join(u';').toStdString();
    EXPECT_TRUE(recuperate.empty());
    ASSERT_FALSE(testi.isEmpty());
    EXPECT_EQ(testi.last(), QString()) << "the bar emptied at the end";
    QFile dopo(f);
    ASSERT_TRUE(dopo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(dopo.readAll() == com) << "a sound file left as it was";
    static const QRegularExpression figura(QStringLiteral("^(.*) - ([0-9]+)%$"));
    const QString visti = testi.join(u'\n');
    ASSERT_GE(primaDelMotore, 0) << visti.toStdString();
    qsizetype i = primaDelMotore;
    ASSERT_LT(i + 1, testi.size()) << "no check after the walk\n" << visti.toStdString();
    std::vector<int> figure;
    for (; i + 1 < testi.size(); ++i) {
        const QRegularExpressionMatch m = figura.match(testi[i]);
        ASSERT_TRUE(m.hasMatch()) << testi[i].toStdString();
        EXPECT_EQ(m.captured(1), QStringLiteral("Controllo del file danneggiato"));
        const int n = m.captured(2).toInt();
        if (!figure.empty() && n == figure.back()) continue;
        EXPECT_TRUE(figure.empty() || n > figure.back()) << visti.toStdString();
        figure.push_back(n);
    }
    EXPECT_GE(figure.size(), 5u) << visti.toStdString();
    int salto = 0;
    for (size_t k = 1; k < figure.size(); ++k) salto = std::max(salto, figure[k] - figure[k - 1]);
    EXPECT_LE(salto, 3) << visti.toStdString();
}

// Every row of the company with its row id, as the engine reads it.
QStringList Righe(const QString& f) {
    const db::ConnectionPtr cn = db::Connection::OpenFileWithoutLog(f, QString());
    QStringList v;
    for (const char* sql : {"SELECT rowid || '|' || quote(conto) || '|' || quote(descrizione) || '|' || quote(importo) "
                            "FROM Giornale ORDER BY rowid",
                            "SELECT rowid || '|' || codice || '|' || quote(nome) FROM Conti ORDER BY rowid"}) {
        db::ResultSet rs;
        cn->Query(QString::fromLatin1(sql), {}, rs);
        for (size_t r = 0; r < rs.rows; ++r) v << rs.at(r, 0).toString();
    }
    cn->Close();
    return v;
}

struct Riparazione {
    bool ok = false;
    QStringList trovato, testi, righe;
    QString descrizione;
};

Riparazione Ripara(const char* guasta) {
    QTemporaryDir dir;
    const QString f = Azienda(dir, guasta);
    Riparazione r;
    clsMurvex murvex;
    std::vector<db::TabellaRecuperata> recuperate;
    r.ok = murvex.RiparaDatabaseJet(f, QString(), &r.trovato, &recuperate, QString(),
                                    [&r](const QString& t, int) { r.testi << t; });
    r.descrizione = murvex::DescrizioneRecupero(recuperate);
    if (r.ok) r.righe = Righe(f);
    return r;
}

TEST(ControlloInDisparte, UnFiloCheNonControllaLasciaIlControlloAlBlocco) {
    struct Caso {
        const char* nome;
        const char* passo; // where the failure is thrown
        std::function<void()> guasto;
    };
    const Caso casi[] = {
        {"the thread's check fails", "accanto",
         [] { throw RuntimeError(3146, QStringLiteral("disco non leggibile")); }},
        {"the thread fails otherwise", "accanto", [] { throw std::runtime_error("memoria esaurita"); }},
        {"no thread to be had", "filo",
         [] { throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again)); }},
    };
    const Riparazione attesa = Ripara("Giornale");
    ASSERT_TRUE(attesa.ok) << attesa.trovato.join(u';').toStdString();
    ASSERT_FALSE(attesa.righe.isEmpty());
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        std::mutex m;
        QStringList passi;
        clsMurvex::PassoAllineamento = [&](const char* p) {
            {
                const std::lock_guard<std::mutex> l(m);
                passi << QString::fromLatin1(p);
            }
            if (qstrcmp(p, c.passo) == 0) c.guasto();
        };
        const Riparazione r = Ripara("Giornale");
        clsMurvex::PassoAllineamento = nullptr;
        EXPECT_TRUE(passi.contains(QString::fromLatin1(c.passo))) << passi.join(u' ').toStdString();
        // What the repair gives when the thread checks.
        ASSERT_TRUE(r.ok) << r.trovato.join(u';').toStdString();
        EXPECT_EQ(r.descrizione, attesa.descrizione);
        EXPECT_EQ(r.righe, attesa.righe);
        // The file checked on the lock's connection once the walk asked for what the
        // thread found (its figure moving), then the walk run again with its findings.
        qsizetype walk = 0;
        while (walk < r.testi.size() && !r.testi[walk].startsWith(QLatin1String("Lettura delle pagine delle tabelle")))
            ++walk;
        ASSERT_LT(walk, r.testi.size()) << r.testi.join(u'\n').toStdString();
        QSet<QString> figure;
        qsizetype dopo = walk;
        for (; dopo < r.testi.size() && !r.testi[dopo].startsWith(QLatin1String("Lettura delle pagine degli indici"));
             ++dopo)
            if (r.testi[dopo].startsWith(QLatin1String("Controllo del file danneggiato - ")))
                figure.insert(r.testi[dopo]);
        EXPECT_GE(figure.size(), 3) << r.testi.join(u'\n').toStdString();
        EXPECT_LT(dopo, r.testi.size()) << "the walk was not run again";
        // Planned again on the way, the figure still only grows, to the end.
        static const QRegularExpression percento(QStringLiteral(" - ([0-9]+)%$"));
        int prima = -1;
        for (qsizetype i = 0; i + 1 < r.testi.size(); ++i) {
            const QRegularExpressionMatch m = percento.match(r.testi[i]);
            ASSERT_TRUE(m.hasMatch()) << r.testi[i].toStdString();
            EXPECT_GE(m.captured(1).toInt(), prima) << "the figure went back at " << r.testi[i].toStdString();
            prima = std::max(prima, m.captured(1).toInt());
        }
        EXPECT_GE(prima, 90);
        EXPECT_EQ(r.testi.value(r.testi.size() - 1), QStringLiteral("Recupero dell'archivio terminato."));
    }
}

} // namespace avanzamento_riparazione
