#include "SchedeCampi.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace ravo::client {

SchedeCampi::SchedeCampi(QWidget* parent) : QTabWidget(parent) {
    setObjectName(QStringLiteral("tabSchede"));
    // Tab runs through the fields, not through the strip (Ctrl+Tab turns the pages).
    setFocusPolicy(Qt::NoFocus);
    tabBar()->setFocusPolicy(Qt::NoFocus);
    QPointer<SchedeCampi> self(this);
    connect(qApp, &QApplication::focusChanged, this, [self](QWidget*, QWidget* ora) {
        if (!self || !ora) return;
        const int i = self->PaginaDi(ora);
        if (i >= 0 && i != self->currentIndex()) self->setCurrentIndex(i);
    });
    // Before the window's own key handling: Tab must not skip the pages behind.
    qApp->installEventFilter(this);
}

int SchedeCampi::PaginaDi(const QWidget* w) const {
    for (int i = 0; i < count(); ++i)
        if (QWidget* p = widget(i); p && (p == w || p->isAncestorOf(w))) return i;
    return -1;
}

QWidget* SchedeCampi::prossimoCampo(QWidget* da, bool avanti) const {
    QWidget* finestra = window();
    QWidget* w = da;
    for (int guardia = 0; guardia < 10000; ++guardia) {
        w = avanti ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == da) return nullptr;
        if (!finestra->isAncestorOf(w) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            continue;
        const int pagina = PaginaDi(w);
        // A field on a page behind shows once its page comes to the front.
        const bool visibile = pagina >= 0 ? w->isVisibleTo(widget(pagina)) && isVisibleTo(finestra)
                                          : w->isVisibleTo(finestra);
        if (visibile) return w;
    }
    return nullptr;
}

bool SchedeCampi::eventFilter(QObject* o, QEvent* e) {
    if (e->type() != QEvent::KeyPress || !isVisible()) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    if ((k->key() != Qt::Key_Tab && k->key() != Qt::Key_Backtab) || (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    QWidget* attivo = QApplication::focusWidget();
    if (!attivo || o != attivo || !window()->isAncestorOf(attivo)) return false;
    // Controls that use Tab themselves keep it.
    if (auto* p = qobject_cast<QPlainTextEdit*>(attivo); p && !p->tabChangesFocus()) return false;
    if (auto* t = qobject_cast<QTextEdit*>(attivo); t && !t->tabChangesFocus()) return false;
    if (auto* v = qobject_cast<QAbstractItemView*>(attivo); v && v->tabKeyNavigation()) return false;
    const bool avanti = k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier);
    QWidget* dopo = prossimoCampo(attivo, avanti);
    if (!dopo) return false;
    const int pagina = PaginaDi(dopo);
    if (pagina < 0 || pagina == currentIndex()) return false;
    // The field left is checked while it still shows; a refusal keeps the focus there.
    dopo->setFocus(avanti ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

} // namespace ravo::client
