// Pagination and page numbering of the fixed-width text prints.
#include "QtPrinters.h"
#include "core/modComuniRavo.h"
#include "runtime/RuntimeError.h"
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::modComuniRavo;

namespace {

// Each test writes its body text with source, paginates it into the fixture's temporary folder and
// reads the result back with read, so an expectation is always made on whole lines by index. The
// folder goes away with the fixture, and no test sees the files of another.
class Stampe : public ::testing::Test {
protected:
    // A fatal failure here keeps gtest from running the test body, so no test writes to a folder
    // that was not created.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path(const char* name) const { return m_dir.path() + QLatin1Char('/') + QLatin1String(name); }

    // Writes numbered lines from 1, each with a letter outside ASCII, so a loss in the encoding
    // shows up in the comparisons. The file is truncated: a second call with the same name
    // replaces the earlier body, and zero lines give an empty file.
    QString source(int lines, const char* name = "body.tmp") const {
        const QString p = path(name);
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (int i = 1; i <= lines; ++i) f.write(QStringLiteral("riga %1 è\r\n").arg(i).toUtf8());
        return p;
    }

    // The file's lines; every line must end with CR LF.
    static QStringList read(const QString& p) {
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray all = f.readAll();
        EXPECT_TRUE(all.isEmpty() || all.endsWith("\r\n"));
        // The last CR LF leaves an empty item at the end of the split, dropped on the next line;
        // an empty file splits into one empty item and so gives an empty list.
        QStringList lines = QString::fromUtf8(all).split(QStringLiteral("\r\n"));
        lines.removeLast();
        for (const QString& l : lines) EXPECT_FALSE(l.contains(QLatin1Char('\n')));
        return lines;
    }

    // Two blank lines, seven headings and two closings (the second one blank) take 11 lines of
    // every page, so a page of n lines holds n - 11 of the body. The expected indexes below rest
    // on this: the body starts at index 9 of its page.
    void semplice(const QString& src, const QString& dst, const Variant& n, const Variant& barra = Variant(true)) {
        ImpaginaFileStampa(src, dst, n, "H1", "H2", "H3", "H4", "H5", "H6", "H7", "Z1", "", barra);
    }

    // Columns count from 1: barred(1) is the asterisk alone, barred(123) has 122 blanks before it.
    static QString barred(int column) { return QString(column - 1, QLatin1Char(' ')) + QLatin1Char('*'); }

    QTemporaryDir m_dir;
};

TEST_F(Stampe, SimpleEmptySourceGivesOneBarredPage) {
    const QString dst = path("out.txt");
    semplice(source(0), dst, Variant(20));
    const QStringList l = read(dst);
    ASSERT_EQ(l.size(), 20);
    EXPECT_EQ(l.mid(0, 9), QStringList({"", "", "H1", "H2", "H3", "H4", "H5", "H6", "H7"}));
    // 9 free body lines: the diagonal ends in column 131 just above the closing lines.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(l[9 + i], barred(123 + i)) << i;
    EXPECT_EQ(l[18], "Z1");
    EXPECT_EQ(l[19], "");

    // An empty Variant for the bar counts as no. The destination is the one just written, so 20
    // lines again also show that it is replaced and not appended to.
    semplice(source(0), dst, Variant(20), Variant());
    const QStringList plain = read(dst);
    ASSERT_EQ(plain.size(), 20);
    for (int i = 9; i < 18; ++i) EXPECT_EQ(plain[i], "") << "no bar asked: empty lines";
}

TEST_F(Stampe, SimpleBodyOfExactlyOnePageAndOneMore) {
    const int n = 20;
    const QString dst = path("out.txt");
    // Nine body lines fill the nine free places of a page of 20, and no second page may follow.
    semplice(source(n - 11), dst, Variant(n));
    QStringList l = read(dst);
    ASSERT_EQ(l.size(), n);
    for (int i = 0; i < n - 11; ++i) EXPECT_EQ(l[9 + i], QStringLiteral("riga %1 è").arg(i + 1));
    EXPECT_FALSE(l.join("").contains('*')) << "a full page has nothing to bar";

    semplice(source(n - 10), dst, Variant(n));
    l = read(dst);
    ASSERT_EQ(l.size(), 2 * n);
    EXPECT_EQ(l[n - 2], "Z1");
    EXPECT_EQ(l.mid(n, 9), QStringList({"", "", "H1", "H2", "H3", "H4", "H5", "H6", "H7"}));
    EXPECT_EQ(l[n + 9], QStringLiteral("riga %1 è").arg(n - 10));
    for (int i = 0; i < n - 12; ++i) EXPECT_EQ(l[n + 10 + i], barred(132 - (n - 12) + i));
}

TEST_F(Stampe, BarOfALongPageEndsInColumn131) {
    const QString dst = path("out.txt");
    // Page 72: 61 body lines; 51 written leave 10 to bar, in columns 122 to 131.
    semplice(source(51), dst, Variant(72));
    const QStringList l = read(dst);
    ASSERT_EQ(l.size(), 72);
    // Index 60 is the first free line, after 9 heading lines and 51 body lines.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(l[60 + i], barred(122 + i));
}

TEST_F(Stampe, DiagonalStartsInColumnOneWhenMoreThan131LinesAreFree) {
    const QString dst = path("out.txt");
    semplice(source(0), dst, Variant(150)); // 139 free lines
    const QStringList l = read(dst);
    ASSERT_EQ(l.size(), 150);
    // Counting back from column 131, the first of the 139 free lines would fall in column -7.
    // Columns below 1 become 1, so the first nine lines all carry the asterisk there and the
    // tenth, at index 18, is the first to move right.
    for (int i = 0; i < 9; ++i) EXPECT_EQ(l[9 + i], "*") << i;
    EXPECT_EQ(l[18], barred(2));
    EXPECT_EQ(l[147], barred(131));
}

TEST_F(Stampe, PageLengthsAroundTheHeadingSize) {
    const QString dst = path("out.txt");
    {
        // The inner block closes the file before the loop, so the old text is on disk when read
        // looks for it.
        QFile f(dst);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old\r\n");
    }
    // Below 5 counts as 5; anything shorter than heading + closing + one line is refused
    // before the destination is touched.
    for (int n : {0, 3, 5, 9, 11}) {
        // With 11 fixed lines, a page of 11 still has no place for the body, which makes it the
        // largest length refused. ADD_FAILURE lets the remaining lengths run where FAIL would end
        // the test.
        try {
            semplice(source(3), dst, Variant(n));
            ADD_FAILURE() << n;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.Number(), err::InvalidProcedureCall) << n;
        }
        EXPECT_EQ(read(dst), QStringList({"old"})) << n;
    }
    // 12 holds exactly one body line per page.
    semplice(source(3), dst, Variant(12));
    const QStringList l = read(dst);
    ASSERT_EQ(l.size(), 36);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(l[p * 12 + 9], QStringLiteral("riga %1 è").arg(p + 1));
        EXPECT_EQ(l[p * 12 + 10], "Z1");
    }
    EXPECT_THROW(semplice(source(1), dst, Variant("abc")), RuntimeError) << "a page length that is no number";
    EXPECT_THROW(semplice(path("missing.tmp"), path("o2.txt"), Variant(20)), RuntimeError);
}

TEST_F(Stampe, ExtendedNumbersItsPagesFromOne) {
    // The title is 123 characters long and the number text 14, so the expected line keeps the
    // first 109 characters and the same total width; the page number already in the title is
    // overwritten.
    const QString title = QString(117, QLatin1Char('=')) + QStringLiteral("Pag: 1");
    const QString dst = path("out.txt");
    // 3 titles, 1 closing line, page 10: 5 body lines per page.
    for (int run = 0; run < 2; ++run) {
        ImpaginaFileStampaEstesa(source(12), dst, Variant(10), "Titolo", "", title, "", "", "", "", "", "",
                                 "Elaborato da", "", "", "", Variant(3), Variant(true));
        const QStringList l = read(dst);
        ASSERT_EQ(l.size(), 30);
        for (int p = 0; p < 3; ++p) {
            EXPECT_EQ(l[p * 10], "");
            EXPECT_EQ(l[p * 10 + 1], "Titolo");
            EXPECT_EQ(l[p * 10 + 2], "");
            EXPECT_EQ(l[p * 10 + 3], QString(109, QLatin1Char('=')) + QStringLiteral("Pag:     %1 ===").arg(p + 1))
                << "run " << run << " page " << p;
            EXPECT_EQ(l[p * 10 + 9], "Elaborato da");
        }
        EXPECT_EQ(l[25], "riga 12 è");
        EXPECT_EQ(l.mid(26, 3), QStringList({barred(129), barred(130), barred(131)}));
    }
}

TEST_F(Stampe, ExtendedWithBlankTitlesAndClosings) {
    const QString dst = path("out.txt");
    // With no title to carry it, the number asked for on title 1 is not written. Seven lines at
    // four a page make two pages, and the last place stays empty because no bar is asked.
    ImpaginaFileStampaEstesa(source(7), dst, Variant(5), "", "", "", "", "", "", "", "", "", "", "", "", "",
                             Variant(1), Variant());
    const QStringList l = read(dst);
    // One empty heading line and four body lines per page, no number anywhere.
    ASSERT_EQ(l.size(), 10);
    EXPECT_EQ(l[0], "");
    EXPECT_EQ(l[1], "riga 1 è");
    EXPECT_EQ(l[4], "riga 4 è");
    EXPECT_EQ(l[5], "");
    EXPECT_EQ(l[8], "riga 7 è");
    EXPECT_EQ(l[9], "");
    EXPECT_FALSE(l.join("").contains("Pag:"));

    // Numbered title beyond the last non-blank one: no number; blank titles before the
    // last are written unchanged.
    ImpaginaFileStampaEstesa(source(1), dst, Variant(8), "", "T2", "", "", "  ", "", "", "", "", "", "C2", "", "",
                             Variant(5), Variant(true));
    const QStringList m = read(dst);
    ASSERT_EQ(m.size(), 8);
    EXPECT_EQ(m.mid(0, 3), QStringList({"", "", "T2"}));
    EXPECT_EQ(m[3], "riga 1 è");
    EXPECT_EQ(m.mid(6, 2), QStringList({"", "C2"}));
    EXPECT_FALSE(m.join("").contains("Pag:"));
}

TEST_F(Stampe, ExtendedShortPageIsRefused) {
    try {
        // A length of 3 counts as 5, and the empty line, three titles and the closing use all of
        // it. The same length without T3, further down, leaves exactly one body line and is
        // accepted.
        ImpaginaFileStampaEstesa(source(1), path("out.txt"), Variant(3), "T1", "T2", "T3", "", "", "", "", "", "",
                                 "C1", "", "", "", Variant(1), Variant(true));
        FAIL() << "a page of 5 cannot hold 3 titles, 1 closing line and a body line";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.Number(), err::InvalidProcedureCall);
    }
    EXPECT_FALSE(QFile::exists(path("out.txt")));
    ImpaginaFileStampaEstesa(source(1), path("out.txt"), Variant(3), "T1", "T2", "", "", "", "", "", "", "", "C1", "",
                             "", "", Variant(1), Variant(true));
    EXPECT_EQ(read(path("out.txt")), QStringList({"", "Pag:     1 ===", "T2", "riga 1 è", "C1"}))
        << "a title shorter than the number text gets the number text alone";
}

TEST_F(Stampe, NumberingPassWritesHeadingAndPageNumbers) {
    const QString paged = path("paged.txt");
    semplice(source(20), paged, Variant(20)); // 9 body lines per page: 3 pages
    // Passed by reference: it goes in as the number of the first page and comes back as the next
    // number to use, here 15 + 3 pages = 18.
    qint32 pagina = 15;
    const QString dst = path("numbered.txt");
    NumeraPagineFileStampa(paged, dst, Variant(20), 2, "Ditta Srl", 3, "Via Roma 1", 3, " 2024 ", pagina);
    EXPECT_EQ(pagina, 18);
    const QStringList src = read(paged);
    const QStringList l = read(dst);
    ASSERT_EQ(l.size(), 60);
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(l[p * 20], "Ditta Srl");
        const QString second = l[p * 20 + 1];
        EXPECT_EQ(second.size(), 131);
        EXPECT_EQ(second.left(120), QStringLiteral("Via Roma 1").leftJustified(120, QLatin1Char(' ')));
        // The last 11 columns hold the trimmed year, a slash and the page number, pushed to the
        // right edge at column 131.
        EXPECT_EQ(second.mid(120), QStringLiteral("    2024/%1").arg(15 + p));
        // Only the first two lines of a page change; they are the blank ones the pagination leaves
        // above H1.
        for (int i = 2; i < 20; ++i) EXPECT_EQ(l[p * 20 + i], src[p * 20 + i]);
    }
}

// A heading, closing or numbering text holding line breaks takes its lines from the
// body: every page keeps its length, whatever the break (CR LF, LF, CR).
TEST_F(Stampe, HeadingsWithLineBreaksKeepThePageLength) {
    const QString dst = path("out.txt");
    ImpaginaFileStampa(source(20), dst, Variant(20), "H1\r\nH1b", "H2", "H3\nH3b", "H4", "H5", "H6", "H7", "Z1\rZ1b", "",
                       Variant(true));
    const QStringList l = read(dst);
    // 2 + 9 heading lines, 3 closing lines: 6 body lines a page, 4 pages.
    ASSERT_EQ(l.size() % 20, 0) << "pages of 20 lines";
    ASSERT_EQ(l.size(), 80);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(l.mid(p * 20, 5), QStringList({"", "", "H1", "H1b", "H2"})) << p;
        EXPECT_EQ(l.mid(p * 20 + 17, 3), QStringList({"Z1", "Z1b", ""})) << p;
    }
    EXPECT_EQ(l[11], "riga 1 è");
    EXPECT_EQ(l[20 + 11], "riga 7 è");

    ImpaginaFileStampaEstesa(source(9), dst, Variant(8), "Titolo\r\nsotto", "", "", "", "", "", "", "", "",
                             "C1\r\nC1b", "", "", "", Variant(1), Variant(false));
    const QStringList e = read(dst);
    ASSERT_EQ(e.size(), 24) << "1 + 2 heading lines, 2 closing lines: 3 body lines a page";
    for (int p = 0; p < 3; ++p) {
        // "sotto" is shorter than the number text, which therefore takes its place entirely.
        EXPECT_EQ(e[p * 8 + 2], QStringLiteral("Pag:     %1 ===").arg(p + 1)) << "the number ends the title's last line";
        EXPECT_EQ(e.mid(p * 8 + 6, 2), QStringList({"C1", "C1b"}));
    }
    EXPECT_THROW(ImpaginaFileStampaEstesa(source(1), dst, Variant(5), "T\r\nT", "T", "", "", "", "", "", "", "", "C", "",
                                          "", "", Variant(1), Variant(true)),
                 RuntimeError)
        << "a page of 5 cannot hold 4 heading lines, a closing line and a body line";

    const QString paged = path("paged.txt");
    semplice(source(9), paged, Variant(20));
    qint32 pagina = 1;
    // In the numbering pass a line break becomes one blank, CR LF included, because the pages are
    // already laid out and an added line would shift the ones after it.
    NumeraPagineFileStampa(paged, dst, Variant(20), 2, "Ditta\r\nSrl", 3, "Via", 3, "A\nB", pagina);
    const QStringList n = read(dst);
    ASSERT_EQ(n.size(), 20) << "a numbering text stays on its line";
    EXPECT_EQ(n[0], "Ditta Srl");
    EXPECT_EQ(n[1].mid(120), QStringLiteral("      A B/1"));
}

TEST_F(Stampe, AppendAndDelete) {
    const QString a = source(2, "a.tmp");
    const QString b = path("b.txt");
    AccodaFile(a, b);
    AccodaFile(a, b);
    EXPECT_EQ(read(b), QStringList({"riga 1 è", "riga 2 è", "riga 1 è", "riga 2 è"}));
    // A missing source adds nothing and raises nothing, so the destination keeps its four lines.
    AccodaFile(path("missing.tmp"), b);
    EXPECT_EQ(read(b).size(), 4);
    CancellaFileSeEsiste(b);
    EXPECT_FALSE(QFile::exists(b));
    // Deleting a file that is already gone is no failure.
    CancellaFileSeEsiste(b);
    // A readable file that cannot be deleted (even by root): the failure reaches the caller.
    ASSERT_TRUE(QFile::exists("/proc/version"));
    EXPECT_THROW(CancellaFileSeEsiste("/proc/version"), RuntimeError);
}

TEST_F(Stampe, LongBodyIsPaginatedInOnePass) {
    const int lines = 200000;
    const QString dst = path("out.txt");
    semplice(source(lines), dst, Variant(72));
    QFile f(dst);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    int count = 0;
    while (!f.atEnd()) {
        f.readLine();
        ++count;
    }
    // Rounds up to whole pages: 200000 lines at 61 a page need 3279, and the last one is filled to
    // 72 lines like the others.
    const int pages = (lines + 60) / 61;
    EXPECT_EQ(count, pages * 72);
}

} // namespace
