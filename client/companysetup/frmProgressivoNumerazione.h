// frmProgressivoNumerazione ("Progressivo numerazione"): one numbering series of
// the list frmProgressiviNumerazione. The series kind opens the fields it uses
// and proposes the register type, the indicator and the fixed key parts; Ok
// writes the row into the list's grid. A row whose five key parts another row of
// the grid holds is refused.
#pragma once
#include "fields/DialogoRiga.h"
#include <QPointer>

class QComboBox;
class QLabel;

namespace ravo::client {

class GroupBox;
class TextBoxDate;
class frmProgressiviNumerazione;

class frmProgressivoNumerazione : public DialogoRiga {
    Q_OBJECT
public:
    explicit frmProgressivoNumerazione(QWidget* parent = nullptr);
    ~frmProgressivoNumerazione() override;

    void setForm_Padre(frmProgressiviNumerazione* padre) { Form_Padre = padre; }
    void Init_Controlli();
    void cmbTipoDocumento_Click();
    void Gestione_Campi_Attivi(int tipo);
    void Proponi_Campi_Chiave(int tipo);
    bool Verifica_campi_obbligatori() override;
    void SalvaDati() override;
    // The row as the grid receives it (ten cells).
    QStringList Celle() const;

    GroupBox* fraTipoProgressivo;
    QComboBox* cmbTipoDocumento;
    QComboBox* cmbTipoRegistro;
    QComboBox* cmbTipoOI;
    QLineEdit* txtRegistroIva;
    QLineEdit* txtDeposito;
    QLineEdit* txtSerieDoc;
    QLineEdit* txtNumeroDoc;
    TextBoxDate* txtData;
    QLineEdit* txtUltimoDocBollato;

private:
    QPointer<frmProgressiviNumerazione> Form_Padre;
};

} // namespace ravo::client
