// frmDistinteBonifici ("Distinte bonifici a fornitori"): the lists of credit
// transfers to suppliers, on the record-window base with the list number as key
// (the list date plays the description: entering it loads the list). A list is a
// header and rows, each row a supplier "BO" due date, picked through the
// selection window within the list's limits (a negative maximum and a limit date).
//
// Saving writes the header, releases the list's old due dates, marks and writes
// the rows, in one transaction; the ownership question comes before it. A due
// date that another list took meanwhile refuses the save and nothing is written.
// A list that was new when loaded is only inserted: a number stored meanwhile is
// refused ("Codice già utilizzato.") and the next free one is proposed.
// A list whose due dates were issued to the bank cannot be saved nor deleted.
#pragma once
#include "fields/FormAnagrafica.h"
#include "runtime/Currency.h"
#include <QString>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ravo {
class FlexGrid;
class clsAnagraficaAzienda;
class clsBanche;
class clsBancheAzienda;
class clsClientiFornitori;
class clsDistinteBonifici;
class clsPianoConti;
}

namespace ravo::client {

class GroupBox;
class TextBoxDate;
class ValutaBox;
class frmDistinteBonificiSelezione;
class frmDistinteBonificiFlusso;
class frmDistinteBonificiElabora;

class frmDistinteBonifici : public FormAnagrafica {
    Q_OBJECT
public:
    explicit frmDistinteBonifici(QWidget* parent = nullptr);
    ~frmDistinteBonifici() override;

    bool Verifica_campi_obbligatori() override;
    bool Salva_Record(bool& Cancel) override;
    void Azzera_Campi() override;
    // Rewrites the rows and their presentation marks (inside the save's transaction):
    // False, with the refused due date in scadenzaRifiutata, when another list holds one.
    bool Salva_Record_Righe(bool& Cancel);
    void Init_Griglie();
    void Aggiorna_Totali();
    Currency GetTotaleEffettiPerTipo(const QString& tipo) const;
    void AggiornaResidui();
    void cmdIns();
    void cmdCan();
    void cmdPassaBO();

    // Issue, cancellation, posting and print of a saved list.
    Q_INVOKABLE void EmettiFlusso();
    bool VerificaRigheDistinta();
    void ApriGenerazioneFlusso();
    Q_INVOKABLE void AnnullaEmissione();
    Q_INVOKABLE void Contabilizza();
    Q_INVOKABLE void Stampa();
    void StampaReportDistinta(qint32 numero);
    // The print's query of a list, in the company's SQL.
    static QString QueryStampaDistinta(qint32 numero);

    // Show the selection, bank-file and posting windows modally (tests replace them).
    static std::function<void(frmDistinteBonificiSelezione&)> MostraSelezione;
    static std::function<void(frmDistinteBonificiFlusso&)> MostraFlusso;
    static std::function<void(frmDistinteBonificiElabora&)> MostraElabora;

    GroupBox* fraTestata;
    QLabel* lblCod;
    QLineEdit* txtNumeroDistinta;
    TextBoxDate* txtDataDistinta;
    TextBoxDate* txtDataEsecuzione;
    QLabel* lblBanca;
    QLineEdit* txtCodiceBanca;
    QLineEdit* txtCodiceAgenzia;
    QLineEdit* txtDescrizioneBanca;
    QLabel* lblSottoconto0;
    QLineEdit* txtSottoconto0;
    QLineEdit* txtDesSottoconto0;
    GroupBox* fraStato;
    QCheckBox* chkEffettiEmessi;
    QCheckBox* chkContabilizzata;
    QLineEdit* txtNumReg;
    QLineEdit* txtDataReg;
    ValutaBox* txtTotaleDistinta;
    GroupBox* fraLimiti;
    ValutaBox* txtMaxBonifici;
    TextBoxDate* txtDataBonifici;
    ValutaBox* txtResBonifici;
    QPushButton* cmdPassaBOButton;
    QPushButton* cmdInsButton;
    QPushButton* cmdCanButton;
    FlexGrid* vsScadenze;

protected:
    bool CaricaRecord(const QString& codice) override;
    void CancellaRecord(const QString& codice) override;
    bool CancellazioneAmmessa() override;
    bool RecordVicino(QString& codice, bool successivo) override;
    Variant ListaF4(const QString& testo) override;
    bool ChiaveVuota() const override;
    bool RipristinaRicarica() override;
    void ModoChiaveImpostato() override;
    void DescrizioneAttivata() override;
    void StrumentoFinestra(const QString& nome) override;
    void RecordSalvato() override;

private:
    void ValidaBanca(bool& Cancel);
    void ValidaAgenzia(bool& Cancel);
    void ListaBanche();
    void ValidaSottoconto(bool& Cancel);
    void ListaSottoconti();
    void ContabilizzataCliccata();
    void PropostaNumero();
    // The save that an issue or a print needs: the checks, then the save; False stops the step.
    bool SalvaPerProseguire();
    // "...già stato generato il flusso." Proseguo? True for Yes.
    bool ProsegueSenzaSalvare();
    // Sets a field's text from code: not a user edit.
    void Imposta(const std::function<void()>& f);

    std::unique_ptr<clsDistinteBonifici> objDistinteBonifici;
    std::unique_ptr<clsPianoConti> objPianoConti;
    std::unique_ptr<clsBancheAzienda> objBancheAzienda;
    std::unique_ptr<clsAnagraficaAzienda> objAnagraficaAzienda;
    std::unique_ptr<clsClientiFornitori> objClientiFornitori;
    std::unique_ptr<clsBanche> objBanche;
    int m_impostazione = 0;    // > 0 while code sets fields
    bool m_caricamento = false;  // the posted box set by a load or a clear
    QString m_scadenzaRifiutata;
};

} // namespace ravo::client
