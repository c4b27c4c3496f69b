// frmScadenze ("Scadenze"): the due dates of one document of one party, keyed by
// kind, party code, document date, series and number, with the header repeated on
// every stored row and one grid row per due date.
//
// A save is one transaction: the removed due dates lose their journal links and
// payments, the document's rows are deleted and every grid row written again
// (keys kept). The document's stored rows are read again first: when another
// holder added, removed or stamped one since the load, the ownership question is
// asked once, before the transaction. A new document, or a loaded one without a
// group key, takes its key from the "DOC" counter inside a transaction. A failure
// rolls back, is said, and leaves the window with its data.
#pragma once
#include "client/duedates/CampiBanca.h"
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <set>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ravo {
class ActiveBar;
class FlexGrid;
class StatusBar;
class clsBanche;
class clsClientiFornitori;
class clsNazioni;
class clsPAContratti;
class clsPagamenti;
class clsScadenze;
class clsSedi;
class clsValute;
}

namespace ravo::client {

class CambioBox;
class FormEvents;
class frmEffetto;
class GroupBox;
class TextBoxDate;
class ValutaBox;

class frmScadenze : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool Modificato MEMBER Modificato)
    // Set by name by the journal entry that opens the window for one document.
    Q_PROPERTY(QWidget* Form_Padre MEMBER Form_Padre)
public:
    // The grid's columns.
    enum Colonna {
        colTipoPagamento, colScadenza, colImportoScadenza, colImportoPagato, colDistinta, colEmesso, colSospeso,
        colInsoluto, colUnificata, colDescrizione, colNumeroProgressivo, colDataPagamento, colNote, colImportoBollo,
        colContoCorrente, colTipoPresentazione, colCodiceBancaPresentazione, colCodiceAgenziaPresentazione,
        colDataPresentazione, colContabilizzato, colNumeroEffettoInsoluto, kColonne
    };

    explicit frmScadenze(QWidget* parent = nullptr);
    ~frmScadenze() override;

    // Loads the document of the five key fields: True when stored due dates exist;
    // False for a new document (prefilled from the party's registry).
    Q_INVOKABLE bool Localizza_Record();
    void Init_Controlli();
    void Init_Griglie();
    void Formatta_Colonne_Valuta_Griglie(int DecimaliValuta);
    Q_INVOKABLE void Azzera_Campi();
    void MsgBar(const QString& testo, bool pausa = false);
    bool Verifica_campi_obbligatori();
    // Stores the document (see above). False when refused (Cancel) or failed (said).
    bool Salva_Record(bool& Cancel);
    // Inside the save's transaction: the stored due dates no longer in the grid lose
    // their journal links and payments; the report lines are added to `report`.
    void EliminaRiferimentiPagamentiRigheCancellate(QString& report);
    Q_INVOKABLE void Aggiorna_Totali();
    // True when row Rigo must stay: its states were shown and the user did not confirm.
    bool StopScadenzaBloccata(int Rigo);
    // Takes the selected due date (the last one without a selection) out of the grid.
    void cmdCanc_Click();
    // A new due date through the single due-date dialog, appended after the last row.
    void cmdIns_Click();
    // The current due date opened in the dialog (nothing on the caption row).
    void cmdVar_Click();
    // Decimals of a currency code (the account currency's for an unknown one): the
    // dialogs opened from this window ask it by name.
    Q_INVOKABLE int GetDecimaliValuta(const QString& codice);
    // Shows the single due-date dialog modally (tests replace it).
    static std::function<void(frmEffetto&)> MostraEffetto;
    // Stores the document and starts the next one; a refused or failed save keeps it.
    Q_INVOKABLE void Nuovo();
    // Stores the document and closes the window (journal mode); a refused or failed
    // save keeps it open with its data.
    Q_INVOKABLE void Ritorno();
    // Looks a stored document up (F4 on the key fields) and opens it.
    Q_INVOKABLE void Ricerca();
    // Deletes the document's due dates, their journal links and payments, in one transaction.
    Q_INVOKABLE void Cancella();
    // True when the document must not be deleted: it has a locked due date and the user did not confirm.
    bool StopScadenzeBloccate();
    // Gives up the changes: the document loaded again, or the window emptied.
    Q_INVOKABLE void Ripristina();
    // The previous and next document of the archive; a save refused or failed stays.
    Q_INVOKABLE void Precedente();
    Q_INVOKABLE void Successivo();
    // The due dates of the document from its payment terms, into an empty grid.
    void cmdGeneraScadenze_Click();
    // A new due date replacing the selected one, not paid.
    void cmdInsoluta_Click();
    // BBAN and IBAN head from the party's nation, the bank's ABI and CAB and the account.
    void cmdCalcolaBBAN_Click();
    // The two entry modes.
    void ImpostaModoChiave8();
    void ImpostaModoDati8();

    // "C", "F" or "A"; and "CL", "FO", "AL".
    QString LetteraTipo() const;
    QString Tipo() const;

    // The window that opened this one (the journal-entry window), or none.
    QWidget* Form_Padre = nullptr;
    std::unique_ptr<clsValute> objValute;
    bool Modificato = false;

    // ---- Controls ----
    ActiveBar* acbControlli = nullptr;
    StatusBar* stbStato = nullptr;
    GroupBox *Frame1 = nullptr, *Frame2 = nullptr;
    QComboBox* cmbTipo = nullptr;
    QLineEdit *txtCliFor = nullptr, *txtRagioneSociale = nullptr, *txtIndirizzo = nullptr, *txtLocalità = nullptr,
              *txtCap = nullptr, *txtProvincia = nullptr;
    TextBoxDate* txtDataDoc = nullptr;
    QLineEdit *txtSerieDoc = nullptr, *txtNumeroDoc = nullptr, *txtProgressivoDocumento = nullptr;
    QLineEdit *txtCodValuta = nullptr, *txtDesValuta = nullptr, *txtSimValuta = nullptr;
    CambioBox* txtCambio = nullptr;
    ValutaBox *txtTotaleDocValuta = nullptr, *txtTotaleDoc = nullptr, *txtIvaDoc = nullptr;
    QLineEdit *txtCodicePagamento = nullptr, *txtDesPagamento = nullptr;
    QLineEdit *txtCodiceBanca = nullptr, *txtDescrizioneBanca = nullptr, *txtCodiceAgenzia = nullptr,
              *txtDescrizioneAgenzia = nullptr, *txtNumeroCC = nullptr, *txtIban = nullptr, *txtBban = nullptr;
    QLineEdit *txtDescrizione = nullptr, *txtCodRec = nullptr, *txtDesRec = nullptr;
    std::array<QLineEdit*, 1> txtCodContratto{};
    QLineEdit* txtNumReg = nullptr;
    TextBoxDate* txtDataReg = nullptr;
    QLineEdit* txtProtocollo = nullptr;
    QLabel *lblTotaleDoc = nullptr, *lblTotale = nullptr, *lblTotaleValuta = nullptr, *lblValuta = nullptr;
    FlexGrid* vsScadenze = nullptr;
    std::array<ValutaBox*, 4> txtTotali{};
    QPushButton *cmdIns = nullptr, *cmdVar = nullptr, *cmdCanc = nullptr, *cmdGeneraScadenze = nullptr,
                *cmdInsoluta = nullptr, *cmdCalcolaBBAN = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // The header's account number now and before its last change.
    QString m_ccAttuale, m_ccPrecedente;
    void creaControlli();
    void collegaEventi();
    // The header validations the load and the reset run (descriptions, name, address).
    void validaCliFor(bool& Cancel);
    void validaPagamento(bool& Cancel);
    void validaBanca(bool& Cancel);
    void validaAgenzia(bool& Cancel);
    void validaRecapito(bool& Cancel);
    // campo: the user left the field (a name opens the list; an unchanged code changes nothing).
    void validaValuta(bool& Cancel, bool campo = false);
    void validaContratto(bool& Cancel);
    // The header fields' hints, key filters, lists (F4), linked windows (F3) and link labels.
    void collegaCampi();
    void f4Banca();
    CampiBanca campiBanca() const;
    void f4Contratto();
    void f4Valuta();
    void f4Recapito();
    // Key fields read-only, the other fields back, the document tools on.
    void passaAModoDati();
    // Empty window, focus on the kind (key-entry mode).
    void ripartiDaCapo();
    // The kind list entry of "CL", "FO" or "AL".
    void impostaTipo(const QString& tipo);
    void muovi(bool successivo);
    void impostaDecimali(int decimali);
    // The stored rows of the document as "key|stamp", to see another holder's change.
    QStringList statoMemorizzato();
    // The document's group key taken from the "DOC" counter in a short transaction.
    qint32 nuovoProgressivoDocumento();
    bool chiusuraConsentita();
    // The focus reached the document total in key-entry mode: the key checked, the document opened.
    void apriDocumentoDigitato();
    bool salvaDocumento();
    // The dialog's bank data into the header, their descriptions looked up again.
    void bancaDaEffetto(const frmEffetto& f);

    std::unique_ptr<clsScadenze> objScadenze;
    std::unique_ptr<clsClientiFornitori> objClientiFornitori;
    std::unique_ptr<clsSedi> objSedi;
    std::unique_ptr<clsPagamenti> objPagamenti;
    std::unique_ptr<clsBanche> objBanche;
    std::unique_ptr<clsNazioni> objNazioni;
    std::unique_ptr<clsPAContratti> objPAContratti;
    FormEvents* m_eventi = nullptr;
    QWidget* m_superficie = nullptr;
    QStringList m_caricati;
    bool m_primaVisualizzazione = true;
};

} // namespace ravo::client
