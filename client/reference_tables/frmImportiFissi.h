// frmImportiFissi ("Importi Fissi"): the one row of [Importi Fissi], on the
// record-window base's keyless variant: the ten stamp-duty brackets of receipts,
// the stamp duty of bills and of exempt invoices, and the amounts and
// percentages of the periodic VAT settlement. Only mnuSalva and mnuEsci.
#pragma once
#include "fields/FormAnagrafica.h"
#include "setup/clsImportiFissi.h"
#include <array>
#include <memory>

class QLineEdit;

namespace ravo::client {

class GroupBox;
class ValutaBox;

class frmImportiFissi : public FormAnagrafica {
    Q_OBJECT
public:
    explicit frmImportiFissi(QWidget* parent = nullptr);
    ~frmImportiFissi() override;

    // No mandatory field.
    bool Verifica_campi_obbligatori() override { return true; }
    bool Salva_Record(bool& Cancel) override;
    std::vector<RigaRegistrata> RigheSalvate() override;
    void Azzera_Campi() override;
    // Empties and shuts the brackets after the first one whose upper limit is 0.
    void Imposta_Layout_Importi_Fissi();

    GroupBox* Frame1;
    GroupBox* Frame2;
    GroupBox* Frame7;
    GroupBox* Frame3;
    // 0-9 upper limits of the brackets, 10-19 their stamps, 20-25 the other amounts.
    std::array<ValutaBox*, 26> txtImporto{};
    std::array<QLineEdit*, 5> txtPercentuale{};

protected:
    bool CaricaRecord(const QString& codice) override;

private:
    void ValidaFinoA(int i, bool& Cancel);
    void ValidaPercentuale(int i, bool& Cancel);

    std::unique_ptr<clsImportiFissi> m_importi;
};

} // namespace ravo::client
