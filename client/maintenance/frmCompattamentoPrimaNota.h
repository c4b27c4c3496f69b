// frmCompattamentoPrimaNota ("Scarica prima nota"): compacts the journal up to the
// end of a month. The user gives month and year, may switch the history on or off
// and may force the run past the print checks; after a Yes the run goes in one
// transaction, and its outcome is told once the transaction has ended.
#pragma once
#include "fields/FinestraElaborazione.h"
#include <memory>

class QCheckBox;
class QLineEdit;

namespace ravo {
class clsCompPrimaNota;
class clsParametriAzienda;
class clsPrimaNota;
class clsProgAzienda;
class clsSaldiContabili;
class clsStoricoPrimaNota;
}

namespace ravo::client {

class TextBoxDate;

class frmCompattamentoPrimaNota : public FinestraElaborazione {
    Q_OBJECT
public:
    explicit frmCompattamentoPrimaNota(QWidget* parent = nullptr);
    ~frmCompattamentoPrimaNota() override;

    void Elabora() override;
    // The date of the last compaction and the company's history setting.
    void Init_Controlli();

    QLineEdit* txtMese = nullptr;
    QLineEdit* txtDesMese = nullptr;
    QLineEdit* txtAnno = nullptr;
    QCheckBox* chkGestioneStorico = nullptr;
    QCheckBox* chkForzaCompattamento = nullptr;
    TextBoxDate* txtDataUltimoScarico = nullptr;

private:
    void creaControlli();
    void collegaCampi();

    std::unique_ptr<clsCompPrimaNota> objCompPrimaNota;
    std::unique_ptr<clsStoricoPrimaNota> objStoricoPrimaNota;
    std::unique_ptr<clsProgAzienda> objProgAzienda;
    std::unique_ptr<clsParametriAzienda> objParametriAzienda;
    std::unique_ptr<clsPrimaNota> objPrimaNota;
    std::unique_ptr<clsSaldiContabili> objSaldiContabili;
};

} // namespace ravo::client
