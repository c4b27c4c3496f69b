// frmAgenzia ("Agenzia"): one branch of the bank shown by frmBanche, typed into
// that window's grid. A branch code stored for the bank, or held by another row
// of the grid, is refused. The captions of the two free fields are the company's
// settings "Libero 0 Agenzia" and "Libero 1 Agenzia".
#pragma once
#include "core/clsRiferimentiStandard.h"
#include "fields/DialogoRiga.h"
#include "registry/clsBanche.h"
#include <QPointer>
#include <memory>

class QLabel;

namespace ravo::client {

class GroupBox;
class frmBanche;

class frmAgenzia : public DialogoRiga {
    Q_OBJECT
public:
    explicit frmAgenzia(QWidget* parent = nullptr);
    ~frmAgenzia() override;

    void setForm_Padre(frmBanche* padre) { Form_Padre = padre; }
    bool Verifica_campi_obbligatori() override;
    void SalvaDati() override;
    void LoadControlli();
    void SaveControlli();

    GroupBox* Frame1;
    QLabel* Label3;
    QLineEdit* txtCodiceAgenzia;
    QLabel* Label1;
    QLineEdit* txtDescrizioneAgenzia;
    QLabel* Label6;
    QLineEdit* txtCab;
    QLabel* Label2;
    QLineEdit* txtCodiceBIC;
    QLabel* Label12;
    GroupBox* Frame9;
    QLabel* lblLibero[2];
    QLineEdit* txtLibero[2];

protected:
    void done(int r) override;

private:
    void ValidaCodice(bool& Cancel);
    static QString ChiaveLibero(int indice);

    QPointer<frmBanche> Form_Padre;
    std::unique_ptr<clsBanche> m_banche;
    std::unique_ptr<clsRiferimentiStandard> m_riferimenti;
};

} // namespace ravo::client
