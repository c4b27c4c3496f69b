// Works the row dialog (a DialogoRiga) that a test's next step opens modally: once
// it is the active window the test's steps run in it; a dialog those steps leave
// open is closed and the test fails, so no test hangs on it.
#pragma once
#include "controls/ActiveBar.h"
#include "fields/DialogoRiga.h"
#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace ravo::test {

// A click on a tool of the dialog's band "tlbStandard".
inline void strumentoDialogo(client::DialogoRiga* d, const QString& nome) {
    ActiveBarTool* t = d->acbControlli->Tool(QStringLiteral("tlbStandard"), nome);
    ASSERT_NE(t, nullptr) << nome.toStdString();
    QTest::mouseClick(t->band()->toolBar()->widgetForAction(t->action()), Qt::LeftButton);
    QApplication::processEvents();
}

template <class D> void rispondiDialogo(std::function<void(D*)> passi) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto tentativi = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        if (d && !d->isActiveWindow()) {
            d->activateWindow();
            d = nullptr;
        }
        if (!d) {
            if (++*tentativi > 1000) {
                timer->stop();
                timer->deleteLater();
                ADD_FAILURE() << "no row dialog opened";
                if (QWidget* m = QApplication::activeModalWidget()) m->close();
            }
            return;
        }
        timer->stop();
        timer->deleteLater();
        passi(d);
        if (d->isVisible()) {
            ADD_FAILURE() << "the row dialog is still open";
            static_cast<QDialog*>(d)->done(QDialog::Rejected);
        }
    });
    timer->start();
}

} // namespace ravo::test
