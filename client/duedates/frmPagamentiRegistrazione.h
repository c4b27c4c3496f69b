// frmPagamentiRegistrazione ("Pagamenti associati alla registrazione contabile"):
// the payment rows recorded by one journal registration, with their total in the
// account currency. The user changes a row's date, amount or description through
// the payment dialog and saves: every row and its due date's paid amount in one
// transaction, after the ownership question asked once, before it, when another
// holder changed a row since the load. A deletion is stored at once, the row and
// its due date's realignment in one transaction.
#pragma once
#include "client/duedates/FinestraPagamenti.h"

class QLineEdit;
class QPushButton;

namespace ravo::client {

class GroupBox;
class TextBoxDate;
class ValutaBox;

class frmPagamentiRegistrazione : public FinestraPagamenti {
    Q_OBJECT
    Q_PROPERTY(bool Modificato MEMBER Modificato)
public:
    explicit frmPagamentiRegistrazione(QWidget* parent = nullptr);
    ~frmPagamentiRegistrazione() override;

    void Localizza_Record() override;
    // The sum of each amount divided by its rate (a rate of 0 counting 1).
    void Aggiorna_Totali() override;
    // Saves and closes; a refusal or a failure keeps the window open.
    Q_INVOKABLE void Ok();
    // Every row and its due date's realignment in one transaction. False when the
    // user refused to overwrite (Cancel set) or the writing failed (said, rolled back).
    bool Salva_Record(bool& Cancel);
    // Deletes the selected row after the question (stored at once).
    void cmdCanc_Click();

    bool Modificato = false;

    GroupBox* Frame1 = nullptr;
    QLineEdit* txtNumeroReg = nullptr;
    TextBoxDate* txtDataReg = nullptr;
    ValutaBox* txtTotali0 = nullptr;
    QPushButton* cmdVar = nullptr;
    QPushButton* cmdCanc = nullptr;

protected:
    bool LeggiPagamenti(db::Recordset& T) override;
    void DopoDialogo() override { Modificato = true; }
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    // The closing question; True when the window may close.
    bool PuoChiudere();
    bool m_chiusuraConfermata = false;
};

} // namespace ravo::client
