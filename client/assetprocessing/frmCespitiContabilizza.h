// frmCespitiContabilizza ("Contabilizza ammortamenti"): a year's depreciation as
// a posting proposal (one row per nature, category, kind, currency and competence
// date, with the category's cost and fund sub-accounts), which the user may sort,
// correct row by row and thin out before posting it: one journal registration per
// date and kind, the whole posting in one transaction.
//
// The window keeps the proposal's values beside the grid, in the grid's order:
// the posting reads them (an amount is posted as stored, not as shown).
#pragma once
#include "assets/clsCespitiContabilizza.h"
#include "fields/FinestraElaborazione.h"
#include <memory>
#include <vector>

namespace ravo {
class ActiveBarTool;
class FlexGrid;
class clsCausaliContabili;
class clsElaboraFatture;
class clsPianoConti;
class clsPrimaNota;
}

namespace ravo::client {

class frmCespitiContabilizza : public FinestraElaborazione, public PropostaContabilizzazione {
    Q_OBJECT
public:
    explicit frmCespitiContabilizza(QWidget* parent = nullptr);
    ~frmCespitiContabilizza() override;

    static constexpr quint32 ColoreModificabile = 0xC0FFFF;

    void Init_Controlli();
    qint32 GetAnnoFromToolbar() const;
    void CaricaDati(qint32 anno);
    void ImpostaColorazioneGriglia();
    void ModificaRiga();
    void EliminaRiga();
    void Contabilizza();
    // Sorts the data rows ascending by a column (numbers as numbers, dates as dates).
    void Ordina(int colonna);

    // The proposal as the posting reads it.
    int Rows() const override;
    Variant Valore(int riga, int colonna) const override;

    FlexGrid* vsMovimenti = nullptr;
    ActiveBarTool* mnuAnno = nullptr;

private:
    void toolClick(ActiveBarTool* tool);
    void mostraRiga(int riga);
    bool selezioneValida();

    std::vector<std::vector<Variant>> m_righe;   // data row i of the grid is m_righe[i - 1]
    std::unique_ptr<clsCespitiContabilizza> m_contabilizza;
    std::unique_ptr<clsPianoConti> m_pianoConti;
    std::unique_ptr<clsCausaliContabili> m_causaliContabili;
    std::unique_ptr<clsPrimaNota> m_primaNota;
    std::unique_ptr<clsElaboraFatture> m_elaboraFatture;
};

} // namespace ravo::client
