// PrintGrid: a window's grid printed as it is shown (the visible columns at their
// widths, the cells' texts, alignments and back colours), on the print object's
// pages, to the destination the user picks in the destination dialog. Every page
// carries the title and the grid's heading row; columns that do not fit the width
// of the page go on further pages of their own, the rows again from the first.
#pragma once
#include <QString>

namespace ravo {
class FlexGrid;
}

namespace ravo::client {
class clsKelmo;
}

namespace ravo::client::modRavoClient {

struct ImpostazioniStampaGriglia {
    QString titolo;
    bool orizzontale = false;
    double margineLaterale = 300;   // left and right, twips
};

// Draws the grid into k's document (started here). The pages it made.
int ComponiGriglia(clsKelmo& k, const FlexGrid& griglia, const ImpostazioniStampaGriglia& impostazioni);

// The destination dialog, then the grid on the pages and their delivery. False when
// the user cancelled the dialog or no output was produced; an error of the
// destination is reported in a box and gives False.
bool PrintGrid(const FlexGrid& griglia, const QString& titolo, bool orizzontale, double margineLaterale = 300);

} // namespace ravo::client::modRavoClient
