// frmPianoContiCerca: the small modal dialog in which the chart-of-accounts tree
// asks for the text to find next. It only collects the text; the caller searches.
#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ravo::client {

class frmPianoContiCerca : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString TestoRicercato MEMBER TestoRicercato)
    Q_PROPERTY(bool premutoOk MEMBER premutoOk)
public:
    explicit frmPianoContiCerca(QWidget* parent = nullptr);

    // In: the text proposed; out: the text to find ("" after Annulla).
    QString TestoRicercato;
    bool premutoOk = false;

    QLabel* Label1 = nullptr;
    QLineEdit* txtTesto = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdAnnulla = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    // Esc cancels as Annulla does; the window frame's close leaves the proposed text.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void ok();
    void annulla();
};

} // namespace ravo::client
