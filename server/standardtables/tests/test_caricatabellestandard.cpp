// The standard tables: each load from the prototype into a company of either kind,
// the fixed-asset loads, the default setters and the emptiness probes.
#include "DbTest.h"
#include "RifiutaScrittura.h"
#include "db/DbError.h"
#include "db/sqlite/FilePassword.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"
#include "standardtables/clsCaricaTabelleStandard.h"
#include "ui/ScriptedUserInterface.h"
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::test;

namespace {

// Every value of a row as text, Null shown as "<null>", numbers as the engine reads them.
QString Testo(const Variant& v) {
    // Null gets a text of its own, so a comparison of rows tells a missing value from an empty
    // one.
    if (v.isNull()) return QStringLiteral("<null>");
    // Twelve significant digits hide the noise of binary fractions: 516.46 prints as "516.46" and
    // 1000 as "1000". Codes are text and take the next line, which keeps their leading zeros.
    if (v.isNumber()) return QString::number(vb::CDbl(v), 'g', 12);
    return vb::AsText(v);
}

// Brackets are needed because many column names hold blanks: Numero Listino and Descrizione
// Listino give "[Numero Listino], [Descrizione Listino]".
QString Elenco(const QStringList& colonne) {
    QStringList b;
    for (const QString& c : colonne) b << QLatin1Char('[') + c + QLatin1Char(']');
    return b.join(QStringLiteral(", "));
}

// The rows of a table, the columns given, each row one "|"-joined text, sorted.
QStringList Righe(const db::ConnectionPtr& cn, const QString& tabella, const QStringList& colonne) {
    // The columns are named in the query in the order given, so the position of a field in the
    // recordset is its position in the expected text of the tests.
    db::Recordset T;
    T.Open(QStringLiteral("SELECT ") + Elenco(colonne) + QStringLiteral(" FROM [") + tabella + QLatin1Char(']'), cn);
    QStringList out;
    for (; !T.Eof(); T.MoveNext()) {
        QStringList r;
        for (int i = 0; i < colonne.size(); ++i) r << Testo(T.Fields(i).Value());
        out << r.join(QLatin1Char('|'));
    }
    // The query has no ORDER BY, so the engine may return the rows in whatever order it likes.
    // Sorting makes two tables comparable, and since duplicates stay in the list, a row written
    // twice shows up as a difference.
    out.sort();
    return out;
}

// The company is the connection cn of DbTest; the prototype is a private copy in a temporary
// folder, so a test may alter it without touching the others. A test calls prepara first if it
// needs a changed prototype, then connetti, then the loads on c.
class TabelleStandard : public DbTest {
protected:
    ScriptedUserInterface ui;
    QTemporaryDir dir;
    QString prototipo;
    // Declared after dir, so it is destroyed before it: the loader lets go of the prototype before
    // the temporary folder is removed.
    clsCaricaTabelleStandard c;

    void SetUp() override {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp only leaves that function. Without this
        // check the copy below would go on with a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure()) return;
        prototipo = dir.filePath(QStringLiteral("Ravo.mdb"));
        ASSERT_TRUE(QFile::copy(PrototipoDiProva(), prototipo));
        // QFile::copy carries the permissions of the source along. A read-only original would give
        // a read-only copy, and prepara could not write to it.
        QFile::setPermissions(prototipo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // Changes the prototype before the class opens it.
    void prepara(const QStringList& istruzioni) {
        // It uses a connection of its own and closes it again. A test that has already connected
        // calls DisconnettiDatabase first, as SottocontiPredefiniti does near its end.
        const db::ConnectionPtr p = db::Connection::OpenFile(prototipo);
        for (const QString& s : istruzioni) p->Execute(s);
        p->Close();
    }
    // The two sides are set differently: the loader opens the prototype itself from its path,
    // while the company connection is lent to it. DisconnettiDatabase must therefore leave the
    // latter open, which LaConnessioneDelProgrammaRestaAperta checks.
    void connetti() {
        c.ConnettiDatabaseOrigine(Variant(prototipo));
        c.cn = cn;
    }
    // Null until connetti has run, and null again after DisconnettiDatabase.
    db::ConnectionPtr sorgente() const { return c.cnDbPrototipo; }
};

// What the generic tests need to know about one load. Source and destination are separate because
// the simplified chart and causals have their own prototype tables but land in the same company
// tables as the ordinary ones.
struct Copia {
    const char* nome;
    QString sorgente, destinazione;
    // The key of a table of many rows; empty for a table of one row.
    QStringList chiave;
    // Columns another load writes: this one keeps the company's values.
    QStringList altrui;
    // The loader comes in as an argument, so the list can be built outside the fixture and run on
    // the loader of the current test.
    std::function<bool(clsCaricaTabelleStandard&)> carica;
    QString messaggio, titolo;
};

// The order matters to a test that runs the whole list on one company: the ordinary chart is
// loaded before the simplified one into the same table, so the second starts from what the first
// left. The causals do the same. The two tables without a key are also the ones that name columns
// of another load, the fixed-asset ones.
std::vector<Copia> Copie() {
    using C = clsCaricaTabelleStandard;
    // An account of the chart is identified by three parts together; none of them is unique alone.
    const QStringList piano = {QStringLiteral("Gruppo"), QStringLiteral("Conto"), QStringLiteral("Sottoconto")};
    return {
        {"piano", QStringLiteral("Piano Dei Conti"), QStringLiteral("Piano Dei Conti"), piano, {},
         [](C& c) { return c.CaricaPianoDeiContiStandard(nullptr, false); },
         QStringLiteral("Piano dei conti dal DB origine vuoto"), QStringLiteral("Carica piano dei conti standard")},
        {"piano semplificato", QStringLiteral("Piano Dei Conti Mod Semplificati"), QStringLiteral("Piano Dei Conti"), piano,
         {}, [](C& c) { return c.CaricaPianoDeiContiStandard(nullptr, true); },
         QStringLiteral("Piano dei conti dal DB origine vuoto"), QStringLiteral("Carica piano dei conti standard")},
        {"causali", QStringLiteral("Causali Contabili"), QStringLiteral("Causali Contabili"),
         {QStringLiteral("CodiceCausale")}, {}, [](C& c) { return c.CaricaCausaliContabiliStandard(nullptr, false); },
         QStringLiteral("Tabella 'Causali Contabili' dal DB origine vuota."), QStringLiteral("Carica causali contabili standard")},
        {"causali semplificate", QStringLiteral("Causali Contabili Mod Semplificati"), QStringLiteral("Causali Contabili"),
         {QStringLiteral("CodiceCausale")}, {}, [](C& c) { return c.CaricaCausaliContabiliStandard(nullptr, true); },
         QStringLiteral("Tabella 'Causali Contabili' dal DB origine vuota."), QStringLiteral("Carica causali contabili standard")},
        {"parametri", QStringLiteral("Parametri Ravo"), QStringLiteral("Parametri Ravo"), {}, C::ParametriCespiti(),
         [](C& c) { return c.CaricaParametriContabiliStandard(nullptr); },
         QStringLiteral("Tabella 'Parametri Ravo' dal DB origine vuota."), QStringLiteral("Carica Parametri Ravo standard")},
        {"riferimenti", QStringLiteral("Riferimenti Contabili"), QStringLiteral("Riferimenti Contabili"), {},
         C::RiferimentiCespiti(), [](C& c) { return c.CaricaRiferimentiContabiliStandard(nullptr); },
         QStringLiteral("Tabella 'Riferimenti Contabili' dal DB origine vuota."),
         QStringLiteral("Carica riferimenti contabili standard")},
        {"causali cespiti", QStringLiteral("Causali Cespiti"), QStringLiteral("Causali Cespiti"), {QStringLiteral("Codice")},
         {}, [](C& c) { return c.CaricaCausaliCespitiStandard(nullptr); },
         QStringLiteral("Tabella 'Causali Cespiti' dal DB origine vuota."), QStringLiteral("Carica causali cespiti standard")},
        {"categorie", QStringLiteral("CespitiCategorie"), QStringLiteral("CespitiCategorie"),
         {QStringLiteral("CodiceCategoria")}, {}, [](C& c) { return c.CaricaCespitiCategorieStandard(nullptr); },
         QStringLiteral("Tabella 'CespitiCategorie' dal DB origine vuota."), QStringLiteral("Carica CespitiCategorie standard")},
    };
}

// The columns of a table but the ownership stamp.
QStringList ColonneDati(const db::ConnectionPtr& cn, const QString& tabella) {
    // The condition is false for all rows: the query brings back the column descriptions and no
    // data, so it works on an empty table too.
    db::Recordset T;
    T.Open(QStringLiteral("SELECT * FROM [") + tabella + QStringLiteral("] WHERE 1 = 0"), cn);
    QStringList c;
    // compare gives 0 for equal names, so a column is kept when both results are non-zero, that is
    // when it is neither clientName nor hWnd. Those two are left out because a load clears them,
    // and they would differ between company and prototype for reasons unrelated to the data.
    for (int i = 0; i < T.FieldCount(); ++i)
        if (T.Fields(i).Name().compare(QLatin1String("clientName"), Qt::CaseInsensitive) &&
            T.Fields(i).Name().compare(QLatin1String("hWnd"), Qt::CaseInsensitive))
            c << T.Fields(i).Name();
    return c;
}

// A value of the company's own, of the column's type, that no standard row holds.
QString Segno(const db::ConnectionPtr& cn, const QString& tabella, const QString& col) {
    db::Recordset T;
    T.Open(QStringLiteral("SELECT [%1] FROM [%2] WHERE 1 = 0").arg(col, tabella), cn);
    // The answer is a piece of SQL rather than a bare value: the text comes with its quotes, so
    // the caller can put it straight into an UPDATE. A single character also fits the narrowest
    // text column.
    const int t = T.Fields(0).Type();
    const bool numero = t == db::adSmallInt || t == db::adInteger || t == db::adDouble || t == db::adSingle ||
                        t == db::adCurrency || t == db::adNumeric || t == db::adBigInt || t == db::adBoolean;
    return numero ? QStringLiteral("7") : QStringLiteral("'X'");
}

// Every value of every row of the company's table, keyed rows by their key: "column=value".
std::map<QString, QString> Valori(const db::ConnectionPtr& cn, const QString& tabella, const QStringList& colonne,
                                  const QStringList& chiave) {
    // The map lets a value be looked up by row and column whatever the order of the rows. The
    // account 01, 01 with an empty Sottoconto has its description under "01/01//|Descrizione"; in
    // a table without a key the same column is just "|Descrizione".
    db::Recordset T;
    T.Open(QStringLiteral("SELECT ") + Elenco(colonne) + QStringLiteral(" FROM [") + tabella + QLatin1Char(']'), cn);
    std::map<QString, QString> out;
    for (; !T.Eof(); T.MoveNext()) {
        QString k;
        // Key parts are trimmed and Null counts as empty, so codes that differ only by outer
        // blanks share an entry. A test that must see such differences uses Righe, which compares
        // the stored text.
        for (const QString& c : chiave) k += vb::AsText(T.Fields(c).Value().isNull() ? Variant(QString()) : T.Fields(c).Value()).trimmed() + u'/';
        // With no key, a later row overwrites the entries of an earlier one, so this form suits
        // tables of one row.
        for (int i = 0; i < colonne.size(); ++i) out[k + u'|' + colonne[i]] = Testo(T.Fields(i).Value());
    }
    return out;
}

// Each load into a company whose every value is its own: a keyed table takes the
// prototype's rows whole (Null included) and loses the rows the prototype lacks; a
// one-row table takes what the prototype holds and keeps the company's value where
// the prototype leaves Null (and in every column another load writes).
TEST_P(TabelleStandard, OgniCaricoScriveCioCheLoStandardContieneENonCancellaIlResto) {
    // One company serves the whole list, so each load also runs on what the previous ones left
    // behind.
    connetti();
    for (const Copia& k : Copie()) {
        SCOPED_TRACE(k.nome);
        const QStringList colonne = ColonneDati(sorgente(), k.sorgente);
        // The columns come from the prototype. Equal counts make sure the company table has no
        // further data column that the comparison below would pass over.
        ASSERT_EQ(ColonneDati(cn, k.destinazione).size(), colonne.size());
        // The company's own value in every column of every row.
        for (const QString& col : colonne)
            if (!k.chiave.contains(col))
                cn->Execute(QStringLiteral("UPDATE [%1] SET [%2] = %3").arg(k.destinazione, col, Segno(cn, k.destinazione, col)));
        // A row with '99' in all its key parts stands for one the prototype lacks. It has to be
        // gone after the load, which the comparison of the two sizes below brings out.
        if (!k.chiave.isEmpty()) {
            QStringList c, v;
            // The comma operator adds to both lists in one step, so names and values stay paired.
            for (const QString& col : k.chiave) c << QLatin1Char('[') + col + QLatin1Char(']'), v << QStringLiteral("'99'");
            cn->Execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(k.destinazione, c.join(u','), v.join(u',')));
        }
        // Every row held by a record window before the load.
        cn->Execute(QStringLiteral("UPDATE [%1] SET [clientName] = 'altra', [hWnd] = 7").arg(k.destinazione));
        // Without at least one stamped row, the later check that no stamp is left would pass
        // without proving anything.
        ASSERT_GT(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [%1] WHERE [clientName] IS NOT NULL").arg(k.destinazione))), 0);
        // Taken after the marks were written, so it holds the 7 and 'X' values that a kept column
        // must still show.
        const auto prima = Valori(cn, k.destinazione, colonne, k.chiave);
        const auto standard = Valori(sorgente(), k.sorgente, colonne, k.chiave);
        ASSERT_FALSE(standard.empty());
        ASSERT_TRUE(k.carica(c));
        const auto caricati = Valori(cn, k.destinazione, colonne, k.chiave);
        EXPECT_EQ(caricati.size(), standard.size());
        int tenuti = 0;
        // The walk goes over the prototype's values, so a missing one stops the test; a surplus
        // one is caught by the sizes compared above.
        for (const auto& [dove, valore] : standard) {
            // The part after the bar is the column name: "01/01//|Descrizione" gives
            // "Descrizione".
            const QString col = dove.section(u'|', 1);
            const auto it = caricati.find(dove);
            ASSERT_NE(it, caricati.end()) << dove.toStdString();
            // Two cases keep the company's value: a Null in a one-row table, and a column that
            // belongs to another load. If the company holds 'X' where the one-row prototype holds
            // Null, 'X' must remain; in a keyed table the same Null must replace it.
            if ((k.chiave.isEmpty() && valore == QLatin1String("<null>")) || k.altrui.contains(col)) {
                const auto suo = prima.find(dove);
                // Where the company had no earlier value to keep, the prototype's own is expected.
                EXPECT_EQ(it->second.toStdString(), (suo == prima.end() ? valore : suo->second).toStdString()) << dove.toStdString();
                // The comparison adds 1 when there was an earlier value, so tenuti counts the
                // values really kept.
                tenuti += suo != prima.end();
            } else {
                EXPECT_EQ(it->second.toStdString(), valore.toStdString()) << dove.toStdString();
            }
        }
        // Proves that the keeping branch was taken at least once. A prototype row filled in every
        // column would otherwise let the rule go untested.
        if (k.chiave.isEmpty()) {
            EXPECT_GT(tenuti, 0);
        }
        // A record window holding the row is asked before it saves over the load.
        EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [%1] WHERE [clientName] IS NOT NULL OR "
                                                     "[hWnd] IS NOT NULL").arg(k.destinazione))), 0);
        // A second run gives the same table.
        ASSERT_TRUE(k.carica(c));
        EXPECT_EQ(Valori(cn, k.destinazione, colonne, k.chiave), caricati);
    }
    // A load that succeeds says nothing, and that goes for the second runs as well.
    EXPECT_TRUE(ui.messages.empty());
}

// A company whose keyed rows differ from the prototype's codes only by trailing
// blanks or case, changed by the user: the load leaves the prototype's rows alone,
// one per code, equal to the prototype's column by column.
TEST_P(TabelleStandard, ChiaviCheDifferisconoPerSpaziOMaiuscole) {
    // The edits below differ in kind: a key with a trailing blank, a lower-case code, a row whose
    // key is intact but whose values are changed, and an empty key part turned into a blank.
    connetti();
    const QString causali = QStringLiteral("Causali Contabili"), piano = QStringLiteral("Piano Dei Conti");
    cn->Execute(QStringLiteral("UPDATE [Causali Contabili] SET [CodiceCausale] = '01 ', [DescrizioneCausale] = 'MIA', "
                               "[No su allegati IVA] = 1 WHERE [CodiceCausale] = '01'"));
    cn->Execute(QStringLiteral("INSERT INTO [Causali Contabili] ([CodiceCausale], [DescrizioneCausale]) VALUES ('x1', 'MIA')"));
    // Here the code still matches exactly, so the row shows that a load also resets columns the
    // user filled in, not just rows whose key has drifted.
    cn->Execute(QStringLiteral("UPDATE [Causali Contabili] SET [SottocontoDare5] = '0101001', [SerieProposta] = 'B', "
                               "[No su allegati IVA] = 1 WHERE [CodiceCausale] = '02'"));
    // The account level has an empty Sottoconto. A single blank in its place looks the same to the
    // user but is another text to the database.
    cn->Execute(QStringLiteral("UPDATE [Piano Dei Conti] SET [Sottoconto] = ' ', [Descrizione] = 'MIA' "
                               "WHERE [Gruppo] = '01' AND [Conto] = '01' AND [Sottoconto] = ''"));
    ASSERT_TRUE(c.CaricaCausaliContabiliStandard(nullptr, false));
    ASSERT_TRUE(c.CaricaPianoDeiContiStandard(nullptr, false));
    for (const QString& t : {causali, piano}) {
        SCOPED_TRACE(t.toStdString());
        const QStringList colonne = ColonneDati(sorgente(), t);
        // Righe leaves keys as they are stored. A surviving '01 ' or ' ' would make the lists
        // differ, where the trimmed keys of Valori would hide it.
        EXPECT_EQ(Righe(cn, t, colonne), Righe(sorgente(), t, colonne));
    }
    // All the rows given another key carry this description, so a zero count says that none of
    // them survived beside the standard ones.
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Causali Contabili] WHERE [DescrizioneCausale] = 'MIA'"))), 0);
}

// The seven references the issue named are in the standard row and land in a
// company that had them set, with the fixed-asset ones left to their own load.
TEST_P(TabelleStandard, RiferimentiStandardTuttiCaricati) {
    connetti();
    // Three of these values must give way to the standard ones: 'ZZ' becomes 32, '9999999' becomes
    // 3101008 and '0802009' becomes 0802001. CausAmAmmOrd is a fixed-asset reference and must
    // still be 'QQ'.
    cn->Execute(QStringLiteral("UPDATE [Riferimenti Contabili] SET [CausAnnotVenditeRevCh] = 'ZZ', "
                               "[SottCommissioniBancarie] = '9999999', [CausAmAmmOrd] = 'QQ', [SottocontoCassa1] = '0802009'"));
    ASSERT_TRUE(c.CaricaRiferimentiContabiliStandard(nullptr));
    EXPECT_EQ(Righe(cn, QStringLiteral("Riferimenti Contabili"),
                    QStringLiteral("CausAnnotVenditeRevCh SottCommissioniBancarie CausPagamentoFornBonifico "
                                   "CausConRitenuteSubite SottRitenuteSubite CausConAbbuoni SottAbbuoni CausAmAmmOrd "
                                   "SottocontoCassa1")
                        .split(u' ')),
              QStringList{QStringLiteral("32|3101008|43|54|0701007|55|3601003|QQ|0802001")});
    // A company without its row gets one.
    cn->Execute(QStringLiteral("DELETE FROM [Riferimenti Contabili]"));
    // With no row to update, the load has to insert one. The fixed-asset reference has no earlier
    // value to keep and is not this load's to write, so it stays Null.
    ASSERT_TRUE(c.CaricaRiferimentiContabiliStandard(nullptr));
    EXPECT_EQ(Righe(cn, QStringLiteral("Riferimenti Contabili"),
                    {QStringLiteral("CausAnnotVenditeRevCh"), QStringLiteral("CausAmAmmOrd")}),
              QStringList{QStringLiteral("32|<null>")});
}

TEST_P(TabelleStandard, NullETestoVuotoPassanoInvariati) {
    // The two kinds of emptiness are put side by side in the same rows, since a copy that passes
    // through text can easily turn one into the other.
    prepara({QStringLiteral("UPDATE [Piano Dei Conti] SET [Libero1] = NULL, [Libero2] = '' WHERE [Gruppo] = '01'")});
    connetti();
    ASSERT_TRUE(c.CaricaPianoDeiContiStandard(nullptr, false));
    // Shows that such rows arrived at all; the next count shows that no row of the group is an
    // exception. Neither check is enough alone: the first accepts a partly right table, the second
    // an empty one.
    EXPECT_GT(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Piano Dei Conti] WHERE [Gruppo] = '01' AND "
                                                 "[Libero1] IS NULL AND [Libero2] = ''"))),
              0);
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Piano Dei Conti] WHERE [Gruppo] = '01' AND "
                                                 "([Libero1] IS NOT NULL OR [Libero2] IS NULL)"))),
              0);
}

// An empty source must end in a refusal with one warning, not in a company table emptied to match
// it.
TEST_P(TabelleStandard, SorgenteVuotaNonTocca) {
    QStringList svuota;
    // The list of loads also says what to empty, so a load added to Copie is covered here without
    // further work.
    for (const Copia& k : Copie()) svuota << QStringLiteral("DELETE FROM [%1]").arg(k.sorgente);
    prepara(svuota);
    connetti();
    for (const Copia& k : Copie()) {
        SCOPED_TRACE(k.nome);
        const QStringList prima = Righe(cn, k.destinazione, ColonneDati(cn, k.destinazione));
        // Cleared for each load, so that the single message counted below belongs to this one.
        ui.messages.clear();
        EXPECT_FALSE(k.carica(c));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, k.messaggio);
        EXPECT_EQ(ui.messages[0].title, k.titolo);
        EXPECT_EQ(ui.messages[0].style, vbExclamation);
        // The columns are those of the company table, so the whole data content is compared, not
        // just the row count.
        EXPECT_EQ(Righe(cn, k.destinazione, ColonneDati(cn, k.destinazione)), prima);
    }
    // The two fixed-asset column overwrites too.
    using Carica = bool (clsCaricaTabelleStandard::*)(modRavoServer::BarraStato*);
    // Both methods have the same signature, so one loop runs them through a pointer to member.
    // They are not in Copie because they write some columns of a table and not the whole of it.
    for (Carica carica : {&clsCaricaTabelleStandard::CaricaParametriCespitiStandard,
                          &clsCaricaTabelleStandard::CaricaRiferimentiCespitiStandard}) {
        ui.messages.clear();
        EXPECT_FALSE((c.*carica)(nullptr));
        ASSERT_EQ(ui.messages.size(), 1u);
    }
    // The messages were cleared at the start of each round, so what is left is the warning of the
    // second method.
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Carica riferimenti cespiti standard"));
}

// The failure has to come after some rows have already been handled, for only then does undoing
// the work matter. The third row leaves two before it.
TEST_P(TabelleStandard, ErroreAMetaLasciaLaTabellaIntera) {
    connetti();
    const QStringList colonne = ColonneDati(cn, QStringLiteral("Piano Dei Conti"));
    const QStringList prima = Righe(cn, QStringLiteral("Piano Dei Conti"), colonne);
    // The company refuses the third row of the prototype's chart.
    db::Recordset T;
    // The row is chosen in the order the prototype returns it to a query without ORDER BY.
    T.Open(QStringLiteral("SELECT [Descrizione] FROM [Piano Dei Conti]"), sorgente());
    T.MoveNext();
    T.MoveNext();
    const QString terza = vb::AsText(T.Fields(0).Value());
    T.Close();
    // The refusal is placed in the company database itself, so the error rises from inside the
    // load, as a real one would. The kind of database is passed because the helper has to work on
    // both.
    RifiutaInserimento(cn, isPostgres(), QStringLiteral("Piano Dei Conti"), QStringLiteral("Descrizione"), terza);
    // The exception reaches the caller: False is the answer for an empty source, not for a
    // database error.
    EXPECT_THROW(c.CaricaPianoDeiContiStandard(nullptr, false), RuntimeError);
    // Both the old rows and their values must be back, which a count alone would not show.
    EXPECT_EQ(Righe(cn, QStringLiteral("Piano Dei Conti"), colonne), prima);
    // The connection is usable after the rollback.
    EXPECT_TRUE(c.CaricaCausaliContabiliStandard(nullptr, false));
}

TEST_P(TabelleStandard, PrototipoSenzaTabelleSemplificate) {
    prepara({QStringLiteral("DROP TABLE [Piano Dei Conti Mod Semplificati]")});
    connetti();
    // An account of the company's own makes a loss visible: if the table were emptied before the
    // source was read, or reloaded from the ordinary chart, this row would be gone.
    cn->Execute(QStringLiteral("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto]) VALUES ('77', '01', '001')"));
    const long prima = vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Piano Dei Conti]")));
    // A missing table is an error and throws, unlike a table without rows, which gives a warning
    // and False.
    EXPECT_THROW(c.CaricaPianoDeiContiStandard(nullptr, true), db::DbError);
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Piano Dei Conti]"))), prima);
}

TEST_P(TabelleStandard, PrototipoMancanteOPasswordErrata) {
    EXPECT_THROW(c.ConnettiDatabaseOrigine(Variant(dir.filePath(QStringLiteral("nessuno.mdb")))), db::DbError);
    // What follows protects a company file with a password, so it applies to the file kind alone.
    // The missing prototype above is tried on both.
    if (isPostgres()) return;
    // A company file with a password: the wrong one is refused (3031).
    const QString azienda = dir.filePath(QStringLiteral("Azienda.mdb"));
    // A copy of the prototype serves as the company file, since it already has the tables a load
    // needs.
    ASSERT_TRUE(QFile::copy(prototipo, azienda));
    QFile::setPermissions(azienda, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    db::SetFilePassword(azienda, QString(), QStringLiteral("segreta"));
    try {
        // The call must throw. Reaching the next line means that the password was accepted, which
        // is reported there because no exception would bring it to light.
        c.ConnettiDatabaseDestinazione(Variant(azienda), Variant(QStringLiteral("altra")));
        ADD_FAILURE() << "a wrong password was accepted";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.Number(), 3031);
    }
    c.ConnettiDatabaseOrigine(Variant(prototipo));
    c.ConnettiDatabaseDestinazione(Variant(azienda), Variant(QStringLiteral("segreta")));
    EXPECT_TRUE(c.CaricaCausaliCespitiStandard(nullptr));
    // The prototype is only read.
    EXPECT_THROW(c.cnDbPrototipo->Execute(QStringLiteral("DELETE FROM [Causali Cespiti]")), db::DbError);
    // A second reference to the connection, taken before the loader drops its own: it is the one
    // way to see afterwards whether the connection was closed. This time the loader opened the
    // company itself, so closing it is its job.
    db::ConnectionPtr proprio = c.cn;
    c.DisconnettiDatabase();
    EXPECT_FALSE(proprio->IsOpen());
    EXPECT_EQ(c.cn, nullptr);
    EXPECT_EQ(c.cnDbPrototipo, nullptr);
}

// The counterpart of the end of the previous test: a connection assigned from outside is forgotten
// by the loader but not closed, because the rest of the program still uses it.
TEST_P(TabelleStandard, LaConnessioneDelProgrammaRestaAperta) {
    connetti();
    c.DisconnettiDatabase();
    EXPECT_TRUE(cn->IsOpen());
    EXPECT_EQ(c.cn, nullptr);
}

TEST_P(TabelleStandard, ParametriERiferimentiCespiti) {
    // Two prototype rows: the last one's values remain.
    prepara({QStringLiteral("INSERT INTO [Parametri Ravo] ([SogliaAmmIntegrale], [PercAbbattimAmmAnno1], "
                            "[PercManutenzioniDeducibili]) VALUES (1000, 40, 7)")});
    connetti();
    // Values outside the fixed-asset columns, chosen so that they can be recognised if the load
    // wrongly touches them.
    cn->Execute(QStringLiteral("UPDATE [Parametri Ravo] SET [regimeContabile] = 1, [PercentualeProrata] = 30"));
    cn->Execute(QStringLiteral("UPDATE [Riferimenti Contabili] SET [SottocontoCassa1] = '0802009', [CausAmAmmOrd] = 'ZZ'"));
    // The expected row "1|30|1000|40|7" joins both sources: 1 and 30 are the company's, and 1000,
    // 40 and 7 come from the row added to the prototype.
    ASSERT_TRUE(c.CaricaParametriCespitiStandard(nullptr));
    EXPECT_EQ(Righe(cn, QStringLiteral("Parametri Ravo"),
                    {QStringLiteral("regimeContabile"), QStringLiteral("PercentualeProrata"),
                     QStringLiteral("SogliaAmmIntegrale"), QStringLiteral("PercAbbattimAmmAnno1"),
                     QStringLiteral("PercManutenzioniDeducibili")}),
              QStringList{QStringLiteral("1|30|1000|40|7")});
    // The mirror image of RiferimentiStandardTuttiCaricati: here 'ZZ' gives way to 11, while the
    // cash sub-account 0802009 belongs to the other load and stays.
    ASSERT_TRUE(c.CaricaRiferimentiCespitiStandard(nullptr));
    EXPECT_EQ(Righe(cn, QStringLiteral("Riferimenti Contabili"),
                    {QStringLiteral("SottocontoCassa1"), QStringLiteral("CausAmAmmOrd"), QStringLiteral("CausConAmmAnt")}),
              QStringList{QStringLiteral("0802009|11|64")});
    // A company without its row gets one.
    cn->Execute(QStringLiteral("DELETE FROM [Riferimenti Contabili]"));
    // The new row holds the fixed-asset references and nothing else, hence the Null in the cash
    // sub-account.
    ASSERT_TRUE(c.CaricaRiferimentiCespitiStandard(nullptr));
    EXPECT_EQ(Righe(cn, QStringLiteral("Riferimenti Contabili"),
                    {QStringLiteral("SottocontoCassa1"), QStringLiteral("CausAmAcquisto")}),
              QStringList{QStringLiteral("<null>|01")});
    // The company keeps its one row: each column takes the last value a prototype
    // row holds for it.
    ASSERT_TRUE(c.CaricaParametriContabiliStandard(nullptr));
    // The two loads share the table and split its columns, so running one after the other must
    // fill both parts without adding a row, even though the prototype has two.
    ASSERT_TRUE(c.CaricaParametriCespitiStandard(nullptr));
    EXPECT_EQ(Righe(cn, QStringLiteral("Parametri Ravo"), {QStringLiteral("NumRegIVAVendite"), QStringLiteral("SogliaAmmIntegrale")}),
              QStringList{QStringLiteral("1|1000")});
}

TEST_P(TabelleStandard, SottocontiPredefiniti) {
    connetti();
    // The codes are padded with zeros to six digits, from "000001" to "000250". There are enough
    // rows for an update that stops early to show in the count.
    for (int i = 1; i <= 250; ++i)
        cn->Execute(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [SottocontoApparten]) VALUES (?, '0601001')"),
                    {Variant(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')))});
    // Started at -1 so that a count the method does not set cannot be taken for a result.
    qint32 n = -1;
    ASSERT_TRUE(c.SetSottocontoStandardAClienti(Variant(QStringLiteral("0601002")), n));
    EXPECT_EQ(n, 250);
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Anagrafica Clienti] WHERE [SottocontoApparten] = '0601002'"))), 250);
    n = -1;
    // There are no suppliers here. Updating no row is still a success, with a count of 0, and
    // differs from the refusal of an empty code below.
    ASSERT_TRUE(c.SetSottocontoStandardAFornitori(Variant(QStringLiteral("1401001")), n));
    EXPECT_EQ(n, 0);
    // An empty code writes nothing.
    n = 5;
    // A refusal leaves the counter alone, so the 5 set above must still be there after both calls.
    EXPECT_FALSE(c.SetSottocontoStandardAClienti(Variant(QString()), n));
    EXPECT_FALSE(c.SetSottocontoStandardAClienti(Variant::null(), n));
    EXPECT_EQ(n, 5);
    EXPECT_EQ(vb::CLng(cn->Scalar(QStringLiteral("SELECT count(*) FROM [Anagrafica Clienti] WHERE [SottocontoApparten] = '0601002'"))), 250);

    // The five defaults of the prototype, into a company without its row.
    Variant cli, forn, banca, costo, ricavo;
    // The five values are handed back through the arguments, in the order customers, suppliers,
    // bank, cost, revenue. SetSottocontiStandard takes them in the same order.
    ASSERT_TRUE(c.GetSottocontiStandard(cli, forn, banca, costo, ricavo));
    EXPECT_EQ(QStringList({vb::AsText(cli), vb::AsText(forn), vb::AsText(banca), vb::AsText(costo), vb::AsText(ricavo)}),
              QStringList({QStringLiteral("0601001"), QStringLiteral("1401001"), QStringLiteral("0801001"),
                           QStringLiteral("3001001"), QStringLiteral("2001001")}));
    cn->Execute(QStringLiteral("DELETE FROM [Tabella Azienda]"));
    // The row was just deleted, so this call has to create it; SetArchivioContropartiteRavo then
    // updates that same row. The currency column is read along to show that what nobody wrote
    // stays Null.
    ASSERT_TRUE(c.SetSottocontiStandard(cli, forn, banca, costo, ricavo));
    ASSERT_TRUE(c.SetArchivioContropartiteRavo());
    EXPECT_EQ(Righe(cn, QStringLiteral("Tabella Azienda"),
                    {QStringLiteral("SottocontoClienti"), QStringLiteral("Contropartita ricavo"),
                     QStringLiteral("ArchivioContropartite"), QStringLiteral("Valuta di conto")}),
              QStringList{QStringLiteral("0601001|2001001|1|<null>")});

    // Blank codes leave the company's values when asked.
    ASSERT_TRUE(c.SetSottocontiStandard(Variant(QString()), Variant(QStringLiteral("1401002")), Variant::null(),
                                        Variant(QStringLiteral(" ")), Variant(QString()), true));
    EXPECT_EQ(Righe(cn, QStringLiteral("Tabella Azienda"),
                    {QStringLiteral("SottocontoClienti"), QStringLiteral("SottocontoFornitori"),
                     QStringLiteral("SottocontoBanca"), QStringLiteral("Contropartita costo")}),
              QStringList{QStringLiteral("0601001|1401002|0801001|3001001")});

    // Counter-entries: one row per code, the last description.
    ASSERT_TRUE(c.InsertContropartiteStandard(costo, Variant(c.GetDesSottocontoStandard(costo))));
    // The code is already there, so the description is replaced: one row with ALTRA remains.
    ASSERT_TRUE(c.InsertContropartiteStandard(costo, Variant(QStringLiteral("ALTRA"))));
    // An unknown code gives empty text rather than an error, so a caller must check for it if the
    // description matters.
    EXPECT_EQ(c.GetDesSottocontoStandard(Variant(QStringLiteral("7777777"))), QString());
    EXPECT_FALSE(c.GetDesSottocontoStandard(ricavo).isEmpty());
    EXPECT_EQ(Righe(cn, QStringLiteral("Contropartite"), {QStringLiteral("Codice sottoconto"), QStringLiteral("Descrizione sottoconto")}),
              QStringList{QStringLiteral("3001001|ALTRA")});

    // A prototype without its company row.
    c.DisconnettiDatabase();
    // The loader let go of the file on the line above, so prepara can change it; connetti then
    // opens it anew.
    prepara({QStringLiteral("DELETE FROM [Tabella Azienda]"), QStringLiteral("DELETE FROM [Importi Fissi]")});
    connetti();
    // The arguments still hold the codes read earlier. The method must blank them as well as
    // return False, or a caller that ignores the result would go on with old values.
    EXPECT_FALSE(c.GetSottocontiStandard(cli, forn, banca, costo, ricavo));
    EXPECT_EQ(vb::AsText(cli) + vb::AsText(ricavo), QString());
    // The names skip the letter c, which is the loader of the fixture: a local of that name would
    // hide it.
    Variant a, b, d, e, f;
    EXPECT_FALSE(c.GetImportiFissiRavoStandard(a, b, d, e, f));
    // The amounts come back as something that reads as zero, so they can go into a calculation
    // without a check for Null.
    EXPECT_EQ(vb::CDbl(a) + vb::CDbl(b) + vb::CDbl(d) + vb::CDbl(e) + vb::CDbl(f), 0.0);
}

TEST_P(TabelleStandard, ImportiFissiERegime) {
    connetti();
    // One column outside the five amounts and one among them get recognisable values. After the
    // round trip 77.47 must still be there, while the 1 must have become 88.
    cn->Execute(QStringLiteral("UPDATE [Importi Fissi] SET [Fino a 1] = 77.47, [PercCalcoloAcconto] = 1"));
    Variant a, b, d, e, f;
    ASSERT_TRUE(c.GetImportiFissiRavoStandard(a, b, d, e, f));
    ASSERT_TRUE(c.SetImportiFissiRavoStandard(a, b, d, e, f));
    EXPECT_EQ(Righe(cn, QStringLiteral("Importi Fissi"),
                    {QStringLiteral("Fino a 1"), QStringLiteral("PercCalcoloAcconto"), QStringLiteral("ImportoMinAcconto"),
                     QStringLiteral("ImportoMinLiqIva")}),
              QStringList{QStringLiteral("77.47|88|103.29|25.82")});
    ASSERT_TRUE(c.CaricaParametriContabiliStandard(nullptr));
    // Changes one column of the row just loaded: GruppoConto1Clienti keeps the standard value
    // 0601.
    ASSERT_TRUE(c.SetRegimeContabile(1));
    EXPECT_EQ(Righe(cn, QStringLiteral("Parametri Ravo"), {QStringLiteral("regimeContabile"), QStringLiteral("GruppoConto1Clienti")}),
              QStringList{QStringLiteral("1|0601")});
    // A failing single-row update gives False.
    cn->Execute(QStringLiteral("DROP TABLE [Importi Fissi]"));
    cn->InvalidateCatalog();
    // The error is turned into False here, whereas a table load lets it through as an exception.
    EXPECT_FALSE(c.SetImportiFissiRavoStandard(a, b, d, e, f));
    // The failure on one table must not leave the connection unusable for another.
    EXPECT_TRUE(c.SetRegimeContabile(0));
}

// The method looks for a sub-account that the company uses and the standard chart lacks, since
// replacing the chart would leave its postings without an account. It answers with the seven-digit
// code, or with empty text if nothing stands in the way.
TEST_P(TabelleStandard, SottocontoUsatoFuoriDalPianoStandard) {
    connetti();
    EXPECT_EQ(c.SottocontoMovimentatoMancante(false), QString());
    // Three accounts outside the standard chart, so that one can stay unused, one can get a
    // balance and one a posting. While they are unused none of them is reported.
    cn->Execute(QStringLiteral("INSERT INTO [Piano Dei Conti] ([Gruppo], [Conto], [Sottoconto], [Descrizione]) VALUES "
                               "('77', '01', '001', 'SENZA MOVIMENTI'), ('77', '01', '002', 'CON SALDO'), "
                               "('77', '01', '003', 'CON MOVIMENTI')"));
    EXPECT_EQ(c.SottocontoMovimentatoMancante(false), QString());
    // The posting names the account as one text, 7701003: the three parts 77, 01 and 003 joined.
    cn->Execute(QStringLiteral("INSERT INTO [Prima Nota] ([NumeroRegistrazione], [TipoRigaIvaNormale], [NumRigaAVideo], "
                               "[DareAvere], [ContoPrimaNota], [ImportoMovimento]) VALUES ('00001', '', '001', 'D', '7701003', 10)"));
    EXPECT_EQ(c.SottocontoMovimentatoMancante(false), QStringLiteral("7701003"));
    // A balance without postings counts as use too. The balance table keeps the code in three
    // columns, unlike the posting. With both 002 and 003 in use, 7701002 is the one reported.
    cn->Execute(QStringLiteral("INSERT INTO [Saldi Piano Dei Conti] ([CodiceGruppo], [CodiceConto], [CodiceSottoconto], "
                               "[SaldoDarePeriodo]) VALUES ('77', '01', '002', 5)"));
    EXPECT_EQ(c.SottocontoMovimentatoMancante(false), QStringLiteral("7701002"));
    // A standard sub-account with lines is no obstacle.
    cn->Execute(QStringLiteral("DELETE FROM [Piano Dei Conti] WHERE [Gruppo] = '77'"));
    // The posting moves to 0601001, which the standard chart has. It is still a used account, but
    // one that survives the load.
    cn->Execute(QStringLiteral("UPDATE [Prima Nota] SET [ContoPrimaNota] = '0601001'"));
    EXPECT_EQ(c.SottocontoMovimentatoMancante(false), QString());
}

TEST_P(TabelleStandard, AvvisiRaccoltiPerIlChiamante) {
    prepara({QStringLiteral("DELETE FROM [Causali Cespiti]")});
    connetti();
    AvvisiDifferiti avvisi;
    // Once this pointer is set, the warning goes to the collector instead of the screen, so it can
    // be shown later. It has to be set before the load, and the collector has to live as long as
    // loads may write to it.
    c.avvisi = &avvisi;
    EXPECT_FALSE(c.CaricaCausaliCespitiStandard(nullptr));
    EXPECT_TRUE(ui.messages.empty());
    ASSERT_EQ(avvisi.size(), 1u);
    // Text and title are the same as when the warning is shown directly; SorgenteVuotaNonTocca
    // expects them in the messages of the user interface.
    EXPECT_EQ(avvisi.Elenco()[0].testo, QStringLiteral("Tabella 'Causali Cespiti' dal DB origine vuota."));
    EXPECT_EQ(avvisi.Elenco()[0].titolo, QStringLiteral("Carica causali cespiti standard"));
}

// The standard rows hold together: the categories post to sub-accounts of the
// chart, each fixed-asset reference names a causal of its kind, the counter-entry
// defaults are sub-accounts.
// A new company has the standard price list; loading the standard tables gives it
// to a company without one, and leaves the company's own lists and their values.
TEST_P(TabelleStandard, ListinoStandard) {
    const QStringList colonne = {QStringLiteral("Numero Listino"), QStringLiteral("Descrizione Listino")};
    EXPECT_EQ(Righe(cn, QStringLiteral("Anagrafica Listini"), colonne), QStringList{QStringLiteral("01|LISTINO BASE")});
    connetti();
    EXPECT_EQ(Righe(sorgente(), QStringLiteral("Anagrafica Listini"), colonne),
              QStringList{QStringLiteral("01|LISTINO BASE")});
    // Without any list the load must restore the standard one; the second call further down meets
    // a table that already has lists.
    cn->Execute("DELETE FROM [Anagrafica Listini]");
    ASSERT_TRUE(c.CaricaListiniStandard());
    EXPECT_EQ(Righe(cn, QStringLiteral("Anagrafica Listini"), colonne), QStringList{QStringLiteral("01|LISTINO BASE")});
    cn->Execute("UPDATE [Anagrafica Listini] SET [Descrizione Listino] = 'Mio listino'");
    cn->Execute("INSERT INTO [Anagrafica Listini] ([Numero Listino], [Descrizione Listino]) VALUES ('02', 'Ingrosso')");
    // The code 01 is present under another name, so nothing is written: matching goes by the
    // number and not by the description.
    ASSERT_TRUE(c.CaricaListiniStandard());
    EXPECT_EQ(Righe(cn, QStringLiteral("Anagrafica Listini"), colonne),
              (QStringList{QStringLiteral("01|Mio listino"), QStringLiteral("02|Ingrosso")}));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(TabelleStandard, RigheStandardCoerenti) {
    // Splits a seven-digit code into the three key parts of the chart: "0601001" is looked up as
    // "06", "01" and "001". The query returns Null when no such account exists.
    auto sottoconto = [&](const QString& codice) {
        return !cn->Scalar(QStringLiteral("SELECT 1 FROM [Piano Dei Conti] WHERE [Gruppo] = ? AND [Conto] = ? AND [Sottoconto] = ?"),
                           {Variant(codice.mid(0, 2)), Variant(codice.mid(2, 2)), Variant(codice.mid(4, 3))})
                    .isNull();
    };
    db::Recordset T;
    T.Open(QStringLiteral("SELECT [CodiceCategoria], [SottCostoAmmOrd], [SottFondoAmmOrd], [SottCostoAmmAnt], "
                          "[SottFondoAmmAnt], [PercAmmAntFisc], [IndNatura] FROM [CespitiCategorie]"),
           cn);
    int categorie = 0;
    for (; !T.Eof(); T.MoveNext(), ++categorie) {
        // Fields 1 to 4 alternate between cost and fund, ordinary then accelerated. Odd positions
        // must therefore begin with 34 and even ones with 03, which catches two accounts that
        // exist but were swapped.
        for (int i = 1; i <= 4; ++i) {
            const QString s = vb::AsText(T.Fields(i).Value());
            EXPECT_TRUE(sottoconto(s)) << vb::AsText(T.Fields(0).Value()).toStdString() << " " << s.toStdString();
            EXPECT_TRUE(s.startsWith(i % 2 ? QLatin1String("34") : QLatin1String("03"))) << s.toStdString();
        }
        EXPECT_EQ(vb::CDbl(T.Fields(5).Value()), 0.0);
    }
    // The checks above run inside the loop and would all pass on an empty table.
    EXPECT_GE(categorie, 10);
    // The movement kind that the causal behind each reference must have. The kinds run from 1 to
    // 14 with gaps: 7, 9 and 10 have no reference in this list.
    const std::pair<const char*, int> riferimenti[] = {
        {"CausAmAcquisto", 1},      {"CausAmDismissione", 2},    {"CausAmManutenzione", 3},
        {"CausAmRivalutazione", 4}, {"CausAmSvalutazione", 5},   {"CausAmOneriSpese", 6},
        {"CausAmPlusvalReinvestita", 8}, {"CausAmAmmOrd", 11},   {"CausAmAmmAnt", 12},
        {"CausAmVarFondoAmmOrd", 13}, {"CausAmVarFondoAmmAnt", 14}};
    for (const auto& [colonna, tipo] : riferimenti) {
        // The join starts from the code stored in the reference column and reads the kind of the
        // causal with that code, so one query tests both that it exists and that it fits.
        const Variant k = cn->Scalar(QStringLiteral("SELECT [Causali Cespiti].[TipoMovimentazione] FROM [Causali Cespiti] "
                                                    "JOIN [Riferimenti Contabili] ON [Riferimenti Contabili].[%1] = "
                                                    "[Causali Cespiti].[Codice]")
                                         .arg(QLatin1String(colonna)));
        // A reference that leads nowhere becomes -1, which is none of the expected kinds, so it
        // fails with the column name shown.
        EXPECT_EQ(k.isNull() ? -1 : vb::CLng(k), tipo) << colonna;
    }
    // These two point to the accounting causals, a different table, and there it is enough that
    // the code exists.
    for (const char* colonna : {"CausConAmmOrd", "CausConAmmAnt"})
        EXPECT_FALSE(cn->Scalar(QStringLiteral("SELECT 1 FROM [Causali Contabili] JOIN [Riferimenti Contabili] ON "
                                               "[Riferimenti Contabili].[%1] = [Causali Contabili].[CodiceCausale]")
                                    .arg(QLatin1String(colonna)))
                         .isNull())
            << colonna;
    for (const char* colonna : {"Contropartita costo", "Contropartita ricavo"})
        EXPECT_TRUE(sottoconto(vb::AsText(cn->Scalar(QStringLiteral("SELECT [%1] FROM [Tabella Azienda]").arg(QLatin1String(colonna))))))
            << colonna;
    EXPECT_EQ(Righe(cn, QStringLiteral("Parametri Ravo"),
                    {QStringLiteral("SogliaAmmIntegrale"), QStringLiteral("PercAbbattimAmmAnno1"),
                     QStringLiteral("PercManutenzioniDeducibili")}),
              QStringList{QStringLiteral("516.46|50|5")});
}

// Runs the suite on both kinds of database. GoogleTest gathers the tests by suite name, so the
// country tests further down are included although they come after this line.
RAVO_BOTH_KINDS(TabelleStandard);

// The probes open the file themselves.
class Sonde : public DbTest {};

TEST_P(Sonde, PianoPienoCausaliVuote) {
    if (isPostgres()) GTEST_SKIP() << "the probes read company files";
    // The chart keeps its rows and the causals lose theirs, so the two probes must give opposite
    // answers and neither can pass with a fixed one.
    cn->Execute(QStringLiteral("DELETE FROM [Causali Contabili]"));
    // The probes take a path and a password instead of a connection, so the name has to be read
    // from the fixture.
    const QString file = databaseName();
    clsGestioneAziende g;
    EXPECT_FALSE(g.PianoDeiContiVuotoJet(Variant(file), Variant(QString())));
    EXPECT_TRUE(g.CausaliContabiliVuoteJet(Variant(file), Variant(QString())));
    // The password is passed as given: a trailing blank is part of it.
    cn->Close();
    // The company connection was closed on the line above, so the password changes while the
    // fixture is not using the file.
    db::SetFilePassword(file, QString(), QStringLiteral("chiave "));
    EXPECT_TRUE(g.CausaliContabiliVuoteJet(Variant(file), Variant(QStringLiteral("chiave "))));
    // The same password without its final blank must be refused. If the probe trimmed its
    // argument, the call above would fail instead.
    EXPECT_THROW(g.PianoDeiContiVuotoJet(Variant(file), Variant(QStringLiteral("chiave"))), db::DbError);
    // A file that does not exist is an error, not an empty table: an answer of True would invite
    // the caller to load into nothing.
    EXPECT_THROW(g.PianoDeiContiVuotoJet(Variant(file + QStringLiteral(".manca")), Variant(QString())), db::DbError);
}

// One kind only, since the probes work on files. The check at the start of the test says the same
// to whoever widens this list.
INSTANTIATE_TEST_SUITE_P(FileKind, Sonde, ::testing::Values(db::Kind::SQLite), kindName);

} // namespace

namespace {

// Code and flag of a company's country, by its code: "071|1".
QString CodiceNazione(const db::ConnectionPtr& cn, const char* codice) {
    // The result comes back as one text, so a failed comparison shows the code and the flag
    // together.
    db::Recordset T;
    T.Open(QStringLiteral("SELECT [Codice UIC], [Nazione Black List] FROM [Nazioni] WHERE [Codice Nazione] = '%1'")
               .arg(QLatin1String(codice)),
           cn);
    // A country that is absent reads differently from one that is present without a code, which
    // gives "<null>".
    if (T.Eof()) return QStringLiteral("<none>");
    const Variant uic = T.Fields(0).Value(), nera = T.Fields(1).Value();
    // A Null flag counts as 0, so a company that has not filled in the column compares equal to
    // one that stores False.
    return (uic.isNull() ? QStringLiteral("<null>") : vb::AsText(uic)) + QLatin1Char('|') +
           (!nera.isNull() && vb::CBool(nera) ? QLatin1Char('1') : QLatin1Char('0'));
}

} // namespace

// The standard countries against the vendored table: every ISO country has its
// 3-digit code, and the flag of a country listed wholly or partly by DM 4.5.1999 or
// DM 21.11.2001.
TEST_P(TabelleStandard, NazioniStandardComeLaTabellaDelleEntrate) {
    QFile f(QStringLiteral(RAVO_PAESI_ESTERI_CSV));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    // Skipping empty parts drops the piece after the last line break, which would otherwise be a
    // row without columns.
    const QStringList righe = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A guard against a truncated file. The heading and the 249 ISO countries counted below make
    // 250 lines, so a longer table also has entries without an ISO code.
    ASSERT_GT(righe.size(), 250);
    const QStringList testata = righe[0].split(QLatin1Char(';'));
    // Columns are found by their heading, so the file may gain or reorder columns without breaking
    // the test.
    const qsizetype iIso = testata.indexOf("iso2"), iUic = testata.indexOf("codice_uic"),
                    i1999 = testata.indexOf("black_list_dm_1999"), i2001 = testata.indexOf("black_list_dm_2001");
    // indexOf gives -1 for a heading it does not find, and that must not be used as an index in
    // the loop.
    ASSERT_TRUE(iIso >= 0 && iUic >= 0 && i1999 >= 0 && i2001 >= 0);
    connetti();
    int iso = 0;
    for (const QString& riga : righe.mid(1)) {
        const QStringList v = riga.split(QLatin1Char(';'));
        // Territories without an ISO code cannot be matched to a country of the prototype and stay
        // out of the count.
        if (v[iIso].isEmpty()) continue;
        ++iso;
        // The later decree also marks countries with "P", listed in part, and those carry the flag
        // as well. One mark in either column is enough.
        const bool nera = v[i1999] == "1" || v[i2001] == "1" || v[i2001] == "P";
        // The code is compared as text, so its leading zeros count: Switzerland is "071", not 71.
        ASSERT_EQ(v[iUic].size(), 3) << riga.toStdString();
        // Italy is no foreign state: no code of its own.
        const QString codice = v[iIso] == "IT" ? QStringLiteral("<null>") : v[iUic];
        EXPECT_EQ(CodiceNazione(sorgente(), v[iIso].toLatin1().constData()), codice + (nera ? "|1" : "|0"))
            << riga.toStdString();
    }
    // Without an exact count, rows skipped by mistake would go unnoticed, as the loop checks only
    // those it reaches.
    EXPECT_EQ(iso, 249);
    // The loop above read the prototype; these samples read the company. No load has run in this
    // test, so a new company must already have the codes.
    for (const auto& [codice, atteso] : std::initializer_list<std::pair<const char*, const char*>>{
             {"SM", "037|1"}, {"CH", "071|1"}, {"FR", "029|0"}, {"AE", "238|1"}, {"LU", "092|1"}, {"DE", "094|0"}})
        EXPECT_EQ(CodiceNazione(cn, codice), atteso) << codice;
}

// An older company without the codes gets them from the load, by ISO code; a code
// the user typed keeps its value and its flag; a second load changes nothing.
TEST_P(TabelleStandard, CodiciNazioniAllAziendaEsistente) {
    connetti();
    // Puts the company in the state of one created before the codes existed.
    cn->Execute(QStringLiteral("UPDATE [Nazioni] SET [Codice UIC] = NULL, [Nazione Black List] = 0"));
    // An empty text must count as missing just like Null, so Germany is expected to get its 094.
    cn->Execute(QStringLiteral("UPDATE [Nazioni] SET [Codice UIC] = '' WHERE [Codice Nazione] = 'DE'"));
    // A code that is not France's standard 029, with a flag the standard does not set, so that
    // overwriting either one would show.
    cn->Execute(QStringLiteral("UPDATE [Nazioni] SET [Codice UIC] = '999', [Nazione Black List] = 1 "
                               "WHERE [Codice Nazione] = 'FR'"));
    // RSM carries the ISO code SM under a country code of its own, which proves that the match
    // goes by ISO code. ZZ has none and must stay without a code.
    cn->Execute(QStringLiteral("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Codice ISO], "
                               "[Area Nazione]) VALUES ('RSM', 'Repubblica di San Marino', 'SM', 2), "
                               "('ZZ', 'Senza codice ISO', NULL, 2)"));
    // The count is of rows and not of codes: 249 ISO countries, less Italy and France, make 247,
    // and the second San Marino brings it to 248.
    const qint32 n = c.CaricaCodiciNazioniStandard();
    EXPECT_EQ(n, 248);   // every ISO country of the company but Italy and France, and the second San Marino
    const std::pair<const char*, const char*> attesi[] = {
        {"SM", "037|1"}, {"RSM", "037|1"}, {"CH", "071|1"}, {"DE", "094|0"}, {"FR", "999|1"}, {"ZZ", "<null>|0"}};
    for (const auto& [codice, atteso] : attesi) EXPECT_EQ(CodiceNazione(cn, codice), atteso) << codice;
    // The flag is cleared by hand while the code stays. A row that already has a code is left
    // alone, so the second load must not set the flag again.
    cn->Execute(QStringLiteral("UPDATE [Nazioni] SET [Nazione Black List] = 0 WHERE [Codice Nazione] = 'CH'"));
    EXPECT_EQ(c.CaricaCodiciNazioniStandard(), 0);
    EXPECT_EQ(CodiceNazione(cn, "CH"), "071|0");
}
