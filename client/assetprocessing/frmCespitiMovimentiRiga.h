// frmCespitiMovimentiRiga ("Riga movimento cespite"): one asset row of the
// movement window. A child window of the main window that the movement window
// waits for (not a modal dialog: F3 in the code opens the asset window beside
// it). It reads the opener's causal and currency and, on Ok, writes the row into
// the opener's grid in place of the row it was opened for, or appends it. It
// never writes to the database.
#pragma once
#include "assets/clsCausaliCespiti.h"
#include "assets/clsCespiti.h"
#include <QPointer>
#include <QWidget>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace ravo {
class ActiveBar;
class StatusBar;
}

namespace ravo::client {

class FormEvents;
class GroupBox;
class ValutaBox;
class frmCespitiMovimenti;

class frmCespitiMovimentiRiga : public QWidget {
    Q_OBJECT
public:
    explicit frmCespitiMovimentiRiga(QWidget* parent = nullptr);
    ~frmCespitiMovimentiRiga() override;

    // The movement window that opened the dialog (set before anything else).
    QPointer<frmCespitiMovimenti> objFormPadre;

    // Deductible amount editable, with the asset's limit and percentage, for the
    // depreciation kinds 11 to 14; read-only (value kept) for the others.
    Q_INVOKABLE void RefreshFieldDeducibilitaParziale();
    Q_INVOKABLE bool Verifica_campi_obbligatori();
    Q_INVOKABLE void Ok();
    Q_INVOKABLE void Chiudi();
    void MsgBar(const QString& testo, bool pausa = false);
    // True once Ok handed the row back.
    bool premutoOk = false;

    ActiveBar* acbControlli = nullptr;
    StatusBar* stbStato = nullptr;
    GroupBox* fraRiga;
    GroupBox* fraDeducibilita;
    QLineEdit* txtRiga;
    QLabel* lblCodiceCespite;
    QLineEdit* txtCodiceCespite;
    QLineEdit* txtDesCespite;
    ValutaBox* txtImportoMovimentoFisc;
    QLabel* lblImportoMovimentoFiscDed;
    ValutaBox* txtImportoMovimentoFiscDed;
    ValutaBox* txtImportoMovimentoCiv;
    QPlainTextEdit* txtDescrizioneSupplem;
    QLineEdit* txtPercDeducFisc;
    ValutaBox* txtLimiteAmmortizzFisc;

protected:
    void showEvent(QShowEvent* e) override;
    // A row with typed data not handed back asks whether to keep it, whatever closes it.
    void closeEvent(QCloseEvent* e) override;

private:
    // The row handed back to the owner's grid; false (the window open) when refused.
    bool consegnaRiga();
    // The code and the description as they show: a change from the opening is unsaved
    // data, as is an amount changed since (m_importiCambiati).
    QString statoCampi() const;
    void ProponiImportoDeducibile();
    void validaCodice(bool& Cancel);
    void f4Codice();
    void f3Codice();
    void toolClick(const QString& nome);

    std::unique_ptr<clsCespiti> m_cespiti;
    std::unique_ptr<clsCausaliCespiti> m_causali;
    FormEvents* m_eventi = nullptr;
    bool m_primaVisualizzazione = true;
    QString m_statoAperto; // statoCampi() when the window first showed
    bool m_importiCambiati = false; // an amount's Change since the window first showed
};

} // namespace ravo::client
