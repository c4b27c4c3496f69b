// frmPrimaNota: the journal-entry window. One instance types, reopens, changes
// and deletes one registration: the header (number, date, causal, document,
// protocol, VAT register, competence dates, currency, notes), the accounting rows
// (vsMovimenti), the VAT rows (vsIVA) and the hidden open items being paid
// (vsScadenze, filled by the settlement window).
//
// The window is one class whose members are written by concern, one source file
// each: the shell (layout, modes, clearing, load and close), the header, the
// causal's operativity and proposals, the document fields, the numbering and
// document checks, the accounting rows, the VAT frame and the totals.
//
// Two modes as every two-key record window: key entry (txtNumeroReg,
// txtCodCausale and txtDataReg enabled, Tag "") and data entry (Tag "DATI").
// A new registration is told by the visibility of lblNuovaReg.
//
// The window state keeps the names every part of the window uses; it is public
// so that the settlement window and the tests reach it by name.
#pragma once
#include "controls/modRavoClientFinestre.h"
#include "db/Connection.h"
#include "journalsave/SalvataggioPrimaNota.h"
#include "runtime/Currency.h"
#include "runtime/Variant.h"
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace ravo {
class ActiveBar;
class ActiveBarTool;
class FlexGrid;
class StatusBar;
class clsPrimaNota;
class clsPianoConti;
class clsCausaliContabili;
class clsClientiFornitori;
class clsCodiciIva;
class clsTabRiferimenti;
class clsProgrNumerazione;
class clsParametriAzienda;
class clsValute;
class clsProgAzienda;
class clsRiferimentiStandard;
class clsF4Ravo;
class clsCausaliCespiti;
class clsCespitiMovimenti;
}

namespace ravo::client {

class FormEvents;
class TextBoxDate;
class ValutaBox;
class CambioBox;
class GroupBox;

class frmPrimaNota : public QWidget {
    Q_OBJECT
    // Set by name by the settlement window while it fills rows.
    Q_PROPERTY(QString str_IndClientefornitore MEMBER str_IndClientefornitore)
    Q_PROPERTY(QString str_KeyScadenze MEMBER str_KeyScadenze)
    Q_PROPERTY(bool autoFillingSaldaconto MEMBER autoFillingSaldaconto)
    Q_PROPERTY(QString str_KeyScadenze_Iva MEMBER str_KeyScadenze_Iva)

public:
    // The row description as the journal line stores it ([DescrizioneSupplem]).
    static constexpr int kLunghezzaDescrizioneRiga = 20;

    explicit frmPrimaNota(QWidget* parent = nullptr);
    ~frmPrimaNota() override;

    // ---- Public members (the settlement window) ----
    QString str_IndClientefornitore;
    QString str_KeyScadenze;
    bool autoFillingSaldaconto = false;
    QString str_KeyScadenze_Iva;

    // ---- Controls ----
    ActiveBar* acbControlli = nullptr;
    QScrollArea* vsSfondo = nullptr;
    StatusBar* stbStato = nullptr;
    // header
    GroupBox* fraChiave = nullptr;
    QLineEdit* txtNumeroReg = nullptr;
    TextBoxDate* txtDataReg = nullptr;
    QLineEdit* txtCodCausale = nullptr;
    QLineEdit* txtDesCausale = nullptr;
    QLineEdit* txtUltimoNumero = nullptr;
    TextBoxDate* txtDataDoc = nullptr;
    QLineEdit* txtNumeroDoc = nullptr;
    QLineEdit* txtSerieDoc = nullptr;
    QLineEdit* txtNumeroDocEsteso = nullptr;
    QLineEdit* txtProtocollo = nullptr;
    QLineEdit* txtRegistroIva = nullptr;
    QLineEdit* txtRegistroCorr = nullptr;
    TextBoxDate* txtCompetenzaIva = nullptr;
    TextBoxDate* txtDataComp = nullptr;
    QLineEdit* txtCodValuta = nullptr;
    QLineEdit* txtDesValuta = nullptr;
    QLineEdit* txtSimValuta = nullptr;
    CambioBox* txtCambio = nullptr;
    QLineEdit* txtNoteReg = nullptr;
    QLabel* lblCod = nullptr;
    QLabel* lblCod2 = nullptr;
    QLabel* lblCod3 = nullptr;
    QLabel* lblValuta = nullptr;
    QLabel* lblNuovaReg = nullptr;
    QLabel* lblQuadratura = nullptr;
    QLabel* lblRegistroIva = nullptr;
    QLabel* lblRegistroCorr = nullptr;
    QLabel* lblProtocollo = nullptr;
    QLabel* lblNumeroDocEsteso = nullptr;
    QLabel* lblCompetenzaIva = nullptr;
    QLabel* lblDataComp = nullptr;
    QPushButton* cmdGenFatIntAut = nullptr;
    // accounting rows
    GroupBox* Frame2 = nullptr;
    QLineEdit* txtDare = nullptr;
    QLineEdit* txtAvere = nullptr;
    QLineEdit* txtDesSottoconti = nullptr;
    QLineEdit* txtCliFor = nullptr;
    QLineEdit* txtCausale = nullptr;
    ValutaBox* txtImporto = nullptr;
    QLineEdit* txtDescrizione = nullptr;
    QLineEdit* txtDescr = nullptr;
    QLineEdit* txtDescr2 = nullptr;
    QLineEdit* txtSaldo = nullptr;
    FlexGrid* vsMovimenti = nullptr;
    QPushButton* cmdIns = nullptr;
    QPushButton* cmdVar = nullptr;
    QPushButton* cmdCanc = nullptr;
    // VAT rows
    GroupBox* Frame1 = nullptr;
    QLineEdit* txtCodIva = nullptr;
    QLineEdit* txtAliquota = nullptr;
    ValutaBox* txtImponibile = nullptr;
    ValutaBox* txtImposta = nullptr;
    QLineEdit* txtND = nullptr;
    QLineEdit* txtDifferenzaIva = nullptr;
    QLineEdit* txtContoIndeducibile = nullptr;
    FlexGrid* vsIVA = nullptr;
    QPushButton* cmdInsIva = nullptr;
    QPushButton* cmdVarIva = nullptr;
    QPushButton* cmdCancIva = nullptr;
    // totals
    GroupBox* Frame3 = nullptr;
    std::array<QLineEdit*, 2> txtTotali{};
    QLineEdit* txtCIva = nullptr;
    QLineEdit* txtDareAvereIva = nullptr;
    // open items paid by the entry
    FlexGrid* vsScadenze = nullptr;

    // ---- Window state ----
    bool bool_DatiModificati = false;
    QString avar_UltimaDataRegistrazione;
    QString avar_UltimaCausale;
    bool bool_ContabilitaRSM = false;
    qint16 int_IndSpesometro = 0;
    Variant str_NumRegIVAVendite, str_NumRegIvaAcquisti, str_NumRegIVACorrispScorp, str_NumRegIVACorrispVentil,
        str_NumRegIVASospensione, str_GestDataCompetenzaIVA;
    std::array<QString, 6> arr_GruppiContiClienti{};    // 1..5
    std::array<QString, 6> arr_GruppiContiFornitori{};  // 1..5
    QString str_MeseChiusuraFiscale;
    QString str_IndIVAAutotrasportatori;
    QString str_PeriodicitaLiquidazione;
    QString str_CausStornoIvaInded;
    std::vector<QString> arr_IndicatoriGiroconto = std::vector<QString>(1000);  // 1..999
    int int_NumIndicatoriGiroconto = 0;
    // the causal's parameters
    QString str_DescrizioneCausale, str_TipoRegistroIva, str_TipoCausale, str_OperativitaPartite,
        str_OperativitaContabile, str_OperativitaCespiti, str_TipoRegistroIVACRSemp, str_RegistroIVACRSemp,
        str_SottocontoIVARSM, str_OperativitaIntra, str_SerieProposta, str_RegistroIVAProposto, str_IndQuadratura,
        str_PosContrClifor, str_FlagNonUtilizzata, str_FlagInsoluto;
    Variant str_OperativitaIntAut;
    std::vector<Variant> arr_SottocontiPropostiDare = std::vector<Variant>(11);   // 1..10
    std::vector<Variant> arr_SottocontiPropostiAvere = std::vector<Variant>(11);  // 1..10
    std::vector<Variant> arr_SottocontiAmmessi = std::vector<Variant>(10);        // 1..9
    QString str_DataLogicaChiusuraBilancio;
    QString str_SottocontoIva, str_DareAvereIva;
    // hidden values of the accounting row being edited
    QString str_Stringa10indicatori, str_RigaLG, str_TrasfQuirn, str_TrasfRavo, str_TrasfSabeln, str_TrasfDortel,
        str_KeyDortel;
    // the VAT row being edited
    QString str_DescrizioneContoIndeducibile;
    // The VAT code whose extraction dialog was shown for the row in the fields: it
    // opens once per code, not again on every Tab out of the code.
    QString str_CodiceIvaScorporato;
    QString str_Stringa10indicatoriIva, str_RigaLGIva, str_TrasfQuirnIva, str_TrasfRavoIva, str_TrasfSabelnIva,
        str_TrasfDortelIva, str_KeyDortelIva;
    // totals
    Currency cur_TotaleDare, cur_TotaleAvere, cur_QuadraturaIvaDare, cur_QuadraturaIvaAvere;
    // the ledger view opened with F6
    QPointer<QWidget> frm_VisualizzaMastrini;

    // ---- Server objects, created in this order ----
    std::unique_ptr<clsPrimaNota> objPrimaNota;
    std::unique_ptr<clsPianoConti> objPianoConti;
    std::unique_ptr<clsCausaliContabili> objCausaliContabili;
    std::unique_ptr<clsClientiFornitori> objClientiFornitori;
    std::unique_ptr<clsCodiciIva> objCodiciIva;
    std::unique_ptr<clsTabRiferimenti> objTabRiferimenti;
    std::unique_ptr<clsProgrNumerazione> objProgrNumerazione;
    std::unique_ptr<clsParametriAzienda> objParametriAzienda;
    std::unique_ptr<clsValute> objValute;
    std::unique_ptr<clsProgAzienda> objProgAzienda;
    std::unique_ptr<clsRiferimentiStandard> objRiferimentiStandard;
    std::unique_ptr<clsCausaliCespiti> objCausaliCespiti;
    std::unique_ptr<clsCespitiMovimenti> objCespitiMovimenti;

    // ---- Shell ----
    // True after a load that found every parameter (else the window is closing).
    bool Caricata() const { return m_caricata; }
    void Init_Griglie();
    void Formatta_Colonne_Valuta_Griglie(int decimali);
    bool Carica_Parametri();
    bool Carica_Riferimenti();
    void Imposta_Ultima_Registrazione();
    void Azzera_Campi();
    void Azzera_campi_inserimento_contabili();
    void Azzera_campi_inserimento_iva();
    void Azzera_campi_collegati_causale();
    void AzzeraIndSpesometro() { int_IndSpesometro = 0; }
    void MsgBar(const QString& testo, bool pausa = false);
    // The window's tag: "" key entry, "DATI" data entry.
    bool ModoDati() const;
    bool NuovaRegistrazione() const;

    // ---- Causal ----
    bool ImpostaOperativitàCausale(const QString& codiceCausale);
    void ImpostaStatoDareAvere();
    QString ProponiDareAvere(const QString& lato);
    QString ProponiContropartitaCostoRicavo(const QString& lato, int riga);
    QString ProponiDescrizioneContabile();

    // ---- Document fields ----
    // The VAT competence date the register type proposes; false when it proposes none.
    bool PropostaCompetenzaIva(QString& data) const;
    void ProponiNumeroDocEsteso();
    // The VAT difference of the VAT row being edited (with the VAT rows).
    void CalcolaDifferenzaIva();

    // ---- Numbering and document checks ----
    bool Verifica_progressione_numerazioni();
    bool Verifica_progressione_numerazioni_in_modifica();
    bool Verifica_documento_gia_registrato(Variant& numeroRegistrazione);
    bool IncoerenzaContiAmmessi(const QString& sottoconto) const;
    void ContaRigheDareAvere(qint32& righeDare, qint32& righeAvere) const;

    // ---- Accounting rows ----
    QString GetIndClienteFornitoreFast(const QString& sottoconto) const;
    void GetCliForRegistrazione(QString& IndClienteFornitore, QString& CodiceCliFor) const;
    // The settlement window inserts its rows through these, by name.
    Q_INVOKABLE void cmdIns_Click();
    Q_INVOKABLE QString GetDescrizioneDareAvere(const QString& sottocontoDare, const QString& sottocontoAvere);
    void cmdVar_Click();
    void cmdCanc_Click();
    void vsMovimenti_DblClick();
    // The amount a new row's empty amount box proposes.
    void ProponiImporto();

    // ---- VAT frame ----
    void AbilitaCampiIva();
    void DisabilitaCampiIva();

    // ---- VAT rows: entry fields, row commands ----
    void CalcolaImposta();
    void cmdInsIva_Click();
    void cmdVarIva_Click();
    void cmdCancIva_Click();
    void vsIVA_DblClick();
    void txtCodIva_Validate(bool& Cancel);
    // After a choice from the list the code is checked as it is, never listed again.
    void txtContoIndeducibile_Validate(bool& Cancel, bool dopoF4 = false);
    void txtCodIva_F4();
    void txtContoIndeducibile_F4();
    void txtContoIndeducibile_F3();

    // ---- Save-time checks ----
    bool Verifica_campi_obbligatori();
    // Whether a row (or a hidden transfer row) is printed or transferred, with one flag each.
    bool IsRegistrazioneBloccata(bool& StampataGiornale, bool& StampataIva, bool& TrasfQuirn, bool& TrasfRavo,
                                 bool& TrasfSabeln, bool& TrasfDortel) const;
    void AggiornaStringa10Indicatori(QString& indicatori) const;

    // ---- Totals ----
    void Aggiorna_Totali();
    Variant GetTotaleDocumento() const;
    double GetTotaleImponibile() const;
    double GetTotaleIvaIndeducibile() const;
    void Aggiorna_Stato_cmdGenFatIntAut();
    // The integration of the purchase's reverse-charge and intra-EU VAT in the sales register.
    void cmdGenFatIntAut_Click();
    // At the save: the integration a purchase calls for and lacks, asked about and,
    // on Sì, generated as Alt+I does. True when it was (the save then went with it).
    bool IntegrazioneChiesta();
    std::vector<QStringList> RigheIvaDaIntegrare();

    // ==== Saving, loading, navigation, deletion and the other tools ====
    // Save-and-new, also run by Enter in data entry (by name).
    Q_INVOKABLE void Nuovo();
    // Entering the registration date: with a stored number in the key field (other
    // windows write it into txtNumeroReg) the registration is loaded for changing.
    Q_INVOKABLE void txtDataReg_GotFocus();
    bool Salva_Record(bool& Cancel);
    // The changed entry saved as save-and-new saves it; a failure said, a refusal silent.
    bool SalvaModifiche();
    // The one save of the keyed entry for every command that stores it (Nuovo, the
    // closing question's Sì, a move's Sì): the checks, the integration a purchase
    // lacks asked about (Sì saves the purchase with it), the save with its failure
    // said, then, with collegate, the due-date and asset windows of the saved entry.
    // True when the entry is stored; m_numeroSalvato then holds its number.
    bool SalvaRegistrazione(bool collegate);
    QString m_numeroSalvato;
    // The linked due dates the user chose to move to the new document references,
    // moved by the save that follows the choice, in its transaction.
    std::vector<qint32> m_scadenzeCollegate;
    // The stored document they were chosen on: the save moves none another workstation
    // moved since.
    qint32 m_numeroDocCollegato = 0;
    QString m_serieDocCollegato;
    QDate m_dataDocCollegato;
    // "Errore durante la scrittura del record." and, on the next line, why (the cause
    // the user can act on first, then the engine's text), after a failed save.
    QString MessaggioErroreScrittura() const;
    // The registration as the window shows it, for the save.
    RegistrazioneVideo RegistrazioneDaVideo();
    // Hands the save the program's run-time decimals as they are now.
    void DecimaliSalvataggio();
    void Carica_Registrazione_PN();
    void Carica_Testata_Contabile_PN(const RegistrazioneVideo& r, const StatoCaricamento& stato);
    void Carica_Testata_Iva_PN(const RegistrazioneVideo& r);
    void acbControlli_ToolClick(ActiveBarTool* tool);
    void Precedente();
    void Successivo();
    void Ripristina();
    void Cancella();
    void Aggiorna_barra_stato(bool stampataGiornale, bool stampataIva);
    void Stampa();
    void PulisciVideata();
    void ImportaFatturaXML();
    std::unique_ptr<SalvataggioPrimaNota> objSalvataggio;
    // ==== end of saving and loading ====

    // ==== After a save: due dates, payments, document changes, fixed assets ====
    // The other windows are found by class name in the window registry and driven
    // through object names and invokable members; one that is not in the build, or
    // not created, opens nothing.
    // One customer or supplier of the entry with the document it opens.
    struct DocumentoScadenze {
        QString indicatore, codice;
        Currency dare, avere;
        Currency totale, iva;   // in the document's currency
    };
    // The parties of the accounting rows in the order first met, with the document
    // total and VAT each due-date window receives.
    std::vector<DocumentoScadenze> DocumentiScadenze();
    // Opens the due-date window per party (OperativitaPartite "1") or aligns the
    // payment rows of the registration ("2", "3"). Always true.
    bool ApreChiudeScadenze();
    // Before the save of a changed entry: the due dates of the old document offered
    // for the new number, series or date; those chosen move with the save.
    void CheckEstremiDocumentoScadenzeColl();
    // The settlement window of a new entry whose causal closes open items.
    void ApriSaldaconto();
    // The counter-entry account the causal proposes to the settlement window.
    QString SottocontoSaldaconto() const;
    // The registration's payment rows brought in line with its accounting rows;
    // true when any cell was rewritten.
    bool CorreggiPagamenti(FlexGrid* vsPagamenti) const;
    // The fixed-asset movement of the registration (OperativitaCespiti). Always true.
    bool MovimentaCespiti();
    QString GetCausaleCespitiOperativita(const QString& operativita);
    // ==== end ====

    // The tools of the band "tlbStandard".
    ActiveBarTool* Strumento(const QString& nome) const;
    FormEvents* eventi() const { return m_eventi; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    // construction (shell)
    void creaControlli();
    // The row frames, their grids and the totals placed for the height the window
    // shows (frmPrimaNota_Disposizione.cpp).
    void disponiRighe();
    void creaBarra();
    void Form_Load();
    void attivaStrumenti(bool cancella, bool nuovo, bool ripristina, bool pulisci, bool importa);
    // header
    void collegaTestata();
    void txtNumeroReg_GotFocus();
    void txtDataReg_F4();
    void txtDataReg_Validate(bool& Cancel);
    void txtCodCausale_GotFocus();
    void txtCodCausale_Change();
    void txtCodCausale_F4();
    void txtCodCausale_F3();
    void txtCodCausale_Validate(bool& Cancel);
    void txtCodValuta_F4();
    void txtCodValuta_Validate(bool& Cancel);
    void decimaliValutaConto();
    // document fields
    void collegaDocumento();
    void txtDataDoc_GotFocus();
    void txtDataDoc_Validate(bool& Cancel);
    void txtCompetenzaIva_GotFocus();
    void txtCompetenzaIva_Validate(bool& Cancel);
    void txtDataComp_GotFocus();
    void txtDataComp_Validate(bool& Cancel);
    void txtNumeroDoc_GotFocus();
    void txtNumeroDoc_Validate(bool& Cancel);
    void txtSerieDoc_GotFocus();
    void txtProtocollo_GotFocus();
    void txtRegistroIva_GotFocus();
    QString RegistroIvaDellaNumerazione() const;
    void txtRegistroIva_Validate(bool& Cancel);
    void txtRegistroCorr_GotFocus();
    // A refusal of a header field: beep, message, the field's GotFocus again.
    void rifiuta(QWidget* campo, const QString& messaggio, const std::function<void()>& gotFocus);
    // accounting rows and their fields
    void collegaRighe();
    void collegaCampiRiga();
    bool ControlliRiga();
    QStringList CelleRiga(bool variazione) const;
    void conto_GotFocus(QLineEdit* X);
    void conto_F4(QLineEdit* X);
    void conto_F3(QLineEdit* X);
    void conto_F6(QLineEdit* X);
    void conto_Validate(QLineEdit* X, bool& Cancel, bool dopoF4);
    // The row's customer/supplier account (nullptr for none); false, after the
    // message, when both accounts are customer or supplier accounts.
    bool contoCliFor(QLineEdit*& conto);
    void txtCliFor_F4();
    void txtCliFor_F3();
    void txtCliFor_Validate(bool& Cancel, bool dopoF4);
    // A customer or supplier row without its code: the message, focus to txtCliFor.
    bool mancaCodiceCliFor();
    void mostraSaldo(const Variant& saldo, const Variant& lato);
    void VisualizzaMastrino(const QString& sottoconto, const QString& indicatore, const QString& codice);
    void txtCausale_GotFocus();
    void txtCausale_F4();
    void txtCausale_Validate(bool& Cancel);
    // A field's F4 list: RicercaF4InCorso held while it is open.
    Variant listaF4(const std::function<Variant()>& apri);
    // VAT rows
    void collegaIva();
    bool ControlliRigaIva();
    QStringList CelleRigaIva(bool variazione) const;
    // The extraction dialog of receipts with VAT separation.
    void ApriScorporoIva();

    // ==== Saving and loading: what the last load put on screen ====
    void apriRegistrazione(bool successiva);
    // The window cleared and back to key entry, as after a save, a deletion or a clearing.
    void tornaAChiave();
    // The header and VAT rows as loaded, for the rate and the transfers kept on save.
    RegistrazioneVideo m_registrazioneCaricata;
    QString m_cambioCaricato;
    std::vector<QStringList> m_ivaCaricata;
    // ==== end ====

    FormEvents* m_eventi = nullptr;
    QWidget* m_superficie = nullptr;
    bool m_caricata = false;
    bool m_primaVisualizzazione = true;
    // The document date as it was when the field took the focus.
    QString m_dataDocEntrata;
};

// The program's lookup lists (the main window's object, or one of the window's own).
clsF4Ravo& ListeF4PrimaNota();

} // namespace ravo::client
