// gtest main for every test program: a QApplication on the offscreen platform so
// widgets, timers and events work headless.
#include "AvvioProgrammaTest.h"
#include "LimiteFinestreModali.h"
#include "ui/ScriptedUserInterface.h"
#include "ui/UiDefaults.h"
#include <QApplication>
#include <QFont>
#include <QStandardPaths>
#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings and data a test writes go to the test folders (~/.qttest), never to
    // the settings of the program the developer uses on this machine.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    // A run meant for one platform (the X11 runs) fails when Qt gave it another: a run
    // that fell back to offscreen would pass without testing what it is for.
    if (const QString attesa = qEnvironmentVariable("RAVO_TEST_PIATTAFORMA");
        !attesa.isEmpty() && QGuiApplication::platformName() != attesa) {
        fprintf(stderr, "test_main: the platform is \"%s\", not \"%s\" as this run needs\n",
                qPrintable(QGuiApplication::platformName()), qPrintable(attesa));
        return 1;
    }
    // The program's font (Arial's metrics at 8 points): windows lay out as they do in the program.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(8);
    QApplication::setFont(f);
    // Started again as another workstation of a test: that body alone (which keeps
    // its questions inside a transaction and hands them back to the test).
    ravo::test::ControllaDomandeInTransazione(false);
    if (const int codice = ravo::test::EseguiPostazioneRichiesta(argc, argv); codice >= 0) return codice;
    ::testing::InitGoogleTest(&argc, argv);
    ravo::test::ControllaDomandeInTransazione(true);
    // A test without a scripted interface of its own has its boxes checked too.
    static ravo::ScriptedUserInterface predefinita;
    ravo::setUserInterface(nullptr);
    ravo::setDefaultUserInterface(&predefinita);
    ravo::test::AvviaLimiteFinestreModali();
    return RUN_ALL_TESTS();
}
