// frmElaborazioneFatture ("Elaborazione fatture"): posts in one run the customer
// invoices and credit notes of the document tables and the customer bills of the
// due-date archive into the journal. The window takes the date range, the posting
// date and the kind of run, shows the default accounts and causals of the automatic
// postings (maintained elsewhere), refuses to start while one is missing, warns
// about unprinted invoices and calls the posting members in the order the kind asks.
#pragma once
#include "fields/FinestraElaborazione.h"
#include <QDate>
#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace ravo {
class OptionGroup;
class clsBancheAzienda;
class clsCausaliContabili;
class clsClientiFornitori;
class clsCodiciIva;
class clsDistinteEffetti;
class clsElaboraFatture;
class clsParametriAzienda;
class clsPianoConti;
class clsPrimaNota;
class clsProgAzienda;
class clsSaldaconto;
class clsScadenze;
class clsTabRiferimenti;
}

namespace ravo::client {

class GroupBox;
class TextBoxDate;

class frmElaborazioneFatture : public FinestraElaborazione {
    Q_OBJECT
public:
    explicit frmElaborazioneFatture(QWidget* parent = nullptr);
    ~frmElaborazioneFatture() override;

    void Elabora() override;
    // The references shown and the proposed start date; false when the company has
    // no accounting references (the window then does not open).
    bool Carica_Riferimenti();
    bool Caricata() const { return m_caricata; }
    // The start date proposed for the run: the stored opening date of the year, else
    // the first day after the fiscal closing month (1 January for a month out of 1-12).
    QString DataInizioProposta(const QDate& oggi) const;
    // The rule of "Contabilizza in data fattura": checked, the posting date is the
    // empty mask and read-only.
    void chkContabilizzaDataFattura_Click();

    // The reference fields in the order a run checks them (1 to 25).
    struct Controllo {
        QLineEdit* campo;
        QString messaggio;
    };
    std::vector<Controllo> Controlli() const;

    std::array<QRadioButton*, 3> optTipo{};
    OptionGroup* grpTipo = nullptr;
    TextBoxDate* txtDaData = nullptr;
    TextBoxDate* txtAData = nullptr;
    QCheckBox* chkContabilizzaDataFattura = nullptr;
    TextBoxDate* txtDataContabilizzazione = nullptr;
    QLabel* lblDataContabilizzazione = nullptr;
    GroupBox* fraRiferimenti = nullptr;
    QLineEdit *txtContoClienti = nullptr, *txtCausaleIncassi = nullptr, *txtCausaleFatture = nullptr,
              *txtCausaleNoteCredito = nullptr, *txtCassa = nullptr, *txtCausaleOmaggi = nullptr,
              *txtImponibileOmaggi = nullptr, *txtIvaOmaggi = nullptr, *txtRicaviStandard = nullptr,
              *txtRicaviAccessori = nullptr, *txtSottocontoBanca = nullptr, *txtIvaVendite = nullptr,
              *txtIVACScorporo = nullptr, *txtIVACSospensione = nullptr, *txtIVACEsigDiff = nullptr,
              *txtIvaVenditeSP = nullptr, *txtCausaleSP = nullptr, *txtSottRitenuteSubite = nullptr,
              *txtCausRitenuteSubite = nullptr, *txtSottAbbuoni = nullptr, *txtCausAbbuoni = nullptr,
              *txtSottRicaviAccessori2 = nullptr, *txtSottRicaviSpeseIncasso = nullptr,
              *txtSottRicaviSpeseTrasporto = nullptr, *txtSottRicaviBolli = nullptr, *txtCausalePE = nullptr,
              *txtCausaleEE = nullptr, *txtSottocontoRicevuteBancarie = nullptr, *txtSottocontoTratte = nullptr,
              *txtSottocontoRid = nullptr, *txtSottocontoAvvisiBancari = nullptr, *txtCodIvaArt15 = nullptr,
              *txtCodIvaSpeseInc = nullptr;
    QCheckBox* chkTipoContabRicAcc = nullptr;
    QCheckBox* chkContabilizzaEffettiDiretta = nullptr;

    std::unique_ptr<clsElaboraFatture> objElaboraFatture;
    std::unique_ptr<clsTabRiferimenti> objTabRiferimenti;
    std::unique_ptr<clsPrimaNota> objPrimaNota;
    std::unique_ptr<clsCodiciIva> objCodiciIva;
    std::unique_ptr<clsClientiFornitori> objClientiFornitori;
    std::unique_ptr<clsCausaliContabili> objCausaliContabili;
    std::unique_ptr<clsParametriAzienda> objParametriAzienda;
    std::unique_ptr<clsBancheAzienda> objBancheAzienda;
    std::unique_ptr<clsProgAzienda> objProgAzienda;
    std::unique_ptr<clsDistinteEffetti> objDistinteEffetti;
    std::unique_ptr<clsSaldaconto> objSaldaconto;
    std::unique_ptr<clsScadenze> objScadenze;
    // The chart an account typed in the window is checked against.
    std::unique_ptr<clsPianoConti> objPianoConti;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void creaControlli();
    void collegaCampi();
    // Asks, through the notice, whether to go on when invoices of the range are unprinted.
    bool ProseguiConFattureNonStampate();
    void ElaboraFattureRange();
    void ElaboraEffettiRange();
    void avviso(const QString& testo);
    // After "Sottoconto Iva Omaggi non specificato.": the field made editable (the rest
    // of its frame as it was) and given the focus, so the run can take the account typed
    // there; the references stay as stored.
    void ApriIvaOmaggi();
    bool m_caricata = false;
    // The focus moved by the run to the field it needs: the field left was validated as the run began.
    bool m_focusDelComando = false;
};

} // namespace ravo::client
