#include "cWaitForMDI.h"
#include <QEvent>
#include <QEventLoop>
#include <QMdiSubWindow>

namespace ravo {

namespace {
// Ends the wait when the window (or the sub-window that frames it) closes.
class FineAttesa : public QObject {
public:
    FineAttesa(QEventLoop* loop, bool* fatto) : m_loop(loop), m_fatto(fatto) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        (void)o;
        if (e->type() == QEvent::Close && e->isAccepted()) fine();
        return false;
    }
    void fine() {
        *m_fatto = true;
        m_loop->quit();
    }

private:
    QEventLoop* m_loop;
    bool* m_fatto;
};
} // namespace

void cWaitForMDI::setChildForm(QWidget* Frm) {
    m_frm = Frm;
    m_fatto = false;
    if (!Frm) return;
    QEventLoop attesa;
    FineAttesa filtro(&attesa, &m_fatto);
    QWidget* cornice = qobject_cast<QMdiSubWindow*>(Frm->parentWidget()) ? Frm->parentWidget() : Frm;
    cornice->installEventFilter(&filtro);
    QObject::connect(Frm, &QObject::destroyed, &attesa, [&] { filtro.fine(); });
    if (cornice->isVisible()) attesa.exec();
    if (m_frm) cornice->removeEventFilter(&filtro);
}

} // namespace ravo
