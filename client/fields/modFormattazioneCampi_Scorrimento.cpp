// modFormattazioneCampi: scrolling a window's surface to the focused control,
// the surface's size, the active tab, centring and the active window.
#include "modFormattazioneCampi.h"
#include "FormEvents.h"
#include "controls/modRavoClientFinestre.h"
#include "controls/ActiveBar.h"
#include <QApplication>
#include <QLayout>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <cmath>

namespace ravo::client::modFormattazioneCampi {

// ======== Scrolling, tabs, centring ========

namespace {

int pixelInTwip(int px) { return modRavoClient::PixelInTwip(px); }

const QStringList& nomiEsclusi() {
    static const QStringList n = {
        QStringLiteral("cmdRipristina"), QStringLiteral("cmdNuovo"), QStringLiteral("cmdCancella"),
        QStringLiteral("cmdOk"), QStringLiteral("cmdAnnulla"), QStringLiteral("cmdPre"), QStringLiteral("cmdSuc"),
        QStringLiteral("tlbControlli"), QStringLiteral("cmdFiltra"), QStringLiteral("cmdTutte"),
        QStringLiteral("cmdStampa"), QStringLiteral("cmdOfferta"), QStringLiteral("cmdElaborazioni"),
        QStringLiteral("pnlControlli"), QStringLiteral("cmdFattureDaContratti"), QStringLiteral("cmdSalva"),
        QStringLiteral("cmdEsci"), QStringLiteral("cmdVisMovimenti"), QStringLiteral("cmdPulisci"),
        QStringLiteral("cmdImportaBC"), QStringLiteral("cmdStampaGrafico")};
    return n;
}

// The control holding the focus inside a window: the named control containing the focus widget.
QWidget* controlloAttivo(QWidget* form) {
    QWidget* fw = QApplication::focusWidget();
    if (!fw || !form || !form->isAncestorOf(fw)) return nullptr;
    if (FormEvents* fe = FormEvents::of(fw); fe && fe->form() == form) {
        if (QWidget* c = fe->activeControl()) fw = c;
    }
    // A composite control's inner widget stands for the control.
    for (QWidget* p = fw; p && p != form; p = p->parentWidget())
        if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")) &&
            TipoControllo(p) != Tipo::Altro && TipoControllo(p) != Tipo::Frame &&
            TipoControllo(p) != Tipo::ScrollSurface)
            return p;
    return fw;
}

struct Posizione {
    int y = 0, x = 0, xContenitore = 0;   // twips, relative to the visible part of the surface
};

Posizione posizioneIn(QWidget* c, QScrollArea* sfondo) {
    QWidget* vp = sfondo->viewport();
    Posizione p;
    p.y = pixelInTwip(c->mapTo(vp, QPoint(0, 0)).y());
    p.x = pixelInTwip(c->mapTo(vp, QPoint(0, 0)).x());
    QWidget* cont = c->parentWidget();
    p.xContenitore = cont && (cont == vp || vp->isAncestorOf(cont)) ? pixelInTwip(cont->mapTo(vp, QPoint(0, 0)).x()) : 0;
    return p;
}

// Offsets in twips to pixels, rounded to the nearest pixel either way.
int pixelDi(int twips) { return int(std::lround(double(twips) / pixelInTwip(1))); }

void spostaVerticale(QScrollArea* s, int deltaTwips) {
    s->verticalScrollBar()->setValue(s->verticalScrollBar()->value() + pixelDi(deltaTwips));
}

void spostaOrizzontale(QScrollArea* s, int deltaTwips) {
    s->horizontalScrollBar()->setValue(s->horizontalScrollBar()->value() + pixelDi(deltaTwips));
}

} // namespace

QWidget* FormAttiva() {
    QWidget* fw = QApplication::focusWidget();
    for (QWidget* w = fw; w; w = w->parentWidget())
        if (w->isWindow() || qobject_cast<QMdiSubWindow*>(w->parentWidget())) return w;
    if (QWidget* m = QApplication::activeModalWidget()) return m;
    return QApplication::activeWindow();
}

void RidimensionaSfondo(QWidget* form, bool conToolbar) {
    if (!form) return;
    QWidget* finestra = qobject_cast<QMdiSubWindow*>(form->parentWidget()) ? form->parentWidget() : form;
    if (finestra->isMinimized()) return;
    auto* sfondo = form->findChild<QScrollArea*>(QStringLiteral("vsSfondo"));
    if (!sfondo) return;
    int barra = 0;
    if (conToolbar)
        if (auto* bar = form->findChild<ActiveBar*>(QStringLiteral("acbControlli")))
            if (ActiveBarBand* band = bar->Band(QStringLiteral("tlbStandard")); band && band->widget())
                barra = band->widget()->isVisible() ? band->widget()->height() : 0;
    if (sfondo->parentWidget() && sfondo->parentWidget()->layout() &&
        sfondo->parentWidget()->layout()->indexOf(sfondo) >= 0)
        return;   // the layout already gives the surface the space the toolbar leaves
    const int a = form->height() - barra;
    sfondo->setGeometry(0, barra, form->width(), a > 0 ? a : 0);
}

namespace {

// Brings the form's active control into view. The two callers differ only in the
// margins: the active window's scroll leaves 100 twips above the control and 500 to
// its left; the form's own scroll goes to the control's container.
void scorriAControllo(QWidget* form, bool conMargini) {
    QWidget* c = controlloAttivo(form);
    if (!c || nomiEsclusi().contains(c->objectName())) return;
    auto* s = form->findChild<QScrollArea*>(QStringLiteral("vsSfondo"));
    if (!s || !s->viewport()->isAncestorOf(c)) return;
    const int H = pixelInTwip(s->viewport()->height()), W = pixelInTwip(s->viewport()->width());
    const Posizione p = posizioneIn(c, s);
    if (p.y < 0) spostaVerticale(s, conMargini ? p.y - 100 : p.y);
    else if (p.y > H - 560) spostaVerticale(s, p.y - H + 600);
    if (p.x < 0 || p.x > W - 200) spostaOrizzontale(s, conMargini ? p.x - 500 : p.xContenitore);
}

} // namespace

void ScorriAControlloForm(QWidget* form) { scorriAControllo(form, false); }

void ScorriAControlloAttivo() {
    if (QWidget* form = FormAttiva()) scorriAControllo(form, true);
}

void ImpostaSchedaAttiva(int indice) {
    QWidget* form = FormAttiva();
    if (!form) return;
    QWidget* c = controlloAttivo(form);
    if (c && nomiEsclusi().contains(c->objectName())) return;
    if (auto* tab = form->findChild<QTabWidget*>(QStringLiteral("tabSchede"))) tab->setCurrentIndex(indice - 1);
}

void CentraForm(QWidget* form) {
    if (!form) return;
    QWidget* finestra = qobject_cast<QMdiSubWindow*>(form->parentWidget()) ? form->parentWidget() : form;
    const QScreen* schermo = finestra->screen() ? finestra->screen() : QGuiApplication::primaryScreen();
    if (!schermo) return;
    const QRect g = schermo->geometry();
    const QSize dim = finestra->frameGeometry().size();
    finestra->move((g.width() - dim.width()) / 2, (g.height() - dim.height()) / 2);
}

} // namespace ravo::client::modFormattazioneCampi
