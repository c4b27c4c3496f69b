/*
 * Builds the parts that record windows have in common, the standard toolbar and the scrolling
 * frame, and wraps the way they save. The two save functions are made to nest: InTransazione,
 * called within the salva given to SalvaConAvviso, undoes the writes and lets the error through,
 * and SalvaConAvviso turns it into a message. The toolbar and the function that sets its tools
 * agree only through the band and tool names. Nothing is kept here between calls; the transaction
 * is that of the program's shared clsDB.
 */
#include "BarraRecord.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/StatusBar.h"
#include "core/TestoErrore.h"
#include "core/clsDB.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

namespace ravo::client {

namespace {
const QString kBanda = QStringLiteral("tlbStandard");
}

ActiveBar* BarraStandardRecord(QWidget* finestra) {
    auto* barra = new ActiveBar(finestra);
    ActiveBarBand* b = barra->addBand(kBanda, QStringLiteral("Standard"), BandType::Toolbar);
    struct Voce { const char* nome; const char* caption; const char* breve; const char* lungo; };
    // An entry without a name is a separator. The order of the entries is the order on the
    // toolbar.
    static const Voce voci[] = {
        {"mnuPrecedente", "&Prec.", "Precedente", "Passa al record precedente"},
        {"mnuSuccessivo", "S&ucc.", "Successivo", "Passa al record successivo"},
        {nullptr, nullptr, nullptr, nullptr},
        {"mnuNuovo", "&Nuovo", "Salva e nuovo", "Salva e crea un nuovo record"},
        {"mnuCancella", "Canc&ella", "Cancella il record", "Cancella il record"},
        {"mnuRipristina", "&Ripristina", "Ripristina", "Ripristina il record"},
        {"mnuRitorno", "Ritorno", "", ""},
        {nullptr, nullptr, nullptr, nullptr},
        {"mnuGuidaInLinea", "&Guida in linea", "Guida in linea", ""},
    };
    for (const Voce& v : voci) {
        if (!v.nome) {
            b->addSeparator();
            continue;
        }
        ActiveBarTool* t = b->addTool(QString::fromUtf8(v.nome), QString::fromUtf8(v.caption), QString::fromUtf8(v.breve));
        t->setDescription(QString::fromUtf8(v.lungo));
    }
    b->Tool(QStringLiteral("mnuRitorno"))->setVisible(false);
    return barra;
}

void AttivaStrumentiRecord(ActiveBar* barra, bool cancella, bool nuovo, bool ripristina) {
    barra->Tool(kBanda, QStringLiteral("mnuCancella"))->setEnabled(cancella);
    barra->Tool(kBanda, QStringLiteral("mnuNuovo"))->setEnabled(nuovo);
    barra->Tool(kBanda, QStringLiteral("mnuRipristina"))->setEnabled(ripristina);
}

bool InTransazione(const std::function<bool()>& scrivi) {
    clsDB& db = *modRavoClient::objDB;
    db.Begin_Transazione();
    bool scritto = false;
    try {
        scritto = scrivi();
    } catch (...) {
        // The rollback comes before the error passes on, so whoever catches it finds no
        // transaction open.
        db.Rollback_Transazione();
        throw;
    }
    if (scritto) db.Commit_Transazione();
    else db.Rollback_Transazione();
    return scritto;
}

bool SalvaConAvviso(QWidget* finestra, const std::function<bool(bool& Cancel)>& salva, const QString& messaggio) {
    bool Cancel = false;
    bool scritto = false;
    QString causa;
    try {
        scritto = salva(Cancel);
    } catch (const std::exception& e) {
        scritto = false;
        // salva may have set Cancel before failing; left true, the error would pass for a refusal
        // and nothing would be said.
        Cancel = false;
        // A cause the user can act on (a full disk...) goes on the next line.
        if (CausaPerUtente(e)) causa = TestoErrore(e);
    }
    // Before any message, so that the box does not appear under the hourglass; a refusal and a
    // success pass here too.
    ui().SetHourglass(false);
    if (scritto || Cancel) return scritto;
    Beep();
    MsgBox(causa.isEmpty() ? messaggio : messaggio + QLatin1Char('\r') + causa, vbExclamation, finestra->windowTitle());
    return false;
}

Cornice CreaCornice(QWidget* finestra, int pannelli, bool superficieAdattata) {
    Cornice c;
    c.layout = new QVBoxLayout(finestra);
    c.layout->setContentsMargins(0, 0, 0, 0);
    c.layout->setSpacing(0);
    c.vsSfondo = new QScrollArea(finestra);
    c.vsSfondo->setObjectName(QStringLiteral("vsSfondo"));
    c.vsSfondo->setFrameShape(QFrame::NoFrame);
    c.vsSfondo->setWidgetResizable(superficieAdattata);
    // The background scrolls by itself: Tab runs through the fields, never onto it.
    c.vsSfondo->setFocusPolicy(Qt::NoFocus);
    // Created without a parent: setWidget below hands it to the scroll area, which then owns it.
    c.superficie = new QWidget;
    c.superficie->setAutoFillBackground(true);
    c.vsSfondo->setWidget(c.superficie);
    // The stretch of 1 gives the spare height to the scroll area; the status bar keeps its own.
    c.layout->addWidget(c.vsSfondo, 1);
    c.stbStato = new StatusBar(finestra);
    c.stbStato->setObjectName(QStringLiteral("stbStato"));
    for (int i = 0; i < pannelli; ++i) c.stbStato->AddPanel();
    c.layout->addWidget(c.stbStato);
    return c;
}

} // namespace ravo::client
