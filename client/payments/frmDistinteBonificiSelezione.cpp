// The due-date selection of a transfer list; see frmDistinteBonificiSelezione.h.
#include "payments/frmDistinteBonificiSelezione.h"
#include "payments/RigheDistintaBonifici.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/modRavoClientFinestre.h"
#include "db/Recordset.h"
#include "duedates/clsDistinteBonifici.h"
#include "fields/BarraRecord.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "registry/clsBanche.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QVBoxLayout>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;
namespace mcr = modComuniRavo;
namespace dsp = Disposizione;

namespace {
// Column of the tick mark; the due date's 14 columns follow it.
constexpr int kSel = 0;
// Counted with the tick column at 0, so the amount is cell 12 of the row that
// RigheDistintaBonifici::Celle returns.
constexpr int kImporto = 13;
}

frmDistinteBonificiSelezione::frmDistinteBonificiSelezione(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDistinteBonificiSelezione"));
    setWindowTitle(QStringLiteral("Selezione effetti"));
    setModal(true);
    objDistinteBonifici = std::make_unique<clsDistinteBonifici>();
    objBanche = std::make_unique<clsBanche>();
    objDistinteBonifici->cn = objBanche->cn = mrc::ConnessioneAziendaAttiva();

    acbControlli = new ActiveBar(this);
    ActiveBarBand* b = acbControlli->addBand(QStringLiteral("tlbStandard"), QStringLiteral("Standard"), BandType::Toolbar);
    b->addTool(QStringLiteral("mnuOk"), QStringLiteral("&Ok"), QStringLiteral("Conferma la selezione"));
    b->addTool(QStringLiteral("mnuChiudi"), QStringLiteral("&Chiudi"), QStringLiteral("Chiude senza selezionare"));
    b->addTool(QStringLiteral("mnuSelezionaTutto"), QStringLiteral("&Seleziona tutto"), QStringLiteral("Seleziona tutto"));
    b->addTool(QStringLiteral("mnuDeselezionaTutto"), QStringLiteral("&Deseleziona tutto"),
               QStringLiteral("Deseleziona tutto"));
    auto* campi = new QWidget(this);
    campi->setObjectName(QStringLiteral("fraCampi"));
    campi->setFixedHeight(mrc::TwipInPixel(1300));
    lblTipoEffetto = new QLabel(campi);
    lblTipoEffetto->setObjectName(QStringLiteral("lblTipoEffetto"));
    QFont f = lblTipoEffetto->font();
    f.setBold(true);
    lblTipoEffetto->setFont(f);
    dsp::Posiziona(lblTipoEffetto, 120, 60, 4000, 300);
    const int riga1 = 450, riga2 = 870;
    dsp::Etichetta(QStringLiteral("lblImportoLimite"), QStringLiteral("Importo limite"), campi, 120, riga1);
    txtImportoLimite = dsp::Testo(QStringLiteral("txtImportoLimite"), campi, 1800, riga1, 1800, 0);
    dsp::Etichetta(QStringLiteral("lblDataLimite"), QStringLiteral("Scadenza lim."), campi, 3900, riga1);
    txtDataLimite = dsp::Testo(QStringLiteral("txtDataLimite"), campi, 5400, riga1, 1300, 0);
    dsp::Etichetta(QStringLiteral("lblTotaleImporto"), QStringLiteral("Totale distinta"), campi, 120, riga2);
    txtTotaleImporto = dsp::Testo(QStringLiteral("txtTotaleImporto"), campi, 1800, riga2, 1800, 0);
    dsp::Etichetta(QStringLiteral("lblTotaleSelezione"), QStringLiteral("Totale selezione"), campi, 3900, riga2);
    txtTotaleSelezione = dsp::Testo(QStringLiteral("txtTotaleSelezione"), campi, 5400, riga2, 1800, 0);
    // Display boxes, but two of them are also input: Localizza_Record reads the limit date from
    // its text and premuto reads the limit amount, so the opener has to fill them first.
    for (QLineEdit* t : {txtImportoLimite, txtDataLimite, txtTotaleImporto, txtTotaleSelezione}) {
        t->setAlignment(t == txtDataLimite ? Qt::AlignHCenter : Qt::AlignRight);
        t->setReadOnly(true);
        t->setFocusPolicy(Qt::NoFocus);
        mfc::DisabilitaControllo(t, false);
    }
    vsScadenze = new FlexGrid(this);
    vsScadenze->setObjectName(QStringLiteral("vsScadenze"));
    // The grid takes what the window leaves: its width less 250 twips.
    auto* v = new QVBoxLayout(this);
    const int margine = mrc::TwipInPixel(120);
    v->setContentsMargins(margine, 0, margine, margine);
    v->addWidget(campi);
    v->addWidget(vsScadenze, 1);
    acbControlli->attach(static_cast<QWidget*>(this));
    mrc::ImpostaScorciatoieTastiera(acbControlli);
    resize(mrc::TwipInPixel(13400), mrc::TwipInPixel(7500));
    // Needs vsScadenze to exist already, as it sets up its columns.
    Init_Griglie();

    m_eventi = FormEvents::install(this);
    m_eventi->onFormKeyPress([this](int& k) { mfc::KeyPressFormOk(this, k); });
    connect(acbControlli, &ActiveBar::ToolClick, this, [this](ActiveBarTool* t) {
        const QString n = t->Name();
        if (n == QLatin1String("mnuOk")) Ok();
        else if (n == QLatin1String("mnuChiudi")) Chiudi();
        else if (n == QLatin1String("mnuSelezionaTutto")) SelezionaTutto();
        else if (n == QLatin1String("mnuDeselezionaTutto")) DeselezionaTutto();
    });
    // Just the button and the row matter: a press on any column of a row toggles its tick.
    connect(vsScadenze, &FlexGrid::MouseDown, this, [this](int button, int, int row, int) { premuto(button, row); });
    // Space ticks the current row as a press of the left button does.
    m_eventi->onKeyDown(vsScadenze, [this](int& KeyCode, int Shift) {
        // Space with Shift, Ctrl or Alt is left to the grid.
        if (KeyCode != vbkey::vbKeySpace || Shift != 0) return;
        KeyCode = 0;
        // Row 0 is the header, so Space does nothing while no due date is current.
        if (vsScadenze->Row() > 0) premuto(int(Qt::LeftButton), vsScadenze->Row());
    });
    // The two ticking tools by the keyboard too (the dialog has no menu of its own).
    mrc::ImpostaTastoProprio(acbControlli, QStringLiteral("mnuSelezionaTutto"), QStringLiteral("&Seleziona tutto"),
                             {QKeySequence(QStringLiteral("Alt+S"))});
    mrc::ImpostaTastoProprio(acbControlli, QStringLiteral("mnuDeselezionaTutto"), QStringLiteral("&Deseleziona tutto"),
                             {QKeySequence(QStringLiteral("Alt+D"))});
}

frmDistinteBonificiSelezione::~frmDistinteBonificiSelezione() = default;

// The code is kept for the query in Localizza_Record whatever its value. The label follows for
// "BO" and for an empty type; with another code it keeps the text it had.
void frmDistinteBonificiSelezione::setTipo_di_Effetto(const QString& tipo) {
    m_tipo = tipo;
    if (tipo == QLatin1String("BO")) lblTipoEffetto->setText(QStringLiteral("BONIFICI BANCARI"));
    else if (tipo.isEmpty()) lblTipoEffetto->clear();
}

void frmDistinteBonificiSelezione::Init_Griglie() {
    std::vector<RigheDistintaBonifici::Colonna> colonne{
        {QStringLiteral("Sel."), 400, FlexGrid::flexAlignCenterCenter}};
    for (const RigheDistintaBonifici::Colonna& c : RigheDistintaBonifici::Colonne()) colonne.push_back(c);
    // The tick column put in front shifts the indexes by one: 8, 10 and 14 here are entries 7, 9
    // and 13 of Colonne(). A column added or moved there means these numbers and kImporto must be
    // checked again.
    colonne[8].larghezza = 700;
    colonne[10].titolo = QStringLiteral("C/C");
    colonne[14].larghezza = 600;
    vsScadenze->setFont(QFont(QStringLiteral("Liberation Sans Narrow"), 8));
    RigheDistintaBonifici::ImpostaColonne(vsScadenze, colonne);
    // The cells hold "0" or "1" as text; TestoVero turns that text into a truth value wherever
    // ticks are read.
    vsScadenze->setColDataType(kSel, FlexGrid::flexDTBoolean);
    vsScadenze->setColFormat(kImporto, QStringLiteral("###,###,##0.00"));
    vsScadenze->setExplorerBar(false);
}

// The opener must first have set the type, the limit date, the parent grid with its number column,
// and TotaleGiàInDistinta, which enters the total at the end. A repeated call starts from an empty
// grid, so earlier ticks are lost.
void frmDistinteBonificiSelezione::Localizza_Record() {
    Clessidra clessidra;
    db::Recordset T;
    vsScadenze->Clear();
    // Due dates already in the list being edited are not offered again.
    QSet<QString> presenti;
    // Without a parent grid nothing is excluded. Row 0 is skipped as the header, and the numbers
    // are trimmed here and in the comparison below, so stray spaces do not let a due date in
    // twice.
    if (objGrigliaPadre)
        for (int r = 1; r < objGrigliaPadre->Rows(); ++r)
            presenti.insert(objGrigliaPadre->TextMatrix(r, COLONNA_NUMEFF_FORMPADRE).trimmed());
    std::vector<QStringList> righe;
    // When the search returns false the grid stays empty, but the totals are still refreshed and
    // show what the list already holds.
    if (objDistinteBonifici->LocalizzaEffettiDaEmettere(T, Variant(m_tipo), Variant(txtDataLimite->text()))) {
        for (; !T.Eof(); T.MoveNext()) {
            QStringList celle = RigheDistintaBonifici::Celle(T, *objBanche);
            // Must come before the prepend: here cell 0 is still the due date's number, afterwards
            // it is the tick. The "0" added next makes the row start unticked and lines its cells
            // up with the columns of Init_Griglie.
            if (presenti.contains(celle[0].trimmed())) continue;
            celle.prepend(QStringLiteral("0"));
            righe.push_back(celle);
        }
    }
    T.Close();
    vsScadenze->AppendRows(righe);
    Aggiorna_Totali();
}

// Adds up the ticked rows from the grid's text, then adds the amount already in the list. With
// -1000 in the list and ticked rows of -200 and -300, the selection is -500 and the total -1500.
// The sum is rebuilt on each call, so no running value can drift from the ticks.
void frmDistinteBonificiSelezione::Aggiorna_Totali() {
    Currency selezione;
    for (int r = 1; r < vsScadenze->Rows(); ++r)
        if (FlexGrid::TestoVero(vsScadenze->TextMatrix(r, kSel)))
            selezione += mcr::ConvertiInCurrency(Variant(vsScadenze->TextMatrix(r, kImporto)));
    txtTotaleSelezione->setText(mcr::FormattaImporto(Variant(selezione)));
    txtTotaleImporto->setText(mcr::FormattaImporto(Variant(TotaleGiàInDistinta + selezione)));
}

void frmDistinteBonificiSelezione::premuto(int button, int row) {
    // A negative row is no row at all. Row 0, or a button other than the left, changes no tick but
    // still refreshes the totals and repeats the limit check.
    if (row < 0) return;
    if (button == int(Qt::LeftButton) && row > 0) {
        const bool vero = FlexGrid::TestoVero(vsScadenze->TextMatrix(row, kSel));
        vsScadenze->setTextMatrix(row, kSel, vero ? QStringLiteral("0") : QStringLiteral("1"));
    }
    // Must precede the check, which compares the texts of the two boxes. With a limit of -5000, a
    // total of -5200 is lower and warns, while exactly -5000 does not. The tick just made stays in
    // place either way.
    Aggiorna_Totali();
    // Amounts are negative: the list passes its limit when its total is lower.
    if (mcr::ConvertiInCurrency(Variant(txtTotaleImporto->text())) <
        mcr::ConvertiInCurrency(Variant(txtImportoLimite->text()))) {
        Beep();
        MsgBox(QStringLiteral("Superato l'importo limite."), vbExclamation, windowTitle());
    }
}

// Sets the ticks directly and not through premuto, so the totals are computed once and the limit
// is not checked here; the next press on the grid checks it.
void frmDistinteBonificiSelezione::SelezionaTutto() {
    for (int r = 1; r < vsScadenze->Rows(); ++r) vsScadenze->setTextMatrix(r, kSel, QStringLiteral("1"));
    Aggiorna_Totali();
}

// With no row ticked the selection is zero and the total goes back to TotaleGiàInDistinta.
void frmDistinteBonificiSelezione::DeselezionaTutto() {
    for (int r = 1; r < vsScadenze->Rows(); ++r) vsScadenze->setTextMatrix(r, kSel, QStringLiteral("0"));
    Aggiorna_Totali();
}

void frmDistinteBonificiSelezione::Ok() {
    if (objGrigliaPadre) {
        std::vector<QStringList> righe;
        for (int r = 1; r < vsScadenze->Rows(); ++r) {
            if (!FlexGrid::TestoVero(vsScadenze->TextMatrix(r, kSel))) continue;
            QStringList celle;
            // Starts at 1 to drop the tick, so the first cell copied is the due date's number. The
            // parent grid must have its columns in this same order, since cells are passed by
            // position.
            for (int c = 1; c < vsScadenze->Cols(); ++c) celle << vsScadenze->TextMatrix(r, c);
            righe.push_back(celle);
        }
        // The rows are appended after those already there. With nothing ticked the set is empty,
        // and the window still closes as accepted.
        objGrigliaPadre->AppendRows(righe);
    }
    accept();
}

// Leaves the parent grid untouched; the ticks are dropped with the window.
void frmDistinteBonificiSelezione::Chiudi() { reject(); }

} // namespace ravo::client
