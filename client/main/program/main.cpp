// Entry point of the program Ravo. It reads no arguments.
#include "main/Application.h"
#include "main/frmMain.h"
#include "main/modRavoClientAzienda.h"
#include "print/Anteprime.h"
#include "runtime/RuntimeError.h"

int main(int argc, char** argv) {
    ravo::RavoApplication app(argc, argv);
    ravo::initApplication(app);
    ravo::InstallaRisorse();
    // The print object's preview windows.
    ravo::client::print::InstallaAnteprime();
    int rc = 0;
    {
        ravo::frmMain w;
        try {
            w.Form_Load();
        } catch (const ravo::RuntimeError& e) {
            ravo::SegnalaErroreNonGestito(e, w.windowTitle());
        }
        rc = app.exec();
    }
    ravo::client::modRavoClient::RilasciaOggettiGlobali();
    return rc;
}
