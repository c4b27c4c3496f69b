#include "SchedeCampi.h"
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTextEdit>

namespace ravo::client {

namespace {

// The tab strip draws the letter each title marks, which its text no longer holds
// (the tab's data keeps its place).
class BarraSchede : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter p(this);
        const int attiva = currentIndex();
        for (int i = 0; i < count(); ++i)
            if (i != attiva) disegna(p, i);
        if (attiva >= 0) disegna(p, attiva);
    }

private:
    void disegna(QStylePainter& p, int i) {
        QStyleOptionTab opt;
        initStyleOption(&opt, i);
        bool ok = false;
        const int posto = tabData(i).toInt(&ok);
        // An elided title keeps no letter.
        if (ok && posto >= 0 && opt.text == tabText(i)) opt.text.insert(posto, QLatin1Char('&'));
        p.drawControl(QStyle::CE_TabBarTab, opt);
    }
};

} // namespace

SchedeCampi::SchedeCampi(QWidget* parent) : QTabWidget(parent) {
    setObjectName(QStringLiteral("tabSchede"));
    auto* barra = new BarraSchede(this);
    // As the strip the tab widget makes itself; its scroll buttons take no focus.
    barra->setDrawBase(false);
    for (QWidget* b : barra->findChildren<QWidget*>()) b->setFocusPolicy(Qt::NoFocus);
    setTabBar(barra);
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

void SchedeCampi::tabInserted(int index) {
    QTabWidget::tabInserted(index);
    // The marked letter leaves the text (the strip would make it a shortcut of the
    // whole frame) for the tab's data.
    const QString titolo = tabText(index);
    QString testo;
    int posto = -1;
    for (qsizetype i = 0; i < titolo.size(); ++i) {
        if (titolo.at(i) == QLatin1Char('&') && i + 1 < titolo.size()) {
            ++i;
            if (titolo.at(i) != QLatin1Char('&') && posto < 0) posto = int(testo.size());
        }
        testo += titolo.at(i);
    }
    if (testo.size() == titolo.size()) return;
    tabBar()->setTabData(index, posto);
    setTabText(index, testo);
}

int SchedeCampi::paginaDelTasto(const QKeyEvent* k) const {
    const Qt::KeyboardModifiers mod = k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    const int n = count();
    if (n < 2) return -1;
    const int ora = currentIndex();
    // The next or the previous page that is enabled (none: the key is left alone).
    const auto accanto = [&](int passo) {
        for (int i = 1; i < n; ++i) {
            const int p = (ora + passo * i + n * i) % n;
            if (isTabEnabled(p)) return p;
        }
        return -1;
    };
    if (mod == Qt::ControlModifier && (k->key() == Qt::Key_Tab || k->key() == Qt::Key_PageDown)) return accanto(1);
    if ((mod == (Qt::ControlModifier | Qt::ShiftModifier) && (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab)) ||
        (mod == Qt::ControlModifier && k->key() == Qt::Key_PageUp))
        return accanto(-1);
    if (mod == Qt::AltModifier && k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z) {
        const QChar lettera = QChar(u'a' + (k->key() - Qt::Key_A));
        for (int i = 0; i < n; ++i) {
            bool ok = false;
            const int posto = tabBar()->tabData(i).toInt(&ok);
            if (ok && posto >= 0 && posto < tabText(i).size() && tabText(i).at(posto).toLower() == lettera &&
                isTabEnabled(i))
                return i;
        }
    }
    return -1;
}

void SchedeCampi::mostraPagina(int pagina) {
    QWidget* p = widget(pagina);
    if (!p) return;
    setCurrentIndex(pagina);
    // The page's first field in the window's tab order, counted from the window's
    // start (a field the window placed in the order before the page itself comes
    // first); the field left is checked as for any move of the focus, and a refusal
    // keeps the focus and its page.
    QWidget* inizio = window();
    for (QWidget* w = inizio->nextInFocusChain(); w && w != inizio; w = w->nextInFocusChain()) {
        if (!p->isAncestorOf(w)) continue;
        if (w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() && w->isVisibleTo(p)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool SchedeCampi::eventFilter(QObject* o, QEvent* e) {
    if ((e->type() != QEvent::KeyPress && e->type() != QEvent::ShortcutOverride) || !isVisible()) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    QWidget* fuoco = QApplication::focusWidget();
    if (fuoco && o == fuoco && window()->isAncestorOf(fuoco)) {
        const int pagina = paginaDelTasto(k);
        if (pagina >= 0) {
            // The key is the pages': no shortcut of the frame (the child windows'
            // Ctrl+Tab) takes it first.
            if (e->type() == QEvent::ShortcutOverride) {
                e->accept();
                return true;
            }
            mostraPagina(pagina);
            return true;
        }
    }
    if (e->type() != QEvent::KeyPress) return false;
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
