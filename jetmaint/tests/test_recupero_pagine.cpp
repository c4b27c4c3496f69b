// The page-by-page recovery of a damaged company file, against the pages a fault
// leaves: another table's leaf written in a table's place, rows spilling into
// overflow pages (two page sizes, reserved bytes at the end of each page), a tree
// page that points back to itself, free pages of deleted rows whose list is lost,
// and a file cut to half. What is recovered is what the table held, what is not is
// counted and named; a deleted row never comes back.
#include "FileDiProva.h"
#include "clsMurvex.h"
#include "db/Connection.h"
#include "db/sqlite/ControlloArchivio.h"
#include "db/sqlite/RecuperoPagine.h"
#include "db/ResultSet.h"
#include "modMurvex.h"
#include "runtime/VbRuntime.h"
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace ravo;

namespace recupero_pagine {

QString Numero(qint64 n) {
    return vb::Format(Variant(double(n)), QStringLiteral("#,##0"));
}
qint64 Numero(db::Connection& cn, const char* sql) {
    return cn.Scalar(QString::fromLatin1(sql)).toLong();
}

// Bytes written over a file at an offset, the file's size kept.
void Scrivi(const QString& f, qint64 posizione, const QByteArray& bytes) {
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite)) << f.toStdString();
    ASSERT_TRUE(file.seek(posizione));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

class RecuperoPagine : public ::testing::Test {
protected:
    QTemporaryDir dir;

    // An empty database file of the page size and reserved bytes given, made by the
    // engine, then opened once as a company file.
    QString Vuoto(const char* nome, int pagina = 4096, int riservati = 0) {
        const QString f = dir.filePath(QString::fromLatin1(nome));
        sqlite3* db = nullptr;
        EXPECT_EQ(
            sqlite3_open_v2(QFile::encodeName(f).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
            SQLITE_OK);
        int n = riservati;
        if (riservati > 0) {
            EXPECT_EQ(sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &n), SQLITE_OK);
        }
        const QByteArray sql = "PRAGMA page_size = " + QByteArray::number(pagina) + "; VACUUM;";
        EXPECT_EQ(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_close(db), SQLITE_OK);
        db::Connection::OpenFile(f, QString())->Close();
        return f;
    }
    // The pages of a kind of a table or index, in the order of the file.
    static std::vector<qint64> Pagine(const QString& f, const QString& nome, const char* tipo) {
        const db::ConnectionPtr cn = db::Connection::OpenFile(f, QString());
        db::ResultSet rs;
        cn->Query(QStringLiteral("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = ? ORDER BY pageno"),
                  {Variant(nome), Variant(QString::fromLatin1(tipo))}, rs);
        std::vector<qint64> v;
        for (size_t r = 0; r < rs.rows; ++r) v.push_back(rs.at(r, 0).toLong());
        cn->Close();
        return v;
    }
    // The leaves of a table in the order of its tree: page and number of rows.
    static std::vector<std::pair<qint64, qint64>> Foglie(const QString& f, const QString& nome) {
        const db::ConnectionPtr cn = db::Connection::OpenFile(f, QString());
        db::ResultSet rs;
        cn->Query(QStringLiteral("SELECT pageno, ncell FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY path"),
                  {Variant(nome)}, rs);
        std::vector<std::pair<qint64, qint64>> v;
        for (size_t r = 0; r < rs.rows; ++r) v.emplace_back(rs.at(r, 0).toLong(), rs.at(r, 1).toLong());
        cn->Close();
        return v;
    }
    static QStringList Testi(const QString& f, const QString& sql) {
        const db::ConnectionPtr cn = db::Connection::OpenFile(f, QString());
        db::ResultSet rs;
        cn->Query(sql, {}, rs);
        QStringList v;
        for (size_t r = 0; r < rs.rows; ++r) v << rs.at(r, 0).toString();
        cn->Close();
        return v;
    }
    static const db::TabellaRecuperata* Tabella(const std::vector<db::TabellaRecuperata>& v, const char* nome) {
        for (const db::TabellaRecuperata& t : v)
            if (t.nome == QLatin1String(nome)) return &t;
        return nullptr;
    }
    // The recovery as the maintenance runs it; false (and a failure) when it fails.
    static bool Recupera(const QString& f, std::vector<db::TabellaRecuperata>& recuperate) {
        clsMurvex murvex;
        QStringList trovato;
        const bool ok = murvex.RiparaDatabaseJet(f, QString(), &trovato, &recuperate);
        EXPECT_TRUE(ok) << trovato.join(u'\n').toStdString();
        EXPECT_FALSE(recuperate.empty()) << "the file was not found damaged";
        return ok && !recuperate.empty();
    }
};

// A leaf of one table written over a leaf of another (a page written at the wrong
// place): every page reads, the engine counts as many rows as before, and yet the
// table holds another's rows in place of its own. The rows its indexes do not know
// are set aside and named, its own rows of that page counted lost and named; the
// table is never reported whole. Another's rows with as many columns, with the same
// row ids as the rows they replace or with others; with more columns (not rows of
// this table at all: the page cannot be read as the table's).
TEST_F(RecuperoPagine, FogliaDiUnAltraTabellaAlPostoDiUnaDellaTabella) {
    struct Caso {
        const char* cosa;
        const char* altra;
        qint64 primoId; // of the other table's rows
        bool messeDaParte;
    };
    for (const Caso& c : {Caso{"as many columns, the same row ids", "Copia B", 1, true},
                          Caso{"as many columns, other row ids", "Copia B", 5001, true},
                          Caso{"more columns, the same row ids", "Copia C", 1, false}}) {
        SCOPED_TRACE(c.cosa);
        const QString f = dir.filePath(QStringLiteral("FOGLIA.MDB"));
        murvex::RimuoviArchivioEAccessori(f);
        QFile::remove(dir.filePath(QStringLiteral("FOGLIA-DANNEGGIATO.BAK")));
        Vuoto("FOGLIA.MDB");
        {
            const db::ConnectionPtr cn = db::Connection::OpenFile(f, QString());
            cn->Execute(
                QStringLiteral("CREATE TABLE \"Copia A\" (Codice TEXT PRIMARY KEY, Descrizione TEXT, Importo REAL)"));
            cn->Execute(QStringLiteral("CREATE INDEX \"Copia A_Importo\" ON \"Copia A\" (Importo)"));
            cn->Execute(
                QStringLiteral("CREATE TABLE \"Copia B\" (Codice TEXT PRIMARY KEY, Descrizione TEXT, Importo REAL)"));
            cn->Execute(
                QStringLiteral("CREATE TABLE \"Copia C\" (Codice TEXT PRIMARY KEY, Descrizione TEXT, Importo REAL, "
                               "Nota TEXT)"));
            cn->BeginTrans();
            for (int i = 1; i <= 1000; ++i) {
                // Whole amounts too: the file keeps them as integers.
                const Variant importo(i % 2 ? double(i) : i + 0.25);
                const Variant descrizione(QStringLiteral("voce numero %1").arg(i));
                cn->Execute(
                    QStringLiteral("INSERT INTO \"Copia A\" (rowid, Codice, Descrizione, Importo) VALUES (?, ?, ?, ?)"),
                    {Variant(i), Variant(QStringLiteral("A%1").arg(i, 4, 10, QLatin1Char('0'))), descrizione, importo});
                cn->Execute(
                    QStringLiteral("INSERT INTO \"Copia B\" (rowid, Codice, Descrizione, Importo) VALUES (?, ?, ?, ?)"),
                    {Variant(c.primoId + i - 1), Variant(QStringLiteral("B%1").arg(i, 4, 10, QLatin1Char('0'))),
                     descrizione, importo});
                cn->Execute(QStringLiteral("INSERT INTO \"Copia C\" (rowid, Codice, Descrizione, Importo, Nota) "
                                           "VALUES (?, ?, ?, ?, 'n')"),
                            {Variant(c.primoId + i - 1), Variant(QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'))),
                             descrizione, importo});
            }
            cn->CommitTrans();
            cn->Close();
        }
        const auto foglieA = Foglie(f, QStringLiteral("Copia A")),
                   foglieAltra = Foglie(f, QString::fromLatin1(c.altra));
        ASSERT_GT(foglieA.size(), 5u);
        ASSERT_GT(foglieAltra.size(), 5u);
        // The rows of the fourth leaf of each: those of ranks after the leaves before it.
        const auto codici = [](const std::vector<std::pair<qint64, qint64>>& foglie, char lettera) {
            qint64 prima = 0;
            for (size_t i = 0; i < 3; ++i) prima += foglie[i].second;
            QStringList v;
            for (qint64 r = prima + 1; r <= prima + foglie[3].second; ++r)
                v << QStringLiteral("%1%2").arg(QLatin1Char(lettera)).arg(r, 4, 10, QLatin1Char('0'));
            return v;
        };
        const QStringList proprie = codici(foglieA, 'A'), altrui = codici(foglieAltra, c.altra[6]);
        {
            QFile file(f);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            ASSERT_TRUE(file.seek((foglieAltra[3].first - 1) * 4096));
            const QByteArray pagina = file.read(4096);
            file.close();
            Scrivi(f, (foglieA[3].first - 1) * 4096, pagina);
        }
        std::vector<db::TabellaRecuperata> recuperate;
        if (!Recupera(f, recuperate)) continue;
        const db::TabellaRecuperata* a = Tabella(recuperate, "Copia A");
        ASSERT_NE(a, nullptr);
        const qint64 n = proprie.size();
        EXPECT_EQ(a->recuperate, 1000 - n);
        EXPECT_EQ(a->perdute, n);
        EXPECT_EQ(a->colonnaChiave, QStringLiteral("Codice"));
        EXPECT_EQ(a->chiaviPerdute, proprie.mid(0, 20));
        EXPECT_EQ(a->messeDaParte, c.messeDaParte ? altrui.size() : 0);
        EXPECT_EQ(a->chiaviMesseDaParte, c.messeDaParte ? altrui.mid(0, 20) : QStringList());
        EXPECT_EQ(a->pagineIllegibili, c.messeDaParte ? 0 : 1);
        for (const char* altra : {"Copia B", "Copia C"}) {
            const db::TabellaRecuperata* t = Tabella(recuperate, altra);
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->recuperate, 1000) << altra;
            EXPECT_EQ(t->perdute, 0) << altra;
        }
        // The table holds its own rows only, every one it kept as it was.
        EXPECT_EQ(Testi(f, QStringLiteral("SELECT count(*) FROM \"Copia A\" WHERE Codice = printf('A%04d', rowid) AND "
                                          "Descrizione = 'voce numero ' || rowid AND "
                                          "Importo = CASE rowid % 2 WHEN 1 THEN rowid ELSE rowid + 0.25 END")),
                  QStringList{QString::number(1000 - n)});
        const QString descrizione = murvex::DescrizioneRecupero(recuperate);
        QString attesa = QStringLiteral("[Copia A]: ") + Numero(1000 - n) + QStringLiteral(" righe recuperate, ");
        if (c.messeDaParte)
            attesa += Numero(altrui.size()) +
                      QStringLiteral(" messe da parte nella tabella [Copia A (righe messe da parte)] (Codice: ") +
                      altrui.mid(0, 20).join(QStringLiteral(", ")) + QStringLiteral(", ...), ");
        attesa += Numero(n) + QStringLiteral(" perdute (Codice: ") + proprie.mid(0, 20).join(QStringLiteral(", ")) +
                  QStringLiteral(", ...)\rTutte le righe delle altre 2 tabelle sono state recuperate.");
        EXPECT_EQ(descrizione.toStdString(), attesa.toStdString());
        // The rows set aside stay in the recovered company, each with why.
        if (c.messeDaParte) {
            EXPECT_EQ(a->tabellaMesseDaParte, QStringLiteral("Copia A (righe messe da parte)"));
            EXPECT_EQ(Testi(f, QStringLiteral("SELECT Codice FROM \"Copia A (righe messe da parte)\" ORDER BY Codice LIMIT 20")),
                      altrui.mid(0, 20));
            EXPECT_EQ(Testi(f, QStringLiteral("SELECT count(*) FROM \"Copia A (righe messe da parte)\" WHERE "
                                              "\"Motivo della messa da parte\" <> '' AND Descrizione LIKE 'voce numero %'")),
                      QStringList{QString::number(altrui.size())});
        }
    }
}

// Two tables holding the same rows (a copy of the causals, a table filled from another):
// each leaf of one has the very bytes of a leaf of the other. One table loses a page (a
// leaf zeroed, or one that does not read as a table's): its other leaves are still its
// own, their rows kept, only the lost page's rows counted lost and named; nothing set
// aside, the copy whole.
TEST_F(RecuperoPagine, TabelleConLeStesseRighe) {
    struct Caso {
        const char* cosa;
        QByteArray pagina; // written over the fourth leaf of "Causali"
    };
    const Caso casi[] = {{"a leaf zeroed", QByteArray(4096, '\0')},
                         {"a leaf of no table kind", QByteArray(1, '\x0a') + QByteArray(4095, '\x11')}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        const QString f = dir.filePath(QStringLiteral("GEMELLE.MDB"));
        murvex::RimuoviArchivioEAccessori(f);
        QFile::remove(dir.filePath(QStringLiteral("GEMELLE-DANNEGGIATO.BAK")));
        Vuoto("GEMELLE.MDB");
        {
            const db::ConnectionPtr cn = db::Connection::OpenFile(f, QString());
            for (const char* t : {"Causali", "Causali Copia"})
                cn->Execute(QStringLiteral("CREATE TABLE \"%1\" (Codice TEXT PRIMARY KEY, Descrizione TEXT, Nota TEXT)")
                                .arg(QLatin1String(t)));
            cn->BeginTrans();
            for (int i = 1; i <= 1000; ++i)
                cn->Execute(QStringLiteral("INSERT INTO Causali (rowid, Codice, Descrizione, Nota) VALUES (?, printf('K%04d', ?), "
                                           "'causale numero ' || ?, 'nota ' || ?)"),
                            {Variant(i), Variant(i), Variant(i), Variant(i)});
            cn->Execute(QStringLiteral("INSERT INTO \"Causali Copia\" (rowid, Codice, Descrizione, Nota) "
                                       "SELECT rowid, Codice, Descrizione, Nota FROM Causali ORDER BY rowid"));
            cn->CommitTrans();
            cn->Close();
        }
        const auto foglie = Foglie(f, QStringLiteral("Causali"));
        ASSERT_GT(foglie.size(), 5u);
        {
            // The copy's leaves are the table's, byte for byte.
            QFile file(f);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const auto copia = Foglie(f, QStringLiteral("Causali Copia"));
            ASSERT_EQ(copia.size(), foglie.size());
            ASSERT_TRUE(file.seek((foglie[1].first - 1) * 4096));
            const QByteArray a = file.read(4096);
            ASSERT_TRUE(file.seek((copia[1].first - 1) * 4096));
            ASSERT_TRUE(file.read(4096) == a);
        }
        qint64 prima = 0;
        for (size_t i = 0; i < 3; ++i) prima += foglie[i].second;
        QStringList perse;
        for (qint64 r = prima + 1; r <= prima + foglie[3].second; ++r) perse << QStringLiteral("K%1").arg(r, 4, 10, QLatin1Char('0'));
        Scrivi(f, (foglie[3].first - 1) * 4096, c.pagina);
        std::vector<db::TabellaRecuperata> recuperate;
        if (!Recupera(f, recuperate)) continue;
        const db::TabellaRecuperata* causali = Tabella(recuperate, "Causali");
        const db::TabellaRecuperata* copia = Tabella(recuperate, "Causali Copia");
        ASSERT_TRUE(causali && copia);
        const qint64 n = perse.size();
        EXPECT_EQ(causali->recuperate, 1000 - n);
        EXPECT_EQ(causali->messeDaParte, 0);
        EXPECT_EQ(causali->perdute, n);
        EXPECT_EQ(causali->chiaviPerdute, perse.mid(0, 20));
        EXPECT_EQ(copia->recuperate, 1000);
        EXPECT_EQ(copia->perdute, 0);
        EXPECT_EQ(Testi(f, QStringLiteral("SELECT count(*) FROM Causali WHERE Codice = printf('K%04d', rowid) AND "
                                          "Descrizione = 'causale numero ' || rowid AND Nota = 'nota ' || rowid")),
                  QStringList{QString::number(1000 - n)});
        EXPECT_EQ(murvex::DescrizioneRecupero(recuperate).toStdString(),
                  (QStringLiteral("[Causali]: ") + Numero(1000 - n) + QStringLiteral(" righe recuperate, ") + Numero(n) +
                   QStringLiteral(" perdute (Codice: ") + perse.mid(0, 20).join(QStringLiteral(", ")) +
                   QStringLiteral(", ...)\rTutte le righe dell'altra tabella sono state recuperate."))
                      .toStdString());
    }
}

// A file cut to half, after a whole page or inside one (its header names twice the
// pages it holds, which the engine refuses at the first read): the recovery reads the pages the file still has, and
// says of each table what it kept and, through the index that still reads, what it
// lost and of which rows.
TEST_F(RecuperoPagine, FileTroncatoAMeta) {
    // A file with no id of its own yet: the recovery's opening gives it one, through the
    // log, before the file's size is taken by anything after it.
    for (const bool senzaId : {false, true})
    for (const int oltre : {0, 120, 1234}) {
        SCOPED_TRACE(oltre ? "cut inside a page" : "cut after a whole page");
        SCOPED_TRACE(senzaId ? "no id of its own" : "its id");
        const QString f = dir.filePath(QStringLiteral("TRONCO.MDB"));
        murvex::RimuoviArchivioEAccessori(f);
        QFile::remove(dir.filePath(QStringLiteral("TRONCO-DANNEGGIATO.BAK")));
        Vuoto("TRONCO.MDB");
        {
            const db::ConnectionPtr cn = db::Connection::OpenFile(f, QString());
            cn->Execute(QStringLiteral("CREATE TABLE prima (id INTEGER PRIMARY KEY, testo TEXT)"));
            cn->Execute(QStringLiteral("CREATE TABLE seconda (id INTEGER PRIMARY KEY, codice TEXT, testo TEXT)"));
            cn->Execute(QStringLiteral("CREATE UNIQUE INDEX seconda_codice ON seconda (codice)"));
            cn->BeginTrans();
            for (int i = 1; i <= 300; ++i)
                cn->Execute(QStringLiteral("INSERT INTO prima (testo) VALUES ('prima riga')"));
            for (int i = 1; i <= 1300; ++i)
                cn->Execute(QStringLiteral("INSERT INTO seconda (codice) VALUES (printf('S%05d', ?))"), {Variant(i)});
            cn->CommitTrans();
            // The texts written later: the rows' pages move to the end of the file, the index stays before them.
            cn->Execute(QStringLiteral("UPDATE seconda SET testo = printf('%0400d', id)"));
            cn->Close();
        }
        const qint64 pagine = QFileInfo(f).size() / 4096, restano = pagine / 2;
        {
            const db::ConnectionPtr cn = db::Connection::OpenFile(f, QString());
            ASSERT_LT(
                Numero(*cn,
                       "SELECT max(pageno) FROM dbstat WHERE name IN ('prima', 'seconda_codice', 'sqlite_schema')"),
                restano);
            ASSERT_GT(Numero(*cn, "SELECT max(pageno) FROM dbstat WHERE name = 'seconda'"), restano);
            cn->Close();
        }
        if (senzaId) Scrivi(f, 68, QByteArray(4, '\0'));
        ASSERT_TRUE(QFile::resize(f, restano * 4096 + oltre));
        const QByteArray tagliato = test::contenuto(f);
        std::vector<db::TabellaRecuperata> recuperate;
        if (!Recupera(f, recuperate)) continue;
        const db::TabellaRecuperata* prima = Tabella(recuperate, "prima");
        const db::TabellaRecuperata* seconda = Tabella(recuperate, "seconda");
        ASSERT_TRUE(prima && seconda);
        EXPECT_EQ(prima->recuperate, 300);
        EXPECT_EQ(prima->perdute, 0);
        EXPECT_GT(seconda->pagineIllegibili, 0);
        EXPECT_GT(seconda->perdute, 0);
        EXPECT_EQ(seconda->recuperate + seconda->perdute, 1300);
        // Every row kept whole; the lost ones named in the index's order.
        EXPECT_EQ(Testi(f, QStringLiteral("SELECT count(*) FROM seconda WHERE codice = printf('S%05d', id) AND "
                                          "testo = printf('%0400d', id)")),
                  QStringList{QString::number(seconda->recuperate)});
        const QStringList perdute = Testi(
            f, QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1300) "
                              "SELECT printf('S%05d', i) FROM n WHERE i NOT IN (SELECT id FROM seconda) LIMIT 20"));
        EXPECT_EQ(seconda->chiaviPerdute, perdute);
        EXPECT_TRUE(test::contenuto(dir.filePath(QStringLiteral("TRONCO-DANNEGGIATO.BAK"))) == tagliato);
        EXPECT_EQ(murvex::DescrizioneRecupero(recuperate).toStdString(),
                  (QStringLiteral("[seconda]: ") + Numero(seconda->recuperate) + QStringLiteral(" righe recuperate, ") +
                   Numero(seconda->perdute) + QStringLiteral(" perdute (codice: ") +
                   perdute.join(QStringLiteral(", ")) +
                   QStringLiteral(", ...)\rTutte le righe dell'altra tabella sono state recuperate."))
                      .toStdString());
    }
}

// Rows whose records spill into chains of overflow pages, at two page sizes and with
// bytes reserved at the end of every page (where no record is): with a leaf of the
// table zeroed, every other row comes back whole, its text and bytes as written, and
// the zeroed leaf's rows are counted lost.
TEST_F(RecuperoPagine, RigheSuPagineDiTrabocco) {
    const auto testo = [](int i) {
        return QStringLiteral("%1:").arg(i, 4, 10, QLatin1Char('0')).repeated(1 + (i * 397) % 6000);
    };
    // Bytes of a blob, as text the engine casts.
    const auto dati = [](int i) {
        QString b(20 + (i * 211) % 9000, QLatin1Char('a'));
        for (int k = 0; k < b.size(); ++k) b[k] = QLatin1Char(char('!' + (k * 31 + i) % 90));
        return b;
    };
    struct Caso {
        int pagina;
        int riservati;
    };
    for (const Caso c : {Caso{1024, 0}, Caso{8192, 0}, Caso{1024, 40}, Caso{4096, 7}}) {
        SCOPED_TRACE(QStringLiteral("pagina %1, %2 byte riservati").arg(c.pagina).arg(c.riservati).toStdString());
        const QByteArray nome = QStringLiteral("LUNGHE%1-%2.MDB").arg(c.pagina).arg(c.riservati).toLatin1();
        const QString f = Vuoto(nome.constData(), c.pagina, c.riservati);
        {
            const db::ConnectionPtr cn = db::Connection::OpenFile(f, QString());
            cn->Execute(
                QStringLiteral("CREATE TABLE lunghe (id INTEGER PRIMARY KEY, nome TEXT, testo TEXT, dati BLOB)"));
            cn->Execute(QStringLiteral("CREATE UNIQUE INDEX lunghe_nome ON lunghe (nome)"));
            cn->BeginTrans();
            for (int i = 1; i <= 200; ++i)
                cn->Execute(QStringLiteral("INSERT INTO lunghe (id, nome, testo, dati) VALUES (?, printf('N%03d', ?), "
                                           "?, CAST(? AS BLOB))"),
                            {Variant(i), Variant(i), Variant(testo(i)), Variant(dati(i))});
            cn->CommitTrans();
            EXPECT_EQ(Numero(*cn, "PRAGMA page_size"), c.pagina);
            ASSERT_GT(Numero(*cn, "SELECT count(*) FROM dbstat WHERE name = 'lunghe' AND pagetype = 'overflow'"), 200);
            cn->Close();
        }
        EXPECT_EQ(int(static_cast<unsigned char>(test::contenuto(f).at(20))), c.riservati);
        const auto foglie = Foglie(f, QStringLiteral("lunghe"));
        ASSERT_GT(foglie.size(), 3u);
        Scrivi(f, (foglie[2].first - 1) * c.pagina, QByteArray(c.pagina, '\0'));
        const qint64 perdute = foglie[2].second;
        std::vector<db::TabellaRecuperata> recuperate;
        if (!Recupera(f, recuperate)) continue;
        const db::TabellaRecuperata* t = Tabella(recuperate, "lunghe");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->recuperate, 200 - perdute);
        EXPECT_EQ(t->perdute, perdute);
        const db::ConnectionPtr cn = db::Connection::OpenFile(f, QString());
        db::ResultSet rs;
        cn->Query(QStringLiteral("SELECT id, nome, testo, CAST(dati AS TEXT), typeof(dati) FROM lunghe ORDER BY id"),
                  {}, rs);
        EXPECT_EQ(qint64(rs.rows), 200 - perdute);
        int intere = 0;
        for (size_t r = 0; r < rs.rows; ++r) {
            const int i = rs.at(r, 0).toLong();
            if (rs.at(r, 1).toString() == QStringLiteral("N%1").arg(i, 3, 10, QLatin1Char('0')) &&
                rs.at(r, 2).toString() == testo(i) && rs.at(r, 3).toString() == dati(i) &&
                rs.at(r, 4).toString() == QLatin1String("blob"))
                ++intere;
        }
        cn->Close();
        EXPECT_EQ(intere, qint64(rs.rows));
    }
}

// An interior page of a table that points back to itself, from a cell or as its
// right child: the walk reads it once and goes on, without end or crash; the leaf the
// pointer named, out of the tree's reach, is placed back through the table's index.
TEST_F(RecuperoPagine, PaginaCheRimandaASeStessa) {
    for (const int dove : {0, 1}) {
        SCOPED_TRACE(dove == 0 ? "a cell's child" : "the right child");
        const QString f = dir.filePath(QStringLiteral("GIRO.MDB"));
        murvex::RimuoviArchivioEAccessori(f);
        QFile::remove(dir.filePath(QStringLiteral("GIRO-DANNEGGIATO.BAK")));
        Vuoto("GIRO.MDB");
        qint64 radice = 0;
        {
            const db::ConnectionPtr cn = db::Connection::OpenFile(f, QString());
            cn->Execute(QStringLiteral("CREATE TABLE righe (id INTEGER PRIMARY KEY, codice TEXT, testo TEXT)"));
            cn->Execute(QStringLiteral("CREATE INDEX righe_codice ON righe (codice)"));
            cn->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                       "INSERT INTO righe SELECT i, printf('R%05d', i), printf('%0100d', i) FROM n"));
            radice = Numero(*cn, "SELECT rootpage FROM sqlite_master WHERE name = 'righe'");
            ASSERT_EQ(Numero(*cn, "SELECT count(*) FROM dbstat WHERE name = 'righe' AND pagetype = 'internal'"), 1);
            cn->Close();
        }
        const QByteArray pagina = test::contenuto(f).mid((radice - 1) * 4096, 4096);
        ASSERT_EQ(pagina.at(0), '\x05');
        const auto be16 = [&pagina](int i) { return (uchar(pagina[i]) << 8) | uchar(pagina[i + 1]); };
        const qint64 puntatore = dove == 0 ? be16(12 + 2 * 2) : 8; // the third cell's child, or the right one
        QByteArray a(4, '\0');
        for (int k = 0; k < 4; ++k) a[k] = char((radice >> (24 - 8 * k)) & 0xff);
        Scrivi(f, (radice - 1) * 4096 + puntatore, a);
        std::vector<db::TabellaRecuperata> recuperate;
        if (!Recupera(f, recuperate)) continue;
        const db::TabellaRecuperata* t = Tabella(recuperate, "righe");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->recuperate, 3000);
        EXPECT_EQ(t->perdute, 0);
        EXPECT_EQ(t->pagineIllegibili, 1);
        EXPECT_EQ(Testi(f, QStringLiteral("SELECT count(*) FROM righe WHERE codice = printf('R%05d', id) AND "
                                          "testo = printf('%0100d', id)")),
                  QStringList{QStringLiteral("3000")});
        EXPECT_EQ(murvex::DescrizioneRecupero(recuperate).toStdString(),
                  "[righe]: 3.000 righe recuperate, nessuna perduta");
    }
}

// Rows deleted with the engine's overwriting off (as another program may have left
// them), their emptied leaves on the free list, the list's first trunk page zeroed: the
// free leaves look like leaves no tree reaches. With the table's root page zeroed as
// well (every live leaf out of reach too), the recovery takes back every live row
// through the table's index, and none of the deleted ones.
TEST_F(RecuperoPagine, RigheCancellateNonTornano) {
    const QString f = Vuoto("CANCELLATE.MDB");
    qint64 radice = 0;
    {
        const db::ConnectionPtr cn = db::Connection::OpenFile(f, QString());
        cn->Execute(QStringLiteral("CREATE TABLE righe (id INTEGER PRIMARY KEY, codice TEXT, testo TEXT)"));
        cn->Execute(QStringLiteral("CREATE INDEX righe_codice ON righe (codice)"));
        cn->Execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                           "INSERT INTO righe SELECT i, printf('R%05d', i), printf('riga %05d %0200d', i, i) FROM n"));
        cn->Execute(QStringLiteral("PRAGMA secure_delete = OFF"));
        cn->Execute(QStringLiteral("DELETE FROM righe WHERE id BETWEEN 1000 AND 2000"));
        radice = Numero(*cn, "SELECT rootpage FROM sqlite_master WHERE name = 'righe'");
        cn->Close();
    }
    const QByteArray bytes = test::contenuto(f);
    const auto be32 = [&bytes](qint64 i) {
        return qint64(uchar(bytes[i])) << 24 | uchar(bytes[i + 1]) << 16 | uchar(bytes[i + 2]) << 8 |
               uchar(bytes[i + 3]);
    };
    const qint64 tronco = be32(32);
    ASSERT_GT(tronco, 0);
    ASSERT_GT(be32(36), 50);
    ASSERT_TRUE(bytes.contains("riga 01500")) << "the deleted rows are still on their pages";
    Scrivi(f, (tronco - 1) * 4096, QByteArray(4096, '\0'));
    Scrivi(f, (radice - 1) * 4096, QByteArray(4096, '\0'));
    std::vector<db::TabellaRecuperata> recuperate;
    if (!Recupera(f, recuperate)) return;
    const db::TabellaRecuperata* t = Tabella(recuperate, "righe");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->recuperate, 1999);
    EXPECT_EQ(t->perdute, 0);
    EXPECT_EQ(t->messeDaParte, 0) << "a deleted row is not even read as another table's";
    EXPECT_EQ(murvex::DescrizioneRecupero(recuperate).toStdString(),
              "[righe]: 1.999 righe recuperate, nessuna perduta");
    EXPECT_EQ(Testi(f, QStringLiteral("SELECT count(*) FROM righe WHERE id BETWEEN 1000 AND 2000")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(Testi(f, QStringLiteral("SELECT count(*) FROM righe WHERE codice = printf('R%05d', id) AND "
                                      "testo = printf('riga %05d %0200d', id, id)")),
              QStringList{QStringLiteral("1999")});
}

// One leaf of an index written over by a leaf of another table's index (with other
// keys, whose order breaks the index's; with the same keys, in order, and the other
// table's row ids), alone and with a leaf of the table zeroed too; on a table of places
// and on a journal-like one (a key of several columns, a date that grows with the row
// ids, a column most rows hold 0 in). The index disagrees with the table's pages: it is
// judged damaged and rebuilt, no row of the table is set aside and no key of the other
// table counted lost; the rows of the zeroed leaf are lost and named by the key.
TEST_F(RecuperoPagine, FogliaDiUnIndiceSovrascritta) {
    struct Caso {
        const char* cosa;
        bool giornale;      // the journal-like table, else the places
        bool stesseChiavi;  // the other index holds the same keys
        bool fogliaAzzerata;
    };
    const std::vector<Caso> casi{{"places, another index's keys", false, false, false},
                                 {"places, the same keys of another table", false, true, false},
                                 {"places, and a leaf of the table zeroed", false, true, true},
                                 {"journal, another index's keys", true, false, false},
                                 {"journal, and a leaf of the table zeroed", true, false, true}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.cosa);
        const QString f = dir.filePath(QStringLiteral("INDICE.MDB"));
        murvex::RimuoviArchivioEAccessori(f);
        QFile::remove(dir.filePath(QStringLiteral("INDICE-DANNEGGIATO.BAK")));
        Vuoto("INDICE.MDB");
        const int n = c.giornale ? 6000 : 8000;
        const char* tabella = c.giornale ? "Giornale" : "Localita";
        const char* indice = c.giornale ? "Giornale_Data" : "Localita_Localita";
        {
            const db::ConnectionPtr cn = db::Connection::OpenFile(f, QString());
            cn->Execute(QStringLiteral("CREATE TABLE Localita (Codice TEXT(6) COLLATE NOCASE NOT NULL PRIMARY KEY, "
                                       "Localita TEXT(60) COLLATE NOCASE, Provincia TEXT(2) COLLATE NOCASE, CAP TEXT(5))"));
            cn->Execute(QStringLiteral("CREATE INDEX Localita_Localita ON Localita (Localita)"));
            cn->Execute(QStringLiteral("CREATE TABLE Giornale (NumeroRegistrazione TEXT(6) COLLATE NOCASE NOT NULL, "
                                       "Riga SMALLINT NOT NULL, Data DATETIME, Conto TEXT(7) COLLATE NOCASE, Importo "
                                       "CURRENCY, KeyScadenze INTEGER DEFAULT 0, PRIMARY KEY (NumeroRegistrazione, Riga))"));
            cn->Execute(QStringLiteral("CREATE INDEX Giornale_Data ON Giornale (Data)"));
            cn->Execute(QStringLiteral("CREATE INDEX Giornale_KeyScadenze ON Giornale (KeyScadenze)"));
            cn->Execute(QStringLiteral("CREATE INDEX Giornale_Conto ON Giornale (Conto, Data)"));
            cn->Execute(QStringLiteral("CREATE TABLE Altre (Codice TEXT PRIMARY KEY, Nome TEXT COLLATE NOCASE)"));
            cn->Execute(QStringLiteral("CREATE INDEX Altre_Nome ON Altre (Nome)"));
            cn->BeginTrans();
            cn->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 8000) "
                                       "INSERT INTO Localita SELECT printf('L%05d', i), printf('Comune %05d', (i * 7919) % 8000), "
                                       "'PR', printf('%05d', i) FROM n"));
            cn->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 5999) "
                                       "INSERT INTO Giornale SELECT printf('%05d', i / 4 + 1), i % 4 + 1, "
                                       "date('2024-01-01', '+' || (i / 20) || ' days'), printf('06%05d', i % 37), "
                                       "(i % 1000) + 0.5, CASE WHEN i % 97 = 0 THEN i ELSE 0 END FROM n"));
            // Another table: the same names as the places in another order, or names of its own.
            cn->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 8000) "
                                       "INSERT INTO Altre SELECT printf('A%05d', i), %1 FROM n ORDER BY i DESC")
                            .arg(c.stesseChiavi ? QStringLiteral("printf('Comune %05d', (i * 7919) % 8000)")
                                                : QStringLiteral("printf('Ditta %05d', i)")));
            cn->CommitTrans();
            cn->Close();
        }
        const std::vector<qint64> proprie = Pagine(f, QString::fromLatin1(indice), "leaf");
        const std::vector<qint64> altrui = Pagine(f, QStringLiteral("Altre_Nome"), "leaf");
        ASSERT_GT(proprie.size(), 6u);
        ASSERT_GT(altrui.size(), 6u);
        if (c.stesseChiavi) {
            ASSERT_EQ(proprie.size(), altrui.size());
        }
        // The same place in both indexes: with the same keys, in the index's order.
        const QByteArray bytes = test::contenuto(f);
        const qint64 dove = proprie[proprie.size() / 2];
        Scrivi(f, (dove - 1) * 4096, bytes.mid((altrui[altrui.size() / 2] - 1) * 4096, 4096));
        QStringList perdute;
        if (c.fogliaAzzerata) {
            const auto foglie = Foglie(f, QString::fromLatin1(tabella));
            const qint64 azzerata = foglie[foglie.size() / 3].first;
            const db::ConnectionPtr cn = db::Connection::OpenFile(f, QString());
            db::ResultSet rs;
            // The keys of the zeroed leaf's rows, in the key's order.
            cn->Query(QStringLiteral("SELECT %1 FROM %2 NOT INDEXED WHERE rowid IN (SELECT rowid FROM %2 NOT INDEXED "
                                     "LIMIT %3 OFFSET %4) ORDER BY 1")
                          .arg(c.giornale ? QStringLiteral("DISTINCT NumeroRegistrazione") : QStringLiteral("Codice"),
                               QString::fromLatin1(tabella))
                          .arg(foglie[foglie.size() / 3].second)
                          .arg([&] {
                              qint64 prima = 0;
                              for (size_t i = 0; i < foglie.size() / 3; ++i) prima += foglie[i].second;
                              return prima;
                          }()),
                      {}, rs);
            for (size_t r = 0; r < rs.rows && r < 20; ++r) perdute << rs.at(r, 0).toString();
            cn->Close();
            Scrivi(f, (azzerata - 1) * 4096, QByteArray(4096, '\0'));
            ASSERT_FALSE(perdute.isEmpty());
        }
        std::vector<db::TabellaRecuperata> recuperate;
        if (!Recupera(f, recuperate)) continue;
        const db::TabellaRecuperata* t = Tabella(recuperate, tabella);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->messeDaParte, 0) << "no row of the table set aside";
        EXPECT_TRUE(t->indiciRicostruiti.contains(QString::fromLatin1(indice)))
            << t->indiciRicostruiti.join(u',').toStdString();
        EXPECT_EQ(t->recuperate + t->perdute, n);
        if (c.fogliaAzzerata) {
            EXPECT_GT(t->perdute, 0);
            EXPECT_EQ(t->chiaviPerdute, perdute);
        } else {
            EXPECT_EQ(t->perdute, 0) << t->chiaviPerdute.join(u',').toStdString();
        }
        const QString descrizione = murvex::DescrizioneRecupero(recuperate);
        EXPECT_FALSE(descrizione.contains(QStringLiteral("messe da parte"))) << descrizione.toStdString();
        EXPECT_FALSE(descrizione.contains(QStringLiteral("Ditta"))) << descrizione.toStdString();
        // Every row kept as it was, and read back through the rebuilt index.
        const QString intere =
            c.giornale ? QStringLiteral("SELECT count(*) FROM Giornale INDEXED BY Giornale_Data WHERE Data >= '2024' AND "
                                        "Data = date('2024-01-01', '+' || (((CAST(NumeroRegistrazione AS INTEGER) - 1) * 4 "
                                        "+ Riga - 1) / 20) || ' days')")
                       : QStringLiteral("SELECT count(*) FROM Localita INDEXED BY Localita_Localita WHERE Localita >= 'C' "
                                        "AND Localita = printf('Comune %05d', (CAST(substr(Codice, 2) AS INTEGER) * 7919) % 8000)");
        EXPECT_EQ(Testi(f, intere), QStringList{QString::number(t->recuperate)});
    }
}

// The offset of a leaf cell of the given row id in a page of 4096 bytes, and the first
// overflow page of its record (0 without).
std::pair<int, qint64> CellaDi(const QByteArray& pagina, qint64 rowid) {
    const auto b = [&pagina](int i) { return uchar(pagina[i]); };
    const auto varint = [&](int& i) {
        quint64 v = 0;
        for (int k = 0; k < 9; ++k) {
            const uchar c = b(i++);
            if (k == 8) return v << 8 | c;
            v = v << 7 | (c & 0x7f);
            if (!(c & 0x80)) break;
        }
        return v;
    };
    const int celle = b(3) << 8 | b(4);
    for (int k = 0; k < celle; ++k) {
        const int inizio = b(8 + 2 * k) << 8 | b(9 + 2 * k);
        int i = inizio;
        const qint64 totale = qint64(varint(i));
        if (qint64(varint(i)) != rowid) continue;
        const qint64 u = 4096, x = u - 35, m = (u - 12) * 32 / 255 - 23;
        qint64 locale = totale;
        if (totale > x) {
            const qint64 kk = m + (totale - m) % (u - 4);
            locale = kk <= x ? kk : m;
        }
        if (locale == totale) return {inizio, 0};
        const int p = i + int(locale);
        return {inizio, qint64(b(p)) << 24 | b(p + 1) << 16 | b(p + 2) << 8 | b(p + 3)};
    }
    return {-1, 0};
}

// A long text's overflow chain that runs, from its second page on, into the chain of
// another row's text (a pointer overwritten), the other row read before or after it:
// that row keeps its whole text, the row whose chain was broken is lost and named,
// and no row's text continues on another's pages. With texts of one length, both
// chains end where their records do, and which is whose cannot be told: both rows are
// set aside (the other's text whole), none is kept as the table's.
TEST_F(RecuperoPagine, CatenaNellePagineDiUnAltraRiga) {
    for (const int caso : {0, 1, 2, 3}) {
        const bool primaLAltra = caso % 2 == 1, uguali = caso >= 2;
        const auto testo = [uguali](int i) {
            return QStringLiteral("%1|").arg(i, 4, 10, QLatin1Char('0')).repeated(2000 + (uguali ? 0 : 37 * i));
        };
        SCOPED_TRACE(primaLAltra ? "the other row first" : "the broken row first");
        SCOPED_TRACE(uguali ? "texts of one length" : "texts of other lengths");
        const QString f = dir.filePath(QStringLiteral("CATENE.MDB"));
        murvex::RimuoviArchivioEAccessori(f);
        QFile::remove(dir.filePath(QStringLiteral("CATENE-DANNEGGIATO.BAK")));
        Vuoto("CATENE.MDB");
        {
            const db::ConnectionPtr cn = db::Connection::OpenFile(f, QString());
            cn->Execute(QStringLiteral("CREATE TABLE lunghe (id INTEGER PRIMARY KEY, nome TEXT, testo TEXT)"));
            cn->Execute(QStringLiteral("CREATE UNIQUE INDEX lunghe_nome ON lunghe (nome)"));
            cn->BeginTrans();
            for (int i = 1; i <= 40; ++i)
                cn->Execute(QStringLiteral("INSERT INTO lunghe VALUES (?, printf('N%03d', ?), ?)"),
                            {Variant(i), Variant(i), Variant(testo(i))});
            cn->CommitTrans();
            cn->Close();
        }
        const qint64 rotta = primaLAltra ? 30 : 10, altra = primaLAltra ? 10 : 30;
        QByteArray bytes = test::contenuto(f);
        const auto pagina = [&bytes](qint64 n) { return bytes.mid((n - 1) * 4096, 4096); };
        const auto primaDi = [&](qint64 rowid) {
            for (const auto& [foglia, righe] : Foglie(f, QStringLiteral("lunghe"))) {
                const auto [cella, trabocco] = CellaDi(pagina(foglia), rowid);
                if (cella >= 0) return trabocco;
            }
            return qint64(0);
        };
        const qint64 primaRotta = primaDi(rotta), primaAltra = primaDi(altra);
        ASSERT_GT(primaRotta, 0);
        ASSERT_GT(primaAltra, 0);
        const QByteArray seconda = pagina(primaAltra).left(4);
        ASSERT_NE(seconda, QByteArray(4, '\0'));
        Scrivi(f, (primaRotta - 1) * 4096, seconda);
        std::vector<db::TabellaRecuperata> recuperate;
        if (!Recupera(f, recuperate)) continue;
        const db::TabellaRecuperata* t = Tabella(recuperate, "lunghe");
        ASSERT_NE(t, nullptr);
        const int tenute = uguali ? 38 : 39;
        EXPECT_EQ(t->recuperate, tenute);
        if (uguali) {
            EXPECT_EQ(t->messeDaParte, 2);
            EXPECT_EQ(t->perdute, 2);
        } else {
            EXPECT_EQ(t->perdute, 1);
            EXPECT_EQ(t->chiaviPerdute, QStringList{QStringLiteral("N%1").arg(rotta, 3, 10, QLatin1Char('0'))});
            EXPECT_EQ(t->messeDaParte, 0);
        }
        const db::ConnectionPtr cn = db::Connection::OpenFile(f, QString());
        db::ResultSet rs;
        cn->Query(QStringLiteral("SELECT id, testo FROM lunghe ORDER BY id"), {}, rs);
        int intere = 0;
        for (size_t r = 0; r < rs.rows; ++r)
            if (rs.at(r, 1).toString() == testo(int(rs.at(r, 0).toLong()))) ++intere;
        EXPECT_EQ(intere, tenute) << "every text kept is its row's own, whole";
        EXPECT_EQ(int(rs.rows), tenute);
        if (uguali) {
            // The other row's text is still in the file, whole, among the rows set aside.
            db::ResultSet a;
            cn->Query(QStringLiteral("SELECT testo FROM \"lunghe (righe messe da parte)\" WHERE id = ?"),
                      {Variant(altra)}, a);
            ASSERT_EQ(a.rows, 1u);
            EXPECT_EQ(a.at(0, 0).toString(), testo(int(altra)));
        }
        cn->Close();
        EXPECT_FALSE(murvex::RecuperoCompleto(recuperate));
        EXPECT_FALSE(murvex::DescrizioneRecupero(recuperate).contains(QStringLiteral("Tutte le righe della tabella")));
    }
}

// An older copy of one of the table's leaves written back in its place, after some of
// its rows changed their indexed code: the rows that did not change are kept, the
// changed ones are set aside in their old form and counted lost in their new one,
// named by their codes; the old codes are never taken as the table's.
TEST_F(RecuperoPagine, FogliaVecchiaDellaStessaTabella) {
    const QString f = Vuoto("VECCHIA.MDB");
    {
        const db::ConnectionPtr cn = db::Connection::OpenFile(f, QString());
        cn->Execute(
            QStringLiteral("CREATE TABLE righe (id INTEGER PRIMARY KEY, codice TEXT, importo REAL, testo TEXT)"));
        cn->Execute(QStringLiteral("CREATE UNIQUE INDEX righe_codice ON righe (codice)"));
        cn->Execute(QStringLiteral("CREATE INDEX righe_importo ON righe (importo)"));
        cn->Execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                           "INSERT INTO righe SELECT i, printf('R%05d', i), i * 1.0, printf('%080d', i) FROM n"));
        cn->Close();
    }
    const auto foglie = Foglie(f, QStringLiteral("righe"));
    ASSERT_GT(foglie.size(), 10u);
    const qint64 foglia = foglie[5].first;
    qint64 primo = 1;
    for (size_t i = 0; i < 5; ++i) primo += foglie[i].second;
    const QByteArray vecchia = test::contenuto(f).mid((foglia - 1) * 4096, 4096);
    QStringList vecchi, nuovi;
    {
        const db::ConnectionPtr cn = db::Connection::OpenFile(f, QString());
        for (qint64 id = primo + 2; id < primo + 7; ++id) {
            cn->Execute(QStringLiteral("UPDATE righe SET codice = printf('Z%05d', id) WHERE id = ?"), {Variant(double(id))});
            vecchi << QStringLiteral("R%1").arg(id, 5, 10, QLatin1Char('0'));
            nuovi << QStringLiteral("Z%1").arg(id, 5, 10, QLatin1Char('0'));
        }
        ASSERT_EQ(Pagine(f, QStringLiteral("righe"), "leaf"), Pagine(f, QStringLiteral("righe"), "leaf"));
        cn->Close();
    }
    ASSERT_EQ(Foglie(f, QStringLiteral("righe"))[5].first, foglia) << "the leaf changed in its place";
    Scrivi(f, (foglia - 1) * 4096, vecchia);
    std::vector<db::TabellaRecuperata> recuperate;
    if (!Recupera(f, recuperate)) return;
    const db::TabellaRecuperata* t = Tabella(recuperate, "righe");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->recuperate, 2995);
    EXPECT_EQ(t->messeDaParte, 5);
    EXPECT_EQ(t->chiaviMesseDaParte, vecchi);
    EXPECT_EQ(t->perdute, 5);
    EXPECT_EQ(t->chiaviPerdute, nuovi);
    EXPECT_EQ(t->indiciRicostruiti, QStringList());
    EXPECT_EQ(Testi(f, QStringLiteral("SELECT count(*) FROM righe WHERE codice = printf('R%05d', id) AND testo = printf('%080d', id)")),
              QStringList{QStringLiteral("2995")});
    EXPECT_EQ(Testi(f, QStringLiteral("SELECT codice FROM \"righe (righe messe da parte)\" ORDER BY codice")), vecchi);
}

// The lost rows named by the index that tells them apart: with the key's index gone
// (its root zeroed) and a leaf of the table zeroed, the one index left holds 0 for
// every row: the count is told, with no name that would fit every row.
TEST_F(RecuperoPagine, PerduteNominateDaUnaChiaveCheLeDistingue) {
    const QString f = Vuoto("NOMI.MDB");
    {
        const db::ConnectionPtr cn = db::Connection::OpenFile(f, QString());
        cn->Execute(QStringLiteral("CREATE TABLE scadenze (numero TEXT NOT NULL, riga INTEGER NOT NULL, chiave INTEGER "
                                   "DEFAULT 0, testo TEXT, PRIMARY KEY (numero, riga))"));
        cn->Execute(QStringLiteral("CREATE INDEX scadenze_chiave ON scadenze (chiave)"));
        cn->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                   "INSERT INTO scadenze SELECT printf('%05d', i / 3), i % 3, 0, printf('%060d', i) FROM n"));
        cn->Close();
    }
    const auto foglie = Foglie(f, QStringLiteral("scadenze"));
    const std::vector<qint64> radice = Pagine(f, QStringLiteral("sqlite_autoindex_scadenze_1"), "internal");
    ASSERT_FALSE(radice.empty());
    Scrivi(f, (foglie[4].first - 1) * 4096, QByteArray(4096, '\0'));
    Scrivi(f, (radice.front() - 1) * 4096, QByteArray(4096, '\0'));
    std::vector<db::TabellaRecuperata> recuperate;
    if (!Recupera(f, recuperate)) return;
    const db::TabellaRecuperata* t = Tabella(recuperate, "scadenze");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->perdute, foglie[4].second);
    EXPECT_EQ(t->chiaviPerdute, QStringList());
    EXPECT_EQ(murvex::DescrizioneRecupero(recuperate).toStdString(),
              (QStringLiteral("[scadenze]: ") + Numero(3000 - foglie[4].second) + QStringLiteral(" righe recuperate, ") +
               Numero(foglie[4].second) +
               QStringLiteral(" perdute; ricostruito l'indice sqlite_autoindex_scadenze_1, illeggibile o discorde dalla tabella"))
                  .toStdString());
}

// A table without row ids (a tree of its key) with a leaf of another such table written
// in its place, in a file damaged elsewhere too: its pages no longer read in its key's
// order, so it is not reported whole with the other table's rows in it; every row it
// still holds is kept, set aside in its table of their own. A sound one beside it is
// whole, with an index of it that covers every column and reads in another order.
TEST_F(RecuperoPagine, TabellaSenzaNumeriDiRiga) {
    const QString f = Vuoto("SENZAID.MDB");
    {
        const db::ConnectionPtr cn = db::Connection::OpenFile(f, QString());
        for (const char* t : {"codici", "altri", "sani"})
            cn->Execute(QStringLiteral("CREATE TABLE %1 (codice TEXT PRIMARY KEY, descrizione TEXT) WITHOUT ROWID")
                            .arg(QString::fromLatin1(t)));
        cn->Execute(QStringLiteral("CREATE INDEX sani_descrizione ON sani (descrizione)"));
        cn->Execute(QStringLiteral("CREATE TABLE righe (id INTEGER PRIMARY KEY, testo TEXT)"));
        cn->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                   "INSERT INTO codici SELECT printf('C%05d', i), printf('codice %0100d', i) FROM n"));
        cn->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                   "INSERT INTO altri SELECT printf('A%05d', i), printf('altro %0100d', i) FROM n"));
        cn->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                                   "INSERT INTO sani SELECT printf('S%05d', i), printf('sano %05d', 1000 - i) FROM n"));
        cn->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                   "INSERT INTO righe SELECT i, printf('%0100d', i) FROM n"));
        cn->Close();
    }
    const std::vector<qint64> proprie = Pagine(f, QStringLiteral("codici"), "leaf"), altrui = Pagine(f, QStringLiteral("altri"), "leaf");
    ASSERT_GT(proprie.size(), 6u);
    ASSERT_GT(altrui.size(), 6u);
    Scrivi(f, (proprie[proprie.size() / 2] - 1) * 4096, test::contenuto(f).mid((altrui[3] - 1) * 4096, 4096));
    Scrivi(f, (Foglie(f, QStringLiteral("righe"))[4].first - 1) * 4096, QByteArray(4096, '\0'));
    std::vector<db::TabellaRecuperata> recuperate;
    if (!Recupera(f, recuperate)) return;
    const db::TabellaRecuperata* codici = Tabella(recuperate, "codici");
    const db::TabellaRecuperata* sani = Tabella(recuperate, "sani");
    ASSERT_TRUE(codici && sani);
    EXPECT_EQ(sani->recuperate, 500);
    EXPECT_EQ(sani->perdute, 0);
    EXPECT_EQ(sani->messeDaParte, 0);
    EXPECT_EQ(codici->recuperate, 0);
    EXPECT_NE(codici->perdute, 0) << "never reported whole";
    EXPECT_GT(codici->messeDaParte, 2900);
    EXPECT_EQ(Testi(f, QStringLiteral("SELECT count(*) FROM codici")), QStringList{QStringLiteral("0")});
    EXPECT_GT(Testi(f, QStringLiteral("SELECT count(*) FROM \"codici (righe messe da parte)\" WHERE codice LIKE 'A%'")).value(0).toInt(), 0);
    EXPECT_GT(Testi(f, QStringLiteral("SELECT count(*) FROM \"codici (righe messe da parte)\" WHERE codice LIKE 'C%'")).value(0).toInt(), 2800);
    const QString descrizione = murvex::DescrizioneRecupero(recuperate);
    EXPECT_TRUE(descrizione.contains(QStringLiteral("[codici]: 0 righe recuperate, ") + Numero(codici->messeDaParte) +
                                     QStringLiteral(" messe da parte nella tabella [codici (righe messe da parte)]")))
        << descrizione.toStdString();
}

// An older copy of a leaf of a table without row ids, written back over it: it reads in
// the key's order, so its pages cannot tell that it holds rows deleted since and older
// values of rows changed since. With an index that reads whole, the rows it does not name
// (deleted, or with their older values) are set aside and the rows whose present values
// are gone counted lost by their key; with no index, nothing vouches for the rows, and the
// table is never said whole.
TEST_F(RecuperoPagine, FogliaVecchiaSenzaNumeriDiRiga) {
    const QString f = Vuoto("VECCHIASENZAID.MDB");
    {
        const db::ConnectionPtr cn = db::Connection::OpenFile(f, QString());
        for (const char* t : {"codici", "nudi"})
            cn->Execute(QStringLiteral("CREATE TABLE %1 (codice TEXT PRIMARY KEY, descrizione TEXT) WITHOUT ROWID")
                            .arg(QString::fromLatin1(t)));
        cn->Execute(QStringLiteral("CREATE INDEX codici_descrizione ON codici (descrizione)"));
        cn->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                   "INSERT INTO codici SELECT printf('C%05d', i), printf('codice %0100d', i) FROM n"));
        cn->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                   "INSERT INTO nudi SELECT printf('N%05d', i), printf('nudo %0100d', i) FROM n"));
        cn->Close();
    }
    // A leaf of each, as it is now, and the keys it holds.
    struct Foglia {
        const char* tabella;
        char lettera;
        qint64 pagina = 0;
        QByteArray vecchia;
        QStringList chiavi, cancellate, cambiate;
    };
    Foglia foglie[] = {{"codici", 'C', 0, {}, {}, {}, {}}, {"nudi", 'N', 0, {}, {}, {}, {}}};
    for (Foglia& l : foglie) {
        const std::vector<qint64> pagine = Pagine(f, QString::fromLatin1(l.tabella), "leaf");
        ASSERT_GT(pagine.size(), 6u);
        l.pagina = pagine[pagine.size() / 2];
        l.vecchia = test::contenuto(f).mid((l.pagina - 1) * 4096, 4096);
        const QRegularExpression chiave(QStringLiteral("%1[0-9]{5}").arg(QLatin1Char(l.lettera)));
        for (const QRegularExpressionMatch& m : chiave.globalMatch(QString::fromLatin1(l.vecchia))) l.chiavi << m.captured();
        l.chiavi.sort(); // the cells lie from the page's end
        ASSERT_GT(l.chiavi.size(), 12) << l.tabella;
        l.cancellate = l.chiavi.mid(3, 5);
        l.cambiate = l.chiavi.mid(9, 3);
    }
    {
        const db::ConnectionPtr cn = db::Connection::OpenFile(f, QString());
        for (const Foglia& l : foglie) {
            for (const QString& k : l.cancellate)
                cn->Execute(QStringLiteral("DELETE FROM %1 WHERE codice = ?").arg(QString::fromLatin1(l.tabella)), {Variant(k)});
            for (const QString& k : l.cambiate)
                cn->Execute(QStringLiteral("UPDATE %1 SET descrizione = 'cambiata ' || codice WHERE codice = ?")
                                .arg(QString::fromLatin1(l.tabella)),
                            {Variant(k)});
        }
        cn->Close();
    }
    for (const Foglia& l : foglie) {
        ASSERT_EQ(Pagine(f, QString::fromLatin1(l.tabella), "leaf")[Pagine(f, QString::fromLatin1(l.tabella), "leaf").size() / 2],
                  l.pagina)
            << "the leaf changed in its place";
        ASSERT_FALSE(test::contenuto(f).mid((l.pagina - 1) * 4096, 4096).contains(l.cancellate.front().toLatin1()));
        Scrivi(f, (l.pagina - 1) * 4096, l.vecchia);
    }
    std::vector<db::TabellaRecuperata> recuperate;
    if (!Recupera(f, recuperate)) return;
    const db::TabellaRecuperata* codici = Tabella(recuperate, "codici");
    const db::TabellaRecuperata* nudi = Tabella(recuperate, "nudi");
    ASSERT_TRUE(codici && nudi);
    EXPECT_EQ(codici->recuperate, 3000 - 5 - 3);
    EXPECT_EQ(codici->messeDaParte, 5 + 3);
    EXPECT_EQ(codici->perdute, 3);
    EXPECT_EQ(codici->chiaviPerdute, foglie[0].cambiate);
    EXPECT_EQ(codici->chiaviMesseDaParte, (foglie[0].cancellate + foglie[0].cambiate));
    EXPECT_EQ(Testi(f, QStringLiteral("SELECT count(*) FROM codici WHERE codice IN ('%1')")
                           .arg((foglie[0].cancellate + foglie[0].cambiate).join(QStringLiteral("', '")))),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(Testi(f, QStringLiteral("SELECT count(*) FROM codici WHERE descrizione = printf('codice %0100d', "
                                      "substr(codice, 2) + 0)")),
              QStringList{QStringLiteral("2992")});
    // No witness: the rows back, but never called whole.
    EXPECT_EQ(nudi->recuperate, 3000);
    EXPECT_LT(nudi->perdute, 0);
    EXPECT_FALSE(murvex::RecuperoCompleto(recuperate));
    const QString descrizione = murvex::DescrizioneRecupero(recuperate);
    EXPECT_TRUE(descrizione.contains(QStringLiteral("[nudi]: 3.000 righe recuperate, perdute forse altre, o tornate righe "
                                                    "cancellate (quante non si può dire: nessun indice della tabella ne "
                                                    "conferma le righe)")))
        << descrizione.toStdString();
    EXPECT_TRUE(descrizione.contains(QStringLiteral("[codici]: 2.992 righe recuperate, 8 messe da parte")))
        << descrizione.toStdString();
    EXPECT_FALSE(descrizione.contains(QStringLiteral("nessuna perduta"))) << descrizione.toStdString();
}

// Rows written before a column was added (with its default, and indexed): their records
// lack it, the index holds the default. With a leaf of the table zeroed, the index is
// believed (it knows every other row, through the default), counts the lost rows and
// sets none aside.
TEST_F(RecuperoPagine, ColonnaAggiuntaDopoLeRighe) {
    const QString f = Vuoto("AGGIUNTA.MDB");
    {
        const db::ConnectionPtr cn = db::Connection::OpenFile(f, QString());
        cn->Execute(QStringLiteral("CREATE TABLE righe (id INTEGER PRIMARY KEY, codice TEXT, testo TEXT)"));
        cn->Execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                   "INSERT INTO righe SELECT i, printf('R%05d', i), printf('%060d', i) FROM n"));
        for (const char* colonna : {"stato SMALLINT DEFAULT 0", "nota TEXT(10) DEFAULT 'n'", "importo CURRENCY DEFAULT 1.5"})
            cn->Execute(QStringLiteral("ALTER TABLE righe ADD COLUMN ") + QString::fromLatin1(colonna));
        cn->Execute(QStringLiteral("CREATE INDEX righe_stato ON righe (stato, nota, importo)"));
        cn->Execute(QStringLiteral("INSERT INTO righe (id, codice, testo, stato) VALUES (3001, 'R03001', 'nuova', 1)"));
        cn->Close();
    }
    const auto foglie = Foglie(f, QStringLiteral("righe"));
    ASSERT_GT(foglie.size(), 6u);
    Scrivi(f, (foglie[3].first - 1) * 4096, QByteArray(4096, '\0'));
    std::vector<db::TabellaRecuperata> recuperate;
    if (!Recupera(f, recuperate)) return;
    const db::TabellaRecuperata* t = Tabella(recuperate, "righe");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->indiciRicostruiti, QStringList());
    EXPECT_EQ(t->messeDaParte, 0);
    EXPECT_EQ(t->perdute, foglie[3].second);
    EXPECT_EQ(t->recuperate, 3001 - foglie[3].second);
    EXPECT_EQ(Testi(f, QStringLiteral("SELECT count(*) FROM righe WHERE stato = 0 AND nota = 'n' AND importo = 1.5")),
              QStringList{QString::number(3000 - foglie[3].second)});
}

// A table the damaged schema no longer lists whose first leaf holds rows written before
// a column was added (what the alignment's ADD COLUMN leaves): found among the pages by
// the program's definition, every row back. A table of fewer columns, lost with it, is
// never taken for it: its own rows are never another table's.
TEST_F(RecuperoPagine, TabellaNonElencataConUnaColonnaAggiunta) {
    const QString f = Vuoto("AGGIUNTA.MDB");
    const QString prototipo = dir.filePath(QStringLiteral("PROTOTIPO.MDB"));
    {
        const db::ConnectionPtr cn = db::Connection::OpenFile(f, QString());
        // Enough tables that the schema spans several leaves.
        for (int i = 0; i < 60; ++i)
            cn->Execute(QStringLiteral("CREATE TABLE [Riempitivo %1] (id INTEGER PRIMARY KEY, %2)")
                            .arg(i)
                            .arg(QStringLiteral("[colonna con un nome lungo %1] TEXT").arg(i).repeated(1)));
        cn->Execute(QStringLiteral("CREATE TABLE [Corta] (id INTEGER PRIMARY KEY, codice TEXT, testo TEXT)"));
        cn->Execute(QStringLiteral("CREATE TABLE [Lunga] (id INTEGER PRIMARY KEY, codice TEXT, testo TEXT)"));
        cn->BeginTrans();
        for (int i = 1; i <= 400; ++i) {
            cn->Execute(QStringLiteral("INSERT INTO [Lunga] (codice, testo) VALUES (printf('L%05d', ?), 'prima')"), {Variant(i)});
            cn->Execute(QStringLiteral("INSERT INTO [Corta] (codice, testo) VALUES (printf('C%05d', ?), 'corta')"), {Variant(i)});
        }
        cn->CommitTrans();
        cn->Execute(QStringLiteral("ALTER TABLE [Lunga] ADD COLUMN [nota] TEXT"));
        cn->BeginTrans();
        for (int i = 401; i <= 800; ++i)
            cn->Execute(QStringLiteral("INSERT INTO [Lunga] (codice, testo, nota) VALUES (printf('L%05d', ?), 'dopo', 'n')"),
                        {Variant(i)});
        cn->CommitTrans();
        cn->Close();
    }
    ASSERT_TRUE(QFile::copy(f, prototipo));
    // The schema's leaf that lists both, written over by another of its leaves.
    const std::vector<qint64> foglie = Pagine(f, QStringLiteral("sqlite_schema"), "leaf");
    ASSERT_GE(foglie.size(), 2u);
    qint64 fogliaDelle = 0, altra = 0;
    QFile file(f);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    for (qint64 n : foglie) {
        file.seek((n - 1) * 4096);
        const QByteArray b = file.read(4096);
        if (b.contains("CREATE TABLE [Lunga]") && b.contains("CREATE TABLE [Corta]")) fogliaDelle = n;
        else if (n != 1 && !altra) altra = n;
    }
    ASSERT_GT(fogliaDelle, 1) << "both tables listed on one leaf";
    ASSERT_GT(altra, 1);
    file.seek((altra - 1) * 4096);
    const QByteArray b = file.read(4096);
    file.seek((fogliaDelle - 1) * 4096);
    ASSERT_EQ(file.write(b), 4096);
    file.close();
    clsMurvex murvex;
    QStringList trovato;
    std::vector<db::TabellaRecuperata> recuperate;
    ASSERT_TRUE(murvex.RiparaDatabaseJet(f, QString(), &trovato, &recuperate, prototipo)) << trovato.join(u';').toStdString();
    const db::TabellaRecuperata* lunga = Tabella(recuperate, "Lunga");
    const db::TabellaRecuperata* corta = Tabella(recuperate, "Corta");
    ASSERT_TRUE(lunga && corta) << murvex::DescrizioneRecupero(recuperate).toStdString();
    EXPECT_FALSE(lunga->elencata);
    EXPECT_EQ(lunga->recuperate, 800) << murvex::DescrizioneRecupero(recuperate).toStdString();
    EXPECT_EQ(Testi(f, QStringLiteral("SELECT count(*) FROM [Lunga] WHERE codice = printf('L%05d', id) AND "
                                      "testo = CASE WHEN id <= 400 THEN 'prima' ELSE 'dopo' END")),
              QStringList{QString::number(lunga->recuperate)});
    EXPECT_EQ(Testi(f, QStringLiteral("SELECT count(*) FROM [Corta] WHERE codice NOT LIKE 'C%'")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(Testi(f, QStringLiteral("SELECT count(*) FROM [Lunga] WHERE codice NOT LIKE 'L%'")), QStringList{QStringLiteral("0")});
    EXPECT_FALSE(murvex::RecuperoCompleto(recuperate));
}

} // namespace recupero_pagine
