// The folder a window test saves its pictures in: "finestre/<platform>" beside the
// test program, made when missing, so a program's X11 run keeps its pictures apart
// from those of its offscreen run.
#pragma once
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QString>

namespace ravo::test {

inline QString CartellaImmagini() {
    const QString cartella =
        QCoreApplication::applicationDirPath() + QStringLiteral("/finestre/") + QGuiApplication::platformName();
    QDir().mkpath(cartella);
    return cartella;
}

} // namespace ravo::test
