// frmSedi ("Sedi diverse"): the other seats ("S") and delivery destinations ("D")
// of one customer or supplier. The key is the subject's kind (cmbTipo) and code
// (txtCliFor); the grid vsGriglia is the working copy of the subject's addresses,
// edited a row at a time in the dialog frmSede, and the save replaces the stored
// set by the grid in one transaction.
//
// The ownership question is asked before that transaction, once, when a stored
// address of the subject was stamped or stored by another window or workstation
// since this window loaded the set; an address added here under a code that
// another holder stored meanwhile is refused. A save refused or failed keeps the
// list on screen.
#pragma once
#include "fields/GrigliaModificabile.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsNazioni.h"
#include "registry/clsSedi.h"
#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ravo {
class ActiveBar;
class FlexGrid;
class StatusBar;
}

namespace ravo::client {

class FormEvents;
class GroupBox;
class frmSede;

class frmSedi : public QWidget, public GrigliaModificabile {
    Q_OBJECT
public:
    explicit frmSedi(QWidget* parent = nullptr);
    ~frmSedi() override;

    // The grid's 13 columns, in the order of the dialog's fields.
    static constexpr int kColonne = 13;

    void Init_Controlli();
    void Init_Griglie();
    void MsgBar(const QString& testo, bool pausa = false);
    Q_INVOKABLE void Nuovo();
    Q_INVOKABLE void Cancella();
    Q_INVOKABLE void Ripristina();
    Q_INVOKABLE void Precedente();
    Q_INVOKABLE void Successivo();
    bool Verifica_campi_obbligatori();
    bool Salva_Record(bool& Cancel);
    void Azzera_Campi();

    // The subject's type letter: "C" or "F".
    QString TipoCliFor() const;


    ActiveBar* acbControlli = nullptr;
    StatusBar* stbStato = nullptr;
    GroupBox* Frame1;
    QLabel* lblCod;
    QComboBox* cmbTipo;
    QLineEdit* txtCliFor;
    QPushButton* cmdIns;
    QPushButton* cmdVar;
    QPushButton* cmdCanc;
    QLabel* Label1;
    FlexGrid* vsGriglia;
    QLineEdit* txtRagioneSociale;
    QLineEdit* txtIndirizzo;
    QLineEdit* txtLocalità;
    QLineEdit* txtCap;
    QLineEdit* txtProvincia;

protected:
    // Shows the address dialog modally (the tests answer it while it is open).
    virtual void MostraSede(frmSede* dialogo);
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void toolClick(const QString& nome);
    void attivaStrumenti(bool cancella, bool nuovo, bool ripristina);
    void cliForGotFocus();
    void grigliaGotFocus();
    void verificaCliFor(bool& Cancel, bool conControllo);
    void Localizza_Record();
    void tornaAllaChiave();
    void sposta(bool successivo);
    void inserisci();
    void modifica();
    void rimuovi();
    frmSede* nuovaSede();
    // The save with its messages: True when stored.
    bool salva();
    // The stored rows another holder changed since the load (1), none (0), or a
    // code added here and stored meanwhile (-1, occupato set).
    int variazioniAltrui(bool& occupato);
    // "Vuoi mantenere le modifiche?": True to go on.
    bool chiediMantieniModifiche(bool validaCampo);

    std::unique_ptr<clsSedi> m_sedi;
    std::unique_ptr<clsClientiFornitori> m_cliFor;
    std::unique_ptr<clsNazioni> m_nazioni;
    FormEvents* m_eventi = nullptr;
    // The stored addresses as loaded: code -> the stamp they bore after the load.
    QHash<QString, QString> m_caricate;
    bool m_primaVisualizzazione = true;
};

} // namespace ravo::client
