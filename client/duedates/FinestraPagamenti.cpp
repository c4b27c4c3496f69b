// The shared shape of the payment-row windows; see FinestraPagamenti.h.
#include "client/duedates/FinestraPagamenti.h"
#include "controls/modRavoClientFinestre.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/FlexGrid.h"
#include "controls/StatusBar.h"
#include "db/Recordset.h"
#include "duedates/clsScadenze.h"
#include "client/duedates/frmPagamento.h"
#include "fields/BarraRecord.h"
#include "fields/FormEvents.h"
#include "fields/RigheGriglia.h"
#include "fields/modFormattazioneCampi.h"
#include "registry/clsClientiFornitori.h"
#include "registry/clsValute.h"
#include "runtime/VbRuntime.h"
#include <QPointer>

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mfc = modFormattazioneCampi;
namespace mrc = modRavoClient;

// Fills a grid with payment rows and opens one row at a time in a modal dialog. The derived window
// supplies the rows through LeggiPagamenti and the sums through Aggiorna_Totali; the rest of the
// flow is here. Init_Griglie has to run before Localizza_Record, since it gives the grid the
// columns that CelleRiga fills. The status bar pointer starts null and MsgBar uses it unchecked,
// so the derived window must create the bar before the first message.
std::function<void(frmPagamento&)> FinestraPagamenti::MostraPagamento = [](frmPagamento& f) { f.exec(); };

namespace {
// The stored columns in the grid's order, from column 1.
const char* const kCampi[] = {"Numero Progressivo", "Riga",           "Importo Pagato", "Data pagamento",
                              "Descrizione Pagamento", "Tipo",       "Codice Cliente", "Numero Documento",
                              "Serie",              "Data Documento", "Codice valuta",  "Cambio",
                              "Importo Documento",  "NumeroRegistrazione", "DataRegistrazione"};
} // namespace

FinestraPagamenti::FinestraPagamenti(const QString& nome, const QString& caption, bool registrazione, QWidget* parent)
    : QDialog(parent), m_registrazione(registrazione) {
    setObjectName(nome);
    setWindowTitle(caption);
    setModal(true);
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    objScadenze = std::make_unique<clsScadenze>();
    objValute = std::make_unique<clsValute>();
    objClientiFornitori = std::make_unique<clsClientiFornitori>();
    // One connection is shared by the three data objects, so their reads go to the same company
    // database.
    objScadenze->cn = objValute->cn = objClientiFornitori->cn = cn;
    vsPagamenti = new FlexGrid(this);
    vsPagamenti->setObjectName(QStringLiteral("vsPagamenti"));
    m_eventi = FormEvents::install(this);
    // A double click on the headings arrives here too; ApriRiga sorts it out by row number.
    connect(vsPagamenti, &FlexGrid::GridDblClick, this, [this] { ApriRiga(); });
}

// Defined here because the header only forward-declares the three classes, and unique_ptr needs
// the complete types to delete them.
FinestraPagamenti::~FinestraPagamenti() = default;

void FinestraPagamenti::Init_Griglie() {
    struct C {
        const char* titolo;
        int larghezza;
        int allineamento;
    };
    const int centro = FlexGrid::flexAlignCenterCenter, destra = FlexGrid::flexAlignRightCenter;
    // Column 0 is the running number and columns 1 to 15 follow kCampi one for one, so a column
    // added or moved here needs the same change there. Columns 8 and 9 add up to 1200 in both
    // layouts (650 + 550 or 900 + 300), which keeps the total width equal.
    const C colonne[] = {{"", 400, centro},
                         {"P.Scad.", 700, centro},
                         {"Riga", 370, centro},
                         {"Importo pagato", 1100, destra},
                         {"Data pagam.", 1100, centro},
                         {"Descriz. pagam.", 1100, FlexGrid::flexAlignLeftCenter},
                         {"Tipo", 400, centro},
                         {"Cli/For", 600, centro},
                         {"Num.Doc", m_registrazione ? 650 : 900, centro},
                         {"S", m_registrazione ? 550 : 300, centro},
                         {"Data Doc.", 1200, centro},
                         {"Cod.Val", 600, centro},
                         {"Cambio", 1000, centro},
                         {"Importo doc.", 1200, destra},
                         {"Numero Reg.", 900, centro},
                         {"Data Reg.", 1100, centro}};
    QFont f(QStringLiteral("Liberation Sans Narrow"), 8);
    f.setBold(false);
    vsPagamenti->setSelectionModeSetting(FlexGrid::flexSelectionListBox);
    vsPagamenti->setFont(f);
    vsPagamenti->setCols(int(std::size(colonne)));
    vsPagamenti->setFixedRows(1);
    vsPagamenti->setFixedCols(1);
    vsPagamenti->setRows(1);
    for (int c = 0; c < int(std::size(colonne)); ++c) {
        vsPagamenti->setTextMatrix(0, c, QString::fromLatin1(colonne[c].titolo));
        vsPagamenti->setColWidth(c, colonne[c].larghezza);
        vsPagamenti->setColAlignment(c, colonne[c].allineamento);
    }
    // The amounts are addressed by number: 3 is the paid amount and 13 the document's. Both
    // numbers must follow any change in the column order.
    vsPagamenti->setColFormat(3, QStringLiteral("###,###,##0.00"));
    vsPagamenti->setColFormat(13, QStringLiteral("###,###,##0.00"));
}

QStringList FinestraPagamenti::CelleRiga(db::Recordset& T, int k) {
    QStringList celle{QString::number(k)};
    for (const char* campo : kCampi) {
        const Variant v = mcr::GetValoreCampoFormattato(T.Fields(QString::fromLatin1(campo)), QString());
        // Null and Empty both become an empty cell, so the list keeps its 16 entries (1 + 15) and
        // later values do not slip a column.
        celle << (v.isNull() || v.isEmpty() ? QString() : vb::AsText(v).trimmed());
    }
    return celle;
}

void FinestraPagamenti::Localizza_Record() {
    // Cut back to the heading before the read, so when LeggiPagamenti returns false the grid is
    // left without rows from an earlier load.
    vsPagamenti->setRows(1);
    {
        Clessidra clessidra;
        db::Recordset T;
        if (LeggiPagamenti(T)) {
            // Each cell set on its own: a description may hold the grid's separators.
            std::vector<QStringList> righe;
            int k = 1;
            for (; !T.Eof(); T.MoveNext()) righe.push_back(CelleRiga(T, k++));
            vsPagamenti->AppendRows(righe);
        }
    }
    Aggiorna_Totali();
}

void FinestraPagamenti::ApriRiga() {
    const int r = vsPagamenti->Row();
    // Row 0 is the heading, so data rows run from 1 to Rows() - 1.
    if (r < 1 || r >= vsPagamenti->Rows()) return;
    // The dialog lives on the stack: whatever is put in MostraPagamento must return only when it
    // has finished with it.
    frmPagamento f(this);
    {
        Clessidra clessidra;
        f.Form_Padre = this;
        f.CaricaDaGriglia(vsPagamenti, r, *objClientiFornitori, *objValute);
    }
    // Called after the row is loaded, so a derived window adjusts fields that already hold their
    // values.
    PreparaDialogo(f);
    MostraPagamento(f);
    // The row opened stays current and selected, whatever the dialog did.
    if (r < vsPagamenti->Rows()) {
        // The row number is tested again above because the grid may have become shorter while the
        // dialog was open.
        vsPagamenti->setRow(r);
        vsPagamenti->setIsSelected(r, true);
    }
    vsPagamenti->setFocus();
    Aggiorna_Totali();
    DopoDialogo();
}

void FinestraPagamenti::MsgBar(const QString& testo, bool pausa) {
    mfc::ScorriAControlloAttivo();
    stbStato->MsgBar(testo, pausa ? -1 : 0);
}

void FinestraPagamenti::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Qt sends a show event each time the window reappears; the flag limits sizing and centring to
    // the first, so a window moved by the user stays put.
    if (m_centrata) return;
    m_centrata = true;
    // Every column of the rows shows, the screen permitting.
    mrc::MostraSuperficieIntera(static_cast<QWidget*>(this));
    // Centred after the resize, as the position depends on the final size.
    mfc::CentraForm(this);
}

} // namespace ravo::client
