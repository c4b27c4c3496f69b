// What the windows of every subsystem reach of the main window: its command
// dispatcher (F3 fields pass a command name), its status bar, its MDI area and
// the count of loaded windows. The main window registers itself here; the
// windows below it in the build see only this interface.
#pragma once
#include <QString>

class QMdiArea;
class QWidget;

namespace ravo {

class ActiveBar;

class MainFrame {
public:
    virtual ~MainFrame() = default;
    virtual void Esegui_Comando_Form(const QString& avar_Comando) = 0;
    virtual void MsgBar(const QString& rsMsg, int rPauseFlag) = 0;
    virtual int FormAperte() const = 0;
    virtual QMdiArea* mdiArea() const = 0;
    virtual ActiveBar* acbControlli() const = 0;
    virtual QWidget* widget() = 0;
};

// The main window, or nullptr when none exists (tests of single windows).
MainFrame* mainFrame();
void setMainFrame(MainFrame* frame);

} // namespace ravo
