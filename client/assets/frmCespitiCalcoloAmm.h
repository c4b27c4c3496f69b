// frmCespitiCalcoloAmm: the depreciation run of one year for a selection of
// assets ("Generazione movimenti di ammortamento"): the selection, the method,
// the two depreciation causals; the run, the last-run date in the same
// transaction, the outcome message and the report of the assets skipped.
#pragma once
#include "fields/FinestraElaborazione.h"
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace ravo {
class clsCausaliCespiti;
class clsCespiti;
class clsCespitiAmm;
class clsCespitiCategorie;
class clsCespitiMovimenti;
class clsParametriAzienda;
class clsProgAzienda;
class clsTabRiferimenti;
}

namespace ravo::client {

class frmCespitiCalcoloAmm : public FinestraElaborazione {
    Q_OBJECT
public:
    explicit frmCespitiCalcoloAmm(QWidget* parent = nullptr);
    ~frmCespitiCalcoloAmm() override;

    void Elabora() override;
    bool Verifica_campi_obbligatori();
    void Init_Controlli();
    // The report's path under the program folder's Temp.
    static QString PercorsoReport();

    QComboBox *cmbAnno = nullptr, *cmbStato = nullptr, *cmbMetodoCalcolo = nullptr, *cmbMetodoCalcoloEs1Civ = nullptr;
    std::array<QLineEdit*, 2> txtCodiceCategoria{}, txtDescrizioneCategoria{}, txtCodCausaleAmm{}, txtDesCausaleAmm{};
    QLineEdit *txtCodiceCespite = nullptr, *txtDesCespite = nullptr, *txtRiferimenti = nullptr;
    QCheckBox* chkGeneraAmmortamentiInfrannuali = nullptr;
    QTabWidget* tabSchede = nullptr;

private:
    void creaControlli();
    void collega();
    void validaCausale(int i, bool& Cancel);
    void validaCategoria(int i, bool& Cancel);
    void validaCespite(bool& Cancel);
    void scriviReport(const QString& errori);

    std::unique_ptr<clsCespitiAmm> m_amm;
    std::unique_ptr<clsCespitiMovimenti> m_movimenti;
    std::unique_ptr<clsCausaliCespiti> m_causali;
    std::unique_ptr<clsCespitiCategorie> m_categorie;
    std::unique_ptr<clsCespiti> m_cespiti;
    std::unique_ptr<clsParametriAzienda> m_parametri;
    std::unique_ptr<clsProgAzienda> m_progressivi;
    std::unique_ptr<clsTabRiferimenti> m_riferimenti;
};

} // namespace ravo::client
