/*
 * Builds a tree window whose tools are filled in by a derived class, and handles its first show,
 * its messages, its print dialog and its closing. The constructor creates the widgets and an empty
 * band; the derived class adds its tools through Banda and then calls CompletaBarra, which
 * attaches the bar and routes its clicks to StrumentoFinestra. The name and width given to the
 * constructor are kept for later: the name until Stampa asks FormRegistry for the dialog, the
 * width until the first show.
 */
#include "FinestraAlbero.h"
#include "ImmaginiAlbero.h"
#include "common/modComuniRavo.h"
#include "controls/ActiveBar.h"
#include "controls/FormRegistry.h"
#include "controls/StatusBar.h"
#include "controls/TreeView.h"
#include "controls/modRavoClientFinestre.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <memory>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

namespace {
const QString kBanda = QStringLiteral("tlbStandard");
}

// The pointer is tied to the object's life, so every way out of the enclosing block, an early
// return included, restores it.
ClessidraAlbero::ClessidraAlbero() { mcr::MousePointerClessidra(); }
ClessidraAlbero::~ClessidraAlbero() { mcr::MousePointerDefault(); }

FinestraAlbero::FinestraAlbero(const QString& nome, const QString& caption, const QString& nomeAlbero,
                               const QString& pannello, int larghezzaTwips, bool adattaLarghezza,
                               const QString& stampa, QWidget* parent)
    : QWidget(parent), m_stampa(stampa), m_larghezza(larghezzaTwips), m_adattaLarghezza(adattaLarghezza) {
    setObjectName(nome);
    setWindowTitle(caption);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    albero = new TreeView(this);
    albero->setObjectName(nomeAlbero);
    albero->setImageList(ImmaginiAlbero());
    lay->addWidget(albero, 1);
    stbStato = new StatusBar(this);
    stbStato->setObjectName(QStringLiteral("stbStato"));
    stbStato->AddPanel(pannello);
    lay->addWidget(stbStato);
    acbControlli = new ActiveBar(this);
    acbControlli->addBand(kBanda, QStringLiteral("Standard"), BandType::Toolbar);
    eventi = FormEvents::install(this);
    resize(mrc::TwipInPixel(larghezzaTwips), mrc::TwipInPixel(6000));
}

ActiveBarBand* FinestraAlbero::Banda() const { return acbControlli->Band(kBanda); }

// Call it after the tools are in the band: the lookup of mnuStampa finds only what has been added,
// and a window without that tool is simply passed over.
void FinestraAlbero::CompletaBarra() {
    acbControlli->attach(static_cast<QWidget*>(this));
    mrc::PosizionaAreaClient(this, albero, acbControlli);
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    // The print dialog belongs to the listing prints: usable only when it is in the build.
    if (ActiveBarTool* t = Banda()->Tool(QStringLiteral("mnuStampa"))) t->setEnabled(FormRegistry::Exists(m_stampa));
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) { StrumentoFinestra(t->Name()); });
}

void FinestraAlbero::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!m_primaVisualizzazione) return;
    // Cleared before the parent is tested, so the sizing is tried at the first show only and a
    // later show keeps the size the user has given.
    m_primaVisualizzazione = false;
    // The layout gives the tree the room the toolbar and the status bar leave.
    if (qobject_cast<QMdiSubWindow*>(parentWidget())) {
        mrc::DimensionaForm(this, m_adattaLarghezza, false);
        parentWidget()->resize(mrc::TwipInPixel(m_larghezza), parentWidget()->height());
    }
}

void FinestraAlbero::MsgBar(const QString& rsMsg, int rPauseFlag) {
    mfc::ScorriAControlloAttivo();
    stbStato->MsgBar(rsMsg, rPauseFlag);
}

// The inner block ends the hourglass before the modal dialog opens. A dialog that could not be
// created leaves f null and nothing is shown; otherwise f owns it and deletes it once MostraModale
// returns.
void FinestraAlbero::Stampa() {
    std::unique_ptr<QWidget> f;
    {
        ClessidraAlbero cl;
        f.reset(FormRegistry::Create(m_stampa));
    }
    if (f) mrc::MostraModale(f.get());
}

void FinestraAlbero::Esci() { mfc::ScaricaForm(this); }

} // namespace ravo::client
