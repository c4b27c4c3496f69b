// frmCambioEsercizio ("Cambio esercizio contabile"): closes the fiscal year of the
// open company and opens the next one in the journal. The causals and summary
// sub-accounts come proposed from the company's default-account references, the
// dates from the earliest year with entries that no year change has closed (the
// clock's last year when none has entries); the user checks them, confirms the
// years named and runs the year change, which writes in one transaction of its own. Its outcome (a refusal, an
// error, the journal's warnings) is told after that transaction has ended; after
// a failure the window stays open with its data.
#pragma once
#include "fields/FinestraElaborazione.h"
#include <QDate>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;

namespace ravo {
class clsCambioEsercizio;
class clsCausaliContabili;
class clsPianoConti;
class clsPrimaNota;
class clsProgAzienda;
class clsTabRiferimenti;
}

namespace ravo::client {

class TextBoxDate;

class frmCambioEsercizio : public FinestraElaborazione {
    Q_OBJECT
public:
    explicit frmCambioEsercizio(QWidget* parent = nullptr);
    ~frmCambioEsercizio() override;

    void Elabora() override;
    // False when the references could not be read: the window does not open.
    bool Caricato() const { return m_caricato; }
    int exec() override;

    // Today, for the proposals of a journal without entries; tests set their own day.
    static std::function<QDate()> Oggi;
    // The value list of a code field (causal or sub-account, with the typed text):
    // the chosen code, "" when none. Tests replace it.
    static std::function<QString(bool causale, const QString& filtro)> Lista;

    // The year-change service the window calls (tests put their own in).
    std::unique_ptr<clsCambioEsercizio> objCambioEsercizio;

    QLineEdit *txtCausaleChiusura = nullptr, *txtDesCausaleChiusura = nullptr, *txtDescrizioneChiusura = nullptr,
              *txtBilancioChiusura = nullptr, *txtDesBilancioChiusura = nullptr, *txtRisultatoEsercizio = nullptr,
              *txtDesRisultatoEsercizio = nullptr, *txtProfittiPerdite = nullptr, *txtDesProfittiPerdite = nullptr;
    TextBoxDate *txtDataRegistrazioneChiusura = nullptr, *txtDataCompetenzaChiusura = nullptr;
    QLineEdit *txtCausaleApertura = nullptr, *txtDesCausaleApertura = nullptr, *txtDescrizioneApertura = nullptr,
              *txtBilancioApertura = nullptr, *txtDesBilancioApertura = nullptr;
    TextBoxDate* txtDataRegistrazioneApertura = nullptr;
    QLineEdit* txtDataCompetenzaApertura = nullptr;
    QLabel* lblNumerazione = nullptr;

private:
    struct CampoCodice {
        QLineEdit* codice;
        QLineEdit* descrizione;
        QLabel* etichetta;
        bool causale;
    };

    void creaControlli();
    void collegaCampi();
    void Init_Controlli();
    bool Carica_Riferimenti();
    void ApriLista(const CampoCodice& c);
    void Verifica(const CampoCodice& c, bool& Cancel);
    const CampoCodice* Campo(QLineEdit* codice) const;

    std::unique_ptr<clsTabRiferimenti> objTabRiferimenti;
    std::unique_ptr<clsCausaliContabili> objCausaliContabili;
    std::unique_ptr<clsPianoConti> objPianoConti;
    std::unique_ptr<clsPrimaNota> objPrimaNota;
    std::unique_ptr<clsProgAzienda> objProgAzienda;
    std::vector<CampoCodice> m_codici;
    bool m_caricato = false;
};

} // namespace ravo::client
