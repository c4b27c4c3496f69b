// frmDatiIVA ("Comunicazione trimestrale dati IVA"): the periodic VAT settlement
// communication of one year. The frontispiece, kept in the settings store; the
// modules of the year, one row of [DatiIVA] each, typed in frmDatiIVADettagli and
// saved row by row; the IVP17 file of a quarter (mnuElabora, Enter), its print
// (mnuStampa) and the grid as CSV.
#pragma once
#include "listings/FinestraStampa.h"
#include "telematics/FileDatiIVA.h"
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;

namespace ravo {
class clsDatiIVA;
class clsRiferimentiStandard;
class FlexGrid;
}

namespace ravo::client {

class TextBoxDate;

class frmDatiIVA : public FinestraStampa {
    Q_OBJECT
public:
    explicit frmDatiIVA(QWidget* parent = nullptr);
    ~frmDatiIVA() override;

    Q_INVOKABLE void Elabora() override;
    Q_INVOKABLE void Stampa() override;
    bool Verifica_campi_obbligatori();
    void CaricaRiferimenti();
    void CaricaDatiContribuente();
    void SalvaRiferimenti();
    void CaricaGriglia();
    // Saves grid row indiceRiga as the module of the year. False when refused: a
    // month held elsewhere and a database error are told here (with their reason);
    // No to the ownership question sets Cancel.
    bool Salva_Record(bool& Cancel, int indiceRiga);
    void NuovoModulo();      // cmdIns
    void ModificaModulo();   // cmdVar, double click
    void CancellaModulo();   // cmdCanc
    void ModificaProgressivo();  // cmdModifica
    void EsportaCSV();       // mnuExportCSV
    void StampaModello(const QString& anno, qint16 trimestre);
    // The print's query for the mode, year and quarter.
    static QString QueryStampa(QChar modalita, const QString& anno, qint16 trimestre);
    // Sorts the module rows ascending by a column.
    void OrdinaGriglia(int colonna);
    // The proposed file name: ISO code, tax code, "_LI_", the next progressive, ".xml".
    QString NomeProposto();
    qint32 GetProgressivoInvio();
    // The settlement-mode caption for the company's parameters.
    static QString CaptionModalita(bool trimestrale, bool versamento4Trim);
    QChar Modalita() const;

    // Asks where to save the file: the folder and the proposed name in, the chosen
    // path out ("" when cancelled). The save dialog unless replaced.
    std::function<QString(const QString& cartella, const QString& proposto)> ScegliNomeFile;
    // Opens the editor modally; replaced by the tests to type into it.
    std::function<void(class frmDatiIVADettagli&)> MostraEditor;

    QWidget* fraPeriodo = nullptr;
    QComboBox* cmbAnno = nullptr;
    QComboBox* cmbPeriodo = nullptr;
    QLabel* lblModalitaLiquidazione = nullptr;
    QTabWidget* tabStandard = nullptr;
    FlexGrid* vsIVA = nullptr;
    QPushButton* cmdIns = nullptr;
    QPushButton* cmdVar = nullptr;
    QPushButton* cmdCanc = nullptr;
    QLineEdit* txtCodiceFiscaleSoggetto = nullptr;
    QLineEdit* txtPartitaIVASoggetto = nullptr;
    QCheckBox* chkFirmaDichiarazione = nullptr;
    QLineEdit* txtCodiceFiscaleDichiarante = nullptr;
    QComboBox* cmbCodiceCarica = nullptr;
    QLineEdit* txtCodiceFiscaleDichiaranteSocieta = nullptr;
    QLineEdit* txtCodFiscIntermediario = nullptr;
    QComboBox* cmbImpegnoTrasmettere = nullptr;
    TextBoxDate* txtDataImpegno = nullptr;
    QCheckBox* chkFirmaIntermediario = nullptr;
    QLineEdit* txtProgressivoInvioGlobale = nullptr;
    QPushButton* cmdModifica = nullptr;
    QCheckBox* chkFlagConferma = nullptr;
    QMenu* mnuOpzioniGriglia = nullptr;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void Init_Controlli();
    void Init_Griglie();
    void LeggiProgressivo();
    FrontespizioDatiIVA Frontespizio() const;
    std::vector<RigaModuloIVA> Righe() const;
    // The editor filled from row r (0: a new module), shown; the row it wrote, 0 for none.
    int Editor(int r);
    std::unique_ptr<clsDatiIVA> m_dati;
    std::unique_ptr<clsRiferimentiStandard> m_riferimenti;
    FileDatiIVA m_file;
    // The month each grid row is stored under (0: not stored), row 0 the captions.
    std::vector<int> m_mesi;
    qint32 m_hWnd = 0;
    bool m_salvati = false;
    // The last save's refusal was told to the user with its reason.
    bool m_motivoMostrato = false;

};

} // namespace ravo::client
