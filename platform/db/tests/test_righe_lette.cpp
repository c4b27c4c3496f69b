// The rows as a window read them: a row matches only the very values remembered
// under its key, whatever the values hold, and a key remembered again takes the new.
#include "db/RigheLette.h"
#include <gtest/gtest.h>

using namespace ravo::db;

namespace {

TEST(DbRigheLette, UgualeSoloAiValoriRicordati) {
    const QString lungo(70000, u'x');   // a length past 16 bits
    // Lengths kept in 16 bits would read these two lists alike: 65536 as 0, and 255 as ÿ.
    const QString pieno(65536, u'\u00ff');
    QStringList spezzato{QString()};
    for (int i = 0; i < 256; ++i) spezzato << QString(255, u'\u00ff');
    RigheLette r;
    r.ricorda(1, {QStringLiteral("ab"), QString()});
    r.ricorda(2, {QStringLiteral("a"), QStringLiteral("b")});
    r.ricorda(3, {lungo});
    r.ricorda(4, QStringList());
    r.ricorda(5, {QString(QChar(u'\0')), QStringLiteral("é")});
    r.ricorda(9, {pieno});
    r.ricorda(10, {QStringLiteral("\0a")});
    EXPECT_EQ(r.size(), 7);
    const struct {
        qint32 chiave;
        QStringList valori;
        bool uguale;
    } casi[] = {
        {1, {"ab", ""}, true},
        {1, {"a", "b"}, false},
        {1, {"ab"}, false},
        {1, {"ab", "", ""}, false},
        {1, {"aB", ""}, false},
        {2, {"a", "b"}, true},
        {2, {"ab", ""}, false},
        {2, {"", "ab"}, false},
        {3, {lungo}, true},
        {3, {lungo + u'x'}, false},
        {3, {QString(4464, u'x')}, false},
        {9, {pieno}, true},
        {9, spezzato, false},
        {10, {QStringLiteral("\0a")}, true},
        {10, {"", "a"}, false},
        {4, {}, true},
        {4, {""}, false},
        {5, {QString(QChar(u'\0')), QStringLiteral("é")}, true},
        {5, {QString(), QStringLiteral("é")}, false},
        {6, {}, false},   // never remembered
    };
    for (const auto& c : casi)
        EXPECT_EQ(r.uguale(c.chiave, c.valori), c.uguale) << c.chiave << " " << c.valori.join(u'|').left(20).toStdString();
}

TEST(DbRigheLette, UnaChiaveRicordataDiNuovoPrendeINuoviValori) {
    RigheLette r;
    r.ricorda(7, {QStringLiteral("100"), QStringLiteral("C")});
    r.ricorda(8, {QStringLiteral("200")});
    r.ricorda(7, 2, [](qsizetype i) { return i == 0 ? QStringView(u"150") : QStringView(u"F"); });
    EXPECT_TRUE(r.uguale(7, {"150", "F"}));
    EXPECT_FALSE(r.uguale(7, {"100", "C"}));
    EXPECT_TRUE(r.uguale(8, {"200"}));
    EXPECT_EQ(r.size(), 2);
    r.clear();
    EXPECT_TRUE(r.isEmpty());
    EXPECT_FALSE(r.contiene(8));
    EXPECT_FALSE(r.uguale(8, {"200"}));
}

} // namespace
