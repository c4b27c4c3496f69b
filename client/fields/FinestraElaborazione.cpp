#include "FinestraElaborazione.h"
#include "BarraRecord.h"
#include "FormEvents.h"
#include "common/modRavoClient.h"
#include "controls/modRavoClientFinestre.h"
#include "controls/ActiveBar.h"
#include "controls/StatusBar.h"
#include "modFormattazioneCampi.h"
#include "ui/UserInterface.h"
#include <QGuiApplication>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QToolBar>
#include <algorithm>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;

const QString FinestraElaborazione::kBanda = QStringLiteral("tlbStandard");

namespace {
constexpr qint64 kIntervalloDisegno = 100; // ms between two repaints of the status line
}

FinestraElaborazione::FinestraElaborazione(const QString& nome, const QString& caption, Comando comando,
                                           QWidget* parent, bool superficieAdattata, bool strumentoChiudi)
    : QDialog(parent), m_caption(caption), m_comando(comando) {
    setObjectName(nome);
    setWindowTitle(caption);
    setSizeGripEnabled(false);
    const Cornice cornice = CreaCornice(this, 0, superficieAdattata);
    vsSfondo = cornice.vsSfondo;
    m_superficie = cornice.superficie;
    stbStato = cornice.stbStato;
    stbStato->AddPanel(QStringLiteral("pnlMessaggi"));

    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(kBanda, QStringLiteral("Standard"), BandType::Toolbar);
    if (comando == Comando::Elabora)
        b->addTool(QStringLiteral("mnuElabora"), QStringLiteral("Ela&bora"), QStringLiteral("Elabora"))
            ->setDescription(QStringLiteral("Esegue l'elaborazione"));
    else if (comando == Comando::Stampa)
        b->addTool(QStringLiteral("mnuStampa"), QStringLiteral("&Stampa"), QStringLiteral("Stampa"))
            ->setDescription(QStringLiteral("Stampa"));
    if (comando != Comando::Nessuno) {
        if (strumentoChiudi)
            b->addTool(QStringLiteral("mnuChiudi"), QStringLiteral("&Chiudi"), QStringLiteral("Chiudi"))
                ->setDescription(QStringLiteral("Chiude il form"));
        else
            b->addTool(QStringLiteral("mnuEsci"), QStringLiteral("&Esci"), QStringLiteral("Esci"))
                ->setDescription(QStringLiteral("Chiude il form"));
    }
    acbControlli->attach(static_cast<QWidget*>(this));
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) { toolClick(t); });

    m_eventi = FormEvents::install(this);
    m_eventi->onFormKeyPress([this](int& k) {
        if (k == 13) {
            // The command runs here rather than through the shared key routine, so
            // that an error it raises reaches the program's report.
            k = 0;
            if (m_eventi->ValidateActiveControl()) eseguiComando();
        } else {
            mfc::KeyPressFormElabora(this, k);
        }
    });
    m_ultimoDisegno.start();
}

FinestraElaborazione::~FinestraElaborazione() = default;

FinestraElaborazione::SenzaComandi::SenzaComandi(QWidget* finestra) : m_finestra(finestra) {
    if (!finestra) return;
    QWidget* f = QApplication::focusWidget();
    if (f && finestra->isAncestorOf(f)) m_fuoco = f;
    finestra->setEnabled(false);
}

FinestraElaborazione::SenzaComandi::~SenzaComandi() {
    if (!m_finestra) return;
    m_finestra->setEnabled(true);
    if (m_fuoco && m_fuoco->isEnabled() && m_fuoco->isVisible()) m_fuoco->setFocus(Qt::OtherFocusReason);
}

ActiveBarTool* FinestraElaborazione::Strumento(const QString& nome) const { return acbControlli->Tool(kBanda, nome); }

void FinestraElaborazione::DimensioneSuperficie(int larghezzaTwips, int altezzaTwips) {
    m_dimensioneSuperficie = QSize(mrc::TwipInPixel(larghezzaTwips), mrc::TwipInPixel(altezzaTwips));
    m_superficie->resize(m_dimensioneSuperficie);
}

void FinestraElaborazione::Inizializza(QWidget* primoCampo) {
    m_primoCampo = primoCampo;
    mrc::PosizionaAreaClient(this, vsSfondo, acbControlli);
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    mfc::ImpostaControlliForm(this, 315);
    MsgBar(QString());
}

void FinestraElaborazione::Suggerimento(QWidget* campo, const QString& hint, bool evidenzia) {
    m_eventi->onGotFocus(campo, [this, campo, hint, evidenzia] {
        if (evidenzia && qobject_cast<QLineEdit*>(campo)) mrc::EvidenziaCampo(campo);
        MsgBar(hint);
    });
    if (evidenzia && qobject_cast<QLineEdit*>(campo))
        m_eventi->onLostFocus(campo, [campo] { mrc::RipristinaCampo(campo); });
}

void FinestraElaborazione::MsgBar(const QString& testo, int pausa) {
    StatusBarPanel* p = stbStato->Panel(QStringLiteral("pnlMessaggi"));
    p->setText(mrc::TestoMsgBar(testo, pausa));
    if (m_ultimoDisegno.elapsed() < kIntervalloDisegno) {
        stbStato->update();
        return;
    }
    mfc::ScorriAControlloAttivo();
    stbStato->repaint();
    m_ultimoDisegno.restart();
}

void FinestraElaborazione::toolClick(ActiveBarTool* tool) {
    // The validation of the focused field ran before the click reached the tool.
    const QString& nome = tool->Name();
    if (nome == QLatin1String("mnuEsci") || nome == QLatin1String("mnuChiudi")) {
        mfc::ScaricaForm(this);
        return;
    }
    if (nome == QLatin1String("mnuElabora") || nome == QLatin1String("mnuStampa")) {
        if (!m_eventi->ValidateActiveControl()) return;
        QPointer<QWidget> attivo = m_eventi->activeControl();
        // Each tool runs its own command (a window may carry both).
        if (nome == QLatin1String("mnuElabora")) Elabora();
        else Stampa();
        if (attivo && attivo->isEnabled() && attivo->isVisible()) mfc::EvidenziaControllo(attivo);
    }
}

void FinestraElaborazione::eseguiComando() {
    if (m_comando == Comando::Elabora) Elabora();
    else if (m_comando == Comando::Stampa) Stampa();
}

void FinestraElaborazione::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!m_primaVisualizzazione) return;
    m_primaVisualizzazione = false;
    // Large enough for the whole surface, within the screen.
    const QSize sup = m_dimensioneSuperficie.isValid() ? m_dimensioneSuperficie : m_superficie->size();
    int w = sup.width() + vsSfondo->frameWidth() * 2;
    int h = sup.height() + stbStato->sizeHint().height();
    for (QToolBar* t : findChildren<QToolBar*>()) h += t->sizeHint().height();
    if (const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
        const QRect g = s->availableGeometry();
        w = std::min(w, g.width() - 40);
        h = std::min(h, g.height() - 80);
    }
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        sub->resize(sub->size() - size() + QSize(w, h));
    } else {
        const QSize minimo = minimumSizeHint();
        resize(std::max(w, minimo.width()), std::max(h, minimo.height()));
        mfc::CentraForm(this);
    }
    if (m_primoCampo) m_eventi->FocusDaCodice(m_primoCampo);
}

void FinestraElaborazione::keyPressEvent(QKeyEvent* e) {
    int k = KeyAsciiOf(e);
    if (k == 13) {
        e->accept();
        if (m_eventi->ValidateActiveControl()) eseguiComando();
        return;
    }
    if (k == 27) {
        e->accept();
        mfc::ScaricaForm(this);
        return;
    }
    QDialog::keyPressEvent(e);
}

void FinestraElaborazione::reject() {
    // As a child of the main window the sub-window goes with it.
    QDialog::reject();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
}

} // namespace ravo::client
