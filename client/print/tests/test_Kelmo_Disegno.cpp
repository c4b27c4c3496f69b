// The drawing members of the print object, asserted on the page model: units and
// offsets, the flow of DrawText, lines, boxes, circles, pictures and text boxes.
#include "KelmoTestEnv.h"
#include "print/SpezzaRiga.h"
#include <cmath>

namespace ravo::test {
namespace {

using client::clsKelmo;
using client::print::Op;
using client::print::OpKind;
using client::print::Page;

// Needs a document with at least one page: after KillDoc() the count is 0 and the index would be
// -1.
const Page& ultimaPagina(const clsKelmo& k)
{
    return k.Documento().page(k.Documento().PageCount() - 1);
}

// The last page must already hold an op, since back() on an empty list is undefined; cases that
// may draw nothing check the size of ops instead. The result refers into the document, so a test
// that draws again before reading it takes a copy.
const Op& ultimaOp(const clsKelmo& k)
{
    return ultimaPagina(k).ops.back();
}

// The order of the text print: units, offsets at position 0, the print font.
void impostaStampaTesto(clsKelmo& k, float fontSize)
{
    k.StartDoc();
    k.setCurrentX(0);
    k.setCurrentY(0);
    // The unit is set to millimetres (56.7 twips each), so the 7 and 5 below put text at 7 * 56.7
    // = 396.9 and 5 * 56.7 = 283.5 twips. Those two numbers come back in the tests that use this
    // setup.
    k.setScaleMode(6);
    k.setOffsetX(7);
    k.setOffsetY(5);
    k.setFontName(QStringLiteral("Courier New"));
    k.setFontSize(10);
    // The later size replaces the 10 set just before, so the line pitch follows the caller's
    // value.
    k.setFontSize(fontSize);
}

using KelmoDisegno = KelmoTest;

TEST_F(KelmoDisegno, UnitaEScostamenti)
{
    struct Caso { const char* nome; qint32 scala; double offX, offY; float x, y; double attesoX, attesoY; };
    // Expected twips are (offset + position) * twips per unit. Centimetres: (1 + 2.5) * 567 =
    // 1984.5; points: (20 + 1.5) * 20 = 430; inches: (0.5 + 1) * 1440 = 2160; pixels count 15
    // twips, so 10 gives 150.
    const Caso casi[] = {
        {"mm, scostamenti 7/5 a posizione 0", 6, 7, 5, 0, 0, 396.9, 283.5},
        {"cm, 1 + 2.5", 7, 1, 0, 2.5f, 0, 1984.5, 0},
        {"punti", 2, 10, 20, 5, 1.5f, 300, 430},
        {"pollici", 5, 0.5, 0, 1, 2, 2160, 2880},
        {"twip", 1, 100, 0, 0.5f, 7, 100.5, 7},
        {"pixel", 3, 0, 2, 10, 0, 150, 30},
        {"decimi di mm", 6, 0, 0, 0.1f, 0.3f, 5.67, 17.01},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A new object for each row, so that no unit, offset or flow position carries over from
        // the row before.
        clsKelmo k;
        k.StartDoc();
        k.setScaleMode(c.scala);
        k.setOffsetX(c.offX);
        k.setOffsetY(c.offY);
        k.setCurrentX(c.x);
        k.setCurrentY(c.y);
        k.DrawText(QStringLiteral("x"));
        const Op& op = ultimaOp(k);
        EXPECT_NEAR(op.x1, c.attesoX, 0.01);
        EXPECT_NEAR(op.y1, c.attesoY, 0.01);
        EXPECT_EQ(k.CurrentX(), c.x) << "CurrentX keeps the caller's value";
        EXPECT_EQ(k.OffsetX(), c.offX);
    }
}

TEST_F(KelmoDisegno, ScostamentiSulleForme)
{
    clsKelmo k;
    k.StartDoc();
    // Centimetres, 567 twips each. The offset moves both ends of a line: the end (3, 4) becomes (3
    // + 1, 4 + 2) cm, that is 2268 and 3402.
    k.setScaleMode(7);
    k.setOffsetX(1);
    k.setOffsetY(2);
    k.DrawLine(0, 0, 3, 4);
    // A copy, not a reference: the shapes drawn next are appended to the same list of ops.
    const Op linea = ultimaOp(k);
    EXPECT_EQ(linea.kind, OpKind::Line);
    EXPECT_FLOAT_EQ(linea.x1, 567);
    EXPECT_FLOAT_EQ(linea.y1, 1134);
    EXPECT_FLOAT_EQ(linea.x2, 2268);
    EXPECT_FLOAT_EQ(linea.y2, 3402);
    k.DrawCircle(2, 2, 1);   // the radius is a size: no offset
    const Op cerchio = ultimaOp(k);
    EXPECT_EQ(cerchio.kind, OpKind::Ellipse);
    // The centre moves to (3, 4) cm and the radius stays 1 cm, so the bounding box runs from 2 to
    // 4 cm across and from 3 to 5 cm down.
    EXPECT_FLOAT_EQ(cerchio.x1, 1134);
    EXPECT_FLOAT_EQ(cerchio.x2, 2268);
    EXPECT_FLOAT_EQ(cerchio.y1, 1701);
    EXPECT_FLOAT_EQ(cerchio.y2, 2835);
    EXPECT_FALSE(cerchio.filled);
    EXPECT_EQ(k.BrushStyle(), 1) << "a circle leaves the brush transparent";
    k.DrawTextBox(QStringLiteral("box"), 1, 1, 2, 0.5f, false);
    const Op box = ultimaOp(k);
    EXPECT_FLOAT_EQ(box.x1, 1134);
    EXPECT_FLOAT_EQ(box.y1, 1701);
    // x2 and y2 hold the far corner. Width and height are sizes like the radius, so the offset
    // enters once, through x1 and y1.
    EXPECT_FLOAT_EQ(box.x2, 1134 + 1134);
    EXPECT_FLOAT_EQ(box.y2, 1701 + 283.5);

    // Offsets are plain numbers: after a change of unit they count in the new one.
    k.setScaleMode(6);
    // The offsets 1 and 2, set as centimetres, now count as millimetres: 56.7 and 113.4 twips.
    k.DrawLine(0, 0, 0, 0);
    EXPECT_NEAR(ultimaOp(k).x1, 56.7, 0.001);
    EXPECT_NEAR(ultimaOp(k).y1, 113.4, 0.001);
    // An unknown unit is stored and leaves the unit as it was.
    k.setScaleMode(4);
    EXPECT_EQ(k.ScaleMode(), 4);
    // Still millimetres: (1 + 1) * 56.7 = 113.4.
    k.DrawLine(1, 0, 0, 0);
    EXPECT_NEAR(ultimaOp(k).x1, 113.4, 0.001);
}

TEST_F(KelmoDisegno, DrawTextRigheConsecutive)
{
    clsKelmo k;
    impostaStampaTesto(k, 10);
    // 10 points are 200 twips, and 200 * 1.08 = 216.
    const double passo = clsKelmo::PassoRiga(10);
    EXPECT_DOUBLE_EQ(passo, 216) << "108% of 10 points";
    k.DrawText(QStringLiteral("prima"));
    k.DrawText();   // an empty line
    k.DrawText(QStringLiteral("terza"));
    k.DrawText(QStringLiteral("quarta\r\nquinta"));
    const Page& p = ultimaPagina(k);
    ASSERT_EQ(p.ops.size(), 4u) << "the empty line draws nothing";
    const QStringList attesi = {QStringLiteral("prima"), QStringLiteral("terza"), QStringLiteral("quarta"),
                                QStringLiteral("quinta")};
    // Line slots from the first line down. Slot 1 is the empty line, which takes its height but
    // leaves no op; the line break inside the last string fills slots 3 and 4. "quarta" is thus at
    // 283.5 + 3 * 216 = 931.5.
    const int righe[] = {0, 2, 3, 4};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(p.testo(p.ops[size_t(i)]).toString(), attesi[i]);
        EXPECT_NEAR(p.ops[size_t(i)].x1, 396.9, 0.01) << "every line at the same X";
        EXPECT_NEAR(p.ops[size_t(i)].y1, 283.5 + righe[i] * passo, 0.01);
    }
    // The flow position is kept apart from CurrentY: five lines move it to 283.5 + 5 * 216 =
    // 1363.5, and the next DrawText would go on from there.
    EXPECT_NEAR(k.PosizioneY(), 283.5 + 5 * passo, 0.01);
    EXPECT_EQ(k.CurrentY(), 0) << "the caller's position is not moved by the text";
}

TEST_F(KelmoDisegno, DrawTextSopraIlMargineEMarginiRipristinati)
{
    clsKelmo k;
    k.StartDoc();
    k.setScaleMode(1);
    k.setMarginTop(1000);
    k.setCurrentX(2000);
    k.setCurrentY(200);   // above the top margin
    k.DrawText(QStringLiteral("intestazione"));
    // A start above the margin is honoured, not pushed down to 1000.
    EXPECT_FLOAT_EQ(ultimaOp(k).y1, 200);
    EXPECT_EQ(k.MarginTop(), 1000);
    // 170.1 twips is the left margin of a new object; the text started at 2000, and that must not
    // replace it.
    EXPECT_EQ(k.MarginLeft(), 170.1) << "the line's left edge is not left behind as a margin";
    EXPECT_DOUBLE_EQ(k.PosizioneX(), 2000);
}

TEST_F(KelmoDisegno, DrawTextTroppoLungaProsegueSottoIlPrimoCarattere)
{
    clsKelmo k;
    k.StartDoc();
    k.setScaleMode(6);
    k.setFontName(QStringLiteral("Courier New"));
    k.setFontSize(10);
    k.setCurrentX(150);   // 60 mm before the right margin: about 28 characters of 10 points
    k.setCurrentY(20);
    // Twelve words, each ending in a digit, 97 characters once trimmed. A piece that ends in
    // anything but a digit was cut inside a word.
    QString parole;
    for (int i = 0; i < 12; ++i)
        parole += QStringLiteral("parola%1 ").arg(i);
    k.DrawText(parole.trimmed());
    const Page& p = ultimaPagina(k);
    ASSERT_GE(p.ops.size(), 3u);
    QString ricomposto;
    for (const Op& op : p.ops) {
        // Continuation lines start at the X of the first one, 150 mm, not at the left margin.
        EXPECT_NEAR(op.x1, 150 * 56.7, 0.01);
        EXPECT_FALSE(p.testo(op).startsWith(QLatin1Char(' ')));
        EXPECT_TRUE(p.testo(op).back().isDigit())
            << "cut between words: " << p.testo(op).toString().toStdString();
        ricomposto += p.testo(op).toString() + QLatin1Char(' ');
    }
    // Joining the pieces with one blank gives the text back, so a cut drops only the blank it
    // falls on.
    EXPECT_EQ(ricomposto.trimmed(), parole.trimmed());
    for (size_t i = 1; i < p.ops.size(); ++i)
        EXPECT_NEAR(p.ops[i].y1 - p.ops[i - 1].y1, clsKelmo::PassoRiga(10), 0.01);
}

TEST_F(KelmoDisegno, CentoottoRigheDellaStampaDiTestoInUnaPaginaA4)
{
    clsKelmo k;
    // At 7 points the pitch is 140 * 1.08 = 151.2 twips, so 108 lines from 283.5 end at 16613.1.
    // One more would end at 16764.3, too low for the bottom margin.
    impostaStampaTesto(k, 7);
    const QString riga = QString(131, QLatin1Char('8'));   // a full fixed-width line
    for (int i = 0; i < 108; ++i)
        k.DrawText(riga);
    EXPECT_EQ(k.Pages(), 1);
    EXPECT_EQ(k.Documento().TextRunCount(), 108) << "131 columns fit the line: nothing wrapped";
    const Op& ultima = ultimaOp(k);
    // For a text op y2 is added to y1 as a height, unlike boxes and lines, where it is a
    // coordinate.
    EXPECT_LE(ultima.y1 + ultima.y2, k.Height() - k.MarginBottom());
    EXPECT_EQ(k.Height(), 16838);
    EXPECT_EQ(k.Width(), 11906);

    // One more line reaches the bottom margin: it starts a new page at the top margin.
    k.DrawText(QStringLiteral("oltre"));
    EXPECT_EQ(k.Pages(), 2);
    EXPECT_EQ(k.page(), 2);
    // An automatic break restarts at the top margin, 170.1, and not at the 283.5 that the offset
    // gave the first page; X stays where the lines above had it.
    EXPECT_FLOAT_EQ(ultimaOp(k).y1, 170.1f);
    EXPECT_NEAR(ultimaOp(k).x1, 396.9, 0.01);

    // The caller's own page break: offsets stay, the position is set again.
    k.NewPage();
    // Setting the position again brings the offset back into play: 0 + 5 mm is 283.5, not the top
    // margin.
    k.setCurrentX(0);
    k.setCurrentY(0);
    k.DrawText(riga);
    EXPECT_EQ(k.Pages(), 3);
    EXPECT_NEAR(ultimaOp(k).y1, 283.5, 0.01);
}

TEST_F(KelmoDisegno, FontELimiti)
{
    clsKelmo k;
    struct Caso { float dato, atteso; };
    // Sizes below 4, zero and negatives included, are raised to 4; fractions are kept. The order
    // matters: the last row leaves 12, which the style check below expects.
    for (const Caso c : {Caso{3, 4}, Caso{4, 4}, Caso{0, 4}, Caso{-2, 4}, Caso{4.5f, 4.5f}, Caso{12, 12}}) {
        k.setFontSize(c.dato);
        EXPECT_EQ(k.FontSize(), c.atteso) << c.dato;
    }
    k.setFontName(QStringLiteral("Courier New"));
    k.setFontBold(true);
    k.setFontItalic(true);
    // Red sits in the low byte of the colour value.
    k.setTextColor(0x0000FF);
    // Drawn without a StartDoc() first: the text still lands on a page.
    k.DrawText(QStringLiteral("rosso"));
    const auto& st = k.Documento().style(ultimaOp(k).style);
    EXPECT_EQ(st.fontName, QStringLiteral("Courier New"));
    EXPECT_EQ(st.fontSize, 12);
    EXPECT_TRUE(st.bold);
    EXPECT_TRUE(st.italic);
    EXPECT_EQ(st.textColor, 0x0000FF);
}

TEST_F(KelmoDisegno, DrawLineTipiEColore)
{
    struct Caso { std::optional<QString> tipo; std::optional<qint32> colore; bool disegnato; OpKind tipoOp;
                  bool pieno; qint32 pennelloDopo; };
    // No type draws a line and leaves the brush alone; "B" outlines a box and sets brush style 1;
    // "BF" fills it and sets 0. The match is case sensitive: "bf" draws nothing.
    const Caso casi[] = {
        {std::nullopt, std::nullopt, true, OpKind::Line, false, 5},
        {QStringLiteral("B"), 0x00FF00, true, OpKind::Rect, false, 1},
        {QStringLiteral("BF"), 0x0000FF, true, OpKind::Rect, true, 0},
        {QStringLiteral("bf"), 0xFF0000, false, OpKind::Line, false, 5},
        {QString(), std::nullopt, false, OpKind::Line, false, 5},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.tipo.value_or(QStringLiteral("(none)")).toStdString());
        clsKelmo k;
        k.StartDoc();
        // Style 5 is neither of the values that DrawLine sets, so any change to the brush shows.
        k.setBrushStyle(5);
        k.setBrushColor(0x123456);
        k.DrawLine(10, 10, 50, 30, c.colore, c.tipo);
        const auto& ops = ultimaPagina(k).ops;
        // The colour is taken even when nothing is drawn: the "bf" row still ends with 0xFF0000.
        EXPECT_EQ(k.BrushColor(), c.colore.value_or(0x123456)) << "the colour stays set after the call";
        EXPECT_EQ(k.BrushStyle(), c.disegnato ? c.pennelloDopo : 5);
        ASSERT_EQ(ops.size(), c.disegnato ? 1u : 0u);
        // Without an op there is no ops[0] to look at.
        if (!c.disegnato)
            continue;
        EXPECT_EQ(ops[0].kind, c.tipoOp);
        EXPECT_EQ(ops[0].filled, c.pieno);
        const auto& st = k.Documento().style(ops[0].style);
        EXPECT_EQ(st.brushColor, c.colore.value_or(0x123456));
    }
}

TEST_F(KelmoDisegno, CodiciDiStileEAllineamento)
{
    clsKelmo k;
    struct Box { qint32 dato, superficie; };
    k.setTextAlignment(6);
    // Codes 1 and 2 are swapped on the way to the surface. The order of the rows matters: 7 and -1
    // leave the surface at the 1 that code 2 gave it.
    for (const Box b : {Box{0, 0}, Box{1, 2}, Box{2, 1}, Box{7, 1}, Box{-1, 1}}) {
        k.setTextBoxAlign(b.dato);
        EXPECT_EQ(k.TextBoxAlign(), b.dato);
        EXPECT_EQ(k.AllineamentoTesto(), b.superficie) << b.dato << ": other values are stored only";
    }
    k.DrawTextBox(QStringLiteral("a destra"), 10, 10, 40, 10, true);
    // The box uses the surface value, 1, although the stored code is now -1. The text alignment of
    // 6 is separate and stays.
    EXPECT_EQ(ultimaOp(k).align, 1);
    EXPECT_TRUE(ultimaOp(k).filled);
    EXPECT_EQ(k.TextAlignment(), 6);
    k.setTextAlignment(2);
    k.DrawText(QStringLiteral("centrato"));
    EXPECT_EQ(ultimaOp(k).align, 2);

    k.setFillStyle(1);
    EXPECT_EQ(k.BrushStyle(), 1);
    k.setFillStyle(0);
    EXPECT_EQ(k.BrushStyle(), 0);
    k.setFillStyle(3);
    EXPECT_EQ(k.BrushStyle(), 0) << "stored only";
    k.setBrushStyle(4);
    EXPECT_EQ(k.FillStyle(), 3) << "the stored value when the brush is neither solid nor transparent";

    // The width comes first, so that there is a value other than 0 for the pen style to reset.
    k.setDrawWidth(3);
    EXPECT_EQ(k.DrawWidth(), 3);
    k.setDrawStyle(2);
    EXPECT_EQ(k.DrawStyle(), 2);
    EXPECT_EQ(k.DrawWidth(), 0) << "a pen style resets the pen width";
}

TEST_F(KelmoDisegno, OrientamentoEPagine)
{
    clsKelmo k;
    k.StartDoc();
    k.setOrientation(2);
    EXPECT_EQ(k.Orientation(), 2);
    EXPECT_EQ(k.Width(), 16838);
    EXPECT_EQ(k.Height(), 11906);
    EXPECT_EQ(ultimaPagina(k).width, 16838) << "a page not drawn on turns at once";
    k.DrawText(QStringLiteral("orizzontale"));
    k.setOrientation(3);
    EXPECT_EQ(k.Orientation(), 2) << "stored only";
    // After a drawing the new orientation waits for the next page, which NewPage() then creates
    // upright.
    k.setOrientation(1);
    EXPECT_EQ(ultimaPagina(k).width, 16838) << "a drawn page keeps its orientation";
    k.NewPage();
    EXPECT_EQ(ultimaPagina(k).width, 11906);
    EXPECT_EQ(k.Pages(), 2);
    k.KillDoc();
    // No page is left, so the last page can't be asked for from here on.
    EXPECT_EQ(k.Pages(), 0);
}

TEST_F(KelmoDisegno, PaintPictureMisure)
{
    QImage img(96, 48, QImage::Format_RGB32);   // one inch by half an inch at 96 dpi
    // 3780 dots per metre is about 96 dpi, not exactly: the natural width comes to some 1439.8
    // twips, hence the tolerance of 1 on the sizes below.
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    img.fill(Qt::blue);
    struct Caso { std::optional<double> w, h; double attesoW, attesoH; };
    // With both sizes given the picture is stretched to them. With one, the other follows the 2:1
    // shape: 20 mm wide is 1134 twips, so 567 high; 20 mm high makes it 2268 wide.
    const Caso casi[] = {
        {std::nullopt, std::nullopt, 1440, 720},
        {20, 30, 1134, 1701},
        {20, std::nullopt, 1134, 567},
        {std::nullopt, 20, 2268, 1134},
    };
    for (const Caso& c : casi) {
        clsKelmo k;
        k.StartDoc();
        k.setScaleMode(6);
        k.setOffsetX(10);
        k.PaintPicture(img, 5, 5, c.w, c.h);
        const Op& op = ultimaOp(k);
        EXPECT_EQ(op.kind, OpKind::Picture);
        // (5 + 10) * 56.7 = 850.5. The offset moves the position but is not added to the size.
        EXPECT_NEAR(op.x1, 850.5, 0.01);
        EXPECT_NEAR(op.y1, 283.5, 0.01);
        EXPECT_NEAR(op.x2 - op.x1, c.attesoW, 1);
        EXPECT_NEAR(op.y2 - op.y1, c.attesoH, 1);
        // For a picture op, text is the index of the image, which keeps its own pixels; only the
        // op's rectangle carries the printed size.
        EXPECT_EQ(k.Documento().picture(op.text).size(), img.size());
    }
}


// The cut of a long line measures each character once and each piece once more: a
// line of 128k characters costs a few times its length in measured characters, as
// the pieces a fixed-width measure gives show.
TEST(SpezzaRiga, LineareEComeLaMisuraDiceTagli)
{
    // Counts the characters passed to the measure, over all calls.
    qint64 misurati = 0;
    const auto misura = [&](QStringView t) {
        misurati += t.size();
        return double(t.size()) * 10;   // ten units a character
    };
    struct Caso { QString riga; double larghezza; QStringList attesi; };
    // At ten units a character, 75 holds seven: "aaa bbb" fits and the blank at the cut is
    // dropped, as is a whole run of blanks. A word too long is cut by characters. Blanks at the
    // start of the line are kept and count towards the width.
    const Caso casi[] = {
        {QStringLiteral("aaa bbb ccc"), 75, {QStringLiteral("aaa bbb"), QStringLiteral("ccc")}},
        {QStringLiteral("aaaaaaaaaa"), 40, {QStringLiteral("aaaa"), QStringLiteral("aaaa"), QStringLiteral("aa")}},
        {QStringLiteral("ab   cd"), 25, {QStringLiteral("ab"), QStringLiteral("cd")}},
        {QStringLiteral("x"), 5, {QStringLiteral("x")}},   // wider than the line: alone
        {QStringLiteral("  ab cd"), 45, {QStringLiteral("  ab"), QStringLiteral("cd")}},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(client::print::SpezzaRiga(c.riga, c.larghezza, misura), c.attesi) << c.riga.toStdString();

    QString lunga;
    for (int i = 0; lunga.size() < 128 * 1024; ++i)
        lunga += QStringLiteral("parola%1 ").arg(i % 1000);
    // The short cases above have already added to the counter.
    misurati = 0;
    // 800 units hold 80 characters, so more than 131072 characters need well over 1000 pieces.
    const QStringList pezzi = client::print::SpezzaRiga(lunga, 800, misura);
    ASSERT_GT(pezzi.size(), 1000);
    for (const QString& p : pezzi)
        EXPECT_LE(p.size(), 80);
    // The words are one blank apart, so joining with one blank must give the line back.
    EXPECT_TRUE(pezzi.join(QLatin1Char(' ')).trimmed() == lunga.trimmed()) << "every word kept, in order";
    EXPECT_LE(misurati, 4 * lunga.size()) << "measured characters grow with the line, not its square";
}

} // namespace
} // namespace ravo::test
