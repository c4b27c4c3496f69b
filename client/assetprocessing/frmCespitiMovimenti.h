// frmCespitiMovimenti ("Movimenti cespiti"): one fixed-asset movement at a time,
// its header and its asset rows. A record window whose key is the movement number
// and whose second key field is the movement-date box: entering the date loads the
// movement (or starts a new one for an unused number). Rows are edited only in
// the row dialog frmCespitiMovimentiRiga, which writes into vsRighe; nothing is
// stored until the save, which writes the header and every row in one transaction.
//
// Other windows open it for one movement (the asset window, the journal entry):
// they preset the fields through the public members, hide the navigation, show
// mnuSalvaRitorna and wait until the window closes.
#pragma once
#include "assets/clsCausaliCespiti.h"
#include "assets/clsCespiti.h"
#include "assets/clsCespitiMovimenti.h"
#include "fields/FormAnagrafica.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsValute.h"
#include <QPointer>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace ravo {
class FlexGrid;
}

namespace ravo::client {

class CambioBox;
class GroupBox;
class TextBoxDate;
class ValutaBox;
class frmCespitiMovimentiRiga;

class frmCespitiMovimenti : public FormAnagrafica {
    Q_OBJECT
public:
    explicit frmCespitiMovimenti(QWidget* parent = nullptr);
    ~frmCespitiMovimenti() override;

    // ---- Public members of the openers ----
    // Entry of the movement date: with a number in key entry, data entry and the load.
    Q_INVOKABLE void txtDataMovimento_GotFocus();
    // Counterpart kind and field state from the causal's movement kind.
    Q_INVOKABLE void SincronizeLayoutControlsToParametriCausaleCespiti(const QString& codiceCausale);
    // Mandatory checks, save in one go, close: a refused or failed save keeps the window.
    Q_INVOKABLE void SalvaRitorna();

    bool Verifica_campi_obbligatori() override;
    bool Salva_Record(bool& Cancel) override;
    void Azzera_Campi() override;
    // The grid's set-up, the amount columns' format and the totals.
    void Init_Griglie();
    void Formatta_Colonne_Valuta_Griglie(int decimali);
    void Aggiorna_Totali();

    // ---- Controls ----
    GroupBox* fraTestata;
    GroupBox* fraDatiDoc;
    QLabel* lblCod;
    QLineEdit* txtNumeroMovimento;
    TextBoxDate* txtDataMovimento;
    TextBoxDate* txtDataCompetenza;
    QLabel* lblCodCausale;
    QLineEdit* txtCodCausale;
    QLineEdit* txtDesCausale;
    QLineEdit* txtNumReg;
    TextBoxDate* txtDataDoc;
    QLineEdit* txtNumeroDoc;
    QLineEdit* txtSerieDoc;
    QComboBox* cmbTipo;
    QLineEdit* txtCliFor;
    QLineEdit* txtRagioneSociale;
    QLabel* lblValuta;
    QLineEdit* txtCodValuta;
    QLineEdit* txtDesValuta;
    QLineEdit* txtSimValuta;
    CambioBox* txtCambio;
    QTabWidget* tabSchede;
    FlexGrid* vsRighe;
    QPushButton* cmdIns;
    QPushButton* cmdVar;
    QPushButton* cmdCanc;
    QPlainTextEdit* txtNote;
    QLabel* lblImponibileDoc;
    ValutaBox* txtImponibileDoc;
    ValutaBox* txtTotaleValFisc;
    ValutaBox* txtTotaleValCiv;

    // The row dialog open now (nullptr when none).
    frmCespitiMovimentiRiga* rigaAperta() const;

    // Row commands (the buttons and the grid's double-click).
    void AggiungiRiga();
    void ModificaRiga();
    void CancellaRiga();

protected:
    bool CaricaRecord(const QString& codice) override;
    void CancellaRecord(const QString& codice) override;
    bool RecordVicino(QString& codice, bool successivo) override;
    bool EsisteCodice(const QString& codice) override;
    Variant ListaF4(const QString& testo) override;
    bool RipristinaRicarica() override;
    bool DeviaFocusChiave() override;
    void ModoChiaveImpostato() override;
    void DescrizioneAttivata() override;
    void CodiceGiaUtilizzato() override;
    void StrumentoFinestra(const QString& nome) override;
    void RecordSalvato() override;

private:
    void Init_Controlli();
    void costruisci();
    void collegaCampi();
    // Validations of the fields.
    void validaCausale(bool& Cancel);
    void validaCliFor(bool& Cancel);
    void validaValuta(bool& Cancel);
    void f4Causale();
    void f4CliFor();
    void f4Valuta();
    void f3CliFor();
    // The amount boxes and the grid's amount columns to a number of decimals.
    void decimaliImporti(int decimali);
    void apriRiga(int riga);
    QString codiceTipo() const;   // "C", "F" or ""

    std::unique_ptr<clsCespitiMovimenti> m_movimenti;
    std::unique_ptr<clsCausaliCespiti> m_causali;
    std::unique_ptr<clsCespiti> m_cespiti;
    std::unique_ptr<clsClientiFornitori> m_cliFor;
    std::unique_ptr<clsValute> m_valute;
    QPointer<frmCespitiMovimentiRiga> m_riga;
    QString m_valutaEntrata;   // the currency code held when the field took the focus
};

} // namespace ravo::client
