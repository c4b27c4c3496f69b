// FinestraMastrini: the ledger inquiry window. The card of one sub-account, or
// of one customer or supplier on it, between two competence dates, written by a
// view service into the grid vsMovimenti and the balance boxes under it; the
// window owns the fields and their checks, the grid's layout, the row actions
// and the toolbar (mnuElabora, mnuEsci, mnuInterrompi and, where offered,
// mnuStampa). The live journal's window and the history's differ in what the
// flags below say; each supplies its grid columns, its load and its row action.
//
// A load runs on the user-interface thread: the service lets events run every
// 30 rows, so mnuInterrompi is heard then and stops the load. An error raised by
// a load, an unfolding or a print goes on to the program's report; the rows
// added before it stay.
#pragma once
#include "ledger/clsVisualizzaMastrini.h"
#include "listings/FinestraStampa.h"
#include <QDate>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QAction;

namespace ravo {
class FlexGrid;
class clsClientiFornitori;
class clsParametriAzienda;
class clsPianoConti;
}

namespace ravo::client {

class GroupBox;
class TextBoxDate;

class FinestraMastrini : public FinestraStampa {
    Q_OBJECT
    // False while the window is open (the journal window sets it again when it
    // shows the window), True once it has been closed.
    Q_PROPERTY(bool FlagIsUnload MEMBER FlagIsUnload)

public:
    // Where the two windows differ.
    struct Varianti {
        bool riferimenti = true;          // the cash sub-accounts read at load (no row: no window)
        bool dataPredefinita = true;      // a proposed "from" date, which is then mandatory
        bool ultimoScarico = true;        // the last-compaction box; the "from" date must follow it
        bool saldiCompleti = true;        // current and selection balances in the panel
        bool stampa = true;               // the print tool
        bool opzioniGriglia = true;       // the grid's pop-up menu with the CSV export
        bool f3CliFor = true;             // F3 in the customer field opens its window
    };
    // One grid column: caption, width in twips, alignment, number format, hidden.
    struct Colonna {
        QString caption;
        int larghezza;
        int allineamento;
        QString formato;
        bool nascosta = false;
    };

    ~FinestraMastrini() override;

    // The load with the values in the fields (no errors trapped).
    void Elabora() override;
    // The print tool: the selection handed to the ledger print dialog.
    void Stampa() override;
    bool Verifica_campi_obbligatori();
    void Init_Combo() {}
    // "C" or "F" from the customer field's caption, else "".
    QString Indicatore() const;

    bool FlagIsUnload = false;

    // Today as the default dates see it (tests fix it).
    static std::function<QDate()> Oggi;

    // ---- Controls ----
    GroupBox* Frame1 = nullptr;
    QLabel* lblSottoconto = nullptr;
    QLineEdit* txtSottoconto = nullptr;
    QLineEdit* txtDesSottoconto = nullptr;
    QLabel* lblCliFor = nullptr;
    QLineEdit* txtCliFor = nullptr;
    QLineEdit* txtRagSociale = nullptr;
    TextBoxDate* txtDaData = nullptr;
    TextBoxDate* txtAData = nullptr;
    QWidget* Picture1 = nullptr;
    QLineEdit* txtSaldoAttuale = nullptr;
    QLineEdit* txtSaldoAttualeDA = nullptr;
    QLineEdit* txtSaldoSelezione = nullptr;
    QLineEdit* txtSaldoSelezioneDA = nullptr;
    QLineEdit* txtTotaleDare = nullptr;
    QLineEdit* txtTotaleAvere = nullptr;
    QLineEdit* txtSaldo = nullptr;
    QLineEdit* txtSaldoDA = nullptr;
    QLineEdit* txtDataUltimoScarico = nullptr;
    FlexGrid* vsMovimenti = nullptr;
    QMenu* mnuOpzioniGriglia = nullptr;
    QAction* mnuExportCSV = nullptr;

protected:
    FinestraMastrini(const QString& nome, const QString& caption, const Varianti& varianti, QWidget* parent);

    // Ends the construction (the derived window's services exist by then): layout,
    // references, default dates, grid, the customer field's state.
    void Completa();

    // The stop request of the window's view service.
    virtual bool& Break() = 0;
    // The load proper (the grid emptied down to its heading, the hourglass on):
    // the view service with the window as `vista`.
    virtual void Carica(FormVisualizzaMastrini& vista, const QString& indicatore) = 0;
    // The grid's columns.
    virtual std::vector<Colonna> Colonne() const = 0;
    // F3 on a grid row, and a double click.
    virtual void ApriRiga() = 0;
    virtual void DoppioClic() = 0;
    // The grid's status-line hint.
    virtual QString SuggerimentoGriglia() const = 0;
    // After a load, the pointer restored.
    virtual void DopoCarica() {}

    // The grid as the view services fill it, for one load or unfolding: rows go in
    // at the end of it (also when it ends with an error), boxes by name.
    class Vista;
    // Runs a service call against the grid and the boxes.
    void ConVista(const std::function<void(FormVisualizzaMastrini&)>& chiamata);

    void Init_Griglie();
    // The number in column `col` of the current data row, 0 for none.
    double NumeroRiga(int col) const;
    // Opens a new window of that class as a child of the main window on a row: its
    // key field receives the text, then its entry routine loads the row. Nothing
    // when that window is not in this build.
    void ApriSuRiga(const QString& finestra, const char* campoChiave, const QString& chiave, const char* ingresso);
    // The two cash sub-accounts.
    QString m_cassa1, m_cassa2;

    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void creaControlli();
    void collegaCampi();
    void aggiornaCliFor();
    bool Carica_Riferimenti();
    void dateIniziali();
    QDate ultimoScarico() const;
    void esportaCSV();

    Varianti m_varianti;
    bool m_inFondo = false;   // the view shows the grid's last row
    std::unique_ptr<clsPianoConti> objPianoConti;
    std::unique_ptr<clsClientiFornitori> objClientiFornitori;
};

} // namespace ravo::client
