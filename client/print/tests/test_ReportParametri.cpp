// The report parameters dialog: the parameter file, the placeholders turned into
// bound parameters (proved by the rows a test table gives back on both kinds), the
// window's grid and tools, and a layout with its ".ini" printed and exported.
#include "DbTest.h"
#include "EsportazioniLette.h"
#include "KelmoTestEnv.h"
#include "ReportTestEnv.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/StatusBar.h"
#include "print/arKelmoReport.h"
#include "print/frmKelmoReportParametri.h"
#include "runtime/RuntimeError.h"
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTest>

namespace ravo::test {
namespace {

using client::clsKelmo;
using client::frmKelmoReportParametri;
using client::ParametroReport;

// ---- The file ----

using ReportParametriFile = KelmoTest;

TEST_F(ReportParametriFile, SezioniCommentiERighe)
{
    struct Caso {
        const char* nome;
        QByteArray testo;
        const char* sql;
        QStringList righe;
    };
    // In the first case "SELECT ignorata" precedes any heading and is dropped, the kept lines are
    // trimmed and joined with one blank, and the second selection heading adds to the statement
    // instead of replacing it. In the second, "[Parametri] " with its trailing blank is read as
    // ordinary text and ends up, trimmed, in the SQL.
    const Caso casi[] = {
        {"sezioni, commenti, righe vuote e righe prima della prima intestazione",
         "SELECT ignorata\r\n[Istruzione di selezione]\r\n' commento\r\n  SELECT *  \r\n\r\n   \r\nFROM [Nazioni]\r\n"
         "[Parametri]\r\n'@x|0\r\n@area|1|0|Area|\r\n\r\n[Istruzione di selezione]\r\nWHERE [Area Nazione] = @area\r\n",
         "SELECT * FROM [Nazioni] WHERE [Area Nazione] = @area", {"@area|1|0|Area|"}},
        {"un'intestazione con un blank dopo non è un'intestazione",
         "[Istruzione di selezione]\nSELECT 1\n[Parametri] \n[Parametri]\n@a|0\n", "SELECT 1 [Parametri]", {"@a|0"}},
        {"nessuna sezione", "SELECT 1\n@a|0\n", "", {}},
    };
    for (const Caso& c : casi) {
        const QString file = home() + QStringLiteral("/p.ini");
        scrivi(file, c.testo);
        QString sql;
        QStringList righe;
        frmKelmoReportParametri::CaricaFileIni(file, sql, righe);
        EXPECT_EQ(sql, QString::fromUtf8(c.sql)) << c.nome;
        EXPECT_EQ(righe, c.righe) << c.nome;
    }
    // Fields are split at "|" in the order identifier, kind, default, description, value. "@da|2"
    // fills the first two, and the other three must come out empty rather than make the line
    // invalid.
    const ParametroReport p = ParametroReport::DaRiga(QStringLiteral("@da|2"));
    EXPECT_EQ(p.IdParametro, QStringLiteral("@da"));
    EXPECT_EQ(p.Tipo, QStringLiteral("2"));
    EXPECT_TRUE(p.Default.isEmpty() && p.Parametro.isEmpty() && p.Valore.isEmpty()) << "missing fields are empty";
}

// Checks the replacement on its own, with no database. Each replaced placeholder becomes one "?"
// and adds one value, so the values follow the order of the statement and a name used three times
// is bound three times.
TEST(ReportParametriSostituzione, SegnapostoComeParametri)
{
    // Builds a parameter line from its fields; the description stays empty because the replacement
    // does not depend on it.
    const auto p = [](const char* id, const char* tipo, const char* def, const char* valore) {
        return ParametroReport{QString::fromUtf8(id), QString::fromUtf8(tipo), QString::fromUtf8(def), QString(),
                               QString::fromUtf8(valore)};
    };
    struct Caso {
        const char* nome;
        const char* sql;
        std::vector<ParametroReport> righe;
        const char* atteso;
        std::vector<Variant> valori;
    };
    // Names must match whole: with "@da" listed first, a plain text replacement would turn "@da1"
    // into "?1". In the reversed file the values are still 1 then 2, as the statement meets them.
    // Values are read the Italian way, "7,5" as 7.5 and "05/03/2024" as 5 March. An empty kind is
    // treated as text, and a filled value wins over the default.
    const Caso casi[] = {
        {"tre volte lo stesso; altre maiuscole non sono il segnaposto", "SELECT @a, @a, @a, @A",
         {p("@a", "0", "", "x")}, "SELECT ?, ?, ?, @A", {Variant("x"), Variant("x"), Variant("x")}},
        {"un nome che comincia un altro, nei due ordini", "WHERE n BETWEEN @da AND @da1 OR m = @da1",
         {p("@da", "1", "", "5"), p("@da1", "1", "", "7,5")}, "WHERE n BETWEEN ? AND ? OR m = ?",
         {Variant(Currency(5)), Variant(Currency::fromDecimalText("7.5")), Variant(Currency::fromDecimalText("7.5"))}},
        {"nell'altro ordine del file", "WHERE n BETWEEN @da AND @da1",
         {p("@da1", "1", "", "2"), p("@da", "1", "", "1")}, "WHERE n BETWEEN ? AND ?",
         {Variant(Currency(1)), Variant(Currency(2))}},
        {"un apice nel valore resta un valore", "WHERE t = @t", {p("@t", "", "", "l'è'; DROP")}, "WHERE t = ?",
         {Variant(QString::fromUtf8("l'è'; DROP"))}},
        {"Default quando Valore è vuoto; vuoti: testo '', numero 0, data Null",
         "VALUES (@t, @n, @d, @def, @dd)",
         {p("@t", "0", "", ""), p("@n", "1", "", ""), p("@d", "2", "", ""), p("@def", "0", "predefinito", ""),
          p("@dd", "2", "", "05/03/2024")},
         "VALUES (?, ?, ?, ?, ?)",
         {Variant(QString()), Variant(Currency()), Variant::null(), Variant("predefinito"), Variant(QDate(2024, 3, 5))}},
        {"Tipo 3 lascia il segnaposto; nei letterali e nei nomi tra parentesi nulla cambia",
         "SELECT [@a], '@a', @b, @a", {p("@a", "0", "", "v"), p("@b", "3", "", "w")}, "SELECT [@a], '@a', @b, ?",
         {Variant("v")}},
    };
    for (const Caso& c : casi) {
        const client::IstruzioneParametrica r = client::SostituisciParametri(QString::fromUtf8(c.sql), c.righe);
        EXPECT_EQ(r.sql, QString::fromUtf8(c.atteso)) << c.nome;
        // Stops the test on a different count, because the loop below reads r.parametri by the
        // index of the expected values.
        ASSERT_EQ(r.parametri.size(), c.valori.size()) << c.nome;
        for (size_t i = 0; i < c.valori.size(); ++i) {
            // The type is checked apart from the value: an amount has to be bound as Currency and
            // a date as a date, not as text that merely looks the same.
            EXPECT_EQ(r.parametri[i].type(), c.valori[i].type()) << c.nome << " #" << i;
            // Null is matched through isNull on both sides, so the result does not depend on how
            // == treats two Nulls.
            EXPECT_TRUE(r.parametri[i].isNull() ? c.valori[i].isNull() : r.parametri[i] == c.valori[i])
                << c.nome << " #" << i;
        }
    }
}

// ---- The rows: the values reach the engine as values ----

class ReportParametriDb : public KelmoTestSu<DbTest> {
protected:
    void SetUp() override
    {
        KelmoTestSu<DbTest>::SetUp();
        // A skip or a fatal failure in the base only leaves the base's own function. Without this
        // return the CREATE TABLE below would still run on a connection that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        const bool pg = kind() == db::Kind::PostgreSQL;
        // The text column ignores case on both engines, through citext on PostgreSQL and COLLATE
        // NOCASE on SQLite, so that the same search gives the same rows on either.
        cn->Execute(QStringLiteral("CREATE TABLE [Prova Parametri] ([ID] INTEGER, [Testo] %1, [Importo] %2, [Data] %3)")
                        .arg(pg ? "citext" : "TEXT COLLATE NOCASE", pg ? "numeric(19,4)" : "NUMERIC",
                             pg ? "timestamp" : "TEXT"));
        cn->InvalidateCatalog();
        struct R { int id; const char* testo; const char* importo; QDate data; };
        // Three rows share the text "l'è" and differ in amount and date, so a condition that is
        // lost shows up as an extra row. Row 4 has no date: the invalid QDate is stored as Null.
        for (const R& r : {R{1, "l'è", "10.5", QDate(2024, 1, 10)}, R{2, "altro", "100", QDate(2024, 2, 20)},
                           R{3, "l'è", "250.75", QDate(2024, 3, 30)}, R{4, "l'è", "1000", QDate()}})
            cn->Execute(QStringLiteral("INSERT INTO [Prova Parametri] ([ID], [Testo], [Importo], [Data]) VALUES (?, ?, ?, ?)"),
                        {Variant(r.id), Variant(QString::fromUtf8(r.testo)),
                         Variant(Currency::fromDecimalText(QString::fromLatin1(r.importo))),
                         r.data.isValid() ? Variant(r.data) : Variant::null()});
    }
    // Runs the statement through RighePerIstruzione, as a report does, and collects the first
    // column. The rows are compared in the order they arrive, so a statement that can return
    // several needs an ORDER BY.
    std::vector<int> id(const client::IstruzioneParametrica& i)
    {
        std::vector<int> out;
        auto righe = client::RighePerIstruzione(cn, i.sql, i.parametri);
        while (righe->Prossima())
            out.push_back(righe->Valore(0).toLong());
        return out;
    }
};

TEST_P(ReportParametriDb, LeRigheProvanoIlLegame)
{
    // "@da" begins both "@da1" and "@data", and "@da1" occurs twice, once against the amount and
    // once against the ID. Four parameter lines therefore have to yield five bound values, each in
    // its own place.
    const QString sql = QStringLiteral(
        "SELECT [ID] FROM [Prova Parametri] WHERE [Testo] = @testo AND [Importo] >= @da AND [Importo] <= @da1 "
        "AND ([Data] >= @data OR [ID] = @da1) ORDER BY [ID]");
    const auto riga = [](const char* id, const char* tipo, const char* valore) {
        return ParametroReport{QString::fromLatin1(id), QString::fromLatin1(tipo), QString(), QString(), QString::fromUtf8(valore)};
    };
    struct Caso { const char* testo; const char* da; const char* da1; const char* data; std::vector<int> attese; };
    // In the first case "1.000" is one thousand. Of the "l'è" rows from 10 to 1000, row 1 is dated
    // before 1 February and row 4 has no date, which leaves row 3. The second finds "L'è" despite
    // the capital, and its lower limit 10,5 includes row 1. The third excludes row 1 by date
    // alone, and the last shows that a date equal to the limit is included.
    for (const Caso& c : {Caso{"l'è", "10", "1.000", "01/02/2024", {3}}, Caso{"L'è", "10,5", "1000", "01/01/2024", {1, 3}},
                          Caso{"l'è", "0", "10,5", "31/12/2024", {}}, Caso{"altro", "0", "1000000", "20/02/2024", {2}}}) {
        const auto r = client::SostituisciParametri(
            sql, {riga("@testo", "0", c.testo), riga("@da", "1", c.da), riga("@da1", "1", c.da1), riga("@data", "2", c.data)});
        EXPECT_EQ(id(r), c.attese) << c.testo << " " << c.da << ".." << c.da1 << " " << c.data;
    }
    // An empty date binds Null: no date compares with it.
    const auto nulla = client::SostituisciParametri(QStringLiteral("SELECT [ID] FROM [Prova Parametri] WHERE [Data] >= @d OR [Data] IS NULL"),
                                                    {riga("@d", "2", "")});
    ASSERT_EQ(nulla.parametri.size(), 1u);
    EXPECT_TRUE(nulla.parametri[0].isNull());
    // A comparison with Null is never true, so the first condition selects nothing and only the IS
    // NULL one finds row 4.
    EXPECT_EQ(id(nulla), std::vector<int>{4});
}

// A report's statement is the layout's: what it sets on the program's connection is
// rolled back with the rows, and it runs read-only, inside a transaction of the
// caller too (which keeps its own work).
TEST_P(ReportParametriDb, LIstruzioneNonCambiaLaConnessione)
{
    const bool pg = kind() == db::Kind::PostgreSQL;
    // A session setting that can be read back before and after the report: the search path on
    // PostgreSQL, the query_only switch on SQLite. If the read-only state outlived the rows, the
    // SQLite one would show it.
    const QString impostazione = pg ? QStringLiteral("SELECT current_setting('search_path')") : QStringLiteral("PRAGMA query_only");
    const QString prima = cn->Scalar(impostazione).toString();
    for (bool esterna : {false, true}) {
        SCOPED_TRACE(esterna ? "inside the caller's transaction" : "alone");
        if (esterna) {
            // The extra row is the caller's uncommitted work. It brings the table from 4 rows to
            // 5, and the UPDATE count further down tells whether the report's rollback took it
            // away.
            cn->BeginTrans();
            cn->Execute(QStringLiteral("INSERT INTO [Prova Parametri] ([ID]) VALUES (9)"));
        }
        {
            // The false in set_config asks for a change that lasts for the whole session, not just
            // the transaction. PostgreSQL still undoes it when the transaction around it is rolled
            // back, and that is what is checked after the block.
            const QString sql = pg ? QStringLiteral("SELECT set_config('search_path', 'pg_catalog', false), "
                                                    "set_config('lock_timeout', '0', false), [ID] FROM [Prova Parametri]")
                                   : QStringLiteral("SELECT [ID], [ID] FROM [Prova Parametri]");
            // The rows object holds the read-only transaction open, so the refused UPDATE must
            // happen while it is alive and the checks on the connection after the block has
            // destroyed it.
            auto righe = client::RighePerIstruzione(cn, client::VerificaIstruzione(sql, QStringLiteral("prova")), {});
            EXPECT_TRUE(righe->Prossima());
            EXPECT_THROW(cn->Execute(QStringLiteral("UPDATE [Prova Parametri] SET [ID] = 0")), RuntimeError)
                << "the rows' transaction writes nothing";
        }
        // On PostgreSQL the failed UPDATE leaves the transaction unusable until it is rolled back.
        // That this query works within the caller's transaction shows that the rows undid their
        // own part.
        EXPECT_EQ(cn->Scalar(impostazione).toString(), prima);
        if (pg) { EXPECT_NE(cn->Scalar(QStringLiteral("SELECT current_setting('lock_timeout')")).toString(), QStringLiteral("0")); }
        // The UPDATE sets each text to itself, so it only counts rows: 4 when alone, 5 with the
        // caller's row 9.
        EXPECT_EQ(cn->Execute(QStringLiteral("UPDATE [Prova Parametri] SET [Testo] = [Testo]")), esterna ? 5 : 4)
            << "the connection writes again after the report";
        if (esterna) cn->RollbackTrans();
    }
}

// ---- The window ----

class ReportParametriFinestra : public KelmoTest {
protected:
    void SetUp() override
    {
        KelmoTest::SetUp();
        ini = home() + QStringLiteral("/Stampa prova.ini");
        // One line for each kind, each with other fields missing: the amount has a default and no
        // value field, the date has a value and no default, the text has a default and an empty
        // value.
        scrivi(ini, "[Istruzione di selezione]\n"
                    "SELECT [ID] FROM [Prova Parametri] WHERE [Importo] >= @da AND [Data] >= @data AND [Testo] = @testo\n"
                    "[Parametri]\n"
                    "@da|1|0|Importo minimo\n"
                    "@data|2||Dalla data|01/01/2024\n"
                    "@testo|0|l'è|Descrizione|\n");
    }
    // Types into the Valore cell of a row and presses Enter.
    void digita(frmKelmoReportParametri& f, int riga, const QString& testo)
    {
        FlexGrid* g = f.vsGriglia;
        // The two calls count rows differently: setCurrentCell starts from 0 at the first data
        // row, EditCell counts the heading as row 0. Parameter 1 is thus row 0 here and row 1 in
        // the next call.
        g->setCurrentCell(riga - 1, 4);
        g->EditCell(riga, 4);
        QLineEdit* e = editor(f);
        ASSERT_NE(e, nullptr);
        e->setText(testo);
        QTest::keyClick(e, Qt::Key_Return);
        // Lets pending events run, such as the deferred removal of the editor, before the caller
        // looks at whether the cell is still being edited.
        QApplication::processEvents();
    }
    // Finds the line edit open in the grid, or returns null when no cell is being edited. The
    // visibility test matters because a closed editor can remain a hidden child until it is
    // deleted.
    QLineEdit* editor(frmKelmoReportParametri& f)
    {
        for (QLineEdit* e : f.vsGriglia->viewport()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
            if (e->isVisibleTo(f.vsGriglia->viewport()))
                return e;
        return nullptr;
    }
    QString ini;
};

TEST_F(ReportParametriFinestra, GrigliaSuggerimentiEControlli)
{
    frmKelmoReportParametri f;
    f.show();
    ASSERT_TRUE(f.CaricaDati(ini));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Parametri"));
    FlexGrid* g = f.vsGriglia;
    ASSERT_EQ(g->Rows(), 4);
    EXPECT_EQ(g->TextMatrix(0, 4), QStringLiteral("Valore"));
    EXPECT_EQ(g->TextMatrix(2, 3), QStringLiteral("Dalla data"));
    EXPECT_EQ(g->TextMatrix(2, 4), QStringLiteral("01/01/2024"));
    // Identifier, kind and default, columns 0 to 2, are hidden; the user sees only the description
    // and the value.
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(g->ColHidden(c), c < 3) << c;
    EXPECT_EQ(g->Row(), 1);
    EXPECT_EQ(g->Col(), 4);
    EXPECT_EQ(f.stbStato->Panel(1)->Text(), QStringLiteral("Parametro: @da (Valore di default: 0)"));
    // Data row 2 is the third parameter, "@testo". The status text follows the current cell and
    // names the default only where there is one, so for "@data" the part in brackets is missing.
    g->setCurrentCell(2, 4);
    EXPECT_EQ(f.stbStato->Panel(1)->Text(), QStringLiteral("Parametro: @testo (Valore di default: l'è)"));
    g->setCurrentCell(1, 4);
    EXPECT_EQ(f.stbStato->Panel(1)->Text(), QStringLiteral("Parametro: @data"));
    EXPECT_TRUE(f.txtSQL->toPlainText().startsWith(QLatin1String("SELECT [ID] FROM [Prova Parametri]")));

    // The tab strip shows one panel at a time.
    f.tabParametri->setCurrentIndex(1);
    EXPECT_FALSE(g->isVisible());
    EXPECT_TRUE(f.txtSQL->isVisible());
    f.tabParametri->setCurrentIndex(0);
    EXPECT_TRUE(g->isVisible());

    // Only Valore can be edited.
    ui->beeps = 0;
    // The current cell is moved to the description column first, so the refusal concerns that
    // column. It consists of one beep and no editor.
    g->setCurrentCell(0, 3);
    g->EditCell(1, 3);
    EXPECT_EQ(editor(f), nullptr);
    EXPECT_EQ(ui->beeps, 1);

    // Wrong values keep the edit open, with the message of the kind.
    struct Caso { int riga; const char* testo; const char* messaggio; };
    // "dieci" is not a number, while "31/02/2020" has the right shape but is no day of the
    // calendar. Both must be refused as the edit ends, before the value reaches the cell.
    for (const Caso& c : {Caso{1, "dieci", "Per questo campo è richiesto un valore numerico."},
                          Caso{2, "31/02/2020", "Per questo campo è richiesto un valore di tipo data."}}) {
        ui->messages.clear();
        digita(f, c.riga, QString::fromUtf8(c.testo));
        ASSERT_EQ(ui->messages.size(), 1u) << c.testo;
        EXPECT_EQ(ui->messages[0].prompt, QString::fromUtf8(c.messaggio));
        EXPECT_EQ(ui->messages[0].title, QStringLiteral("Parametri"));
        QLineEdit* e = editor(f);
        ASSERT_NE(e, nullptr) << "the edit stays open";
        EXPECT_EQ(e->text(), QString::fromUtf8(c.testo));
        EXPECT_NE(g->TextMatrix(c.riga, 4), QString::fromUtf8(c.testo));

        // A tool while the cell is being edited.
        ui->messages.clear();
        // OK is refused while an edit is open, since the text being typed is not yet in the grid
        // and would be left out of the parameters.
        f.strumento(QStringLiteral("mnuOk"));
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->messages[0].prompt, QStringLiteral("Completare la modifica ai valori."));
        EXPECT_FALSE(f.premutoOk);
        // Emptying the field is the way out of a refused value. It also closes the editor, so the
        // next case starts with no cell being edited.
        e->setText(QString());
        QTest::keyClick(e, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(editor(f), nullptr) << "an empty value is accepted";
    }
    ui->messages.clear();
    digita(f, 1, QStringLiteral("1.000,50"));
    digita(f, 2, QStringLiteral("15/02/2024"));
    digita(f, 3, QStringLiteral("O'Neil"));
    EXPECT_TRUE(ui->messages.empty());
    f.strumento(QStringLiteral("mnuOk"));
    EXPECT_TRUE(f.premutoOk);
    EXPECT_FALSE(f.isVisible());
    // The finished statement holds only "?" marks, with the values beside it in the same order.
    // "1.000,50" has become the amount 1000.5, and the apostrophe in "O'Neil" is neither doubled
    // nor quoted.
    EXPECT_EQ(f.sqlStmConParametri,
              QStringLiteral("SELECT [ID] FROM [Prova Parametri] WHERE [Importo] >= ? AND [Data] >= ? AND [Testo] = ?"));
    ASSERT_EQ(f.parametriSql.size(), 3u);
    EXPECT_EQ(f.parametriSql[0], Variant(Currency::fromDecimalText("1000.5")));
    EXPECT_EQ(f.parametriSql[1], Variant(QDate(2024, 2, 15)));
    EXPECT_EQ(f.parametriSql[2], Variant("O'Neil"));
}

TEST_F(ReportParametriFinestra, FileMancanteIstruzioneNonSelectEChiudi)
{
    {
        frmKelmoReportParametri f;
        const QString mancante = home() + QStringLiteral("/nessuno.ini");
        EXPECT_FALSE(f.CaricaDati(mancante));
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_EQ(ui->messages[0].prompt, QStringLiteral("File ") + mancante + QStringLiteral(" non trovato."));
        EXPECT_EQ(ui->messages[0].title, QStringLiteral("Funzione CaricaParametri()"));
    }
    ui->messages.clear();
    {
        // A statement other than SELECT is refused on loading, before the user is asked for any
        // value.
        scrivi(ini, "[Istruzione di selezione]\nDELETE FROM [Prova Parametri] WHERE [ID] = @id\n[Parametri]\n@id|1\n");
        frmKelmoReportParametri f;
        EXPECT_FALSE(f.CaricaDati(ini));
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_TRUE(ui->messages[0].prompt.contains(ini)) << "the message names the file";
    }
    ui->messages.clear();
    {
        // A placeholder of no known kind stays in the statement, which is then refused.
        scrivi(ini, "[Istruzione di selezione]\nSELECT [ID] FROM [Prova Parametri] WHERE [ID] = @id\n[Parametri]\n@id|3|1\n");
        frmKelmoReportParametri f;
        EXPECT_FALSE(f.CaricaDati(ini));
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_TRUE(ui->messages[0].prompt.contains(ini));
    }
    ui->messages.clear();
    {
        scrivi(ini, "[Istruzione di selezione]\nSELECT 1\n");
        frmKelmoReportParametri f;
        f.show();
        ASSERT_TRUE(f.CaricaDati(ini));
        EXPECT_EQ(f.vsGriglia->Rows(), 1) << "no parameter lines: the heading only";
        // The statement handed back at OK must still be one SELECT.
        f.txtSQL->setPlainText(QStringLiteral("SELECT 1; DELETE FROM [Prova Parametri]"));
        // OK takes the statement from the text box and checks it again, so passing the check at
        // load is not enough. Text with two statements is refused, the window stays open and
        // premutoOk stays false.
        f.Esegui_Comando_Form(QStringLiteral("OK"));
        EXPECT_FALSE(f.premutoOk);
        EXPECT_TRUE(f.isVisible());
        ASSERT_EQ(ui->messages.size(), 1u);
        EXPECT_TRUE(ui->messages[0].prompt.contains(ini));
        f.Esegui_Comando_Form(QStringLiteral("Chiudi"));
        EXPECT_FALSE(f.premutoOk);
        EXPECT_FALSE(f.isVisible());
    }
}

// ---- A layout with its parameter file: asked, printed, exported ----

const QByteArray kLayoutProva = R"(<RavoReport version="1">
  <Detail name="Corpo" height="300">
    <TextBox name="txtId" fieldName="ID" left="0" top="0" width="1000" height="250" outputFormat="000"/>
    <TextBox name="txtImporto" fieldName="Importo" left="2000" top="0" width="1500" height="250" outputFormat="#,##0.00"/>
    <DataControl name="DAODataControl1" recordSource="SELECT [ID], [Importo] FROM [Prova Parametri] ORDER BY [ID]"/>
  </Detail>
</RavoReport>)";

// Prints one layout to four destinations. The layout's own recordSource and the statement passed
// in would both return all four rows; the parameter file beside the layout, with the same base
// name, narrows them to two.
TEST_P(ReportParametriDb, LayoutConParametriStampaEdEsporta)
{
    client::modRavoClient::PathArchiviAzienda = home() + QStringLiteral("/ARCHIVI");
    const QString layout = home() + QStringLiteral("/Stampa prova.xml");
    ScriviFile(layout, kLayoutProva);
    scrivi(home() + QStringLiteral("/Stampa prova.ini"),
           "[Istruzione di selezione]\nSELECT [ID], [Importo] FROM [Prova Parametri]\n"
           "WHERE [Testo] = @testo AND [Importo] >= @importo ORDER BY [ID]\n"
           "[Parametri]\n@testo|0|l'è|Descrizione\n@importo|1|0|Importo minimo\n");
    // The window as the user fills it: the amount typed, the text left to its default.
    QStringList chiesti;
    // Answers in place of the window's modal use: it loads the file, fills in the amount and
    // confirms, then hands the window's results back in EsitoParametri. The file names are
    // collected to count how often the question is asked.
    clsKelmo::RegistraDialogoParametri([&](const QString& file) {
        chiesti << file;
        frmKelmoReportParametri f;
        clsKelmo::EsitoParametri e;
        e.caricato = f.CaricaDati(file);
        // Row 2 counts the heading as row 0, so it is the second parameter, "@importo". The value
        // is written straight into the cell, without the editor and its checks.
        f.vsGriglia->setTextMatrix(2, 4, QStringLiteral("100"));
        f.Esegui_Comando_Form(QStringLiteral("OK"));
        e.premutoOk = f.premutoOk;
        e.sqlStmConParametri = f.sqlStmConParametri;
        e.parametri = f.parametriSql;
        return e;
    });
    std::vector<QString> testi;
    clsKelmo::RegistraGestoreDestinazione(1, [&](clsKelmo& k, QWidget*) { testi = SoloTesti(k.Documento(), 0); });
    // The folder is created before the loop because the three exports write their files into it.
    QDir().mkpath(home() + QStringLiteral("/Stampe"));
    for (const auto& [d, nome] : {std::pair{1, ""}, std::pair{6, "p.html"}, std::pair{7, "p.rtf"}, std::pair{8, "p.xlsx"}}) {
        clsKelmo k;
        k.setMostraReport(true);
        k.setnomeReport(layout);
        k.setPrintDestination(d);
        k.setFileName(home() + QStringLiteral("/Stampe/") + QLatin1String(nome));
        k.Report().setConnessione(cn);
        // The string goes in as the layout's plain statement and comes back as the one with "?"
        // marks, while valori receives the values to bind. The connection has to be set on the
        // report before this call.
        QString sql = QStringLiteral("SELECT [ID], [Importo] FROM [Prova Parametri];");
        std::vector<Variant> valori;
        ASSERT_TRUE(k.ConnectReportToDB(QString(), sql, QString(), &valori));
        EXPECT_TRUE(sql.contains(QLatin1String("[Testo] = ? AND [Importo] >= ?"))) << sql.toStdString();
        ASSERT_EQ(valori.size(), 2u);
        k.ShowReport();
    }
    // Each of the four outputs asks for the parameters once, the exports as well as the print.
    EXPECT_EQ(chiesti.size(), 4);
    EXPECT_TRUE(ui->messages.empty());
    // Row 1 has the right text but only 10.5, below the 100 asked, and row 2 has another text.
    // Rows 3 and 4 remain, printed through the layout's formats: "000" turns 3 into "003", and
    // 1000 becomes "1.000,00".
    EXPECT_EQ(testi, (std::vector<QString>{"003", "250,75", "004", "1.000,00"})) << "only the chosen rows";
    EXPECT_TRUE(LeggiHtml(home() + QStringLiteral("/Stampe/p.html")).testi.contains(QStringLiteral("250,75")));
    QFile rtf(home() + QStringLiteral("/Stampe/p.rtf"));
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(rtf.readAll().contains("1.000,00"));
    const FoglioLetto foglio = LeggiFoglio(VoceZip(home() + QStringLiteral("/Stampe/p.xlsx"), "xl/worksheets/sheet1.xml"));
    // Two rows for two records: the sheet has no heading row, so index 1 below is the second
    // record.
    ASSERT_EQ(foglio.size(), 2u);
    ASSERT_EQ(foglio[1].size(), 2u);
    // The sheet must keep the amount as a number, stored as 1000 and not as the formatted text
    // "1.000,00" that the print and the RTF show.
    EXPECT_TRUE(foglio[1][1].numero);
    EXPECT_EQ(foglio[1][1].valore, QStringLiteral("1000"));
    // The path is a static of the program and outlives the test, so it is cleared for the tests
    // that follow.
    client::modRavoClient::PathArchiviAzienda.clear();
}

// Tests written with TEST_P run only once they are instantiated. This line does it for both
// database kinds, so each test of the fixture runs on PostgreSQL and on SQLite.
RAVO_BOTH_KINDS(ReportParametriDb);

} // namespace
} // namespace ravo::test
