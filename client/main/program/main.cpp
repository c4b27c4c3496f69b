// Entry point of the program Ravo. It reads no arguments.
#include "main/Application.h"
#include "main/frmMain.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ravo::initApplication(app);
    ravo::frmMain w;
    w.show();
    return app.exec();
}
