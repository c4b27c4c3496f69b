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

    // The file's name shown under the prompt, set before each showing.
    void ImpostaNomeDatabase(const QString& nome);

    void cmdOk_Click();
    void cmdAnnulla_Click();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLabel* Label1;
    QLabel* lblNomeDatabase;
    QLineEdit* txtPasswordDB;
    QPushButton* cmdOk;
    QPushButton* cmdAnnulla;
};

} // namespace ravo
