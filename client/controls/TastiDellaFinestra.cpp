#include "TastiDellaFinestra.h"
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>

namespace ravo::client {

namespace {

class TastiDellaFinestra : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* o, QEvent* e) override {
        // The platform asks the focus, then the widgets holding it, whether they take
        // the key before the shortcuts: a key of the window is answered "no" at each.
        if (e->type() != QEvent::ShortcutOverride || !o->isWidgetType()) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // A plain key (a letter, Delete, Home) is the field's: the window's keys carry a modifier.
        if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return false;
        QWidget* fuoco = QApplication::focusWidget();
        auto* w = static_cast<QWidget*>(o);
        if (!fuoco || (w != fuoco && !w->isAncestorOf(fuoco))) return false;
        if (!TastoDellaFinestra(fuoco, QKeySequence(k->keyCombination()))) return false;
        e->ignore();
        return true;
    }
};

} // namespace

bool TastoDellaFinestra(const QWidget* fuoco, const QKeySequence& tasto) {
    for (const QWidget* w = fuoco; w; w = w->isWindow() ? nullptr : w->parentWidget())
        for (const QAction* a : w->actions()) {
            if (a->shortcutContext() == Qt::WidgetShortcut && w != fuoco) continue;
            if (a->shortcuts().contains(tasto)) return true;
        }
    return false;
}

void InstallaTastiDellaFinestra() {
    static TastiDellaFinestra* filtro = nullptr;
    if (filtro) return;
    filtro = new TastiDellaFinestra(qApp);
    qApp->installEventFilter(filtro);
}

} // namespace ravo::client
