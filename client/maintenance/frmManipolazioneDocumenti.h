// frmManipolazioneDocumenti ("Manipolazione documenti"): the invoices of the sibling
// sales product, one fixed-width line each, where the user sets or clears by hand,
// one invoice at a time, the two states the invoice posting relies on: due dates
// generated ([Stampata]) and posted ([Elaborata]).
#pragma once
#include <QDialog>
#include <QString>
#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QListWidgetItem;

namespace ravo {
class ActiveBar;
class clsElaboraFatture;
namespace db {
class Recordset;
}
}

namespace ravo::client {

class frmManipolazioneDocumenti : public QDialog {
    Q_OBJECT
public:
    explicit frmManipolazioneDocumenti(QWidget* parent = nullptr);
    ~frmManipolazioneDocumenti() override;

    Q_INVOKABLE void CaricaFatture();
    void InitCombo();
    // The state of the invoice of the selected line, after a Yes/No/Cancel question.
    void VariaStatoGeneratoScadenze();
    void VariaStatoElaborata();
    Q_INVOKABLE void Elabora() {}

    // The list line of one invoice row (number, series, date, customer, the two flags).
    static QString RigaFattura(db::Recordset& T);

    static const QString kTestata;

    ActiveBar* acbControlli = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cmbTipoDocumento = nullptr;
    QLabel* lblTestata = nullptr;
    QListWidget* lstDocumenti = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    // generato: the due-dates state (position 67), else the posted one (78).
    void variaStato(bool generato);

    std::unique_ptr<clsElaboraFatture> objElaboraFatture;
    bool m_centrata = false;
};

} // namespace ravo::client
