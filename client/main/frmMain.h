// frmMain: the program's main window, an MDI frame that hosts every child window.
#pragma once
#include <QMainWindow>

class QMdiArea;

namespace ravo {

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return m_mdi; }

private:
    QMdiArea* m_mdi;
};

} // namespace ravo
