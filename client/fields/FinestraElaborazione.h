// FinestraElaborazione: the frame of the processing windows (a batch job run
// from a few fields, or a listing printed from its selections). The scrolling
// surface "vsSfondo" holds the window's fields, the status bar "stbStato" its
// messages (panel "pnlMessaggi"), the toolbar "acbControlli" the tools
// mnuElabora (or mnuStampa for a listing) and mnuEsci.
//
// A tool click runs the pending validation of the focused field first (a
// refused value ends the click); mnuElabora then validates once more and runs
// Elabora, mnuStampa runs Stampa, mnuEsci closes; a window may add tools of its
// own to the band and handle their clicks. Enter validates and runs the
// window's command, Esc closes the window. An error raised by the command goes
// on to the program's report of unhandled errors.
//
// The frame is a QDialog: the dispatcher shows it modally, and it serves as a
// child of the main window too, where closing closes its sub-window.
//
// MsgBar is the status line that the services write while they work: the text
// is set at once, the bar repainted at most every 100 ms (a run writing a text
// per line would otherwise spend its time painting); the last text always
// shows, at the latest when the events run again.
#pragma once
#include "core/modRavoServer.h"
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QSize>
#include <QString>

class QScrollArea;

namespace ravo {
class ActiveBar;
class ActiveBarTool;
class StatusBar;
}

namespace ravo::client {

class FormEvents;

class FinestraElaborazione : public QDialog, public modRavoServer::BarraStato {
    Q_OBJECT
public:
    // Nessuno: a window of tools of its own (a proposal to review and post): the
    // band starts empty, the window adds its tools and its closing tool, and Enter
    // runs nothing.
    enum class Comando { Elabora, Stampa, Nessuno };

    // nome: the window class ("frmCompattamentoPrimaNota"); caption: its title.
    // superficieAdattata: the surface follows the window's size (a window whose
    // grid takes the room left), instead of keeping its own and scrolling.
    // strumentoChiudi: the closing tool is mnuChiudi ("&Chiudi") in place of mnuEsci.
    FinestraElaborazione(const QString& nome, const QString& caption, Comando comando = Comando::Elabora,
                         QWidget* parent = nullptr, bool superficieAdattata = false, bool strumentoChiudi = false);
    ~FinestraElaborazione() override;

    // The window's command (Enter and the toolbar call them); a window overrides
    // the one its tool runs.
    Q_INVOKABLE virtual void Elabora() {}
    Q_INVOKABLE virtual void Stampa() {}

    // Panel 1: "Pronto" for an empty text, ", attendere..." added for the flag -1
    // (True), else the text alone. The focused control is kept in view first.
    void MsgBar(const QString& testo, int pausa) override;
    void MsgBar(const QString& testo) { MsgBar(testo, 0); }

    // The command's tool ("mnuElabora" or "mnuStampa") and the closing tool.
    ActiveBarTool* Strumento(const QString& nome) const;

    ActiveBar* acbControlli = nullptr;
    QScrollArea* vsSfondo = nullptr;
    StatusBar* stbStato = nullptr;

    // The band of the toolbar ("tlbStandard").
    static const QString kBanda;

    // The window disabled while a run holds it, so that it takes no command
    // meanwhile; enabled again when this goes (an exception too), the focus back in
    // the field that had it: a window disabled loses its focus for good, and the
    // user's keys would go nowhere.
    class SenzaComandi {
    public:
        explicit SenzaComandi(QWidget* finestra);
        ~SenzaComandi();
        SenzaComandi(const SenzaComandi&) = delete;
        SenzaComandi& operator=(const SenzaComandi&) = delete;

    private:
        QPointer<QWidget> m_finestra, m_fuoco;
    };

protected:
    // The surface for the window's fields, in twips from its top left.
    QWidget* superficie() const { return m_superficie; }
    // Sets the surface's size in twips; the window opens large enough to show it whole
    // (screen permitting). An adapted surface opens at that size and then follows the window.
    void DimensioneSuperficie(int larghezzaTwips, int altezzaTwips);
    FormEvents* eventi() const { return m_eventi; }
    // The command Enter runs, for a window that built its own band (Nessuno).
    void ImpostaComando(Comando comando) { m_comando = comando; }

    // Call at the end of the window's constructor, once its fields exist: screen
    // fonts and heights, the tools' shortcuts, the first field to take the focus.
    void Inizializza(QWidget* primoCampo);

    // A field's status-line hint on entry, with the highlight of a text field
    // (restored on leaving).
    void Suggerimento(QWidget* campo, const QString& hint, bool evidenzia = true);

    void showEvent(QShowEvent* e) override;
    // Enter and Esc when no field holds the focus (a window without fields).
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    void toolClick(ActiveBarTool* tool);
    void eseguiComando();

    QString m_caption;
    Comando m_comando;
    QWidget* m_superficie = nullptr;
    FormEvents* m_eventi = nullptr;
    QWidget* m_primoCampo = nullptr;
    bool m_primaVisualizzazione = true;
    QSize m_dimensioneSuperficie;
    QElapsedTimer m_ultimoDisegno;
};

} // namespace ravo::client
