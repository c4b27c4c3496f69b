// MontaggioProva: a file or a folder bound over another name for a test's life (mount
// --bind, as root), unmounted at its end; `dove` empty when this machine lets the test
// mount nothing.
#pragma once
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

namespace ravo::test {

struct MontaggioProva {
    QString dove;
    MontaggioProva(const QString& da, const QString& a, bool file) {
        if (file) {
            QFile f(a);
            if (!f.open(QIODevice::WriteOnly)) return;
        } else {
            QDir().mkpath(a);
        }
        if (QProcess::execute(QStringLiteral("mount"), {QStringLiteral("--bind"), da, a}) == 0) dove = a;
    }
    ~MontaggioProva() {
        if (!dove.isEmpty()) QProcess::execute(QStringLiteral("umount"), {dove});
    }
    MontaggioProva(const MontaggioProva&) = delete;
    MontaggioProva& operator=(const MontaggioProva&) = delete;
};

} // namespace ravo::test
