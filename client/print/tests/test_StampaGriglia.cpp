// The grid print: pages of the grid as shown, heading and title on every page.
#include "DestinazioneTestEnv.h"
#include "KelmoTestEnv.h"
#include "controls/FlexGrid.h"
#include "print/StampaGriglia.h"
#include "print/frmKelmoDestinazioneStampa.h"
#include <QRadioButton>

using namespace ravo;
using namespace ravo::client;

namespace {

using StampaGrigliaTest = test::KelmoTest;

// The texts of a page in drawing order.
QStringList testiPagina(const print::PageDocument& d, int p)
{
    QStringList t;
    for (const print::Op& op : d.page(p).ops)
        if ((op.kind == print::OpKind::Text || op.kind == print::OpKind::TextBox) && op.length > 0)
            t << d.page(p).testo(op).toString();
    return t;
}

void riempi(FlexGrid& g, int righe, const std::vector<int>& larghezze)
{
    g.setCols(int(larghezze.size()));
    g.setRows(1);
    for (int c = 0; c < g.Cols(); ++c) {
        g.setTextMatrix(0, c, QStringLiteral("Col%1").arg(c));
        g.setColWidth(c, larghezze[size_t(c)]);
    }
    std::vector<QStringList> dati;
    for (int r = 1; r <= righe; ++r) {
        QStringList celle;
        for (int c = 0; c < g.Cols(); ++c) celle << QStringLiteral("r%1c%2").arg(r).arg(c);
        dati.push_back(celle);
    }
    g.AppendRows(dati);
}

} // namespace

// Every data row once and in order, each page with the title and the heading of its
// columns, within the page and the side margins; wide grids go on in column runs.
TEST_F(StampaGrigliaTest, StampaGrigliaPagesCarryTitleHeadingAndEveryRowOnce)
{
    struct Caso {
        const char* nome;
        int righe;
        std::vector<int> larghezze;
        bool orizzontale;
        int gruppiAttesi;   // runs of columns
    };
    const std::vector<Caso> casi = {
        {"three pages portrait", 150, {1500, 2000, 1200}, false, 1},
        {"landscape", 150, {1500, 2000, 1200}, true, 1},
        {"columns wider than the page", 60, {6000, 6000, 6000}, false, 2},
        {"one row", 1, {1500}, false, 1},
        {"heading only", 0, {1500, 1500}, true, 1},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        FlexGrid g;
        riempi(g, c.righe, c.larghezze);
        clsKelmo k;
        const QString titolo = QStringLiteral("Stampa di prova");
        const int pagine = modRavoClient::ComponiGriglia(k, g, {titolo, c.orizzontale, 300});
        const print::PageDocument& d = k.Documento();
        ASSERT_EQ(d.PageCount(), pagine);
        if (c.righe == 150) {
            EXPECT_GE(pagine, 3);
        }
        std::vector<QStringList> visteRighe(size_t(c.righe + 1));   // the cells printed per row
        for (int p = 0; p < pagine; ++p) {
            const print::Page& pg = d.page(p);
            EXPECT_EQ(pg.width > pg.height, c.orizzontale);
            const QStringList t = testiPagina(d, p);
            ASSERT_GE(t.size(), 2);
            EXPECT_EQ(t.at(0), titolo);
            EXPECT_EQ(t.at(1), QStringLiteral("Pag. %1").arg(p + 1));
            // The heading of the page's columns right after the title.
            int i = 2;
            QStringList colonne;
            while (i < t.size() && t.at(i).startsWith(QLatin1String("Col"))) colonne << t.at(i++);
            EXPECT_FALSE(colonne.isEmpty());
            for (; i < t.size(); ++i) {
                const int r = t.at(i).mid(1, t.at(i).indexOf(QLatin1Char('c')) - 1).toInt();
                ASSERT_GE(r, 1);
                ASSERT_LE(r, c.righe);
                visteRighe[size_t(r)] << t.at(i);
            }
            for (const print::Op& op : pg.ops) {
                EXPECT_GE(op.x1, 300.f);
                EXPECT_LE(std::max(op.x1, op.x2), pg.width - 300.f + 0.5f);
                EXPECT_LE(std::max(op.y1, op.y2), pg.height);
            }
        }
        for (int r = 1; r <= c.righe; ++r) {
            QStringList attese;
            for (int col = 0; col < int(c.larghezze.size()); ++col) attese << QStringLiteral("r%1c%2").arg(r).arg(col);
            EXPECT_EQ(visteRighe[size_t(r)], attese) << "row " << r;
        }
        // With column runs each run starts again from the first row on a page of its own.
        int inizi = 0;
        for (int p = 0; p < pagine; ++p) {
            const QStringList t = testiPagina(d, p);
            if (t.contains(QStringLiteral("r1c0")) || t.contains(QStringLiteral("r1c%1").arg(c.larghezze.size() - 1)))
                ++inizi;
        }
        if (c.righe > 0) {
            EXPECT_EQ(inizi, c.gruppiAttesi);
        }
        k.KillDoc();
    }
}

// What is shown is printed: hidden columns are left out, a coloured cell gets its
// colour behind the text, a formatted amount its shown text.
TEST_F(StampaGrigliaTest, StampaGrigliaPrintsTheGridAsShown)
{
    FlexGrid g;
    riempi(g, 3, {1000, 1000, 1000});
    g.setColHidden(1, true);
    g.setColFormat(2, QStringLiteral("###,###,##0.00"));
    g.setTextMatrix(2, 2, QStringLiteral("1234,5"));
    g.setCellBackColor(1, 0, 1, 0, FlexGrid::ColoreVB(0xFF));
    clsKelmo k;
    modRavoClient::ComponiGriglia(k, g, {QStringLiteral("T"), false, 300});
    const print::PageDocument& d = k.Documento();
    ASSERT_EQ(d.PageCount(), 1);
    const QStringList t = testiPagina(d, 0);
    EXPECT_FALSE(t.contains(QStringLiteral("Col1")));
    EXPECT_FALSE(t.contains(QStringLiteral("r1c1")));
    EXPECT_TRUE(t.contains(g.TextMatrix(2, 2)));
    EXPECT_NE(g.TextMatrix(2, 2), QStringLiteral("1234,5"));
    int rossi = 0;
    for (const print::Op& op : d.page(0).ops)
        if (op.kind == print::OpKind::Rect && op.filled && d.style(op.style).brushColor == 0xFF) ++rossi;
    EXPECT_EQ(rossi, 1);
    k.KillDoc();
}

// The destination dialog comes first: cancelled, nothing is produced; the preview
// receives the composed pages.
TEST_F(StampaGrigliaTest, StampaGrigliaGoesThroughTheDestinationDialog)
{
    FlexGrid g;
    riempi(g, 120, {2000, 2000});
    int pagineViste = -1;
    bool orizzontale = false;
    clsKelmo::RegistraGestoreDestinazione(1, [&](clsKelmo& k, QWidget*) {
        pagineViste = k.Documento().PageCount();
        orizzontale = k.Documento().page(0).width > k.Documento().page(0).height;
    });
    {
        test::CopioneDestinazione annulla({[](frmKelmoDestinazioneStampa&) {}});
        EXPECT_FALSE(modRavoClient::PrintGrid(g, QStringLiteral("Titolo"), true));
        EXPECT_EQ(annulla.mostrati(), 1u);
        EXPECT_EQ(pagineViste, -1);
    }
    clsKelmo prova;
    const int attese = modRavoClient::ComponiGriglia(prova, g, {QStringLiteral("Titolo"), true, 300});
    prova.KillDoc();
    test::CopioneDestinazione anteprima({[](frmKelmoDestinazioneStampa& f) {
        f.findChild<QRadioButton*>(QStringLiteral("optTipoStampa(1)"))->click();
        f.Ok();
    }});
    EXPECT_TRUE(modRavoClient::PrintGrid(g, QStringLiteral("Titolo"), true));
    EXPECT_EQ(pagineViste, attese);
    EXPECT_TRUE(orizzontale);
}
