#include "controls/FlexGridGriglia.h"
#include <QCoreApplication>

namespace ravo {

namespace {
constexpr qint64 kIntervalloEventiMs = 100;
}

void FlexGridGriglia::AddItem(const QStringList& celle, int indice) {
    if (indice == m_grid.Rows() + int(m_attesa.size())) {
        m_attesa.push_back(celle);
        return;
    }
    Flush();
    m_grid.InsertRow(celle, indice);
}

void FlexGridGriglia::Flush() {
    if (m_attesa.empty()) return;
    m_grid.AppendRows(m_attesa);
    m_attesa.clear();
}

void FlexGridGriglia::Cell(int impostazione, int riga1, int col1, int riga2, int col2, quint32 valore) {
    Flush();
    const QColor colore = FlexGrid::ColoreVB(valore);
    if (impostazione == flexcpBackColor) m_grid.setCellBackColor(riga1, col1, riga2, col2, colore);
    else if (impostazione == flexcpForeColor) m_grid.setCellForeColor(riga1, col1, riga2, col2, colore);
}

void FlexGridGriglia::Refresh() {
    Flush();
    m_grid.viewport()->update();
}

void FlexGridGriglia::DoEvents() {
    // Rows wait until the events are processed: the grid shows them then.
    if (m_eventi.isValid() && m_eventi.elapsed() < kIntervalloEventiMs) return;
    Flush();
    QCoreApplication::processEvents();
    m_eventi.restart();
}

} // namespace ravo
