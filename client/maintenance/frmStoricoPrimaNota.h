// frmStoricoPrimaNota ("Storico di prima nota"): browses, corrects, adds and
// deletes the rows of the journal history one at a time, on the record-window
// base. The key is the row's identifier; entering the causal box loads the row
// (an identifier of 0 or none proposes the highest stored + 1, which is then
// only ever inserted). The history ledger opens it on a row: txtProgressivo,
// then txtCodCausale_GotFocus.
//
// Amounts keep the history's columns: the amount typed in the line's currency
// is ImportoValuta, the amount divided by the rate ImportoMovimento, recomputed
// only when the amount, the rate or the currency was changed, so a stored row
// opened and left is never rewritten.
#pragma once
#include "fields/FormAnagrafica.h"
#include "runtime/Currency.h"
#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ravo {
class clsCausaliContabili;
class clsClientiFornitori;
class clsParametriAzienda;
class clsPianoConti;
class clsProgAzienda;
class clsStoricoPrimaNota;
class clsValute;
}

namespace ravo::client {

class CambioBox;
class GroupBox;
class TextBoxDate;
class ValutaBox;

class frmStoricoPrimaNota : public FormAnagrafica {
    Q_OBJECT
public:
    explicit frmStoricoPrimaNota(QWidget* parent = nullptr);
    ~frmStoricoPrimaNota() override;

    // The entry point of other windows: txtProgressivo written, then this loads
    // the row (or proposes a new identifier) as entering the causal box does.
    Q_INVOKABLE void txtCodCausale_GotFocus();

    void Init_Controlli();
    bool Verifica_campi_obbligatori() override;
    void Azzera_Campi() override;
    bool Salva_Record(bool& Cancel) override;
    bool Carica_Parametri();
    // "C" or "F" from the sub-account's first four characters and the company's
    // groups (customers first), else "".
    QString GetIndClienteFornitoreFast(const QString& sottoconto) const;
    // The second amount: the first divided by the rate (0 counts as 1).
    void AggiornaImportoValutaConto();

    GroupBox* fraChiave = nullptr;
    GroupBox* FrameSede = nullptr;
    QLabel* lblCod = nullptr;
    QLabel* lblDes = nullptr;
    QLabel* lblSottoconto = nullptr;
    QLabel* lblCod2 = nullptr;
    QLabel* lblValuta = nullptr;
    QLineEdit* txtProgressivo = nullptr;
    QLineEdit* txtUltimoProgressivo = nullptr;
    QLineEdit* txtCodCausale = nullptr;
    QLineEdit* txtDesCausale = nullptr;
    QLineEdit* txtNumeroReg = nullptr;
    TextBoxDate* txtDataReg = nullptr;
    QLineEdit* txtSottoconto = nullptr;
    QLineEdit* txtDesSottoconto = nullptr;
    QLineEdit* txtCliFor = nullptr;
    QLineEdit* txtRagSociale = nullptr;
    TextBoxDate* txtDataComp = nullptr;
    QLineEdit* txtSerieDoc = nullptr;
    QLineEdit* txtNumeroDoc = nullptr;
    TextBoxDate* txtDataDoc = nullptr;
    QLineEdit* txtProtocollo = nullptr;
    QLineEdit* txtCodValuta = nullptr;
    QLineEdit* txtDesValuta = nullptr;
    QLineEdit* txtSimValuta = nullptr;
    CambioBox* txtCambio = nullptr;
    QComboBox* cmbDareAvere = nullptr;
    std::array<ValutaBox*, 2> txtImporto{};
    QLineEdit* txtDescrizione = nullptr;

    // The highest identifier a key field takes.
    static constexpr double kMassimoProgressivo = 2147483647.0;

protected:
    bool CaricaRecord(const QString& codice) override;
    void CancellaRecord(const QString& codice) override;
    bool RecordVicino(QString& codice, bool successivo) override;
    bool EsisteCodice(const QString& codice) override;
    bool ChiaveVuota() const override;
    void ValidaChiave(bool& Cancel) override;
    bool ChiaveAccettata() override;
    void PreparaChiave() override;
    bool SalvaRecordFinestra(bool& Cancel) override;
    void DescrizioneAttivata() override;

private:
    void creaControlli();
    void collegaCampi();
    void aggiornaCliFor();
    void validaCausale(bool& Cancel);
    void aggiornaProtocollo();
    void validaSottoconto(bool& Cancel);
    void validaCliFor(bool& Cancel);
    void validaValuta(bool& Cancel);
    void valutaVuota();
    void decimaliImporti(int decimali);
    // Recomputes the second amount when the first, the rate or the currency changed.
    void ricalcolaSeCambiati();
    void ricordaImporti();

    std::unique_ptr<clsStoricoPrimaNota> objStoricoPrimaNota;
    std::unique_ptr<clsCausaliContabili> objCausaliContabili;
    std::unique_ptr<clsPianoConti> objPianoConti;
    std::unique_ptr<clsClientiFornitori> objClientiFornitori;
    std::unique_ptr<clsValute> objValute;
    std::unique_ptr<clsParametriAzienda> objParametriAzienda;
    std::unique_ptr<clsProgAzienda> objProgAzienda;
    std::array<QString, 5> m_gruppiClienti, m_gruppiFornitori;
    // The first amount, the rate and the currency as loaded (or last recomputed).
    QString m_importoCaricato, m_cambioCaricato, m_valutaCaricata;
    // The amount in the account currency to its four decimals, and the text showing it.
    Currency m_importoMovimento;
    QString m_testoImportoMovimento;
};

} // namespace ravo::client
