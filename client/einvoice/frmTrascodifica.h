// frmTrascodifica ("Trascodifica"): one row of the code mappings of
// frmTrascodifiche, an external code and the sub-account it stands for. It hands
// the row back to the list window and writes nothing itself.
#pragma once
#include "fields/DialogoRiga.h"
#include <QPointer>
#include <QStringList>
#include <memory>

class QComboBox;
class QLabel;

namespace ravo {
class clsPianoConti;
class clsTrascodifiche;
}

namespace ravo::client {

class GroupBox;
class frmTrascodifiche;

class frmTrascodifica : public DialogoRiga {
    Q_OBJECT
public:
    explicit frmTrascodifica(QWidget* parent = nullptr);
    ~frmTrascodifica() override;

    bool Verifica_campi_obbligatori() override;
    void SalvaDati() override;
    Q_INVOKABLE void Chiudi();

    QPointer<frmTrascodifiche> objFormPadre;
    bool premutoOk = false;
    // The row as "external|internal|description", and the same three cells one by one.
    QString StringaRigaGriglia;
    QStringList CelleRiga;

    GroupBox* GroupBox1;
    GroupBox* GroupBox2;
    QLabel* lblCodiceEsterno;
    QLabel* lblCodiceInterno;
    QLabel* lblCliFor;
    QLabel* lblNatura;
    QLineEdit* txtCodiceEsterno;
    QLineEdit* txtCodiceInterno;
    QLineEdit* txtDesCodiceInterno;
    QLineEdit* txtCliFor;
    QComboBox* cmbTipoArchivio;

private:
    void Init_Controlli();
    void ValidaCodiceInterno(bool& Cancel);
    void ListaConti(bool inValidazione = false);
    QString LetteraTipo() const;

    std::unique_ptr<clsTrascodifiche> m_trascodifiche;
    std::unique_ptr<clsPianoConti> m_pianoConti;
};

} // namespace ravo::client
