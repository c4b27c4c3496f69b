// frmPagamenti ("Pagamenti"): the payment terms, one row of [Pagamenti] at a
// time, on the record-window base. Each of the five option groups keeps its
// current code in a hidden text field: a click writes the code there, a code
// written there selects its option, and the save reads the hidden fields only,
// so a stored code that no option knows is kept and written back as it was.
#pragma once
#include "fields/FormAnagrafica.h"
#include "registry/clsPagamenti.h"
#include <array>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace ravo::client {

class GroupBox;
class ValutaBox;

class frmPagamenti : public FormAnagrafica {
    Q_OBJECT
public:
    explicit frmPagamenti(QWidget* parent = nullptr);
    ~frmPagamenti() override;

    bool Verifica_campi_obbligatori() override;
    bool Salva_Record(bool& Cancel) override;
    std::vector<RigaRegistrata> RigheSalvate() override;
    void Azzera_Campi() override;
    // The default option of each group, with its click action.
    void Init_Controlli();

    GroupBox* fraChiave;
    QLabel* lblCod;
    QLineEdit* txtCodicePagamento;
    QLineEdit* txtDescrizionePagamento;
    GroupBox* FrameBox1;
    GroupBox* Frame3;
    QLineEdit* txtNumeroRate;
    std::array<QLineEdit*, 6> txtNumeroGgInizioScadenza;
    QLineEdit* txtPeriodicità;
    GroupBox* FrameBox2;
    QLineEdit* txtGiornoFisso;
    QCheckBox* chkDaFineMese;
    GroupBox* fraPrimaRata;
    GroupBox* Frame5;
    ValutaBox* txtSpeseDiIncasso;
    QLineEdit* txtScontoPagamento;
    QCheckBox* chkDisattivaStampa;
    GroupBox* FrameBox4;
    GroupBox* FrameBox5;
    // The hidden codes of the option groups.
    QLineEdit* txtFlagPagamento;
    QLineEdit* txtFlagInizioScadenza;
    QLineEdit* txtPrimaRata;
    QLineEdit* txtFlagCalcoloProvv;
    QLineEdit* txtFlagMaturazioneProvv;
    QRadioButton* optGiornoFisso;
    QRadioButton* optPRNormale;

protected:
    bool CaricaRecord(const QString& codice) override;
    void CancellaRecord(const QString& codice) override;
    bool RecordVicino(QString& codice, bool successivo) override;
    bool EsisteCodice(const QString& codice) override;
    Variant ListaF4(const QString& testo) override;
    void ValidaChiave(bool& Cancel) override;
    bool RipristinaRicarica() override;
    void PreparaChiave() override;
    void DescrizioneAttivata() override;

private:
    struct Opzione {
        QRadioButton* bottone;
        QString codice;
    };
    struct Gruppo {
        QLineEdit* codice;
        std::vector<Opzione> opzioni;
    };
    // An option of a group: its control's name, the code it stores, its caption.
    struct OpzioneDef {
        const char* nome;
        const char* codice;
        const char* didascalia;
    };
    // One group box of options on the surface, its hidden field beside it.
    Gruppo& CreaGruppo(GroupBox* box, QLineEdit*& nascosto, const QString& nomeNascosto,
                       std::initializer_list<OpzioneDef> opzioni, int colonne);
    Gruppo& CreaGruppo(GroupBox* box, QLineEdit*& nascosto, const QString& nomeNascosto,
                       const std::vector<OpzioneDef>& opzioni, int colonne);
    void ClickOpzione(Gruppo& g, const Opzione& o);
    void CodiceCambiato(Gruppo& g);
    // The fixed-day fields follow the start of the count.
    void GiornoFissoAttivo(bool attivo);
    // More than one instalment opens the first-instalment options; else "Normale".
    void RegolaRate();

    std::unique_ptr<clsPagamenti> m_pagamenti;
    std::vector<std::unique_ptr<Gruppo>> m_gruppi;
    Gruppo* m_inizio = nullptr;
    Gruppo* m_primaRata = nullptr;
    // The two columns without a field, written back as they were loaded.
    Variant m_dataDiversaInizio;
    Variant m_flagInizioScadenzaPrimaRata;
};

} // namespace ravo::client
