// frmParametriAzienda ("Parametri contabili"): the company's general parameters
// (its columns of [Tabella Azienda]) and accounting parameters ([Parametri
// Ravo]) on the record-window base's keyless variant. The three writes run as
// one transaction; after every completed save the run-time parameters of the
// program and of the server library are read again.
#pragma once
#include "fields/FormAnagrafica.h"
#include "registry/clsValute.h"
#include "setup/clsParametriAzienda.h"
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace ravo::client {

class CambioBox;
class GroupBox;
class TextBoxDate;
class ValutaBox;

class frmParametriAzienda : public FormAnagrafica {
    Q_OBJECT
public:
    explicit frmParametriAzienda(QWidget* parent = nullptr);
    ~frmParametriAzienda() override;

    void Init_Controlli();
    bool Verifica_campi_obbligatori() override;
    // The general parameters of [Tabella Azienda].
    bool Salva_Record(bool& Cancel) override;
    bool Salva_Record_Parametri_Ravo(bool& Cancel);
    bool Salva_Record_Parametri_Ravo_2(bool& Cancel);
    void Azzera_Campi() override {}
    void Verifica_Iva_Autotrasportatori();

    GroupBox* FrameBox1;
    GroupBox* Frame4;
    GroupBox* Frame8;
    std::array<QRadioButton*, 3> optValConto{};
    TextBoxDate* txtDataRealeEuro;
    TextBoxDate* txtDataLogicaEuro;
    QLineEdit* txtSimboloValConto;
    QLineEdit* txtDescrizioneValutaConto;
    CambioBox* txtCambio;
    QLabel* lblCodEuro;
    QLineEdit* txtCodEuro;
    QLineEdit* txtDesEuro;
    QLabel* lblCodLire;
    QLineEdit* txtCodLire;
    QLineEdit* txtDesLire;
    QLineEdit* txtDecimaliImporti;
    QLineEdit* txtDecimaliCambi;

    // 0-4 customer groups, 5-9 supplier groups.
    std::array<QLineEdit*, 10> txtGruppiConto{};
    std::array<QLineEdit*, 9> txtNumRegistri{};
    QComboBox* cmbRegimeContabile;
    QCheckBox* chkStoricoContabile;
    QCheckBox* chkAutorizzazioneBolli;
    QCheckBox* chkContabilizzaEffettiDiretta;
    QCheckBox* chkTabelleLingue;
    QLineEdit* txtMeseChiusuraFiscale;
    QLineEdit* txtDecimaliIntra;
    QCheckBox* chkInd74Ter;
    QLineEdit* txtCodIva74Ter;
    QLineEdit* txtDecimaliLiquidazione;
    QCheckBox* chkDataCompetenzaIva;
    QCheckBox* chkDescrizioneSupplementare;
    QCheckBox* chkIvaTrimestrale;
    QCheckBox* chkIvaQuartoTrimestre;
    QCheckBox* chkRegistriPerSerie;
    QCheckBox* chkProrata;
    QLabel* lblPercIvaIndetraibile;
    QLineEdit* txtPercIvaIndetraibile;
    QCheckBox* chkMonteAcquistoUnico;
    QCheckBox* chkIvaAutotrasportatori;
    QCheckBox* chkRifLibroGiornaleRegIva;
    QCheckBox* chkRifDocContrRegistriIVA;
    QCheckBox* chkRegIVASemSoloContiEco;
    QCheckBox* chkNumerazioneLG;
    QCheckBox* chkNumerazioneRI;
    QComboBox* cmbLiquidazioneSu;
    QLabel* lblRegistroIva;
    QLineEdit* txtRegistroIva;
    QComboBox* cmbIntraCessioni;
    QCheckBox* chkValoreStatisticoCessioni;
    QComboBox* cmbIntraAcquisti;
    QCheckBox* chkValoreStatisticoAcquisti;
    QLineEdit* txtPercAbbAmmAnno1;
    ValutaBox* txtLimiteAmmIntegrale;
    QLineEdit* txtPercManDeducibili;

    std::array<QCheckBox*, 2> chkLibero{};
    std::array<QLineEdit*, 4> txtLibero{};
    std::array<QLineEdit*, 2> txtLiberoN{};

protected:
    // Both rows: [Tabella Azienda], then [Parametri Ravo] with its dependent fields.
    bool CaricaRecord(const QString& codice) override;
    // The three routines in one transaction, the ownership question before it.
    bool SalvaRecordFinestra(bool& Cancel) override;
    // The run-time parameters of the program and of the server library.
    void RecordSalvato() override;

private:
    bool Localizza_Record_Tabella_Azienda();
    bool Localizza_Record_Parametri_Ravo();
    void ValidaValuta(QLineEdit* codice, QLineEdit* descrizione, bool& Cancel);
    void ListaValute(QLineEdit* codice, QLineEdit* descrizione);
    void ClickProrata();
    void ClickLiquidazioneSu();
    bool CampoErrato(QLineEdit* campo);

    std::unique_ptr<clsParametriAzienda> m_parametri;
    std::unique_ptr<clsValute> m_valute;
};

} // namespace ravo::client
