// frmSottozona ("Sottozona"): one sub-zone of the zone shown by frmZone, typed
// into that window's grid. A code stored for the zone, or held by another row of
// the grid, is refused; codes are trimmed and upper-cased.
#pragma once
#include "fields/DialogoRiga.h"
#include "registry/clsZone.h"
#include <QPointer>
#include <memory>

class QLabel;

namespace ravo::client {

class GroupBox;
class frmZone;

class frmSottozona : public DialogoRiga {
    Q_OBJECT
public:
    explicit frmSottozona(QWidget* parent = nullptr);
    ~frmSottozona() override;

    void setForm_Padre(frmZone* padre) { Form_Padre = padre; }
    bool Verifica_campi_obbligatori() override;
    void SalvaDati() override;

    GroupBox* Frame1;
    QLabel* Label12;
    QLineEdit* txtCodiceSottozona;
    QLineEdit* txtDescrizioneSottozona;
    QLineEdit* txtNote[2];
    QLineEdit* txtLibero[2];

private:
    void ValidaCodice(bool& Cancel);

    QPointer<frmZone> Form_Padre;
    std::unique_ptr<clsZone> m_zone;
};

} // namespace ravo::client
