// The cells of a file for a spreadsheet, read back as a spreadsheet reads them: the
// text of every cell as it was, never run, every field within RFC 4180.
#include "LetturaCsv.h"
#include "core/CelleCsv.h"
#include <gtest/gtest.h>

using namespace ravo;

namespace {

// Length of the formula ="…"&"…" that gives a text of n characters without quotes.
qsizetype LunghezzaFormula(qsizetype n) {
    const qsizetype pezzi = std::max<qsizetype>(1, (n + 254) / 255);
    return 1 + n + 2 * pezzi + (pezzi - 1);
}

// A text of n characters (no quote) whose formula is exactly `lunghezza` long.
QString TestoPerFormula(qsizetype lunghezza) {
    qsizetype n = lunghezza;
    while (LunghezzaFormula(n) > lunghezza) --n;
    EXPECT_EQ(LunghezzaFormula(n), lunghezza);
    return QStringLiteral("0") + QString(n - 1, QLatin1Char('7'));
}

TEST(CelleCsv, FormuleComeLeLeggeUnFoglio) {
    const QString alLimite = TestoPerFormula(test::kFormulaMassimaCsv);
    const QString oltre = alLimite + QStringLiteral("7");
    ASSERT_GT(LunghezzaFormula(oltre.size()), test::kFormulaMassimaCsv);
    struct Caso {
        const char* nome;
        QString testo;
        bool formula;   // written as a text formula (else as plain text)
    };
    const Caso casi[] = {
        {"zeri in testa", QStringLiteral("001"), true},
        {"spazi in testa", QStringLiteral("  12"), true},
        {"virgolette", QStringLiteral("A\"B"), true},
        {"separatore e virgolette", QStringLiteral("A;\"\"B  "), true},
        {"255 caratteri", QString(255, QLatin1Char('0')), true},
        {"256 caratteri, due pezzi", QString(256, QLatin1Char('0')), true},
        {"formula al limite del foglio", alLimite, true},
        {"formula oltre il limite", oltre, false},
        {"virgolette oltre il limite", oltre.left(4000) + QStringLiteral("\"") + oltre.mid(4000), false},
        {"vuoto", QString(), true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString campo = csv::Formula(c.testo);
        const QString riga = QStringLiteral("a;") + campo + QStringLiteral(";z\r\n");
        EXPECT_EQ(test::CampoFuoriRfc4180(riga), QString()) << campo.left(60).toStdString();
        const std::vector<QStringList> letti = test::RecordCsv(riga);
        ASSERT_EQ(letti.size(), 1u);
        ASSERT_EQ(letti[0].size(), 3);
        EXPECT_EQ(letti[0][2], QStringLiteral("z"));
        EXPECT_EQ(letti[0][1].startsWith(u'='), c.formula);
        EXPECT_LE(letti[0][1].size(), c.formula ? test::kFormulaMassimaCsv : c.testo.size());
        EXPECT_EQ(test::TestoCella(letti[0][1]), c.testo);
    }
}

// A text a spreadsheet would run is written as a formula giving the text; the rest as
// it stands, quoted when it must be; never a quote in a field left unquoted.
TEST(CelleCsv, CelleDiTesto) {
    const QString casi[] = {QStringLiteral("=SOMMA(A1:A3)"), QStringLiteral("+39 02"), QStringLiteral("@chi"),
                            QStringLiteral("-1.234,56"), QStringLiteral("-5%"), QStringLiteral("Rossi; Bianchi"),
                            QStringLiteral("detto \"il grande\""), QStringLiteral("riga\r\nnuova"),
                            QStringLiteral("=\"x\"&\"y\""), QStringLiteral("normale")};
    QString file;
    for (const QString& t : casi) file += csv::Cella(t) + QStringLiteral(";");
    file += QStringLiteral("\r\n");
    EXPECT_EQ(test::CampoFuoriRfc4180(file), QString()) << file.toStdString();
    const std::vector<QStringList> letti = test::RecordCsv(file);
    ASSERT_EQ(letti.size(), 1u);
    for (qsizetype i = 0; i < qsizetype(std::size(casi)); ++i) {
        SCOPED_TRACE(casi[i].toStdString());
        EXPECT_EQ(test::TestoCella(letti[0].value(i)), casi[i]);
    }
    EXPECT_EQ(csv::Cella(QStringLiteral("-1.234,56")), QStringLiteral("-1.234,56"));   // a number stays a number
    // So does a signed percentage, as the grids show rates; a sign before no number
    // or a percent sign inside the text is run by a spreadsheet, so made a text.
    for (const char* numero : {"-5%", "+12,5%", "+0,5", "-100%"}) {
        EXPECT_EQ(csv::Cella(QString::fromLatin1(numero)), QString::fromLatin1(numero)) << numero;
        EXPECT_FALSE(csv::SembraFormula(QString::fromLatin1(numero))) << numero;
    }
    for (const char* formula : {"-5%+1", "+12%5", "-%5", "+A1"}) {
        EXPECT_TRUE(csv::SembraFormula(QString::fromLatin1(formula))) << formula;
        EXPECT_EQ(csv::Cella(QString::fromLatin1(formula)), csv::Formula(QString::fromLatin1(formula))) << formula;
    }
    // A text that looks like a formula and is too long for a text formula is never left
    // for the spreadsheet to run: an apostrophe comes first.
    for (const QChar c : {u'=', u'+', u'@', u'-'}) {
        const QString lungo = QString(c) + QStringLiteral("HYPERLINK(\"http://x\")") + QString(9000, QLatin1Char('a'));
        const std::vector<QStringList> l = test::RecordCsv(csv::Cella(lungo) + QStringLiteral("\r\n"));
        ASSERT_EQ(l.size(), 1u);
        EXPECT_EQ(l[0].value(0), QStringLiteral("'") + lungo) << c.toLatin1();
    }
}

} // namespace
