// The group box and the label box: caption and access key, drawing of the
// frame, the enabled state that reaches what a frame holds, the label's parts.
#include "common/modComuniRavo.h"
#include "inputs/GroupBox.h"
#include "inputs/LabelBox.h"
#include "inputs/TextBoxDate.h"
#include "ui/ScriptedUserInterface.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace ravo;
using namespace ravo::client;

namespace {

TEST(GroupBox, DidascaliaETastoDiAccesso) {
    struct Caso { const char* caption; const char* tasto; const char* misurata; };
    for (const Caso& c : std::vector<Caso>{{"&Dati", "D", "Dati"},
                                           {"A&&B", "", "AAB"},
                                           {"", "", " "},
                                           {"Dati &generali", "g", "Dati generali"},
                                           {"Tipo", "", "Tipo"}}) {
        SCOPED_TRACE(c.caption);
        GroupBox g;
        g.SetCaption(QString::fromUtf8(c.caption));
        EXPECT_EQ(g.AccessKey(), QString::fromUtf8(c.tasto));
        EXPECT_EQ(g.TestoMisurato(), QString::fromUtf8(c.misurata));
    }
}

// The frame's top line lies half a text height down; a caption cuts a gap in it.
TEST(GroupBox, Disegno) {
    const quint32 fondo = 0xFBE7DB;
    const QColor colFondo(0xDB, 0xE7, 0xFB);
    auto disegna = [](GroupBox& g) { return g.grab().toImage(); };
    GroupBox g;
    g.resize(200, 100);
    g.SetAppearance(0);
    EXPECT_EQ(g.BackColor(), fondo);
    const int alto = int(std::nearbyint(g.fontMetrics().height() / 2.0));
    QImage img = disegna(g);
    EXPECT_EQ(img.pixelColor(20, alto), QColor(Qt::black)) << "no gap without a caption";
    g.SetCaption(QStringLiteral("&Dati"));
    img = disegna(g);
    EXPECT_EQ(img.pixelColor(8, alto), colFondo) << "the caption's gap";
    EXPECT_EQ(img.pixelColor(150, alto), QColor(Qt::black));
    g.SetBorderStyle(0);
    img = disegna(g);
    for (const QPoint p : {QPoint(8, alto), QPoint(150, alto), QPoint(0, 50), QPoint(199, 99), QPoint(100, 50)})
        EXPECT_EQ(img.pixelColor(p), colFondo) << p.x() << "," << p.y();
}

// The style's look (Appearance 1) keeps the top line half a text height down too:
// the first row of fields inside is not struck through by it.
TEST(GroupBox, DisegnoDelloStile) {
    const QColor colFondo(0xDB, 0xE7, 0xFB);
    for (const char* caption : {"", "Dati"}) {
        GroupBox g;
        g.resize(200, 100);
        g.SetCaption(QString::fromUtf8(caption));
        const int alto = int(std::nearbyint(g.fontMetrics().height() / 2.0));
        const QImage img = g.grab().toImage();
        int riga = -1;
        for (int y = 0; y < img.height() && riga < 0; ++y)
            if (img.pixelColor(150, y) != colFondo) riga = y;
        EXPECT_GE(riga, alto - 1) << caption;
        EXPECT_LE(riga, alto + 1) << caption;
    }
}

TEST(GroupBox, TastoDiAccessoEStatoAbilitato) {
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* prima = new QLineEdit(&w);
    auto* g = new GroupBox(&w);
    g->SetCaption(QStringLiteral("&Dati"));
    auto* dentro = new QVBoxLayout(g);
    auto* campo = new QLineEdit(g);
    dentro->addWidget(campo);
    l->addWidget(prima);
    l->addWidget(g);
    w.show();
    w.activateWindow();   // no window manager on a bare X server does it
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    prima->setFocus();
    QTest::keyClick(prima, Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), campo);
    g->SetEnabled(false);
    EXPECT_FALSE(g->Enabled());
    EXPECT_FALSE(campo->isEnabled());
    g->SetEnabled(true);
    EXPECT_TRUE(campo->isEnabled());
    // The field routines reach the flag through the widget's own state.
    g->setEnabled(false);
    EXPECT_FALSE(g->Enabled());
    g->setEnabled(true);
}

TEST(GroupBox, CarattereEStileDiSfondo) {
    ScriptedUserInterface ui;
    GroupBox g;
    if (modComuniRavo::EsisteFont(QStringLiteral("Calibri"))) {
        EXPECT_EQ(g.Font().family(), QStringLiteral("Calibri"));
        EXPECT_EQ(g.Font().pointSize(), 9);
        EXPECT_TRUE(g.Font().bold());
    } else {
        EXPECT_EQ(g.Font(), QApplication::font(&g));
    }
    g.SetBackStyle(0);
    EXPECT_EQ(g.BackStyle(), 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].prompt, QStringLiteral("This feature has not yet been implemented!\nI'm not quite sure how "
                                                    "I am going to implement this feature, as some controls are shaped."));
    EXPECT_EQ(g.property("ravoKind").toString(), QStringLiteral("GroupBox"));
}

TEST(LabelBox, PartiEValoriIniziali) {
    LabelBox b;
    EXPECT_FALSE(b.Enabled());
    EXPECT_EQ(b.Caption(), QStringLiteral("lblLabel"));
    EXPECT_EQ(b.BorderColor(), 0x808080u);
    EXPECT_EQ(b.property("ravoKind").toString(), QStringLiteral("LabelBox"));
    b.show();
    b.resize(200, 40);   // 3000 x 600 twips
    EXPECT_EQ(b.shaShape()->geometry(), QRect(0, 0, 200, 40));
    EXPECT_EQ(b.lblLabel()->geometry(), QRect(0, 0, 200, 40));
    // Fill and border of the rectangle.
    b.SetBackColor(0xC0FFFF);
    b.SetCaption(QString());
    const QImage img = b.grab().toImage();
    EXPECT_EQ(img.pixelColor(0, 0), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(img.pixelColor(100, 20), QColor(0xFF, 0xFF, 0xC0));
    // A disabled label raises no Click; an enabled one does.
    int click = 0;
    QObject::connect(&b, &LabelBox::Click, [&] { ++click; });
    QTest::mouseClick(b.lblLabel(), Qt::LeftButton);
    EXPECT_EQ(click, 0);
    b.SetEnabled(true);
    std::vector<float> giu;
    QObject::connect(&b, &LabelBox::MouseDown, [&](int button, int shift, float x, float y) {
        giu = {float(button), float(shift), x, y};
    });
    QTest::mouseClick(b.lblLabel(), Qt::LeftButton, Qt::ShiftModifier, QPoint(10, 4));
    EXPECT_EQ(click, 1);
    EXPECT_EQ(giu, (std::vector<float>{1, 1, 150, 60})) << "left button, Shift, position in twips";
}

// A frame holding a date box and a label box: disabling and re-enabling it carries every part.
TEST(Cornice, DisabilitataERiabilitata) {
    QWidget w;
    auto* l = new QVBoxLayout(&w);
    auto* g = new GroupBox(&w);
    auto* dentro = new QVBoxLayout(g);
    auto* data = new TextBoxDate(g);
    auto* nota = new LabelBox(g);
    nota->SetEnabled(true);
    dentro->addWidget(data);
    dentro->addWidget(nota);
    l->addWidget(g);
    w.show();
    w.activateWindow();   // no window manager on a bare X server does it
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (bool stato : {false, true, false, true}) {
        SCOPED_TRACE(stato);
        g->SetEnabled(stato);
        EXPECT_EQ(data->txtData()->isEnabled(), stato);
        EXPECT_EQ(data->cmdCalendar()->isEnabled(), stato);
        EXPECT_EQ(nota->Enabled(), stato);
        EXPECT_EQ(nota->lblLabel()->isEnabled(), stato);
    }
}

} // namespace
