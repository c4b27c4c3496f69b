// frmLiquidazioneIva ("Liquidazione IVA"): the periodic VAT settlement (monthly,
// quarterly, or the year's with month 13) or the year's VAT advance, as a
// simulation, a trial or the final print on the bound book. It gathers the period
// and the options, shows the company's carried-over settlement figures in the
// panel lblCompensazioni (the offsets dialog edits part of it) and opens the page
// numbering of the book the settlement is printed on.
#pragma once
#include "fields/FinestraElaborazione.h"
#include "setup/clsParametriAzienda.h"
#include "client/vat/PannelloCompensazioni.h"
#include <QDate>
#include <QPointer>
#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ravo {
class clsLiquidazioneIva;
class clsProgAzienda;
class clsImportiFissi;
class clsAnagraficaAzienda;
class clsProgressiviIva;
class clsNumerazioneFogli;
class clsRegistriIva;
class clsDatiIVA;
}

namespace ravo::client {

class clsDatiVersamento;
class GroupBox;
class ServiziLiquidazioneIva;
class TextBoxDate;
class ValutaBox;

class frmLiquidazioneIva : public FinestraElaborazione, public PannelloCompensazioni {
    Q_OBJECT
public:
    explicit frmLiquidazioneIva(QWidget* parent = nullptr);
    ~frmLiquidazioneIva() override;

    // The window that opened this one for a chained print; none from the menu.
    QPointer<QWidget> Form_Padre;

    // The run of the window's tool mnuStampa: the period checked, the payment data
    // asked, the service called and its print sent to the destination the user
    // chooses. A final print ("Bollato") is first run as a trial, the destination
    // chosen with no transaction open, then run again in final mode: what it
    // stores is committed only once its print has gone out.
    Q_INVOKABLE void Elabora() override;
    Q_INVOKABLE void Stampa() override { Elabora(); }
    // Hands the run other services (a test's); nullptr restores the window's own.
    void ImpostaServizi(ServiziLiquidazioneIva* servizi);

    // Company parameters (with their messages when missing), then the carried-over
    // figures and the proposed period; True when the progressives were found.
    bool Refresh_Progressivi();
    bool Carica_ImportiFissi();
    bool Carica_ImportiFissi2();
    // The period after the last one printed, by the periodicity.
    void ProponiMeseAnnoStampa();
    // The month's two digits and name ("Annuale" for 13), both emptied otherwise.
    void txtMese_LostFocus();
    // The advance from its base, and the base from the advance.
    void AggiornaAcconto();
    void AggiornaImportoCalcolo();
    void optTipoRegistro_Click(int indice);
    void chkNumerazioneFogli_Click();
    void cmdCompensazioni_Click();
    void cmdNumerazioneFogli_Click();

    // The panel, as the offsets dialog reads and writes it.
    QString Compensazione(int indice) const override;
    void ImpostaCompensazione(int indice, const QString& testo) override;

    // The company's VAT parameters as loaded (the run reads them).
    const ParametriIva& Parametri() const { return m_parametri; }

    std::array<QRadioButton*, 3> optTipoStampa{};
    std::array<QRadioButton*, 2> optTipoRegistro{};
    std::array<QRadioButton*, 2> optTipoRegistroStampa{};
    GroupBox* fraTipoRegistroStampa = nullptr;
    QPushButton* cmdCompensazioni = nullptr;
    QCheckBox* chkNumerazioneFogli = nullptr;
    QPushButton* cmdNumerazioneFogli = nullptr;
    QLabel* lblMese = nullptr;
    QLineEdit* txtMese = nullptr;
    QLineEdit* txtDesMese = nullptr;
    QLineEdit* txtAnno = nullptr;
    QLabel* lblPeriodicitàLiquidazione = nullptr;
    TextBoxDate* txtDataUltimaStampa = nullptr;
    QLineEdit* txtRighePagina = nullptr;
    GroupBox* fraAcconto = nullptr;
    QLineEdit* txtPercAnticipo = nullptr;
    QLineEdit* txtImportoMinimo = nullptr;
    ValutaBox* txtImportoAnnoPrecedente = nullptr;
    ValutaBox* txtImportoCalcolo = nullptr;
    ValutaBox* txtImportoAcconto = nullptr;
    QCheckBox* chkStampaCompleta = nullptr;
    GroupBox* fraProgressivi = nullptr;
    std::array<QLabel*, 26> lblCompensazioni{};

private:
    std::unique_ptr<clsLiquidazioneIva> m_liquidazione;
    std::unique_ptr<clsProgAzienda> m_progAzienda;
    std::unique_ptr<clsImportiFissi> m_importiFissi;
    std::unique_ptr<clsAnagraficaAzienda> m_anagrafica;
    std::unique_ptr<clsParametriAzienda> m_parametriAzienda;
    std::unique_ptr<clsProgressiviIva> m_progressiviIva;
    std::unique_ptr<clsNumerazioneFogli> m_numerazione;
    std::unique_ptr<clsRegistriIva> m_registri;
    std::unique_ptr<clsDatiIVA> m_datiIva;
    ParametriIva m_parametri;
    std::unique_ptr<ServiziLiquidazioneIva> m_serviziPropri;
    ServiziLiquidazioneIva* m_servizi = nullptr;

    // The refusals of the run's checks; True when it may go on, with the period's last day.
    bool ControlliLiquidazione(const QString& regime, QDate& fine);
    bool ControlliAcconto(QDate& fine);
    // The first day of "01/<mese>/<anno>" moved to the month's last day; null when no date.
    static QDate FineMese(const QString& mese, const QString& anno);
    // One call of the chosen service in the given mode ("S" simulation, "P", "B").
    bool Chiama(const QChar& modo, const QString& regime, const QString& file, clsDatiVersamento& dv);
    void DopoCommit();
};

} // namespace ravo::client
