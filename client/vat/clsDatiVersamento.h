// clsDatiVersamento: the data of one VAT payment, from the payment-data dialog to
// the settlement services, which read it through their payment-data interface.
#pragma once
#include "vat/LiquidazioneServizi.h"

class QWidget;

namespace ravo::client {

class clsDatiVersamento : public DatiVersamento {
public:
    bool SelectedOk = false;
    Variant RegimeIva;                 // "M" hides the surcharge
    QString DataVersamentoTesto;       // dd/mm/yyyy
    QString TipoVersamentoTesto;       // the list position, "0"-"3"
    QString CodiceAziendaTesto, DescrizioneAziendaTesto, CodiceDipendenzaVersamTesto, DescrizioneDipendenzaTesto,
        LocalitàTesto, ProvinciaTesto;
    double PercMaggiorazione = 0;
    bool Stampa = false;

    // Presets the dialog (surcharge with two decimals, regime, date), shows it
    // modally and copies back what it holds, the surcharge rounded to four decimals.
    void SetDatiVersamento(QWidget* parent = nullptr);

    bool StampaDatiVersamento() const override { return Stampa; }
    double PercMaggiorazioneTrim() const override { return PercMaggiorazione; }
    QString CodiceAzienda() const override { return CodiceAziendaTesto; }
    QString DescrizioneAzienda() const override { return DescrizioneAziendaTesto; }
    QString CodiceDipendenzaVersam() const override { return CodiceDipendenzaVersamTesto; }
    QString DescrizioneDipendenza() const override { return DescrizioneDipendenzaTesto; }
    QString Località() const override { return LocalitàTesto; }
    QString Provincia() const override { return ProvinciaTesto; }
    QString DataVersamento() const override { return DataVersamentoTesto; }
    Variant TipoVersamento() const override { return Variant(TipoVersamentoTesto); }
};

} // namespace ravo::client
