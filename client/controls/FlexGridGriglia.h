// FlexGridGriglia: a FlexGrid as the grid that the services fill. Rows added at the
// end wait, with the colours given to them, and go in together when pending events
// are processed (at most every 100 ms, which keeps the window responsive and a stop
// command heard without repainting it at every check of a long fill), before a row
// inserted in between, or when the adapter goes. A refresh inside a fill only asks
// for a repaint: the grid cannot paint before the events are processed anyway.
#pragma once
#include "controls/FlexGrid.h"
#include "core/modRavoServer.h"
#include <QElapsedTimer>
#include <vector>

namespace ravo {

class FlexGridGriglia : public modRavoServer::Griglia {
public:
    explicit FlexGridGriglia(FlexGrid& grid) : m_grid(grid) {}
    ~FlexGridGriglia() override { Flush(); }

    void AddItem(const QStringList& celle, int indice) override;
    int Cols() const override { return m_grid.Cols(); }
    void Cell(int impostazione, int riga1, int col1, int riga2, int col2, quint32 valore) override;
    void Refresh() override;
    void DoEvents() override;
    // Writes the rows still waiting, and their colours, into the grid.
    void Flush();

private:
    struct Colore {
        int impostazione, riga1, col1, riga2, col2;
        quint32 valore;
    };
    void colora(const Colore& c);

    FlexGrid& m_grid;
    std::vector<QStringList> m_attesa;
    std::vector<Colore> m_colori;   // in the order given, after the rows waiting
    QElapsedTimer m_eventi;
};

} // namespace ravo
