// frmCespitiContabilizzaRiga ("Contabilizzazione ammortamenti dettaglio"): the
// debit and credit sub-accounts of one row of the depreciation posting proposal.
// Modal; it reads the chart of accounts only. The caller fills the row number and
// both accounts with their descriptions, and after the close reads premutoOk and
// the two codes.
#pragma once
#include "fields/DialogoRiga.h"
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;

namespace ravo {
class clsPianoConti;
}

namespace ravo::client {

class frmCespitiContabilizzaRiga : public DialogoRiga {
    Q_OBJECT
public:
    explicit frmCespitiContabilizzaRiga(QWidget* parent = nullptr);
    ~frmCespitiContabilizzaRiga() override;

    // The chart's list of F4 (tests answer it): the typed text in, the chosen code (dotted) out.
    static std::function<QString(const QString&)> Lista;

    bool premutoOk = false;
    QString sottocontoDare, sottocontoAvere;

    std::array<QLabel*, 2> lblSottoconto{};
    std::array<QLineEdit*, 2> txtSottoconto{}, txtDesSottoconto{};

protected:
    bool Verifica_campi_obbligatori() override { return true; }
    void SalvaDati() override;

private:
    void valida(int i, bool& Cancel);
    void apriLista(int i);

    std::unique_ptr<clsPianoConti> m_pianoConti;
    bool m_inLista = false;   // the code the list gave back is checked, never searched again
};

} // namespace ravo::client
