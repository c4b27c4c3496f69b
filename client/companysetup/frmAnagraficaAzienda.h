// frmAnagraficaAzienda ("Anagrafica azienda"): the record of the company itself,
// its columns of [Tabella Azienda] and the row of [Tabella Azienda Ravo], on the
// record-window base's keyless variant; both rows are written in one transaction.
#pragma once
#include "fields/FormAnagrafica.h"
#include "registry/clsNazioni.h"
#include "setup/clsAnagraficaAzienda.h"
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace ravo::client {

class GroupBox;
class LabelBox;
class TextBoxDate;
class ValutaBox;

class frmAnagraficaAzienda : public FormAnagrafica {
    Q_OBJECT
public:
    explicit frmAnagraficaAzienda(QWidget* parent = nullptr);
    ~frmAnagraficaAzienda() override;

    void Init_Controlli();
    bool Verifica_campi_obbligatori() override;
    bool Salva_Record(bool& Cancel) override;
    bool Salva_Record_Ravo(bool& Cancel);
    void Azzera_Campi() override {}

    GroupBox *Frame1, *GroupBox2, *Frame10, *Frame11, *Frame2, *FrameBox1, *Frame3, *GroupBox1;
    LabelBox *LabelBox1, *LabelBox2, *LabelBox3, *LabelBox4;

    QLineEdit* txtRagioneSociale;
    QLabel* lblNazione;
    QLineEdit* txtCodiceNazione;
    QLineEdit* txtDescrizioneNazione;
    QLineEdit* txtPI;
    QLineEdit* txtCF;
    QLineEdit* txtAttivitàEsercitata;
    QLineEdit* txtCodiceAttività;
    QComboBox* cmbTipoAzienda;
    QLineEdit* txtRappresentanteAzienda;
    QLineEdit* txtNote;
    QLineEdit* txtEmail;
    QToolButton* cmdEmail;
    QLineEdit* txtWeb;
    QToolButton* cmdWeb;

    QComboBox* cmbTipoSoggettoFE;
    QLabel* lblCodiceUnivocoFE;
    QLineEdit* txtCodiceUnivocoFE;
    QLineEdit* txtPEC;

    // Address blocks: 0 registered office, 1 administrative office, 2 fiscal
    // domicile, 3 business site, 4 residence; fax for 2 and 3 only.
    std::array<QLineEdit*, 5> txtIndirizzo{}, txtLocalità{}, txtCap{}, txtProvincia{}, txtTelefono{}, txtFax{};
    std::array<QLabel*, 5> lblIndirizzo{}, lblLocalità{}, lblCap{}, lblProvincia{}, lblTelefono{};

    QLineEdit* txtSiglaSocietà;
    QLabel* lblCognome;
    QLineEdit* txtCognome;
    QLabel* lblNome;
    QLineEdit* txtNome;
    QLabel* lblLocalitàNascita;
    QLineEdit* txtLocalitàNascita;
    QLabel* lblDataNascita;
    TextBoxDate* txtDataNascita;
    QLabel* lblProvinciaNascita;
    QLineEdit* txtProvinciaNascita;
    QLabel* lblSesso;
    QRadioButton* optM;
    QRadioButton* optF;

    TextBoxDate* txtDataCostituzione;
    TextBoxDate* txtApprovazioneBilancio;
    TextBoxDate* txtTermineBilancio;
    QCheckBox* chkObbligoIscrizioneREA;
    QLineEdit* txtProvinciaREA;
    QLineEdit* txtNumeroIscrizioneREA;
    ValutaBox* txtCapitaleSociale;
    QCheckBox* chkSocioUnico;
    QComboBox* cmbStato;
    QComboBox* cmbNaturaGiuridica;
    QComboBox* cmbSituazione;
    QLabel* lblRegimeFiscale;
    QComboBox* cmbRegimeFiscale;

protected:
    bool CaricaRecord(const QString& codice) override;
    bool SalvaRecordFinestra(bool& Cancel) override;

private:
    // A list whose stored value may match none of its entries: the first entry is
    // shown and the stored value written back as long as the user leaves the list.
    struct ValoreLista {
        QComboBox* lista = nullptr;
        Variant registrato;
        bool fuoriLista = false;
        Variant valore(const Variant& scelto) const { return fuoriLista ? registrato : scelto; }
    };
    ValoreLista& Lista(QComboBox* c);
    void PosizioneRegistrata(QComboBox* c, const Variant& valore);
    void CodiceRegistrato(QComboBox* c, const Variant& valore, int caratteri);
    Variant CodiceScelto(QComboBox* c, int caratteri);

    bool Localizza_Record_Azienda();
    bool Localizza_Record_Ravo();
    void ClickTipoAzienda();
    void ClickTipoSoggettoFE();
    void ValidaNazione(bool& Cancel);
    void ListaNazioni();
    bool Errore(QWidget* campo, const QString& messaggio, const QString& titolo);

    std::unique_ptr<clsAnagraficaAzienda> m_azienda;
    std::unique_ptr<clsNazioni> m_nazioni;
    std::array<ValoreLista, 6> m_liste;
};

} // namespace ravo::client
