// The fixed-width writers driven by seed field texts and by mutations of them (a
// fixed pseudo-random sequence): a record is written whole, of its exact length,
// with no control byte but its closing CR LF, or refused with its field and subject
// named and nothing appended.
#include "telematics/FileTelematico.h"
#include "telematics/FileTracciato.h"
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>

using namespace ravo;

namespace {

// The seed file's escapes: \t \r \n \xHH \uHHHH.
QString Decodifica(const QString& riga) {
    QString out;
    for (qsizetype i = 0; i < riga.size(); ++i) {
        if (riga[i] != u'\\' || i + 1 >= riga.size()) {
            out += riga[i];
            continue;
        }
        const QChar c = riga[++i];
        if (c == u't') out += u'\t';
        else if (c == u'r') out += u'\r';
        else if (c == u'n') out += u'\n';
        else if (c == u'x' || c == u'u') {
            const int n = c == u'x' ? 2 : 4;
            out += QChar(char16_t(riga.mid(i + 1, n).toUShort(nullptr, 16)));
            i += n;
        } else out += c;
    }
    return out;
}

QStringList Semi() {
    QFile f(QStringLiteral(RAVO_TELEMATICS_TEST_DIR "/semi/campi.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    QStringList l;
    for (const QString& r : QString::fromUtf8(f.readAll()).split(u'\n'))
        if (!r.isEmpty()) l << Decodifica(r);
    return l;
}

// Whether the bank or the authority may read the character: printable ASCII, the
// Latin-1 letters, and the 27 characters Windows-1252 puts at 0x80-0x9F.
bool Scrivibile(QChar c) {
    static const QSet<char16_t> alti{0x20AC, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030,
                                     0x0160, 0x2039, 0x0152, 0x017D, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                     0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x017E, 0x0178};
    const char16_t u = c.unicode();
    return (u >= 0x20 && u <= 0x7E) || (u >= 0xA0 && u <= 0xFF) || alti.contains(u);
}

bool Verifica(FileTracciato& f, FileTelematico& t, const QString& testo) {
    SCOPED_TRACE(testo.toStdString());
    const QString scritto = testo.left(20);
    bool atteso = true;
    for (QChar c : scritto) atteso = atteso && Scrivibile(c);
    const QByteArray prima = f.Contenuto();
    const bool ok = f.AggiungiRecord({{"campo prova", testo, 20}, {"coda", QStringLiteral("X"), 5}},
                                     QStringLiteral("fornitore 000001"));
    EXPECT_EQ(ok, atteso);
    if (ok) {
        EXPECT_EQ(f.Contenuto().size(), prima.size() + 27);
        if (f.Contenuto().size() != prima.size() + 27) return ok;
        const QByteArray r = f.Contenuto().mid(prima.size());
        EXPECT_TRUE(r.endsWith("\r\n"));
        for (qsizetype i = 0; i < 25; ++i)
            EXPECT_TRUE(quint8(r[i]) >= 0x20 && quint8(r[i]) != 0x7F) << "byte " << i;
    } else {
        EXPECT_EQ(f.Contenuto(), prima);
        EXPECT_TRUE(f.Errore().contains(QStringLiteral("campo prova"))) << f.Errore().toStdString();
        EXPECT_TRUE(f.Errore().endsWith(QStringLiteral("(fornitore 000001)."))) << f.Errore().toStdString();
    }
    // The tax-file writer judges the field alike.
    EXPECT_EQ(t.Verifica({QStringLiteral("Cognome"), testo, 20}, QStringLiteral("contribuente")), atteso);
    if (!atteso) { EXPECT_TRUE(t.Errore().contains(QStringLiteral("Cognome"))); }
    return ok;
}

TEST(TracciatoSemi, SemiEMutazioni) {
    const QStringList semi = Semi();
    ASSERT_GE(semi.size(), 14);
    QString tavolozza = QStringLiteral("aZ 09.€àÿŁ中");
    for (char16_t u = 0; u < 0x20; ++u) tavolozza += QChar(u);
    tavolozza += QChar(0x7F);
    tavolozza += QChar(0x85);
    tavolozza += QChar(0x9F);
    tavolozza += QChar(0xD83D);   // half of a pair
    QRandomGenerator caso(188);
    FileTracciato f(25);
    FileTelematico t(25);
    int rifiutati = 0, scritti = 0;
    for (const QString& seme : semi) {
        for (int k = 0; k <= 200; ++k) {
            QString testo = seme;
            if (k > 0)
                for (int passi = 1 + int(caso.bounded(2)); passi > 0; --passi) {
                    const qsizetype p = qsizetype(caso.bounded(int(std::min<qsizetype>(testo.size(), 22)) + 1));
                    const QChar c = tavolozza[qsizetype(caso.bounded(int(tavolozza.size())))];
                    if (caso.bounded(2) || p >= testo.size()) testo.insert(p, c);
                    else testo[p] = c;
                }
            ++(Verifica(f, t, testo) ? scritti : rifiutati);
        }
    }
    // Both outcomes were met many times.
    EXPECT_GT(scritti, 50);
    EXPECT_GT(rifiutati, 300);
    EXPECT_EQ(f.Records(), scritti);
}

// A refusal is one line the user can read: every character by its own code point,
// the invisible and bidirectional ones by code alone, in the field and in the name.
TEST(TracciatoSemi, RifiutiLeggibili) {
    const struct {
        const char16_t *testo, *soggetto;
        const char* atteso;
    } casi[] = {
        {u"Rossi\u2028SpA", u"fornitore 000001 Rossi\u2028SpA",
         "Il carattere separatore di riga (U+2028) del campo nome del record 1 non è ammesso nel file (fornitore 000001 "
         "Rossi[U+2028]SpA)."},
        {u"Rossi\u2029SpA", u"cliente C1",
         "Il carattere separatore di paragrafo (U+2029) del campo nome del record 1 non è ammesso nel file (cliente C1)."},
        {u"Rossi\u0085SpA", u"cliente C1",
         "Il carattere di controllo U+0085 del campo nome del record 1 non è ammesso nel file (cliente C1)."},
        {u"Rossi\tSpA", u"cliente C1 Rossi\tSpA",
         "Il carattere TAB (U+0009) del campo nome del record 1 non è ammesso nel file (cliente C1 Rossi[U+0009]SpA)."},
        {u"\u0141\u00f3d\u017a", u"cliente C2 Kowalski\r\nSp",
         "Il carattere «Ł» (U+0141) del campo nome del record 1 non è ammesso nel file (cliente C2 "
         "Kowalski[U+000D][U+000A]Sp)."},
        // Outside the first plane: the character, not its high half.
        {u"Ok \U0001F600", u"cliente C3", "Il carattere «😀» (U+1F600) del campo nome del record 1 non è ammesso nel file "
                                          "(cliente C3)."},
        {u"Ok \xD83D!", u"cliente C3 \xD83D",
         "Il carattere non valido U+D83D del campo nome del record 1 non è ammesso nel file (cliente C3 [U+D83D])."},
        // A right-to-left override would turn the rest of the line round; a zero-width
        // space or a byte-order mark would be nothing between quotes.
        {u"Rossi\u202ESpA", u"cliente C4 \u202EAtip",
         "Il carattere invisibile U+202E del campo nome del record 1 non è ammesso nel file (cliente C4 [U+202E]Atip)."},
        {u"Ros\u200Bsi", u"cliente C5 Ros\u200Bsi\u2066",
         "Il carattere invisibile U+200B del campo nome del record 1 non è ammesso nel file (cliente C5 "
         "Ros[U+200B]si[U+2066])."},
        {u"Ro\uFEFFssi", u"cliente C6 \u00ADx",
         "Il carattere invisibile U+FEFF del campo nome del record 1 non è ammesso nel file (cliente C6 [U+00AD]x)."},
    };
    for (const auto& c : casi) {
        FileTracciato f(20);
        EXPECT_FALSE(f.AggiungiRecord({{"nome", QString::fromUtf16(c.testo), 20}}, QString::fromUtf16(c.soggetto)));
        EXPECT_EQ(f.Errore().toStdString(), c.atteso);
        FileTelematico t(20);
        EXPECT_FALSE(t.Verifica({QStringLiteral("nome"), QString::fromUtf16(c.testo), 20}, QString::fromUtf16(c.soggetto)));
        EXPECT_EQ(t.Errore().toStdString(), c.atteso);
    }
    // A value too long for a field that must hold it whole, in a subject with a TAB.
    FileTelematico t(20);
    EXPECT_FALSE(t.Scrivi({{QStringLiteral("codice"), QStringLiteral("AB\t123456"), 5, true}, {QStringLiteral("coda"), {}, 15}},
                          QStringLiteral("cliente C1 Rossi\tSpA")));
    EXPECT_EQ(t.Errore(), "Il valore \"AB[U+0009]123456\" del campo codice del record 1 supera le 5 posizioni del campo "
                          "(cliente C1 Rossi[U+0009]SpA).");
}

} // namespace
