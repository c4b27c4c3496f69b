// frmAllegatiCliForStampa ("Stampa o genera file telematico elenchi
// clienti/fornitori"): the draft print of a year's annual lists, or their telematic
// file (supply "ECF"), with the reporting subject's data proposed from the company.
// Both outputs first rebuild the year's totals from the extracted rows; the rebuild
// and the output commit together under the year's lock.
#pragma once
#include "listings/FinestraStampa.h"
#include "telematics/clsAllagatiCliFor.h"
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace ravo {
class clsAnagraficaAzienda;
class clsRiferimentiStandard;
}

namespace ravo::client {

class TextBoxDate;

class frmAllegatiCliForStampa : public FinestraStampa {
    Q_OBJECT
public:
    explicit frmAllegatiCliForStampa(QWidget* parent = nullptr);
    ~frmAllegatiCliForStampa() override;

    // 0 the draft print, 1 the telematic file.
    void Elabora(int tipo);
    // "mnuElabora": the file; "mnuStampa" and Enter: the draft.
    void Elabora() override { Elabora(1); }
    void Stampa() override { Elabora(0); }
    bool Verifica_campi_obbligatori();
    void Init_Controlli();
    void AbilitaControlliPF();
    void DisabilitaControlliPF();
    void AbilitaControlliPNF();
    void DisabilitaControlliPNF();

    // The subject values of a run, from the fields and the taxpayer kind (the
    // other kind's values empty); year, progressives and the combos' indexes as
    // the file takes them.
    DatiFileTelematico Dati() const;

    // The save dialog (folder, proposed name), replaceable; "" when cancelled.
    std::function<QString(const QString& cartella, const QString& proposto)> ScegliNomeFile;
    // The file's writer, replaceable: the service's unless set.
    std::function<void(const QString& nomeFile, const DatiFileTelematico& dati)> ScriviFile;
    // The chosen path for the year ("" when cancelled or failing); the "Stampe" folder made.
    QString RichiediNomeFile();

    QComboBox *cmbAnno = nullptr, *cmbDatiCliFor = nullptr, *cmbTipoContribuente = nullptr, *cmbImpegno = nullptr;
    QLineEdit *txtRighePagina = nullptr, *txtCF = nullptr, *txtPI = nullptr, *txtCognome = nullptr, *txtNome = nullptr,
              *txtLocalitaNascita = nullptr, *txtProvinciaNascita = nullptr, *txtSiglaSocieta = nullptr,
              *txtComuneSedeLegale = nullptr, *txtProvSedeLegale = nullptr, *txtCodFiscSoggObbligato = nullptr,
              *txtIscrizioneAlbo = nullptr, *txtCodFiscIntermediario = nullptr;
    QRadioButton *optM = nullptr, *optF = nullptr;
    TextBoxDate *txtDataNascita = nullptr, *txtDataImpegno = nullptr;

private:
    void CaricaDatiAzienda();
    std::vector<QWidget*> CampiPF() const;
    std::vector<QWidget*> CampiPNF() const;
    void TipoContribuente();
    bool Rifiuta(const QString& messaggio, QWidget* campo);
    void EseguiFile(const QString& nomeFile);
    void EseguiStampa();
    // The totals of the year rebuilt, then the output, in one transaction.
    void RicostruisciTotaliE(const std::function<void()>& uscita);

    std::unique_ptr<clsAllagatiCliFor> m_allegati;
    std::unique_ptr<clsAnagraficaAzienda> m_azienda;
    std::unique_ptr<clsRiferimentiStandard> m_riferimenti;
};

} // namespace ravo::client
