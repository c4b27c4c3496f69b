// frmValute ("Valute"): the currencies, one row of [Valute] at a time, on the
// record-window base: description, symbol, decimals of the amounts, the EMU
// flag and the rate against one euro with its date. The key is a two-digit code.
#pragma once
#include "fields/FormAnagrafica.h"
#include "registry/clsValute.h"
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace ravo::client {

class CambioBox;
class GroupBox;
class TextBoxDate;

class frmValute : public FormAnagrafica {
    Q_OBJECT
public:
    explicit frmValute(QWidget* parent = nullptr);
    ~frmValute() override;

    bool Verifica_campi_obbligatori() override;
    bool Salva_Record(bool& Cancel) override;
    std::vector<RigaRegistrata> RigheSalvate() override;
    void Azzera_Campi() override;

    GroupBox* fraChiave;
    QLabel* lblCod;
    QLineEdit* txtCodice;
    QLineEdit* txtDescrizione;
    QLineEdit* txtSimbolo;
    QLineEdit* txtDecimali;
    QCheckBox* chkValutaEmu;
    CambioBox* txtCambioDiretto;
    TextBoxDate* txtDataCambio;

protected:
    bool CaricaRecord(const QString& codice) override;
    void CancellaRecord(const QString& codice) override;
    bool RecordVicino(QString& codice, bool successivo) override;
    bool EsisteCodice(const QString& codice) override;
    Variant ListaF4(const QString& testo) override;
    // The value of the leading digits, two digits; 0 empties the key.
    void ValidaChiave(bool& Cancel) override;

private:
    std::unique_ptr<clsValute> m_valute;
    // The stored rate and its text as shown: the box shows it rounded to the
    // company's rate decimals, so an untouched box writes the stored value back.
    std::optional<double> m_cambioRegistrato;
    QString m_cambioMostrato;
};

} // namespace ravo::client
