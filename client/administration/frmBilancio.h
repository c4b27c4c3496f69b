// frmBilancio ("Bilancio contabile"): the balance sheet of the open company over a
// range of registration dates, printed as a fixed-width text or through the report
// layout "Stampa bilancio.xml". The window decides whether the previous year's
// result is carried on a balance-sheet sub-account (no real opening date and a
// period that reaches the logical opening) and hands the work to clsBilancio.
#pragma once
#include "ledger/clsBilancio.h"
#include "listings/FinestraStampa.h"
#include <QDate>
#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;

namespace ravo {
class clsAnagraficaAzienda;
class clsParametriAzienda;
class clsPianoConti;
class clsProgAzienda;
class clsRiferimentiStandard;
}

namespace ravo::client {

class TextBoxDate;

class frmBilancio : public FinestraStampa, public FinestraBilancio {
    Q_OBJECT
public:
    explicit frmBilancio(QWidget* parent = nullptr);
    ~frmBilancio() override;

    void Init_Controlli();
    void ImpostaStatoEsercizioAnnoPrecedente();
    void Elabora() override;
    void MsgBar(const QString& testo, int pausa) override { FinestraStampa::MsgBar(testo, pausa); }
    QString Caption() const override { return windowTitle(); }

    // Today, for the logical opening and the print date; tests fix their own day.
    static std::function<QDate()> Oggi;
    // The sub-account list of F4 (with the typed text): the chosen key, "" when none.
    static std::function<QString(const QString& filtro)> ListaSottoconti;
    // The record source of the report over the rows written for a client name.
    static QString QueryReportBilancio(const QString& clientName);

    static const QString kChiaveRisultato, kChiaveFormato;

    TextBoxDate *txtDaData = nullptr, *txtAData = nullptr, *txtDataStampa = nullptr;
    QCheckBox *chkStampaContiRiepilogo = nullptr, *chkEscludiSituazionePatrimoniale = nullptr,
              *chkStampaFormatoReport = nullptr;
    QLineEdit *txtRisultatoAnnoPrec = nullptr, *txtDesSottoconto = nullptr, *txtRighePagina = nullptr;
    QLineEdit *txtDataAperturaBilancio = nullptr, *txtDataLogicaApertura = nullptr, *txtDataUltimoScarico = nullptr;

    // The service the window calls (tests may wrap the connection's).
    std::unique_ptr<clsBilancio> objBilancio;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void creaControlli();
    void collegaCampi();
    void apriLista();
    void validaRisultato(bool& Cancel);
    // The two checks of an enabled previous-year field before a print; false after
    // the warning (focus back in the field).
    bool risultatoValido();
    void stampa(bool report);
    void StampaReportBilancio(const QString& clientName, const QString& daData, const QString& aData,
                              const QString& dataStampa);

    std::unique_ptr<clsPianoConti> objPianoConti;
    std::unique_ptr<clsRiferimentiStandard> objRiferimentiStandard;
    std::unique_ptr<clsAnagraficaAzienda> objAnagraficaAzienda;
    std::unique_ptr<clsParametriAzienda> objParametriAzienda;
    std::unique_ptr<clsProgAzienda> objProgAzienda;
    Variant m_meseChiusura;
    bool m_salvaImpostazioni = true;
};

} // namespace ravo::client
