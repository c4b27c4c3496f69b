// frmImportFattureXML ("Importazione fatture di acquisto in formato XML"): the
// parameters of the import of received e-invoices into the journal (causals,
// sub-accounts and codes of the generated entries for ordinary, reverse-charge
// and professionals' invoices, the data of the suppliers it creates, the posting
// date) and its source, one file or a folder. The choices are proposed from what
// was saved for the company, the default-account references filling what was never
// chosen, and saved again however the window closes.
#pragma once
#include "core/modRavoServer.h"
#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollArea;
class QTabWidget;

namespace ravo {
class ActiveBar;
class ActiveBarTool;
class StatusBar;
class clsAnagraficaListini;
class clsCausaliContabili;
class clsNazioni;
class clsPagamenti;
class clsPianoConti;
class clsRiferimentiStandard;
class clsTabRiferimenti;
}

namespace ravo::client {

class FormEvents;
class TextBoxDate;

class frmImportFattureXML : public QDialog, public modRavoServer::BarraStato {
    Q_OBJECT
public:
    // The code fields that have a value list.
    enum class Lista { Causale, Sottoconto, Nazione, Pagamento, Listino };

    explicit frmImportFattureXML(QWidget* parent = nullptr);
    ~frmImportFattureXML() override;

    // The run (started by mnuOk and Enter).
    Q_INVOKABLE virtual void Elabora();
    // Panel 1 of the status bar: "Pronto" for an empty text, ", attendere..." added
    // for a pause, else the text.
    void MsgBar(const QString& testo, int pausa) override;
    void MsgBar(const QString& testo) { MsgBar(testo, 0); }

    // Read by the journal window once this window has closed.
    bool risultatoImport = false;
    qint32 numeroRegistrazioneImport = 0;

    // The value list of a code field with the typed text: the chosen code, "" when
    // none. Tests put their own in.
    static std::function<QString(Lista, const QString&)> ApriLista;
    // Today, for the proposed series.
    static std::function<QDate()> Oggi;

    ActiveBar* acbControlli = nullptr;
    StatusBar* stbStato = nullptr;
    QScrollArea* vsSfondo = nullptr;
    QTabWidget* tabStandard2 = nullptr;   // parameters
    QTabWidget* tabStandard = nullptr;    // source
    std::array<QLineEdit*, 9> txtCodCausale{}, txtDesCausale{};
    std::array<QLabel*, 9> lblCodCausale{};
    std::array<QLineEdit*, 11> txtSottoconto{}, txtDesSottoconto{};
    std::array<QLabel*, 11> lblSottoconto{};
    QLineEdit *txtCodiceNazione = nullptr, *txtDesNazione = nullptr;
    QLineEdit *txtNumeroListino = nullptr, *txtDesListino = nullptr;
    QLineEdit *txtCodicePagamento = nullptr, *txtDesPagamento = nullptr;
    QLabel *lblNazione = nullptr, *lblNumListino = nullptr, *lblCodicePagamento = nullptr;
    QLineEdit* txtSerieDocVendite = nullptr;
    QCheckBox *chkContropartiteFornitore = nullptr, *chkShowAllegati = nullptr;
    QLabel* lblReverseCharge = nullptr;
    QLineEdit *txtNomeFile = nullptr, *txtCartella = nullptr;
    std::array<QRadioButton*, 3> optDataContabilizzazione{};
    TextBoxDate* txtDataContabilizzazione = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    FormEvents* eventi() const { return m_eventi; }
    // The services the run hands to the import.
    clsRiferimentiStandard& Riferimenti() const { return *objRiferimentiStandard; }

private:
    void CreaControlli();
    void CollegaCampi();
    void ImpostaValoriIniziali();
    void CaricaImpostazioni();
    void SalvaImpostazioni();
    void PropostaSerie();
    void ClickDataContabilizzazione();
    void CambioSorgente();
    void F4(QLineEdit* campo);
    void F3(QLineEdit* campo);
    void Verifica(QLineEdit* campo, bool& Cancel);
    void VerificaSenzaFocus(QLineEdit* campo);
    Lista ListaDi(QLineEdit* campo) const;
    void Suggerimento(QWidget* campo, const QString& testo);

    std::unique_ptr<clsTabRiferimenti> objTabRiferimenti;
    std::unique_ptr<clsCausaliContabili> objCausaliContabili;
    std::unique_ptr<clsRiferimentiStandard> objRiferimentiStandard;
    std::unique_ptr<clsPianoConti> objPianoConti;
    std::unique_ptr<clsNazioni> objNazioni;
    std::unique_ptr<clsAnagraficaListini> objAnagraficaListini;
    std::unique_ptr<clsPagamenti> objPagamenti;
    FormEvents* m_eventi = nullptr;
    QWidget* m_superficie = nullptr;
    bool m_primaVisualizzazione = true;
    bool m_salvate = false;
};

} // namespace ravo::client
