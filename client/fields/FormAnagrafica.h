// FormAnagrafica: the one window that edits one record with a key. Every master
// data, set-up and registry window derives from it and departs from it only by
// its flags and by overriding its hooks.
//
// Two modes: key entry (the window's Tag "") where only the key and the
// description are enabled, and data entry (Tag "DATI") entered when the
// description takes the focus with a key, which loads the row and stamps it as
// held by this window. Every user edit of a data field sets DatiModificati.
//
// The band "tlbStandard" of acbControlli holds mnuPrecedente, mnuSuccessivo,
// mnuNuovo, mnuCancella, mnuRipristina, mnuRitorno (visible only while the
// window is linked to another window's code field) and mnuGuidaInLinea. Enter in
// data entry saves and clears (Nuovo); Esc closes, asking first when the row has
// changes. A window's departures from this shape are the flags and hooks below:
// its own tools (Strumento, StrumentoFinestra), the fit to its surface, F4 with
// or without modifiers, the closing question, how Ripristina decides, the key's
// emptiness and validation. Data fields of other kinds than text, combo and check
// boxes set DatiModificati from their own change signal.
//
// Saving never loses the user's data: a write that was refused (the ownership
// question answered No) or failed keeps the row and the edits on screen, stops
// the move or the closing, and hands no code back to the opener. A code that had
// no row when it was loaded is saved only as a new row: when another window or
// workstation stored it meanwhile the save is refused with "Codice già utilizzato.".
//
// Two variants of the shape, chosen in the window's constructor:
// - Keyless (InizializzaSenzaChiave in place of Inizializza): one record with no
//   key and no modes, loaded when the window opens (Localizza_Record, which calls
//   CaricaRecord with an empty code), every field editable at once. The band holds
//   only mnuSalva and mnuEsci (a window may add its own tools, StrumentoFinestra);
//   mnuSalva and Enter validate the focused field and call Salva, Esc closes
//   (invioSalva False: Enter does nothing). Closing asks domandaChiusura whenever
//   DatiModificati is set. A failed or refused save keeps the flag, so closing
//   asks again. Windows that write several rows or tables do it in their
//   Salva_Record, through SalvaRigheVerificate.
// - Two-part key (ImpostaChiave2 before Inizializza): a first key control (a
//   list of record types...) before the code. Key entry begins when the first
//   part takes the focus, and the modes are ImpostaModoChiave2/ImpostaModoDati2
//   over both parts; the hooks read the first part from the window's control and
//   RecordVicino sets it for the row found.
#pragma once
#include "controls/modRavoClientFinestre.h"
#include "fields/ConfermaSovrascritturaRecord.h"
#include "db/Connection.h"
#include "runtime/Variant.h"
#include "runtime/VbRuntime.h"
#include <QString>
#include <QWidget>
#include <functional>
#include <exception>
#include <initializer_list>
#include <vector>

class QLabel;
class QLineEdit;
class QScrollArea;

namespace ravo::registry {
class Chiave;
}

namespace ravo {
class ActiveBar;
class ActiveBarTool;
class clsF4Ravo;
class StatusBar;
}

namespace ravo::client {

class FormEvents;

class FormAnagrafica : public QWidget, public FormLink {
    Q_OBJECT
public:
    // nome: the window class ("frmNazioni"); caption: its title ("Nazioni").
    FormAnagrafica(const QString& nome, const QString& caption, QWidget* parent = nullptr);
    ~FormAnagrafica() override;

    // ---- Commands (the toolbar, Enter and the key routines call them by name) ----
    Q_INVOKABLE void Nuovo();
    Q_INVOKABLE void Cancella();
    Q_INVOKABLE void Ripristina();
    Q_INVOKABLE void Precedente();
    Q_INVOKABLE void Successivo();
    Q_INVOKABLE void Ritorno();
    // Keyless variant: checks, saves the record, DatiModificati False once stored.
    Q_INVOKABLE void Salva();
    // Panel 1 of stbStato: "Pronto" for an empty text, ", attendere..." added when pausa.
    void MsgBar(const QString& testo, bool pausa = false);

    // A text field with its typing limit, and a label, named as the window's controls.
    static QLineEdit* CampoTesto(const QString& nome, QWidget* parent, int maxLength);
    static QLabel* Etichetta(const QString& nome, const QString& caption, QWidget* parent);
    // Places a control on the surface (or in its frame; any window's frame) in twips.
    static void Posiziona(QWidget* controllo, int left, int top, int width = 0, int height = 0);
    // The same, placed: a field one row high (315 twips), a label on the row's text line.
    static QLineEdit* CampoTesto(const QString& nome, QWidget* parent, int maxLength, int left, int top, int width);
    static QLabel* Etichetta(const QString& nome, const QString& caption, QWidget* parent, int left, int top);
    // The program's lookup lists (the main window's object, or one of our own).
    static clsF4Ravo& ListeF4();

    // ---- Hooks every window writes ----
    // The mandatory fields in screen order: the first empty one beeps, shows its
    // message and takes the focus; False then.
    virtual bool Verifica_campi_obbligatori() = 0;
    // Writes the row through the service (in the save routine's transaction over
    // RigheSalvate); Cancel True when the write was refused. May raise a database error.
    virtual bool Salva_Record(bool& Cancel) = 0;
    // Every field to its empty value (combo boxes to their first entry).
    virtual void Azzera_Campi() = 0;
    // The window's record routines in their order, as one save: by default
    // Salva_Record through SalvaRigheVerificate over RigheSalvate (alone when it
    // names none). A window storing several rows or tables overrides it:
    // SalvaRigheVerificate over the routines.
    virtual bool SalvaRecordFinestra(bool& Cancel);

    bool DatiModificati = false;
    // True while the shown code had no row when it was loaded.
    bool RecordNuovo() const { return m_recordNuovo; }

    ActiveBar* acbControlli = nullptr;
    QScrollArea* vsSfondo = nullptr;
    StatusBar* stbStato = nullptr;

    // FormLink
    QWidget* linkWindow() override { return this; }
    ActiveBar* linkToolbar() override { return acbControlli; }
    QWidget* linkCampoCodice() override;
    QWidget* linkCampoDescrizione() override;

protected:
    // The surface on which the window lays out its fields, in twips from its top left.
    QWidget* superficie() const { return m_superficie; }
    // Sets the surface's size (its virtual size) in twips.
    void DimensioneSuperficie(int larghezzaTwips, int altezzaTwips);

    // Wires the window once its fields exist (end of the window's constructor):
    // the key with its label (F4 list on click) and the description, with their hints.
    void Inizializza(QLineEdit* chiave, QLineEdit* descrizione, QLabel* etichettaChiave, const QString& hintChiave,
                     const QString& hintDescrizione);
    // The same with a second key-group field that is not a text box (a date box):
    // the window sets DatiModificati from that control's own change signal.
    void Inizializza(QLineEdit* chiave, QWidget* secondo, QLabel* etichettaChiave, const QString& hintChiave,
                     const QString& hintDescrizione);
    // A data field: a user edit sets DatiModificati; on focus a text field is
    // highlighted (evidenzia) and the hint written, on leaving it is restored.
    void CampoDati(QWidget* campo, const QString& hint, bool evidenzia = true);

    // Keyless variant (instead of Inizializza): the first field to take the focus
    // when the window opens. Call Localizza_Record afterwards to load the record.
    void InizializzaSenzaChiave(QWidget* primoCampo);
    // Two-part key (before Inizializza): the first part and its hint.
    void ImpostaChiave2(QWidget* chiave1, const QString& hintChiave1);
    QWidget* campoChiave1() const { return m_chiave1; }

    // Loads the row of the key: the key disabled, the service's load (which stamps
    // the row), the tools, DatiModificati False. Keyless: CaricaRecord("") and the flag.
    // A load that fails is told with its cause ("Errore durante la lettura del
    // record."), nothing of it stays on screen and False comes back: with a key the
    // window is in key entry again, the code kept; keyless, nothing can be saved.
    bool Localizza_Record();

    // ---- Saving several rows (keyless set-up windows) ----
    // A stored row that a save overwrites: its table and the condition that finds it.
    using RigaRegistrata = client::RigaRegistrata;
    // The stored rows Salva_Record writes, checked by the default save before it
    // runs: a service reports a row another window stamped and never asks, so a
    // window whose service checks the stamp names its rows here. None by default.
    virtual std::vector<RigaRegistrata> RigheSalvate() { return {}; }
    // The row a registry service's key finds.
    static RigaRegistrata RigaDi(const QString& tabella, const registry::Chiave& chiave);
    // Runs the record routines in one transaction of the company's connection:
    // all written or none. A routine that returns False, or an error, rolls back.
    bool SalvaInTransazione(const std::function<bool(bool& Cancel)>& scrittura, bool& Cancel);
    // The record routines as one save (ConfermaSovrascritturaRecord): the rows locked
    // and checked in the routines' transaction; when another holder stamped some,
    // rolled back and the ownership question asked with none open, once for each (a
    // No writes nothing, Cancel), then locked again, stamped for this window and
    // written, so the services ask nothing inside.
    bool SalvaRigheVerificate(const std::vector<RigaRegistrata>& righe,
                              const std::function<bool(bool& Cancel)>& scrittura, bool& Cancel);

    // ---- Hooks of the table ----
    // The service's load of the code: fills the fields from the row; True when found.
    virtual bool CaricaRecord(const QString& codice) = 0;
    // (The keyless variant needs none of the key's hooks below.)
    virtual void CancellaRecord(const QString& codice) { (void)codice; }
    // The neighbouring code (the last or first for an empty code); False at the end.
    virtual bool RecordVicino(QString& codice, bool successivo) {
        (void)codice, (void)successivo;
        return false;
    }
    // RecordVicino through a service's RecordSuccessivo / RecordPrecedente.
    template <class Servizio> static bool RecordVicinoDi(Servizio& servizio, QString& codice, bool successivo) {
        Variant c(codice);
        const bool trovato = successivo ? servizio.RecordSuccessivo(c) : servizio.RecordPrecedente(c);
        if (trovato) codice = vb::AsText(c);
        return trovato;
    }
    // Whether the code has a row now (for a code that had none when loaded).
    virtual bool EsisteCodice(const QString& codice) {
        (void)codice;
        return false;
    }
    // The table's F4 list over the typed text: the chosen code, or Empty/"".
    virtual Variant ListaF4(const QString& testo) {
        (void)testo;
        return Variant();
    }
    // The key counts as empty (trimmed text empty; numeric keys: value 0).
    virtual bool ChiaveVuota() const;
    // The key field that takes the focus back when the key counts as empty.
    virtual QWidget* CampoChiaveVuota() const;
    // The key's Validate step (upper case, zero padding...). Cancel keeps the focus.
    virtual void ValidaChiave(bool& Cancel) { Cancel = false; }
    // A key that is not empty but cannot be loaded (the window says why): the
    // focus goes back to the key.
    virtual bool ChiaveAccettata() { return true; }
    // Ripristina reloads the stored row (True) or clears the window: by default
    // whenever the key is not blank; windows that ask their service override it.
    virtual bool RipristinaRicarica();
    // A tool of the window's own beyond the standard ones (mnuStampa, mnuWeb...).
    virtual void StrumentoFinestra(const QString& nome) { (void)nome; }
    // The description takes the focus with the key still enabled: the typed key
    // is normalised (zero padding...) before it is tested and loaded.
    virtual void PreparaChiave() {}
    // The description took the focus with a key (after the load, in either mode).
    virtual void DescrizioneAttivata() {}
    // A save completed (by any command, the closing question's Yes included).
    virtual void RecordSalvato() {}
    // A new code was refused as taken meanwhile ("Codice già utilizzato."): a
    // window that proposes codes puts the next free one in the key.
    virtual void CodiceGiaUtilizzato() {}
    // The entry of the second key-group field, as when it takes the focus: with
    // the key still enabled the code is tested and loaded (data entry).
    void EntraDescrizione() { descrizioneGotFocus(); }

    // ---- Flags of the shape ----
    bool adattaLarghezza = false;    // DimensionaForm shrinks the window to the surface
    bool adattaAltezza = false;
    bool sfondoInoltraFocus = true;  // a click on the bare surface gives the description the focus
    bool f4ConModificatori = true;   // F4 opens the list whatever the Shift, Control and Alt state
    bool pulituraSegnaModifiche = false;  // the clear after Nuovo/Cancella leaves the flag as Azzera_Campi set it
    QString domandaChiusura = QStringLiteral("Vuoi mantenere le modifiche?");  // asked when closing
    bool titoloChiusuraSemplice = false;  // the closing question titled with the bare caption
    QString domandaCancellazione = QStringLiteral("Sei sicuro di procedere all'eliminazione ?");  // asked by Cancella
    // Navigation: Cancel at "Vuoi mantenere le modifiche?" moves on without saving, as No
    // (closing still stays open on Cancel).
    bool annullaSpostaProsegue = false;
    // A second control of the key group (a "new code" button): editable with the key
    // in key entry, read-only with it in data entry. Empty: none.
    QString secondoControlloChiave;
    // The name the key and data modes know the description by, when it is the line
    // edit of a composite field (a date box): the composite's name. Empty: its own.
    QString nomeDescrizione;
    // Cancella, after its beep and before its question: False ends it (the window said why).
    virtual bool CancellazioneAmmessa() { return true; }
    // Key entry was just set up (controls and tools): a window adjusts its own tools.
    virtual void ModoChiaveImpostato() {}
    bool invioSalva = true;          // keyless: Enter validates the focused field and saves
    // Keyless, set before InizializzaSenzaChiave: the closing tool is mnuChiudi
    // ("&Chiudi") in place of mnuEsci, and mnuGuidaInLinea stays shown but disabled.
    bool strumentoChiudi = false;
    bool guidaDisabilitata = false;
    bool salvaChiude = false;        // keyless: a completed Salva closes the window
    int decimaliValutaBox = -1;      // the amount boxes' decimals; -1: the account currency's

    // A tool of the band "tlbStandard" (to add, hide or re-caption before Inizializza).
    ActiveBarTool* Strumento(const QString& nome) const;
    // A window opened for a result (before Inizializza): the band holds only mnuOk
    // ("&Salva") and mnuAnnulla ("Chiudi"), which reach StrumentoFinestra; mnuOk is
    // off in key entry and on once a code is loaded.
    void BarraOkAnnulla();
    // The key is about to take the focus in key entry: True sends it on to the
    // description instead (an opener preset the code), which loads the code.
    virtual bool DeviaFocusChiave() { return false; }
    // A key other than F4 pressed in the key field (KeyCode 0 swallows it).
    virtual void TastoChiave(int& KeyCode, int Shift) { (void)KeyCode, (void)Shift; }

    QLineEdit* campoChiave() const { return m_chiave; }
    // The description as a text box (nullptr when the second field is another control).
    QLineEdit* campoDescrizione() const;
    QWidget* campoSecondo() const { return m_descrizione; }
    FormEvents* eventi() const { return m_eventi; }
    // Verifica_campi_obbligatori over fields in screen order, each with its message.
    struct Obbligatorio {
        QLineEdit* campo;
        QString messaggio;
    };
    bool VerificaObbligatori(std::initializer_list<Obbligatorio> campi);
    // Runs a lookup list of a field (F4): the other windows' checks stand aside
    // while it is open. The chosen code, or "" when the list was closed without one.
    static QString ApriListaF4(const std::function<Variant(clsF4Ravo&)>& lista);
    // The open company's connection, for the window's service object.
    static db::ConnectionPtr Connessione();
    // EsisteCodice of a table keyed by one text column ("Nazioni", "Codice Nazione").
    bool EsisteInTabella(const QString& tabella, const QString& colonnaChiave, const QString& codice);
    // The ownership stamp of this window: clientID and the window handle.
    Variant clientID() const;
    qint32 hWnd();

    // Save with the checks of the shape; False (having said why, unless refused) when not stored.
    bool salva();
    // Back to the key with the window cleared, after the question on changes: the
    // record typed again is read anew.
    void Pulisci();

    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void costruisciBarra();
    void toolClick(const QString& nome);
    void modoChiave();
    void modoDati();
    QString nomeModoDescrizione() const;
    void chiave1GotFocus();
    Variant decimaliAmmontari() const;
    void attivaStrumenti(bool cancella, bool nuovo, bool ripristina);
    void tornaAllaChiave();
    void chiaveGotFocus();
    void descrizioneGotFocus();
    void eseguiF4();
    void sposta(bool successivo);
    void letturaFallita(const std::exception& e);
    // "Errore durante la lettura del record." and, on the next line, why.
    void avvisaLetturaFallita(const std::exception& e);
    // "Vuoi mantenere le modifiche?" before leaving a changed row: True to go on.
    bool chiediMantieniModifiche(const QString& domanda, bool validaCampo, bool titoloSemplice = false,
                                 bool annullaProsegue = false);

    QString m_caption;
    QWidget* m_superficie = nullptr;
    QLineEdit* m_chiave = nullptr;
    QWidget* m_descrizione = nullptr;
    QLabel* m_etichetta = nullptr;
    QString m_hintChiave;
    QString m_hintDescrizione;
    FormEvents* m_eventi = nullptr;
    bool m_recordNuovo = false;
    bool m_primaVisualizzazione = true;
    bool m_senzaChiave = false;
    QWidget* m_primoCampo = nullptr;
    QWidget* m_chiave1 = nullptr;
    QString m_hintChiave1;
    bool m_okAnnulla = false;
};

} // namespace ravo::client
