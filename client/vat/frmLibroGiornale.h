// frmLibroGiornale ("Libro giornale"): prints the general journal book one month at
// a time, on trial or final. A final print records the book's progress (last date,
// row counter, running totals, printed marks, next page) and the window proposes
// the following month; a final December can zero the progressives and the page
// numbering for the next year.
#pragma once
#include "fields/FinestraElaborazione.h"
#include <array>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ravo {
class clsLibroGiornale;
class clsProgAzienda;
class clsAnagraficaAzienda;
class clsParametriAzienda;
class clsNumerazioneFogli;
class clsPrimaNota;
}

namespace ravo::client {

class TextBoxDate;

class frmLibroGiornale : public FinestraElaborazione {
    Q_OBJECT
public:
    explicit frmLibroGiornale(QWidget* parent = nullptr);
    ~frmLibroGiornale() override;

    // The print (tool mnuStampa and Enter).
    Q_INVOKABLE void Elabora() override;
    Q_INVOKABLE void Stampa() override { Elabora(); }
    // The numbering option and the book's progress, and the month after the last
    // one printed; False when the progress is missing.
    bool Refresh_Progressivi();
    // The year-end zeroing of the book's progressives and page numbering, both or
    // neither; True when done.
    bool AzzeraProgressivi();
    void Aggiorna_Stato_chkStampaFineEsercizio();
    void txtMese_Validate();
    void cmdNumerazioneFogli_Click();

    std::array<QRadioButton*, 2> optTipoStampa{};
    QLineEdit* txtMese = nullptr;
    QLineEdit* txtDesMese = nullptr;
    QLineEdit* txtAnno = nullptr;
    QCheckBox* chkStampaCodiciConti = nullptr;
    QCheckBox* chkStampaFineEsercizio = nullptr;
    QLineEdit* txtRighePagina = nullptr;
    QCheckBox* chkNumerazioneFogli = nullptr;
    QPushButton* cmdNumerazioneFogli = nullptr;
    TextBoxDate* txtDataUltimaStampa = nullptr;
    QLineEdit* txtProgressivoRiga = nullptr;

private:
    void chkNumerazioneFogli_Click();

    std::unique_ptr<clsLibroGiornale> m_libro;
    std::unique_ptr<clsProgAzienda> m_progAzienda;
    std::unique_ptr<clsAnagraficaAzienda> m_anagrafica;
    std::unique_ptr<clsParametriAzienda> m_parametriAzienda;
    std::unique_ptr<clsNumerazioneFogli> m_numerazione;
    std::unique_ptr<clsPrimaNota> m_primaNota;
};

} // namespace ravo::client
