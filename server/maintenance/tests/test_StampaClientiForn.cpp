// The customer and supplier balance listing on both kinds: the work table for each
// range, filter and selection, with its grand total; the refusals; the text print
// against a golden file, its pagination and page numbers, its work file; the work
// table and the text print holding the same rows.
#include "ListinoSaldiFixture.h"
#include "core/ProgramFolder.h"
#include "maintenance/clsStampaClientiForn.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScritturaFile.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace ravo;

namespace {

// The order of these columns is the order of the fields in the expected rows below, such as kAlfa;
// changing one means changing the other.
const QString kColonneClientiFornitori =
    QStringLiteral("[Codice], [Descrizione], [SaldoIniziale], [DareProgressivo], [AvereProgressivo], "
                   "[DarePeriodo], [AverePeriodo], [SaldoAttualeAssoluto], [DareAvereSaldoAttuale]");

// The compiler may give __FILE__ as a relative path, which would then depend on the current
// folder. It is resolved from two levels above the executable instead.
QString CartellaGolden() {
    QString sorgente = QStringLiteral(__FILE__);
    if (QFileInfo(sorgente).isRelative())
        sorgente = QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../..")).filePath(sorgente);
    return QFileInfo(sorgente).dir().filePath(QStringLiteral("golden"));
}

// A file that cannot be opened reads as "<missing>" and not as empty, so a comparison with an
// empty or absent result cannot pass by accident.
QByteArray Leggi(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The selections of one run; the period runs from `da` to `a`.
struct Sel {
    // The defaults stand for the widest run: customers, by code, no bounds or filters, every
    // balance, blank date masks. A test names only the members it changes, and designated
    // initializers must follow the order of declaration.
    const char* ind = "C";
    const char *daCodice = "", *aCodice = "", *sottoconto = "", *agente = "", *zona = "";
    bool perNome = false;
    const char* saldi = "T";
    const char *da = "__/__/____", *a = "__/__/____";
};

// Runs the same selections through two outputs, the work table with Tabella and the text file with
// Testo, so that both can be checked against the same rows.
class StampaClientiForn : public test::ListinoSaldi {
protected:
    clsStampaClientiForn stampa;
    // An empty Variant for the arguments these tests leave out.
    const Variant nessuno;

    void SetUp() override {
        ListinoSaldi::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        stampa.cn = cn;
        Compattato();
        // Each customer covers a case. 000100 alone has compacted balances; 000300 has a
        // lower-case name and another sub-account; 000400 is named just "C", the upper bound of
        // the name range; 000500 has no zone; 000600 has a name longer than the print column, with
        // trailing blanks; 000700 has no movement.
        cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [SottocontoApparten], "
                    "[Codice Zona], [Cod Agente], [SaldoInizProgress], [SaldoDareProgress], [SaldoAvereProgress]) VALUES "
                    "('000100', 'Alfa S.p.A.', '0301001', 'N', '000001', 200, 50, 20), "
                    "('000200', 'Beta', '0301001', 'S', '000002', 0, 0, 0), "
                    "('000300', 'bianchi', '0301002', 'N', '000002', 0, 0, 0), "
                    "('000400', 'C', '0301001', 'N', '', 0, 0, 0), "
                    "('000500', 'Caio Srl', '0301001', '', '000001', 0, 0, 0), "
                    "('000600', 'Dell''Orto Giovanni Battista Costruzioni   ', '0301001', 'N', '000001', 0, 0, 0), "
                    "('000700', 'Zeta', '0301001', 'N', '000001', 0, 0, 0)");
        // The code is the same as that of a customer, so a listing that ignored the indicator
        // would mix the two.
        cn->Execute("INSERT INTO [Anagrafica Fornitori] ([Codice Cliente], [Ragione Sociale], [SottocontoApparten]) VALUES "
                    "('000100', 'Fornitore Uno', '0401001')");
        // Flagged as an opening line, so its 100 joins the opening balance and stays out of the
        // period's debit.
        Movimento("0301001", "D", "100", "02/01/2024", "C", "000100", "1");
        Movimento("0301001", "D", "30", "15/02/2024", "C", "000100");
        Movimento("0301001", "A", "10", "15/03/2024", "C", "000100");
        Movimento("0301002", "D", "999", "15/03/2024", "C", "000100"); // not its own sub-account
        Movimento("0301001", "A", "150", "15/02/2024", "C", "000200");
        Movimento("0301002", "D", "10", "15/02/2024", "C", "000300");
        // This line and the next cancel out: customer 000400 has movements but a zero balance,
        // which separates "no balance" from "no movement".
        Movimento("0301001", "D", "5", "15/02/2024", "C", "000400");
        Movimento("0301001", "A", "5", "16/02/2024", "C", "000400");
        Movimento("0301001", "A", "10", "15/02/2024", "C", "000500");
        Movimento("0301001", "D", "1234.5", "15/02/2024", "C", "000600");
        Movimento("0401001", "A", "40", "15/02/2024", "F", "000100");
    }

    // Returns the listing's own answer and passes totale and lettera straight through, so a test
    // can see whether they were touched.
    bool Tabella(const Sel& s, const QString& clientName, double& totale, QString& lettera, Variant* daDopo = nullptr) {
        // A named variable and not a temporary, because the listing may replace an empty start
        // date with the one it worked out.
        Variant da{QString::fromLatin1(s.da)};
        const bool r = stampa.MakeStampaContabileClientiFornitori(
            barra, clientName, saldi, prog, nessuno, nessuno, nessuno, nessuno, nessuno, da, Variant(s.a),
            Variant(s.ind), Variant(s.daCodice), Variant(s.aCodice), Variant(s.sottoconto), Variant(s.agente),
            Variant(s.zona), s.perNome, Variant(s.saldi), totale, lettera);
        // Copied whatever the result is, but not when the call throws.
        if (daDopo) *daDopo = da;
        return r;
    }
    // The start date worked out by the print is not handed back. The lines per page stay a
    // Variant, so that tests can pass numbers, texts and an empty value.
    void Testo(const Sel& s, const QString& file, const Variant& righe) {
        Variant da{QString::fromLatin1(s.da)};
        stampa.StampaContabileClientiFornitori(
            barra, saldi, prog, Variant(QStringLiteral("Ditta Prova S.p.A.").leftJustified(40)),
            Variant(QStringLiteral("Studio Elaborazioni S.r.l.").leftJustified(40)), Variant(QStringLiteral("01234567890")),
            Variant(file), nessuno, Variant(vb::DateSerial(2024, 12, 31)), da, Variant(s.a), Variant(s.ind),
            Variant(s.daCodice), Variant(s.aCodice), Variant(s.sottoconto), Variant(s.agente), Variant(s.zona), s.perNome,
            Variant(s.saldi), righe);
    }
    QStringList Righe(const QString& clientName) {
        return ListinoSaldi::Righe(clsStampaClientiForn::TabellaElaborazione, clientName, kColonneClientiFornitori);
    }
    // The files lying in the work folder at this moment; a folder that does not exist gives an
    // empty list, the same as one left empty.
    QStringList FileTemp() const { return QDir(TempFolder()).entryList(QDir::Files); }
    // The text after the last line end is an empty piece, not a line. It is dropped so that a page
    // of 110 lines counts 110.
    static QStringList Linee(const QByteArray& testo) {
        QStringList l = QString::fromUtf8(testo).split(QStringLiteral("\r\n"));
        if (!l.isEmpty() && l.last().isEmpty()) l.removeLast();
        return l;
    }
};

// Opening 200 compacted plus 100 from the opening line makes 300; with 50 and 20 compacted, 30 and
// 10 in the period, the balance is 300 + 50 - 20 + 30 - 10 = 350, debit. The 999 on the other
// sub-account is left out.
const char* const kAlfa = "000100|Alfa S.p.A.|300|50|20|30|10|350|D";
const char* const kBeta = "000200|Beta|0|0|0|0|150|150|A";
const char* const kBianchi = "000300|bianchi|0|0|0|10|0|10|D";
// A zero balance has a blank in place of the letter, and the blank is part of the expected text.
const char* const kC = "000400|C|0|0|0|5|5|0| ";
const char* const kCaio = "000500|Caio Srl|0|0|0|0|10|10|A";
// The stored name ends in three blanks that the listing removes; the double apostrophe in the
// INSERT is only SQL quoting.
const char* const kDellOrto = "000600|Dell'Orto Giovanni Battista Costruzioni|0|0|0|1234.5|0|1234.5|D";
const char* const kZeta = "000700|Zeta|0|0|0|0|0|0| ";

// One run: the selections, the rows expected in order, and the grand total as an absolute amount
// with its letter.
struct CasoClientiFornitori {
    const char* nome;
    Sel sel;
    QStringList righe;
    double totale;
    const char* lettera;
};

// The grand total is the sum of the signed balances. For the whole list: 350 - 150 + 10 + 0 - 10 +
// 1234.5 = 1434.5, debit. For codes 000200 to 000400: -150 + 10 + 0 = -140, given as 140 with "A".
TEST_P(StampaClientiForn, SelectionsBalancesAndGrandTotal) {
    // In the name range, "bianchi" stays out because lower case sorts past the bound "C", and
    // "Caio Srl" because it is longer than "C" itself. With a start of 01/02/2024 the compacted
    // balances and the January opening line do not count, which leaves 30 - 10 = 20.
    const std::vector<CasoClientiFornitori> casi = {
        {"by code, no bounds, every row", {}, {kAlfa, kBeta, kBianchi, kC, kCaio, kDellOrto, kZeta}, 1434.5, "D"},
        {"by name from B to C: B names and C itself, case matters", {.daCodice = "B", .aCodice = "C", .perNome = true},
         {kBeta, kC}, 150, "A"},
        {"by name, no bounds: name order", {.perNome = true}, {kAlfa, kBeta, kBianchi, kC, kCaio, kDellOrto, kZeta},
         1434.5, "D"},
        {"code range", {.daCodice = "000200", .aCodice = "000400"}, {kBeta, kBianchi, kC}, 140, "A"},
        {"three filters together", {.sottoconto = "0301001", .agente = "000001", .zona = "N"}, {kAlfa, kDellOrto, kZeta},
         1584.5, "D"},
        {"zone alone matches only that zone", {.zona = "S"}, {kBeta}, 150, "A"},
        {"selection D leaves out zero balances", {.saldi = "D"}, {kAlfa, kBeta, kBianchi, kCaio, kDellOrto}, 1434.5, "D"},
        {"selection > keeps debit balances", {.saldi = ">"}, {kAlfa, kBianchi, kDellOrto}, 1594.5, "D"},
        {"selection < keeps credit balances", {.saldi = "<"}, {kBeta, kCaio}, 160, "A"},
        {"grand total 0 reads D", {.daCodice = "000400", .aCodice = "000400"}, {kC}, 0, "D"},
        {"any other start: no progressives",
         {.daCodice = "000100", .aCodice = "000100", .da = "01/02/2024", .a = "31/12/2024"},
         {"000100|Alfa S.p.A.|0|0|0|30|10|20|D"}, 20, "D"},
        {"suppliers", {.ind = "F"}, {"000100|Fornitore Uno|0|0|0|0|40|40|A"}, 40, "A"},
    };
    for (const CasoClientiFornitori& c : casi) {
        SCOPED_TRACE(c.nome);
        // Values no case expects, so a run that failed to set the total or the letter would be
        // noticed.
        double totale = -1;
        QString lettera = QStringLiteral("?");
        EXPECT_TRUE(Tabella(c.sel, QStringLiteral("PC1"), totale, lettera));
        // The cases share one tag, so equality here also shows that a run replaces the rows of the
        // one before.
        EXPECT_EQ(Righe(QStringLiteral("PC1")), c.righe);
        EXPECT_DOUBLE_EQ(totale, c.totale);
        EXPECT_EQ(lettera, QLatin1String(c.lettera));
        EXPECT_EQ(barra.testi.last(), QStringLiteral("Operazione completata"));
    }
    // Checked once after the loop: none of the cases may have shown a message.
    EXPECT_TRUE(ui.messages.empty());
}

// The start date travels back through the argument: compaction on 31/12/2023 gives 01/01/2024.
TEST_P(StampaClientiForn, EmptyStartTakesTheDayAfterTheCompaction) {
    double totale = 0;
    QString lettera;
    Variant da;
    ASSERT_TRUE(Tabella({.daCodice = "000100", .aCodice = "000100"}, QStringLiteral("PC1"), totale, lettera, &da));
    EXPECT_EQ(vb::AsText(da), QStringLiteral("01/01/2024"));
    // Without a compaction date the mask comes back unchanged and the compacted 200, 50 and 20 are
    // not used: 100 from the opening line + 30 - 10 = 120.
    cn->Execute("DELETE FROM [Progressivi Azienda Ravo]");
    ASSERT_TRUE(Tabella({.daCodice = "000100", .aCodice = "000100"}, QStringLiteral("PC1"), totale, lettera, &da));
    EXPECT_EQ(vb::AsText(da), QStringLiteral("__/__/____"));
    EXPECT_EQ(Righe(QStringLiteral("PC1")), QStringList{"000100|Alfa S.p.A.|100|0|0|30|10|120|D"});
}

TEST_P(StampaClientiForn, NothingListedEmptyArchiveAndBadIndicator) {
    double totale = 0;
    QString lettera;
    // Two workstation tags are filled with the same seven rows; PC2 is then the witness that runs
    // for PC1 leave other tags alone.
    ASSERT_TRUE(Tabella({}, QStringLiteral("PC1"), totale, lettera));
    ASSERT_TRUE(Tabella({}, QStringLiteral("PC2"), totale, lettera));

    // No row past the selection: True, no row, the caller's totals untouched.
    totale = 123.25;
    // Marker values that the listing would not produce, to prove that they are not written.
    // Customer 000400 has balance 0, so the selection ">" leaves nothing to list.
    lettera = QStringLiteral("X");
    EXPECT_TRUE(Tabella({.daCodice = "000400", .aCodice = "000400", .saldi = ">"}, QStringLiteral("PC1"), totale, lettera));
    EXPECT_TRUE(Righe(QStringLiteral("PC1")).isEmpty());
    EXPECT_EQ(totale, 123.25);
    EXPECT_EQ(lettera, QStringLiteral("X"));

    // An indicator that is neither C nor F is refused before anything is deleted.
    for (const char* ind : {"", "c", "X"}) {
        // A lower-case "c" is among the refused values: the indicator is not folded to upper case.
        SCOPED_TRACE(ind);
        EXPECT_THROW(Tabella({.ind = ind}, QStringLiteral("PC2"), totale, lettera), RuntimeError);
        // The refused call used the tag PC2 itself, so the seven rows still there show that the
        // refusal came before the deletion.
        EXPECT_EQ(Righe(QStringLiteral("PC2")).size(), 7);
    }

    // Empty archive: False after the message, this workstation's rows gone, the
    // other's kept.
    cn->Execute("DELETE FROM [Anagrafica Clienti]");
    EXPECT_FALSE(Tabella({}, QStringLiteral("PC1"), totale, lettera));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Nessun dato da stampare."));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Stampa anagrafica piano dei conti."));
    // The mask 0x70 isolates the icon part of the message style, so the buttons do not enter the
    // comparison.
    EXPECT_EQ(ui.messages[0].style & 0x70, vbExclamation);
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_TRUE(Righe(QStringLiteral("PC1")).isEmpty());
    EXPECT_EQ(Righe(QStringLiteral("PC2")).size(), 7);
}

// The body lines of a text print read back as the work table's rows: code, name
// (28 characters), the six amounts and the letter.
QString Dx(const char* testo, int larghezza) { return QString::fromLatin1(testo).rightJustified(larghezza); }

// Undoes the fixed-width layout, so a print can be compared with the work table. Columns, counted
// from 0: code 0 to 5, name 7 to 34, then amounts of 15, 18, 16, 15, 15 and 15 characters from 35
// to 128, a blank, and the letter at 130.
QStringList RigheDelTesto(const QStringList& linee) {
    QStringList righe;
    // Thousands points go first, then the decimal comma becomes a point. In the other order the
    // decimal point would be removed as well: "1.234,50" must end as 1234.5.
    auto importo = [](const QString& t) {
        return Currency::fromDecimalText(t.trimmed().remove(QLatin1Char('.')).replace(QLatin1Char(','), QLatin1Char('.')))
            .toDecimalText();
    };
    for (const QString& l : linee) {
        // Heading lines can be 131 wide too, so width alone is not enough: a body row also starts
        // with a digit and has a blank after its six-character code. The total line starts with a
        // letter and is passed over.
        if (l.size() != 131 || l.at(6) != QLatin1Char(' ') || !l.at(0).isDigit()) continue;
        QStringList c{l.mid(0, 6).trimmed(), l.mid(7, 28).trimmed()};
        for (const auto& [da, n] : {std::pair{35, 15}, {50, 18}, {68, 16}, {84, 15}, {99, 15}, {114, 15}})
            c << importo(l.mid(da, n));
        // Not trimmed: the blank of a zero balance must match the blank in the work table.
        c << l.mid(130, 1);
        righe << c.join(QLatin1Char('|'));
    }
    return righe;
}

// Compares the whole file first, then names the layout rules one at a time, so a failure points at
// the rule that broke.
TEST_P(StampaClientiForn, TextPrintMatchesTheGoldenFile) {
    // A negative opening and an amount too wide for its column.
    Movimento("0301001", "A", "25", "03/01/2024", "C", "000500", "1");
    cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [SottocontoApparten]) "
                "VALUES ('000800', 'Gamma grandi opere', '0301001')");
    Movimento("0301001", "D", "1234567890", "15/02/2024", "C", "000800");
    const QString file = home.filePath(QStringLiteral("StamClFo.txt"));
    Testo({}, file, Variant(110));
    const QByteArray scritto = Leggi(file);
    const QString golden = CartellaGolden() + QStringLiteral("/clienti.txt");
    // With this variable set, the present output becomes the golden file and the comparison after
    // it holds by construction; the layout checks further down still apply. Look at the new file
    // before keeping it.
    if (qEnvironmentVariableIsSet("RAVO_WRITE_GOLDEN")) {
        QFile g(golden);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(scritto);
    }
    EXPECT_EQ(QString::fromUtf8(scritto), QString::fromUtf8(Leggi(golden)));
    const QStringList linee = Linee(scritto);
    ASSERT_EQ(linee.size(), 110);
    // Indexes count from 0, the message from 1. These are the lines drawn at full width; the two
    // checked below are shorter because they are not padded to the edge.
    for (int i : {2, 3, 4, 7, 8, 9, 10, 18, 19, 109}) EXPECT_EQ(linee[i].size(), 131) << "line " << i + 1;
    EXPECT_EQ(linee[3].right(14), QStringLiteral("Pag:     1 ==="));
    EXPECT_EQ(linee[5].size(), 125);
    EXPECT_EQ(linee[6].size(), 87);
    EXPECT_TRUE(linee[5].contains(QStringLiteral("Dalla data : 01/01/2024   Alla data : Finale       ")));
    EXPECT_TRUE(FileTemp().isEmpty()) << FileTemp().join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(barra.testi.last(), QStringLiteral("Operazione completata"));
    // An amount wider than its column fills it with stars, never shows its first digits.
    EXPECT_EQ(linee[17].mid(84, 15), QString(15, QLatin1Char('*')));
    // The balance overflows in the same way, but its letter is still printed after the stars.
    EXPECT_EQ(linee[17].mid(114, 17), QString(15, QLatin1Char('*')) + QStringLiteral(" D"));
    // Index 14 is the fifth customer, 000500, whose only opening entry is the credit of 25 added
    // above.
    EXPECT_EQ(linee[14].mid(35, 15), QStringLiteral("         -25,00")) << "a negative opening keeps its sign";
}

// Follows the page arithmetic: of 110 lines, ten are heading and one is the foot, which leaves 99
// for the body.
TEST_P(StampaClientiForn, PagesBarredLinesAndPageNumbers) {
    cn->Execute("DELETE FROM [Anagrafica Clienti]");
    for (int i = 1; i <= 250; ++i)
        cn->Execute("INSERT INTO [Anagrafica Clienti] ([Codice Cliente], [Ragione Sociale], [SottocontoApparten]) "
                    "VALUES (?, ?, '0301001')",
                    {Variant(QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'))),
                     Variant(QStringLiteral("Cliente %1").arg(i))});
    const QString file = home.filePath(QStringLiteral("StamClFo.txt"));
    // The number of lines is given as text here and as a number in the other prints; both forms
    // must be accepted.
    Testo({}, file, Variant(QStringLiteral("110")));
    QStringList linee = Linee(Leggi(file));
    // 250 rows, a rule and the total make 252 body lines: 99 + 99 + 54, so three full pages.
    ASSERT_EQ(linee.size(), 330);
    // Two pages of 110 lines are skipped. The first row of the third page is then customer 99 + 99
    // + 1 = 199.
    const QStringList terza = linee.mid(220);
    EXPECT_EQ(terza[3].right(14), QStringLiteral("Pag:     3 ==="));
    EXPECT_EQ(terza[10].toStdString(), (QStringLiteral("000199 ") + QStringLiteral("Cliente 199").leftJustified(28) +
                                         Dx("0,00", 15) + Dx("0,00", 18) + Dx("0,00", 16) + Dx("0,00", 15) +
                                         Dx("0,00", 15) + Dx("0,00", 15) + QStringLiteral("  "))
                                            .toStdString());
    // The last 52 customers fill indexes 10 to 61, so the rule falls at 62 and the total at 63.
    EXPECT_TRUE(terza[62].startsWith(QStringLiteral("-----")));
    EXPECT_TRUE(terza[63].startsWith(QStringLiteral("T O T A L E")));
    // The 45 lines left free between the total and the foot are barred by a diagonal of stars,
    // from column 86 on the first to column 130, the right edge, on the last.
    for (int i = 0; i < 45; ++i) EXPECT_EQ(terza[64 + i], QString(86 + i, QLatin1Char(' ')) + QLatin1Char('*'));
    EXPECT_TRUE(terza[109].contains(QStringLiteral("ELABORATO PRESSO : Studio Elaborazioni")));

    // Twelve is the smallest page allowed: ten heading lines, one body line and the foot. The 252
    // body lines therefore take 252 pages, and page 12 holds customer 12.
    Testo({}, file, Variant(12));
    linee = Linee(Leggi(file));
    ASSERT_EQ(linee.size(), 252 * 12);
    EXPECT_EQ(linee[11 * 12 + 3].right(14), QStringLiteral("Pag:    12 ==="));
    EXPECT_EQ(linee[11 * 12 + 10].left(6), QStringLiteral("000012"));
}

// Ties the two outputs together over different selections, without expected rows of its own: the
// work table is the reference for the print.
TEST_P(StampaClientiForn, TextPrintAndWorkTableHoldTheSameRows) {
    const QString file = home.filePath(QStringLiteral("StamClFo.txt"));
    for (const Sel& s : {Sel{}, Sel{.daCodice = "B", .aCodice = "C", .perNome = true}, Sel{.perNome = true, .saldi = "<"},
                         Sel{.sottoconto = "0301001", .zona = "N", .da = "01/02/2024"}, Sel{.ind = "F"}}) {
        double totale = 0;
        QString lettera;
        ASSERT_TRUE(Tabella(s, QStringLiteral("PC1"), totale, lettera));
        QStringList attese;
        for (const QString& r : Righe(QStringLiteral("PC1"))) {
            QStringList c = r.split(QLatin1Char('|'));
            // The print has 28 characters for the name. "Dell'Orto Giovanni Battista Costruzioni"
            // is cut just after the blank that follows "Battista", hence the trim after the cut.
            c[1] = c[1].left(28).trimmed();
            attese << c.join(QLatin1Char('|'));
        }
        Testo(s, file, Variant(110));
        EXPECT_EQ(RigheDelTesto(Linee(Leggi(file))), attese);
    }
}

// The limit is checked before any file is opened. The list holds an empty text, the number just
// under the limit, a word, a fraction, an empty value and a negative number.
TEST_P(StampaClientiForn, LinesPerPageRefusedBeforeAnyFile) {
    const QString file = home.filePath(QStringLiteral("StamClFo.txt"));
    for (const Variant& righe : {Variant(QString()), Variant(11), Variant(QStringLiteral("abc")), Variant(QStringLiteral("12.5")),
                                 Variant(), Variant(-110)}) {
        SCOPED_TRACE(vb::AsText(righe).toStdString());
        // Cleared on each pass, so that the count of one below belongs to this value alone.
        ui.messages.clear();
        Testo({}, file, righe);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Il numero di righe per pagina deve essere almeno 12."));
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_TRUE(FileTemp().isEmpty());
    }
    // Here the page length is valid and the indicator is not: this refusal comes as an error, not
    // as a message, and also before the destination exists.
    EXPECT_THROW(Testo({.ind = "X"}, file, Variant(110)), RuntimeError);
    EXPECT_FALSE(QFile::exists(file));
}

// Three ways a print can end, each followed by the same check: the work folder must be empty
// afterwards.
TEST_P(StampaClientiForn, WorkFileRemovedAfterNoDataAndAfterAnError) {
    const QString file = home.filePath(QStringLiteral("StamClFo.txt"));
    // Nothing past the selection: one page with the heading, zero totals without a letter.
    Testo({.daCodice = "000400", .aCodice = "000400", .saldi = ">"}, file, Variant(110));
    const QStringList linee = Linee(Leggi(file));
    ASSERT_EQ(linee.size(), 110);
    // The label takes 32 characters and the first total 18, which together reach column 50, where
    // the opening column of the body rows ends; the totals so stay aligned under their amounts.
    EXPECT_EQ(linee[11].toStdString(), (QStringLiteral("T O T A L E").leftJustified(32) + Dx("0,00", 18) +
                                         Dx("0,00", 18) + Dx("0,00", 16) + Dx("0,00", 15) + Dx("0,00", 15) +
                                         Dx("0,00", 15) + QLatin1Char(' '))
                                            .toStdString())
        << "no letter when nothing is listed";
    EXPECT_TRUE(FileTemp().isEmpty());

    // An error in the pagination leaves no work file behind.
    EXPECT_ANY_THROW(Testo({}, home.filePath(QStringLiteral("manca/StamClFo.txt")), Variant(110)));
    // The destination lies in a folder that does not exist, so the failure comes once the body is
    // ready to be paged.
    EXPECT_TRUE(FileTemp().isEmpty());

    // Empty archive: the message, no destination, no work file.
    QFile::remove(file);
    // Removes the customers themselves, unlike the first case, where the archive had rows and the
    // selection kept none: that prints a page, this prints nothing.
    cn->Execute("DELETE FROM [Anagrafica Clienti]");
    Testo({}, file, Variant(110));
    // One message in the whole test, so the two earlier prints gave none.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Nessun dato da stampare."));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("Stampa anagrafica piano dei conti."));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(FileTemp().isEmpty());
    // The first print did end with this text, so the last status must be a later one. value()
    // gives an empty string for an index out of range, where last() on an empty list would not be
    // allowed.
    EXPECT_NE(barra.testi.value(barra.testi.size() - 1), QStringLiteral("Operazione completata"));
}

// The work folder's disk full: the body's work file refused names the cause, the
// print stops before anything is paged, and the old print stays as it was.
TEST_P(StampaClientiForn, FullWorkDiskKeepsTheOldPrint) {
    const QString file = home.filePath(QStringLiteral("StamClFo.txt"));
    {
        // The inner block closes the file, so its text is on disk before the print starts.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stampa di ieri");
    }
    // Creates the work folder beforehand, since the simulated full disk is tied to that path.
    QDir(TempFolder()).mkpath(QStringLiteral("."));
    ScritturaFile::ProvaDiscoPieno(0, TempFolder());
    // Stays empty if nothing is thrown, and the check on the message then fails.
    QString errore;
    try {
        Testo({}, file, Variant(110));
    } catch (const RuntimeError& e) {
        errore = e.Description();
    }
    // Ends the simulation before the checks; left on, it would also hit the tests that follow.
    ScritturaFile::ProvaDiscoPieno(-1);
    // The name in the message must be that of the work file, in the work folder and starting with
    // "StamClFo_", and not the destination. The middle of the name is not compared.
    EXPECT_TRUE(errore.startsWith(QStringLiteral("Impossibile scrivere il file ") + TempFolder() + QStringLiteral("/StamClFo_")) &&
                errore.endsWith(QStringLiteral(": disco pieno, liberare spazio e riprovare.")))
        << errore.toStdString();
    // The destination must be byte for byte what it was, so it was neither truncated nor replaced.
    EXPECT_EQ(Leggi(file), QByteArray("stampa di ieri"));
    EXPECT_TRUE(FileTemp().isEmpty());
}

// The tests above are parameterized and need this line to get their parameter; without it their
// bodies would not run.
RAVO_BOTH_KINDS(StampaClientiForn);

} // namespace
