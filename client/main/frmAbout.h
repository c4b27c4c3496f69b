// frmAbout ("Ravo 7"): the program's version, the data-access layer and the
// database product of the open company, and a scrolling slogan.
#pragma once
#include <QDialog>

class QLabel;
class QTimer;

namespace ravo {

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent = nullptr);

    // The slogan: 44 characters of text and 66 blanks.
    static QString Slogan();
    // One tick of the scroll (every 300 ms).
    void Timer1_Timer();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLabel* Label1;
    QLabel* Label4;
    QLabel* Label7;
    QLabel* Label9;
    QLabel* daAnimazione;
    QTimer* Timer1;
    int m_posizione = 1;
};

} // namespace ravo
