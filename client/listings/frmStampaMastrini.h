// frmStampaMastrini: the ledger cards as one text print: every moved account, a
// list of chosen accounts, all customers, all suppliers, or a range of
// sub-accounts, over a period.
#pragma once
#include "ledger/clsStampaMastrini.h"
#include "listings/FinestraStampa.h"
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ravo {
class FlexGrid;
class clsStampaMastrini;
class clsAnagraficaAzienda;
class clsParametriAzienda;
class clsProgAzienda;
class clsPianoConti;
class clsClientiFornitori;
class clsSaldiContabili;
}

namespace ravo::client {

class TextBoxDate;

class frmStampaMastrini : public FinestraStampa {
    Q_OBJECT
public:
    explicit frmStampaMastrini(QWidget* parent = nullptr);
    ~frmStampaMastrini() override;

    void Elabora() override;
    // The ledger inquiry window's preset: "A scelta", the period (dates only) and
    // one row for its account when it has one.
    Q_INVOKABLE void CaricaDatiStampaSottoconto(const QString& daData, const QString& aData, const QString& sottoconto,
                                                const QString& indClienteFornitore,
                                                const QString& codiceClienteFornitore, const QString& descrizione);
    void Init_Controlli();
    void Init_Griglie();
    void Azzera_Campi_Inserimento();
    // The first selected data row, -1 when none.
    int IndiceRigaSelezionata() const;

    // What a print asks of the ledger service: the member the print type selects
    // and the values this dialog gives it.
    struct Richiesta {
        QString membro;   // StampaTutti, StampaListaMastrini, StampaMastriniCliFor, StampaSottoconti
        QString daData, aData, righePagina;
        bool descrizionePN = false, saldo = false, noSaltoPagina = false, perArchivio = false;
        QString tipoStampa, daConto, aConto;   // customers and suppliers, sub-accounts
        bool sortRagioneSociale = false;
        QString sottocontoApparten, agente, zona;
        std::vector<RigaElencoMastrini> elenco;
    };
    Richiesta RichiestaStampa() const;

    QRadioButton* optTipoStampa[5] = {};
    QRadioButton* optTipoOrdinamento[2] = {};
    TextBoxDate* txtDaData = nullptr;
    TextBoxDate* txtAData = nullptr;
    QLineEdit* txtRighePagina = nullptr;
    QLineEdit* txtDataUltimoScarico = nullptr;
    QLabel* lblDaCodice = nullptr;
    QLineEdit* txtDaCodice = nullptr;
    QLabel* lblACodice = nullptr;
    QLineEdit* txtACodice = nullptr;
    QLabel* lblDaRagSoc = nullptr;
    QLineEdit* txtDaRagSoc = nullptr;
    QLabel* lblARagSoc = nullptr;
    QLineEdit* txtARagSoc = nullptr;
    QLabel* lblSottoconto = nullptr;
    QLineEdit* txtSottoconto = nullptr;
    QLabel* lblAgente = nullptr;
    QLineEdit* txtAgente = nullptr;
    QLabel* lblZona = nullptr;
    QLineEdit* txtZona = nullptr;
    QCheckBox* chkNoSaltoPagina = nullptr;
    QCheckBox* chkSaldoPrecedente = nullptr;
    QCheckBox* chkStampaDescrizionePN = nullptr;
    QCheckBox* chkStampaPerArchivio = nullptr;
    QLabel* lblSottocontoScelta = nullptr;
    QLineEdit* txtSottocontoScelta = nullptr;
    QLineEdit* txtDesSottoconto = nullptr;
    QLabel* lblCliFor = nullptr;
    QLineEdit* txtCliFor = nullptr;
    QLineEdit* txtRagSociale = nullptr;
    QPushButton* cmdIns = nullptr;
    QPushButton* cmdCanc = nullptr;
    FlexGrid* grdElenco = nullptr;

private:
    int tipoStampa() const;
    void tipoStampaClick(int indice);
    void ordinamentoClick(int indice);
    void aggiornaCliFor();
    void inserisci();
    void cancella();
    void validaInizio(bool& Cancel);
    void esegui(const Richiesta& r, const QString& file);

    QDate m_inizioDefault;
    std::unique_ptr<clsStampaMastrini> m_stampa;
    std::unique_ptr<clsAnagraficaAzienda> m_azienda;
    std::unique_ptr<clsParametriAzienda> m_parametri;
    std::unique_ptr<clsProgAzienda> m_prog;
    std::unique_ptr<clsPianoConti> m_piano;
    std::unique_ptr<clsClientiFornitori> m_cliFor;
    std::unique_ptr<clsSaldiContabili> m_saldi;
};

} // namespace ravo::client
