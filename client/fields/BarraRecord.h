// BarraRecord: what every record window shares, on the record-window base or
// beside it (a window whose key is not one field): the band "tlbStandard" with
// its standard tools, their states by mode, the hourglass of a command, and the
// writes of one save in one transaction.
#pragma once
#include "ui/UserInterface.h"
#include <QString>
#include <functional>

class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace ravo {
class ActiveBar;
class StatusBar;
}

namespace ravo::client {

// The frame of a window that lays its fields on a scrolling surface: a layout
// without margins holding the scroll area "vsSfondo" (its widget the surface)
// above the status bar "stbStato" with `pannelli` panels.
struct Cornice {
    QVBoxLayout* layout;
    QScrollArea* vsSfondo;
    QWidget* superficie;
    StatusBar* stbStato;
};
Cornice CreaCornice(QWidget* finestra, int pannelli, bool superficieAdattata = false);

// The toolbar of a record window, not yet attached: the band "tlbStandard" with
// mnuPrecedente, mnuSuccessivo, mnuNuovo, mnuCancella, mnuRipristina, mnuRitorno
// (hidden: a linked window shows it) and mnuGuidaInLinea.
ActiveBar* BarraStandardRecord(QWidget* finestra);
// The three tools that depend on the mode and on the record being stored.
void AttivaStrumentiRecord(ActiveBar* barra, bool cancella, bool nuovo, bool ripristina);

// The writes of one save in one transaction of the program's clsDB: committed
// when they return True, rolled back when they return False or raise (the error
// passes on). No question may be asked inside: ask before.
bool InTransazione(const std::function<bool()>& scrivi);

// A window's save with its failure said: runs salva (Cancel set when the user
// refused to overwrite), an error counting as a failure; a failure not refused
// beeps and shows messaggio titled with the window's caption, with on its next line
// the cause of an error the user can act on (a full disk...). True when stored.
bool SalvaConAvviso(QWidget* finestra, const std::function<bool(bool& Cancel)>& salva,
                    const QString& messaggio = QStringLiteral("Errore durante la scrittura del record."));

} // namespace ravo::client
