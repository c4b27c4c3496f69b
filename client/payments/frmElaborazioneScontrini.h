// frmElaborazioneScontrini ("Elaborazione scontrini"): posts the daily retail
// takings of the warehouse sales movements into receipts registrations of the
// journal. The receipts causal and the revenue and VAT sub-accounts come from the
// company's default-account references; the user picks the warehouse causal, the
// date range and the cash sub-account. The posting service reports on the status
// bar and ends with its own message; an error it raises is told here, whether the
// run started from the toolbar or with Enter. The warehouse causal is kept for the
// next time whichever way the window closes.
#pragma once
#include "fields/FinestraElaborazione.h"
#include <QDate>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;

namespace ravo {
class clsCausaliContabili;
class clsCausaliMagazzino;
class clsElaboraFatture;
class clsParametriAzienda;
class clsPianoConti;
class clsPrimaNota;
class clsProgAzienda;
class clsProgrNumerazione;
class clsRiferimentiStandard;
class clsTabRiferimenti;
}

namespace ravo::client {

class TextBoxDate;

class frmElaborazioneScontrini : public FinestraElaborazione {
    Q_OBJECT
public:
    explicit frmElaborazioneScontrini(QWidget* parent = nullptr);
    ~frmElaborazioneScontrini() override;

    // The checks, then the posting run.
    void Elabora() override;
    // Fills the fields; False (after its message) when the company has no references.
    bool Carica_Riferimenti();
    // The start date proposed: the opening date, else the logical one of the fiscal
    // year ("dd/mm/yyyy").
    QString DataInizialeProposta();
    // False when the references could not be read: the window does not open.
    bool Caricato() const { return m_caricato; }
    int exec() override;

    // The settings key of the warehouse causal kept between runs.
    static const QString kChiaveCausale;
    // Today, for the end date; tests set their own day.
    static std::function<QDate()> Oggi;
    // The value list of a code field (warehouse causal or sub-account, with the
    // typed text): the chosen code, "" when none. Tests replace it.
    static std::function<QString(bool causaleMagazzino, const QString& filtro)> Lista;

    QLineEdit *txtCausaleCorrispettivi = nullptr, *txtCassa = nullptr, *txtRicaviStandard = nullptr,
              *txtSottIVACorrispettivi = nullptr, *txtCodCausaleMagazzino = nullptr;
    TextBoxDate *txtDaData = nullptr, *txtAData = nullptr;
    QLabel *lblCassa = nullptr, *lblCodCausaleMagazzino = nullptr;

protected:
    void done(int r) override;

private:
    void creaControlli();
    void collegaCampi();
    // The field's list; true when the code it leaves passes the field's check.
    bool ApriLista(QLineEdit* campo);
    void VerificaCassa(bool& Cancel);
    bool EsisteCausaleMagazzino(const QString& codice);

    std::unique_ptr<clsProgrNumerazione> objProgrNumerazione;
    std::unique_ptr<clsElaboraFatture> objElaboraFatture;
    std::unique_ptr<clsTabRiferimenti> objTabRiferimenti;
    std::unique_ptr<clsPrimaNota> objPrimaNota;
    std::unique_ptr<clsCausaliContabili> objCausaliContabili;
    std::unique_ptr<clsParametriAzienda> objParametriAzienda;
    std::unique_ptr<clsProgAzienda> objProgAzienda;
    std::unique_ptr<clsRiferimentiStandard> objRiferimentiStandard;
    std::unique_ptr<clsPianoConti> objPianoConti;
    std::unique_ptr<clsCausaliMagazzino> objCausaliMagazzino;
    bool m_caricato = false;
    bool m_causaleSalvata = false;
    bool m_sceltoDaLista = false;
};

} // namespace ravo::client
