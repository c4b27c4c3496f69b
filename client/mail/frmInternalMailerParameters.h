// The two mail account settings windows of the workstation: the SMTP account of the
// internal sender ("Parametri Internal Mail Sender") and the certified-mail account
// ("Parametri Internal Mail Sender PEC", with time-out and SSL). Keys of the
// company's settings store under the node id; the password is kept encrypted with
// the user's key (SecretStore, purpose "mail password").
#pragma once
#include <QDialog>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ravo {
class clsRiferimentiStandard;
}

namespace ravo::client {

class frmInternalMailerParameters : public QDialog {
    Q_OBJECT
public:
    explicit frmInternalMailerParameters(QWidget* parent = nullptr) : frmInternalMailerParameters(false, parent) {}
    ~frmInternalMailerParameters() override;

    void CaricaParametri();
    void SalvaParametri();
    bool Modificato() const { return m_modificato; }

    // The key of an item (" - Server SMTP" ...) for this workstation and account.
    QString Chiave(const QString& voce) const;

protected:
    frmInternalMailerParameters(bool pec, QWidget* parent);
    void reject() override;
    void showEvent(QShowEvent* e) override;

private:
    bool chiudiConDomanda();
    bool salva();
    void abilita(QWidget* campo, QWidget* etichetta, bool on);

    bool m_pec;
    std::unique_ptr<clsRiferimentiStandard> m_riferimenti;
    bool m_modificato = false;
    bool m_caricamento = false;
    bool m_passwordDigitata = false;

    QGroupBox* fraOptions = nullptr;
    QLineEdit* txtServer = nullptr;
    QLineEdit* txtPortaSMTP = nullptr;
    QCheckBox* ckLogin = nullptr;
    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QCheckBox* chkSSL = nullptr;
    QLineEdit* txtTimeout = nullptr;
    QLineEdit* txtFromName = nullptr;
    QLineEdit* txtFrom = nullptr;
    QCheckBox* ckHtml = nullptr;
    QCheckBox* chkCC = nullptr;
    QLineEdit* txtCC = nullptr;
    QLabel* lblUserName = nullptr;
    QLabel* lblPassword = nullptr;
    QLabel* lblCC = nullptr;
    QPushButton* cmdSalva = nullptr;
    QPushButton* cmdChiudi = nullptr;
};

class frmInternalMailerParametersCDO : public frmInternalMailerParameters {
    Q_OBJECT
public:
    explicit frmInternalMailerParametersCDO(QWidget* parent = nullptr) : frmInternalMailerParameters(true, parent) {}
};

} // namespace ravo::client
