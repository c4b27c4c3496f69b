// frmBrowseFE ("Selezione fattura elettronica cartella"): the invoice files of a
// folder in a grid, each with its icon, name and last change and, for a FatturaPA
// invoice (signed ones unwrapped for the purpose), its number, date, seller, buyer
// and total read from the invoice itself. The file the user confirms goes back to
// the caller, which reads premutoOk and nomeFileSelezionato once the window has closed.
#pragma once
#include <QDialog>
#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;

namespace ravo {
class ActiveBar;
class FlexGrid;
class StatusBar;
class clsImportFattureXML;
class clsRiferimentiStandard;
}

namespace ravo::client {

class FormEvents;
class GroupBox;

class frmBrowseFE : public QDialog {
    Q_OBJECT
public:
    // The grid's columns.
    enum Colonna { colNome, colModifica, colNumero, colData, colCedente, colCessionario, colImporto, kColonne };

    explicit frmBrowseFE(QWidget* parent = nullptr);
    ~frmBrowseFE() override;

    // True once the user confirmed a file; False when the window closed any other way.
    bool premutoOk = false;
    // The confirmed file: the folder field's text, "/" and the name of the chosen row.
    QString nomeFileSelezionato;

    void SetDirectoryIniziale(const QString& directoryIniziale);
    // One row per file of the folder, in name order; an empty grid when the folder
    // does not exist.
    void CaricaFattureCartella(const QString& nomeCartella);
    // The grid's columns with the heading alone.
    void Init_Griglie();
    // Confirms the current row (mnuOk, a double click on a row).
    Q_INVOKABLE void Ok();
    // Closes without a choice (mnuAnnulla, Esc).
    Q_INVOKABLE void Esci();

    // The folder picker of cmdSfogliaCartella: the chosen folder, "" when cancelled.
    static std::function<QString(QWidget*, const QString& iniziale)> ScegliCartella;

    ActiveBar* acbControlli = nullptr;
    StatusBar* stbStato = nullptr;
    GroupBox* fraCartella = nullptr;
    QLineEdit* txtCartella = nullptr;
    QPushButton* cmdSfogliaCartella = nullptr;
    FlexGrid* vsGriglia = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void SfogliaCartella();
    void Dimensiona();

    QWidget* m_superficie = nullptr;
    FormEvents* m_eventi = nullptr;
    bool m_mostrata = false;
    // The folder whose invoices the grid lists: a chosen row is a file of it.
    QString m_cartellaElencata;
    std::unique_ptr<clsImportFattureXML> objImport;
    std::unique_ptr<clsRiferimentiStandard> objRiferimentiStandard;   // for the exchange client of signed files
};

} // namespace ravo::client
