// frmEstrattoContoContabile ("Estratto conto da incassi / pagamenti collegati a
// prima nota"): the statement of account of one customer or supplier. The
// statement service writes the rows into the workstation's work table and drives
// the grid and the two total boxes; the window copies the rows into its grid,
// prints them through the report layout and reconciles advances with an invoice.
#pragma once
#include "listings/FinestraStampa.h"
#include "setup/clsTabRiferimenti.h"
#include <QDate>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ravo {
class FlexGrid;
class clsCausaliContabili;
class clsClientiFornitori;
class clsElaboraFatture;
class clsEstrattoContoContabile;
class clsPrimaNota;
class clsSaldaconto;
class clsScadenze;
class clsValute;
}

namespace ravo::client {

class TextBoxDate;

class frmEstrattoContoContabile : public FinestraStampa {
    Q_OBJECT
public:
    explicit frmEstrattoContoContabile(QWidget* parent = nullptr);
    ~frmEstrattoContoContabile() override;

    Q_INVOKABLE bool Carica_Riferimenti();
    Q_INVOKABLE void Init_Controlli();
    Q_INVOKABLE void Init_Griglie();
    // The statement with the values in the fields.
    Q_INVOKABLE void Elabora() override;
    // The print tool.
    void Stampa() override;
    Q_INVOKABLE int GetNumeroRigheSelezionate() const;
    Q_INVOKABLE void StampaReportEstrattoContoRavo(const Variant& codice, const Variant& ragioneSociale,
                                                   const Variant& fido, const Variant& saldoPartite,
                                                   const Variant& nomeComputer);
    // "C" or "F", and "CL" or "FO", from the kind chosen.
    QString IndClienteFornitore() const;
    QString TipoCliFor() const;

    // Today as the window sees it (tests fix it).
    static std::function<QDate()> Oggi;

    // ---- Controls ----
    QComboBox* cmbTipo = nullptr;
    QLineEdit* txtCliFor = nullptr;
    QLineEdit* txtRagioneSociale = nullptr;
    TextBoxDate* txtDaData = nullptr;
    TextBoxDate* txtAData = nullptr;
    QComboBox* cmbStatoScadenze = nullptr;
    QLineEdit* txtSaldo = nullptr;
    QLabel* lblTitolo = nullptr;
    FlexGrid* vsMovimenti = nullptr;
    QLineEdit* txtTotaleFatture = nullptr;
    QLineEdit* txtSaldoSelezione = nullptr;

    // The nine references of the statement (empty when missing).
    RiferimentiEstrattoConto riferimenti;

protected:
    // The reconciliation of advances (its own tool).
    virtual void RiconciliaAnticipi() {}

    std::unique_ptr<clsScadenze> objScadenze;
    std::unique_ptr<clsClientiFornitori> objClientiFornitori;
    std::unique_ptr<clsEstrattoContoContabile> objEstrattoConto;
    std::unique_ptr<clsValute> objValute;
    std::unique_ptr<clsTabRiferimenti> objTabRiferimenti;
    std::unique_ptr<clsPrimaNota> objPrimaNota;
    std::unique_ptr<clsCausaliContabili> objCausaliContabili;
    std::unique_ptr<clsSaldaconto> objSaldaconto;
    std::unique_ptr<clsElaboraFatture> objElaboraFatture;

private:
    class Vista;
    void creaControlli();
    void collegaCampi();
    void svuotaStatement();
    void AggiornaSaldoContabile();
};

} // namespace ravo::client
