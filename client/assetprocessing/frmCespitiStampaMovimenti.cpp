// The fixed-asset movement listing; see frmCespitiStampaMovimenti.h.
#include "assetprocessing/frmCespitiStampaMovimenti.h"
#include "assets/clsCausaliCespiti.h"
#include "assetprocessing/CampiCespiti.h"
#include "assets/clsCespiti.h"
#include "assets/clsCespitiCategorie.h"
#include "common/modComuniRavo.h"
#include "common/modRavoClient.h"
#include "controls/MainFrame.h"
#include "controls/modRavoClientFinestre.h"
#include "core/modComuniRavo.h"
#include "fields/ControlloCampo.h"
#include "fields/FormAnagrafica.h"
#include "fields/FormEvents.h"
#include "fields/clsF4Ravo.h"
#include "fields/modFormattazioneCampi.h"
#include "inputs/Disposizione.h"
#include "inputs/GroupBox.h"
#include "inputs/TextBoxDate.h"
#include "print/clsKelmo.h"
#include "runtime/VbRuntime.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QStringList>

namespace ravo::client {

namespace mfc = modFormattazioneCampi;
namespace mcr = modComuniRavo;
namespace mrc = modRavoClient;
namespace dsp = Disposizione;
namespace mcs = ravo::modComuniRavo;

namespace {

// Serves both as the window's title and as the report's title. The name of the layout file is
// written separately, so changing this text does not affect it.
const QString kCaption = QStringLiteral("Stampa movimenti cespiti");

// A bound on a column: both given, from, up to, or none ("" for none).
QString Intervallo(const QString& colonna, const QString& da, const QString& a) {
    // The bounds arrive as finished SQL literals, and both ends are included. With 10 and 20 the
    // result is "(column BETWEEN 10 AND 20)"; if the first exceeds the second, no row matches.
    // Passing the three texts in one arg call keeps a per cent sign inside a value from being
    // taken as a placeholder.
    if (!da.isEmpty() && !a.isEmpty())
        return QStringLiteral("(%1 BETWEEN %2 AND %3)").arg(colonna, da, a);
    if (!da.isEmpty()) return QStringLiteral("(%1 >= %2)").arg(colonna, da);
    if (!a.isEmpty()) return QStringLiteral("(%1 <= %2)").arg(colonna, a);
    return {};
}

// Zero means that no number was given and yields no literal, so Intervallo leaves that side open.
QString Numero(qint32 n) { return n == 0 ? QString() : mcs::ImportoSQL(Variant(n)); }
// An empty date likewise leaves its side of the range open; any other text is turned into a date
// literal.
QString Data(const QString& d) { return d.isEmpty() ? QString() : mcs::DataSQL(Variant(d)); }

} // namespace

// Builds the selection fields row by row, attaches their behaviour through impostaNumero,
// impostaData and impostaCodice, and fills the list of natures. The helpers take pointers to
// controls that already exist, so the layout comes first.
frmCespitiStampaMovimenti::frmCespitiStampaMovimenti(QWidget* parent)
    : FinestraElaborazione(QStringLiteral("frmCespitiStampaMovimenti"), kCaption, Comando::Stampa, parent),
      m_causali(std::make_unique<clsCausaliCespiti>()), m_categorie(std::make_unique<clsCespitiCategorie>()),
      m_cespiti(std::make_unique<clsCespiti>()) {
    const db::ConnectionPtr cn = mrc::ConnessioneAziendaAttiva();
    m_causali->cn = m_categorie->cn = m_cespiti->cn = cn;

    QWidget* s = superficie();
    GroupBox* GroupBox1 = dsp::Riquadro(QStringLiteral("GroupBox1"), QStringLiteral("Selezioni"), s, 120, 60, 10260, 4740);
    constexpr int kCampo = 1920, kPasso = 420;
    // The row position is shared by the two lambdas below through their reference capture. There
    // are ten rows: the last stands at 360 + 9 * 420 = 4140, within the group's height of 4740.
    // Another row needs a taller group and surface.
    int y = 360;
    // Places a label on the current row and returns it. Labels with a list behind them are kept
    // for their click handler; for the dates and the nature the result is dropped.
    const auto riga = [&](const char* nome, const char* caption) {
        QLabel* l = dsp::Etichetta(QString::fromLatin1(nome), QString::fromUtf8(caption), GroupBox1, 240, y);
        return l;
    };
    const auto data = [&](const char* nome) {
        auto* d = new TextBoxDate(GroupBox1);
        d->setObjectName(QString::fromLatin1(nome));
        dsp::Posiziona(d, kCampo, y, 1500, 315);
        return d;
    };

    QLabel* lblDaNumeroMov = riga("lblDaNumeroMov", "Da numero mov.");
    txtDaNumeroMov = dsp::Testo(QStringLiteral("txtDaNumeroMov"), GroupBox1, kCampo, y, 1200, 9);
    y += kPasso;
    QLabel* lblANumeroMov = riga("lblANumeroMov", "A numero mov.");
    txtANumeroMov = dsp::Testo(QStringLiteral("txtANumeroMov"), GroupBox1, kCampo, y, 1200, 9);
    y += kPasso;
    riga("lblDaDataMov", "Da data mov.");
    txtDaDataMov = data("txtDaDataMov");
    y += kPasso;
    riga("lblADataMov", "A data mov.");
    txtADataMov = data("txtADataMov");
    y += kPasso;
    riga("lblDaDataComp", "Da data comp.");
    txtDaDataComp = data("txtDaDataComp");
    y += kPasso;
    riga("lblADataComp", "A data comp.");
    txtADataComp = data("txtADataComp");
    y += kPasso;
    QLabel* lblCodiceCategoria = riga("lblCodiceCategoria", "Cod. categoria");
    txtCodiceCategoria = dsp::Testo(QStringLiteral("txtCodiceCategoria"), GroupBox1, kCampo, y, 1500, 10);
    txtDescrizioneCategoria = dsp::Testo(QStringLiteral("txtDescrizioneCategoria"), GroupBox1, 4560, y, 5460, 100);
    y += kPasso;
    QLabel* lblCodCausale = riga("lblCodCausale", "Causale movim.");
    txtCodCausale = dsp::Testo(QStringLiteral("txtCodCausale"), GroupBox1, kCampo, y, 900, 4);
    txtDesCausale = dsp::Testo(QStringLiteral("txtDesCausale"), GroupBox1, 4560, y, 5460, 50);
    y += kPasso;
    QLabel* lblCodiceCespite = riga("lblCodiceCespite", "Codice cespite");
    txtCodiceCespite = dsp::Testo(QStringLiteral("txtCodiceCespite"), GroupBox1, kCampo, y, 2520, 23);
    txtDesCespite = dsp::Testo(QStringLiteral("txtDesCespite"), GroupBox1, 4560, y, 5460, 255);
    y += kPasso;
    riga("lblNatura", "Tipo beni");
    cmbNatura = dsp::Lista(QStringLiteral("cmbNatura"), GroupBox1, kCampo, y, 2000);
    // Follows from the group: 120 + 10260 + 120 = 10500 across and 60 + 4740 + 120 = 4920 down.
    DimensioneSuperficie(10500, 4920);

    // The descriptions are the window's own, in the read-only colour.
    for (QLineEdit* d : {txtDescrizioneCategoria, txtDesCausale, txtDesCespite}) mfc::DisabilitaControllo(d, false);
    for (QLabel* l : {lblDaNumeroMov, lblANumeroMov, lblCodiceCategoria, lblCodCausale, lblCodiceCespite})
        dsp::Collegamento(l);

    impostaNumero(txtDaNumeroMov, lblDaNumeroMov, QStringLiteral(" Indicare il numero di movimento iniziale"));
    impostaNumero(txtANumeroMov, lblANumeroMov, QStringLiteral(" Indicare il numero di movimento finale"));
    impostaData(txtDaDataMov, QStringLiteral(" Data del movimento iniziale"));
    impostaData(txtADataMov, QStringLiteral(" Data del movimento finale"));
    impostaData(txtDaDataComp, QStringLiteral(" Data di competenza iniziale del movimento iniziale"));
    impostaData(txtADataComp, QStringLiteral(" Data di competenza finale del movimento finale"));
    // The category is the one code field that passes true, so on entry it goes through
    // GotFocusMemorizzaValore instead of the plain highlighting.
    impostaCodice(
        txtCodiceCategoria, lblCodiceCategoria, QStringLiteral(" Codice categoria (F4 = Lista)"), true,
        [](const QString& t) { return FormAnagrafica::ListeF4().F4_CespitiCategorie(Variant(t), Variant(qint16(1))); },
        [this](bool& c) { validaCategoria(c); });
    impostaCodice(
        txtCodCausale, lblCodCausale, QStringLiteral(" Codice causale (F4 = Lista) (F3 = Esegue programma)"), false,
        [](const QString& t) { return FormAnagrafica::ListeF4().F4_CausaliCespiti(Variant(t), Variant(qint16(1))); },
        [this](bool& c) { validaCausale(c); });
    impostaCodice(
        txtCodiceCespite, lblCodiceCespite, QStringLiteral(" Codice cespite (F4 = Lista)"), false,
        [](const QString& t) { return FormAnagrafica::ListeF4().F4_Cespiti(Variant(t), Variant(qint16(1))); },
        [this](bool& c) { validaCespite(c); });
    // F3 in the category field only writes the code in upper case.
    eventi()->onKeyDown(txtCodiceCategoria, [this](int& KeyCode, int Shift) {
        // Both keys are taken only without any modifier, unlike the movement number fields, where
        // F4 works in any Shift state.
        if (Shift != 0) return;
        if (KeyCode == vbkey::vbKeyF4) {
            KeyCode = 0;
            CampiCespiti::F4(
                txtCodiceCategoria,
                [](const QString& t) { return FormAnagrafica::ListeF4().F4_CespitiCategorie(Variant(t), Variant(qint16(1))); },
                [this](bool& c) { validaCategoria(c); });
        } else if (KeyCode == vbkey::vbKeyF3) {
            KeyCode = 0;
            // The description beside the field is not looked up again here; that is done by
            // validaCategoria.
            txtCodiceCategoria->setText(mcr::FormattaCodiceCategoria(Variant(txtCodiceCategoria->text())));
        }
    });
    eventi()->onGotFocus(cmbNatura, [this] { MsgBar(QStringLiteral("Indicare lo stato dei cespiti"), 1); });

    Init_Controlli();
    Inizializza(txtDaNumeroMov);
}

// Defined here because the unique_ptr members can delete their objects only where the classes are
// complete, that is, where their headers are included.
frmCespitiStampaMovimenti::~frmCespitiStampaMovimenti() = default;

// Sizes the window on its first showing only, so a size the user has chosen survives hiding and
// showing again. This applies only inside an MDI sub-window; used in any other way, the window
// keeps its own size.
void frmCespitiStampaMovimenti::showEvent(QShowEvent* e) {
    const bool prima = !m_mostrata;
    // Set before the base class is called, so that a show event arriving in the meantime no longer
    // counts as the first.
    m_mostrata = true;
    FinestraElaborazione::showEvent(e);
    if (prima && qobject_cast<QMdiSubWindow*>(parentWidget())) mrc::DimensionaForm(this, true, true);
}

// The order of the entries is a contract: Elabora passes the index on as naturaPosizione, where 0
// means all, 1 tangible and 2 intangible. Sorting or inserting entries would silently change the
// filter. Clearing first allows repeated calls without doubling the list.
void frmCespitiStampaMovimenti::Init_Controlli() {
    cmbNatura->clear();
    cmbNatura->addItems({QStringLiteral("Tutti"), QStringLiteral("Materiali"), QStringLiteral("Immateriali")});
    cmbNatura->setCurrentIndex(0);
}

// ---- Fields ----

void frmCespitiStampaMovimenti::impostaNumero(QLineEdit* campo, QLabel* etichetta, const QString& aiuto) {
    eventi()->onGotFocus(campo, [this, campo, aiuto] {
        MsgBar(aiuto, 0);
        mrc::EvidenziaCampo(campo);
    });
    eventi()->onLostFocus(campo, [campo] { mrc::RipristinaCampo(campo); });
    eventi()->onKeyPress(campo, [campo](int& k) { mfc::KeyPressSoloCifre(campo, k); });
    // The list of the movements, with any Shift state.
    eventi()->onKeyDown(campo, [this, campo](int& KeyCode, int) {
        if (KeyCode != vbkey::vbKeyF4) return;
        // Zero marks the key as handled before the list opens.
        KeyCode = 0;
        f4Numero(campo);
    });
    eventi()->onClick(etichetta, [this, campo] {
        // The label can be clicked without the field having the focus, so the enabled state is
        // tested here.
        if (campo->isEnabled()) f4Numero(campo);
    });
}

// The date fields have no list. ValidateData can refuse the text through Cancel when the field is
// left.
void frmCespitiStampaMovimenti::impostaData(TextBoxDate* campo, const QString& aiuto) {
    eventi()->onGotFocus(campo, [this, campo, aiuto] {
        MsgBar(aiuto, 0);
        mrc::EvidenziaCampo(campo);
    });
    eventi()->onLostFocus(campo, [campo] { mrc::RipristinaCampo(campo); });
    eventi()->onValidate(campo, [campo](bool& Cancel) { mfc::ValidateData(campo, Cancel); });
}

// Common behaviour of the three code fields. The function lista opens the list for the current
// text; valida checks the code and fills in the description, both when the field is left and when
// CampiCespiti::F4 is given a choice to handle.
void frmCespitiStampaMovimenti::impostaCodice(QLineEdit* campo, QLabel* etichetta, const QString& aiuto,
                                              bool memorizza, const std::function<Variant(const QString&)>& lista,
                                              const std::function<void(bool&)>& valida) {
    eventi()->onGotFocus(campo, [this, campo, aiuto, memorizza] {
        MsgBar(aiuto, 0);
        if (memorizza) mfc::GotFocusMemorizzaValore(campo);
        else mrc::EvidenziaCampo(campo);
    });
    eventi()->onLostFocus(campo, [campo] { mrc::RipristinaCampo(campo); });
    eventi()->onValidate(campo, [valida](bool& Cancel) { valida(Cancel); });
    eventi()->onKeyDown(campo, [campo, lista, valida](int& KeyCode, int Shift) {
        if (Shift != 0 || KeyCode != vbkey::vbKeyF4) return;
        KeyCode = 0;
        CampiCespiti::F4(campo, lista, valida);
    });
    eventi()->onClick(etichetta, [campo, lista, valida] {
        if (campo->isEnabled()) CampiCespiti::F4(campo, lista, valida);
    });
}

// Opens the movement list and writes the choice into the field, be it the lower or the upper
// bound. The highlighting is removed first, and the focus returns to the field at the end.
void frmCespitiStampaMovimenti::f4Numero(QLineEdit* campo) {
    mrc::RipristinaCampo(campo);
    QString scelta;
    {
        mfc::RicercaF4InCorso = true;
        // The destructor lowers the shared flag both on normal exit and when the list throws. The
        // inner block closes before the field is written, so the new text and the focus change
        // already find the flag false.
        struct Fine {
            ~Fine() { mfc::RicercaF4InCorso = false; }
        } fine;
        scelta = FormAnagrafica::ListeF4().F4_CespitiMovimenti(campo->text());
    }
    campo->setText(scelta);
    mfc::ImpostaFocus(campo);
}

void frmCespitiStampaMovimenti::validaCategoria(bool& Cancel) {
    CampiCespiti::ValidaCategoria(txtCodiceCategoria, txtDescrizioneCategoria, *m_categorie, Cancel);
}

// Brings the code to its standard form, writing it back only if it differs, and then looks up the
// description. The lookup receives the address of Cancel, so it can keep the user in the field.
void frmCespitiStampaMovimenti::validaCausale(bool& Cancel) {
    const QString codice = mcr::FormattaCodiceCausaleCespite(Variant(txtCodCausale->text()));
    if (codice != txtCodCausale->text()) txtCodCausale->setText(codice);
    ControlloCampo campo(txtCodCausale);
    txtDesCausale->setText(vb::AsText(m_causali->GetDescrizione(Variant(codice), &Cancel, &campo)));
}

void frmCespitiStampaMovimenti::validaCespite(bool& Cancel) {
    CampiCespiti::ValidaCespite(txtCodiceCespite, txtDesCespite, *m_cespiti, Cancel);
}

// ---- Print ----

void frmCespitiStampaMovimenti::Elabora() {
    const auto data = [](const TextBoxDate* d) {
        const QString t = d->Text();
        // An underscore marks a position of the date mask that has not been filled in. Such a
        // date, like any text that is not a date, is treated as not given, and the listing is
        // printed without that limit.
        return vb::IsDate(Variant(t)) && !t.contains(QLatin1Char('_')) ? t : QString();
    };
    StampaReportMovimentiCespiti(mcr::ConvertiInLong(Variant(txtDaNumeroMov->text())),
                                 mcr::ConvertiInLong(Variant(txtANumeroMov->text())), data(txtDaDataMov),
                                 data(txtADataMov), data(txtDaDataComp), data(txtADataComp), txtCodiceCategoria->text(),
                                 txtCodCausale->text(), txtCodiceCespite->text(), qint16(cmbNatura->currentIndex()));
}

// Wording of the nature for the report heading. Any position other than 1 or 2, including the -1
// of a combo box without a selection, reads as all, which matches the query, where it adds no
// condition.
QString frmCespitiStampaMovimenti::TestoNatura(qint16 naturaPosizione) {
    if (naturaPosizione == 1) return QStringLiteral("Materiale");
    if (naturaPosizione == 2) return QStringLiteral("Immateriale");
    return QStringLiteral("Tutti");
}

// Builds the text of the query from its arguments alone; it reads no control and runs nothing.
// Each selection left at zero or empty adds no condition, so with none given all movement lines
// are returned.
QString frmCespitiStampaMovimenti::QueryMovimentiCespiti(qint32 daNumeroMov, qint32 aNumeroMov,
                                                         const QString& daDataMov, const QString& aDataMov,
                                                         const QString& daDataComp, const QString& aDataComp,
                                                         const QString& codiceCategoria, const QString& codCausale,
                                                         const QString& codiceCespite, qint16 naturaPosizione) {
    const QString colonne = QStringLiteral(
        "CAST(t.[NumeroMovimento] AS TEXT) || '-' || CAST(r.[NumeroRiga] AS TEXT) AS [NMov], "
        "r.[CodiceCespite], c.[DescrizioneCespite], t.[CausaleCespiti], ca.[Descrizione], "
        "r.[ImportoMovimentoFisc], r.[ImportoMovimentoFiscDed], r.[ImportoMovimentoCiv], "
        "t.[DataDocumento], t.[AnnoDocumento], t.[SerieDocumento], t.[NumeroDocumento], "
        "t.[DataMovimento], t.[DataCompetenza], t.[NumeroMovimento], k.[IndNatura], "
        "CASE WHEN k.[IndNatura] = 0 THEN 'Materiale' WHEN k.[IndNatura] = 1 THEN 'Immateriale' END AS [DesIndNatura], "
        "c.[CodiceCategoria], k.[DescrizioneCategoria], t.[IndClienteFornitore], t.[CodClienteFornitore], "
        "CASE WHEN t.[IndClienteFornitore] = 'C' THEN cl.[Ragione Sociale] "
        "WHEN t.[IndClienteFornitore] = 'F' THEN fo.[Ragione Sociale] "
        "WHEN coalesce(t.[IndClienteFornitore], '') = '' THEN '' END AS [RagClienteFornitore]");
    // One row comes out for each movement line, and a movement without lines does not appear. The
    // outer joins keep lines whose asset, category or reason is not found. Customers and suppliers
    // are both joined on the same code; the CASE on IndClienteFornitore decides which name is
    // used.
    const QString origine = QStringLiteral(
        "FROM [CespitiMovimentiTestate] t "
        "INNER JOIN [CespitiMovimentiRighe] r ON r.[NumeroMovimento] = t.[NumeroMovimento] "
        "LEFT JOIN [Cespiti] c ON c.[CodiceCespite] = r.[CodiceCespite] "
        "LEFT JOIN [Causali Cespiti] ca ON ca.[Codice] = t.[CausaleCespiti] "
        "LEFT JOIN [CespitiCategorie] k ON k.[CodiceCategoria] = c.[CodiceCategoria] "
        "LEFT JOIN [Anagrafica Fornitori] fo ON fo.[Codice Cliente] = t.[CodClienteFornitore] "
        "LEFT JOIN [Anagrafica Clienti] cl ON cl.[Codice Cliente] = t.[CodClienteFornitore]");

    QStringList condizioni;
    // Intervallo returns an empty text for a range with no limits, which must not enter the list
    // or the AND chain would contain an empty term.
    const auto aggiungi = [&](const QString& c) {
        if (!c.isEmpty()) condizioni << c;
    };
    // With 10 as the first number and 0 as the last, only the lower limit remains and the
    // condition is t.[NumeroMovimento] >= 10.
    aggiungi(Intervallo(QStringLiteral("t.[NumeroMovimento]"), Numero(daNumeroMov), Numero(aNumeroMov)));
    aggiungi(Intervallo(QStringLiteral("t.[DataMovimento]"), Data(daDataMov), Data(aDataMov)));
    aggiungi(Intervallo(QStringLiteral("t.[DataCompetenza]"), Data(daDataComp), Data(aDataComp)));
    // The codes are compared for equality, so a partial code matches nothing unless it exists as
    // such. TestoSQL supplies the literal, which is why the pattern has no quotes of its own.
    if (!codiceCategoria.isEmpty())
        condizioni << QStringLiteral("(c.[CodiceCategoria] = %1)").arg(mcs::TestoSQL(Variant(codiceCategoria)));
    if (!codCausale.isEmpty())
        condizioni << QStringLiteral("(t.[CausaleCespiti] = %1)").arg(mcs::TestoSQL(Variant(codCausale)));
    if (!codiceCespite.isEmpty())
        condizioni << QStringLiteral("(r.[CodiceCespite] = %1)").arg(mcs::TestoSQL(Variant(codiceCespite)));
    // The position in the list is one higher than the stored value: 1 selects IndNatura 0 and 2
    // selects IndNatura 1. Either condition also drops the lines without a category, since a
    // comparison with null is not true.
    if (naturaPosizione == 1) condizioni << QStringLiteral("(k.[IndNatura] = 0)");
    else if (naturaPosizione == 2) condizioni << QStringLiteral("(k.[IndNatura] = 1)");

    // The keyword is added only when there is something to filter, as an empty pair of brackets
    // would not be valid SQL. Two conditions give WHERE (a AND b).
    const QString dove =
        condizioni.isEmpty() ? QString() : QStringLiteral("WHERE (") + condizioni.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    // Rows without an asset or a category come first, as the file database ordered them.
    const QString ordine = QStringLiteral(
        "ORDER BY c.[CodiceCategoria] NULLS FIRST, r.[CodiceCespite] NULLS FIRST, t.[DataCompetenza] NULLS FIRST");
    return QStringLiteral("SELECT ") + colonne + QLatin1Char(' ') + origine + QLatin1Char(' ') + dove + QLatin1Char(' ') +
           ordine + QLatin1Char(';');
}

// Builds the query, asks for the destination, then gives the report its data and the texts of its
// heading. The heading parameters only describe the selection; the filtering is done entirely by
// the query, so both must be built from the same arguments.
void frmCespitiStampaMovimenti::StampaReportMovimentiCespiti(qint32 daNumeroMov, qint32 aNumeroMov,
                                                             const QString& daDataMov, const QString& aDataMov,
                                                             const QString& daDataComp, const QString& aDataComp,
                                                             const QString& codiceCategoria, const QString& codCausale,
                                                             const QString& codiceCespite, qint16 naturaPosizione) {
    QString sql = QueryMovimentiCespiti(daNumeroMov, aNumeroMov, daDataMov, aDataMov, daDataComp, aDataComp,
                                        codiceCategoria, codCausale, codiceCespite, naturaPosizione);
    clsKelmo k;
    k.setMostraReport(true);
    k.settitoloReport(kCaption);
    k.setnomeReport(mrc::PathApplicazione() + QStringLiteral("/Stampa movimenti cespiti.xml"));
    // Zero ends the print here, before the report is connected to the database and before any
    // description is read.
    if (k.SelectPrintDestination() == 0) return;
    // A layout that cannot be loaded is reported by the print object, which then sends nothing.
    k.ConnectReportToDB(mrc::ArchivioAzienda, sql, mrc::PasswordDatabase);
    // A limit of zero is printed as blank, in keeping with the query, where it means no limit.
    const auto numero = [](qint32 n) { return n == 0 ? QString() : QString::number(n); };
    k.SetTestoParametro(QStringLiteral("@danumeromov"), numero(daNumeroMov));
    k.SetTestoParametro(QStringLiteral("@anumeromov"), numero(aNumeroMov));
    k.SetTestoParametro(QStringLiteral("@dadatamov"), daDataMov);
    k.SetTestoParametro(QStringLiteral("@adatamov"), aDataMov);
    k.SetTestoParametro(QStringLiteral("@dadatacomp"), daDataComp);
    k.SetTestoParametro(QStringLiteral("@adatacomp"), aDataComp);
    k.SetTestoParametro(QStringLiteral("@codicecategoria"), codiceCategoria);
    // The three descriptions are read again by code rather than copied from the window, so the
    // heading depends on the arguments and not on what the fields happen to show.
    k.SetTestoParametro(QStringLiteral("@descategoria"),
                        vb::AsText(m_categorie->GetDescrizioneCategoria(Variant(codiceCategoria))));
    k.SetTestoParametro(QStringLiteral("@codcausale"), codCausale);
    k.SetTestoParametro(QStringLiteral("@descausale"), vb::AsText(m_causali->GetDescrizione(Variant(codCausale))));
    k.SetTestoParametro(QStringLiteral("@codicecespite"), codiceCespite);
    k.SetTestoParametro(QStringLiteral("@descespite"),
                        vb::AsText(m_cespiti->GetDescrizioneCespite(Variant(codiceCespite))));
    k.SetTestoParametro(QStringLiteral("@desnatura"), TestoNatura(naturaPosizione));
    const QString importo = mrc::GetFormatoNumero(mrc::Decimali_importi);
    // The three amount columns share the format built from the company's number of decimals for
    // amounts.
    for (const char* campo : {"txtImportoMovimentoFisc", "txtImportoMovimentoFiscDed", "txtImportoMovimentoCiv"})
        k.SetOutputFormatCampo(QString::fromLatin1(campo), importo);
    k.SetTestoParametro(QStringLiteral("@elaboratopresso"), mrc::TestoElaboratoPresso(QStringLiteral("  -  P.IVA: ")));
    MainFrame* main = mainFrame();
    // Without a main frame, the window's own top-level widget is passed to the report in its
    // place.
    k.ShowReport(main ? main->widget() : window());
}

} // namespace ravo::client
