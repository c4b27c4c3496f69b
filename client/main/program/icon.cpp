// ravo-icon: writes the program's icon, as the program draws it, into a hicolor
// icon theme tree for the desktop launcher (<dir>/hicolor/<n>x<n>/apps/ravo.png).
// Run by the build; the install puts the tree under <prefix>/share/icons.
#include "main/Application.h"
#include <QDir>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ravo-icon <dir>\n");
        return 2;
    }
    const QString radice = QString::fromLocal8Bit(argv[1]);
    for (int lato : {16, 24, 32, 48, 64, 128, 256}) {
        const QString cartella = QStringLiteral("%1/hicolor/%2x%2/apps").arg(radice).arg(lato);
        if (!QDir().mkpath(cartella) || !ravo::IconaProgramma(lato).save(cartella + QStringLiteral("/ravo.png"), "PNG")) {
            std::fprintf(stderr, "ravo-icon: cannot write %s\n", qPrintable(cartella));
            return 1;
        }
    }
    return 0;
}
