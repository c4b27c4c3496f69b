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

// Commands that open a window (child window or modal dialog), in the dispatcher's order.
const std::vector<ComandoDef>& Comandi();
// The row of a command, or nullptr (exact, case-sensitive).
const ComandoDef* Comando(const QString& nome);

// Commands that are actions of the dispatcher itself, not windows.
const QStringList& AltreAzioni();

} // namespace ravo::frmMainMenu
