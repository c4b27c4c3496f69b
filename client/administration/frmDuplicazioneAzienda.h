// frmDuplicazioneAzienda ("Duplicazione azienda"): asks the code of the copy of a
// file company; the company window does the copy.
#pragma once
#include <QDialog>
#include <QString>

class QLineEdit;

namespace ravo {
class ActiveBar;
}

namespace ravo::client {

class frmDuplicazioneAzienda : public QDialog {
    Q_OBJECT
public:
    explicit frmDuplicazioneAzienda(QWidget* parent = nullptr);

    Q_INVOKABLE void Elabora();

    bool premutoOk = false;
    QString CodiceNuovaAzienda;

    ActiveBar* acbControlli = nullptr;
    QLineEdit *txtCodAzienda = nullptr, *txtCodNuovaAzienda = nullptr;

private:
    void rifiuta(const QString& testo, const QString& titolo);
};

} // namespace ravo::client
