// The program's own message box answered as the user does: once it shows, `guarda`
// sees it and the key goes to its focused button.
#pragma once
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

namespace ravo::test {

class AlBoxDelProgramma {
public:
    AlBoxDelProgramma(Qt::Key tasto, Qt::KeyboardModifiers mod, std::function<void(QMessageBox*)> guarda) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this, tasto, mod, guarda] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            m_timer.stop();
            if (guarda) guarda(box);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, tasto, mod);
        });
        m_timer.start();
    }

private:
    QTimer m_timer;
};

} // namespace ravo::test
