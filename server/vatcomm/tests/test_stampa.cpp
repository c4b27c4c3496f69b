// The draft of the communication against a golden file, every line measured and
// every separator checked under the "+" of its section's rule line; switches,
// titles, page lengths, and the caller's file kept whole when the draft fails.
#include "SpesometroFixture.h"
#include "runtime/RuntimeError.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace ravo;
using namespace ravo::test;

namespace {

QString CartellaGolden() { return CartellaGoldenDi(__FILE__); }

QStringList Linee(const QByteArray& b) {
    QStringList l = QString::fromUtf8(b).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
    return l;
}

// The heading's name longer than its 40 characters.
struct Azienda : DatiFiscaliProva {
    Azienda() { ragioneSociale = QStringLiteral("Ditta Prova S.r.l. con un nome lungo oltre quaranta caratteri"); }
};

struct Interruttori {
    Variant FA = 1, SA = 1, BL = 1, FE = 1, FR = 1, NE = 1, NR = 1, DF = 1, FN = 1, SE = 1, TU = 1;
};

class SpesometroStampa : public SpesometroDb {
protected:
    QTemporaryDir home;
    Azienda azienda;

    void SetUp() override {
        SpesometroDb::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(home.isValid());
        qputenv("RAVO_HOME", home.path().toUtf8());
    }
    void TearDown() override {
        qunsetenv("RAVO_HOME");
        SpesometroDb::TearDown();
    }
    QString Destinazione() const { return home.filePath(QStringLiteral("brogliaccio.txt")); }

    bool Stampa(const Variant& indiceTipo, const Variant& periodo, const Interruttori& q = {},
                const Variant& righe = 105, const QString& nome = QString()) {
        return s.MakeStampaBrogliaccioSpesometro(azienda, righe, "Studio Contabile Esempio di quaranta car",
                                                 "09876543217", nome.isEmpty() ? Destinazione() : nome, 2013,
                                                 indiceTipo, periodo, 0, q.FA, q.SA, q.BL, q.FE, q.FR, q.NE, q.NR,
                                                 q.DF, q.FN, q.SE, q.TU);
    }
    QStringList Stampate() { return Linee(LeggiFile(Destinazione())); }
    void NessunFileDiLavoro() {
        const QStringList f = QDir(home.filePath("Temp")).entryList(QDir::Files);
        EXPECT_TRUE(f.isEmpty()) << f.join(' ').toStdString();
    }

    // A company with a row for every quadro.
    void Dati() {
        cn->Execute("UPDATE [Anagrafica Clienti] SET [Persona Fisica] = 1, [Cognome] = 'Smith', [Nome] = 'John', "
                    "[Provincia nascita] = 'XX', [Data nascita] = ? WHERE [Codice Cliente] = 'C00002'",
                    {Variant(QDate(1970, 3, 5))});
        cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                    "[Codice Fiscale], [Codice Nazione]) VALUES ('F00009', 'Alfa acquisti', '01234567897', "
                    "'01234567897', 'IT')");
        cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                    "[Codice Fiscale], [Codice Nazione], [Persona Fisica], [Cognome], [Nome], [Provincia nascita], "
                    "[Località], [Indirizzo]) VALUES "
                    "('C00006', 'Senza numeri', '', '', 'IT', 0, NULL, NULL, NULL, 'Roma', NULL), "
                    "('C00007', 'Turista con un nome molto lungo', '', 'SMTJHN', 'ZE', 1, 'Smithsonian-Wellington', "
                    "'John', 'XX', 'Town', 'High St')");
        // FA, FE, FR, NE, NR: a customer and a supplier sharing a VAT number.
        Scrivi({0, "1", "C", "C00001", "00001", "10/01/2013", Variant(1), "A", 0, 1234.50, 271.59});
        Scrivi({0, "1", "C", "C00001", "00002", "11/01/2013", Variant(2), "SERIE-LUNGA", 0, 1234.50, 271.59});
        Scrivi({0, "2", "F", "F00009", "00003", "05/03/2013", Variant(3), "", 3, 999999.50, 0});
        Scrivi({0, "2", "C", "C00001", "00004", "12/02/2013", Variant(4), "A", 0, -20.5, -4.51, 0, 0, true});
        Scrivi({0, "2", "F", "F00009", "00005", "13/02/2013", Variant(5), "", 5, -30, -6.6, 0, 0, true});
        // A private with a tax code only, a subject without either (discarded).
        Scrivi({0, "3", "C", "C00005", "00006", "14/03/2013", Variant(6), "", 0, 100.20, 22.04, 0, 1});
        Scrivi({0, "3", "C", "C00006", "00007", "15/03/2013", Variant(7), "", 0, 10, 2.2});
        // Non-residents: kinds 2, 3 and 4; a San Marino purchase; a tourism operation.
        Scrivi({0, "4", "C", "C00002", "00008", "10/04/2013", Variant(8), "B", 0, 500, 0, 2, 2});
        Scrivi({0, "4", "C", "C00007", "00009", "11/04/2013", Variant(9), "", 0, 600, 0, 2, 3});
        Scrivi({0, "4", "F", "F00003", "00010", "12/04/2013", Variant(10), "", 10, 700, 0, 2, 4});
        Scrivi({0, "4", "F", "F00002", "00011", "13/04/2013", Variant(11), "", 11, 800, 0, 2, 2, false, false, false,
                false, true});
        Scrivi({0, "5", "C", "C00007", "00012", "14/05/2013", Variant(12), "", 0, 1000000.40, 0, 2, 3, false, false,
                true});
        // Rental letters on an invoice; flags of a summary, self-invoiced one.
        cn->Execute("UPDATE [Spesometro2013Riepilogato] SET [IndTipoNoleggio] = 1, [FlagDocRiepilogativo] = 1, "
                    "[FlagAutofattura] = 1, [FlagIVANonEsposta] = 1 WHERE [NumeroRegistrazione] = '00002'");
        // Black list of "T2": a customer and a supplier; San Marino of "T2".
        Scrivi({1, "T2", "C", "C00002", "00020", "10/04/2013", Variant(20), "", 0, 1234.5, 0, 2, 2, false, false,
                false, true, false, 1});
        Scrivi({1, "T2", "F", "F00003", "00021", "11/04/2013", Variant(21), "", 21, 300, 66, 2, 2, false, false,
                false, true, false, 2});
        Scrivi({2, "T2", "F", "F00002", "00022", "12/04/2013", Variant(22), "", 22, 900, 0, 2, 2, false, false, false,
                false, true});
        // Operations without invoice: a tax code with two, one without a tax code.
        bool cancel = false;
        qint32 id = 0;
        ASSERT_TRUE(s.SalvaRecordNoFattura(Variant(0), 2013, "C", "C00005", "x", "31/12/2013", 1500.49,
                                           Variant(qint16(2)), id, "WS1", 7, cancel));
        ASSERT_TRUE(s.SalvaRecordNoFattura(Variant(0), 2013, "C", "C00005", "x", "05/06/2013", 1000000,
                                           Variant(qint16(0)), id, "WS1", 7, cancel));
        ASSERT_TRUE(s.SalvaRecordNoFattura(Variant(0), 2013, "C", "C00006", "x", "05/06/2013", 40,
                                           Variant(qint16(0)), id, "WS1", 7, cancel));
    }
};

// Each section's rule line and the length of its lines as the layouts give them:
// row lines (and their heading lines) as the rule line, totals lines their own.
struct Sezione {
    const char* titolo;
    int righe;
    std::vector<int> totali;
};

// The body of a draft, section by section: every row line is as long as the rule
// line above it, with "|" exactly under each "+"; totals lines have their length.
void ControllaSezioni(const QStringList& linee, const std::vector<Sezione>& attese) {
    size_t trovate = 0;
    for (int i = 0; i < linee.size(); ++i) {
        if (!linee[i].startsWith(QLatin1String("RECORD "))) continue;
        ASSERT_LT(trovate, attese.size()) << linee[i].toStdString();
        const Sezione& z = attese[trovate++];
        SCOPED_TRACE(z.titolo);
        EXPECT_EQ(linee[i], QString::fromUtf8(z.titolo));
        const QString regola = linee[i + 1];
        EXPECT_EQ(regola.size(), z.righe);
        QList<int> piu;
        for (int c = 0; c < regola.size(); ++c) {
            if (regola[c] == QLatin1Char('+')) piu << c;
            else EXPECT_EQ(regola[c], QLatin1Char('-'));
        }
        // Up to the closing rule line: headings and rows.
        int j = i + 2;
        int regole = 1;
        for (; j < linee.size() && regole < 3; ++j) {
            if (linee[j] == regola) {
                ++regole;
                continue;
            }
            if (linee[j].startsWith(QLatin1String("OPERAZIONI SCARTATE")) || linee[j].startsWith(QLatin1String("*****")))
                continue;
            EXPECT_EQ(linee[j].size(), z.righe) << j << ": " << linee[j].toStdString();
            QList<int> barre;
            for (int c = 0; c < linee[j].size(); ++c)
                if (linee[j][c] == QLatin1Char('|')) barre << c;
            EXPECT_EQ(barre, piu) << j << ": " << linee[j].toStdString();
        }
        ASSERT_EQ(regole, 3);
        // A page break may fall between the closing rule and the totals: the page's
        // frame is passed over, never the next section's title.
        const int chiusura = j;
        while (j < linee.size() && !linee[j].contains(QLatin1String("TOTALE")) &&
               !linee[j].startsWith(QLatin1String("RECORD ")))
            ++j;
        if (j != chiusura) {
            EXPECT_TRUE(linee[chiusura].contains(QLatin1String("ELABORATO PRESSO"))) << j;
        }
        for (size_t t = 0; t < z.totali.size(); ++t) {
            ASSERT_LT(j + int(t), linee.size());
            EXPECT_EQ(linee[j + int(t)].size(), z.totali[t]) << linee[j + int(t)].toStdString();
            EXPECT_TRUE(linee[j + int(t)].contains(QLatin1String("TOTALE"))) << linee[j + int(t)].toStdString();
        }
    }
    EXPECT_EQ(trovate, attese.size());
}

// The body lines of a printed draft: the page frames (2 empty lines, 7 heading
// texts, the footer, the bar of the last page) taken away.
QStringList Corpo(const QStringList& pagina) {
    QStringList c;
    for (int i = 0; i < pagina.size(); ++i) {
        if (pagina[i].startsWith(QLatin1String("RECORD ")) || !c.isEmpty()) c << pagina[i];
    }
    while (!c.isEmpty() && (c.last().trimmed().isEmpty() || c.last().trimmed().startsWith(QLatin1Char('*')) ||
                            c.last().contains(QLatin1String("ELABORATO PRESSO"))))
        c.removeLast();
    return c;
}

TEST_P(SpesometroStampa, TuttiIQuadriComeIlGolden) {
    Dati();
    ASSERT_TRUE(Stampa(0, ""));
    NessunFileDiLavoro();
    const QByteArray scritto = LeggiFile(Destinazione());
    const QString golden = CartellaGolden() + QStringLiteral("/brogliaccio_2013.txt");
    if (qEnvironmentVariableIsSet("RAVO_WRITE_GOLDEN")) {
        QFile g(golden);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(scritto);
    }
    const QStringList attese = Linee(LeggiFile(golden)), stampate = Linee(scritto);
    ASSERT_EQ(stampate.size(), attese.size());
    for (int i = 0; i < attese.size(); ++i) {
        EXPECT_EQ(stampate[i].size(), attese[i].size()) << "line " << i;
        for (int c = 0; c < std::min(attese[i].size(), stampate[i].size()); ++c)
            if (stampate[i][c] != attese[i][c]) {
                ADD_FAILURE() << "line " << i << " column " << c + 1 << ": " << stampate[i].toStdString();
                break;
            }
    }
    EXPECT_TRUE(scritto.contains("\r\n"));
    EXPECT_FALSE(QString::fromUtf8(scritto).remove(QStringLiteral("\r\n")).contains(QLatin1Char('\n')));
    for (const QString& l : stampate) EXPECT_LE(l.size(), 131) << l.toStdString();
    ControllaSezioni(Corpo(stampate),
                     {{"RECORD FA : OPERAZIONI DOCUMENTATE DA FATTURE ESPOSTE IN FORMA AGGREGATA", 131, {131, 131}},
                      {"RECORD SA : OPERAZIONI SENZA FATTURA ESPOSTE IN FORMA AGGREGATA", 51, {51}},
                      {"RECORD BL/BL002003 : OPERAZIONI CON SOGGETTI NON RESIDENTI", 131, {131}},
                      {"RECORD BL/BL002004 : ACQUISTI DI SERVIZI DA SOGGETTI NON RESIDENTI", 131, {131}},
                      {"RECORD FE : FATTURE EMESSE", 130, {125}},
                      {"RECORD FR : FATTURE RICEVUTE", 114, {109}},
                      {"RECORD NE : NOTE DI VARIAZIONE EMESSE", 99, {94}},
                      {"RECORD NR : NOTE DI VARIAZIONE RICEVUTE", 79, {74}},
                      {"RECORD DF : OPERAZIONI SENZA FATTURA", 63, {41}},
                      {"RECORD FN : OPERAZIONI CON SOGG.NON RESIDENTI (ATTIVE)", 131, {124}},
                      {"RECORD SE : ACQUISTI DI SERVIZI DA NON RESIDENTI", 131, {124}},
                      {"RECORD TU : OPERAZIONI LEGATE AL TURISMO - ART. 3 COMMA 1 D.L. 16/2012", 131, {124}}});
}

// Three customers on one VAT number, two of them stored with a space at one end:
// the draft prints the file's one slot (3 documents, every field summed exactly and
// rounded once), and its totals are that slot's. By hand: 29300.25 + 29300.25 + 100
// = 58700.50 (58701) and 6446.25 + 6446.25 + 22 = 12914.50 (12915); rounded one by
// one they would print 58700 and 12914.
TEST_P(SpesometroStampa, UnSoggettoPerNumeroComeNelFile) {
    cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                "[Codice Fiscale], [Codice Nazione], [Tipo soggetto allegati]) VALUES "
                "('C00091', 'Primo', '00010000081 ', '', 'IT', 0), ('C00092', 'Secondo', '00010000081', '', 'IT', 0), "
                "('C00093', 'Terzo', ' 00010000081', '', 'IT', 0)");
    Scrivi({0, "1", "C", "C00091", "00001", "10/01/2013", Variant(1), "", 0, 29300.25, 6446.25});
    Scrivi({0, "1", "C", "C00092", "00002", "11/01/2013", Variant(2), "", 0, 29300.25, 6446.25});
    Scrivi({0, "1", "C", "C00093", "00003", "12/01/2013", Variant(3), "", 0, 100, 22});
    Interruttori q;
    q.SA = q.BL = q.FE = q.FR = q.NE = q.NR = q.DF = q.FN = q.SE = q.TU = 0;
    ASSERT_TRUE(Stampa(0, "", q));
    const QStringList l = Stampate();
    const auto cella = [](qint64 v, int n) { return QString::number(v).rightJustified(n); };
    const QString attiva = QStringLiteral("00010000081     |                |       3|       0|  |ATTIVO |") +
                           cella(58701, 13) + '|' + cella(12915, 13) + '|' + cella(0, 13) + '|' + cella(0, 13) + '|' +
                           cella(0, 12);
    const QString totale = QString(43, ' ') + QStringLiteral("TOTALE ATTIVO  :    ") + cella(58701, 13) + ' ' +
                           cella(12915, 13) + ' ' + cella(0, 13) + ' ' + cella(0, 13) + ' ' + cella(0, 12);
    EXPECT_EQ(l.filter(QStringLiteral("00010000081")), QStringList{attiva});
    EXPECT_EQ(l.filter(QStringLiteral("TOTALE ATTIVO")), QStringList{totale});
}

// A customer's number stored with a byte-order mark first (pasted from a document that
// begins with one): its slot is the one its rows are read by, so its count and amounts
// are printed and summed, not lost (the file refuses the number, naming the mark).
TEST_P(SpesometroStampa, NumeroConUnMarchioDiOrdineNonPerdeGliImporti) {
    cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [Partita Iva], "
                "[Codice Fiscale], [Codice Nazione], [Tipo soggetto allegati]) VALUES ('C00091', 'Primo', ?, '', 'IT', 0)",
                {Variant(QStringLiteral("\uFEFF00010000081"))});
    Scrivi({0, "1", "C", "C00091", "00001", "10/01/2013", Variant(1), "", 0, 30360, 6655});
    Interruttori q;
    q.SA = q.BL = q.FE = q.FR = q.NE = q.NR = q.DF = q.FN = q.SE = q.TU = 0;
    ASSERT_TRUE(Stampa(0, "", q));
    const QStringList l = Stampate();
    const auto cella = [](qint64 v, int n) { return QString::number(v).rightJustified(n); };
    const QStringList slot = l.filter(QStringLiteral("00010000081"));
    ASSERT_EQ(slot.size(), 1) << l.join('\n').toStdString();
    EXPECT_TRUE(slot[0].contains(QStringLiteral("|       1|       0|  |ATTIVO |") + cella(30360, 13) + '|' +
                                 cella(6655, 13) + '|'))
        << slot[0].toStdString();
    const QString totale = QString(43, ' ') + QStringLiteral("TOTALE ATTIVO  :    ") + cella(30360, 13) + ' ' +
                           cella(6655, 13) + ' ' + cella(0, 13) + ' ' + cella(0, 13) + ' ' + cella(0, 12);
    EXPECT_EQ(l.filter(QStringLiteral("TOTALE ATTIVO")), QStringList{totale});
}

// Single cells of the fixture: rounding once per amount, totals of rounded amounts,
// dates, marks, cut texts and "*" for an amount wider than its cell.
TEST_P(SpesometroStampa, CelleDelleSezioni) {
    Dati();
    ASSERT_TRUE(Stampa(0, ""));
    const QStringList l = Stampate();
    const auto riga = [&](const QString& inizio, const QString& contiene = QString()) {
        for (const QString& r : l)
            if (r.startsWith(inizio) && r.contains(contiene)) return r;
        return QStringLiteral("<none>");
    };
    // The k-th cell of a row line (cells never hold "|").
    const auto cella = [](const QString& r, int k) { return r.split(QLatin1Char('|')).value(k, QStringLiteral("<none>")); };
    struct Caso {
        const char* nome;
        QString valore, atteso;
    };
    const QString fe1 = riga("     |01234567897", "1 A"), fe2 = riga("X    |01234567897");
    const QString feTot = riga(QString(90, ' ') + "TOTALE :");
    const QString ne = riga("01234567897     |01234567897", "4 A");
    const QString fr = riga("     |01234567897     |05/03/13");
    const QString df = riga("RSSNNA70A41Z133Y|31/12/13");
    const QString dfMilione = riga("RSSNNA70A41Z133Y|05/06/13");
    const QString tu = riga("Smithsonian-Welli");
    const QString bl3 = riga("Offshore Ltd         |");
    const QString fn2 = riga("                |    Bay Street 3");
    const QString seTitano = riga("                |                |  037");
    const QString sa = riga("RSSNNA70A41Z133Y|     ");
    const Caso casi[] = {
        {"FE imponibile 1234.50", cella(fe1, 9), "         1235"},
        {"FE imposta 271.59", cella(fe1, 10), "          272"},
        // 1235 + 1235 + 100 + 10 and 272 + 272 + 22 + 2: sums of rounded amounts
        // (the raw ones round to 2579 and 567).
        {"FE totali di arrotondati", feTot.mid(98), "         2580           568"},
        {"FE data e spazi", cella(fe1, 6), "10/01/13  "},
        {"FE D.RI.", cella(fe2, 0), "X    "},
        {"FE IVA non esp.", cella(fe2, 3), "X           "},
        {"FE Nol.", cella(fe2, 4), "A   "},
        {"FE Autof.", cella(fe2, 5), "X     "},
        {"FE senza flag", cella(fe1, 0) + cella(fe1, 3) + cella(fe1, 5), QString(23, ' ')},
        {"FE Num.Fatt. tagliato", cella(fe2, 8), "2 SERIE-LU"},
        {"FE C.I. vuoto", cella(fe1, 11), "    "},
        {"NE -20.5", cella(ne, 5), "          -21"},
        {"NE -4.51", cella(ne, 6), "           -5"},
        {"FR 999999.50 marcato", cella(fr, 10), "   X"},
        {"FR 999999.50 arrotondato", cella(fr, 8), "      1000000"},
        {"DF 1500.49", cella(df, 2), "         1500"},
        {"DF noleggio a destra", cella(df, 3), "         B"},
        {"DF C.I. vuoto", cella(df, 4), "          "},
        {"DF 1000000 marcato", cella(dfMilione, 4), "         X"},
        {"TU 1000000.40 marcato", cella(tu, 10), "     X"},
        {"TU cognome tagliato", cella(tu, 0), "Smithsonian-Welli"},
        {"BL nascita 05/03/70", cella(bl3, 4), "05/03/70      "},
        {"FN indirizzo a destra", cella(fn2, 1), "    Bay Street 3"},
        {"SE codice operatore", cella(seTitano, 7), "SM99999       "},
        {"SA conteggio", cella(sa, 1), "               2"},
        {"SA 1500.49 + 1000000", cella(sa, 2), "          1001500"},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.valore, c.atteso);
    }
}

// Switches: only a 1 prints a section; every switch 0 leaves one page of the empty
// line, the bar and the footer.
TEST_P(SpesometroStampa, Interruttori) {
    Dati();
    for (const Variant& v : {Variant(0), Variant(""), Variant(2), Variant(true), Variant::null()}) {
        SCOPED_TRACE(vb::AsText(v).toStdString());
        Interruttori q{v, v, v, v, v, v, v, v, v, v, v};
        ASSERT_TRUE(Stampa(0, "", q, 30));
        const QStringList l = Stampate();
        ASSERT_EQ(l.size(), 30);
        EXPECT_EQ(l[2], "                                       B R O G L I A C C I O     S P E S O M E T R O");
        EXPECT_EQ(l[7], " ANNO DI RIFERIMENTO     : 2013");
        EXPECT_EQ(l[9], QString()) << "the one empty body line";
        EXPECT_FALSE(l.join('\n').contains("RECORD"));
        EXPECT_TRUE(l[27].endsWith('*')) << l[27].toStdString();
        EXPECT_EQ(l[28], "************************  ELABORATO PRESSO : Studio Contabile Esempio di quaranta car P. "
                         "IVA: 09876543217  ************************");
        EXPECT_EQ(l[28].size(), 131);
    }
    Interruttori soloFR{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(Stampa(0, "", soloFR));
    const QStringList l = Stampate();
    EXPECT_EQ(l[9], QString());
    EXPECT_EQ(l[10], QString());
    EXPECT_EQ(l[11], "RECORD FR : FATTURE RICEVUTE");
    EXPECT_EQ(l.filter(QRegularExpression("^RECORD ")).size(), 1);
}

// The kinds of print: titles, BL blocks and the SE rows of their own communication.
TEST_P(SpesometroStampa, TipiDiStampa) {
    Dati();
    Interruttori blSe{0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0};
    ASSERT_TRUE(Stampa(1, "T2", blSe));
    QStringList l = Stampate();
    EXPECT_EQ(l[2], "                                BROGLIACCIO OPERAZIONI BLACK LIST - PERIODO : T2/2013");
    EXPECT_EQ(l[2].size(), 85);
    QStringList sezioni = l.filter(QRegularExpression("^RECORD "));
    EXPECT_EQ(sezioni, (QStringList{"RECORD BL/BL002002 : OPERAZIONI CON PAESE CON FISCALITA' PRIVILEGIATA",
                                    "RECORD SE : ACQUISTI DI SERVIZI DA NON RESIDENTI"}));
    const QStringList bl = l.filter(QRegularExpression("\\|(ATT|PAS)\\|"));
    ASSERT_EQ(bl.size(), 4) << l.join('\n').toStdString();
    for (const QString& r : bl) EXPECT_EQ(r.size(), 131) << r.toStdString();
    EXPECT_TRUE(bl[0].startsWith("Offshore Ltd    |Isola          |     |Smith      |05/03/70    |XX   |ATT|     1235"))
        << bl[0].toStdString();
    EXPECT_TRUE(bl[3].endsWith("|PAS|      300|      66|        0|         |        0|       0")) << bl[3].toStdString();
    const QString totAtt = l.filter("TOTALE  ATTIVO  :").value(0), totPas = l.filter("TOTALE  PASSIVO :").value(0);
    EXPECT_EQ(totAtt, QString(57, ' ') + "TOTALE  ATTIVO  :     1235        0         0         0         0        0");
    EXPECT_EQ(totPas, QString(57, ' ') + "TOTALE  PASSIVO :      300       66         0                   0        0");

    ASSERT_TRUE(Stampa(2, "T2", blSe));
    l = Stampate();
    EXPECT_EQ(l[2], "                                BROGLIACCIO ACQUISTI R.S.M. - PERIODO : T2/2013");
    sezioni = l.filter(QRegularExpression("^RECORD "));
    EXPECT_EQ(sezioni, (QStringList{"RECORD SE : ACQUISTI DA OPERATORI DI SAN MARINO"}));
    const QStringList se = l.filter("Fornitore Titano");
    ASSERT_EQ(se.size(), 1);
    EXPECT_TRUE(se[0].contains("|          900|")) << se[0].toStdString();

    ASSERT_TRUE(Stampa(3, "", blSe));
    l = Stampate();
    EXPECT_EQ(l[2], QString());
    EXPECT_TRUE(l.filter("BL0020").isEmpty());
}

// Bad calls end in an error and leave the caller's file and Temp as they were.
TEST_P(SpesometroStampa, ErroriLascianoIlFile) {
    Dati();
    {
        QFile f(Destinazione());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stampa precedente\r\n");
    }
    struct Caso {
        const char* nome;
        Variant righe;
        QString nome_file;
        int errore;
    };
    const Caso casi[] = {
        {"11 righe per pagina", 11, QString(), 5},
        {"cartella inesistente", 105, home.filePath("manca/brogliaccio.txt"), 75},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        try {
            Stampa(0, "", {}, c.righe, c.nome_file);
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), c.errore);
        }
        EXPECT_EQ(LeggiFile(Destinazione()), QByteArray("stampa precedente\r\n"));
        EXPECT_FALSE(QFileInfo::exists(home.filePath("manca")));
        NessunFileDiLavoro();
    }
    EXPECT_TRUE(Stampa(0, "", {}, 12));
}

// A failure in the SE section, after FA to DF have been written: the caller's file
// keeps its content and no work file stays in Temp; without SE the same data prints.
TEST_P(SpesometroStampa, ErroreNellaSezioneSE) {
    Dati();
    {
        QFile f(Destinazione());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stampa precedente\r\n");
    }
    // Of the sections asked for, SE alone reads the countries' codes.
    cn->Execute("ALTER TABLE [Nazioni] RENAME COLUMN [Codice UIC] TO [Codice UIC altrove]");
    Interruttori senzaFornitori{1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 0};
    EXPECT_THROW(Stampa(0, "", senzaFornitori), RuntimeError);
    EXPECT_EQ(LeggiFile(Destinazione()), QByteArray("stampa precedente\r\n"));
    NessunFileDiLavoro();
    senzaFornitori.SE = 0;
    EXPECT_TRUE(Stampa(0, "", senzaFornitori));
    EXPECT_EQ(Stampate().filter(QRegularExpression("^RECORD ")).size(), 7);
}

// An amount of 14 digits fills its 13-character cell with "*", never with its first
// digits; the line keeps its length.
TEST_P(SpesometroStampa, ImportoPiuLargoDellaCella) {
    Scrivi({0, "1", "C", "C00001", "00001", "10/01/2013", Variant(1), "", 0, 12345678901234.0, -2.5});
    Interruttori soloFE{0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(Stampa(0, "", soloFE));
    const QStringList l = Stampate();
    const QStringList righe = l.filter("|01234567897     |");
    ASSERT_EQ(righe.size(), 1);
    EXPECT_EQ(righe[0].size(), 130);
    EXPECT_EQ(righe[0].split('|').mid(9), (QStringList{QString(13, '*'), "           -3", "   X"}));
    EXPECT_EQ(l.filter("TOTALE :").value(0).mid(98), QString(13, '*') + "            -3");
}

RAVO_BOTH_KINDS(SpesometroStampa);

} // namespace
