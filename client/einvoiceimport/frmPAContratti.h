// frmPAContratti ("Contratti pubblica amministrazione"): the register of the
// orders, contracts and agreements with public administrations, one row of
// [PA Contratti] at a time, on the record-window base. Each contract carries the
// references (document number and date, job or agreement code, CUP, CIG) that
// the due dates quote through its code. Numeric codes of up to nine digits,
// compared as text.
#pragma once
#include "fields/FormAnagrafica.h"
#include "telematics/clsPAContratti.h"
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace ravo::client {

class GroupBox;
class TextBoxDate;

class frmPAContratti : public FormAnagrafica {
    Q_OBJECT
public:
    explicit frmPAContratti(QWidget* parent = nullptr);
    ~frmPAContratti() override;

    bool Verifica_campi_obbligatori() override;
    bool Salva_Record(bool& Cancel) override;
    std::vector<RigaRegistrata> RigheSalvate() override;
    void Azzera_Campi() override;

    // The reference check's reading of a document number: the value of its
    // leading number (0 for none). A number too large for 32 bits counts as a
    // reference all the same.
    static bool NumeroDocumentoValorizzato(const QString& numero);

    GroupBox* Frame1;
    GroupBox* fraRiferimenti;
    GroupBox* fraNote;
    QLabel* lblCod;
    QLineEdit* txtCodice;
    QLineEdit* txtDescrizione;
    QComboBox* cmbStato;
    QComboBox* cmbTipo;
    QLineEdit* txtNumeroDoc;
    TextBoxDate* txtDataDoc;
    QLineEdit* txtCommessa;
    QLineEdit* txtCUP;
    QLineEdit* txtCIG;
    QPlainTextEdit* txtNote;

protected:
    bool CaricaRecord(const QString& codice) override;
    void CancellaRecord(const QString& codice) override;
    bool RecordVicino(QString& codice, bool successivo) override;
    bool EsisteCodice(const QString& codice) override;
    Variant ListaF4(const QString& testo) override;
    // Trimmed and upper-cased when the key is left.
    void ValidaChiave(bool& Cancel) override;

private:
    void CaricaCombo();

    std::unique_ptr<clsPAContratti> m_contratti;
};

} // namespace ravo::client
