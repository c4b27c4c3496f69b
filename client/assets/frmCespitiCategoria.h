// frmCespitiCategoria: the row editor of the fixed-asset categories: code,
// description, the nature of the goods, the four depreciation percentages and the
// four sub-accounts on which the category's depreciation is posted.
#pragma once
#include "client/assets/FormRigaCespiti.h"
#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ravo {

class clsCespitiCategorie;
class clsPianoConti;
}

namespace ravo::client {

class GroupBox;

// One category is edited here at a time. The base class drives the editing through the protected
// overrides: load a record, test whether a code exists, offer the F4 list and validate the key.
class frmCespitiCategoria : public FormRigaCespiti {
    Q_OBJECT
    Q_PROPERTY(QString CategoriaAttiva MEMBER CategoriaAttiva)
public:
    explicit frmCespitiCategoria(QWidget* parent = nullptr);
    // Defined out of line because the two unique_ptr members hold types that are merely
    // forward-declared here, and deleting them needs the full types.
    ~frmCespitiCategoria() override;

    // Also a Qt property, so it can be reached by name: the list form gives the string
    // "CategoriaAttiva" to EditorRiga.
    QString CategoriaAttiva;

    bool Verifica_campi_obbligatori() override;
    bool Salva_Record(bool& Cancel) override;
    std::vector<RigaRegistrata> RigheSalvate() override;
    void Azzera_Campi() override;
    void CaricaComboNatura();

    GroupBox *fraChiave = nullptr, *fraPercentuali = nullptr, *fraSottoconti = nullptr;
    QLabel *lblCod = nullptr, *lblDes = nullptr, *lblNatura = nullptr;
    QLineEdit *txtCodice = nullptr, *txtDescrizione = nullptr;
    QComboBox* cmbNatura = nullptr;
    QLineEdit *txtPercAmmOrdFisc = nullptr, *txtPercAmmAntFisc = nullptr, *txtPercAmmOrdCiv = nullptr,
              *txtPercAmmAntCiv = nullptr;
    std::array<QLabel*, 4> lblSottoconto{};
    // Entry n of the label, code and description arrays belongs to the same sub-account, with n
    // from 0 to 3.
    std::array<QLineEdit*, 4> txtSottoconto{}, txtDesSottoconto{};

protected:
    bool CaricaRecord(const QString& codice) override;
    bool EsisteCodice(const QString& codice) override;
    Variant ListaF4(const QString& testo) override;
    void ValidaChiave(bool& Cancel) override;
    void PreparaChiave() override;
    void CodiceConfermato(const QString& codice) override { CategoriaAttiva = codice; }

private:
    std::array<QLineEdit*, 4> percentuali() const;
    void sottocontoF4(int n);
    void sottocontoValidate(int n, bool& Cancel);
    QString codice() const;

    std::unique_ptr<clsCespitiCategorie> m_categorie;
    std::unique_ptr<clsPianoConti> m_piano;
};

} // namespace ravo::client
