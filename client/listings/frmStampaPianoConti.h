// frmStampaPianoConti: the chart of accounts as a report, either its registry
// (code, description and classification of every group, account and sub-account
// of a range of groups) or its balances over a period, worked out by the listing
// service into a work table.
#pragma once
#include "listings/FinestraStampa.h"
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace ravo {
class clsStampaPianoConti;
class clsAnagraficaAzienda;
class clsParametriAzienda;
class clsProgAzienda;
class clsSaldiContabili;
class clsPianoConti;
}

namespace ravo::client {

class GroupBox;
class TextBoxDate;

class frmStampaPianoConti : public FinestraStampa {
    Q_OBJECT
public:
    explicit frmStampaPianoConti(QWidget* parent = nullptr);
    ~frmStampaPianoConti() override;

    void Elabora() override;

    // The registry listing's record source: every row of the chart whose group lies
    // in the range (either bound may be empty), in code order.
    static QString QueryAnagraficaPianoConti(const QString& daGruppo, const QString& aGruppo);
    // The balances report's record source over the work table rows of the workstation.
    static QString QueryStampaContabilePianoConti(const QString& nomeComputer);

    QRadioButton* optTipoStampa[2] = {};
    QCheckBox* chkSaldiDiversiZero = nullptr;
    QLineEdit* txtDataUltimoScarico = nullptr;
    GroupBox* fraPeriodoSaldi = nullptr;
    QLabel* lblDallaData = nullptr;
    QLabel* lblAllaData = nullptr;
    TextBoxDate* txtDaData = nullptr;
    TextBoxDate* txtAData = nullptr;
    QLineEdit* txtDaGruppo = nullptr;
    QLineEdit* txtAGruppo = nullptr;
    TextBoxDate* txtDataStampa = nullptr;

private:
    void tipoStampaClick();
    void stampaAnagrafica();
    void stampaContabile();

    std::unique_ptr<clsStampaPianoConti> m_stampa;
    std::unique_ptr<clsAnagraficaAzienda> m_azienda;
    std::unique_ptr<clsParametriAzienda> m_parametri;
    std::unique_ptr<clsProgAzienda> m_prog;
    std::unique_ptr<clsSaldiContabili> m_saldi;
    std::unique_ptr<clsPianoConti> m_piano;
};

} // namespace ravo::client
