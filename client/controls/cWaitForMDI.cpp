#include "cWaitForMDI.h"
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <vector>

namespace ravo {

namespace {
// Ends the wait once the window has really gone: a close that the window refuses
// (its question about unsaved changes answered Cancel) leaves it open and the
// caller keeps waiting. The outcome of a close is known only after the window has
// handled it, so it is looked at once the event is over.
class FineAttesa : public QObject {
public:
    FineAttesa(QEventLoop* loop, bool* fatto, QWidget* frm, QWidget* cornice)
        : m_loop(loop), m_fatto(fatto), m_frm(frm), m_cornice(cornice) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        (void)o;
        if (e->type() == QEvent::Close) QTimer::singleShot(0, this, [this] { verifica(); });
        return false;
    }
    void verifica() {
        if (!m_frm || !m_cornice || m_frm->isHidden() || m_cornice->isHidden()) fine();
    }
    void fine() {
        *m_fatto = true;
        m_loop->quit();
    }

private:
    QEventLoop* m_loop;
    bool* m_fatto;
    QPointer<QWidget> m_frm;
    QPointer<QWidget> m_cornice;
};
} // namespace

void cWaitForMDI::setChildForm(QWidget* Frm, QWidget* chiamante) {
    m_frm = Frm;
    m_fatto = false;
    QPointer<QWidget> c(chiamante);
    // The order of the area's windows as the wait starts: when the child closes, the
    // area gives the activation to a window that is not waiting (one opened before
    // the opener) and raises it over the windows that are.
    std::vector<QPointer<QMdiSubWindow>> pila;
    if (auto* sub = chiamante ? qobject_cast<QMdiSubWindow*>(chiamante->parentWidget()) : nullptr; sub && sub->mdiArea())
        for (QMdiSubWindow* s : sub->mdiArea()->subWindowList(QMdiArea::StackingOrder)) pila.emplace_back(s);
    struct Ritorno {
        QPointer<QWidget>& c;
        const std::vector<QPointer<QMdiSubWindow>>& pila;
        ~Ritorno() {
            if (!c) return;
            c->setEnabled(true);
            auto* sub = qobject_cast<QMdiSubWindow*>(c->parentWidget());
            if (QMdiArea* area = sub ? sub->mdiArea() : nullptr) {
                area->setActiveSubWindow(sub);
                // The windows back in the order the wait found them, the opener in front.
                for (const QPointer<QMdiSubWindow>& s : pila)
                    if (s && s->isVisible()) s->raise();
                sub->raise();
            } else if (c->isWindow()) {
                c->activateWindow();
            }
            // The work area may have made the opener active while it was still
            // disabled (it was the only window left): no field took the focus then,
            // and the activation above changed nothing. The field it had takes it
            // back, or, when that is lost with the disabling, its first field.
            QWidget* fuoco = QApplication::focusWidget();
            if (c->isActiveWindow() && (!fuoco || !c->isAncestorOf(fuoco))) {
                auto puo = [&](QWidget* w) {
                    return w && c->isAncestorOf(w) && w->isEnabled() && w->isVisible() && !w->focusProxy() &&
                           (w->focusPolicy() & Qt::TabFocus);
                };
                QWidget* dove = puo(c->focusWidget()) ? c->focusWidget() : nullptr;
                for (QWidget* w = c->nextInFocusChain(); !dove && w && w != c; w = w->nextInFocusChain())
                    if (puo(w)) dove = w;
                if (dove) dove->setFocus(Qt::TabFocusReason);
            }
        }
    } ritorno{c, pila};
    if (!Frm) return;
    QEventLoop attesa;
    QWidget* cornice = qobject_cast<QMdiSubWindow*>(Frm->parentWidget()) ? Frm->parentWidget() : Frm;
    FineAttesa filtro(&attesa, &m_fatto, Frm, cornice);
    QPointer<QWidget> pc(cornice);
    cornice->installEventFilter(&filtro);
    if (cornice != Frm) Frm->installEventFilter(&filtro);
    QObject::connect(Frm, &QObject::destroyed, &attesa, [&] { filtro.fine(); });
    if (cornice->isVisible()) attesa.exec();
    if (pc) pc->removeEventFilter(&filtro);
    if (m_frm) m_frm->removeEventFilter(&filtro);
}

} // namespace ravo
