// CampoCodice: the F4 and F3 behaviour of a code field, wired once for every
// window. F4 (without Shift, Control or Alt, unless the field takes it with any)
// opens the field's value list with the text typed so far and writes the chosen
// key into the field (a list closed without a choice leaves it empty), then runs
// the field's own check and puts the focus back. Leaving the field while it holds
// anything but digits opens the same list filtered by that text instead of the
// check. F3 without modifiers runs the window's own action (the linked window or
// the main window's command).
#pragma once
#include "FormEvents.h"
#include "runtime/Variant.h"
#include <QString>
#include <functional>

class QWidget;

namespace ravo::client {

struct OpzioniCampoCodice {
    bool f4ConModificatori = false;   // the key field of a record window's own record
    bool verificaDopoF4 = true;       // most windows check the key at once
    QWidget* focusDopoF4 = nullptr;   // the field that takes the focus after the list (the field itself when null)
};

using RicercaF4 = std::function<Variant(const QString& testoDigitato)>;

// Installs the field's KeyDown and Validate handlers (replacing any the window set
// before). `verifica` is the field's own check of a code of digits.
void ImpostaCampoCodice(QWidget* campo, RicercaF4 ricerca, FormEvents::ValidateHandler verifica,
                        const OpzioniCampoCodice& opzioni = {}, std::function<void()> f3 = nullptr);

// The F4 sequence on a field set up by ImpostaCampoCodice (windows call it from code too).
void EseguiF4(QWidget* campo);

} // namespace ravo::client
