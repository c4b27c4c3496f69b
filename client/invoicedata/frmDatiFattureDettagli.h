// frmDatiFattureDettagli ("Dettagli fattura"): one document of the invoice-data
// communication, its header and its VAT rows. The window checks what was typed
// and hands everything back to frmDatiFattureGestione, which stores the header and
// the rows together in one transaction (Salva_Record_Righe runs inside it); the
// editor itself writes nothing. Year and period come from the caller.
#pragma once
#include "fields/DialogoRiga.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsCodiciIva.h"
#include "journal/clsCausaliContabili.h"
#include "telematics/clsDatiFatture.h"
#include "runtime/Currency.h"
#include <QString>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ravo {
class FlexGrid;
}

namespace ravo::client {

class GroupBox;
class TextBoxDate;
class ValutaBox;

class frmDatiFattureDettagli : public DialogoRiga {
    Q_OBJECT
public:
    explicit frmDatiFattureDettagli(QWidget* parent = nullptr);
    ~frmDatiFattureDettagli() override;

    enum ColonnaIva { cRiga = 0, cCodIva, cAliquota, cImponibile, cImposta, cNatura, cEsigibilita };
    struct RigaIva {
        QString numRiga, codiceIva;
        Currency imponib, imposta;
    };

    void Init_Controlli();
    void Init_Griglie();
    bool Verifica_campi_obbligatori() override;
    void SalvaDati() override {}
    void Ok() override;
    Q_INVOKABLE void Esci();
    // The document's stored rows into the grid.
    void Localizza_Record_Righe();
    // The stored rows of a document replaced by these, in the caller's transaction
    // (the grid window's save, with the header).
    static void Salva_Record_Righe(clsDatiFatture& servizio, const Variant& anno, const Variant& periodo,
                                   const Variant& numeroRegistrazione, const std::vector<RigaIva>& righe);
    QString GetNumeroRegProposto();
    // The grid's rows as amounts.
    std::vector<RigaIva> RigheIva() const;

    Q_INVOKABLE void cmdGenera_Click();
    Q_INVOKABLE void cmdInsIva_Click();
    Q_INVOKABLE void cmdCancIva_Click();
    void CalcolaImposta();
    void CalcolaTotali();
    void ProponiNumeroDocumentoEsteso();
    void cmbControparte_Click();

    // The nature text of a VAT code's nature position (a sub-code's parent; "" for 0
    // and past the list).
    static QString DesNatura(qint32 natura);
    // The tax of a taxable amount at a rate, rounded once to the account currency.
    static Currency Imposta(const Currency& imponibile, const Currency& aliquota);

    QLabel* lblNuovaReg = nullptr;
    QPushButton* cmdGenera = nullptr;
    QLineEdit* txtNumeroReg = nullptr;
    TextBoxDate* txtDataReg = nullptr;
    TextBoxDate* txtDataDoc = nullptr;
    QLineEdit* txtSerieDoc = nullptr;
    QLineEdit* txtNumeroDoc = nullptr;
    QLineEdit* txtProtocollo = nullptr;
    QComboBox* cmbTipoDoc = nullptr;
    QComboBox* cmbControparte = nullptr;
    QLabel* lblCliFor = nullptr;
    QLineEdit* txtCliFor = nullptr;
    QLineEdit* txtRagSociale = nullptr;
    QLabel* lblCodCausale = nullptr;
    QLineEdit* txtCodCausale = nullptr;
    QLineEdit* txtDesCausale = nullptr;
    QLabel* lblNumeroDocEsteso = nullptr;
    QLineEdit* txtNumeroDocEsteso = nullptr;
    GroupBox* fraRettifica = nullptr;
    QLineEdit* txtIDFile = nullptr;
    QLineEdit* txtPosizione = nullptr;
    QLineEdit* txtRiga = nullptr;
    QLineEdit* txtCodIva = nullptr;
    QLineEdit* txtAliquota = nullptr;
    ValutaBox* txtImporto[2] = {nullptr, nullptr};
    QPushButton* cmdInsIva = nullptr;
    QPushButton* cmdCancIva = nullptr;
    FlexGrid* vsIVA = nullptr;

    bool premutoOk = false;
    qint32 ID = 0;
    qint16 anno = 0;
    qint16 Periodo = 0;
    QString numeroRegistrazione, dataRegistrazione, dataDocumento, SerieDocumento, numeroDocumento, protocollo,
        IndicatoreCliFor, CodiceCliFor, RagioneSociale, codiceCausale, DescrizioneCausale, NumeroDocumentoEsteso;
    qint16 tipoDocumento = 0;
    QString DesTipoDocumento, RettificaIDFile, RettificaPosizione;
    Currency TotaleImponibile, TotaleImposta;

    clsDatiFatture objDatiFatture;
    clsClientiFornitori objCliFor;
    clsCausaliContabili objCausali;
    clsCodiciIva objCodiciIva;

private:
    bool rifiuta(QWidget* campo, const QString& messaggio);
    void validaCodIva(bool& Cancel);
};

} // namespace ravo::client
