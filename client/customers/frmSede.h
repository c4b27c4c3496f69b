// frmSede ("Sede diversa/Destinazione"): the modal dialog that edits one row of
// the grid of frmSedi. It stores nothing: on Ok it writes its 13 values into the
// opener's grid at the row txtRigo names (a change keeps its place, a new row is
// appended) and leaves that row alone selected at the top.
#pragma once
#include "registry/clsNazioni.h"
#include "registry/clsSedi.h"
#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace ravo {
class ActiveBar;
class StatusBar;
}

namespace ravo::client {

class FormEvents;
class GroupBox;
class frmSedi;

class frmSede : public QDialog {
    Q_OBJECT
public:
    explicit frmSede(QWidget* parent = nullptr);
    ~frmSede() override;

    frmSedi* Form_Padre = nullptr;

    void Init_Controlli();
    Q_INVOKABLE void Ok();
    bool Verifica_campi_obbligatori();
    void SalvaDati();
    void MsgBar(const QString& testo, bool pausa = false);
    // The country's description without a message (filling the dialog for a change).
    void MostraNazione();

    ActiveBar* acbControlli = nullptr;
    StatusBar* stbStato = nullptr;
    GroupBox* Frame1;
    QLabel* lblDes;
    QLineEdit* txtCodDest;
    QLineEdit* txtDesDest;
    QComboBox* cmbTipo;
    QLineEdit* txtIndirizzoDest;
    QLineEdit* txtProvinciaDest;
    QLineEdit* txtLocalitàDest;
    QLineEdit* txtCapDest;
    QLineEdit* txtTelefonoDest;
    QLineEdit* txtFaxDest;
    QLabel* lblNazione;
    QLineEdit* txtCodiceNazione;
    QLineEdit* txtDescrizioneNazione;
    QLabel* lblPI;
    QLineEdit* txtPI;
    QLabel* lblCF;
    QLineEdit* txtCF;
    QLineEdit* txtCodiceEDI;
    QLineEdit* txtRigo;

public Q_SLOTS:
    // Every way of closing runs the pending field validation first.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void verificaCodice(bool& Cancel);
    void verificaNazione(bool& Cancel);
    void aggiornaCaption();

    std::unique_ptr<clsNazioni> m_nazioni;
    std::unique_ptr<clsSedi> m_sedi;
    FormEvents* m_eventi = nullptr;
};

} // namespace ravo::client
