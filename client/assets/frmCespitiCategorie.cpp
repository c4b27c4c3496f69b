// The list of the fixed-asset categories.
#include "client/assets/frmCespitiCategorie.h"
#include "assets/clsCespitiCategorie.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/FlexGrid.h"
#include "controls/modRavoClientFinestre.h"
#include "db/Recordset.h"
#include "print/clsKelmo.h"
#include "runtime/VbRuntime.h"

namespace ravo::client {

namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;

// The connection must be set on m_categorie before Completa(), since loading, deleting and row
// editing all rest on that object. Completa() stays last, when the form is ready to query.
frmCespitiCategorie::frmCespitiCategorie(QWidget* parent)
    : FormElenco(QStringLiteral("frmCespitiCategorie"), QStringLiteral("Categorie cespiti"), 15400, parent),
      m_categorie(std::make_unique<clsCespitiCategorie>()) {
    m_categorie->cn = mrc::ConnessioneAziendaAttiva();
    Completa();
}

frmCespitiCategorie::~frmCespitiCategorie() = default;

// The order of these eleven columns is a contract with CaricaDati, which copies field c of the
// recordset into column c. Moving a column here without changing the query or the loop would put
// values under the wrong heading.
void frmCespitiCategorie::Init_Griglie() {
    const int c = FlexGrid::flexAlignCenterCenter;
    ImpostaColonne({{"Cod.", 800, c},
                    {"Descrizione", 3000, FlexGrid::flexAlignLeftCenter},
                    {"%Amm.Ord.Fisc.", 1200, c},
                    {"%Amm.Ant.Fisc.", 1200, c},
                    {"%Amm.Ord.Civ.", 1200, c},
                    {"%Amm.Ant.Civ.", 1200, c},
                    {"Natura", 600, c},
                    {"S/Costo Amm.Ord", 1400, c},
                    {"S/Fondo Amm.Ord", 1400, c},
                    {"S/Costo Amm.Ant", 1400, c},
                    {"S/Fondo Amm.Ant", 1400, c}});
}

void frmCespitiCategorie::CaricaDati() {
    // Cuts the grid back to its heading row, so that a reload replaces the old rows instead of
    // adding to them.
    vsElenco->setRows(1);
    mcr::MousePointerClessidra();
    db::Recordset rs;
    if (m_categorie->LocalizzaTuttiRecord(rs)) {
        std::vector<QStringList> righe;
        const Variant vuoto{QString()};
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList r;
            for (int c = 0; c < 11; ++c) {
                // A default stands in for a missing value: 0 for the numeric columns 2 to 6, empty
                // text for the others. Percentages (2 to 5) get two decimals, while the nature (6)
                // passes through a double to a whole number, so 1.0 is shown as 1.
                const Variant v = mcr::GetValoreCampo(rs.Fields(c), c >= 2 && c <= 6 ? Variant(0) : vuoto);
                if (c >= 2 && c <= 5) r << vb::Format(Variant(mcr::ConvertiInDouble(v)), QStringLiteral("###,###,##0.00"));
                else if (c == 6) r << QString::number(qint64(mcr::ConvertiInDouble(v)));
                else r << vb::AsText(v);
            }
            righe.push_back(r);
        }
        // The rows are collected first and handed to the grid in one call, instead of growing it
        // record by record.
        vsElenco->AppendRows(righe);
        vsElenco->setCol(0);
    }
    mcr::MousePointerDefault();
}

// The editor is named by strings: its form, its key field and the property holding the active
// code. Renaming one of them in frmCespitiCategoria compiles without error but breaks this link.
bool frmCespitiCategorie::ApriEditor(const QString* codice, QString& codiceSalvato, QStringList& riga) {
    return EditorRiga(QStringLiteral("frmCespitiCategoria"), QStringLiteral("txtCodice"), QStringLiteral("CategoriaAttiva"),
                      codice, codiceSalvato, riga);
}

bool frmCespitiCategorie::CancellaCodice(const QString& codice) { return m_categorie->CancellaRecord(Variant(codice)); }

// The descriptions table is joined four times, one alias per sub-account. The joins are LEFT and
// the descriptions fall back to '', so a category without some of its sub-accounts is still
// printed. A nature of 1 prints as Immateriale; other values, null included, print as Materiale.
QString frmCespitiCategorie::QueryStampaCategorie() {
    return QStringLiteral(
        "SELECT c.[CodiceCategoria], c.[DescrizioneCategoria], c.[PercAmmOrdFisc], c.[PercAmmAntFisc], "
        "c.[PercAmmOrdCiv], c.[PercAmmAntCiv], "
        "CASE WHEN c.[IndNatura] = 1 THEN 'Immateriale' ELSE 'Materiale' END AS [DesNatura], "
        "c.[SottCostoAmmOrd], coalesce(d1.[Descrizione], '') AS [DesSottCostoAmmOrd], "
        "c.[SottFondoAmmOrd], coalesce(d2.[Descrizione], '') AS [DesSottFondoAmmOrd], "
        "c.[SottCostoAmmAnt], coalesce(d3.[Descrizione], '') AS [DesSottCostoAmmAnt], "
        "c.[SottFondoAmmAnt], coalesce(d4.[Descrizione], '') AS [DesSottFondoAmmAnt] "
        "FROM [CespitiCategorie] c "
        "LEFT JOIN [Descrizione sottoconti] d1 ON d1.[Sottoconto] = c.[SottCostoAmmOrd] "
        "LEFT JOIN [Descrizione sottoconti] d2 ON d2.[Sottoconto] = c.[SottFondoAmmOrd] "
        "LEFT JOIN [Descrizione sottoconti] d3 ON d3.[Sottoconto] = c.[SottCostoAmmAnt] "
        "LEFT JOIN [Descrizione sottoconti] d4 ON d4.[Sottoconto] = c.[SottFondoAmmAnt] "
        "ORDER BY c.[CodiceCategoria]");
}

void frmCespitiCategorie::Stampa() {
    clsKelmo k;
    k.setMostraReport(true);
    k.settitoloReport(QStringLiteral("STAMPA CATEGORIE CESPITI"));
    k.setnomeReport(mrc::PathApplicazione() + QStringLiteral("/Stampa categorie cespiti.xml"));
    // A result of 0 ends the print before the database is touched.
    if (k.SelectPrintDestination() == 0) return;
    QString sql = QueryStampaCategorie();
    if (!k.ConnectReportToDB(mrc::ArchivioAzienda, sql, QString())) return;
    // These are names of fields inside the report definition, so they must match the XML file
    // loaded above.
    for (const char* campo : {"txtPercAmmOrdFisc", "txtPercAmmAntFisc", "txtPercAmmOrdCiv", "txtPercAmmAntCiv"})
        k.SetOutputFormatCampo(QString::fromLatin1(campo), mrc::GetFormatoNumero(2));
    k.SetTestoParametro(QStringLiteral("@elaboratopresso"), mrc::TestoElaboratoPresso());
    k.ShowReport(window());
}

} // namespace ravo::client
