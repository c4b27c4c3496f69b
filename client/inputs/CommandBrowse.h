// CommandBrowse: the web-page button beside the web-address field of the registry
// windows. Its pop-up opens the record's address (in the program's own browser
// window when the record has an auto-fill script, which then fills and submits the
// page's log-in), lists the objects of the page into a text file, or edits the
// record's script. Scripts are memo values of the company's settings store.
#pragma once
#include "PaginaWeb.h"
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLineEdit;
class QMenu;
class QTextStream;
class QTimer;
class QToolButton;

namespace ravo {
class clsRiferimentiStandard;
}

namespace ravo::client {

// The values of the placeholders for one run, read from the bound boxes when the
// command starts (nullopt: no box bound).
struct ValoriSegnaposto {
    std::optional<QString> user, password, pin;
};

class CommandBrowse : public QWidget {
    Q_OBJECT
public:
    explicit CommandBrowse(QWidget* parent = nullptr);
    ~CommandBrowse() override;

    // Bound by the host at every focus; read only when a command runs.
    void setTextboxIndirizzo(QLineEdit* t) { m_indirizzo = t; }
    void setTextboxChiave1(QLineEdit* t) { m_chiave1 = t; }
    void setNomeScript(const QString& v) { m_nomeScript = v; }
    void setTextboxUser(QLineEdit* t) { m_user = t; }
    void setTextboxPassword(QLineEdit* t) { m_password = t; }
    void setTextboxPIN(QLineEdit* t) { m_pin = t; }
    // The host's settings store (its connection set); not owned.
    void setobjRiferimentiStandard(clsRiferimentiStandard* r) { m_riferimenti = r; }
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool v);
    QString Tag() const;
    void SetTag(const QString& v);

    void mnuBrowse_Click();
    void mnuElencoOggetti_Click();
    void mnuScript_Click();

    // The script key: NomeScript and the code box's text.
    QString ChiaveScript() const;
    // What a value token stands for: the placeholders (any case) the bound boxes'
    // text, any other token itself. A placeholder whose box is unbound raises 91.
    QString ValoreVariabile(const QString& token) const;
    static QString ValoreVariabile(const QString& token, const ValoriSegnaposto& valori);
    // The placeholder legend of the bound boxes, one line each.
    QString ElencoVariabili() const;

    // One script run on a document: lines cut at CR LF; an error stops the run and
    // raises, with the line being run in `istruzione`.
    static void EseguiIstruzioni(FinestraBrowser& browser, DocumentoPagina& documento, const QString& script,
                                 const ValoriSegnaposto& valori, std::optional<QString>& istruzione);

    // The walkers: every matching element of the document and of its reachable frames.
    static void ImpostaValoreOggetto(DocumentoPagina& documento, const QString& nome, const QString& valore);
    static void CliccaOggetto(DocumentoPagina& documento, const QString& nome);
    static void CliccaSubmit(DocumentoPagina& documento, const QString& nome);
    static bool IsOggettoPassword(const OggettoPagina& o);
    static bool IsOggettoText(const OggettoPagina& o);
    static bool IsOggettoButton(const OggettoPagina& o);
    static bool IsOggettoImage(const OggettoPagina& o);
    static bool IsOggettoSubmit(const OggettoPagina& o);
    // The object list of a document and its frames, one blank deeper per frame
    // level. Password fields, and any field holding one of `segreti`, are listed
    // without their value. True when a line was written.
    static bool GeneraMappaDocumento(QTextStream& out, int level, DocumentoPagina& documento,
                                     const QStringList& segreti = {});

    // The address to open: trimmed, "http://" added when it names no scheme; an
    // invalid QUrl when it is no http or https address with a host.
    static QUrl IndirizzoWeb(const QString& testo);
    static QString FileElencoOggetti();

    // The program's browser window for one command (installed at start-up).
    using ApriBrowserFn = std::function<std::shared_ptr<FinestraBrowser>(const QUrl& indirizzo, QWidget* owner)>;
    static ApriBrowserFn ApriBrowser;
    // A wait that lets the page work (Sleep, busy page); tests put a recorder.
    static std::function<void(int millisecondi)> Attendi;
    // How long a run waits for a busy page.
    static int TimeoutPaginaSecondi;

    // The delay between a command and its run (2000 ms).
    void setIntervalloLancio(int ms);

    QMenu* mnuPopup;
    QAction* mnuBrowse;
    QAction* mnuSep;
    QAction* mnuElencoOggetti;
    QAction* mnuScript;
    QTimer* tmrLanciaScript;
    QTimer* tmrLanciaMappa;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Lancio {
        std::shared_ptr<FinestraBrowser> browser;
        QString script;
        ValoriSegnaposto valori;
        QElapsedTimer avvio;
    };
    void esegui(const QString& titolo, const std::function<void()>& comando);
    // The address of the box, or an invalid QUrl after a message.
    QUrl indirizzoVerificato(const QString& titolo);
    QString leggiScript(const QString& chiave);
    ValoriSegnaposto valoriAttuali() const;
    // Opens the command's own browser window and queues its run.
    void accoda(std::deque<Lancio>& coda, QTimer* timer, const QUrl& indirizzo, const QString& script);
    void scaduto(std::deque<Lancio>& coda, QTimer* timer, void (CommandBrowse::*esegui)(Lancio&));
    void EseguiScript(Lancio& l);
    void CreaElencoOggetti(Lancio& l);

    QToolButton* cmdBrowse;
    QPointer<QLineEdit> m_indirizzo, m_chiave1, m_user, m_password, m_pin;
    QString m_nomeScript;
    clsRiferimentiStandard* m_riferimenti = nullptr;
    QString m_chiaveCorrente, m_scriptCorrente;
    std::deque<Lancio> m_script, m_elenchi;
    int m_intervallo = 2000;
};

// Waits while the page is busy, at most TimeoutPaginaSecondi; raises when it
// is still busy then.
void AttendiPagina(FinestraBrowser& browser);

} // namespace ravo::client
