// frmScorporoIva: the VAT extraction dialog. For receipts with VAT separation the
// user knows a code's gross amount: the dialog splits it into taxable amount and
// tax at the opener's rate and hands both back to the opener's VAT fields. It
// reaches the opener only by control name (txtAliquota, txtImponibile,
// txtImposta, txtCodValuta, cmdInsIva, txtCodIva).
#pragma once
#include <QDialog>
#include <QPointer>
#include <memory>

class QLineEdit;
class QPushButton;

namespace ravo {
class clsValute;
class StatusBar;
}

namespace ravo::client {

class ValutaBox;

class frmScorporoIva : public QDialog {
    Q_OBJECT
public:
    explicit frmScorporoIva(QWidget* parent = nullptr);
    ~frmScorporoIva() override;

    // Set by the opener before InizializzaCampi.
    QPointer<QWidget> Form_Padre;

    ValutaBox* txtTotale = nullptr;
    ValutaBox* txtImponibile = nullptr;
    ValutaBox* txtImposta = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLineEdit* txtAliquota = nullptr;
    StatusBar* stbStato = nullptr;

    // Fills the dialog from the opener's fields.
    void InizializzaCampi();
    // Taxable amount and tax from the total at the rate; a rate of -100 has no
    // split and leaves both as they are.
    void AggiornaCampiIva();
    void cmdOk_Click();
    void cmdCancel_Click();

protected:
    void showEvent(QShowEvent* e) override;
    // Esc is Cancel; the close box leaves the opener's focus alone.
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The opener's control of that name (not one of the dialog's own).
    QWidget* campoPadre(const QString& nome) const;
    QString testoPadre(const QString& nome) const;
    void impostaTestoPadre(const QString& nome, const QString& testo) const;

    std::unique_ptr<clsValute> m_valute;
};

} // namespace ravo::client
