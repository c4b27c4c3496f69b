// frmSpedizioni ("Spedizioni"): the four shipping lists of [Spedizioni] on the
// record-window base's two-part key: the record type chosen in cmbTipo, then the
// two-digit code. A means of transport also says who carries the goods (cmbMezzo).
#pragma once
#include "fields/FormAnagrafica.h"
#include "registry/clsSpedizioni.h"
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ravo::client {

class GroupBox;

class frmSpedizioni : public FormAnagrafica {
    Q_OBJECT
public:
    explicit frmSpedizioni(QWidget* parent = nullptr);
    ~frmSpedizioni() override;

    void Init_Controlli();
    bool Verifica_campi_obbligatori() override;
    bool Salva_Record(bool& Cancel) override;
    std::vector<RigaRegistrata> RigheSalvate() override;
    void Azzera_Campi() override;

    GroupBox* FrameSede;
    QComboBox* cmbTipo;
    QLabel* lblCod;
    QLineEdit* txtCod;
    QLineEdit* txtDes;
    QComboBox* cmbMezzo;

protected:
    bool CaricaRecord(const QString& codice) override;
    void CancellaRecord(const QString& codice) override;
    bool RecordVicino(QString& codice, bool successivo) override;
    bool EsisteCodice(const QString& codice) override;
    Variant ListaF4(const QString& testo) override;
    // "7" becomes "07"; a text whose value is 0 empties the code.
    void ValidaChiave(bool& Cancel) override;
    bool RipristinaRicarica() override;

private:
    // The letter of the selected record type.
    QString TipoRecord() const;
    // Selects the record type of the letter; a letter none of the four is shown as it is.
    void SelezionaTipo(const QString& lettera);

    std::unique_ptr<clsSpedizioni> m_spedizioni;
};

} // namespace ravo::client
