// RigheGriglia: the rows of a list window's grid that a modal row dialog adds and
// changes (branches of a bank, sub-zones of a zone, numbering series). The grid
// is the working copy: the owner writes it to the table when it saves.
#pragma once
#include <QFont>
#include <QString>
#include <QStringList>
#include <initializer_list>

class QPushButton;
class QWidget;

namespace ravo {
class FlexGrid;
namespace db {
class Recordset;
}
}

namespace ravo::client::RigheGriglia {

// A column of the grid: heading, width in twips, FlexGrid alignment, hidden.
struct Colonna {
    QString titolo;
    int larghezza;
    int allineamento;
    bool nascosta = false;
};
// List-box selection (a mark per row), the font, the columns, the heading alone.
void ImpostaGriglia(FlexGrid* griglia, std::initializer_list<Colonna> colonne, const QFont& font);

// The three picture buttons of the grid: add (cmdIns), change (cmdVar), remove (cmdCanc).
struct Pulsanti {
    QPushButton* cmdIns;
    QPushButton* cmdVar;
    QPushButton* cmdCanc;
};
Pulsanti CreaPulsanti(QWidget* parent);

// Appends a row per record of T (read to its end), the cells from the columns
// through GetValoreCampo (trimmed text, "" for Null).
void CaricaRighe(FlexGrid* griglia, db::Recordset& T, std::initializer_list<const char*> colonne);

// The current data row, 0 when there is none (no current row, or the heading).
int RigaCorrente(const FlexGrid* griglia);

// The row the remove button takes: the first row of the selection when it is a
// data row; with nothing selected, the last data row; otherwise 0 (nothing).
int RigaDaRimuovere(const FlexGrid* griglia);
// Removes that row; False when there was none.
bool RimuoviRiga(FlexGrid* griglia);

// Writes a row from its cells at index riga: a changed row (riga below the row
// count) is replaced in its place, a new one appended. The row then becomes the
// only selected one, the current one and the first on view.
void ScriviRiga(FlexGrid* griglia, int riga, const QStringList& celle);

// Whether another data row than esclusa holds the key in the given columns
// (compared trimmed and without regard to case, as the table compares codes).
bool ChiaveInAltraRiga(const FlexGrid* griglia, const QList<int>& colonne, const QStringList& chiave, int esclusa);

} // namespace ravo::client::RigheGriglia
