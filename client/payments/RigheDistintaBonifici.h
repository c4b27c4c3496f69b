// The fourteen columns a due date shows in the grids of a transfer list and of
// its selection window, and the cells of one due date read from the services'
// data sets (both give the same columns), so a row travels between the grids
// cell by cell.
#pragma once
#include <QString>
#include <QStringList>
#include <vector>

namespace ravo {
class FlexGrid;
class clsBanche;
namespace db {
class Recordset;
}
}

namespace ravo::client::RigheDistintaBonifici {

struct Colonna {
    QString titolo;
    int larghezza;      // twips
    int allineamento;   // FlexGrid alignment
};
const std::vector<Colonna>& Colonne();

// Lays a grid out: the heading, each column's width (in twips, widened to show its
// heading whole in the grid's font) and alignment; a width of 20 twips or less hides it.
void ImpostaColonne(FlexGrid* griglia, const std::vector<Colonna>& colonne);

// Column indexes in the list's grid.
enum : int { colNumero = 0, colTipo = 1, colImporto = 12, colCambio = 13 };

// The cells of the current row of T: texts trimmed, Null as "" (amount and rate
// as 0), the due date "dd/mm/yyyy", the ABI/CAB of the supplier's bank (the ABI
// alone when the branch has no CAB), the IBAN head and the BBAN run together.
QStringList Celle(db::Recordset& T, clsBanche& banche);

} // namespace ravo::client::RigheDistintaBonifici
