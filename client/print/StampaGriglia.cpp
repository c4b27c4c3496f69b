// The grid print; see StampaGriglia.h.
#include "print/StampaGriglia.h"
#include "core/TestoErrore.h"
#include "common/modComuniRavo.h"
#include "controls/FlexGrid.h"
#include "print/StampaTesto.h"
#include "print/clsKelmo.h"
#include "runtime/RuntimeError.h"
#include "ui/UserInterface.h"
#include <QAbstractItemModel>
#include <QHeaderView>
#include <vector>

namespace ravo::client::modRavoClient {

namespace mcr = modComuniRavo;

namespace {

// Prints a grid by drawing cells on a clsKelmo document. PrintGrid asks for the destination, lets
// ComponiGriglia compose the pages and then delivers them. ComponiGriglia splits the columns into
// runs no wider than the page and prints all the rows once for each run, using Pagina for headings
// and rows. The font, the alignment and the current page are state held by the print object, so
// the order of the calls matters.
constexpr double kMargineVerticale = 567;   // one centimetre above and below
constexpr double kSpazioCella = 40;         // text inset from the cell's sides

struct ColonnaStampa {
    int colonna;
    double larghezza;   // twips
    qint32 allineamento;   // print object's alignment: 0 left, 1 right, 2 centre
};

qint32 allineamentoStampa(int qt)
{
    // Qt's value combines horizontal and vertical flags, so bits are tested: AlignRight with
    // AlignVCenter is 130 and gives 1. Anything neither right nor centred counts as left.
    if (qt & Qt::AlignRight) return 1;
    if (qt & Qt::AlignHCenter) return 2;
    return 0;
}

qint32 coloreBgr(const QColor& c)
{
    // Red goes in the lowest byte: (255, 128, 0) becomes 0x0080FF. Alpha is dropped.
    return qint32(c.red()) | (qint32(c.green()) << 8) | (qint32(c.blue()) << 16);
}

// The visible columns in the order shown, grouped into runs that fit the width;
// a column wider than the page is cut to it.
std::vector<std::vector<ColonnaStampa>> gruppiColonne(const FlexGrid& g, double larghezzaUtile)
{
    std::vector<std::vector<ColonnaStampa>> gruppi;
    std::vector<ColonnaStampa> corrente;
    double usata = 0;
    const QHeaderView* h = g.horizontalHeader();
    const QAbstractItemModel* m = g.model();
    for (int v = 0; v < g.Cols(); ++v) {
        // The user may have moved columns, so the visual position is turned into the logical index
        // that the model and the cell texts use.
        const int c = h ? h->logicalIndex(v) : v;
        if (c < 0 || g.ColHidden(c)) continue;
        // The cut guarantees that each column fits a page of its own; one with no width left is
        // skipped.
        double w = std::min<double>(g.ColWidth(c), larghezzaUtile);
        if (w <= 0) continue;
        const QVariant a = m->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole);
        qint32 al = 0;
        // One alignment serves the whole column, heading included. It comes from the model's first
        // row, and from the header only when there are no rows.
        if (g.rowCount() > 0) al = allineamentoStampa(m->data(m->index(0, c), Qt::TextAlignmentRole).toInt());
        else if (a.isValid()) al = allineamentoStampa(a.toInt());
        // With 10000 twips usable, columns of 4000, 4000 and 3000 give a run of two and a run of
        // one, as 8000 + 3000 is too wide. An exact fit stays, and the empty test prevents a run
        // without columns.
        if (!corrente.empty() && usata + w > larghezzaUtile) {
            gruppi.push_back(std::move(corrente));
            corrente.clear();
            usata = 0;
        }
        corrente.push_back({c, w, al});
        usata += w;
    }
    // The last run is still open when the loop ends. With no visible column the result is empty, a
    // case ComponiGriglia handles.
    if (!corrente.empty()) gruppi.push_back(std::move(corrente));
    return gruppi;
}

// Drawing helpers sharing one document. The members are references, so a Pagina must not outlive
// the objects it was built from.
struct Pagina {
    clsKelmo& k;
    const FlexGrid& g;
    const ImpostazioniStampaGriglia& imp;
    float dimensione;
    double passo;

    void testo(const QString& t, double x, double y, double w, qint32 allineamento, bool grassetto)
    {
        k.setFontBold(grassetto);
        // Horizontal code and vertical centring (4) of the page model.
        k.setTextAlignment(allineamento + 4);
        // The inset is taken from both sides and the width held at zero: a 60 twip column would
        // otherwise give 60 - 80 = -20.
        k.DrawTextBox(t, float(x + kSpazioCella), float(y), float(std::max(0.0, w - 2 * kSpazioCella)), float(passo),
                      false);
    }

    // Title, then the heading row; the y of the first data row.
    double intestazione(const std::vector<ColonnaStampa>& colonne, int numero)
    {
        const double sinistra = imp.margineLaterale;
        const double larghezza = k.Width() - 2 * imp.margineLaterale;
        double y = kMargineVerticale;
        k.setFontSize(dimensione + 2);
        k.setFontBold(true);
        k.setTextAlignment(4);
        // The title takes the left 80% of the width and the page number the remaining 20%, so the
        // two boxes do not overlap.
        k.DrawTextBox(imp.titolo, float(sinistra), float(y), float(larghezza * 0.8), float(clsKelmo::PassoRiga(dimensione + 2)),
                      false);
        // Back to the grid's size before the page number and the cells, as passo was computed for
        // that size.
        k.setFontSize(dimensione);
        testo(QStringLiteral("Pag. %1").arg(numero), sinistra + larghezza * 0.8, y, larghezza * 0.2, 1, false);
        y += clsKelmo::PassoRiga(dimensione + 2) + passo / 2;
        double x = sinistra;
        for (const ColonnaStampa& c : colonne) {
            // Fill, outline, text, in this order: a fill drawn later would cover the other two.
            k.DrawLine(x, y, x + c.larghezza, y + passo, 0xE0E0E0, QStringLiteral("BF"));
            k.DrawLine(x, y, x + c.larghezza, y + passo, 0, QStringLiteral("B"));
            testo(g.TextMatrix(0, c.colonna), x, y, c.larghezza, c.allineamento, true);
            x += c.larghezza;
        }
        return y + passo;
    }

    void riga(const std::vector<ColonnaStampa>& colonne, int r, double y)
    {
        double x = imp.margineLaterale;
        for (const ColonnaStampa& c : colonne) {
            // Cells with no colour or a white one are not filled.
            const QColor fondo = g.CellBackColor(r, c.colonna);
            if (fondo.isValid() && fondo != QColor(Qt::white))
                k.DrawLine(x, y, x + c.larghezza, y + passo, coloreBgr(fondo), QStringLiteral("BF"));
            k.DrawLine(x, y, x + c.larghezza, y + passo, 0, QStringLiteral("B"));
            testo(g.TextMatrix(r, c.colonna), x, y, c.larghezza, c.allineamento, false);
            x += c.larghezza;
        }
    }
};

} // namespace

int ComponiGriglia(clsKelmo& k, const FlexGrid& griglia, const ImpostazioniStampaGriglia& impostazioni)
{
    k.setOrientation(impostazioni.orizzontale ? 2 : 1);
    k.StartDoc();
    k.setScaleMode(1);
    k.setOffsetX(0);
    k.setOffsetY(0);
    k.setFontName(griglia.font().family());
    // pointSizeF is -1 for a font sized in pixels; 8 points are used then.
    const float dimensione = float(griglia.font().pointSizeF() > 0 ? griglia.font().pointSizeF() : 8.0);
    k.setFontSize(dimensione);
    // The row step is the line height plus 20 twips above and 20 below the centred text.
    Pagina p{k, griglia, impostazioni, dimensione, clsKelmo::PassoRiga(dimensione) + 2 * 20};
    const double larghezzaUtile = k.Width() - 2 * impostazioni.margineLaterale;
    const double fondo = k.Height() - kMargineVerticale;
    // Counts across all column runs, so page numbers continue from one run to the next.
    int pagine = 0;
    // Held by name, not as the loop's temporary: GCC 12 takes that one's destruction
    // for a free of a pointer past its block.
    const std::vector<std::vector<ColonnaStampa>> gruppi = gruppiColonne(griglia, larghezzaUtile);
    for (const std::vector<ColonnaStampa>& colonne : gruppi) {
        // Row 0 holds the headings, which intestazione prints, so the data start at 1.
        int r = 1;
        // The body runs at least once, so a grid without data rows still gets its heading page.
        do {
            // The first page needs no NewPage after StartDoc; each later one does, also at the
            // start of a new column run.
            if (pagine > 0) k.NewPage();
            ++pagine;
            double y = p.intestazione(colonne, pagine);
            // At least one row per page, so that a very tall font still ends.
            int suPagina = 0;
            // A row is drawn only if its bottom edge fits: with passo 240 and fondo 16271, a row
            // at 16000 ends at 16240 and stays, the next would end at 16480 and goes to a new
            // page.
            while (r < griglia.Rows() && (suPagina == 0 || y + p.passo <= fondo)) {
                p.riga(colonne, r, y);
                y += p.passo;
                ++r;
                ++suPagina;
            }
        } while (r < griglia.Rows());
    }
    if (pagine == 0) {
        // No visible column: the title and an empty heading on one page.
        ++pagine;
        p.intestazione({}, pagine);
    }
    return pagine;
}

bool PrintGrid(const FlexGrid& griglia, const QString& titolo, bool orizzontale, double margineLaterale)
{
    clsKelmo k;
    k.setOrientation(orizzontale ? 2 : 1);
    // Cancelling leaves before anything is composed and before the pointer changes.
    if (k.SelectPrintDestination() == 0) return false;
    mcr::MousePointerClessidra();
    ComponiGriglia(k, griglia, {titolo, orizzontale, margineLaterale});
    try {
        const bool fatto = ConsegnaDocumento(k);
        mcr::MousePointerDefault();
        return fatto;
    } catch (const RuntimeError& e) {
        // The pointer is restored before the box opens, so the user does not answer it under an
        // hourglass.
        mcr::MousePointerDefault();
        Beep();
        MsgBox(TestoErrore(e, QStringLiteral("\r")), vbExclamation,
               QStringLiteral("Ravo"));
        return false;
    }
}

} // namespace ravo::client::modRavoClient
