// Answers the next modal window of type W that a test's step opens: the action
// runs on it once it is the active modal window. Never hangs: a window that does
// not come is reported and whatever is modal is closed; one the action leaves open
// (an assertion that stopped it half way) is reported and closed too.
#pragma once
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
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
        // On a bare X server nothing activates it: asked, and answered only once active, so
        // the activation's own focus does not land after the action's.
        if (f && f->isVisible() && !f->isActiveWindow()) {
            f->activateWindow();
            f = nullptr;
        }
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
        QPointer<W> aperta(f);
        azione(f);
        if (aperta && aperta->isVisible() && !QTest::qWaitFor([&] { return !aperta || !aperta->isVisible(); }, 2000)) {
            ADD_FAILURE() << "the modal window stayed open after its answer";
            if (auto* d = qobject_cast<QDialog*>(aperta.data()))
                d->done(QDialog::Rejected);
            else
                aperta->close();
        }
    });
    timer->start();
}

} // namespace ravo::test
