// frmEffetto ("Effetto/Scadenza"): one due date of the document shown in the
// due-date window, edited in full: payment type, due date, amounts in the
// document currency (and in the account currency beside them), stamp duty, the
// flags of its life as a bill, its unification kind and the customer's bank. It
// stores nothing: Ok writes the row, cell by cell, into the opener's grid
// "vsScadenze" at the index in txtRigo (the row count appends) and hands the bank
// data back through the five public members; the opener copies them into the
// document header and saves everything later.
//
// The opener is reached by name only (its grid, "cmbTipo", "txtCliFor",
// "txtCodValuta", "txtCambio" and the invokable GetDecimaliValuta): another
// window lacking them only loses the features that need them.
#pragma once
#include "client/duedates/CampiBanca.h"
#include "fields/DialogoRiga.h"
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace ravo {
class FlexGrid;
class clsBanche;
class clsBancheAzienda;
class clsClientiFornitori;
class clsNazioni;
class clsScadenze;
}

namespace ravo::client {

class TextBoxDate;
class ValutaBox;
class frmScadenzePagamenti;

class frmEffetto : public DialogoRiga {
    Q_OBJECT
public:
    explicit frmEffetto(QWidget* parent = nullptr);
    ~frmEffetto() override;

    // The window that opened the dialog (the due-date window).
    QPointer<QWidget> Form_Padre;
    bool premutoOk = false;
    QString CodiceBancaEffetto, CodiceAgenziaEffetto, ContoCorrenteEffetto, IBANEffetto, BBANEffetto;
    // While True, unchecking "Contabilizzato" warns of nothing (the opener's own setting).
    bool boolBloccaAvvisi = false;

    // The three lists, the decimals of the opener's currency, the currency captions.
    void Inizializza_Controlli();
    void SetStatoControlliPresentazione();
    void SetStatoControlliUnificazione();
    void txtCodiceBanca_Validate(bool& Cancel);
    void txtCodiceAgenzia_Validate(bool& Cancel);
    // The four amounts in the account currency: the currency amounts divided by the opener's rate.
    void Aggiorna_Totali();
    bool Verifica_campi_obbligatori() override;
    void SalvaDati() override;
    // The check, the row, the bank data handed back, the close.
    void Ok() override;
    void Esci();
    void MostraPagamenti();
    void cmdCalcolaBBAN_Click();
    // The customer-bank list: bank and branch from the chosen key.
    void F4Banche();
    // The 21 cells SalvaDati writes, in the grid's column order.
    QStringList Celle() const;

    // Shows the payments of the due date modally (tests replace it).
    static std::function<void(frmScadenzePagamenti&)> MostraElencoPagamenti;

    // ---- Controls ----
    QComboBox *cmbTipoPagamento = nullptr, *cmbTipoPresentazione = nullptr, *cmbUnificazione = nullptr;
    TextBoxDate *txtDataScadenza = nullptr, *txtDataPagamento = nullptr, *txtDataPresentazione = nullptr;
    QLineEdit *txtDescrizione = nullptr, *txtNote = nullptr, *txtProgressivoScadenza = nullptr;
    ValutaBox *txtImportoPagareValuta = nullptr, *txtImportoPagatoValuta = nullptr, *txtImportoPagatoPNValuta = nullptr,
              *txtBolloValuta = nullptr;
    QLineEdit *txtImportoPagare = nullptr, *txtImportoPagato = nullptr, *txtImportoPagatoPN = nullptr, *txtBollo = nullptr;
    QLabel *lblImportoPagare = nullptr, *lblImportoPagato = nullptr, *lblImportoPagatoPN = nullptr, *lblBollo = nullptr;
    QLabel *lblBanca = nullptr, *lblNumeroEffettoInsoluto = nullptr;
    QLineEdit *txtCodiceBanca = nullptr, *txtCodiceAgenzia = nullptr, *txtDescrizioneBanca = nullptr,
              *txtDescrizioneAgenzia = nullptr, *txtContoCorrente = nullptr, *txtIban = nullptr, *txtBban = nullptr;
    QLineEdit *txtCodiceBancaPres = nullptr, *txtCodiceAgenziaPres = nullptr, *txtDescrizioneBancaPres = nullptr;
    QCheckBox *chkInDistinta = nullptr, *chkStampato = nullptr, *chkScadenzaSospesa = nullptr, *chkDaInsoluto = nullptr,
              *chkContabilizzato = nullptr;
    QLineEdit* txtNumeroEffettoInsoluto = nullptr;
    QPushButton *cmdPagamenti = nullptr, *cmdCalcolaBBAN = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The opener's control of that name (never one of this dialog's).
    template <class T> T* padre(const char* nome) const;
    QString testoPadre(const char* nome) const;
    double cambioPadre() const;
    bool inDistinta() const;
    CampiBanca campiBanca() const;

    std::unique_ptr<clsBanche> objBanche;
    std::unique_ptr<clsClientiFornitori> objClientiFornitori;
    std::unique_ptr<clsScadenze> objScadenze;
    std::unique_ptr<clsNazioni> objNazioni;
    std::unique_ptr<clsBancheAzienda> objBancheAzienda;
};

} // namespace ravo::client
