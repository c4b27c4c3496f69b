// frmRiconciliazioneAcconti ("Riconciliazione anticipi"): the confirmation of the
// statement window's reconciliation of advances: whether a residual is written off
// by force, with which causal and which two write-off sub-accounts. It posts
// nothing: the choices go back through its public members after Ok, and every
// closing stores them as the next defaults (standard references).
#pragma once
#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace ravo {
class ActiveBar;
class StatusBar;
class clsCausaliContabili;
class clsPianoConti;
class clsRiferimentiStandard;
}

namespace ravo::client {

class FormEvents;

class frmRiconciliazioneAcconti : public QDialog {
    Q_OBJECT
public:
    explicit frmRiconciliazioneAcconti(QWidget* parent = nullptr);
    ~frmRiconciliazioneAcconti() override;

    Q_INVOKABLE void Ok();
    Q_INVOKABLE void Esci();
    bool Verifica_campi_obbligatori();
    void MsgBar(const QString& rsMsg, int rPauseFlag = 0);
    void CaricaImpostazioni();

    // Read by the caller after the dialog closed; zero values unless Ok succeeded.
    bool premutoOk = false;
    bool ForzaChiusura = false;
    QString CausaleAbbuoni;
    QString SottocontoAbbuoniAttivi;
    QString SottocontoAbbuoniPassivi;

    // The stored setting of the box: the value read as a number, rounded; 1 ticks it.
    static bool ForzaChiusuraDaImpostazione(const QVariant& valore);

    QCheckBox* chkForzaChiusura = nullptr;
    QLineEdit* txtCodCausale = nullptr;       // "txtCodCausale(0)"
    QLineEdit* txtDesCausale = nullptr;       // "txtDesCausale(0)"
    QLineEdit* txtCodSottoconto[2] = {};      // "txtCodSottoconto(0)" active, "(1)" passive
    QLineEdit* txtDesSottoconto[2] = {};
    ActiveBar* acbControlli = nullptr;
    StatusBar* stbStato = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;

private:
    void verificaCausale(bool& Cancel);
    void verificaSottoconto(int i, bool& Cancel);
    void salvaImpostazioni();

    FormEvents* m_eventi = nullptr;
    std::unique_ptr<clsPianoConti> objPianoConti;
    std::unique_ptr<clsRiferimentiStandard> objRiferimentiStandard;
    std::unique_ptr<clsCausaliContabili> objCausaliContabili;
    bool m_salvato = false;
};

} // namespace ravo::client
