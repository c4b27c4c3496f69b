// frmCespitiSaldiIniziali ("Caricamento saldi iniziali cespiti"): the balances one
// asset already had when the company starts keeping its fixed-asset books here:
// the year before the first managed one, the asset, the eleven movement causals,
// the purchase and sale documents and the balances of the two columns (fiscal and
// civil) with their computed rows. Elabora writes one movement per balance (the
// funds spread year by year) in one transaction, lists them, shows them in the
// asset window and clears the entries for the next asset.
#pragma once
#include "client/assets/SaldiInizialiCespite.h"
#include "fields/FinestraElaborazione.h"
#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace ravo {
class clsCausaliCespiti;
class clsCespiti;
class clsCespitiAmm;
class clsCespitiCategorie;
class clsCespitiMovimenti;
class clsClientiFornitori;
class clsParametriAzienda;
class clsProgAzienda;
class clsTabRiferimenti;
}

namespace ravo::client {

class TextBoxDate;
class ValutaBox;

class frmCespitiSaldiIniziali : public FinestraElaborazione {
    Q_OBJECT
public:
    explicit frmCespitiSaldiIniziali(QWidget* parent = nullptr);
    ~frmCespitiSaldiIniziali() override;

    static constexpr int kCausali = 11;
    static constexpr int kRighe = 12;

    void Init_Controlli();
    void Elabora() override;
    bool Verifica_campi_obbligatori();
    void Calcola_Valori_Fiscali();
    void Calcola_Valori_Civilistici();
    void Aggiorna_Data_Saldo_Finale();
    void Azzera_Campi();
    // The entries as the generation takes them.
    DatiSaldiIniziali Dati() const;

    QComboBox* cmbAnno = nullptr;
    TextBoxDate* txtDataSaldoFinale = nullptr;
    QLabel* lblCodiceCespite = nullptr;
    QLineEdit *txtCodiceCespite = nullptr, *txtDesCespite = nullptr;
    QTabWidget* tabSchede = nullptr;
    std::array<QLabel*, kCausali> lblCausaleAmm{};
    std::array<QLineEdit*, kCausali> txtCodCausaleAmm{}, txtDesCausaleAmm{};
    QLabel *lblCliFor = nullptr, *lblCliForVen = nullptr;
    QLineEdit *txtCliFor = nullptr, *txtRagioneSociale = nullptr, *txtSerieDoc = nullptr, *txtNumeroDoc = nullptr;
    QLineEdit *txtCliForVen = nullptr, *txtRagioneSocialeVen = nullptr, *txtSerieDocVen = nullptr,
              *txtNumeroDocVen = nullptr;
    TextBoxDate *txtDataDoc = nullptr, *txtDataDocVen = nullptr;
    std::array<QLabel*, kRighe> lblImporto{};
    std::array<ValutaBox*, kRighe> txtImportoMovimentoFisc{}, txtImportoMovimentoCiv{};
    ValutaBox* txtImportoVendita = nullptr;
    QLineEdit* txtPercDeducFisc = nullptr;
    ValutaBox* txtLimiteAmmortizzFisc = nullptr;

private:
    void creaControlli();
    void collega();
    bool Carica_Causali_Ammortamento();
    void calcola(std::array<ValutaBox*, kRighe>& colonna);
    void validaCespite(bool& Cancel);
    void validaCausale(int i, bool& Cancel);
    void validaCliFor(QLineEdit* codice, QLineEdit* nome, const QString& tipo, bool& Cancel);
    void f4Cespite();
    void f4Causale(int i);
    void f4CliFor(QLineEdit* codice, QLineEdit* nome, const QString& tipo);
    void verificaNellaFinestraCespiti(const QString& codice);

    std::unique_ptr<clsCespitiAmm> m_amm;
    std::unique_ptr<clsCespitiMovimenti> m_movimenti;
    std::unique_ptr<clsCausaliCespiti> m_causali;
    std::unique_ptr<clsCespitiCategorie> m_categorie;
    std::unique_ptr<clsCespiti> m_cespiti;
    std::unique_ptr<clsParametriAzienda> m_parametri;
    std::unique_ptr<clsProgAzienda> m_progressivi;
    std::unique_ptr<clsTabRiferimenti> m_riferimenti;
    std::unique_ptr<clsClientiFornitori> m_cliFor;
};

} // namespace ravo::client
