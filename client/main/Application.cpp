#include "Application.h"
#include "QtUserInterface.h"
#include <QLocale>

namespace ravo {

void initApplication(QApplication& app) {
    QApplication::setOrganizationName(QStringLiteral("Ravo"));
    QApplication::setApplicationName(QStringLiteral("Ravo"));
    // The system's formats are the Italian ones whatever the workstation says:
    // decimal ",", thousands ".", dates dd/MM/yyyy. The runtime never reads the
    // process locale; this only makes Qt's own widgets agree with it.
    QLocale it(QLocale::Italian, QLocale::Italy);
    QLocale::setDefault(it);
    static QtUserInterface qtUi;
    setUserInterface(&qtUi);
    (void)app;
}

} // namespace ravo
