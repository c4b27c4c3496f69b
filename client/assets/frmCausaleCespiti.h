// frmCausaleCespiti: the row editor of the fixed-asset movement causals: code,
// description and the movement kind that says what the causal's movements do.
#pragma once
#include "client/assets/FormRigaCespiti.h"
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ravo {
class clsCausaliCespiti;
}

namespace ravo::client {

class GroupBox;

// The base class runs the opening, the Ok and the closing. This class supplies the fields, the
// checks and the storage through the overrides, which the base calls.
class frmCausaleCespiti : public FormRigaCespiti {
    Q_OBJECT
    Q_PROPERTY(QString CausaleAttiva MEMBER CausaleAttiva)
public:
    explicit frmCausaleCespiti(QWidget* parent = nullptr);
    // Out of line, because clsCausaliCespiti is incomplete in this header.
    ~frmCausaleCespiti() override;

    // The list reads this by its property name after the window closes, so renaming it also means
    // changing the string in frmCausaliCespiti::ApriEditor.
    QString CausaleAttiva;

    bool Verifica_campi_obbligatori() override;
    bool Salva_Record(bool& Cancel) override;
    std::vector<RigaRegistrata> RigheSalvate() override;
    void Azzera_Campi() override;

    GroupBox* fraChiave = nullptr;
    QLabel *lblCod = nullptr, *lblDes = nullptr, *lblNatura = nullptr;
    QLineEdit *txtCodice = nullptr, *txtDescrizione = nullptr;
    QComboBox* cmbTipoMovimentazione = nullptr;

protected:
    bool CaricaRecord(const QString& codice) override;
    bool EsisteCodice(const QString& codice) override;
    Variant ListaF4(const QString& testo) override;
    void ValidaChiave(bool& Cancel) override;
    void PreparaChiave() override;
    void CodiceConfermato(const QString& codice) override { CausaleAttiva = codice; }

private:
    // The code field trimmed and in capitals, the form in which a causal is looked up and saved.
    QString codice() const;
    // Owned by the window and working on its connection.
    std::unique_ptr<clsCausaliCespiti> m_causali;
};

} // namespace ravo::client
