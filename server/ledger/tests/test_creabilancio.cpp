// The balance sheet's text print in its two layouts, on both kinds: the fixture's
// whole print against golden files, the columns of a row line, where sections and
// pages fall, the bar of the last page, the balance-check line and the refusal of
// a page too short.
#include "BilancioFixture.h"
#include "runtime/RuntimeError.h"
#include "runtime/ScritturaFile.h"
#include <QDir>
#include <QFile>

namespace ravo::test {
namespace {

const char* const kGoldenPaginato =
#include "golden/bilancio_paginato.txt.inc"
    ;
const char* const kGoldenContinuo =
#include "golden/bilancio_continuo.txt.inc"
    ;

constexpr int kRighePagina = 110, kCorpoPagina = kRighePagina - 11;

class CreaBilancioDb : public BilancioFixture {
protected:
    QString file() const { return home.path() + QStringLiteral("/Temp/Bilancio.txt"); }

    // The text route of Bilancio, as the window calls it.
    void Stampa(const char* da, const char* a, bool patrimoniale = true, bool riepilogo = true,
                const Variant& righe = Variant(kRighePagina)) {
        bil.Bilancio(QStringLiteral("PC1"), finestra, azienda, Variant("STUDIO BIANCHI"), Variant("09876543210"), file(),
                     Variant("31/12/2024"), Variant(da), Variant(a), Variant(patrimoniale), Variant(riepilogo), righe,
                     Variant(false));
    }
    // The continuous layout over the work tables of one elaboration: it runs where
    // the paged print would, in place of it.
    void StampaContinua(const char* da, const char* a, bool riepilogo = true) {
        struct Sostituta : FinestraRegistrata {
            std::function<void()> allaComposizione;
            void MsgBar(const QString& t, int f) override {
                FinestraRegistrata::MsgBar(t, f);
                if (t == QLatin1String("Composizione stampa") && allaComposizione) allaComposizione();
            }
        } finestraContinua;
        const QString altro = home.path() + QStringLiteral("/Temp/scartato.txt");
        finestraContinua.allaComposizione = [&] {
            bil.CreaBilancioBak(finestraContinua, cn, azienda, Variant("STUDIO BIANCHI"), Variant("09876543210"), file(),
                                Variant(""), Variant(da), Variant(a), Variant(riepilogo), Variant(kRighePagina));
        };
        bil.Bilancio(QStringLiteral("PC1"), finestraContinua, azienda, Variant(""), Variant(""), altro, Variant(""),
                     Variant(da), Variant(a), Variant(true), Variant(riepilogo), Variant(kRighePagina), Variant(false));
        QFile::remove(altro);
    }

    QStringList Righe() const {
        QFile f(file());
        if (!f.open(QIODevice::ReadOnly)) return {};
        QStringList r = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
        if (!r.isEmpty() && r.last().isEmpty()) r.removeLast();
        return r;
    }
    // The body lines of every page, in order.
    static QStringList Corpo(const QStringList& righe) {
        QStringList c;
        for (int i = 0; i < righe.size(); ++i) {
            const int p = i % kRighePagina;
            if (p >= 9 && p < kRighePagina - 2) c << righe[i];
        }
        return c;
    }
    // Compares with a golden text line by line; on a difference the print is kept
    // beside the build for inspection.
    void ConfrontaGolden(const char* golden, const char* nome) {
        const QStringList attese = QString::fromUtf8(golden).split(u'\n');
        const QStringList righe = Righe();
        if (righe != attese.mid(0, attese.size() - 1)) {
            QFile copia(QDir::temp().filePath(QString::fromLatin1(nome)));
            if (copia.open(QIODevice::WriteOnly)) copia.write(righe.join(u'\n').toUtf8() + '\n');
            ADD_FAILURE() << nome << " differs; the print is in " << copia.fileName().toStdString();
        }
    }
    void Squilibrio() { Riga("D", "0101001", "20/02/2024", "0.01"); }
};

TEST_P(CreaBilancioDb, GoldenFilesOfBothLayouts) {
    Anno2024(*this);
    Stampa("01/01/2024", "31/12/2024");
    ConfrontaGolden(kGoldenPaginato, "bilancio_paginato.txt");
    StampaContinua("01/01/2024", "31/12/2024");
    ConfrontaGolden(kGoldenContinuo, "bilancio_continuo.txt");
    // The work files are the run's own and gone at its end.
    EXPECT_EQ(QDir(home.path() + QStringLiteral("/Temp")).entryList(QDir::Files), QStringList{QStringLiteral("Bilancio.txt")});
}

TEST_P(CreaBilancioDb, ColumnsOfARowLine) {
    Anno2024(*this);
    Stampa("01/01/2024", "31/12/2024");
    const QStringList corpo = Corpo(Righe());
    ASSERT_GE(corpo.size(), 14);
    // Body line 11: the fifth pair, a sub-account left and an account right.
    const QString riga = corpo[11];
    ASSERT_EQ(riga.size(), 131);
    // first column (1-based), width, text
    const std::vector<std::tuple<int, int, QString>> celle = {
        {1, 9, QStringLiteral("01.02.001")},
        {10, 1, QStringLiteral(" ")},
        {11, 30, QStringLiteral("Crediti v/clienti").leftJustified(30)},
        {42, 22, QStringLiteral("100,00").rightJustified(18) + QString(4, u' ')},
        {64, 5, QStringLiteral(" |   ")},
        {69, 9, QStringLiteral("02.01    ")},
        {79, 30, QStringLiteral("Debiti").leftJustified(30)},
        {110, 22, QStringLiteral("570,00").rightJustified(22)},
    };
    for (const auto& [colonna, larghezza, testo] : celle)
        EXPECT_EQ(riga.mid(colonna - 1, larghezza), testo) << "column " << colonna;
    // Totals: amounts ending in columns 63 and 131, the bar in 65.
    const QString totali = corpo[7 + 6 + 1];
    EXPECT_EQ(totali.left(41), QStringLiteral("          TOTALE                         "));
    EXPECT_EQ(totali.mid(41, 22), QStringLiteral("1.100,00").rightJustified(22));
    EXPECT_EQ(totali.at(64), u'|');
    EXPECT_EQ(totali.mid(109, 22), QStringLiteral("600,00").rightJustified(22));
}

TEST_P(CreaBilancioDb, SectionsFillTheirPages) {
    // 84 sub-accounts and their account and group: 86 asset rows, a page of 99 body
    // lines exactly with the heading and the closing lines.
    for (int k = 1; k <= 85; ++k)
        Riga("D", QStringLiteral("0101%1").arg(k, 3, 10, QLatin1Char('0')).toLatin1().constData(), "01/03/2024", "1");
    Riga("A", "0201001", "01/03/2024", "85");
    cn->Execute("DELETE FROM [Prima Nota] WHERE [ContoPrimaNota] = '0101085'");
    Stampa("01/01/2024", "31/12/2024", true, false);
    QStringList corpo = Corpo(Righe());
    ASSERT_EQ(corpo.size() % kCorpoPagina, 0);
    EXPECT_EQ(corpo.size(), 2 * kCorpoPagina);
    EXPECT_EQ(corpo[1].trimmed(), QStringLiteral("SITUAZIONE PATRIMONIALE"));
    EXPECT_TRUE(corpo[98].contains(QStringLiteral("TOTALE A PAREGGIO")));
    EXPECT_EQ(corpo[kCorpoPagina + 1].trimmed(), QStringLiteral("CONTO ECONOMICO"));

    // One more row: the last closing line goes to page 2 with 98 empty lines after it.
    Riga("D", "0101085", "01/03/2024", "1");
    Riga("A", "0201001", "01/03/2024", "1");
    Stampa("01/01/2024", "31/12/2024", true, false);
    corpo = Corpo(Righe());
    EXPECT_EQ(corpo.size(), 3 * kCorpoPagina);
    EXPECT_TRUE(corpo[kCorpoPagina].contains(QStringLiteral("TOTALE A PAREGGIO")));
    for (int i = kCorpoPagina + 1; i < 2 * kCorpoPagina; ++i) EXPECT_EQ(corpo[i], QString()) << i;
    EXPECT_EQ(corpo[2 * kCorpoPagina + 1].trimmed(), QStringLiteral("CONTO ECONOMICO"));
}

TEST_P(CreaBilancioDb, ContinuousLayoutAndTheBarOfTheLastPage) {
    // Ten asset rows: the balance sheet on body lines 1 to 23, two empty lines, the
    // income statement from line 26.
    for (int k = 1; k <= 8; ++k)
        Riga("D", QStringLiteral("0101%1").arg(k, 3, 10, QLatin1Char('0')).toLatin1().constData(), "01/03/2024", "1");
    Riga("A", "0201001", "01/03/2024", "8");
    StampaContinua("01/01/2024", "31/12/2024", false);
    QStringList corpo = Corpo(Righe());
    EXPECT_EQ(corpo[1].trimmed(), QStringLiteral("SITUAZIONE PATRIMONIALE"));
    EXPECT_TRUE(corpo[22].contains(QStringLiteral("TOTALE A PAREGGIO")));
    EXPECT_EQ(corpo[23], QString());
    EXPECT_EQ(corpo[24], QString());
    EXPECT_EQ(corpo[25], QString());
    EXPECT_EQ(corpo[26].trimmed(), QStringLiteral("CONTO ECONOMICO"));

    // A body of 102 lines: the last page holds 3, and its other 96 lines carry the
    // bar from column 36 to column 131.
    cn->Execute("DELETE FROM [Prima Nota]");
    for (int k = 1; k <= 58; ++k)
        Riga("D", QStringLiteral("0101%1").arg(k, 3, 10, QLatin1Char('0')).toLatin1().constData(), "01/03/2024", "1");
    Riga("A", "0201001", "01/03/2024", "58");
    for (int k = 1; k <= 8; ++k)
        Riga("D", QStringLiteral("0501%1").arg(k, 3, 10, QLatin1Char('0')).toLatin1().constData(), "01/03/2024", "1");
    Riga("A", "0601001", "01/03/2024", "8");
    StampaContinua("01/01/2024", "31/12/2024", false);
    corpo = Corpo(Righe());
    ASSERT_EQ(corpo.size(), 2 * kCorpoPagina);
    EXPECT_FALSE(corpo[kCorpoPagina + 2].contains(u'*'));
    for (int i = 0; i < 96; ++i) {
        const QString& r = corpo[kCorpoPagina + 3 + i];
        EXPECT_EQ(r, QString(35 + i, u' ') + u'*') << i;
    }
}

TEST_P(CreaBilancioDb, BalanceCheckLineAndOptions) {
    Anno2024(*this);
    Squilibrio();
    // Both options off: the income statement alone, with the check after its closing lines.
    Stampa("01/01/2024", "31/12/2024", false, false);
    const QStringList righe = Righe();
    const QStringList corpo = Corpo(righe);
    ASSERT_EQ(corpo.size(), kCorpoPagina);
    EXPECT_EQ(corpo[1].trimmed(), QStringLiteral("CONTO ECONOMICO"));
    const int fine = 7 + 3 + 6;
    EXPECT_TRUE(corpo[fine - 1].contains(QStringLiteral("TOTALE A PAREGGIO")));
    EXPECT_EQ(corpo[fine], QString());
    EXPECT_EQ(corpo[fine + 1], QString());
    EXPECT_EQ(corpo[fine + 2], QString(38, u' ') + QStringLiteral("*---------- MANCA QUADRATURA DI BILANCIO ----------*"));
    for (int i = fine + 3; i < kCorpoPagina; ++i) EXPECT_EQ(corpo[i], QString()) << i;
    // The page heading: only a start date.
    Stampa("01/01/2024", "", false, false);
    EXPECT_TRUE(Righe()[5].endsWith(QStringLiteral("ROSSI COMMERCIO SRL").leftJustified(40) + QString(6, u' ') +
                                    QStringLiteral(" dal 01/01/2024")))
        << Righe()[5].toStdString();
    Stampa("", "31/12/2024", false, false);
    EXPECT_TRUE(Righe()[5].endsWith(QStringLiteral("      al 31/12/2024"))) << Righe()[5].toStdString();
}

TEST_P(CreaBilancioDb, APageOfElevenLinesIsRefused) {
    Anno2024(*this);
    Stampa("01/01/2024", "31/12/2024", true, true, Variant(11));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("Le righe per pagina devono essere più di 11."));
    EXPECT_TRUE(finestra.testi.isEmpty());   // nothing elaborated
    EXPECT_FALSE(QFile::exists(file()));
    Stampa("01/01/2024", "31/12/2024", true, true, Variant(12));
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(Righe().size() % 12, 0);
}

// The work folder's disk full: the body's work file refused names the cause, the
// print stops before anything is paged, and the old print elsewhere stays as it was.
TEST_P(CreaBilancioDb, AFullWorkDiskKeepsTheOldPrint) {
    Anno2024(*this);
    const QString uscita = home.path() + QStringLiteral("/Bilancio.txt");
    {
        QFile f(uscita);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("stampa di ieri");
    }
    const QString temp = home.path() + QStringLiteral("/Temp");
    QDir().mkpath(temp);
    ScritturaFile::ProvaDiscoPieno(0, temp);
    QString errore;
    try {
        bil.Bilancio(QStringLiteral("PC1"), finestra, azienda, Variant("STUDIO BIANCHI"), Variant("09876543210"), uscita,
                     Variant("31/12/2024"), Variant("01/01/2024"), Variant("31/12/2024"), Variant(true), Variant(true),
                     Variant(kRighePagina), Variant(false));
    } catch (const RuntimeError& e) {
        errore = e.Description();
    }
    ScritturaFile::ProvaDiscoPieno(-1);
    if (errore.isEmpty() && !ui.messages.empty()) errore = ui.lastMessage().prompt;
    EXPECT_TRUE(errore.contains(QStringLiteral("Impossibile scrivere il file ") + temp + QStringLiteral("/bilancio_")) &&
                errore.contains(QStringLiteral(": disco pieno, liberare spazio e riprovare.")))
        << errore.toStdString();
    QFile f(uscita);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("stampa di ieri"));
}

RAVO_BOTH_KINDS(CreaBilancioDb);

} // namespace
} // namespace ravo::test
