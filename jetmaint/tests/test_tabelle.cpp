// Alignment of tables present in both databases, the values of new fields and the
// standard places.
#include "db/Connection.h"
#include "db/Recordset.h"
#include "clsMurvex.h"
#include "ui/ScriptedUserInterface.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

// Gives the report as one string per written line, decoded as UTF-8 and split on CR LF. A file
// that cannot be opened gives an empty list, the same as an empty report.
QStringList righeReport(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QStringList r = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    // The CR LF that closes the last line leaves an empty piece after the split: "a\r\n" gives "a"
    // and "". Dropping it lets size() count written lines, which the tests compare exactly.
    if (!r.isEmpty() && r.last().isEmpty()) r.removeLast();
    return r;
}

// Every row of a query, cells joined, for comparing contents.
QStringList righe(db::Connection& cn, const QString& sql) {
    QStringList out;
    db::Recordset rs;
    // shared_from_this needs the connection to be owned by a shared pointer already; one built on
    // the stack would throw here.
    rs.Open(sql, cn.shared_from_this());
    for (; !rs.Eof(); rs.MoveNext()) {
        QStringList celle;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const Variant v = rs.Fields(i).Value();
            // A Null gets a mark of its own, so that it is not taken for an empty string: the
            // tests on new field values expect one in some cells and the other in others.
            celle << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        }
        out << celle.join(QLatin1Char('|'));
    }
    return out;
}

// What the engine says of a table: columns (name, type, required, default, key;
// by name, since only a rebuilt table takes the prototype's order) and indexes
// and triggers with their statements.
QStringList struttura(db::Connection& cn, const QString& tabella) {
    // A row reads name|type|required|default|key, as in "Obbligo|TEXT(5)|1|'x'|0". The column
    // notnull is quoted because the bare word is an operator of the engine. The table name is
    // pasted into the literal, so it must hold no apostrophe.
    QStringList s = righe(cn, QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info('") + tabella +
                                  QStringLiteral("') ORDER BY name"));
    // The indexes the engine makes by itself for PRIMARY KEY and UNIQUE have a Null statement and
    // are left out. tbl_name is compared with its case, so the table must be given in its stored
    // spelling.
    s << righe(cn, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type IN ('index', 'trigger') AND sql IS NOT NULL "
                                  "AND tbl_name = '") + tabella + QStringLiteral("' ORDER BY name"));
    return s;
}

// Gives each test two new database files and a new report in a directory of its own. A test builds
// the two schemas by hand, calls one method of clsMurvex, then reads back the report, the messages
// and the catalogue.
class TabelleTest : public ::testing::Test {
protected:
    // When the directory cannot be made, the fatal assertion ends the set-up and the test body is
    // not run, so no test uses connections that were never opened.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        report = std::make_unique<ReportAllineamento>(dir.filePath(QStringLiteral("report.txt")));
        prototipo = db::Connection::CreateFile(dir.filePath(QStringLiteral("Ravo.mdb")));
        copia = db::Connection::CreateFile(dir.filePath(QStringLiteral("COPIA.MDB")));
    }
    // Closes the report before reading it, so that the lines come from a finished file. Call it
    // after the method under test, and keep the result if it is needed more than once.
    QStringList chiudiReport() {
        report->Chiudi();
        return righeReport(dir.filePath(QStringLiteral("report.txt")));
    }

    // Declared first and so destroyed last: the directory is deleted from the disk after the
    // report and the connections held below have been let go.
    QTemporaryDir dir;
    // Gathers the messages shown during a test; they add up over its calls, so a size of 1 after
    // several calls means the others showed none.
    ScriptedUserInterface ui;
    clsMurvex murvex;
    std::unique_ptr<ReportAllineamento> report;
    db::ConnectionPtr prototipo, copia;
};

// One table carries every kind of difference at once: missing fields, a shorter text, a missing
// default, a missing index, and two changes that the rows themselves forbid. The refused ones must
// be reported and leave the old form, while the others still go through.
TEST_F(TabelleTest, SchemaDifferencesAreAlignedAndRefusedChangesReported) {
    // Obbligo and Richiesto are both required, but only Obbligo has a default. Obbligo is missing
    // from the copy and can be filled with 'x'; Richiesto is there already, with a Null that
    // nothing replaces.
    prototipo->Execute(QStringLiteral(
        "CREATE TABLE \"Articoli\" (\n  \"Codice\" TEXT(10) COLLATE NOCASE NOT NULL,\n"
        "  \"Descrizione\" TEXT(50) COLLATE NOCASE,\n  \"Nuova\" TEXT(5) COLLATE NOCASE,\n"
        "  \"Obbligo\" TEXT(5) COLLATE NOCASE NOT NULL DEFAULT 'x',\n  \"Prezzo\" CURRENCY DEFAULT 0,\n"
        "  \"Richiesto\" TEXT(5) COLLATE NOCASE NOT NULL,\n  \"Riga\" COUNTER,\n  PRIMARY KEY (\"Codice\")\n)"));
    prototipo->Execute(QStringLiteral("CREATE INDEX \"Articoli_Descrizione\" ON \"Articoli\" (\"Descrizione\")"));
    prototipo->Execute(QStringLiteral("CREATE UNIQUE INDEX \"Articoli_Prezzo\" ON \"Articoli\" (\"Prezzo\")"));
    // Numbers a row inserted without Riga: the new row is already in the table, but max() passes
    // over its Null, so it gets the highest number plus one.
    prototipo->Execute(QStringLiteral("CREATE TRIGGER \"Articoli_Riga_counter\" AFTER INSERT ON \"Articoli\" FOR EACH ROW WHEN "
                                      "NEW.\"Riga\" IS NULL BEGIN UPDATE \"Articoli\" SET \"Riga\" = (SELECT coalesce(max(\"Riga\"), 0) "
                                      "+ 1 FROM \"Articoli\") WHERE rowid = NEW.rowid; END"));

    // The company's older table: other letter case, a shorter text, no default, an
    // index of its own, the unique index still plain, a view of its own.
    copia->Execute(QStringLiteral(
        "CREATE TABLE \"Articoli\" (\n  \"codice\" TEXT(10) COLLATE NOCASE NOT NULL,\n"
        "  \"Descrizione\" TEXT(30) COLLATE NOCASE,\n  \"Prezzo\" CURRENCY,\n  \"Richiesto\" TEXT(5) COLLATE NOCASE,\n"
        "  \"Propria\" TEXT(3) COLLATE NOCASE,\n  \"Riga\" COUNTER,\n  PRIMARY KEY (\"codice\")\n)"));
    copia->Execute(QStringLiteral("CREATE INDEX \"Articoli_Propria\" ON \"Articoli\" (\"Propria\")"));
    copia->Execute(QStringLiteral("CREATE INDEX \"Articoli_Prezzo\" ON \"Articoli\" (\"Prezzo\")"));
    copia->Execute(QStringLiteral("CREATE VIEW \"Vista propria\" AS SELECT \"codice\", \"Propria\" FROM \"Articoli\""));
    // The rows are chosen to cause the two refusals: A1 and A2 share the price 1.5, which the
    // unique index cannot take, and A2 has a Null in Richiesto, which the prototype requires.
    copia->Execute(QStringLiteral("INSERT INTO \"Articoli\" VALUES ('A1', 'Vite a testa piana lunga trenta', 1.5, 'r', 'p1', 1), "
                                  "('A2', 'Dado', 1.5, NULL, 'p2', 2), ('A3', NULL, 2, 's', NULL, 3)"));
    // Taken before the alignment, with the columns named one by one: SELECT * would later bring in
    // the new fields and could follow another column order, and the comparison would fail though
    // no value had changed.
    const QStringList prima = righe(*copia, QStringLiteral("SELECT \"codice\", \"Descrizione\", \"Prezzo\", \"Richiesto\", "
                                                           "\"Propria\", \"Riga\" FROM \"Articoli\" ORDER BY 1"));

    // A refused change does not make the result false: it is true here, with two refusals in the
    // report.
    EXPECT_TRUE(murvex.AllineaTabelle(*prototipo, QStringLiteral("Articoli"), *copia, QStringLiteral("Articoli"), report.get()));
    const QStringList r = chiudiReport();
    const QString err = QStringLiteral("Errore durante l'allineamento delle tabelle.");
    EXPECT_TRUE(r.contains(QStringLiteral("Tabella Articoli - creato il campo Nuova"))) << r.join('\n').toStdString();
    EXPECT_TRUE(r.contains(QStringLiteral("Tabella Articoli - creato il campo Obbligo")));
    EXPECT_TRUE(r.contains(QStringLiteral("Tabella Articoli, Campo Descrizione modificata la dimensione a 50")));
    EXPECT_TRUE(r.contains(QStringLiteral("Tabella Articoli - creato l'indice Articoli_Descrizione")));
    EXPECT_TRUE(r.contains(err + QStringLiteral(" Tabella Articoli, campo Richiesto: obbligatorio, ma contiene valori nulli.")));
    // The repeated value is shown with a decimal comma, 1.5 as 1,5.
    EXPECT_TRUE(r.contains(err + QStringLiteral(" Tabella Articoli, indice Articoli_Prezzo: valori ripetuti (1,5)"))) << r.join(QLatin1Char(10)).toStdString();
    // Two fields created, one enlarged, one index created and two refusals make six lines. The
    // default given to Prezzo and the different letter case of the key are therefore not reported.
    EXPECT_EQ(r.size(), 6) << r.join('\n').toStdString();

    const QStringList s = struttura(*copia, QStringLiteral("Articoli"));
    const QString tutto = s.join('\n');
    // The key column keeps the company's spelling, codice, though the prototype writes Codice.
    EXPECT_TRUE(s.contains(QStringLiteral("codice|TEXT(10)|1|<null>|1"))) << tutto.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Descrizione|TEXT(50)|0|<null>|0")));
    EXPECT_TRUE(s.contains(QStringLiteral("Nuova|TEXT(5)|0|<null>|0")));
    // The engine gives a default as SQL text, so the quotes around x belong to the expected value.
    EXPECT_TRUE(s.contains(QStringLiteral("Obbligo|TEXT(5)|1|'x'|0")));
    // The second 0 is the default taken from the prototype; the copy had none, which would read
    // <null>.
    EXPECT_TRUE(s.contains(QStringLiteral("Prezzo|CURRENCY|0|0|0")));
    EXPECT_TRUE(s.contains(QStringLiteral("Richiesto|TEXT(5)|0|<null>|0"))); // refused by its Nulls
    EXPECT_TRUE(s.contains(QStringLiteral("Propria|TEXT(3)|0|<null>|0")));   // the company's own column
    EXPECT_TRUE(tutto.contains(QStringLiteral("Articoli_Propria|CREATE INDEX")));        // the company's own index
    EXPECT_TRUE(tutto.contains(QStringLiteral("Articoli_Prezzo|CREATE INDEX")));         // old form kept
    EXPECT_FALSE(tutto.contains(QStringLiteral("Articoli_Prezzo|CREATE UNIQUE")));
    EXPECT_TRUE(tutto.contains(QStringLiteral("Articoli_Descrizione|CREATE INDEX")));

    // Same rows; the new required column took its default; the view still works.
    EXPECT_EQ(righe(*copia, QStringLiteral("SELECT \"codice\", \"Descrizione\", \"Prezzo\", \"Richiesto\", \"Propria\", \"Riga\" "
                                           "FROM \"Articoli\" ORDER BY 1")),
              prima);
    // All three old rows must hold the default, as a required field cannot be added with Nulls in
    // it.
    EXPECT_EQ(copia->Scalar(QStringLiteral("SELECT count(*) FROM \"Articoli\" WHERE \"Obbligo\" = 'x'")).toLong(), 3);
    EXPECT_EQ(copia->Scalar(QStringLiteral("SELECT count(*) FROM \"Vista propria\"")).toLong(), 3);
    // The counter goes on numbering after the rebuild.
    copia->Execute(QStringLiteral("INSERT INTO \"Articoli\" (\"codice\", \"Richiesto\") VALUES ('A4', 't')"));
    // The highest Riga among the old rows is 3, so the new row takes 4.
    EXPECT_EQ(copia->Scalar(QStringLiteral("SELECT \"Riga\" FROM \"Articoli\" WHERE \"codice\" = 'A4'")).toLong(), 4);
    EXPECT_EQ(copia->Scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// Enlargement goes one way. A grows from 8 to 20; B keeps its 40 though the prototype has 5; C,
// with no limit, does not take the prototype's 9.
TEST_F(TabelleTest, EnlargementKeepsOwnIndexesAndNeverShortens) {
    prototipo->Execute(QStringLiteral("CREATE TABLE \"T\" (\"A\" TEXT(20) COLLATE NOCASE, \"B\" TEXT(5) COLLATE NOCASE, \"C\" TEXT(9))"));
    copia->Execute(QStringLiteral("CREATE TABLE \"T\" (\"A\" TEXT(8) COLLATE NOCASE, \"B\" TEXT(40) COLLATE NOCASE, \"C\" TEXT)"));
    copia->Execute(QStringLiteral("CREATE UNIQUE INDEX \"T_mio\" ON \"T\" (\"A\")"));
    // The value in B has 17 characters, more than the prototype's 5, so a shortened field would no
    // longer cover it.
    copia->Execute(QStringLiteral("INSERT INTO \"T\" VALUES ('uno', 'lungo lungo lungo', 'memo')"));
    EXPECT_TRUE(murvex.IngrandisciCampiTestoTabelle(*prototipo, QStringLiteral("T"), *copia, QStringLiteral("T"), report.get()));
    // Comparing the whole list also proves that nothing was reported for B and C.
    EXPECT_EQ(chiudiReport(), QStringList{QStringLiteral("Tabella T, Campo A modificata la dimensione a 20")});
    const QStringList s = struttura(*copia, QStringLiteral("T"));
    EXPECT_TRUE(s.contains(QStringLiteral("A|TEXT(20)|0|<null>|0"))) << s.join('\n').toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("B|TEXT(40)|0|<null>|0")));
    EXPECT_TRUE(s.contains(QStringLiteral("C|TEXT|0|<null>|0"))); // a memo stays a memo
    EXPECT_TRUE(s.join('\n').contains(QStringLiteral("T_mio|CREATE UNIQUE INDEX")));
    EXPECT_EQ(righe(*copia, QStringLiteral("SELECT * FROM \"T\"")), QStringList{QStringLiteral("uno|lungo lungo lungo|memo")});
}

// An empty or Null Deposito becomes 000001 and a numeric Codice dest is padded to six digits,
// while Nulls in Codice Sottozona and Lotto become empty strings. Values already there stay.
TEST_F(TabelleTest, NewFieldValuesOnceAndOnlyForTheExactNames) {
    copia->Execute(QStringLiteral("CREATE TABLE \"Righe\" (\"Id\" INTEGER PRIMARY KEY, \"Deposito\" TEXT, \"Codice dest\" TEXT, "
                                  "\"Codice Sottozona\" TEXT, \"Lotto\" TEXT)"));
    copia->Execute(QStringLiteral("CREATE TABLE \"Altra\" (\"deposito\" TEXT)"));
    // Row 1 has a short number to pad, 7 to 000007; row 2 a code that is not a number, AB, left
    // alone; rows 3 and 4 a Null and an empty Codice dest, which both stay as they are.
    copia->Execute(QStringLiteral("INSERT INTO \"Righe\" VALUES (1, NULL, '7', NULL, 'L1'), (2, '', 'AB', '', NULL), "
                                  "(3, '000002', NULL, 'S', ''), (4, NULL, '', NULL, NULL)"));
    copia->Execute(QStringLiteral("INSERT INTO \"Altra\" VALUES (NULL)"));
    murvex.InizializzaNuoviCampi(*copia, QStringLiteral("Righe"));
    murvex.InizializzaNuoviCampi(*copia, QStringLiteral("Altra"));
    const QStringList attese{QStringLiteral("1|000001|000007||L1"), QStringLiteral("2|000001|AB||"),
                             QStringLiteral("3|000002|<null>|S|"), QStringLiteral("4|000001|||")};
    EXPECT_EQ(righe(*copia, QStringLiteral("SELECT * FROM \"Righe\" ORDER BY 1")), attese);
    // The field is called deposito here, in small letters, and is not filled: names are matched
    // with their case.
    EXPECT_EQ(righe(*copia, QStringLiteral("SELECT * FROM \"Altra\"")), QStringList{QStringLiteral("<null>")});
    // A second run over the same rows must change nothing.
    murvex.InizializzaNuoviCampi(*copia, QStringLiteral("Righe"));
    EXPECT_EQ(righe(*copia, QStringLiteral("SELECT * FROM \"Righe\" ORDER BY 1")), attese);

    // A value a unique key refuses is skipped; the article table says a rebuild is due.
    copia->Execute(QStringLiteral("CREATE TABLE \"Contabile Articoli\" (\"Articolo\" TEXT, \"Deposito\" TEXT UNIQUE)"));
    // Row a already holds 000001, so filling b or c would break the unique key; both are passed
    // over without an error, and the count below stays 1.
    copia->Execute(QStringLiteral("INSERT INTO \"Contabile Articoli\" VALUES ('a', '000001'), ('b', NULL), ('c', '')"));
    murvex.InizializzaNuoviCampi(*copia, QStringLiteral("Contabile Articoli"));
    // The earlier calls on Righe and Altra showed no message, so the single one comes from this
    // table. The assertion is fatal because the next line reads element 0.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Conversione archivi"));
    EXPECT_EQ(copia->Scalar(QStringLiteral("SELECT count(*) FROM \"Contabile Articoli\" WHERE \"Deposito\" = '000001'")).toLong(), 1);
}

// The places are loaded only while the company's table is empty: the first call copies them and
// says so, the second finds rows and stays silent.
TEST_F(TabelleTest, StandardPlacesCopiedOnceIntoAnEmptyTable) {
    const char* tabella = "CREATE TABLE \"Localita\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Codice\" TEXT, \"Localita\" TEXT, "
                          "\"Provincia\" TEXT, \"CAP\" TEXT, \"ISTAT\" TEXT)";
    prototipo->Execute(QString::fromUtf8(tabella));
    // The code F205 has a leading space here and is expected without it in the copy, while the
    // Null CAP must stay Null.
    prototipo->Execute(QStringLiteral("INSERT INTO \"Localita\" VALUES (7, ' F205', 'Milano', 'MI', '20100', '015146'), "
                                      "(9, 'H501', 'Roma', 'RM', NULL, '058091')"));
    copia->Execute(QString::fromUtf8(tabella));
    const QString fileProto = dir.filePath(QStringLiteral("Ravo.mdb")), fileCopia = dir.filePath(QStringLiteral("COPIA.MDB"));
    // The method under test takes file names rather than connections, so the test first lets go of
    // its own.
    prototipo->Close();
    copia->Close();

    murvex.VerificaLocalità(fileProto, fileCopia, QString());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Caricato l'archivio standard 'Località'"));
    murvex.VerificaLocalità(fileProto, fileCopia, QString());
    EXPECT_EQ(ui.messages.size(), 1u);
    db::ConnectionPtr cn = db::Connection::OpenFile(fileCopia);
    EXPECT_EQ(righe(*cn, QStringLiteral("SELECT \"Codice\", \"Localita\", \"Provincia\", \"CAP\", \"ISTAT\" FROM \"Localita\" ORDER BY 1")),
              (QStringList{QStringLiteral("F205|Milano|MI|20100|015146"), QStringLiteral("H501|Roma|RM|<null>|058091")}));
    // Takes the table away from the company's file, for the failing call below.
    cn->Execute(QStringLiteral("DROP TABLE \"Localita\""));
    cn->Close();
    // A company without the table: the failure reaches the caller.
    EXPECT_THROW(murvex.VerificaLocalità(fileProto, fileCopia, QString()), RuntimeError);
}

// A company made from an older prototype ends with the current prototype's
// catalogue and its own rows.
TEST_F(TabelleTest, OldCompanyEndsWithThePrototypesCatalogue) {
    // A directory apart from the fixture's, as RAVO_HOME is pointed at it and the two databases
    // are made inside it.
    QTemporaryDir home;
    qputenv("RAVO_HOME", home.path().toUtf8());
    const QString fileProto = home.filePath(QStringLiteral("Ravo.mdb")), fileAzienda = home.filePath(QStringLiteral("AZIENDA.MDB"));
    db::ConnectionPtr p = db::Connection::CreateFile(fileProto);
    db::ConnectionPtr a = db::Connection::CreateFile(fileAzienda);
    // Against this table the company's lacks Fido and the index, and has shorter Ragione and
    // Codice destinazione; it has no Localita at all.
    p->Execute(QStringLiteral("CREATE TABLE \"Clienti\" (\n  \"Codice\" TEXT(6) COLLATE NOCASE NOT NULL,\n"
                              "  \"Ragione\" TEXT(80) COLLATE NOCASE,\n  \"Fido\" CURRENCY DEFAULT 0,\n"
                              "  \"Codice destinazione\" TEXT(6) COLLATE NOCASE,\n  PRIMARY KEY (\"Codice\")\n)"));
    p->Execute(QStringLiteral("CREATE INDEX \"Clienti_Ragione\" ON \"Clienti\" (\"Ragione\")"));
    p->Execute(QStringLiteral("CREATE TABLE \"Localita\" (\"ID\" INTEGER PRIMARY KEY AUTOINCREMENT, \"Codice\" TEXT, "
                              "\"Localita\" TEXT, \"Provincia\" TEXT, \"CAP\" TEXT, \"ISTAT\" TEXT)"));
    a->Execute(QStringLiteral("CREATE TABLE \"Clienti\" (\n  \"Codice\" TEXT(6) COLLATE NOCASE NOT NULL,\n"
                              "  \"Ragione\" TEXT(40) COLLATE NOCASE,\n  \"Codice destinazione\" TEXT(3) COLLATE NOCASE,\n"
                              "  PRIMARY KEY (\"Codice\")\n)"));
    a->Execute(QStringLiteral("INSERT INTO \"Clienti\" VALUES ('000001', 'Rossi S.p.A.', '7'), ('000002', 'Bianchi', NULL)"));
    p->Close();
    a->Close();

    // The answer is queued before the call, which asks its question while it runs.
    ui.answer(vbNo); // no report
    ASSERT_TRUE(murvex.EseguiAllineamentoArchivi(nullptr, fileProto, fileAzienda, QString()));
    p = db::Connection::OpenFile(fileProto);
    a = db::Connection::OpenFile(fileAzienda);
    // Columns are compared by name, so a different order passes, but the statements of indexes and
    // triggers must be equal to the letter.
    for (const char* t : {"Clienti", "Localita"})
        EXPECT_EQ(struttura(*a, QString::fromLatin1(t)), struttura(*p, QString::fromLatin1(t))) << t;
    // Old rows get the default 0 in the new Fido, and destination 7 becomes 000007, which needs
    // the enlarged six characters; the Null one stays Null.
    EXPECT_EQ(righe(*a, QStringLiteral("SELECT \"Codice\", \"Ragione\", \"Fido\", \"Codice destinazione\" FROM \"Clienti\" ORDER BY 1")),
              (QStringList{QStringLiteral("000001|Rossi S.p.A.|0|000007"), QStringLiteral("000002|Bianchi|0|<null>")}));
    // The variable belongs to the whole process: left set, it would point later tests at a
    // directory deleted along with home.
    qunsetenv("RAVO_HOME");
}

} // namespace
