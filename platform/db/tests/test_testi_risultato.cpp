// Texts of a result built side by side in shared blocks: each reads as QString::fromUtf8
// would give it (but for the byte-order marks it keeps), lives on after the builder and its neighbours, and a change to one
// never reaches the texts beside it.
#include "db/TestiRisultato.h"
#include <gtest/gtest.h>
#include <vector>

using namespace ravo::db;

namespace {

TEST(DbTestiRisultato, OgniTestoComeDaUtf8) {
    const QByteArray lungo(600, 'x');
    const QByteArray cases[] = {QByteArray("C001"), QByteArray(""), QByteArray("Fattura n. 12 del cliente"),
                                QByteArray("Citt\xc3\xa0 di Castello"), QByteArray("a\0b", 3), QByteArray("\xff\xfe"),
                                lungo, QByteArray(255, 'y'), QByteArray(256, 'z')};
    std::vector<QString> letti;
    {
        TestiRisultato testi;
        // Enough rows to fill several blocks.
        for (int giro = 0; giro < 200; ++giro)
            for (const QByteArray& c : cases) letti.push_back(testi.testo(c.constData(), c.size()));
    }
    size_t i = 0;
    for (int giro = 0; giro < 200; ++giro)
        for (const QByteArray& c : cases) {
            const QString atteso = QString::fromUtf8(c.constData(), c.size());
            ASSERT_EQ(letti[i], atteso) << "giro " << giro << ", testo " << c.toHex().constData();
            ASSERT_EQ(letti[i].size(), atteso.size());
            ASSERT_EQ(letti[i].isNull(), atteso.isNull());
            ++i;
        }
}

TEST(DbTestiRisultato, IMarchiDiOrdineInTestaRestano) {
    const QString bom(QChar(0xFEFF));
    const struct {
        QByteArray utf8;
        QString testo;
    } casi[] = {
        {QByteArray("\xef\xbb\xbf" "0123"), bom + QStringLiteral("0123")},
        {QByteArray("\xef\xbb\xbf\xef\xbb\xbf" "9"), bom + bom + QStringLiteral("9")},
        {QByteArray("\xef\xbb\xbf"), bom},
        {QByteArray("\xef\xbb\xbf" "Citt\xc3\xa0"), bom + QStringLiteral("Città")},
        {QByteArray("12\xef\xbb\xbf"), QStringLiteral("12") + bom},
        {QByteArray("\xef\xbb"), QString::fromUtf8("\xef\xbb")},
    };
    TestiRisultato testi;
    for (const auto& c : casi) {
        EXPECT_EQ(testi.testo(c.utf8.constData(), c.utf8.size()), c.testo) << c.utf8.toHex().constData();
        EXPECT_EQ(TestoDelMotore(c.utf8.constData(), c.utf8.size()), c.testo) << c.utf8.toHex().constData();
    }
}

TEST(DbTestiRisultato, UnTestoCambiatoNonToccaIVicini) {
    TestiRisultato testi;
    QString a = testi.testo("AAAA", 4);
    QString b = testi.testo("BBBB", 4);
    const QString copiaDiB = b;
    a.append(QStringLiteral("-esteso oltre la fine"));
    a[0] = u'Z';
    b.replace(0, 1, QStringLiteral("Q"));
    EXPECT_EQ(a, QStringLiteral("ZAAA-esteso oltre la fine"));
    EXPECT_EQ(b, QStringLiteral("QBBB"));
    EXPECT_EQ(copiaDiB, QStringLiteral("BBBB"));
    EXPECT_EQ(testi.testo("CCCC", 4), QStringLiteral("CCCC"));
}

TEST(DbTestiRisultato, LUltimoTestoRimastoSiAllungaSenzaDanni) {
    QString solo;
    {
        TestiRisultato testi;
        std::vector<QString> altri;
        for (int i = 0; i < 50; ++i) altri.push_back(testi.testo("riga", 4));
        solo = testi.testo("ultimo", 6);
        for (int i = 0; i < 50; ++i) altri.push_back(testi.testo("dopo", 4));
    }
    // The block is now this text's alone: it may grow where its neighbours were.
    for (int i = 0; i < 2000; ++i) solo.append(u'+');
    EXPECT_EQ(solo.size(), 2006);
    EXPECT_TRUE(solo.startsWith(QStringLiteral("ultimo++")));
    EXPECT_EQ(solo.count(u'+'), 2000);
}

} // namespace
