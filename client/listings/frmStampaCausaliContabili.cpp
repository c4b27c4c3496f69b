// The posting-causal listing; see frmStampaCausaliContabili.h.
#include "listings/frmStampaCausaliContabili.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "setup/clsAnagraficaAzienda.h"
#include <QLabel>
#include <QStringList>

namespace ravo::client {

namespace mrc = modRavoClient;
namespace mcr = modComuniRavo;

namespace {

// A stored code of digits read as a number (leading blanks ignored, an empty
// text as 0) turned into the label at its position; Null and codes outside the
// list give Null.
QString decodifica(const QString& colonna, const QStringList& etichette, const QString& alias) {
    // Codes are compared as text once the leading blanks are gone, so " 1" matches '1' but "01"
    // matches nothing.
    const QString v = QStringLiteral("ltrim([%1])").arg(colonna);
    // Null is tested first and stays Null, while a blank code takes the first label, the same as
    // '0'. The list must hold at least one label, since first() is not defined on an empty one.
    // Labels pass through RaddoppiaApici because they sit between single quotes.
    QString s = QStringLiteral("CASE WHEN [%1] IS NULL THEN NULL WHEN %2 = '' THEN '%3'")
                    .arg(colonna, v, mcr::RaddoppiaApici(Variant(etichette.first())));
    // The position in the list is the stored code, so inserting or moving a label changes the
    // meaning of those after it. In the VAT register list, for example, '3' gives "Corr.Scorporo".
    for (int i = 0; i < etichette.size(); ++i)
        s += QStringLiteral(" WHEN %1 = '%2' THEN '%3'").arg(v).arg(i).arg(mcr::RaddoppiaApici(Variant(etichette[i])));
    // There is no ELSE, so a code past the end of the list comes out as Null.
    return s + QStringLiteral(" END AS [%1]").arg(alias);
}

QString siNo(const QString& colonna, const QString& alias) {
    // Blank and '0' give "No" and '1' gives "Si"; a Null or any other code, such as '2', gives
    // Null rather than "No".
    return decodifica(colonna, {QStringLiteral("No"), QStringLiteral("Si")}, alias);
}

} // namespace

// The false lets "mnuEsci" close the window even when the date in the focused field is not valid.
frmStampaCausaliContabili::frmStampaCausaliContabili(QWidget* parent)
    : FinestraStampa(QStringLiteral("frmStampaCausaliContabili"), QStringLiteral("Stampa causali contabili"), false,
                     parent),
      m_azienda(std::make_unique<clsAnagraficaAzienda>()) {
    m_azienda->cn = mrc::ConnessioneAziendaAttiva();
    QWidget* c = superficie();
    GroupBox* Frame1 = Disposizione::Riquadro(QStringLiteral("Frame1"), QString(), c, 120, 60, 3855, 675);
    Disposizione::Etichetta(QStringLiteral("lblDataStampa"), QStringLiteral("Data di stampa"), Frame1, 240, 240);
    txtDataStampa = new TextBoxDate(Frame1);
    txtDataStampa->setObjectName(QStringLiteral("txtDataStampa"));
    Disposizione::Posiziona(txtDataStampa, 1800, 240, 1695, 315);
    // Attached before Completa names this field as the first to take the focus, so that entering
    // it can already fill in today's date.
    ImpostaCampoData(txtDataStampa, QStringLiteral("Inserire la data di stampa"), RuoloData::DataStampa);
    // The size is the box plus its margins: 120 + 3855 + 120 = 4095 and 60 + 675 + 120 = 855.
    Completa(4095, 855, txtDataStampa);
}

// Placed here because deleting m_azienda needs the complete class.
frmStampaCausaliContabili::~frmStampaCausaliContabili() = default;

QString frmStampaCausaliContabili::QueryStampaCausali() {
    // Columns are collected one by one and joined at the end. Several decoded columns get an alias
    // different from their source, such as TipoRegistroIva as TipoRegIva, and the alias is the
    // name the query returns.
    QStringList c;
    c << QStringLiteral("[CodiceCausale]") << QStringLiteral("[DescrizioneCausale]");
    c << decodifica(QStringLiteral("OperativitaPartite"),
                    {QStringLiteral("Non movimenta partita"), QStringLiteral("Apre partita"),
                     QStringLiteral("Chiude partita clienti"), QStringLiteral("Chiude partita fornitori")},
                    QStringLiteral("OperativitaPartite"));
    c << decodifica(QStringLiteral("TipoRegistroIva"),
                    {QStringLiteral("Non movimenta"), QStringLiteral("Vendite"), QStringLiteral("Acquisti"),
                     QStringLiteral("Corr.Scorporo"), QStringLiteral("Corr.Ventilazione"), QStringLiteral("Sospensione"),
                     QStringLiteral("Inc.Fatt.Iva Es.Diff"), QStringLiteral("Fatt.Vend.Iva Es.Diff"),
                     QStringLiteral("Pag.Fatt.Iva Es.Diff"), QStringLiteral("Fatt.Acq.Iva Es.Diff")},
                    QStringLiteral("TipoRegIva"));
    c << QStringLiteral("[RegistroIVAProposto]");
    // The accounts stop at 9, while the debit and credit sub-accounts each run to 10; the limits
    // must match the numbered columns of the table.
    for (int i = 1; i <= 9; ++i) c << QStringLiteral("[Conto%1]").arg(i);
    for (int i = 1; i <= 10; ++i) c << QStringLiteral("[SottocontoDare%1]").arg(i);
    for (int i = 1; i <= 10; ++i) c << QStringLiteral("[SottocontoAvere%1]").arg(i);
    c << QStringLiteral("[IndLibero1]") << QStringLiteral("[IndLibero2]");
    c << decodifica(QStringLiteral("OperativitaIntra"),
                    {QStringLiteral("Non movimenta"), QStringLiteral("Cessione"), QStringLiteral("Rett.Cessione"),
                     QStringLiteral("Acquisti"), QStringLiteral("Rett.Acquisti")},
                    QStringLiteral("OperIntra"));
    c << decodifica(QStringLiteral("OperativitaContabile"),
                    {QStringLiteral("Normale"), QStringLiteral("Apertura"), QStringLiteral("Chius.Rettifica")},
                    QStringLiteral("TipoOperatività"));
    // The document kind is matched as one character (":" and ";" follow "9").
    const QStringList tipi = {QStringLiteral("Fattura"), QStringLiteral("Nota credito"), QStringLiteral("Corrisp./costo"),
                              QStringLiteral("Storno corrisp/costo"), QStringLiteral("Incasso fatt.sospesa"),
                              QStringLiteral("Fatt.acquisto beni riv."), QStringLiteral("Nota cred.beni riv."),
                              QStringLiteral("Fatt.Iva Esig.Diff"), QStringLiteral("N.Cre.Iva Esig.Diff."),
                              QStringLiteral("Pag.Inc.Iva Esig.Diff"), QStringLiteral("Pag.Inc.Fatt.Iva cassa"),
                              QStringLiteral("Pag.Inc.N.C.Iva cassa")};
    QString tipo = QStringLiteral("CASE [TipoCausale]");
    // The character is computed from the position: 9 gives '9', 10 gives ':' and 11 gives ';'.
    // Writing the number instead would produce '10', which no one-character kind could match.
    for (int i = 0; i < tipi.size(); ++i)
        tipo += QStringLiteral(" WHEN '%1' THEN '%2'").arg(QChar(u'0' + i), mcr::RaddoppiaApici(Variant(tipi[i])));
    // Unlike decodifica, this CASE has an ELSE, so a Null or unlisted kind gives an empty text
    // instead of Null.
    c << tipo + QStringLiteral(" ELSE '' END AS [TipoCaus]");
    c << QStringLiteral("[SerieProposta]");
    c << siNo(QStringLiteral("FlagDatiDocumento"), QStringLiteral("FlagDatiDoc"));
    c << siNo(QStringLiteral("Spostamento"), QStringLiteral("Spostam"));
    c << siNo(QStringLiteral("FlagInsoluto"), QStringLiteral("FlagInsol"));
    c << QStringLiteral("[RegistroIVAPropostoCorr]");
    c << decodifica(QStringLiteral("OperativitaRitenute"),
                    {QStringLiteral("Non movimenta"), QStringLiteral("Fattura"), QStringLiteral("Pagamento"),
                     QStringLiteral("Anticipo"), QStringLiteral("Fatt.dopo pag.ant")},
                    QStringLiteral("OperativitaRiten"));
    // This flag is tested as a number, not through siNo, so a Null counts as 'No' here.
    c << QStringLiteral("CASE WHEN coalesce([No su allegati IVA], 0) <> 0 THEN 'Si' ELSE 'No' END AS [EscludiSpesometro]");
    // There is no WHERE: the listing covers the whole table, sorted by code.
    return QStringLiteral("SELECT ") + c.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM [Causali Contabili] ORDER BY [CodiceCausale];");
}

void frmStampaCausaliContabili::Elabora() {
    // The query takes no selection and the report gets an empty parameter list.
    StampaReport(QStringLiteral("STAMPA CAUSALI CONTABILI"), QStringLiteral("/Stampa causali contabili.xml"),
                 QueryStampaCausali(), {});
}

} // namespace ravo::client
