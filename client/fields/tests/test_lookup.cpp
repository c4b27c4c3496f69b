// The value list and the lookup catalogue on both database kinds: what each list
// shows, the key it hands back, and that its statement cannot change data.
#include "DbTest.h"
#include "RispostaLista.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "core/clsDB.h"
#include "fields/CampoCodice.h"
#include "fields/FormEvents.h"
#include "fields/ModelliLike.h"
#include "fields/clsF4Ravo.h"
#include "fields/frmFiltriAnagrafiche.h"
#include "fields/frmLookup.h"
#include "fields/modFormattazioneCampi.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "runtime/VbRuntime.h"
#include "ui/ScriptedUserInterface.h"
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

using namespace ravo;
using namespace ravo::test;
namespace mrc = ravo::client::modRavoClient;
namespace mfc = ravo::client::modFormattazioneCampi;

namespace {

// Runs the value list and the catalogue against a real connection. SetUp shares the connection of
// DbTest with the global objDB, which the code under test works through. Opening a list is a modal
// call that blocks, so a test first arms the answer with rispondiLista, then makes the call, and
// afterwards reads what the window showed from the Lista it passed.
class Lookup : public test::DbTest {
protected:
    void SetUp() override {
        test::DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be checked here before cn is used.
        if (IsSkipped() || HasFatalFailure()) return;
        mrc::objDB = std::make_shared<clsDB>();
        mrc::objDB->cn = cn;
        // The lists are checked against the few rows each test writes, not against the
        // standard rows a new company starts with.
        for (const char* t : {"[Codici Iva]", "[Piano Dei Conti]", "[Causali Contabili]", "Valute", "Nazioni",
                              "Pagamenti", "Localita"})
            esegui(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    }
    void TearDown() override {
        // The shared object lets go of the connection before the base class tears the database
        // down.
        mrc::objDB.reset();
        test::DbTest::TearDown();
    }
    // The values in p are bound to the "?" marks of the statement in their order.
    void esegui(const QString& sql, const std::vector<Variant>& p = {}) { cn->Execute(sql, p); }
    // The name is pasted into the statement as it is, so a table name with blanks has to come with
    // its square brackets.
    long conta(const QString& tabella) { return cn->Scalar(QStringLiteral("SELECT count(*) FROM ") + tabella).toLong(); }
    // Columns count from 0 here, and the rows keep the order in which the window showed them.
    static QStringList colonna(const Lista& l, int c) {
        QStringList r;
        for (const auto& riga : l.righe) r << riga.value(c);
        return r;
    }

    // Catches the message boxes for the whole test, which is why most tests close by checking that
    // ui.messages is empty.
    ScriptedUserInterface ui;
    clsF4Ravo f4;
};

// ---- The list window ----

TEST_P(Lookup, ChiaveRestituitaEChiusure) {
    esegui(QStringLiteral("INSERT INTO [Codici Iva] ([Codice IVA], [Descrizione Iva], [Aliquota]) VALUES ('22', 'Ordinaria', 22), ('04', 'Minima', 4)"));
    const QString sql = QStringLiteral("SELECT [Codice IVA], [Descrizione Iva] FROM [Codici Iva] ORDER BY [Codice IVA];");
    Lista l;
    // Rows count from 1 in the scripted answer. The statement sorts by code, 04 and then 22, so
    // row 2 gives back 22.
    rispondiLista(&l, 2);
    EXPECT_EQ(clsF4Ravo::Show_Form_Lookup(Variant(QStringLiteral("Prova")), Variant(sql)).toString(), QStringLiteral("22"));
    EXPECT_EQ(l.titolo, QStringLiteral("Prova"));
    EXPECT_EQ(l.intestazioni.size(), 2);
    EXPECT_EQ(colonna(l, 1), (QStringList{QStringLiteral("Minima"), QStringLiteral("Ordinaria")}));
    EXPECT_FALSE(l.filtriVisibili);

    rispondiLista(nullptr, 1);
    // The third argument picks the column that supplies the key, counted from 1. Row 1 is 04, and
    // its column 2 holds Minima.
    EXPECT_EQ(clsF4Ravo::Show_Form_Lookup(Variant(QStringLiteral("Prova")), Variant(sql), Variant(2)).toString(),
              QStringLiteral("Minima")) << "key column 2";

    rispondiLista(nullptr, OkSenzaRiga);
    const Variant vuoto = clsF4Ravo::Show_Form_Lookup(Variant(QStringLiteral("Prova")), Variant(sql));
    // OK without a row gives a text that is empty, whereas closing the list gives an unset value.
    // Callers can tell the two apart only with isString and isEmpty, because toString reads the
    // same for both.
    EXPECT_TRUE(vuoto.isString());
    EXPECT_EQ(vuoto.toString(), QString()) << "OK with the heading current";

    rispondiLista(nullptr, Esc);
    EXPECT_TRUE(clsF4Ravo::Show_Form_Lookup(Variant(QStringLiteral("Prova")), Variant(sql)).isEmpty()) << "Esc: unset";

    // Row 1 is the scripted answer, yet closing through the command wins and the result is unset,
    // as with Esc.
    rispondiLista(nullptr, 1, [](frmLookup* f) { f->Esegui_Comando_Form(QStringLiteral("Chiudi")); });
    EXPECT_TRUE(clsF4Ravo::Show_Form_Lookup(Variant(QStringLiteral("Prova")), Variant(sql)).isEmpty());

    // The filter tool, when shown, answers "Riattiva filtri".
    Lista lf;
    // Esc is the scripted answer here too, but the triggered tool has already settled the result.
    // A caller that shows the filter tool has to compare the result with this text before using it
    // as a key.
    rispondiLista(&lf, Esc, [](frmLookup* f) {
        f->acbControlli()->Tool(QStringLiteral("bandaLookUp"), QStringLiteral("mnuFiltri"))->action()->trigger();
    });
    EXPECT_EQ(clsF4Ravo::Show_Form_Lookup(Variant(QStringLiteral("Prova")), Variant(sql), Variant(), Variant(), Variant(true)).toString(),
              QStringLiteral("Riattiva filtri"));
    EXPECT_TRUE(lf.filtriVisibili);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(Lookup, IstruzioneCheFallisceOCheScrive) {
    esegui(QStringLiteral("INSERT INTO [Codici Iva] ([Codice IVA], [Descrizione Iva]) VALUES ('22', 'Ordinaria')"));
    struct Caso { QString sql; bool rifiutata; };
    // The statements fall into two groups: those that the check on the text turns away, and those
    // that reach the server and fail there. Both have to leave the single row as it was and give
    // the user one message.
    std::vector<Caso> casi = {
        {QStringLiteral("SELECT * FROM [Tabella Che Non Esiste];"), false},
        {QStringLiteral("DELETE FROM [Codici Iva];"), true},
        {QStringLiteral("SELECT * FROM [Codici Iva]; DELETE FROM [Codici Iva];"), true},
        {QStringLiteral("UPDATE [Codici Iva] SET [Descrizione Iva] = 'x'"), true},
    };
    // PostgreSQL accepts a DELETE inside a WITH clause. The text starts with an allowed word and
    // is a single statement, so the check on the text lets it pass and the read-only transaction
    // has to stop it.
    if (isPostgres())
        casi.push_back({QStringLiteral("WITH d AS (DELETE FROM [Codici Iva] RETURNING 1) SELECT * FROM d;"), false});
    else
        casi.push_back({QStringLiteral("SELECT * FROM [Codici Iva] WHERE 1 = 1 -- ; DELETE\n;"), false});
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.sql.toStdString());
        ui.messages.clear();
        Lista l;
        // With this answer the expected result is an empty text whether the statement ran or
        // failed, so one check fits every case.
        rispondiLista(&l, OkSenzaRiga);
        const Variant r = clsF4Ravo::Show_Form_Lookup(Variant(QStringLiteral("Prova")), Variant(c.sql));
        EXPECT_EQ(r.toString(), QString());
        EXPECT_EQ(conta(QStringLiteral("[Codici Iva]")), 1) << "nothing changed";
        EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Descrizione Iva] FROM [Codici Iva]")).toString(), QStringLiteral("Ordinaria"));
        // Picks out the one case that runs, by the comment mark in its text.
        if (c.sql.contains(QLatin1String("-- ;"))) {
            EXPECT_TRUE(ui.messages.empty());
            EXPECT_EQ(l.righe.size(), 1u);
        } else {
            ASSERT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages[0].title, QStringLiteral("Errore in fase di esecuzione codice SQL"));
            EXPECT_TRUE(ui.messages[0].prompt.startsWith(QLatin1String("Codice errore: ")));
            // A message box waits for the user. Raised inside the transaction, it would keep that
            // transaction open for as long as nobody answers.
            EXPECT_EQ(ui.messages[0].transactionLevel, 0) << "told after the read-only transaction";
            EXPECT_TRUE(l.righe.empty());
        }
    }
    // The connection is usable and writable afterwards.
    esegui(QStringLiteral("UPDATE [Codici Iva] SET [Descrizione Iva] = 'Dopo'"));
    // Proves that the read-only mode ended with the list and did not stay on the shared
    // connection.
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Descrizione Iva] FROM [Codici Iva]")).toString(), QStringLiteral("Dopo"));
}

// The first opening stores a width, and later openings read it back. The order matters: the width
// seen under Titolo B serves as the autosized reference for the loop at the end, which works
// because both titles show the same statement and rows.
TEST_P(Lookup, LarghezzeSalvatePerComputerETitolo) {
    esegui(QStringLiteral("INSERT INTO [Codici Iva] ([Codice IVA], [Descrizione Iva]) VALUES ('22', 'Ordinaria')"));
    const QString sql = QStringLiteral("SELECT [Codice IVA], [Descrizione Iva] FROM [Codici Iva];");
    rispondiLista(nullptr, Esc, [](frmLookup* f) {
        // Column 1 is the second column, counted from 0, and the same number ends up in the stored
        // name as "Colonna 1".
        f->vsGriglia()->setColWidth(1, 3000);
        f->SalvaFormatoGriglia();
    });
    clsF4Ravo::Show_Form_Lookup(Variant(QStringLiteral("Titolo A")), Variant(sql));
    // The stored name is built from computer, title and column, so two computers or two titles do
    // not share widths.
    const QString nome = client::modComuniRavo::GetNomeComputer() + QStringLiteral("-Titolo A-Colonna 1");
    // A scratch grid is given the same 3000 and read back, since the control may round a width.
    // The stored number is compared with what a grid really reports, not with 3000 itself.
    FlexGrid misura;
    misura.setColWidth(0, 3000);
    EXPECT_EQ(cn->Scalar(QStringLiteral("SELECT [Valore riferimento memo] FROM [Riferimenti Standard] WHERE [Nome riferimento] = ?"),
                         {Variant(nome)}).toString().toInt(),
              misura.ColWidth(0)) << "the width in twips, as a whole number";
    int larghezzaA = 0, larghezzaB = 0;
    rispondiLista(nullptr, Esc, [&](frmLookup* f) { larghezzaA = f->vsGriglia()->ColWidth(1); });
    clsF4Ravo::Show_Form_Lookup(Variant(QStringLiteral("Titolo A")), Variant(sql));
    rispondiLista(nullptr, Esc, [&](frmLookup* f) { larghezzaB = f->vsGriglia()->ColWidth(1); });
    clsF4Ravo::Show_Form_Lookup(Variant(QStringLiteral("Titolo B")), Variant(sql));
    // 15 twips are one pixel at 96 dots per inch, which allows for the rounding of the control.
    EXPECT_NEAR(larghezzaA, 3000, 15);
    EXPECT_NE(larghezzaB, larghezzaA) << "another title starts from autosized widths";
    // A stored width that is 0, negative or no number leaves the autosized width.
    for (const QString& v : {QStringLiteral("0"), QStringLiteral("-50"), QStringLiteral("abc")}) {
        // An UPDATE is enough because the first opening has already written the row for this name.
        esegui(QStringLiteral("UPDATE [Riferimenti Standard] SET [Valore riferimento memo] = ? WHERE [Nome riferimento] = ?"),
               {Variant(v), Variant(nome)});
        int l = 0;
        rispondiLista(nullptr, Esc, [&](frmLookup* f) { l = f->vsGriglia()->ColWidth(1); });
        clsF4Ravo::Show_Form_Lookup(Variant(QStringLiteral("Titolo A")), Variant(sql));
        EXPECT_EQ(l, larghezzaB) << v.toStdString();
    }
}

// ---- The catalogue ----

TEST_P(Lookup, CodiciIvaCifreEDescrizione) {
    // The codes are chosen to show that digits match anywhere in the code: 12 is found in 12, 112
    // and 120, but not in 210.
    esegui(QStringLiteral("INSERT INTO [Codici Iva] ([Codice IVA], [Descrizione Iva], [Aliquota]) VALUES "
                          "('12', 'Dodici', 12), ('112', 'Centododici', 0), ('120', 'Centoventi', 0), ('210', 'Dell''Aquila', 0)"));
    Lista l;
    rispondiLista(&l, 2);
    // The rows are sorted as text, so 112 comes before 12 and row 2 is the code 12. The second
    // argument picks the order: 1 by code, 2 by description.
    EXPECT_EQ(f4.F4_CodiciIva(Variant(QStringLiteral("12")), Variant(1)).toString(), QStringLiteral("12"));
    EXPECT_EQ(colonna(l, 0), (QStringList{QStringLiteral("112"), QStringLiteral("12"), QStringLiteral("120")}));
    EXPECT_EQ(l.titolo, QStringLiteral("Ricerca codici IVA"));
    EXPECT_EQ(l.intestazioni.value(0).toLower(), QStringLiteral("codice iva"));

    Lista a;
    rispondiLista(&a, 1);
    // The text is not made of digits, so it is looked up in the description, where it matches
    // Dell'Aquila. The apostrophe has to be doubled in the statement, or it would end the literal
    // early.
    EXPECT_EQ(f4.F4_CodiciIva(Variant(QStringLiteral("l'A")), Variant(1)).toString(), QStringLiteral("210"));
    EXPECT_EQ(a.righe.size(), 1u) << "an apostrophe is searched, not executed";

    Lista d;
    rispondiLista(&d, Esc);
    // Descriptions are searched for the blank and the 12 together, and none of the four contains
    // them.
    EXPECT_TRUE(f4.F4_CodiciIva(Variant(QStringLiteral(" 12")), Variant(2)).isEmpty());
    EXPECT_TRUE(d.righe.empty()) << "a blank makes it a description search";

    Lista tutto;
    rispondiLista(&tutto, Esc);
    f4.F4_CodiciIva(Variant(QString()), Variant(2));
    // With nothing typed there is no WHERE clause. The two blanks before ORDER BY show the place
    // where the empty condition was put in.
    EXPECT_TRUE(tutto.sql.contains(QLatin1String("[Codici Iva]  ORDER BY [Codici Iva].[Descrizione Iva];")));
    EXPECT_EQ(colonna(tutto, 1).first(), QStringLiteral("Centododici"));
    EXPECT_EQ(tutto.righe.size(), 4u);
    EXPECT_TRUE(ui.messages.empty());
}

// Covers the three chart searches. F4_PianoDeiConti lists sub-accounts and rewrites the typed
// code, F4_PianoDeiContiCompleto also shows group and account rows, and F4_PianoContiGruppiCliFor
// takes a list of groups or group and account pairs.
TEST_P(Lookup, PianoDeiConti) {
    esegui(QStringLiteral("INSERT INTO [Piano Dei Conti] (Gruppo, Conto, Sottoconto, Descrizione, IndDiBilancio) VALUES "
                          "('01', '', '', 'Attivo', '0'), ('01', '02', '', 'Crediti', '0'), ('01', '02', '003', 'Clienti Italia', '0'),"
                          "('01', '02', '004', 'Clienti estero', '0'), ('10', '01', '001', 'Ricavi', '1'), ('20', '01', '001', 'Costi', '1')"));
    // Held in a named variable because the search writes the code back into it: 0102003 is split
    // after two, four and seven digits and becomes 01.02.003.
    Variant codice(QStringLiteral("0102003"));
    Lista l;
    rispondiLista(&l, 1);
    EXPECT_EQ(f4.F4_PianoDeiConti(codice, Variant(1)).toString(), QStringLiteral("01.02.003"));
    EXPECT_EQ(codice.toString(), QStringLiteral("01.02.003"));
    EXPECT_EQ(l.righe.size(), 1u);

    // A code too short to split stays as typed and is matched from the start of the group, so 1
    // finds group 10 but neither 01 nor 20.
    Variant uno(QStringLiteral("1"));
    Lista g;
    rispondiLista(&g, Esc);
    f4.F4_PianoDeiConti(uno, Variant(1));
    EXPECT_EQ(uno.toString(), QStringLiteral("1"));
    EXPECT_EQ(colonna(g, 0), QStringList{QStringLiteral("10.01.001")}) << "only sub-accounts whose group begins with 1";

    Variant tutti{QString()};
    Lista t;
    rispondiLista(&t, Esc);
    f4.F4_PianoDeiConti(tutti, Variant(2));
    // The order ignores case: comparing bytes would put "Clienti Italia" before "Clienti estero",
    // as capitals sort before small letters.
    EXPECT_EQ(colonna(t, 1), (QStringList{QStringLiteral("Clienti estero"), QStringLiteral("Clienti Italia"),
                                          QStringLiteral("Costi"), QStringLiteral("Ricavi")}))
        << "never group or account rows, ordered by description";

    Variant punto(QStringLiteral("01.02"));
    Lista p;
    rispondiLista(&p, Esc);
    f4.F4_PianoDeiConti(punto, Variant(1));
    EXPECT_TRUE(p.righe.empty()) << "a dotted code is a description search";

    Variant completo(QStringLiteral("01"));
    Lista c;
    rispondiLista(&c, 1);
    // The key joins group, account and sub-account with a blank and keeps both blanks when parts
    // are empty, so group 01 alone becomes "01" followed by two blanks. Code that splits or
    // compares this key has to allow for that.
    EXPECT_EQ(f4.F4_PianoDeiContiCompleto(completo, Variant(1)).toString(), QStringLiteral("01  "));
    EXPECT_EQ(colonna(c, 0), (QStringList{QStringLiteral("01  "), QStringLiteral("01 02 "), QStringLiteral("01 02 003"),
                                          QStringLiteral("01 02 004")}));
    // The balance section is shown as a word: the first row has IndDiBilancio 0, which reads
    // Patrimoniale.
    EXPECT_EQ(colonna(c, 2).first(), QStringLiteral("Patrimoniale"));
    EXPECT_EQ(c.intestazioni.value(2).toLower(), QStringLiteral("sezbilancio"));

    Lista gr;
    rispondiLista(&gr, Esc);
    // An entry is two characters of group and two of account. 0102 selects both sub-accounts of
    // 01.02, and 20 with a blank account selects the whole group. 2001 matches 20.01.001 a second
    // time, yet the row is listed once.
    f4.F4_PianoContiGruppiCliFor({Variant(QStringLiteral("0102")), Variant(QStringLiteral("20  ")), Variant(QStringLiteral("2001"))});
    EXPECT_EQ(colonna(gr, 0), (QStringList{QStringLiteral("01.02.003"), QStringLiteral("01.02.004"), QStringLiteral("20.01.001")}));
    Lista nessuno;
    rispondiLista(&nessuno, Esc);
    // An entry whose group is blank is dropped. With none left there is no condition, so the group
    // and account rows come back too, six rows in all.
    f4.F4_PianoContiGruppiCliFor({Variant(QStringLiteral("  01"))});
    EXPECT_EQ(nessuno.righe.size(), 6u) << "no usable entry lists the whole chart";
    EXPECT_TRUE(ui.messages.empty());
}

TEST_P(Lookup, PrimaNotaEScadenze) {
    // ISO form for the inserted rows, because the search falls back on the current day and needs
    // registrations with that date.
    const QString oggi = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    esegui(QStringLiteral("INSERT INTO [Causali Contabili] (CodiceCausale, DescrizioneCausale) VALUES ('001', 'Fattura')"));
    esegui(QStringLiteral("INSERT INTO [Prima Nota] (NumeroRegistrazione, NumRigaAVideo, TipoRigaIvaNormale, DareAvere, DataRegistrazione, CodiceCausale, NumeroDocumento) VALUES "
                          "('00007', '001', '', 'D', ?, '001', 15), ('00007', '002', '', 'A', ?, '001', 15), ('00007', '001', 'I', 'A', ?, '001', 15), ('00008', '001', '', 'D', '2024-03-05', '001', 16)"),
           {Variant(oggi), Variant(oggi), Variant(oggi)});
    Variant data(QStringLiteral("non è una data"));
    Lista l;
    rispondiLista(&l, 1);
    EXPECT_EQ(f4.F4_PrimaNota(data, Variant(1)).toString(), QStringLiteral("00007"));
    // A text that cannot be read as a date is replaced by today, and the caller's variable
    // receives the date in day, month, year form.
    EXPECT_EQ(data.toString(), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(l.righe.size(), 1u) << "one line per registration, never the VAT line";
    EXPECT_EQ(l.righe.front().value(3), QStringLiteral("Fattura"));
    // Read with the day first: 5 March 2024, the date of registration 00008.
    Variant marzo(QStringLiteral("05/03/2024"));
    rispondiLista(nullptr, 1);
    EXPECT_EQ(f4.F4_PrimaNota(marzo, Variant(1)).toString(), QStringLiteral("00008"));

    // Rows 1 and 2 are two due dates of the same document and have to merge into one line. The
    // customer code 12 is stored without zeros and the last row has no series, to test how the key
    // is built.
    esegui(QStringLiteral("INSERT INTO Scadenziario ([Numero Progressivo], Tipo, [Codice Cliente], [Ragione Sociale], [Data Documento], [Numero Documento], Serie) VALUES "
                          "(1, 'FV', '12', 'Rossi', '2024-03-05', 15, 'A'), (2, 'FV', '12', 'Rossi', '2024-03-05', 15, 'A'), (3, 'FA', '000345', 'Bianchi', '2024-01-31', 7, NULL)"));
    Lista s;
    rispondiLista(&s, 2);
    EXPECT_EQ(f4.F4_Scadenze_Documenti(Variant(), Variant(), Variant(), Variant(), Variant()).toString(),
              QStringLiteral("000012FV20240305000015A"));
    EXPECT_EQ(s.righe.size(), 2u) << "one row per document";
    // A NULL series adds nothing and does not turn the whole key into NULL.
    EXPECT_EQ(s.righe.front().value(6), QStringLiteral("000345FA20240131000007"));
    Lista n;
    rispondiLista(&n, Esc);
    // The arguments are type, customer, date, series and number, in that order. The customer is
    // given as 12, the way it is stored.
    f4.F4_Scadenze_Documenti(Variant(QStringLiteral("FV")), Variant(QStringLiteral("12")), Variant(QStringLiteral("05/03/2024")),
                             Variant(QStringLiteral("A")), Variant(QStringLiteral("15")));
    EXPECT_EQ(n.righe.size(), 1u);
    Lista z;
    rispondiLista(&z, Esc);
    // 31 February does not exist, so the date is ignored and not moved to a nearby day. A number
    // of 0 counts as no number, and both documents are listed.
    f4.F4_Scadenze_Documenti(Variant(), Variant(), Variant(QStringLiteral("31/02/2024")), Variant(), Variant(QStringLiteral("0")));
    EXPECT_EQ(z.righe.size(), 2u) << "no date condition for a text that is no date, no number condition for 0";
    EXPECT_TRUE(ui.messages.empty());
}

// These keys are made of two columns, and each list joins them in its own way: banks with a blank,
// company banks with a slash, zones by padding. Callers take the key apart again, so the exact
// blanks are checked.
TEST_P(Lookup, ChiaviComposte) {
    esegui(QStringLiteral("INSERT INTO [Banche Clienti] ([Codice Banca], [Codice Agenzia], Descrizione) VALUES ('B01', '', 'Banca Uno'), ('B01', 'A1', 'Filiale Uno')"));
    Lista b;
    rispondiLista(&b, 2);
    EXPECT_EQ(f4.F4_Banche(Variant(QString()), Variant(1)).toString(), QStringLiteral("B01 A1"));
    // A bank without an agency keeps the joining blank at the end of its key.
    EXPECT_EQ(colonna(b, 0), (QStringList{QStringLiteral("B01 "), QStringLiteral("B01 A1")}));

    esegui(QStringLiteral("INSERT INTO [Zone Sottozone] ([Codice Zona], [Codice Sottozona], Descrizione) VALUES ('1', '   ', 'Nord'), ('1', '01', 'Milano'), ('12', '02', 'Sud')"));
    Lista z;
    rispondiLista(&z, Esc);
    f4.F4_Zone(Variant(QStringLiteral("1")), Variant(1));
    // The zone is padded to three characters and the sub-zone follows as stored. Zone 1 with three
    // blanks gives six characters, zone 1 with 01 gives "1", two blanks and "01", and zone 12
    // needs a single blank.
    EXPECT_EQ(colonna(z, 0), (QStringList{QStringLiteral("1     "), QStringLiteral("1  01"), QStringLiteral("12 02")}));

    esegui(QStringLiteral("INSERT INTO [Banche Azienda] ([Codice Banca], [Codice Agenzia], Descrizione) VALUES ('05', '100', 'Banca Azienda'), ('050', '1', 'Altra')"));
    Lista ba;
    rispondiLista(&ba, 1);
    EXPECT_EQ(f4.F4_BancheAzienda(Variant(QStringLiteral("05")), Variant(1)).toString(), QStringLiteral("05/100"));
    // 050 also starts with 05, so a search by prefix would have shown two rows.
    EXPECT_EQ(ba.righe.size(), 1u) << "the bank code is an exact match";

    esegui(QStringLiteral("INSERT INTO [Spedizioni] ([Tipo record], Codice, Descrizione) VALUES ('', '01', 'Vuoto'), ('P', '01', 'Porto franco'), ('P', '02', 'Porto assegnato')"));
    Lista sp;
    rispondiLista(&sp, Esc);
    // An empty record kind is a value of its own and selects the row stored with an empty kind,
    // not the rows of every kind.
    f4.F4_Spedizioni(Variant(QString()), Variant(QString()), Variant(1));
    EXPECT_EQ(colonna(sp, 1), QStringList{QStringLiteral("Vuoto")}) << "the record kind always filters";
    Lista sp2;
    rispondiLista(&sp2, 1);
    // Sorted by description, "Porto assegnato" comes before "Porto franco", so row 1 is code 02.
    // The typed text is in small letters and still matches.
    EXPECT_EQ(f4.F4_Spedizioni(Variant(QStringLiteral("P")), Variant(QStringLiteral("porto")), Variant(2)).toString(), QStringLiteral("02"));
    EXPECT_EQ(sp2.righe.size(), 2u);
    EXPECT_TRUE(ui.messages.empty());
}

// Every other member of the catalogue: the list opens on its table without an
// error on either kind, shows the typed-key rows and returns the chosen key.
TEST_P(Lookup, CatalogoCompleto) {
    // The test's own price lists in place of the standard one.
    esegui(QStringLiteral("DELETE FROM [Anagrafica Listini]"));
    // List 2 is obsolete and has to stay out, so the case "listini" expects one row.
    esegui(QStringLiteral("INSERT INTO [Anagrafica Listini] ([Numero Listino], [Descrizione Listino], Obsoleto) VALUES ('1', 'Base', 0), ('2', 'Vecchio', 1)"));
    esegui(QStringLiteral("INSERT INTO [Anagrafiche Comuni] ([Codice Anagrafico], [Ragione Sociale]) VALUES ('000001', 'Comune Srl')"));
    esegui(QStringLiteral("INSERT INTO Valute ([Codice Valuta], [Descrizione valuta], [Simbolo valuta]) VALUES ('EUR', 'Euro', '€'), ('USD', 'Dollaro', '$')"));
    esegui(QStringLiteral("INSERT INTO Nazioni ([Codice Nazione], [Descrizione Nazione], [Codice ISO], [Area Nazione]) VALUES ('086', 'Italia', 'IT', 0)"));
    esegui(QStringLiteral("INSERT INTO [Gruppi cli/for] ([Codice gruppo], [Descrizione gruppo]) VALUES ('01', 'Grossisti')"));
    esegui(QStringLiteral("INSERT INTO [Anagrafica Agenti] ([Codice Agente], [Ragione Sociale]) VALUES ('000003', 'Verdi')"));
    esegui(QStringLiteral("INSERT INTO [Causali Contabili] (CodiceCausale, DescrizioneCausale) VALUES ('010', 'Incasso')"));
    esegui(QStringLiteral("INSERT INTO Lingue (Codice, Descrizione) VALUES ('IT', 'Italiano'), ('EN', 'Inglese')"));
    esegui(QStringLiteral("INSERT INTO Pagamenti ([Codice Pagamento], [Descrizione Pagamento], [Tipo Pagamento]) VALUES ('RD0', 'Rimessa', 'RD')"));
    // The ID differs from the place code on purpose, so the test can tell which of the two comes
    // back.
    esegui(QStringLiteral("INSERT INTO Localita (ID, Codice, Localita, Provincia, CAP) VALUES (77, 'F205', 'Milano', 'MI', '20100')"));
    // The same code and record kind exist for a customer and a supplier, so the search for sites
    // has to filter on the C or F as well.
    esegui(QStringLiteral("INSERT INTO Destinazioni ([Tipo clifor], [Codice anagrafico], [Tipo record], [Codice destinazione], [Descrizione destinazione]) VALUES "
                          "('C', '000012', 'D', '001', 'Magazzino'), ('F', '000012', 'D', '002', 'Altro')"));
    // Two suppliers match the typed "trasp", but only the one flagged as a carrier may be listed.
    esegui(QStringLiteral("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], FlagVettore) VALUES ('000020', 'Trasporti Spa', 1), ('000021', 'Trasporti no', 0)"));
    // This customer has the same code as the supplier 000020 but another name, which shows up a
    // lookup made in the wrong archive.
    esegui(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale]) VALUES ('000020', 'Cliente Venti')"));
    esegui(QStringLiteral("INSERT INTO [Causali di Magazzino] ([Codice Causale], [Descrizione Causale]) VALUES ('V01', 'Vendita')"));
    esegui(QStringLiteral("INSERT INTO [Banche Azienda] ([Codice Banca], [Codice Agenzia], Descrizione) VALUES ('05', '100', 'Banca Azienda')"));
    esegui(QStringLiteral("INSERT INTO [Distinte Bonifici] ([Numero Distinta], [Data Distinta], [Codice Banca], [Codice Agenzia], ImportoDistinta) VALUES (4, '2024-02-01', '05', '100', 1500.5)"));
    // One category of the test's own in place of the standard ones.
    esegui(QStringLiteral("DELETE FROM CespitiCategorie"));
    esegui(QStringLiteral("INSERT INTO CespitiCategorie (CodiceCategoria, DescrizioneCategoria) VALUES ('001', 'Macchinari')"));
    esegui(QStringLiteral("INSERT INTO [Causali Cespiti] (Codice, Descrizione) VALUES ('AC', 'Acquisto')"));
    esegui(QStringLiteral("INSERT INTO Cespiti (CodiceCespite, DescrizioneCespite) VALUES ('000009', 'Tornio')"));
    // Movement 4 has no customer or supplier and still has to be listed, so the name must not be a
    // condition for showing the row.
    esegui(QStringLiteral("INSERT INTO CespitiMovimentiTestate (NumeroMovimento, IndClienteFornitore, CodClienteFornitore) VALUES (3, 'F', '000020'), (4, NULL, NULL)"));
    esegui(QStringLiteral("INSERT INTO [PA Contratti] (Codice, Descrizione, IndTipo, IndStato) VALUES ('C1', 'Fornitura', 1, 3)"));

    struct Caso {
        const char* nome;
        // A function and not a ready result, because the call opens the list and may run only
        // after the loop has armed its answer.
        std::function<QString()> chiama;
        QString attesa;          // key returned for the first row (places: their ID)
        size_t righe;
        QString titolo;
        int larghezza;           // twips, 0 for the design width
    };
    const int schermo = clsF4Ravo::LarghezzaSchermoMeno1500();
    // Most members return a Variant and a few a QString; this brings the former to text so that
    // one field can hold both.
    const auto s = [](const Variant& v) { return vb::AsText(v); };
    // Some rows pass a text that matches nothing: XX for languages, "qualsiasi" for transfer slips
    // and x for asset movements. Those members list their rows whatever is typed, which is why
    // languages expect two rows. Elsewhere the typed text filters, and digits are found inside the
    // code, as 1 in 010.
    const std::vector<Caso> casi = {
        {"listini", [&] { return s(f4.F4_AnagraficaListini(Variant(QString()), Variant(1))); }, QStringLiteral("1"), 1, QStringLiteral("Ricerca listini"), 0},
        {"anagrafiche comuni", [&] { return s(f4.F4_AnagraficheComuni(Variant(QStringLiteral("comune")), Variant(1))); }, QStringLiteral("000001"), 1, QStringLiteral("Ricerca anagrafiche comuni"), schermo},
        {"valute", [&] { return s(f4.F4_Valute(Variant(QStringLiteral("dollaro")), Variant(1))); }, QStringLiteral("USD"), 1, QStringLiteral("Ricerca valute"), 0},
        {"nazioni", [&] { return s(f4.F4_Nazioni(Variant(QStringLiteral("08")), Variant(1))); }, QStringLiteral("086"), 1, QStringLiteral("Ricerca nazioni"), 0},
        {"gruppi", [&] { return s(f4.F4_GruppiCliFor(Variant(QString()), Variant(1))); }, QStringLiteral("01"), 1, QStringLiteral("Ricerca gruppi clienti/fornitori"), 0},
        {"agenti", [&] { return s(f4.F4_Agenti(Variant(QStringLiteral("3")), Variant(1))); }, QStringLiteral("000003"), 1, QStringLiteral("Ricerca agenti"), schermo},
        {"causali", [&] { return s(f4.F4_CausaliContabili(Variant(QStringLiteral("1")), Variant(1))); }, QStringLiteral("010"), 1, QStringLiteral("Ricerca causali contabili"), 5000},
        {"lingue", [&] { return s(f4.F4_Lingue(Variant(QStringLiteral("XX")), Variant(1))); }, QStringLiteral("EN"), 2, QStringLiteral("Ricerca lingue"), 0},
        {"pagamenti", [&] { return s(f4.F4_Pagamenti(Variant(QStringLiteral("rim")), Variant(1))); }, QStringLiteral("RD0"), 1, QStringLiteral("Ricerca pagamenti"), 0},
        {"località", [&] { return f4.F4_Localita(Variant(QStringLiteral("mil"))); }, QStringLiteral("77"), 1, QStringLiteral("Ricerca località"), schermo},
        {"sedi", [&] { return f4.F4_Sedi(Variant(QStringLiteral("C")), Variant(QStringLiteral("000012")), Variant(QString())); }, QStringLiteral("001"), 1, QStringLiteral("Ricerca sedi"), schermo},
        {"vettori", [&] { return s(f4.F4_Vettori(Variant(QStringLiteral("trasp")), Variant(1))); }, QStringLiteral("000020"), 1, QStringLiteral("Ricerca vettori"), schermo},
        {"causali magazzino", [&] { return s(f4.F4_CausaliMagazzino(Variant(QStringLiteral("V0")), Variant(1))); }, QStringLiteral("V01"), 1, QStringLiteral("Ricerca Causali Magazzino"), 5000},
        {"distinte", [&] { return f4.F4_DistinteBonifici(QStringLiteral("qualsiasi")); }, QStringLiteral("4"), 1, QStringLiteral("Ricerca distinte bonifici"), schermo},
        {"categorie cespiti", [&] { return s(f4.F4_CespitiCategorie(Variant(QStringLiteral("01")), Variant(1))); }, QStringLiteral("001"), 1, QStringLiteral("Ricerca categorie cespiti"), 7000},
        {"causali cespiti", [&] { return s(f4.F4_CausaliCespiti(Variant(QStringLiteral("A")), Variant(1))); }, QStringLiteral("AC"), 1, QStringLiteral("Ricerca causali cespiti"), 5000},
        {"cespiti", [&] { return s(f4.F4_Cespiti(Variant(QStringLiteral("9")), Variant(1))); }, QStringLiteral("000009"), 1, QStringLiteral("Ricerca  cespiti"), 7000},
        {"movimenti cespiti", [&] { return f4.F4_CespitiMovimenti(QStringLiteral("x")); }, QStringLiteral("3"), 2, QStringLiteral("Ricerca Movimenti Cespiti"), schermo},
        {"contratti PA", [&] { return s(f4.F4_PAContratti(Variant(QStringLiteral("C1")))); }, QStringLiteral("C1"), 1, QStringLiteral("Ricerca contratti PA"), schermo},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ui.messages.clear();
        Lista l;
        rispondiLista(&l, 1);
        // Called before the checks, as this is what fills l with the title, the rows and the
        // width.
        const QString chiave = c.chiama();
        EXPECT_TRUE(ui.messages.empty()) << (ui.messages.empty() ? std::string() : ui.messages[0].prompt.toStdString());
        EXPECT_EQ(l.titolo, c.titolo);
        EXPECT_EQ(l.righe.size(), c.righe);
        EXPECT_EQ(chiave, c.attesa);
        if (c.larghezza) {
            // The tolerance is one pixel at 96 dots per inch, since a window's size in twips is
            // rounded to whole pixels.
            EXPECT_NEAR(l.larghezzaTwip, c.larghezza, 15);
        }
    }
    // Words shown in place of codes.
    Lista pa;
    rispondiLista(&pa, Esc);
    f4.F4_PAContratti(Variant());
    ASSERT_EQ(pa.righe.size(), 1u);
    // The contract was inserted with IndTipo 1 and IndStato 3, which the list shows as these two
    // words.
    EXPECT_EQ(pa.righe.front().value(2), QStringLiteral("Contratto"));
    EXPECT_EQ(pa.righe.front().value(3), QStringLiteral("Evaso"));
    Lista mc;
    rispondiLista(&mc, Esc);
    EXPECT_EQ(f4.F4_CespitiMovimenti(QString()), QString()) << "text members return \"\" when closed";
    ASSERT_EQ(mc.righe.size(), 2u);
    // Movement 3 is marked F, so code 000020 is looked up among the suppliers and not among the
    // customers.
    EXPECT_EQ(mc.righe.front().value(6), QStringLiteral("Trasporti Spa"));
}

// ---- Customers and suppliers ----

TEST_P(Lookup, ClientiFornitoriPerTestoDigitato) {
    // Both archives get the same three rows, so differing results come from the search rules and
    // not from the data.
    for (const char* t : {"Anagrafica Clienti", "Anagrafica Fornitori"})
        esegui(QStringLiteral("INSERT INTO [%1] ([Codice Cliente], [Ragione Sociale], SottocontoApparten) VALUES "
                              "('000012', 'ABETE CASA', '0102001'), ('000013', 'LABORATORIO C', '0102002'), ('120000', 'ZETA', '0102001')")
                   .arg(QString::fromLatin1(t)));
    // Opens the list for the given archive, closes it with Esc and returns the codes shown. An
    // empty sottoconto sets no condition on the sub-account.
    const auto elenca = [&](const char* ind, const QString& testo, const QString& sottoconto = {}) {
        Lista l;
        rispondiLista(&l, Esc);
        EXPECT_TRUE(f4.F4_ClientiFornitori(Variant(QString::fromLatin1(ind)), Variant(testo), Variant(sottoconto), Variant(1)).isEmpty());
        return colonna(l, 0);
    };
    // The typed % stands for any text in between. ABETE CASA starts with AB and has a C later on;
    // LABORATORIO C has its AB further in, so it matches for suppliers alone.
    EXPECT_EQ(elenca("C", QStringLiteral("AB%C")), QStringList{QStringLiteral("000012")}) << "customers: begins with AB";
    EXPECT_EQ(elenca("F", QStringLiteral("AB%C")), (QStringList{QStringLiteral("000012"), QStringLiteral("000013")}))
        << "suppliers: AB anywhere, then C";
    EXPECT_EQ(elenca("C", QStringLiteral("0000")), (QStringList{QStringLiteral("000012"), QStringLiteral("000013")}));
    // The digits are not padded to six: as a prefix, 12 finds 120000 and leaves out 000012.
    EXPECT_EQ(elenca("C", QStringLiteral("12")), QStringList{QStringLiteral("120000")}) << "codes that begin with the digits";
    EXPECT_EQ(elenca("F", QString(), QStringLiteral("0102001")), (QStringList{QStringLiteral("000012"), QStringLiteral("120000")}));
    EXPECT_TRUE(ui.messages.empty());
}

// Typed "\" is an ordinary character on both kinds (the server would take it as its
// LIKE escape character): "\" finds the names holding one, "\'" those holding both.
TEST_P(Lookup, BarraRovesciaDigitataUgualeSuiDueTipi) {
    // After the C++ and SQL escapes the first two names hold one backslash each, and in the second
    // an apostrophe follows it. The other two hold none and must not turn up.
    esegui(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale]) VALUES "
                          "('000021', 'ROSSI\\SPA'), ('000022', 'BIANCHI\\''S'), ('000023', 'VERDI%'), ('000024', 'NERI')"));
    struct Caso { const char* digitato; QStringList codici; };
    // The third case, I\S, fits ROSSI\SPA but not the name where an apostrophe follows the
    // backslash. In the fourth the leading % keeps its meaning as a wildcard while the backslash
    // is plain text.
    for (const Caso& c : {Caso{"\\", {QStringLiteral("000021"), QStringLiteral("000022")}},
                          Caso{"\\'", {QStringLiteral("000022")}},
                          Caso{"I\\S", {QStringLiteral("000021")}},
                          Caso{"%I\\", {QStringLiteral("000021"), QStringLiteral("000022")}}}) {
        Lista l;
        rispondiLista(&l, Esc);
        f4.F4_ClientiFornitori(Variant(QStringLiteral("C")), Variant(QString::fromLatin1(c.digitato)), Variant(), Variant(1));
        EXPECT_EQ(colonna(l, 0), c.codici) << c.digitato;
    }
    EXPECT_TRUE(ui.messages.empty());
}

// LikeConEscape works on the finished statement: where LIKE is followed by a literal, it doubles
// the backslashes in it and adds an ESCAPE clause. It has to read quotes and brackets properly, or
// it would change texts that merely look like a condition.
TEST(CondizioniLookup, LikeConEscape) {
    struct Caso { const char* sql; const char* atteso; };
    // In the second case the doubled quote does not end the pattern, and the later literal that
    // contains the word Like stays untouched. The third has its own ESCAPE and a bracketed name
    // ending in "like". The fourth has a longer word, alike, and a parameter, whose value is not
    // in the text.
    for (const Caso& c : {
             Caso{"SELECT a FROM t WHERE (b Like '%x\\y%')", "SELECT a FROM t WHERE (b Like '%x\\\\y%' ESCAPE '\\')"},
             Caso{"WHERE b LIKE 'l''\\%' AND c = 'Like ''\\'''", "WHERE b LIKE 'l''\\\\%' ESCAPE '\\' AND c = 'Like ''\\'''"},
             Caso{"WHERE [Unlike 'x'] = 1 AND b like '%' ESCAPE '!'", "WHERE [Unlike 'x'] = 1 AND b like '%' ESCAPE '!'"},
             Caso{"WHERE alike 'x' OR b Like ?", "WHERE alike 'x' OR b Like ?"},
         })
        EXPECT_EQ(LikeConEscape(QString::fromLatin1(c.sql)), QString::fromLatin1(c.atteso)) << c.sql;
}

// Goes from the typed text to the list, first directly and then through the filter window. With
// the flag set the filter window opens before the list, so both answers have to be armed before
// the call.
TEST_P(Lookup, AnagraficheConFiltri) {
    // The typed name stands in the first name column of 000001 and in the second one of 000002, so
    // both columns must be searched. 000003 matches as well but is obsolete.
    esegui(QStringLiteral("INSERT INTO [Anagrafica Agenti] ([Codice Agente], [Ragione Sociale], [Ragione Sociale 2], Telefono, Obsoleto) VALUES "
                          "('000001', 'Mario Rossi', '', '0555', 0), ('000002', 'Bianchi', 'presso Rossi', '0111', 0), ('000003', 'Rossi vecchio', '', '0999', 1)"));
    // Without the window: a name goes to the name filter; obsolete rows are left out.
    Lista l;
    rispondiLista(&l, 1);
    EXPECT_EQ(f4.F4_Anagrafiche(QStringLiteral("rossi"), QStringLiteral("A")), QStringLiteral("000002"));
    EXPECT_EQ(colonna(l, 0), (QStringList{QStringLiteral("000002"), QStringLiteral("000001")})) << "ordered by name";
    EXPECT_EQ(l.titolo, QStringLiteral("Ricerca agenti"));
    EXPECT_TRUE(l.filtriVisibili);

    // With the window: name and phone together, obsolete included; ordered by phone.
    bool conFiltri = true;
    rispondiFiltri([](frmFiltriAnagrafiche* f) {
        // The text passed by the caller has to arrive in the name field, as it is not a code.
        EXPECT_EQ(f->txtRagioneSociale->text(), QStringLiteral("rossi"));
        f->txtTelefono->setText(QStringLiteral("9"));
        f->chkIncludiObsoleti->setChecked(true);
        // The field that has the focus when the window is confirmed decides the sort column. One
        // row is left here, so the effect is checked further down with the fax.
        f->txtTelefono->setFocus();
    });
    Lista w;
    rispondiLista(&w, 1);
    // The filters are joined with AND: of the three names that match, only 000003 has a 9 in its
    // phone number, and it appears because obsolete rows were asked for.
    EXPECT_EQ(f4.F4_Anagrafiche(QStringLiteral("rossi"), QStringLiteral("A"), &conFiltri), QStringLiteral("000003"));
    EXPECT_EQ(w.righe.size(), 1u);

    // Every archive with every filter: the statement runs on its own columns, ordered by fax.
    struct Archivio { const char* tipo; const char* titolo; const char* colonnaNote; };
    // The last free text goes to a different column by archive: Libero2 for customers and
    // suppliers, Note for agents and the common registry. An empty type means the common registry.
    for (const Archivio& a : {Archivio{"C", "Ricerca clienti", "Libero2"}, Archivio{"F", "Ricerca fornitori", "Libero2"},
                              Archivio{"A", "Ricerca agenti", "Note"}, Archivio{"", "Ricerca anagrafiche comuni", "Note"}}) {
        SCOPED_TRACE(a.tipo);
        bool tutti = true;
        rispondiFiltri([](frmFiltriAnagrafiche* f) {
            for (QLineEdit* e : {f->txtRagioneSociale, f->txtPI, f->txtTelefono, f->txtFax, f->txtCellulare,
                                 f->txtContatto, f->txtLibero1, f->txtLibero2})
                e->setText(QStringLiteral("x'y"));
            f->txtCodice->setText(QStringLiteral("000001"));
            f->txtFax->setFocus();
        });
        Lista la;
        rispondiLista(&la, Esc);
        EXPECT_EQ(f4.F4_Anagrafiche(QString(), QString::fromLatin1(a.tipo), &tutti), QString());
        EXPECT_EQ(la.titolo, QString::fromLatin1(a.titolo));
        // arg() replaces the numbered marker and leaves the % signs of the LIKE pattern alone.
        EXPECT_TRUE(la.sql.contains(QStringLiteral("[%1] Like '%x''y%' ESCAPE '\\')").arg(QString::fromLatin1(a.colonnaNote))));
        EXPECT_TRUE(la.sql.endsWith(QLatin1String("].[Fax];"))) << la.sql.toStdString();
        EXPECT_TRUE(la.righe.empty());
        ASSERT_TRUE(ui.messages.empty()) << ui.messages[0].prompt.toStdString();
    }

    // A code typed in the filter window is taken as typed; "c" (lower case) is the common registry.
    Lista c;
    rispondiLista(&c, Esc);
    f4.F4_Anagrafiche(QStringLiteral("12"), QStringLiteral("c"));
    EXPECT_EQ(c.titolo, QStringLiteral("Ricerca anagrafiche comuni"));
    // Without the window the digits become an exact match on the code as typed, and are not padded
    // to 000012.
    EXPECT_TRUE(c.sql.contains(QLatin1String("[Codice Anagrafico] = '12'")));
    EXPECT_TRUE(ui.messages.empty());
}

// Esc and the close box of the filter window cancel the search: no list opens and
// no code comes back.
TEST_P(Lookup, FiltriAnnullatiNonCercano) {
    esegui(QStringLiteral("INSERT INTO [Anagrafica Agenti] ([Codice Agente], [Ragione Sociale], Obsoleto) "
                          "VALUES ('000001', 'Mario Rossi', 0)"));
    int liste = 0;
    // No answer is armed for the list, so one opening by mistake would block the test for good.
    // The timer also runs inside a modal window's event loop, where it counts the list and closes
    // it.
    QTimer guardia;
    guardia.setInterval(5);
    QObject::connect(&guardia, &QTimer::timeout, [&] {
        if (auto* l = qobject_cast<frmLookup*>(QApplication::activeModalWidget())) {
            ++liste;
            l->close();
        }
    });
    guardia.start();
    // The first round presses Esc and the second passes no key, which stands for the close box.
    // The name is filled in each time, to show that it is dropped.
    for (const std::optional<Qt::Key> tasto : {std::optional<Qt::Key>(Qt::Key_Escape), std::optional<Qt::Key>()}) {
        bool conFiltri = true;
        rispondiFiltri([](frmFiltriAnagrafiche* f) { f->txtRagioneSociale->setText(QStringLiteral("rossi")); }, tasto);
        EXPECT_EQ(f4.F4_Anagrafiche(QString(), QStringLiteral("A"), &conFiltri), QString()) << tasto.has_value();
    }
    EXPECT_EQ(liste, 0);
    EXPECT_TRUE(ui.messages.empty());
}

// ---- F4 in an input window ----

TEST_P(Lookup, F4InUnCampoCodice) {
    esegui(QStringLiteral("INSERT INTO [Codici Iva] ([Codice IVA], [Descrizione Iva]) VALUES ('022', 'Ordinaria'), ('004', 'Minima')"));
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* txtCodiceIva = new QLineEdit(&w);
    txtCodiceIva->setObjectName(QStringLiteral("txtCodiceIva"));
    auto* txtDescrizione = new QLineEdit(&w);
    txtDescrizione->setObjectName(QStringLiteral("txtDescrizione"));
    l->addWidget(txtCodiceIva);
    l->addWidget(txtDescrizione);
    client::FormEvents::install(&w);
    int validazioni = 0;
    // The first function opens the list and returns the chosen key; the second checks the key in
    // the field and sets Cancel to hold the focus there.
    client::ImpostaCampoCodice(
        txtCodiceIva, [&](const QString& digitato) { return f4.F4_CodiciIva(Variant(digitato), Variant(1)); },
        [&](bool& Cancel) {
            ++validazioni;
            // The modal list takes the focus from the field, which must not count as leaving it.
            // The flag marks that time and has to be down again before the check runs.
            EXPECT_FALSE(mfc::RicercaF4InCorso);
            const Variant d = cn->Scalar(QStringLiteral("SELECT [Descrizione Iva] FROM [Codici Iva] WHERE [Codice IVA] = ?"),
                                         {Variant(txtCodiceIva->text())});
            // An empty field passes, so that the user can leave it without choosing a code; an
            // unknown code is held back.
            Cancel = d.isNull() && !txtCodiceIva->text().isEmpty();
            txtDescrizione->setText(vb::AsText(d));
        });
    w.show();
    // After a modal list closes the window takes the focus back, as the desktop gives it.
    const auto torna = [&] {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        txtCodiceIva->setFocus();
    };
    torna();

    rispondiLista(nullptr, 2);
    // The call returns after the list has closed. The codes sort as 004 and 022, so row 2 puts 022
    // in the field.
    QTest::keyClick(txtCodiceIva, Qt::Key_F4);
    EXPECT_EQ(txtCodiceIva->text(), QStringLiteral("022"));
    EXPECT_FALSE(mfc::RicercaF4InCorso);
    EXPECT_EQ(validazioni, 1) << "the key is checked once, after the list";
    EXPECT_EQ(txtDescrizione->text(), QStringLiteral("Ordinaria"));
    // The field keeps the focus colour, since choosing a key does not move the user on to the next
    // field.
    EXPECT_EQ(mfc::BackColor(txtCodiceIva), mfc::ColoreFocus);
    torna();
    QTest::keyClick(txtCodiceIva, Qt::Key_Tab);
    // The second check comes from leaving the field with Tab. It accepts 022, so the focus moves
    // on.
    EXPECT_EQ(validazioni, 2);
    EXPECT_EQ(QApplication::focusWidget(), txtDescrizione);

    // A name typed in the code field opens the list filtered by it on leaving.
    torna();
    txtCodiceIva->setText(QStringLiteral("minima"));
    Lista nome;
    rispondiLista(&nome, 1);
    // The list opens from within this key press, so its answer is armed first. The name matches
    // one row, whose key replaces the typed text.
    QTest::keyClick(txtCodiceIva, Qt::Key_Tab);
    EXPECT_EQ(nome.righe.size(), 1u);
    EXPECT_EQ(txtCodiceIva->text(), QStringLiteral("004"));

    // Esc on the list empties the field.
    torna();
    rispondiLista(nullptr, Esc);
    QTest::keyClick(txtCodiceIva, Qt::Key_F4);
    // Closing the list returns an unset value, which is written to the field as an empty text.
    EXPECT_EQ(txtCodiceIva->text(), QString());

    // F4 with Shift, Control or Alt opens nothing in an ordinary code field.
    torna();
    txtCodiceIva->setText(QStringLiteral("022"));
    int aperte = 0;
    // Catches a list that should not open: the key press would otherwise block, as no answer is
    // armed.
    QTimer guardia;
    guardia.setInterval(5);
    QObject::connect(&guardia, &QTimer::timeout, [&] {
        if (auto* f = qobject_cast<frmLookup*>(QApplication::activeModalWidget())) {
            ++aperte;
            f->close();
        }
    });
    guardia.start();
    for (const auto mod : {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier})
        QTest::keyClick(txtCodiceIva, Qt::Key_F4, mod);
    // Leaves the 5 ms timer time to fire, so a window opened after the key press returns is
    // counted as well.
    QTest::qWait(20);
    guardia.stop();
    EXPECT_EQ(aperte, 0);
    EXPECT_EQ(txtCodiceIva->text(), QStringLiteral("022"));
    EXPECT_TRUE(ui.messages.empty());
}

// Runs the TEST_P cases of the fixture once for each database kind. The plain TEST cases need no
// connection.
RAVO_BOTH_KINDS(Lookup);

TEST(CondizioniLookup, MakeSqlCondizione) {
    EXPECT_EQ(clsF4Ravo::MakeSqlCondizione({}), QString());
    // The conditions end at the first empty one, so (C) is left out although it is filled. Callers
    // have to pass them without gaps.
    EXPECT_EQ(clsF4Ravo::MakeSqlCondizione({QStringLiteral("(A)"), QStringLiteral("(B)"), QString(), QStringLiteral("(C)")}),
              QStringLiteral("WHERE ((A) AND (B))"));
    // A text of blanks counts as empty, and in first place it leaves no WHERE at all.
    EXPECT_EQ(clsF4Ravo::MakeSqlCondizione({QStringLiteral("   "), QStringLiteral("(B)")}), QString());
}

TEST(CondizioniLookup, IstruzioneConsentita) {
    EXPECT_TRUE(frmLookup::IstruzioneConsentita(QStringLiteral("SELECT 1;")));
    // Semicolons inside brackets, quotes or a comment do not separate statements, and one at the
    // end may have blanks around it.
    EXPECT_TRUE(frmLookup::IstruzioneConsentita(QStringLiteral("  select [a;b] FROM t WHERE x = ';' -- fine\n ; ")));
    EXPECT_TRUE(frmLookup::IstruzioneConsentita(QStringLiteral("WITH x AS (SELECT 1) SELECT * FROM x")));
    EXPECT_FALSE(frmLookup::IstruzioneConsentita(QStringLiteral("SELECT 1; SELECT 2")));
    EXPECT_FALSE(frmLookup::IstruzioneConsentita(QStringLiteral("DELETE FROM t")));
    // The leading comment is skipped before the first word is read, so the word that counts is
    // DROP.
    EXPECT_FALSE(frmLookup::IstruzioneConsentita(QStringLiteral("/* SELECT */ DROP TABLE t")));
    EXPECT_FALSE(frmLookup::IstruzioneConsentita(QStringLiteral("PRAGMA query_only = 0")));
}

} // namespace

namespace {

// The filter window alone: initial text, exclusive fields, messages, leaving the code field.
TEST(FiltriAnagrafiche, FinestraDeiFiltri) {
    ScriptedUserInterface ui;
    frmFiltriAnagrafiche f;
    f.setFiltroIniziale(QStringLiteral("12"));
    // Digits are taken as a code and padded to six places.
    EXPECT_EQ(f.txtCodice->text(), QStringLiteral("000012"));
    // Empties the fields first, so that the next check sees what the new text alone fills in.
    f.Svuota();
    f.setFiltroIniziale(QStringLiteral("Rossi & C."));
    EXPECT_EQ(f.txtRagioneSociale->text(), QStringLiteral("Rossi & C."));
    EXPECT_EQ(f.txtCodice->text(), QString());
    f.Svuota();
    f.setFiltroIniziale(QStringLiteral("0000"));
    EXPECT_EQ(f.txtCodice->text(), QString()) << "a code that reads as 0 fills nothing";
    f.setFiltroIniziale(QStringLiteral("1234567"));
    // Seven digits are already longer than the padding and stay whole.
    EXPECT_EQ(f.txtCodice->text(), QStringLiteral("1234567"));

    f.show();

    f.activateWindow();   // no window manager on a bare X server does it
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.txtRagioneSociale->setText(QStringLiteral("Rossi"));
    f.txtPI->setFocus();
    EXPECT_EQ(f.lblMessaggi->text(), QStringLiteral(" Ricerca per partita IVA"));
    // Real key presses are sent, because it is typing that empties the other fields. Before this
    // the code still holds 1234567 and the name holds Rossi.
    QTest::keyClicks(f.txtPI, QStringLiteral("0123"));
    EXPECT_EQ(f.txtCodice->text(), QString());
    EXPECT_EQ(f.txtRagioneSociale->text(), QString()) << "typing a VAT number empties code and name";
    f.txtCodice->setFocus();
    // Moving to the code field empties nothing yet: the VAT number 0123 is still there and the
    // message still speaks of it. Typing 12 clears it and changes the message. The texts with
    // "IVA" and "iva" are two different ones, so the comparison is exact.
    EXPECT_EQ(f.lblMessaggi->text(), QStringLiteral(" Ricerca per partita iva"));
    QTest::keyClicks(f.txtCodice, QStringLiteral("12"));
    EXPECT_EQ(f.txtPI->text(), QString());
    EXPECT_EQ(f.lblMessaggi->text(), QStringLiteral(" Ricerca per codice"));
    QTest::keyClick(f.txtCodice, Qt::Key_Tab);
    EXPECT_EQ(f.txtCodice->text(), QStringLiteral("000012")) << "leaving the code field pads it to six digits";
    f.txtCodice->setFocus();
    f.txtCodice->setText(QStringLiteral("abc"));
    QTest::keyClick(f.txtCodice, Qt::Key_Tab);
    // Letters are no code, so leaving the field empties it.
    EXPECT_EQ(f.txtCodice->text(), QString());
    f.chkIncludiObsoleti->setFocus();
    EXPECT_EQ(f.lblMessaggi->text(), QStringLiteral(" Selez. per includere gli obsoleti"));

    // Esc cancels: closed, rejected, nothing taken; Enter takes the texts as typed and closes.
    QTest::keyClick(f.chkIncludiObsoleti, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), int(QDialog::Rejected));
    EXPECT_TRUE(f.Codice.isEmpty()) << "unset before the first confirmation";
    f.show();
    f.activateWindow();   // no window manager on a bare X server does it
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.txtCodice->setFocus();
    // Enter confirms without leaving the field, so the padding does not happen and Codice is 7,
    // not 000007.
    QTest::keyClicks(f.txtCodice, QStringLiteral("7"));
    f.chkIncludiObsoleti->setCheckState(Qt::PartiallyChecked);
    QTest::keyClick(f.txtCodice, Qt::Key_Return);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    EXPECT_EQ(f.Codice.toString(), QStringLiteral("7"));
    // The value is 2 for the half-checked state, which Qt itself numbers 1, so the box's state is
    // translated and not copied.
    EXPECT_EQ(f.IncludiObsoleti.toInteger(), 2);
    // After a confirmation an unused filter is an empty text.
    EXPECT_EQ(f.Partita_Iva.toString(), QString());
    EXPECT_TRUE(ui.messages.empty());
}

} // namespace
