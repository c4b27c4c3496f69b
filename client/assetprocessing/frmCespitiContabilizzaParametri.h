// frmCespitiContabilizzaParametri ("Parametri generazione prima nota"): the two
// journal causals of the depreciation posting, ordinary and accelerated, proposed
// from the company's references. Modal; the caller reads premutoOk and the codes
// after it has closed.
#pragma once
#include "fields/FinestraElaborazione.h"
#include <array>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;

namespace ravo {
class clsCausaliContabili;
class clsTabRiferimenti;
}

namespace ravo::client {

class frmCespitiContabilizzaParametri : public FinestraElaborazione {
    Q_OBJECT
public:
    explicit frmCespitiContabilizzaParametri(QWidget* parent = nullptr);
    ~frmCespitiContabilizzaParametri() override;

    bool Carica_Riferimenti();
    void Elabora() override;
    bool Verifica_campi_obbligatori();

    // The causal list of F4 (tests answer it): the typed text in, the chosen code out.
    static std::function<QString(const QString&)> Lista;

    bool premutoOk = false;
    QString causaleAmmOrd, causaleAmmAnt;

    std::array<QLabel*, 2> lblCausale{};
    std::array<QLineEdit*, 2> txtCodCausale{}, txtDesCausale{};

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void valida(int i, bool& Cancel);
    void apriLista(int i);

    std::unique_ptr<clsCausaliContabili> m_causali;
    std::unique_ptr<clsTabRiferimenti> m_riferimenti;
};

} // namespace ravo::client
