// The viewer of a VAT-communication file; see frmSpesometroAnalizza.h.
#include "client/vatcomm/frmSpesometroAnalizza.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/FlexGridGriglia.h"
#include "fields/BarraRecord.h"
#include "runtime/RuntimeError.h"
#include "ui/UserInterface.h"
#include "core/TestoErrore.h"
#include <QFileDialog>
#include <QLabel>
#include <QToolBar>

namespace ravo::client {

namespace {

// Gathers the settings into one value because the base class takes them in its constructor, before
// this class has any member to set.
FinestraComunicazione::Impostazioni impostazioniFinestra()
{
    FinestraComunicazione::Impostazioni i;
    i.nome = QStringLiteral("frmSpesometroAnalizza");
    i.caption = QStringLiteral("Visualizza dati file telematico spesometro");
    i.strumentiStandard = false;
    i.captionMenu = QStringLiteral("Opzioni Griglia");
    i.captionExport = QStringLiteral("Export CSV");
    i.tooltipGriglia = QStringLiteral("Click su intestazione colonna per ordinamento, doppio click per modifica.");
    i.doppioClic = false;
    i.orizzontale = false;
    i.larghezzaTwips = 11270;
    return i;
}

// Default behind ScegliFile. Both branches give an empty string on cancel, and the callers treat
// that as "do nothing".
QString scegliFile(QWidget* finestra, bool salvataggio)
{
    if (salvataggio) {
        QFileDialog d(finestra);
        d.setAcceptMode(QFileDialog::AcceptSave);
        d.setNameFilters({QStringLiteral("Tutti i file (*.*)"), QStringLiteral("File excel CSV(*.csv)")});
        d.selectNameFilter(QStringLiteral("File excel CSV(*.csv)"));
        // A name typed without an extension gets ".csv" appended, so "dati" becomes "dati.csv".
        d.setDefaultSuffix(QStringLiteral("csv"));
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
    }
    return QFileDialog::getOpenFileName(finestra, QString(), QString(),
                                        QStringLiteral("File ascii (*.txt);;File nsp (*.nsp);;Tutti Files (*.*)"));
}

} // namespace

// One static hook shared by every instance: replacing it changes the dialog for open windows as
// well as new ones.
std::function<QString(QWidget*, bool)> frmSpesometroAnalizza::ScegliFile = scegliFile;

frmSpesometroAnalizza::frmSpesometroAnalizza(QWidget* parent) : FinestraComunicazione(impostazioniFinestra(), parent)
{
    objSpesometro.cn = cn;
    // The tool names added here are the strings Strumento compares, so a name changed in one place
    // must be changed in the other.
    ActiveBarBand* b = acbControlli->Band(QStringLiteral("tlbStandard"));
    b->addTool(QStringLiteral("mnuApri"), QStringLiteral("&Seleziona file telematico"));
    b->addTool(QStringLiteral("mnuStampa"), QStringLiteral("&Stampa"));
    b->addTool(QStringLiteral("mnuEsci"), QStringLiteral("&Esci"));
    lblNomeFile = AggiungiNomeFile();
    Completa();
    Init_Griglie();
}

frmSpesometroAnalizza::~frmSpesometroAnalizza() = default;

void frmSpesometroAnalizza::Init_Griglie()
{
    FlexGrid& g = *vsMovimenti;
    struct Colonna {
        const char* caption;
        int larghezza;
        int allineamento;
    };
    // The table's order is the column order. A further column needs a new entry here and both the
    // 7 in setCols and the 7 in the loop raised.
    static const Colonna colonne[] = {{"Prog.", 400, FlexGrid::flexAlignCenterCenter},
                                      {"Modulo", 1200, FlexGrid::flexAlignCenterCenter},
                                      {"Quadro", 800, FlexGrid::flexAlignCenterCenter},
                                      {"Riga", 800, FlexGrid::flexAlignCenterCenter},
                                      {"Colonna", 800, FlexGrid::flexAlignCenterCenter},
                                      {"Valore", 3000, FlexGrid::flexAlignLeftCenter},
                                      {"Descrizione", 3000, FlexGrid::flexAlignLeftCenter}};
    // One row means the header alone; it must exist before the captions are written into row 0.
    g.setRows(1);
    g.setCols(7);
    for (int c = 0; c < 7; ++c) {
        g.setTextMatrix(0, c, QString::fromLatin1(colonne[c].caption));
        g.setColWidth(c, colonne[c].larghezza);
        g.setColAlignment(c, colonne[c].allineamento);
    }
}

// Dispatches by tool name; a name that matches none of the three is ignored.
void frmSpesometroAnalizza::Strumento(const QString& nome)
{
    if (nome == QLatin1String("mnuApri")) SelezionaFile();
    else if (nome == QLatin1String("mnuStampa")) StampaGriglia();
    else if (nome == QLatin1String("mnuEsci")) ChiudiFinestra();
}

void frmSpesometroAnalizza::SelezionaFile()
{
    const QString file = ScegliFile(this, false);
    if (file.isEmpty()) return;
    // The label is more than display: mnuExportCSV_Click takes the source path from it. It is set
    // only after a file was chosen, so a cancelled dialog keeps the previous path and rows.
    lblNomeFile->setText(file);
    Clessidra cl;
    // Each file is shown alone, numbered from 1.
    vsMovimenti->setRows(1);
    FlexGridGriglia griglia(*vsMovimenti);
    // Rows() is 1 after the reset above, so loading starts right below the header.
    objSpesometro.CaricaCorpoFileSpesometroInGrid(file, griglia, vsMovimenti->Rows());
}

void frmSpesometroAnalizza::mnuExportCSV_Click()
{
    try {
        const QString csv = ScegliFile(this, true);
        if (csv.isEmpty()) return;
        // The export reads the file named in the label again, not the grid, so sorting the rows
        // does not affect the CSV. A false result ends without a message; a RuntimeError is shown
        // by the handler below.
        if (objSpesometro.MakeFileCSV(lblNomeFile->text(), csv)) {
            Beep();
            MsgBox(QStringLiteral("Il file ") + csv + QStringLiteral(" è stato creato con successo."), vbExclamation,
                   QStringLiteral("Ravo"));
        }
    } catch (const RuntimeError& e) {
        Beep();
        MsgBox(TestoErrore(e, QStringLiteral("\r")), vbOKOnly);
    }
}

} // namespace ravo::client
