// The page model: its stored file read back the same, files that are not ours
// refused, and memory made of text runs rather than characters.
#include "PdfLetto.h"
#include "QtPrinters.h"
#include "print/PageDocument.h"
#include "print/PageRenderer.h"
#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <functional>
#include <limits>
#include <gtest/gtest.h>

using namespace ravo::client::print;

namespace {

// Page sizes are in twentieths of a point, 1440 to the inch: 11906 / 20 = 595.3 and 16838 / 20 =
// 841.9, the point sizes the PDF tests expect. Passing the two swapped gives a landscape page.
constexpr float kA4W = 11906, kA4H = 16838;

// Three pages: text runs in two fonts, a line, a filled box, an ellipse, a picture
// and a shaded text box.
PageDocument treePagine()
{
    PageDocument d;
    Style testo;
    testo.fontName = QStringLiteral("Courier New");
    testo.fontSize = 7;
    Style grassetto = testo;
    grassetto.bold = true;
    grassetto.brushColor = 0x00FF00;
    // Operations refer to styles by number, so both numbers are taken once here and used on all
    // three pages.
    const quint32 s1 = d.StyleIndex(testo), s2 = d.StyleIndex(grassetto);
    QImage img(4, 2, QImage::Format_RGB32);
    img.fill(Qt::red);
    for (int p = 1; p <= 3; ++p) {
        d.AddPage(kA4W, kA4H);
        d.AddText(396.9f, 283.5f, 11736, 151.2f, s2, 0, QStringLiteral("PAGINA %1").arg(p));
        // Rows go down in steps of 151.2 from the title at 283.5: the first sits at 434.7 and the
        // fifth at 1039.5, clear of the shapes that start at 2000. The accented letters make the
        // round trip cover text outside ASCII.
        for (int r = 0; r < 5; ++r)
            d.AddText(396.9f, 283.5f + 151.2f * float(r + 1), 11736, 151.2f, s1, 0,
                      QStringLiteral("riga %1 della pagina %2 àèé").arg(r).arg(p));
        d.AddShape(OpKind::Line, 100, 2000, 11000, 2000, s1);
        d.AddShape(OpKind::Rect, 100, 2100, 5000, 2500, s2, true);
        d.AddShape(OpKind::Ellipse, 100, 3000, 700, 3600, s1);
        d.AddPicture(img, 6000, 3000, 6600, 3300);
        d.AddTextBox(100, 4000, 3000, 4600, s2, 2, true, QStringLiteral("Totale pagina"));
    }
    return d;
}

// Compares page i of b with page primaDiA + i of a, so a must have at least primaDiA +
// b.PageCount() pages. The page count itself is not compared here; callers assert it first.
void attendiUguali(const PageDocument& a, const PageDocument& b, qint32 primaDiA)
{
    // The whole style table must match, even when b holds only some of a's pages, because
    // operations keep their style numbers. A failed ASSERT leaves this helper only, and the
    // calling test goes on.
    ASSERT_EQ(a.StyleCount(), b.StyleCount());
    for (qint32 s = 0; s < a.StyleCount(); ++s)
        EXPECT_TRUE(a.style(quint32(s)) == b.style(quint32(s)));
    for (qint32 i = 0; i < b.PageCount(); ++i) {
        const Page& pa = a.page(primaDiA + i);
        const Page& pb = b.page(i);
        EXPECT_EQ(pa.width, pb.width);
        EXPECT_EQ(pa.height, pb.height);
        // Must stop here on a mismatch, since the loop below indexes both lists with the same k.
        ASSERT_EQ(pa.ops.size(), pb.ops.size());
        for (size_t k = 0; k < pa.ops.size(); ++k) {
            const Op &x = pa.ops[k], &y = pb.ops[k];
            EXPECT_EQ(x.kind, y.kind);
            EXPECT_EQ(x.style, y.style);
            EXPECT_EQ(x.align, y.align);
            EXPECT_EQ(x.filled, y.filled);
            // Coordinates are compared exactly, with no tolerance: the stored file has to give
            // back the same floats.
            EXPECT_EQ(x.x1, y.x1);
            EXPECT_EQ(x.y1, y.y1);
            EXPECT_EQ(x.x2, y.x2);
            EXPECT_EQ(x.y2, y.y2);
            // For a picture, text is the number to look up in the document's pictures; for the
            // other kinds the characters come from the page. Each side is resolved through its own
            // document, so contents are compared rather than numbers.
            if (x.kind == OpKind::Picture)
                EXPECT_EQ(a.picture(x.text), b.picture(y.text));
            else
                EXPECT_EQ(pa.testo(x).toString(), pb.testo(y).toString());
        }
    }
}

TEST(PageDocument, SalvataggioERiletturaUguali)
{
    const PageDocument d = treePagine();
    QByteArray dati;
    QBuffer b(&dati);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    ASSERT_TRUE(d.Save(b));
    b.close();

    PageDocument letto;
    // Opening the buffer again for reading also puts its position back at the start of the bytes
    // just written.
    ASSERT_TRUE(b.open(QIODevice::ReadOnly));
    QString errore;
    ASSERT_TRUE(letto.Load(b, &errore)) << errore.toStdString();
    ASSERT_EQ(letto.PageCount(), 3);
    EXPECT_EQ(letto.TextRunCount(), d.TextRunCount());
    EXPECT_EQ(letto.OperationCount(), d.OperationCount());
    EXPECT_EQ(letto.TextCharacters(), d.TextCharacters());
    attendiUguali(d, letto, 0);
}

TEST(PageDocument, SalvataggioDiUnIntervalloDiPagine)
{
    const PageDocument d = treePagine();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("stampa.ant"));
    // primo and ultimo count pages from 1, while daPagina is an index from 0. An ultimo of -1
    // means up to the last page, 9 is cut to the last page and a primo of 0 starts at the first.
    // So {2, -1, 2, 1} saves pages 2 and 3, and the first page read back is compared with index 1.
    struct Caso { qint32 primo, ultimo, pagine, daPagina; };
    for (const Caso c : {Caso{1, -1, 3, 0}, Caso{2, -1, 2, 1}, Caso{2, 2, 1, 1}, Caso{3, 9, 1, 2}, Caso{0, 1, 1, 0}}) {
        SCOPED_TRACE(testing::Message() << c.primo << ".." << c.ultimo);
        // Each turn writes to the same path, so Save must also accept a file that already exists.
        ASSERT_TRUE(d.Save(file, c.primo, c.ultimo));
        PageDocument letto;
        ASSERT_TRUE(letto.Load(file));
        ASSERT_EQ(letto.PageCount(), c.pagine);
        attendiUguali(d, letto, c.daPagina);
    }
}

TEST(PageDocument, FileNonNostroODanneggiatoRifiutato)
{
    const PageDocument d = treePagine();
    QByteArray buono;
    {
        QBuffer b(&buono);
        b.open(QIODevice::WriteOnly);
        ASSERT_TRUE(d.Save(b));
    }
    // A text operation naming a style the file does not hold.
    QByteArray stileRotto;
    {
        PageDocument rotto;
        rotto.AddPage(kA4W, kA4H);
        // The document has no styles at all, yet AddText and Save accept number 7; the refusal is
        // expected from Load.
        rotto.AddText(0, 0, 100, 100, 7, 0, QStringLiteral("x"));
        QBuffer b(&stileRotto);
        b.open(QIODevice::WriteOnly);
        ASSERT_TRUE(rotto.Save(b));
    }
    // Numbers no page holds: a font size that is not a number or huge, a page of
    // infinite width, a position that is not a number.
    const auto salvato = [](const std::function<void(PageDocument&)>& fai) {
        PageDocument d;
        fai(d);
        QByteArray dati;
        QBuffer b(&dati);
        b.open(QIODevice::WriteOnly);
        EXPECT_TRUE(d.Save(b));
        return dati;
    };
    const auto conCarattere = [&](float punti) {
        return salvato([punti](PageDocument& d) {
            Style s;
            s.fontName = QStringLiteral("Courier New");
            s.fontSize = punti;
            d.AddPage(kA4W, kA4H);
            d.AddText(0, 0, 100, 100, d.StyleIndex(s), 0, QStringLiteral("x"));
        });
    };
    const QByteArray carattereNan = conCarattere(std::numeric_limits<float>::quiet_NaN());
    const QByteArray carattereEnorme = conCarattere(1e30f);
    const QByteArray paginaInfinita = salvato([](PageDocument& d) { d.AddPage(std::numeric_limits<float>::infinity(), kA4H); });
    const QByteArray posizioneNan = salvato([](PageDocument& d) {
        d.AddPage(kA4W, kA4H);
        d.AddShape(OpKind::Line, std::numeric_limits<float>::quiet_NaN(), 0, 100, 100, d.StyleIndex(Style()));
    });
    // nostro picks the expected message: true when the start of the file is recognised but its
    // contents are bad, false when the file is not taken for a stored print at all.
    struct Caso { const char* nome; QByteArray dati; bool nostro; };
    QByteArray altraVersione = buono;
    // Writing to the copy detaches it from buono, which must stay intact for the cases cut from it
    // below.
    altraVersione[11] = 2;
    const Caso casi[] = {
        {"testo qualunque", QByteArray("Margine superiore=0,30\r\n"), false},
        {"vuoto", QByteArray(), false},
        {"altra versione", altraVersione, false},
        {"troncato", buono.left(buono.size() / 2), true},
        {"lunghezza enorme", buono.left(16) + QByteArray("\xFF\xFF\xFF\xF0", 4), true},
        {"stile inesistente", stileRotto, true},
        {"carattere nan", carattereNan, true},
        {"carattere 1e30", carattereEnorme, true},
        {"pagina infinita", paginaInfinita, true},
        {"posizione nan", posizioneNan, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // QBuffer needs a byte array it could modify, and c is const, hence the copy.
        QByteArray dati = c.dati;
        QBuffer b(&dati);
        b.open(QIODevice::ReadOnly);
        // Load is called on a document that already has three pages, so the zero counts below show
        // that a failed read also clears what was there before.
        PageDocument letto = treePagine();
        QString errore;
        EXPECT_FALSE(letto.Load(b, &errore));
        EXPECT_EQ(letto.PageCount(), 0) << "nothing of a refused file is kept";
        EXPECT_EQ(letto.OperationCount(), 0);
        EXPECT_EQ(errore, c.nostro ? QStringLiteral("La stampa memorizzata è danneggiata.")
                                   : QStringLiteral("Il file non è una stampa memorizzata di Ravo."));
    }
}

TEST(PageDocument, MemoriaPerRigaNonPerCarattere)
{
    PageDocument d;
    Style s;
    s.fontName = QStringLiteral("Courier New");
    d.AddPage(kA4W, kA4H);
    for (int i = 0; i < 1000; ++i)
        d.StyleIndex(s);   // one style however often it is asked for
    const quint32 st = d.StyleIndex(s);
    d.AddText(0, 0, 1000, 150, st, 0, QString(10, QLatin1Char('x')));
    const qint64 opsCorta = d.OperationCount();
    d.AddText(0, 150, 1000, 150, st, 0, QString(5000, QLatin1Char('y')));
    EXPECT_EQ(d.StyleCount(), 1);
    EXPECT_EQ(d.OperationCount() - opsCorta, 1) << "a line of 5000 characters is one operation";
    EXPECT_EQ(d.TextRunCount(), 2);
    EXPECT_EQ(d.TextCharacters(), 5010);
    EXPECT_EQ(d.page(0).text.size(), 5010) << "characters live once, in the page's buffer";
    // Every operation on a page costs this much, so a field that makes Op larger fails here. Sixty
    // one-run lines take 60 x 32 = 1920 bytes besides their characters.
    EXPECT_EQ(sizeof(Op), 32u);

    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::red);
    // copy() makes a separate image with the same pixels. The count of 2 expected below, one for
    // logo on three pages and one for altro, shows that equal pixels alone do not make two
    // pictures one.
    QImage altro = logo.copy();
    for (int p = 0; p < 3; ++p) {
        d.AddPage(kA4W, kA4H);
        d.AddPicture(logo, 0, 0, 100, 100);
    }
    d.AddPicture(altro, 0, 0, 100, 100);
    EXPECT_EQ(d.PictureCount(), 2) << "the same picture on every page is kept once";
}

TEST(PageRenderer, PdfDiTrePagineConFormatiDiversi)
{
    PageDocument d = treePagine();
    d.AddPage(kA4H, kA4W);   // a fourth page, landscape
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("doc.pdf"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(ScriviPdf(d, f, nullptr));
    // Closed before reading back, so that everything still buffered reaches the disk.
    f.close();
    const auto pdf = ravo::test::LeggiPdf(file);
    ASSERT_TRUE(pdf.valido);
    ASSERT_EQ(pdf.pagine.size(), 4u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(pdf.pagine[size_t(i)].width(), 595.3, 1.0);
        EXPECT_NEAR(pdf.pagine[size_t(i)].height(), 841.9, 1.0);
    }
    EXPECT_NEAR(pdf.pagine[3].width(), 841.9, 1.0) << "landscape A4";
    EXPECT_NEAR(pdf.pagine[3].height(), 595.3, 1.0);
}

// A fixed-width line keeps its size on paper whatever the device's resolution:
// 131 columns of 7 points are 131 x 4.2 points wide.
TEST(PageRenderer, DimensioniDelTestoIndipendentiDallaRisoluzione)
{
    PageDocument d;
    Style s;
    s.fontName = QStringLiteral("Courier New");
    s.fontSize = 7;
    d.AddPage(kA4W, kA4H);
    d.AddText(396.9f, 283.5f, 11736, 151.2f, d.StyleIndex(s), 0, QString(131, QLatin1Char('8')));
    for (const double dpi : {96.0, 144.0, 300.0}) {
        SCOPED_TRACE(dpi);
        // A strip as wide as the page and half an inch high, 793 x 48 pixels at 96 dpi; the line
        // starts about 0.2 inch down, so it falls inside.
        QImage img(int(kA4W / 1440 * dpi), int(dpi / 2), QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        // After scaling, one painter unit is 1/1440 inch, the unit of the page. At 96 dpi the
        // line's X of 396.9 lands near pixel 26.
        p.scale(dpi / 1440, dpi / 1440);
        PageRenderer(d, p).Disegna(0);
        p.end();
        // The starting values lie outside the image on opposite sides, so a blank strip leaves
        // destra at -1 and the assertion below stops the test. The threshold of 128 leaves out the
        // pale pixels of smoothed edges.
        int sinistra = img.width(), destra = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 128) {
                    sinistra = std::min(sinistra, x);
                    destra = std::max(destra, x);
                }
        ASSERT_GE(destra, 0) << "the text was drawn";
        // Both end columns hold ink, hence the + 1; dividing by dpi gives inches and 72 turns them
        // into points. The 2% allowed is about 11 points out of 550.2.
        const double larghezzaPunti = (destra - sinistra + 1) / dpi * 72;
        EXPECT_NEAR(larghezzaPunti, 131 * 4.2, 131 * 4.2 * 0.02);
        // The tolerance is one pixel plus 60 units, 3 points, because a glyph's ink starts a
        // little to the right of its origin. At 96 dpi that makes 15 + 60 = 75 units.
        EXPECT_NEAR(sinistra / dpi * 1440, 396.9, 1440 / dpi + 60) << "starts at the line's X";
    }
}

TEST(PageRenderer, StampanteUnaPaginaPerPaginaConIlSuoFormato)
{
    PageDocument d = treePagine();
    d.AddPage(kA4H, kA4W);
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("stampante.pdf")));
    ASSERT_TRUE(StampaSuPrinter(d, printer));
    // The printer object is still alive at this point, so StampaSuPrinter must have finished the
    // document before returning for the file to be readable.
    const auto pdf = ravo::test::LeggiPdf(dir.filePath(QStringLiteral("stampante.pdf")));
    ASSERT_TRUE(pdf.valido);
    ASSERT_EQ(pdf.pagine.size(), 4u);
    EXPECT_NEAR(pdf.pagine[0].height(), 841.9, 1.0);
    EXPECT_NEAR(pdf.pagine[3].width(), 841.9, 1.0);
}

} // namespace

namespace {

// A report field keeps its whole text exactly when the text, measured whole in
// the field's font, fits: the quick sum of the characters' advances may only
// spare the measuring, never let a wider text through or cut one that fits.
TEST(AdattaTesto, InteroSoloSeEntra)
{
    // Accents, Greek, and strings such as "office" and "WAVE", where ligatures or kerning can make
    // the whole narrower than the sum of its characters.
    const char* const testi[] = {"Fattura di vendita n. 123", "ÀÈÌÒÙ àèìòù perché", "office fiffle WAVE Ty",
                                 "1.234.567,89", "x", "Δ greek and ünïcödé", ""};
    for (const char* nome : {"Arial", "Courier New", "Times New Roman"}) {
        for (bool grassetto : {false, true}) {
            Style s;
            s.fontName = QString::fromLatin1(nome);
            s.fontSize = 8;
            s.bold = grassetto;
            QFont f = FontStile(s);
            // At 20 pixels per point, 8 points become 160 pixels and the metrics come out in page
            // units, the same as the widths given to AdattaTesto.
            f.setPixelSize(qRound(double(s.fontSize) * 20));
            const QFontMetricsF m(f);
            for (const char* t : testi) {
                const QString testo = QString::fromUtf8(t);
                const double intero = m.horizontalAdvance(testo);
                // One unit too narrow, exact, and one unit to spare: a text measuring 500 must be
                // cut at 499 and stay whole at 500 and 501. For the empty text only the width of 1
                // gets past the check below.
                for (double larghezza : {intero - 1, intero, intero + 1}) {
                    if (larghezza <= 0)
                        continue;
                    // A fresh copy for each call, so a change made to st could not carry over to
                    // the next width.
                    Style st = s;
                    const QString dentro = AdattaTesto(st, testo, larghezza, false);
                    // Checks both directions at once: a text that fits must come back unchanged,
                    // and one that does not must come back different. The next check adds that the
                    // shortened text really fits.
                    EXPECT_EQ(dentro == testo, intero <= larghezza) << nome << grassetto << " " << t << " " << larghezza;
                    EXPECT_LE(m.horizontalAdvance(dentro), larghezza) << nome << " " << t;
                }
            }
        }
    }
}

} // namespace
