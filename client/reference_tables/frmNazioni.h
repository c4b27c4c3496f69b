// frmNazioni ("Nazioni"): the countries, one row of [Nazioni] at a time, on the
// record-window base: code, description, ISO code, area, UIC code and the flag
// of the countries with a privileged tax regime.
#pragma once
#include "fields/FormAnagrafica.h"
#include "registry/clsNazioni.h"
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ravo::client {

class GroupBox;

class frmNazioni : public FormAnagrafica {
    Q_OBJECT
public:
    explicit frmNazioni(QWidget* parent = nullptr);
    ~frmNazioni() override;

    bool Verifica_campi_obbligatori() override;
    bool Salva_Record(bool& Cancel) override;
    std::vector<RigaRegistrata> RigheSalvate() override;
    void Azzera_Campi() override;

    GroupBox* Frame1;
    QLabel* lblCod;
    QLineEdit* txtCodiceNazione;
    QLineEdit* txtDescrizioneNazione;
    QLineEdit* txtCodiceISO;
    QComboBox* cmbArea;
    QLineEdit* txtCodiceUIC;
    QCheckBox* chkBlackList;

protected:
    bool CaricaRecord(const QString& codice) override;
    void CancellaRecord(const QString& codice) override;
    bool RecordVicino(QString& codice, bool successivo) override;
    bool EsisteCodice(const QString& codice) override;
    Variant ListaF4(const QString& testo) override;
    void ValidaChiave(bool& Cancel) override;

private:
    std::unique_ptr<clsNazioni> m_nazioni;
};

} // namespace ravo::client
