// frmZone ("Zone/Sottozone"): the zones and their sub-zones, on the record-window
// base, with the grid of the zone's sub-zones that the dialog frmSottozona fills.
// Saving the zone writes its own row (sub-zone code "   "), deletes its stored
// sub-zones and writes the grid's rows, all in one transaction.
#pragma once
#include "fields/FormAnagrafica.h"
#include "registry/clsZone.h"
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ravo {
class FlexGrid;
}

namespace ravo::client {

class GroupBox;

class frmZone : public FormAnagrafica {
    Q_OBJECT
public:
    explicit frmZone(QWidget* parent = nullptr);
    ~frmZone() override;

    bool Verifica_campi_obbligatori() override;
    bool Salva_Record(bool& Cancel) override;
    void Azzera_Campi() override;
    void Init_Griglie();

    GroupBox* Frame1;
    QLabel* lblCod;
    QLineEdit* txtCodiceZona;
    QLineEdit* txtDescrizioneZona;
    QLabel* Label1;
    QPushButton* cmdIns;
    QPushButton* cmdVar;
    QPushButton* cmdCanc;
    FlexGrid* vsSottozone;
    QLabel* lblNote[2];
    QLineEdit* txtNote[2];
    QLabel* Label3[2];
    QLineEdit* txtLibero[2];

protected:
    bool CaricaRecord(const QString& codice) override;
    void CancellaRecord(const QString& codice) override;
    bool RecordVicino(QString& codice, bool successivo) override;
    bool EsisteCodice(const QString& codice) override;
    Variant ListaF4(const QString& testo) override;
    void ValidaChiave(bool& Cancel) override;
    void PreparaChiave() override;
    bool RipristinaRicarica() override;

private:
    void ApriSottozona(bool nuova);

    std::unique_ptr<clsZone> m_zone;
};

} // namespace ravo::client
