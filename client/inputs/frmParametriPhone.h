// frmParametriPhone ("Parametri"): the outside-line prefix of the phone button's
// dialler, kept in "Phone.ini" of the program folder.
#pragma once
#include <QDialog>

class QLineEdit;

namespace ravo {
class ActiveBar;
class StatusBar;
}

namespace ravo::client {

class frmParametriPhone : public QDialog {
    Q_OBJECT
public:
    explicit frmParametriPhone(QWidget* parent = nullptr);

    void CaricaImpostazioni();
    void SalvaImpostazioni();
    // Stores and closes (also Enter, through the window's keys).
    Q_INVOKABLE void Ok();
    void MsgBar(const QString& testo, int pausa = 0);

    static QString FileImpostazioni();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit* txtPrefissoCentralino;
    StatusBar* stbStato;
    ActiveBar* acbControlli;
};

} // namespace ravo::client
