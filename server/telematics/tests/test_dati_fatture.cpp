// The invoice-data tables: the period calendar, the extraction from the journal
// (selection, values, one header per registration, all or nothing, two
// workstations), documents and rows, the file generator's walk against a golden
// listing, natures and the duplicate checks.
#include "DatiFattureFixture.h"
#include "RifiutaScrittura.h"
#include "db/DbError.h"
#include "ListaVoci.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <chrono>
#include <thread>

using namespace ravo;
using namespace ravo::test;

namespace {

// Runs without a database: the period calendar needs no connection, so a bare object is enough
// here. Everything below in the parameterised tests passes periods as the positions this test
// fixes.
TEST(DatiFattureCalendario, PeriodiEDate) {
    clsDatiFatture d;
    ListaVoci anni, periodi;
    d.InitAnni(anni);
    // The second call is deliberate. InitAnni appends to the list it is given and does not clear
    // it, so two calls leave the six years twice; a caller that refills a list has to empty it
    // first.
    d.InitAnni(anni);
    EXPECT_EQ(anni.voci, (QStringList{"2017", "2018", "2019", "2020", "2021", "2022", "2017", "2018", "2019", "2020",
                                      "2021", "2022"}));
    d.InitPeriodi(periodi);
    // The position in this list is the period number stored in the tables: 0 to 3 are the
    // quarters, 4 and 5 the half-years, 6 to 17 the months. Month m is therefore period m + 5, so
    // February is 7 and December 17. Inserting an entry would change the meaning of the periods
    // already stored.
    ASSERT_EQ(periodi.voci.size(), 18);
    EXPECT_EQ(periodi.voci[0], QString::fromUtf8("1° Trimestre"));
    EXPECT_EQ(periodi.voci[5], QString::fromUtf8("2° Semestre"));
    EXPECT_EQ(periodi.voci[6], "Gennaio");
    EXPECT_EQ(periodi.voci[17], "Dicembre");

    struct Caso {
        Variant anno, periodo;
        QDate dal, al;  // invalid: untouched
    };
    // February is tried in four years for the leap rule: 2020 and 2000 end on the 29th, 2019 and
    // 1900 on the 28th. Numeric text counts as a number. Period 1.5 is refused and not rounded to
    // a neighbouring quarter, and a year that is text or null leaves both dates alone even with a
    // good period.
    const Caso casi[] = {
        {Variant(2020), Variant(7), QDate(2020, 2, 1), QDate(2020, 2, 29)},
        {Variant(2019), Variant(7), QDate(2019, 2, 1), QDate(2019, 2, 28)},
        {Variant("2000"), Variant("7"), QDate(2000, 2, 1), QDate(2000, 2, 29)},
        {Variant(1900), Variant(7), QDate(1900, 2, 1), QDate(1900, 2, 28)},
        {Variant(2019), Variant(0), QDate(2019, 1, 1), QDate(2019, 3, 31)},
        {Variant(2019), Variant(1), QDate(2019, 4, 1), QDate(2019, 6, 30)},
        {Variant(2019), Variant(2), QDate(2019, 7, 1), QDate(2019, 9, 30)},
        {Variant(2019), Variant(3), QDate(2019, 10, 1), QDate(2019, 12, 31)},
        {Variant(2019), Variant(4), QDate(2019, 1, 1), QDate(2019, 6, 30)},
        {Variant(2019), Variant(5), QDate(2019, 7, 1), QDate(2019, 12, 31)},
        {Variant(2019), Variant(6), QDate(2019, 1, 1), QDate(2019, 1, 31)},
        {Variant(2019), Variant(9), QDate(2019, 4, 1), QDate(2019, 4, 30)},
        {Variant(2019), Variant(14), QDate(2019, 9, 1), QDate(2019, 9, 30)},
        {Variant(2019), Variant(16), QDate(2019, 11, 1), QDate(2019, 11, 30)},
        {Variant(2019), Variant(17), QDate(2019, 12, 1), QDate(2019, 12, 31)},
        {Variant(2019), Variant(18), QDate(), QDate()},
        {Variant(2019), Variant(-1), QDate(), QDate()},
        {Variant(2019), Variant(1.5), QDate(), QDate()},
        {Variant("abc"), Variant(0), QDate(), QDate()},
        {Variant::null(), Variant(0), QDate(), QDate()},
    };
    for (const Caso& c : casi) {
        // A date that no case expects, put in both outputs beforehand. If GetRangeDate wrote
        // anything for a refused input, even an invalid date, the comparison with this value would
        // fail.
        const QDate prima(1999, 9, 9);
        QDate dal = prima, al = prima;
        d.GetRangeDate(c.anno, c.periodo, dal, al);
        const std::string nome = (vb::AsText(c.anno) + "/" + vb::AsText(c.periodo)).toStdString();
        EXPECT_EQ(dal, c.dal.isValid() ? c.dal : prima) << nome;
        EXPECT_EQ(al, c.al.isValid() ? c.al : prima) << nome;
    }
}

TEST(DatiFattureNature, CodiceScrittoNelFile) {
    // Position 0 has a value, the empty text, which means no nature; 25 and -1 have no value at
    // all. Positions 1 to 7 give the code of their own number, and the later ones fall back to a
    // parent: 8 and 9 to N2, 10 to 15 to N3, 16 to 24 to N6.
    const std::pair<int, const char*> casi[] = {{0, ""},    {1, "N1"},  {3, "N3"},  {7, "N7"},  {8, "N2"},
                                                {9, "N2"},  {10, "N3"}, {15, "N3"}, {16, "N6"}, {18, "N6"},
                                                {24, "N6"}, {25, nullptr}, {-1, nullptr}};
    for (const auto& [posizione, codice] : casi) {
        const auto c = clsDatiFatture::CodiceNatura(posizione);
        // The two kinds of nothing must stay apart, so a null expected code asks for a missing
        // value and not for empty text. In the other branch a missing value becomes "?", which
        // matches no code and fails the check without throwing.
        if (!codice) EXPECT_FALSE(c.has_value()) << posizione;
        else EXPECT_EQ(c.value_or("?"), QString::fromLatin1(codice)) << posizione;
    }
}

// Reads the tables back with its own SQL and not through the class under test, so a mistake in a
// reading method cannot hide one in a writing method. Each record becomes one text with its fields
// joined by a bar, in a fixed order, and can be compared as a list.
class DatiFatture : public DatiFattureDb {
protected:
    QStringList Testate(int anno, int periodo) {
        return Query("SELECT [NumeroRegistrazione], [IndicatoreCliFor], [CodiceCliFor], [TipoDocumento], "
                     "[NumRegistroIva], [DataRegistrazione], [DataDocumento] FROM [DatiFattureTestate] "
                     "WHERE [Anno] = ? AND [Periodo] = ? ORDER BY [NumeroRegistrazione]",
                     {Variant(anno), Variant(periodo)});
    }
    // Ordered by registration and then line number, since a database promises no order without it
    // and the callers compare whole lists.
    QStringList RigheDi(int anno, int periodo) {
        return Query("SELECT [NumeroRegistrazione], [NumRigaAVideo], [CodiceIva], [Imponib], [Imposta] "
                     "FROM [DatiFattureRighe] WHERE [Anno] = ? AND [Periodo] = ? ORDER BY 1, 2",
                     {Variant(anno), Variant(periodo)});
    }
    // What a second connection would see of the whole period: staging, headers, rows.
    QString Stato(int anno, int periodo, const db::ConnectionPtr& su = nullptr) {
        // The three counts are joined in the order staging, headers, rows. For example "2/1/2" is
        // a registration of two VAT lines: two staged lines, one header and two rows. "0/1/0" is a
        // document entered by hand without rows.
        QStringList s;
        for (const char* t : {"DatiFatture", "DatiFattureTestate", "DatiFattureRighe"})
            s << QString::number(Conta(QStringLiteral("SELECT count(*) FROM [%1] WHERE [Anno] = %2 AND [Periodo] = %3")
                                           .arg(QLatin1String(t))
                                           .arg(anno)
                                           .arg(periodo),
                                       su));
        return s.join(QLatin1Char('/'));
    }
};

// Which counterparts each year takes: every one up to 2018; from 2019 only those
// abroad or not resident (a missing row or a missing country is left out, an empty
// country is taken).
TEST_P(DatiFatture, SelezioneDelleControparti) {
    struct Caso {
        const char* ind;
        const char* codice;
        bool nel2018, nel2019;
    };
    // Code 000001 stands on both sides with different countries, Italy as a customer and Germany
    // as a supplier. In 2019 only the supplier may be taken, which fails if the registry is looked
    // up by code without regard to the side.
    const Caso casi[] = {
        {"C", "000001", true, false},  // Italy, kind 0
        {"C", "C00002", true, false},  // Italy, kind 1
        {"C", "C00003", true, true},   // France
        {"C", "C00004", true, true},   // Italy, not resident (kind 2)
        {"C", "C00005", true, false},  // no country
        {"C", "C00006", true, true},   // empty country
        {"C", "C99999", true, false},  // no registry row
        {"F", "000001", true, true},   // Germany, same code as a customer in Italy
        {"F", "F00002", true, true},   // Germany
        {"F", "F00003", true, false},  // Italy
    };
    int n = 0;
    for (const Caso& c : casi)
        for (const char* anno : {"2018", "2019"}) {
            const QString data = QStringLiteral("15/02/") + QLatin1String(anno);
            // The counter runs on across both years, so the twenty registrations have numbers of
            // their own: the first case is 00001 in 2018 and 00002 in 2019. With a repeated number
            // two cases would fall under one registration.
            const QByteArray numero = QStringLiteral("%1").arg(++n, 5, 10, QLatin1Char('0')).toLatin1();
            const QByteArray d8 = data.toLatin1();
            // The row is given pointers into numero and d8, so both must live until the call is
            // over. The register kind follows the side, 1 for customers and 2 for suppliers, so
            // that no case is dropped by the register test and only the counterpart decides.
            Giornale({numero.constData(), "001", c.ind, c.codice, d8.constData(), d8.constData(),
                      c.ind[0] == 'C' ? "1" : "2", "QFT", "Q22", 100, 22});
        }
    for (const int anno : {2018, 2019}) {
        QStringList attese;
        for (const Caso& c : casi)
            if (anno == 2018 ? c.nel2018 : c.nel2019) attese << QString::fromLatin1(c.ind) + "|" + c.codice;
        // The year goes in as text, as a form would send it. Each registration has a single VAT
        // line, so the number of lines returned equals the number of headers: ten for 2018 and
        // five for 2019.
        const qint32 righe = Estrai(Variant(QString::number(anno)), Variant(0));
        EXPECT_EQ(righe, attese.size()) << anno;
        QStringList prese = Query("SELECT [IndicatoreCliFor], [CodiceCliFor] FROM [DatiFattureTestate] WHERE [Anno] = ? "
                                  "ORDER BY [IndicatoreCliFor], [CodiceCliFor]",
                                  {Variant(anno)});
        // Both lists are sorted here with the same rule, because a database may order letters and
        // digits by its own collation.
        attese.sort();
        prese.sort();
        EXPECT_EQ(prese, attese) << anno;
    }
}

// The registration date decides; only VAT lines of the sales or purchase registers.
TEST_P(DatiFatture, RigheDelPeriodo) {
    struct Caso {
        Riga riga;
        bool presa;
    };
    // The first date is the registration's, the second the document's. 00001 is taken though its
    // document is of December 2017, and 00004 is left out though its document is of January 2018.
    // Both ends of the quarter count. On the customer side register kinds 1, 5 and 7 pass, on the
    // supplier side 2 and 9; a kind that belongs to the other side is dropped.
    const Caso casi[] = {
        {{"00001", "001", "C", "000001", "01/01/2018", "28/12/2017", "1", "QFT", "Q22", 1, 0}, true},
        {{"00002", "001", "C", "000001", "31/03/2018", "05/04/2018", "1", "QFT", "Q22", 1, 0}, true},
        {{"00003", "001", "C", "000001", "01/04/2018", "31/03/2018", "1", "QFT", "Q22", 1, 0}, false},
        {{"00004", "001", "C", "000001", "31/12/2017", "15/01/2018", "1", "QFT", "Q22", 1, 0}, false},
        {{"00005", "001", "C", "000001", "10/01/2018", "10/01/2018", "5", "QFT", "Q22", 1, 0}, true},
        {{"00006", "001", "C", "000001", "10/01/2018", "10/01/2018", "7", "QFT", "Q22", 1, 0}, true},
        {{"00007", "001", "C", "000001", "10/01/2018", "10/01/2018", "2", "QFT", "Q22", 1, 0}, false},
        {{"00008", "001", "C", "000001", "10/01/2018", "10/01/2018", "3", "QFT", "Q22", 1, 0}, false},
        {{"00009", "001", "F", "F00002", "10/01/2018", "10/01/2018", "2", "QFT", "Q22", 1, 0}, true},
        {{"00010", "001", "F", "F00002", "10/01/2018", "10/01/2018", "9", "QFT", "Q22", 1, 0}, true},
        {{"00011", "001", "F", "F00002", "10/01/2018", "10/01/2018", "1", "QFT", "Q22", 1, 0}, false},
        {{"00012", "001", "F", "F00002", "10/01/2018", "10/01/2018", "5", "QFT", "Q22", 1, 0}, false},
        {{"00013", "001", "C", "000001", "10/01/2018", "10/01/2018", "1", "QFT", "Q22", 1, 0, "01", 1, ""}, false},
        {{"00014", "001", "", "000001", "10/01/2018", "10/01/2018", "1", "QFT", "Q22", 1, 0}, false},
        // Zero amounts are taken like the others.
        {{"00015", "001", "C", "000001", "10/02/2018", "10/02/2018", "1", "QFT", "Q22", 0, 0}, true},
    };
    QStringList attese;
    for (const Caso& c : casi) {
        Giornale(c.riga);
        if (c.presa) attese << QString::fromLatin1(c.riga.numero);
    }
    EXPECT_EQ(Estrai(Variant(2018), Variant(0)), attese.size());
    // Reads the staging table, the first place where the selection shows. Seven registrations are
    // expected: 00001, 00002, 00005, 00006, 00009, 00010 and 00015.
    EXPECT_EQ(Query("SELECT [NumeroRegistrazione] FROM [DatiFatture] WHERE [Anno] = 2018 AND [Periodo] = 0 ORDER BY 1"),
              attese);
    // The progress texts fix the order of the steps: sales lines, purchase lines, headers, then
    // rows. Each step is announced exactly once, also when it has little to do.
    EXPECT_EQ(barra.testi, (QStringList{"Estrazione fatture di vendita...", "Estrazione fatture di acquisto...",
                                        "Caricamento testate fatture ...", "Caricamento righe fatture ..."}));
    EXPECT_EQ(barra.flag, (QList<int>{1, 1, 1, 1}));
}

// Document kind and sign by causal and side; a missing causal keeps the sign; the
// INTRA test comes before the credit-note one.
TEST_P(DatiFatture, TipoDocumentoESegno) {
    struct Caso {
        const char* ind;
        const char* causale;
        int tipo;
        const char* imponib;
        const char* imposta;
    };
    // Every case enters the journal with 100.5 and 22.11. A credit-note causal stores them
    // negated, so QNC gives -100.5 and -22.11. For a supplier QIN the two rules meet: the kind is
    // 5, not 1, but the sign still turns. QIA gives kind 5 only for a supplier and stays 0 for a
    // customer.
    const Caso casi[] = {
        {"C", "QFT", 0, "100.5", "22.11"},  {"C", "QNC", 1, "-100.5", "-22.11"}, {"C", "QN8", 1, "-100.5", "-22.11"},
        {"C", "QN9", 1, "-100.5", "-22.11"}, {"C", "QIA", 0, "100.5", "22.11"},   {"C", "ZZZ", 0, "100.5", "22.11"},
        {"F", "QFT", 0, "100.5", "22.11"},  {"F", "QNC", 1, "-100.5", "-22.11"}, {"F", "QIA", 5, "100.5", "22.11"},
        {"F", "QIN", 5, "-100.5", "-22.11"}, {"F", "ZZZ", 0, "100.5", "22.11"},
    };
    int n = 0;
    QStringList attese;
    for (const Caso& c : casi) {
        const QByteArray numero = QStringLiteral("%1").arg(++n, 5, 10, QLatin1Char('0')).toLatin1();
        Giornale({numero.constData(), "001", c.ind, c.ind[0] == 'C' ? "000001" : "F00002", "10/02/2018", "10/02/2018",
                  c.ind[0] == 'C' ? "1" : "2", c.causale, "Q22", 100.5, 22.11});
        attese << QStringLiteral("%1|%2|%3|%4|%5").arg(QLatin1String(numero)).arg(c.tipo).arg(QLatin1String(c.imponib),
                                                                                              QLatin1String(c.imposta),
                                                                                              QLatin1String(c.causale));
    }
    // 10 February falls in period 7, the month. All eleven lines are taken, the ones with the
    // unknown causal ZZZ included: a causal without a record does not drop the registration.
    EXPECT_EQ(Estrai(Variant(2018), Variant(7)), n);
    // A row belongs to its header by kind, year, period and registration number together. Leaving
    // one of the four out of the join would mix documents of other periods that use the same
    // number.
    EXPECT_EQ(Query("SELECT t.[NumeroRegistrazione], t.[TipoDocumento], r.[Imponib], r.[Imposta], t.[CodiceCausale] "
                    "FROM [DatiFattureTestate] t JOIN [DatiFattureRighe] r ON r.[Tipo] = t.[Tipo] AND r.[Anno] = t.[Anno] "
                    "AND r.[Periodo] = t.[Periodo] AND r.[NumeroRegistrazione] = t.[NumeroRegistrazione] "
                    "WHERE t.[Anno] = 2018 AND t.[Periodo] = 7 ORDER BY 1"),
              attese);
}

// One header per registration: its values from the first VAT line, the dates the
// earliest; every journal VAT line one row; the count is of lines.
TEST_P(DatiFatture, UnaTestataPerRegistrazione) {
    Giornale({"00001", "002", "C", "000001", "12/03/2018", "11/03/2018", "1", "QFT", "Q22", 200, 44, "02", 9});
    Giornale({"00001", "001", "C", "000001", "12/03/2018", "12/03/2018", "1", "QFT", "Q22", 100, 22, "01", 9});
    Giornale({"00001", "003", "C", "000001", "12/03/2018", "10/03/2018", "1", "QFT", "QN3", 50, 0, "02", 9});
    Giornale({"00002", "001", "C", "000001", "13/03/2018", "13/03/2018", "1", "QFT", "Q22", 100, 22});
    Giornale({"00002", "002", "C", "000001", "13/03/2018", "13/03/2018", "1", "QNC", "Q22", -100, -22});
    EXPECT_EQ(Estrai(Variant(2018), Variant(0)), 5);
    EXPECT_EQ(Testate(2018, 0), (QStringList{"00001|C|000001|0|01|12/03/2018|10/03/2018",
                                             "00002|C|000001|0|01|13/03/2018|13/03/2018"}));
    EXPECT_EQ(RigheDi(2018, 0), (QStringList{"00001|001|Q22|100|22", "00001|002|Q22|200|44", "00001|003|QN3|50|0",
                                             "00002|001|Q22|100|22", "00002|002|Q22|100|22"}));
    // The grid's sums are those of the document's own rows, never doubled.
    db::Recordset T;
    ASSERT_TRUE(d.LocalizzaTuttiRecord(T, Variant(0), Variant(2018), Variant(0)));
    QStringList somme;
    for (; !T.Eof(); T.MoveNext())
        somme << Cella(T.Fields("NumeroRegistrazione").Value()) + "|" + Cella(T.Fields("Imponib").Value()) + "|" +
                     Cella(T.Fields("Imposta").Value());
    // 200 + 100 + 50 gives 350 and 44 + 22 + 0 gives 66 for the first document; the second has 100
    // twice and 22 twice. A header stays a single record here however many rows it has.
    EXPECT_EQ(somme, (QStringList{"00001|350|66", "00002|200|44"}));
    EXPECT_FALSE(d.IsRegistrazioneImponibileImpostaZero(Variant(2018), Variant(0), Variant("00001")));
}

// Separates a period that was extracted from one that merely has documents. ExistsDatiAnnoPeriodo
// is false with hand-entered data, true after the extraction, and still true once the extracted
// header is gone.
TEST_P(DatiFatture, RiestrazioneEDatiEsistenti) {
    Giornale({"00001", "001", "C", "000001", "12/01/2018", "12/01/2018", "1", "QFT", "Q22", 100, 22});
    EXPECT_FALSE(d.ExistsDatiAnnoPeriodo(Variant(0), Variant(2018), Variant(0)));
    // Documents entered by hand do not make the period extracted.
    qint32 id = 0;
    bool cancel = false;
    // An id of -1 asks for a new document, and the key given to it comes back in id. Its row is
    // saved by a separate call and is tied to the header only by year, period and number.
    d.SalvaRecord(Variant(-1), Documento(2018, 0, "00050", "C", "000001"), id, Variant("PC1"), 1, cancel);
    d.SalvaRecordRighe(Variant(0), Variant(2018), Variant(0), Variant("00050"), Variant("001"), Variant("Q22"),
                       Variant(10), Variant(2.2));
    EXPECT_FALSE(d.ExistsDatiAnnoPeriodo(Variant(0), Variant(2018), Variant(0)));
    // Another period's data stay through the extraction.
    d.SalvaRecord(Variant(-1), Documento(2018, 1, "00051", "C", "000001"), id, Variant("PC1"), 1, cancel);

    EXPECT_EQ(Estrai(Variant(2018), Variant(0)), 1);
    EXPECT_TRUE(d.ExistsDatiAnnoPeriodo(Variant(0), Variant(2018), Variant(0)));
    // The extraction replaces the whole period: the hand-entered 00050 and its row are gone,
    // otherwise the counts would be 1/2/2. Anyone running it on a period with manual documents
    // loses them.
    EXPECT_EQ(Stato(2018, 0), "1/1/1");
    EXPECT_EQ(Stato(2018, 1), "0/1/0");
    // Every header deleted by hand: the period is still extracted.
    db::Recordset T;
    d.LocalizzaTuttiRecord(T, Variant(0), Variant(2018), Variant(0));
    // Deleting a header leaves its rows behind, as the state 1/0/1 shows further down. Whoever
    // removes a whole document has to call CancellaRecordRighe as well.
    EXPECT_EQ(d.CancellaRecord(T.Fields("Id").Value()), 1.0);
    EXPECT_TRUE(d.ExistsDatiAnnoPeriodo(Variant(0), Variant(2018), Variant(0)));

    // Bad input: nothing cleared, nothing taken.
    const std::pair<Variant, Variant> casi[] = {{Variant("abc"), Variant(0)}, {Variant(2018), Variant(18)},
                                                {Variant(2018), Variant(-1)}, {Variant(2018), Variant(1.5)},
                                                {Variant(""), Variant(0)},   {Variant(2018), Variant("x")}};
    // Refused input gives 0 and no exception, so a caller cannot tell it from an empty period by
    // the return value alone. The input must be judged before the old data are deleted, or the
    // states below would change.
    for (const auto& [anno, periodo] : casi) {
        EXPECT_EQ(Estrai(anno, periodo), 0) << vb::AsText(anno).toStdString() << "/" << vb::AsText(periodo).toStdString();
        EXPECT_EQ(Stato(2018, 0), "1/0/1");
        EXPECT_EQ(Stato(2018, 1), "0/1/0");
    }
    // Shows that no refused period was stored under its own number, such as 18 or -1, and none
    // under a rounded one other than 0 or 1, whose states are checked above.
    EXPECT_EQ(Conta("SELECT count(*) FROM [DatiFatture] WHERE [Periodo] NOT IN (0, 1)"), 0);
}

// Apostrophes in names and codes travel as values; the code of a counterpart that
// exists on both sides gives each side's own data.
TEST_P(DatiFatture, ApostrofiEStessoCodice) {
    // The doubled quotes are SQL spelling; the stored code is C'07. The country is Austria so that
    // the extraction of 2019, which takes only counterparts from abroad or not resident, does not
    // leave the customer out.
    cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], [Codice Nazione]) "
                "VALUES ('C''07', 'L''Arte dell''Orafo', '55555555555', 'AT')");
    Giornale({"00001", "001", "C", "C'07", "12/01/2019", "12/01/2019", "1", "QFT", "Q22", 100, 22});
    Giornale({"00002", "001", "C", "000001", "12/01/2018", "12/01/2018", "1", "QFT", "Q22", 100, 22});
    Giornale({"00003", "001", "F", "000001", "12/01/2018", "12/01/2018", "2", "QFT", "Q22", 100, 22});
    EXPECT_EQ(Estrai(Variant(2019), Variant(6)), 1);
    EXPECT_EQ(Query("SELECT [CodiceCliFor], [RagioneSociale] FROM [DatiFattureTestate] WHERE [Anno] = 2019"),
              QStringList{"C'07|L'Arte dell'Orafo"});
    EXPECT_EQ(Estrai(Variant(2018), Variant(6)), 2);
    db::Recordset T;
    // The grid is read here by position: 12 is the side, 13 the code, 14 the name, 15 the VAT
    // number and 20 the country. The two records share code 000001 and must each show the registry
    // data of their own side.
    ASSERT_TRUE(d.LocalizzaTuttiRecord(T, Variant(0), Variant(2018), Variant(6)));
    QStringList viste;
    for (; !T.Eof(); T.MoveNext())
        viste << Cella(T.Fields(12).Value()) + "|" + Cella(T.Fields(13).Value()) + "|" + Cella(T.Fields(14).Value()) +
                     "|" + Cella(T.Fields(15).Value()) + "|" + Cella(T.Fields(20).Value());
    viste.sort();
    EXPECT_EQ(viste, (QStringList{"C|000001|Alfa S.p.A.|01234567890|IT", "F|000001|Fornitore Uno|33333333333|DE"}));
    EXPECT_TRUE(d.ExistsRegistrazione(Variant(2018), Variant(6), Variant("00003")));
    ASSERT_TRUE(d.LocalizzaDatiFattureTestateCliFor(T, Variant(2019), Variant(6), Variant("C"), Variant("C'07"), false));
    EXPECT_EQ(Cella(T.Fields("RagioneSociale").Value()), "L'Arte dell'Orafo");
}

// A failure in the header insert leaves the period as the last extraction made it,
// and the caller's transaction usable.
TEST_P(DatiFatture, ErroreLasciaIlPeriodo) {
    Giornale({"00001", "001", "C", "000001", "12/01/2018", "12/01/2018", "1", "QFT", "Q22", 100, 22});
    Giornale({"00001", "002", "C", "000001", "12/01/2018", "12/01/2018", "1", "QFT", "Q22", 10, 2.2});
    ASSERT_EQ(Estrai(Variant(2018), Variant(0)), 2);
    const QStringList testate = Testate(2018, 0), righe = RigheDi(2018, 0);
    Giornale({"00002", "001", "C", "000001", "13/01/2018", "13/01/2018", "1", "QFT", "Q22", 300, 66});
    // From here on the database itself refuses the header of 00002. The failure comes in the
    // middle of the extraction, with part of the new data already written, and not at the input
    // check.
    RifiutaInserimento(cn, isPostgres(), "DatiFattureTestate", "NumeroRegistrazione", "00002");

    EXPECT_ANY_THROW(Estrai(Variant(2018), Variant(0)));
    // Called outside a transaction, the extraction must not leave one open when it fails. The old
    // state 2/1/2 comes back in all three tables, and the staging table must not hold 00002.
    EXPECT_EQ(cn->TransactionLevel(), 0);
    EXPECT_EQ(Stato(2018, 0), "2/1/2");
    EXPECT_EQ(Testate(2018, 0), testate);
    EXPECT_EQ(RigheDi(2018, 0), righe);
    EXPECT_EQ(Query("SELECT [NumeroRegistrazione] FROM [DatiFatture] ORDER BY 1"), (QStringList{"00001", "00001"}));

    // The same failure inside a transaction of the caller. Only the extraction's own work may be
    // undone: the change made before it and the one made after it must both be committed.
    // PostgreSQL refuses further statements after an error until a rollback, so the extraction has
    // to return to a point of its own and cannot simply pass the error on.
    cn->BeginTrans();
    cn->Execute("UPDATE [Causali Contabili] SET [DescrizioneCausale] = 'Prima' WHERE [CodiceCausale] = 'QFT'");
    EXPECT_ANY_THROW(Estrai(Variant(2018), Variant(0)));
    EXPECT_EQ(cn->TransactionLevel(), 1);
    cn->Execute("UPDATE [Causali Contabili] SET [DescrizioneCausale] = 'Dopo' WHERE [CodiceCausale] = 'QNC'");
    cn->CommitTrans();
    EXPECT_EQ(Query("SELECT [DescrizioneCausale] FROM [Causali Contabili] WHERE [CodiceCausale] IN ('QFT', 'QNC') "
                    "ORDER BY [CodiceCausale]"),
              (QStringList{"Prima", "Dopo"}));
    EXPECT_EQ(Stato(2018, 0), "2/1/2");
}

// Two workstations extracting one period: the second waits for the first and then
// replaces its data; one set of rows stays.
TEST_P(DatiFatture, DuePostazioniEstraggono) {
    Giornale({"00001", "001", "C", "000001", "12/01/2018", "12/01/2018", "1", "QFT", "Q22", 100, 22});
    Giornale({"00002", "001", "F", "F00002", "12/01/2018", "12/01/2018", "2", "QFT", "Q22", 50, 11});
    db::ConnectionPtr altra = openAgain();
    // The wait allowed for a lock is far longer than the pause below, so the second connection
    // waits for the first instead of giving up with an error.
    altra->SetBusyTimeout(20000);
    cn->SetBusyTimeout(20000);
    clsDatiFatture b;
    b.cn = altra;
    BarraDatiFatture barraB;

    cn->BeginTrans();
    ASSERT_EQ(Estrai(Variant(2018), Variant(0)), 2);
    // Only this flag is read while the thread is running, so it is atomic. righeB and errore are
    // plain variables because they are read after join, which makes the thread's writes visible.
    std::atomic<bool> fatto{false};
    qint32 righeB = -1;
    std::string errore;
    std::thread t([&] {
        // An exception leaving a thread function would end the whole program. It is kept as text
        // and checked on the main thread after join.
        try {
            altra->BeginTrans();
            righeB = b.EstraiDatiFattureDaPrimaNota(Variant(0), Variant(2018), Variant(0), barraB);
            altra->CommitTrans();
        } catch (const std::exception& e) {
            errore = e.what();
        }
        fatto = true;
    });
    // The first transaction is still open here, so the second extraction must be held up. A lock
    // that works passes however slow the machine is, since the thread cannot finish before the
    // commit.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_FALSE(fatto.load()) << "the second workstation did not wait";
    cn->CommitTrans();
    t.join();
    EXPECT_EQ(errore, "");
    EXPECT_EQ(righeB, 2);
    // Two complete extractions of two lines leave 2/2/2 and not 4 anywhere: the second one deleted
    // what the first had committed before writing its own. Both connections must agree.
    EXPECT_EQ(Stato(2018, 0), "2/2/2");
    EXPECT_EQ(Stato(2018, 0, altra), "2/2/2");
    altra->Close();
}

TEST_P(DatiFatture, SalvaRecordInserisceOSostituisce) {
    qint32 id = 0;
    bool cancel = false;
    ASSERT_TRUE(d.SalvaRecord(Variant(-1), Documento(2018, 0, "00007", "C", "000001"), id, Variant("PC1"), 11, cancel));
    EXPECT_GT(id, 0);
    EXPECT_FALSE(cancel);
    // The first 22 columns are the document's data; the last two record the workstation and window
    // that saved it. The order has to match the expected texts below.
    const QString colonne = "[Tipo], [Anno], [Periodo], [NumeroRegistrazione], [DataRegistrazione], [DataDocumento], "
                            "[SerieDocumento], [NumeroDocumento], [NumeroDiProtocollo], [TipoRigaIvaNormale], "
                            "[IndicatoreCliFor], [CodiceCliFor], [RagioneSociale], [CodiceCausale], [DescrizioneCausale], "
                            "[TipoRegistroIva], [NumRegistroIva], [NoteRegistrazione], [NumeroDocumentoEsteso], "
                            "[TipoDocumento], [RettificaIDFile], [RettificaPosizione], [clientName], [hWnd]";
    const auto riga = [&](qint32 i) {
        return Query("SELECT " + colonne + " FROM [DatiFattureTestate] WHERE [ID] = ?", {Variant(i)});
    };
    EXPECT_EQ(riga(id), QStringList{"0|2018|0|00007|15/01/2018|10/01/2018|M|7|0|I|C|000001|A mano|||0|00||M/7|0||0|PC1|11"});

    // A change replaces all 22 columns, empty values too.
    DatiFatturaTestata vuota;
    // Only seven fields are given a value. The others keep their initial state and must be written
    // as NULL over the earlier values, such as the name "A mano". Period and number change too, so
    // a document can be moved to another period without a new id.
    vuota.tipo = Variant(0);
    vuota.anno = Variant(2018);
    vuota.periodo = Variant(1);
    vuota.numeroRegistrazione = Variant("00008");
    vuota.TipoDocumento = Variant(3);
    vuota.RettificaIDFile = Variant("12345678");
    vuota.RettificaPosizione = Variant(4);
    qint32 stesso = 0;
    // With an existing id the call updates that record and returns the same id through its output.
    // Workstation and window are replaced as well, from PC1 and 11 to PC2 and 12.
    ASSERT_TRUE(d.SalvaRecord(Variant(id), vuota, stesso, Variant("PC2"), 12, cancel));
    EXPECT_EQ(stesso, id);
    EXPECT_EQ(riga(id), QStringList{"0|2018|1|00008|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|"
                                    "NULL|NULL|3|12345678|4|PC2|12"});

    // A number the period holds: refused, nothing written, the caller's transaction goes on.
    qint32 altro = 0;
    ASSERT_TRUE(d.SalvaRecord(Variant(-1), Documento(2018, 0, "00012", "C", "000001"), altro, Variant("PC1"), 1, cancel));
    // The duplicate is tried inside a transaction, and 00013 is saved after it in the same one. On
    // PostgreSQL a failed insert blocks the transaction unless it is undone to a savepoint, so the
    // save must contain its own failure. The side is not part of the key: supplier F00002 is
    // refused a number held by a customer.
    cn->BeginTrans();
    try {
        qint32 x = 0;
        d.SalvaRecord(Variant(-1), Documento(2018, 0, "00012", "F", "F00002"), x, Variant("PC1"), 1, cancel);
        ADD_FAILURE() << "duplicate number stored";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.Number(), db::dberr::DuplicateKey) << e.what();
    }
    qint32 nuovo = 0;
    d.SalvaRecord(Variant(-1), Documento(2018, 0, "00013", "F", "F00002"), nuovo, Variant("PC1"), 1, cancel);
    cn->CommitTrans();
    // 00008 is the document first saved as 00007 and moved to period 1 by the change above; no
    // period is filtered here.
    EXPECT_EQ(Query("SELECT [NumeroRegistrazione], [IndicatoreCliFor] FROM [DatiFattureTestate] ORDER BY 1"),
              (QStringList{"00008|NULL", "00012|C", "00013|F"}));
    // The same number in another period or kind is another document.
    DatiFatturaTestata altroTipo = Documento(2018, 0, "00012", "C", "000001");
    altroTipo.tipo = Variant(1);
    EXPECT_TRUE(d.SalvaRecord(Variant(-1), altroTipo, nuovo, Variant("PC1"), 1, cancel));
    EXPECT_TRUE(d.SalvaRecord(Variant(-1), Documento(2018, 2, "00012", "C", "000001"), nuovo, Variant("PC1"), 1, cancel));
}

// Two workstations saving a new document under one proposed number: one header,
// the other save refused with the duplicate-key error.
TEST_P(DatiFatture, DuePostazioniStessoNumero) {
    db::ConnectionPtr altra = openAgain();
    altra->SetBusyTimeout(20000);
    cn->SetBusyTimeout(20000);
    clsDatiFatture b;
    b.cn = altra;
    // An empty period has no highest number, so both workstations start from the same answer and
    // would propose the same first number. Reading the maximum reserves nothing; the unique key
    // settles the matter at the save.
    EXPECT_EQ(d.GetMaxNumeroRegistrazione(Variant(2018), Variant(0)), "");
    EXPECT_EQ(b.GetMaxNumeroRegistrazione(Variant(2018), Variant(0)), "");
    qint32 id = 0;
    bool cancel = false;
    // The first save stays uncommitted, so its number is taken but not yet visible to the other
    // connection. The second insert cannot be decided until this transaction ends, and must wait.
    cn->BeginTrans();
    d.SalvaRecord(Variant(-1), Documento(2018, 0, "00001", "C", "000001"), id, Variant("PC1"), 1, cancel);
    std::atomic<bool> fatto{false};
    long numero = 0;
    std::thread t([&] {
        try {
            altra->BeginTrans();
            qint32 idB = 0;
            bool c = false;
            b.SalvaRecord(Variant(-1), Documento(2018, 0, "00001", "F", "F00002"), idB, Variant("PC2"), 2, c);
            altra->CommitTrans();
        } catch (const RuntimeError& e) {
            numero = e.Number();
            // Only a transaction that was really opened is rolled back: had BeginTrans itself
            // failed, the level would be 0. The rollback also lets the query below read through
            // this connection after the error.
            if (altra->TransactionLevel() > 0) altra->RollbackTrans();
        }
        fatto = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_FALSE(fatto.load()) << "the second workstation did not wait";
    cn->CommitTrans();
    t.join();
    EXPECT_EQ(numero, db::dberr::DuplicateKey);
    EXPECT_EQ(Query("SELECT [NumeroRegistrazione], [IndicatoreCliFor], [clientName] FROM [DatiFattureTestate]", {}, altra),
              QStringList{"00001|C|PC1"});
    altra->Close();
}

// The grid's query: 32 columns in their names and order; an empty period; a header
// without rows; the document kind's text.
TEST_P(DatiFatture, GrigliaDeiDocumenti) {
    db::Recordset T;
    // False means no records, not a query that failed: the recordset is open, at its end, and
    // already has its 32 fields, which are checked on this empty result.
    EXPECT_FALSE(d.LocalizzaTuttiRecord(T, Variant(0), Variant(2018), Variant(0)));
    EXPECT_TRUE(T.Eof());
    const QStringList nomi = {"Id", "Tipo", "Anno", "Periodo", "NumeroRegistrazione", "DataRegistrazione",
                              "DataDocumento", "SerieDocumento", "NumeroDocumento", "NumeroDocumentoEsteso",
                              "NumeroDiProtocollo", "TipoRigaIvaNormale", "IndicatoreCliFor", "CodiceCliFor",
                              "RagioneSociale", "PartitaIVA", "CodiceFiscale", "PF", "Cognome", "Nome", "Nazione",
                              "CodiceCausale", "DescrizioneCausale", "Imponib", "Imposta", "TipoRegistroIva",
                              "NumRegistroIva", "NoteRegistrazione", "TipoDocumento", "DesTipoDoc", "RettificaIDFile",
                              "RettificaPosizione"};
    ASSERT_EQ(T.FieldCount(), 32);
    // Names are compared without regard to case. The positions matter as much as the names, since
    // this file reads the grid by number in more than one place.
    for (int i = 0; i < 32; ++i) EXPECT_EQ(T.Fields(i).Name().toLower(), nomi[i].toLower()) << i;

    qint32 id = 0;
    bool cancel = false;
    d.SalvaRecord(Variant(-1), Documento(2018, 0, "00001", "C", "C00004", 7), id, Variant("PC1"), 1, cancel);
    d.SalvaRecord(Variant(-1), Documento(2018, 0, "00002", "C", "C00003", 5), id, Variant("PC1"), 1, cancel);
    d.SalvaRecord(Variant(-1), Documento(2018, 0, "00003", "C", "C99999", 8), id, Variant("PC1"), 1, cancel);
    d.SalvaRecordRighe(Variant(0), Variant(2018), Variant(0), Variant("00002"), Variant("001"), Variant("Q22"),
                       Variant(100), Variant(22));
    d.SalvaRecordRighe(Variant(0), Variant(2018), Variant(0), Variant("00002"), Variant("001"), Variant("Q22"),
                       Variant(100), Variant(22));
    ASSERT_TRUE(d.LocalizzaTuttiRecord(T, Variant(0), Variant(2018), Variant(0)));
    QStringList viste;
    for (; !T.Eof(); T.MoveNext()) {
        QStringList r;
        // Picks the columns that depend on other tables: registry data at 13 to 20, sums at 23 and
        // 24, the document kind and its text at 28 and 29.
        for (const int c : {4, 13, 15, 16, 17, 18, 19, 20, 23, 24, 28, 29}) r << Cella(T.Fields(c).Value());
        viste << r.join('|');
    }
    // Kind 7 is shown as TD12 and kind 5 as TD10, so the stored number is a position in a list and
    // not the number in the code; 8 is past the end and has no text. NULL and empty differ: a
    // header without rows has NULL sums, not 0, and customer C99999, who has no registry row, has
    // NULL in all the registry columns.
    EXPECT_EQ(viste, (QStringList{"00001|C00004||BNCMRA70A01H501Y|1|Bianchi|Mario|IT|NULL|NULL|7|"
                                  "TD12 - Documento riepilog. (art.6, DPR 695/96)",
                                  "00002|C00003|FR12345678901||0|NULL|NULL|FR|200|44|5|"
                                  "TD10 - Fattura di acquisto intracomunitaria beni",
                                  "00003|C99999|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|8|NULL"}));
    // The same line number twice is two rows; only deleting first avoids it.
    EXPECT_EQ(Conta("SELECT count(*) FROM [DatiFattureRighe]"), 2);
    EXPECT_TRUE(d.CancellaRecordRighe(Variant(2018), Variant(0), Variant("00002")));
    // The answer tells whether rows were deleted, so the second call returns false. Deleting a
    // header works in the same spirit: an unknown id or one that is not a number gives 0 and no
    // exception.
    EXPECT_FALSE(d.CancellaRecordRighe(Variant(2018), Variant(0), Variant("00002")));
    EXPECT_EQ(d.CancellaRecord(Variant(999999)), 0.0);
    EXPECT_EQ(d.CancellaRecord(Variant("abc")), 0.0);
}

TEST_P(DatiFatture, NumeriDelPeriodo) {
    qint32 id = 0;
    bool cancel = false;
    // Saved out of order, so the highest number is neither the first nor the last one stored. The
    // 00099 of period 1 must not raise the maximum of period 0.
    for (const char* n : {"00007", "00012", "00003"})
        d.SalvaRecord(Variant(-1), Documento(2018, 0, n, "C", "000001"), id, Variant("PC1"), 1, cancel);
    d.SalvaRecord(Variant(-1), Documento(2018, 1, "00099", "C", "000001"), id, Variant("PC1"), 1, cancel);
    EXPECT_EQ(d.GetMaxNumeroRegistrazione(Variant(2018), Variant(0)), "00012");
    EXPECT_EQ(d.GetMaxNumeroRegistrazione(Variant(2018), Variant(2)), "");
    EXPECT_TRUE(d.ExistsRegistrazione(Variant(2018), Variant(0), Variant("00007")));
    EXPECT_FALSE(d.ExistsRegistrazione(Variant(2018), Variant(0), Variant("00099")));

    // Zero sums: rows +100/+22 and -100/-22; no rows at all.
    d.SalvaRecordRighe(Variant(0), Variant(2018), Variant(0), Variant("00007"), Variant("001"), Variant("Q22"),
                       Variant(100), Variant(22));
    d.SalvaRecordRighe(Variant(0), Variant(2018), Variant(0), Variant("00007"), Variant("002"), Variant("Q22"),
                       Variant(-100), Variant(-22));
    d.SalvaRecordRighe(Variant(0), Variant(2018), Variant(0), Variant("00012"), Variant("001"), Variant("Q22"),
                       Variant(0), Variant(0.01));
    // Both sums must be zero. 00007 has 100 - 100 and 22 - 22, so it counts as zero although no
    // single row is. 00012 has a taxable amount of 0 but a tax of 0.01, which is enough to make it
    // false. A document without rows counts as zero.
    EXPECT_TRUE(d.IsRegistrazioneImponibileImpostaZero(Variant(2018), Variant(0), Variant("00007")));
    EXPECT_FALSE(d.IsRegistrazioneImponibileImpostaZero(Variant(2018), Variant(0), Variant("00012")));
    EXPECT_TRUE(d.IsRegistrazioneImponibileImpostaZero(Variant(2018), Variant(0), Variant("00003")));
}

// A row's nature text and chargeability by the VAT code's position: sub-codes as
// their parent nature, past the list no value.
TEST_P(DatiFatture, NaturaEEsigibilita) {
    struct Caso {
        const char* iva;
        const char* natura;
        const char* des;
        const char* esigibilita;
    };
    const Caso casi[] = {
        {"Q22", "0", "", "I"},
        {"Q10", "0", "", "S"},
        {"QN3", "3", "N3 - non imponibili", "I"},
        {"QIC", "10", "N3 - non imponibili", "I"},
        {"QRC", "18", "N6 - inversione contabile", "S"},
        {"QN9", "24", "N6 - inversione contabile", "I"},
        {"QXX", "25", "NULL", "I"},
        {"ZZZ", "NULL", "", "I"},  // no such VAT code
    };
    int riga = 0;
    QStringList attese;
    for (const Caso& c : casi) {
        const QString n = QStringLiteral("%1").arg(++riga, 3, 10, QLatin1Char('0'));
        // No header is saved in this test: rows can be stored and read on their own, by year,
        // period and number.
        d.SalvaRecordRighe(Variant(0), Variant(2018), Variant(0), Variant("00001"), Variant(n), Variant(c.iva),
                           Variant(100), Variant(0));
        attese << n + "|" + c.iva + "|" + c.natura + "|" + QString::fromUtf8(c.des) + "|" + c.esigibilita;
    }
    db::Recordset T;
    ASSERT_TRUE(d.LocalizzaDatiFattureRighe(T, Variant(2018), Variant(0), Variant("00001")));
    ASSERT_EQ(T.FieldCount(), 9);
    QStringList viste;
    for (; !T.Eof(); T.MoveNext())
        viste << Cella(T.Fields("NumRigaAVideo").Value()) + "|" + Cella(T.Fields("CodiceIva").Value()) + "|" +
                     Cella(T.Fields("Natura operazione fattura PA").Value()) + "|" + Cella(T.Fields("DesNatura").Value()) +
                     "|" + Cella(T.Fields("EsigibilitaIVA").Value());
    EXPECT_EQ(viste, attese);
}

// The summary documents go apart from the others.
TEST_P(DatiFatture, DocumentiRiepilogativi) {
    qint32 id = 0;
    bool cancel = false;
    d.SalvaRecord(Variant(-1), Documento(2018, 0, "00001", "C", "000001", 0), id, Variant("PC1"), 1, cancel);
    d.SalvaRecord(Variant(-1), Documento(2018, 0, "00002", "C", "C00003", 7), id, Variant("PC1"), 1, cancel);
    d.SalvaRecord(Variant(-1), Documento(2018, 0, "00003", "C", "000001", 7), id, Variant("PC1"), 1, cancel);
    d.SalvaRecord(Variant(-1), Documento(2018, 0, "00004", "F", "F00002", 0), id, Variant("PC1"), 1, cancel);
    db::Recordset T;
    // The last argument picks the documents: false for the ordinary ones, true for the summary
    // ones, here those of kind 7. Customer 000001 has one of each and so appears in both lists,
    // while C00003 appears only in the second.
    ASSERT_TRUE(d.LocalizzaRiepilogoCliForFatture(T, Variant(2018), Variant(0), Variant("C"), false));
    EXPECT_EQ(Righe(T), QStringList{"C|000001"});
    ASSERT_TRUE(d.LocalizzaRiepilogoCliForFatture(T, Variant(2018), Variant(0), Variant("C"), true));
    EXPECT_EQ(Righe(T), (QStringList{"C|000001", "C|C00003"}));
    EXPECT_TRUE(d.ExistsDocumentiRiepilogativi(Variant(2018), Variant(0), Variant("C")));
    EXPECT_FALSE(d.ExistsDocumentiRiepilogativi(Variant(2018), Variant(0), Variant("F")));
    // The same flag must be passed when going from a counterpart to its documents. With true,
    // customer 000001 gives only 00003; 00001 belongs to the ordinary list.
    ASSERT_TRUE(d.LocalizzaDatiFattureTestateCliFor(T, Variant(2018), Variant(0), Variant("C"), Variant("000001"), true));
    EXPECT_EQ(T.FieldCount(), 22);
    EXPECT_EQ(Cella(T.Fields("NumeroRegistrazione").Value()), "00003");
    T.MoveNext();
    EXPECT_TRUE(T.Eof());
}

// A small company's quarter read back in the file generator's walk.
TEST_P(DatiFatture, TrimestreNelGiroDelFile) {
    TrimestreDiProva();
    ASSERT_EQ(Estrai(Variant(2018), Variant(0)), 9);

    QStringList giro;
    for (const char* lato : {"C", "F"}) {
        // Three recordsets are open at once on one connection, one for each level of the walk. The
        // inner ones are opened again for every outer record, which must not disturb the outer
        // position.
        db::Recordset cf, testate, righe;
        // The result of the call is not tested: an empty list is already at its end and the loop
        // does not start. The sides go in the order customers, then suppliers, and the golden
        // listing depends on it.
        for (d.LocalizzaRiepilogoCliForFatture(cf, Variant(2018), Variant(0), Variant(lato), false); !cf.Eof();
             cf.MoveNext()) {
            const Variant codice = cf.Fields("CodiceCliFor").Value();
            giro << Cella(cf.Fields("IndicatoreCliFor").Value()) + "|" + Cella(codice);
            for (d.LocalizzaDatiFattureTestateCliFor(testate, Variant(2018), Variant(0), Variant(lato), codice, false);
                 !testate.Eof(); testate.MoveNext()) {
                QStringList t;
                for (const char* c : {"NumeroRegistrazione", "DataRegistrazione", "DataDocumento", "SerieDocumento",
                                      "NumeroDocumento", "NumeroDiProtocollo", "TipoDocumento", "RagioneSociale",
                                      "CodiceCausale", "DescrizioneCausale", "TipoRegistroIva", "NumRegistroIva",
                                      "NumeroDocumentoEsteso"})
                    t << Cella(testate.Fields(c).Value());
                // The indent marks the level: none for a counterpart, two spaces for a document,
                // four for a row. It is part of the golden text, so a row under the wrong document
                // shows up as a difference.
                giro << "  " + t.join('|');
                for (d.LocalizzaDatiFattureRighe(righe, Variant(2018), Variant(0),
                                                 testate.Fields("NumeroRegistrazione").Value());
                     !righe.Eof(); righe.MoveNext()) {
                    QStringList r;
                    for (int i = 0; i < righe.FieldCount(); ++i) r << Cella(righe.Fields(i).Value());
                    giro << "    " + r.join('|');
                }
            }
        }
    }
    // The source path may be relative to the build directory, depending on how the build passes
    // it. It is then resolved from two levels above the program's directory, so the golden file is
    // found whatever the current directory is.
    QString sorgente = QStringLiteral(__FILE__);
    if (QFileInfo(sorgente).isRelative())
        sorgente = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../..")).filePath(sorgente);
    QFile f(QFileInfo(sorgente).dir().filePath(QStringLiteral("golden/datifatture-trimestre.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    // The final newline gives an empty part, which is skipped. The file is read without text
    // translation, so carriage returns in it would stay in the lines and break the comparison.
    const QStringList attese = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(giro, attese);
}

// VAT numbers and tax codes shared by counterparts of one side, per workstation.
TEST_P(DatiFatture, CliForDoppi) {
    // Three customers now share one VAT number and two have blank VAT number and tax code. The
    // blank ones equal each other but must not be reported as duplicates.
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Partita Iva] = '77777777777' WHERE [Codice Cliente] IN "
                "('000001', 'C00002', 'C00003')");
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Partita Iva] = '', [Codice Fiscale] = '' WHERE [Codice Cliente] IN "
                "('C00005', 'C00006')");
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Codice Fiscale] = '33333333333' WHERE [Codice Cliente] = 'C00004'");
    qint32 id = 0;
    bool cancel = false;
    int n = 0;
    for (const char* c : {"000001", "C00002", "C00003", "C00004", "C00005", "C00006"}) {
        const QByteArray numero = QStringLiteral("%1").arg(++n, 5, 10, QLatin1Char('0')).toLatin1();
        d.SalvaRecord(Variant(-1), Documento(2018, 0, numero.constData(), "C", c), id, Variant("PC1"), 1, cancel);
    }
    // A second document of one customer is still one counterpart.
    d.SalvaRecord(Variant(-1), Documento(2018, 0, "00020", "C", "000001"), id, Variant("PC1"), 1, cancel);
    // Supplier 000001 has the tax code of customer C00004: no duplicate across sides.
    d.SalvaRecord(Variant(-1), Documento(2018, 0, "00021", "F", "000001"), id, Variant("PC1"), 1, cancel);

    db::Recordset T;
    // Asked before any run, the check answers false and does not fail. The lists come from a work
    // table that MakeElaborazioneCliForDoppi fills, so that call has to come first.
    EXPECT_FALSE(d.LocalizzaCliForPartitaIVADoppia(T, Variant("PC1"), "C"));
    d.MakeElaborazioneCliForDoppi(Variant("PC1"), Variant(0), Variant(2018), Variant(0));
    ASSERT_TRUE(d.LocalizzaCliForPartitaIVADoppia(T, Variant("PC1"), "C"));
    ASSERT_EQ(T.FieldCount(), 5);
    EXPECT_EQ(T.Fields(3).Name().toLower(), "partitaiva");
    QStringList r = Righe(T);
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(r[0].startsWith("C|")) << r[0].toStdString();
    // The last field counts counterparts, not documents: 3, although customer 000001 has two
    // documents and so four documents carry this VAT number. Only the start and the end of the
    // record are checked, because the fields between them may come from any of the three
    // customers.
    EXPECT_TRUE(r[0].endsWith("|77777777777|3")) << r[0].toStdString();
    EXPECT_FALSE(d.LocalizzaCliForCodiceFiscaleDoppio(T, Variant("PC1"), "C"));
    EXPECT_FALSE(d.LocalizzaCliForCodiceFiscaleDoppio(T, Variant("PC1"), "F"));
    EXPECT_FALSE(d.LocalizzaCliForPartitaIVADoppia(T, Variant("PC1"), "F"));

    // Another workstation's rows on this connection stay through a new run of PC1.
    d.MakeElaborazioneCliForDoppi(Variant("PC2"), Variant(0), Variant(2018), Variant(0));
    // The work table keeps the registry values of the moment of the run. After this change a new
    // run of PC1 counts 2, while the rows of PC2, made before it, still count 3.
    cn->Execute("UPDATE [Anagrafica Clienti] SET [Partita Iva] = '88888888888' WHERE [Codice Cliente] = 'C00003'");
    d.MakeElaborazioneCliForDoppi(Variant("PC1"), Variant(0), Variant(2018), Variant(0));
    ASSERT_TRUE(d.LocalizzaCliForPartitaIVADoppia(T, Variant("PC1"), "C"));
    r = Righe(T);
    ASSERT_EQ(r.size(), 1);
    EXPECT_TRUE(r[0].endsWith("|77777777777|2")) << r[0].toStdString();
    ASSERT_TRUE(d.LocalizzaCliForPartitaIVADoppia(T, Variant("PC2"), "C"));
    EXPECT_TRUE(Righe(T)[0].endsWith("|77777777777|3"));
    // Six customers and one supplier make 7: the second document of 000001 adds no row, and the
    // two customers with blank numbers are stored too, although no list reports them.
    EXPECT_EQ(Conta("SELECT count(*) FROM [Elaborazione verifica PI CF duplicati] WHERE [ClientName] = 'PC1'"), 7);
    // A period without documents empties the workstation's rows.
    d.MakeElaborazioneCliForDoppi(Variant("PC1"), Variant(0), Variant(2018), Variant(3));
    EXPECT_FALSE(d.LocalizzaCliForPartitaIVADoppia(T, Variant("PC1"), "C"));

    // Another connection has a work table of its own.
    db::ConnectionPtr altra = openAgain();
    clsDatiFatture b;
    b.cn = altra;
    EXPECT_FALSE(b.LocalizzaCliForPartitaIVADoppia(T, Variant("PC2"), "C"));
    b.MakeElaborazioneCliForDoppi(Variant("PC2"), Variant(0), Variant(2018), Variant(0));
    EXPECT_TRUE(b.LocalizzaCliForPartitaIVADoppia(T, Variant("PC2"), "C"));
    // T was last opened through the second connection, so it is closed before that connection is.
    T.Close();
    altra->Close();
    EXPECT_EQ(Conta("SELECT count(*) FROM [Elaborazione verifica PI CF duplicati] WHERE [ClientName] = 'PC2'"), 7);
}

// Runs each TEST_P above on both kinds of database; without an instantiation, parameterised tests
// do not run. The two plain tests at the top need no database and run once. A new TEST_P on this
// class is covered by this line without further registration.
RAVO_BOTH_KINDS(DatiFatture);

} // namespace
