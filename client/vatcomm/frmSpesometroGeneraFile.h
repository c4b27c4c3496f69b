// frmSpesometroGeneraFile ("Stampa di controllo spesometro e generazione del file
// telematico"): the kind, year and period of the VAT communication, its format and
// quadri, and the frontispiece (the subject the communication refers to, the
// subject obliged to communicate, the intermediary). "Stampa dati" prints the
// draft of the extracted data, "Genera file telematico" writes the file, reads it
// back into a check report and opens the report and the warnings. The sender data
// are kept in the company's settings from one opening to the next.
#pragma once
#include "listings/FinestraStampa.h"
#include "vatcomm/FileSpesometro2013.h"
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTabWidget;

namespace ravo {
class clsAnagraficaAzienda;
class clsRiferimentiStandard;
class clsSpesometro2013;
}

namespace ravo::client {

class TextBoxDate;

class frmSpesometroGeneraFile : public FinestraStampa {
    Q_OBJECT
public:
    explicit frmSpesometroGeneraFile(QWidget* parent = nullptr);
    ~frmSpesometroGeneraFile() override;

    // 1 the telematic file; anything else the control print.
    void Elabora(int scelta);
    // mnuElabora: the file; mnuStampa and Enter: the control print.
    void Elabora() override { Elabora(1); }
    void Stampa() override { Elabora(0); }
    bool Verifica_campi_obbligatori();
    // The file's name chosen for the year ("" when cancelled), through ScegliNomeFile.
    QString RichiediNomeFile(const QString& anno);
    void ImpostaQuadri();

    // What the run passes to the writer, gathered from the controls.
    ParametriFileSpesometro Parametri(const QString& nomeFile, const QString& nomeFileSegnalazioni) const;
    // The period code of the selection ("" for kind 0), the role code of the signatory.
    QString CodicePeriodo() const;
    QString CodiceCarica() const;

    // The save dialog (folder, proposed name, title and filters), replaceable.
    std::function<QString(const QString& cartella, const QString& proposto)> ScegliNomeFile;
    // The writer, replaceable: the service's unless set.
    std::function<void(ParametriFileSpesometro&)> ScriviFile;

    QTabWidget* tabStandard = nullptr;
    QComboBox *cmbAnno = nullptr, *cmbTipo = nullptr, *cmbPeriodo = nullptr, *cmbTipologiaInvio = nullptr,
              *cmbFormato = nullptr, *cmbTipoSoggettoSRC = nullptr, *cmbTipoSoggettoSTC = nullptr,
              *cmbCaricaSTC = nullptr, *cmbImpegnoTrasmettere = nullptr;
    QLabel *lblPeriodo = nullptr, *lblFormato = nullptr;
    QLineEdit *txtProtoSostituzione = nullptr, *txtProtoDocumento = nullptr, *txtCFSoggettoObbligato = nullptr;
    // FA, SA, BL, FE, FR, NE, NR, DF, FN, SE, TU
    std::array<QCheckBox*, GeneratoreFileSpesometro::NumeroQuadri> chkQuadro{};
    QCheckBox *&chkQuadroFA = chkQuadro[0], *&chkQuadroSA = chkQuadro[1], *&chkQuadroBL = chkQuadro[2],
              *&chkQuadroFE = chkQuadro[3], *&chkQuadroFR = chkQuadro[4], *&chkQuadroNE = chkQuadro[5],
              *&chkQuadroNR = chkQuadro[6], *&chkQuadroDF = chkQuadro[7], *&chkQuadroFN = chkQuadro[8],
              *&chkQuadroSE = chkQuadro[9], *&chkQuadroTU = chkQuadro[10];
    QLineEdit *txtCFSRC = nullptr, *txtPISRC = nullptr, *txtCodAttSRC = nullptr, *txtTelefonoSRC = nullptr,
              *txtFaxSRC = nullptr, *txtEmailSRC = nullptr, *txtCognomeSRC = nullptr, *txtNomeSRC = nullptr,
              *txtLocalitaNascitaSRC = nullptr, *txtProvinciaNascitaSRC = nullptr, *txtDenominazioneSRC = nullptr;
    QRadioButton *optMSRC = nullptr, *optFSRC = nullptr;
    TextBoxDate* txtDataNascitaSRC = nullptr;
    QLineEdit *txtCFSTC = nullptr, *txtCognomeSTC = nullptr, *txtNomeSTC = nullptr, *txtLocalitaNascitaSTC = nullptr,
              *txtProvinciaNascitaSTC = nullptr, *txtDenominazioneSTC = nullptr;
    QRadioButton *optMSTC = nullptr, *optFSTC = nullptr;
    TextBoxDate *txtDataNascitaSTC = nullptr, *txtDataInizioProcSTC = nullptr, *txtDataFineProcSTC = nullptr;
    QLineEdit *txtCodFiscIntermediario = nullptr, *txtIscrizioneAlbo = nullptr, *txtRighePagina = nullptr;
    TextBoxDate* txtDataImpegno = nullptr;

    // The settings keys of the sender data, in the order they are written.
    static const QStringList& ChiaviImpostazioni();

protected:
    void showEvent(QShowEvent* e) override;
    // Closing stores the sender data, whatever was changed.
    void closeEvent(QCloseEvent* e) override;

private:
    void Init_Controlli();
    void CaricaImpostazioni();
    void CaricaDatiAzienda();
    void SalvaImpostazioni();
    // SalvaImpostazioni with its error reported; false when it failed.
    bool ImpostazioniSalvate();
    void RegoleClick();
    void VisibilitaPeriodo();
    // The natural-person or the entity fields of the kind's tab.
    void TipoSoggetto(QComboBox* tipo);
    void TipologiaInvio();
    void AbilitaControlliSrcPF();
    void DisabilitaControlliSrcPF();
    void AbilitaControlliSrcPNF();
    void DisabilitaControlliSrcPNF();
    void AbilitaControlliStcPF();
    void DisabilitaControlliStcPF();
    void AbilitaControlliStcPNF();
    void DisabilitaControlliStcPNF();
    std::vector<QWidget*> CampiPF(bool src) const;
    // The focus on a field, its tab brought to the front first.
    void Fuoco(QWidget* campo);
    bool Rifiuta(const QString& messaggio, QWidget* campo);
    void EseguiFile(const QString& nomeFile);
    void EseguiStampa();

    std::unique_ptr<clsSpesometro2013> m_spesometro;
    std::unique_ptr<clsAnagraficaAzienda> m_azienda;
    std::unique_ptr<clsRiferimentiStandard> m_riferimenti;
    bool m_mostrata = false;
    bool m_salvate = false;
};

} // namespace ravo::client
