// frmCespitiAzzeramento: bulk deletion of fixed-asset movements ("Azzeramento
// cespiti"): every movement, the depreciation movements of every year, or those
// of one year. Each ticked option runs in a transaction of its own.
#pragma once
#include "fields/FinestraElaborazione.h"
#include <array>
#include <memory>

class QCheckBox;
class QLineEdit;

namespace ravo {
class clsCespitiMovimenti;
}

namespace ravo::client {

class frmCespitiAzzeramento : public FinestraElaborazione {
    Q_OBJECT
public:
    explicit frmCespitiAzzeramento(QWidget* parent = nullptr);
    ~frmCespitiAzzeramento() override;

    void Elabora() override;

    std::array<QCheckBox*, 3> chkElaborazione{};
    QLineEdit* txtAnno = nullptr;

private:
    // Rows then headers, together or not at all; the failing step's message.
    void Opzione(bool tutti, qint16 anno);
    std::unique_ptr<clsCespitiMovimenti> m_movimenti;
};

} // namespace ravo::client
