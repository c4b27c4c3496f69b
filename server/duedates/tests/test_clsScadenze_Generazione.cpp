// Due-date generation: the split of the total into instalments that add up to it,
// the stamp duty, the settlement rows, the start-date prompt and the failures.
#include "DbTest.h"
#include "QtPrinters.h"
#include "core/modFWRavo.h"
#include "duedates/clsScadenze.h"
#include "runtime/VbRuntime.h"
#include "ui/DataDiversaPrompt.h"
#include "ui/ScriptedUserInterface.h"
#include "ValoriProva.h"
#include <gtest/gtest.h>
#include <map>

using namespace ravo;
using namespace ravo::test;

namespace {

// The arguments of one generation; what a test leaves alone stays as here.
struct Documento {
    // The date is the last day of January in a leap year, so month-end terms of 30 days fall on
    // 29/02/2024, the date several tests expect.
    Variant tipo = "C", codice = "000001", data = QDate(2024, 1, 31);
    Variant totale = Variant(C("100")), iva = Variant(C("0")), spese = Variant(C("0"));
    // Left unset, these make no settlement row, so a plain document yields instalments alone.
    Variant acconto, ritenuta1, ritenuta2, abbuono, omaggi, split;
    // Z01 is the code under which the tests store their terms with termini. Currency 06 gives
    // amounts with two decimals.
    Variant valuta = "06", pagamento = "Z01", conto, dataDiversa;
};

// Runs clsScadenze against a test database, with a scripted user interface and a scripted date
// prompt in place of a person. A test writes the terms with termini, fills a Documento, calls
// genera and reads the rows by column with campo. Rows and index live in the fixture and carry
// over from one generation to the next within a test.
class Generazione : public DbTest {
protected:
    ScriptedUserInterface ui;
    ScriptedDataDiversaPrompt prompt;
    clsScadenze s;
    qint16 m_decimali = 0;
    // A generation appends to what is already here, so a test that runs several must clear it in
    // between.
    std::vector<ScadenzaGenerata> righe;
    // Goes in as the number of rows already present and comes out as the new total: 1 becomes 7
    // when six rows are added.
    qint32 indice = 0;

    void SetUp() override {
        DbTest::SetUp();
        // A skip or a fatal failure in the base SetUp leaves that function but not this one, so
        // without this check the statements below would run on a connection that may not be ready.
        if (IsSkipped() || HasFatalFailure()) return;
        s.cn = cn;
        // The setting lives outside the fixture and would leak into later tests, so its value is
        // kept before it is replaced.
        m_decimali = modFWRavo::Decimali_importi;
        // Two decimals are what a document in an unknown currency falls back to: 1000 in three
        // gives 333,34 and twice 333,33.
        modFWRavo::Decimali_importi = 2;
        cn->Execute(QStringLiteral("DELETE FROM [Importi Fissi]"));
        // One row with brackets 1, 2 and 8 filled and those between left out. An amount of 600
        // exceeds the limit of 500 and fits only bracket 8, which lets a test prove that this
        // bracket is passed over. The last three values drive the stamp of bills: 12 per mille, a
        // step of 0.1 and a minimum of 2.
        cn->Execute(QStringLiteral("INSERT INTO [Importi Fissi] ([Fino a 1], [Importo 1], [Fino a 2], [Importo 2], "
                                   "[Fino a 8], [Importo 8], [Bollo tratta italiana], [Arrotondamento bollo tratta], "
                                   "[Valore minimo bollo tratta]) VALUES (100, 1, 500, 2, 100000, 9, 12, 0.1, 2)"));
    }
    void TearDown() override {
        modFWRavo::Decimali_importi = m_decimali;
        DbTest::TearDown();
    }

    // Payment terms with the columns given; the others Null.
    void termini(const char* codice, const std::map<QString, Variant>& colonne) {
        // Lets a test call this again for the same code, as the loops over cases do, without two
        // rows of terms for it.
        cn->Execute(QStringLiteral("DELETE FROM [Pagamenti] WHERE [Codice Pagamento] = ?"), {Variant(codice)});
        QStringList nomi{QStringLiteral("[Codice Pagamento]")}, segni{QStringLiteral("?")};
        std::vector<Variant> valori{Variant(codice)};
        // Names, placeholders and values grow together, so the nth question mark always binds the
        // nth column. The code is already first in all three.
        for (const auto& [nome, valore] : colonne) {
            // The column names contain blanks and need the brackets.
            nomi << QLatin1Char('[') + nome + QLatin1Char(']');
            segni << QStringLiteral("?");
            valori.push_back(valore);
        }
        cn->Execute(QStringLiteral("INSERT INTO [Pagamenti] (%1) VALUES (%2)").arg(nomi.join(u','), segni.join(u',')),
                    valori);
        // Columns with a default that the test means Null.
        for (const char* c : {"Numero Rate", "Giorno Fisso", "Periodicità", "GF Da Fine Mese",
                              "Numero Giorni Inizio Scadenza", "Numero Giorni Inizio Scadenza 2",
                              "Numero Giorni Inizio Scadenza 3", "Numero Giorni Inizio Scadenza 4",
                              "Numero Giorni Inizio Scadenza 5", "Numero Giorni Inizio Scadenza 6"})
            if (!colonne.count(QString::fromUtf8(c)))
                cn->Execute(QStringLiteral("UPDATE [Pagamenti] SET [%1] = NULL WHERE [Codice Pagamento] = ?")
                                .arg(QString::fromUtf8(c)),
                            {Variant(codice)});
    }
    // Fixes the arguments that no test varies and takes the rest from the document. The result is
    // false when the generation stops, but rows made before that point can still be in righe.
    bool genera(const Documento& d) {
        return s.GeneraScadenze(righe, indice, d.tipo, d.codice, d.data, Variant(12), Variant("A"), d.totale, d.iva,
                                d.spese, d.acconto, d.ritenuta1, d.ritenuta2, d.abbuono, d.omaggi, d.split, d.valuta,
                                Variant(1.0), d.pagamento, Variant("descrizione"), d.conto, d.dataDiversa);
    }
    // Counts columns from 1 while the cells count from 0: campo(3) reads celle[2]. A row too short
    // for the column gives an empty text instead of an access out of bounds.
    QStringList campo(int k) const {
        QStringList out;
        for (const auto& r : righe) out << r.celle.value(k - 1);
        return out;
    }
};

// The split of the total: each case a set of terms and a document, the amounts of
// the instalments and whether the warning of a single instalment shows.
TEST_P(Generazione, RipartizioneDelTotale) {
    // The expected amounts are compared as formatted text, so a case checks the number of decimals
    // and the separators along with the value.
    struct Caso {
        const char* nome;
        Variant flag, rate;
        const char *totale, *iva, *spese, *valuta;
        QStringList importi;
        bool avviso;
    };
    // With NO, 100 in three gives 33,33 each and the missing cent goes to the first; 200 rounds to
    // 66,67 each, a cent too much, which the first gives back. CI, SP and SI add VAT, expenses or
    // both to the first share: 1220 less 220 is 1000, so 500 each and 720 first. IV and SS put
    // just those sums in the first instalment and the rest in the others. The remainder is
    // corrected by one unit per instalment at most, hence 230,01 and the three 0,01.
    const Caso casi[] = {
        {"NO 100 in tre", "NO", 3, "100", "0", "0", "06", {"33,34", "33,33", "33,33"}, false},
        {"NO 200 in tre", "NO", 3, "200", "0", "0", "06", {"66,66", "66,67", "66,67"}, false},
        {"nota di credito", "NO", 3, "-100", "0", "0", "06", {"-33,34", "-33,33", "-33,33"}, false},
        {"CI", "CI", 2, "1220", "220", "0", "06", {"720,00", "500,00"}, false},
        {"IV", "IV", 3, "1220", "220", "0", "06", {"220,00", "500,00", "500,00"}, false},
        {"SP", "SP", 2, "110", "0", "10", "06", {"60,00", "50,00"}, false},
        {"SI", "SI", 2, "1230", "220", "10", "06", {"730,00", "500,00"}, false},
        {"SS in due", "SS", 2, "1230", "220", "10", "06", {"230,00", "1.000,00"}, false},
        {"SS in una: avviso", "SS", 1, "1000", "220", "10", "06", {"230,01"}, true},
        {"IV in una: avviso", "IV", 1, "1220", "220", "0", "06", {"220,01"}, true},
        {"flag sconosciuto: solo unità di resto", "XX", 3, "100", "0", "0", "06", {"0,01", "0,01", "0,01"}, false},
        {"flag vuoto come NO", "", 2, "100", "0", "0", "06", {"50,00", "50,00"}, false},
        {"flag Null come NO", Variant::null(), 2, "100", "0", "0", "06", {"50,00", "50,00"}, false},
        {"rate 0", "NO", 0, "100", "0", "0", "06", {"100,00"}, false},
        {"rate Null", "NO", Variant::null(), "100", "0", "0", "06", {"100,00"}, false},
        {"rate negative", "NO", -2, "100", "0", "0", "06", {"100,00"}, false},
        {"valuta senza decimali", "NO", 3, "1000", "0", "0", "16", {"334", "333", "333"}, false},
        {"valuta inesistente: decimali di conto", "NO", 3, "1000", "0", "0", "ZZ", {"333,34", "333,33", "333,33"},
         false},
    };
    for (const Caso& c : casi) {
        // Puts the case name in each failure message; the loop would otherwise not tell which one
        // failed.
        SCOPED_TRACE(c.nome);
        std::map<QString, Variant> col{{QStringLiteral("Tipo Pagamento"), Variant("RD")},
                                       {QStringLiteral("Flag prima rata"), c.flag},
                                       {QStringLiteral("Flag Inizio Scadenza"), Variant("DF")},
                                       {QStringLiteral("Numero Giorni Inizio Scadenza"), Variant(30)},
                                       {QStringLiteral("Periodicità"), Variant(30)}};
        // A column left out is set to Null by termini even if the table has a default for it,
        // which is what the case with Null instalments needs.
        if (!c.rate.isNull()) col[QStringLiteral("Numero Rate")] = c.rate;
        termini("Z01", col);
        righe.clear();
        // Starting from 0 makes the final index equal to the number of instalments.
        indice = 0;
        ui.messages.clear();
        Documento d;
        d.totale = Variant(C(c.totale));
        d.iva = Variant(C(c.iva));
        d.spese = Variant(C(c.spese));
        d.valuta = Variant(c.valuta);
        // True is expected even where the warning shows: an incomplete split is reported but does
        // not stop the generation.
        EXPECT_TRUE(genera(d));
        EXPECT_EQ(campo(3), c.importi);
        EXPECT_EQ(indice, qint32(c.importi.size()));
        for (const QString& pagato : campo(4))
            EXPECT_EQ(pagato, QString::fromLatin1(QLatin1String(c.valuta) == QLatin1String("16") ? "0" : "0,00"));
        // Fatal on purpose, because the lines below read the first message and would go out of
        // bounds on an empty list.
        ASSERT_EQ(ui.messages.size(), c.avviso ? 1u : 0u);
        if (c.avviso) {
            // Two instalments are needed because with IV and SS the first holds just VAT, or VAT
            // and expenses, and the net amount has no place without a second.
            EXPECT_EQ(ui.messages[0].prompt,
                      QStringLiteral("Calcolo delle scadenze incompleto, il pagamento deve avere almeno 2 rate!"));
            EXPECT_EQ(ui.messages[0].title, QStringLiteral("Generazione automatica scadenze"));
            EXPECT_EQ(ui.messages[0].style, vbExclamation);
        }
    }
}

// Stamp duty by payment type: the first bracket whose limit reaches the amount for
// bank receipts (brackets 8 to 10 never), the per-mille stamp of bills rounded up
// to the step with its minimum, nothing for the other types.
TEST_P(Generazione, BolloDellaRata) {
    struct Caso { const char* tipo; const char* importo; const char* bollo; };
    // Limits are inclusive: 100 still pays 1, while 100.01 moves on to the second bracket and pays
    // 2. A receipt of 600 pays 0 although bracket 8 would cover it. A bill of 50 at 12 per mille
    // comes to 0.60 and is raised to the minimum of 2.
    const Caso casi[] = {{"RB", "100", "1"},      {"RB", "100.01", "2"}, {"RB", "600", "0"},
                         {"RB", "500", "2"},      {"TR", "1000", "12,2"}, {"TR", "50", "2"},
                         {"TR", "1000.5", "12,2"}, {"RD", "100", "0"},   {"BO", "50", "0"}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.importo);
        termini("Z01", {{QStringLiteral("Tipo Pagamento"), Variant(c.tipo)}, {QStringLiteral("Numero Rate"), Variant(1)}});
        righe.clear();
        Documento d;
        d.totale = Variant(C(c.importo));
        EXPECT_TRUE(genera(d));
        ASSERT_EQ(righe.size(), 1u);
        // Cell 13 counted from 0 is column 14, the one read elsewhere as campo(14).
        EXPECT_EQ(righe[0].celle[13], QString::fromLatin1(c.bollo));
    }
    // Without the fixed amounts every stamp is 0.
    cn->Execute(QStringLiteral("DELETE FROM [Importi Fissi]"));
    for (const char* tipo : {"RB", "TR"}) {
        // The number of instalments stays Null here, which still produces one row.
        termini("Z01", {{QStringLiteral("Tipo Pagamento"), Variant(tipo)}});
        righe.clear();
        Documento d;
        d.totale = Variant(C("1000"));
        EXPECT_TRUE(genera(d));
        ASSERT_EQ(righe.size(), 1u);
        EXPECT_EQ(righe[0].celle[13], QStringLiteral("0")) << tipo;
    }
}

// The settlement rows come first, in their order, dated the document date and
// paid; the instalments follow on the full total. Every row has 20 cells, and an
// account number holding "|" stays in its cell.
TEST_P(Generazione, RigheDiRilevazioneECelle) {
    termini("Z01", {{QStringLiteral("Tipo Pagamento"), Variant("RB")},
                    {QStringLiteral("Numero Rate"), Variant(2)},
                    {QStringLiteral("Flag Inizio Scadenza"), Variant("FM")},
                    {QStringLiteral("Numero Giorni Inizio Scadenza"), Variant(30)},
                    {QStringLiteral("Numero Giorni Inizio Scadenza 2"), Variant(60)}});
    Documento d;
    // The settlement sums of 174,50 are not taken off: two instalments of 500,00 are expected.
    d.totale = Variant(C("1000"));
    d.acconto = Variant(C("100"));
    d.ritenuta1 = Variant(C("50"));
    // Zero here and Null below are two ways of having no sum to settle, and both must leave the
    // row out.
    d.ritenuta2 = Variant(C("0"));
    d.abbuono = Variant::null();
    d.omaggi = Variant(C("2.5"));
    d.split = Variant(C("22"));
    d.conto = Variant("IT60|X0542811101");
    // A row of the caller, with one cell, shows that the generation adds behind existing rows and
    // leaves them as they were.
    righe.push_back({QStringList{QStringLiteral("del chiamante")}});
    indice = 1;
    ASSERT_TRUE(genera(d));
    // One row of the caller, four settlements and two instalments.
    ASSERT_EQ(righe.size(), 7u);
    EXPECT_EQ(indice, 7);
    EXPECT_EQ(righe[0].celle, QStringList{QStringLiteral("del chiamante")});
    // Removed so that the column checks and the count of 20 cells see generated rows alone.
    righe.erase(righe.begin());
    // The withholding is settled as a direct remittance, while deposit, gifts and split payment
    // count as cash.
    EXPECT_EQ(campo(1), (QStringList{"CO Contanti", "RD Rimessa diretta", "CO Contanti", "CO Contanti",
                                     "RB Ric.Bancaria", "RB Ric.Bancaria"}));
    EXPECT_EQ(campo(2), (QStringList{"31/01/2024", "31/01/2024", "31/01/2024", "31/01/2024", "29/02/2024",
                                     "31/03/2024"}));
    EXPECT_EQ(campo(3), (QStringList{"100,00", "50,00", "2,50", "22,00", "500,00", "500,00"}));
    // For a settlement the paid amount equals its own amount; an instalment starts with nothing
    // paid.
    EXPECT_EQ(campo(4), (QStringList{"100,00", "50,00", "2,50", "22,00", "0,00", "0,00"}));
    EXPECT_EQ(campo(13), (QStringList{"Rilevaz. acconto", "Rilevaz. ritenuta 1", "Rilevaz. omaggi",
                                      "Rilevaz. Split Payment", "", ""}));
    EXPECT_EQ(campo(14), (QStringList{"0", "0", "0", "0", "2", "2"})); // bank receipts of 500,00
    for (const auto& r : righe) {
        ASSERT_EQ(r.celle.size(), 20);
        EXPECT_EQ(r.celle[10], QStringLiteral("0"));
        EXPECT_EQ(r.celle[14], QStringLiteral("IT60|X0542811101"));
        // These twelve columns must be empty. Together with columns 11 and 15 just above and the
        // six read through campo, they cover all 20.
        for (int k : {5, 6, 7, 8, 9, 10, 12, 16, 17, 18, 19, 20}) EXPECT_EQ(r.celle[k - 1], QString()) << k;
        // The last cell is closed by a separator too, so 20 cells give 20 of them and not 19.
        EXPECT_TRUE(r.Testo().endsWith(QLatin1Char('|')));
        EXPECT_EQ(r.Testo().count(QLatin1Char('|')), 21); // 20 separators and the one inside the account
    }
    // The abbuono and the second withholding were zero or Null: no row of theirs.
    EXPECT_FALSE(campo(13).contains(QStringLiteral("Rilevaz. abbuono")));
    // The six settlement rows in their full order.
    righe.clear();
    d.ritenuta2 = Variant(C("3"));
    d.abbuono = Variant(C("4"));
    ASSERT_TRUE(genera(d));
    EXPECT_EQ(campo(13).mid(0, 6), (QStringList{"Rilevaz. acconto", "Rilevaz. ritenuta 1", "Rilevaz. ritenuta 2",
                                               "Rilevaz. abbuono", "Rilevaz. omaggi", "Rilevaz. Split Payment"}));
    // Rows three and four are the second withholding and the abbuono, both direct remittances.
    EXPECT_EQ(campo(1).mid(2, 2), (QStringList{"RD Rimessa diretta", "RD Rimessa diretta"}));
}

TEST_P(Generazione, DescrizioneDelTipo) {
    // The match is exact: lower case, a trailing blank or Null gives an empty description, not an
    // error.
    const std::pair<Variant, const char*> casi[] = {
        {"RD", "Rimessa diretta"}, {"CO", "Contanti"},      {"RB", "Ric.Bancaria"},  {"TR", "Tratta"},
        {"AB", "Avviso banc."},    {"CE", "Cessioni"},      {"BO", "Bonifico"},      {"AC", "Assegno Cir."},
        {"CT", "Contrassegno"},    {"RI", "R.I.D."},        {"AS", "Assegno banc."}, {"CP", "Carta Pagam."},
        {"GR", "Giroconto"},       {"TT", "Trattenute"},    {"PA", "PagoPA"},        {"rb", ""},
        {"RB ", ""},               {Variant::null(), ""},   {"ZZ", ""}};
    for (const auto& [tipo, descrizione] : casi)
        EXPECT_EQ(clsScadenze::GetDesTipoPagamento(tipo), QString::fromUtf8(descrizione)) << vb::AsText(tipo).toStdString();
    // A type the table does not know: the code and a blank.
    termini("Z01", {{QStringLiteral("Tipo Pagamento"), Variant("ZZ")}});
    ASSERT_TRUE(genera(Documento()));
    EXPECT_EQ(campo(1), QStringList{QStringLiteral("ZZ ")});
}

// Excluded months come from the archive of the document's side.
TEST_P(Generazione, MesiEsclusiDelClienteODelFornitore) {
    // Customer and supplier share the code 000001 but exclude different months, so the dates
    // reveal which archive was read.
    cn->Execute(QStringLiteral("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [1 Mese Escluso], [Scadenza al]) "
                               "VALUES ('000001', 2, 10)"));
    cn->Execute(QStringLiteral("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [2 Mese Escluso], [Scadenza al]) "
                               "VALUES ('000001', 3, 5)"));
    termini("Z01", {{QStringLiteral("Flag Inizio Scadenza"), Variant("FM")},
                    {QStringLiteral("Numero Rate"), Variant(2)},
                    {QStringLiteral("Numero Giorni Inizio Scadenza"), Variant(30)},
                    {QStringLiteral("Numero Giorni Inizio Scadenza 2"), Variant(60)}});
    Documento d;
    ASSERT_TRUE(genera(d));
    // The due date of 29/02 falls in the excluded month 2 and moves to day 10 of the next; 31/03
    // stays.
    EXPECT_EQ(campo(2), (QStringList{"10/03/2024", "31/03/2024"}));
    righe.clear();
    d.tipo = Variant("F");
    ASSERT_TRUE(genera(d));
    // On the supplier side month 3 is excluded: 29/02 stays and 31/03 becomes 05/04. The month
    // sits in the second column with the first left unset, so a gap does not end the search.
    EXPECT_EQ(campo(2), (QStringList{"29/02/2024", "05/04/2024"}));
    righe.clear();
    d.codice = Variant("000099"); // no such subject: nothing excluded
    ASSERT_TRUE(genera(d));
    EXPECT_EQ(campo(2), (QStringList{"29/02/2024", "31/03/2024"}));
}

// "DD" terms: the caller's date asks nothing; without one the user is asked, and
// with no answer the generation stops, keeping the settlement rows.
TEST_P(Generazione, DataDiversa) {
    // The terms carry a start date of their own in 2020; the 2024 results show that it is not the
    // one used.
    termini("Z01", {{QStringLiteral("Flag Inizio Scadenza"), Variant("DD")},
                    {QStringLiteral("Numero Giorni Inizio Scadenza"), Variant(30)},
                    {QStringLiteral("Data Diversa Inizio"), Variant(QDate(2020, 1, 1))}});
    Documento d;
    d.dataDiversa = Variant(QDate(2024, 3, 31));
    ASSERT_TRUE(genera(d));
    EXPECT_EQ(campo(2), QStringList{QStringLiteral("30/04/2024")});
    EXPECT_EQ(prompt.chiesta, 0);

    // Three forms of no date: unset, Null, and 30/12/1899, which is day zero of the Visual Basic
    // calendar.
    for (const Variant& nonData : {Variant(), Variant::null(), Variant(QDate(1899, 12, 30))}) {
        righe.clear();
        d.dataDiversa = nonData;
        // One answer serves one question, so it is given again on each pass. Thirty days count as
        // a month: 15/05 leads to 15/06, where counting days would give 14/06.
        prompt.answer(QDate(2024, 5, 15));
        ASSERT_TRUE(genera(d));
        EXPECT_EQ(campo(2), QStringList{QStringLiteral("15/06/2024")});
    }
    EXPECT_EQ(prompt.chiesta, 3);

    righe.clear();
    d.dataDiversa = Variant();
    d.acconto = Variant(C("10"));
    EXPECT_FALSE(genera(d)); // the prompt answers nothing
    // The settlement row is there because those rows are built before the date is asked for.
    EXPECT_EQ(campo(13), QStringList{QStringLiteral("Rilevaz. acconto")});
    // The wait cursor must be released on the early exits as well.
    EXPECT_FALSE(ui.hourglass);
}

// Failures: no terms, a start rule the calendar does not know, unreadable tables.
TEST_P(Generazione, Fallimenti) {
    Documento d;
    d.acconto = Variant(C("100"));
    d.pagamento = Variant("NOP");
    EXPECT_FALSE(genera(d));
    EXPECT_EQ(campo(13), QStringList{QStringLiteral("Rilevaz. acconto")});
    // Missing terms are signalled by the result alone, without a message.
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(ui.hourglass);

    righe.clear();
    termini("Z01", {{QStringLiteral("Flag Inizio Scadenza"), Variant("XY")}, {QStringLiteral("Numero Rate"), Variant(3)}});
    d.pagamento = Variant("Z01");
    EXPECT_FALSE(genera(d));
    // Three instalments were requested and none is left behind, so the caller does not get a
    // partial plan.
    EXPECT_EQ(campo(13), QStringList{QStringLiteral("Rilevaz. acconto")});
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Condizione di pagamento Z01: inizio scadenza non gestito."));

    // A table that cannot be read: the message names the step that failed.
    ui.messages.clear();
    righe.clear();
    termini("Z01", {});
    // The document is still of type C, so the customer archive is the one whose reading fails.
    cn->Execute(QStringLiteral("ALTER TABLE [Anagrafica Clienti] RENAME TO [Anagrafica Clienti Via]"));
    EXPECT_FALSE(genera(d));
    EXPECT_EQ(campo(13), QStringList{QStringLiteral("Rilevaz. acconto")});
    ASSERT_EQ(ui.messages.size(), 1u);
    // Just the opening is compared; what follows the line break is left open.
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(
        QStringLiteral("Ho avuto problemi nella consultazione dell'archivio pagamenti\r\n")))
        << ui.messages[0].prompt.toStdString();
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Errore non gestito nel metodo GeneraScadenze"));
    EXPECT_EQ(ui.messages[0].style, vbInformation);
    EXPECT_FALSE(ui.hourglass);

    ui.messages.clear();
    righe.clear();
    // The customer archive is still renamed, yet the message is now a different one: the fixed
    // amounts are read first. The failure also comes before the settlement rows, so the deposit
    // leaves no row this time.
    cn->Execute(QStringLiteral("ALTER TABLE [Importi Fissi] RENAME TO [Importi Fissi Via]"));
    EXPECT_FALSE(genera(d));
    EXPECT_TRUE(righe.empty());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].prompt.startsWith(QStringLiteral("Ho avuto problemi nella generazione delle scadenze\r\n")));
}

RAVO_BOTH_KINDS(Generazione);

} // namespace
