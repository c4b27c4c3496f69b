// The amount reader of the e-invoice import driven by its seed texts and by
// mutations of them (a fixed pseudo-random sequence, so each run tries the same
// texts): every XML decimal is read exactly or refused when past the journal's
// range, every other text gives an amount inside that range or a refusal.
#include "einvoice/ImportFEComune.h"
#include <QFile>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::importfe;

namespace {

QStringList Semi() {
    QFile f(QStringLiteral(RAVO_EINVOICE_TEST_DIR "/semi/importi.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    QStringList l = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    l.removeAll(QString());
    return l;
}

// The value of an XML decimal (sign, digits, at most 8 decimals) digit by digit, or
// false when the text is none; `fuori` when it passes 10^30 (no amount anyway).
bool Riferimento(const QString& testo, Importo8& v, bool& fuori) {
    const QString t = testo.trimmed();
    qsizetype i = 0;
    bool meno = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) meno = t[i++] == u'-';
    Importo8 intero = 0;
    int cifre = 0, decimali = 0;
    Importo8 frazione = 0;
    fuori = false;
    for (; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++cifre) {
        intero = intero * 10 + (t[i].unicode() - '0');
        if (intero > Importo8(1e30)) fuori = true, intero = Importo8(1e30);
    }
    if (cifre == 0) return false;
    if (i < t.size() && t[i] == u'.') {
        for (++i; i < t.size() && t[i].isDigit() && t[i].unicode() < 128; ++i, ++decimali)
            frazione = frazione * 10 + (t[i].unicode() - '0');
        if (decimali == 0 || decimali > 8) return false;
    }
    if (i != t.size()) return false;
    for (int d = decimali; d < 8; ++d) frazione *= 10;
    v = intero * kScala + frazione;
    if (meno) v = -v;
    return true;
}

void Verifica(const QString& testo) {
    SCOPED_TRACE(testo.toStdString());
    Importo8 letto = 0, atteso = 0;
    bool fuori = false;
    bool ok = false;
    try {
        ok = Decimale(testo, letto);
    } catch (const RuntimeError& e) {
        ADD_FAILURE() << "raised " << e.Description().toStdString();   // a text is read or refused, never an error
        return;
    }
    if (Riferimento(testo, atteso, fuori)) {
        const bool inRange = !fuori && atteso <= kMassimoImporto8 && -atteso <= kMassimoImporto8;
        EXPECT_EQ(ok, inRange);
        if (ok) { EXPECT_TRUE(letto == atteso) << double(letto) << " " << double(atteso); }
    } else if (ok) {
        EXPECT_TRUE(letto <= kMassimoImporto8 && -letto <= kMassimoImporto8);
    }
    if (ok) {
        // Whatever is read rounds into the journal's currency without an error.
        EXPECT_NO_THROW(Arrotonda(letto, 2));
    }
}

TEST(ImportiSemi, SemiEMutazioni) {
    const QStringList semi = Semi();
    ASSERT_GE(semi.size(), 20);
    const QString alfabeto = QStringLiteral("0123456789999.-+ ,eE");
    QRandomGenerator caso(188);
    int provati = 0;
    for (const QString& seme : semi) {
        Verifica(seme);
        ++provati;
        for (int k = 0; k < 300; ++k) {
            QString t = seme;
            for (int passi = 1 + int(caso.bounded(3)); passi > 0; --passi) {
                const qsizetype p = t.isEmpty() ? 0 : qsizetype(caso.bounded(int(t.size()) + 1));
                const QChar c = alfabeto[qsizetype(caso.bounded(int(alfabeto.size())))];
                switch (caso.bounded(3)) {
                case 0: t.insert(p, c); break;
                case 1: if (p < t.size()) t.remove(p, 1); break;
                default: if (p < t.size()) t[p] = c; break;
                }
            }
            Verifica(t);
            ++provati;
        }
    }
    EXPECT_EQ(provati, semi.size() * 301);
}

// The edges of the range, exactly.
TEST(ImportiSemi, Estremi) {
    Importo8 v = 0;
    ASSERT_TRUE(Decimale(QStringLiteral("99999999999.99"), v));
    EXPECT_TRUE(v == Importo8(9999999999999) * 1000000);
    EXPECT_EQ(Arrotonda(v, 2), Currency::fromDecimalText(QStringLiteral("99999999999.99")));
    ASSERT_TRUE(Decimale(QStringLiteral("-922337203685477.5807"), v));
    EXPECT_EQ(Arrotonda(v, 4), Currency::fromRaw(-INT64_MAX));
    EXPECT_FALSE(Decimale(QStringLiteral("922337203685477.5808"), v));
    EXPECT_THROW(Arrotonda(kMassimoImporto8 + 5000, 4), RuntimeError);
    EXPECT_EQ(Arrotonda(-kMassimoImporto8, 4), Currency::fromRaw(-INT64_MAX));
}

} // namespace
