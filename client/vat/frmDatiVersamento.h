// frmDatiVersamento ("Informazioni relative al versamento"): how and when the VAT
// of a settlement or of the advance is paid. Its owner (clsDatiVersamento) presets
// the surcharge and the date, shows it modally and reads the public values; Ok
// sets them and hides the dialog, any other way out leaves SelectedOk False.
#pragma once
#include "fields/DialogoRiga.h"
#include "runtime/Variant.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ravo::client {

class TextBoxDate;

class frmDatiVersamento : public DialogoRiga {
    Q_OBJECT
public:
    explicit frmDatiVersamento(QWidget* parent = nullptr);
    ~frmDatiVersamento() override;

    // "M" hides the surcharge field and its label.
    void RegimeIva(const Variant& avar_RegimeIva);
    // The payment types in list order, position 0 selected.
    void Init_Controlli();
    // The captions and branch-field states of a payment type.
    void optTipoVersamento_Click();

    bool SelectedOk = false;
    QString DataVersamento;
    int TipoVersamento = 0;
    QString CodiceAzienda, DescrizioneAzienda, CodiceDipendenzaVersam, DescrizioneDipendenza, Località, Provincia;
    double PercMaggiorazioneTrim = 0;
    bool StampaDatiVersamento = false;

    QComboBox* optTipoVersamento;
    QLabel* lblCodiceAzienda;
    QLineEdit* txtCodiceAzienda;
    QLabel* lblDescrizioneAzienda;
    QLineEdit* txtDescrizioneAzienda;
    QLabel* lblCodiceDipendenza;
    QLineEdit* txtCodiceDipendenza;
    QLabel* lblDescrizioneDipendenza;
    QLineEdit* txtDescrizioneDipendenza;
    QLineEdit* txtLocalità;
    QLineEdit* txtProvincia;
    QLabel* lblPercMaggiorazione;
    QLineEdit* txtPercMaggiorazione;
    TextBoxDate* txtDataVersamento;
    QCheckBox* chkStampaDatiVersamento;

protected:
    // The payment date must be a date.
    bool Verifica_campi_obbligatori() override;
    // The eleven public values, SelectedOk first.
    void SalvaDati() override;
};

} // namespace ravo::client
