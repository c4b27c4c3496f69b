// frmAccesso: the modal login of every company opening. A correct user and
// password set UtenteCollegato and accept the window; cancel, the close box or a
// third wrong password reject it, and the caller ends the program.
#pragma once
#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace ravo {

class clsUtenti;
class clsRiferimentiStandard;

class frmAccesso : public QDialog {
    Q_OBJECT
public:
    explicit frmAccesso(QWidget* parent = nullptr);
    ~frmAccesso() override;

    void ImpostaAzienda();
    void Carica_Utenti(QComboBox* ComboUtenti);
    void RefreshData();
    void RefreshOra();
    void CaricaUltimoUtente();
    void SalvaUltimoUtente();

    // True when the user asked to leave or failed three times: the program ends.
    bool TerminaProgramma() const { return m_termina; }
    int TentativiFalliti() const { return m_tentativi; }

    void cmdOk_Click();
    void cmdAnnulla_Click();

    // Cancel, Esc and the close box: the program ends.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Form_Load();

    QComboBox* cmbUtente;
    QLineEdit* txtPwd;
    QLineEdit* txtData[6];
    QLabel* lblAzienda;
    QPushButton* cmdOk;
    QPushButton* cmdAnnulla;
    QPushButton* cmdReset;
    QTimer* timAccesso;
    std::unique_ptr<clsUtenti> m_utenti;
    std::unique_ptr<clsRiferimentiStandard> m_riferimenti;
    int m_tentativi = 0;
    bool m_termina = false;
    bool m_caricato = false;
};

} // namespace ravo
