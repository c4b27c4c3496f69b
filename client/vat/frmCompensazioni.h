// frmCompensazioni ("Compensazioni e detrazioni"): the amounts a settlement adds or
// subtracts beyond the VAT registers (offsets, the start-of-year credit used or
// moved to the payment form, two further deductions, the flat-rate debit or
// credit, the in-year credits), read from the settlement window's panel when it
// opens and written back on Ok. Nothing reaches the database here.
#pragma once
#include "fields/DialogoRiga.h"

class QLineEdit;

namespace ravo::client {

class PannelloCompensazioni;
class ValutaBox;

class frmCompensazioni : public DialogoRiga {
    Q_OBJECT
public:
    explicit frmCompensazioni(QWidget* parent = nullptr);
    ~frmCompensazioni() override;

    // The panel the dialog reads and writes; set before CaricaDati.
    PannelloCompensazioni* FormPadre = nullptr;
    void CaricaDati();
    // Both deductions: percentage x (base / 100), shown as an amount.
    void AggiornaDetrazioni();

    ValutaBox* txtImportoDL241;
    ValutaBox* txtCreditoInizioAnno;
    ValutaBox* txtCreditoInizioAnnoF24;
    ValutaBox* txtCreditoIniziale;
    QLineEdit* txtPercDetrazione1;
    ValutaBox* txtBaseDetrazione1;
    ValutaBox* txtDetrazione1;
    QLineEdit* txtPercDetrazione2;
    ValutaBox* txtBaseDetrazione2;
    ValutaBox* txtDetrazione2;
    ValutaBox* txtDebitoCreditoForfetario;
    ValutaBox* txtCreditoIVAInfrannualeInDetrazione;
    ValutaBox* txtRimborsoArt38Bis;
    ValutaBox* txtCompensazioneArt38Bis;

protected:
    // The ten checks of Ok, in order.
    bool Verifica_campi_obbligatori() override;
    // The thirteen entries back to the panel.
    void SalvaDati() override;
};

} // namespace ravo::client
