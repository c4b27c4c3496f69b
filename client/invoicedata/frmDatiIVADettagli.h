// frmDatiIVADettagli ("Dettaglio comunicazione IVA trimestrale"): one module of
// the periodic VAT settlement communication, typed into the grid of frmDatiIVA.
// The period (a month, or a quarter for a quarterly filer) and fifteen amounts;
// VP6 and VP14 are computed, the other amounts enabled as the mode and the
// period allow. A month or quarter another row of the grid holds is refused.
#pragma once
#include "fields/DialogoRiga.h"
#include "runtime/Currency.h"
#include <QPointer>
#include <array>

class QCheckBox;
class QComboBox;

namespace ravo::client {

class frmDatiIVA;
class ValutaBox;

class frmDatiIVADettagli : public DialogoRiga {
    Q_OBJECT
public:
    explicit frmDatiIVADettagli(QWidget* parent = nullptr);
    ~frmDatiIVADettagli() override;

    bool Verifica_campi_obbligatori() override;
    void SalvaDati() override;
    void SetStatoControlli();
    void AggiornaTotali();

    // The settlement mode: the first character of the mode caption, '0' monthly.
    bool Mensile() const;
    Currency Importo(int indice) const;

    QPointer<frmDatiIVA> objFormPadre;
    bool premutoOk = false;
    int indiceRigaModificata = 0;

    QLabel* lblModalitaLiquidazione = nullptr;
    QLineEdit* txtAnno = nullptr;
    QLineEdit* txtMese = nullptr;
    QLineEdit* txtDesMese = nullptr;
    QComboBox* cmbTrimestre = nullptr;
    QCheckBox* chkSubfornitura = nullptr;
    QComboBox* cmbEventiEccezionali = nullptr;
    std::array<ValutaBox*, 15> txtImporto{};
    std::array<QLabel*, 15> lblImporto{};

private:
    void Init_Controlli();
    void ValidaMese();
    void EsciMese();
    bool rifiuta(QWidget* campo, const QString& messaggio);
};

} // namespace ravo::client
