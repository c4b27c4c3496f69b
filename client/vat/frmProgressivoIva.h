// frmProgressivoIva ("Progressivo IVA"): one row of the VAT progressives window's
// grid, new or changed. The window shows the field group of its selected tab
// (fraTipoProgressivo(0) to (4)); Ok checks the group's fields and writes the row
// into the window's grid, never into the database. A key that another row of the
// grid holds is refused.
#pragma once
#include "fields/DialogoRiga.h"
#include <QPointer>
#include <QStringList>
#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ravo {
class clsCodiciIva;
}

namespace ravo::client {

class GroupBox;
class TextBoxDate;
class ValutaBox;
class frmProgressiviIva;

class frmProgressivoIva : public DialogoRiga {
    Q_OBJECT
public:
    explicit frmProgressivoIva(QWidget* parent = nullptr);
    ~frmProgressivoIva() override;

    QPointer<frmProgressiviIva> Form_Padre;

    // Both register-type lists: the ten types, the first chosen.
    void Init_Controlli();
    // The group of family tipo (0-5) shown at its place, the others hidden; on the
    // settlements tab the dialog is 7000 twips high for a new row, 7500 for a change.
    void MostraGruppo(int tipo, bool nuova);
    // The group filled from the cells of a grid row, its key fields locked.
    void CaricaRiga(int tipo, const QStringList& celle);
    // The row as the grid receives it, txtRigo first.
    QStringList Riga() const;

    bool Verifica_campi_obbligatori() override;
    void SalvaDati() override;

    std::array<GroupBox*, 5> fraTipoProgressivo{};
    std::array<QComboBox*, 2> cmbTipoRegistro{};
    std::array<QLineEdit*, 4> txtRegistroIva{};
    std::array<QLabel*, 2> lblCodiceIva{};
    std::array<QLineEdit*, 2> txtCodiceIva{};
    std::array<QLineEdit*, 2> txtDescrizioneIva{};
    std::array<ValutaBox*, 16> txtImporto{};
    std::array<TextBoxDate*, 2> txtData{};
    QLineEdit* txtLibero = nullptr;    // "txtLibero(0)"
    QLineEdit* txtPeriodo = nullptr;   // "txtPeriodo(4)"
    QLineEdit* txtAzienda = nullptr;
    QLineEdit* txtDipendenza = nullptr;
    QLineEdit* txtTipo = nullptr;

private:
    // The code's three digits and its description; letters open the list.
    void txtCodiceIva_Validate(int i, bool& Cancel);
    void ListaCodiciIva(int i);
    int m_tipo = 0;
    std::unique_ptr<clsCodiciIva> m_codiciIva;
};

} // namespace ravo::client
