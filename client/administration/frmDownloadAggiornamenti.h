// frmDownloadAggiornamenti ("Download aggiornamenti"): fetches the program's update
// package and its detached signature from the update service, keeps the package
// only when the maker's signature verifies, hands it to the desktop's installer
// and ends the program. Nothing unverified ever bears the package's name.
#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace ravo::client {

class frmDownloadAggiornamenti : public QDialog {
    Q_OBJECT
public:
    explicit frmDownloadAggiornamenti(QWidget* parent = nullptr);
    ~frmDownloadAggiornamenti() override;

    static const QString NomeFileSetup;

    // The update area ("<scheme>://<host>[:port]/aggiornamenti") from the settings
    // (QSettings "Ravo", "Aggiornamenti/Indirizzo": scheme and host); empty when none
    // is set or it is unsafe: https only, plain http only to this computer.
    static QString IndirizzoAggiornamenti();
    // The folder "update" of the program folder and the package's final name there.
    static QString CartellaAggiornamenti();
    static QString FileSetup();

    void cmdScaricaAggiornamento_Click();

    QLabel* lblNomeFileSetup = nullptr;
    QLabel* lblInvito = nullptr;
    QPushButton* cmdScaricaAggiornamento = nullptr;
    QPushButton* cmdAnnulla = nullptr;

private:
    bool scarica();
};

} // namespace ravo::client
