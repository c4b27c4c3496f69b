// frmLingue ("Lingue"): the languages in which the company deals with its
// customers and suppliers, one row of [Lingue] at a time, on the record-window
// base. The key is one digit; 0 is Italian, needs no row and is no key here.
#pragma once
#include "fields/FormAnagrafica.h"
#include "registry/clsLingue.h"
#include <memory>

class QLabel;
class QLineEdit;

namespace ravo::client {

class GroupBox;

class frmLingue : public FormAnagrafica {
    Q_OBJECT
public:
    explicit frmLingue(QWidget* parent = nullptr);
    ~frmLingue() override;

    bool Verifica_campi_obbligatori() override;
    bool Salva_Record(bool& Cancel) override;
    std::vector<RigaRegistrata> RigheSalvate() override;
    void Azzera_Campi() override;

    GroupBox* Frame1;
    QLabel* lblCod;
    QLineEdit* txtCodice;
    QLineEdit* txtDescrizione;
    QLabel* Label2;
    QLineEdit* txtNote1;
    QLineEdit* txtNote2;

protected:
    bool CaricaRecord(const QString& codice) override;
    void CancellaRecord(const QString& codice) override;
    bool RecordVicino(QString& codice, bool successivo) override;
    bool EsisteCodice(const QString& codice) override;
    Variant ListaF4(const QString& testo) override;
    // The code's value is 0: an empty code or "0".
    bool ChiaveVuota() const override;

private:
    std::unique_ptr<clsLingue> m_lingue;
};

} // namespace ravo::client
