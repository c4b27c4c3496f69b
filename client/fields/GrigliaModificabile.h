// GrigliaModificabile: what a window editing a grid of stored rows shares with the
// record-window base without being one: the dirty flag (every user edit of the
// grid sets it) and the closing question over a changed grid.
#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace ravo::client {

class GrigliaModificabile {
public:
    bool DatiModificati = false;

protected:
    ~GrigliaModificabile() = default;

    // The question before leaving a changed grid (closing, or moving to another
    // key): True to go on. No goes on unsaved; Cancel stays (annullaProsegue: goes
    // on as No, for a move); Yes runs salva (Cancel set when the user refused or a
    // check stopped it) and goes on only when stored, the flag then False. A failed
    // save not refused beeps and shows errore titled with the window's caption.
    bool ConfermaAbbandono(QWidget* finestra, const QString& domanda, const QString& titolo,
                           const std::function<bool(bool& Cancel)>& salva, const QString& errore,
                           bool annullaProsegue = false);
};

} // namespace ravo::client
