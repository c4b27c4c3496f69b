// Entry point of the program Ravo. It reads no arguments.
#include "main/Application.h"
#include "main/frmMain.h"
#include "main/modRavoClientAzienda.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ravo::initApplication(app);
    ravo::InstallaRisorse();
    int rc = 0;
    {
        ravo::frmMain w;
        w.Form_Load();
        rc = app.exec();
    }
    ravo::client::modRavoClient::RilasciaOggettiGlobali();
    return rc;
}
