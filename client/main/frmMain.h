// frmMain: the program's one MDI parent window ("Ravo 7"). Its menu bar,
// toolbars, pop-up menus and status bar are bands of one toolbar control
// (acbControlli); every command reaches Esegui_Comando_Form by tool name.
#pragma once
#include "controls/ActiveBar.h"
#include "controls/MainFrame.h"
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <map>

class QMdiArea;
class QMdiSubWindow;

namespace ravo {

class frmMain : public QMainWindow, public MainFrame {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // The one main window of the program (nullptr when none exists).
    static frmMain* instance();

    // Start-up: logo, program-wide objects, active company, opening, login,
    // rights, "Pronto". Called once after construction.
    void Form_Load();

    // MainFrame
    void Esegui_Comando_Form(const QString& avar_Comando) override;
    void MsgBar(const QString& rsMsg, int rPauseFlag) override;
    int FormAperte() const override;
    QMdiArea* mdiArea() const override { return m_mdi; }
    ActiveBar* acbControlli() const override { return m_bar; }
    QWidget* widget() override { return this; }

    // The logged-in user's rights on every tool of the menu.
    void Set_Layout_Autorizzazioni_Utente();

    // Whether the command's window or action exists in this build.
    static bool ComandoDisponibile(const QString& comando);

    // Seconds the start logo stays (3; tests shorten it).
    void setDurataLogo(int seconds) { m_durataLogo = seconds; }

    // Arrangements of the child windows: 0 cascade, 1 tiled horizontally, 2 vertically.
    void Arrange(int codice);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void scorciatoieDesktop();
    void creaMenu();
    void aggiornaListaFinestre();
    void impostaStrumentiJet();
    bool guardia(const QString& titolo, const QString& primaRiga);
    void apriFinestra(const QString& comando);
    void avviaDalvo();

    QMdiArea* m_mdi;
    ActiveBar* m_bar;
    int m_durataLogo = 3;
};

} // namespace ravo
