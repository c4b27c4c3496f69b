// frmEstrattoContoContabile ("Estratto conto da incassi / pagamenti collegati a
// prima nota"): the statement of account of one customer or supplier. The
// statement service writes the rows into the workstation's work table and drives
// the grid and the two total boxes; the window copies the rows into its grid,
// prints them through the report layout and reconciles advances with an invoice.
#pragma once
#include "listings/FinestraStampa.h"
#include "runtime/Currency.h"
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
class frmRiconciliazioneAcconti;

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

    // ---- Reconciliation of advances (tool "mnuRiconciliaAnticipi") ----
    // The selected advance rows closed and paid onto the selected invoice, with the
    // write-off of the residual when the dialog asks for it: one transaction; its
    // messages after it; then the statement again.
    Q_INVOKABLE void RiconciliaAnticipi();
    // Inside the caller's transaction: the advances closed, the invoice's advance
    // payments rewritten; its due date and residual. False (with the message in
    // `messaggi`) for a selection without exactly one invoice row, or when no
    // selected invoice's due date opens.
    bool EseguiRiconciliazioneAcconti(qint32& NumeroScadenza, Currency& Residuo, QStringList& messaggi);
    // Shows the confirmation dialog (modal); tests replace it.
    static std::function<void(frmRiconciliazioneAcconti&)> MostraRiconciliazione;

protected:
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
