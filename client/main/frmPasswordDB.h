// frmPasswordDB: the small modal prompt for the password of a database file. Its
// public values survive between showings; the close box sets neither of them.
#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ravo {

class frmPasswordDB : public QDialog {
    Q_OBJECT
public:
    explicit frmPasswordDB(QWidget* parent = nullptr);

    bool PremutoAnnulla = false;
    QString PasswordDB;

    // The prompt, and the file's name shown under it, set before each showing; a
    // text wider than the window widens it (the field and the buttons follow).
    void ImpostaMessaggio(const QString& testo);
    void ImpostaNomeDatabase(const QString& nome);

    void cmdOk_Click();
    void cmdAnnulla_Click();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void disponi();

    QLabel* Label1;
    QLabel* lblNomeDatabase;
    QLineEdit* txtPasswordDB;
    QPushButton* cmdOk;
    QPushButton* cmdAnnulla;
};

} // namespace ravo
