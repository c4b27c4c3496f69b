#include "TastiDellaFinestra.h"
#include "modRavoClientFinestre.h"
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
        if ((e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) || !o->isWidgetType())
            return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // A plain key (a letter, Delete, Home) is the field's: the window's keys carry a modifier.
        if (!(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) return false;
        QWidget* fuoco = QApplication::focusWidget();
        auto* w = static_cast<QWidget*>(o);
        if (!fuoco || (w != fuoco && !w->isAncestorOf(fuoco))) return false;
        const QKeySequence tasto(k->keyCombination());
        // A key of the table with no tool in reach: the window's all the same, but for the
        // selection of the whole text, which edits nothing.
        if (!TastoDellaFinestra(fuoco, tasto) &&
            !(modRavoClient::TastoDelRecord(tasto) && !k->matches(QKeySequence::SelectAll) &&
              modRavoClient::FinestraConTastiDelRecord(fuoco)))
            return false;
        // The platform asks the focus, then the widgets holding it, whether they take
        // the key before the shortcuts: a key of the window is answered "no" at each.
        if (e->type() == QEvent::ShortcutOverride) {
            e->ignore();
            return true;
        }
        // The key press comes only when no shortcut took the key: its tool is disabled or
        // hidden now, or the window has none on it. It does nothing, rather than edit.
        return w == fuoco;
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
    if (!filtro) filtro = new TastiDellaFinestra(qApp);
    // Installed again it goes first: a key the window keeps reaches no other filter of
    // the program (a window's key handlers, Ctrl+A's selection) as a key to act on.
    qApp->installEventFilter(filtro);
}

} // namespace ravo::client
