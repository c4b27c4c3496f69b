// The menu of the main window and the dispatcher's command table: the vocabulary
// of the menu rights and of the rights grid.
#pragma once
#include "controls/ActiveBar.h"
#include <QString>
#include <vector>

namespace ravo::frmMainMenu {

struct ToolDef {
    QString name;        // "|" for a separator
    QString caption;
    QString tooltip;
    QString description;
    QString subBand;     // pop-up band that the tool opens
};

struct BandDef {
    QString name;
    QString caption;
    BandType type;
    std::vector<ToolDef> tools;
};

// The bands in their order in the main window's bar.
const std::vector<BandDef>& Bande();

enum class Kind { Child, Dialog };
struct ComandoDef {
    QString comando;
    QString finestra;    // window class
    Kind kind;
};

// The captions of a menu with their Alt letters: a caption that marks its letter
// with "&" keeps it; every other one gets the first letter or digit of its
// caption that no other item of the menu uses (case aside), marked with "&".
// Separators and tools without caption stay as they are.
std::vector<QString> CaptionConAcceleratori(const std::vector<ToolDef>& tools);

// Commands that open a window (child window or modal dialog), in the dispatcher's order.
const std::vector<ComandoDef>& Comandi();
// The row of a command, or nullptr (exact, case-sensitive).
const ComandoDef* Comando(const QString& nome);

// Commands that are actions of the dispatcher itself, not windows.
const QStringList& AltreAzioni();

} // namespace ravo::frmMainMenu
