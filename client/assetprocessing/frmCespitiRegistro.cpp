// The fixed-assets book print window; see frmCespitiRegistro.h.
#include "assetprocessing/frmCespitiRegistro.h"
#include "assets/clsCespiti.h"
#include "assets/clsCespitiAmm.h"
#include "assets/clsCespitiRegistro.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/ActiveBar.h"
#include "controls/modRavoClientFinestre.h"
#include "core/modComuniRavo.h"
#include "fields/FormEvents.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "print/clsKelmo.h"
#include "runtime/VbRuntime.h"
#include "setup/clsAnagraficaAzienda.h"
#include "setup/clsNumerazioneFogli.h"
#include "setup/clsProgAzienda.h"
#include "ui/UserInterface.h"
#include "client/vat/frmNumerazioneFogli.h"
#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;

namespace {

// Passed to the base class in the constructor and reused as the title of Elabora's two message
// boxes, so a change shows in both places.
const QString kCaption = QStringLiteral("Stampa libro cespiti");
// The text of an empty date mask. Refresh_Progressivi writes it and the focus handler of the print
// date compares against it; if the two differed, the field would no longer be recognised as empty
// and today's date would not be proposed.
const QString kDataVuota = QStringLiteral("__/__/____");


} // namespace

// The six data objects exist before the body runs, because the initializer list creates them and
// the body dereferences each one at once. The body then works in a fixed order: connection,
// widgets, handlers, and finally the first reading of the progressives, which needs all of these.
frmCespitiRegistro::frmCespitiRegistro(QWidget* parent)
    : FinestraElaborazione(QStringLiteral("frmCespitiRegistro"), kCaption, Comando::Stampa, parent),
      m_registro(std::make_unique<clsCespitiRegistro>()), m_progAzienda(std::make_unique<clsProgAzienda>()),
      m_anagrafica(std::make_unique<clsAnagraficaAzienda>()), m_cespiti(std::make_unique<clsCespiti>()),
      m_numerazione(std::make_unique<clsNumerazioneFogli>()), m_amm(std::make_unique<clsCespitiAmm>()) {
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    // One connection is shared by all six objects. An object added to the class has to join this
    // chain, ahead of the Refresh_Progressivi call at the end of the constructor, which already
    // queries through m_progAzienda.
    m_registro->cn = m_progAzienda->cn = m_anagrafica->cn = m_cespiti->cn = m_numerazione->cn = m_amm->cn = cn;
    QWidget* s = superficie();

    GroupBox* fraSelezioni = dsp::Riquadro(QStringLiteral("fraSelezioni"), QStringLiteral("Selezioni"), s, 120, 60, 3600, 1260);
    dsp::Etichetta(QStringLiteral("lblAnno"), QStringLiteral("Anno"), fraSelezioni, 240, 360);
    txtAnno = dsp::Testo(QStringLiteral("txtAnno"), fraSelezioni, 1800, 360, 780, 4);
    dsp::Etichetta(QStringLiteral("lblDataStampa"), QStringLiteral("Data di stampa"), fraSelezioni, 240, 780);
    txtDataStampa = new TextBoxDate(fraSelezioni);
    txtDataStampa->setObjectName(QStringLiteral("txtDataStampa"));
    dsp::Posiziona(txtDataStampa, 1800, 780, 1500, 315);

    GroupBox* fraTipoStampa = dsp::Riquadro(QStringLiteral("fraTipoStampa"), QStringLiteral("Modalità di stampa"), s,
                                            3840, 60, 3000, 1260);
    // Both buttons have the same parent, so Qt makes them exclusive: checking one unchecks the
    // other. The index carries meaning, since Elabora takes element 1 as the final print.
    optTipoStampa[0] = new QRadioButton(QStringLiteral("Prova"), fraTipoStampa);
    optTipoStampa[1] = new QRadioButton(QStringLiteral("Bollato"), fraTipoStampa);
    for (int i = 0; i < 2; ++i) {
        // The name keeps the index, giving "optTipoStampa(0)" and "optTipoStampa(1)". The vertical
        // step of 420 puts the buttons at 360 and 780, level with the two rows of the frame beside
        // them.
        optTipoStampa[size_t(i)]->setObjectName(QStringLiteral("optTipoStampa(%1)").arg(i));
        dsp::Posiziona(optTipoStampa[size_t(i)], 240, 360 + i * 420, 2500, 285);
    }

    GroupBox* fraUltima = dsp::Riquadro(QStringLiteral("fraUltimaStampa"), QString(), s, 120, 1440, 6720, 780);
    dsp::Etichetta(QStringLiteral("lblDataUltimaStampa"), QStringLiteral("Data ultima stampa"), fraUltima, 240, 300);
    txtDataUltimaStampa = new TextBoxDate(fraUltima);
    txtDataUltimaStampa->setObjectName(QStringLiteral("txtDataUltimaStampa"));
    dsp::Posiziona(txtDataUltimaStampa, 2280, 300, 1500, 315);
    cmdNumerazioneFogli = new QPushButton(QStringLiteral("Numerazione pagine..."), fraUltima);
    cmdNumerazioneFogli->setObjectName(QStringLiteral("cmdNumerazioneFogli"));
    cmdNumerazioneFogli->setToolTip(QStringLiteral("Numerazione pagine del libro cespiti"));
    dsp::Posiziona(cmdNumerazioneFogli, 4080, 270, 2400, 375);
    // The surface leaves a margin of 120 past the frames. The lower frame ends at 120 + 6720 =
    // 6840 across and 1440 + 780 = 2220 down, which gives 6960 and 2340; a frame moved or enlarged
    // needs these two figures worked out again.
    DimensioneSuperficie(6960, 2340);

    // Trial is the starting choice, so the last-print date can change only after the user has
    // picked the final print.
    optTipoStampa[0]->setChecked(true);
    if (ActiveBarTool* esci = Strumento(QStringLiteral("mnuEsci"))) esci->setToolTipText(QStringLiteral("Chiude il form"));
    for (QRadioButton* b : optTipoStampa)
        Suggerimento(b, QStringLiteral("Indicare se stampa provvisoria o definitiva (in prova non aggiorna gli archivi)"),
                     false);
    Suggerimento(txtAnno, QStringLiteral("Indicare l'anno per la stampa."));
    Suggerimento(txtDataStampa, QStringLiteral("Data per la stampa"));
    // Today's date is filled in only while the mask is empty. A date proposed by
    // Refresh_Progressivi or typed by the user is left alone when the field gets the focus again.
    eventi()->onGotFocus(txtDataStampa, [this] {
        if (txtDataStampa->Text() == kDataVuota)
            txtDataStampa->SetText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    });
    eventi()->onKeyPress(txtAnno, [this](int& k) { mfc::KeyPressSoloCifre(txtAnno, k); });
    // This check belongs to the field. Elabora tests the date again before printing, so the print
    // does not depend on this event having run.
    eventi()->onValidate(txtDataStampa, [this](bool& cancel) { mfc::ValidateData(txtDataStampa, cancel); });
    connect(cmdNumerazioneFogli, &QPushButton::clicked, this, [this] { cmdNumerazioneFogli_Click(); });

    Inizializza(txtAnno);
    // Comes last because it writes to three of the fields created above and reads through the
    // connection set at the top.
    Refresh_Progressivi();
}

// Defined here and not in the header, where the data classes are only forward declared: unique_ptr
// needs their complete types to delete them, and those come from this file's includes.
frmCespitiRegistro::~frmCespitiRegistro() = default;

// Runs when the window is built and again after a recorded final print. Each run overwrites the
// year and the print date in the fields, including what the user typed.
bool frmCespitiRegistro::Refresh_Progressivi() {
    txtDataUltimaStampa->SetText(mcr::DataPerMaschera(m_progAzienda->GetDataUltimoLibroCespiti()));
    const QString ultima = txtDataUltimaStampa->Text();
    // The decision rests on the text shown in the field, not on the stored value, so an empty mask
    // leads to the other branch. With 31/12/2022 shown, the year becomes 2023 and the print date
    // 31/12/2023.
    if (vb::IsDate(Variant(ultima))) {
        const int anno = vb::CDate(Variant(ultima)).date().year() + 1;
        txtAnno->setText(QString::number(anno));
        txtDataStampa->SetText(QStringLiteral("31/12/%1").arg(anno));
    } else {
        // Without a last print there is no year to propose. The blank year makes Elabora stop
        // until one is entered, and the empty mask lets the focus handler offer today's date.
        txtAnno->clear();
        txtDataStampa->SetText(kDataVuota);
    }
    return false;
}

// An error is reported to the user here and not through the result, which is true in both cases; a
// caller cannot use it to tell whether the numbering was deleted.
bool frmCespitiRegistro::AzzeraProgressivi() {
    if (!vb::CBool(m_numerazione->AzzeraNumerazioneFogliRegistroCespiti())) {
        mcr::MousePointerDefault();
        Beep();
        MsgBox(QStringLiteral("Riscontrato errori in fase azzeramento numerazione fogli libro cespiti."), vbExclamation,
               windowTitle());
    }
    return true;
}

void frmCespitiRegistro::cmdNumerazioneFogli_Click() {
    // The year is required because its text forms the key that the numbering window is opened
    // with. A year that converts to zero, such as "0000", is refused and the focus goes back to
    // the field.
    if (mcr::ConvertiInCurrency(Variant(txtAnno->text())).toDouble() == 0) {
        Beep();
        MsgBox(QStringLiteral("Indicare l'anno di stampa."), vbExclamation, QStringLiteral("Campo obbligatorio"));
        mfc::ImpostaFocus(txtAnno);
        return;
    }
    ApriNumerazioneFogli(ChiaveLibroCespiti(txtAnno->text()));
}

QString frmCespitiRegistro::IntestazioneAzienda(const QString& azienda, const QString& partitaIva) {
    // Blanks are trimmed only for counting the characters; the value is appended as received. An
    // 11-digit VAT number therefore gets "P. IVA: ", while a 16-character personal tax code gets
    // "COD. FISC.: ".
    return azienda + QStringLiteral(" - ") +
           (partitaIva.trimmed().size() == 16 ? QStringLiteral("COD. FISC.: ") : QStringLiteral("P. IVA: ")) + partitaIva;
}

// Assembles the column list in pieces and joins it at the end. The prefixes are w for the work
// table, c for the asset and k for its category. The lambda serves the work table's columns, while
// those of the other two tables, and the calculated ones, are written out because many need an
// alias.
QString frmCespitiRegistro::QueryLibroCespiti(const QString& clientName, qint16 anno) {
    const auto w = [](const char* c) { return QStringLiteral("w.[%1]").arg(QLatin1String(c)); };
    QStringList col;
    // The last column of this group turns a deductible percentage of zero or null into 100: null
    // becomes 100, 40 stays 40.
    col << w("Anno") << QStringLiteral("c.[CodiceCategoria]") << QStringLiteral("k.[DescrizioneCategoria]")
        << w("CodiceCespite") << QStringLiteral("c.[DescrizioneCespite]") << QStringLiteral("c.[SerialNumber]")
        << QStringLiteral("c.[LimiteAmmortizzFisc]")
        << QStringLiteral("CASE WHEN coalesce(c.[PercDeducFisc], 0) = 0 THEN 100 ELSE c.[PercDeducFisc] END AS [PercDeducFisc]");
    for (const char* c : {"DataAcquisto", "DataVendita", "AnnoAmmFisc", "CostoAcquistoFisc", "ManutenzioniFisc",
                          "OneriSpeseFisc", "RivalutazioniFisc", "SvalutazioniFisc", "ValoreCespiteFisc",
                          "FondoPrecAmmOrdFisc", "FondoPrecAmmAntFisc", "AmmOrdFisc", "AmmAntFisc", "PercAmmOrdFisc",
                          "PercAmmAntFisc", "ResiduoDaAmmFisc", "VenditaDismissioneFisc", "PlusvalenzaFisc",
                          "MinusvalenzaFisc", "PlusvalenzaReinvestitaFisc", "Nota", "CostoAcquistoCiv", "AnnoAmmCiv",
                          "OneriSpeseCiv", "ManutenzioniCiv", "RivalutazioniCiv", "SvalutazioniCiv", "ValoreCespiteCiv",
                          "FondoPrecAmmOrdCiv", "FondoPrecAmmAntCiv", "AmmOrdCiv", "PercAmmOrdCiv", "AmmAntCiv",
                          "PercAmmAntCiv", "ResiduoDaAmmCiv", "VenditaDismissioneCiv", "PlusvalenzaCiv",
                          "MinusvalenzaCiv", "PlusvalenzaReinvestitaCiv"})
        col << w(c);
    // The same column name exists in the work table, the asset and the category. PercAmmOrdFisc
    // without a suffix is the work row's rate; the aliases ending in Cespite and Categoria keep
    // the other two apart from it in the result.
    col << QStringLiteral("k.[PercAmmOrdFisc] AS [PercAmmOrdFiscCategoria]")
        << QStringLiteral("k.[PercAmmOrdCiv] AS [PercAmmOrdCivCategoria]")
        << QStringLiteral("c.[PercAmmOrdFisc] AS [PercAmmOrdFiscCespite]")
        << QStringLiteral("c.[PercAmmOrdCiv] AS [PercAmmOrdCivCespite]");
    for (const char* c : {"AcquistiPeriodoFisc", "PlusvalenzePeriodoFisc", "MinusvalenzePeriodoFisc",
                          "PlusvalenzeReinvestitePeriodoFisc", "AcquistiPeriodoCiv", "PlusvalenzePeriodoCiv",
                          "MinusvalenzePeriodoCiv", "PlusvalenzeReinvestitePeriodoCiv"})
        col << w(c);
    col << QStringLiteral("c.[PercAmmAntCiv] AS [PercAmmAntCivCespite]")
        << QStringLiteral("c.[PercAmmAntFisc] AS [PercAmmAntFiscCespite]")
        << QStringLiteral("k.[PercAmmAntFisc] AS [PercAmmAntFiscCategoria]")
        << QStringLiteral("k.[PercAmmAntCiv] AS [PercAmmAntCivCategoria]");
    for (const char* c : {"RettificaPlusvalenzaFisc", "RettificaMinusvalenzaFisc", "RettificaPlusvalenzaCiv",
                          "RettificaMinusvalenzaCiv", "DismissioniPeriodoFisc", "AmmOrdPeriodoFisc", "AmmAntPeriodoFisc",
                          "FondiAmmOrdPeriodoFisc", "FondiAmmAntPeriodoFisc", "DismissioniPeriodoCiv",
                          "AmmOrdPeriodoCiv", "AmmAntPeriodoCiv", "FondiAmmOrdPeriodoCiv", "FondiAmmAntPeriodoCiv",
                          "ImmobilizzazioneFisc", "ImmobilizzazioneCiv", "FondoAmmOrdFisc", "FondoAmmAntFisc",
                          "FondoAmmOrdCiv", "FondoAmmAntCiv"})
        col << w(c);
    // The asset's rate is given only if the row has depreciation of that kind. With a rate of 15,
    // an AmmOrdFisc of 300 yields 15, and one of zero or null yields 0. In the two sums that
    // follow, coalesce stops a null from wiping out the other amount: 50 plus null gives 50.
    col << QStringLiteral("CASE WHEN coalesce(w.[AmmOrdFisc], 0) = 0 THEN 0 ELSE c.[PercAmmOrdFisc] END AS [CoefficienteOrdFisc]")
        << QStringLiteral("CASE WHEN coalesce(w.[AmmAntFisc], 0) = 0 THEN 0 ELSE c.[PercAmmAntFisc] END AS [CoefficienteAntFisc]")
        << QStringLiteral("coalesce(w.[MinusvalenzaFisc], 0) + coalesce(w.[RettificaMinusvalenzaFisc], 0) AS "
                          "[MinusvalenzeDaAlienazione]")
        << QStringLiteral("coalesce(w.[PlusvalenzaFisc], 0) + coalesce(w.[RettificaPlusvalenzaFisc], 0) AS "
                          "[PlusvalenzeDaAlienazione]")
        << w("ValoreCespiteFiscNoLimite") << w("AmmOrdFiscDed") << w("AmmAntFiscDed");
    // The left joins keep a work row even if its asset or category is not found, with nulls in
    // those columns. This holds because the conditions touch only w; a condition on c or k in the
    // WHERE would drop such rows. Sorting by category before asset keeps the rows of one category
    // together.
    return QStringLiteral("SELECT ") + col.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM ([%1] w LEFT JOIN [Cespiti] c ON c.[CodiceCespite] = w.[CodiceCespite]) LEFT JOIN "
                          "[CespitiCategorie] k ON k.[CodiceCategoria] = c.[CodiceCategoria] WHERE (w.[ClientName] = %2) "
                          "AND (w.[Anno] = %3) ORDER BY w.[ClientName], c.[CodiceCategoria], w.[CodiceCespite];")
               .arg(clsCespitiAmm::TabellaSchede, ravo::modComuniRavo::TestoSQL(Variant(clientName)))
               .arg(anno);
}

// Also reached through Stampa. Both input checks come before any work; then the work rows are
// prepared, the page numbering data is read, the book is printed and, for a final print, the date
// is recorded.
void frmCespitiRegistro::Elabora() {
    if (mcr::ConvertiInSingle(Variant(txtAnno->text())) == 0) {
        MsgBox(QStringLiteral("Campo obbligatorio."), vbExclamation, kCaption);
        mfc::ImpostaFocus(txtAnno);
        return;
    }
    if (!vb::IsDate(Variant(txtDataStampa->Text()))) {
        MsgBox(QStringLiteral("Indicare la data di stampa"), vbExclamation, kCaption);
        mfc::ImpostaFocus(txtDataStampa);
        return;
    }
    const qint16 anno = qint16(mcr::ConvertiInSingle(Variant(txtAnno->text())));
    // The tag and the year together identify the work rows. The preparation receives both and the
    // query filters on both, so the two steps must be given the same pair or the book comes out
    // with the wrong rows.
    const QString tag = mcr::GetNomeComputer2();
    // Read before the work starts, so the choice in force at this point decides whether the print
    // is recorded.
    const bool bollato = optTipoStampa[1]->isChecked();
    // Must precede the printing, because QueryLibroCespiti reads its rows from the work table and
    // not from the asset movements.
    m_registro->MakeDatiStampaGiornaleCespiti(this, tag, anno, *m_cespiti, *m_amm);

    Variant azienda, partitaIva, descrizione, indirizzo, sede, daNumero;
    const Variant testoAnno(txtAnno->text());
    // The variants from azienda to daNumero are results, used below for the heading and the first
    // page number. The year goes in as the text of the field, not as the converted number.
    m_numerazione->GetDatiNumerazioneAutomatica(Variant(QStringLiteral("B")), Variant(QString()), Variant(QString()),
                                                testoAnno, testoAnno, azienda, partitaIva, descrizione, indirizzo, sede,
                                                daNumero, mrc::clientID, mrc::HandleFinestra(this));
    const QString intestazione = IntestazioneAzienda(vb::AsText(azienda), vb::AsText(partitaIva));
    // Page numbering starts at 1 at the lowest: 0 or a negative value becomes 1, 37 stays 37.
    const qint32 primo = std::max<qint32>(1, mcr::ConvertiInLong(daNumero));

    // The last-print date only once the book was printed: a cancelled or failed
    // print-out leaves the year to print again.
    const bool stampato = StampaLibroCespiti(tag, anno, txtDataStampa->Text(), vb::AsText(descrizione), intestazione,
                                             vb::AsText(indirizzo), txtAnno->text(), primo);
    // A trial print ends here even when it was produced, leaving the stored date and the proposed
    // year as they were.
    if (!bollato || !stampato) return;
    // The date recorded is the end of the printed year, whatever print date was entered. For 2023
    // it is 31/12/2023, and the refresh that follows reads it back and proposes 2024.
    m_progAzienda->AggiornaDataUltimoLibroCespiti(QDateTime(QDate(anno, 12, 31), QTime()), mrc::clientID,
                                                  mrc::HandleFinestra(this));
    Refresh_Progressivi();
}

// The report object is local and is configured step by step: template, destination, data, texts,
// formats, and only then the run. Each early exit returns false, which keeps Elabora from
// recording the print.
bool frmCespitiRegistro::StampaLibroCespiti(const QString& clientName, qint16 anno, const QString& dataStampa,
                                            const QString& descrizione, const QString& intestazione,
                                            const QString& indirizzo, const QString& serie, qint32 daNumero) {
    clsKelmo k;
    k.setMostraReport(true);
    k.settitoloReport(QStringLiteral("LIBRO CESPITI"));
    k.setnomeReport(mrc::PathApplicazione() + QStringLiteral("/Stampa libro cespiti.xml"));
    // Asked before the query is built and the report connected, so giving up at this point costs
    // nothing and counts as not printed.
    if (k.SelectPrintDestination() == 0) return false;
    QString sql = QueryLibroCespiti(clientName, anno);
    if (!k.ConnectReportToDB(mrc::ArchivioAzienda, sql, QString())) return false;

    Variant ragione, indEs, capEs, locEs, provEs, indDom, capDom, locDom, provDom, cf, piva;
    // The call returns two sets of address fields, ending in Es and in Dom. Only the Dom set is
    // passed to the report.
    m_anagrafica->GetDatiFiscaliAzienda(ragione, indEs, capEs, locEs, provEs, indDom, capDom, locDom, provDom, cf, piva);
    k.SetTestoParametro(QStringLiteral("@nomeazienda"), vb::AsText(ragione));
    k.SetTestoParametro(QStringLiteral("@indirizzoazienda"), vb::AsText(indDom));
    k.SetTestoParametro(QStringLiteral("@capazienda"), vb::AsText(capDom));
    k.SetTestoParametro(QStringLiteral("@localitaazienda"), vb::AsText(locDom));
    k.SetTestoParametro(QStringLiteral("@provinciaazienda"), vb::AsText(provDom));
    k.SetTestoParametro(QStringLiteral("@partitaiva"), vb::AsText(piva));
    k.SetTestoParametro(QStringLiteral("@codicefiscale"), vb::AsText(cf));
    k.SetTestoParametro(QStringLiteral("@datastampa"), dataStampa);
    k.SetTestoParametro(QStringLiteral("@periodo"), QStringLiteral("ESERCIZIO: ") + QString::number(anno));
    k.SetTestoParametro(QStringLiteral("@numerazionefoglidescrizione"), descrizione);
    k.SetTestoParametro(QStringLiteral("@numerazionefogliazienda"), intestazione);
    k.SetTestoParametro(QStringLiteral("@numerazionefogliindirizzo"), indirizzo);
    // The separator is added only when there is a series, so that an empty one does not leave a
    // lone slash before the page number: "2023" becomes "2023 / ".
    k.SetTestoParametro(QStringLiteral("@numerazionefogliserie"), serie.isEmpty() ? QString() : serie + QStringLiteral(" / "));
    // The first page number reaches the report inside a line of text that also names the target
    // section and field. For 37 the line ends in "DA 37"; the wording is part of the instruction
    // and not a message to translate.
    k.SetScriptToActiveReportObject(
        QStringLiteral("NUMERO PAGINA SezioneIntestazionePagina.txtNumerazioneFogliPagina DA %1").arg(daNumero));

    // Amounts follow the configured number of decimals, while percentages and coefficients have
    // three regardless of that setting.
    const QString importo = mrc::GetFormatoNumero(mrc::Decimali_importi);
    const QString tre = mrc::GetFormatoNumero(3);
    // Applies one format to a list of report fields. The fields are given as plain strings, so the
    // compiler cannot notice a misspelt or renamed one.
    const auto formato = [&](const QString& f, std::initializer_list<const char*> campi) {
        for (const char* c : campi) k.SetOutputFormatCampo(QString::fromLatin1(c), f);
    };
    formato(importo, {"txtCostoAcquistoFisc", "txtManutenzioniFisc", "txtOneriSpeseFisc", "txtRivalutazioniFisc",
                      "txtSvalutazioniFisc", "txtValoreCespiteFisc", "txtFondoAmmOrdFisc", "txtFondoAmmAntFisc",
                      "txtResiduoDaAmmFisc"});
    // These two are rates taken from the asset, not amounts, hence the three decimals between two
    // groups of amounts.
    formato(tre, {"txtCoefficienteOrdFisc", "txtCoefficienteAntFisc"});
    formato(importo, {"txtAmmOrdFisc", "txtAmmAntFisc", "txtVenditaDismissioneFisc", "txtPlusvalenzaFisc",
                      "txtMinusvalenzaFisc", "txtPlusvalenzaReinvestitaFisc"});
    formato(importo, {"txtCostoAcquistoFiscCat", "txtImmobilizzazioneFiscCat", "txtManutenzioniFiscCat",
                      "txtOneriSpeseFiscCat", "txtRivalutazioniFiscCat", "txtSvalutazioniFiscCat",
                      "txtValoreCespiteFiscCat", "txtMinusvalenzeDaAlienazioneCat", "txtPlusvalenzeDaAlienazioneCat",
                      "txtPlusvalenzaReinvestitaFiscCat", "txtVenditaDismissioneFiscCat", "txtAmmOrdFiscCat",
                      "txtAmmAntFiscCat", "txtFondoAmmOrdFiscCat", "txtFondoAmmAntFiscCat", "txtResiduoDaAmmFiscCat"});
    formato(importo, {"txtAcquistiPeriodoFiscTot", "txtAmmOrdPeriodoFiscTot", "txtFondiAmmOrdPeriodoFiscTot",
                      "txtMinusvalenzePeriodoFiscTot", "txtPlusvalenzeReinvestitePeriodoFiscTot",
                      "txtDismissioniPeriodoFiscTot", "txtAmmAntPeriodoFiscTot", "txtFondiAmmAntPeriodoFiscTot",
                      "txtPlusvalenzePeriodoFiscTot"});
    // The deductible shares, the value before the limit and the limit itself are amounts; the
    // deductible percentage that goes with them is formatted separately with three decimals.
    formato(importo, {"txtAmmOrdFiscDed", "txtAmmAntFiscDed", "txtValoreCespiteFiscNoLimite", "txtLimiteAmmortizzFisc"});
    formato(tre, {"txtPercDeducFisc"});
    formato(importo, {"txtValoreCespiteFiscNoLimiteCat"});
    k.SetTestoParametro(QStringLiteral("@elaboratopresso"), mrc::TestoElaboratoPresso(QStringLiteral(" P.IVA: ")));
    // Stays after all the settings, since the report is produced with what the object holds at
    // this moment.
    k.ShowReport(window());
    // The file destinations report their own failures and return.
    return k.UscitaProdotta();
}

} // namespace ravo::client
