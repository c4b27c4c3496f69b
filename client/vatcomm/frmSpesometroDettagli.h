// frmSpesometroDettagli ("Dettaglio spesometro"): the modal editor of one operation
// of the VAT communication. The grid presets its fields (txtRigo empty for a new
// operation), runs SetStatoControlli and shows it; after a confirmed Ok it reads the
// result members and saves the row itself: the editor writes nothing.
//
// The flag controls are enabled, shown and cleared by the control-state rules so
// that only the combinations the communication allows can be entered; the quadro
// the row feeds (or "(non valido)") is shown read-only; Ok runs fourteen checks in
// order and stops at the first that fails.
#pragma once
#include "fields/DialogoRiga.h"
#include "runtime/Currency.h"
#include <QString>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ravo {
class clsClientiFornitori;
}

namespace ravo::client {

class GroupBox;
class TextBoxDate;
class ValutaBox;

class frmSpesometroDettagli : public DialogoRiga {
    Q_OBJECT
public:
    explicit frmSpesometroDettagli(QWidget* parent = nullptr);
    ~frmSpesometroDettagli() override;

    void Init_Controlli();
    // The control-state rules, then the quadro rules.
    void SetStatoControlli();
    bool Verifica_campi_obbligatori() override;
    void Ok() override;
    void Esci();

    // The quadro of the ordinary communication for the editor's inputs: its text and
    // whether the row fits no quadro. C counterpart (0 customer, 1 supplier), A
    // area, S subject kind, T tourism, B black list, SM San Marino, N variation note.
    struct Quadro {
        QString testo;
        bool nonValido;
    };
    static Quadro QuadroPer(int C, int A, int S, bool T, bool B, bool SM, bool N);

    QComboBox* cmbTipo = nullptr;
    QComboBox* cmbControparte = nullptr;
    QLabel* lblCliFor = nullptr;
    QLineEdit* txtCliFor = nullptr;
    QLineEdit* txtRagSociale = nullptr;
    QComboBox* cmbTipoSoggetto = nullptr;
    QComboBox* cmbArea = nullptr;
    QCheckBox* chkBlackList = nullptr;
    QLabel* lblTipoOperazioneBlackList = nullptr;
    QComboBox* cmbTipoOperazioneBlackList = nullptr;
    QCheckBox* chkSanMarino = nullptr;
    QCheckBox* chkNotaVariazione = nullptr;
    ValutaBox* txtImporto[2] = {nullptr, nullptr};
    TextBoxDate* txtDataDoc = nullptr;
    QLineEdit* txtNumeroDoc = nullptr;
    QLineEdit* txtSerieDoc = nullptr;
    TextBoxDate* txtDataReg = nullptr;
    QLineEdit* txtQuadro = nullptr;
    QLabel* lblNonValido = nullptr;
    GroupBox* fraFlag = nullptr;
    QComboBox* cmbNoleggio = nullptr;
    QCheckBox* chkDocRiepilogativo = nullptr;
    QCheckBox* chkIVANonEsposta = nullptr;
    QCheckBox* chkAutofattura = nullptr;
    QCheckBox* chkReverseCharge = nullptr;
    QCheckBox* chkTurismo = nullptr;

    // Results, written by Ok only (flags -1 / 0, lists by position).
    qint16 premutoOk = 0;
    qint32 ID = 0;
    qint16 tipo = 0;
    qint16 FlagBlackList = 0;
    qint16 FlagSanMarino = 0;
    qint16 IndTipoOperazBlackList = 0;
    qint16 IndSoggettoSpesometro = 0;
    qint16 AreaNazione = 0;
    QString IndicatoreCliFor;
    QString CodiceCliFor;
    QString RagioneSociale;
    Currency Imponibile;
    Currency imposta;
    QString dataDocumento;
    QString dataRegistrazione;
    QString SerieDocumento;
    QString numeroDocumento;
    qint16 FlagNotaVariazione = 0;
    qint16 FlagDocRiepilogativo = 0;
    qint16 FlagIVANonEsposta = 0;
    qint16 IndTipoNoleggio = 0;
    qint16 FlagAutofattura = 0;
    qint16 FlagReverseCharge = 0;
    qint16 FlagOperazTurismo = 0;

protected:
    void SalvaDati() override {}

private:
    void ImpostaQuadro();
    void regole();
    bool avviso(const QString& messaggio, QWidget* focus);

    std::unique_ptr<clsClientiFornitori> m_cliFor;
    bool m_inRegole = false;
    bool m_ancora = false;
};

} // namespace ravo::client
