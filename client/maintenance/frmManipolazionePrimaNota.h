// frmManipolazionePrimaNota ("Manipolazione prima nota"): one bulk operation on a
// selection of journal registrations (number range, date range, causal): delete
// them, or set or clear their journal-book or VAT-register printed flag. Each
// operation is one transaction; its result is told after it.
#pragma once
#include "fields/FinestraElaborazione.h"
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ravo {
class clsCausaliContabili;
class clsParametriAzienda;
class clsPrimaNota;
}

namespace ravo::client {

class TextBoxDate;

class frmManipolazionePrimaNota : public FinestraElaborazione {
    Q_OBJECT
public:
    explicit frmManipolazionePrimaNota(QWidget* parent = nullptr);
    ~frmManipolazionePrimaNota() override;

    void Elabora() override;
    bool Carica_Parametri();
    void Init_Controlli();
    void Imposta_Ultima_Registrazione();

    QCheckBox* chkCancellaPN = nullptr;
    QCheckBox* chkBollatoLG = nullptr;
    QCheckBox* chkBollatoRI = nullptr;
    QComboBox* cmbTipoElaborazione = nullptr;
    QLineEdit* txtDaRegistrazione = nullptr;
    QLineEdit* txtARegistrazione = nullptr;
    TextBoxDate* txtDaData = nullptr;
    TextBoxDate* txtAData = nullptr;
    QLabel* lblDaData = nullptr;
    QLabel* lblAData = nullptr;
    QLabel* lblCodCausale = nullptr;
    QLineEdit* txtCausale = nullptr;
    QLineEdit* txtDesCausale = nullptr;
    QLineEdit* txtUltimoNumero = nullptr;

private:
    void creaControlli();
    void collegaCampi();
    // The ticked box disables the other two (and the operation list for a deletion);
    // the VAT-register box shows the VAT competence labels.
    void spunta(QCheckBox* casella);
    void causaleF4();

    std::unique_ptr<clsPrimaNota> objPrimaNota;
    std::unique_ptr<clsCausaliContabili> objCausaliContabili;
    std::unique_ptr<clsParametriAzienda> objParametriAzienda;
    QString m_IndIVAAutotrasportatori;
};

} // namespace ravo::client
