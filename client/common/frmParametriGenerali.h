// frmParametriGenerali ("Parametri generali"): the user's screen and grid fonts,
// kept in the per-user settings "Parametri Maschere" and "Parametri Griglie".
// Opened modally by the command dispatcher; new fonts apply to windows opened
// after Ok.
#pragma once
#include <QDialog>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QStatusBar;
class QToolBar;

namespace ravo {

class frmParametriGenerali : public QDialog {
    Q_OBJECT
public:
    explicit frmParametriGenerali(QWidget* parent = nullptr);

    void CaricaImpostazioni();
    void SalvaImpostazioni();
    // Runs the size check of the screen size, then saves and closes, or refuses a
    // face that is not installed ("Selezionare un carattere valido.").
    void Ok();
    void MsgBar(const QString& testo, int pausa = 0);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void keyPressEvent(QKeyEvent* ev) override;

private:
    void CaricaListeCaratteri();
    void ValidaDimensione();

    QToolBar* acbControlli = nullptr;
    QAction* mnuOk = nullptr;
    QAction* mnuAnnulla = nullptr;
    QComboBox* cmbFontName = nullptr;
    QComboBox* cmbFontSize = nullptr;
    QCheckBox* chkFontBold = nullptr;
    QCheckBox* chkFontItalic = nullptr;
    QComboBox* cmbFontNameGrid = nullptr;
    QComboBox* cmbFontSizeGrid = nullptr;
    QCheckBox* chkFontBoldGrid = nullptr;
    QCheckBox* chkFontItalicGrid = nullptr;
    QStatusBar* stbStato = nullptr;
};

} // namespace ravo
