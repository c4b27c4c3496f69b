// frmFuoriSequenza: the dialog of an out-of-sequence number. The journal-entry
// window opens it modally when the typed document number (or, for purchases, the
// protocol) is not the next of its series; the number confirmed here is written
// into the opener's txtNumeroDoc, or txtProtocollo for register type "2".
#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ravo::client {

class frmFuoriSequenza : public QDialog {
    Q_OBJECT
public:
    explicit frmFuoriSequenza(QWidget* parent = nullptr);

    // Set by the opener before the dialog is shown.
    QPointer<QWidget> Form_Padre;
    QString str_Tipo_registro_IVA;
    QString str_Numero_Proposto;

    QLabel* Label1 = nullptr;
    QLineEdit* txtNumeroDoc = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOk_Click();

protected:
    void showEvent(QShowEvent* e) override;
};

} // namespace ravo::client
