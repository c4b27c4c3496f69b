// frmDatiFattureGestione ("Gestione dati fatture (estratti da prima nota)"): the
// documents of the invoice-data communication of one year and period, with their
// rows' totals and the counterparts' VAT numbers and tax codes coloured by their
// checks (and by the VIES answer on demand); documents are added, changed and
// deleted through frmDatiFattureDettagli, header and VAT rows in one transaction.
// Three prints. A communication grid of the frame (FinestraComunicazione).
#pragma once
#include "invoicedata/frmDatiFattureDettagli.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsNazioni.h"
#include "telematics/clsDatiFatture.h"
#include "client/vatcomm/FinestraComunicazione.h"
#include <functional>
#include <vector>

class QPushButton;

namespace ravo::client {

class frmDatiFattureGestione : public FinestraComunicazione {
    Q_OBJECT
public:
    static constexpr quint32 kVerificato = 0xFF00;   // green: confirmed by VIES

    explicit frmDatiFattureGestione(QWidget* parent = nullptr);
    ~frmDatiFattureGestione() override;

    void Aggiorna() override;
    void CaricaDati(qint16 tipo, const QString& anno, const QString& periodo);
    Q_INVOKABLE void AggiungiRigo() override;
    Q_INVOKABLE void ModificaRigo() override;
    // Column 15 of every data row by the VIES answer, each VAT number asked once.
    Q_INVOKABLE void EvidenziaPartiteIVAVerificateUE();
    Q_INVOKABLE void StampaDatiFatture(const QString& indicatoreCliFor);
    Q_INVOKABLE void StampaRiepilogoCodiciIvaPeriodo();
    Q_INVOKABLE void StampaRiepilogoCodiciIvaAnno();

    // The statements of the three prints.
    static QString QueryStampaDatiFatture(const QString& indicatoreCliFor, const QString& anno, const QString& periodo);
    static QString QueryRiepilogoCodiciIva(const QString& anno, const QString& periodo, bool annuale);

    // Writes a document, rows and header, inside the caller's open transaction (a
    // False or an error: the caller rolls back). A new document (id <= 0) whose
    // number the period holds by now writes nothing and sets numeroPresente. A
    // change keeps the stored register and notes.
    static bool ScriviDocumento(clsDatiFatture& servizio, qint32 id, DatiFatturaTestata testata,
                                const std::vector<frmDatiFattureDettagli::RigaIva>& righe, qint32& nuovoID,
                                bool& numeroPresente, const Variant& clientID, qint32 hWnd);

    // The error of a new header's insert whose number another workstation stored
    // after the check (the header's unique key).
    static bool NumeroPresoNelFrattempo(const std::exception& e);

    static QString TestoPeriodo(int codice);

    // Test hook: the editor shown modally.
    std::function<void(frmDatiFattureDettagli&)> mostraEditor;

    QPushButton* cmdVerificaVIES = nullptr;
    clsDatiFatture objDatiFatture;
    clsClientiFornitori objCliFor;
    clsNazioni objNazioni;

protected:
    void DopoCaricamento() override;
    qint32 CancellaRecord(const QString& id) override;
    void Strumento(const QString& nome) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void salva(frmDatiFattureDettagli& f, int r);
    void stampa(const QString& titolo, const QString& layout, const QString& sql, const QStringList& campi);
    bool m_verificaInCorso = false;
};

} // namespace ravo::client
