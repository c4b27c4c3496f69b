// The telematic file's quadri FA, SA, BL, DF, FN, SE and TU: their modules, counts
// and warnings, record E after a run of all eleven quadri, the black-list and San
// Marino kinds reading their own extraction, two workstations rebuilding the year's
// totals, and a year written whole as its golden file.
#include "FileSpesometroFixture.h"
#include "SecondaPostazione.h"
#include "SpesometroFixture.h"
#include "ui/ScriptedUserInterface.h"
#include "vatcomm/BloccoSpesometro.h"
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <map>
#include <set>
#include <cmath>
#include <functional>

using namespace ravo;
using namespace ravo::test;

namespace {

using G = GeneratoreFileSpesometro;

const QString kIndirizzo40 = QStringLiteral("1234 Long Avenue of the Americas Apt 5B");  // 39 + "X"

// The 24-character fields of a module text, blanks at the end left out.
QStringList Campi(const QString& modulo) {
    QStringList out;
    for (qsizetype i = 0; i + 24 <= modulo.size(); i += 24) {
        const QString c = modulo.mid(i, 24);
        if (!c.trimmed().isEmpty()) out << c;
    }
    return out;
}

// The body of every page of a quadro ("C" or "D" records), by module.
QStringList Pagine(const QStringList& records, const QString& quadro) {
    QStringList out;
    for (const QString& r : records)
        if ((r.startsWith('C') || r.startsWith('D')) && Pos(r, 90, 91) == quadro) out << Pos(r, 90, 1889);
    return out;
}

QStringList Avvisi(const QString& file) {
    QStringList righe = LeggiRighe(file).mid(4);
    if (!righe.isEmpty() && righe.last().isEmpty()) righe.removeLast();
    return righe;
}

struct NoFattura {
    const char* ind;
    const char* codice;
    const char* data;
    double importo;
    int noleggio;
    int anno = 2013;
};

// A year of the ordinary communication: residents (FA, FE, FR, NE, NR), operations
// without invoice (SA, DF), non-residents (BL, FN, SE) and tourism (TU).
class FileQuadri : public SpesometroDb {
protected:
    ScriptedUserInterface interfaccia;
    QTemporaryDir dir;

    void SetUp() override {
        SpesometroDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        setUserInterface(&interfaccia);
        cn->Execute("INSERT INTO [Nazioni] ([Codice Nazione], [Descrizione Nazione], [Area Nazione], [Codice UIC], "
                    "[Nazione Black List]) VALUES ('ZU', 'Stati prova', 2, '069', 0), "
                    "('Z7', 'Titano senza zero', 2, '37', 0)");
        cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                    "[Codice Fiscale], [Codice Nazione], [Tipo soggetto allegati], [Località], [Indirizzo], "
                    "[Persona Fisica], [Cognome], [Nome], [Data nascita], [Località nascita], [Provincia nascita], "
                    "[Nazione nascita], [Nazione Domicilio]) VALUES "
                    "('C00011', 'Smith John', '', 'SMTJHN80A01Z404K', 'ZU', 3, 'New York', ?, 1, 'Smith', 'John', "
                    "?, 'Boston', NULL, 'ZU', 'ZU'), "
                    "('C00012', 'Global Trading Company Limited Holdings1', 'US123456789', '', 'ZU', 2, 'Chicago', "
                    "'Main Street 1', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL), "
                    "('C00013', 'Club Amici del Mare', '', 'CLBMRE', 'ZU', 4, 'ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ABCD', 'Ocean Drive 9', 0, 'Verdi', "
                    "'Ugo', ?, 'Genova', 'GE', 'IT', 'ZU'), "
                    "('C00014', 'Privato senza codici', '', '', 'IT', 1, NULL, NULL, 1, NULL, NULL, NULL, NULL, NULL, "
                    "NULL, NULL), "
                    "('C00021', 'Alfa senza partita', '', '01234567897', 'IT', 1, NULL, NULL, 0, NULL, NULL, NULL, "
                    "NULL, NULL, NULL, NULL), "
                    "('C00022', 'Alfa filiale', '01234567897', '', 'IT', 0, NULL, NULL, 0, NULL, NULL, NULL, NULL, "
                    "NULL, NULL, NULL)",
                    {Variant(kIndirizzo40 + "X"), Variant(QDate(1980, 1, 1)), Variant(QDate(1970, 5, 5))});
        cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                    "[Codice Fiscale], [Codice Nazione], [Tipo soggetto allegati], [Località], [Indirizzo]) VALUES "
                    "('F00011', 'Cloud Services Inc', 'US987', '', 'ZU', 2, 'Seattle', 'Pine St 2'), "
                    "('F00012', 'Titano Due', '', '', 'Z7', 2, NULL, NULL), "
                    "('F00021', 'Alfa fornitrice', '01234567897', '', 'IT', 0, NULL, NULL)");
    }
    void TearDown() override {
        setUserInterface(nullptr);
        SpesometroDb::TearDown();
    }

    void SenzaFattura(const NoFattura& n) {
        cn->Execute("INSERT INTO [Spesometro2013NoFattura] ([Anno], [IndicatoreCliFor], [CodiceCliFor], "
                    "[RagioneSociale], [DataOperazione], [ImportoDocumento], [IndTipoNoleggio]) "
                    "VALUES (?, ?, ?, 'x', ?, ?, ?)",
                    {Variant(n.anno), Variant(n.ind), Variant(n.codice), Variant(vb::CDate(Variant(n.data)).date()),
                     Variant(Currency::fromDouble(n.importo)), Variant(n.noleggio)});
    }

    // Residents: four FA counterparts (a customer and a supplier under one VAT
    // number, a zero one, a supplier, a tax code only with a negative total) and
    // one with neither number.
    void Residenti() {
        const Op ops[] = {
            {0, "1", "C", "C00001", "00001", "10/01/2013", Variant(1), "A", 0, 100, 22},
            {0, "1", "C", "C00001", "00002", "11/01/2013", Variant(2), "A", 0, 50, 0, 0, 0, false, true},
            {0, "1", "C", "C00001", "00003", "12/01/2013", Variant(3), "A", 0, -10, -2.2, 0, 0, true},
            {0, "1", "F", "F00021", "00004", "13/01/2013", Variant(4), "A", 1, 200, 44},
            {0, "1", "F", "F00021", "00005", "14/01/2013", Variant(5), "A", 2, 30, 0, 0, 0, false, true},
            {0, "1", "F", "F00021", "00006", "15/01/2013", Variant(6), "A", 3, 20, 4.4, 0, 0, true},
            {0, "1", "C", "C00003", "00007", "16/01/2013", Variant(7), "A", 0, 0, 0},
            {0, "1", "F", "F00001", "00008", "17/01/2013", Variant(8), "A", 4, 300, 66},
            {0, "1", "F", "F00001", "00009", "18/01/2013", Variant(9), "A", 5, 300, 66},
            {0, "1", "C", "C00005", "00010", "19/01/2013", Variant(10), "A", 0, -40, -8.8, 0, 1},
            {0, "1", "C", "C00014", "00011", "20/01/2013", Variant(11), "A", 0, 70, 15.4, 0, 1},
        };
        for (const Op& o : ops) Scrivi(o);
    }
    // Operations without invoice: SA per tax code, DF one by one.
    static const std::vector<NoFattura>& OperazioniSenzaFattura() {
        static const std::vector<NoFattura> n = {
            {"C", "C00001", "05/03/2013", 3599.99, 0}, {"C", "C00005", "10/03/2013", 1000, 0},
            {"C", "C00005", "11/03/2013", 1000000, 1}, {"C", "C00014", "12/03/2013", 3600, 5},
            {"C", "C00099", "13/03/2013", 0, 6},       {"F", "F00001", "14/03/2013", 5000, 0},
            {"C", "C00001", "15/03/2012", 8000, 0, 2012}};
        return n;
    }
    // Non-residents of every subject kind, a black-list one (in no quadro), San
    // Marino suppliers, tourism.
    struct Estero {
        const char* ind;
        const char* codice;
        int soggetto, numero;
        double imponibile, imposta;
        bool turismo = false, blackList = false;
        int noleggio = 0;
    };
    static const std::vector<Estero>& NonResidenti() {
        static const std::vector<Estero> e = {
            {"C", "C00011", 3, 31, 1000, 0, false, false, 1}, {"C", "C00012", 2, 32, 500, 110},
            {"C", "C00013", 4, 33, 0, 0},                     {"C", "C00012", 2, 34, -100, -22},
            {"C", "C00011", 3, 35, 1000000, 0},               {"F", "F00011", 2, 36, 800, 176},
            {"F", "F00012", 2, 37, 100, 0},                   {"F", "F00002", 2, 38, 0, 0},
            {"C", "C00011", 3, 39, 3000, 660, true},          {"C", "C00012", 2, 40, 0, 0, true},
            {"C", "C00002", 2, 41, 70, 0, false, true}};
        return e;
    }
    void Anno() {
        Residenti();
        for (const NoFattura& n : OperazioniSenzaFattura()) SenzaFattura(n);
        for (const Estero& e : NonResidenti()) {
            Op o{0, "2", e.ind, e.codice, nullptr, "05/02/2013", Variant(e.numero), "A", e.numero, e.imponibile,
                 e.imposta, 2, e.soggetto};
            o.turismo = e.turismo;
            o.blackList = e.blackList;
            o.noleggio = Variant(e.noleggio);
            Scrivi(o);
        }
    }

    ParametriFileSpesometro Tutti() {
        ParametriFileSpesometro p = Parametri(dir.path());
        for (Variant* q : {&p.quadroFA, &p.quadroSA, &p.quadroBL, &p.quadroFE, &p.quadroFR, &p.quadroNE, &p.quadroNR,
                           &p.quadroDF, &p.quadroFN, &p.quadroSE, &p.quadroTU})
            *q = Variant(1);
        return p;
    }
    QStringList Scrivi(ParametriFileSpesometro& p) {
        EXPECT_EQ(s.MakeFileTelematicoSpesometro(p), 0);
        return Records(p.nomeFile);
    }
    using SpesometroDb::Scrivi;
};

// Quadro FA: the VAT-number pass, then the tax-code pass; four counterparts make a
// module of three rows and one of one; a customer and a supplier under one VAT
// number share a row; zero and negative totals; no row without any number. SA one
// row per tax code; DF one per operation with its warnings.
TEST_P(FileQuadri, AggregatiEOperazioniSenzaFattura) {
    ASSERT_TRUE(dir.isValid());
    Residenti();
    for (const NoFattura& n : OperazioniSenzaFattura()) SenzaFattura(n);
    ParametriFileSpesometro p = Parametri(dir.path());
    p.quadroFA = p.quadroSA = p.quadroDF = Variant(1);
    const QStringList r = Scrivi(p);
    const QStringList fa = Pagine(r, "FA");
    ASSERT_EQ(fa.size(), 2);
    EXPECT_EQ(Campi(fa[0]),
              (QStringList{F("FA001001", "01234567897", false), F("FA001004", "3", true), F("FA001005", "3", true),
                           F("FA001007", "100", true), F("FA001008", "22", true), F("FA001009", "50", true),
                           F("FA001010", "10", true), F("FA001011", "2", true), F("FA001012", "200", true),
                           F("FA001013", "44", true), F("FA001014", "30", true), F("FA001015", "20", true),
                           F("FA001016", "4", true), F("FA002001", "22222222220", false), F("FA002004", "1", true),
                           F("FA003001", "33333333335", false), F("FA003005", "2", true), F("FA003012", "600", true),
                           F("FA003013", "132", true)}));
    EXPECT_EQ(Campi(fa[1]), (QStringList{F("FA001002", "RSSNNA70A41Z133Y", false), F("FA001004", "1", true),
                                         F("FA001007", "40", true), F("FA001008", "9", true)}));
    const QStringList sa = Pagine(r, "SA");
    ASSERT_EQ(sa.size(), 1);
    // Column 002 counts the operations without invoice of the tax code.
    EXPECT_EQ(Campi(sa[0]), (QStringList{F("SA001001", "01234567897", false), F("SA001002", "1", true),
                                         F("SA001003", "3600", true), F("SA002001", "RSSNNA70A41Z133Y", false),
                                         F("SA002002", "2", true), F("SA002003", "1001000", true)}));
    const QStringList df = Pagine(r, "DF");
    ASSERT_EQ(df.size(), 1);
    EXPECT_EQ(Campi(df[0]),
              (QStringList{F("DF001001", "01234567897", false), F("DF001002", "05032013", true),
                           F("DF001003", "3600", true), F("DF002001", "RSSNNA70A41Z133Y", false),
                           F("DF002002", "10032013", true), F("DF002003", "1000", true),
                           F("DF003001", "RSSNNA70A41Z133Y", false), F("DF003002", "11032013", true),
                           F("DF003003", "1000000", true), F("DF003004", "A", false), F("DF003005", "1", true),
                           F("DF004002", "12032013", true), F("DF004003", "3600", true), F("DF004004", "E", false),
                           F("DF005002", "13032013", true)}));
    EXPECT_EQ(Campi(Pos(r[r.size() - 2], 90, 1889)),
              (QStringList{F("TA001001", "4", true), F("TA002001", "2", true), F("TA008001", "5", true)}));
    const QString df1 = QString::fromUtf8("Quadro DF: Per il soggetto C ");
    const QString importo = QString::fromUtf8(" è stato riscontrato un importo inferiore a 3600 euro.");
    const QString codice = QString::fromUtf8(" è stata riscontrata l'assenza del codice fiscale, occorre impostare uno "
                                             "di questo campo.");
    // The subjects neither list takes are named before the quadro's own lines.
    const QString scartati = QString::fromUtf8(": le sue operazioni non sono comunicate, occorre correggere l'anagrafica.");
    EXPECT_EQ(Avvisi(p.nomeFileSegnalazioni),
              (QStringList{QString::fromUtf8("Quadro FA: Per il soggetto C C00014 Privato senza codici è stata "
                                             "riscontrata l'assenza della partita IVA e del codice fiscale") +
                               scartati,
                           QString::fromUtf8("Quadro SA: Per il soggetto C C00014 Privato senza codici è stata "
                                             "riscontrata l'assenza del codice fiscale") +
                               scartati,
                           QString::fromUtf8("Quadro SA: Per il soggetto C C00099 è stata riscontrata l'assenza del "
                                             "codice fiscale") +
                               scartati,
                           df1 + "C00001 e l'operazione del 05/03/2013" + importo,
                           df1 + "C00005 e l'operazione del 10/03/2013" + importo,
                           df1 + "C00014 e l'operazione del 12/03/2013" + codice,
                           df1 + "C00099 e l'operazione del 13/03/2013" + codice,
                           df1 + "C00099 e l'operazione del 13/03/2013" + importo}));
    EXPECT_EQ(p.numeroSegnalazioni, 8);
    EXPECT_TRUE(interfaccia.messages.empty());
}

// The tax-code pass takes only the subjects without a VAT number: a firm whose
// tax code a person without one also holds is in its VAT-number slot alone, so each
// operation is written once; two subjects under one VAT number are one slot, each
// field written once with their sum.
TEST_P(FileQuadri, FATotaliPerCodice) {
    ASSERT_TRUE(dir.isValid());
    Scrivi(Op{0, "1", "C", "C00001", "00001", "10/01/2013", Variant(1), "A", 0, 100, 22});
    Scrivi(Op{0, "1", "C", "C00022", "00002", "11/01/2013", Variant(2), "A", 0, 7, 1});
    Scrivi(Op{0, "1", "C", "C00021", "00003", "12/01/2013", Variant(3), "A", 0, 5, 1, 0, 1});
    ParametriFileSpesometro p = Parametri(dir.path());
    p.quadroFA = Variant(1);
    const QStringList fa = Pagine(Scrivi(p), "FA");
    ASSERT_EQ(fa.size(), 1);
    // In the record's order: one field per column.
    const QStringList campi = Campi(fa[0]), attesi{F("FA001001", "01234567897", false), F("FA001004", "2", true),
                                        F("FA001007", "107", true), F("FA001008", "23", true),
                                        F("FA002002", "01234567897", false), F("FA002004", "1", true),
                                        F("FA002007", "5", true), F("FA002008", "1", true)};
    EXPECT_EQ(campi, attesi);
}

// Quadro BL of the ordinary communication (non-residents, then purchases from
// them), FN, SE and TU from one year; the subject columns by kind, a 40-character
// address on three fields, San Marino by its code "37" or "037".
TEST_P(FileQuadri, NonResidenti) {
    ASSERT_TRUE(dir.isValid());
    Anno();
    ParametriFileSpesometro p = Parametri(dir.path());
    p.quadroBL = p.quadroFN = p.quadroSE = p.quadroTU = Variant(1);
    const QStringList r = Scrivi(p);
    const QString nascita = F("BL001003", "01011980", true);
    const QStringList persona = {F("BL001001", "SMITH", false), F("BL001002", "JOHN", false), nascita,
                                 F("BL001004", "BOSTON", false), F("BL001005", "EE", false),
                                 F("BL001006", "069", true)};
    const QStringList bl = Pagine(r, "BL");
    ASSERT_EQ(bl.size(), 6);
    EXPECT_EQ(Campi(bl[0]), (persona + QStringList{F("BL002001", "SMTJHN80A01Z404K", false),
                                                   F("BL002003", "1", true), F("BL003001", "1001000", true)}));
    // A 40-character name continues on two more fields.
    EXPECT_EQ(Campi(bl[1]),
              (QStringList{F("BL001007", "GLOBAL TRADING C", false), F("BL001007", "+OMPANY LIMITED", false),
                           F("BL001007", "+HOLDINGS1", false), F("BL001008", "CHICAGO", false),
                           F("BL001009", "069", true), F("BL001010", "MAIN STREET 1", false),
                           F("BL002001", "US123456789", false), F("BL002003", "1", true), F("BL003001", "400", true),
                           F("BL003002", "88", true)}));
    // An association: both groups; all amounts zero: no amount; 40 characters
    // without a blank on three fields.
    EXPECT_EQ(Campi(bl[2]),
              (QStringList{F("BL001001", "VERDI", false), F("BL001002", "UGO", false), F("BL001003", "05051970", true),
                           F("BL001004", "GENOVA", false), F("BL001005", "GE", false), F("BL001006", "069", true),
                           F("BL001007", "CLUB AMICI DEL M", false), F("BL001007", "+ARE", false),
                           F("BL001008", "ABCDEFGHIJKLMNOP", false), F("BL001008", "+QRSTUVWXYZ01234", false),
                           F("BL001008", "+56789ABCD", false), F("BL001009", "069", true),
                           F("BL001010", "OCEAN DRIVE 9", false), F("BL002001", "CLBMRE", false),
                           F("BL002003", "1", true)}));
    EXPECT_EQ(Campi(bl[3]), (QStringList{F("BL001007", "FORNITORE TITANO", false), F("BL001009", "037", true),
                                         F("BL002001", "SM99999", false), F("BL002004", "1", true)}));
    EXPECT_EQ(Campi(bl[5]), (QStringList{F("BL001007", "TITANO DUE", false), F("BL001009", "037", true),
                                         F("BL002004", "1", true), F("BL006001", "100", true)}));
    const QStringList fn = Pagine(r, "FN");
    ASSERT_EQ(fn.size(), 2);
    QStringList fn1 = Campi(fn[0]);
    // Row 1: a natural person, rental "A"; the address is not in FN.
    EXPECT_EQ(fn1.mid(0, 12), (QStringList{F("FN001001", "SMITH", false), F("FN001002", "JOHN", false),
                                           F("FN001003", "01011980", true), F("FN001004", "BOSTON", false),
                                           F("FN001005", "EE", false), F("FN001006", "069", true),
                                           F("FN001011", "05022013", true), F("FN001012", "05022013", true),
                                           F("FN001013", "31 A", false), F("FN001014", "A", false),
                                           F("FN001015", "1000", true), F("FN002007", "GLOBAL TRADING C", false)}));
    EXPECT_TRUE(fn1.contains(F("FN002015", "500", true)));
    EXPECT_TRUE(fn1.contains(F("FN002016", "110", true)));
    // A negative document unsigned; over 999,999 confirmed.
    EXPECT_EQ(Campi(fn[1]),
              (QStringList{F("FN001007", "GLOBAL TRADING C", false), F("FN001007", "+OMPANY LIMITED", false),
                           F("FN001007", "+HOLDINGS1", false), F("FN001008", "CHICAGO", false),
                           F("FN001009", "069", true), F("FN001010", "MAIN STREET 1", false),
                           F("FN001011", "05022013", true), F("FN001012", "05022013", true),
                           F("FN001013", "34 A", false), F("FN001015", "100", true), F("FN001016", "22", true),
                           F("FN002001", "SMITH", false), F("FN002002", "JOHN", false),
                           F("FN002003", "01011980", true), F("FN002004", "BOSTON", false),
                           F("FN002005", "EE", false), F("FN002006", "069", true), F("FN002011", "05022013", true),
                           F("FN002012", "05022013", true), F("FN002013", "35 A", false),
                           F("FN002015", "1000000", true), F("FN002017", "1", true)}));
    const QStringList se = Pagine(r, "SE");
    ASSERT_EQ(se.size(), 1);
    const QStringList se1 = Campi(se[0]);
    // Not San Marino: no column 011; "37" and "037" are San Marino.
    EXPECT_FALSE(se1.join("").contains("SE001011"));
    EXPECT_TRUE(se1.contains(F("SE001015", "800", true)));
    EXPECT_FALSE(se1.join("").contains("SE002011"));
    EXPECT_TRUE(se1.contains(F("SE002009", "037", true)));
    EXPECT_TRUE(se1.contains(F("SE002015", "100", true)));
    EXPECT_TRUE(se1.contains(F("SE003011", "SM99999", false)));
    const QStringList tu = Pagine(r, "TU");
    ASSERT_EQ(tu.size(), 1);
    EXPECT_EQ(Campi(tu[0]),
              (QStringList{F("TU001001", "SMITH", false), F("TU001002", "JOHN", false), F("TU001003", "01011980", true),
                           F("TU001004", "BOSTON", false), F("TU001005", "EE", false), F("TU001006", "NEW YORK", false),
                           F("TU001007", "069", true), F("TU001008", "1234 LONG AVENUE", false),
                           F("TU001008", "+ OF THE AMERICA", false), F("TU001008", "+S APT 5BX", false),
                           F("TU001009", "05022013", true), F("TU001010", "05022013", true),
                           F("TU001011", "39 A", false), F("TU001012", "3000", true), F("TU001013", "660", true),
                           F("TU002009", "05022013", true), F("TU002010", "05022013", true),
                           F("TU002011", "40 A", false)}));
    EXPECT_EQ(Campi(Pos(r[r.size() - 2], 90, 1889)),
              (QStringList{F("TA003002", "3", true), F("TA003003", "3", true), F("TA009001", "5", true),
                           F("TA010001", "3", true), F("TA011001", "2", true)}));
    const auto riga = [](const char* q, const char* ind, const char* codice, int numero, const char* fine) {
        return QString::fromUtf8("Quadro %1: Per il soggetto %2 %3 ed il documento numero %4 A del 05/02/2013")
                   .arg(q, ind, codice)
                   .arg(numero) +
               QString::fromUtf8(fine);
    };
    const char* zero = " è stato riscontrato un imponibile uguale a zero e un'imposta uguale a zero, si consiglia di "
                       "verificare questo documento.";
    const char* negativo = " è stato riscontrato un imponibile o un'imposta negativa, si consiglia di verificare "
                           "questo documento.";
    // First the operations no quadro asked for takes: the residents' eleven, each
    // naming the quadri not chosen that take it, and the black-list customer (its
    // own communication reports it); then the customers' operations without invoice
    // (DF and SA not chosen).
    QStringList avvisi = Avvisi(p.nomeFileSegnalazioni);
    const QStringList escluse = avvisi.filter(QRegularExpression(QStringLiteral("^Operazione non comunicata")));
    ASSERT_EQ(escluse.size(), 12) << avvisi.join('\n').toStdString();
    EXPECT_EQ(avvisi.mid(0, 12), escluse);
    EXPECT_EQ(escluse.filter(QRegularExpression(QString::fromUtf8(
                                 ": i quadri FA, (FE|NE|FR|NR), che accolgono l'operazione, non sono stati richiesti, "
                                 "occorre richiederne uno\\.$")))
                  .size(),
              11)
        << escluse.join('\n').toStdString();
    EXPECT_EQ(escluse.filter(QStringLiteral("nessuno dei quadri richiesti")).size(), 1);
    EXPECT_EQ(escluse.back(), QString::fromUtf8("Operazione non comunicata per il soggetto C C00002 Offshore Ltd, "
                                                "documento numero 41/A del 05/02/2013 (imponibile 70,00): nessuno dei "
                                                "quadri richiesti accoglie l'operazione (area 2, tipo soggetto 2), "
                                                "occorre correggere l'anagrafica o l'operazione."));
    const QStringList senzaFattura = avvisi.mid(12, 5);
    EXPECT_EQ(senzaFattura.filter(QRegularExpression(QString::fromUtf8(
                                      "^Operazione senza fattura non comunicata per il soggetto C C000\\d\\d .*: i "
                                      "quadri DF, SA, che accolgono l'operazione, non sono stati richiesti, occorre "
                                      "richiederne uno\\.$")))
                  .size(),
              5)
        << senzaFattura.join('\n').toStdString();
    EXPECT_EQ(avvisi.mid(17),
              (QStringList{riga("FN", "C", "C00013", 33, zero), riga("FN", "C", "C00012", 34, negativo),
                           riga("SE", "F", "F00012", 37,
                                " è stata riscontrata l'assenza della partita IVA e del codice fiscale, dato "
                                "obbligatorio per acquisti da operatori San Marino."),
                           riga("SE", "F", "F00002", 38, zero), riga("TU", "C", "C00012", 40, zero)}));
    EXPECT_EQ(p.numeroSegnalazioni, 22);
    // The tourism document of an entity: one box for the section, with the count.
    ASSERT_EQ(interfaccia.messages.size(), 1u);
    EXPECT_EQ(interfaccia.messages[0].prompt,
              "Rilevata operazione turismo (record TU) con Indicatore Soggetto Spesometro diverso da SOGGETTO NON "
              "RESIDENTE PERSONA FISICA. Documenti: 1");
    EXPECT_EQ(interfaccia.messages[0].title, "Stampa di controllo spesometro e generazione del file telematico");
}

// The black-list kind reads the rows extracted for its period, of kind 1; the San
// Marino kind those of kind 2 and its month; any other kind gives BL nothing.
TEST_P(FileQuadri, TipiDiComunicazione) {
    ASSERT_TRUE(dir.isValid());
    const auto bl = [&](const char* periodo, const char* codice, int tipoBL, double imponibile, int tipo = 1) {
        Op o{tipo, periodo, codice[0] == 'C' ? "C" : "F", codice, nullptr, "10/02/2013", Variant(60), "B", 0,
             imponibile, imponibile / 5, 2, 2};
        o.blackList = true;
        o.tipoBL = tipoBL;
        Scrivi(o);
    };
    bl("T1", "C00002", 1, 1000);
    bl("T1", "F00003", 2, 300);
    bl("T1", "C00002", 6, 50);
    bl("T2", "C00002", 1, 999);
    bl("1", "C00002", 1, 888, 0);
    const auto rsm = [&](int tipo, const char* periodo, const char* codice, int numero, double imponibile) {
        Op o{tipo, periodo, "F", codice, nullptr, "10/03/2013", Variant(numero), "S", 0, imponibile, 0, 2, 2};
        o.sanMarino = true;
        Scrivi(o);
    };
    rsm(2, "3", "F00002", 51, 400);
    rsm(2, "3", "F00012", 52, 200);
    rsm(2, "4", "F00002", 53, 999);
    rsm(0, "3", "F00002", 54, 777);
    struct Caso {
        const char* nome;
        Variant tipo;
        const char* periodo;
        QStringList bl, se;
        int avvisi;
    };
    const QStringList offshore = {F("BL001007", "OFFSHORE LTD", false), F("BL001008", "ISOLA", false),
                                  F("BL001009", "999", true), F("BL001010", "BAY STREET 3", false),
                                  F("BL002002", "1", true)};
    const Caso casi[] = {
        {"lista nera T1", Variant(1), "T1",
         {(offshore + QStringList{F("BL003001", "1000", true), F("BL003002", "200", true), F("BL004001", "50", true)})
              .join(""),
          (QStringList{F("BL001007", "FORNITORE OFFSHO", false), F("BL001007", "+RE", false),
                       F("BL001009", "999", true), F("BL002002", "1", true), F("BL006001", "300", true),
                       F("BL006002", "60", true)})
              .join("")},
         {},
         1},
        {"lista nera T2", Variant(1), "t2",
         {(offshore + QStringList{F("BL003001", "999", true), F("BL003002", "200", true)}).join("")},
         {},
         1},
        {"lista nera di un mese vuoto", Variant(1), "3", {}, {}, 2},
        {"San Marino marzo", Variant(2), "3", {},
         {(QStringList{F("SE001007", "FORNITORE TITANO", false), F("SE001009", "037", true),
                       F("SE001011", "SM99999", false), F("SE001012", "10032013", true),
                       F("SE001013", "10032013", true), F("SE001014", "51 S", false), F("SE001015", "400", true),
                       F("SE002007", "TITANO DUE", false), F("SE002009", "037", true),
                       F("SE002012", "10032013", true), F("SE002013", "10032013", true),
                       F("SE002014", "52 S", false), F("SE002015", "200", true)})
              .join("")},
         1},
        {"tipo Null", Variant::null(), "3", {}, {}, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        interfaccia.messages.clear();
        ParametriFileSpesometro p = Parametri(dir.path());
        p.indiceTipo = c.tipo;
        p.PeriodoRiferimento = Variant(c.periodo);
        p.quadroBL = p.quadroSE = Variant(1);
        const QStringList r = Scrivi(p);
        QStringList paginebl, paginese;
        for (const QString& x : Pagine(r, "BL")) paginebl << Campi(x).join("");
        for (const QString& x : Pagine(r, "SE")) paginese << Campi(x).join("");
        EXPECT_EQ(paginebl, c.bl);
        EXPECT_EQ(paginese, c.se);
        QStringList box;
        for (const auto& m : interfaccia.messages) box << m.prompt.left(23);
        // The warning of BL only for kinds 0 and 1; of SE whenever it finds nothing.
        EXPECT_EQ(p.numeroSegnalazioni, c.avvisi) << box.join(" / ").toStdString();
    }
}

// Record E carries the count of every quadro asked for, and only of those.
TEST_P(FileQuadri, RecordEDeiQuadriRichiesti) {
    ASSERT_TRUE(dir.isValid());
    Anno();
    const std::vector<std::pair<G::Quadro, QStringList>> conteggi = {
        {G::FA, {F("TA001001", "4", true)}},
        {G::SA, {F("TA002001", "2", true)}},
        {G::BL, {F("TA003002", "3", true), F("TA003003", "3", true)}},
        {G::FE, {F("TA004001", "5", true)}},
        {G::FR, {F("TA005001", "4", true)}},
        {G::NE, {F("TA006001", "1", true)}},
        {G::NR, {F("TA007001", "1", true)}},
        {G::DF, {F("TA008001", "5", true)}},
        {G::FN, {F("TA009001", "5", true)}},
        {G::SE, {F("TA010001", "3", true)}},
        {G::TU, {F("TA011001", "2", true)}}};
    const std::vector<std::vector<G::Quadro>> casi = {
        {G::FA, G::SA, G::BL, G::FE, G::FR, G::NE, G::NR, G::DF, G::FN, G::SE, G::TU},
        {G::FA, G::DF, G::TU},
        {G::BL},
        {G::SA, G::FN, G::SE, G::NR}};
    for (const auto& caso : casi) {
        ParametriFileSpesometro p = Parametri(dir.path());
        Variant* flag[] = {&p.quadroFA, &p.quadroSA, &p.quadroBL, &p.quadroFE, &p.quadroFR, &p.quadroNE,
                           &p.quadroNR, &p.quadroDF, &p.quadroFN, &p.quadroSE, &p.quadroTU};
        QStringList attesi;
        QString nome;
        for (const auto& [q, campi] : conteggi)
            if (std::find(caso.begin(), caso.end(), q) != caso.end()) {
                *flag[q] = Variant(1);
                attesi << campi;
                nome += G::Sigla(q) + ' ';
            }
        SCOPED_TRACE(nome.toStdString());
        const QStringList r = Scrivi(p);
        ASSERT_GE(r.size(), 4);
        EXPECT_EQ(Campi(Pos(r[r.size() - 2], 90, 1889)), attesi);
        EXPECT_TRUE(r[r.size() - 2].startsWith('E'));
    }
}

// Pass "C" by module number: BL 2 and FA 4 give BL1, FA1, BL2, FA2.
TEST_P(FileQuadri, PagineCAlternate) {
    ASSERT_TRUE(dir.isValid());
    Residenti();
    for (const char* c : {"C00011", "F00011"}) {
        Op o{0, "2", c[0] == 'C' ? "C" : "F", c, nullptr, "05/02/2013", Variant(31), "A", 0, 10, 2, 2, c[0] == 'C' ? 3 : 2};
        Scrivi(o);
    }
    ParametriFileSpesometro p = Parametri(dir.path());
    p.quadroFA = p.quadroBL = Variant(1);
    QStringList pagine;
    for (const QString& x : Scrivi(p))
        if (x.startsWith('C')) pagine << Pos(x, 90, 91) + Pos(x, 25, 25);
    EXPECT_EQ(pagine, (QStringList{"BL1", "FA1", "BL2", "FA2"}));
}

// Every one of these quadri asked for in an empty year: its line, in the writer's
// order, and one box naming them all; no page; the run goes on to record Z.
TEST_P(FileQuadri, QuadriSenzaOperazioni) {
    ASSERT_TRUE(dir.isValid());
    ParametriFileSpesometro p = Parametri(dir.path());
    p.quadroFA = p.quadroSA = p.quadroBL = p.quadroDF = p.quadroFN = p.quadroSE = p.quadroTU = Variant(1);
    const QStringList r = Scrivi(p);
    QString tipi;
    for (const QString& x : r) tipi += x.left(1);
    EXPECT_EQ(tipi, "ABEZ");
    QStringList attese;
    for (const char* q : {"FA", "SA", "BL", "DF", "FN", "SE", "TU"})
        attese << QString::fromUtf8("Errore nel 'Quadro %1': è stato richiesto ma non sono state trovate operazioni.")
                      .arg(QLatin1String(q));
    EXPECT_EQ(Avvisi(p.nomeFileSegnalazioni), attese);
    EXPECT_EQ(p.numeroSegnalazioni, 7);
    ASSERT_EQ(interfaccia.messages.size(), 1u) << "one box for every quadro without operations";
    EXPECT_EQ(interfaccia.lastMessage().prompt, attese.join('\n'));
    EXPECT_EQ(interfaccia.lastMessage().title, "Stampa di controllo spesometro e generazione del file telematico");
}

// An error of a lookup part-way through the run ends it with the error; the old
// files stay as they were.
TEST_P(FileQuadri, ErroreDiUnaLettura) {
    ASSERT_TRUE(dir.isValid());
    Anno();
    ParametriFileSpesometro p = Tutti();
    for (const QString& n : {p.nomeFile, p.nomeFileSegnalazioni}) {
        QFile f(n);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("vecchio");
    }
    // FR orders its documents by this column: its lookup fails, FA, SA, BL and FE ran.
    cn->Execute("ALTER TABLE [Spesometro2013Riepilogato] RENAME COLUMN [NumeroDiProtocollo] TO [Protocollo]");
    EXPECT_ANY_THROW(s.MakeFileTelematicoSpesometro(p));
    // FE's box closed its section: the error came after it, from FR.
    QStringList box;
    for (const auto& m : interfaccia.messages) box << m.prompt;
    ASSERT_EQ(box.size(), 1) << box.join(" / ").toStdString();
    EXPECT_TRUE(box[0].contains("(Fatture emesse). Documenti: 1"));
    for (const QString& n : {p.nomeFile, p.nomeFileSegnalazioni}) {
        QFile f(n);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "vecchio");
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no partial file left";
    EXPECT_EQ(cn->TransactionLevel(), 0);
}

// The year written whole with all eleven quadri, byte for byte as its golden file
// (the same on both kinds); the check report of it gives the fixture's counts and
// sums.
TEST_P(FileQuadri, FileComeIlGolden) {
    ASSERT_TRUE(dir.isValid());
    Anno();
    ParametriFileSpesometro p = Tutti();
    const QStringList r = Scrivi(p);
    QFile f(p.nomeFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray scritto = f.readAll();
    if (qEnvironmentVariableIsSet("RAVO_SCRIVI_GOLDEN")) QFile::copy(p.nomeFile, CartellaGolden() + "/nsp00_quadri.txt");
    QFile g(CartellaGolden() + "/nsp00_quadri.txt");
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(scritto, g.readAll());
    QString tipi;
    for (const QString& x : r) tipi += x.left(1);
    EXPECT_EQ(tipi, "AB" + QString(9, 'C') + QString(9, 'D') + "EZ");

    // The fixture's sums, as the report rounds each value to the euro.
    const auto euro = [](double v) { return qint64(std::llround(std::fabs(v))); };
    qint64 df = 0, sa = 0;
    for (const NoFattura& n : OperazioniSenzaFattura())
        if (QByteArray(n.ind) == "C" && n.anno == 2013) df += euro(n.importo);
    // SA: the customers with a tax code, one total each.
    std::map<QString, double> perCliente;
    for (const NoFattura& n : OperazioniSenzaFattura())
        if (QByteArray(n.ind) == "C" && n.anno == 2013 &&
            (QByteArray(n.codice) == "C00001" || QByteArray(n.codice) == "C00005"))
            perCliente[n.codice] += n.importo;
    for (const auto& [codice, importo] : perCliente) sa += euro(importo);
    qint64 fn[2] = {}, se[2] = {}, tu[2] = {};
    std::set<QString> clienti, fornitori;
    for (const Estero& e : NonResidenti()) {
        if (e.blackList) continue;
        qint64* t = e.turismo ? tu : (QByteArray(e.ind) == "C" ? fn : se);
        t[0] += euro(e.imponibile);
        t[1] += euro(e.imposta);
        if (!e.turismo) (QByteArray(e.ind) == "C" ? clienti : fornitori).insert(e.codice);
    }
    const QString report = dir.path() + "/Report.txt";
    s.EseguiVerificheFileSpesometroGenerato(p.nomeFile, report);
    const QStringList righe = LeggiRighe(report);
    const std::pair<const char*, qint64> attese[] = {
        {"FA Numero totale di soggetti", 4},
        {"SA Numero totale di soggetti", qint64(perCliente.size())},
        {"SA Importo totale operazioni", sa},
        {"BL Numero operazioni con soggetti non residenti", qint64(clienti.size())},
        {"BL Numero acquisti di servizi con soggetti non residenti", qint64(fornitori.size())},
        {"BL Numero operazioni con paesi fiscalità privilegiata", 0},
        {"DF Importo totale operazioni", df},
        {"FN Imponibile totale", fn[0]},
        {"FN Imposta totale", fn[1]},
        {"SE Imponibile totale", se[0]},
        {"SE Imposta totale", se[1]},
        {"TU Imponibile totale", tu[0]},
        {"TU Imposta totale", tu[1]}};
    for (const auto& [etichetta, valore] : attese)
        EXPECT_EQ(Voce(righe, QString::fromUtf8(etichetta)), QString::number(valore)) << etichetta;
}

// The check report of the year's file, every one of its 46 lines, each figure
// worked out from the fixture: whole units without sign, a counterpart's amounts
// summed before they are written (FA, SA, BL), one line per document elsewhere.
TEST_P(FileQuadri, ReportDiControlloCompleto) {
    ASSERT_TRUE(dir.isValid());
    Anno();
    ParametriFileSpesometro p = Tutti();
    Scrivi(p);
    const QString report = dir.path() + "/Report.txt";
    s.EseguiVerificheFileSpesometroGenerato(p.nomeFile, report);
    const QStringList righe = LeggiRighe(report);
    ASSERT_EQ(righe.size(), 4 + 46 + 1);
    const std::pair<const char*, int> attese[46] = {
        // FA: 01234567897 (C00001 and F00021), 22222222220, 33333333335 and C00005's tax code.
        {"FA Numero totale di soggetti", 4},
        {"FA Operazioni attive - Totale imponibile/non imponibile/esente", 100 + 40},
        {"FA Operazioni attive - Totale imposta", 22 + 9},
        {"FA Operazioni attive - Totale operazioni IVA non esposta", 50},
        {"FA Operazioni attive - Totale note variazione a debito", 10},
        {"FA Operazioni attive - Totale imposta note variazione a debito", 2},
        {"FA Operazioni passive - Totale imponibile/non imponibile/esente", 200 + 300 + 300},
        {"FA Operazioni passive - Totale imposta", 44 + 66 + 66},
        {"FA Operazioni passive - Totale operazioni IVA non esposta", 30},
        {"FA Operazioni passive - Totale imponib. note variazione a credito", 20},
        {"FA Operazioni passive - Totale imposta note variazione a credito", 4},
        {"SA Numero totale di soggetti", 2},
        {"SA Importo totale operazioni", 3600 + 1001000},
        {"BL Numero operazioni con paesi fiscalità privilegiata", 0},
        {"BL Numero operazioni con soggetti non residenti", 3},
        {"BL Numero acquisti di servizi con soggetti non residenti", 3},
        {"BL Importo operazioni attive imponibili/non imponibili/esenti", 1001000 + 400 + 0},
        {"BL Imposta operazioni attive imponibili/non imponibili/esenti", 110 - 22},
        {"BL Cessione beni - Importo operazioni attive non soggette IVA", 0},
        {"BL Prestazione Servizi - Importo operazioni attive non soggette IVA", 0},
        {"BL Importo operazioni attive note di variazione", 0},
        {"BL Importo operazioni passive imponibili/non imponibili/esenti", 800 + 100},
        {"BL Imposta operazioni passive imponibili/non imponibili/esenti", 176},
        {"BL Importo operazioni passive non soggette IVA", 0},
        {"BL Importo operazioni passive note di variazione", 0},
        {"BL Imposta operazioni passive note di variazione", 0},
        {"FE Numero totale di fatture", 5},
        {"FE Imponibile totale", 100 + 50 + 0 + 40 + 70},
        {"FE Imposta totale", 22 + 9 + 15},
        {"FR Numero totale di fatture", 4},
        {"FR Numero totale documenti riepilogativi", 0},
        {"FR Imponibile totale", 200 + 30 + 300 + 300},
        {"FR Imposta totale", 44 + 66 + 66},
        {"NE Numero totale note di credito", 1},
        {"NE Imponibile totale", 10},
        {"NE Imposta totale", 2},
        {"NR Numero totale note di credito", 1},
        {"NR Imponibile totale", 20},
        {"NR Imposta totale", 4},
        {"DF Importo totale operazioni", 3600 + 1000 + 1000000 + 3600 + 0},
        {"FN Imponibile totale", 1000 + 500 + 0 + 100 + 1000000},
        {"FN Imposta totale", 110 + 22},
        {"SE Imponibile totale", 800 + 100 + 0},
        {"SE Imposta totale", 176},
        {"TU Imponibile totale", 3000},
        {"TU Imposta totale", 660}};
    for (int i = 0; i < 46; ++i)
        EXPECT_EQ(righe[4 + i], QString::fromUtf8(attese[i].first).leftJustified(67) + ": " +
                                    QString::number(attese[i].second))
            << i + 1;
    EXPECT_EQ(righe.back(), QString());
}

// Another workstation's file of quadro FA (its hash), written on its own
// connection into the folder given.
RAVO_SECONDA_POSTAZIONE(FileQuadroFA) {
    clsSpesometro2013 a;
    a.cn = cn;
    ParametriFileSpesometro p = Parametri(argomenti.value(0));
    p.quadroFA = Variant(1);
    a.MakeFileTelematicoSpesometro(p);
    QFile f(p.nomeFile);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("nessun file");
    return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex());
}

// A box that lets another workstation run while it is open.
struct InterfacciaConAltraPostazione : ScriptedUserInterface {
    std::function<void()> durante;
    MsgBoxResult MsgBox(const QString& prompt, int style, const QString& title) override {
        if (durante) {
            const auto f = std::move(durante);
            durante = nullptr;
            f();
        }
        return ScriptedUserInterface::MsgBox(prompt, style, title);
    }
};

// Two workstations writing quadro FA of one year: the second waits for the
// first's rebuild, both files equal a single run's and the work tables hold one
// set of rows; while one shows a quadro warning the other runs to its end.
TEST_P(FileQuadri, DuePostazioniScrivonoFA) {
    ASSERT_TRUE(dir.isValid());
    Residenti();
    cn->SetBusyTimeout(30000);
    const auto hash = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly)
                   ? QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex())
                   : QString();
    };
    const auto righe = [&] {
        return QString::number(Conta("SELECT count(*) FROM [Spesometro2013Totali] WHERE [Anno] = 2013")) + "/" +
               QString::number(Conta("SELECT count(*) FROM [Spesometro2013Preaggregazione] WHERE [Anno] = 2013"));
    };
    QTemporaryDir d1, d2, d3;
    ParametriFileSpesometro p = Parametri(dir.path());
    p.quadroFA = Variant(1);
    Scrivi(p);
    const QString unaSola = hash(p.nomeFile), tabelle = righe();
    ASSERT_FALSE(unaSola.isEmpty());

    // The year's lock held here: the other waits, then writes the same file.
    cn->BeginTrans();
    BloccaAnnoSpesometro(cn, 2013);
    {
        SecondaPostazione b(*this, "FileQuadroFA", {d1.path()});
        EXPECT_FALSE(b.Finita(500)) << "the second workstation did not wait";
        cn->CommitTrans();
        EXPECT_EQ(b.Esito(), unaSola);
    }
    // Both at once.
    {
        SecondaPostazione b(*this, "FileQuadroFA", {d2.path()});
        ParametriFileSpesometro q = Parametri(d3.path());
        q.quadroFA = Variant(1);
        Scrivi(q);
        EXPECT_EQ(hash(q.nomeFile), unaSola);
        EXPECT_EQ(b.Esito(), unaSola);
    }
    EXPECT_EQ(righe(), tabelle);

    // SA asked for without operations: its box opens after both rebuilds committed.
    InterfacciaConAltraPostazione box;
    QString altra;
    bool finita = false;
    box.durante = [&] {
        SecondaPostazione b(*this, "FileQuadroFA", {d1.path()});
        finita = b.Finita(20000);
        altra = b.Esito();
    };
    ParametriFileSpesometro w = Parametri(d2.path());
    w.quadroFA = w.quadroSA = Variant(1);
    Scrivi(w);
    EXPECT_TRUE(finita) << "the other workstation waited for the box";
    EXPECT_EQ(altra, unaSola);
    ASSERT_EQ(box.messages.size(), 1u);
    EXPECT_TRUE(box.messages[0].prompt.contains("'Quadro SA'"));
    EXPECT_EQ(righe(), tabelle);
    setUserInterface(&interfaccia);
}

RAVO_BOTH_KINDS(FileQuadri);

// ---- The older writer on the same year ----

// The older writer's pages, "quadro:module number" each, in file order.
QStringList Numeri(const QStringList& r) {
    QStringList out;
    for (const QString& x : r)
        if (x.startsWith('C') || x.startsWith('D')) out << x.left(1) + Pos(x, 90, 91) + ":" + Pos(x, 18, 25);
    return out;
}

// All eleven quadri through both writers: every module text the same but SE's
// operator of country "37" in an ordinary communication (only the current writer
// adds column 011); the older one's pages quadro after quadro in its order, one
// running number per record kind; the same boxes; records A, B, Z the same.
TEST_P(FileQuadri, ScrittoreAnterioreStessiModuli) {
    ASSERT_TRUE(dir.isValid());
    Anno();
    ParametriFileSpesometro pc = Tutti();
    ParametriFileSpesometro pa = pc;
    pa.nomeFile = dir.path() + "/anteriore.txt";
    pa.nomeFileSegnalazioni = dir.path() + "/mai.txt";
    G corrente(s, pc);
    corrente.Esegui();
    std::vector<QString> boxCorrente;
    for (const auto& m : interfaccia.messages)
        if (!m.prompt.contains("pagina 'bianca'")) boxCorrente.push_back(m.title + ": " + m.prompt);
    interfaccia.messages.clear();
    G anteriore(s, pa, true);
    anteriore.Esegui();
    std::vector<QString> boxAnteriore;
    for (const auto& m : interfaccia.messages) boxAnteriore.push_back(m.title + ": " + m.prompt);
    EXPECT_EQ(boxAnteriore, boxCorrente);
    EXPECT_FALSE(QFile::exists(pa.nomeFileSegnalazioni));
    for (int q = 0; q < G::NumeroQuadri; ++q) {
        SCOPED_TRACE(G::Sigla(G::Quadro(q)).toStdString());
        const auto& a = anteriore.quadri[size_t(q)];
        const auto& c = corrente.quadri[size_t(q)];
        EXPECT_EQ(a.contatoreModulo, c.contatoreModulo);
        if (q != G::SE) {
            EXPECT_EQ(a.moduli, c.moduli);
            continue;
        }
        QStringList ca, cc;
        for (const QString& m : a.moduli) ca << Campi(m);
        for (const QString& m : c.moduli)
            for (const QString& f : Campi(m))
                if (!f.mid(5, 3).startsWith("011")) cc << f;
        EXPECT_EQ(ca, cc);
        bool con011 = false;
        for (const QString& m : c.moduli) con011 = con011 || m.contains(QRegularExpression("SE\\d{3}011"));
        EXPECT_TRUE(con011) << "the fixture's San Marino operator";
    }
    EXPECT_EQ(anteriore.operazioni, corrente.operazioni);
    const QStringList ra = Records(pa.nomeFile), rc = Records(pc.nomeFile);
    ASSERT_EQ(ra.size(), rc.size());
    EXPECT_EQ(ra[0], rc[0]);
    EXPECT_EQ(ra[1], rc[1]);
    EXPECT_EQ(ra.last(), rc.last());
    // Quadro after quadro in the older order, numbers running from 1 per kind.
    const QString ordine = "BL FA SA FE FR NE NR DF FN SE TU";
    QString tipo;
    int rango = -1, numero = 0;
    for (const QString& n : Numeri(ra)) {
        SCOPED_TRACE(n.toStdString());
        if (n.left(1) != tipo) {
            tipo = n.left(1);
            rango = -1;
            numero = 0;
        }
        const int r = int(ordine.indexOf(n.mid(1, 2)));
        EXPECT_GE(r, rango);
        rango = r;
        const int m = n.mid(4).toInt();
        EXPECT_TRUE(m == numero || m == numero + 1);
        numero = m;
    }
    EXPECT_EQ(anteriore.pagineC, corrente.pagineC);
    EXPECT_GT(anteriore.pagineD, 0);
}

// The older member's file of the same year, byte for byte as its golden copy.
TEST_P(FileQuadri, ScrittoreAnterioreComeIlGolden) {
    ASSERT_TRUE(dir.isValid());
    Anno();
    ParametriFileSpesometro p = Tutti();
    EXPECT_EQ(Anteriore(s, p), 0);
    QFile f(p.nomeFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray scritto = f.readAll();
    if (qEnvironmentVariableIsSet("RAVO_SCRIVI_GOLDEN"))
        QFile::copy(p.nomeFile, CartellaGolden() + "/nsp00_quadri_anteriore.txt");
    QFile g(CartellaGolden() + "/nsp00_quadri_anteriore.txt");
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(scritto, g.readAll());
    const QStringList r = Records(p.nomeFile);
    QString tipi;
    for (const QString& x : r) tipi += x.left(1);
    EXPECT_EQ(tipi, "AB" + QString(9, 'C') + QString(9, 'D') + "EZ");
    EXPECT_EQ(Pos(r.last(), 1, 51), "Z" + Blank(14) + "000000001000000009000000009000000001");
}

// Another workstation's older-writer file of quadri FA and SA (its hash).
RAVO_SECONDA_POSTAZIONE(FileAnterioreFA) {
    clsSpesometro2013 a;
    a.cn = cn;
    ParametriFileSpesometro p = Parametri(argomenti.value(0));
    p.quadroFA = p.quadroSA = Variant(1);
    Anteriore(a, p);
    QFile f(p.nomeFile);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("nessun file");
    return QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex());
}

// The older writer rebuilding FA and SA while this workstation holds the year's
// lock: it waits, then writes the file of a run alone, and the totals are one set.
TEST_P(FileQuadri, ScrittoreAnterioreDuePostazioni) {
    ASSERT_TRUE(dir.isValid());
    Anno();
    cn->SetBusyTimeout(30000);
    QTemporaryDir d1, d2;
    const auto righe = [&] {
        return QString::number(Conta("SELECT count(*) FROM [Spesometro2013Totali] WHERE [Anno] = 2013")) + "/" +
               QString::number(Conta("SELECT count(*) FROM [Spesometro2013Preaggregazione] WHERE [Anno] = 2013"));
    };
    QString unaSola;
    {
        SecondaPostazione b(*this, "FileAnterioreFA", {d1.path()});
        ASSERT_TRUE(b.Finita(20000));
        unaSola = b.Esito();
    }
    ASSERT_EQ(unaSola.size(), 40) << unaSola.toStdString();
    const QString tabelle = righe();
    cn->BeginTrans();
    BloccaAnnoSpesometro(cn, 2013);
    {
        SecondaPostazione b(*this, "FileAnterioreFA", {d2.path()});
        EXPECT_FALSE(b.Finita(500)) << "the second workstation did not wait";
        cn->CommitTrans();
        EXPECT_EQ(b.Esito(), unaSola);
    }
    EXPECT_EQ(righe(), tabelle);
}

} // namespace
