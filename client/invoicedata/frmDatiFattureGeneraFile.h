// frmDatiFattureGeneraFile ("Trasmissione dati fatture - Generazione file
// telematico (agg. febbraio 2018)"): writes the invoice-data file of a year and
// period (issued or received invoices, or the cancellation of a file sent), then,
// when the period holds summary documents, their own file; anomalies are announced
// and their log opened.
#pragma once
#include "fields/FinestraElaborazione.h"
#include "telematics/FileDatiFatture.h"
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ravo {
class clsDatiFatture;
class clsRiferimentiStandard;
}

namespace ravo::client {

class GroupBox;

class frmDatiFattureGeneraFile : public FinestraElaborazione {
    Q_OBJECT
public:
    explicit frmDatiFattureGeneraFile(QWidget* parent = nullptr);
    ~frmDatiFattureGeneraFile() override;

    void Elabora() override;
    bool Verifica_campi_obbligatori();
    // The change of the last send progressive (cmdModifica).
    void ModificaProgressivo();
    // The proposed name of the next file: the company's ISO code and tax code,
    // "_DF_", the next progressive in five digits, ".xml".
    QString NomeProposto();
    qint32 ProssimoProgressivoInvio();

    // Asks where to save the file: the folder and the proposed name in, the chosen
    // path out ("" when cancelled). The save dialog unless replaced.
    std::function<QString(const QString& cartella, const QString& proposto)> ScegliNomeFile;

    QComboBox* cmbTipoDati = nullptr;
    QComboBox* cmbTipo = nullptr;
    QComboBox* cmbAnno = nullptr;
    QComboBox* cmbPeriodo = nullptr;
    QLineEdit* txtProgressivoInvioGlobale = nullptr;
    QPushButton* cmdModifica = nullptr;
    GroupBox* fraEstremiRettifica = nullptr;
    QLabel* lblIDFile = nullptr;
    QLabel* lblPosizione = nullptr;
    QLineEdit* txtIDFile = nullptr;
    QLineEdit* txtPosizione = nullptr;
    QComboBox* cmbCarica = nullptr;
    QLineEdit* txtCFDichiarante = nullptr;

private:
    void Init_Controlli();
    void CaricaImpostazioni();
    void SalvaImpostazioni();
    void CaptionRettifica();
    void LeggiProgressivo();
    // One call of the writer; false when no file was kept (the reason shown).
    void Genera(bool riepilogativi, const QString& nomeFile, const QString& log);
    std::unique_ptr<clsDatiFatture> m_dati;
    std::unique_ptr<clsRiferimentiStandard> m_riferimenti;
    FileDatiFatture m_file;
};

} // namespace ravo::client
