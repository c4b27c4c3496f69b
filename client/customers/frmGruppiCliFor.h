// frmGruppiCliFor ("Gruppi clienti/fornitori"): the groups of customers and
// suppliers, one row of [Gruppi cli/for] at a time, on the record-window base.
// The code is six digits with leading zeros; the window has no clear and no print
// tools, and F4 on the code opens the list whatever modifier keys are held.
#pragma once
#include "fields/FormAnagrafica.h"
#include "registry/clsGruppiCliFor.h"
#include <memory>

class QLabel;
class QLineEdit;

namespace ravo::client {

class GroupBox;

class frmGruppiCliFor : public FormAnagrafica {
    Q_OBJECT
public:
    explicit frmGruppiCliFor(QWidget* parent = nullptr);
    ~frmGruppiCliFor() override;

    bool Verifica_campi_obbligatori() override;
    bool Salva_Record(bool& Cancel) override;
    std::vector<RigaRegistrata> RigheSalvate() override;
    void Azzera_Campi() override;

    GroupBox* fraChiave;
    QLabel* lblCod;
    QLineEdit* txtCodice;
    QLabel* Label1;
    QLineEdit* txtDescrizione;

protected:
    bool CaricaRecord(const QString& codice) override;
    void CancellaRecord(const QString& codice) override;
    bool RecordVicino(QString& codice, bool successivo) override;
    bool EsisteCodice(const QString& codice) override;
    bool RipristinaRicarica() override;
    Variant ListaF4(const QString& testo) override;
    // Six digits with leading zeros; 0, blank or letters give the empty code.
    void ValidaChiave(bool& Cancel) override;
    // A code handed over by a linked opener ("12") is padded before it is loaded.
    void PreparaChiave() override;

private:
    std::unique_ptr<clsGruppiCliFor> m_gruppi;
};

} // namespace ravo::client
