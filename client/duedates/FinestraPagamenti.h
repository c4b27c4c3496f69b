// FinestraPagamenti: what the two windows of payment rows share, the due date's
// (frmScadenzePagamenti) and the registration's (frmPagamentiRegistrazione): the
// grid "vsPagamenti" of 16 columns (the running number, then the fields of
// [Scadenziario Pagamenti]), its loading, the totals, and a row opened in the
// payment dialog, which writes it back into the grid.
#pragma once
#include <QDialog>
#include <functional>
#include <memory>

namespace ravo {
class ActiveBar;
class FlexGrid;
class StatusBar;
class clsClientiFornitori;
class clsScadenze;
class clsValute;
namespace db {
class Recordset;
}
}

namespace ravo::client {

class FormEvents;
class frmPagamento;

class FinestraPagamenti : public QDialog {
    Q_OBJECT
public:
    ~FinestraPagamenti() override;

    // The grid: list-box selection, the headings alone.
    Q_INVOKABLE void Init_Griglie();
    // The payment rows into the grid, in the order of due date and row, each
    // stamped with this window; then the totals.
    Q_INVOKABLE virtual void Localizza_Record();
    Q_INVOKABLE virtual void Aggiorna_Totali() = 0;
    void MsgBar(const QString& testo, bool pausa = false);

    // Opens the grid's current data row in the payment dialog (nothing on the
    // headings or without a row); afterwards the row is current and selected.
    void ApriRiga();

    // Shows the payment dialog modally (tests replace it).
    static std::function<void(frmPagamento&)> MostraPagamento;

    // The 16 cells of a stored payment row as the grid shows them (k its running number).
    static QStringList CelleRiga(db::Recordset& T, int k);

    FlexGrid* vsPagamenti = nullptr;
    ActiveBar* acbControlli = nullptr;
    StatusBar* stbStato = nullptr;

    std::unique_ptr<clsScadenze> objScadenze;
    std::unique_ptr<clsValute> objValute;
    std::unique_ptr<clsClientiFornitori> objClientiFornitori;

protected:
    // registrazione: the registration's widths of columns 8 and 9.
    FinestraPagamenti(const QString& nome, const QString& caption, bool registrazione, QWidget* parent);
    // The stored rows this window lists; False when there is none.
    virtual bool LeggiPagamenti(db::Recordset& T) = 0;
    // Before the dialog shows (the due-date window locks amount and date).
    virtual void PreparaDialogo(frmPagamento&) {}
    // After the dialog closed, however.
    virtual void DopoDialogo() {}
    FormEvents* eventi() const { return m_eventi; }
    void showEvent(QShowEvent* e) override;

private:
    FormEvents* m_eventi = nullptr;
    bool m_registrazione;
    bool m_centrata = false;
};

} // namespace ravo::client
