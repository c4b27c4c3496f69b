// frmSaldaconto ("Saldaconto"): the open items (due dates not wholly paid) of
// customers or suppliers, the choice of those a journal registration pays and by
// how much (column "Imp. pagato"), and the account on the other side. Elabora
// writes one row per chosen item and the counter-entry row into the journal-entry
// window that opened it, hands it the list of items and closes. That window is
// reached by name only (object names, properties, invokable members); opened from
// the menu there is none, and Elabora writes nowhere.
#pragma once
#include "client/duedates/CampiBanca.h"
#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ravo {
class ActiveBar;
class FlexGrid;
class StatusBar;
class clsBanche;
class clsClientiFornitori;
class clsParametriAzienda;
class clsPianoConti;
class clsSaldaconto;
class clsScadenze;
}

namespace ravo::client {

class FormEvents;
class GroupBox;
class TextBoxDate;
class ValutaBox;

class frmSaldaconto : public QWidget {
    Q_OBJECT
public:
    enum Colonna {
        colTipo, colCodice, colRagioneSociale, colNumeroDoc, colSerie, colDataDoc, colRata, colTipoPagamento,
        colDataScadenza, colDaPagare, colPagato, colSospeso, colDescrizione, colProgressivo, colValuta, colCambio,
        kColonne
    };

    explicit frmSaldaconto(QWidget* parent = nullptr);
    ~frmSaldaconto() override;

    // The journal-entry window that opened this one, or none (opened from the menu).
    // A property too: the journal sets it by name, without linking this module.
    Q_PROPERTY(QWidget* Form_Padre READ formPadre WRITE setFormPadre)
    QPointer<QWidget> Form_Padre;
    QWidget* formPadre() const { return Form_Padre.data(); }
    void setFormPadre(QWidget* w) { Form_Padre = w; }

    void Init_Controlli();
    void Init_Griglie();
    void MsgBar(const QString& testo, bool pausa = false);
    // The counter-entry's side and amount from the chosen amounts.
    Q_INVOKABLE void Aggiorna_Importo_Contropartita();
    // The chosen items and the counter-entry into the journal-entry window, then the close.
    Q_INVOKABLE void Elabora();
    void CaricaPartiteAperte();
    int NumeroScadenzeSelezionate() const;
    // Double-click: the current item chosen whole, or not chosen any more.
    void ScegliRigaCorrente();
    void cmdPagaScadenza_Click();
    void cmdFiltriAvanzati_Click();

    // ---- Controls ----
    ActiveBar* acbControlli = nullptr;
    StatusBar* stbStato = nullptr;
    GroupBox *Frame1 = nullptr, *Frame3 = nullptr;
    QComboBox* cmbTipo = nullptr;
    QLineEdit *txtCliFor = nullptr, *txtRagioneSociale = nullptr;
    std::array<TextBoxDate*, 2> txtDataScadenza{};
    QLabel *lblBancadappoggio = nullptr, *lblDataDoc = nullptr, *lblNumeroDoc = nullptr, *lblSottoconto = nullptr,
           *lblCliForCon = nullptr;
    QLineEdit *txtCodiceBanca = nullptr, *txtCodiceAgenzia = nullptr, *txtDescrizioneBanca = nullptr,
              *txtDescrizioneAgenzia = nullptr;
    TextBoxDate* txtDataDoc = nullptr;
    QLineEdit *txtNumeroDoc = nullptr, *txtSerieDoc = nullptr;
    QPushButton *cmdFiltriAvanzati = nullptr, *cmdCarica = nullptr, *cmdPagaScadenza = nullptr;
    FlexGrid* vsScadenze = nullptr;
    ValutaBox* txtImportoPagato = nullptr;
    std::array<QLineEdit*, 2> txtDescrizione{};
    QLineEdit *txtSottoconto = nullptr, *txtDesSottoconto = nullptr, *txtCliForCon = nullptr, *txtRagSociale = nullptr,
              *txtCausale = nullptr, *txtDareAvere = nullptr;
    ValutaBox* txtImporto = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void creaControlli();
    void collegaEventi();
    void sottocontoCambiato();
    void validaCliFor(bool& Cancel);
    void validaBanca(bool& Cancel);
    void validaAgenzia(bool& Cancel);
    void validaSottoconto(bool& Cancel);
    void validaCliForCon(bool& Cancel);
    void f4CliFor();
    void f4Banca();
    CampiBanca campiBanca() const;
    void f4Sottoconto();
    void f4CliForCon();
    // The amount of column 10 of a row set to the whole open amount, or back to 0.
    void alterna(int riga);

    std::unique_ptr<clsSaldaconto> objSaldaconto;
    std::unique_ptr<clsClientiFornitori> objClientiFornitori;
    std::unique_ptr<clsBanche> objBanche;
    std::unique_ptr<clsScadenze> objScadenze;
    std::unique_ptr<clsPianoConti> objPianoConti;
    std::unique_ptr<clsParametriAzienda> objParametriAzienda;
    FormEvents* m_eventi = nullptr;
    bool m_primaVisualizzazione = true;
};

} // namespace ravo::client
