// Answers the next modal window of type W that a test's step opens: the action
// runs on it once it is the active modal window. Never hangs: a window that does
// not come is reported and whatever is modal is closed.
#pragma once
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace ravo::test {

template <class W> void rispondiModale(std::function<void(W*)> azione) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto tentativi = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* f = qobject_cast<W*>(QApplication::activeModalWidget());
        if (!f || !f->isVisible()) {
            if (++*tentativi > 1000) {
                timer->stop();
                timer->deleteLater();
                ADD_FAILURE() << "no modal window opened";
                if (QWidget* m = QApplication::activeModalWidget()) m->close();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        azione(f);
    });
    timer->start();
}

} // namespace ravo::test
