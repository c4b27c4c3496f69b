// gtest main for every test program: a QApplication on the offscreen platform so
// widgets, timers and events work headless.
#include "SecondaPostazione.h"
#include <QApplication>
#include <QFont>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The program's font (Arial's metrics at 8 points): windows lay out as they do in the program.
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSize(8);
    QApplication::setFont(f);
    // Started again as another workstation of a test: that body alone.
    if (const int codice = ravo::test::EseguiPostazioneRichiesta(argc, argv); codice >= 0) return codice;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
