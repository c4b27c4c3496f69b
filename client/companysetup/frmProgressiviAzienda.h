// frmProgressiviAzienda ("Progressivi contabili"): the one row of the company's
// counters [Progressivi Azienda Ravo], on the record-window base's keyless
// variant: the dates of the last runs, the journal book's row and totals, the
// VAT credits and plafond, the annual lists' counts, the last numbers. The
// fiscal-year start, never shown, is written back exactly as it was read.
#pragma once
#include "fields/FormAnagrafica.h"
#include "setup/clsProgAzienda.h"
#include <array>
#include <memory>

class QLabel;
class QLineEdit;

namespace ravo::client {

class TextBoxDate;
class ValutaBox;

class frmProgressiviAzienda : public FormAnagrafica {
    Q_OBJECT
public:
    explicit frmProgressiviAzienda(QWidget* parent = nullptr);
    ~frmProgressiviAzienda() override;

    // No mandatory field.
    bool Verifica_campi_obbligatori() override { return true; }
    bool Salva_Record(bool& Cancel) override;
    bool SalvaRecordFinestra(bool& Cancel) override;
    void Azzera_Campi() override;

    std::array<TextBoxDate*, 10> txtDataProg{};
    std::array<ValutaBox*, 14> txtImportoProg{};
    QLineEdit* txtUltimaRegPN;
    QLineEdit* txtProgRigaLG;
    std::array<QLineEdit*, 2> txtProgrAllegato{};
    QLineEdit* txtUltimaRettIntra;
    QLineEdit* txtInizioAnnoFisc;
    QLabel* lblInizioAnnoFiscale;
    QLineEdit* txtProgRandomizeMagazzino;

protected:
    bool CaricaRecord(const QString& codice) override;

private:
    // InizioAnnoFiscale as read (Null, the zero date or a date), for the save.
    Variant m_inizioAnnoFiscale;
    std::unique_ptr<clsProgAzienda> m_progressivi;
};

} // namespace ravo::client
