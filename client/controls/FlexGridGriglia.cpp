#include "controls/FlexGridGriglia.h"
#include <QCoreApplication>
#include <algorithm>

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
    if (!m_attesa.empty()) {
        m_grid.AppendRows(std::move(m_attesa));
        m_attesa.clear();
    }
    std::vector<Colore> colori;
    colori.swap(m_colori);
    for (const Colore& c : colori) colora(c);
}

void FlexGridGriglia::colora(const Colore& c) {
    const QColor colore = FlexGrid::ColoreVB(c.valore);
    if (c.impostazione == flexcpBackColor) m_grid.setCellBackColor(c.riga1, c.col1, c.riga2, c.col2, colore);
    else if (c.impostazione == flexcpForeColor) m_grid.setCellForeColor(c.riga1, c.col1, c.riga2, c.col2, colore);
}

void FlexGridGriglia::Cell(int impostazione, int riga1, int col1, int riga2, int col2, quint32 valore) {
    const Colore c{impostazione, riga1, col1, riga2, col2, valore};
    // A range within the rows there will be waits with them; any other is the grid's
    // to refuse now, as it would without the rows waiting.
    const int righe = m_grid.Rows() + int(m_attesa.size());
    const bool attende = !m_attesa.empty() && std::min({riga1, riga2, col1, col2}) >= 0 &&
                         std::max(riga1, riga2) < righe && std::max(col1, col2) < m_grid.Cols();
    if (attende) {
        m_colori.push_back(c);
        return;
    }
    Flush();
    colora(c);
}

void FlexGridGriglia::Refresh() {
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
