/*
 * Sets up, fills and edits a grid whose row 0 is the heading, so data rows run from 1 to Rows() -
 * 1 and an answer of 0 stands for no row. Records are copied in with one append, and later edits
 * change the grid alone, not the table. The key test can leave out the row being changed, and the
 * row writer replaces or appends according to the index it gets.
 */
#include "RigheGriglia.h"
#include "common/modComuniRavo.h"
#include "controls/FlexGrid.h"
#include "db/Recordset.h"
#include "runtime/VbRuntime.h"
#include <QApplication>
#include <QPushButton>
#include <QStyle>
#include <vector>

namespace ravo::client::RigheGriglia {

void ImpostaGriglia(FlexGrid* griglia, std::initializer_list<Colonna> colonne, const QFont& font) {
    griglia->setSelectionModeSetting(FlexGrid::flexSelectionListBox);
    griglia->setFont(font);
    griglia->setCols(int(colonne.size()));
    griglia->setRows(1);
    int c = 0;
    for (const Colonna& col : colonne) {
        griglia->setTextMatrix(0, c, col.titolo);
        griglia->setColWidth(c, col.larghezza);
        griglia->setColAlignment(c, col.allineamento);
        griglia->setColHidden(c, col.nascosta);
        ++c;
    }
}

Pulsanti CreaPulsanti(QWidget* parent) {
    const auto pulsante = [parent](const char* nome, QStyle::StandardPixmap figura) {
        auto* b = new QPushButton(parent);
        b->setObjectName(QString::fromLatin1(nome));
        b->setIcon(QApplication::style()->standardIcon(figura));
        return b;
    };
    return {pulsante("cmdIns", QStyle::SP_FileIcon), pulsante("cmdVar", QStyle::SP_FileDialogDetailedView),
            pulsante("cmdCanc", QStyle::SP_TrashIcon)};
}

void CaricaRighe(FlexGrid* griglia, db::Recordset& T, std::initializer_list<const char*> colonne) {
    std::vector<QStringList> righe;
    for (; !T.Eof(); T.MoveNext()) {
        QStringList r;
        for (const char* c : colonne)
            r << vb::AsText(modComuniRavo::GetValoreCampo(T.Fields(QString::fromUtf8(c)), Variant(QString())));
        righe.push_back(r);
    }
    griglia->AppendRows(righe);
}

int RigaCorrente(const FlexGrid* griglia) {
    const int r = griglia->Row();
    return r >= 1 && r < griglia->Rows() ? r : 0;
}

int RigaDaRimuovere(const FlexGrid* griglia) {
    const int primo = griglia->FirstSelectedRow();
    if (primo >= 1 && primo < griglia->Rows()) return primo;
    // -1 means nothing is selected. A selected heading gives 0 instead, so it falls through and no
    // row is removed in its place.
    if (primo == -1 && griglia->Rows() > 1) return griglia->Rows() - 1;
    return 0;
}

bool RimuoviRiga(FlexGrid* griglia) {
    const int r = RigaDaRimuovere(griglia);
    if (r < 1) return false;
    griglia->RemoveItem(r);
    return true;
}

void ScriviRiga(FlexGrid* griglia, int riga, const QStringList& celle) {
    if (riga < 1) riga = griglia->Rows();
    if (riga < griglia->Rows()) griglia->RemoveItem(riga);
    // The count is read again because the removal lowered it. With Rows() 4 and riga 3, the
    // removal leaves 3 rows, 3 < 3 fails and -1 appends, which puts the row back at index 3.
    const int nuova = griglia->InsertRow(celle, riga < griglia->Rows() ? riga : -1);
    griglia->clearSelection();
    griglia->setTopRow(nuova);
    griglia->setRow(nuova);
    griglia->setIsSelected(nuova, true);
}

bool ChiaveInAltraRiga(const FlexGrid* griglia, const QList<int>& colonne, const QStringList& chiave, int esclusa) {
    for (int r = 1; r < griglia->Rows(); ++r) {
        if (r == esclusa) continue;
        bool uguale = true;
        // The first differing column ends the comparison. A key shorter than the column list
        // compares its missing parts as empty text.
        for (int i = 0; i < colonne.size() && uguale; ++i)
            uguale = griglia->TextMatrix(r, colonne.at(i)).trimmed().compare(chiave.value(i).trimmed(),
                                                                              Qt::CaseInsensitive) == 0;
        if (uguale) return true;
    }
    return false;
}

} // namespace ravo::client::RigheGriglia

