#include "frmMain.h"
#include <QMdiArea>
#include <QStatusBar>

namespace ravo {

frmMain::frmMain(QWidget* parent) : QMainWindow(parent), m_mdi(new QMdiArea(this)) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Ravo"));
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdi);
    statusBar()->setObjectName(QStringLiteral("staBarraStato"));
    statusBar()->showMessage(QStringLiteral("Pronto"));
    resize(1024, 700);
}

} // namespace ravo
