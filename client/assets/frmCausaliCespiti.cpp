// The list of the fixed-asset movement causals.
#include "client/assets/frmCausaliCespiti.h"
#include "assets/TipiMovimentazione.h"
#include "assets/clsCausaliCespiti.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/FlexGrid.h"
#include "db/Recordset.h"
#include "print/clsKelmo.h"
#include "runtime/VbRuntime.h"
#include "ui/UserInterface.h"

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

frmCausaliCespiti::frmCausaliCespiti(QWidget* parent)
    : FormElenco(QStringLiteral("frmCausaliCespiti"), QStringLiteral("Causali cespiti"), 6500, parent),
      m_causali(std::make_unique<clsCausaliCespiti>()) {
    // Given before Completa, so that the data class can already be used by whatever the base class
    // starts there.
    m_causali->cn = mrc::ConnessioneAziendaAttiva();
    Completa();
}

frmCausaliCespiti::~frmCausaliCespiti() = default;

void frmCausaliCespiti::Init_Griglie() {
    // The order is shared by three places: these columns, the fields read by position in
    // CaricaDati and the row text that frmCausaleCespiti builds after a save.
    ImpostaColonne({{"Cod.", 800, FlexGrid::flexAlignCenterCenter},
                    {"Descrizione", 3000, FlexGrid::flexAlignLeftCenter},
                    {"Tipo movimentazione", 2200, FlexGrid::flexAlignLeftCenter}});
}

void frmCausaliCespiti::CaricaDati() {
    // Keeps only the heading row, so a reload does not add to the old rows and a failed read
    // leaves an empty list.
    vsElenco->setRows(1);
    mcr::MousePointerClessidra();
    db::Recordset rs;
    if (m_causali->LocalizzaTuttiRecord(rs)) {
        // The rows are gathered first and handed to the grid in one call. Fields are taken by
        // position, so the query behind LocalizzaTuttiRecord must return code, description and
        // kind in this order.
        std::vector<QStringList> righe;
        const Variant vuoto{QString()};
        for (; !rs.Eof(); rs.MoveNext())
            righe.push_back({vb::AsText(mcr::GetValoreCampo(rs.Fields(0), vuoto)),
                             vb::AsText(mcr::GetValoreCampo(rs.Fields(1), vuoto)),
                             vb::AsText(mcr::GetValoreCampo(rs.Fields(2), vuoto))});
        vsElenco->AppendRows(righe);
        vsElenco->setCol(0);
    }
    mcr::MousePointerDefault();
}

bool frmCausaliCespiti::ApriEditor(const QString* codice, QString& codiceSalvato, QStringList& riga) {
    // The editor is reached by name: its form, its key field and the property that returns the
    // saved code. These strings must match those in frmCausaleCespiti, since the compiler does not
    // check them.
    return EditorRiga(QStringLiteral("frmCausaleCespiti"), QStringLiteral("txtCodice"), QStringLiteral("CausaleAttiva"),
                      codice, codiceSalvato, riga);
}

bool frmCausaliCespiti::CancellaCodice(const QString& codice) { return m_causali->CancellaRecord(Variant(codice)); }

void frmCausaliCespiti::CodiciNonCancellati(const QStringList& codici) {
    // All the refused codes go into a single message, one line each, so a deletion of many rows
    // stops the user once.
    Beep();
    QStringList righe;
    for (const QString& c : codici)
        righe << QStringLiteral("La causale '%1' è utilizzata da movimenti cespiti e non è stata cancellata.").arg(c);
    MsgBox(righe.join(QChar(13)), vbExclamation, windowTitle());
}

QString frmCausaliCespiti::QueryStampaCausali() {
    // The position in the list is the stored kind, so a name may be replaced but not moved. The
    // change is made on a local copy: the print gets its own two names and the windows keep
    // theirs.
    QStringList nomi = cespiti::NomiTipiMovimentazione();
    nomi[cespiti::VariazioneFondoOrdinario] = QStringLiteral("VariazioneFondoOrdRid");
    nomi[cespiti::VariazioneFondoAnticipato] = QStringLiteral("VariazioneFondoAnt");
    return QStringLiteral("SELECT [Codice], [Descrizione], [TipoMovimentazione], ") +
           cespiti::CaseNomeTipoMovimentazione(QStringLiteral("[TipoMovimentazione]"), nomi) +
           QStringLiteral(" AS [DesTipoMovimentazione] FROM [Causali Cespiti] ORDER BY [Codice]");
}

void frmCausaliCespiti::Stampa() {
    clsKelmo k;
    k.setMostraReport(true);
    k.settitoloReport(QStringLiteral("STAMPA CAUSALI CESPITI"));
    k.setnomeReport(mrc::PathApplicazione() + QStringLiteral("/Stampa causali cespiti.xml"));
    // Leaves before the database is touched when no destination was chosen.
    if (k.SelectPrintDestination() == 0) return;
    QString sql = QueryStampaCausali();
    if (!k.ConnectReportToDB(mrc::ArchivioAzienda, sql, QString())) return;
    // Set once the report is connected and before it is shown, since the shown report has to carry
    // the text.
    k.SetTestoParametro(QStringLiteral("@elaboratopresso"), mrc::TestoElaboratoPresso());
    k.ShowReport(window());
}

} // namespace ravo::client
