// frmPagamento ("Pagamento"): one payment row of a payments grid shown in full:
// the document, the due date and row it pays, the registration that recorded it,
// and the payment's date, amount in the document currency and description, the
// only three that can change. It stores nothing: Ok writes the row back, cell by
// cell, into the grid "vsPagamenti" of the window that opened it (Form_Padre), at
// the index in txtRigo; the opener decides what reaches the database.
#pragma once
#include "fields/DialogoRiga.h"
#include <QPointer>

class QComboBox;

namespace ravo {
class FlexGrid;
class clsClientiFornitori;
class clsValute;
}

namespace ravo::client {

class CambioBox;
class GroupBox;
class TextBoxDate;
class ValutaBox;

class frmPagamento : public DialogoRiga {
    Q_OBJECT
public:
    explicit frmPagamento(QWidget* parent = nullptr);
    ~frmPagamento() override;

    // The window that opened the dialog; its grid is found by the name "vsPagamenti".
    QPointer<QWidget> Form_Padre;

    // Fills the fields from row `riga` of the grid (the opening steps), the name and
    // the currency description looked up through the opener's services.
    void CaricaDaGriglia(const FlexGrid* griglia, int riga, clsClientiFornitori& clienti, clsValute& valute);

    bool Verifica_campi_obbligatori() override;
    void SalvaDati() override;
    // The 16 cells SalvaDati writes, in the grid's column order.
    QStringList Celle() const;

    GroupBox *fraDocumento = nullptr, *fraPagamento = nullptr;
    QComboBox* cmbTipo = nullptr;
    QLineEdit *txtCliFor = nullptr, *txtRagioneSociale = nullptr, *txtNumeroDoc = nullptr, *txtSerieDoc = nullptr;
    TextBoxDate* txtDataDoc = nullptr;
    QLineEdit *txtCodValuta = nullptr, *txtSimValuta = nullptr, *txtDesValuta = nullptr;
    ValutaBox* txtTotaleDocValuta = nullptr;
    CambioBox* txtCambio = nullptr;
    QLineEdit *txtProgressivoScadenza = nullptr, *txtRigaPagamento = nullptr, *txtNumReg = nullptr;
    TextBoxDate* txtDataReg = nullptr;
    TextBoxDate* txtDataPagamento = nullptr;
    ValutaBox* txtImportoPagatoValuta = nullptr;
    QLineEdit* txtDescrizionePagamento = nullptr;

private:
    FlexGrid* grigliaPadre() const;
};

} // namespace ravo::client
