// frmDatiFattureEstrai ("Estrazione dati - Comunicazione dati fatture"): rebuilds
// the invoice data of one year and period from the journal, after a question when
// the period already holds data, and remembers the year and period for the grid
// and the file generation.
#pragma once
#include "fields/FinestraElaborazione.h"
#include <memory>

class QComboBox;
class QPlainTextEdit;

namespace ravo {
class clsDatiFatture;
class clsRiferimentiStandard;
}

namespace ravo::client {

class frmDatiFattureEstrai : public FinestraElaborazione {
    Q_OBJECT
public:
    explicit frmDatiFattureEstrai(QWidget* parent = nullptr);
    ~frmDatiFattureEstrai() override;

    void Elabora() override;
    bool Verifica_campi_obbligatori();

    QComboBox* cmbAnno = nullptr;
    QComboBox* cmbTipo = nullptr;
    QComboBox* cmbPeriodo = nullptr;
    QPlainTextEdit* txtNote = nullptr;

private:
    void Init_Controlli();
    std::unique_ptr<clsDatiFatture> m_dati;
    std::unique_ptr<clsRiferimentiStandard> m_riferimenti;
};

} // namespace ravo::client
