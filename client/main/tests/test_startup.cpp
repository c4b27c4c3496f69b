#include "main/Application.h"
#include "main/frmMain.h"
#include <QLocale>
#include <QMdiArea>
#include <QStatusBar>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ravo;

TEST(Startup, MainWindowShowsAndClosesCleanly) {
    initApplication(*qApp);
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    auto* w = new frmMain;
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    ASSERT_TRUE(w->isVisible());
    ASSERT_NE(w->findChild<QMdiArea*>("mdiArea"), nullptr);
    EXPECT_EQ(w->statusBar()->currentMessage(), QStringLiteral("Pronto"));
    bool destroyed = false;
    QObject::connect(w, &QObject::destroyed, [&] { destroyed = true; });
    QTimer::singleShot(0, w, &QWidget::close);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(destroyed);
}
