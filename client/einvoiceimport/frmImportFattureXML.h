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
class QFile;
class QLabel;
class QPushButton;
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
class clsCodiciIva;
class clsImportFattureXML;
class clsNazioni;
class clsPagamenti;
class clsPianoConti;
class clsPrimaNota;
class clsRiferimentiStandard;
class clsTabRiferimenti;
class LogImportFE;
struct DatabaseClientSdi;
struct ServiziImportPropriFE;
}

namespace ravo::client {

class FormEvents;
class TextBoxDate;
class frmBrowseFE;

class frmImportFattureXML : public QDialog, public modRavoServer::BarraStato {
    Q_OBJECT
    // The journal window reads the results by name once this window has closed.
    Q_PROPERTY(bool risultatoImport MEMBER risultatoImport)
    Q_PROPERTY(qint32 numeroRegistrazioneImport MEMBER numeroRegistrazioneImport)
public:
    // The code fields that have a value list.
    enum class Lista { Causale, Sottoconto, Nazione, Pagamento, Listino };

    explicit frmImportFattureXML(QWidget* parent = nullptr);
    ~frmImportFattureXML() override;

    // The run (started by mnuOk and Enter): the checks of the defaults, then one
    // file or every file of the folder.
    Q_INVOKABLE virtual void Elabora();
    // True when every reverse-charge default is filled; else the first empty one
    // is named and takes the focus.
    bool VerificaParametriReverseCharge();
    // The message of the first reverse-charge default left empty, with its field; "" when all are set.
    QString ParametroReverseChargeMancante(QLineEdit*& campo) const;
    void ImportaFileSingolo(const QString& percorso, const QString& percorsoDbClient);
    void ImportaCartella(const QString& cartella, const QString& percorsoDbClient);
    // lblReverseCharge shown exactly when txtNomeFile names a plain reverse-charge invoice.
    void AggiornaIndicatoreReverseCharge();
    // The XML signed in percorsoFirmato (a base64 text decoded first) written to
    // percorsoXml; a signature that does not match its content is logged. The
    // exchange client decodes a base64 text over 500,000 bytes ("-E:DC") and
    // extracts what could not be opened here ("-E:EX"), when it is installed.
    // True when a file exists at percorsoXml at the end.
    bool EstraiFatturaFirmata(const QString& percorsoFirmato, const QString& percorsoXml, LogImportFE* log);
    // The exchange client named by "Comando client SDI" ("C:\Dalvo\Dalvo.exe" when
    // empty), or "" when no executable file is there.
    QString ProgrammaClientSdi() const;
    // The document date ("dd/mm/yyyy") of an invoice file of the folder, "" when none.
    QString GetDataFatturaFile(const QString& cartella, const QString& nomeFile);
    void MostraAnteprima();
    // `scelto`: the file the user chose, which names a file that does not load (the copy read in its place otherwise).
    void ApriAnteprimaFattura(const QString& percorsoXml, const QString& scelto = QString());
    void MostraAllegatiFattura(const QString& percorsoXml);
    void SfogliaCartella();
    // cmdSfoglia: the invoice browser on the received-invoice folder chosen in the
    // import options, listed before it shows; a confirmed file goes into txtNomeFile.
    void SfogliaFattura();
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
    // The folder picker of cmdSfogliaCartella: the chosen folder, "" when cancelled.
    static std::function<QString(QWidget*, const QString& iniziale)> ScegliCartella;
    // Shows the invoice browser of cmdSfoglia modally and returns when it has closed.
    static std::function<void(frmBrowseFE&)> MostraBrowser;
    // How long a step of the exchange client may run before it is stopped (ms).
    static int TempoMassimoClientSdi;
    // The copy a move falls back on when a rename is not possible.
    static std::function<bool(const QString& sorgente, const QString& destinazione)> CopiaPerSpostamento;
    // Shows the lines of a log whose file could not be written, from memory (modal).
    static std::function<void(QWidget*, const QString& titolo, const QString& nota, const QStringList& righe)>
        MostraLogInMemoria;
    // The transcoding window in call mode, for the codes of an invoice without a mapping.
    static std::function<void(const QString&, const QString&, const QStringList&)> FinestraTrascodifiche;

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
    QPushButton *cmdSfoglia = nullptr, *cmdSfogliaCartella = nullptr;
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
    enum class Esito { Importata, Rifiutata, NonFattura, NonCaricata };
    QString CartellaLavoro(const QString& nome) const;
    void Avviso(const QString& testo);
    void Evidenzia(QWidget* campo, int scheda);
    QString CopiaLeggibile(const QString& xml);
    // A step of the exchange client on `ingresso` writing `uscita`: True when it left
    // a file there. A client that cannot start, crashes or is stopped at the time-out
    // counts as writing nothing (a partial file is removed).
    bool PassoClientSdi(const QString& passo, const QString& ingresso, const QString& uscita) const;
    // The stylesheet of the preview by the invoice's FatturaPA version, "" for none.
    QString FoglioStile(const QString& xml) const;
    bool SpostaFile(const QString& sorgente, const QString& destinazione);
    QString CartellaSpostamento();
    // The folder run's work after its log is open: the imported files named in
    // `importati` (and moved) as they go, `elencati` the files of the folder.
    void ImportaFileCartella(const QString& cartella, const QString& percorsoDbClient, LogImportFE& log,
                             QStringList& importati, qsizetype& elencati);
    bool ApriLog(QFile& file);
    void ChiudiLog(QFile& file, const LogImportFE& log);
    QString DataContabilizzazioneSingolo(const QString& percorso, DatabaseClientSdi& db);
    // NonCaricata (the cause in `motivo`) for a file that does not load: the caller
    // names it, once.
    Esito Importa(const QString& xml, const QString& data, LogImportFE& log, qint32& numero, QString& motivo);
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
    std::unique_ptr<clsRiferimentiStandard> objRiferimentiStandard;
    std::unique_ptr<clsPianoConti> objPianoConti;
    std::unique_ptr<clsNazioni> objNazioni;
    std::unique_ptr<clsCodiciIva> objCodiciIva;
    std::unique_ptr<clsPrimaNota> objPrimaNota;
    // The import's services; the look-ups of the window's fields use three of them.
    std::unique_ptr<ServiziImportPropriFE> m_servizi;
    clsImportFattureXML* objImport = nullptr;
    clsCausaliContabili* objCausaliContabili = nullptr;
    clsPagamenti* objPagamenti = nullptr;
    clsAnagraficaListini* objAnagraficaListini = nullptr;
    FormEvents* m_eventi = nullptr;
    QWidget* m_superficie = nullptr;
    bool m_primaVisualizzazione = true;
    bool m_salvate = false;
};

} // namespace ravo::client
