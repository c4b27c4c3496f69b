// frmStampaClientiFornitori: the accounting position of the customers or of the
// suppliers (opening balance, progressives, the period's debits and credits and
// the current balance of each, with a grand total), chosen by a range of codes or
// of names, sub-account, agent and zone, and by the sign of the balance; printed
// as text or as a report by the report-format box.
#pragma once
#include "listings/FinestraStampa.h"
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace ravo {
class clsStampaClientiForn;
class clsAnagraficaAzienda;
class clsParametriAzienda;
class clsProgAzienda;
class clsSaldiContabili;
class clsClientiFornitori;
class clsPianoConti;
class clsPagamenti;
class clsGruppiCliFor;
class clsAgenti;
}

namespace ravo::client {

class TextBoxDate;

class frmStampaClientiFornitori : public FinestraStampa {
    Q_OBJECT
public:
    explicit frmStampaClientiFornitori(QWidget* parent = nullptr);
    ~frmStampaClientiFornitori() override;

    void Elabora() override;
    void Init_Controlli();

    // What a print hands to the listing services, derived from the options.
    QString IndCliFor() const;            // "C" or "F"
    bool SortRagioneSociale() const;
    QString DaIntervallo() const;         // a code, or a name when sorting by name
    QString AIntervallo() const;
    QString SelezioneSaldi() const;       // "T", "D", ">" or "<"

    // The report's record source over the work table rows of the workstation.
    static QString QueryStampaContabileCliFor(const QString& nomeComputer);

    QRadioButton* optControparte[2] = {};
    QRadioButton* optTipoOrdinamento[2] = {};
    QRadioButton* optSaldi[4] = {};
    QLabel* lblDaCodice = nullptr;
    QLineEdit* txtDaCodice = nullptr;
    QLabel* lblACodice = nullptr;
    QLineEdit* txtACodice = nullptr;
    QLineEdit* txtDaRagSoc = nullptr;
    QLineEdit* txtARagSoc = nullptr;
    QLabel* lblSottoconto = nullptr;
    QLineEdit* txtSottoconto = nullptr;
    QLabel* lblAgente = nullptr;
    QLineEdit* txtAgente = nullptr;
    QLabel* lblCodicePagamento = nullptr;
    QLineEdit* txtCodicePagamento = nullptr;
    QLabel* lblCodGruppo = nullptr;
    QLineEdit* txtCodGruppo = nullptr;
    QLabel* lblZona = nullptr;
    QLineEdit* txtZona = nullptr;
    QLineEdit* txtCodiceSelezione = nullptr;
    TextBoxDate* txtDaData = nullptr;
    TextBoxDate* txtAData = nullptr;
    TextBoxDate* txtDataStampa = nullptr;
    QLineEdit* txtDataUltimoScarico = nullptr;
    QLineEdit* txtRighePagina = nullptr;
    QCheckBox* chkStampaFormatoReport = nullptr;

private:
    void stampaReport(const QString& azienda);
    void stampaTesto(const QString& azienda);

    std::unique_ptr<clsStampaClientiForn> m_stampa;
    std::unique_ptr<clsAnagraficaAzienda> m_azienda;
    std::unique_ptr<clsParametriAzienda> m_parametri;
    std::unique_ptr<clsProgAzienda> m_prog;
    std::unique_ptr<clsSaldiContabili> m_saldi;
    std::unique_ptr<clsClientiFornitori> m_cliFor;
    std::unique_ptr<clsPianoConti> m_piano;
    std::unique_ptr<clsPagamenti> m_pagamenti;
    std::unique_ptr<clsGruppiCliFor> m_gruppi;
    std::unique_ptr<clsAgenti> m_agenti;
};

} // namespace ravo::client
