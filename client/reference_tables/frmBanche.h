// frmBanche ("Banche"): the banks of customers and suppliers, on the record-window
// base, with the grid of the bank's branches. The branch dialog (frmAgenzia)
// writes into the grid; saving the bank writes its row, deletes its stored
// branches and writes the grid's rows, all in one transaction, every branch
// carrying the bank's ABI. Never linked to another window's field; "mnuWeb"
// opens the ABI and CAB look-up page of the settings.
#pragma once
#include "fields/FormAnagrafica.h"
#include "registry/clsBanche.h"
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ravo {
class FlexGrid;
}

namespace ravo::client {

class GroupBox;

class frmBanche : public FormAnagrafica {
    Q_OBJECT
public:
    explicit frmBanche(QWidget* parent = nullptr);
    ~frmBanche() override;

    bool Verifica_campi_obbligatori() override;
    bool Salva_Record(bool& Cancel) override;
    void Azzera_Campi() override;
    void Init_Griglie();

    // The look-up page: the setting "Banche/IndirizzoRicercaAbiCab", else the default page.
    static QString IndirizzoRicercaAbiCab();

    GroupBox* Frame1;
    QLabel* lblCod;
    QLineEdit* txtCodiceBanca;
    QLineEdit* txtDescrizioneBanca;
    QLabel* lblABI;
    QLineEdit* txtAbi;
    QLabel* Label1;
    FlexGrid* vsAgenzie;
    QPushButton* cmdIns;
    QPushButton* cmdVar;
    QPushButton* cmdCanc;

protected:
    bool CaricaRecord(const QString& codice) override;
    void CancellaRecord(const QString& codice) override;
    bool RecordVicino(QString& codice, bool successivo) override;
    bool EsisteCodice(const QString& codice) override;
    Variant ListaF4(const QString& testo) override;
    void ValidaChiave(bool& Cancel) override;
    void PreparaChiave() override;
    bool RipristinaRicarica() override;
    void StrumentoFinestra(const QString& nome) override;

private:
    void ApriAgenzia(bool nuova);
    void Web();

    std::unique_ptr<clsBanche> m_banche;
};

} // namespace ravo::client
