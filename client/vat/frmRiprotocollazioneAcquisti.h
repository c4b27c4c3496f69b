// frmRiprotocollazioneAcquisti ("Riprotocollazione acquisti"): renumbers the
// protocols of the purchase registrations of one VAT register and one year, on
// the journal and the due dates, and says how many rows changed.
#pragma once
#include "fields/FinestraElaborazione.h"
#include <memory>

class QComboBox;
class QLineEdit;

namespace ravo {
class clsRegistriIva;
}

namespace ravo::client {

class frmRiprotocollazioneAcquisti : public FinestraElaborazione {
    Q_OBJECT
public:
    explicit frmRiprotocollazioneAcquisti(QWidget* parent = nullptr);
    ~frmRiprotocollazioneAcquisti() override;

    void Elabora() override;

    QComboBox* cmbAnno = nullptr;
    QLineEdit* txtNumeroRegistro = nullptr;

private:
    std::unique_ptr<clsRegistriIva> m_registri;
};

} // namespace ravo::client
